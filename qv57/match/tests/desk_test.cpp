// The turn screen's desk on a headless screen: its elements where the layout puts them, sized by
// their texts, dragged under the desk's limits and to the top, the money bar's slider and the
// icon row. With HOST_SCREENSHOT_DIR set the desk is written as a PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "match/desk.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/tests/screen_fixture.h"
#include "menus/fenster.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

using matchtest::differing;
using matchtest::pixel;

class Desk : public matchtest::ScreenTest {
protected:
    // The pictures the desk needs on top of those the base fixture provides; 887 is the background
    // that SetUp loads.
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {437, 439, 440, 441, 442, 443, 446, 887}) drawn.push_back(n);
        for (int n = 929; n <= 944; ++n) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // Positions and levels are global and the drags change them, so each test starts from the
        // default layout and TearDown restores it.
        Fenster_Grundlayout();
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        ASSERT_TRUE(BackgroundRP && Background2RP);
        // Only BackgroundRP gets the bare desk. The elements are drawn on Background2RP, so
        // comparing the two shows what was added.
        Load_Gfx_Into(BackgroundRP, 887);
        Aktueller_Manager = 0;
        Gegner_Heute = human() + 1;
        Spielart_Heute = 0;
        Manager_Auswaerts[0] = 0;
    }
    void TearDown() override {
        Gegner_Heute = -1;
        Fenster_Grundlayout();
        ScreenTest::TearDown();
    }
    // Presses the left button at (x, y), then moves to (tx, ty) and lets go while `run` runs.
    template <typename F>
    static auto dragged(int x, int y, int tx, int ty, F run) {
        // The press comes before run(), so the button is already down when the tested call first
        // looks. That call then holds the test's thread, which is why move and release come from a
        // second one. The pauses give it time to notice each step.
        click(x, y);
        std::thread player([tx, ty] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            move(tx, ty);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            release();
        });
        auto result = run();
        // The thread is joined before the result goes back, so no late release can reach the next
        // drag.
        player.join();
        release();
        return result;
    }
    static int strength(uint16_t club) {
        uint16_t s = 0;
        uint8_t n = 0;
        Mannschaftsstaerke(club, 0x1FF, &s, &n);
        return s;
    }
    // A text element is two pixels wider than its text in this font.
    static int32_t text_size(const std::string& text) { return int32_t(Text_Width(Helv09, text.c_str())) + 2; }
};

TEST_F(Desk, TheElementsLieWhereTheLayoutPutsThemAndTextsTakeTheirSize) {
    const int32_t places[14][2] = {{440, 40},  {446, 140}, {216, 278}, {296, 294}, {140, 42},
                                   {296, 320}, {408, 156}, {220, 172}, {150, 368}, {64, 246},
                                   {276, 40},  {68, 120},  {218, 226}, {218, 226}};
    for (int n = 0; n < 14; ++n) {
        EXPECT_EQ(Fenster_Lesen(n).x, places[n][0]) << n;
        EXPECT_EQ(Fenster_Lesen(n).y, places[n][1]) << n;
        EXPECT_TRUE(Fenster_Lesen(n).shown) << n;
    }
    EXPECT_EQ(Fenster_Lesen(3).w, -1) << "sized by its text when drawn";
    Desk_Zeichnen();
    EXPECT_EQ(Fenster_Lesen(3).w, text_size(Team_Name_Text(Gegner_Heute)));
    EXPECT_EQ(Fenster_Lesen(1).w, text_size(Manager_Name(0)));
    // The height without any results. Each result adds 14, as the test without an opponent shows.
    EXPECT_EQ(Fenster_Lesen(8).h, 48) << "no results yet";
    // Drawn over the desk: the opponent's crest and the calendar sheet are there.
    EXPECT_GT(differing(Background2RP, 224, 286, 56, 56, pixel(BackgroundRP, 224, 286)), 100);
    // Counts the pixels that differ from the bare desk's colour at the corner, so a missing sheet
    // gives far fewer than 1000.
    EXPECT_GT(differing(Background2RP, 140, 42, 108, 76, pixel(BackgroundRP, 140, 42)), 1000);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    keep("desk");
}

TEST_F(Desk, BeforeTheFirstMatchdayThePlaceIsLeftOut) {
    const uint16_t opponent = uint16_t(Gegner_Heute);
    // The first half depends on a league that has not started, so this is made sure before
    // drawing.
    ASSERT_EQ(Liga_Spieltag[Get_Liga(opponent)], 0);
    Desk_Zeichnen();
    EXPECT_EQ(Fenster_Lesen(5).w, text_size(std::string(Text(1214)) + std::to_string(strength(opponent))));
    // From the first matchday on, the line begins with the place. Get_Tabellenplatz counts from 0,
    // so 1 is added for the text.
    Liga_Spieltag[Get_Liga(opponent)] = 1;
    const int32_t place = Get_Tabellenplatz(opponent);
    Desk_Zeichnen();
    EXPECT_EQ(Fenster_Lesen(5).w, text_size(std::to_string(place + 1) + Text(1213) + Text(1214) +
                                            std::to_string(strength(opponent))));
}

TEST_F(Desk, ADragStopsAtTheDesksBottomAndLeavesTheElementOnTop) {
    Desk_Zeichnen();
    const Fenster_Eintrag card = Fenster_Lesen(10);
    // The pointer goes down by 410, which would put the card's top at 450. It stops where its
    // lower edge meets 440, and x stays because the pointer keeps its column.
    dragged(300, 60, 300, 470, [] { return Desk_Ziehen(); });
    const Fenster_Eintrag now = Fenster_Lesen(10);
    EXPECT_EQ(now.y + now.h, 440);
    EXPECT_EQ(now.x, card.x);
    for (int n = 0; n < 14; ++n) {
        if (n == 10) continue;
        EXPECT_LT(Fenster_Lesen(n).level, now.level) << n;
    }
    // The levels stay a gapless order: raising one element lowers those that were above it by one
    // and leaves those below alone.
    EXPECT_EQ(Fenster_Lesen(11).level, 10) << "the levels above moved down";
    EXPECT_EQ(Fenster_Lesen(9).level, 9);
}

TEST_F(Desk, TheTopmostOfTwoOverlappingElementsIsDraggedAndStaysOnTop) {
    Desk_Zeichnen();
    // The gauge lies on the past meetings; it is above them, so it goes.
    Fenster_Eintrag gauge = Fenster_Lesen(13);
    // The gauge and the past meetings share the same place, so only the level decides which of
    // them a press takes.
    gauge.level = 13;
    Fenster_Schreiben(13, gauge);
    // The element moves by the pointer's way, 100 right and 100 up: from (218,226) to (318,126).
    dragged(230, 230, 330, 130, [] { return Desk_Ziehen(); });
    EXPECT_EQ(Fenster_Lesen(13).x, 318);
    EXPECT_EQ(Fenster_Lesen(13).y, 126);
    EXPECT_EQ(Fenster_Lesen(12).x, 218) << "the one below stays";
    EXPECT_EQ(Fenster_Lesen(13).level, 13);
    // Now the past meetings are the topmost at that place.
    dragged(230, 230, 240, 240, [] { return Desk_Ziehen(); });
    // The gauge has been dragged away, so the press now finds the past meetings. They move by 10
    // to 228 and take level 13, pushing the gauge down to 12.
    EXPECT_EQ(Fenster_Lesen(12).x, 228);
    EXPECT_EQ(Fenster_Lesen(12).level, 13);
    EXPECT_EQ(Fenster_Lesen(13).level, 12);
    EXPECT_EQ(Desk_Ziehen(), -1) << "nothing without a button";
}

TEST_F(Desk, TheSliderKeepsToFiveToThirtyFive) {
    Desk_Zeichnen();
    struct Case {
        int to_x;
        int32_t value;
    } cases[] = {{10, 5}, {600, 35}, {130, 15}, {90, 5}};
    // 10 and 600 run into the two ends, 130 lies between them. The value is both returned and
    // stored for the manager, and the last case leaves the 5 that the press outside the bar must
    // not change.
    for (const Case& c : cases) {
        EXPECT_EQ(dragged(150, 200, c.to_x, 200, [] { return Desk_Schieber(); }), c.value) << c.to_x;
        EXPECT_EQ(Manager_Daten[0][DK::Schieber], c.value);
    }
    // A press outside the bar area leaves the slider.
    EXPECT_EQ(dragged(70, 130, 600, 200, [] { return Desk_Schieber(); }), 5);
}

TEST_F(Desk, TheIconRowDimsTheElementsOffTheDesk) {
    Desk_Icons_Zeigen();
    // The icons start at x 32 and are 36 pixels apart, so icon 14 begins at 32 + 504 = 536. The
    // samples are taken four pixels inside an icon.
    const uint16_t lit = pixel(ScreenRP, 32 + 4, 428 + 4);
    const uint16_t load = pixel(ScreenRP, 32 + 36 * 14 + 4, 428 + 4);
    for (int n : {4, 14}) {
        Fenster_Eintrag e = Fenster_Lesen(n);
        e.shown = 0;
        Fenster_Schreiben(n, e);
    }
    Desk_Icons_Zeigen();
    EXPECT_NE(pixel(ScreenRP, 32 + 4, 428 + 4), lit) << "icon 0 stands for the calendar sheet";
    EXPECT_EQ(pixel(ScreenRP, 32 + 36 * 14 + 4, 428 + 4), load) << "icons 14 and 15 are never dimmed";
    keep("desk_icons");
    // A click chooses the icon it is let go over; the right button none.
    click(32 + 36 * 3 + 10, 440);
    // The choice falls on release, so a second thread lets the button go while Desk_Icon_Waehlen
    // waits.
    std::thread player([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release();
    });
    EXPECT_EQ(Desk_Icon_Waehlen(), 3);
    player.join();
    click(300, 300, 1);
    std::thread right([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release();
    });
    EXPECT_EQ(Desk_Icon_Waehlen(), -1);
    right.join();
}

TEST_F(Desk, WithoutAnOpponentThePastMeetingsAreLeftOutAndTheResultsGrow) {
    Gegner_Heute = -1;
    // The list holds pairs of clubs, two bytes each. Here the human club plays once at home and
    // once away, and the third pair, 0 and 0, ends the list.
    Manager_U16_Setzen(0, MR::Letzte_Paarungen, human());
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 2, uint16_t(human() + 1));
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 4, uint16_t(human() + 2));
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 6, human());
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 8, 0);
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 10, 0);
    Desk_Zeichnen();
    // Both surfaces are counted against the same colour, so a difference of 0 means that the area
    // holds as many other pixels as the bare desk does.
    EXPECT_EQ(differing(Background2RP, 300, 232, 260, 40, 0) - differing(BackgroundRP, 300, 232, 260, 40, 0), 0)
        << "nothing where the past meetings lie";
    EXPECT_EQ(Fenster_Lesen(3).w, 0) << "no opponent's name";
    EXPECT_EQ(Fenster_Lesen(8).h, 48 + 2 * 14) << "two results, the list ends at a pair of equal clubs";
}

// The lines of the results lie on a white band; each score must read on it.
TEST_F(Desk, TheLastResultsShowTheirScoresOnTheWhiteBand) {
    Manager_U16_Setzen(0, MR::Letzte_Paarungen, human());
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 2, uint16_t(human() + 1));
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 4, 0);
    Manager_U16_Setzen(0, MR::Letzte_Paarungen + 6, 0);
    // One byte holds both scores: the low half is the first number and the high half the second,
    // so 0x21 reads 1:2.
    Manager_Daten[0][MR::Letzte_Ergebnisse] = 0x21;
    RastPort* results = Desk_Element_Bild(8);
    ASSERT_NE(results, nullptr);
    // The score's place at 304 in the first line, below the heading band.
    EXPECT_GT(differing(results, 8 + 300, 8 + 20, 36, 14, uint16_t(Colour_Table[25])), 10) << "the score 1:2";
    // The picture is handed over to the caller, who has to free it.
    Free_RP(results);
}

}  // namespace
