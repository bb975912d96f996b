// Sponsor offers and advertising contracts.
#include "management/werbung.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "management/transfer_daten.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

namespace {

// Works directly on the byte record of a manager, where each of the 16 contract places has a
// current half and a follow-up half. Werbeangebote_Erzeugen derives a price level from the club's
// standing, fills the offers and passes each new one to try_sign, first for the current half and
// then for the follow-up. Vertrag_Entfernen and Nachfolgevertraege_Aktivieren handle the end of
// contracts. The 14 boards are interchangeable and are kept sorted with free places last, which
// the moving of follow-ups relies on; shirt and TV have one fixed place each.
constexpr int kBoards = 14;

// Describes one kind of advertising: its places in the record, its number of offers, its price
// formula and its text numbers. Firm f is paid base / divisor * (rate_base + rate_step * f)
// percent, so board firm 9 is at 70 + 54 = 124 percent.
struct Kind {
    int32_t first_place, places, offers, divisor, rate_base, rate_step, name, firms;
};
constexpr Kind kKinds[3] = {
    {0, kBoards, 10, 16, 70, 6, 1324, 298},
    {14, 1, 10, 4, 80, 4, 1323, 298},
    {15, 1, 5, 4, 90, 4, 1325, 308},
};

// The stride of 120 is ten offers of 12 bytes, also for TV, which uses five of them. The result
// points into the record and the arguments are not checked.
uint8_t* offer(uint8_t* r, int kind, int f) { return r + MW_Werbung::Angebote + 120 * kind + WA::Groesse * f; }
uint8_t* half(uint8_t* r, int place, int h) { return r + MD::Vertraege + 24 * place + WA::Groesse * h; }
int32_t value(const uint8_t* o) { return Feld_I32(o + WA::Wert); }

void sort_half(uint8_t* r, int h) {
    uint16_t ids[kBoards];
    uint32_t keys[kBoards];
    uint8_t copy[kBoards][WA::Groesse];
    for (int i = 0; i < kBoards; ++i) {
        const int32_t v = value(half(r, i, h));
        const bool marked = half(r, i, 0)[WA::Option] & 0x80;
        ids[i] = uint16_t(i);
        // Adding a million puts signed, unmarked contracts ahead of marked ones: 5000 becomes
        // 1005000, while a marked 5000 stays 5000 and a free half has 0.
        keys[i] = uint32_t(v) + (v != 0 && !marked ? 1000000u : 0u);
        // The contracts are copied out first, since writing the new order in place would overwrite
        // halves still to be moved.
        std::memcpy(copy[i], half(r, i, h), WA::Groesse);
    }
    Sort_By_Value(ids, keys, kBoards, 0);
    for (int i = 0; i < kBoards; ++i) std::memcpy(half(r, i, h), copy[ids[i]], WA::Groesse);
}

// A follow-up place counts as free only when a current contract is running there, so nothing can
// be signed to follow an empty place.
int free_places(uint8_t* r, const Kind& k, int h) {
    int n = 0;
    for (int p = k.first_place; p < k.first_place + k.places; ++p)
        if (half(r, p, h)[WA::Monate] == 0 && (h == 0 || half(r, p, 0)[WA::Monate] != 0)) ++n;
    return n;
}

// Signs offer f of the kind into half h when the manager's settings let it.
void try_sign(int32_t m, int kind, int f, int h) {
    uint8_t* r = Manager_Daten[m];
    uint8_t* o = offer(r, kind, f);
    const Kind& k = kKinds[kind];
    const int g = std::clamp(Manager_I32(m, MW_Werbung::Rang_Regler) / 10, 0, 10);
    // TV has five offers instead of ten, so the rank is halved. A slider at 70 gives rank 7 and
    // admits boards from f = 6, but TV from f = 2.
    const int rank = kind == 2 ? g / 2 : g;
    if (!value(o) || !r[MW_Werbung::Automatik] || o[WA::Plaetze] > free_places(r, k, h) || f + 1 < rank)
        return;
    if (r[MW_Werbung::Fragen]) {
        char amount[40] = {}, text[300];
        Format_Money(amount, value(o), 0x180, "");
        std::snprintf(text, sizeof text, "Wollen Sie einen %s\r(%s) mit Firma %s abschlie\xE1" "en?\rWert: %s",
                      h ? "Nachfolgevertrag" : "Werbevertrag", Text(k.name), Text(k.firms + f), amount);
        if (Manager_Dialog(m, text, 0x0101) != 1) return;
    }
    if (kind == 0) {
        // Each board gets its own copy of the contract. Plaetze changes its meaning on signing,
        // from the number of boards wanted to a group number, and the copies of one offer share it
        // so that they can move together later.
        int left = o[WA::Plaetze];
        for (int p = kBoards - 1; p >= 0 && left > 0; --p) {
            uint8_t* c = half(r, p, h);
            if (c[WA::Monate] != 0 || (h == 1 && half(r, p, 0)[WA::Monate] == 0)) continue;
            std::memcpy(c, o, WA::Groesse);
            c[WA::Plaetze] = Werbe_Zaehler;
            --left;
        }
        ++Werbe_Zaehler;
        // A value of 0 marks the offer as taken, so the following attempt for the other half
        // returns at once.
        Feld_I32_Setzen(o + WA::Wert, 0);
        sort_half(r, h);
    } else {
        std::memcpy(half(r, k.first_place, h), o, WA::Groesse);
        Feld_I32_Setzen(o + WA::Wert, 0);
    }
}

}  // namespace

void Werbeangebote_Erzeugen(int32_t m) {
    if (Spiel_Optionen[0] == 1 || m < 0 || m > 3) return;
    // The news covers all human managers in one mask, so it is sent during manager 0's turn and
    // not repeated for the others. Bit k is set when manager k has at least one free current
    // place.
    if (m == 0) {
        uint32_t mask = 0;
        for (int k = 0; k < Anzahl_Manager && k < 4; ++k)
            for (int p = 0; p < 16; ++p)
                if (half(Manager_Daten[k], p, 0)[WA::Monate] == 0) mask |= 1u << k;
        if (mask) Spieler_News(-int32_t(mask), "Neue Angebote!", Text(1057), -1);
    }
    uint8_t* r = Manager_Daten[m];
    const uint16_t club = Manager_Verein(m);
    int32_t s = Vereins_Ansehen(club, 0);
    const uint8_t league = Get_Liga(club);
    if (Spiel_Optionen[0] == 3 && league < Anzahl_Ligen && Liga_Spieltag[league] > 17) {
        // One point for each 100000 DM, limited to 10 either way: 350000 adds 3.
        s += std::clamp(Manager_I32(m, MD::Saldo_Saisonwende) / 100000, -10, 10);
        s = std::clamp(s, 0, 100);
    }
    const int32_t reputation = int16_t(Manager_U16(m, MW_Werbung::Ruf));
    // A reputation of 550 changes nothing; 660 adds 4 and 0 takes away 20.
    s += (reputation * 100 / 550 - 100) / 5;
    s = std::max(s, 0) * 95 / 120;
    // Example: standing 60 gives 4600000 / 12 = 383333, and at Schwierigkeit 1 the factor of 130
    // percent makes it 498332.
    int64_t base = (int64_t(s) * 60000 + 1000000) / 12;
    base = (135 - 5 * int64_t(Schwierigkeit)) * base / 100;
    for (int kind = 0; kind < 3; ++kind) {
        const Kind& k = kKinds[kind];
        for (int f = 0; f < 10; ++f) {
            uint8_t* o = offer(r, kind, f);
            o[WA::Firma] = uint8_t(f);
            // Any draw other than 0 leaves the old offer standing with its value and terms.
            if (Random_Range(0, f * 2 / 3 + 5 - reputation / 20) != 0) continue;
            // Entries beyond the kind's number of offers are emptied. Higher firms pay more but
            // survive less often: f = 9 needs a draw of 10 or 11.
            if (f >= k.offers || f >= Random_Range(0, 11)) {
                Feld_I32_Setzen(o + WA::Wert, 0);
                continue;
            }
            const int32_t v = int32_t(base / k.divisor * (k.rate_base + k.rate_step * f) / 100);
            // The price varies by a quarter to either side.
            Feld_I32_Setzen(o + WA::Wert, Random_Range(v - v / 4, v + v / 4));
            o[WA::Plaetze] = uint8_t(kind == 0 && Random_Range(0, 5) == 0 ? Random_Range(2, 3) : 1);
            const int32_t years = Random_Range(1, 2);
            // Contract and option together do not exceed three years: two years allow an option of
            // 12 months, one year allows 12 or 24.
            o[WA::Option] = uint8_t(Random_Range(0, 5) == 0 ? Random_Range(1, 3 - years) * 12 : 0);
            o[WA::Monate] = uint8_t(12 * years);
            Feld_I16_Setzen(o + WA::Ansehen, int16_t(s));
            try_sign(m, kind, f, 0);
            try_sign(m, kind, f, 1);
        }
    }
}

int32_t Bestes_Werbeangebot(int32_t kind) {
    if (kind < 0 || kind > 2 || Aktueller_Manager > 4) return 255;
    uint8_t* r = Manager_Daten[Aktueller_Manager];
    int32_t best = 255, best_value = 0;
    for (int f = 0; f < kKinds[kind].offers; ++f) {
        const int32_t v = value(offer(r, kind, f));
        // On equal values the later firm wins.
        if (v > 0 && v >= best_value) best = f, best_value = v;
    }
    return best;
}

void Werbevertraege_Sortieren(int32_t h) {
    if (Aktueller_Manager > 4 || h < 0 || h > 1) return;
    sort_half(Manager_Daten[Aktueller_Manager], h);
}

void Vertrag_Entfernen(uint8_t* r, int32_t p) {
    if (!r || p < 0 || p > 15) return;
    if (p < kBoards) {
        // The signed boards stay together: the freed place sorts behind them.
        std::memset(half(r, p, 0), 0, WA::Groesse);
        sort_half(r, 0);
    } else if (value(half(r, p, 1))) {
        std::memcpy(half(r, p, 0), half(r, p, 1), WA::Groesse);
    } else {
        std::memset(half(r, p, 0), 0, WA::Groesse);
    }
    std::memset(half(r, p, 1), 0, WA::Groesse);
}

void Nachfolgevertraege_Aktivieren(uint8_t* r, int32_t p) {
    if (!r || p < 0 || p > 15) return;
    if (p < kBoards) {
        // For boards, p just says that boards are meant; it is replaced with the first free place
        // after sorting, and without one there is nothing to do.
        sort_half(r, 0);
        p = -1;
        for (int i = 0; i < kBoards && p < 0; ++i)
            if (!value(half(r, i, 0))) p = i;
        if (p < 0) return;
    }
    if (value(half(r, p, 0))) return;
    if (p >= kBoards) {
        // The follow-up contract becomes the current one and its half is free again.
        if (value(half(r, p, 1))) std::memcpy(half(r, p, 0), half(r, p, 1), WA::Groesse);
        std::memset(half(r, p, 1), 0, WA::Groesse);
        return;
    }
    // Counts the free boards, the most that may move in.
    int n = 0;
    for (int i = 0; i < kBoards; ++i) n += !value(half(r, i, 0));
    while (n > 0) {
        int start = -1, length = 0;
        for (int i = 0; i < kBoards && start < 0;) {
            // Looks for neighbouring follow-ups with the same group number. With 2 places free, a
            // group of 3 is passed over and a group of 2 behind it is taken.
            if (!value(half(r, i, 1))) {
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < kBoards && value(half(r, j, 1)) && half(r, j, 1)[WA::Plaetze] == half(r, i, 1)[WA::Plaetze]) ++j;
            // A group longer than the free places waits; a shorter one behind it moves first.
            if (j - i <= n) start = i, length = j - i;
            i = j;
        }
        // No group fits any more, so the remaining follow-ups wait for more free places.
        if (start < 0) break;
        uint8_t moving[kBoards][WA::Groesse];
        for (int k = 0; k < length; ++k) {
            std::memcpy(moving[k], half(r, start + k, 1), WA::Groesse);
            // Clearing the source while copying leaves each contract in one half only.
            std::memset(half(r, start + k, 1), 0, WA::Groesse);
        }
        // The current halves are sorted, so the free ones are the last places.
        for (int k = 0; k < length; ++k) std::memcpy(half(r, kBoards - 1 - k, 0), moving[k], WA::Groesse);
        // Each pass uses at least one place, so the loop ends. Both halves are sorted again
        // because the next pass expects free current places at the end; with length 2 the group
        // went into places 13 and 12.
        n -= length;
        sort_half(r, 0);
        sort_half(r, 1);
    }
    sort_half(r, 0);
    sort_half(r, 1);
}

int32_t Vertrag_Genehmigt(const uint8_t*, int32_t, int32_t) { return 1; }
