// The calculator (see calculator.h).
#include "platform/kit/calculator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/sheets.h"
#include "platform/kit/kit_pixels.h"
#include "platform/game_calls.h"
#include "platform/media/sound_fx.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Shows a movable number pad over the current screen and returns the number entered, or -1.
// Rechner_Eingabe loads the pictures and saves the screen, has Rechner_Vorschlaege fill eight
// suggestion fields, then calls Calculator::poll until it reports the end and puts the saved
// screen back. Keypad clicks and keys both end in act, which changes value through set_value and
// so redraws the entry field. The position and the suggestions are globals: the position outlives
// a call, so the pad opens where it was last left, while the fields are filled again each time.
int32_t Rechner_X = 218;
int32_t Rechner_Y = 148;
// -2 in an entry means the field is empty and cannot be taken.
int32_t Rechner_Felder[8];

namespace {

constexpr int32_t kLimit = 99999999;
constexpr int32_t kPanelW = 204, kPanelH = 184;

// Order matters: entries 0-8 are the digits 1-9, entry 9 is 0 and 10-14 follow Key_Action, as act
// and the picture numbers from 496 expect.
constexpr int32_t kKeys[15][2] = {{5, 97},   {37, 97},  {69, 97},   {5, 117},   {37, 117},
                                  {69, 117}, {5, 137},  {37, 137},  {69, 137},  {5, 157},
                                  {37, 157}, {69, 157}, {104, 157}, {136, 157}, {168, 157}};
// Fields 0 (title) to 9 (input), relative to the panel.
constexpr int32_t kFields[10][2] = {{12, 14},   {13, 37},  {12, 57},   {12, 77},   {108, 37},
                                    {108, 57}, {108, 77}, {108, 102}, {108, 122}, {108, 142}};

enum Key_Action { Digit_Keys = 10, Key_Delete = 10, Key_Start = 11, Key_Clear = 12, Key_OK = 13, Key_Cancel = 14 };

int32_t digit_count(int64_t v) {
    int32_t n = 0;
    for (; v > 0; v /= 10) ++n;
    return n;
}

struct Calculator {
    RastPort* screen = nullptr;  // the saved screen
    RastPort* panel = nullptr;
    RastPort* sheet = nullptr;
    RastPort* field_back = nullptr;
    RastPort* keys[15] = {};
    RastPort* marks[2] = {};  // the arrow marks of fields 7 and 8
    const char* title = "";
    int32_t min = 0, max = 0, start = 0;
    // Becomes -1 once the entry is cancelled; otherwise set_value holds it at max or below.
    int64_t value = 0;
    int32_t marked = -1;
    int32_t px = 0, py = 0;  // the pointer as this pass read it

    bool load() {
        screen = Open_Lock_RP(640, 480, Screen_Depth);
        panel = Load_Gfx(492);
        sheet = Load_Gfx(493);
        field_back = Load_Gfx(494);
        bool ok = screen && panel && sheet && field_back;
        // The load stands before && ok so that each key picture is tried even after a failure;
        // free_all releases whatever arrived.
        for (int k = 0; k < 15; ++k) ok = (keys[k] = Load_Gfx(496 + k)) && ok;
        if (!ok) return false;
        // The marks are cut before the panel is made transparent: their background is the panel's.
        for (int m = 0; m < 2; ++m) {
            marks[m] = Open_Lock_RP(14, 4, Screen_Depth);
            if (!marks[m]) return false;
            // Row 101 + 20 x m is one pixel above field 7 + m (102 and 122) and column 106 two
            // pixels left of it, the place where draw_field puts the mark back.
            Blit(panel, 106, 101 + 20 * m, 14, 4, marks[m], 0, 0);
        }
        Make_Transparent(panel);
        Blit(ScreenRP, 0, 0, 640, 480, screen, 0, 0);
        return true;
    }
    void free_all() {
        for (RastPort** p : {&screen, &panel, &sheet, &field_back, &marks[0], &marks[1]})
            if (*p) *p = Free_RP(*p);
        for (RastPort*& k : keys)
            if (k) k = Free_RP(k);
    }

    void draw_number(int32_t field, int64_t v) {
        const int32_t fx = Rechner_X + kFields[field][0], fy = Rechner_Y + kFields[field][1];
        char text[32] = "";
        // No thousands dots, text emptied first, at least one digit (0 shows as "0").
        Format_Number(text, static_cast<int32_t>(v), 0xC1);
        const auto len = static_cast<int32_t>(std::strlen(text));
        // Right-aligned in the 84-pixel field at 7 pixels a digit: "1234" starts at fx + 84 - 28 =
        // fx + 56, and its dot at fx + 63 lies between 1 and 2.
        Print_Sheet_Text(sheet, 7, 10, 32, 0, 0, ScreenRP, text, fx + 84 - 7 * len, fy + 1);
        // Single dots below the gaps stand for the thousands marks.
        kit::Work_Picture dot(1, 1, Screen_Depth);
        if (!dot) return;
        Bar(dot.get(), 0, 0, 1, 1, 20938);
        const int32_t digits = digit_count(v);
        if (digits > 3) Blit(dot.get(), 0, 0, 1, 1, ScreenRP, fx + 84 - 21, fy + 11);
        if (digits > 6) Blit(dot.get(), 0, 0, 1, 1, ScreenRP, fx + 84 - 42, fy + 11);
    }

    void draw_field(int32_t field) {
        const int32_t fx = Rechner_X + kFields[field][0], fy = Rechner_Y + kFields[field][1];
        const int32_t w = field == 0 ? 140 : 84;
        for (int32_t x = 0; x < w; x += 32) Blit(field_back, 0, 0, std::min(32, w - x), 12, ScreenRP, fx + x, fy);
        if (field == 0) {
            Set_Font(ScreenRP, Helv09, 16, 1);
            if (Helv09) Print_Text(ScreenRP, title, fx, fy, 0xFFFF);
            return;
        }
        if (field == 9) {
            if (value >= 0) {
                draw_number(9, value);
            } else {
                const char* cancelled = Text_Tabelle && Text_Tabelle[1102] ? Text_Tabelle[1102] : "";
                Set_Font(ScreenRP, Helv09, 16, 1);
                if (Helv09) Print_Text(ScreenRP, cancelled, fx + 84 - static_cast<int32_t>(Text_Width(Helv09, cancelled)), fy, 0xFFFF);
            }
            return;
        }
        const int32_t v = Rechner_Felder[field - 1];
        if (v != -2) draw_number(field, v);
        if (field != marked) return;
        if (field >= 7)
            Blit(marks[field - 7], 0, 0, 14, 4, ScreenRP, fx - 2, fy - 1);
        else
            Print_Sheet_Text(sheet, 7, 10, 32, 0, 0, ScreenRP, "->", fx, fy + 1);
    }

    void draw_panel() {
        Blit_Transp(panel, 0, 0, kPanelW, kPanelH, ScreenRP, Rechner_X, Rechner_Y, 0);
        for (int32_t f = 0; f < 10; ++f) draw_field(f);
    }

    void set_value(int64_t v) {
        // Only the upper bound is applied here; the lower one waits until OK, since a number being
        // typed starts out small.
        value = std::min<int64_t>(v, max);
        draw_field(9);
    }

    void click_sound(const char* name) {
        if (Optionen_Sound[6] == 0) Play_Digi_File(Make_Path(name, 4), 255, 0, -1, -1);
    }

    // A key's action; true when the entry ends.
    bool act(int32_t key) {
        if (key < Digit_Keys) {
            const int32_t digit = key == 9 ? 0 : key + 1;
            if (digit_count(value) < 10) set_value(value * 10 + digit);
            return false;
        }
        switch (key) {
            case Key_Delete:
                set_value(value / 10);
                return false;
            case Key_Start:
                set_value(start);
                return false;
            case Key_Clear:
                set_value(0);
                return false;
            case Key_OK:
                // Too small a number is raised to min and the pad stays open, so the user sees the
                // change and must confirm again.
                if (value < min) {
                    set_value(min);
                    return false;
                }
                return true;
            default:
                value = -1;
                draw_field(9);
                return true;
        }
    }

    // The pass's pointer reading against a rectangle, edges included as Mouse_In_Rect has them.
    bool at(int32_t x, int32_t y, int32_t w, int32_t h) const {
        // Both edges count, so neighbours share a column: at x = 37 from the panel's left, keys 0
        // and 1 both match and the search takes key 0.
        return x <= px && px <= x + w && y <= py && py <= y + h;
    }
    int32_t key_under_pointer() const {
        for (int32_t k = 0; k < 15; ++k)
            if (at(Rechner_X + kKeys[k][0], Rechner_Y + kKeys[k][1], 32, 20)) return k;
        return -1;
    }
    int32_t field_under_pointer() const {
        for (int32_t f = 1; f <= 9; ++f)
            if (at(Rechner_X + kFields[f][0], Rechner_Y + kFields[f][1], 84, 12)) return f;
        return -1;
    }

    void mark(int32_t field) {
        if (field == marked) return;
        const int32_t old = marked;
        // Set before draw_field(old), which would otherwise paint the mark again.
        marked = field;
        if (old >= 1) {
            // The old mark goes with the panel's look under the field.
            const int32_t fx = Rechner_X + kFields[old][0], fy = Rechner_Y + kFields[old][1];
            Blit(screen, fx - 2, fy - 1, 16, 14, ScreenRP, fx - 2, fy - 1);
            Blit_Transp(panel, kFields[old][0] - 2, kFields[old][1] - 1, 16, 14, ScreenRP, fx - 2, fy - 1, 0);
            draw_field(old);
        }
        if (field >= 1) draw_field(field);
    }

    // One pass of the loop; true when the entry ends. The pass reads the input once and acts on
    // that reading: every poll of the buttons also takes a pending key, so polling again for
    // each key and field could replace a key taken earlier in the pass, or see a click that the
    // pass's own reading did not.
    bool poll() {
        const int32_t buttons = Get_Buttons();
        const int32_t key = Input.key;
        px = Get_Mouse_X(), py = Get_Mouse_Y();
        if (key > 0) {
            Clear_Key_State();
            if (key >= '0' && key <= '9') return act(key == '0' ? 9 : key - '1');
            if (key == 8) return act(Key_Delete);
            if (key == 13) return act(Key_OK);
            if (key == 32) return act(Key_Clear);
            return false;
        }
        if (buttons == 2) {
            Wait_Release();
            return act(Key_Cancel);
        }
        const int32_t field = field_under_pointer();
        mark(field >= 1 && field <= 8 ? field : -1);
        if (buttons != 1) return false;
        if (at(Rechner_X, Rechner_Y, kPanelW, 30) && !Low_Memory_Mode) {
            int32_t nx = Rechner_X, ny = Rechner_Y;
            Move_Panel(screen, panel, Rechner_X, Rechner_Y, &nx, &ny);
            // Move_Panel leaves its blended panel on the screen, so all is restored first; the new
            // position must be stored before draw_panel, which draws from it.
            Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
            Rechner_X = nx, Rechner_Y = ny;
            draw_panel();
            return false;
        }
        if (const int32_t k = key_under_pointer(); k >= 0) {
            const int32_t kx = Rechner_X + kKeys[k][0], ky = Rechner_Y + kKeys[k][1];
            Blit(keys[k], 0, 0, 32, 20, ScreenRP, kx, ky);
            click_sound("fx14.wav");
            // The action runs after the release, wherever the pointer then is, with the key's
            // normal look back.
            Wait_Release();
            Blit_Transp(panel, kKeys[k][0], kKeys[k][1], 32, 20, ScreenRP, kx, ky, 0);
            return act(k);
        }
        if (field >= 1) {
            click_sound("fx15.wav");
            Wait_Release();
            if (field <= 8 && Rechner_Felder[field - 1] != -2) set_value(Rechner_Felder[field - 1]);
        }
        return false;
    }
};

}  // namespace

// Fills six suggestions, then min and max. A first of -2 spreads round values over the range, -1
// builds them around start, and any other first is continued by v x factor + step: 100 with factor
// 2 and step 0 gives 100, 200, 400, 800, 1600, 3200.
void Rechner_Vorschlaege(int32_t min, int32_t max, int32_t first, int32_t factor, int32_t step, int32_t start,
                         int32_t fields[8]) {
    max &= ~(1 << 30);
    start = std::min(start, max);
    if (factor <= 0) factor = 1;
    if (first == -2) {
        const int32_t span = max - min;
        // The unit is a power of ten near a seventh of the span: 0 to 1000 gives q = 14, so unit
        // 100, first (142 + 50) / 100 x 100 = 100 and step 100, hence 100 to 600.
        int32_t unit = 1;
        for (int32_t q = span / 70; q > 0; q /= 10) unit *= 10;
        first = (span / 7 + min + unit / 2) / unit * unit;
        step = unit * ((span / 7) / unit);
        factor = 1;
    } else if (first == -1) {
        int32_t s = start / factor * factor;
        step = 0;
        // Looks for a step of about a tenth of start: start 5000 with factor 1000 gives 0 at g =
        // 1000 and 500 at g = 100, so first is 3500 and start is the fourth suggestion.
        for (int32_t g = factor; g >= 10 && step == 0; g /= 10) step = g * (start / g / 10);
        if (step == 0) step = 1;
        if (start == 0) s = 1, step = 1;
        first = s - 3 * step;
        factor = 1;
    }
    max = std::min(max, kLimit);
    int64_t v = first;
    for (int32_t k = 0; k < 8; ++k) {
        // Values below min show as min, so min can repeat; above max they become -2.
        int64_t shown = std::max<int64_t>(v, min);
        if (k == 6) shown = min;
        if (k == 7) shown = max;
        fields[k] = shown > max ? -2 : static_cast<int32_t>(shown);
        v = std::min<int64_t>(v * factor + step, int64_t{1} << 40);
    }
}

// A failed load and a missing screen return -1 just as a cancel does, so callers cannot tell them
// apart.
int32_t Rechner_Eingabe(const char* title, int32_t min, int32_t max, int32_t first, int32_t factor, int32_t step,
                        int32_t start) {
    if (!ScreenRP) return -1;
    Calculator c;
    if (!c.load()) {
        c.free_all();
        return -1;
    }
    Anim_Clear(1);
    max &= ~(1 << 30);
    start = std::min(start, max);
    Rechner_Vorschlaege(min, max, first, factor, step, start, Rechner_Felder);
    c.title = title ? title : "";
    c.min = min;
    c.max = std::min(max, kLimit);
    c.start = std::min(start, kLimit);
    c.value = c.start;
    // The right limit is 564, not the screen's 640: x runs to 564 - 204 = 360 and y to 480 - 184 =
    // 296.
    Rechner_X = std::clamp(Rechner_X, 0, 564 - kPanelW);
    Rechner_Y = std::clamp(Rechner_Y, 0, 480 - kPanelH);
    // A key pressed before the pad opened must not count as its first digit.
    Clear_Key_State();
    c.draw_panel();
    while (!c.poll()) {
    }
    Blit(c.screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    const auto result = static_cast<int32_t>(c.value);
    c.free_all();
    Anim_Start(1);
    return result;
}

// Blocks while any mouse button is down and draws the panel blended; the caller draws the final
// panel.
void Move_Panel(RastPort* saved_screen, RastPort* panel, int32_t x, int32_t y, int32_t* new_x, int32_t* new_y) {
    if (new_x) *new_x = x;
    if (new_y) *new_y = y;
    if (!saved_screen || !panel || !ScreenRP) return;
    const int32_t w = panel->bitmap->width, h = panel->bitmap->height;
    Set_Pointer(KrzPointer);
    kit::Work_Picture blended(w, h, Screen_Depth);
    // The grip stays fixed: grabbed 32 pixels in at x = 218, a pointer at 300 puts the panel at
    // 268.
    const int32_t grab_x = Get_Mouse_X() - x, grab_y = Get_Mouse_Y() - y;
    while (Get_Buttons() != 0) {
        // std::clamp needs its upper bound not below the lower, hence the max with 0 for a panel
        // wider than 564.
        const int32_t nx = std::clamp(Get_Mouse_X() - grab_x, 0, std::max(564 - w, 0));
        const int32_t ny = std::clamp(Get_Mouse_Y() - grab_y, 0, std::max(480 - h, 0));
        if (nx == x && ny == y) continue;
        // The union of the old and the new place, from the saved screen with the panel over it.
        const int32_t ux = std::min(x, nx), uy = std::min(y, ny);
        const int32_t uw = std::max(x, nx) + w - ux, uh = std::max(y, ny) + h - uy;
        kit::Work_Picture area(uw, uh, Screen_Depth);
        if (area && blended) {
            Blit(saved_screen, ux, uy, uw, uh, area.get(), 0, 0);
            Blit(saved_screen, nx, ny, w, h, blended.get(), 0, 0);
            Blende(blended.get(), panel, blended.get(), 0, 0, 2, 8);
            Blit(blended.get(), 0, 0, w, h, area.get(), nx - ux, ny - uy);
            Blit(area.get(), 0, 0, uw, uh, ScreenRP, ux, uy);
        }
        x = nx, y = ny;
    }
    if (new_x) *new_x = x;
    if (new_y) *new_y = y;
    Set_Pointer(StdPointer);
}
