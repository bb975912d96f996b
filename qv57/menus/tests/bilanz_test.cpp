// The projected balance: the months table, the three views over known booked amounts, the
// sponsor estimate, corrections, the edits' limits, the stored page and the day handler's form.
#include "menus/bilanz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "management/monatsgeld.h"
#include "match/zuschauer.h"
#include "menus/verein_menue.h"
#include "menus_fixture.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

namespace {

// The number entry's answer and what it was asked.
int32_t g_answer = -1;
struct Asked {
    int32_t max = 0, first = 0, factor = 0, step = 0, start = 0;
} g_asked;
int32_t entry(const char*, int32_t, int32_t max, int32_t first, int32_t factor, int32_t step, int32_t start) {
    g_asked = {max, first, factor, step, start};
    return g_answer;
}

class Balance : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
        Aktueller_Manager = 0;
        Rechner_Statt = entry;
        g_answer = -1;
        blank();
    }
    void TearDown() override {
        Rechner_Statt = nullptr;
        Bilanz_Modus = 2;
        GameTest::TearDown();
    }
    static void put(int offset, int32_t v) { Manager_I32_Setzen(0, offset, v); }
    // A manager whose every projected amount is known: nothing booked, no sponsors, no youth,
    // no staff, a positive balance without interest, no savings.
    void blank() {
        uint8_t* r = Manager_Daten[0];
        std::memset(r + MB::Gebucht, 0, 72);
        std::memset(r + MB::Seite, 0, 80);
        std::memset(r + MB::Werbung, 0, 16 * 24);
        std::memset(r + MB::Investition, 0, 12);
        std::memset(r + MB::Gehalt_Basis, 0, 12);
        std::memset(r + MB::Heimspiele, 0, 3);
        put(MB::Monat_A, 0), put(MB::Monat_B, 0), put(MB::Abzug, 0), put(MB::Saison_Heimspiele, 0);
        put(MD::Kontostand, 0), put(MG::Ersparnisse, 0);
        std::memset(Nachwuchs[0] + 16, 0, 24);
        r[MB::Eintritt] = 20;
        r[MB::Zuschauer_Anzahl] = 0;
        Spieltag_Zaehler = 0;
        Saison_Tag = 0;
    }
    // The work record as after the page was built, in the given view and recompute mode.
    int32_t project(int32_t view, uint8_t mode, int32_t attendance = 10000) {
        put(MB::Ansicht, view);
        Bilanz_Holen();
        Bilanz_Werte.liga_heimspiele = 17;
        Bilanz_Werte.weitere_heimspiele = 2;
        Bilanz_Werte.zuschauer = attendance;
        Bilanz_Werte.eintritt = 20;
        std::fill(std::begin(Bilanz_Werte.korrektur), std::end(Bilanz_Werte.korrektur), 0);
        Bilanz_Modus = mode;
        return Bilanz_Berechnen(1, 0);
    }
    // Everything but the ticket income, as the league model and club economy give it for a
    // month (the stadium, squad and interest services are the record's oracles).
    static int64_t monthly_expenses() {
        return int64_t(Spieler_Kosten(0, 11)) + Stadion_Kosten(0);
    }
};

TEST_F(Balance, MonthsLeftInTheSeason) {
    struct {
        uint32_t day;
        int32_t months;
    } const cases[] = {{0, 12}, {28, 11}, {181, 6}, {331, 2}, {332, 1}, {362, 0}, {363, 12}};
    for (const auto& c : cases) {
        Spieltag_Zaehler = c.day;
        EXPECT_EQ(Bilanz_Monate(), c.months) << "day " << c.day;
    }
}

TEST_F(Balance, ViewsCountTheirHomeMatchesAndMonths) {
    put(MB::Gebucht + 12, 150000);  // ticket income booked so far
    put(MB::Gebucht + 4 * 8, 70000);
    Manager_Daten[0][MB::Heimspiele] = 3;
    // "Zukunft": nothing booked counts, twelve months, all 19 home matches.
    project(2, 2);
    EXPECT_EQ(Bilanz_Werte.monate, 12);
    EXPECT_EQ(Bilanz_Werte.posten[3], 19 * 20 * 10000);
    EXPECT_EQ(Bilanz_Werte.posten[8], 12 * Stadion_Kosten(0));
    // "Bisher": only the booked amounts, no home matches, nothing projected.
    project(0, 2);
    EXPECT_EQ(Bilanz_Werte.posten[3], 150000);
    EXPECT_EQ(Bilanz_Werte.posten[8], 70000);
    // "Real": the booked base, the home matches still to play, the season tickets deducted.
    const int32_t tickets = Verein_Dauerkarten[Manager_Verein(0)];
    project(1, 2);
    const int64_t d = int64_t(17 - 3) * 20 * (std::min(int32_t(tickets), 10000) * 70 / 100);
    EXPECT_EQ(Bilanz_Werte.monate, 12);
    EXPECT_EQ(Bilanz_Werte.posten[3], std::max<int64_t>(0, 150000 + int64_t(19 - 3) * 20 * 10000 - d));
    EXPECT_EQ(Bilanz_Werte.posten[8], 70000 + 12 * Stadion_Kosten(0));
}

TEST_F(Balance, OnFirstJulyNothingIsProjected) {
    Spieltag_Zaehler = 362;
    put(MB::Gebucht + 12, 90000);
    project(1, 2);
    EXPECT_EQ(Bilanz_Werte.monate, 0);
    EXPECT_EQ(Bilanz_Werte.posten[3], 90000 + 19 * 20 * 10000 - [] {
        const int32_t t = Verein_Dauerkarten[Manager_Verein(0)];
        return int32_t(17 * 20 * (std::min(t, 10000) * 70 / 100));
    }()) << "the home matches still count, the months do not";
    EXPECT_EQ(Bilanz_Werte.posten[8], 0);
}

TEST_F(Balance, SponsorEstimateForPartlyFilledPlaces) {
    struct {
        int filled;
        int64_t item1;
    } const cases[] = {
        {0, 0},
        {7, 12 * 7 * 1000 + (12 * 7 * 1000 / 7 * 7 / 12) * 80 / 100 * 12},
        {14, 12 * 14 * 1000},
    };
    // A default game: the club career (game mode word 1) at the full game's level 3.
    const int32_t careers = Spielmodus;
    const uint8_t level = Spiel_Optionen[0];
    Spielmodus = 1;
    Spiel_Optionen[0] = 3;
    for (const auto& c : cases) {
        std::memset(Manager_Daten[0] + MB::Werbung, 0, 14 * 24);
        for (int e = 0; e < c.filled; ++e) put(MB::Werbung + 24 * e, 1000);
        project(2, 2);
        EXPECT_EQ(Bilanz_Werte.posten[1], c.item1) << c.filled << " places";
    }
    // The simple game (game-mode byte 1) has fixed sponsor income: every place counts as filled.
    Spiel_Optionen[0] = 1;
    for (int e = 7; e < 14; ++e) put(MB::Werbung + 24 * e, 0);
    project(2, 2);
    EXPECT_EQ(Bilanz_Werte.posten[1], 12 * 7 * 1000) << "no estimate in the simple game";
    Spielmodus = careers;
    Spiel_Optionen[0] = level;
}

TEST_F(Balance, YouthAndStaffAndInvestmentsCountMonthly) {
    const int32_t funding[3] = {2400, 4800, 6000}, staff[3] = {10000, 10000, 10000};
    std::memcpy(Nachwuchs[0] + 16, funding, 12);
    std::memcpy(Nachwuchs[0] + 28, staff, 12);
    put(MB::Investition + 4, 3000), put(MB::Investition + 8, 4000);
    project(2, 2);
    EXPECT_EQ(Bilanz_Werte.posten[9], 12 * (2400 + 4800 + 6000));
    for (int i = 10; i <= 12; ++i) EXPECT_EQ(Bilanz_Werte.posten[i], 12 * 10000);
    EXPECT_EQ(Bilanz_Werte.posten[14], 12 * 3000);
    EXPECT_EQ(Bilanz_Werte.posten[15], 12 * 4000);
    EXPECT_EQ(Bilanz_Werte.posten[7], 12 * Spieler_Kosten(0, 11));
}

TEST_F(Balance, InterestGoesToItemsFiveAndSixteen) {
    put(MD::Kontostand, 3650000);  // earns interest
    project(2, 2);
    const int32_t daily = Tagesereignis_Pruefen(0);
    ASSERT_LT(daily, 0);
    EXPECT_EQ(Bilanz_Werte.posten[5], -int64_t(daily) * 365 + Werbe_Saldo(0, 5, 12));
    put(MD::Kontostand, -3650000);  // pays it
    project(2, 2);
    const int32_t cost = Tagesereignis_Pruefen(0);
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Bilanz_Werte.posten[16], std::max<int64_t>(0, int64_t(cost) * 365 - Werbe_Saldo(0, 6, 12)));
}

TEST_F(Balance, ProjectionIsTheSameHoweverOftenItRuns) {
    put(MB::Gebucht + 12, 40000);
    project(1, 2);
    const int32_t item3 = Bilanz_Werte.posten[3], result = Manager_I32(0, MB::Ergebnis);
    for (int i = 0; i < 3; ++i) {
        Bilanz_Modus = 0;
        Bilanz_Berechnen(1, 0);
        EXPECT_EQ(Bilanz_Werte.posten[3], item3);
        EXPECT_EQ(Manager_I32(0, MB::Ergebnis), result);
    }
}

TEST_F(Balance, ResultIsCappedAndStoredSigned) {
    put(MB::Gebucht, 60000000), put(MB::Gebucht + 4, 60000000);
    EXPECT_EQ(project(0, 2), 1);
    EXPECT_EQ(Bilanz_Werte.ergebnis, 99999999);
    EXPECT_EQ(Manager_I32(0, MB::Ergebnis), 99999999);
    blank();
    put(MB::Gebucht + 4 * 8, 250000);
    put(MB::Abzug, 50000);
    EXPECT_EQ(project(0, 2), 0);
    EXPECT_EQ(Manager_I32(0, MB::Ergebnis), -300000) << "the deduction counts in the booked views";
}

TEST_F(Balance, EditsChangeCorrectionsByTheMonthsLeft) {
    Spieltag_Zaehler = 181;  // 1 January: six months left
    project(1, 2);
    const int32_t old = Bilanz_Werte.posten[20 - 13 + 2];  // item 9, right-column row 22
    g_answer = old + 120000;
    Bilanz_Wert_Aendern(22);
    EXPECT_EQ(g_asked.max, 2000000);
    EXPECT_EQ(g_asked.first, 200000);
    EXPECT_EQ(g_asked.step, 400000);
    EXPECT_EQ(Bilanz_Werte.korrektur[9], 120000 * 6 / 12);
    EXPECT_EQ(Bilanz_Werte.posten[9], old + 120000);
    // A full recomputation adds the correction back over the months left.
    Bilanz_Modus = 2;
    Bilanz_Berechnen(1, 0);
    EXPECT_EQ(Bilanz_Werte.posten[9], old + 120000);
    // A cancelled entry changes nothing; the attendance has its own limits and presets.
    g_answer = -1;
    Bilanz_Wert_Aendern(22);
    EXPECT_EQ(Bilanz_Werte.korrektur[9], 60000);
    Bilanz_Werte.zuschauer = 0;
    Bilanz_Wert_Aendern(18);
    const int32_t c = Verein_Stadion[Manager_Verein(0)][Stadion_Groesse - 1];
    EXPECT_EQ(g_asked.max, 100000);
    EXPECT_EQ(g_asked.first, c * 400);
    EXPECT_EQ(g_asked.step, c * 100);
}

TEST_F(Balance, BisherRefusesEdits) {
    project(0, 2);
    Dialog_Antworten = Dialog_Skript{};
    g_answer = 5;
    Bilanz_Wert_Aendern(17);
    EXPECT_EQ(Bilanz_Werte.weitere_heimspiele, 2);
    ASSERT_FALSE(Dialog_Antworten.Texte.empty());
    EXPECT_NE(Dialog_Antworten.Texte.back().find("Bisher"), std::string::npos);
}

TEST_F(Balance, StoredPageIsEmptyWhileOpenAndBackOnRelease) {
    for (int i = 0; i < 20; ++i) put(MB::Seite + 4 * i, 1000 + i);
    Bilanz_Holen();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Manager_I32(0, MB::Seite + 4 * i), 0);
    EXPECT_EQ(Bilanz_Werte.posten[17], 1017);
    EXPECT_EQ(Bilanz_Werte.weitere_heimspiele, 1019);
    Verein_Seiten_Freigeben();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Manager_I32(0, MB::Seite + 4 * i), 1000 + i);
    // Releasing again without the page open leaves the record alone.
    put(MB::Seite, 7);
    Verein_Seiten_Freigeben();
    EXPECT_EQ(Manager_I32(0, MB::Seite), 7);
}

TEST_F(Balance, DayHandlerFormStoresTheRealProjection) {
    put(MB::Weitere_Heimspiele, 3);
    put(MB::Zuschauer_Plan, 8000);
    put(MB::Ansicht, 2);
    for (int i = 0; i < 18; ++i) put(MB::Seite + 4 * i, 555);  // the page's items, not corrections
    Bilanz_Modus = 1;
    Bilanz_Berechnen(0, 1);
    EXPECT_EQ(Bilanz_Modus, 0);
    EXPECT_EQ(Bilanz_Werte.ansicht, 1);
    EXPECT_EQ(Bilanz_Werte.weitere_heimspiele, 3);
    for (int32_t c : Bilanz_Werte.korrektur) EXPECT_EQ(c, 0);
    const int32_t stored = Manager_I32(0, MB::Ergebnis);
    EXPECT_EQ(stored, Bilanz_Werte.positiv ? Bilanz_Werte.ergebnis : -Bilanz_Werte.ergebnis);
    // The projection again from the same record gives the same figure.
    Bilanz_Modus = 1;
    Bilanz_Berechnen(0, 1);
    EXPECT_EQ(Manager_I32(0, MB::Ergebnis), stored);
}

}  // namespace
