// The player's people out in the city during the working week, found as a player finds them:
// the number key that jumps to a lieutenant's crew, and the window that lists their orders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_run.h"

// The first lieutenant's hood is sent to buy the first premises the picker offers. Out on the
// order he leads a crew of his own, no longer one of the team's free hoods; key 1 still finds
// him: each press centres the view on him where he has walked to and labels him. The orders
// window's orders view says what he is about and where: the premises he is buying.
TEST(PeopleRun, TheNumberKeyFindsTheHoodOutOnHisOrderAndTheOrdersWindowNamesHisSite) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    std::string script =
        strategyNewGame() + screensUp() + clickAt(15, 72) + clickAt(298, 56) + clickAt(220, 409);
    script += clickAt(72, 364) +   // the first order group
              clickAt(395, 113) +  // its "Buy premises"
              clickAt(380, 269) +  // the first row
              clickAt(480, 140) +  // its block on the overview map
              clickAt(484, 126) +  // the lit building there
              clickAt(264, 306);   // OK
    script += "seen \"order queued: Buy premises\" move 0 0\n" +
              clickAt(556, 450) +        // Begin the working week
              clickAt(266, 266, 2000) +  // Yes
              "seen \"ResumeMapLayer\" move 320 240\nafter 8000 move 320 240\n";
    for (int press = 0; press < 3; ++press) script += keyPress("1", 1500);
    script += clickAt(163, 29) +   // the title bar's orders icon
              clickAt(555, 121) +  // the window's orders view
              "after 2000 move 0 0\nafter 2000 close\nafter 1000 close\n";
    setenv("HOST_LOG", "session:debug,screens:debug,orders:debug,mapview:debug,frames:debug", 1);
    const Installation::Run run = inst.play("keys", script);
    unsetenv("HOST_LOG");
    ASSERT_EQ(run.code, 0) << run.output;
    size_t at = 0;
    int lastX = -1, lastY = -1;
    bool walked = false;
    for (int press = 1; press <= 3; ++press) {
        at = run.output.find("number key 1: ", at + 1);
        ASSERT_NE(at, std::string::npos) << "press " << press << "\n" << run.output;
        int member = 0, count = 0, x = 0, y = 0, labels = 0;
        ASSERT_EQ(
            std::sscanf(run.output.c_str() + at, "number key 1: member %d of %d at tile %d %d, %d labels",
                        &member, &count, &x, &y, &labels),
            5);
        EXPECT_EQ(member, 1) << "the lieutenant stays at home: his hood is the cycle";
        EXPECT_EQ(count, 1);
        EXPECT_EQ(labels, press) << "each press labels him";
        walked = walked || (press > 1 && (x != lastX || y != lastY));
        lastX = x, lastY = y;
        keepFrame(run, frameAfterLog(run.output, "number key 1: ", at) + 30,
                  "people-run-key-" + std::to_string(press) + ".png");
    }
    EXPECT_TRUE(walked) << "the view follows him on his way";
    const size_t orders = run.output.find("orders window: orders view, 1 rows", at);
    ASSERT_NE(orders, std::string::npos) << run.output.substr(at);
    EXPECT_NE(run.output.find("orders window row: \tBuying ", orders), std::string::npos)
        << run.output.substr(orders);
    keepLastFrame(run, "people-run-orders-view.png");
}
