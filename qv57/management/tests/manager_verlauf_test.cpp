// The histories the statistics curves read from a manager's record.
#include <gtest/gtest.h>

#include <cstring>

#include "league/spieldaten.h"
#include "league/woche.h"
#include "match/zuschauer.h"
#include "menus/statistik_unterseiten.h"

namespace {

// Works on the record of manager 1 without starting a game. The record is a global, so SetUp keeps
// a copy and zeroes it, and TearDown puts the copy back. A count that a test does not set is
// therefore 0.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(m_kept, Manager_Daten[1], Manager_Groesse);
        std::memset(Manager_Daten[1], 0, Manager_Groesse);
    }
    void TearDown() override { std::memcpy(Manager_Daten[1], m_kept, Manager_Groesse); }
    static uint8_t* r() { return Manager_Daten[1]; }
    uint8_t m_kept[Manager_Groesse];
};

// The counts decide how much of each series is read. Places are stored from 0, so 4 becomes 5.
// Attendances take four bytes and prices one; the gate is not stored but worked out as 45,000 x 35
// = 1,575,000.
TEST_F(History, MatchdaysAndHomeMatchesComeFromTheRecord) {
    r()[MW::Verlauf_Anzahl] = 3;
    const uint8_t places[3] = {4, 0, 17}, strengths[3] = {60, 61, 255};
    std::memcpy(r() + MW::Platz_Verlauf, places, 3);
    std::memcpy(r() + MW::Staerke_Verlauf, strengths, 3);
    r()[MZ::Serie_Anzahl] = 2;
    Manager_I32_Setzen(1, MZ::Zuschauer_Serie, 30'000);
    Manager_I32_Setzen(1, MZ::Zuschauer_Serie + 4, 45'000);
    r()[MZ::Preis_Serie] = 20, r()[MZ::Preis_Serie + 1] = 35;
    Manager_Verlauf h;
    Manager_Verlauf_Holen(1, &h);
    ASSERT_EQ(h.spieltage, 3);
    EXPECT_EQ(h.platz[0], 5) << "places count from 1";
    EXPECT_EQ(h.platz[1], 1);
    EXPECT_EQ(h.platz[2], 18);
    EXPECT_EQ(h.staerke[2], 255);
    ASSERT_EQ(h.heimspiele, 2);
    EXPECT_EQ(h.zuschauer[1], 45'000);
    EXPECT_EQ(h.wert[1], 35);
    EXPECT_EQ(h.eintritt[1], 45'000 * 35) << "the gate of the match";
    EXPECT_EQ(h.perioden, 0);
}

// With 52 weeks stored and room for 38, the first 52 - 38 = 14 are skipped: index 0 is week 14 and
// index 37 is week 51.
TEST_F(History, TheNewest38OfTheWeeksAreTaken) {
    r()[MW::Wochen_Anzahl] = 52;
    for (int w = 0; w < 52; ++w) {
        Manager_I32_Setzen(1, MW::Wochen_Kontostand + 4 * w, -1'000 * w);
        Manager_I32_Setzen(1, MW::Wochen_Vertraege + 4 * w, 100 * w);
        Manager_I32_Setzen(1, MW::Wochen_Vermoegen + 4 * w, 7 * w);
        Manager_I32_Setzen(1, MW::Wochen_Kosten + 4 * w, 74'400 + w);
        // This value takes two bytes, low byte first. The largest, 51 x 4 = 204, still fits the
        // low byte, so the high one is 0.
        r()[MW::Wochen_Reiz + 2 * w] = uint8_t(w * 4);
        r()[MW::Wochen_Reiz + 2 * w + 1] = 0;
    }
    Manager_Verlauf h;
    Manager_Verlauf_Holen(1, &h);
    ASSERT_EQ(h.perioden, 38);
    EXPECT_EQ(h.kontostand[0], -14'000) << "week 14 is the oldest kept";
    EXPECT_EQ(h.kontostand[37], -51'000);
    EXPECT_EQ(h.werbung[37], 5'100);
    EXPECT_EQ(h.vermoegen[0], 98);
    EXPECT_EQ(h.kosten[37], 74'451);
    EXPECT_EQ(h.zusatz[37], 204);
}

// Counts of 200 are cut to the lengths of the series, 38, 19 and 38, which keeps the copying
// within bounds.
TEST_F(History, OverfullCountsAndOtherManagersGiveNoMoreThanTheSeries) {
    r()[MW::Verlauf_Anzahl] = 200;
    r()[MZ::Serie_Anzahl] = 200;
    r()[MW::Wochen_Anzahl] = 200;
    Manager_Verlauf h;
    Manager_Verlauf_Holen(1, &h);
    EXPECT_EQ(h.spieltage, 38);
    EXPECT_EQ(h.heimspiele, 19);
    EXPECT_EQ(h.perioden, 38);
    // Both numbers lie outside the managers. The same h is reused and still holds the earlier
    // counts, so the function has to set them to 0 itself.
    for (int m : {-1, 4}) {
        Manager_Verlauf_Holen(m, &h);
        EXPECT_EQ(h.spieltage + h.heimspiele + h.perioden, 0) << m;
    }
}

}  // namespace
