// Picture effects and conversions.
#include "platform/display/effects.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/system/console.h"

namespace {

// Blends, converts, remaps, scales, rotates and slides whole pictures held in RastPorts. The
// whole-picture routines that touch pixels directly lock the pictures first and unlock them in
// reverse order, while Slide_Picture composes its steps through the blit routines and shows them
// on ScreenRP. Two sets of tables outlive a call: the channel weights used by Blende and the row
// and column maps used by Blit_Scaled. Each is rebuilt only when its parameters change, so code
// that alters the tables must also alter the stored key.
uint16_t* px16(RastPort* rp) {
    return reinterpret_cast<uint16_t*>(rp->bitmap->plane);
}

// The blend of one pair of pixels at a level: red and green by the whole sum, blue by parts.
uint16_t blend(uint16_t a, uint16_t b, int32_t level, bool is565, bool keep_equal_channels) {
    // The weights add up to 16: level 0 gives a alone, level 16 gives b alone.
    const int32_t k = 16 - level;
    int32_t ar, ag, ab, br, bg, bb;
    if (is565) {
        ar = a >> 11, ag = (a >> 5) & 63, ab = a & 31;
        br = b >> 11, bg = (b >> 5) & 63, bb = b & 31;
    } else {
        ar = (a >> 10) & 31, ag = (a >> 5) & 31, ab = a & 31;
        br = (b >> 10) & 31, bg = (b >> 5) & 31, bb = b & 31;
    }
    int32_t r = (ar * k + br * level) / 16;
    int32_t g = (ag * k + bg * level) / 16;
    // Each blue part is rounded down by itself, so equal blues can lose one: 31 and 31 at level 8
    // give 15 + 15 = 30, whereas red gives (248 + 248) / 16 = 31. The keep_equal_channels branch
    // below undoes that loss.
    int32_t bl = ab * k / 16 + bb * level / 16;
    if (keep_equal_channels) {
        if (ar == br) r = ar;
        if (ag == bg) g = ag;
        if (ab == bb) bl = ab;
    }
    return is565 ? static_cast<uint16_t>((r << 11) | (g << 5) | bl)
                 : static_cast<uint16_t>((r << 10) | (g << 5) | bl);
}

// Blend tables of the current level: the parts of a channel value weighted 16 - level (1)
// and level (2). Red and green parts are pre-shifted so that masking the sum of two parts
// with the field gives the weighted mean in that field; blue parts are each divided.
struct Level_Tables {
    // No valid level is -1, so the first call of build_tables always fills the tables.
    int32_t level = -1;
    bool is565 = true;
    uint16_t r1[32], r2[32], g1[64], g2[64], b1[32], b2[32];
};
Level_Tables tables;

// The tables depend on both level and pixel layout, so both are compared before the work is
// skipped. A fade that blends many pictures at one level builds them once.
void build_tables(int32_t level, bool is565) {
    if (tables.level == level && tables.is565 == is565) return;
    const int32_t k = 16 - level;
    // Red starts at bit 11 in 565 and at bit 10 in 555; divided by the 16 weight steps that leaves
    // a factor of 128 or 64. The largest entry, 16 * 31 * 128 = 63488, still fits 16 bits.
    const int32_t red_scale = is565 ? 128 : 64;
    const int32_t greens = is565 ? 64 : 32;
    for (int32_t j = 0; j < 32; ++j) {
        tables.r1[j] = static_cast<uint16_t>(k * j * red_scale);
        tables.r2[j] = static_cast<uint16_t>(level * j * red_scale);
        // Blue sits at bit 0 with no room below it for a fraction, hence the division here. The
        // two rounded parts never add up to more than 31, so table_blend needs no mask for blue.
        tables.b1[j] = static_cast<uint16_t>(k * j / 16);
        tables.b2[j] = static_cast<uint16_t>(level * j / 16);
    }
    for (int32_t j = 0; j < greens; ++j) {
        // Green starts at bit 5 in both layouts, so the factor is 32 / 16 = 2 either way.
        tables.g1[j] = static_cast<uint16_t>(k * j * 2);
        tables.g2[j] = static_cast<uint16_t>(level * j * 2);
    }
    tables.level = level;
    tables.is565 = is565;
}

// Expects build_tables to have run for the wanted level and layout. The masks cut off the
// fractions, which would otherwise spill into the field below: red 31 against 0 at level 8 sums to
// 0x7C00, and the mask 0xF800 leaves 0x7800, which is red 15.
inline uint16_t table_blend(uint16_t a, uint16_t b) {
    if (tables.is565) {
        return static_cast<uint16_t>(((tables.r1[a >> 11] + tables.r2[b >> 11]) & 0xF800) |
                                     ((tables.g1[(a >> 5) & 63] + tables.g2[(b >> 5) & 63]) & 0x07E0) |
                                     (tables.b1[a & 31] + tables.b2[b & 31]));
    }
    return static_cast<uint16_t>(((tables.r1[(a >> 10) & 31] + tables.r2[(b >> 10) & 31]) & 0x7C00) |
                                 ((tables.g1[(a >> 5) & 31] + tables.g2[(b >> 5) & 31]) & 0x03E0) |
                                 (tables.b1[a & 31] + tables.b2[b & 31]));
}

// The sizes of these two arrays are the limits Blit_Scaled puts on w and h; change them together.
int32_t scaled_cols[1024];
int32_t scaled_rows[768];
// Width, height and the two steps the maps were built for. The -1 values match no request, since w
// and h are at least 1.
int32_t scaled_key[4] = {-1, -1, -1, -1};

}  // namespace

// Mixes rp1 and rp2 into target, from rp1 alone at level 0 to rp2 alone at level 16. All three
// must share a depth of 15 or 16 and the mode must be 0 or 2; otherwise target stays as it was and
// nothing is reported. The two unnamed parameters have no effect.
void Blende(RastPort* rp1, RastPort* rp2, RastPort* target, int32_t, int32_t, int32_t mode, int32_t level) {
    if (!rp1 || !rp2 || !target) {
        Std_Printf("Blende: RastPort nicht definiert\n");
        return;
    }
    if (!Lock_RP(rp1)) {
        Std_Printf("Blende: Lock_RP(rp1)=0\n");
        return;
    }
    // From here on, a failed lock has to release the ones already taken before returning.
    if (!Lock_RP(rp2)) {
        Std_Printf("Blende: Lock_RP(rp2)=0\n");
        Unlock_RP(rp1);
        return;
    }
    if (!Lock_RP(target)) {
        Std_Printf("Blende: Lock_RP(zrp)=0\n");
        Unlock_RP(rp2);
        Unlock_RP(rp1);
        return;
    }
    const int32_t depth = rp1->bitmap->BitPlanes;
    const bool is565 = depth == 16;
    // The pictures are meant to be of one size; the smallest bounds what is read and written.
    int64_t n = int64_t{target->bitmap->width} * target->bitmap->height;
    n = std::min({n, int64_t{rp1->bitmap->width} * rp1->bitmap->height,
                  int64_t{rp2->bitmap->width} * rp2->bitmap->height});
    if ((depth == 15 || depth == 16) && rp2->bitmap->BitPlanes == depth &&
        target->bitmap->BitPlanes == depth && (mode == 0 || mode == 2)) {
        const uint16_t* a = px16(rp1);
        const uint16_t* b = px16(rp2);
        uint16_t* t = px16(target);
        // Keeps both weights between 0 and 16; a level outside that range would make one of them
        // negative and wreck the unsigned table entries.
        if (level < 0) level = 0;
        if (level > 16) level = 16;
        build_tables(level, is565);
        // The width picks the method: odd widths compute each pixel with blend, even widths use
        // the tables. They can differ by one in blue, since only the first keeps a blue that is
        // equal in both pictures.
        const bool odd = (target->bitmap->width & 1) != 0;
        if (mode == 0 && odd) {
            // One by one: a channel equal in both pictures stays as it is.
            for (int64_t i = 0; i < n; ++i)
                t[i] = a[i] == b[i] ? a[i] : blend(a[i], b[i], level, is565, true);
        } else if (mode == 0) {
            // Equal pixels are copied whole, so parts common to both pictures do not lose blue to
            // the rounding.
            for (int64_t i = 0; i < n; ++i) t[i] = a[i] == b[i] ? a[i] : table_blend(a[i], b[i]);
        } else {
            // In mode 2 a zero pixel in rp2 is transparent and lets rp1 through at full strength,
            // whatever the level.
            for (int64_t i = 0; i < n; ++i) t[i] = b[i] == 0 ? a[i] : table_blend(a[i], b[i]);
        }
    }
    Unlock_RP(target);
    Unlock_RP(rp2);
    Unlock_RP(rp1);
}

// The result replaces *pixel2, with pixel1 weighted 16 - level. The level is not limited here, so
// the caller must keep it within 0..16. The layout follows the display's depth, with everything
// but 15 treated as 565.
void Blend_Pixel(uint16_t pixel1, uint16_t* pixel2, int32_t level) {
    if (!pixel2) return;
    const bool is565 = Display.depth != 15;
    *pixel2 = pixel1 == *pixel2 ? pixel1 : blend(pixel1, *pixel2, level, is565, false);
}

// Gives 0, with nothing written, when the pair of depths is not supported, the target is smaller
// or a lock fails. The order argument matters only when a 24-bit source goes to 15 or 16 bits.
int Convert_Picture(RastPort* source, RastPort* target, int32_t order) {
    if (!source || !target || !source->bitmap || !target->bitmap) return 0;
    BitMap* s = source->bitmap;
    BitMap* t = target->bitmap;
    // A depth of 1 is handled as one byte per pixel, the same as 8.
    const int32_t sd = s->BitPlanes == 1 ? 8 : s->BitPlanes;
    const int32_t td = t->BitPlanes;
    const bool supported = (sd == 8 && (td == 8 || td == 15 || td == 16)) ||
                           ((sd == 15 || sd == 16) && (td == 15 || td == 16)) ||
                           (sd == 24 && (td == 15 || td == 16 || td == 24));
    if (!supported) return 0;
    // The target must be at least the source's size; a smaller one is left alone.
    if (t->width < s->width || t->height < s->height) return 0;
    if (!Lock_RP(source)) return 0;
    if (!Lock_RP(target)) {
        Unlock_RP(source);
        return 0;
    }
    const int64_t n = int64_t{s->width} * s->height;
    const bool same_shape = t->width == s->width;
    // Turns a running source index into the target's when the target is wider. With widths 3 and
    // 5, index 4 is row 1, column 1, and so becomes 1 * 5 + 1 = 6.
    auto at = [&](int64_t i) { return same_shape ? i : (i / s->width) * t->width + i % s->width; };
    if (sd == 8 && td == 8) {
        for (int64_t i = 0; i < n; ++i) t->plane[at(i)] = s->plane[i];
    } else if (sd == 8) {
        if (s->palette) {
            const uint8_t* pal = s->palette;
            uint16_t* out = px16(target);
            for (int64_t i = 0; i < n; ++i) {
                // Palette parts are expected in 0..63. Green fills the six bits of 565 as it is,
                // while the five-bit fields take half: 63 becomes 31.
                const uint8_t* e = pal + s->plane[i] * 3;
                out[at(i)] = td == 15
                                 ? static_cast<uint16_t>(((e[0] / 2) << 10) | ((e[1] / 2) << 5) | (e[2] >> 1))
                                 : static_cast<uint16_t>(((e[0] / 2) << 11) | (e[1] << 5) | (e[2] >> 1));
            }
        }
    } else if (sd == 15 || sd == 16) {
        const uint16_t* in = px16(source);
        uint16_t* out = px16(target);
        for (int64_t i = 0; i < n; ++i) {
            // Going from 565 to 555, green gives up its lowest bit: pure green 0x07E0 shifts to
            // 0x03F0, and the mask leaves 0x03E0.
            const uint16_t c = in[i];
            if (sd == td)
                out[at(i)] = c;
            else if (sd == 15)
                out[at(i)] = static_cast<uint16_t>(((c << 1) & 0xFFE0) | (c & 0x1F));
            else
                out[at(i)] = static_cast<uint16_t>(((c >> 1) & 0x7FE0) | (c & 0x1F));
        }
    } else {
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t* p = s->plane + i * 3;
            // With order 1 the first byte of a pixel is blue and the third red; any other value
            // reads red first. The 24-bit copy below moves the three bytes unchanged and ignores
            // this.
            const int32_t r = order == 1 ? p[2] : p[0], g = p[1], b = order == 1 ? p[0] : p[2];
            if (td == 24) {
                std::memcpy(t->plane + at(i) * 3, p, 3);
            } else {
                px16(target)[at(i)] =
                    td == 15 ? static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                             : static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            }
        }
    }
    Unlock_RP(target);
    Unlock_RP(source);
    return 1;
}

// For each source colour from first up to but not including end, finds the closest target colour
// by the sum of the three channel differences, then rewrites the pixels through that table.
void Remap_Picture(RastPort* source, RastPort* target, const uint8_t* spal, const uint8_t* tpal,
                   int32_t first, int32_t end) {
    // Static, so entries outside first..end keep what an earlier call stored, or 0 if none did.
    static uint8_t table[256];
    if (!source || !target || !spal || !tpal) return;
    first = std::max(first, 0);
    end = std::min(end, 256);
    for (int32_t i = first; i < end; ++i) {
        int32_t best = 1 << 30, index = 0;
        // Indices 0 and 255 are never picked as a match. On a tie the lower index wins, because
        // only a strictly smaller distance replaces the best.
        for (int32_t j = 1; j <= 254; ++j) {
            const int32_t d = std::abs(tpal[j * 3] - spal[i * 3]) +
                              std::abs(tpal[j * 3 + 1] - spal[i * 3 + 1]) +
                              std::abs(tpal[j * 3 + 2] - spal[i * 3 + 2]);
            if (d < best) {
                best = d;
                index = j;
            }
        }
        table[i] = static_cast<uint8_t>(index);
    }
    if (!Lock_RP(source)) return;
    if (!Lock_RP(target)) {
        Unlock_RP(source);
        return;
    }
    const int64_t n = std::min(int64_t{source->bitmap->width} * source->bitmap->height,
                               int64_t{target->bitmap->width} * target->bitmap->height);
    // Source pixels of 0 are transparent and leave the target pixel alone. Pixels are paired by
    // running index, so the rows line up only when both pictures have the same width.
    for (int64_t i = 0; i < n; ++i)
        if (const uint8_t p = source->bitmap->plane[i]) target->bitmap->plane[i] = table[p];
    Unlock_RP(target);
    Unlock_RP(source);
}

// Stretches or shrinks the whole source to w by h at the target's top left corner by picking the
// nearest lower source pixel, without mixing colours. Sizes outside 1..1024 by 1..768 are refused
// because the maps hold no more.
void Blit_Scaled(RastPort* source, RastPort* target, int32_t w, int32_t h) {
    if (!source || !target || w < 1 || h < 1 || w > 1024 || h > 768) return;
    BitMap* s = source->bitmap;
    BitMap* t = target->bitmap;
    const int32_t depth = s->BitPlanes == 1 ? 8 : s->BitPlanes;
    if (depth != 8 && depth != 15 && depth != 16) return;
    // Only the bytes per pixel have to agree, so a 15-bit picture goes into a 16-bit one with its
    // bits unconverted.
    if (Bytes_Per_Pixel(t->BitPlanes == 1 ? 8 : t->BitPlanes) != Bytes_Per_Pixel(depth)) return;
    // Source pixels per target pixel, in 128ths. Going from 320 to 640 gives 64, so the columns
    // read are 0, 0, 1, 1 and so on. Rounding down keeps the last index inside the source.
    const int32_t step_x = s->width * 128 / w, step_y = s->height * 128 / h;
    if (scaled_key[0] != w || scaled_key[1] != h || scaled_key[2] != step_x || scaled_key[3] != step_y) {
        for (int32_t j = 0; j < w; ++j) scaled_cols[j] = step_x * j / 128;
        for (int32_t i = 0; i < h; ++i) scaled_rows[i] = step_y * i / 128;
        scaled_key[0] = w, scaled_key[1] = h, scaled_key[2] = step_x, scaled_key[3] = step_y;
    }
    if (!Lock_RP(source)) return;
    if (!Lock_RP(target)) {
        Unlock_RP(source);
        return;
    }
    // Rows and columns beyond the target are not written.
    const int32_t rows = std::min(h, t->height), cols = std::min(w, t->width);
    const int32_t bpp = Bytes_Per_Pixel(depth);
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* out = t->plane + static_cast<ptrdiff_t>(i) * t->width * bpp;
        // When enlarging, neighbouring rows often come from one source row, so the finished row
        // above is copied. This relies on the rows being filled from top to bottom.
        if (i > 0 && scaled_rows[i] == scaled_rows[i - 1]) {
            std::memcpy(out, out - static_cast<ptrdiff_t>(t->width) * bpp, static_cast<size_t>(cols) * bpp);
            continue;
        }
        const uint8_t* in = s->plane + static_cast<ptrdiff_t>(scaled_rows[i]) * s->width * bpp;
        for (int32_t j = 0; j < cols; ++j)
            std::memcpy(out + j * bpp, in + scaled_cols[j] * bpp, static_cast<size_t>(bpp));
    }
    Unlock_RP(target);
    Unlock_RP(source);
}

// Turns a 16-bit picture by a quarter: mode 3 clockwise, any other mode anticlockwise. The top
// left pixel lands at the top right in mode 3 and at the bottom left otherwise.
void Rotate_Picture(RastPort* rp, int32_t mode) {
    if (!rp || !rp->bitmap || rp->bitmap->BitPlanes != 16) return;
    BitMap* bm = rp->bitmap;
    const int32_t W = bm->width, H = bm->height;
    // Opened with the sides swapped. Turning in place would overwrite pixels that are still to be
    // read.
    RastPort* tmp = Open_Lock_RP(H, W, 16);
    if (!tmp) return;
    if (Lock_RP(rp)) {
        const uint16_t* in = px16(rp);
        uint16_t* out = px16(tmp);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const int32_t nx = mode == 3 ? H - 1 - y : y;
                const int32_t ny = mode == 3 ? x : W - 1 - x;
                out[nx + static_cast<ptrdiff_t>(ny) * H] = in[x + static_cast<ptrdiff_t>(y) * W];
            }
        // The turned picture needs just as many bytes, so the plane is kept and only its shape
        // changes. The row length has to follow the new width.
        bm->width = H;
        bm->height = W;
        bm->row_bytes = H * 2;
        std::memcpy(bm->plane, out, static_cast<size_t>(W) * H * 2);
        Unlock_RP(rp);
    }
    Free_RP(tmp);
}

// Moves a picture to or from its resting place (x, y) in ten steps over the background. With
// only_step -1 all ten run in one call; a number from 0 to 9 draws just that step, so the caller
// can spread the movement over several calls.
void Slide_Picture(RastPort* picture, RastPort* background, int32_t direction, int32_t edge, int32_t x,
                   int32_t y, int32_t transparent, int32_t only_step) {
    if (!picture || !background || !ScreenRP) return;
    const int32_t pw = picture->bitmap->width, ph = picture->bitmap->height;
    const int32_t sw = background->bitmap->width, sh = background->bitmap->height;
    // Working area (ax, ay, aw, ah) and the picture's offset inside it at step k.
    int32_t ax, ay, aw, ah;
    bool vertical;
    bool entering;
    bool toward_origin;  // the offset is measured back from the far end of the area
    // As the areas and offsets work out, direction 0 is down, 1 up, 2 left and 3 right, and edge 0
    // is the bottom, 1 the top, 2 the left and 3 the right side. Moving towards the named edge is
    // leaving, away from it entering: direction 0 with edge 1 drops in from the top. Other pairs
    // draw nothing.
    if (direction == 0 && edge == 0) {
        ax = x, ay = y, aw = pw, ah = sh - y, vertical = true, entering = false, toward_origin = false;
    } else if (direction == 0 && edge == 1) {
        ax = x, ay = 0, aw = pw, ah = y + ph, vertical = true, entering = true, toward_origin = true;
    } else if (direction == 1 && edge == 0) {
        ax = x, ay = y, aw = pw, ah = sh - y, vertical = true, entering = true, toward_origin = false;
    } else if (direction == 1 && edge == 1) {
        ax = x, ay = 0, aw = pw, ah = y + ph, vertical = true, entering = false, toward_origin = true;
    } else if (direction == 2 && edge == 2) {
        ax = 0, ay = y, aw = x + pw, ah = ph, vertical = false, entering = false, toward_origin = true;
    } else if (direction == 2 && edge == 3) {
        ax = x, ay = y, aw = sw - x, ah = ph, vertical = false, entering = true, toward_origin = false;
    } else if (direction == 3 && edge == 2) {
        ax = 0, ay = y, aw = x + pw, ah = ph, vertical = false, entering = true, toward_origin = true;
    } else if (direction == 3 && edge == 3) {
        ax = x, ay = y, aw = sw - x, ah = ph, vertical = false, entering = false, toward_origin = false;
    } else {
        return;
    }
    auto draw = [&](RastPort* dst, int32_t dx, int32_t dy) {
        if (transparent)
            Blit_Transp(picture, 0, 0, pw, ph, dst, dx, dy, 0);
        else
            Blit(picture, 0, 0, pw, ph, dst, dx, dy);
    };
    // With an empty area or no memory for the work picture, the picture is simply drawn at its
    // resting place without any movement.
    RastPort* work = aw > 0 && ah > 0 ? Open_Lock_RP(aw, ah, ScreenRP->bitmap->BitPlanes) : nullptr;
    if (!work) {
        draw(ScreenRP, x, y);
        return;
    }
    for (int32_t k = 0; k < 10; ++k) {
        // Leaving: 0, 1, 3, ... 511; entering: 1022, 510, ... 2, 0.
        const int32_t distance = entering ? (1 << (10 - k)) - 2 : (1 << k) - 1;
        if (only_step != -1 && only_step != k) continue;
        // Fresh background wipes out the picture's previous position. Doing this off screen keeps
        // the half-drawn state from showing.
        Blit(background, ax, ay, aw, ah, work, 0, 0);
        // Measured back from the resting place when the area starts at 0: with y 100, step 6 of an
        // entrance has distance 14 and draws at 86, and step 9 has distance 0 and draws at 100.
        const int32_t pos = toward_origin ? (vertical ? y : x) - distance : distance;
        const int32_t local = toward_origin ? pos - (vertical ? ay : ax) : pos;
        if (vertical)
            draw(work, 0, local);
        else
            draw(work, local, 0);
        // Waiting just before the copy paces the movement at one step per blank at most and starts
        // the copy near the blank.
        Wait_Vbl(1);
        Blit(work, 0, 0, aw, ah, ScreenRP, ax, ay);
    }
    Free_RP(work);
}
