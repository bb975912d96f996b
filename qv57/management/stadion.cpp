// The stadium model: attractiveness, block prices, order bookkeeping, payment and the season
// tickets that lose their places.
#include "management/stadion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/zuschauer.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

// The row number is also the item's position in the stadium record's condition and week bytes, so
// rows must not be reordered. Blocks start at row 22 and have weight 0, as they count towards
// attractiveness through their places instead.
const Stadion_Posten_Zeile Stadion_Posten[30] = {
    {2000000, 2, 45, 15, 30}, {1700000, 3, 30, 15, 22}, {1800000, 3, 28, 15, 22}, {1000000, 7, 40, 22, 30},
    {1100000, 6, 30, 13, 19}, {1800000, 2, 20, 15, 22}, {280000, 1, 6, 7, 12},    {280000, 1, 6, 7, 12},
    {280000, 1, 6, 7, 12},    {280000, 1, 6, 7, 12},    {350000, 1, 5, 7, 12},    {350000, 1, 5, 7, 12},
    {350000, 1, 5, 7, 12},    {350000, 1, 5, 7, 12},    {900000, 2, 15, 12, 16},  {750000, 1, 12, 12, 16},
    {1600000, 2, 25, 18, 22}, {1700000, 1, 20, 18, 22}, {350000, 1, 4, 3, 6},     {600000, 2, 7, 4, 7},
    {550000, 2, 9, 4, 7},     {700000, 3, 5, 5, 7},     {300000, 0, 30, 30, 50},  {350000, 0, 37, 30, 50},
    {300000, 0, 30, 30, 50},  {300000, 0, 25, 30, 50},  {300000, 0, 30, 30, 50},  {350000, 0, 37, 30, 50},
    {300000, 0, 30, 30, 50},  {300000, 0, 25, 30, 50}};
const uint8_t Block_Maximum[8] = {8, 12, 8, 10, 8, 12, 8, 10};
const uint8_t Innen_Maximum[8] = {4, 4, 1, 1, 3, 3, 3, 3};
const uint8_t Peripherie_Anlage[8] = {4, 0, 6, 10, 2, 3, 1, 5};
const uint8_t Peripherie_Maximum[8] = {4, 3, 4, 4, 1, 1, 1, 1};

namespace {

// Compensation per place and home match; the lower leagues pay the lowest price.
constexpr int32_t Entschaedigung_Preis[Anzahl_Ligen] = {20, 18, 16, 16, 15, 15, 15, 15, 15};

// Null when the manager's club has no stadium record, so callers must check. A manager number of 5
// or more falls back to manager 0.
uint8_t* stadium_of_current() {
    const uint16_t c = Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0);
    return c < Anzahl_Topvereine ? Verein_Stadion[c] : nullptr;
}

}  // namespace

int32_t Stadion_Attraktivitaet(uint16_t club, int32_t building_penalty, int32_t* roofed) {
    if (roofed) *roofed = 0;
    if (club >= Anzahl_Topvereine) return 0;
    // With this option set the stadium record is ignored: the league level alone decides, 20
    // points less per level, and roofed stays 0.
    if (Spiel_Optionen[0] == 1) return 80 - 20 * Get_Liga_Ebene(club);
    const uint8_t* st = Verein_Stadion[club];
    int32_t b = 20;
    for (int i = 0; i < 22; ++i) {
        // A condition of 0 means the item is absent and adds nothing, whatever its level byte
        // says.
        if (!st[i]) continue;
        int32_t level;
        if (i < 14 || i == 16 || i == 17)
            level = Anlagen_Stufe(i, st);
        else
            level = st[ST::Stufe_B + i - 14] & 7;
        b += Stadion_Posten[i].gewicht * level;
    }
    int32_t penalty = 0, upgraded = 0, roof = 0, total = 0;
    for (int k = 0; k < 8; ++k) {
        // A block under construction counts neither in the total nor in the upgraded and roofed
        // shares. It costs 10 to 12 percent only when the caller asks for the penalty, which also
        // makes the result vary between calls.
        if (st[ST::Wochen + 22 + k]) {
            if (building_penalty) penalty += Random_Range(10, 12);
            continue;
        }
        total += st[ST::Plaetze + k];
        if (st[ST::Flags + k] & 1) upgraded += st[ST::Plaetze + k];
        if (st[ST::Flags + k] & 2) roof += st[ST::Plaetze + k];
    }
    // Eight blocks at 12 percent make 96, so the factor stays positive. The penalty reduces only
    // the facility points, not the shares added below.
    b = (100 - penalty) * b / 100;
    // With each block under construction the total is 0, and both shares must become 0 without a
    // division.
    const int32_t u = total ? upgraded * 100 / total : 0, r = total ? roof * 100 / total : 0;
    if (roofed) *roofed = r;
    // Facility points of 60 with 40 percent upgraded and 80 percent roofed give 60 + 10 + 5 = 75,
    // then 59 + 24 = 83.
    return (b + u / 4 + r / 16) * 90 / 114 + 24;
}

bool Block_Ausbaubar(int32_t block) {
    const uint8_t* st = stadium_of_current();
    if (!st || block < 0 || block > 7 || st[ST::Wochen + 22 + block]) return false;
    // A block at its maximum size can still take an order while it lacks the roof or the upgrade.
    return st[ST::Plaetze + block] < Block_Maximum[block] || (st[ST::Flags + block] & 3) != 3;
}

void Innenanlagen_Ausbaubar(uint16_t club, uint8_t* flags) {
    // The caller provides eight bytes. A club without a stadium record gets 1 throughout, and the
    // range check comes first so that no record is read for it.
    for (int i = 0; i < 8; ++i)
        flags[i] =
            club < Anzahl_Topvereine && Verein_Stadion[club][ST::Stufe_B + i] == Innen_Maximum[i] ? 0 : 1;
}

int32_t Tribuenen_Ausbau_Kosten(const uint8_t* stadium, int32_t block, int32_t places, int32_t roof,
                                int32_t upgrade) {
    if (!stadium || block < 0 || block > 7) return 0;
    // Asking for fewer places than the block has is priced like keeping its size, so the price
    // never turns negative.
    const int32_t c = stadium[ST::Plaetze + block] * 1000, w = std::max(places, c);
    const int32_t p = Stadion_Posten[22 + block].preis, flags = stadium[ST::Flags + block];
    int32_t price = w > c ? (w - c) / 1000 * p : 0;
    // A block that already has the feature pays only for its new places, otherwise for all of
    // them. Block 0 going from 4,000 to 6,000 places costs 600,000, plus 270,000 for the upgrade
    // if it is already upgraded, plus 540,000 for a first roof.
    if (upgrade) price += p * ((flags & 1) ? (w - c) / 1000 : w / 1000) * 45 / 100;
    if (roof) price += p * ((flags & 2) ? (w - c) / 1000 : w / 1000) * 30 / 100;
    return price;
}

char* Tribuenen_Ausbau_Kosten_Text(char* text, const uint8_t* stadium, int32_t block, int32_t places,
                                   int32_t roof, int32_t upgrade) {
    return Format_Money(text, Tribuenen_Ausbau_Kosten(stadium, block, places, roof, upgrade), 0x181, "");
}

bool Stadion_Bau_Bezahlen(int32_t price, int32_t sponsor_allowed) {
    const int m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    const uint8_t s = Manager_Daten[m][MS::Bau_Sponsor];
    int32_t share = 0;
    // A negative balance never covers a price.
    if (sponsor_allowed && s && Manager_I32(m, MD::Kontostand) >= price) {
        // Size class 2 gives a limit of 676,000. Below it the sponsor pays 30 to 100 percent by
        // his share class; from the limit on he pays only 10, 15 or 20 percent.
        const int32_t limit = ((s >> 2) & 7) * 325000 + 26000;
        char msg[256], a[32], b[32];
        if (price < limit) {
            share = int32_t(int64_t(price) * ((((s >> 5) & 7) + 3) * 10) / 100);
            std::snprintf(msg, sizeof msg, "%s%s%s%s.", Text(1031), Format_Money(a, share, 0x181, ""),
                          Text(1121), Format_Money(b, price, 0x181, ""));
        } else {
            const int32_t percent = Random_Range(2, 4) * 5;
            share = int32_t(int64_t(price) * percent / 100);
            std::snprintf(msg, sizeof msg,
                          "Der Sponsor f\x81hlt sich ausgenutzt. Er zahlt nur %d Prozent der Kaufsumme...",
                          percent);
        }
        Manager_Hinweis(m, msg);
        // Only the remainder is booked, although the balance had to cover the full price for the
        // sponsor to step in at all.
        price -= share;
    }
    Spiel_Optionen[5] = 1;
    const bool paid = Konto_Buchen(uint8_t(m), price, false);
    // The sponsor serves the order that was booked, not one refused.
    if (paid && share) Manager_Daten[m][MS::Bau_Sponsor] = 0;
    // On false nothing was paid and the sponsor is kept, so the caller must not record the order.
    return paid;
}

void Bau_Eilangebot(int32_t* weeks, int32_t* price) {
    const int32_t s = Random_Range(6, 14);
    char msg[256];
    std::snprintf(msg, sizeof msg, "%s%d%s", Text(1119), s, Text(1120));
    // Any answer but 1 leaves both values alone. On yes the price rises by the s percent named in
    // the message, and between an eighth and half of the weeks is cut: 16 weeks lose 2 to 8. Very
    // short orders may lose none, as 5 / 8 is 0.
    if (Manager_Dialog(0x204, msg, 0x0101) != 1) return;
    *price = int32_t(int64_t(100 + s) * *price / 100);
    *weeks -= Random_Range(*weeks / 8, *weeks / 2);
}

void Dauerkarten_Entschaedigung(uint16_t club, uint8_t* stadium) {
    if (club >= Anzahl_Topvereine || !stadium) return;
    int32_t total = 0;
    for (int k = 0; k < 8; ++k)
        if (!stadium[ST::Wochen + 22 + k]) total += stadium[ST::Plaetze + k];
    // Stored in thousands and capped to fit the byte; the season tickets below are compared with
    // the uncapped sum.
    stadium[ST::Gesamt] = uint8_t(std::min(total, 255));
    // Counted in single places: 30,000 tickets against a total of 28 leave an excess of 2,000.
    const int32_t excess = int32_t(Verein_Dauerkarten[club]) - total * 1000;
    uint8_t m = Kein_Manager;
    // Clubs without a human manager keep their ticket count even when it exceeds the places.
    if (excess <= 0 || !Ist_Manager_Verein(club, &m) || m > 3) return;
    const int league = Get_Liga(club) % Anzahl_Ligen;
    // No payment once the season's first half is over.
    const int32_t factor = std::max(0, std::min(15, 17 - int32_t(Liga_Spieltag[league])));
    // In the first league on matchday 5 the factor is 17 - 5 = 12, so 1,000 lost places cost 20 *
    // 12 * 1,000 = 240,000 DM. The factor stops at 15 for the earliest matchdays and is 0 from
    // matchday 17 on.
    const int32_t amount = Entschaedigung_Preis[league] * factor * excess;
    if (amount > 0) {
        char msg[256], a[32];
        std::snprintf(
            msg, sizeof msg,
            "Da nicht mehr alle Dauerkartenbesitzer Platz im Stadion haben, Zahlen Sie %s Entsch\x84"
            "digung.",
            Format_Money(a, amount, 0x181, ""));
        Manager_Hinweis(m, msg);
        Spiel_Optionen[5] = 1;
        Konto_Buchen(m, amount, true);
    }
    // The tickets are cut even when no compensation was due; a later call then finds no excess and
    // does not charge again.
    Verein_Dauerkarten[club] = uint16_t(total * 1000);
}

void Innenanlage_Auftrag(uint8_t* stadium, int32_t i, int32_t k, int32_t weeks) {
    if (!stadium || i < 0 || i > 7) return;
    uint8_t& lv = stadium[ST::Stufe_B + i];
    // At least one week, because 0 marks an item that is not under construction.
    stadium[ST::Wochen + 14 + i] = uint8_t(std::clamp(weeks, 1, 255));
    // The current level stays in the low nibble and the target goes into the high one: level 2
    // raised by 1 becomes 0x32.
    lv = uint8_t((lv & 0x0F) | ((lv & 7) + k) << 4);
}

void Anlage_Auftrag(uint8_t* stadium, int32_t f) {
    if (!stadium || f < 0 || f > 13) return;
    uint8_t& lv = stadium[ST::Stufe_A + f];
    uint8_t& w = stadium[ST::Wochen + f];
    int32_t ordered;
    // An order in progress is extended: its remaining weeks are halved before the new duration is
    // added, and the level counts on from the ordered one. Facility 1 with 10 weeks left gets 5 +
    // 30 = 35. Facility 0 depends on this, since its current level is cleared by the first order.
    if (w) {
        w = uint8_t(w / 2);
        ordered = (lv >> 4) + 1;
    } else {
        ordered = (lv & 0x0F) + 1;
    }
    lv = uint8_t((lv & 0x0F) | (std::min(ordered, 15) << 4));
    w = uint8_t(std::min(w + Stadion_Posten[f].wochen, 255));
    // The main stand is out of use while it is rebuilt.
    if (f == 0) lv &= 0xF0;
}

void Block_Auftrag(uint8_t* stadium, int32_t block, int32_t places, int32_t roof, int32_t upgrade,
                   int32_t weeks) {
    if (!stadium || block < 0 || block > 7) return;
    // The weeks must be set before the settlement at the end, which leaves out blocks under
    // construction; otherwise this block's places would still count.
    stadium[ST::Wochen + 22 + block] = uint8_t(std::clamp(weeks, 1, 255));
    // The wanted state goes into bits 4 and 5, beside the current flags: roof and upgrade ordered
    // for an upgraded block give 0x31.
    stadium[ST::Flags + block] =
        uint8_t((stadium[ST::Flags + block] & 0x0F) | ((roof ? 2 : 0) + (upgrade ? 1 : 0)) << 4);
    // Whole thousands only, so 6,500 places become 6. The current places are not changed here.
    stadium[ST::Ziel + block] = uint8_t(std::clamp(places / 1000, 0, int32_t(Block_Maximum[block])));
    // The record passed in must belong to the current manager's club, because the tickets settled
    // are those of that club.
    Dauerkarten_Entschaedigung(Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0), stadium);
}
