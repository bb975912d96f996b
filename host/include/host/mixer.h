// Mixer lines: stands in for the Windows mixer functions.
//
// One mixer device with three source lines. Their levels belong to this process: our own
// audio mixer applies them (the CD line to the CD player, the wave-out line to sound buffers,
// video sound and sample handles; nothing plays on the synthesiser line), and the machine's
// own mixer is never touched. Volumes are 0..65535 per channel (two channels per line), mute
// is one value per line. All levels start at full volume, not muted. Thread-safe.
#pragma once

#include <cstdint>

namespace host {

enum class MixerLine { CompactDisc, WaveOut, Synthesizer };

inline constexpr int kMixerChannels = 2;
inline constexpr uint32_t kMixerVolumeMax = 65535;

/// Number of mixer devices: always 1.
uint32_t mixerDeviceCount();

/// The channel's volume, 0..65535; 0 for a channel out of range.
uint32_t mixerVolume(MixerLine line, int channel);
/// Sets the channel's volume (values above 65535 are clamped); false for a bad channel.
bool setMixerVolume(MixerLine line, int channel, uint32_t volume);
bool mixerMute(MixerLine line);
void setMixerMute(MixerLine line, bool mute);

/// Linear gain of the line's channel as our mixer applies it (0 when muted).
float mixerGain(MixerLine line, int channel);

/// Back to full volume, not muted (tests start from here).
void resetMixer();

}  // namespace host
