// A season of the full club game with one manager: every change of his balance is a booking (or
// the audit's refund, which the log keeps too), and no player ever stands in two squad slots.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/saison.h"
#include "league/welt.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

using leaguetest::GameTest;

TEST_F(GameTest, ASeasonsMoneyIsAllBookedAndNoPlayerStandsTwice) {
    // The same season whichever tests ran before.
    Runtime_Srand(4711);
    Lcg_State = 4711;
    newGame(1, 1, 4, 5);
    const int64_t start = int64_t(Manager_I32(0, MD::Kontostand)) + Konto_Buchungen[0];
    int turns = 0, doubled = 0;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        EXPECT_EQ(int64_t(Manager_I32(0, MD::Kontostand)) + Konto_Buchungen[0], start) << "day " << Spieltag_Zaehler;
        std::vector<uint8_t> seen(Anzahl_Spieler, 0);
        // A player offered on the market stays in his squad: the market window is left out.
        for (int s = 0; s < Slot_Poolende; ++s) {
            if (s >= Slot_Ende_Vereine) break;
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
