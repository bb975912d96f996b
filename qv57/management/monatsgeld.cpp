// Monthly income and expenses of a human manager's club, and the club standing.
#include "management/monatsgeld.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/vereinswerte.h"
#include "league/basisdaten.h"
#include "league/wettbewerb.h"
#include "league/welt.h"
#include "management/transfer_daten.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

namespace {

// Works out what a manager's club spends and earns in a month and how high the club stands.
// Expenses and income are each summed in 64 bits and then limited; with book set, the parts are
// also added to the manager's statistics, while without it the result is a forecast that includes
// further advertising and daily-event amounts. Benoetigte_Zuschauer turns the two forecasts into
// the attendance that would cover the gap. The standing combines league position, strength and
// titles, and can pay out prize money on the way.
constexpr int32_t kFixedCosts[14] = {2000, 10000, 10000, 8000, 4000, 20000, 2500, 2500, 2500, 2500, 2600, 2600, 2600, 2600};
constexpr int32_t kLevelCosts[8] = {13000, 9000, 9000, 8000, 1000, 1500, 1500, 2000};
constexpr int32_t kFacilityIncome[6] = {0, 5000, 5000, 4800, 2400, 8000};
// Months left in the season, the current one included: January has 6, June 1, and July starts
// again at 12.
constexpr int32_t kSeasonMonths[12] = {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7};
constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kGoals[4] = {0, 2, 4, 8};
// The weights do not rise with the class number: class 2 counts 3 and class 3 counts 2, which
// gives bases of 40 and 30 in Vereins_Ansehen.
constexpr int32_t kClassWeight[4] = {0, 1, 3, 2};
// The title competitions: record number, standing points, prize money.
constexpr struct {
    int32_t record, points, prize;
} kTitles[4] = {{0, 20, 400000}, {15, 30, 700000}, {19, 20, 1000000}, {21, 15, 850000}};

int current() { return Aktueller_Manager < 5 ? Aktueller_Manager : 0; }

const uint8_t* stadium_of(int32_t manager) {
    if (manager < 0 || manager > 4) return nullptr;
    const uint16_t club = Manager_Verein(manager);
    return club < Anzahl_Vereine ? Verein_Stadion[club] : nullptr;
}

int32_t youth_amount(int m, int k) {
    if (m < 0 || m > 3) return 0;
    return Feld_I32(Nachwuchs[m] + (k < 3 ? 16 + 4 * k : 28 + 4 * (k - 3)));
}

uint32_t u32(const uint8_t* p) { return uint32_t(Feld_I32(p)); }

// The expected place as the contracts count it: the projection, 11 when there is none.
int32_t projected_place(int32_t manager) {
    uint8_t outlook[24];
    const int32_t r = Platz_Moeglichkeiten(Manager_Verein(manager), 4, outlook);
    return r == 0 ? 11 : r + 1;
}

void news(int32_t m, const char* heading, const char* text) {
    // The heading is put in front of the text in place, so the text needs a writable buffer of the
    // full news size. Longer text is cut off.
    char t[News_Text_Groesse];
    std::snprintf(t, sizeof t, "%s", text);
    News_Text_Voranstellen(t, heading);
    News_Hinzufuegen(m, t);
}

}  // namespace

int32_t Saison_Restmonate(int32_t month) { return month >= 1 && month <= 12 ? kSeasonMonths[month - 1] : 12; }

int32_t Stadion_Kosten(int32_t manager) {
    const uint8_t* st = stadium_of(manager);
    if (!st) return 0;
    int32_t cost = 0;
    for (int32_t c : kFixedCosts) cost += c;
    // The fixed costs alone come to 74400, which a stadium with all levels at 0 still pays. The
    // low three bits of each level byte multiply its rate, so level 2 in the first one adds 26000.
    for (int i = 0; i < 8; ++i) cost += (st[74 + i] & 7) * kLevelCosts[i];
    return cost;
}

int32_t Stadion_Einnahmen() {
    const uint8_t* st = stadium_of(current());
    if (!st) return 0;
    int32_t income = 0;
    for (int i = 0; i < 6; ++i)
        if (st[i]) income += (st[30 + i] & 0x0F) * kFacilityIncome[i];
    return income;
}

// Estimates a month's share of a player's bonuses. Each is a percentage of his salary times how
// often it is expected in a year, divided by 12; 255 means no such bonus. A salary of 10000 at 10
// percent, expected 34 times, gives 34000 / 12 = 2833. Pass -1 as the place to have it projected
// here; a caller looping over a squad projects it once and hands it in.
int32_t Spieler_Praemien(int32_t manager, int32_t expected_place, const uint8_t* entry, uint16_t player,
                         int32_t adjust) {
    if (!entry || manager < 0 || manager > 4 || (player & 0x0FFF) >= Anzahl_Spieler) return 0;
    player &= 0x0FFF;
    if (expected_place == -1) expected_place = projected_place(manager);
    const uint32_t salary = u32(entry + AE::Wert);
    const uint32_t skills = Spieler_Skills[player];
    int32_t expected[3] = {kGoals[Spieler_Status[player] & 3], 34, 25};
    if (adjust) {
        uint16_t strength = 0;
        uint8_t count = 0;
        Mannschaftsstaerke(Manager_Verein(manager), 0x1F3, &strength, &count);
        // Compares the team's strength with the mean of two of the player's skills. A player 3
        // points weaker has the first expectation cut by 3 and the third from 25 to 10. A stronger
        // one gains at most 1 and 5, because the difference stops at -1.
        const int32_t d = std::max(int32_t(strength) - int32_t((skills >> 14 & 0x7F) + (skills >> 7 & 0x7F)) / 2, -1);
        expected[0] = std::max(expected[0] - d, 0);
        expected[2] = std::max(expected[2] - 5 * d, 0);
    }
    uint32_t total = 0;
    for (int k = 0; k < 3; ++k) {
        const uint32_t pct = entry[AE_Praemien + k] == 255 ? 0 : entry[AE_Praemien + k];
        total += pct * salary / 100 * uint32_t(expected[k]) / 12;
    }
    // A contract that ends within the season spreads its success bonus over its last months.
    const int32_t n = entry[AE::Vertragsmonate];
    // In March four months remain, so a contract with three months left adds a third of its
    // success bonus, while one with five left adds nothing yet.
    if (n && Saison_Restmonate(Date_Month) >= n)
        total += uint32_t(Erfolgspraemie(manager, entry, expected_place, 0) / n);
    return int32_t(total);
}

// The flags choose the parts: 1 bonuses, 2 salaries, 8 insurance, while 4 also posts salaries and
// insurance to the statistics. A part that is not chosen counts and posts as 0, and bonuses are
// not posted. Line-up entry i belongs to the i-th slot of the club's squad range, so both are
// walked with one index.
int32_t Spieler_Kosten(int32_t manager, int32_t flags) {
    if (manager < 0 || manager > 4) return 0;
    const uint16_t club = Manager_Verein(manager);
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    const int32_t place = flags & 1 ? projected_place(manager) : 0;
    int64_t total = 0;
    for (int i = 0; i < 24 && i < count; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const uint8_t* e = Aufstellung[manager][i];
        const uint16_t premium = uint16_t(e[AE_Praemienwort] | e[AE_Praemienwort + 1] << 8);
        // The insurance amount is the low 14 bits times 10, and bit 14 switches it off for this
        // player.
        const int32_t insurance = flags & 8 && !(premium & 0x4000) ? (premium & 0x3FFF) * 10 : 0;
        const int32_t salary = flags & 2 ? Feld_I32(e + AE::Wert) : 0;
        if (flags & 4) {
            Feld_Addieren(manager, MV::Gehaelter, salary);
            Feld_Addieren(manager, MV::Versicherungen, insurance);
        }
        const int32_t bonuses = flags & 1 ? Spieler_Praemien(manager, place, e, pl, 1) : 0;
        total += int64_t(salary) + bonuses + insurance;
    }
    return Betrag_Begrenzen(total);
}

// The sums run in 64 bits: a squad's wages and the contracts together may pass the 32-bit
// range, and the result is held to it.
int32_t Ausgaben_Berechnen(int32_t book) {
    const int m = current();
    const uint8_t* r = Manager_Daten[m];
    const int32_t stadium = Stadion_Kosten(m);
    int64_t costs = stadium;
    if (book) Feld_Addieren(m, MV::Stat_Stadion, stadium);
    for (int k = 0; k < 2; ++k) {
        const int32_t a = Feld_I32(r + MV::Werbung_1 + 4 * k);
        costs += a;
        if (book) Feld_Addieren(m, MV::Stat_Werbung + 4 * k, a);
    }
    const int32_t advertising = Betrag_Begrenzen(costs);
    // 14 is salaries, insurance and posting, 10 the same without posting. Bonuses are left out of
    // the monthly expenses here.
    costs += Spieler_Kosten(m, book ? 14 : 10);
    const int32_t players = Betrag_Begrenzen(costs);
    for (int k = 0; k < 6; ++k) {
        const int32_t a = youth_amount(m, k);
        costs += a;
        // The first three amounts share one statistics field, while the other three have a field
        // each.
        if (book) Feld_Addieren(m, k < 3 ? MV::Stat_Jugend : MV::Stat_Personal + 4 * (k - 3), a);
    }
    if (!book) costs -= Werbe_Saldo(m, 2, 0);
    const int32_t other = r[MV::Sonstige_Ausgaben] * 1000;
    costs += other;
    if (book) Feld_Addieren(m, MV::Stat_Sonstige, other);
    Trace_Printf("Okay Aus1:%d", m);
    Trace_Printf("Stadion:%d", stadium);
    Trace_Printf("xxx:%d", stadium);
    Trace_Printf("Werbe:%d", advertising);
    Trace_Printf("Spielerk:%d", players);
    Trace_Printf("Jugend:%d", Betrag_Begrenzen(costs));
    return std::max(Betrag_Begrenzen(costs), 0);
}

// Today's month. The calendar's fields hold the last date a page printed (a record's, a news
// item's), and the day's turn relies on them as they are: they are left so.
namespace {
int32_t heutiger_monat() {
    const uint8_t day = Date_Day, month = Date_Month, weekday = Date_Weekday, february = Feb_Days,
                  february_days = Month_Days[1];
    const uint16_t year = Date_Year;
    // Called for its effect on the date fields, with no text wanted. The month has to be read
    // before the saved values go back.
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    const int32_t today = Date_Month;
    Date_Day = day, Date_Month = month, Date_Weekday = weekday, Feb_Days = february;
    Month_Days[1] = february_days;
    Date_Year = year;
    return today;
}
}  // namespace

int32_t Einnahmen_Berechnen(int32_t book) {
    const int m = current();
    const int32_t facilities = Stadion_Einnahmen();
    int64_t income = facilities;
    if (book) Feld_Addieren(m, MV::Stat_Anlagen, facilities);
    for (int k = 0; k < 16; ++k) {
        // Sixteen places of 24 bytes each: 0-13 are the boards, 14 the shirt and 15 television,
        // which also selects the statistics field.
        const int32_t a = Feld_I32(Manager_Daten[m] + MD::Vertraege + 24 * k);
        income += a;
        if (book) Feld_Addieren(m, k < 14 ? MV::Stat_Banden : k == 14 ? MV::Stat_Trikot : MV::Stat_TV, a);
    }
    if (!book) {
        income += Werbe_Saldo(m, 1, 0);
        const int32_t month = heutiger_monat();
        const int32_t days = month >= 1 && month <= 12 ? kMonthDays[month - 1] : 30;
        // The forecast takes off the daily amount for each day of the month. February counts 28
        // days, and a month out of range counts 30.
        income -= int64_t(days) * Tagesereignis_Pruefen(0);
    }
    return Betrag_Begrenzen(income);
}

int32_t Benoetigte_Zuschauer() {
    const int m = current();
    // Spreads a year's shortfall over the home matches and the ticket price. With expenses of
    // 500000, income of 300000 and 600000 from the player costs, 3000000 is missing; 17 home
    // matches and a price of 15 make that 11764 spectators. A zero divisor is skipped, and a
    // surplus yields 0.
    int64_t d = (int64_t(Ausgaben_Berechnen(0)) - Einnahmen_Berechnen(0)) * 12 + Spieler_Kosten(m, 9);
    const int32_t home = Liga_Spieltage[Get_Liga(Manager_Verein(m)) % Anzahl_Ligen] / 2;
    if (home) d /= home;
    const int32_t price = Manager_Daten[m][MV::Eintrittspreis];
    if (price) d /= price;
    return std::max(Betrag_Begrenzen(d), 0);
}

// Rates a club from 0 to 100. With pay set, a human club's prizes are also booked and announced.
// Nothing here remembers a payment, so each further call with pay set pays again, and callers that
// just want the rating pass 0.
int32_t Vereins_Ansehen(uint16_t club, int32_t pay) {
    int32_t base = 10 * (1 + kClassWeight[Internationale_Klasse(club) & 3]);
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(club, &m) && m <= 3;
    if (club == Titeltraeger[0] && human) {
        base += 10;
        if (pay) {
            Video_Abspielen(9);
            news(m, "Riesenfete!", "Durch den Gewinn der Deutschen Meisterschaft erhalten Sie 700.000 DM.");
            // A negative amount credits the account, and the same sum is added as a positive
            // figure to the prize statistics.
            Konto_Buchen(m, -700000, true);
            Feld_Addieren(m, MV::Stat_Preise, 700000);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (Wettbewerb_U16(kTitles[i].record, WB::Sieger) != club) continue;
        base += kTitles[i].points;
        if (!pay || !human) continue;
        char amount[32] = {}, t[News_Text_Groesse];
        Format_Money(amount, kTitles[i].prize, 0x80, " DM");
        std::snprintf(t, sizeof t, "%s%s%s%s.", Text(1055), Text(579 + i), Text(1056), amount);
        news(m, "Geldregen!", t);
        Konto_Buchen(m, -kTitles[i].prize, true);
        Feld_Addieren(m, MV::Stat_Preise, kTitles[i].prize);
    }
    int32_t place = Get_Tabellenplatz(club);
    if (place < 0) place = 10;
    const int32_t level = Get_Liga_Ebene(club);
    uint16_t strength = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 0xFF, &strength, &count);
    int32_t v = (4 - level) * 22 + (20 - place);
    // League level and place give up to 40 points, strength a fifth of its value and the base four
    // fifths. Level 1, place 2, strength 80 and base 40 make 84 * 40 / 108 = 31, plus 16 and 32,
    // so 79. Several titles can push the sum past 100, hence the clamp.
    v = v * 40 / 108 + strength * 2 / 10 + base * 4 / 5;
    return std::clamp(v, 0, 100);
}
