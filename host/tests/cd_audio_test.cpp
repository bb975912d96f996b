// The virtual CD over generated track files: track table, playing ranges through the mixer,
// the notifications, pause and resume, the disc going out and coming back.
#include "host/cd_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "host/mixer.h"
#include "host/sound.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

/// Sign changes of the left channel: twice the pitch per second of tone.
int crossings(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    // A tone changes sign twice per period, so 440 Hz over two seconds gives about 2 * 440 * 2 =
    // 1760. The samples are interleaved stereo, which makes 2 * i the left sample of frame i. Zero
    // counts as positive, and a range that runs past the buffer is cut at its end.
    int n = 0;
    for (size_t i = fromFrame + 1; i < toFrame && 2 * i < s.size(); ++i)
        if ((s[2 * i] >= 0) != (s[2 * i - 2] >= 0)) ++n;
    return n;
}

// Looks at both channels. Frames beyond the end of the buffer are not checked, so an empty or
// short buffer passes as silent; callers have to render the whole range first.
bool silent(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    for (size_t i = fromFrame; i < toFrame && 2 * i < s.size(); ++i)
        if (s[2 * i] != 0 || s[2 * i + 1] != 0) return false;
    return true;
}

class CdAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetMixer();
        // The random number gives each run its own parent folder, and the disc is the "CD" folder
        // inside it. TearDown removes the parent, which takes both away.
        cd = fs::temp_directory_path() / ("cd_test_" + std::to_string(std::random_device{}())) / "CD";
        fs::create_directories(cd);
        setHeadlessAudioCapture(true);
        // Drops whatever had been captured before, so the first mix() of a test returns that
        // test's sound alone.
        takeHeadlessAudio();
    }
    void TearDown() override {
        setHeadlessAudioCapture(false);
        resetMixer();
        fs::remove_all(cd.parent_path());
    }

    // Rendering is what moves the disc on in these tests: mix(1.0) plays one second without
    // waiting for it and returns 2 * soundMixRate() samples, left and right in turn.
    std::vector<int16_t> mix(double seconds) {
        renderHeadlessAudio(static_cast<size_t>(seconds * soundMixRate()));
        return takeHeadlessAudio();
    }

    struct Note {
        uint32_t flags, device;
    };
    // The callback keeps a pointer to the fixture, so the player must not outlive it. The tests
    // hold their player as a local of the test body, which ends before the fixture does.
    void record(CdAudio& player) {
        player.setNotifyCallback([this](uint32_t flags, uint32_t device) {
            notes.push_back({flags, device});
        });
    }

    fs::path cd;
    std::vector<Note> notes;
};

TEST_F(CdAudioTest, ThreeTrackFilesMakeThreeAudioTracksAfterTheDataTrack) {
    // The three lengths become tracks 2, 3 and 4, because track 1 is the data track.
    ASSERT_TRUE(datakit::writeCdTracks(cd, {2.0, 3.0, 4.0}));
    CdAudio player(cd);
    EXPECT_EQ(player.trackCount(), 0u);
    ASSERT_EQ(player.open(), CdResult::Ok);
    EXPECT_NE(player.deviceId(), 0u);
    ASSERT_EQ(player.trackCount(), 4u);
    EXPECT_FALSE(player.track(1)->audio);
    player.setTimeFormat(CdTimeFormat::Msf);
    // Indexed by track number minus one: the leading 0 stands in the data track's place, so t = 2
    // reads the 2 seconds of the first audio file.
    const uint32_t seconds[] = {0, 2, 3, 4};
    for (uint32_t t = 2; t <= 4; ++t) {
        EXPECT_TRUE(player.track(t)->audio);
        EXPECT_EQ(player.trackLength(t), makeMsf(0, seconds[t - 1], 0)) << t;
        // Tracks lie end to end: one starts on the frame right after the previous track's last.
        EXPECT_EQ(*player.trackStart(t),
                  framesToMsf(player.track(t - 1)->startFrame + player.track(t - 1)->lengthFrames));
    }
    // The audio adds 2 + 3 + 4 = 9 seconds to the length of the data track.
    EXPECT_EQ(player.discLength(), framesToMsf(player.track(1)->lengthFrames + 9 * kCdFramesPerSecond));
    player.setTimeFormat(CdTimeFormat::Tmsf);
    // In this format a track's start is its own number with a time of zero, wherever the track
    // lies on the disc.
    EXPECT_EQ(player.trackStart(3), makeTmsf(3, 0, 0, 0));
    EXPECT_EQ(player.trackLength(3), makeMsf(0, 3, 0));  // lengths stay MSF
    player.setTimeFormat(CdTimeFormat::Milliseconds);
    EXPECT_EQ(player.trackLength(4), 4000u);
    EXPECT_FALSE(player.track(5).has_value());
    EXPECT_EQ(player.mode(), CdMode::Stopped);
}

TEST_F(CdAudioTest, PlaysTrackTwoToThreeAndNotifiesOnce) {
    ASSERT_TRUE(datakit::writeCdTracks(cd, {2.0, 3.0, 4.0}));
    CdAudio player(cd);
    record(player);
    ASSERT_EQ(player.open(), CdResult::Ok);
    player.setTimeFormat(CdTimeFormat::Tmsf);
    // The end position is exclusive: it names the first frame of track 3, so just the two seconds
    // of track 2 are played.
    ASSERT_EQ(player.play(makeTmsf(2, 0, 0, 0), makeTmsf(3, 0, 0, 0), true), CdResult::Ok);
    EXPECT_EQ(player.mode(), CdMode::Playing);
    EXPECT_EQ(player.currentTrack(), 2u);

    auto first = mix(1.0);
    EXPECT_EQ(player.position(), makeTmsf(2, 0, 1, 0));
    // Two more seconds make three in all, one more than the range holds, so the silence after its
    // end can be checked too.
    auto rest = mix(2.0);
    first.insert(first.end(), rest.begin(), rest.end());
    const size_t rate = soundMixRate();
    // Track 2 is a 440 Hz tone; track 3 (660 Hz) is not heard.
    EXPECT_NEAR(crossings(first, 0, 2 * rate), 2 * 440 * 2, 20);
    // Ten frames of slack let the tone finish slightly past the exact two-second mark.
    EXPECT_TRUE(silent(first, 2 * rate + 10, 3 * rate));
    EXPECT_EQ(player.mode(), CdMode::Stopped);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].flags, kCdNotifySuccessful);
    EXPECT_EQ(notes[0].device, player.deviceId());
    // Rendering on after the end must not report the same range a second time.
    mix(1.0);
    EXPECT_EQ(notes.size(), 1u);
    // After the end the position rests on the end of the range; it does not go back to the start
    // of the disc.
    EXPECT_EQ(player.position(), makeTmsf(3, 0, 0, 0));

    // The last track plays to the end of the disc.
    ASSERT_EQ(player.playTracks(4, 0, true), CdResult::Ok);
    auto last = mix(4.5);
    EXPECT_NEAR(crossings(last, 0, 4 * rate), 2 * 880 * 4, 40);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(player.mode(), CdMode::Stopped);
}

TEST_F(CdAudioTest, CommandsEndTheNotificationAsSupersededOrAborted) {
    ASSERT_TRUE(datakit::writeCdTracks(cd, {2.0, 2.0}));
    CdAudio player(cd);
    record(player);
    player.open();
    ASSERT_EQ(player.playTracks(2, 3, true), CdResult::Ok);
    // The new play replaces one whose notification is still owed. That one is reported as
    // superseded during the call itself, with no audio rendered in between.
    ASSERT_EQ(player.playTracks(3, 0, true), CdResult::Ok);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].flags, kCdNotifySuperseded);
    ASSERT_EQ(player.stop(), CdResult::Ok);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].flags, kCdNotifyAborted);
    EXPECT_EQ(player.mode(), CdMode::Stopped);

    // Played without a notification, so the stop below has nothing to abort. Its one note is for
    // the stop, which asked for its own and reports success.
    ASSERT_EQ(player.playTracks(2, 3, false), CdResult::Ok);
    EXPECT_EQ(notes.size(), 2u);
    ASSERT_EQ(player.stop(true), CdResult::Ok);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2].flags, kCdNotifySuccessful);
}

TEST_F(CdAudioTest, PauseKeepsThePlaceAndResumeGoesOn) {
    ASSERT_TRUE(datakit::writeCdTracks(cd, {3.0}));
    CdAudio player(cd);
    record(player);
    player.open();
    player.setTimeFormat(CdTimeFormat::Tmsf);
    ASSERT_EQ(player.playTracks(2, 0, true), CdResult::Ok);
    mix(1.0);
    // Pausing ends the owed notification as aborted, and resume does not bring it back. Only the
    // later play, which asks again, leads to a successful one.
    ASSERT_EQ(player.pause(), CdResult::Ok);
    EXPECT_EQ(player.mode(), CdMode::Paused);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].flags, kCdNotifyAborted);
    // A second rendered while paused is silent and leaves the position at one second into the
    // track.
    auto paused = mix(1.0);
    EXPECT_TRUE(silent(paused, 0, soundMixRate()));
    EXPECT_EQ(player.position(), makeTmsf(2, 0, 1, 0));
    ASSERT_EQ(player.resume(), CdResult::Ok);
    EXPECT_EQ(player.mode(), CdMode::Playing);
    mix(1.0);
    EXPECT_EQ(player.position(), makeTmsf(2, 0, 2, 0));
    // Playing on from the current position, as the programs' resume does.
    ASSERT_EQ(player.play(player.position(), std::nullopt, true), CdResult::Ok);
    // Two of the track's three seconds have been played, so 1.2 seconds are enough to pass the end
    // of the disc.
    mix(1.2);
    EXPECT_EQ(player.mode(), CdMode::Stopped);
    EXPECT_EQ(notes.back().flags, kCdNotifySuccessful);
}

TEST_F(CdAudioTest, DiscWithoutTrackFilesHoldsOnlyTheDataTrack) {
    CdAudio player(cd);
    ASSERT_EQ(player.open(), CdResult::Ok);
    EXPECT_EQ(player.trackCount(), 1u);
    EXPECT_FALSE(player.track(1)->audio);
    // Track 2 is beyond the last track and gives BadTrack, while track 1 exists but holds data and
    // gives DataTrack. Neither refusal changes the mode or makes a sound.
    EXPECT_EQ(player.playTracks(2, 3, true), CdResult::BadTrack);
    EXPECT_EQ(player.playTracks(1, 0, true), CdResult::DataTrack);
    EXPECT_EQ(player.mode(), CdMode::Stopped);
    EXPECT_TRUE(silent(mix(0.5), 0, soundMixRate() / 2));
    // A folder that does not exist opens the same way.
    CdAudio none(cd / "missing");
    EXPECT_EQ(none.open(), CdResult::Ok);
    EXPECT_EQ(none.trackCount(), 1u);
}

TEST_F(CdAudioTest, TrackNamesIgnoreCaseAndAGapEndsTheDisc) {
    const datakit::PcmSpec spec{22050, 16, 1};
    ASSERT_TRUE(datakit::writeFile(cd / "music" / "TRACK02.WAV",
                                   datakit::wavBytes(spec, datakit::toneBytes(spec, 300, 22050))));
    ASSERT_TRUE(datakit::writeFile(cd / "music" / "track03.wav",
                                   datakit::wavBytes(spec, datakit::toneBytes(spec, 300, 11025))));
    // There is no track 4, so the count stops before this file: the data track, 02 and 03 make
    // three.
    ASSERT_TRUE(datakit::writeFile(cd / "music" / "Track05.wav",
                                   datakit::wavBytes(spec, datakit::toneBytes(spec, 300, 11025))));
    ASSERT_TRUE(datakit::writeFile(cd / "music" / "notes.txt", std::string("x")));
    CdAudio player(cd);
    player.open();
    EXPECT_EQ(player.trackCount(), 3u);
    player.setTimeFormat(CdTimeFormat::Msf);
    // A CD second has 75 frames, so half a second is 37.5 and becomes 38.
    EXPECT_EQ(player.trackLength(3), makeMsf(0, 0, 38));  // half a second, rounded up to whole CD frames
}

TEST_F(CdAudioTest, DiscOutAndInAgain) {
    ASSERT_TRUE(datakit::writeCdTracks(cd, {2.0}));
    CdAudio player(cd);
    record(player);
    int arrivals = 0;
    player.setArrivalCallback([&] { ++arrivals; });
    player.open();
    ASSERT_EQ(player.playTracks(2, 0, true), CdResult::Ok);
    player.ejectDisc();
    EXPECT_EQ(player.mode(), CdMode::NotReady);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].flags, kCdNotifyAborted);
    EXPECT_EQ(player.playTracks(2, 0, false), CdResult::NotReady);
    // With the disc out the track table is empty, although the player itself is still open.
    EXPECT_EQ(player.trackCount(), 0u);
    player.insertDisc();
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(player.mode(), CdMode::Stopped);
    // The inserted disc can be played without another open(), so its tracks have been read again.
    EXPECT_EQ(player.playTracks(2, 0, false), CdResult::Ok);
    player.close();
    EXPECT_EQ(player.mode(), CdMode::NotReady);
    // After close() the mode is NotReady, just as with the disc out, but the result of a play
    // tells the two cases apart.
    EXPECT_EQ(player.playTracks(2, 0, false), CdResult::NotOpen);
}

TEST_F(CdAudioTest, CompactDiscLineMutesTheMusicOnly) {
    ASSERT_TRUE(datakit::writeCdTracks(cd, {1.0}));
    CdAudio player(cd);
    player.open();
    setMixerMute(MixerLine::CompactDisc, true);
    player.playTracks(2, 0, false);
    EXPECT_TRUE(silent(mix(0.5), 0, soundMixRate() / 2));
    setMixerMute(MixerLine::CompactDisc, false);
    setMixerVolume(MixerLine::CompactDisc, 1, 0);
    // With the half second already rendered this makes 0.9 seconds, still inside the one-second
    // track, so the left channel has a tone to count.
    auto out = mix(0.4);
    int left = 0, right = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        // Counts the samples that are not zero, since a tone also passes through zero; a large
        // count on the left is enough.
        left += out[i] != 0;
        right += out[i + 1] != 0;
    }
    EXPECT_GT(left, 1000);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(mixerVolume(MixerLine::CompactDisc, 0), kMixerVolumeMax);
    // The line's channels are 0 for left and 1 for right, so channel 2 is refused.
    EXPECT_FALSE(setMixerVolume(MixerLine::CompactDisc, 2, 5));
    EXPECT_EQ(mixerDeviceCount(), 1u);
}

}  // namespace
