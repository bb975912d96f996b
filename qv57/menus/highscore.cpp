// The high-score score, list and file.
#include "menus/highscore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/files.h"
#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/stadion.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/game_calls.h"
#include "platform/kit/calculator.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/text/textbox.h"

// Works out a score for a manager, ranks it in a fixed list of 15 and keeps that list in a file
// per game class. An update runs in a set order: the file is read into Highscore_Liste, the
// managers are built one after another in Highscore_Kandidat_Eintrag and entered, then the list is
// written back. The page functions start that update, derive the scroll range from the entry count
// and print up to four rows from Highscore_Erster on. Class 0 has no list and leads to a keypad
// and a field of dots.
Highscore_Eintrag Highscore_Liste[Highscore_Plaetze];
Highscore_Eintrag Highscore_Kandidat_Eintrag;
int32_t Highscore_Anzahl = 0;
int32_t Highscore_Erster = 0;

namespace {

// Points per title, in the order of titel: 2, 1 and 0 of the first three add 2 * 40 + 30 = 110.
// The last six are stored but add nothing.
constexpr int32_t Titel_Bonus[9] = {40, 30, 50, 0, 0, 0, 0, 0, 0};
constexpr int32_t Historie_Gewicht[8] = {3, 5, 4, 30, 20, 10, 5, 40};
constexpr int32_t WM_Platz_Gewicht[4] = {30, 20, 10, 5};
constexpr int Historie_Eintraege = 48;
/// The World-Cup results table: 18 tournaments of four place bytes, the newest first.
constexpr int WM_Turniere = 18;
/// The own national team's number in the place bytes (357 less the clubs of the base data).
constexpr uint8_t Eigenes_Nationalteam = 0;

// Clears the whole field first: Highscore_Eintragen compares names with memcmp over their full
// size, so leftover bytes would make equal names differ. Copying at most size - 1 characters keeps
// a terminating zero.
void text_kopieren(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

bool nationalteam_phase() { return Manager_Verein(0) == Kein_Verein && (Spielmodus & 1); }

std::string datei_pfad() {
    char name[24];
    std::snprintf(name, sizeof name, "high.%d", int(Highscore_Klasse()));
    return Make_Path(name, 9);
}

}  // namespace

int32_t Highscore_Klasse() { return Einstellungs_Kennung; }

// With a club, the score adds capped wealth, the Ansehen byte, stadium, team strength and an
// average over the seasons. Without one, World Cup places alone count. Title bonuses are added
// later, in Highscore_Kandidat.
int32_t Manager_Punkte(int32_t manager) {
    if (manager < 0 || manager > 3) return 0;
    const uint16_t club = Manager_Verein(manager);
    if (club == Kein_Verein) {
        int32_t sum = 0;
        for (int t = 0; t < WM_Turniere; ++t)
            for (int p = 0; p < 4; ++p) {
                // Only the byte 0x80 counts: top bit set, low seven bits the own team. In the
                // first of the four places it adds 10 * 30 = 300, in the last 50.
                const uint8_t place = WM_Daten[4 * t + p];
                if ((place & 0x80) && (place & 0x7F) == Eigenes_Nationalteam) sum += 10 * WM_Platz_Gewicht[p];
            }
        return sum;
    }
    // Vermoegen_Berechnen is not told which manager is meant, so the global one is switched for
    // this call and put back straight after.
    const uint8_t before = Aktueller_Manager;
    Aktueller_Manager = uint8_t(manager);
    const int32_t wealth = Vermoegen_Berechnen(0x9F, 0, 0);
    Aktueller_Manager = before;
    // One point per 50,000, capped at 100 from 5,000,000 on. Debts count against the manager:
    // -1,000,000 gives -20.
    int32_t score = std::clamp(wealth / 50000, INT32_MIN / 2, 100);
    const uint8_t* record = Manager_Daten[manager];
    score += record[MD::Ansehen];
    if (club < Anzahl_Vereine) score += 4 * Stadion_Attraktivitaet(club, 0, nullptr);
    uint16_t strength = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 0x2FF, &strength, &count);
    score += strength / 10;
    // The sum is divided by n below, so Saison_Nummer must not be negative.
    const int n = std::min<int>(Saison_Nummer + 1, Historie_Eintraege);
    // 32 bits: a long career of good seasons passes 65,535.
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        // Three bytes per season: the first counts once, the second twice, the third holds a
        // weight index in its top three bits and a factor in the other five. 98 is index 3 and
        // factor 2, so 30 * 2 = 60.
        const uint8_t* h = record + MD::Historie + 3 * i;
        sum += h[0] + 2u * h[1] + uint32_t(Historie_Gewicht[h[2] / 32]) * (h[2] % 32);
    }
    return score + int32_t(sum / uint32_t(n));
}

void Highscore_Kandidat(int32_t manager) {
    if (Highscore_Klasse() == 0 || manager < 0 || manager > 3) return;
    Highscore_Eintrag& k = Highscore_Kandidat_Eintrag;
    const uint16_t club = Manager_Verein(manager);
    text_kopieren(k.manager, sizeof k.manager, Manager_Name(manager));
    char name[64] = "";
    Get_Verein_Name(name, club);
    text_kopieren(k.verein, sizeof k.verein, name);
    int32_t score = Manager_Punkte(manager);
    int32_t is_flag = 0;
    k.wappen = int16_t(Get_Wappen_Nr(club, &is_flag));
    k.bild = Manager_Daten[manager][MD::Bild];
    for (int i = 0; i < 9; ++i) {
        k.titel[i] = int16_t(Manager_U16(manager, MD::Titel + 2 * i));
        score += k.titel[i] * Titel_Bonus[i];
    }
    // A score of 0 marks an empty entry, so negative totals stop there.
    k.punkte = std::max(score, 0);
}

void Highscore_Datei(int32_t mode) {
    if (Highscore_Klasse() == 0) return;
    const std::string path = datei_pfad();
    if (mode == 1) {
        // Through a new file and a rename: a write that stops short keeps the old list.
        host::writeFileAtomic(path, Highscore_Liste, sizeof Highscore_Liste);
        return;
    }
    // Clearing first leaves the entries that a short file does not cover empty. If the read fails,
    // the cleared array becomes the new file.
    std::memset(Highscore_Liste, 0, sizeof Highscore_Liste);
    std::vector<uint8_t> bytes;
    if (!host::readWholeFile(path, bytes, Highscore_Datei_Groesse + 1)) {
        host::writeFileAtomic(path, Highscore_Liste, sizeof Highscore_Liste);
        return;
    }
    // An empty file is an empty list (and has no bytes to copy).
    if (!bytes.empty()) std::memcpy(Highscore_Liste, bytes.data(), std::min<size_t>(bytes.size(), sizeof Highscore_Liste));
    // The names are printed as texts: a file without terminators must not run past them.
    for (Highscore_Eintrag& e : Highscore_Liste) {
        e.verein[sizeof e.verein - 1] = 0;
        e.manager[sizeof e.manager - 1] = 0;
    }
}

// A manager already listed with the same club keeps one entry, replaced even by a lower score.
// Anyone else must at least equal the last place: against 120 there, 119 is turned away and 120
// takes it over.
int32_t Highscore_Eintragen() {
    const Highscore_Eintrag& k = Highscore_Kandidat_Eintrag;
    int target = -1;
    int32_t count = 0;
    for (int i = 0; i < Highscore_Plaetze; ++i) {
        const Highscore_Eintrag& e = Highscore_Liste[i];
        if (std::memcmp(e.manager, k.manager, sizeof k.manager) == 0 &&
            std::memcmp(e.verein, k.verein, sizeof k.verein) == 0)
            target = i;
        if (e.punkte != 0) ++count;
    }
    if (target < 0) {
        Highscore_Eintrag& last = Highscore_Liste[Highscore_Plaetze - 1];
        if (k.punkte < last.punkte) return count;
        target = Highscore_Plaetze - 1;
        if (last.punkte == 0) ++count;
    }
    Highscore_Liste[target] = k;
    // Sorts by falling score, so empty entries sink to the end. The test against the last place
    // relies on this order at the next call.
    for (int i = 0; i < Highscore_Plaetze - 1; ++i)
        for (int j = i + 1; j < Highscore_Plaetze; ++j)
            if (Highscore_Liste[i].punkte < Highscore_Liste[j].punkte) std::swap(Highscore_Liste[i], Highscore_Liste[j]);
    return count;
}

namespace {

// Reading first keeps the scores already in the file, and one write follows the last manager. Each
// candidate must be entered before the next is built, as they share one record. In the
// national-team phase nobody is entered.
int32_t aktualisieren() {
    std::memset(Highscore_Liste, 0, sizeof Highscore_Liste);
    Highscore_Datei(0);
    int32_t count = 0;
    for (const Highscore_Eintrag& e : Highscore_Liste) count += e.punkte != 0;
    if (!nationalteam_phase())
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            Highscore_Kandidat(m);
            count = Highscore_Eintragen();
        }
    Highscore_Datei(1);
    return count;
}

}  // namespace

void Highscore_Aktualisieren(int32_t) {
    if (Highscore_Klasse() == 0) return;
    aktualisieren();
}

Scroll_View Highscore_Regler;

int32_t Highscore_Liste_Laden() {
    if (Highscore_Klasse() != 0) {
        Highscore_Anzahl = aktualisieren();
        // Four rows fit the page, so 15 entries give 11 and four or fewer give 0.
        Highscore_Regler.y_max = int16_t(std::max(Highscore_Anzahl - 4, 0));
        return Highscore_Anzahl;
    }
    // A game whose level was changed keeps no list: the keypad and its dots instead.
    Highscore_Anzahl = 0;
    Set_Pointer(StdPointer);
    const char* title = Text_Tabelle ? Text_Tabelle[890] : "";
    const int32_t n = Rechner_Eingabe(title, 0, 3536, 100, 1, 100, 200);
    if (n < 0 || !ScreenRP) return 0;
    int32_t x = 100, y = 100;
    for (int32_t i = 0; i < n; ++i) {
        // The step comes before the dot, so the first row runs from x = 106 to 538 with 73 dots;
        // later rows start at 100 and hold 74.
        x += 6;
        if (x > 539) x = 100, y += 6;
        Set_Pixel(ScreenRP, x, y, 0xFFE0);
    }
    Set_Font(ScreenRP, Helv11, 0, 0);
    if (Text_Tabelle) {
        Print_Centered(ScreenRP, Text_Tabelle[891], 0, 639, 460, 0xFFFF);
        Print_Centered(ScreenRP, Text_Tabelle[892], 0, 639, 467, 0xFFFF);
    }
    Wait_Input();
    return 0;
}

void Highscore_Liste_Vorbereiten() {
    Highscore_Erster = 0;
    Tabelle_Titel_Verein(Text_Tabelle ? Text_Tabelle[893] : "", intptr_t(""));
    // Must come before loading, which writes y_max into this scroll view.
    Statistik_Regler_Einrichten(Highscore_Regler, 0, Highscore_Rollen);
    Highscore_Liste_Laden();
}

int32_t Highscore_Zeilen_Anzahl() { return std::min(Highscore_Anzahl, 4); }

int32_t Highscore_Liste_Pruefen() {
    if (Highscore_Anzahl > 4 && ScreenRP) Scroll_View_Check(&Highscore_Regler, ScreenRP, -1, -1);
    return 0;
}

void Highscore_Liste_Freigeben() { Scroll_View_Free(&Highscore_Regler); }

void Highscore_Zeilen_Drucken(RastPort* picture, int32_t y) {
    if (!picture) return;
    RastPort* icons = Load_Gfx(215);
    if (icons) Make_Transparent(icons);
    const int32_t rows = Highscore_Zeilen_Anzahl();
    constexpr int32_t text = 0x0821;
    for (int32_t e = Highscore_Erster; e < Highscore_Erster + rows && e < Highscore_Plaetze; ++e) {
        const Highscore_Eintrag& h = Highscore_Liste[e];
        // Rows count from the first entry shown: with y = 0 and Highscore_Erster = 3, entry 4 lies
        // at 18 + 64 = 82.
        const int32_t t = y + 18 + 64 * (e - Highscore_Erster);
        char line[96];
        std::snprintf(line, sizeof line, "@TZ0007%d", int(e + 1));
        Print_Layout(picture, line, 0, t + 6, text, nullptr);
        Print_Text(picture, h.manager, 132, t + 6, text);
        Print_Text(picture, h.verein, 132, t + 26, text);
        Print_Text(picture, "Punkte", 132, t + 46, text);
        std::snprintf(line, sizeof line, "@TR0250%d", int(h.punkte));
        Print_Layout(picture, line, 0, t + 46, text, nullptr);
        std::snprintf(line, sizeof line, "@TZ0275%d", int(h.titel[0]));
        Print_Layout(picture, line, 0, t + 46, text, nullptr);
        if (icons) Blit_Transp(icons, 0, 0, 25, 30, picture, 263, t + 6, 0);
        for (int k = 1; k <= 6; ++k) {
            // The layout code takes a four-digit column, here a fixed 0 and the three digits 304
            // to 429. For k = 2 it is 0329, under the icon drawn from x = 317.
            std::snprintf(line, sizeof line, "@TZ0%d%d", int(304 + 25 * (k - 1)), int(h.titel[k]));
            Print_Layout(picture, line, 0, t + 46, text, nullptr);
            if (icons) Blit_Transp(icons, 28 + 24 * (k - 1), 0, 22, 30, picture, 292 + 25 * (k - 1), t + 6, 0);
        }
        Draw_Wappen_Nr(h.wappen, picture, 72, t);
        Draw_Manager_Bild(h.bild, picture, 18, t, 54, 58);
    }
    if (icons) Free_RP(icons);
}
