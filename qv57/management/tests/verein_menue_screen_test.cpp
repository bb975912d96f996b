// The club menu on a headless screen: its pages kept as PNG goldens, and the menu's loop played
// by a manager on a thread of his own who visits every page, hires a coach, accepts a board
// offer and edits the balance.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/club_menu_art.h"
#include "datakit/qv57/kit_art.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/stadium_art.h"
#include "golden_png.h"
#include "host/headless.h"
#include "league/nachwuchs.h"
#include "league/spieldaten.h"
#include "management/finanz_menue.h"
#include "management/marketing.h"
#include "management/stadion.h"
#include "management/stadion_auftrag.h"
#include "management/stadion_bild.h"
#include "management/stadion_seiten.h"
#include "management/umfeld.h"
#include "match/foerderung.h"
#include "match/tests/screen_fixture.h"
#include "match/zuschauer.h"
#include "menus/bilanz.h"
#include "menus/verein_menue.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"

namespace {

constexpr uint16_t kVereinGrund = 0x2104;
// The page buttons' centres, entries 0-8.
constexpr int32_t kVereinKnopf[9][2] = {{97, 25},  {65, 63},  {40, 106}, {24, 153}, {24, 327},
                                  {40, 374}, {65, 417}, {97, 455}, {600, 440}};

int32_t g_entry_answer = -1;
int32_t entry(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return g_entry_answer;
}

class ClubScreens : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {154, 167, 168, 169, 905}) drawn.push_back(n);
        for (int n = 217; n <= 278; ++n) drawn.push_back(n);
        for (int n = 281; n <= 436; ++n) drawn.push_back(n);
        for (int n = 792; n <= 795; ++n) drawn.push_back(n);
        for (int n = 549; n <= 674; ++n) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        std::vector<uint8_t> palette(768, 0);
        for (int layer = 0; layer < 2; ++layer)
            ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / (layer ? "btrikot.all" : "atrikot.all"),
                                           datakit::qv57::allFile(302, 191, {{8, datakit::qv57::shirtLayer(layer), false, true}},
                                                                  palette)));
        Load_Button_Pics();
        Aktueller_Manager = 0;
        Menue_Anforderung = -1;
        Zugzeit_Abgelaufen = 0;
        Button_Highlight = -1;
        BackgroundRP = Open_Lock_RP(640, 480, Screen_Depth);
        Background2RP = Open_Lock_RP(640, 480, Screen_Depth);
        Bar(BackgroundRP, 0, 0, 640, 480, kVereinGrund);
        Load_Gfx_Into(BackgroundRP, 905);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        std::memset(Personal_Besitzer, 0, sizeof Personal_Besitzer);
        std::memset(Personal_Merker, 0, sizeof Personal_Merker);
        Rechner_Statt = entry;
        // What earlier screens may have left: the title line and the club's colours.
        Tabelle_Titel_Setzen("", "");
        Team_Trikot[Manager_Verein(0)] = 0x1A;
        youth();
        sponsors();
    }
    void TearDown() override {
        Verein_Seiten_Freigeben();
        Rechner_Statt = nullptr;
        Free_Button_Pics();
        release();
        ScreenTest::TearDown();
    }
    static void golden(const std::string& name) { managementtest::golden_png(name); }
    static Button* page() { return Menue_Seite[Menue_Verein]; }
    // A youth team that climbed from the third level to the first over 60 matchdays.
    static void youth() {
        uint8_t* y = Nachwuchs[0];
        for (int i = 0; i < 102; ++i) {
            const int32_t v = i < 60 ? 34 - i * 30 / 60 : -1;
            std::memcpy(y + NW::Verlauf + 408 * 0 + 4 * i, &v, 4);
        }
        y[NW::Platz] = 3, y[NW::Klasse] = 0;
        const int32_t funding = 40 * 240;
        std::memcpy(y + NW::Investition, &funding, 4);
    }
    static void put(uint8_t* e, int32_t amount, int boards, int months, int sponsor) {
        std::memcpy(e, &amount, 4);
        e[4] = uint8_t(boards), e[5] = uint8_t(months), e[6] = 0, e[7] = uint8_t(sponsor);
    }
    // Boards 0-7 signed, two board offers, a shirt contract and a TV offer.
    static void sponsors() {
        uint8_t* r = Manager_Daten[0];
        std::memset(r + MK::Angebote_Banden, 0, 300);
        std::memset(r + MK::Plaetze, 0, 16 * 24);
        for (int i = 0; i < 8; ++i) put(r + MK::Plaetze + 24 * i, 6000 - 300 * i, uint8_t(i / 2), 3 * i + 2, i);
        put(r + MK::Angebote_Banden, 9000, 2, 12, 8);
        put(r + MK::Angebote_Banden + 12, 7000, 3, 24, 9);
        put(r + MK::Plaetze + 24 * 14, 25000, 0, 12, 3);
        put(r + MK::Angebote_TV, 40000, 0, 12, 2);
        Werbe_Zaehler = 10;
        Banden_Scroll = 0;
        Marketing_Periode = 0;
    }
    static void tab(Button* row, int n, int chosen) {
        for (int i = 0; i < n; ++i) row[i].selected = i == chosen;
    }

    static bool until(const std::function<bool()>& condition, std::atomic<bool>& over) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            if (over) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    // True once the loop has polled the buttons three times and seen the state.
    static bool polled(int32_t state, std::atomic<bool>& over) {
        for (int i = 0; i < 3; ++i) {
            Pointer.buttons = -7;
            if (!until([state] { return Pointer.buttons.load() == state; }, over)) return false;
        }
        return true;
    }
    // A press that the loop saw, then its release.
    static void click(int x, int y, std::atomic<bool>& over, int button = 0) {
        move(x, y);
        polled(0, over);
        host::headless::injectMouseButton(button, true);
        polled(button == 0 ? 1 : 2, over);
        host::headless::injectMouseButton(button, false);
        polled(0, over);
    }
    static bool press(int x, int y, const std::function<bool()>& done, std::atomic<bool>& over) {
        click(x, y, over);
        const bool seen = until(done, over);
        move(320, 470);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return seen;
    }
    static void menu(const std::function<void(std::atomic<bool>&)>& script) {
        std::atomic<bool> over{false};
        std::thread manager([&] {
            script(over);
            release();
            for (int i = 0; i < 400 && !over; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (i == 200) ADD_FAILURE() << "the menu did not end with the script";
                if (i >= 200) host::headless::injectMouseButton(1, (i & 1) == 0);
            }
        });
        Verein_Menue(Background2RP, 0, page());
        over = true;
        manager.join();
        release();
    }
};

TEST_F(ClubScreens, TheYouthPage) {
    tab(Nachwuchs_Knoepfe, 3, 0);
    Nachwuchs_Seite(Background2RP, page());
    EXPECT_EQ(Menue_Eintrag[Menue_Verein], 3);
    EXPECT_EQ(Jugend_Seite_Team, 0);
    EXPECT_GT(matchtest::differing(ScreenRP, 124, 100, 400, 229, kVereinGrund), 20000);
    golden("verein_nachwuchs");
}

TEST_F(ClubScreens, TheStaffPageTintsHiredPersons) {
    Umfeld_Kategorie = 0;
    Personal_Besitzer[1] = 1;  // ours
    Personal_Besitzer[6] = 2;  // another manager's
    Umfeld_Seite(Background2RP, page());
    const uint16_t free = matchtest::pixel(ScreenRP, 100 + 3 + 52, 60 + 127 + 40);
    const uint16_t ours = matchtest::pixel(ScreenRP, 100 + 113 + 52, 60 + 127 + 40);
    EXPECT_NE(free, ours);
    Umfeld_Status(1);
    golden("verein_umfeld");
}

TEST_F(ClubScreens, TheBalancePage) {
    Manager_I32_Setzen(0, MB::Ansicht, 2);
    Bilanz_Seite(Background2RP, page());
    EXPECT_EQ(Bilanz_Knoepfe[2].selected, 1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Manager_I32(0, MB::Seite + 4 * i), 0) << "moved out while open";
    golden("verein_bilanz");
}

TEST_F(ClubScreens, TheMarketingTabs) {
    const char* const names[4] = {"verein_marketing_banden", "verein_marketing_trikot", "verein_marketing_tv",
                                  "verein_marketing_investitionen"};
    for (int t = 0; t < 4; ++t) {
        Verein_Seiten_Freigeben();
        tab(Marketing_Knoepfe, 4, t);
        Marketing_Seite(Background2RP, page());
        EXPECT_EQ(Marketing_Kategorie, t < 3 ? t : Marketing_Kategorie);
        golden(names[t]);
    }
}

// A stadium with a block under construction (B: 4,000 now, 9,000 roofed ordered), a roofed and
// upgraded block A, facility 14 ordered from 1 to 3, facility 16 at its maximum and two
// surroundings facilities.
// The data page's curve and scale buttons as the program starts, before any test pressed them.
const std::array<uint8_t, 9> kKurvenStart = [] {
    std::array<uint8_t, 9> s{};
    for (size_t i = 0; i < s.size(); ++i) s[i] = Stadion_Kurven_Knoepfe[i].selected;
    return s;
}();

class StadiumScreens : public ClubScreens {
protected:
    // The sliders' ball.
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ClubScreens::pictures();
        drawn.push_back(820);
        return drawn;
    }
    void SetUp() override {
        ClubScreens::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "stadion.img",
                                       datakit::qv57::stadionImg(datakit::qv57::stadiumPieces())));
        uint8_t* st = Verein_Stadion[Manager_Verein(0)];
        std::memset(st, 0, Stadion_Groesse);
        for (int b = 0; b < 8; ++b) st[ST::Plaetze + b] = uint8_t(b == 0 ? 8 : 3);
        st[ST::Flags + 0] = 3;
        st[ST::Plaetze + 1] = 4, st[ST::Ziel + 1] = 9, st[ST::Flags + 1] = 0x20, st[ST::Wochen + 23] = 6;
        st[ST::Stufe_B + 0] = 0x31, st[ST::Wochen + 14] = 4;
        st[ST::Stufe_B + 2] = 2;
        st[ST::Stufe_B + 4] = 1;
        st[ST::Stufe_A + 4] = 2, st[ST::Stufe_A + 0] = 3, st[ST::Stufe_A + 2] = 1;
        st[ST::Gesamt] = 29;
        tab(Stadion_Ansicht_Knoepfe, 2, 1);
        // The data page's sliders start at the stored values and its buttons as the program starts,
        // not where an earlier test left them; the prices and switches a test sets go back when it
        // ends.
        for (int32_t& q : Stadion_Regler_Stand) q = -1;
        for (size_t i = 0; i < kKurvenStart.size(); ++i) Stadion_Kurven_Knoepfe[i].selected = kKurvenStart[i];
        std::memcpy(m_manager, Manager_Daten[0], sizeof m_manager);
        m_season_ticket = Verein_Dauerkartenpreis[Manager_Verein(0)];
    }
    void TearDown() override {
        std::memcpy(Manager_Daten[0], m_manager, sizeof m_manager);
        Verein_Dauerkartenpreis[Manager_Verein(0)] = m_season_ticket;
        ClubScreens::TearDown();
    }
    uint8_t m_manager[sizeof Manager_Daten[0]] = {};
    uint16_t m_season_ticket = 0;
    void show(int t, int ordered) {
        Verein_Seiten_Freigeben();
        tab(Stadion_Knoepfe, 4, t);
        tab(Stadion_Ansicht_Knoepfe, 2, ordered ? 0 : 1);
        Stadion_Seite(Background2RP, page());
    }
};

TEST_F(StadiumScreens, TheFourTabsInBothViews) {
    const char* const names[4] = {"stadion_innenanlagen", "stadion_tribuenen", "stadion_daten", "stadion_peripherie"};
    for (int ordered = 0; ordered < 2; ++ordered)
        for (int t = 0; t < 4; ++t) {
            show(t, ordered);
            EXPECT_EQ(Menue_Eintrag[Menue_Verein], 5);
            EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 360, kVereinGrund), 30000) << names[t];
            // The bands that fly in: header, body and footer; the data page's rows and areas.
            EXPECT_EQ(Tabelle_Area_Count, t == 2 ? 14 : 3) << names[t];
            if (t != 2 || !ordered) golden(std::string(names[t]) + (ordered ? "_zukunft" : ""));
        }
}

TEST_F(StadiumScreens, TheViewDecidesWhatTheBlockUnderConstructionShows) {
    show(1, 0);
    EXPECT_EQ(Stadion_Beschreibung[11], 0) << "block B missing now";
    EXPECT_EQ(Tribuenen_Leiste_Plaetze(1, 0), 0);
    EXPECT_EQ(Stadion_Beschreibung[1], 1) << "facility 16 stored at 2 shows 1";
    EXPECT_NE(Tribuenen_Eigenschaften, nullptr) << "the property picture is kept";
    // The inner-facilities page refreshes which facilities can still be built.
    uint8_t* st = Verein_Stadion[Manager_Verein(0)];
    st[ST::Stufe_B + 3] = 1, st[ST::Stufe_B + 5] = 3;
    show(0, 0);
    EXPECT_EQ(Innenanlagen_Frei[0], 1);
    EXPECT_EQ(Innenanlagen_Frei[3], 0) << "facility 17 present";
    EXPECT_EQ(Innenanlagen_Frei[5], 0) << "facility 19 complete";
    EXPECT_EQ(Innenanlagen_Frei[6], 1);
    st[ST::Stufe_B + 3] = 0, st[ST::Stufe_B + 5] = 0;
    show(1, 1);
    EXPECT_EQ(Stadion_Beschreibung[11], Block_Groessenklasse(9, Block_Maximum[1]));
    EXPECT_EQ(Stadion_Beschreibung[3], Stadion_Beschreibung[11]) << "roofed as ordered";
    EXPECT_EQ(Tribuenen_Leiste_Plaetze(1, 1), 9000);
    EXPECT_EQ(Stadion_Beschreibung[27], 3) << "facility 14 as ordered";
    Verein_Seiten_Freigeben();
    EXPECT_EQ(Tribuenen_Eigenschaften, nullptr);
}

TEST_F(StadiumScreens, WithoutThePictureFileTheRestIsBuilt) {
    std::filesystem::remove(m_root / "grafik" / "stadion.img");
    show(0, 0);
    // The picture area keeps the blended background; the side list and bands are drawn.
    EXPECT_GT(matchtest::differing(ScreenRP, 472, 80, 68, 200, kVereinGrund), 5000);
    golden("stadion_ohne_bild");
}

TEST_F(StadiumScreens, TheSlidersStartAtTheStoredValuesAndKeepTheirPlaces) {
    uint8_t* m = Manager_Daten[0];
    m[MS::Eintritt] = 12, m[MS::Topzuschlag] = 3;
    Verein_Dauerkartenpreis[Manager_Verein(0)] = 150;
    for (int32_t& q : Stadion_Regler_Stand) q = -1;
    show(2, 0);
    EXPECT_EQ(Stadion_Regler[0].x_value, 7);
    EXPECT_EQ(Stadion_Regler[1].x_value, 149);
    EXPECT_EQ(Stadion_Regler[2].x_value, 2);
    // Moving the entry slider stores its price; a rebuild keeps the slider where it was left.
    Stadion_Regler[0].x_value = 20;
    Stadion_Regler[0].callback();
    EXPECT_EQ(m[MS::Eintritt], 25);
    m[MS::Eintritt] = 9;
    show(2, 0);
    EXPECT_EQ(Stadion_Regler[0].x_value, 20);
    // The top-surcharge switch is mirrored by "Aktivieren".
    m[MS::Topschalter] = 1;
    show(2, 0);
    EXPECT_EQ(Stadion_Kurven_Knoepfe[8].selected, 1);
}

// The side list's entry n and the dialog's buttons on the screen.
constexpr int32_t kEintrag_X = 472 + 34;
constexpr int32_t eintrag_y(int n) { return 80 + 25 * n + 12; }
constexpr int32_t kJa[2] = {128 + 48 + 36, 100 + 120 + 8}, kNein[2] = {128 + 248 + 36, 100 + 120 + 8};

TEST_F(StadiumScreens, PointingAtAnEntryShowsItsOfferAndTheInformationPanel) {
    // The balance and the discount's popularity are printed: earlier tests may have moved them.
    Manager_I32_Setzen(0, MD::Kontostand, 4'325'800);
    Manager_U16_Setzen(0, MS::Beliebtheit, 550);
    show(0, 0);
    int32_t placing = 0, last = -1;
    auto area = [](int x0, int y0, int w, int h) {
        std::vector<uint16_t> p;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) p.push_back(uint16_t(matchtest::pixel(ScreenRP, x, y)));
        return p;
    };
    const auto offer = area(100, 288, 280, 80), info = area(380, 288, 160, 80);
    move(kEintrag_X, eintrag_y(4));
    EXPECT_EQ(Stadion_Seite_Schritt(&placing, &last), 0);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(placing, 0);
    EXPECT_NE(area(100, 288, 280, 80), offer) << "levels 2 and 3 offered";
    EXPECT_NE(area(380, 288, 160, 80), info) << "name, time and discount";
    golden("stadion_angebot");
    // Leaving the list gives its entries back.
    move(320, 20);
    Stadion_Seite_Schritt(&placing, &last);
    EXPECT_EQ(last, -1);
    for (int y = 80; y < 280; ++y)
        for (int x = 468; x < 544; ++x)
            ASSERT_EQ(matchtest::pixel(ScreenRP, x, y), matchtest::pixel(Background2RP, x, y)) << x << "," << y;
    // A block under construction shows its ordered size; the ordered view offers nothing.
    show(1, 1);
    placing = 0, last = -1;
    move(kEintrag_X, eintrag_y(1));
    EXPECT_EQ(Stadion_Seite_Schritt(&placing, &last), 0);
    EXPECT_EQ(last, 1);
    golden("stadion_block_im_bau");
}

TEST_F(StadiumScreens, OrdersArePlacedThroughThePanelsAndTheQuestion) {
    Menue_Eintrag[Menue_Verein] = 5;
    uint8_t* st = Verein_Stadion[Manager_Verein(0)];
    st[ST::Stufe_B + 4] = 1;  // facility 18 at level 1 of 3
    Manager_I32_Setzen(0, MD::Kontostand, 50'000'000);
    tab(Stadion_Knoepfe, 4, 0);
    tab(Stadion_Ansicht_Knoepfe, 2, 1);
    const int32_t d = Bau_Rabatt(0);
    bool inner = false, block = false, row = false, curves = false;
    menu([&](std::atomic<bool>& over) {
        // Inner facility 18: its panel, the second option (two levels), no speed-up.
        click(kEintrag_X, eintrag_y(4), over);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(100 + 70 + 36, 376 + 8, over);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        click(kNein[0], kNein[1], over);
        inner = until([st] { return st[ST::Wochen + 18] != 0; }, over);
        move(320, 470);
        // Block C with a roof: the roof picture flips the wish, "ausbauen" orders it.
        if (!press(268, 440, [] { return Stadion_Knoepfe[1].selected == 1; }, over)) return;
        click(kEintrag_X, eintrag_y(2), over);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(193 + 45, 288 + 40, over);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(110 + 36, 376 + 8, over);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        click(kNein[0], kNein[1], over);
        block = until([st] { return st[ST::Wochen + 24] != 0; }, over);
        move(320, 470);
        // The surroundings' first row, facility 4 at level 2 of 4: the question, yes.
        if (!press(444, 440, [] { return Stadion_Knoepfe[3].selected == 1; }, over)) return;
        click(kEintrag_X, eintrag_y(0), over);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        click(kJa[0], kJa[1], over);
        row = until([st] { return st[ST::Wochen + 4] != 0; }, over);
        move(320, 470);
        // The data tab: "Relativ" flips both scale buttons.
        if (!press(356, 440, [] { return Stadion_Knoepfe[2].selected == 1; }, over)) return;
        curves = press(308 + 36, 290 + 8, [] { return Stadion_Kurven_Knoepfe[7].selected == 1; }, over);
        press(kVereinKnopf[8][0], kVereinKnopf[8][1], [] { return false; }, over);
    });
    ASSERT_TRUE(inner);
    EXPECT_EQ(st[ST::Stufe_B + 4] >> 4, 3) << "two levels ordered";
    EXPECT_EQ(st[ST::Wochen + 18], Stadion_Posten[18].wochen);
    ASSERT_TRUE(block);
    EXPECT_EQ(st[ST::Flags + 2] >> 4, 2) << "a roof, no upgrade";
    EXPECT_EQ(st[ST::Ziel + 2], 3) << "the size stays";
    ASSERT_TRUE(row);
    EXPECT_EQ(st[ST::Stufe_A + 4] >> 4, 3);
    EXPECT_TRUE(curves);
    EXPECT_EQ(Stadion_Kurven_Knoepfe[6].selected, 0);
    EXPECT_GT(d, 0);
}

// The data tab's records grid: the cell under the pointer, its detail line in the band under
// the grid (only the highest and lowest attendances have one), and the band cleared again.
TEST_F(StadiumScreens, TheRecordsGridShowsTheDetailLineOfTheCellUnderThePointer) {
    struct Case {
        int x, y, row, column;
    } cases[] = {{194, 92, 0, 0},         {308, 105, 0, 0},         {310, 92, 0, 1},  {194 + 232 + 114, 175, 5, 2},
                 {309, 100, -1, -1},      {193, 100, -1, -1},       {194, 91, -1, -1}, {300, 176, -1, -1}};
    for (const Case& c : cases) {
        move(c.x, c.y);
        int32_t row = -1, column = -1;
        ASSERT_EQ(Rekorde_Auswahl(&row, &column), c.row >= 0) << c.x << "," << c.y;
        if (c.row < 0) continue;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    }
    // A highest attendance of 45,000 in the first column, against the first club of the pool.
    Manager_I32_Setzen(0, MZ::Zuschauer_Rekord, 45000);
    Manager_I32_Setzen(0, MZ::Zuschauer_Rekord + 4, 40);
    Manager_U16_Setzen(0, MZ::Zuschauer_Gegner, 0);
    show(2, 0);
    int32_t placing = 0, last = -1;
    auto band = [](RastPort* rp) {
        std::vector<uint16_t> p;
        for (int y = 162; y < 178; ++y)
            for (int x = 100; x < 540; ++x) p.push_back(uint16_t(matchtest::pixel(rp, x, y)));
        return p;
    };
    const auto clean = band(ScreenRP);
    EXPECT_EQ(clean, band(Background2RP));
    move(194 + 57, 92 + 6);
    EXPECT_EQ(Stadion_Seite_Schritt(&placing, &last), 0);
    EXPECT_NE(band(ScreenRP), clean) << "Im Spiel gegen ... am ...";
    EXPECT_EQ(band(Background2RP), clean) << "the page keeps its empty band";
    // The lowest attendance's cell holds no record: the band is empty again; so it is off the grid.
    move(194 + 57, 92 + 14 + 6);
    Stadion_Seite_Schritt(&placing, &last);
    EXPECT_EQ(band(ScreenRP), clean);
    move(194 + 57, 92 + 6);
    Stadion_Seite_Schritt(&placing, &last);
    move(60, 92 + 6);
    Stadion_Seite_Schritt(&placing, &last);
    EXPECT_EQ(band(ScreenRP), clean);
}

// In the club menu's loop the entry-price slider takes a click beside its ball: one step up,
// the price stored and its strip printed anew.
TEST_F(StadiumScreens, TheEntryPriceSliderStepsByAClickBesideItsBall) {
    Menue_Eintrag[Menue_Verein] = 5;
    Manager_Daten[0][MS::Eintritt] = 12;
    for (int32_t& q : Stadion_Regler_Stand) q = -1;
    tab(Stadion_Knoepfe, 4, 2);
    tab(Stadion_Ansicht_Knoepfe, 2, 1);
    bool shown = false, stepped = false;
    menu([&](std::atomic<bool>& over) {
        shown = until([] { return Stadion_Regler[0].work != nullptr && Stadion_Regler[0].ball_x >= 0; }, over);
        if (!shown) return;
        const Scroll_View& r = Stadion_Regler[0];
        click(r.view_x + r.ball_x + r.last_ball_width + 12, r.view_y + r.view_height / 2, over);
        stepped = until([] { return Manager_Daten[0][MS::Eintritt] == 13; }, over);
        move(320, 470);
        press(kVereinKnopf[8][0], kVereinKnopf[8][1], [] { return false; }, over);
    });
    ASSERT_TRUE(shown) << "the data tab's sliders are drawn";
    EXPECT_TRUE(stepped);
    EXPECT_EQ(Stadion_Regler_Stand[0], 8);
    EXPECT_EQ(Eintritt_Position(), 8);
}

TEST_F(ClubScreens, ARequestChoosesThePageAndTheTimeEndsTheMenu) {
    Manager_I32_Setzen(0, MB::Seite + 4 * 19, 2);
    Menue_Eintrag[Menue_Verein] = 3;
    Menue_Anforderung = 17;
    Zugzeit_Abgelaufen = 1;
    Verein_Menue(Background2RP, 0, page());
    EXPECT_EQ(Menue_Eintrag[Menue_Verein], 7) << "the request's entry, mod 10";
    EXPECT_EQ(Menue_Anforderung, -1);
    EXPECT_EQ(Manager_I32(0, MB::Seite + 4 * 19), 2) << "the balance page went back on leaving";
    // A request for "Haupt@Menu" only leaves.
    Zugzeit_Abgelaufen = 0;
    Menue_Anforderung = 18;
    Verein_Menue(Background2RP, 0, page());
    EXPECT_EQ(Menue_Anforderung, -1);
    EXPECT_EQ(Menue_Eintrag[Menue_Verein], 7);
}

TEST_F(ClubScreens, AManagerGoesThroughTheClubMenu) {
    Menue_Eintrag[Menue_Verein] = 3;
    Umfeld_Kategorie = 0;
    tab(Marketing_Knoepfe, 4, 0);
    tab(Nachwuchs_Knoepfe, 3, 0);
    Manager_I32_Setzen(0, MB::Ansicht, 2);
    g_entry_answer = 4;
    const int32_t counter = Werbe_Zaehler;
    bool hired = false, accepted = false, edited = false;
    int visited = 0;
    menu([&](std::atomic<bool>& over) {
        // The youth page's "Jugend" tab.
        if (!press(318, 438, [] { return Nachwuchs_Knoepfe[1].selected == 1; }, over)) return;
        for (int e : {4, 5, 6, 7}) {
            if (!press(kVereinKnopf[e][0], kVereinKnopf[e][1], [e] { return Menue_Eintrag[Menue_Verein] == e; }, over)) return;
            ++visited;
            if (e == 4) {
                // A coach hired: the portrait, "yes", then the notice.
                click(103 + 110 * 2 + 50, 186 + 40, over);
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                click(320, 300, over);
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                click(320, 300, over);
                hired = until([] { return Personal_Besitzer[2] == 1; }, over);
                move(320, 470);
            }
            if (e == 6) {
                accepted = press(430, 344, [counter] { return Werbe_Zaehler == counter + 1; }, over);
            }
            if (e == 7) {
                // Further home matches, row 17 of the left column.
                edited = press(150, 96 + 14 * 17 + 6, [] { return Bilanz_Werte.weitere_heimspiele == 4; }, over);
            }
        }
        press(kVereinKnopf[8][0], kVereinKnopf[8][1], [] { return false; }, over);
    });
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(hired);
    EXPECT_GT(Manager_I32(0, MD::Ausgaben) + 1, 0);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(edited);
    // Leaving put the balance page back into the record.
    EXPECT_EQ(Manager_I32(0, MB::Weitere_Heimspiele), 4);
    int32_t cost;
    std::memcpy(&cost, Nachwuchs[0] + 28, 4);
    EXPECT_GE(cost, Umfeld_Gehalt[0][2]);
}

}  // namespace
