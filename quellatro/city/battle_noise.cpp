// The shoot-out's sound record: build-up cues, then a shot every eighth step until every bout
// has sounded.
#include "city/battle_noise.h"

#include <cstdlib>

#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "shell/sound_manager.h"

// Spreads a fight's sound over many ticks: Create fixes the place in sub-units and draws the first
// build-up length, and Step then advances the record until the done word is set. Build-up and
// shooting alternate, and each shooting phase sounds one shot, at counter 8.
CBattleNoise* CBattleNoise::Create(int32_t bouts, const CMapPos& pos) {
    auto* n = static_cast<CBattleNoise*>(std::malloc(sizeof(CBattleNoise)));
    if (!n) return nullptr;
    n->m_Done = 0;
    n->m_BoutsLeft = bouts;
    n->m_Phase = 0;
    n->m_Counter = 0;
    n->m_Period = 8 + 8 * (GameRandom() & 3);
    n->m_X = pos.m_X * 96 + pos.m_SubX;
    n->m_Y = pos.m_Y * 96 + pos.m_SubY;
    return n;
}

uint32_t CBattleNoise::Step() {
    if (m_Done) return m_Done;
    if (m_Phase == 0) {
        if (m_Counter % 8 == 0 && g_pSoundManager) g_pSoundManager->PlayCue(m_X, m_Y, 3);
        if (m_Period < m_Counter) {
            m_Phase = 1;
            m_Period = 8;
            m_Counter = 1;
            return m_Done;
        }
        ++m_Counter;
    } else if (m_Phase == 1) {
        if (m_Counter % 8 == 0) {
            // Drawn before the manager is tested, so the game's random sequence is the same
            // without sound.
            const int cue = GameRandom() % 2 == 0 ? 5 : 4;
            if (g_pSoundManager) g_pSoundManager->PlayCue(m_X, m_Y, cue);
            // A record made with 0 bouts still sounds one shot before it is done.
            if (--m_BoutsLeft <= 0) m_Done = 1;
        }
        if (m_Period < m_Counter) {
            m_Phase = 0;
            m_Counter = 0;
            m_Period = 8 + 8 * (GameRandom() & 3);
        }
        ++m_Counter;
    } else {
        ++m_Counter;
    }
    return m_Done;
}
