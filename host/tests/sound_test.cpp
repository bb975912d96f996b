// The software mixer on the headless backend: cursors, streaming, looping, volume, pan,
// frequency and duplicated buffers, checked sample by sample against the mixed output.
#include "host/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datakit/audio.h"
#include "host/clock.h"
#include "host/mixer.h"

namespace {

using namespace host;

class SoundTest : public ::testing::Test {
protected:
    // The mixer, clock, refused sample size and capture are set through free functions and not
    // through the fixture's device, so they are put back before each test.
    void SetUp() override {
        resetMixer();
        setHeadlessAudioClock(nullptr);
        refuseHeadlessPrimaryBits(0);
        setHeadlessAudioCapture(true);
        // Throws away sound captured earlier, which would otherwise come first in the test's own
        // output.
        takeHeadlessAudio();
    }
    void TearDown() override {
        setHeadlessAudioCapture(false);
        resetMixer();
    }

    /// A 16-bit mono buffer at the mix rate holding `samples`.
    std::unique_ptr<SoundBuffer> buffer16(const std::vector<int16_t>& samples, uint32_t flags = 0xE0) {
        SoundBufferDesc d;
        d.flags = flags;
        d.format = makePcmFormat(soundMixRate(), 16, 1);
        d.bytes = static_cast<uint32_t>(samples.size() * 2);
        std::unique_ptr<SoundBuffer> b;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(device.createBuffer(d, b), SoundResult::Ok);
        write(*b, 0, samples);
        return b;
    }

    // Copies `samples` in at a byte offset, wrapping past the end of the buffer. In a 200-byte
    // buffer, 50 samples at offset 150 give two regions of 50 bytes: the first 25 samples go to
    // the end and the other 25 to the start.
    static void write(SoundBuffer& b, uint32_t offset, const std::vector<int16_t>& samples) {
        SoundLock l;
        ASSERT_EQ(b.lock(offset, static_cast<uint32_t>(samples.size() * 2), l), SoundResult::Ok);
        std::memcpy(l.ptr1, samples.data(), l.bytes1);
        if (l.ptr2)
            std::memcpy(l.ptr2, reinterpret_cast<const uint8_t*>(samples.data()) + l.bytes1, l.bytes2);
        ASSERT_EQ(b.unlock(l), SoundResult::Ok);
    }

    // Renders `frames` and returns everything captured since the last take, as interleaved stereo:
    // frame i has its left sample at 2 * i and its right one at 2 * i + 1.
    static std::vector<int16_t> mixed(size_t frames) {
        EXPECT_TRUE(renderHeadlessAudio(frames));
        return takeHeadlessAudio();
    }

    SoundDevice device;
};

// Values from -10000 to 9999 in steps of 37, with no repeat within 20000 samples, so a skipped,
// doubled or shifted sample shows up. The subtraction wraps in size_t and the cast brings it back:
// index 0 gives -10000, index 541 gives 20017 % 20000 - 10000 = -9983.
std::vector<int16_t> ramp(size_t n) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    return v;
}

TEST_F(SoundTest, ThreePartStreamRefilledBehindTheWriteCursorIsGapFree) {
    // A 2.5 s tone through a looping buffer of three 0.2 s parts, refilled the way the
    // programs do it: a part once the write cursor has left it, silence once the data ends.
    const uint32_t rate = soundMixRate();
    const auto tone = datakit::toneSamples16(rate, 440.0, rate * 5 / 2, 0.6);
    const uint32_t partFrames = rate / 5;
    const uint32_t partBytes = partFrames * 2;
    size_t readPos = 0;
    // Takes the next 0.2 s of the tone and leaves zeros where it has run out. The 2.5 s fill
    // twelve parts and half of the thirteenth; every later part is silence.
    auto nextChunk = [&] {
        std::vector<int16_t> part(partFrames, 0);
        for (uint32_t i = 0; i < partFrames && readPos < tone.size(); ++i) part[i] = tone[readPos++];
        return part;
    };
    auto buf = buffer16(std::vector<int16_t>(partFrames * 3, 0));
    for (uint32_t p = 0; p < 3; ++p) write(*buf, p * partBytes, nextChunk());
    ASSERT_EQ(buf->play(true), SoundResult::Ok);
    EXPECT_EQ(buf->status(), kSoundStatusPlaying | kSoundStatusLooping);

    std::vector<int16_t> out;
    int nextPart = 0;
    // 3.5 s in all, enough for the tone and the silence checked after it.
    for (int tick = 0; tick < 35; ++tick) {  // 100 ms service ticks
        auto block = mixed(rate / 10);
        out.insert(out.end(), block.begin(), block.end());
        uint32_t play = 0, writeCur = 0;
        ASSERT_EQ(buf->getCurrentPosition(&play, &writeCur), SoundResult::Ok);
        // A part may be refilled once the write cursor is past its end. Part 2 ends where the
        // buffer wraps, so it counts as left when the cursor is back at or below the part's own
        // start. With two ticks to a part, one refill per tick keeps up.
        const bool turn = (nextPart == 0 && writeCur >= partBytes) ||
                          (nextPart == 1 && writeCur >= 2 * partBytes) ||
                          (nextPart == 2 && writeCur <= 2 * partBytes);
        if (turn) {
            write(*buf, nextPart * partBytes, nextChunk());
            nextPart = (nextPart + 1) % 3;
        }
    }
    ASSERT_GE(out.size() / 2, tone.size() + partFrames);
    // The buffer is at the mix rate with full volume and centred pan, so the mono samples must
    // reach both channels unchanged and can be compared exactly.
    for (size_t i = 0; i < tone.size(); ++i) {
        ASSERT_EQ(out[2 * i], tone[i]) << "left at frame " << i;
        ASSERT_EQ(out[2 * i + 1], tone[i]) << "right at frame " << i;
    }
    // Without the zeros written over the old parts, the loop would play earlier tone again here.
    for (size_t i = tone.size(); i < tone.size() + partFrames; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST_F(SoundTest, NonLoopingBufferStopsAtItsEndAndRewinds) {
    const auto data = ramp(1000);
    auto buf = buffer16(data);
    ASSERT_EQ(buf->play(false), SoundResult::Ok);
    EXPECT_EQ(buf->status(), kSoundStatusPlaying);
    auto out = mixed(1500);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * i], data[i]) << i;
    for (size_t i = 1000; i < 1500; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_EQ(buf->status(), 0u);
    // Starts at a value other than the expected one, so the call has to write the zero itself.
    uint32_t play = 99;
    buf->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    // Played again, it starts from the beginning.
    buf->play(false);
    out = mixed(10);
    EXPECT_EQ(out[0], data[0]);
}

TEST_F(SoundTest, LoopingBufferWrapsWithoutAGap) {
    const auto data = ramp(1000);
    auto buf = buffer16(data);
    ASSERT_EQ(buf->setCurrentPosition(1800), SoundResult::Ok);  // frame 900
    buf->play(true);
    auto out = mixed(2600);
    // Starting at frame 900, output frame 100 is data[0] again. The 2600 frames run to 3500 and so
    // cross the end of the buffer three times.
    for (size_t i = 0; i < 2600; ++i) ASSERT_EQ(out[2 * i], data[(900 + i) % 1000]) << i;
    EXPECT_EQ(buf->status(), kSoundStatusPlaying | kSoundStatusLooping);
    buf->stop();
    EXPECT_EQ(buf->status(), 0u);
    out = mixed(100);
    for (int16_t s : out) ASSERT_EQ(s, 0);
}

TEST_F(SoundTest, VolumeAndPanScaleTheChannels) {
    // Both settings are hundredths of a decibel, a gain of 10^(v / 2000): -600 gives 0.501 and
    // -2000 gives 0.1. Pan only lowers the side it moves away from, and it multiplies with volume:
    // -2000 with pan 2000 gives 0.1 * 0.1 = 0.01 on the left and 0.1 on the right.
    struct Case {
        int32_t volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 1.0, 1.0},     {-10000, 0, 0.0, 0.0}, {-600, 0, 0.501, 0.501},  {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0}, {0, -2000, 1.0, 0.1},  {-2000, 2000, 0.01, 0.1},
    };
    const std::vector<int16_t> data(400, 20000);
    for (const auto& c : cases) {
        auto buf = buffer16(data);
        ASSERT_EQ(buf->setVolume(c.volume), SoundResult::Ok);
        ASSERT_EQ(buf->setPan(c.pan), SoundResult::Ok);
        EXPECT_EQ(buf->volume(), c.volume);
        EXPECT_EQ(buf->pan(), c.pan);
        buf->play(false);
        auto out = mixed(100);
        // Indices 100 and 101 are the two channels of frame 50. The tolerance is 20000 * 0.002 + 1
        // = 41, which covers the rounded factors in the table.
        EXPECT_NEAR(out[100], 20000 * c.left, 20000 * 0.002 + 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[101], 20000 * c.right, 20000 * 0.002 + 1) << c.volume << " " << c.pan;
        // Only 100 of the 400 frames have played, so the buffer goes before the next case starts,
        // and so does any captured sound.
        buf.reset();
        takeHeadlessAudio();
    }
    auto buf = buffer16(data);
    // One step outside each range: volume runs from -10000 to 0, pan from -10000 to 10000.
    EXPECT_EQ(buf->setVolume(1), SoundResult::InvalidParam);
    EXPECT_EQ(buf->setVolume(-10001), SoundResult::InvalidParam);
    EXPECT_EQ(buf->setPan(10001), SoundResult::InvalidParam);
}

TEST_F(SoundTest, DoubledFrequencyPlaysInHalfTheTime) {
    const auto data = ramp(2000);
    auto buf = buffer16(data);
    ASSERT_EQ(buf->setFrequency(soundMixRate() * 2), SoundResult::Ok);
    EXPECT_EQ(buf->frequency(), soundMixRate() * 2);
    buf->play(false);
    auto out = mixed(1200);
    // At twice the rate each output frame moves two samples on, so the even samples come out
    // exactly and the 2000 last for 1000 frames.
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * i], data[2 * i]) << i;
    for (size_t i = 1000; i < 1200; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_EQ(buf->status(), 0u);
    EXPECT_EQ(buf->setFrequency(99), SoundResult::InvalidParam);
    EXPECT_EQ(buf->setFrequency(kSoundFrequencyOriginal), SoundResult::Ok);
    EXPECT_EQ(buf->frequency(), soundMixRate());
}

TEST_F(SoundTest, DuplicateSharesDataWithItsOwnCursorAndVolume) {
    const auto data = ramp(1000);
    auto original = buffer16(data);
    std::unique_ptr<SoundBuffer> dup;
    ASSERT_EQ(device.duplicateBuffer(*original, dup), SoundResult::Ok);
    ASSERT_EQ(dup->setCurrentPosition(1000), SoundResult::Ok);  // frame 500
    // The original goes to the left channel only and the duplicate to the right only, so one
    // output shows both cursors separately.
    ASSERT_EQ(dup->setPan(10000), SoundResult::Ok);
    ASSERT_EQ(original->setPan(-10000), SoundResult::Ok);
    ASSERT_EQ(dup->setVolume(-10000), SoundResult::Ok);
    original->play(false);
    dup->play(false);
    auto out = mixed(200);
    for (size_t i = 0; i < 200; ++i) {
        ASSERT_EQ(out[2 * i], data[i]);
        ASSERT_EQ(out[2 * i + 1], 0);
    }
    ASSERT_EQ(dup->setVolume(0), SoundResult::Ok);
    out = mixed(200);
    for (size_t i = 0; i < 200; ++i) {
        // The duplicate was silent in the first block but its cursor still moved on, from frame
        // 500 to 700.
        ASSERT_EQ(out[2 * i], data[200 + i]);
        ASSERT_EQ(out[2 * i + 1], data[700 + i]);
    }
    // Writing through the original changes what the duplicate plays.
    write(*original, 1900, std::vector<int16_t>(10, 1234));
    // The write at byte 1900 covers frames 950 to 959. The duplicate is now at frame 900, so it
    // meets the new data 50 frames into this block and stops at the buffer's end after 100.
    original->stop();
    out = mixed(200);
    EXPECT_EQ(out[2 * 0 + 1], data[900]);
    EXPECT_EQ(out[2 * 50 + 1], 1234);
    EXPECT_EQ(dup->status(), 0u);
    // The duplicate keeps the data alive when the original goes.
    original.reset();
    dup->setCurrentPosition(1900);
    dup->play(false);
    out = mixed(5);
    // Byte 1900 is frame 950 again, heard on the right because the duplicate keeps its pan.
    EXPECT_EQ(out[1], 1234);
}

TEST_F(SoundTest, LockWrapsIntoTwoRegionsAndChecksItsRange) {
    auto buf = buffer16(std::vector<int16_t>(100, 0));
    SoundLock l;
    // The buffer has 200 bytes, so 100 from offset 150 split into 50 at the end and 50 at the
    // start.
    ASSERT_EQ(buf->lock(150, 100, l), SoundResult::Ok);
    EXPECT_EQ(l.bytes1, 50u);
    EXPECT_EQ(l.bytes2, 50u);
    EXPECT_EQ(l.ptr2 + 150, l.ptr1);
    EXPECT_EQ(buf->unlock(l), SoundResult::Ok);
    // With this flag the size of 0 is not used; the same call without it is refused below.
    ASSERT_EQ(buf->lock(0, 0, l, kSoundLockEntireBuffer), SoundResult::Ok);
    EXPECT_EQ(l.bytes1, 200u);
    EXPECT_EQ(l.ptr2, nullptr);
    // Refused in turn: more than the buffer holds, an offset just past the last byte, and an empty
    // range.
    EXPECT_EQ(buf->lock(0, 201, l), SoundResult::InvalidParam);
    EXPECT_EQ(buf->lock(200, 1, l), SoundResult::InvalidParam);
    EXPECT_EQ(buf->lock(0, 0, l), SoundResult::InvalidParam);
    uint8_t outside[4];
    // A region that does not point into the buffer must be refused on unlock.
    SoundLock bad{outside, 4, nullptr, 0};
    EXPECT_EQ(buf->unlock(bad), SoundResult::InvalidParam);
    EXPECT_EQ(buf->setCurrentPosition(200), SoundResult::InvalidParam);
}

TEST_F(SoundTest, EightBitStereoIsConvertedAndResampled) {
    SoundBufferDesc d;
    d.flags = kSoundCtrlVolume;
    d.format = makePcmFormat(soundMixRate(), 8, 2);
    d.bytes = 8;
    std::unique_ptr<SoundBuffer> b;
    ASSERT_EQ(device.createBuffer(d, b), SoundResult::Ok);
    // Four frames of left and right. Eight-bit samples are unsigned around 128 and become (b -
    // 128) * 256, so 255 gives 32512, 0 gives -32768 and 128 gives silence.
    const uint8_t bytes[8] = {128, 255, 0, 128, 192, 64, 128, 128};
    SoundLock l;
    ASSERT_EQ(b->lock(0, 8, l), SoundResult::Ok);
    std::memcpy(l.ptr1, bytes, 8);
    b->unlock(l);
    // Only volume control was asked for at creation, so the other controls are refused, even for a
    // pan of 0 that would change nothing.
    EXPECT_EQ(b->setPan(0), SoundResult::ControlUnavailable);
    EXPECT_EQ(b->setFrequency(1000), SoundResult::ControlUnavailable);
    b->play(false);
    auto out = mixed(4);
    const std::vector<int16_t> expect = {0, 127 * 256, -128 * 256, 0, 64 * 256, -64 * 256, 0, 0};
    EXPECT_EQ(out, expect);
}

TEST_F(SoundTest, RefusesBadFormatsAndRunsOutOfVoicesCleanly) {
    SoundBufferDesc d;
    d.format = makePcmFormat(22050, 24, 1);
    d.bytes = 300;
    std::unique_ptr<SoundBuffer> b;
    EXPECT_EQ(device.createBuffer(d, b), SoundResult::BadFormat);
    EXPECT_EQ(b, nullptr);
    d.format = makePcmFormat(22050, 16, 3);
    EXPECT_EQ(device.createBuffer(d, b), SoundResult::BadFormat);
    d.format = makePcmFormat(22050, 16, 2);
    // Less than one frame: 16-bit stereo needs 4 bytes.
    d.bytes = 2;
    EXPECT_EQ(device.createBuffer(d, b), SoundResult::InvalidParam);

    d.bytes = 400;
    // Taken from the device, not fixed here, so the loop uses up exactly the voices that are free.
    const uint32_t before = device.caps().freeVoices;
    std::vector<std::unique_ptr<SoundBuffer>> all;
    for (uint32_t i = 0; i < before; ++i) {
        ASSERT_EQ(device.createBuffer(d, b), SoundResult::Ok);
        all.push_back(std::move(b));
    }
    EXPECT_GE(all.size(), 64u);
    EXPECT_EQ(device.createBuffer(d, b), SoundResult::Allocated);
    // A duplicate shares the sample data but still needs a voice of its own.
    EXPECT_EQ(device.duplicateBuffer(*all[0], b), SoundResult::Allocated);
    EXPECT_EQ(device.caps().freeVoices, 0u);
    EXPECT_EQ(device.caps().freeHwMixingStaticBuffers, 0u);
    // Destroying the buffers must give back every voice.
    all.clear();
    EXPECT_EQ(device.caps().freeVoices, before);
}

TEST_F(SoundTest, PrimaryBufferTakesTheFormatAndFallsBack) {
    SoundBufferDesc d;
    d.flags = kSoundPrimaryBuffer | kSoundCtrl3D | kSoundCtrlVolume;
    std::unique_ptr<SoundBuffer> primary;
    ASSERT_EQ(device.createBuffer(d, primary), SoundResult::Ok);
    SoundLock l;
    // The primary buffer is described without size or format, and its memory cannot be locked.
    EXPECT_EQ(primary->lock(0, 4, l), SoundResult::InvalidCall);
    // Makes the backend refuse 16 bits, so that the fallback to 8 bits can be followed.
    refuseHeadlessPrimaryBits(16);
    EXPECT_EQ(primary->setFormat(makePcmFormat(22050, 16, 2)), SoundResult::BadFormat);
    ASSERT_EQ(primary->setFormat(makePcmFormat(22050, 8, 2)), SoundResult::Ok);
    EXPECT_EQ(device.primaryFormat().bitsPerSample, 8);
    EXPECT_EQ(primary->format().blockAlign, 2);
    EXPECT_EQ(primary->play(true), SoundResult::Ok);
    refuseHeadlessPrimaryBits(0);
    ASSERT_EQ(primary->setFormat(makePcmFormat(22050, 16, 2)), SoundResult::Ok);
    // 22050 frames of 2 channels with 2 bytes each make 88200 bytes a second.
    EXPECT_EQ(device.primaryFormat().avgBytesPerSec, 88200u);
}

TEST_F(SoundTest, LostBuffersRefuseUntilRestored) {
    auto buf = buffer16(ramp(100), 0xE0 | kSoundCtrl3D);
    buf->play(true);
    loseHeadlessSoundBuffers();
    // The lost state stands alone: the playing and looping flags are gone although the buffer was
    // looping.
    EXPECT_EQ(buf->status(), kSoundStatusBufferLost);
    SoundLock l;
    EXPECT_EQ(buf->lock(0, 10, l), SoundResult::BufferLost);
    EXPECT_EQ(buf->play(false), SoundResult::BufferLost);
    ASSERT_EQ(buf->restore(), SoundResult::Ok);
    // Restoring makes the buffer usable again but does not resume the loop.
    EXPECT_EQ(buf->status(), 0u);
    EXPECT_EQ(buf->lock(0, 10, l), SoundResult::Ok);
    Sound3DSettings s;
    s.position[2] = 32.0f;
    s.insideConeAngle = 168;
    EXPECT_EQ(buf->set3D(s), SoundResult::Ok);
    Sound3DSettings back;
    ASSERT_EQ(buf->get3D(back), SoundResult::Ok);
    EXPECT_EQ(back.insideConeAngle, 168u);
    auto plain = buffer16(ramp(10));
    // This buffer was created without kSoundCtrl3D, so it has no position to set.
    EXPECT_EQ(plain->set3D(s), SoundResult::ControlUnavailable);
}

TEST_F(SoundTest, CursorsFollowTheVirtualClock) {
    uint32_t now = 5000;
    // With a clock set, nothing here renders by hand: asking for the position brings the mix up to
    // the present. The clock starts at 5000, yet the cursor starts at 0, as only elapsed time
    // counts.
    setHeadlessAudioClock([&] { return now; });
    auto buf = buffer16(std::vector<int16_t>(soundMixRate(), 0));
    buf->play(true);
    uint32_t play = 0;
    buf->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    now += 100;
    buf->getCurrentPosition(&play, nullptr);
    // 100 ms is a tenth of the rate in frames, at 2 bytes a frame.
    EXPECT_EQ(play, soundMixRate() / 10 * 2);
    now += 900;
    buf->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);  // one second: wrapped exactly
    // The callback refers to the local `now`, so it must be removed before the test returns.
    setHeadlessAudioClock(nullptr);
}

TEST_F(SoundTest, HostVirtualClockDrivesTheMix) {
    // No audio clock is set in this test, so the mix follows the host clock, here a virtual one.
    VirtualClock clock(70000);
    auto buf = buffer16(ramp(soundMixRate()));
    buf->play(false);
    uint32_t play = 0;
    buf->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    clock.advance(200);
    buf->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, soundMixRate() / 5 * 2);
    const auto out = takeHeadlessAudio();
    // The same figure as the cursor above with another meaning: there 2 bytes per mono frame, here
    // 2 output samples per stereo frame.
    ASSERT_EQ(out.size(), soundMixRate() / 5 * 2);
    EXPECT_EQ(out[2 * 100], ramp(101)[100]);
}

TEST_F(SoundTest, WaveOutMixerLineScalesBuffers) {
    auto buf = buffer16(std::vector<int16_t>(100, 10000));
    // Channel 0 is left and 1 is right; 32768 is about half the scale, so 10000 comes out near
    // 5000.
    setMixerVolume(MixerLine::WaveOut, 0, 32768);
    setMixerVolume(MixerLine::WaveOut, 1, 0);
    buf->play(false);
    auto out = mixed(10);
    EXPECT_NEAR(out[0], 5000, 2);
    EXPECT_EQ(out[1], 0);
    setMixerMute(MixerLine::WaveOut, true);
    out = mixed(10);
    EXPECT_EQ(out[0], 0);
    // The CD line does not touch sound buffers.
    setMixerMute(MixerLine::WaveOut, false);
    // Only the right channel returns to full volume, so that is the one checked for the exact
    // sample below.
    setMixerVolume(MixerLine::WaveOut, 1, kMixerVolumeMax);
    setMixerMute(MixerLine::CompactDisc, true);
    out = mixed(10);
    EXPECT_EQ(out[1], 10000);
}

}  // namespace
