// Whole-picture effects: the 17-level blend, depth and palette conversions, scaling,
// rotation and the sliding entrance of table pictures.
#pragma once

#include <cstdint>

struct RastPort;

void Blende(RastPort* rp1, RastPort* rp2, RastPort* target, int32_t x, int32_t y, int32_t mode,
            int32_t level);
void Blend_Pixel(uint16_t pixel1, uint16_t* pixel2, int32_t level);
int Convert_Picture(RastPort* source, RastPort* target, int32_t order);
void Remap_Picture(RastPort* source, RastPort* target, const uint8_t* source_palette,
                   const uint8_t* target_palette, int32_t first, int32_t end);
void Blit_Scaled(RastPort* source, RastPort* target, int32_t w, int32_t h);
void Rotate_Picture(RastPort* rp, int32_t mode);
void Slide_Picture(RastPort* picture, RastPort* background, int32_t direction, int32_t edge, int32_t x,
                   int32_t y, int32_t transparent, int32_t only_step);
