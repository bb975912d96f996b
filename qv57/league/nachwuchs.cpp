/*
 * Moves a human manager's three youth teams after a matchday and regroups them at the season turn.
 * Both functions change the manager's Nachwuchs block in place. The matchday step first nudges
 * each level by the money invested, then each place by how that level compares with the class
 * target, and appends class and place to a history. The season step turns the final places into
 * new classes and starting places.
 */
#include "league/nachwuchs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "league/spieldaten.h"
#include "platform/system/common.h"

const uint8_t Klassen_Zielwert[3] = {85, 70, 57};

namespace {

int32_t get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void put32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void Nachwuchs_Spieltag() {
    if (Aktueller_Manager >= 4) return;
    uint8_t* y = Nachwuchs[Aktueller_Manager];

    // How far a place may move: wide early in the season, flattening towards its end.
    uint8_t profile[44];
    int value = 4;
    for (uint8_t& p : profile) {
        p = uint8_t(value);
        if (value > 0 && Random_Range(0, 8) == 0) --value;
    }
    const int day = std::min<int>(Liga_Spieltag[0], 43);

    for (int i = 0; i < 3; ++i) {
        int v = y[NW::Niveau + i];
        int p = y[NW::Platz + i];
        const int c = std::min<int>(y[NW::Klasse + i], 2);
        const int64_t m = get32(y + NW::Investition + 4 * i);

        const int t = Klassen_Zielwert[c] - p;
        // 64 bits: a large investment times 50 would overflow.
        int64_t r = (m * 50 / ((int64_t(1) << i) * 10000)) / 2 + 40;
        // An investment of 10000 gives the oldest team 65 and the second 52; at level 50 that is a
        // ratio of 130 or 104, both pulling upwards.
        r = v ? r * 100 / v : 100;

        int s = r < 100 ? -1 : r > 100 ? 1 : 0;
        if (Random_Range(0, 4) == 0) s = Random_Range(0, 2) - 1;
        const int step = Random_Range(0, 30) < std::llabs(r - 100) ? s : 0;
        if (Random_Range(0, 2) == 0) v += step;
        v = std::clamp(v, 10, 85);
        y[NW::Niveau + i] = uint8_t(v);

        // A level above the target lowers the place number: in class 0 at place 6 the target is
        // 79, so level 82 tends to climb.
        int u = sign(v - t);
        if (Random_Range(0, 4) == 0) u = Random_Range(0, 2) - 1;
        if (Random_Range(0, 3) != 0 && Random_Range(1, 18) > 2 * std::abs(v - t)) u = 0;
        p -= u * Random_Range(1, profile[day]);
        p = std::clamp(p, 0, 11);
        y[NW::Platz + i] = uint8_t(p);

        uint8_t* h = y + NW::Verlauf + 408 * i;
        std::memmove(h, h + 4, 4 * (NW::Verlauf_Laenge - 1));
        put32(h + 4 * (NW::Verlauf_Laenge - 1), c * 12 + p);
    }
}

void Nachwuchs_Saison(int32_t manager) {
    if (manager < 0 || manager >= 4) return;
    uint8_t* y = Nachwuchs[manager];
    // Youngest first, so each team blends with the older team's level from before this season
    // turn: 60 below 72 becomes 64.
    for (int i = 2; i >= 0; --i) {
        const int p = y[NW::Platz + i];
        int c = y[NW::Klasse + i];
        int q = 5;
        if (p < 2 && c > 0) {
            --c;
            q = p + 10;
        }
        // A younger team moves a third of the way towards the next older one.
        if (i > 0) y[NW::Niveau + i] = uint8_t((2 * y[NW::Niveau + i] + y[NW::Niveau + i - 1]) / 3);
        // Place 11 goes down, except in class 2, and enters the lower class at place 1; promoted
        // places 0 and 1 enter at 10 and 11.
        if (c < 2 && p > 10) {
            y[NW::Platz + i] = uint8_t(p - 10);
            y[NW::Klasse + i] = uint8_t(c + 1);
        } else {
            y[NW::Platz + i] = uint8_t(q);
            y[NW::Klasse + i] = uint8_t(c);
        }
    }
}
