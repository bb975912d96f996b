// The construction orders of the stadium pages.
#include "management/stadion_auftrag.h"

#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "management/stadion.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

// Prices and places building orders for the current manager's club and serves the data page's
// price sliders. An order passes fixed gates: it must be on offer, its list price is scaled by the
// caller's percentage d, and the payment must succeed before the order is recorded. Inner
// facilities and stand blocks also go through Bau_Eilangebot, which receives weeks and price by
// pointer and so has to come before the payment. The caller takes d from Bau_Rabatt, which gives
// the same row the same value until the seed or the manager's Beliebtheit changes.
int manager() {
    return Aktueller_Manager < 5 ? Aktueller_Manager : 0;
}

uint8_t* stadium() {
    const uint16_t c = Manager_Verein(manager());
    return c < Anzahl_Topvereine ? Verein_Stadion[c] : nullptr;
}

// The highest level inner facility 14 + n is offered: facilities 16 and 17 have one option only.
int32_t top_level(int32_t n) {
    return n < 2 ? 4 : 3;
}

}  // namespace

int32_t Bau_Rabatt(int32_t row) {
    // The discount only changes when the weekly processing renews the day's seed.
    Lcg_State = Zufall_Startwert;
    // Row 3 uses up three draws and takes the fourth, so asking again for the same row repeats its
    // number.
    for (int32_t i = 0; i < row; ++i) Random_Lcg(0, 100);
    // A Beliebtheit of 250 gives q = 2 and a draw bounded by 2 and 7; a draw of 4 returns 96, the
    // share still to pay.
    const int32_t q = Manager_U16(manager(), MS::Beliebtheit) / 100;
    return 100 - Random_Lcg(q, q + 5);
}

int32_t Innenanlagen_Optionen(int32_t n, const uint8_t* st) {
    if (!st || n < 0 || n > 7 || st[ST::Wochen + 14 + n]) return 0;
    const int32_t v = st[ST::Stufe_B + n];
    if (n == 2 || n == 3) return v == 0 ? 1 : 0;
    // The low three bits hold the finished level: n = 0 at level 1 leaves 4 - 1 = 3 options, n = 5
    // at level 3 leaves none.
    return std::max(0, top_level(n) - (v & 7));
}

int32_t Innenanlagen_Optionspreis(int32_t n, int32_t k) {
    return (k + 1) * Stadion_Posten[14 + n].preis;
}

bool Innenanlage_Bestellen(int32_t n, int32_t k, int32_t d) {
    uint8_t* st = stadium();
    // A missing stadium or running work yields 0 options, so this one test refuses those cases
    // too.
    if (!st || k < 0 || k >= Innenanlagen_Optionen(n, st)) return false;
    int32_t weeks = Stadion_Posten[14 + n].wochen;
    // The product is formed in 64 bits, because price times d could exceed 32 bits before the
    // division.
    int32_t price = int32_t(int64_t(Innenanlagen_Optionspreis(n, k)) * d / 100);
    Bau_Eilangebot(&weeks, &price);
    if (!Stadion_Bau_Bezahlen(price, 1)) return false;
    Innenanlage_Auftrag(st, n, k + 1, weeks);
    return true;
}

bool Tribuene_Bestellen(int32_t block, int32_t places, int32_t roof, int32_t upgrade, int32_t d) {
    uint8_t* st = stadium();
    if (!st || !Block_Ausbaubar(block)) return false;
    int32_t price = Tribuenen_Ausbau_Kosten(st, block, places, roof, upgrade);
    if (price == 0) return false;
    price = int32_t(int64_t(price) * d / 100);
    int32_t weeks = Stadion_Posten[22 + block].wochen;
    Bau_Eilangebot(&weeks, &price);
    if (!Stadion_Bau_Bezahlen(price, 0)) return false;
    // A wish for a roof alone may come with places = 0; the larger value wins, so a block is never
    // ordered smaller than it stands.
    Block_Auftrag(st, block, std::max(places, st[ST::Plaetze + block] * 1000), roof, upgrade, weeks);
    return true;
}

int32_t Tribuenen_Wunsch(int32_t block, int32_t answer) {
    const uint8_t* st = stadium();
    if (!st || block < 0 || block > 7) return 0;
    const int32_t current = st[ST::Plaetze + block] * 1000;
    // With 12 thousand standing and a maximum of 20, an answer of 25000 becomes 20000. std::clamp
    // requires the standing size not to exceed the maximum.
    return answer < 0 ? current : std::clamp(answer, current, Block_Maximum[block] * 1000);
}

int32_t Tribuenen_Wunsch_Eingeben(int32_t block, int32_t wanted) {
    const uint8_t* st = stadium();
    if (!st || block < 0 || block > 7) return 0;
    const int32_t current = st[ST::Plaetze + block] * 1000, top = Block_Maximum[block] * 1000;
    // A wish of 0 means none was entered so far; the entry then proposes one thousand more than
    // now, capped at the maximum.
    const int32_t proposed = wanted ? wanted : std::min(current + 1000, top);
    return Tribuenen_Wunsch(block, Rechner_Eingabe(Text(1118), current, top, proposed, 1, 1000, proposed));
}

bool Peripherie_Ausbaubar(int32_t row) {
    const uint8_t* st = stadium();
    if (!st || row < 0 || row > 7) return false;
    const int32_t f = Peripherie_Anlage[row], lv = st[ST::Stufe_A + f];
    // A level byte of 0x32 counts as 3 while work is running and as 2 otherwise, so a further
    // order builds on the ordered level.
    const int32_t level = st[ST::Wochen + f] ? lv >> 4 : lv & 0x0F;
    return level < Peripherie_Maximum[row];
}

int32_t Peripherie_Wochen(int32_t row) {
    const uint8_t* st = stadium();
    if (!st || row < 0 || row > 7) return 0;
    const int32_t f = Peripherie_Anlage[row];
    // Integer division: five weeks left add two.
    return Stadion_Posten[f].wochen + st[ST::Wochen + f] / 2;
}

bool Peripherie_Bestellen(int32_t row, int32_t d) {
    uint8_t* st = stadium();
    if (!st || !Peripherie_Ausbaubar(row)) return false;
    char question[128];
    std::snprintf(question, sizeof question,
                  "Der Ausbau w\x81rde %d Wochen in Anspruch nehmen.\rWollen Sie das ?",
                  Peripherie_Wochen(row));
    if (Manager_Dialog(0x200, question, 0x0101) != 1) return false;
    const int32_t f = Peripherie_Anlage[row];
    if (Stadion_Bau_Bezahlen(int32_t(int64_t(Stadion_Posten[f].preis) * d / 100), 1)) Anlage_Auftrag(st, f);
    return true;
}

namespace {

// Stores position + base in one byte of the manager's data; position 10 with base 5 stores 15. top
// + base has to fit into a byte.
bool store_byte(int offset, int32_t position, int32_t base, int32_t top) {
    if (position < 0 || position > top) return false;
    uint8_t& v = Manager_Daten[manager()][offset];
    if (v == position + base) return false;
    v = uint8_t(position + base);
    return true;
}

}  // namespace

bool Eintritt_Regler(int32_t position) {
    return store_byte(MS::Eintritt, position, 5, 30);
}

bool Dauerkarten_Regler(int32_t position) {
    const uint16_t c = Manager_Verein(manager());
    // The club is checked before the price table is indexed with it, so the order of these
    // conditions matters.
    if (position < 0 || position > 799 || c >= Anzahl_Vereine || Verein_Dauerkartenpreis[c] == position + 1)
        return false;
    Verein_Dauerkartenpreis[c] = uint16_t(position + 1);
    return true;
}

bool Topzuschlag_Regler(int32_t position) {
    return store_byte(MS::Topzuschlag, position, 1, 14);
}

int32_t Eintritt_Position() {
    // The clamp keeps a stored value outside 5-35 from placing the slider beyond its ends.
    return std::clamp(Manager_Daten[manager()][MS::Eintritt] - 5, 0, 30);
}

int32_t Dauerkarten_Position() {
    const uint16_t c = Manager_Verein(manager());
    return c < Anzahl_Vereine ? std::clamp(Verein_Dauerkartenpreis[c] - 1, 0, 799) : 0;
}

int32_t Topzuschlag_Position() {
    return std::clamp(Manager_Daten[manager()][MS::Topzuschlag] - 1, 0, 14);
}

int32_t Topzuschlag_Schalten() {
    uint8_t& on = Manager_Daten[manager()][MS::Topschalter];
    on = on ? 0 : 1;
    return on;
}
