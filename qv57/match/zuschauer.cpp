// Attendance and the money a match brings: the crowd model, gate and facility income, season
// tickets, the cup's extra income, crowd damage and the home-match statistics; the world
// championship's prizes and the players' contract bonuses.
#include "match/zuschauer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/neues_spiel.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Works out how many people come to a match and books what they pay. Zuschauer_Berechnen starts
// from a base crowd for the home club's league level, scales it by percentages for rank, weather,
// price and so on, caps it at the ground's capacity and turns it into gate, facility income and
// statistics. Amounts go to Konto_Buchen with income negative and costs positive. The order of
// steps matters: strength ratings leave Staerke_Maximum behind, and each stadium measured rewrites
// entries 0 and 4 of the limits below. The closing functions pay championship prizes and contract
// bonuses by the same sign rule.
int32_t Anlagen_Grenzen[10] = {0, 30000, 30000, 25000, 15000, 23000, 10000, 15000, 20000, 25000};

namespace {

// Per league level 0-3 of the home (or the side's) club.
constexpr int32_t Zuschauer_Basis[4] = {15000, 8000, 3000, 1500};
// Spectators added per strength point above Staerke_Abzug. Two level 0 sides of strength 80 and 75
// are 10 and 5 points over 70, so 15 * 240 = 3600.
constexpr int32_t Staerke_Faktor[4] = {240, 180, 150, 125};
constexpr uint8_t Staerke_Abzug[4] = {70, 48, 29, 14};
// The summed strength of both sides that counts as 100 per cent demand when the ticket price is
// judged.
constexpr uint8_t Nachfrage_Bezug[4] = {166, 130, 80, 32};
constexpr uint8_t Normalpreis[4] = {20, 18, 16, 14};
constexpr uint8_t Reiz_Manager[4] = {80, 40, 20, 5};
// Reiz_Manager and Reiz_Andere are taken off the stadium's attractiveness, so the same ground
// draws less under a human manager than under the computer.
constexpr uint8_t Reiz_Andere[4] = {50, 20, 5, 1};
constexpr int32_t Kapazitaet_Basis[4] = {35000, 15000, 8000, 6000};
// Hundredths earned per spectator and built level, indexed by facility 0-13.
constexpr uint8_t Anlagen_Satz[14] = {0, 5, 10, 3, 5, 15, 3, 3, 3, 3, 2, 2, 2, 2};
constexpr double Derby_Entfernung = 20.0;
constexpr int32_t WM_Preis[4] = {1000000, 600000, 300000, 200000};
constexpr int32_t WM_Grundpraemie = 400000;

uint8_t* rec(int m) { return Manager_Daten[m]; }
void add32(int m, int off, int32_t v) { Manager_I32_Setzen(m, off, Manager_I32(m, off) + v); }

// The result indexes the four-entry tables above, hence the cap at 3. Teams from Anzahl_Topvereine
// upward are treated as level 0.
int level_of(uint16_t team) {
    if (team >= Anzahl_Topvereine) return 0;
    return std::min<int>(Get_Liga_Ebene(team), 3);
}

// Returns -1 for a team without a human manager, so callers must test for >= 0 before using the
// result as a record index.
int manager_of(uint16_t team) {
    uint8_t m = Kein_Manager;
    if (!Ist_Manager_Verein(team, &m) || m > 4) return -1;
    return m;
}

// A recipient of 0 or more is one manager; a negative one is a negated bit mask of managers. The
// second amount is used only when `more` is given. Each strncat gets the space left less one,
// which keeps room for the terminator.
void money_news(int32_t recipient, const char* heading, const char* before, int32_t amount, const char* after,
                const char* more = nullptr, int32_t second = 0, const char* last = nullptr) {
    char text[News_Text_Groesse] = {};
    char money[48] = {};
    std::snprintf(text, sizeof text, "%s ", before);
    Format_Money(money, amount, 0x101, "");
    std::strncat(text, money, sizeof text - std::strlen(text) - 1);
    std::strncat(text, after, sizeof text - std::strlen(text) - 1);
    if (more) {
        money[0] = 0;
        Format_Money(money, second, 0x101, "");
        std::strncat(text, more, sizeof text - std::strlen(text) - 1);
        std::strncat(text, money, sizeof text - std::strlen(text) - 1);
        std::strncat(text, last ? last : "", sizeof text - std::strlen(text) - 1);
    }
    News_Text_Voranstellen(text, heading);
    News_Hinzufuegen(recipient, text);
}

// The home side's statistics of one match of statistics kind k.
void home_statistics(int r, int k, int32_t att, int32_t gate, uint16_t away) {
    ++rec(r)[MZ::Heimspiele + k];
    add32(r, MZ::Zuschauer_Summe + 4 * k, att);
    add32(r, MZ::Einnahmen_Summe + 4 * k, gate);
    const uint16_t opponent = away < Anzahl_Teams ? Team_Name[away] : 0;
    // Value and day lie side by side, so kinds are 8 bytes apart. An equal attendance leaves the
    // older record standing.
    if (att > Manager_I32(r, MZ::Zuschauer_Rekord + 8 * k)) {
        Manager_I32_Setzen(r, MZ::Zuschauer_Rekord + 8 * k, att);
        Manager_I32_Setzen(r, MZ::Zuschauer_Rekord + 8 * k + 4, int32_t(Spieltag_Zaehler));
        Manager_U16_Setzen(r, MZ::Zuschauer_Gegner + 2 * k, opponent);
    }
    if (gate > Manager_I32(r, MZ::Einnahmen_Rekord + 8 * k)) {
        Manager_I32_Setzen(r, MZ::Einnahmen_Rekord + 8 * k, gate);
        Manager_I32_Setzen(r, MZ::Einnahmen_Rekord + 8 * k + 4, Saison_Starttag + Saison_Tag);
        Manager_U16_Setzen(r, MZ::Einnahmen_Gegner + 2 * k, opponent);
    }
}

// The league home-match series and the season-ticket holders' share.
void league_series(int r, int32_t att, int32_t price) {
    uint8_t* d = rec(r);
    int n = d[MZ::Serie_Anzahl];
    // With 19 entries stored, the oldest is shifted out, the new match goes to index 18 and the
    // count stays at 19.
    if (n >= 19) {
        std::memmove(d + MZ::Preis_Serie, d + MZ::Preis_Serie + 1, 18);
        std::memmove(d + MZ::Zuschauer_Serie, d + MZ::Zuschauer_Serie + 4, 18 * 4);
        n = 18;
    } else {
        ++d[MZ::Serie_Anzahl];
    }
    Manager_I32_Setzen(r, MZ::Zuschauer_Serie + 4 * n, att);
    d[MZ::Preis_Serie + n] = uint8_t(price);
    const uint16_t club = Manager_Verein(r);
    if (club >= Anzahl_Vereine) return;
    // Season-ticket holders have no second payment to make, so 70 per cent of those who could be
    // present are taken back out of the gate booked before. With 10000 tickets, 30000 spectators
    // and a price of 20 that is 7000 * 20 = 140000. The gate record keeps the full amount, because
    // home_statistics has already run.
    const int32_t holders = std::min<int32_t>(Verein_Dauerkarten[club], att);
    const int32_t x = holders * 70 / 100 * price;
    Konto_Buchen(uint8_t(r), x, true);
    add32(r, MZ::Einnahmen_Summe, -x);
    add32(r, MZ::Eintritt_Summe, -x);
}

}  // namespace

int32_t Anlagen_Stufe(int32_t facility, const uint8_t* stadium) {
    // Bytes 0-21 tell whether a facility exists; levels for the first 14 start at byte 30. The
    // remaining facilities have no level and count as 1.
    if (!stadium || facility < 0 || facility >= 22 || stadium[facility] == 0) return 0;
    // The high four bits hold a level on order; only the built level counts.
    if (facility < 14) return stadium[30 + facility] & 0x0F;
    return 1;
}

int32_t Stadion_Einnahmen(int32_t manager, int32_t attendance, int32_t exact) {
    if (manager < 0 || manager > 4) return 0;
    const uint16_t club = Manager_Verein(manager);
    if (club >= Anzahl_Vereine) return 0;
    const uint8_t* stadium = Verein_Stadion[club];
    uint32_t y = 0;
    // Each facility is divided by 100 on its own, so fractions are dropped before summing.
    // Facility 2 at level 2 with 20000 spectators gives 10 * 20000 * 2 / 100 = 4000.
    for (int i = 0; i < 14; ++i)
        if (stadium[i]) y += uint32_t(Anlagen_Satz[i]) * uint32_t(attendance) * uint32_t(Anlagen_Stufe(i, stadium)) / 100;
    if (y && !exact) y = y * uint32_t(Random_Range(85, 115)) / 100;
    return int32_t(y);
}

// Besides returning the attendance, this books money, sends news and changes statistics, so it
// must run once per match. In flags, bits 0-4 hold the round's weight (31 marks a friendly), 0x20
// widens the random spread, 0x80 is neutral ground, 0x100 the national cup, and 0x200 selects
// statistics kind 2.
int32_t Zuschauer_Berechnen(uint16_t home, uint16_t away, int32_t flags, int32_t temperature, int32_t weather) {
    // 1. The sides, away first: the home side last leaves its best player in Staerke_Maximum.
    const uint16_t teams[2] = {away, home};
    int32_t strength[2], place[2], level[2];
    for (int i = 0; i < 2; ++i) {
        uint16_t st = 0;
        uint8_t count = 0;
        Mannschaftsstaerke(teams[i], 0x1F7, &st, &count);
        strength[i] = st;
        place[i] = Get_Tabellenplatz(teams[i]);
        // A side without a table place gets a random good one, as the rank formula below needs a
        // number.
        if (place[i] < 0) place[i] = Random_Range(2, 5);
        level[i] = level_of(teams[i]);
    }
    const int Lh = level[1], La = level[0];
    // 2.
    const int mh = manager_of(home), ma = manager_of(away);
    const int32_t a = mh >= 0 ? Reiz_Manager[Lh] : Reiz_Andere[Lh];
    int32_t s = 50, m = 550;
    int32_t att = 0, price = Normalpreis[Lh], capacity = 0;
    // Both start at 1 so that the ratio F * 100 / N in step 24 can't divide by zero.
    int32_t F = 1, N = 1;

    if (flags & 0x80) {
        // 3. Neutral ground: no capacity limit.
        att = ((flags & 31) + Random_Range(3, 10)) * 2500;
        if (home == Kein_Verein || away == Kein_Verein) att = 70000;
        price = 22;
    } else {
        att = Zuschauer_Basis[Lh];  // 4.
        // 5.
        if (Lokalderby_An && home < Anzahl_Vereine && away < Anzahl_Vereine && Verein_Ort_X && Verein_Ort_Y) {
            double dx = std::abs(int32_t(Verein_Ort_X[away]) - int32_t(Verein_Ort_X[home]));
            double dy = std::abs(int32_t(Verein_Ort_Y[away]) - int32_t(Verein_Ort_Y[home]));
            if (dx == 0) dx = 1.0;
            if (dy == 0) dy = 1.0;
            // The limit itself is outside: offsets of 12 and 16 give exactly 20 and no derby. A
            // level 0 derby adds 7500.
            if (std::sqrt(dx * dx + dy * dy) < Derby_Entfernung) att += Zuschauer_Basis[Lh] / 2;
        }
        // 6.
        if (mh >= 0) {
            uint8_t* r = rec(mh);
            if (Staerke_Maximum - 10 > strength[1]) att += 2000;
            s = r[MZ::Ansehen];
            m = Manager_U16(mh, MZ::Masszahl);
            price = r[MZ::Eintrittspreis] + (r[MZ::Zuschlag_An] ? r[MZ::Zuschlag] : 0);
            // The automatic price restarts from the normal price for each match and drops the
            // surcharge; step 17 may then raise it.
            if (r[MZ::Preis_Automatik]) price = r[MZ::Eintrittspreis] = Normalpreis[Lh];
        }
        // 7-8.
        int32_t R = 0, C = 0;
        for (int i = 0; i < 2; ++i) {
            // R keeps the raw strengths for the price check in step 17, while C counts only the
            // surplus, at most 30 per side.
            R += strength[i];
            C += std::clamp(strength[i] - int32_t(Staerke_Abzug[level[i]]), 0, 30);
        }
        att += C * Staerke_Faktor[Lh];
        // 9-11.
        int32_t d = 2 * (40 - place[1] - place[0]);
        // d is a percentage bonus for high places. Places that sum to 4 give 72, which between two
        // level 0 sides is raised by a further tenth to a quarter.
        if (Lh + La == 0 && Random_Range(60, 66) < d) d = d * Random_Range(110, 125) / 100;
        d += s / (Lh + 1) / 4 + m / 5 / (Lh + 1) / 4;
        // A d of 20 leaves the crowd unchanged; 72 + 39 = 111 makes it 191 per cent.
        att = (d + 80) * att / 100;
        // 12.
        if (Lh > La) att += (Lh - La) * 500 + (4 - Lh) * 2500;
        else if (Lh < La) att -= (4 - La) * 4000;
        const bool stadium = home < Anzahl_Topvereine;
        if (stadium) {
            // 13.
            const uint8_t* st = Verein_Stadion[home];
            int32_t covered = 0;
            const int32_t x = Stadion_Attraktivitaet(home, 1, &covered) - a;
            // These two limits grow with the built level: level 2 gives 49000 for facility 0 and
            // 35000 for facility 4. They must be set before the loop that compares against them.
            Anlagen_Grenzen[0] = Anlagen_Stufe(0, st) * 12000 + 25000;
            Anlagen_Grenzen[4] = Anlagen_Stufe(4, st) * 10000 + 15000;
            // Each limit exceeded costs roughly 5 to 10 per cent of what is left at that point. A
            // facility that exists lifts its limit, except 0 and 4, whose limits apply at any
            // level.
            for (int i = 0; i < 10; ++i)
                if (att > Anlagen_Grenzen[i] && (st[i] == 0 || i == 0 || i == 4)) att -= att / Random_Range(10, 20);
            // Weather reaches only uncovered places and only half the crowd. Weather 3 with 50 per
            // cent covered gives w = 12, so 20000 becomes 8800 + 10000 = 18800.
            const int32_t w = weather * 8 * (100 - covered) / 100;
            int32_t half = att >> 1;
            att = half * (100 - w) / 100 + half;
            // Ten degrees is neutral; 20 gives 110 per cent.
            att = (temperature + 90) * att / 100;
            half = att >> 1;
            att = half * Random_Range(x + 90, x + 110) / 100 + half;
            capacity = st[106] * 1000;
        } else {
            // 14.
            const int32_t v = Kapazitaet_Basis[Lh];
            // Without stadium data the capacity is drawn anew on each call, within a quarter of
            // the base and rounded down to 500.
            capacity = Random_Range(v - v / 4, v + v / 4) / 500 * 500;
        }
        // 15.
        const int32_t D = 2 * (9 - Schwierigkeit);
        // A higher Schwierigkeit shrinks the crowd: 9 gives about 85 to 95 per cent, 1 about 101
        // to 111.
        att = Random_Range(D + 85, D + 95) * att / 100;
        // 16. The day's friendlies count as no competition at all from here on.
        int32_t i = flags & 31;
        // A friendly gets 70 per cent through i = -10. Clearing flags also switches off the
        // spread, the sharing and the cup income further down.
        if (i == 31) i = -10, flags = 0;
        i = std::min(i, 20);
        att = (3 * i + 100) * att / 100;
        // 17-18.
        const int32_t B = std::clamp(R * ((flags & 31) + 100) / 100, 0, 180);
        int32_t q = B * 100 / Nachfrage_Bezug[Lh];
        int32_t p = price * 100 / Normalpreis[Lh];
        // The automatic price climbs until it matches demand. At level 0 with R = 160 and weight
        // 10, B is 176 and q is 106; the price goes from 20 to 22, where p is 110. Being above q,
        // p becomes 137 and the crowd falls to 106 + 100 - 137 = 69 per cent. The stop at 255
        // keeps the price within its byte.
        while (p < q && mh >= 0 && rec(mh)[MZ::Preis_Automatik] && price < 255) {
            rec(mh)[MZ::Eintrittspreis] = uint8_t(++price);
            p = price * 100 / Normalpreis[Lh];
        }
        if (p > q) p += p / 4;
        else if (p < q) p += p / 8;
        q = std::clamp(q, 30, 180);
        att = (q + 100 - p) * att / 100;
        // 19. Stands of very uneven blocks keep people away.
        if (stadium) {
            const uint8_t* st = Verein_Stadion[home];
            const int32_t u = std::max(1, st[106] / 8);
            int32_t dev = 0;
            // dev averages how far each block is from an even eighth, in per cent. With st[106] =
            // 40, u is 5; a single block holding 40 units gives (700 + 7 * 100) / 8 = 175, which
            // costs 25 / 2 = 12 per cent if the drawn threshold is lower.
            for (int k = 0; k < 8; ++k) {
                const int32_t units = st[66 + k] ? 0 : st[90 + k];
                dev += std::abs(100 - units * 100 / u);
                (st[82 + k] & 1 ? F : N) += units;
            }
            dev /= 8;
            if (Random_Range(140, 180) < dev) {
                dev = std::clamp(dev, 150, 250) - 150;
                att -= dev / 2 * att / 100;
            }
        }
        // 20-23.
        if (flags & 0x20) {
            const int32_t quarter = att >> 2;
            att = Random_Range(att - quarter, att + quarter);
        }
        // A very high price can push the crowd below zero; this brings it back to a small positive
        // number before rounding.
        if (att < 100) att = Random_Range(100, 500);
        // Rounds up to the next hundred, and an exact hundred moves up too: 250 becomes 300, 300
        // becomes 400. The capacity cap has to come after it.
        att = (att + 100) / 100 * 100;
        att = std::min(att, capacity);
        // 24. Crowd damage.
        if (mh >= 0 && Random_Range(75, 100) * capacity / 100 < att && Random_Range(0, rec(mh)[MD::Liga] + 1) == 0 &&
            stadium) {
            const int32_t t = F * 100 / N;
            rec(mh)[MR::Tribuene] = t < 30 ? 1 : 0;
            const int32_t g = Verein_Stadion[home][81];
            // With g at 0 the last draw can only be 0, so nothing holds the damage back there;
            // higher values make it rarer and 3 rules it out.
            if (t < Random_Lcg(80, 120) && g < 3 && Random_Range(0, 4 * g) == 0) {
                const int32_t damage = Random_Range(att / 30, att / 10) * 100;
                money_news(mh, "Schwere Verw\x81stungen!", Text(1150), damage, Text(1151));
                Spiel_Optionen[5] = 1;
                Konto_Buchen(uint8_t(mh), damage, true);
            }
        }
    }
    // 25. The gate; shared on neutral ground and in the national cup.
    int32_t gate = att * price;
    // After halving, gate is one side's share, and each human side books that amount below.
    if (flags & 0x180) gate >>= 1;
    // 26.
    if ((flags & 0x100) && (mh >= 0 || ma >= 0)) {
        if (Random_Range(30000, 40000) > gate) gate = Random_Range(30000, 40000);
        // The gate is raised by 20 to 50 per cent: 50000 with a factor of 13 becomes 65000, and
        // the news names 65000 (+ 15000).
        const int32_t extra = Random_Range(12, 15) * gate / 10;
        const int32_t mask = (mh >= 0 ? 1 << mh : 0) | (ma >= 0 ? 1 << ma : 0);
        money_news(-mask, "Zusatzeinnahme!", Text(1152), extra, "", " (+ ", extra - gate, ").");
        gate = extra;
    }
    // 27.
    int k = (flags & 0x200 ? 2 : 0) + (flags & 0x100 ? 1 : 0);
    // Statistics arrays have three kinds, so a match carrying both bits must not go on with k = 3.
    if (k > 2) {
        Program_Error(101);
        k = 2;
    }
    // 28.
    if (mh >= 0 && Manager_Verein(mh) != Kein_Verein) {
        Konto_Buchen(uint8_t(mh), -gate, true);
        add32(mh, MZ::Eintritt_Summe, gate);
        const int32_t y = Stadion_Einnahmen(mh, att, 0);
        Konto_Buchen(uint8_t(mh), -y, true);
        add32(mh, MZ::Anlagen_Summe, y);
        const int kind = Aktueller_Spielstatus >= 0 && Aktueller_Spielstatus < Spiel_Status_Max
                             ? Spiel_Status[Aktueller_Spielstatus][SS::Art]
                             : 0;
        // Other matches of kind 0 still bring money but leave counts, sums and records alone.
        if (k != 0 || kind == 0 || kind == 10 || kind == 14) {
            home_statistics(mh, k, att, gate, away);
            // Must follow home_statistics, since it subtracts from sums that already contain this
            // gate.
            if (k == 0) league_series(mh, att, price);
        }
    }
    // 29.
    if (ma >= 0 && (flags & 0x180) && Manager_Verein(ma) != Kein_Verein) {
        // A visiting manager gets the shared gate, a count and sums, but no facility income and no
        // records.
        Konto_Buchen(uint8_t(ma), -gate, true);
        add32(ma, MZ::Eintritt_Summe, gate);
        ++rec(ma)[MZ::Heimspiele + k];
        add32(ma, MZ::Zuschauer_Summe + 4 * k, att);
        add32(ma, MZ::Einnahmen_Summe + 4 * k, gate);
    }
    return att;
}

void WM_Abschluss() {
    auto team_at = [](int record, int field) {
        return uint16_t(Wettbewerbe[record][field] | Wettbewerbe[record][field + 1] << 8);
    };
    const uint16_t places[4] = {team_at(8, WB::Sieger), team_at(8, WB::Zweiter), team_at(9, WB::Sieger),
                                team_at(9, WB::Zweiter)};
    // Moves the history back by one tournament of four bytes, dropping the oldest. The ranges
    // overlap, hence memmove.
    std::memmove(WM_Daten + 4, WM_Daten, 76);
    // Stores the team's distance from Kein_Verein with the top bit set: Kein_Verein + 3 becomes
    // 0x83.
    for (int p = 0; p < 4; ++p) WM_Daten[p] = uint8_t(0x80 | ((places[p] - Kein_Verein) & 0xFF));
    // Only manager 0 can earn here, and only while his club is Kein_Verein. First place brings
    // 400000 + 1000000.
    if (Manager_Verein(0) != Kein_Verein) return;
    Konto_Buchen(0, -WM_Grundpraemie, true);
    for (int p = 0; p < 4; ++p)
        if (places[p] == Kein_Verein) Konto_Buchen(0, -WM_Preis[p], true);
}

int32_t Praemie_Zahlen(int32_t manager, int32_t entry, int32_t kind, int32_t pay) {
    if (manager < 0 || manager > 4 || entry < 0 || entry >= 24 || kind < 0 || kind > 6) return 0;
    uint8_t* e = Aufstellung[manager][entry];
    const uint32_t b = e[18 + kind];
    if (!b) return 0;
    const uint32_t base = uint32_t(e[AE::Wert]) | uint32_t(e[AE::Wert + 1]) << 8 | uint32_t(e[AE::Wert + 2]) << 16 |
                          uint32_t(e[AE::Wert + 3]) << 24;
    // The entry's byte is a percentage of the base value, five times as much for kinds 3-6: 10 per
    // cent of 5000 is 500, or 2500 for kind 4.
    uint32_t bonus = b * base * (kind <= 2 ? 1u : 5u) / 100;
    for (int32_t n = 0; n < pay; ++n) {
        const uint32_t f = Manager_Daten[manager][MZ::Praemien_Abzug] >> 5;
        uint32_t paid = bonus;
        // A deduction level f withholds (f + 3) * 10 per cent: level 1 takes 40 per cent, level 7
        // the whole bonus.
        if (f) paid -= (f + 3) * paid * 10 / 100;
        Konto_Buchen(uint8_t(manager), int32_t(paid), true);
        add32(manager, MZ::Praemien_Summe, int32_t(paid));
        // Kinds 3-6 are paid once and then erased, whatever pay says.
        if (kind > 2) {
            e[18 + kind] = 0;
            return int32_t(paid);
        }
        // Returns a single payment, not the sum of them. With pay 0 the loop is skipped and the
        // undeducted bonus is returned without booking.
        if (n + 1 == pay) return int32_t(paid);
    }
    return int32_t(bonus);
}
