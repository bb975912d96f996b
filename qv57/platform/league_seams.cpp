// Stand-ins for the services of the league model, match, club management and menus; their
// owners' definitions replace them.
#include "platform/league_seams.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/media/cd_audio.h"
#include "platform/media/video.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN uint16_t* Spieler_Bild_Nummern = nullptr;
QV57_STANDIN uint8_t Program_Error_Flag = 0;

// Flags of the game state that the input polls read and write. No other subsystem builds them,
// so they have their single definition here, under their owners' sections of the header.
uint8_t Fast_Forward_Count = 0;
uint8_t Live_Match_Flag = 1;
int32_t Match_Skip_Flag = 0;
uint16_t Old_Turn_Key = 0;

// What the interface kit reads of the league model, the match and the menus.
#include "platform/kit/buttons.h"


// What the interface kit's clock, symbols, tables and crests read of club management and the
// menus.
#include "platform/display/gfxbin.h"
#include "platform/display/regions.h"
#include "platform/kit/clock_symbols.h"
#include "platform/system/clock_dial.h"

QV57_STANDIN uint8_t Selector_Grid_Data[4][6];
