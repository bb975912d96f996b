// Saving into and loading from the slots of "Saved Games": the slot's file name, a game saved
// and loaded back that plays on, and a damaged slot that leaves a playable city behind.
#include <gtest/gtest.h>

#include <cstring>

#include "city/tests/saved_game_fixture.h"
#include "frontend/game_setup.h"
#include "persistence/save_slot_panel.h"
#include "shell/app_state.h"

namespace {

TEST(SaveSlotPath, NamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        int slot;
        const char* path;
    };
    const Case cases[] = {
        {"My Game", 3, "Saved Games\\My Game.03"},
        {"Week 12", 12, "Saved Games\\Week 12.012"},
        {"..", 1, ""},
        {"a..b", 1, ""},
        {"sub\\dir", 1, ""},
        {"sub/dir", 1, ""},
        {"C:game", 1, ""},
        {"", 1, ""},
        {"Fine", 0, ""},
        {"Fine", 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char path[64] = "x";
        EXPECT_EQ(CSaveSlotPanel::SlotPath(path, sizeof path, "Saved Games", c.name, c.slot), *c.path ? 1 : 0);
        EXPECT_STREQ(path, c.path);
    }
    char small[8];
    EXPECT_EQ(CSaveSlotPanel::SlotPath(small, sizeof small, "Saved Games", "Long name", 1), 0);
}

class SaveSlotTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        ASSERT_TRUE(host::createDirectory("Saved Games"));
        MakeGame(5);
    }
    void TearDown() override {
        g_GameSetup.FreeTexts();
        g_GameSetup = GameSetup{};
        SavedGameTest::TearDown();
    }
};

TEST_F(SaveSlotTest, AGameSavedToASlotLoadsBackAndPlaysOn) {
    ASSERT_EQ(CSaveSlotPanel::Save(nullptr, "Harbor Job", 4), 1);
    EXPECT_TRUE(host::fileExists("Saved Games\\Harbor Job.04"));
    const std::vector<uint8_t> saved = SaveBytes("direct.sav");
    for (int i = 0; i < 10; ++i) C().Tick();
    ASSERT_EQ(CSaveSlotPanel::Load(nullptr, "Harbor Job", 4), 1);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "Game loaded successfully.");
    EXPECT_EQ(SaveBytes("again.sav"), saved);
    const uint32_t clock = C().m_GameClock;
    for (int i = 0; i < 10; ++i) C().Tick();
    EXPECT_GT(C().m_GameClock, clock) << "the loaded game plays on";
}

TEST_F(SaveSlotTest, ASaveMakesTheSavedGamesFolderAgainWhenItIsGone) {
    ASSERT_TRUE(host::removeDirectory("Saved Games"));
    ASSERT_EQ(CSaveSlotPanel::Save(nullptr, "Fresh Install", 1), 1);
    EXPECT_TRUE(host::isDirectory("Saved Games"));
    EXPECT_TRUE(host::fileExists("Saved Games\\Fresh Install.01"));
}

TEST_F(SaveSlotTest, AFailedSaveOrADamagedSlotSaysSoAndLeavesAPlayableCity) {
    EXPECT_EQ(CSaveSlotPanel::Save(nullptr, "..\\Escape", 2), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(),
                 "There was a problem saving the game, please make sure you have enough disk space.");
    EXPECT_EQ(CSaveSlotPanel::Save(nullptr, "No Folder", 0), 0);

    ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Broken.05", "damaged", 7));
    g_GameSetup.m_Kind = kGameNew;
    EXPECT_EQ(CSaveSlotPanel::Load(nullptr, "Broken", 5), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "The save game file is corrupt. Please quit Quellatro and start again.");
    ASSERT_NE(C().m_ppCells, nullptr) << "a new city was built";
    for (int i = 0; i < 4; ++i) C().Tick();

    // A game begun from a saved game goes back to that file.
    MakeGame(6);
    ASSERT_EQ(C().Save("Saved Games\\Start.01"), 1);
    const std::vector<uint8_t> start = SaveBytes("start.sav");
    g_GameSetup.m_Kind = kGameSaved;
    g_GameSetup.m_pFileName = static_cast<char*>(std::malloc(32));
    std::strcpy(g_GameSetup.m_pFileName, "Saved Games\\Start.01");
    EXPECT_EQ(CSaveSlotPanel::Load(nullptr, "Broken", 5), 0);
    EXPECT_EQ(SaveBytes("restored.sav"), start);
}

}  // namespace
