// The sound of a shoot-out at a place: a fight is resolved at once, and this record plays its
// build-up and shots over the following ticks. A plain record held in city::m_PlainAllocs,
// which frees it with std::free.
#pragma once

#include <cstdint>

struct CMapPos;

struct CBattleNoise {
    uint32_t m_Done;
    int32_t m_BoutsLeft;
    uint32_t m_Phase;   ///< 0 build-up, 1 shooting
    uint32_t m_Counter;
    uint32_t m_Period;
    int32_t m_X;  ///< sub-units: tile x 96 + sub-x
    int32_t m_Y;

    /// A record from the allocator the city's plain list frees with; null when memory runs out.
    static CBattleNoise* Create(int32_t bouts, const CMapPos& pos);
    /// One step of the sound; the done word.
    uint32_t Step();
};
