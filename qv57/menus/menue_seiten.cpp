// The menu bar, the menus' pages and their enabling by game mode.
#include <cstring>

#include "league/spieldaten.h"
#include "menus/saison_menue.h"
#include "menus/zugschirm.h"
#include "platform/kit/buttons.h"
#include "platform/league_seams.h"

namespace {

// The bar positions every page shares: entries 0-7 on the arc, 8 at the kick-off place.
constexpr int32_t kPos[9][2] = {{73, 1}, {41, 39}, {16, 82}, {0, 129}, {0, 303},
                                {16, 350}, {41, 393}, {73, 431}, {576, 416}};

Button bar(int32_t i, const char* label) {
    return Button{label, kPos[i][0], kPos[i][1], uint8_t(label[0] ? 1 : 0), 0, 0};
}

// A page: labels of its arc entries ("" for none) and "Haupt@Menu".
#define PAGE(a, b, c, d, e, f, g, h) \
    bar(0, a), bar(1, b), bar(2, c), bar(3, d), bar(4, e), bar(5, f), bar(6, g), bar(7, h), bar(8, "Haupt@Menu")

Button optionen[9] = {PAGE("QV57@beenden", "Laden@Sichern", "3DKonfi-@guration", "Einstel-@lungen", "Editor",
                           "Automatik", "Neuer@Spieler", "Vereins-@wechsel")};
Button verein[9] = {PAGE("", "", "", "Nach-@wuchs", "Umfeld", "Stadion", "Marketing", "Bilanz")};
Button finanzen[9] = {PAGE("", "", "Festgeld", "Aktien", "Immo@bilien", "Kredit", "Spar@buch", "Finanz@\x81" "ber@sicht")};
// The further buttons of the players page lie where its transfer pages put them.
Button spieler[Spieler_Seite_Groesse] = {
    PAGE("", "", "", "", "", "Transfer", "Suchen", "Vertr\x84" "ge"),
    {"Abwerben", 0, 0, 1, 0, 0}, {"Verkaufen", 0, 0, 1, 0, 0}, {"Verleihen", 0, 0, 1, 0, 0},
    {"Markieren", 0, 0, 1, 0, 0}, {"Transfer", 0, 0, 1, 0, 0},  {"Filter", 0, 0, 1, 0, 0},
    {"Abbruch", 0, 0, 1, 0, 0}};
Button statistik[9] = {PAGE("", "", "", "High@score", "Tor@sch\x81" "tzen", "Fairplay", "Erfolge", "Statistik")};
Button saison[9] = {PAGE("", "\x9A" "brige@Spiele", "Freund@schafts@spiele", "Liga@spiele", "Hallen@turnier",
                         "WM@Testspiel", "St\x84" "rken", "Tabelle")};
Button termine[9] = {PAGE("", "", "", "", "", "Verlegen", "Trai@nings@lager", "Kalender")};
Button setup[9] = {PAGE("", "", "", "", "TOTO", "Training", "Taktik", "Aufstel@lung")};
#undef PAGE

// Until the other screens exist, empty arrays of their registered sizes stand in for them.
Button other_buttons[328];

}  // namespace

Button Hauptmenue_Buttons[9] = {bar(0, "Optionen"),  bar(1, "Verein"), bar(2, "Finanzen"),
                                bar(3, "Spieler"),   bar(4, "Statistik"), bar(5, "Saison"),
                                bar(6, "Termine"),   bar(7, "Setup"),  bar(8, "Weiter")};
Button* const Menue_Seite[8] = {optionen, verein, finanzen, spieler, statistik, saison, termine, setup};
int32_t Menue_Eintrag[8] = {3, 0, 0, 0, 5, 7, 0, 0};

// The kit reaches the pages through these: the button-state store by registration order (the
// bar first, then the eight pages, then the season menu's option lists among the others), the
// function-key panel by menu number.
Button* Menu_Bars[8] = {optionen, verein, finanzen, spieler, statistik, saison, termine, setup};
#define S other_buttons
Button* Registered_Menu_Buttons[Registered_Menu_Count] = {
    Hauptmenue_Buttons, optionen, verein, finanzen, spieler, statistik, saison, termine,
    setup,  Tabellen_Schalter, S + 90, Staerken_Schalter, S + 111, Paarungen_Schalter, S + 122, S + 134,
    S + 143, S + 145, S + 150, S + 158, S + 166, S + 170, S + 176, S + 183,
    S + 185, S + 187, S + 189, S + 190, S + 192, S + 194, S + 196, S + 204,
    S + 210, setup,  S + 214, S + 218, S + 222, S + 224, S + 229, S + 238,
    S + 244, S + 245, S + 251, S + 255, S + 256, S + 260, S + 262, S + 268,
    S + 274, S + 277, S + 279, S + 281, S + 284, S + 288, S + 292, S + 297,
    S + 301, S + 305, S + 312, S + 315, S + 319, S + 321, S + 324,
};
#undef S
// Icons 2, 5, 6 and 7 are never switched off.
uint8_t Quick_Call_Icons[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint8_t Quick_Call_Icon2_Allowed = 1;

namespace {

constexpr uint16_t kNationalteam = 357;
constexpr int kQuick = -1;  // the quick-call bar in place of a page
constexpr int8_t U = -1;    // unchanged
constexpr int8_t M = 2;     // as the marketing rule set it

struct Regel {
    int menu;
    int entry;
    int8_t k[4];
};
// Per game-mode column k: 1 enabled, 0 disabled.
constexpr Regel kRegeln[] = {
    {kQuick, 0, {0, 0, 1, 0}},
    {kQuick, 1, {0, 0, 1, 0}},
    {kQuick, 3, {0, 1, 1, 0}},
    {kQuick, 4, {0, 1, 1, 0}},
    {kQuick, 8, {0, 1, 1, 0}},
    {kQuick, 9, {0, 0, 1, 0}},
    {Menue_Saison, 2, {0, 0, 1, U}},
    {Menue_Saison, 4, {0, 1, 1, 0}},
    {Menue_Statistik, 3, {0, 1, 1, 0}},
    {Menue_Spieler, 6, {0, 0, 1, 0}},
    {Menue_Spieler, 7, {0, 1, 1, 0}},
    {Menue_Termine, 5, {0, 0, 1, 0}},
    {Menue_Termine, 6, {1, 1, 1, 0}},
    {Menue_Setup, 4, {0, 1, 1, 0}},
    {Menue_Setup, 5, {0, 1, 1, 0}},
    {Menue_Finanzen, 2, {0, 0, 1, 0}},
    {Menue_Finanzen, 3, {0, 0, 1, 0}},
    {Menue_Finanzen, 4, {0, 0, 1, 0}},
    {Menue_Finanzen, 6, {0, 0, 1, 0}},
    {Menue_Finanzen, 7, {0, 0, 1, 0}},
    {Menue_Finanzen, 5, {1, 1, 1, 0}},
    {Menue_Verein, 4, {1, 1, 1, 0}},
    {Menue_Verein, 5, {1, 1, 1, 0}},
    {Menue_Verein, 6, {0, 1, M, 0}},
    {Menue_Verein, 7, {0, 0, 1, 0}},
    {Menue_Optionen, 7, {0, 0, 1, 0}},
    {Menue_Spieler, 9, {U, U, U, 0}},
    {Menue_Spieler, 10, {U, U, U, 0}},
    {Menue_Spieler, 11, {U, U, U, 0}},
    {Menue_Spieler, 12, {U, U, U, 0}},
    {Menue_Spieler, 13, {U, U, U, 0}},
    {Menue_Spieler, 14, {U, U, U, 0}},
    {Menue_Spieler, 15, {U, U, U, 0}},
};

}  // namespace

void Menue_Buttons_Setzen(int32_t mode) {
    // A mode outside 1-3 takes no column.
    int32_t k = mode >= 1 && mode <= 3 ? mode - 1 : -1;
    if (Nationalteam_Phase) k = 3;
    for (int i = 9; i < Spieler_Seite_Groesse; ++i) spieler[i].enabled = 1;
    const uint8_t marketing = Spieljahre == 1 ? 0 : 1;
    verein[6].enabled = marketing;
    const bool national = Aktueller_Manager < 4 && Manager_Verein(Aktueller_Manager) == kNationalteam;
    statistik[6].enabled = national ? 0 : 1;
    saison[5].enabled = national ? 1 : 0;
    Hauptmenue_Buttons[1].enabled = national ? 0 : 1;
    if (k >= 0 && k <= 3)
        for (const Regel& r : kRegeln) {
            const int8_t v = r.k[k];
            if (v == U) continue;
            const uint8_t on = v == M ? marketing : uint8_t(v);
            if (r.menu == kQuick) Quick_Call_Icons[r.entry] = on;
            else Menue_Seite[r.menu][r.entry].enabled = on;
        }
    verein[3].enabled = national ? 0 : 1;
    // The bar's marketing icon calls only while the page's button is there.
    Quick_Call_Icon2_Allowed = verein[6].enabled;
}

void Menue_Eintrag_Pruefen(Button* page, int32_t* entry) {
    if (!page || !entry) return;
    if (*entry >= 0 && *entry < 9 && page[*entry].enabled) return;
    for (int32_t i = 0; i < 9; ++i)
        if (page[i].enabled) {
            *entry = i;
            return;
        }
}
