// The management screens in the running strategy game, played from input scripts: what the
// player buys on the pages arrives where the pages read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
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

// The accountant page's Accounts tab fills the right page with the gang's figures of the
// moment, each after the label that says what it is: in a new game the cash the gang starts
// with, its first week and no suspicion.
TEST(ScreensRun, TheAccountsPageShowsTheGangsFigures) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyNewGame() + screensUp() + clickAt(15, 130) +  // the accountant page
                               clickAt(232, 208) +                                   // its Accounts tab
                               "after 1500 move 0 0\nafter 2000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "screens:debug,frames:debug", 1);
    const Installation::Run run = inst.play("accounts", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const size_t shown = run.output.find("accounts: ");
    ASSERT_NE(shown, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("pages 7 7"), std::string::npos) << run.output;
    int income = 0, expenses = 0, net = 0, cash = 0, assets = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + shown,
                          "accounts: income %d, expenses %d, net %d, cash %d, assets %d", &income, &expenses,
                          &net, &cash, &assets),
              5);
    EXPECT_EQ(cash, 6000) << "a new game's cash";
    EXPECT_EQ(net, income - expenses) << "no charges yet";
    EXPECT_GE(assets, cash);
    const size_t line = run.output.find('\n', shown);
    EXPECT_NE(run.output.substr(shown, line - shown).find(", Week 1, None"), std::string::npos) << run.output;
    // The figures stand on the right page's paper.
    const int last = static_cast<int>(run.frames.size()) - 1;
    const std::vector<uint8_t> figures = frameArea(run, last, 340, 36, 250, 160);
    const std::vector<uint8_t> paper = frameArea(run, last, 420, 300, 1, 1);
    ASSERT_FALSE(figures.empty());
    ASSERT_EQ(paper.size(), 3u);
    size_t inked = 0;
    for (size_t i = 0; i + 2 < figures.size(); i += 3)
        inked += figures[i] != paper[0] || figures[i + 1] != paper[1] || figures[i + 2] != paper[2];
    EXPECT_GT(inked, 400u) << "the amounts, the suspicion word and the week";
    // Each line's label stands before its amount, in both columns.
    for (const int x : {342, 470}) {
        const std::vector<uint8_t> labels = frameArea(run, last, x, 40, 60, 140);
        size_t ink = 0;
        for (size_t i = 0; i + 2 < labels.size(); i += 3)
            ink += labels[i] != paper[0] || labels[i + 1] != paper[1] || labels[i + 2] != paper[2];
        EXPECT_GT(ink, 300u) << "the labels at " << x;
    }
    keepLastFrame(run, "screens-run-accounts.png");
}

// A new game's week report draws each gang's bar in the gang's own colour, the colour its code in
// the scenario gives it: four gangs, four colours.
TEST(ScreensRun, TheWeekReportDrawsEachGangInItsOwnColour) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = strategyNewGame() + screensUp() + clickAt(622, 130) +  // the Reports tab
                               "after 1500 move 0 0\nafter 2000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "screens:debug", 1);
    const Installation::Run run = inst.play("report", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_NE(run.output.find("pages 12 12"), std::string::npos) << run.output;
    // The first week's bars stand side by side over the first week's mark.
    const std::vector<uint8_t> bars =
        frameArea(run, static_cast<int>(run.frames.size()) - 1, 384, 120, 30, 118);
    ASSERT_FALSE(bars.empty());
    std::map<uint32_t, int> colours;
    for (size_t i = 0; i + 2 < bars.size(); i += 3) {
        const uint8_t r = bars[i], g = bars[i + 1], b = bars[i + 2];
        // Only the bright colours of the bars, not the paper, the ink or the axis.
        if (std::max({r, g, b}) - std::min({r, g, b}) > 80)
            ++colours[uint32_t(r) << 16 | uint32_t(g) << 8 | b];
    }
    int gangs = 0;
    for (const auto& [colour, pixels] : colours) gangs += pixels >= 20;
    EXPECT_EQ(gangs, 4) << "one colour per gang";
    keepLastFrame(run, "screens-run-week-report.png");
}

// An accountant recruited, hired and at work on his books. The recruit order asks for a territory
// alone; the block clicked on the overview map is drawn as picked (the maps used to draw nothing
// of the pick, so that a player saw his click come to nothing), and OK queues the order with the
// two blocks where accountants are found. The week found one; the hire page offers him, and once
// hired his page's Accounts tab shows the gang's figures of the new week and his History tab his
// books, on his own page beside the map (they used to lie under the map).
TEST(ScreensRun, AnAccountantRecruitedOnTheMapIsHiredAndKeepsTheBooks) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyOrderTab() + clickAt(136, 364) +  // the second order group
               clickAt(395, 167) +                       // its "Recruit"
               clickAt(373, 208));                       // "Accountant"
    const int picked = script.add(clickAt(497, 95));     // a block where accountants are found
    // The pointer away and the block's label gone, the map shows the pick alone.
    script.add("after 500 move 0 0\n");
    const int ok = script.add("after 3000 move 0 0\n" + clickAt(585, 95) +        // the other block
                              clickAt(264, 306));                                 // OK
    script.add("seen \"order queued: Recruit\" move 0 0\n" + clickAt(556, 450) +  // Begin the working week
               clickAt(266, 266, 2000) +                                          // Yes
               "seen \"ResumeMapLayer\" move 0 0\nafter 500 key RBracket down\n"
               "seen \"CreateGameWindow 18 \" key RBracket up\n" +  // the week-ended notice
               clickAt(318, 266, 3000) +                            // its OK
               "seen \"pages 11 11\" move 320 240\n" +
               keyPress("Return", 3000) + "after 3000 move 0 0\n");
    script.add(clickAt(15, 72, 3000) + clickAt(140, 409) +  // the lieutenants page's information
               clickAt(232, 308));                          // "Hire"
    const int hire = script.add(clickAt(376, 108) +         // the accountant's portrait
                                "after 1500 move 0 0\n" + clickAt(372, 297));  // hired
    script.add(clickAt(15, 130, 2000) + clickAt(232, 208) +                    // his page's Accounts tab
               "after 2000 move 0 0\n");
    const int history = script.add(clickAt(232, 268));  // his History tab
    const int last = script.add("after 2000 move 0 0\nafter 2000 close\nafter 1000 close\n");
    setenv("HOST_LOG", "session:debug,screens:debug,orders:debug,input:debug,frames:debug", 1);
    const Installation::Run run = inst.play("accountant", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const int before = frameBefore(run, picked), after = frameBefore(run, ok);
    ASSERT_GE(before, 0) << run.output;
    ASSERT_GE(after, 0) << run.output;
    const auto block = [&](int index) { return frameArea(run, index, 484, 92, 26, 16); };
    ASSERT_FALSE(block(after).empty());
    EXPECT_NE(block(after), block(before)) << "the block is drawn as picked";
    const std::regex queued("queued order 0: Recruit \\(type 15\\), at -1 -1, ([0-9]+) area cells");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, queued)) << run.output;
    EXPECT_EQ(std::stoi(m[1]), 2) << "the two blocks travel";
    keepFrame(run, before, "screens-run-accountant-recruit-asked.png");
    keepFrame(run, after, "screens-run-accountant-recruit-picked.png");
    // The week's end: the hire page offers the accountant the team found.
    const size_t ended = logAt(run, "city::EndOfWeek 1");
    const size_t offered = logAt(run, "pages 3 6", ended);
    ASSERT_NE(offered, std::string::npos);
    keepFrame(run, frameBefore(run, hire), "screens-run-accountant-offered.png");
    // Hired: his page's accounts are the new week's, his wage among the gang's.
    const size_t accounts = logAt(run, "accounts: ", offered);
    ASSERT_NE(accounts, std::string::npos);
    const size_t line = run.output.find('\n', accounts);
    EXPECT_NE(run.output.substr(accounts, line - accounts).find(", Week 2, "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("pages 7 7", accounts), std::string::npos);
    keepFrame(run, frameBefore(run, history), "screens-run-accountant-accounts.png");
    // His books stand on his own page, beside the map that the accounts page gave way to.
    const int books = frameBefore(run, last);
    ASSERT_GE(books, 0);
    EXPECT_NE(run.output.find("pages 7 2", accounts), std::string::npos) << "the map beside";
    const auto ledger = [&](int index) { return frameArea(run, index, 44, 302, 232, 70); };
    ASSERT_FALSE(ledger(books).empty());
    EXPECT_NE(ledger(books), ledger(frameBefore(run, history))) << "the history box";
    keepFrame(run, books, "screens-run-accountant-history.png");
}
