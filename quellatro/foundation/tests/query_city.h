// A small city for the position query tests: plain tiles everywhere unless a test lays
// streets, buildings, plots and premises with the layouts whose doors it needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "city/city.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"

inline void PrintTo(const CMapPos& p, std::ostream* os) {
    *os << "(" << p.m_X << ", " << p.m_Y << ", " << int(p.m_SubX) << ", " << int(p.m_SubY) << ")";
}

class QueryCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        GameRandomSeed(1);
    }

    void TearDown() override {
        for (CGangLeader*& g : m_City->m_Gangs) g = nullptr;
        m_City.reset();
        g_pCity = nullptr;
    }

    /// A map of blocksWide x blocksHigh blocks holding plain tiles (kind 13).
    void MakeMap(int blocksWide = 40, int blocksHigh = 32) {
        m_City->m_BlocksWide = blocksWide;
        m_City->m_BlocksHigh = blocksHigh;
        m_City->m_TilesWide = blocksWide * 5;
        m_City->m_TilesHigh = blocksHigh * 5;
        m_City->CreateCells();
        for (int x = 0; x < blocksWide * 5; ++x)
            for (int y = 0; y < blocksHigh * 5; ++y) Put(x, y, new CMapTile);
    }

    template <class T>
    T* Put(int x, int y, T* t) {
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = uint8_t(x);
        t->m_Y = uint8_t(y);
        return t;
    }

    CStreetTile* Street(int x, int y, int piece = 20, int streetClass = 1) {
        auto* s = Put(x, y, new CStreetTile);
        s->m_Piece = uint8_t(piece);
        s->m_Class = uint8_t(streetClass);
        return s;
    }

    /// Streets on the whole edge ring of a block.
    void StreetRing(int bx, int by, int piece = 20, int streetClass = 1) {
        for (int i = 0; i < 5; ++i) {
            Street(bx * 5 + i, by * 5, piece, streetClass);
            Street(bx * 5 + i, by * 5 + 4, piece, streetClass);
            Street(bx * 5, by * 5 + i, piece, streetClass);
            Street(bx * 5 + 4, by * 5 + i, piece, streetClass);
        }
    }

    /// A building layout with doors west, south, north, east; its index.
    int16_t Layout(uint8_t west, uint8_t south, uint8_t north, uint8_t east) {
        CBuildingLayout layout;
        layout.m_Doors[0] = west;
        layout.m_Doors[1] = south;
        layout.m_Doors[2] = north;
        layout.m_Doors[3] = east;
        m_City->m_BuildingLayouts.push_back(layout);
        return int16_t(m_City->m_BuildingLayouts.size() - 1);
    }
    int16_t AllDoors() { return Layout(48, 48, 48, 48); }

    template <class T>
    T* WithLayout(int x, int y, T* t, int16_t layout) {
        t->m_Graphics.m_Location = layout;
        return Put(x, y, t);
    }
    CBuilding* Building(int x, int y, int16_t layout, int type = 0) {
        auto* b = WithLayout(x, y, new CBuilding, layout);
        b->m_BusinessType = uint8_t(type);
        return b;
    }
    CPlot* Plot(int x, int y, int16_t layout) { return WithLayout(x, y, new CPlot, layout); }
    CBusinessPremises* Premises(int x, int y, int16_t layout, int frontX, int frontY) {
        auto* p = WithLayout(x, y, new CBusinessPremises, layout);
        p->m_FrontPos.m_X = int16_t(frontX);
        p->m_FrontPos.m_Y = int16_t(frontY);
        return p;
    }

    CGangLeader* Leader(int gang) {
        m_Leaders.push_back(std::make_unique<CGangLeader>());
        CGangLeader* l = m_Leaders.back().get();
        l->m_GangNumber = uint8_t(gang);
        m_City->m_Gangs[gang] = l;
        return l;
    }

    /// The river in every block column: block row r, a turn of d blocks in the columns marked.
    void River(int r, int d = 0, int turningColumn = -1) {
        for (int c = 0; c < 40; ++c) {
            m_City->m_RiverCourse[c].m_Word = uint32_t(r << 1) | (c == turningColumn ? 1u : 0u);
            m_City->m_RiverCourse[c].m_Offset = int8_t(c == turningColumn ? d : 0);
        }
    }

    static CMapPos At(int x, int y, int sx = 48, int sy = 48) {
        return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy));
    }

    std::unique_ptr<city> m_City;
    std::vector<std::unique_ptr<CGangLeader>> m_Leaders;
};
