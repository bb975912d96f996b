// The search page's sliders, the value estimate and the talent scout's order.
#include "management/suchen_seite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/jugend.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/suchprofil.h"
#include "management_fixture.h"
#include "platform/display/gfxbin.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/system/pointer.h"

namespace {

using managementtest::ManagementTest;

// The knob takes 16 of the 144 pixels, which leaves 128 for the values: 16 of 32 lies at 64, and
// 99 of 100 at 126.72, cut to 126.
TEST(SearchSliders, AValueLiesAtItsShareOfTheTrack) {
    struct Case {
        int v, width, maximum, x;
    } const cases[] = {
        {0, 144, 32, 0}, {16, 144, 32, 64}, {32, 144, 32, 128}, {50, 144, 100, 64}, {99, 144, 100, 126}};
    for (const auto& c : cases) EXPECT_EQ(Bereichsregler_Position(c.v, c.width, c.maximum), c.x) << c.v;
}

// The pointer's value is compared with the middle of both ends: between 2 and 10 this is 6, so 12
// moves the high end and 3 the low end. The two ends must never meet, so equal ones are pushed one
// apart, downwards where there is room and upwards at 0.
TEST(SearchSliders, TheNearerEndFollowsThePointerAndEqualEndsArePushedApart) {
    // The age slider at 396 (144 wide): a value is (pointer x - 396) / 4.
    struct Case {
        const char* name;
        uint8_t low, high;
        int pointer;
        uint8_t new_low, new_high;
    } const cases[] = {
        {"above the middle moves the high end", 2, 10, 396 + 48, 2, 12},
        {"below the middle moves the low end", 2, 10, 396 + 12, 3, 10},
        {"beyond the track stops below the maximum", 2, 10, 396 + 400, 2, 31},
        {"left of the track counts as 0", 4, 10, 300, 0, 10},
        {"equal ends: the low one goes down", 6, 6, 396 + 24, 5, 6},
        {"equal at 0: the high one goes up", 0, 0, 396, 0, 1},
        {"equal at the top", 31, 31, 396 + 128, 30, 31},
    };
    for (const auto& c : cases) {
        uint8_t low = c.low, high = c.high;
        // The slider reads the pointer from this global, so it has to be set before the call.
        Pointer.hot_x = c.pointer;
        Bereichsregler_Setzen(396, 144, &low, &high, 0);
        EXPECT_EQ(low, c.new_low) << c.name;
        EXPECT_EQ(high, c.new_high) << c.name;
    }
    // The strength slider's values run to 100.
    uint8_t low = 10, high = 20;
    // Half of the 128 pixels is 50 of 100. The middle of 10 and 20 is 15, so the high end moves.
    Pointer.hot_x = 396 + 64;
    Bereichsregler_Setzen(396, 144, &low, &high, 1);
    EXPECT_EQ(high, 50);
}

TEST(SearchValue, TheEstimateComesFromTheMiddleValuesInWhole10000s) {
    uint8_t p[SP::Groesse] = {};
    // Writes all four bytes each time, so no call depends on the ranges of the one before.
    auto set = [&](int a0, int a1, int s0, int s1) {
        p[SP::Alter] = uint8_t(a0), p[SP::Alter + 1] = uint8_t(a1);
        p[SP::Staerke] = uint8_t(s0), p[SP::Staerke + 1] = uint8_t(s1);
        return Suchwert_Berechnen(p);
    };
    // The widest ranges: a = 15, s = 50, v = 480.
    EXPECT_EQ(set(0, 31, 0, 100), 1150000);
    // v = 620 is the ceiling: (155 x 620 x 177) / 8 = 2,126,212.
    EXPECT_EQ(set(0, 0, 100, 100), 2120000);
    // The middle values are 0 and 94, and strength 94 already reaches the ceiling.
    EXPECT_EQ(set(0, 1, 90, 99), 2120000);
    // The floor v = 12 is worth nothing in whole 10,000s.
    EXPECT_EQ(set(32, 32, 0, 0), 0);
    // Halves are cut: (3 + 4) / 2 = 3.
    EXPECT_EQ(set(3, 4, 20, 21), set(3, 3, 20, 20));
}

// The manager can pay with 5,000,000 and has no credit line. The position buttons and the dialog
// script are global, so both are cleared before each test.
class TalentScout : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        Manager_I32_Setzen(0, MD::Kontostand, 5000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        // Both top bits are set beforehand, so a booking shows by clearing them and a refusal by
        // leaving them alone.
        Suchprofil(0, 4)[0] = 0xC0;
        for (Button& b : Suchen_Positionen) b.selected = 0;
    }
};

TEST_F(TalentScout, ABookedOrderSetsItsPlacesPositionsAndProfile) {
    Dialog_Antworten.Antworten = {1};
    // 75,000 for each period, plus 450,000 when the search goes abroad: 900,000 in all.
    EXPECT_EQ(Talentsucher_Kosten(6, 1), 6 * 75000 + 450000);
    ASSERT_TRUE(Talentsucher_Buchen(0, 6, 1, 1));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 5000000 - 900000);
    const uint8_t* r = Manager_Daten[0];
    EXPECT_EQ(r[MJ::Talent_Perioden], 6);
    // The third argument sets bit 1 and the fourth, the search abroad, sets bit 2. The second
    // order below, at home only, therefore stores 1.
    EXPECT_EQ(r[MJ::Talent_Optionen], 3);
    EXPECT_EQ(r[MJ::Talent_Wunsch], 0x0F) << "no position button on: all four";
    EXPECT_EQ(Suchprofil(0, 4)[0] & 0xC0, 0) << "the scout's profile is switched on";
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_NE(Dialog_Antworten.Texte[0].find(
                  "Wollen Sie einen Talentsucher nach Ihrem Wunschspieler suchen lassen?"),
              std::string::npos);

    // Each button stands for the bit of its own index: buttons 1 and 3 give 2 + 8 = 0x0A.
    Suchen_Positionen[1].selected = Suchen_Positionen[3].selected = 1;
    Dialog_Antworten.Antworten = {1};
    ASSERT_TRUE(Talentsucher_Buchen(0, 3, 1, 0));
    EXPECT_EQ(r[MJ::Talent_Wunsch], 0x0A);
    EXPECT_EQ(r[MJ::Talent_Optionen], 1);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 5000000 - 900000 - 225000)
        << "at home only: no expenses abroad";
}

TEST_F(TalentScout, NoOrderWhenTheManagerDeclinesOrCannotPay) {
    // The chosen duration is already in the record before the booking, so a declined order has to
    // set it back to 0; otherwise the scout would count as hired.
    Manager_Daten[0][MJ::Talent_Perioden] = 4;
    EXPECT_FALSE(Talentsucher_Buchen(0, 4, 1, 0));
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 0);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 5000000);
    // 19 periods abroad cost 19 x 75,000 + 450,000 = 1,875,000, far more than the 100,000 in the
    // account.
    Manager_I32_Setzen(0, MD::Kontostand, 100000);
    Dialog_Antworten.Antworten = {1};
    EXPECT_FALSE(Talentsucher_Buchen(0, 19, 1, 1));
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 0);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 100000);
    EXPECT_EQ(Dialog_Antworten.Texte.back(), Text(837)) << "the booking's own message";
    EXPECT_EQ(Suchprofil(0, 4)[0] & 0xC0, 0xC0);
}

}  // namespace

namespace {

// The pictures are found by their position in the build list, so an entry inserted before them
// would shift both indices.
TEST(SearchChart, ItsSymbolPicturesHaveTheirSizes) {
    const auto& list = Gfx_Build_List();
    EXPECT_EQ(list[18].w, 180);  // ten balance symbols of 18 x 18
    EXPECT_EQ(list[18].h, 18);
    EXPECT_EQ(list[19].w, 12);
    EXPECT_EQ(list[19].h, 36);
}

}  // namespace

namespace {

// A click on the left half takes one week off, one on the right half adds one.
TEST_F(TalentScout, TheWeeksFieldRunsFrom1To19) {
    uint8_t& weeks = Manager_Daten[0][MJ::Talent_Perioden];
    weeks = 1;
    Pointer.hot_x = 410;  // the field's left half
    Suchdauer_Gewaehlt();
    EXPECT_EQ(weeks, 1);
    Pointer.hot_x = 480;
    // 18 clicks lead from 1 to 19; the remaining seven must change nothing.
    for (int i = 0; i < 25; ++i) Suchdauer_Gewaehlt();
    EXPECT_EQ(weeks, 19);
    Pointer.hot_x = 410;
    Suchdauer_Gewaehlt();
    EXPECT_EQ(weeks, 18);
}

}  // namespace
