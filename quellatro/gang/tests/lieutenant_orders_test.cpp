// The team's orders and their scheduling: adding and keys, default team sizes, area trimming,
// the week's results, the refusals of the schedule, fitting an area and splitting it among
// people, and the timetable filler's bounds.
#include <gtest/gtest.h>

#include "lieutenant_fixture.h"
#include "map/street_tile.h"
#include "orders/order_ids.h"

namespace {

// Keys are handed out from g_TeamOrderKeyCounter, which holds the next one to give: after two
// calls it stands one above the second key. The out parameter tells whether an equal order was
// already in the list, yet the second order is appended with a key of its own all the same.
TEST_F(LieutenantTest, AddingAnEqualOrderFlagsItAndStillAppendsWithRisingKeys) {
    CLieutenant* l = Team(300, 1);
    const COrder guard = Order(1, 1, East(2));
    int queued = -1;
    const int32_t first = l->AddOrder(guard, nullptr, &queued);
    EXPECT_EQ(queued, 0);
    const int32_t second = l->AddOrder(guard, nullptr, &queued);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(g_TeamOrderKeyCounter, second + 1);
    EXPECT_EQ(l->m_Orders.m_Count, 2);
    ASSERT_NE(l->FindOrder(second), nullptr);
    EXPECT_TRUE(l->FindOrder(second)->m_Flags & ORDER_TEAM) << "members report it to the team";
    // People: 0 takes the type's default, a number is kept.
    m_City->m_CrimeKinds[14].m_nMinTeam = 3;
    // A people count of 0 is replaced by the type's m_nMinTeam, here 3. The 2 in the next line is
    // below that minimum and still kept, so the minimum acts as a default when adding and not as a
    // lower limit.
    EXPECT_EQ(l->FindOrder(l->AddOrder(Order(14, 0), nullptr))->m_ParamB, 3);
    EXPECT_EQ(l->FindOrder(l->AddOrder(Order(14, 2), nullptr))->m_ParamB, 2);
    // Removal by key.
    EXPECT_EQ(l->RemoveOrder(first), 1);
    EXPECT_EQ(l->RemoveOrder(first), 0);
    EXPECT_EQ(l->FindOrder(first), nullptr);
    // Two guards and two orders of type 14 were added and one guard was removed. The repeated
    // removal must not hit the equal guard that is left, since removal goes by key and not by
    // content.
    EXPECT_EQ(l->m_Orders.m_Count, 3);
}

TEST_F(LieutenantTest, OnlyTileAreasAreTrimmedToTheEntrancesOfTheirBlocks) {
    CLieutenant* l = Team(300, 1);
    // An inner tile of a block that is entered through another tile.
    int tx = -1, ty = -1;
    // Blocks are 5 tiles wide, so offsets 1 to 3 are the inner tiles. The test on tx in each of
    // the four loops ends the whole search at the first hit, which keeps the first tile found from
    // being overwritten.
    for (int by = 0; by < 160 && tx < 0; by += 5)
        for (int bx = 0; bx < 200 && tx < 0; bx += 5)
            for (int y = by + 1; y <= by + 3 && tx < 0; ++y)
                for (int x = bx + 1; x <= bx + 3 && tx < 0; ++x) {
                    // GetEntrancePosition answers through its arguments, so it gets copies. A tile
                    // that comes back unchanged is its own entrance and would not be trimmed,
                    // which makes it useless here.
                    int ex = x, ey = y;
                    GetEntrancePosition(ex, ey);
                    if (ex != x || ey != y) tx = x, ty = y;
                }
    ASSERT_GE(tx, 0);
    COrder tiles = Order(18, 1);
    tiles.m_Area.Resize(200, 160);
    tiles.m_Area.SetBit(tx, ty);
    // Subtracting the remainder by 5 gives the block's corner tile: x = 12 becomes 10.
    tiles.m_Area.SetBit(tx - tx % 5, ty - ty % 5);  // the block's outer ring stays
    const COrder* trimmed = l->FindOrder(l->AddOrder(tiles, nullptr));
    EXPECT_FALSE(trimmed->m_Area.TestBit(tx, ty));
    EXPECT_TRUE(trimmed->m_Area.TestBit(tx - tx % 5, ty - ty % 5));
    // This area has one bit per block, 200 / 5 = 40 by 160 / 5 = 32, so there are no tiles to
    // trim. The remainders only bring the indices into the smaller grid; they do not name the
    // block of the tile above.
    COrder blocks = AreaOrder(7, 1, {{tx % 40, ty % 32}});
    EXPECT_EQ(l->FindOrder(l->AddOrder(blocks, nullptr))->m_Area, blocks.m_Area);
}

TEST_F(LieutenantTest, TheWeekReportsUnstartedOrdersByWhatHappenedToTheTeam) {
    CLieutenant* l = Team(300, 1);
    // Puts an order straight into m_Scheduled, without planning, so that the started flag and the
    // state can be set freely. It returns the address of the order inside the scheduled object,
    // which lets the outcome be read after the week is settled and holds until the list is
    // deleted.
    auto scheduled = [l](const COrder& o, int started, int state) {
        auto* t = new CTeamOrder;
        t->m_Order = o;
        t->m_Order.m_Flags |= ORDER_TEAM;
        t->m_bStarted = started;
        t->m_State = state;
        l->m_Scheduled.AddUnique(t);
        return &t->m_Order;
    };
    // A member died and another was taken: the death decides.
    l->m_bTeamChanged = 1;
    l->m_bMemberCaptured = 1;
    const COrder* lost = scheduled(Order(1, 1, East(2)), 0, 0);
    const COrder* waiting = scheduled(Order(0, 1, East(2)), 0, 0);
    // An extortion over an area without buildings: nobody was visited.
    COrder extort = Order(18, 1);
    extort.m_Area.Resize(200, 160);
    extort.m_Area.SetBit(m_Street.m_X, m_Street.m_Y);
    const COrder* empty = scheduled(extort, 1, 1);
    const COrder* noResult = scheduled(Order(14, 1), 1, 0);
    COrder given = Order(14, 1);
    // This order has the same started flag and state as the one over the empty area; the set-aside
    // flag alone turns its outcome into 8.
    given.m_Flags |= ORDER_SET_ASIDE;
    const COrder* givenUp = scheduled(given, 1, 1);
    l->SettleWeekOrders();
    EXPECT_EQ(Outcome(*lost), 4);
    EXPECT_EQ(Outcome(*waiting), -1) << "a walk that never started is not reported";
    EXPECT_EQ(Outcome(*empty), 1);
    EXPECT_EQ(Outcome(*noResult), -1);
    EXPECT_EQ(Outcome(*givenUp), 8);
    // Without a death, a capture: 7; neither: 2.
    for (int captured : {1, 0}) {
        // This frees the orders scheduled above, so the pointers taken from them must not be read
        // from here on. The two flags are set again on each pass because the outcome of an
        // unstarted order depends on them.
        l->m_Scheduled.DeleteAll();
        l->m_bTeamChanged = 0;
        l->m_bMemberCaptured = static_cast<uint8_t>(captured);
        const COrder* o = scheduled(Order(1, 1, East(2)), 0, 0);
        l->SettleWeekOrders();
        EXPECT_EQ(Outcome(*o), captured ? 7 : 2);
    }
}

// An assault counts for the week once it reached the step its target takes: the last of the
// street and fight path for a member of another gang, one step earlier for a citizen.
TEST_F(LieutenantTest, TheWeekCountsAnAssaultAtItsTargetsLastStep) {
    CLieutenant* l = Team(300, 1);
    CHood* rival = Hood(2, 320, East(3));
    auto* citizen = Make<CPerson>(East(4));
    citizen->m_Kind = 15;
    const struct {
        CEntity* target;
        int step, outcome;
    } cases[] = {{rival, 5, 1}, {rival, 4, 0}, {citizen, 4, 1}, {citizen, 3, 0}, {nullptr, 5, 1}};
    // A member of another gang needs step 5 and a citizen step 4, so step 4 counts for one and not
    // for the other. Without a target, step 5 counts as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " at " << c.step);
        l->m_Scheduled.DeleteAll();
        auto* t = new CTeamOrder;
        t->m_Order = Order(24, 1, East(3));
        t->m_Order.m_Flags |= ORDER_TEAM;
        t->m_Order.m_pTarget = c.target;
        t->m_Order.SetStage(c.step);
        t->m_bStarted = 1;
        t->m_State = 1;
        l->m_Scheduled.AddUnique(t);
        l->SettleWeekOrders();
        EXPECT_EQ(Outcome(t->m_Order), c.outcome);
    }
}

TEST_F(LieutenantTest, TheScheduleRefusesWhatTheTeamCannotDo) {
    m_City->m_CrimeKinds[1].m_nBaseEffort = 12000;  // guarding takes the whole week
    struct Case {
        const char* what;
        int hoods;
        bool human;
        std::vector<COrder> orders;
        std::vector<int32_t> answers;  ///< after each order is added
    };
    COrder buy = Order(6, 1, East(1));
    // For this type the schedule reads the price from m_nSeenBy. The first 600 fits into the
    // gang's 1000, but both together make 1200, which gives -7.
    buy.m_nSeenBy = 600;
    COrder bomb = Order(25, 1, East(3));
    const Case cases[] = {
        {"no orders", 2, false, {}, {0}},
        {"money: the second of 600 with 1000", 2, false, {buy, buy}, {-0, -7}},
        {"a whole week", 1, false, {Order(1, 1, East(2))}, {12000}},
        {"armed beyond the weapons, computer gang", 5, false, {Order(23, 5, East(2))}, {-12}},
        {"armed beyond the weapons, human gang", 5, true, {Order(23, 5, East(2))}, {2000}},
        {"a second bombing with one bomb", 2, false, {bomb, bomb}, {-0, -6}},
        {"more people than the team", 1, false, {Order(14, 4)}, {-1}},
    };
    int32_t id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cash is set again for each case because the fixture starts the gang with 100000,
        // which would cover both purchases.
        Gang(1)->m_Cash = 1000;
        m_City->m_pPlayerGang = c.human ? Gang(1) : Gang(0);
        CLieutenant* l = Team(id, c.hoods);
        // Team() numbers the hoods from id + 1 on, so a step of 20 keeps the ids of successive
        // teams apart; the largest team here takes six.
        id += 20;
        l->m_Stock[0] = 2;
        l->m_Stock[5] = 1;
        if (c.orders.empty()) {
            // Without orders the loop below does not run, so the 0 in that case's answers is not
            // read and the empty schedule has to be checked here.
            EXPECT_EQ(l->ScheduleOrders(), 0);
        }
        for (size_t i = 0; i < c.orders.size(); ++i) {
            l->AddOrder(c.orders[i], nullptr);
            const int32_t r = l->ScheduleOrders();
            // An answer of 0 before the last order only asks for no refusal, and a positive one
            // only for some booked time. A refusal, or a 0 at the last order, must match exactly,
            // as the code tells which limit was hit.
            if (c.answers[i] == 0 && i + 1 < c.orders.size()) {
                EXPECT_GE(r, 0);
            } else if (c.answers[i] > 0) {
                EXPECT_GT(r, 0);
            } else {
                EXPECT_EQ(r, c.answers[i]);
            }
        }
        if (std::string(c.what).find("bombing") != std::string::npos) {
            // Both bombings are still in the order list at this point, but the refused one is not
            // counted.
            EXPECT_EQ(l->m_BombingOrders, 1);
        }
        EXPECT_EQ(l->m_ScheduleCount, 0) << "a schedule on paper leaves no timetable";
    }
    m_City->m_pPlayerGang = Gang(0);
}

TEST_F(LieutenantTest, ALeaderOutsideTheTeamIsRefused) {
    CLieutenant* l = Team(300, 2);
    CHood* stranger = Hood(1, 399, East(6));
    l->AddOrder(Order(14, 1), stranger);
    // The stranger belongs to the same gang, but a leader has to come from this lieutenant's own
    // team. The refused order stays in the list, so it is deleted before the next schedule.
    EXPECT_EQ(l->ScheduleOrders(), -4);
    l->m_Orders.DeleteAll();
    l->AddOrder(Order(14, 2), TeamHood(l, 0));
    EXPECT_GE(l->ScheduleOrders(), 0);
}

TEST_F(LieutenantTest, ATeamWithoutHoodsHasTheWholeWeekOrNothing) {
    // Booked time is shared over the team's hoods; without any it is all or none.
    m_City->m_CrimeKinds[1].m_nBaseEffort = 12000;
    CLieutenant* l = Team(300, 0);
    EXPECT_EQ(l->ScheduleOrders(), 0);
    l->AddOrder(Order(1, 1, East(2)), nullptr);
    // The answer is the booked time, which was 0 without orders. With no hoods to divide it by,
    // one order makes it the whole week, and m_TeamTime keeps the same figure.
    EXPECT_EQ(l->ScheduleOrders(), 12000);
    EXPECT_EQ(l->m_TeamTime, 12000);
}

TEST_F(LieutenantTest, AnAreaIsFittedToTheWeekOrRefused) {
    // Collecting protection: 6000 a block, 240 between blocks; the base is block (2, 2).
    m_City->m_CrimeKinds[7].m_nBaseEffort = 5600;
    CLieutenant* l = Team(300, 1);
    COrder guard = Order(1, 1);
    EXPECT_EQ(l->FitOrderArea(guard), -1) << "no area";
    // A reference to the order in the list, because FitOrderArea changes the area in place and the
    // next schedule must see the reduced one.
    COrder& wide = *l->FindOrder(l->AddOrder(AreaOrder(7, 1, {{4, 2}, {5, 2}, {6, 2}}), nullptr));
    EXPECT_EQ(l->ScheduleOrders(), -1);
    // Two blocks would already take 2 x 6000 + 240 = 12240 of the 12000 the week has, so one block
    // is left. The -10 reports that the area was cut down, while -2 below means that nothing could
    // be fitted.
    EXPECT_EQ(l->FitOrderArea(wide), -10);
    EXPECT_EQ(wide.m_Area.CountSet(), 1);
    EXPECT_GE(l->ScheduleOrders(), 0);
    l->m_Orders.DeleteAll();
    // One block for more people than the team has: not even that fits.
    COrder& one = *l->FindOrder(l->AddOrder(AreaOrder(7, 3, {{4, 2}}), nullptr));
    EXPECT_LT(l->ScheduleOrders(), 0);
    EXPECT_EQ(l->FitOrderArea(one), -2);
}

TEST_F(LieutenantTest, AnAreaForThreeOverTwoPiecesGivesTwoAndOne) {
    m_City->m_CrimeKinds[7].m_nBaseEffort = 5600;
    CLieutenant* l = Team(300, 3);
    // The split is called directly, so the base is set by hand. Tile (10, 10) lies in block (2,
    // 2), which makes block 4 two blocks away and block 5 three.
    l->m_Base = Gang(1)->m_BasePos;
    auto* order = new CTeamOrder;
    order->m_Order = AreaOrder(7, 3, {{4, 2}, {5, 2}});
    order->m_bPlannerCopy = 1;
    CList<CTeamOrder> list;
    list.AddUnique(order);
    CList<CTeamOrder> pieces;
    l->SplitAreaOrders(list, &pieces);
    ASSERT_EQ(pieces.m_Count, 2);
    ASSERT_EQ(list.m_Count, 2) << "the pieces in place of the order";
    CTeamOrder* a = pieces.m_Head->m_Element;
    CTeamOrder* b = pieces.m_Tail->m_Element;
    EXPECT_EQ(a->m_Order.m_ParamB, 2);
    EXPECT_EQ(b->m_Order.m_ParamB, 1);
    EXPECT_TRUE(a->m_Order.m_Area.TestBit(4, 2)) << "the nearer block first";
    EXPECT_TRUE(b->m_Order.m_Area.TestBit(5, 2));
    EXPECT_NE(a->m_Key, b->m_Key);
    EXPECT_NE(a->m_Order.m_nFirstId, b->m_Order.m_nFirstId);
    // The pieces stand in both lists, so they are deleted through one of them only.
    list.DeleteAll();
}

TEST_F(LieutenantTest, TheFillerChecksTheWeeksEndBeforeWriting) {
    // A whole week's effort is 25 hour slots: one more than the week has.
    m_City->m_CrimeKinds[14].m_nBaseEffort = 12000;
    m_City->m_CrimeKinds[13].m_nBaseEffort = 5600;  // 12 hour slots
    CLieutenant* l = Team(300, 0);
    l->m_Base = Gang(1)->m_BasePos;
    l->NewTimetable(1);
    auto booked = [l]() {
        int n = 0;
        for (CTeamOrder* s : l->m_pSchedule[0].m_pSlots) n += s != nullptr;
        return n;
    };
    // These orders live on the stack, so the list is emptied with Clear and must not delete them.
    CTeamOrder week, half;
    week.m_Order = Order(14, 1);
    half.m_Order = Order(13, 1);
    CList<CTeamOrder> list;
    list.AddUnique(&week);
    // The length is checked before the first slot is filled; otherwise a refused order would leave
    // the 24 slots of the entry booked.
    EXPECT_EQ(l->FillTimetable(list), -1);
    EXPECT_EQ(booked(), 0) << "nothing written past the week's end";
    list.Clear();
    list.AddUnique(&half);
    EXPECT_EQ(l->FillTimetable(list), 0);
    EXPECT_EQ(booked(), 12);
    EXPECT_EQ(l->m_pSchedule[0].m_pSlots[11], &half);
    list.Clear();
    l->FreeTimetable();
}

}  // namespace
