// The order targets of a new city built from the default data: the same seed gives the same
// targets and candidates, in the same order, on every build.
#include <gtest/gtest.h>

#include "orders/order_target_overlay.h"
#include "../../city/tests/new_city_fixture.h"

namespace {

class OverlayNewCity : public NewCityFixture {};

TEST_F(OverlayNewCity, TheTargetsOfANewCityFollowItsSeed) {
    ASSERT_EQ(Build(4242), 1);
    std::string first;
    {
        COrderTargetOverlay overlay;
        overlay.Rebuild();
        first = overlay.Dump();
        // The player's own sites are there to guard, and streets to go to.
        EXPECT_GT(overlay.Grid(kTargetsGuard).CountSet(), 0);
        EXPECT_FALSE(overlay.Candidates(kTargetsGuard).empty());
        EXPECT_GT(overlay.Grid(kTargetsStreet).CountSet(), 0);
        overlay.Clear();
        overlay.Rebuild();
        EXPECT_EQ(overlay.Dump(), first) << "a rebuild of the same city";
    }
    ASSERT_EQ(Build(4242), 1);
    COrderTargetOverlay again;
    again.Rebuild();
    EXPECT_EQ(again.Dump(), first);
}

}  // namespace
