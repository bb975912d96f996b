// The spiral walk of a person looking for a free place on the pavement: standing points that
// wind outwards from a centre in steps of 16 sub-units, each one on an open street quadrant.
// Person groups spread their members round a place this way.
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CBuffer;

class CSpiralWalk {
public:
    /// An unset position and every counter 0.
    CSpiralWalk() = default;

    /// Starts at the position with the counters cleared and a random turn direction.
    void Init(const CMapPos& position);
    /// Starts at a random offset into a spiral of size n around the position.
    void InitScattered(const CMapPos& position, int n);
    /// The next point on an open street quadrant (jittered a little), or the walk's own
    /// position once a run grows longer than 256 half steps.
    void Next(CMapPos& out);
    int32_t GetRunLength() const { return m_RunLength; }

    /// The position (6 bytes), then step index, run length, axis flag and turn direction (4
    /// bytes each, little-endian): 22 bytes.
    int Write(CBuffer* stream) const;
    int Read(CBuffer* stream);

    CMapPos m_Position;
    int32_t m_StepIndex = 0;
    int32_t m_RunLength = 0;      ///< length of the current straight run, in half steps
    int32_t m_AxisFlag = 0;       ///< 1 while the walk runs along x
    int32_t m_TurnDirection = 0;  ///< +1 or -1
};
