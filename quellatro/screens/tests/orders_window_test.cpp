// The hood orders window: its rows in both views, the rebuild when a row no longer holds, the
// glyphs, the buttons and the order status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gang/gangster.h"
#include "host/display.h"
#include "mapview/city_view_window.h"
#include "people/task.h"
#include "screens/orders_window.h"
#include "shell/sprite_set.h"
#include "ui/list_box.h"
#include "ui/window_manager.h"
#include "mini_world.h"
#include "../../ui/tests/ui_fixture.h"

namespace {

// Gives the person a task of the type; the person owns it.
COrder& Order(CMobileEntity* person, int type, int id = 1) {
    // Deleting a null pointer does nothing, so this works for a person without a task as well. A
    // second call for the same person frees the first task, which leaves any reference returned
    // earlier dangling.
    delete person->m_pTask;
    person->m_pTask = new CTask;
    person->m_pTask->m_Order.m_Type = static_cast<uint8_t>(type);
    person->m_pTask->m_Order.m_nId = static_cast<uint16_t>(id);
    return person->m_pTask->m_Order;
}

// The text a row of the names view begins with: the name, then ten bytes of value 1. The tests
// append the row's three glyph characters, so Al Capone's whole row is "Al Capone", ten \1 bytes
// and three glyphs.
std::string Names(const char* first, const char* surname) {
    return std::string(first) + " " + surname + std::string(10, '\1');
}

}  // namespace

// Fixture for the status line tests, which need people and names but no window.
class OrderStatus : public ::testing::Test {
protected:
    // First names, surnames and nicknames. The three numbers given to Name pick one entry from
    // each list, so 1, 1, 0 makes a Bugsy Malone and 0, 0, 0 a John Smith.
    void SetUp() override { m_world.Names({"John", "Bugsy", "Al"}, {"Smith", "Malone", "Capone"}, {"Ace"}); }
    MiniWorld m_world;
};

TEST_F(OrderStatus, VerbsAndForms) {
    // The man and his target have different names, so "J.Smith" in a result can come from the
    // target alone.
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 1, 1, 0);
    CGangster* target = m_world.Name(m_world.Make<CGangster>(28, 11), 0, 0, 0);
    struct Case {
        int type;
        int targetX;
        bool withTarget;
        int param;
        const char* expected;
    };
    // A target x of -1 stands for no target position: order 0 reads "Waiting" with it and "Go to
    // road" at x 3. For order 15 the parameter is the kind of person wanted, the same numbers the
    // people are made with (26 accountant, 29 hood); a kind without a wording, such as 16, leaves
    // plain "Recruiting". Order 3 without a target drops the name, and 33 and 45 have no wording
    // of their own and read as waiting.
    const Case cases[] = {
        {0, -1, false, 0, "\tWaiting"},
        {0, 3, false, 0, "\tGo to road"},  // no place at the target: the road line
        {3, -1, true, 0, "\tKill J.Smith"},
        {3, -1, false, 0, "\tKill"},
        {7, -1, false, 0, "\tCollect protection"},
        {15, -1, false, 27, "\tRecruiting a lawyer"},
        {15, -1, false, 26, "\tRecruiting an accountant"},
        {15, -1, false, 29, "\tRecruiting a hood"},
        {15, -1, false, 16, "\tRecruiting"},
        {1, 3, false, 0, "\tGuard"},
        {29, -1, true, 0, "\tTailing J.Smith"},
        {33, -1, false, 0, "\tWaiting"},
        {41, -1, true, 0, "\tBribing J.Smith"},
        {45, -1, false, 0, "\tWaiting"},
    };
    for (const Case& c : cases) {
        // A new task for each case, so no field set for one case carries over into the next.
        COrder& o = Order(l, c.type);
        o.m_TargetPos.m_X = static_cast<int16_t>(c.targetX);
        o.m_TargetPos.m_Y = 0;
        o.m_pTarget = c.withTarget ? target : nullptr;
        o.m_ParamC = static_cast<uint8_t>(c.param);
        EXPECT_EQ(FormatOrderStatus(l), c.expected) << "type " << c.type;
    }
}

// The states are piled up and none is taken back, so each step shows that the new state outranks
// those before it: dead over arrested, arrested over waiting for hoods, and that over the order
// itself.
TEST_F(OrderStatus, StatesBeforeTheOrder) {
    CLieutenant* l = m_world.Lieutenant(10);
    EXPECT_EQ(FormatOrderStatus(l), "No current orders.");
    // Without the 0x8000 flag, order 3 would read "\tKill".
    Order(l, 3).m_Flags |= 0x8000u;
    EXPECT_EQ(FormatOrderStatus(l), "\tWaiting for hoods");
    l->m_dwMemberFlags.m_bHeld = 1;
    EXPECT_EQ(FormatOrderStatus(l), "I've been arrested!");
    l->SetStatus(2);
    EXPECT_EQ(FormatOrderStatus(l), "Dead");
}

// Both men have a task of their own, with different orders, so the text tells whose was read: 14
// is the leader's "Patrolling", 12 the hood's "Exploring".
TEST_F(OrderStatus, FollowerShowsHisLeadersOrder) {
    CLieutenant* l = m_world.Lieutenant(10);
    CHood* hood = m_world.Make<CHood>(29, 12);
    hood->m_pCrewLeader = l;
    Order(hood, 12);
    Order(l, 14);
    EXPECT_EQ(FormatOrderStatus(hood), "\tPatrolling");
    // With no crew leader the hood falls back on his own task, which was there the whole time.
    hood->m_pCrewLeader = nullptr;
    EXPECT_EQ(FormatOrderStatus(hood), "\tExploring");
}

TEST_F(OrderStatus, BufferIsCutAndTerminated) {
    CLieutenant* l = m_world.Lieutenant(10);
    Order(l, 7);
    // Six bytes hold the tab, four letters and the terminating zero, so "\tCollect protection" is
    // cut to "\tColl".
    char small[6];
    FormatOrderStatus(l, small, sizeof small);
    EXPECT_STREQ(small, "\tColl");
    // A position without a place gives an empty name, not a null or a placeholder.
    EXPECT_EQ(GetOrderSiteName(5, 0), "");
}

// The glyph functions are static and read the hood's fields alone, so a hood on the stack is
// enough and neither world nor window is set up.
TEST(OrderGlyphs, WeaponWantedAndDead) {
    CHood hood;
    // Pairs of weapon kind and glyph. Kinds without a glyph, here 0 and 5, give 32, the space
    // character, so the row keeps its length.
    const int weapons[][2] = {{1, 25}, {2, 26}, {3, 24}, {4, 28}, {9, 27}, {10, 23}, {11, 29}, {0, 32}, {5, 32}};
    for (const auto& w : weapons) {
        hood.m_WeaponKind = static_cast<uint8_t>(w[0]);
        EXPECT_EQ(COrdersWindow::GetOrderIcon(&hood), w[1]) << "weapon " << w[0];
    }
    EXPECT_EQ(COrdersWindow::GetWantedGlyph(&hood), 32);
    hood.m_dwMemberFlags.m_bWanted = 1;
    // 141 is the \x8d that ends a wanted man's row in the names view. The flag stays set in the
    // next step, where custody hides the mark.
    EXPECT_EQ(COrdersWindow::GetWantedGlyph(&hood), 141);
    hood.m_dwMemberFlags.m_bHeld = 1;
    EXPECT_EQ(COrdersWindow::GetWantedGlyph(&hood), 32) << "in custody";
    EXPECT_EQ(COrdersWindow::IsDead(&hood), 0);
    // Status 2 is what counts as dead; being held, still set from above, does not.
    hood.SetStatus(2);
    EXPECT_EQ(COrdersWindow::IsDead(&hood), 1);
}

// Fixture with a real window over a small world. The window goes in TearDown, while m_world is a
// member and is destroyed after that, so the people its rows point to outlive it.
class OrdersWindow : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        m_world.Names({"John", "Bugsy", "Al"}, {"Smith", "Malone", "Capone"}, {"Ace"});
    }
    void TearDown() override {
        // Skipped when no window was opened or its slot is already empty. It has to come before
        // the base class takes the screen down.
        if (m_index >= 0 && GetWindowAt(m_index)) DestroyWindowAt(m_index);
        UiScreen::TearDown();
    }
    // Opens window type 8 and remembers its slot for TearDown, so a test should open one at a
    // time. Give the orders first if the rows are to be checked straight away; later changes are
    // seen at the next Update. The result is null if the slot holds another type of window.
    COrdersWindow* Open() {
        m_index = CreateGameWindow(m_window, 8, 400, 70, 96, 96, -1);
        return dynamic_cast<COrdersWindow*>(GetWindowAt(m_index));
    }
    static std::string Row(COrdersWindow* w, int n) {
        // A std::string must not be built from a null pointer, so a missing row becomes an empty
        // string and shows up as a failed comparison.
        const char* t = w->List()->GetItemText(n);
        return t ? t : "";
    }
    MiniWorld m_world;
    int m_index = -1;
};

// Follows one gangster through having no order, getting one, having it changed and losing it, with
// a single Update after each step.
TEST_F(OrdersWindow, WithoutOrdersOneRowAndTheIdleKept) {
    CLieutenant* l = m_world.Lieutenant(10);
    CGangster* g = m_world.Make<CGangster>(28, 11);
    l->m_SubLeaders.AddUnique(g);
    COrdersWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->List(), nullptr);
    EXPECT_EQ(GetWindowType(m_index), 8);
    // RowCount counts the rows that stand for people. The "No current orders." line is an item of
    // the list but not such a row, hence 0 rows beside 1 item, with both men counted as idle.
    EXPECT_EQ(w->RowCount(), 0);
    EXPECT_EQ(w->List()->ItemCount(), 1);
    EXPECT_EQ(Row(w, 0), "No current orders.");
    EXPECT_EQ(w->IdleCount(), 2);
    // One of them gets an order: the next frame lists him.
    Order(g, 3);
    w->Update();
    EXPECT_EQ(w->RowCount(), 1);
    EXPECT_EQ(w->RowPerson(0), g);
    // A row whose order changed, or that lost it, is rebuilt the next frame.
    Order(g, 7, 2);
    w->Update();
    EXPECT_EQ(w->RowCount(), 1);
    delete g->m_pTask;
    // The pointer has to be cleared along with the delete, since the window looks at the task in
    // the next Update.
    g->m_pTask = nullptr;
    w->Update();
    EXPECT_EQ(w->RowCount(), 0);
}

// The lieutenant comes first without a tab, then his follower and his gangster, each indented by
// one. Every one of them needs an order to be listed.
TEST_F(OrdersWindow, NamesViewRowsAndGlyphs) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 2, 2, 0);
    // Weapon 1 gives glyph 25, which is \x19, and the wanted flag gives 141, which is \x8d. They
    // are the second and third glyphs of the row; the other two men have neither and show spaces.
    l->m_WeaponKind = 1;
    l->m_dwMemberFlags.m_bWanted = 1;
    CHood* follower = m_world.Name(m_world.Make<CHood>(29, 12), 0, 0, 0);
    l->m_Followers.AddUnique(follower);
    CGangster* g = m_world.Name(m_world.Make<CGangster>(28, 11), 1, 1, 0);
    l->m_SubLeaders.AddUnique(g);
    Order(l, 3);
    Order(follower, 3);
    Order(g, 7);
    COrdersWindow* w = Open();
    ASSERT_EQ(w->RowCount(), 3);
    EXPECT_EQ(Row(w, 0), Names("Al", "Capone") + "\x20\x19\x8d");
    EXPECT_EQ(Row(w, 1), "\t" + Names("John", "Smith") + "\x20\x20\x20");
    EXPECT_EQ(Row(w, 2), "\t" + Names("Bugsy", "Malone") + "\x20\x20\x20");
}

// The follower has an order too, yet the single row is the gangster's: a dead leader's followers
// drop out with him, his gangsters do not.
TEST_F(OrdersWindow, DeadLieutenantHasNoRowButHisGangstersAreListed) {
    CLieutenant* l = m_world.Lieutenant(10);
    CHood* follower = m_world.Make<CHood>(29, 12);
    l->m_Followers.AddUnique(follower);
    CGangster* g = m_world.Make<CGangster>(28, 11);
    l->m_SubLeaders.AddUnique(g);
    Order(l, 3);
    Order(follower, 3);
    Order(g, 7);
    l->SetStatus(2);
    COrdersWindow* w = Open();
    ASSERT_EQ(w->RowCount(), 1);
    EXPECT_EQ(w->RowPerson(0), g);
    EXPECT_EQ(w->IdleCount(), 0) << "the dead lieutenant is not idle";
}

// In this view the lieutenant takes two rows, his name and under it his status, and both stand for
// him. The gangster has his status row alone, the follower none, and the gangster without an order
// is just counted as idle.
TEST_F(OrdersWindow, OrdersViewGivesStatusRows) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 2, 2, 0);
    CHood* follower = m_world.Make<CHood>(29, 12);
    l->m_Followers.AddUnique(follower);
    CGangster* g = m_world.Make<CGangster>(28, 11);
    l->m_SubLeaders.AddUnique(g);
    CGangster* idle = m_world.Make<CGangster>(28, 13);
    l->m_SubLeaders.AddUnique(idle);
    Order(l, 14);
    Order(follower, 3);
    Order(g, 7);
    COrdersWindow* w = Open();
    // The orders button, then the names button again.
    const host::Rect b2 = w->Button(1);
    int32_t sx, sy;
    // Button rectangles are in client coordinates while the mouse is in screen coordinates. Two
    // pixels in from the corner is inside the button.
    w->ClientToScreen(b2.left + 2, b2.top + 2, &sx, &sy);
    Mouse(sx, sy);
    // Update is called on the window directly here, so the test sets the hover state itself.
    w->m_bHover = 1;
    EXPECT_EQ(w->HitTest(), 409);
    // The button state is a global read during Update. It is put back to 0 at once, so that the
    // press counts for that one frame.
    g_LeftButtonState = 1;
    w->Update();
    g_LeftButtonState = 0;
    EXPECT_EQ(w->NamesView(), 0);
    ASSERT_EQ(w->RowCount(), 3);
    EXPECT_EQ(Row(w, 0), Names("Al", "Capone") + "\x20\x20\x20");
    EXPECT_EQ(Row(w, 1), "\tPatrolling");
    EXPECT_EQ(Row(w, 2), "\tCollect protection");
    EXPECT_EQ(w->RowPerson(0), l);
    EXPECT_EQ(w->RowPerson(1), l);
    EXPECT_EQ(w->RowPerson(2), g);
    EXPECT_EQ(w->IdleCount(), 1);
    // Clicking the lit button again changes nothing.
    g_LeftButtonState = 1;
    w->Update();
    g_LeftButtonState = 0;
    EXPECT_EQ(w->NamesView(), 0);
}

// Opened at 96 by 96, the window takes its size from the list and the button sprites, which the
// test measures from the same sheet.
TEST_F(OrdersWindow, FitsItsListAndButtons) {
    COrdersWindow* w = Open();
    CSpriteSet buttons("graphics\\TagButtons.spr");
    ASSERT_EQ(buttons.GetCount(), 4);
    int32_t lw, lh;
    w->List()->GetOuterSize(&lw, &lh);
    EXPECT_EQ(w->m_rcClient.width(), lw + 3);
    // The height comes from the list's full outer height, not from the current outer height in lh.
    EXPECT_EQ(w->m_rcClient.height(), w->List()->GetFullOuterHeight() + buttons.GetHeight(0) + 4);
    const int32_t W = w->m_rcClient.width(), bw = buttons.GetWidth(0);
    // Each button is centred in its half of the window. With a width of 200 and buttons of 60, for
    // example, they would start at (100 - 60) / 2 = 20 and 100 + 20 = 120.
    EXPECT_EQ(w->Button(0).left, (W / 2 - bw) / 2);
    EXPECT_EQ(w->Button(1).left, W / 2 + (W / 2 - bw) / 2);
    EXPECT_EQ(w->Button(0).top, w->m_rcClient.height() - (buttons.GetHeight(0) + 2));
    EXPECT_EQ(w->GetHelpTopic(408), 546);
    EXPECT_EQ(w->GetHelpTopic(kHitClient), 518);
}

TEST_F(OrdersWindow, HoldFlagClosesIt) {
    COrdersWindow* w = Open();
    m_world.world.m_WeekEnding = 1;
    // Update only raises the close request and the window still exists afterwards, so its field
    // can be read here and TearDown destroys it.
    w->Update();
    EXPECT_EQ(w->m_bCloseRequest, 1);
    m_world.world.m_WeekEnding = 0;
}

// Runs the whole way from queued orders to rows: the orders are scheduled, the planner makes a
// leader for each, the leaders take their tasks and the window lists them.
TEST_F(OrdersWindow, ATeamPlannedForTheWeekListsItsLeadersOrders) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 2, 2, 0);
    l->m_pBoss = &m_world.leader;
    l->m_pTeamLeader = l;
    l->m_Skills[kOrganization] = 32;
    l->m_bIntelligence = 128;
    for (int i = 0; i < 2; ++i) {
        CHood* h = m_world.Name(m_world.Make<CHood>(29, 20 + i), i, i, 0);
        h->m_pBoss = &m_world.leader;
        h->m_bIntelligence = 90;
        for (uint8_t& k : h->m_Skills) k = 30;
        h->m_pTask = new CTask;
        l->AddTeamMember(h);
    }
    // Two orders as the dialogs give them, planned at the week's start.
    COrder patrol(0, 1), collect(0, 1);
    patrol.m_Type = 14;
    patrol.m_ParamB = 1;
    collect.m_Type = 13;
    collect.m_ParamB = 1;
    l->AddOrder(patrol, nullptr);
    l->AddOrder(collect, nullptr);
    // The order of these calls matters: the orders are scheduled before the team is planned. They
    // are asserted, as nothing below means much without the two leaders.
    ASSERT_GE(l->ScheduleOrders(), 0);
    ASSERT_EQ(l->PlanTeam(), 1);
    ASSERT_EQ(l->m_SubLeaders.m_Count, 2);
    // Each leader takes up the order queued to him, as his tick does when he is free.
    for (CGangster* g : l->m_SubLeaders) g->CloseTask();
    COrdersWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RowCount(), 2);
    std::vector<int> types;
    for (int i = 0; i < w->RowCount(); ++i) {
        auto* g = dynamic_cast<CGangster*>(w->RowPerson(i));
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->m_pTask, nullptr);
        types.push_back(g->m_pTask->m_Order.m_Type);
    }
    // Sorted first, because which leader comes first in the list is not part of what is tested.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{13, 14}));
    // The picture is taken only when the variable is set and not empty.
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir) {
        LoadGamePalette();
        UpdateWindows();
        m_device->Flip();
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/orders-window-planned-team.png"));
    }
    // The planner made the leaders; the test's world keeps them, the replaced hoods are its own.
    for (CGangster* g : l->m_SubLeaders) m_world.people.emplace_back(g);
    m_world.world.m_DeleteQueue.Clear();
    for (auto& p : m_world.people)
        if (auto* g = dynamic_cast<CGangster*>(p.get())) g->m_Followers.Clear();
    l->m_SubLeaders.Clear();
    l->m_Hoods.Clear();
}

// A click on a person's row opens the city view that follows him (none for a row that stands
// for nobody); a row whose person was replaced by a new object is rebuilt on the next frame.
TEST_F(OrdersWindow, AClickedRowOpensItsPersonsCityViewAndAReplacedRowIsRebuilt) {
    CLieutenant* l = m_world.Lieutenant(10);
    CGangster* g = m_world.Make<CGangster>(28, 11);
    l->m_SubLeaders.AddUnique(g);
    Order(l, 14);
    Order(g, 7);
    // Opening a city view needs the world's record of open windows.
    ASSERT_NE(m_world.world.m_pOpenWindows, nullptr);
    COrdersWindow* w = Open();
    ASSERT_EQ(w->RowCount(), 2);
    ASSERT_EQ(w->RowPerson(1), g);
    // Code 4 is the click on a row. With two rows, -1 and 2 lie just outside either end.
    for (int outside : {-1, 2}) w->Notify(4, nullptr, outside);
    EXPECT_LT(FindWindowOfType(6, 0), 0) << "no row, no view";
    w->Notify(4, nullptr, 1);
    const int view = FindWindowOfType(6, 0);
    ASSERT_GE(view, 0);
    auto* cityView = dynamic_cast<CCityViewWindow*>(GetWindowAt(view));
    ASSERT_NE(cityView, nullptr);
    EXPECT_EQ(cityView->m_nPersonId, g->m_Id);
    // TearDown destroys only the orders window, so the view has to go here.
    DestroyWindowAt(view);

    // Same kind, same id and an equal order as the man he replaces. Nothing but the object itself
    // differs, so a window comparing ids or orders alone would keep the old row.
    CGangster* replacement = m_world.Make<CGangster>(28, 11);
    Order(replacement, 7);
    l->m_SubLeaders.Remove(g);
    l->m_SubLeaders.AddUnique(replacement);
    g->SetStatus(3);
    w->Update();
    ASSERT_EQ(w->RowCount(), 2);
    EXPECT_EQ(w->RowPerson(1), replacement);
}

// With the window table full the list cannot be made: the window stands without it.
TEST_F(OrdersWindow, AFullTableLeavesItWithoutItsList) {
    std::vector<int> fillers;
    // Leaves one slot of the table for the orders window and none for the list it creates inside
    // itself.
    for (int i = 0; i < kMaxGameWindows - 1; ++i) fillers.push_back(CreateGameWindow(nullptr, 14, 0, 0, 40, 40, -1));
    CLieutenant* l = m_world.Lieutenant(10);
    Order(l, 3);
    COrdersWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->List(), nullptr);
    // Both have to cope with the missing list.
    w->Update();
    w->Draw();
    DestroyWindowAt(m_index);
    // The slot is free again, so TearDown must not go back to it.
    m_index = -1;
    for (int i : fillers)
        if (i >= 0) DestroyWindowAt(i);
}
