// The clock dial of the turn screen drawn into the backgrounds (its state is advanced by the
// background thread, see clock_dial.h), and the small status symbols of players in table rows.
#pragma once

#include <cstdint>

struct RastPort;

/// The 72 x 72 dial (gfx.bin 444), loaded transparent on first use.
extern RastPort* Uhr_Dial_RP;
/// Frees the dial and its marks.
void Uhr_Freigeben();

/// The 12 x 12 symbol of bits 21-23 of the player's skills word (0-7 scaled to 0-6), picture 690.
void Draw_Spieler_Icon1(RastPort* picture, int32_t player, int32_t x, int32_t y);
/// The same for bits 24-26, picture 689.
void Draw_Spieler_Icon2(RastPort* picture, int32_t player, int32_t x, int32_t y);
/// The 32 x 12 status symbol of the player in the low 12 bits of a squad slot word, picture 691.
void Draw_Spieler_Icon3(RastPort* picture, int32_t slot, int32_t x, int32_t y, int32_t flag);
/// The 12 x 12 symbol of a line-up entry: the top two bits of its byte 14, picture 688.
void Draw_Record_Icon(RastPort* picture, const uint8_t* entry, int32_t x, int32_t y);
/// A player's training marks in a table row.
void Draw_Training_Marks(RastPort* picture, int32_t x, int32_t y, int32_t player, int32_t a, int32_t b, int32_t c);
