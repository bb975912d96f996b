// The clock dial's state on the turn screen, shared with the background thread, which
// advances the hand and lights the marks every 55 ms. Every field both threads touch is atomic;
// the main thread stops the dial with Uhr_Anhalten before it resets the state or frees the
// pictures, which waits for a step already under way.
#pragma once

#include <atomic>
#include <cstdint>

struct RastPort;

struct Uhr_State {
    std::atomic<int32_t> active{0};
    std::atomic<int32_t> hand{59};  ///< hand mark, 59 down to 0
    std::atomic<int32_t> fill{0};   ///< next mark to light
    std::atomic<int32_t> marks_per_turn{9};
    std::atomic<int32_t> full{0};
    std::atomic<int32_t> lit[60] = {};
    std::atomic<int32_t> last_drawn{-1};  ///< last drawn hand mark, -1 for none
    std::atomic<int32_t> drawn{0};
    std::atomic<int32_t> half_step{0};
    std::atomic<int32_t> busy{0};  ///< steps under way on the background thread
};

extern Uhr_State Uhr;
/// Stops the dial and waits until no step of the background thread is under way; returns
/// whether it was running. Main thread only.
int32_t Uhr_Anhalten();
/// The mark positions inside the dial, mark 0 at the top, clockwise.
extern const int16_t Uhr_Mark_Pos[60][2];
/// The 8 x 8 mark cells: hand (row 0), lit (row 8), unlit (row 16) at column 8 m.
extern RastPort* Uhr_Marks_RP;
/// Draws the dial with its lit marks into a background picture while the dial is active.
void Uhr_Zeichnen(RastPort* picture);
