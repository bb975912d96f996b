// The strategy game started on data it cannot use: the player is told what is missing before
// he is back on the front end.
#include <gtest/gtest.h>

#include <string>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "program_run.h"

namespace {

// An empty close-combat table: New Game's start ends in the error box that names the file,
// then the front end shows again.
TEST(StartFailureRun, AnEmptyCloseCombatTableIsNamedBeforeTheFrontEndReturns) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(inst.install(), "Data\\CART.txt"), std::string_view{}));
    setenv("HOST_LOG", "session:debug,frames:debug", 1);
    const Installation::Run run = inst.play("empty-cart", strategyNewGame() + "after 20000 move 320 240\nafter 3000 close\n");
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const size_t box =
        run.output.find("message box \"Error...\": Sorry..\n\nUnable to start game as I can't access Data\\CART.txt");
    ASSERT_NE(box, std::string::npos) << run.output;
    const size_t failed = run.output.find("StartSession failed");
    EXPECT_NE(failed, std::string::npos) << run.output;
    EXPECT_LT(box, failed) << "told before the front end returns";
    keepLastFrame(run, "start-failure-empty-cart.png");
}

}  // namespace
