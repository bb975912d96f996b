// Approaches for a human manager's players and the national team.
#include "management/umwerbung.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/marktwoche.h"
#include "management/monatsgeld.h"
#include "management/spielerwert.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

namespace {

// The approach's texts in their order, in a run of the text table no other screen reads (the
// player card's transfer-rights lines hold 983-989).
constexpr int T_Reicher = 1015;  // 5 texts: club, player, wage, current wage, fee
// Texts +3 and +4 are alternatives, so one message uses five of the six.
constexpr int T_Angebot = 1020;  // 6 texts: club, player, fee, loan or transfer, end
constexpr int T_Bleiben = 1026;  // 2 texts around the offered wage

const char* money(char* buffer, int32_t amount) {
    return Format_Money(buffer, amount, 0x180, "");
}

// A player is barred from an approach when Transferliste_Finden reports him or when his months
// byte lies in 63-254. The value 255 passes this test although it is above 63.
bool lent_out(uint16_t pl, const uint8_t* entry) {
    if (Transferliste_Finden(pl, nullptr, nullptr, nullptr)) return true;
    return entry[AE::Vertragsmonate] >= 63 && entry[AE::Vertragsmonate] != 255;
}

}  // namespace

// The result 4 is one past the last record, so callers must test for it before using it as an
// index, as Spieler_Umwerben does.
int32_t Umwerbung_Frei() {
    for (int32_t k = 0; k < 4; ++k)
        if (Umwerbung[k] == -1) return k;
    return 4;
}

// The result is the record index plus one, which leaves 0 free to mean no match. Masking with
// 0x0FFF after the shift also drops the sign bits that a record with bit 31 set drags down.
int32_t Umworben_Finden(int32_t manager, uint16_t player) {
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t r = Umwerbung[k];
        if (r == -1 || uint16_t(r >> 10 & 0x0FFF) != (player & 0x0FFF)) continue;
        if (manager == -1 || (r & 31) == manager) return k + 1;
    }
    return 0;
}

// Draws at most one approach: a chance test, a free record, an eligible player, then a buyer
// search in market place 40 + k. The record is written last, so each earlier exit leaves it free.
int32_t Spieler_Umwerben(int32_t m) {
    if (Spielmodus == 2 || Spiel_Optionen[0] == 1 || m < 0 || m > 3) return 0;
    const int32_t counter = Manager_U16(m, MD::Werte);
    // A higher counter narrows the range and makes an approach likelier: at 0 the draw runs over
    // 0-70, at 1000 over 0-50, and just the 0 goes on.
    if (Random_Range(0, 70 - counter / 50) != 0) return 0;
    const uint16_t club = Manager_Verein(m);
    if (club == Kein_Verein || club >= Anzahl_Vereine) return 0;
    const int32_t k = Umwerbung_Frei();
    if (k == 4) return 0;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    // Only eligible slots are drawn from: a squad with none gets no approach (the draw would
    // otherwise never end).
    std::vector<int32_t> eligible;
    // The index e serves both as offset into the squad slots and as row of the manager's line-up
    // table, hence the second bound of 24.
    for (int32_t e = 0; e < count && e < 24; ++e) {
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler || Spieler_Skills[pl] >> 27) continue;
        if (lent_out(pl, Aufstellung[m][e])) continue;
        eligible.push_back(e);
    }
    if (eligible.empty()) return 0;
    const int32_t e = eligible[size_t(Random_Range(0, int32_t(eligible.size()) - 1))];
    const int32_t slot = first + e;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    const int32_t place = 40 + k, market_slot = Marktfenster_Erster_Slot + place;
    Kaufangebot_Starten(slot, 0, Random_Range(90, 130), 100, 1, k);
    uint8_t* entry = Marktplatz(place);
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(entry + TE::Bieter + 2 * i, -1);
    const bool covers = Random_Range(0, 1) == 1;
    // The seller field holds 4094 during the buyer search in this case; the real club replaces it
    // once the messages are out.
    if (covers) Feld_I16_Setzen(entry + TE::Verkaeufer, 4094);
    const int32_t months = int32_t(Spieler_Vertrag[pl] >> 9 & 63);
    // The remaining contract months become years, rounded down plus one: 30 months give 3, and an
    // expired contract still gives 1.
    Kaeufer_Suchen(market_slot, entry, 1, months / 12 + 1);
    if (Markt_Gebote(entry) == 0) {
        // Nothing was written to Umwerbung[k] yet, so emptying the market slot is enough to make
        // the place usable again.
        Kader_Slots[market_slot] = Kein_Spieler;
        return -1;
    }
    const uint8_t* lineup = Aufstellung[m][e];
    const uint32_t wage = uint32_t(Feld_I32(lineup + AE::Wert)), offer = Markt_Gehalt(entry, 0);
    bool richer = false;
    if (covers) {
        const uint32_t bonus = uint32_t(Spieler_Praemien(m, -1, lineup, pl, 0));
        // The product is formed in 64 bits because wage times percentage could exceed 32. With
        // wage 10000, bonus 2000 and a draw of 110 the offer must be above 13200 to count as
        // richer.
        richer = uint64_t(bonus + wage) * uint32_t(Random_Range(100, 120)) / 100 < offer;
    }
    const uint16_t bidder = uint16_t(Markt_Bieter(entry, 0));
    char text[600], a[32], b[32], c[32];
    // Each amount needs its own buffer, since all the strings are read together by the one
    // snprintf call.
    if (richer)
        std::snprintf(text, sizeof text, "%s%s%s%s%s%s%s%s%s%s.", Text(T_Reicher), Team_Name_Text(bidder),
                      Text(T_Reicher + 1), Spieler_Name_Text(pl), Text(T_Reicher + 2),
                      money(a, int32_t(offer)), Text(T_Reicher + 3), money(b, int32_t(wage)),
                      Text(T_Reicher + 4), money(c, int32_t(Markt_Abloese(entry, 0))));
    else
        std::snprintf(text, sizeof text, "%s%s%s%s%s%s %s%s", Text(T_Angebot), Team_Name_Text(bidder),
                      Text(T_Angebot + 1), Spieler_Name_Text(pl), Text(T_Angebot + 2),
                      money(a, int32_t(Markt_Abloese(entry, 0))),
                      Text(entry[TE::Laufzeit] & 0x80 ? T_Angebot + 3 : T_Angebot + 4), Text(T_Angebot + 5));
    Manager_Hinweis(m, text);
    Spieler_News(m, "Spieler umworben!", text, pl);
    Feld_I16_Setzen(entry + TE::Verkaeufer, int16_t(club | 0x8000));
    // Player 300 and manager 2 give 300 * 1024 + 2 = 307202, with bit 31 added for a richer offer.
    // Bits 5-9 stay 0, so a record can't be mistaken for the free mark -1.
    Umwerbung[k] = int32_t((uint32_t(pl) * 1024 + uint32_t(m)) | (richer ? 0x80000000u : 0));
    return k;
}

// Looks for records that match both the current manager and the player in the slot. A record
// without bit 31 asks nothing and goes straight to the transfer; one with it lets the manager
// match the wage first.
void Umwerbung_Entscheiden(int32_t slot, int32_t e) {
    if (slot < 0 || slot >= Slot_Ende_Vereine || e < 0 || e > 23) return;
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t r = Umwerbung[k];
        if (r == -1 || (r & 31) != m || uint16_t(r >> 10 & 0x0FFF) != pl) continue;
        uint8_t* entry = Marktplatz(40 + k);
        uint8_t* lineup = Aufstellung[m][e];
        const uint32_t offer = Markt_Gehalt(entry, 0);
        bool stays = false;
        int32_t skip = 0;
        if (uint32_t(r) & 0x80000000u) {
            char text[400], a[32];
            std::snprintf(text, sizeof text, "%s%s%s%s", Spieler_Name_Text(pl), Text(T_Bleiben),
                          money(a, int32_t(offer)), Text(T_Bleiben + 1));
            if (Manager_Dialog(m, text, 0x0101) == 1) {
                stays = true;
                // Matching the offer makes it the player's wage, and his mood is then measured
                // against a freshly computed demand.
                Feld_I32_Setzen(lineup + AE::Wert, int32_t(offer));
                uint32_t fee = 0, demand = 0;
                // The months are rounded to the nearest year: 17 give 1, 18 give 2.
                Spielerwert_Berechnen(slot, 0, 98, &fee, &demand, (lineup[AE::Vertragsmonate] + 6) / 12, 0);
                // A demand of 0 is raised to 1 to avoid dividing by zero. An offer of 12000
                // against a demand of 10000 gives 120; the clamp to 80-255 keeps the result within
                // the mood byte.
                const uint64_t ratio = uint64_t(offer) * 100 / std::max<uint32_t>(demand, 1);
                lineup[AE::Laune] = uint8_t(std::clamp<uint64_t>(ratio, 80, 255));
            } else {
                // This tells Transfer_Abschliessen that the manager was asked and declined, as
                // opposed to an approach without a question.
                skip = 1;
            }
        }
        if (!stays) {
            const uint16_t bidder = uint16_t(Markt_Bieter(entry, 0));
            Transfer_Abschliessen(40 + k, pl, entry, 0, bidder, 1, 1, m, 1, skip);
        }
        // A failed transfer keeps the player; the place and the record are freed either way.
        Kader_Slots[Marktfenster_Erster_Slot + 40 + k] = Kein_Spieler;
        Umwerbung[k] = -1;
    }
}

void Nationalkader_Leeren() {
    for (int32_t s = Slot_Nationalkader; s < Anzahl_Slots; ++s) Kader_Slots[s] = Kein_Spieler;
}

// Swapping twice restores both records, which is how the national hand-over is undone. Index 4 is
// the national record; equal or out-of-range indices change nothing.
void Manager_Tauschen(int32_t a, int32_t b) {
    if (a < 0 || a > 4 || b < 0 || b > 4 || a == b) return;
    std::swap_ranges(Manager_Daten[a], Manager_Daten[a] + Manager_Groesse, Manager_Daten[b]);
    // The table consists of bytes, so its sizeof is also the number of elements to swap.
    std::swap_ranges(&Aufstellung[a][0][0], &Aufstellung[a][0][0] + sizeof Aufstellung[a],
                     &Aufstellung[b][0][0]);
    std::swap_ranges(Manager_Menue[a], Manager_Menue[a] + Menue_Groesse, Manager_Menue[b]);
}

// Picks 3, 5, 7 and 5 players for positions 0 to 3 from the club slots, moves them into the
// emptied national squad and lines them up.
bool Nationalkader_Nominieren() {
    Nationalkader_Leeren();
    Nationalteam_Beginnen(0);
    // Without a hand-over the national record is still at index 4. It is then brought to index 0
    // just for this nomination and put back before returning.
    const bool swapped = !Nationalteam_Phase;
    if (swapped) Manager_Tauschen(4, 0);
    constexpr int wanted[4] = {3, 5, 7, 5};
    struct Kept {
        int32_t slot, rating;
    };
    std::vector<Kept> kept[4];
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        // A player is left out when both fields are non-zero; one of them alone does not exclude
        // him.
        if ((Spieler_Skills[pl] >> 27) && (Spieler_Status[pl] >> 16 & 31)) continue;
        if (Get_Spieler_Nation(pl) != 0) continue;
        const int pos = int(Spieler_Status[pl] & 3);
        int32_t rating = Spieler_Staerke(Spieler_Skills[pl], 0);
        // Positions 2 and 3 earn extra rating: stored values of 40 and 12 add 20 + 12 = 32.
        if (pos >= 2)
            rating += int32_t(Spieler_Daten[pl] >> 18 & 63) / 2 + int32_t(Spieler_Status[pl] >> 2 & 63);
        // Slots from 2160 on get a tenth more, rounded down: 75 becomes 82.
        if (s >= 2160) rating = rating * 11 / 10;
        auto& list = kept[pos];
        if (int(list.size()) < wanted[pos]) {
            list.push_back({s, rating});
            continue;
        }
        // The weakest kept player, the later one among equals, gives way to a strictly better one.
        auto weakest = list.begin();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->rating <= weakest->rating) weakest = it;
        if (rating > weakest->rating) *weakest = {s, rating};
    }
    // Players move after the scan is complete, because until then a later, better one can still
    // push out a kept one.
    for (const auto& list : kept)
        for (const Kept& k : list) {
            const uint16_t pl = Kader_Slots[k.slot] & 0x0FFF;
            // Joining the national squad leaves the player's club contract as it stands.
            const uint32_t contract = Spieler_Vertrag[pl];
            Spieler_In_Kader(0, k.slot, -1, Slot_Nationalkader);
            Spieler_Vertrag[pl] = contract;
        }
    const uint8_t rule = Auslaenderregel;
    // The rule is forced to 1 for the automatic line-up alone and restored right after it.
    Auslaenderregel = 1;
    Auto_Aufstellung(Kein_Verein, 228);
    Auslaenderregel = rule;
    if (swapped) Manager_Tauschen(4, 0);
    return Nationalteam_Phase != 0;
}

// Puts the national record at index 0 as the sole manager and parks the club record at 4 until
// Nationalteam_Beenden. The argument is passed through unchanged, and without a coach no swap
// takes place.
int32_t Nationalteam_Beginnen(int32_t value) {
    // A hand-over while the national side is already handed over keeps it so: clearing the mode
    // then would leave the club manager's record at the national index for good.
    if (Nationalteam_Phase) return value;
    if (!(Spielmodus & 2)) return value;
    Gesicherte_Managerzahl = Anzahl_Manager;
    Nationalteam_Manager = Aktueller_Manager;
    const bool first_day = Saison_Tag == 1;
    if (first_day) Team_Bonus[Kein_Verein] &= 0x7F;
    int32_t coach = -1;
    // The first manager with the option set becomes coach. In mode 2, or in mode 3 with a single
    // manager, manager 0 qualifies without it.
    for (int32_t m = 0; m < Anzahl_Manager && m < 4 && coach < 0; ++m)
        if (Manager_Daten[m][MN::National_Option] || Spielmodus == 2 ||
            (Spielmodus == 3 && Anzahl_Manager == 1))
            coach = m;
    if (coach < 0) return value;
    // The coach's details are copied while the national record is still at index 4; after the swap
    // they arrive at index 0 with it.
    std::memcpy(Manager_Daten[4] + MD::Name, Manager_Daten[coach] + MD::Name, MD::Historie - MD::Name);
    Manager_Daten[4][MN::Bild] = Manager_Daten[coach][MN::Bild];
    Anzahl_Manager = 1;
    Manager_Tauschen(4, 0);
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    // After the swap index 4 holds the record that was at 0, so this setting carries over from
    // there.
    Manager_Daten[0][MN::Vertragsautomatik] = Manager_Daten[4][MN::Vertragsautomatik];
    Auto_Aufstellung(Kein_Verein, 228);
    Nationalteam_Phase = 1;
    if (first_day) {
        // Removes marks from the highest team index downwards until at most three are left, making
        // room for the national team's own: of five marked teams the last two lose theirs. The
        // mask 0x3F clears bit 6 along with bit 7.
        for (;;) {
            int32_t marked = 0, last = -1;
            for (int32_t c = Kein_Verein + 1; c < Anzahl_Teams; ++c)
                if (Team_Bonus[c] & 0x80) ++marked, last = c;
            if (marked < 4) break;
            Team_Bonus[last] &= 0x3F;
        }
        Team_Bonus[Kein_Verein] |= 0x80;
    }
    return value;
}

int32_t Nationalteam_Beenden(int32_t value) {
    if (!Nationalteam_Phase || !(Spielmodus & 2)) return value;
    // The same swap as at the hand-over returns the club record, with any changes made meanwhile
    // to the national one kept at index 4.
    Manager_Tauschen(4, 0);
    Anzahl_Manager = Gesicherte_Managerzahl;
    Nationalteam_Phase = 0;
    return value;
}
