// Small services of the front end: the credits video, the online service's launch data, the
// display modes on offer, the heads the leader pages can show and the male heads without a face.
#include <cstdio>
#include <cstring>
#include <set>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "host/dialog.h"
#include "screens/face_set.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"
#include "shell/video_player.h"

// Plays the credits in a blocking loop and returns only after the main menu has been built again.
// Display, sound and input may each be null; the steps that need a missing one are skipped.
void CFrontEnd::PlayCredits() {
    CVideoPlayer player;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    if (g_pDisplayDevice) player.SetDirectDraw(g_pDisplayDevice->GetDirectDraw());
    if (g_pDirectSound) player.SetDirectSound(g_pDirectSound->GetInterface());
    char name[32];
    std::snprintf(name, sizeof name, "%c:\\Video\\Credits.smk", VideoDrive);
    player.Open(name);
    g_LeftButtonState = 0;
    // The cursor is shown by a counter, so one call may not hide it; the loop lowers it until it
    // is negative. The loop after the video raises it back to at least 0.
    while (host::showCursor(false) >= 0) {
    }
    if (g_pInput) g_pInput->SetMouseAcquired(0);
    // Escape or the left button end the video at its next frame; without the CD it never opened.
    while (player.PlayFrame()) {
        // Without input nothing is polled, and the loop ends only when PlayFrame returns zero.
        if (!g_pInput) continue;
        g_pInput->ReadKeyboard(KeyStateTable);
        host::Point position;
        int32_t left = g_LeftButtonState, right = 0, doubleClicked = 0, dragging = 0;
        g_pInput->ReadMouse(&position, &left, &right, &doubleClicked, &dragging);
        g_LeftButtonState = left;
    }
    if (g_pDisplayDevice) {
        g_pDisplayDevice->FadeOut(10);
        g_pDisplayDevice->FlipToGDISurface();
    }
    if (g_pInput) g_pInput->SetMouseAcquired(1);
    while (host::showCursor(true) < 0) {
    }
    ShowMainMenu();
    player.Close();
}

// Turns 80 letters from the registry into the 40 bytes that ReadGameOptions expects. Returns 0 if
// the value cannot be read or is shorter than 80 characters, and a short value is left in place.
// With null options the stored value is still overwritten and the result is 1.
int32_t DecodeLaunchSettings(GameOptions* options) {
    char text[82] = {};
    if (!RegistryReadString(kQuellatroKey, "ONLINESVC", text, sizeof text)) return 0;
    if (std::strlen(text) < 80) return 0;
    RegistryWriteString(kQuellatroKey, "ONLINESVC", "");
    uint8_t bytes[40];
    // Each byte is two letters, high half first, counted from A as 0 up to P as 15. For example IA
    // gives 8 * 16 + 0 = 128 and AC gives 2; as the low two bytes of a little-endian number they
    // make 640.
    for (int i = 0; i < 40; ++i)
        bytes[i] = static_cast<uint8_t>((text[2 * i] - 65) * 16 + (text[2 * i + 1] - 65));
    if (options) ReadGameOptions(bytes, *options);
    return 1;
}

// Returning 1 asks for the next mode, so ProbeDisplayModes goes through the whole list.
int32_t DisplayModeCallback(const host::DisplayMode& mode, CFrontEnd* frontEnd) {
    if (frontEnd) frontEnd->MarkDisplayMode(mode.width, mode.height);
    return 1;
}

void CFrontEnd::MarkDisplayMode(uint32_t width, uint32_t height) {
    if (width == 640 && height == 480) m_640Available = 1;
    if (width == 800 && height == 600) m_800Available = 1;
    if (width == 1024 && height == 768) m_1024Available = 1;
}

void CFrontEnd::ProbeDisplayModes() {
    // Cleared first, so a repeated probe keeps no old answer and a missing display leaves every
    // size unavailable.
    m_640Available = m_800Available = m_1024Available = 0;
    host::Display* display = g_pDisplayDevice ? g_pDisplayDevice->GetDirectDraw() : nullptr;
    if (!display) return;
    // Only the pixel format is asked for: every size at 8 bits per pixel.
    for (const host::DisplayMode& mode : display->displayModes()) {
        if (mode.bitsPerPixel != 8) continue;
        if (!DisplayModeCallback(mode, this)) break;
    }
}

bool CFrontEnd::ModeAvailable(int32_t width) const {
    switch (width) {
        case 640:
            return m_640Available != 0;
        case 800:
            return m_800Available != 0;
        case 1024:
            return m_1024Available != 0;
        default:
            return false;
    }
}

// Gathers the distinct head numbers of each sex over the 14 groups; the sets drop a head that
// several groups share. Without a face set both counts are 0.
void CFrontEnd::CountHeads() {
    std::set<int32_t> male, female;
    if (m_pFaceSet) {
        for (int g = 0; g < 14; ++g) {
            const CHeadGroup* group = m_pFaceSet->GetHeadGroup(g);
            if (!group) continue;
            // A list element's first byte is the head number.
            for (int32_t head : group->m_Heads[0]) male.insert(head & 0xFF);
            for (int32_t head : group->m_Heads[1]) female.insert(head & 0xFF);
        }
    }
    // Male heads take the indices from 0 and female heads follow, so the male count is also the
    // first female index. With 20 male and 18 female heads, the females are 20 to 37.
    m_FirstFemaleHead = static_cast<int32_t>(male.size());
    m_FemaleHeadCount = static_cast<int32_t>(female.size());
    m_Leader.m_LastMaleHead = 0;
    m_Leader.m_LastFemaleHead = m_FirstFemaleHead;
    // Each entry starts as its own index, wrapped to fit a byte.
    for (size_t i = 0; i < m_FaceVariations.size(); ++i) m_FaceVariations[i] = static_cast<uint8_t>(i % 256);
}

// Steps forward over the male heads to be skipped; other numbers come back unchanged. Neighbouring
// skipped heads share one target, so 13 and 14 both give 15 and one call is enough.
int32_t NextMaleHead(int32_t head) {
    switch (head) {
        case 2:
            return 3;
        case 5:
            return 6;
        case 8:
            return 9;
        case 11:
            return 12;
        case 13:
        case 14:
            return 15;
        case 17:
            return 18;
        case 20:
            return 21;
        case 22:
        case 23:
            return 24;
        default:
            return head;
    }
}

// The backward counterpart of NextMaleHead, with the same skipped heads: 22 and 23 both give 21,
// where the forward step gives 24.
int32_t PreviousMaleHead(int32_t head) {
    switch (head) {
        case 2:
            return 1;
        case 5:
            return 4;
        case 8:
            return 7;
        case 11:
            return 10;
        case 13:
        case 14:
            return 12;
        case 17:
            return 16;
        case 20:
            return 19;
        case 22:
        case 23:
            return 21;
        default:
            return head;
    }
}
