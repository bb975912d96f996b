// The menu bar, the menus' pages and their enabling by game mode.
#include <cstring>

#include "league/spieldaten.h"
#include "management/immobilien.h"
#include "management/spieler_menue.h"
#include "management/stadion_seiten.h"
#include "management/suchen_seite.h"
#include "management/transfer_seite.h"
#include "match/spieltag_menue.h"
#include "menus/optionen.h"
#include "menus/saison_menue.h"
#include "menus/setup_menue.h"
#include "menus/statistik.h"
#include "menus/statistik_unterseiten.h"
#include "menus/verein_menue.h"
#include "menus/zugschirm.h"
#include "platform/kit/buttons.h"
#include "platform/game_calls.h"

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

}  // namespace

Button Hauptmenue_Buttons[9] = {bar(0, "Optionen"),  bar(1, "Verein"), bar(2, "Finanzen"),
                                bar(3, "Spieler"),   bar(4, "Statistik"), bar(5, "Saison"),
                                bar(6, "Termine"),   bar(7, "Setup"),  bar(8, "Weiter")};
Button* const Menue_Seite[8] = {optionen, verein, finanzen, spieler, statistik, saison, termine, setup};
int32_t Menue_Eintrag[8] = {3, 0, 0, 0, 5, 7, 0, 0};

// The kit reaches the pages through these: the button-state store by registration order (the
// bar first, then the eight pages, then the option lists of the menus' pages), the function-key
// panel by menu number. The settings, the editor and the save screen are the game's, not a
// manager's: their rows are not kept here. A place of the stored layout that no page of this
// program uses is null: its bytes stay as the manager's record holds them.
Button* Menu_Bars[8] = {optionen, verein, finanzen, spieler, statistik, saison, termine, setup};
Button* Registered_Menu_Buttons[Registered_Menu_Count] = {
    Hauptmenue_Buttons, optionen, verein, finanzen, spieler, statistik, saison, termine, setup,
    Tabellen_Schalter,
    // 10-19
    Statistik_Unterseiten, Staerken_Schalter, Stadion_Knoepfe, Paarungen_Schalter, nullptr,
    Stadion_Kurven_Knoepfe, Ewige_Optionen, Torschuetzen_Optionen, Kurven_Knoepfe, nullptr,
    // 20-29
    Marketing_Knoepfe, Setup_Aufstellung_Zeile, Spielplan_Knoepfe, nullptr, Immobilien_Knoepfe,
    Stadion_Ansicht_Knoepfe, nullptr, nullptr, nullptr, nullptr,
    // 30-39
    nullptr, Setup_Training_Zeile, Bilanz_Knoepfe, setup, Vereinswechsel_Zeile, Moeglichkeiten_Knoepfe,
    nullptr, nullptr, Tabelle_Knoepfe, nullptr,
    // 40-49
    nullptr, Transfer_Knoepfe, nullptr, nullptr, Suchen_Positionen, nullptr, Suchen_Knoepfe,
    Aufstellung_Knoepfe, Nachwuchs_Knoepfe, nullptr,
    // 50-62
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr,
};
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
