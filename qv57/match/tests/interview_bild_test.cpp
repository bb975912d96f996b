// The press interview screen: standing icons, the question box's bottom limit, the portrait
// hover in the status line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "match/interviews.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"

namespace {

class InterviewScreen : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n = 182; n <= 211; ++n) drawn.push_back(n);
        drawn.push_back(887);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
    }
    void TearDown() override {
        Interview_Bild_Freigeben();
        ScreenTest::TearDown();
    }
    // Whether every opaque pixel of gauge picture n is on the screen at (x, y).
    static bool gauge_at(int n, int x, int y) {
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
    const uint8_t values[3] = {95, 0, 255};
    Tacho_Zeichnen(ScreenRP, 104, 350, values, 3);
    EXPECT_TRUE(gauge_at(194, 104, 350));
    EXPECT_TRUE(gauge_at(185, 194, 350));
    EXPECT_TRUE(gauge_at(205, 284, 350)) << "the highest step for bytes above 209";
    EXPECT_EQ(matchtest::pixel(ScreenRP, 374, 350), 0x1234) << "three values, three gauges";
    EXPECT_EQ(matchtest::pixel(ScreenRP, 104, 350), 0x1234) << "the gauge's corners are transparent";
    EXPECT_FALSE(gauge_at(186, 104, 350));
    Tacho_Zeichnen(nullptr, 0, 0, values, 3);
}

TEST_F(InterviewScreen, TheQuestionStopsAtItsBottomAndAHoveredFigureIsNamed) {
    Interview_Reporter = 1;
    Interview_Bild_Aufbauen();
    std::vector<uint16_t> below;
    for (int x = 120; x < 300; ++x) below.push_back(matchtest::pixel(ScreenRP, x, 252));
    std::string question;
    for (int i = 0; i < 40; ++i) question += "Warum verliert Ihre Mannschaft so oft? ";
    Interview_Frage_Zeigen(6, question.c_str());
    for (int x = 120; x < 300; ++x)
        EXPECT_EQ(matchtest::pixel(ScreenRP, x, 252), below[size_t(x - 120)]) << x;
    Interview_Frage_Zeigen(6, "Wie sehen Sie das Spiel?");
    Interview_Antworten_Zeigen("Wir haben gut gespielt.", "Der Schiedsrichter war schuld.",
                               "Kein Kommentar.");
    move(10, 10);
    EXPECT_EQ(Interview_Symbol_Zeigen(), -1);
    const uint16_t before = matchtest::pixel(ScreenRP, 300, 466);
    move(100 + 90 * 2 + 40, 376 + 40);
    EXPECT_EQ(Interview_Symbol_Zeigen(), 2);
    char line[120];
    std::snprintf(line, sizeof line, "@TL0004%s", Interview_Sprecher[2]);
    Interview_Statuszeile(line);
    keep("interview");
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 461, 440, 12, before), 0);
    move(10, 10);
    EXPECT_EQ(Interview_Symbol_Zeigen(), -1);
}

}  // namespace
