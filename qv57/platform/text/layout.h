// Layout-coded text lines: @TL/@TR/@TZ tabs with four-character positions, @C colour codes
// and '%' figure spaces, printed straight into an off-screen picture or through the text
// buffers.
#pragma once

#include <cstdint>

struct Font;
struct RastPort;

void Print_Layout(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                  const int32_t* colour_table);
/// Prints a layout line onto the screen, which Print_Layout leaves alone: through a strip of
/// w x h copied from the screen at (x, y), so the line's tabs count from x.
void Print_Layout_Screen(const char* text, int32_t x, int32_t y, int32_t w, int32_t h, Font* font,
                         int32_t colour);
void Print_Layout_Old(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                      const int32_t* colour_table);
int32_t Layout_Run_Width(const Font* font, const char* text);
