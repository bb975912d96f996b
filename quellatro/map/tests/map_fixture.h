// A small world for the map tests: a city whose 40 x 32 cells hold plain tiles unless a test
// places others, a fixed random seed, and objects the test owns that are taken off every
// tile and list before the world goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/city.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        mapseam::RandomSeed(1);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
    }

    void TearDown() override {
        for (auto& o : m_Owned) {
            DetachEverywhere(o.get());
        }
        m_City.reset();
        g_pCity = nullptr;
        m_Owned.clear();
    }

    /// Cells with a plain tile (kind 13) on every place.
    void MakeMap() {
        m_City->CreateCells();
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) Put(x, y, new CMapTile);
    }

    /// Puts a tile at a map position, deleting the one that stood there.
    template <class T>
    T* Put(int x, int y, T* t) {
        CMapCell* c = m_City->GetCell(x / 5, y / 5);
        CMapTile*& slot = c->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }

    /// An object the test owns for its whole run.
    template <class T, class... A>
    T* Make(A&&... a) {
        T* p = new T(std::forward<A>(a)...);
        m_Owned.emplace_back(p);
        return p;
    }

    static MapPos At(int x, int y, int sx = 48, int sy = 48) {
        MapPos p;
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
        p.subX = static_cast<uint8_t>(sx);
        p.subY = static_cast<uint8_t>(sy);
        return p;
    }

    void DetachEverywhere(CMapObject* o) {
        if (m_City->m_ppCells)
            for (int x = 0; x < 200; ++x)
                for (int y = 0; y < 160; ++y)
                    if (CMapTile* t = m_City->GetTile(x, y)) {
                        t->RemoveObject(o);
                        t->RemoveOccupant(o);
                    }
        m_City->m_DeleteQueue.Remove(o);
        m_City->m_Owners.Remove(static_cast<CEntity*>(dynamic_cast<CEntity*>(o)));
        if (auto* p = dynamic_cast<CPerson*>(o)) m_City->m_Civilians.Remove(p);
        m_City->UnregisterObject(o);
        for (CGangLeader*& g : m_City->m_Gangs)
            if (g == o) g = nullptr;
        if (m_City->m_pPlayerGang == o) m_City->m_pPlayerGang = nullptr;
    }

    std::unique_ptr<city> m_City;
    std::vector<std::unique_ptr<CMapObject>> m_Owned;
};
