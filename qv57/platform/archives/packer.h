// The game's own LZ packer: packed data is read from its last byte backwards and fills the
// output from its last byte down. Used by the packed variants of .all pictures and .img blocks.
#pragma once

#include <cstdint>

#include "platform/system/files.h"

struct RastPort;

/// Working form of a pack header: T raw tail bytes, U unpacked size, P packed size.
struct Pack_Record {
    uint32_t Tail = 0;
    uint32_t Unpacked = 0;
    uint32_t Packed = 0;
    uint32_t Unused = 0;
    uint8_t* Source = nullptr;  ///< the P packed bytes
    uint8_t* Output = nullptr;  ///< room for U bytes
};

/// Size of the header in front of a packed block in memory and in the archives.
constexpr uint32_t Pack_Block_Header = 24;
/// Result of Pack when the packed data would not fit into an output as large as the input.
constexpr uint32_t Pack_Overflow = 90000000;

/// Checks a stream and unpacks it; false (and nothing written outside the output) when the
/// stream is malformed: a header or token that claims more than its buffers hold.
bool Unpack_Bytes(const uint8_t* packed, uint32_t packedSize, uint32_t tail, uint8_t* output,
                  uint32_t outputSize);

/// Unpacks the record's packed data into its output; returns U, or 0 for a malformed stream.
uint32_t Unpack(Pack_Record* record, Pack_Record* unused = nullptr);
/// Unpacks an in-memory packed block (header, three carried words, data at offset 24) into a
/// new pool block of U bytes; null without memory or for a malformed stream.
uint8_t* Unpack_Block(const uint8_t* block);
/// Unpacks a packed picture into `picture`, or into a new picture of the same size and depth.
RastPort* Unpack_Picture(RastPort* packed, RastPort* picture);

/// Where Pack reports its progress (the percentage of the input done). Unset, Pack prints
/// "Packe daten: N%" over its own line; tools that pack many pictures report their total.
extern void (*Pack_Progress_Hook)(int percent);

/// Packs n input bytes into the n-byte output, writing down from its end; the packed bytes
/// end at output + n. Returns the packed size or Pack_Overflow; `tail` receives T.
uint32_t Pack(const uint8_t* input, uint8_t* output, uint32_t n, uint32_t* tail = nullptr);
/// Packs into a new output buffer whose packed bytes start at its first byte; data that does
/// not shrink is stored raw (T = P = n). A record made here (none given) is the caller's to
/// delete; the data buffer is a pool block.
Pack_Record* Pack_Data(Pack_Record* record, const uint8_t* input, uint32_t n);
/// Reads the 12-byte header and the P packed bytes into the record's data area, which must
/// hold U bytes (a new pool block when the record has none). Null on a short or bad block.
Pack_Record* Read_Pack_Block(File_Handle file, Pack_Record* record);
/// Writes the 12-byte header and the P packed bytes; null on a short write.
Pack_Record* Write_Pack_Block(File_Handle file, Pack_Record* record);
/// A record made here (none given) is the caller's to delete.
Pack_Record* Set_Pack_Pointers(Pack_Record* record, uint8_t* source, uint8_t* output);
