// The street map as a test fixture: laid into a fresh city with a fixed seed and the
// session's pools.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/random.h"
#include "shell/tests/session_pools.h"
#include "street_map_layout.h"

/// A test with the street map laid into the city, a fixed seed and the session's pools.
class StreetMapTest : public ::testing::Test {
protected:
    SessionPools m_Pools;
    std::unique_ptr<city> m_City;

    void SetUp() override {
        GameRandomSeed(1);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        streetmap::Lay(*m_City);
    }
    void TearDown() override {
        m_City.reset();
        g_pCity = nullptr;
    }
};
