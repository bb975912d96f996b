// Transfer-market decisions and market supply.
#include "management/marktwoche.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/spielerwert.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Takes market entries from countdown to transfer and refills the market from the free pools and
// the computer clubs. Transfermarkt_Entscheiden walks the 40 places, scores the bids and hands one
// to Transfer_Abschliessen, where human managers have their say, the fee is paid and the player
// moves. An entry and its slot in the Kader_Slots window belong together and are cleared together.
// Struck bids leave gaps until compact closes them. A non-zero Sofortentscheidung sends a single
// place down the same path at once, and there an entry without a deal stays on the market.
int32_t Sofortentscheidung = 0;
uint8_t Transfer_Erfolgt = 0;
uint8_t Verkauf_Start = 0;
uint8_t Transfernews_Betroffene = 1;
uint8_t Transfernews_Keine_Interessenten = 0;

namespace {

constexpr const char* kKeineAngebote = "Es liegen noch keine oder nur ung\x81ltige Angebote vor.";

// Yields the manager number 0-3 of a human club and -1 for everything else, including club numbers
// out of range. Callers use the result as a bit position and as an index into per-manager data, so
// they test for >= 0 first.
int human(uint16_t club) {
    uint8_t m = Kein_Manager;
    return club < Anzahl_Vereine && Ist_Manager_Verein(club, &m) && m <= 3 ? m : -1;
}

int32_t notice(int32_t m, const std::string& text) { return Manager_Dialog((m >= 0 ? m : 4) | 0x40, text.c_str(), 0); }

std::string named(uint16_t pl, int32_t before, int32_t after) {
    return std::string(before >= 0 ? Text(before) : "") + Spieler_Name_Text(pl) + (after >= 0 ? Text(after) : "");
}

// Empties both halves of a market place: the four bidders in the entry and the player in the slot
// window. With the slot at Kein_Spieler the weekly walk skips the place and
// Transfermarkt_Auffuellen counts it as free.
void end_entry(int32_t place) {
    uint8_t* e = Marktplatz(place);
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
    Kader_Slots[Marktfenster_Erster_Slot + place] = Kein_Spieler;
}

// Moves the remaining bids (with their offers, terms and bonuses) to the front again after
// some were struck, so that the first -1 still ends the list.
void compact(uint8_t* e) {
    // Bidders 5, -1, 9, -1 become 5, 9, -1, -1. The wage, fee, term and seven bonus bytes of 9
    // move along, because they are found by the same index as the bidder.
    int32_t to = 0;
    for (int32_t from = 0; from < 4; ++from) {
        if (Markt_Bieter(e, from) == -1) continue;
        if (to != from) {
            std::memcpy(e + TE::Bieter + 2 * to, e + TE::Bieter + 2 * from, 2);
            std::memcpy(e + TE::Gehalt + 4 * to, e + TE::Gehalt + 4 * from, 4);
            std::memcpy(e + TE::Abloese + 4 * to, e + TE::Abloese + 4 * from, 4);
            e[TE::Laufzeit + to] = e[TE::Laufzeit + from];
            std::memcpy(e + TE::Praemien + 7 * to, e + TE::Praemien + 7 * from, 7);
            Feld_I16_Setzen(e + TE::Bieter + 2 * from, -1);
        }
        ++to;
    }
}

// Marks the bid as gone without shifting the others, so indices already held in a sorted order or
// returned by the decision screen stay valid.
void strike(uint8_t* e, int32_t bid) { Feld_I16_Setzen(e + TE::Bieter + 2 * bid, -1); }

bool any_bid(const uint8_t* e) {
    for (int i = 0; i < 4; ++i) {
        const int16_t b = Markt_Bieter(e, i);
        if (b != -1 && b != int16_t(Kein_Spieler)) return true;
    }
    return false;
}

// Rates a bid as its fee and wage ratings plus some luck, the bidder's table place and its
// attractiveness. A zero rating for either fee or wage makes the whole bid worth 0. Ratings of 60
// and 50 with luck 4, place 6 and attractiveness 3 give 64 - 5 = 59 and 50 + 7 + 3 - 5 = 55,
// together 114, which Transfermarkt_Entscheiden compares with a draw from 90 to 110.
int32_t score_bid(int32_t slot, const uint8_t* e, int32_t bid) {
    uint32_t fee = 0, wage = 0;
    Gebot_Bewerten(slot, e, bid, &fee, &wage);
    if (!fee || !wage) return 0;
    const uint16_t bidder = uint16_t(Markt_Bieter(e, bid));
    int32_t f = int32_t(fee) + Random_Lcg(0, 10);
    int32_t w = int32_t(wage) + (20 - Get_Tabellenplatz(bidder)) / 2 + Verein_Attraktivitaet(bidder);
    if (f > 5) f -= 5;
    if (w > 5) w -= 5;
    return std::max(f + w, 0);
}

uint16_t nation_of(uint16_t club) { return club < Anzahl_Topvereine ? 0 : Get_Verein_Nation(club); }

bool national(uint16_t pl) {
    for (int32_t s = Slot_Nationalkader; s < Anzahl_Slots; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == pl) return true;
    return false;
}

// The human seller picks a bid on the decision screen; -1 when he refuses or none is left.
int32_t seller_choice(int32_t place, uint16_t pl, uint8_t* e, int32_t ms, uint16_t seller) {
    const int32_t slot = Marktfenster_Erster_Slot + place;
    // Each refusal strikes a bid or asks again; a bounded number of rounds keeps a seller who
    // insists on an impossible bid from holding the week up for ever.
    for (int round = 0; round < 16; ++round) {
        if (!any_bid(e)) return -1;
        const int32_t choice = Transfer_Entscheidung(e, pl, 1, 1, 1);
        // The screen answers 255 when no bid wins, which this range test treats as the seller's
        // refusal.
        if (choice < 0 || choice > 3 || Markt_Bieter(e, choice) == -1) {
            if (!Sofortentscheidung) notice(ms, Text(1356));
            return -1;
        }
        // Bit 7 of the term marks a loan. Once the two squad counts differ by more than two, a
        // loan is turned down, but the bid is kept so that the seller can choose again.
        if (e[TE::Laufzeit + choice] & 0x80) {
            const int32_t out = Kader_Anzahl(seller, 3) - Kader_Anzahl(seller, 2);
            if (out > 2) {
                notice(ms, Text(1357));
                continue;
            }
        }
        // The player's consent: the wage raised by a quarter must satisfy him.
        const uint32_t wage = Markt_Gehalt(e, choice);
        // Gebot_Bewerten reads the wage from the entry, so the raised value is written there for
        // the rating and put back right after it. A wage of 8000 is rated as 10000. The product is
        // formed in 64 bits because ten times a large wage would not fit in 32.
        Feld_I32_Setzen(e + TE::Gehalt + 4 * choice, int32_t(uint64_t(wage) * 10 / 8));
        uint32_t fee_percent = 0, wage_percent = 0;
        Gebot_Bewerten(slot, e, choice, &fee_percent, &wage_percent);
        Feld_I32_Setzen(e + TE::Gehalt + 4 * choice, int32_t(wage));
        if (!wage_percent) {
            notice(ms, Text(1358));
            strike(e, choice);
            continue;
        }
        return choice;
    }
    return -1;
}

}  // namespace

void Transfermarkt_Entscheiden(int32_t force) {
    // Kept in a local because Transfer_Abschliessen resets Sofortentscheidung once the fee is
    // paid. The code after that call still has to know which kind of run this is, and the
    // remaining places must still be skipped.
    const bool immediate = Sofortentscheidung != 0;
    for (int32_t i = 0; i < 40; ++i) {
        if (immediate && i != Sofortentscheidung - 1) continue;
        const int32_t slot = Marktfenster_Erster_Slot + i;
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl == Kein_Spieler) continue;
        uint8_t* e = Marktplatz(i);
        // A countdown outside 1-9 marks an entry that is not running, so it is cleared before the
        // decrement, which would wrap 0 round to 255.
        if (e[TE::Countdown] == 0 || e[TE::Countdown] > 9) {
            end_entry(i);
            continue;
        }
        if (!immediate) --e[TE::Countdown];
        const uint16_t seller = Markt_Verkaeufer(e);
        const int ms = human(seller);
        const int32_t n = Markt_Gebote(e);
        // The human bidders, read before any bid is struck.
        uint32_t human_bidders = 0;
        for (int32_t b = 0; b < n; ++b)
            if (const int mb = human(uint16_t(Markt_Bieter(e, b))); mb >= 0) human_bidders |= 1u << mb;
        const bool any_human = human_bidders != 0;
        // At a countdown of 1 the human seller is told that the decision is near, and the entry
        // waits for the next run. An entry without a human seller or bidder waits as well, at the
        // next test, but without a message.
        if (!force && e[TE::Countdown] == 1 && (ms >= 0 || any_human)) {
            notice(ms, named(pl, -1, 855));
            continue;
        }
        if (!force && e[TE::Countdown] != 0 && !immediate) continue;
        if (!immediate) e[TE::Countdown] = 0;
        // Without bids an immediate request leaves the entry running and just informs the current
        // manager. The weekly run ends it and tells a human seller.
        if (n == 0) {
            if (immediate) {
                notice(Aktueller_Manager, kKeineAngebote);
                continue;
            }
            if (ms >= 0) Spieler_News(ms, "Pech", named(pl, 861, 862).c_str(), pl);
            end_entry(i);
            continue;
        }
        // The sort moves bid indices, not the bids themselves, so order[k] still addresses the
        // entry's own arrays. Both arrays hold four values, the number of bid places in an entry.
        uint16_t order[4];
        uint32_t scores[4];
        for (int32_t b = 0; b < n; ++b) order[b] = uint16_t(b), scores[b] = uint32_t(score_bid(slot, e, b));
        Sort_By_Value(order, scores, n, 0);
        int32_t buyer = -1;
        uint32_t buyer_score = 0;
        for (int32_t k = 0; k < n && buyer < 0; ++k) {
            const int32_t b = order[k];
            const uint16_t bidder = uint16_t(Markt_Bieter(e, b));
            const int mb = human(bidder);
            if (mb >= 0 && !immediate) {
                // Balance and credit limit are added in 64 bits. With 200000 in the account and a
                // limit of 300000, a bid of 600000 is passed over with a message, but it is not
                // struck from the entry.
                const int64_t means = int64_t(Manager_I32(mb, MD::Kontostand)) + Manager_I32(mb, MD::Kreditrahmen);
                if (means < int64_t(Markt_Abloese(e, b))) {
                    notice(mb, named(pl, 856, 857));
                    continue;
                }
            }
            uint16_t first = 0;
            uint8_t count = 0;
            Get_Kader_Bereich(bidder, &first, &count);
            const uint16_t cn = nation_of(bidder);
            // The limit on foreigners applies when both seller and bidder are computer clubs. A
            // club that already counts more than five loses its bid for a player from another
            // nation.
            if (ms < 0 && mb < 0 && Auslaender_Zaehlen(bidder, first, count, cn) > 5 && Get_Spieler_Nation(pl) != cn) {
                strike(e, b);
                continue;
            }
            // One slot of the bidder's range has to stay free: with a range of 24 a squad of 22
            // may still buy, one of 23 may not.
            if (Kader_Anzahl(bidder, 3) >= count - 1) {
                strike(e, b);
                if (mb >= 0) notice(mb, Text(1185));
                continue;
            }
            buyer = b;
            buyer_score = scores[k];
        }
        if (buyer < 0) {
            if (immediate) {
                compact(e);
                notice(Aktueller_Manager, kKeineAngebote);
                continue;
            }
            // Spieler_News takes a negative number as a set of managers, one bit each. Seller 0
            // and bidder 2 give the mask 5 and are addressed as -5. The bidder bits were gathered
            // before the loop, so managers whose bids were struck there are told too.
            const uint32_t mask = (ms >= 0 ? 1u << ms : 0) | human_bidders;
            if (mask) Spieler_News(-int32_t(mask), "Transfer geplatzt!", named(pl, 858, 859).c_str(), pl);
            end_entry(i);
            continue;
        }
        // A score of 90 or less is always refused and one of 111 or more always accepted, with
        // chance deciding in between. The result does not bind a human seller, who makes his own
        // choice in Transfer_Abschliessen.
        const bool accepted = uint32_t(Random_Range(90, 110)) < buyer_score;
        const bool moved = Transfer_Abschliessen(i, pl, e, buyer, uint16_t(Markt_Bieter(e, buyer)), accepted, any_human,
                                                 ms, n, 0);
        // The weekly run clears the place whether or not the player moved. After a failed
        // immediate decision the entry lives on, so its bid list has to be closed up for the next
        // reader.
        if (!immediate || moved) end_entry(i);
        else compact(e);
    }
}

// Carries one deal through in a fixed order: seller and buyer decide, a wage compensation is
// agreed, the fee is paid, the news goes out and the player moves. The refusals before payment
// return false without having booked anything here. The bid passed in is a proposal, since a
// decision screen may replace it, and bidder and manager number are then read again.
bool Transfer_Abschliessen(int32_t place, uint16_t player, uint8_t* entry, int32_t bid, uint16_t bidder,
                           int32_t accepted, int32_t any_human, int32_t seller_manager, int32_t bids,
                           int32_t skip_negotiation) {
    (void)bids;
    if (!entry) entry = Marktplatz(place);
    if (!entry || bid < 0 || bid > 3) return false;
    const int32_t slot = Marktfenster_Erster_Slot + place;
    const uint16_t seller = Markt_Verkaeufer(entry);
    const int ms = seller_manager >= 0 && seller_manager <= 3 ? seller_manager : -1;
    int mb = human(bidder);
    if (!accepted && !any_human && ms < 0) return false;
    int32_t compensation = 0;
    if (any_human || ms >= 0 || !accepted) {
        // A player offered by a club must still be in its squad. A seller of Kein_Spieler means
        // there is no club to check.
        if (seller != Kein_Spieler && Kader_Position(seller, player) < 0) {
            Program_Error(30);
            return false;
        }
        if (!skip_negotiation) {
            if (ms >= 0) {
                const uint8_t saved = Aktueller_Manager;
                // During the weekly run the seller's screen is shown under manager number 4. The
                // old number is restored before the result is tested, so a refusal cannot leave
                // the wrong manager active.
                if (!Sofortentscheidung) Aktueller_Manager = 4;
                bid = seller_choice(place, player, entry, ms, seller);
                Aktueller_Manager = saved;
                if (bid < 0) return false;
                bidder = uint16_t(Markt_Bieter(entry, bid));
                mb = human(bidder);
            } else if (any_human) {
                if (!accepted) return false;
                // Between a computer seller and human bidders the scored bid enters the screen as
                // the leader. If the screen names no valid bid, the leader stands.
                const int32_t winner = Transfer_Entscheidung(entry, player, bid, 0, 1);
                if (winner >= 0 && winner <= 3 && Markt_Bieter(entry, winner) != -1) {
                    bid = winner;
                    bidder = uint16_t(Markt_Bieter(entry, bid));
                    mb = human(bidder);
                }
            } else if (!accepted) {
                return false;
            }
        }
        if (ms >= 0) {
            const uint8_t terms = entry[TE::Laufzeit + bid];
            // Old and new wages are compared over the same span: the loan's length from the low
            // seven bits of the term, or otherwise bits 9-14 of the player's contract word.
            const int64_t months = terms & 0x80 ? terms & 0x7F : Spieler_Vertrag[player] >> 9 & 63;
            const int32_t at = Kader_Position(seller, player);
            const int64_t old_total = at >= 0 && at < 24 ? int64_t(uint32_t(Feld_I32(Aufstellung[ms][at] + AE::Wert))) * months : 0;
            const int64_t new_total = int64_t(Markt_Gehalt(entry, bid)) * months;
            // The seller has to make up a wage loss the player does not accept. At 10000 before
            // and 8000 after, 12 months give 120000 against 96000. A draw of 95 compares 11400000
            // with 9600000, so 24000 is due, rounded down to thousands and at least 1000. If he
            // declines to pay, the transfer is off.
            if (old_total * Random_Range(90, 100) > new_total * 100) {
                compensation = int32_t(std::max<int64_t>((old_total - new_total) / 1000 * 1000, 1000));
                char amount[40] = {}, text[300];
                Format_Money(amount, compensation, 0x180, "");
                std::snprintf(text, sizeof text, "%s%s", Text(868), amount);
                if (Manager_Dialog(ms, text, 0x0101) != 1) {
                    notice(ms, Text(869));
                    return false;
                }
            }
        }
    }
    const uint32_t fee = Markt_Abloese(entry, bid);
    Letzte_Abloese = Abloese_Eintrag{};
    // The fee comes before every other booking, because a failed payment still has to leave the
    // deal undone. The compensation is charged to the seller afterwards, as a positive amount;
    // prize money is booked elsewhere with a negative one.
    if (!Abloese_Zahlen(mb, ms, fee, int32_t(Spieler_Status[player] & 3))) return false;
    if (compensation) {
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(ms), compensation, true);
    }
    uint32_t recipients = (mb >= 0 ? 1u << mb : 0) | (ms >= 0 ? 1u << ms : 0);
    if (!Transfernews_Betroffene)
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) recipients |= 1u << m;
    recipients |= Transfer_Interessenten(seller, bidder);
    if (mb >= 0 && !skip_negotiation) notice(mb, Text(870));
    Sofortentscheidung = 0;
    if (recipients) {
        char amount[40] = {};
        Format_Money(amount, int32_t(fee), 0x180, " zu ");
        const bool loan = entry[TE::Laufzeit + bid] & 0x80;
        const std::string text = named(player, 858, 1359) + Team_Name_Text(seller) + Text(1360) + amount +
                                 Team_Name_Text(bidder) + Text(loan ? 1361 : 1362);
        Spieler_News(-int32_t(recipients), "Wichtiger Transfer", text.c_str(), player);
    }
    const bool moved = Transfer_Durchfuehren(seller, slot, bidder, entry, bid);
    if (moved)
        HOST_LOG("transfer", Debug, "player %d moved from club %d to club %d for %u DM", int(player), int(seller),
                 int(bidder), unsigned(fee));
    Transfer_Erfolgt = 1;
    return moved;
}

uint32_t Transfer_Interessenten(uint16_t seller, uint16_t buyer) {
    if (Transfernews_Keine_Interessenten || seller == Kein_Spieler) return 0;
    uint32_t mask = 0;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t own = Manager_Verein(m);
        if (own >= Anzahl_Vereine) continue;
        const uint8_t league = Get_Liga(own);
        if (Get_Liga(seller) != league && Get_Liga(buyer) != league) continue;
        const int32_t place = Get_Tabellenplatz(own);
        // A gap of up to five places counts as close: the manager in 7th place is concerned by a
        // club in 12th, but not by one in 13th.
        if (Abs_Diff(place, Get_Tabellenplatz(seller)) < 6 || Abs_Diff(place, Get_Tabellenplatz(buyer)) < 6)
            mask |= 1u << m;
    }
    return mask;
}

int32_t Pool_Spieler_Waehlen(int32_t first, int32_t end) {
    // The suitable slots are gathered first and one is drawn afterwards, so each has the same
    // chance and one draw is enough. Players already on the market or the transfer list, and those
    // with offer status 2, are left out.
    int32_t eligible[Anzahl_Slots];
    int32_t n = 0;
    for (int32_t s = std::max(first, 0); s < end && s < Anzahl_Slots; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl >= Anzahl_Spieler || Marktplatz_Finden(s) || Transferliste_Finden(pl, nullptr, nullptr, nullptr) ||
            Angebot_Status(pl) == 2)
            continue;
        eligible[n++] = s;
    }
    // With no eligible player there is none to offer: the share ends (rather than offering the
    // first club's first player).
    if (!n) {
        Program_Error(38);
        return -1;
    }
    return eligible[Random_Range(0, n - 1)];
}

void Verkaufskandidat_Waehlen(int32_t first, int32_t end) {
    // Clubs are visited in steps of two and the start flips with each call, so successive calls
    // look at alternate halves of the range.
    const int32_t start = first + Verkauf_Start;
    Verkauf_Start ^= 1;
    uint16_t clubs[Anzahl_Ligavereine];
    uint32_t keys[Anzahl_Ligavereine];
    uint8_t wanted[Anzahl_Ligavereine] = {};
    int32_t n = 0;
    for (int32_t c = start; c < end && c < Anzahl_Ligavereine; c += 2) {
        if (human(uint16_t(c)) >= 0) continue;
        uint16_t slot0 = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(uint16_t(c), &slot0, &count);
        const int32_t listed = std::min<int32_t>(Kader_Anzahl(uint16_t(c), 3), count);
        int32_t per[4] = {}, players = 0;
        for (int32_t k = 0; k < listed; ++k) {
            const uint16_t pl = Kader_Slots[slot0 + k] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            ++per[Spieler_Status[pl] & 3];
            ++players;
        }
        int32_t position, score;
        // More than two or three players at position 0 outrank the other surpluses: four of them
        // score 104, while elsewhere one spare player is worth 8.
        if (per[0] > 2 + Random_Range(0, 1)) {
            position = 0;
            score = per[0] + 100;
        } else {
            if (players < 14) continue;
            const int32_t readiness = Team_Taktik[c] >> 12 & 3;
            // A higher readiness makes it less likely that the club sits out: one chance in three
            // at 0, one in nine at 3.
            if (Random_Range(0, readiness * 2 + 2) == 0) continue;
            const uint8_t* need = Positionsbedarf(uint16_t(c));
            int32_t largest = per[1] - need[1], at = 1;
            for (int q = 2; q < 4; ++q)
                if (per[q] - need[q] > largest) largest = per[q] - need[q], at = q;
            position = largest > 0 ? at : Random_Range(1, 3);
            score = largest * 8;
            const int32_t m = count - (c < Anzahl_Topvereine ? 1 : 0) - 2;
            if (players > m) score += (players - m) * 4;
        }
        score += Random_Range(0, 5) - Random_Range(0, 5);
        clubs[n] = uint16_t(c);
        // Adding 10000 keeps negative scores in order once they are stored unsigned. The position
        // fills the two low bits, so a score of 16 at position 2 becomes 40066.
        keys[n] = uint32_t(std::max(score + 10000, 0) * 4 + position);
        wanted[c] = uint8_t(position);
        ++n;
    }
    Sort_By_Value(clubs, keys, n, 0);
    for (int32_t k = 0; k < n; ++k) {
        const uint16_t c = clubs[k];
        uint16_t slot0 = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(c, &slot0, &count);
        const int32_t listed = std::min<int32_t>(Kader_Anzahl(c, 2), count);
        if (listed <= 0) continue;
        // The draws are random and may miss the wanted position, so after 34 tries the next club
        // gets its turn. The first successful offer ends the call.
        for (int tries = 0; tries < 34; ++tries) {
            const int32_t s = slot0 + Random_Range(0, listed - 1);
            const uint16_t pl = Kader_Slots[s] & 0x0FFF;
            if (pl >= Anzahl_Spieler || (Spieler_Status[pl] & 3) != wanted[c]) continue;
            if (Transferliste_Finden(pl, nullptr, nullptr, nullptr) || Marktplatz_Finden(s) || national(pl)) continue;
            if (Transfermarkt_Anbieten(s)) return;
        }
    }
    // If the other clubs supply nobody, the top clubs are tried once. Their range starts at 0,
    // which ends the recursion with an error report.
    if (first == 0) Program_Error(40);
    else Verkaufskandidat_Waehlen(0, Anzahl_Topvereine);
}

void Transfermarkt_Auffuellen() {
    int32_t market = 0, pools[2] = {}, listed[2] = {};
    for (int32_t k = 0; k < 40; ++k) market += (Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) != Kein_Spieler;
    const int32_t range[2][2] = {{Slot_Poolende, Slot_Auslaender}, {Slot_Auslaender, Slot_Nationalkader}};
    for (int p = 0; p < 2; ++p)
        for (int32_t s = range[p][0]; s < range[p][1]; ++s) {
            if ((Kader_Slots[s] & 0x0FFF) >= Anzahl_Spieler) continue;
            ++pools[p];
            listed[p] += Marktplatz_Finden(s) != 0;
        }
    const int32_t room = 37 - market;
    // The refill aims at 37 of the 40 places at most, and a market already that full is left
    // alone.
    int32_t n = std::min(Random_Range(2, 22), room);
    if (n <= 0) return;
    const int32_t available[2] = {pools[0] - listed[0], pools[1] - listed[1]};
    int32_t share[4] = {};  // German pool, top clubs, foreign pool, other clubs
    while (n > 0 && available[0] - share[0] > 54) ++share[0], --n;
    while (n > 0 && available[1] - share[2] > 14) ++share[2], --n;
    // Pool stock above 54 and 14 has been served first, and what remains is split by percentage,
    // fractions dropped: 20 places become 9, 7, 2 and 1.
    const int32_t percent[4] = {47, 35, 10, 8};
    for (int k = 0; k < 4; ++k) share[k] += n * percent[k] / 100;
    for (int p = 0; p < 2; ++p) {
        int32_t& pool_share = share[2 * p];
        if (pool_share > available[p]) {
            // Half of what a pool cannot supply passes to the clubs next to it in the array. With
            // 9 wanted and 5 available, 5 stay and 2 go to the top clubs.
            share[2 * p + 1] += (pool_share - available[p]) / 2;
            pool_share = available[p];
        }
    }
    if (share[0] + share[1] + share[2] + share[3] < 4) share[1] += Random_Range(2, 4);
    if (share[3] == 0 && share[1] != 0 && Random_Range(0, 10) == 5) --share[1], ++share[3];
    // The extra top-club places must not fill the market beyond its 37 places.
    for (int k : {1, 3, 2, 0})
        while (share[0] + share[1] + share[2] + share[3] > room && share[k] > 0) --share[k];
    for (int p = 0; p < 2; ++p) {
        // A placement that fails does not count; the attempts end with the pool's slots.
        const int32_t slots = range[p][1] - range[p][0];
        for (int32_t placed = 0, tries = 0; placed < share[2 * p] && tries < slots; ++tries) {
            const int32_t s = Pool_Spieler_Waehlen(range[p][0], range[p][1]);
            if (s < 0) break;
            if (Transfermarkt_Anbieten(s)) ++placed;
        }
    }
    for (int32_t k = 0; k < share[1]; ++k) Verkaufskandidat_Waehlen(0, Anzahl_Topvereine);
    for (int32_t k = 0; k < share[3]; ++k) Verkaufskandidat_Waehlen(Anzahl_Topvereine, Anzahl_Ligavereine);
}

void Vereinsprofil_Setzen(uint16_t club) {
    if (club >= Anzahl_Teams) return;
    uint16_t a = 0, b = 0, c = 0, d = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 0x2F1, &a, &count);
    Mannschaftsstaerke(club, 0x2F2, &b, &count);
    Mannschaftsstaerke(club, 0x0F | 0x20, &c, &count);
    Mannschaftsstaerke(club, 0x0F | 0x80, &d, &count);
    // A club without players (or without strength) keeps the even ratio.
    int32_t r1 = b ? a * 100 / b : 100;
    r1 -= r1 / Random_Range(2, 7);
    int32_t r2 = d ? c * 100 / d : 100;
    r2 += r2 / Random_Range(2, 6);
    r1 = (std::clamp(r1, 51, 149) - 50) / 25;
    r2 = (std::clamp(r2, 51, 149) - 50) / 25;
    // Just bits 8-11 are replaced. The readiness in bits 12-13, which Verkaufskandidat_Waehlen
    // reads, survives.
    Team_Taktik[club] = uint16_t((Team_Taktik[club] & ~0x0F00u) | uint32_t(r1) << 8 | uint32_t(r2) << 10);
}
