// Pixels, lines and colours on any picture, colour arithmetic and the 8-bit palette copy.
#pragma once

#include <cstdint>

struct RastPort;

int32_t Get_Pixel(RastPort* rp, int32_t x, int32_t y);
void Set_Pixel(RastPort* rp, int32_t x, int32_t y, int32_t colour);
void Draw_Line(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour);
void Draw_Rect(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour);
uint16_t Blend565(int32_t level, uint16_t c1, uint16_t c2);
uint16_t Blend555(int32_t level, uint16_t c1, uint16_t c2);
uint16_t Rgb565_To_555(uint16_t colour);
uint16_t Rgb555_To_565(uint16_t colour);
int32_t Nearest_Color(const uint8_t* palette, int32_t r, int32_t g, int32_t b);

/// The palette copy (256 triples of 0..63) and the palette colours are matched against.
extern uint8_t Palette_Copy[768];
extern uint8_t Match_Palette[768];

void Palette_Set_Range(int32_t first, int32_t end, const uint8_t* triples);
void Palette_Get_Range(int32_t first, int32_t end, uint8_t* buffer);
void Palette_Get_Entry(int32_t index, uint8_t* r, uint8_t* g, uint8_t* b);
void Palette_Set(int32_t first, int32_t end, const uint8_t* triples);
void Palette_Fade_Out(int32_t first, int32_t end, uint8_t* buffer);
void Palette_Load_Display(const uint8_t* triples);
void Palette_Colour_Nothing(int32_t r, int32_t g, int32_t b);
void Palette_Nothing(int32_t value);
/// The colour routines nothing calls: percentage scale with rounding, mix out of 128, mix by shifts.
uint16_t Colour_Percent(uint16_t colour, int32_t percent);
uint16_t Colour_Mix_128(uint16_t c1, uint16_t c2, int32_t weight);
uint16_t Colour_Mix_Shift(uint16_t c1, uint16_t c2, int32_t shift1, int32_t shift2);
