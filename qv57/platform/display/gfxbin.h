// The picture archive gfx.bin: the game's small and medium pictures as raw 5-6-5 pictures
// addressed by number, and the builder that makes it from .all files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/files.h"

struct RastPort;

constexpr int Gfx_Table_Entries = 4000;
constexpr int32_t Gfx_Table_Bytes = Gfx_Table_Entries * 4;
/// Pictures the builder makes (numbers 0 to 968).
constexpr int Gfx_Picture_Count = 969;

/// Clears the offset table and, unless the archive is open, opens it and reads the table.
void Open_Gfx();
/// True while gfx.bin is open.
bool Gfx_Offen();
void Close_Gfx();
/// Picture n as a new picture (5-6-5, or 5-5-5 on a 15-bit screen), or null.
RastPort* Load_Gfx(int32_t n);
/// Reads picture n into a picture of exactly its width and height; otherwise nothing.
void Load_Gfx_Into(RastPort* picture, int32_t n);
/// Writes one picture record (W, H, pixels); the bytes written.
int32_t Write_Gfx_Picture(RastPort* picture, File_Handle file);
/// Builds gfx.bin in data folder 2 from the .all files there.
void Build_Gfx();

/// How the builder takes one picture from its source.
enum Gfx_Take : uint8_t {
    Gfx_Whole = 0,        ///< the whole picture (Load_All_Image)
    Gfx_Part = 1,         ///< a rectangle (Load_All_Part)
    Gfx_Into = 2,         ///< a 640 x 480 background read with Load_All_Into
    Gfx_Part_Screen = 3,  ///< a rectangle at the screen's depth
};

/// One picture of the builder's list; for whole pictures w and h are the size the game expects.
struct Gfx_Build_Entry {
    std::string name;
    Gfx_Take take;
    int16_t x, y, w, h;
};

/// The builder's list, one entry per picture number.
const std::vector<Gfx_Build_Entry>& Gfx_Build_List();
