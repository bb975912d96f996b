/*
 * Speaks refusal codes as streamed samples, one at a time. m_nRefusalKey is the shared state: -1
 * means the slot is free, and PollRefusal must run regularly to free it after a sample ends.
 */
#include "orders/refusals.h"

#include <cstdio>

#include "screens/game_screen.h"
#include "shell/direct_sound.h"


const char* RefusalSampleName(int32_t code) {
    switch (code) {
        case -1: return "NotEnoughTime";
        case -2: return "NotEnoughPeople";
        case -3:
        case -5: return "NotEnoughCars";
        case -6: return "NotEnoughBombs";
        case -7: return "NotEnoughMoney";
        case -8: return "NotEnoughLand";
        case -10: return "OnlyThisMuch";
        case -11: return "CrimesPending";
        case -12: return "NotEnoughGuns";
        default: return nullptr;
    }
}

int CGameScreen::SayRefusal(int32_t code, int32_t female) {
    // One refusal at a time: the next is dropped, not queued.
    if (m_nRefusalKey != -1) return 0;
    const char* name = RefusalSampleName(code);
    if (!name || !g_pDirectSound) return 0;
    char file[64];
    // Code -7 with female set gives Samples\Female\NotEnoughMoney.wav.
    std::snprintf(file, sizeof file, female ? "Samples\\Female\\%s.wav" : "Samples\\Male\\%s.wav", name);
    // The stream's key is written into m_nRefusalKey, which is what holds back the next refusal.
    return g_pDirectSound->PlayStream(file, &m_nRefusalKey, 0, nullptr, nullptr);
}

void CGameScreen::PollRefusal() {
    if (m_nRefusalKey == -1 || !g_pDirectSound) return;
    if (g_pDirectSound->IsStreamPlaying(m_nRefusalKey)) return;
    g_pDirectSound->StopStream(m_nRefusalKey);
    // Without this reset SayRefusal would drop every later refusal.
    m_nRefusalKey = -1;
}
