// The training and tactics pages of the set-up menu: their values and click rules on a new
// game, and their hit areas, highlights and panels on a headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "league/spieldaten.h"
#include "league/training.h"
#include "management/taktik.h"
#include "management/trainingsmarken.h"
#include "management/tests/management_fixture.h"
#include "management/training.h"
#include "match/kabine.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/tables.h"

namespace {

using managementtest::ManagementTest;

// Settings are stored as level plus 1, so 2 is the middle one of three. The tests call the click
// functions directly and compare what reaches the manager's record, the line-up entries, the
// page's working values and the automation switches.
class TrainingRegeln : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        // Four training types followed by nine kinds of training, thirteen bytes in a row.
        for (int k = 0; k < 13; ++k) Manager_Daten[0][MT::Einstellungen + k] = 2;
        // The byte holds two things: the intensity in the low two bits and the special training
        // plus 1 above them, where 0 means none.
        for (int i = 0; i < 24; ++i) Aufstellung[0][i][AE::Training] = 2;
        Manager_Optionen[0][4] = 0xCF;  // all four switches on, bits 6-7 set
        // Loading comes last because it takes the working values from the bytes set above.
        Training_Tabelle_Laden();
    }
};

// Each value counts as its distance from 2, and a negative sum becomes 0: 3, 3, 3, 1 gives 1 + 1 +
// 1 - 1 = 2, while four zeros give -8 and so 0.
TEST_F(TrainingRegeln, HeavyLoadIsTheSumAboveTwoNeverBelowZero) {
    struct Case {
        std::vector<uint8_t> values;
        int32_t load;
    };
    const Case cases[] = {
        {{2, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
        {{3, 2, 2, 2, 2, 2, 2, 2, 2}, 1},  // one kind raised: the heavy dots
        {{3, 1, 2, 2, 2, 2, 2, 2, 2}, 0},  // another lowered: back to normal
        {{1, 1, 1, 1}, 0},                 // clamped at 0
        {{3, 3, 3, 1}, 2},
        {{0, 0, 0, 0}, 0},                 // after a club change: nothing lit, normal look
    };
    for (const Case& c : cases)
        EXPECT_EQ(Training_Ueberlast(c.values.data(), int32_t(c.values.size())), c.load) << int(c.values[0]);
}

TEST_F(TrainingRegeln, EachClickStoresItsValueAndClearsOnlyItsSwitch) {
    // Level 2 is stored as 3. The return value names the switch that was cleared, and over the
    // test the option byte goes from 0xCF through 0xCE, 0xCC and 0xC8 to 0xC0.
    EXPECT_EQ(Training_Typ_Setzen(2, 2), TA::Typ);
    EXPECT_EQ(Manager_Daten[0][MT::Einstellungen + 2], 3);
    EXPECT_EQ(Training_Typen[2], 3);
    EXPECT_EQ(Manager_Optionen[0][4], 0xCE);

    // Display row 0 is "Spiel", the last kind in storage: byte 119 of the record.
    EXPECT_EQ(Training_Art_Setzen(0, 0), TA::Art);
    // The page lists the kinds in reverse, so row r is kind 8 - r. The kinds begin at byte 111,
    // which puts row 0 at 111 + 8 = 119.
    EXPECT_EQ(Manager_Daten[0][119], 1);
    EXPECT_EQ(Training_Arten[8], 1);
    EXPECT_EQ(Training_Art_Setzen(8, 2), TA::Art);
    EXPECT_EQ(Manager_Daten[0][111], 3) << "Kondition, the first kind in storage";
    EXPECT_EQ(Manager_Optionen[0][4], 0xCC);

    // 5 << 2 | 2 is special training 5 with intensity 2. The table has to be loaded again, or the
    // click would work with the values from the set-up.
    Aufstellung[0][3][AE::Training] = uint8_t(5 << 2 | 2);
    Training_Tabelle_Laden();
    EXPECT_EQ(Training_Intensitaet_Setzen(3, 2), TA::Inten);
    EXPECT_EQ(Aufstellung[0][3][AE::Training], 5 << 2 | 3) << "the special training stays";
    // Column 10 of the working table is the intensity, column 11 the special training.
    EXPECT_EQ(Training_Arbeit[3][10], 3);
    EXPECT_EQ(Manager_Optionen[0][4], 0xC8);

    EXPECT_EQ(Training_Sonder_Setzen(3, 0), TA::Sonder);
    EXPECT_EQ(Aufstellung[0][3][AE::Training], 1 << 2 | 3) << "the intensity stays";
    EXPECT_EQ(Manager_Optionen[0][4], 0xC0) << "bits 6 and 7 are never touched";

    // Out of range: nothing changes.
    EXPECT_EQ(Training_Typ_Setzen(4, 0), 0);
    EXPECT_EQ(Training_Art_Setzen(9, 0), 0);
    EXPECT_EQ(Training_Intensitaet_Setzen(24, 0), 0);
    EXPECT_EQ(Training_Sonder_Setzen(0, 9), 0);
}

// The first click stores 4 + 1 = 5, and the second click on the same one goes back to 0 instead of
// storing 5 again. The intensity in the same byte has to survive both.
TEST_F(TrainingRegeln, ASecondClickOnTheChosenSpecialTrainingClearsIt) {
    Training_Sonder_Setzen(1, 4);
    EXPECT_EQ(Training_Arbeit[1][11], 5);
    Training_Sonder_Setzen(1, 4);
    EXPECT_EQ(Training_Arbeit[1][11], 0);
    EXPECT_EQ(Aufstellung[0][1][AE::Training] >> 2, 0);
    // Loading again shows that the 0 was stored in the line-up entry and not just in the working
    // table.
    Training_Tabelle_Laden();
    EXPECT_EQ(Training_Arbeit[1][11], 0) << "a rebuilt page still shows none";
    EXPECT_EQ(Training_Arbeit[1][10], 2);
}

// Taktik_Laden copies the settings from the manager's record into Taktik_Kopie, clicks change the
// copy, and Taktik_Speichern writes it back. Setting n of the page is index n - 1 of the copy.
class TaktikTest : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Taktik_Laden();
    }
};

TEST_F(TaktikTest, ANewGameStartsAttackingAndLoadsThePitchPlaces) {
    EXPECT_EQ(Taktik_Kopie[0], 3);
    for (int i = 1; i < Taktik_Anzahl; ++i) EXPECT_EQ(Taktik_Kopie[i], 0) << i;
    // Entry 0 of the line-up has no place here, so entry e goes to index e - 1.
    for (int e = 1; e <= 10; ++e) {
        const uint8_t* entry = Aufstellung[0][e];
        // The position is a 16-bit number with the low byte first, scaled in whole numbers from a
        // width of 350 to one of 146: 175 becomes 73.
        EXPECT_EQ(Taktik_Spieler[e - 1][0], (entry[AE::X] | entry[AE::X + 1] << 8) * 146 / 350);
        EXPECT_EQ(Taktik_Spieler[e - 1][1], (entry[AE::Y] | entry[AE::Y + 1] << 8) * 86 / 177);
    }
    Manager_Daten[0][Taktik_Basis + 4] = 0xFF;  // a signed byte
    Taktik_Laden();
    EXPECT_EQ(Taktik_Kopie[4], -1);
}

TEST_F(TaktikTest, ClicksStepToggleAndSlideTheRightSetting) {
    struct Case {
        int32_t area, setting;  // setting 1-11
    };
    // The order of the areas is not the order of the settings, so the pairs are written out.
    const Case toggles[] = {{4, 6}, {5, 10}, {6, 7}, {7, 9}, {8, 11}, {9, 5}};
    for (const Case& c : toggles) {
        const int32_t before = Taktik_Kopie[c.setting - 1];
        EXPECT_TRUE(Taktik_Klick(c.area, 0, 0));
        // Any value other than 0 counts as on and goes to 0, not just a 1.
        EXPECT_EQ(Taktik_Kopie[c.setting - 1], before ? 0 : 1) << "area " << c.area;
    }
    const Case steps[] = {{0, 4}, {1, 2}, {2, 3}};
    for (const Case& c : steps) {
        for (int k = 1; k <= 4; ++k) {
            Taktik_Klick(c.area, 0, 0);
            // The settings start at 0 and have four values, so the clicks give 1, 2, 3 and 0
            // again.
            EXPECT_EQ(Taktik_Kopie[c.setting - 1], k % 4) << "area " << c.area << " click " << k;
        }
    }
    // Area 10 takes the slider's value as it is and puts it into setting 8.
    Taktik_Klick(10, 7, 0);
    EXPECT_EQ(Taktik_Kopie[7], 7);
    // The areas run from 0 to 11, so 12 and -1 must be refused.
    EXPECT_FALSE(Taktik_Klick(12, 0, 0));
    EXPECT_FALSE(Taktik_Klick(-1, 0, 0));
}

TEST_F(TaktikTest, FourPitchClicksComeBackAndTheFirstClearsTheAutomaticTactics) {
    // Option byte 2 is the one behind card 0 of the automation. A choice made by hand switches it
    // off.
    Manager_Optionen[0][2] = 1;
    Taktik_Klick(3, 0, 0);
    EXPECT_EQ(Manager_Optionen[0][2], 0);
    // A new game starts with 3, the last of the four values, so the first click wraps round to 0.
    EXPECT_EQ(Taktik_Kopie[0], 0);
    for (int k = 0; k < 3; ++k) Taktik_Klick(3, 0, 0);
    EXPECT_EQ(Taktik_Kopie[0], 3);
    Taktik_Speichern();
    EXPECT_EQ(Manager_Daten[0][Taktik_Basis], 3);
    Taktik_Klick(9, 0, 0);
    Taktik_Speichern();
    EXPECT_EQ(Manager_Daten[0][Taktik_Basis + 4], 1) << "stored at once, setting 5";
}

TEST_F(TaktikTest, ACancelledBonusEntryKeepsTheBonus) {
    Manager_I32_Setzen(0, MH::Spielerpraemie, 7000);
    EXPECT_FALSE(Taktik_Klick(11, 0, 0)) << "without a screen the calculator is cancelled";
    EXPECT_EQ(Manager_I32(0, MH::Spielerpraemie), 7000);
}

// The number is built from the right edge. Digits are 7 wide and the dot 4, so 1000 puts its zeros
// at 322, 315 and 308, the dot at 304 and the 1 at 297. In the source picture digit d starts at 12
// x d, and the dot follows the ten digits at 120.
TEST(TaktikPraemie, TheGlyphsEndAt329WithADotEveryThreeDigits) {
    struct Case {
        int32_t amount;
        std::vector<std::pair<int32_t, int32_t>> glyphs;  // (x, source x), last digit first
    };
    const Case cases[] = {
        {0, {{322, 0}}},
        {500, {{322, 0}, {315, 0}, {308, 60}}},
        {1000, {{322, 0}, {315, 0}, {308, 0}, {304, 120}, {297, 12}}},
        {125000, {{322, 0}, {315, 0}, {308, 0}, {304, 120}, {297, 60}, {290, 24}, {283, 12}}},
        {500000, {{322, 0}, {315, 0}, {308, 0}, {304, 120}, {297, 0}, {290, 0}, {283, 60}}},
    };
    for (const Case& c : cases) {
        int32_t x[16], src[16];
        const int32_t n = Taktik_Praemie_Glyphen(c.amount, x, src, 16);
        ASSERT_EQ(n, int32_t(c.glyphs.size())) << c.amount;
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(x[i], c.glyphs[size_t(i)].first) << c.amount << " glyph " << i;
            EXPECT_EQ(src[i], c.glyphs[size_t(i)].second) << c.amount << " glyph " << i;
        }
    }
    // The arrays hold two glyphs although the amount needs seven, so a function that ignored the
    // room would write past their end.
    int32_t x[2], src[2];
    EXPECT_EQ(Taktik_Praemie_Glyphen(125000, x, src, 2), 2) << "never more than the room given";
}

// The pages on a headless screen, with the pictures drawn by the default installation.
class SeitenTest : public matchtest::ScreenTest {
protected:
    // The pages need these picture numbers in addition to those of the base fixture.
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n = 692; n <= 751; ++n) drawn.push_back(n);
        for (int n = 786; n <= 791; ++n) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // The two surfaces are shared between the tests and are opened only if they are not there
        // yet.
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (!*rp) *rp = Open_Lock_RP(640, 480, 16);
        // The ground colour 0x2104 lies just above 0x20E3, the limit that the recolouring test
        // uses for dark pixels.
        Bar(BackgroundRP, 0, 0, 640, 480, 0x2104);
        Aktueller_Manager = 0;
        Spielfunktionen[6] = Spielfunktionen[7] = Spielfunktionen[8] = 1;
        // The marks picture of an earlier test went with its memory pool.
        Trainingsmarken_Bild = nullptr;
    }
    // The mouse button is let go first, so that no press carries over. The pages' pictures are
    // freed before the base fixture is taken down, as they must not outlive its memory pool.
    void TearDown() override {
        release();
        Trainingsmarken_Freigeben();
        Taktik_Bilder_Freigeben();
        Training_Bilder_Freigeben();
        ScreenTest::TearDown();
    }
};

TEST_F(SeitenTest, TacticsHitAreasFollowThePanelAndTheSliderReadsThePointerRow) {
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    // Each row gives the area number, then its x, y, width and height.
    const int32_t fixed[][5] = {{0, 146, 311, 14, 14}, {1, 216, 322, 14, 14}, {3, 130, 147, 160, 100},
                                {10, 332, 318, 154, 90}, {11, 306, 251, 200, 69}};
    for (const auto& f : fixed)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Taktik_Bereich[f[0]][k], f[1 + k]) << "area " << f[0];
    // A switch that is off lies on the strip below the panel.
    EXPECT_EQ(Taktik_Bereich[4][0], 136);
    EXPECT_EQ(Taktik_Bereich[4][1], 426);
    EXPECT_EQ(Taktik_Hervorgehoben, -1);

    struct Case {
        int32_t y, value;
    };
    // Row 407 is the last one of the area, 318 + 90 - 1, and gives 9. Everything down to row 356
    // counts as 0, and 357 is the first row to give 1.
    for (const Case c : {Case{407, 9}, Case{357, 1}, Case{356, 0}, Case{330, 0}}) {
        click(400, c.y);
        // No row of the slider gives -5, so a value left unwritten would be noticed.
        int32_t slider = -5;
        EXPECT_EQ(Taktik_Eingabe(&slider), 10);
        EXPECT_EQ(slider, c.value) << "row " << c.y;
        release();
    }
    // Leaving every area removes the highlight; the pitch's highlight is removed from the clean screen.
    move(200, 200);
    // The pointer is on the pitch without a click: the poll reports no area but still sets the
    // highlight to 3.
    int32_t slider = 0;
    EXPECT_EQ(Taktik_Eingabe(&slider), -1);
    EXPECT_EQ(Taktik_Hervorgehoben, 3);
    move(600, 20);
    EXPECT_EQ(Taktik_Eingabe(&slider), -1);
    EXPECT_EQ(Taktik_Hervorgehoben, -1);
    // A grid of points on the pitch is compared with the clean page. A highlight that stayed
    // behind would differ there.
    for (int y = 147; y < 247; y += 9)
        for (int x = 130; x < 290; x += 13)
            ASSERT_EQ(Get_Pixel(ScreenRP, x, y), Get_Pixel(Background2RP, x, y)) << x << "," << y;
}

TEST_F(SeitenTest, ThePanelLeavesThePagesTitleInSight) {
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    // "Taktik Einstellungen" in white, centred on the page's x 220 at row 4.
    int white = 0;
    // The strip is centred on screen x 320, which is the page's 220 plus the 100 by which the page
    // lies to the right.
    for (int y = 62; y < 78; ++y)
        for (int x = 250; x < 390; ++x) white += Get_Pixel(Background2RP, x, y) == 0xFFFF;
    EXPECT_GT(white, 40);
}

TEST_F(SeitenTest, TheBonusDigitsStandApartWithTheirThousandsDot) {
    // The page with a one-digit bonus gives the ground the longer amount's gaps must show.
    Manager_I32_Setzen(0, MH::Spielerpraemie, 0);
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    // The patch holds the amount's place on the screen: with the page offset of 100 the glyphs
    // reach from 383 to 428, and the patch covers 380 to 429.
    std::vector<uint16_t> ground;
    for (int y = 283; y < 299; ++y)
        for (int x = 380; x < 430; ++x) ground.push_back(Get_Pixel(Background2RP, x, y));
    const auto groundAt = [&](int x, int y) { return ground[size_t((y - 283) * 50 + x - 380)]; };
    Manager_I32_Setzen(0, MH::Spielerpraemie, 500000);
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    int32_t xs[16], src[16];
    // The positions come from the same function that the page's amounts are tested against, so the
    // gaps are looked for where the glyphs should be.
    const int32_t n = Taktik_Praemie_Glyphen(500000, xs, src, 16);
    for (int32_t i = 0; i < n; ++i) {
        // A digit keeps the last two columns of its 7, the 4-pixel dot its first and last.
        const std::vector<int> gaps = src[i] == 120 ? std::vector<int>{0, 3} : std::vector<int>{5, 6};
        for (int gap : gaps)
            for (int y = 283; y < 299; ++y) {
                // Glyph positions are relative to the page, which starts at screen x 100.
                const int x = 100 + xs[i] + gap;
                ASSERT_EQ(Get_Pixel(Background2RP, x, y), groundAt(x, y)) << "glyph " << i << " at " << x << "," << y;
            }
    }
    // Each digit and the dot leave a mark of their own (the last digit is the ground's own 0).
    for (int32_t i = 1; i < n; ++i) {
        int marked = 0;
        for (int y = 283; y < 299; ++y)
            for (int c = 0; c < (src[i] == 120 ? 4 : 5); ++c)
                marked += Get_Pixel(Background2RP, 100 + xs[i] + c, y) != groundAt(100 + xs[i] + c, y);
        EXPECT_GT(marked, 0) << "glyph " << i;
    }
}

TEST_F(SeitenTest, TheDecorativeFiguresComeFromTheStoredSeedOnEveryRedraw) {
    Zufall_Startwert = 123457;
    // A known state, so that a generator left changed by the drawing would show.
    Lcg_State = 99;
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    EXPECT_EQ(Lcg_State, 99u) << "the generator is put back";
    int32_t first[8];
    // Redrawing fills the same array again, so the first set is copied out before the second call.
    std::memcpy(first, Taktik_Figuren, sizeof first);
    for (int32_t f : first) EXPECT_TRUE(f >= 0 && f <= 16);
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
    EXPECT_EQ(0, std::memcmp(first, Taktik_Figuren, sizeof first));
}

TEST_F(SeitenTest, HighlightsRecolourTheScreenAndLeaveWithThePointer) {
    // Dark pixels turn red; red pixels turn full red at 16 bits; the rectangle is clipped.
    RastPort* p = Open_Lock_RP(8, 8, 16);
    ASSERT_NE(p, nullptr);
    Bar(p, 0, 0, 8, 8, 0x20E3);
    Set_Pixel(p, 1, 1, 0x20E4);
    // The limit itself still counts as dark: 0x20E3 is replaced, 0x20E4 stays. The 50 by 50
    // rectangle is larger than the 8 by 8 surface and must be cut to it.
    Replace_Dark_Pixels(p, 0, 0, 50, 50, 0x20E3, 0xF800);
    EXPECT_EQ(Get_Pixel(p, 0, 0), 0xF800);
    EXPECT_EQ(Get_Pixel(p, 7, 7), 0xF800);
    EXPECT_EQ(Get_Pixel(p, 1, 1), 0x20E4);
    // In 16-bit colour the top five bits are red, so 0x3000 is a dark red without green or blue.
    // 0x3001 has a trace of blue and is therefore left alone.
    Bar(p, 0, 0, 8, 8, 0x3000);
    Set_Pixel(p, 2, 2, 0x3001);
    Replace_Red_Pixels(p, 0, 0, 8, 8);
    EXPECT_EQ(Get_Pixel(p, 0, 0), 0xF800);
    EXPECT_EQ(Get_Pixel(p, 2, 2), 0x3001) << "not red alone";
    Bar(p, 0, 0, 8, 8, 0);
    // A negative corner, a width of 0 and a missing surface all have to leave the pixels as they
    // are.
    Replace_Dark_Pixels(p, -1, 0, 4, 4, 0x20E3, 0xF800);
    Replace_Dark_Pixels(p, 0, 0, 0, 4, 0x20E3, 0xF800);
    Replace_Dark_Pixels(nullptr, 0, 0, 4, 4, 0x20E3, 0xF800);
    EXPECT_EQ(Get_Pixel(p, 0, 0), 0);
    Free_RP(p);
    // At 15 bits red has its five bits one place lower, so full red is 0x7C00 instead of 0xF800.
    RastPort* q = Open_Lock_RP(4, 4, 15);
    ASSERT_NE(q, nullptr);
    Bar(q, 0, 0, 4, 4, 0x2000);
    Replace_Red_Pixels(q, 0, 0, 4, 4);
    EXPECT_EQ(Get_Pixel(q, 0, 0), 0x7C00) << "full red at 15 bits";
    Free_RP(q);
}

// The polls report the element under the pointer as row or type and level, counted from 0 as the
// click functions for storing expect them. Without the button they return -1.
TEST_F(SeitenTest, TrainingPollsFindTheirElementsOnlyWithTheLeftButton) {
    Get_Tabelle_Training_Team(Background2RP, BackgroundRP);
    int32_t a = -1, b = -1;
    // Type 2 (y 30), level 1: (108 + 220 + 30, 200).
    move(360, 205);
    EXPECT_EQ(Training_Typ_Eingabe(&a, &b), -1) << "no button, no pick";
    click(360, 205);
    EXPECT_GE(Training_Typ_Eingabe(&a, &b), 0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    release();
    // Kind row 6 ("Eckball"), level 2: (250 + 230 + 40, 296 + 18).
    click(525, 318);
    EXPECT_GE(Training_Art_Eingabe(&a, &b), 0);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 2);
    release();
    move(10, 10);
    EXPECT_EQ(Training_Art_Eingabe(&a, &b), -1);
    // With the pointer away from the kinds, the screen has to match the clean page again at the
    // sampled points.
    for (int y = 290; y < 390; y += 7)
        for (int x = 245; x < 545; x += 11)
            ASSERT_EQ(Get_Pixel(ScreenRP, x, y), Get_Pixel(Background2RP, x, y)) << "highlight left behind at " << x << "," << y;
}

TEST_F(SeitenTest, PlayerPageShowsFiveRowsOfABigSquad) {
    Get_Tabelle_Training_Spieler(Background2RP, BackgroundRP);
    EXPECT_EQ(Training_Zeilen, int32_t(Kader_Anzahl(Manager_Verein(0), 2)));
    // At most five rows are shown at once; a smaller squad shows just its own players.
    EXPECT_EQ(Training_Sichtbar, std::min(Training_Zeilen, 5));
    EXPECT_EQ(Training_Erste_Zeile, 0);
    // zero starts at 5, so the 0 expected below has to be written by the poll.
    int32_t row = -1, kind = -1, zero = 5;
    // Row 1, kind 4 (middle column, middle row): (396 + 48, 82 + 60 + 19).
    click(450, 165);
    EXPECT_GE(Training_Sonder_Eingabe(&row, &kind, &zero), 0);
    EXPECT_EQ(row, 1);
    // The nine special trainings form a grid of three by three, counted row by row: middle row,
    // middle column is 1 x 3 + 1 = 4.
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(zero, 0);
    release();
    // Rows are 60 pixels apart, so y 225 is the same height in row 2 as 165 was in row 1.
    click(330, 225);  // row 2, intensity level 2
    int32_t level = -1;
    EXPECT_GE(Training_Intensitaet_Eingabe(&row, &level), 0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(level, 2);
    release();
    click(200, 145);  // the name bar of row 1
    EXPECT_EQ(Training_Name_Eingabe(ScreenRP), 1);
    release();
}

}  // namespace
