// A scratch installation with the default data of a new game, the headless display with the
// map graphics loaded (they give the buildings their doors), the game set-up of a new game
// with four named bosses, and a city built from it by a seed; a dump of what the new game
// leaves, to compare two builds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/generator.h"
#include "foundation/pools.h"
#include "frontend/game_setup.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "map/map_cell.h"
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "tables_fixture.h"

class NewCityFixture : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        static const std::set<std::string> kSteps = {"economy_tables", "world_tables", "city_data",
                                                     "people_tables",  "actions_txt",  "constants",
                                                     "street_names",   "week_tables",  "map_art",
                                                     "damage"};
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro")) {
            if (!kSteps.count(s.name)) continue;
            ASSERT_TRUE(s.run(m_Install.path())) << s.name;
        }
        host::setCurrentDirectory(m_Install.path().string());
        for (int n = 1; n <= kGameConstantCount; ++n) m_Saved[n - 1] = GameConstant(n);
        ASSERT_EQ(LoadConstants(), 1);
        m_SavedSetup = g_GameSetup.m_Options;
        GameOptions& o = g_GameSetup.m_Options;
        o = GameOptions();
        o.m_Economy = 1;
        o.m_Opponents = 1;
        o.m_StartingMoney = 5000;
        o.m_StartingHoods = 8;
        o.m_StartingBusinesses = 1;
        const char* names[4][2] = {{"Alfonso", "Capone"}, {"Bugs", "Moran"}, {"Dion", "O'Banion"}, {"Hymie", "Weiss"}};
        for (int g = 0; g < 4; ++g) {
            PlayerSetup& p = g_GameSetup.m_Players[g];
            std::memset(p.m_FirstName, 0, sizeof p.m_FirstName);
            std::memset(p.m_SecondName, 0, sizeof p.m_SecondName);
            std::strcpy(p.m_FirstName, names[g][0]);
            std::strcpy(p.m_SecondName, names[g][1]);
        }
        // Heads registered first, so that records an earlier test left behind go too.
        PreparePools();
        PoolFreeAll();
        PreparePools();
        m_Session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_Window = host::createWindow(desc);
        ASSERT_NE(m_Window, nullptr);
        m_Device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_Device.get();
        ASSERT_EQ(m_Device->InitMode(m_Window, 640, 480), 1);
        ASSERT_EQ(m_Device->SetResolution(640, 480), 1);
    }
    void TearDown() override {
        m_City.reset();
        g_pCity = nullptr;
        PoolFreeAll();
        g_pDisplayDevice = nullptr;
        m_Device.reset();
        if (m_Window) host::destroyWindow(m_Window);
        m_Session.reset();
        g_GameSetup.m_Options = m_SavedSetup;
        for (int g = 0; g < 4; ++g) g_GameSetup.m_Players[g] = PlayerSetup();
        for (int n = 1; n <= kGameConstantCount; ++n) SetGameConstant(n, m_Saved[n - 1]);
        TablesTest::TearDown();
    }
    /// A city constructed afresh and built from the seed; NewCity's result. `prepare` runs just
    /// before the build, as a network game's start does (its seed and its players' gangs).
    int Build(uint32_t seed, const std::function<void(city&)>& prepare = {}) {
        m_City.reset();
        g_pCity = nullptr;
        m_City = std::make_unique<city>(m_Window);
        g_pCity = m_City.get();
        EXPECT_EQ(m_City->m_Names.Load(), 1);
        EXPECT_EQ(m_City->LoadMapGraphics(), 1);
        GameRandomSeed(seed);
        if (prepare) prepare(*m_City);
        return m_City->NewCity("Data\\economics.txt");
    }
    city& C() { return *m_City; }

    /// What a new game leaves: block types, list counts and each gang with its headquarters
    /// and members.
    std::string Dump() {
        std::ostringstream s;
        city& c = C();
        for (int i = 0; i < c.m_BlocksWide * c.m_BlocksHigh; ++i) s << c.m_ppCells[i]->m_Type << ',';
        s << "\ncivilians " << c.m_Civilians.m_Count << " owners " << c.m_Owners.m_Count << " trams "
          << c.m_Trams.m_Count << " cars " << c.m_Cars.m_Count << " trucks " << c.m_Trucks.m_Count << " judges "
          << c.m_Judges.m_Count << " attorneys " << c.m_Attorneys.m_Count << " informants " << c.m_Informants.m_Count
          << " hire " << c.m_HirePool.m_Count << "\n";
        for (CGangLeader* g : c.m_Gangs) {
            s << "gang " << int(g->m_GangNumber) << " hq " << g->m_BasePos.m_X << ',' << g->m_BasePos.m_Y << " cash "
              << g->m_Cash << " manpower " << g->GetManpower() << " owned " << g->m_OwnedBuildings.m_Count << " cars "
              << g->m_Vehicles.m_Count << '\n';
            CList<CGangMember> members;
            g->CollectMembers(&members);
            for (CGangMember* m : members)
                s << "  " << int(m->m_Kind) << ' ' << m->m_Pos.m_X << ',' << m->m_Pos.m_Y << ' '
                  << int(m->m_bIntelligence) << ' ' << int(m->m_bLoyalty) << '\n';
        }
        return s.str();
    }

    int32_t m_Saved[kGameConstantCount] = {};
    GameOptions m_SavedSetup;
    std::unique_ptr<host::headless::Session> m_Session;
    host::Window* m_Window = nullptr;
    std::unique_ptr<CDisplayDevice> m_Device;
    std::unique_ptr<city> m_City;
};
