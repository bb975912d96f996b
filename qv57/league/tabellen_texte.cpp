// Name writers, form letters, the league table's lines, colours and title, and group tables.
#include "league/tabellen_texte.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "league/aufstellung.h"
#include "league/pokale.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/kit/calculator.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

// Turns computed table rows into printed text: names, form letters, layout lines with their
// colours, and a title with its date. The screen's switches are first read into shared options,
// from which the table is recomputed; it must be drawn after that, because drawing only reads the
// rows. Group tables use the same line builder in a mode without previous places. A second list
// ranks a league's clubs by team strength or squad age and keeps its own options and order. Both
// league lists also store the club ids by printed row.
uint8_t Liga_Namen_Zeigen = 0;
uint8_t Tabelle_Von = 0;
// End of the range, itself left out as an index, so matchdays 3 to 10 are stored as 2 and 10.
uint8_t Tabelle_Bis = 0;

namespace {

constexpr size_t kText = 256;  // the longest line a caller's buffer takes

void append(char* text, const char* more) {
    const size_t used = std::strlen(text);
    if (used + 1 < kText) std::snprintf(text + used, kText - used, "%s", more);
}

}  // namespace

// Appends, so the text must start out as a valid string. Bit 0x80 leaves out the league's name,
// and a number out of range leaves the text unchanged.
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
            // The group letter replaces the last character of the text: B for league 3.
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

// The flag Neuer_Text shares the word with the club number in the low 12 bits and makes the name
// replace the text rather than follow it.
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

// Writes the last eight matches, oldest first: k = 0 reads bits 21 to 23 and k = 7 the lowest
// three. Code 7, an away win, gives S, and code 2, a home draw, gives u. A dash stands for no
// match, a voided one or a side the view hides. The buffer needs 9 bytes.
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

// The index is the place, not the club, and later tests override earlier ones. With 18 clubs and 3
// relegation places, index 15 is the first with entry 16.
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
    // The percent signs reach snprintf only inside %s arguments, so they are not taken for
    // conversions.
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
    // Without an earlier sort to compare with, or for a range of one matchday, the present place
    // is repeated in the brackets.
    if (Tab_Vorplatz_Gueltig == 1 && range_end > 1) q = (Tab_Rang[row] >> 6) & 31;
    std::snprintf(out, kText,
                  "@TR0023%d.(@TR0043@C1%d.@C0)@TL0052@C2%s@TR0180@C0%d@TR0205%d@TR0225%d@TR0246%d@TL0256%c"
                  "@TL0263%c@TL0270%c@TL0277%c@TL0284%c@TL0291%c@TL0298%c@TL0305%c@TR0343%d@TL0363%s",
                  int(p + 1), int(q + 1), name, int(matches), int(Tab_Siege[row]), int(draws),
                  int(Tab_Niederlagen[row]), form[0], form[1], form[2], form[3], form[4], form[5], form[6], form[7],
                  int(Tab_Punkte[row]), goals);
}

namespace {

int32_t helligkeit(uint32_t c) {
    // Scales the 5, 6 and 5 bits of the colour to 255 and weighs them into a brightness from 0 to
    // 255; 0xD000 comes to 63.
    const int32_t r = (c >> 11 & 31) * 255 / 31, g = (c >> 5 & 63) * 255 / 63, b = (c & 31) * 255 / 31;
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// A club colour that would vanish in its row's bar (the manager's red in the red zone, the
// managers' pink on a pink row) gives way to white or the dark text, whichever stands out more.
int32_t lesbar(int32_t colour, uint32_t bar) {
    const int32_t b = helligkeit(bar);
    if (std::abs(helligkeit(uint32_t(colour)) - b) >= 80) return colour;
    // On a bar of brightness 63, red 0xD000 has no contrast: white is 192 away and 0x0821, with
    // brightness 5, only 58, so white is taken.
    return std::abs(helligkeit(0xFFFF) - b) > std::abs(helligkeit(0x0821) - b) ? 0xFFFF : 0x0821;
}

// The line's colours: @C0 the text, @C1 the previous place (climbed, fell, held), @C2 the club.
void line_colours(int32_t* colours, int32_t row, uint16_t club, int32_t range_end) {
    const int32_t p = Tab_Rang[row] >> 11, q = (Tab_Rang[row] >> 6) & 31;
    colours[0] = 0x0821;
    colours[1] = 0x0821;
    if (Tab_Vorplatz_Gueltig == 1 && range_end > 1) colours[1] = q > p ? 0x1E0F : q < p ? 0xD000 : 0x0821;
    colours[2] = Verein_Farbe(club, 0x0821);
    if (colours[2] != 0x0821 && p < List_Row_Max)
        colours[2] = lesbar(colours[2], List_Row_Colours[p] & 0xFFFF);
}

}  // namespace

// Expects rows computed for Tabelle_Liga. They come in club order, so each line is printed at the
// height of its place, and the ids are gathered by place before they are pushed. Without a picture
// the title and the ids are still set.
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

// The low seven bits of matchday count the days played and 0x80 marks one in progress: 5 gives
// "vor dem 6.", 0x85 "am 6.". Once the season's days are used up, Text(930) takes the place of the
// number.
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
    // Static because only its address is handed on, as an integer; the text still exists after
    // this call returns.
    static char date[80];
    Termin_Text(date, nullptr, l, day, 0, Spieltag_Laeuft, 0);
    text[70] = 0;
    date[70] = 0;
    Tabelle_Titel_Verein(text, reinterpret_cast<intptr_t>(date));
}

// The rows must already hold this group, indexed like its team list. The value 2 switches the line
// to the form without a previous place and is put back afterwards, so the next league table is
// unaffected.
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

char Tabelle_Bereich_Label[16] = "Sp. 01-01";

void Tabelle_Optionen_Lesen(const uint8_t* switches, int32_t domestic, int32_t foreign) {
    // A switch that is on clears its bit: switch 0 alone leaves 12, which is sort mode 6, points
    // only. Bit 0 stays free for the win bonus added later.
    Tabelle_Sortierung = uint8_t(14 - 8 * (switches[2] != 0) - 4 * (switches[1] != 0) - 2 * (switches[0] != 0));
    // Expects just one of the three switches on: 7 for all matches, 5 for home, 6 for away, each
    // including the 4 for the deductions.
    Tabelle_Ansicht = uint8_t(4 + 3 * (switches[3] != 0) + 1 * (switches[4] != 0) + 2 * (switches[5] != 0));
    Tabelle_Liga = uint8_t(std::clamp<int32_t>(switches[6] ? foreign + 5 : domestic, 0, Anzahl_Ligen - 1));
}

// Overwrites the digits at positions 4, 5, 7 and 8, so the label must keep the pattern "Sp.
// 01-01"; anything shorter is left alone.
char* Tabelle_Bereich_Text(char* label) {
    if (std::strlen(label) < 9) return label;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", int(Tabelle_Von + 1) % 100);
    label[4] = digits[0], label[5] = digits[1];
    std::snprintf(digits, sizeof digits, "%02d", int(Tabelle_Bis) % 100);
    label[7] = digits[0], label[8] = digits[1];
    return label;
}

void Tabelle_Spieltage_Zuruecksetzen() {
    Tabelle_Von = 0;
    Tabelle_Bis = Liga_Spieltag[std::min<int32_t>(Tabelle_Liga, Anzahl_Ligen - 1)];
}

// Both numbers are read before either is stored, so a cancel at the second one keeps the old range
// whole.
int32_t Tabelle_Spieltage_Waehlen() {
    const int32_t league = std::min<int32_t>(Tabelle_Liga, Anzahl_Ligen - 1);
    const int32_t days = Liga_Spieltage[league];
    const int32_t first = Rechner_Eingabe(Text(928), 1, days, 1, 2, 0, 1);
    if (first < 0) return 0;
    const int32_t start = Liga_Spieltag[league] ? Liga_Spieltag[league] : 1;
    const int32_t last = Rechner_Eingabe(Text(929), first, days, 1, 2, 0, std::max(start, first));
    if (last < 0) return 0;  // the first value stays as it was
    Tabelle_Von = uint8_t(first - 1);
    Tabelle_Bis = uint8_t(last);
    return 1;
}

void Tabelle_Neu_Berechnen() {
    const int32_t league = std::min<int32_t>(Tabelle_Liga, Anzahl_Ligen - 1);
    // A range that reaches the present takes in the matchday being played: with 12 days done, end
    // becomes 13.
    const int32_t end = Tabelle_Bis + (Tabelle_Bis == Liga_Spieltag[league] && Spieltag_Laeuft ? 1 : 0);
    Tabelle_Berechnen(league, Tabelle_Von, end, Tabelle_Ansicht, Tabelle_Sortierung + 1);
}

void Tabelle_Optionen_Anwenden(const uint8_t* switches, int32_t domestic, int32_t foreign) {
    Tabelle_Optionen_Lesen(switches, domestic, foreign);
    Tabelle_Bereich_Text(Tabelle_Bereich_Label);
    Tabelle_Neu_Berechnen();
}

uint8_t Staerke_Liga = 0;
uint16_t Staerke_Maske = 0x1FF;
uint8_t Staerke_Nach_Alter = 0;
int32_t Staerke_Werte[Tab_Zeilen];
uint16_t Staerke_Folge[Tab_Zeilen];

void Staerke_Optionen(const uint8_t* switches, int32_t domestic, int32_t foreign) {
    uint16_t mask = 0;
    // Switches 0 to 8 become mask bits 0 to 8; all on gives 0x1FF.
    for (int b = 0; b < 9; ++b)
        if (switches[b]) mask = uint16_t(mask | 1 << b);
    Staerke_Maske = mask;
    Staerke_Nach_Alter = switches[9] != 0;
    Staerke_Liga = uint8_t(std::clamp<int32_t>(switches[10] ? foreign + 5 : domestic, 0, Anzahl_Ligen - 1));
}

int32_t Staerke_Zeilen() { return std::min<int32_t>(Liga_Groesse[Staerke_Liga], Tab_Zeilen); }

// Only Staerke_Folge is reordered. Staerke_Werte stays in club order and must be looked up by the
// club's offset in its league.
void Staerke_Sortieren() {
    const int32_t n = Staerke_Zeilen(), first = Liga_Erster_Verein[Staerke_Liga];
    int32_t ages[Tab_Zeilen];
    Kader_Durchschnittsalter(Staerke_Liga, ages, Staerke_Maske & 0x100 ? 1 : 0);
    uint32_t keys[Tab_Zeilen];
    for (int32_t i = 0; i < n; ++i) {
        uint16_t strength;
        uint8_t count;
        Mannschaftsstaerke(uint16_t(first + i), Staerke_Maske, &strength, &count);
        Staerke_Werte[i] = ages[i];
        Staerke_Folge[i] = uint16_t(first + i);
        keys[i] = Staerke_Nach_Alter ? uint32_t(ages[i]) : strength;
    }
    Sort_By_Value(Staerke_Folge, keys, n, Staerke_Nach_Alter ? 1 : 0);
}

void Staerke_Liste(const uint8_t* switches, int32_t domestic, int32_t foreign) {
    Staerke_Optionen(switches, domestic, foreign);
    Staerke_Sortieren();
}

// Draws in the order Staerke_Sortieren left, which must have run for the same league; without a
// picture only the title and the ids are set.
void Staerke_Zeigen(RastPort* picture, int32_t y) {
    Tabelle_Titel(Text(937), Staerke_Liga, Liga_Spieltag[Staerke_Liga], nullptr);
    Clear_Table_Row_Ids();
    const int32_t n = Staerke_Zeilen(), first = Liga_Erster_Verein[Staerke_Liga];
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t club = Staerke_Folge[i];
        Push_Table_Row_Id(club);
        if (!picture) continue;
        char summary[80] = "";
        const int32_t strength = Verein_Staerke_Text(summary, club, Staerke_Maske, 0);
        char value[24], age[32], name[64] = "", line[kText];
        std::snprintf(value, sizeof value, "(%c %2d)", '\x7D', int(strength));
        const int32_t a = Staerke_Werte[std::clamp<int32_t>(club - first, 0, Tab_Zeilen - 1)];
        // Ages are printed from tenths of a year above 16: 95 reads 25.5.
        std::snprintf(age, sizeof age, "%2d.%d%s", int(a / 10 + 16), int(a % 10), Text(939));
        Get_Verein_Name(name, uint16_t(club | Neuer_Text));
        std::snprintf(line, sizeof line, "@TR0023%d.@TL0052@C2%s@TZ0180%s@TL0282%s@TZ0383%s", int(i + 1), name,
                      summary, value, age);
        const int32_t colours[3] = {0x0821, 0x0821, Verein_Farbe(club, 0x0821)};
        Print_Layout(picture, line, 0, y + 14 * i, 0x0821, colours);
    }
}
