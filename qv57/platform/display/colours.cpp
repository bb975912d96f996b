// Pixels, lines, outlines, colour arithmetic and the 8-bit palette copy.
#include "platform/display/colours.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/kernels.h"
#include "platform/system/memory.h"
#include "platform/system/pointer.h"
#include "platform/display/rastport.h"
#include "platform/system/hooks.h"

// Reads and sets single pixels, draws lines and rectangles, mixes colours and keeps a 256-entry
// palette of three bytes each. Drawing calls take 565 colours and convert them for 15-bit
// pictures; Draw_Rect builds on Draw_Line, which uses fill kernels for straight lines and plot for
// slanted ones. Palette_Set and Palette_Fade_Out pass through Palette_Set_Range, which checks the
// range before it changes Palette_Copy.
uint8_t Palette_Copy[768];
// Set_Pixel looks up 8-bit colours in this table, not in Palette_Copy, so the palette calls below
// do not change its matches.
uint8_t Match_Palette[768];

namespace {

bool outside(const BitMap* bm, int32_t x, int32_t y) {
    // The unsigned cast turns negative values into huge ones, so one comparison covers both ends:
    // -1 becomes 4294967295.
    return static_cast<uint32_t>(x) >= static_cast<uint32_t>(bm->width) ||
           static_cast<uint32_t>(y) >= static_cast<uint32_t>(bm->height);
}

uint16_t* pixel16(BitMap* bm, int32_t x, int32_t y) {
    // No bounds check: callers test or clamp the point first. The row step is the width in pixels.
    return reinterpret_cast<uint16_t*>(bm->plane) + x + static_cast<ptrdiff_t>(y) * bm->width;
}

// One point of a line on a picture whose depth is 15 or 16 (the colour already converted).
void plot(RastPort* rp, int32_t x, int32_t y, uint16_t c) {
    // Takes no lock and checks no bounds; Draw_Line has done both before it calls.
    if (rp == ScreenRP)
        gr0_set_point_hi(x, y, c);
    else
        *pixel16(rp->bitmap, x, y) = c;
}

int32_t clampi(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

// Returns the stored value without converting it, so a 15-bit picture gives a 555 colour. A point
// outside gives 0, which looks the same as a pixel of value 0.
int32_t Get_Pixel(RastPort* rp, int32_t x, int32_t y) {
    if (!rp) {
        Platform_Program_Error(7014);
        return 0;
    }
    BitMap* bm = rp->bitmap;
    if (!bm || outside(bm, x, y)) return 0;
    const int32_t depth = bm->BitPlanes;
    if (rp == ScreenRP) {
        if (depth == 8) return gr0_get_point_lo(x, y);
        if (depth == 15 || depth == 16) return gr0_get_point_hi(x, y);
        return 0;
    }
    if (!Lock_RP(rp)) return 0;
    int32_t v = 0;
    if (depth == 8 || depth == 1)
        v = bm->plane[x + static_cast<ptrdiff_t>(y) * bm->width];
    else if (depth == 15 || depth == 16)
        v = *pixel16(bm, x, y);
    Unlock_RP(rp);
    return v;
}

void Set_Pixel(RastPort* rp, int32_t x, int32_t y, int32_t colour) {
    if (!rp) {
        Platform_Program_Error(7015);
        return;
    }
    BitMap* bm = rp->bitmap;
    // Unlike Get_Pixel, a point outside is reported as a program error.
    if (!bm || outside(bm, x, y)) {
        Platform_Program_Error(7103);
        return;
    }
    const int32_t depth = bm->BitPlanes;
    auto c = static_cast<uint16_t>(colour);
    uint8_t index = 0;
    // Red and blue are doubled from five bits to match green's six: pure red, 0xF800, is looked up
    // as 62, 0, 0.
    if (depth == 8)
        index =
            static_cast<uint8_t>(Nearest_Color(Match_Palette, (c >> 11) * 2, (c >> 5) & 63, (c & 31) * 2));
    else if (depth == 15)
        c = Rgb565_To_555(c);
    if (rp == ScreenRP) {
        if (depth == 8)
            gr0_set_point_lo(x, y, index);
        else if (depth == 15 || depth == 16)
            gr0_set_point_hi(x, y, c);
        return;
    }
    if (!Lock_RP(rp)) return;
    if (depth == 8)
        bm->plane[x + static_cast<ptrdiff_t>(y) * bm->width] = index;
    else if (depth == 15 || depth == 16)
        *pixel16(bm, x, y) = c;
    Unlock_RP(rp);
}

void Draw_Line(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    if (!rp) {
        Platform_Program_Error(7020);
        return;
    }
    BitMap* bm = rp->bitmap;
    if (!bm) return;
    // A straight line wholly outside must be dropped before the clamping below, which would
    // otherwise draw it along the edge: y = -5 would become row 0.
    if (y0 == y1 && static_cast<uint32_t>(y0) >= static_cast<uint32_t>(bm->height)) return;
    if (x0 == x1 && static_cast<uint32_t>(x0) >= static_cast<uint32_t>(bm->width)) return;
    if (bm->width <= 0 || bm->height <= 0) {
        Platform_Program_Error(7102);
        return;
    }
    // Each end is clamped by itself, so a slanted line that leaves the picture changes its slope:
    // (-10, 0) to (10, 20) is drawn from (0, 0).
    x0 = clampi(x0, 0, bm->width - 1);
    x1 = clampi(x1, 0, bm->width - 1);
    y0 = clampi(y0, 0, bm->height - 1);
    y1 = clampi(y1, 0, bm->height - 1);
    const int32_t depth = bm->BitPlanes;
    if (depth != 15 && depth != 16) return;
    auto c = static_cast<uint16_t>(colour);
    if (depth == 15) c = Rgb565_To_555(c);
    // No path below returns early, so the lock taken here is always given back at the end.
    if (rp != ScreenRP && !Lock_RP(rp)) return;
    if (x0 == x1) {
        const int32_t top = y0 < y1 ? y0 : y1;
        // The far end is left out: from y 10 to 20 it fills rows 10 to 19, and equal ends draw
        // nothing. Slanted lines include both ends.
        const int32_t n = std::abs(y1 - y0);
        if (n > 0) {
            if (rp == ScreenRP)
                gr0_bar_phys_hi(x0, top, 1, n, c);
            else
                Fill_Rect_16(pixel16(bm, x0, top), bm->width, 1, n, c);
        }
    } else if (y0 == y1) {
        const int32_t left = x0 < x1 ? x0 : x1;
        const int32_t n = std::abs(x1 - x0);
        if (rp == ScreenRP)
            gr0_bar_phys_hi(left, y0, n, 1, c);
        else
            Fill_Rect_16(pixel16(bm, left, y0), bm->width, n, 1, c);
    } else {
        const int32_t dx = std::abs(x1 - x0);
        const int32_t dy = std::abs(y1 - y0);
        // Bresenham's line: walks the longer axis one pixel at a time, and the error e decides
        // when the shorter one moves.
        if (dx < dy) {
            // Both coordinates are swapped so that y counts upwards; s keeps the direction of x.
            if (y0 > y1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            const int32_t s = x1 > x0 ? 1 : -1;
            // With dx = 2 and dy = 5, e starts at -1 and x moves at the second and fourth rows,
            // giving offsets 0, 0, 1, 1, 2, 2.
            int32_t e = 2 * dx - dy;
            int32_t x = x0;
            plot(rp, x, y0, c);
            for (int32_t y = y0 + 1; y <= y1; ++y) {
                if (e >= 0) {
                    x += s;
                    e += 2 * dx - 2 * dy;
                } else {
                    e += 2 * dx;
                }
                plot(rp, x, y, c);
            }
        } else {
            if (x0 > x1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            const int32_t s = y1 > y0 ? 1 : -1;
            // A 45 degree line comes here too: e starts positive and changes by 0, so y moves at
            // every step.
            int32_t e = 2 * dy - dx;
            int32_t y = y0;
            plot(rp, x0, y, c);
            for (int32_t x = x0 + 1; x <= x1; ++x) {
                if (e >= 0) {
                    y += s;
                    e += 2 * dy - 2 * dx;
                } else {
                    e += 2 * dy;
                }
                plot(rp, x, y, c);
            }
        }
    }
    if (rp != ScreenRP) Unlock_RP(rp);
}

// x1 and y1 lie just outside the outline: a rectangle from 0 to 10 has its right and bottom edges
// at 9.
void Draw_Rect(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    if (!rp) {
        Platform_Program_Error(7016);
        return;
    }
    Draw_Line(rp, x0, y0, x1, y0, colour);
    Draw_Line(rp, x1 - 1, y0, x1 - 1, y1, colour);
    Draw_Line(rp, x0, y1 - 1, x1, y1 - 1, colour);
    Draw_Line(rp, x0, y0, x0, y1, colour);
}

// level runs from 0 to 16: 16 gives c1, 0 gives c2. At 8, white over black gives red 15, green 31,
// blue 15.
uint16_t Blend565(int32_t level, uint16_t c1, uint16_t c2) {
    const int32_t k = 16 - level;
    const int32_t r = (((c1 >> 11) & 31) * level + ((c2 >> 11) & 31) * k) / 16;
    const int32_t g = (((c1 >> 5) & 63) * level + ((c2 >> 5) & 63) * k) / 16;
    const int32_t b = ((c1 & 31) * level + (c2 & 31) * k) / 16;
    return static_cast<uint16_t>(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
}

uint16_t Blend555(int32_t level, uint16_t c1, uint16_t c2) {
    const int32_t k = 16 - level;
    const int32_t r = (((c1 >> 10) & 31) * level + ((c2 >> 10) & 31) * k) / 16;
    const int32_t g = (((c1 >> 5) & 31) * level + ((c2 >> 5) & 31) * k) / 16;
    const int32_t b = ((c1 & 31) * level + (c2 & 31) * k) / 16;
    return static_cast<uint16_t>(((r & 31) << 10) | ((g & 31) << 5) | (b & 31));
}

uint16_t Rgb565_To_555(uint16_t colour) {
    // Shifting by 6 drops blue and green's lowest bit, and the shift back by 5 puts red and green
    // in their 555 places: 0x07E0 becomes 0x03E0.
    return static_cast<uint16_t>((((colour >> 6) << 5) & 0x7FFF) | (colour & 0x1F));
}

uint16_t Rgb555_To_565(uint16_t colour) {
    // Green's new lowest bit is 0, so white does not come back in full: 0x7FFF becomes 0xFFDF.
    return static_cast<uint16_t>(((colour >> 5) << 6) | (colour & 0x1F));
}

int32_t Nearest_Color(const uint8_t* palette, int32_t r, int32_t g, int32_t b) {
    if (!palette) return 0;
    // The largest possible distance is 3 * 255 = 765, so the first entry always beats 1000 and 0
    // is returned only for a null palette.
    int32_t best = 1000, index = 0;
    // Entries 0 and 255 are left out of the search. On equal distance the lower index stays.
    for (int32_t i = 1; i <= 254; ++i) {
        const int32_t d = std::abs(palette[i * 3] - static_cast<uint8_t>(r)) +
                          std::abs(palette[i * 3 + 1] - static_cast<uint8_t>(g)) +
                          std::abs(palette[i * 3 + 2] - static_cast<uint8_t>(b));
        if (d < best) {
            best = d;
            index = i;
            if (best == 0) break;
        }
    }
    return index;
}

// end is exclusive, and triples is a whole table read from the same offset: first = 32 starts at
// byte 96. A bad range or null table changes nothing.
void Palette_Set_Range(int32_t first, int32_t end, const uint8_t* triples) {
    if (end - first <= 0 || end > 256 || first < 0 || !triples) return;
    std::memcpy(Palette_Copy + first * 3, triples + first * 3, static_cast<size_t>(end - first) * 3);
}

void Palette_Get_Range(int32_t first, int32_t end, uint8_t* buffer) {
    if (end - first <= 0 || end > 256 || first < 0 || !buffer) return;
    std::memcpy(buffer + first * 3, Palette_Copy + first * 3, static_cast<size_t>(end - first) * 3);
}

void Palette_Get_Entry(int32_t index, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (index < 0 || index >= 256) return;
    if (r) *r = Palette_Copy[index * 3];
    if (g) *g = Palette_Copy[index * 3 + 1];
    if (b) *b = Palette_Copy[index * 3 + 2];
}

void Palette_Set(int32_t first, int32_t end, const uint8_t* triples) {
    if (Display.depth != 8) return;
    // Only ranges that start below entry 32 reach Pointer_Remap, and they do so before the palette
    // copy changes.
    if (first < 32) Pointer_Remap(triples);
    Palette_Set_Range(first, end, triples);
}

// Darkens a range in 64 steps, one vertical blank each. A caller's buffer is faded in place and
// keeps the dark values; without one, a copy of the current palette is used and freed at the end.
void Palette_Fade_Out(int32_t first, int32_t end, uint8_t* buffer) {
    if (first < 0 || end > 256 || end <= first) return;
    uint8_t* work = buffer;
    if (!work) {
        work = static_cast<uint8_t*>(M_Alloc(768));
        if (!work) return;
        std::memcpy(work, Palette_Copy, 768);
    }
    for (int step = 0; step < 64; ++step) {
        // Values stop at 0: a 40 is black after 40 steps and stays so, and anything up to 64 has
        // reached 0 by the end.
        for (int32_t i = first * 3; i < end * 3; ++i)
            if (work[i]) --work[i];
        Palette_Set_Range(first, end, work);
        DD_Wait_Vbl();
    }
    if (!buffer) M_Free(work);
}

void Palette_Load_Display(const uint8_t* triples) {
    if (triples) std::memcpy(Palette_Copy, triples, 768);
}

void Palette_Colour_Nothing(int32_t, int32_t, int32_t) {}
void Palette_Nothing(int32_t) {}

uint16_t Colour_Percent(uint16_t colour, int32_t percent) {
    // Adding 50 rounds to the nearest value, where Blit_FadeUp rounds down: 31 at 50 percent gives
    // 16. The result is held between 0 and the channel's maximum.
    auto scale = [&](int32_t v, int32_t max) {
        const int32_t s = (v * percent + 50) / 100;
        return s > max ? max : (s < 0 ? 0 : s);
    };
    return static_cast<uint16_t>((scale(colour >> 11, 31) << 11) | (scale((colour >> 5) & 63, 63) << 5) |
                                 scale(colour & 31, 31));
}

// Like Blend565 in finer steps: weight runs from 0, all c2, to 128, all c1.
uint16_t Colour_Mix_128(uint16_t c1, uint16_t c2, int32_t weight) {
    const int32_t k = 128 - weight;
    const int32_t r = ((c1 >> 11) * weight + (c2 >> 11) * k) / 128;
    const int32_t g = (((c1 >> 5) & 63) * weight + ((c2 >> 5) & 63) * k) / 128;
    const int32_t b = ((c1 & 31) * weight + (c2 & 31) * k) / 128;
    return static_cast<uint16_t>(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
}

// Adds the two colours after shifting each one down. Shifts of 1 and 1 give about the average; 0
// and 0 give a plain sum, where 31 + 31 is held at 31 so that it does not run into the next
// channel.
uint16_t Colour_Mix_Shift(uint16_t c1, uint16_t c2, int32_t shift1, int32_t shift2) {
    const int32_t r = ((c1 >> 11) >> shift1) + ((c2 >> 11) >> shift2);
    const int32_t g = (((c1 >> 5) & 63) >> shift1) + (((c2 >> 5) & 63) >> shift2);
    const int32_t b = ((c1 & 31) >> shift1) + ((c2 & 31) >> shift2);
    return static_cast<uint16_t>(((r > 31 ? 31 : r) << 11) | ((g > 63 ? 63 : g) << 5) | (b > 31 ? 31 : b));
}
