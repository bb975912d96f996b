// Input of the football game by polling: the pending key taken into the input state, the
// mouse buttons from the key state, the pointer position from the software pointer, the
// waits built on them, and the pointer shapes (".ptr" files).
#pragma once

#include <atomic>
#include <cstdint>

struct Pointer_Shape;

/// The input state shared with the key hand-over.
struct Input_State {
    int32_t key;    ///< key code after the window procedure's translation
    int32_t shift;  ///< 1 when Shift was held
    int16_t Mouse_Event;
};
extern Input_State Input;


/// The pointer shapes loaded at start (the start-up's), and the one selected last.
extern Pointer_Shape* StdPointer;
extern Pointer_Shape* UhrPointer;
extern Pointer_Shape* KrzPointer;
extern Pointer_Shape* Current_Pointer;

int32_t Get_Buttons();
int32_t Get_Mouse_X();
int32_t Get_Mouse_Y();
void Get_Mouse_Pos(int16_t* x, int16_t* y);
int Mouse_In_Rect(int32_t x, int32_t y, int32_t w, int32_t h);
int Mouse_In_Circle(int32_t x, int32_t y, int32_t d);
int Mouse_Over_Mask(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t wait);
int32_t Read_Key();
int32_t Poll_Input();
void Wait_Release();
void Wait_Input();
int32_t Wait_Click();
void Wait_Mouse_Change();
int32_t NDelay(int32_t n);

int Pointer_Init();
void Pointer_Exit();
void Pointer_Hide(int32_t value);
void Pointer_Show(int32_t value);
void Pointer_Set_Pos(int32_t x, int32_t y);
void Pointer_Limits(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Pointer_Range(Pointer_Shape* shape, int32_t a, int32_t b, int32_t c);
Pointer_Shape* Load_Pointer_Shape(const char* path, int32_t depth);
int Free_Pointer_Shape(Pointer_Shape* shape);
Pointer_Shape* Set_Pointer(Pointer_Shape* shape);

/// The picture that Mouse_Over_Mask reads (the current mask of the screen).
extern struct RastPort* Mask_RP;

// Key hand-over.
void Clear_Key_State();
int Get_Key();
void Wait_Key_Taken();
void Wait_Key();
bool Key_Pending();
struct RastPort* Return_Arg_RP(struct RastPort* rp);
int32_t Return_Arg_Int(int32_t value);
