// The overview map window: the clamp, the view-rectangle sizes, centring, block labels, the
// pickers of the selection modes with events 12, 13, 14, 18 and 22, block drags with the
// lieutenants' areas, the list toggles, and frame-placing mode replacing the window.
#include "map/plot.h"
#include "map_picker_fixture.h"

namespace {

// Opens one overview window scrolled to (0, 0), drives it with clicks, drags and messages, and
// reads the outcome from its fields, grid C and the last event the listener recorded. A block is
// 32 pixels wide in the window, 5 tiles on the map and 480 map units, and the expected numbers
// convert between these three.
class Overview : public MapPicker {
protected:
    void SetUp() override {
        MapPicker::SetUp();
        m_Map = Open<COverviewMapWindow>(0);
        ASSERT_NE(m_Map, nullptr);
        m_Map->ScrollTo(0, 0);
        m_A = AllTiles();
    }
    static int32_t X(int column) { return column * 32 + 16; }
    static int32_t Y(int row) { return row * 32 + 12; }
    void Pick(uint32_t modeOp, int32_t subType = 0) {
        // Bits 0x1 and 0x4 go with grids A and C. The window works on the fixture's own grids, so
        // a test can change m_A after Pick and finds the picked tiles in m_C.
        Send(m_Map, kViewSet | kViewGridA | kViewGridC, 0x1 | 0x4, &m_A, nullptr, &m_C);
        CViewFlagMessage m;
        m.m_Op = modeOp;
        m.m_nSubType = subType;
        m_Map->SetViewFlags(&m);
    }
    const RecordingListener::Event* Last() const {
        return m_Listener.events.empty() ? nullptr : &m_Listener.events.back();
    }

    COverviewMapWindow* m_Map = nullptr;
    CBitGrid m_A, m_C{200, 160};
};

TEST_F(Overview, ClampViewRectanglesAndCentring) {
    int32_t w = 0, h = 0;
    m_Map->GetClientSize(&w, &h);
    // The map is 40 by 32 blocks, and the view may go m_nHalfAcross and m_nHalfDown blocks beyond
    // its edges; values far outside are clamped to that.
    m_Map->ScrollTo(-10000, -10000);
    EXPECT_EQ(m_Map->m_nScrollX, -m_Map->m_nHalfAcross * 32);
    EXPECT_EQ(m_Map->m_nScrollY, -m_Map->m_nHalfDown * 32);
    m_Map->ScrollTo(10000, 10000);
    EXPECT_EQ(m_Map->m_nScrollX, (m_Map->m_nHalfAcross + 40) * 32 - m_Map->m_nWidth);
    EXPECT_EQ(m_Map->m_nScrollY, (m_Map->m_nHalfDown + 32) * 32 - m_Map->m_nHeight + m_Map->StripHeight());
    int32_t vw = 0, vh = 0;
    m_Map->ViewRectSize(1, &vw, &vh);
    // Fixed point with 4096 as one: a client width of 600 would give 600 * 4096 / 192 = 12800,
    // times 32 / 5 = 81920, and so 20 pixels. Size 3 divides by 100 and has no 5, which would give
    // 192.
    EXPECT_EQ(vw, ((w * 4096 / 192) * 32 / 5) / 4096);
    EXPECT_EQ(vh, ((h * 4096 / 96) * 32 / 5) / 4096);
    m_Map->ViewRectSize(3, &vw, &vh);
    EXPECT_EQ(vw, ((w * 4096 / 100) * 32) / 4096);
    m_Map->m_bFramePlacing = 1;
    m_Map->CentreOn(9600, 7680, 3);
    EXPECT_EQ(m_Map->m_bFramePlacing, 0) << "centring ends frame-placing mode";
    EXPECT_EQ(m_Map->m_bCentreShown, 1);
    EXPECT_EQ(m_Map->m_nCentreRight - m_Map->m_nCentreLeft, vw);
    int32_t X = 0, Y = 0;
    m_Map->GetScrollOffset(&X, &Y);
    // 9600 and 7680 are the middle of the map, 20 and 16 blocks of 480. One pixel is 480 / 32 = 15
    // units, so the tolerance allows for one pixel of rounding.
    EXPECT_NEAR(X, 9600, 15);
    EXPECT_NEAR(Y, 7680, 15);
    m_Clock->advance(2001);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_bCentreShown, 0);
    m_Map->CentreOn(9600, 7680, 4);
    EXPECT_EQ(m_Map->m_bCentreShown, 0) << "mode 4 shows nothing";
}

TEST_F(Overview, BlockLabelsByCellTypeStayInsideTheViewAndExpire) {
    struct NameCase {
        int32_t type;
        const char* name;
    };
    const NameCase names[] = {
        {0, "Residential"}, {39, "Residential"}, {5, "Church"},         {70, "Church"},
        {22, "River"},      {64, "Park"},        {41, "Tram crossing"}, {54, "FBI Headquarters"},
        {57, "School"},     {58, nullptr},       {61, nullptr}};
    for (const NameCase& c : names) {
        const char* got = COverviewMapWindow::BlockName(c.type);
        EXPECT_STREQ(got ? got : "", c.name ? c.name : "") << c.type;
    }
    int32_t w = 0, h = 0;
    m_Map->GetClientSize(&w, &h);
    City().GetCell(19, 2)->m_Type = 54;
    // The column under the client point w - 4, close to the right edge, where the long name of
    // type 54 has to move left to fit.
    const int column = (w - 4) / 32;
    City().GetCell(column, 2)->m_Type = 54;
    PointAt(m_Map, w - 4, Y(2));
    Frame(m_Map);
    Frame(m_Map, true);
    Frame(m_Map);
    ASSERT_EQ(m_Map->m_nLabelColumn, column);
    EXPECT_LE(m_Map->m_nLabelX + m_Map->m_nLabelWidth, m_Map->m_nScrollX + w) << "moved left to stay inside";
    m_Clock->advance(4001);
    Frame(m_Map);
    EXPECT_EQ(m_Map->m_nLabelColumn, -1);
}

TEST_F(Overview, ModeTwoTogglesTheBlockAndModeOneTakesAWholeBuilding) {
    Pick(kViewMode2);
    Click(m_Map, X(2), Y(1));
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->event, 13);
    // The column is packed above the row: block (2, 1) gives 2 * 65536 + 1 = 131073. The 25 bits
    // below are its 5 by 5 tiles.
    EXPECT_EQ(Last()->value, (2 << 16) | 1);
    EXPECT_EQ(m_C.CountSet(), 25);
    Click(m_Map, X(2), Y(1));
    EXPECT_EQ(m_C.CountSet(), 0);

    // Mode 1 on a block whose grid-A tiles are one single-tile plot: event 12 with it.
    Pick(kViewMode1);
    // Looks for a block with a tile of kind 1. The limits keep the click within (560, 300), and bx
    // < 0 in the loop headers ends the outer loops, which the break does not reach.
    int bx = -1, by = -1, tx = 0, ty = 0;
    for (int row = 0; row < 10 && bx < 0; ++row)
        for (int column = 0; column < 18 && bx < 0; ++column)
            for (int i = 0; i < 25; ++i) {
                CMapTile* t = City().GetCell(column, row)->m_pTiles[i];
                if (t && t->GetKind() == 1) {
                    bx = column, by = row, tx = t->m_X, ty = t->m_Y;
                    break;
                }
            }
    ASSERT_GE(bx, 0);
    m_A.ClearAll();
    m_A.SetBit(tx, ty);
    Click(m_Map, X(bx), Y(by));
    EXPECT_EQ(Last()->event, 12);
    EXPECT_EQ(Last()->object, City().GetTile(tx, ty));
    EXPECT_TRUE(m_C.TestBit(tx, ty));
    // Two grid-A tiles of a single-tile value: the counts differ, the block's centre reported.
    m_A.SetBit(bx * 5 + (tx % 5 == 0 ? 1 : 0), by * 5 + ty % 5);
    m_C.ClearAll();
    Click(m_Map, X(bx), Y(by));
    EXPECT_EQ(Last()->event, 22);
    // The object field carries a number here, not an address: the block's centre in map units,
    // 1200 for column 2.
    EXPECT_EQ(reinterpret_cast<intptr_t>(Last()->object), bx * 480 + 240);
    EXPECT_EQ(Last()->value, by * 480 + 240);
}

TEST_F(Overview, ModeSixPlacesShapesOrReportsTheBlockCentre) {
    // Shape 3 with three grid-A tiles on the top side's middle: the top side.
    Pick(kViewMode6, 3);
    m_A.ClearAll();
    // Block (1, 1) holds tiles 5 to 9, and the ring round its centre (7, 7) runs from 6 to 8; this
    // fills the top side, with (7, 6) as its middle.
    m_A.SetRect(6, 6, 8, 6);
    Click(m_Map, X(1), Y(1));
    EXPECT_EQ(Last()->event, 18);
    EXPECT_EQ(m_C.CountSet(), 3);
    EXPECT_TRUE(m_C.TestBit(6, 6) && m_C.TestBit(7, 6) && m_C.TestBit(8, 6));
    // Not three grid-A tiles: event 22 with the middle of the block's centre tile.
    m_A.SetBit(5, 5);
    Click(m_Map, X(1), Y(1));
    EXPECT_EQ(Last()->event, 22);
    EXPECT_EQ(Last()->value, 1 * 480 + 240);
    // Three tiles, none the middle of a ring side: grid C cleared, nothing reported.
    m_A.ClearAll();
    // The count of three is met, but (6, 6) and (8, 8) are corners of the ring and (5, 5) lies
    // outside it.
    m_A.SetBit(5, 5), m_A.SetBit(6, 6), m_A.SetBit(8, 8);
    m_Listener.events.clear();
    Click(m_Map, X(1), Y(1));
    EXPECT_EQ(m_C.CountSet(), 0);
    EXPECT_TRUE(m_Listener.events.empty());
    // Shapes 8 and 9 whatever grid A holds.
    Pick(kViewMode6, 9);
    Click(m_Map, X(1), Y(1));
    EXPECT_EQ(Last()->event, 18);
    // Shape 9 takes the 3 by 3 tiles round the block's centre; shape 8 is the same without the
    // centre tile (7, 7).
    EXPECT_EQ(m_C.CountSet(), 9);
    Pick(kViewMode6, 8);
    Click(m_Map, X(1), Y(1));
    EXPECT_EQ(m_C.CountSet(), 8);
    EXPECT_FALSE(m_C.TestBit(7, 7));
}

TEST_F(Overview, BlockDragsAndLieutenantAreas) {
    Pick(kViewMode7);
    m_A.ClearAll();
    m_A.SetRect(0, 0, 19, 4);
    Drag(m_Map, X(0), Y(0), X(2), Y(0));
    EXPECT_EQ(Last()->event, 14);
    EXPECT_EQ(m_C.CountSet(), 75);
    Drag(m_Map, X(1), Y(0), X(3), Y(0));
    // Blocks 1 and 2 were chosen and go, block 3 comes in: 75 - 50 + 25 = 50, which leaves blocks
    // 0 and 3.
    EXPECT_EQ(m_C.CountSet(), 50) << "chosen blocks cleared, the new one set";
    EXPECT_TRUE(m_C.TestBit(0, 0) && m_C.TestBit(15, 0));

    CLieutenant* mine = AddLieutenant();
    CLieutenant* other = AddLieutenant();
    // Territory bits count blocks, not tiles: this is block (5, 3), in the middle of the drag
    // below.
    other->m_TerritoryGrid.SetBit(5, 3);
    for (int column = 4; column < 8; ++column) City().GetCell(column, 3)->m_OwnedTiles[0] = 1;
    City().GetCell(7, 3)->m_OwnedTiles[0] = 0;
    // Ends mode 7, so that the drag below goes to the lieutenant's area and not to grid C.
    Send(m_Map, kViewModeNone, 0);
    m_Map->ToggleViewFlag(0x8);
    ASSERT_NE(m_Map->m_ViewFlags & 0x8, 0u);
    m_Map->m_pMemberList = nullptr;  // the lieutenant is named directly
    CViewFlagMessage pick;
    pick.m_Op = kViewMember;
    pick.m_pMember = mine;
    m_Map->SetViewFlags(&pick);
    Drag(m_Map, X(4), Y(3), X(7), Y(3));
    EXPECT_TRUE(mine->m_TerritoryGrid.TestBit(4, 3));
    EXPECT_FALSE(mine->m_TerritoryGrid.TestBit(5, 3)) << "another lieutenant's block";
    EXPECT_TRUE(mine->m_TerritoryGrid.TestBit(6, 3));
    EXPECT_FALSE(mine->m_TerritoryGrid.TestBit(7, 3)) << "no tile of the gang";
}

TEST_F(Overview, OverlayPrecedenceAndRestriction) {
    CLieutenant* mine = AddLieutenant();
    mine->m_TerritoryGrid.SetBit(2, 2);
    m_Map->m_pSelectedMember = mine;
    // Tile (10, 10) lies in block (2, 2), which the lieutenant also holds, so both overlays
    // compete for one block.
    m_C.SetBit(10, 10);
    Send(m_Map, kViewSet | kViewGridC, 0x4 | 0x8, nullptr, nullptr, &m_C);
    m_Map->m_pSelectedMember = mine;
    const CMapCell* cell = City().GetCell(2, 2);
    EXPECT_EQ(m_Map->OverlayColour(cell, 2, 2), 188) << "grid C over the lieutenant's area";
    m_C.ClearAll();
    EXPECT_EQ(m_Map->OverlayColour(cell, 2, 2), 255);
    // Districts apply only inside grid A while it is given; outside mode 7 grid A shows 227.
    Send(m_Map, kViewClear, 0xFFFFFFFF);
    CBitGrid a(200, 160);
    a.SetRect(0, 0, 4, 4);
    Send(m_Map, kViewSet | kViewGridA, 0x1 | 0x10, &a);
    City().GetCell(0, 0)->m_Type = 0;
    City().GetCell(1, 1)->m_Type = 0;
    City().GetCell(1, 1)->m_District = 96;
    EXPECT_EQ(m_Map->OverlayColour(City().GetCell(0, 0), 0, 0),
              kMapValueColours[City().GetCell(0, 0)->m_District >> 5]);
    EXPECT_EQ(m_Map->OverlayColour(City().GetCell(1, 1), 1, 1), -1) << "restricted to grid A";
    Send(m_Map, kViewClear, 0x10);
    EXPECT_EQ(m_Map->OverlayColour(City().GetCell(0, 0), 0, 0), 227);
    Send(m_Map, kViewMode7, 0);
    EXPECT_EQ(m_Map->OverlayColour(City().GetCell(0, 0), 0, 0), -1) << "not in mode 7";
    Send(m_Map, kViewSet | kViewModeNone, 0x10);
    // Without grid A the restriction is gone, and district 96 gives 96 >> 5 = 3 as the colour
    // index.
    Send(m_Map, kViewClear, 0x1);
    EXPECT_EQ(m_Map->OverlayColour(City().GetCell(1, 1), 1, 1), kMapValueColours[3]);
}

TEST_F(Overview, FramePlacingReplacesTheWindowOrReportsThePoint) {
    Send(m_Map, kViewSet, 0x400);
    m_Map->ToggleViewFlag(0x20);
    const int gangList = m_Map->m_nGangListIndex;
    ASSERT_GE(gangList, 0);
    Tap(m_Map, host::dik::kHome);
    ASSERT_EQ(m_Map->m_bFramePlacing, 1);
    EXPECT_EQ(m_Map->m_nFrameKind, 1);
    Click(m_Map, 200, 150);
    EXPECT_EQ(m_Map->m_bCloseRequest, 1);
    const int small = FindWindowOfType(1, 0);
    ASSERT_GE(small, 0);
    auto* next = dynamic_cast<CSmallMapWindow*>(GetWindowAt(small));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_ViewFlags, 0x400u | 0x20u);
    // The list changes hands: the old window, which has asked to close, gives up its index, so
    // that just one of the two refers to the list.
    EXPECT_EQ(next->m_nGangListIndex, gangList) << "the small map adopted the list";
    EXPECT_EQ(m_Map->m_nGangListIndex, -1);
    EXPECT_EQ(next->m_nIconStrip, 2);
    int32_t vw = 0, vh = 0, X = 0, Y = 0;
    m_Map->ViewRectSize(3, &vw, &vh);
    next->GetScrollOffset(&X, &Y);
    // The click is the frame's top left corner and the new view is centred half a frame further: a
    // vw of 192 would give (200 + 96) * 15 = 4440.
    EXPECT_NEAR(X, (200 + vw / 2) * 480 / 32, 10);
    EXPECT_NEAR(Y, (150 + vh / 2) * 480 / 32, 10);

    // Embedded, without an icon strip: the listener gets the point.
    auto* panel = Open<COverviewMapWindow>(0);
    panel->m_nIconStrip = 0;
    panel->ScrollTo(0, 0);
    Send(panel, 0x2000000, 0);
    panel->m_nFrameKind = 0;
    m_Listener.events.clear();
    Click(panel, 100, 100);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->event, 22);
    panel->ViewRectSize(1, &vw, &vh);
    // Frame kind 0 goes with size 1, where kind 1 above went with size 3. The scroll is added
    // because the click is in client pixels.
    EXPECT_EQ(reinterpret_cast<intptr_t>(Last()->object), (panel->m_nScrollX + 100 + vw / 2) * 480 / 32);
    EXPECT_EQ(panel->m_bCloseRequest, 0);
}

TEST_F(Overview, IconsToggleTheListWindowsAndTheMemberListNeedsALieutenant) {
    m_Map->LeftClickAction(110);
    EXPECT_NE(m_Map->m_ViewFlags & 0x20, 0u);
    EXPECT_EQ(GetWindowAt(m_Map->m_nGangListIndex)->m_nIconStrip, 8);
    m_Map->LeftClickAction(114);
    // The mask takes both list bits, so the check shows 0x100 set and 0x20 gone: one list replaces
    // the other.
    EXPECT_EQ(m_Map->m_ViewFlags & 0x120, 0x100u);
    m_Map->LeftClickAction(109);
    // This test adds no lieutenant, so the member list's bit stays clear.
    EXPECT_EQ(m_Map->m_ViewFlags & 0x8, 0u);
    m_Map->LeftClickAction(111);
    m_Map->LeftClickAction(112);
    EXPECT_EQ(m_Map->m_ViewFlags & 0x90, 0x80u);
    m_Map->LeftClickAction(117);
    EXPECT_EQ(m_Map->m_ViewFlags & 0xFF8, 0u);
    EXPECT_EQ(FindWindowOfType(12, 0), -1);
    EXPECT_EQ(m_Map->GetHelpTopic(kHitClient), 500);
    EXPECT_EQ(m_Map->GetHelpTopic(103), 4);
    EXPECT_EQ(m_Map->GetHelpTopic(102), 0);
}

}  // namespace
