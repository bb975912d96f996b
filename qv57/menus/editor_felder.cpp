// The editor's hover fields and the polls of the Allgemein and Zusatzspieler tabs.
#include <cstring>

#include "menus/editor.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/shapes.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Tracks which screen fields the pointer is over and turns a press on one into a code. The
// Hot_Area functions all go through feld, which lights a field when the pointer enters, puts the
// background back when it leaves and reports a held button. The two tab polls run their rectangles
// through them and return the pressed field's code, or -1. A state belongs to one rectangle, so
// the polls keep to separate ranges: 0 to 49 and 51 to 110.
int32_t Editor_Felder[256];
int32_t Editor_Feld_Knopf = 0;

// Zero means not yet painted: the next poll then draws the field once, lit or plain, wherever the
// pointer is.
void Editor_Felder_Zuruecksetzen() { std::memset(Editor_Felder, 0, sizeof Editor_Felder); }

namespace {

enum class Art { Links, Beide, Blende };

// The state is 0 after a reset, 1 while hovered and -1 otherwise. Painting happens only on a
// change, or the blend would be laid over itself at every poll.
int32_t feld(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, Art art, int32_t mx = 0,
             int32_t my = 0) {
    if (Mouse_In_Rect(x, y, w, h)) {
        if (*state == 0 || *state == -1) {
            // mx and my widen the painted area, not the hit test. The restoring blit needs the
            // same margins, or a lit rim would stay.
            if (art == Art::Blende) Blend_Colour(ScreenRP, x - mx, y - my, w + 2 * mx, h + 2 * my, Editor_Farbe(27), 50);
            else Fill_Mask_Colour(ScreenRP, Editor_Textebene(), x, y, w, h, Editor_Farbe(colour));
        }
        *state = 1;
    } else {
        if ((*state == 0 || *state == 1) && Background2RP)
            Blit(Background2RP, x - mx, y - my, w + 2 * mx, h + 2 * my, ScreenRP, x - mx, y - my);
        *state = -1;
    }
    if (*state < 0) return -1;
    // The comma stores the button, then returns the state, here 1. Editor_Feld_Knopf keeps its old
    // value without a press, so read it only after a hit.
    if (Get_Buttons() == 1) return Editor_Feld_Knopf = 1, *state;
    if (art == Art::Beide && Get_Buttons() == 2) return Editor_Feld_Knopf = 2, *state;
    return -1;
}

}  // namespace

int32_t Hot_Area(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    return feld(state, x, y, w, h, colour, Art::Links);
}

int32_t Hot_Area_Two_Buttons(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    return feld(state, x, y, w, h, colour, Art::Beide);
}

int32_t Hot_Area_Blend(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mx, int32_t my, int32_t) {
    return feld(state, x, y, w, h, 27, Art::Blende, mx, my);
}

int32_t Allgemein_Klick() {
    int32_t* s = Editor_Felder;
    int32_t result = -1;
    // The club fields, the highest code pressed first: name, stadium, swap, region, crest.
    struct Einzeln {
        int32_t code, x, y, w, h;
    };
    static const Einzeln einzeln[] = {
        {9, 333, 77, 56, 56}, {8, 101, 77, 56, 56}, {7, 456, 116, 84, 16}, {6, 224, 116, 84, 16},
        {5, 332, 134, 60, 16}, {4, 100, 134, 60, 16}, {3, 162, 134, 146, 16}, {2, 394, 134, 146, 16},
        {1, 394, 80, 146, 16}, {0, 162, 80, 146, 16},
    };
    for (const Einzeln& e : einzeln) {
        // Polling goes on after a hit, since a skipped field would keep its highlight once the
        // pointer has left.
        const bool gedrueckt = e.code >= 8 ? Hot_Area_Blend(&s[e.code], e.x, e.y, e.w, e.h, 0, 0, 27) == 1
                                           : Hot_Area(&s[e.code], e.x, e.y, e.w, e.h, 25) == 1;
        if (gedrueckt && result < 0) result = e.code;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t dx = 232 * side;
        for (int32_t r = 0; r < 4; ++r) {
            // States start at 10 but codes at 12, and the blocks below keep that gap of two. Row 2
            // on the right has k = 6: state 16, code 18.
            const int32_t y = 56 * r, k = 4 * side + r;
            if (Hot_Area_Blend(&s[10 + k], 110 + dx, 154 + y, 50, 54, 0, 0, 27) == 1) result = 12 + k;
        }
    }
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < 4; ++r)
            if (Hot_Area(&s[18 + 4 * side + r], 168 + 232 * side, 154 + 56 * r, 120, 16, 26) == 1) result = 20 + 4 * side + r;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < 4; ++r)
            if (Hot_Area(&s[26 + 4 * side + r], 168 + 232 * side, 172 + 56 * r, 120, 16, 25) == 1) result = 28 + 4 * side + r;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < 4; ++r)
            if (Hot_Area(&s[34 + 4 * side + r], 242 + 232 * side, 190 + 56 * r, 46, 16, 25) == 1) result = 36 + 4 * side + r;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < 4; ++r)
            if (Hot_Area(&s[42 + 4 * side + r], 168 + 232 * side, 190 + 56 * r, 28, 16, 25) == 1) result = 44 + 4 * side + r;
    return result;
}

int32_t Zusatzspieler_Klick() {
    int32_t* s = Editor_Felder + 50;
    int32_t result = -1;
    auto melden = [&](int32_t code, bool gedrueckt) {
        if (gedrueckt && code > result) result = code;
    };
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t dx = 232 * side, base = 25 * side;
        for (int32_t r = 0; r < 5; ++r) {
            // A code is 25 * side + 5 * r + field + 1 and also the index into s: right side, row
            // 1, third field gives 33.
            const int32_t y = 56 * r, c = base + 1 + 5 * r;
            melden(c, Hot_Area(&s[c], 168 + dx, 80 + y, 120, 16, 26) == 1);
            melden(c + 1, Hot_Area(&s[c + 1], 168 + dx, 98 + y, 120, 16, 25) == 1);
            melden(c + 2, Hot_Area(&s[c + 2], 168 + dx, 116 + y, 28, 16, 25) == 1);
            melden(c + 3, Hot_Area(&s[c + 3], 198 + dx, 116 + y, 42, 16, 25) == 1);
            melden(c + 4, Hot_Area(&s[c + 4], 242 + dx, 116 + y, 46, 16, 25) == 1);
        }
    }
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < 5; ++r) {
            const int32_t c = 51 + 5 * side + r;
            melden(c, Hot_Area_Blend(&s[c], 110 + 232 * side, 80 + 56 * r, 50, 54, 0, 0, 27) == 1);
        }
    return result;
}
