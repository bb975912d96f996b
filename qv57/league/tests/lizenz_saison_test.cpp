// A season of the full club game in which the manager's club overspends its expense limit: it
// finishes in the lower half and is sent down a league at the season turn, whatever its place
// above the relegation zone.
#include <gtest/gtest.h>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/auf_abstieg.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "menus/warnlampen.h"

namespace {

class LicenceSeason : public leaguetest::GameTest {};

// A squad too weak to finish in the upper half.
void weaken(uint16_t club) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    for (int s = 0; s < count; ++s) {
        const uint16_t pl = Kader_Slots[first + s] & 0x0FFF;
        if (pl < Anzahl_Spieler) Spieler_Skills[pl] = (Spieler_Skills[pl] & ~0x1FFFFFu) | 1u << 14 | 1u << 7 | 1u;
    }
}

TEST_F(LicenceSeason, AClubAtRiskThatFinishesSeventhOrWorseIsRelegatedByForce) {
    newGame(1, 2, 4, 5);
    ASSERT_EQ(Get_Liga(Manager_Verein(0)), 0);
    int32_t place = -1;
    bool turned = false;
    int32_t league_after = -1;
    const uint32_t start = Spieltag_Zaehler;
    Menue_Antworten.Ende_Nach_Zuegen = 100000;
    Menue_Antworten.Bei_Zug = [&] {
        const uint16_t club = Manager_Verein(0);
        if (!turned) weaken(club);
        // An expense limit of 1,000,000 DM, reached by the season's fees.
        if (!turned) {
            Manager_Daten[0][MD::Auflage] = 0x40 | 10;
            Manager_I32_Setzen(0, MD::Transferausgaben, 1000000);
        }
        if (!turned && Liga_Spieltag[0] == Liga_Spieltage[0]) {
            Tabelle_Berechnen(0, 0, Liga_Spieltage[0], 7, Liga_Siegbonus[0]);
            for (int p = 0; p < Liga_Groesse[0]; ++p)
                if (Club_An_Platz(0, p) == club) place = p;
        }
        if (Spieltag_Zaehler >= start + 366 && !turned) {
            turned = true;
            league_after = Get_Liga(Manager_Verein(0));
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        }
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    ASSERT_TRUE(turned);
    ASSERT_GE(place, 6) << "the weakened club finishes seventh or worse";
    EXPECT_EQ(league_after, 1) << "sent down from place " << place + 1;
    EXPECT_EQ(news_with("Schwerer R"), 1);
}

}  // namespace
