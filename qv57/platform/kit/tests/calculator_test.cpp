// The calculator: its suggestions, typed and clicked keys, the minimum and maximum, cancelling,
// the suggestion fields, dragging the panel, and its refusal without its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/calculator.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/shell.h"

namespace {

using kittest::KitTest;
using kittest::MoveTo;
using kittest::Player;
using qv57test::Pixel16;

class CalculatorTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RastPort* back = Pattern(0x2104);
        Blit(back, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(back);
        Rechner_X = 218, Rechner_Y = 148;
        MoveTo(620, 20);
        Input.key = -1;
    }
    // The title bar's colour at a point of the bar away from the title.
    static constexpr uint16_t kTitleBar = (30 >> 3) << 11 | (40 >> 2) << 5 | (110 >> 3);
    // Waits until the panel is on the screen.
    static bool PanelShown(Player& p) {
        return p.Until([] { return Player::Shown(Rechner_X + 190, Rechner_Y + 8) == kTitleBar; });
    }
    static void Type(Player& p, const std::vector<int32_t>& keys) {
        for (int32_t k : keys) {
            p.Key(k);
            p.Until([] { return Pending_Key == -1; });
        }
    }
    // A click; the release is waited for unless the click closes the panel (no one polls then).
    static void ClickAt(Player& p, int32_t x, int32_t y, int button, bool closes = false) {
        MoveTo(x, y);
        p.Polled(0);
        p.Button(button, true);
        p.Polled(button == 0 ? 1 : 2);
        p.Button(button, false);
        if (!closes) p.Polled(0);
    }
};

TEST_F(CalculatorTest, SuggestionsFollowTheTwoAutomaticRules) {
    int32_t f[8];
    Rechner_Vorschlaege(0, 700, -2, 0, 0, 0, f);
    EXPECT_EQ(std::vector<int32_t>(f, f + 8), (std::vector<int32_t>{100, 200, 300, 400, 500, 600, 0, 700}));
    Rechner_Vorschlaege(0, 1000000, -1, 100, 0, 4567, f);
    EXPECT_EQ(std::vector<int32_t>(f, f + 8), (std::vector<int32_t>{3300, 3700, 4100, 4500, 4900, 5300, 0, 1000000}));
    // Values above the maximum cannot be picked; values below the minimum are raised to it.
    Rechner_Vorschlaege(3500, 4600, -1, 100, 0, 4567, f);
    EXPECT_EQ(std::vector<int32_t>(f, f + 8), (std::vector<int32_t>{3500, 3700, 4100, 4500, -2, -2, 3500, 4600}));
    // Bit 30 of the maximum is a flag, and the maximum is limited to 99,999,999.
    Rechner_Vorschlaege(0, (1 << 30) | 500, 10, 1, 50, 0, f);
    EXPECT_EQ(f[7], 500);
    Rechner_Vorschlaege(0, 2000000000, 10, 2, 5, 0, f);
    EXPECT_EQ(f[7], 99999999);
    EXPECT_EQ(std::vector<int32_t>(f, f + 4), (std::vector<int32_t>{10, 25, 55, 115}));
}

TEST_F(CalculatorTest, TypedDigitsAndEnterGiveTheValue) {
    int32_t result = 0;
    {
        Player player([](Player& p) {
            if (!PanelShown(p)) return;
            Type(p, {'1', '2', '3', '4', 8, '5', 13});
        });
        result = Rechner_Eingabe("Gebot", 0, 100000, -2, 0, 0, 0);
    }
    EXPECT_EQ(result, 1235);
    // Space clears; eleven digits are limited to the maximum.
    {
        Player player([](Player& p) {
            if (!PanelShown(p)) return;
            Type(p, {'7', 32});
            Type(p, std::vector<int32_t>(11, '9'));
            Type(p, {13});
        });
        result = Rechner_Eingabe("Preis", 0, 2000000000, -2, 0, 0, 0);
    }
    EXPECT_EQ(result, 99999999);
}

// Keys 4 (digit 5) and 9 (digit 0) at (37, 117) and (5, 157), OK at (136, 157); suggestion
// field 2 at (12, 57), the start key 11 at (69, 157), delete 10 at (37, 157).
TEST_F(CalculatorTest, ClickedKeysAndFieldsEnterValues) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> clicks;  // relative to the panel, OK last
        int32_t expected;
        int32_t max = 700, first = -2, step = 0;
    };
    const Case cases[] = {
        // Clear first: digits are appended to the start value.
        {{{104 + 16, 157 + 10}, {37 + 16, 117 + 10}, {5 + 16, 157 + 10}, {136 + 16, 157 + 10}}, 50},
        // 3005 is limited to the maximum.
        {{{37 + 16, 117 + 10}, {136 + 16, 157 + 10}}, 700},
        {{{12 + 40, 57 + 6}, {136 + 16, 157 + 10}}, 200},
        {{{12 + 40, 57 + 6}, {69 + 16, 157 + 10}, {37 + 16, 157 + 10}, {136 + 16, 157 + 10}}, 30},
        // Suggestion 6 (600) lies above the maximum 500: not selectable, the start value stays.
        {{{108 + 40, 77 + 6}, {136 + 16, 157 + 10}}, 300, 500, 100, 100},
    };
    for (const Case& c : cases) {
        int32_t result = 0;
        {
            Player player([&](Player& p) {
                if (!PanelShown(p)) return;
                for (size_t i = 0; i < c.clicks.size(); ++i)
                    ClickAt(p, Rechner_X + c.clicks[i].first, Rechner_Y + c.clicks[i].second, 0,
                            i + 1 == c.clicks.size());
            });
            result = Rechner_Eingabe("Gebot", 0, c.max, c.first, 1, c.step, 300);
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(CalculatorTest, ThePanelIsDraggedWithinBoundsAndKeepsItsPlace) {
    struct Case {
        int32_t dx, dy;
        int32_t x, y;  // the place after the drag
    };
    const Case cases[] = {{50, 30, 268, 178}, {400, -300, 360, 0}, {-500, 500, 0, 296}};
    for (const Case& c : cases) {
        Rechner_X = 218, Rechner_Y = 148;
        {
            Player player([&](Player& p) {
                if (!PanelShown(p)) return;
                const int32_t gx = Rechner_X + 100, gy = Rechner_Y + 5;
                MoveTo(gx, gy);
                p.Polled(0);
                p.Button(0, true);
                p.Polled(1);
                MoveTo(std::clamp(gx + c.dx, 0, 639), std::clamp(gy + c.dy, 0, 479));
                p.Polled(1);
                p.Button(0, false);
                // Blended while it moves, the panel is drawn whole at its new place.
                EXPECT_TRUE(p.Until([&] { return Player::Shown(c.x + 190, c.y + 8) == kTitleBar; }));
                Type(p, {13});
            });
            Rechner_Eingabe("Gebot", 0, 700, -2, 0, 0, 0);
        }
        EXPECT_EQ(Rechner_X, c.x);
        EXPECT_EQ(Rechner_Y, c.y);
    }
}

TEST_F(CalculatorTest, OkBelowTheMinimumSetsItAndStaysOpen) {
    int32_t result = 0;
    bool second_ok_needed = false;
    {
        Player player([&](Player& p) {
            if (!PanelShown(p)) return;
            Type(p, {'7', 13});
            // Still open: the second Enter is taken too.
            p.Key(13);
            second_ok_needed = p.Until([] { return Pending_Key == -1; });
        });
        result = Rechner_Eingabe("Kredit", 50, 900, -2, 0, 0, 0);
    }
    EXPECT_TRUE(second_ok_needed);
    EXPECT_EQ(result, 50);
}

TEST_F(CalculatorTest, TheRightButtonCancelsAndTheScreenComesBack) {
    RastPort* before = Open_Lock_RP(640, 480, 16);
    Blit(Back_RP, 0, 0, 640, 480, before, 0, 0);
    int32_t result = 0;
    {
        Player player([](Player& p) {
            if (!PanelShown(p)) return;
            ClickAt(p, 100, 100, 1, true);
        });
        result = Rechner_Eingabe("Karten", 0, 900, -2, 0, 0, 300);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Hash(Back_RP), Hash(before));
    Free_RP(before);
}

TEST_F(CalculatorTest, ThousandsAreMarkedByDotsBelowTheGaps) {
    {
        Player player([](Player& p) {
            if (!PanelShown(p)) return;
            // The maximum 1,500,000 in field 8 at (108, 122): dots 21 and 42 pixels from its right end.
            const int32_t fx = Rechner_X + 108, fy = Rechner_Y + 122;
            EXPECT_TRUE(p.Until([&] { return Player::Shown(fx + 84 - 21, fy + 11) == 20938; }));
            EXPECT_TRUE(p.Until([&] { return Player::Shown(fx + 84 - 42, fy + 11) == 20938; }));
            // The minimum 0 has none.
            EXPECT_NE(Player::Shown(fx + 84 - 21, fy - 20 + 11), 20938);
            // The maximum marked, for looking at.
            MoveTo(fx + 40, fy + 6);
            p.Polled(0);
            KeepScreen("kit2_calculator");
            Type(p, {13});
        });
        Rechner_Eingabe("Gebot", 0, 1500000, -2, 0, 0, 0);
    }
}

TEST_F(CalculatorTest, WithoutItsPicturesTheCalculatorAnswersCancelled) {
    Close_Gfx();
    std::filesystem::rename(folder(2) / "gfx.bin", folder(2) / "gfx.old");
    EXPECT_EQ(Rechner_Eingabe("Gebot", 0, 100, -2, 0, 0, 40), -1);
    std::filesystem::rename(folder(2) / "gfx.old", folder(2) / "gfx.bin");
    Open_Gfx();
}

}  // namespace
