// The export trade in a city that runs. No computer gang's goal gives an export order (its goal
// type has no planner), so the order is the player's: his lieutenant's weekly planning sends the
// warehouse's crates off in lorries, the week is played, and its end pays by the rate band.
#include <gtest/gtest.h>

#include "ai/ai_economy.h"
#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "city/map_builder.h"
#include "gang/lieutenant.h"
#include "map/warehouse.h"
#include "people/task.h"

namespace {

struct WeekPlayed {
    int jobs = 0, cratesLeft = -1;
    int32_t exported = -1, income = 0, cash = 0;
};

/// The city of seed 23 with seven crates of the first goods in a warehouse; with `order` the
/// player's first lieutenant has an export order there when the week is planned. Its end's
/// figures are read before the next planning clears them.
void PlayExportWeek(bool order, WeekPlayed& out) {
    WalkingCityRun run;
    ASSERT_EQ(StartWalkingCity(run, 23), 0);
    city& c = run.C();
    CGangLeader* gang = c.m_pPlayerGang;
    ASSERT_NE(gang, nullptr);
    CLieutenant* lieutenant = gang->m_Lieutenants.m_Head ? gang->m_Lieutenants.m_Head->m_Element : nullptr;
    ASSERT_NE(lieutenant, nullptr);
    ASSERT_TRUE(c.m_LandmarkSites[kSiteDocks].m_X != -1 || c.m_LandmarkSites[kSiteStation].m_X != -1);
    CWarehouse* warehouse = nullptr;
    for (int x = 0; x < c.m_TilesWide && !warehouse; ++x)
        for (int y = 0; y < c.m_TilesHigh && !warehouse; ++y) warehouse = dynamic_cast<CWarehouse*>(c.GetTile(x, y));
    ASSERT_NE(warehouse, nullptr) << "the city has a warehouse";
    warehouse->m_Stock[0] = 700;
    if (order) {
        COrder o(0, 1);
        o.m_Type = 31;
        o.m_ParamB = 1;
        o.m_TargetPos = CMapPos(warehouse->m_X, warehouse->m_Y, 48, 48);
        lieutenant->AddOrder(o, nullptr);
    }
    // The planning that the wait window runs when the screens close.
    headlessgame::WaitWindowSteps(c);
    CAiEconomy& economy = c.m_AiEconomies[gang->m_GangNumber & 3];
    for (CAiDelivery* j : economy.m_Deliveries) out.jobs += j && (j->m_Flags & CAiEconomy::kJobExport) ? 1 : 0;
    out.cratesLeft = warehouse->GetWholeCrates1();
    headlessgame::PlayWeek(c, [&] {
        out.exported = economy.m_Tallies[CAiEconomy::kExported + 0];
        out.income = gang->m_anIncome[kIllegalIncome];
        out.cash = gang->m_Cash;
    });
}

TEST(ExportTrade, AnExportOrderSendsTheCratesOffAndTheWeeksEndPaysForThem) {
    WeekPlayed idle, exporting;
    ASSERT_NO_FATAL_FAILURE(PlayExportWeek(false, idle));
    ASSERT_NO_FATAL_FAILURE(PlayExportWeek(true, exporting));
    EXPECT_EQ(idle.jobs, 0);
    EXPECT_EQ(idle.cratesLeft, 7);
    EXPECT_EQ(exporting.jobs, 1) << "one lorry for seven crates";
    EXPECT_EQ(exporting.cratesLeft, 0);
    EXPECT_EQ(exporting.exported, 700) << "crate units";
    // Seven crates at the band's rate of 90, on top of what the week brought in besides.
    EXPECT_EQ(exporting.income - idle.income, 630);
    // The cash takes the pay too; the lorry's week ripples through the rest by a dollar or so.
    EXPECT_GE(exporting.cash - idle.cash, 630);
}

}  // namespace
