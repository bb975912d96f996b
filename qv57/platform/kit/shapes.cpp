// Interface shapes, frames and area effects (see shapes.h).
#include "platform/kit/shapes.h"

#include <algorithm>
#include <cstdio>

#include "match/bildschirm_datei.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/kit_pixels.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/system/trace.h"

using kit::px16;
using kit::Work_Picture;

// Draws interface shapes and frames by alpha blending, and recolours, darkens or brightens areas
// of 15 and 16 bit pictures. A shape type is looked up in a table, its weight and colour layers
// are read from a file for that one drawing, blended over the source and freed again. Effects that
// touch single pixels work directly on ordinary pictures, but on ScreenRP they go through a copy
// that is blitted back. The symbol pictures are shared and counted, so gets and frees must pair
// up. The frame corners are shared without a count and must be loaded before Make_Frame can use
// them.
RastPort* Symbol_Pics[Symbol_Pic_Count] = {};
// Number of Get_Frame_Pics calls not yet matched by Free_Frame_Pics, for each picture; it never
// drops below 0.
int32_t Symbol_Pic_Uses[Symbol_Pic_Count] = {};
// Two pictures per frame style: 0 and 1 for style 0, 2 and 3 for style 1. An empty slot is
// allowed, and Make_Frame then leaves that corner out.
RastPort* Frame_Corners[4] = {};

namespace {

// File number and size in pixels of one shape. The file stores no size that the loader checks, so
// w and h here must match its contents, or the layer offsets come out wrong.
struct Shape {
    // The file number is not the type: type 0 uses file 2, and types 11, 12 and 29 have none.
    int16_t file, w, h;
};
// By type; a file of 0 marks a type without a shape.
constexpr Shape kShapes[43] = {
    {2, 80, 96},    {3, 80, 96},    {5, 80, 80},    {4, 64, 80},    {6, 56, 72},    {7, 56, 72},
    {9, 56, 72},    {8, 56, 72},    {10, 96, 18},   {11, 320, 32},  {12, 64, 32},   {0, 0, 0},
    {0, 0, 0},      {13, 218, 286}, {14, 218, 286}, {15, 34, 34},   {16, 34, 34},   {17, 34, 34},
    {18, 34, 34},   {19, 34, 34},   {20, 34, 34},   {21, 34, 34},   {22, 34, 34},   {23, 64, 60},
    {24, 64, 60},   {25, 64, 64},   {26, 64, 64},   {28, 200, 144}, {29, 640, 480}, {0, 0, 0},
    {30, 64, 48},   {31, 436, 311}, {32, 32, 64},   {33, 256, 100}, {34, 259, 119}, {35, 260, 100},
    {36, 118, 248}, {37, 320, 32},  {38, 272, 34},  {39, 336, 32},  {40, 218, 132}, {41, 640, 480},
    {42, 640, 480},
};

// Tells the two pixel layouts apart: 16 planes means 5-6-5, while 15 planes means 5-5-5 in the
// same two bytes.
bool is565(const RastPort* rp) {
    return rp->bitmap->BitPlanes == 16;
}

// Runs fn over the part of (x, y, w, h) inside the picture, on ScreenRP through a copy of the
// area that is put back.
template <typename Fn>
void area_pixels(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, Fn fn) {
    // A negative x or y drops the whole call, whereas an area too far right or down is only cut: x
    // 600 and w 80 in a picture 640 wide leaves w 40.
    if (!kit::high_colour(picture) || x < 0 || y < 0) return;
    w = std::min(w, picture->bitmap->width - x);
    h = std::min(h, picture->bitmap->height - y);
    if (w <= 0 || h <= 0) return;
    const bool c565 = is565(picture);
    if (picture == ScreenRP) {
        // The copy has the screen's own depth, so the c565 taken from the picture also holds for
        // the copied pixels.
        Work_Picture copy(w, h, picture->bitmap->BitPlanes);
        if (!copy) return;
        Blit(ScreenRP, x, y, w, h, copy.get(), 0, 0);
        uint16_t* p = px16(copy.get());
        for (int64_t i = 0; i < int64_t{w} * h; ++i) p[i] = fn(p[i], c565);
        Blit(copy.get(), 0, 0, w, h, ScreenRP, x, y);
        return;
    }
    if (!Lock_RP(picture)) return;
    uint16_t* p = px16(picture);
    const int32_t stride = picture->bitmap->width;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // Rows are addressed by the picture width, without padding; the 64 bit product keeps
            // the index from overflowing.
            uint16_t& v = p[int64_t{y + j} * stride + x + i];
            v = fn(v, c565);
        }
    Unlock_RP(picture);
}

// Scales each channel, rounding down and capping at the channel's maximum so it can't spill into
// its neighbour: 20 at 150 percent gives 30, while 25 gives 37 and is capped at 31 in a five bit
// channel.
uint16_t scale_channels(uint16_t p, bool c565, int32_t percent) {
    kit::Channels ch = kit::split(p, c565);
    for (int i = 0; i < 3; ++i) ch.c[i] = std::min(ch.c[i] * percent / 100, kit::channel_max(i, c565));
    return kit::join(ch, c565);
}

// Callers pass colours as 5-6-5 whatever the picture, so only a 15 plane picture needs the
// conversion.
uint16_t colour_at_depth(int32_t colour565, const RastPort* rp) {
    const auto c = static_cast<uint16_t>(colour565);
    return rp->bitmap->BitPlanes == 15 ? Rgb565_To_555(c) : c;
}

}  // namespace

// Each of the output pointers may be null. On false nothing is written, so callers must test the
// result before using the values.
bool Alpha_Shape_Info(int32_t type, int32_t* file, int32_t* w, int32_t* h) {
    if (type < 0 || type > 42 || kShapes[type].file == 0) return false;
    if (file) *file = kShapes[type].file;
    if (w) *w = kShapes[type].w;
    if (h) *h = kShapes[type].h;
    return true;
}

// Reads one layer of an alpha file into a new picture that the caller must free; null means a bad
// argument, no file, no memory or a short file. Layer 0 holds the 8 bit weights, layer 1 the 15
// bit colours and layer 2 the 16 bit colours.
RastPort* Load_Alpha_Layer(int32_t n, int32_t layer, int32_t w, int32_t h) {
    if (layer < 0 || layer > 2 || w <= 0 || h <= 0) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "alpha%d.img", static_cast<int>(n));
    File_Handle f = fi_fopen(Make_Path(name, 2), "rb");
    if (!f) return nullptr;
    const int32_t depth = layer == 0 ? 8 : layer == 1 ? 15 : 16;
    const int32_t wh = w * h;
    // The layers lie one behind the other: w * h bytes of weights, then two colour layers of twice
    // that. For 80 x 96 they start at 0, 7680 and 23040.
    const int32_t offset = layer == 0 ? 0 : layer == 1 ? wh : 3 * wh;
    const int32_t bytes = layer == 0 ? wh : 2 * wh;
    RastPort* rp = Open_Lock_RP(w, h, depth);
    bool ok = rp != nullptr;
    if (ok) {
        File_Seek(f, offset, 0);
        ok = fi_fread(rp->bitmap->plane, 1, bytes, f) == bytes;
    }
    fi_fclose(f);
    // A short file gives no layer rather than a partly read one.
    if (!ok && rp) rp = Free_RP(rp);
    return rp;
}

// True only when both layers were loaded and blended. The colour layer is picked by the screen
// depth, not by the depth of source or target.
bool Draw_Alpha(int32_t type, RastPort* source, RastPort* target) {
    int32_t file, w, h;
    if (!Alpha_Shape_Info(type, &file, &w, &h) || !source || !target) return false;
    RastPort* alpha = Load_Alpha_Layer(file, 0, w, h);
    RastPort* colour = Load_Alpha_Layer(file, Screen_Depth == 16 ? 2 : 1, w, h);
    const bool ok = alpha && colour;
    // One layer may have loaded without the other, so each is freed on its own below.
    if (ok) Alpha_Blend(alpha, colour, source, target);
    if (alpha) Free_RP(alpha);
    if (colour) Free_RP(colour);
    return ok;
}

// Like Draw_Alpha for the two button files, but lowers every weight by fade first. The layers are
// read afresh on each call, so fades don't add up from one drawing to the next.
void Draw_Alpha_Button(int32_t kind, RastPort* source, RastPort* target, int32_t fade) {
    const int32_t file = kind == 0 ? 2 : 3;
    if (!source || !target) return;
    RastPort* alpha = Load_Alpha_Layer(file, 0, 80, 96);
    RastPort* colour = Load_Alpha_Layer(file, Screen_Depth == 16 ? 2 : 1, 80, 96);
    if (alpha && colour) {
        uint8_t* a = alpha->bitmap->plane;
        for (int32_t i = 0; i < 80 * 96; ++i) {
            // The subtraction wraps in a byte, and anything above 15 becomes 0: weight 12 with
            // fade 4 gives 8, while 3 with fade 4 wraps to 255 and so gives 0.
            const auto v = static_cast<uint8_t>(a[i] - fade);
            a[i] = v > 15 ? 0 : v;
        }
        Alpha_Blend(alpha, colour, source, target);
    }
    if (alpha) Free_RP(alpha);
    if (colour) Free_RP(colour);
}

// Paints the colour where the text picture holds 0 and leaves the other pixels alone. The area is
// given in target coordinates and is clipped to the target.
void Fill_Mask_Colour(RastPort* target, RastPort* text, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t colour) {
    if (!kit::high_colour(target) || !text || !text->bitmap) return;
    // The display's pixels are reached through the blits only: the screen's area is filled in
    // a copy of it and put back.
    if (target == ScreenRP) {
        if (w <= 0 || h <= 0) return;
        // The copy is as large as the screen and filled at the same x and y, because the text
        // picture is tied to fixed target coordinates. The call below can't recurse again, since
        // its target is no longer ScreenRP.
        Work_Picture area(640, 480, target->bitmap->BitPlanes);
        if (!area) return;
        Blit(ScreenRP, x, y, w, h, area.get(), x, y);
        Fill_Mask_Colour(area.get(), text, x, y, w, h, colour);
        Blit(area.get(), x, y, w, h, ScreenRP, x, y);
        return;
    }
    const uint16_t c = colour_at_depth(colour, target);
    const BitMap& tb = *text->bitmap;
    // A one plane picture is read as one byte per pixel, like an 8 bit one.
    const int32_t tbpp = Bytes_Per_Pixel(tb.BitPlanes == 1 ? 8 : tb.BitPlanes);
    if (!Lock_RP(target)) return;
    Lock_RP(text);
    uint16_t* p = px16(target);
    const BitMap& b = *target->bitmap;
    for (int32_t j = std::max(0, y); j < std::min(y + h, b.height); ++j)
        for (int32_t i = std::max(0, x); i < std::min(x + w, b.width); ++i) {
            // The text picture's top left corner lies at (100, 60) of the target, so target pixel
            // (130, 75) looks at text pixel (30, 15).
            const int32_t sx = i - 100, sy = j - 60;
            // Outside the text picture there is no counterpart, so nothing is filled.
            if (sx < 0 || sy < 0 || sx >= tb.width || sy >= tb.height) continue;
            const int64_t at = int64_t{sy} * tb.width + sx;
            const int32_t v = tbpp == 2 ? reinterpret_cast<const uint16_t*>(tb.plane)[at] : tb.plane[at];
            if (v == 0) p[int64_t{j} * b.width + i] = c;
        }
    Unlock_RP(text);
    Unlock_RP(target);
}

// Blends a frame onto the edge of the area and leaves the weights of its middle at 0. Any style
// above 0 counts as 1. Sides under 10 are refused, as the right and bottom corner blocks start at
// w - 10 and h - 10 and would otherwise fall outside the weight buffer.
void Make_Frame(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    if (!kit::high_colour(picture) || w < 10 || h < 10) return;
    style = style <= 0 ? 0 : 1;
    RastPort* first = Frame_Corners[2 * style];
    RastPort* second = Frame_Corners[2 * style + 1];
    for (RastPort* corner : {first, second}) {
        if (!corner) continue;
        uint16_t* p = px16(corner);
        // This changes the shared corner pictures themselves: value 0 becomes 1, so later calls
        // find nothing left to replace.
        for (int64_t i = 0; i < int64_t{corner->bitmap->width} * corner->bitmap->height; ++i)
            if (p[i] == 0) p[i] = 1;
    }
    const int32_t depth = picture->bitmap->BitPlanes;
    RastPort* tmpl = Load_Alpha_Layer(51, 0, 20, 20);
    if (!tmpl) return;
    Work_Picture colour(w, h, depth), alpha(w, h, 8), area(w, h, depth);
    if (colour && alpha && area) {
        // Style 0 has value 1 at the top and left and 0xFFFF at the bottom and right; style 1
        // swaps them.
        const int32_t a = style == 0 ? 1 : 0xFFFF, b = style == 0 ? 0xFFFF : 1;
        Bar(colour.get(), 0, 0, w, 8, a);
        Bar(colour.get(), 0, 0, 8, h, a);
        Bar(colour.get(), w - 8, 8, 8, h - 8, b);
        Bar(colour.get(), 8, h - 8, w - 8, 8, b);
        // The corner pictures cover the bottom left and top right, the two places where strips of
        // different colours meet.
        if (first) Blit(first, 0, 0, 8, 8, colour.get(), 0, h - 8);
        if (second) Blit(second, 0, 0, 8, 8, colour.get(), w - 8, 0);
        const uint8_t* t = tmpl->bitmap->plane;
        uint8_t* al = alpha.get()->bitmap->plane;
        std::fill(al, al + int64_t{w} * h, uint8_t{0});
        auto set = [&](int32_t i, int32_t j, uint8_t v) { al[int64_t{j} * w + i] = v; };
        // The 20 x 20 template is cut into four 10 x 10 blocks, one for each corner of the frame.
        for (int32_t j = 0; j < 10; ++j)
            for (int32_t i = 0; i < 10; ++i) {
                set(i, j, t[j * 20 + i]);
                set(w - 10 + i, j, t[j * 20 + 10 + i]);
                set(i, h - 10 + j, t[(10 + j) * 20 + i]);
                set(w - 10 + i, h - 10 + j, t[(10 + j) * 20 + 10 + i]);
            }
        // Along the top and bottom, template column 10 is repeated to fill any width; the next
        // loop does the same with row 10 for the sides.
        for (int32_t i = 10; i < w - 10; ++i)
            for (int32_t j = 0; j < 10; ++j) {
                set(i, j, t[j * 20 + 10]);
                set(i, h - 10 + j, t[(10 + j) * 20 + 10]);
            }
        for (int32_t j = 10; j < h - 10; ++j)
            for (int32_t i = 0; i < 10; ++i) {
                set(i, j, t[10 * 20 + i]);
                set(w - 10 + i, j, t[10 * 20 + 10 + i]);
            }
        // Blending happens in a copy of the area, so the same path serves the screen and ordinary
        // pictures.
        Blit(picture, x, y, w, h, area.get(), 0, 0);
        Alpha_Blend(alpha.get(), colour.get(), area.get(), area.get());
        Blit(area.get(), 0, 0, w, h, picture, x, y);
    }
    Free_RP(tmpl);
}

// Blends the whole picture onto the target at (x, y) with weights that rise in five one pixel
// rings from the edge inwards. Sides of 11 or less are refused; at 12 the five rings on either
// side leave a middle of two pixels.
void Bevel_Frame(RastPort* target, RastPort* picture, int32_t x, int32_t y) {
    if (!target || !kit::high_colour(picture)) return;
    const int32_t w = picture->bitmap->width, h = picture->bitmap->height;
    if (w <= 11 || h <= 11) return;
    Work_Picture alpha(w, h, 8), area(w, h, picture->bitmap->BitPlanes);
    if (!alpha || !area) return;
    static constexpr uint8_t kRings[5] = {2, 5, 8, 11, 14};
    uint8_t* a = alpha.get()->bitmap->plane;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // Distance to the nearest edge: in a 100 x 100 picture, pixel (2, 50) is in ring 2 and
            // gets weight 8, and from distance 5 on it is 16.
            const int32_t ring = std::min({i, j, w - 1 - i, h - 1 - j});
            a[int64_t{j} * w + i] = ring < 5 ? kRings[ring] : 16;
        }
    Blit(target, x, y, w, h, area.get(), 0, 0);
    Alpha_Blend(alpha.get(), picture, area.get(), area.get());
    Blit(area.get(), 0, 0, w, h, target, x, y);
}

// Copies a box with a yellow rim of 4 pixels lying outside w x h, so source and target both need
// that margin around the box. The source stays unchanged.
void Draw_Bevel_Box(RastPort* source, int32_t x, int32_t y, int32_t w, int32_t h, RastPort* target,
                    int32_t tx, int32_t ty) {
    if (!source || !target) return;
    const int32_t W = w + 8, H = h + 8;
    Work_Picture plain(W, H, Screen_Depth), rimmed(W, H, Screen_Depth);
    if (!plain || !rimmed) return;
    Blit(source, x - 4, y - 4, W, H, plain.get(), 0, 0);
    Blit(source, x - 4, y - 4, W, H, rimmed.get(), 0, 0);
    const auto yellow = static_cast<int32_t>(Colour_Table[27]);
    Bar(rimmed.get(), 0, 0, W, 4, yellow);
    Bar(rimmed.get(), 0, H - 4, W, 4, yellow);
    Bar(rimmed.get(), 0, 0, 4, H, yellow);
    Bar(rimmed.get(), W - 4, 0, 4, H, yellow);
    // The two copies differ only in the rim, so blending one over the other softens just the
    // yellow. A box with a side of 3 or less is too small for Bevel_Frame and is copied without a
    // rim.
    Bevel_Frame(plain.get(), rimmed.get(), 0, 0);
    Blit(plain.get(), 0, 0, W, H, target, tx - 4, ty - 4);
}

// Covers exactly the area that Draw_Bevel_Box writes for the same arguments, rim included.
void Blit_With_Margin(RastPort* source, int32_t x, int32_t y, int32_t w, int32_t h, RastPort* target,
                      int32_t tx, int32_t ty) {
    Blit(source, x - 4, y - 4, w + 8, h + 8, target, tx - 4, ty - 4);
}

// Moves each channel towards the colour by percent: 10 towards 30 at 25 percent gives (750 + 750)
// / 100 = 15. The colour is 5-6-5 and is converted once, before the pixel loop.
void Blend_Colour(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour,
                  int32_t percent) {
    if (!kit::high_colour(picture)) return;
    const kit::Channels mix = kit::split(colour_at_depth(colour, picture), is565(picture));
    area_pixels(picture, x, y, w, h, [&](uint16_t p, bool c565) {
        kit::Channels ch = kit::split(p, c565);
        for (int i = 0; i < 3; ++i)
            ch.c[i] = std::clamp((ch.c[i] * (100 - percent) + mix.c[i] * percent) / 100, 0,
                                 kit::channel_max(i, c565));
        return kit::join(ch, c565);
    });
}

// The percent is what remains, not what is taken away: 60 keeps 60 percent of each channel, and
// 100 changes nothing.
void Darken_Area(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t percent) {
    area_pixels(picture, x, y, w, h, [&](uint16_t p, bool c565) { return scale_channels(p, c565, percent); });
}

// Here the percent is added on top: 50 scales to 150 percent, and 0 changes nothing.
void Brighten_Area(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t percent) {
    area_pixels(picture, x, y, w, h,
                [&](uint16_t p, bool c565) { return scale_channels(p, c565, 100 + percent); });
}

// Works on bare pixels in the 5-5-5 layout only, scaling to factor percent wherever the mask isn't
// 0. Both arrays must hold count entries. The top bit of a changed pixel is cleared.
uint16_t* Darken_Shadowed(uint16_t* pixels, const uint16_t* mask, int32_t count, int32_t factor) {
    if (!pixels || !mask) return pixels;
    auto scaled = [factor](uint16_t c, int shift) {
        // Adding 50 rounds to the nearest value: 21 at 50 percent gives 1100 / 100 = 11, where
        // scale_channels would give 10.
        return uint16_t(std::min<int32_t>(((c >> shift & 31) * factor + 50) / 100, 31) << shift);
    };
    for (int32_t i = 0; i < count; ++i)
        if (mask[i]) pixels[i] = uint16_t(scaled(pixels[i], 10) | scaled(pixels[i], 5) | scaled(pixels[i], 0));
    return pixels;
}

// Scales the target to percent wherever the mask isn't 0, with the mask's top left corner at (x,
// y). Mask pixels that fall outside an ordinary picture are skipped one by one, so x and y may be
// negative there.
void Shadow_Mask(RastPort* mask, RastPort* target, int32_t x, int32_t y, int32_t percent) {
    if (!mask || !mask->bitmap || !kit::high_colour(target)) return;
    const BitMap& mb = *mask->bitmap;
    const int32_t mbpp = Bytes_Per_Pixel(mb.BitPlanes == 1 ? 8 : mb.BitPlanes);
    const int32_t w = mb.width, h = mb.height;
    Work_Picture copy(w, h, target->bitmap->BitPlanes);
    RastPort* work = target;
    int32_t ox = x, oy = y;
    if (target == ScreenRP) {
        if (!copy) return;
        Blit(ScreenRP, x, y, w, h, copy.get(), 0, 0);
        work = copy.get();
        // The copy starts at the mask's corner, so the offset into it is 0 rather than x and y.
        ox = oy = 0;
    }
    const bool c565 = is565(work);
    uint16_t* p = px16(work);
    const BitMap& b = *work->bitmap;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            const int64_t at = int64_t{j} * mb.width + i;
            const int32_t m = mbpp == 2 ? reinterpret_cast<const uint16_t*>(mb.plane)[at] : mb.plane[at];
            const int32_t tx = ox + i, ty = oy + j;
            if (m == 0 || tx < 0 || ty < 0 || tx >= b.width || ty >= b.height) continue;
            uint16_t& v = p[int64_t{ty} * b.width + tx];
            v = scale_channels(v, c565, percent);
        }
    if (work != target) Blit(copy.get(), 0, 0, w, h, ScreenRP, x, y);
}

// Exchanges bit n between two words and keeps the other bits: with n 2, words 4 and 0 become 0 and
// 4. An n outside 0 to 31 is refused, as shifting a 32 bit value that far is undefined.
void Swap_Bit(uint32_t* a, uint32_t* b, int32_t n) {
    if (!a || !b || n < 0 || n > 31) return;
    const uint32_t bit = 1u << n;
    const uint32_t av = *a & bit, bv = *b & bit;
    *a = (*a & ~bit) | bv;
    *b = (*b & ~bit) | av;
}

void Get_Frame_Pics() {
    for (int i = 0; i < Symbol_Pic_Count; ++i)
        if (Symbol_Pic_Uses[i]++ == 0 && !Symbol_Pics[i]) {
            // Only the first user loads. The count rises even when loading fails, so a slot can
            // stay null, and another try comes only after the count has returned to 0.
            Symbol_Pics[i] = Load_Gfx(686 + i);
            if (Symbol_Pics[i]) Make_Transparent(Symbol_Pics[i]);
        }
}

void Free_Frame_Pics() {
    for (int i = 0; i < Symbol_Pic_Count; ++i) {
        // More frees than gets leave the count at 0 instead of below it.
        if (Symbol_Pic_Uses[i] <= 0) continue;
        // The last user frees the picture, and the slot takes the result of Free_RP so that a
        // later get loads it again.
        if (--Symbol_Pic_Uses[i] == 0 && Symbol_Pics[i]) Symbol_Pics[i] = Free_RP(Symbol_Pics[i]);
    }
}

// Fills only empty slots, so repeated calls are harmless, but nothing is counted: a single
// Free_Frame_Corners drops the pictures for every user.
void Load_Frame_Corners() {
    for (int i = 0; i < 4; ++i)
        if (!Frame_Corners[i]) Frame_Corners[i] = Load_Gfx(815 + i);
}

void Free_Frame_Corners() {
    for (auto& corner : Frame_Corners)
        if (corner) corner = Free_RP(corner);
}

// Counts the cells that differ from fill and also writes the number to the debug output. A null
// table or an empty size gives 0 without a debug line.
int32_t Count_Table_Elements(const uint16_t* table, int32_t w, int32_t h, uint16_t fill) {
    if (!table || w <= 0 || h <= 0) return 0;
    int32_t count = 0;
    for (int64_t i = 0; i < int64_t{w} * h; ++i) count += table[i] != fill;
    char text[64];
    // The h after \x84 is no hex digit, so the escape ends there and the text needn't be split.
    std::snprintf(text, sizeof text, "// %d Elemente gez\x84hlt", static_cast<int>(count));
    Debug_Line(text, 1, 0xFFFF);
    return count;
}

void Save_Screenshot() {
    // Lives as long as the program, so names start again at 0.tga in each run. It moves on only
    // once the copy exists, so a failed attempt uses up no number.
    static int32_t number = 0;
    if (!ScreenRP) return;
    Work_Picture copy(640, 480, 16);
    if (!copy) return;
    Blit(ScreenRP, 0, 0, 640, 480, copy.get(), 0, 0);
    char name[32];
    std::snprintf(name, sizeof name, "%d.tga", static_cast<int>(number++));
    // Only the pixels and the name are passed, not a size, so the copy has to keep its fixed 640 x
    // 480.
    Write_Tga(px16(copy.get()), name);
}
