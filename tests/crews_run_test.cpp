// A lieutenant's crew carrying out a team order in the running strategy game: the order given
// from the order dialog, the week played out, the outcome read from the logs.
#include <regex>
#include <string>

#include "program_run.h"

namespace {

// The first lieutenant's order tab gives "Explore" of a block for two people (the people gauge
// pressed once), with its report option on; the week then runs out at top speed. The order goes
// out with both members, the crew's start and completion post into the player's log while the
// week runs, and after the week's end the lieutenants page's last week's events tell of the
// order carried out. (A "Go to" is for one person only: the crime table's largest team for it.)
TEST(CrewsRun, ATwoPersonTeamOrderFromTheOrderDialogIsCarriedOutByTheWeeksEnd) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyOrderTab() +
               clickAt(136, 364) +  // the second order group
               clickAt(395, 149) +  // its "Explore"
               clickAt(505, 95));   // a block of the overview map
    const int people = script.add(clickAt(100, 305));  // the people gauge: one more
    script.add(clickAt(138, 330));                     // reported
    const int ok = script.add(clickAt(264, 306));      // OK
    script.add(clickAt(556, 450, 2000));  // Begin the war
    script.add(clickAt(266, 266, 2000));  // Yes
    script.add(keyPress("F8", 6000));     // the order messages
    runWeekOut(script);
    const int enter = script.add("after 2000 key Return down\nafter 300 key Return up\n");
    script.add(clickAt(15, 72, 3000));    // the lieutenants page
    script.add(clickAt(232, 228, 2000));  // last week's events
    const int end = script.add("after 3000 close\n");
    setenv("HOST_LOG", "session:debug,weekly:debug,screens:debug,orders:debug,input:debug", 1);
    const Installation::Run run = inst.play("crew", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string& out = run.output;
    keepFrame(run, frameBefore(run, people), "crews-order-dialog.png");
    keepFrame(run, frameBefore(run, ok), "crews-two-people.png");

    std::smatch queued;
    ASSERT_TRUE(std::regex_search(out, queued, std::regex("queued order 0: Explore \\(type 12\\), at [^\n]*, id ([0-9]+), 2 people")))
        << out;
    const size_t map = out.find("ResumeMapLayer");
    ASSERT_NE(map, std::string::npos) << out;
    const size_t ended = findFrom(out, "city::EndOfWeek 1", map);
    ASSERT_NE(ended, std::string::npos) << out;
    // The week's dispatch sends the order out with both members as the week begins.
    const size_t sent = out.find("team order " + queued[1].str() + " (type 12) goes out with 2 people");
    EXPECT_LT(sent, map) << out;
    // Its start posts into the player's log (the message window shows it), then its completion.
    const std::string week = out.substr(map, ended - map);
    std::smatch start;
    ASSERT_TRUE(std::regex_search(week, start, std::regex("\\[weekly\\] log ([0-3]): message [0-9]+ of kind 10 in category")))
        << week;
    EXPECT_NE(week.find("Message: I'm about to start the Exploring order."), std::string::npos) << week;
    const std::string after = week.substr(static_cast<size_t>(start.position() + start.length()));
    EXPECT_TRUE(std::regex_search(after, std::regex("\\[weekly\\] log " + start[1].str() + ": message [0-9]+ of kind 11 in category")))
        << "the order-completed post: " << week;

    const size_t paper = findFrom(out, "[weekly] newspaper: \"", ended);
    ASSERT_NE(paper, std::string::npos) << out.substr(ended);
    // The team's one order, told as an order's outcome (entry type 0).
    std::smatch event;
    const std::string planning = out.substr(paper);
    ASSERT_TRUE(std::regex_search(planning, event,
                                  std::regex("last week's event 1 of 1: type 0, outcome class [0-9]+: ([^\n]*)")))
        << planning;
    EXPECT_EQ(event[1], "The order was carried out successfully.");
    keepFrame(run, frameBefore(run, enter), "crews-week-ended.png");
    keepFrame(run, frameBefore(run, end), "crews-last-weeks-events.png");
}

}  // namespace
