// Region routines and the three animation slots of the pointer thread.
#include "platform/display/regions.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/system/hooks.h"
#include "league/welt.h"

// Keeps three animation slots that another thread plays, a small stack of saved screen areas, and
// drawing helpers for pictures. A slot's fields are plain data guarded by its atomic active flag,
// which is lowered before they change and raised after. The helpers mostly build their result in
// temporary pictures that they open locked and free before returning. Pixel value 0 stands for
// transparent: Make_Transparent prepares it, and Compose_Frames and Outline_Picture depend on it.
Anim_Slot Anim_Slots[3];
Saved_Area Saved_Area_Stack[5];
int32_t Saved_Area_Depth = 0;

namespace {
bool valid_slot(int32_t slot) {
    return slot >= 0 && slot < 3;
}
// Valid only while the picture is locked and holds two bytes per pixel.
uint16_t* px16(RastPort* rp) {
    return reinterpret_cast<uint16_t*>(rp->bitmap->plane);
}
}  // namespace

void Anim_Set(RastPort* strip, int32_t x, int32_t y, int32_t w, int32_t h, int32_t frames, int32_t step,
              int32_t stride, int32_t slot) {
    if (!valid_slot(slot)) return;
    Anim_Slot& s = Anim_Slots[slot];
    s.active = 0;
    s.strip = strip;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.frame_count = frames;
    s.step = step;
    s.stride = stride;
    s.frame = 0;
    s.ticks_per_frame = 1;
    s.last = 0;
    // Stored last: a thread that reads 1 here also sees the plain fields written above.
    s.active = 1;
}

void Anim_Stop(int32_t slot) {
    if (!valid_slot(slot)) return;
    Anim_Slot& s = Anim_Slots[slot];
    s.active = 0;
    // Gives the playing thread time to finish a step it had already begun before the fields are
    // read and reset.
    for (int i = 0; i < 50; ++i) Wait_Vbl(1);
    // Leaves the current frame standing on the screen. Frames lie side by side in the strip, so
    // frame 3 at a stride of 40 is copied from column 120.
    if (BackgroundRP && s.strip) Blit(s.strip, s.frame * s.stride, 0, s.w, s.h, ScreenRP, s.x, s.y);
    s.strip = nullptr;
    s.w = s.h = s.frame_count = s.frame = s.stride = s.x = s.y = s.step = s.ticks_per_frame = s.last = 0;
}

// Pauses a slot but keeps its fields, so Anim_Start can resume it. After Anim_Stop the strip is
// gone and the slot needs Anim_Set again.
void Anim_Clear(int32_t slot) {
    if (!valid_slot(slot)) return;
    Anim_Slots[slot].active = 0;
    for (int i = 0; i < 50; ++i) Wait_Vbl(1);
}

void Anim_Start(int32_t slot) {
    if (valid_slot(slot)) Anim_Slots[slot].active = 1;
}

// Takes the colour of the top left pixel as the background and turns it into 0. That pixel becomes
// 0 too, so a second call finds key 0 and changes nothing.
int Make_Transparent(RastPort* rp) {
    if (!rp || !rp->bitmap || !Lock_RP(rp)) return 0;
    BitMap* bm = rp->bitmap;
    const int64_t n = int64_t{bm->width} * bm->height;
    if (n > 0 && (bm->BitPlanes == 15 || bm->BitPlanes == 16)) {
        uint16_t* p = px16(rp);
        const uint16_t key = p[0];
        for (int64_t i = 0; i < n; ++i) {
            // Real zeros move to 1 first so that they stay visible, and only then does the key
            // become 0: with key 5, the pixels 5 0 7 turn into 0 1 7.
            if (key != 0 && p[i] == 0) p[i] = 1;
            if (p[i] == key) p[i] = 0;
        }
    } else if (n > 0 && (bm->BitPlanes == 8 || bm->BitPlanes == 1)) {
        uint8_t* p = bm->plane;
        const uint8_t key = p[0];
        for (int64_t i = 0; i < n; ++i) {
            if (key != 0 && p[i] == 0) p[i] = 1;
            if (p[i] == key) p[i] = 0;
        }
    }
    Unlock_RP(rp);
    return 1;
}

// Bakes the background at x, y into each frame of the strip, in place. The frames come out opaque,
// so a second run would take a background colour as the key.
void Compose_Frames(RastPort* background, RastPort* strip, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t count) {
    if (!strip) return;
    const int32_t depth = ScreenRP ? ScreenRP->bitmap->BitPlanes : strip->bitmap->BitPlanes;
    RastPort* a = Open_Lock_RP(w, h, depth);
    RastPort* b = Open_Lock_RP(w, h, depth);
    Make_Transparent(strip);
    if (a && b) {
        Blit(background, x, y, w, h, a, 0, 0);
        for (int32_t f = 0; f < count; ++f) {
            // Starts each frame from the clean background in a, so nothing of the previous frame
            // shows through. With w = 32, frame 2 is read from and written back to column 64.
            Blit(a, 0, 0, w, h, b, 0, 0);
            Blit_Transp(strip, w * f, 0, w, h, b, 0, 0, 0);
            Blit(b, 0, 0, w, h, strip, w * f, 0);
        }
    }
    if (a) Free_RP(a);
    if (b) Free_RP(b);
}

// Stamps a picture along a line; the two unnamed pictures are ignored. Vertical and horizontal
// lines leave out the larger end, so y from 3 to 6 stamps 3, 4 and 5, while sloped lines include
// both ends.
void Walk_Line(RastPort* target, RastPort*, RastPort*, RastPort* stamp, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1) {
    if (!target || !stamp || !stamp->bitmap) return;
    const int32_t sw = stamp->bitmap->width, sh = stamp->bitmap->height;
    auto put = [&](int32_t x, int32_t y) { Blit(stamp, 0, 0, sw, sh, target, x, y); };
    if (x0 == x1) {
        for (int32_t y = std::min(y0, y1); y < std::max(y0, y1); ++y) put(x0, y);
        return;
    }
    if (y0 == y1) {
        for (int32_t x = std::min(x0, x1); x < std::max(x0, x1); ++x) put(x, y0);
        return;
    }
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    if (dx < dy) {
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int32_t s = x1 > x0 ? 1 : -1;
        // Bresenham's error term, in integers: x moves sideways whenever e has reached 0. From
        // (0,0) to (2,5) e starts at -1, and x runs 0, 0, 1, 1, 2, 2 over the six rows.
        int32_t e = 2 * dx - dy, x = x0;
        put(x, y0);
        for (int32_t y = y0 + 1; y <= y1; ++y) {
            if (e >= 0) {
                x += s;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
            put(x, y);
        }
    } else {
        // The same walk with the axes exchanged. An exact diagonal also lands here: e then stays
        // equal to dx, so y moves at every step.
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int32_t s = y1 > y0 ? 1 : -1;
        int32_t e = 2 * dy - dx, y = y0;
        put(x0, y);
        for (int32_t x = x0 + 1; x <= x1; ++x) {
            if (e >= 0) {
                y += s;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
            put(x, y);
        }
    }
}

void Outline_Picture(RastPort* rp, int32_t colour) {
    if (!rp || !rp->bitmap) return;
    BitMap* bm = rp->bitmap;
    const int32_t w = bm->width, h = bm->height, depth = bm->BitPlanes;
    RastPort* a = Open_Lock_RP(w, h, depth);
    RastPort* b = Open_Lock_RP(w, h, depth);
    if (a && b && (depth == 15 || depth == 16) && Lock_RP(rp)) {
        auto c = static_cast<uint16_t>(colour);
        // The colour arrives as 565 and must match the picture's own pixel format.
        if (depth == 15) c = Rgb565_To_555(c);
        Blit(rp, 0, 0, w, h, b, 0, 0);
        const uint16_t* p = px16(rp);
        uint16_t* q = px16(a);
        // Makes a silhouette: every visible pixel takes the outline colour and 0 stays
        // transparent. An outline colour of 0 would therefore draw nothing.
        for (int64_t i = 0; i < int64_t{w} * h; ++i) q[i] = p[i] ? c : 0;
        static const int32_t offsets[6][2] = {{-1, -1}, {-1, 1}, {-1, 0}, {1, 1}, {1, -1}, {1, 0}};
        // Stamps the silhouette one column to the left and right, in three rows each: a lone pixel
        // at (5,5) colours columns 4 and 6 in rows 4 to 6. These stamps overpaint the picture, so
        // its saved copy in b goes back on top afterwards.
        for (const auto& o : offsets) Blit_Transp(a, 0, 0, w, h, rp, o[0], o[1], 0);
        Blit_Transp(b, 0, 0, w, h, rp, 0, 0, 0);
        Unlock_RP(rp);
    }
    if (a) Free_RP(a);
    if (b) Free_RP(b);
}

// Mixes colour over background into target. The mask holds one byte per pixel, the other three
// 16-bit pixels. A single running index serves all four, so their rows line up only when the
// widths are equal.
void Alpha_Blend(RastPort* alpha, RastPort* colour, RastPort* background, RastPort* target) {
    if (!alpha || !colour || !background || !target) {
        Platform_Program_Error(4040);
        return;
    }
    BitMap* am = alpha->bitmap;
    for (RastPort* rp : {colour, background, target, target}) {
        if (am->width < rp->bitmap->width) Platform_Program_Error(4041);
        if (am->height < rp->bitmap->height) Platform_Program_Error(4042);
    }
    const int32_t sd = ScreenRP ? ScreenRP->bitmap->BitPlanes : Display.depth;
    if (sd != 15 && sd != 16) return;
    // Only as many pixels as every picture holds: a smaller alpha mask or target is not read
    // or written past its end.
    int64_t n = int64_t{colour->bitmap->width} * background->bitmap->height;
    for (RastPort* rp : {alpha, colour, background, target})
        n = std::min(n, int64_t{rp->bitmap->width} * rp->bitmap->height);
    if (!Lock_RP(alpha)) return;
    Lock_RP(colour);
    Lock_RP(background);
    Lock_RP(target);
    const uint8_t* a = am->plane;
    const uint16_t* c = px16(colour);
    const uint16_t* bg = px16(background);
    uint16_t* t = px16(target);
    for (int64_t i = 0; i < n; ++i) {
        // Mask values above 16 count as 16. Level 0 copies the background, 15 and 16 copy the
        // colour, and only 1 to 14 are really mixed.
        const int32_t level = std::min<int32_t>(a[i], 16);
        if (level == 0)
            t[i] = bg[i];
        else if (level >= 15)
            t[i] = c[i];
        else
            t[i] = sd == 16 ? Blend565(level, c[i], bg[i]) : Blend555(level, c[i], bg[i]);
    }
    Unlock_RP(target);
    Unlock_RP(background);
    Unlock_RP(colour);
    Unlock_RP(alpha);
}

// Compares each channel on its own. At depth 16 they may differ by up to 5 steps, so reds 10 and
// 15 match but 10 and 16 do not; any other depth is read as 555 with up to 3 steps.
int Color_Similar(uint16_t a, uint16_t b, int32_t depth) {
    if (depth == 16) {
        return std::abs((a >> 11) - (b >> 11)) < 6 && std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) < 6 &&
               std::abs((a & 31) - (b & 31)) < 6;
    }
    return std::abs(((a >> 10) & 31) - ((b >> 10) & 31)) < 4 &&
           std::abs(((a >> 5) & 31) - ((b >> 5) & 31)) < 4 && std::abs((a & 31) - (b & 31)) < 4;
}

// The mask is given unshifted and must be a run of ones from bit 0, as it is also the field's
// upper limit. Adding 20 (mode 1) to word 0x35 with shift 4 and mask 15 gives 3 + 20, held at 15,
// so the result is 0xF5.
int32_t Set_Bit_Field(int32_t word, int32_t mode, int32_t shift, int32_t mask, int32_t value) {
    int32_t field = (word >> shift) & mask;
    if (mode == 1)
        field += value;
    else if (mode == 2)
        field -= value;
    else
        field = value;
    field = std::clamp(field, 0, mask);
    return (word & ~(mask << shift)) | (field << shift);
}

void Draw_Stack_Image(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t level = Saved_Area_Depth;
    // The height also carries the level: each 5000 on top of it goes one saved area down. At depth
    // 3, h = 5100 draws 100 rows from level 2.
    while (h > 5000 && level > 0) {
        h -= 5000;
        --level;
    }
    Wait_Vbl(1);
    if (level < 1 || level > 4) return;
    const Saved_Area& area = Saved_Area_Stack[level];
    if (area.picture) Blit(area.picture, x - area.x, y - area.y, w, h % 5000, ScreenRP, x, y);
}

void Pop_Image_Set() {
    if (Saved_Area_Depth <= 0) return;
    // The depth is itself the index of the top entry, so it is lowered only after that entry is
    // cleared.
    Saved_Area& area = Saved_Area_Stack[Saved_Area_Depth];
    if (area.picture) area.picture = Free_RP(area.picture);
    area.x = area.y = 0;
    --Saved_Area_Depth;
}

int32_t Right_Align_X(const char*, int32_t x) {
    return x + 1;
}

RastPort* Draw_Box(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The old interface's box: its frame last, which draws nothing either.
    return Draw_Frame_Old(rp, x0, y0, x1, y1);
}

void Draw_Box_Clipped(RastPort*, int32_t x, int32_t y, int32_t w, int32_t h) {
    while (x + w > 318 && w > 0) --w;
    while (y + h > 238 && h > 0) --h;
}

int32_t Return_Arg(int32_t value) {
    return value;
}

// Drags the picture until no mouse button is held, then writes the last accepted position to x and
// y. The mouse's grip inside the picture is ox, oy.
void Drag_Picture(RastPort* background, RastPort* picture, int32_t ox, int32_t oy, int32_t* x, int32_t* y) {
    if (!background || !picture || !x || !y || !ScreenRP) return;
    const int32_t depth = ScreenRP->bitmap->BitPlanes;
    const int32_t pw = picture->bitmap->width, ph = picture->bitmap->height;
    const int32_t bw = background->bitmap->width, bh = background->bitmap->height;
    RastPort* a = Open_Lock_RP(pw, ph, depth);
    RastPort* b = Open_Lock_RP(bw, bh, depth);
    if (a && b) {
        Blit(background, 0, 0, bw, bh, b, 0, 0);
        Set_Pointer(KrzPointer);
        int32_t cx = *x, cy = *y;
        while (Get_Buttons() != 0) {
            // The inner max keeps the upper bound at 0 when the picture is wider than the
            // background, since std::clamp needs its bounds in order.
            int32_t nx = std::clamp(Get_Mouse_X() - ox, 0, std::max(bw - pw, 0));
            int32_t ny = std::clamp(Get_Mouse_Y() - oy, 0, std::max(bh - ph, 0));
            // Skips the move without recording it, so the picture waits at its last accepted
            // place.
            if (pw + std::min(cx, nx) >= 565 && std::min(cy, ny) <= 81) continue;
            if (nx == cx && ny == cy) continue;
            Blit(background, nx, ny, pw, ph, a, 0, 0);
            Blende(a, picture, a, 0, 0, 2, 8);
            Blit(a, 0, 0, pw, ph, b, nx, ny);
            // The smallest rectangle around the old and new places, so one copy both erases and
            // redraws. Moving a 50-pixel-wide picture from x = 10 to 14 gives ux = 10 and uw = 54.
            const int32_t ux = std::min(cx, nx), uy = std::min(cy, ny);
            const int32_t uw = std::max(cx, nx) + pw - ux, uh = std::max(cy, ny) + ph - uy;
            Blit(b, ux, uy, uw, uh, ScreenRP, ux, uy);
            // Returns b to plain background, which the next round relies on when it copies the old
            // place to the screen.
            Blit(background, ux, uy, uw, uh, b, ux, uy);
            cx = nx, cy = ny;
        }
        *x = cx, *y = cy;
        Set_Pointer(StdPointer);
    }
    if (a) Free_RP(a);
    if (b) Free_RP(b);
}
