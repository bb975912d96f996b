// Picture archives (.all): one picture in up to three pixel formats (5-6-5, 5-5-5, 8-bit with
// palette), each raw or packed; their readers and writer, and the cut-picture cache that keeps
// rectangles of large archives as small .all files in the fastgfx folder (index allfcut.lst).
#pragma once

#include <cstdint>

#include "platform/system/files.h"

struct RastPort;

/// The process-wide palette buffer of the 8-bit readers (256 RGB triples, 0-63).
extern uint8_t All_Palette[768];

constexpr int Cut_Index_Records = 1000;
constexpr int Cut_Record_Size = 40;
/// allfcut.lst as held in memory: 1000 records of 40 bytes in the file's layout.
extern uint8_t Cut_Index[Cut_Index_Records * Cut_Record_Size];

/// A new picture of the archive at depth 8, 15 or 16, or null with a text in Line_Buffer.
RastPort* Load_All_Image(const char* path, uint8_t* palette_buffer, int depth);
/// Fills an existing 15- or 16-bit picture of exactly the archive's size; 1 or 0.
int Load_All_Into(RastPort* picture, const char* path);
/// A new picture of a rectangle of the archive, cut at the picture's edges; asks the
/// cut-picture cache first.
RastPort* Load_All_Part(const char* path, uint8_t* palette_buffer, int depth, int32_t x, int32_t y, int32_t w,
                        int32_t h);
RastPort* Load_All_Part_Direct(const char* path, uint8_t* palette_buffer, int depth, int32_t x, int32_t y,
                               int32_t w, int32_t h);
/// Fills `picture` (or a new W x H picture) from a packed variant whose kind and size words
/// were just read; null on failure (a wrong checksum raises program error 9500 + H).
RastPort* Unpack_All_Variant(RastPort* picture, File_Handle file, int32_t W, int32_t H, int depth, int32_t n);
/// Writes an archive with raw variants of the given pictures.
void Save_All_Image(const char* path, RastPort* picture_16, RastPort* picture_15, RastPort* picture_8);

RastPort* Cut_Cache_Get(const char* path, int32_t x, int32_t y, int32_t w, int32_t h, int depth);
/// Reads allfcut.lst of the fastgfx folder when it exists; 1 when read.
int Load_Cut_Index();
/// Writes the whole index back; 1 when written.
int Save_Cut_Index();

/// The part of a path after its last '\' or ':' (a static buffer).
char* File_Name_Part(const char* path);
/// A picture's pixel memory as a headerless file; 1 when every byte was read or written.
int Load_RP_Raw(RastPort* picture, const char* path);
int Save_RP_Raw(RastPort* picture, const char* path);

/// The two small routines without callers.
int All_Unused_Zero();
int32_t* All_Unused_Pair(int32_t a, int32_t b);
