// Blitter kernels: plain row loops. The screen kernels never read display memory; what
// reads "the screen" reads Back_RP.
#include "platform/display/kernels.h"

#include <cstring>

#include "platform/display/display.h"
#include "platform/system/pointer.h"
#include "platform/display/rastport.h"

namespace {

// Counts in pixels, not bytes, with the bitmap width serving as the stride: for a width of 640,
// (10, 2) is pixel 10 + 2 * 640 = 1290. Every pointer on the way is dereferenced unchecked, so
// have_back() must hold before this is called.
uint16_t* back_pixels(int32_t x, int32_t y) {
    BitMap* bm = Back_RP->bitmap;
    return reinterpret_cast<uint16_t*>(bm->plane) + x + static_cast<ptrdiff_t>(y) * bm->width;
}

// The order matters, as each pointer is tested before the next test goes through it.
bool have_back() {
    return Back_RP && Back_RP->bitmap && Back_RP->bitmap->plane;
}

// The frame of every screen kernel: drawing flag, pointer out of the way, one lock of the
// rectangle, the display write and its mirror into Back_RP (or, where the display shows
// Back_RP, the write into Back_RP alone), pointer back.
template <typename Display_Write, typename Back_Write>
void screen_write(const char* name, int32_t x, int32_t y, int32_t w, int32_t h, Display_Write display_write,
                  Back_Write back_write) {
    // A plain 0/1 flag, not a counter: a kernel run from inside one of the write callbacks would
    // clear it while the outer one is still drawing.
    Drawing_Flag = 1;
    // A pointer step that began before the flag was set finishes first, so the overlap test
    // below sees where the pointer really is.
    Pointer_Wait_Idle();
    // The guard takes corners, with right and bottom one past the last pixel, while the locks
    // below take a size. For x = 10 and w = 5 it gets 10 and 15.
    Pointer_Guard(x, y, x + w, y + h);
    if (have_back() && Screen_Shows_Copy()) {
        // The display shows Back_RP here once unlocked: the pixels are written once.
        if (Screen_Lock_Copy(name, x, y, w, h)) {
            // Runs between lock and unlock because Back_RP is the surface being shown. If the lock
            // is refused, Back_RP is not changed either.
            back_write();
            Screen_Unlock(name);
        }
    } else {
        int32_t pitch = 0;
        uint8_t* dst = Screen_Lock(name, &pitch, x, y, w, h);
        // A null lock skips both writes, so Back_RP does not receive pixels that the display never
        // got. There is also nothing to unlock then.
        if (dst) {
            display_write(dst, pitch);
            Screen_Unlock(name);
            // The mirror is written after the unlock, so the display is locked only for its own
            // write. This branch is also taken when there is no Back_RP, which is why the
            // callbacks that touch it test have_back() themselves.
            back_write();
        }
    }
    // Reached on every path, a refused lock included, so each Pointer_Guard is matched by a
    // Pointer_Draw. The flag drops only after that.
    Pointer_Draw();
    Drawing_Flag = 0;
}

// The pointer kernels: the display only.
template <typename Display_Write>
void pointer_write(const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
                   Display_Write display_write) {
    int32_t pitch = 0;
    uint8_t* dst = Screen_Lock(name, &pitch, x, y, w, h);
    // A refused lock means the pointer image is silently not drawn; callers get no result to test.
    if (!dst) return;
    display_write(dst, pitch);
    Screen_Unlock(name);
}

// The pitch is in bytes, so the row offset is added before the cast to pixels: row 3 at pitch 1280
// starts 3840 bytes, or 1920 pixels, in. Widening the row first keeps the product out of 32-bit
// arithmetic.
uint16_t* row16(uint8_t* base, int32_t pitch, int32_t row) {
    return reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * pitch);
}

}  // namespace

void gr0_blt_log_phys_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth, const uint16_t* src,
                         int32_t dx, int32_t dy) {
    // First source pixel of the rectangle: sx = 4, sy = 2 and swidth = 100 give offset 204. Both
    // callbacks step from here by swidth, so sx and sy are not applied again.
    const uint16_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    // The test in the second callback compares start addresses only. It catches a source that is
    // the same place in Back_RP; a source elsewhere in Back_RP is still copied.
    screen_write(
        "gr0_blt_log_phys_hi", dx, dy, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r)
                std::memcpy(row16(dst, pitch, r), s + static_cast<ptrdiff_t>(r) * swidth,
                            static_cast<size_t>(w) * 2);
        },
        [&] {
            // A repaint copies Back_RP onto the display: Back_RP itself stays as it is.
            if (have_back() && s != back_pixels(dx, dy))
                Copy_Rect_16(back_pixels(dx, dy), Back_RP->bitmap->width, s, swidth, w, h);
        });
}

void gr0_blt_log_phys_hi_even(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                              const uint16_t* src, int32_t dx, int32_t dy) {
    // The body relies on nothing being even, so odd widths and positions give the same result as a
    // direct call.
    gr0_blt_log_phys_hi(sx, sy, w, h, swidth, src, dx, dy);
}

void gr0_blt_log_phys_hi_555(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                             const uint16_t* src, int32_t dx, int32_t dy) {
    const uint16_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    // Each callback converts from the source, so the display is not read back to fill Back_RP. The
    // lock name is the one gr0_blt_log_phys_hi uses, so the string does not tell the two kernels
    // apart.
    screen_write(
        "gr0_blt_log_phys_hi", dx, dy, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r)
                Line_555_To_565(row16(dst, pitch, r), s + static_cast<ptrdiff_t>(r) * swidth, w);
        },
        [&] {
            if (have_back())
                Copy_Rect_555_To_565(back_pixels(dx, dy), Back_RP->bitmap->width, s, swidth, w, h);
        });
}

void gr0_blt_log_phys_hi_doublex(int32_t w, int32_t h, const uint16_t* src, int32_t dx, int32_t dy,
                                 bool double_height, bool from_555) {
    // Halving rounds down, so an odd w loses a column: w = 5 gives half = 2 and four columns
    // drawn. half is also the source stride, as the buffer is packed without padding.
    const int32_t half = w / 2;
    const int32_t rows = double_height ? h * 2 : h;
    // Maps an output position back to its source pixel, so each one is repeated across, and also
    // down when double_height is set. With half = 3 and double_height, row 5, column 4 reads index
    // 2 * 3 + 2 = 8. Both callbacks use it, which keeps the display and Back_RP identical.
    auto pixel = [&](int32_t r, int32_t c) {
        const uint16_t v = src[(double_height ? r / 2 : r) * half + c / 2];
        return from_555 ? Pixel_555_To_565(v) : v;
    };
    // Passes the enlarged size, not w and h, so that the guard and the lock cover every pixel
    // written.
    screen_write(
        "gr0_blt_log_phys_hi_doublex", dx, dy, half * 2, rows,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < rows; ++r) {
                uint16_t* d = row16(dst, pitch, r);
                for (int32_t c = 0; c < half * 2; ++c) d[c] = pixel(r, c);
            }
        },
        [&] {
            if (!have_back()) return;
            for (int32_t r = 0; r < rows; ++r) {
                uint16_t* d = back_pixels(dx, dy + r);
                for (int32_t c = 0; c < half * 2; ++c) d[c] = pixel(r, c);
            }
        });
}

void gr0_bar_phys_hi(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    screen_write(
        "gr0_bar_phys_hi", x, y, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r) {
                uint16_t* d = row16(dst, pitch, r);
                for (int32_t c = 0; c < w; ++c) d[c] = colour;
            }
        },
        [&] {
            if (!have_back()) return;
            // The paired fill writes two pixels at a time and would leave the last column of an
            // odd width unfilled, so odd widths take the single-pixel fill.
            if (w & 1)
                Fill_Rect_16(back_pixels(x, y), Back_RP->bitmap->width, w, h, colour);
            else
                Fill_Rect_16_Paired(back_pixels(x, y), Back_RP->bitmap->width, w, h, colour);
        });
}

void gr0_read_phys_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, uint16_t* dst, int32_t dwidth, int32_t dx,
                      int32_t dy) {
    // Follows the same flag, wait, guard and redraw order as screen_write, but takes no lock
    // because the pixels come from Back_RP.
    Drawing_Flag = 1;
    Pointer_Wait_Idle();
    Pointer_Guard(sx, sy, sx + w, sy + h);
    // Without Back_RP the destination buffer keeps its old contents, and the caller is not told.
    if (have_back())
        Copy_Rect_16(dst + dx + static_cast<ptrdiff_t>(dy) * dwidth, dwidth, back_pixels(sx, sy),
                     Back_RP->bitmap->width, w, h);
    Pointer_Draw();
    Drawing_Flag = 0;
}

void gr0_blt_log_phys_transp_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                const uint16_t* src, int32_t dx, int32_t dy, uint16_t key) {
    // The key is compared with the whole 16-bit source value, before anything is written. Matching
    // pixels are skipped in both callbacks, so whatever the display and Back_RP held there
    // remains.
    const uint16_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    screen_write(
        "gr0_blt_log_phys_transp_hi", dx, dy, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r) {
                uint16_t* d = row16(dst, pitch, r);
                const uint16_t* line = s + static_cast<ptrdiff_t>(r) * swidth;
                for (int32_t c = 0; c < w; ++c)
                    if (line[c] != key) d[c] = line[c];
            }
        },
        [&] {
            if (have_back())
                Copy_Rect_16_Transp(back_pixels(dx, dy), Back_RP->bitmap->width, s, swidth, w, h, key);
        });
}

void gr0_set_point_hi(int32_t x, int32_t y, uint16_t colour) {
    Drawing_Flag = 1;
    Pointer_Wait_Idle();
    Pointer_Guard(x, y, x + 1, y + 1);
    // Unlike in screen_write, Back_RP is written before any lock is tried, so the point is stored
    // there even if the display lock is refused.
    if (have_back()) *back_pixels(x, y) = colour;
    if (have_back() && Screen_Shows_Copy()) {
        // Nothing is written between lock and unlock: the pixel is already in Back_RP, and the
        // unlock is what brings it to the display.
        if (Screen_Lock_Copy("SETPOINT", x, y, 1, 1)) Screen_Unlock("SETPOINT");
    } else {
        int32_t pitch = 0;
        // The lock returns the address of the rectangle's first pixel, so for a 1 x 1 rectangle
        // the pitch is not needed.
        if (uint8_t* dst = Screen_Lock("SETPOINT", &pitch, x, y, 1, 1)) {
            *reinterpret_cast<uint16_t*>(dst) = colour;
            Screen_Unlock("SETPOINT");
        }
    }
    Pointer_Draw();
    Drawing_Flag = 0;
}

uint16_t gr0_get_point_hi(int32_t x, int32_t y) {
    // A result of 0 can mean a pixel of value 0 or no Back_RP at all. Since only memory is read,
    // no flag, guard or lock is involved.
    return have_back() ? *back_pixels(x, y) : 0;
}

void gr0_blt_log_phys_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth, const uint8_t* src,
                         int32_t dx, int32_t dy) {
    const uint8_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    // One byte per pixel, so w is the byte count and columns need no scaling. The second callback
    // is empty: this kernel does not write Back_RP.
    screen_write(
        "gr0_blt_log_phys_lo", dx, dy, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r)
                std::memcpy(dst + static_cast<ptrdiff_t>(r) * pitch, s + static_cast<ptrdiff_t>(r) * swidth,
                            static_cast<size_t>(w));
        },
        [] {});
}

void gr0_blt_log_phys_transp_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                const uint8_t* src, int32_t dx, int32_t dy, uint8_t key) {
    const uint8_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    screen_write(
        "gr0_blt_log_phys_transp_lo", dx, dy, w, h,
        [&](uint8_t* dst, int32_t pitch) {
            for (int32_t r = 0; r < h; ++r)
                for (int32_t c = 0; c < w; ++c) {
                    // Source rows advance by swidth and display rows by the lock's pitch; the two
                    // need not be equal.
                    const uint8_t v = s[static_cast<ptrdiff_t>(r) * swidth + c];
                    if (v != key) dst[static_cast<ptrdiff_t>(r) * pitch + c] = v;
                }
        },
        [] {});
}

namespace {
// The 8-bit kernels that keep the protocol but have nothing to draw or read.
void guard_only(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Same order as screen_write without the lock and the writes, so the pointer is still guarded
    // and redrawn around the rectangle.
    Drawing_Flag = 1;
    Pointer_Wait_Idle();
    Pointer_Guard(x, y, x + w, y + h);
    Pointer_Draw();
    Drawing_Flag = 0;
}
}  // namespace

void gr0_bar_phys_lo(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t) {
    guard_only(x, y, w, h);
}
void gr0_read_phys_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, uint8_t*, int32_t, int32_t, int32_t) {
    // The destination arguments are unnamed and unused, so the caller's buffer is left as it was.
    guard_only(sx, sy, w, h);
}
void gr0_set_point_lo(int32_t x, int32_t y, uint8_t) {
    guard_only(x, y, 1, 1);
}
uint8_t gr0_get_point_lo(int32_t x, int32_t y) {
    guard_only(x, y, 1, 1);
    // A constant, not a pixel value; callers learn nothing about the screen from it.
    return 0;
}

void gr0_blt_log_phys_mouse_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                               const uint8_t* src, int32_t dx, int32_t dy) {
    const uint8_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    // The memcpy needs a source that does not overlap the locked display memory.
    pointer_write("gr0_blt_log_phys_mouse_lo", dx, dy, w, h, [&](uint8_t* dst, int32_t pitch) {
        for (int32_t r = 0; r < h; ++r)
            std::memcpy(dst + static_cast<ptrdiff_t>(r) * pitch, s + static_cast<ptrdiff_t>(r) * swidth,
                        static_cast<size_t>(w));
    });
}

void gr0_blt_log_phys_mouse_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                               const uint16_t* src, int32_t dx, int32_t dy) {
    const uint16_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    // Locks under the screen kernel's name, not its own; the two transparent pointer kernels below
    // do likewise.
    pointer_write("gr0_blt_log_phys_hi", dx, dy, w, h, [&](uint8_t* dst, int32_t pitch) {
        for (int32_t r = 0; r < h; ++r)
            std::memcpy(row16(dst, pitch, r), s + static_cast<ptrdiff_t>(r) * swidth,
                        static_cast<size_t>(w) * 2);
    });
}

void gr0_blt_log_phys_mouse_transp_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                      const uint8_t* src, int32_t dx, int32_t dy, uint8_t key) {
    const uint8_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    pointer_write("gr0_blt_log_phys_transp_lo", dx, dy, w, h, [&](uint8_t* dst, int32_t pitch) {
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                const uint8_t v = s[static_cast<ptrdiff_t>(r) * swidth + c];
                // Skipped pixels keep what the display shows, so the background stays visible
                // around the pointer's shape.
                if (v != key) dst[static_cast<ptrdiff_t>(r) * pitch + c] = v;
            }
    });
}

void gr0_blt_log_phys_mouse_transp_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                      const uint16_t* src, int32_t dx, int32_t dy, uint16_t key) {
    const uint16_t* s = src + sx + static_cast<ptrdiff_t>(sy) * swidth;
    pointer_write("gr0_blt_log_phys_transp_hi", dx, dy, w, h, [&](uint8_t* dst, int32_t pitch) {
        for (int32_t r = 0; r < h; ++r) {
            uint16_t* d = row16(dst, pitch, r);
            const uint16_t* line = s + static_cast<ptrdiff_t>(r) * swidth;
            for (int32_t c = 0; c < w; ++c)
                if (line[c] != key) d[c] = line[c];
        }
    });
}

void Mem_Copy(void* dst, const void* src, int32_t count) {
    // The sign is tested before the cast, since a negative count would turn into a huge size_t.
    // Being a memmove, it allows the buffers to overlap.
    if (count > 0) std::memmove(dst, src, static_cast<size_t>(count));
}

void Mem_Set(void* dst, uint8_t value, int32_t count) {
    if (count > 0) std::memset(dst, value, static_cast<size_t>(count));
}

void Copy_Rows_Dword(uint8_t* dst, int32_t dskip, const uint8_t* src, int32_t sskip, int32_t row_bytes,
                     int32_t h) {
    // Rounds down to whole words: row_bytes = 10 gives 2 words, 8 bytes copied.
    const int32_t words = row_bytes / 4;
    if (words <= 0) return;
    for (int32_t r = 0; r < h; ++r) {
        std::memcpy(dst, src, static_cast<size_t>(words) * 4);
        // Advances by the bytes copied, not by row_bytes, so the skips lead to the next row only
        // if row_bytes is a multiple of 4.
        dst += words * 4 + dskip;
        src += words * 4 + sskip;
    }
}

void Copy_Rect_16(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                  int32_t h) {
    if (w <= 0 || h <= 0) return;
    // With both strides equal to w the rows are contiguous and move as one block, which also makes
    // any overlap between source and destination harmless.
    if (w == dstride && w == sstride) {
        std::memmove(dst, src, static_cast<size_t>(w) * static_cast<size_t>(h) * 2);
        return;
    }
    // Here overlap is handled only within a single row. Rows go top to bottom, so a destination
    // row must not cover a source row that is still to be read.
    for (int32_t r = 0; r < h; ++r)
        std::memmove(dst + static_cast<ptrdiff_t>(r) * dstride, src + static_cast<ptrdiff_t>(r) * sstride,
                     static_cast<size_t>(w) * 2);
}

void Copy_Rect_16_Even(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                       int32_t h) {
    // Turns pixel strides into byte skips: a stride of 640 and w = 100 give 1080, which with the
    // 200 bytes copied makes the full 1280-byte row. w must be even for the row to be whole words.
    Copy_Rows_Dword(reinterpret_cast<uint8_t*>(dst), (dstride - w) * 2, reinterpret_cast<const uint8_t*>(src),
                    (sstride - w) * 2, w * 2, h);
}

void Copy_Rect_555_To_565(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                          int32_t h) {
    // Rows with w of zero or less need no test here, because Line_555_To_565 then writes nothing.
    for (int32_t r = 0; r < h; ++r)
        Line_555_To_565(dst + static_cast<ptrdiff_t>(r) * dstride, src + static_cast<ptrdiff_t>(r) * sstride,
                        w);
}

void Copy_Rect_565_To_555(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                          int32_t h) {
    for (int32_t r = 0; r < h; ++r)
        if (w > 0)
            Line_565_To_555(dst + static_cast<ptrdiff_t>(r) * dstride,
                            src + static_cast<ptrdiff_t>(r) * sstride, w);
}

void Copy_Rect_8(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w, int32_t h) {
    // Must come before the cast to size_t below, where a negative width would become an enormous
    // length.
    if (w <= 0) return;
    for (int32_t r = 0; r < h; ++r)
        std::memmove(dst + static_cast<ptrdiff_t>(r) * dstride, src + static_cast<ptrdiff_t>(r) * sstride,
                     static_cast<size_t>(w));
}

void Copy_Rect_24(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w, int32_t h) {
    if (w <= 0) return;
    // Strides are in pixels of three bytes, so a stride of 640 steps 1920 bytes.
    for (int32_t r = 0; r < h; ++r)
        std::memmove(dst + static_cast<ptrdiff_t>(r) * dstride * 3,
                     src + static_cast<ptrdiff_t>(r) * sstride * 3, static_cast<size_t>(w) * 3);
}

void Copy_Rect_8_Transp(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w,
                        int32_t h, uint8_t key) {
    for (int32_t r = 0; r < h; ++r) {
        uint8_t* d = dst + static_cast<ptrdiff_t>(r) * dstride;
        const uint8_t* s = src + static_cast<ptrdiff_t>(r) * sstride;
        for (int32_t c = 0; c < w; ++c)
            if (s[c] != key) d[c] = s[c];
    }
}

void Copy_Rect_16_Transp(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                         int32_t h, uint16_t key) {
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* d = dst + static_cast<ptrdiff_t>(r) * dstride;
        const uint16_t* s = src + static_cast<ptrdiff_t>(r) * sstride;
        for (int32_t c = 0; c < w; ++c)
            if (s[c] != key) d[c] = s[c];
    }
}

void Fill_Mask(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t mwidth, const uint16_t* mask, int32_t dx,
               int32_t dy, int32_t dwidth, uint16_t* dst, uint16_t colour) {
    for (int32_t r = 0; r < h; ++r) {
        // Mask and destination each have their own origin and stride, so a glyph-sized mask can be
        // painted anywhere in a larger buffer. Any nonzero mask value paints; zero leaves the
        // destination alone.
        const uint16_t* m = mask + sx + static_cast<ptrdiff_t>(sy + r) * mwidth;
        uint16_t* d = dst + dx + static_cast<ptrdiff_t>(dy + r) * dwidth;
        for (int32_t c = 0; c < w; ++c)
            if (m[c]) d[c] = colour;
    }
}

void Fill_Rect_16(uint16_t* dst, int32_t dstride, int32_t w, int32_t h, uint16_t colour) {
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* d = dst + static_cast<ptrdiff_t>(r) * dstride;
        for (int32_t c = 0; c < w; ++c) d[c] = colour;
    }
}

void Fill_Rect_16_Paired(uint16_t* dst, int32_t dstride, int32_t w, int32_t h, uint16_t colour) {
    // Both halves hold the same colour, so the result does not depend on byte order.
    const uint32_t pair = static_cast<uint32_t>(colour) | (static_cast<uint32_t>(colour) << 16);
    for (int32_t r = 0; r < h; ++r) {
        auto* d = reinterpret_cast<uint8_t*>(dst + static_cast<ptrdiff_t>(r) * dstride);
        // Stops before a lone last pixel: w = 5 writes columns 0 to 3 and leaves column 4. The
        // memcpy lets a row start on an address that is not a multiple of 4.
        for (int32_t c = 0; c + 1 < w; c += 2) std::memcpy(d + static_cast<ptrdiff_t>(c) * 2, &pair, 4);
    }
}

void Fill_Rect_8(uint8_t* dst, int32_t dstride, int32_t w, int32_t h, uint8_t colour) {
    // A width of zero or less is stopped by Mem_Set, row by row.
    for (int32_t r = 0; r < h; ++r) Mem_Set(dst + static_cast<ptrdiff_t>(r) * dstride, colour, w);
}

void Line_555_To_565(uint16_t* dst, const uint16_t* src, int32_t count) {
    int32_t i = 0;
    for (; i + 1 < count; i += 2) {
        // Both pixels are read before either is written, so converting a line in place works.
        const uint16_t a = src[i], b = src[i + 1];
        dst[i] = Pixel_555_To_565(a);
        dst[i + 1] = Pixel_555_To_565(b);
    }
    // Takes the last pixel of an odd count: with count = 5 the loop ends at i = 4.
    if (i < count) dst[i] = Pixel_555_To_565(src[i]);
}

void Line_565_To_555(uint16_t* dst, const uint16_t* src, int32_t count) {
    // The lowest green bit is dropped, so converting there and back is not exact: 0x07E0 becomes
    // 0x03E0, which Pixel_555_To_565 turns into 0x07C0.
    for (int32_t i = 0; i < count; ++i) dst[i] = Pixel_565_To_555(src[i]);
}
