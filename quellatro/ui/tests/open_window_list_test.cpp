// The list of open city views and building windows: a window closed through its close box
// leaves it, and the layer's building windows and views are closed with their records.
#include "mapview/open_window_list.h"
#include "ui_fixture.h"

namespace {

using OpenWindowListTest = UiScreen;

// A window of the type on the layer, recorded in the list as its opener would.
int Record(COpenWindowList& list, int type, int layer) {
    SetWindowLayer(layer);
    const int index = CreateGameWindow(nullptr, type, 10, 10, 120, 80, -1);
    COpenWindowList::Record r{GetWindowAt(index), index, nullptr};
    if (type == 10)
        list.m_Buildings[list.m_nBuildings++] = r;
    else
        list.m_Views[list.m_nViews++] = r;
    SetWindowListener(index, &list);
    return index;
}

TEST_F(OpenWindowListTest, AClosedWindowLeavesTheList) {
    COpenWindowList list;
    const int a = Record(list, 10, 0), b = Record(list, 10, 0), view = Record(list, 6, 0);
    EXPECT_EQ(list.Notify(1, reinterpret_cast<void*>(static_cast<intptr_t>(a)), 0), 1);
    ASSERT_EQ(list.m_nBuildings, 1);
    EXPECT_EQ(list.m_Buildings[0].index, b) << "the later records move up";
    list.Notify(2, reinterpret_cast<void*>(static_cast<intptr_t>(b)), 0);
    EXPECT_EQ(list.m_nBuildings, 1) << "only event 1 removes";
    list.RemoveWindow(view);
    EXPECT_EQ(list.m_nViews, 0);
    list.RemoveWindow(99);
    EXPECT_EQ(list.m_nBuildings, 1);
}

TEST_F(OpenWindowListTest, TheLayersWindowsCloseWithTheirRecords) {
    COpenWindowList list;
    Record(list, 10, 1);
    Record(list, 10, 1);
    Record(list, 6, 0);
    list.CloseBuildingWindows(0);
    EXPECT_EQ(list.m_nBuildings, 2) << "no building windows on the city map";
    list.CloseBuildingWindows(1);
    EXPECT_EQ(list.m_nBuildings, 0);
    EXPECT_LT(FindWindowOfType(10, 1), 0);
    list.CloseViewsOf(0);
    EXPECT_EQ(list.m_nViews, 0);
    EXPECT_LT(FindWindowOfType(6, 0), 0);
}

}  // namespace
