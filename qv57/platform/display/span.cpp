// Span table and textured spans.
#include "platform/display/span.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Textures are square: the width scales both u and v. texture_max stays one below it as the last
// valid texel index.
int32_t texture_width = 1;
int32_t texture_max = 0;

// The low half is above and the high half below nearly every x, so the first point widened into an
// empty row becomes both of its ends.
constexpr uint32_t kEmpty = 0x0000FFFFu;

// The low half of an entry is the leftmost x, the high half the rightmost. Points 50 and then 20
// turn an empty row into 20..50. Points that do not fit the table or 16 bits are dropped.
void widen(uint32_t* table, int32_t rows, int32_t x, int32_t y) {
    if (y < 0 || y >= rows || x < 0 || x > 0xFFFF) return;
    uint32_t lo = table[y] & 0xFFFF, hi = table[y] >> 16;
    const auto ux = static_cast<uint32_t>(x);
    if (ux < lo) lo = ux;
    if (ux > hi) hi = ux;
    table[y] = lo | (hi << 16);
}

int32_t nearest(double v) {
    return static_cast<int32_t>(std::lround(v));
}

int32_t clamp_texel(int32_t v) {
    return v < 0 ? 0 : (v > texture_max ? texture_max : v);
}

// The perspective division, scaled to texels. A w of 0 gives texel 0, 0 instead of dividing.
void texel_point(const int32_t w, const int32_t u, const int32_t v, int32_t* tu, int32_t* tv) {
    if (w == 0) {
        *tu = *tv = 0;
        return;
    }
    const double cu = static_cast<double>(texture_width) * u / w;
    const double cv = static_cast<double>(texture_width) * v / w;
    // Far outside the texture the nearest whole number is clamped anyway.
    *tu = std::abs(cu) > 1e9 ? (cu < 0 ? 0 : texture_max) : nearest(cu);
    *tv = std::abs(cv) > 1e9 ? (cv < 0 ? 0 : texture_max) : nearest(cv);
}

// Steps before it samples, so the start texel is left out and the end texel is drawn: from 10 to
// 14 in two pixels it reads 12 and 14. Texels of 0 leave the destination as it is.
void segment(uint16_t* dst, const uint16_t* texture, int32_t n, int32_t ua, int32_t va, int32_t ub,
             int32_t vb) {
    if (n <= 0) return;
    ua = clamp_texel(ua), va = clamp_texel(va), ub = clamp_texel(ub), vb = clamp_texel(vb);
    const double du = static_cast<double>(ub - ua) / n, dv = static_cast<double>(vb - va) / n;
    double u = ua, v = va;
    for (int32_t i = 0; i < n; ++i) {
        u += du;
        v += dv;
        const int32_t tu = clamp_texel(nearest(u)), tv = clamp_texel(nearest(v));
        const uint16_t texel = texture[tu + tv * texture_width];
        if (texel) dst[i] = texel;
    }
}

}  // namespace

// To fill a table with empty rows the value must be 0xFFFF0000, which swaps to kEmpty.
void Fill_Swapped(int32_t value, uint32_t* table, int32_t n) {
    const auto v = static_cast<uint32_t>(value);
    const uint32_t swapped = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    for (int32_t i = 0; i < n; ++i) table[i] = swapped;
}

void Edge_To_Spans(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t* table, int32_t rows) {
    if (!table) return;
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 == x1) {
        for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) widen(table, rows, x0, y);
        return;
    }
    // Only the extremes of a row are kept, so the two end points are enough.
    if (y0 == y1) {
        widen(table, rows, x0, y0);
        widen(table, rows, x1, y0);
        return;
    }
    const int32_t dx = x1 - x0, dy = std::abs(y1 - y0), sy = y1 > y0 ? 1 : -1;
    int32_t x = x0, y = y0;
    if (dx >= dy) {
        // Bresenham's error term, one column per step. From 0, 0 to 4, 2 it visits rows 0, 1, 1,
        // 2, 2.
        int32_t e = 2 * dy - dx;
        for (int32_t i = 0; i <= dx; ++i) {
            widen(table, rows, x, y);
            if (e >= 0) {
                y += sy;
                e -= 2 * dx;
            }
            e += 2 * dy;
            ++x;
        }
    } else {
        // For steep edges the roles change: one row per step, so no row between the ends is
        // skipped.
        int32_t e = 2 * dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            widen(table, rows, x, y);
            if (e >= 0) {
                ++x;
                e -= 2 * dy;
            }
            e += 2 * dx;
            y += sy;
        }
    }
}

int32_t Span_Start(const uint32_t* table, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i)
        if (table[i] != kEmpty) return i + 1;
    return rows;
}

void Set_Texture_Width(int32_t t) {
    // At least 1, which keeps texture_max from going negative and the clamping valid.
    texture_width = t > 0 ? t : 1;
    texture_max = texture_width - 1;
}

// Each pass divides once for the end of a step and draws the step before it with linear
// interpolation. With s = 2 and n = 6 the steps are 2, 2 and 1 pixels long.
void Draw_Textured_Span(uint16_t* destination, const uint16_t* texture, const Span_Gradient* g) {
    if (!destination || !texture || !g || g->s == 0 || g->n == 0) return;
    int32_t step = g->s;
    int32_t w = g->w, u = g->u, v = g->v;
    int32_t done = 0, pu = 0, pv = 0;
    bool first = true;
    while (done < g->n + 2) {
        int32_t tu, tv;
        texel_point(w, u, v, &tu, &tv);
        if (!first) {
            segment(destination, texture, step, pu, pv, tu, tv);
            if (step > 0) destination += step;
        }
        pu = tu, pv = tv, first = false;
        // Near the end the whole-step gradients would overshoot, so the rest is advanced with the
        // per-pixel ones. A step of 0 or less draws nothing in segment.
        if (done + 2 >= g->n) {
            step = g->n - done - 1;
            w += step * g->dw_pixel, u += step * g->du_pixel, v += step * g->dv_pixel;
        } else {
            w += g->dw_step, u += g->du_step, v += g->dv_step;
        }
        done += 2;
    }
}

uint8_t* Frame_Buffer() {
    return nullptr;
}
