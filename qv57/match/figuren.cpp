// The player pictures' table. Pictures 0-3 keep their measured sizes; the others follow their
// pose: wide for running, kicking and the goalkeeper's actions, low for a dive.
#include "match/figuren.h"

const uint8_t Pose_First_Picture[Player_Poses] = {0, 5, 35, 45, 65, 85, 105, 120, 213, 125, 145, 165, 165};
const uint8_t Pose_Phases[Player_Poses] = {1, 6, 2, 4, 4, 4, 3, 1, 6, 4, 4, 6, 6};

namespace {

std::array<std::array<float, 2>, Player_Picture_Count> make_table() {
    std::array<std::array<float, 2>, Player_Picture_Count> t{};
    // Pose, then the width its phases reach from and to, and its height.
    struct Pose_Size {
        int pose;
        float w0, w1, h;
    };
    constexpr Pose_Size sizes[] = {
        {0, 0.50f, 0.50f, 1.05f},  {1, 0.55f, 0.75f, 1.03f},  {2, 0.60f, 0.80f, 1.02f},
        {3, 0.50f, 0.70f, 1.06f},  {4, 0.50f, 0.60f, 1.10f},  {5, 0.55f, 0.70f, 1.04f},
        {6, 0.55f, 0.65f, 1.09f},  {7, 0.45f, 0.45f, 1.05f},  {9, 0.55f, 0.70f, 1.04f},
        {10, 0.60f, 0.80f, 1.03f}, {11, 0.70f, 0.85f, 0.97f}, {8, 0.45f, 0.60f, 1.04f}};
    for (const Pose_Size& s : sizes) {
        const int first = Pose_First_Picture[s.pose];
        const int dirs = s.pose < 11 ? 5 : 8;
        const int phases = Pose_Phases[s.pose];
        for (int ph = 0; ph < phases; ++ph)
            for (int d = 0; d < dirs; ++d) {
                // Seen from the side (directions 2) a figure is widest.
                const float side = d == 2 || d == 6 ? 1.0f : d == 0 || d == 4 ? 0.7f : 0.85f;
                const float w = phases > 1 ? s.w0 + (s.w1 - s.w0) * float(ph) / float(phases - 1) : s.w0;
                t[size_t(first + ph * dirs + d)] = {0.3f + (w - 0.3f) * side, s.h};
            }
    }
    t[0] = {0.62f, 1.03703f};
    t[1] = {0.51999f, 1.09875f};
    t[2] = {0.31999f, 1.04938f};
    t[3] = {0.5f, 1.07407f};
    return t;
}

}  // namespace

const std::array<std::array<float, 2>, Player_Picture_Count> Player_Picture_Table = make_table();
