// Squad removal, fee payment, contract offers and contract extension.
#include "management/kader_wechsel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/spielerwert.h"
#include "management/suchprofil.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

namespace {

// The player agent's box: discount, fee and the answer without a discount.
constexpr int T_Berater = 1363;
// Targets for positions 0 to 3, handed out by Positionsbedarf: they add up to 20 here and to 15 in
// kNeedOther.
constexpr uint8_t kNeedTop[4] = {2, 6, 7, 5};
constexpr uint8_t kNeedOther[4] = {2, 4, 5, 4};
// Index into the outlook array of Verein_Attraktivitaet, one per league; a league with 0 here
// reads entry 0.
constexpr uint8_t kPromotionEntry[Anzahl_Ligen] = {0, 3, 2, 2, 4, 0, 0, 0, 0};

// Gives the manager index 0-3, or -1 both for a club without a manager and for index 4, so callers
// test for m >= 0 before sending news.
int human(uint16_t club) {
    uint8_t m = Kein_Manager;
    return Ist_Manager_Verein(club, &m) && m <= 3 ? m : -1;
}

char* money(char* text, int32_t amount) { return Format_Money(text, amount, 0x180, ""); }

// The contract months occupy six bits from bit 9 on, and the mask keeps the rest of the word. 36
// months are stored as 36 << 9 = 18432; 64 would wrap to 0.
void set_months(uint16_t pl, uint32_t months) {
    Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | (months & 63) << 9;
}

}  // namespace

// Only sides numbered 0-3 are booked, so a computer buyer pays nothing here and the result is
// still true. The buyer is charged first, and a refused charge returns before the seller gets
// anything. The discount lowers only what the buyer pays; the seller is credited with the full
// fee.
bool Abloese_Zahlen(int32_t buyer, int32_t seller, uint32_t fee, int32_t position) {
    uint32_t pay = fee;
    bool agent_served = false;
    if (buyer >= 0 && buyer <= 3) {
        uint8_t& agent = Manager_Daten[buyer][MV::Berater];
        const int64_t means = int64_t(Manager_I32(buyer, MD::Kontostand)) + Manager_I32(buyer, MD::Kreditrahmen);
        // The agent's byte packs the position in bits 0-1, the level in bits 2-4 and the discount
        // rate in bits 5-7; a zero byte means no agent.
        const int32_t level = agent >> 2 & 7, rate = agent >> 5 & 7;
        // The means must cover the undiscounted fee before the agent acts at all. Level 7 works
        // for any position and, further down, for any fee.
        if (means >= int64_t(fee) && agent && ((agent & 3) == position || level == 7)) {
            int32_t L = Manager_Daten[buyer][MD::Liga];
            // Leagues 2 and 3 share one factor. In league 3 a level 2 agent has the limit (2 *
            // 60000 + 150000) * (4 - 2) = 540000, and the fee must be below it.
            if (L > 2) --L;
            const uint32_t limit = uint32_t((level * 60000 + 150000) * (4 - L));
            char text[200], a[32] = {}, b[32] = {};
            if (level == 7 || fee < limit) {
                // The discount is rate + 3 tenths of the fee: rate 1 on 1000000 gives 4 * 1000000
                // * 10 / 100 = 400000, leaving 600000 to pay.
                const uint32_t discount = uint32_t(rate + 3) * fee * 10 / 100;
                std::snprintf(text, sizeof text, "%s%s%s%s).", Text(T_Berater), money(a, int32_t(discount)),
                              Text(T_Berater + 1), money(b, int32_t(fee)));
                pay = fee - discount;
            } else {
                std::snprintf(text, sizeof text, "%s", Text(T_Berater + 2));
            }
            Manager_Hinweis(buyer, text);
            agent_served = true;
        }
        Spiel_Optionen[5] = 1;
        // Konto_Buchen takes a positive amount as a charge and a negative one as a credit, as the
        // seller's booking below shows. This charge can be refused, and then balance, expenses and
        // agent stay as they were.
        if (!Konto_Buchen(uint8_t(buyer), int32_t(pay), false)) return false;
        // The agent leaves once his transfer went through, not when the charge was refused.
        if (agent_served) agent = 0;
        Feld_Addieren(buyer, MV::Transfersaldo, int32_t(pay));
        // The season's fees paid are what an expense-limit licence condition is measured on.
        Feld_Addieren(buyer, MD::Transferausgaben, int32_t(pay));
        // Each human side fills its own half of Letzte_Abloese; for a computer club that half
        // keeps its previous values.
        Letzte_Abloese.zahler = buyer, Letzte_Abloese.gezahlt = int32_t(pay);
    }
    if (seller >= 0 && seller <= 3) {
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(seller), -int32_t(fee), true);
        Feld_Addieren(seller, MV::Transfersaldo, -int32_t(fee));
        Letzte_Abloese.empfaenger = seller, Letzte_Abloese.erhalten = int32_t(fee);
    }
    return true;
}

void Spieler_Aus_Kader(uint16_t club, uint16_t player) {
    if (Aufstellung_Sperre) return;
    // Slot words carry more than the player number, so both sides are compared on the low 12 bits.
    player &= 0x0FFF;
    if (club == Kein_Spieler || club == 0xFFFF) {
        for (int32_t s = Marktfenster_Erster_Slot; s < Slot_Nationalkader; ++s)
            if ((Kader_Slots[s] & 0x0FFF) == player) Kader_Slots[s] = Kein_Spieler;
        return;
    }
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    int32_t at = -1;
    for (int32_t i = 0; i < count && at < 0; ++i)
        if ((Kader_Slots[first + i] & 0x0FFF) == player) at = i;
    // A player who is not in this squad leaves everything untouched, including the market window
    // cleared below.
    if (at < 0) return;
    for (int32_t s = Marktfenster_Erster_Slot; s < Marktfenster_Erster_Slot + Marktfenster_Plaetze; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == player) Kader_Slots[s] = Kein_Spieler;
    // The squad must stay without gaps, so the later players move down one. With 20 players and at
    // = 5, slots 6-19 move to 5-18 and slot 19 becomes empty.
    std::move(Kader_Slots + first + at + 1, Kader_Slots + first + count, Kader_Slots + first + at);
    Kader_Slots[first + count - 1] = Kein_Spieler;
    uint8_t m = Kein_Manager;
    // Lineup entry i belongs to squad slot i, so the 24 entries shift the same way or players
    // would take over their neighbour's entry. With at = 5, entries 6-23 move to 5-22 and entry 23
    // is zeroed.
    if (Ist_Manager_Verein(club, &m) && m <= 4 && at < 23) {
        uint8_t(*entries)[Eintrag_Groesse] = Aufstellung[m];
        std::memmove(entries[at], entries[at + 1], size_t(23 - at) * Eintrag_Groesse);
        std::memset(entries[23], 0, Eintrag_Groesse);
    }
    Auto_Aufstellung(club, 100);
}

void Spieler_Neu_Erzeugen(uint16_t player) {
    if (player >= Anzahl_Spieler) return;
    // The skill word is put back after the new random values, so it survives the re-creation
    // whatever Spieler_Zufallswerte does to it.
    const uint32_t skills = Spieler_Skills[player];
    Spieler_Zufallswerte(player, 50);
    Spieler_Skills[player] = skills;
}

void Spieler_Ersetzen(int32_t slot) {
    if (slot < 0 || slot >= Slot_Nationalkader) return;
    const uint16_t player = Kader_Slots[slot] & 0x0FFF;
    if (player >= Anzahl_Spieler) return;
    // Players of nation 0 go back to the pool before Slot_Auslaender, all others to the one from
    // there up to Slot_Nationalkader.
    const bool home = Get_Spieler_Nation(player) == 0;
    const int32_t from = home ? Slot_Poolende : Slot_Auslaender, to = home ? Slot_Auslaender : Slot_Nationalkader;
    int32_t free = -1;
    for (int32_t s = from; s < to && free < 0; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == Kein_Spieler) free = s;
    // With the pool full the best-suited club takes him; when none does he stays where he is
    // rather than vanish.
    if (free < 0 && !Kaeufer_Suchen(slot, nullptr, 0, 0)) return;
    // Offer, transfer list entry and loan are dissolved while the player is still his old self;
    // otherwise they would refer to the re-created one.
    const int32_t offer = Angebot_Finden(player);
    if (offer >= 0) Angebot_Ablehnen(offer, 1);
    // Transferliste_Finden counts from 1 and gives 0 for no entry, hence loan - 1.
    if (const int32_t loan = Transferliste_Finden(player, nullptr, nullptr, nullptr)) Transferliste[loan - 1] = 0;
    Leihspieler_Freigeben(Leihspieler_Finden(player));
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    Spieler_Neu_Erzeugen(player);
    // Of the old flags only bit 7 survives. The next lines clear bits 14-26 of the data word,
    // reduce the status to its low two bits plus a random 1-8 from bit 21 on, and clear the top
    // five skill bits.
    Spieler_Flags[player] &= 0x80;
    Spieler_Daten[player] &= ~(0x1FFFu << 14);
    Spieler_Status[player] = (Spieler_Status[player] & 3) + (uint32_t(Random_Range(1, 8)) << 21);
    Spieler_Skills[player] &= 0x07FFFFFF;
    // A slot outside any club is simply emptied. A squad slot is left to Spieler_Aus_Kader at the
    // end, which also closes the gap and shifts the lineup.
    if (club < 0) Kader_Slots[slot] = Kein_Spieler;
    if (free >= 0) Kader_Slots[free] = player;
    if (club < 0) return;
    // Kein_Spieler as a club number would send Spieler_Aus_Kader into its sweep of market and
    // pools instead of a squad, so it is stopped here.
    if (club >= Kein_Spieler) {
        Program_Error(34);
        return;
    }
    Spieler_Aus_Kader(uint16_t(club), player);
}

int32_t Auslaender_Zaehlen(uint16_t club, int32_t first, int32_t count, int32_t nation) {
    int32_t n = 0;
    for (int32_t s = first; s < first + count && s < Slot_Tabelle_Groesse; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl < Anzahl_Spieler && Get_Spieler_Nation(pl) != nation) ++n;
    }
    // A transfer list word holds the player in bits 0-11 and the club in bits 12-21; 0 marks an
    // unused entry. Player 100 of club 5 is 5 << 12 | 100 = 20580.
    for (const uint32_t w : Transferliste) {
        if (!w || (w >> 12 & 0x3FF) != club) continue;
        const uint16_t pl = w & 0x0FFF;
        if (pl < Anzahl_Spieler && Get_Spieler_Nation(pl) != nation) ++n;
    }
    return n;
}

const uint8_t* Positionsbedarf(uint16_t club) { return club < Anzahl_Topvereine ? kNeedTop : kNeedOther; }

// With index -1 the first free entry is taken and zeroed, otherwise the given one is updated. An
// entry counts as used only while its wage is not 0, so a wage of 0 frees it.
int32_t Angebot_Eintragen(int32_t index, int32_t player, int32_t club, int32_t courting, int32_t wage,
                          const uint8_t* bonuses, int32_t months, int32_t state) {
    if (player != -1 && Transferliste_Finden(uint16_t(player & 0x0FFF), nullptr, nullptr, nullptr)) return -3;
    if (player != -1)
        for (int k = 0; k < 40; ++k) {
            // A player courted by contract offer leaves the market window, and the four bidders of
            // his place are reset to -1 with him.
            if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) != (player & 0x0FFF)) continue;
            Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
            for (int i = 0; i < 4; ++i) Feld_I16_Setzen(Marktplatz(k) + TE::Bieter + 2 * i, -1);
        }
    if (index == -1) {
        for (int i = 0; i < 150 && index < 0; ++i)
            if (!Feld_I32(Vertragsangebot(i) + VA::Gehalt)) index = i;
        if (index < 0) return -1;
        std::memset(Vertragsangebot(index), 0, Angebot_Groesse);
    }
    uint8_t* e = Vertragsangebot(index);
    if (!e) return -1;
    if (player != -1) Feld_I16_Setzen(e + VA::Spieler, int16_t(player));
    if (club != -1) Feld_I16_Setzen(e + VA::Verein, int16_t(club));
    if (courting != -1) Feld_I16_Setzen(e + VA::Werber, int16_t(courting));
    if (wage != -1) Feld_I32_Setzen(e + VA::Gehalt, wage);
    if (bonuses) std::memcpy(e + VA::Praemien, bonuses, 7);
    if (months != -1) e[VA::Monate] = uint8_t(months);
    if (state != -1) e[VA::Zustand] = uint8_t(state);
    // Player, clubs and wage are read back from the entry, since arguments of -1 may have left
    // stored values in place. The news goes to the manager of the present club, also on an update.
    const uint16_t pl = uint16_t(Feld_I16(e + VA::Spieler)) & 0x0FFF;
    const int m = human(uint16_t(Feld_I16(e + VA::Verein)));
    if (Feld_I32(e + VA::Gehalt) && m >= 0 && pl < Anzahl_Spieler) {
        char amount[32] = {}, text[News_Text_Groesse];
        // \x94 is the ö of the DOS code pages 437 and 850. The literal is split behind it because
        // a hex escape takes in all following hex digits and would swallow the c.
        std::snprintf(text, sizeof text, "%s m\x94" "chte %s nach Ablauf seines Vertrages abl\x94sefrei verpflichten (Gehalt: %s).",
                      Team_Name_Text(Feld_I16(e + VA::Werber)), Spieler_Name_Text(pl),
                      money(amount, Feld_I32(e + VA::Gehalt)));
        Spieler_News(m, "Spieler umworben", text, pl);
    }
    return index;
}

// Clearing the wage is all that frees the entry; the other fields stay until it is reused. With
// tell set, a human courting manager gets the refusal as news.
void Angebot_Ablehnen(int32_t index, int32_t tell) {
    uint8_t* e = Vertragsangebot(index);
    if (!e) return;
    const int m = human(uint16_t(Feld_I16(e + VA::Werber)));
    const uint16_t pl = uint16_t(Feld_I16(e + VA::Spieler)) & 0x0FFF;
    if (tell && m >= 0 && pl < Anzahl_Spieler) {
        char text[News_Text_Groesse];
        std::snprintf(text, sizeof text, "Der von Ihnen umworbene Spieler %s lehnt Ihr Angebot ab.", Spieler_Name_Text(pl));
        Spieler_News(m, "Angebot abgelehnt", text, pl);
    }
    Feld_I32_Setzen(e + VA::Gehalt, 0);
}

int32_t Angebot_Finden(uint16_t player) {
    for (int32_t i = 0; i < 150; ++i) {
        const uint8_t* e = Vertragsangebot(i);
        // The wage test is needed because freed entries still hold their old player number.
        if (Feld_I32(e + VA::Gehalt) && (uint16_t(Feld_I16(e + VA::Spieler)) & 0x0FFF) == (player & 0x0FFF)) return i;
    }
    return -1;
}

int32_t Angebot_Status(uint16_t player) {
    const int32_t i = Angebot_Finden(player);
    return i < 0 ? -1 : Vertragsangebot(i)[VA::Zustand];
}

void Angebote_Pruefen() {
    for (int32_t i = 0; i < 150; ++i) {
        uint8_t* e = Vertragsangebot(i);
        const uint32_t wage = uint32_t(Feld_I32(e + VA::Gehalt));
        // State 2 is the agreement that blocks Vertrag_Verlaengern. An offer moves one state per
        // call at most, so a new one in state 0 needs two successful checks.
        if (!wage || e[VA::Zustand] >= 2) continue;
        uint32_t fee = 0, demand = 0;
        // 0xC000 marks a player number here, where Vertrag_Verlaengern passes a slot. Months are
        // rounded to years: 17 give 1, 18 give 2.
        Spielerwert_Berechnen(0xC000 | (Feld_I16(e + VA::Spieler) & 0x0FFF), 0, 100, &fee, &demand,
                              (e[VA::Monate] + 6) / 12, 0);
        // The wage in percent of the demand, 200 when nothing is demanded. A wage of 11000 against
        // 10000 gives 110; with attractiveness 50 for the courting club and 40 for the present one
        // it becomes 120, and a draw below 120 advances the offer.
        int32_t ratio = demand ? int32_t(uint64_t(wage) * 100 / demand) : 200;
        if (ratio > 95)
            ratio += Verein_Attraktivitaet(uint16_t(Feld_I16(e + VA::Werber))) -
                     Verein_Attraktivitaet(uint16_t(Feld_I16(e + VA::Verein)));
        if (Random_Lcg(100, 130) < ratio) ++e[VA::Zustand];
    }
}

// Weighs the player's contentment against a pending rival offer and extends when the score passes
// the threshold. Aktueller_Manager is switched for the calculation and restored at the end, so a
// return added in between would have to restore it too.
int32_t Vertrag_Verlaengern(uint16_t club, int32_t slot, int32_t bonus, int32_t manager) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return 255;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler || club >= Anzahl_Teams) return 255;
    const int32_t offer = Angebot_Finden(pl);
    const uint8_t* pending = offer >= 0 ? Vertragsangebot(offer) : nullptr;
    if (pending && pending[VA::Zustand] == 2) return 255;
    const uint8_t saved = Aktueller_Manager;
    if (manager >= 0 && manager <= 4) Aktueller_Manager = uint8_t(manager);
    int32_t contentment = Wechselbereitschaft(pl, club, -1);
    if (contentment < 230) contentment += 20;
    const int32_t readiness = Team_Taktik[club] >> 12 & 3;
    const int32_t months = pending ? pending[VA::Monate] : Random_Lcg(1, 3) * 12;
    uint32_t fee = 0, demand = 0;
    Spielerwert_Berechnen(slot, 0, 100, &fee, &demand, (months + 6) / 12, 0);
    const uint32_t offered = pending ? uint32_t(Feld_I32(pending + VA::Gehalt)) : 0;
    // Bonus 2, contentment 160 after the addition and readiness 1 give (20 + 160 + 20) / 2 = 100,
    // enough for a computer club's 90.
    int32_t score = (bonus * 10 + contentment + (3 - readiness) * 10) / 2;
    // A rival wage equal to the demand changes nothing: 50 - 100 / 2 = 0. Twice the demand costs
    // 50 - 25 = 25 points, while a wage below the demand raises the score.
    if (pending && offered) score -= 50 - int32_t(uint64_t(demand) * 100 / offered / 2);
    const bool human_club = manager >= 0 && manager <= 3;
    const int32_t threshold =
        human_club ? 80 + std::clamp(Manager_I32(manager, MV::Verlaengerung_Schwelle), 0, 100) : 90;
    int32_t result = 255;
    if (score > threshold) {
        result = months;
        if (human_club) {
            // A human club matches the rival wage plus a tenth, counted on whole hundreds: 15050
            // gives 15050 + 150 * 10 = 16550.
            const uint32_t wage = pending ? offered + offered / 100 * 10 : demand;
            if (Manager_Daten[manager][MV::Verlaengerung_Frage]) {
                char amount[32] = {}, text[300];
                std::snprintf(text, sizeof text,
                              "Soll der Vertrag mit Spieler %s auf %d Monate verl\x84ngert werden\rGehalt: %s?",
                              Spieler_Name_Text(pl), int(months), money(amount, int32_t(wage)));
                if (!Manager_Dialog(manager, text, 0x0101)) result = 255;
            }
            uint16_t first = 0;
            uint8_t count = 0;
            Get_Kader_Bereich(club, &first, &count);
            // The new wage is kept in the lineup entry of the squad slot, of which there are 24; a
            // slot outside them gets none.
            if (result != 255 && slot >= first && slot - first < 24)
                Feld_I32_Setzen(Aufstellung[manager][slot - first] + AE::Wert, int32_t(wage));
        }
        if (result != 255) {
            set_months(pl, uint32_t(months));
            // The extension ends the rival offer, and its manager is told.
            if (offer >= 0) Angebot_Ablehnen(offer, 1);
        }
    }
    Aktueller_Manager = saved;
    return result;
}

int32_t Verein_Attraktivitaet(uint16_t club) {
    int32_t level = Get_Liga_Ebene(club);
    // Level 9 is rated like level 0. The base is 50 less 10 a level, so level 2 starts at 30.
    if (level == 9) level = 0;
    int32_t value = 50 - 10 * level;
    const int league = Get_Liga(club);
    if (club < Anzahl_Ligavereine && league < Anzahl_Ligen) {
        uint8_t outlook[24];
        Platz_Moeglichkeiten(club, 4, outlook);
        // The outlook bytes are read as signed, otherwise -1 would appear as 255 and the
        // comparisons below would fail.
        const auto at = [&](int i) { return int8_t(outlook[std::clamp(i, 0, 23)]); };
        if (level == 0) value += at(5) == -1 ? 20 : at(5) == 0 ? 10 : 0;
        // Zero-based index of the last place above relegation: 18 clubs with 3 relegated give 14.
        // A 1 there costs 10 points, a 0 costs 5.
        const int staying = Liga_Groesse[league] - Liga_Abstiegsplaetze[league] - 1;
        value -= at(staying) == 1 ? 10 : at(staying) == 0 ? 5 : 0;
        value += at(kPromotionEntry[league]) == -1 ? 10 : at(kPromotionEntry[league]) == 0 ? 5 : 0;
    }
    return std::clamp(value, 0, 127);
}
