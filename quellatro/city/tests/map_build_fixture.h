// A city with its empty block grid and the default economy files in a scratch installation,
// built by the map builder from a seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "host/files.h"
#include "map/map_cell.h"
#include "map_digest.h"
#include "tables_fixture.h"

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
    /// Doors on every side of every building tile (the built city has no map graphics).
    void DoorsEverywhere() { GiveEveryBuildingDoors(*m_City); }
    city& C() { return *m_City; }
    int Type(int x, int y) const { return m_City->GetCell(x, y)->m_Type; }

    std::unique_ptr<city> m_City;
};
