// In-process mixer levels.
#include "host/mixer.h"

#include <algorithm>
#include <atomic>

namespace host {

namespace {

struct LineLevels {
    std::atomic<uint32_t> volume[kMixerChannels];
    std::atomic<bool> mute;
};

LineLevels g_lines[3] = {{{kMixerVolumeMax, kMixerVolumeMax}, false},
                         {{kMixerVolumeMax, kMixerVolumeMax}, false},
                         {{kMixerVolumeMax, kMixerVolumeMax}, false}};

LineLevels& levels(MixerLine line) {
    return g_lines[static_cast<int>(line)];
}

bool validChannel(int channel) {
    return channel >= 0 && channel < kMixerChannels;
}

}  // namespace

uint32_t mixerDeviceCount() {
    return 1;
}

uint32_t mixerVolume(MixerLine line, int channel) {
    return validChannel(channel) ? levels(line).volume[channel].load() : 0;
}

bool setMixerVolume(MixerLine line, int channel, uint32_t volume) {
    if (!validChannel(channel)) return false;
    levels(line).volume[channel] = std::min(volume, kMixerVolumeMax);
    return true;
}

bool mixerMute(MixerLine line) {
    return levels(line).mute.load();
}

void setMixerMute(MixerLine line, bool mute) {
    levels(line).mute = mute;
}

float mixerGain(MixerLine line, int channel) {
    if (!validChannel(channel) || mixerMute(line)) return 0.0f;
    return static_cast<float>(mixerVolume(line, channel)) / static_cast<float>(kMixerVolumeMax);
}

void resetMixer() {
    for (auto& l : g_lines) {
        for (auto& v : l.volume) v = kMixerVolumeMax;
        l.mute = false;
    }
}

}  // namespace host
