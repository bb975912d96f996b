// The plain system font the display device writes its error lines with (in place of GDI's
// TextOut on the back buffer): 5 x 7 glyphs of printable ASCII in 6 x 9 cells, written opaque.
#pragma once

#include <cstdint>

#include "host/display.h"

/// Writes text at (x, y) into 8-bit pixels, clipped to width x height: each character cell
/// in the background index, its glyph in the text index. Bytes outside ASCII 32..126 show a box.
void DrawGdiText(uint8_t* bits, int32_t pitch, int32_t width, int32_t height, int32_t x, int32_t y, const char* text,
                 uint8_t background, uint8_t foreground);
/// Width in pixels of a text in that font.
int32_t GdiTextWidth(const char* text);
/// The palette index closest to a colour (as GDI matches colours on a palettised screen).
uint8_t NearestPaletteIndex(const host::PaletteEntries& palette, uint8_t red, uint8_t green, uint8_t blue);
