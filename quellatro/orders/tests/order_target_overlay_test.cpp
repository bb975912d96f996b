// The order target overlay over a small map: which buildings each target set marks, which
// runners it lists and in what order, the order buttons, the set-up sites, showing a set and
// finding the candidate of a clicked tile.
#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/plot.h"
#include "net/net_session.h"
#include "orders/order_choices.h"
#include "orders/order_target_overlay.h"
#include "shell/session.h"
#include "../../map/tests/map_fixture.h"

namespace {

class OverlayTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        MakeMap();
        for (int g = 0; g < 4; ++g) {
            CGangLeader* l = Make<CGangLeader>();
            l->m_GangNumber = static_cast<uint8_t>(g);
            l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            l->m_Id = 500 + g;
            m_City->m_Gangs[g] = l;
        }
        m_City->m_pPlayerGang = m_City->m_Gangs[0];
        m_City->m_PlayerSlot = 0;
        BombAnyone = 0;
    }
    void TearDown() override {
        BombAnyone = 0;
        for (CGangLeader*& g : m_City->m_Gangs) g = nullptr;
        MapTest::TearDown();
    }
    CGangster* Gangster(int gang, int32_t id) {
        CGangster* m = Make<CGangster>();
        m->m_Id = id;
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        m->m_pBoss = m_City->m_Gangs[gang];
        // In his gang's crew list, where the city finds him by id.
        m_City->m_Gangs[gang]->m_Gangsters.AddUnique(m);
        return m;
    }
    /// A business building of the type run by the runner (none: nobody).
    CBuilding* Business(int x, int y, CEntity* runner, int type = 5) {
        CBuilding* b = Put(x, y, new CBuilding);
        b->SetBusinessType(type);
        b->m_pRunner = runner;
        return b;
    }
    /// A tile of the same building as main.
    CMapProxy* Part(int x, int y, CBuilding* main) { return Put(x, y, new CMapProxy(main)); }
    static int Count(const CBitGrid& g) { return g.CountSet(); }

    COrderTargetOverlay m_Overlay;
};

TEST_F(OverlayTest, ABuildingOfSeveralTilesIsListedOnceAndMarkedWhole) {
    CGangster* p = Gangster(0, 10);
    // He stands in his place: a click on it finds him.
    p->m_Pos = At(11, 11);
    CBuilding* main = Business(11, 11, p);
    Part(12, 11, main);
    Part(11, 12, main);
    m_Overlay.Rebuild();
    const CBitGrid& guard = m_Overlay.Grid(kTargetsGuard);
    EXPECT_EQ(Count(guard), 3);
    for (auto [x, y] : {std::pair{11, 11}, {12, 11}, {11, 12}}) EXPECT_TRUE(guard.TestBit(x, y)) << x << ',' << y;
    ASSERT_EQ(m_Overlay.Candidates(kTargetsGuard).size(), 1u);
    EXPECT_EQ(m_Overlay.Candidates(kTargetsGuard)[0], p);
    // A gangster runs it: the accountant may audit him.
    EXPECT_EQ(m_Overlay.Candidates(kTargetsAudit).size(), 1u);
    // A click on any of its tiles finds him.
    m_Overlay.ShowTargetSet(kTargetsGuard);
    EXPECT_EQ(m_Overlay.CandidateAt(12, 11), p);
    EXPECT_EQ(m_Overlay.CandidateAt(11, 12), p);
    EXPECT_EQ(m_Overlay.CandidateAt(13, 13), nullptr);
    // The loading video moves on after the ambush, run and raid passes.
    EXPECT_EQ(m_Overlay.m_nVideoPumps, 3);
}

TEST_F(OverlayTest, CandidatesGoInObjectIdOrderWhateverTheirAddresses) {
    // Made in falling id order, so that addresses (in allocation order) and ids disagree.
    std::vector<CGangster*> runners;
    for (int i = 0; i < 4; ++i) runners.push_back(Gangster(0, 40 - i));
    for (int i = 0; i < 4; ++i) Business(6 + 5 * i, 6, runners[static_cast<size_t>(i)]);
    m_Overlay.Rebuild();
    const auto& list = m_Overlay.Candidates(kTargetsGuard);
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1]->m_Id, list[i]->m_Id);
    m_Overlay.AddCandidate(runners[0]);
    m_Overlay.AddCandidate(runners[0]);
    m_Overlay.AddCandidate(nullptr);
    EXPECT_EQ(m_Overlay.GetWorkList().size(), 1u);
    EXPECT_EQ(m_Overlay.ReleaseWorkList(), 1);
    EXPECT_TRUE(m_Overlay.GetWorkList().empty());
}

TEST_F(OverlayTest, BombAnyoneWidensTheBuildingAttackTargets) {
    CGangster* rival = Gangster(1, 20);
    Business(16, 16, rival);
    m_Overlay.Rebuild();
    EXPECT_EQ(Count(m_Overlay.Grid(kTargetsBuildingAttack)), 0) << "an unknown rival's business";
    m_Overlay.Clear();
    BombAnyone = 1;
    m_Overlay.Rebuild();
    EXPECT_TRUE(m_Overlay.Grid(kTargetsBuildingAttack).TestBit(16, 16));
    EXPECT_EQ(m_Overlay.Candidates(kTargetsBuildingAttack).size(), 1u);
    // Known to the player, the same rival's place is a target without the option too.
    m_Overlay.Clear();
    BombAnyone = 0;
    dynamic_cast<CPlot*>(m_City->GetTile(16, 16))->SetGangFlag(0);
    m_Overlay.Rebuild();
    EXPECT_TRUE(m_Overlay.Grid(kTargetsBuildingAttack).TestBit(16, 16));
    EXPECT_FALSE(m_Overlay.Grid(kTargetsExplore).TestBit(16, 16)) << "the runner is known";
}

TEST_F(OverlayTest, ButtonStatesFollowTheTargets) {
    m_Overlay.Rebuild();
    const uint8_t* b = m_Overlay.m_abButtonStates;
    // Nothing of the player's: buying, running, guarding and the rest are off; donating,
    // recruiting, going, extorting, raiding and the attacks stay on.
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9, 16, 17}) EXPECT_EQ(b[i], 2) << i;
    for (int i : {6, 11, 12, 18, 19, 20, 24, 25, 26, 27, 28, 29}) EXPECT_EQ(b[i], 0) << i;

    // A charity not run by the player is an intimidation target but not an extortion one: the
    // intimidate button stays off until there is something to extort.
    Put(31, 31, new CCharityBuilding)->SetSubType(1);
    m_Overlay.Clear();
    m_Overlay.Rebuild();
    EXPECT_GT(Count(m_Overlay.Grid(kTargetsIntimidation)), 0);
    EXPECT_EQ(m_Overlay.m_abButtonStates[17], 2);
    Business(36, 36, nullptr);
    m_Overlay.Clear();
    m_Overlay.Rebuild();
    EXPECT_GT(Count(m_Overlay.Grid(kTargetsExtortion)), 0);
    EXPECT_EQ(m_Overlay.m_abButtonStates[17], 0);

    // In a network game kidnapping is off whatever the targets.
    CNetSession net(nullptr);
    net.m_bNetworkGame = 1;
    g_pNetSession = &net;
    m_Overlay.UpdateButtonStates();
    g_pNetSession = nullptr;
    EXPECT_EQ(m_Overlay.m_abButtonStates[20], 2);
}

TEST_F(OverlayTest, ABlockCentreIsAKindZeroSiteOnlyBesideABuildingThePlayerRuns) {
    CGangster* p = Gangster(0, 10);
    auto emptyPlot = [&](int x, int y) {
        CPlot* plot = Put(x, y, new CPlot);
        plot->SetKind(kTilePlot);
        plot->SetVacant(1);
        plot->SetGangFlag(0);
        plot->m_pRunner = p;
    };
    // The player's empty centre of block (2, 2), and a row of three in block (3, 3).
    emptyPlot(12, 12);
    for (int x : {16, 17, 18}) emptyPlot(x, 16);
    m_Overlay.Rebuild();
    EXPECT_EQ(Count(m_Overlay.m_aSetUpGrids[kSetUpKind0]), 0) << "no run building beside it";
    EXPECT_EQ(Count(m_Overlay.m_aSetUpGrids[kSetUpKind1]), 3);
    EXPECT_EQ(Count(m_Overlay.m_aSetUpGrids[kSetUpKind3]), 3) << "the row of three";
    EXPECT_EQ(m_Overlay.m_nDefaultSetUpKind, 3);
    EXPECT_EQ(m_Overlay.m_bKind0Available, 0);
    Business(13, 13, p);
    m_Overlay.Clear();
    m_Overlay.Rebuild();
    EXPECT_TRUE(m_Overlay.m_aSetUpGrids[kSetUpKind0].TestBit(12, 12));
    EXPECT_EQ(m_Overlay.m_bKind0Available, 1);
    EXPECT_EQ(m_Overlay.m_abButtonStates[1], 0);
}

TEST_F(OverlayTest, EmptyListsHoldNothingAndShowingNoCandidatesStillCopiesTheGrid) {
    m_Overlay.Rebuild();
    EXPECT_TRUE(m_Overlay.Candidates(kTargetsKill).empty());
    EXPECT_EQ(m_Overlay.Candidates(kTargetsKill).capacity(), 0u);
    CBitGrid grid(200, 160);
    grid.SetBit(3, 4);
    m_Overlay.ShowTargets(nullptr, 0, grid);
    EXPECT_TRUE(m_Overlay.m_CandidateMask == grid);
    EXPECT_EQ(m_Overlay.CandidateAt(3, 4), nullptr);
    m_Overlay.AllowAllTargets();
    EXPECT_EQ(Count(m_Overlay.m_CandidateMask), 200 * 160);
    m_Overlay.Clear();
    EXPECT_EQ(Count(m_Overlay.m_CandidateMask), 0);
    EXPECT_TRUE(m_Overlay.m_TileCandidates.empty());
}

TEST_F(OverlayTest, ShapesBlocksAndTerritory) {
    CBitGrid g(200, 160);
    m_Overlay.MarkShape(12, 11, 3, &g);  // a street piece along the row
    EXPECT_EQ(Count(g), 3);
    EXPECT_TRUE(g.TestBit(11, 11) && g.TestBit(13, 11));
    g.ClearAll();
    m_Overlay.MarkShape(11, 12, 3, &g);  // along the column
    EXPECT_TRUE(g.TestBit(11, 11) && g.TestBit(11, 13));
    g.ClearAll();
    m_Overlay.MarkShape(12, 12, 8, &g);
    EXPECT_EQ(Count(g), 8);
    EXPECT_FALSE(g.TestBit(12, 12));
    m_Overlay.MarkShape(12, 12, 9, &g);
    EXPECT_EQ(Count(g), 9);
    m_Overlay.MarkShape(12, 12, 4, &g);
    EXPECT_EQ(Count(g), 9);

    CBitGrid blocks(40, 32);
    blocks.SetBit(2, 3);
    const CBitGrid& interiors = m_Overlay.BlocksToInteriors(blocks);
    EXPECT_EQ(Count(interiors), 9);
    EXPECT_TRUE(interiors.TestBit(11, 16) && interiors.TestBit(13, 18));
    EXPECT_TRUE(m_Overlay.TilesToBlocks(interiors) == blocks);

    CGangLeader* player = m_City->m_Gangs[0];
    player->m_Territory.SetBit(10, 10);
    EXPECT_EQ(m_Overlay.IsNearPlayerTerritory(50, 50), 1);
    EXPECT_EQ(m_Overlay.IsNearPlayerTerritory(60, 50), 1) << "two blocks east";
    EXPECT_EQ(m_Overlay.IsNearPlayerTerritory(55, 55), 1) << "a diagonal";
    EXPECT_EQ(m_Overlay.IsNearPlayerTerritory(60, 60), 0) << "two blocks on the diagonal";
    EXPECT_EQ(m_Overlay.IsNearPlayerTerritory(65, 50), 0);
}

TEST_F(OverlayTest, ChoicesTheirPagesAndCarriers) {
    // Page 0 buttons 0..6 are choices 1..7, page 1 8..12, page 2 13..17, page 3 18..23.
    const struct {
        int page, button, choice;
    } cases[] = {{0, 0, 1}, {0, 6, 7}, {0, 7, 0}, {1, 0, 8}, {1, 4, 12}, {1, 5, 0}, {2, 0, 13},
                 {2, 4, 17}, {2, 5, 0}, {3, 0, 18}, {3, 5, 23}, {3, 6, 0}, {4, 0, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (const auto& c : cases) EXPECT_EQ(OrderChoiceOfButton(c.page, c.button), c.choice) << c.page << ',' << c.button;
    for (int choice = -1; choice <= 31; ++choice) {
        const int expected = choice >= 1 && choice <= 23 ? 1 : choice == 24 ? 2 : choice >= 25 && choice <= 30 ? 3 : 0;
        EXPECT_EQ(GetOrderChoiceCarrier(choice), expected) << choice;
    }
    // Every order type 0..47 against the choice that shows it.
    const int kChoiceOfType[48] = {12, 8,  3,  0,  0,  5,  1,  4,  7,  2,  0,  0,  10, 0,  9,  11,
                                   0,  13, 15, 14, 17, 16, 0,  23, 19, 21, 22, 18, 20, 0,  12, 6,
                                   0,  0,  0,  0,  24, 0,  26, 27, 28, 25, 30, 29, 0,  0,  0,  0};
    for (int type = 0; type < 48; ++type)
        EXPECT_EQ(COrderTargetOverlay::OrderTypeToChoice(type), kChoiceOfType[type]) << type;
    EXPECT_STREQ(GetOrderChoiceName(COrderTargetOverlay::OrderTypeToChoice(30)), "Go to");
    EXPECT_STREQ(GetOrderChoiceName(COrderTargetOverlay::OrderTypeToChoice(44)), "NOTHING");
}

// The queue's log names an order by its choice: a Go to order is "Go to", not the table's
// "NOTHING" of type 0.
TEST_F(OverlayTest, QueuedOrdersGoByTheirChoicesNames) {
    const struct {
        int type;
        const char* name;
    } kCases[] = {{0, "Go to"}, {30, "Go to"}, {6, "Buy premises"}, {25, "Bomb"}, {36, "Audit"}, {42, "Resume crime"}};
    for (const auto& c : kCases) {
        char name[64] = "?";
        OrderDisplayName(name, sizeof name, c.type);
        EXPECT_STREQ(name, c.name) << c.type;
    }
    // A type without a choice keeps the table's name (no city here: empty).
    char name[64] = "?";
    OrderDisplayName(name, sizeof name, 3);
    EXPECT_STREQ(name, g_pCity ? g_pCity->m_CrimeKinds[3].m_szName.c_str() : "");
}

}  // namespace
