// The speech player's sample names, the draw's announcer scripts and samples, and the draw
// screen with its home-ground change and its right-click end.
#include "match/auslosung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/audio.h"
#include "datakit/generator.h"
#include "host/cd_audio.h"
#include "host/sound.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/interviews.h"
#include "match/sprache.h"
#include "match/tests/screen_fixture.h"
#include "platform/media/cd_audio.h"
#include "platform/media/sound_fx.h"
#include "platform/system/memory.h"
#include "platform/system/trace.h"

namespace {

TEST(Sprache, TokenLettersBuildTheNamesOfTheirKind) {
    struct Case {
        const char* script;
        std::vector<std::pair<std::string, int>> names;
    } cases[] = {
        {"F T0024X0002", {{"f24z3.wav", 14}}},  // the one replaced recording
        {"F T0012X0001 S0123 S1234 Z0007",
         {{"F12Z1.WAV", 14}, {"S123.WAV", 14}, {"S1234.WAV", 14}, {"F24Z2Z07.WAV", 14}}},
        {"A T0012X0003Y0004 S0042 E0357", {{"A12Z4Z3.WAV", 14}, {"AS042.WAV", 14}, {"V357.WAV", 14}}},
        {"L T0005X0001 E0012", {{"G05Z1.WAV", 17}, {"V012.WAV", 14}}},
        {"F E0012", {}},       // a letter the kind does not know
        {"F T00", {}},         // positions past the end
        {"F T00/4X0002", {}},  // only letters and digits make a name
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<Sprach_Sample> got = Sprache_Samples(c.script);
        ASSERT_EQ(got.size(), c.names.size()) << c.script;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.names[i].first) << c.script;
            EXPECT_EQ(got[i].folder, c.names[i].second) << c.script;
        }
    }
    std::string many = "L";
    for (int i = 0; i < 12; ++i) many += " E" + std::to_string(1000 + i);
    const std::vector<Sprach_Sample> ten = Sprache_Samples(many.c_str());
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.back().name, "V009.WAV");
    EXPECT_TRUE(Sprache_Samples(nullptr).empty());
}

TEST(Auslosung, TemplatesSpeakPhrasesAndClubs) {
    EXPECT_EQ(Auslosung_Skript(33, 12, 12), "L E0012 ");
    EXPECT_EQ(Auslosung_Skript(32, 7, 9), "L E0007 ");
    EXPECT_EQ(Auslosung_Skript(9, 1, 2), "L E0001 T0009X0001 E0002 ");
    EXPECT_EQ(Auslosung_Skript(15, 1, 2), "L E0002 T0015X0001 E0001 T0015X0002 ");
    EXPECT_EQ(Auslosung_Skript(22, 1, 2), "L T0022X0001 ");
    EXPECT_EQ(Auslosung_Skript(0, 1, 2), "");
    EXPECT_EQ(Auslosung_Skript(34, 1, 2), "");
    // The announcer's names are what the speech player builds for the samples.
    const std::vector<Sprach_Sample> s = Sprache_Samples(Auslosung_Skript(24, 3, 4).c_str());
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].name, "G24Z1.WAV");
    EXPECT_EQ(s[1].name, "V004.WAV");
    EXPECT_EQ(s[2].name, "G24Z2.WAV");
}

TEST(Auslosung, OpeningSamplesFollowTheDrawAndComeFromTheCommentary) {
    struct Case {
        int d, competition, round, mode;
        std::vector<std::string> names;
    } cases[] = {
        {0, 0, 1, 2, {"g32z1.wav", "g39z1.wav", "g56z1.wav"}},
        {3, 8, 2, 1, {"g35z1.wav", "g50z1.wav", "g35z2.wav"}},   // no name sample for offset -1
        {6, 14, 3, 2, {"g38z1.wav", "g48z1.wav", "g38z2.wav"}},  // d 5-6: no round
        {4, 1, 0, 2, {"g36z1.wav", "g42z1.wav"}},
    };
    for (const Case& c : cases) {
        Ansage_Sample out[5];
        const int32_t n = Ansage_Samples(c.d, c.competition, c.round, c.mode, out);
        ASSERT_EQ(n, int32_t(c.names.size())) << c.d;
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].name, c.names[size_t(i)]);
            EXPECT_EQ(out[i].folder, 17);
        }
    }
}

class DrawScreen : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n = 889; n <= 898; ++n) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        Einstellungen[9 * 8 + 8] = 0;
        for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c) {
            if (Get_Liga_Ebene(c) == 0 && top.size() < 4) top.push_back(c);
            if (Get_Liga_Ebene(c) >= 3 && low.size() < 4) low.push_back(c);
        }
        ASSERT_GE(top.size(), 2u);
        ASSERT_GE(low.size(), 2u);
    }
    std::vector<uint16_t> top, low;
};

TEST_F(DrawScreen, ALowerClubDrawnAwayPlaysAtHomeAndAnOpenPlaceIsShown) {
    std::vector<uint16_t> clubs = {top[0], low[0], low[1], top[1], 4095};
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, clubs.data(), 5);
    EXPECT_STREQ(Hintergrund_Name, "teiln_2.all");
    EXPECT_EQ(clubs, (std::vector<uint16_t>{low[0], top[0], low[1], top[1], 4095}));
    EXPECT_EQ(Auslosung_Abbruch, 0);
    keep("auslosung");
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0x72038b2e0f09c85bull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
    // Another competition keeps the order.
    clubs = {top[0], low[0]};
    Teilnehmer_Zeigen(15, "1. Runde", 1, 2, 1, clubs.data(), 2);
    EXPECT_STREQ(Hintergrund_Name, "teiln_3.all");
    EXPECT_EQ(clubs, (std::vector<uint16_t>{top[0], low[0]}));
}

TEST_F(DrawScreen, ARightClickEndsAfterTheCurrentEntry) {
    std::vector<uint16_t> clubs = {top[0], low[0], top[1], low[1]};
    click(320, 240, 1);
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, clubs.data(), 4);
    release();
    EXPECT_EQ(Auslosung_Abbruch, 1);
    EXPECT_EQ(clubs, (std::vector<uint16_t>{top[0], low[0], top[1], low[1]}));
}

// Without the 200 bytes of its text buffer the draw shows nothing and says nothing.
TEST_F(DrawScreen, WithoutItsTextBufferTheDrawShowsNothing) {
    std::vector<void*> taken;
    for (int32_t n = 1 << 20; n >= 8; n /= 2)
        while (void* p = M_Alloc(n)) taken.push_back(p);
    ASSERT_EQ(M_Alloc(200), nullptr);
    std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "vorher");
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    std::vector<uint16_t> clubs = {top[0], low[0]};
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, clubs.data(), 2);
    for (void* p : taken) M_Free(p);
    EXPECT_STREQ(Hintergrund_Name, "vorher");
    EXPECT_EQ(matchtest::differing(ScreenRP, 0, 0, 640, 480, 0), 0);
    EXPECT_EQ(clubs, (std::vector<uint16_t>{top[0], low[0]})) << "no home-ground change either";
}

TEST_F(DrawScreen, PresentationsWaitTheirDelay) {
    Teilnehmer_Hintergrund(1);
    EXPECT_EQ(Praesentation_Verzoegerung, 50);
    Praesentation_Verzoegerung = 20;
    Verein_Praesentieren("Pokal", "Sieger", top[0]);
    keep("verein_praesentieren");
    click(320, 240, 1);
    Auf_Absteiger_Zeigen("1. Liga", top[0], low[0]);
    release();
    EXPECT_EQ(Praesentation_Verzoegerung, 10);
    Praesentation_Verzoegerung = 350;
}

TEST_F(DrawScreen, ARightButtonAlreadyDownPlaysNoSpeech) {
    Sprache_Abgebrochen = 0;
    click(320, 240, 1);
    Skript_Abspielen("F T0024X0002");
    release();
    EXPECT_EQ(Sprache_Abgebrochen, 1);
    Sprache_Abgebrochen = 0;
    Skript_Abspielen("F T0024X0002");
    EXPECT_EQ(Sprache_Abgebrochen, 0);
}

// ---- what the announcer says, heard through the trace: a sample that cannot be opened is
// traced by its name, a sample that plays by its rate ----

std::vector<std::string> ansage_spur;
// What happens when a sample starts: 0 it plays to its end, 1 the left button, 2 the right.
int ansage_beim_start = 0;

void ansage_beobachten(const char* text, int, int) {
    ansage_spur.emplace_back(text);
    if (ansage_spur.back().rfind("Sample-freq", 0) != 0) return;
    if (ansage_beim_start == 0)
        host::renderHeadlessAudio(44100);
    else
        host::headless::injectMouseButton(ansage_beim_start - 1, true);
}

class DrawSpeech : public DrawScreen {
protected:
    void SetUp() override {
        DrawScreen::SetUp();
        for (const auto& step : datakit::generatorSteps("qv57"))
            if (step.name == "announcer_samples") {
                ASSERT_TRUE(step.run(m_root));
            }
        ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", {3, 3, 3}, {22050, 16, 1}));
        Sound_Reset();
        Sound_Start(0);
        ASSERT_EQ(NoDigiSound, 0);
        m_flags = Wettbewerbe[0][WB::Flags];
        Wettbewerbe[0][WB::Flags] = uint8_t(m_flags | 0x02);  // drawn in pairs
        ansage_spur.clear();
        ansage_beim_start = 0;
        Debug_Observer = ansage_beobachten;
    }
    void TearDown() override {
        Debug_Observer = nullptr;
        release();
        Wettbewerbe[0][WB::Flags] = m_flags;
        Sound_Exit();
        Sound_Reset();
        CD_Release();
        DrawScreen::TearDown();
    }
    /// The samples asked for that are not in the data set, by name.
    static std::vector<std::string> missing() {
        std::vector<std::string> names;
        for (const std::string& l : ansage_spur)
            if (l.size() > 8 && l[0] == '\\' && l.compare(l.size() - 3, 3, "!F!") == 0)
                names.push_back(l.substr(1, l.find(' ') - 1));
        return names;
    }
    static int played() {
        return int(std::count_if(ansage_spur.begin(), ansage_spur.end(),
                                 [](const std::string& l) { return l.rfind("Sample-freq", 0) == 0; }));
    }
    static bool asked(uint16_t club) {
        char name[16];
        std::snprintf(name, sizeof name, "V%03d.WAV", club);
        const std::vector<std::string> m = missing();
        return std::find(m.begin(), m.end(), name) != m.end();
    }
    static void expectNoSampleHeld() {
        for (int s = 0; s < Sound_Slot_Count; ++s) EXPECT_EQ(Sound_Slots[s].data, nullptr) << "slot " << s;
    }
    uint8_t m_flags = 0;
};

// The club names have no recordings in the data set, so each name spoken is traced as a file
// that could not be opened: the first pair names both clubs; the pair with an open place and
// the odd last entry say nothing of their clubs.
TEST_F(DrawSpeech, OnlyFullPairsAreSpokenNotAnOpenPlaceOrTheOddLastEntry) {
    ASSERT_GE(top.size(), 3u);
    std::vector<uint16_t> clubs = {top[0], top[1], low[0], 4095, top[2]};
    for (uint16_t c : clubs) {
        ASSERT_TRUE(c == 4095 || c != 95) << "4095 would be spoken as V095";
    }
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, clubs.data(), 5);
    EXPECT_EQ(Auslosung_Abbruch, 0);
    EXPECT_TRUE(asked(top[0]));
    EXPECT_TRUE(asked(top[1]));
    EXPECT_FALSE(asked(low[0])) << "its partner is not known yet";
    EXPECT_FALSE(asked(95)) << "the open place";
    EXPECT_FALSE(asked(top[2])) << "the odd last entry";
    EXPECT_GE(played(), 1) << "the pair's phrases are the announcer's recordings";
    expectNoSampleHeld();
}

// The opening's recordings come from the commentary folder and are freed again without a
// sound: with them the opening traces nothing, without them it asks for them by name.
TEST_F(DrawSpeech, TheOpeningLoadsItsRecordingsAndFreesThemSilently) {
    uint16_t none = 0;
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, &none, 0);
    EXPECT_TRUE(missing().empty());
    EXPECT_EQ(played(), 0);
    expectNoSampleHeld();
    std::filesystem::remove_all(m_root / "CD" / "QV57" / "komment");
    ansage_spur.clear();
    Teilnehmer_Zeigen(0, "1. Runde", 0, 2, 1, &none, 0);
    const std::vector<std::string> m = missing();
    ASSERT_GE(m.size(), 2u) << "the opening and the cup's name";
    EXPECT_LE(m.size(), 4u);
    EXPECT_EQ(m[0].substr(0, 2), "g3");
    EXPECT_EQ(m[0].substr(3), "z1.wav");
    EXPECT_EQ(m[1], "g39z1.wav") << "the cup's name";
    EXPECT_EQ(played(), 0);
}

// The speech player stops the CD first; while a sample plays the right button cancels the rest
// and sets the flag, the left one skips the rest; without a button every sample plays; with the
// right button already down none plays.
TEST_F(DrawSpeech, TheCdStopsFirstAndTheButtonsEndTheSpeech) {
    ASSERT_EQ(CD_Play_Track(1), CD_Done);
    ASSERT_EQ(CD_Device()->mode(), host::CdMode::Playing);
    const char* script = "L T0005X0001 T0006X0001 T0007X0001";
    struct Case {
        int on_start, played;
        uint8_t cancelled;
        bool right_down = false;
    } cases[] = {{0, 3, 0}, {1, 1, 0}, {2, 1, 1}, {0, 0, 1, true}};
    for (const Case& c : cases) {
        ansage_spur.clear();
        ansage_beim_start = c.on_start;
        Sprache_Abgebrochen = 0;
        if (c.right_down) click(320, 240, 1);
        Skript_Abspielen(script);
        release();
        EXPECT_EQ(CD_Device()->mode(), host::CdMode::Stopped);
        EXPECT_EQ(played(), c.played) << c.on_start;
        EXPECT_EQ(Sprache_Abgebrochen, c.cancelled) << c.on_start;
        EXPECT_TRUE(missing().empty()) << missing()[0];
        expectNoSampleHeld();
        CD_Play_Track(1);
    }
    Sprache_Abgebrochen = 0;
}

}  // namespace
