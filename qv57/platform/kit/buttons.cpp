// Icon buttons (see buttons.h).
#include "platform/kit/buttons.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/display/blit.h"
#include "platform/system/clock_dial.h"
#include "platform/display/effects.h"
#include "platform/system/files.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/kit_pixels.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/media/sound_fx.h"

// Draws round icon buttons into pictures and runs the pointer over them on the screen.
// Load_Button_Pics fills the shared pictures that both the drawing and Button_Select blend with,
// so it has to run first. draw_buttons paints the resting look of an array; Button_Select then
// lays the hover or pressed look over the caller's clean copy of the screen and puts that copy
// back when the pointer leaves. Button_Highlight carries the highlighted index between calls, and
// drawing an array resets it.
RastPort* Button_Face = nullptr;
RastPort* Button_Shadow = nullptr;
RastPort* Button_Mask_A = nullptr;
RastPort* Button_Mask_B = nullptr;
RastPort* Button_Pressed_Layer = nullptr;
RastPort* Button_Hover_Layer = nullptr;
int32_t Button_Highlight = -1;

using kit::Work_Picture;

namespace {

int32_t colour(int n) {
    return static_cast<int32_t>(Colour_Table[n]);
}

// The area of (x, y, w, h) of a picture blended with an overlay in the transparent mode.
void blend_area(RastPort* picture, int32_t x, int32_t y, RastPort* work, RastPort* overlay, int32_t level) {
    if (!work || !overlay) return;
    // The size comes from work, so a 48 x 48 work picture limits the blend to the button's own
    // square.
    const int32_t w = work->bitmap->width, h = work->bitmap->height;
    Blit(picture, x, y, w, h, work, 0, 0);
    Blende(work, overlay, work, 0, 0, 2, level);
    Blit(work, 0, 0, w, h, picture, x, y);
}

}  // namespace

RastPort* Load_Button_Face(int32_t style) {
    RastPort* rp = Load_Gfx(style == 0 ? 167 : 168);
    if (rp) Make_Transparent(rp);
    return rp;
}

RastPort* Load_Button_Shadow() {
    RastPort* rp = Load_Gfx(169);
    if (rp) Make_Transparent(rp);
    return rp;
}

RastPort* Load_Alpha_Shape(int32_t n) {
    if (n < 0 || n > 5) return nullptr;
    // Entries 0 and 1 take 4,096 bytes each and the later ones 8,192, so n = 3 starts at (3 - 2) x
    // 8,192 + 8,192 = 16,384.
    const int32_t offset = n < 2 ? n * 4096 : (n - 2) * 8192 + 8192;
    const int32_t bytes = n < 2 ? 4096 : 8192;
    File_Handle f = fi_fopen(Make_Path("alpha0.img", 2), "rb");
    if (!f) return nullptr;
    RastPort* rp = Open_Lock_RP(64, 64, n < 2 ? 8 : Screen_Depth);
    // The entry is read straight into the bitmap, so its 4,096 pixels must take exactly the
    // entry's bytes; any other pixel size is refused before reading.
    bool ok = rp && Bytes_Per_Pixel(rp->bitmap->BitPlanes) * 4096 == bytes;
    if (ok) {
        File_Seek(f, offset, 0);
        ok = fi_fread(rp->bitmap->plane, 1, bytes, f) == bytes;
    }
    fi_fclose(f);
    if (!ok && rp) rp = Free_RP(rp);
    return rp;
}

// Loads only what is missing, so it can be called again after a partial load.
void Load_Button_Pics() {
    if (Screen_Depth == 8) return;
    if (!Button_Face) Button_Face = Load_Button_Face(0);
    // Low-memory mode shows hover, press and selection by label colour alone and needs none of the
    // blend pictures.
    if (Low_Memory_Mode) return;
    if (!Button_Shadow) Button_Shadow = Load_Button_Shadow();
    if (!Button_Mask_A) Button_Mask_A = Load_Alpha_Shape(0);
    if (!Button_Mask_B) Button_Mask_B = Load_Alpha_Shape(1);
    if (!Button_Pressed_Layer) Button_Pressed_Layer = Load_Alpha_Shape(Screen_Depth == 16 ? 2 : 3);
    if (!Button_Hover_Layer) Button_Hover_Layer = Load_Alpha_Shape(Screen_Depth == 16 ? 4 : 5);
}

void Free_Button_Pics() {
    for (RastPort** p : {&Button_Face, &Button_Shadow, &Button_Mask_A, &Button_Mask_B, &Button_Pressed_Layer,
                         &Button_Hover_Layer})
        if (*p) *p = Free_RP(*p);
}

void Print_Button_Label(RastPort* picture, const Button* button, int32_t cx, int32_t cy, int32_t colour) {
    if (!picture || !button || !button->label) return;
    char buffer[257];
    std::strncpy(buffer, button->label, 256);
    buffer[256] = 0;
    const char* lines[3] = {buffer, nullptr, nullptr};
    int count = 1;
    // Splitting stops at three lines; a third '@' stays in the text.
    for (char* p = buffer; *p && count < 3; ++p)
        if (*p == '@') {
            *p = 0;
            lines[count++] = p + 1;
        }
    Set_Font(picture, Helv09, 16, 1);
    if (!Helv09) return;
    // Lines are 10 pixels apart and centred on cy: three start at cy - 14, cy - 4 and cy + 6.
    const int32_t top = count == 1 ? -4 : count == 2 ? -9 : -14;
    for (int k = 0; k < count; ++k) {
        const auto width = static_cast<int32_t>(Text_Width(Helv09, lines[k]));
        Print_Text(picture, lines[k], cx - width / 2, cy + top + 10 * k, colour);
    }
}

namespace {

void draw_buttons(RastPort* picture, RastPort* background, Button* buttons, int32_t count) {
    Work_Picture w48(48, 48, Screen_Depth), w64(64, 64, Screen_Depth), w64b(64, 64, Screen_Depth);
    for (int32_t i = 0; i < count; ++i) {
        Button& b = buttons[i];
        // The 64 x 64 area reaches 8 pixels past the button on each side, which covers the shadow
        // and the pressed look.
        if (background) Blit(background, b.x - 8, b.y - 8, 64, 64, picture, b.x - 8, b.y - 8);
        if (Spielfunktionen[2] == 0 && !Low_Memory_Mode) blend_area(picture, b.x + 6, b.y + 6, w48.get(), Button_Shadow, 6);
        // A disabled button gets a blended face and no label, and skips its selected look.
        if (!b.enabled) {
            blend_area(picture, b.x, b.y, w48.get(), Button_Face, 6);
            continue;
        }
        if (Button_Face) Blit_Transp(Button_Face, 0, 0, 48, 48, picture, b.x, b.y, 0);
        Print_Button_Label(picture, &b, b.x + 24, b.y + 24, colour(25));
        if (!b.selected) continue;
        if (Low_Memory_Mode) {
            RastPort* on = background && ScreenRP ? ScreenRP : picture;
            if (on != picture) Set_Font(on, Helv09, 32, 1);
            Print_Button_Label(on, &b, b.x + 24, b.y + 24, colour(16));
        } else if (w64 && Button_Mask_B && Button_Pressed_Layer) {
            Blit(picture, b.x - 8, b.y - 8, 64, 64, w64.get(), 0, 0);
            Alpha_Blend(Button_Mask_B, Button_Pressed_Layer, w64.get(), w64.get());
            Blit(w64.get(), 0, 0, 64, 64, picture, b.x - 8, b.y - 8);
            // The blend has gone over the first label, so it is printed again.
            Print_Button_Label(picture, &b, b.x + 24, b.y + 24, colour(25));
        }
    }
    // The old highlight no longer matches the redrawn buttons, so the next Button_Select must not
    // try to restore it.
    Button_Highlight = -1;
}

}  // namespace

void Draw_Buttons(RastPort* picture, Button* buttons, int32_t count) {
    if (!picture || !buttons) return;
    Set_Font(picture, Helv09, 32, 1);
    draw_buttons(picture, nullptr, buttons, count);
}

void Draw_Buttons_Over(RastPort* picture, RastPort* background, Button* buttons, int32_t count) {
    if (!picture || !buttons || !background) return;
    Set_Font(picture, Helv09, 32, 1);
    draw_buttons(picture, background, buttons, count);
}

namespace {

struct Select_Call {
    RastPort* screen_copy;
    Button* buttons;
    Work_Picture* area = nullptr;
    Work_Picture* look = nullptr;

    // The button's look on the screen: hover (mask A, hover layer) or pressed (mask B,
    // pressed layer), with the label in the look's colour.
    void draw(int32_t i, bool pressed, int32_t label_colour) {
        const Button& b = buttons[i];
        RastPort* a = area->get();
        RastPort* l = look->get();
        if (!a || !l) return;
        if (Low_Memory_Mode) {
            if (!screen_copy) return;
            Blit(screen_copy, b.x - 8, b.y - 8, 64, 64, l, 0, 0);
        } else {
            if (screen_copy) Blit(screen_copy, b.x - 8, b.y - 8, 64, 64, a, 0, 0);
            RastPort* mask = pressed ? Button_Mask_B : Button_Mask_A;
            RastPort* layer = pressed ? Button_Pressed_Layer : Button_Hover_Layer;
            if (!mask || !layer) return;
            Alpha_Blend(mask, layer, a, l);
        }
        // The button starts 8 pixels into the 64 x 64 area, so its centre is 24 + 8 = 32.
        Print_Button_Label(l, &b, 32, 32, label_colour);
        Blit(l, 0, 0, 64, 64, ScreenRP, b.x - 8, b.y - 8);
    }
    void restore(int32_t i) {
        if (!screen_copy || i < 0) return;
        const Button& b = buttons[i];
        Blit(screen_copy, b.x - 8, b.y - 8, 64, 64, ScreenRP, b.x - 8, b.y - 8);
    }
};

// The left button's state: a right button counts as none.
int32_t left_state() {
    return Get_Buttons() == 1 ? 1 : 0;
}

void redraw_dial() {
    if (BackgroundRP) Uhr_Zeichnen(BackgroundRP);
    if (Background2RP) Uhr_Zeichnen(Background2RP);
}

}  // namespace

// Returns quickly while the pointer is on no choosable button or rests on the one already
// highlighted. Otherwise it blocks until the pointer leaves or a press is released, so the
// caller's loop stands still meanwhile. A choice needs the left button released inside the circle;
// leaving while it is held gives -1.
int32_t Button_Select(RastPort* screen_copy, Button* buttons, int32_t count) {
    // The index may come from a longer array polled before.
    if (Button_Highlight >= count) Button_Highlight = -1;
    if (!buttons || !ScreenRP) return -1;
    if (!Low_Memory_Mode && (!Button_Mask_A || !Button_Mask_B || !Button_Pressed_Layer)) return -1;
    int32_t choice = -1;
    std::optional<Work_Picture> area, look;
    Select_Call call{screen_copy, buttons};
    int32_t state = 0;
    for (int32_t i = 0; i < count; ++i) {
        Button& b = buttons[i];
        const int32_t cx = b.x + 24, cy = b.y + 24;
        if (!b.enabled || b.selected || !Mouse_In_Circle(cx, cy, 48)) continue;
        // The work pictures are made at the first hit only, so a poll that hits nothing allocates
        // none.
        if (!area) {
            area.emplace(64, 64, Screen_Depth);
            look.emplace(64, 64, Screen_Depth);
            call.area = &*area;
            call.look = &*look;
            for (Work_Picture* w : {call.area, call.look})
                if (*w) Bar(w->get(), 0, 0, 64, 64, 0);
            state = Get_Buttons();
            if (state == 2) {
                // A held right button is waited out and then counts as no button.
                while (Get_Buttons() == 2) {
                }
                state = 0;
            }
        }
        bool ended = false;
        for (;;) {
            if (i == 8) redraw_dial();
            const bool missing = !*area || !*look;
            // Highlighted and not pressed: nothing to redraw. This leaves ended unset, so the
            // remaining buttons are still tested.
            if (i == Button_Highlight && (state != 1 || missing)) break;
            if (state != 1 && Button_Highlight >= 0 && Button_Highlight != i) call.restore(Button_Highlight);
            const bool pressed = state == 1;
            if (pressed)
                call.draw(i, true, Low_Memory_Mode ? colour(16) : colour(27));
            else
                call.draw(i, false, Low_Memory_Mode ? colour(27) : colour(25));
            bool inside;
            int32_t now;
            for (;;) {
                inside = Mouse_In_Circle(cx, cy, 48) != 0;
                now = left_state();
                if (!inside || now != state) break;
                // When the dial has been redrawn, button 8 gets its look again; the flag is
                // cleared whichever button is under the pointer.
                if (Uhr.drawn.load()) {
                    if (i == 8 && !Low_Memory_Mode) call.draw(8, false, colour(27));
                    Uhr.drawn = 0;
                }
            }
            // A press inside loops back with state 1, so the pressed look is drawn before waiting
            // for the release.
            if (now == 1 && inside && !pressed) {
                if (Optionen_Sound[5] == 0) Play_Digi_File(Make_Path("fx10.wav", 4), 255, 0, -1, -1);
                state = 1;
                continue;
            }
            // Arriving with the left button already held also starts in the pressed state, so a
            // release here chooses too.
            if (now == 0 && inside && pressed) choice = i;
            Button_Highlight = i;
            if (!inside) {
                call.restore(i);
                Button_Highlight = -1;
            }
            ended = true;
            break;
        }
        if (ended) break;
    }
    return choice;
}

void Clear_Buttons(Button* buttons, int32_t count) {
    if (!buttons) return;
    // Places and colours are left alone, so an array can be relabelled without laying it out
    // again.
    for (int32_t i = 0; i < count; ++i) {
        buttons[i].label = "";
        buttons[i].enabled = 0;
        buttons[i].selected = 0;
    }
}
