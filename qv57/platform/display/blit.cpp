// Blit operations: lock, clip, pick the kernel by screen and depth, unlock.
#include "platform/display/blit.h"

#include <algorithm>
#include <cstring>

#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/kernels.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

namespace {

// Copies, fills and recolours rectangles of pictures in memory or on the screen. Most operations
// lock their rastports, clip the rectangle to the bitmaps and then choose a kernel; a rastport
// equal to ScreenRP goes to the gr0_ kernels, others to the memory kernels. Swap_Color on the
// screen and Blit_FadeUp work on a temporary picture that Blit fills and writes out again. Blit
// sets blit_nesting while it runs, and a second Blit started in that time returns without drawing.
int blit_nesting = 0;

uint16_t* pixels16(BitMap* bm) {
    return reinterpret_cast<uint16_t*>(bm->plane);
}

int32_t screen_depth() {
    // Falls back to Display.depth while there is no ScreenRP.
    return ScreenRP ? ScreenRP->bitmap->BitPlanes : Display.depth;
}

// Holds the two locks of an operation and gives them back on every return.
struct Locks {
    RastPort* a = nullptr;
    RastPort* b = nullptr;
    // A pointer is set only after its lock succeeded, so a null one has nothing to give back. The
    // second lock is released before the first.
    ~Locks() {
        if (b) Unlock_RP(b);
        if (a) Unlock_RP(a);
    }
};

// Copies memory to memory by the source's depth.
void memory_copy(BitMap* s, int32_t sx, int32_t sy, int32_t w, int32_t h, BitMap* d, int32_t dx, int32_t dy) {
    const int32_t depth = s->BitPlanes;
    // Depth 1 pictures hold one byte per pixel here, so they copy like 8-bit ones.
    if (depth == 8 || depth == 1) {
        // Rows are width pixels apart: in a picture 100 wide, the point (3, 2) is at 3 + 2 * 100 =
        // 203.
        Copy_Rect_8(d->plane + dx + static_cast<ptrdiff_t>(dy) * d->width, d->width,
                    s->plane + sx + static_cast<ptrdiff_t>(sy) * s->width, s->width, w, h);
    } else if (depth == 15 || depth == 16) {
        uint16_t* dst = pixels16(d) + dx + static_cast<ptrdiff_t>(dy) * d->width;
        const uint16_t* src = pixels16(s) + sx + static_cast<ptrdiff_t>(sy) * s->width;
        // Odd widths and copies that span the full width of both pictures take the general kernel;
        // Copy_Rect_16_Even gets the remaining even widths.
        if (w & 1)
            Copy_Rect_16(dst, d->width, src, s->width, w, h);
        else if (w == s->width && w == d->width)
            Copy_Rect_16(dst, d->width, src, s->width, w, h);
        else
            Copy_Rect_16_Even(dst, d->width, src, s->width, w, h);
    } else if (depth == 24) {
        // The start offsets are multiplied by 3 for three bytes per pixel, while the row widths
        // are still passed in pixels.
        Copy_Rect_24(d->plane + (dx + static_cast<ptrdiff_t>(dy) * d->width) * 3, d->width,
                     s->plane + (sx + static_cast<ptrdiff_t>(sy) * s->width) * 3, s->width, w, h);
    }
}

// Copies memory to the screen.
void to_screen(BitMap* s, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    const int32_t sd = screen_depth();
    const int32_t depth = s->BitPlanes;
    if (sd == 8) {
        gr0_blt_log_phys_lo(sx, sy, w, h, s->width, s->plane, dx, dy);
    } else if (depth == sd) {
        // The even kernel needs both the width and the screen column to be even; sx has no part in
        // the choice.
        if (!(w & 1) && !(dx & 1))
            gr0_blt_log_phys_hi_even(sx, sy, w, h, s->width, pixels16(s), dx, dy);
        else
            gr0_blt_log_phys_hi(sx, sy, w, h, s->width, pixels16(s), dx, dy);
    } else if (sd == 16 && depth == 15) {
        // A 15-bit picture on a 16-bit screen has its own kernel. Other unequal depths draw
        // nothing.
        gr0_blt_log_phys_hi_555(sx, sy, w, h, s->width, pixels16(s), dx, dy);
    }
}

// Reads the screen (Back_RP) into memory.
void from_screen(int32_t sx, int32_t sy, int32_t w, int32_t h, BitMap* d, int32_t dx, int32_t dy) {
    // An 8-bit screen is not read back, so the destination keeps its contents.
    if (screen_depth() == 8) return;
    gr0_read_phys_hi(sx, sy, w, h, pixels16(d), d->width, dx, dy);
}

}  // namespace

// Trims one rectangle against both bitmaps, moving source and destination together so that each
// pixel keeps its target. Returns 1 when something is left to copy and 0 otherwise; after a 0 the
// values may already be partly changed, so callers must not use them.
int Clip_Blit(int32_t* sx, int32_t* sy, int32_t* w, int32_t* h, int32_t* dx, int32_t* dy, const BitMap* s,
              const BitMap* d) {
    if (*sx >= s->width || *sy >= s->height || *sx + *w <= 0 || *sy + *h <= 0 || *dx >= d->width ||
        *dy >= d->height)
        return 0;
    // A negative source start shifts the destination by the same amount: sx = -10, w = 50, dx = 0
    // becomes sx = 0, w = 40, dx = 10.
    if (*sx < 0) {
        *w += *sx;
        *dx -= *sx;
        *sx = 0;
        if (*w <= 0) return 0;
    }
    if (*sy < 0) {
        *h += *sy;
        *dy -= *sy;
        *sy = 0;
    }
    *w = std::min(*w, s->width - *sx);
    *h = std::min(*h, s->height - *sy);
    if (*w <= 0 || *h <= 0) return 0;
    // Ensures that the destination trims below leave at least one column and one row.
    if (*dx + *w <= 0 || *dy + *h <= 0) return 0;
    // The same trim from the other side: dx = -5, sx = 0, w = 20 becomes dx = 0, sx = 5, w = 15.
    // The source's right edge, sx + w, does not move, so it stays inside the source.
    if (*dx < 0) {
        *sx -= *dx;
        *w += *dx;
        *dx = 0;
    }
    if (*dy < 0) {
        *sy -= *dy;
        *h += *dy;
        *dy = 0;
    }
    if (*w <= 0 || *h <= 0) return 0;
    *w = std::min(*w, d->width - *dx);
    *h = std::min(*h, d->height - *dy);
    return (*w > 0 && *h > 0) ? 1 : 0;
}

// The one-bitmap form of Clip_Blit, with the same return values and the same caution about the
// values after a 0.
int Clip_Rect(const BitMap* bm, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    // A start equal to the width or height passes this test, but the trim below then leaves a size
    // of 0 and the result is still 0.
    if (*x > bm->width || *y > bm->height || *x + *w <= 0 || *y + *h <= 0) return 0;
    if (*x < 0) {
        *w += *x;
        *x = 0;
    }
    if (*y < 0) {
        *h += *y;
        *y = 0;
    }
    *w = std::min(*w, bm->width - *x);
    *h = std::min(*h, bm->height - *y);
    return (*w > 0 && *h > 0) ? 1 : 0;
}

void Blit(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
          int32_t dy) {
    // The nested call is dropped, not queued, so its drawing is lost.
    if (blit_nesting != 0) return;
    blit_nesting = 1;
    // Runs after the flag is set, so a Blit reached from message handling returns at once and does
    // not start inside this one.
    Pump_Messages();
    // Declared before locks and therefore destroyed after it: both rastports are unlocked before
    // the next Blit is let in. It clears the flag on every return below.
    struct Reset {
        ~Reset() { blit_nesting = 0; }
    } reset;
    Locks locks;
    if (!Lock_RP(src)) {
        Debug_Gfx("Blit: Lock_RP(srp)==0");
        return;
    }
    locks.a = src;
    if (!Lock_RP(dst)) {
        Debug_Gfx("Blit: Lock_RP(zrp)==0");
        return;
    }
    locks.b = dst;
    BitMap* s = src->bitmap;
    BitMap* d = dst->bitmap;
    // Unequal depths are only logged here; the branches below decide whether the pair can be
    // copied.
    if (s->BitPlanes != d->BitPlanes) Debug_Gfx("Blit: sbm->BitPlanes!=zbm->BitPlanes");
    if (s->Packed || d->Packed) {
        Debug_Gfx("Blit: Packed?");
        return;
    }
    // Clipping reads the bitmaps' sizes and comes after both locks. From here on the coordinates
    // lie inside both pictures.
    if (!Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, s, d)) return;
    const bool from = src == ScreenRP;
    const bool to = dst == ScreenRP;
    // The screen is copied to itself through a temporary picture of the clipped size, so a
    // destination that overlaps the source cannot overwrite pixels still to be read.
    if (from && to) {
        const int32_t sd = screen_depth();
        RastPort* tmp = Open_Lock_RP(w, h, sd);
        if (!tmp) return;
        from_screen(sx, sy, w, h, tmp->bitmap, 0, 0);
        to_screen(tmp->bitmap, 0, 0, w, h, dx, dy);
        Free_RP(tmp);
    } else if (from) {
        // The read kernel stores 16-bit pixels, so the destination must have two bytes per pixel.
        if (Bytes_Per_Pixel(d->BitPlanes) == 2) from_screen(sx, sy, w, h, d, dx, dy);
    } else if (to) {
        to_screen(s, sx, sy, w, h, dx, dy);
    } else if (Bytes_Per_Pixel(s->BitPlanes == 1 ? 8 : s->BitPlanes) ==
               Bytes_Per_Pixel(d->BitPlanes == 1 ? 8 : d->BitPlanes)) {
        // Pictures of different pixel sizes are never combined; copying one into the other
        // would run past the smaller one's rows.
        memory_copy(s, sx, sy, w, h, d, dx, dy);
    }
}

// Copies with a colour key handed on to the transparent kernels. Unlike Blit it neither pumps
// messages nor tests blit_nesting, and it refuses pictures of different depths.
void Blit_Transp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
                 int32_t dy, int32_t key) {
    Locks locks;
    if (!Lock_RP(src)) {
        Debug_Gfx("Blit: Lock_RP(srp)==0");
        return;
    }
    locks.a = src;
    if (!Lock_RP(dst)) {
        Debug_Gfx("Blit: Lock_RP(zrp)==0");
        return;
    }
    locks.b = dst;
    BitMap* s = src->bitmap;
    BitMap* d = dst->bitmap;
    // A glyph sheet (depth 1) is drawn as the 8-bit picture it is.
    const int32_t sdepth = s->BitPlanes == 1 ? 8 : s->BitPlanes;
    // Counting 1 as 8 lets those two depths mix; 15 and 16 still count as different.
    const int32_t ddepth = d->BitPlanes == 1 ? 8 : d->BitPlanes;
    if (sdepth != ddepth) {
        Debug_Gfx("Blit_Transp: sbm->BitPlanes!=zbm->BitPlanes");
        return;
    }
    if (s->Packed || d->Packed) {
        Debug_Gfx("Blit_Transp: zrp->Packed!=0");
        return;
    }
    if (!Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, s, d)) return;
    // The screen is not supported as a source here, so nothing is drawn.
    if (src == ScreenRP) return;
    if (dst == ScreenRP) {
        // The key is cut to the pixel size and not converted between 565 and 555, so callers pass
        // it in the form the kernel is to compare.
        if (screen_depth() == 8)
            gr0_blt_log_phys_transp_lo(sx, sy, w, h, s->width, s->plane, dx, dy, static_cast<uint8_t>(key));
        else
            gr0_blt_log_phys_transp_hi(sx, sy, w, h, s->width, pixels16(s), dx, dy,
                                       static_cast<uint16_t>(key));
        return;
    }
    // A 24-bit picture matches neither branch and leaves the destination as it was.
    if (sdepth == 8) {
        Copy_Rect_8_Transp(d->plane + dx + static_cast<ptrdiff_t>(dy) * d->width, d->width,
                           s->plane + sx + static_cast<ptrdiff_t>(sy) * s->width, s->width, w, h,
                           static_cast<uint8_t>(key));
    } else if (sdepth == 15 || sdepth == 16) {
        Copy_Rect_16_Transp(pixels16(d) + dx + static_cast<ptrdiff_t>(dy) * d->width, d->width,
                            pixels16(s) + sx + static_cast<ptrdiff_t>(sy) * s->width, s->width, w, h,
                            static_cast<uint16_t>(key));
    }
}

// Fills the clipped part of a rectangle. The colour arrives as 565 and is converted when the
// picture is 15-bit.
void Bar(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    if (!Lock_RP(rp)) {
        Debug_Gfx("Bar: Lock_RP(zrp)==0");
        return;
    }
    // Created after the lock was taken, so a failed lock is not given back.
    Locks locks;
    locks.a = rp;
    BitMap* bm = rp->bitmap;
    if (!Clip_Rect(bm, &x, &y, &w, &h)) return;
    auto c = static_cast<uint16_t>(colour);
    // White shows the change: 0xFFFF becomes 0x7FFF.
    if (bm->BitPlanes == 15) c = Rgb565_To_555(c);
    if (rp == ScreenRP) {
        // A bar on an 8-bit screen draws nothing.
        if (screen_depth() != 8) gr0_bar_phys_hi(x, y, w, h, c);
        return;
    }
    if (screen_depth() == 8) {
        Fill_Rect_8(bm->plane + x + static_cast<ptrdiff_t>(y) * bm->width, bm->width, w, h,
                    static_cast<uint8_t>(c));
    } else if (w & 1) {
        Fill_Rect_16(pixels16(bm) + x + static_cast<ptrdiff_t>(y) * bm->width, bm->width, w, h, c);
    } else {
        // Even widths take the paired kernel; odd widths went to Fill_Rect_16 above.
        Fill_Rect_16_Paired(pixels16(bm) + x + static_cast<ptrdiff_t>(y) * bm->width, bm->width, w, h, c);
    }
}

namespace {

// Maps a brightness sum of 0 to 45 to a grey level of 0 to 30, which fits a five-bit channel.
// Blit_Col fills it on first use.
int grey_table[46];
bool grey_ready = false;

void build_grey_table() {
    // Two thirds of the sum, rounded down: 45 gives 30 and 10 gives 6.
    for (int s = 0; s <= 45; ++s) grey_table[s] = (2 * s) / 3;
    grey_ready = true;
}

// Green has six bits in 565, so the level is doubled there: level 10 gives red 10, green 20, blue
// 10.
uint16_t grey(int32_t level, bool is565) {
    const auto l = static_cast<uint16_t>(level);
    return is565 ? static_cast<uint16_t>((l << 11) | ((l * 2) << 5) | l)
                 : static_cast<uint16_t>((l << 10) | (l << 5) | l);
}

// Recolours one pixel: mode 0 makes it grey, 1 makes a light and dark grey checkerboard, 2 tints
// it by percentages of red, green and blue, and 3 halves every other pixel. grey_table must have
// been built before the call.
uint16_t col_pixel(uint16_t p, int32_t mode, bool odd, bool is565, int32_t rp, int32_t gp, int32_t bp,
                   int32_t brightness) {
    // Pixels of value 0 pass through every mode unchanged.
    if (p == 0) return 0;
    int32_t r, g, b;
    if (is565) {
        r = p >> 11;
        g = (p >> 5) & 63;
        b = p & 31;
    } else {
        r = (p >> 10) & 31;
        g = (p >> 5) & 31;
        b = p & 31;
    }
    // Each channel is cut to 0 to 15, green by one more bit in 565, so the sum reaches at most 45,
    // the last index of grey_table.
    const int32_t s = is565 ? (r >> 1) + (g >> 2) + (b >> 1) : (r >> 1) + (g >> 1) + (b >> 1);
    // Quarters in place of halves, for the dark squares: white gives 7 + 7 + 7 = 21 and so level
    // 14, against 30 for the light ones.
    const int32_t s2 = is565 ? (r >> 2) + (g >> 3) + (b >> 2) : (r >> 2) + (g >> 2) + (b >> 2);
    const int32_t level = grey_table[std::min(s, 45)];
    const int32_t dark = grey_table[std::min(s2, 45)];
    uint16_t out = p;
    switch (mode) {
        case 0:
            out = grey(level, is565);
            break;
        case 1:
            out = grey(odd ? level : dark, is565);
            break;
        case 2: {
            // The level is capped before the percentages apply: brightness 5 and level 20 give 25,
            // and a red of 50 percent then gives 12. The clamps hold each channel to five bits for
            // percentages above 100 or below 0.
            const int32_t n = std::min(brightness + level, 31);
            const int32_t nr = std::clamp(rp * n / 100, 0, 31);
            const int32_t ng = std::clamp(gp * n / 100, 0, 31);
            const int32_t nb = std::clamp(bp * n / 100, 0, 31);
            // ng has five bits, so in 565 it moves up by 6 and green's lowest bit stays 0.
            out = is565 ? static_cast<uint16_t>((nr << 11) | (ng << 6) | nb)
                        : static_cast<uint16_t>((nr << 10) | (ng << 5) | nb);
            break;
        }
        case 3:
            // Even pixels keep their colour, which leaves a checkerboard of full and halved
            // pixels.
            if (odd) {
                out = is565 ? static_cast<uint16_t>(((r >> 1) << 11) | ((g >> 1) << 5) | (b >> 1))
                            : static_cast<uint16_t>(((r >> 1) << 10) | ((g >> 1) << 5) | (b >> 1));
            }
            break;
        default:
            break;
    }
    // A visible pixel that became 0 is raised to 1, so tinting and halving do not turn it into the
    // value skipped at the top. Modes 0 and 1 may still return 0.
    if (out == 0 && (mode == 2 || mode == 3)) out = 1;
    return out;
}

}  // namespace

// Applies col_pixel to every pixel of a clipped rectangle. It works between memory pictures of
// equal depth, 15 or 16 bits, and returns without drawing for anything else.
void Blit_Col(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
              int32_t dy, int32_t mode, int32_t red, int32_t green, int32_t blue, int32_t brightness) {
    Locks locks;
    if (!Lock_RP(src)) {
        Debug_Gfx("Blit_Col: Lock_RP(srp)==0");
        return;
    }
    locks.a = src;
    if (!Lock_RP(dst)) {
        Debug_Gfx("Blit_Col: Lock_RP(zrp)==0");
        return;
    }
    locks.b = dst;
    BitMap* s = src->bitmap;
    BitMap* d = dst->bitmap;
    if (s->BitPlanes != d->BitPlanes) {
        Debug_Gfx("Blit_Col: sbm->BitPlanes!=zbm->BitPlanes");
        return;
    }
    if (s->Packed || d->Packed) {
        Debug_Gfx("Blit_Col: zrp->Packed!=0");
        return;
    }
    if (!Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, s, d)) return;
    if (src == ScreenRP || dst == ScreenRP) return;
    if (s->BitPlanes != 15 && s->BitPlanes != 16) return;
    if (mode < 0 || mode > 3) return;
    // Must come before the first col_pixel call, which reads the table without checking it.
    if (!grey_ready) build_grey_table();
    const bool is565 = screen_depth() != 15;
    // The checkerboard counts from the clipped rectangle's corner, not the picture's, so its top
    // left pixel is always an even one.
    for (int32_t r = 0; r < h; ++r) {
        const uint16_t* sp = pixels16(s) + sx + static_cast<ptrdiff_t>(sy + r) * s->width;
        uint16_t* dp = pixels16(d) + dx + static_cast<ptrdiff_t>(dy + r) * d->width;
        for (int32_t c = 0; c < w; ++c)
            dp[c] = col_pixel(sp[c], mode, ((r + c) & 1) != 0, is565, red, green, blue, brightness);
    }
}

// Replaces one colour by another in a rectangle. The change goes one way: pixels that already have
// the colour to are left alone.
void Swap_Color(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t from, int32_t to) {
    if (!Lock_RP(rp)) {
        Debug_Gfx("Swap_Color: Lock_RP(rp)=0");
        return;
    }
    Locks locks;
    locks.a = rp;
    BitMap* bm = rp->bitmap;
    if (!Clip_Rect(bm, &x, &y, &w, &h)) return;
    const int32_t depth = bm->BitPlanes == 1 ? 8 : bm->BitPlanes;
    const int32_t sd = screen_depth();
    if (depth == 8) {
        const auto f = static_cast<uint8_t>(from), t = static_cast<uint8_t>(to);
        if (rp == ScreenRP) {
            RastPort* tmp = Open_Lock_RP(w, h, sd);
            if (!tmp) return;
            Blit(rp, x, y, w, h, tmp, 0, 0);
            uint8_t* p = tmp->bitmap->plane;
            for (int32_t i = 0; i < w * h; ++i)
                if (p[i] == f) p[i] = t;
            Blit(tmp, 0, 0, w, h, rp, x, y);
            Free_RP(tmp);
        } else {
            for (int32_t r = 0; r < h; ++r) {
                uint8_t* p = bm->plane + x + static_cast<ptrdiff_t>(y + r) * bm->width;
                for (int32_t c = 0; c < w; ++c)
                    if (p[c] == f) p[c] = t;
            }
        }
        return;
    }
    // 16-bit pictures are accepted on any screen, 15-bit ones only while the screen is 15-bit too.
    if (!(depth == 16 || (depth == 15 && sd == 15))) return;
    auto f = static_cast<uint16_t>(from), t = static_cast<uint16_t>(to);
    if (rp == ScreenRP) {
        // The screen's pixels are 555 in this case, so both colours are converted from 565 before
        // comparing.
        if (sd == 15) {
            f = Rgb565_To_555(f);
            t = Rgb565_To_555(t);
        }
        RastPort* tmp = Open_Lock_RP(w, h, sd);
        if (!tmp) return;
        Blit(rp, x, y, w, h, tmp, 0, 0);
        uint16_t* p = pixels16(tmp->bitmap);
        // Runs through the temporary picture as one block of w * h pixels, which relies on its
        // rows being exactly w wide.
        for (int32_t i = 0; i < w * h; ++i)
            if (p[i] == f) p[i] = t;
        Blit(tmp, 0, 0, w, h, rp, x, y);
        Free_RP(tmp);
        return;
    }
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* p = pixels16(bm) + x + static_cast<ptrdiff_t>(y + r) * bm->width;
        for (int32_t c = 0; c < w; ++c)
            if (p[c] == f) p[c] = t;
    }
}

// Copies a rectangle with its brightness scaled by percent, where 100 leaves it unchanged. The
// scaling is done in a temporary picture, so the source is not altered. Depths other than 15 and
// 16 are copied without scaling.
void Blit_FadeUp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t ox,
                 int32_t oy, int32_t percent) {
    if (!src || !src->bitmap) return;
    const int32_t depth = src->bitmap->BitPlanes;
    RastPort* tmp = Open_Lock_RP(w, h, depth);
    if (!tmp) {
        Debug_Gfx("Blit_FadeUp: zwrp==0");
        return;
    }
    Blit(src, sx, sy, w, h, tmp, 0, 0);
    if (depth == 15 || depth == 16) {
        const bool is565 = depth == 16;
        uint16_t* p = pixels16(tmp->bitmap);
        for (int32_t i = 0; i < w * h; ++i) {
            int32_t r, g, b;
            if (is565) {
                r = p[i] >> 11;
                g = (p[i] >> 5) & 63;
                b = p[i] & 31;
            } else {
                r = (p[i] >> 10) & 31;
                g = (p[i] >> 5) & 31;
                b = p[i] & 31;
            }
            // Division rounds down: 31 at 50 percent gives 15.
            r = r * percent / 100;
            g = g * percent / 100;
            b = b * percent / 100;
            const int32_t gmax = is565 ? 63 : 31;
            // Above 100 percent a channel can pass its maximum and would spill into its neighbour,
            // so it is capped: 20 at 200 percent gives 40, stored as 31. From 0 to 100 the value
            // already fits and the masks change nothing.
            if (percent > 100) {
                r = std::min(r, 31);
                g = std::min(g, gmax);
                b = std::min(b, 31);
            } else {
                r &= 31;
                g &= gmax;
                b &= 31;
            }
            p[i] = is565 ? static_cast<uint16_t>((r << 11) | (g << 5) | b)
                         : static_cast<uint16_t>((r << 10) | (g << 5) | b);
        }
    }
    // ox and oy are offsets from the source position, not screen coordinates: sx = 100 with ox =
    // 20 draws at 120.
    Blit(tmp, 0, 0, w, h, dst, sx + ox, sy + oy);
    Free_RP(tmp);
}

void Repaint_Screen(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Copies to the same coordinates on the screen, and does nothing while there is no Back_RP.
    if (Back_RP) Blit(Back_RP, x, y, w, h, ScreenRP, x, y);
}
