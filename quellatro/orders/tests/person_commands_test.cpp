// The order choices' names and types, the go-straight order, the commands on kidnapped persons
// and the purchase of the accountant's vehicle.
#include <gtest/gtest.h>

#include <cstring>

#include "movement/vehicle_kinds.h"
#include "orders/order_choices.h"
#include "orders/person_commands.h"
#include "people/target_tracker.h"
#include "people/tests/gang_fixture.h"

namespace {

TEST(OrderChoices, NamesAndTheChoiceOfEachOrderType) {
    EXPECT_STREQ(GetOrderChoiceName(1), "Buy premises");
    EXPECT_STREQ(GetOrderChoiceName(24), "Audit");
    EXPECT_STREQ(GetOrderChoiceName(30), "Resume crime");
    EXPECT_STREQ(GetOrderChoiceName(13), GetOrderChoiceName(25)) << "two entries named Bribe";
    EXPECT_STREQ(GetOrderChoiceName(13), "Bribe");
    for (int outside : {0, 31, -1}) EXPECT_STREQ(GetOrderChoiceName(outside), "NOTHING") << outside;
    struct Case {
        int type, choice;
    } cases[] = {{0, 12}, {30, 12}, {36, 24}, {38, 26}, {39, 27}, {40, 28}, {41, 25}, {42, 30},
                 {43, 29}, {20, 17}, {31, 6}, {44, 0}, {-1, 0}, {3, 0},  {13, 0},  {16, 0}, {37, 0}};
    for (const Case& c : cases) EXPECT_EQ(COrderTargetOverlay::OrderTypeToChoice(c.type), c.choice) << c.type;
}

class PersonCommandsTest : public GangTest {
protected:
    /// A captive of gang 1 held by gang 2, with a tracker of gang 2 on him.
    CHood* Captive(CTargetTracker** tracker = nullptr) {
        CHood* c = Member(100 + static_cast<int32_t>(m_Made.size()));
        c->m_bLoyalty = 100;
        c->m_dwMemberFlags.m_bHeld = c->m_dwMemberFlags.m_bCaptive = 1;
        auto* t = new CTargetTracker;
        t->Setup(c, 2);
        Gang(2)->m_Trackers.AddUnique(t);
        if (tracker) *tracker = t;
        return c;
    }
};

TEST_F(PersonCommandsTest, GoingStraightEndsTheGame) {
    m_City->m_GameOver = 0;
    GoStraightCommand();
    EXPECT_EQ(m_City->m_GameOver, 4);
}

TEST_F(PersonCommandsTest, TheAssaultTakesThePartysBestFistsAndIntelligence) {
    CTargetTracker* t = nullptr;
    CHood* captive = Captive(&t);
    CHood* a = Make<CHood>(m_Home);
    CHood* b = Make<CHood>(m_Home);
    a->m_Skills[kFists] = 50;
    a->m_bIntelligence = 10;
    b->m_Skills[kFists] = 20;
    b->m_bIntelligence = 100;
    EXPECT_EQ(AssaultCaptive(Gang(2), captive, {a, b, nullptr}), 1);
    EXPECT_EQ(t->m_nPressure, 11) << "fists 50, intelligence 100";
    EXPECT_EQ(captive->m_bLoyalty, 50);
    EXPECT_EQ(AssaultCaptive(Gang(3), captive, {a}), 0) << "gang 3 holds no tracker on him";
}

TEST_F(PersonCommandsTest, KillingAndReleasingACaptive) {
    CTargetTracker* killedRecord = nullptr;
    CHood* killed = Captive(&killedRecord);
    CHood* released = Captive();
    EXPECT_EQ(KillCaptive(Gang(2), killed), 1);
    EXPECT_EQ(killedRecord->m_bState, 2);
    EXPECT_EQ(KillCaptive(Gang(2), killed), 0) << "the tracker let go of him";
    Gang(2)->PruneTrackers();
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 1);

    EXPECT_EQ(ReleaseCaptive(Gang(2), released), 1);
    EXPECT_EQ(released->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(released->m_dwMemberFlags.m_bCaptive, 0u);
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 0);
    EXPECT_EQ(ReleaseCaptive(Gang(2), released), 0);
}

TEST_F(PersonCommandsTest, TheGangBuysItsAccountantAVehicle) {
    EXPECT_EQ(BuyAccountantVehicle(Gang(1), VEHICLE_CHOICE_CAR, 500), 0) << "no accountant";
    CAccountant* a = Member<CAccountant>(300);
    Gang(1)->m_pAccountant = a;
    Gang(1)->m_Cash = 2000;
    struct Case {
        int choice, kind, model;
    } cases[] = {{VEHICLE_CHOICE_CAR, 13, 0}, {VEHICLE_CHOICE_ROADSTER, 13, 1}, {VEHICLE_CHOICE_TRUCK, 12, -1}};
    std::vector<CVehicle*> bought;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_EQ(BuyAccountantVehicle(Gang(1), c.choice, 500), 1);
        CVehicle* v = a->m_pVehicle;
        ASSERT_NE(v, nullptr);
        bought.push_back(v);
        EXPECT_EQ(v->m_Kind, c.kind);
        if (c.model >= 0) {
            EXPECT_EQ(static_cast<CCar*>(v)->m_Model, c.model);
        }
        EXPECT_NE(v->m_Flags & 4u, 0u);
    }
    EXPECT_EQ(Gang(1)->m_Cash, 2000 - 3 * 500);
    EXPECT_EQ(Gang(1)->m_Vehicles.m_Count, 2) << "the earlier vehicles went to the gang";
    EXPECT_EQ(BuyAccountantVehicle(Gang(1), 3, 500), 0);
    a->m_pVehicle = nullptr;
    Gang(1)->m_Vehicles.Clear();
    for (CVehicle* v : bought) {
        v->RemoveFromTile();
        delete v;
    }
}

}  // namespace
