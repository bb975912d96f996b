// The stadium enlargement offer of the weekly events.
#include "league/stadion_angebot.h"

#include <algorithm>
#include <cstdio>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

// Decides by chance and state whether a club enlarges one stand section, then writes the order
// into the club's stadium record. Attraction, table place, reputation and matchday set the
// chances; the section, its new size and its extras follow. A computer club goes straight on to
// the order, while a human manager must be able to pay and, if his switch asks for it, agree. Each
// refusal returns before the record is touched.
const uint8_t Projekt_Wochen[30] = {45, 30, 28, 40, 30, 20, 6, 6, 6, 6, 5, 5, 5, 5, 15,
                                    12, 25, 20, 4, 7, 9, 5, 30, 37, 30, 25, 30, 37, 30, 25};
const uint8_t Block_Grenze[8] = {8, 12, 8, 10, 8, 12, 8, 10};

namespace {

constexpr int32_t Reiz_Abstand[4] = {110, 60, 30, 10};
constexpr int32_t Ja_Nein = 0x0101;
constexpr int Fragen_Vor_Ausgaben = 3149;

}  // namespace

void Stadion_Ausbau_Angebot(uint16_t club) {
    if (club >= Anzahl_Topvereine) return;
    // In this record, bytes from 44 hold the weeks of ordered projects (zero is idle), from 60 the
    // fittings, from 90 the present blocks and from 98 the ordered blocks.
    uint8_t* st = Verein_Stadion[club];
    const int L = std::min<int>(Get_Liga_Ebene(club), 3);
    const int league = Get_Liga(club) % Anzahl_Ligen;
    const int32_t d = Liga_Spieltag[league];
    // The club's place in its own league's latest table.
    int32_t p = std::max(Get_Tabellenplatz(club), 0);
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(club, &m) && m < 4;
    if (human && Manager_I32(m, MD::Kontostand) > 1000000) p += Manager_I32(m, MD::Kontostand) / 500000 + 1;
    Aktueller_Manager = human ? m : Kein_Manager;
    const int32_t a = Stadion_Attraktivitaet(club, 0, nullptr) - Reiz_Abstand[L];
    const int32_t f = Vereins_Ansehen(club, 0);
    // Each test runs only if those before it passed. With 34 matchdays and 2 played, the last
    // draw's bound is 32 / 4 = 8; it shrinks to 0 near the season's end, so offers grow likelier.
    if (a >= 10 - p || f <= Random_Range(30, 80) || Random_Range(0, 2) != 0 ||
        Random_Range(0, std::max(0, (Liga_Spieltage[league] - d) / 4)) != 0)
        return;
    // 4. The project: the smallest open section first.
    int cand = -1, building = 0;
    int32_t big = 0;
    for (int s = 0; s < 8; ++s) {
        const uint8_t b = st[90 + s];
        if (b < Block_Grenze[s] && 8 * b <= st[106] && !st[44 + 22 + s] && (cand < 0 || b < st[90 + cand])) {
            cand = s;
            if (f > 75) big = 1;
        }
        if (st[44 + 14 + s]) ++building;
    }
    int k = -1;
    // Only this branch can lead to an offer: with two of projects 14 to 21 running, k ends below
    // 22 and the facility check returns.
    if (building < 2) {
        if (cand < 0) return;
        k = cand + 22;
    } else {
        for (int s = 0; s < 8; ++s)
            if (st[60 + 14 + s] < Stadionvorlage[std::min(L, 4)][14 + s] && !st[44 + 14 + s]) k = 14 + s;
        if (k < 0) {
            for (int t = 0; t < 100 && k < 0; ++t) {
                const int x = Random_Range(0, 29);
                if (!st[44 + x] && !(x >= 22 && building >= 2)) k = x;
            }
            if (k < 0) {
                Random_Range(0, 29);
                return;
            }
        }
    }
    // 5. Facilities are not offered.
    if (k < 22) return;
    // 6-7. The new size, the extras and the price.
    const int s = k - 22;
    const int32_t b = st[90 + s];
    const int32_t n = std::min<int32_t>(b + Random_Range(big + 1, big + 3), Block_Grenze[s]);
    if (n == b) return;
    int32_t e = st[60 + k] & 7;
    if (e < 3) e = std::min(e + Random_Range(0, 1) + 2 * big, 3);
    int32_t cost = Tribuenen_Ausbau_Kosten(st, s, n * 1000, e & 1, e >> 1 & 1);
    if (human) {
        const int64_t means = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
        if (means < cost) {
            // Too expensive: new extras are dropped and the price is taken again, unless there
            // were none to drop.
            if (e <= st[60 + k]) return;
            e = st[60 + k] & 7;
            cost = Tribuenen_Ausbau_Kosten(st, s, n * 1000, e & 1, e >> 1 & 1);
            if (means < cost) return;
        }
        const bool roof = (e | st[60 + k]) & 1, seats = (e | st[60 + k]) & 2;
        char extras[32] = "";
        std::snprintf(extras, sizeof extras, "%s%s%s", roof ? "plus Dach" : "", roof && seats ? ", " : "",
                      seats ? "plus Sitze" : "");
        char money[48] = {}, text[320];
        Format_Money(money, cost, 0x101, "");
        std::snprintf(text, sizeof text, "Wollen Sie Ihr Stadion ausbauen: %s von %d auf %d Pl\x84tze. %s.\rKosten: %s",
                      Text(720 + k), b * 1000, n * 1000, extras, money);
        if (Manager_Daten[m][Fragen_Vor_Ausgaben] && Manager_Dialog(m, text, Ja_Nein) != 1) return;
        if (!Stadion_Bau_Bezahlen(cost, 0)) return;
    }
    // 9. The order.
    st[44 + k] = Projekt_Wochen[k];
    // Ordered fittings go into the upper half and present ones stay below: 1 with e = 3 becomes
    // 0x31.
    st[60 + k] = uint8_t(st[60 + k] | e << 4);
    st[98 + s] = uint8_t(std::min<int32_t>(n, Block_Grenze[s]));
    Dauerkarten_Entschaedigung(club, st);
}
