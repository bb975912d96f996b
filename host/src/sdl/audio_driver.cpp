// SDL audio: the device's callback pulls mixed frames. Without a device a thread of ours
// keeps mixing into nothing at real-time pace, so the programs run on, silent.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "common/audio_core.h"

namespace host::detail {

namespace {

constexpr int kBlockFrames = 512;

class SdlAudioDriver final : public AudioDriver {
public:
    explicit SdlAudioDriver(AudioCore& core) : m_core(core) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            m_initialised = true;
            SDL_AudioSpec want{};
            want.freq = static_cast<int>(kMixRate);
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = kBlockFrames;
            want.callback = &SdlAudioDriver::callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (m_device != 0) {
                SDL_PauseAudioDevice(m_device, 0);
                return;
            }
        }
        std::fprintf(stderr, "host: no audio device (%s); sound is silent\n", SDL_GetError());
        m_running = true;
        m_silent = std::thread([this] { silentLoop(); });
    }

    ~SdlAudioDriver() override { shutdown(); }

    bool audible() const override { return m_device != 0; }
    bool headless() const override { return false; }

    void shutdown() override {
        if (m_device != 0) {
            SDL_CloseAudioDevice(m_device);
            m_device = 0;
        }
        if (m_silent.joinable()) {
            m_running = false;
            m_silent.join();
        }
        if (m_initialised) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_initialised = false;
        }
    }

private:
    static void SDLCALL callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioDriver*>(user);
        self->m_core.mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
    }

    void silentLoop() {
        using clock = std::chrono::steady_clock;
        std::vector<int16_t> block(kBlockFrames * 2);
        const auto start = clock::now();
        uint64_t mixed = 0;
        while (m_running) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start).count();
            const uint64_t due = static_cast<uint64_t>(elapsed) * kMixRate / 1000000;
            while (mixed + kBlockFrames <= due) {
                m_core.mix(block.data(), kBlockFrames);
                mixed += kBlockFrames;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    AudioCore& m_core;
    SDL_AudioDeviceID m_device = 0;
    bool m_initialised = false;
    std::atomic<bool> m_running{false};
    std::thread m_silent;
};

}  // namespace

std::unique_ptr<AudioDriver> createSdlAudioDriver(AudioCore& core) {
    return std::make_unique<SdlAudioDriver>(core);
}

}  // namespace host::detail
