// The CD music player: options in the registry, the autoplay verb, track choice and the end
// of a track, on a disc of generated track files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "datakit/audio.h"
#include "foundation/registry.h"
#include "host/cd_audio.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/registry.h"
#include "host/sound.h"
#include "shell/cd_player.h"

namespace fs = std::filesystem;

namespace {

std::string Verb() {
    host::RegKey key;
    if (host::regOpenKey(host::kHkeyClassesRoot, "AudioCD\\shell", host::kKeyRead, &key) != host::RegStatus::Success)
        return "<none>";
    char buf[32] = {};
    uint32_t size = sizeof buf - 1;
    host::RegType type;
    host::regQueryValue(key, "", &type, buf, &size);
    host::regCloseKey(key);
    return buf;
}

void SetVerb(const char* text) {
    host::RegKey key;
    host::regCreateKey(host::kHkeyClassesRoot, "AudioCD\\shell", host::kKeyAllAccess, &key);
    host::regSetValue(key, "", host::RegType::Sz, text, static_cast<uint32_t>(std::strlen(text) + 1));
    host::regCloseKey(key);
}

uint32_t Dword(const char* name) {
    uint32_t v = 0xFFFFFFFF;
    RegistryReadDword(kQuellatroKey, name, &v);
    return v;
}

class CDPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("cd_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir / "CD");
        host::setInstallDir(m_dir.string());
        host::mapDrive('D', (m_dir / "CD").string(), host::DriveType::CdRom);
        host::setRegistryFile((m_dir / "registry.txt").string());
        RegistryCreateKey(kQuellatroKey);
        SetVerb("play");
        host::setHeadlessAudioClock([] { return host::tickCount(); });
    }
    void TearDown() override {
        host::setHeadlessAudioClock(nullptr);
        fs::remove_all(m_dir);
    }
    void tracks(const std::vector<double>& seconds) { ASSERT_TRUE(datakit::writeCdTracks(m_dir / "CD", seconds)); }

    host::VirtualClock m_clock;
    fs::path m_dir;
};

TEST_F(CDPlayerTest, FirstRunWritesTheSevenDefaultsAndTheVerbIsBlankedUntilExit) {
    {
        CCDPlayer cd(1);
        EXPECT_EQ(g_pCDPlayer, &cd);
        EXPECT_EQ(Dword("RandomPlay"), 0u);
        EXPECT_EQ(Dword("ContPlay"), 1u);
        EXPECT_EQ(Dword("RepeatPlay"), 0u);
        EXPECT_EQ(Dword("GameAmbient"), 0u);
        EXPECT_EQ(Dword("InterfaceAmbient"), 0u);
        EXPECT_EQ(Dword("CurrentTrack"), 2u);
        EXPECT_EQ(Dword("RepeatTrack"), 0u);
        EXPECT_EQ(cd.m_CurrentTrack, 2);
        EXPECT_EQ(Verb(), "");
        EXPECT_EQ(Dword("CDAudio"), 1u);
    }
    EXPECT_EQ(g_pCDPlayer, nullptr);
    EXPECT_EQ(Verb(), "play");
    EXPECT_EQ(Dword("CDAudio"), 0u);
}

TEST_F(CDPlayerTest, AVerbLeftBlankByACrashIsRestoredAtTheNextExit) {
    SetVerb("");
    RegistryWriteDword(kQuellatroKey, "CDAudio", 1);
    {
        CCDPlayer cd(1);
        EXPECT_EQ(cd.VerbBlanked(), 0);
    }
    EXPECT_EQ(Verb(), "play");
}

TEST_F(CDPlayerTest, SwitchedOffEveryCallSucceedsAndNothingPlays) {
    tracks({2, 2});
    CCDPlayer cd(0);
    for (int r : {cd.Play(2), cd.Pause(), cd.Resume(), cd.Stop(), cd.PlayNextTrack(0)}) EXPECT_EQ(r, 1);
    EXPECT_EQ(cd.Device(), nullptr);
}

TEST_F(CDPlayerTest, OpenReadsTheTrackTableAndADiscWithoutMusicStillOpens) {
    {
        CCDPlayer cd(1);
        int32_t n = 0;
        ASSERT_EQ(cd.Open(nullptr, &n, 'D'), 1);
        EXPECT_EQ(n, 1) << "only the data track";
        EXPECT_EQ(cd.Open(nullptr, &n, 'D'), 0) << "already open";
    }
    tracks({2, 5, 3});
    CCDPlayer cd(1);
    int32_t n = 0;
    ASSERT_EQ(cd.Open(nullptr, &n, 'D'), 1);
    EXPECT_EQ(n, 4);
}

TEST_F(CDPlayerTest, EndDelayIsTheLengthLessTwoSecondsButAtLeastOne) {
    tracks({1.5, 10});
    CCDPlayer cd(1);
    ASSERT_EQ(cd.Open(nullptr, nullptr, 'D'), 1);
    ASSERT_EQ(cd.Play(2), 1);
    EXPECT_EQ(cd.EndDelay(), 1000u);
    ASSERT_EQ(cd.Play(3), 1);
    EXPECT_EQ(cd.EndDelay(), 8000u);
    EXPECT_EQ(cd.IsPlaying(), 1);
    EXPECT_EQ(cd.Device()->mode(), host::CdMode::Playing);
}

TEST_F(CDPlayerTest, RandomPlayPicksOnlyMusicTracksAndNeverTheCurrentOne) {
    RegistryWriteDword(kQuellatroKey, "RandomPlay", 1);
    CCDPlayer cd(1);
    ASSERT_EQ(cd.m_RandomPlay, 1);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        int32_t before = cd.m_CurrentTrack;
        cd.PlayNextTrack(0);
        EXPECT_NE(cd.m_CurrentTrack, before);
        EXPECT_GE(cd.m_CurrentTrack, 2);
        EXPECT_LE(cd.m_CurrentTrack, 5);
        seen.insert(cd.m_CurrentTrack);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CDPlayerTest, TrackChoiceByOptions) {
    CCDPlayer cd(1);
    cd.m_GameAmbient = 1;
    cd.m_InterfaceAmbient = 1;
    std::vector<int32_t> got;
    for (int layer : {0, 0, 1, 1, 0}) {
        cd.PlayNextTrack(layer);
        got.push_back(cd.m_CurrentTrack);
    }
    EXPECT_EQ(got, (std::vector<int32_t>{6, 7, 6, 7, 6}));

    cd.m_GameAmbient = 1;
    cd.m_InterfaceAmbient = 0;
    cd.m_CurrentTrack = 4;
    cd.PlayNextTrack(1);  // management screens without ambient: the next music track
    EXPECT_EQ(cd.m_CurrentTrack, 5);
    cd.PlayNextTrack(1);
    EXPECT_EQ(cd.m_CurrentTrack, 2);

    cd.m_RepeatPlay = 1;
    cd.m_RepeatTrack = 4;
    cd.PlayNextTrack(1);
    EXPECT_EQ(cd.m_CurrentTrack, 4);
}

void NextOnMap() { g_pCDPlayer->PlayNextTrack(0); }

TEST_F(CDPlayerTest, TheEndOfATrackLeadsToTheNextChoice) {
    tracks({2, 2, 2});
    CCDPlayer cd(1);
    cd.SetHandlers(nullptr, nullptr, &NextOnMap, nullptr, nullptr);
    ASSERT_EQ(cd.Open(nullptr, nullptr, 'D'), 1);
    ASSERT_EQ(cd.PlayCurrentTrack(), 1);
    EXPECT_EQ(cd.Track(), 2);
    for (int i = 0; i < 30 && cd.Track() == 2; ++i) m_clock.advance(100);
    EXPECT_EQ(cd.Track(), 3);
    EXPECT_EQ(cd.m_CurrentTrack, 3);
}

TEST_F(CDPlayerTest, ADiscInsertedWhilePlayingStartsTheTrackAgain) {
    tracks({5, 5});
    CCDPlayer cd(1);
    ASSERT_EQ(cd.Open(nullptr, nullptr, 'D'), 1);
    ASSERT_EQ(cd.Play(3), 1);
    m_clock.advance(1500);
    cd.Device()->ejectDisc();
    cd.Device()->insertDisc();
    EXPECT_EQ(cd.Track(), 3);
    EXPECT_EQ(cd.Device()->mode(), host::CdMode::Playing);
    cd.Device()->setTimeFormat(host::CdTimeFormat::Tmsf);
    uint32_t pos = cd.Device()->position();
    EXPECT_EQ(host::tmsfTrack(pos), 3u);
    EXPECT_EQ(host::tmsfSecond(pos), 0u);
}

TEST_F(CDPlayerTest, PauseAndResumeGoOnWithTheRestOfTheTrack) {
    tracks({10});
    CCDPlayer cd(1);
    ASSERT_EQ(cd.Open(nullptr, nullptr, 'D'), 1);
    ASSERT_EQ(cd.Play(2), 1);
    m_clock.advance(4000);
    ASSERT_EQ(cd.Pause(), 1);
    EXPECT_EQ(cd.Pause(), 0) << "already paused";
    ASSERT_EQ(cd.Resume(), 1);
    EXPECT_EQ(cd.IsPaused(), 0);
    EXPECT_NEAR(static_cast<double>(cd.EndDelay()), 4000.0, 1000.0);
    EXPECT_EQ(cd.Resume(), 0) << "not paused";
}

}  // namespace
