// Stand-ins for the interface kit's message boxes and button-state block until the kit
// provides them: each box is recorded in a transcript and answered from a script, so that a
// run without a screen, and a test, can see what the game asked and steer the answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The message box: flags bits 0-5 the manager (4 and above: general), bit 6 a notice without
/// button, bit 7 a warning with one button; labels pick the button texts. 1 = first button.
int Manager_Dialog(int32_t flags, const char* text, int32_t labels);
int Manager_Hinweis(int32_t manager, const char* text);
int Meldung(const char* text);

/// The stored menu-button states of the five manager slots (5 x 1556 bytes).
int32_t Button_State_Size();
void Get_Button_States(uint8_t* block);
void Set_Button_States(const uint8_t* block);
void Set_S_Buttons(int32_t manager);
void Get_S_Buttons(int32_t manager);

namespace kit_seam {

struct Box {
    int32_t flags;
    int32_t labels;
    std::string text;
};

/// The boxes shown since the last reset, oldest first.
const std::vector<Box>& transcript();
/// Queues the result of the next box; without one a box answers with its first button.
void answer(int result);
/// Empties the transcript and the queued answers.
void reset();
/// The stored button-state block itself.
uint8_t* button_states();

}  // namespace kit_seam
