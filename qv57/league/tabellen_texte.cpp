// Name writers, form letters, the league table's lines, colours and title, and group tables.
#include "league/tabellen_texte.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "league/pokale.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/league_seams.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

uint8_t Liga_Namen_Zeigen = 0;
uint8_t Tabelle_Von = 0;
uint8_t Tabelle_Bis = 0;

namespace {

constexpr size_t kText = 256;  // the longest line a caller's buffer takes

void append(char* text, const char* more) {
    const size_t used = std::strlen(text);
    if (used + 1 < kText) std::snprintf(text + used, kText - used, "%s", more);
}

}  // namespace

char* Get_Liga_Name(char* text, int32_t league) {
    const bool country = league & 0x80;
    league &= 0x7F;
    if (league < 0 || league >= Anzahl_Ligen) return text;
    if (league < 5) {
        if (!country) append(text, Liga_Name[league]);
        if (league == 2 || league == 3) {
            char group[40];
            std::snprintf(group, sizeof group, "%s", Text(924));
            const size_t n = std::strlen(group);
            if (n) group[n - 1] = char('A' + league - 2);
            append(text, group);
        }
        return text;
    }
    if (Liga_Namen_Zeigen && !country) {
        append(text, Liga_Name[league]);
        append(text, " ");
    }
    append(text, Team_Name_Text(Kein_Verein + league - 4));
    return text;
}

char* Get_Verein_Name(char* text, uint16_t club) {
    if (club & Neuer_Text) text[0] = 0;
    club &= 0x0FFF;
    append(text, club == Kein_Spieler ? Text(925) : Team_Name_Text(club));
    return text;
}

char* Get_Spieler_Name(char* text, uint16_t slot) {
    if (slot & Neuer_Text) text[0] = 0;
    slot &= 0x0FFF;
    if (slot == Kein_Spieler || slot >= Slot_Tabelle_Groesse) {
        append(text, Text(926));
        return text;
    }
    const uint16_t player = Kader_Slots[slot] & 0x0FFF;
    append(text, player == Kein_Spieler ? Text(926) : Spieler_Name_Text(player));
    return text;
}

char* Form_Text(char* out, int32_t row, int32_t view) {
    const uint32_t form = row >= 0 && row < Tab_Zeilen ? Tab_Form[row] : 0;
    for (int k = 0; k < 8; ++k) {
        const uint32_t code = (form >> (3 * (7 - k))) & 7;
        const bool away = code & 4;
        char c = '-';
        if (!away && (view & 1)) c = "-nus"[code & 3];
        if (away && (view & 2)) c = "-NUS"[code & 3];
        out[k] = c;
    }
    out[8] = 0;
    return out;
}

void Tabelle_Zeilenfarben(int32_t league, uint32_t* colours) {
    if (league < 0 || league >= Anzahl_Ligen) return;
    const int32_t n = Liga_Groesse[league];
    for (int32_t i = 0; i < n && i < Tab_Zeilen; ++i) {
        int entry = 24;
        if (i < Liga_Zielplatz[league]) entry = 26;
        else if (Liga_Abstiegsplaetze[league] >= n - i) entry = 16;
        if (league == 0 && i == 0) entry = 25;
        else if (league == 0 && i <= 4) entry = 26;
        if ((league == 2 || league == 3) && (i == 1 || i == 2)) entry = 27;
        colours[i] = Colour_Table[entry];
    }
}

namespace {

// Three characters wide, padded with figure spaces.
void width3(char* out, int32_t value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    const int pad = std::max(0, 3 - int(std::strlen(digits)));
    std::memset(out, '%', size_t(pad));
    std::strcpy(out + pad, digits);
}

}  // namespace

void Tabelle_Zeile(char* out, int32_t row, uint16_t club, int32_t view, int32_t range_end) {
    const int32_t p = Tab_Rang[row] >> 11;
    const int32_t matches = Tab_Rang[row] & 63;
    const int32_t draws = matches - Tab_Siege[row] - Tab_Niederlagen[row];
    char goals[40], a[8], b[8], d[8];
    width3(a, Tab_Tore[row]);
    width3(b, Tab_Gegentore[row]);
    const int32_t diff = Tab_Tore[row] - Tab_Gegentore[row];
    width3(d, std::abs(diff));
    std::snprintf(goals, sizeof goals, "%s:%s   (%c%s)", a, b, diff > 0 ? '+' : diff < 0 ? '-' : '\x7F', d);
    char form[9];
    Form_Text(form, row, view);
    char name[64] = "";
    Get_Verein_Name(name, uint16_t(club | Neuer_Text));
    if (Tab_Vorplatz_Gueltig == 2) {
        std::snprintf(out, kText,
                      "@TR0023%d.@TL0052@C2%s@TR0180@C0%d@TR0205%d@TR0225%d@TR0246%d@TL0256%c@TL0263%c@TL0270%c"
                      "@TL0277%c@TL0284%c@TL0291%c@TL0298%c@TL0305%c@TR0343%d@TL0363%s",
                      int(p + 1), name, int(matches), int(Tab_Siege[row]), int(draws), int(Tab_Niederlagen[row]),
                      form[0], form[1], form[2], form[3], form[4], form[5], form[6], form[7], int(Tab_Punkte[row]),
                      goals);
        return;
    }
    int32_t q = p;
    if (Tab_Vorplatz_Gueltig == 1 && range_end > 1) q = (Tab_Rang[row] >> 6) & 31;
    std::snprintf(out, kText,
                  "@TR0023%d.(@TR0043@C1%d.@C0)@TL0052@C2%s@TR0180@C0%d@TR0205%d@TR0225%d@TR0246%d@TL0256%c"
                  "@TL0263%c@TL0270%c@TL0277%c@TL0284%c@TL0291%c@TL0298%c@TL0305%c@TR0343%d@TL0363%s",
                  int(p + 1), int(q + 1), name, int(matches), int(Tab_Siege[row]), int(draws),
                  int(Tab_Niederlagen[row]), form[0], form[1], form[2], form[3], form[4], form[5], form[6], form[7],
                  int(Tab_Punkte[row]), goals);
}

namespace {

// The line's colours: @C0 the text, @C1 the previous place (climbed, fell, held), @C2 the club.
void line_colours(int32_t* colours, int32_t row, uint16_t club, int32_t range_end) {
    const int32_t p = Tab_Rang[row] >> 11, q = (Tab_Rang[row] >> 6) & 31;
    colours[0] = 0x0821;
    colours[1] = 0x0821;
    if (Tab_Vorplatz_Gueltig == 1 && range_end > 1) colours[1] = q > p ? 0x1E0F : q < p ? 0xD000 : 0x0821;
    colours[2] = Verein_Farbe(club, 0x0821);
}

}  // namespace

void Tabelle_Zeigen(RastPort* picture, int32_t y) {
    const int32_t league = std::min<int32_t>(Tabelle_Liga, Anzahl_Ligen - 1);
    const int32_t matchday = Liga_Spieltag[league] | (Spieltag_Laeuft ? 0x80 : 0);
    Tabelle_Titel("Tabelle ", league, matchday, nullptr);
    Clear_Table_Row_Ids();
    const int32_t first = Liga_Erster_Verein[league], n = Liga_Groesse[league];
    uint16_t by_place[Tab_Zeilen];
    std::fill(std::begin(by_place), std::end(by_place), Kein_Spieler);
    for (int32_t r = 0; r < n && r < Tab_Zeilen; ++r) {
        const uint16_t club = uint16_t(first + r);
        const int32_t place = Tab_Rang[r] >> 11;
        if (place < Tab_Zeilen) by_place[place] = club;
        if (!picture) continue;
        char line[kText];
        int32_t colours[3];
        Tabelle_Zeile(line, r, club, Tabelle_Ansicht, Tabelle_Bis);
        line_colours(colours, r, club, Tabelle_Bis);
        Print_Layout(picture, line, 0, y + place * 14, 0x0821, colours);
    }
    for (int32_t p = 0; p < n && p < Tab_Zeilen; ++p) Push_Table_Row_Id(by_place[p]);
}

void Tabelle_Titel(const char* first, int32_t league, int32_t matchday, const char* second) {
    char text[kText] = "";
    append(text, first ? first : "");
    Get_Liga_Name(text, league);
    append(text, ", ");
    const bool running = matchday & 0x80;
    const int32_t day = matchday & 0x7F;
    const int32_t l = std::clamp<int32_t>(league & 0x7F, 0, Anzahl_Ligen - 1);
    if (second) {
        append(text, second);
    } else if (day + 1 > Liga_Spieltage[l]) {
        append(text, Text(930));
    } else {
        char words[64];
        std::snprintf(words, sizeof words, "%s%d. %s", running ? "am " : "vor dem ", int(day + 1), Text(931));
        append(text, words);
    }
    static char date[80];
    Termin_Text(date, nullptr, l, day, 0, Spieltag_Laeuft, 0);
    text[70] = 0;
    date[70] = 0;
    Tabelle_Titel_Verein(text, reinterpret_cast<intptr_t>(date));
}

void Gruppe_Tabelle_Zeigen(int32_t record, RastPort* picture, int32_t y) {
    if (record < 0 || record >= Anzahl_Wettbewerbe || !picture) return;
    const uint16_t* teams = Wettbewerb_Liste[record].Teilnehmer;
    if (!teams) return;
    const int32_t n = std::min<int32_t>(Wettbewerbe[record][WB::Anzahl], Tab_Zeilen);
    const uint8_t kept = Tab_Vorplatz_Gueltig;
    Tab_Vorplatz_Gueltig = 2;
    for (int32_t r = 0; r < n; ++r) {
        char line[kText];
        int32_t colours[3];
        Tabelle_Zeile(line, r, teams[r], 3, 0);
        line_colours(colours, r, teams[r], 0);
        Print_Layout(picture, line, 0, y + (Tab_Rang[r] >> 11) * 14, 0x0821, colours);
    }
    Tab_Vorplatz_Gueltig = kept;
}
