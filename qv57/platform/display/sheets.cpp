// Picture-font sheets and their five slots, told apart by the sheet's size.
#include "platform/display/sheets.h"

#include <algorithm>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/text/font.h"
#include "platform/display/kernels.h"
#include "platform/display/rastport.h"
#include "platform/system/hooks.h"
#include "platform/system/trace.h"

namespace {

// The key is the sheet's width times its height, and 0 marks a free slot. Both tables are indexed
// by character code and hold columns of the sheet's first row; codes below 32 keep zeros.
struct Sheet_Slot {
    int64_t key;
    int32_t start[256];
    int32_t width[256];
};
Sheet_Slot slots[5];
bool reported_full = false;

uint16_t* px16(RastPort* rp) {
    return reinterpret_cast<uint16_t*>(rp->bitmap->plane);
}

}  // namespace

// Zeroing the keys frees all five slots, and resetting the flag lets error 7300 be reported again.
void Sheet_Slots_Clear() {
    std::memset(slots, 0, sizeof slots);
    reported_full = false;
}

int32_t Sheet_Font_Index(RastPort* sheet) {
    if (!sheet || !sheet->bitmap) return -1;
    BitMap* bm = sheet->bitmap;
    // One factor is widened first, so the product is formed in 64 bits and cannot overflow.
    const int64_t key = int64_t{bm->width} * bm->height;
    for (int32_t i = 0; i < 5; ++i)
        if (slots[i].key == key && key != 0) return i;
    int32_t free_slot = -1;
    for (int32_t i = 0; i < 5 && free_slot < 0; ++i)
        if (slots[i].key == 0) free_slot = i;
    // Three cases fail alike: no free slot, an empty sheet, or pixels that are not two bytes wide.
    // Only the first failure raises the error; later ones just return -1 until Sheet_Slots_Clear.
    if (free_slot < 0 || key == 0 || Bytes_Per_Pixel(bm->BitPlanes) != 2) {
        if (!reported_full) Platform_Program_Error(7300);
        reported_full = true;
        return -1;
    }
    Sheet_Slot& s = slots[free_slot];
    std::memset(&s, 0, sizeof s);
    const uint16_t* row = px16(sheet);
    // The top left pixel sets the marker colour that separates the cells. A first row of M a a M b
    // M gives code 32 start 1 and width 2, code 33 start 4 and width 1, and code 34 start 6 and
    // width 0.
    const uint16_t marker = row[0];
    int32_t c = 32;
    s.start[32] = 1;
    for (int32_t x = 1; x < bm->width; ++x) {
        if (row[x] == marker) {
            // Stopping before the increment keeps c inside the 256 entries when the row holds more
            // markers.
            if (c >= 255) break;
            ++c;
            s.start[c] = x + 1;
            s.width[c] = 0;
        } else {
            ++s.width[c];
        }
    }
    // The key is stored last, so the slot counts as taken only once its tables are filled.
    s.key = key;
    return free_slot;
}

// Adds one blank column between neighbouring characters but none after the last: widths 5 and 3
// give 9. An empty text gives 0, a null text or an unusable sheet -1.
int32_t Sheet_Text_Width(RastPort* sheet, const char* text) {
    const int32_t slot = Sheet_Font_Index(sheet);
    if (slot < 0 || !text) return -1;
    int32_t w = 0;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (p != reinterpret_cast<const uint8_t*>(text)) ++w;
        w += slots[slot].width[*p];
    }
    return w;
}

int32_t Sheet_Char_Width(RastPort* sheet, int32_t c) {
    const int32_t slot = Sheet_Font_Index(sheet);
    if (slot < 0 || c < 0 || c > 255) return -1;
    return slots[slot].width[c];
}

// A negative w selects proportional cells, where a is the text colour and n the blend weight of
// the further bands. Otherwise w is the cell width, n the cells per grid row and a the extra space
// after each character.
void Print_Sheet_Text(RastPort* sheet, int32_t w, int32_t h, int32_t n, int32_t a, int32_t flag,
                      RastPort* target, const char* text, int32_t x, int32_t y) {
    if (!sheet || !target || !text || !*text) return;
    Debug_Line("In Print 1", 3, 0xFFFF);
    const bool proportional = w < 0;
    int32_t slot = -1;
    if (proportional) {
        slot = Sheet_Font_Index(sheet);
        if (slot < 0) return;
    }
    if (h <= 0) return;
    // A proportional sheet may stack several bands of height h: 48 rows with h = 16 make three.
    // The check above keeps this division from meeting a zero.
    const int32_t bands = proportional ? sheet->bitmap->height / h : 1;
    // With the strip, the text is composed at its origin and reaches the target in one transparent
    // copy at the end.
    const bool use_strip = flag && (!proportional || target == ScreenRP) && Text_Strip_RP;
    RastPort* draw = use_strip ? Text_Strip_RP : target;
    int32_t pen = use_strip ? 0 : x;
    const int32_t top = use_strip ? 0 : y;
    if (use_strip) Bar(Text_Strip_RP, 0, 0, 640, 15, 0);
    Debug_Line("In Print 2", 3, 0xFFFF);
    const auto colour = static_cast<uint16_t>(a & 0xFFFF);
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        const uint8_t c = *p;
        if (!proportional) {
            const int32_t per_row = n > 0 ? n : 1;
            // The character code itself picks the cell: code 65 with 16 cells per row is column 1
            // of row 4.
            Blit(sheet, (c % per_row) * w, (c / per_row) * h, w, h, draw, pen, top);
            pen += w + a;
            continue;
        }
        if (c < 32) continue;
        const int32_t gx = slots[slot].start[c], gw = slots[slot].width[c];
        if (gw > 0) {
            if (!flag) {
                Blit_Transp(sheet, gx, 0, gw, h, draw, pen, top, 0);
            } else if (Bytes_Per_Pixel(draw->bitmap->BitPlanes) == 2 && draw != ScreenRP) {
                // Clip_Blit changes its arguments, so it works on copies; gx, pen and top are
                // still needed for the further bands.
                int32_t sx = gx, sy = 0, cw = gw, ch = h, dx = pen, dy = top;
                if (Clip_Blit(&sx, &sy, &cw, &ch, &dx, &dy, sheet->bitmap, draw->bitmap))
                    Fill_Mask(sx, sy, cw, ch, sheet->bitmap->width, px16(sheet), dx, dy, draw->bitmap->width,
                              px16(draw), colour);
            }
            const int32_t depth = draw->bitmap->BitPlanes;
            if ((depth == 15 || depth == 16) && draw != ScreenRP) {
                for (int32_t k = 1; k < bands; ++k) {
                    // From 16 upwards the band is copied in its own colours; below that the text
                    // colour is blended in with weight n, pixel by pixel.
                    if (n >= 16) {
                        Blit_Transp(sheet, gx, k * h, gw, h, draw, pen, top, 0);
                        continue;
                    }
                    for (int32_t r = 0; r < h; ++r)
                        for (int32_t col = 0; col < gw; ++col) {
                            const int32_t sx = gx + col, sy = k * h + r, dx = pen + col, dy = top + r;
                            // This loop reaches the planes directly, without Clip_Blit, so each
                            // pixel is checked against both pictures.
                            if (sx >= sheet->bitmap->width || sy >= sheet->bitmap->height || dx < 0 ||
                                dy < 0 || dx >= draw->bitmap->width || dy >= draw->bitmap->height)
                                continue;
                            if (!px16(sheet)[sx + sy * sheet->bitmap->width]) continue;
                            Blend_Pixel(colour, &px16(draw)[dx + dy * draw->bitmap->width], n);
                        }
                }
            }
        }
        // The same one-column gap that Sheet_Text_Width counts.
        pen += gw + 1;
    }
    Debug_Line("In Print 3", 3, 0xFFFF);
    if (use_strip) Blit_Transp(Text_Strip_RP, 0, 0, pen, h, target, x, y, 0);
    Debug_Line("In Print 4", 3, 0xFFFF);
    Debug_Line("In Print 5", 3, 0xFFFF);
}
