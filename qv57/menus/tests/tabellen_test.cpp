// The shared drawing services on a headless screen over a new game: bar charts, the table-place
// curve, series extremes, attendance records, minutes charts, training marks, the colour scale,
// the table title line and the season tables' frames with their scroll callbacks. The frames
// keep a golden hash of the table they leave on the screen; HOST_SCREENSHOT_DIR keeps PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datakit/qv57/chart_art.h"
#include "host/display.h"
#include "league/hallenturnier.h"
#include "league/paarungen.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "league/wettbewerb_bildschirm.h"
#include "management/trainingsmarken.h"
#include "match/desk.h"
#include "match/tests/area_hash.h"
#include "match/zuschauer.h"
#include "menus/balken.h"
#include "menus/fenster.h"
#include "menus/reihen.h"
#include "menus/tabellen_rahmen.h"
#include "menus/tabellenverlauf.h"
#include "menus/tests/menus_fixture.h"
#include "menus/tests/zug_buehne.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

namespace fs = std::filesystem;
// Fill colour of the pictures the tests draw on. extent() and most drawn() calls count a pixel as
// ink only when it differs from this value, so a piece that painted exactly 0x1234 would go
// unseen.
constexpr uint16_t kGround = 0x1234;

// The cast brings the pixel down to 16 bits, so it compares directly with kGround and the 16-bit
// colour constants.
uint16_t tabellen_pixel(RastPort* rp, int x, int y) {
    return uint16_t(Get_Pixel(rp, x, y));
}

// Counts the pixels that differ from ground in the half-open box x..x+w-1, y..y+h-1. The ground is
// a parameter because some callers measure ink on a header bar on the screen, not on a kGround
// picture.
int drawn(RastPort* rp, int x, int y, int w, int h, uint16_t ground) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += tabellen_pixel(rp, i, j) != ground;
    return n;
}

// Rows of column x that differ from the ground: first and last, -1 when none.
std::pair<int, int> extent(RastPort* rp, int x, int y0, int y1) {
    // Both y0 and y1 are included, and gaps between first and last go unnoticed: a bar with a hole
    // gives the same pair as a solid one.
    int first = -1, last = -1;
    for (int y = y0; y <= y1; ++y)
        if (tabellen_pixel(rp, x, y) != kGround) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

// Fixture of all the tests here: a seeded new game, a copy of the installation's files and a stage
// with the display surfaces. Tests take surfaces from picture() and leave freeing them to
// TearDown.
class TableKit : public menustest::GameTest {
protected:
    void SetUp() override {
        // Static, so the installation is prepared once per test program and each test copies from
        // it.
        static const zugtest::Installation installation;
        ASSERT_TRUE(installation.ok);
        // The same new game whatever ran before: the golden tables show its squads.
        Spieldaten_Zuruecksetzen();
        Wettbewerbe_Zuruecksetzen();
        // Both random generators get a fixed start before the base class sets up, and again before
        // newGame, so whatever GameTest::SetUp draws cannot shift the squads. The golden hashes
        // depend on this.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        GameTest::SetUp();
        // An ASSERT inside a called function leaves only that function, so the failure has to be
        // asked for here before going on with half a setup.
        if (HasFatalFailure()) return;
        Runtime_Srand(4711);
        Lcg_State = 4711;
        newGame(5);
        if (HasFatalFailure()) return;
        // Merges the installation into this test's own root and overwrites files of the same name.
        // It comes before the stage is built.
        fs::copy(installation.dir, m_root,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        Aktueller_Manager = 0;
        Tabelle_Einflug_Erlaubt = 0;
        // Switches every game function on; the one cleared next is the exception the table tests
        // rely on, since they hash the screen right after a frame returns.
        for (uint8_t& f : Spielfunktionen) f = 1;
        Spielfunktionen[8] = 0;  // tables appear as a plain copy
    }
    // Runs even when SetUp stopped early, so m_stage may still be null; reset() accepts that.
    // Pieces, marks and pictures are released while the stage still exists, and the base class
    // comes last.
    void TearDown() override {
        Balken_Freigeben();
        Trainingsmarken_Freigeben();
        for (RastPort* rp : m_pictures) Free_RP(rp);
        m_stage.reset();
        GameTest::TearDown();
    }
    // Opens a 16-bit surface filled with kGround. The fixture owns it: the caller must not free
    // it, because TearDown frees everything in m_pictures.
    RastPort* picture(int w = 640, int h = 480) {
        RastPort* rp = Open_Lock_RP(w, h, 16);
        Bar(rp, 0, 0, w, h, kGround);
        m_pictures.push_back(rp);
        return rp;
    }
    // Does nothing unless the environment variable is set. It saves what the host display shows,
    // which is why tests that draw on a picture of their own blit it to ScreenRP first.
    static void keep(const std::string& name) {
        if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"))
            host::saveScreenshot((fs::path(dir) / (name + ".png")).string());
    }
    // Ten matchdays of made-up results in league l, its table computed.
    static void season(int32_t l) {
        // A matchday has half as many matches as the league has clubs: 18 clubs give 9 pairs, so
        // ten matchdays fill 90 results. Each byte packs one score into two nibbles; i = 1 gives 2
        // in the low and 3 in the high one, 0x32.
        const int32_t pairs = Liga_Groesse[l] / 2;
        for (int32_t i = 0; i < 10 * pairs; ++i)
            Liga_Ergebnisse[l][i] = uint8_t((i * 7 % 5) | (i * 3 % 4) << 4);
        Liga_Spieltag[l] = 10;
        // The last switch is set for leagues from 5 up, which are then passed as l - 5 in the
        // third argument. Below 5 the league goes in the second argument and the third is
        // negative.
        const uint8_t switches[7] = {1, 0, 0, 1, 0, 0, l >= 5};
        Tabelle_Optionen_Anwenden(switches, l < 5 ? l : 0, l - 5);
        Tabelle_Spieltage_Zuruecksetzen();
        Tabelle_Neu_Berechnen();
    }
    // Puts the same background on the screen and on the second surface. Frame tests call it before
    // each drawing so that nothing of an earlier table is left in the hashed area.
    void screen_ready() {
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    }

    std::unique_ptr<zugtest::Stage> m_stage;
    // Surfaces to free in TearDown, both those from picture() and those a test loads itself and
    // adds here.
    std::vector<RastPort*> m_pictures;
};

// --- Bar charts ---

TEST_F(TableKit, EachStyleLoadsItsEighteenPiecesAndAStyleAboveThreeNothing) {
    for (int s = 0; s < 4; ++s) {
        Balken_Laden(s);
        // Rows 0 and 2 hold the three-pixel end pieces, row 1 a body one pixel high that can be
        // repeated to any height; the six columns are the colours.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 6; ++c) {
                RastPort* piece = Balken_Teile[row][c];
                // An ASSERT, since the next lines read through the pointer.
                ASSERT_NE(piece, nullptr) << s << " " << row << " " << c;
                EXPECT_EQ(piece->bitmap->width, datakit::qv57::kBarWidths[s]);
                EXPECT_EQ(piece->bitmap->height, row == 1 ? 1 : 3);
                EXPECT_EQ(tabellen_pixel(piece, 0, 0), 0) << "the first pixel's colour is transparent";
            }
        Balken_Freigeben();
    }
    Balken_Laden(1);
    RastPort* kept = Balken_Teile[2][5];
    Balken_Laden(4);
    EXPECT_EQ(Balken_Teile[2][5], kept) << "a style above 3 keeps what the table held";
    Balken_Freigeben();
    for (auto& row : Balken_Teile)
        for (RastPort* slot : row) EXPECT_EQ(slot, nullptr);
}

// Checks the geometry the later bar tests build on: a bar of height n at y has its top at y - n +
// 1 and its foot down to y + 2. For n = 20 at 200 that is 181 to 202. At n = 0 the three-row head
// would start at 201, below the foot's first row, so the ink runs from 200 to 203.
TEST_F(TableKit, ABarStacksFootBodyAndHeadAndAnUnloadedColourDrawsNothing) {
    RastPort* rp = picture();
    Balken_Zeichnen(rp, 100, 200, 20, 0);
    EXPECT_EQ(drawn(rp, 0, 0, 640, 480, kGround), 0) << "nothing loaded";
    Balken_Laden(1);
    struct Case {
        int n, top, bottom;
    } cases[] = {{0, 200, 203}, {1, 200, 202}, {20, 181, 202}, {79, 122, 202}};
    // The tallest case has to stay last: the colour check after the loop reads row 150, which lies
    // inside the body only for the bar reaching from 122 to 202.
    for (const Case& c : cases) {
        Bar(rp, 0, 0, 640, 480, kGround);
        Balken_Zeichnen(rp, 100, 200, c.n, 2);
        // Column 101 is the first one with ink, as the piece's first column carries the
        // transparent colour.
        const auto [first, last] = extent(rp, 101, 0, 479);
        EXPECT_EQ(first, c.top) << c.n;
        EXPECT_EQ(last, c.bottom) << c.n;
        EXPECT_EQ(extent(rp, 100, 0, 479).first, -1) << "the key column stays transparent";
        EXPECT_EQ(extent(rp, 117, 0, 479).first, -1) << "16 pixels wide";
    }
    // The body's colour is the loaded piece's.
    EXPECT_EQ(tabellen_pixel(rp, 101, 150), tabellen_pixel(Balken_Teile[1][2], 1, 0));
    // Balken_Teile has colours 0 to 5, so 6 is the first one past the end and must be refused, not
    // read.
    Balken_Zeichnen(rp, 300, 200, 10, 6);
    EXPECT_EQ(drawn(rp, 280, 0, 60, 480, kGround), 0) << "no colour 6";
    Balken_Freigeben();
    Balken_Zeichnen(rp, 400, 200, 10, 2);
    EXPECT_EQ(drawn(rp, 380, 0, 60, 480, kGround), 0) << "freed pieces draw nothing";
}

// --- Table-place curve ---

void set_place(uint16_t club, int d, int p) {
    // Writes one place into the packed history: three matchdays share a little-endian 16-bit word,
    // five bits each. Matchday 4 at place 17 goes to word 1, bits 5 to 9: 17 << 5 is 0x220, stored
    // as bytes 0x20, 0x02. Both d and p count from 0.
    uint8_t* h = Tabellenverlauf + club * Tabellenverlauf_Groesse + 2 * (d / 3);
    uint16_t word = uint16_t(h[0] | h[1] << 8);
    // Clears only this matchday's five bits, so the other two in the word keep their places. p
    // must be at most 31 or it would spill into the next matchday.
    word = uint16_t((word & ~(31 << (5 * (d % 3)))) | p << (5 * (d % 3)));
    h[0] = uint8_t(word), h[1] = uint8_t(word >> 8);
}

TEST_F(TableKit, TheCurveColoursEachMatchdayByZoneAndHeightByPlace) {
    // The head piece of each colour, loaded separately because the drawing call frees its own set
    // before it returns. Handing them to m_pictures leaves the freeing to TearDown.
    RastPort* head[6];
    for (int c = 0; c < 6; ++c) {
        head[c] = Load_Gfx(94 + c);
        m_pictures.push_back(head[c]);
    }
    // The heights follow (clubs - place) * 79 / clubs in whole numbers: place 14 of 18 gives 4 *
    // 79 / 18 = 17, place 11 of 12 gives 79 / 12 = 6. The cases sit on both sides of zone borders:
    // colour 2 for the upper places, 1 between, 0 for the lower ones. Leagues 5 and 8 expect
    // colour 1 throughout, even for first and last.
    struct Case {
        int league, place, colour, height;
    } cases[] = {
        {0, 0, 2, 79}, {0, 1, 1, 74},  {0, 14, 1, 17}, {0, 15, 0, 13}, {0, 17, 0, 4}, {1, 2, 2, 70},
        {1, 3, 1, 65}, {1, 14, 0, 17}, {2, 2, 2, 70},  {2, 3, 1, 65},  {2, 16, 0, 8}, {3, 0, 2, 79},
        {4, 3, 2, 65}, {4, 4, 1, 61},  {4, 15, 0, 13}, {5, 0, 1, 79},  {5, 11, 1, 6}, {8, 6, 1, 39},
    };
    RastPort* rp = picture();
    for (const Case& c : cases) {
        Bar(rp, 0, 0, 640, 480, kGround);
        const uint16_t club = uint16_t(Liga_Erster_Verein[c.league]);
        std::memset(Tabellenverlauf + club * Tabellenverlauf_Groesse, 0, Tabellenverlauf_Groesse);
        for (int d = 0; d < 3; ++d) set_place(club, d, c.place);
        const uint8_t played = Liga_Spieltag[c.league];
        // The matchday count limits how many bars are drawn. It is set to the three places written
        // above and put back right after the call, since the league's real count belongs to the
        // game.
        Liga_Spieltag[c.league] = 3;
        Tabellenverlauf_Zeichnen(rp, 108, 300, club);
        Liga_Spieltag[c.league] = played;
        for (int d = 0; d < 3; ++d) {
            // With 108 passed as x the first bar starts at 100 and the bars follow every 4 pixels.
            // The extra 1 skips the transparent column.
            const int x = 100 + 4 * d + 1;
            const auto [first, last] = extent(rp, x, 0, 479);
            // The head's top stands n - 1 above the foot; the foot reaches 2 below y.
            EXPECT_EQ(first, 300 - c.height + 1)
                << "league " << c.league << " place " << c.place << " day " << d;
            EXPECT_EQ(last, 302);
            EXPECT_EQ(tabellen_pixel(rp, x, first), tabellen_pixel(head[c.colour], 1, 0))
                << "league " << c.league << " place " << c.place;
        }
        // Three bars of 4 pixels end at 111, so everything from 112 to the right edge must be
        // untouched.
        EXPECT_EQ(drawn(rp, 112, 0, 528, 480, kGround), 0) << "three bars only";
        for (auto& row : Balken_Teile)
            for (RastPort* slot : row) EXPECT_EQ(slot, nullptr) << "the pieces are freed again";
    }
    // Before the first matchday only the pieces are loaded and freed.
    const uint16_t club = uint16_t(Liga_Erster_Verein[0]);
    // With no matchday played there is no place to draw, although the club's history still holds
    // the three written above.
    Liga_Spieltag[0] = 0;
    Bar(rp, 0, 0, 640, 480, kGround);
    Tabellenverlauf_Zeichnen(rp, 108, 300, club);
    EXPECT_EQ(drawn(rp, 0, 0, 640, 480, kGround), 0);
}

// --- Series, attendance, minutes ---

TEST_F(TableKit, SeriesExtremesLetTheByteWinOverTheWordAtItsPlace) {
    const int32_t words[4] = {500, -20, 7, 3};
    const uint8_t bytes[4] = {10, 200, 0, 9};
    // With both series given, word and byte at one place are each compared with the best so far
    // and the byte is stored last. For the maximum, 500 and 10 both beat the start value and 10
    // stays, then 200 wins. For the minimum, 10 stays at first, then the word -20 beats it while
    // the byte 200 does not. An empty or absent series returns the start values of plus or minus
    // 99999999.
    struct Case {
        const int32_t* w;
        const uint8_t* b;
        int32_t n, max, min;
    } cases[] = {
        {words, nullptr, 4, 500, -20},
        {nullptr, bytes, 4, 200, 0},
        {words, bytes, 4, 200, -20},
        {words, nullptr, 0, -99999999, 99999999},
        {nullptr, nullptr, 4, -99999999, 99999999},
        {words, bytes, 1, 10, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reihe_Maximum(c.w, c.b, c.n), c.max) << c.n;
        EXPECT_EQ(Reihe_Minimum(c.w, c.b, c.n), c.min) << c.n;
    }
}

TEST_F(TableKit, TheAttendanceBlockNamesTheRecordMatchAndFillsEmptyCellsWithTheNoneText) {
    uint8_t* r = Manager_Daten[0];
    // Clears records, sums and home match counts, so the cells not filled below are known to be
    // empty. The record block is a row of 8-byte pairs, a value and its day, hence +8 and +12 for
    // column 1.
    std::memset(r + MZ::Zuschauer_Rekord, 0, 48);
    std::memset(r + MZ::Zuschauer_Summe, 0, 24);
    std::memset(r + MZ::Heimspiele, 0, 3);
    Manager_I32_Setzen(0, MZ::Zuschauer_Rekord + 8, 45000);  // column 1's attendance record
    Manager_I32_Setzen(0, MZ::Zuschauer_Rekord + 12, 400);   // on day 400
    const uint16_t opponent = Team_Name[7];
    Manager_U16_Setzen(0, MZ::Zuschauer_Gegner + 2, opponent);
    // Four home matches with 100000 spectators in sum give column 0 an average of 25000.
    r[MZ::Heimspiele] = 4;
    Manager_I32_Setzen(0, MZ::Zuschauer_Summe, 100000);
    char date[40] = "";
    Date_Text(400, date, 0);
    // The date text ends in a four-digit year while the record line shows two digits: the last
    // four characters are cut off and the last two put back, so 1996 would become 96.
    const std::string year(date + std::strlen(date) - 2);
    const std::string expected = std::string("@TL0004Im Spiel gegen ") + Team_Name_Text(7) + " am " +
                                 std::string(date, std::strlen(date) - 4) + year;
    EXPECT_EQ(std::string(Zuschauer_Rekorde(nullptr, 0, 1, 0)), expected);
    EXPECT_EQ(std::string(Zuschauer_Rekorde(nullptr, 0, 0, 0)), "") << "a record of 0 names no match";
    EXPECT_EQ(std::string(Zuschauer_Rekorde(nullptr, 0, 1, 1)), "") << "no gate record";
    EXPECT_EQ(std::string(Zuschauer_Rekorde(nullptr, 0, -1, -1)), "");
    // The calls above pass no surface and only ask for the text; from here on the block is really
    // drawn.
    RastPort* block = picture(440, 120);
    Set_Font(block, Helv09, 16, 1);
    Zuschauer_Rekorde(block, 1, -1, -1);
    EXPECT_GT(drawn(block, 140, 20, 300, 12, kGround), 0) << "the column heads";
    // The five rows stand 14 pixels apart from y = 34. Row 3, the average, is compared between the
    // columns further down.
    for (int z = 0; z < 5; ++z) EXPECT_GT(drawn(block, 0, 34 + 14 * z, 140, 12, kGround), 0) << "label " << z;
    // Column 0 has matches, so its average shows a number where column 2 shows the none text.
    EXPECT_NE(drawn(block, 110, 34 + 14 * 3, 60, 12, kGround),
              drawn(block, 338, 34 + 14 * 3, 60, 12, kGround));
    Blit(block, 0, 0, 440, 120, ScreenRP, 100, 60);
    keep("zuschauer_rekorde");
}

TEST_F(TableKit, MinutesBarsTakeTheirColourNearTheExtremesAndAFlatSeriesStandsAt21) {
    // Charts 0 and 1 use colour 1 near the highest value and 0 near the lowest, charts 2 and 3 the
    // other way round, and 2 lies between. When highest and lowest are equal the highest side
    // decides, so a flat 2 gives 1 in chart 0; a flat 1 or 0 stays at colour 2.
    struct Case {
        int chart, v, hi, lo, colour;
    } cases[] = {
        {0, 10, 10, 0, 1}, {2, 10, 10, 0, 0}, {1, 0, 10, 0, 0}, {3, 0, 10, 0, 1}, {0, 5, 10, 0, 2},
        {0, 2, 2, 2, 1},   {2, 2, 2, 2, 0},   {0, 1, 1, 1, 2},  {3, 0, 0, 0, 2},  {1, 9, 10, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Minuten_Balken_Farbe(c.chart, c.v, c.hi, c.lo), c.colour) << c.chart << " " << c.v;
    uint8_t* r = Manager_Daten[0];
    // Each chart has 18 bytes in the manager's record: chart 0 is flat at 5, chart 1 rises from 0
    // to 17, the other two are zero.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 18; ++i) r[343 + 18 * c + i] = uint8_t(c == 0 ? 5 : c == 1 ? i : 0);
    RastPort* rp = picture(440, 340);
    Set_Font(rp, Helv09, 16, 1);
    // The chart does not load the pieces itself as the curve does; without this call its bars
    // would stay empty.
    Balken_Laden(1);
    Minuten_Balken_Zeichnen(rp);
    // Bars stand 22 pixels apart and the charts 80, with their feet at y = 56 and 136. A height of
    // 21 puts the top at 56 - 21 + 1 = 36, the full 40 at 97, and height 0 leaves it at the foot's
    // own row, 136.
    EXPECT_EQ(extent(rp, 47, 0, 70).first, 56 - 21 + 1) << "chart 0 is flat";
    EXPECT_EQ(extent(rp, 47 + 22 * 17, 80, 150).first, 136 - 40 + 1) << "chart 1's maximum";
    EXPECT_EQ(extent(rp, 47, 80, 150).first, 136 - 0 + 0) << "chart 1's minimum: foot and head";
    Balken_Freigeben();
    Blit(rp, 0, 0, 440, 340, ScreenRP, 100, 60);
    keep("minuten_balken");
}

// --- Training marks and colour scale ---

TEST_F(TableKit, MarksAreCutFromTheirCellAndLoadedOnFirstUse) {
    // Drops a picture that may still be loaded, so that the drawing call below has to load it.
    Trainingsmarken_Freigeben();
    const int player = 10;
    const uint32_t saved = Spieler_Daten[player];
    // Two bits per field from the lowest up: 3 + (2 << 2) + (1 << 4) = 0x1B. Three different
    // values show a mix-up of the fields.
    Spieler_Daten[player] = 0x1B;  // fields 0-2: 3, 2, 1
    RastPort* rp = picture();
    EXPECT_EQ(Trainingsmarken_Zeichnen(rp, 20, 30, 0, 16, 0, 0, 3, player, 0), 3);
    ASSERT_NE(Trainingsmarken_Bild, nullptr) << "loaded by the first use";
    struct Case {
        int size, inset, w, h;
    } cases[] = {{0, 0, 15, 14}, {1, 0, 14, 12}, {2, 1, 14, 12}, {5, 2, 14, 12}};
    for (const Case& c : cases) {
        Bar(rp, 0, 0, 640, 480, kGround);
        EXPECT_EQ(Trainingsmarken_Zeichnen(rp, 20, 30, c.size, 20, 2, 0, 3, player, c.inset), 3);
        // Sizes from 1 up share the small cells. These start at row 56 of the picture, after the
        // large set's four value rows of 14 pixels.
        const int s = c.size >= 1 ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            const int v = 3 - i;
            // The inset moves the target down but the copy still starts at the cell's first row,
            // and twice the inset is cut from the height. For size 5, field 1 with value 2, eight
            // rows go from (42, 80) in the picture to (40, 34) on the surface.
            for (int j = 0; j < c.h - 2 * c.inset; ++j)
                for (int k = 0; k < c.w; ++k)
                    ASSERT_EQ(tabellen_pixel(rp, 20 + 20 * i + k, 30 + 2 * i + c.inset + j),
                              tabellen_pixel(Trainingsmarken_Bild, (i + 2) * c.w + k, v * c.h + 56 * s + j))
                        << "size " << c.size << " field " << i;
            EXPECT_EQ(tabellen_pixel(rp, 20 + 20 * i, 30 + 2 * i + c.inset - 1), kGround) << "inset rows stay";
        }
    }
    Spieler_Daten[player] = saved;
    Trainingsmarken_Freigeben();
    EXPECT_EQ(Trainingsmarken_Bild, nullptr);
}

TEST_F(TableKit, TheColourScaleRunsFromGreenToRedAtBothDepths) {
    // Values outside low..high are clamped, reverse swaps the ends, and an empty range counts as
    // the red end. At 16 bits green moves up one bit more than at 15, since its field is six bits
    // wide; depths other than 15 and 16 give 0xFFFF.
    struct Case {
        int value, low, high, reverse, depth;
        uint16_t colour;
    } cases[] = {
        {0, 0, 80, 0, 16, 31 << 6},
        {80, 0, 80, 0, 16, 31 << 11},
        {40, 0, 80, 0, 16, 30 << 11 | 31 << 6},
        {-5, 0, 80, 0, 16, 31 << 6},
        {500, 0, 80, 0, 16, 31 << 11},
        {0, 0, 80, 1, 16, 31 << 11},
        {80, 0, 80, 1, 16, 31 << 6},
        {0, 0, 80, 0, 15, 31 << 5},
        {80, 0, 80, 0, 15, 31 << 10},
        {40, 0, 80, 0, 15, 30 << 10 | 31 << 5},
        {7, 7, 7, 0, 16, 31 << 11},
        {40, 0, 80, 0, 8, 0xFFFF},
        {40, 0, 80, 0, 24, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Farbskala_Tiefe(c.value, c.low, c.high, c.reverse, c.depth), c.colour)
            << c.value << " " << c.low << "-" << c.high << " r" << c.reverse << " d" << c.depth;
    EXPECT_EQ(Farbskala(0, 0, 80, 0), 31 << 6) << "the screen's 16 bits";
}

// --- Title line and frames ---

TEST_F(TableKit, TheTitleLinePutsTheRightTextRightAlignedAt432) {
    RastPort* rp = picture(440, 40);
    // The title is kept in shared state: one call stores the two texts, the other prints what is
    // stored.
    Tabelle_Titel_Setzen("", "Rechts");
    Tabelle_Titel_Zeigen(rp, 4, 10);
    EXPECT_EQ(drawn(rp, 0, 0, 380, 40, kGround), 0) << "an empty left text prints nothing on the left";
    EXPECT_GT(drawn(rp, 420, 10, 12, 12, kGround), 0);
    EXPECT_EQ(drawn(rp, 433, 0, 7, 40, kGround), 0) << "right-aligned at 432";
    Tabelle_Titel_Setzen("Links", "Rechts");
    // Wipes the first print, otherwise its right text would still stand in the picture.
    Bar(rp, 0, 0, 440, 40, kGround);
    Tabelle_Titel_Zeigen(rp, 4, 10);
    EXPECT_GT(drawn(rp, 8, 10, 40, 12, kGround), 0);
    EXPECT_EQ(drawn(rp, 0, 0, 8, 40, kGround), 0) << "the left text starts at 8";
    EXPECT_EQ(tabellen_pixel(rp, 9, 5), kGround);
}

// One season table: what to draw and what it must leave behind. Adding a frame needs a row in the
// list and, if it shows data of its own, a preparation step in the test body.
struct FrameCase {
    // Also used as the left title, the test's suffix and the PNG's name. It has to be a valid test
    // name, and renaming a case can change its hash.
    const char* name;
    int32_t (*frame)(RastPort*, RastPort*);
    int league;  ///< the league whose season is made up, -1 none
    // Expected row count and top edge, the latter counted from screen row 60. Shorter tables are
    // centred: 12 rows are 6 * 14 = 84 pixels lower than 18, so the top moves by half of that,
    // from 2 to 44.
    int rows, top;
    uint64_t golden;
};

// Every parameter goes through the whole fixture, so no frame sees the season or pairings another
// one prepared.
class Frames : public TableKit, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frames, EachFrameLaysItsBarsAndRowsOverTheBackground) {
    const FrameCase& f = GetParam();
    // Whatever an earlier screen left in the shared state is set as each screen sets it.
    Tabelle_Titel_Setzen(f.name, "Titel rechts");
    WM_Gegner_Erster = 0;
    Paarungen = Paarungen_Zustand{};
    WB_Runde = WB_Seite = WB_Gruppe = 0;
    WB_Rueckspiel = 0;
    // 0xFFFF marks no club, so no row is highlighted.
    Markierter_Verein = 0xFFFF;
    if (f.league >= 0) season(f.league);
    // The frames only draw; their data has to be collected first. Comparing the function pointer
    // picks the preparation that belongs to the frame.
    if (f.frame == Staerken_Zeigen) {
        const uint8_t switches[11] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        Staerke_Liste(switches, 0, 0);
    }
    if (f.frame == Paarungen_Zeigen) {
        const uint8_t switches[7] = {1, 0, 0, 0, 0, 0, 0};
        Paarungen_Start(switches, 0);
        // Set between the two calls on purpose: the start call comes first with its options, and
        // the collecting call then reads the matchday chosen here.
        Paarungen.spieltag = 3;
        Paarungen_Sammeln();
    }
    if (f.frame == Wettbewerb_Zeigen) {
        WB_Art = UI_CUP;
        Wettbewerb_Reiter_Wechseln(POKAL, -1, 0);
    }
    if (f.frame == Hallenturnier_Zeigen) Hallen_Rangliste();
    // The competition and indoor screens set their title before they show the frame.
    if (f.frame == Wettbewerb_Zeigen || f.frame == Hallenturnier_Zeigen)
        Tabelle_Titel_Setzen(f.name, "Titel rechts");
    screen_ready();
    // The first surface receives a copy of the finished table, the second supplies the background.
    f.frame(Background2RP, BackgroundRP);
    EXPECT_EQ(Rahmen_Zeilen, f.rows);
    EXPECT_EQ(Rahmen_Oben, f.top);
    EXPECT_EQ(List_Top_Y, f.top);
    // The header bar is blended over the background; above it the background stays.
    if (f.top > 0) {
        // The row just above the header must still be plain background. With a top of 0 there is
        // no such row inside the area.
        EXPECT_EQ(tabellen_pixel(ScreenRP, 300, 60 + f.top - 1), tabellen_pixel(BackgroundRP, 300, 60 + f.top - 1));
    }
    EXPECT_NE(tabellen_pixel(ScreenRP, 300, 60 + f.top + 8), tabellen_pixel(BackgroundRP, 300, 60 + f.top + 8));
    // The header bar's own colour, read near its left end, serves as ground here, so only the
    // lettering is counted.
    EXPECT_GT(drawn(ScreenRP, 100, 60 + f.top + 2, 440, 12, tabellen_pixel(ScreenRP, 100, 60 + f.top + 1)), 0)
        << "header text";
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 320), matchtest::area_hash(Background2RP, 100, 60, 440, 320))
        << "the target holds the table";
    keep(std::string("rahmen_") + f.name);
    // A change of the frames, the row printers or the pictures changes the table: look at the new
    // PNG and, when it is right, keep its hash here.
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 320), f.golden)
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 100, 60, 440, 320);
}

// The hashes cover the 440 by 320 area at (100, 60) and hold only for the seeds, made-up results
// and title texts used above.
INSTANTIATE_TEST_SUITE_P(
    Season, Frames,
    ::testing::Values(FrameCase{"liga18", Ligatabelle_Zeigen, 0, 18, 2, 0x3307cd42df4a9845ull},
                      FrameCase{"liga12", Ligatabelle_Zeigen, 5, 12, 44, 0xafa96b234ff65903ull},
                      FrameCase{"staerken", Staerken_Zeigen, -1, 18, 2, 0x88bf5181a6b51ef6ull},
                      FrameCase{"paarungen", Paarungen_Zeigen, 0, 9, 7, 0x9f2355e050ecee40ull},
                      FrameCase{"pokal", Wettbewerb_Zeigen, -1, 8, 20, 0xf9447273c332e91bull},
                      FrameCase{"halle", Hallenturnier_Zeigen, -1, 9, 11, 0xdf5152f59573a4b8ull},
                      FrameCase{"wm_gegner", WM_Gegner_Zeigen, -1, 18, 31, 0x1ef012f989ba100dull}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

TEST_F(TableKit, TheLeagueTablesDigitsStayOnTheirRowBars) {
    Tabelle_Titel_Setzen("liga18", "Titel rechts");
    Markierter_Verein = 0xFFFF;
    season(0);
    screen_ready();
    Ligatabelle_Zeigen(Background2RP, BackgroundRP);
    ASSERT_EQ(Rahmen_Zeilen, 18);
    // The games, won, drawn and lost columns hold digits only, which have no descenders: the
    // two rows between one bar and the next show none of their ink.
    const int32_t top = 60 + Rahmen_Oben;
    for (int32_t i = 0; i < Rahmen_Zeilen; ++i) {
        // The header takes 18 rows and each table row 14, a bar of 12 and a gap of 2. With the top
        // at 2 the first bar covers 80 to 91 and its gap 92 to 93.
        const int32_t bar = top + 18 + 14 * i;
        int on_bar = 0, between = 0;
        for (int x = 250; x < 350; ++x) {
            for (int y = bar; y < bar + 12; ++y) on_bar += tabellen_pixel(ScreenRP, x, y) == 0x0821;
            for (int y = bar + 12; y < bar + 14; ++y) between += tabellen_pixel(ScreenRP, x, y) == 0x0821;
        }
        // Makes the next check mean something: without digits in the text colour the gap would be
        // empty anyway.
        EXPECT_GT(on_bar, 0) << "row " << i;
        EXPECT_EQ(between, 0) << "row " << i;
    }
}

TEST_F(TableKit, TheManagersClubStandsOutReadablyOnEveryRowColour) {
    // Brightness from 0 to 255: the 5- and 6-bit channels are stretched to 255 and weighted 299,
    // 587 and 114 in a thousand. White gives 255, pure red 76.
    auto luma = [](uint16_t c) {
        return (299 * ((c >> 11 & 31) * 255 / 31) + 587 * ((c >> 5 & 63) * 255 / 63) +
                114 * ((c & 31) * 255 / 31)) /
               1000;
    };
    Markierter_Verein = 0xFFFF;
    season(0);
    const uint16_t kept = Manager_Verein(0);
    const uint8_t position = Zug_Position, count = Zug_Anzahl;
    // The manager's club in the last place during his turn (his red on the red zone's bar) and
    // in the middle outside it (the managers' pink on a pink bar).
    struct Case {
        int32_t place;
        bool turn;
    } const cases[] = {{Liga_Groesse[0] - 1, true}, {Liga_Groesse[0] / 2, false}};
    for (const Case& c : cases) {
        uint16_t club = Kein_Verein;
        // The upper five bits of a rank entry hold the place, and r counts clubs from the league's
        // first. Instead of bending the results, the test looks up who stands there and makes that
        // club the manager's.
        for (int32_t r = 0; r < Liga_Groesse[0]; ++r)
            if ((Tab_Rang[r] >> 11) == c.place) club = uint16_t(Liga_Erster_Verein[0] + r);
        ASSERT_NE(club, Kein_Verein);
        Manager_U16_Setzen(0, MD::Verein, club);
        Zug_Anzahl = 1;
        // With one manager in the turn order, position 0 means it is his turn and position 1 is
        // past the end, so nobody's.
        Zug_Position = c.turn ? 0 : 1;
        screen_ready();
        Ligatabelle_Zeigen(Background2RP, BackgroundRP);
        // The name's ink in its column of the row: pixels that stand out from the bar.
        const int32_t bar = 60 + Rahmen_Oben + 18 + 14 * c.place;
        // Column 150 lies left of the area searched for the name, so it shows the bar's plain
        // colour at half its height.
        const int32_t ground = luma(tabellen_pixel(ScreenRP, 150, bar + 6));
        // A pixel counts when its brightness is at least 60 away from the bar's. Hue alone is not
        // enough, since red text on a red bar differs in hue values yet can hardly be read.
        int ink = 0;
        for (int x = 152; x < 260; ++x)
            for (int y = bar; y < bar + 12; ++y)
                ink += std::abs(luma(tabellen_pixel(ScreenRP, x, y)) - ground) >= 60;
        EXPECT_GE(ink, 20) << "place " << c.place;
    }
    // Puts the manager's club and the turn order back, as both belong to the shared game state.
    Manager_U16_Setzen(0, MD::Verein, kept);
    Zug_Position = position, Zug_Anzahl = count;
}

TEST_F(TableKit, AGroupStageShowsItsTableUnderThePairingsAndAKnockOutStageNone) {
    const int32_t record = Get_Wettbewerb(5, 0);
    ASSERT_GE(record, 0);
    ASSERT_TRUE(Wettbewerb_Liste[record].Teilnehmer);
    const int32_t n = Wettbewerbe[record][WB::Anzahl];
    // Fills every slot with a distinct entry above Kein_Verein, so the stage counts as having its
    // participants.
    for (int i = 0; i < n; ++i) Wettbewerb_Liste[record].Teilnehmer[i] = uint16_t(Kein_Verein + 1 + i);
    WB_Aktuell = record, WB_Art = 5, WB_Runde = 0, WB_Seite = 0;
    const int32_t p = Wettbewerb_Zeilen_Anzahl(), m = Wettbewerb_Tabellen_Zeilen();
    ASSERT_GT(m, 0);
    screen_ready();
    Wettbewerb_Zeigen(Background2RP, BackgroundRP);
    // Pairings take 27 pixels each, table rows 14, plus 34 for header and footer and 14 for the
    // table's own heading. Two pairings and a table of four would need 54 + 56 + 48 = 158.
    const int32_t h = 27 * p + 14 * m + 34 + 14;
    EXPECT_EQ(Rahmen_Oben, List_Top(h));
    // The table's header row in colour 25 under the pairings, the rows after it.
    const int32_t table_y = 60 + Rahmen_Oben + 18 + 27 * p;
    EXPECT_NE(tabellen_pixel(ScreenRP, 539, table_y + 6), tabellen_pixel(BackgroundRP, 539, table_y + 6));
    // Column 539 is the frame's last one. The heading stands at table_y, so 14 * m further down
    // lies the last of the m table rows.
    EXPECT_NE(tabellen_pixel(ScreenRP, 539, table_y + 14 * m + 6), tabellen_pixel(BackgroundRP, 539, table_y + 14 * m + 6));
    keep("rahmen_gruppe");
    // A knock-out stage: the footer bar right under the pairings.
    WB_Art = UI_CUP;
    Wettbewerb_Reiter_Wechseln(POKAL, -1, 0);
    ASSERT_EQ(Wettbewerb_Tabellen_Zeilen(), 0);
    screen_ready();
    Wettbewerb_Zeigen(Background2RP, BackgroundRP);
    const int32_t pairs = Wettbewerb_Zeilen_Anzahl();
    EXPECT_EQ(Rahmen_Oben, List_Top(27 * pairs + 34));
    const int32_t foot = 60 + Rahmen_Oben + 18 + 27 * pairs;
    // Of the 34 fixed pixels the header takes 18, which leaves 16 for the footer; 18 below its
    // start is therefore outside the frame.
    EXPECT_EQ(tabellen_pixel(ScreenRP, 539, foot + 18), tabellen_pixel(BackgroundRP, 539, foot + 18))
        << "nothing under the footer";
}

TEST_F(TableKit, TheNationalTeamListScrollsAndKeepsItsFirstEntry) {
    WM_Gegner_Erster = 0;
    screen_ready();
    WM_Gegner_Zeigen(Background2RP, BackgroundRP);
    // \x84 is the letter ä in the DOS character set; the escape ends there because h is no hex
    // digit. Only the first 23 characters are compared, so the title may go on after them.
    EXPECT_EQ(std::string(Tabelle_Titel_Links).substr(0, 23), "W\x84hlen Sie einen Gegner");
    // Hashes the rows alone: 60 + top 31 + header 18 is 109, and 18 rows of 14 make 252.
    const uint64_t first = matchtest::area_hash(ScreenRP, 100, 109, 440, 252);
    WM_Gegner_Rollen(-1);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 109, 440, 252), first) << "the drag's end changes nothing";
    WM_Gegner_Rollen(44);
    EXPECT_EQ(WM_Gegner_Erster, 44);
    const uint64_t last = matchtest::area_hash(ScreenRP, 100, 109, 440, 252);
    EXPECT_NE(last, first);
    EXPECT_EQ(matchtest::area_hash(Background2RP, 100, 109, 440, 252), last) << "the copy holds the rows too";
    // Asking for 60 stops at 44, the last start that still fills all 18 rows, so the list has 62
    // entries.
    WM_Gegner_Rollen(60);
    EXPECT_EQ(WM_Gegner_Erster, 44) << "at most the last 18";
    keep("wm_gegner_44");
    // The next visit starts where the last one ended.
    screen_ready();
    // WM_Gegner_Erster is deliberately not reset before this second visit.
    WM_Gegner_Zeigen(Background2RP, BackgroundRP);
    EXPECT_EQ(WM_Gegner_Erster, 44);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 109, 440, 252), last);
    // The indoor tournament redraws as a plain copy and ignores -1 as well.
    Hallen_Rangliste();
    screen_ready();
    Hallenturnier_Zeigen(Background2RP, BackgroundRP);
    const uint64_t hall = matchtest::area_hash(ScreenRP, 100, 60, 440, 320);
    Hallenturnier_Rollen(-1);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 320), hall);
    Hallenturnier_Rollen(0);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 320), hall) << "the same table again";
    EXPECT_EQ(matchtest::area_hash(Background2RP, 100, 60, 440, 320), hall);
}

// The season menu's indoor page: the clubs ranked by their points, the prize line of a running
// tournament, the ball set up at the row shown last and freed again.
TEST_F(TableKit, TheIndoorPageIsRankedGivesThePrizeLineAndScrollsFromTheLastRow) {
    // Points, ranking and level are shared game state; they are saved here and written back at the
    // end.
    uint16_t points[40], order[40];
    std::memcpy(points, Hallen_Punkte, sizeof points);
    std::memcpy(order, Hallen_Rangfolge, sizeof order);
    const uint8_t level = Hallen_Stufe;
    std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
    // Two entries with points and the rest at zero give a clear order: 12 with 30 leads, 3 with 20
    // follows.
    Hallen_Punkte[12] = 30, Hallen_Punkte[3] = 20;
    Hallenturnier_Aktiv = 0;
    Hallenturnier_Vorbereiten(0);
    EXPECT_EQ(Hallen_Rangfolge[0], 12);
    EXPECT_EQ(Hallen_Rangfolge[1], 3);
    Hallenturnier_Erster = 0;
    // Redraws the page from a clean background and hashes only the right part of the first 24 rows
    // under the header, where the prize line stands. The names and points on the left cannot
    // disturb the comparison.
    auto prize_line = [this] {
        screen_ready();
        Hallenturnier_Zeigen(Background2RP, BackgroundRP);
        return matchtest::area_hash(ScreenRP, 100 + 282, 60 + Rahmen_Oben + 18, 158, 24);
    };
    // The hash without a running tournament is the reference for the two checks below.
    Hallenturnier_Vorbereiten(1);
    const uint64_t none = prize_line();
    // The order matters: preparing with 0 first shows that a running tournament alone leaves the
    // line as it was, and only then does preparing with 1 write it.
    Hallenturnier_Aktiv = 1, Hallen_Stufe = 2;
    Hallenturnier_Vorbereiten(0);
    EXPECT_EQ(prize_line(), none) << "only the season menu's preparation writes the prize";
    Hallenturnier_Vorbereiten(1);
    EXPECT_NE(prize_line(), none) << "\"Stufe 2\"";
    keep("halle_stufe");
    Hallenturnier_Erster = 7;
    Hallenturnier_Vorbereiten(1);
    Hallenturnier_Zeigen(Background2RP, BackgroundRP);
    // The first poll after showing the page creates the ball from Hallenturnier_Erster and reports
    // no movement. Starting from row 0 instead would make the list jump.
    EXPECT_FALSE(Hallenturnier_Rollen_Pruefen()) << "the first poll sets the ball up";
    EXPECT_EQ(Hallenturnier_Erster, 7) << "at the row shown last";
    EXPECT_FALSE(Hallenturnier_Rollen_Pruefen()) << "nothing moved";
    Hallenturnier_Freigeben();
    EXPECT_FALSE(Hallenturnier_Rollen_Pruefen()) << "no ball after freeing";
    Hallenturnier_Aktiv = 0, Hallenturnier_Erster = 0, Hallen_Stufe = level;
    std::memcpy(Hallen_Punkte, points, sizeof points);
    std::memcpy(Hallen_Rangfolge, order, sizeof order);
}

}  // namespace

namespace {

TEST_F(TableKit, TheDesksCurveWindowsShowTheOwnAndTheOpponentsCurve) {
    // Any club but the manager's own will do: 7, or 8 when he has 7.
    const uint16_t own = Manager_Verein(0), opponent = uint16_t(own == 7 ? 8 : 7);
    const int32_t league = Get_Liga(own);
    for (uint16_t club : {own, opponent}) {
        std::memset(Tabellenverlauf + club * Tabellenverlauf_Groesse, 0, Tabellenverlauf_Groesse);
        // Opposite courses, so swapped windows would be noticed: the own club falls from place 0
        // to 11 while the opponent climbs from 17 to 6.
        for (int d = 0; d < 12; ++d) set_place(club, d, club == own ? d : 17 - d);
    }
    Fenster_Grundlayout();
    Gegner_Heute = opponent;
    Spielart_Heute = 0;
    // The desk before the first matchday, without bars, then after twelve.
    RastPort* before = picture();
    Liga_Spieltag[league] = 0;
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Desk_Zeichnen();
    Blit(Background2RP, 0, 0, 640, 480, before, 0, 0);
    Liga_Spieltag[league] = 12;
    // Starts from the bare background again, so that the two desks differ only through the
    // matchday count.
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Desk_Zeichnen();
    // Window 10 (276, 40) holds the own curve, window 9 (64, 246) the opponent's: feet at +88,
    // the first bar's colour from +9. The own club fell from first to twelfth.
    auto top = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (tabellen_pixel(Background2RP, x, y) != tabellen_pixel(before, x, y)) return y;
        return -1;
    };
    // The height is (18 - place) * 79 / 18. Place 11 gives 30 and a top at 99, the opponent's
    // place 6 gives 52 and a top at 283. The twelfth bar stands 11 * 4 = 44 pixels to the right of
    // the first.
    EXPECT_EQ(top(285, 40, 131), 128 - 79 + 1) << "the leader on matchday 1";
    EXPECT_EQ(top(285 + 44, 40, 131), 128 - (18 - 11) * 79 / 18 + 1) << "place 12 on matchday 12";
    EXPECT_EQ(top(73, 246, 337), 334 - 79 / 18 + 1) << "last on matchday 1";
    EXPECT_EQ(top(73 + 44, 246, 337), 334 - (18 - 6) * 79 / 18 + 1);
    // A thirteenth bar would start 48 pixels to the right; nothing may have changed there.
    EXPECT_EQ(top(285 + 48, 40, 131), -1) << "twelve bars";
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    keep("desk_kurven");
    // Takes the opponent back and restores the basic window layout, so later drawing does not find
    // this match day's desk.
    Gegner_Heute = -1;
    Fenster_Grundlayout();
}

}  // namespace
