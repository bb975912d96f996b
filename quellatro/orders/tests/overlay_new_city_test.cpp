// The order targets of a new city built from the default data: the same seed gives the same
// targets and candidates, in the same order, on every build.
#include <gtest/gtest.h>

#include "orders/order_target_overlay.h"
#include "orders/target_picker.h"
#include "map/entity.h"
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
