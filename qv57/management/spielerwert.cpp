// Player valuation and bid evaluation.
#include "management/spielerwert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "management/transfer_daten.h"
#include "platform/system/common.h"

namespace {

// Points gained per step, picked by the tens of the present skill, so high skills grow slower. At
// full growth a skill of 64 goes to 68 and then to 72.
constexpr int32_t kStep[10] = {6, 6, 6, 5, 5, 5, 4, 4, 3, 1};
// Both bonus tables are indexed by (base - 500) / 10, so the ten entries cover bases 501 to 599.
constexpr int32_t kWageBonus[10] = {10, 15, 20, 30, 40, 45, 55, 75, 85, 95};
constexpr int32_t kFeeBonus[10] = {10, 15, 25, 40, 55, 70, 85, 100, 130, 160};

// A skill that grew to 100 or more keeps developing by the table's last step.
int32_t develop(int32_t s, int32_t growth, int32_t steps) {
    // The index is taken anew after each step, and the division truncates: at a growth of 50 a
    // skill in the eighties gains 3 * 50 / 100 = 1 point, and from 90 up it gains nothing below
    // full growth.
    for (int i = 0; i < steps; ++i) s += growth * kStep[std::min(s / 10, 9)] / 100;
    return s;
}

// Two skills of 70 with v = 0 give 350 + 150 = 500. The clamp bounds what the bonus tables and the
// curve have to handle.
int32_t basis(int32_t a, int32_t b, int32_t v) { return std::clamp((a + b) * 5 / 2 + 150 - 2 * v, 12, 620); }

// Roughly cubic, so small differences at the top cost a lot: 500 becomes 500 * 126 * 162 / 10 =
// 1,020,600. The highest fee base, 620 + 200, still fits 32 bits before the division.
int32_t curve(int32_t x) { return x * (x / 4 + 1) * (x / 8 + 100) / 10; }

}  // namespace

void Spielerwert_Berechnen(int32_t player, int32_t loan, int32_t percent, uint32_t* fee, uint32_t* wage,
                           int32_t years, int8_t age_factor) {
    // Both top bits set mean a direct player number in the low 12 bits; other values are looked up
    // as a squad slot. A slot outside the table becomes Kein_Spieler, which the next check has to
    // catch before any player array is read.
    uint16_t pl;
    if ((player & 0xC000) == 0xC000) pl = uint16_t(player & 0x0FFF);
    else pl = player >= 0 && player < Slot_Tabelle_Groesse ? Kader_Slots[player] & 0x0FFF : Kein_Spieler;
    if (pl >= Anzahl_Spieler) {
        if (fee) *fee = 0;
        if (wage) *wage = 0;
        return;
    }
    const uint32_t status = Spieler_Status[pl], skills = Spieler_Skills[pl];
    // Up to 10 the growth is full, then it falls by 10 percent a step and reaches 0 at the cap of
    // 20, where the skills stay as they are.
    const int32_t L = std::min(int32_t(status >> 21 & 31) + 1, 20);
    const int32_t growth = L <= 10 ? 100 : 200 - 10 * L;
    years = std::min(years, 5);
    const int32_t A = int32_t(skills >> 14 & 0x7F), B = int32_t(skills >> 7 & 0x7F);
    // The wage looks ahead by the contract years after the first, at most four; the fee always
    // looks two steps ahead, whatever the contract.
    const int32_t wage_steps = std::max(years - 1, 0);
    const int32_t v = std::abs(11 - L);
    int32_t wb = basis(develop(A, growth, wage_steps), develop(B, growth, wage_steps), v);
    int32_t fb = basis(develop(A, growth, 2), develop(B, growth, 2), v);
    // The flat step at 600 continues the table: 599 becomes 694 and 600 becomes 700.
    if (wb >= 600) wb += 100;
    else if (wb > 500) wb += kWageBonus[(wb - 500) / 10];
    if (fb >= 600) fb += 200;
    else if (fb > 500) fb += kFeeBonus[(fb - 500) / 10];
    wb = curve(wb);
    fb = curve(fb);
    // F is a percentage applied to wage and fee alike.
    int32_t F = 100 + int32_t(status >> 28);
    const int32_t position = int32_t(status & 3);
    if (position == 0) {
        F += 10;
    } else {
        const int32_t C = int32_t(Spieler_Daten[pl] >> 7 & 63), D = int32_t(status >> 10 & 63);
        // D counts three times as much as C. With both at 63, s is 126, which adds 21 for position
        // 1 and 63 for position 3.
        const int32_t s = (C + 3 * D) / 2;
        F += s * position / 3 / 2;
    }
    uint32_t w = uint32_t(percent) * uint32_t(F * wb / 100) / 100;
    // A low wage base is replaced by a random one, so repeated calls for the same player can
    // differ. The draw happens even when the caller passes no wage pointer.
    if (w < 50000) w = uint32_t(Random_Range(50000, 80000));
    const uint32_t scale = uint32_t(100 + int32_t(age_factor) * (11 - L));
    // Dividing by 10,000 before multiplying by 100 makes the wage a multiple of 100: a base of
    // 1,122,660 at scale 100 gives 28,066, then 280, then 28,000.
    if (wage) *wage = w / 40 * scale / 10000 * 100;
    uint32_t f = uint32_t(percent) * uint32_t(F * fb / 100) / 100;
    if (loan == 1) f /= 4;
    if (fee) *fee = f;
}

void Spielerwert_Gerundet(int32_t player, uint32_t* fee, uint32_t* wage, int32_t loan, uint8_t months,
                          int32_t percent) {
    uint32_t f = 0, w = 0;
    // Half years round up: 17 months count as one year, 18 as two. The age factor of 0 keeps the
    // wage scale at 100.
    Spielerwert_Berechnen(player, loan, percent, &f, &w, (months + 6) / 12, 0);
    if (fee) *fee = f / 10000 * 10000;
    if (wage) *wage = w / 100 * 100;
}

void Marktpreis_Berechnen(const uint8_t* entry, uint32_t* fee, uint32_t* wage, int32_t bid) {
    if (!entry) return;
    // Rounded before the loan quarter is taken, so a loan fee need not be a multiple of 10,000:
    // 1,234,567 becomes 1,230,000 and then 307,500.
    uint32_t f = uint32_t(Feld_I32(entry + TE::Forderung)) / 10000 * 10000;
    int32_t years = 1;
    if (bid >= 0 && bid < 4) {
        const uint8_t terms = entry[TE::Laufzeit + bid];
        if (terms & 0x80) f /= 4;
        // Up to 12 months give 0 years and the plain wage, 13 to 24 months give 1 and 120 percent.
        // Without a valid bid the preset single year applies.
        years = (int32_t(terms & 0x7F) - 1) / 12;
    }
    const uint32_t asked = uint32_t(Feld_I32(entry + TE::Gehaltsforderung));
    if (fee) *fee = f;
    if (wage) *wage = asked * uint32_t(years * 20 + 100) / 10000 * 100;
}

void Gebot_Bewerten(int32_t slot, const uint8_t* entry, int32_t bid, uint32_t* fee_percent, uint32_t* wage_percent) {
    // The outputs stay untouched here, so callers should set them beforehand.
    if (!entry || bid < 0 || bid > 3) return;
    uint32_t asked_fee = 0, asked_wage = 0;
    Marktpreis_Berechnen(entry, &asked_fee, &asked_wage, bid);
    // An asking price of nothing is met by any bid.
    uint32_t fp = asked_fee ? uint32_t(uint64_t(Markt_Abloese(entry, bid)) * 100 / asked_fee) : 100;
    uint32_t wage = Markt_Gehalt(entry, bid);
    uint8_t m = Kein_Manager;
    const int16_t bidder = Markt_Bieter(entry, bid);
    if (bidder >= 0 && Ist_Manager_Verein(uint16_t(bidder), &m) && m <= 3) {
        // The bid's bonuses count as wage: a contract made of its wage, months and bonus bytes.
        uint8_t contract[Eintrag_Groesse] = {};
        Feld_I32_Setzen(contract + AE::Wert, int32_t(wage));
        contract[AE::Vertragsmonate] = entry[TE::Laufzeit + bid] & 0x7F;
        std::memcpy(contract + AE_Praemien, entry + TE::Praemien + 7 * bid, 7);
        const uint16_t pl = slot >= 0 && slot < Slot_Tabelle_Groesse ? Kader_Slots[slot] & 0x0FFF : Kein_Spieler;
        wage += uint32_t(Spieler_Praemien(m, -1, contract, pl, 1));
    }
    // Widened to 64 bits because the wage times 100 could overflow 32; a demand of 0 counts as
    // fully met.
    uint32_t wp = asked_wage ? uint32_t(uint64_t(wage) * 100 / asked_wage) : 100;
    // The fee limit is drawn anew on each call, so a bid between 90 and 100 percent may pass once
    // and fail the next time. The wage is held against the entry's own fixed minimum instead.
    if (uint32_t(Random_Range(90, 100)) > fp) fp = 0;
    if (entry[TE::Mindestgehalt] > wp) wp = 0;
    if (fee_percent) *fee_percent = fp;
    if (wage_percent) *wage_percent = wp;
}
