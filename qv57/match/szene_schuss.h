// One kick of a goal scene as track frames: the ball's flight with height, bounce, swerve, net
// and boundary, the goalkeeper's reaction, the kicker's run-up, a pass played on by a team-mate
// and the scorer's cheering.
#pragma once

#include <cstdint>

/// The kick the caller describes; the simulation moves the ball fields.
struct Schuss_Daten {
    int16_t kick_frame = 0;
    float ball_x = 0, ball_y = 0, ball_height = 0;
    float speed = 0;  ///< horizontal, m/s
    float target_x = 0, target_y = 0;
    float remaining_dx = 0, remaining_dy = 0;
    float swerve = 0;  ///< metres at the widest
    uint8_t kicker = 0;
    uint8_t animate_kicker = 0;
    int8_t receiver = -1;  ///< -1 a shot at goal
    uint8_t goal = 0;
    float receiver_x = 0, receiver_y = 0;
    uint8_t pass_high = 0;
    int8_t s = 1;  ///< attack sign
    int16_t frames = 0;
    float celebration_x = 0, celebration_y = 0;
    uint8_t keeper_reacts = 1;
    int32_t standing_from = 0;
    uint8_t keeper_on_line = 0;
    float keeper_x = 0, keeper_y = 0;
    int32_t reach_frame = -1;  ///< output
};

/// Writes the kick into the track; returns the frame at which the scene may end.
int32_t Schuss_Simulieren(Schuss_Daten* shot);
