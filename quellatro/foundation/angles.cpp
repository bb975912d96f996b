#include "foundation/angles.h"

#include <cmath>
#include <cstdlib>

#include "foundation/map_pos.h"
#include "foundation/random.h"

int32_t SineTable[320];
int32_t TangentTable[33];

namespace {

// The tables are ready before any code can ask for an angle.
struct TrigTablesAtStart {
    TrigTablesAtStart() { BuildTrigTables(); }
} g_TrigTablesAtStart;

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void BuildTrigTables() {
    for (int i = 0; i < 320; ++i) {
        SineTable[i] = static_cast<int32_t>(std::lround(65536.0 * std::sin(2.0 * kPi * i / 256.0)));
    }
    for (int i = 0; i <= 32; ++i) {
        // The driving's pi, so that the diagonal entry comes out as exactly 1.0 (65536).
        TangentTable[i] = static_cast<int32_t>(65536.0 * std::tan(i * 3.1415926536 / 128.0));
    }
}

int32_t AngleStepX(uint8_t angle, int32_t r) {
    if (angle <= 128) return static_cast<int32_t>((int64_t(r) * SineTable[angle]) >> 16);
    return -static_cast<int32_t>((int64_t(r) * SineTable[angle - 128]) >> 16);
}

int32_t AngleStepY(uint8_t angle, int32_t r) {
    const int b = (angle + 64) & 0xFF;
    if (b > 128) return static_cast<int32_t>((int64_t(r) * SineTable[(angle - 64) & 0xFF]) >> 16);
    return -static_cast<int32_t>((int64_t(r) * SineTable[b]) >> 16);
}

uint8_t CMapPos::AngleTo(const CMapPos& other) const {
    const int32_t dx = DeltaX(other);
    const int32_t dy = DeltaY(other);
    if (dx == 0) return dy > 0 ? 128 : 0;
    if (dy == 0) return dx > 0 ? 64 : 192;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    if (ax == ay) return dx > 0 ? (dy < 0 ? 32 : 96) : (dy > 0 ? 160 : 224);

    // Bisection on the sine table, S[64 - a] standing for the cosine; a from the y axis.
    int a = ax < ay ? 16 : 48;
    for (int step = 8; step >= 1; step /= 2) {
        const int64_t f = ax * SineTable[64 - a] - ay * SineTable[a];
        if (f == 0) break;
        a += f > 0 ? step : -step;
    }
    if (dx > 0) return static_cast<uint8_t>(dy < 0 ? a : 128 - a);
    return static_cast<uint8_t>(dy > 0 ? 128 + a : 256 - a);
}

namespace {

// The new sub-units are the step itself, from the tile's north-west corner: the old
// sub-units are dropped, and a step beyond the tile is carried into the tile coordinates.
void StepFromCorner(CMapPos& pos, uint8_t angle, int32_t length) {
    auto carry = [](int16_t& tile, int8_t& sub, int32_t step) {
        const int32_t t = int32_t(tile) * MAP_SUB_UNITS + step + 200 * MAP_SUB_UNITS;
        tile = static_cast<int16_t>(t / MAP_SUB_UNITS - 200);
        sub = static_cast<int8_t>(t % MAP_SUB_UNITS);
    };
    carry(pos.m_X, pos.m_SubX, AngleStepX(angle, length));
    carry(pos.m_Y, pos.m_SubY, AngleStepY(angle, length));
    pos.FindNearestStreet();
}

}  // namespace

int CMapPos::MoveTowards(const CMapPos& other, int n) {
    int32_t length = n * MAP_SUB_UNITS;
    const int32_t distance = static_cast<int32_t>(Distance(other));
    if (distance < length) length = distance;
    StepFromCorner(*this, AngleTo(other), length);
    return 1;
}

int CMapPos::MoveAwayFrom(const CMapPos& other, int n) {
    StepFromCorner(*this, other.AngleTo(*this), n * MAP_SUB_UNITS);
    return 1;
}

int CMapPos::MoveRandomDirection(int n) {
    // (n x S x 3) >> 11 is the step of n x 96 sub-units that AngleStepX and AngleStepY take.
    const uint8_t angle = static_cast<uint8_t>(GameRandom() & 0xFF);
    StepFromCorner(*this, angle, n * MAP_SUB_UNITS);
    return 1;
}
