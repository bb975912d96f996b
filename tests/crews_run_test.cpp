// A lieutenant's crew carrying out a team order in the running strategy game: the order given
// from the order dialog, the week played out, the outcome read from the logs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The first lieutenant is handed both of the gang's cars on his vehicles page ("Give" twice);
// his order tab then gives "Go to" a street by the river, twenty tiles south of the
// headquarters, with its report option on. As the week begins the member who goes out boards
// a car at the headquarters (the frame kept shows him at its door), drives there and gets out
// at that street: key 1, pressed as the car sets off and again as he gets out, brings the view
// to him each time, the second time beside the car where it stopped. The start of the order
// posts into the player's log (the order messages' panel shows it over the map).
TEST(CrewsRun, AFarGoToFromTheOrderDialogIsDrivenToAndTheCrewGetsOutThere) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    Script script;
    script.add(strategyNewGame() + screensUp() +
               clickAt(15, 72) +    // the lieutenants page
               clickAt(298, 56));   // his slot
    const int cars = script.add(clickAt(161, 435));  // his vehicles
    script.add(clickAt(440, 79) + clickAt(440, 79));  // both cars given
    script.add(clickAt(80, 435) +                     // his members again
               clickAt(220, 409) +                    // the order tab
               clickAt(136, 364) +                    // the second order group
               clickAt(397, 185) +                    // its "Go to"
               clickAt(580, 246) +                    // "Home": the overview map about the headquarters
               clickAt(575, 210) +                    // a block to the south-east, shown close up
               clickAt(507, 215));                    // a street there
    script.add(clickAt(138, 330));                    // reported
    const int ok = script.add(clickAt(264, 306));     // OK
    script.add(clickAt(556, 450, 2000));              // Begin the war
    const int begun = script.add(clickAt(266, 266, 2000));  // Yes
    // Key 1 centres the view on the first lieutenant's people: on the car on its way, then
    // where it stops and the crew gets out.
    script.add("seen \"gang 0 party of 1 drives from\" move 0 0\n" + keyPress("1", 2000));
    script.add("seen \"gang 0 party of 1 out of the car at\" move 0 0\n" + keyPress("1", 100));
    script.add(keyPress("F8", 3000));  // the order messages
    const int end = script.add("after 3000 close\n");
    setenv("HOST_LOG", "orders:debug,gang:debug,input:debug,mapview:debug,frames:debug", 1);
    const Installation::Run run = inst.play("far", script.text());
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string& out = run.output;
    keepFrame(run, frameBefore(run, cars + 1), "crews-cars.png");
    keepFrame(run, frameBefore(run, ok), "crews-far-corner.png");

    std::smatch queued;
    ASSERT_TRUE(std::regex_search(out, queued, std::regex("queued order 0: Go to \\(type 0\\), at ([0-9]+) ([0-9]+), [^\n]*id ([0-9]+)")))
        << out;
    const int x = std::stoi(queued[1]), y = std::stoi(queued[2]);
    const size_t sent = out.find("team order " + queued[3].str() + " (type 0) goes out with 1 people");
    ASSERT_NE(sent, std::string::npos) << out;
    // Boarded at the headquarters, out of the car at the street.
    std::smatch drive, exit;
    const std::string after = out.substr(sent);
    ASSERT_TRUE(std::regex_search(after, drive, std::regex("\\[gang\\] gang 0 party of 1 drives from ([0-9]+),([0-9]+) to ([0-9]+),([0-9]+), order type 0")))
        << after;
    EXPECT_GT(std::max(std::abs(std::stoi(drive[1]) - x), std::abs(std::stoi(drive[2]) - y)), 19) << "a far ride";
    EXPECT_LE(std::abs(std::stoi(drive[3]) - x) + std::abs(std::stoi(drive[4]) - y), 2) << "to the street";
    const std::string ride = after.substr(static_cast<size_t>(drive.position() + drive.length()));
    ASSERT_TRUE(std::regex_search(ride, exit, std::regex("\\[gang\\] gang 0 party of 1 out of the car at ([0-9]+),([0-9]+), order type 0")))
        << ride;
    EXPECT_LE(std::abs(std::stoi(exit[1]) - x) + std::abs(std::stoi(exit[2]) - y), 2) << "there";
    EXPECT_NE(out.find("Message: I'm about to start the Go to order."), std::string::npos) << out;
    // Key 1 pressed on the way and where the car stops: the second time the view is on the crew
    // beside it.
    const size_t onWay = findFrom(out, "number key 1: ", sent);
    ASSERT_NE(onWay, std::string::npos) << after;
    const size_t stop = findFrom(out, "number key 1: ", onWay + 1);
    ASSERT_NE(stop, std::string::npos) << out.substr(onWay);
    int member = 0, count = 0, tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + stop, "number key 1: member %d of %d at tile %d %d", &member, &count,
                          &tx, &ty),
              4)
        << out.substr(stop, 200);
    EXPECT_LE(std::abs(tx - std::stoi(exit[1])) + std::abs(ty - std::stoi(exit[2])), 1) << "at the car";
    keepFrame(run, frameAfterLog(out, "number key 1: ", onWay) + 30, "crews-car-on-its-way.png");
    keepFrame(run, frameAfterLog(out, "number key 1: ", stop) + 30, "crews-car-arrived.png");
    keepFrame(run, frameBefore(run, begun) + 400, "crews-car-leaves.png");
    keepFrame(run, frameBefore(run, end), "crews-far-log.png");
}

}  // namespace
