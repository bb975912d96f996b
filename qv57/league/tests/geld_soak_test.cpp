// A season of the full club game with one manager: every change of his balance is a booking (or
// the audit's refund, which the log keeps too), and no player ever stands in two squad slots.
#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "league/saison.h"
#include "league/welt.h"

namespace {

using leaguetest::GameTest;

TEST_F(GameTest, ASeasonsMoneyIsAllBookedAndNoPlayerStandsTwice) {
    newGame(1, 1, 4, 5);
    const int64_t start = int64_t(Manager_I32(0, MD::Kontostand)) + Konto_Buchungen[0];
    int turns = 0, doubled = 0;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        EXPECT_EQ(int64_t(Manager_I32(0, MD::Kontostand)) + Konto_Buchungen[0], start) << "day " << Spieltag_Zaehler;
        std::vector<uint8_t> seen(Anzahl_Spieler, 0);
        for (int s = 0; s < Slot_Poolende; ++s) {
            const uint16_t pl = Kader_Slots[s] & 0x0FFF;
            if (pl < Anzahl_Spieler && seen[pl]++) ++doubled;
        }
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_GE(turns, 34) << "at least a turn on every league matchday";
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(int64_t(Manager_I32(0, MD::Kontostand)) + Konto_Buchungen[0], start);
}

}  // namespace
