// The contract rules: demands, bonuses, insurance and the negotiation with a squad player.
#include "management/vertraege.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/monatsgeld.h"
#include "management/spielerwert.h"
#include "management/transfer_daten.h"
#include "match/interviews.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Contract terms live as bytes in a squad player's line-up entry, and this code prices, insures
// and renegotiates them. A session runs in a fixed order: Vertraege_Init sets the first slot and
// any requested length, Vertrag_Vorbereiten fills the demands and the bonus copy, and
// Vertrag_Verhandeln judges the wage, years and copy left in Vertragsdialog. Edited bonuses stay
// in the copy until a deal writes them back. Each deal or refusal also changes the satisfaction
// byte, which scales the next round of demands.
uint16_t Vertragswunsch = 128;
int8_t Preiseinstellung = 0;
Vertragsdialog_Daten Vertragsdialog;

namespace {

// Indexed like the seven bonus bytes. The first three are plain percentages, while the later four
// count in steps of five, as in Praemie_Betrag.
const char* const kPraemienNamen[7] = {"Torpr\x84mie",
                                       "Punktpr\x84mie",
                                       "Auflaufpr\x84mie",
                                       "Meisterpr\x84mie",
                                       "Pr\x84mie f\x81r Platz 2-5",
                                       "Pr\x84mie f\x81r Platz 6-10",
                                       "Nichtabstiegspr\x84mie"};

bool request_pending() {
    return Vertragswunsch != 128 && (Vertragswunsch & 0x40);
}
// The low six bits hold the squad index, so index 5 is stored as 69 (64 + 5).
bool request_of(int32_t index) {
    return request_pending() && (Vertragswunsch & 63) == index;
}

// 80 % of the monthly bonus cost of a contract with that wage, months and bonuses.
uint32_t bonus_cost(int32_t m, int32_t place, int32_t wage, int32_t months, const uint8_t* bonuses,
                    uint16_t pl) {
    // Spieler_Praemien reads a line-up entry, so a blank one is filled with just the offered
    // terms. This prices an offer without touching the real entry.
    uint8_t record[Eintrag_Groesse] = {};
    Feld_I32_Setzen(record + AEV::Gehalt, wage);
    record[AEV::Monate] = uint8_t(months);
    std::memcpy(record + AE_Praemien, bonuses, 7);
    return uint32_t(Spieler_Praemien(m, place, record, pl, 1)) * 80 / 100;
}

void box(const char* text) {
    Manager_Hinweis(Aktueller_Manager, text);
}

// Replaces only bits 9-14 of the player's contract word. Six bits hold at most 63, enough for the
// longest negotiated contract of 60 months.
void set_contract_months(uint16_t pl, int32_t months) {
    Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | uint32_t(months & 63) << 9;
}

}  // namespace

// Multiplies in 64 bits so that a large wage cannot overflow before the division. A wage of 10000
// with value 20 gives 2000 for kind 0 and 10000 for kind 3.
uint32_t Praemie_Betrag(uint32_t wage, uint8_t value, int32_t kind) {
    return uint32_t(uint64_t(wage) * value * (kind < 3 ? 1u : 5u) / 100);
}

// For base 100 at level 1, kind 0 yields 1000 and the other kinds yield 6000.
int32_t Versicherung_Leistung(int32_t base, int32_t level, int32_t kind) {
    if (kind == 0) return 10 * base * (50 * level + 50) / 100;
    return 10 * base * (3 * level + 3);
}

// Each level adds one percent of the wage, starting from one percent: a wage of 20000 at level 1
// gives 400.
int32_t Versicherung_Praemie(int32_t wage, int32_t level) {
    return int32_t(int64_t(wage) * (10 * level + 10) / 1000);
}

// The first matching reason wins, so a player whose career ends gets 808 even if he is already
// insured.
int32_t Versicherung_Verweigert(const uint8_t* entry, uint16_t player) {
    if (entry[AEV::Merker] & 0x20) return 808;
    if (entry[AEV::Merker] & 0x40) return 809;
    if (entry[AEV::Versicherung]) return 810;
    if (player < Anzahl_Spieler && Spieler_Skills[player] >> 27) return 811;
    return 0;
}

void Versicherung_Abschliessen(uint8_t* entry, int32_t level, int32_t months) {
    if (months <= 0 || level < 0 || level > 3) return;
    // Level 2 for 12 months is stored as 140. Longer cover is cut to 63 months so that it cannot
    // spill into the level bits.
    entry[AEV::Versicherung] = uint8_t(level * 64 + std::min(months, 63));
    // The refusal mark shares this word with the premium, so bit 15 must survive the write.
    const uint16_t kept = uint16_t(Feld_I16(entry + AEV::Praemienwort)) & 0x8000;
    const int32_t premium = Versicherung_Praemie(Feld_I32(entry + AEV::Gehalt), level) & 0x3FFF;
    Feld_I16_Setzen(entry + AEV::Praemienwort, int16_t(kept | premium));
}

bool Vertrag_Gesperrt(const uint8_t* entry) {
    return (entry[AEV::Ablehnung] & 0x80) || (entry[AEV::Merker] & 0x60);
}

void Vertraege_Init() {
    Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(Manager_Verein(m), &first, &count);
    d.erster_slot = first;
    d.anzahl = Kader_Anzahl(Manager_Verein(m), 2);
    d.erste_zeile = 0;
    // These defaults must be set before the early return, because they also serve when nobody has
    // asked for a contract.
    d.wunsch_jahre = -1;
    d.jahre = 2;
    if (!request_pending() || m > 4) return;
    const int32_t index = Vertragswunsch & 63;
    if (index >= 24) return;
    const uint8_t* entry = Aufstellung[m][index];
    d.jahre = entry[AEV::Monate] / 12;
    d.wunsch_jahre = Random_Range(d.jahre, 4);
    // He should want a longer contract than he has: with 24 months left, a roll of 2 becomes 3.
    // Four years stays the ceiling.
    if (d.wunsch_jahre == d.jahre && d.wunsch_jahre < 4) ++d.wunsch_jahre;
    char text[300];
    std::snprintf(text, sizeof text, "%s%s", Spieler_Name_Text(Kader_Slots[first + index] & 0x0FFF),
                  Text(784));
    box(text);
}

void Vertrag_Vorbereiten(int32_t index, int32_t) {
    Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager;
    if (index < 0 || index > 23 || m > 4) return;
    uint8_t* entry = Aufstellung[m][index];
    const int32_t slot = d.erster_slot + index;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    std::memset(d.kopie, 0, sizeof d.kopie);
    // Points into the live entry, while kopie holds the editable values. Vertrag_Verhandeln
    // compares the two to detect a lowered bonus.
    d.praemien = entry + AE_Praemien;
    // h is the remaining term rounded to whole years: 17 months count as 1, 18 as 2.
    const int32_t months = entry[AEV::Monate], h = (months + 6) / 12;
    const int32_t age = pl < Anzahl_Spieler ? int32_t(Spieler_Status[pl] >> 21 & 31) : 0;
    for (int32_t y = 1; y <= 5; ++y) {
        uint32_t fee = 0, wage = 0;
        Spielerwert_Berechnen(slot, 0, 100 + Preiseinstellung, &fee, &wage, y, int8_t(y - h));
        // Satisfaction works as a percentage: a computed wage of 10000 at 120 becomes a demand of
        // 12000.
        d.forderung[y - 1] = int32_t(uint64_t(wage) * entry[AEV::Zufriedenheit] / 100);
        // -1 marks a length he will not sign. At age 33 he accepts up to two years, since 33 + 3
        // exceeds 35. A pending request from any player suspends this test.
        if (!request_pending() && (age + 1 + (y - 1) > 35 || (entry[AEV::Merker] & 0x60)))
            d.forderung[y - 1] = -1;
    }
    // The player who asked is content with his present wage up to the length he wants: with 24
    // months left and a wish of 3, years 2 and 3 cost the current wage.
    if (request_of(index) && d.wunsch_jahre > 0)
        for (int32_t y = std::max(months / 12, 1); y <= d.wunsch_jahre && y <= 5; ++y)
            d.forderung[y - 1] = Feld_I32(entry + AEV::Gehalt);
    std::memcpy(d.kopie, d.praemien, 7);
    std::snprintf(d.titel, sizeof d.titel, "%s%s", Text(787), Spieler_Name_Text(pl));
}

int32_t Vertrag_Verhandeln(int32_t index) {
    Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager;
    if (index < 0 || index > 23 || m > 4) return 0;
    // The destructor clears the request on every return from here on. It runs after the function
    // body, so request_of still works in the refusal branch at the end.
    struct Clear {
        ~Clear() { Vertragswunsch = 128; }
    } clear;
    uint8_t* entry = Aufstellung[m][index];
    const int32_t slot = d.erster_slot + index;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (entry[AEV::Monate] == 255 || (entry[AEV::Merker] & 0x20) || pl >= Anzahl_Spieler) return 0;
    if (d.gehalt <= 0 || d.jahre <= 0) return 1;
    // Keeps y - 1 inside the five demands.
    const int32_t y = std::min(d.jahre, 5);
    uint8_t* bonuses = d.praemien ? d.praemien : entry + AE_Praemien;
    // A single lowered bonus rules out both acceptance and a counter-demand, whatever the wage.
    bool lowered = false;
    for (int k = 0; k < 7; ++k) lowered = lowered || d.kopie[k] < bonuses[k];
    // With wage and length unchanged and no bonus lowered, the new bonuses are simply taken over
    // without negotiation.
    if (!lowered && y * 12 == entry[AEV::Monate] && d.gehalt == Feld_I32(entry + AEV::Gehalt)) {
        std::memcpy(bonuses, d.kopie, 7);
        return 1;
    }
    // A contract offer of another club for the time after this contract.
    const int32_t rival_index = Angebot_Finden(pl);
    // Stays 0 without a competing offer, so the later comparisons with it always pass. A human
    // manager's offer also counts its bonuses.
    uint32_t rival = 0;
    uint16_t courting = Kein_Verein;
    if (rival_index >= 0) {
        const uint8_t* offer = Vertragsangebot(rival_index);
        courting = uint16_t(Feld_I16(offer + VA::Werber));
        rival = uint32_t(Feld_I32(offer + VA::Gehalt));
        uint8_t cm = 255;
        if (Ist_Manager_Verein(courting, &cm) && cm < 4)
            rival +=
                bonus_cost(cm, -1, Feld_I32(offer + VA::Gehalt), offer[VA::Monate], offer + VA::Praemien, pl);
        if (offer[VA::Zustand] == 2) {
            char text[300];
            std::snprintf(text, sizeof text, "%s hat bereits einen Anschlussvertrag bei %s unterschrieben.",
                          Spieler_Name_Text(pl), Team_Name_Text(courting));
            box(text);
            return -1;
        }
    }
    // Strain makes him stricter or milder through the willing percentage below: 40 divided by a
    // roll of 10 gives 4, which takes 8 points off.
    const int32_t strain = std::min(entry[AEV::Belastung] / Random_Range(8, 12), 6);
    uint8_t places[24];
    int32_t place = 11;
    const int32_t projected = Platz_Moeglichkeiten(Manager_Verein(m), 4, places);
    // Bonuses are priced for the first place marked as possible. Otherwise the default of 11
    // stands.
    if (projected != 0 && projected != 9)
        for (int32_t k = 0; k < 24; ++k)
            if (places[k]) {
                place = k + 1;
                break;
            }
    const uint32_t base = bonus_cost(m, place, d.gehalt, y * 12, d.kopie, pl);
    uint32_t value = uint32_t(d.gehalt) + base;
    const int32_t willing = request_pending() ? 100 : Random_Range(80, 100) - 2 * strain;
    const int32_t demand = d.forderung[y - 1];
    // Kept in hundredths: 90 percent of a demand of 10000 is 900000, so wage and bonuses together
    // must reach 9000.
    const uint32_t required = demand > 0 ? uint32_t(willing) * uint32_t(demand) : 0;
    // The wage alone must exceed 60 percent of the demand, so bonuses cannot make up for a very
    // low wage. A demand of -1 is never fair.
    const bool fair = demand > 0 && int64_t(d.gehalt) * 100 / demand > 60;
    bool accepted = !lowered && fair && required / 100 <= value && value >= rival;
    if (!accepted && !lowered && Random_Range(0, 2) != 0 && fair && value &&
        uint64_t(required) * 100 / value > 80 && value >= rival) {
        int32_t winner = -1, step_of_winner = 0;
        uint32_t best = base;
        // Tries a raise of 5, 10 or 15 on each bonus separately and keeps the costliest one.
        // Raises that would reach 100 are skipped.
        for (int32_t k = 0; k < 7; ++k) {
            const int32_t step = Random_Range(1, 3) * 5;
            if (d.kopie[k] + step >= 100) continue;
            uint8_t raised[7];
            std::memcpy(raised, d.kopie, 7);
            raised[k] = uint8_t(raised[k] + step);
            const uint32_t cost = bonus_cost(m, place, d.gehalt, y * 12, raised, pl);
            if (cost >= best) best = cost, winner = k, step_of_winner = step;
        }
        int32_t car = 0;
        // A raise worth less than 1400 is not worth asking for. He may then want a car for 60000,
        // 80000 or 100000 instead.
        if (winner >= 0 && best < base + 1400) winner = -1;
        if (winner < 0) {
            best = base;
            if (Random_Range(0, 1) == 1) car = Random_Range(0, 2) * 20000 + 60000;
        }
        // He asks only if the extra would close the gap. The car is spread over the term, so 60000
        // over 24 months counts as 2500 a month.
        if ((winner >= 0 || car) && fair &&
            uint32_t(car / (y * 12)) + uint32_t(d.gehalt) + best >= required / 100 && value >= rival) {
            char text[400], a[32];
            // The literals are split after the umlaut because a following c would be read as part
            // of the hex escape.
            if (winner >= 0)
                std::snprintf(text, sizeof text,
                              "%s m\x94"
                              "chte eine %s von %d#.\rSind Sie einverstanden?",
                              Spieler_Name_Text(pl), kPraemienNamen[winner],
                              (d.kopie[winner] + step_of_winner) * (winner < 3 ? 1 : 5));
            else
                std::snprintf(text, sizeof text,
                              "%s m\x94"
                              "chte zus\x84tzlich einen schicken Sportwagen im Wert von %s. Akzeptieren Sie "
                              "die Forderung?",
                              Spieler_Name_Text(pl), Format_Money(a, car, 0x180, ""));
            if (Manager_Dialog(m, text, 0x0101) == 1) {
                if (winner >= 0) {
                    d.kopie[winner] = uint8_t(d.kopie[winner] + step_of_winner);
                    value = uint32_t(d.gehalt) + best;
                    accepted = true;
                } else {
                    // If the booking fails, accepted stays false and the talks end as a refusal.
                    accepted = Konto_Buchen(uint8_t(m), car, false);
                }
            }
        }
    }
    if (accepted) {
        box(Text(813));
        Feld_I32_Setzen(entry + AEV::Gehalt, d.gehalt);
        entry[AEV::Monate] = uint8_t(y * 12);
        // The term is held both in the entry and in the player's contract word, so both must be
        // updated together.
        set_contract_months(pl, y * 12);
        uint32_t fee = 0, reference = 0;
        Spielerwert_Berechnen(slot, 0, 100, &fee, &reference, y - 1, 0);
        // A package of 15000 against a reference of 10000 gives 150, which is stored as
        // satisfaction and raises later demands. The lower bound of 1 prevents a division by zero.
        const uint64_t ratio = uint64_t(value) * 100 / std::max<uint32_t>(reference, 1);
        if (ratio > 125) {
            Ereignis_Subjekt = Ereignis_Subjekt_Werte{};
            Ereignis_Subjekt.spieler = pl;
            Vereinsereignis_Eintragen(m, 51);
        }
        entry[AEV::Zufriedenheit] = uint8_t(std::clamp<uint64_t>(ratio, 100, 255));
        std::memcpy(bonuses, d.kopie, 7);
        if (rival_index >= 0) {
            Angebot_Ablehnen(rival_index, 1);
            char text[300];
            std::snprintf(text, sizeof text,
                          "Sie haben den gebotenen Vertrag von %s \x81"
                          "berboten.",
                          Team_Name_Text(courting));
            box(text);
        }
        return 1;
    }
    box(Text(814));
    // Locks the row through Vertrag_Gesperrt.
    entry[AEV::Ablehnung] |= 0x80;
    if (Random_Range(0, 7) == 0) {
        Ereignis_Subjekt = Ereignis_Subjekt_Werte{};
        Ereignis_Subjekt.spieler = pl;
        Vereinsereignis_Eintragen(m, 50);
    }
    // Each refusal makes the next demand dearer. The limit lets 250 reach 255 but stops the byte
    // from wrapping.
    if (entry[AEV::Zufriedenheit] < 251) entry[AEV::Zufriedenheit] = uint8_t(entry[AEV::Zufriedenheit] + 5);
    // Turning down a player who asked himself also blocks insurance, and without a pending request
    // Vertrag_Vorbereiten then sets all his demands to -1.
    if (request_of(index)) entry[AEV::Merker] |= 0x40;
    return 255;
}
