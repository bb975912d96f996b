// The economics tables of a test's world, filled by LoadEconomy; a failed load fails the test.
#pragma once

#include <gtest/gtest.h>

#include "economy_loader.h"

inline void FillEconomy(city& c, const datakit::quellatro::EconomyData& d) { ASSERT_EQ(LoadEconomy(c, d), 1); }
