// Layout-coded text printers.
#include "platform/text/layout.h"

#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/text/font.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

namespace {

using uchar = unsigned char;

bool in_range(const Font* f, uchar c) {
    return c >= f->first && c <= f->last;
}

// The four characters of a tab: a decimal number in which a blank counts as 0. False when
// the text ends inside them.
bool tab_number(const uchar* p, int32_t* value) {
    int32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (!p[i]) return false;
        const int32_t d = p[i] == ' ' ? 0 : (p[i] >= '0' && p[i] <= '9' ? p[i] - '0' : 0);
        v = v * 10 + d;
    }
    *value = v;
    return true;
}

int32_t screen_depth() {
    return ScreenRP ? ScreenRP->bitmap->BitPlanes : Display.depth;
}

// One pass over a layout line, shared by both printers. The callbacks draw a glyph or
// change the colour; positions come back through the pen.
template <typename Glyph, typename Colour>
void walk(const Font* f, const uchar* p, int32_t origin, bool digit_cells, int32_t colour,
          const int32_t* table, Glyph draw_glyph, Colour set_colour) {
    int32_t pen = origin;
    while (*p) {
        if (*p == '@') {
            const uchar kind = p[1];
            if (!kind) return;
            if (kind == 'T') {
                const uchar t = p[2];
                if (!t) return;
                if (t == 'L' || t == 'R' || t == 'Z') {
                    int32_t number;
                    if (!tab_number(p + 3, &number)) return;
                    const char* run = reinterpret_cast<const char*>(p + 7);
                    if (t == 'L') pen = origin + number;
                    if (t == 'R') pen = origin + number - Layout_Run_Width(f, run);
                    if (t == 'Z') pen = origin + number - Layout_Run_Width(f, run) / 2;
                    p += 7;
                } else {
                    p += 3;
                }
                set_colour(colour);
                continue;
            }
            if (kind == 'C') {
                if (!p[2]) return;
                const int32_t n = p[2] - '0';
                if (table && n >= 0 && n <= 9) set_colour(table[n] & 0xFFFF);
                p += 3;
                continue;
            }
            p += 2;
            continue;
        }
        const uchar c = *p++;
        if (c == '%') {
            pen += f->spacing + 5;
            continue;
        }
        if (!in_range(f, c)) continue;
        draw_glyph(c, pen);
        if (digit_cells && c >= '0' && c <= '9')
            pen += f->spacing + 5;
        else
            pen += f->widths[c - f->first] + f->spacing;
    }
}

}  // namespace

int32_t Layout_Run_Width(const Font* font, const char* text) {
    if (!font || !text) return 0;
    const auto* p = reinterpret_cast<const uchar*>(text);
    int32_t w = 0;
    while (*p) {
        if (*p == '@') {
            if (p[1] != 'C') break;
            if (!p[2]) break;
            p += 3;
            continue;
        }
        if (*p == '%')
            w += font->spacing + 5;
        else if (in_range(font, *p))
            w += font->widths[*p - font->first] + font->spacing;
        ++p;
    }
    return w;
}

void Print_Layout(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                  const int32_t* table) {
    if (static_cast<uint32_t>(x) > 8000 || static_cast<uint32_t>(y) > 8000) return;
    if (Text_Print_Busy || rp == ScreenRP || !rp || !text || !*text || !rp->font) return;
    Text_Print_Busy = 1;
    const Font* f = rp->font;
    BitMap* t = rp->bitmap;
    BitMap* s = f->converted->bitmap;
    const int32_t depth = screen_depth();
    const bool draws = (depth == 15 || depth == 16) && Bytes_Per_Pixel(t->BitPlanes) == 2 &&
                       Bytes_Per_Pixel(s->BitPlanes) == 2;
    int32_t current = colour;
    auto glyph = [&](uchar c, int32_t pen) {
        if (!draws) return;
        const int32_t gx = f->positions[c - f->first];
        const int32_t gw = f->widths[c - f->first];
        const auto value =
            static_cast<uint16_t>(depth == 15 ? Rgb565_To_555(static_cast<uint16_t>(current)) : current);
        const auto* sheet = reinterpret_cast<const uint16_t*>(s->plane);
        auto* out = reinterpret_cast<uint16_t*>(t->plane);
        for (int32_t r = 0; r < f->height; ++r) {
            const int32_t ty = y + r;
            if (ty < 0 || ty >= t->height) continue;
            for (int32_t col = 0; col < gw; ++col) {
                const int32_t sx = gx + col, tx = pen + col;
                // Glyph pixels outside the sheet or the picture are clipped.
                if (sx >= s->width || tx < 0 || tx >= t->width) continue;
                if (sheet[sx + static_cast<ptrdiff_t>(r) * s->width])
                    out[tx + static_cast<ptrdiff_t>(ty) * t->width] = value;
            }
        }
    };
    walk(f, reinterpret_cast<const uchar*>(text), 0, false, colour, table, glyph,
         [&](int32_t c) { current = c; });
    Text_Print_Busy = 0;
}

void Print_Layout_Screen(const char* text, int32_t x, int32_t y, int32_t w, int32_t h, Font* font,
                         int32_t colour) {
    if (!ScreenRP || !font || w <= 0 || h <= 0) return;
    RastPort* strip = Open_Lock_RP(w, h, ScreenRP->bitmap->BitPlanes);
    if (!strip) return;
    Blit(ScreenRP, x, y, w, h, strip, 0, 0);
    Set_Font(strip, font, 16, 1);
    Print_Layout(strip, text, 0, 0, colour, nullptr);
    Blit(strip, 0, 0, w, h, ScreenRP, x, y);
    Free_RP(strip);
}

void Print_Layout_Old(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour,
                      const int32_t* table) {
    if (!rp || !text || !*text || !rp->font) return;
    Font* f = rp->font;
    Set_Font_Color(f, colour);
    // The line's width: the last tab's position and the text behind it.
    const auto* p = reinterpret_cast<const uchar*>(text);
    int32_t last_tab = 0;
    const char* after = text;
    for (const uchar* q = p; *q; ++q) {
        if (q[0] == '@' && q[1] == 'T') {
            int32_t number = 0;
            if ((q[2] == 'L' || q[2] == 'R' || q[2] == 'Z') && tab_number(q + 3, &number)) {
                last_tab = number;
                after = reinterpret_cast<const char*>(q + 7);
            }
        }
    }
    const int32_t W = last_tab + static_cast<int32_t>(Text_Width(f, after)) + 4;
    const int32_t H = f->height + 4;
    if (!Text_Line_RP || !Text_Edge_RP) return;
    Bar(Text_Line_RP, 0, 0, 640, 50, 0);
    Bar(Text_Edge_RP, 0, 0, 640, 50, 0);
    const int32_t origin = (rp->text_mode & 0x30) ? 1 : 0;
    auto glyph = [&](uchar c, int32_t pen) {
        Blit_Transp(f->converted, f->positions[c - f->first], 0, f->widths[c - f->first], f->height,
                    Text_Line_RP, pen, origin, 0);
    };
    walk(f, p, origin, true, colour, table, glyph, [&](int32_t c) { Set_Font_Color(f, c); });
    Blit(Text_Line_RP, 0, 0, W, H, Text_Edge_RP, 0, 0);
    if (rp->text_mode & 0x10) Outline_Picture(Text_Edge_RP, 1);
    if (rp->text_mode & 0x20) Outline_Picture(Text_Edge_RP, 0xFFFF);
    Blit_Transp(Text_Edge_RP, 0, 0, W, H, rp, x, y, 0);
}
