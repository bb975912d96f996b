// The diplomacy page in the running strategy game, played from input scripts: the player picks
// an informant, chooses what to buy and pays for it, and the page and the gang's cash show it.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "program_run.h"

namespace {

/// The diplomacy tab, the first informant, the choice of the second gang and of the hoods for
/// hire: the purchase box shows the price and the cash.
std::string chooseFromInformant() {
    return strategyNewGame() + screensUp() + clickAt(15, 249) +  // the diplomacy page
           clickAt(80, 268) +                                    // the first informant's tab
           clickAt(77, 164) +                                    // the second gang
           clickAt(77, 236);                                     // and the hoods for hire
}

/// The lieutenants page, its first lieutenant, his equipment and the shop's first item: the
/// shop's price box shows the gang's cash.
std::string shopCash() {
    return clickAt(15, 72) + clickAt(298, 56) + clickAt(242, 435) + clickAt(550, 414) + clickAt(372, 80);
}

const char* const kEnd = "after 2000 close\nafter 1000 close\n";

}  // namespace

TEST(DiplomacyRun, BuyingFromAnInformantPaysHimAndNamesTheHoods) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string buy = clickAt(244, 390);    // Buy
    const std::string hoods = clickAt(298, 167);  // the hoods for hire on the right page
    setenv("HOST_LOG", "screens:debug,frames:debug", 1);
    // Without the purchase the player waits as long as the click on Buy takes.
    const Installation::Run chosen =
        inst.play("chosen", chooseFromInformant() + "after 2600 move 0 0\n" + hoods + shopCash() + kEnd);
    const Installation::Run bought = inst.play("bought", chooseFromInformant() + buy + hoods + shopCash() + kEnd);
    unsetenv("HOST_LOG");
    ASSERT_EQ(chosen.code, 0) << chosen.output;
    ASSERT_EQ(bought.code, 0) << bought.output;

    // Before the purchase the page shows the informant's panel, the two marked choices and the
    // purchase box with the price and the cash.
    const size_t paid = bought.output.find("bought from an informant for ");
    ASSERT_NE(paid, std::string::npos) << bought.output;
    EXPECT_EQ(chosen.output.find("bought from an informant"), std::string::npos);
    const int choice = frameBeforeLog(bought.output, paid);
    ASSERT_GE(choice, 0) << bought.output;
    const std::vector<uint8_t> box = frameArea(chosen, choice, 206, 376, 76, 84);
    const std::vector<uint8_t> paper = frameArea(chosen, choice, 290, 440, 1, 1);
    ASSERT_FALSE(box.empty());
    ASSERT_EQ(paper.size(), 3u);
    size_t inked = 0;
    for (size_t i = 0; i + 2 < box.size(); i += 3) inked += box[i] != paper[0] || box[i + 1] != paper[1] || box[i + 2] != paper[2];
    EXPECT_GT(inked, box.size() / 3 / 4) << "the purchase box stands over the page";
    keepFrame(chosen, choice, "diplomacy-run-informant-chosen.png");

    // Bought: the informants are busy for the week, and the hoods he named are listed.
    const int listedChosen = frameBeforeLog(chosen.output, chosen.output.find("pages 3 "));
    const int listedBought = frameBeforeLog(bought.output, bought.output.find("pages 3 "));
    ASSERT_GE(listedChosen, 0);
    ASSERT_GE(listedBought, 0);
    const auto tabs = [](const Installation::Run& run, int index) { return frameArea(run, index, 40, 256, 240, 24); };
    const auto list = [](const Installation::Run& run, int index) { return frameArea(run, index, 336, 60, 262, 330); };
    EXPECT_NE(tabs(bought, listedBought), tabs(chosen, listedChosen));
    EXPECT_NE(list(bought, listedBought), list(chosen, listedChosen));
    keepFrame(chosen, listedChosen, "diplomacy-run-not-bought.png");
    keepFrame(bought, listedBought, "diplomacy-run-bought.png");

    // The price went from the cash, and the shop's price box shows what is left.
    int price = 0, left = 0;
    ASSERT_EQ(std::sscanf(bought.output.c_str() + paid, "bought from an informant for %d, cash %d", &price, &left), 2);
    EXPECT_GT(price, 0);
    EXPECT_EQ(left + price, 6000) << "a new game's cash";
    const auto cash = [](const Installation::Run& run) {
        return frameArea(run, static_cast<int>(run.frames.size()) - 1, 500, 120, 84, 20);
    };
    ASSERT_FALSE(cash(bought).empty());
    EXPECT_NE(cash(bought), cash(chosen));
    keepLastFrame(chosen, "diplomacy-run-cash-kept.png");
    keepLastFrame(bought, "diplomacy-run-cash-paid.png");
}

// What the gang bought shows beside the page: the second gang's tab lists in the picker the hoods
// the informant named, and the one picked there heads the page's rows of known hoods.
TEST(DiplomacyRun, AHoodPickedBesideThePageHeadsItsRows) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const std::string script = chooseFromInformant() + clickAt(244, 390) +   // Buy
                               clickAt(298, 84) + "after 1500 move 0 0\n" +  // the second gang's tab
                               clickAt(380, 293) +                           // the picker's third row
                               "after 3000 move 0 0\n" + kEnd;
    setenv("HOST_LOG", "screens:debug,orders:debug,frames:debug", 1);
    const Installation::Run run = inst.play("picked", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const size_t bought = run.output.find("bought from an informant");
    ASSERT_NE(bought, std::string::npos) << run.output;
    // The picker lists the second gang's known hoods: more than two, so the third row is one.
    int shown = 0, count = 0;
    const size_t rows = run.output.rfind("picker rows: ");
    ASSERT_NE(rows, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + rows, "picker rows: %d of %d", &shown, &count), 2);
    EXPECT_GE(count, 3);
    const size_t scrolled = run.output.find("intel rows from row ", rows);
    ASSERT_NE(scrolled, std::string::npos) << run.output;
    int first = -1, group = -1;
    ASSERT_EQ(
        std::sscanf(run.output.c_str() + scrolled, "intel rows from row %d of group %d", &first, &group), 2);
    EXPECT_EQ(group, 1);
    EXPECT_GE(first, 0);
    // The page's first row changed to him.
    const int before = frameBeforeLog(run.output, scrolled);
    ASSERT_GE(before, 0);
    const int last = static_cast<int>(run.frames.size()) - 1;
    const auto firstRow = [&](int index) { return frameArea(run, index, 414, 72, 180, 50); };
    ASSERT_FALSE(firstRow(last).empty());
    EXPECT_NE(firstRow(last), firstRow(before));
    keepFrame(run, before, "diplomacy-run-before-pick.png");
    keepLastFrame(run, "diplomacy-run-hood-picked.png");
}

// The hood picked beside the diplomacy page is one the gang now knows: the lieutenant's order
// dialog offers him as the target of an assault, among the people its picker lists.
TEST(DiplomacyRun, AHoodPickedBesideThePageIsOfferedAsTheTargetOfAnAssault) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(chooseFromInformant() + clickAt(244, 390) +  // Buy
               clickAt(298, 84) + "after 1500 move 0 0\n" +  // the second gang's tab
               clickAt(380, 293) + "after 2000 move 0 0\n");  // the picker's third row
    script.add(clickAt(15, 72) + clickAt(298, 56) + clickAt(220, 409));  // the lieutenant's order tab
    script.add(clickAt(285, 364) +  // the violent orders
               clickAt(395, 131));  // "Assault": the picker opens on the officials
    script.add(clickAt(551, 321));                                               // its gang members
    const int gang = script.add(clickAt(594, 321) + "after 3000 move 0 0\n");  // of the second gang
    const int last = script.add("after 2000 close\nafter 1000 close\n");
    setenv("HOST_LOG", "screens:debug,orders:debug,input:debug,frames:debug", 1);
    const Installation::Run run = inst.play("assault", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    keepFrame(run, frameBefore(run, last), "diplomacy-run-assault-target.png");
    const std::regex picked("intel rows from row [0-9]+ of group 1: ([^,\n]+), ([^\n]+)\n");
    std::smatch hood;
    ASSERT_TRUE(std::regex_search(run.output, hood, picked)) << run.output;
    const size_t from = run.output.find("line " + std::to_string(gang) + " played", static_cast<size_t>(hood.position(0)));
    ASSERT_NE(from, std::string::npos) << run.output;
    const size_t listed = run.output.find("picker rows: ", from + 1);
    ASSERT_NE(listed, std::string::npos) << run.output.substr(from);
    const std::string row = hood[1].str() + ", " + hood[2].str().substr(0, 15);
    EXPECT_NE(run.output.substr(from, listed - from).find(row), std::string::npos) << row << "\n"
                                                                                    << run.output.substr(from);
}
