// A small world for the map tests: a city whose 40 x 32 cells hold plain tiles unless a test
// places others, a fixed random seed, and objects the test owns that are taken off every
// tile and list before the world goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ai/tests/gang_release.h"
#include "city/city.h"
#include "known_objects.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/tests/buffer_bytes.h"
#include "shell/tests/session_pools.h"

/// Replaces a stream's contents; position 0.
inline void SetBytes(CBuffer& s, const std::vector<uint8_t>& v) { s.SetData(v.data(), static_cast<uint32_t>(v.size())); }

/// All but the last byte.
inline std::vector<uint8_t> Cut(std::vector<uint8_t> v) {
    if (!v.empty()) v.pop_back();
    return v;
}

/// A stream whose every write fails.
class FailingStream : public CBuffer {
public:
    int Write(const void*, uint32_t) override { return 0; }
};

class MapTest : public ::testing::Test {
protected:
    SessionPools m_Pools;

    void SetUp() override {
        GameRandomSeed(1);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
    }

    void TearDown() override {
        DetachOwned();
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

    static CMapPos At(int x, int y, int sx = 48, int sy = 48) {
        CMapPos p;
        p.m_X = static_cast<int16_t>(x);
        p.m_Y = static_cast<int16_t>(y);
        p.m_SubX = static_cast<uint8_t>(sx);
        p.m_SubY = static_cast<uint8_t>(sy);
        return p;
    }

    /// Takes the objects the test owns off every tile chain and city list, in one sweep.
    void DetachOwned() {
        std::set<CMapObject*> owned;
        for (auto& o : m_Owned) owned.insert(o.get());
        auto sweep = [&](CMapObject*& head) {
            for (CMapObject** pp = &head; *pp;) {
                if (owned.count(*pp)) {
                    CMapObject* o = *pp;
                    *pp = o->m_pNext;
                    o->m_pNext = nullptr;
                } else {
                    pp = &(*pp)->m_pNext;
                }
            }
        };
        if (m_City->m_ppCells)
            for (int i = 0; i < 40 * 32; ++i)
                if (CMapCell* c = m_City->m_ppCells[i])
                    for (CMapTile* t : c->m_pTiles)
                        if (t) {
                            sweep(t->m_pObjects);
                            sweep(t->m_pOccupants);
                        }
        for (CMapObject* o : owned) {
            m_City->m_DeleteQueue.Remove(o);
            if (auto* e = dynamic_cast<CEntity*>(o)) m_City->m_Owners.Remove(e);
            if (auto* p = dynamic_cast<CPerson*>(o)) m_City->m_Civilians.Remove(p);
            UnregisterObject(*m_City, o);
        }
        // A gang the test owns lets go of the members the test owns too.
        for (CMapObject* o : owned)
            if (auto* g = dynamic_cast<CGangLeader*>(o))
                ReleaseGangMembers(g, [&owned](CMapObject* m) { return owned.count(m) != 0; });
        for (CGangLeader*& g : m_City->m_Gangs)
            if (owned.count(g)) g = nullptr;
        if (owned.count(m_City->m_pPlayerGang)) m_City->m_pPlayerGang = nullptr;
    }

    std::unique_ptr<city> m_City;
    std::vector<std::unique_ptr<CMapObject>> m_Owned;
};
