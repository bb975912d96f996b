// The city view window: construction and relayout, following (the turned rule and the view
// origins), the caption, the activity line and the skill panel, the commander and his command
// buttons, the input, and closing when the followed person has left the world.
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "city_view_fixture.h"
#include "gang/hood.h"
#include "map/map_tile.h"
#include "people/action.h"
#include "people/task.h"
#include "shell/text.h"
#include "ui/tooltips.h"

namespace {

// Adds to the laid city screen the steps these tests share: opening a view, making gang members,
// and driving the mouse by hand. Its Open hides the base's Open(width, height); the base's SetUp
// still calls its own.
class CityView : public CityViewScreen {
protected:
    void SetUp() override {
        // The base builds m_World, so it has to run before the centre is read.
        CityViewScreen::SetUp();
        m_At = m_World->Centre();
    }
    /// A view of the person, opened by the list.
    CCityViewWindow* Open(CMapObject* person) {
        // The cast is unchecked, so the object passed must be a CPerson. The new view is taken to
        // be the last entry of the list.
        EXPECT_EQ(List().OpenViewFor(static_cast<CPerson*>(person)), 1);
        return View(List().m_nViews - 1);
    }
    /// A gangster of the gang with a task of the order type.
    CGangster* Gangster(int32_t id, int gang, int orderType, int kind = 28) {
        auto* g = AddPerson<CGangster>(kind, id, m_At);
        // This writes the whole flag word, so the gang number goes in with the other flags clear.
        // Tests that need a flag set it afterwards.
        g->m_dwMemberFlags.Unpack(static_cast<uint32_t>(gang));
        // An order type of -1 leaves the gangster without a task.
        if (orderType >= 0) {
            g->m_pTask = new CTask;
            g->m_pTask->m_Order.m_Type = static_cast<uint8_t>(orderType);
        }
        return g;
    }
    /// Puts the pointer over title icon slot n (or the client area for -1) of the window.
    static void PointAt(CCityViewWindow* v, int slot) {
        // Four pixels above the bottom edge keeps the pointer in the client area, away from the
        // title icons and the activity line at the top.
        if (slot < 0) {
            MouseX = (v->m_rcClient.left + v->m_rcClient.right) / 2;
            MouseY = v->m_rcClient.bottom - 4;
        } else {
            // Icon slots are 24 pixels apart, and the point lies 8 pixels into the slot: slot 2
            // gives 56 pixels right of the frame's left inset.
            MouseX = v->m_nX + v->FrameLeft() + 24 * slot + 8;
            MouseY = v->m_nY + v->FrameTop() + 4;
        }
    }
    /// One frame with the button state: the window hovered.
    static void Frame(CCityViewWindow* v, bool left, bool right = false) {
        g_LeftButtonState = left ? 1 : 0;
        MouseRightButton = right ? 1 : 0;
        // Update is called directly here, so the hover mark is set by hand before it.
        v->m_bHover = 1;
        v->Update();
    }
    static void Click(CCityViewWindow* v, bool right = false) {
        // Three frames, up, down and up, so that the window sees a fresh press and its release.
        // Both buttons are up afterwards, and the next Click starts from a known state.
        Frame(v, false);
        Frame(v, !right, right);
        Frame(v, false);
    }
    CMapPos m_At;
};

// The bounds let the view's centre reach the map's edges, so half the window's size is taken off
// each. For a width of 121 the lower bound rounds away from zero to -61 while the upper one loses
// only 60. With 96 units to a tile, -9600 is half of 200 tiles across and 7680 half of 160 tiles
// down.
TEST_F(CityView, ConstructionSetsTheViewBoundsAndRelayoutTheHalfExtents) {
    const struct {
        int w, h, minA, maxA, minB, maxB;
    } cases[] = {
        {121, 100, -61, 34605 - 60, -9600 - 50, 7680 - 50},
        {200, 151, -100, 34605 - 100, -9600 - 75, 7680 - 75},
    };
    for (const auto& k : cases) {
        const int index = CreateGameWindow(nullptr, 6, 40, 40, k.w, k.h, -1);
        auto* v = dynamic_cast<CCityViewWindow*>(GetWindowAt(index));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_nMinA, k.minA);
        EXPECT_EQ(v->m_nMaxA, k.maxA);
        EXPECT_EQ(v->m_nMinB, k.minB);
        EXPECT_EQ(v->m_nMaxB, k.maxB);
        EXPECT_EQ(v->m_nMapW, 600);
        EXPECT_EQ(v->m_nTilesWide, 200);
        EXPECT_EQ(v->m_nTitleStyle, 2);
        EXPECT_TRUE(v->m_bMovable && v->m_bResizable && v->m_bClickable);
        EXPECT_FALSE(v->m_bRightDragEnabled);
        DestroyWindowAt(index);
    }
    // Half extents: (client / 20) / 2 + 1, up to a multiple of 5.
    const int index = CreateGameWindow(nullptr, 6, 40, 40, 120, 100, -1);
    auto* v = dynamic_cast<CCityViewWindow*>(GetWindowAt(index));
    const struct {
        int w, h, across, down;
    } sizes[] = {{120, 100, 5, 5}, {400, 300, 15, 10}, {180, 220, 5, 10}};
    // Worked for the widths: 120 gives 6 / 2 + 1 = 4, raised to 5; 400 gives 20 / 2 + 1 = 11,
    // raised to 15; 180 gives 9 / 2 + 1 = 5, which stays 5. The expected values are worked from
    // the client size read back from the window.
    for (const auto& s : sizes) {
        v->SetClientSize(s.w, s.h);
        int32_t cw = 0, ch = 0;
        v->GetClientSize(&cw, &ch);
        const auto up5 = [](int n) { return (n + 4) / 5 * 5; };
        EXPECT_EQ(v->m_nHalfAcross, up5(cw / 20 / 2 + 1));
        EXPECT_EQ(v->m_nHalfDown, up5(ch / 20 / 2 + 1));
        EXPECT_EQ(v->m_nHalfAcross, s.across) << s.w;
    }
    // The view origin set from outside keeps to the bounds and to multiples of 4.
    v->ScrollTo(1003, 77);
    int32_t a = 0, b = 0;
    v->GetScrollOffset(&a, &b);
    // Only the first coordinate is cut to a multiple of 4: 1003 becomes 1000, while 77 comes back
    // unchanged.
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 77);
    // Far outside on both axes at opposite ends, so one call tests the lower bound of A and the
    // upper bound of B.
    v->ScrollTo(-100000, 100000);
    v->GetScrollOffset(&a, &b);
    EXPECT_EQ(a, v->m_nMinA);
    EXPECT_EQ(b, v->m_nMaxB);
}

// In these rows the 141 prefix needs gang 0, kind 28 or 29, the 0x40 flag set and 0x80 clear; a
// lawyer with 0x40 still gets a blank. Kinds 28, 29 and 31 of the player's gang have eleven skill
// rows, kinds 26 and 27 one, and a rival none.
TEST_F(CityView, CaptionPrefixAndActivityLineByKindAndGang) {
    const struct {
        int kind, gang;
        uint32_t flags;
        int prefix;
        bool activity;
        int rows;
    } cases[] = {
        {28, 0, 0x40, 141, true, 11},  // the player's gangster shown by his flag
        {28, 0, 0xC0, ' ', true, 11},  // held
        {31, 0, 0x00, ' ', true, 11},
        {29, 0, 0x40, 141, true, 11},
        {27, 0, 0x40, ' ', true, 1},   // a lawyer: intelligence only
        {26, 0, 0x00, ' ', false, 1},  // an accountant has no activity line
        {28, 2, 0x40, ' ', false, 0},  // a rival shows nothing
    };
    // The people stay in the city after their view is closed, so each one gets an id of its own
    // for the lookup by id.
    int32_t id = 3000;
    for (const auto& k : cases) {
        CGangMember* m = nullptr;
        if (k.kind == 29)
            m = AddPerson<CHood>(k.kind, id++, m_At);
        else if (k.kind >= 28)
            m = Gangster(id++, 0, -1, k.kind);
        else
            m = AddPerson<CGangMember>(k.kind, id++, m_At);
        // Replaces the whole word, including what Gangster wrote: gang 2 with 0x40 becomes 0x42.
        // It must come before Open, because the caption and activity line are checked straight
        // after opening.
        m->m_dwMemberFlags.Unpack(static_cast<uint32_t>(k.gang) | k.flags);
        CCityViewWindow* v = Open(m);
        ASSERT_NE(v, nullptr);
        char expected[128];
        const char* first = m->GetFirstName();
        // The caption is one prefix character, the first name's initial, a full stop, a space and
        // the surname. A missing or empty first name gives a blank, so the full stop stays at
        // index 2.
        std::snprintf(expected, sizeof expected, "%c%c. %s", static_cast<char>(k.prefix), first && *first ? *first : ' ',
                      m->GetSurname() ? m->GetSurname() : "");
        EXPECT_STREQ(v->m_pszCaption, expected) << "kind " << k.kind;
        EXPECT_EQ(v->m_nCaptionColour, 255);
        EXPECT_EQ(v->m_pActivitySurface != nullptr, k.activity) << "kind " << k.kind;
        if (k.activity) {
            EXPECT_EQ(v->m_nActivityHeight, GetTooltips()->m_pFont->GetLineHeight());
            // Nobody in this table has a task, so the text depends only on the 0x80 flag, which
            // comes before the orders.
            EXPECT_EQ(v->m_ActivityText, (k.flags & 0x80) ? "I've been arrested!" : "No current orders.");
            // The clip region begins below the activity line, which keeps the map from being drawn
            // over it.
            EXPECT_EQ(v->GetClipRegion()->Bounds().top, v->m_rcClient.top + v->m_nActivityHeight);
        }
        EXPECT_EQ(v->SkillRows(m), k.rows) << "kind " << k.kind;
        EXPECT_EQ(v->m_nSkillWidth != 0, k.rows != 0);
        // The next line reads the same list entry again, so the entry has to outlive its window
        // here; RemoveWindow then drops it, and the next Open starts with an empty list.
        DestroyWindowAt(List().m_Views[List().m_nViews - 1].index);
        List().RemoveWindow(List().m_Views[List().m_nViews - 1].index);
    }
    // A civilian's caption reads the same with a blank prefix.
    CPerson* c = AddPerson(16, 3100, m_At);
    CCityViewWindow* v = Open(c);
    EXPECT_EQ(v->m_pszCaption[0], ' ');
    EXPECT_EQ(v->m_pszCaption[2], '.');
    EXPECT_EQ(v->m_nActivityHeight, 0);
}

// Within a ring the last building found wins, in the order west, south, east, north: west and
// south set the turn, east and north clear it. With both west and east built, west sets 1 and east
// puts it back to 0. The ring two tiles out counts only when the near one has no building.
TEST_F(CityView, TheTurnedRuleLooksWestSouthEastNorthAndThenTwoTilesOut) {
    // A street tile with street tiles two around, whose neighbours the cases make buildings.
    CMapTile* centre = nullptr;
    // The margin of 10 tiles keeps the neighbours two tiles out inside the city. Only the tile's
    // own kind is tested, since the cases overwrite the kinds around it.
    for (int y = 10; y < 150 && !centre; ++y)
        for (int x = 10; x < 190 && !centre; ++x) {
            CMapTile* t = City().GetTile(x, y);
            if (t && t->GetKind() == 0) centre = t;
        }
    ASSERT_NE(centre, nullptr);
    const int cx = centre->m_X, cy = centre->m_Y;
    CMapTile* w1 = City().GetTile(cx - 1, cy);
    CMapTile* e1 = City().GetTile(cx + 1, cy);
    CMapTile* s1 = City().GetTile(cx, cy + 1);
    CMapTile* n1 = City().GetTile(cx, cy - 1);
    CMapTile* w2 = City().GetTile(cx - 2, cy);
    CMapTile* n2 = City().GetTile(cx, cy - 2);
    CMapTile* all[] = {w1, e1, s1, n1, w2, City().GetTile(cx + 2, cy), City().GetTile(cx, cy + 2), n2};
    uint8_t kept[8];
    // The cases write to the city's real tiles, so the kinds are kept here and put back after each
    // part of the test.
    for (int i = 0; i < 8; ++i) kept[i] = all[i]->m_Kind;
    CPerson* p = AddPerson(16, 4000, CMapPos(int16_t(cx), int16_t(cy), 48, 48));
    CCityViewWindow* v = Open(p);
    const struct {
        std::vector<CMapTile*> buildings;
        int before, after;
        const char* what;
    } cases[] = {
        {{w1}, 0, 1, "west turns"},
        {{e1}, 1, 0, "east does not"},
        {{w1, e1}, 0, 0, "east is tested later"},
        {{s1}, 0, 1, "south turns"},
        {{n1}, 1, 0, "north does not"},
        {{s1, n1}, 0, 0, "north is tested last"},
        {{w2}, 0, 1, "two tiles out when nothing is near"},
        {{n2}, 1, 0, "two tiles out"},
        {{n1, w2}, 0, 0, "the near tile decides"},
        {{}, 1, 1, "nothing keeps the state"},
        {{}, 0, 0, "nothing keeps the state"},
    };
    for (const auto& k : cases) {
        // All eight neighbours are made street first, so a building from the case before cannot
        // decide this one.
        for (CMapTile* t : all) t->m_Kind = 0;
        for (CMapTile* t : k.buildings) t->m_Kind = 3;
        v->m_bTurned = k.before;
        {
            // FollowStep is run with WorldLock held. The inner block lets it go again before the
            // next case.
            host::CriticalSectionLock hold(WorldLock);
            v->FollowStep();
        }
        EXPECT_EQ(v->m_bTurned, k.after) << k.what;
    }
    for (int i = 0; i < 8; ++i) all[i]->m_Kind = kept[i];

    // The view origins of both turns and of the top-down view.
    int32_t w = 0, h = 0;
    v->GetClientSize(&w, &h);
    p->SetPosition(CMapPos(int16_t(cx), int16_t(cy), 31, 70));
    // A position is tile * 96 plus the offset within the tile. For tile 10, 10 this gives mx = 991
    // and my = 1030.
    const int32_t mx = cx * 96 + 31, my = cy * 96 + 70;
    host::CriticalSectionLock hold(WorldLock);
    for (CMapTile* t : all) t->m_Kind = 0;
    w1->m_Kind = 3;
    v->FollowStep();
    EXPECT_EQ(v->m_bTurned, 1);
    // The low bit is cleared to keep the origin even. With mx + my = 2021 and a half width of 60,
    // the turned view gives 2081, cut to 2080, and the normal one 1961, cut to 1960.
    EXPECT_EQ(v->m_nViewA, (mx + my + w / 2) & ~1);
    EXPECT_EQ(v->m_nViewB, (my - mx) / 2 + h / 2 + 192);
    w1->m_Kind = 0;
    e1->m_Kind = 3;
    v->FollowStep();
    EXPECT_EQ(v->m_bTurned, 0);
    EXPECT_EQ(v->m_nViewA, (mx + my - w / 2) & ~1);
    EXPECT_EQ(v->m_nViewB, (my - mx) / 2 - h / 2 - 96);
    v->m_nViewMode = 1;
    // A building to the west would turn the isometric view, so a turn still at 0 shows that this
    // mode skips the rule.
    w1->m_Kind = 3;
    e1->m_Kind = 0;
    v->FollowStep();
    EXPECT_EQ(v->m_bTurned, 0) << "the top-down view keeps the turn";
    // A tile is 20 pixels here, so the 96 units within it are divided by 5: offsets 31 and 70
    // become 6 and 14, and the largest, 95, becomes 19 and stays inside the tile.
    EXPECT_EQ(v->m_nViewA, cx * 20 + 31 / 5 - w / 2);
    EXPECT_EQ(v->m_nViewB, cy * 20 + 70 / 5 - h / 2);
    for (int i = 0; i < 8; ++i) all[i]->m_Kind = kept[i];
}

// b2 to b4 belong to icon slots 2 to 4 and are held in m_abButtons[0] to [2]; 2 marks an icon that
// cannot be used. A rival or held gangster is still his own commander, but has all three at 2.
TEST_F(CityView, TheCommanderAndTheThreeButtons) {
    const struct {
        int kind;
        int orderType;  // -1: no task
        bool vehicleStep, held, ownGang;
        uint8_t b2, b3, b4;
        const char* what;
    } cases[] = {
        {28, 5, false, false, true, 0, 0, 2, "a gangster at work"},
        {28, 16, false, false, true, 2, 0, 2, "task type 16"},
        {28, 4, true, false, true, 0, 1, 0, "task type 4 in a car"},
        {28, -1, false, false, true, 2, 2, 2, "no task"},
        {28, 5, false, true, true, 2, 2, 2, "held"},
        {28, 5, false, false, false, 2, 2, 2, "a rival"},
        {31, 5, false, false, true, 0, 0, 2, "a lieutenant leads himself"},
    };
    int32_t id = 5000;
    for (const auto& k : cases) {
        CGangster* g = Gangster(id++, k.ownGang ? 0 : 1, k.orderType, k.kind);
        if (k.held) g->m_dwMemberFlags.m_bHeld = 1;
        if (k.vehicleStep) {
            // The step goes to the front of the task's list, and it is what makes slot 4 usable.
            // The row must have an order type, or there is no task to add it to.
            g->m_pTask->m_Steps.PushFront(new CAction(GOAL_VEHICLE));
        }
        CCityViewWindow* v = Open(g);
        EXPECT_EQ(v->m_abButtons[0], k.b2) << k.what;
        EXPECT_EQ(v->m_abButtons[1], k.b3) << k.what;
        EXPECT_EQ(v->m_abButtons[2], k.b4) << k.what;
        EXPECT_EQ(v->m_pCommander, g) << k.what;
        DestroyWindowAt(List().m_Views[0].index);
        List().RemoveWindow(List().m_Views[0].index);
    }
    // A hood's commander is his crew leader; without one nothing is available.
    CGangster* boss = Gangster(id++, 0, 16);
    auto* hood = AddPerson<CHood>(29, id++, m_At);
    hood->m_dwMemberFlags.Unpack(0);
    hood->m_pCrewLeader = boss;
    CCityViewWindow* v = Open(hood);
    EXPECT_EQ(v->m_pCommander, boss);
    EXPECT_EQ(v->m_abButtons[0], 2) << "the boss's task is of type 16";
    EXPECT_EQ(v->m_abButtons[1], 0);
    hood->m_pCrewLeader = nullptr;
    {
        // The leader was changed behind the view's back, so the buttons are worked out again by
        // hand, under the lock, before the icons are tested.
        host::CriticalSectionLock hold(WorldLock);
        v->UpdateCommandButtons();
    }
    EXPECT_EQ(v->m_pCommander, nullptr);
    for (int slot = 2; slot <= 4; ++slot) {
        PointAt(v, slot);
        EXPECT_EQ(v->HitTest(), kHitStripBand) << "icon " << slot;
        // The tooltip is asked for even when the icon cannot be used: slots 2, 3 and 4 ask for 65,
        // 66 and 67.
        EXPECT_EQ(GetTooltips()->m_nRequestedId, 63 + slot);
    }
    PointAt(v, 0);
    // A usable icon answers 100 plus its slot, so slot 0 answers 100 even with no commander.
    EXPECT_EQ(v->HitTest(), 100);
    // While the city refuses commands every icon answers 11.
    City().m_GameClock = City().m_WeekStartClock + City().m_WeekLength;
    EXPECT_EQ(City().AcceptsCommands(), 0);
    for (int slot = 0; slot <= 4; ++slot) {
        PointAt(v, slot);
        EXPECT_EQ(v->HitTest(), kHitStripBand) << "icon " << slot;
    }
    MouseCaptured = 1;
    EXPECT_NE(v->HitTest(), kHitStripBand) << "a captured mouse gets the base's code";
    MouseCaptured = 0;
}

TEST_F(CityView, TheCityAcceptsCommandsUntil5000UnitsAreLeftOrOnTheScreensWhilePlanning) {
    const struct {
        uint32_t left;  // week units left, times the scale
        int planning, layer, accepts;
    } cases[] = {
        {5000, 0, 0, 1}, {4999, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 1}, {100000, 1, 0, 0},
    };
    // A scale of 1 lets the time left be compared with 5000 directly.
    City().m_ClockScale = 1;
    for (const auto& k : cases) {
        // With the week starting at 1000 and lasting 720000, 5000 units left puts the clock at
        // 716000. While m_WeekEnding is set the time no longer matters, only the window layer:
        // 100000 left on layer 0 is still refused.
        City().m_GameClock = City().m_WeekStartClock + City().m_WeekLength - k.left;
        City().m_WeekEnding = k.planning;
        SetWindowLayer(k.layer);
        EXPECT_EQ(City().AcceptsCommands(), k.accepts) << k.left << " " << k.planning << " " << k.layer;
    }
    City().m_WeekEnding = 0;
    SetWindowLayer(0);
}

TEST_F(CityView, CommandIconsIssueTheirCommandWithKindAndIdAndWaitForTheBatch) {
    CGangster* g = Gangster(6001, 0, 5);
    // Without this step icon 4 would be unusable and its command would never be queued.
    g->m_pTask->m_Steps.PushFront(new CAction(GOAL_VEHICLE));
    CCityViewWindow* v = Open(g);
    m_Net->m_bNetworkGame = 1;
    m_Net->m_bHost = 1;  // the host queues its own commands for the next batch
    const struct {
        int slot, command;
    } icons[] = {{2, 14}, {3, 15}, {4, 16}};
    for (const auto& k : icons) {
        const size_t before = m_Net->m_CommandQueue.size();
        PointAt(v, k.slot);
        Click(v);
        ASSERT_EQ(m_Net->m_CommandQueue.size(), before + 1) << k.command;
        // The id is written low byte first: 6001 is 0x1771, so 0x71 comes before 0x17. The last
        // four bytes are zero where a pointer would be.
        const std::vector<uint8_t> expected = {uint8_t(k.command), 0, 2, 0, 0x71, 0x17, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(m_Net->m_CommandQueue[before], expected) << "number, kind 2, id 6001, no pointer on the wire";
        EXPECT_EQ(v->m_bCommandPending, 1);
        EXPECT_EQ(v->GetCursorForHit(kHitClient), 9);
        // Input waits until the batch has been applied.
        Click(v);
        EXPECT_EQ(m_Net->m_CommandQueue.size(), before + 1) << "blocked while pending";
        // The state is set by hand to stand for an applied batch; the next Update sees it and
        // clears the pending flag.
        m_Net->m_CommandState = 2;
        Frame(v, false);
        EXPECT_EQ(v->m_bCommandPending, 0);
    }
    // Outside a network game the pending flag clears on the next frame.
    m_Net->m_bNetworkGame = 0;
    m_Net->m_bHost = 0;
    PointAt(v, 2);
    // The release frame at the end of Click is already that next frame, so the flag is clear when
    // Click returns.
    Click(v);
    EXPECT_EQ(v->m_bCommandPending, 0);
}

TEST_F(CityView, TheRightButtonTogglesTheSkillPanelAndIcon101SwitchesTheView) {
    CGangster* g = Gangster(6100, 0, 5);
    g->m_bIntelligence = 255;
    for (int i = 0; i < 10; ++i) g->m_Skills[i] = static_cast<uint8_t>(i * 7);
    CCityViewWindow* v = Open(g);
    PointAt(v, -1);
    Click(v, true);
    EXPECT_EQ(v->m_bSkillsShown, 1);
    ASSERT_NE(v->m_pSkillSurface, nullptr);
    Click(v, true);
    EXPECT_EQ(v->m_bSkillsShown, 0);
    // The panel's surface exists only while the panel is shown.
    EXPECT_EQ(v->m_pSkillSurface, nullptr);
    PointAt(v, 1);
    Click(v);
    EXPECT_EQ(v->m_nViewMode, 1);
    Click(v);
    EXPECT_EQ(v->m_nViewMode, 0);
    EXPECT_EQ(v->GetHelpTopic(kHitClient), 506);
    EXPECT_EQ(v->GetHelpTopic(kHitTitleBar), 506);
    EXPECT_EQ(v->GetHelpTopic(101), 535);
    EXPECT_EQ(v->GetHelpTopic(104), 538);
    EXPECT_EQ(v->GetHelpTopic(5), 0);
}

// SkillBar builds its bars from character 141 for a half and 142 for a whole, so the font must
// hold both at different widths.
TEST_F(CityView, TheTooltipFontHoldsTheBarGlyphs) {
    CText* font = GetTooltips()->m_pFont;
    const int whole = font->GetStringWidth(std::string(1, char(142)).c_str());
    const int half = font->GetStringWidth(std::string(1, char(141)).c_str());
    EXPECT_GT(half, 1);
    EXPECT_GT(whole, half);
}

TEST(SkillPanel, RatingsAndBars) {
    // Index 0 to 15 is a skill or intelligence byte divided by 16, and the rating runs from 1 to
    // 10. A bar has one whole glyph for every two points and a half glyph for an odd one: 7 gives
    // three whole and one half.
    const int32_t ratings[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
    for (int v = 0; v < 16; ++v) EXPECT_EQ(SkillRating(v), ratings[v]) << v;
    EXPECT_EQ(SkillBar(1), std::string(1, char(141)));
    EXPECT_EQ(SkillBar(10), std::string(5, char(142)));
    EXPECT_EQ(SkillBar(7), std::string(3, char(142)) + char(141));
    // Intelligence 0..15 is one half glyph; 240..255 five full ones.
    EXPECT_EQ(SkillBar(SkillRating(15 / 16)), std::string(1, char(141)));
    EXPECT_EQ(SkillBar(SkillRating(255 / 16)), std::string(5, char(142)));
}

TEST_F(CityView, TheWindowClosesWhenTheFollowedPersonIsGoneAndClearsTheViewedMark) {
    CGangster* g = Gangster(6200, 0, 5);
    g->m_dwMemberFlags.m_bViewed = 1;
    CCityViewWindow* v = Open(g);
    // Kept now because the list entry is gone by the time the window is destroyed.
    const int index = List().m_Views[0].index;
    v->Draw();
    EXPECT_EQ(v->m_bCloseRequest, 0);
    // Deleted by the simulation: the view notices by the id alone.
    City().m_Civilians.Remove(g);
    // Taken out of the city first, so that no lookup finds a deleted person. The view must look
    // the id up before it touches any pointer it holds.
    delete g;
    v->Draw();
    EXPECT_EQ(v->m_bCloseRequest, 1);
    EXPECT_EQ(List().m_nViews, 0) << "the list was told";
    DestroyWindowAt(index);

    CGangster* h = Gangster(6201, 0, 5);
    h->m_dwMemberFlags.m_bViewed = 1;
    Open(h);
    // This time the person is still alive, so closing the window can reach him and clear his mark.
    DestroyWindowAt(List().m_Views[0].index);
    EXPECT_EQ(h->m_dwMemberFlags.m_bViewed, 0u) << "closing clears the viewed mark";
}

}  // namespace
