#include "platform/kit/kit_seams.h"

#include <cstring>
#include <deque>

#include "platform/league_seams.h"

namespace {

std::vector<kit_seam::Box> boxes;
std::deque<int> answers;
uint8_t states[5 * 1556];

}  // namespace

int Manager_Dialog(int32_t flags, const char* text, int32_t labels) {
    boxes.push_back({flags, labels, text ? text : ""});
    int result = 1;
    if (!answers.empty()) {
        result = answers.front();
        answers.pop_front();
    }
    // A notice has no button and always answers 1.
    return (flags & 0x40) ? 1 : result;
}

int Manager_Hinweis(int32_t manager, const char* text) { return Manager_Dialog(manager | 0x80, text, 0); }

int Meldung(const char* text) {
    Manager_Dialog(Aktueller_Manager + 0x40, text, 0);
    return 1;
}

int32_t Button_State_Size() { return int32_t(sizeof states); }
void Get_Button_States(uint8_t* block) { std::memcpy(block, states, sizeof states); }
void Set_Button_States(const uint8_t* block) { std::memcpy(states, block, sizeof states); }
// Without the kit there are no live menu buttons to store or restore.
void Set_S_Buttons(int32_t) {}
void Get_S_Buttons(int32_t) {}

namespace kit_seam {

const std::vector<Box>& transcript() { return boxes; }
void answer(int result) { answers.push_back(result); }
void reset() {
    boxes.clear();
    answers.clear();
}
uint8_t* button_states() { return states; }

}  // namespace kit_seam
