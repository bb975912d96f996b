// The per-manager button states: every manager's "selected" marks on all menus, his view of
// the statistics screens and his turn-screen layout, with the game-wide settings in record 0;
// saved with the game as one 7,780-byte block.
#pragma once

#include <cstdint>

constexpr int32_t Button_State_Record = 1556;
constexpr int32_t Button_State_Bytes = 5 * Button_State_Record;
/// Sizes of the registered menu arrays in registration order; the array at Button_State_Twin
/// is the one at index 8 again.
extern const uint8_t Button_State_Sizes[63];
constexpr int Button_State_Twin = 33;
/// Selected bytes the registered arrays use (the rest of the 592 stay 0).
constexpr int32_t Button_State_Used = 337;

extern uint8_t Button_State_Block[Button_State_Bytes];
/// The statistics screens' view state: corner-panel mode, chosen entry in mode 0 and in
/// mode 1, current page, number of page markers, page arrows shown.
extern int32_t Stat_View_State[6];

int32_t Button_State_Size();
void Set_S_Buttons(int32_t manager);
void Get_S_Buttons(int32_t manager);
void Init_Button_States();
void Get_Button_States(uint8_t* buffer);
void Set_Button_States(const uint8_t* buffer);
