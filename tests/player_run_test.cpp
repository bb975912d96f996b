// The strategy game as a player meets it, played from input scripts: the save page's controls,
// a restarted city, and what the screens show of it.
#include <gtest/gtest.h>

#include <algorithm>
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

// The lieutenants page with his slot open: the count of the equipment he carries, 0, is a
// whole gold "0", a ring that some column of its box crosses twice (a glyph cut at its frame's
// edge showed only its top arc).
TEST(PlayerRun, TheLieutenantsPageShowsWholeDigits) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string page = strategyNewGame() + screensUp() + clickAt(15, 72) + clickAt(298, 56);
    const Installation::Run run = inst.play("lieutenant", page + "after 1500 close\nafter 1000 close\n");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_FALSE(run.frames.empty());
    const int w = 56, h = 18;
    const std::vector<uint8_t> box = frameArea(run, static_cast<int>(run.frames.size()) - 1, 116, 44, w, h);
    ASSERT_EQ(box.size(), static_cast<size_t>(w * h * 3));
    int most = 0;
    for (int x = 0; x < w; ++x) {
        int runs = 0;
        bool gold = false;
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = &box[static_cast<size_t>((y * w + x) * 3)];
            const bool now = p[0] > 150 && p[1] > 100 && p[2] < 90;
            if (now && !gold) ++runs;
            gold = now;
        }
        most = std::max(most, runs);
    }
    EXPECT_EQ(most, 2);
    keepLastFrame(run, "player-run-lieutenant.png");
}

// The help pointer on the week's button opens that button's own topic. The options page's
// objectives box closes by its OK (Return) as by its button, and nothing of it stays on the
// page. Left open when the week begins, it goes with the screens: the Return that follows on
// the map answers no screen that is gone, and the program plays on.
TEST(PlayerRun, AButtonsHelpAndTheObjectivesBoxWhichClosesByReturnAndGoesWithTheScreens) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyNewGame() + screensUp());
    // The help pointer on the week's button: its own topic, then the help window's close box.
    const int help = script.add(clickAt(589, 28) + clickAt(558, 449) + "after 1500 move 0 0\n");
    script.add(clickAt(118, 108) + clickAt(622, 250));
    script.add(clickAt(82, 190) + "after 1500 move 0 0\n");
    const int closed = script.add(keyPress("Return", 1000) + "after 1500 move 0 0\n");
    const int again = script.add(clickAt(82, 190) + "after 1500 move 0 0\n");
    script.add(clickAt(556, 450) + clickAt(266, 266, 2000));  // begin the week, Yes
    const int map = script.add("seen \"ResumeMapLayer\" move 0 0\n" + keyPress("Return", 3000));
    script.add("after 3000 move 10 10\nafter 1000 close\nafter 1000 close\n");
    setenv("HOST_LOG", "input:debug,ui:debug,session:debug", 1);
    const Installation::Run run = inst.play("objectives", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    EXPECT_NE(run.output.find("Current power ratings:"), std::string::npos) << "the box was opened";
    EXPECT_GE(frameBefore(run, map + 1), 0) << "the Return on the map was played";
    // The box's dark text area stands over the middle of the pages while it is open.
    const auto dark = [&](int line) {
        const std::vector<uint8_t> px = frameArea(run, frameBefore(run, line), 200, 200, 1, 1);
        return px.size() == 3 && px[0] < 120 && px[1] < 120;
    };
    EXPECT_TRUE(dark(closed)) << "open";
    EXPECT_FALSE(dark(closed + 2)) << "closed by Return";
    EXPECT_TRUE(dark(again + 4)) << "open again when the week begins";
    keepFrame(run, frameBefore(run, help + 8), "player-run-help-topic.png");
    keepFrame(run, frameBefore(run, help + 13), "player-run-help-closed.png");
    keepFrame(run, frameBefore(run, closed), "player-run-objectives-open.png");
    keepFrame(run, frameBefore(run, closed + 2), "player-run-objectives-closed.png");
    keepFrame(run, frameBefore(run, map + 1), "player-run-objectives-map.png");
}
