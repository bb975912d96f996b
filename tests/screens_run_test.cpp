// The management screens in the running strategy game, played from input scripts: what the
// player buys on the pages arrives where the pages read it.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

// The lieutenants page counts the equipment its lieutenant carries: his own stock, which a
// purchase in the resources page's shop fills. The shop's buttons lie on the right page, whose
// releases the left page's step used to take, so nothing was ever bought from it.
TEST(ScreensRun, TheLieutenantsPageCountsTheEquipmentBoughtForHim) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string page = strategyNewGame() + screensUp() + clickAt(15, 72) +  // the lieutenants page
                             clickAt(298, 56);                                    // his slot
    const std::string bought = clickAt(242, 435) +  // Equipment: his items and the gang's stock
                               clickAt(550, 414) +  // Shop
                               clickAt(372, 80) +   // the first item
                               clickAt(505, 79) +   // Buy
                               clickAt(550, 390) +  // Close: back to his items
                               clickAt(242, 435);   // Equipment again: back to the lieutenants page
    const std::string end = "after 2000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "screens:debug", 1);
    const Installation::Run before = inst.play("before", page + end);
    const Installation::Run after = inst.play("after", page + bought + end);
    unsetenv("HOST_LOG");
    ASSERT_EQ(before.code, 0) << before.output;
    ASSERT_EQ(after.code, 0) << after.output;
    ASSERT_FALSE(before.frames.empty());
    ASSERT_FALSE(after.frames.empty());
    // Both end on the lieutenants page, where the shop's pages came and went.
    ASSERT_NE(after.output.find("pages 10 10"), std::string::npos) << after.output;
    EXPECT_GT(after.output.rfind("pages 3 2"), after.output.find("pages 10 10")) << after.output;
    // The card's three numbers: the slot, the equipment and the orders. Only the equipment
    // count changed.
    const int last = static_cast<int>(after.frames.size()) - 1;
    const int lastBefore = static_cast<int>(before.frames.size()) - 1;
    const auto equipment = [](const Installation::Run& run, int index) { return frameArea(run, index, 116, 44, 56, 18); };
    const auto orders = [](const Installation::Run& run, int index) { return frameArea(run, index, 176, 44, 56, 18); };
    ASSERT_FALSE(equipment(after, last).empty());
    EXPECT_NE(equipment(after, last), equipment(before, lastBefore)) << "the count is no longer 0";
    EXPECT_EQ(orders(after, last), orders(before, lastBefore));
    keepLastFrame(before, "screens-run-lieutenant-before.png");
    keepLastFrame(after, "screens-run-lieutenant-equipment-bought.png");
}
