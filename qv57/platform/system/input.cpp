// Polling input, waits, pointer shapes and the key hand-over.
#include "platform/system/input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/pointer.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

// Turns the pending key, the mouse buttons and the pointer position into calls that the game
// polls. Get_Key moves a key from the Pending_ values into Input, and Get_Buttons does that too
// before it pumps the window messages, so a loop around Get_Buttons keeps the window alive.
// Poll_Input adds the match's time limit, and the waits are loops over these calls. Pointer shapes
// are loaded from a file into three pictures, selected by Set_Pointer and given back by
// Free_Pointer_Shape.
Input_State Input;

Pointer_Shape* Current_Pointer = nullptr;
RastPort* Mask_RP = nullptr;

namespace {
int32_t last_traced_x = -1, last_traced_y = -1;
}

// Takes a waiting key into Input as a side effect, so a caller that wants the key must look there
// afterwards.
int32_t Get_Buttons() {
    Get_Key();
    // The status line is touched only when the pointer has moved since the last poll, not on each
    // turn of a wait loop.
    if (Pointer.hot_x != last_traced_x || Pointer.hot_y != last_traced_y) {
        if (Status_Text_Shown()) {
            char text[128];
            std::snprintf(text, sizeof text, "Mouse X: %40d Mouse Y: %40d", Pointer.hot_x.load(),
                          Pointer.hot_y.load());
            Status_Line(text, 0, 0xFFFF);
        } else {
            Status_Line(nullptr, 0, 0xFFFF);  // the line is only cleared
        }
        last_traced_x = Pointer.hot_x;
        last_traced_y = Pointer.hot_y;
    }
    Pump_Messages();
    return Read_Mouse_Buttons();
}

int32_t Get_Mouse_X() {
    return Pointer.hot_x;
}
int32_t Get_Mouse_Y() {
    return Pointer.hot_y;
}

void Get_Mouse_Pos(int16_t* x, int16_t* y) {
    if (x) *x = static_cast<int16_t>(Pointer.hot_x.load());
    if (y) *y = static_cast<int16_t>(Pointer.hot_y.load());
}

// All four edges count as inside: x 10 with w 20 accepts 10 to 30. The position is read before
// Get_Buttons pumps messages, so the test uses the place from before the poll.
int Mouse_In_Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y();
    Get_Buttons();
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

// d is the diameter and is halved in whole numbers, so 9 gives radius 4. The rim is outside, but
// the centre hits even when the radius is 0.
int Mouse_In_Circle(int32_t x, int32_t y, int32_t d) {
    const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y();
    Get_Buttons();
    if (px == x && py == y) return 1;
    const int64_t dx = px - x, dy = py - y, r = d / 2;
    return dx * dx + dy * dy < r * r;
}

// With wait set, the test fails unless the button state is exactly 1. A negative colour tests the
// rectangle alone; otherwise the pixel in Mask_RP must differ from colour, which makes colour the
// background.
int Mouse_Over_Mask(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t wait) {
    if (wait) {
        Poll_Input();
        if (Get_Buttons() != 1) return 0;
    }
    const auto px = static_cast<int16_t>(Get_Mouse_X()), py = static_cast<int16_t>(Get_Mouse_Y());
    if (!(static_cast<int16_t>(x0) <= px && px <= static_cast<int16_t>(x1) &&
          static_cast<int16_t>(y0) <= py && py <= static_cast<int16_t>(y1)))
        return 0;
    return colour < 0 || Get_Pixel(Mask_RP, px, py) != colour;
}

int32_t Read_Key() {
    Get_Key();
    if (!Live_Match_Flag) return 0;
    // Keeps the first key until Old_Turn_Key is 0 again; key 65 with Shift gives 65 * 256 + 1 =
    // 16641.
    if (Old_Turn_Key == 0) Old_Turn_Key = static_cast<uint16_t>(Input.key * 256 + Input.shift);
    return Input.key & 0xFF;
}

int32_t Poll_Input() {
    Read_Key();
    const int32_t buttons = Get_Buttons();
    // In a live match without fast forward, the caller gets the time check's answer instead of the
    // buttons.
    if (Live_Match_Flag && Fast_Forward_Count == 0) return Time_Limit_Check(0);
    return buttons;
}

void Wait_Release() {
    while (Get_Buttons() != 0) {
    }
    Input.Mouse_Event = 0;
}

void Wait_Input() {
    // A button still held from the previous click must not end this wait at once.
    Wait_Release();
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() != 0) break;
    }
    Input.Mouse_Event = 0;
}

int32_t Wait_Click() {
    while (Get_Buttons() != 0) {
    }
    int32_t state;
    while ((state = Get_Buttons()) == 0) {
    }
    return state;
}

void Wait_Mouse_Change() {
    const int32_t x = Get_Mouse_X(), y = Get_Mouse_Y(), b = Get_Buttons();
    // Get_Buttons comes last but runs whenever the position is unchanged, so each waiting turn
    // pumps messages.
    while (Get_Mouse_X() == x && Get_Mouse_Y() == y && Get_Buttons() == b) {
    }
}

int32_t NDelay(int32_t n) {
    // n counts steps of 30 milliseconds, so 10 waits 300 unless a button ends it sooner.
    const auto total = static_cast<int16_t>(n * 30);
    if (Debug_Line_Wanted(1)) {
        char text[48];
        std::snprintf(text, sizeof text, "NDelay: %dmmsec", total);
        Debug_Line(text, 1, 0xFFFF);
    }
    const uint32_t start = Get_Time_Ms();
    while (static_cast<int32_t>(Get_Time_Ms() - start) < total) {
        if (Get_Buttons() != 0) break;
        // Between polls the wait sleeps for a millisecond rather than spin.
        Sleep_Ms(1);
    }
    const int32_t state = Get_Buttons();
    if (state == 2) Match_Skip_Flag = 1;
    return state;
}

int Pointer_Init() {
    return Pointer_Start();
}
void Pointer_Exit() {
    Pointer_Stop();
}
void Pointer_Hide(int32_t) {
    Pointer_Freeze();
}
void Pointer_Show(int32_t) {
    Pointer_Thaw();
}

void Pointer_Set_Pos(int32_t, int32_t) {
    Pointer_Remove();
    Pointer_Draw();
}

void Pointer_Limits(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Pointer_Store_Limits(x0, y0, x1, y1);
}
void Pointer_Range(Pointer_Shape*, int32_t, int32_t, int32_t) {}

Pointer_Shape* Load_Pointer_Shape(const char* path, int32_t depth) {
    auto* shape = static_cast<Pointer_Shape*>(M_Alloc(static_cast<int32_t>(sizeof(Pointer_Shape))));
    if (!shape) return nullptr;
    // Zeroed so that Free_Pointer_Shape can tell opened pictures from missing ones after a failure
    // halfway.
    std::memset(shape, 0, sizeof(Pointer_Shape));
    File_Handle file = fi_fopen(path, "rb");
    if (!file) {
        M_Free(shape);
        return nullptr;
    }
    uint8_t header[24];
    bool ok = fi_fread(header, 1, 24, file) == 24;
    // Builds a 32-bit number from four bytes, lowest first; word(1) uses bytes 4 to 7.
    auto word = [&](int i) {
        return static_cast<int32_t>(header[i * 4] | (header[i * 4 + 1] << 8) | (header[i * 4 + 2] << 16) |
                                    (static_cast<uint32_t>(header[i * 4 + 3]) << 24));
    };
    if (ok) {
        shape->w = word(0), shape->h = word(1), shape->n = word(2), shape->d = word(3);
        shape->hot_x = word(4), shape->hot_y = word(5);
        // Sizes from the file are checked before they make pictures: a pointer is small.
        ok = shape->w > 0 && shape->h > 0 && shape->n > 0 && shape->w <= 256 && shape->h <= 256 &&
             shape->n <= 64 && shape->d >= 0;
    }
    if (ok) {
        // The n frames lie side by side in one strip: 4 frames of 32 pixels make it 128 wide.
        shape->source = Open_Lock_RP(shape->w * shape->n, shape->h, 8);
        shape->frames = Open_Lock_RP(shape->w * shape->n, shape->h, depth);
        shape->save_under = Open_Lock_RP(depth / 8 * shape->w, shape->h, depth);
        ok = shape->source && shape->frames && shape->save_under;
    }
    if (ok) {
        const int32_t bytes = shape->w * shape->n * shape->h;
        // The pixels are read in one piece straight into the plane, followed by 96 palette bytes,
        // three for each of 32 colours.
        ok = fi_fread(shape->source->bitmap->plane, 1, bytes, file) == bytes &&
             fi_fread(shape->source->bitmap->palette, 1, 96, file) == 96;
    }
    fi_fclose(file);
    if (!ok) {
        Free_Pointer_Shape(shape);
        return nullptr;
    }
    if (depth == 8)
        Blit(shape->source, 0, 0, shape->w * shape->n, shape->h, shape->frames, 0, 0);
    else
        Convert_Picture(shape->source, shape->frames, 0);
    return shape;
}

int Free_Pointer_Shape(Pointer_Shape* shape) {
    if (!shape) return 0;
    if (shape->source) Free_RP(shape->source);
    if (shape->frames) Free_RP(shape->frames);
    if (shape->save_under) Free_RP(shape->save_under);
    M_Free(shape);
    return 0;
}

Pointer_Shape* Set_Pointer(Pointer_Shape* shape) {
    // On an 8-bit screen the frames are fitted to the current palette before the shape is handed
    // over; a null shape skips this.
    if (shape && ScreenRP && ScreenRP->bitmap->BitPlanes == 8)
        Remap_Picture(shape->source, shape->frames, shape->source->bitmap->palette, Palette_Copy, 0, 32);
    Pointer_Set_Shape(shape);
    Current_Pointer = shape;
    return shape;
}

void Clear_Key_State() {
    Input.key = -1;
    Input.shift = -1;
}

int Get_Key() {
    // -1 after a release, 0 before the first key: neither is a key.
    if (Pending_Key.load() <= 0 && !Next_Typed_Key()) return 0;
    Clear_Key_State();
    Input.key = Pending_Key.load();
    Input.shift = Pending_Shift.load();
    // Marks the key as taken, so the next call does not deliver it twice.
    Pending_Key = -1;
    Pending_Shift = 0;
    Key_Event = 0;
    return 1;
}

// The loop takes no key itself; it ends when Pending_Key drops to 0 or below, as after a release.
void Wait_Key_Taken() {
    do {
        Pump_Messages();
    } while (Key_Pending());
    Input.key = 0;
    Input.shift = 0;
}

// The key stays pending for a later Get_Key.
void Wait_Key() {
    while (!Key_Pending()) Pump_Messages();
}

bool Key_Pending() {
    return Pending_Key.load() > 0;
}

RastPort* Return_Arg_RP(RastPort* rp) {
    return rp;
}
int32_t Return_Arg_Int(int32_t value) {
    return value;
}
