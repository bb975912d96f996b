// The football game's main routine and the start-up state it leaves to the rest of the game:
// start parameters, data folders, the screen depth, the colour tables and the two backgrounds.
#pragma once

#include <cstdint>

#include "platform/system/files.h"

struct RastPort;
struct Font;
struct Pointer_Shape;

extern uint8_t Param_C1;
extern uint8_t Param_C2;
extern uint8_t Mode_800x600;
extern uint8_t Param_Mono;
extern uint8_t Param_Stereo;
extern uint8_t Param_NoSound;
extern uint8_t Param_NoLinear;
extern uint8_t Param_NoVideo;
extern uint8_t Param_NoVideoSound;
extern uint8_t Param_No3D;
extern uint8_t Param_Protokoll;
extern uint8_t Param_486;
extern uint8_t Low_Memory_Mode;

extern uint8_t Data_Drive;
extern uint8_t All_From_Drive;
extern uint8_t Install_Level;
extern char Install_Dir[256];
extern char Start_Dir[256];

extern const char* const Version_Text;
/// Bits per pixel of ScreenRP (8, 15 or 16), set once the display is open.
extern uint8_t Screen_Depth;
/// The memory cache of pictures is used only while this is 0.
extern uint8_t Cache_Off;
extern uint8_t Started;
extern uint32_t Colour_Table[32];
extern uint32_t Colour_Table_2[16];
extern RastPort* BackgroundRP;
extern RastPort* Background2RP;

extern Font* Helv08;
extern Font* Helv09;
extern Font* Helv11;
extern Font* Helv13;
extern Pointer_Shape* StdPointer;
extern Pointer_Shape* UhrPointer;
extern Pointer_Shape* KrzPointer;
/// The file name of the current menu background.
extern char Hintergrund_Name[32];

/// How the main routine asks for its pool and opens the display (tests put in their own).
extern int (*Program_Pool_Init)(int32_t size, int32_t limit, int32_t unused);
extern int (*Program_Screen_Open)(int32_t width, int32_t height, int32_t depth);

/// The main routine: returns 0 when the start stops early; every other end goes through
/// Fatal_Exit.
int Program_Main(int count, char** args);
/// Checks the start parameters from entry 1 on; "?", "NOGAME" and unknown ones end the program.
int Read_Start_Parameters(int count, char** table);
/// Fills the data folders for the data drive; 0 for a drive letter outside C to Z.
int Setup_Paths(uint8_t drive);
/// The pool of 12,000,000 bytes, else 10,000,000 (cache off), else 4,600,000 (low memory).
int Setup_Memory_Pool();
/// Opens the display by the start parameters' rule; 0 when it cannot be had.
int Choose_Display_Mode();
void Load_Fonts();
void Free_Fonts();
void Load_Pointers();
void Free_Pointers();
void Init_Colours();
void Show_Title();
int Check_Mouse();
/// Frees or loads again the interface picture sets of the start-up (nothing calls them).
void Free_Interface_Pictures();
void Load_Interface_Pictures();
/// The common end: frees everything in order and ends the process with the code (0 for a
/// normal end, otherwise a failure).
[[noreturn]] void Fatal_Exit(const char* reason, int code);
