// The mixer level sets: system and game sets saved, applied and restored, and the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "foundation/registry.h"
#include "host/mixer.h"
#include "host/registry.h"
#include "shell/mixer_levels.h"

namespace fs = std::filesystem;

namespace {

class MixerLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = fs::temp_directory_path() / ("mix_test_" + std::to_string(std::random_device{}()) + ".txt");
        host::setRegistryFile(m_file.string());
        RegistryCreateKey(kQuellatroKey);
        host::resetMixer();
    }
    void TearDown() override {
        host::resetMixer();
        fs::remove(m_file);
        fs::remove(m_file.string() + ".lock");  // the registry's companion lock file
    }
    fs::path m_file;
};

TEST_F(MixerLevelsTest, BytesAreTheSixteenBitLevelsOver256AndWaveMuteCoversTheSynthesiser) {
    host::setMixerVolume(host::MixerLine::CompactDisc, 0, 0x1234);
    host::setMixerVolume(host::MixerLine::CompactDisc, 1, 0x5678);
    EXPECT_EQ(MixerGetCdVolume(), 0x56);
    MixerSetWaveVolume(0x80);
    EXPECT_EQ(host::mixerVolume(host::MixerLine::WaveOut, 0), 0x80u * 257);
    EXPECT_EQ(host::mixerVolume(host::MixerLine::WaveOut, 1), 0x80u * 257);
    host::setMixerMute(host::MixerLine::Synthesizer, true);
    EXPECT_EQ(MixerGetWaveMute(), 1);
    MixerSetWaveMute(0);
    EXPECT_FALSE(host::mixerMute(host::MixerLine::Synthesizer));
    EXPECT_FALSE(host::mixerMute(host::MixerLine::WaveOut));
}

TEST_F(MixerLevelsTest, StartMinimiseRestoreAndExitMoveTheSetsInOrder) {
    // The system's own levels before the game starts.
    MixerSetCdVolume(10);
    MixerSetWaveVolume(20);
    MixerSetCdMute(1);
    MixerSetWaveMute(0);

    // Start: save the system set, apply the registry's levels (defaults written), keep as game set.
    MixerSaveOriginal();
    MixerLoadFromRegistry();
    MixerSaveGame();
    uint32_t v = 0;
    ASSERT_EQ(RegistryReadDword(kQuellatroKey, "MIXER_SFX_VOLUME", &v), 1);
    EXPECT_EQ(v, 200u);
    EXPECT_EQ(MixerGetWaveVolume(), 200);
    EXPECT_EQ(MixerGetCdVolume(), 100);
    EXPECT_EQ(MixerGetCdMute(), 0);

    // The player changes the game's levels, then minimises.
    MixerSetWaveVolume(150);
    MixerSaveGame();
    MixerSaveToRegistry();
    MixerRestoreOriginal();
    EXPECT_EQ(MixerGetWaveVolume(), 20);
    EXPECT_EQ(MixerGetCdMute(), 1);
    ASSERT_EQ(RegistryReadDword(kQuellatroKey, "MIXER_SFX_VOLUME", &v), 1);
    EXPECT_EQ(v, 150u);

    // Restore: the system set is taken again and the game's applied.
    MixerSaveOriginal();
    MixerApplyGame();
    EXPECT_EQ(MixerGetWaveVolume(), 150);
    EXPECT_EQ(MixerGetCdMute(), 0);

    // Exit.
    MixerRestoreOriginal();
    EXPECT_EQ(MixerGetWaveVolume(), 20);
    EXPECT_EQ(MixerGetCdVolume(), 10);
}

}  // namespace
