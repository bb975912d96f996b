// The default data set's world tables: written by the generator steps, every table loads, and
// the contents hold what the game's draws and lookups rely on.
#include <gtest/gtest.h>

#include <set>

#include "city/cart_table.h"
#include "city/char_gen.h"
#include "city/crime_tables.h"
#include "city/economy.h"
#include "city/name_table.h"
#include "datakit/generator.h"
#include "screens/face_set.h"
#include "tables_fixture.h"

namespace {

class WorldDataTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        const std::set<std::string> wanted = {"economy_tables", "world_tables", "people_tables"};
        int ran = 0;
        for (const datakit::GeneratorStep& step : datakit::generatorSteps("quellatro"))
            if (wanted.count(step.name)) {
                ASSERT_TRUE(step.run(m_Install.path())) << step.name;
                ++ran;
            }
        ASSERT_EQ(ran, 3);
        host::setInstallDir(m_Install.path().string());
    }
};

TEST_F(WorldDataTest, TheWholeSetLoads) {
    CEconomyTables e;
    EXPECT_EQ(e.LoadEconomics("Data\\economics.txt"), 1);
    EXPECT_EQ(e.LoadRunningCosts("Data\\RunningCosts.txt"), 1);
    EXPECT_EQ(e.LoadIncomeGroups("Data\\Income Groups.txt"), 1);
    EXPECT_EQ(e.LoadEmptyLandCost("Data\\Empty Land Cost.txt"), 1);
    EXPECT_EQ(e.LoadMarketShare("Data\\Market Share.txt"), 1);
    EXPECT_EQ(e.LoadLandValueReductions("Data\\Land Value Reductions.txt"), 1);
    CIllegalEconomy il;
    EXPECT_EQ(il.LoadTable("Data\\illegal economics.txt"), 1);
    EXPECT_EQ(il.LoadProfit("Data\\illegal profit.txt"), 1);
    CCrimeKind kinds[kCrimeKindCount];
    EXPECT_EQ(ReadCrimeKinds(kinds, "Data\\crime.txt"), 1);
    CCombatTables combat;
    EXPECT_EQ(combat.Load(), 1);
    CCharGenTable charGen;
    EXPECT_EQ(charGen.Load("data\\Character Generation.txt"), 1);
    CCartTable cart;
    EXPECT_EQ(cart.Load("Data\\CART.txt"), 1);
    CNameTable names;
    EXPECT_EQ(names.Load(), 1);
    CFaceSet faces(nullptr);
    EXPECT_EQ(faces.Load("graphics\\Interface\\640\\Heads.dat", "graphics\\Interface\\640\\", 64, 64), 1);
    EXPECT_TRUE(CapturedTableLog().empty()) << CapturedTableLog().front();

    // Economy: the business rows the game names lie among the commercial and industrial rows,
    // which start the array; headquarters find income values 15..17 in their districts.
    EXPECT_EQ(e.m_nFirst[kCatCommercial], 0);
    const int businessEnd = e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial];
    for (int row : {0, 57, 67, 70, 91, 124, 139}) EXPECT_LT(row, businessEnd) << row;
    EXPECT_EQ(e.m_nFirst[kCatIndustrial], e.m_nCount[kCatCommercial]);
    for (int c : {kCatEmptyLand, kCatWarehouse, kCatHousing}) EXPECT_GE(e.m_nCount[c], 1) << c;
    EXPECT_EQ(e.m_nCount[kCatCharity], 3);
    EXPECT_GE(e.m_nCount[kCatMunicipal], 13);
    for (int row : {57, 91, 124}) {
        const int column = e.GetRecord(row)->m_bIncomeGroup;
        for (int districtRow : {3, 5}) {
            const int v = e.m_IncomeGroups.At(districtRow, column);
            EXPECT_TRUE(v >= 15 && v <= 17) << row << " " << districtRow << " " << v;
        }
    }
    for (const CEconomicsRecord& r : e.m_Records) {
        EXPECT_LT(r.m_bIncomeGroup, e.m_IncomeGroups.columns);
        EXPECT_LT(r.m_bRunningCostColumn, e.m_RunningCosts.columns);
    }
    EXPECT_GE(e.m_MarketShare.size(), 1u);
    // Every business pays protection by its factor.
    for (int row = 0; row < businessEnd; ++row) EXPECT_GT(e.GetRecord(row)->m_nBaseValue, 0) << row;

    // Crime and combat: the order names, seven weapon rows, damage rows eight times as long.
    EXPECT_EQ(kinds[0].m_szName, "NOTHING");
    EXPECT_EQ(kinds[42].m_szName, "Resume crime");
    // Crimes on both sides of the evidence at which a crime makes its party notorious (60).
    int grave = 0, lesser = 0;
    for (const CCrimeKind& k : kinds) {
        grave += k.m_bEventWeight >= 60;
        lesser += k.m_bEventWeight > 0 && k.m_bEventWeight < 60;
    }
    EXPECT_GT(grave, 0);
    EXPECT_GT(lesser, 0);
    ASSERT_GE(combat.m_nHitRowCount, 7);
    ASSERT_GE(combat.m_nDamageRowCount, 7);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(combat.m_DamageRowLengths[size_t(r)], 8 * combat.m_HitRowLengths[size_t(r)]) << r;
        for (int32_t code : combat.m_DamageRows[size_t(r)]) EXPECT_TRUE(code >= 0 && code <= 4);
    }

    // Population: positive weights and ranges, sixteen moves with every list filled, fourteen
    // name groups with names of both sexes, heads for every group and sex.
    EXPECT_GT(charGen.m_nTotalWeight, 0);
    for (const CCharGenProfile& p : charGen.m_Profiles) {
        EXPECT_GE(p.m_nIntelligenceRange, 1);
        for (int32_t range : p.m_anSkillRange) EXPECT_GE(range, 1);
    }
    ASSERT_GE(cart.m_nCount, 16);
    for (const CCartMove& m : cart.m_Moves)
        for (uint8_t count : m.m_abCounts) EXPECT_GE(count, 1);
    ASSERT_EQ(names.m_nGroupCount, 14);
    for (const CNameGroup& g : names.m_Groups) {
        EXPECT_GE(g.m_nMaleCount, 1);
        EXPECT_GE(g.m_nFemaleCount, 1);
        EXPECT_GE(g.m_nSurnameCount, 1);
    }
    EXPECT_GE(names.m_nNicknameCount, 1);
    for (int g = 0; g < 14; ++g)
        for (int sex = 0; sex < 2; ++sex) {
            const CHeadGroup* group = faces.GetHeadGroup(g);
            ASSERT_NE(group, nullptr);
            EXPECT_FALSE(group->m_Heads[sex].empty()) << g << " " << sex;
            for (int32_t h : group->m_Heads[sex]) {
                const CHeadEntry* head = faces.GetHead(h);
                ASSERT_NE(head, nullptr);
                EXPECT_TRUE(head->m_nSpriteGroup >= 0 && head->m_nSpriteGroup < 8) << "one of the animation sets";
                EXPECT_LT(head->m_nHeadSet, faces.m_HeadTables.m_nHeadSetCount);
            }
        }
}

}  // namespace
