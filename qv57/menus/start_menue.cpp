// The first start screen (careers, managers, seasons, level, mode, loading) and the start screen
// of a manager (third, league, club, portrait and name, the tilted crest and portrait).
#include "menus/start_menue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/app.h"
#include "league/spieldaten.h"
#include "menus/start_bilder.h"
#include "menus/tilt.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

using namespace start_menue;

namespace {

// Runs the two start screens as click loops over the set-up record: a click changes a byte, the
// whole picture is composed anew in BackgroundRP from the record, and then it is copied to the
// screen in one go. The first screen sets the rules of the game, the second the choices of the
// manager in Aktueller_Manager, handing over to the club and manager choices where needed. Both
// take their pictures from a Bilder object, whose labels and ornaments are drawn into the loaded
// sheets once before the loop starts. The results lie in the records; the return value is 0 on
// every path.
constexpr int32_t kGelb = 0xFFE0;

// Record bytes of the first screen.
enum : int { Deutsch = 0, National = 1, Manager = 2, Saisons = 3, Stufe = 4, Modus = 5, Laden = 9 };
// Byte 18 is the lowest value the managers dial may take. From byte 19 on lie six locks, in order
// for club career, national team, managers, seasons, level and mode; a non-zero lock keeps clicks
// from changing its control.
constexpr int Min_Manager = 18, Sperren = 19;

// The pictures of both screens; all of them are freed when a screen ends.
struct Bilder {
    RastPort* haupt = nullptr;    // 675
    RastPort* knoepfe = nullptr;  // 676
    RastPort* schrift = nullptr;  // 685
    RastPort* deko = nullptr;     // 677
    RastPort* ziffern[3] = {};    // 678-680
    RastPort* hinter = nullptr;   // 681
    RastPort* streifen = nullptr;
    RastPort* bild = nullptr;  // 256 x 256
    // Covers the early returns too, so a failed load needs no clean-up of its own.
    ~Bilder() { frei(); }
    // Frei clears each pointer, so this may run in the middle of a screen and again in the
    // destructor.
    void frei() {
        for (RastPort** p : {&haupt, &knoepfe, &schrift, &deko, &ziffern[0], &ziffern[1], &ziffern[2], &hinter,
                             &streifen, &bild})
            Frei(*p);
    }
};

// In low memory mode the picture is loaded straight into the background at each rebuild, because
// hinter stays null there. If hinter failed to load in normal mode, the screen is cleared to
// colour 0 and still works.
void hintergrund(Bilder& b) {
    if (Low_Memory_Mode)
        Load_Gfx_Into(BackgroundRP, 902);
    else if (b.hinter)
        Blit(b.hinter, 0, 0, 640, 480, BackgroundRP, 0, 0);
    else
        Bar(BackgroundRP, 0, 0, 640, 480, 0);
}

void zeigen() {
    Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// A digit of a strip: the picture of the value v + 1 lies at (v + 1) x 24, "0" at 0.
void ziffer(RastPort* strip, int32_t cell, int32_t x, int32_t y) {
    if (strip) Blit_Transp(strip, cell * 24, 0, 24, 40, BackgroundRP, x, y, 0);
}

// First screen --------------------------------------------------------------------------------

void erster_aufbau(Bilder& b, const uint8_t* r) {
    hintergrund(b);
    // The clamp keeps the source inside the three mode pictures, which lie 142 pixels apart: mode
    // 2 reads from x 142.
    const int32_t mode = std::clamp<int32_t>(r[Modus], 1, 3);
    Blit_Transp(b.haupt, 142 * (mode - 1), 0, 141, 139, BackgroundRP, 248, 176, 0);
    // The switches: club career off, on; national team off, on.
    Blit_Transp(b.haupt, r[Deutsch] ? 126 : 0, 312, 125, 160, BackgroundRP, 170, 265, 0);
    Blit_Transp(b.haupt, r[National] ? 378 : 252, 312, 125, 160, BackgroundRP, 321, 266, 0);
    // The byte counts from 0, so 0 means one manager. Each further one adds a card 6 pixels left
    // and 4 up, and the digit follows the last card: byte 2 draws three cards, the last at 119,
    // 112, with the digit 3 at 163, 172.
    const int32_t managers = std::min<int32_t>(r[Manager], 3);
    for (int32_t i = 0; i <= managers; ++i)
        Blit_Transp(b.haupt, 426, 0, 141, 164, BackgroundRP, 131 - 6 * i, 120 - 4 * i, 0);
    ziffer(b.ziffern[0], managers + 1, 175 - 6 * managers, 180 - 4 * managers);
    const int32_t seasons = std::min<int32_t>(r[Saisons], 9);
    for (int32_t i = 0; i <= seasons; ++i) Blit_Transp(b.haupt, 0, 148, 172, 123, BackgroundRP, 232, 53 - 4 * i, 0);
    ziffer(b.ziffern[1], seasons + 1, 305, 90 - 4 * seasons);
    const int32_t level = std::min<int32_t>(r[Stufe], 9);
    for (int32_t i = 0; i <= level; ++i)
        Blit_Transp(b.haupt, 172, 148, 141, 164, BackgroundRP, 363 + 6 * i, 118 - 4 * i, 0);
    // Ten is the one level with two digits, so it is put together from a 1 and a 0 drawn 16 pixels
    // apart.
    if (level == 9) {
        ziffer(b.ziffern[2], 1, 424 + 6 * level, 174 - 4 * level);
        ziffer(b.ziffern[2], 0, 440 + 6 * level, 178 - 4 * level);
    } else {
        ziffer(b.ziffern[2], level + 1, 435 + 6 * level, 178 - 4 * level);
    }
    // The click loop tests the same condition, so the load button reacts exactly when it is drawn.
    // Both have to change together.
    if (r[Min_Manager] == 0) {
        Blit_Transp(b.knoepfe, 0, 0, 140, 143, BackgroundRP, 0, 330, 0);
        Etikett_Mitte(BackgroundRP, b.schrift, b.streifen, "Laden", 30, 390, 80);
    }
    Blit_Transp(b.knoepfe, 280, 0, 140, 143, BackgroundRP, 500, 330, 0);
    Etikett_Mitte(BackgroundRP, b.schrift, b.streifen, "Weiter", 540, 390, 80);
}

// One step of a dial: plus or minus one, wrapping from `high` to `low` and back.
bool drehen(uint8_t& value, int32_t step, int32_t low, int32_t high) {
    // The sum is taken as int because a byte could not go below zero: 0 - 1 gives -1 here, which
    // is less than low and becomes high. On a dial from 0 to 9, 9 + 1 becomes 0.
    int32_t v = value + step;
    const bool wrapped = v > high || v < low;
    if (v > high) v = low;
    if (v < low) v = high;
    value = uint8_t(v);
    return wrapped;
}

// The pressed picture of an ending button, its label and the release.
void druecken(Bilder& b, int32_t sx, int32_t x, const char* label) {
    Blit(BackgroundRP, x, 330, 140, 143, ScreenRP, x, 330);
    // The pressed button is composed in a picture of its own over a copy of the background, so
    // button and label reach the screen together. If it can't be opened, the copy above has merely
    // taken the button off the screen, and the click still counts.
    RastPort* face = Open_Lock_RP(140, 143, Screen_Depth);
    if (face) {
        Blit(BackgroundRP, x, 330, 140, 143, face, 0, 0);
        Blit_Transp(b.knoepfe, sx, 0, 140, 143, face, 0, 0, 0);
        Etikett_Mitte(face, b.schrift, b.streifen, label, 30, 60, 80);
        Blit(face, 0, 0, 140, 143, ScreenRP, x, 330);
        Free_RP(face);
    }
    // Keeps the pressed look until the player lets go, and keeps the same press from reaching the
    // next screen.
    Wait_Release();
}

}  // namespace

int32_t Spielstart_Menue(uint8_t* r) {
    if (!r || !BackgroundRP) return 0;
    Bilder b;
    b.streifen = Open_Lock_RP(640, 23, Screen_Depth);
    b.haupt = Load_Gfx(675);
    b.knoepfe = Load_Gfx(676);
    b.schrift = Load_Gfx(685);
    b.deko = Load_Gfx(677);
    for (int i = 0; i < 3; ++i) b.ziffern[i] = Load_Gfx(678 + i);
    // Any missing picture ends the screen before the record has been touched.
    if (!b.streifen || !b.haupt || !b.knoepfe || !b.schrift || !b.deko || !b.ziffern[0] || !b.ziffern[1] ||
        !b.ziffern[2])
        return 0;
    // The minimum arrives as a number of managers, but the dial counts from 0: 2 becomes 1, which
    // is shown as 2. Both 0 and 1 end as 0 and so leave loading possible. The lowered value is
    // written back into the caller's record.
    if (r[Min_Manager] > 0) --r[Min_Manager];
    if (!Low_Memory_Mode) b.hinter = Load_Gfx(681);
    // Label and ornament are drawn into the three mode pictures themselves, once, so a rebuild
    // needs only a single copy for the mode.
    for (int i = 0; i < 3; ++i) {
        Etikett(b.haupt, b.schrift, b.streifen, "Modus", 50 + 142 * i, 14);
        Blit_Transp(b.deko, 40 * i, 0, 40, 40, b.haupt, 50 + 142 * i, 60, 0);
    }
    const uint8_t* lock = r + Sperren;
    Set_Pointer(StdPointer);
    erster_aufbau(b, r);
    zeigen();
    host::sayWaitingForPlayer("the first start screen (\"Laden\", \"Weiter\")");
    for (;;) {
        const int32_t button = Naechster_Klick();
        const bool left = button == 1, right = button == 2;
        bool ende = false;
        // The areas are tested in order and the first hit takes the click, so the order decides
        // where two of them overlap.
        if (Mouse_In_Circle(232, 345, 75)) {
            // The club career's switch sounds even while it is locked.
            Klick();
            Wait_Release();
            if (left && !lock[0]) {
                // At least one career stays on: switching the club career off turns the national
                // team on. The test has to come before the byte is flipped.
                if (r[Deutsch]) r[National] = 1;
                r[Deutsch] = !r[Deutsch];
            }
        } else if (Mouse_In_Circle(400, 343, 75)) {
            if (left && !lock[1]) {
                Klick();
                Wait_Release();
                // The same rule from the other side: switching the national team off turns the
                // club career on.
                if (r[National]) r[Deutsch] = 1;
                r[National] = !r[National];
            }
        } else if (Mouse_In_Circle(316, 237, 75)) {
            if (!lock[5] && (left || right)) {
                Klick();
                drehen(r[Modus], left ? 1 : -1, 1, 3);
            }
        } else if (Mouse_In_Circle(186, 192, 75)) {
            if (!lock[2] && (left || right)) {
                Klick();
                // The dial wraps at the minimum, not at 0: with a minimum of 1 a right click on 1
                // goes to 3.
                drehen(r[Manager], left ? 1 : -1, r[Min_Manager], 3);
            }
        } else if (Mouse_In_Circle(317, 101, 75)) {
            if (!lock[3] && (left || right)) {
                Klick();
                drehen(r[Saisons], left ? 1 : -1, 0, 9);
            }
        } else if (Mouse_In_Circle(447, 191, 100) || Mouse_In_Circle(447 + 3 * r[Stufe], 191 - 2 * r[Stufe], 100)) {
            // The stack of level cards grows up and to the right, so a second circle moves along
            // with it: at level byte 9 it is centred on 474, 173.
            if (!lock[4] && (left || right)) {
                Klick();
                drehen(r[Stufe], left ? 1 : -1, 0, 9);
            }
        } else if (r[Min_Manager] == 0 && Mouse_In_Rect(0, 330, 140, 143)) {
            if (left) {
                Klick();
                druecken(b, 140, 0, "Laden");
                // Nothing here resets this byte, so after "Weiter" it still has the value it came
                // with.
                r[Laden] = 1;
                ende = true;
            }
        } else if (Mouse_In_Rect(500, 330, 140, 143)) {
            if (left) {
                Klick();
                druecken(b, 420, 500, "Weiter");
                ende = true;
            }
        }
        // The national team alone is a game of one manager.
        const bool managers_dial = Mouse_In_Circle(186, 192, 75);
        // This follows a left click anywhere, but a right click only on the managers dial. It
        // stands before the break so that the rule also holds for a record left with "Weiter".
        if ((left || (right && managers_dial)) && r[National] && !r[Deutsch]) r[Manager] = 0;
        if (ende) break;
        erster_aufbau(b, r);
        zeigen();
    }
    Set_Pointer(UhrPointer);
    return 0;
}

// Start screen of a manager -------------------------------------------------------------------

namespace {

// Each x falls within one panel of the button sheet: the club's, the third's and the manager's, in
// that order.
constexpr int32_t kDeko_X[3] = {180, 320, 495};
const char* const kDrittel[3] = {"Unteres Drittel", "Mittleres Drittel", "Oberes Drittel"};

// Null and empty differ for the caller: null, for a league outside 1 to 5, leaves out the whole
// league panel, while an empty name still draws the panel without text.
const char* liga_text(int32_t league) {
    switch (league) {
        case 1: return Liga_Name[0] ? Liga_Name[0] : "";
        case 2: return Liga_Name[1] ? Liga_Name[1] : "";
        case 3: return "Regionalliga A";
        case 4: return "Regionalliga B";
        case 5: return "               Oberliga   ";
        default: return nullptr;
    }
}

bool laden(Bilder& b) {
    struct Need {
        RastPort** rp;
        int32_t number;
        int32_t error;
    } const need[] = {{&b.schrift, 685, 1722}, {&b.deko, 677, 1724},       {&b.ziffern[0], 678, 1725},
                      {&b.ziffern[1], 679, 1726}, {&b.ziffern[2], 680, 1727}, {&b.haupt, 675, 1728},
                      {&b.knoepfe, 676, 1729}};
    // The old pictures go first, so calling this again never loses a pointer that still owns one.
    b.frei();
    for (const Need& n : need)
        if (!(*n.rp = Load_Gfx(n.number))) Program_Error(n.error);
    if (!(b.streifen = Open_Lock_RP(640, 23, Screen_Depth))) Program_Error(1723);
    if (!(b.bild = Open_Lock_RP(256, 256, Screen_Depth))) Program_Error(1730);
    if (!Low_Memory_Mode) b.hinter = Load_Gfx(681);
    // The ornaments go into the freshly loaded sheet, so they have to be drawn again after each
    // load.
    if (b.knoepfe && b.deko)
        for (int i = 0; i < 3; ++i) Blit_Transp(b.deko, 40 * i, 0, 40, 40, b.knoepfe, kDeko_X[i], 160, 0);
    return b.schrift && b.knoepfe;
}

// Offset and angles are set between Init_Tilt and the drawing, and Free_Tilt closes each picture.
// The result lands in BackgroundRP, so the caller may reuse its source picture for the next one.
void kippen(RastPort* picture, int32_t dx, int32_t dy, int32_t dz, int32_t ax, int32_t ay, int32_t az) {
    Init_Tilt(&Tilt_Square);
    Set_Tilt_Offset(dx, dy, dz);
    Set_Tilt_Angles(ax, ay, az);
    Draw_Tilted_Picture(BackgroundRP, picture);
    Free_Tilt();
}

// A name printed yellow into the strip and laid onto the background as rising or falling
// columns of 3 x 14 pixels.
void schraeg(Bilder& b, const char* name, int32_t x0, int32_t y0, int32_t rise) {
    if (!b.streifen || !name) return;
    const int32_t half = Etikett_Breite(b.schrift, name) / 2;
    // Centres the name in a run of 100 pixels, counted in steps of 3. A sheet width of 120 gives
    // half 60 and k 6, so the name starts 18 pixels in; a half of 100 or more starts at x0.
    const int32_t k = half > 99 ? 0 : (100 - half) / 6;
    Bar(b.streifen, 0, 0, 640, 23, 0);
    if (Helv08) {
        Set_Font(b.streifen, Helv08, 17, 1);
        Print_Text(b.streifen, name, 0, 0, kGelb);
    }
    // Each column moves y by one more rise, 1 climbing and -1 falling. With half 60 there are 20
    // columns; at y0 203 and rise 1 they run from y 197 up to 178.
    for (int32_t j = 0; 3 * j < half && 3 * j < 640; ++j)
        Blit_Transp(b.streifen, 3 * j, 0, 3, 14, BackgroundRP, x0 + 3 * k + 3 * j, y0 - rise * k - rise * j, 0);
}

void manager_aufbau(Bilder& b, const uint8_t* r) {
    const int m = Aktueller_Manager & 3;
    hintergrund(b);
    if (b.bild) {
        // The same picture carries the crest first and the portrait later, so it is cleared before
        // each use.
        Bar(b.bild, 0, 0, 256, 256, 0);
        // 0xFF means no club yet; the blank picture is tilted all the same and the slanted name is
        // left out below.
        if (r[6] != 0xFF) Draw_Wappen_Gross(r[6], b.bild, 0, 0);
        kippen(b.bild, -180, 235, 192, 8, 7, 5);
    }
    // The limit protects kDrittel as well as the drawing. Byte 2 stacks three panels, the top one
    // at y 41, and moves the heading up to 98.
    const int32_t third = std::min<int32_t>(r[7], 2);
    for (int32_t i = 0; i <= third; ++i) Blit_Transp(b.knoepfe, 283, 152, 172, 123, BackgroundRP, 232, 53 - 6 * i, 0);
    Etikett_Mitte(BackgroundRP, b.schrift, b.streifen, kDrittel[third], 0, 110 - 6 * third, 640, kGelb);
    Blit_Transp(b.knoepfe, 142, 152, 141, 164, BackgroundRP, 131, 120, 0);
    Blit_Transp(b.knoepfe, 455, 152, 141, 164, BackgroundRP, 363, 118, 0);
    Blit_Transp(b.knoepfe, 280, 0, 140, 143, BackgroundRP, 500, 330, 0);
    Etikett_Mitte(BackgroundRP, b.schrift, b.streifen, "Start", 540, 390, 80);
    if (r[6] != 0xFF) schraeg(b, Team_Name_Text(r[6]), 145, 203, 1);
    schraeg(b, Manager_Name(m), 395, 170, -1);
    if (b.bild) {
        Bar(b.bild, 0, 0, 256, 256, 0);
        Draw_Manager_Bild(Manager_Daten[m][MD::Bild], b.bild, 0, 0, 255, 255);
        kippen(b.bild, 188, 232, 202, 7, -8, -6);
    }
    if (const char* name = liga_text(r[8])) {
        Blit_Transp(b.knoepfe, 0, 152, 142, 139, BackgroundRP, 248, 176, 0);
        Etikett_Mitte(BackgroundRP, b.schrift, b.streifen, name, 0, 235, 640);
    }
    zeigen();
}

// A manager without a portrait takes the smallest that no earlier slot holds.
void bild_vergeben(uint8_t* r) {
    const int m = Aktueller_Manager & 3;
    // A portrait already set is kept, so this can run after every click.
    if (r[Startmenue_Bilder + m] != 0xFF) return;
    for (uint8_t n = 0; n < 12; ++n) {
        bool held = false;
        // At most three earlier slots can hold one of the twelve portraits, so a free one is
        // always found.
        for (int s = 0; s < m; ++s) held = held || r[Startmenue_Bilder + s] == n;
        if (held) continue;
        r[Startmenue_Bilder + m] = n;
        // The number is kept twice: the record serves the search for taken portraits, the manager
        // data the drawing. Both must agree.
        Manager_Daten[m][MD::Bild] = n;
        return;
    }
}

}  // namespace

int32_t Startwahl_Manager(uint8_t* r) {
    if (!r || !BackgroundRP) return 0;
    Bilder b;
    laden(b);
    Set_Pointer(StdPointer);
    // Has to come before the first drawing, which takes the portrait number from the manager data.
    bild_vergeben(r);
    manager_aufbau(b, r);
    for (;;) {
        const int32_t button = Naechster_Klick();
        const bool left = button == 1, right = button == 2;
        if (!left && !right) continue;
        if (Mouse_In_Circle(317, 101, 75)) {
            Klick();
            drehen(r[7], left ? 1 : -1, 0, 2);
        } else if (Mouse_In_Circle(316, 237, 75)) {
            Klick();
            // A league outside 1 to 5 is first set just beyond one end, so that the step lands
            // inside: left goes from 0 to 1, right from 6 to 5.
            if (r[8] < 1 || r[8] > 5) r[8] = left ? 0 : 6;
            drehen(r[8], left ? 1 : -1, 1, 5);
        } else if (left && (Mouse_In_Rect(179, 265, 149, 148) || Mouse_In_Rect(131, 120, 141, 164))) {
            Klick();
            // In low memory mode this screen gives its pictures back while the choice loads its
            // own. They must be loaded again before the rebuild below, which draws from them.
            if (Low_Memory_Mode) b.frei();
            r[6] = uint8_t(Verein_Waehlen(r[6], r));
            if (Low_Memory_Mode) laden(b);
        } else if (left && (Mouse_In_Rect(321, 264, 146, 148) || Mouse_In_Rect(363, 118, 141, 164))) {
            Klick();
            if (Low_Memory_Mode) b.frei();
            Manager_Waehlen(r);
            if (Low_Memory_Mode) laden(b);
        } else if (left && Mouse_In_Rect(500, 330, 140, 143)) {
            Klick();
            druecken(b, 420, 500, "Start");
            break;
        } else {
            continue;
        }
        // The choices draw over both the screen and BackgroundRP, so the page is rebuilt in full
        // even when nothing was changed.
        bild_vergeben(r);
        manager_aufbau(b, r);
    }
    Set_Pointer(UhrPointer);
    return 0;
}
