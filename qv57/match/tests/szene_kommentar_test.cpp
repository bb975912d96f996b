// The goal scenes' commentary on the generated samples: preparing cues, the folders by the
// first letter, lengths, starting, serving and releasing on the headless mixer, the set-piece
// requests; and the caption line's texts, roll and colours.
#include "match/szene_kommentar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commentary_samples.h"
#include "datakit/qv57/league_data.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/scene3d.h"
#include "host/sound.h"
#include "league/editor_daten.h"
#include "match/szene3d.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"
#include "platform/text/font.h"
#include "test_paths.h"

namespace k = host::scene3d;

namespace {

// Prepares, speaks, releases and captions the goal scenes' commentary against generated sample
// files on a headless sound session. Tests drive the cue functions and then read the global cue
// table, the sound slots and the trace lines that a debug observer collects here, which is how a
// fresh load is told from a reused sample. The commentary fixture brings up session, memory and
// sound in that order and takes them down in reverse. The caption fixture builds on it with a font
// and a bitmap that stands in for the scene's caption line, so drawing can be checked pixel by
// pixel. Two tests go further and compare a stored text picture or read back a real screen
// surface.
std::vector<std::string> kommentar_lines;
// Stores a copy of the text, so a later lookup does not depend on the buffer the trace was written
// from.
void kommentar_observe(const char* text, int, int) {
    kommentar_lines.emplace_back(text);
}
// Compares whole lines, not parts of them, so the leading blank in texts such as " at K S0403 Z
// 05" belongs to what is expected.
bool traced(const std::string& line) {
    return std::find(kommentar_lines.begin(), kommentar_lines.end(), line) != kommentar_lines.end();
}

const matchtest::CommentarySamples& samples() {
    return matchtest::commentarySamples();
}

// Gives the size of the whole file, header included, because the expected cue length is worked out
// from file sizes. A missing file throws and fails the test.
int32_t bytes_of(const char* folder, const char* name) {
    return int32_t(std::filesystem::file_size(samples().dir / "CD" / "QV57" / folder / name));
}

class CommentaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a backend that the environment has already chosen.
        setenv("HOST_BACKEND", "headless", 0);
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        host::setInstallDir(samples().dir.string());
        // Entry 0 is the font folder, which the caption fixture reads through Make_Path; entries
        // 14 and 17 are the two sample folders whose files the length test measures.
        std::snprintf(Dir_Table[0], sizeof Dir_Table[0], "C:\\font");
        std::snprintf(Dir_Table[14], sizeof Dir_Table[14], "C:\\CD\\QV57\\cdsound");
        std::snprintf(Dir_Table[17], sizeof Dir_Table[17], "C:\\CD\\QV57\\komment");
        // A failed ASSERT in the set-up skips the test body, but TearDown still runs.
        ASSERT_TRUE(M_Init(4000000, 4000000, 0));
        Sound_Reset();
        Sound_Start(0);
        ASSERT_EQ(NoDigiSound, 0);
        Scene_Sound = 1;
        // The slots need -1 after the reset: 0 could be read as a slot number, while -1 is what a
        // cue holds once its sample is gone.
        for (Comment_Cue& c : Comment_Cues) c = Comment_Cue{}, std::fill(std::begin(c.slots), std::end(c.slots), -1);
        Loaded_Sample_Count = 0;
        Playing_Cue = Playing_Voice = -1;
        Caption_Text[0] = Caption_Previous[0] = 0;
        // -1 means that no roll is under way; a new text sets the step to 0.
        Caption_Step = -1;
        Caption_Idle = 0;
        kommentar_lines.clear();
        Debug_Observer = kommentar_observe;
    }
    void TearDown() override {
        // Cues go first, while the sound system and the memory manager that hold their samples are
        // still up. The session is destroyed last for the same reason.
        for (int c = 0; c < Comment_Cue_Count; ++c) Release_Cue(c);
        Debug_Observer = nullptr;
        Scene_Sound = 0;
        Sound_Exit();
        Sound_Reset();
        M_Exit();
        m_session.reset();
    }
    std::unique_ptr<host::headless::Session> m_session;
};

// A cue needs both codes and text; if either is empty the call returns 0 and wipes the old text.
// Valid cues are 0 to 18, so 19 is the first one refused, with 10000 as the answer.
TEST_F(CommentaryTest, EmptyCodesOrTextClearTheCueAndHighCuesAreRefused) {
    std::snprintf(Comment_Cues[3].text, 256, "alt");
    EXPECT_EQ(Loadcomment(3, "", "Text"), 0);
    EXPECT_EQ(Comment_Cues[3].text[0], 0);
    // Put back because the call above has just cleared it; otherwise the second check would pass
    // without the function doing anything.
    std::snprintf(Comment_Cues[3].text, 256, "alt");
    EXPECT_EQ(Loadcomment(3, "K S0400", ""), 0);
    EXPECT_EQ(Comment_Cues[3].text[0], 0);
    EXPECT_EQ(Loadcomment(19, "K S0400", "Text"), 10000);
    EXPECT_EQ(Loadcomment(200, "K S0400", "Text"), 10000);
}

TEST_F(CommentaryTest, SamplesComeFromTheirFolderOnceAndGiveTheLength) {
    // "C..." from the scene samples, "ZA.." from the commentary folder; the first digit goes.
    const int32_t L = Loadcomment(0, "K S0403 Z  05", "2Ecke von links");
    ASSERT_EQ(Comment_Cues[0].count, 2);
    EXPECT_STREQ(Comment_Cues[0].text, "Ecke von links");
    const int32_t bytes = bytes_of("cdsound", "C403.WAV") + bytes_of("komment", "ZA05.WAV");
    // Repeats the float steps in the same order so that the cut to a whole number agrees. Files of
    // 22050 bytes together would give 22050 / 44100 * 40 = 20.
    EXPECT_EQ(L, int32_t(float(bytes) / 44100.0f * 40.0f));
    EXPECT_TRUE(traced("Loadcomment #0"));
    EXPECT_TRUE(traced(" at K S0403 Z  05"));
    EXPECT_TRUE(traced(" tt 2Ecke von links"));
    // "Tok" counts the samples within the cue from 0, so S0403 is token 0 and Z  05 is token 1.
    EXPECT_TRUE(traced("Load #0(Tok 0) : C403.WAV"));
    EXPECT_TRUE(traced("Load #0(Tok 1) : ZA05.WAV"));
    // The same sample for another cue is not loaded again.
    kommentar_lines.clear();
    EXPECT_GT(Loadcomment(1, "K S0403", "Noch einmal"), 0);
    // Both cues hold the same slot number; sharing is by slot, which is why the count of loaded
    // samples stays at 2.
    EXPECT_EQ(Comment_Cues[1].slots[0], Comment_Cues[0].slots[0]);
    EXPECT_FALSE(traced("Load #1(Tok 0) : C403.WAV"));
    EXPECT_EQ(Loaded_Sample_Count, 2);
    // A lower-case "c" is a scene sample as well (the folders match names case-insensitively).
    char names[4][13] = {"c401.wav"};
    // Goes straight to the loader with file names, past the parsing of codes. The three entries
    // not given are empty strings, and 13 bytes hold an 8.3 name with its terminator.
    EXPECT_GT(Load_Cue_Samples(2, names, "klein"), 0);
    EXPECT_TRUE(traced("Load #2(Tok 0) : c401.wav"));
}

TEST_F(CommentaryTest, AFailedLoadClearsTheTextAndNamesStayInTheirFolder) {
    // C403 loads and ZA77 does not, so the cue ends half prepared: the return value is 0 and the
    // text is empty, yet the count stays 1.
    EXPECT_EQ(Loadcomment(4, "K S0403 Z  77", "fehlt"), 0);
    EXPECT_EQ(Comment_Cues[4].text[0], 0);
    EXPECT_EQ(Comment_Cues[4].count, 1) << "the samples loaded before stay counted";
    EXPECT_TRUE(traced(" !Smp(1) : ZA77.WAV"));
    // A code whose characters would leave the folder loads nothing.
    EXPECT_EQ(Loadcomment(5, "K S0..\\", "weg"), 0);
    EXPECT_EQ(Comment_Cues[5].text[0], 0);
    // Without the scene sound nothing is loaded.
    Scene_Sound = 0;
    // Uses a code that loaded at the top of this test, so the 0 can only come from the
    // switched-off scene sound.
    EXPECT_EQ(Loadcomment(6, "K S0403", "still"), 0);
    EXPECT_EQ(Comment_Cues[6].count, 0);
}

// A scene's commentary names its players by their spoken-name samples: every player of the
// default world has his, so that the cue that names him is spoken and captioned.
TEST_F(CommentaryTest, EveryPlayerOfTheDefaultWorldHasHisSpokenName) {
    auto world = std::make_unique<Editor_Daten_Block>();
    datakit::qv57::fillWorld(*world);
    // The set drops repeated numbers, so each sample file is looked up once however many players
    // share it.
    std::set<int> numbers(std::begin(world->Spieler_Sprachnummer), std::end(world->Spieler_Sprachnummer));
    for (const int n : numbers)
        EXPECT_TRUE(std::filesystem::exists(samples().dir / "CD" / "QV57" / "cdsound" / ("C" + std::to_string(n) + ".WAV")))
            << "spoken name " << n;
    // The same surname, the same spoken name.
    for (int p = 1; p < int(std::size(world->Spielernamen)); ++p) {
        // Player 0 is the reference: only players with his name are compared, over at most 20
        // characters, the name field being treated as fixed width.
        if (std::strncmp(world->Spielernamen[p], world->Spielernamen[0], 20) == 0) {
            EXPECT_EQ(world->Spieler_Sprachnummer[p], world->Spieler_Sprachnummer[0]) << "player " << p;
        }
    }
    char codes[16];
    // Pads the number to four digits as the codes want it, so 403 becomes "K S0403".
    std::snprintf(codes, sizeof codes, "K S%04d", world->Spieler_Sprachnummer[2573]);
    EXPECT_GT(Loadcomment(2, codes, "1Torschuss"), 0);
    EXPECT_EQ(Comment_Cues[2].count, 1);
    EXPECT_STREQ(Comment_Cues[2].text, "Torschuss");
}

// A scene's track prepares a cue again when the one before came too late to be kept: the
// samples only that one held are let go, a shared one stays, and scene after scene the sound
// slots come back when the cues are released.
TEST_F(CommentaryTest, APreparedAgainCueLetsGoOfTheSamplesOnlyItHeld) {
    // Counts the filled slots between the voices and the stream slot, leaving both of those out,
    // so that a sample being played is not counted a second time.
    auto loaded = [] {
        int n = 0;
        for (int s = Sound_Voices; s < Sound_Stream_Slot; ++s) n += Sound_Slots[s].data != nullptr;
        return n;
    };
    // The counts below are relative to this, so sounds that were loaded earlier do not matter.
    const int before = loaded();
    ASSERT_GT(Loadcomment(0, "K S0400 S0401", "Erster"), 0);
    ASSERT_GT(Loadcomment(1, "K S0401", "Zweiter"), 0);
    // Cue 0 held C400 and C401. Preparing it again drops C400, keeps C401 because cue 1 still uses
    // it, and adds C402, which leaves two samples.
    ASSERT_GT(Loadcomment(0, "K S0402", "Noch einmal"), 0);
    EXPECT_EQ(loaded(), before + 2) << "C400 let go, C401 kept for cue 1";
    ASSERT_GT(Loadcomment(2, "K S0400 S0401", "Dritter"), 0);
    EXPECT_EQ(Comment_Cues[2].slots[1], Comment_Cues[1].slots[0]) << "the kept sample is found again";
    // C400 had been let go and is loaded afresh, C401 is shared, and C402 still belongs to cue 0:
    // three samples in all.
    EXPECT_EQ(loaded(), before + 3);
    // Thirty rounds of three preparations with three samples each make 270 loads. If a replaced
    // cue left its samples behind, the slots would fill up long before the end.
    for (int scene = 0; scene < 30; ++scene) {
        for (const char* late : {"K S0403 S0404 S0405", "K S0406 S0407 S0408", "K S0409 S0410 S0411"})
            Loadcomment(5, late, "Zu spaet");
        for (int c = 0; c < Comment_Cue_Count; ++c) Release_Cue(c);
    }
    EXPECT_EQ(loaded(), before);
    EXPECT_GT(Loadcomment(0, "K S0400", "Wieder"), 0) << "the slots are there for the next scene";
}

TEST_F(CommentaryTest, CuesAreSpokenOneAtATimeAndServedInOrder) {
    ASSERT_GT(Loadcomment(0, "K S0400 Z  01", "Erster"), 0);
    ASSERT_GT(Loadcomment(1, "K S0401", "Zweiter"), 0);
    Start_Cue(0);
    // Starting only marks the cue and sets its caption; the first sample gets its voice in the
    // next Serve_Commentary.
    EXPECT_TRUE(traced("CST-PlArray : 0"));
    EXPECT_EQ(Playing_Cue, 0);
    EXPECT_STREQ(Caption_Text, "Erster");
    // A cue that starts while another is spoken is only captioned.
    Start_Cue(1);
    EXPECT_EQ(Playing_Cue, 0);
    EXPECT_STREQ(Caption_Text, "Zweiter");
    const uint8_t speech = Sound_Lautstaerken[1];
    // Changed before serving because the voice takes its volume when it starts. The setting is
    // global, so the old value goes back straight afterwards.
    Sound_Lautstaerken[1] = 30;
    Serve_Commentary();
    Sound_Lautstaerken[1] = speech;
    const int32_t v = Playing_Voice;
    ASSERT_GE(v, 0);
    EXPECT_EQ(Voice_Status(v), 3);
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[v].handle), DS_Volume_Scale(30)) << "the settings' speech volume";
    // "current" already points to the sample after the one being spoken, so it is 1 during the
    // first sample and equals the count of 2 at the end.
    EXPECT_EQ(Comment_Cues[0].current, 1);
    Serve_Commentary();
    EXPECT_EQ(Comment_Cues[0].current, 1) << "the first sample still plays";
    int pictures = 0;
    // Speech only moves on when the mixer renders, so each turn renders a block, throws it away
    // and serves once. The limit of 400 keeps a cue that never ends from hanging the test.
    while (Playing_Cue == 0 && pictures < 400) {
        host::renderHeadlessAudio(1764);
        host::takeHeadlessAudio();
        Serve_Commentary();
        ++pictures;
    }
    EXPECT_EQ(Playing_Cue, -1) << "both samples played, the cue ended";
    EXPECT_EQ(Comment_Cues[0].current, 2);
    EXPECT_GE(pictures, 10) << "about a second of speech";
    // Cue numbers outside 0-18 start and release nothing.
    Start_Cue(19);
    Release_Cue(19);
    Start_Cue(-1);
    EXPECT_EQ(Playing_Cue, -1);
}

// Unlike preparing a cue again, releasing one frees a shared sample as well. The other cue's slot
// then becomes -1, so that its own release does not free the same slot twice.
TEST_F(CommentaryTest, ReleaseFreesTheSamplesOnceAndClearsTheCaption) {
    ASSERT_GT(Loadcomment(0, "K S0400 S0402", "Eins"), 0);
    ASSERT_GT(Loadcomment(1, "K S0400", "Zwei"), 0);
    const int32_t shared = Comment_Cues[0].slots[0], own = Comment_Cues[0].slots[1];
    Start_Cue(0);
    Release_Cue(0);
    EXPECT_TRUE(traced("Release : 0"));
    EXPECT_TRUE(traced("Free #0 (Tok:0)"));
    EXPECT_EQ(Sound_Slots[shared].data, nullptr);
    EXPECT_EQ(Sound_Slots[own].data, nullptr);
    EXPECT_EQ(Comment_Cues[1].slots[0], -1) << "the shared sample is not freed twice";
    EXPECT_EQ(Loaded_Sample_Count, 0);
    EXPECT_EQ(Caption_Text[0], 0);
    EXPECT_EQ(Caption_Previous[0], 0);
    // Emptied so that the next check sees only what the second release writes.
    kommentar_lines.clear();
    Release_Cue(1);
    EXPECT_FALSE(traced("Free #1 (Tok:0)"));
}

TEST_F(CommentaryTest, SetPieceRequestsDrawFromTheVariantLists) {
    // A keeper of -1 means there is none. The first cue is composed with code 24, the second with
    // 23 after a goal and 22 otherwise; the lists name the variants that may and must turn up.
    struct Case {
        int kind, goal, near_miss, keeper;
        std::vector<int> first, second;
        int second_code;
    } cases[] = {
        {0, 1, 0, 3, {1, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 23},
        {1, 0, 1, 3, {1, 2, 4, 5}, {7, 8, 9, 10, 11}, 22},
        {2, 0, 0, 3, {7, 8, 9, 10, 11, 12, 13, 14, 15}, {1, 2, 4, 5, 6, 9}, 22},
        {2, 0, 0, -1, {7, 8, 9, 10, 11, 12, 13, 14, 15}, {4, 9, 10}, 22},
    };
    // The composer's line of each request tells which variant was asked for.
    auto variant_of = [](int code, const char* text, uint16_t keeper) {
        // Composes the variants one after the other with the same players, 5 and 6, and returns
        // the number whose line matches. If none does, the 0 ends up in the list of seen variants
        // and fails the comparison.
        for (int v = 1; v <= 15; ++v) {
            const Kommentar_Anfrage_Daten request{code, v - 1, {5, 6, keeper}};
            char line[256], codes[256];
            Kommentar_Anfrage(&request, line, codes);
            if (line[0] && std::strcmp(line, text) == 0) return v;
        }
        return 0;
    };
    for (const Case& c : cases) {
        std::vector<int> seen_first, seen_second;
        const uint16_t keeper = c.keeper < 0 ? 4095 : uint16_t(c.keeper);
        for (int i = 0; i < 150; ++i) {
            Set_Piece_Commentary(c.kind, 5, 6, c.keeper, c.goal, c.near_miss);
            // Copied out before the release below, which clears the cues.
            const std::string first = Comment_Cues[0].text, second = Comment_Cues[1].text;
            seen_first.push_back(variant_of(24, first.c_str(), keeper));
            seen_second.push_back(variant_of(c.second_code, second.c_str(), keeper));
            for (int cue = 0; cue < 2; ++cue) Release_Cue(cue);
        }
        // Sorting and dropping repeats turns 150 draws into an ascending list, so a variant that
        // never came up shows as clearly as one that should not have.
        for (auto* seen : {&seen_first, &seen_second}) {
            std::sort(seen->begin(), seen->end());
            seen->erase(std::unique(seen->begin(), seen->end()), seen->end());
        }
        EXPECT_EQ(seen_first, c.first) << "kind " << c.kind;
        EXPECT_EQ(seen_second, c.second) << "kind " << c.kind;
    }
    // Missing players clear both cues.
    std::snprintf(Comment_Cues[0].text, 256, "x");
    std::snprintf(Comment_Cues[1].text, 256, "y");
    Set_Piece_Commentary(0, -1, 6, 3, 1, 0);
    EXPECT_EQ(Comment_Cues[0].text[0], 0);
    EXPECT_EQ(Comment_Cues[1].text[0], 0);
}

TEST_F(CommentaryTest, SceneMemoryComesFromTheMemoryManager) {
    // The count is of blocks, not bytes, so 1000 bytes raise it by one.
    const int32_t before = M_Count_Normal();
    void* block = Scene_Alloc(1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(M_Count_Normal(), before + 1);
    Scene_Free(block);
    EXPECT_EQ(M_Count_Normal(), before);
    // Nothing is checked afterwards; the call merely has to come back without a crash.
    Scene_Free(nullptr);
}

// ---- caption ----

class CaptionTest : public CommentaryTest {
protected:
    void SetUp() override {
        // The base set-up comes first: the font needs its memory manager and the folder in entry 0
        // of the directory table.
        CommentaryTest::SetUp();
        ASSERT_TRUE(Init_RP_Mem(40));
        Helv09 = Open_Font(Make_Path("helv09.fnt", 0), 0, 16);
        ASSERT_NE(Helv09, nullptr);
        m_map.type = k::PixelType::Rgb555;
        // Two bytes a pixel: 408 x 2 = 816 bytes a row.
        m_map.width = 408, m_map.height = 14, m_map.stride = 816;
        // The filler reads as pixel 0xABAB, which a later test looks for to prove that the line
        // was cleared.
        m_map.m_own.assign(816 * 14, 0xAB);
        m_map.pixels = m_map.m_own.data();
        Scene.caption = &m_map;
        Scene_Window = 1;
        Frame_Rate = 25.0f;
    }
    void TearDown() override {
        // The scene points to a member of this fixture, so the pointer has to go before the
        // fixture does. The font is freed while the memory manager still runs.
        Scene.caption = nullptr;
        Helv09 = Free_Font(Helv09);
        Free_RP_Mem();
        CommentaryTest::TearDown();
    }
    uint16_t px(int x, int y) const { return m_map.row16(y)[x]; }
    int count(uint16_t colour, int y0 = 0, int y1 = 14) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 408; ++x) n += px(x, y) == colour;
        return n;
    }
    // Gives the leftmost and rightmost column of a colour; if it does not occur the result is
    // {408, -1}, with the left bound above the right one.
    std::pair<int, int> columns(uint16_t colour) const {
        int lo = 408, hi = -1;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 408; ++x)
                if (px(x, y) == colour) lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
    k::PixelMap m_map;
};

TEST_F(CaptionTest, UmlautsAreWrittenOutAndTextsCutAt77) {
    char out[Caption_Length + 1];
    // The half before the bar uses code page 437, the half after it Latin-1; both must come out
    // the same.
    Caption_Transliterate("\x84\x94\x81\x8E\x99\x9A\xE1|\xE4\xF6\xFC\xC4\xD6\xDC\xDF", out);
    EXPECT_STREQ(out, "aeoeueAeOeUess|aeoeueAeOeUess");
    const std::string longer(100, 'x');
    Caption_Transliterate(longer.c_str(), out);
    EXPECT_EQ(std::strlen(out), 77u);
    // The umlaut is the 77th character and would need two places, so only its "a" fits: 76 + 1 =
    // 77.
    std::string cut(76, 'y');
    cut += '\x84';
    Caption_Transliterate(cut.c_str(), out);
    cut.back() = 'a';
    EXPECT_EQ(std::string(out), cut) << "cut inside a written-out umlaut";
    Set_Caption_Text("Tor f\x81r M\x81nchen");
    // The literal is split because the "a" of "artig" would otherwise be read as another digit of
    // the hex escape.
    Set_Caption_Text("Gro\xE1" "artig");
    EXPECT_STREQ(Caption_Previous, "Tor fuer Muenchen");
    EXPECT_STREQ(Caption_Text, "Grossartig");
    EXPECT_EQ(Caption_Step, 0);
}

TEST_F(CaptionTest, TheRollFollowsTheFrameRateAndRollsOutWhenIdle) {
    struct Case {
        float rate;
        int steps;  // pictures until the roll is done
    } cases[] = {{25.0f, 14}, {60.0f, 14}, {5.0f, 5}, {10.0f, 14}, {4.0f, 4}};
    for (const Case& c : cases) {
        // Slow rates shorten the roll: 5 pictures a second give 5 steps and 4 give 4, while 10 and
        // above give the full 14. Setting the text starts a new roll for each rate.
        Frame_Rate = c.rate;
        Set_Caption_Text("Ecke");
        int pictures = 0;
        while (Caption_Step >= 0 && pictures < 50) Draw_Caption(), ++pictures;
        EXPECT_EQ(pictures, c.steps) << c.rate;
    }
    // Idle: the text stays at y 3 in the caption colour for 30 pictures, then rolls out.
    Frame_Rate = 25.0f;
    for (int i = 0; i < 30; ++i) {
        Draw_Caption();
        ASSERT_EQ(Caption_Step, -1) << i;
    }
    EXPECT_GT(count(0x6F60), 0);
    EXPECT_EQ(count(0x6F60, 0, 3), 0) << "drawn from y 3";
    Draw_Caption();
    EXPECT_EQ(Caption_Step, 0) << "the 31st idle picture starts the roll-out";
    EXPECT_STREQ(Caption_Previous, "Ecke");
    EXPECT_EQ(Caption_Text[0], 0);
}

TEST_F(CaptionTest, RollingTextsAreCentredInTheirYellows) {
    Set_Caption_Text("Erster Text");
    Set_Caption_Text("Zweiter");
    Frame_Rate = 25.0f;
    Draw_Caption();  // step 1
    ASSERT_EQ(Caption_Step, 1);
    // Puts the upper five bits of a level into red and green of a 5-5-5 pixel. Negative levels
    // wrap within the low byte: -17 - 35 = -52 is masked to 200, which gives 25 in both channels.
    const auto yellow = [](int level) { return uint16_t(((level & 0xF8) / 8) << 10 | ((level & 0xF8) / 8) << 5); };
    const uint16_t previous = yellow(-17 - 35), newest = yellow(21 - 63);
    EXPECT_GT(count(previous), 0) << "the previous text rises out from y 2";
    EXPECT_EQ(count(newest), 0) << "the newest text is still below the line";
    const auto [lo, hi] = columns(previous);
    EXPECT_NEAR((lo + hi) / 2.0, 204.0, 3.0) << "centred on the line";
    EXPECT_GT(count(0), 0) << "the black shadow";
    EXPECT_EQ(count(0xABAB), 0) << "the line is cleared first";
    // Five more pictures after step 1 make step 6, where the newest text has level 21 * 6 - 63 =
    // 63, or 7 in each channel.
    for (int i = 0; i < 5; ++i) Draw_Caption();  // step 6
    EXPECT_GT(count(yellow(21 * 6 - 63), 10, 14), 0) << "the newest text moves up";
}

/// The line as characters over the columns the texts use: '.' black, '#' the caption colour,
/// 'a'-'z' the yellows by level.
std::string picture(const k::PixelMap& m) {
    std::ostringstream o;
    for (int y = 0; y < 14; ++y) {
        for (int x = 150; x < 258; ++x) {
            const uint16_t p = m.row16(y)[x];
            // The letter comes from the five green bits: 0x1CE0 has 7 there and prints as 'h'.
            // Levels of 26 and more start again at 'a'.
            o << (p == 0 ? '.' : p == 0x6F60 ? '#' : char('a' + ((p >> 5) & 31) % 26));
        }
        o << "\n";
    }
    return o.str();
}

TEST_F(CaptionTest, GoldenCaptionLine) {
    std::string dump;
    Set_Caption_Text("Tor!");
    Set_Caption_Text("Ecke f\x81r Bayern");
    // At 25 pictures a second the roll takes 14 steps, so the picture drawn after this loop shows
    // the text at rest.
    for (int step = 1; step <= 14; ++step) {
        Draw_Caption();
        if (step == 1 || step == 6 || step == 13) dump += "roll " + std::to_string(step) + "\n" + picture(m_map);
    }
    Draw_Caption();
    dump += "idle\n" + picture(m_map);
    const std::string path = std::string(PROJECT_SOURCE_PATH) + "/qv57/match/tests/golden/caption_line.txt";
    std::ifstream in(path);
    // A missing golden file, or the variable being set, writes the picture and skips the test, so
    // nothing is compared in such a run.
    if (!in || std::getenv("QV57_GOLDEN_UPDATE")) {
        std::ofstream(path) << dump;
        GTEST_SKIP() << "golden caption written: " << path;
    }
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), dump);
}

TEST_F(CaptionTest, TheLineGoesBelowTheWindowAndTheFullScreenFramesIt) {
    ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
    ASSERT_TRUE(Screen_Open(640, 480, 16));
    // The pitch is in bytes, so rows are stepped on the byte pointer before the cast to pixels. A
    // failed lock reads as 0xFFFF.
    auto screen = [](int x, int y) {
        int32_t pitch = 0;
        const uint8_t* bits = Screen_Lock("t", &pitch, 0, 0, 640, 480);
        const uint16_t v = bits ? reinterpret_cast<const uint16_t*>(bits + y * pitch)[x] : 0xFFFF;
        Screen_Unlock("t");
        return v;
    };
    auto fill = [](uint16_t v) {
        int32_t pitch = 0;
        uint8_t* bits = Screen_Lock("t", &pitch, 0, 0, 640, 480);
        for (int y = 0; y < 480 && bits; ++y)
            for (int x = 0; x < 640; ++x) reinterpret_cast<uint16_t*>(bits + y * pitch)[x] = v;
        Screen_Unlock("t");
    };
    m_map.fill(0x7C1F);  // 5-5-5 magenta, 5-6-5 0xF81F on the screen
    Caption_Step = -1, Caption_Idle = 40;  // rolling out next: the line is cleared and copied
    Caption_Text[0] = 0;
    fill(0x1234);
    Scene_Window = 1;
    Caption_First_Picture = 1;
    Draw_Caption();
    EXPECT_EQ(screen(30, 328), 0xF81F) << "windowed: at (30, 328)";
    // The last pixel of the line: 408 columns and 14 rows from (30, 328) end at (437, 341). The
    // column just left of it must keep the old filling.
    EXPECT_EQ(screen(30 + 407, 328 + 13), 0xF81F);
    EXPECT_EQ(screen(29, 328), 0x1234);
    EXPECT_EQ(screen(10, 400), 0x1234) << "no bars with a window";
    fill(0x1234);
    m_map.fill(0x7C1F);
    Scene_Window = 0;
    Caption_First_Picture = 1;
    Caption_Step = -1, Caption_Idle = 40;
    Draw_Caption();
    EXPECT_EQ(screen(117, 398), 0xF81F) << "full screen: at (117, 398)";
    EXPECT_EQ(screen(0, 398), 0) << "the first picture's bars";
    EXPECT_EQ(screen(116, 411), 0);
    // The line covers columns 117 to 524, so the right bar starts at 117 + 408 = 525 and the left
    // one ends at 116. Row 397 above must stay as it was.
    EXPECT_EQ(screen(525, 398), 0);
    EXPECT_EQ(screen(639, 411), 0);
    EXPECT_EQ(screen(0, 397), 0x1234);
    fill(0x1234);
    m_map.fill(0x7C1F);
    Caption_Step = -1, Caption_Idle = 40;
    // Caption_First_Picture is not set again here, so the bars stay away only because the drawing
    // before has used the flag up.
    Draw_Caption();
    EXPECT_EQ(screen(0, 398), 0x1234) << "only on the first picture";
    // A still of the full-screen line for the eye.
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR")) {
        fill(0x2945);
        Caption_First_Picture = 1;
        Set_Caption_Text("Freistoss - Gro\xE1" "chance f\x81r M\x81nchen");
        for (int i = 0; i < 14; ++i) Draw_Caption();
        Draw_Caption();
        Wait_Vbl(1);
        host::saveScreenshot((std::filesystem::path(dir) / "caption_line.png").string());
    }
    // The display is released while its window still exists.
    DD_Release();
    Close_Main_Window();
}

}  // namespace
