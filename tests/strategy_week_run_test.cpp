// A week of the strategy game with the player's orders in it, played as a player plays it: the
// orders given through the order dialog, the week run out on the map, and what came of them read
// in the message log, on the lieutenants page's last week's events and on the map.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "program_run.h"

// The first lieutenant's crew is told, each order with its report option on, to buy the first
// premises the picker offers (its block on the overview map, the lit building there) and to
// smash up the first of the rivals' buildings the picker lists (the lit building on the map).
// The week runs at the clock's top speed with the player's log open; the crew reports as it
// sets about its work, and the attack costs a member his life. After the week's end the next
// paper names the dead, and the lieutenants page's last week's events tell of both orders, the
// purchase with its premises marked on the map. The game is saved on that page and loaded again,
// and the paper tells the same story.
TEST(StrategyWeekRun, ABuyPremisesAndACrimeOrderAreCarriedOutInTheWeek) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script = strategyNewGame() + screensUp() + clickAt(15, 72) + clickAt(298, 56) + clickAt(220, 409);
    script += clickAt(72, 364) +   // the first order group
              clickAt(395, 113) +  // its "Buy premises"
              clickAt(380, 269) +  // the first row
              clickAt(480, 140) +  // its block on the overview map
              clickAt(484, 126) +  // the lit building there
              clickAt(138, 330) +  // reported
              clickAt(264, 306);   // OK
    script += "seen \"order queued: Buy premises\" move 0 0\n";
    script += clickAt(285, 364) +  // the fourth order group
              clickAt(395, 113) +  // its "Smash up"
              clickAt(380, 269) +  // the first row: the map centres on it
              clickAt(475, 135) +  // the lit building
              clickAt(138, 330) +  // reported
              clickAt(264, 306);   // OK
    script += "seen \"order queued: Smash up\" move 0 0\n" + clickAt(556, 450) +  // Begin the working week
              clickAt(266, 266, 2000);                                           // Yes
    script += "seen \"ResumeMapLayer\" move 0 0\n" + keyPress("F8", 3000);  // the log's panel
    script += "after 500 key RBracket down\n"
              "seen \"CreateGameWindow 18 \" key RBracket up\n";  // the week-ended notice
    script += clickAt(318, 266, 3000);  // its OK
    // A rival whose stance changed over the week is reported in a box of its own.
    script += "seen \"pages 11 11\" move 320 240\n" + keyPress("Return", 3000);
    script += "after 3000 move 0 0\n";                           // the newspaper
    script += clickAt(15, 72, 3000) + clickAt(232, 228, 2000);    // last week's events
    script += clickAt(114, 307, 3000) + clickAt(114, 307, 3000);  // the next two
    script += saveIntoSlot(1, "Paper", true, false) + loadFromSlot(1) + clickAt(622, 70, 3000);  // the paper again
    script += "after 3000 close\n";
    setenv("HOST_LOG", "session:debug,weekly:debug,screens:debug,orders:debug,frames:debug", 1);
    const Installation::Run run = inst.play("week", script, {}, false);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0);
    const std::string& out = run.output;
    const size_t premises = out.find("order queued: Buy premises, type 6");
    ASSERT_NE(premises, std::string::npos) << out;
    const size_t smash = out.find("order queued: Smash up, type 27", premises);
    ASSERT_NE(smash, std::string::npos) << out;
    const size_t map = out.find("ResumeMapLayer", smash);
    const size_t ended = out.find("city::EndOfWeek 1", map);
    ASSERT_NE(ended, std::string::npos) << out;
    // The crew reports from the street; the log's panel shows the newest report.
    const std::string week = out.substr(map, ended - map);
    EXPECT_NE(week.find("[weekly] log 0: message 0 of kind 10 in category 3"), std::string::npos) << week;
    const std::string reported = "message window: 2 of 2: Message: I'm about to start the Smashing up order.";
    EXPECT_NE(week.find(reported), std::string::npos) << week;
    // The next paper tells of the crew's dead.
    const size_t paper = out.find("[weekly] newspaper: \"", ended);
    ASSERT_NE(paper, std::string::npos) << out.substr(ended);
    const std::regex dead("newspaper section 4 story [1-9]: [^\n]+, killed in the incident on [^\n]+");
    std::smatch story;
    const std::string planning = out.substr(paper);
    ASSERT_TRUE(std::regex_search(planning, story, dead)) << planning;
    // The paper is no part of the save: the game saved on it and loaded again composes it anew
    // from the same week, and the same story stands in it.
    const size_t loaded = out.find("city::Load Saved Games\\Paper.01", paper);
    ASSERT_NE(loaded, std::string::npos) << planning;
    const size_t again = out.find("[weekly] newspaper: \"", loaded);
    EXPECT_NE(out.find(story.str(), again), std::string::npos) << out.substr(loaded);
    // Last week's events: the attack went wrong, the purchase was made; its page marks the
    // premises on the map.
    const std::regex event("last week's event ([12]) of 2: type 0, outcome class [0-9]+: ([^\n]*)\n"
                           "\\[screens\\] last week's event's order: type ([0-9]+)");
    std::map<int, std::string> outcomes;
    std::map<int, int> frames;
    for (auto it = std::sregex_iterator(out.begin() + static_cast<std::ptrdiff_t>(paper), out.end(), event);
         it != std::sregex_iterator(); ++it) {
        outcomes[std::stoi((*it)[3])] = (*it)[2];
        frames[std::stoi((*it)[3])] = frameAfterLog(out, it->str(0), paper);
    }
    EXPECT_EQ(outcomes[6], "The order was carried out successfully.");
    EXPECT_FALSE(outcomes[27].empty()) << out.substr(paper);
    keepFrame(run, frameAfterLog(out, reported, map) + 30, "strategy-week-log-panel.png");
    keepFrame(run, frameAfterLog(out, "pages 11 11", paper) + 60, "strategy-week-second-newspaper.png");
    if (frames.count(27)) keepFrame(run, frames[27] + 60, "strategy-week-event-smash-up.png");
    if (frames.count(6)) keepFrame(run, frames[6] + 60, "strategy-week-event-premises.png");
    keepFrame(run, static_cast<int>(run.frameFiles.size()) - 1, "strategy-week-paper-after-load.png");
}
