// The television sports report: the event lines, the ticker's run (to length + 4, fast after a
// click or for a club nobody follows, at most 30 lines, the last 12 shown), a stored chance's
// parked pictures, the opening's music and logo, and the report after a headless match day.
// With HOST_SCREENSHOT_DIR set the four screens are written as pictures.
#include "match/fernsehbericht.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "datakit/audio.h"
#include "league/spieldaten.h"
#include "match/aufstellung_zeigen.h"
#include "match/hooks.h"
#include "match/match_dienste.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/regions.h"
#include "platform/media/cd_audio.h"
#include "platform/system/memory.h"
#include "platform/tests/log_lines.h"

namespace {

using matchtest::pixel;

// Feeds hand-made match events to the television report and checks the text lines, the ticker's
// stored lines and the pixels it leaves on the screen. The helpers goal(), card() and chance()
// build events, events() hands them over as the global list, and ticker() runs the report on them
// to its end. The ticker turns events into TV_Zeilen entries and frees the list, so a test must
// supply a new one for each run that needs events. Further tests cover the opening, the day's
// eleven, the summary and a complete match day.
TV_Szene goal(int minute, int side, uint32_t scorer, uint32_t provider, int kind = 1) {
    return TV_Szene{uint8_t(minute), uint8_t(side), 1, 0, 0, uint8_t(kind), 0, scorer, provider};
}
// Yellow and red are separate flags; both set together make the yellow-red card, line kind 5.
TV_Szene card(int minute, int side, uint32_t player, bool yellow, bool red) {
    return TV_Szene{uint8_t(minute), uint8_t(side), 0, uint8_t(yellow), uint8_t(red), 0, 0, player, Kein_Spieler};
}
// A stored chance is one the ticker interrupts itself for, parking its pictures; an unstored one
// leaves no line.
TV_Szene chance(int minute, int side, uint32_t player, int kind, bool stored) {
    return TV_Szene{uint8_t(minute), uint8_t(side), 0, 0, 0, uint8_t(kind), uint8_t(stored), player, Kein_Spieler};
}

class TvLines : public matchtest::MatchTest {};

TEST_F(TvLines, AGoalLineNamesTheProviderOrTheKindOfTheChance) {
    const std::string a = Spieler_Name_Text(10), b = Spieler_Name_Text(11);
    // The away goals stand before the home goals in the initialisers, so 2, 3 prints as 3:2. A
    // column is four characters wide and the text follows without a gap: "@TR 24012.Min." is
    // column 240 and then "12.Min.". Side 1 uses the same layout moved 244 to the right, and kinds
    // 0 and 6 give an empty text.
    struct Case {
        TV_Zeile line;
        std::string text;
    } cases[] = {
        {{2, 1, 0, 0, 1, 12, {0, 0}, 10, 11}, "@TL  221:0@TL  52" + a + " (" + b + ") @TR 24012.Min."},
        {{2, 4, 1, 1, 1, 77, {0, 0}, 10, Kein_Spieler}, "@TL 2661:1@TL 296" + a + " (Elfmeter) @TR 48477.Min."},
        {{1, 3, 0, 0, 1, 5, {0, 0}, 10, Kein_Spieler}, "@TL  221:0@TL  52" + a + " (Freisto\xE1) @TR 2405.Min."},
        {{2, 1, 0, 2, 3, 88, {0, 0}, 10, Kein_Spieler}, "@TL  223:2@TL  52" + a + " (---) @TR 24088.Min."},
        {{3, 0, 1, 0, 0, 9, {0, 0}, 10, Kein_Spieler}, "@TL 266Gelbe Karte " + a + " @TR 4849.Min."},
        {{4, 0, 0, 0, 0, 9, {0, 0}, 10, Kein_Spieler}, "@TL  22Rote Karte " + a + " @TR 2409.Min."},
        {{5, 0, 0, 0, 0, 9, {0, 0}, 10, Kein_Spieler}, "@TL  22Gelb-Rote Karte " + a + " @TR 2409.Min."},
        {{0, 0, 0, 0, 0, 9, {0, 0}, 10, Kein_Spieler}, ""},
        {{6, 0, 0, 0, 0, 9, {0, 0}, 10, Kein_Spieler}, ""},
    };
    for (const Case& c : cases) {
        char text[200];
        TV_Zeile_Text(c.line, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << int(c.line.art);
    }
}

class TvReport : public matchtest::ScreenTest {
protected:
    // The base class's pictures are kept and the report's own added, so both sets are there for
    // the drawing code.
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {529, 539, 540, 541, 542, 543, 547, 548, 886}) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // The ticker parks its screen copies in this folder.
        std::filesystem::create_directories(m_root / "tmp");
        Fast_Forward_Count = 1;  // nobody to click the screens away
        Einstellungen[71] = 0;   // the ticker's tempo delay
        Einstellungen[42] = 0;   // every match animated
        // With no favourites set, a test decides for itself whether a club is followed.
        std::fill(&Manager_Favoriten[0][0], &Manager_Favoriten[0][0] + 5 * Favoriten_Anzahl, Kein_Verein);
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        m_home = human();
        m_away = uint16_t(m_home + 1);
    }
    void TearDown() override {
        Fast_Forward_Count = 0;
        Low_Memory_Mode = 0;
        // A test that never reached the ticker can leave its event list behind. It is freed here
        // and the pointer cleared so the next test starts without events.
        if (TV_Ereignisse) M_Free(TV_Ereignisse);
        TV_Ereignisse = nullptr;
        TV_Ereignisse_Anzahl = 0;
        TV_Bericht_Freigeben();
        CD_Release();
        ScreenTest::TearDown();
    }
    void events(const std::vector<TV_Szene>& list) {
        // The list has to come from M_Alloc because the ticker takes it over and frees it; a
        // vector's own storage could not be handed in.
        TV_Ereignisse = static_cast<TV_Szene*>(M_Alloc(int32_t(sizeof(TV_Szene) * list.size())));
        ASSERT_NE(TV_Ereignisse, nullptr);
        std::memcpy(TV_Ereignisse, list.data(), sizeof(TV_Szene) * list.size());
        TV_Ereignisse_Anzahl = int32_t(list.size());
    }
    void ticker(int length = 90) { Spiel_Ticker("Stadion am See", 23456, m_home, m_away, length); }
    /// Whether the time bar's head was drawn at a minute (and left standing: the last one).
    static bool head_at(int minute) {
        // A minute is 3.6 pixels wide, cut to whole pixels. Minute 94 gives 94 * 36 / 10 = 338 and
        // so x = TV_Ticker_X + 387, while minutes 93 and 95 land at 383 and 391, far enough apart
        // to tell the heads from each other.
        return pixel(ScreenRP, TV_Ticker_X + minute * 36 / 10 + 48 + 1, TV_Ticker_Y + 190 + 1) ==
               uint16_t(Colour_Table[27]);
    }
    std::filesystem::path tmp(const char* name) const { return m_root / "tmp" / name; }
    uint16_t m_home = 0, m_away = 0;
};

TEST_F(TvReport, AMatchWithoutEventsRunsToLengthPlusFourAndEndsAtNilNil) {
    ticker(90);
    EXPECT_TRUE(head_at(94));
    EXPECT_FALSE(head_at(93)) << "each minute restores the ticker first";
    EXPECT_FALSE(head_at(95));
    EXPECT_EQ(TV_Zeilen_Anzahl, 0);
    EXPECT_EQ(TV_Ereignisse, nullptr);
    // The score panel shows 0:0: the two zeros and the colon, nothing else.
    const uint16_t ground = pixel(BackgroundRP, 190 + 2, 54 + 2);
    EXPECT_EQ(pixel(ScreenRP, 192, 56), ground);
    EXPECT_GT(matchtest::differing(ScreenRP, 190 + 82, 54, 96, 56, ground), 200);
    keep("fernsehbericht_ticker_leer");
}

TEST_F(TvReport, AClubNobodyFollowsIsTickedFastUnlessEveryMatchIsAnimated) {
    struct Case {
        uint8_t every;
        bool favourite;
        // The fast ticker draws no time bar head, so a missing head at 45 + 4 shows that the match
        // was not animated. The favourite sits at index 3, which a search of the first entry alone
        // would miss.
        bool animated;
    } cases[] = {{0, false, true}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        Einstellungen[42] = c.every;
        Manager_Favoriten[Aktueller_Manager][3] = c.favourite ? m_home : Kein_Verein;
        ticker(45);
        EXPECT_EQ(head_at(49), c.animated) << int(c.every) << c.favourite;
    }
}

TEST_F(TvReport, GoalsAndCardsMakeTheirLinesAndAMissedChanceNone) {
    // Six events make five lines because the missed chance at minute 40 leaves none.
    events({goal(10, 0, 100, 101), card(20, 1, 200, true, false), card(30, 0, 102, true, true),
            card(35, 1, 201, false, true), chance(40, 0, 103, 4, false), goal(50, 1, 202, Kein_Spieler, 4)});
    ticker(90);
    struct Want {
        // The score in a line is the running one at that moment: the cards after the goal in
        // minute 10 carry 1:0, and the away goal in minute 50 makes it 1:1.
        uint8_t art, seite, heim, gast, minute;
        uint32_t spieler;
    } want[] = {{2, 0, 1, 0, 10, 100}, {3, 1, 1, 0, 20, 200}, {5, 0, 1, 0, 30, 102}, {4, 1, 1, 0, 35, 201},
                {2, 1, 1, 1, 50, 202}};
    ASSERT_EQ(TV_Zeilen_Anzahl, 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TV_Zeilen[i].art, want[i].art);
        EXPECT_EQ(TV_Zeilen[i].seite, want[i].seite);
        EXPECT_EQ(TV_Zeilen[i].tore_heim, want[i].heim);
        EXPECT_EQ(TV_Zeilen[i].tore_gast, want[i].gast);
        EXPECT_EQ(TV_Zeilen[i].minute, want[i].minute);
        EXPECT_EQ(TV_Zeilen[i].spieler, want[i].spieler);
    }
    EXPECT_EQ(TV_Zeilen[4].chance, 4) << "the penalty goal keeps its kind";
    EXPECT_EQ(TV_Ereignisse, nullptr) << "the ticker frees the caller's list";
    keep("fernsehbericht_ticker");
    // The hash covers the whole screen, so any changed pixel fails it; the message prints the new
    // value.
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0x569f57e885e8ec89ull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
}

TEST_F(TvReport, AtMostThirtyLinesAndTheListShowsTheLastTwelve) {
    Einstellungen[42] = 1;
    std::vector<TV_Szene> many;
    // The goals fall in minutes 2, 4 and so on to 70. The thirtieth, in minute 60, is the last to
    // get a line, and later ones are dropped rather than pushing out the first.
    for (int k = 0; k < 35; ++k) many.push_back(goal(2 + 2 * k, 0, 100, Kein_Spieler));
    events(many);
    ticker(90);
    ASSERT_EQ(TV_Zeilen_Anzahl, 30);
    EXPECT_EQ(TV_Zeilen[29].tore_heim, 30);
    // Only the first of 13 lines says anything: it is not shown. Of 12 it is.
    RastPort* ground = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, 16);
    RastPort* list = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, 16);
    ASSERT_TRUE(ground && list);
    // The ground and the cleared list have the same single colour, so copying the ground back
    // changes nothing and a differing pixel can only come from a line of text.
    Bar(ground, 0, 0, TV_Ticker_W, TV_Ticker_H, 0x1234);
    for (int count : {13, 12}) {
        // Kind 2 is a goal line and kind 0 prints nothing. With 13 lines the list starts at index
        // 1 and stays blank; with 12 it starts at index 0 and shows the goal.
        for (int i = 0; i < count; ++i) TV_Zeilen[i].art = i == 0 ? 2 : 0;
        TV_Zeilen_Anzahl = count;
        Bar(list, 0, 0, TV_Ticker_W, TV_Ticker_H, 0x1234);
        Ereignis_Liste(list, ground);
        EXPECT_EQ(matchtest::differing(list, 0, 0, TV_Ticker_W, TV_Ticker_H, 0x1234) > 0, count == 12) << count;
    }
    Free_RP(ground);
    Free_RP(list);
}

TEST_F(TvReport, AClickFinishesTheTickerAtOnceWithoutItsScenes) {
    events({chance(60, 0, 100, 3, true), goal(70, 1, 200, Kein_Spieler)});
    // The click is waiting before the ticker starts, so the run is cut short from the beginning.
    // Both events must still be worked through: the goal gets its line, while the stored chance
    // plays no scene.
    click(320, 240);
    std::atomic<bool> done{false};
    // ticker() blocks this thread until the button is released, so the release has to come from
    // another one.
    std::thread player([&done] {
        // The ticker waits for the button's release at its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        release();
        while (!done) std::this_thread::yield();
    });
    ticker(90);
    // The helper thread loops until this flag is set; joining first would wait for ever.
    done = true;
    player.join();
    EXPECT_FALSE(std::filesystem::exists(tmp("HG.tmp"))) << "no scene played";
    EXPECT_FALSE(head_at(94)) << "no minute drawn";
    ASSERT_EQ(TV_Zeilen_Anzahl, 1);
    EXPECT_EQ(TV_Zeilen[0].tore_gast, 1);
    // The goal's symbol is on the screen all the same.
    const int x = TV_Ticker_X + 70 * 36 / 10 + 39, y = TV_Ticker_Y + 36 + 172;
    EXPECT_GT(matchtest::differing(ScreenRP, x, y, 18, 18, pixel(Background2RP, x, y)), 20);
}

TEST_F(TvReport, AStoredChanceParksThePicturesAndReadsThemBack) {
    Low_Memory_Mode = 1;  // no scene is played, the pictures are parked all the same
    // The log is captured before the ticker runs, so the check below can show that no scene was
    // reported.
    const qv57test::Log_Lines log("match:debug");
    events({chance(5, 1, 200, 3, true)});
    ticker(20);
    ASSERT_TRUE(std::filesystem::exists(tmp("HG.tmp")));
    EXPECT_EQ(std::filesystem::file_size(tmp("HG.tmp")), 243840u);
    // 614400 bytes are one full screen of 640 * 480 pixels at two bytes each.
    for (const char* name : {"GHG.tmp", "RHG.tmp", "SHG.tmp"}) EXPECT_EQ(std::filesystem::file_size(tmp(name)), 614400u) << name;
    EXPECT_TRUE(log.with("3-D scene of ").empty());
    // The pictures came back: the clubs' crests and names stand again, the ticker ran on.
    EXPECT_TRUE(head_at(24));
    // The crest's area is compared with a background pixel just outside it; if the parked screen
    // had not been read back, the crest could be missing there.
    EXPECT_GT(matchtest::differing(ScreenRP, 140, 52, 50, 50, pixel(BackgroundRP, 139, 51)), 200);
}

TEST_F(TvReport, TheOpeningPlaysTrackThreeAndRunsTheLogo) {
    struct Case {
        uint8_t music_off;
        int32_t track;
    } cases[] = {{0, 3}, {1, -1}};
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", {3, 3, 3, 3, 3, 3}, {22050, 16, 1}));
    for (const Case& c : cases) {
        // The track is set to -1 before each start, so with the music off it must still be -1
        // afterwards, and with it on the value must come from this start.
        CD_Last_Track = -1;
        Optionen_Sound[3] = c.music_off;
        TV_Bericht_Start(0);
        EXPECT_EQ(CD_Last_Track, c.track > 0 ? CD_Base_Track + c.track : -1);
        EXPECT_EQ(TV_Bericht_Animation, 0);
        EXPECT_EQ(Anim_Slots[0].frame_count, 63);
        EXPECT_EQ(Anim_Slots[0].w, 80);
        EXPECT_EQ(Anim_Slots[0].stride, 80);
        EXPECT_STREQ(Hintergrund_Name, "sptvba1.all");
        TV_Bericht_Freigeben();
        EXPECT_FALSE(Anim_Slots[0].active);
    }
    Optionen_Sound[3] = 0;
    // The loop released the report each time, so it is started once more to have a running logo
    // for the picture.
    TV_Bericht_Start(0);
    // The pointer thread steps the logo.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    keep("fernsehbericht_eroeffnung");
    const Anim_Slot& logo = Anim_Slots[0];
    // Which logo frame is showing after the wait depends on timing, so its rectangle is left out
    // of the hash.
    const int skip[4] = {logo.x, logo.y, logo.w, logo.h};
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480, skip), 0x9452af736f8c40c7ull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480, skip);
}

TEST_F(TvReport, TheElevenAndTheSummaryAreDrawnOverTheBackground) {
    TV_Elf_Eintrag eleven[11];
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    // The clubs cycle through three neighbours to give different crests, while the players all
    // come from the home squad. The mask strips the flags above the 12-bit player number.
    for (int i = 0; i < 11; ++i) eleven[i] = TV_Elf_Eintrag{uint16_t(m_home + i % 3), uint16_t(Kader_Slots[first + i] & 0x0FFF)};
    Elf_Des_Tages(eleven);
    // Every place has its crest and portrait.
    const int xs[11] = {120, 268, 430, 32, 188, 336, 482, 120, 268, 430, 272};
    const int ys[11] = {75, 75, 76, 154, 154, 154, 154, 236, 236, 236, 316};
    for (int i = 0; i < 11; ++i)
        EXPECT_GT(matchtest::differing(ScreenRP, xs[i] + 58, ys[i], 54, 56, pixel(BackgroundRP, xs[i] + 58, ys[i])), 100) << i;
    keep("fernsehbericht_elf_des_tages");
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0x09eda99b1e23c555ull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
    Spieltag_Uebersicht("1. Liga", 7, 1, 123456, 29);
    // The reference pixel lies one step outside the area. More than 5000 of its 24192 pixels must
    // differ from that colour.
    EXPECT_GT(matchtest::differing(ScreenRP, 78, 106, 216, 112, pixel(BackgroundRP, 77, 105)), 5000);
    EXPECT_NE(pixel(ScreenRP, 320, 430), pixel(BackgroundRP, 320, 430)) << "the bottom bar";
    keep("fernsehbericht_uebersicht");
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0x17b179d741b8a8acull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
}

TEST_F(TvReport, AHeadlessMatchDayShowsTheReportAfterTheDay) {
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", {3, 3, 3, 3, 3, 3}, {22050, 16, 1}));
    leagueDay();
    // No club is a favourite after SetUp, so the day's matches need not be animated.
    Einstellungen[42] = 1;
    // Cleared first, so that track 3 afterwards can only have been started by this match day.
    CD_Last_Track = -1;
    Spieltag();
    EXPECT_STREQ(Hintergrund_Name, "sptvba1.all");
    EXPECT_EQ(CD_Last_Track, CD_Base_Track + 3);
    EXPECT_EQ(TV_Ereignisse, nullptr);
    // TV_Bericht_Start leaves 0 here, so -1 shows that the report was started and then released
    // again, although the background name still stands.
    EXPECT_EQ(TV_Bericht_Animation, -1) << "the report is released with the results display";
}

}  // namespace
