// The press interview screen: standing icons, the question box's bottom limit, the portrait
// hover in the status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/headless.h"

#include "league/spieldaten.h"
#include "match/interviews.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"

namespace {

// Draws the interview screen without a display and checks it by reading pixels back from ScreenRP.
// SetUp writes the alpha shapes and opens the two off-screen pages before a test builds the
// screen. The tests then place the pointer or hold the button and call the screen's functions,
// which answer with an index or -1. Background2RP serves as the picture without highlights, so a
// difference from it shows that something was drawn on top.
class InterviewScreen : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        // Both ends count: 182 to 184 are the answer cards, 185 to 205 the gauge steps, 207 the
        // figures and 208 to 211 the headers that the tests load by number.
        for (int n = 182; n <= 211; ++n) drawn.push_back(n);
        drawn.push_back(887);
        return drawn;
    }
    void SetUp() override {
        // The base goes first because m_root is used right after. A failed write leaves SetUp at
        // once: the pages stay unopened and the test body is skipped, but TearDown still runs.
        ScreenTest::SetUp();
        // The panel's shade and the answers' highlights.
        for (int n : {31, 33, 34, 35})
            ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / ("alpha" + std::to_string(n) + ".img"),
                                           datakit::qv57::alphaShapeImg(n)));
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
    }
    void TearDown() override {
        // The screen's own resources go before the base takes its surroundings down.
        Interview_Bild_Freigeben();
        ScreenTest::TearDown();
    }
    // Whether every opaque pixel of gauge picture n is on the screen at (x, y).
    static bool gauge_at(int n, int x, int y) {
        // The loaded picture belongs to this function and is freed below. Colour 0 counts as
        // transparent and is skipped; the count of opaque pixels keeps an entirely transparent
        // picture from passing as a match.
        RastPort* pic = Load_Gfx(n);
        if (!pic) return false;
        bool same = true;
        int opaque = 0;
        for (int j = 0; j < 25; ++j)
            for (int i = 0; i < 72; ++i) {
                const uint16_t c = matchtest::pixel(pic, i, j);
                if (c == 0) continue;
                ++opaque;
                same = same && c == matchtest::pixel(ScreenRP, x + i, y + j);
            }
        Free_RP(pic);
        return same && opaque > 0;
    }
};

TEST_F(InterviewScreen, StandingsPickTheirGaugeStep) {
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    // The expected pictures fit 185 + value / 10 with the step limited to 20: 95 gives 194, 0
    // gives 185, and 255 would give step 25 but stops at 205. The gauges stand 90 pixels apart, so
    // a fourth would begin at x 374.
    const uint8_t values[3] = {95, 0, 255};
    Tacho_Zeichnen(ScreenRP, 104, 350, values, 3);
    EXPECT_TRUE(gauge_at(194, 104, 350));
    EXPECT_TRUE(gauge_at(185, 194, 350));
    EXPECT_TRUE(gauge_at(205, 284, 350)) << "the highest step for bytes above 209";
    EXPECT_EQ(matchtest::pixel(ScreenRP, 374, 350), 0x1234) << "three values, three gauges";
    EXPECT_EQ(matchtest::pixel(ScreenRP, 104, 350), 0x1234) << "the gauge's corners are transparent";
    // The neighbouring step must not match, which shows that gauge_at can tell two steps apart.
    EXPECT_FALSE(gauge_at(186, 104, 350));
    Tacho_Zeichnen(nullptr, 0, 0, values, 3);
}

// The pictures show what they stand for: a face in each of the five figures' cells, answer
// cards pale under their dark print, a header of its own for each interviewer.
TEST_F(InterviewScreen, ThePicturesShowFiguresPaleAnswerCardsAndTheInterviewersHeaders) {
    // Adds up the three parts of a 5-6-5 pixel, each scaled to about 0-255. White gives 248 + 252
    // + 248 = 748, so the limit of 560 below is about three quarters of that.
    auto bright = [](uint16_t c) { return ((c >> 11) & 31) * 8 + ((c >> 5) & 63) * 4 + (c & 31) * 8; };
    RastPort* figures = Load_Gfx(207);
    ASSERT_NE(figures, nullptr);
    std::vector<uint64_t> cells;
    for (int i = 0; i < 5; ++i) {
        // The face's middle is skin: warm, red above blue.
        const uint16_t c = matchtest::pixel(figures, 80 * i + 40, 44);
        EXPECT_GT((c >> 11) & 31, (c & 31) + 4) << "figure " << i;
        cells.push_back(matchtest::area_hash(figures, 80 * i, 0, 80, 80));
    }
    Free_RP(figures);
    // std::unique drops only neighbouring equals, so the hashes must be sorted first; getting
    // end() back means no two were the same.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end()) << "five different figures";
    for (int n = 182; n <= 184; ++n) {
        RastPort* card = Load_Gfx(n);
        ASSERT_NE(card, nullptr);
        EXPECT_GT(bright(matchtest::pixel(card, 115, 40)), 560) << "answer card " << n;
        Free_RP(card);
    }
    std::vector<uint64_t> headers;
    for (int n = 208; n <= 211; ++n) {
        RastPort* header = Load_Gfx(n);
        ASSERT_NE(header, nullptr);
        headers.push_back(matchtest::area_hash(header, 0, 0, 416, 51));
        Free_RP(header);
    }
    std::sort(headers.begin(), headers.end());
    EXPECT_EQ(std::unique(headers.begin(), headers.end()), headers.end());
}

TEST_F(InterviewScreen, TheQuestionStopsAtItsBottomAndAHoveredFigureIsNamed) {
    Interview_Reporter = 1;
    Interview_Bild_Aufbauen();
    std::vector<uint16_t> below;
    // Row 252 is recorded after the build but before a question is shown, so the later comparison
    // catches text that runs down into it.
    for (int x = 120; x < 300; ++x) below.push_back(matchtest::pixel(ScreenRP, x, 252));
    std::string question;
    // Forty times 39 characters, 1560 in all, to overfill the box.
    for (int i = 0; i < 40; ++i) question += "Warum verliert Ihre Mannschaft so oft? ";
    Interview_Frage_Zeigen(6, question.c_str());
    for (int x = 120; x < 300; ++x)
        EXPECT_EQ(matchtest::pixel(ScreenRP, x, 252), below[size_t(x - 120)]) << x;
    // A short question replaces the long one, so the hash below covers the ordinary state of the
    // screen.
    Interview_Frage_Zeigen(6, "Wie sehen Sie das Spiel?");
    Interview_Antworten_Zeigen("Wir haben gut gespielt.", "Der Schiedsrichter war schuld.",
                               "Kein Kommentar.");
    move(10, 10);
    EXPECT_EQ(Interview_Symbol_Zeigen(), -1);
    // The empty status line's colour, taken before the name is written; the strip is later
    // searched for pixels that differ from it.
    const uint16_t before = matchtest::pixel(ScreenRP, 300, 466);
    // The icons stand 90 pixels apart from x 100, so the middle of icon 2 is at (320, 416).
    move(100 + 90 * 2 + 40, 376 + 40);
    EXPECT_EQ(Interview_Symbol_Zeigen(), 2);
    char line[120];
    std::snprintf(line, sizeof line, "@TL0004%s", Interview_Sprecher[2]);
    Interview_Statuszeile(line);
    keep("interview");
    // The hash covers the whole screen, so a change to a picture, the font or the layout alters
    // it. A failure prints the new value.
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), 0xcfbcf81b794ebcafull)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 461, 440, 12, before), 0);
    move(10, 10);
    EXPECT_EQ(Interview_Symbol_Zeigen(), -1);
}

TEST_F(InterviewScreen, ThePanelFadesInFiveStepsUnlessClickedOrFast) {
    Interview_Reporter = 0;
    // Frames presented while the screen is built: one a fade step.
    const auto frames = [] {
        // Counting the difference makes the result independent of frames presented earlier in the
        // test.
        const uint32_t before = host::headless::presentedFrames();
        Interview_Bild_Aufbauen();
        return host::headless::presentedFrames() - before;
    };
    // These settings are global and outlast the test, so they are put back at its end.
    const uint8_t kept[4] = {Spielfunktionen[6], Spielfunktionen[7], Spielfunktionen[8], Tabelle_Einflug_Erlaubt};
    Spielfunktionen[6] = Spielfunktionen[7] = Spielfunktionen[8] = 1;
    Tabelle_Einflug_Erlaubt = 1;
    // With the switches on there must be a transition to play, or the frame counts below would
    // compare nothing.
    ASSERT_NE(Tabelle_Transition(1), -1);
    const uint32_t faded = frames();
    const uint64_t shown = matchtest::area_hash(ScreenRP, 0, 0, 640, 480);
    Spielfunktionen[8] = 0;  // the fast tables
    const uint32_t fast = frames();
    EXPECT_EQ(faded, fast + 5);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), shown) << "the same panel at once";
    // A click held as the fade starts jumps to its end; the build waits for the release.
    Spielfunktionen[8] = 1;
    // The button is already down when the build begins. As the build waits for the release on this
    // thread, a second thread has to lift the button, or the test would hang.
    click(10, 10);
    std::thread up([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release();
    });
    const uint32_t clicked = frames();
    up.join();
    EXPECT_EQ(clicked, fast);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 0, 0, 640, 480), shown);
    Spielfunktionen[6] = kept[0], Spielfunktionen[7] = kept[1], Spielfunktionen[8] = kept[2];
    Tabelle_Einflug_Erlaubt = kept[3];
}

TEST_F(InterviewScreen, OnlyAClickOnAnAnswerChoosesItAndTheHoverHighlightsIt) {
    Interview_Reporter = 2;
    Interview_Bild_Aufbauen();
    Interview_Frage_Zeigen(7, "Wie sehen Sie das Spiel?");
    Interview_Antworten_Zeigen("Gut.", "Schlecht.", "Kein Kommentar.");
    // True when the area holds exactly what the background page holds there, that is, no
    // highlight.
    const auto same_as_back = [](int x, int y, int w, int h) {
        return matchtest::area_hash(ScreenRP, x, y, w, h) == matchtest::area_hash(Background2RP, x, y, w, h);
    };
    click(200, 200);  // beside the answers
    EXPECT_EQ(Interview_Antwort_Waehlen(), -1);
    release();
    // The pointer position, the expected answer and the highlighted area as x, y, width and
    // height. For answer 0, (430, 120) lies within 309-564 by 71-170.
    struct Case {
        int x, y, answer;
        int area[4];
    } cases[] = {{430, 120, 0, {309, 71, 256, 100}}, {430, 210, 1, {303, 172, 259, 100}}, {430, 320, 2, {302, 272, 260, 79}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The pointer arrives with the button up, since the release below ends the previous click;
        // a button still held would choose at once.
        move(c.x, c.y);
        EXPECT_EQ(Interview_Antwort_Waehlen(), -1) << "hovering chooses nothing";
        EXPECT_FALSE(same_as_back(c.area[0], c.area[1], c.area[2], c.area[3])) << "but highlights";
        click(c.x, c.y);
        EXPECT_EQ(Interview_Antwort_Waehlen(), c.answer);
        release();
    }
    move(200, 200);
    EXPECT_EQ(Interview_Antwort_Waehlen(), -1);
    // This rectangle encloses all three areas: x 302 to 564, y 71 to 350.
    EXPECT_TRUE(same_as_back(302, 71, 263, 280)) << "leaving the answers takes the highlight off";
}

}  // namespace
