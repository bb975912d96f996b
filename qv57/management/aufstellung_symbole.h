// The line-up screen's player symbols: the 8-bit masks of "xaufsym.all" and "yaufsym.all"
// coloured with two rows of a colour picture (gfx.bin 68 for the manager's team, 69 for the
// opponent) into 16-bit pictures whose colour 0 stays transparent.
#pragma once

#include <cstdint>

struct RastPort;

/// The mask rectangles: six 26 x 52 pitch symbols, the 32 x 44 bench and reserve symbols.
constexpr int32_t Symbol_Anzahl = 8;
struct Symbol_Rechteck {
    int32_t x, y, w, h;
};
Symbol_Rechteck Symbol_Maske(int32_t n);

/// Colours one symbol: `yaufsym` pixels take colour row a, `xaufsym` pixels row b, and a
/// `yaufsym` pixel wins where both are set. Rows outside 0-15 are clamped. The colour picture
/// is gfx.bin 68 or 69. A new 16-bit picture, or null.
RastPort* Symbol_Faerben(int32_t symbol, int32_t colour_picture, int32_t a, int32_t b);
/// Pitch symbol 0 coloured with colour rows a and b of gfx.bin 68; the caller frees it.
RastPort* Spieler_Symbol_Erzeugen(int32_t a, int32_t b);
