// The game's end for the local player and the hall of fame's scores and file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/week_tables.h"
#include "foundation/random.h"
#include "foundation/tests/query_city.h"
#include "foundation/tests/temp_folder.h"
#include "frontend/front_end.h"
#include "frontend/hall_of_fame.h"
#include "host/files.h"

namespace dq = datakit::quellatro;

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

class GameEndTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        g_pLastWeekReport = &m_Report;
        for (int g = 0; g < 4; ++g) {
            m_G[g] = Leader(g);
            m_G[g]->m_Cash = 1000;
        }
        m_City->m_pPlayerGang = m_G[0];
        m_City->m_PlayerSlot = 0;
        m_Report.m_nRows = 1;
        HallOfFameHighlight = -1;
    }
    void TearDown() override {
        g_pLastWeekReport = nullptr;
        QueryCityTest::TearDown();
    }
    CLastWeekReport::Column& Row(int g) { return m_Report.m_History[0][g]; }
    int Judge() {
        m_City->m_GameOver = 0;
        m_City->CheckGameEnd();
        return m_City->m_GameOver;
    }

    CLastWeekReport m_Report;
    CGangLeader* m_G[4] = {};
    TempInstallFolder m_Install;
};

TEST_F(GameEndTest, TheFirstRuleThatAppliesDecidesTheOutcome) {
    city& c = *m_City;
    struct Case {
        const char* what;
        std::function<void()> set;
        int outcome, bonus;
    } cases[] = {
        {"nothing decided", [] {}, 0, 0},
        {"every rival out of play", [&] { c.m_GangActive[1] = c.m_GangActive[2] = c.m_GangActive[3] = 0; }, 2, 20},
        {"every rival allied both ways, goals unmet",
         [&] {
             c.m_GoalType = 2;
             c.m_GoalAssets = 1 << 30;
             for (int g = 1; g < 4; ++g) m_G[0]->m_abStance[g] = m_G[g]->m_abStance[0] = 0;
         },
         2, 20},
        {"an alliance one way only",
         [&] {
             for (int g = 1; g < 4; ++g) m_G[0]->m_abStance[g] = m_G[g]->m_abStance[0] = 0;
             m_G[3]->m_abStance[0] = 1;
         },
         0, 0},
        {"mayor", [&] { m_G[0]->m_bMayor = 1; }, 3, 10},
        {"gone straight three weeks", [&] { m_G[0]->m_nStraightWeeks = 3; }, 4, 1},
        {"gone straight two weeks", [&] { m_G[0]->m_nStraightWeeks = 2; }, 0, 0},
        {"territory goal met",
         [&] {
             c.m_GoalType = 1;
             c.m_GoalBlocks = 30;
             Row(0).territory = 30;
         },
         6, 20},
        {"weeks goal, strictly richest",
         [&] {
             c.m_GoalType = 3;
             c.m_GoalWeeks = c.m_WeekNumber = 12;
             Row(0).assets = 500;
             Row(1).assets = 499;
         },
         7, 20},
        {"weeks goal, a tie ends nothing",
         [&] {
             c.m_GoalType = 3;
             c.m_GoalWeeks = c.m_WeekNumber = 12;
             Row(0).assets = Row(2).assets = 500;
         },
         0, 0},
        {"weeks goal, a rival richer",
         [&] {
             c.m_GoalType = 3;
             c.m_GoalWeeks = c.m_WeekNumber = 12;
             Row(0).assets = 500;
             Row(3).assets = 501;
         },
         15, 0},
        {"weeks goal not yet due",
         [&] {
             c.m_GoalType = 3;
             c.m_GoalWeeks = 13;
             c.m_WeekNumber = 12;
             Row(0).assets = 500;
         },
         0, 0},
        {"weeks goal with assets above 20 million ranks by the assets",
         [&] {
             c.m_GoalType = 3;
             c.m_GoalWeeks = c.m_WeekNumber = 12;
             Row(0).assets = 30000000;
             Row(1).assets = 25000000;
             Row(1).territory = 400;
             Row(1).manpower = 90;
         },
         7, 20},
        {"money goal met",
         [&] {
             c.m_GoalType = 2;
             c.m_GoalAssets = 9000;
             Row(0).assets = 9000;
         },
         5, 20},
        {"killed", [&] { m_G[0]->SetStatus(kDead); }, 8, 0},
        {"bankrupt before jailed",
         [&] {
             m_G[0]->m_Cash = 0;
             m_G[0]->m_StatusFlags |= 0x80;
         },
         9, 0},
        {"a rival mayor in a normal game", [&] { m_G[2]->m_bMayor = 1; }, 12, 0},
        {"a rival mayor beside a goal",
         [&] {
             c.m_GoalType = 2;
             c.m_GoalAssets = 1 << 30;
             m_G[2]->m_bMayor = 1;
         },
         0, 0},
        {"a rival's territory",
         [&] {
             c.m_GoalType = 1;
             c.m_GoalBlocks = 30;
             Row(1).territory = 31;
         },
         14, 0},
        {"a rival's money",
         [&] {
             c.m_GoalType = 2;
             c.m_GoalAssets = 9000;
             Row(3).assets = 9000;
         },
         13, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.m_GoalType = 0;
        c.m_WeekNumber = 0;
        for (int g = 0; g < 4; ++g) {
            c.m_GangActive[g] = 1;
            Row(g) = {};
            CGangLeader& l = *m_G[g];
            l.SetStatus(kAlive);
            l.m_Cash = 1000;
            l.m_StatusFlags = 0;
            l.m_bMayor = 0;
            l.m_nStraightWeeks = 0;
            l.m_nEndBonus = 0;
            for (uint8_t& s : l.m_abStance) s = 1;
        }
        k.set();
        EXPECT_EQ(Judge(), k.outcome);
        EXPECT_EQ(m_G[0]->m_nEndBonus, k.bonus);
    }
}

TEST_F(GameEndTest, AJailedLeaderGoesToPrisonOrTheChairByTheSystemGeneratorsParity) {
    for (CGangLeader* l : m_G)
        for (uint8_t& s : l->m_abStance) s = 1;  // at peace, as set up for play
    m_G[0]->m_StatusFlags |= 0x80;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        const uint32_t next = seed * 214013u + 2531011u;
        const int value = static_cast<int>((next >> 16) & 0x7FFF);
        SystemRandomSeed(seed);
        const int32_t game = GameRandomPeek();
        EXPECT_EQ(Judge(), value & 1 ? 10 : 11) << seed;
        EXPECT_EQ(GameRandomPeek(), game) << "the game's generator is not drawn";
    }
}

// The hall of fame ---------------------------------------------------------------------------

class HallOfFameTest : public GameEndTest {
protected:
    void SetUp() override {
        GameEndTest::SetUp();
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), kHallOfFameDefaults),
                                       dq::hallOfFameText(dq::defaultHallOfFame())));
        for (CGangLeader* l : m_G) l->m_Cash = 0;
    }
    std::vector<uint8_t> File() {
        std::vector<uint8_t> bytes;
        host::readWholeFile(kHallOfFameFile, bytes);
        return bytes;
    }
    void WriteFile(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), kHallOfFameFile), bytes));
    }
    /// Eleven records of the given scores and keys 1000 + slot.
    static std::vector<uint8_t> Table(std::initializer_list<int> scores) {
        std::vector<uint8_t> b(kHallOfFameEntries * kHallOfFameRecordSize);
        int i = 0;
        for (int s : scores) {
            Put32(b, size_t(i) * 104, uint32_t(s));
            Put32(b, size_t(i) * 104 + 96, uint32_t(1000 + i));
            ++i;
        }
        return b;
    }
    static int Score(const std::vector<uint8_t>& b, int slot) { return int(U32(b, size_t(slot) * 104)); }
    static uint32_t Key(const std::vector<uint8_t>& b, int slot) { return U32(b, size_t(slot) * 104 + 96); }
    /// Carry-overs that give the score's tables exactly these counts.
    void Aim(CGangLeader* l, int t1, int t2, int t3, int t4) {
        static const int territory[21] = {10,  17,  30,  50,  76,  109, 148, 194,  246,  305, 370,
                                          442, 520, 605, 696, 794, 898, 1009, 1126, 1250, 1380};
        const auto value = [](int t, auto step) { return t == 0 ? 0 : step(t - 1); };
        l->m_anScoreCarry[0] = value(t1, [&](int n) { return territory[n]; });
        l->m_anScoreCarry[1] = value(t2, [](int n) { return 10 + n * (n + 1) / 2; });
        l->m_anScoreCarry[2] = value(t3, [](int n) { return 10000 * (1 + n * (n + 1) / 2); });
        l->m_anScoreCarry[3] = value(t4, [](int n) { return 2000 + 100 * n * (n + 1); });
    }
};

TEST_F(HallOfFameTest, TheScoreCountsThresholdsAddsTheBonusAndIsClamped) {
    city& c = *m_City;
    struct Case {
        int t1, t2, t3, t4;
        int gameOver, bonus, goal;
        int score;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},      {1, 2, 3, 4, 0, 0, 0, 10},    {19, 19, 19, 19, 0, 0, 0, 76},
        {20, 20, 20, 20, 0, 0, 0, 80}, {21, 21, 21, 21, 0, 0, 0, 80}, {20, 20, 20, 20, 2, 20, 0, 100},
        {20, 20, 20, 20, 4, 1, 0, 80}, {2, 2, 0, 0, 8, 0, 0, 0},      {2, 2, 0, 0, 8, 0, 2, 4},
        {2, 2, 0, 0, 1, 0, 0, 4},      {20, 20, 20, 20, 3, 10, 0, 90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.t1 << " " << k.gameOver << " " << k.bonus);
        WriteFile(Table({}));
        // The 21st threshold is only reached by a larger value: the count stays at 20.
        Aim(m_G[0], std::min(k.t1, 21), std::min(k.t2, 21), std::min(k.t3, 21), std::min(k.t4, 21));
        c.m_GameOver = uint8_t(k.gameOver);
        c.m_GoalType = uint8_t(k.goal);
        m_G[0]->m_nEndBonus = k.bonus;
        c.UpdateHallOfFame(m_G[0]);
        EXPECT_EQ(Score(File(), 0), k.score);
    }
}

TEST_F(HallOfFameTest, AMissingFileIsRebuiltFromTheDefaultsAndTheEntryGoesAboveEqualScores) {
    city& c = *m_City;
    Aim(m_G[0], 12, 12, 12, 12);  // 48, the score of default slot 6
    c.UpdateHallOfFame(m_G[0]);
    const std::vector<uint8_t> b = File();
    ASSERT_EQ(b.size(), 1144u);
    const std::vector<int> expected = {95, 88, 80, 72, 64, 56, 48, 48, 40, 32, 24};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Score(b, i), expected[size_t(i)]) << i;
    EXPECT_EQ(Key(b, 6), uint32_t(m_G[0]->m_GangKey));
    EXPECT_EQ(U32(b, 7 * 104 + 100), 1u) << "the default entry moved down";
    EXPECT_EQ(U32(b, 6 * 104 + 100), 0u);
    EXPECT_EQ(U32(b, 6 * 104 + 72), 30u);
    EXPECT_EQ(b[6 * 104 + 64] & 0x80, 0x80);
    EXPECT_EQ(U32(b, 6 * 104 + 80), uint32_t(m_G[0]->m_Id));
    EXPECT_EQ(c.m_HallOfFameRank, 6);
    EXPECT_EQ(HallOfFameHighlight, 6);
}

TEST_F(HallOfFameTest, TheNewRecordKeepsTheReservedBytesOfTheRecordItReplaces) {
    std::vector<uint8_t> t = Table({90, 70, 50, 30, 10, 0, 0, 0, 0, 0, 0});
    uint8_t* r = &t[2 * 104];
    r[70] = 0xAB;
    r[71] = 0xCD;
    for (int i = 84; i < 96; ++i) r[i] = uint8_t(i);
    Put32(t, 2 * 104 + 76, 0x12340000u);
    WriteFile(t);
    m_G[0]->m_Status = (m_G[0]->m_Status & ~0x7FFFu) | 0x1234u;
    Aim(m_G[0], 15, 15, 15, 15);  // 60
    m_City->UpdateHallOfFame(m_G[0]);
    const std::vector<uint8_t> b = File();
    const uint8_t* n = &b[2 * 104];
    EXPECT_EQ(Score(b, 2), 60);
    EXPECT_EQ(n[70], 0xAB);
    EXPECT_EQ(n[71], 0xCD);
    for (int i = 84; i < 96; ++i) EXPECT_EQ(n[i], i);
    EXPECT_EQ(U32(b, 2 * 104 + 76), 0x12340000u | 0x8000u | 0x1234u);
    EXPECT_EQ(Score(b, 3), 50) << "the old record moved down whole";
    EXPECT_EQ(b[3 * 104 + 70], 0xAB);
}

TEST_F(HallOfFameTest, AGangHasOneRecordAndABetterOneOnlyGoesForAPlacingScore) {
    city& c = *m_City;
    WriteFile(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 0}));
    Aim(m_G[0], 16, 16, 16, 16);  // 64
    c.UpdateHallOfFame(m_G[0]);
    Aim(m_G[0], 9, 9, 9, 9);  // 36: lower than before, but above other gangs' records
    c.UpdateHallOfFame(m_G[0]);
    std::vector<uint8_t> b = File();
    int own = 0;
    for (int i = 0; i < 11; ++i) own += Key(b, i) == uint32_t(m_G[0]->m_GangKey);
    EXPECT_EQ(own, 1) << "the earlier record goes";
    // Removed from slot 3, the table closes up; the new record goes above the 30.
    EXPECT_EQ(Score(b, 5), 40);
    EXPECT_EQ(Score(b, 6), 36);
    EXPECT_EQ(Score(b, 10), 5) << "the last record stays as it was";
    EXPECT_EQ(c.m_HallOfFameRank, 6);

    // Nothing of another gang at or below the new score: the better record stays, no write.
    WriteFile(Table({90, 80, 70, 60, 50, 45, 44, 43, 42, 41, 40}));
    std::vector<uint8_t> t = File();
    Put32(t, 10 * 104 + 96, uint32_t(m_G[0]->m_GangKey));
    WriteFile(t);
    Aim(m_G[0], 5, 5, 5, 5);  // 20, below the gang's own 40
    c.UpdateHallOfFame(m_G[0]);
    EXPECT_EQ(File(), t);
}

TEST_F(HallOfFameTest, NoPlaceOrAShortFileLeavesTheFileUntouched) {
    city& c = *m_City;
    const std::vector<uint8_t> full = Table({100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    WriteFile(full);
    Aim(m_G[0], 20, 20, 20, 20);
    c.UpdateHallOfFame(m_G[0]);
    EXPECT_EQ(File(), full);
    EXPECT_EQ(c.m_HallOfFameRank, -1);
    EXPECT_EQ(HallOfFameHighlight, -1);

    std::vector<uint8_t> shortFile = Table({});
    shortFile.pop_back();
    WriteFile(shortFile);
    c.UpdateHallOfFame(m_G[0]);
    EXPECT_EQ(File(), shortFile);
}

TEST_F(HallOfFameTest, AnEmptySlotTakesAnyScoreAndOnlyTheLocalGangSetsTheRank) {
    city& c = *m_City;
    WriteFile(Table({}));
    c.UpdateHallOfFame(m_G[1]);
    EXPECT_EQ(Key(File(), 0), uint32_t(m_G[1]->m_GangKey)) << "score 0 takes an empty slot";
    EXPECT_EQ(c.m_HallOfFameRank, -1) << "not the local player's gang";
    c.UpdateHallOfFame(m_G[0]);
    EXPECT_EQ(Key(File(), 0), uint32_t(m_G[0]->m_GangKey)) << "above the equal score";
    EXPECT_EQ(c.m_HallOfFameRank, 0);

    // The game's end chooses the front end's page from the rank.
    c.m_bTutorial = 0;
    for (int rank : {0, 2, 3, 10}) {
        c.m_HallOfFameRank = rank;
        c.m_GameOver = 0;
        for (int g = 1; g < 4; ++g) c.m_GangActive[g] = 0;  // a won game
        c.m_EndPage = 0;
        WriteFile(Table({100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
        c.EndOfWeek();
        EXPECT_EQ(c.m_GameOver, 2);
        EXPECT_EQ(c.m_EndPage, rank <= 2 ? 2 : 3) << rank;
    }
}

}  // namespace
