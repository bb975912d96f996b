// A whole game without a screen: a new city from a seed, a human gang that gives no orders and
// three computer gangs, each week's ticks at speed 10 until the week runs out, the city's end of
// week and the gangs' weekly turns in the order the wait window runs them. A dump of every gang
// after each week (with its territory's protection levels) compares two runs.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/map_cell.h"
#include "net/net_session.h"
#include "orders/order_lists.h"
#include "ui/window_manager.h"

namespace headlessgame {

/// The wait window's steps: the people's gangs, then the computer's, then the goods. In a network
/// game the session says which gangs people play; otherwise the player's gang is the only one.
inline void WaitWindowSteps(city& c) {
    const auto computer = [](int g, const CGangLeader* l) {
        return g_pNetSession ? g_pNetSession->IsComputerGang(g) != 0 : !l->IsPlayerGang();
    };
    c.PruneBuildingNames();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && !computer(g, l)) l->RunPlayerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g); l && computer(g, l)) l->RunComputerWeek();
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = c.GetGangLeader(g)) {
            c.m_AiEconomies[g].Reset(l);
            c.m_AiEconomies[g].PlanTurn();
        }
}

/// One week as the program plays it; the notice the player would close is closed unseen, and
/// `weekEnd` is the player's time on the week-end pages (before the recruits not hired leave);
/// `everyTick` looks at the city after each tick.
inline void PlayWeek(city& c, const std::function<void()>& weekEnd = {}, const std::function<void()>& everyTick = {}) {
    c.m_TickStep = 10;
    c.m_WeekEnding = 0;
    while (!c.m_WeekEnding && !c.m_GameOver) {
        c.Tick();
        if (everyTick) everyTick();
    }
    c.EndOfWeek();
    for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0)) DestroyWindowAt(index);
    if (weekEnd) weekEnd();
    c.m_WeekStartClock = c.m_GameClock;
    c.m_WeekEnding = 0;
    WaitWindowSteps(c);
}

/// Every gang's cash, manpower, territory, sites, orders and leader, and the generator's place;
/// without `people`, only what the gang's own record keeps (no manpower, no orders).
inline std::string Digest(city& c, bool people = true) {
    std::ostringstream s;
    s << "week " << c.m_WeekNumber << " random " << GameRandomPeek() << '\n';
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = c.m_Gangs[g];
        if (!l) {
            s << "gang " << g << " none\n";
            continue;
        }
        int orders = 0;
        for (CList<CLieutenant>* list : {&l->m_Lieutenants, &l->m_Lieutenants2})
            for (CLieutenant* t : *list) {
                orders += t->m_Tasks.GetCount();
                ForEachTeamOrder(t, [&orders](COrder&) { ++orders; });
            }
        s << "gang " << g << " active " << int(c.m_GangActive[g]) << " leader " << l->m_Id << '/' << l->GetStatus()
          << " cash " << l->m_Cash << " budget " << l->m_Budget << " territory "
          << l->m_Territory.CountSet() << " sites " << l->m_RunBuildings.m_Count << ',' << l->m_Premises.m_Count << ','
          << l->m_OwnedBuildings.m_Count << ',' << l->m_Warehouses.m_Count << ',' << l->m_Charities.m_Count
          << " lieutenants " << l->m_Lieutenants.m_Count << '+' << l->m_Lieutenants2.m_Count;
        if (people) {
            s << " manpower " << l->GetManpower() << " orders " << orders;
            // The territory's blocks at protection levels 1, 2 and 3.
            int levels[4] = {};
            for (int y = 0; y < c.GetBlocksHigh(); ++y)
                for (int x = 0; x < c.GetBlocksWide(); ++x)
                    if (const CMapCell* cell = c.GetCell(x, y); cell && l->m_Territory.TestBit(x, y))
                        ++levels[cell->m_GangLevels[g] & 3];
            s << " protection " << levels[1] << ',' << levels[2] << ',' << levels[3];
            // Each lieutenant's team: his hoods and the gangsters leading parts of it.
            s << " teams";
            char sep = ' ';
            for (CList<CLieutenant>* list : {&l->m_Lieutenants, &l->m_Lieutenants2})
                for (CLieutenant* t : *list) {
                    s << sep << t->m_Hoods.m_Count << '/' << t->m_SubLeaders.m_Count;
                    sep = ',';
                }
        }
        s << '\n';
    }
    return s.str();
}

}  // namespace headlessgame
