// Bar charts built from piece pictures: a shaped foot, a body repeated pixel by pixel and a
// shaped head, in one of four styles and six colours loaded at a time.
#pragma once

#include <cstdint>

struct RastPort;

/// Rows foot, body, head; columns colours 0-5. Null where not loaded.
extern RastPort* Balken_Teile[3][6];

/// Loads the 18 pieces of style 0-3 (foot 82 + 18s + c, body 88 + ..., head 94 + ...), each
/// transparent. A style above 3 loads nothing.
void Balken_Laden(int32_t style);
void Balken_Freigeben();
/// One bar with its foot at (x, y), growing upward n pixels; nothing when the colour is not loaded.
void Balken_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t n, int32_t colour);
