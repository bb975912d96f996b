// Byte angles and the fixed-point trigonometry tables. An angle is 256 to the turn,
// clockwise on the map: 0 north (toward smaller y), 64 east, 128 south, 192 west.
#pragma once

#include <cstdint>

/// 65536 x sin(2 pi i / 256), rounded, halves away from zero: a full turn and a quarter.
extern int32_t SineTable[320];
/// 65536 x tan(i pi / 128), truncated, for 0 .. 45 degrees; read by the steering code.
extern int32_t TangentTable[33];

/// Fills both tables (done once at start-up; calling again changes nothing).
void BuildTrigTables();

/// x part of a step of length r in the direction of angle: r sin(angle), fixed point.
int32_t AngleStepX(uint8_t angle, int32_t r);
/// y part of a step of length r in the direction of angle: -r cos(angle), fixed point.
int32_t AngleStepY(uint8_t angle, int32_t r);
