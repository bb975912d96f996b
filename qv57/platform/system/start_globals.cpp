// The start-up state (see program_main.h).
#include "platform/system/program_main.h"

// Defines the start-up state at its values before any start parameter is read: flags at 0, no
// backgrounds. Arrays without an initialiser are zeroed as statics, so both folder texts begin
// empty.
uint8_t Param_C1 = 0;
uint8_t Param_C2 = 0;
uint8_t Mode_800x600 = 0;
uint8_t Param_Mono = 0;
uint8_t Param_Stereo = 0;
uint8_t Param_NoSound = 0;
uint8_t Param_NoLinear = 0;
uint8_t Param_NoVideo = 0;
uint8_t Param_NoVideoSound = 0;
uint8_t Param_No3D = 0;
uint8_t Param_Protokoll = 0;
uint8_t Param_486 = 0;
uint8_t Low_Memory_Mode = 0;

// 255 lies outside the drive letters C to Z.
uint8_t Data_Drive = 255;
uint8_t All_From_Drive = 0;
uint8_t Install_Level = 0;
char Install_Dir[256];
char Start_Dir[256];

const char* const Version_Text = "2.0b WIN";
uint8_t Screen_Depth = 16;
uint8_t Cache_Off = 0;
uint8_t Started = 0;
uint32_t Colour_Table[32];
uint32_t Colour_Table_2[16];
RastPort* BackgroundRP = nullptr;
RastPort* Background2RP = nullptr;
