// Whole seasons on simulated results: three seasons of a one-manager game, looked at on every
// turn, with a golden dump of the final tables and winners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>
#include <set>
#include <sstream>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/auf_abstieg.h"
#include "league/verlegte_spiele.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/system/common.h"
#include "test_paths.h"

namespace {

// Plays a complete three-season game on simulated results and checks the shared league tables from
// a hook that runs on every turn. The hook compares each turn with what it remembers from earlier
// ones: the last matchday seen in each league, and the clubs due to move at the season's end.
// Along the way it writes final tables and winners into a text, which is compared with a stored
// file at the end. That comparison needs identical random draws, so SetUp resets the game data and
// seeds both generators before the base fixture loads anything.
class Soak : public leaguetest::GameTest {
protected:
    // The golden run starts from the program's own start state, whatever ran before.
    void SetUp() override {
        Spieldaten_Zuruecksetzen();
        Wettbewerbe_Zuruecksetzen();
        // Loading the base data draws from the run-time generator too.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        GameTest::SetUp();
    }
};

// Clubs are compared by name because a league is a fixed range of club numbers. After promotion or
// relegation the same number can stand for a different club, while the name moves with the club.
std::set<uint16_t> names_of(int league) {
    std::set<uint16_t> names;
    for (int i = 0; i < Liga_Groesse[league]; ++i) names.insert(Team_Name[Liga_Erster_Verein[league] + i]);
    return names;
}

TEST_F(Soak, ThreeSeasonsOnSimulatedResults) {
    // The set-up has drawn from the generators since they were seeded, so both are seeded again
    // right before the game starts.
    Runtime_Srand(4711);
    Lcg_State = 4711;
    newGame(1, 3, 4, 5);
    std::ostringstream dump;
    int seasons_seen = 0, matchdays_checked = 0, champions = 0, moves_checked = 0;
    int last_matchday[9] = {};
    std::string champion_names;
    int finals[9] = {};
    // At the season-end turn: the clubs that must move, by name; checked at the next season's first turn.
    std::set<uint16_t> down_from_0, up_from_1;
    bool pending = false;
    int postponed_seen = 0;
    // The honours categories a season must fill: the cups, the league cup and the MASTERS, and
    // the national-team tournament of the season's cycle.
    auto categories = [] {
        std::vector<int> c = {1, 2, 3, 4, 7, 8};
        if (Saison_Nummer % 4 == 1) c.push_back(6);
        if (Saison_Nummer % 4 == 3) c.push_back(5);
        return c;
    };
    // Turns the season number into an index of the honours list: seasons 0 and 1 give 0, season 3
    // gives 2, and everything from 47 on gives 46.
    auto entry = [] { return std::max(1, std::min<int>(Saison_Nummer, 47)) - 1; };
    Menue_Antworten.Bei_Zug = [&] {
        // On a season's first turn the entries are set to -1. The check for 0 or more at the
        // season's end then passes only if this season has written a winner, not because of an
        // older value.
        if (Saison_Tag == 0 && !Saisonende_Flag)
            for (int c : categories()) Liga_Sieger[c][entry()] = -1;
        // Postponed matches: at most eight a day, no club twice on a day, none abroad.
        std::map<int, std::multiset<uint16_t>> by_day;
        // A record holds the day in two bytes, low byte first, then the matchday counted from 0,
        // the league and the match within the matchday. Bytes 44 and 1 mean day 300, and day 0
        // marks a free record. Match 3 is the pair at places 6 and 7 of the pairings.
        for (const auto& r : Verschobene_Spiele) {
            const int day = r[0] | r[1] << 8;
            if (!day) continue;
            // A match is counted again on every turn it stays in the list, so the total only tells
            // whether there were any.
            ++postponed_seen;
            EXPECT_LT(r[3], 5);
            uint16_t pairs[20];
            Paarungen_Holen(pairs, r[2] + 1, Liga_Spieltage[r[3]] / 2, Liga_Plan(r[3]), Liga_Erster_Verein[r[3]]);
            by_day[day].insert(pairs[2 * r[4]]);
            by_day[day].insert(pairs[2 * r[4] + 1]);
        }
        for (const auto& [day, clubs] : by_day) {
            EXPECT_LE(clubs.size(), 16u) << "day " << day;
            for (uint16_t c : clubs) EXPECT_EQ(clubs.count(c), 1u) << "club " << c << " twice on day " << day;
        }
        for (int l = 5; l < 9; ++l)
            for (uint8_t b : Liga_Ergebnisse[l]) EXPECT_TRUE(b != 0xCD && b != 0xCE) << "league " << l;
        // True once per season turn, on the first turn of the new season. Clearing the flag
        // afterwards also lets the next season's end be counted.
        if (pending && Liga_Spieltag[0] == 0 && !Saisonende_Flag) {
            const auto l0 = names_of(0), l1 = names_of(1);
            for (uint16_t n : up_from_1) EXPECT_TRUE(l0.count(n)) << "a top-three club of league 1 went up";
            for (uint16_t n : down_from_0) EXPECT_TRUE(l1.count(n)) << "a bottom club of league 0 went down";
            pending = false;
            ++moves_checked;
        }
        for (int l = 0; l < Anzahl_Ligen; ++l) {
            const int played = Liga_Spieltag[l];
            // A league is checked only when its matchday has moved since the last turn. If several
            // matchdays were played in between, only the latest table is looked at.
            if (played == last_matchday[l] || played == 0) {
                last_matchday[l] = played;
                continue;
            }
            last_matchday[l] = played;
            // The Tab_ arrays hold one league at a time, indexed by the club's offset within it.
            // They must be calculated for league l before anything below reads them.
            Tabelle_Berechnen(l, 0, played, 7, Liga_Siegbonus[l]);
            std::set<int> places;
            // The place, counted from 0, sits from bit 11 up and the matches played are in the low
            // six bits: place 3 after 34 matches has 3 << 11 | 34 = 6178 in these bits. As many
            // different places as clubs, with the highest one below the league's size, means that
            // none is shared or left out.
            for (int r = 0; r < Liga_Groesse[l]; ++r) places.insert(Tab_Rang[r] >> 11);
            EXPECT_EQ(int(places.size()), int(Liga_Groesse[l])) << "league " << l << " matchday " << played;
            EXPECT_EQ(*places.rbegin(), Liga_Groesse[l] - 1);
            ++matchdays_checked;
            if (played != Liga_Spieltage[l]) continue;
            ++finals[l];
            // Every club must have played all its matches by the final table, so a postponed match
            // that was never made up would show here.
            for (int r = 0; r < Liga_Groesse[l]; ++r)
                EXPECT_EQ(Tab_Rang[r] & 63, Liga_Spieltage[l]) << "league " << l << " row " << r;
            if (l == 0) {
                const int entry = std::max(1, std::min<int>(Saison_Nummer, 47)) - 1;
                EXPECT_EQ(Liga_Sieger[0][entry], Club_An_Platz(0, 0)) << "the champion on the last matchday";
                EXPECT_EQ(Titeltraeger[0], Club_An_Platz(0, 0));
                champion_names += std::string(" ") + Team_Name_Text(Club_An_Platz(0, 0));
                ++champions;
            }
            if (l < Anzahl_Inlandsligen) {
                dump << "season " << Saison_Nummer << " league " << l << "\n";
                for (int p = 0; p < Liga_Groesse[l]; ++p) {
                    const uint16_t club = Club_An_Platz(l, p);
                    const int r = club - Liga_Erster_Verein[l];
                    char line[96];
                    std::snprintf(line, sizeof line, "%2d %-24s %2d %3d:%-3d %3d\n", p + 1, Team_Name_Text(club),
                                  Tab_Rang[r] & 63, Tab_Tore[r], Tab_Gegentore[r], Tab_Punkte[r]);
                    dump << line;
                }
            }
        }
        // The pending flag keeps further turns at the same season's end from counting the season
        // twice.
        if (Saisonende_Flag && !pending) {
            ++seasons_seen;
            for (int c : categories()) {
                EXPECT_GE(Liga_Sieger[c][entry()], 0) << "honours " << c << " in season " << Saison_Nummer;
                dump << "winner " << c << " " << Team_Name_Text(uint16_t(std::max<int16_t>(Liga_Sieger[c][entry()], 0))) << "\n";
            }
            // The loop above has left another league's table behind, so league 0 is calculated
            // again. Its clubs must be read before league 1 overwrites the same arrays. Places
            // count from 0, so 16 and 17 are the last two of 18.
            Tabelle_Berechnen(0, 0, Liga_Spieltage[0], 7, Liga_Siegbonus[0]);
            down_from_0 = {Team_Name[Club_An_Platz(0, 17)], Team_Name[Club_An_Platz(0, 16)]};
            Tabelle_Berechnen(1, 0, Liga_Spieltage[1], 7, Liga_Siegbonus[1]);
            up_from_1.clear();
            for (int p = 0; p < 3; ++p) up_from_1.insert(Team_Name[Club_An_Platz(1, p)]);
            pending = true;
        }
    };
    Saison_Schleife(0);
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_EQ(seasons_seen, 3);
    EXPECT_GT(postponed_seen, 0) << "winter days called matches off";
    EXPECT_EQ(champions, 3);
    EXPECT_EQ(moves_checked, 2) << "the third season turn ends the game";
    // Five leagues with 34 matchdays and four with 22 make 258 a season and 774 in three. Nine
    // tenths of that, rounded down, is 696.
    EXPECT_GT(matchdays_checked, 3 * (5 * 34 + 4 * 22) * 9 / 10) << "matchdays between two turns are looked at together";
    for (int l = 0; l < Anzahl_Ligen; ++l) EXPECT_EQ(finals[l], 3) << "every final table of league " << l;
    dump << "champions" << champion_names << "\n";
    const std::string path = std::string(PROJECT_SOURCE_PATH) + "/qv57/league/tests/golden/saison_soak.txt";
    std::ifstream in(path, std::ios::binary);
    // Without a stored file, or with the environment variable set, the current text becomes the
    // new reference and the test is skipped instead of compared. Binary mode keeps line ends the
    // same on every platform.
    if (!in || std::getenv("QV57_GOLDEN_UPDATE")) {
        std::ofstream(path, std::ios::binary) << dump.str();
        GTEST_SKIP() << "golden dump written: " << path;
    }
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), dump.str());
}

}  // namespace
