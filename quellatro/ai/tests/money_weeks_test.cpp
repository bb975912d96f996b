// Four weekly turns of the computer gangs on a new city from a seed: what they own, run and
// protect, their teams and their money after each turn repeat on a second run, and one gang's
// AI log of the four turns stays as recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "city/tests/new_city_fixture.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "map/map_cell.h"
#include "orders/order_carriers.h"
#include "shell/session.h"
#include "test_paths.h"

namespace {

class MoneyWeeksTest : public NewCityFixture {};

void RunTurn(city& c) {
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && l->IsPlayerGang()) l->RunPlayerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && !l->IsPlayerGang()) l->RunComputerWeek();
}

/// Premises, run buildings, the protection levels over the territory, the teams and the money.
std::string DumpGangs(city& c) {
    std::ostringstream s;
    for (CGangLeader* g : c.m_Gangs) {
        if (!g || g->IsPlayerGang()) continue;
        int protection = 0;
        for (int cx = 0; cx < 40; ++cx)
            for (int cy = 0; cy < 32; ++cy)
                if (g->m_Territory.TestBit(cx, cy)) protection += c.GetCell(cx, cy)->m_GangLevels[g->m_GangNumber];
        s << "gang " << int(g->m_GangNumber) << " premises " << g->m_Premises.m_Count << " run "
          << g->m_RunBuildings.m_Count << " protection " << protection << " cash " << g->m_Cash << " budget "
          << g->m_Budget << " stock " << g->m_Stock[1] << " teams";
        for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
            for (CLieutenant* l : *list) s << ' ' << l->m_Team.m_Count;
        s << '\n';
    }
    return s.str();
}

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST_F(MoneyWeeksTest, FourTurnsRepeatFromASeedAndTheLogStaysAsRecorded) {
    std::string dumps[2], logs[2];
    const uint8_t savedSwitch = DiagnosticSwitch;
    for (int run = 0; run < 2; ++run) {
        ResetOrderCarriers();
        for (int g = 0; g < 4; ++g)
            std::filesystem::remove(m_Install.path() / ("AILog" + std::to_string(g) + ".txt"));
        DiagnosticSwitch = 1;
        ASSERT_EQ(Build(11), 1);
        C().m_pPlayerGang = C().m_Gangs[0];
        for (int week = 0; week < 4; ++week) {
            C().UpdatePowerPercent();
            RunTurn(C());
            dumps[run] += "week " + std::to_string(week) + "\n" + DumpGangs(C());
            ++C().m_WeekNumber;
        }
        logs[run] = ReadText(m_Install.path() / "AILog1.txt");
    }
    DiagnosticSwitch = savedSwitch;
    ResetOrderCarriers();
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(logs[0], logs[1]);
    // The money moves: the turns' purchases show in the cash.
    EXPECT_NE(dumps[0].substr(0, dumps[0].find("week 1")), dumps[0].substr(dumps[0].find("week 3")).replace(0, 6, "week 0"));
    // Turn and week numbers in the log stand as N.
    const std::string log =
        std::regex_replace(logs[0], std::regex("(TURN|[Ww]eek) [0-9]+"), "$1 N");
    const auto golden = std::filesystem::path(PROJECT_SOURCE_PATH) / "quellatro/ai/tests/golden/ailog1.txt";
    const std::string kept = ReadText(golden);
    if (kept != log) {
        const auto actual = std::filesystem::temp_directory_path() / "ailog1.actual.txt";
        std::ofstream(actual, std::ios::binary) << log;
        ADD_FAILURE() << "the AI log differs from " << golden << "; this run's is in " << actual;
    }
}

}  // namespace
