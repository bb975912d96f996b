// The set-up menu's rules without a screen: the tab it opens on, the automatic-training
// switches, the pool tips and crosses, and the corner-panel pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/toto.h"
#include "match/spiele_anlegen.h"
#include "menus/setup_menue.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "buehne_spiel.h"

namespace {

class SetupMenue : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
        Aktueller_Manager = 0;
        Toto_Satz = 0;
        Menue_Anforderung = -1;
        for (int i = 0; i < 9; ++i) page[i] = Button{"", 0, 0, uint8_t(i >= 4), 0, 0};
        std::memset(Toto_Schein(0), 0, TS::Groesse);
        std::memset(Toto_Schein(0) + TS::Tipps, 1, Toto_Spiele);
    }
    void TearDown() override {
        Menue_Anforderung = -1;
        Setup_Reiter = 5;
        GameTest::TearDown();
    }
    Button page[9];
};

TEST_F(SetupMenue, ARequestChoosesTheTabAndIsTaken) {
    Spiel_Status_Anzahl = 0;  // no pool matches today
    struct Case {
        int32_t request, before, quick, tab, toto_enabled;
    };
    const Case cases[] = {
        {75, 7, 0, 5, 0},  // 75 from the line-up tab opens training
        {76, 5, 0, 6, 0},
        {77, 4, 0, 7, 0},
        {74, 5, 0, 5, 0},  // the pool asked for without a pool: training
        {-1, 4, 0, 5, 0},  // the remembered pool tab likewise
        {-1, 6, 0, 6, 0},  // no request: the tab of the last visit
        {74, 5, 1, 4, 1},  // the pool's quick call needs no pool test
    };
    for (const Case& c : cases) {
        Setup_Reiter = c.before;
        Menue_Anforderung = c.request;
        EXPECT_EQ(Setup_Reiter_Bestimmen(page, c.quick), c.tab) << "request " << c.request;
        EXPECT_EQ(Setup_Reiter, c.tab);
        EXPECT_EQ(Menue_Anforderung, -1);
        EXPECT_EQ(page[4].enabled, c.toto_enabled) << "request " << c.request;
    }
}

TEST_F(SetupMenue, OnlyTheSettledPoolCallMarksTheOutcomes) {
    Spiel_Status_Anzahl = 0;
    Toto_Auswertung = 1;
    Setup_Reiter_Bestimmen(page, 1);
    EXPECT_EQ(Toto_Ergebnisliste, Toto_Ausgang());
    Setup_Reiter_Bestimmen(page, 0);
    EXPECT_EQ(Toto_Ergebnisliste, nullptr) << "an ordinary visit drops the result list";
    Toto_Auswertung = 0;
}

TEST_F(SetupMenue, AutomaticSwitchesAreStoredInTheLowBitsAndReloaded) {
    Button* z = Setup_Training_Zeile;
    Manager_Optionen[0][4] = 0xFF;
    for (int i = 2; i < 6; ++i) z[i].selected = 0;
    z[3].selected = z[5].selected = 1;
    Training_Auto_Speichern(z);
    EXPECT_EQ(Manager_Optionen[0][4], 0xC0 | 2 | 8) << "bits 6 and 7 are kept, 4 and 5 cleared";
    for (int i = 2; i < 6; ++i) z[i].selected = 0;
    Training_Auto_Holen(z, 0);
    EXPECT_EQ(z[2].selected, 0);
    EXPECT_EQ(z[3].selected, 1);
    EXPECT_EQ(z[4].selected, 0);
    EXPECT_EQ(z[5].selected, 1);
    EXPECT_EQ(z[0].selected + z[1].selected, 1) << "the view is left alone";
}

TEST_F(SetupMenue, TipsToggleButAMatchNeverLosesItsLastTip) {
    uint8_t* tips = Toto_Schein(0) + TS::Tipps;
    Toto_Einsatz_Setzen(0, 0);
    Toto_Tipp_Setzen(3, 1);
    EXPECT_EQ(tips[3], 1 | 2) << "a system bet";
    EXPECT_EQ(Toto_Einsatz(0), 20000u) << "the first tip on no stake stakes 20.000 DM";
    Toto_Tipp_Setzen(3, 0);
    EXPECT_EQ(tips[3], 2);
    Toto_Tipp_Setzen(3, 1);
    EXPECT_EQ(tips[3], 1) << "the emptied match keeps the home win";
    Toto_Einsatz_Setzen(0, 50000);
    Toto_Tipp_Setzen(0, 2);
    EXPECT_EQ(Toto_Einsatz(0), 50000u);
    EXPECT_EQ(tips[0], 1 | 4);
    // Outside the eleven matches and three columns nothing changes.
    Toto_Tipp_Setzen(11, 0);
    Toto_Tipp_Setzen(0, 3);
    EXPECT_EQ(tips[0], 1 | 4);
}

TEST_F(SetupMenue, CrossesAreTheSameOnEveryVisitAndLeaveTheGeneratorAlone) {
    Zufall_Startwert = 777;
    Lcg_State = 5;
    Toto_Kreuze_Berechnen();
    int32_t first[33];
    std::memcpy(first, Toto_Kreuze, sizeof first);
    EXPECT_EQ(Lcg_State, 5u);
    bool varied = false;
    for (int32_t v : first) {
        EXPECT_TRUE(v >= 0 && v <= 5);
        varied = varied || v != first[0];
    }
    EXPECT_TRUE(varied);
    Lcg_State = 12345;
    Toto_Kreuze_Berechnen();
    EXPECT_EQ(0, std::memcmp(first, Toto_Kreuze, sizeof first));
}

TEST(SetupPanel, EachKindAndStateHasItsPicture) {
    struct Case {
        int32_t kind, on, off;
    };
    const Case cases[] = {{0, 2, 2},   {1, 3, 3},   {2, 4, 5},   {3, 6, 7},   {4, 8, 8},    {5, 9, 9},
                          {6, 10, 11}, {7, 12, 13}, {8, 14, 15}, {9, 16, 17}, {10, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Panel_Pic_Nummer(c.kind, 1), c.on) << "kind " << c.kind;
        EXPECT_EQ(Panel_Pic_Nummer(c.kind, 0), c.off) << "kind " << c.kind;
    }
    EXPECT_EQ(Get_Panel_Pic(10, 1), nullptr);
}

}  // namespace

namespace {

// The pool page's tip column on the turn screen's headless stage.
class SetupToto : public zugtest::StageGameTest {
protected:
    void SetUp() override {
        StageGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(stage());
        Aktueller_Manager = 0;
        Toto_Satz = 0;
        std::memset(Toto_Schein(0) + TS::Tipps, 1, Toto_Spiele);
        Toto_Einsatz_Setzen(0, 0);
        Toto_Zeile = -1;
        Toto_Ergebnisliste = nullptr;
    }
    void TearDown() override {
        press(false);
        Toto_Bilder_Freigeben();
        StageGameTest::TearDown();
    }
    static void at(int x, int y) {
        Pointer.hot_x = x;
        Pointer.hot_y = y;
        host::headless::injectMouseMove(x, y);
    }
    static void press(bool down) { host::headless::injectMouseButton(0, down); }
};

TEST_F(SetupToto, TheFirstClickOnAFreshRowSelectsItAndTheNextTogglesItsTip) {
    uint8_t* tips = Toto_Schein(0) + TS::Tipps;
    // Row 3, the draw column (x 311-330).
    at(320, 75 + 20 * 3 + 5);
    press(true);
    int32_t mode = -1;
    EXPECT_EQ(Toto_Tipp_Waehlen(&mode), 3);
    EXPECT_EQ(mode, 0) << "a row not yet selected is only hovered";
    press(false);
    Toto_Schritt();
    EXPECT_EQ(Toto_Zeile, 3);
    EXPECT_EQ(tips[3], 1) << "the first click only selected the row";
    press(true);
    EXPECT_EQ(Toto_Tipp_Waehlen(&mode), 1);
    EXPECT_EQ(mode, 1);
    press(false);
    // A whole pass: the tip toggles and the empty stake becomes 20.000 DM.
    press(true);
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        press(false);
    });
    Toto_Schritt();
    release.join();
    EXPECT_EQ(tips[3], 1 | 2);
    EXPECT_EQ(Toto_Einsatz(0), 20000u);
    at(10, 10);
    EXPECT_EQ(Toto_Tipp_Waehlen(&mode), -1);
}

// The stake line under the pointer is shown on a bright bar with its words dark on it, and put
// back when left.
TEST_F(SetupToto, TheStakeLineUnderThePointerShowsItsWordsOnABrightBar) {
    Toto_Einsatz_Setzen(0, 50000);
    if (Background2RP) Bar(Background2RP, 100, 324, 216, 12, 0);
    auto count = [](uint16_t colour) {
        int n = 0;
        for (int y = 324; y < 336; ++y)
            for (int x = 100; x < 316; ++x) n += uint16_t(Get_Pixel(ScreenRP, x, y)) == colour;
        return n;
    };
    at(200, 330);
    Toto_Schritt();
    EXPECT_GT(count(uint16_t(Colour_Table[25])), 1000) << "the bright bar";
    EXPECT_GT(count(0x0821), 20) << "the stake's words and amount";
    // The amount stands right in the line: its last column left of x 100 + 208.
    int right = 0;
    for (int y = 324; y < 336; ++y)
        for (int x = 100; x < 316; ++x)
            if (uint16_t(Get_Pixel(ScreenRP, x, y)) == 0x0821) right = std::max(right, x);
    EXPECT_GT(right, 100 + 150);
    EXPECT_LT(right, 100 + 208);
    at(10, 10);
    Toto_Schritt();
    EXPECT_EQ(count(uint16_t(Colour_Table[25])), 0) << "left: the line as it was";
}

// The set-up menu's four tabs on the same stage.
class SetupTabs : public SetupToto {
protected:
    void SetUp() override {
        SetupToto::SetUp();
        // As a quick call shows it: the pool's page is drawn even when the new game's pool
        // is closed.
        Setup_Schnell = 1;
    }
    void TearDown() override {
        Setup_Schnell = 0;
        SetupToto::TearDown();
    }
};

// Each tab opens pictures of its own; leaving the menu frees them, whichever tabs were shown.
TEST_F(SetupTabs, LeavingFreesThePicturesOfEveryTab) {
    Button* page = Menue_Seite[Menue_Setup];
    struct {
        const char* name;
        void (*zeigen)(RastPort*, Button*);
    } const tabs[] = {{"TOTO", Setup_Toto_Zeigen},
                      {"Training", Setup_Training_Zeigen},
                      {"Taktik", Setup_Taktik_Zeigen},
                      {"Aufstellung", Setup_Aufstellung_Zeigen}};
    const int32_t before = RP_Open_Count();
    for (const auto& t : tabs) {
        t.zeigen(Background2RP, page);
        EXPECT_GT(RP_Open_Count(), before) << t.name << " holds pictures while shown";
        Setup_Seite_Verlassen();
        EXPECT_EQ(RP_Open_Count(), before) << t.name;
    }
    for (const auto& t : tabs) t.zeigen(Background2RP, page);
    Setup_Seite_Verlassen();
    EXPECT_EQ(RP_Open_Count(), before) << "all four shown, one leaving";
}

}  // namespace
