// Windows that stay open, or are opened again, across the switches between the city map and
// the management screens at each week's end: the open-window list never keeps a freed building
// window, and a held portrait outlives the switch back to the map.
#include "session_fixture.h"

#include <vector>

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "mapview/open_window_list.h"
#include "screens/building_window.h"
#include "screens/portrait.h"
#include "ui/member_list.h"
#include "ui/window_manager_state.h"

namespace {

class WindowLifetimeTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ThreadedSimulation = 0;
        ASSERT_EQ(RunStartSession(), 1);
        ASSERT_EQ(GetWindowLayer(), 1) << "a new game begins on the management screens";
    }
    COpenWindowList& List() { return *g_pCity->m_pOpenWindows; }

    /// Tiles of n different buildings, one a building (its entrance).
    std::vector<CMapTile*> Buildings(size_t n) {
        std::vector<CMapTile*> found;
        city& c = *g_pCity;
        for (int y = 0; y < c.m_TilesHigh && found.size() < n; ++y)
            for (int x = 0; x < c.m_TilesWide && found.size() < n; ++x) {
                CMapTile* t = c.GetTile(x, y);
                if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
                int ex = x, ey = y;
                GetEntrancePosition(ex, ey);
                if (ex == x && ey == y) found.push_back(t);
            }
        return found;
    }
    int OpenBuildingWindows() {
        int n = 0;
        for (int i = 0; i < kMaxGameWindows; ++i)
            if (dynamic_cast<CBuildingWindow*>(GetWindowAt(i))) ++n;
        return n;
    }
};

TEST_F(WindowLifetimeTest, FourBuildingWindowsEachWeekOpenAgainAfterEveryWeeksEnd) {
    const std::vector<CMapTile*> buildings = Buildings(16);
    ASSERT_EQ(buildings.size(), 16u);
    for (int week = 0; week < 4; ++week) {
        SCOPED_TRACE(week);
        ResumeMapLayer();
        // The same four every other week, new ones in between: a freed window's record would
        // both hide a building and, once ten are kept, be reused.
        for (int k = 0; k < 4; ++k) {
            CMapTile* b = buildings[size_t((week % 2) * 4 + (week / 2) * 8 + k)];
            EXPECT_EQ(List().OpenBuildingWindow(b, b->m_X, b->m_Y), 1) << k;
        }
        EXPECT_EQ(List().m_nBuildings, 4);
        EXPECT_EQ(OpenBuildingWindows(), 4);
        EnterInterfaceLayer();
        EXPECT_EQ(List().m_nBuildings, 0) << "the week's end closes them through the list";
        EXPECT_EQ(OpenBuildingWindows(), 0);
    }
    // A window destroyed behind the list's back is dropped, not cast, when the list is next used.
    ResumeMapLayer();
    CMapTile* b = buildings[0];
    ASSERT_EQ(List().OpenBuildingWindow(b, b->m_X, b->m_Y), 1);
    DestroyWindowsOfType(10, 0);
    for (int k = 0; k < 12; ++k) {
        CMapTile* t = buildings[size_t(k)];
        List().OpenBuildingWindow(t, t->m_X, t->m_Y);
    }
    EXPECT_LE(List().m_nBuildings, 10);
    EXPECT_GE(List().m_nBuildings, 1);
    EXPECT_EQ(OpenBuildingWindows(), List().m_nBuildings);
    EnterInterfaceLayer();
}

TEST_F(WindowLifetimeTest, AMemberListsPortraitOutlivesTheSwitchesOfSeveralWeeks) {
    CGangLeader* gang = g_pCity->m_pPlayerGang;
    ASSERT_NE(gang, nullptr);
    ASSERT_GT(gang->m_Gangsters.m_Count, 0) << "a lieutenant to show";
    ResumeMapLayer();
    const int index = CreateGameWindow(GetMainWindowHandle(), 3, 400, 70, 96, 96, -1);
    auto* list = dynamic_cast<CMemberListWindow*>(GetWindowAt(index));
    ASSERT_NE(list, nullptr);
    CGangster* first = list->GetSelectedMember();
    ASSERT_NE(first, nullptr);
    list->RefreshPortrait();
    ASSERT_NE(list->Portrait(), nullptr);
    const std::vector<CMapTile*> buildings = Buildings(4);
    for (int week = 0; week < 3; ++week) {
        SCOPED_TRACE(week);
        for (CMapTile* b : buildings) List().OpenBuildingWindow(b, b->m_X, b->m_Y);
        EnterInterfaceLayer();
        ResumeMapLayer();
        // The list stayed open on the map: its portrait is a live one of the cache.
        ASSERT_EQ(GetWindowAt(index), list);
        ASSERT_NE(list->Portrait(), nullptr);
        EXPECT_EQ(list->Portrait()->m_nPersonId, first->m_Id);
        bool cached = false;
        for (const CPortrait* p : g_pFaceSet->Cache()) cached |= p == list->Portrait();
        EXPECT_TRUE(cached);
        list->Draw();
    }
    // A lieutenant who left the gang is never followed by the list.
    gang->m_Gangsters.Remove(first);
    list->RefreshPortrait();
    EXPECT_EQ(list->GetSelectedMember(), nullptr);
    EXPECT_EQ(list->Portrait(), nullptr);
    gang->m_Gangsters.AddUnique(first);
    DestroyWindowAt(index);
    EnterInterfaceLayer();
}

}  // namespace
