// Picture filters, halos, channel pictures and run-length sprites: routines of the graphics
// library that nothing in the program calls.
#pragma once

#include <cstdint>

struct RastPort;

/// A filter kernel: width and height (odd), then width x height weights in percent.
using Filter_Kernel = int16_t;
/// The default 3 x 3 kernel: 5 15 5 / 15 20 15 / 5 15 5.
extern const Filter_Kernel Default_Kernel[11];

void Filter_Picture(RastPort* rp, const Filter_Kernel* kernel, RastPort* mask);
void Make_Kernel(int16_t* buffer, int32_t size, int32_t type);
RastPort* Make_Halo(RastPort* rp, int32_t radius, int32_t colour);
void Soft_Picture(RastPort* rp, int32_t margin);
/// One 8-bit channel picture of a 16-bit picture: kind 0 red << 3, 1 green << 2, 2 blue << 3.
RastPort* Extract_Channel(RastPort* rp, int32_t kind);
void Merge_Channels(RastPort* target, RastPort* const channels[3]);
void Blit_Scaled_Smooth(RastPort* source, RastPort* target, int32_t w, int32_t h);
/// a x 128 / c, then b x 128 / that.
int32_t Scale_Ratio_1(int32_t a, int32_t c);
int32_t Scale_Ratio_2(int32_t a, int32_t b, int32_t c);

/// A run-length sprite.
struct SPR {
    uint8_t* data;
    int32_t width, height;
    int32_t size;  ///< bytes of data
    int32_t depth;
};
SPR* Open_SPR(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h);
void Blit_SPR(SPR* sprite, int32_t x, int32_t y, RastPort* target);
SPR* Free_SPR(SPR* sprite);
