// The orders that work a site: what a donation and a purchase settle, a protection round, the
// bombs a bombing uses and the goodwill an attack costs the block.
#include <gtest/gtest.h>

#include "gangster_crime_fixture.h"
#include "map/civic.h"

namespace {

class GangsterOrdersTest : public CrimeTest {
protected:
    /// The tile of class T in place of the map's tile at (x, y) for the test; put back by Restore.
    template <class T>
    T* Swap(int x, int y, T* tile) {
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        m_Swapped.push_back({&slot, slot});
        tile->m_X = static_cast<uint8_t>(x);
        tile->m_Y = static_cast<uint8_t>(y);
        slot = tile;
        return tile;
    }
    void TearDown() override {
        for (auto& [slot, old] : m_Swapped) *slot = old;
        CrimeTest::TearDown();
    }
    std::vector<std::pair<CMapTile**, CMapTile*>> m_Swapped;
};

TEST_F(GangsterOrdersTest, ADonationSoftensTheCityOnlyOnceMade) {
    CGangster* g = Party(1, 300, 0, m_Street);
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 8;
    o.m_nSeenBy = 400;
    o.m_TargetPos = At(2, 2);  // a corner block: the 11 x 11 blocks are clipped to the map
    Gang(1)->m_Cash = 1000;
    CPoliceChief* chief = m_City->m_pPoliceChief;
    chief->SetHostility(1, 1);
    m_City->m_pMayor->SetHostility(1, 100);
    CMapCell* corner = m_City->GetCell(0, 0);
    CMapCell* beyond = m_City->GetCell(6, 6);
    corner->m_District = 250;
    beyond->m_District = 10;
    o.SetStage(2);
    g->SettleDonation(o);
    EXPECT_EQ(Gang(1)->m_Cash, 1000) << "nothing before step 3";
    EXPECT_EQ(chief->GetHostility(1), 1);
    o.SetStage(3);
    g->SettleDonation(o);
    EXPECT_EQ(Gang(1)->m_Cash, 600);
    EXPECT_EQ(Gang(1)->m_anExpense[kOtherCosts], 400);
    EXPECT_EQ(chief->GetHostility(1), 0) << "1 x 95 / 100";
    EXPECT_EQ(m_City->m_pMayor->GetHostility(1), 95);
    EXPECT_EQ(corner->m_District, 255);
    EXPECT_EQ(beyond->m_District, 10);
}

TEST_F(GangsterOrdersTest, APurchaseWhereNothingWasBoughtFails) {
    CGangster* g = Party(1, 300, 0, m_Street);
    Gang(1)->m_Cash = 1000;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 6;
    o.m_nSeenBy = 300;
    o.m_TargetPos = m_Street;
    EXPECT_EQ(g->SettleBuying(o), 0) << "a street is no site";
    CMapPos site = At(m_Street.m_X, m_Street.m_Y + 1);
    CCharityBuilding charity;
    charity.SetSubType(2);
    Swap(site.m_X, site.m_Y, &charity);
    o.m_TargetPos = site;
    EXPECT_EQ(g->SettleBuying(o), 0);
    EXPECT_EQ(Gang(1)->m_Cash, 1000);
    EXPECT_EQ(Gang(1)->m_Charities.m_Count, 0);
}

TEST_F(GangsterOrdersTest, ABombComesFromTheTeamThenTheGangAndNeverBelowZero) {
    CGangster* g = Party(1, 300, 0, m_Street);
    CLieutenant* lt = Lieutenant(1, 310);
    g->m_pTeamLeader = lt;
    lt->m_Stock[5] = 1;
    Gang(1)->m_Stock[5] = 1;
    g->UseBomb();
    EXPECT_EQ(lt->m_Stock[5], 0);
    EXPECT_EQ(Gang(1)->m_Stock[5], 1);
    g->UseBomb();
    EXPECT_EQ(Gang(1)->m_Stock[5], 0);
    g->UseBomb();
    EXPECT_EQ(lt->m_Stock[5], 0);
    EXPECT_EQ(Gang(1)->m_Stock[5], 0);
}

struct GoodwillCase {
    int type, left;
};

TEST_F(GangsterOrdersTest, SmashingUpAndTorchingCostTheBlockGoodwill) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    int32_t id = 300;
    for (const GoodwillCase& c : {GoodwillCase{27, 2}, GoodwillCase{28, 0}}) {
        CGangster* g = Party(1, id += 10, 0, m_Street);
        g->m_Skills[kArson] = 63;
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = static_cast<uint8_t>(c.type);
        o.m_TargetPos = CMapPos(b->m_X, b->m_Y, 48, 48);
        o.SetStage(2);
        CMapCell* cell = m_City->GetCell(b->m_X / 5, b->m_Y / 5);
        cell->m_District = 10;
        g->StepAttackBuilding();
        EXPECT_EQ(cell->m_District, c.left) << c.type;
        EXPECT_TRUE(o.m_Flags & ORDER_DONE);
    }
}

TEST_F(GangsterOrdersTest, BombingPremisesAngersTheirGangWithoutACrime) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_Skills[kExplosives] = 63;
    CMapPos site = At(m_Street.m_X, m_Street.m_Y + 1);
    CBusinessPremises premises;
    Swap(site.m_X, site.m_Y, &premises);
    auto* owner = Hood<CGangster>(2, 310, site);
    premises.SetRunner(owner);
    Gang(2)->SetHostility(1, 0);
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 25;
    o.m_TargetPos = site;
    o.SetStage(2);
    const int events = m_City->m_pPoliceChief->m_CrimeEvents.m_Count;
    g->StepAttackBuilding();
    EXPECT_GE(Gang(2)->GetHostility(1), 100);
    EXPECT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, events);
    premises.SetRunner(nullptr);
    owner->RemoveFromTile();
}

TEST_F(GangsterOrdersTest, AProtectionVisitThatCannotUseTheDoorMarksTheSite) {
    CGangster* g = Party(1, 300, 0, m_Street);
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 7;
    o.m_TargetPos = m_Street;  // no door to use: the street itself
    CMapPos site = At(m_Street.m_X, m_Street.m_Y + 1);
    CBuilding doorless;
    Swap(site.m_X, site.m_Y, &doorless);
    o.m_TargetPos = site;
    o.SetStage(1);
    m_City->m_BuildingLayouts.assign(4096, CBuildingLayout{});
    g->StepCollectProtection();
    EXPECT_EQ(o.GetStage(), 0);
    EXPECT_TRUE(doorless.GetPlotFlags() & 2u) << "refused entry: the tour goes on";
}

}  // namespace

namespace {

TEST_F(GangsterOrdersTest, AKidnappingEndsWithTrackersOnlyAtTheBase) {
    m_City->m_pPlayerGang = Gang(1);
    CGangster* g = Party(1, 300, 0, m_Home);
    auto* hostage = Party(2, 310, 1, m_Home);
    hostage->m_dwMemberFlags.m_bHeld = 1;
    hostage->m_dwMemberFlags.m_bCaptive = 1;
    hostage->m_pCustodian = g;
    g->m_pTask->m_Order.m_Type = 20;
    g->m_pTask->m_Order.m_pTarget = hostage;

    g->SetPosition(East(3));
    g->CompleteKidnapping(hostage);
    EXPECT_EQ(Entries(3), 0u) << "away from the base";
    EXPECT_EQ(Gang(1)->m_Trackers.m_Count, 0);

    g->SetPosition(m_Home);
    hostage->m_pCustodian = nullptr;
    g->CompleteKidnapping(hostage);
    EXPECT_EQ(Gang(1)->m_Trackers.m_Count, 0) << "not his captive";

    hostage->m_pCustodian = g;
    g->CompleteKidnapping(hostage);
    EXPECT_EQ(Entries(3), 1u);
    EXPECT_EQ(Gang(1)->m_Trackers.m_Count, 2) << "the hostage and his hood";
    EXPECT_EQ(g->m_pTask->m_Order.GetStage(), 7);
    g->CompleteKidnapping(hostage);
    EXPECT_EQ(Gang(1)->m_Trackers.m_Count, 2) << "one tracker each";
    hostage->m_pCustodian = nullptr;
    hostage->m_Followers.Clear();
    m_City->m_pPlayerGang = nullptr;
}

TEST_F(GangsterOrdersTest, AnUnarmedKillerOfANonCitizenAssaultsInstead) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_WeaponKind = 0;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 26;
    o.m_pTarget = Hood(2, 310, East(3));
    g->StepAttackPerson();
    EXPECT_EQ(o.m_Type, 24);
    CGangster* armed = Party(1, 320, 0, m_Street);
    armed->m_pTask->m_Order.m_Type = 26;
    armed->m_pTask->m_Order.m_pTarget = Hood(2, 330, East(3));
    armed->StepAttackPerson();
    EXPECT_EQ(armed->m_pTask->m_Order.m_Type, 26);
}

}  // namespace

namespace {

TEST_F(GangsterOrdersTest, AProtectionRoundTakesWhatEachBusinessPays) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEntity* runner = b->GetRunner();
    ASSERT_TRUE(runner && runner->m_Kind == 15);
    CMapCell* cell = m_City->GetCell(b->m_X / 5, b->m_Y / 5);
    for (CMapTile* t : cell->m_pTiles)
        if (auto* other = dynamic_cast<CPlot*>(t); other && other != b) other->SetOwner(nullptr);
    for (bool pays : {true, false}) {
        CGangster* g = Party(1, pays ? 300 : 320, 0, m_Street);
        b->SetOwner(Gang(1));
        b->SetPlotFlags(0);
        b->SetProtection(50);
        b->SetArrears(0);
        b->SetCash(pays ? 1000 : 10);
        runner->SetHostility(1, 0);
        runner->SetAttitude(1, 250);
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 7;
        o.m_TargetPos = CMapPos(b->m_X, b->m_Y, 48, 48);
        o.SetStage(3);
        o.m_nParamA = static_cast<uint16_t>(m_City->m_CrimeKinds[7].m_nBaseEffort);
        const int events = m_City->m_pPoliceChief->m_CrimeEvents.m_Count;
        g->StepCollectProtection();
        EXPECT_EQ(g->m_WeekTakings, pays ? 50 : 0) << pays;
        EXPECT_EQ((b->GetPlotFlags() & 1u) != 0, pays) << "paid";
        EXPECT_EQ((b->GetPlotFlags() & 8u) != 0, !pays) << "refused";
        EXPECT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, events + (pays ? 0 : 1))
            << "only a refusing friend of the law reports";
        if (pays) {
            g->HandInTakings();
            EXPECT_EQ(Gang(1)->m_nTakings, 50);
            EXPECT_EQ(g->m_WeekTakings, 0);
        }
    }
}

}  // namespace
