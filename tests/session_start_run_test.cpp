// The strategy game begun from a saved game, where a damaged slot is loaded from the options
// page: the game goes back to the saved game it began from, not to a new city.
#include <gtest/gtest.h>

#include <string>

#include "foundation/chunk_file.h"
#include "host/files.h"
#include "program_run.h"

namespace {

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(SessionStartRun, ADamagedSlotLoadedInAGameBegunFromASavedGameRebuildsThatGame) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    // A new game saved into slot 1.
    const Installation::Run first =
        inst.play("first", strategyNewGame() + screensUp() + saveIntoSlot(1, "first"));
    ASSERT_EQ(first.code, 0) << first.output;
    // Its copy in slot 2 with the city's own chunk cut short: a chunk file still, but no game.
    host::setInstallDir(inst.install().string());
    {
        CChunkFile f;
        std::string name = "Saved Games\\first.01";
        ASSERT_EQ(f.Load(name.data(), 0), 1);
        for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next)
            if (c->m_Id == 2) c->m_Size = 1;
        std::string broken = "Saved Games\\broken.02";
        ASSERT_EQ(f.Save(broken.c_str(), 0), 1);
    }
    // The menu's "Load Game" on slot 1, then the options page's load of slot 2.
    const std::string script =
        "at 2000 key Escape\nafter 3000 key Escape\n"
        "after 3000 move 320 177\nafter 500 click left\n"  // Load Game
        "after 3000 move 120 46\nafter 500 click left\n"   // the game in slot 1
        "after 1000 move 127 450\nafter 500 click left\n" +  // Load Game
        screensUp() +  // saved in the first week: its box comes up again
        clickAt(622, 250) + loadFromSlot(2) + "after 5000 close\n";
    setenv("HOST_LOG", "session:debug", 1);
    const Installation::Run run = inst.play("damaged", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const size_t broken = run.output.find("city::Load Saved Games\\broken.02");
    ASSERT_NE(broken, std::string::npos) << run.output;
    const std::string after = run.output.substr(broken);
    EXPECT_NE(after.find("city::Load Saved Games\\first.01"), std::string::npos)
        << "the game went back to its start\n"
        << after;
    EXPECT_EQ(after.find("city::NewCity"), std::string::npos) << after;
    EXPECT_EQ(countOf(run.output, "city::Load Saved Games\\first.01"), 2u);
}

}  // namespace
