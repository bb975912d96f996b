// The small and overview map windows over the laid city, with the player's gang (gang 0), a
// listener that records the events the windows send, grids for the pickers, and helpers that
// play frames of input into a window: the pointer at a client point, the buttons, held keys.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/gang_leader.h"
#include "city_view_fixture.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "host/input.h"
#include "map/map_cell.h"
#include "mapview/main_map_window.h"
#include "mapview/overview_map_window.h"
#include "mapview/small_map_window.h"

/// Records every event a window sends.
struct RecordingListener : CListener {
    struct Event {
        int32_t event;
        void* object;
        int32_t value;
    };
    int32_t Notify(int32_t event, void* object, int32_t value) override {
        events.push_back({event, object, value});
        return 1;
    }
    std::vector<Event> events;
};

class MapPicker : public CityViewScreen {
protected:
    void SetUp() override {
        CityViewScreen::SetUp();
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        CSmallMapWindow::s_Shared = CSmallMapWindow::Shared{};
        COverviewMapWindow::s_Shared = COverviewMapWindow::Shared{};
        m_Leader = new CGangLeader;
        m_Leader->m_GangNumber = 0;
        m_Leader->m_Id = 7000;
        m_Leader->m_BasePos = m_World->Centre();
        City().m_Gangs[0] = m_Leader;
        City().m_pPlayerGang = m_Leader;
        City().m_TickStep = 1;
    }
    void TearDown() override {
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        for (CLieutenant* l : m_Lieutenants) {
            m_Leader->m_Lieutenants.Remove(l);
            delete l;
        }
        CityViewScreen::TearDown();
    }

    /// A map window of a type full screen on the map layer, with its icon strip.
    template <class W>
    W* Open(int type) {
        const int index = CreateGameWindow(nullptr, type, 0, 0, 632, 455, -1);
        SetWindowIconStrip(index, type == 0 ? 3 : 2);
        auto* w = dynamic_cast<W*>(GetWindowAt(index));
        EXPECT_NE(w, nullptr);
        if (w) w->SetListener(&m_Listener);
        return w;
    }
    /// A lieutenant of the player's gang.
    CLieutenant* AddLieutenant() {
        auto* l = new CLieutenant;
        l->m_Id = 8000 + static_cast<int32_t>(m_Lieutenants.size());
        m_Leader->m_Lieutenants.AddUnique(l);
        m_Lieutenants.push_back(l);
        return l;
    }
    /// Sends a message {op, bits} with the grids, member and indexes as given.
    static void Send(CMapWindowBase* w, uint32_t op, uint32_t bits, CBitGrid* a = nullptr,
                     CBitGrid* b = nullptr, CBitGrid* c = nullptr, CBitGrid* d = nullptr) {
        CViewFlagMessage m;
        m.m_Op = op;
        m.m_Bits = bits;
        m.m_pGridA = a, m.m_pGridB = b, m.m_pGridC = c, m.m_pGridD = d;
        w->SetViewFlags(&m);
    }
    /// The pointer at a client point of a window.
    static void PointAt(CWindow* w, int cx, int cy) {
        int32_t ox = 0, oy = 0;
        w->GetClientOrigin(&ox, &oy);
        MouseX = ox + cx;
        MouseY = oy + cy;
    }
    /// One frame of a window: buttons as given, the window hovered.
    static void Frame(CWindow* w, bool left = false, bool right = false) {
        g_LeftButtonState = left ? 1 : 0;
        MouseRightButton = right ? 1 : 0;
        w->m_bHover = 1;
        w->Update();
    }
    /// A left click at a client point: up, down, up.
    static void Click(CWindow* w, int cx, int cy, bool twice = false) {
        PointAt(w, cx, cy);
        Frame(w);
        MouseDoubleClick = twice ? 1 : 0;
        Frame(w, true);
        Frame(w);
        MouseDoubleClick = 0;
    }
    /// A key held for one frame, then released for one.
    static void Tap(CWindow* w, uint8_t key) {
        KeyStateTable[key] = 0x80;
        Frame(w);
        KeyStateTable[key] = 0;
        Frame(w);
    }
    /// A drag with the left button from one client point to another.
    static void Drag(CWindow* w, int x0, int y0, int x1, int y1) {
        PointAt(w, x0, y0);
        Frame(w);
        Frame(w, true);
        PointAt(w, x1, y1);
        Frame(w, true);
        Frame(w);
    }
    /// The grid of the whole map's tiles, every tile set.
    static CBitGrid AllTiles() {
        CBitGrid g(200, 160);
        g.SetAll();
        return g;
    }

    CGangLeader* m_Leader = nullptr;
    std::vector<CLieutenant*> m_Lieutenants;
    RecordingListener m_Listener;
};
