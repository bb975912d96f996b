// Sound effects, samples, the buffer layer and the streamed sound on the headless mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "host/sound.h"
#include "platform/media/ds_layer.h"
#include "platform/system/program_main.h"
#include "platform/media/sound_fx.h"
#include "platform/system/trace.h"

namespace {

// Global because the observer is a plain function pointer and cannot carry a vector of its own.
std::vector<std::string> sound_traces;
void sound_record(const char* text, int, int) { sound_traces.emplace_back(text); }
// Compares whole texts, so a trace with anything added to it does not count.
bool traced(const std::string& t) {
    for (auto& s : sound_traces)
        if (s == t) return true;
    return false;
}

// Fixture that starts each test with the sound layer reset and every trace recorded. Sound files
// go into archive folder 4 and are opened by their DOS path.
class SoundTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        // The 0 keeps a backend that was already chosen in the environment.
        setenv("HOST_BACKEND", "headless", 0);
        ArchiveTest::SetUp();
        Sound_Reset();
        Param_NoSound = 0;
        sound_traces.clear();
        // Installed after the reset, so that only the test's own traces are recorded, and taken
        // out first in `TearDown`.
        Debug_Observer = sound_record;
    }
    void TearDown() override {
        Debug_Observer = nullptr;
        Sound_Reset();
        Param_NoSound = 0;
        ArchiveTest::TearDown();
    }
    std::string wav(const std::string& name, const std::vector<uint8_t>& bytes) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(datakit::writeFile(folder(4) / name, bytes));
        return dosPath(4, name);
    }
    std::string tone(const std::string& name, uint32_t frames, datakit::PcmSpec spec = {}) {
        return wav(name, datakit::wavBytes(spec, datakit::toneBytes(spec, 440, frames)));
    }
};

}  // namespace

TEST_F(SoundTest, NoSoundGivesSilenceWithItsTrace) {
    Param_NoSound = 1;
    Sound_Start(0);
    // `Sound_Start` carries the parameter over into `NoDigiSound`, which then turns playing and
    // loading away with -1, even for files that exist.
    EXPECT_EQ(NoDigiSound, 1);
    EXPECT_EQ(Play_Digi_File(tone("fx08.wav", 1000).c_str(), 1, 0, 0, 100), -1);
    EXPECT_TRUE(traced("NoDigiSound==1"));
    EXPECT_EQ(Load_Digi_Sample(tone("fx10.wav", 100).c_str()), -1);
    EXPECT_EQ(Play_Digi_Sample(8, 1, 0, 0, 100), -1);
    EXPECT_EQ(Sound_Slots[0].data, nullptr);
}

TEST_F(SoundTest, BusyVoicesGoByPriority) {
    Sound_Start(0);
    ASSERT_EQ(NoDigiSound, 0);
    std::string path = tone("fx14.wav", 22050);
    for (int i = 0; i < 8; ++i) Play_Digi_File(path.c_str(), 1, 0, 0, 100);
    // Status 3 means playing. Eight sounds fill voices 0 to 7, and since the test never renders
    // any audio, none of them runs out by itself.
    for (int v = 0; v < 8; ++v) ASSERT_EQ(Voice_Status(v), 3) << v;
    int32_t first = Sound_Slots[0].handle;
    // Priority 0 cannot take a playing voice of priority 1.
    Play_Digi_File(path.c_str(), 0, 0, 0, 100);
    EXPECT_TRUE(traced("Kein Freier Soundbuffer"));
    EXPECT_EQ(Sound_Slots[0].priority, 1);
    // Priority 1 takes the first voice of priority 1 or less: voice 0.
    Sound_Slots[3].priority = 0;
    Play_Digi_File(path.c_str(), 1, 0, 0, 100);
    // \x84 is the a-umlaut of DOS code page 437. The escape ends before the "t", which is no hex
    // digit.
    EXPECT_TRUE(traced("!!Priorit\x84t!!!: Stop"));
    EXPECT_EQ(Voice_Status(0), 3);
    EXPECT_EQ(Sound_Slots[0].handle, first) << "the freed buffer entry is taken again";
    // A voice that has finished playing is collected first.
    DS_Stop(Sound_Slots[5].handle);
    sound_traces.clear();
    Play_Digi_File(path.c_str(), 0, 0, 0, 100);
    EXPECT_TRUE(traced("Stop bei Garbage"));
    EXPECT_EQ(Sound_Slots[5].priority, 0);
    Stop_Digi_Sound(5);
    EXPECT_EQ(Sound_Slots[5].data, nullptr);
}

TEST_F(SoundTest, SampleSlotsAreReusedInOrder) {
    Sound_Start(0);
    // 22,006 data bytes and the 44-byte header make 22,050, one second at this rate, for which
    // `Sample_Length` gives 50.
    std::string path = tone("c001.wav", 22050 - 44, {22050, 8, 1});  // 22,050 bytes in all
    EXPECT_EQ(Load_Digi_Sample(path.c_str()), 8);
    EXPECT_EQ(Load_Digi_Sample(path.c_str()), 9);
    EXPECT_EQ(Load_Digi_Sample(path.c_str()), 10);
    EXPECT_EQ(Sample_Length(8), 50);
    Free_Digi_Sample(9);
    // The lowest free slot is taken: 9, just released, and not 11.
    EXPECT_EQ(Load_Digi_Sample(path.c_str()), 9);
    EXPECT_EQ(Load_Digi_Sample(dosPath(4, "missing.wav").c_str()), -1);
    // Gives the voice that plays the sample, not the sample's slot, so the buffer handle is found
    // under `v`.
    int32_t v = Play_Digi_Sample(9, 2, 1, 0, 50);
    ASSERT_GE(v, 0);
    EXPECT_EQ(Voice_Status(v), 3);
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[v].handle), -1250);
    // 7 is the last voice, and 73 lies beyond slot 72, which belongs to the stream. Neither is a
    // sample slot.
    EXPECT_EQ(Play_Digi_Sample(7, 2, 0, 0, 50), -1);
    EXPECT_EQ(Play_Digi_Sample(73, 2, 0, 0, 50), -1);
}

TEST_F(SoundTest, TheLayerTakesOnlyCanonicalPcmAndThirtyBuffers) {
    ASSERT_EQ(DS_Init(), 1);
    datakit::PcmSpec mono8{22050, 8, 1}, stereo16{22050, 16, 2}, deep{22050, 24, 1};
    auto good = datakit::wavBytes(stereo16, datakit::toneBytes(stereo16, 300, 100));
    // The LIST chunk moves the data away from its usual place right after the 44-byte header.
    auto extra = datakit::wavBytes(mono8, datakit::toneBytes(mono8, 300, 100), {{"LIST", {1, 2, 3, 4}}});
    std::vector<uint8_t> deepBytes = datakit::wavBytes(mono8, std::vector<uint8_t>(300, 0x80));
    // Offset 34 holds the bits per sample, so only the header claims 24 bits.
    deepBytes[34] = 24;
    (void)deep;
    EXPECT_EQ(DS_Create(extra.data(), 100, 0, 0, int32_t(extra.size())), -1) << "a chunk before data";
    EXPECT_EQ(DS_Create(deepBytes.data(), 100, 0, 0, int32_t(deepBytes.size())), -1) << "24 bits";
    int32_t e = DS_Create(good.data(), 50, 0, 0, int32_t(good.size()));
    ASSERT_GE(e, 0);
    // Volume is linear, (volume - 100) * 25: 50 gives -1250 and 0 gives -2500. The value -1 stands
    // apart and means full volume, 0.
    EXPECT_EQ(DS_Current_Volume(e), -1250);
    DSVol(e, -1);
    EXPECT_EQ(DS_Current_Volume(e), 0);
    DSVol(e, 0);
    EXPECT_EQ(DS_Current_Volume(e), -2500);
    // Starts at 1 because `e` already occupies one of the buffers.
    for (int i = 1; i < DS_Buffer_Count; ++i) EXPECT_GE(DS_Create(good.data(), 100, 0, 0), 0) << i;
    EXPECT_EQ(DS_Create(good.data(), 100, 0, 0), -1) << "the 31st buffer";
    DS_DeRegister(e);
    EXPECT_EQ(DS_Create(good.data(), 100, 0, 0), e);
    EXPECT_EQ(DS_Get_Status(40), 0);
    // A header that claims more data than the image holds is cut to the image.
    auto lying = good;
    // Offsets 40 and 41 are the low bytes of the data length. The 100 stereo frames of 16 bits
    // take 400 bytes, and the header now claims 65,535.
    lying[40] = 0xFF;
    lying[41] = 0xFF;
    DS_DeRegister(e);
    EXPECT_EQ(DS_Create(lying.data(), 100, 0, 0, int32_t(lying.size())), e);
}

TEST_F(SoundTest, TheStreamStartsAtItsOffsetTakenRoundTheData) {
    ASSERT_EQ(DS_Init(), 1);
    host::setHeadlessAudioCapture(true);
    // Throws away whatever was captured earlier, so that the first sample taken later is the
    // stream's own.
    host::takeHeadlessAudio();
    datakit::PcmSpec spec{host::soundMixRate(), 16, 2};
    const uint32_t frames = 50000;
    std::vector<uint8_t> data(frames * 4);
    // Each frame holds its own number in both channels, so the first sample heard names the frame
    // at which the stream began. Mix rate, 16 bits and stereo spare the data any conversion.
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c) data[f * 4 + c * 2] = uint8_t(f), data[f * 4 + c * 2 + 1] = uint8_t(f >> 8);
    const std::string path = wav("offset.wav", datakit::wavBytes(spec, data));
    // An offset beyond the data goes round it; a part sample is dropped.
    for (int32_t start : {int32_t(1000 * 4), int32_t(frames * 4 + 3000 * 4 + 2)}) {
        ASSERT_EQ(Digi_Stream(path.c_str(), start, 0, -1, nullptr, 0), 72);
        host::renderHeadlessAudio(10);
        const auto got = host::takeHeadlessAudio();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(uint16_t(got[0]), start < int32_t(frames * 4) ? 1000 : 3000);
        // Only one stream may run, so it has to stop before the next offset is tried.
        Stop_Digi_Stream_Sound();
    }
    host::setHeadlessAudioCapture(false);
}

TEST_F(SoundTest, TheStreamPlaysTheFileInOrderWithoutGaps) {
    ASSERT_EQ(DS_Init(), 1);
    host::setHeadlessAudioCapture(true);
    host::takeHeadlessAudio();
    const uint32_t rate = host::soundMixRate();
    datakit::PcmSpec spec{rate, 16, 2};
    // A ramp of distinct sample values: any repeat, gap or wrong half shows in the mix.
    const uint32_t frames = 200000;
    std::vector<uint8_t> data(frames * 4);
    for (uint32_t f = 0; f < frames; ++f) {
        // Rises by 7 a frame from -10,000: frame 2,857 has 9,999, and frame 2,858 falls back to
        // -9,994. No value comes twice within 20,000 frames.
        int16_t v = int16_t((f * 7) % 20000 - 10000);
        for (int c = 0; c < 2; ++c) {
            data[f * 4 + c * 2] = uint8_t(v);
            data[f * 4 + c * 2 + 1] = uint8_t(uint16_t(v) >> 8);
        }
    }
    std::string path = wav("stream.wav", datakit::wavBytes(spec, data));
    int32_t size = 0;
    ASSERT_EQ(Digi_Stream(path.c_str(), 0, 0, -1, &size, 0), 72);
    // The stream's buffer is smaller than the 800,000 bytes of data, so the sound can only come
    // out right if it is refilled while playing.
    EXPECT_EQ(size, 320000);
    EXPECT_EQ(Digi_Stream(path.c_str(), 0, 0, -1, &size, 0), -1) << "one stream at a time";
    std::vector<int16_t> mixed;
    const uint32_t total = frames + frames / 2;  // past the end: the stream goes round
    while (mixed.size() / 2 < total) {
        host::renderHeadlessAudio(1000);
        auto got = host::takeHeadlessAudio();
        mixed.insert(mixed.end(), got.begin(), got.end());
        // Serving has to keep ahead of the play position. After each 1,000 frames is ample for a
        // buffer of 320,000 bytes, or 80,000 frames.
        Serve_Digi_Stream_Sound();
    }
    for (uint32_t f = 0; f < total; ++f) {
        int16_t want = int16_t(((f % frames) * 7) % 20000 - 10000);
        // ASSERT ends the test at the first wrong frame; one gap would otherwise report every
        // frame behind it.
        ASSERT_EQ(mixed[f * 2], want) << "frame " << f;
    }
    Stop_Digi_Stream_Sound();
    host::setHeadlessAudioCapture(false);
    EXPECT_EQ(Sound_Slots[72].data, nullptr);
}
