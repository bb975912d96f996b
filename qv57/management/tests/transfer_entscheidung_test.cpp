// The transfer decision: the raise by a twentieth, the human bidder's cover, the best offer,
// the computer clubs' raises, the ball's path, and the screen's answers without a screen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "host/clock.h"
#include "host/display.h"
#include "league/spieldaten.h"
#include "management/marktwoche.h"
#include "management/tests/management_fixture.h"
#include "management/transfer_daten.h"
#include "management/transfer_entscheidung.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "datakit/qv57/kit_art.h"
#include "menus/zugschirm.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/system/shell.h"

namespace {

using managementtest::ManagementTest;

// An empty market entry, and bid i of a club into it.
void leeren(uint8_t* e) {
    std::memset(e, 0, Pool_Eintrag_Groesse);
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
    Feld_I16_Setzen(e + TE::Verkaeufer, 4095);
}
void bieten(uint8_t* e, int i, int16_t club, uint32_t wage, uint32_t fee, uint8_t months = 24) {
    Feld_I16_Setzen(e + TE::Bieter + 2 * i, club);
    Feld_I32_Setzen(e + TE::Gehalt + 4 * i, int32_t(wage));
    Feld_I32_Setzen(e + TE::Abloese + 4 * i, int32_t(fee));
    e[TE::Laufzeit + i] = months;
}

class Auktion : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Transfer_Entscheidung_Skript.clear();
        Dialog_Antworten = Dialog_Skript{};
        e = Marktplatz(3);
        leeren(e);
        player_no = player(3);
        Kader_Slots[Marktfenster_Erster_Slot + 3] = uint16_t(0xC000 | player_no);
    }
    void bid(int i, int16_t club, uint32_t wage, uint32_t fee, uint8_t months = 24) { bieten(e, i, club, wage, fee, months); }
    uint8_t* e = nullptr;
    uint16_t player_no = 0;
};

TEST_F(Auktion, ARaiseAddsATwentiethOfSalaryAndFee) {
    bid(0, 20, 100000, 2000000);
    bid(1, 21, 19, 39);
    Angebot_Erhoehen(e, 0);
    Angebot_Erhoehen(e, 1);
    EXPECT_EQ(Markt_Gehalt(e, 0), 105000u);
    EXPECT_EQ(Markt_Abloese(e, 0), 2100000u);
    EXPECT_EQ(Markt_Gehalt(e, 1), 19u) << "the twentieth of 19 is nothing";
    EXPECT_EQ(Markt_Abloese(e, 1), 40u);
    Angebot_Erhoehen(e, 4);  // no such bidder
    Angebot_Erhoehen(nullptr, 0);
}

TEST_F(Auktion, AHumanBidderRaisesOnlyWhenBalanceAndCreditCoverTheFee) {
    const uint16_t own = club();
    bid(0, int16_t(own), 50000, 1000000);
    bid(1, 20, 50000, 1000000);
    Manager_I32_Setzen(0, MD::Kontostand, 600000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, 400000);
    EXPECT_TRUE(Mensch_Erhoehen(e, 0)) << "exactly covered";
    EXPECT_EQ(Markt_Abloese(e, 0), 1050000u);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    EXPECT_FALSE(Mensch_Erhoehen(e, 0)) << "the raised fee is no longer covered";
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], "Konto nicht gedeckt!");
    EXPECT_EQ(Markt_Abloese(e, 0), 1050000u) << "unchanged";
    Manager_I32_Setzen(0, MD::Kontostand, -900000000);
    Manager_I32_Setzen(0, MD::Kreditrahmen, -900000000);
    EXPECT_FALSE(Mensch_Erhoehen(e, 0)) << "a negative sum covers nothing";
    EXPECT_FALSE(Mensch_Erhoehen(e, 1)) << "a computer club is not raised by a key";
    EXPECT_EQ(Aktueller_Manager, 0);
}

TEST_F(Auktion, TheBestOfferIsRatedAsTheFirstManagerAndAnUnacceptableOneLoses) {
    Feld_I32_Setzen(e + TE::Forderung, 1000000);
    Feld_I32_Setzen(e + TE::Gehaltsforderung, 40000);
    bid(0, 20, 40000, 1000);      // far below the asking fee: rated 0
    bid(1, 21, 60000, 3000000);
    Aktueller_Manager = 2;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Bestes_Angebot(e), 1);
    EXPECT_EQ(Aktueller_Manager, 2) << "the current manager comes back";
    std::memset(e, 0xFF, 8);  // nobody bids
    EXPECT_EQ(Bestes_Angebot(e), 4);
}

TEST_F(Auktion, ComputerClubsRaiseRarelyNeverTheLeaderAndNeverPastAWrappedProduct) {
    bid(0, 20, 1000, 1000);
    bid(1, 21, 1000, 1000);
    bid(2, int16_t(club()), 1000, 1000);  // a human club never raises here
    int raises = 0;
    for (int k = 0; k < 20000; ++k) {
        const uint32_t before[3] = {Markt_Abloese(e, 0), Markt_Abloese(e, 1), Markt_Abloese(e, 2)};
        const int32_t r = Computer_Bieten(e, player_no, 0);
        ASSERT_TRUE(r == 0 || r == 2) << "only bidder 1 may raise, leader 0 and the human club never";
        EXPECT_EQ(Markt_Abloese(e, 0), before[0]);
        EXPECT_EQ(Markt_Abloese(e, 2), before[2]);
        raises += r != 0;
    }
    EXPECT_LT(raises, 200) << "about one pass in 641 considers a raise";
    // A fee near the top of 32 bits is never outbid by a product that wrapped.
    bid(1, 21, 0xFFFFFF00u, 0xFFFFFF00u);
    for (int k = 0; k < 20000; ++k) ASSERT_EQ(Computer_Bieten(e, player_no, 0), 0);
}

TEST(AuktionBall, TheBallRollsFromTheCentreToTheSeatAndItsFramesTurnWithIt) {
    Auktion_Ball b;
    b.ziel = 0;
    for (b.schritt = 1; b.schritt <= Auktion_Schritte; ++b.schritt) Auktion_Ball_Schritt(b);
    EXPECT_EQ(b.x, 222);
    EXPECT_EQ(b.y, 166);
    Auktion_Ball m;
    m.ziel = 3, m.schritt = Auktion_Schritte / 2;
    Auktion_Ball_Schritt(m);
    EXPECT_EQ(m.x, 307 - (307 - 384) / 2);
    EXPECT_EQ(m.y, 227 - (227 - 274) / 2);
    struct Case {
        int32_t ziel, richtung, frame, next;
    };
    const Case cases[] = {{0, 1, 0, 63}, {1, 1, 5, 4}, {2, 1, 63, 0}, {3, 1, 10, 11}, {0, -1, 63, 0}, {3, -1, 0, 63}};
    for (const Case& c : cases) {
        Auktion_Ball f;
        f.ziel = c.ziel, f.richtung = c.richtung, f.frame = c.frame, f.schritt = 1;
        f.x = f.y = -1;
        EXPECT_TRUE(Auktion_Ball_Schritt(f));
        EXPECT_EQ(f.frame, c.next) << "seat " << c.ziel << " direction " << c.richtung;
    }
}

TEST_F(Auktion, WithoutAScreenTheLeaderOrNobodyWinsAndScriptsAnswerFirst) {
    bid(0, 20, 1000, 1000);
    bid(1, 21, 1000, 1000);
    EXPECT_EQ(Transfer_Entscheidung(e, player_no, 1, 0, 0), 1);
    EXPECT_EQ(Transfer_Entscheidung(e, player_no, 1, 1, 0), 255) << "the seller did not choose";
    Transfer_Entscheidung_Skript = {0, 255};
    EXPECT_EQ(Transfer_Entscheidung(e, player_no, 1, 0, 0), 0);
    EXPECT_EQ(Transfer_Entscheidung(e, player_no, 1, 0, 0), 255);
    // A list that ends with 4095 in its second slot holds one bidder.
    Feld_I16_Setzen(e + TE::Bieter + 2, 4095);
    EXPECT_EQ(Transfer_Entscheidung(e, player_no, 0, 0, 0), 0);
}

}  // namespace

namespace {

// The auction on a headless screen, its 2000 steps of 5 ms on a virtual clock.

class AuktionSchirm : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {162, 163, 884, 821}) drawn.push_back(n);
        // The icon buttons' faces, shadows and colour layers.
        for (int n : {37, 38, 39, 40, 43, 44, 45, 167, 168, 169, 175, 176, 177, 178, 179, 180, 181}) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        for (int n = 23; n <= 28; ++n)  // the four seats, the table's centre
            ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / ("alpha" + std::to_string(n) + ".img"),
                                           datakit::qv57::alphaShapeImg(n)));
        Load_Button_Pics();
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (!*rp) *rp = Open_Lock_RP(640, 480, 16);
        Aktueller_Manager = 0;
        Transfer_Entscheidung_Skript.clear();
        Dialog_Antworten = Dialog_Skript{};
        e = Marktplatz(5);
        leeren(e);
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(human(), &first, &count);
        player_no = Kader_Slots[first + 2] & 0x0FFF;
        Kader_Slots[Marktfenster_Erster_Slot + 5] = uint16_t(0xC000 | player_no);
        Fast_Forward_Count = 1;  // no wait for a click at the end
    }
    void TearDown() override {
        Fast_Forward_Count = 0;
        Free_Button_Pics();
        ScreenTest::TearDown();
    }
    void bid(int i, int16_t club, uint32_t wage, uint32_t fee) { bieten(e, i, club, wage, fee); }
    /// Runs the screen while a helper moves the virtual clock on; the virtual milliseconds used.
    int32_t run(int32_t leader, int32_t seller, int32_t save, uint32_t* elapsed) {
        return run([&] { return Transfer_Entscheidung(e, player_no, leader, seller, save); }, elapsed);
    }
    int32_t run(const std::function<int32_t()>& screen, uint32_t* elapsed) {
        host::VirtualClock clock(1000);
        std::atomic<bool> done{false};
        std::thread helper([&] {
            for (int steps = 0; !done.load();) {
                if (!clock.waitForTimedWaiters(1, 20)) continue;
                clock.advance(5);
                // Half-way the screen is noted, and kept when screenshots are asked for.
                if (++steps == Auktion_Schritte / 2) {
                    halfway.assign(size_t(640) * 480, 0);
                    for (int y = 0; y < 480; ++y)
                        for (int x = 0; x < 640; ++x) halfway[size_t(y) * 640 + x] = uint16_t(Get_Pixel(ScreenRP, x, y));
                    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"))
                        host::saveScreenshot(std::string(dir) + "/auktion.png");
                }
            }
        });
        const int32_t r = screen();
        done = true;
        helper.join();
        *elapsed = clock.now() - 1000;
        return r;
    }
    /// Pixels of the half-way screen in a rectangle that are not black.
    int lit(int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += halfway[size_t(j) * 640 + i] != 0;
        return n;
    }
    uint8_t* e = nullptr;
    uint16_t player_no = 0;
    std::vector<uint16_t> halfway;
};

TEST_F(AuktionSchirm, ASingleBidderWinsWhenTheBallReachesHimAndTheCallersScreenComesBack) {
    bid(0, 40, 30000, 500000);
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    uint32_t elapsed = 0;
    EXPECT_EQ(run(0, 0, 1, &elapsed), 0);
    EXPECT_GE(elapsed, uint32_t(Auktion_Schritte) * 5) << "2000 steps of 5 ms";
    EXPECT_EQ(Get_Pixel(ScreenRP, 320, 240), 0x1234) << "the saved screen is restored";
    EXPECT_EQ(Keypad_Digits.load(), 0);
}

TEST_F(AuktionSchirm, WithoutAChoiceTheSellersBallStaysInTheCentreAndNobodyWins) {
    bid(0, 40, 30000, 500000);
    bid(1, 41, 30000, 600000);
    uint32_t elapsed = 0;
    EXPECT_EQ(run(1, 1, 0, &elapsed), 255);
    EXPECT_GE(elapsed, uint32_t(Auktion_Schritte) * 5);
}

// A single computer bidder: his seat carries its shape, the empty seats stay dark; the menu
// frame's buttons stand over the background; half-way the time bar is half long.
TEST_F(AuktionSchirm, TheBiddersSeatTheFrameButtonsAndTheTimeBarAreDrawn) {
    bid(0, 40, 30000, 500000);
    uint32_t elapsed = 0;
    EXPECT_EQ(run(0, 0, 0, &elapsed), 0);
    ASSERT_FALSE(halfway.empty());
    // The seats' strips left and right of the table's centre, clear of the text blocks.
    EXPECT_GT(lit(200, 139, 20, 24), 0) << "seat 1";
    EXPECT_EQ(lit(420, 139, 20, 60), 0) << "no bidder 2";
    EXPECT_EQ(lit(200, 251, 20, 64), 0) << "no bidder 3";
    EXPECT_EQ(lit(420, 251, 20, 64), 0) << "no bidder 4";
    for (const Button& b : Hauptmenue_Buttons) {
        int changed = 0;
        for (int y = b.y; y < b.y + 48; ++y)
            for (int x = b.x; x < b.x + 48; ++x)
                changed += halfway[size_t(y) * 640 + x] != uint16_t(Get_Pixel(BackgroundRP, x, y));
        EXPECT_GT(changed, 100) << "the frame button at " << b.x << "," << b.y;
    }
    int bar = 0;
    for (int x = 167; x < 167 + 309; ++x) bar += halfway[size_t(435) * 640 + x] == 0xD000;
    EXPECT_NEAR(bar, 309 / 2, 10);
}

// The bar shrinks as the ball rolls back: its old length goes under the saved background, and a
// step that leaves the length as it was draws nothing.
TEST_F(AuktionSchirm, TheTimeBarIsRedrawnOverItsSavedBackgroundWhenItsLengthChanges) {
    RastPort* grund = Open_Lock_RP(640, 480, 16);
    ASSERT_NE(grund, nullptr);
    Bar(grund, 0, 0, 640, 480, 0x2222);
    const int32_t depth = Saved_Area_Depth;
    Bild_Stapel_Push_Versetzt(167, 430, 309, 10, grund, 0, 0);
    ASSERT_EQ(Saved_Area_Depth, depth + 1);
    Zeitbalken_Zeichnen(0);
    Zeitbalken_Zeichnen(Auktion_Schritte);
    EXPECT_EQ(matchtest::differing(ScreenRP, 167, 430, 309, 10, 0xD000), 0) << "the whole bar";
    Zeitbalken_Zeichnen(Auktion_Schritte / 2);
    EXPECT_EQ(matchtest::differing(ScreenRP, 167, 430, 154, 10, 0xD000), 0);
    EXPECT_EQ(matchtest::differing(ScreenRP, 167 + 154, 430, 309 - 154, 10, 0x2222), 0) << "the background again";
    Bar(ScreenRP, 400, 435, 1, 1, 0x3333);
    Zeitbalken_Zeichnen(Auktion_Schritte / 2 + 1);  // the same length
    EXPECT_EQ(matchtest::pixel(ScreenRP, 400, 435), 0x3333);
    Pop_Image_Set();
    Free_RP(grund);
}

// In the seller's variant the computer clubs raise their offers while the seller chooses.
TEST_F(AuktionSchirm, ComputerClubsRaiseInTheSellersVariantToo) {
    bid(0, 40, 1000, 1000);
    bid(1, 41, 1000, 1000);
    uint32_t elapsed = 0;
    EXPECT_EQ(run(1, 1, 0, &elapsed), 255) << "the seller chose nobody";
    EXPECT_GT(Markt_Abloese(e, 0) + Markt_Abloese(e, 1), 2000u) << "a computer club raised";
}

TEST_F(AuktionSchirm, AHumanBiddersPortraitSitsBesideHisSeatAndThePlayersFlagBesideHisName) {
    for (const auto& step : datakit::generatorSteps("qv57")) {
        if (step.name == "portraits") {
            ASSERT_TRUE(step.run(m_root));
        }
    }
    Load_Flag_Strip();
    bid(0, int16_t(human()), 30000, 500000);  // manager 0's club
    bid(1, 41, 30000, 600000);
    uint32_t elapsed = 0;
    run(0, 0, 0, &elapsed);
    Free_Flag_Strip();
    ASSERT_FALSE(halfway.empty());
    EXPECT_GT(lit(154, 185, 42, 57), 1500) << "manager 0's portrait beside seat 1";
    EXPECT_EQ(lit(458, 185, 42, 57), 0) << "no portrait for a computer club";
    EXPECT_GT(lit(415, 51, 18, 12), 150) << "the player's small flag";
    // The player's block stands above the table, clear of the rival's crest below it.
    EXPECT_EQ(lit(330 + 56, 98, 48, 40), 0) << "nothing between the rival's crest and his text block";
}

// The market week reaches the auction for a transfer a human manager's club bids for against a
// computer club; the player goes to the one the screen names.
TEST_F(AuktionSchirm, AContestedTransferOfTheMarketWeekIsDecidedOnItsScreen) {
    const uint16_t seller = 41, rival = 42, mine = human();
    for (uint16_t c : {seller, rival, mine}) {
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(c, &first, &count);
        if (c != seller)
            for (int k = 18; k < count; ++k) Kader_Slots[first + k] = Kein_Spieler;
        if (c == seller) {
            const uint16_t pl = Kader_Slots[first + 3] & 0x0FFF;
            Kader_Slots[Marktfenster_Erster_Slot + 5] = pl;
            player_no = pl;
            uint32_t fee = 0, wage = 0;
            Spielerwert_Berechnen(first + 3, 0, 100, &fee, &wage, 1, 0);
            Feld_I32_Setzen(e + TE::Forderung, int32_t(fee));
            Feld_I32_Setzen(e + TE::Gehaltsforderung, int32_t(wage));
        }
    }
    Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(seller));
    e[TE::Preisfaktor] = 100, e[TE::Mindestgehalt] = 100, e[TE::Countdown] = 1;
    const uint32_t fee = uint32_t(Feld_I32(e + TE::Forderung)), wage = uint32_t(Feld_I32(e + TE::Gehaltsforderung));
    bid(0, int16_t(mine), wage * 3, fee * 3);
    bid(1, int16_t(rival), wage * 2, fee * 2);
    Manager_I32_Setzen(0, MD::Kontostand, 200000000);
    Sofortentscheidung = 0;
    // The transfer's notices wait for a click: a click away from the auction's buttons now and then.
    std::atomic<bool> decided{false};
    std::thread clicker([&] {
        while (!decided) {
            host::headless::injectMouseMove(600, 20);
            Pointer.hot_x = 600, Pointer.hot_y = 20;
            host::headless::injectMouseButton(0, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            host::headless::injectMouseButton(0, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    uint32_t elapsed = 0;
    run([] {
        Transfermarkt_Entscheiden(1);
        return 0;
    }, &elapsed);
    decided = true;
    clicker.join();
    host::headless::injectMouseButton(0, false);
    ASSERT_FALSE(halfway.empty()) << "the auction was shown";
    EXPECT_GE(elapsed, uint32_t(Auktion_Schritte) * 5);
    auto in_squad = [](uint16_t c, uint16_t pl) {
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(c, &first, &count);
        for (int k = 0; k < count; ++k)
            if ((Kader_Slots[first + k] & 0x0FFF) == pl) return true;
        return false;
    };
    EXPECT_FALSE(in_squad(seller, player_no));
    EXPECT_TRUE(in_squad(mine, player_no) != in_squad(rival, player_no)) << "with one of the two bidders";
}

}  // namespace

