// The save, load and options page: its commands, the releases of its tabs and panels, the
// volume sliders, the music choices, the test sound and the deferred long operations.
#include <algorithm>
#include <cstdio>

#include "screens/game_screen.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/mixer_levels.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Both are values of m_nOptionsState, which also holds the steps of the long operations: 2 and 3
// for loading, 5 and 6 for saving, 7 and 8 for regenerating the city, 9 and 10 for a new one.
constexpr int kLoadPanel = 1, kSavePanel = 4;

}  // namespace

void CGameScreen::AskCentred(uint8_t& asked, const char* text, void (CGameScreen::*routine)()) {
    // Read before AskQuestion, which gets the byte by reference and may change it. A question that
    // was already asked is not centred again.
    const bool open = asked != 1;
    AskQuestion(asked, Layout(kLayoutSaveLoad).Sprite("Save"), text, routine);
    if (open && m_nQuestionBox >= 0) GetWindowAt(m_nQuestionBox)->CentreOnScreen();
}

void CGameScreen::OnOptionsCommand() {
    const int32_t c = m_nCommand;
    uint8_t* b = m_SaveSlots.m_abButtons;
    if (c >= 135 && c <= 138) {
        // The track buttons: no click.
        if (m_abMusicChoice[0]) m_abMusicChoice[0] = 0, m_abMusicChoice[1] = 1;
        // With both switches on the track stays as it is, though the music choice above has
        // already moved. Otherwise commands 135 to 138 pick tracks 2 to 5.
        if (!(m_abMusicSwitch[0] && m_abMusicSwitch[1])) {
            m_nMusicTrack = c - 133;
            ApplyMusicOptions();
        }
        return;
    }
    switch (c) {
        case 100: case 101: case 102: case 103: case 104: case 105: case 124: case 127: case 140:
            // This only presses the button. Its action runs on release, in step 7 of
            // UpdateOptionsPage.
            return PressButton(b[c - 100], kPressOptions);
        // Bytes 6 to 8 mark a question as asked. UpdateOptionsPage clears them once no question
        // box is open, so that it can be asked again.
        case 106: return AskCentred(b[6], "Do you really want to quit?", &CGameScreen::QuitConfirmed);
        case 107:
            return AskCentred(b[7], "Do you really want to start on a new city?", &CGameScreen::NewCityConfirmed);
        case 108: return AskCentred(b[8], "Do you really want to restart this city?", &CGameScreen::RestartConfirmed);
        case 125:
            PlayClickSample();
            m_bWaveMute = !m_bWaveMute;
            MixerSetWaveMute(m_bWaveMute);
            return;
        case 126:
            PlayClickSample();
            m_bCdMute = !m_bCdMute;
            MixerSetCdMute(m_bCdMute);
            return;
        case 128: case 129: case 130:
            PlayClickSample();
            // Exactly one of the three choices ends up set: command 129 gives 0, 1, 0.
            for (int i = 0; i < 3; ++i) m_abMusicChoice[i] = i == c - 128;
            ApplyMusicOptions();
            return;
        case 131:
            PlayClickSample();
            m_abMusicSwitch[0] = !m_abMusicSwitch[0];
            ApplyMusicOptions();
            return;
        case 132:
            PlayClickSample();
            m_abMusicSwitch[1] = !m_abMusicSwitch[1];
            if (!m_abMusicSwitch[1]) m_nMusicTrack = 6;
            ApplyMusicOptions();
            return;
        case 133: case 134:
            PlayClickSample();
            // Stores 1 for the sound slider and 2 for the music slider, leaving 0 to mean that
            // none is dragged. UpdateOptionsPage moves the slider while the mouse button is held.
            m_nSliderDrag = c - 132;
            return;
        case 139:
            PlayClickSample();
            // One button both starts and stops the sound. The flag is set only when the stream
            // really started, so after a failed start the next click tries again.
            if (m_bTestSoundPlaying) {
                StopTestSound();
            } else if (g_pDirectSound) {
                SoundParams params;
                params.frequency = 22050;
                if (g_pDirectSound->PlayStream("Sound\\Test.wav", &m_nTestSoundKey, 23, &params, nullptr))
                    m_bTestSoundPlaying = 1;
            }
            return;
        case 400: return BeginWeek(false);
        default: break;
    }
    if (c >= 109 && c <= 120) {
        PlayClickSample();
        const int32_t s = c - 109;
        // Commands 109 to 120 are slots 0 to 11. Loading accepts any of the twelve that holds a
        // game, while saving accepts the first ten. The click sounds even when the slot is
        // refused.
        if (m_nOptionsState == kLoadPanel) {
            if (SlotHoldsGame(s)) ChooseLoadSlot(s);
        } else if (s < 10) {
            ChooseSaveSlot(s);
        }
        return;
    }
    Navigate(c, NavPage::Options);
}

void CGameScreen::UpdateOptionsPage() {
    uint8_t* b = m_SaveSlots.m_abButtons;
    // 1. The long operations start a frame after their waiting box.
    switch (m_nOptionsState) {
        // A waiting step moves on by one and the work starts at the next update, which leaves a
        // frame for the waiting box to show.
        case 2: case 5: case 7: case 9: ++m_nOptionsState; break;
        // The state is changed before the work is called, here and in the cases below, so the
        // operation is not started a second time and a state it sets itself is kept.
        case 3: m_nOptionsState = 0, LoadChosenGame(); break;
        // Saving returns to the save panel's state, where the other three operations go to 0.
        case 6: m_nOptionsState = kSavePanel, SaveChosenGame(); break;
        case 8: m_nOptionsState = 0, RegenerateCity(); break;
        case 10: m_nOptionsState = 0, BuildNewCity(); break;
        default: break;
    }
    // 2. The asked bytes once no question is open.
    if (m_nQuestionBox < 0)
        for (int i : {6, 7, 8})
            if (b[i] == 1) b[i] = 0;
    // 3. Slot highlights.
    for (int s = 0; s < 12; ++s) {
        uint8_t& state = m_SaveSlots.m_abSlotStates[s];
        // A slot in state 2 keeps it, so moving the pointer does not wipe it out.
        if (state == 2) continue;
        const bool usable = m_nOptionsState == kLoadPanel ? SlotHoldsGame(s) != 0 : s < 10;
        state = m_nCommand == 109 + s && usable ? 1 : 0;
    }
    // 4. A shortcut's tab is released at once.
    if (m_bOptionsShortcut) {
        m_bOptionsShortcut = 0;
        // Making both commands equal keeps step 5 from taking the shortcut for a pointer that left
        // its button and dropping the press.
        m_nCommand = m_nPrevCommand;
    }
    // 5. The pointer left a pressed button: it shows normal, and what is open shows on again.
    uint8_t*& pressed = m_apPressed[kPressOptions];
    if (m_nCommand != m_nPrevCommand && pressed) {
        if (*pressed == 1) *pressed = 0;
        pressed = nullptr;
        // Resetting the byte to 0 may have unlit the button of a panel that is still open, so the
        // open ones are lit again.
        ShowOpenOptionButtons();
    }
    // 6. The volume sliders.
    if (g_LeftButtonState && m_nSliderDrag) {
        const int k = m_nSliderDrag - 1;
        const ScreenSpriteElement& e = Layout(kLayoutSaveLoad).Sprite(k == 0 ? "Slider sound" : "Slider music");
        // The mouse height is measured from 10 below the slider sprite's top. With the sprite at
        // 200 on the screen, a mouse at 260 gives 50.
        const int32_t y = MouseY - (e.y + m_nOriginY + m_nY + 10);
        // A mouse beyond either end holds the slider at that end, so dragging on outside the track
        // is harmless to the value.
        m_SaveSlots.m_anSliders[k] = std::clamp(y, 0, SliderTrackHeight());
        ApplyVolumeSliders();
    } else if (!g_LeftButtonState) {
        m_nSliderDrag = 0;
    }
    // 7. Releases.
    const int32_t r = ReleasedCommand(kPressOptions);
    // Opens a panel, or closes it when it is the one already open. The state is set to the panel
    // in both cases, so after closing it still names that panel and m_bOptionsPanelOpen alone
    // tells whether it shows. With the load panel open, a release of 100 switches to saving
    // instead of closing.
    auto tab = [&](int32_t panel, int32_t own, int32_t other) {
        if (m_bOptionsPanelOpen && m_nOptionsState == panel) {
            m_bOptionsPanelOpen = m_SaveSlots.m_bListOpen = 0;
            m_SaveSlots.Deselect();
            for (int32_t t : {own, other})
                if (b[t - 100] != 2) b[t - 100] = 0;
        } else {
            // The reset comes first, so that the flags and the lit button set after it stand.
            ResetSaveLoadPanels();
            m_bOptionsPanelOpen = m_SaveSlots.m_bListOpen = 1;
            b[own - 100] = 1;
            if (b[other - 100] != 2) b[other - 100] = 0;
        }
        m_nOptionsState = panel;
    };
    switch (r) {
        case 100: tab(kSavePanel, 100, 101); break;
        case 101: tab(kLoadPanel, 101, 100); break;
        case 103:
            if (m_nOptionsState == kLoadPanel) {
                AskSaveLoad("Are you sure? This will end your current game.");
            } else if (m_nChosenSlot > 0 && SlotHoldsGame(m_nChosenSlot - 1)) {
                // m_nChosenSlot counts from 1, with 0 for none, hence the - 1. A slot that holds a
                // game asks before it is overwritten, and an empty one is saved to at once.
                char text[200];
                std::string name = SlotName(m_nChosenSlot - 1);
                // Cutting the name to 40 bytes keeps the question well inside the buffer of 200.
                name.resize(std::min<size_t>(name.size(), 40));
                std::snprintf(text, sizeof text, "Do you really want to overwrite '%s' with this game?", name.c_str());
                AskSaveLoad(text);
            } else if (m_nChosenSlot > 0) {
                StartSaving();
            }
            break;
        case 104:
            CloseSaveNameField();
            break;
        case 105: case 124: case 127: {
            // The panel numbers must agree with kPanelButtons in ShowOpenOptionButtons, where 127,
            // 124 and 105 stand at 0, 1 and 2.
            const int panel = r == 105 ? 2 : r == 124 ? 1 : 0;
            if (m_SaveSlots.m_abPanels[panel]) {
                m_SaveSlots.m_abPanels[panel] = 0;
            } else {
                ResetSaveLoadPanels();
                b[r - 100] = 1;
                m_SaveSlots.m_abPanels[panel] = 1;
                if (r == 124) ShowVolumeSliders();
                if (r == 127) ShowMusicOptions();
            }
            break;
        }
        case 140:
            // The box index doubles as the open flag, so it goes back to -1 once the box is
            // destroyed. A second release therefore closes what the first one opened.
            if (m_nObjectivesBox >= 0) {
                DestroyWindowAt(m_nObjectivesBox);
                m_nObjectivesBox = -1;
            } else {
                ResetSaveLoadPanels();
                b[40] = 1;
                const ScreenSpriteElement& e = Layout(kLayoutSaveLoad).Sprite("Save");
                // Wide enough for the briefing's columns.
                m_nObjectivesBox = CreateGameWindow(GetMainWindowHandle(), 14, e.x + m_nOriginX, e.y + m_nOriginY,
                                                    360, 100, -1);
                if (m_nObjectivesBox >= 0) {
                    FillObjectivesBox();
                    GetWindowAt(m_nObjectivesBox)->CentreOnScreen();
                }
            }
            break;
        default: break;
    }
    // 8. The music choices follow what the CD player does on its own.
    FollowCdPlayer();
}

// The flag and key are cleared even when there is no stream or no sound device, so calling it with
// nothing playing does no harm.
void CGameScreen::StopTestSound() {
    if (m_nTestSoundKey != -1 && g_pDirectSound) g_pDirectSound->StopStream(m_nTestSoundKey);
    m_bTestSoundPlaying = 0;
    m_nTestSoundKey = -1;
}

void CGameScreen::PollTestSound() {
    // Does nothing while the stream still plays. Once it has run out by itself the flag is
    // cleared, so the next click on the test button starts the sound instead of stopping it.
    if (m_nTestSoundKey == -1 || !g_pDirectSound || g_pDirectSound->IsStreamPlaying(m_nTestSoundKey)) return;
    StopTestSound();
}

void CGameScreen::FollowCdPlayer() {
    CCDPlayer* cd = g_pCDPlayer;
    if (!cd) return;
    // Held until the function returns, so the player's fields are read as one consistent set.
    host::CriticalSectionLock hold(cd->GetLock());
    if (cd->m_InterfaceAmbient) {
        if (cd->m_GameAmbient) m_nMusicTrack = 6;
        return;
    }
    m_nMusicTrack = cd->m_CurrentTrack;
    // Track 4 sets the four states to 0, 0, 1, 0. A track outside 2 to 5 leaves them as they were.
    if (m_nMusicTrack >= 2 && m_nMusicTrack <= 5)
        for (int k = 0; k < 4; ++k) m_SaveSlots.m_abOptionStates[k] = k + 2 == m_nMusicTrack ? 1 : 0;
}

void CGameScreen::ShowOpenOptionButtons() {
    uint8_t* b = m_SaveSlots.m_abButtons;
    // With a panel open, a state other than the load panel's lights the save button.
    if (m_bOptionsPanelOpen) b[m_nOptionsState == kLoadPanel ? 1 : 0] = 1;
    static const int32_t kPanelButtons[3] = {127, 124, 105};
    for (int p = 0; p < 3; ++p)
        if (m_SaveSlots.m_abPanels[p]) b[kPanelButtons[p] - 100] = 1;
}

void CGameScreen::AskSaveLoad(const char* text) {
    // A question that is already open stays with its text, and a second one is not stacked on it.
    if (m_nSaveQuestionBox >= 0) return;
    const ScreenSpriteElement& e = Layout(kLayoutSaveLoad).Sprite("Save");
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, e.x + m_nOriginX, e.y + m_nOriginY, 200, 100, -1);
    if (index < 0) return;
    BringWindowToFront(index);
    m_nSaveQuestionBox = index;
    // The cast is unchecked, so window type 14 must be a CMessageBox.
    static_cast<CMessageBox*>(GetWindowAt(index))->SetModalMessage(text, nullptr, 4, this);
}

// The track is shorter on a screen 640 wide. This is also the largest value a slider can be
// dragged to.
int32_t CGameScreen::SliderTrackHeight() const { return ScreenWidth == 640 ? 100 : 125; }

void CGameScreen::NewCityConfirmed() { m_SaveSlots.NewCity(); }
void CGameScreen::RestartConfirmed() { m_SaveSlots.RestartCity(); }

// step is the waiting state that UpdateOptionsPage counts on from. A step of 2 becomes 3 at one
// update, and the next one loads the game.
void CGameScreen::ShowWaitNotice(const char* text, int32_t step) {
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, 0, 0, 200, 100, -1);
    if (index >= 0) {
        // An earlier notice is destroyed only when the new box exists, so a failed creation leaves
        // it in place.
        if (m_nNoticeBox >= 0) DestroyWindowAt(m_nNoticeBox);
        m_nNoticeBox = index;
        CMessageBox* box = static_cast<CMessageBox*>(GetWindowAt(index));
        // The screens hear of its close box, or its index would name the next window there.
        box->SetMessage(text, nullptr, 9003, this);
        box->CentreOnScreen();
    }
    // Set even when no box could be made, so the operation still runs without its notice.
    m_nOptionsState = step;
}
