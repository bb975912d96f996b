// ctest runs every benchmark once as a smoke run (BENCHMARK_SMOKE set): a benchmark's own
// iteration count and the length of a long run are cut to the least that still goes through
// its code.
#pragma once

#include <cstdlib>

/// Whether this is ctest's smoke run rather than a measure.
inline bool BenchSmokeRun() {
    const char* v = std::getenv("BENCHMARK_SMOKE");
    return v && *v && *v != '0';
}

/// The count for a measure, or the smoke run's.
inline int BenchCount(int measure, int smoke = 1) { return BenchSmokeRun() ? smoke : measure; }
