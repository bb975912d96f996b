// The sub-screens of a manager's start: the club choice with its league headings and crest grid,
// and the manager choice with its twelve portraits, own picture and name.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "league/spieldaten.h"
#include "league/text_eingabe.h"
#include "league/welt.h"
#include "menus/datei_dialog.h"
#include "menus/start_bilder.h"
#include "menus/start_menue.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

using namespace start_menue;

namespace {

// Lets the current manager pick a club and a portrait with a name, each in a loop that polls the
// mouse instead of waiting for a click, because names and portraits react to the pointer alone.
// The club choice hands its result back as a number and leaves the record as it is; the manager
// choice writes straight into the record and the manager data and undoes that on cancel. Both look
// up what earlier managers hold in the record's slots, so the managers have to choose in ascending
// order. Pictures belong to a local object and are freed on every return.
constexpr int32_t kGelb = 0xFFE0, kWeiss = 0xFFFF;
constexpr int32_t kKopf_Y[5] = {100, 170, 240, 310, 380};

std::string gross(const char* text) {
    std::string s = text ? text : "";
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 may
    // have.
    for (char& c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}

std::string kopf_text(int32_t league) {
    static const char* const rest[3] = {"REGIONALLIGA A", "REGIONALLIGA B", "OBERLIGA"};
    // Leagues count from 0 here. A missing name becomes an empty text, which Etikett skips.
    return league < 2 ? gross(Liga_Name[league]) : rest[league - 2];
}

// The club choice's pictures while it runs.
struct Vereinswahl {
    RastPort* schrift = nullptr;
    RastPort* streifen = nullptr;
    RastPort* hinter = nullptr;
    ~Vereinswahl() {
        Frei(schrift);
        Frei(streifen);
        Frei(hinter);
    }
};

void kopf(RastPort* sheet, RastPort* strip, RastPort* target, int32_t league, int32_t colour) {
    Etikett_Mitte(target, sheet, strip, kopf_text(league).c_str(), 415, kKopf_Y[league], 200, colour);
}

// Looks only at slots below the current manager's, so the first manager finds nothing taken and a
// manager never collides with himself. The index chooses between the portrait and the club slots.
bool von_frueherem(const uint8_t* r, int32_t index, int32_t value) {
    const int m = Aktueller_Manager & 3;
    for (int s = 0; s < m; ++s)
        if (r[index + s] == value) return true;
    return false;
}

}  // namespace

void Ligen_Knoepfe_Zeigen(RastPort* sheet, RastPort* strip, RastPort* background) {
    for (int32_t l = 0; l < 5; ++l) {
        // Restoring the background first wipes the yellow heading of the league shown before. The
        // yellow one for the new league therefore has to be drawn after this call.
        if (background) Blit(background, 415, kKopf_Y[l], 200, 23, ScreenRP, 415, kKopf_Y[l]);
        kopf(sheet, strip, ScreenRP, l, Liga_Knopf_Inaktiv);
    }
}

void Liga_Wappen_Zeigen(int32_t league, RastPort* background) {
    if (!background || !BackgroundRP || league < 1 || league > 5) return;
    Blit(background, 0, 0, 400, 480, BackgroundRP, 0, 0);
    const int32_t l = league - 1;
    // Five crests make a row: the eighth, k = 7, lands at 140, 60.
    for (int32_t k = 0; k < Liga_Groesse[l]; ++k)
        Draw_Wappen(Liga_Erster_Verein[l] + k, BackgroundRP, 70 * (k % 5), 60 * (k / 5));
    Blit(BackgroundRP, 0, 0, 360, 480, ScreenRP, 0, 0);
    // Clears the line with the club name, which belonged to the league shown before.
    Blit(background, 360, 446, 280, 34, ScreenRP, 360, 446);
}

int32_t Verein_Waehlen(int32_t club, uint8_t* r) {
    Vereinswahl v;
    if (!(v.hinter = Load_Gfx(682))) Program_Error(1731);
    if (!(v.schrift = Load_Gfx(685))) Program_Error(1732);
    if (!(v.streifen = Open_Lock_RP(300, 23, Screen_Depth))) Program_Error(1733);
    if (v.hinter) Blit(v.hinter, 0, 0, 640, 480, ScreenRP, 0, 0);
    Etikett(ScreenRP, v.schrift, v.streifen, "VEREINSWAHL", 415, 5);
    // If this falls outside 1 to 5, no grid and no yellow heading appear, and clicks on the grid
    // are ignored until the player picks a league.
    int32_t shown = Get_Liga(uint16_t(club)) + 1;
    auto headings = [&] {
        Ligen_Knoepfe_Zeigen(v.schrift, v.streifen, v.hinter);
        if (shown >= 1 && shown <= 5) kopf(v.schrift, v.streifen, ScreenRP, shown - 1, kGelb);
    };
    headings();
    Liga_Wappen_Zeigen(shown, v.hinter);
    // The cell is the last one the pointer touched and survives leaving the grid; named is the one
    // whose name is on screen, so that the name is drawn once and not on every pass.
    int32_t cell = -1, named = -1;
    Wait_Release();
    for (;;) {
        const int32_t x = Get_Mouse_X(), y = Get_Mouse_Y();
        const int32_t buttons = Get_Buttons();
        // The cell under the pointer: 69 x 59 cells with a line between them.
        if (shown >= 1 && shown <= 5 && x >= 1 && x <= 349 && y >= 1 && y <= 419 && x % 70 != 0 && y % 60 != 0) {
            // A pointer at 150, 70 gives row 1 and column 2, so cell 7.
            const int32_t c = (y / 60) * 5 + x / 70;
            // The last row may be partly empty; there the previous cell stays chosen.
            if (c < Liga_Groesse[shown - 1]) cell = c;
        }
        if (cell != named && cell >= 0 && shown >= 1 && shown <= 5) {
            named = cell;
            if (v.hinter) Blit(v.hinter, 360, 446, 280, 34, ScreenRP, 360, 446);
            Etikett(ScreenRP, v.schrift, v.streifen, Team_Name_Text(Liga_Erster_Verein[shown - 1] + cell), 365, 446,
                    kGelb);
        }
        if (buttons == 2) {
            Wait_Release();
            return club;
        }
        if (buttons != 1) continue;
        if (Mouse_In_Rect(0, 0, 400, 480)) {
            // Also catches a click made before the pointer has touched any crest of this league.
            if (shown < 1 || shown > 5 || cell < 0 || cell >= Liga_Groesse[shown - 1]) {
                Wait_Release();
                continue;
            }
            Klick();
            int32_t chosen = Liga_Erster_Verein[shown - 1] + cell;
            // A club of an earlier manager is refused without a message. The club held before is
            // taken instead, and if that is missing or taken as well, the lowest free number: with
            // 0 and 1 gone and no club before, the result is 2.
            if (r && von_frueherem(r, Startmenue_Vereine, chosen)) {
                chosen = club;
                if (chosen == 0xFF || von_frueherem(r, Startmenue_Vereine, chosen))
                    for (chosen = 0; chosen < 0xFF && von_frueherem(r, Startmenue_Vereine, chosen);) ++chosen;
            }
            Wait_Release();
            return chosen;
        }
        for (int32_t l = 0; l < 5; ++l)
            if (Mouse_In_Rect(415, kKopf_Y[l], 200, 23)) {
                Klick();
                shown = l + 1;
                // A cell number counts within its league, so the old one would name a different
                // club here.
                cell = named = -1;
                headings();
                Liga_Wappen_Zeigen(shown, v.hinter);
            }
        Wait_Release();
    }
}

// Manager choice --------------------------------------------------------------------------------

int32_t Portrait_Hover(RastPort* dimmed, RastPort* lit, int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h) {
    // State 1 means the cell is lit on screen. Pictures are copied only when the pointer crosses
    // the edge, so polling does not redraw the cell each time.
    if (!state) return -1;
    const bool over = Mouse_In_Rect(x, y, w, h) != 0;
    if (over && *state != 1) {
        if (lit) Blit(lit, x, y, w, h, ScreenRP, x, y);
        *state = 1;
    } else if (!over && *state == 1) {
        if (dimmed) Blit(dimmed, x, y, w, h, ScreenRP, x, y);
        *state = -1;
    }
    // Not pressed is -1, not 0, so callers must compare with 1.
    return over && Get_Buttons() == 1 ? 1 : -1;
}

namespace {

constexpr int32_t kZelle_W = 82, kZelle_H = 90;

struct Managerwahl {
    RastPort* hinter = nullptr;    // 684
    RastPort* knoepfe = nullptr;   // 683
    RastPort* schrift = nullptr;   // 685
    RastPort* streifen = nullptr;
    RastPort* hell = nullptr;  // the grid in colour
    RastPort* dunkel = nullptr;  // the grid dimmed
    ~Managerwahl() {
        for (RastPort** p : {&hinter, &knoepfe, &schrift, &streifen, &hell, &dunkel}) Frei(*p);
    }
};

// Four cells to a row: portrait 6 lies at 170, 100. Drawing and hit tests both use these two
// functions and so stay in step.
int32_t zelle_x(int32_t n) { return 85 * (n % 4); }
int32_t zelle_y(int32_t n) { return 100 * (n / 4); }

void raster(Managerwahl& w, const uint8_t* r) {
    const int m = Aktueller_Manager & 3;
    Set_Pointer(UhrPointer);
    for (int32_t n = 0; n < 12; ++n) {
        const int32_t x = zelle_x(n), y = zelle_y(n);
        Draw_Manager_Bild(n, BackgroundRP, x, y, kZelle_W, kZelle_H);
        // The coloured copy has to be taken before dimming, which reads from it and writes over
        // the background.
        if (w.hell) Blit(BackgroundRP, x, y, kZelle_W, kZelle_H, w.hell, x, y);
        if (Low_Memory_Mode) continue;
        const bool held = von_frueherem(r, Startmenue_Bilder, n);
        // The manager's own portrait is left in full colour; one held by an earlier manager is
        // tinted differently from a free one.
        if (n != Manager_Daten[m][MD::Bild]) {
            if (held)
                Blit_Col(w.hell, x, y, kZelle_W, kZelle_H, BackgroundRP, x, y, 2, 65, 35, 35, 0);
            else
                Blit_Col(w.hell, x, y, kZelle_W, kZelle_H, BackgroundRP, x, y, 2, 75, 75, 75, 0);
        }
    }
    // Taken once all cells are dimmed, so that Portrait_Hover can put any cell back as it was.
    if (w.dunkel) Blit(BackgroundRP, 0, 0, 340, 300, w.dunkel, 0, 0);
    Set_Pointer(StdPointer);
}

// Composes the whole page in BackgroundRP before showing it. The grid comes last because its
// dimmed copy is cut from the finished background.
void manager_seite(Managerwahl& w, const uint8_t* r) {
    const int m = Aktueller_Manager & 3;
    if (Low_Memory_Mode)
        Load_Gfx_Into(BackgroundRP, 903);
    else if (w.hinter)
        Blit(w.hinter, 0, 0, 640, 480, BackgroundRP, 0, 0);
    if (w.knoepfe) {
        Blit_Transp(w.knoepfe, 373, 0, 95, 96, BackgroundRP, 360, 370, 0);
        Blit_Transp(w.knoepfe, 468, 0, 93, 97, BackgroundRP, 530, 370, 0);
    }
    Etikett(BackgroundRP, w.schrift, w.streifen, "MANAGERWAHL", 425, 10);
    Etikett(BackgroundRP, w.schrift, w.streifen, "EIGENES BILD", 400, 95);
    Etikett(BackgroundRP, w.schrift, w.streifen, "MANAGERNAME", 380, 300);
    Schrift(BackgroundRP, "ABBRUCH", 375, 410, kWeiss);
    Schrift(BackgroundRP, "OK", 560, 410, kWeiss);
    Schrift(BackgroundRP, Manager_Name(m), 400, 341, kWeiss);
    raster(w, r);
    Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

void waehlen(uint8_t* r, int32_t n) {
    const int m = Aktueller_Manager & 3;
    // Record and manager data change together; the hover loop reads one, the search for taken
    // portraits the other.
    Manager_Daten[m][MD::Bild] = uint8_t(n);
    r[Startmenue_Bilder + m] = uint8_t(n);
}

}  // namespace

void Manager_Waehlen(uint8_t* r) {
    if (!r || !BackgroundRP || !Background2RP) return;
    const int m = Aktueller_Manager & 3;
    char* name = Manager_Name(m);
    char saved_name[25];
    // The name is edited in place, so cancel needs this copy. The added zero ends it even when all
    // 24 characters are used.
    std::memcpy(saved_name, name, 24);
    saved_name[24] = 0;
    const uint8_t noted = Manager_Daten[m][MD::Bild];
    Managerwahl w;
    w.hinter = Low_Memory_Mode ? nullptr : Load_Gfx(684);
    w.knoepfe = Load_Gfx(683);
    w.schrift = Load_Gfx(685);
    w.streifen = Open_Lock_RP(640, 23, Screen_Depth);
    w.hell = Open_Lock_RP(340, 300, Screen_Depth);
    w.dunkel = Open_Lock_RP(340, 300, Screen_Depth);
    manager_seite(w, r);
    int32_t state[12];
    std::fill(state, state + 12, -1);
    Wait_Release();
    for (;;) {
        int32_t pressed = -1;
        for (int32_t n = 0; n < 12; ++n) {
            if (Low_Memory_Mode) {
                if (Mouse_In_Rect(zelle_x(n), zelle_y(n), kZelle_W, kZelle_H) && Get_Buttons() == 1) pressed = n;
                continue;
            }
            // The chosen cell stays lit.
            if (n == Manager_Daten[m][MD::Bild]) {
                // State 0 marks the chosen cell, which is kept out of the hover handling and so
                // never dimmed by it.
                state[n] = 0;
                if (Mouse_In_Rect(zelle_x(n), zelle_y(n), kZelle_W, kZelle_H) && Get_Buttons() == 1) pressed = n;
                continue;
            }
            if (state[n] == 0) state[n] = -1;
            if (Portrait_Hover(w.dunkel, w.hell, &state[n], zelle_x(n), zelle_y(n), kZelle_W, kZelle_H) == 1)
                pressed = n;
        }
        const int32_t buttons = Get_Buttons();
        // A press that came after its cell was looked at still counts for that cell.
        for (int32_t n = 0; n < 12 && pressed < 0 && buttons == 1; ++n)
            if (Mouse_In_Rect(zelle_x(n), zelle_y(n), kZelle_W, kZelle_H)) pressed = n;
        if (pressed >= 0) {
            Klick();
            // In normal mode a portrait of an earlier manager is refused and the page is just
            // redrawn. In low memory mode, where no cell is dimmed, it can be picked for now and
            // is checked on "OK".
            if (Low_Memory_Mode || !von_frueherem(r, Startmenue_Bilder, pressed)) waehlen(r, pressed);
            Wait_Release();
            manager_seite(w, r);
            // The redrawn page shows no cell lit by the pointer, so the states must start again to
            // match it.
            std::fill(state, state + 12, -1);
            continue;
        }
        if (buttons != 1) continue;
        if (Mouse_In_Rect(340, 120, 150, 150)) {
            Klick();
            Wait_Release();
            char folder[256];
            Get_Cur_Dir(folder);
            char chosen[256] = {};
            const int32_t picture = Manager_Daten[m][MD::Bild];
            // The picture goes to the number of the portrait now chosen, passed on counted from 1;
            // a number of 12 or more is not copied.
            if (Manager_Bild_Dialog(290, 80, folder, "*.pcx", chosen, sizeof chosen) && picture < 12)
                Manager_Bild_Kopieren(chosen, picture + 1);
            manager_seite(w, r);
            std::fill(state, state + 12, -1);
        } else if (Mouse_In_Rect(362, 336, 200, 14)) {
            Klick();
            Wait_Release();
            Text_Eingabe(name, 24, 400, 341, 200, 14, kWeiss, kGelb);
            manager_seite(w, r);
            std::fill(state, state + 12, -1);
        } else if (Mouse_In_Rect(360, 370, 95, 96)) {
            Klick();
            // Copies the closing zero too, so the name needs room for 25 bytes. Cancel puts back
            // the name and the portrait number, nothing else.
            std::memcpy(name, saved_name, 25);
            waehlen(r, noted);
            Wait_Release();
            return;
        } else if (Mouse_In_Rect(530, 370, 93, 97)) {
            Klick();
            // The late check for low memory mode: a portrait that an earlier manager holds gives
            // way to the one this manager came in with.
            if (Low_Memory_Mode && von_frueherem(r, Startmenue_Bilder, Manager_Daten[m][MD::Bild])) waehlen(r, noted);
            Wait_Release();
            return;
        }
        // A click counts once, even beside all the buttons, because the loop goes on only after
        // the release.
        Wait_Release();
    }
}
