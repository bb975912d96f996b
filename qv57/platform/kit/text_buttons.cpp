// Text buttons (see text_buttons.h).
#include "platform/kit/text_buttons.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/system/files.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/kit_pixels.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/media/sound_fx.h"

// Draws menu items as 72 x 16 faces with a shadow and a centred label, and follows the mouse over
// them. The loader fills the shared picture slots below; the drawing routines paint whole lists
// into a picture, and the two select routines lay a hover or pressed look over single items on the
// screen. A look spreads 8 pixels beyond the face on each side, hence 88 x 32, and is taken off by
// copying the same area back from the caller's screen copy. That copy must therefore hold the menu
// without any highlight. Both select routines and the drawing share one highlight index.
RastPort* Text_Button_Faces[Text_Button_Colours] = {};
RastPort* Text_Button_Shadow = nullptr;
RastPort* Text_Hover_Mask = nullptr;
RastPort* Text_Pressed_Mask = nullptr;
RastPort* Text_Button_Layers[Text_Button_Colours][2] = {};
// Index of the item whose look is on the screen, -1 for none. It refers to whichever item array
// was passed last, so drawing a list resets it.
int32_t Text_Button_Highlight = -1;

using kit::Work_Picture;

namespace {

constexpr int32_t kWhite = 0xFFFF;

// In the low-memory mode only colours 0 and 7-10 have pictures.
int32_t item_colour(const Button& b) {
    // A colour beyond the table falls back to 0, so the result can index the picture arrays; in
    // low-memory mode 3 becomes 0 while 8 stays 8.
    int32_t c = b.colour < Text_Button_Colours ? b.colour : 0;
    if (Low_Memory_Mode && c >= 1 && c <= 6) c = 0;
    return c;
}
bool colour_loaded(int32_t c) {
    return !Low_Memory_Mode || c == 0 || c >= 7;
}

// A picture's font and text mode, kept while a routine prints with its own.
class Saved_Font {
public:
    explicit Saved_Font(RastPort* rp) : m_rp(rp), m_font(rp->font), m_mode(rp->text_mode) {}
    // Runs at the end of the scope, so early returns restore the font as well. The picture must
    // outlive this object.
    ~Saved_Font() {
        m_rp->font = m_font;
        m_rp->text_mode = m_mode;
    }

private:
    RastPort* m_rp;
    Font* m_font;
    int32_t m_mode;
};

// The label centred on (cx, cy) with its top 6 pixels above.
void print_label(RastPort* picture, const Button& b, int32_t cx, int32_t cy, int32_t colour) {
    if (!b.label || !Helv08) return;
    Set_Font(picture, Helv08, 16, 1);
    Print_Text(picture, b.label, cx - static_cast<int32_t>(Text_Width(Helv08, b.label)) / 2, cy - 6, colour);
}

// For each enabled item the order is shadow, face, pressed look, label: each layer covers the one
// before, and the label has to come last to stay readable.
void draw_items(RastPort* picture, Button* items, int32_t count) {
    Saved_Font saved(picture);
    Work_Picture shadow_area(72, 16, Screen_Depth), look(88, 32, Screen_Depth);
    for (int32_t i = 0; i < count; ++i) {
        Button& b = items[i];
        if (!b.enabled) continue;
        if (Text_Button_Shadow && Spielfunktionen[2] == 0 && !Low_Memory_Mode && shadow_area) {
            // The shadow is blended with what already lies in the picture, 3 pixels right and
            // down, so that area is fetched, darkened in the work picture and put back.
            Blit(picture, b.x + 3, b.y + 3, 72, 16, shadow_area.get(), 0, 0);
            Blende(shadow_area.get(), Text_Button_Shadow, shadow_area.get(), 0, 0, 2, 6);
            Blit(shadow_area.get(), 0, 0, 72, 16, picture, b.x + 3, b.y + 3);
        }
        const int32_t c = item_colour(b);
        if (Text_Button_Faces[c]) Blit_Transp(Text_Button_Faces[c], 0, 0, 72, 16, picture, b.x, b.y, 0);
        int32_t label = Text_Button_Label_Colour;
        if (b.selected) {
            if (look && Text_Pressed_Mask && Text_Button_Layers[c][0]) {
                Blit(picture, b.x - 8, b.y - 8, 88, 32, look.get(), 0, 0);
                Alpha_Blend(Text_Pressed_Mask, Text_Button_Layers[c][0], look.get(), look.get());
                Blit(look.get(), 0, 0, 88, 32, picture, b.x - 8, b.y - 8);
            }
            label = kWhite;
        }
        print_label(picture, b, b.x + 36, b.y + 8, label);
    }
    Text_Button_Highlight = -1;
}

// The 88 x 32 look of an item from the area of `from` at (x - 8, y - 8) into `look`.
bool build_look(RastPort* from, const Button& b, bool pressed, RastPort* area, RastPort* look) {
    RastPort* mask = pressed ? Text_Pressed_Mask : Text_Hover_Mask;
    RastPort* layer = Text_Button_Layers[item_colour(b)][0];
    if (!from || !area || !look || !mask || !layer) return false;
    Blit(from, b.x - 8, b.y - 8, 88, 32, area, 0, 0);
    Alpha_Blend(mask, layer, area, look);
    Saved_Font saved(look);
    print_label(look, b, 44, 16, kWhite);
    return true;
}

// State of one select call. Item positions are relative to the screen copy; adding (dx, dy) gives
// the screen position, so reads use the plain position and hit tests and screen blits the shifted
// one.
struct Poll {
    RastPort* screen_copy;
    Button* items;
    int32_t dx, dy;
    std::optional<Work_Picture> area, look;

    bool inside(int32_t i) {
        const Button& b = items[i];
        return Mouse_In_Rect(dx + b.x, dy + b.y, 72, 16) != 0;
    }
    void show(int32_t i, bool pressed) {
        // The work pictures are made on the first look shown, so a poll that draws nothing
        // allocates nothing.
        if (!area) {
            area.emplace(88, 32, Screen_Depth);
            look.emplace(88, 32, Screen_Depth);
        }
        const Button& b = items[i];
        if (build_look(screen_copy, b, pressed, area->get(), look->get()))
            Blit(look->get(), 0, 0, 88, 32, ScreenRP, dx + b.x - 8, dy + b.y - 8);
    }
    void restore(int32_t i) {
        if (!screen_copy || i < 0) return;
        const Button& b = items[i];
        Blit(screen_copy, b.x - 8, b.y - 8, 88, 32, ScreenRP, dx + b.x - 8, dy + b.y - 8);
    }
    // Where items overlap, the lowest index wins; disabled items are passed over.
    int32_t candidate(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (items[i].enabled && inside(i)) return i;
        return -1;
    }
};

// Only the exact value 1 counts as pressed; any other button state reads as released.
int32_t left_state() {
    return Get_Buttons() == 1 ? 1 : 0;
}

void click_sound() {
    if (Optionen_Sound[4] == 0) Play_Digi_File(Make_Path("fx08.wav", 4), 255, 0, -1, -1);
}

}  // namespace

RastPort* Load_Alpha1_Entry(int32_t n) {
    if (n < 0 || n > 45) return nullptr;
    // Entries 0 and 1 are masks of one byte per pixel (88 * 32 = 2816); later ones have two. Entry
    // 2 starts at 1 * 5632, just behind the two masks, and entry 3 at 11264.
    const int32_t offset = n < 2 ? n * 2816 : (n - 1) * 5632;
    const int32_t bytes = n < 2 ? 2816 : 5632;
    File_Handle f = fi_fopen(Make_Path("alpha1.img", 2), "rb");
    if (!f) return nullptr;
    RastPort* rp = Open_Lock_RP(88, 32, n < 2 ? 8 : Screen_Depth);
    // Refuses a picture whose pixel size differs from the entry's, since the read below would not
    // fit its plane.
    bool ok = rp && Bytes_Per_Pixel(rp->bitmap->BitPlanes) * 2816 == bytes;
    if (ok) {
        File_Seek(f, offset, 0);
        ok = fi_fread(rp->bitmap->plane, 1, bytes, f) == bytes;
    }
    fi_fclose(f);
    if (!ok && rp) rp = Free_RP(rp);
    return rp;
}

void Load_Text_Button_Pics() {
    if (Screen_Depth != 15 && Screen_Depth != 16) return;
    // Each layer is stored twice in a row, for 16 and for 15 bits. Colour 3, layer 1 at 15 bits is
    // entry 4 * 3 + 2 + 2 + 1 = 17.
    const int32_t own = Screen_Depth == 16 ? 0 : 1;
    for (int32_t c = 0; c < Text_Button_Colours; ++c) {
        if (!colour_loaded(c)) continue;
        // Slots already filled are kept, so a repeated call loads only what is absent.
        if (!Text_Button_Faces[c] && (Text_Button_Faces[c] = Load_Gfx(469 + c))) Make_Transparent(Text_Button_Faces[c]);
        for (int32_t k = 0; k < 2; ++k)
            if (!Text_Button_Layers[c][k]) Text_Button_Layers[c][k] = Load_Alpha1_Entry(4 * c + 2 + 2 * k + own);
    }
    if (!Text_Button_Shadow &&
        (Text_Button_Shadow = Load_All_Part(Make_Path("buttons.all", 2), All_Palette, Screen_Depth, 0, 400, 72, 16)))
        Make_Transparent(Text_Button_Shadow);
    if (!Text_Hover_Mask) Text_Hover_Mask = Load_Alpha1_Entry(0);
    if (!Text_Pressed_Mask) Text_Pressed_Mask = Load_Alpha1_Entry(1);
}

void Free_Text_Button_Pics() {
    for (auto& face : Text_Button_Faces)
        if (face) face = Free_RP(face);
    for (auto& layers : Text_Button_Layers)
        for (auto& layer : layers)
            if (layer) layer = Free_RP(layer);
    for (RastPort** p : {&Text_Button_Shadow, &Text_Hover_Mask, &Text_Pressed_Mask})
        if (*p) *p = Free_RP(*p);
}

void Draw_Pulldown(RastPort* picture, Button* items, int32_t count) {
    if (!picture || !items) return;
    draw_items(picture, items, count);
}

void Draw_Pulldown_At(RastPort* picture, Button* items, int32_t count, int32_t dx, int32_t dy) {
    if (!picture || !items) return;
    // The items hold screen positions here while the picture starts at (dx, dy). They are shifted
    // in place for the drawing and must be shifted back, as the array belongs to the caller.
    for (int32_t i = 0; i < count; ++i) items[i].x -= dx, items[i].y -= dy;
    draw_items(picture, items, count);
    for (int32_t i = 0; i < count; ++i) items[i].x += dx, items[i].y += dy;
}

void Draw_Pulldown_Saved(RastPort* picture, RastPort* background, Button* items, int32_t count) {
    if (!picture || !items) return;
    // Collects the rectangle around all enabled items. A single one at (100, 50) gives 92..188 by
    // 42..74, which takes in its shadow and pressed look.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int32_t i = 0; i < count; ++i) {
        if (!items[i].enabled) continue;
        x0 = std::min(x0, items[i].x - 8);
        y0 = std::min(y0, items[i].y - 8);
        x1 = std::max(x1, items[i].x + 88);
        y1 = std::max(y1, items[i].y + 24);
    }
    // Without an enabled item the limits are still at their extremes, and subtracting them would
    // overflow.
    if (x0 > x1) return;
    if (background) Blit(background, x0, y0, x1 - x0, y1 - y0, picture, x0, y0);
    draw_items(picture, items, count);
    if (ScreenRP && picture != ScreenRP) Blit(picture, x0, y0, x1 - x0, y1 - y0, ScreenRP, x0, y0);
}

void Draw_Pulldown_Item(RastPort* picture, Button* item, int32_t dx, int32_t dy) {
    if (!picture || !item) return;
    // Works on a copy, so the caller's item keeps its position. The hover look is blended onto the
    // picture itself, so nothing here can take it off again.
    Button b = *item;
    b.x -= dx;
    b.y -= dy;
    Work_Picture area(88, 32, Screen_Depth), look(88, 32, Screen_Depth);
    if (build_look(picture, b, false, area.get(), look.get())) Blit(look.get(), 0, 0, 88, 32, picture, b.x - 8, b.y - 8);
}

// Blocks while the pointer rests on an item and the button does not change. Returns the index when
// the button is released over the item it was held on, otherwise -1.
int32_t Pulldown_Select(RastPort* screen_copy, Button* items, int32_t count, int32_t dx, int32_t dy) {
    // An index left from a longer list would make restore read past this one.
    if (Text_Button_Highlight >= count) Text_Button_Highlight = -1;
    if (!items || !ScreenRP || !Text_Hover_Mask || !Text_Pressed_Mask) return -1;
    Poll poll{screen_copy, items, dx, dy, {}, {}};
    const int32_t i = poll.candidate(count);
    if (i < 0) return -1;
    int32_t state = Get_Buttons();
    if (state == 2) {
        while (Get_Buttons() == 2) {
        }
        state = 0;
    }
    for (;;) {
        // The look is already up and nothing is pressed, so the caller gets control back at once
        // instead of waiting here.
        if (i == Text_Button_Highlight && state != 1) return -1;
        if (state != 1 && Text_Button_Highlight >= 0 && Text_Button_Highlight != i) poll.restore(Text_Button_Highlight);
        poll.show(i, state == 1 || items[i].selected);
        bool inside;
        int32_t now;
        do {
            inside = poll.inside(i);
            now = left_state();
        } while (inside && now == state);
        // A press starts a second round with the pressed look, which waits for release or for the
        // pointer to leave. A button already down on entry skips this step and its sound, but its
        // release still counts.
        if (now == 1 && inside && state == 0) {
            click_sound();
            state = 1;
            continue;
        }
        const int32_t choice = now == 0 && inside && state == 1 ? i : -1;
        Text_Button_Highlight = i;
        // Leaving cancels the press: the choice is already -1, and the area comes back from the
        // screen copy.
        if (!inside) {
            poll.restore(i);
            Text_Button_Highlight = -1;
        }
        return choice;
    }
}

// The variant that does not wait: each call looks once and returns, so the caller has to keep
// calling it. What was shown last is carried over in the highlight index and the static flag.
int32_t Pulldown_Select_At(RastPort* screen_copy, Button* items, int32_t count, int32_t dx, int32_t dy) {
    static bool shown_pressed = false;
    if (Text_Button_Highlight >= count) Text_Button_Highlight = -1;
    if (!items || !ScreenRP || !Text_Hover_Mask || !Text_Pressed_Mask) return -1;
    Poll poll{screen_copy, items, dx, dy, {}, {}};
    const int32_t i = poll.candidate(count);
    if (i < 0) {
        if (Text_Button_Highlight >= 0) poll.restore(Text_Button_Highlight);
        Text_Button_Highlight = -1;
        return -1;
    }
    const int32_t first = left_state();
    if (i == Text_Button_Highlight && first == 0 && !shown_pressed) return -1;
    if (Text_Button_Highlight >= 0 && Text_Button_Highlight != i) poll.restore(Text_Button_Highlight);
    const bool pressed = first == 1 || items[i].selected;
    // Sounds once per press, not on every call while the button stays down on the same item.
    if (first == 1 && !(i == Text_Button_Highlight && shown_pressed)) click_sound();
    poll.show(i, pressed);
    Text_Button_Highlight = i;
    shown_pressed = first == 1;
    // The button is read a second time after drawing; a choice is reported when it was down at the
    // first reading and is up at this one, with the pointer still on the item.
    const int32_t second = left_state();
    if (first == 1 && second == 0 && poll.inside(i)) {
        shown_pressed = false;
        return i;
    }
    return -1;
}
