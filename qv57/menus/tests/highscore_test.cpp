// The high-score score, list and file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "menus/highscore.h"
#include "menus_fixture.h"

namespace {

// Checks how a high score is worked out, entered in the list and kept on disk. The list tests fill
// the global Highscore_Liste by hand and enter candidates without a game. The game tests start a
// new one-manager game and look at the points, the candidate and the class file in the daten
// folder. Both work on global data, so a test sets the values it depends on before the call it
// checks.
Highscore_Eintrag eintrag(const char* manager, const char* club, int32_t score) {
    Highscore_Eintrag e{};
    // The entry starts zeroed and one byte less than the field is copied, so an overlong name is
    // cut and still terminated.
    std::strncpy(e.manager, manager, sizeof e.manager - 1);
    std::strncpy(e.verein, club, sizeof e.verein - 1);
    e.punkte = score;
    return e;
}

class Liste : public ::testing::Test {
protected:
    void SetUp() override { std::memset(Highscore_Liste, 0, sizeof Highscore_Liste); }
    // Scores fall by 10 per row, so the list starts out sorted: fill(15, 300) gives 300 down to
    // 160. A full list has 15 rows, the most n may be.
    void fill(int n, int32_t top) {
        for (int i = 0; i < n; ++i)
            Highscore_Liste[i] = eintrag(("M" + std::to_string(i)).c_str(), "Club", top - 10 * i);
    }
    // Highscore_Eintragen takes its candidate from a global, which must be set first, and returns
    // the number of entries then in the list.
    int32_t enter(const char* manager, const char* club, int32_t score) {
        Highscore_Kandidat_Eintrag = eintrag(manager, club, score);
        return Highscore_Eintragen();
    }
};

TEST_F(Liste, AManagersEntryForHisClubHoldsHisLatestScoreAndAnotherClubAddsOne) {
    fill(3, 300);
    // The old 300 is not kept as his best: 290, 280 and 50 remain, so M0 drops from row 0 to row 2
    // and the count stays 3.
    EXPECT_EQ(enter("M0", "Club", 50), 3);  // lower than before: still replaced
    EXPECT_STREQ(Highscore_Liste[2].manager, "M0");
    EXPECT_EQ(Highscore_Liste[2].punkte, 50);
    EXPECT_EQ(enter("M0", "Other", 400), 4);
    EXPECT_STREQ(Highscore_Liste[0].verein, "Other");
    EXPECT_EQ(Highscore_Liste[3].punkte, 50);
}

TEST_F(Liste, AFullListTakesANewcomerFromTheLastScoreUp) {
    fill(15, 300);  // the last entry scores 160
    EXPECT_EQ(enter("New", "Club", 159), 15);
    EXPECT_EQ(Highscore_Liste[14].punkte, 160);
    // On a full list a tie with the last row is enough: M14 with 160 gives way and the count stays
    // 15.
    EXPECT_EQ(enter("New", "Club", 160), 15);
    EXPECT_STREQ(Highscore_Liste[14].manager, "New");
}

TEST_F(Liste, EqualScoresKeepTheirOrder) {
    Highscore_Liste[0] = eintrag("A", "Club", 100);
    Highscore_Liste[1] = eintrag("B", "Club", 100);
    Highscore_Liste[2] = eintrag("C", "Club", 100);
    EXPECT_EQ(enter("D", "Club", 100), 4);
    const char* order[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(Highscore_Liste[i].manager, order[i]) << i;
}

class Spiel : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
    }
    std::string path(int klasse) const { return file("daten", "high." + std::to_string(klasse)).string(); }
    std::vector<uint8_t> read(int klasse) const {
        std::ifstream in(path(klasse), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Spiel, TheSeasonTurnWritesTheClassFileWithTheManager) {
    ASSERT_NE(Einstellungs_Kennung, 0);
    Highscore_Aktualisieren(0);
    const auto bytes = read(Einstellungs_Kennung);
    ASSERT_EQ(bytes.size(), 1260u);
    Highscore_Eintrag first;
    std::memcpy(&first, bytes.data(), sizeof first);
    EXPECT_STREQ(first.manager, Manager_Name(0));
    EXPECT_GT(first.punkte, 0);
    EXPECT_EQ(first.bild, Manager_Daten[0][MD::Bild]);
    // Another kind of game keeps its own file.
    const uint16_t before = Einstellungs_Kennung;
    Einstellungs_Kennung = uint16_t(before + 64);
    Highscore_Aktualisieren(0);
    EXPECT_EQ(read(before + 64).size(), 1260u);
    EXPECT_EQ(read(before).size(), 1260u);
}

TEST_F(Spiel, ClassZeroKeepsNoFileAndItsPageShowsNoEntries) {
    Einstellungs_Kennung = 0;
    Highscore_Aktualisieren(0);
    EXPECT_FALSE(std::filesystem::exists(path(0)));
    Highscore_Anzahl = 3;
    EXPECT_EQ(Highscore_Liste_Laden(), 0);  // the keypad, cancelled without a screen
    EXPECT_EQ(Highscore_Zeilen_Anzahl(), 0);
    EXPECT_FALSE(std::filesystem::exists(path(0)));
}

TEST_F(Spiel, TheNationalTeamPhaseOfAClubGameEntersNobody) {
    Spielmodus |= 1;
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Highscore_Aktualisieren(0);
    // The file is still written at its full 15 entries of 84 bytes, but every byte of it is zero.
    const auto bytes = read(Einstellungs_Kennung);
    ASSERT_EQ(bytes.size(), 1260u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 1260);
}

TEST_F(Spiel, NamesReadFromTheFileAreTerminatedAndAShortFileIsPaddedEmpty) {
    std::vector<char> bytes(84, 'x');
    // The first four bytes are the little-endian score 9. The other 80 are all 'x', so the
    // terminators found below can only come from the reading code.
    bytes[0] = 9, bytes[1] = bytes[2] = bytes[3] = 0;
    std::ofstream(path(Einstellungs_Kennung), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    Highscore_Datei(0);
    EXPECT_EQ(Highscore_Liste[0].punkte, 9);
    EXPECT_EQ(std::strlen(Highscore_Liste[0].verein), 29u);
    EXPECT_EQ(std::strlen(Highscore_Liste[0].manager), 28u);
    EXPECT_EQ(Highscore_Liste[1].punkte, 0);
    // An empty file is an empty list.
    std::ofstream(path(Einstellungs_Kennung), std::ios::binary | std::ios::trunc);
    Highscore_Datei(0);
    EXPECT_EQ(Highscore_Liste[0].punkte, 0);
}

TEST_F(Spiel, TitlesAddTheirBonusAndANegativeScoreIsStoredAsZero) {
    // At 50,000 to the point this debt is worth -40,000 points, far more than the rating can make
    // up.
    Manager_I32_Setzen(0, MD::Kontostand, -2000000000);
    Highscore_Kandidat(0);
    EXPECT_EQ(Highscore_Kandidat_Eintrag.punkte, 0);
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    Highscore_Kandidat(0);
    const int32_t plain = Highscore_Kandidat_Eintrag.punkte;
    Manager_U16_Setzen(0, MD::Titel, 2);
    Manager_U16_Setzen(0, MD::Titel + 2, 1);
    Manager_U16_Setzen(0, MD::Titel + 4, 1);
    Manager_U16_Setzen(0, MD::Titel + 6, 5);
    Highscore_Kandidat(0);
    // The four title counters lie two bytes apart and the first three add 80, 30 and 50 points.
    // The fourth adds none but is still copied into the entry.
    EXPECT_EQ(Highscore_Kandidat_Eintrag.punkte, plain + 2 * 40 + 30 + 50);
    EXPECT_EQ(Highscore_Kandidat_Eintrag.titel[3], 5);
}

// A manager's score: wealth / 50,000 up to 100, plus his rating byte.
TEST_F(Spiel, WealthCountsByFiftyThousandUpToAHundredAndTheRatingAddsItself) {
    auto score = [](int32_t balance, uint8_t rating) {
        Manager_I32_Setzen(0, MD::Kontostand, balance);
        Manager_Daten[0][MD::Ansehen] = rating;
        return Manager_Punkte(0);
    };
    EXPECT_EQ(score(-9000000, 10) - score(-10000000, 10), 20);
    EXPECT_EQ(score(-10000000, 15) - score(-10000000, 10), 5);
    // Uncapped, these balances would give 40,000 and 20,000 points; both stop at 100, so the
    // scores are equal.
    EXPECT_EQ(score(2000000000, 10), score(1000000000, 10)) << "at most 100 for wealth";
    EXPECT_LT(score(-10000000, 10), score(1000000000, 10));
    Manager_I32_Setzen(0, MD::Kontostand, 0);
}

TEST_F(Spiel, TheHistoryAverageSumsPast65535) {
    Saison_Nummer = 47;
    std::memset(Manager_Daten[0] + MD::Historie, 0, 144);
    const int32_t base = Manager_Punkte(0);
    // a + 2b + 40 x 31 = 2,005 per season, 96,240 over 48.
    for (int i = 0; i < 48; ++i) std::memset(Manager_Daten[0] + MD::Historie + 3 * i, 255, 3);
    // Season number 47 means 48 seasons of three bytes each. A 16-bit sum would wrap from 96,240
    // to 30,704 and give an average of 639 instead of 2,005.
    EXPECT_EQ(Manager_Punkte(0) - base, 2005);
}

TEST_F(Spiel, TheNationalTeamScoresItsPlacesOfTheEighteenTournaments) {
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    std::memset(WM_Daten, 0, sizeof WM_Daten);
    WM_Daten[0] = 0x80;        // champion
    WM_Daten[4 + 2] = 0x80;    // third
    WM_Daten[4 + 3] = 0x81;    // another team
    WM_Daten[68 + 1] = 0x80;   // second in the oldest tournament
    WM_Daten[72] = 0x80;       // beyond the table
    WM_Daten[8] = 0x00;        // no place recorded
    // Each tournament has four bytes, one per place, so 68 + 1 is second place in the eighteenth.
    // The three scoring bytes give 300, 100 and 200 points; the other team's byte, the empty one
    // and the one at 72 give nothing.
    EXPECT_EQ(Manager_Punkte(0), 300 + 100 + 200);
}

}  // namespace
