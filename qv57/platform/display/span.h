// Span rasteriser of the textured quadrilaterals on the manager-choice screen: a table of
// horizontal spans per row, filled from the polygon's edges, and perspective-correct
// texturing of one span with a division every second pixel.
#pragma once

#include <cstdint>

/// The gradients of one span, in the screen's order.
struct Span_Gradient {
    int32_t w, dw_pixel, dw_step, unused;
    int32_t u, du_pixel, du_step;
    int32_t v, dv_pixel, dv_step;
    int32_t screen[3];
    int32_t n;  ///< span length in pixels
    int32_t s;  ///< step length (2)
};

/// Stores the byte-swapped value in n words.
void Fill_Swapped(int32_t value, uint32_t* table, int32_t n);
/// Widens the spans of the rows the edge crosses; rows outside 0..rows-1 are left alone.
void Edge_To_Spans(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t* table, int32_t rows = 480);
/// The index of the entry after the first non-empty one (rows when there is none).
int32_t Span_Start(const uint32_t* table, int32_t rows = 480);
void Set_Texture_Width(int32_t t);
void Draw_Textured_Span(uint16_t* destination, const uint16_t* texture, const Span_Gradient* g);
/// The old mode set-up's frame buffer: none in this program.
uint8_t* Frame_Buffer();
