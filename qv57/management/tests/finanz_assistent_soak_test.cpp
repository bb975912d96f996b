// A stretch of the full club game with the daily finance assistant on: an overdraft left at one
// turn is covered from the savings book before the next.
#include <gtest/gtest.h>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/sparbuch.h"
#include "management_fixture.h"

namespace {

using managementtest::ManagementTest;

TEST_F(ManagementTest, TheAssistantCoversAnOverdraftByTheNextDay) {
    Manager_Daten[0][FA::An] = 1;
    Manager_Daten[0][FA::Fragen] = 0;
    int turns = 0;
    uint32_t overdrawn_on = 0;
    int32_t saved_then = 0;
    bool covered = false;
    Menue_Antworten.Ende_Nach_Zuegen = 12;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        if (turns == 3) {
            // Leave the turn overdrawn, with enough in the savings book.
            Manager_I32_Setzen(0, MD::Kontostand, -200000);
            Manager_I32_Setzen(0, SB::Saldo, 5000000);
            overdrawn_on = Spieltag_Zaehler;
            saved_then = Sparbuch_Saldo(0);
            return;
        }
        if (overdrawn_on && !covered && Spieltag_Zaehler > overdrawn_on) {
            covered = true;
            EXPECT_LT(Sparbuch_Saldo(0), saved_then) << "taken from savings";
            EXPECT_GE(Manager_I32(0, MD::Kontostand), 0) << "day " << Spieltag_Zaehler;
            EXPECT_GE(Sparbuch_Anzahl(0), 1);
            EXPECT_LT(Sparbuch_Betrag(0, Sparbuch_Anzahl(0) - 1), 0);
        }
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_TRUE(covered) << "turns " << turns;
}

}  // namespace
