// The game generator has one global seed and no lock: the simulation draws under WorldLock.
// The system generator keeps one seed per thread, like the C run-time's rand.
#include "foundation/random.h"

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;

uint32_t g_GameSeed = 0;
thread_local uint32_t t_SystemSeed = 1;

inline uint32_t Step(uint32_t seed) { return seed * kMultiplier + kIncrement; }
inline int32_t Output(uint32_t seed) { return static_cast<int32_t>((seed >> 16) & 0x7FFF); }

}  // namespace

int32_t GameRandom() {
    g_GameSeed = Step(g_GameSeed);
    return Output(g_GameSeed);
}

int32_t GameRandomPeek() { return Output(Step(g_GameSeed)); }

void GameRandomSeed(uint32_t value) { g_GameSeed = value; }

uint32_t GameRandomState() { return g_GameSeed; }

void GameRandomSkip(uint32_t n) {
    // Steps compose as seed * a + c; squaring the step halves the count left.
    uint32_t a = kMultiplier, c = kIncrement;
    uint32_t seed = g_GameSeed;
    for (; n; n >>= 1) {
        if (n & 1) seed = seed * a + c;
        c = c * a + c;
        a = a * a;
    }
    g_GameSeed = seed;
}

int32_t SystemRandom() {
    t_SystemSeed = Step(t_SystemSeed);
    return Output(t_SystemSeed);
}

void SystemRandomSeed(uint32_t value) { t_SystemSeed = value; }
