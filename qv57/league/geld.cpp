// The periodic money processes of the season loop and the money figures the screens read.
#include "league/geld.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/system/common.h"

// Moves the managers' money on by day and by month and works out the figures for the finance
// screens. Konto_Buchen takes a cost as a positive amount, so income is passed to it negated,
// while the statistics fields are added to separately. Securities, interest and share prices go by
// the day; board income and agreement instalments go by the month. Zinsniveau feeds the securities
// offers, so a change shows only in offers generated afterwards. Most sums are cut to whole units
// at each division, so the order of multiplying and dividing is part of the result.
int32_t Zinsniveau = 60;
const uint8_t Banden_Faktor[6] = {15, 18, 21, 24, 27, 30};

namespace {

// 100 x 1.01^n cut to whole percent for n = 0-48 months (101 also for 0).
constexpr uint8_t Raten_Faktor[49] = {101, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                                      113, 114, 116, 117, 118, 119, 120, 122, 123, 124, 125, 126, 128,
                                      129, 130, 132, 133, 134, 136, 137, 138, 140, 141, 143, 144, 145,
                                      147, 148, 150, 151, 153, 154, 156, 158, 159, 161};

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

void add32(int m, int off, int32_t v) { Manager_I32_Setzen(m, off, Manager_I32(m, off) + v); }

int current() { return Aktueller_Manager < 5 ? Aktueller_Manager : 0; }

// Entry 2 starts 1912 + 24 = 1936 bytes into the record. An amount of 0 marks an entry free,
// whatever its other bytes hold.
uint8_t* paper(int m, int i) { return Manager_Daten[m] + MG::Wertpapiere + MG::Wertpapier_Groesse * i; }

int32_t board_income(int row, int col) { return Banden_Wert[row][col] * Banden_Faktor[row] / 10000; }

void news(int m, const char* heading, const char* before, int32_t amount, const char* after) {
    char text[News_Text_Groesse] = {};
    char money[48] = {};
    Format_Money(money, amount, 0x101, "");
    std::snprintf(text, sizeof text, "%s%s%s", before, money, after);
    News_Text_Voranstellen(text, heading);
    News_Hinzufuegen(m, text);
}

}  // namespace

// Five payees per payer, six words each: payer 2 with payee 3 starts at word (2 * 5 + 3) * 6 = 78.
// Numbers out of range give null, so callers bound their indices first.
int32_t* Zahlungsvertrag(int32_t payer, int32_t payee) {
    if (payer < 0 || payer > 3 || payee < 0 || payee > 4) return nullptr;
    return Zahlungsvertraege + (payer * 5 + payee) * 6;
}

// Each year's result is cut to whole units: 1000 at 65 per mille is 1065 after one year and 1134
// after two.
int32_t Zinseszins(int32_t amount, int32_t years, int32_t rate) {
    // Held to the money range each year: a long term at a high rate would leave it.
    for (int32_t y = 0; y < years; ++y) amount = Betrag_Begrenzen(int64_t(double(amount) * (rate + 1000) / 1000));
    return amount;
}

void Wertpapiere_Faellig() {
    // The current manager is switched for each payout and must be restored, or the program would
    // go on with the last one.
    const uint8_t saved = Aktueller_Manager;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        for (int i = 0; i < 10; ++i) {
            uint8_t* e = paper(m, i);
            // The due day must match exactly, so this has to run for each value of the day
            // counter; a paper whose day is skipped stays in the depot.
            if (!get32(e) || get32(e + 4) != Spieltag_Zaehler) continue;
            const int32_t value = Zinseszins(int32_t(get32(e)), e[9], e[8]);
            Konto_Buchen(uint8_t(m), -value, true);
            news(m, "Wertpapier f\x84llig!", "Ein Wertpapier kam zur Auszahlung. Ihnen werden ", value, " gutgeschrieben.");
            // Frees the entry for Wertpapier_Freier_Platz and rules out a second payout on the
            // same day.
            put32(e, 0);
        }
    }
    Aktueller_Manager = saved;
}

int32_t Wertpapier_Freier_Platz(int32_t manager) {
    if (manager < 0 || manager > 4) return 255;
    for (int i = 0; i < 10; ++i)
        if (!get32(paper(manager, i))) return i;
    return 255;
}

void Zinsniveau_Aendern() {
    // About half the calls shift the level by up to 5 either way. The loops below repeat because a
    // random step back may be 0.
    if (Random_Range(0, 1) == 0) Zinsniveau += Random_Lcg(0, 10) - 5;
    while (Zinsniveau > 90) Zinsniveau -= Random_Lcg(0, 5);
    while (Zinsniveau < 40) Zinsniveau += Random_Lcg(0, 5);
}

void Festgeld_Angebote_Erzeugen() {
    auto* offers = reinterpret_cast<uint8_t*>(Festgeld_Angebote);
    for (int i = 0; i < 10; ++i) {
        uint8_t* e = offers + 12 * i;
        put32(e, uint32_t(Random_Lcg(1, 10) * 100000));
        // The same layout as a paper held, since a purchase copies the offer into the depot.
        std::memset(e + 4, 0, 8);
        // The weight moves from the market level to a fixed 70 as the term grows. At level 60 the
        // one-year offer gets 60 + 2 = 62 and the ten-year one 6 + 63 + 2 = 71, each less 0 or 1.
        e[8] = uint8_t((10 - i) * Zinsniveau / 10 + i * 70 / 10 - Random_Lcg(0, 1) + 2);
        e[9] = uint8_t(i + 1);
        e[10] = uint8_t(Random_Range(0, 9));
    }
}

// The result is meant for the preview with book 0, which nets debit and credit interest and books
// nothing. When booking, it is only what the last manager's credit interest came to.
int32_t Tagesereignis_Pruefen(int32_t book) {
    int32_t s = 0;
    const int first = book ? 0 : current(), last = book ? 3 : current();
    for (int m = first; m <= last; ++m) {
        const int64_t balance = Manager_I32(m, MD::Kontostand), credit = Manager_I32(m, MD::Kreditrahmen);
        s = 0;
        if (balance < 0) {
            // 18 % a year beyond the credit line, 12 % on the credit used.
            const int64_t c = balance + credit;
            if (c < 0) s = int32_t(c * 18 / -36500);
            // With a balance of -150000 and a credit line of 100000, the 50000 beyond it cost 24
            // and the 100000 within it 32, together 56 for the day.
            s += int32_t(std::max(balance, -credit) * 12 / -36500);
            if (book) {
                add32(m, MG::Zinsen_Statistik, s);
                if (s) Konto_Buchen(uint8_t(m), s, true);
                // The debit interest is booked already; without the reset it would be booked again
                // below.
                s = 0;
            }
        } else {
            s = int32_t(balance / -36500);
        }
        // Savings earn 2 % a year on full ten-thousands: 1000000 brings 54 a day, 9999 brings
        // nothing.
        s += int32_t(int64_t(Manager_I32(m, MG::Ersparnisse) / 10000) * 20000 / -36500);
        if (!book) continue;
        add32(m, MG::Sonstige_Einnahmen, -s);
        if (s) Konto_Buchen(uint8_t(m), s, true);
        if (Manager_I32(m, MD::Kontostand) > 100000000) {
            const int32_t amount = 1000 * Random_Range(10000, 20000);
            char text[News_Text_Groesse] = {};
            char money[48] = {};
            Format_Money(money, amount, 0x101, "");
            std::snprintf(text, sizeof text, "%s%s%s", Text(1270), money, Text(1271));
            Spiel_Optionen[5] = 1;
            Konto_Buchen(uint8_t(m), amount, true);
            News_Bezug_Manager = Manager_Daten[m][MG::Bild_Variante];
            News_Text_Voranstellen(text, "Dumm gelaufen!");
            News_Hinzufuegen(m, text);
        }
    }
    return s;
}

void Aktienkurse_Tag() {
    for (auto& share : Aktien) put32(share + AK::Kurs, get32(share + AK::Kurs) + get32(share + AK::Kurs) * 3 / 10000);
    auto sign = [] { return Random_Lcg(0, 1) * 2 - 1; };
    auto clamp_price = [](int64_t p) { return uint32_t(std::clamp<int64_t>(p, 3000, 300000)); };
    for (int i = 0; i < 12; ++i) {
        uint8_t* a = Aktien[i];
        uint32_t price = get32(a + AK::Kurs);
        // The stored quote is the value index times 3. Index 10-1000 and price 3000-300000 stand 1
        // to 300, so h is the index that would match the price; the steps below let the two drift
        // apart and pull them together again.
        int32_t e = get16(a + AK::Notiz) / 3;
        const int32_t h = int32_t(price / 300), old_e = e;
        const uint32_t old_price = price;
        // 1-2. The trend.
        e = std::max(e + a[AK::Trend] - 1, 10);
        if (a[AK::Trend_Tage] > 0) --a[AK::Trend_Tage];
        // The index has already moved today, so a newly drawn trend first acts tomorrow.
        if (a[AK::Trend_Tage] == 0) {
            a[AK::Trend] = uint8_t(Random_Lcg(0, 1) * 2);
            a[AK::Trend_Tage] = uint8_t(a[AK::Trend] == 2 ? Random_Lcg(2, 9) : Random_Lcg(2, 8));
        }
        // 3-4. Jumps, rarer for the later shares.
        if (Random_Lcg(0, 400 - 25 * i) == 0) {
            // The bound tested above falls from 400 for share 0 to 125 for share 11. A jump is a
            // fifth to a half of the index, 40 to 100 points at 200, and three times in four the
            // price is reset around the new index.
            const int32_t jump = Random_Lcg(e / 5, e / 2);
            e += sign() * jump;
            if (Random_Lcg(0, 3) != 0) price = clamp_price(int64_t(e) * 300 + sign() * 3000);
        }
        if (Random_Lcg(0, 22 - i) == 0) {
            const int32_t step = Random_Lcg(2, 10);
            e += sign() * step;
            if (Random_Lcg(0, 3) == 0) {
                const int32_t d = Random_Lcg(2, 10) * 300;
                price = clamp_price(int64_t(price) + sign() * d);
            }
        }
        // 5-7. Back towards the price.
        if (Random_Lcg(0, 90) == 0 && std::abs(e - h) > 20) {
            const int32_t d = Random_Lcg(2, 10);
            e = h + sign() * d;
        }
        if (Random_Lcg(0, 1) == 0) e += Random_Lcg(0, 2) - 1;
        // Counters the trend's own step: a rising share above its price index loses the point
        // again, otherwise only on a coin toss. The next line mirrors this for a falling share.
        if ((e > h || Random_Lcg(0, 1) == 1) && a[AK::Trend] == 2) --e;
        if ((e < h || Random_Lcg(0, 1) == 1) && a[AK::Trend] == 0) ++e;
        // 8.
        std::memmove(a + AK::Verlauf, a + AK::Verlauf + 2, 86);
        // 9. The floor, and the split at the ceiling.
        if (e < 10 || price < 3000) e = 10, price = 3000;
        if (e > 1000 || price > 300000) {
            e = 1000, price = 300000;
            for (int m = 0; m < 4; ++m)
                put16(a + AK::Bestand + 2 * m, std::min<uint32_t>(65535, 2u * get16(a + AK::Bestand + 2 * m)));
        }
        // 10. A share near the floor never leaps to the top in one day.
        if (old_e < 30 && e >= 500) e = old_e, price = old_price;
        put32(a + AK::Kurs, price);
        put16(a + AK::Notiz, uint32_t(e * 3));
    }
}

int32_t Werbe_Saldo(int32_t manager, int32_t flags, int32_t months) {
    if (manager < 0 || manager > 3) return 0;
    int64_t sum = 0;
    if (flags & 1) {
        int64_t income = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 10; ++c)
                if (Banden_Besitzer[r * 10 + c] == manager + 1) income += board_income(r, c);
        sum += flags & 4 ? income * months : income;
    }
    auto times = [&](const int32_t* a) {
        // Only open months count: at 5000 a month with 9 of 12 paid, a look six months ahead takes
        // 3 * 5000 = 15000.
        const int32_t left = uint8_t(a[ZV::Monate]) - uint8_t(a[ZV::Gezahlt_Monate]);
        return flags & 4 ? int64_t(a[ZV::Rate]) * std::min(months, left) : int64_t(a[ZV::Rate]);
    };
    for (int j = 0; j <= Anzahl_Manager && j <= 4; ++j) {
        const int32_t* a = Zahlungsvertrag(manager, j);
        if (a[ZV::Rate] && (flags & 2)) sum -= times(a);
    }
    for (int i = 0; i < Anzahl_Manager && i < 4; ++i) {
        if (i == manager) continue;
        const int32_t* a = Zahlungsvertrag(i, manager + 1);
        if (a[ZV::Rate] && (flags & 1)) sum += times(a);
    }
    return int32_t(sum);
}

void Werbung_Monatsabrechnung() {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c) {
            for (int k = 0; k < Anzahl_Manager && k < 4; ++k) {
                const int32_t income = Banden_Besitzer[r * 10 + c] == k + 1 ? board_income(r, c) : 0;
                if (!income) continue;
                Konto_Buchen(uint8_t(k), -income, true);
                add32(k, MG::Sonstige_Einnahmen, income);
            }
            int32_t& value = Banden_Wert[r][c];
            // Worked left to right in whole numbers, about 0.25 % in steps of ten: 1000000 with a
            // draw of 10000 gains 2500. A value below 9000 does not grow.
            value += value / Random_Range(9000, 11000) * 25 / 10 * 10;
            Banden_Preis[r][c] = int32_t(int64_t(value) * 100 / Random_Range(95, 105));
        }
    for (int i = 0; i < Anzahl_Manager && i < 4; ++i)
        for (int j = 0; j <= Anzahl_Manager && j <= 4; ++j) {
            int32_t* a = Zahlungsvertrag(i, j);
            const int32_t d = a[ZV::Rate];
            if (!d) continue;
            Konto_Buchen(uint8_t(i), d, true);
            add32(i, MG::Vertrags_Ausgaben, d);
            if (j > 0) {
                add32(j - 1, MG::Sonstige_Einnahmen, d);
                Konto_Buchen(uint8_t(j - 1), -d, true);
            }
            a[ZV::Gezahlt] += d;
            a[ZV::Gezahlt_Monate] = uint8_t(a[ZV::Gezahlt_Monate] + 1);
            // The last instalment is booked before the entry is wiped. A rate of 0 then marks it
            // as unused for the loops here and in Werbe_Saldo.
            if (uint8_t(a[ZV::Gezahlt_Monate]) >= uint8_t(a[ZV::Monate])) std::fill(a, a + 6, 0);
        }
}

int32_t Vermoegen_Berechnen(int32_t mask, int32_t prices_off, int32_t payees) {
    const int m = current();
    if (mask == 32) mask = 0xBF;
    int64_t sum = 0;
    if (mask & 1) sum += Manager_I32(m, MD::Kontostand);
    if (mask & 2) sum += Manager_I32(m, MG::Ersparnisse);
    if ((mask & 4) && !prices_off)
        for (int b = 0; b < 60; ++b)
            if (Banden_Besitzer[b] == m + 1) sum += Banden_Wert[b / 10][b % 10];
    // current() can return 4, but shares and agreements have room for managers 0-3 only;
    // Zahlungsvertrag would give null.
    if ((mask & 8) && m < 4)
        for (const auto& share : Aktien) {
            const int64_t held = get16(share + AK::Bestand + 2 * m);
            sum += prices_off ? held : held * get16(share + AK::Notiz);
        }
    if ((mask & 16) && m < 4)
        for (int j = 0; j < 5; ++j) {
            if (!(payees >> j & 1)) continue;
            const int32_t* a = Zahlungsvertrag(m, j);
            // Asked for alone, agreements count as the sum still to be paid; together with other
            // parts, their full sum is subtracted.
            sum += mask == 16 ? int64_t(a[ZV::Gesamt]) - a[ZV::Gezahlt] : -int64_t(a[ZV::Gesamt]);
        }
    // Replaces what was added so far, so the credit line cannot be combined with the parts above.
    if (mask & 64) sum = Manager_I32(m, MD::Kreditrahmen);
    if (mask & 128)
        for (int i = 0; i < 10; ++i) sum += int32_t(get32(paper(m, i)));
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t Raten_Betrag(int32_t months, int32_t amount) {
    const int32_t f = Raten_Faktor[std::clamp(months, 0, 48)];
    const int64_t q1 = int64_t(amount) * f / 100 / 100, q2 = 10000 / (f - 100);
    // 100000 over 12 months has factor 112: q1 = 1120, q2 = 10000 / 12 = 833, instalment 9329. The
    // table starts at 101, so q2 never divides by zero.
    const int32_t result = int32_t(double(q1) * double(q2) / 100);
    return result == 0 && amount != 0 ? 1 : result;
}
