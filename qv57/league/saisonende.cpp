// The season prizes and the human managers' audit at the season turn.
#include "league/saisonende.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/woche.h"
#include "match/zuschauer.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "menus/warnlampen.h"

namespace {

// Prizes in 10,000 DM per home league and category (top scorer, top player, fair play).
constexpr uint8_t Praemien_Tabelle[5][3] = {{30, 20, 25}, {20, 15, 17}, {15, 10, 12}, {15, 10, 12}, {10, 7, 9}};
// The first player prize ranks by count A alone (bit 1), the second by counts A and B together
// (bits 1 and 2).
constexpr uint8_t Ranglisten_Flags[2] = {2, 6};
// Licence conditions per kind: count range and unit (above 1 in thousands of DM).
struct Auflage {
    uint8_t lo, hi, unit;
};
// Rows 0 to 2 end up in Auflagen_Neu, where the count shares a byte with the kind and has only
// five bits, so their hi must stay below 32. Row 3 is charged at once: 4 to 10 times 50,000 gives
// 200,000 to 500,000 DM.
constexpr Auflage Auflagen_Tabelle[4] = {{4, 8, 1}, {8, 15, 100}, {2, 6, 1}, {4, 10, 50}};
constexpr int32_t Ja_Nein = 0x0101;
// The standing's adjustment starts from the middle of its scale.
constexpr int32_t Faktor_Mitte = 100;

int32_t i32(int m, int off) { return Manager_I32(m, off); }
void set32(int m, int off, int32_t v) { Manager_I32_Setzen(m, off, v); }

// Builds a message in a fixed buffer. Text that no longer fits is cut off and a null pointer adds
// nothing, so the chain of calls needs no checks.
struct Text_Bau {
    char t[News_Text_Groesse] = {};
    Text_Bau& operator<<(const char* s) {
        std::strncat(t, s ? s : "", sizeof t - std::strlen(t) - 1);
        return *this;
    }
    Text_Bau& geld(int32_t amount) {
        char money[48] = {};
        Format_Money(money, amount, 0x101, "");
        return *this << money;
    }
    Text_Bau& zahl(int32_t n) {
        char s[16];
        std::snprintf(s, sizeof s, "%d", n);
        return *this << s;
    }
    void senden(int m, const char* heading) {
        News_Text_Voranstellen(t, heading);
        News_Hinzufuegen(m, t);
    }
};

// Taxes the profit in bands of 100,000: the first is free, the next four cost 10, 20, 30 and 40
// percent, and all above 500,000 costs half. A profit of 250,000 gives 0 + 10,000 + 10,000 =
// 20,000; zero or a loss gives 0.
int32_t tax_of(int32_t profit) {
    int32_t tax = 0;
    for (int k = 0; k < 6 && profit > 0; ++k) {
        const int32_t part = k < 5 ? std::min(profit, 100000) : profit;
        tax += part / 10 * k;
        profit -= part;
    }
    return tax;
}

// Both counts are six-bit fields packed among other bits, so each ranges from 0 to 63.
uint32_t count_a(uint16_t pl) { return Spieler_Status[pl] >> 2 & 63; }
uint32_t count_b(uint16_t pl) { return Spieler_Daten[pl] >> 18 & 63; }

// Settles one manager's season. The order matters: bonuses and licence conditions run before the
// balance is read, the credit rating comes before the tax, and the new reference balance is taken
// last. Aktueller_Manager must already be m, because Lizenzauflagen works on that and takes no
// argument.
void audit(int m) {
    uint8_t* R = Manager_Daten[m];
    set32(m, 3452, R[634]);
    std::memset(R + 1896, 0, 12);
    Nachwuchs_Saison(m);
    // Lizenzauflagen writes this only when it imposes a stored condition, so last season's would
    // otherwise remain.
    Auflagen_Neu[m] = 0;
    Lizenzauflagen();
    R[560] = 0;
    if (Anzahl_Manager > 1) R[557] = 0;
    const uint16_t club = Manager_Verein(m);
    const int32_t p = Get_Tabellenplatz(club);
    if (club < Anzahl_Vereine) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        for (int e = 0; e < 24 && e < count; ++e)
            if ((Kader_Slots[first + e] & 0x0FFF) < Anzahl_Spieler) Saisonbonus_Spieler(m, e, p, 1);
    }
    // 6. The season's result against the reported balance.
    set32(m, MD::Saldo_Referenz, i32(m, MD::Saldo_Referenz) + i32(m, MS::Vortrag));
    set32(m, MS::Vortrag, 0);
    const int32_t reported = i32(m, MD::Saldo_Saisonwende);
    // The season result is the balance less the reference, cut to whole hundreds towards zero:
    // 1,234,567 becomes 1,234,500. The subtraction runs in 64 bits so that it can't overflow.
    const int32_t g = int32_t((int64_t(i32(m, MD::Kontostand)) - i32(m, MD::Saldo_Referenz)) / 100 * 100);
    const int32_t d = int32_t(std::llabs(int64_t(g) - reported) / 200000);
    // 7-8. The credit rating and line.
    int32_t r = 0;
    // A loss costs rating points, one per 200,000 of deviation, only when it lies well below the
    // reported figure. With Schwierigkeit 3 the margin is 1,700,000: a loss of 2,000,000 against a
    // reported 0 costs 10 points.
    if (g < 0 && int64_t(g) - Schwierigkeit * 100000 + 2000000 < reported) r = -d;
    // A profit counts only from 2,300,000 below the reported figure to 700,000 above it. A profit
    // of 1,000,000 against a reported 600,000 earns 4 points less 2 for the deviation.
    if (g > 0 && std::llabs(int64_t(g) + 800000 - reported) < 1500000) r = g / 250000 - d;
    r = std::clamp(r + R[MS::Bonitaet], 0, 100);
    int32_t x = Faktor_Mitte;
    Faktoren_Anwenden(m, 3, &x);
    // Averages the rating with the adjusted factor: a rating of 60 and an untouched factor of 100
    // give 80, and so a credit line of 1,600,000.
    r = (r + std::clamp(x, 0, 200)) / 2;
    set32(m, MD::Kreditrahmen, r * 20000);
    Text_Bau credit;
    credit << Text(873);
    credit.geld(r * 20000) << Text(874);
    // The literal is split because the f would otherwise be read as another hex digit of the
    // escape.
    credit.senden(m, "Bonit\x84tspr\x81" "fung!");
    R[MS::Bonitaet] = uint8_t(r);
    // 9. The tax on a profit, and the question whether to dodge it.
    if (g > 100000) {
        int32_t tax = tax_of(g), fine = 0;
        // From 10,000,000 of tax, reached at a profit of 20,300,000, no question is asked and the
        // full sum is booked.
        if (tax < 10000000) {
            Text_Bau shown;
            shown << Text(875);
            shown.geld(g) << Text(876);
            shown.geld(tax) << ").";
            Manager_Dialog(m | 0x40, shown.t, 0x0000);
            if (Manager_Dialog(m, Text(877), Ja_Nein) == 1) {
                Text_Bau result;
                if (Random_Lcg(1, 10) < 8) {
                    Video_Abspielen(10 + Random_Range(1, 3));
                    result << Text(880);
                    result.geld(tax) << Text(881);
                    // A successful dodge leaves 60 to 90 percent of the tax, rounded down to tens:
                    // 20,000 with a draw of 7 becomes 14,000.
                    tax = tax / 10 * Random_Lcg(6, 9) / 10 * 10;
                    result << Text(882);
                    result.geld(tax);
                } else {
                    Video_Abspielen(14);
                    fine = Random_Range(1, 3) * 100000;
                    result << Text(878);
                    result.geld(fine) << Text(879);
                    std::memset(Manager_Werte + 60 * m + 40, 0, 10);
                    // The credit line was set from the rating before this loss and isn't lowered
                    // with it.
                    R[MS::Bonitaet] = uint8_t(std::max(0, R[MS::Bonitaet] - 10));
                }
                Manager_Dialog(m | 0x40, result.t, 0x0000);
            }
        }
        set32(m, MS::Letzter_Gewinn, g);
        // Stored without the fine, so a later refund is worked out from the tax alone.
        set32(m, MS::Steuer, tax);
        Konto_Buchen(uint8_t(m), tax + fine, true);
    }
    // 10. A weak season after a taxed one gives part of that tax back.
    const int32_t last = i32(m, MS::Letzter_Gewinn), paid = i32(m, MS::Steuer);
    // Testing last / 100 as well as last keeps the division below from dividing by zero.
    if (g < 100000 && last && paid && last / 100) {
        const int64_t s = std::max<int64_t>(int64_t(g) + last, 200000);
        // Taxes both seasons together, each with 100,000 free, at the rate of the taxed one. After
        // a profit of 500,000 taxed with 100,000, a loss of 100,000 leaves 200,000 taxable, so
        // 40,000 stays due and 60,000 comes back.
        const int64_t due = std::max<int64_t>(0, int64_t(paid / 100) * ((s - 200000) / 1000) / (last / 100) * 1000);
        const int64_t refund = paid - due;
        if (refund > 0) {
            // The refund goes to the account directly, past the statistics; the log keeps it.
            set32(m, MD::Kontostand, int32_t(i32(m, MD::Kontostand) + refund));
            Konto_Buchungen[m] -= refund;
            Text_Bau t;
            t << Text(883);
            t.geld(int32_t(refund));
            t.senden(m, "Steuerr\x81" "ckzahlung!");
        }
    }
    // 11.
    if (g <= 100000) set32(m, MS::Letzter_Gewinn, 0);
    set32(m, MD::Saldo_Saisonwende, 0);
    // Taken after the tax and refund have moved the balance, so that they don't count in the next
    // season's result.
    set32(m, MD::Saldo_Referenz, i32(m, MD::Kontostand));
    std::memset(R + MS::Saisonstatistik, 0, 72);
}

}  // namespace

void Spieler_Rangliste(int32_t league, int32_t flags, Ranglisten_Eintrag out[10]) {
    uint32_t values[10] = {};
    // Places that no player fills keep Kein_Spieler as slot and team, also for a league out of
    // range.
    for (int i = 0; i < 10; ++i) out[i] = {Kein_Spieler, Kein_Spieler, 0, 0};
    if (league < 0 || league >= Anzahl_Ligen) return;
    for (int c = 0; c < Liga_Groesse[league]; ++c) {
        const uint16_t club = uint16_t(Liga_Erster_Verein[league] + c);
        if ((flags & 1) && !Ist_Manager_Verein(club)) continue;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        for (int k = 0; k < count; ++k) {
            const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            const uint32_t a = flags & 2 ? count_a(pl) : 0, b = flags & 4 ? count_b(pl) : 0;
            const uint32_t value = a + b;
            if (!value) continue;
            // Equal values go behind those already listed, so on a tie the player met first, by
            // club and then squad order, stays ahead.
            int at = 0;
            while (at < 10 && values[at] >= value) ++at;
            if (at == 10) continue;
            for (int j = 9; j > at; --j) values[j] = values[j - 1], out[j] = out[j - 1];
            values[at] = value;
            out[at] = {uint16_t(first + k), club, uint16_t(a), uint16_t(b)};
        }
    }
}

// The two player prizes go to the club of the ranking's leader, the third to the fair play winner.
// Money and news follow only when that club belongs to a human manager.
void Saisonpraemien() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) {
            uint16_t team = Kein_Verein;
            if (i < 2) {
                Ranglisten_Eintrag list[10];
                Spieler_Rangliste(j, Ranglisten_Flags[i], list);
                team = list[0].team;
            } else {
                team = uint16_t(Fairplay_Sieger(j, 0));
            }
            const int32_t amount = Praemien_Tabelle[j][i] * 10000;
            for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
                if (Manager_Verein(m) != team) continue;
                Text_Bau t;
                t << Text(863) << Text(i < 2 ? 263 : 264) << Text(864) << Text(260 + i) << Text(865) << Liga_Name[j]
                  << Text(866);
                t.geld(amount);
                t.senden(m, "Saisonpr\x84mie!");
                Spiel_Optionen[5] = 1;
                // Konto_Buchen takes charges as positive amounts, so a prize is booked negative.
                Konto_Buchen(uint8_t(m), -amount, true);
            }
        }
}

void Lizenzauflagen() {
    const int m = Aktueller_Manager;
    if (m > 3) return;
    uint8_t* R = Manager_Daten[m];
    int64_t s = int64_t(Vermoegen_Berechnen(15, 0, 0)) - Vermoegen_Berechnen(16, 0, 0xFF) + Random_Lcg(500000, 1000000);
    if (Finanz_Pruefung(R)) return;
    if (Spiel_Optionen[0] < 3)
        Manager_I32_Setzen(m, MD::Saldo_Saisonwende, i32(m, MD::Kontostand) - i32(m, MD::Saldo_Referenz));
    // True when the real result is over 1,000,000 below the reported one. With Spiel_Optionen[0]
    // below 3 the report has just been set to the real result, so it stays false.
    const bool embellished =
        int64_t(i32(m, MD::Kontostand)) - i32(m, MD::Saldo_Referenz) < int64_t(i32(m, MD::Saldo_Saisonwende)) - 1000000;
    if (embellished && R[MS::Bonitaet] < 60) s -= 1500000;
    int32_t x = Faktor_Mitte;
    Faktoren_Anwenden(m, 2, &x);
    s += int64_t(std::clamp(x, 0, 200)) * 800 * R[MS::Bonitaet];
    // An embellished report is punished on an even draw; a score below -3,000,000 is punished
    // regardless.
    if (!((embellished && Random_Range(0, 1) == 1) || s < -3000000)) return;
    const int k = Random_Lcg(0, 3);
    const Auflage& a = Auflagen_Tabelle[k];
    const int32_t n = Random_Lcg(a.lo, a.hi);
    const int32_t amount = a.unit * n * (a.unit > 1 ? 1000 : 1);
    Text_Bau t;
    if (k == 0 || k == 3) t << Text(860);
    t << Text(252 + k);
    if (k == 1 || k == 3) t.geld(amount);
    else t.zahl(amount);
    t << Text(256 + k);
    if (k == 3) {
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(m), amount, true);
    } else {
        // The kind sits in the upper three bits and the count in the lower five, with kind 0
        // storing one less: kind 1 with 10 gives 74, kind 0 with 6 gives 37. Zero means no
        // condition.
        Auflagen_Neu[m] = uint8_t((k + 1) * 32 + (k == 0 ? n - 1 : n));
    }
    t.senden(m, "DFB Auflagen!");
}

// Places count from 0. The bonuses are tried from the best down, and one that pays nothing passes
// on to the next, so a champion without a title bonus can still get the one for the top five.
int32_t Saisonbonus_Spieler(int32_t manager, int32_t entry, int32_t place, int32_t pay) {
    const int L = Get_Liga(Manager_Verein(manager)) % Anzahl_Ligen;
    int32_t paid = 0;
    if (L == 0 && place == 0) paid = Praemie_Zahlen(manager, entry, 3, pay);
    if (!paid && place < 5) paid = Praemie_Zahlen(manager, entry, 4, pay);
    if (!paid && place < 10) paid = Praemie_Zahlen(manager, entry, 5, pay);
    if (!paid && place < Liga_Groesse[L] - Liga_Abstiegsplaetze[L]) paid = Praemie_Zahlen(manager, entry, 6, pay);
    return paid;
}

void Saisonabschluss_Finanzen() {
    const uint8_t saved = Aktueller_Manager;
    int32_t best = 99, candidate = -1;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        audit(m);
        const uint16_t club = Manager_Verein(m);
        const int32_t p = Get_Tabellenplatz(club);
        if (Get_Liga(club) == 0 && p < best) {
            // Only the best placed human manager of league 0 keeps the mark, so the one found
            // earlier loses it.
            if (candidate >= 0) Manager_Daten[candidate][MD::Kandidat] = 0;
            Manager_Daten[m][MD::Kandidat] = 1;
            candidate = m, best = p;
        }
    }
    Aktueller_Manager = saved;
    // Runs after every audit has fixed its reference balance, so this income belongs to the new
    // season.
    for (uint16_t club = 0; club < Anzahl_Topvereine; ++club) Dauerkarten_Einnahmen(club);
}
