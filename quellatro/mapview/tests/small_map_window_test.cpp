// The small map window as the player and the order dialogs use it: the scroll clamp with its
// margins, centring with the flash, clicks with the info box, the choices of the selection
// modes with their events, block drags and the lieutenants' areas, mode 6, and the switches
// to the main map and the overview with the whole state.
#include "map/plot.h"
#include "map_picker_fixture.h"
#include "ui/list_window.h"

namespace {

// Fixture for the tests below. It opens a small map window, scrolls it to the map's corner and
// fills m_A with the whole map. m_C is sized 200 by 160 tiles, which is 40 by 32 blocks of five
// tiles a side.
class SmallMap : public MapPicker {
protected:
    void SetUp() override {
        MapPicker::SetUp();
        m_Map = Open<CSmallMapWindow>(1);
        ASSERT_NE(m_Map, nullptr);
        m_Map->ScrollTo(0, 0);
        m_A = AllTiles();
    }
    /// The client point over a tile.
    int32_t X(int tx) const { return tx * 20 + 10 - m_Map->m_nScrollX; }
    // X and Y take the scroll at the moment of the call, so a point must be worked out again after
    // the map scrolls. Tile 6 gives 6 * 20 + 8 = 128 at scroll 0 and 28 at scroll 100.
    int32_t Y(int ty) const { return ty * 20 + 8 - m_Map->m_nScrollY; }
    /// Grid A and C given, a selection mode entered.
    void Pick(uint32_t modeOp, int32_t subType = 0) {
        // The grids go in by address before the mode is entered. A test may therefore refill m_A
        // or m_C after Pick and the window works on the new contents, but both must outlive its
        // use of them.
        Send(m_Map, kViewSet | kViewGridA | kViewGridC, 0x1 | 0x4, &m_A, nullptr, &m_C);
        CViewFlagMessage m;
        m.m_Op = modeOp;
        m.m_nSubType = subType;
        m_Map->SetViewFlags(&m);
    }
    /// The first block holding a tile of the kind, scrolled into view.
    bool FindBlockWithKind(int kind, int* tx, int* ty) {
        // Blocks are searched row by row, and the tiles inside each block likewise. When nothing
        // matches, tx and ty stay as the caller left them, so the result has to be checked first.
        for (int by = 0; by < 32; ++by)
            for (int bx = 0; bx < 40; ++bx)
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 5; ++i) {
                        CMapTile* t = City().GetTile(bx * 5 + i, by * 5 + j);
                        if (t && t->GetKind() == kind) {
                            *tx = bx * 5 + i, *ty = by * 5 + j;
                            // A block is 100 pixels wide, so this leaves one block of space before
                            // the one found. For bx = 3 the scroll is 200, and tile 15 then has
                            // its click point at 15 * 20 + 10 - 200 = 110.
                            m_Map->ScrollTo(bx * 100 - 100, by * 100 - 100);
                            return true;
                        }
                    }
        return false;
    }
    // The count runs over everything recorded so far, so it grows from one action to the next
    // unless the test clears the listener's events.
    int Events(int event) const {
        int n = 0;
        for (const auto& e : m_Listener.events) n += e.event == event;
        return n;
    }

    CSmallMapWindow* m_Map = nullptr;
    CBitGrid m_A, m_C{200, 160};
};

TEST_F(SmallMap, TheScrollIsClampedToTheMargins) {
    ASSERT_GT(m_Map->m_nMarginX, 0);
    // Margins are counted in tiles and come out as whole blocks of five. The scroll limits below
    // turn them into pixels at 20 a tile.
    EXPECT_EQ(m_Map->m_nMarginX % 5, 0);
    EXPECT_EQ(m_Map->m_nMarginY % 5, 0);
    m_Map->ScrollTo(-100000, -100000);
    EXPECT_EQ(m_Map->m_nScrollX, -20 * m_Map->m_nMarginX);
    EXPECT_EQ(m_Map->m_nScrollY, -20 * m_Map->m_nMarginY);
    m_Map->ScrollTo(100000, 100000);
    EXPECT_EQ(m_Map->m_nScrollX, (m_Map->m_nMarginX + 200) * 20 - m_Map->m_nWidth);
    EXPECT_EQ(m_Map->m_nScrollY, (m_Map->m_nMarginY + 160) * 20 + m_Map->StripHeight() - m_Map->m_nHeight);
    // A map smaller than the window (with its margins) stays at the margin: the lower bound last.
    m_Map->m_nMapWidth = 10;
    // With ten tiles and a margin of five, the upper limit is (5 + 10) * 20 = 300 less the
    // window's width, and the lower is -100. In a window wider than 400 pixels the two cross, and
    // the result shows which one wins.
    m_Map->m_nMarginX = 5;
    m_Map->ScrollTo(500, 0);
    EXPECT_EQ(m_Map->m_nScrollX, -100);
}

TEST_F(SmallMap, CentringShowsTheFlashForTwoSecondsInModesOneAndTwo) {
    // Map points have 96 units to a tile, so this is tile (100, 80), the middle of the map. One
    // screen pixel is 4.8 units, which is why the centre read back may differ by up to 5.
    m_Map->CentreOn(9600, 7680, 1);
    int32_t X = 0, Y = 0;
    m_Map->GetScrollOffset(&X, &Y);
    EXPECT_NEAR(X, 9600, 5);
    EXPECT_NEAR(Y, 7680, 5);
    EXPECT_EQ(m_Map->m_bFlash, 1);
    EXPECT_EQ(m_Map->m_nFlashRight - m_Map->m_nFlashLeft, m_Map->m_nFrameWidth);
    EXPECT_EQ((m_Map->m_nFlashLeft + m_Map->m_nFlashRight) / 2, 9600 * 20 / 96);
    // The two steps add up to 1990 and then 2010 ms, one on each side of the limit. A frame is run
    // after each so that the window can act on the new time.
    m_Clock->advance(1990);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_bFlash, 1);
    m_Clock->advance(20);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_bFlash, 0);
    m_Map->CentreOn(4800, 4800, 3);
    EXPECT_EQ(m_Map->m_bFlash, 0) << "mode 3 shows nothing";
}

TEST_F(SmallMap, AClickShowsTheInfoBoxAndADoubleClickOpensTheBuilding) {
    int tx = 0, ty = 0;
    ASSERT_TRUE(FindBlockWithKind(3, &tx, &ty) || FindBlockWithKind(1, &tx, &ty));
    Click(m_Map, X(tx), Y(ty));
    EXPECT_EQ(m_Map->m_nInfoTileX, tx);
    EXPECT_EQ(m_Map->m_nInfoTileY, ty);
    m_Clock->advance(4001);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_nInfoTileX, -1) << "gone after 4000 ms";
    Click(m_Map, X(tx), Y(ty));
    // Counted after the single click that brings the info box back, so the difference below
    // belongs to the double click alone.
    const int before = GetWindowCount();
    Click(m_Map, X(tx), Y(ty), true);
    EXPECT_EQ(m_Map->m_nInfoTileX, -1);
    EXPECT_EQ(GetWindowCount(), before + 1) << "the building window opened";
}

TEST_F(SmallMap, ModeOneChoosesAndDropsATileWithItsBuilding) {
    Pick(kViewMode1);
    int tx = 0, ty = 0;
    ASSERT_TRUE(FindBlockWithKind(8, &tx, &ty) || FindBlockWithKind(6, &tx, &ty));
    const int kind = City().GetTile(tx, ty)->GetKind();
    m_C.SetBit(199, 159);  // an earlier choice, cleared by the new one
    Click(m_Map, X(tx), Y(ty));
    ASSERT_EQ(Events(12), 1);
    EXPECT_EQ(m_Listener.events.back().object, City().GetTile(tx, ty));
    EXPECT_FALSE(m_C.TestBit(199, 159));
    // Every tile of that kind in the block is part of the building.
    int expected = 0;
    // Subtracting the remainder by five gives the block's first tile: tx = 13 starts at column 10.
    // Tiles of the same kind in neighbouring blocks are left out of the expected count.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            CMapTile* t = City().GetTile(tx - tx % 5 + i, ty - ty % 5 + j);
            expected += t && t->GetKind() == kind;
        }
    EXPECT_EQ(m_C.CountSet(), expected);
    Click(m_Map, X(tx), Y(ty));
    EXPECT_EQ(m_C.CountSet(), 0) << "the second click drops the whole building";
    EXPECT_EQ(Events(12), 2);
}

TEST_F(SmallMap, ModeTwoMakesABlockTheWholeChoiceOrDropsIt) {
    Pick(kViewMode2);
    m_A.ClearAll();
    // Both corners are included: columns 5 to 7 by rows 5 to 6.
    m_A.SetRect(5, 5, 7, 6);  // six tiles of block (1, 1)
    m_C.SetBit(100, 100);
    Click(m_Map, X(6), Y(6));
    ASSERT_EQ(Events(13), 1);
    // The block's two coordinates are packed into one value, 65537 here. As both are 1, this check
    // does not tell which of them is in the upper half.
    EXPECT_EQ(m_Listener.events.back().value, 1 * 65536 + 1);
    EXPECT_EQ(m_Listener.events.back().object, City().GetCell(1, 1));
    EXPECT_EQ(m_C.CountSet(), 6) << "cleared before its first tile was set";
    m_C.SetBit(100, 100);
    // Tile (8, 8) is not among the six in m_A but lies in the same block, so the click still acts
    // on that block. Seven tiles are chosen beforehand, and removing six leaves the one at (100,
    // 100).
    Click(m_Map, X(8), Y(8));
    EXPECT_EQ(m_C.CountSet(), 1) << "all chosen: removed, the rest kept";
    EXPECT_TRUE(m_C.TestBit(100, 100));
}

TEST_F(SmallMap, BlockDragsToggleTilesOrWholeBlocks) {
    Pick(kViewMode4);
    m_A.ClearAll();
    m_A.SetRect(0, 0, 14, 9);
    Drag(m_Map, X(6), Y(6), X(7), Y(7));
    EXPECT_EQ(Events(14), 1);
    EXPECT_EQ(m_C.CountSet(), 25) << "part of a block toggles the whole block";
    EXPECT_TRUE(m_C.TestBit(5, 5));
    EXPECT_TRUE(m_C.TestBit(9, 9));
    // Columns 6 to 11 touch two blocks, and each is toggled by itself: 25 - 25 + 25 leaves the
    // total unchanged. The two bit checks are what show that the choice moved.
    Drag(m_Map, X(6), Y(6), X(11), Y(6));
    EXPECT_EQ(m_C.CountSet(), 25) << "block (1, 1) off, block (2, 1) on";
    EXPECT_TRUE(m_C.TestBit(10, 5));
    EXPECT_FALSE(m_C.TestBit(5, 5));
    m_C.ClearAll();
    Pick(kViewMode3);
    Drag(m_Map, X(1), Y(1), X(2), Y(3));
    // Two drags in mode 4 came before this one, and the event list was not cleared between them.
    EXPECT_EQ(Events(14), 3);
    int inRect = 0;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 2; ++x) inRect += m_C.TestBit(x, y);
    EXPECT_EQ(inRect, 6) << "mode 3 toggles the tiles of the rectangle";
    EXPECT_EQ(m_Map->m_bDragActive, 0);
    EXPECT_EQ(MouseCaptured, 0);
}

TEST_F(SmallMap, LieutenantAreasSkipOtherLieutenantsAndBlocksWithoutAnOwnedTile) {
    CLieutenant* mine = AddLieutenant();
    CLieutenant* other = AddLieutenant();
    // Territory grids hold one bit for a block, not for a tile, so this is the block covering
    // tiles 5 to 9 of the top row.
    other->m_TerritoryGrid.SetBit(1, 0);
    for (int bx = 0; bx < 3; ++bx) City().GetCell(bx, 0)->m_OwnedTiles[0] = 1;
    City().GetCell(3, 0)->m_OwnedTiles[0] = 0;
    m_Map->ToggleViewFlag(0x8);
    CViewFlagMessage pick;
    pick.m_Op = kViewMember;
    pick.m_pMember = mine;
    m_Map->SetViewFlags(&pick);
    // The member list keeps its own choice each frame; the test names the lieutenant directly.
    m_Map->m_pMemberList = nullptr;
    // Tiles 1 to 17 cross blocks 0 to 3, one for each outcome: free, held by the other lieutenant,
    // free, and without an owned tile.
    Drag(m_Map, X(1), Y(1), X(17), Y(1));
    EXPECT_TRUE(mine->m_TerritoryGrid.TestBit(0, 0));
    EXPECT_FALSE(mine->m_TerritoryGrid.TestBit(1, 0)) << "held by another lieutenant";
    EXPECT_TRUE(mine->m_TerritoryGrid.TestBit(2, 0));
    EXPECT_FALSE(mine->m_TerritoryGrid.TestBit(3, 0)) << "no tile of the gang";
    EXPECT_TRUE(other->m_TerritoryGrid.TestBit(1, 0));
}

// One row of the mode 6 table. The tile pointed at need not belong to the shape chosen, so a
// separate tile is given to check for.
struct ShapeCase {
    int32_t subType;
    int tx, ty;  ///< the tile pointed at
    int count;   ///< tiles chosen
    int fx, fy;  ///< a tile among them
};

TEST_F(SmallMap, ModeSixShowsItsCandidateOnHoverAndChoosesItOnAPress) {
    // The rows use block (1, 1), whose first tile is (5, 5) and whose centre is (7, 7). Pointing
    // at (9, 9) with sub-type 9 still gives the nine tiles from (6, 6) to (8, 8).
    const ShapeCase cases[] = {
        {1, 6, 6, 1, 6, 6},  // the tile
        {3, 7, 6, 3, 8, 6},  // the horizontal segment through (2, 1) of block (1, 1)
        {3, 6, 7, 3, 6, 8},  // the vertical segment through (1, 2)
        {8, 5, 5, 8, 6, 6},  // the ring around the centre
        {9, 9, 9, 9, 7, 7},  // the inner nine
    };
    for (const ShapeCase& c : cases) {
        m_Listener.events.clear();
        m_C.ClearAll();
        Pick(kViewMode6, c.subType);
        PointAt(m_Map, X(c.tx), Y(c.ty));
        Frame(m_Map);
        EXPECT_EQ(m_Map->m_bFlash, 1) << c.subType;
        // The frame before this one, with the button up, sets the candidate. This one presses and
        // the next releases, and the pair must give a single event.
        Frame(m_Map, true);
        Frame(m_Map);
        EXPECT_EQ(Events(18), 1) << c.subType;
        EXPECT_EQ(m_C.CountSet(), c.count) << c.subType;
        EXPECT_TRUE(m_C.TestBit(c.fx, c.fy)) << c.subType;
        if (c.subType == 8) {
            EXPECT_FALSE(m_C.TestBit(7, 7)) << "without the centre";
        }
    }
    // Sub-type 3 off the middle of a ring side: nothing shown, nothing chosen.
    m_Listener.events.clear();
    Pick(kViewMode6, 3);
    // Tile (5, 5) is the corner of its block, at offset (0, 0), so no segment passes through it.
    PointAt(m_Map, X(5), Y(5));
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_bFlash, 0);
    Frame(m_Map, true);
    Frame(m_Map);
    EXPECT_EQ(Events(18), 0);
}

TEST_F(SmallMap, TheSpaceBarHandsTheCentreAndTheStateToTheMainMap) {
    Send(m_Map, kViewSet, 0x400 | 0x800);
    // Mode 3 moves the view without starting the flash.
    m_Map->CentreOn(6000, 7000, 3);
    m_Map->m_bSpaceArmed = 1;
    Tap(m_Map, host::dik::kSpace);
    EXPECT_EQ(m_Map->m_bCloseRequest, 1);
    const int main = FindWindowOfType(2, 0);
    ASSERT_GE(main, 0);
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(main));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_dwViewFlags, 0x400u | 0x800u);
    int32_t X = 0, Y = 0;
    map->ViewCentre(&X, &Y);
    EXPECT_NEAR(X, 6000, 10);
    EXPECT_NEAR(Y, 7000, 10);
}

TEST_F(SmallMap, TheOverviewIconHandsOverTheWholeStateAndTheListsStayOpen) {
    m_Map->ToggleViewFlag(0x100);
    const int full = m_Map->m_nFullListIndex;
    ASSERT_GE(full, 0);
    Send(m_Map, kViewSet | kViewGridA, 0x1 | 0x10, &m_A);
    m_Map->CentreOn(8000, 6000, 3);
    m_Map->SwitchMapWindow(102);
    EXPECT_EQ(m_Map->m_bCloseRequest, 1);
    const int index = FindWindowOfType(0, 0);
    ASSERT_GE(index, 0);
    auto* overview = dynamic_cast<COverviewMapWindow*>(GetWindowAt(index));
    ASSERT_NE(overview, nullptr);
    // Flag 0x100 came from the toggle and the other two from the message, so the message added to
    // the flags already set.
    EXPECT_EQ(overview->m_ViewFlags, 0x1u | 0x10u | 0x100u);
    EXPECT_EQ(overview->m_pGridA, &m_A);
    EXPECT_EQ(overview->m_nFullListIndex, full);
    EXPECT_EQ(overview->m_nIconStrip, 3);
    int32_t X = 0, Y = 0;
    overview->GetScrollOffset(&X, &Y);
    EXPECT_NEAR(X, 8000, 20);
    EXPECT_NEAR(Y, 6000, 20);
    // The index has to be given up before OnClose runs, as the list now belongs to the overview,
    // which holds the same index.
    EXPECT_EQ(m_Map->m_nFullListIndex, -1) << "detached";
    m_Map->OnClose();
    EXPECT_NE(GetWindowAt(full), nullptr) << "the list stays open for the overview";
}

TEST_F(SmallMap, FramePlacingGivesAMainMapCentredOnTheFrame) {
    Send(m_Map, kViewSet, 0x40);
    // Code 104 does not open the main map at once. It starts a placing state in which the frame
    // follows the pointer until a press.
    m_Map->SwitchMapWindow(104);
    ASSERT_EQ(m_Map->m_bFramePlacing, 1);
    m_Map->ScrollTo(1000, 800);
    PointAt(m_Map, 100, 60);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_nFrameLeft, MouseX);
    EXPECT_EQ(m_Map->GetCursorForHit(kHitClient), -1);
    Frame(m_Map, true);
    const int main = FindWindowOfType(2, 0);
    ASSERT_GE(main, 0);
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(main));
    EXPECT_EQ(map->m_dwViewFlags, 0x40u);
    int32_t X = 0, Y = 0;
    map->ViewCentre(&X, &Y);
    // The pointer holds the frame's left edge, so half its width is added to reach the centre.
    // Leaving that half out, 1000 + 100 pixels is tile 55, or 5280 map units.
    EXPECT_NEAR(X, (1000 + m_Map->m_nFrameWidth / 2 + 100) * 96 / 20, 10);
    EXPECT_NEAR(Y, (800 + m_Map->m_nFrameHeight / 2 + 60) * 96 / 20, 10);
}

TEST_F(SmallMap, HitCodesAndHelpTopics) {
    EXPECT_EQ(m_Map->GetHelpTopic(kHitClient), 501);
    // For 104, 108 and 117 the topic is the code less 99. The rule does not carry over to 103,
    // which has no topic, or to 410.
    EXPECT_EQ(m_Map->GetHelpTopic(104), 5);
    EXPECT_EQ(m_Map->GetHelpTopic(108), 9);
    EXPECT_EQ(m_Map->GetHelpTopic(117), 18);
    EXPECT_EQ(m_Map->GetHelpTopic(410), 86);
    EXPECT_EQ(m_Map->GetHelpTopic(103), 0);
    m_Map->m_bBusy = 1;
    EXPECT_EQ(m_Map->GetCursorForHit(kHitClient), 9);
}

}  // namespace
