// The football game's main routine and the start-up state it leaves to the rest of the game:
// start parameters, data folders, the screen depth, the colour tables and the two backgrounds.
#pragma once

#include <cstdint>

#include "platform/files.h"

struct RastPort;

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
