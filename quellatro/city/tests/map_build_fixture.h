// A city with its empty block grid and the default economy files in a scratch installation,
// built by the map builder from a seed; and the digest of what the builder decides.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "host/files.h"
#include "map/map_cell.h"
#include "tables_fixture.h"

/// FNV-1a over the block types, the districts and the river's column records and band.
inline uint64_t MapDigest(const city& c) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (int y = 0; y < c.m_BlocksHigh; ++y)
        for (int x = 0; x < c.m_BlocksWide; ++x) {
            const CMapCell* cell = c.GetCell(x, y);
            add(static_cast<uint32_t>(cell->m_Type));
            add(cell->m_District);
        }
    for (const CRiverCourse& r : c.m_RiverCourse) {
        add(r.m_Word);
        add(static_cast<uint8_t>(r.m_Offset));
    }
    add(c.m_RiverTopRow);
    add(c.m_RiverBottomRow);
    add(static_cast<uint32_t>(c.m_RiverRow));
    return h;
}

class MapBuildTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        host::setCurrentDirectory(m_Install.path().string());
        ASSERT_TRUE(datakit::quellatro::writeEconomy(m_Install.path(), datakit::quellatro::defaultEconomy()));
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
    }
    void TearDown() override {
        if (g_pCity == m_City.get()) g_pCity = nullptr;
        m_City.reset();
        TablesTest::TearDown();
    }
    /// A fresh block grid and a build from the seed; BuildMap's result.
    int Build(uint32_t seed) {
        m_City->ResetLists();
        m_City->CreateCells();
        GameRandomSeed(seed);
        return m_City->BuildMap("Data\\economics.txt");
    }
    city& C() { return *m_City; }
    int Type(int x, int y) const { return m_City->GetCell(x, y)->m_Type; }

    std::unique_ptr<city> m_City;
};
