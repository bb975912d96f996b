/*
 * Shows which week has ended and waits for Enter or a click on its button. Both inputs work in two
 * stages over successive updates: a press only lights the button and sounds a click, and the
 * release closes the notice. Close runs its steps once, whichever input comes first.
 */
#include "weekly/week_end_notice.h"

#include <cstdio>

#include "city/city.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"

namespace {

constexpr int32_t kPressed = 0x80;
constexpr int32_t kHitButton = 408;
constexpr int kScanEnter = 28;

}  // namespace

void CWeekEndNotice::OnCreate(host::Window* mainWindow) {
    CMessageBox::OnCreate(mainWindow);
    char text[64];
    std::snprintf(text, sizeof text, "Week %i has ended.", g_pCity ? g_pCity->m_WeekNumber : 0);
    SetMessage(text, nullptr, 0, nullptr);
    if (g_pClock) g_pClock->m_bButtons = 0;
}

void CWeekEndNotice::Close() {
    if (m_bClosed) return;
    m_bClosed = 1;
    m_bCloseRequest = 1;
    if (g_pCity) g_pCity->m_WeekStartClock = g_pCity->m_GameClock;
    EnterInterfaceLayer();
}

void CWeekEndNotice::Update() {
    if (m_bClosed) return;
    // The pressed look is rebuilt on each update from the inputs still held, so it goes out by
    // itself on release.
    ClearPressed();
    if (!KeyboardTaken) {
        if (KeyStateTable[kScanEnter]) {
            if (!m_bEnterHeld) PlayClickSound();
            m_bEnterHeld = 1;
            m_anButtonFrames[0] |= kPressed;
        } else if (m_bEnterHeld) {
            m_bEnterHeld = 0;
            return Close();
        }
    }
    CWindow::Update();
    if (!m_bHover) return;
    const bool onButton = HitTest() == kHitButton;
    if (g_LeftButtonState) {
        if (onButton) {
            if (!m_bButtonHeld) PlayClickSound();
            m_bButtonHeld = 1;
            m_anButtonFrames[0] |= kPressed;
        }
    } else if (m_bButtonHeld) {
        // Letting go off the button ends the hold without closing, so a press can be taken back.
        m_bButtonHeld = 0;
        if (onButton) {
            if (g_pInput) g_pInput->ClearTypedChars();
            Close();
        }
    }
}
