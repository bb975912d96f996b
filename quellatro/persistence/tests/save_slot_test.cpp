// The save slots of "Saved Games": safe file names, the slot list from the folder, saving into
// and loading from a slot with its failures, and the weekly save by the parity of the week.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "city/tests/saved_game_fixture.h"
#include "datakit/audio.h"
#include "frontend/game_setup.h"
#include "host/cd_audio.h"
#include "host/log.h"
#include "host/registry.h"
#include "host/sysinfo.h"
#include "net/net_session.h"
#include "persistence/save_slot_panel.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/session.h"

// The process ends, as if killed, at the n-th rename after g_KillAtRename is set: the test binary
// is linked with every call of rename wrapped, so that the host's own come here first.
int g_KillAtRename = 0;

// The linker's wrap option looks for exactly these two names, so both need C linkage: calls of
// rename arrive at the wrapper, and the real function is reached through this one.
extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __wrap_rename(const char* from, const char* to) {
    // The count goes down before it is compared, so 1 ends the process at the very next rename and
    // 3 lets two through. The process ends before the rename is done, and _Exit runs no
    // destructors or exit handlers that could tidy up. Exit code 9 is how the parent tells a kill
    // from a finished save. At 0 nothing is counted.
    if (g_KillAtRename > 0 && --g_KillAtRename == 0) std::_Exit(9);
    return __real_rename(from, to);
}

namespace {

// Each row gives a typed name, a slot and the expected path; an empty path means that the name or
// the slot must be refused.
TEST(SaveSlotPath, OnlySafeNamesMakeAFileInTheFolder) {
    struct Case {
        const char* name;
        int slot;
        const char* path;
    };
    // The extension is a point, a zero and the slot number without padding, so slot 3 gives ".03"
    // but slot 12 gives ".012". Slots run from 1 to 12, which is why 0 and 13 are refused even
    // with a good name.
    const Case cases[] = {
        {"My Game", 3, "Saved Games\\My Game.03"},
        {"Week 12", 12, "Saved Games\\Week 12.012"},
        {"O'Hara, Jr. (2)!", 10, "Saved Games\\O'Hara, Jr. (2)!.010"},
        {"my_save-1", 1, "Saved Games\\my_save-1.01"},
        {"..", 1, ""},
        {"a..b", 1, ""},
        {"sub\\dir", 1, ""},
        {"sub/dir", 1, ""},
        {"C:game", 1, ""},
        {"any*", 1, ""},
        {"one?", 1, ""},
        {"a<b>|\"", 1, ""},
        {"dot.", 1, ""},
        {"", 1, ""},
        {"Fine", 0, ""},
        {"Fine", 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts with text in it, so a refused name passes only if SlotPath empties the
        // buffer as well as returning 0.
        char path[64] = "x";
        EXPECT_EQ(CSaveSlotPanel::SlotPath(path, sizeof path, "Saved Games", c.name, c.slot), *c.path ? 1 : 0);
        EXPECT_STREQ(path, c.path);
    }
    // The full path needs 24 characters and the closing zero. A buffer that is too short must give
    // 0, not a shortened path that would name another file.
    char small[8];
    EXPECT_EQ(CSaveSlotPanel::SlotPath(small, sizeof small, "Saved Games", "Long name", 1), 0);
}

TEST(SaveSlotPath, WeeklySavesAlternateBetweenTheTwoWeeklySlots) {
    struct Case {
        int week;
        int network;
        const char* name;
    };
    // Weeks count from 0 but are named from 1, and the parity of the stored week picks the slot:
    // week 5 is named "Week 6" and, being odd, goes to slot 12. The session name appears only in a
    // network game, which also has its own folder.
    const Case cases[] = {
        {0, 0, "Saved Games\\Week 1.011"},
        {1, 0, "Saved Games\\Week 2.012"},
        {2, 0, "Saved Games\\Week 3.011"},
        {5, 1, "Multiplayer Saved Games\\Docks Week 6.012"},
    };
    for (const Case& c : cases) {
        char name[64];
        CSaveSlotPanel::WeeklySaveName(name, sizeof name, c.week, c.network, "Docks");
        EXPECT_STREQ(name, c.name);
    }
    // A session name from another machine cannot leave the folder.
    const Case unsafe[] = {
        {1, 1, "Multiplayer Saved Games\\___x_ Week 2.012"},
        {1, 1, "Multiplayer Saved Games\\C_boot Week 2.012"},
    };
    // Paired by index with the rows above. Points, slashes, backslashes and colons each become one
    // underscore, so the five characters of the first name give "___x_".
    const char* const sessions[] = {"../x\\", "C:boot"};
    for (int i = 0; i < 2; ++i) {
        const Case& c = unsafe[i];
        char name[64];
        CSaveSlotPanel::WeeklySaveName(name, sizeof name, c.week, c.network, sessions[i]);
        EXPECT_STREQ(name, c.name);
    }
}

// Gives each test a game, a saved games folder and a panel, with helpers that work the panel in
// the order a player would: list, select, name, then save or load.
class SaveSlotTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        ASSERT_TRUE(host::createDirectory("Saved Games"));
        MakeGame(5);
        m_Panel.Init(nullptr);
    }
    void TearDown() override {
        // The writer is static and outlives the test, so it is put back here, which also covers a
        // test that left early at a failed assertion.
        CSaveSlotPanel::s_pWriter = m_Writer;
        m_Panel.Free();
        // The texts are freed before the record is overwritten, since the assignment would lose
        // the pointers to them.
        g_GameSetup.FreeTexts();
        g_GameSetup = GameSetup{};
        g_SessionStart = SessionStartRecord{};
        SavedGameTest::TearDown();
    }
    // One byte is enough for the slot list, which goes by the file name, but it does not load as a
    // saved game.
    static void Touch(const char* path) { ASSERT_TRUE(host::writeFileAtomic(path, "x", 1)); }
    /// Saves into a slot under a typed name.
    int SaveAs(int slot, const char* typed) {
        // Slots are numbered from 1 here and in the file extensions, while the panel's rows count
        // from 0: slot 4 is row 3.
        m_Panel.ListSlots();
        m_Panel.SelectSaveSlot(slot - 1);
        m_Panel.OnNameEntered(typed);
        return m_Panel.Save();
    }
    int LoadSlot(int slot) {
        // Listing first lets the panel see files that a test has put into the folder by itself.
        m_Panel.ListSlots();
        m_Panel.SelectLoadSlot(slot - 1);
        return m_Panel.Load();
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        host::FileFinder finder;
        host::FindData d;
        for (bool more = finder.findFirst("Saved Games\\*.*", d, 0); more; more = finder.findNext(d)) names.push_back(d.name);
        return names;
    }
    /// Slot 5: a chunk file whose world state is cut short, so that it opens but does not load.
    void MakeBrokenSlot() {
        ASSERT_FALSE(SaveBytes("whole.sav").empty());
        // Only the size of chunk 2 is changed, so the file keeps its chunk structure and the
        // failure comes later, when the chunk's contents are read.
        Rewrite("whole.sav", "Saved Games\\Broken.05", [](CChunkFile& f) {
            for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next)
                if (c->m_Id == 2) c->m_Size = 1;
        });
        CChunkFile probe;
        std::string name = "Saved Games\\Broken.05";
        // The two checks fix the point of failure: the chunk file opens with 1, but loading it as
        // a game gives 0. The tests of damaged saves depend on getting past the first stage.
        ASSERT_EQ(probe.Load(name.data(), 0), 1);
        ASSERT_EQ(C().Load(name.c_str()), 0);
    }
    CSaveSlotPanel m_Panel;
    // Taken when the fixture is constructed, before a test body can put its own writer in place.
    int (*const m_Writer)(const char*) = CSaveSlotPanel::s_pWriter;
};

TEST_F(SaveSlotTest, TheListTakesTheFirstFileOfEachWholeExtension) {
    m_Panel.ListSlots();
    EXPECT_EQ(std::count(m_Panel.m_abUsed, m_Panel.m_abUsed + 12, 1), 0);
    EXPECT_EQ(m_Panel.m_abButtons[1], 2) << "nothing to load";
    // Beta is made before Alpha, so the order of creation cannot be what puts Alpha in the slot.
    Touch("Saved Games\\Beta.01");
    Touch("Saved Games\\Alpha.01");
    Touch("Saved Games\\Tenth.010");
    Touch("Saved Games\\Week 3.011");
    Touch("Saved Games\\v1.2.05");
    // The folder carries the extension of slot 2, so only its being a folder can keep it out of
    // the list.
    ASSERT_TRUE(host::createDirectory("Saved Games\\Folder.02"));
    m_Panel.ListSlots();
    EXPECT_EQ(m_Panel.m_asNames[0], "Alpha") << "the first in name order";
    EXPECT_EQ(m_Panel.m_asNames[9], "Tenth") << "\".01\" never takes \".010\"";
    EXPECT_EQ(m_Panel.m_asNames[10], "Week 3");
    EXPECT_EQ(m_Panel.m_asNames[4], "v1.2") << "cut at the last point";
    EXPECT_EQ(m_Panel.m_abUsed[1], 0) << "a folder is no saved game";
    EXPECT_EQ(m_Panel.m_abButtons[1], 0);
    host::FileFinder finder;
    host::FindData d;
    // The expected date comes from the file's own write time, turned into local time, so the check
    // does not depend on when the test runs.
    ASSERT_TRUE(finder.findFirst("Saved Games\\Alpha.01", d, 0));
    EXPECT_EQ(m_Panel.m_asDates[0], host::shortDate(host::fileTimeToLocal(d.lastWriteTime)));
    EXPECT_TRUE(m_Panel.m_asDates[2].empty());
}

TEST_F(SaveSlotTest, AGameSavedToASlotLoadsBackAndPlaysOn) {
    ASSERT_EQ(SaveAs(4, "Harbor Job   "), 1);
    EXPECT_TRUE(host::fileExists("Saved Games\\Harbor Job.04")) << "trailing blanks dropped";
    EXPECT_EQ(m_Panel.m_nSelected, 0);
    EXPECT_EQ(m_Panel.m_asNames[3], "Harbor Job") << "the list is built again";
    const std::vector<uint8_t> saved = SaveBytes("direct.sav");
    // Playing on moves the game away from the saved state; otherwise the equal bytes below could
    // come from a load that did nothing.
    for (int i = 0; i < 10; ++i) C().Tick();
    ASSERT_EQ(LoadSlot(4), 1);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "Game loaded successfully.");
    EXPECT_EQ(SaveBytes("again.sav"), saved);
    const uint32_t clock = C().m_GameClock;
    for (int i = 0; i < 10; ++i) C().Tick();
    EXPECT_GT(C().m_GameClock, clock) << "the loaded game plays on";
}

namespace {

/// A step of the load as the session log gives it, with whether the music played meanwhile.
struct LoadStep {
    std::string line;
    bool music = false;
};
// The log sink receives only the line, so the list to fill is reached through this pointer. While
// it is null, lines are dropped.
std::vector<LoadStep>* g_pLoadSteps = nullptr;

void RecordLoadStep(const char* line) {
    if (!g_pLoadSteps) return;
    // Without a player there is no disc to ask, and the step counts as one without music.
    const host::CdAudio* disc = g_pCDPlayer ? g_pCDPlayer->Device() : nullptr;
    g_pLoadSteps->push_back({line, disc && disc->mode() == host::CdMode::Playing});
}

}  // namespace

// A load stops the music, plays the construction sound while the world is read and the panels
// are set up again, and then plays the music on: the disc is seen from the session log's lines
// as the load writes them.
TEST_F(SaveSlotTest, ALoadPlaysTheConstructionSoundWithTheMusicStopped) {
    const std::string disc = (m_Install.path() / "CD").string();
    ASSERT_TRUE(datakit::writeCdTracks(disc, {30, 30, 30}));
    host::mapDrive('D', disc, host::DriveType::CdRom);
    host::setRegistryFile((m_Install.path() / "registry.txt").string());
    std::vector<LoadStep> steps;
    {
        CCDPlayer player(1);
        ASSERT_EQ(player.Open(nullptr, nullptr, 'D'), 1);
        player.m_CurrentTrack = 2;
        ASSERT_EQ(player.PlayCurrentTrack(), 1);
        // The save comes before the sink is set, so the steps hold lines of the load alone.
        ASSERT_EQ(SaveAs(3, "Music"), 1);
        g_pLoadSteps = &steps;
        host::setLogSpec("session:debug");
        host::setLogSink(RecordLoadStep);
        const int loaded = LoadSlot(3);
        // The sink and the pointer are taken away before the result is asserted: the list is a
        // local, and a failed assertion leaves the test at once.
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
        g_pLoadSteps = nullptr;
        ASSERT_EQ(loaded, 1);
        EXPECT_EQ(player.Device()->mode(), host::CdMode::Playing) << "the music plays on";
        EXPECT_EQ(player.Track(), 2);
        player.Stop();
    }
    host::setRegistryFile("");
    const auto at = [&](const char* text) {
        return std::find_if(steps.begin(), steps.end(),
                            [&](const LoadStep& s) { return s.line.find(text) != std::string::npos; });
    };
    const auto started = at("CConstructionSound started"), load = at("city::Load"),
               stopped = at("CConstructionSound stopped");
    // All three lines must be found before they are compared, as the loop below runs up to and
    // including the stop line and would pass the end of the list if that were missing.
    ASSERT_NE(started, steps.end());
    ASSERT_NE(load, steps.end());
    ASSERT_NE(stopped, steps.end());
    EXPECT_LT(started, load);
    EXPECT_LT(load, stopped);
    // The music has to be off at the first recorded line already, and may start again only after
    // the line that reports the sound stopped.
    for (auto s = steps.begin(); s <= stopped; ++s) EXPECT_FALSE(s->music) << s->line;
}

TEST_F(SaveSlotTest, ASlotSavedAgainKeepsOneFileAndAFailedWriteKeepsTheOldOne) {
    ASSERT_EQ(SaveAs(2, "First"), 1);
    ASSERT_EQ(SaveAs(2, "Second"), 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"Second.02"});
    // Clearing the slot's earlier file must not take the new one when both have the same name.
    ASSERT_EQ(SaveAs(2, "Second"), 1) << "over its own name";
    EXPECT_EQ(Files(), std::vector<std::string>{"Second.02"});
    // This writer leaves a half-written file behind and reports failure, so the panel has to
    // remove the remains itself and may not give up the old save beforehand.
    CSaveSlotPanel::s_pWriter = [](const char* path) {
        host::writeFileAtomic(path, "half", 4);
        return 0;
    };
    EXPECT_EQ(SaveAs(2, "Third"), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(),
                 "There was a problem saving the game, please make sure you have enough disk space.");
    EXPECT_EQ(Files(), std::vector<std::string>{"Second.02"}) << "the old save stays, no half file is left";
    EXPECT_EQ(m_Panel.m_asNames[1], "Second");
}

// A save killed at any of its renames leaves the slot's old game or its new one, loadable, once
// the next start has tidied the folder.
TEST_F(SaveSlotTest, ASaveKilledAtAnyRenameLeavesTheOldOrTheNewGame) {
    ASSERT_EQ(SaveAs(2, "Harbor Job"), 1);
    std::vector<uint8_t> old;
    ASSERT_TRUE(host::readWholeFile("Saved Games\\Harbor Job.02", old));
    bool finished = false;
    // Each round kills the save one rename later. Once the number is greater than the renames a
    // save makes, the child finishes, and that round ends the loop.
    for (int at = 1; !finished; ++at) {
        SCOPED_TRACE("killed at rename " + std::to_string(at));
        // Keeps the loop from running on if the save never finishes; a whole save has to get
        // through by the eighth round.
        ASSERT_LE(at, 8);
        ASSERT_EQ(LoadSlot(2), 1);
        for (int i = 0; i < 10; ++i) C().Tick();
        const std::vector<uint8_t> played = SaveBytes("played.sav");
        // Old and new must differ, or the check after the kill could not tell a kept game from a
        // replaced one.
        ASSERT_NE(played, old);
        // The save runs in a child process that ends at the rename, or when the save is done.
        bool killed = false;
        // The kill count is set only in the child's memory, so the parent's own renames are not
        // counted, while both work on the same folder. The child ends with 9 when killed, 0 after
        // a good save and 1 after a failed one.
        EXPECT_EXIT(
            {
                g_KillAtRename = at;
                std::_Exit(SaveAs(2, "Harbor Job") ? 0 : 1);
            },
            [&](int status) {
                // The predicate runs in the parent, so it can keep the outcome for the checks
                // below. Exit code 1 sets neither flag and fails the test.
                killed = testing::ExitedWithCode(9)(status);
                finished = testing::ExitedWithCode(0)(status);
                return killed || finished;
            },
            "");
        ASSERT_TRUE(killed || finished);
        CSaveSlotPanel::RecoverInterruptedSaves();
        // One file under the proper name also shows that the recovery leaves no working files
        // behind.
        EXPECT_EQ(Files(), std::vector<std::string>{"Harbor Job.02"});
        std::vector<uint8_t> now;
        ASSERT_TRUE(host::readWholeFile("Saved Games\\Harbor Job.02", now));
        EXPECT_TRUE(now == old || now == played);
        if (finished) {
            EXPECT_EQ(now, played);
        }
        ASSERT_EQ(LoadSlot(2), 1);
        // The old game is put back so that the next round starts from the same file, whichever of
        // the two survived.
        ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Harbor Job.02", old.data(), old.size()));
    }
}

TEST_F(SaveSlotTest, UnsafeOrBlankNamesAreRefused) {
    m_Panel.ListSlots();
    m_Panel.SelectSaveSlot(0);
    EXPECT_EQ(m_Panel.m_abButtons[3], 2) << "an empty slot waits for a name";
    m_Panel.OnNameEntered("              ");
    EXPECT_EQ(m_Panel.m_abButtons[3], 2);
    EXPECT_TRUE(m_Panel.m_sEnteredName.empty());
    for (const char* name : {"..\\Escape", "C:\\boot", "*", "   "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SaveAs(1, name), 0);
    }
    EXPECT_TRUE(Files().empty());
    // A refused name is not the disk's fault: the player is told what is wrong with the name.
    for (const char* name : {"Chicago.", "Two..Points"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SaveAs(1, name), 0);
        EXPECT_STREQ(CSaveSlotPanel::LastMessage(),
                     "The game was not saved: a saved game's name cannot end with a point or hold two points in a row.");
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveSlotTest, ASaveMakesTheSavedGamesFolderAgainWhenItIsGone) {
    ASSERT_TRUE(host::removeDirectory("Saved Games"));
    ASSERT_EQ(SaveAs(1, "Fresh Install"), 1);
    EXPECT_TRUE(host::fileExists("Saved Games\\Fresh Install.01"));
}

// Here the load fails before the running game is touched, so its bytes stay equal; the damaged
// save in the next test gets further and needs the city rebuilt.
TEST_F(SaveSlotTest, AFileThatIsNoSavedGameLeavesTheGameAsItWas) {
    Touch("Saved Games\\Junk.03");
    const std::vector<uint8_t> before = SaveBytes("before.sav");
    EXPECT_EQ(LoadSlot(3), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "The save game file is corrupt. Please quit Quellatro and start again.");
    EXPECT_EQ(SaveBytes("after.sav"), before);
}

TEST_F(SaveSlotTest, ADamagedSaveRebuildsTheStartingPoint) {
    MakeBrokenSlot();
    g_GameSetup.m_Kind = kGameNew;
    // A new game has no file to go back to, so the start record leads to building a city afresh.
    g_SessionStart = SessionStartRecord{kGameNew, "", false};
    EXPECT_EQ(LoadSlot(5), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "The save game file is corrupt. Please quit Quellatro and start again.");
    ASSERT_NE(C().m_ppCells, nullptr) << "a new city was built";
    for (int i = 0; i < 4; ++i) C().Tick();

    // A game begun from a saved game goes back to that file.
    MakeGame(6);
    ASSERT_EQ(C().Save("Start.sav"), 1);
    const std::vector<uint8_t> start = SaveBytes("start.sav");
    g_GameSetup.m_Kind = kGameSaved;
    // The name must be a heap copy, because FreeTexts in TearDown releases it.
    g_GameSetup.m_pFileName = GameSetup::HeapText("Start.sav");
    g_SessionStart = SessionStartRecord{kGameSaved, "Start.sav", false};
    // The game is played past its start, so equal bytes at the end can only come from reading the
    // start file again.
    for (int i = 0; i < 4; ++i) C().Tick();
    EXPECT_EQ(LoadSlot(5), 0);
    EXPECT_EQ(SaveBytes("restored.sav"), start);
}

// A tutorial goes back to its saved-game file and stays a tutorial; a scenario goes back to its
// world file through the world loader.
TEST_F(SaveSlotTest, ADamagedSaveInATutorialOrScenarioGoesBackToItsStartFile) {
    MakeBrokenSlot();
    const auto bytes = [](const char* file) {
        std::vector<uint8_t> b;
        host::readWholeFile(file, b);
        return b;
    };
    // Sets the game setup and the session start record to the same kind and file; the record's
    // last field is true only for a scenario. The earlier texts are freed before the new name is
    // stored.
    const auto startFrom = [](int kind, const char* file) {
        g_GameSetup.FreeTexts();
        g_GameSetup.m_Kind = kind;
        g_GameSetup.m_pFileName = GameSetup::HeapText(file);
        g_SessionStart = SessionStartRecord{kind, file, kind == kGameScenario};
    };
    // The tutorial's saved game.
    MakeGame(8);
    C().m_GameClock = 4321;
    ASSERT_EQ(C().Save("Tutorial.sav"), 1);
    startFrom(kGameTutorial, "Tutorial.sav");
    // The clock is moved off the value in the file, so finding 4321 again shows that the
    // tutorial's file was read.
    C().m_GameClock = 99;
    EXPECT_EQ(LoadSlot(5), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(), "The save game file is corrupt. Please quit Quellatro and start again.");
    EXPECT_EQ(C().m_GameClock, 4321u);
    EXPECT_EQ(C().m_bTutorial, 1);

    // The scenario's world file, its city as the world loader and the set-up's names give it.
    MakeGame(9);
    C().m_bTutorial = 0;
    ASSERT_EQ(C().SaveWorld("Docks.wld"), 1);
    startFrom(kGameScenario, "Docks.wld");
    // The expected city is made with the steps of a session start: world loader, leader names,
    // street names. Its bytes are the reference, since the names are set after Docks.wld is read.
    ASSERT_EQ(C().LoadWorld("Docks.wld"), 1);
    C().SetGangLeaderNames(g_GameSetup);
    C().LoadStreetNames("Data\\street.ver", "Data\\street.hor");  // as the session start names them
    ASSERT_EQ(C().SaveWorld("direct.wld"), 1);
    MakeGame(10);
    ASSERT_EQ(C().SaveWorld("other.wld"), 1);
    // The city in memory must differ from the reference before the load, or the final comparison
    // would prove nothing.
    ASSERT_FALSE(bytes("other.wld") == bytes("direct.wld"));
    EXPECT_EQ(LoadSlot(5), 0);
    EXPECT_EQ(C().m_bTutorial, 0);
    ASSERT_EQ(C().SaveWorld("back.wld"), 1);
    EXPECT_TRUE(bytes("back.wld") == bytes("direct.wld")) << "the scenario's city again";
}

TEST_F(SaveSlotTest, WeeklySavesKeepOneFilePerParityWithTheNewestWeek) {
    // Weeks 0 to 3 go to slots 11, 12, 11, 12, so "Week 3" takes the place of "Week 1" and "Week
    // 4" that of "Week 2".
    for (int week = 0; week < 4; ++week) {
        C().m_WeekNumber = week;
        ASSERT_EQ(m_Panel.WeeklySave(), 1);
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"Week 3.011", "Week 4.012"}));
    EXPECT_EQ(m_Panel.m_asNames[10], "Week 3");
    EXPECT_EQ(m_Panel.m_asNames[11], "Week 4");

    // Week 4 would go to slot 11, where "Week 3" lies; as the write fails, that file must not be
    // removed.
    CSaveSlotPanel::s_pWriter = [](const char*) { return 0; };
    C().m_WeekNumber = 4;
    EXPECT_EQ(m_Panel.WeeklySave(), 0);
    EXPECT_STREQ(CSaveSlotPanel::LastMessage(),
                 "There was an error saving the game. Please check that you have sufficient disk space.");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Week 3.011", "Week 4.012"})) << "the older week stays";

    // With the working writer back, an unchanged folder is due to the tutorial flag and not to a
    // failed write. The skipped save still counts as a success.
    CSaveSlotPanel::s_pWriter = m_Writer;
    C().m_bTutorial = 1;
    C().m_WeekNumber = 6;
    EXPECT_EQ(m_Panel.WeeklySave(), 1) << "the tutorial writes nothing";
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(SaveSlotTest, ANetworkGameNamesItsWeeklySavesAfterTheSession) {
    CNetSession net(nullptr);
    net.m_bNetworkGame = 1;
    net.m_bHost = 1;
    net.m_SessionName = "Docks";
    g_pNetSession = &net;
    ASSERT_TRUE(host::createDirectory("Multiplayer Saved Games"));
    for (int week = 0; week < 3; ++week) {
        C().m_WeekNumber = week;
        ASSERT_EQ(m_Panel.WeeklySave(), 1);
    }
    std::vector<std::string> names;
    host::FileFinder finder;
    host::FindData d;
    for (bool more = finder.findFirst("Multiplayer Saved Games\\*.*", d, 0); more; more = finder.findNext(d))
        names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Docks Week 2.012", "Docks Week 3.011"})) << "week N - 2 removed";
    // A suppressed save also returns 1, so only the absence of the file shows that nothing was
    // written.
    net.m_bSuppressWeeklySave = 1;
    C().m_WeekNumber = 3;
    EXPECT_EQ(m_Panel.WeeklySave(), 1);
    EXPECT_FALSE(host::fileExists("Multiplayer Saved Games\\Docks Week 4.012"));
    // Cleared while net still exists, so that the global does not keep pointing at a local of this
    // test.
    g_pNetSession = nullptr;
}

}  // namespace
