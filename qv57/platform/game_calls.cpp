// Flags of the game state that the input polls read and write. No other subsystem builds them,
// so they have their single definition here, under their owners' sections of the header.
#include "platform/game_calls.h"

uint8_t Fast_Forward_Count = 0;
uint8_t Live_Match_Flag = 1;
int32_t Match_Skip_Flag = 0;
uint16_t Old_Turn_Key = 0;
