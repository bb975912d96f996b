// The speech player's sample names, the draw's announcer scripts and samples, and the draw
// screen with its home-ground change and its right-click end.
#include "match/auslosung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/interviews.h"
#include "match/sprache.h"
#include "match/tests/screen_fixture.h"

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
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0xad97ce47b0cbdf73ull)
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

}  // namespace
