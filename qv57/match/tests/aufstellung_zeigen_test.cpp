// The pre-match line-up screen: how the players fill the four rows (overflow order, eight
// players), the perspective of the portraits, the title texts, and the screen itself, which
// needs picture 538 and waits for a click. With HOST_SCREENSHOT_DIR set its look is written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "match/aufstellung_zeigen.h"
#include "match/spiele_anlegen.h"
#include "match/tests/screen_fixture.h"
#include "platform/game_calls.h"

namespace {

using matchtest::differing;

// A computer club's first eleven stand at the points of its formation; these move them.
void place(uint16_t club, int k, int x, int y) {
    uint8_t m = Kein_Manager;
    if (!Ist_Manager_Verein(club, &m)) return;
    uint8_t* e = Aufstellung[m][k];
    e[AE::X] = uint8_t(x), e[AE::X + 1] = uint8_t(x >> 8);
    e[AE::Y] = uint8_t(y), e[AE::Y + 1] = uint8_t(y >> 8);
}

// The first x of each depth row (0 goalkeeper .. 3 attack).
int x_of_row(int row) {
    for (int x = 0; x <= 350; ++x)
        if ((Position_Nach_Tiefe[x] & 3) == row) return x;
    return -1;
}

class PreMatch : public matchtest::MatchTest {};

TEST_F(PreMatch, FiveDefendersShowFourAndOneInMidfieldAndEightPlayersEightPortraits) {
    const uint16_t club = human();
    for (int row = 0; row < 4; ++row) ASSERT_GE(x_of_row(row), 0) << row;
    // A goalkeeper, five defenders, two midfielders and three forwards.
    const int rows_of[11] = {0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3};
    for (int k = 0; k < 11; ++k) {
        place(club, k, x_of_row(rows_of[k]), 10 + 15 * k);
        slot(club, k) |= 0x8000;
    }
    Aufstellung_Reihen rows;
    Aufstellung_Reihen_Fuellen(club, false, &rows);
    EXPECT_EQ(rows.anzahl[0], 1);
    EXPECT_EQ(rows.anzahl[1], 4);
    EXPECT_EQ(rows.anzahl[2], 3);
    EXPECT_EQ(rows.anzahl[3], 3);
    EXPECT_EQ(rows.spieler[2][0], slot(club, 5) & 0x0FFF) << "the fifth defender goes to the midfield";
    // The away team's keys run the other way.
    Aufstellung_Reihen_Fuellen(club, true, &rows);
    EXPECT_EQ(rows.schluessel[0][0], 200u - 10u);
    // Eight on the pitch: eight portraits.
    field(club, 8);
    Aufstellung_Reihen_Fuellen(club, false, &rows);
    EXPECT_EQ(rows.anzahl[0] + rows.anzahl[1] + rows.anzahl[2] + rows.anzahl[3], 8);
}

TEST_F(PreMatch, ThePortraitsLeanWithThePerspective) {
    struct Case {
        int32_t row_x, n, i;
        bool away;
        int32_t x, y;
    } cases[] = {
        {94, 1, 0, false, 94 + 20 - (113 * 238) / 320, 238},
        {262, 4, 3, false, 262 + 20 - (29 * 175) / 320, 175},
        {508, 2, 0, true, 508 + (94 * 292) / 320 - 10, 292},
        {342, 3, 1, true, 342 + (11 * 253) / 320 - 10, 253},
    };
    for (const Case& c : cases) {
        int32_t x, y;
        Portrait_Position(c.row_x, c.n, c.i, c.away, &x, &y);
        EXPECT_EQ(x, c.x) << c.row_x << " " << c.n << " " << c.i;
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PreMatch, TheTitleIsTheCompetitionTextOrTheLeagueName) {
    handState(3, 0, {1, 2});
    char text[200];
    Wettbewerb_Titel(0, text, sizeof text);
    EXPECT_STREQ(text, Text(581));
    Spiel_Status[0][SS::Art] = 12;
    Wettbewerb_Titel(0, text, sizeof text);
    EXPECT_STREQ(text, Text(612));
    leagueDay();
    Spiel_Status[0][SS::Art] = 0;
    Wettbewerb_Titel(0, text, sizeof text);
    char name[256] = "";
    Liga_Namen_Zeigen = 1;
    Get_Liga_Name(name, Spiel_Status_Liga(0));
    Liga_Namen_Zeigen = 0;
    EXPECT_STREQ(text, name);
    EXPECT_NE(text[0], 0);
}

class PreMatchScreen : public matchtest::ScreenTest {};

TEST_F(PreMatchScreen, TheScreenShowsBothElevensAndWaitsForAClick) {
    leagueDay();
    const uint16_t home = human(), away = uint16_t(home + 1);
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    std::atomic<bool> done{false};
    std::thread player([&done] {
        // Once the screen shows, the player clicks until it has seen a click after a release.
        while (matchtest::pixel(ScreenRP, 320, 240) == 0x1234) std::this_thread::yield();
        while (!done) {
            click(320, 240);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            release();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    Aufstellung_Zeigen(home, away, 0);
    done = true;
    player.join();
    release();
    EXPECT_GT(differing(ScreenRP, 80, 40, 56, 56, 0x1234), 1000);
    // The screen below shows through the overlay's key pixel alone, not through the header.
    EXPECT_GE(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 640 * 480 - 1);
    keep("aufstellung_vor_dem_spiel");
}

TEST_F(PreMatchScreen, NothingIsShownWithoutPicture538) {
    Close_Gfx();
    std::filesystem::remove(m_root / "grafik" / "gfx.bin");
    Open_Gfx();
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    Aufstellung_Zeigen(human(), uint16_t(human() + 1), 0);
    EXPECT_EQ(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 0);
}

}  // namespace
