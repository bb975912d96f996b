// The software mouse pointer: drawn on the display by the background thread, hidden by the
// screen kernels around their writes, with busy flags that keep the two threads apart.
#pragma once

#include <atomic>
#include <cstdint>

struct RastPort;

/// A pointer shape from a ".ptr" file.
struct Pointer_Shape {
    int32_t w, h, n, d, hot_x, hot_y;
    int32_t frame;         ///< current frame 0..n-1
    RastPort* source;      ///< 8-bit strip of n frames with the file's 32 colours
    RastPort* frames;      ///< the strip at the screen depth
    RastPort* save_under;  ///< background under the drawn pointer
};

/// The pointer state shared by the main thread and the background thread.
struct Pointer_State {
    std::atomic<int32_t> on{0};
    std::atomic<int32_t> shown{0};
    std::atomic<int32_t> frozen{0};
    std::atomic<int32_t> hiding{0};
    std::atomic<Pointer_Shape*> shape{nullptr};
    std::atomic<int32_t> x{0}, y{0};  ///< top-left: the cursor clamped to the screen
    std::atomic<int32_t> drawn_x{0}, drawn_y{0};
    std::atomic<int32_t> hot_x{0}, hot_y{0};  ///< the point that counts for clicks
    std::atomic<int32_t> w{0}, h{0};          ///< the shape's size for the overlap tests
    std::atomic_flag thread_busy = ATOMIC_FLAG_INIT;
    std::atomic<int32_t> anim_busy{0};
    std::atomic<int32_t> move_nesting{0};
    std::atomic_flag shape_busy = ATOMIC_FLAG_INIT;
    std::atomic_flag slot_busy = ATOMIC_FLAG_INIT;
    std::atomic<int32_t> tick{0};
    std::atomic<int32_t> buttons{0};
};

extern Pointer_State Pointer;
/// Set by every screen kernel while it draws on the display.
extern std::atomic<int32_t> Drawing_Flag;

int Pointer_Start();
void Pointer_Stop();
void Pointer_Set_Shape(Pointer_Shape* shape);
void Pointer_Remove();
void Pointer_Draw();
void Pointer_Freeze();
void Pointer_Thaw();
void Pointer_Guard(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Pointer_Move_Step();
void Pointer_Anim_Step();
void Clock_Step();
void Pointer_Remap(const uint8_t* triples);
int32_t Read_Mouse_Buttons();
uint32_t Get_Time_Ms();
void Pointer_Blit(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
                  int32_t dy);
void Pointer_Blit_Transp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst,
                         int32_t dx, int32_t dy, int32_t key);
/// The stored limits of Pointer_Limits, without effect.
void Pointer_Store_Limits(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
/// The mouse-present query: always 1.
int Mouse_Present();

/// True while pointer drawing or an animation step runs (the window procedure waits for it).
bool Pointer_Drawing();
/// Waits (spinning with a yield) until no pointer drawing or animation step runs.
void Pointer_Wait_Idle();
/// Waits (spinning with a yield) until pointer drawing is over, then claims thread busy.
void Pointer_Claim();
void Pointer_Release();

/// Whether a rectangle (right and bottom exclusive) touches the pointer as last drawn.
bool Pointer_Touches(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
