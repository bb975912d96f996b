// The start menus as the player clicks through them: the dials with their wraps and locks,
// the careers, loading, a manager's start screen, the club and the manager choice.
#include <gtest/gtest.h>

#include <cstring>

#include "league/spieldaten.h"
#include "menus/start_menue.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "start_fixture.h"

namespace {

using starttest::Player;
using starttest::With_Watchdog;

// The hot spots of the first screen.
constexpr int32_t kCareer[2] = {232, 345}, kNational[2] = {400, 343}, kMode[2] = {316, 237};
constexpr int32_t kManagers[2] = {186, 192}, kSeasons[2] = {317, 101}, kLevel[2] = {447, 191};
constexpr int32_t kLoad[2] = {70, 400}, kNext[2] = {570, 400};

class StartMenus : public starttest::StartScreen {
protected:
    // A new game's record: club career, one manager, five seasons, level 4, mode 3.
    void SetUp() override {
        StartScreen::SetUp();
        preset();
    }
    void preset() {
        std::memset(m_record, 0, sizeof m_record);
        const uint8_t preset[6] = {1, 0, 0, 4, 4, 3};
        std::memcpy(m_record, preset, 6);
        std::memset(m_record + 10, 0xFF, 8);
    }
    void first(const std::function<void(Player&)>& script) {
        Player player(script);
        With_Watchdog("the first start screen", [&] { Spielstart_Menue(m_record); });
    }
    void manager(const std::function<void(Player&)>& script) {
        Player player(script);
        With_Watchdog("the manager's start screen", [&] { Startwahl_Manager(m_record); });
    }
    uint8_t m_record[31];
};

TEST_F(StartMenus, TheDialsStepAndWrapBothWays) {
    first([](Player& p) {
        for (int i = 0; i < 4; ++i) p.Click(kManagers[0], kManagers[1]);  // 1, 2, 3, back to 0
        p.Click(kManagers[0], kManagers[1], 1);                               // below 0: 3
        p.Click(kSeasons[0], kSeasons[1]);                                    // 5
        for (int i = 0; i < 5; ++i) p.Click(kLevel[0], kLevel[1]);          // 9: "10"
        starttest::StartScreen::Keep("start_level_10");
        p.Click(kLevel[0] + 27, kLevel[1] - 18);  // the dial's top has moved up with the pile: 0
        p.Click(kMode[0], kMode[1]);              // past 3: 1
        p.Click(kMode[0], kMode[1], 1);           // below 1: 3
        p.Click(kMode[0], kMode[1], 1);           // 2
        p.Click(kNext[0], kNext[1]);
    });
    EXPECT_EQ(m_record[2], 3);
    EXPECT_EQ(m_record[3], 5);
    EXPECT_EQ(m_record[4], 0);
    EXPECT_EQ(m_record[5], 2);
    EXPECT_EQ(m_record[9], 0) << "continued, not loading";
    EXPECT_EQ(m_record[0], 1);
    EXPECT_EQ(m_record[1], 0);
}

TEST_F(StartMenus, OneCareerStaysOnAndTheNationalTeamAloneKeepsOneManager) {
    first([](Player& p) {
        p.Click(kManagers[0], kManagers[1]);
        p.Click(kManagers[0], kManagers[1]);  // two managers
        p.Click(kCareer[0], kCareer[1]);      // club career off: the national team comes on
        p.Click(kManagers[0], kManagers[1]);  // still one manager
        p.Click(kNational[0], kNational[1]);  // national team off: the club career comes back
        p.Click(kManagers[0], kManagers[1]);
        p.Click(kNext[0], kNext[1]);
    });
    EXPECT_EQ(m_record[0], 1);
    EXPECT_EQ(m_record[1], 0);
    EXPECT_EQ(m_record[2], 1) << "one manager kept by the national team alone, then one more";
}

TEST_F(StartMenus, LoadingIsOfferedInANewGameAndEndsWithTheRequest) {
    first([](Player& p) { p.Click(kLoad[0], kLoad[1]); });
    EXPECT_EQ(m_record[9], 1);
}

// A running game with two managers playing: the managers dial starts at two, the level stays
// while it is 0, and there is no loading.
TEST_F(StartMenus, InARunningGameOnlyTheManagersChangeAndNotBelowThosePlaying) {
    m_record[2] = 1;
    m_record[4] = 0;
    m_record[18] = 2;
    for (int i : {19, 20, 22, 23, 24}) m_record[i] = 1;
    first([](Player& p) {
        p.Click(kManagers[0], kManagers[1]);     // 2
        p.Click(kManagers[0], kManagers[1]);     // 3
        p.Click(kManagers[0], kManagers[1]);     // past 3: back to the lowest, 1
        p.Click(kCareer[0], kCareer[1]);         // locked
        p.Click(kNational[0], kNational[1]);     // locked
        p.Click(kSeasons[0], kSeasons[1]);       // locked
        p.Click(kLevel[0], kLevel[1]);           // locked
        p.Click(kMode[0], kMode[1]);             // locked
        p.Click(kLoad[0], kLoad[1]);             // not offered
        p.Click(kNext[0], kNext[1]);
    });
    EXPECT_EQ(m_record[18], 1) << "lowered to the lowest value of the dial";
    EXPECT_EQ(m_record[2], 1);
    EXPECT_EQ(m_record[0], 1);
    EXPECT_EQ(m_record[1], 0);
    EXPECT_EQ(m_record[3], 4);
    EXPECT_EQ(m_record[4], 0);
    EXPECT_EQ(m_record[5], 3);
    EXPECT_EQ(m_record[9], 0);
}

TEST_F(StartMenus, AMissingPictureEndsTheFirstScreenUnchanged) {
    TearDown();
    Start({677});
    preset();
    uint8_t before[31];
    std::memcpy(before, m_record, sizeof before);
    With_Watchdog("the first start screen", [&] { Spielstart_Menue(m_record); });
    EXPECT_EQ(std::memcmp(before, m_record, sizeof before), 0);
}

TEST_F(StartMenus, AManagersStartScreenTurnsItsDialsAndOpensBothChoices) {
    Aktueller_Manager = 1;
    m_record[6] = 3, m_record[7] = 0, m_record[8] = 1;
    m_record[10] = 0;  // the first manager holds portrait 0; the second has none yet
    manager([](Player& p) {
        for (int i = 0; i < 3; ++i) p.Click(317, 101);  // thirds 1, 2, back to 0
        p.Click(317, 101, 1);                            // below 0: 2
        p.Click(316, 237, 1);                            // league 1 wraps to 5
        starttest::StartScreen::Keep("start_manager");
        p.Click(316, 237);                               // 5 wraps to 1
        p.Click(200, 300);                               // the club choice, left again at once
        p.Click(600, 300, 1);
        p.Click(400, 300);                               // the manager choice, left with OK
        p.Click(576, 418);
        p.Click(570, 400);                               // Start
    });
    EXPECT_EQ(m_record[7], 2);
    EXPECT_EQ(m_record[8], 1);
    EXPECT_EQ(m_record[6], 3) << "the club choice left with the right button keeps the club";
    EXPECT_EQ(m_record[11], 1) << "the smallest portrait no earlier manager holds";
    EXPECT_EQ(Manager_Daten[1][MD::Bild], 1);
}

TEST_F(StartMenus, AManagersStartScreenReportsItsMissingPicturesAndGoesOn) {
    for (const auto& [missing, error] : {std::pair{685, "1722"}, {676, "1729"}}) {
        TearDown();
        Start({missing});
        preset();
        m_record[6] = 3, m_record[8] = 1;
        Program_Ending = 1;  // the reports are printed
        testing::internal::CaptureStdout();
        manager([](Player& p) { p.Click(570, 400); });
        const std::string out = testing::internal::GetCapturedStdout();
        Program_Ending = 0;
        EXPECT_NE(out.find(error), std::string::npos) << missing << ": " << out;
    }
}

// The club choice with the first manager holding the first club of the first league.
class ClubChoice : public StartMenus {
protected:
    void SetUp() override {
        StartMenus::SetUp();
        Aktueller_Manager = 1;
        m_record[14] = Liga_Erster_Verein[0];
    }
    int32_t choose(int32_t club, const std::function<void(Player&)>& script) {
        int32_t chosen = -1;
        Player player(script);
        With_Watchdog("the club choice", [&] { chosen = Verein_Waehlen(club, m_record); });
        return chosen;
    }
    static void cell(Player& p, int k) { p.Click(70 * (k % 5) + 35, 60 * (k / 5) + 30); }
};

TEST_F(ClubChoice, ACellPicksItsClubAndAHeadingShowsAnotherLeague) {
    EXPECT_EQ(choose(3, [](Player& p) { cell(p, 7); }), Liga_Erster_Verein[0] + 7);
    EXPECT_EQ(choose(3, [](Player& p) {
                  p.Click(515, 170 + 11);  // the second league
                  starttest::StartScreen::Keep("club_choice");
                  cell(p, 2);
              }),
              Liga_Erster_Verein[1] + 2);
    EXPECT_EQ(choose(3, [](Player& p) { p.Click(200, 200, 1); }), 3) << "the right button keeps the club";
}

TEST_F(ClubChoice, AClubAnEarlierManagerHoldsFallsBack) {
    EXPECT_EQ(choose(5, [](Player& p) { cell(p, 0); }), 5) << "to the previous club";
    // Without a previous club the league of none shows no crests until a heading is clicked.
    const int32_t smallest = Liga_Erster_Verein[0] == 0 ? 1 : 0;
    EXPECT_EQ(choose(0xFF, [](Player& p) {
                  cell(p, 3);  // no crests yet: nothing
                  p.Click(515, 111);
                  cell(p, 0);
              }),
              smallest);
}

TEST_F(ClubChoice, MissingPicturesAreReportedAndTheChoiceGoesOn) {
    TearDown();
    Start({682});
    preset();
    Program_Ending = 1;  // the reports are printed
    testing::internal::CaptureStdout();
    EXPECT_EQ(choose(4, [](Player& p) { p.Click(100, 100, 1); }), 4);
    const std::string out = testing::internal::GetCapturedStdout();
    Program_Ending = 0;
    EXPECT_NE(out.find("1731"), std::string::npos) << out;
}

// The manager choice of the second manager; the first holds portrait 0.
class ManagerChoice : public StartMenus {
protected:
    void SetUp() override {
        StartMenus::SetUp();
        Aktueller_Manager = 1;
        m_record[10] = 0;
        m_record[11] = 1;
        Manager_Daten[1][MD::Bild] = 1;
        std::strcpy(Manager_Name(1), "Otto");
    }
    void choose(const std::function<void(Player&)>& script) {
        Player player(script);
        With_Watchdog("the manager choice", [&] { Manager_Waehlen(m_record); });
    }
    static void portrait(Player& p, int n) { p.Click(85 * (n % 4) + 41, 100 * (n / 4) + 45); }
};

TEST_F(ManagerChoice, AHeldPortraitIsRefusedAndOKKeepsTheChoice) {
    choose([](Player& p) {
        portrait(p, 0);
        EXPECT_EQ(Manager_Daten[1][MD::Bild], 1) << "held by the first manager";
        portrait(p, 6);
        EXPECT_EQ(Manager_Daten[1][MD::Bild], 6);
        p.Hover(41, 145);  // lit under the pointer
        starttest::StartScreen::Keep("manager_choice");
        p.Click(576, 418);
    });
    EXPECT_EQ(Manager_Daten[1][MD::Bild], 6);
    EXPECT_EQ(m_record[11], 6);
}

TEST_F(ManagerChoice, CancelPutsBackThePortrait) {
    choose([](Player& p) {
        portrait(p, 9);
        EXPECT_EQ(Manager_Daten[1][MD::Bild], 9) << "chosen at once";
        p.Click(407, 418);
    });
    EXPECT_EQ(Manager_Daten[1][MD::Bild], 1);
    EXPECT_EQ(m_record[11], 1);
    EXPECT_STREQ(Manager_Name(1), "Otto");
}

TEST_F(ManagerChoice, InLowMemoryAHeldPortraitIsPutBackOnOK) {
    Low_Memory_Mode = 1;
    choose([](Player& p) {
        portrait(p, 0);
        p.Click(576, 418);
    });
    Low_Memory_Mode = 0;
    EXPECT_EQ(Manager_Daten[1][MD::Bild], 1);
    EXPECT_EQ(m_record[11], 1);
}

}  // namespace
