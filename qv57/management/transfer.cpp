// Carrying out a transfer.
#include "management/transfer.h"

#include <algorithm>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/monatsgeld.h"
#include "management/spielerwert.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "match/interviews.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Moves a player between squads once a bid is accepted and its fee paid. Transfer_Durchfuehren
// runs its checks first, and each refusal leaves through refund, which reverses the payment noted
// in Letzte_Abloese. After the checks it fills the buyer's side, saves the records of a lent
// player, and only then removes him from the seller, because his old line-up entry is read until
// that point. Both outcomes clear Letzte_Abloese, so the payment must be noted there anew before
// each call.
int32_t Neuzugang[4];

namespace {

int human(uint16_t club) {
    uint8_t m = Kein_Manager;
    return club < Anzahl_Vereine && Ist_Manager_Verein(club, &m) && m <= 3 ? m : -1;
}

// A zero word is a free entry. This is asked before the move because Transferliste_Eintragen runs
// after it, too late to refuse.
bool transferliste_voll() {
    return std::none_of(std::begin(Transferliste), std::end(Transferliste), [](uint32_t w) { return w == 0; });
}

// Gives the last fee payment back.
bool refund(int32_t code) {
    // Code 0 skips the error report, for a refusal the user has already been told about.
    if (code) Program_Error(code);
    Abloese_Eintrag& a = Letzte_Abloese;
    if (a.zahler >= 0) {
        Konto_Buchen(uint8_t(a.zahler), -a.gezahlt, true);
        // The balance counts fees paid minus fees received, so the payer's falls by his payment
        // and the receiver's rises again below.
        Feld_Addieren(a.zahler, MV::Transfersaldo, -a.gezahlt);
        Feld_Addieren(a.zahler, MD::Transferausgaben, -a.gezahlt);
    }
    if (a.empfaenger >= 0) {
        Konto_Buchen(uint8_t(a.empfaenger), a.erhalten, true);
        Feld_Addieren(a.empfaenger, MV::Transfersaldo, a.erhalten);
    }
    // With payer and receiver back at -1, a second refund books nothing.
    a = Abloese_Eintrag{};
    return false;
}

}  // namespace

// Gives the place within the squad, not the slot number. Only the low 12 bits are compared because
// slot words carry line-up flags above them.
int32_t Kader_Position(uint16_t club, uint16_t pl) {
    if (club >= Anzahl_Vereine) return -1;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    for (int32_t i = 0; i < count; ++i)
        if ((Kader_Slots[first + i] & 0x0FFF) == (pl & 0x0FFF)) return i;
    return -1;
}

bool Transfer_Durchfuehren(uint16_t seller, int32_t slot, uint16_t buyer, const uint8_t* entry, int32_t bid) {
    const uint16_t pl = slot >= 0 && slot < Slot_Tabelle_Groesse ? Kader_Slots[slot] & 0x0FFF : Kein_Spieler;
    if (pl < Anzahl_Spieler && Transferliste_Finden(pl, nullptr, nullptr, nullptr)) return refund(48);
    if (!entry || bid < 0 || bid > 3 || pl >= Anzahl_Spieler || buyer >= Anzahl_Vereine) return refund(49);
    const int ms = human(seller), mb = human(buyer);
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(buyer, &first, &count);
    // Bit 7 marks a loan: 0x8C is a loan with a term of 12.
    const uint8_t t = entry[TE::Laufzeit + bid];
    const bool loan = t & 0x80;
    int32_t months = t & 127;
    const uint32_t fee = Markt_Abloese(entry, bid);

    // Everything that can refuse the move is checked before anything changes, so that a
    // refusal never leaves a player in two squads or moved without his loan records.
    const int32_t seller_pos = Kader_Position(seller, pl);
    // The free pool has no squad to search, so it is exempt from this check.
    if (seller != Kein_Spieler && seller_pos < 0) return refund(ms >= 0 && loan ? 53 : 50);
    if (ms >= 0 && seller_pos >= 24) return refund(50);
    if (Aufstellung_Sperre) return refund(49);
    const int32_t target = Freien_Kaderplatz_Suchen(first, mb >= 0 ? std::min<int32_t>(24, count) : count);
    if (target < 0) {
        Meldung(Text(975));
        return refund(0);
    }
    // A human lender needs a free place in the lent-out list to keep the player's line-up entry.
    const int32_t lent = loan && ms >= 0 ? Leihspieler_Frei() : -1;
    if (loan && ms >= 0 && lent < 0) return refund(52);
    if (loan && transferliste_voll()) return refund(61);

    const int32_t offer = Angebot_Finden(pl);
    if (offer >= 0) Angebot_Ablehnen(offer, 1);
    if (mb >= 0) {
        uint8_t* e = Spieler_In_Kader(mb, slot, target - first, first);
        // The whole old entry is copied first; the new wage, bonuses, mood, fee and term then
        // overwrite their own fields.
        if (ms >= 0) std::memcpy(e, Aufstellung[ms][seller_pos], Eintrag_Groesse);
        Feld_I32_Setzen(e + AE::Wert, int32_t(Markt_Gehalt(entry, bid)));
        std::memcpy(e + AE_Praemien, entry + TE::Praemien + 7 * bid, 7);
        uint32_t value = 0, demand = 0;
        Spielerwert_Berechnen(slot, 0, 100, &value, &demand, months / 12, 0);
        // Wage plus 80 percent of the bonuses, as a percentage of the demand: 8000 + 5000 * 80 /
        // 100 = 12000 against 10000 gives 120. The clamp keeps the result within one byte.
        const uint32_t total =
            Markt_Gehalt(entry, bid) + uint32_t(Spieler_Praemien(mb, -1, e, pl, 1)) * 80 / 100;
        const uint32_t contentment = demand ? uint32_t(uint64_t(total) * 100 / demand) : 255;
        e[AE::Laune] = uint8_t(std::clamp<uint32_t>(contentment, 80, 255));
        Feld_I32_Setzen(e + AE_Gezahlt, int32_t(fee));
        e[AEK::Vertrag_Frei] = 0;
        // The buyer is made the current manager while the events are entered, and the previous one
        // is put back afterwards.
        const uint8_t saved = Aktueller_Manager;
        Aktueller_Manager = uint8_t(mb);
        Ereignis_Subjekt = Ereignis_Subjekt_Werte{};
        Ereignis_Subjekt.spieler = pl;
        if (contentment > 125 && fee) Vereinsereignis_Eintragen(mb, 49);
        if (Random_Range(0, 4) == 0 && fee) Vereinsereignis_Eintragen(mb, 47);
        Aktueller_Manager = saved;
        e[AE::Vertragsmonate] = uint8_t(loan ? 255 : months);
    }
    // The term sits in bits 9-14 of the contract word, where 63 stands for a loan.
    Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | uint32_t(loan ? 63 : months & 63) << 9;
    if (lent >= 0) {
        Neuzugaenge[lent] = pl;
        std::memcpy(Neuzugaenge_Aufstellung[lent], Aufstellung[ms][seller_pos], Eintrag_Groesse);
        Neuzugaenge_Manager[lent] = uint8_t(ms);
    }
    if (mb < 0) Kader_Slots[target] = pl;
    if (ms >= 0) {
        Transferhistorie_Eintragen(ms, 0, buyer, pl, fee, loan);
        if (!loan && mb >= 0 && buyer != Kein_Verein) Neuzugang[mb] = pl + 1;
    }
    if (mb >= 0) Transferhistorie_Eintragen(mb, 1, seller, pl, fee, loan);
    Spieler_Aus_Kader(seller, pl);
    if (seller < Anzahl_Vereine) Auto_Aufstellung(seller, 100);
    Rueckennummer_Vergeben(pl, first);
    Auto_Aufstellung(buyer, 100);
    if (loan) {
        // Loan terms below 6 count as years: 2 becomes 24 months, while 6 stays 6.
        if (months < 6) months *= 12;
        Transferliste_Eintragen(pl, seller, buyer, uint8_t(months));
    }
    Letzte_Abloese = Abloese_Eintrag{};
    return true;
}
