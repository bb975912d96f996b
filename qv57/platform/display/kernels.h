// Inner loops of the blit operations. Screen kernels (gr0_*) write a rectangle into the
// display through a per-rectangle lock, keep Back_RP equal to the display and keep out of
// the pointer's way; memory kernels copy, fill and convert between pixel buffers. No kernel
// clips or checks its arguments: the callers have clipped.
#pragma once

#include <cstddef>
#include <cstdint>

// Screen kernels: source pixels with a stride in pixels, display position dx, dy.
void gr0_blt_log_phys_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth, const uint16_t* src,
                         int32_t dx, int32_t dy);
/// The twin used for even widths at even dx.
void gr0_blt_log_phys_hi_even(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                              const uint16_t* src, int32_t dx, int32_t dy);
/// Source in 5-5-5, written as 5-6-5 to the display and Back_RP.
void gr0_blt_log_phys_hi_555(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                             const uint16_t* src, int32_t dx, int32_t dy);
/// Double-width copies of a packed (w / 2) x h buffer; nothing calls them.
void gr0_blt_log_phys_hi_doublex(int32_t w, int32_t h, const uint16_t* src, int32_t dx, int32_t dy,
                                 bool double_height, bool from_555);
void gr0_bar_phys_hi(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
/// Copies a rectangle of the screen (read from Back_RP) into a memory buffer.
void gr0_read_phys_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, uint16_t* dst, int32_t dwidth, int32_t dx,
                      int32_t dy);
void gr0_blt_log_phys_transp_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                const uint16_t* src, int32_t dx, int32_t dy, uint16_t key);
/// One pixel: Back_RP first, then the display through a 1 x 1 lock ("SETPOINT").
void gr0_set_point_hi(int32_t x, int32_t y, uint16_t colour);
uint16_t gr0_get_point_hi(int32_t x, int32_t y);
void gr0_blt_log_phys_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth, const uint8_t* src,
                         int32_t dx, int32_t dy);
void gr0_blt_log_phys_transp_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                const uint8_t* src, int32_t dx, int32_t dy, uint8_t key);
/// The 8-bit bar, screen read, point set and point read draw or read nothing.
void gr0_bar_phys_lo(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour);
void gr0_read_phys_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, uint8_t* dst, int32_t dwidth, int32_t dx,
                      int32_t dy);
void gr0_set_point_lo(int32_t x, int32_t y, uint8_t colour);
uint8_t gr0_get_point_lo(int32_t x, int32_t y);

// Pointer kernels: the display only, no drawing flag, no guard, no Back_RP.
void gr0_blt_log_phys_mouse_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                               const uint8_t* src, int32_t dx, int32_t dy);
void gr0_blt_log_phys_mouse_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                               const uint16_t* src, int32_t dx, int32_t dy);
void gr0_blt_log_phys_mouse_transp_lo(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                      const uint8_t* src, int32_t dx, int32_t dy, uint8_t key);
void gr0_blt_log_phys_mouse_transp_hi(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t swidth,
                                      const uint16_t* src, int32_t dx, int32_t dy, uint16_t key);

// Memory kernels.
void Mem_Copy(void* dst, const void* src, int32_t count);
void Mem_Set(void* dst, uint8_t value, int32_t count);
/// h rows of row_bytes / 4 words; row skips in bytes. Rows shorter than 4 bytes copy nothing.
void Copy_Rows_Dword(uint8_t* dst, int32_t dskip, const uint8_t* src, int32_t sskip, int32_t row_bytes,
                     int32_t h);
void Copy_Rect_16(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w, int32_t h);
void Copy_Rect_16_Even(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                       int32_t h);
void Copy_Rect_555_To_565(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                          int32_t h);
void Copy_Rect_565_To_555(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                          int32_t h);
void Copy_Rect_8(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w, int32_t h);
void Copy_Rect_24(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w, int32_t h);
void Copy_Rect_8_Transp(uint8_t* dst, int32_t dstride, const uint8_t* src, int32_t sstride, int32_t w,
                        int32_t h, uint8_t key);
void Copy_Rect_16_Transp(uint16_t* dst, int32_t dstride, const uint16_t* src, int32_t sstride, int32_t w,
                         int32_t h, uint16_t key);
void Fill_Mask(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t mwidth, const uint16_t* mask, int32_t dx,
               int32_t dy, int32_t dwidth, uint16_t* dst, uint16_t colour);
void Fill_Rect_16(uint16_t* dst, int32_t dstride, int32_t w, int32_t h, uint16_t colour);
void Fill_Rect_16_Paired(uint16_t* dst, int32_t dstride, int32_t w, int32_t h, uint16_t colour);
void Fill_Rect_8(uint8_t* dst, int32_t dstride, int32_t w, int32_t h, uint8_t colour);
void Line_555_To_565(uint16_t* dst, const uint16_t* src, int32_t count);
void Line_565_To_555(uint16_t* dst, const uint16_t* src, int32_t count);

inline uint16_t Pixel_555_To_565(uint16_t c) {
    return static_cast<uint16_t>(((c << 1) & 0xFFE0) | (c & 0x1F));
}
inline uint16_t Pixel_565_To_555(uint16_t c) {
    return static_cast<uint16_t>(((c >> 1) & 0x7FE0) | (c & 0x1F));
}
