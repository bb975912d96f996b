// Player portraits (40 x 46, in sppic.bin or single PCX files) and manager pictures
// (104 x 112 PCX files).
#pragma once

#include <cstdint>

struct RastPort;

constexpr int SpieKo_Width = 40;
constexpr int SpieKo_Height = 46;
constexpr int32_t SpieKo_Entry_Bytes = SpieKo_Width * SpieKo_Height * 2;
/// Portrait numbers the archive holds; higher numbers wrap around.
constexpr int32_t SpieKo_Count = 2600;

/// Portrait n at the screen depth, or null while player portraits are switched off.
RastPort* SpieKo(int32_t n);
/// The player's portrait scaled to w x h at (x, y); grey when there is none.
void Draw_SpieKo(int32_t player, RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h);
/// Manager picture n at the screen depth and 104 x 112, with no pixel of value 0.
RastPort* Load_Manager_Bild(int32_t n);
void Draw_Manager_Bild(int32_t n, RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h);
/// Writes a 40 x 46 picture as entry n of the local sppic.bin; 0 when that cannot be done.
int Save_SpieKo(RastPort* picture, int32_t n);
/// Copies entry n of the CD's sppic.bin into the local one.
void Restore_SpieKo(int32_t n);
void Close_SpieKo_File();
