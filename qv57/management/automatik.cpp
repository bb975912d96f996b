// The automation switches' working copy and the pointer routines of their page.
#include "management/automatik.h"

#include <algorithm>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "management/aufstellung_seite.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

extern int32_t Automatik_Ausgaben_X, Automatik_Ausgaben_Y;

// Changes on the page go into this copy and reach the manager's record only through
// Automatik_Speichern.
Automatik_Daten Automatik_Kopie{};

namespace {

struct Feld {
    int32_t x, y, w, h;
};
// The index is the card number used throughout: twelve cards in three rows of four, then the
// formation strip as card 12.
constexpr Feld kKarten[13] = {
    {100, 60, 106, 100},  {212, 60, 106, 100},  {323, 60, 106, 100},  {434, 60, 106, 100},  {100, 165, 106, 100},
    {212, 165, 106, 100}, {323, 165, 106, 100}, {434, 165, 106, 100}, {100, 270, 106, 100}, {212, 270, 106, 100},
    {323, 270, 106, 100}, {434, 270, 106, 100}, {100, 377, 440, 24},
};
constexpr int32_t kFormation_X[8] = {101, 156, 212, 268, 324, 379, 434, 489};
constexpr int32_t kFormation_Y = 404;
// The record bytes of cards 4-11: switch, second byte (-1 none).
struct Ablage {
    int32_t karte, schalter, zweites;
};
// Loading and storing both walk this table, so a card added here is handled in both directions.
// Card 7 has no second byte, which hat_nachfrage has to match.
constexpr Ablage kAblage[] = {
    {4, MA::Transfers, MA::Transfers + 1}, {5, MA::Vertraege, MA::Vertraege + 1}, {6, MA::Stadion, MA::Stadion + 1},
    {7, MA::Eintritt, -1},                 {8, MA::Werbung, MA::Werbung + 1},     {9, MA::Anlagen, MA::Anlagen + 1},
    {10, MA::Bilanz, MA::Bilanz_Warnung},  {11, MA::Lager, MA::Lager_Fragen},
};
constexpr const char* kNurVereine = "Diese Option ist nur f\x81r Vereinsmannschaften verf\x81gbar";

// Each hit routine keeps its own framed element (-1 none).
struct Rahmen {
    int32_t element = -1;
    Feld feld{};
};
Rahmen schalter_rahmen, nachfrage_rahmen, ausgaben_rahmen, formation_rahmen;

// An index of 4 or more falls back to manager 0, which keeps the record accesses within the four
// managers.
int manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }
bool vereinsspiel() { return (Spielmodus & 1) != 0; }

// Restores the framed area from Background2RP, which must therefore hold the page without frames.
// The element is forgotten even when there is no picture to restore from.
void entfernen(Rahmen& r) {
    if (r.element >= 0 && ScreenRP && Background2RP)
        Blit(Background2RP, r.feld.x, r.feld.y, r.feld.w, r.feld.h, ScreenRP, r.feld.x, r.feld.y);
    r.element = -1;
}

// Frames the element under the pointer on the screen, removing the previous frame.
void rahmen(Rahmen& r, int32_t element, const Feld& f) {
    // Nothing is redrawn while the pointer stays on the same element.
    if (element == r.element) return;
    entfernen(r);
    if (element < 0) return;
    r.element = element;
    r.feld = f;
    // The corners are inclusive: a card at x = 100 with width 106 is framed from 100 to 205.
    if (ScreenRP) Draw_Rect(ScreenRP, f.x, f.y, f.x + f.w - 1, f.y + f.h - 1, int32_t(Colour_Table[27]));
}

// A left click, answered after the button is released.
bool geklickt() {
    if (Get_Buttons() != 1) return false;
    // Waiting for the release keeps one press from being counted again by the next poll.
    Wait_Release();
    return true;
}

bool hat_nachfrage(int32_t k) { return k >= 4 && k <= 11 && k != 7; }

// Centres a 96 by 20 field in the card: card 4 at (100, 165) gets its field at (105, 207).
Feld nachfrage_feld(int32_t k) {
    const Feld& c = kKarten[k];
    return {c.x + c.w / 2 - 48, c.y + 42, 96, 20};
}

}  // namespace

// Cards 0 to 3 and 12 come from the option entry, cards 4 to 11 from the manager record. Any
// earlier contents of these fields in the copy are overwritten.
void Umfeld_Holen() {
    const int m = manager();
    const uint8_t* r = Manager_Daten[m];
    const uint8_t* o = Manager_Optionen[m];
    Automatik_Daten& a = Automatik_Kopie;
    a.karten[0][0] = o[2] != 0;
    a.karten[1][0] = o[1] != 0;
    // Only bit 7 of this option byte belongs to the card; storing must leave the other seven bits
    // alone.
    a.karten[2][0] = (o[4] & 0x80) != 0;
    a.karten[3][0] = o[3] != 0;
    a.karten[12][0] = o[0] != 0;
    for (const Ablage& s : kAblage) {
        a.karten[s.karte][0] = r[s.schalter];
        if (s.zweites >= 0) a.karten[s.karte][1] = r[s.zweites];
    }
    // Byte 0 holds both the switch and the choice: 0 is off, and 3 means on with the third
    // formation, which sets flag 2. While it is 0, no formation is flagged.
    for (int i = 0; i < 8; ++i) a.formationen[i] = o[0] == i + 1;
    a.regler[0] = Manager_I32(m, MA::Regler_1);
    a.regler[1] = Manager_I32(m, MA::Regler_2);
    a.regler[2] = Manager_I32(m, MA::Regler_3);
    a.ausgaben = Manager_I32(m, MA::Ausgaben);
}

void Automatik_Speichern() {
    const int m = manager();
    uint8_t* r = Manager_Daten[m];
    uint8_t* o = Manager_Optionen[m];
    const Automatik_Daten& a = Automatik_Kopie;
    o[2] = a.karten[0][0];
    o[1] = a.karten[1][0];
    o[4] = uint8_t((o[4] & 0x7F) | (a.karten[2][0] ? 0x80 : 0));
    o[3] = a.karten[3][0];
    int32_t formation = 0;
    // If several flags are set the last one counts; if none is, the first formation is taken.
    for (int i = 0; i < 8; ++i)
        if (a.formationen[i]) formation = i;
    // Switching the card off stores 0, so the chosen formation is not remembered for the next
    // loading.
    o[0] = a.karten[12][0] ? uint8_t(formation + 1) : 0;
    for (const Ablage& s : kAblage) {
        r[s.schalter] = a.karten[s.karte][0];
        if (s.zweites >= 0) r[s.zweites] = a.karten[s.karte][1];
    }
    Manager_I32_Setzen(m, MA::Regler_1, a.regler[0]);
    Manager_I32_Setzen(m, MA::Regler_2, a.regler[1]);
    Manager_I32_Setzen(m, MA::Regler_3, a.regler[2]);
    Manager_I32_Setzen(m, MA::Ausgaben, a.ausgaben);
    const uint16_t club = Manager_Verein(m);
    // Comes last, after the options are stored, and only for a valid club number.
    if (club < Anzahl_Vereine) Auto_Aufstellung(club, 228);
}

// Leaving the page always stores: the frames go first, then the sliders, and finally the copy is
// written back.
void Automatik_Verlassen() {
    entfernen(schalter_rahmen);
    entfernen(nachfrage_rahmen);
    entfernen(ausgaben_rahmen);
    entfernen(formation_rahmen);
    Automatik_Regler_Freigeben();
    Automatik_Speichern();
}

void Automatik_Beschriftung(RastPort* picture, const char* label, int32_t x, int32_t y, int32_t on) {
    if (!picture || !label) return;
    char zeilen[2][40] = {};
    const char* at = std::strchr(label, '@');
    const size_t n = at ? size_t(at - label) : std::strlen(label);
    // Each line holds at most 39 characters. The buffers start zeroed, so a longer label is cut
    // but still terminated.
    std::memcpy(zeilen[0], label, n < 39 ? n : 39);
    if (at) std::strncpy(zeilen[1], at + 1, 39);
    Set_Font(picture, Helv11, 16, 1);
    const int32_t colour = int32_t(Colour_Table[on ? 22 : 27]);
    for (int i = 0; i < 2; ++i) {
        if (!zeilen[i][0]) continue;
        // Half the text width is taken off x, so each of the two lines is centred on its own.
        const int32_t left = x - int32_t(Text_Width(Helv11, zeilen[i])) / 2;
        // The dark copy, two pixels down and to the right, has to be printed first so that the
        // real text lies over it.
        Print_Text(picture, zeilen[i], left + 2, y + 16 * i + 2, 0x0821);
        Print_Text(picture, zeilen[i], left, y + 16 * i, colour);
    }
}

// Polled while the page is open: the first card under the pointer is framed, and its number is
// returned once it is clicked.
int32_t Automatik_Schalter_Waehlen() {
    int32_t unter = -1;
    Feld feld{};
    for (int32_t k = 0; k < 13 && unter < 0; ++k) {
        Feld f = kKarten[k];
        // The sliders of cards 5, 8 and 9 sit in their lowest 28 pixels.
        if (k == 5 || k == 8 || k == 9) f.h -= 28;
        // A question field belongs to its own hit test: a press reaching this one first must
        // not switch the card instead.
        if (hat_nachfrage(k)) {
            const Feld q = nachfrage_feld(k);
            if (Mouse_In_Rect(q.x, q.y, q.w, q.h)) continue;
        }
        if (Mouse_In_Rect(f.x, f.y, f.w, f.h)) unter = k, feld = f;
    }
    rahmen(schalter_rahmen, unter, feld);
    if (unter < 0 || !geklickt()) return -1;
    // Cards 0 to 2 work in any game mode; the rest need the club mode, otherwise a message appears
    // and no card is reported.
    if (vereinsspiel() || unter <= 2) return unter;
    Meldung(kNurVereine);
    return -1;
}

// Separates hovering from clicking, so the caller can tell that the pointer is over a field. A
// click on the field of card 4 returns 5.
int32_t Automatik_Nachfrage_Waehlen() {
    int32_t unter = -1;
    for (int32_t k = 4; k <= 11; ++k) {
        if (!hat_nachfrage(k)) continue;
        const Feld f = nachfrage_feld(k);
        if (Mouse_In_Rect(f.x, f.y, f.w, f.h)) {
            unter = k;
            break;
        }
    }
    rahmen(nachfrage_rahmen, unter, unter >= 0 ? nachfrage_feld(unter) : Feld{});
    if (unter < 0) return -1;
    if (!geklickt()) return 0;
    if (vereinsspiel()) return unter + 1;
    Meldung(kNurVereine);
    return 0;
}

int32_t Automatik_Ausgaben_Waehlen() {
    const Feld f{Automatik_Ausgaben_X, Automatik_Ausgaben_Y, 96, 20};
    // A field position of 0 or less means there is no field to hit.
    const bool unter = f.x > 0 && Mouse_In_Rect(f.x, f.y, f.w, f.h);
    rahmen(ausgaben_rahmen, unter ? 0 : -1, f);
    if (!unter) return -1;
    return geklickt() ? 1 : 0;
}

int32_t Automatik_Formation_Waehlen() {
    int32_t unter = -1;
    // Only defined formations can be framed or clicked. Formation_Definiert counts from 1, the
    // columns from 0.
    for (int32_t n = 0; n < 8 && unter < 0; ++n)
        if (Formation_Definiert(n + 1) && Mouse_In_Rect(kFormation_X[n], kFormation_Y, 50, 22)) unter = n;
    rahmen(formation_rahmen, unter, unter >= 0 ? Feld{kFormation_X[unter], kFormation_Y, 50, 22} : Feld{});
    if (unter < 0 || !geklickt()) return -1;
    // Formation numbers follow the 13 card numbers, so both fit into one range: the third
    // formation returns 15.
    return 13 + unter;
}

void Automatik_Regler_1(int32_t value) {
    // A value of -1 leaves the stored one unchanged.
    if (value != -1) Automatik_Kopie.regler[0] = value;
}
void Automatik_Regler_2(int32_t value) {
    if (value != -1) Automatik_Kopie.regler[1] = value;
}
void Automatik_Regler_3(int32_t value) {
    if (value != -1) Automatik_Kopie.regler[2] = value;
}

namespace {

// Slider k sits in the lowest 28 pixels of its card, which the card's hit test leaves out.
constexpr int32_t kRegler_Karte[3] = {8, 9, 5};
void (*const kRegler_Setzen[3])(int32_t) = {Automatik_Regler_1, Automatik_Regler_2, Automatik_Regler_3};
// The slider callback takes no argument, so each slider gets its own instance that knows its index
// and picks up the value from Scroll_View_Shown_Value.
template <int k>
void regler_rueckruf() {
    kRegler_Setzen[k](Scroll_View_Shown_Value);
}
void (*const kRegler_Rueckruf[3])() = {regler_rueckruf<0>, regler_rueckruf<1>, regler_rueckruf<2>};

}  // namespace

Scroll_View Automatik_Schieber[3];

void Automatik_Regler_Zeichnen(RastPort* table, int32_t x, int32_t y) {
    for (int32_t k = 0; k < 3; ++k) {
        Scroll_View& r = Automatik_Schieber[k];
        // Redrawing the page sets the sliders up anew, so the old ones are released before their
        // structures are overwritten.
        Scroll_View_Free(&r);
        r = Scroll_View{};
        const Feld& c = kKarten[kRegler_Karte[k]];
        // Places the slider within the 28 pixels left out of the card's hit test: card 8 at (100,
        // 270) gets it at (105, 346).
        r.view_x = int16_t(c.x + 5), r.view_y = int16_t(c.y + c.h - 24), r.view_width = 96, r.view_height = 20;
        r.track_width = 96, r.track_height = 16, r.ball_y_offset = 2;
        r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
        r.ball_width = 16, r.ball_height = 16;
        r.x_max = Automatik_Regler_Max;
        r.callback = kRegler_Rueckruf[k];
        // A stored value outside 0 to 100 is brought into range for display; the working copy
        // itself stays unchanged.
        const int32_t value = std::clamp<int32_t>(Automatik_Kopie.regler[k], 0, Automatik_Regler_Max);
        // Without a table the slider is only described, not initialised.
        if (!table) continue;
        // Drawn into the table as the screen would show it, then placed back on the screen.
        r.view_x = int16_t(r.view_x - x), r.view_y = int16_t(r.view_y - y);
        Scroll_View_Init(&r, table, value, 0);
        r.view_x = int16_t(r.view_x + x), r.view_y = int16_t(r.view_y + y);
    }
}

// All three sliders are polled even after one reports a change, so none misses its turn.
int32_t Automatik_Regler_Pruefen() {
    if (!ScreenRP) return 0;
    int32_t changed = 0;
    for (Scroll_View& r : Automatik_Schieber)
        if (r.work && Scroll_View_Check(&r, ScreenRP, -1, -1)) changed = 1;
    return changed;
}

void Automatik_Regler_Freigeben() {
    // Resetting each structure after its release leaves an empty view, which the poll skips.
    for (Scroll_View& r : Automatik_Schieber) Scroll_View_Free(&r), r = Scroll_View{};
}

// Gives direct access to the card's two bytes in the working copy; a number out of range yields
// card 0.
uint8_t* Automatik_Karte(int32_t k) { return Automatik_Kopie.karten[k >= 0 && k < 13 ? k : 0]; }
int32_t* Automatik_Ausgaben() { return &Automatik_Kopie.ausgaben; }
uint8_t* Automatik_Formationen() { return Automatik_Kopie.formationen; }
