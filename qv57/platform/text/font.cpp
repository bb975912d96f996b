// ".fnt" fonts: reading, conversion of the glyph sheet to the screen depth, recolouring of
// the shared sheet, measuring and printing.
#include "platform/text/font.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/system/console.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

char Line_Buffer[256];
RastPort* Text_Line_RP = nullptr;
RastPort* Text_Edge_RP = nullptr;
RastPort* Text_Strip_RP = nullptr;
uint8_t Text_Print_Busy = 0;

namespace {

bool in_range(const Font* f, uint8_t c) {
    return c >= f->first && c <= f->last;
}

bool read_all(File_Handle file, void* buffer, int32_t n) {
    return fi_fread(buffer, 1, n, file) == n;
}

// The glyph's x and width, kept inside the sheet (a damaged table cannot reach past it).
bool glyph(const Font* f, uint8_t c, int32_t* x, int32_t* w) {
    const int32_t i = c - f->first;
    *x = f->positions[i];
    *w = f->widths[i];
    const int32_t sheet_w = f->converted->bitmap->width;
    if (*x >= sheet_w)
        *w = 0;
    else if (*x + *w > sheet_w)
        *w = sheet_w - *x;
    return true;
}

void recolour(Font* f, int32_t colour) {
    if (!f || !f->sheet || f->sheet->bitmap->BitPlanes != 1) return;
    const int32_t c = Font_Sheet_Colour(f->converted->bitmap->BitPlanes, colour);
    if (c == 0 || c == f->ink) return;
    Swap_Color(f->converted, 0, 0, f->converted->bitmap->width, f->converted->bitmap->height, f->ink, c);
    f->ink = c;
}

}  // namespace

int32_t Font_Sheet_Colour(int32_t depth, int32_t colour) {
    const auto c = static_cast<uint16_t>(colour);
    if (depth == 8) return Nearest_Color(Match_Palette, (c >> 11) * 2, (c >> 5) & 63, (c & 31) * 2);
    if (depth == 15) return Rgb565_To_555(c);
    return c;
}

Font* Open_Font(const char* path, int32_t palette_flag, int32_t depth) {
    File_Handle file = fi_fopen(path, "rb");
    if (!file) return nullptr;
    Font* f = static_cast<Font*>(M_Alloc(static_cast<int32_t>(sizeof(Font))));
    bool ok = f != nullptr;
    if (f) std::memset(f, 0, sizeof(Font));
    uint8_t header[8];
    ok = ok && read_all(file, header, 4);
    if (ok && palette_flag) {
        f->palette = static_cast<uint8_t*>(M_Alloc(768));
        ok = f->palette && read_all(file, f->palette, 768);
        if (ok) {
            bool any = false;
            for (int i = 0; i < 768; ++i) any = any || f->palette[i];
            if (!any) {
                M_Free(f->palette);
                f->palette = nullptr;
            }
        }
    } else if (ok) {
        uint8_t skip[768];
        ok = read_all(file, skip, 768);
    }
    int32_t n = 0, sheet_w = 0;
    if (ok) {
        ok = read_all(file, header, 6);
        f->first = header[0];
        f->last = header[1];
        f->height = header[2] | (header[3] << 8);
        f->value = static_cast<int16_t>(header[4] | (header[5] << 8));
        n = f->last - f->first + 1;
        // A font whose range runs backwards or whose glyphs have no height is refused.
        ok = ok && n > 0 && f->height > 0;
    }
    if (ok) {
        f->positions = static_cast<uint16_t*>(M_Alloc(2 * n));
        f->widths = static_cast<uint8_t*>(M_Alloc(n));
        ok = f->positions && f->widths;
        uint8_t* raw = ok ? static_cast<uint8_t*>(M_Alloc(2 * n)) : nullptr;
        ok = ok && raw && read_all(file, raw, 2 * n) && read_all(file, f->widths, n);
        if (ok)
            for (int32_t i = 0; i < n; ++i)
                f->positions[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        if (raw) M_Free(raw);
        ok = ok && read_all(file, header, 3);
        sheet_w = ok ? header[0] | (header[1] << 8) : 0;
        ok = ok && sheet_w > 0;
    }
    if (ok) {
        f->sheet = Open_Lock_RP(sheet_w, f->height, 8);
        ok = f->sheet != nullptr;
    }
    if (ok) {
        f->sheet->bitmap->BitPlanes = 1;
        // A short file gives no font: its glyphs would be undefined.
        ok = read_all(file, f->sheet->bitmap->plane, sheet_w * f->height);
    }
    fi_fclose(file);
    if (ok) {
        f->converted = Open_Lock_RP(sheet_w, f->height, depth);
        ok = f->converted != nullptr;
    }
    if (!ok) return Free_Font(f);
    f->spacing = 1;
    uint8_t* pal = f->sheet->bitmap->palette;
    if (f->palette) {
        std::memcpy(pal, f->palette, 768);
    } else {
        std::memset(pal, 0, 768);
        pal[3] = pal[4] = pal[5] = 255;
    }
    if (depth == 8) {
        f->sheet->bitmap->BitPlanes = 8;
        Blit(f->sheet, 0, 0, sheet_w, f->height, f->converted, 0, 0);
        f->sheet->bitmap->BitPlanes = 1;
        f->ink = 1;
    } else if (depth == 15 || depth == 16) {
        if (!Convert_Picture(f->sheet, f->converted, 0)) Std_Printf("Open_Font: Error while remapping\n");
        f->ink = 0xFFFF;
    }
    return f;
}

Font* Free_Font(Font* font) {
    if (!font) return nullptr;
    if (font->sheet) Free_RP(font->sheet);
    if (font->converted) Free_RP(font->converted);
    if (font->palette) M_Free(font->palette);
    if (font->positions) M_Free(font->positions);
    if (font->widths) M_Free(font->widths);
    M_Free(font);
    return nullptr;
}

int Open_Text_Buffers() {
    if (!ScreenRP) return 0;
    const int32_t depth = ScreenRP->bitmap->BitPlanes;
    Text_Line_RP = Open_Lock_RP(640, 50, depth);
    Text_Edge_RP = Open_Lock_RP(640, 50, depth);
    if (!Text_Strip_RP) Text_Strip_RP = Open_Lock_RP(640, 15, depth);
    if (Text_Line_RP && Text_Edge_RP && Text_Strip_RP) return 1;
    Free_Text_Buffers();
    return 0;
}

void Free_Text_Buffers() {
    if (Text_Line_RP) Text_Line_RP = Free_RP(Text_Line_RP);
    if (Text_Edge_RP) Text_Edge_RP = Free_RP(Text_Edge_RP);
    if (Text_Strip_RP) Text_Strip_RP = Free_RP(Text_Strip_RP);
}

int32_t Set_Font(RastPort* rp, Font* font, int32_t mode, int32_t spacing) {
    if (rp) {
        rp->font = font;
        rp->text_mode = mode;
    }
    if (font) font->spacing = spacing;
    return mode;
}

void Set_Font_Color(Font* font, int32_t colour) {
    recolour(font, colour);
}

uint32_t Text_Width(const Font* font, const char* text) {
    if (!font || !text) return 0;
    uint32_t w = 0;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p == '@' || !in_range(font, *p)) continue;
        w += static_cast<uint32_t>(font->widths[*p - font->first] + font->spacing);
    }
    return w;
}

void Print_Text(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !text || !*text || !rp->font) return;
    Font* f = rp->font;
    recolour(f, colour);
    const int32_t W = static_cast<int32_t>(Text_Width(f, text)) + 4;
    const int32_t H = f->height + 4;
    if (!Text_Line_RP || !Text_Edge_RP) return;
    Bar(Text_Line_RP, 0, 0, 640, 50, 0);
    Bar(Text_Edge_RP, 0, 0, 640, 50, 0);
    int32_t pen = (rp->text_mode & 0x30) ? 1 : 0;
    const int32_t top = pen;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p == '@' || !in_range(f, *p)) continue;
        int32_t gx, gw;
        glyph(f, *p, &gx, &gw);
        Blit_Transp(f->converted, gx, 0, gw, f->height, Text_Line_RP, pen, top, 0);
        pen += f->widths[*p - f->first] + f->spacing;
    }
    Blit(Text_Line_RP, 0, 0, W, H, Text_Edge_RP, 0, 0);
    if (rp->text_mode & 0x10) Outline_Picture(Text_Edge_RP, 1);
    if (rp->text_mode & 0x20) Outline_Picture(Text_Edge_RP, 0xFFFF);
    Blit_Transp(Text_Edge_RP, 0, 0, W, H, rp, x, y, 0);
}

void Print_Right(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !rp->font) return;
    Print_Text(rp, text, x - static_cast<int32_t>(Text_Width(rp->font, text)), y, colour);
}

void Print_Text_Direct(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (Text_Print_Busy) return;
    if (!rp || !text || !*text || !rp->font) return;
    Text_Print_Busy = 1;
    struct Clear {
        ~Clear() { Text_Print_Busy = 0; }
    } clear;
    if (rp == ScreenRP || rp->text_mode != 0) {
        Print_Text(rp, text, x, y, colour);
        return;
    }
    Font* f = rp->font;
    BitMap* t = rp->bitmap;
    BitMap* s = f->converted->bitmap;
    const int32_t tbpp = Bytes_Per_Pixel(t->BitPlanes == 1 ? 8 : t->BitPlanes);
    const int32_t c = Font_Sheet_Colour(t->BitPlanes, colour);
    // Glyph pixels outside the target are clipped.
    auto put = [&](int32_t px, int32_t py, int32_t value) {
        if (px < 0 || py < 0 || px >= t->width || py >= t->height) return;
        if (tbpp == 2)
            reinterpret_cast<uint16_t*>(t->plane)[px + static_cast<ptrdiff_t>(py) * t->width] =
                static_cast<uint16_t>(value);
        else if (tbpp == 1)
            t->plane[px + static_cast<ptrdiff_t>(py) * t->width] = static_cast<uint8_t>(value);
    };
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p == '%') {
            const int32_t bytes = f->spacing + 11;
            for (int32_t r = 0; r < f->height; ++r) {
                const int32_t py = y + r;
                if (py < 0 || py >= t->height) continue;
                const int32_t from = std::max(0, x * tbpp), to = std::min(t->row_bytes, x * tbpp + bytes);
                if (to > from)
                    std::memset(t->plane + static_cast<ptrdiff_t>(py) * t->row_bytes + from, 0,
                                static_cast<size_t>(to - from));
            }
            x += f->spacing + 5;
            continue;
        }
        if (!in_range(f, *p)) continue;
        int32_t gx, gw;
        glyph(f, *p, &gx, &gw);
        const int32_t advance = f->widths[*p - f->first];
        if (x + advance + 2 > 639) break;
        for (int32_t r = 0; r < f->height; ++r)
            for (int32_t col = 0; col < gw; ++col) {
                const int32_t sp = gx + col + r * s->width;
                if (s->BitPlanes == 8) {
                    put(x + col, y + r, s->plane[sp]);
                } else if (reinterpret_cast<uint16_t*>(s->plane)[sp]) {
                    put(x + col, y + r, c);
                }
            }
        x += advance + f->spacing;
    }
}

void Print_Centered_At(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !text || !*text || !rp->font) return;
    Font* f = rp->font;
    recolour(f, colour);
    int32_t pen = x - static_cast<int32_t>(Text_Width(f, text)) / 2;
    const int32_t top = y - f->height / 2;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (!in_range(f, *p)) continue;
        int32_t gx, gw;
        glyph(f, *p, &gx, &gw);
        Blit_Transp(f->converted, gx, 0, gw, f->height, rp, pen, top, 0);
        pen += f->widths[*p - f->first] + f->spacing;
    }
}

int32_t Print_Trace_Text(RastPort* rp, Font* font, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !font || !text) return 0;
    if (colour != 0 && colour != font->ink) {
        Swap_Color(font->converted, 0, 0, font->converted->bitmap->width, font->converted->bitmap->height,
                   font->ink, colour);
        font->ink = colour;
    }
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p < 32 || *p > font->last || *p < font->first) continue;
        const int32_t entry = *p - font->first;
        int32_t gx, gw;
        glyph(font, *p, &gx, &gw);
        Blit_Transp(font->converted, gx, 0, gw, font->height, rp, x, y, 0);
        x += font->widths[entry] + font->spacing;
    }
    return static_cast<int32_t>(std::strlen(text));
}
