// The table widget and the statistics widgets (see tables.h).
#include "platform/kit/tables.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/kit/button_states.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Draws the table and statistics widgets into pictures and polls the mouse over them, with hover
// and press looks put straight on ScreenRP and taken off again from the caller's copy of the
// screen. Drawing and polling meet in globals: the list's rows and colours, the page, marker and
// corner settings in Stat_View_State, and Stat_Hover, which arrows, markers and corner panel
// share. Draw_Selector_Grid records the positions that Check_Selector_Grid hits, so it has to run
// first; fly-in areas have to be registered before Show_Tabelle. Several checks loop while the
// pointer rests or the button is held, so a call can last long.
int32_t Tabelle_Areas[Tabelle_Area_Max][4];
int32_t Tabelle_Area_Count = 0;
char Tabelle_Titel_Links[80];
char Tabelle_Titel_Rechts[80];

int32_t List_Row_Count = 0;
int32_t List_Top_Y = 0;
int32_t List_Highlight = -1;
int32_t List_Half = 0;
uint32_t List_Row_Colours[List_Row_Max];
RastPort* List_Text_RP = nullptr;

RastPort* Stat_Pics[18] = {};
RastPort* Stat_Marker_Back = nullptr;
RastPort* Stat_Selector_Back = nullptr;
RastPort* Stat_Corner_Back = nullptr;
int32_t Stat_Hover = -1;
int32_t Selector_Pos[4][6];

using kit::Work_Picture;

namespace {

// The view state's fields.
int32_t& corner_mode() { return Stat_View_State[0]; }
// Each mode keeps its own entry, so switching the panel back and forth brings the earlier choice
// back. Any mode other than 0 lands in the second slot.
int32_t& corner_entry(int32_t mode) { return Stat_View_State[mode == 0 ? 1 : 2]; }
int32_t& current_page() { return Stat_View_State[3]; }
// The clamp keeps loops over the markers inside the four rectangles of kMarkerRects, whatever
// number the view state holds.
int32_t marker_count() { return std::clamp(Stat_View_State[4], 0, 4); }
bool arrows_shown() { return Stat_View_State[5] != 0; }

// Compares with exactly 1, so a state in which Get_Buttons reports anything else, such as 2 for
// the right button, does not count as a left click.
bool left_down() {
    return Get_Buttons() == 1;
}

int32_t width_of(RastPort* rp) {
    return rp->bitmap->width;
}
int32_t height_of(RastPort* rp) {
    return rp->bitmap->height;
}

void plain_copy(RastPort* table, RastPort* target, int32_t x, int32_t y) {
    Blit(table, 0, 0, width_of(table), height_of(table), ScreenRP, x, y);
    if (target) Blit(table, 0, 0, width_of(table), height_of(table), target, x, y);
}

// Mixes the table over the target in five levels, 0, 4, 8, 12 and 16, showing each on the screen,
// and leaves the last mix in the target. The target serves as the underlay, so without one nothing
// is shown.
void fade_in(RastPort* table, RastPort* target, int32_t x, int32_t y) {
    const int32_t w = width_of(table), h = height_of(table);
    Work_Picture work(w, h, table->bitmap->BitPlanes);
    if (!work || !target) return;
    for (int32_t level = 0; level <= 16; level += 4) {
        // A held left button skips ahead: the level becomes 16, this pass draws the final look,
        // and the step to 20 ends the loop.
        if (left_down()) level = 16;
        // Every level starts again from the untouched target; mixing onto the previous result
        // would add the levels up.
        Blit(target, x, y, w, h, work.get(), 0, 0);
        Blende(work.get(), table, work.get(), 0, 0, 0, level);
        Blit(work.get(), 0, 0, w, h, ScreenRP, x, y);
    }
    Blit(work.get(), 0, 0, w, h, target, x, y);
}

// False when the areas give no bounds on the screen or a piece cannot be made: the caller
// then copies the table plainly.
bool fly_in(RastPort* table, RastPort* target, int32_t x, int32_t y) {
    // The bounds start inside out, so that with no registered area left stays at INT_MAX, the test
    // below fails and the caller falls back to the plain copy.
    int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int32_t i = 0; i < Tabelle_Area_Count; ++i) {
        const int32_t* a = Tabelle_Areas[i];
        if (a[0] >= 0) left = std::min(left, a[0]);
        if (a[1] >= 0) top = std::min(top, a[1]);
        if (a[2] >= 0) right = std::max(right, a[0] + a[2]);
        if (a[3] >= 0) bottom = std::max(bottom, a[1] + a[3]);
    }
    if (left > 640 || top > 480 || right <= 0 || bottom <= 0 || !target) return false;
    struct Piece {
        RastPort* rp = nullptr;
        int32_t counter = 10, direction = 0, edge = 0, start = 0, x = 0, y = 0;
    };
    // Pieces share the index of their area. A skipped area leaves a null picture at its place,
    // which the animation and the clean-up both pass over.
    Piece pieces[Tabelle_Area_Max];
    bool ok = Tabelle_Area_Count <= Tabelle_Area_Max;
    for (int32_t i = 0; ok && i < Tabelle_Area_Count; ++i) {
        const int32_t* a = Tabelle_Areas[i];
        if (a[0] < 0) continue;
        Piece& p = pieces[i];
        p.rp = a[2] > 0 && a[3] > 0 ? Open_Lock_RP(a[2], a[3], table->bitmap->BitPlanes) : nullptr;
        if (!p.rp) {
            ok = false;
            break;
        }
        Blit(table, a[0], a[1], a[2], a[3], p.rp, 0, 0);
        // Even areas come in from the left, odd ones from the right.
        p.direction = i % 2 == 0 ? 3 : 2;
        p.edge = i % 2 == 0 ? 2 : 3;
        // Starts are staggered by two frames: area 3 begins at frame 6 and, with its counter going
        // from 10 to 0, makes its last step at frame 16.
        p.start = 2 * i;
        p.x = x + a[0], p.y = y + a[1];
    }
    // Nothing has been drawn up to here, so a failure while cutting the pieces still leaves screen
    // and target as they were for the plain copy.
    if (ok) {
        const int32_t w = width_of(table), h = height_of(table);
        // Takes the previous contents off the table's area before the pieces move in.
        // Background2RP is cleaned along with the screen so that both show the same empty ground.
        if (BackgroundRP) {
            Blit(BackgroundRP, x, y, w, h, ScreenRP, x, y);
            if (Background2RP) Blit(BackgroundRP, x, y, w, h, Background2RP, x, y);
        }
        for (int32_t frame = 0;; ++frame) {
            bool moved = false;
            for (int32_t i = 0; i < Tabelle_Area_Count; ++i) {
                Piece& p = pieces[i];
                // Passes over areas without a piece, pieces whose start frame has not come, and
                // pieces that have finished, whose counter stands at -1.
                if (!p.rp || frame < p.start || p.counter < 0) continue;
                // The counter runs 10 down to 0: the entrance's ten steps from the farthest.
                Slide_Picture(p.rp, target, p.direction, p.edge, p.x, p.y, 0, 10 - p.counter);
                // A landed piece joins the target: a later piece sliding along the same rows
                // copies the target over its whole way and would wipe it off the screen.
                if (10 - p.counter == 9) Blit(p.rp, 0, 0, width_of(p.rp), height_of(p.rp), target, p.x, p.y);
                --p.counter;
                moved = true;
            }
            // The first frame in which no piece moves ends the animation.
            if (!moved) break;
            Wait_Vbl(1);
        }
        // The target receives the complete table, including what lies outside the registered
        // areas.
        Blit(table, 0, 0, w, h, target, x, y);
    }
    // Runs on success and on failure alike, so pieces opened before a failed one are released too.
    for (Piece& p : pieces)
        if (p.rp) Free_RP(p.rp);
    return ok;
}

}  // namespace

void Tabelle_Areas_Clear() {
    Tabelle_Area_Count = 0;
}

// The order of registration matters: fly_in takes the side an area enters from and its start frame
// from its index. Areas beyond the limit are dropped silently.
void Tabelle_Area_Add(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (Tabelle_Area_Count >= Tabelle_Area_Max) return;
    int32_t* a = Tabelle_Areas[Tabelle_Area_Count++];
    a[0] = x, a[1] = y, a[2] = w, a[3] = h;
}

// The switches are tested in rising priority, each overwriting the one before: with entries 6, 7
// and 8 all 0 the mode goes to 1, then 0, then -1. A request of -1 is settled before any switch is
// looked at.
int32_t Tabelle_Transition(int32_t mode) {
    if (mode == -1) return -1;
    if (Spielfunktionen[6] == 0) mode = 1;
    if (Spielfunktionen[7] == 0) mode = 0;
    if (Spielfunktionen[8] == 0) mode = -1;
    // Stands after the switches so that a fly-in chosen by them is held back as well as one the
    // caller asked for.
    if (mode == 0 && !Tabelle_Einflug_Erlaubt) mode = -1;
    if (Param_486) mode = -1;
    // Folds the numbers above 1 into 2, which Show_Tabelle answers by drawing nothing; negative
    // numbers become -1.
    if (mode > 1) return 2;
    return mode < 0 ? -1 : mode;
}

void Show_Tabelle(RastPort* table, RastPort* target, int32_t mode, int32_t x, int32_t y) {
    if (!table || !ScreenRP) return;
    switch (Tabelle_Transition(mode)) {
        case 1:
            fade_in(table, target, x, y);
            break;
        case 0:
            if (!fly_in(table, target, x, y)) plain_copy(table, target, x, y);
            break;
        case -1:
            plain_copy(table, target, x, y);
            break;
        default:
            break;  // no transition of that number: nothing is drawn
    }
}

// A null text becomes an empty title, and a longer one is cut to 79 characters plus the
// terminator. The "%s" keeps percent signs in a title from being read as format codes.
void Tabelle_Titel_Setzen(const char* left, const char* right) {
    std::snprintf(Tabelle_Titel_Links, sizeof Tabelle_Titel_Links, "%s", left ? left : "");
    std::snprintf(Tabelle_Titel_Rechts, sizeof Tabelle_Titel_Rechts, "%s", right ? right : "");
}

// Centres a list on y 145, halving the height with the remainder dropped: a height of 101 gives a
// half of 50 and a top of 95. From a height of 290 on the result is 0.
int32_t List_Top(int32_t height) {
    const int32_t half = height / 2;
    int32_t top = 145 - half;
    if (top + 2 * half > 320) top = 320 - 2 * half;
    return std::max(top, 0);
}

namespace {

// Keeps the low 16 bits as the 5-6-5 colour. The range check is needed because List_Row_Count is
// not held to List_Row_Max here; rows past the colour table get 0.
uint16_t row_colour(int32_t row) {
    return row >= 0 && row < List_Row_Max ? static_cast<uint16_t>(List_Row_Colours[row] & 0xFFFF) : 0;
}

// Uses the same coordinates on both sides, so the copy has to be laid out like the screen. Without
// a copy the highlight stays where it is.
void restore(RastPort* screen_copy, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (screen_copy) Blit(screen_copy, x, y, w, h, ScreenRP, x, y);
}

}  // namespace

// Lights the text of the row under the pointer and reports it while the left button is down. It
// does not wait for the release, so each further call with the button held reports the row again.
int32_t Check_List_Rows(RastPort* screen_copy) {
    if (!ScreenRP) return -1;
    const int32_t first = List_Top_Y + 78;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    const bool inside = mx >= 100 && mx < 540 && my >= first && my < first + 14 * List_Row_Count;
    if (inside) {
        const int32_t row = (my - first) / 14;
        // The fourteenth pixel line of a row is a gap: at 27 lines below the first row the
        // remainder is 13 and the previous highlight stays.
        if ((my - first) % 14 < 13 && row != List_Highlight) {
            Wait_Vbl(1);
            // The old row goes back before the new one is coloured, so two rows are not lit
            // together. Fill_Mask_Colour touches the letters alone and leaves the ground between
            // them.
            if (List_Highlight >= 0) restore(screen_copy, 100, first + 14 * List_Highlight, 440, 14);
            if (List_Text_RP) Fill_Mask_Colour(ScreenRP, List_Text_RP, 100, first + 14 * row, 440, 12, row_colour(row));
            List_Highlight = row;
        }
    } else if (List_Highlight >= 0) {
        restore(screen_copy, 100, first + 14 * List_Highlight, 440, 14);
        List_Highlight = -1;
    }
    return left_down() && List_Highlight >= 0 ? List_Highlight : -1;
}

// Works like Check_List_Rows with a second coordinate, the half: x up to 287 is the left column,
// the rest the right. The right half of row 3 is reported as 3 * 2 + 1 = 7.
int32_t Check_Double_Rows(RastPort* screen_copy) {
    if (!ScreenRP) return -1;
    const int32_t first = List_Top_Y + 78;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    const bool inside = mx >= 100 && mx < 474 && my >= first && my < first + 27 * List_Row_Count;
    // Restores the full width of 374, both columns, so that moving between the halves of one row
    // also clears the other half.
    auto highlight = [&](int32_t row, int32_t half) {
        if (List_Highlight >= 0) restore(screen_copy, 100, first + 27 * List_Highlight, 374, 25);
        if (List_Text_RP)
            Fill_Mask_Colour(ScreenRP, List_Text_RP, half == 0 ? 100 : 286, first + 27 * row, 188, 25, row_colour(row));
        List_Highlight = row;
        List_Half = half;
    };
    int32_t result = -1;
    if (inside) {
        const int32_t row = (my - first) / 27;
        if ((my - first) % 27 < 25) {
            if (mx <= 287) {
                if (List_Highlight != row || List_Half != 0) highlight(row, 0);
            } else {
                // Read before the highlight moves, so this names the cell lit until now. It stands
                // as the answer if the button is up again at the final test; otherwise the newly
                // lit cell is returned.
                if (left_down() && List_Highlight >= 0) result = List_Highlight * 2 + List_Half;
                if (List_Highlight != row || List_Half != 1) highlight(row, 1);
            }
        }
    } else if (List_Highlight >= 0) {
        restore(screen_copy, 100, first + 27 * List_Highlight, 374, 25);
        List_Highlight = -1;
    }
    if (left_down() && List_Highlight >= 0) return List_Highlight * 2 + List_Half;
    return result;
}

// --- Page arrows, markers and the selector grid ----------------------------------------------

namespace {

struct Arrow {
    int32_t x, y;            // the 40 x 56 picture
    int32_t hx, hy;          // the 56 x 72 highlight
    int32_t hover, pressed;  // alpha shapes
    int32_t picture;
};
// The left arrow comes first, and Check_Side_Arrows returns the index plus 1. The highlight
// reaches 8 pixels past the picture on every side: 52 - 8 = 44, and 40 + 16 = 56 wide.
constexpr Arrow kArrows[2] = {{52, 210, 44, 202, 5, 7, 13}, {544, 210, 536, 202, 4, 6, 11}};

// A look of an area: the screen copy's area with an alpha shape over it, put on the screen.
void show_look(RastPort* screen_copy, int32_t shape, int32_t x, int32_t y, int32_t w, int32_t h) {
    Work_Picture area(w, h, Screen_Depth), look(w, h, Screen_Depth);
    if (!area || !look || !screen_copy) return;
    Blit(screen_copy, x, y, w, h, area.get(), 0, 0);
    if (Draw_Alpha(shape, area.get(), look.get())) Blit(look.get(), 0, 0, w, h, ScreenRP, x, y);
}

}  // namespace

// Draws into the given picture and Background2RP alike. With the arrows switched off, the clean
// background is copied over their places, which removes arrows drawn earlier.
void Draw_Side_Arrows(RastPort* picture) {
    if (!picture) return;
    for (const Arrow& a : kArrows)
        for (RastPort* to : {picture, Background2RP}) {
            if (!to) continue;
            if (arrows_shown() && Stat_Pics[a.picture])
                Blit_Transp(Stat_Pics[a.picture], 0, 0, 40, 56, to, a.x, a.y, 0);
            else if (!arrows_shown() && BackgroundRP)
                Blit(BackgroundRP, a.x, a.y, 40, 56, to, a.x, a.y);
        }
}

// A click counts on release: the call stays in a loop while the button is held on the arrow and
// returns its number if the button comes up there. Leaving the arrow with the button down gives
// -1.
int32_t Check_Side_Arrows(RastPort* screen_copy) {
    if (!ScreenRP) return -1;
    for (int32_t side = 0; side < 2; ++side) {
        const Arrow& a = kArrows[side];
        if (!Mouse_In_Rect(a.x, a.y, 40, 56)) continue;
        if (left_down()) {
            show_look(screen_copy, a.pressed, a.hx, a.hy, 56, 72);
            while (Mouse_In_Rect(a.x, a.y, 40, 56) && left_down()) {
            }
            const bool released_on = Mouse_In_Rect(a.x, a.y, 40, 56) && Get_Buttons() == 0;
            restore(screen_copy, a.hx, a.hy, 56, 72);
            return released_on ? side + 1 : -1;
        }
        // The value 0 means the hover look is already up, so a resting pointer does not have it
        // drawn again.
        if (Stat_Hover != 0) {
            show_look(screen_copy, a.hover, a.hx, a.hy, 56, 72);
            while (Mouse_In_Rect(a.x, a.y, 40, 56) && Get_Buttons() == 0) {
            }
            if (Get_Buttons() != 0) {
                // The pointer did not leave but a button went down: the look stays on the screen
                // and the next call takes up the press.
                Stat_Hover = 0;
            } else {
                restore(screen_copy, a.hx, a.hy, 56, 72);
                Stat_Hover = -1;
            }
        }
        return -1;
    }
    return -1;
}

namespace {

// The marker strip in its clean background with every marker, the current one highlighted.
void build_strip(RastPort* strip) {
    if (Stat_Marker_Back)
        Blit(Stat_Marker_Back, 0, 0, 96, 18, strip, 0, 0);
    else if (BackgroundRP)
        Blit(BackgroundRP, 100, 388, 96, 18, strip, 0, 0);
    for (int32_t i = 0; i < marker_count(); ++i) {
        if (Stat_Pics[15]) Blit_Transp(Stat_Pics[15], 16 * i, 0, 16, 18, strip, 16 * i, 0, 0);
        if (i == current_page() && Stat_Pics[14]) Blit_Transp(Stat_Pics[14], 16 * i, 0, 16, 18, strip, 16 * i, 0, 0);
    }
}

// Rectangles relative to the strip. They are 15 wide in cells of 16, so one column between
// neighbours belongs to no marker.
constexpr int32_t kMarkerRects[4][4] = {{0, 0, 15, 18}, {16, 0, 15, 18}, {32, 0, 15, 18}, {48, 0, 15, 18}};

int32_t marker_under_pointer() {
    for (int32_t i = 0; i < marker_count(); ++i)
        if (Mouse_In_Rect(100 + kMarkerRects[i][0], 388 + kMarkerRects[i][1], kMarkerRects[i][2], kMarkerRects[i][3]))
            return i;
    return -1;
}

}  // namespace

void Draw_Page_Controls(RastPort* picture) {
    if (!picture) return;
    Draw_Side_Arrows(picture);
    // Goes through all four places whatever the count: with two markers, the places at x 132 and
    // 148 get the background back, in case an earlier view had drawn markers there.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t x = 100 + 16 * i;
        if (i < marker_count()) {
            if (Stat_Pics[15]) Blit_Transp(Stat_Pics[15], 16 * i, 0, 16, 18, picture, x, 388, 0);
            if (i == current_page() && Stat_Pics[14]) Blit_Transp(Stat_Pics[14], 16 * i, 0, 16, 18, picture, x, 388, 0);
        } else if (BackgroundRP) {
            Blit(BackgroundRP, x, 388, 16, 18, picture, x, 388);
        }
    }
    Draw_Selector_Grid(picture);
}

int32_t Check_Page_Controls(RastPort* screen_copy) {
    if (!ScreenRP) return -1;
    if (arrows_shown()) {
        const int32_t r = Check_Side_Arrows(screen_copy);
        if (r >= 0) return r;
    }
    if (!Mouse_In_Rect(100, 388, 96, 18)) {
        // Resets the marker's value alone; a 0 left by the arrows is kept.
        if (Stat_Hover == 1) Stat_Hover = -1;
        return -1;
    }
    const int32_t marker = marker_under_pointer();
    if (left_down()) {
        if (marker < 0) return -1;
        // Stored before the strip is rebuilt, because build_strip reads the page to light. The
        // wait for the release keeps one press from counting again on the next call.
        current_page() = marker;
        Wait_Release();
        Work_Picture strip(96, 18, Screen_Depth);
        if (strip) {
            build_strip(strip.get());
            Blit(strip.get(), 0, 0, 96, 18, ScreenRP, 100, 388);
        }
        Stat_Hover = -1;
        return 3;
    }
    if (Get_Buttons() == 0 && Stat_Hover != 1 && marker >= 0) {
        Work_Picture strip(96, 18, Screen_Depth), look(96, 18, Screen_Depth);
        if (strip && look) {
            build_strip(strip.get());
            // The shape is blended over the whole strip, but just the marker's own rectangle of
            // the result goes to the screen.
            if (Draw_Alpha(8, strip.get(), look.get())) {
                const int32_t* r = kMarkerRects[marker];
                Blit(look.get(), r[0], r[1], r[2], r[3], ScreenRP, 100 + r[0], 388 + r[1]);
            }
            while (marker_under_pointer() == marker && Get_Buttons() == 0) {
            }
            Blit(strip.get(), 0, 0, 96, 18, ScreenRP, 100, 388);
        }
        Stat_Hover = 1;
    }
    return -1;
}

void Draw_Selector_Grid(RastPort* picture) {
    // Old positions are wiped first, even when there is no picture to draw on, so that a click
    // cannot hit markers of an earlier grid.
    for (auto& row : Selector_Pos)
        for (auto& x : row) x = -1;
    if (!picture) return;
    Work_Picture area(108, 64, Screen_Depth);
    if (!area) return;
    if (Stat_Selector_Back)
        Blit(Stat_Selector_Back, 0, 0, 108, 64, area.get(), 0, 0);
    else if (BackgroundRP)
        Blit(BackgroundRP, 456, 388, 108, 64, area.get(), 0, 0);
    int32_t current_row = -1, current_column = -1;
    for (int32_t r = 0; r < 4; ++r) {
        int32_t n = 0;
        for (int32_t c = 0; c < 6; ++c) {
            // A cell other than 0 is a marker and a 2 the current one; with several, the last
            // found is kept.
            if (Selector_Grid_Data[r][c]) ++n;
            if (Selector_Grid_Data[r][c] == 2) current_row = r, current_column = c;
        }
        for (int32_t j = 0; j < n; ++j) {
            // Centres the row in 96 pixels and packs its markers without gaps: four markers lie at
            // 16, 32, 48 and 64.
            Selector_Pos[r][j] = (6 - n) * 8 + 16 * j;
            if (Stat_Pics[17]) Blit_Transp(Stat_Pics[17], 0, 0, 16, 16, area.get(), Selector_Pos[r][j], 16 * r, 0);
        }
    }
    if (current_row >= 0 && Selector_Pos[current_row][current_column] >= 0 && Stat_Pics[16])
        Blit_Transp(Stat_Pics[16], 0, 0, 16, 16, area.get(), Selector_Pos[current_row][current_column],
                    16 * current_row, 0);
    Blit(area.get(), 0, 0, 108, 64, picture, 456, 388);
}

// Reports a marker as long as the button is down, without waiting for the release. Both out
// parameters are -1 unless a marker is hit.
int32_t Check_Selector_Grid(int32_t* column, int32_t* row) {
    if (column) *column = -1;
    if (row) *row = -1;
    if (!Mouse_In_Rect(456, 388, 108, 64) || !left_down()) return -1;
    for (int32_t r = 0; r < 4; ++r) {
        int32_t n = 0;
        for (int32_t c = 0; c < 6; ++c) n += Selector_Grid_Data[r][c] != 0;
        for (int32_t j = 0; j < 6; ++j) {
            const int32_t x = Selector_Pos[r][j];
            if (x < 0 || !Mouse_In_Rect(456 + x, 388 + 16 * r, 16, 16)) continue;
            // Undoes the centring of Draw_Selector_Grid: with four markers, x 48 gives (48 - 16) /
            // 16 = 2. The grid data has to be the same as when it was drawn.
            if (column) *column = (x - (6 - n) * 8) / 16;
            if (row) *row = r;
            return r;
        }
    }
    return -1;
}

// --- The corner panel ------------------------------------------------------------------------

namespace {

// One rectangle serves as the entry's place in the lit picture, on the panel and under the mouse.
// Entries 2 and 4 share a few pixels in row 60, where the search finds entry 2 first.
constexpr int32_t kMode0[5][4] = {{28, 0, 22, 20}, {30, 20, 22, 20}, {0, 40, 34, 21}, {40, 40, 40, 21}, {30, 60, 28, 20}};
constexpr int32_t kMode1[4][4] = {{21, 4, 22, 16}, {21, 24, 22, 16}, {21, 44, 22, 16}, {21, 64, 22, 16}};

const int32_t* corner_rect(int32_t mode, int32_t k) {
    return mode == 0 ? kMode0[k] : kMode1[k];
}
int32_t corner_rects(int32_t mode) {
    return mode == 0 ? 5 : 4;
}

// The panel redrawn from its clean background and put on the screen (and the screen copy).
void redraw_panel(RastPort* screen_copy) {
    Work_Picture panel(152, 88, Screen_Depth);
    if (!panel) return;
    if (Stat_Corner_Back)
        Blit(Stat_Corner_Back, 0, 0, 152, 88, panel.get(), 0, 0);
    else if (BackgroundRP)
        Blit(BackgroundRP, 392, 388, 152, 88, panel.get(), 0, 0);
    Draw_Corner_Panel(panel.get(), 0, 0);
    Blit(panel.get(), 0, 0, 152, 88, ScreenRP, 392, 388);
    if (screen_copy) Blit(panel.get(), 0, 0, 152, 88, screen_copy, 392, 388);
}

}  // namespace

// Layers the figure, the lit entry, the shadow and the icon, in that order. The shadow sits 6
// pixels right of and below the icon, which is drawn last and covers the overlap; with it the
// panel needs 150 by 86 pixels.
void Draw_Corner_Panel(RastPort* picture, int32_t x, int32_t y) {
    const int32_t mode = corner_mode();
    if (!picture || (mode != 0 && mode != 1)) return;
    RastPort* figure = Stat_Pics[mode == 0 ? 4 : 7];
    RastPort* lit = Stat_Pics[mode == 0 ? 5 : 6];
    if (figure) Blit_Transp(figure, 0, 0, mode == 0 ? 80 : 64, 80, picture, x, y, 0);
    const int32_t entry = corner_entry(mode);
    if (lit && entry >= 0 && entry < corner_rects(mode)) {
        const int32_t* r = corner_rect(mode, entry);
        Blit_Transp(lit, r[0], r[1], r[2], r[3], picture, x + r[0], y + r[1], 0);
    }
    RastPort* shadow = Stat_Pics[mode == 0 ? 9 : 8];
    Work_Picture area(64, 80, Screen_Depth);
    if (shadow && area) {
        // The ground is cut out, mixed with the shadow and put back, because the shadow has to
        // darken what is already drawn there.
        Blit(picture, x + 86, y + 6, 64, 80, area.get(), 0, 0);
        Blende(area.get(), shadow, area.get(), 0, 0, 2, 6);
        Blit(area.get(), 0, 0, 64, 80, picture, x + 86, y + 6);
    }
    if (RastPort* icon = Stat_Pics[mode == 0 ? 3 : 2]) Blit_Transp(icon, 0, 0, 64, 80, picture, x + 80, y, 0);
}

// The icon at the right switches the mode, the rectangles of the figure at the left choose an
// entry. In both cases the view state is changed before the panel is redrawn from it.
int32_t Check_Corner_Panel(RastPort* screen_copy) {
    if (!ScreenRP) return -1;
    const int32_t mode = corner_mode();
    if (Mouse_In_Rect(472, 388, 64, 80)) {
        if (left_down()) {
            corner_mode() = mode == 0 ? 1 : 0;
            redraw_panel(screen_copy);
            // Without this wait a held button would switch the mode back on the next call.
            Wait_Release();
            Stat_Hover = -1;
            return 1;
        }
        if (Stat_Hover != 0) {
            show_look(screen_copy, mode == 0 ? 0 : 1, 464, 380, 80, 96);
            while (Mouse_In_Rect(472, 388, 64, 80) && Get_Buttons() == 0) {
            }
            restore(screen_copy, 464, 380, 80, 96);
            Stat_Hover = 0;
        }
        return -1;
    }
    if (Mouse_In_Rect(392, 388, 79, 80) && (mode == 0 || mode == 1)) {
        for (int32_t k = 0; k < corner_rects(mode); ++k) {
            const int32_t* r = corner_rect(mode, k);
            if (!Mouse_In_Rect(392 + r[0], 388 + r[1], r[2], r[3])) continue;
            if (left_down()) {
                corner_entry(mode) = k;
                Wait_Release();
                redraw_panel(screen_copy);
                return 2;
            }
            if (Stat_Hover != 1) {
                const int32_t w = mode == 0 ? 80 : 64;
                Work_Picture area(w, 80, Screen_Depth), look(w, 80, Screen_Depth);
                if (area && look && screen_copy) {
                    Blit(screen_copy, 392, 388, w, 80, area.get(), 0, 0);
                    if (Draw_Alpha(mode == 0 ? 2 : 3, area.get(), look.get())) {
                        // The glow takes 4 extra pixels to the left and above, cut off at the
                        // panel's edge: the rectangle 0, 40, 34, 21 becomes 0, 36 with a size of
                        // 34 by 25.
                        const int32_t gx = std::max(r[0] - 4, 0), gy = std::max(r[1] - 4, 0);
                        Blit(look.get(), gx, gy, r[2] + r[0] - gx, r[3] + r[1] - gy, ScreenRP, 392 + gx, 388 + gy);
                    }
                }
                while (Mouse_In_Rect(392 + r[0], 388 + r[1], r[2], r[3]) && Get_Buttons() == 0) {
                }
                restore(screen_copy, 392, 388, w, 80);
                Stat_Hover = 1;
            }
            return -1;
        }
        return -1;
    }
    // Off both parts, the flag is cleared so that the next visit glows again.
    Stat_Hover = -1;
    return -1;
}

// Changes the view state alone: the other mode's entry is kept and nothing is redrawn.
void Set_Corner_View(int32_t mode, int32_t entry) {
    corner_mode() = mode;
    corner_entry(mode) = entry;
}
