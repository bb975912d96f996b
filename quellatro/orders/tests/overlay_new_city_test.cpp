// The order targets of a new city built from the default data: the same seed gives the same
// targets and candidates, in the same order, on every build.
#include <gtest/gtest.h>

#include "orders/order_target_overlay.h"
#include "orders/target_picker.h"
#include "map/entity.h"
#include "map/plot.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include <algorithm>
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


// Shown set by set, a candidate standing on a marked tile is what a click there finds, and so
// is every tile of its building in the block; a cell of the table never holds anyone but a
// candidate of the set shown.
TEST_F(OverlayNewCity, AClickOnAMarkedCandidatesTileFindsACandidateOfTheSetShown) {
    ASSERT_EQ(Build(4242), 1);
    COrderTargetOverlay overlay;
    overlay.Rebuild();
    int setsWithPlacedCandidates = 0;
    for (int set = 0; set < kTargetSetCount; ++set) {
        overlay.ShowTargetSet(set);
        const std::vector<CEntity*> live = overlay.LiveCandidates(set);
        const auto listed = [&](CEntity* e) { return std::find(live.begin(), live.end(), e) != live.end(); };
        bool placed = false;
        for (CEntity* c : live) {
            const int x = c->m_Pos.m_X, y = c->m_Pos.m_Y;
            if (!overlay.m_CandidateMask.TestBit(x, y)) continue;
            placed = true;
            EXPECT_TRUE(listed(overlay.CandidateAt(x, y))) << "set " << set << " at " << x << "," << y;
            auto* plot = dynamic_cast<CPlot*>(g_pCity->GetTile(x, y));
            if (!plot) continue;
            CBitGrid building(g_pCity->m_TilesWide, g_pCity->m_TilesHigh);
            plot->VisitBlock(building, x, y);
            for (int ty = y / 5 * 5; ty < y / 5 * 5 + 5; ++ty)
                for (int tx = x / 5 * 5; tx < x / 5 * 5 + 5; ++tx)
                    if (building.TestBit(tx, ty)) {
                        EXPECT_TRUE(listed(overlay.CandidateAt(tx, ty))) << "set " << set << ", building tile " << tx << "," << ty;
                    }
        }
        for (int y = 0; y < g_pCity->m_TilesHigh; ++y)
            for (int x = 0; x < g_pCity->m_TilesWide; ++x)
                if (CEntity* e = overlay.CandidateAt(x, y)) {
                    EXPECT_TRUE(listed(e)) << "set " << set << " at " << x << "," << y;
                }
        setsWithPlacedCandidates += placed;
    }
    EXPECT_GE(setsWithPlacedCandidates, 10) << "a new city offers targets to click in many sets";
}

}  // namespace

namespace {

// What the target picker lists on the new city: per list its count and first names.
std::string PickerDump(CTargetPicker& p) {
    std::string out;
    for (int list = 0; list < CTargetPicker::kListCount; ++list) {
        out += std::to_string(list) + ": " + std::to_string(p.Count(list));
        if (list < CTargetPicker::kPersonLists && p.Count(list) > 0)
            if (CEntity* e = p.ListedPerson(list, 0)) out += std::string(" ") + e->GetSurname();
        if (list >= CTargetPicker::kPersonLists && p.Count(list) > 0)
            out += std::string(" ") + PremisesName(p.m_aPremisesLists[list - CTargetPicker::kPersonLists][0]);
        out += "\n";
    }
    return out;
}

TEST_F(OverlayNewCity, ThePickersListsOfANewCityFollowItsSeed) {
    ASSERT_EQ(Build(4242), 1);
    std::string first;
    {
        CTargetPicker picker;
        picker.Reset();
        picker.Prepare();
        first = PickerDump(picker);
        for (int list = 0; list < CTargetPicker::kListCount; ++list)
            EXPECT_EQ(picker.m_anCounts[list], picker.m_anFill[list]) << list;
        // The player's own gang and people of the city are there to pick.
        EXPECT_GT(picker.Count(13 + (g_pCity->m_pPlayerGang->GetColour() & 3)), 0);
        EXPECT_GT(picker.Count(23), 0);
        EXPECT_GT(picker.Count(60), 0);
        EXPECT_EQ(picker.m_bNothingToChoose, 0);
        // Every category the person mode offers selects a list of its own.
        picker.EnterPersonMode();
        for (int c = 0; c < 8; ++c) {
            if (picker.m_abCategoryStates[c] == 2) continue;
            picker.m_nCategory = c;
            picker.m_nSubChoice = -1;
            EXPECT_EQ(picker.SelectPersonList(), 1) << c;
            EXPECT_GT(picker.m_nShownCount, 0) << c;
            picker.EnterPersonMode();
        }
    }
    ASSERT_EQ(Build(4242), 1);
    CTargetPicker again;
    again.Reset();
    again.Prepare();
    EXPECT_EQ(PickerDump(again), first);
}

}  // namespace
