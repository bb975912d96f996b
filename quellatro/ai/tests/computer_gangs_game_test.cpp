// Half a year of three computer gangs against an idle human gang, played headless as the program
// plays it, in two processes from one seed: the weeks' digests and every gang's AI log are the
// same in both, and the gangs' teams go out and carry out what their leaders planned.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../../net/tests/net_process.h"
#include "ai/goal.h"
#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "city/tests/new_city_fixture.h"
#include "host/log.h"
#include "law/fbi.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/plot.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "weekly/last_week_report.h"

namespace gangsgame {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 23;
constexpr int kWeeks = 26;

// The gang number owning each plot (15 for none), by tile.
std::map<int, int> PlotOwners(city& c) {
    std::map<int, int> owners;
    for (int x = 0; x < c.m_TilesWide; ++x)
        for (int y = 0; y < c.m_TilesHigh; ++y)
            if (auto* p = dynamic_cast<CPlot*>(c.GetTile(x, y))) owners[x * 1000 + y] = p->GetOwnerGang();
    return owners;
}

// Officials carrying a gang's mark, one count per gang.
int BribedOfficials(city& c) {
    int n = 0;
    auto count = [&n](CEntity* e) {
        for (int g = 0; e && g < 4; ++g) n += e->HasGangMark(g) != 0;
    };
    for (CJudge* j : c.m_Judges) count(j);
    for (CAttorney* a : c.m_Attorneys) count(a);
    for (CNewspaperEditor* e : c.m_Editors) count(e);
    count(c.m_pMayor);
    if (c.m_pPoliceChief)
        for (int i = 0; i < 5; ++i)
            for (CPoliceLieutenant* l : c.m_pPoliceChief->DutyList(i)) count(l);
    return n;
}

// One game into GAME_OUT: digest.txt (a block a week) and the four AI logs.
// The gang members' debug lines of the child's game, kept for the parent to read.
std::ofstream* g_GangLines = nullptr;

HOST_CHILD_ENTRY(ComputerGangsGame, Play) {
    const char* out = std::getenv("GAME_OUT");
    CHILD_CHECK(out != nullptr, 3);
    WalkingCityRun run;
    const int started = StartWalkingCity(run, kSeed);
    CHILD_CHECK(started == 0, started);
    // After the fixture's own log settings.
    std::ofstream gangLines(fs::path(out) / "gang.txt", std::ios::binary);
    g_GangLines = &gangLines;
    host::setLogSpec("gang:debug");
    host::setLogSink([](const char* line) {
        if (g_GangLines) *g_GangLines << line;
    });
    city& c = run.C();
    std::ofstream digest(fs::path(out) / "digest.txt", std::ios::binary);
    std::map<int, int> owners = PlotOwners(c);
    int changedHands = 0;
    for (int week = 1; week <= kWeeks; ++week) {
        const uint32_t clock = c.m_GameClock;
        headlessgame::PlayWeek(c);
        CHILD_CHECK(!c.m_GameOver && c.m_GameClock > clock, 9);
        const std::map<int, int> entries = ReportEntriesByType();
        const std::map<int, int> now = PlotOwners(c);
        for (const auto& [tile, gang] : now) changedHands += owners[tile] != gang && owners[tile] != 15 && gang != 15;
        owners = now;
        digest << headlessgame::Digest(c) << "report";
        for (const auto& [type, n] : entries) digest << ' ' << type << ':' << n;
        digest << "\nchanged hands " << changedHands << " bribed " << BribedOfficials(c) << '\n';
    }
    digest.close();
    host::setLogSink(nullptr);
    g_GangLines = nullptr;
    gangLines.close();
    CopyAiLogs(run, out, 0);
    std::_Exit(0);
}

// Officials take a lawyer's offer only up to his Intelligence + 48 of net hostility, and the
// lawyers recruited in the half year are too dull for any of them. Played with every hired
// lawyer made as clever as a lawyer can be, the same game has officials bribed within weeks.
TEST(ComputerGangsGame, AGangWithACleverLawyerBribesOfficialsWithinWeeks) {
    WalkingCityRun run;
    ASSERT_EQ(StartWalkingCity(run, kSeed), 0);
    city& c = run.C();
    int bribed = 0, week = 0;
    while (!bribed && week < 10) {
        headlessgame::PlayWeek(c);
        ++week;
        for (CGangLeader* g : c.m_Gangs)
            if (g && g->m_pLawyer) g->m_pLawyer->m_bIntelligence = 255;
        bribed = BribedOfficials(c);
    }
    ASSERT_GT(bribed, 0) << "no official bribed in " << week << " weeks";
    // The marks are those of the gangs with a lawyer.
    for (int g = 0; g < 4; ++g) {
        if (c.m_Gangs[g] && c.m_Gangs[g]->m_pLawyer) continue;
        for (CJudge* j : c.m_Judges) EXPECT_FALSE(j->HasGangMark(g)) << "gang " << g;
        for (CAttorney* a : c.m_Attorneys) EXPECT_FALSE(a->HasGangMark(g)) << "gang " << g;
    }
}

// Every living person the game keeps, each once: the city's lists and queue, the gangs' ranks
// and parties, the police's and the FBI's squads.
std::vector<CEntity*> LivingPeople(city& c) {
    std::vector<CEntity*> out;
    std::unordered_set<const CEntity*> seen;
    auto add = [&](CEntity* e) {
        if (e && e->GetStatus() == kAlive && seen.insert(e).second) out.push_back(e);
    };
    auto party = [&](CGangster* g) {
        add(g);
        if (g)
            for (CGangMember* f : g->m_Followers) add(f);
    };
    auto all = [&](auto& list) {
        for (auto* e : list) add(e);
    };
    all(c.m_Civilians), all(c.m_Informants), all(c.m_HireHoods), all(c.m_HirePool), all(c.m_HirePool2);
    all(c.m_Judges), all(c.m_Attorneys), all(c.m_Prisoners), all(c.m_Owners), all(c.m_LeavingPersons);
    all(c.m_ExtraTickPersons);
    for (CMapObject* o : c.m_DeleteQueue)
        if (o && o->m_Kind >= 15) add(dynamic_cast<CEntity*>(o));
    for (CGangLeader* g : c.m_Gangs) {
        if (!g) continue;
        add(g), add(g->m_pAccountant), add(g->m_pLawyer);
        all(g->m_Members), all(g->m_Members2);
        for (CGangster* s : g->m_Gangsters) party(s);
        for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
            for (CLieutenant* l : *list) {
                party(l);
                all(l->m_Hoods), all(l->m_Captured);
                for (CGangster* s : l->m_SubLeaders) party(s);
            }
    }
    auto squad = [&](CPoliceLieutenant* l) {
        add(l);
        if (l) all(l->m_Squad);
    };
    if (CPoliceChief* chief = c.m_pPoliceChief) {
        for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
            for (CPoliceLieutenant* l : chief->DutyList(i)) squad(l);
        all(chief->m_Reserve);
    }
    if (CFbiHead* fbi = c.m_pFbiHead) {
        for (CFbiLieutenant* l : fbi->m_Investigators) squad(l);
        all(fbi->m_Agents);
    }
    return out;
}

// A fortnight of the game, looked at after every tick: while the gangs promote, demote, arrest
// and take away their members, no two living people ever share an id.
TEST(ComputerGangsGame, NoTwoLivingPeopleShareAnIdInAFortnight) {
    WalkingCityRun run;
    ASSERT_EQ(StartWalkingCity(run, kSeed), 0);
    city& c = run.C();
    int ticks = 0;
    std::string clash;
    std::unordered_map<int32_t, CEntity*> holders;
    auto check = [&] {
        ++ticks;
        if (!clash.empty()) return;
        holders.clear();
        for (CEntity* e : LivingPeople(c))
            if (auto [at, fresh] = holders.emplace(e->m_Id, e); !fresh)
                clash = "tick " + std::to_string(ticks) + ": id " + std::to_string(e->m_Id) +
                        " held by kinds " + std::to_string(at->second->m_Kind) + " and " +
                        std::to_string(e->m_Kind);
    };
    headlessgame::PlayWeek(c, {}, check);
    const int firstWeek = ticks;
    headlessgame::PlayWeek(c, {}, check);
    EXPECT_GT(firstWeek, 1000);
    EXPECT_GT(ticks - firstWeek, 1000) << "the second week too";
    EXPECT_EQ(clash, "");
}

TEST(ComputerGangsGame, HalfAYearPlaysAlikeInTwoProcesses) {
    GameInTwoProcesses game;
    ASSERT_NO_FATAL_FAILURE(PlayInTwoProcesses("ComputerGangsGame.Play", "quellatro-gangs-game", game));
    const std::string &digest = game.digest, &logs = game.logs;
    // Every week was played and the teams carried out orders; the gangs planned attacks on each
    // other and went for the officials.
    EXPECT_NE(digest.find("week " + std::to_string(kWeeks) + " "), std::string::npos) << digest;
    EXPECT_NE(digest.find(" 100:"), std::string::npos) << digest;
    EXPECT_NE(logs.find("Planning attack on gang"), std::string::npos);
    EXPECT_NE(logs.find("Officials | "), std::string::npos);
    // The goal types that ran, by the names the goals trace. Seed 23, 26 weeks: not reached are
    // the types no planner makes (2, 16, 17, 27, 28, 33, 35, 42, 44, 47, 48, 51, 52) and, in
    // this game, 37, 40 and 43.
    std::string ran;
    for (int t = 0; t < kGoalTypeCount; ++t) {
        char name[40];
        FormatGoalTypeName(name, t);
        if (logs.find("\n" + std::string(name) + "\r\n") != std::string::npos) ran += std::to_string(t) + " ";
    }
    EXPECT_EQ(ran, "1 3 4 5 6 7 8 9 10 12 13 14 15 18 19 20 21 22 23 24 25 26 29 30 31 32 34 36 38 39 41 45 "
                   "46 49 50 53 54 55 56 57 58 59 60 ");
    // The parties ride to far places and get out there, and retreat from the law and from rival
    // parties. What the gang members' own fights logged is told too: only an assault or a
    // kidnapping brings a party to blows or sends it home, and no computer gang's planner gives
    // either; and a retreat first runs from whom it met, so that when its order looks for the
    // danger nobody is left within its three tiles.
    const std::string gang = ReadAll(game.base / "a" / "gang.txt");
    EXPECT_EQ(gang, ReadAll(game.base / "b" / "gang.txt"));
    auto count = [&gang](const char* what) {
        int n = 0;
        for (size_t at = gang.find(what); at != std::string::npos; at = gang.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_GT(count("out of the car at"), 0);
    EXPECT_GT(count("party retreats"), 0);
    for (const char* line : {"out of the car at", "party retreats", "brawl over", "worn down in a brawl",
                             "party going home", "retreat from danger", "ended on the way home"})
        std::printf("[gang lines] %s: %d\n", line, count(line));
    // Their recruiting orders find people who join.
    EXPECT_TRUE(std::regex_search(logs, std::regex("\n[1-9][0-9]* people up for recruitment")));
    // The computer gangs earn and grow: their territory and the businesses they protect change
    // over the weeks, people die in the fighting and businesses change hands between the gangs.
    std::map<int, std::map<std::string, int>> seen, teams;  // gang -> "territory T sites S" (its teams) -> weeks
    std::istringstream lines(digest);
    for (std::string line; std::getline(lines, line);) {
        int g = -1;
        if (std::sscanf(line.c_str(), "gang %d ", &g) != 1 || g < 1 || g > 3) continue;
        const size_t at = line.find(" territory "), end = line.find(" lieutenants "), team = line.find(" teams ");
        if (at != std::string::npos && end != std::string::npos) ++seen[g][line.substr(at, end - at)];
        if (team != std::string::npos) ++teams[g][line.substr(team)];
    }
    int changing = 0, regrouping = 0;
    for (const auto& [g, states] : seen) changing += states.size() > 2 ? 1 : 0;
    for (const auto& [g, states] : teams) regrouping += states.size() > 2 ? 1 : 0;
    EXPECT_GE(changing, 2) << digest;
    EXPECT_GE(regrouping, 2) << "the lieutenants' teams change" << digest;
    EXPECT_TRUE(std::regex_search(digest, std::regex(" sites [0-9]+,[0-9]+,[1-9][0-9]+,")))
        << "a gang that protects ten businesses or more" << digest;
    EXPECT_TRUE(std::regex_search(digest, std::regex(" protection [0-9]+,[0-9]+,[1-9]")))
        << "protection raised on their ground" << digest;
    EXPECT_NE(digest.find(" 6:"), std::string::npos) << "a casualty" << digest;
    EXPECT_TRUE(std::regex_search(digest, std::regex("changed hands [1-9]"))) << digest;
    // They stay solvent: each of them is still in the game at the end, with money and men.
    const std::string last = digest.substr(digest.find("week " + std::to_string(kWeeks) + " "));
    for (int g = 1; g < 4; ++g) {
        std::smatch m;
        const std::regex line("gang " + std::to_string(g) + " active 1 leader [0-9]+/0 cash ([0-9]+) .* manpower ([0-9]+) ");
        ASSERT_TRUE(std::regex_search(last, m, line)) << "gang " << g << " in play" << last;
        EXPECT_GT(std::stoi(m[1]), 0) << last;
        EXPECT_GE(std::stoi(m[2]), 5) << last;
    }
    fs::remove_all(game.base);
}

}  // namespace gangsgame
