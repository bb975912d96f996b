// Pages 6 and 13, the options of a single-player and of a multiplayer game: game type,
// resolution, economy, opponents, starting money, hoods and businesses. Every change goes to the
// registry at once; the summary reads the options back from there. In a group the button of the
// present value is disabled, standing for the selection.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/front_end.h"
#include "frontend/option_values.h"
#include "host/controls.h"
#include "net/net_session.h"
#include "shell/shell_globals.h"

namespace {

// A caption and the top left corner of its control; the sizes are given where the controls are
// created.
struct Placed {
    const char* text;
    int32_t x, y;
};

// The button tables are in the order of the control numbers, since BuildOptionsPage stores entry i
// at the group's first number plus i. Moving an entry without its number would give a button
// another one's action.
constexpr Placed kTypeButtons[3] = {{"Normal", 64, 46}, {"Scenarios", 256, 46}, {"Short Game", 448, 46}};
constexpr Placed kSmallButtons[10] = {{"640x480", 66, 240},   {"800x600", 134, 240}, {"1024x768", 202, 240},
                                      {"Weak", 66, 282},      {"Normal", 134, 282},  {"Strong", 202, 282},
                                      {"Passive", 32, 324},   {"Normal", 100, 324},  {"Aggressive", 168, 324},
                                      {"Random", 236, 324}};
constexpr Placed kPageButtons[4] = {
    {"Restore Defaults", 256, 356}, {"Advanced Options", 256, 440}, {"OK", 64, 440}, {"Cancel", 448, 440}};
// The first three labels head the left column and the last three the right one; the loop that
// creates them gives the two halves different widths.
constexpr Placed kLabels[6] = {{"Screen Resolution", 32, 222}, {"Economy", 32, 264}, {"Opponents", 32, 306},
                               {"Money", 390, 222},            {"Hoods", 390, 264},  {"Businesses", 390, 306}};
constexpr int32_t kResolutions[3] = {640, 800, 1024};

// The scroll bars: their rows, ranges and the digits of their value fields.
struct Bar {
    // The money bar counts in hundreds: its range of 30 to 100 stands for 3000 to 10000, hence
    // five digits.
    int32_t y, low, high, digits;
};
constexpr Bar kBars[3] = {{240, 30, 100, 5}, {282, 6, 10, 1}, {324, 1, 10, 2}};

// An unknown width selects the last button, in step with the wording of the summary.
int32_t ResolutionIndex(int32_t width) { return width == 640 ? 0 : width == 800 ? 1 : 2; }

// True on a machine that has joined a network game without being its host; such a player may not
// change the shared settings. Without a session it is false.
bool NetworkClient() {
    return g_pNetSession && g_pNetSession->IsNetworkGame() && !g_pNetSession->m_bHost;
}

void SetField(host::Window* field, int32_t value) {
    if (field) host::setWindowTitle(*field, std::to_string(value));
}

void SetBar(host::Window* bar, int32_t position) {
    // The final 1 asks the bar to redraw itself at the new position.
    if (bar) host::sendMessage(*bar, host::msg::kSbmSetPos, static_cast<uintptr_t>(position), 1);
}

int32_t BarPosition(host::Window* bar) {
    return bar ? static_cast<int32_t>(host::sendMessage(*bar, host::msg::kSbmGetPos, 0, 0)) : 0;
}

}  // namespace

void CFrontEnd::ShowGameOptions() { BuildOptionsPage(0); }
void CFrontEnd::ShowMultiplayerOptions() { BuildOptionsPage(1); }

// Builds both pages from one layout. The argument decides which record is loaded and shown, which
// summary is drawn and under which page number the result is filed; OnOptionsCommand later tells
// the two apart by that number.
void CFrontEnd::BuildOptionsPage(int32_t multiplayer) {
    BeginPage("Graphics\\Menu\\Game Options.bmp");
    m_OptionsPage.fill(nullptr);
    host::Font* large = m_pLargeFont.get();
    host::Font* small = m_pSmallFont.get();
    // The buttons show the options the registry holds.
    if (multiplayer)
        LoadMultiplayerOptions();
    else
        LoadOptions();
    // Bound after the load, so that the controls below show what the registry holds.
    const GameOptions& o = multiplayer ? m_MultiplayerOptions : m_Options;

    CreateCentredLabel("Game Options", 124, 20, 392, 16, kMenuWhite, kNoColour, large);
    for (int i = 0; i < 6; ++i)
        CreateLabel(kLabels[i].text, kLabels[i].x, kLabels[i].y, i < 3 ? 268 : 200, 16, kMenuWhite, kNoColour, large);
    auto big = [&](const Placed& p) {
        return CreateButton(p.text, p.x, p.y, 128, 24, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                            kMenuButtonFrame, large, 9, 12);
    };
    for (int i = 0; i < 3; ++i) m_OptionsPage[static_cast<size_t>(kTypeNormal + i)] = big(kTypeButtons[i]);
    // Only "Normal" is disabled as the present type. The other two open pages of their own and
    // stay usable, so that their choice can be changed.
    if (o.m_GameType == 0) EnableControl(m_OptionsPage[kTypeNormal], false);
    for (int i = 0; i < 10; ++i)
        m_OptionsPage[static_cast<size_t>(kRes640 + i)] =
            CreateButton(kSmallButtons[i].text, kSmallButtons[i].x, kSmallButtons[i].y, 64, 16, kMenuButtonText,
                         kMenuButtonHighlight, kMenuButtonShadow, kMenuButtonFrame, small, 1, 11);
    SelectInGroup(kRes640, 3, ResolutionIndex(o.m_ScreenRes));
    // A value beyond the group selects its last button: an economy of 7 marks "Strong".
    SelectInGroup(kEconomyWeak, 3, o.m_Economy > 2 ? 2 : o.m_Economy);
    SelectInGroup(kOpponentsPassive, 4, o.m_Opponents > 3 ? 3 : o.m_Opponents);
    for (int i = 0; i < 4; ++i) m_OptionsPage[static_cast<size_t>(kRestoreDefaults + i)] = big(kPageButtons[i]);

    // Money is turned into bar steps and back into an amount for the field: 6000 gives position 60
    // and shows 6000. The division drops what is below a hundred, so 6050 also shows as 6000.
    const int32_t values[3] = {o.m_StartingMoney / 100, o.m_StartingHoods, o.m_StartingBusinesses};
    for (int i = 0; i < 3; ++i)
        CreateValueBar(390, kBars[i].y, 128, kBars[i].low, kBars[i].high, values[i], 525, kBars[i].digits,
                       i == 0 ? values[i] * 100 : values[i], m_OptionsPage[static_cast<size_t>(kMoneyBar + i)],
                       m_OptionsPage[static_cast<size_t>(kMoneyField + i)]);

    // A client, or a host with a chosen scenario, cannot alter the economy, the opponents or the
    // three bars, nor restore defaults or cancel. The resolution stays open to both. The game
    // types are all closed to a client and all open with a scenario; otherwise just the present
    // "Normal" is closed.
    if (multiplayer) {
        const bool client = NetworkClient();
        const bool scenario = m_GameSetup.m_pDescription != nullptr;
        if (client || scenario) {
            // The loop relies on the economy and opponents buttons having consecutive numbers; the
            // loop over the bars below needs the same.
            for (int i = kEconomyWeak; i <= kOpponentsRandom; ++i) EnableControl(m_OptionsPage[static_cast<size_t>(i)], false);
            EnableControl(m_OptionsPage[kRestoreDefaults], false);
            EnableControl(m_OptionsPage[kOptionsCancel], false);
            for (int i = kMoneyBar; i <= kBusinessesBar; ++i) EnableControl(m_OptionsPage[static_cast<size_t>(i)], false);
        }
        // A chosen scenario can be given up through any game type, "Normal" included.
        for (int i = kTypeNormal; i <= kTypeShortGame; ++i)
            EnableControl(m_OptionsPage[static_cast<size_t>(i)], client ? false : scenario ? true : i != kTypeNormal || o.m_GameType != 0);
        ShowMultiplayerOptionsSummary(64, 78);
    } else {
        ShowOptionsSummary(64, 78);
    }
    EndPage(multiplayer ? 13 : 6);
}

// Makes a scroll bar and the field that shows its value, and returns both through the references,
// which are slots of m_OptionsPage. The position and the shown number are separate because money
// is displayed as a hundred times its position.
void CFrontEnd::CreateValueBar(int32_t barX, int32_t y, int32_t barWidth, int32_t low, int32_t high, int32_t position,
                               int32_t fieldX, int32_t digits, int32_t shown, host::Window*& bar,
                               host::Window*& field) {
    bar = CreateScrollBar(barX, y, barWidth, 16, 0, host::rgb(200, 200, 200));
    // The range is set before the position, so that the position is taken within the bar's real
    // limits.
    if (bar) host::sendMessage(*bar, host::msg::kSbmSetRange, static_cast<uintptr_t>(low), high);
    SetBar(bar, position);
    field = CreateEdit(fieldX, y, 64, 16, digits, std::to_string(shown).c_str(), kMenuWhite, kMenuBlack,
                       m_pLargeFont.get(), "0123456789");
    // The field only mirrors the bar: it cannot be typed in and changes through SetField.
    if (field) {
        host::sendMessage(*field, host::msg::kEmSetReadOnly, 1, 0);
        host::enableWindow(*field, false);
    }
}

// Disables the chosen button and enables the rest, so the choice is a position within the group:
// with three buttons and chosen = 1, the first and third can be pressed.
void CFrontEnd::SelectInGroup(int32_t first, int32_t count, int32_t chosen) {
    for (int32_t i = 0; i < count; ++i) EnableControl(m_OptionsPage[static_cast<size_t>(first + i)], i != chosen);
    // Enabling the group also enabled resolutions that the display does not offer; these are
    // disabled again. In this group more than one button can therefore be disabled.
    if (first == kRes640)
        for (int32_t i = 0; i < 3; ++i)
            if (!ModeAvailable(kResolutions[i])) EnableControl(m_OptionsPage[static_cast<size_t>(first + i)], false);
}

host::Window* CFrontEnd::OptionsControlWindow(int index) const {
    if ((m_Page != 6 && m_Page != 13) || index < 0 || index >= kOptionsControlCount) return nullptr;
    return m_OptionsPage[static_cast<size_t>(index)];
}

void CFrontEnd::BackupOptions() { m_OptionsBackup = m_Options; }
void CFrontEnd::BackupMultiplayerOptions() { m_MultiplayerOptionsBackup = m_MultiplayerOptions; }

// Putting the record back in memory is not enough. The changes are already in the registry, and
// the next page loads its options from there, so the old values must be written back as well.
void CFrontEnd::RestoreOptions() {
    m_Options = m_OptionsBackup;
    WriteOptionValues(0, m_Options);
}

void CFrontEnd::RestoreMultiplayerOptions() {
    m_MultiplayerOptions = m_MultiplayerOptionsBackup;
    WriteOptionValues(1, m_MultiplayerOptions);
}

// The description of a chosen scenario takes the place of the composed summary. The options are
// loaded in either case, since callers use the record afterwards.
void CFrontEnd::ShowMultiplayerOptionsSummary(int32_t x, int32_t y) {
    LoadMultiplayerOptions();
    const std::string text = m_GameSetup.m_pDescription ? std::string(m_GameSetup.m_pDescription)
                                                        : MultiplayerOptionsSummaryText(m_MultiplayerOptions);
    if (m_SummaryLabel) DestroyElement(reinterpret_cast<uintptr_t>(m_SummaryLabel));
    m_SummaryLabel = CreateLabel(text.c_str(), x, y, 2 * (320 - x), 100, kMenuWhite, kNoColour, m_pLargeFont.get());
}

// Returns to the page from which the options were opened. The page number still names the options
// page at this point and decides between the two ways back. The pointers are cleared first because
// the page shown next draws a summary of its own and would otherwise destroy the old label again.
void CFrontEnd::OptionsPageDone(int32_t send) {
    ClearElements();
    m_OptionsPage.fill(nullptr);
    m_SummaryLabel = nullptr;
    if (m_Page == 6) {
        ShowNewGame();
        return;
    }
    ShowRefreshedMultiplayer();
    // Only the host passes its options on, and only after OK. The rebuilt page has by then read
    // the multiplayer options afresh from the registry.
    if (send && g_pNetSession && g_pNetSession->m_bHost) g_pNetSession->SendMultiplayerOptions();
}

// Rebuilds the page in the same order as OpenMultiplayerPage, but without loading the names or
// backing up the leader. The backup from the first opening thus survives a visit to the options,
// and Cancel still goes back to it.
void CFrontEnd::ShowRefreshedMultiplayer() {
    ShowMultiplayer();
    if (!g_pNetSession) return;
    g_pNetSession->RefreshMultiplayerPage();
    g_pNetSession->SelectConnectionInList();
    g_pNetSession->FillPlayerList();
}

// Most choices follow one pattern: write the value to the registry, move the mark in the group,
// then redraw the summary. The write has to come first, because the summary reloads the options
// and thereby brings the record in memory up to date.
void CFrontEnd::OnOptionsCommand(host::Window* control) {
    int which = -1;
    for (int i = 0; i < kOptionsControlCount; ++i)
        if (control == m_OptionsPage[static_cast<size_t>(i)]) which = i;
    if (which < 0) return;
    const int32_t mp = m_Page == 13;
    auto summary = [&] {
        if (mp)
            ShowMultiplayerOptionsSummary(64, 78);
        else
            ShowOptionsSummary(64, 78);
    };
    // Clears the page before another one is shown. The pressed control is gone afterwards, so the
    // cases below rely on the number found above and no longer on the window.
    auto leave = [&] {
        ClearElements();
        m_OptionsPage.fill(nullptr);
        m_SummaryLabel = nullptr;
    };
    // Gives up the chosen scenario: its texts are freed and its index goes back to 0.
    auto forgetScenario = [&] {
        m_GameSetup.FreeTexts();
        m_MultiplayerOptions.m_ScenarioIndex = 0;
    };
    switch (which) {
        case kTypeNormal:
            if (mp) {
                forgetScenario();
                m_MultiplayerOptions.m_GameType = 0;
                WriteOptionValue(1, kOptionGameType, 0);
                // The multiplayer page is built anew because a scenario had disabled many of its
                // controls, and they have to become usable again. The single-player page needs
                // just its summary and this one button changed.
                leave();
                ShowMultiplayerOptions();
            } else {
                m_Options.m_GameType = 0;
                WriteOptionValue(0, kOptionGameType, 0);
                summary();
                EnableControl(control, false);
            }
            return;
        case kTypeScenarios:
            // A scenario chosen earlier is kept when this page is opened; it is given up by
            // "Normal" and "Short Game".
            leave();
            if (mp)
                ShowMultiplayerScenarios();
            else
                ShowScenarios();
            return;
        case kTypeShortGame:
            if (mp) forgetScenario();
            leave();
            if (mp) {
                // This replaces the backup made when the options page was opened, so a later
                // restore goes back to the options as they are at this moment.
                BackupMultiplayerOptions();
                ShowMultiplayerShortGames();
            } else {
                BackupOptions();
                ShowShortGames();
            }
            return;
        case kRes640:
        case kRes800:
        case kRes1024:
            // The registry holds the width itself, not the button's place: the third button stores
            // 1024. The economy and opponents groups store the place, counted from 0.
            WriteOptionValue(mp, kOptionScreenRes, static_cast<uint32_t>(kResolutions[which - kRes640]));
            SelectInGroup(kRes640, 3, which - kRes640);
            summary();
            return;
        case kEconomyWeak:
        case kEconomyNormal:
        case kEconomyStrong:
            WriteOptionValue(mp, kOptionEconomy, static_cast<uint32_t>(which - kEconomyWeak));
            SelectInGroup(kEconomyWeak, 3, which - kEconomyWeak);
            summary();
            return;
        case kOpponentsPassive:
        case kOpponentsNormal:
        case kOpponentsAggressive:
        case kOpponentsRandom:
            WriteOptionValue(mp, kOptionOpponents, static_cast<uint32_t>(which - kOpponentsPassive));
            SelectInGroup(kOpponentsPassive, 4, which - kOpponentsPassive);
            summary();
            return;
        case kRestoreDefaults: {
            // The defaults are 640x480, normal economy, random opponents, 6000 in money, 6 hoods
            // and 1 business. Each is given once for the registry and again for the controls, so a
            // new default has to be changed in both places.
            WriteOptionValue(mp, kOptionScreenRes, 640);
            WriteOptionValue(mp, kOptionEconomy, 1);
            WriteOptionValue(mp, kOptionOpponents, 3);
            SelectInGroup(kRes640, 3, 0);
            SelectInGroup(kEconomyWeak, 3, 1);
            SelectInGroup(kOpponentsPassive, 4, 3);
            // The bars are moved first and the stored values are then read from them: position 60
            // is written as 60 * 100 = 6000.
            SetBar(m_OptionsPage[kMoneyBar], 60);
            SetBar(m_OptionsPage[kHoodsBar], 6);
            SetBar(m_OptionsPage[kBusinessesBar], 1);
            WriteOptionValue(mp, kOptionMoney, static_cast<uint32_t>(BarPosition(m_OptionsPage[kMoneyBar]) * 100));
            WriteOptionValue(mp, kOptionHoods, static_cast<uint32_t>(BarPosition(m_OptionsPage[kHoodsBar])));
            WriteOptionValue(mp, kOptionBusinesses, static_cast<uint32_t>(BarPosition(m_OptionsPage[kBusinessesBar])));
            WriteOptionValue(mp, kOptionGameType, 0);
            // Redrawn once, after all the values are written.
            summary();
            SetField(m_OptionsPage[kMoneyField], 6000);
            SetField(m_OptionsPage[kHoodsField], 6);
            SetField(m_OptionsPage[kBusinessesField], 1);
            return;
        }
        case kAdvancedOptions:
            leave();
            BackupStartupSwitches();
            if (mp)
                ShowMultiplayerAdvancedOptions();
            else
                ShowAdvancedOptions();
            return;
        case kOptionsOk:
            // Nothing is left to save, since each change was written when it was made. The 1 lets
            // a host send the options to the other players.
            OptionsPageDone(1);
            return;
        case kOptionsCancel:
            // The old options must be in the registry before OptionsPageDone, because the page it
            // shows reads them from there.
            if (mp)
                RestoreMultiplayerOptions();
            else
                RestoreOptions();
            OptionsPageDone(0);
            return;
        case kMoneyBar:
        case kHoodsBar:
        case kBusinessesBar: {
            // Bars, fields and the kValues table run in the same order, so one index serves all
            // three. With the money bar at 45, i is 0 and both the field and the registry get
            // 4500. The summary is not redrawn, as it mentions none of these values.
            const int32_t i = which - kMoneyBar;
            const int32_t position = BarPosition(control);
            const int32_t value = i == 0 ? position * 100 : position;
            SetField(m_OptionsPage[static_cast<size_t>(kMoneyField + i)], value);
            static constexpr OptionValue kValues[3] = {kOptionMoney, kOptionHoods, kOptionBusinesses};
            WriteOptionValue(mp, kValues[i], static_cast<uint32_t>(value));
            return;
        }
        default:
            return;
    }
}
