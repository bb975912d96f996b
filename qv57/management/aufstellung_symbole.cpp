// Colouring the line-up symbols from their two masks.
#include "management/aufstellung_symbole.h"

#include <algorithm>

#include "platform/archives/all_archive.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/system/files.h"

namespace {

// Cuts one symbol rectangle out of a mask picture, giving 8-bit pixels whose values are colour
// entries. The static palette only receives what the loader delivers and is not read here.
RastPort* mask(const char* name, const Symbol_Rechteck& r) {
    static uint8_t palette[768];
    return Load_All_Part(Make_Path(name, 2), palette, 8, r.x, r.y, r.w, r.h);
}

// Reads one 16-bit colour, low byte first, so the bytes 34 12 (hex) give 0x1234. The clamps keep a
// row or entry beyond the colour picture on its last one.
uint16_t colour_at(RastPort* colours, int32_t row, int32_t entry) {
    const BitMap* bm = colours->bitmap;
    row = std::clamp(row, 0, bm->height - 1);
    entry = std::clamp(entry, 0, bm->width - 1);
    const uint8_t* p = bm->plane + row * bm->row_bytes + entry * 2;
    const uint16_t c = uint16_t(p[0] | p[1] << 8);
    // 0 is the transparent key of the coloured symbol.
    return c ? c : 1;
}

}  // namespace

Symbol_Rechteck Symbol_Maske(int32_t n) {
    if (n >= 0 && n < 6) return {105 * (n % 3), 276 + 54 * (n / 3), 26, 52};
    if (n == 6) return {0, 0, 32, 44};
    // Besides 7, this also answers numbers out of range; Symbol_Faerben turns those away before
    // asking.
    return {165, 0, 32, 44};
}

RastPort* Symbol_Faerben(int32_t symbol, int32_t colour_picture, int32_t a, int32_t b) {
    if (symbol < 0 || symbol >= Symbol_Anzahl) return nullptr;
    const Symbol_Rechteck r = Symbol_Maske(symbol);
    RastPort* x = mask("xaufsym.all", r);
    RastPort* y = mask("yaufsym.all", r);
    RastPort* colours = Load_Gfx(colour_picture);
    RastPort* out = x && y && colours ? Open_Lock_RP(r.w, r.h, colours->bitmap->BitPlanes) : nullptr;
    if (out) {
        a = std::clamp(a, 0, 15);
        b = std::clamp(b, 0, 15);
        // A loaded mask may be smaller than the rectangle. Pixels outside either mask are still
        // written, as 0, so the whole output has defined contents.
        const int32_t w = std::min({r.w, x->bitmap->width, y->bitmap->width});
        const int32_t h = std::min({r.h, x->bitmap->height, y->bitmap->height});
        for (int32_t j = 0; j < r.h; ++j)
            for (int32_t i = 0; i < r.w; ++i) {
                uint16_t c = 0;
                if (i < w && j < h) {
                    const uint8_t mx = x->bitmap->plane[j * x->bitmap->row_bytes + i];
                    const uint8_t my = y->bitmap->plane[j * y->bitmap->row_bytes + i];
                    // Only mask values 1 to 31 are looked up; 0 and anything above 31 leave the
                    // pixel transparent.
                    if (my >= 1 && my <= 31) c = colour_at(colours, a, my);
                    else if (mx >= 1 && mx <= 31) c = colour_at(colours, b, mx);
                }
                uint8_t* p = out->bitmap->plane + j * out->bitmap->row_bytes + i * 2;
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8);
            }
    }
    // The three sources are released on success and failure alike; only the new picture passes to
    // the caller.
    for (RastPort* p : {x, y, colours})
        if (p) Free_RP(p);
    return out;
}

RastPort* Spieler_Symbol_Erzeugen(int32_t a, int32_t b) { return Symbol_Faerben(0, 68, a, b); }
