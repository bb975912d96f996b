// The table widget's transitions and areas, list rows of one and two columns, page arrows and
// markers, the selector grid and the corner panel, on scripted mouse input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/button_states.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "menus/saison_menue.h"

namespace {

using kittest::KitTest;
using kittest::MoveTo;
using kittest::Player;
using qv57test::Pixel16;

class TablesTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        BackgroundRP = Pattern(0x18C3);
        Background2RP = Pattern(0x18C3);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Eckfeld_Bilder_Laden();
        Seitenmarken_Bilder_Laden();
        for (auto& v : Stat_View_State) v = 0;
        std::memset(Selector_Grid_Data, 0, sizeof Selector_Grid_Data);
        Stat_Hover = -1;
        List_Highlight = -1;
        Tabelle_Einflug_Erlaubt = 0;
        Param_486 = 0;
        MoveTo(630, 10);
    }
    void TearDown() override {
        Eckfeld_Bilder_Freigeben();
        Seitenmarken_Bilder_Freigeben();
        if (List_Text_RP) List_Text_RP = Free_RP(List_Text_RP);
        Tabelle_Einflug_Erlaubt = 0;
        KitTest::TearDown();
    }
    static RastPort* Solid(int32_t w, int32_t h, uint16_t c) {
        RastPort* rp = Open_Lock_RP(w, h, 16);
        Bar(rp, 0, 0, w, h, c);
        return rp;
    }
    // Presses the left button, waits until the game saw it, and releases it.
    static void Click(Player& p) {
        p.Button(0, true);
        p.Polled(1);
        p.Button(0, false);
    }
};

TEST_F(TablesTest, TheSwitchesChooseTheTransitionLaterOnesWinning) {
    const struct {
        uint8_t s6, s7, s8, fly, p486;
        int32_t mode, want;
    } cases[] = {
        {0, 0, 0, 1, 0, 1, -1},  // all three 0: the plain copy
        {1, 0, 1, 1, 0, 1, 0},   // 7 = 0 flies in while allowed...
        {1, 0, 1, 0, 0, 1, -1},  // ...and is a plain copy when not
        {0, 1, 1, 0, 0, 0, 1},   // 6 = 0: the fade
        {1, 1, 1, 0, 0, 1, 1},   // all set: the caller's mode stays
        {1, 1, 1, 1, 0, 0, 0},
        {1, 1, 1, 0, 0, 5, 2},   // a mode above 1 draws nothing
        {0, 1, 1, 0, 1, 1, -1},  // the 486 start parameter: always plain
        {0, 0, 1, 1, 0, -1, -1}, // -1 asks for the plain copy whatever the switches say
    };
    for (const auto& c : cases) {
        Spielfunktionen[6] = c.s6, Spielfunktionen[7] = c.s7, Spielfunktionen[8] = c.s8;
        Tabelle_Einflug_Erlaubt = c.fly;
        Param_486 = c.p486;
        EXPECT_EQ(Tabelle_Transition(c.mode), c.want) << int(c.s6) << int(c.s7) << int(c.s8) << " mode " << c.mode;
    }
    Param_486 = 0;
}

TEST_F(TablesTest, AreasAreRegisteredUpToThirtyAndTitlesCutTo79) {
    Tabelle_Areas_Clear();
    for (int i = 0; i < 31; ++i) Tabelle_Area_Add(i, 2 * i, 3, 4);
    EXPECT_EQ(Tabelle_Area_Count, 30);
    EXPECT_EQ(Tabelle_Areas[29][0], 29);
    Tabelle_Areas_Clear();
    EXPECT_EQ(Tabelle_Area_Count, 0);
    EXPECT_EQ(Tabelle_Areas[29][0], 29);  // the entries stay
    const std::string long_title(100, 'x');
    Tabelle_Titel_Setzen(long_title.c_str(), "Tabelle");
    EXPECT_EQ(std::strlen(Tabelle_Titel_Links), 79u);
    EXPECT_STREQ(Tabelle_Titel_Rechts, "Tabelle");
}

TEST_F(TablesTest, PlainAndFadeLeaveTheTableOnScreenAndInTheTarget) {
    RastPort* table = Solid(200, 100, 0xF800);
    for (int mode : {-1, 1}) {
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Spielfunktionen[6] = Spielfunktionen[7] = Spielfunktionen[8] = 1;
        Show_Tabelle(table, Background2RP, mode, 100, 60);
        EXPECT_EQ(Hash(Back_RP, 100, 60, 200, 100), Hash(table)) << mode;
        EXPECT_EQ(Hash(Background2RP, 100, 60, 200, 100), Hash(table)) << mode;
        EXPECT_EQ(Pixel16(Back_RP, 99, 60), Pixel16(BackgroundRP, 99, 60));
    }
    // A held button makes the fade jump to full strength.
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    host::headless::injectMouseButton(0, true);
    Show_Tabelle(table, Background2RP, 1, 100, 60);
    host::headless::injectMouseButton(0, false);
    EXPECT_EQ(Hash(Background2RP, 100, 60, 200, 100), Hash(table));
    // Mode 2: nothing.
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Show_Tabelle(table, Background2RP, 2, 100, 60);
    EXPECT_EQ(Hash(Background2RP), Hash(BackgroundRP));
    Free_RP(table);
}

TEST_F(TablesTest, TheFlyInSlidesItsAreasInAndFallsBackToThePlainCopy) {
    RastPort* table = Solid(200, 100, 0x07E0);
    Spielfunktionen[6] = 1, Spielfunktionen[7] = 0, Spielfunktionen[8] = 1;
    Tabelle_Einflug_Erlaubt = 1;
    Bar(Background2RP, 0, 0, 640, 480, 0x001F);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, 100, 50);
    Tabelle_Area_Add(100, 50, 100, 50);
    Show_Tabelle(table, Background2RP, 1, 100, 60);
    // The areas are in place; the rest of the table's rectangle shows the clean background.
    EXPECT_EQ(Hash(Back_RP, 100, 60, 100, 50), Hash(table, 0, 0, 100, 50));
    EXPECT_EQ(Hash(Back_RP, 200, 110, 100, 50), Hash(table, 100, 50, 100, 50));
    EXPECT_EQ(Hash(Back_RP, 200, 60, 100, 50), Hash(BackgroundRP, 200, 60, 100, 50));
    EXPECT_EQ(Hash(Background2RP, 100, 60, 200, 100), Hash(table));  // the whole table in the target
    EXPECT_EQ(Pixel16(Back_RP, 400, 60), Pixel16(BackgroundRP, 400, 60));  // nothing beyond the table

    // Areas that lie off the screen, or none at all: the plain copy.
    for (int32_t x : {700, -1}) {
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Tabelle_Areas_Clear();
        if (x > 0) Tabelle_Area_Add(x, 0, 10, 10);
        Show_Tabelle(table, Background2RP, 1, 100, 60);
        EXPECT_EQ(Hash(Back_RP, 100, 60, 200, 100), Hash(table)) << x;
    }
    Free_RP(table);
}

// Five areas, three of them in one band of rows: the later ones slide along the band over the
// earlier ones' places, and every area ends on the screen.
TEST_F(TablesTest, FlyingAreasKeepThoseAlreadyLanded) {
    RastPort* table = Open_Lock_RP(300, 60, 16);
    for (int32_t k = 0; k < 6; ++k) Bar(table, 50 * k, 0, 50, 60, uint16_t(0x0841 * (k + 3)));
    Spielfunktionen[6] = 1, Spielfunktionen[7] = 0, Spielfunktionen[8] = 1;
    Tabelle_Einflug_Erlaubt = 1;
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Tabelle_Areas_Clear();
    const int32_t areas[5][4] = {{0, 0, 50, 30}, {250, 0, 50, 30}, {100, 0, 50, 30}, {150, 30, 50, 30}, {200, 0, 50, 30}};
    for (const auto& a : areas) Tabelle_Area_Add(a[0], a[1], a[2], a[3]);
    const uint32_t frames = host::headless::presentedFrames();
    Show_Tabelle(table, Background2RP, 0, 80, 100);
    for (const auto& a : areas)
        EXPECT_EQ(Hash(Back_RP, 80 + a[0], 100 + a[1], a[2], a[3]), Hash(table, a[0], a[1], a[2], a[3])) << a[0];
    EXPECT_EQ(Hash(Back_RP, 130, 100, 50, 30), Hash(BackgroundRP, 130, 100, 50, 30));  // no area there
    EXPECT_EQ(Hash(Background2RP, 80, 100, 300, 60), Hash(table));
    // The last area starts at frame 8 and takes eleven: the transition waited for the frames.
    EXPECT_GE(host::headless::presentedFrames() - frames, 19u);
    Free_RP(table);
}

TEST_F(TablesTest, ListTopCentresTheListAndKeepsItOnTheTable) {
    const struct {
        int32_t height, top;
    } cases[] = {{100, 95}, {250, 20}, {400, 0}, {0, 145}, {101, 95}, {290, 0}, {240, 25}};
    for (const auto& c : cases) EXPECT_EQ(List_Top(c.height), c.top) << c.height;
}

TEST_F(TablesTest, ARowUnderTheClickIsHighlightedBehindItsTextAndReturned) {
    List_Text_RP = Solid(440, 320, 0);
    List_Top_Y = 20;
    List_Row_Count = 6;
    for (int i = 0; i < List_Row_Max; ++i) List_Row_Colours[i] = 0xFFE0;
    const int32_t row_y = 20 + 78 + 14 * 2;
    Bar(List_Text_RP, 10, row_y - 60 + 3, 4, 4, 0xFFFF);  // a piece of text in row 2
    MoveTo(300, row_y + 5);
    host::headless::injectMouseButton(0, true);
    {
        Player player([](Player& p) {
            p.Polled(1);
            p.Button(0, false);
        });
        EXPECT_EQ(Check_List_Rows(Background2RP), 2);
    }
    EXPECT_EQ(Pixel16(Back_RP, 300, row_y + 5), 0xFFE0);
    EXPECT_EQ(Pixel16(Back_RP, 111, row_y + 4), Pixel16(Background2RP, 111, row_y + 4));  // the text stays
    EXPECT_EQ(Pixel16(Back_RP, 300, row_y + 12), Pixel16(Background2RP, 300, row_y + 12));  // 12 rows high
    KeepScreen("kit2_list_row");
    // Leaving the list takes the highlight away; no click, no row.
    MoveTo(600, 20);
    EXPECT_EQ(Check_List_Rows(Background2RP), -1);
    EXPECT_EQ(List_Highlight, -1);
    EXPECT_EQ(Pixel16(Back_RP, 300, row_y + 5), Pixel16(Background2RP, 300, row_y + 5));
}

TEST_F(TablesTest, TwoColumnRowsAnswerRowTimesTwoPlusHalf) {
    List_Text_RP = Solid(440, 320, 0);
    List_Top_Y = 0;
    List_Row_Count = 5;
    for (int i = 0; i < List_Row_Max; ++i) List_Row_Colours[i] = 0x07FF;
    const int32_t row_y = 78 + 27 * 3;
    // Resting on the left half highlights it without a result.
    MoveTo(150, row_y + 5);
    EXPECT_EQ(Check_Double_Rows(Background2RP), -1);
    EXPECT_EQ(List_Half, 0);
    EXPECT_EQ(Pixel16(Back_RP, 150, row_y + 5), 0x07FF);
    EXPECT_EQ(Pixel16(Back_RP, 400, row_y + 5), Pixel16(Background2RP, 400, row_y + 5));
    // A click on the right half of row 3.
    MoveTo(400, row_y + 5);
    host::headless::injectMouseButton(0, true);
    EXPECT_EQ(Check_Double_Rows(Background2RP), 7);
    host::headless::injectMouseButton(0, false);
    EXPECT_EQ(Pixel16(Back_RP, 400, row_y + 5), 0x07FF);
    EXPECT_EQ(Pixel16(Back_RP, 150, row_y + 5), Pixel16(Background2RP, 150, row_y + 5));
}

TEST_F(TablesTest, ArrowsAnswerWhereTheButtonIsReleased) {
    Stat_View_State[5] = 1;
    Draw_Side_Arrows(ScreenRP);
    EXPECT_NE(Pixel16(Background2RP, 564, 238), Pixel16(BackgroundRP, 564, 238));  // drawn there too
    const struct {
        int32_t x, release_x, want;
    } cases[] = {{564, 564, 2}, {72, 72, 1}, {564, 300, -1}};
    for (const auto& c : cases) {
        MoveTo(c.x, 238);
        host::headless::injectMouseButton(0, true);
        Player player([&](Player& p) {
            p.Polled(1);
            if (c.release_x != c.x) MoveTo(c.release_x, 238);
            p.Button(0, false);
        });
        EXPECT_EQ(Check_Side_Arrows(Background2RP), c.want) << c.x << "->" << c.release_x;
    }
    // Hidden arrows: the areas come back from the clean background.
    Stat_View_State[5] = 0;
    Draw_Side_Arrows(Background2RP);
    EXPECT_EQ(Pixel16(Background2RP, 564, 238), Pixel16(BackgroundRP, 564, 238));
}

TEST_F(TablesTest, RestingOnAnArrowShowsItsHoverLookUntilThePointerLeaves) {
    Stat_View_State[5] = 1;
    Draw_Side_Arrows(Background2RP);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    const uint16_t clean = Pixel16(Back_RP, 564, 238);
    MoveTo(564, 238);
    bool lit = false;
    {
        Player player([&](Player& p) {
            lit = p.Until([&] { return Player::Shown(564, 238) != clean; });
            MoveTo(300, 300);
        });
        EXPECT_EQ(Check_Side_Arrows(Background2RP), -1);
    }
    EXPECT_TRUE(lit);
    EXPECT_EQ(Stat_Hover, -1);
    EXPECT_EQ(Pixel16(Back_RP, 564, 238), clean);
}

// Resting on a marker, the corner icon or a figure's entry lights it until the pointer leaves;
// then the area is as it was and the hover state tells which kind of area it was.
TEST_F(TablesTest, RestingOnMarkersAndTheCornerPanelLightsThemUntilThePointerLeaves) {
    struct Case {
        const char* what;
        int32_t mode;    // the corner panel's mode
        int32_t x, y;    // where the pointer rests
        bool corner;     // Check_Corner_Panel, else Check_Page_Controls
        int32_t hover;   // the hover state after leaving
    };
    const Case cases[] = {
        {"second marker", 0, 100 + 16 + 7, 397, false, 1},
        {"corner icon", 0, 504, 428, true, 0},
        {"third figure entry, mode 0", 0, 392 + 17, 388 + 50, true, 1},
        {"first figure entry, mode 1", 1, 392 + 32, 388 + 12, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stat_View_State[4] = 4;
        Stat_View_State[3] = 0;
        Stat_View_State[0] = c.mode;
        Stat_Hover = -1;
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Draw_Page_Controls(Background2RP);
        Draw_Corner_Panel(Background2RP, 392, 388);
        Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
        const uint16_t clean = Pixel16(Back_RP, c.x, c.y);
        const uint64_t before = Hash(Back_RP);
        MoveTo(c.x, c.y);
        bool lit = false;
        {
            Player player([&](Player& p) {
                lit = p.Until([&] { return Player::Shown(c.x, c.y) != clean; });
                MoveTo(300, 300);
            });
            EXPECT_EQ(c.corner ? Check_Corner_Panel(Background2RP) : Check_Page_Controls(Background2RP), -1);
        }
        EXPECT_TRUE(lit);
        EXPECT_EQ(Stat_Hover, c.hover);
        EXPECT_EQ(Hash(Back_RP), before);
        // Resting there again does not light it a second time until the pointer was elsewhere.
        MoveTo(c.x, c.y);
        EXPECT_EQ(c.corner ? Check_Corner_Panel(Background2RP) : Check_Page_Controls(Background2RP), -1);
        EXPECT_EQ(Hash(Back_RP), before);
    }
}

TEST_F(TablesTest, AMarkerClickChoosesThePage) {
    Stat_View_State[4] = 4;
    Stat_View_State[3] = 0;
    Draw_Page_Controls(Background2RP);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Keep(Background2RP, "kit2_page_controls");
    MoveTo(100 + 32 + 7, 397);
    host::headless::injectMouseButton(0, true);
    {
        Player player([](Player& p) {
            p.Polled(1);
            p.Button(0, false);
        });
        EXPECT_EQ(Check_Page_Controls(Background2RP), 3);
    }
    EXPECT_EQ(Stat_View_State[3], 2);
    // The strip shows the third marker highlighted now.
    EXPECT_EQ(Pixel16(Back_RP, 100 + 32 + 7, 397), Pixel16(Stat_Pics[14], 32 + 7, 9));
    // Beyond the number of markers, and outside the strip: nothing.
    Stat_View_State[4] = 2;
    MoveTo(100 + 48 + 7, 397);
    host::headless::injectMouseButton(0, true);
    EXPECT_EQ(Check_Page_Controls(Background2RP), -1);
    MoveTo(300, 300);
    EXPECT_EQ(Check_Page_Controls(Background2RP), -1);
    host::headless::injectMouseButton(0, false);
}

TEST_F(TablesTest, TheSelectorGridCentresEachRowAndReportsTheClickedMarker) {
    const uint8_t rows[4][6] = {{1, 1, 2, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0}, {1, 0, 0, 0, 0, 0}};
    std::memcpy(Selector_Grid_Data, rows, sizeof rows);
    Draw_Selector_Grid(ScreenRP);
    EXPECT_EQ(Selector_Pos[0][0], 24);
    EXPECT_EQ(Selector_Pos[0][1], 40);
    EXPECT_EQ(Selector_Pos[0][2], 56);
    EXPECT_EQ(Selector_Pos[0][3], -1);
    EXPECT_EQ(Selector_Pos[1][0], 0);
    EXPECT_EQ(Selector_Pos[2][0], -1);
    EXPECT_EQ(Selector_Pos[3][0], 40);
    // The current entry's marker (picture 16) on row 0, column 2.
    EXPECT_EQ(Pixel16(Back_RP, 456 + 56 + 8, 388 + 8), Pixel16(Stat_Pics[16], 8, 8));
    EXPECT_EQ(Pixel16(Back_RP, 456 + 40 + 8, 388 + 8), Pixel16(Stat_Pics[17], 8, 8));
    int32_t column = 9, row = 9;
    MoveTo(456 + 40 + 8, 388 + 8);
    host::headless::injectMouseButton(0, true);
    EXPECT_EQ(Check_Selector_Grid(&column, &row), 0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    MoveTo(456 + 80 + 8, 388 + 16 + 8);
    EXPECT_EQ(Check_Selector_Grid(&column, &row), 1);
    EXPECT_EQ(column, 5);
    MoveTo(456 + 8, 388 + 32 + 8);  // an empty row
    EXPECT_EQ(Check_Selector_Grid(&column, &row), -1);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    host::headless::injectMouseButton(0, false);
}

TEST_F(TablesTest, TheCornerPanelSwitchesModeAndChoosesEntries) {
    Draw_Corner_Panel(Background2RP, 392, 388);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Keep(Background2RP, "kit2_corner_panel");
    // The switch icon toggles the mode.
    MoveTo(500, 420);
    host::headless::injectMouseButton(0, true);
    {
        Player player([](Player& p) {
            p.Polled(1);
            p.Button(0, false);
        });
        EXPECT_EQ(Check_Corner_Panel(Background2RP), 1);
    }
    EXPECT_EQ(Stat_View_State[0], 1);
    EXPECT_EQ(Pixel16(Back_RP, 392 + 30, 388 + 30), Pixel16(Background2RP, 392 + 30, 388 + 30));
    // In mode 1 the third rectangle (21, 44, 22, 16) chooses entry 2.
    MoveTo(392 + 30, 388 + 50);
    host::headless::injectMouseButton(0, true);
    {
        Player player([](Player& p) {
            p.Polled(1);
            p.Button(0, false);
        });
        EXPECT_EQ(Check_Corner_Panel(Background2RP), 2);
    }
    EXPECT_EQ(Stat_View_State[2], 2);
    EXPECT_EQ(Pixel16(Back_RP, 392 + 30, 388 + 50), Pixel16(Stat_Pics[6], 30, 50));  // the lit entry
    MoveTo(100, 100);
    EXPECT_EQ(Check_Corner_Panel(Background2RP), -1);
    // Set_Corner_View sets the entry of the mode it names; a mode other than 0 or 1 draws nothing.
    Set_Corner_View(0, 4);
    EXPECT_EQ(Stat_View_State[0], 0);
    EXPECT_EQ(Stat_View_State[1], 4);
    EXPECT_EQ(Stat_View_State[2], 2);
    Set_Corner_View(2, 1);
    const uint64_t before = Hash(Background2RP);
    Draw_Corner_Panel(Background2RP, 392, 388);
    EXPECT_EQ(Hash(Background2RP), before);
}

}  // namespace
