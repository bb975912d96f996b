// Headless audio: nothing pulls frames by itself; tests and the virtual clock ask for them.
#include "common/audio_core.h"

namespace host::detail {

namespace {

class HeadlessAudioDriver final : public AudioDriver {
public:
    bool audible() const override { return false; }
    bool headless() const override { return true; }
    void shutdown() override {}
};

}  // namespace

std::unique_ptr<AudioDriver> createHeadlessAudioDriver(AudioCore&) {
    return std::make_unique<HeadlessAudioDriver>();
}

}  // namespace host::detail
