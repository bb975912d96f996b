// The training marks, small pictures of a player's 2-bit ratings, and the green-to-red colour
// scale that tints a number by where it lies between two limits.
#pragma once

#include <cstdint>

struct RastPort;

/// The marks picture (gfx.bin 791): size 0 cells of 15 x 14 in rows 0-55, size 1 cells of
/// 14 x 12 from row 56; the cell of field i and value v at ((i + 2) w, v h + 56 size).
extern RastPort* Trainingsmarken_Bild;

void Trainingsmarken_Laden();
void Trainingsmarken_Freigeben();
/// Draws count marks of the player's fields first.. to (x, y), stepping dx, dy; each cell cut
/// by inset rows at top and bottom. Returns first + count.
int32_t Trainingsmarken_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t size, int32_t dx,
                                 int32_t dy, int32_t first, int32_t count, int32_t player, int32_t inset);
/// Green at the low limit, red at the high one (reverse: the other way), for the screen's depth.
uint16_t Farbskala(int32_t value, int32_t low, int32_t high, int32_t reverse);
/// The same for a given depth (15 or 16; 0xFFFF at others).
uint16_t Farbskala_Tiefe(int32_t value, int32_t low, int32_t high, int32_t reverse, int32_t depth);
