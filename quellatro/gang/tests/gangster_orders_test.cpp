// The orders that work a site: what a donation and a purchase settle, a protection round, the
// bombs a bombing uses and the goodwill an attack costs the block; an assault at a workplace and
// an extortion tour carried out tick by tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "gangster_crime_fixture.h"
#include "ai/rival_intel.h"
#include "city/economy.h"
#include "map/civic.h"
#include "movement/vehicle_kinds.h"
#include "people/newspaper_editor.h"
#include "map/street_tile.h"
#include "shell/sound_events.h"
#include "shell/tests/loaded_sound_stage.h"

namespace {

class GangsterOrdersTest : public CrimeTest {
protected:
    /// The street nearest the building's entrance, where a party starts its way in.
    CMapPos StreetBy(const CBuilding* b) const {
        int x = b->m_X, y = b->m_Y;
        GetEntrancePosition(x, y);
        CMapPos at = At(x, y);
        at.FindNearestStreet();
        return at;
    }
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
    // Given by a business: every person keeps 90 % of his hostility, and a citizen who runs a
    // place within the blocks around loses 30 more.
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEntity* runner = b->GetRunner();
    ASSERT_TRUE(runner && runner->m_Kind == 15);
    CPerson* walker = Walker(m_Street, 1, 100, 0);
    m_City->m_Civilians.AddUnique(walker);
    runner->SetHostility(1, 100);
    o.m_TargetPos = At(b->m_X, b->m_Y);
    g->SettleDonation(o);
    m_City->m_Civilians.Remove(walker);
    EXPECT_EQ(walker->GetHostility(1), 90);
    EXPECT_EQ(runner->GetHostility(1), 60);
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

// A business bought is paid from the gang's cash, joins its owned buildings and is run by the
// gangster who bought it; a notable one is in the week's report, and its citizen resident, sent
// away, thinks less of the gang.
TEST_F(GangsterOrdersTest, ABusinessBoughtIsPaidListedRunAndReported) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    b->SetBusinessType(139);
    CEntity* resident = b->GetRunner();
    ASSERT_TRUE(resident && resident->m_Kind == 15);
    resident->SetHostility(1, 100);
    resident->SetFavour(1, 100);
    CGangster* g = Party(1, 300, 0, StreetBy(b));
    Gang(1)->m_Cash = 1000;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 6;
    o.m_nSeenBy = 300;
    o.m_TargetPos = CMapPos(b->m_X, b->m_Y, 48, 48);
    const size_t reported = Entries(13);
    EXPECT_EQ(g->SettleBuying(o), 1);
    EXPECT_EQ(Gang(1)->m_Cash, 700);
    EXPECT_EQ(Gang(1)->m_anExpense[kPurchases], 300);
    EXPECT_TRUE(ListContains(Gang(1)->m_OwnedBuildings, static_cast<CMapTile*>(b)));
    EXPECT_EQ(b->GetRunner(), static_cast<CEntity*>(g));
    EXPECT_TRUE(g->m_GangsterFlags & GANGSTER_RUNS_BUSINESS);
    EXPECT_EQ(Entries(13), reported + 1) << "the purchase in the report";
    EXPECT_EQ(resident->GetHostility(1), 50);
    EXPECT_EQ(resident->GetFavour(1), 36);
}

TEST_F(GangsterOrdersTest, EmptyLandBoughtIsTheGangsAndPaidFor) {
    CGangster* g = Party(1, 300, 0, m_Street);
    Gang(1)->m_Cash = 1000;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 6;
    o.m_nSeenBy = 300;
    CPlot* land = nullptr;
    for (int y = 0; y < m_City->GetBlocksHigh() * 5 && !land; ++y)
        for (int x = 0; x < m_City->GetBlocksWide() * 5 && !land; ++x)
            if (auto* p = dynamic_cast<CPlot*>(m_City->GetTile(x, y)); p && p->GetKind() == kTilePlot && !p->GetRunner())
                land = p, o.m_TargetPos = At(x, y);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(g->SettleBuying(o), 1);
    EXPECT_EQ(land->GetRunner(), static_cast<CEntity*>(Gang(1))) << "the leader runs the land";
    EXPECT_EQ(land->IsRunByGang(Gang(1)->m_GangNumber), 1);
    EXPECT_EQ(Gang(1)->m_Cash, 700);
    EXPECT_EQ(Gang(1)->m_anExpense[kPurchases], 300);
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

// A bombing holds off while the law watches, its bomb still in stock: from across the street
// while an officer is in sight, inside while an officer there outclasses the bomber's
// explosives. Unwatched the bomb goes off and the gang's bomb is used.
TEST_F(GangsterOrdersTest, NoBombIsUsedWhileTheLawWatches) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    const CMapPos site(b->m_X, b->m_Y, 48, 48);
    const struct {
        bool inside, watched;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    int32_t id = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inside ? "inside" : "outside") << (c.watched ? ", watched" : ""));
        CGangster* g = Party(1, id += 10, 0, c.inside ? site : m_Street);
        g->m_Skills[kExplosives] = 10;
        Gang(1)->m_Stock[5] = 1;
        CPoliceman* cop = c.watched ? Policeman(c.inside ? site : East(2)) : nullptr;
        if (cop) cop->m_Skill = 200;  // 200 / 4 outclasses explosives of 10
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 25;
        o.m_TargetPos = site;
        if (c.inside) {
            o.m_Flags |= ORDER_FOUR_STAGES;
            o.SetStage(3);
            o.m_nParamA = 0;  // the work inside done
            g->StepAttackBuilding();
        } else {
            o.SetStage(1);
            g->StepAttackBuilding();
            EXPECT_EQ(o.GetStage(), c.watched ? 1 : 2) << "waits while watched";
            if (!c.watched) g->StepAttackBuilding();  // the throw
        }
        EXPECT_EQ(Gang(1)->m_Stock[5], c.watched ? 1 : 0);
        if (cop) cop->RemoveFromTile();
        g->RemoveFromTile();
    }
}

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

// A bribe offered to a walker in the street: the party meets him as a group; while he is not
// yet waiting beside them the party waits 166 ticks by him and nothing is paid; once he waits,
// the offer is made and taken.
TEST_F(GangsterOrdersTest, AStreetBribeWaitsBesideTheWalkerUntilHeWaits) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_Skills[kIntimidation] = 100;
    g->m_bIntelligence = 100;
    CPerson* walker = Walker(East(1), 1, 0, 0);
    Gang(1)->m_Cash = 1000;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 17;
    o.m_pTarget = walker;
    o.m_nSeenBy = 200;
    g->StepBribe();
    ASSERT_EQ(o.GetStage(), 1) << "met in the street";
    ASSERT_NE(g->m_pGroup, nullptr);
    walker->m_pTask->m_Steps.Clear();
    g->m_pTask->m_Steps.Clear();
    g->StepBribe();
    CAction* front = g->FrontStep();
    ASSERT_TRUE(front && front->m_Kind == GOAL_WAIT_NEAR);
    EXPECT_EQ(front->m_Data.m_WaitNear.m_nDuration, 166);
    EXPECT_EQ(front->m_Data.m_WaitNear.m_pTarget, walker);
    EXPECT_EQ(Gang(1)->m_Cash, 1000) << "nothing offered yet";
    EXPECT_FALSE(o.m_Flags & ORDER_DONE);
    walker->m_pTask->m_Steps.PushFrontWaitFor(0, 50, g);
    g->StepBribe();
    EXPECT_EQ(Gang(1)->m_Cash, 800) << "paid once he waits";
    EXPECT_EQ(o.GetStage(), 4);
    EXPECT_TRUE(o.m_Flags & ORDER_DONE);
    EXPECT_TRUE(walker->HasGangMark(1));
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

// Settled takings go to the team, which hands them to the gang at the week's end; a gangster
// without a team has no one to do that, so the gang takes them at once, and only once.
TEST_F(GangsterOrdersTest, SettledTakingsReachTheGangsCashWithOrWithoutATeam) {
    for (bool inTeam : {true, false}) {
        CGangster* g = Party(1, inTeam ? 300 : 320, 0, m_Street);
        CLieutenant* team = inTeam ? Lieutenant(1, 310) : nullptr;
        g->m_pTeamLeader = team;
        const int32_t cash = Gang(1)->m_Cash, crooked = Gang(1)->m_anIncome[kIllegalIncome];
        const int32_t week = Gang(1)->m_nTakings;
        g->m_WeekTakings = 70;
        g->HandInTakings();
        EXPECT_EQ(g->m_WeekTakings, 0) << inTeam;
        EXPECT_EQ(Gang(1)->m_nTakings, week + 70) << inTeam;
        if (team) {
            EXPECT_EQ(team->m_ProtectionTakings, 70);
            EXPECT_EQ(Gang(1)->m_Cash, cash) << "not before the team's week";
            team->NewWeek();
        }
        EXPECT_EQ(Gang(1)->m_anIncome[kIllegalIncome], crooked + 70) << inTeam;
        EXPECT_EQ(Gang(1)->m_Cash, cash + 70) << inTeam;
        // The gangster's own week finds nothing more to hand in.
        g->m_pTeamLeader = nullptr;
        g->NewWeek();
        EXPECT_EQ(Gang(1)->m_Cash, cash + 70) << inTeam;
    }
}

// Takings handed in, by a gangster's own settling or by a team member's report to his
// lieutenant, add to the gang's protection total, a raid's to its raid total: the totals a
// rival's estimate of the gang's income reads.
TEST_F(GangsterOrdersTest, HandedInTakingsFillTheGangsProtectionAndRaidTotals) {
    CGangLeader* gang = Gang(1);
    CLieutenant* team = Lieutenant(1, 310);
    CGangster* g = Party(1, 300, 0, m_Street);
    struct Case {
        int orderType;  // 0: the gangster's own settling
        bool raid;
        int total;
    };
    for (const Case& c : {Case{0, false, CGangLeader::kProtectionTotal}, Case{0, true, CGangLeader::kRaidTotal},
                          Case{7, false, CGangLeader::kProtectionTotal}, Case{18, false, CGangLeader::kProtectionTotal},
                          Case{21, true, CGangLeader::kRaidTotal}}) {
        for (int32_t& w : gang->m_GroupWords) w = 0;
        g->m_WeekTakings = 40;
        if (c.orderType == 0) {
            g->m_pTeamLeader = nullptr;
            g->HandInTakings(c.raid);
        } else {
            COrder report;
            report.m_Type = static_cast<uint8_t>(c.orderType);
            team->OnOrderReport(report, g);
        }
        EXPECT_EQ(g->m_WeekTakings, 0) << c.orderType;
        EXPECT_EQ(gang->m_GroupWords[c.total], 40) << c.orderType << " " << c.raid;
        EXPECT_EQ(gang->m_GroupWords[CGangLeader::kProtectionTotal + CGangLeader::kRaidTotal - c.total], 0)
            << "only the one total " << c.orderType;
    }
    CRivalIntel intel;
    EXPECT_EQ(intel.RateIncome(1), 40) << "the raid total seen by a rival";
    for (int32_t& w : gang->m_GroupWords) w = 0;
}

// The round asks the businesses on the block's nine inner places (offsets 1 to 3), the main
// tile of each larger building once; a block whose main tile stands on the third row or column
// was never asked when the round read the block's first three rows and columns.
TEST_F(GangsterOrdersTest, AProtectionRoundAsksEveryBusinessOnTheBlocksInnerPlaces) {
    CMapCell* cell = nullptr;
    std::vector<CBuilding*> owned;
    for (int by = 1; by + 1 < m_City->GetBlocksHigh() && !cell; ++by)
        for (int bx = 1; bx + 1 < m_City->GetBlocksWide() && !cell; ++bx) {
            CMapCell* c = m_City->GetCell(bx, by);
            std::vector<CBuilding*> mains;
            bool farPlace = false;
            for (int tx = 1; tx <= 3; ++tx)
                for (int ty = 1; ty <= 3; ++ty) {
                    auto* b = dynamic_cast<CBuilding*>(c->At(tx, ty));
                    if (!b || b->GetLinkedBuilding() || (b->GetKind() != kTileBusiness && b->GetKind() != kTileCivilian))
                        continue;
                    if (!b->GetRunner() || b->GetRunner()->m_Kind != 15) continue;
                    mains.push_back(b);
                    farPlace |= tx == 3 || ty == 3;
                }
            if (farPlace) cell = c, owned = mains;
        }
    ASSERT_NE(cell, nullptr) << "a block with a business on its third inner row or column";
    CGangster* g = Party(1, 300, 0, m_Street);
    for (CMapTile* t : cell->m_pTiles)
        if (auto* p = dynamic_cast<CPlot*>(t)) p->SetOwner(nullptr);
    for (CBuilding* b : owned) {
        b->SetOwner(Gang(1));
        b->SetPlotFlags(0);
        b->SetProtection(50);
        b->SetArrears(0);
        b->SetCash(1000);
        b->GetRunner()->SetHostility(1, 0);
    }
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 7;
    o.m_TargetPos = CMapPos(owned.front()->m_X, owned.front()->m_Y, 48, 48);
    o.SetStage(3);
    o.m_nParamA = static_cast<uint16_t>(m_City->m_CrimeKinds[7].m_nBaseEffort);
    // The player's gang, so that the round's reply is heard (the stage moves the working
    // folder; it is put back).
    const std::filesystem::path folder = std::filesystem::current_path();
    auto stage = std::make_unique<LoadedSoundStage>();
    ASSERT_EQ(stage->loaded, 1);
    m_City->m_pPlayerGang = Gang(1);
    const int events = m_City->m_pPoliceChief->m_CrimeEvents.m_Count;
    g->StepCollectProtection();
    const std::string reply = stage->manager.PendingSpeech(1) ? stage->manager.PendingSpeech(1) : "";
    m_City->m_pPlayerGang = nullptr;
    stage.reset();
    std::filesystem::current_path(folder);
    EXPECT_EQ(g->m_WeekTakings, 50 * static_cast<int32_t>(owned.size()));
    for (CBuilding* b : owned) {
        EXPECT_EQ(b->GetPlotFlags() & 1u, 1u) << "paid at " << b->m_X << "," << b->m_Y;
        EXPECT_EQ(b->GetCash(), 950);
    }
    EXPECT_TRUE(reply == "OkWeak1" || reply == "OkWeak2" || reply == "OkWeak3" || reply == "OkWeak4")
        << "every business paid: " << reply;
    EXPECT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, events) << "no crime";
}

}  // namespace

namespace {

// Recruiting: the people for hire on the sites of an area, and one person followed and asked.
class GangsterRecruitTest : public GangsterOrdersTest {
protected:
    /// A person for hire (of no gang) at the place, with the bytes the thresholds read.
    CHood* ForHire(int32_t id, const CMapPos& at, int hostility, int skill) {
        CHood* h = Hood(15, id, at);
        h->m_bIntelligence = 0;
        for (uint8_t& s : h->m_Skills) s = static_cast<uint8_t>(skill);
        h->SetHostility(1, hostility);
        m_City->m_HirePool.AddUnique(h);
        return h;
    }
    void TearDown() override {
        // The fixture owns the people: the city's pool must not free them.
        for (CGangMember* m : m_Mine) m_City->m_HirePool.Remove(m);
        GangsterOrdersTest::TearDown();
    }
    std::vector<CGangMember*> m_Mine;
};

TEST_F(GangsterRecruitTest, TheThresholdsFollowCourageHostilityAbilityAndManpower) {
    CGangster* g = Party(1, 300, 0, m_Street);
    const int m = Gang(1)->GetManpower();
    ASSERT_LE(m + 46, 63) << "a gang small enough for a hood to be abler than it";
    struct Case {
        const char* what;
        int courage, hostility, skill;
        bool joins;
    };
    // K1 80, K2 20, K3 45: a hood's best ability may reach (80 + courage) / 4 and manpower + 45,
    // his average manpower + 20.
    for (const Case& c : {Case{"hostility at the courage line", 0, 128, 0, true},
                          Case{"hostility above it", 0, 129, 0, false},
                          Case{"a hood abler than the recruiter's nerve", 0, 0, 21, false},
                          Case{"as able as it", 4, 0, 21, true},
                          Case{"abler than the gang's manpower", 255, 0, m + 46, false}}) {
        SCOPED_TRACE(c.what);
        g->m_bIntelligence = static_cast<uint8_t>(c.courage);
        CHood* h = ForHire(400 + static_cast<int32_t>(m_Mine.size()), East(2), c.hostility, c.skill);
        m_Mine.push_back(h);
        EXPECT_EQ(g->TryRecruit(h), c.joins ? 1 : 0);
        EXPECT_EQ(ListContains(Gang(1)->m_Candidates, static_cast<CGangMember*>(h)) != 0, c.joins);
        EXPECT_EQ(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(h)) != 0, !c.joins);
        EXPECT_EQ(h->GetGang(), c.joins ? 1 : 15);
        Gang(1)->m_Candidates.Remove(h);
    }
    EXPECT_EQ(g->TryRecruit(Hood(2, 450, East(2))), 0) << "a member of a gang is not for hire";
}

TEST_F(GangsterRecruitTest, ASiteGivesAtMostFiveRecruits) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    const CMapPos site(b->m_X, b->m_Y, 48, 48);
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_bIntelligence = 200;
    for (int i = 0; i < 7; ++i) m_Mine.push_back(ForHire(400 + i, site, 0, 0));
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 15;
    o.m_Area.Resize(200, 160);
    o.m_Area.SetBit(site.m_X, site.m_Y);
    o.m_TargetPos = site;
    g->SetPosition(site);
    o.SetStage(3);
    o.m_nParamA = 1;
    g->StepRecruit();
    EXPECT_EQ(o.m_nSeenBy, 5);
    EXPECT_EQ(Gang(1)->m_Candidates.m_Count, 5);
    EXPECT_EQ(o.GetStage(), 4);
    g->StepRecruit();
    EXPECT_EQ(o.GetStage(), 0) << "the timed work over, the next site";
    EXPECT_FALSE(o.m_Area.TestBit(site.m_X, site.m_Y));
    g->SettleWeekOrders();
}

TEST_F(GangsterRecruitTest, APersonAskedJoinsByHostilityAndContentmentAgainstCourage) {
    struct Case {
        const char* what;
        int gang, loyalty;
        bool joins;
    };
    // Courage 100: the line is 178; hostility 100.
    for (const Case& c : {Case{"a content member of a gang", 2, 200, false},
                          Case{"a discontent one", 2, 20, true},
                          Case{"a person of no gang, content or not", 15, 200, true}}) {
        SCOPED_TRACE(c.what);
        const size_t leavers = Entries(1);
        CGangster* g = Party(1, 300 + 20 * static_cast<int32_t>(m_Mine.size()), 0, m_Street);
        g->m_bIntelligence = 100;
        CHood* p = Hood(c.gang, 500 + static_cast<int32_t>(m_Mine.size()), East(1));
        m_Mine.push_back(p);
        p->m_bLoyalty = static_cast<uint8_t>(c.loyalty);
        p->SetHostility(1, 100);
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 15;
        o.m_pTarget = p;
        o.SetStage(1);
        g->StepRecruit();
        EXPECT_TRUE(o.m_Flags & ORDER_DONE);
        EXPECT_EQ(o.GetStage(), c.joins ? 2 : 1);
        EXPECT_EQ(ListContains(Gang(1)->m_Candidates, static_cast<CGangMember*>(p)) != 0, c.joins);
        EXPECT_EQ(p->m_dwMemberFlags.m_bForceLeave, c.joins ? 1u : 0u) << "he leaves his gang at the week's end";
        EXPECT_EQ(Entries(1), leavers + (c.joins ? 1 : 0));
        const int demand = p->m_nWageDemand;
        g->SettleWeekOrders();
        EXPECT_EQ(p->m_nWageDemand, demand + (c.joins && c.gang != 15 ? 50 : 0));
        Gang(1)->m_Candidates.Remove(p);
    }
}

}  // namespace

namespace {

TEST_F(GangsterOrdersTest, SettingUpPremisesPutsTheBusinessOnTheLandWithItsDoorAndValue) {
    CMapPos land;
    for (int y = 5; y < 155 && land.m_X < 0; ++y)
        for (int x = 5; x < 195 && land.m_X < 0; ++x)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kTilePlot) land = At(x, y);
    ASSERT_GE(land.m_X, 0) << "the city has empty land";
    CGangster* g = Party(1, 300, 0, m_Street);
    Gang(1)->m_Cash = 5000;
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 9;
    o.m_TargetPos = land;
    o.m_ParamD = kTilePremises;
    o.m_ParamE = 3;
    o.m_nSeenBy = 1200;
    o.m_PosB = m_Street;
    ASSERT_EQ(g->SettleSetUp(o), 1);
    auto* p = dynamic_cast<CBusinessPremises*>(m_City->GetTile(land.m_X, land.m_Y));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_BusinessType, 3);
    EXPECT_EQ(p->GetRunner(), g);
    EXPECT_EQ(p->m_Word, 1200) << "the money put in";
    EXPECT_EQ(p->m_FrontPos.m_X, m_Street.m_X);
    EXPECT_TRUE(ListContains(Gang(1)->m_Premises, static_cast<CMapTile*>(p)));
    EXPECT_EQ(Gang(1)->m_Cash, 5000) << "the caller pays";
    EXPECT_EQ(g->SettleSetUp(o), 0) << "no land left to build on";
    Gang(1)->m_Premises.Remove(p);
    p->SetRunner(nullptr);
}

}  // namespace

namespace {

// A raid's haul: the money always, and with a car the stock, dearest goods first, then what the
// building's value gives while the car has room; nothing but a business gives anything.
struct RaidCase {
    const char* name;
    int capacity;  ///< 0: no car
    int loaded;    ///< crates already in the car
    bool business;
    int crates;                ///< in the car after the raid, -1: the stock plus the value's share
    uint16_t stockAfter[3];    ///< hundredths of a crate, first to third goods
};

TEST_F(GangsterOrdersTest, ARaidTakesTheMoneyAndWhatTheCarHasRoomFor) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEconomicsRecord* rec = b->Record();
    ASSERT_NE(rec, nullptr);
    const uint8_t goods[3] = {rec->m_abGoods[0], rec->m_abGoods[1], rec->m_abGoods[2]};
    std::fill(std::begin(rec->m_abGoods), std::end(rec->m_abGoods), uint8_t{1});
    const RaidCase cases[] = {
        {"without a car: money only", 0, 0, true, 0, {300, 150, 100}},
        {"a car of four: third, second, then one of the first", 4, 0, true, 4, {200, 0, 0}},
        {"a full car takes no goods", 4, 4, true, 4, {300, 150, 100}},
        {"a truck: all the stock and the value's crates", 12, 0, true, -1, {0, 0, 0}},
        {"a street tile gives nothing", 12, 0, false, 0, {300, 150, 100}},
    };
    for (const RaidCase& c : cases) {
        SCOPED_TRACE(c.name);
        b->m_Stock[0] = 300;
        b->m_Stock[1] = 150;  // a part crate counts as one
        b->m_Stock[2] = 100;
        b->m_Profit = 100;
        CGangster* g = Party(1, 400, 0, m_Street);
        CVehicleKindRecord kind;
        kind.m_CrateLimit = static_cast<uint8_t>(c.capacity);
        CCar* car = c.capacity ? Keep(new CCar) : nullptr;
        if (car) {
            car->m_pKind = &kind;
            car->m_Crates = static_cast<uint8_t>(c.loaded);
            g->m_pCar = car;
        }
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 21;
        o.m_TargetPos = c.business ? CMapPos(b->m_X, b->m_Y, 48, 48) : m_Street;
        o.SetStage(3);
        o.m_nParamA = 0;
        g->StepRaid();
        EXPECT_TRUE(o.m_Flags & ORDER_DONE);
        if (c.business) {
            EXPECT_GT(g->m_WeekTakings, 0);
            EXPECT_EQ(g->m_WeekTakings, o.m_nSeenBy) << "the loot is the order's amount";
        } else {
            EXPECT_EQ(g->m_WeekTakings, 0);
        }
        if (car) {
            const int expected = c.crates >= 0 ? c.crates : 6 + std::min(6, b->GetDistrictValue() / 400 + 1);
            EXPECT_EQ(car->m_Crates, expected);
            g->m_pCar = nullptr;
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b->m_Stock[k], c.stockAfter[k]) << "goods " << k + 1;
        b->SetMark(static_cast<uint8_t>(b->GetMark() & ~0x50u));
    }
    std::copy(std::begin(goods), std::end(goods), rec->m_abGoods);
}

}  // namespace

namespace {

// An assault or a killing ordered on the citizen who runs a business, met at his workplace,
// carried out tick by tick: the party walks to the building and goes in; a beating takes the
// unowned place for the gang with the blow's cue, a killing leaves the citizen dead with the
// shot's cue. Either way the crime reaches the chief's list once, with the gangster as its
// perpetrator, and the editor whose beat covers the place takes the story. The victim is the
// runner the city made, a person who never walks the streets.
TEST_F(GangsterOrdersTest, AnAttackOnACitizenAtHisWorkplaceIsHeardAndEndsInTheChiefsListAndTheNews) {
    // Sound on, to hear the cues (the stage moves the working folder; it is put back).
    const std::filesystem::path folder = std::filesystem::current_path();
    auto stage = std::make_unique<LoadedSoundStage>();
    ASSERT_EQ(stage->loaded, 1);
    CBuilding* work = Business();
    ASSERT_NE(work, nullptr);
    auto* editor = new CNewspaperEditor;
    m_City->m_Editors.AddUnique(editor);
    CPoliceChief* chief = m_City->m_pPoliceChief;
    const struct {
        uint8_t type;
        std::set<int> cue;  // kind 3: the punch sounds; kind 6: the shot
    } cases[] = {{24, {48, 64, 67, 68}}, {26, {45}}};
    int32_t id = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        chief->m_CrimeEvents.DeleteAll();
        editor->m_Stories.RemoveAll();
        stage->manager.StopAll();
        work->SetOwner(nullptr);
        work->SetPlotFlags(0);
        CEntity* victim = work->GetRunner();
        ASSERT_NE(victim, nullptr);
        ASSERT_EQ(victim->m_Kind, 15);
        ASSERT_EQ(dynamic_cast<CPerson*>(victim), nullptr) << "no walker";
        ASSERT_EQ(victim->m_HomeX, work->m_X);
        victim->SetHostility(1, 0);
        victim->SetFavour(1, 0);
        // The party starts on the street by the door.
        CGangster* g = Party(1, id, 0, StreetBy(work));
        id += 10;
        g->m_Skills[kFists] = 200;  // 200 x 8 / 8 beats the citizen's 16
        g->m_WeaponKind = c.type == 26 ? 1 : 0;
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = c.type;
        o.m_pTarget = victim;
        o.m_TargetPos = victim->m_Pos;
        int ticks = 0;
        for (; ticks < 4000 && g->m_pTask && g->m_pTask->m_Order.m_Type == c.type; ++ticks) g->Tick();
        EXPECT_LT(ticks, 4000) << "the order ends";
        ASSERT_EQ(chief->m_CrimeEvents.m_Count, 1) << "after " << ticks << " ticks, at " << g->m_Pos.m_X << ","
                                                   << g->m_Pos.m_Y;
        EXPECT_GT(ticks, 10) << "walked there first";
        CCrimeEvent* e = chief->m_CrimeEvents.m_Head->m_Element;
        ASSERT_GE(e->m_PerpCount, 1);
        EXPECT_EQ(e->m_pPerps[0], g);
        EXPECT_EQ(e->m_Gang, 1);
        EXPECT_TRUE(ListContains(editor->m_Stories, e)) << "the local paper has it";
        if (c.type == 24) {
            EXPECT_TRUE(victim->IsAlive()) << "beaten, not killed";
            // The beating won: the unowned workplace is the gang's, marked as taken by force.
            EXPECT_EQ(work->GetOwner(), g->m_pBoss);
            EXPECT_TRUE(work->GetPlotFlags() & 16u);
        } else {
            EXPECT_FALSE(victim->IsAlive());
        }
        bool heard = false;
        for (const CSoundEvent* s = stage->manager.FirstEvent(); s; s = s->m_pNextEvent)
            heard |= c.cue.count(s->m_SampleId) && s->m_X == g->m_Pos.m_X * MAP_SUB_UNITS + g->m_Pos.m_SubX;
        EXPECT_TRUE(heard) << stage->manager.EventCount() << " sounds";
    }
    stage.reset();
    std::filesystem::current_path(folder);
    editor->m_Stories.RemoveAll();
}

// A team's assault on a business's citizen runner, met at his workplace: a beating that works
// ends at the last step, is completed in the gang's log and counts for the team's week; one the
// runner stands up to is reported failed in both.
TEST_F(GangsterOrdersTest, ATeamsBeatingOfACitizenCountsForTheWeekOnlyWhenItWorked) {
    CBuilding* work = Business();
    ASSERT_NE(work, nullptr);
    CEntity* victim = work->GetRunner();
    ASSERT_TRUE(victim && victim->m_Kind == 15);
    int32_t id = 300;
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong);
        work->SetOwner(nullptr);
        work->SetPlotFlags(0);
        const size_t completed = Posts(1, 11).size(), failed = Posts(1, 8).size();
        CGangster* g = Party(1, id, 0, StreetBy(work));
        CLieutenant* team = Lieutenant(1, id + 1);
        id += 10;
        g->m_pTeamLeader = team;
        g->m_Skills[kFists] = strong ? 200 : 0;  // against the citizen's 16
        g->m_WeaponKind = 0;
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 24;
        o.m_Flags |= ORDER_TEAM | ORDER_UNCHECKED;
        o.m_pTarget = victim;
        o.m_TargetPos = victim->m_Pos;
        // The team's booked copy, handed out this week.
        auto* booked = new CTeamOrder;
        booked->m_Order = o;
        booked->m_bStarted = 1;
        team->m_Scheduled.AddUnique(booked);
        int ticks = 0;
        for (; ticks < 4000 && g->m_pTask && g->m_pTask->m_Order.m_Type == 24; ++ticks) g->Tick();
        ASSERT_LT(ticks, 4000) << "the order ends";
        ASSERT_EQ(booked->m_State, 1) << "reported to the team";
        EXPECT_EQ(booked->m_Order.GetStage(), strong ? 4 : 3);
        EXPECT_EQ(Posts(1, 11).size(), completed + (strong ? 1 : 0)) << "I've completed the order.";
        EXPECT_EQ(Posts(1, 8).size(), failed + (strong ? 0 : 1)) << "the order failed";
        team->SettleWeekOrders();
        EXPECT_EQ(Outcome(booked->m_Order), strong ? 1 : 0);
        g->m_pTeamLeader = nullptr;
    }
}

}  // namespace

namespace {

// An extortion queued over one citizen business, carried out tick by tick: the party walks to
// the door, goes in and leans on the runner. A timid runner pays and the gang takes the place
// over, the takings going to the team when the order closes and from the team to the gang's
// income and cash at the week's end; a runner loyal to the gang that owns the place refuses
// and the place is marked so.
TEST_F(GangsterOrdersTest, AQueuedExtortionMakesABusinessPayOrRefuseAndTheWeekHandsInTheTakings) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEntity* runner = b->GetRunner();
    ASSERT_TRUE(runner && runner->m_Kind == 15);
    const CMapPos start = StreetBy(b);
    for (bool pays : {true, false}) {
        b->SetPlotFlags(0);
        b->SetCash(2000);
        b->SetArrears(0);
        if (pays) {
            b->SetOwner(nullptr);
            runner->SetHostility(1, 10);
            runner->SetFavour(1, 0);
        } else {
            // Owned by gang 2, whose runner likes it better than the newcomers.
            b->SetOwner(Gang(2));
            runner->SetHostility(1, 60);
            runner->SetHostility(2, 0);
            runner->SetFavour(2, 0);
        }
        CGangster* g = Party(1, pays ? 300 : 320, 0, start);
        g->m_Skills[kIntimidation] = 40;
        // A member of a team, as the order dialogs' orders go to a team.
        CLieutenant* team = Lieutenant(1, pays ? 310 : 330);
        g->m_pTeamLeader = team;
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = 18;
        o.m_Flags |= ORDER_TEAM;
        o.m_Area.Resize(200, 160);
        o.m_Area.SetBit(b->m_X, b->m_Y);
        o.m_AreaB.Resize(200, 160);
        const int32_t cash = Gang(1)->m_Cash, crooked = Gang(1)->m_anIncome[kIllegalIncome];
        int ticks = 0;
        for (; ticks < 6000 && g->m_pTask && g->m_pTask->m_Order.m_Type == 18; ++ticks) g->Tick();
        EXPECT_LT(ticks, 6000) << pays << ": the tour ends";
        EXPECT_GT(ticks, 10) << pays << ": walked there first";
        if (pays) {
            EXPECT_EQ(b->GetOwner(), Gang(1)) << "taken over";
            // Handed to the team when the order closed, and by the team to the gang at the week's end.
            const int32_t takings = team->m_ProtectionTakings;
            EXPECT_GT(takings, 0);
            EXPECT_EQ(g->m_WeekTakings, 0);
            team->NewWeek();
            EXPECT_EQ(Gang(1)->m_anIncome[kIllegalIncome], crooked + takings);
            EXPECT_EQ(Gang(1)->m_Cash, cash + takings);
        } else {
            EXPECT_EQ(b->GetOwner(), Gang(2));
            EXPECT_TRUE(b->GetPlotFlags() & 4u) << "refused";
            EXPECT_EQ(team->m_ProtectionTakings, 0);
        }
        g->m_pTeamLeader = nullptr;
    }
}

// An extortion that goes in and leans on the runner in the same call still works its whole time
// there, one tick a call, before the tour looks for the next site.
TEST_F(GangsterOrdersTest, AnExtortionWorksItsFullTimeInsideBeforeTheNextSite) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    b->SetOwner(nullptr);
    b->SetPlotFlags(0);
    m_City->m_CrimeKinds[18].m_nBaseEffort = 40;
    m_City->m_TickStep = 1;
    CGangster* g = Party(1, 300, 0, StreetBy(b));
    COrder& o = g->m_pTask->m_Order;
    o.m_Type = 18;
    o.m_Area.Resize(200, 160);
    o.m_Area.SetBit(b->m_X, b->m_Y);
    o.m_AreaB.Resize(200, 160);
    o.m_TargetPos = CMapPos(b->m_X, b->m_Y, 48, 48);
    o.SetStage(2);
    int calls = 0;
    do {
        g->StepExtort();
        ++calls;
    } while (o.GetStage() == 3 && calls < 1000);
    EXPECT_EQ(o.GetStage(), 0) << "on to the next site";
    EXPECT_EQ(calls, 40) << "the entering call is the first of the forty";
    EXPECT_TRUE(o.m_AreaB.TestBit(b->m_X, b->m_Y)) << "the site visited";
}

// A bribe or an intimidation aimed at the citizen who runs a business, or an intimidation over
// his block, is carried out at his workplace, tick by tick, on the runner the city made (a
// person who never walks the streets): the bribe costs the gang its money and marks him, an
// intimidation makes his unowned place the gang's.
TEST_F(GangsterOrdersTest, TheRunnerOfABusinessIsBribedOrIntimidatedAtHisWorkplace) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEntity* runner = b->GetRunner();
    ASSERT_TRUE(runner && runner->m_Kind == 15);
    ASSERT_EQ(dynamic_cast<CPerson*>(runner), nullptr) << "no walker";
    const struct {
        uint8_t type;
        bool aimed;  // at the runner, else over the business's tile
    } cases[] = {{17, true}, {19, true}, {19, false}};
    int32_t id = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << (c.aimed ? " aimed" : " area"));
        b->SetOwner(nullptr);
        b->SetPlotFlags(0);
        runner->SetHostility(1, 0);
        runner->SetFavour(1, 0);
        runner->ClearGangMark(1);
        Gang(1)->m_Cash = 1000;
        CGangster* g = Party(1, id, 0, StreetBy(b));
        id += 10;
        g->m_Skills[kIntimidation] = 40;
        g->m_bIntelligence = 100;  // 40 + 100 beats the runner's net hostility of 128
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = c.type;
        o.m_nSeenBy = c.type == 17 ? 300 : 0;
        if (c.aimed) {
            o.m_pTarget = runner;
        } else {
            o.m_Area.Resize(200, 160);
            o.m_Area.SetBit(b->m_X, b->m_Y);
            o.m_AreaB.Resize(200, 160);
        }
        int ticks = 0;
        for (; ticks < 6000 && g->m_pTask && g->m_pTask->m_Order.m_Type == c.type; ++ticks) g->Tick();
        EXPECT_LT(ticks, 6000) << "the order ends";
        EXPECT_GT(ticks, 10) << "walked there first";
        if (c.type == 17) {
            EXPECT_EQ(Gang(1)->m_Cash, 700);
            EXPECT_TRUE(runner->HasGangMark(1));
            EXPECT_EQ(b->GetOwner(), nullptr);
        } else {
            EXPECT_EQ(b->GetOwner(), Gang(1)) << "given in";
            EXPECT_TRUE(b->GetPlotFlags() & 16u);
            EXPECT_EQ(Gang(1)->m_Cash, 1000);
        }
    }
}

}  // namespace
