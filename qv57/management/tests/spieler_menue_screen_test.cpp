// The player menu's three pages, the talent scout's panel and the team-bonus dialog on a
// headless screen, kept as PNG goldens, with the clicks a player makes on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "datakit/bytes.h"
#include "platform/tests/support/skript_seams.h"
#include "host/display.h"
#include "league/jugend.h"
#include "league/spieldaten.h"
#include "management/angebot.h"
#include "management/spieler_menue.h"
#include "management/suchen_seite.h"
#include "management/suchprofil.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management/transfer_seite.h"
#include "management/vertraege.h"
#include "match/tests/screen_fixture.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "test_paths.h"

namespace {

// Draws the player menu's pages on a screen in memory, compares them with stored pictures and
// plays a user's clicks. SetUp gives market, filter and wages fixed contents, so the same picture
// comes out each time, and fills the screen with this colour, so that changed pixels show how much
// a page has drawn. Simple checks set the mouse and call the page's function directly. Screens
// with a loop of their own run on the test's thread while a second thread clicks, and that thread
// must be told to stop and be joined before the results are read.
constexpr uint16_t kSpielerGrund = 0x2104;

// The shared fixture for the pages: it loads the pictures they need, prepares the game data, and
// holds the helpers for golden pictures and for clicking into a running screen.
class PlayerMenuScreens : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {18, 19, 688, 689, 690, 691}) drawn.push_back(n);
        for (int n = 82; n < 100; ++n) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        Aktueller_Manager = 0;
        Transfermodus = 0;
        Vertragswunsch = 128;
        Spiel_Optionen[0] = 3;
        Dialog_Antworten = Dialog_Skript{};
        Bar(ScreenRP, 0, 0, 640, 480, kSpielerGrund);
        for (int k = 0; k < Marktfenster_Plaetze; ++k)
            Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
        // The sellers must not be the manager's own club, so club 11 steps in when he runs club
        // 10.
        const uint16_t other = uint16_t(Manager_Verein(0) == 10 ? 11 : 10);
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(other, &first, &count);
        for (int k = 0; k < 6; ++k) {
            Kader_Slots[Marktfenster_Erster_Slot + k] = Kader_Slots[first + k] & 0x0FFF;
            uint8_t* e = Marktplatz(k);
            std::memset(e, 0, 88);
            for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
            // The sixth entry has no selling club, so the list also shows a player from the pool.
            // The fees rise from 800,000 to 1,300,000 and tell the rows apart.
            Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(k == 5 ? Kein_Spieler : other));
            Feld_I32_Setzen(e + TE::Forderung, 800000 + 100000 * k);
            e[TE::Preisfaktor] = 100;
            e[TE::Countdown] = 3;
        }
        uint8_t* f = Suchprofil(0, 1);
        std::memset(f, 0, SP::Groesse);
        f[SP::Alter] = 2, f[SP::Alter + 1] = 14;
        f[SP::Staerke] = 40, f[SP::Staerke + 1] = 90;
        f[SP::Skills + 1] = 1;
        f[SP::Typ + 2] = 1;
        f[SP::Preis] = f[SP::Preis + 1] = 1;
        // Wages from 10,000 to 33,000, a different one for each squad place.
        for (int k = 0; k < 24; ++k) Feld_I32_Setzen(Aufstellung[0][k] + AEV::Gehalt, 10000 + 1000 * k);
        Transfer_Seite = Transfer_Seite_Zustand{};
        // The position buttons show the profile a page chose last: the pages here are drawn
        // without that choice, so none is pressed, whatever an earlier search left.
        for (Button& b : Suchen_Positionen) b.selected = 0;
        // Reports the largest possible value whatever is asked, so the machine's real free space
        // cannot influence a page.
        Transfer_Speicher_Abfrage = [](int32_t) { return INT32_MAX; };
    }
    // Gives back the pages and the work picture while the screen still exists; the base fixture
    // goes last. The pointer takes Free_RP's result, so the next test does not find a stale
    // picture.
    void TearDown() override {
        Seiten_Freigeben();
        if (Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
        release();
        ScreenTest::TearDown();
    }
    // Compares the shown screen with its stored PNG; a missing golden is written.
    static void golden(const std::string& name) {
        // Waits for a refresh, so the picture holds what was just drawn.
        Wait_Vbl(1);
        const auto dir = std::filesystem::temp_directory_path();
        const std::string shot = (dir / ("qv57-" + name + ".png")).string();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on.
        ASSERT_TRUE(host::saveScreenshot(shot));
        const std::string path =
            std::string(PROJECT_SOURCE_PATH) + "/qv57/management/tests/golden/" + name + ".png";
        const auto made = datakit::readFile(shot);
        std::filesystem::remove(shot);
        keep(name);
        // Setting QV57_GOLDEN_UPDATE rewrites the stored picture, and the comparison is skipped in
        // that run.
        if (!std::filesystem::exists(path) || std::getenv("QV57_GOLDEN_UPDATE")) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_TRUE(datakit::writeFile(path, made));
            return;
        }
        // The files are compared byte by byte, so a different PNG encoding of equal pixels would
        // fail as well.
        EXPECT_EQ(made, datakit::readFile(path)) << "screen differs from " << path;
    }
    // Runs a screen's loop while a player clicks at (x, y) once its panel shows.
    template <typename Fn>
    static void click_when_shown(Fn screen, int px, int py, uint16_t colour, int x, int y) {
        std::atomic<bool> done{false};
        std::thread player([&] {
            // Waits for the probe pixel to take the panel's colour, up to 4,000 sleeps of a
            // millisecond, then starts clicking in any case.
            for (int i = 0; i < 4000 && !done && matchtest::pixel(ScreenRP, px, py) != colour; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Clicks repeat until the screen has returned, so one click that falls between two
            // polls does no harm. The point clicked therefore has to be the one that closes the
            // screen.
            while (!done) {
                click(x, y);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                release();
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
        screen();
        // Has to be set before the join, as the clicking thread runs until it sees it.
        done = true;
        player.join();
        release();
    }
    Button m_bar[9] = {};
};

TEST_F(PlayerMenuScreens, TheTransferPage) {
    uint8_t* f = Suchprofil(0, 1);
    std::memset(f, 0, SP::Groesse);
    // Wide ranges, ages 0 to 32 and strengths 0 to 100, replace the narrow filter of SetUp so that
    // the market list is filled.
    f[SP::Alter + 1] = 32, f[SP::Staerke + 1] = 100;
    Transfer_Seite_Zeigen(ScreenRP, m_bar);
    // The area holds 440 x 340 = 149,600 pixels, so about two thirds of it must have been drawn
    // on.
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 340, kSpielerGrund), 100000);
    golden("spieler_transfer");
    // A hovered market row shows its asking fee in the money line.
    move(400, 100);
    // Takes the new pointer position into the input state that the row check reads. The -1 below
    // says that nothing was clicked, though row 0 is now the hovered one.
    Poll_Input();
    EXPECT_EQ(Markt_Zeile_Pruefen(ScreenRP), -1);
    EXPECT_EQ(Transfer_Seite.markt_zeile, 0);
    keep("spieler_transfer_zeile");
}

TEST_F(PlayerMenuScreens, TheSearchPage) {
    Suchmodus_Waehlen(Modus_Auto_Suche);
    Suchen_Seite_Zeigen(ScreenRP, m_bar, 1, 1);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 340, kSpielerGrund), 100000);
    golden("spieler_suchen");
    // The player value's line carries its words and amount, the amount ending at its tab.
    Spielerwert_Zeigen();
    // Counts the pixels in the text's colour and remembers the rightmost one, which shows where
    // the amount ends.
    int words = 0, right = 0;
    for (int y = 370; y < 382; ++y)
        for (int x = 322; x < 540; ++x)
            if (matchtest::pixel(ScreenRP, x, y) == 2081) ++words, right = std::max(right, x);
    EXPECT_GT(words, 40) << "\"Spielerwert:\" and the value";
    EXPECT_GT(right, 324 + 180);
    EXPECT_LE(right, 324 + 214);
    // Dragging the age slider's high end moves it and prints the new range.
    uint8_t* f = Suchprofil(0, 1);
    click(396 + 100, 165);
    Poll_Input();
    EXPECT_EQ(
        Bereichsregler_Pruefen(Alter_Bereich_Zeigen, 396, 160, 144, f + SP::Alter, f + SP::Alter + 1, 0), 1);
    // A click 100 pixels into the 144-pixel bar moves the high end from 14 to 25, while the work
    // byte still holds the old 14.
    EXPECT_EQ(f[SP::Alter + 1], 25);
    EXPECT_EQ(Suchen_Arbeitsbytes[1], 14);
    release();
    // The toggles: the field under the pointer answers a left click once it is released.
    const struct {
        int x, y, row, index;
        bool pressed;
    } toggles[] = {
        {322 + 2 * 74 + 30, 260, 0, 2, true},  {322 + 72 + 1, 260, 0, -1, true},  // between two skill fields
        {446 + 3 * 24 + 9, 310, 1, 3, true},   {446 + 9, 310, 1, -1, false},      // hovered only
        {396 + 46 + 20, 356, 2, 1, true},      {396 + 20, 340, 2, -1, true},      // above the price fields
    };
    for (const auto& t : toggles) {
        if (t.pressed)
            click(t.x, t.y);
        else
            move(t.x, t.y);
        // The functions answer once the button is up, so another thread has to let it go while the
        // call is waiting.
        std::thread releaser([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            release();
        });
        const int32_t got = t.row == 0   ? Spielertyp_Waehlen()
                            : t.row == 1 ? Raum_Waehlen(f + SP::Typ)
                                         : Preis_Waehlen(f + SP::Preis);
        releaser.join();
        EXPECT_EQ(got, t.index) << t.x << "," << t.y;
    }
}

TEST_F(PlayerMenuScreens, TheTalentScoutPanel) {
    Suchen_Seite_Zeigen(ScreenRP, m_bar, 4, 0);
    Manager_Daten[0][MJ::Talent_Perioden] = 1;
    Talentsucher_Zeigen(ScreenRP);
    golden("talentsucher");
    // "Abbruch" after changing the weeks leaves no order.
    Manager_Daten[0][MJ::Talent_Perioden] = 0;
    // The pixel at (330, 260) shows when the panel is up; the click then goes to (382, 350).
    click_when_shown([] { Talentsucher_Dialog(); }, 330, 260, 0xC618, 346 + 36, 342 + 8);
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 0);
}

TEST_F(PlayerMenuScreens, TheContractsPageAndTheTeamBonusDialog) {
    Vertraege_Seite_Zeigen(ScreenRP, m_bar);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 340, kSpielerGrund), 20000);
    golden("spieler_vertraege");
    // Bonuses are cleared for the 24 squad places, then set for two players only, so the values
    // the dialog starts with come from known data.
    for (int k = 0; k < 24; ++k) std::memset(Aufstellung[0][k] + AE_Praemien, 0, 7);
    Aufstellung[0][3][AE_Praemien + 1] = 5;
    Aufstellung[0][4][AE_Praemien + 5] = 40;
    uint8_t values[7];
    uint32_t wage = 0;
    Mannschaftspraemien_Start(values, &wage);
    Mannschaftspraemien_Zeigen(ScreenRP, values, wage);
    golden("mannschaftspraemien");
    // "Abbruch" closes the dialog and gives the page back.
    Vertraege_Seite_Zeigen(ScreenRP, m_bar);
    // A count of drawn pixels, not a copy of the picture: the same number afterwards stands for
    // the page being back.
    const auto before = matchtest::differing(ScreenRP, 0, 0, 640, 480, kSpielerGrund);
    click_when_shown([] { Mannschaftspraemien_Dialog(); }, 215, 85, 0x18C3, 234 + 36, 385 + 8);
    EXPECT_EQ(matchtest::differing(ScreenRP, 0, 0, 640, 480, kSpielerGrund), before);
    EXPECT_EQ(Aufstellung[0][0][AE_Praemien + 1], 0) << "nothing was offered";
}

TEST_F(PlayerMenuScreens, TransferOpensTheOffersScreenForEachMarkedPlayerAndRestoresTheScreen) {
    uint8_t* f = Suchprofil(0, 1);
    std::memset(f, 0, SP::Groesse);
    f[SP::Alter + 1] = 32, f[SP::Staerke + 1] = 100;
    Transfer_Seite_Zeigen(ScreenRP, m_bar);
    auto& t = Transfer_Seite;
    // Two rows are needed, because the test marks two players and expects one offers screen for
    // each.
    ASSERT_GE(t.markt_laenge, 2);
    // The marks are indexed by market entry, not by row, so the row's entry number has to be
    // looked up first.
    t.markt_marke[t.markt[0]] = t.markt_marke[t.markt[1]] = 1;
    std::vector<uint16_t> before(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) before[size_t(y * 640 + x)] = matchtest::pixel(ScreenRP, x, y);
    // Emptied after the page is drawn, so only windows opened by the transfer itself are counted.
    Fenster_Protokoll.clear();
    // Each offers screen is left with "Abbruch".
    click_when_shown([] { Transfer_Ausfuehren(); }, 105, 65, 0xC618, 182 + 36, 415 + 8);
    int offers = 0;
    for (const auto& w : Fenster_Protokoll) offers += w.rfind("Get_Tabelle_Angebot", 0) == 0;
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(t.markt_marke[t.markt[0]] + t.markt_marke[t.markt[1]], 0);
    EXPECT_TRUE(std::filesystem::exists(m_root / "tmp" / "scall.tmp"));
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            changed += matchtest::pixel(ScreenRP, x, y) != before[size_t(y * 640 + x)];
    EXPECT_EQ(changed, 0) << "the saved screen comes back";
}

// The search page of a quick call through the menu's own loop: a position button flips its bit of
// the filter profile, a trait toggle its byte, and the right button leaves.
TEST_F(PlayerMenuScreens, TheQuickSearchPageEditsTheFilterThroughItsButtonsAndToggles) {
    uint8_t* f = Suchprofil(0, 1);
    // The old values are kept, because the test expects each click to flip them, whatever they
    // were.
    const uint8_t keeper = f[0], trait = f[SP::Typ + 1];
    std::atomic<bool> done{false};
    bool keeper_flipped = false, trait_flipped = false;
    // Asks again every millisecond, at most 5,000 times, and gives up early once the menu has
    // returned. The plain flags it fills are read only after the join.
    auto until = [&](auto condition) {
        for (int i = 0; i < 5000 && !done; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    // The pointer arrives first and each state lasts 60 milliseconds, so that the menu's loop can
    // notice the hover, the press and the release separately.
    auto press = [&](int x, int y) {
        move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        click(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        release();
    };
    std::thread player([&] {
        // The work picture appears once the menu has started; clicks before that would be lost.
        if (!until([] { return Spieler_Arbeitsbild != nullptr; })) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        press(346 + 36, 98 + 8);  // "Tor"
        keeper_flipped = until([&] { return (f[0] & 1) != (keeper & 1); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        press(446 + 24 + 9, 302 + 9);  // the second trait toggle
        trait_flipped = until([&] { return f[SP::Typ + 1] != trait; });
        // The right button is pressed again and again until the menu returns, so a missed press
        // cannot leave it open.
        while (!done) {
            click(320, 240, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            release();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Spieler_Menue(ScreenRP, 0, m_bar, 1);
    done = true;
    player.join();
    release();
    EXPECT_TRUE(keeper_flipped);
    // Only bit 0, the "Tor" button's, is compared, as the byte holds other positions too.
    EXPECT_EQ(f[0] & 1, (keeper & 1) ^ 1);
    EXPECT_TRUE(trait_flipped);
    EXPECT_EQ(f[SP::Typ + 1], trait ^ 1);
    EXPECT_NE(Spieler_Arbeitsbild, nullptr) << "a quick call keeps the work picture";
}

}  // namespace
