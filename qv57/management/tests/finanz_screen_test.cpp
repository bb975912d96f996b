// The finance menu on a headless screen: its pages kept as PNG goldens, and the menu's loop
// played by a manager on a thread of his own who presses the bar's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "datakit/bytes.h"
#include "datakit/qv57/kit_art.h"
#include "golden_png.h"
#include "host/display.h"
#include "host/headless.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "management/aktien.h"
#include "management/festgeld.h"
#include "management/finanz_menue.h"
#include "management/immobilien.h"
#include "management/kredit.h"
#include "management/sparbuch.h"
#include "management/ueberblick.h"
#include "match/tests/screen_fixture.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "test_paths.h"

namespace {

// Tests the finance pages on one headless screen in two ways. Some tests open, draw and step a
// page directly and then look at its pixels or its golden; others run the whole Finanzen_Menue on
// the test's thread while a second thread moves the mouse or writes Menue_Anforderung and waits
// for the effect. Both ways share the game's global tables, so SetUp gives them known values, and
// holdings() must fill in what manager 0 owns before a page that lists it is opened. The
// off-screen grounds are filled with this one colour, so counting the pixels that differ from it
// tells how much a page has drawn.
constexpr uint16_t kGrund = 0x2104;
// The bar's button centres, entries 2-8.
constexpr int32_t kKnopf[9][2] = {{97, 25},  {65, 63},  {40, 106}, {24, 153}, {24, 327},
                                  {40, 374}, {65, 417}, {97, 455}, {600, 440}};

// until() and press() belong on the thread that menu() starts: they take the flag that menu()
// raises when the menu has returned, so a script stops waiting for a menu that is already gone.
class FinanceScreens : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {37,  38,  39,  40,  43,  44,  45,  167, 168, 169, 175, 176, 177, 178, 179,
                      180, 181, 213, 517, 518, 519, 520, 521})
            drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before anything is drawn.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        Load_Button_Pics();
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        Menue_Anforderung = -1;
        Zugzeit_Abgelaufen = 0;
        Finanz_Seite = 5;  // as at the start of a run
        Button_Highlight = -1;
        BackgroundRP = Open_Lock_RP(640, 480, Screen_Depth);
        Background2RP = Open_Lock_RP(640, 480, Screen_Depth);
        Bar(BackgroundRP, 0, 0, 640, 480, kGrund);
        Bar(Background2RP, 0, 0, 640, 480, kGrund);
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        std::fill(std::begin(Banden_Besitzer), std::end(Banden_Besitzer), 0);
        std::fill(std::begin(Banden_Daten_A), std::end(Banden_Daten_A), 0);
        std::fill(std::begin(Banden_Daten_B), std::end(Banden_Daten_B), 0);
        // The ranges cover more than one manager: holdings() writes manager 0's four-byte cost at
        // offset 4 and his two-byte count at AK::Bestand, the first entries of the 16 and 8 bytes
        // cleared here.
        for (auto& a : Aktien)
            std::fill(a + 4, a + 20, 0), std::fill(a + AK::Bestand, a + AK::Bestand + 8, 0);
        // Ten deposit slots of 12 bytes each, the stride holdings() uses.
        std::memset(Manager_Daten[0] + MG::Wertpapiere, 0, 120);
        Manager_I32_Setzen(0, MD::Kontostand, 2500000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 400000);
        Manager_I32_Setzen(0, MG::Ersparnisse, 120000);
        Immobilien_Art = 0;
        // Entry 0 selected means buying, entry 1 selling; exactly one of the two is set.
        Immobilien_Knoepfe[0].selected = 1, Immobilien_Knoepfe[1].selected = 0;
        Uebersicht_Abschnitt = -1;
    }
    void TearDown() override {
        // Frees whatever page a test has left open, so a test that opens pages directly need not
        // close them. The base fixture goes down last.
        Finanz_Seiten_Freigeben();
        Free_Button_Pics();
        release();
        ScreenTest::TearDown();
    }
    static void golden(const std::string& name) { managementtest::golden_png(name); }
    static void holdings() {
        // Owners are stored as manager number plus one, with 0 for a free object, at kind * 10 +
        // object: object 3 of kind 1 is entry 13 and gets a 1 for manager 0.
        auto own = [](int kind, int object, int32_t paid, int32_t value) {
            Banden_Besitzer[kind * 10 + object] = 1;
            Immobilie_Kaufpreis_Setzen(kind, object, paid);
            Banden_Wert[kind][object] = value;
        };
        own(1, 0, 200000, 210000), own(1, 3, 200000, 215000), own(1, 7, 210000, 205000);
        own(4, 2, 1600000, 1500000);
        own(0, 4, 100000, 104000);
        // Object 5 of kind 0 goes to the second manager, so the data also holds an object that is
        // neither free nor his own.
        Banden_Besitzer[5] = 2;
        // The count is stored low byte first: 300 shares become 44 and 1, since 300 = 1 * 256 +
        // 44. The cost is for the whole holding, not for one share.
        auto shares = [](int s, int held, int32_t cost) {
            Aktien[s][AK::Bestand] = uint8_t(held), Aktien[s][AK::Bestand + 1] = uint8_t(held >> 8);
            std::memcpy(Aktien[s] + 4, &cost, 4);
        };
        shares(2, 150, 20000), shares(7, 40, 12000), shares(11, 300, 90000);
        // Slots 1 and 6 are filled and those between stay empty, so a list has to skip gaps. Slot
        // 1 gets 200000 due on day 1065, slot 6 gets 700000 due on day 2890.
        for (int i : {1, 6}) {
            uint8_t* p = Manager_Daten[0] + MG::Wertpapiere + 12 * i;
            const int32_t amount = 100000 * (i + 1), due = 700 + 365 * i;
            std::memcpy(p, &amount, 4), std::memcpy(p + 4, &due, 4);
            p[8] = uint8_t(40 + i * 5), p[9] = uint8_t(i == 1 ? 1 : 5), p[10] = uint8_t(i);
        }
        int32_t* credit = Zahlungsvertrag(0, 0);
        // The total is 48 instalments of 26243, of which three are paid: 78729.
        credit[ZV::Gesamt] = 1259664, credit[ZV::Gezahlt] = 26243 * 3;
    }

    // The manager: waits for the condition the menu's loop brings about.
    static bool until(const std::function<bool()>& condition, std::atomic<bool>& over) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // The condition is asked before the flag. Several scripts wait for the flag itself,
            // and with the two checks swapped such a wait would report failure at the very moment
            // it succeeded.
            if (condition()) return true;
            if (over) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    // A press and release at (x, y) (a button acts when let go over it), then the wait for what
    // it brings about, then the pointer off the buttons.
    static bool press(int x, int y, const std::function<bool()>& done, std::atomic<bool>& over,
                      int button = 0) {
        // The pauses give the menu's loop time to see the pointer arrive and then the button held
        // down; without them a press and release could both fall between two polls. The pointer
        // leaves the button only after the wait, so the release still counts as being over it.
        move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        host::headless::injectMouseButton(button, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        host::headless::injectMouseButton(button, false);
        const bool seen = until(done, over);
        move(320, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return seen;
    }
    // Runs the menu while the manager's script plays; the menu must end by itself.
    static void menu(const std::function<void(std::atomic<bool>&)>& script) {
        std::atomic<bool> over{false};
        // The script needs a thread of its own because Finanzen_Menue does not return until the
        // menu is left.
        std::thread manager([&] {
            script(over);
            release();
            // A menu that does not end after the script is left with the right button.
            for (int i = 0; i < 400 && !over; ++i) {
                // The menu gets 200 rounds of 50 ms, about ten seconds, to end by itself. After
                // that the failure is noted once and the right button goes down on even rounds and
                // up on odd ones, so a stuck menu fails the test instead of hanging it.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (i == 200) ADD_FAILURE() << "the menu did not end with the script";
                if (i >= 200) host::headless::injectMouseButton(1, (i & 1) == 0);
            }
        });
        Finanzen_Menue(Background2RP, Menue_Seite[Menue_Finanzen]);
        // Must come before the join: the manager's loop runs until this flag is up, and without it
        // each menu would cost the full wait and a false failure.
        over = true;
        manager.join();
        release();
    }
};

TEST_F(FinanceScreens, TheCreditForm) {
    int32_t* loan = Zahlungsvertrag(0, 0);
    // The figures agree with each other: 48 instalments of 26243 make the total of 1259664, and
    // the last entry is the five paid so far.
    loan[0] = 1000000, loan[1] = 1259664, loan[2] = 26243, loan[3] = 48, loan[4] = 5, loan[5] = 26243 * 5;
    Kredit_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    EXPECT_EQ(Finanz_Seite, 5);
    // A missing golden is written and not compared, so this count still catches an empty page
    // then: at least 60001 of the 154000 pixels must be drawn over.
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 350, kGrund), 60000);
    golden("kredit_formular");
    // A duration entered redraws the instalment and the balance row.
    Kredit_Wert_Eintragen(3, 24);
    Kredit_Formular_Zeigen(Background2RP, BackgroundRP, Kreditgeber_Anzahl, Kreditgeber, 0);
    keep("kredit_formular_24");
    EXPECT_EQ(Kredit.gebuehr, 5000);
}

TEST_F(FinanceScreens, TheRealEstatePageInBothModes) {
    holdings();
    Immobilien_Art = 1;
    Immobilien_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    EXPECT_EQ(Finanz_Seite, 4);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 164, 440, 196, kGrund), 30000);
    golden("immobilien_kauf");
    // Sell mode: only his own objects are plain; the free ones are tinted now.
    const int32_t free_x = 100 + 5 + 86 * 1 + 40, free_y = 60 + 104 + 60;
    // The point (231, 224) lies on object 1 of kind 1, which holdings() leaves free. It is plain
    // while buying, so the same pixel must change once the mode is selling.
    const uint16_t bought = matchtest::pixel(ScreenRP, free_x, free_y);
    Immobilien_Knoepfe[0].selected = 0, Immobilien_Knoepfe[1].selected = 1;
    Immobilien_Zeigen(Background2RP, BackgroundRP);
    Draw_Pulldown_Saved(ScreenRP, BackgroundRP, Immobilien_Knoepfe, 2);
    EXPECT_NE(matchtest::pixel(ScreenRP, free_x, free_y), bought);
    golden("immobilien_verkauf");
}

TEST_F(FinanceScreens, TheOverviewWithEachSectionOpen) {
    holdings();
    const char* const names[3] = {"uebersicht_immobilien", "uebersicht_aktien", "uebersicht_festgeld"};
    for (int s = 0; s < 3; ++s) {
        // The page is opened afresh for each section, so every golden starts from the same ground
        // and not from the list drawn in the round before.
        Finanzuebersicht_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
        Finanzuebersicht_Zeigen(Background2RP, BackgroundRP, s);
        EXPECT_EQ(Uebersicht_Abschnitt, s);
        golden(names[s]);
    }
    // The block is centred by the open section's lines: deposits (two) sit lower than shares
    // (three kinds, two lines) only by their own count.
    EXPECT_EQ(Uebersicht_Oben(2), 180 - (2 * 14 + 162) / 2);
}

TEST_F(FinanceScreens, TheSharesPageWithAChosenShare) {
    holdings();
    for (int k = 0; k < 12; ++k)
        for (int d = 0; d < 44; ++d) {
            // Every share gets a different curve. Share 4 has no upward drift and stays between
            // 100 and 116; the others climb by one every two days. The highest possible value is
            // 60 + 110 + 16 + 21 = 207, so the high byte is 0 throughout.
            const int v = 60 + 10 * k + ((d * (k + 3)) % 17) + (k == 4 ? 0 : d / 2);
            Aktien[k][AK::Verlauf + 2 * d] = uint8_t(v), Aktien[k][AK::Verlauf + 2 * d + 1] = uint8_t(v >> 8);
        }
    // Share 2 bought exactly at today's price: the marker of no gain.
    const int32_t today = Aktie_Kurs(2), cost = today * 150;
    std::memcpy(Aktien[2] + 4, &cost, 4);
    const int32_t cheap = 300 * 100;  // share 11 bought well below today's price
    // A cost of 100 a share lies below the whole curve of share 11, which starts at 170 and never
    // falls under it.
    std::memcpy(Aktien[11] + 4, &cheap, 4);
    Aktie_Gewaehlt = 4;
    Aktien_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    EXPECT_EQ(Finanz_Seite, 3);
    // The chosen share's name is printed in the brightened font: white pixels in its row.
    int white = 0;
    for (int x = 120; x < 200; ++x)
        for (int y = 60 + 44 + 14 * 4; y < 60 + 56 + 14 * 4; ++y) white += matchtest::pixel(ScreenRP, x, y) == 0xFFFF;
    EXPECT_GT(white, 20);
    // Marker 44 (red, bought at no gain) beside share 2, marker 43 (green) beside share 11.
    const uint16_t at_cost = matchtest::pixel(ScreenRP, 100 + 8 + 5, 60 + 44 + 14 * 2 + 5);
    const uint16_t gain = matchtest::pixel(ScreenRP, 100 + 8 + 5, 60 + 44 + 14 * 11 + 5);
    // Pixels are 5-6-5: the top five bits are red (at most 31) and the middle six green (at most
    // 63). The shift binds tighter than the &, so no brackets are needed. Ranges are tested, not
    // exact colours, because the marker's shade may vary.
    EXPECT_GT(at_cost >> 11, 20);
    EXPECT_LT(at_cost >> 5 & 63, 20);
    EXPECT_GT(gain >> 5 & 63, 40);
    golden("aktien");
}

TEST_F(FinanceScreens, BothDepositListsAndTheSavingsBook) {
    holdings();
    Zinsniveau = 55;
    Festgeld_Angebote_Erzeugen();
    Festgeld_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    EXPECT_EQ(Finanz_Seite, 2);
    golden("festgeld_angebote");
    Festgeld_Depot_Zeigen(Background2RP, BackgroundRP);
    golden("festgeld_depot");
    Manager_Daten[0][SB::Anzahl] = 0;
    Manager_I32_Setzen(0, SB::Saldo, 0);
    // Seven bookings nine days apart, from day 30 to day 84. Numbers 2 and 5 are booked with 1 and
    // the rest with 0, so the page has to show both kinds.
    for (int i = 0; i < 7; ++i) {
        Spieltag_Zaehler = uint32_t(30 + 9 * i);
        Sparbuch_Buchen(i % 3 == 2 ? 1 : 0, 25000 + 10000 * i);
    }
    Sparbuch_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    EXPECT_EQ(Finanz_Seite, 6);
    golden("sparbuch");
}

TEST_F(FinanceScreens, TheFirstOpeningShowsTheBanksLoanAndEveryPageFreesTheLastOnesPictures) {
    // Leftovers on purpose: opening the shares page and the overview must reset them to -1, which
    // the script checks after each page change.
    Aktie_Gewaehlt = 4;
    Uebersicht_Zeile = 2;
    menu([](std::atomic<bool>& over) {
        EXPECT_TRUE(until([] { return Kredit_Bilder_Geladen(); }, over)) << "the credit page first";
        EXPECT_EQ(Kredit.geber, 0);
        EXPECT_TRUE(press(
            kKnopf[4][0], kKnopf[4][1], [] { return Finanz_Seite == 4; }, over));
        // Asked at once, without a wait: the menu has to free the old page before it sets
        // Finanz_Seite. The new page's pictures may come later, so those are waited for.
        EXPECT_FALSE(Kredit_Bilder_Geladen()) << "freed on the page change";
        EXPECT_TRUE(until([] { return Immobilien_Bilder_Geladen(); }, over));
        EXPECT_TRUE(press(
            kKnopf[3][0], kKnopf[3][1], [] { return Finanz_Seite == 3; }, over));
        EXPECT_FALSE(Immobilien_Bilder_Geladen());
        EXPECT_EQ(Aktie_Gewaehlt, -1) << "the shares page starts with no share";
        EXPECT_TRUE(press(
            kKnopf[7][0], kKnopf[7][1], [] { return Finanz_Seite == 7; }, over));
        EXPECT_EQ(Uebersicht_Zeile, -1) << "the overview with no line";
        EXPECT_TRUE(until([] { return Finanzuebersicht_Bilder_Geladen(); }, over));
        // Page 5 comes last so that request 25, sent next, names the page already on show.
        for (int page : {2, 6, 5})
            EXPECT_TRUE(press(
                kKnopf[page][0], kKnopf[page][1], [page] { return Finanz_Seite == page; }, over));
        // A quick call of the page on show only clears the request.
        Menue_Anforderung = 25;
        EXPECT_TRUE(until([] { return Menue_Anforderung == -1; }, over));
        EXPECT_TRUE(Kredit_Bilder_Geladen()) << "still open";
        EXPECT_TRUE(press(
            kKnopf[8][0], kKnopf[8][1], [&over] { return over.load(); }, over))
            << "Haupt@Menu";
    });
    EXPECT_FALSE(Finanz_Seiten_Geladen());
    EXPECT_EQ(Finanz_Seite, 5) << "remembered for the next opening";
}

// Each case asks for a page other than the one remembered: 5 from SetUp, then 4, then 7. Reaching
// the right page therefore shows that the request chose it.
TEST_F(FinanceScreens, ARequestOpensItsPageAndEveryWayOutFreesThePictures) {
    struct Case {
        const char* way;
        int32_t request;  // the request left by another screen
        int page;
        std::function<void(std::atomic<bool>&)> leave;
    } cases[] = {
        {"the right button", 24, 4,
         [](std::atomic<bool>& over) {
             press(
                 320, 200, [&over] { return over.load(); }, over, 1);
         }},
        {"another quick call", 37, 7,
         [](std::atomic<bool>& over) {
             Menue_Anforderung = 33;
             until([&over] { return over.load(); }, over);
         }},
        {"a function key's menu", 5, 5,
         [](std::atomic<bool>& over) {
             Menue_Anforderung = Anforderung_Hauptmenue;
             until([&over] { return over.load(); }, over);
         }},
    };
    for (const auto& c : cases) {
        Menue_Anforderung = c.request;
        menu([&c](std::atomic<bool>& over) {
            // Both halves are needed: the page number alone can be right before the pictures are
            // loaded, and leaving then would not test that they are freed.
            EXPECT_TRUE(until([&c] { return Finanz_Seite == c.page && Finanz_Seiten_Geladen(); }, over))
                << c.way;
            EXPECT_EQ(Menue_Anforderung, -1) << c.way << ": the request is taken";
            c.leave(over);
        });
        EXPECT_FALSE(Finanz_Seiten_Geladen()) << c.way;
        EXPECT_EQ(Finanz_Seite, c.page) << c.way;
        Menue_Anforderung = -1;
    }
}

TEST_F(FinanceScreens, PointingAtAnObjectFillsTheInfoLineAndAKindTileOpensItsKind) {
    holdings();
    Immobilien_Art = 1;
    Immobilien_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    // Taken before pointing, as the line may already hold pixels of other colours; only the growth
    // by more than 20 counts as text.
    const int info = matchtest::differing(ScreenRP, 130, 360, 230, 16, 0x2945);
    move(100 + 5 + 86 * 3 + 40, 60 + 104 + 40);  // his own object 3: its value
    Immobilien_Seite_Schritt(Background2RP);
    EXPECT_EQ(Immobilien_Objekt, 3);
    EXPECT_GT(matchtest::differing(ScreenRP, 130, 360, 230, 16, 0x2945), info + 20) << "the line is written";
    move(320, 30);
    Immobilien_Seite_Schritt(Background2RP);
    EXPECT_EQ(Immobilien_Objekt, -1);
    // A click on the tile of kind 4 (released a little later, as a hand does).
    std::thread hand([] {
        // The release has to come from another thread because this one is busy inside the step.
        // The delay runs from the thread's start, before the click, so it must outlast click().
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        release();
    });
    click(100 + 74 * 4 + 30, 60 + 38 + 20);
    for (int i = 0; i < 3 && Immobilien_Art != 4; ++i) Immobilien_Seite_Schritt(Background2RP);
    hand.join();
    EXPECT_EQ(Immobilien_Art, 4);
}

TEST_F(FinanceScreens, ASectionHeaderOpensItsListAndAnItemShowsItsDetail) {
    holdings();
    Uebersicht_Abschnitt = -1;
    Finanzuebersicht_Seite_Oeffnen(Background2RP, Menue_Seite[Menue_Finanzen]);
    // With no section open the block's top is Uebersicht_Oben(-1). An open list moves the block,
    // so the line inside it is worked out below from Uebersicht_Oben(1) instead.
    const int32_t header = 60 + Uebersicht_Oben(-1) + 62 + 14 + 12 + 4;  // the shares header
    std::thread hand([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        release();
    });
    click(300, header);
    Finanzuebersicht_Seite_Schritt(Background2RP);
    hand.join();
    ASSERT_EQ(Uebersicht_Abschnitt, 1);
    // The second share of the first line lies in the right column.
    const int32_t first_line = 60 + Uebersicht_Oben(1) + 62 + 14 + 12 + 14 + 4;
    move(100 + 300, first_line);
    Finanzuebersicht_Seite_Schritt(Background2RP);
    EXPECT_EQ(Uebersicht_Zeile, 1);
    int32_t item = -1, column = -1;
    EXPECT_EQ(Uebersicht_Zeile_Waehlen(&item, &column), 1);
    EXPECT_EQ(column, 1);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60 + 326, 440, 16, 0x2945), 50);
    move(320, 30);
    Finanzuebersicht_Seite_Schritt(Background2RP);
    EXPECT_EQ(Uebersicht_Zeile, -1) << "leaving the list clears the line";
}

TEST_F(FinanceScreens, ARequestForTheMainMenuButtonLeavesAndIsNotRemembered) {
    Finanz_Seite = 6;
    Menue_Anforderung = 28;
    // The script only waits: the request set beforehand has to end the menu without a click.
    menu([](std::atomic<bool>& over) { until([&over] { return over.load(); }, over); });
    EXPECT_EQ(Menue_Anforderung, -1);
    EXPECT_FALSE(Finanz_Seiten_Geladen());
    EXPECT_EQ(Finanz_Seite, 6) << "the next opening shows the page of before";
}

TEST_F(FinanceScreens, TheStadiumSlidersAreFreed) {
    for (Scroll_View& r : Stadion_Regler) {
        // Starts from an empty view so that both rastports are this test's own; the freeing must
        // also set the pointers to null, not just release them.
        r = Scroll_View{};
        r.work = Open_Lock_RP(20, 20, Screen_Depth);
        r.clean = Open_Lock_RP(20, 20, Screen_Depth);
    }
    Stadion_Regler_Freigeben();
    for (const Scroll_View& r : Stadion_Regler) {
        EXPECT_EQ(r.work, nullptr);
        EXPECT_EQ(r.clean, nullptr);
    }
}

}  // namespace
