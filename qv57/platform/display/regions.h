// Region routines: the three animation slots the pointer thread plays, transparent and
// composed strips, line stamping, outlines, alpha blending, bit fields and the saved areas.
#pragma once

#include <atomic>
#include <cstdint>

// Shares three animation slots between the code that fills them and the thread that plays them,
// along with a stack of saved screen areas and helpers that work on pictures. A slot is filled by
// Anim_Set, can be paused with Anim_Clear and resumed with Anim_Start, and is emptied by
// Anim_Stop.
struct RastPort;

struct Anim_Slot {
    // The only atomic member; change the others only while it is 0.
    std::atomic<int32_t> active{0};
    int32_t w = 0, h = 0;
    int32_t frame_count = 0;
    RastPort* strip = nullptr;
    int32_t frame = 0;
    // Pixels from one frame's left edge to the next in the strip.
    int32_t stride = 0;
    int32_t x = 0, y = 0;
    int32_t step = 0;
    int32_t ticks_per_frame = 0;
    int32_t last = 0;
};

extern Anim_Slot Anim_Slots[3];

/// The saved screen areas, levels 1 to 4 (pushed by the league subsystem).
struct Saved_Area {
    RastPort* picture;
    // The area's top left corner on the screen, subtracted from screen positions to find the place
    // in picture.
    int16_t x, y;
};
extern Saved_Area Saved_Area_Stack[5];
// Index of the top entry; 0 means nothing is saved, so entry 0 stays unused.
extern int32_t Saved_Area_Depth;

void Anim_Set(RastPort* strip, int32_t x, int32_t y, int32_t w, int32_t h, int32_t frames, int32_t step,
              int32_t stride, int32_t slot);
void Anim_Stop(int32_t slot);
void Anim_Clear(int32_t slot);
void Anim_Start(int32_t slot);
int Make_Transparent(RastPort* rp);
void Compose_Frames(RastPort* background, RastPort* strip, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t count);
void Walk_Line(RastPort* target, RastPort* a, RastPort* b, RastPort* stamp, int32_t x0, int32_t y0,
               int32_t x1, int32_t y1);
void Outline_Picture(RastPort* rp, int32_t colour);
void Alpha_Blend(RastPort* alpha, RastPort* colour, RastPort* background, RastPort* target);
int Color_Similar(uint16_t a, uint16_t b, int32_t depth);
void Drag_Picture(RastPort* background, RastPort* picture, int32_t ox, int32_t oy, int32_t* x, int32_t* y);
int32_t Set_Bit_Field(int32_t word, int32_t mode, int32_t shift, int32_t mask, int32_t value);
void Draw_Stack_Image(int32_t x, int32_t y, int32_t w, int32_t h);
void Pop_Image_Set();
int32_t Right_Align_X(const char* text, int32_t x);
RastPort* Draw_Box(RastPort* rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Draw_Box_Clipped(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t Return_Arg(int32_t value);
