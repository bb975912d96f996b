// The season and club menus on the turn screen's headless stage: the season pages kept as PNG
// goldens, and a turn in which the manager goes through all seven season pages, changes a
// table option, arranges a friendly, and goes through the club menu's pages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "datakit/bytes.h"
#include "datakit/qv57/gfx_art.h"
#include "platform/tests/support/skript_seams.h"
#include "host/display.h"
#include "host/headless.h"
#include "league/buchung.h"
#include "league/news.h"
#include "league/paarungen.h"
#include "league/pokale.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/wettbewerb.h"
#include "menus/bilanz.h"
#include "menus/kalender.h"
#include "menus/saison_menue.h"
#include "menus/tabellen_rahmen.h"
#include "menus/termine.h"
#include "menus/verein_menue.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/common.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "test_paths.h"
#include "zug_buehne.h"

namespace {

namespace fs = std::filesystem;

// The page buttons' centres, entries 0-8.
constexpr int32_t kKnopf[9][2] = {{97, 25},  {65, 63},  {40, 106}, {24, 153}, {24, 327},
                                  {40, 374}, {65, 417}, {97, 455}, {600, 440}};

// Takes a screenshot through a temporary file and compares its bytes with the stored golden, so a
// different PNG encoding fails as well as a different pixel. A missing golden, or
// QV57_GOLDEN_UPDATE being set, writes the new picture and returns without comparing. A failed
// ASSERT here leaves only this function; the calling test goes on to its next page.
void golden_png(const std::string& name) {
    Wait_Vbl(1);
    const std::string shot = (fs::temp_directory_path() / ("qv57-" + name + ".png")).string();
    ASSERT_TRUE(host::saveScreenshot(shot));
    const std::string path = std::string(PROJECT_SOURCE_PATH) + "/qv57/menus/tests/golden/" + name + ".png";
    const auto made = datakit::readFile(shot);
    fs::remove(shot);
    // Kept before the comparison, so the picture is there to look at even when the golden differs.
    if (const char* keep = std::getenv("HOST_SCREENSHOT_DIR")) datakit::writeFile(fs::path(keep) / (name + ".png"), made);
    if (!fs::exists(path) || std::getenv("QV57_GOLDEN_UPDATE")) {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(datakit::writeFile(path, made));
        return;
    }
    EXPECT_EQ(made, datakit::readFile(path)) << "screen differs from " << path;
}

// Set by the test thread once the turn has returned. The player and watchdog threads read it to
// stop waiting, hence the atomic.
std::atomic<bool> g_over{false};

// Sets the hot spot directly as well, so the position does not depend on when the injected move is
// handled.
void move(int32_t x, int32_t y) {
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x;
    Pointer.hot_y = y;
}
// Polls about every 300 microseconds and gives up after 20 seconds or when the turn is over. The
// condition is tested before g_over, so a state already reached still counts after the turn has
// ended.
bool until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        if (g_over) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
}
// True once the loop has polled the buttons three times and seen the state.
bool polled(int32_t state) {
    // Each round overwrites the buttons with -7 and waits for the expected state to appear, which
    // proves a fresh poll instead of a value left from an earlier one.
    for (int i = 0; i < 3; ++i) {
        Pointer.buttons = -7;
        if (!until([state] { return Pointer.buttons.load() == state; })) return false;
    }
    return true;
}
// A press that the loop saw, then its release.
void click(int32_t x, int32_t y, int button = 0) {
    move(x, y);
    // The loop has to see the buttons up first, or the press could merge with the one before.
    // Button 0 then reads as state 1 and the other one as state 2.
    polled(0);
    host::headless::injectMouseButton(button, true);
    polled(button == 0 ? 1 : 2);
    host::headless::injectMouseButton(button, false);
    polled(0);
}
// Clicks, waits for the effect, then parks the pointer at the bottom of the screen, away from the
// clicked control. The condition is checked only after the click, so one that already held before
// it proves nothing about the click.
bool press(int32_t x, int32_t y, const std::function<bool()>& done) {
    click(x, y);
    const bool seen = until(done);
    move(320, 470);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return seen;
}

// Replaces the calculator's input through Rechner_Statt: whatever range or text the caller passes,
// the answer is g_entry. A test sets it before the entry is asked for.
int32_t g_entry = -1;
int32_t saison_entry(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return g_entry;
}

class SeasonScreens : public menustest::GameTest {
protected:
    void SetUp() override {
        // Built once per process and shared by the tests; each test then works on its own copy
        // under m_root.
        static const zugtest::Installation installation;
        ASSERT_TRUE(installation.ok);
        // The new game of a fresh program whatever ran before: the golden pages show its squads.
        Spieldaten_Zuruecksetzen();
        Wettbewerbe_Zuruecksetzen();
        // Both random states are fixed before newGame draws from them, so the same squads come out
        // in whatever order the tests run.
        Runtime_Srand(1);
        Lcg_State = 0;
        // The lists' first rows too: the pages open where a fresh program opens them.
        WM_Gegner_Erster = 0;
        Hallenturnier_Erster = 0;
        GameTest::SetUp();
        // An ASSERT inside a called function ends only that function, so the fatal failure has to
        // be checked here before going on.
        if (HasFatalFailure()) return;
        newGame(5);
        if (HasFatalFailure()) return;
        fs::copy(installation.dir, m_root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        auto pictures = zugtest::turnPictures();
        // The pictures these menus need on top of the turn screen's own: 2 single ones, 16 from 2
        // to 17, 62 from 217 to 278 and 4 from 792 to 795, 84 in all. The page tests' goldens
        // depend on them.
        std::vector<int> mine = {154, 905};
        for (int n = 2; n <= 17; ++n) mine.push_back(n);
        for (int n = 217; n <= 278; ++n) mine.push_back(n);
        for (int n = 792; n <= 795; ++n) mine.push_back(n);
        // Each picture is drawn at its build list size, background first, and replaces the entry
        // with the same index. The whole set then goes into gfx.bin before the stage is created.
        for (int n : mine) {
            const auto& e = Gfx_Build_List()[size_t(n)];
            datakit::qv57::Picture565 p(e.w, e.h);
            datakit::qv57::drawSheetBackground(p, e.name);
            datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
            pictures[size_t(n)] = std::move(p);
        }
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(pictures)));
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        move(320, 100);
        Optionen_Sound[0] = 1;
        // These globals outlive a test, so requests, flags and highlights are put back to idle
        // before each one.
        Menue_Anforderung = -1, Abgang_Manager = 0xFF, Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
        Zugzeit_Abgelaufen = 0;
        Button_Highlight = FTasten_Highlight = Quickbar_Highlight = -1;
        Aktueller_Manager = 0;
        News_Ungelesen = 0;
        Rechner_Statt = saison_entry;
        for (auto& v : Stat_View_State) v = 0;
    }
    // Undoes what would leak into the next test: held buttons, the calculator hook, the expired
    // turn time and the season menu's entry. Entry 7 is the table page, which the turn test
    // expects on opening the menu. The stage is released before the base fixture's teardown, the
    // reverse of the setup.
    void TearDown() override {
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        Rechner_Statt = nullptr;
        Zugzeit_Abgelaufen = 0;
        Menue_Eintrag[Menue_Saison] = 7;
        m_stage.reset();
        GameTest::TearDown();
    }
    static Button* page() { return Menue_Seite[Menue_Saison]; }

    std::unique_ptr<zugtest::Stage> m_stage;
};

// Draws five pages straight into the background without running a turn. The corner and page mark
// pictures must be loaded first, and the end checks that freeing them clears their pointers.
TEST_F(SeasonScreens, ThePagesWithTheirOptionsAndPanels) {
    Eckfeld_Bilder_Laden();
    Seitenmarken_Bilder_Laden();
    ASSERT_NE(Stat_Pics[4], nullptr);
    ASSERT_NE(Stat_Corner_Back, nullptr);
    Tabellen_Seite_Tabelle(Background2RP, page());
    EXPECT_EQ(Menue_Eintrag[Menue_Saison], 7);
    golden_png("saison_tabelle");
    Tabellen_Seite_Staerken(Background2RP, page());
    golden_png("saison_staerken");
    Tabellen_Seite_Paarungen(Background2RP, page());
    golden_png("saison_ligaspiele");
    Tabellen_Seite_Wettbewerbe(Background2RP, page());
    golden_png("saison_wettbewerbe");
    Tabellen_Seite_WM_Gegner(Background2RP, page());
    golden_png("saison_wm_testspiel");
    WM_Gegner_Freigeben();
    // The fixture page's matchday ball holds pictures of this display.
    Paarungen_Liste_Freigeben();
    Eckfeld_Bilder_Freigeben();
    Seitenmarken_Bilder_Freigeben();
    for (int n = 2; n <= 17; ++n) EXPECT_EQ(Stat_Pics[n], nullptr);
    EXPECT_EQ(Stat_Corner_Back, nullptr);
}

// While the league model presents a draw, the competitions page leaves its list out.
TEST_F(SeasonScreens, ThePresentedDrawHidesTheCompetitionList) {
    Eckfeld_Bilder_Laden();
    Seitenmarken_Bilder_Laden();
    // Hashes the 72 by 16 pixels at the first list button, so two drawings of the page can be
    // compared by one number.
    const auto list = [] {
        const Button& b = Saison_Wettbewerb_Liste[0];
        uint64_t h = 1469598103934665603ull;
        for (int y = b.y; y < b.y + 16; ++y)
            for (int x = b.x; x < b.x + 72; ++x) h = (h ^ Get_Pixel(Background2RP, x, y)) * 1099511628211ull;
        return h;
    };
    Tabellen_Seite_Wettbewerbe(Background2RP, page());
    const uint64_t drawn = list();
    Auslosung_Aktiv = 1;
    Tabellen_Seite_Wettbewerbe(Background2RP, page());
    const uint64_t presented = list();
    Auslosung_Aktiv = 0;
    EXPECT_NE(presented, drawn);
    // Drawn a third time with the flag cleared: the list must come back exactly, so hiding it
    // leaves no lasting state.
    Tabellen_Seite_Wettbewerbe(Background2RP, page());
    EXPECT_EQ(list(), drawn);
    Paarungen_Liste_Freigeben();
    Eckfeld_Bilder_Freigeben();
    Seitenmarken_Bilder_Freigeben();
}

// The frame around the table window comes from the source; the window itself stays.
TEST_F(SeasonScreens, TheFrameCopyLeavesTheTableWindow) {
    RastPort* source = Open_Lock_RP(640, 480, 16);
    RastPort* target = Open_Lock_RP(640, 480, 16);
    ASSERT_TRUE(source && target);
    Bar(source, 0, 0, 640, 480, 0x001F);
    Bar(target, 0, 0, 640, 480, 0xF800);
    Tabellen_Rahmen_Kopieren(target, source);
    // The window spans x 100 to 539 and y 60 to 379. The points test its four corners, which must
    // stay red, and a pixel just outside each side, such as 99, 240, which must turn blue.
    const struct {
        int32_t x, y;
        bool copied;
    } points[] = {{0, 0, true},      {320, 59, true},   {99, 240, true},   {540, 240, true},
                  {639, 479, true},  {320, 380, true},  {100, 60, false},  {539, 379, false},
                  {320, 240, false}, {100, 379, false}, {539, 60, false}};
    for (const auto& p : points)
        EXPECT_EQ(Get_Pixel(target, p.x, p.y), p.copied ? 0x001F : 0xF800) << p.x << ", " << p.y;
    // A missing source or target must be tolerated; getting past these calls is the whole check.
    Tabellen_Rahmen_Kopieren(nullptr, source);
    Tabellen_Rahmen_Kopieren(target, nullptr);
    Free_RP(source);
    Free_RP(target);
}

// Manager_Zug blocks the test thread while a player thread clicks through the menus and a watchdog
// thread guards against a turn that never ends. The player records its results in locals captured
// by reference, which are checked only after both threads are joined.
TEST_F(SeasonScreens, ATurnThroughTheSeasonAndClubMenus) {
    const uint16_t own = Manager_Verein(0);
    // The friendly's day: the first day from the 40th on that the calendar offers.
    int32_t day = -1;
    g_entry = 3;
    g_over = false;
    bool pages = true, option = false, friendly = false, club = true, edited = false;
    int visited = 0;
    std::thread player([&] {
        // The season menu opens on its table page.
        if (!press(kKnopf[5][0], kKnopf[5][1], [] { return Menue_Eintrag[Menue_Saison] == 7 && List_Text_RP; }))
            return void(pages = false);
        // Every page the game mode enables (the national team's test matches are not a club's).
        for (int e : {1, 2, 3, 4, 5, 6, 7}) {
            if (!page()[e].enabled) continue;
            ++visited;
            // Entry 7 comes last, so the loop ends on the table page, where the next click needs
            // to be.
            if (!press(kKnopf[e][0], kKnopf[e][1], [e] { return Menue_Eintrag[Menue_Saison] == e; })) pages = false;
        }
        // "Heim" on the table page: the view group takes it alone.
        option = press(142 + 36, 410 + 8, [] { return Tabellen_Schalter[3].selected == 1; });
        // A friendly against a club of the league table on page 2.
        press(kKnopf[2][0], kKnopf[2][1], [] { return Menue_Eintrag[Menue_Saison] == 2; });
        // Finds the first table row with a valid club other than the manager's own. If the own
        // club leads the table, row 1 is taken and the click lands at List_Top_Y + 78 + 14 + 6.
        int32_t row = 0;
        while (row < 17 && (Get_Table_Row_Id(row) == own || Get_Table_Row_Id(row) < 0)) ++row;
        move(300, List_Top_Y + 78 + 14 * row + 6);
        // Waits until the loop has picked up the row under the pointer before clicking on it.
        until([] { return List_Highlight >= 0; });
        click(300, List_Top_Y + 78 + 14 * row + 6);
        // Asked to host it, then the fee: both answered with the left button.
        for (int q = 0; q < 2 && !Schnellaufruf_Aktiv; ++q) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            // Checked again after the pause, since the calendar may have come up meanwhile and
            // this click would fall into it.
            if (!Schnellaufruf_Aktiv) click(320, 300);
        }
        // The calendar comes up in its booking mode; a click on an offered day books it there and
        // ends the call.
        if (until([] { return Schnellaufruf_Aktiv != 0 && Buchung_Art == 1 && Kalender_Zellentabelle() != nullptr; }) &&
            polled(0)) {
            // Bit 0x8000 marks an offered day in the calendar's copy. If none is found up to day
            // 364, day stays -1 and the friendly counts as failed.
            int32_t d = 40;
            while (d < 365 && !(Kalender_Kopie[d] & 0x8000)) ++d;
            if (d < 365) {
                day = d;
                // Cells are shifted by the season's offset: with an offset of 3, day 40 is cell
                // 43. The cell is copied, so its position stays usable after the click has ended
                // the calendar call.
                const Kalender_Zelle z = Kalender_Zellentabelle()[day + Kalender_Saison_Holen().versatz];
                press(z.x + 107, z.y + 67, [] { return Schnellaufruf_Aktiv == 0; });
                friendly = until([&] {
                    for (uint16_t t : Freundschaft_Termine)
                        if (t == day) return true;
                    return false;
                });
            }
        }
        press(kKnopf[8][0], kKnopf[8][1], [] { return List_Text_RP == nullptr; });
        // The club menu's pages.
        if (!press(kKnopf[1][0], kKnopf[1][1], [] { return Verein_Seite_Knoepfe != nullptr; })) return void(club = false);
        for (int e : {3, 4, 5, 6, 7})
            if (!press(kKnopf[e][0], kKnopf[e][1], [e] { return Menue_Eintrag[Menue_Verein] == e; })) club = false;
        Manager_I32_Setzen(0, MB::Ansicht, 1);
        press(328 + 36, 400 + 8, [] { return Bilanz_Knoepfe[1].selected == 1; });
        // The row at y 340 opens the number entry, which the calculator hook answers with 3.
        edited = press(150, 96 + 14 * 17 + 6, [] { return Bilanz_Werte.weitere_heimspiele == 3; });
        press(kKnopf[8][0], kKnopf[8][1], [] { return false; });
        move(320, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Ends the turn by letting its time run out. If the player returned early, the watchdog
        // does this instead.
        Zugzeit_Abgelaufen = 1;
    });
    int16_t opponents[4] = {7, -1, -1, -1};
    int8_t kinds[4] = {3, 0, 0, 0};
    // Sleeps for up to 60 seconds, then for up to 10 more keeps expiring the turn time and
    // alternately presses and releases the right button, so that a stuck dialogue can close too.
    std::thread dog([&] {
        for (int i = 0; i < 1200 && !g_over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 40 && !g_over; ++i) {
            Zugzeit_Abgelaufen = 1;
            host::headless::injectMouseButton(1, (i & 1) == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    const uint16_t result = Manager_Zug(0, opponents, kinds);
    // Has to be set before the joins, so that both threads leave their waits early.
    g_over = true;
    player.join();
    dog.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(pages);
    EXPECT_GE(visited, 5);
    EXPECT_TRUE(option);
    // The three view switches form one group, so selecting "Heim" must have cleared the other two.
    EXPECT_EQ(Tabellen_Schalter[0].selected + Tabellen_Schalter[3].selected + Tabellen_Schalter[6].selected, 1);
    EXPECT_TRUE(friendly);
    EXPECT_TRUE(club);
    EXPECT_TRUE(edited);
    // The value typed on the club page must have reached the manager's stored data, beyond the
    // page's own copy.
    EXPECT_EQ(Manager_I32(0, MB::Weitere_Heimspiele), 3);
    // The friendly is played on its day.
    ASSERT_GT(day, 0);
    // Jumps to the booked day and runs its friendlies. Participants lie in pairs, so match 2 is at
    // indices 4 and 5, and the own club may be on either side.
    Saison_Tag = uint16_t(day);
    Freundschaftsspiele_Des_Tages();
    bool today = false;
    for (int i = 0; i < 30; ++i)
        today = today || Freundschaft_Heute_Teilnehmer[2 * i] == own || Freundschaft_Heute_Teilnehmer[2 * i + 1] == own;
    EXPECT_TRUE(today);
}

}  // namespace
