// A laid city with its map graphics on a headless screen, the window framework started over it
// (window sheets, fonts and help texts written by datakit), the virtual clock and a network
// session object: what the open-window list and the city views need to open and draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "city/city.h"
#include "datakit/generator.h"
#include "host/clock.h"
#include "map/people.h"
#include "mapview/city_view_window.h"
#include "mapview/open_window_list.h"
#include "net/net_session.h"
#include "people/person.h"
#include "render_world.h"
#include "shell/app_main.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

class CityViewScreen : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 480); }
    void TearDown() override { Close(); }

    void Open(int width, int height) {
        m_Clock = std::make_unique<host::VirtualClock>(100000);
        m_World = std::make_unique<RenderWorld>(width, height, 4242);
        ASSERT_TRUE(m_World->ok());
        static const std::set<std::string> kSteps = {"gfx_window_sprites", "gfx_fonts", "help_texts",
                                                     "gfx_control_sprites"};
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (kSteps.count(s.name)) {
                ASSERT_TRUE(s.run(m_World->dir())) << s.name;
            }
        g_hMainWindow = m_World->window();
        MouseX = MouseY = 0;
        g_LeftButtonState = 0;
        MouseRightButton = 0;
        MouseDoubleClick = 0;
        MouseCaptured = 0;
        InitWindowManager(0);
        LoadWindowSprites(m_World->window());
        m_Net = std::make_unique<CNetSession>(nullptr);
        g_pNetSession = m_Net.get();
        City().m_ClockScale = 0xFFFFFFFFu / 720000u;
        City().m_WeekLength = 720000;
        City().m_WeekStartClock = City().m_GameClock = 1000;
    }
    void Close() {
        ShutdownWindowManager();
        g_pNetSession = nullptr;
        m_Net.reset();
        g_hMainWindow = nullptr;
        m_World.reset();
        m_Clock.reset();
    }

    city& City() { return m_World->world(); }
    COpenWindowList& List() { return *City().m_pOpenWindows; }

    /// A person of the kind standing on the street tile, findable by his id.
    template <class T = CPerson>
    T* AddPerson(int kind, int32_t id, const CMapPos& at) {
        auto* p = new T;
        p->m_Kind = static_cast<uint8_t>(kind);
        p->m_Id = id;
        p->SetPosition(at);
        City().m_Civilians.AddUnique(p);
        return p;
    }
    /// The view window of a list entry.
    CCityViewWindow* View(int i) { return dynamic_cast<CCityViewWindow*>(List().m_Views[i].window); }

    std::unique_ptr<host::VirtualClock> m_Clock;
    std::unique_ptr<RenderWorld> m_World;
    std::unique_ptr<CNetSession> m_Net;
};
