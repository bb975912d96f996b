// The 243 player pictures of "PL_ANIM.8": where each pose's pictures start, how many directions
// it has, and the width and height each picture is drawn at. The data set's generator draws the
// pictures from the same table.
#pragma once

#include <array>
#include <cstdint>

constexpr int Player_Picture_Count = 243;
constexpr int Player_Poses = 13;

/// The first picture of poses 0-12 (pose 12 is pose 11 mirrored).
extern const uint8_t Pose_First_Picture[Player_Poses];
/// The phases of poses 0-12.
extern const uint8_t Pose_Phases[Player_Poses];
/// 5 directions below pose 11 (5-7 are drawn mirrored), 8 for poses 11 and 12.
inline int Pose_Directions(int pose) {
    return pose < 11 ? 5 : 8;
}

/// Width and height of each picture, in units of the figure's quad.
extern const std::array<std::array<float, 2>, Player_Picture_Count> Player_Picture_Table;
