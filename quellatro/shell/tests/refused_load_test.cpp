// A saved game chosen from the main menu that does not load: the start says so with the load
// screen's box and goes back to the front end; and the temporary files that saves killed
// mid-write left beside the saved games go (or take their names back) at the next start.
#include "session_fixture.h"

#include <filesystem>

namespace {

constexpr const char* kCorrupt = "The save game file is corrupt. Please quit Quellatro and start again.";

int CorruptBoxes() {
    int n = 0;
    for (const host::headless::MessageBoxRecord& r : host::headless::messageBoxes()) n += r.text == kCorrupt;
    return n;
}

TEST_F(SessionTest, ARefusedSavedGameSaysSoAndTheStartRemovesStaleTemporaries) {
    namespace fs = std::filesystem;
    const fs::path saves = m_folder.path() / "Saved Games";
    ASSERT_TRUE(datakit::writeFile(saves / "Broken.011", std::string("not a saved game")));
    ASSERT_TRUE(datakit::writeFile(saves / ".~Gamma.012.999999999.0.tmp", std::string("half a save")));
    // An earlier version's save killed between its renames: the replaced game set aside as ".old"
    // and the new one not yet in place.
    ASSERT_TRUE(datakit::writeFile(saves / "Harbor Job.04.old", std::string("the old game")));
    ASSERT_TRUE(datakit::writeFile(saves / "Harbor Job.04.tmp", std::string("the new game")));
    ASSERT_TRUE(datakit::writeFile(saves / "Docks.02", std::string("the new game")));
    ASSERT_TRUE(datakit::writeFile(saves / "Docks.02.old", std::string("the old game")));
    const fs::path net = m_folder.path() / "Multiplayer Saved Games";
    ASSERT_TRUE(datakit::writeFile(net / "Chicago Week 3.011.old", std::string("the old game")));
    host::headless::clearMessageBoxes();
    SetGameForTest(kGameSaved, "Saved Games\\Broken.011");
    EXPECT_EQ(RunStartSession(), 0);
    EXPECT_EQ(g_pCity, nullptr);
    EXPECT_EQ(CorruptBoxes(), 1) << "the player is told why the game did not start";
    EXPECT_FALSE(fs::exists(saves / ".~Gamma.012.999999999.0.tmp")) << "a killed save's temporary file is gone";
    EXPECT_TRUE(fs::exists(saves / "Broken.011"));
    const auto text = [](const fs::path& p) {
        const std::vector<uint8_t> b = datakit::readFile(p);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(text(saves / "Harbor Job.04"), "the old game") << "the set-aside game is back in its slot";
    EXPECT_EQ(text(saves / "Docks.02"), "the new game");
    EXPECT_EQ(text(net / "Chicago Week 3.011"), "the old game");
    for (const char* left : {"Harbor Job.04.old", "Harbor Job.04.tmp", "Docks.02.old"})
        EXPECT_FALSE(fs::exists(saves / left)) << left;

    // A new game that fails shows no such box.
    host::headless::clearMessageBoxes();
    fs::remove(m_folder.path() / "Data" / "economics.txt");
    NewGame();
    EXPECT_EQ(RunStartSession(), 0);
    EXPECT_EQ(CorruptBoxes(), 0);
}

TEST_F(SessionTest, TheNextSaveRemovesAKilledSavesTemporaryFile) {
    namespace fs = std::filesystem;
    ThreadedSimulation = 0;
    ASSERT_EQ(RunStartSession(), 1);
    const fs::path saves = m_folder.path() / "Saved Games";
    ASSERT_TRUE(datakit::writeFile(saves / ".~Alpha.011.999999999.7.tmp", std::string("half a save")));
    ASSERT_EQ(g_pCity->Save("Saved Games\\Alpha.011"), 1);
    EXPECT_FALSE(fs::exists(saves / ".~Alpha.011.999999999.7.tmp"));
    EXPECT_TRUE(fs::exists(saves / "Alpha.011"));
    StopThread();
}

}  // namespace
