// Filters, halos, channels and sprites.
#include "platform/display/filters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/system/console.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"
#include "platform/system/trace.h"

// Filters 16-bit pictures with weighted kernels, draws halos around shapes and packs pictures into
// run-length sprites. Filter_Picture splits a picture into three 8-bit channel pictures with
// Extract_Channel, filters each and puts them together with Merge_Channels; Soft_Picture and
// Blit_Scaled_Smooth build on it with this default kernel. Make_Halo instead stamps a shape from
// Make_Kernel. A sprite is packed by Open_SPR, drawn through decode by Blit_SPR and given back
// with Free_SPR, and packing and decoding must agree on the run format.
const Filter_Kernel Default_Kernel[11] = {3, 3, 5, 15, 5, 15, 20, 15, 5, 15, 5};

namespace {

uint16_t* px16(RastPort* rp) {
    return reinterpret_cast<uint16_t*>(rp->bitmap->plane);
}

// Reads the 565 layout and widens each field to eight bits by shifting, so full red gives 248 and
// full green 252, not 255.
int32_t channel_value(uint16_t p, int32_t kind) {
    if (kind == 0) return ((p >> 11) & 31) << 3;
    if (kind == 1) return ((p >> 5) & 63) << 2;
    return (p & 31) << 3;
}

}  // namespace

// The caller owns the new picture and releases it with Free_RP. Null comes back when the source is
// not two bytes per pixel or no picture can be opened.
RastPort* Extract_Channel(RastPort* rp, int32_t kind) {
    if (!rp || !rp->bitmap || Bytes_Per_Pixel(rp->bitmap->BitPlanes) != 2) return nullptr;
    const int32_t w = rp->bitmap->width, h = rp->bitmap->height;
    RastPort* out = Open_Lock_RP(w, h, 8);
    if (!out) return nullptr;
    for (int32_t i = 0; i < w * h; ++i)
        out->bitmap->plane[i] = static_cast<uint8_t>(channel_value(px16(rp)[i], kind));
    return out;
}

// The reverse of channel_value, taking red, green and blue in that order and dropping the low bits
// again: 248 >> 3 gives back 31. Each channel must hold at least as many pixels as the target.
void Merge_Channels(RastPort* target, RastPort* const channels[3]) {
    if (!target || !channels || !channels[0] || !channels[1] || !channels[2]) return;
    const int32_t n = target->bitmap->width * target->bitmap->height;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = channels[0]->bitmap->plane[i], g = channels[1]->bitmap->plane[i],
                      b = channels[2]->bitmap->plane[i];
        px16(target)[i] = static_cast<uint16_t>(((g >> 2) << 5) | (b >> 3) | ((r >> 3) << 11));
    }
}

void Filter_Picture(RastPort* rp, const Filter_Kernel* kernel, RastPort* mask) {
    if (!kernel) {
        Std_Printf("Kein Filter\n");
        return;
    }
    if (!rp || !Lock_RP(rp)) {
        Std_Printf("Kein rp\n");
        return;
    }
    // A kernel starts with its width and height, followed by the weights row by row in percent.
    // The default one is 3 by 3, and its nine weights add up to 100.
    const int32_t kw = kernel[0], kh = kernel[1];
    RastPort* work = rp;
    // The screen is filtered in a 640 by 480 copy that is blitted back at the end, so the channel
    // code works on a picture in memory.
    if (rp == ScreenRP) {
        work = Open_Lock_RP(640, 480, ScreenRP->bitmap->BitPlanes);
        if (work) Blit(ScreenRP, 0, 0, 640, 480, work, 0, 0);
    }
    // Both sides must be odd so that the kernel has a centre pixel. With any other kernel the
    // picture keeps its pixels.
    if (kw % 2 == 1 && kh % 2 == 1 && kw > 0 && kh > 0 && work &&
        Bytes_Per_Pixel(work->bitmap->BitPlanes) == 2) {
        const int32_t w = work->bitmap->width, h = work->bitmap->height;
        RastPort* channels[3];
        for (int32_t k = 0; k < 3; ++k) channels[k] = Extract_Channel(work, k);
        if (channels[0] && channels[1] && channels[2]) {
            // Results are collected apart from the channel, because the neighbours still to be
            // processed need the unfiltered values.
            std::vector<uint8_t> out(static_cast<size_t>(w) * h);
            for (int32_t k = 0; k < 3; ++k) {
                const uint8_t* in = channels[k]->bitmap->plane;
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        const size_t at = static_cast<size_t>(y) * w + x;
                        // Where the mask is 0 the result turns black instead of keeping its old
                        // colour. The mask is read as 16-bit pixels with the index of the filtered
                        // picture, so it needs the same width and at least the same height.
                        if (mask && mask->bitmap && px16(mask)[at] == 0) {
                            out[at] = 0;
                            continue;
                        }
                        int32_t sum = 0;
                        for (int32_t j = 0; j < kh; ++j)
                            for (int32_t i = 0; i < kw; ++i) {
                                // Neighbours beyond the border repeat the border pixel: at x 0,
                                // the left column of a 3 by 3 kernel would be -1 and becomes 0.
                                const int32_t sx = std::clamp(x + i - kw / 2, 0, w - 1);
                                const int32_t sy = std::clamp(y + j - kh / 2, 0, h - 1);
                                // Each product is rounded down separately, so a pass darkens
                                // slightly: an even area of 248 under the default kernel gives 4 *
                                // 12 + 4 * 37 + 49 = 245, which merges to 30 instead of 31.
                                sum += in[static_cast<size_t>(sy) * w + sx] * kernel[2 + j * kw + i] / 100;
                            }
                        out[at] = static_cast<uint8_t>(std::clamp(sum, 0, 255));
                    }
                std::memcpy(channels[k]->bitmap->plane, out.data(), out.size());
            }
            Merge_Channels(work, channels);
        }
        // Also reached when only some channels could be opened; those are released here and the
        // picture stays unfiltered.
        for (RastPort* c : channels)
            if (c) Free_RP(c);
    }
    if (work && work != rp) {
        Blit(work, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(work);
    }
    Unlock_RP(rp);
}

// Fills size by size counters, without the width and height that lead Default_Kernel. Type 0 is
// one diamond and 1 one disc; type 3 adds up discs of sizes 3, 5 and so on up to size, and any
// other type does the same with diamonds.
void Make_Kernel(int16_t* buffer, int32_t size, int32_t type) {
    if (!buffer || size <= 0) return;
    std::memset(buffer, 0, static_cast<size_t>(size) * size * 2);
    auto add_shape = [&](int32_t s, bool disc) {
        const int32_t off = (size - s) / 2;
        for (int32_t i = 0; i < s; ++i) {
            int32_t width;
            if (disc) {
                const int32_t d = s - 2 * i;
                // The width of the circle at this row, from Pythagoras, rounded down to an even
                // number: for s 7 and row 1, d is 5, the root of 24 is 4.9, and the width is 4.
                width = static_cast<int32_t>(std::sqrt(static_cast<double>(s * s - d * d))) & ~1;
            } else {
                // A diamond of size 5 gets rows of 1, 3, 5, 3 and 1.
                width = 2 * std::min(i, s - 1 - i) + 1;
            }
            const int32_t from = off + (s - width) / 2;
            for (int32_t x = 0; x < width; ++x) ++buffer[(off + i) * size + from + x];
        }
    };
    if (type == 0 || type == 1) {
        add_shape(size, type == 1);
    } else {
        // The nested shapes share a centre, so counts grow inwards: with diamonds and size 5, the
        // centre reaches 2 while the outer tips stay at 1.
        for (int32_t s = 3; s <= size; s += 2) add_shape(s, type == 3);
    }
}

// Gives a new picture, larger by 2 * radius + 1 each way, which the caller has to free. The source
// shape sits in it shifted right and down by radius.
RastPort* Make_Halo(RastPort* rp, int32_t radius, int32_t colour) {
    if (!rp || radius < 0 || Bytes_Per_Pixel(rp->bitmap->BitPlanes) != 2) return nullptr;
    const int32_t size = 2 * radius + 1;
    const int32_t w = rp->bitmap->width, h = rp->bitmap->height;
    RastPort* out = Open_Lock_RP(w + size, h + size, rp->bitmap->BitPlanes);
    if (!out) return nullptr;
    std::vector<int16_t> kernel(static_cast<size_t>(size) * size);
    // Radii up to 2 use the diamond, larger ones the disc. Only whether a cell is zero matters to
    // the stamping below.
    Make_Kernel(kernel.data(), size, (radius <= 1 || radius == 2) ? 0 : 1);
    const int32_t ow = out->bitmap->width;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!px16(rp)[y * w + x]) continue;
            for (int32_t j = 0; j < size; ++j)
                for (int32_t i = 0; i < size; ++i)
                    if (kernel[static_cast<size_t>(j * size + i)])
                        px16(out)[(y + j) * ow + x + i] = static_cast<uint16_t>(colour);
        }
    // Cuts the shape itself out of the coloured area, leaving just the rim. This must wait until
    // all stamps are done, or a later pixel's stamp would fill the hole again.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (px16(rp)[y * w + x]) px16(out)[(y + radius) * ow + x + radius] = 0;
    return out;
}

// Blurs a copy and shows it at the screen's top left corner; rp itself is not changed. The margin
// gives the four passes room to spread beyond the picture's edge.
void Soft_Picture(RastPort* rp, int32_t margin) {
    if (!rp || margin < 0) return;
    const int32_t grow = 2 * margin + 1;
    RastPort* big = Open_Lock_RP(rp->bitmap->width + grow, rp->bitmap->height + grow, rp->bitmap->BitPlanes);
    if (!big) return;
    Blit(rp, 0, 0, rp->bitmap->width, rp->bitmap->height, big, margin, margin);
    for (int i = 0; i < 4; ++i) Filter_Picture(big, Default_Kernel, nullptr);
    Blit(big, 0, 0, big->bitmap->width, big->bitmap->height, ScreenRP, 0, 0);
    Free_RP(big);
}

// The filter runs over the whole target, including any part outside the scaled w by h area.
void Blit_Scaled_Smooth(RastPort* source, RastPort* target, int32_t w, int32_t h) {
    Blit_Scaled(source, target, w, h);
    Filter_Picture(target, Default_Kernel, nullptr);
}

// A ratio in 128ths: 320 to 640 gives 64. Scale_Ratio_2 divides by that ratio, so a b of 240
// becomes 240 * 128 / 64 = 480. Both give 0 instead of dividing by zero.
int32_t Scale_Ratio_1(int32_t a, int32_t c) {
    return c ? a * 128 / c : 0;
}
int32_t Scale_Ratio_2(int32_t a, int32_t b, int32_t c) {
    const int32_t r = Scale_Ratio_1(a, c);
    return r ? b * 128 / r : 0;
}

SPR* Open_SPR(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h) {
    Debug_Spr("Open_SPR");
    if (!rp || !Lock_RP(rp)) {
        Debug_Spr("Open_SPR: Kein Lock_RP(srp)");
        return nullptr;
    }
    if (rp == ScreenRP) {
        Debug_Spr("Open_SPR: srp==ScreenRP");
        return nullptr;
    }
    BitMap* bm = rp->bitmap;
    const int32_t bpp = Bytes_Per_Pixel(bm->BitPlanes == 1 ? 8 : bm->BitPlanes);
    // The rectangle must lie wholly inside the picture, since the pixel reads below are not
    // checked again.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > bm->width || y + h > bm->height ||
        (bpp != 1 && bpp != 2)) {
        Unlock_RP(rp);
        return nullptr;
    }
    auto pixel = [&](int32_t px, int32_t py) -> uint16_t {
        return bpp == 1 ? bm->plane[py * bm->width + px] : px16(rp)[py * bm->width + px];
    };
    // Two passes: the first counts the bytes, the second writes them.
    std::vector<uint8_t> data;
    // Control values are stored as wide as a pixel, so at 16 bits they take two bytes, low byte
    // first. The reader in decode counts on the same widths.
    auto put = [&](uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        if (bpp == 2) data.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (int32_t r = 0; r < h; ++r) {
        int32_t c = 0;
        while (c < w) {
            // A value up to 126 skips that many zero pixels; 128 plus a count announces that many
            // pixels to follow. The row 0 0 5 7 becomes 2, 130, 5, 7. The limit of 126 keeps the
            // control within one byte, and runs stop at the row's end.
            int32_t run = 0;
            if (pixel(x + c, y + r) == 0) {
                while (c + run < w && run < 126 && pixel(x + c + run, y + r) == 0) ++run;
                put(static_cast<uint16_t>(run));
            } else {
                while (c + run < w && run < 126 && pixel(x + c + run, y + r) != 0) ++run;
                put(static_cast<uint16_t>(128 + run));
                for (int32_t k = 0; k < run; ++k) put(pixel(x + c + k, y + r));
            }
            c += run;
        }
    }
    SPR* sprite = static_cast<SPR*>(M_Alloc(static_cast<int32_t>(sizeof(SPR))));
    if (!sprite) {
        Debug_Spr("Open_SPR: keine Spritestruktur");
        Unlock_RP(rp);
        return nullptr;
    }
    sprite->data = static_cast<uint8_t*>(M_Alloc(static_cast<int32_t>(data.size())));
    if (!sprite->data) {
        Debug_Spr("Open_SPR: kein Spritebuffer");
        M_Free(sprite);
        Unlock_RP(rp);
        return nullptr;
    }
    std::memcpy(sprite->data, data.data(), data.size());
    sprite->width = w, sprite->height = h, sprite->size = static_cast<int32_t>(data.size());
    sprite->depth = bm->BitPlanes;
    char text[48];
    std::snprintf(text, sizeof text, "Open_SPR: Spritebuffer: %d", sprite->size);
    Debug_Spr(text);
    Blit(rp, 0, 0, 20, 20, ScreenRP, 0, 400);
    Unlock_RP(rp);
    return sprite;
}

namespace {

// Decodes a sprite into a picture at (x, y), which must hold it wholly.
void decode(const SPR* s, RastPort* target, int32_t x, int32_t y) {
    const int32_t bpp = Bytes_Per_Pixel(s->depth == 1 ? 8 : s->depth);
    const uint8_t* p = s->data;
    const uint8_t* end = s->data + s->size;
    // Yields 0 without moving on when fewer bytes are left than a pixel needs, so nothing is read
    // past the data.
    auto get = [&]() -> uint16_t {
        if (p + bpp > end) return 0;
        const uint16_t v = bpp == 1 ? *p : static_cast<uint16_t>(p[0] | (p[1] << 8));
        p += bpp;
        return v;
    };
    BitMap* t = target->bitmap;
    for (int32_t r = 0; r < s->height && p < end; ++r) {
        int32_t c = 0;
        while (c < s->width && p < end) {
            const uint16_t control = get();
            const int32_t run = control & 127;
            if (control & 128) {
                for (int32_t k = 0; k < run && c < s->width; ++k, ++c) {
                    const uint16_t v = get();
                    if (bpp == 1)
                        t->plane[(y + r) * t->width + x + c] = static_cast<uint8_t>(v);
                    else
                        px16(target)[(y + r) * t->width + x + c] = v;
                }
            } else {
                // Skipped pixels keep what the target had, which makes zero transparent. Moving at
                // least one column ends the row even when get can only return 0.
                c += run == 0 ? 1 : run;
            }
        }
    }
}

}  // namespace

// Draws a sprite with its zero pixels transparent, at any position including partly off the
// target. A null sprite or a target that cannot be locked only leaves a trace message.
void Blit_SPR(SPR* sprite, int32_t x, int32_t y, RastPort* target) {
    if (!sprite) {
        Debug_Spr("Blit_SPR: sp==NULL");
        return;
    }
    if (!target || !Lock_RP(target)) {
        Debug_Spr("Blit_SPR: kein Lock_RP(zrp)");
        return;
    }
    BitMap* t = target->bitmap;
    Debug_Spr(Bytes_Per_Pixel(sprite->depth == 1 ? 8 : sprite->depth) == 1 ? "Blit_SPR: Depacke 8 Bit"
                                                                           : "Blit_SPR: Depacke 16|15 Bit");
    const bool outside = x >= t->width || y >= t->height || x + sprite->width <= 0 || y + sprite->height <= 0;
    const bool inside = x >= 0 && y >= 0 && x + sprite->width <= t->width && y + sprite->height <= t->height;
    if (!outside) {
        // decode does not clip, so it writes straight into the target only when the sprite fits
        // completely, and never into the screen.
        if (inside && target != ScreenRP) {
            decode(sprite, target, x, y);
        } else {
            RastPort* tmp = Open_Lock_RP(sprite->width, sprite->height, sprite->depth);
            if (!tmp) {
                Debug_Spr("Blit_SPR: Kann zwrp nicht öffnen");
            } else {
                // The temporary picture first takes the target's pixels, so the sprite's gaps show
                // the background when it is copied back. Parts hanging over the edge, as with x
                // -5, are left to Blit.
                Blit(target, x, y, sprite->width, sprite->height, tmp, 0, 0);
                decode(sprite, tmp, 0, 0);
                Blit(tmp, 0, 0, sprite->width, sprite->height, target, x, y);
                Free_RP(tmp);
            }
        }
    }
    Debug_Spr("Blit_SPR: Ende");
    Unlock_RP(target);
}

// Always gives null, so a caller can clear its pointer in the same statement. The data goes first
// because its address is kept in the structure.
SPR* Free_SPR(SPR* sprite) {
    Debug_Spr("Free_SPR");
    if (!sprite) return nullptr;
    if (sprite->data) M_Free(sprite->data);
    M_Free(sprite);
    return nullptr;
}
