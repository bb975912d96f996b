// Orders given on a generated game: the lieutenants page's order menu opens choices, targets
// are picked from the choices' own candidates and confirmed, and the queued orders read the
// same on every build of the same seed.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../city/tests/new_city_fixture.h"
#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "orders/order_lists.h"
#include "orders/roster_actions.h"
#include "orders/target_picker.h"
#include "orders/tests/order_menu.h"
#include "people/task.h"
#include "screens/game_screen.h"

namespace {

class OrdersNewCity : public NewCityFixture {
protected:
    /// A game screen on the lieutenants page of the first roster slot, its pickers ready.
    static std::unique_ptr<CGameScreen> LieutenantsPage() {
        auto screen = std::make_unique<CGameScreen>(0, 0, 640, 480);
        CGameScreen& s = *screen;
        s.m_OrderOverlay.Rebuild();
        s.PrepareOrderPickers();
        s.RefreshRoster();
        s.m_nLeftMode = 3;
        s.m_nLeftSlot = 0;
        return screen;
    }
    /// The script: three orders of the first lieutenant, picked as the player would, after two
    /// of the gang's free hoods joined his team so that it has the people for all three.
    std::string GiveOrders() {
        CGangLeader* gang = C().m_pPlayerGang;
        EXPECT_GE(gang->m_Members.m_Count, 2);
        for (int i = 0; i < 2 && gang->m_Members.m_Count > 0; ++i)
            JoinTeam(gang->m_Lieutenants.m_Head->m_Element, gang->m_Members.m_Head->m_Element);
        auto screen = LieutenantsPage();
        CGameScreen& s = *screen;
        EXPECT_GT(s.m_nRosterCount, 0);
        COrderTargetOverlay& o = s.m_OrderOverlay;
        auto open = [&](int page, int button) { ordermenu::Open(s, page, button); };
        auto confirm = [&] { ordermenu::Confirm(s); };
        auto firstOf = [&](int set, int* x, int* y) { return ordermenu::NthOfSet(o.Grid(set), 0, x, y); };
        int x = 0, y = 0;
        // Explore (page 1, button 2) a block of the explore targets, on the map.
        open(1, 2);
        EXPECT_EQ(o.m_nChoice, 10);
        if (firstOf(kTargetsExplore, &x, &y)) {
            o.m_SelectionGrid.SetBit(x, y);
            s.Notify(12, nullptr, 0);
        }
        EXPECT_EQ(o.m_asLines[2], "Territory selected");
        confirm();
        // Go to (page 1, button 4) a street.
        open(1, 4);
        if (firstOf(kTargetsStreet, &x, &y)) {
            o.m_SelectionGrid.SetBit(x, y);
            s.Notify(14, nullptr, 0);
        }
        EXPECT_EQ(o.m_asLines[1].substr(0, 5), "Go to");
        confirm();
        // Guard business (page 1, button 0) the first site the picker lists.
        open(1, 0);
        if (CTargetPicker& p = s.m_TargetPicker; p.m_bOpen && p.ShownCount() > 0) {
            p.m_nSelected = 0;
            p.m_bSelectionValid = 1;
            s.RunPickerSelection();
        }
        if (o.m_SelectionGrid.IsEmpty() && firstOf(kTargetsGuard, &x, &y)) {
            o.m_SelectionGrid.SetBit(x, y);
            s.OnOrderSelectionChanged();
        }
        confirm();
        // The queued orders.
        std::ostringstream dump;
        auto* l = dynamic_cast<CLieutenant*>(s.m_Roster[0].m_pLieutenant);
        EXPECT_NE(l, nullptr);
        if (l)
            ForEachTeamOrder(l, [&](COrder& q) {
                dump << int(q.m_Type) << " at " << q.m_TargetPos.m_X << ',' << q.m_TargetPos.m_Y << " area "
                     << q.m_Area.CountSet() << " people " << int(q.m_ParamB) << '\n';
            });
        s.SetOrderDialogOpen(0);
        s.FreeOrderPickers();
        o.Clear();
        return dump.str();
    }
};

TEST_F(OrdersNewCity, TheOrdersOfAScriptedPageFollowTheSeed) {
    ASSERT_EQ(Build(4242), 1);
    const std::string first = GiveOrders();
    EXPECT_EQ(first.substr(0, 5), "12 at") << first;
    EXPECT_NE(first.find("\n0 at"), std::string::npos) << first;
    EXPECT_NE(first.find("\n1 at"), std::string::npos) << first;
    ASSERT_EQ(Build(4242), 1);
    EXPECT_EQ(GiveOrders(), first);
}

// A free site bought: once the purchase settles at the week end the site is the player's, and
// "Set up business" is offered on it.
TEST_F(OrdersNewCity, AFreeSiteBoughtOffersSetUpBusiness) {
    ASSERT_EQ(Build(4242), 1);
    auto screen = LieutenantsPage();
    CGameScreen& s = *screen;
    COrderTargetOverlay& o = s.m_OrderOverlay;
    ASSERT_GT(s.m_nRosterCount, 0);
    EXPECT_EQ(o.m_abButtonStates[1], 2) << "no site of the player's yet";
    // Buy premises (page 0, button 0) on a free site.
    auto open = [&](int button) { ordermenu::Open(s, 0, button); };
    open(0);
    ASSERT_EQ(o.m_nChoice, 1);
    const CBitGrid& targets = o.Grid(kTargetsPurchase);
    int sx = -1, sy = -1;
    for (int y = 0; y < targets.GetHeight() && sx < 0; ++y)
        for (int x = 0; x < targets.GetWidth() && sx < 0; ++x)
            if (CMapTile* t = g_pCity->GetTile(x, y); targets.TestBit(x, y) && t && t->GetKind() == kTilePlot) sx = x, sy = y;
    ASSERT_GE(sx, 0) << "a free site on offer";
    o.m_SelectionGrid.SetBit(sx, sy);
    s.OnOrderSelectionChanged();
    ordermenu::Confirm(s);
    auto* l = dynamic_cast<CLieutenant*>(s.m_Roster[0].m_pLieutenant);
    ASSERT_NE(l, nullptr);
    COrder* bought = nullptr;
    ForEachTeamOrder(l, [&](COrder& q) {
        if (q.m_Type == 6) bought = &q;
    });
    ASSERT_NE(bought, nullptr) << "the purchase queued";
    s.SetOrderDialogOpen(0);
    // The week end settles it.
    g_pCity->m_pPlayerGang->m_Cash += bought->m_nSeenBy;
    ASSERT_EQ(l->SettleBuying(*bought), 1);
    o.Rebuild();
    EXPECT_EQ(g_pCity->GetTile(sx, sy)->IsRunByPlayer(), 1) << "the land is the gang's";
    EXPECT_EQ(o.m_abButtonStates[1], 0) << "Set up business offered";
    open(1);
    EXPECT_EQ(o.m_nChoice, 2);
    EXPECT_EQ(o.m_asLines[1], "Set up business");
    EXPECT_EQ(o.m_asLines[2], "Select location");
    s.SetOrderDialogOpen(0);
    s.FreeOrderPickers();
    o.Clear();
}

}  // namespace

namespace {

// A donation carries the land value of the person's home and is paid from the gang's cash: the
// team refuses it while the cash, less what the other teams' queued orders already spend, is
// short of the amount, and queues it once the cash covers it.
TEST_F(OrdersNewCity, ADonationQueuesOnlyWhenTheCashCoversItsAmount) {
    ASSERT_EQ(Build(4242), 1);
    auto screen = LieutenantsPage();
    CGameScreen& s = *screen;
    COrderTargetOverlay& o = s.m_OrderOverlay;
    ASSERT_GT(s.m_nRosterCount, 0);
    auto* l = dynamic_cast<CLieutenant*>(s.m_Roster[0].m_pLieutenant);
    ASSERT_NE(l, nullptr);
    CGangLeader* gang = g_pCity->m_pPlayerGang;
    const std::vector<CEntity*> people = o.Candidates(kTargetsDonation);
    ASSERT_FALSE(people.empty()) << "church people on offer";
    CEntity* target = people[0];
    auto queued = [&] {
        std::vector<COrder> orders;
        ForEachTeamOrder(l, [&](COrder& q) { orders.push_back(q); });
        return orders;
    };
    // Donate (page 0, button 6), the person chosen, OK.
    auto donate = [&] {
        ordermenu::Open(s, 0, 6);
        EXPECT_EQ(o.m_nChoice, 7);
        s.SetOrderTargetPerson(target);
        EXPECT_EQ(o.m_abFullStates[5], 0) << "OK enabled";
        ordermenu::Confirm(s);
    };
    gang->m_Cash = 0;
    donate();
    EXPECT_TRUE(queued().empty());
    const int32_t amount = o.m_nCost;
    ASSERT_GT(amount, 0);
    EXPECT_EQ(o.m_asLines[3], "$" + std::to_string(amount));
    struct Case {
        int32_t cash;
        bool queues;
    };
    for (const Case c : {Case{amount - 1, false}, Case{amount, true}}) {
        gang->m_Cash = c.cash;
        s.SetOrderDialogOpen(0);
        donate();
        const std::vector<COrder> orders = queued();
        ASSERT_EQ(orders.size(), c.queues ? 1u : 0u) << c.cash;
        if (!c.queues) {
            EXPECT_EQ(o.m_bFullCard, 1) << "the card stays open on the refused order";
            continue;
        }
        EXPECT_EQ(orders[0].m_Type, 8);
        EXPECT_EQ(orders[0].m_nSeenBy, amount);
        EXPECT_EQ(orders[0].m_pTarget, static_cast<CMapObject*>(target));
        EXPECT_EQ(o.m_bFullCard, 0) << "the card shows the queued order";
        EXPECT_EQ(o.m_asLines[3], "$" + std::to_string(amount));
    }
    s.SetOrderDialogOpen(0);
    s.FreeOrderPickers();
    o.Clear();
}

}  // namespace
