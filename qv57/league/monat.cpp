// The monthly events of the clubs and players.
#include "league/monat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/news.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/woche.h"
#include "management/monatsgeld.h"
#include "management/trainingslager.h"
#include "match/vereinswahl.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

namespace {

// Runs the month change for clubs, players and human managers. Monatsereignisse first handles
// offers, counters and sponsor contracts, then walks the club slots, where contract renews or ends
// a player's contract and transfer_due carries out an agreed move. After that manager_month books
// the money and updates the squad records of each human manager. Aktueller_Manager is shared
// state: it is switched to the manager concerned around calls that depend on it and then restored,
// so new code must keep that pairing.
constexpr int32_t Ja_Nein = 0x0101;

// Reads the lowest byte first, whatever the alignment or byte order of the machine;
// Monatsereignisse writes its counters back in the same order.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void add32(int m, int off, int32_t v) { Manager_I32_Setzen(m, off, Manager_I32(m, off) + v); }

// Gives -1 for a computer-run club, so callers can test the sign before they index a table of four
// managers.
int human_of(uint16_t club) {
    uint8_t m = Kein_Manager;
    if (!Ist_Manager_Verein(club, &m) || m > 3) return -1;
    return m;
}

// The months left are six bits from bit 9. The value 63 marks a contract that does not count down,
// which is why new terms are capped at 62.
uint32_t months_of(uint16_t pl) { return Spieler_Vertrag[pl] >> 9 & 63; }
void set_months(uint16_t pl, uint32_t h) { Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | (h & 63) << 9; }

// The text is copied first because the heading is put in front of it within the same buffer. The
// recipient is a manager index or, as transfer_due uses it, a negated mask of manager bits.
void news(int32_t recipient, const char* heading, const char* text) {
    char t[News_Text_Groesse];
    std::snprintf(t, sizeof t, "%s", text);
    News_Text_Voranstellen(t, heading);
    News_Hinzufuegen(recipient, t);
}

void player_news(int m, uint16_t pl, const char* heading, const char* after) {
    char t[News_Text_Groesse];
    std::snprintf(t, sizeof t, "%s%s", Spieler_Name_Text(pl), after);
    News_Bezug_Spieler = pl;
    news(m, heading, t);
}

void sponsor_contracts() {
    if (Spiel_Optionen[0] == 1 || Spieljahre == 1) return;
    const uint8_t saved = Aktueller_Manager;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        for (int k = 0; k < MD::Anzahl_Vertraege; ++k) {
            uint8_t* c = Manager_Daten[m] + MD::Vertraege + MD::Vertrag_Groesse * k;
            if (c[5] == 0) {
                // A contract already at zero is cleared here if bit 0x80 of byte 6 is set, which
                // makes room for its successor. Otherwise the entry is left as it is.
                if (c[6] & 0x80) {
                    std::memset(c, 0, 4);
                    c[6] = 0;
                    Nachfolgevertraege_Aktivieren(Manager_Daten[m], k);
                }
                continue;
            }
            // Byte 5 holds the months left. A contract with 2 months goes to 1 and brings the
            // question now; next month it reaches 0 and takes the branch below.
            if (--c[5] == 1) {
                if (Manager_Dialog(m, "Ein Werbevertrag l\x84uft n\x84" "chsten Monat aus!\rWollen Sie sofort ins Men\x81?",
                                   Ja_Nein) == 1)
                    Stopp_Anfrage = 1;
            } else if (c[5] == 0) {
                // If the low seven bits of byte 6 are set, the manager still has to decide, so the
                // expired contract stays in place and he just gets news.
                if (c[6] & 0x7F) {
                    news(m, "Entscheidung erwartet", Text(1034));
                } else {
                    std::memset(c, 0, 4);
                    Werbevertraege_Sortieren(0);
                    Nachfolgevertraege_Aktivieren(Manager_Daten[m], k);
                }
            }
        }
    }
    Aktueller_Manager = saved;
}

// The accepted contract offer becomes the bid of a transfer without a fee.
bool free_transfer(uint16_t club, int32_t slot, uint16_t pl) {
    // Without an offer nothing has been changed yet, and the caller replaces the player instead.
    uint8_t* offer = Vertragsangebot(Angebot_Finden(pl));
    if (!offer) return false;
    uint8_t bid[Pool_Eintrag_Groesse] = {};
    const uint16_t buyer = uint16_t(Feld_I16(offer + VA::Werber));
    // The buyer is the sole bidder; -1 marks the other three bidder places as empty.
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(bid + TE::Bieter + 2 * i, i ? -1 : int16_t(buyer));
    Feld_I16_Setzen(bid + TE::Verkaeufer, int16_t(club));
    Feld_I32_Setzen(bid + TE::Gehalt, Feld_I32(offer + VA::Gehalt));
    bid[TE::Laufzeit] = offer[VA::Monate] & 0x7F;
    std::memcpy(bid + TE::Praemien, offer + VA::Praemien, 7);
    // The salary is wiped after it has been copied into the bid; wiping it earlier would transfer
    // the player for no pay.
    Feld_I32_Setzen(offer + VA::Gehalt, 0);
    Letzte_Abloese = Abloese_Eintrag{};
    return Transfer_Durchfuehren(club, slot, buyer, bid, 0);
}

// The contract step of one slot's player.
void contract(int32_t slot) {
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    if (club < 0) return;
    const int m = human_of(uint16_t(club));
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(uint16_t(club), &first, &count);
    // There is a line-up entry just for a human manager's first 24 places. Elsewhere this stays
    // null, so later uses must test it.
    uint8_t* entry = m >= 0 && slot - first < 24 ? Aufstellung[m][slot - first] : nullptr;
    // Computer clubs renew by themselves, and a human manager's club does so if he has switched
    // the automatic on.
    const bool automatic = m < 0 || Manager_Daten[m][MM::Vertragsautomatik];
    uint32_t h = months_of(pl);
    if (h >= 63) return;
    if (h) {
        --h;
        // The automatic starts when fewer than 15 months are left, so 15 counts down to 14 and
        // tries at once. A result of 255 means no new term, and the countdown stands.
        if (h < 15 && automatic) {
            const int32_t n = Vertrag_Verlaengern(uint16_t(club), slot, 0, m);
            if (n != 255) h = uint32_t(std::min(n, 62));
        }
        set_months(pl, h);
        if (entry) entry[AE::Vertragsmonate] = uint8_t(h);
    }
    if (h == 1) {
        // An accepted offer has status 2, so the manager gets no warning about a player who is
        // already leaving.
        if (m >= 0 && Angebot_Status(pl) != 2)
            player_news(m, pl, "Vertrag l\x84uft aus!",
                        "'s Vertrag l\x84uft in einem Monat ab. Wenn Sie nicht verl\x84ngern, ist er weg.");
        if (automatic) Vertrag_Verlaengern(uint16_t(club), slot, 0, m);
        return;
    }
    if (h != 0) return;
    // Flag 0x20 is set by manager_month when a player is getting too old. He then retires at the
    // end of his contract instead of being offered a new one.
    if (entry && (entry[AE::Merker] & 0x20)) {
        player_news(m, pl, "Karriere beendet!", Text(1044));
        uint32_t value = 0, wage = 0;
        Spielerwert_Berechnen(slot, 0, Random_Range(15, 30), &value, &wage, 1, 0);
        // Rounded down to full ten thousands: 127500 becomes 120000.
        const int32_t severance = int32_t(value / 10000 * 10000);
        char money[48] = {}, t[News_Text_Groesse];
        Format_Money(money, severance, 0x101, "");
        std::snprintf(t, sizeof t, "%s%s.", Text(1045), money);
        news(m, "Abfindung erhalten", t);
        // A positive amount is a charge, as in the monthly booking, so the negated severance is
        // paid in.
        Konto_Buchen(uint8_t(m), -severance, true);
        Spieler_Ersetzen(slot);
        return;
    }
    // Above zero, n is the new term in months and the player stays; 0 and -1 both mean that he
    // leaves.
    int32_t n;
    const bool accepted = Angebot_Status(pl) == 2;
    if (m >= 0 && !automatic) {
        if (accepted) {
            // The player has agreed with another club, so his manager is not asked again.
            n = 0;
        } else {
            const uint8_t saved = Aktueller_Manager;
            Aktueller_Manager = uint8_t(m);
            Call_Aufstellung(slot - first, 2, 1);
            Aktueller_Manager = saved;
            // The line-up screen reports no result here; a changed month count shows that the
            // manager renewed the contract. As the count was 0 before, the new value is the term
            // itself.
            const uint32_t after = months_of(pl);
            n = after != h ? int32_t(after) : -1;
        }
    } else {
        n = Vertrag_Verlaengern(uint16_t(club), slot, 1, m);
        if (n == 255) n = -1;
        if (n > 0) set_months(pl, uint32_t(std::min(n, 62)));
    }
    if (m >= 0 && n <= 0) player_news(m, pl, "Team verlassen!", Text(1046));
    if (n > 0) return;
    if (!accepted) {
        Spieler_Ersetzen(slot);
        return;
    }
    if (!free_transfer(uint16_t(club), slot, pl)) {
        Spieler_Ersetzen(slot);
        return;
    }
    int bm = -1;
    // The transfer does not report the new place, so the player is looked up in the squads of the
    // other clubs to tell a human buyer.
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == pl && Get_Verein_Von_Slot(int16_t(s)) != club) {
            bm = human_of(uint16_t(Get_Verein_Von_Slot(int16_t(s))));
            break;
        }
    if (bm >= 0) {
        char t[News_Text_Groesse];
        std::snprintf(t, sizeof t, "Spieler %s ist abl\x94sefrei zu Ihrem Team gewechselt.", Spieler_Name_Text(pl));
        news(bm, "Abl\x94sefrei ins Team!", t);
    }
}

// A pending transfer of the slot's player that falls due this month.
void transfer_due(int32_t slot) {
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    uint16_t buyer = 0, seller = 0;
    const int32_t found = Transferliste_Finden(pl, &buyer, &seller, nullptr);
    // The result is a one-based position in a list of 200, hence the index found - 1 below.
    if (found <= 0 || found > 200) return;
    uint8_t& wait = Transferliste_Info[found - 1];
    // A wait of 2 drops to 1 and the transfer stays pending; next month it reaches 0 and goes
    // ahead. An entry already at 0 goes ahead at once.
    if (wait) --wait;
    if (wait) return;
    // The entry is cleared before the move, so a later slot of this walk does not carry it out
    // again. An entry with an invalid buyer is dropped as well.
    Transferliste[found - 1] = 0;
    if (buyer >= Anzahl_Vereine) return;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(buyer, &first, &count);
    int32_t target = Freien_Kaderplatz_Suchen(first, std::min<int>(count, 24));
    // With a full squad the last of the first 24 places is overwritten, as a line-up entry exists
    // for no place beyond them.
    if (target < 0) target = first + std::min<int>(count, 24) - 1;
    if (target < 0 || target >= Slot_Ende_Vereine) {
        Program_Error(46);
        return;
    }
    const int bm = human_of(buyer), sm = human_of(seller);
    if (bm >= 0) {
        for (int i = 0; i < 12; ++i) {
            if (Neuzugaenge[i] != pl) continue;
            uint8_t* e = Aufstellung[bm][target - first];
            // The line-up entry prepared at the purchase is copied to the new place; insurance and
            // mood then start afresh.
            std::memcpy(e, Neuzugaenge_Aufstellung[i], Eintrag_Groesse);
            e[AE::Versicherung] = 0;
            e[AE::Versicherungswert] = e[AE::Versicherungswert + 1] = 0;
            e[AE::Laune] = 100;
            uint32_t h = months_of(pl);
            // The marker 63 becomes a term of 12 months. The minimum of 2 ensures that the
            // countdown passes 1, where the warning is sent, before the contract ends.
            if (h > 62) h = 12;
            if (h < 2) h = 2;
            set_months(pl, h);
            e[AE::Vertragsmonate] = uint8_t(h);
            Neuzugaenge[i] = Kein_Spieler;
            break;
        }
    }
    Kader_Slots[target] = pl;
    char t[News_Text_Groesse];
    std::snprintf(t, sizeof t, "%s%s%s", Text(1035), Spieler_Name_Text(pl), Text(1036));
    Spieler_Aus_Kader(seller, pl);
    // The space left is worked out anew for each piece, less one for the terminator, so a long
    // text is cut off instead of running over the buffer.
    std::strncat(t, Text(1037), sizeof t - std::strlen(t) - 1);
    std::strncat(t, Team_Name_Text(seller), sizeof t - std::strlen(t) - 1);
    std::strncat(t, Text(1038), sizeof t - std::strlen(t) - 1);
    std::strncat(t, Team_Name_Text(buyer), sizeof t - std::strlen(t) - 1);
    std::strncat(t, Text(1039), sizeof t - std::strlen(t) - 1);
    if (sm >= 0) {
        char q[2 * News_Text_Groesse];
        std::snprintf(q, sizeof q, "%s%s", t, Text(1040));
        if (Manager_Dialog(sm, q, Ja_Nein) == 1) {
            const uint8_t saved = Aktueller_Manager;
            // The purchase offer is made for the seller, so he becomes the current manager for the
            // length of the calls.
            Aktueller_Manager = uint8_t(sm);
            const int32_t e = Umwerbung_Frei();
            Kaufangebot_Starten(target, 0, Random_Range(90, 100), Random_Range(90, 100), 0, e);
            if (e < 4) {
                std::memset(Spielerpool[40 + e], 0, Pool_Eintrag_Groesse);
                Kader_Slots[Slot_Ende_Vereine + 40 + e] = Kein_Spieler;
            }
            Aktueller_Manager = saved;
        }
    }
    if (seller < Anzahl_Vereine) {
        uint16_t sf;
        uint8_t sc;
        Get_Kader_Bereich(seller, &sf, &sc);
        // Searched after the dialog, so the news gains a further passage if the player stands in
        // the seller's squad again.
        for (int k = 0; k < sc; ++k)
            if ((Kader_Slots[sf + k] & 0x0FFF) == pl) {
                std::strncat(t, Text(1041), sizeof t - std::strlen(t) - 1);
                std::strncat(t, Team_Name_Text(seller), sizeof t - std::strlen(t) - 1);
                std::strncat(t, Text(1042), sizeof t - std::strlen(t) - 1);
                break;
            }
    }
    // Managers 0 and 2 give mask 5, passed on as -5, so one item reaches both. With two computer
    // clubs the mask is 0 and no news is made.
    const int32_t mask = (bm >= 0 ? 1 << bm : 0) | (sm >= 0 ? 1 << sm : 0);
    if (mask) news(-mask, "Abgelaufen!", t);
    // Both squads have changed, so both line-ups are set again; bit 128 is added for a club with a
    // human manager.
    Auto_Aufstellung(buyer, 100 | (bm >= 0 ? 128 : 0));
    if (seller < Anzahl_Vereine) Auto_Aufstellung(seller, 100 | (sm >= 0 ? 128 : 0));
}

// The monthly money, measures and line-up upkeep of one manager.
void manager_month(int m) {
    for (int k = 0; k < 3; ++k) Manager_Wert_Eintragen(m, Personal_Gehalt(k) / 150, 1 + k);
    // The first pass only computes: booking both passes would count the month twice in the
    // statistics while the account is charged once.
    Ausgaben_Berechnen(0);
    Einnahmen_Berechnen(0);
    const int32_t expenses = Ausgaben_Berechnen(1), income = Einnahmen_Berechnen(1);
    // The difference is booked as a charge, so a month with more income than expenses gives a
    // negative amount and raises the balance.
    Konto_Buchen(uint8_t(m), expenses - income, true);
    add32(m, MM::Summe_A, Manager_I32(m, MM::Statistik_A));
    add32(m, MM::Summe_B, Manager_I32(m, MM::Statistik_B));
    for (int k = 0; k < 2; ++k) {
        const uint32_t stat = uint32_t(Manager_I32(m, k ? MM::Statistik_B : MM::Statistik_A));
        // The first division drops what is below 5000: 35000 gives 7 and then 200, while 4999
        // gives 0. The entry made below is the mean of this base and the value after the factors.
        uint32_t base = stat / 5000 * 200 / 7;
        int32_t x = int32_t(base);
        Faktoren_Anwenden(m, k, &x);
        Manager_Wert_Eintragen(m, int32_t((base + uint32_t(x)) / 2), 4 + k);
    }
    uint8_t* r = Manager_Daten[m];
    const bool full = r[MM::Monatszaehler] >= 12;
    if (!full) ++r[MM::Monatszaehler];
    // The counter runs up to 12, so the first month writes place 0 and the twelfth place 11. From
    // then on place 11 is written again each month.
    const int place = full ? 11 : r[MM::Monatszaehler] - 1;
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) return;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int e = 0; e < 24 && e < count; ++e) {
        const int32_t slot = first + e;
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        uint8_t* a = Aufstellung[m][e];
        // Once the twelve places are full, the oldest value falls out at the front to free place
        // 11. The ranges overlap, so memmove is needed.
        if (full)
            for (int off : {AE::Verlauf_Wert, AE::Verlauf_AB, AE::Verlauf_C}) std::memmove(a + off, a + off + 1, 11);
        // Bit 0x80 marks an entry as done for this month; the loop at the end clears it for the
        // next one.
        if (!(a[AE::Merker] & 0x80)) {
            a[AE::Merker] |= 0x80;
            const uint32_t age = Spieler_Status[pl] >> 21 & 31;
            // The comparison uses the stored age, and the flag test keeps the news from being sent
            // twice for one player.
            if (Random_Range(0, 11) == 0 && int32_t(age) > Random_Range(17, 23) && !(a[AE::Merker] & 0x20)) {
                a[AE::Merker] |= 0x20;
                player_news(m, pl, "Er ist zu alt!", Text(1043));
            }
            ++a[AE::Monate];
            if (Random_Range(0, 6) == 0) {
                const int32_t mood = a[AE::Laune];
                // The mood drifts towards 100 in steps of 10 and, within 10 of it, in steps of 1:
                // 75 becomes 85, then 95, then 96.
                const int32_t step = std::abs(100 - mood) > 10 ? 10 : 1;
                a[AE::Laune] = uint8_t(std::clamp(mood < 100 ? mood + step : mood > 100 ? mood - step : mood, 0, 255));
            }
            uint8_t& ins = a[AE::Versicherung];
            if (ins) {
                --ins;
                // The low six bits count the months and the upper two are kept while it runs. When
                // the count reaches zero the whole byte is cleared: 0x41 ends as 0, not as 0x40.
                if ((ins & 0x3F) == 0) ins = 0;
            }
            uint32_t value = 0, wage = 0;
            Spielerwert_Berechnen(slot, 0, 100, &value, &wage, 0, 0);
            const uint32_t sk = Spieler_Skills[pl];
            // Values are stored in units of 8000 to fit one byte, so 2040000 and more show as 255.
            a[AE::Verlauf_Wert + place] = uint8_t(std::min<uint32_t>(value / 8000, 255));
            // Two skills of 99 add up to 198, which scales to 297 and is stored as 252. The limit
            // catches larger field values.
            a[AE::Verlauf_AB + place] =
                uint8_t(std::clamp(int32_t((sk >> 14 & 0x7F) + (sk >> 7 & 0x7F)) * 3 / 2 * 255 / 300, 0, 255));
            a[AE::Verlauf_C + place] = uint8_t(std::clamp(int32_t(sk & 0x7F) * 140 / 90, 0, 255));
        }
    }
    for (auto& a : Aufstellung[m]) a[AE::Merker] &= 0x7F;
}

}  // namespace

void Monatsereignisse() {
    Angebote_Pruefen();
    auto* counters = reinterpret_cast<uint8_t*>(Banden_Daten_B);
    for (int i = 0; i < 60; ++i) {
        uint32_t v = get32(counters + 4 * i);
        // A counter at zero stays there; decrementing it would wrap to the largest value.
        if (!v) continue;
        --v;
        for (int b = 0; b < 4; ++b) counters[4 * i + b] = uint8_t(v >> (8 * b));
    }
    sponsor_contracts();
    Zinsniveau_Aendern();
    Festgeld_Angebote_Erzeugen();
    // The assistant's camp booking runs once a month: a declined proposal waits for the next one.
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) Lager_Automatisch_Buchen(m);
    // The club's standing of the month, which the board vote weighs against its last vote.
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
        if (Manager_Verein(m) < Anzahl_Vereine)
            Manager_Daten[m][MH_Vereins_Ansehen] = uint8_t(std::clamp(Vereins_Ansehen(Manager_Verein(m), 0), 0, 100));
    for (int32_t slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        // The contract comes first because it may replace or move the player; transfer_due reads
        // the slot again and works with whoever stands there now.
        contract(slot);
        transfer_due(slot);
    }
    if (Manager_Verein(0) != Kein_Verein) {
        const uint8_t saved = Aktueller_Manager;
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            Aktueller_Manager = uint8_t(m);
            manager_month(m);
        }
        Aktueller_Manager = saved;
    }
    Werbung_Monatsabrechnung();
    std::memset(Personal_Merker, 0, sizeof Personal_Merker);
}
