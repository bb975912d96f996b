// The week clock with its speed buttons and keys.
#include "ui/game_clock.h"

#include <algorithm>

#include "city/city.h"
#include "net/net_session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

CClock* g_pClock = nullptr;

namespace {

constexpr uint32_t kUnitsDivisor = 2643056;
// The clock sheet is addressed by offsets: 1 to 25 for the minute, 26 to 30 for the day, 31 to 42
// for hours 1 to 12, 43 to 47 for the speed index, then the two faces. The body mask frame belongs
// to the button sheet instead.
constexpr int32_t kFaceFrame = 48, kTopSpeedFaceFrame = 49, kBodyMaskFrame = 9;
// DirectInput scan codes: "]" and "." go faster, "[" and "," slower.
constexpr int kFasterKeys[2] = {27, 52};
constexpr int kSlowerKeys[2] = {26, 51};

std::atomic<int32_t> g_ClockVisible{1};

bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

bool Held(const int (&keys)[2]) { return KeyStateTable[keys[0]] || KeyStateTable[keys[1]]; }

void Clear(const int (&keys)[2]) { KeyStateTable[keys[0]] = KeyStateTable[keys[1]] = 0; }

int32_t CitySpeed() { return g_pCity ? g_pCity->m_TickStep : 1; }

host::Rect Screen() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

}  // namespace

void SetClockVisible(int32_t on) { g_ClockVisible = on; }

CClock::CClock() = default;

CClock::~CClock() { Free(); }

void CClock::Free() {
    // Both pointers are cleared after the delete, so Create can call this before loading again and
    // the destructor can call it once more.
    delete m_pClockSprites;
    delete m_pButtonSprites;
    m_pClockSprites = m_pButtonSprites = nullptr;
}

int CClock::Create(host::Window*, int x, int y) {
    m_nX = x;
    m_nY = y;
    m_nUnitsDivisor = kUnitsDivisor;
    SessionTrace("CClock::Create %d %d", x, y);
    Free();
    m_pClockSprites = new CSpriteSet("graphics\\Clock.spr");
    m_pButtonSprites = new CSpriteSet("graphics\\ClockButtons.spr");
    // HitTest asks this sheet about the buttons and the body, so its masks are built before the
    // clock is used.
    m_pButtonSprites->BuildHitMasks();
    m_nWidth = m_pClockSprites->GetWidth(kFaceFrame);
    m_nHeight = m_pClockSprites->GetHeight(kFaceFrame);
    // Success needs at least 50 frames in the clock sheet and 10 in the button sheet, the highest
    // ones used by Draw and HitTest.
    return m_pClockSprites->GetCount() > kTopSpeedFaceFrame && m_pButtonSprites->GetCount() > kBodyMaskFrame ? 1 : 0;
}

void CClock::ReloadSprites(host::Window*) {
    SessionTrace("CClock::ReloadSprites");
    if (m_pClockSprites) m_pClockSprites->Load();
}

bool CClock::IsShown() const { return g_ClockVisible.load() != 0; }

void CClock::UpdateTime() {
    if (!g_pCity) return;
    // The time left counts down from the top of the 32-bit range, and the divisor cuts that range
    // into 1625 units: 5 days of 13 hours of 25 minutes. Unit 710 gives minute 10, hour 28 % 13 =
    // 2 and day 2. Unit 1625 would be day 5, so the day is capped at 4.
    const uint32_t units = (0xFFFFFFFFu - g_pCity->GetWeekTimeLeft()) / m_nUnitsDivisor;
    m_nMinute = static_cast<int32_t>(units % 25);
    m_nHour = static_cast<int32_t>(units / 25 % 13);
    m_nDay = static_cast<int32_t>(std::min<uint32_t>(units / 325, 4));
}

// Keeps the index and the city's tick step together. The index is not checked here: callers hold
// m_Lock and have made sure it lies between 0 and 4.
void CClock::SetSpeedIndex(int32_t index) {
    m_nSpeedIndex = index;
    if (g_pCity) g_pCity->m_TickStep = static_cast<uint8_t>(m_Speeds[index]);
}

void CClock::Draw() {
    if (!m_pClockSprites || !m_pButtonSprites) return;
    const host::Rect clip = Screen();
    CSpriteSet& face = *m_pClockSprites;
    // At tick step 10 the other face is used and the minute is not drawn. Hour 0 has no frame of
    // its own in either branch, as 30 + 0 is the frame of day 4.
    if (CitySpeed() == 10) {
        face.Draw(m_nX, m_nY, kTopSpeedFaceFrame, clip);
        face.Draw(m_nX, m_nY, 26 + m_nDay, clip);
        if (m_nHour) face.Draw(m_nX, m_nY, 30 + m_nHour, clip);
    } else {
        face.Draw(m_nX, m_nY, kFaceFrame, clip);
        face.Draw(m_nX, m_nY, 26 + m_nDay, clip);
        if (m_nHour) face.Draw(m_nX, m_nY, 30 + m_nHour, clip);
        face.Draw(m_nX, m_nY, 1 + m_nMinute, clip);
    }
    if (NetworkGame() || !m_bButtons) return;

    if (g_LeftButtonState) {
        // Comparing with m_nPressed makes a held button click once. Sliding onto the other button
        // with the mouse still down presses that one as well.
        if (m_nHovered != m_nPressed) {
            m_nPressed = m_nHovered;
            if (m_nPressed == 1 || m_nPressed == 2) {
                if (g_pSoundManager) g_pSoundManager->PlayClick();
                if (m_nPressed == 1)
                    m_nSlowerFrame = 1;
                else
                    m_nFasterFrame = 4;
            }
        }
    } else {
        m_nPressed = 0;
        // The speed changes on release, and only if the pointer is still on the button that shows
        // its pressed frame; releasing elsewhere just resets the frames. The lock keeps
        // HandleSpeedKeys from changing the index in between.
        host::CriticalSectionLock hold(m_Lock);
        if (m_nHovered == 1 && m_nSlowerFrame == 1 && m_nSpeedIndex > 0) SetSpeedIndex(m_nSpeedIndex - 1);
        if (m_nHovered == 2 && m_nFasterFrame == 4 && m_nSpeedIndex < 4) SetSpeedIndex(m_nSpeedIndex + 1);
        // Frames 2 and 5 mark the ends of the speed range, and HitTest passes over a button that
        // shows one of them.
        m_nSlowerFrame = m_nSpeedIndex == 0 ? 2 : 0;
        m_nFasterFrame = m_nSpeedIndex == 4 ? 5 : 3;
    }
    m_pButtonSprites->Draw(m_nX, m_nY, m_nSlowerFrame, clip);
    m_pButtonSprites->Draw(m_nX, m_nY, m_nFasterFrame, clip);
    face.Draw(m_nX, m_nY, 43 + m_nSpeedIndex, clip);
    m_bDrawn = 1;
}

// The buttons are tested first and the body only when neither was hit, so a press on a button
// cannot start a drag. In a network game the buttons are not tested and only the keys act.
int CClock::HitTest() {
    m_nHovered = 0;
    if (!g_pCity || g_pCity->m_WeekEnding || !m_pButtonSprites) return 0;
    if (!m_bButtons) {
        // Neither served nor keyed while switched off.
    } else if (NetworkGame()) {
        HandleSpeedKeys();
    } else {
        host::CriticalSectionLock hold(m_Lock);
        if (m_nSlowerFrame != 2 && m_pButtonSprites->HitTest(m_nX, m_nY, m_nSlowerFrame, MouseX, MouseY))
            m_nHovered = 1;
        else if (m_nFasterFrame != 5 && m_pButtonSprites->HitTest(m_nX, m_nY, m_nFasterFrame, MouseX, MouseY))
            m_nHovered = 2;
        m_bDrawn = 0;
        HandleSpeedKeys();
    }
    if (!m_nHovered && m_pButtonSprites->HitTest(m_nX, m_nY, kBodyMaskFrame, MouseX, MouseY)) m_nHovered = 9;
    return m_nHovered;
}

// The speed travels in the third byte of the record, and the city's tick step is not touched here.
// Callers must have checked NetworkGame first, since the session pointer is used directly.
void CClock::IssueSpeed(int32_t speed) {
    uint8_t record[4] = {0, 0, static_cast<uint8_t>(speed), 0};
    g_pNetSession->IssueCommand(17, record, 4);
}

void CClock::HandleSpeedKeys() {
    // HitTest already holds this lock when it calls here, so the lock must allow the same thread
    // to enter twice.
    host::CriticalSectionLock hold(m_Lock);
    if (NetworkGame()) {
        // In the lobby only the host may change the speed.
        if (g_pNetSession->m_bLobby && !g_pNetSession->m_bHost) return;
        if (KeyboardTaken) return;
        // Network games know two speeds from the keys: 1, and either 4 in the lobby or 10 in play.
        const int32_t fast = g_pNetSession->m_bLobby ? 4 : 10;
        if (Held(kFasterKeys)) {
            Clear(kSlowerKeys);
            // The speed test and the pending test together keep a held key from sending a command
            // on every call.
            if (CitySpeed() != fast && g_pNetSession->NoCommandPending()) IssueSpeed(fast);
        }
        // The old program sent the slower command whenever the speed was not 0, which it never
        // is: every held frame sent another command at speed 1.
        if (Held(kSlowerKeys)) {
            Clear(kFasterKeys);
            if (CitySpeed() != 1 && g_pNetSession->NoCommandPending()) IssueSpeed(1);
        }
        return;
    }
    if (Held(kFasterKeys)) {
        // Clearing the opposite keys makes the second test below fail, so faster wins when both
        // are held. Each call moves one step, so a key that stays held goes from index 0 to 4 in
        // four calls.
        Clear(kSlowerKeys);
        if (m_nSpeedIndex < 4) SetSpeedIndex(m_nSpeedIndex + 1);
    }
    if (Held(kSlowerKeys)) {
        Clear(kFasterKeys);
        if (m_nSpeedIndex > 0) SetSpeedIndex(m_nSpeedIndex - 1);
    }
}

void CClock::DropToNormalSpeed() {
    if (NetworkGame()) {
        // With a command still pending the request is dropped, not queued.
        if (g_pNetSession->NoCommandPending()) IssueSpeed(1);
        return;
    }
    host::CriticalSectionLock hold(m_Lock);
    SetSpeedIndex(0);
}

void CClock::Drag() {
    if (!m_bDragging) {
        // A drag starts only from the body, and only while nothing else holds the mouse.
        if (MouseCaptured || IsMouseDragging() || !g_LeftButtonState || m_nHovered != 9) return;
        m_bDragging = 1;
        MouseCaptured = 1;
        const int32_t cx = m_nX + m_nWidth / 2, cy = m_nY + m_nHeight / 2;
        // The pointer jumps to the clock's centre, so the offsets are minus half the size: a clock
        // 100 wide gets -50.
        SetMousePosition(cx, cy);
        m_nDragOffsetX = m_nX - cx;
        m_nDragOffsetY = m_nY - cy;
        return;
    }
    if (!g_LeftButtonState) {
        EndDrag();
        return;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires, when
    // the clock is larger than the screen.
    m_nX = std::clamp(MouseX + m_nDragOffsetX, 0, std::max(0, ScreenWidth - m_nWidth));
    m_nY = std::clamp(MouseY + m_nDragOffsetY, 0, std::max(0, ScreenHeight - m_nHeight));
}

void CClock::EndDrag() {
    // Without this test a call outside a drag would release a capture that belongs to something
    // else.
    if (!m_bDragging) return;
    m_bDragging = 0;
    MouseCaptured = 0;
}
