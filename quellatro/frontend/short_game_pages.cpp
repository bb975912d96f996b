// Pages 8 and 15, the goal of a short game (power, wealth or territory and its amount), and
// pages 9 and 16, the program's five start-up switches. Both write the registry at once; their
// "Cancel" puts back what the page found when it opened.
#include <string>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/option_values.h"
#include "host/controls.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/system_startup.h"

namespace {

// The three goals in the order of their rows: button, bar and field row, ranges of the bar, the
// factor from bar position to goal, the field's digits, the game type, the goal text and its row.
struct Goal {
    const char* button;
    // low and high are bar positions, not goals. Wealth runs from 1000 to 5000 with factor 100, so
    // its goal runs from 100000 to 500000, which is why its field takes 6 digits.
    int32_t buttonY, barY, low, high, factor, digits;
    uint8_t gameType;
    OptionValue value;
    const char* text;
    int32_t textY;
};
// The index in this table is the goal number passed around below. It is added to kPowerButton,
// kPowerBar and kPowerField, so the rows must keep the order of those control constants and of
// GoalOfType and GoalValue.
constexpr Goal kGoals[3] = {
    {"Power", 62, 94, 20, 100, 1, 3, 3, kOptionPower,
     "Be the most powerful Gang Leader in the city after the above number of weeks.", 118},
    {"Wealth", 169, 201, 1000, 5000, 100, 6, 2, kOptionWealth,
     "Be the first Gang Leader to possess the above value of assets.", 225},
    {"Territory", 276, 308, 100, 500, 1, 3, 1, kOptionTerritoryGoal,
     "Be the first Gang Leader to control the above number of blocks in the city.", 332},
};

// The goal row of a game type (1 territory, 2 wealth, 3 power); -1 for a normal game.
int GoalOfType(uint8_t type) { return type == 3 ? 0 : type == 2 ? 1 : type == 1 ? 2 : -1; }

// Returns the goal in its own unit, not as a bar position; the caller divides by the factor. A
// goal other than 0 or 1 reads the territory.
int32_t GoalValue(const GameOptions& o, int goal) {
    return goal == 0 ? o.m_PowerGoal : goal == 1 ? o.m_WealthGoal : o.m_TerritoryGoal;
}

constexpr const char* kSwitchLabels[5] = {"Enable Sound (Default=ON)", "Enable CD (Default=ON)",
                                          "Enable VSync (Default=ON)", "Enable MMX (Default=ON)", "Mouse Reversal"};
// One index joins these names to the labels, the rows, StartupSwitches and m_SwitchButtons; index
// 4 is the mouse, which also has a live copy in MouseReversal.
constexpr const char* kSwitchValues[5] = {"SP_SOUND", "SP_CD", "SP_VSYNC", "SP_MMX", "SP_MOUSE"};
constexpr int32_t kSwitchY[5] = {71, 127, 183, 239, 295};

}  // namespace

// ---- short games ----

void CFrontEnd::ShowShortGames() { BuildShortGamePage(0); }
void CFrontEnd::ShowMultiplayerShortGames() { BuildShortGamePage(1); }

void CFrontEnd::BuildShortGamePage(int32_t multiplayer) {
    BeginPage("Graphics\\Menu\\Short Game.bmp");
    m_ShortGamePage.fill(nullptr);
    // With no label noted, the ChooseGoal call below creates its text without first destroying one
    // that belonged to an earlier build.
    m_GoalLabel = nullptr;
    host::Font* font = m_pLargeFont.get();
    const GameOptions& o = multiplayer ? m_MultiplayerOptions : m_Options;
    CreateCentredLabel("Short Games", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    auto button = [&](const char* text, int32_t x, int32_t y) {
        return CreateButton(text, x, y, 128, 24, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                            kMenuButtonFrame, font, 9, 12);
    };
    for (int g = 0; g < 3; ++g) m_ShortGamePage[static_cast<size_t>(kPowerButton + g)] = button(kGoals[g].button, 256, kGoals[g].buttonY);
    m_ShortGamePage[kShortGameOk] = button("OK", 64, 440);
    m_ShortGamePage[kShortGameCancel] = button("Cancel", 448, 440);
    for (int g = 0; g < 3; ++g) {
        const Goal& goal = kGoals[g];
        // The bar gets a position and the field the goal itself: a wealth of 250000 puts the bar
        // at 250000 / 100 = 2500. The last two arguments are the slots for the bar and the field,
        // null until now.
        CreateValueBar(156, goal.barY, 256, goal.low, goal.high, GoalValue(o, g) / goal.factor, 420, goal.digits,
                       GoalValue(o, g), m_ShortGamePage[static_cast<size_t>(kPowerBar + g)],
                       m_ShortGamePage[static_cast<size_t>(kPowerField + g)]);
    }
    // A normal game gives -1, which matches no row: the three bars are disabled, the buttons stay
    // as created and no goal text appears until one is clicked.
    const int chosen = GoalOfType(o.m_GameType);
    for (int g = 0; g < 3; ++g) EnableControl(m_ShortGamePage[static_cast<size_t>(kPowerBar + g)], g == chosen);
    // Opening the page shows the stored choice but must not count as making one, hence no write.
    if (chosen >= 0) ChooseGoal(chosen, multiplayer, false);
    EndPage(multiplayer ? 15 : 8);
}

// Makes the three goals exclusive: the chosen button is disabled and its bar enabled, the other
// two the reverse. goal indexes kGoals unchecked, so it must be 0 to 2.
void CFrontEnd::ChooseGoal(int32_t goal, int32_t multiplayer, bool write) {
    for (int g = 0; g < 3; ++g) {
        EnableControl(m_ShortGamePage[static_cast<size_t>(kPowerButton + g)], g != goal);
        EnableControl(m_ShortGamePage[static_cast<size_t>(kPowerBar + g)], g == goal);
    }
    // Text and row both change with the goal, so the label is replaced; without this the old text
    // would stay on the page beside the new one.
    if (m_GoalLabel) DestroyElement(reinterpret_cast<uintptr_t>(m_GoalLabel));
    m_GoalLabel = CreateLabel(kGoals[goal].text, 64, kGoals[goal].textY, 512, 30, kMenuWhite, kNoColour,
                              m_pLargeFont.get());
    if (!write) return;
    GameOptions& o = multiplayer ? m_MultiplayerOptions : m_Options;
    o.m_GameType = kGoals[goal].gameType;
    WriteOptionValue(multiplayer, kOptionGameType, o.m_GameType);
}

host::Window* CFrontEnd::ShortGameControlWindow(int index) const {
    if ((m_Page != 8 && m_Page != 15) || index < 0 || index >= kShortGameControlCount) return nullptr;
    return m_ShortGamePage[static_cast<size_t>(index)];
}

void CFrontEnd::RestoreShortGameGoals() {
    m_Options = m_OptionsBackup;
    WriteGoals(0, m_Options);
}

void CFrontEnd::RestoreMultiplayerShortGameGoals() {
    m_MultiplayerOptions = m_MultiplayerOptionsBackup;
    WriteGoals(1, m_MultiplayerOptions);
}

void CFrontEnd::WriteGoals(int32_t multiplayer, const GameOptions& o) {
    WriteOptionValue(multiplayer, kOptionGameType, o.m_GameType);
    WriteOptionValue(multiplayer, kOptionPower, static_cast<uint32_t>(o.m_PowerGoal));
    WriteOptionValue(multiplayer, kOptionWealth, static_cast<uint32_t>(o.m_WealthGoal));
    WriteOptionValue(multiplayer, kOptionTerritoryGoal, static_cast<uint32_t>(o.m_TerritoryGoal));
}

void CFrontEnd::OnShortGameCommand(host::Window* control) {
    int which = -1;
    for (int i = 0; i < kShortGameControlCount; ++i)
        if (control == m_ShortGamePage[static_cast<size_t>(i)]) which = i;
    if (which < 0) return;
    const int32_t mp = m_Page == 15;
    GameOptions& o = mp ? m_MultiplayerOptions : m_Options;
    switch (which) {
        case kPowerButton:
        case kWealthButton:
        case kTerritoryButton:
            ChooseGoal(which - kPowerButton, mp, true);
            return;
        case kPowerBar:
        case kWealthBar:
        case kTerritoryBar: {
            // kWealthBar gives g = 1; a bar at 2500 then gives 2500 * 100 = 250000, which goes to
            // the options, the field and the registry.
            const int g = which - kPowerBar;
            const int32_t value =
                static_cast<int32_t>(host::sendMessage(*control, host::msg::kSbmGetPos, 0, 0)) * kGoals[g].factor;
            (g == 0 ? o.m_PowerGoal : g == 1 ? o.m_WealthGoal : o.m_TerritoryGoal) = value;
            if (host::Window* field = m_ShortGamePage[static_cast<size_t>(kPowerField + g)])
                host::setWindowTitle(*field, std::to_string(value));
            WriteOptionValue(mp, kGoals[g].value, static_cast<uint32_t>(value));
            return;
        }
        case kShortGameOk:
        case kShortGameCancel:
            // The windows go first, then the pointers to them. control is one of those windows, so
            // from here the code relies on which and mp alone.
            ClearElements();
            m_ShortGamePage.fill(nullptr);
            m_GoalLabel = nullptr;
            // OK has nothing to save, as the changes were stored when made. Cancel restores before
            // the options page is built, so that page starts from the old values.
            if (which == kShortGameCancel) {
                if (mp)
                    RestoreMultiplayerShortGameGoals();
                else
                    RestoreShortGameGoals();
            }
            if (mp)
                ShowMultiplayerOptions();
            else
                ShowGameOptions();
            return;
        default:
            return;
    }
}

// ---- advanced options ----

void CFrontEnd::ShowAdvancedOptions() { BuildAdvancedPage(9); }
void CFrontEnd::ShowMultiplayerAdvancedOptions() { BuildAdvancedPage(16); }

void CFrontEnd::BuildAdvancedPage(int32_t page) {
    BeginPage("Graphics\\Menu\\Advanced Options.bmp");
    m_AdvancedPage.fill(nullptr);
    // ShowSwitchButton destroys whatever window its slot holds, so the slots must be null before
    // the first round of buttons.
    m_SwitchButtons.fill(nullptr);
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Advanced Options", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    for (int i = 0; i < 5; ++i) CreateLabel(kSwitchLabels[i], 256, kSwitchY[i], 200, 16, kMenuWhite, kNoColour, font);
    // The position in this table is the slot in m_AdvancedPage, so the order must agree with
    // kAdvancedOk, kAdvancedDefaults and kAdvancedCancel.
    const struct {
        const char* text;
        int32_t x;
    } buttons[3] = {{"OK", 64}, {"Restore Defaults", 256}, {"Cancel", 448}};
    for (int i = 0; i < 3; ++i)
        m_AdvancedPage[static_cast<size_t>(i)] = CreateButton(buttons[i].text, buttons[i].x, 440, 128, 24, kMenuButtonText,
                                                              kMenuButtonHighlight, kMenuButtonShadow,
                                                              kMenuButtonFrame, font, 9, 12);
    for (int i = 0; i < 5; ++i) ShowSwitchButton(i);
    EndPage(page);
}

// Draws a switch by replacing its button, because the frame is given at creation: 13 for on, 14
// for off. Call it after StartupSwitches has changed.
void CFrontEnd::ShowSwitchButton(int32_t index) {
    host::Window*& button = m_SwitchButtons[static_cast<size_t>(index)];
    if (button) DestroyElement(reinterpret_cast<uintptr_t>(button));
    CSpriteSet* sprites = m_pMenuButtons.get();
    // The same two frames are measured in either state, so the button keeps its size when
    // switched. Without a sprite set it is 3 by 3.
    const int32_t w = (sprites ? sprites->GetWidth(13) : 0) + 3, h = (sprites ? sprites->GetHeight(14) : 0) + 3;
    button = CreateFrameButton("", 208, kSwitchY[index], w, h, kMenuButtonText, kMenuButtonHighlight,
                               kMenuButtonShadow, kMenuButtonFrame, m_pLargeFont.get(),
                               StartupSwitches[index] ? 13 : 14);
}

host::Window* CFrontEnd::AdvancedControlWindow(int index) const {
    if ((m_Page != 9 && m_Page != 16) || index < 0 || index >= kAdvancedControlCount) return nullptr;
    return m_AdvancedPage[static_cast<size_t>(index)];
}

host::Window* CFrontEnd::SwitchButton(int index) const {
    if ((m_Page != 9 && m_Page != 16) || index < 0 || index > 4) return nullptr;
    return m_SwitchButtons[static_cast<size_t>(index)];
}

// Must run before a switch is changed, as RestoreStartupSwitches puts back whatever the last call
// stored.
void CFrontEnd::BackupStartupSwitches() {
    for (int i = 0; i < 4; ++i) m_StartupSwitchesBackup[static_cast<size_t>(i)] = StartupSwitches[i];
    m_MouseSwitchBackup = StartupSwitches[4];
}

void CFrontEnd::RestoreStartupSwitches() {
    for (int i = 0; i < 4; ++i) StartupSwitches[i] = m_StartupSwitchesBackup[static_cast<size_t>(i)];
    StartupSwitches[4] = m_MouseSwitchBackup;
    for (int i = 0; i < 5; ++i) RegistryWriteDword(kQuellatroKey, kSwitchValues[i], StartupSwitches[i]);
    MouseReversal = StartupSwitches[4];
}

void CFrontEnd::OnAdvancedCommand(host::Window* control) {
    for (int i = 0; i < 5; ++i) {
        if (control != m_SwitchButtons[static_cast<size_t>(i)]) continue;
        StartupSwitches[i] = StartupSwitches[i] ? 0 : 1;
        RegistryWriteDword(kQuellatroKey, kSwitchValues[i], StartupSwitches[i]);
        // This destroys the window that control points to and puts a new one in the slot, so
        // control must not be used afterwards.
        ShowSwitchButton(i);
        if (i == 4) MouseReversal = StartupSwitches[4];
        return;
    }
    const int page = m_Page;
    if (control == m_AdvancedPage[kAdvancedDefaults]) {
        const uint32_t defaults[5] = {1, 1, 1, 1, 0};
        for (int i = 0; i < 5; ++i) RegistryWriteDword(kQuellatroKey, kSwitchValues[i], defaults[i]);
        MouseReversal = 0;
        // The defaults went to the registry alone; the switches are loaded again before the
        // buttons are redrawn, since those show StartupSwitches. The backup is untouched, so
        // Cancel can still undo this.
        LoadStartupSwitches();
        for (int i = 0; i < 5; ++i) ShowSwitchButton(i);
        return;
    }
    const bool cancel = control == m_AdvancedPage[kAdvancedCancel];
    if (!cancel && control != m_AdvancedPage[kAdvancedOk]) return;
    ClearElements();
    m_AdvancedPage.fill(nullptr);
    m_SwitchButtons.fill(nullptr);
    if (cancel) RestoreStartupSwitches();
    if (page == 16)
        ShowMultiplayerOptions();
    else
        ShowGameOptions();
}
