// The CD-audio and wave-out levels of the mixer as the game keeps them: a set saved from the
// system at start, a set of the game's own, and the game's levels stored in the registry.
// A volume byte is the mixer's 16-bit level divided by 256.
#pragma once

#include <cstdint>

uint8_t MixerGetCdVolume();
uint8_t MixerGetWaveVolume();
uint8_t MixerGetCdMute();
uint8_t MixerGetWaveMute();
void MixerSetCdVolume(uint8_t volume);
void MixerSetWaveVolume(uint8_t volume);
void MixerSetCdMute(uint8_t mute);
void MixerSetWaveMute(uint8_t mute);

void MixerSaveOriginal();
void MixerRestoreOriginal();
/// Keeps the game set it has while the system's levels are in force (see MixerHoldsGameLevels).
void MixerSaveGame();
void MixerApplyGame();
/// 1 while the game's levels are in force: from MixerLoadFromRegistry or MixerApplyGame until
/// MixerRestoreOriginal.
int MixerHoldsGameLevels();
void MixerLoadFromRegistry();
void MixerSaveToRegistry();

/// {CD volume, wave volume, CD mute, wave mute}.
struct MixerSet {
    uint8_t cdVolume = 0;
    uint8_t waveVolume = 0;
    uint8_t cdMute = 0;
    uint8_t waveMute = 0;
};
extern MixerSet g_MixerSystemSet;
extern MixerSet g_MixerGameSet;
