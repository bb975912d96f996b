// The match day: the line-up rule and its forfeit, decided matches, the periods, the club bonus
// step and the managers' result bookings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "league/tabelle.h"
#include "league/wettbewerb.h"
#include "match/auswertung.h"
#include "match/minuten.h"
#include "match_fixture.h"
#include "host/log.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// The match of a state in which a club plays, -1 when none.
int match_of(int s, uint16_t club) {
    // The short circuit matters: h and a have no value until Paarung_Von has returned true, so an
    // entry without a pairing is skipped unread.
    for (int p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) {
        uint16_t h, a;
        if (Paarung_Von(s, p, &h, &a) && (h == club || a == club)) return p;
    }
    return -1;
}

// The manager's club has only seven men in its line-up, and the day has to decide the match
// without playing it, charge the manager and leave grades and the other matches alone.
TEST_F(MatchTest, AHumanLineUpOfSevenForfeitsAndPaysBeyondTheCreditLine) {
    leagueDay();
    const int p = match_of(0, human());
    ASSERT_GE(p, 0);
    uint16_t home, away;
    Paarung_Von(0, p, &home, &away);
    field(human(), 7);
    // With 50,000 in the account and no credit line the charge of 200,000 cannot be covered. The
    // expected balance of -150,000 shows that it is booked all the same.
    Manager_I32_Setzen(0, MD::Kontostand, 50000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
    // Clears bits 6 to 8, the grade, for the eleven slots, so that a grade found afterwards must
    // come from this day. The low 12 bits of a slot are the player's index.
    for (int k = 0; k < 11; ++k) Spieler_Vertrag[slot(human(), k) & 0x0FFF] &= ~(7u << 6);
    uint8_t* results = Spiel_Status_Bezuege[0].Liga_Ergebnisse;
    Spieltag();
    // The home goals are in the high half of the byte: 0x02 is 0:2, lost at home, and 0x20 is 2:0
    // for the hosts when the manager's club is the guest.
    EXPECT_EQ(results[p], home == human() ? 0x02 : 0x20) << "0:2 at home, 2:0 away";
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 50000 - 200000) << "forced past the credit line";
    // The upper 16 bits of the account count the forfeit; the lower half is not looked at here.
    EXPECT_EQ(Fairplay_Konto[human()] >> 16, 1);
    EXPECT_EQ(Manager_Spielt_Heute[0], 0);
    EXPECT_TRUE(Spiel_Gewertet[0] >> p & 1);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(Spieler_Vertrag[slot(human(), k) & 0x0FFF] >> 6 & 7, 0u) << "no grade for a forfeited match";
    EXPECT_EQ(Manager_Daten[0][MR::Letzte_Ergebnisse], 0) << "no result booked for the manager";
    // Spiel_Gewertet has one bit per match, and only bit p may be set: one short line-up must not
    // decide the rest of the day.
    for (int q = 0; q < Spiel_Status[0][SS::Anzahl]; ++q) {
        EXPECT_TRUE(q == p || !(Spiel_Gewertet[0] >> q & 1)) << q;
    }
}

TEST_F(MatchTest, BothSidesShortGiveTwoNilAndAForeignClubPlaysWithSeven) {
    leagueDay();
    // Picks a match without the manager's club: match 0, or match 1 when the manager plays in
    // match 0.
    const int p = match_of(0, human()) == 0 ? 1 : 0;
    uint16_t home, away;
    Paarung_Von(0, p, &home, &away);
    field(home, 7);
    field(away, 6);
    Spieltag();
    // With seven against six men the result is still 2:0 for the home side, but both clubs get
    // their count in the fair play account.
    EXPECT_EQ(Spiel_Status_Bezuege[0].Liga_Ergebnisse[p], 0x20);
    EXPECT_EQ(Fairplay_Konto[home] >> 16, 1);
    EXPECT_EQ(Fairplay_Konto[away] >> 16, 1);

    // A friendly against a team without a squad is played.
    handState(11, HEIMRECHT, {uint16_t(human() == 6 ? 7 : 6), 200});
    field(m_pairs[0], 11);
    Spieltag();
    EXPECT_FALSE(Spiel_Gewertet[0] & 1);
}

TEST_F(MatchTest, ADecidedLeagueMatchIsNotPlayedAndItsManagerHasNoMatch) {
    leagueDay();
    const int p = match_of(0, human());
    uint8_t* results = Spiel_Status_Bezuege[0].Liga_Ergebnisse;
    // 0x31 is a finished 3:1 entered before the day starts. The day must keep the byte, mark the
    // match as decided and report the manager as having no match.
    results[p] = 0x31;
    Spieltag();
    EXPECT_EQ(results[p], 0x31);
    EXPECT_TRUE(Spiel_Gewertet[0] >> p & 1);
    EXPECT_EQ(Manager_Ohne_Spiel[0], 1);
    for (int q = 0; q < Spiel_Status[0][SS::Anzahl]; ++q) {
        // 0xCC is the byte of a match without a result, so none of the others may still hold it.
        EXPECT_TRUE(q == p || results[q] != 0xCC) << "the other matches have results";
    }
}

TEST_F(MatchTest, ThePeriodsAndTheIndoorTournament) {
    leagueDay();
    Spieltag();
    // Each row is first minute, last minute, added time and extra-time flag. Only the second half
    // carries 4 minutes of added time, and only the two parts from minute 91 on are flagged as
    // extra time.
    const std::vector<std::array<int, 4>> outdoor = {{1, 45, 0, 0}, {46, 90, 4, 0}, {91, 105, 0, 1}, {106, 120, 1, 1}};
    ASSERT_EQ(Abschnitte_Protokoll.size(), outdoor.size());
    for (size_t i = 0; i < outdoor.size(); ++i) {
        const auto& a = Abschnitte_Protokoll[i];
        EXPECT_EQ((std::array<int, 4>{a.erste, a.letzte, a.nachspiel, a.verlaengerung}), outdoor[i]);
    }
    // The log keeps growing from one day to the next, so it is emptied before the indoor day's two
    // entries are counted.
    Abschnitte_Protokoll.clear();
    handState(12, KO, {5, 6, 7, 8});
    // The flag is global and is set only around this one call, so later tests play outdoors again.
    Hallenturnier_Aktiv = 1;
    Spieltag();
    Hallenturnier_Aktiv = 0;
    ASSERT_EQ(Abschnitte_Protokoll.size(), 2u);
    EXPECT_EQ(Abschnitte_Protokoll[0].erste, 1);
    EXPECT_EQ(Abschnitte_Protokoll[0].letzte, 20);
    EXPECT_EQ(Abschnitte_Protokoll[1].erste, 21);
    EXPECT_EQ(Abschnitte_Protokoll[1].letzte, 40);
    // Four clubs make two matches, so 2 * 10,000 = 20,000.
    EXPECT_EQ(Spiel_Status_U32(0, SZ::Zuschauer), 20000u) << "10,000 a match indoors";
}

// Six days with nine matches each give 54 second halves, and between them all four possible final
// minutes have to turn up.
TEST_F(MatchTest, TheFirstHalfEndsAt45AndTheSecondAt91To94) {
    std::set<int> ends;
    for (int day = 0; day < 6; ++day) {
        leagueDay(day % 2);
        Spieltag_Zuruecksetzen();
        for (int s = 0; s < Spiel_Status_Anzahl; ++s) {
            // The minute loop is called directly, without Spieltag, so the test supplies its
            // storage: an event buffer per state and a score of 0:0 per match. The state keeps a
            // raw pointer into the vector, which must not be resized while the loop runs.
            Spiel_Arbeit[s].Ereignisse.assign(2000, 0);
            Spiel_Status_Bezuege[s].Ereignisse = Spiel_Arbeit[s].Ereignisse.data();
            std::fill(Spiel_Status_Bezuege[s].Liga_Ergebnisse, Spiel_Status_Bezuege[s].Liga_Ergebnisse + 9, uint8_t(0));
        }
        Spielminuten_Schleife(1, 45, 0, 0);
        // With an added time of 0 the half stops exactly at its last minute.
        for (int p = 0; p < 9; ++p) EXPECT_EQ(Spiel_Arbeit[0].Minute[p], 45);
        Spielminuten_Schleife(46, 90, 4, 0);
        for (int p = 0; p < 9; ++p) {
            EXPECT_GE(Spiel_Arbeit[0].Minute[p], 91);
            EXPECT_LE(Spiel_Arbeit[0].Minute[p], 94);
            ends.insert(Spiel_Arbeit[0].Minute[p]);
        }
        // Called once per day, after the minutes are read and before the next round builds its
        // states.
        Spiel_Arbeit_Freigeben();
    }
    EXPECT_EQ(ends.size(), 4u) << "each of 91-94";
}

// Tries ten start values, many of them in neighbouring pairs such as 12 and 13, with a 7:0 and a
// 0:7 from both sides. The low six bits could hold 63, so the limit of 47 has to come from the
// step itself.
TEST_F(MatchTest, TheClubBonusStepStaysWithin0To47) {
    for (int c : {0, 1, 12, 13, 25, 26, 36, 37, 46, 47})
        for (int g = 0; g < 8; g += 7)
            for (int side = 0; side < 2; ++side) {
                // The upper two bits are set on purpose: the step may change only the lower six. A
                // start value of 12 is stored as 0xCC.
                Team_Bonus[10] = uint8_t(0xC0 | c);
                Team_Bonus_Schritt(10, g, 7 - g, side);
                const int next = Team_Bonus[10] & 0x3F;
                EXPECT_LE(next, 47);
                EXPECT_EQ(Team_Bonus[10] & 0xC0, 0xC0) << "the top bits are kept";
                if (g > 0) {
                    EXPECT_GE(next, c) << "a win does not lower the bonus";
                } else {
                    EXPECT_LE(next, c) << "a defeat does not raise it";
                }
            }
}

TEST_F(MatchTest, TwoManagersInOneMatchBookFromTheirOwnSides) {
    leagueDay();
    Anzahl_Manager = 2;
    uint16_t home, away;
    Paarung_Von(0, 0, &home, &away);
    Manager_U16_Setzen(0, MD::Verein, home);
    Manager_U16_Setzen(1, MD::Verein, away);
    for (int m = 0; m < 2; ++m) {
        Manager_Daten[m][MR::Siegpraemie] = 10;
        Manager_Daten[m][MR::Schwierigkeit] = 3;
        Manager_I32_Setzen(m, MD::Kontostand, 0);
    }
    // The home side wins 3:1. The manager's byte has the home goals low, giving 0x13, the reverse
    // of the league results, where a 3:1 is 0x31.
    const uint8_t goals[2] = {3, 1};
    Manager_Ergebnis_Buchen(0, 0, goals);
    EXPECT_EQ(Manager_Daten[0][MR::Letzte_Ergebnisse], 0x13);
    EXPECT_EQ(Manager_Daten[1][MR::Letzte_Ergebnisse], 0x13) << "the result byte is the match's";
    // Premium 10 times factor 2 times 1000 is 20,000. At difficulty 200 the factor is 0, so the
    // second booking below adds nothing to this sum.
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 2 * 10 * 1000) << "difficulty 3 counts as 2";
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), 0) << "the loser earns nothing";
    // The club history is indexed by the opponent. Home matches start at entry 0 and away matches
    // at entry 5, with the manager's own goals in the low half: 0x13 for the winner, 0x31 for the
    // loser.
    EXPECT_EQ(Manager_Verein_Info[0][uint8_t(away)][0], 0x13) << "own goals low";
    EXPECT_EQ(Manager_Verein_Info[1][uint8_t(home)][5], 0x31) << "away history, own goals low";
    EXPECT_EQ(Manager_U16(0, MR::Letzte_Paarungen), home);
    EXPECT_EQ(Manager_U16(0, MR::Letzte_Paarungen + 2), away);
    Manager_Daten[0][MR::Schwierigkeit] = 200;
    Manager_Ergebnis_Buchen(0, 0, goals);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 2 * 10 * 1000) << "the factor never goes below 0";
    Anzahl_Manager = 1;
}

// After the day each league state shows its own league's table, as that league's switch allows:
// the first league (the manager's) and "Regionalliga B" switched on, "Regionalliga A" off.
TEST_F(MatchTest, EachLeagueStateShowsItsOwnTableUnderItsLeaguesSwitch) {
    // Emptied first, so the three states counted below come only from groups 0 and 2.
    Spiel_Status_Anzahl = 0;
    uint8_t codes[4] = {};
    int16_t opponents[8] = {};
    for (int group : {0, 2}) Liga_Spiele_Anlegen(group, codes, opponents, 0);
    ASSERT_EQ(Spiel_Status_Anzahl, 3);
    for (int s = 0; s < Spiel_Status_Anzahl; ++s)
        for (int p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) Wetter_Und_Schiedsrichter(s, p);
    ASSERT_EQ(Get_Liga(human()), 0);
    // Each league's switches lie 9 entries apart, and 0 means shown: league 0 and league 3 are on,
    // league 2 is off. Three states must therefore give just two views.
    Einstellungen[0] = 0;
    Einstellungen[9 * 2] = 1;
    Einstellungen[9 * 3] = 0;
    // Static, because the log sink is a lambda without captures and can reach only static storage.
    // It is cleared below since it would survive a repeated run of the test.
    static std::vector<std::string> views;
    views.clear();
    host::setLogSpec("match:debug");
    host::setLogSink([](const char* line) {
        if (std::strstr(line, "conference view")) views.emplace_back(line);
    });
    Spieltag();
    // Sink and log setting are put back before the assertions, because a failed ASSERT leaves the
    // test at once.
    host::setLogSink(nullptr);
    host::setLogSpec(nullptr);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_NE(views[0].find("conference view 1 of league 0 (minute 0)"), std::string::npos) << views[0];
    EXPECT_NE(views[1].find("conference view 1 of league 3 (minute 0)"), std::string::npos) << views[1];
}

}  // namespace
