// The main map window over the drawn city of the city-view screen, with the player's gang (gang
// 0, its base at the city's centre crossing), and helpers that play frames of input into it:
// the pointer, the buttons, held keys and the hit rectangles a drawing leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/gang_leader.h"
#include "city_view_fixture.h"
#include "gang/gangster.h"
#include "host/input.h"
#include "mapview/main_map_window.h"
#include "people/task.h"
#include "ui/game_clock.h"

class MainMap : public CityViewScreen {
protected:
    void SetUp() override {
        CityViewScreen::SetUp();
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        CMainMapWindow::s_Shared = CMainMapWindow::Shared{};
        m_At = m_World->Centre();
        m_Leader = new CGangLeader;
        m_Leader->m_GangNumber = 0;
        m_Leader->m_Id = 7000;
        m_Leader->m_BasePos = m_At;
        City().m_Gangs[0] = m_Leader;
        City().m_pPlayerGang = m_Leader;
        City().m_TickStep = 1;
        // Named streets, so that the caption can name every place.
        const auto name = [](const char* prefix, int i) {
            const std::string s = prefix + std::to_string(i);
            char* p = new char[s.size() + 1];
            std::memcpy(p, s.c_str(), s.size() + 1);
            return p;
        };
        for (int i = 0; i <= 40; ++i)
            if (!City().m_VertStreetNames[i]) City().m_VertStreetNames[i] = name("Avenue ", i);
        for (int j = 0; j <= 32; ++j)
            if (!City().m_HorzStreetNames[j]) City().m_HorzStreetNames[j] = name("Street ", j);
        m_Index = CreateGameWindow(nullptr, 2, 0, 0, 632, 455, -1);
        m_Map = dynamic_cast<CMainMapWindow*>(GetWindowAt(m_Index));
        ASSERT_NE(m_Map, nullptr);
    }
    void TearDown() override {
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        CityViewScreen::TearDown();
    }

    /// A member of the player's gang (or another) on the street near the centre.
    template <class T = CHood>
    T* Member(int kind, int32_t id, int gang = 0, int dx = 0) {
        T* m = AddPerson<T>(kind, id, CMapPos(int16_t(m_At.m_X + dx), m_At.m_Y, 48, 48));
        m->m_dwMemberFlags.Unpack(static_cast<uint32_t>(gang));
        if (gang == 0) m->m_pBoss = m_Leader;
        return m;
    }
    /// The object's picture as the renderer's hit list holds it, at a client rectangle.
    void HitAt(CMapObject* o, int x, int y, int w = 20, int h = 40) {
        CHitRect r;
        r.m_Corner = (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y & 0xFFFF);
        r.m_Size = (static_cast<uint32_t>(w) << 16) | static_cast<uint32_t>(h);
        r.m_pObject = o;
        City().m_Render.m_HitRects.push_back(r);
    }
    /// The pointer at a client point of the map.
    void PointAt(int cx, int cy) {
        int32_t ox = 0, oy = 0;
        m_Map->GetClientOrigin(&ox, &oy);
        MouseX = ox + cx;
        MouseY = oy + cy;
    }
    /// One frame: buttons as given, the window hovered.
    void Frame(bool left = false, bool right = false) {
        g_LeftButtonState = left ? 1 : 0;
        MouseRightButton = right ? 1 : 0;
        m_Map->m_bHover = 1;
        m_Map->Update();
    }
    /// A left click at a client point: up, down, up.
    void Click(int cx, int cy, bool twice = false) {
        PointAt(cx, cy);
        Frame();
        MouseDoubleClick = twice ? 1 : 0;
        Frame(true);
        Frame();
        MouseDoubleClick = 0;
    }
    /// A key held for one frame, then released for one.
    void Tap(uint8_t key) {
        KeyStateTable[key] = 0x80;
        Frame();
        KeyStateTable[key] = 0;
        Frame();
    }
    void Centre(int32_t* X, int32_t* Y) { m_Map->ViewCentre(X, Y); }
    /// Frames until the glide ends (bounded).
    int Glide() {
        int frames = 0;
        while (m_Map->m_bGliding && frames < 100) {
            Frame();
            ++frames;
        }
        return frames;
    }

    CMapPos m_At;
    CGangLeader* m_Leader = nullptr;
    int m_Index = -1;
    CMainMapWindow* m_Map = nullptr;
};
