// Plots: runner and owner bookkeeping, gang flags and levels, attacks and damage, values,
// names and the record.
#include "map/plot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map_fixture.h"

namespace {

// Checks plots on a city filled with the default economy, with four gang leaders in place and gang
// 0 as the player's. A typical test puts a plot on the map, drives it through SetRunner, Attack or
// Tick, and reads back the plot, its map cell and the leader, because one call has to keep all
// three in agreement. Gangster(g) makes a member whose boss is leader g, who becomes the owner. A
// cell spans five tiles each way, so (12, 13) counts in cell (2, 2).
class PlotTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        MakeMap();
        for (int g = 0; g < 4; ++g) {
            CGangLeader* l = Make<CGangLeader>();
            l->m_GangNumber = static_cast<uint8_t>(g);
            l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            l->m_BasePos = At(100 + g, 100);
            m_City->m_Gangs[g] = l;
        }
        m_City->m_pPlayerGang = m_City->m_Gangs[0];
    }
    CGangster* Gangster(int g) {
        CGangster* m = Make<CGangster>();
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
        m->m_pBoss = m_City->m_Gangs[g];
        return m;
    }
};

// Run and owned are two separate claims, each worth one in m_OwnedTiles, and the territory bit
// stays set until the count is back at 0. The test takes the count through 2, 0, 2, 1 and 0.
TEST_F(PlotTest, RunnerAndOwnerKeepTheCountersTerritoryAndSiteListsInStep) {
    CPlot* p = Put(12, 13, new CPlot);
    CMapCell* cell = m_City->GetCell(2, 2);
    CGangLeader* g1 = m_City->m_Gangs[1];
    CGangster* m = Gangster(1);

    p->SetRunner(m);
    EXPECT_EQ(p->GetOwner(), g1);
    EXPECT_EQ(cell->m_OwnedTiles[1], 2);  // run and owned by gang 1
    EXPECT_TRUE(g1->m_Territory.TestBit(2, 2));
    EXPECT_EQ(m->m_Pos.m_X, 12);
    EXPECT_EQ(m->m_GangsterFlags & 1u, 1u);
    EXPECT_EQ(p->HasGangFlag(1), 1);
    EXPECT_EQ(p->IsVacant(), 1);  // an empty plot stays vacant while run

    // The same runner again changes nothing.
    p->SetGangLevel(1, 3);
    p->SetRunner(m);
    EXPECT_EQ(p->GetGangLevel(1), 3);
    EXPECT_EQ(cell->m_OwnedTiles[1], 2);

    p->SetRunner(nullptr);
    EXPECT_EQ(p->GetOwner(), nullptr);  // a runner leaving clears the owner too
    EXPECT_EQ(cell->m_OwnedTiles[1], 0);
    EXPECT_FALSE(g1->m_Territory.TestBit(2, 2));
    EXPECT_EQ(p->GetIdleWeeks(), 4);
    EXPECT_EQ(p->IsVacant(), 1);
    EXPECT_EQ(m->m_Pos.m_X, 101);  // sent back to the gang's base
    EXPECT_EQ(m->m_GangsterFlags & 1u, 0u);

    // Owner kept while the runner goes: counter 1 and the bit stay; then the owner goes too.
    p->SetRunner(m);
    p->SetOwner(g1);
    EXPECT_EQ(cell->m_OwnedTiles[1], 2);
    // SetRunner(nullptr) would clear the owner as well, so the field is written directly and the
    // runner's share of the count is taken off by hand, 2 - 1 = 1.
    p->m_pRunner = nullptr;  // the runner link ends without the owner
    --cell->m_OwnedTiles[1];
    EXPECT_EQ(cell->m_OwnedTiles[1], 1);
    EXPECT_TRUE(g1->m_Territory.TestBit(2, 2));
    p->SetOwner(nullptr);
    EXPECT_EQ(cell->m_OwnedTiles[1], 0);
    EXPECT_FALSE(g1->m_Territory.TestBit(2, 2));
}

TEST_F(PlotTest, AGangLeaderTakesAPlaceWithEveryStepOfAMember) {
    for (const bool leader : {false, true}) {
        SCOPED_TRACE(leader ? "gang leader" : "gangster");
        const int b = leader ? 5 : 3;  // a block of its own for each
        // Block 3 starts at tile 15, so the gangster's plot is (16, 18) and the centre (17, 17);
        // in block 5 the leader has (26, 28) and (27, 27).
        CPlot* p = Put(b * 5 + 1, b * 5 + 3, new CPlot);
        CPlot* centre = Put(b * 5 + 2, b * 5 + 2, new CBuilding);
        CMapCell* cell = m_City->GetCell(b, b);
        CGangLeader* g2 = m_City->m_Gangs[2];
        CGangMember* runner = leader ? static_cast<CGangMember*>(g2) : Gangster(2);
        if (CGangster* g = AsGangster(runner)) g->m_GangsterFlags = 0;
        runner->m_Pos = At(90, 90);

        p->SetRunner(runner);
        EXPECT_EQ(p->HasGangFlag(2), 1);
        EXPECT_EQ(centre->HasGangFlag(2), 1) << "the block's centre building";
        EXPECT_EQ(cell->m_OwnedTiles[2], 2);
        EXPECT_TRUE(g2->m_Territory.TestBit(b, b)) << "in the leader's own grid";
        EXPECT_EQ(p->GetOwner(), g2);
        if (CGangster* g = AsGangster(runner)) {
            EXPECT_EQ(g->m_GangsterFlags & 1u, 1u) << "at a site";
        }
        EXPECT_EQ(runner->m_HomeX, b * 5 + 1);
        EXPECT_EQ(runner->m_HomeY, b * 5 + 3);
        EXPECT_EQ(runner->m_Pos.m_X, b * 5 + 1);
        EXPECT_EQ(runner->m_Pos.m_Y, b * 5 + 3);

        p->SetRunner(nullptr);
        if (CGangster* g = AsGangster(runner)) {
            EXPECT_EQ(g->m_GangsterFlags & 1u, 0u);
        }
        EXPECT_EQ(cell->m_OwnedTiles[2], 0);
        EXPECT_FALSE(g2->m_Territory.TestBit(b, b));
    }
}

// A citizen belongs to no gang, so taking over from gang 2's member has to undo that gang's hold:
// both of the leader's building lists, the owner and the tile count of cell (4, 4).
TEST_F(PlotTest, ACitizenTakingOverLeavesNoGangListOrOwner) {
    CBuilding* b = Put(22, 23, new CBuilding);
    CGangster* m = Gangster(2);
    b->SetRunner(m);
    EXPECT_TRUE(ListContains(m_City->m_Gangs[2]->m_RunBuildings, b));
    EXPECT_TRUE(ListContains(m_City->m_Gangs[2]->m_OwnedBuildings, b));
    CEntity* citizen = new CEntity;
    m_City->m_Owners.AddUnique(citizen);
    b->SetRunner(citizen);
    EXPECT_EQ(b->GetOwner(), nullptr);
    EXPECT_FALSE(ListContains(m_City->m_Gangs[2]->m_RunBuildings, b));
    EXPECT_FALSE(ListContains(m_City->m_Gangs[2]->m_OwnedBuildings, b));
    EXPECT_EQ(citizen->m_HomeX, 22);
    EXPECT_EQ(m_City->GetCell(4, 4)->m_OwnedTiles[2], 0);
    // Officials give a foothold to every gang.
    CPerson* mayor = Make<CPerson>();
    mayor->m_Kind = 32;
    b->SetRunner(mayor);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(b->HasGangFlag(g), 1);
}

TEST_F(PlotTest, AttackCountsLevelsAndFlags) {
    CPlot p;
    // Gang 2's attacks fill bits 4 and 5 one after the other, so the second gives 0x30, not 0x20,
    // and a third changes nothing. GetAttackCount returns the bits in place, unshifted.
    p.RaiseAttackCount(2);
    EXPECT_EQ(p.m_AttackCounts, 0x10);
    p.RaiseAttackCount(2);
    EXPECT_EQ(p.m_AttackCounts, 0x30);
    p.RaiseAttackCount(2);
    EXPECT_EQ(p.m_AttackCounts, 0x30);
    EXPECT_EQ(p.GetAttackCount(2), 0x30);
    p.RaiseAttackCount(15);
    EXPECT_EQ(p.m_AttackCounts, 0x30);
    p.SetGangLevel(1, 9);
    EXPECT_EQ(p.GetGangLevel(1), 4);
    // The low eleven bits are kept, 0xFFFF & 0x7FF, and the kind read afterwards shows that the
    // flags did not spill into it.
    p.SetPlotFlags(0xFFFF);
    EXPECT_EQ(p.GetPlotFlags(), 0x7FF);
    EXPECT_EQ(p.GetKind(), 1);
    CPlot fresh;
    EXPECT_EQ(fresh.GetPlotFlags(), kPlotOpen);
    fresh.SetVacant(0);
    EXPECT_EQ(fresh.IsVacant(), 1);  // an empty plot is always vacant
}

// The list of plots carrying kPlotFlag8 follows every way a plot's flags change: set and
// cleared, through a proxy, other bits of the same word, a copy into a new plot, a load and
// the plot's end.
TEST_F(PlotTest, TheListOfFlaggedPlotsFollowsEveryChangeOfTheFlag) {
    // FlaggedPlots() is shared by all plots in the program, so each step compares against the size
    // found at the start instead of 0.
    const auto before = static_cast<int32_t>(CPlot::FlaggedPlots().size());
    auto main = std::make_unique<CBuilding>();
    CMapProxy proxy(main.get());
    auto copy = std::make_unique<CPlot>();
    auto loaded = std::make_unique<CPlot>();
    // The steps run in order and build on each other: flagged is the running total after the step,
    // not the change it makes.
    struct Step {
        const char* what;
        std::function<void()> make;
        int32_t flagged;
    } const steps[] = {
        {"flag set", [&] { main->SetPlotFlags(kPlotFlag8 | kPlotOpen); }, 1},
        {"set again", [&] { main->SetPlotFlag(kPlotFlag8, true); }, 1},
        {"damage and shown damage beside it", [&] { main->SetDamageLevel(3); main->SetShowingDamage(1); }, 1},
        {"cleared through the proxy", [&] { proxy.SetPlotFlags(kPlotOpen); }, 0},
        {"set through the proxy", [&] { proxy.SetPlotFlag(kPlotFlag8, true); }, 1},
        {"copied into a new plot", [&] { copy->AssignFrom(*main); }, 2},
        {"the copy's flags copied from an unflagged plot", [&] {
             CPlot plain;
             copy->AssignFrom(plain);
         }, 1},
        {"a loaded plot", [&] {
             // source is flagged too but ends with the lambda, so the step counts main and loaded,
             // not three.
             CPlot source;
             source.SetPlotFlags(kPlotFlag8);
             CBuffer s;
             ASSERT_EQ(source.Save(s), 1);
             s.Seek(0);
             ASSERT_EQ(loaded->Load(s), 1);
         }, 2},
        {"the loaded plot goes", [&] { loaded.reset(); }, 1},
        {"the flagged building goes", [&] {
             // The proxy lets go of its target before the building is freed, so it is not left
             // with a dangling pointer.
             proxy.SetTarget(nullptr);
             main.reset();
         }, 0},
    };
    for (const Step& k : steps) {
        k.make();
        EXPECT_EQ(static_cast<int32_t>(CPlot::FlaggedPlots().size()) - before, k.flagged) << k.what;
    }
}

// Each type starts from level 1 and has to end at its own level: bomb 3, arson 2, smash 1. The two
// policemen stand on the plot with skills just either side of the evasion limit, so arson tells
// them apart.
TEST_F(PlotTest, AttacksSetDamageRepairAndHurtByEvasion) {
    struct Case {
        int type, level;
        bool effect;
    } cases[] = {{kAttackBomb, 3, true}, {kAttackArson, 2, true}, {kAttackSmash, 1, false}};
    int x = 30;
    for (const Case& c : cases) {
        CPlot* p = Put(x, 31, new CPlot);
        p->SetDamageLevel(1);  // no bystanders: they come only when the place was intact
        CPoliceman* quick = Make<CPoliceman>();
        quick->m_Skill = 42;
        CPoliceman* slow = Make<CPoliceman>();
        slow->m_Skill = 41;
        quick->SetPosition(At(x, 31));
        slow->SetPosition(At(x, 31));
        size_t sources = static_cast<size_t>(m_City->m_TileEffectSources.m_Count);
        p->Attack(c.type, nullptr);
        EXPECT_EQ(p->GetDamageLevel(), c.level) << c.type;
        EXPECT_LE(p->GetRepairTime(), 5);
        EXPECT_EQ(p->HasPlotFlag(kPlotClosed), 1);
        EXPECT_EQ(p->HasPlotFlag(kPlotOpen), 0);
        EXPECT_EQ(static_cast<size_t>(m_City->m_TileEffectSources.m_Count), sources + (c.effect ? 1 : 0));
        if (c.type == kAttackArson) {
            EXPECT_EQ(quick->GetStatus(), kAlive);  // 42 >= 10 + 32
            EXPECT_EQ(slow->GetStatus(), kDying);  // on fire in a place without a way out
            EXPECT_EQ(p->GetMark() & 4, 4);
        } else if (c.type == kAttackSmash) {
            EXPECT_EQ(slow->GetStatus(), kAlive);  // a smash-up hurts nobody
        }
        ++x;
    }
    // A bombing never lowers a higher level, and repeated attacks keep the repair within 5.
    CPlot* p = Put(40, 31, new CPlot);
    p->SetDamageLevel(3);
    // A smash-up on its own gives level 1, so level 3 must survive all six, and six attacks in a
    // row must not push the repair time past 5.
    for (int i = 0; i < 6; ++i) p->OnAttacked(kAttackSmash, nullptr);
    EXPECT_EQ(p->GetDamageLevel(), 3);
    EXPECT_EQ(p->GetRepairTime(), 5);
}

// Tile (31, 31) lies in cell (6, 6), whose m_District of 48 goes with row 3 of the land costs, 48
// / 16 = 3. The land value is then 2500 + 3750 = 6250.
TEST_F(PlotTest, ValuesAndNames) {
    m_City->GetCell(6, 6)->m_District = 48;
    CPlot* p = Put(31, 31, new CPlot);
    EXPECT_EQ(p->EstimateValue(kTileWarehouse, 0), 3300);
    EXPECT_EQ(p->EstimateValue(11, 0), -1);
    EXPECT_EQ(p->GetDistrictValue(), m_City->m_Economy.m_EmptyLandCost.At(3, 0) * 6 / 5);
    EXPECT_EQ(p->GetLandValue(), 2500 + 1250 * 3);
    EXPECT_STREQ(p->GetName(0), "Empty plot 0");
    for (int n : {5, -1}) EXPECT_STREQ(p->GetName(n), "Unknown");
    p->SetKind(kTileGarage);  // no row of its own
    EXPECT_TRUE(p->GetEconomicsRecord().IsNone());
    EXPECT_STREQ(p->GetName(1), "Unknown");
    p->SetKind(kTilePlot);
    EXPECT_EQ(p->GetSizeClass(), 1);
    EXPECT_EQ(p->GetWeeklyYield(), -m_City->m_Economy.m_RunningCosts.At(p->GetDistrict(), 7));
}

// Follows a plot through two weekly steps of repair, from 2 to 1 to done, and then through ruin.
// While repairs run the plot must be in its cell's list, and it leaves the list when they finish.
TEST_F(PlotTest, WeeklyStepRepairsAndClosesAndAbandonsRuins) {
    CPlot* p = Put(51, 51, new CPlot);
    p->SetRepairTime(2);
    p->SetDamageLevel(2);
    p->SetPlotFlag(kPlotOpen, false);
    p->Tick();
    EXPECT_EQ(p->GetRepairTime(), 1);
    EXPECT_EQ(p->IsInCellList(), 1);
    EXPECT_EQ(p->HasPlotFlag(kPlotClosed), 1);
    p->Tick();
    EXPECT_EQ(p->GetDamageLevel(), 0);
    EXPECT_EQ(p->IsInCellList(), 0);
    // Level 3 set without a new repair time counts as a ruin: the next Tick drops the runner and
    // marks the plot abandoned.
    p->SetDamageLevel(3);
    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    p->SetRunner(c);
    p->Tick();
    EXPECT_EQ(p->GetRunner(), nullptr);
    EXPECT_EQ(p->HasPlotFlag(kPlotAbandoned), 1);
}

// Plain values and pointers are saved apart: Save writes the values, SaveRefs the runner and
// owner, and loading runs in the same order.
TEST_F(PlotTest, RecordAndReferencesRoundTrip) {
    CPlot* p = Put(61, 62, new CPlot);
    CGangster* m = Gangster(3);
    // LoadRefs has to find the runner again from what was saved, so the member gets an id and is
    // registered; the leader gets a different id.
    m->m_Id = 77;
    RegisterObject(*m_City, m);
    m_City->m_Gangs[3]->m_Id = 78;
    p->SetRunner(m);
    p->SetGangLevel(2, 3);
    p->SetDamageLevel(2);
    p->SetShowingDamage(1);
    p->SetFlagBit1(1);
    p->RaiseAttackCount(1);
    p->m_WordC |= 0xC0u;
    CBuffer s, r;
    ASSERT_EQ(p->Save(s), 1);
    ASSERT_EQ(p->SaveRefs(r), 1);
    s.Seek(0);
    r.Seek(0);
    CPlot back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.LoadRefs(r), 1);
    EXPECT_EQ(back.m_WordA & 0xFF, p->m_WordA & 0xFF);
    EXPECT_EQ(back.GetGangLevel(2), 3);
    EXPECT_EQ(back.GetDamageLevel(), 2);
    EXPECT_EQ(back.IsShowingDamage(), 1);
    EXPECT_EQ(back.GetFlagBit1(), 1);
    EXPECT_EQ(back.m_AttackCounts, p->m_AttackCounts);
    EXPECT_EQ(back.m_WordC & 0xC0u, 0xC0u);
    EXPECT_EQ(back.GetRunner(), m);
    EXPECT_EQ(back.GetOwner(), m_City->m_Gangs[3]);
    CBuffer cut;
    SetBytes(cut, Cut(BytesOf(s)));
    CPlot part;
    EXPECT_EQ(part.Load(cut), 0);
}

// The street lies on the west side alone, so debris has to appear at (70, 71) while the tile to
// the east, where no street was put, stays bare.
TEST_F(PlotTest, RuinedPlaceLeavesDebrisOnTheStreetsBeside) {
    Put(70, 71, new CStreetTile);
    CPlot* p = Put(71, 71, new CPlot);
    p->m_Graphics.m_Pieces = {1, 2};
    p->m_Graphics.m_Raises = {0, 2};
    p->SetDamageLevel(3);
    p->ShowDamage();
    CMapObject* d = m_City->GetTile(70, 71)->m_pObjects;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_AnimSet, 31);
    EXPECT_EQ(d->m_Pos.m_SubX, 95);
    EXPECT_EQ(d->m_Anim2, 2);
    EXPECT_EQ(m_City->GetTile(72, 71)->m_pObjects, nullptr);
}

// The piece numbers show which table each layer took: the ground layer 100, a storey 200, and the
// last layer 7 from m_RuinGraphicMulti. The layer below the last takes 300 when the last raise is
// odd, as 5 is and 6 is not. With raises {0, 1} that layer is the ground itself, so it stays 100.
TEST_F(PlotTest, RuinsTakeTheStoreyBelowTheRoofFromItsOwnTableOnlyUnderAFlaggedLastLayer) {
    // Every table of one variant, its 16 entries its own piece numbers: table t gives 100 t.
    for (int t = 0; t < 3; ++t) m_City->m_RuinTables[t].assign(16, int16_t(100 * (t + 1)));
    m_City->m_RuinGraphicMulti = 7;
    const struct {
        const char* what;
        std::vector<uint8_t> raises;
        std::vector<int16_t> pieces;
    } cases[] = {
        {"storeys only", {0, 2, 4, 6}, {100, 200, 200, 7}},
        {"a roof over an upper piece", {0, 2, 4, 5}, {100, 200, 300, 7}},
        {"two layers, the first is the ground", {0, 1}, {100, 7}},
    };
    int x = 80;
    for (const auto& c : cases) {
        CPlot* p = Put(x, 81, new CPlot);
        x += 3;
        p->m_Graphics.m_Raises = c.raises;
        // One piece for each raise, set to 1, a number no table holds, so a layer left alone would
        // show.
        p->m_Graphics.m_Pieces.assign(c.raises.size(), 1);
        p->SetDamageLevel(3);
        p->ShowDamage();
        EXPECT_EQ(p->m_Graphics.m_Pieces, c.pieces) << c.what;
    }
}

}  // namespace
