// The whole gangs' game with a player: a new city from a seed, three computer gangs and the
// player's gang, whose every planning phase is given through the game screen's own routines as
// a player gives it (the order menu's choices, the target picker's rows or the map, OK; a hire,
// a purchase and a promotion on the management pages), the weeks played as the program plays
// them, in two processes at once: the queued orders and the weeks' digests are the same in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "../../net/tests/net_process.h"
#include "ai/tests/headless_game.h"
#include "city/tests/new_city_fixture.h"
#include "gang/gangster.h"
#include "orders/equipment_actions.h"
#include "orders/order_carriers.h"
#include "orders/target_picker.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "weekly/last_week_report.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 23;
constexpr int kWeeks = 26;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The headless games' new city, with the sprites and the script people walk and vehicles drive by.
struct GameRun : NewCityFixture {
    using NewCityFixture::Build;
    using NewCityFixture::C;
    using NewCityFixture::m_Install;
    void TestBody() override {}
    void Start() {
        SetUp();
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (s.name == "people_sprites" || s.name == "vehicle_sprites" || s.name == "vehicle_script") s.run(m_Install.path());
    }
};

// The week-end pages: every recruit the week's recruiting found, hired one by one from the
// candidates' list.
std::string HireRecruits(city& c) {
    std::ostringstream out;
    CGangLeader* gang = c.m_pPlayerGang;
    CGameScreen s(0, 0, 640, 480);
    while (gang->m_Candidates.m_Count > 0) {
        s.m_pHireCandidate = gang->m_Candidates.GetAt(0)->m_Element;
        const int32_t id = s.m_pHireCandidate->m_Id, before = gang->m_Candidates.m_Count;
        s.HireCandidateAsMember();
        out << "hired " << id << ' ' << before - gang->m_Candidates.m_Count << '\n';
        if (gang->m_Candidates.m_Count == before) break;
    }
    return out.str();
}

// One planning phase of the player; the text lists what was done and every queued order.
std::string PlayerTurn(city& c, int week) {
    std::ostringstream out;
    CGangLeader* gang = c.m_pPlayerGang;
    auto screen = std::make_unique<CGameScreen>(0, 0, 640, 480);
    CGameScreen& s = *screen;
    s.m_OrderOverlay.Rebuild();
    s.PrepareOrderPickers();
    s.RefreshRoster();
    // The management pages: a free hood promoted in the first week, a weapon bought for the
    // first lieutenant (the payload's price is not the one charged: the city's is).
    if (week == 1 && gang->m_Members.m_Count > 0) {
        const int before = gang->m_Lieutenants.m_Count;
        s.m_pSkillPerson = gang->m_Members.GetAt(0)->m_Element;
        s.PromoteMember();
        out << "promoted " << gang->m_Lieutenants.m_Count - before << '\n';
        s.RefreshRoster();
    }
    if (s.m_nRosterCount > 0) {
        const int32_t cash = gang->m_Cash;
        s.m_OrderPage.m_nHolderSlot = 0;
        s.m_OrderPage.m_nItem = week % 6;
        s.m_OrderPage.m_nPrice = 1;
        s.BuyItem();
        out << "bought " << week % 6 << " for " << cash - gang->m_Cash << " listed " << ItemPrice(week % 6) << '\n';
    }
    // The orders: each lieutenant on the lieutenants page, one choice from the order menu, its
    // target from the picker's rows or the map, OK.
    COrderTargetOverlay& o = s.m_OrderOverlay;
    auto open = [&](int page, int button) {
        s.m_anSelection[2] = page;
        s.m_anSelection[4] = button;
        s.SetOrderDialogOpen(1);
        s.OpenOrderChoice();
    };
    // The nth (round the count) of a target set's blocks or tiles.
    auto onMap = [&](int set, int nth, int* x, int* y) {
        const CBitGrid& g = o.Grid(set);
        const int count = g.CountSet();
        if (count == 0) return false;
        nth %= count;
        for (*y = 0; *y < g.GetHeight(); ++*y)
            for (*x = 0; *x < g.GetWidth(); ++*x)
                if (g.TestBit(*x, *y) && nth-- == 0) return true;
        return false;
    };
    s.m_nLeftMode = 3;
    for (int slot = 0; slot < s.m_nRosterCount && slot < 3; ++slot) {
        s.m_nLeftSlot = slot;
        int x = 0, y = 0;
        switch ((week + slot) % 4) {
            case 0:  // guard the business the picker lists at the week's row
                open(1, 0);
                if (CTargetPicker& p = s.m_TargetPicker; p.m_bOpen && p.ShownCount() > 0) {
                    p.m_nSelected = week % p.ShownCount();
                    p.m_bSelectionValid = 1;
                    s.RunPickerSelection();
                    out << "picker rows " << p.ShownCount() << '\n';
                }
                if (o.m_SelectionGrid.IsEmpty() && onMap(kTargetsGuard, week, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.OnOrderSelectionChanged();
                }
                break;
            case 1:  // explore a block of the explore targets
                open(1, 2);
                if (onMap(kTargetsExplore, week, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.Notify(12, nullptr, 0);
                }
                break;
            case 2:  // recruit the hood the recruiting picker lists at the week's row
                open(1, 3);
                if (CTargetPicker& p = s.m_TargetPicker; p.m_bOpen && p.ShownCount() > 0) {
                    p.m_nSelected = week % p.ShownCount();
                    p.m_bSelectionValid = 1;
                    s.RunPickerSelection();
                    out << "picker rows " << p.ShownCount() << '\n';
                }
                if (o.m_SelectionGrid.IsEmpty() && !o.m_pTargetPerson && onMap(kTargetsRecruitHoods, week, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.Notify(12, nullptr, 0);
                }
                break;
            default:  // go to a street
                open(1, 4);
                if (onMap(kTargetsStreet, week * 7, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.Notify(14, nullptr, 0);
                }
                break;
        }
        out << "slot " << slot << " choice " << o.m_nChoice << " '" << o.m_asLines[1] << "' '" << o.m_asLines[2] << "'\n";
        s.m_nCommand = 191;
        s.OrderDialogPress();
        s.OrderDialogRelease();
    }
    s.SetOrderDialogOpen(0);
    s.FreeOrderPickers();
    o.Clear();
    screen.reset();
    for (CLieutenant* l : gang->m_Lieutenants)
        GetOrderCarriers().forEachTeamOrder(l, [&](COrder& q) {
            out << "queued " << l->m_Id << ": " << int(q.m_Type) << " at " << q.m_TargetPos.m_X << ','
                << q.m_TargetPos.m_Y << " area " << q.m_Area.CountSet() << " people " << int(q.m_ParamB) << '\n';
        });
    return out.str();
}

// One game into GAME_OUT/digest.txt: a block a week of the player's turn, the gangs' digest and
// the last week's report of the player's gang by entry type (orders carried out as 100).
HOST_CHILD_ENTRY(ScriptedPlayerGame, Play) {
    const char* out = std::getenv("GAME_OUT");
    CHILD_CHECK(out != nullptr, 3);
    GameRun run;
    run.Start();
    CHILD_CHECK(!testing::Test::HasFatalFailure(), 4);
    DiagnosticSwitch = 1;
    CHILD_CHECK(run.Build(kSeed) == 1, 5);
    city& c = run.C();
    CHILD_CHECK(c.LoadStreetNames("Data\\street.ver", "Data\\street.hor") == 1, 6);
    CHILD_CHECK(c.LoadSpriteDefinitions(0) == 1, 7);
    CHILD_CHECK(c.LoadVehicleScript() == 1, 8);
    c.m_pPlayerGang = c.m_Gangs[0];
    // The player's money is not under test; a bankruptcy would end the game early.
    c.m_Gangs[0]->m_Cash = 1000000;
    std::ofstream digest(fs::path(out) / "digest.txt", std::ios::binary);
    for (int week = 1; week <= kWeeks; ++week) {
        digest << PlayerTurn(c, week);
        const uint32_t clock = c.m_GameClock;
        headlessgame::PlayWeek(c, [&] { digest << HireRecruits(c); });
        CHILD_CHECK(!c.m_GameOver && c.m_GameClock > clock, 9);
        std::map<int, int> entries;
        if (g_pLastWeekReport)
            for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext)
                ++entries[e->m_Type == 7 && e->m_Outcome == 1 ? 100 : e->m_Type];
        digest << headlessgame::Digest(c) << "report";
        for (const auto& [type, n] : entries) digest << ' ' << type << ':' << n;
        digest << '\n';
    }
    digest.close();
    for (int g = 1; g < 4; ++g) {
        const std::string name = "AILog" + std::to_string(g) + ".txt";
        std::error_code ec;
        fs::copy_file(run.m_Install.path() / name, fs::path(out) / name, fs::copy_options::overwrite_existing, ec);
    }
    std::_Exit(0);
}

TEST(ScriptedPlayerGame, TheOrdersOfAHalfYearPlayAlikeInTwoProcesses) {
    const fs::path base = fs::temp_directory_path() / ("quellatro-player-game-" + fs::read_symlink("/proc/self").filename().string());
    for (const char* side : {"a", "b"}) fs::create_directories(base / side);
    {
        nettest::ChildRun a("ScriptedPlayerGame.Play", "GAME_OUT=" + (base / "a").string());
        nettest::ChildRun b("ScriptedPlayerGame.Play", "GAME_OUT=" + (base / "b").string());
        ASSERT_EQ(a.exitCode(), 0);
        ASSERT_EQ(b.exitCode(), 0);
    }
    const std::string digest = ReadAll(base / "a" / "digest.txt");
    EXPECT_EQ(digest, ReadAll(base / "b" / "digest.txt"));
    std::string logs;
    for (int g = 1; g < 4; ++g) logs += ReadAll(base / "a" / ("AILog" + std::to_string(g) + ".txt"));
    EXPECT_NE(digest.find("week " + std::to_string(kWeeks) + " "), std::string::npos) << digest;
    // The management pages' actions took: a promotion and every purchase charged at the city's
    // price. Every hire of a recruit takes him off the candidates' list.
    EXPECT_NE(digest.find("promoted 1\n"), std::string::npos) << digest;
    EXPECT_FALSE(std::regex_search(digest, std::regex("\nhired [0-9]+ 0\n"))) << digest;
    int bought = 0;
    std::istringstream lines(digest);
    for (std::string line; std::getline(lines, line);) {
        int row = 0, paid = 0, listed = 0;
        if (std::sscanf(line.c_str(), "bought %d for %d listed %d", &row, &paid, &listed) != 3) continue;
        ++bought;
        EXPECT_EQ(paid, listed) << line;
        EXPECT_GT(paid, 1) << line;
    }
    EXPECT_EQ(bought, kWeeks);
    // Each of the four choices was queued (go to, guard, explore, recruit by order type) and the
    // player's orders were carried out and reported.
    for (const char* type : {": 0 at", ": 1 at", ": 12 at", ": 15 at"}) EXPECT_NE(digest.find(type), std::string::npos) << type << digest;
    EXPECT_TRUE(std::regex_search(digest, std::regex("\nreport .* 100:[1-9]"))) << digest;
    // The computer gangs go for the player's gang too.
    EXPECT_NE(logs.find("Planning attack on gang 1"), std::string::npos);
    fs::remove_all(base);
}

}  // namespace
