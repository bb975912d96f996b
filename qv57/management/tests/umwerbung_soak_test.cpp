// A season of the club game with the national team, one human manager answering from a script:
// computer clubs court his players and have their answers, the national squad is nominated,
// and the national side is handed to him and back.
#include <gtest/gtest.h>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "management/marktwoche.h"
#include "management/umwerbung.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

class CourtedSeason : public managementtest::ManagementTest {
protected:
    // A whole season on the test's thread: its waits pass on the self-driven clock.
    CourtedSeason() { m_self_driven_clock = true; }
};

TEST_F(CourtedSeason, ApproachesAreAnsweredAndTheNationalTeamComesAndGoes) {
    Spielmodus = 3;
    Spiel_Optionen[0] = 3;
    int turns = 0, courted = 0, national_turns = 0, answers = 0;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        // Approaches are certain while the first reputation counter stands this high.
        Manager_U16_Setzen(0, MD::Werte, 3500);
        while (Dialog_Antworten.Antworten.size() < 8) Dialog_Antworten.Antworten.push_back(answers++ % 2);
        while (Transfer_Entscheidung_Skript.size() < 4) Transfer_Entscheidung_Skript.push_back(0);
        for (int32_t r : Umwerbung) courted += r != -1 && (r & 31) == 0;
        if (Nationalteam_Phase) {
            ++national_turns;
            EXPECT_EQ(Manager_Verein(0), Kein_Verein);
            EXPECT_NE(Manager_Verein(4), Kein_Verein) << "his club waits at the national index";
        } else {
            EXPECT_NE(Manager_Verein(0), Kein_Verein) << "day " << Spieltag_Zaehler;
        }
        if (::testing::Test::HasFailure()) Menue_Antworten.Ende_Nach_Zuegen = turns;
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_GT(turns, 50);
    EXPECT_GT(courted, 0) << "clubs courted his players";
    EXPECT_GT(news_with("Spieler umworben!"), 0);
    EXPECT_GT(national_turns, 0) << "he coached the national side";
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 40 + k], Kein_Spieler);
    EXPECT_EQ(Nationalteam_Phase, 0);
    EXPECT_NE(Manager_Verein(0), Kein_Verein);
    EXPECT_EQ(Anzahl_Manager, 1);
}

}  // namespace
