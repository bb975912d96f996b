// The strategy game as a player meets it, played from input scripts: the save page's controls,
// a restarted city, and what the screens show of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/chunk_file.h"
#include "host/files.h"
#include "program_run.h"

namespace {

/// The texts of a saved game that name streets ("... Street", "... Avenue"), in file order;
/// none when it does not load.
std::vector<std::string> streetNames(const fs::path& install, const char* file) {
    host::setInstallDir(install.string());
    CChunkFile f;
    std::string name = file;
    std::vector<uint8_t> bytes;
    if (f.Load(name.data(), 0))
        for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next) bytes.insert(bytes.end(), c->m_Data, c->m_Data + c->m_Size);
    std::vector<std::string> names;
    std::string run;
    for (uint8_t b : bytes) {
        if (b >= 32 && b < 127) {
            run += static_cast<char>(b);
            continue;
        }
        if (run.find("Street") != std::string::npos || run.find("Avenue") != std::string::npos) names.push_back(run);
        run.clear();
    }
    return names;
}

}  // namespace

// The chosen slot's buttons read "OK" and "Cancel" on the bar below the list; the name typed
// and taken with Return, "OK" saves the game under it. Restarting the city then builds the same
// city again: its streets keep their names.
TEST(PlayerRun, TheSavePageSavesWithItsOkAndARestartedCityKeepsItsStreetNames) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string restart = clickAt(82, 118) +   // Game
                                clickAt(180, 118) +  // Restart
                                keyPress("Return", 1500) +  // yes, restart this city
                                "after 20000 move 320 240\n";
    const std::string script = strategyNewGame() + screensUp() + saveIntoSlot(1, "first", true, false) + restart +
                               saveIntoSlot(2, "second");
    setenv("HOST_LOG", "session:debug", 1);
    const Installation::Run run = inst.play("save-restart", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<uint8_t> first = datakit::readFile(inst.install() / "Saved Games" / "first.01");
    const std::vector<uint8_t> second = datakit::readFile(inst.install() / "Saved Games" / "second.02");
    ASSERT_FALSE(first.empty()) << "OK saved the game under the name taken with Return";
    ASSERT_FALSE(second.empty()) << "the restarted city was saved";
    EXPECT_NE(run.output.find("city::NewCity"), run.output.rfind("city::NewCity")) << "the city was built again";
    const std::vector<std::string> before = streetNames(inst.install(), "Saved Games\\first.01");
    const std::vector<std::string> after = streetNames(inst.install(), "Saved Games\\second.02");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

// The save page with a slot chosen and its name typed: the bar below the list holds the name,
// "OK" and "Cancel".
TEST(PlayerRun, TheChosenSlotsBarShowsItsNameOkAndCancel) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyNewGame() + screensUp() + clickAt(622, 250) + clickAt(82, 70) +
                               clickAt(410, 62) + "after 1500 text first\n" + keyPress("Return") +
                               "after 1500 close\nafter 1000 close\n";
    const Installation::Run run = inst.play("chosen-slot", script);
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_FALSE(run.frames.empty());
    keepLastFrame(run, "player-run-chosen-slot.png");
}
