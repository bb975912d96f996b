// Layout-coded text lines: @TL/@TR/@TZ tabs with four-character positions, @C colour codes
// and '%' figure spaces, printed straight into an off-screen picture or through the text
// buffers.
#pragma once

#include <cstdint>

struct Font;
struct RastPort;

void Print_Layout(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                  const int32_t* colour_table);
void Print_Layout_Old(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                      const int32_t* colour_table);
int32_t Layout_Run_Width(const Font* font, const char* text);
