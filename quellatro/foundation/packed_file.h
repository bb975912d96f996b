// CPackedFile: a CBuffer that saves itself packed (byte runs, then a Huffman code whose tree
// heads the file) and loads itself back. Saved games, the world file, network transfers and
// the names file use this layout bit for bit. The memory run-length scheme of the network
// game's command payloads lives here too.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"

/// Largest unpacked size a packed file may claim; anything bigger is a damaged file.
inline constexpr uint32_t PACKED_FILE_MAX_SIZE = 64u * 1024 * 1024;
/// Deepest code tree a packed file may hold (a tree of 256 symbols is at most 255 deep).
inline constexpr int HUFFMAN_TREE_MAX_DEPTH = 256;

/// One entry of the shared code table: the code in the low bits, first bit most significant.
struct HuffmanCode {
    uint32_t code;
    uint8_t length;
};

/// The code table of the symbols of the tree being written; shared, so packing holds a lock.
extern HuffmanCode HuffmanCodeTable[256];

/// One node of a code tree; a node owns its children.
class CHuffmanTree {
public:
    CHuffmanTree() = default;
    ~CHuffmanTree();
    CHuffmanTree(const CHuffmanTree&) = delete;
    CHuffmanTree& operator=(const CHuffmanTree&) = delete;

    /// Writes the tree record depth first: child count, "L" + left, "R" + right, symbol.
    int Write(CBuffer* stream);
    /// Fills this node from a tree record; 0 for a bad tag, a bad count or a tree too deep.
    int Read(CBuffer* stream);
    /// Gives each leaf its code and length in the code table (call on the root).
    void AssignCodes();

    CHuffmanTree* m_Left = nullptr;
    CHuffmanTree* m_Right = nullptr;
    uint32_t m_Count = 0;
    uint8_t m_Symbol = 0;
    HuffmanCode* m_CodeTable = HuffmanCodeTable;

private:
    int ReadNode(CBuffer* stream, int depth);
    void AssignFrom(uint32_t code, uint32_t depth);
};

class CPackedFile : public CBuffer {
public:
    CPackedFile() = default;
    ~CPackedFile() override;

    /// Loads a file into this object (raw: plain bytes). The name may be rewritten as
    /// CBuffer::LoadFile does. A damaged file gives 0 and leaves the contents as they were.
    virtual int Load(char* fileName, int raw);
    /// Saves this object's bytes to a file (raw: plain bytes); the object is not changed.
    virtual int Save(const char* fileName, int raw);
    /// Writes this object's bytes at the destination's position.
    virtual int ExportTo(CBuffer* destination);
    /// Replaces this object's bytes by a copy of all of the source's.
    virtual int ImportFrom(CBuffer* source);

    /// Byte-run packing of the source's bytes into the destination (replacing its contents).
    static int PackRuns(CBuffer* source, CBuffer* destination);
    /// Expands byte runs; a record cut off by the end repeats its last byte.
    static int UnpackRuns(CBuffer* source, CBuffer* destination);
    /// Builds this object's code tree from the byte counts of the source.
    int BuildTree(CBuffer* source);
    /// Appends the source's bytes to the destination in the codes of the code table.
    static int EncodeBits(CBuffer* source, CBuffer* destination);
    /// Decodes the source from its position to its end with this object's tree.
    int DecodeBits(CBuffer* source, CBuffer* destination);

    CHuffmanTree* GetTree() const { return m_Tree; }

protected:
    // Replaces and releases the code tree.
    void SetTree(CHuffmanTree* tree);
    int LoadPacked(char* fileName, int raw);
    // The destination takes over the decoded block whole, positioned at 0.
    static void TakeBlock(CBuffer* destination, uint8_t* block, uint32_t size);

    CHuffmanTree* m_Tree = nullptr;
};

/// Memory run-length packing: n bytes into destination, which holds RunLengthPackBound(n)
/// bytes; *packedSize receives the bytes written, 4-byte length header included.
void RunLengthPack(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t* packedSize);
/// Expands a packed block into destination. The block comes from a peer: 0 when it is cut
/// short or would write beyond destinationSize; 1 when exactly the stated length came out.
int RunLengthUnpack(const uint8_t* packed, uint32_t packedSize, uint8_t* destination,
                    uint32_t destinationSize);
/// The unpacked length from the block's first four bytes (0 for a block shorter than that).
uint32_t RunLengthUnpackedSize(const uint8_t* packed, uint32_t packedSize);
/// n / 128 + n + 5.
uint32_t RunLengthPackBound(uint32_t n);
