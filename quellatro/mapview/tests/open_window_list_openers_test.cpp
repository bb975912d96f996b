// Opening city views and building windows: the cascade placement, the reuse of the oldest
// window, no second window for the same person or building, and the order kept on closing.
#include <vector>

#include "city_view_fixture.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "screens/building_window.h"
#include "shell/sprite_set.h"

namespace {

using OpenWindowList = CityViewScreen;

int TopWindow() {
    int z[64];
    return GetZOrder(z, 64) > 0 ? z[0] : -1;
}

TEST_F(OpenWindowList, ViewsCascadeFromTheTopLeftAndRestartRowsTenPixelsLower) {
    const int32_t fw = GetFrameSheet()->GetWidth(3), th = GetFrameSheet()->GetHeight(2) + 26;
    const int32_t ih = GetIconSheet()->GetHeight(4);
    host::Rect place{};
    ASSERT_EQ(List().FindPlace(120, 76, &place), 1);
    EXPECT_EQ(place.left, fw);
    EXPECT_EQ(place.top, th);
    EXPECT_EQ(place.right, 2 * fw + 120);
    EXPECT_EQ(place.bottom, ih + 2 * th + 76);
    const CMapPos at = m_World->Centre();
    std::vector<host::Rect> outers;
    int opened = 0;
    for (int i = 0; i < 10; ++i) {
        CPerson* p = AddPerson(16, 500 + i, at);
        host::Rect expected{};
        const int found = List().FindPlace(120, 76, &expected);
        const int oldest = List().m_Views[0].index;
        const int result = List().OpenViewFor(p);
        EXPECT_EQ(result, found) << "a new window exactly when there is a place";
        if (!result) {
            // No room left on the screen: the oldest view follows the new person.
            EXPECT_EQ(List().m_nViews, i);
            EXPECT_EQ(List().m_Views[i - 1].index, oldest);
            EXPECT_EQ(List().m_Views[i - 1].object, p);
            break;
        }
        ++opened;
        host::Rect outer{};
        View(i)->GetOuterRect(&outer);
        outers.push_back(outer);
        if (i == 0) continue;
        const host::Rect& before = outers[static_cast<size_t>(i - 1)];
        if (outer.top == before.top) {
            EXPECT_EQ(outer.left & ~3, (before.right + 1) & ~3) << "just right of the one before";
            EXPECT_EQ(View(i)->m_nWidth & ~3, 120 & ~3) << "a moved candidate is W wide";
        } else {
            EXPECT_GT(outer.top, before.top) << "a new row lies lower";
            EXPECT_EQ((outer.top - th) % 10, 0) << "rows step by 10 pixels";
            EXPECT_LT(outer.left, before.left) << "and start again at the left";
        }
        EXPECT_LE(outer.bottom - (outer.bottom - outer.top) + (ih + th + 76), ScreenHeight)
            << "never below the screen";
    }
    EXPECT_GE(opened, 4);
    EXPECT_LT(opened, 10) << "the small screen runs out of room first";
    EXPECT_EQ(List().m_nViews, opened);
}

TEST_F(OpenWindowList, AFullListReusesTheOldestWindowAndBringsItToTheFront) {
    m_World.reset();
    Close();
    Open(1024, 768);
    const CMapPos at = m_World->Centre();
    std::vector<CPerson*> people;
    for (int i = 0; i < 12; ++i) people.push_back(AddPerson(16, 700 + i, at));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(List().OpenViewFor(people[size_t(i)]), 1) << i;
    ASSERT_EQ(List().m_nViews, 10);
    std::vector<int> indices;
    for (int i = 0; i < 10; ++i) indices.push_back(List().m_Views[i].index);

    EXPECT_EQ(List().OpenViewFor(people[10]), 0);
    ASSERT_EQ(List().m_nViews, 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(List().m_Views[i].index, indices[size_t(i + 1)]) << "the others move up";
    EXPECT_EQ(List().m_Views[9].index, indices[0]) << "the oldest goes to the end";
    EXPECT_EQ(List().m_Views[9].object, people[10]);
    EXPECT_EQ(View(9)->m_nPersonId, 710);
    EXPECT_EQ(TopWindow(), indices[0]) << "and comes to the front";

    // The person of a listed view changes nothing at all.
    BringWindowToFront(indices[5]);
    EXPECT_EQ(List().OpenViewFor(people[10]), 0);
    EXPECT_EQ(List().OpenViewFor(people[3]), 0);
    EXPECT_EQ(TopWindow(), indices[5]);
    EXPECT_EQ(List().m_Views[9].index, indices[0]);
    // Another object with a listed person's id counts as that person.
    CPerson* twin = AddPerson(17, 705, at);
    EXPECT_EQ(List().OpenViewFor(twin), 0);
    EXPECT_EQ(TopWindow(), indices[5]);

    // Closing a window in the middle keeps the order of the others.
    const int middle = List().m_Views[4].index;
    List().Notify(1, reinterpret_cast<void*>(static_cast<intptr_t>(middle)), 0);
    DestroyWindowAt(middle);
    ASSERT_EQ(List().m_nViews, 9);
    const int expected[9] = {indices[1], indices[2], indices[3], indices[4], indices[6],
                             indices[7], indices[8], indices[9], indices[0]};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(List().m_Views[i].index, expected[i]);
    // A free place is used again.
    EXPECT_EQ(List().OpenViewFor(people[11]), 1);
    EXPECT_EQ(List().m_nViews, 10);
}

TEST_F(OpenWindowList, NoPlaceOnTheScreenReusesTheOldestOrOpensNothing) {
    // Windows taller than the screen never find a place.
    host::Rect place{};
    EXPECT_EQ(List().FindPlace(120, 600, &place), 0);
    // A window that is gone from the window table does not block a place.
    CPerson* a = AddPerson(16, 801, m_World->Centre());
    ASSERT_EQ(List().OpenViewFor(a), 1);
    const int index = List().m_Views[0].index;
    host::Rect first{};
    ASSERT_EQ(List().FindPlace(120, 76, &first), 1);
    DestroyWindowAt(index);
    ASSERT_EQ(List().FindPlace(120, 76, &place), 1);
    EXPECT_LT(place.left, first.left);
    List().RemoveWindow(index);
    EXPECT_EQ(List().OpenViewFor(nullptr), 0);
}

TEST_F(OpenWindowList, BuildingWindowsAreKeyedByTheEntranceTile) {
    // A building of several tiles: a tile whose entrance lies elsewhere.
    CMapTile* tile = nullptr;
    CMapTile* entrance = nullptr;
    for (int y = 0; y < 160 && !tile; ++y)
        for (int x = 0; x < 200 && !tile; ++x) {
            CMapTile* t = City().GetTile(x, y);
            if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
            int ex = x, ey = y;
            GetEntrancePosition(ex, ey);
            if (ex == x && ey == y) continue;
            entrance = City().GetTile(ex, ey);
            if (entrance) tile = t;
        }
    ASSERT_NE(tile, nullptr) << "the laid city has a building of several tiles";
    EXPECT_EQ(List().OpenBuildingWindow(tile, 3, 4), 1);
    ASSERT_EQ(List().m_nBuildings, 1);
    EXPECT_EQ(List().m_Buildings[0].object, entrance);
    auto* window = dynamic_cast<CBuildingWindow*>(List().m_Buildings[0].window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Tile(), entrance);
    EXPECT_EQ(window->OpenerValue(0), 3);
    EXPECT_EQ(window->OpenerValue(1), 4);
    EXPECT_FALSE(window->m_bResizable);
    EXPECT_EQ(window->m_nIconStrip, 0);
    EXPECT_EQ(List().OpenBuildingWindow(entrance, 0, 0), 0) << "the same building";
    EXPECT_EQ(List().m_nBuildings, 1);
    // The city view and the building windows share the screen: the next opens clear of both.
    CPerson* p = AddPerson(16, 901, m_World->Centre());
    ASSERT_EQ(List().OpenViewFor(p), 1);
    host::Rect b{}, v{};
    window->GetOuterRect(&b);
    View(0)->GetOuterRect(&v);
    // The window's left edge lies on a multiple of 4, at most 3 pixels back from the place.
    EXPECT_EQ(v.left, (b.right + 1) & ~3) << "placed beside the building window";
    EXPECT_EQ(v.top, b.top);
}

}  // namespace
