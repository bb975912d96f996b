// Button states (see button_states.h).
#include "platform/kit/button_states.h"

#include <cstring>

#include "platform/kit/buttons.h"
#include "platform/game_calls.h"

// Packs live menu state into one block of five equal records and unpacks it again. Set_S_Buttons
// copies from the live arrays into a manager's record and Get_S_Buttons copies back, both walking
// the arrays in the order of this table, so its order fixes the byte places. Set_Button_States
// only replaces the block, so Get_S_Buttons must follow before the menus show the loaded state.
const uint8_t Button_State_Sizes[63] = {
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 12, 4, 7, 12, 9, 2, 5, 8, 8, 4, 6, 7, 2, 2, 2, 1, 2, 2, 2, 8, 6,
    4, 9, 4, 4, 2, 5, 9, 6, 1, 6, 4, 1, 4, 2, 6, 6, 3, 2, 2, 3, 4, 4, 5, 4, 4, 7, 3, 4, 2, 3, 4,
};
uint8_t Button_State_Block[Button_State_Bytes];
int32_t Stat_View_State[6];

namespace {

// Byte offsets in a record: six 32-bit words from 592 end at 616, and the 400 layout bytes from
// there end at 1016, where the settings begin.
constexpr int32_t kViewState = 592, kLayout = 616, kSettings = 1016;

struct Settings_Part {
    int32_t offset;
    void* data;
    int32_t size;
};
// The game-wide settings in record 0; bytes 1122-1123 stay 0.
const Settings_Part kSettingsParts[] = {
    {1016, Spielfunktionen, 30},  {1046, Optionen_Modus, 12},     {1058, Optionen_Werte, 13},
    {1071, Optionen_Fernsehbericht, 12}, {1083, Optionen_Sound, 35}, {1118, Sound_Lautstaerken, 4},
    {1156, Einstellungen_Reserve, 400},
};
// The test-sound handles, four 32-bit words each.
constexpr int32_t kTestStimmen = 1124, kTestSamples = 1140;
static_assert(kSettings + 540 == Button_State_Record);

// Writes the lowest byte first whatever the host's byte order, so the block's layout does not
// depend on the machine; get32 is its inverse.
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint8_t* record(int32_t manager) {
    if (manager < 0 || manager > 4) return nullptr;
    return Button_State_Block + manager * Button_State_Record;
}

}  // namespace

int32_t Button_State_Size() {
    return Button_State_Bytes;
}

void Set_S_Buttons(int32_t manager) {
    uint8_t* r = record(manager);
    if (!r) return;
    int32_t at = 0;
    // A place no page uses keeps the bytes its record holds (from a saved game, say).
    for (int k = 0; k < Registered_Menu_Count; ++k)
        for (int j = 0; j < Button_State_Sizes[k]; ++j, ++at)
            if (Registered_Menu_Buttons[k]) r[at] = Registered_Menu_Buttons[k][j].selected;
    for (int i = 0; i < 6; ++i) put32(r + kViewState + 4 * i, Stat_View_State[i]);
    std::memcpy(r + kLayout, Fenster_Tabelle, 400);
    // Settings go to the block's start and not to r, so saving any manager refreshes the one
    // shared copy in record 0.
    for (const auto& part : kSettingsParts)
        std::memcpy(Button_State_Block + part.offset, part.data, static_cast<size_t>(part.size));
    for (int i = 0; i < 4; ++i) {
        put32(Button_State_Block + kTestStimmen + 4 * i, Test_Stimmen[i]);
        put32(Button_State_Block + kTestSamples + 4 * i, Test_Samples[i]);
    }
}

// Overwrites the live state, so changes not yet stored by Set_S_Buttons are lost; an index outside
// 0-4 changes nothing.
void Get_S_Buttons(int32_t manager) {
    const uint8_t* r = record(manager);
    if (!r) return;
    int32_t at = 0;
    // The twin is restored from its later copy.
    for (int k = 0; k < Registered_Menu_Count; ++k)
        for (int j = 0; j < Button_State_Sizes[k]; ++j, ++at)
            if (Registered_Menu_Buttons[k]) Registered_Menu_Buttons[k][j].selected = r[at];
    for (int i = 0; i < 6; ++i) Stat_View_State[i] = get32(r + kViewState + 4 * i);
    std::memcpy(Fenster_Tabelle, r + kLayout, 400);
    for (const auto& part : kSettingsParts)
        std::memcpy(part.data, Button_State_Block + part.offset, static_cast<size_t>(part.size));
    for (int i = 0; i < 4; ++i) {
        Test_Stimmen[i] = get32(Button_State_Block + kTestStimmen + 4 * i);
        Test_Samples[i] = get32(Button_State_Block + kTestSamples + 4 * i);
    }
}

// The live arrays must hold their starting values by now, since all five records are filled from
// them.
void Init_Button_States() {
    for (int32_t m = 0; m < 5; ++m) Set_S_Buttons(m);
}

void Get_Button_States(uint8_t* buffer) {
    if (buffer) std::memcpy(buffer, Button_State_Block, Button_State_Bytes);
}

void Set_Button_States(const uint8_t* buffer) {
    if (buffer) std::memcpy(Button_State_Block, buffer, Button_State_Bytes);
}
