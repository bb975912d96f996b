// The further-statistics screens on a headless screen over a new game: curve scaling, the
// successes bars and their detail lines, the possibilities columns, the transfer columns, the
// eternal-table and winners strips, the World-Cup ranking with its hot spots and the series
// and records cells. Each screen keeps a PNG in HOST_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/display.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/woche.h"
#include "league/wettbewerb.h"
#include "management/transfer_daten.h"
#include "match/tests/area_hash.h"
#include "match/torszenen.h"
#include "match/zuschauer.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tests/menus_fixture.h"
#include "menus/tests/zug_buehne.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/world_map.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"

namespace {

namespace fs = std::filesystem;

// Fills the game's global tables by hand, builds a statistics page on a headless screen and reads
// back the pixels, button places, counters and hot spots it leaves. The Unterseiten fixture
// prepares a seeded new game, the screen and the two page pictures. Tests then steer a page
// without events: they write the pointer's position or the shown scroll value and call the page's
// own function. Cache marks survive from one build to the next, so clearing them with -1 forces a
// page to be built anew. The parameterised run near the end compares whole pages by hash.
TEST(KurveSkalieren, ScalesEachSeriesIntoItsRange) {
    struct Fall {
        const char* name;
        std::vector<int64_t> values;
        int64_t top, bottom;
        int32_t absolute, scale;
        bool limited;
        std::vector<int32_t> heights;
    };
    // Absolute series measure from zero over top minus bottom: 500,000 x 230 / 3,000,000 gives 38,
    // and -1,500,000 is held at 0 when limited. Relative series run from their own minimum to
    // maximum: 23,000,000 lies halfway, so 115, and the maximum is held at 229, one below the
    // scale. Unlimited, -11,000 x 70 / 181,200 stays at -4.
    const Fall faelle[] = {
        {"flat relative at half height", {7, 7, 7}, 0, 0, 0, 230, true, {115, 115, 115}},
        {"negative balance on the base line", {-1'500'000, 500'000}, 1'000'000, -2'000'000, 1, 230, true, {0, 38}},
        // (v - min) x 100 with balances of 50,000,000 needs 64 bits.
        {"relative over fifty millions", {-2'000'000, 23'000'000, 48'000'000}, 0, 0, 0, 230, true, {0, 115, 229}},
        {"large values by the coarse rule", {50'000'000}, 51'000'000, -2'000'000, 1, 230, true, {210}},
        {"a flat absolute series gets a range of 2", {0, 0}, 0, 0, 1, 230, true, {0, 0}},
        {"stadium scale 70, not limited", {-11'000, 170'200}, 170'200, -11'000, 1, 70, false, {-4, 65}},
    };
    for (const Fall& f : faelle) {
        int32_t out[38] = {};
        Kurve_Skalieren(Kurven_Reihe{f.values.data(), int32_t(f.values.size()), f.top, f.bottom}, f.absolute, f.scale,
                        f.limited, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + f.values.size()), f.heights) << f.name;
    }
}

// The fixture of the page tests. It owns the stage; the two page pictures are globals it opens and
// frees again.
class Unterseiten : public menustest::GameTest {
protected:
    void SetUp() override {
        // Static, so the installation is made once and shared by the tests of this process.
        static const zugtest::Installation installation;
        ASSERT_TRUE(installation.ok);
        // The world and both random generators are reset before the base fixture runs, so that
        // nothing an earlier test changed flows into this one.
        Spieldaten_Zuruecksetzen();
        Wettbewerbe_Zuruecksetzen();
        Runtime_Srand(4711);
        Lcg_State = 4711;
        GameTest::SetUp();
        // A failed ASSERT inside a called function leaves only that function, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure()) return;
        // The same new game whatever ran before: the golden tables show its clubs.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        newGame(5);
        if (HasFatalFailure()) return;
        fs::copy(installation.dir, m_root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        Aktueller_Manager = 0;
        Tabelle_Einflug_Erlaubt = 0;
        for (uint8_t& f : Spielfunktionen) f = 1;
        Spielfunktionen[8] = 0;  // tables appear as a plain copy
        Statistik_TextRP = Open_Lock_RP(440, 360, 16);
        Statistik_HintergrundRP = Open_Lock_RP(440, 360, 16);
        Statistik_Marke_Setzen(-1);
        // Screen and second background start as exact copies of the background. A test can
        // therefore tell a drawn pixel from an untouched one by comparing it with BackgroundRP.
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        // Above the table area, which starts at y = 60, so no bar or flag lies under the pointer
        // at first.
        zeiger(320, 30);
    }
    void TearDown() override {
        // The pages and the map are cleared first, then the pictures are freed, and the stage they
        // were opened on goes only after them.
        Statistik_Unterseiten_Aufraeumen();
        Free_World_Map();
        Statistik_Aufraeumen();  // the World-Cup screen's default scroll callback goes too
        Statistik_TextRP = Free_RP(Statistik_TextRP);
        Statistik_HintergrundRP = Free_RP(Statistik_HintergrundRP);
        Statistik_Marke_Setzen(-1);
        m_stage.reset();
        GameTest::TearDown();
    }
    // Writes the hot spot directly; the page functions read it from here, so no mouse event is
    // needed.
    static void zeiger(int32_t x, int32_t y) { Pointer.hot_x = x, Pointer.hot_y = y; }
    static void keep(const std::string& name) {
        if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"))
            host::saveScreenshot((fs::path(dir) / ("statistik_" + name + ".png")).string());
    }
    static uint16_t pixel(int x, int y) { return uint16_t(Get_Pixel(ScreenRP, x, y)); }
    // Seasons 0-3 of manager 0: league places, cup rounds and a European cup.
    static void geschichte() {
        // One row a season: league place, cup round, and a byte that packs two numbers as 32 x the
        // first + the second, here 35 and 101.
        const uint8_t h[4][3] = {{5, 2, 0}, {1, 6, 32 * 1 + 3}, {20, 1, 0}, {3, 0, 32 * 3 + 5}};
        std::memcpy(Manager_Daten[0] + MD::Historie, h, sizeof h);
        Saison_Nummer = 3;
    }
    // Transfer i of manager 0: word A with the column, day and fee; word B with the player.
    static void transfer(int i, int column, uint32_t fee, uint16_t player) {
        // The column takes the lowest two bits, day 40 starts at bit 2, and the fee starts at bit
        // 19 in units of 10,000. A fee of 250,000 is stored as 25; anything below 10,000 would be
        // lost.
        const uint32_t a = uint32_t(column) | 40u << 2 | (fee / 10000) << 19;
        std::memcpy(Historie_Wort(0, 0, i), &a, 4);
        const uint32_t b = 0xFFFFu << 16 | player;
        std::memcpy(Historie_Wort(0, 1, i), &b, 4);
    }

    std::unique_ptr<zugtest::Stage> m_stage;
};

TEST_F(Unterseiten, TheSuccessesBarUnderThePointerIsItsSeasonColumnPerChart) {
    const struct {
        int x, y, bar;
    } faelle[] = {{108, 78, 0},    {116, 120, 0},   {117, 120, 1},  {152, 216, 104}, {110, 266, 100},
                  {110, 304, 200}, {200, 190, -1},  {107, 100, -1}, {300, 290, -1},  {548, 178, 48}};
    // The result is 100 x chart + season. Columns are 9 pixels wide from x = 108: x = 116 is still
    // season 0, 117 is season 1, and 152 in the second chart gives 104. Left of 108, or in the
    // gaps between the charts at y = 190 and 290, it is -1.
    for (const auto& f : faelle) {
        zeiger(f.x, f.y);
        EXPECT_EQ(Erfolge_Balken_Finden(), f.bar) << f.x << "," << f.y;
    }
}

TEST_F(Unterseiten, TheDetailLinesKeepTheirRowsAndEmptyWhenThePointerLeaves) {
    geschichte();
    Erfolge_Saison_Setzen();
    EXPECT_EQ(Erfolge_Letzte_Saison, 3);
    Get_Tabelle_Erfolge(Background2RP, BackgroundRP, 0);
    keep("erfolge");
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(Erfolge_Zeilen[k], nullptr);
        // Each saved line is the blended row it lies on.
        const int rows[3] = {120, 208, 296};
        for (int x : {10, 60, 300})
            EXPECT_EQ(Get_Pixel(Erfolge_Zeilen[k], x, 5), pixel(100 + x, 60 + rows[k] + 5)) << k;
    }
    // Counts the pixels in which line k on the screen differs from its saved empty copy. 0 means
    // the line is empty, more means text is printed on it. The lines are 14 pixels high and 88
    // apart, the first at y = 180.
    auto line_differs = [](int k) {
        int n = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 440; ++x) n += Get_Pixel(Erfolge_Zeilen[k], x, y) != pixel(100 + x, 180 + 88 * k + y);
        return n;
    };
    // x = 121 is the middle of column 1, which covers 117 to 125.
    zeiger(108 + 9 * 1 + 4, 150);  // season 1's league bar
    Erfolge_Pruefen();
    EXPECT_EQ(Erfolge_Gezeigt, 1);
    for (int k = 0; k < 3; ++k) EXPECT_GT(line_differs(k), 0) << "line " << k << " printed";
    keep("erfolge_details");
    // Resting on the bar prints nothing again.
    Set_Pixel(ScreenRP, 300, 185, 0xF81F);
    Erfolge_Pruefen();
    EXPECT_EQ(pixel(300, 185), 0xF81F);
    // Between two charts, where no bar is found. Leaving puts the saved lines back, which also
    // removes the planted pixel.
    zeiger(200, 190);
    Erfolge_Pruefen();
    EXPECT_EQ(Erfolge_Gezeigt, -1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(line_differs(k), 0) << "line " << k << " emptied";
}

TEST_F(Unterseiten, TheMinutesScreenShowsItsFourSymbols) {
    Get_Tabelle_Minuten(Background2RP, BackgroundRP);
    keep("minuten");
    // Symbols are numbered 0 to 3; a number past them gives null instead of a picture.
    EXPECT_EQ(Minuten_Bild_Laden(4), nullptr);
    for (int i = 0; i < 4; ++i) {
        RastPort* symbol = Minuten_Bild_Laden(i);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->bitmap->width, 40);
        EXPECT_EQ(symbol->bitmap->height, 60);
        // Each load hands over a picture of its own, which the caller has to free.
        Free_RP(symbol);
    }
}

TEST_F(Unterseiten, BeforeTheSecondMatchdayEveryPlaceIsPossibleWithoutACrest) {
    const uint16_t club = Manager_Verein(0);
    Liga_Spieltag[Get_Liga(club)] = 1;
    Moeglichkeiten_Modus[0] = 0;
    Get_Tabelle_Moeglichkeiten(Background2RP, BackgroundRP, 1);
    keep("moeglichkeiten_anfang");
    const int n = Liga_Groesse[Get_Liga(club)];
    // The places fill the 18 columns from the right: a league of 18 uses them all, one of 16
    // leaves columns 0 and 1 at -1.
    for (int k = 0; k < 18; ++k) EXPECT_EQ(Moeglichkeiten_Spalten[k], k >= 18 - n ? 1 : -1) << k;
    EXPECT_EQ(Moeglichkeiten_Wappen_Spalte, -1);
    EXPECT_EQ(Moeglichkeiten_Knoepfe[0].selected, 1) << "mode word 0 is taken as 1";
}

TEST_F(Unterseiten, ATwelveClubLeaveSixColumnsEmptyAndAMidSeasonLeagueShowsTheCrest) {
    int twelve = -1;
    for (int l = 0; l < Anzahl_Ligen; ++l)
        if (Liga_Groesse[l] == 12) twelve = l;
    ASSERT_GE(twelve, 0);
    // Moving the manager to another club is enough to change the league shown, since the page
    // takes it from his club.
    Manager_U16_Setzen(0, MD::Verein, uint16_t(Liga_Erster_Verein[twelve] + 3));
    Get_Tabelle_Moeglichkeiten(Background2RP, BackgroundRP, 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Moeglichkeiten_Spalten[k], -1) << k;
    for (int k = 6; k < 18; ++k) EXPECT_GE(Moeglichkeiten_Spalten[k], 0) << k;
    // Ten matchdays into the season the reachable places carry the crest.
    Manager_U16_Setzen(0, MD::Verein, 5);
    const int league = Get_Liga(5);
    const int32_t pairs = Liga_Groesse[league] / 2;
    // Each matchday has one match per pair of clubs, so this fills ten full matchdays. A byte
    // holds two goal counts, 0 to 4 in the low half and 0 to 3 in the high half: i = 1 gives 2 and
    // 3, stored as 0x32.
    for (int32_t i = 0; i < 10 * pairs; ++i) Liga_Ergebnisse[league][i] = uint8_t((i * 7 % 5) | (i * 3 % 4) << 4);
    Liga_Spieltag[league] = 10;
    Moeglichkeiten_Modus[0] = 1;
    Get_Tabelle_Moeglichkeiten(Background2RP, BackgroundRP, 1);
    keep("moeglichkeiten");
    // An ASSERT, because the value is used as an index on the next line and -1 would read before
    // the array.
    ASSERT_GE(Moeglichkeiten_Wappen_Spalte, 0);
    EXPECT_EQ(Moeglichkeiten_Spalten[Moeglichkeiten_Wappen_Spalte], 1) << "the crest over the first possible place";
    // No column to the right of the crest may be marked 1, so the crest sits over the rightmost
    // possible place.
    for (int k = Moeglichkeiten_Wappen_Spalte + 1; k < 18; ++k) EXPECT_NE(Moeglichkeiten_Spalten[k], 1) << k;
}

TEST_F(Unterseiten, ThreeSalesAndFivePurchasesGiveFiveRowsTheLastOnlyOnTheRight) {
    // Entries 0 to 2 are sales in column 0, entries 3 to 7 purchases in column 1, with fees rising
    // from 250,000 to 2,000,000. The low 12 bits of a squad slot are the player's number.
    for (int i = 0; i < 8; ++i) transfer(i, i < 3 ? 0 : 1, 250000u * uint32_t(i + 1), uint16_t(Kader_Slots[i] & 0xFFF));
    Manager_Daten[0][MV::Historie_Anzahl] = 8;
    Transfer_Liste_Vorbereiten();
    EXPECT_EQ(Transfer_Zeilen_Anzahl(), 4);
    // The longer column sets the number of rows: five, of which four are visible, leaves one step
    // to scroll.
    EXPECT_EQ(Transfer_Regler.y_max, 1);
    EXPECT_EQ(Transfer_Spalte_Laenge(0), 3);
    EXPECT_EQ(Transfer_Spalte_Laenge(1), 5);
    EXPECT_EQ(Transfer_Eintrag(0, 3), -1);
    // The fifth purchase is entry 7, as the three sales come before the purchases in the history.
    EXPECT_EQ(Transfer_Eintrag(1, 4), 7);
    Get_Tabelle_Transfer(Background2RP, BackgroundRP, 0);
    keep("transfers");
    EXPECT_EQ(Statistik_Cache_Marken[Marke_Transfers], 1);
    // Scrolled by one: the fourth row shows the fifth purchase on the right only.
    Statistik_Marke_Setzen(-1);
    Scroll_View_Shown_Value = 1;
    Transfer_Rollen();
    EXPECT_EQ(Transfer_Erster, 1);
    EXPECT_EQ(Statistik_Cache_Marken[Marke_Transfers], 0) << "scrolling leaves the mark alone";
    // Five pixels into the fourth visible row: rows are 64 high and start 21 below the table's top
    // at 60, so y = 278.
    const int d = 60 + 21 + 64 * 3 + 5;
    EXPECT_EQ(pixel(100 + 150, d), uint16_t(Get_Pixel(BackgroundRP, 100 + 150, d))) << "no left bars in the last row";
    EXPECT_NE(pixel(100 + 380, d), uint16_t(Get_Pixel(BackgroundRP, 100 + 380, d))) << "right bars";
    // A count byte beyond the history's 30 entries reads no further.
    Manager_Daten[0][MV::Historie_Anzahl] = 200;
    Transfer_Zeilen_Anzahl();
    EXPECT_LE(Transfer_Spalte_Laenge(0) + Transfer_Spalte_Laenge(1), 30);
}

TEST_F(Unterseiten, AnEternalTableWithoutRowsDisablesTheChoiceAndPutsTheButtonsUnderTheHeader) {
    // Records that exist but hold no games, which is a different case from a missing record table.
    std::vector<uint8_t> none(Rekorde_Groesse, 0);
    uint8_t* kept = Verein_Rekorde;
    Verein_Rekorde = none.data();
    Ewige_Liste_Vorbereiten(0, false);
    Get_Tabelle_Ewige(Background2RP, BackgroundRP, 0);
    EXPECT_EQ(Ewige_Optionen[0].enabled, 0);
    EXPECT_EQ(Ewige_Optionen[1].enabled, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Ewige_Knoepfe[i].x, 180 + 28 * i);
        EXPECT_EQ(Ewige_Knoepfe[i].y, 86);
        EXPECT_EQ(Ewige_Knoepfe[i].w, 28);
        EXPECT_EQ(Ewige_Knoepfe[i].h, 21);
    }
    // The vector ends with this test, so the global must stop pointing into it before that.
    Verein_Rekorde = kept;
}

TEST_F(Unterseiten, TheEternalTableShowsItsRowsAndScrollsThemWithoutRebuilding) {
    ASSERT_NE(Verein_Rekorde, nullptr);
    // Clubs 0 to 89 get 100 to 189 points from 60 games each, so club 89 has to come first.
    for (int c = 0; c < 90; ++c) {
        uint8_t* r = Verein_Rekorde + c * Rekord_Groesse;
        const uint16_t v[6] = {uint16_t(100 + c), uint16_t(200 + c), uint16_t(150), 30, 10, 20};
        std::memcpy(r + 30, v, sizeof v);
    }
    Ewige_Knopf_Aktiv_Flags[0] = 1;
    Ewige_Liste_Vorbereiten(0, false);
    // Nine rows are visible, so the last first row is the number of clubs minus nine.
    Statistik_Regler_Einrichten(Ewige_Regler, Ewige_Anzahl - 9, Ewige_Rollen);
    Get_Tabelle_Ewige(Background2RP, BackgroundRP, 0);
    keep("ewige");
    EXPECT_EQ(Ewige_Zeilen_Anzahl(), 9);
    EXPECT_EQ(Ewige_Optionen[0].enabled, 1);
    EXPECT_EQ(Ewige_Optionen[0].x, 360);
    EXPECT_EQ(Ewige_Optionen[1].x, 440);
    // The controls hang below the rows, 26 pixels a row: with nine rows the options are at 321 and
    // the buttons at 320. Without rows the same sum puts the buttons at 86.
    EXPECT_EQ(Ewige_Optionen[0].y, 26 * 9 + 87);
    EXPECT_EQ(Ewige_Knoepfe[2].y, 26 * 9 + 86);
    EXPECT_EQ(Statistik_Cache_Marken[Marke_Ewige], 1);
    EXPECT_EQ(Ewige_Reihen[0], 89) << "most points first";
    // A planted pixel among the rows: it has to survive the end of a drag, signalled by -1, and
    // disappear at a real scroll step.
    Set_Pixel(ScreenRP, 120, 100, 0xF81F);
    Scroll_View_Shown_Value = -1;
    Ewige_Rollen();
    EXPECT_EQ(pixel(120, 100), 0xF81F) << "the end of a drag draws nothing";
    Scroll_View_Shown_Value = 3;
    Ewige_Rollen();
    EXPECT_EQ(Ewige_Erster, 3);
    EXPECT_NE(pixel(120, 100), 0xF81F) << "the rows are drawn";
    keep("ewige_gerollt");
}

TEST_F(Unterseiten, TheWinnersStripTakesItsCellsFromTheBordersAndAClickPicksOne) {
    for (int s = 0; s < 48; ++s) Liga_Sieger[0][s] = -1;
    for (int s = 0; s < 3; ++s) Liga_Sieger[0][s] = int16_t(s + 1);
    Saison_Nummer = 6;
    Sieger_Liste_Vorbereiten(0);
    Get_Tabelle_Sieger(Background2RP, BackgroundRP, 0);
    keep("sieger");
    EXPECT_EQ(Sieger_Zeilen_Anzahl(), 3);
    // Ten borders make nine cells, each reaching to the next border: the first is 58 wide, the
    // second 38. They are offset by 133 on the screen.
    const int borders[10] = {0, 58, 96, 134, 176, 218, 256, 294, 336, 374};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Sieger_Knoepfe[i].x, 133 + borders[i]);
        EXPECT_EQ(Sieger_Knoepfe[i].w, borders[i + 1] - borders[i]);
        EXPECT_EQ(Sieger_Knoepfe[i].y, 26 * 3 + 78);
        EXPECT_EQ(Sieger_Knoepfe[i].h, 54);
    }
    // Another competition with more rows builds the bars anew: the fourth row's bar appears.
    for (int s = 0; s < 6; ++s) Liga_Sieger[1][s] = int16_t(20 + s);
    const int row4 = 60 + 18 + 26 * 4 + 12;
    Sieger_Liste_Vorbereiten(1);
    Get_Tabelle_Sieger(Background2RP, BackgroundRP, 0);
    EXPECT_EQ(Sieger_Zeilen_Anzahl(), 6);
    EXPECT_NE(pixel(100 + 200, row4), uint16_t(Get_Pixel(BackgroundRP, 100 + 200, row4)));
    // 100 pixels in lies between the borders 96 and 134, so the pointer is on cell 2. Without a
    // pressed button it is still not chosen, and choice 0 stays.
    zeiger(133 + 100, 26 * 6 + 78 + 20);
    EXPECT_EQ(Sieger_Knopf_Waehlen(), -1) << "no button pressed";
    EXPECT_EQ(Sieger_Knopf_Aktiv(), 0);
}

TEST_F(Unterseiten, TheRankingCountsPlacesByValueAndEveryNationCanBeScrolledTo) {
    std::memset(WM_Daten, 0, sizeof WM_Daten);
    // Nation 4 won twice; nation 9 won once and was second three times.
    const uint8_t results[4][4] = {{0x84, 0x89, 0x81, 0x82}, {0x84, 0x89, 0x82, 0x81}, {0x89, 0x85, 0, 0}, {0, 0x89, 0, 0}};
    std::memcpy(WM_Daten, results, sizeof results);
    WM_Statistik_Vorbereiten();
    // 62 nations are ranked and four are shown at once, so the last first row is index 58.
    EXPECT_EQ(WM_Regler.y_max, 58) << "ranks 59-62 are the last four";
    Get_Tabelle_WM(Background2RP, BackgroundRP);
    keep("wm");
    EXPECT_EQ(WM_Rangliste[0], 4);
    EXPECT_EQ(WM_Rangliste[1], 9);
    // First places start at bit 24 and second places at bit 16, so comparing the plain numbers
    // ranks by wins first: two wins beat one win with three second places.
    EXPECT_EQ(WM_Punkte[9], (1u << 24) | (3u << 16));
    // Only filled places get a flag. The four tournaments hold 4, 4, 2 and 1 nations; a zero byte
    // is an empty place.
    EXPECT_EQ(Flaggen_Gitter_Anzahl, 11);
    EXPECT_EQ(Flaggen_Rangliste_Anzahl, 4);
    // A ranking flag has its own hot spot; the grid's stay.
    zeiger(100 + 225, 60 + 154 + 18 + 5);
    EXPECT_EQ(Flagge_Finden(), 357 + 9);
    // Tournaments are 24 pixels apart in the grid, so this point lies in column 2. A found flag is
    // reported as 357 + nation.
    zeiger(100 + 24 * 2 + 8 + 3, 60 + 60 + 3);
    EXPECT_EQ(Flagge_Finden(), 357 + 9) << "tournament 2's winner";
    zeiger(100 + 24 * 3 + 8 + 3, 60 + 60 + 3);
    EXPECT_EQ(Flagge_Finden(), -1) << "tournament 3 has no winner";
    Land_Info_Zeigen(Background2RP, 357 + 4);
    keep("wm_land");
    EXPECT_EQ(Flaggen_Gitter_Anzahl, 11) << "the panel drops only the ranking's spots";
    EXPECT_EQ(Flaggen_Rangliste_Anzahl, 4);
    // The last first row shows rank 62.
    Scroll_View_Shown_Value = 58;
    WM_Rollen();
    EXPECT_EQ(WM_Erster, 58);
    // The fourth visible row is index 58 + 3 = 61, the last nation of the ranking.
    EXPECT_EQ(Flaggen_Rangliste[3].nation, WM_Rangliste[61]);
}

TEST_F(Unterseiten, AFullGridKeepsItsSeventyTwoFlagsAndIgnoresMore) {
    WM_Statistik_Vorbereiten();
    // Offers 80 flags to a grid with fewer places; those past Flaggen_Gitter_Max have to be
    // dropped without moving the count.
    for (int i = 0; i < 80; ++i) Flagge_Merken(i, 0, i % 62);
    EXPECT_EQ(Flaggen_Gitter_Anzahl, Flaggen_Gitter_Max);
    for (int t = 0; t < 18; ++t)
        for (int j = 0; j < 4; ++j) WM_Daten[4 * t + j] = uint8_t(0x80 | (t + j) % 62);
    // Building the page collects the grid's flags afresh: 18 tournaments of four places give
    // exactly 72, with nothing kept from the 80 above.
    Get_Tabelle_WM(Background2RP, BackgroundRP);
    EXPECT_EQ(Flaggen_Gitter_Anzahl, 72);
    zeiger(100 + 222, 60 + 154 + 5);
    EXPECT_EQ(Flagge_Finden(), 357 + WM_Rangliste[0]) << "the ranking's flags are found beside a full grid";
}

TEST_F(Unterseiten, RecordCellsShowSeriesAveragesAndDatedRecords) {
    const uint16_t club = Manager_Verein(0);
    // The expected texts need a club below 90. Club 95 at the end of the test shows the other
    // case, where the cells stay empty.
    ASSERT_LT(club, 90);
    uint8_t* r = Verein_Rekorde + club * Rekord_Groesse;
    // The club's best series comes from its record, the running one from the manager's data at the
    // same offset; together they read "7(2)".
    r[3 * 0 + 1] = 7;           // home wins in a row
    Manager_Daten[0][3 * 0 + 1] = 2;
    // A score packs the first number into the high half of the byte and the second into the low
    // half: 5:1 is stored as 81.
    r[21 + 0] = 5 * 16 + 1;     // biggest home win 5:1
    const uint16_t day = 40;
    std::memcpy(r + 58, &day, 2);
    // 0xFFFF stands for no date, so the text of row 12 leaves the date part out.
    const uint16_t none = 0xFFFF;
    std::memcpy(r + 58 + 2, &none, 2);
    r[21 + 1] = 0 * 16 + 3;
    EXPECT_STREQ(Rekord_Text(0, 0), "") << "the head row's label is marked empty";
    EXPECT_STREQ(Rekord_Text(10, 1), "");
    EXPECT_STREQ(Rekord_Text(1, 0), Text(767));
    EXPECT_STREQ(Rekord_Text(1, 1), "7(2)");
    EXPECT_EQ(std::string(Rekord_Text(8, 1)).substr(0, 2), "  ");
    const std::string dated = Rekord_Text(11, 1);
    EXPECT_EQ(dated.rfind("5:1", 0), 0u) << dated;
    EXPECT_NE(dated.find(Text(1272)), std::string::npos) << dated;
    EXPECT_EQ(dated.back(), ')');
    EXPECT_EQ(std::string(Rekord_Text(12, 1)).find(Text(1272)), std::string::npos) << "no date";
    EXPECT_STREQ(Rekord_Text(11, 2), "") << "records have one column";
    EXPECT_STREQ(Rekord_Text(18, 0), Text(1273));
    Get_Tabelle_SerienRekorde(Background2RP, BackgroundRP);
    keep("rekorde");
    Manager_U16_Setzen(0, MD::Verein, 95);
    EXPECT_STREQ(Rekord_Text(1, 0), "");
    EXPECT_STREQ(Rekord_Text(11, 1), "");
}

TEST_F(Unterseiten, CurvesAndFinancesAreDrawnOverTheirBars) {
    // Ten matchdays of places 9, 8, ... 0, five home matches of rising attendance and one week.
    uint8_t* r = Manager_Daten[0];
    r[MW::Verlauf_Anzahl] = 10;
    // Place 0 is the best, so the curve has to rise to the right although the stored numbers fall.
    for (int d = 0; d < 10; ++d) r[MW::Platz_Verlauf + d] = uint8_t(9 - d), r[MW::Staerke_Verlauf + d] = 50;
    Manager_Daten[0][MZ::Serie_Anzahl] = 5;
    for (int i = 0; i < 5; ++i) Manager_I32_Setzen(0, MZ::Zuschauer_Serie + 4 * i, 10'000 + 5'000 * i);
    r[MW::Wochen_Anzahl] = 1;
    Kurven_Daten(1);
    EXPECT_EQ(Kurven_Tabelle.anzahl[0], 10);
    EXPECT_EQ(Kurven_Tabelle.anzahl[4], 5);
    // A curve needs two points, and one week gives only one.
    EXPECT_EQ(Kurven_Tabelle.anzahl[1], 1) << "one balance: nothing is drawn for it";
    EXPECT_LT(Kurven_Tabelle.y[0][0], Kurven_Tabelle.y[0][9]) << "a better place stands higher";
    Get_Tabelle_Kurven(Background2RP, BackgroundRP);
    keep("kurven");
    // 0x07E0 is pure green in 16-bit colour. Counting such pixels inside the chart shows that the
    // line was drawn without fixing its exact course.
    int green = 0;
    for (int y = 78; y < 318; ++y)
        for (int x = 100; x < 540; ++x) green += pixel(x, y) == 0x07E0;
    EXPECT_GT(green, 100) << "the places' curve";
    EXPECT_EQ(Kurven_Knoepfe[0].x, 204);
    EXPECT_EQ(Kurven_Knoepfe[7].y, 350);
    Get_Tabelle_Finanzen(Background2RP, BackgroundRP);
    keep("finanzen");
    Stadion_Kurven_Daten(1);
    // A curve holds at most 38 points, however many matches the stadium data covers.
    for (int i = 0; i < 6; ++i) EXPECT_LE(Kurven_Tabelle.anzahl[i], 38);
}

}  // namespace

namespace {

// One page of the hash comparison: its name also names the test and the PNG.
struct Golden {
    const char* name;
    int32_t h;  ///< sub-screen, -1 the successes page
    uint64_t hash;
};

// Takes over the whole fixture, so each page is drawn from the same seeded game.
class Goldens : public Unterseiten, public ::testing::WithParamInterface<Golden> {};

TEST_P(Goldens, EachScreenLeavesItsTableOnTheScreen) {
    const Golden& g = GetParam();
    // The choices as at program start, whatever an earlier test chose.
    Moeglichkeiten_Modus[0] = 1;
    // Button and option states are globals that earlier tests may have changed, and they alter the
    // picture, so they are set here before the page is drawn.
    for (int i = 0; i < 8; ++i) Kurven_Knoepfe[i].selected = uint8_t(i != 7);
    for (int i = 0; i < 5; ++i) Ewige_Knopf_Aktiv_Flags[i] = uint8_t(i == 0);
    for (int i = 0; i < 9; ++i) Sieger_Knopf_Aktiv_Flags[i] = uint8_t(i == 0);
    Ewige_Optionen[0].selected = 1, Ewige_Optionen[1].selected = 0;
    Date_Month = 7;  // the finance screen's month of daily costs
    geschichte();
    Erfolge_Saison_Setzen();
    // Spreads nations over five tournaments, each with the filled mark 0x80: t = 1, j = 2 gives
    // nation 13, stored as 0x8D.
    for (int t = 0; t < 5; ++t)
        for (int j = 0; j < 4; ++j) WM_Daten[4 * t + j] = uint8_t(0x80 | (7 * t + 3 * j) % 62);
    for (int s = 0; s < 3; ++s) Liga_Sieger[0][s] = int16_t(2 * s + 1);
    for (int i = 0; i < 3; ++i) transfer(i, i % 2, 300000u * uint32_t(i + 1), uint16_t(Kader_Slots[i] & 0xFFF));
    Manager_Daten[0][MV::Historie_Anzahl] = 3;
    Tabelle_Titel_Setzen(g.name, "Titel rechts");
    // The successes page is no numbered sub-screen, so it is called directly; the others go
    // through the common entry by their number.
    if (g.h < 0) Get_Tabelle_Erfolge(Background2RP, BackgroundRP, 0);
    else Statistik_Unterseite_Zeigen(g.h, Background2RP, BackgroundRP);
    keep(std::string("golden_") + g.name);
    // A change of a screen, its rows or its pictures changes the table: look at the new PNG and,
    // when it is right, keep its hash here.
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 340), g.hash) << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 100, 60, 440, 340);
}

// The name of each entry becomes part of the test's name, where GoogleTest allows only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, Goldens,
    ::testing::Values(Golden{"erfolge", -1, 0x96404cb01f8bc10eull}, Golden{"moeglichkeiten", 0, 0xe486381ab1411f53ull}, Golden{"transfers", 1, 0x50fd96f7315e878full},
                      Golden{"kurven", 2, 0xc27a7b8c2ddb3cb2ull}, Golden{"ewige", 3, 0x5d836bc8d1124fb0ull}, Golden{"wm", 4, 0xe2bc6660def4a429ull}, Golden{"finanzen", 5, 0x3011ca8c097b7785ull},
                      Golden{"rekorde", 6, 0x79c605b2746eec5aull}, Golden{"sieger", 7, 0xc295b9a1e4ca3399ull}, Golden{"minuten", 8, 0xa8896fe87d9894full}),
    [](const ::testing::TestParamInfo<Golden>& i) { return std::string(i.param.name); });

// The goal-scorer screen: "mehr" for a scorer with more than one recorded goal, "anschauen" from
// one, each visible row's scene kept by its own number with its match line; the bars come from
// the cache only for the same row count.
TEST_F(Unterseiten, TheGoalScorerRowsOfferTheirScenesAndTheBarsFollowTheRowCount) {
    const uint16_t club = Manager_Verein(0), other = uint16_t(club + 1);
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    const uint16_t a = Kader_Slots[first] & 0x0FFF, b = Kader_Slots[first + 1] & 0x0FFF,
                   c = Kader_Slots[first + 2] & 0x0FFF, d = Kader_Slots[first + 3] & 0x0FFF;
    // The kept goals' index: another scorer's goal is scene 0, a's two are 1 and 2, b's is 3.
    Torszenen_Anfrage goals[4] = {{{d, -1, club, other, 3, 12, 1, 0, 0}, 0, 0},
                                  {{a, -1, club, other, 3, 40, 2, 0, 0}, 0, 0},
                                  {{a, -1, other, club, 10, 77, 0, 1, 0}, 0, 0},
                                  {{b, -1, club, other, 3, 85, 3, 0, 0}, 0, 0}};
    ASSERT_TRUE(Torszenen_Liste("torsch", 0, goals, 4));
    // The field was 0 when handed in. Torszenen_Liste writes each goal's scene number into it, and
    // the rows below find their scenes by these numbers.
    ASSERT_EQ(goals[1].feld[8], 1);
    Torschuetzen_Anzahl = 3;
    // Five goals, of which two are recorded, starting at the first one; the second and third
    // scorer have one and no recorded goal.
    Torschuetzen_Liste[0] = {a, 5, 2, 0, club};
    Torschuetzen_Liste[1] = {b, 3, 1, 0, club};
    Torschuetzen_Liste[2] = {c, 1, 0, 0, club};
    Torschuetzen_Erster = 0;
    Get_Tabelle_Torschuetzen(Background2RP, BackgroundRP, 0);
    keep("torschuetzen");
    EXPECT_GT(Tabelle_Area_Count, 0) << "the bars drawn";
    EXPECT_EQ(Statistik_Cache_Marken[Marke_Torschuetzen], 1);
    // Expected per row: a has two recorded goals and starts at scene 1, b has only scene 3 and so
    // no "mehr", c has none, and the fourth row is unused.
    const struct {
        bool more, watch;
        int32_t scene;
    } rows[4] = {{true, true, 1}, {false, true, 3}, {false, false, -1}, {false, false, -1}};
    for (int r = 0; r < 4; ++r) {
        // Buttons 0 to 3 are "mehr" for the four visible rows, buttons 4 to 7 are "anschauen" for
        // the same rows.
        EXPECT_EQ(Torschuetzen_Zeilen_Knoepfe[r].enabled != 0, rows[r].more) << "mehr, row " << r;
        EXPECT_EQ(Torschuetzen_Zeilen_Knoepfe[r + 4].enabled != 0, rows[r].watch) << "anschauen, row " << r;
        EXPECT_EQ(Torschuetzen_Szene[r], rows[r].scene) << r;
    }
    // The row buttons are kept at screen places.
    EXPECT_EQ(Torschuetzen_Zeilen_Knoepfe[0].x, 100 + 272);
    EXPECT_EQ(Torschuetzen_Zeilen_Knoepfe[4].y, 60 + 60 + 18 + 44);
    // "mehr" steps a's row to his second goal; the same rows again: the cached bars, no fly-in.
    Torschuetzen_Liste[0].position = 1;
    Get_Tabelle_Torschuetzen(Background2RP, BackgroundRP, 0);
    EXPECT_EQ(Tabelle_Area_Count, 0);
    EXPECT_EQ(Torschuetzen_Szene[0], 2);
    // A fourth scorer: the bars are drawn anew for four rows.
    Torschuetzen_Anzahl = 4;
    Torschuetzen_Liste[3] = {d, 1, 1, 0, club};
    Get_Tabelle_Torschuetzen(Background2RP, BackgroundRP, 0);
    EXPECT_GT(Tabelle_Area_Count, 0);
    // Button 7 is "anschauen" of the fourth row, switched on now by the one recorded goal of d.
    EXPECT_NE(Torschuetzen_Zeilen_Knoepfe[7].enabled, 0);
    // An empty list: header, footer and title only, no row buttons.
    Torschuetzen_Anzahl = 0;
    Get_Tabelle_Torschuetzen(Background2RP, BackgroundRP, 0);
    keep("torschuetzen_leer");
    // The buttons and scenes of the four rows just shown must not stay behind, or a click on the
    // empty page would still reach them.
    for (const Button& b : Torschuetzen_Zeilen_Knoepfe) EXPECT_EQ(b.enabled, 0);
    for (int32_t scene : Torschuetzen_Szene) EXPECT_EQ(scene, -1);
}

}  // namespace
