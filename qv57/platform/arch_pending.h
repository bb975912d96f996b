// Services of other platform modules that the archive code calls and that land separately.
#pragma once

#include <atomic>
#include <cstdint>

struct RastPort;

extern char Line_Buffer[256];
extern uint8_t Interface_Switches[30];

void Blit_Scaled(RastPort* source, RastPort* target, int32_t w, int32_t h);
void Line_565_To_555(uint16_t* destination, const uint16_t* source, int32_t count);
void Wait_Input();
void Pump_Messages();
int32_t Get_Buttons();
extern std::atomic<int32_t> Pending_Key;
using Video_Pump_Fn = void (*)(uint32_t now);
extern std::atomic<Video_Pump_Fn> Video_Pump;
extern std::atomic<int32_t> Video_Playing;
struct Font;
struct Pointer_Shape;
Font* Open_Font(const char* path, int32_t palette_flag, int32_t depth);
Font* Free_Font(Font* font);
int Open_Text_Buffers();
void Free_Text_Buffers();
int Pointer_Init();
void Pointer_Exit();
Pointer_Shape* Load_Pointer_Shape(const char* path, int32_t depth);
int Free_Pointer_Shape(Pointer_Shape* shape);
Pointer_Shape* Set_Pointer(Pointer_Shape* shape);
void Message_Box(const char* text);
void Stop_Program();
