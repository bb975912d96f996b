// The order choices' names and types, and the actions on kidnapped persons.
#include <gtest/gtest.h>

#include <cstring>

#include "movement/vehicle_kinds.h"
#include "orders/game_commands.h"
#include "orders/order_choices.h"
#include "orders/person_actions.h"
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

class CaptiveActions : public GangTest {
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
    /// Another machine's command on the captive from gang `gang`, the bytes as given.
    static int Apply(int id, CHood* captive, int gang, uint8_t fists = 0, uint8_t intelligence = 0) {
        PersonActionArgs a;
        a.ref[0] = captive;
        a.gang = static_cast<uint8_t>(gang);
        a.byte0 = fists;
        a.byte1 = intelligence;
        auto r = MakePersonActionRecord(id, a);
        return ApplyRemotePersonAction(r.data(), static_cast<uint32_t>(r.size()));
    }
    /// A lieutenant of gang 2 with the skills.
    CLieutenant* Lieutenant(int fists, int intelligence) {
        auto* l = Make<CLieutenant>(m_Home);
        l->m_Skills[kFists] = static_cast<uint8_t>(fists);
        l->m_bIntelligence = static_cast<uint8_t>(intelligence);
        Gang(2)->m_Lieutenants.AddUnique(l);
        return l;
    }
};

TEST_F(CaptiveActions, TheBeatingWeighsTheRostersBestFistsAndIntelligenceNotTheRecordsBytes) {
    CTargetTracker* t = nullptr;
    CHood* captive = Captive(&t);
    Lieutenant(50, 10);
    Lieutenant(20, 100);
    EXPECT_EQ(Apply(kActAssaultCaptive, captive, 2, 255, 255), 1);
    EXPECT_EQ(t->m_nPressure, 11) << "fists 50, intelligence 100 of the gang's own lieutenants";
    EXPECT_EQ(captive->m_bLoyalty, 50);
    EXPECT_EQ(Apply(kActAssaultCaptive, captive, 3), 0) << "gang 3 holds no tracker on him";
    EXPECT_EQ(Apply(kActAssaultCaptive, captive, 4), 0) << "no gang 4";
    EXPECT_EQ(captive->m_bLoyalty, 50);
}

TEST_F(CaptiveActions, KillingAndReleasingACaptive) {
    CTargetTracker* killedRecord = nullptr;
    CHood* killed = Captive(&killedRecord);
    CHood* released = Captive();
    EXPECT_EQ(Apply(kActKillCaptive, killed, 2), 1);
    EXPECT_EQ(killedRecord->m_bState, 2);
    Gang(2)->PruneTrackers();
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 1);

    EXPECT_EQ(Apply(kActReleaseCaptive, released, 2), 1);
    EXPECT_EQ(released->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(released->m_dwMemberFlags.m_bCaptive, 0u);
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 0);
    EXPECT_EQ(Apply(kActReleaseCaptive, released, 2), 0) << "no tracker left";
}

}  // namespace
