// The main map's clicks on the map (info box, name labels, members), the selection with its
// band and panel, and the five order paths, locally and as network commands.
#include <vector>

#include "ai/member_replace.h"
#include "known_objects.h"
#include "law/officials.h"
#include "main_map_fixture.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "people/accountant.h"

namespace dik = host::dik;

namespace {

// Two records of the selection exist, the mark on each member and the leader's own list. Selected
// reads the first and Selection the second, so a test that asks both notices when they drift
// apart.
class MainMapOrders : public MainMap {
protected:
    void SetUp() override {
        MainMap::SetUp();
        // Done after the base set-up, so that only the figures a test places with HitAt can be hit
        // by its clicks and bands.
        City().m_Render.m_HitRects.clear();
    }
    bool Selected(CGangMember* m) const { return m->m_dwMemberFlags.m_nInWeekOrder != 0; }
    std::vector<CGangMember*> Selection() const {
        std::vector<CGangMember*> out;
        for (CPerson* p : m_Leader->m_Selection) out.push_back(AsGangMember(p));
        return out;
    }
    /// The record of the last command the session took.
    std::vector<uint8_t> LastCommand() const {
        // An empty queue gives an empty record, so a command that never went out fails the
        // comparison instead of reading back() of an empty queue.
        return m_Net->m_CommandQueue.empty() ? std::vector<uint8_t>{} : m_Net->m_CommandQueue.back();
    }
};

// The steps build on each other: a alone, then a and b, then b, then a again. The Ctrl key stays
// down in the key table from one click to the next until it is set back to 0.
TEST_F(MainMapOrders, APlainClickSelectsAMemberAloneCtrlTogglesADoubleClickOpensHisView) {
    CHood* a = Member(29, 601);
    CGangster* b = Member<CGangster>(28, 602);
    HitAt(a, 100, 100);
    HitAt(b, 200, 100);
    // The click lies 5 right of and 10 below the point given to HitAt, so it falls on a's figure
    // and not on b's, which starts 100 further right.
    Click(105, 110);
    EXPECT_EQ(Selection(), (std::vector<CGangMember*>{a}));
    EXPECT_GE(m_Map->m_nPanelX, 0) << "the order panel shows";
    KeyStateTable[dik::kLControl] = 0x80;
    Click(205, 110);
    EXPECT_EQ(Selection(), (std::vector<CGangMember*>{a, b}));
    Click(105, 110);
    EXPECT_EQ(Selection(), (std::vector<CGangMember*>{b})) << "Ctrl-click takes him out again";
    EXPECT_FALSE(Selected(a));
    KeyStateTable[dik::kLControl] = 0;
    // Only b is selected at this point. A click that merely added or toggled would leave both of
    // them, so the single entry shows that b was dropped.
    Click(105, 110);
    EXPECT_EQ(Selection(), (std::vector<CGangMember*>{a})) << "a plain click: him alone";
    EXPECT_EQ(m_Leader->m_nSelected, 1);
    // A double click on the only selected member opens his view and leaves nothing selected.
    Click(105, 110, true);
    EXPECT_EQ(List().m_nViews, 1);
    EXPECT_EQ(m_Leader->m_nSelected, 0);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(m_Map->m_nPanelX, -1);
}

// Each of the first four fails for one reason of his own: running a business, being held, being
// dead, or being an accountant. ToggleSelection is called directly, so its own check is tested
// without the click handling before it.
TEST_F(MainMapOrders, OnlyLivingFreeGangstersHoodsAndLieutenantsAreSelectable) {
    CGangster* runner = Member<CGangster>(28, 611);
    runner->m_GangsterFlags = GANGSTER_RUNS_BUSINESS;
    CHood* held = Member(29, 612);
    held->m_dwMemberFlags.m_bHeld = 1;
    CHood* dead = Member(29, 613);
    dead->SetStatus(2);
    auto* accountant = Member<CAccountant>(26, 614);
    CLieutenant* lieutenant = Member<CLieutenant>(31, 616);
    for (CMapObject* o : {static_cast<CMapObject*>(runner), static_cast<CMapObject*>(held),
                          static_cast<CMapObject*>(dead), static_cast<CMapObject*>(accountant)}) {
        m_Map->ToggleSelection(o, nullptr);
    }
    EXPECT_TRUE(Selection().empty());
    m_Map->ToggleSelection(lieutenant, nullptr);
    // The first call put him in, so a second plain call would take him out again. With a second
    // argument the call can only add, and one who is already in stays in once.
    m_Map->ToggleSelection(lieutenant, lieutenant);
    EXPECT_EQ(Selection(), (std::vector<CGangMember*>{lieutenant})) << "with a second argument nothing goes";
    EXPECT_EQ(lieutenant->m_dwMemberFlags.m_nInWeekOrder, 1u);
}

TEST_F(MainMapOrders, ABandReplacesTheSelectionWithTheFirstThirtyLabellingAccountants) {
    CHood* old = Member(29, 620);
    // He gets no hit rectangle, so the band cannot meet him. If he is unselected afterwards, it is
    // because the old selection was emptied and not because the band toggled him.
    m_Map->ToggleSelection(old, nullptr);
    auto* accountant = Member<CAccountant>(26, 621);
    HitAt(accountant, 50, 50);
    std::vector<CHood*> hoods;
    for (int i = 0; i < 32; ++i) {
        hoods.push_back(Member(29, 630 + i));
        // The 32 figures stand at x 60 to 308 (60 + 8 * 31) and y 60, all well inside the band of
        // 10 to 600 by 10 to 200. What leaves some of them out is therefore the limit and not
        // their place.
        HitAt(hoods.back(), 60 + 8 * i, 60);
    }
    HitAt(hoods[0], 60, 62);  // met twice: toggled once
    int32_t ox = 0, oy = 0;
    m_Map->GetClientOrigin(&ox, &oy);
    // The band's corners carry the client origin, while the places given to HitAt do not. Without
    // adding ox and oy the band would be shifted against the figures.
    m_Map->m_nBandStartX = ox + 10, m_Map->m_nBandStartY = oy + 10;
    m_Map->m_nBandEndX = ox + 600, m_Map->m_nBandEndY = oy + 200;
    m_Map->SelectInBand();
    // A finished band is marked by a start of -1. That is why the second band below has to set its
    // start again, while its end corner is still the one set here.
    EXPECT_EQ(m_Map->m_nBandStartX, -1);
    EXPECT_FALSE(Selected(old)) << "without Ctrl the band replaces the selection";
    EXPECT_FALSE(Selected(accountant));
    // 31 distinct objects in the band: the accountant and the first 29 hoods count.
    EXPECT_EQ(m_Leader->m_nSelected, 29);
    EXPECT_TRUE(Selected(hoods[0]));
    EXPECT_TRUE(Selected(hoods[28]));
    // The accountant is met first, so hoods[0] is object 2, hoods[28] is object 30 and hoods[29]
    // is object 31, the first one past the limit.
    EXPECT_FALSE(Selected(hoods[29]));
    // The labels outnumber the selected by one: 29 hoods and the accountant, who uses up a place
    // in the limit and gets a label although he cannot be selected.
    EXPECT_EQ(m_Map->m_Labels.size(), 30u);
    // With Ctrl a band toggles.
    KeyStateTable[dik::kRControl] = 0x80;
    m_Map->m_nBandStartX = ox + 10, m_Map->m_nBandStartY = oy + 10;
    m_Map->SelectInBand();
    KeyStateTable[dik::kRControl] = 0;
    EXPECT_EQ(m_Leader->m_nSelected, 0);
}

TEST_F(MainMapOrders, InfoBoxTextsAndLabelsExpireAfter4000Ms) {
    // The building under the pointer comes from the hit grid the drawing leaves behind.
    const auto boxOver = [&](CMapTile* tile) {
        PointAt(300, 200);
        CScreenCellBuffers& grid = City().m_ScreenBuffer;
        // Every cell gets the same tile, so the answer does not depend on which cell the pointer
        // falls in. The row count is widened to size_t before the multiplication.
        std::fill(grid.m_pCells, grid.m_pCells + static_cast<size_t>(grid.m_nRows) * grid.m_nColumns, tile);
        Click(300, 200);
        return std::string(m_Map->m_szInfoText);
    };
    CMapTile* alley = nullptr;
    CPlot* plot = nullptr;
    // The scan keeps the first tile of each sort and stops once it has both. A plot counts only
    // when it has an economics record, because the checks below need a name to read and to change.
    for (int x = 0; x < 200 && !(alley && plot); ++x)
        for (int y = 0; y < 160; ++y) {
            CMapTile* t = City().GetTile(x, y);
            if (!alley && t && t->GetKind() == 12) alley = t;
            if (!plot && t && t->GetKind() == 3 && !dynamic_cast<CPlot*>(t)->GetEconomicsRecord().IsNone())
                plot = dynamic_cast<CPlot*>(t);
        }
    // A map without a tile of kind 12 skips this check, whereas the plot below is required.
    if (alley) {
        EXPECT_EQ(boxOver(alley), "Alley");
    }
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(boxOver(plot).empty());
    EXPECT_NE(boxOver(plot), "Unknown");
    EXPECT_EQ(m_Map->InfoBoxSubject(), plot);
    // A long name from the data is cut to the box.
    const EconomicsRef r = plot->GetEconomicsRecord();
    // The reference reaches into the record itself, so the new name is what the next click finds.
    // The legal entry is used when there is one, otherwise the illegal one, and 31 of the 80
    // letters remain.
    std::string& name = r.legal ? r.legal->m_szName : r.illegal->m_szName;
    name = std::string(80, 'N');
    EXPECT_EQ(boxOver(plot), std::string(31, 'N'));
    CHood* h = Member(29, 640, 1);
    // The grid still holds the plot in all its cells. It is emptied so that the click on the hood
    // meets him with no building behind him.
    std::fill(City().m_ScreenBuffer.m_pCells,
              City().m_ScreenBuffer.m_pCells +
                  static_cast<size_t>(City().m_ScreenBuffer.m_nRows) * City().m_ScreenBuffer.m_nColumns,
              nullptr);
    HitAt(h, 50, 50);
    Click(55, 60);
    EXPECT_EQ(m_Map->m_Labels.size(), 1u) << "a click on a person labels him";
    // The two steps stand on either side of the limit: 3999 ms keeps the label, and 2 more make
    // 4001 and drop it. A frame has to run after each step, because moving the clock alone removes
    // nothing.
    m_Clock->advance(3999);
    Frame();
    EXPECT_EQ(m_Map->m_Labels.size(), 1u);
    m_Clock->advance(2);
    Frame();
    EXPECT_TRUE(m_Map->m_Labels.empty());
    EXPECT_EQ(m_Map->InfoBoxSubject(), nullptr);
}

TEST_F(MainMapOrders, APersonWhoLeavesTheWorldTakesHisLabelWithHim) {
    CHood* h = Member(29, 987650, 1);
    m_Map->AddNameLabel(h);
    ASSERT_EQ(m_Map->m_Labels.size(), 1u);
    // He is taken out of the list and the register first, and the drawing then finds his label
    // without a person. The object is deleted only at the end, since after the removal the test is
    // the one that has to free him.
    City().m_Civilians.Remove(h);
    UnregisterObject(City(), h);
    m_Map->DrawNameLabels();
    EXPECT_TRUE(m_Map->m_Labels.empty());
    delete h;
}

TEST_F(MainMapOrders, ThePanelSitsAtThePointerInsideTheClientAreaAndBesideTheClock) {
    ASSERT_GT(m_Map->m_nPanelWidth, 0);
    CClock clock;
    // The clock covers x 540 to 630 and y 380 to 470. A panel opened at (620, 440) or (530, 385)
    // would run into it, so it moves left until its right edge is at 539. At (100, 100) it keeps
    // the pointer's x.
    clock.m_nX = 540, clock.m_nY = 380, clock.m_nWidth = 90, clock.m_nHeight = 90;
    g_pClock = &clock;
    struct Case {
        int mx, my;
        bool besideClock;
    } cases[] = {{100, 100, false}, {620, 440, true}, {530, 385, true}};
    for (const Case& c : cases) {
        MouseX = c.mx, MouseY = c.my;
        m_Map->ShowOrderPanel(1);
        EXPECT_GE(m_Map->m_nPanelX, m_Map->m_rcClient.left);
        EXPECT_LE(m_Map->m_nPanelY + m_Map->m_nPanelHeight, m_Map->m_rcClient.bottom);
        EXPECT_LE(m_Map->m_nPanelX + m_Map->m_nPanelWidth, m_Map->m_rcClient.right);
        const int32_t want = c.besideClock ? clock.m_nX - m_Map->m_nPanelWidth - 1 : c.mx;
        EXPECT_EQ(m_Map->m_nPanelX, want) << c.mx;
    }
    // The clock is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    g_pClock = nullptr;
    m_Map->ShowOrderPanel(0);
    EXPECT_EQ(m_Map->m_nPanelX, -1);
    EXPECT_EQ(m_Map->m_nTool, -1);
}

// Each pass has to end with nothing selected, because ToggleSelection at the start of the next one
// would otherwise take the gangster out instead of putting him in.
TEST_F(MainMapOrders, TheFiveOrderPathsGiveTheirTypesAndFlagsAndEmptyTheSelection) {
    CGangster* g = Member<CGangster>(28, 660);
    g->m_WeaponKind = 1;  // a kill order needs a weapon
    // FindById on the leader is how the test gets him back after each order, so he has to be in
    // one of the gang's lists.
    m_Leader->m_Gangsters.AddUnique(g);
    CHood* target = Member(29, 662, 1);
    // The gang forms the crew anew for each order: its leader is the current object of the id.
    auto current = [this] { return AsGangster(m_Leader->FindById(660)); };
    struct Case {
        int tool;
        uint8_t type;
        uint32_t flags;
    } cases[] = {{0, 26, 0x82}, {1, 24, 0x82}, {2, 29, 0x82}, {4, 0, 0x192}};
    for (const Case& c : cases) {
        m_Map->ToggleSelection(current(), nullptr);
        m_Map->m_nTool = c.tool;
        // Tool 4 needs no click: once it is set, the next frame gives the order. The other tools
        // wait for a target, which is handed straight to OrderOnTarget.
        if (c.tool == 4) {
            PointAt(300, 200);
            Frame();
        } else {
            m_Map->OrderOnTarget(target);
        }
        g = current();
        ASSERT_NE(g, nullptr) << c.tool;
        ASSERT_NE(g->m_pTask, nullptr) << c.tool;
        EXPECT_EQ(g->m_pTask->m_Order.m_Type, c.type) << c.tool;
        EXPECT_EQ(g->m_pTask->m_Order.m_Flags & 0x1FF, c.flags) << c.tool;
        EXPECT_EQ(g->m_pTask->m_Order.m_pTarget, c.tool == 4 ? nullptr : target);
        EXPECT_EQ(m_Leader->m_nSelected, 0);
        EXPECT_TRUE(Selection().empty());
        EXPECT_FALSE(Selected(g));
        EXPECT_EQ(m_Leader->m_pOrderTarget, nullptr);
        EXPECT_EQ(m_Map->m_nTool, -1);
    }
    // Tool 3: an empty spot orders the selection to that spot's nearest open street.
    m_Map->ToggleSelection(current(), nullptr);
    m_Map->m_nTool = 3;
    PointAt(300, 200);
    int32_t X = 0, Y = 0;
    // The point is worked out before the click, from the same scroll and pointer the click will
    // use, so that the expected street does not depend on the result of the order.
    m_Map->MouseToMap(m_Map->m_nScrollX, m_Map->m_nScrollY, &X, &Y, 0);
    Click(300, 200);
    g = current();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 0);
    // A tile is 96 units wide, so the quotient is the tile and the remainder the place inside it:
    // X = 9700 gives tile 101 and offset 4.
    CMapPos spot(static_cast<int16_t>(X / 96), static_cast<int16_t>(Y / 96), static_cast<int8_t>(X % 96),
                 static_cast<int8_t>(Y % 96));
    spot.FindNearestStreet();
    EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos, spot);
    EXPECT_EQ(m_Leader->m_TargetPos.m_X, -1);
}

// The tail key, then a click on someone the tail takes: a policeman or a civilian who reported
// the gang by a double click on his figure, a rival's man by his name label.
TEST_F(MainMapOrders, TheTailKeyAndAClickOnATargetTheTailTakesSendTheCrewAfterHim) {
    CGangster* g = Member<CGangster>(28, 680);
    m_Leader->m_Gangsters.AddUnique(g);
    auto current = [this] { return AsGangster(m_Leader->FindById(680)); };
    auto* policeman = AddPerson<CPoliceman>(17, 681, m_At);
    CPerson* witness = AddPerson(16, 682, m_At);
    // A civilian becomes a target only by having reported gang 0, the player's. Without this the
    // order would be refused and the tool would stay.
    witness->SetReportedGang(0);
    CHood* rival = Member(29, 683, 1);
    struct Case {
        const char* name;
        CPerson* target;
        bool byLabel;
    } cases[] = {{"policeman", policeman, false}, {"reporting civilian", witness, false}, {"rival's man", rival, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        City().m_Render.m_HitRects.clear();
        // The order of the case before may have put a new object under id 680, so the figure is
        // placed for the object that holds the id now.
        HitAt(current(), 100, 100);
        HitAt(c.target, 300, 200);
        Click(105, 110);
        ASSERT_EQ(m_Leader->m_nSelected, 1) << "the click on his figure selects him";
        if (c.byLabel) {
            // A Ctrl band over him labels him and keeps the selection.
            int32_t ox = 0, oy = 0;
            m_Map->GetClientOrigin(&ox, &oy);
            // The band spans 250 to 350 by 150 to 250. It takes in the rival at (300, 200) but not
            // the crew's leader at (100, 100), whom Ctrl would otherwise toggle out of the
            // selection.
            m_Map->m_nBandStartX = ox + 250, m_Map->m_nBandStartY = oy + 150;
            m_Map->m_nBandEndX = ox + 350, m_Map->m_nBandEndY = oy + 250;
            KeyStateTable[dik::kRControl] = 0x80;
            m_Map->SelectInBand();
            KeyStateTable[dik::kRControl] = 0;
            ASSERT_FALSE(m_Map->m_Labels.empty());
            ASSERT_EQ(m_Leader->m_nSelected, 1);
        }
        Tap(dik::kF1 + 2);
        ASSERT_EQ(m_Map->m_nTool, 2);
        if (c.byLabel) {
            m_Map->DrawNameLabels();  // a label is clicked where it was last drawn
            const CNameLabel* label = nullptr;
            for (const CNameLabel* l : m_Map->m_Labels)
                if (m_Map->LabelPerson(*l) == c.target) label = l;
            ASSERT_NE(label, nullptr);
            // The click aims at the middle of the label. A label hanging over the left or top edge
            // has a negative place, which counts as 0: with X = -6 and a width of 40 the click
            // goes to x = 20.
            Click(std::max<int32_t>(label->m_X, 0) + label->m_Width / 2, std::max<int32_t>(label->m_Y, 0) + label->m_Height / 2);
        } else {
            Click(305, 210, true);
        }
        CGangster* leader = current();
        ASSERT_NE(leader, nullptr);
        ASSERT_NE(leader->m_pTask, nullptr);
        EXPECT_EQ(leader->m_pTask->m_Order.m_Type, 29);
        EXPECT_EQ(leader->m_pTask->m_Order.m_pTarget, c.target) << "each case a new order, after its own target";
        EXPECT_EQ(m_Map->m_nTool, -1);
        EXPECT_EQ(m_Leader->m_nSelected, 0);
        // Labels of one case must not lie over the figures of the next, where a click could land
        // on them.
        m_Map->FreeNameLabels();
    }
}

TEST_F(MainMapOrders, APlainPersonOutsideTheGangIsNoTargetAndDeadSelectedMakeNoOrder) {
    CGangster* g = Member<CGangster>(28, 670);
    CPerson* stranger = AddPerson(16, 671, m_At);
    m_Map->ToggleSelection(g, nullptr);
    m_Map->ShowOrderPanel(1);
    m_Map->m_nTool = 0;
    m_Map->OrderOnTarget(stranger);
    EXPECT_EQ(m_Map->m_nTool, 0) << "not valid: tool and panel stay";
    EXPECT_GE(m_Map->m_nPanelX, 0);
    EXPECT_EQ(m_Leader->m_nSelected, 1);
    // The report makes the stranger a valid target, so the second call gets past the check that
    // stopped the first and reaches the members. The only one selected has died since he was
    // picked, yet the selection and the tool are still cleared.
    stranger->SetReportedGang(0);
    g->SetStatus(2);
    m_Map->OrderOnTarget(stranger);
    EXPECT_EQ(g->m_pTask, nullptr) << "the dead are dropped: no order";
    EXPECT_EQ(m_Leader->m_nSelected, 0);
    EXPECT_EQ(m_Map->m_nTool, -1);
}

// A member picked and then replaced under his id (a hood made a crew's head) takes the order as
// the object that now holds the id, as the network command, which names the picked by id, does.
TEST_F(MainMapOrders, AMemberReplacedAfterHeWasPickedTakesTheOrderUnderHisId) {
    CHood* picked = Member(29, 690);
    m_Map->ToggleSelection(picked, nullptr);
    ASSERT_EQ(m_Leader->m_nSelected, 1);
    // A member lives in his gang's lists, not among the citizens the fixture keeps its people in.
    City().m_Civilians.Remove(picked);
    CGangster* made = ReplaceMember<CGangster>(picked);
    m_Leader->m_Gangsters.AddUnique(made);
    ASSERT_EQ(picked->GetStatus(), kDeleted);
    // IssuePositionOrder takes no argument and reads its goal from the leader, so the position has
    // to be stored there first.
    m_Leader->m_TargetPos = m_At;
    m_Map->IssuePositionOrder();
    CGangster* now = AsGangster(m_Leader->FindById(690));
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now->m_pTask, nullptr) << "the order went to the object of his id";
    EXPECT_EQ(now->m_pTask->m_Order.m_Type, 0);
    EXPECT_EQ(picked->m_pTask, nullptr);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(MainMapOrders, InANetworkGameTheOrdersGoOutAsCommandRecords) {
    m_Net->m_bNetworkGame = 1;
    m_Net->m_bHost = 1;
    // The ids and the position have a different value in each byte, so a swapped byte order or a
    // shifted field shows in the comparison.
    CGangster* g = Member<CGangster>(28, 0x01020304);
    CHood* h = Member(29, 0x0A0B0C0D);
    CHood* target = Member(29, 0x11223344, 1);
    target->m_Pos = CMapPos(0x0123, 0x0045, 17, 33);
    // Each order empties the selection, so it is built again before the next one. The gangster
    // goes in before the hood, and the entries follow that order.
    const auto select = [&] {
        m_Map->ToggleSelection(g, nullptr);
        m_Map->ToggleSelection(h, nullptr);
    };
    const uint8_t gangsterKind = static_cast<uint8_t>(GetNetObjectKind(g));
    const uint8_t hoodKind = static_cast<uint8_t>(GetNetObjectKind(h));
    const uint8_t leaderKind = static_cast<uint8_t>(GetNetObjectKind(m_Leader));
    // Each picked member takes six bytes: his kind in two and his id in four, lowest byte first,
    // so 0x01020304 is written 04 03 02 01.
    const std::vector<uint8_t> entries = {gangsterKind, 0, 0x04, 0x03, 0x02, 0x01,
                                          hoodKind,     0, 0x0D, 0x0C, 0x0B, 0x0A};

    select();
    m_Map->m_nTool = 0;
    m_Map->OrderOnTarget(target);
    // The record holds the command 11, the target's position (0x0123 as 23 01, 0x0045 as 45 00,
    // then 17 and 33), the leader and the target as kind and id in four bytes each, and the count
    // 2. The two entries follow, which makes 26 + 12 = 38 bytes.
    std::vector<uint8_t> want = {11, 0, 0x23, 0x01, 0x45, 0x00, 17, 33, leaderKind, 0, 0, 0, 0x58, 0x1B, 0, 0,
                                 static_cast<uint8_t>(GetNetObjectKind(target)), 0, 0, 0, 0x44, 0x33, 0x22, 0x11,
                                 2, 0};
    want.insert(want.end(), entries.begin(), entries.end());
    EXPECT_EQ(LastCommand(), want);

    select();
    m_Leader->m_TargetPos = CMapPos(0x0102, 0x0003, 5, 6);
    m_Map->IssuePositionOrder();
    // A position order has no target field, so the count follows the leader directly and the
    // record is 18 + 12 = 30 bytes long.
    want = {10, 0, 0x02, 0x01, 0x03, 0x00, 5, 6, leaderKind, 0, 0, 0, 0x58, 0x1B, 0, 0, 2, 0};
    want.insert(want.end(), entries.begin(), entries.end());
    EXPECT_EQ(LastCommand(), want);

    select();
    m_Map->IssueUntargetedOrder();
    // The layout is that of the order on a target, with the position and the target left at zero,
    // so the count stays at the same place.
    want = {18, 0, 0, 0, 0, 0, 0, 0, leaderKind, 0, 0, 0, 0x58, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    want.insert(want.end(), entries.begin(), entries.end());
    EXPECT_EQ(LastCommand(), want);
    // Nothing changes here but the selection: the command comes back from the host.
    EXPECT_EQ(g->m_pTask, nullptr);
    EXPECT_FALSE(Selected(g));
    EXPECT_FALSE(Selected(h));
    EXPECT_EQ(m_Leader->m_nSelected, 0);
}

TEST_F(MainMapOrders, EscapeCancelsAndThePanelCarriesAcrossAReplacement) {
    CGangster* g = Member<CGangster>(28, 680);
    m_Map->ToggleSelection(g, nullptr);
    MouseX = 200, MouseY = 150;
    m_Map->ShowOrderPanel(1);
    m_Map->m_nTool = 2;
    // The panel is moved away from the pointer's x of 200. A new window that placed its panel by
    // the pointer would not come out at 222, so the value must have been carried over.
    m_Map->m_nPanelX = 222;
    m_Map->OnClose();
    const int again = CreateGameWindow(nullptr, 2, 0, 0, 632, 455, -1);
    auto* next = dynamic_cast<CMainMapWindow*>(GetWindowAt(again));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_nPanelX, 222);
    EXPECT_EQ(next->m_nTool, 2);
    m_Map->AddNameLabel(g);
    Tap(dik::kEscape);
    EXPECT_EQ(m_Map->m_nPanelX, -1);
    EXPECT_TRUE(m_Map->m_Labels.empty());
    EXPECT_EQ(m_Leader->m_nSelected, 0);
    EXPECT_FALSE(Selected(g));
}


// The hit codes over the panel and the message strip, and what a press on them does: the panel's
// rows 413..417 take the tools 0..4, 418 cancels (panel, labels, selection); 408..412 are the
// strip's buttons over the title bar; 108 switches the turn mode, 109 the buildings' display.
TEST_F(MainMapOrders, ThePanelAndStripHitCodesAndTheirPresses) {
    CGangster* g = Member<CGangster>(28, 690);
    m_Map->ToggleSelection(g, nullptr);
    m_Map->m_nPanelX = 300;
    m_Map->m_nPanelY = 150;
    for (int row = 0; row < 6; ++row) {
        MouseX = 300 + 10;
        // The items start 4 below the panel's top and are 22 high, and the 5 puts the pointer
        // inside one: row 0 is tested at y 159 and row 5 at y 269.
        MouseY = 150 + 4 + 22 * row + 5;
        EXPECT_EQ(m_Map->HitTest(), 413 + row) << row;
    }
    // The height is still that of the last row, 418, so only the step to the right decides that
    // the pointer is off the items.
    MouseX = 300 + 30;
    EXPECT_NE(m_Map->HitTest(), 418) << "beside the panel's items";
    int32_t ox = 0, oy = 0;
    m_Map->GetClientOrigin(&ox, &oy);
    m_Map->m_bHover = 1;
    for (int k = 0; k < 5; ++k) {
        // The buttons are 24 apart, counted from the strip's offset. They are hit 10 above the
        // client origin, which is over the title bar and outside the map itself.
        MouseX = ox + m_Map->m_nStripOffset + 24 * k + 3;
        MouseY = oy - 10;
        EXPECT_EQ(m_Map->HitTest(), 408 + k) << k;
    }
    for (int tool = 0; tool < 5; ++tool) {
        m_Map->LeftClickAction(413 + tool);
        EXPECT_EQ(m_Map->m_nTool, tool);
    }
    m_Map->AddNameLabel(g);
    m_Map->LeftClickAction(418);
    EXPECT_EQ(m_Map->m_nPanelX, -1);
    EXPECT_EQ(m_Map->m_nTool, -1);
    EXPECT_TRUE(m_Map->m_Labels.empty());
    EXPECT_EQ(m_Leader->m_nSelected, 0);
    EXPECT_FALSE(Selected(g));
    // Both switches are read before the presses, because the test checks that each one flips and
    // not that it ends at a fixed value.
    const uint8_t turn = m_Map->m_bTurnMode, shown = City().m_PanelToggle;
    m_Map->LeftClickAction(108);
    m_Map->LeftClickAction(109);
    EXPECT_EQ(m_Map->m_bTurnMode, turn ^ 1);
    EXPECT_EQ(City().m_PanelToggle, shown ^ 1);
    // The icons every map window shares: 100 pause, 101 the help pointer, 105 back to the base,
    // 408..411 the message panel.
    const int paused = g_pNetSession->IsPaused();
    m_Map->LeftClickAction(100);
    EXPECT_EQ(g_pNetSession->IsPaused(), paused ? 0 : 1);
    m_Map->LeftClickAction(100);
    m_Map->LeftClickAction(101);
    EXPECT_EQ(GetHelpPointerMode(), 1);
    m_Map->LeftClickAction(101);
    EXPECT_EQ(GetHelpPointerMode(), 0);
    // The view is first moved off to (2000, 2000), which lies in tile 20, so that the icon has to
    // bring it back to the base.
    m_Map->CentreOn(2000, 2000, 1);
    m_Map->LeftClickAction(105);
    int32_t X = 0, Y = 0;
    Centre(&X, &Y);
    EXPECT_NEAR(X, m_At.m_X * 96 + 48, 4);
    EXPECT_NEAR(Y, m_At.m_Y * 96 + 48, 4);
    EXPECT_LT(FindWindowOfType(21, 0), 0);
    m_Map->LeftClickAction(409);
    EXPECT_GE(FindWindowOfType(21, 0), 0);
}


// A double click on a building opens its window; a label of the player's crew carries his
// weapon's glyph after the surname, another gang's does not.
TEST_F(MainMapOrders, ADoubleClickOpensTheBuildingAndACrewLabelCarriesItsGlyph) {
    CPlot* plot = nullptr;
    for (int x = 0; x < 200 && !plot; ++x)
        for (int y = 0; y < 160 && !plot; ++y)
            if (CMapTile* t = City().GetTile(x, y); t && t->GetKind() == 3) plot = dynamic_cast<CPlot*>(t);
    ASSERT_NE(plot, nullptr);
    CScreenCellBuffers& grid = City().m_ScreenBuffer;
    // With the plot in all the cells both clicks below meet the same building, and only the double
    // click makes the difference.
    std::fill(grid.m_pCells, grid.m_pCells + static_cast<size_t>(grid.m_nRows) * grid.m_nColumns, plot);
    Click(300, 200);
    EXPECT_LT(FindWindowOfType(10, 0), 0) << "one click: the info box";
    Click(300, 200, true);
    EXPECT_GE(FindWindowOfType(10, 0), 0);

    CHood* armed = Member(29, 645);
    CHood* plain = Member(29, 646);
    CHood* rival = Member(29, 647, 1);
    // The rival carries the same weapon as the armed hood, and all three share one name. The armed
    // hood's wider label can then come only from the glyph, and the rival's equal width only from
    // his gang.
    armed->m_WeaponKind = rival->m_WeaponKind = 1;
    for (CHood* h : {armed, plain, rival}) {
        h->m_FirstName = plain->m_FirstName;
        h->m_Surname = plain->m_Surname;
    }
    CNameLabel a, p, r;
    ASSERT_EQ(CNameLabel::Build(&a, armed), 1);
    ASSERT_EQ(CNameLabel::Build(&p, plain), 1);
    ASSERT_EQ(CNameLabel::Build(&r, rival), 1);
    EXPECT_GT(a.m_Width, p.m_Width);
    EXPECT_EQ(r.m_Width, p.m_Width);
}

}  // namespace
