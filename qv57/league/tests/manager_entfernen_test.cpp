// A manager leaving a game of several human managers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/manager_entfernen.h"
#include "league/news.h"
#include "league/saison.h"
#include "league/spieldaten.h"

namespace {

// Starts each test from a game of three managers in which no news item has a recipient, so later
// masks come from the test's own values.
class Leaving : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set before newGame, so that the club answers are in place when it runs.
        Menue_Antworten.Verein[1] = 20;
        Menue_Antworten.Verein[2] = 40;
        newGame(3, 2, 4, 5);
        ASSERT_EQ(Anzahl_Manager, 3);
        for (int i = 0; i < News_Anzahl; ++i) News_Empfaenger_Setzen(i, 0);
    }
    // Payee 0 is the bank and payee n + 1 is manager n, so agreement(1, 3) is manager 1 paying
    // manager 2 and starts at word (1 * 5 + 3) * 6 = 48.
    static int32_t* agreement(int payer, int payee) { return Zahlungsvertraege + (payer * 5 + payee) * 6; }
    std::filesystem::path slotFile(const std::string& name) const {
        return m_root / "save" / ("spiel" + std::to_string(Aktueller_Slot)) / name;
    }
};

TEST_F(Leaving, TheLaterManagersMoveDownWithTheirAgreementsNewsAndKeys) {
    // Copied first, because the removal overwrites these records in place.
    const std::vector<uint8_t> second(Manager_Daten[1], Manager_Daten[1] + Manager_Groesse);
    const std::vector<uint8_t> third(Manager_Daten[2], Manager_Daten[2] + Manager_Groesse);
    const uint16_t club0 = Manager_Verein(0);
    Team_Bonus[club0] |= 0xC0;
    // Manager 1 pays manager 2, manager 2 pays the bank, manager 1 pays the leaver.
    agreement(1, 3)[0] = 111;
    agreement(2, 0)[0] = 222;
    agreement(1, 1)[0] = 333;
    // Bit i stands for manager i. Without bit 0 the higher ones move down, 7 becoming 3 and 4
    // becoming 2, while bit 31 stays put.
    News_Empfaenger_Setzen(0, 0x80000007u);  // all three and the bit of all
    News_Empfaenger_Setzen(1, 0x00000001u);  // the leaver alone
    News_Empfaenger_Setzen(2, 0x80000001u);  // the leaver alone, with a picture file
    News_Empfaenger_Setzen(3, 0x00000004u);  // the third
    // Items 1 and 2 both lose their last recipient, but just item 2 carries bit 31, so its file
    // alone goes.
    std::ofstream(slotFile("tor1.all")) << "x";
    std::ofstream(slotFile("tor2.all")) << "x";
    std::ofstream(slotFile("ftast1.dat")) << "keys of the second";
    Manager_Entfernen(0);
    EXPECT_EQ(Anzahl_Manager, 2);
    EXPECT_EQ(std::vector<uint8_t>(Manager_Daten[0], Manager_Daten[0] + Manager_Groesse), second);
    EXPECT_EQ(std::vector<uint8_t>(Manager_Daten[1], Manager_Daten[1] + Manager_Groesse), third);
    EXPECT_EQ(Team_Bonus[club0] & 0xC0, 0);
    // Payer and payee both move down: (1, 3) becomes (0, 2). The bank's column stays, so (2, 0)
    // becomes (1, 0).
    EXPECT_EQ(agreement(0, 2)[0], 111);
    EXPECT_EQ(agreement(1, 0)[0], 222);
    EXPECT_EQ(agreement(0, 1)[0], 0);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(agreement(2, p)[0], 0) << p;
    EXPECT_EQ(News_Empfaenger(0), 0x80000003u);
    EXPECT_EQ(News_Empfaenger(1), 0u);
    EXPECT_EQ(News_Empfaenger(2), 0u);
    EXPECT_EQ(News_Empfaenger(3), 0x00000002u);
    EXPECT_TRUE(std::filesystem::exists(slotFile("tor1.all")));
    EXPECT_FALSE(std::filesystem::exists(slotFile("tor2.all")));
    std::ifstream keys(slotFile("ftast0.dat"));
    std::string text;
    std::getline(keys, text);
    EXPECT_EQ(text, "keys of the second");
    // The vacated third place must be left with an empty line-up.
    for (int i = 0; i < 24; ++i)
        for (int b = 0; b < Eintrag_Groesse; ++b) ASSERT_EQ(Aufstellung[2][i][b], 0);
}

TEST_F(Leaving, TheLastManagerLeavesTheOthersInPlaceAndOneManagerStays) {
    const std::vector<uint8_t> first(Manager_Daten[0], Manager_Daten[0] + Manager_Groesse);
    // Manager 0 pays manager 2, the leaver, so the entry must go although nobody moves down.
    agreement(0, 3)[0] = 5;
    Manager_Entfernen(2);
    EXPECT_EQ(Anzahl_Manager, 2);
    EXPECT_EQ(std::vector<uint8_t>(Manager_Daten[0], Manager_Daten[0] + Manager_Groesse), first);
    EXPECT_EQ(agreement(0, 3)[0], 0);
    Manager_Entfernen(1);
    EXPECT_EQ(Anzahl_Manager, 1);
    Manager_Entfernen(0);
    EXPECT_EQ(Anzahl_Manager, 1) << "the only manager cannot leave";
}

// The options screen's removal during a turn: the day's remaining turns are played, then the
// day handler removes the manager and clears the request.
TEST_F(Leaving, AManagerRemovedDuringHisTurnLeavesAfterTheDaysTurns) {
    // 255 means that no removal is requested.
    Abgang_Manager = 255;
    bool removed = false;
    uint32_t removal_day = 0;
    int turns_that_day = 0, managers_after = 0;
    uint8_t request_after = 0;
    uint16_t third_club = 0;
    Menue_Antworten.Ende_Nach_Zuegen = 40;
    // The callback captures locals by reference, which is why it is reset to nullptr once the loop
    // returns.
    Menue_Antworten.Bei_Zug = [&] {
        if (!removed && Aktueller_Manager == 1) {
            removed = true;
            removal_day = Spieltag_Zaehler;
            // Read before the move, because index 2 is vacated by it.
            third_club = Manager_Verein(2);
            Abgang_Manager = 1;
        }
        // The requesting turn counts too, since the flag was set just above.
        if (removed && Spieltag_Zaehler == removal_day) ++turns_that_day;
        // Taken at the first turn of a later day; the non-zero count then blocks a second reading,
        // and the turn limit drops to the turns already played.
        if (removed && Spieltag_Zaehler > removal_day && !managers_after) {
            managers_after = Anzahl_Manager;
            request_after = Abgang_Manager;
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        }
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    ASSERT_TRUE(removed);
    EXPECT_GE(turns_that_day, 1);
    EXPECT_EQ(managers_after, 2);
    EXPECT_EQ(request_after, 255) << "the request is cleared";
    EXPECT_EQ(Manager_Verein(1), third_club) << "the third manager moved into the second place";
}

}  // namespace
