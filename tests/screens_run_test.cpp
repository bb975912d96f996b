// The management screens in the running strategy game, played from input scripts: what the
// player buys on the pages arrives where the pages read it.
#include <gtest/gtest.h>

#include <regex>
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

// After three weeks of play the lawyer's most-wanted page shows the city's most notorious gang
// members: the list each week's end draws up, not a table of the screens' own.
TEST(ScreensRun, TheLawyersMostWantedPageListsTheCitysMostNotorious) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = strategyNewGame() + screensUp();
    for (int week = 0; week < 3; ++week) {
        script += clickAt(556, 450) +          // Begin the working week
                  clickAt(266, 266, 2000) +    // Yes
                  "after 6000 key F8 down\nafter 300 key F8 up\n";
        // The clock at its fastest until the week has run out.
        for (int press = 0; press < 30; ++press) script += "after 3000 key RBracket down\nafter 300 key RBracket up\n";
        script += keyPress("Return", 2000) +  // the week-ended notice
                  keyPress("Return", 3000);   // a rival's change of stance, when there is one
    }
    script += clickAt(15, 190, 3000) +    // the lawyer page
              clickAt(140, 409) +         // its tabs
              clickAt(232, 206) +         // the most wanted
              "after 3000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "session:debug,screens:debug", 1);
    const Installation::Run run = inst.play("wanted", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    std::smatch listed;
    const std::regex wanted("most wanted: ([0-9]+)\n");
    std::string::const_iterator from = run.output.begin();
    int count = -1;
    size_t at = std::string::npos;
    while (std::regex_search(from, run.output.end(), listed, wanted)) {
        count = std::stoi(listed[1]);
        at = static_cast<size_t>(listed[0].second - run.output.begin());
        from = listed[0].second;
    }
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_GE(count, 1) << "the week's ends found notorious gang members";
    EXPECT_LE(count, 6);
    EXPECT_NE(run.output.find("pages 8 8", at), std::string::npos) << "the most-wanted page is open";
    keepLastFrame(run, "screens-run-most-wanted.png");
}
