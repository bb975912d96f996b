// Speech lines of the people in the city, played one after another as streamed WAV files in a
// male or a female voice, and the animation frames at which weapon sounds are counted.
#include <cstdio>

#include "shell/cue_sources.h"
#include "shell/direct_sound.h"
#include "shell/sound_manager.h"

namespace {
const char* const kSpeechNames[76] = {
    nullptr, nullptr, "Enemyspotted1", "Enemyspotted2", "Targetdestroyed1", "TargetDestroyed2",
    "TargetNotFound1", "TargetNotFound2", "Uh-Huh!", "Ah-Ah!", "Freeze", "Raid1", "Raid2", "Offer", "Books",
    "BuyPremises", "HereForTheMoney1", "HereForTheMoney2", "HereForTheMoney3", "Donation", "GetLoaded", "Unload",
    "RunBusiness", "SetUpBusiness", "GuardBusiness", "Extort1", "Extort2", "Extort3", "Extort4", "WordWanted1",
    "WordWanted2", "WordWanted3", "PubBomb1", "PubBomb2", "PubBomb3", "PubBomb4", "PrivBomb1", "PrivBomb2",
    "PrivBomb3", "PubFail", "PrivFail", "Kill1", "Kill2", "Kill3", "Kill4", "NoPlease1", "NoPlease2", "NoPlease3",
    "GotMe", "OkNormal1", "OkNormal2", "OkNormal3", "OkWeak1", "OkWeak2", "OkWeak3", "OkWeak4", "NotPaying1",
    "NotPaying2", "NotPaying3", "NotPaying4", "What1", "What2", "OkKidnap", "ThankYou", "NoArrest", "NoBribe",
    "NoPayola", "NoRecruit1", "NoRecruit2", "NoKidnap", "HuhNoWay1", "HuhNoWay2", "HuhNoWay3", "HuhNoWay4",
    "Targetdead1", "Targetdead2"};
}  // namespace

const char* CSoundManager::SpeechName(int id) {
    if (id < 0 || id > 75) return nullptr;
    return kSpeechNames[id];
}

void CSoundManager::QueueSpeech(int32_t x, int32_t y, int id1, int female1, int id2, int female2, int id3,
                                int female3) {
    if (!m_Loaded || CueTickStep() >= 2) return;
    const char* n1 = SpeechName(id1);
    const char* n2 = SpeechName(id2);
    const char* n3 = SpeechName(id3);
    if (!n1) return;
    host::CriticalSectionLock lock(m_Lock);
    if (m_SpeechStreamKey != -1) return;
    if (m_SpeechLines[0].name.empty()) m_SpeechLines[0] = {n1, x, y, static_cast<uint8_t>(female1 != 0)};
    if (m_SpeechLines[1].name.empty() && n2) m_SpeechLines[1] = {n2, -1, 0, static_cast<uint8_t>(female2 != 0)};
    if (m_SpeechLines[2].name.empty() && n3) m_SpeechLines[2] = {n3, -1, 0, static_cast<uint8_t>(female3 != 0)};
}

void CSoundManager::ServeSpeech(int32_t vx, int32_t vy, int rotated) {
    host::CriticalSectionLock lock(m_Lock);
    int line = 0;
    while (line < 3 && m_SpeechLines[line].name.empty()) ++line;
    if (line == 3 || !g_pDirectSound) return;
    SpeechLine& l = m_SpeechLines[line];
    if (m_SpeechStreamKey != -1) {
        if (!g_pDirectSound->IsStreamPlaying(m_SpeechStreamKey)) {
            g_pDirectSound->StopStream(m_SpeechStreamKey);
            m_SpeechStreamKey = -1;
            l = SpeechLine{};
        }
        return;
    }
    if (line == 0 && l.x != -1) {
        SoundCue probe;
        Project(probe, l.x, l.y, View{vx, vy, rotated});
        if (probe.distance > 534) {
            for (auto& each : m_SpeechLines) each = SpeechLine{};
            return;
        }
    }
    char file[100];
    std::snprintf(file, sizeof file, l.female ? "Samples\\Female\\%s.wav" : "Samples\\Male\\%s.wav", l.name.c_str());
    int32_t key = -1;
    if (g_pDirectSound->PlayStream(file, &key, 0, nullptr, nullptr) || key != -1) {
        m_SpeechStreamKey = key;
        return;
    }
    // A line whose file is missing or unusable is skipped: retrying it every frame would keep
    // every later line from ever playing.
    l = SpeechLine{};
}

int CSoundManager::IsTriggerFrame(int weapon, int animation, int frame) {
    if ((weapon == 0 || weapon == 11) && (animation == 15 || animation == 16) && frame == 4) return 1;
    if ((weapon == 4 || weapon == 5) && frame == 4) return 1;
    if ((weapon == 1 || weapon == 2) && frame == 5) return 1;
    if ((weapon == 3 || weapon == 9) && frame == 1) return 1;
    if (weapon == 6 && frame == 7) return 1;
    if (weapon == 10 && (frame == 0 || frame == 3)) return 1;
    if (animation == 12 && frame == 4) return 1;
    if (animation == 14 && frame == 8) return 1;
    return 0;
}
