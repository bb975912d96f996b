// Rectangle operations on pictures: copy, transparent copy, fill, colour effects, colour
// swap and fade, with clipping and the choice of kernel by screen and depth.
#pragma once

#include <cstdint>

struct RastPort;
struct BitMap;

void Blit(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx, int32_t dy);
void Blit_Transp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
                 int32_t dy, int32_t key);
void Bar(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
void Blit_Col(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
              int32_t dy, int32_t mode, int32_t red, int32_t green, int32_t blue, int32_t brightness);
void Swap_Color(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t from, int32_t to);
void Blit_FadeUp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t ox,
                 int32_t oy, int32_t percent);
int Clip_Blit(int32_t* sx, int32_t* sy, int32_t* w, int32_t* h, int32_t* dx, int32_t* dy, const BitMap* src,
              const BitMap* dst);
int Clip_Rect(const BitMap* bm, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
void Repaint_Screen(int32_t x, int32_t y, int32_t w, int32_t h);
