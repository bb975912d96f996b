// The report page of a league match: the newspaper over the background, the goal-scene snapshot
// and the report's text and facts printed into their places.
#include <gtest/gtest.h>

#include <cstring>

#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "match/bericht.h"
#include "match/tests/screen_fixture.h"

namespace {

class ReportPage : public matchtest::ScreenTest {
protected:
    // The two extra pictures are added to the fixture's own list, which the other parts of the
    // screen still need.
    std::vector<int> pictures() const override {
        auto drawn = ScreenTest::pictures();
        drawn.push_back(814);
        drawn.push_back(889);
        return drawn;
    }
};

// Pixels of a rectangle in the report's ink.
int ink(int x, int y, int w, int h) {
    // differing counts the pixels unlike the ink, so the area less that count is the number of ink
    // pixels.
    return w * h - matchtest::differing(ScreenRP, x, y, w, h, Bericht_Tinte);
}

TEST_F(ReportPage, ALeagueReportShowsTheNewspaperTheSnapshotAndTheFacts) {
    const uint8_t fast = Fast_Forward_Count;
    // This global and the one below outlive the test, so both are set again at its end.
    Fast_Forward_Count = 1;
    Spielfunktionen[26] = 0;
    leagueDay();
    int p = 0;
    uint16_t home = 0, away = 0;
    // The human club may be home or away, and a pairing that cannot be read is passed over. If p
    // reaches the count there is no such match, which the assertion catches.
    while (p < Spiel_Status[0][SS::Anzahl] &&
           !(Paarung_Von(0, p, &home, &away) && (home == human() || away == human())))
        ++p;
    ASSERT_LT(p, Spiel_Status[0][SS::Anzahl]);
    Spiel_Arbeit[0] = Spiel_Arbeitsdaten{};
    Spiel_Arbeit[0].Ereignisse.assign(2000, 0);
    Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
    uint8_t* r = Spiel_Arbeit[0].Bericht[p];
    // Writes 0x0FFF, low byte first, into four 2-byte entries at bytes 18 to 25 of the report.
    for (int k = 0; k < 4; ++k) r[18 + 2 * k] = 0xFF, r[19 + 2 * k] = 0x0F;
    Spiel_Arbeit[0].Zuschauer[p] = 23500;
    for (int i = 0; i < 3; ++i) {
        const uint16_t team = i == 1 ? away : home;
        // The goals fall in minutes 20, 45 and 70 for home, away and home, a 2:1. Each is entered
        // both in the event list and in the report record.
        Spielereignis_Anhaengen(0, team, 0, slot(team, 10) & 0x0FFF, 20 + 25 * i);
        Bericht_Ereignis(r, 0, i == 1, 0, 0, 0);
    }
    Spielereignis_Anhaengen(0, away, 3, slot(away, 4) & 0x0FFF, 33);
    // The goal scene's snapshot in the temporary folder: a blue square in a key-coloured frame.
    datakit::qv57::Picture565 snap(200, 180, 0);
    // Blue covers x 20-179 and y 20-159, which leaves 20 pixels of key colour 0 on every side; the
    // two pixel checks below hit one of each.
    snap.fill(20, 20, 160, 140, datakit::qv57::rgb565(40, 80, 200));
    ASSERT_TRUE(datakit::writeFile(m_root / "tmp" / "snap0.all",
                                   datakit::qv57::allFile(200, 180, {{16, snap.bytes(), false, true}})));
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    Spielberichte();
    keep("report_page");
    EXPECT_EQ(matchtest::pixel(ScreenRP, 520, 185), datakit::qv57::rgb565(40, 80, 200)) << "the snapshot";
    EXPECT_NE(matchtest::pixel(ScreenRP, 425, 100), 0) << "its key colour lets the newspaper show";
    // This area ends at x 409 and the empty one checked last starts at 410 over the same rows, so
    // a line running past the column would be noticed.
    EXPECT_GT(ink(30, 95, 380, 182), 300) << "the headline and the sentences";
    EXPECT_GT(ink(30, 280, 450, 190), 300) << "the facts column";
    EXPECT_EQ(ink(410, 95, 230, 182), 0) << "nothing is printed right of the column";
    Fast_Forward_Count = fast;
    Spielfunktionen[26] = 1;
}

}  // namespace
