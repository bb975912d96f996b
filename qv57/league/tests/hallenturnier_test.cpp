// Indoor tournaments: the fields of the winter, the level and ranking points, the MASTERS field
// and the title with its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "game_fixture.h"
#include "league/hallenturnier.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/system/common.h"

namespace {

// Draws the fields of a winter's indoor tournaments and checks the points that follow from them.
// Hallen_Teilnehmer is the shared field of eight: the draw fills it, the level is computed from
// it, and the Masters field is completed in it. Closing a tournament awards points by place and
// moves Hallenturnier_Nummer on, and after the fifth the Masters field is ready. SetUp therefore
// resets the number and the count of Masters clubs.
class Indoor : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Hallenturnier_Nummer = 0;
        Masters_Anzahl = 0;
    }
    // A set drops repeated clubs, so a size of 8 also proves that nobody was drawn twice.
    static std::set<uint16_t> field() { return std::set<uint16_t>(Hallen_Teilnehmer, Hallen_Teilnehmer + 8); }
};

TEST_F(Indoor, FiveFieldsOfEightWithNoClubPlayingAThird) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Runtime_Srand(seed);
        Hallenturnier_Nummer = 0;
        // Club 0 is a valid host, so the host list is cleared with 0xFF. The participation counts
        // are not cleared here, so the winter's first draw has to start them afresh.
        std::memset(Hallen_Gastgeber, 0xFF, sizeof Hallen_Gastgeber);
        for (int t = 0; t < 5; ++t) {
            Hallenturnier_Nummer = uint8_t(t);
            Hallenturnier_Vorbereiten();
            ASSERT_EQ(field().size(), 8u) << "seed " << seed << " tournament " << t;
            for (uint16_t c : field()) EXPECT_LT(c, Anzahl_Ligavereine);
        }
        for (int c = 0; c < 40; ++c) EXPECT_LE(Hallen_Teilnahmen[c], 2) << "club " << c;
        std::set<uint8_t> hosts(Hallen_Gastgeber, Hallen_Gastgeber + 5);
        EXPECT_EQ(hosts.size(), 5u) << "a host hosts once a winter";
    }
}

TEST_F(Indoor, TheDrawGrowsIntoTheSecondLeagueWhenTheFirstRunsShort) {
    Hallenturnier_Nummer = 1;
    // Clubs 0 to 17 are set to the limit of two, so all eight places have to be filled from club
    // 18 upwards.
    for (int c = 0; c < 18; ++c) Hallen_Teilnahmen[c] = 2;
    Hallenturnier_Vorbereiten();
    EXPECT_EQ(field().size(), 8u);
    for (uint16_t c : field()) EXPECT_TRUE(c >= 18) << "club " << c << " played two already";
}

TEST_F(Indoor, TheLevelAndTheRankingPoints) {
    for (int i = 0; i < 8; ++i) Hallen_Teilnehmer[i] = uint16_t(40 + 5 * i);
    Hallen_Stufe_Berechnen();
    EXPECT_EQ(Hallen_Stufe, 1) << "eight clubs of leagues 2-4";
    Hallen_Stufe = 3;
    std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
    // Points are the level times 6, 4, 2 or 1 for places one to four, so level 3 gives 18, 12, 6
    // and 3. Clubs 36 and 95 go without even in first place.
    struct Case {
        uint16_t club;
        int place, points;
    } cases[] = {{5, 1, 18}, {20, 2, 12}, {35, 3, 6}, {7, 4, 3}, {36, 1, 0}, {95, 1, 0}};
    for (const Case& c : cases) {
        Hallen_Punkte_Vergeben(c.club, c.place);
        EXPECT_EQ(c.club < 40 ? Hallen_Punkte[c.club] : 0, c.points) << "club " << c.club;
    }
    EXPECT_EQ(Hallen_Rangliste(), 20 + 4);
    EXPECT_EQ(Hallen_Rangfolge[0], 5);
    EXPECT_EQ(Hallen_Rangfolge[3], 7);
}

TEST_F(Indoor, TheMastersFieldHoldsNoClubTwice) {
    Titeltraeger[0] = 3;
    Titeltraeger[1] = 3;  // the champion also won the cup
    Titeltraeger[2] = 12;
    std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
    Hallen_Punkte[3] = 50;
    Hallen_Punkte[12] = 40;
    // Club 20 holds no title and can enter only by its ranking points, when the field is filled
    // up.
    Hallen_Punkte[20] = 30;
    Masters_Teilnehmer_Setzen();
    EXPECT_EQ(Masters_Anzahl, 2);
    EXPECT_TRUE(Ist_Masters_Teilnehmer(12));
    EXPECT_FALSE(Ist_Masters_Teilnehmer(20));
    // The title holders have to stand at the head of the field before the remaining places are
    // filled.
    std::copy(Masters_Teilnehmer, Masters_Teilnehmer + Masters_Anzahl, Hallen_Teilnehmer);
    Masters_Feld_Bilden();
    EXPECT_EQ(field().size(), 8u);
    EXPECT_TRUE(field().count(3) && field().count(12) && field().count(20));
}

TEST_F(Indoor, TheFifthTournamentOpensTheMasters) {
    Hallenturnier_Nummer = 4;
    Hallen_Stufe = 2;
    std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
    // The clubs are not listed by place: 21 in third position is the runner-up and 9 in second
    // position comes third. At level 2 the first three places bring 12, 8 and 4 points.
    const uint16_t q[4] = {4, 9, 21, 100};
    Hallenturnier_Abschluss(q, 4);
    EXPECT_EQ(Hallen_Punkte[4], 12);
    EXPECT_EQ(Hallen_Punkte[21], 8) << "the final's loser is second";
    EXPECT_EQ(Hallen_Punkte[9], 4);
    EXPECT_EQ(Hallenturnier_Nummer, 5);
    EXPECT_EQ(field().size(), 8u);
    EXPECT_STREQ(Hallen_Titel, Text(1183));
}

TEST_F(Indoor, TheTitleTakesTheHostsNameWithinItsBuffer) {
    Hallenturnier_Nummer = 0;
    Hallenturnier_Vorbereiten();
    EXPECT_LT(std::strlen(Hallen_Titel), sizeof Hallen_Titel);
    char name[64] = "";
    Get_Verein_Kurzname(Hallen_Gastgeber[0], name);
    // The host's name begins after three leading characters and is cut to 32, so a long name
    // cannot overrun the title.
    EXPECT_EQ(std::string(Hallen_Titel + 3), std::string(name).substr(0, 32));
}

}  // namespace
