/*
 * Reads and sets the system mixer's CD and wave-out volume and mute, and swaps two saved sets of
 * these levels, the system's and the game's. MixerSaveOriginal has to run before
 * MixerLoadFromRegistry changes the mixer, or the game's levels would be kept as the system's.
 * After that, MixerRestoreOriginal and MixerApplyGame switch between the sets by writing a whole
 * set to the mixer. Loading from the registry changes the mixer but not the game set, which is
 * filled by MixerSaveGame.
 */
#include "shell/mixer_levels.h"

#include <algorithm>

#include "foundation/registry.h"
#include "host/mixer.h"

MixerSet g_MixerSystemSet;
MixerSet g_MixerGameSet;

namespace {

using host::MixerLine;

// The system's levels are out from MixerRestoreOriginal until the game's are put back. Saving
// the game set meanwhile would keep the system's levels as the game's (a second minimise before
// the resume, or the front end's own minimise after the suspend), so the save keeps what it has.
bool g_SystemLevelsOut = false;

// The louder of the two channels counts, and with no mixer device the volume reads as 0.
uint8_t GetVolume(MixerLine line) {
    if (host::mixerDeviceCount() == 0) return 0;
    uint32_t v = std::max(host::mixerVolume(line, 0), host::mixerVolume(line, 1));
    return static_cast<uint8_t>(v / 256);
}

// Multiplying by 257 repeats the byte in both halves of the 16-bit level: 200 gives 51400, which
// GetVolume divides back to 200, and 255 gives the full 65535.
void SetVolume(MixerLine line, uint8_t volume) {
    for (int ch = 0; ch < host::kMixerChannels; ++ch) host::setMixerVolume(line, ch, volume * 257u);
}

void ApplySet(const MixerSet& s) {
    MixerSetCdVolume(s.cdVolume);
    MixerSetWaveVolume(s.waveVolume);
    MixerSetCdMute(s.cdMute);
    MixerSetWaveMute(s.waveMute);
}

MixerSet ReadSet() { return {MixerGetCdVolume(), MixerGetWaveVolume(), MixerGetCdMute(), MixerGetWaveMute()}; }

}  // namespace

uint8_t MixerGetCdVolume() { return GetVolume(MixerLine::CompactDisc); }
uint8_t MixerGetWaveVolume() { return GetVolume(MixerLine::WaveOut); }
uint8_t MixerGetCdMute() { return host::mixerMute(MixerLine::CompactDisc) ? 1 : 0; }
// Either line muted counts as muted, while the setter mutes both together.
uint8_t MixerGetWaveMute() {
    return (host::mixerMute(MixerLine::WaveOut) || host::mixerMute(MixerLine::Synthesizer)) ? 1 : 0;
}
void MixerSetCdVolume(uint8_t volume) { SetVolume(MixerLine::CompactDisc, volume); }
void MixerSetWaveVolume(uint8_t volume) { SetVolume(MixerLine::WaveOut, volume); }
void MixerSetCdMute(uint8_t mute) { host::setMixerMute(MixerLine::CompactDisc, mute != 0); }
void MixerSetWaveMute(uint8_t mute) {
    host::setMixerMute(MixerLine::WaveOut, mute != 0);
    host::setMixerMute(MixerLine::Synthesizer, mute != 0);
}

void MixerSaveOriginal() { g_MixerSystemSet = ReadSet(); }
void MixerRestoreOriginal() {
    ApplySet(g_MixerSystemSet);
    g_SystemLevelsOut = true;
}
void MixerSaveGame() {
    if (!g_SystemLevelsOut) g_MixerGameSet = ReadSet();
}
void MixerApplyGame() {
    ApplySet(g_MixerGameSet);
    g_SystemLevelsOut = false;
}
int MixerHoldsGameLevels() { return g_SystemLevelsOut ? 0 : 1; }

void MixerLoadFromRegistry() {
    uint32_t v = 0;
    // Only the effects volume is probed; when it is missing, all four defaults are written, over
    // any of the other three already there.
    if (!RegistryReadDword(kQuellatroKey, "MIXER_SFX_VOLUME", &v)) {
        RegistryWriteDword(kQuellatroKey, "MIXER_SFX_VOLUME", 200);
        RegistryWriteDword(kQuellatroKey, "MIXER_CD_VOLUME", 100);
        RegistryWriteDword(kQuellatroKey, "MIXER_SFX_MUTE", 0);
        RegistryWriteDword(kQuellatroKey, "MIXER_CD_MUTE", 0);
    }
    uint32_t sfx = 200, cd = 100, sfxMute = 0, cdMute = 0;
    RegistryReadDword(kQuellatroKey, "MIXER_SFX_VOLUME", &sfx);
    RegistryReadDword(kQuellatroKey, "MIXER_CD_VOLUME", &cd);
    RegistryReadDword(kQuellatroKey, "MIXER_SFX_MUTE", &sfxMute);
    RegistryReadDword(kQuellatroKey, "MIXER_CD_MUTE", &cdMute);
    MixerSetWaveVolume(static_cast<uint8_t>(sfx));
    MixerSetCdVolume(static_cast<uint8_t>(cd));
    MixerSetWaveMute(static_cast<uint8_t>(sfxMute));
    MixerSetCdMute(static_cast<uint8_t>(cdMute));
    g_SystemLevelsOut = false;
}

// Stores what the mixer reads now, not the game set, so it belongs while MixerHoldsGameLevels
// gives 1.
void MixerSaveToRegistry() {
    RegistryWriteDword(kQuellatroKey, "MIXER_SFX_VOLUME", MixerGetWaveVolume());
    RegistryWriteDword(kQuellatroKey, "MIXER_CD_VOLUME", MixerGetCdVolume());
    RegistryWriteDword(kQuellatroKey, "MIXER_SFX_MUTE", MixerGetWaveMute());
    RegistryWriteDword(kQuellatroKey, "MIXER_CD_MUTE", MixerGetCdMute());
}
