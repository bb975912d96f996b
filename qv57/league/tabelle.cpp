// League standings, computed afresh from Liga_Ergebnisse whenever a table, a place or a
// forecast is needed; nothing of the rows is stored.
#include "league/tabelle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "menus/warnlampen.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"

// Rebuilds a league table in seven shared row arrays: it clears them, books the stored result
// bytes matchday by matchday and sorts. A row is a club's offset in its league and never moves;
// its place goes into the upper bits of Tab_Rang. The forecast continues such a table with
// simulated matches, and the reachable places come from several tables computed in turn. Each new
// calculation replaces the last, so a caller must read or copy what it needs first. Calendar dates
// and a screen's row ids are kept apart from these arrays.
uint8_t Tab_Tore[Tab_Zeilen];
uint8_t Tab_Gegentore[Tab_Zeilen];
int8_t Tab_Punkte[Tab_Zeilen];
uint8_t Tab_Siege[Tab_Zeilen];
uint8_t Tab_Niederlagen[Tab_Zeilen];
uint16_t Tab_Rang[Tab_Zeilen];
uint32_t Tab_Form[Tab_Zeilen];
uint8_t Tab_Vorplatz_Gueltig = 0;
uint8_t Spieltag_Laeuft = 0;

const uint8_t Liga_Zielplatz[9] = {0, 3, 2, 2, 4, 0, 0, 0, 0};
const uint8_t Liga_Kalenderbit[5] = {0, 1, 2, 2, 3};

uint8_t Tabelle_Liga = 0;
uint8_t Tabelle_Ansicht = 7;
uint8_t Tabelle_Sortierung = 0;

namespace {

constexpr int kZiele = 3;
// The manager record's byte with one bit per goal place and news kind, cleared every season.
constexpr int kZiel_News = 559;

uint16_t Zeilen_Ids[32];
uint16_t Zeilen_Anzahl = 0;

// Sorts row numbers by falling key and writes each place back, so the row arrays keep club order.
// The former place moves down to bits 6 to 10, which means that only the last two sorts are
// remembered.
void sort_rows(int32_t count, int32_t mode) {
    count = std::clamp(count, 0, int32_t(Tab_Zeilen));
    uint16_t ids[Tab_Zeilen];
    uint32_t keys[Tab_Zeilen];
    bool rising = false;
    for (int32_t r = 0; r < count; ++r) {
        ids[r] = uint16_t(r);
        keys[r] = Tabelle_Sortierschluessel(r, mode);
        if (r > 0 && keys[r] > keys[r - 1]) rising = true;
    }
    // A list already in order keeps its row order, so equal clubs stay in club order.
    if (rising) Sort_By_Value(ids, keys, count, 0);
    Tab_Vorplatz_Gueltig = 0;
    for (int32_t p = 0; p < count; ++p) {
        const int r = ids[p];
        const int old = Tab_Rang[r] >> 11;
        // A row with 12 matches that moves from place 3 to 1 turns from 3 << 11 | 12 into 1 << 11
        // | 3 << 6 | 12.
        Tab_Rang[r] = uint16_t(p << 11 | old << 6 | (Tab_Rang[r] & 63));
        if (old) Tab_Vorplatz_Gueltig = 1;
    }
}

// Runs on cleared rows before any booking, so points may be negative until results come in. The
// upper three bits of the byte must be 3 and the lower five are the points: 0x63 takes away 3.
void deductions(int32_t league) {
    const int first = Liga_Erster_Verein[league];
    for (int i = 0; i < Liga_Groesse[league] && i < Tab_Zeilen; ++i) {
        uint8_t m;
        if (!Ist_Manager_Verein(uint16_t(first + i), &m) || m > 4) continue;
        const uint8_t condition = Manager_Daten[m][MD::Auflage];
        if (condition >> 5 == 3) Tab_Punkte[i] = int8_t(Tab_Punkte[i] - (condition & 31));
    }
}

// The strengths the simulation compares: skills A and B, then skill C with the club's bonus.
int32_t strength(uint16_t team, uint16_t mask) {
    uint16_t s = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(team, mask, &s, &n);
    return s;
}

// Each side gets a small draw, a goal for leading by more than 10 in the second strength, and a
// further draw for leading in the first. A lead of 35 gives k = 4: a home side then draws up to
// T[4] + 1 = 3 more goals, an away side up to T[3] = 1.
void simulate(uint16_t home, uint16_t away, int32_t* goals) {
    static constexpr int32_t T[10] = {0, 1, 1, 1, 2, 2, 2, 3, 4, 4};
    const int32_t ah = strength(home, 0x1F3), aa = strength(away, 0x1F3);
    const int32_t bh = strength(home, 0x1FC), ba = strength(away, 0x1FC);
    int32_t h = (bh > ba + 10 ? 1 : 0) + Random_Lcg(0, 2);
    int32_t a = (ba > bh + 10 ? 1 : 0) + Random_Lcg(0, 2);
    const int32_t k = std::min(std::abs((ah - aa) / 10) + 1, 9);
    if (ah > aa) h += Random_Lcg(0, T[k] + 1);
    if (aa > ah) a += Random_Lcg(0, T[k - 1]);
    // High scores are thinned: while a fresh draw from 2 to 6 is below the total, each side loses
    // a goal if it has one. A total of 2 or less stays.
    while (Random_Lcg(2, 6) < h + a) {
        if (h) --h;
        if (a) --a;
    }
    goals[0] = h;
    goals[1] = a;
}

void append(char* text, const char* more) {
    const size_t used = std::strlen(text);
    if (more && used + 1 < size_t(News_Text_Groesse)) std::strncat(text, more, size_t(News_Text_Groesse) - used - 1);
}

// The news of a goal place lost (kind 0) or made safe (kind 1), once per season and goal.
void goal_news(uint16_t club, int32_t league, int32_t g, int32_t kind) {
    uint8_t m = Kein_Manager;
    const bool managed = Ist_Manager_Verein(club, &m) && m <= 4;
    // Bits 0 to 2 stand for goal places lost, bits 3 to 5 for those made safe, so g = 2 with kind
    // 1 uses bit 5. A club without a manager has no such byte: its losses are dropped and its
    // successes go out under -2.
    const uint8_t bit = uint8_t(1 << (g + 3 * kind));
    if (managed) {
        if (Manager_Daten[m][kZiel_News] & bit) return;
        Manager_Daten[m][kZiel_News] |= bit;
    } else if (kind == 0) {
        return;
    }
    char text[News_Text_Groesse] = "";
    append(text, Team_Name_Text(club));
    if (kind == 0) {
        append(text, Text(1058));
        if (g == 0) append(text, Text(1059));
        else if (g == 2) append(text, Text(1064));
        else if (league == 0) append(text, Text(1060));
        else if (league == 2 || league == 3) append(text, Text(1061));
        else {
            append(text, Text(1062));
            append(text, Text(561 + (league > 2 ? league - 1 : league)));
            append(text, Text(1063));
        }
    } else {
        append(text, Text(1065));
        const int32_t n = g == 0 ? 910 : g == 2 ? 914 : league == 0 ? 911 : league == 2 || league == 3 ? 912 : 913;
        append(text, Text(n));
        append(text, Text(1071));
    }
    News_Text_Voranstellen(text, kind == 0 ? "Schade drum!" : "Toll!");
    News_Hinzufuegen(managed ? m : -2, text);
}

// Points per match in units of 1/500, so integers suffice: 20 points from 10 matches give 1000.
// Without a match it is 0.
int32_t rate_of(int32_t row) {
    const int32_t matches = Tab_Rang[row] & 63;
    return matches ? std::max<int32_t>(Tab_Punkte[row], 0) * 500 / matches : 0;
}

}  // namespace

void Tabelle_Leeren() {
    std::memset(Tab_Tore, 0, sizeof Tab_Tore);
    std::memset(Tab_Gegentore, 0, sizeof Tab_Gegentore);
    std::memset(Tab_Punkte, 0, sizeof Tab_Punkte);
    std::memset(Tab_Siege, 0, sizeof Tab_Siege);
    std::memset(Tab_Niederlagen, 0, sizeof Tab_Niederlagen);
    std::memset(Tab_Rang, 0, sizeof Tab_Rang);
    std::memset(Tab_Form, 0, sizeof Tab_Form);
}

// Adds to the rows without sorting, so the places in Tab_Rang are out of date until the next sort.
// The bonus goes to wins only: with 1, a win counts three points.
void Tabelle_Ergebnis_Buchen(const uint16_t* rows, const int32_t* goals, int32_t view, int32_t bonus) {
    if (rows[0] >= Tab_Zeilen || rows[1] >= Tab_Zeilen) return;
    const int32_t g[2] = {goals[0] & 31, goals[1] & 31};
    for (int i = 0; i < 2; ++i) {
        if ((view == 1 && i == 1) || (view == 2 && i == 0)) continue;
        const int t = rows[i];
        const int32_t own = g[i], other = g[1 - i];
        Tab_Tore[t] = uint8_t(Tab_Tore[t] + own);
        Tab_Gegentore[t] = uint8_t(Tab_Gegentore[t] + other);
        Tab_Rang[t] = uint16_t(Tab_Rang[t] + 1);
        int32_t points;
        if (own > other) {
            ++Tab_Siege[t];
            points = 2;
        } else if (own == other) {
            points = 1;
        } else {
            ++Tab_Niederlagen[t];
            points = 0;
        }
        Tab_Punkte[t] = int8_t(Tab_Punkte[t] + points + (points == 2 ? bonus : 0));
        Tab_Form[t] = Tab_Form[t] << 3 | uint32_t(points + 4 * i + 1);
    }
}

// Packs the criteria so that one unsigned comparison ranks the rows: points on top, then goal
// difference, then goals scored in the low 8 bits. The 256 keeps the difference positive: 30 to 18
// goals give 268. Negative points count as 0.
uint32_t Tabelle_Sortierschluessel(int32_t row, int32_t mode) {
    if (row < 0 || row >= Tab_Zeilen) return 0;
    const uint32_t scored = (mode & 2) ? 0 : Tab_Tore[row];
    const uint32_t d = 256 + scored - ((mode & 4) ? 0 : Tab_Gegentore[row]);
    uint32_t key = d << 8 | scored;
    if (!(mode & 1)) {
        const uint32_t p = uint32_t(std::max<int32_t>(Tab_Punkte[row], 0));
        key |= p << 25 | (p + 128) << 17;
    }
    return key;
}

void Tabelle_Sortieren(int32_t league, int32_t mode) {
    if (league < 0 || league >= Anzahl_Ligen) return;
    sort_rows(Liga_Groesse[league], mode);
}

void Tabelle_Sortieren(const uint8_t* group, int32_t mode) {
    if (!group) {
        Program_Error(401);
        return;
    }
    sort_rows(group[WB::Anzahl], mode);
}

void Tabelle_Berechnen(int32_t league, int32_t from, int32_t to, int32_t view, int32_t options) {
    if (league < 0 || league >= Anzahl_Ligen) return;
    Tabelle_Leeren();
    int32_t mode = 0, bonus = options;
    // Without bits 1 to 3 the whole value is the win bonus. Otherwise it is split: 5 means sort
    // mode 2 with bonus 1.
    if (options & 0x0E) {
        mode = options >> 1;
        bonus = options & 1;
    }
    if (view & 4) {
        deductions(league);
        view &= ~4;
    }
    const int32_t played = Liga_Spieltag[league];
    const int32_t last = played ? played - 1 : 0;
    const int32_t second_last = last > 1 ? played - 2 : -1;
    to = std::min<int32_t>(to, Liga_Spieltage[league]);
    // An empty range still runs one matchday, so that the rows get sorted and have places.
    if (to == 0) to = 1;
    const int32_t first = Liga_Erster_Verein[league];
    const int32_t half = Liga_Spieltage[league] / 2;
    for (int32_t d = std::max(from, 0); d < to && d < 38; ++d) {
        uint16_t pairs[20];
        const int32_t n = (half + 1) / 2;
        Paarungen_Holen(pairs, d + 1, half, Liga_Plan(league), first);
        bool results = false;
        for (int32_t m = 0; m < n && m < 10; ++m) {
            const uint8_t b = Liga_Ergebnisse[league][d * 10 + m];
            const uint16_t rows[2] = {uint16_t(pairs[2 * m] - first), uint16_t(pairs[2 * m + 1] - first)};
            // A byte holds the home goals above and the away goals below; both halves at 12 or
            // more mean no score, as in 0xCC and 0xCD.
            if ((b & 0xCC) != 0xCC) {
                const int32_t goals[2] = {b >> 4, b & 15};
                Tabelle_Ergebnis_Buchen(rows, goals, view & 3, bonus);
                results = true;
            } else if (b == 0xCD) {
                for (uint16_t r : rows)
                    if (r < Tab_Zeilen) Tab_Form[r] = Tab_Form[r] << 3 | 4;
            }
        }
        // Sorting near the end leaves the place before the last matchday in Tab_Rang: with to = 10
        // and ten days played, it sorts after d = 8 and d = 9. One more sort afterwards would
        // overwrite that previous place.
        if (d + 2 >= to || d == second_last || d == last || (d > last && results)) Tabelle_Sortieren(league, mode);
    }
    for (int8_t& p : Tab_Punkte) p = std::max<int8_t>(p, 0);
}

void Ergebnis_Simulieren(int32_t league, int32_t matchday, int32_t given, int32_t view, const uint16_t* pairs,
                         uint8_t* results, int32_t count, int32_t bonus) {
    if (league < 0 || league >= Anzahl_Ligen) return;
    // Restarted for every call, so that a day's forecast always reads the same.
    Lcg_State = Prognose_Startwert;
    const int32_t first = Liga_Erster_Verein[league];
    uint16_t schedule[20];
    int32_t matches;
    if (!given) {
        const int32_t half = Liga_Spieltage[league] / 2;
        Paarungen_Holen(schedule, matchday + 1, half, Liga_Plan(league), first);
        pairs = schedule;
        matches = std::min(count, int32_t(Liga_Groesse[league])) / 2;
    } else {
        if (!pairs) return;
        matches = count / 2;
    }
    for (int32_t m = 0; m < matches && m < 32; ++m) {
        int32_t goals[2];
        simulate(pairs[2 * m], pairs[2 * m + 1], goals);
        // An unplayed byte takes the score, capped at 15 a side to fit its half, and nothing is
        // booked for it.
        if (given && results && results[m] == 0xCC) {
            results[m] = uint8_t(std::min(goals[0], 15) << 4 | std::min(goals[1], 15));
            continue;
        }
        const uint16_t rows[2] = {uint16_t(pairs[2 * m] - first), uint16_t(pairs[2 * m + 1] - first)};
        Tabelle_Ergebnis_Buchen(rows, goals, view & 3, bonus);
    }
}

void Tabelle_Prognose_Berechnen() {
    const int32_t league = Tabelle_Liga < Anzahl_Ligen ? Tabelle_Liga : 0;
    const int32_t mode = Tabelle_Sortierung >> 1;
    const int32_t days = Liga_Spieltage[league];
    // The stored results must come first, because this call clears the rows.
    // Tabelle_Optionen_Lesen leaves the sort value even, so + 1 sets the bonus for a three-point
    // win.
    Tabelle_Berechnen(league, 0, days, Tabelle_Ansicht, Tabelle_Sortierung + 1);
    // A matchday in progress is not simulated; its known results were booked from Liga_Ergebnisse
    // above.
    for (int32_t d = Liga_Spieltag[league] + (Spieltag_Laeuft ? 1 : 0); d < days; ++d) {
        Ergebnis_Simulieren(league, d, 0, Tabelle_Ansicht, nullptr, nullptr, Liga_Groesse[league], 1);
        if (d + 2 >= days) Tabelle_Sortieren(league, mode);
    }
}

// A league's date is the n-th day whose mask holds its bit. For a competition the search goes back
// to the first stage and walks forward, using up calendar days for each stage, until the given one
// is reached. The guards end a walk over stages linked in a circle.
uint16_t Termin_Finden(const uint8_t* record, int32_t league, int32_t n) {
    auto mask_at = [](int day) { return Kalender_Tag_Art(Kalender[day]); };
    if (!record) {
        if (league < 0 || league >= Anzahl_Ligen) return 0xFFFF;
        const int32_t mask = league < Anzahl_Inlandsligen ? 1 << Liga_Kalenderbit[league] : 0x10;
        for (int day = 0; day <= 365; ++day)
            if ((mask_at(day) & mask) && n-- == 0) return uint16_t(day);
        return 0xFFFF;
    }
    const std::ptrdiff_t offset = record - Wettbewerbe[0];
    if (offset < 0 || offset % Wettbewerb_Groesse || offset / Wettbewerb_Groesse >= Anzahl_Wettbewerbe) return 0xFFFF;
    const int32_t given = int32_t(offset / Wettbewerb_Groesse);
    int32_t r = given;
    for (int guard = 0; guard < Anzahl_Wettbewerbe && Wettbewerbe[r][WB::Vorstufe] < Anzahl_Wettbewerbe; ++guard)
        r = Wettbewerbe[r][WB::Vorstufe];
    const int16_t art = Wettbewerb_Art_Von(r);
    if (art < 0 || art > 20) return 0xFFFF;
    const int32_t mask = 1 << (art + 5);
    int day = 0;
    for (int stages = 0; stages < Anzahl_Wettbewerbe; ++stages) {
        // Parallel groups share their days, so the walk moves along the chain to the given group,
        // or to the last, and counts the days once.
        for (int guard = 0; r != given && Wettbewerbe[r][WB::Parallelgruppe] && guard < Anzahl_Wettbewerbe; ++guard)
            r = Wettbewerbe[r][WB::Parallelgruppe];
        const uint8_t* w = Wettbewerbe[r];
        int32_t dates = w[WB::Runden];
        if ((w[WB::Flags] & HIN_UND_RUECK) && (w[WB::Flags] & KO)) dates *= 2;
        const bool indoor = Wettbewerb_Art_Von(r) == HALLENTURNIER;
        while (dates > 0) {
            while (day <= 365 && !(mask_at(day) & mask)) ++day;
            if (day > 365) return 0xFFFF;
            if (indoor) {
                if (r == given || (r == record[WB::Vorstufe] && record[WB::Flags] == 0)) return uint16_t(day);
                ++day;
                break;
            }
            if (r == given && n-- == 0) return uint16_t(day);
            ++day;
            --dates;
        }
        const uint8_t next = w[WB::Folgestufe];
        if (!next || next >= Anzahl_Wettbewerbe) return 0xFFFF;
        r = next;
    }
    return 0xFFFF;
}

void Termin_Text(char* out, const void* record, int32_t league, int32_t n, int32_t next, int32_t rounds,
                 int32_t offset) {
    out[0] = 0;
    const uint8_t* w = static_cast<const uint8_t*>(record);
    const uint16_t day = Termin_Finden(w, league, rounds ? n + offset : n);
    if (day != 0xFFFF) Date_Text(Saison_Starttag + day, out, 1);
    if (!rounds && next) {
        const uint16_t then = Termin_Finden(w, league, n + 1);
        std::strcat(out, "  (");
        if (then != 0xFFFF) Date_Text(Saison_Starttag + then, out, 1);
        std::strcat(out, ")");
    } else if (rounds) {
        char number[16];
        std::snprintf(number, sizeof number, "  %2d", int(rounds));
        std::strcat(out, number);
        std::strncat(out, Text(1157), 40);
    }
}

// Reckons in 1/500 points: points so far plus matches left times a rate. Mode 1 first credits the
// club with three points for every match left, which closes places at the top with 0; then it
// stays on its present points while the others win everything, which marks places from the bottom
// with 0xFF. The shared rows are overwritten on the way.
int32_t Platz_Moeglichkeiten(uint16_t club, int32_t mode, uint8_t* places) {
    std::memset(places, 1, 24);
    if (club >= Anzahl_Ligavereine) return 9;
    const int32_t league = Get_Liga(club);
    const int32_t cur = Liga_Spieltag[league];
    if (cur < 2 || cur >= Liga_Spieltage[league]) return 0;
    uint8_t manager;
    if (Ist_Manager_Verein(club, &manager)) Warnlampen_Berechnen(manager);
    const int32_t n = Liga_Groesse[league];
    const int32_t i = club - Liga_Erster_Verein[league];
    // Zero-based places: the top, the league's target and the first relegation place, so 18 clubs
    // with 3 going down give 15.
    const int32_t goal[kZiele] = {0, league == 0 ? 5 : Liga_Zielplatz[league], n - Liga_Abstiegsplaetze[league]};
    const bool trend = mode >= 4;
    // Mode 4 looks at the last 5 matchdays, mode 8 at the last 10.
    const int32_t from = trend ? std::max(0, cur - 5 * (mode / 4)) : 0;
    int32_t rate = 1500;
    if (mode != 1) {
        Tabelle_Berechnen(league, from, cur, 7, 1);
        rate = rate_of(i);
    }
    // The season's points and matches are copied out here, as a trend then refills the rows with
    // its own range for the other clubs' rates.
    Tabelle_Berechnen(league, 0, cur, 7, 1);
    int32_t P[Tab_Zeilen], R[Tab_Zeilen];
    for (int32_t j = 0; j < n; ++j) {
        P[j] = Tab_Punkte[j];
        R[j] = Liga_Spieltage[league] - (Tab_Rang[j] & 63);
    }
    int32_t own = rate * R[i] + P[i] * 500;
    if (trend) Tabelle_Berechnen(league, from, cur, 7, 1);
    int32_t count = n;
    if (mode == 1) {
        count = 0;
        // With 20 points and 9 matches left the club can reach 47, or 23500 units; three clubs on
        // 50 have 25000 each and shut it out of the first three places.
        for (int32_t j = 0; j < n; ++j)
            if (uint16_t(P[j] * 500) > uint16_t(own)) ++count;
    }
    for (int32_t k = 0; k < count && k < 24; ++k) places[k] = 0;
    if (mode == 1)
        for (int g = 0; g < kZiele; ++g)
            if (goal[g] >= 0 && goal[g] < 24 && places[goal[g]] == 0) goal_news(club, league, g, 0);
    if (mode == 1) own = P[i] * 500;
    int32_t c = 1;
    for (int32_t j = 0; j < n; ++j) {
        if (j == i) continue;
        const int32_t r = mode == 1 ? 1500 : mode == 2 ? 0 : rate_of(j);
        if (uint16_t(r * R[j] + P[j] * 500) < uint16_t(own)) ++c;
    }
    int32_t k = 0;
    for (; k < c && k <= n; ++k)
        if (n - k - 1 >= 0 && n - k - 1 < 24) places[n - k - 1] = 0xFF;
    if (mode != 1) {
        if (k == n) k = n - 1;
        if (n - k - 1 >= 0 && n - k - 1 < 24) places[n - k - 1] = 1;
    }
    if (mode == 1)
        for (int g = 0; g < kZiele; ++g)
            if (goal[g] >= 0 && goal[g] < 24 && places[goal[g]] == 0xFF) goal_news(club, league, g, 1);
    for (int32_t p = 0; p < 24; ++p)
        if (places[p]) return p + 1;
    return 0;
}

void Clear_Table_Row_Ids() { Zeilen_Anzahl = 0; }

int32_t Push_Table_Row_Id(int32_t id) {
    if (Zeilen_Anzahl < 32) Zeilen_Ids[Zeilen_Anzahl++] = uint16_t(id);
    return id;
}

int32_t Get_Table_Row_Id(int32_t n) { return n >= 0 && n < Zeilen_Anzahl ? Zeilen_Ids[n] : -1; }

// The caller owns the block until Restore_Table_Row_Ids frees it, which works out the size again
// from the count in the first word.
void* Save_Table_Row_Ids() {
    auto* block = static_cast<uint16_t*>(Mem_Alloc(Zeilen_Anzahl * 2 + 2, 0));
    if (!block) return nullptr;
    block[0] = Zeilen_Anzahl;
    std::memcpy(block + 1, Zeilen_Ids, size_t(Zeilen_Anzahl) * 2);
    return block;
}

void Restore_Table_Row_Ids(void* saved) {
    if (!saved) return;
    const auto* block = static_cast<const uint16_t*>(saved);
    const uint16_t count = std::min<uint16_t>(block[0], 32);
    std::memcpy(Zeilen_Ids, block + 1, size_t(count) * 2);
    Zeilen_Anzahl = count;
    Mem_Free(saved, count * 2 + 2);
}

int32_t Show_Row_Team_Info(int32_t n) {
    if (n < 0 || n >= Zeilen_Anzahl) return 0;
    if (Zeilen_Ids[n] != Kein_Spieler) Team_Info(1, Zeilen_Ids[n]);
    return 1;
}

int32_t Show_Row_Player_Card(int32_t first, int32_t n) { return Spielerkarte_Oeffnen(first, n); }
