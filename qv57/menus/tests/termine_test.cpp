// The dates menu: the calendar's work files and their geometry, the day-coloured table, the
// pointer tracking of each calendar mode with the move arrow, the arrow heads, and the
// training-camp view, whose booking runs through the calendar's quick call.
#include "menus/termine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/gfx_art.h"
#include "platform/tests/support/skript_seams.h"
#include "host/display.h"
#include "host/headless.h"
#include "league/buchung.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/verlegte_spiele.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "management/automatik.h"
#include "management/trainingslager.h"
#include "management/vereinswechsel.h"
#include "menus/kalender.h"
#include "menus/optionen.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "test_paths.h"
#include "zug_buehne.h"

namespace {

namespace fs = std::filesystem;

// The turn screen's installation with the dates menu's own pictures.
struct Installation : zugtest::Installation {
    Installation() {
        auto pictures = zugtest::turnPictures();
        const auto& list = Gfx_Build_List();
        std::vector<int> numbers = {212, 785, 796, 900, 901};
        for (int n = 761; n <= 784; ++n) numbers.push_back(n);
        for (int n : numbers) {
            const auto& e = list[size_t(n)];
            datakit::qv57::Picture565 p(e.w, e.h);
            datakit::qv57::drawSheetBackground(p, e.name);
            datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
            pictures[size_t(n)] = std::move(p);
        }
        ok = ok && datakit::writeFile(dir / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(pictures));
        // The club change shows the stadium.
        for (const auto& step : datakit::generatorSteps("qv57"))
            if (step.name == "stadion_img") ok = ok && step.run(dir);
    }
};

void point(int32_t x, int32_t y) {
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x;
    Pointer.hot_y = y;
}

class Dates : public menustest::GameTest {
protected:
    void SetUp() override {
        static const Installation installation;
        ASSERT_TRUE(installation.ok);
        // The same game whatever ran before: loading the base data and the new game draw from
        // both generators, and the club change takes its clubs from the game's seed.
        Runtime_Srand(1);
        Lcg_State = 0;
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        newGame(5);
        if (HasFatalFailure()) return;
        fs::copy(installation.dir, m_root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        point(620, 20);
        Aktueller_Manager = 0;
        Tabelle_Einflug_Erlaubt = 0;
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        m_saison = Kalender_Saison_Holen();
    }
    void TearDown() override {
        Termine_Aufraeumen();
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        m_stage.reset();
        GameTest::TearDown();
    }
    fs::path tmp(const std::string& name) const { return m_session->native(7, name); }
    /// The calendar table of the given day kinds on the screen.
    void show(const uint8_t* kinds, const char* status = "@TL0004Status") {
        Get_Tabelle_Kalender(Background2RP, BackgroundRP, m_saison.monate, m_saison.wochentag, kinds, status,
                             m_saison.versatz);
    }
    /// The screen centre of the cell of a season day.
    std::pair<int32_t, int32_t> centre(int32_t day) const {
        const Kalender_Zelle z = Kalender_Zellentabelle()[day + m_saison.versatz];
        return {z.x + 107, z.y + 67};
    }
    int32_t maus(int32_t mode, int32_t anchor, const uint8_t* kinds, int32_t* click = nullptr) {
        int32_t c = 0;
        const int32_t r = Kalender_Maus(Background2RP, mode, anchor, m_saison.monate, m_saison.wochentag, kinds, &c);
        if (click) *click = c;
        return r;
    }
    /// Compares the screen with golden/<name>.png; a missing golden (or QV57_GOLDEN_UPDATE)
    /// writes it. HOST_SCREENSHOT_DIR also keeps a copy there. A screen taken while the menu's
    /// loop runs on is only written (compare false): the loop may be between two draws.
    static void keep(const std::string& name, bool compare = true) {
        const std::string path = std::string(PROJECT_SOURCE_PATH) + "/qv57/menus/tests/golden/" + name + ".png";
        const std::string process = fs::read_symlink("/proc/self").string();
        const fs::path shot = fs::temp_directory_path() / ("qv57-" + process + "-" + name + ".png");
        ASSERT_TRUE(host::saveScreenshot(shot.string()));
        const auto made = datakit::readFile(shot);
        fs::remove(shot);
        if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR")) datakit::writeFile(fs::path(dir) / (name + ".png"), made);
        if (!fs::exists(path) || std::getenv("QV57_GOLDEN_UPDATE")) {
            fs::create_directories(fs::path(path).parent_path());
            ASSERT_TRUE(datakit::writeFile(path, made));
            return;
        }
        if (compare) {
            EXPECT_TRUE(made == datakit::readFile(path)) << "screen differs from " << path;
        }
    }

    std::unique_ptr<zugtest::Stage> m_stage;
    Kalender_Saison m_saison{};
};

// Season shapes: weekday of 1 July, February's length.
struct Shape {
    int32_t weekday;
    uint8_t february;
    int32_t offset;
};

class CalendarFiles : public Dates, public ::testing::WithParamInterface<Shape> {};

TEST_P(CalendarFiles, FollowTheGeometryOfTheSeason) {
    const Shape s = GetParam();
    uint8_t months[13] = {0, 31, s.february, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    ASSERT_EQ(Kalender_Versatz(s.weekday), s.offset);
    Kalender_Grundbild_Erstellen(months, s.weekday, s.offset);
    const auto koord = datakit::readFile(tmp("koord.tmp"));
    ASSERT_EQ(koord.size(), 2992u);
    std::vector<Kalender_Zelle> cells(374);
    std::memcpy(cells.data(), koord.data(), koord.size());
    const int32_t days = s.february == 29 ? 366 : 365;
    // Cell 0 is 1 July, in block 0 at its weekday; 1 August opens block 1.
    EXPECT_EQ(cells[0].x, 15 * s.weekday);
    EXPECT_EQ(cells[0].y, 35);
    const int32_t aug = (s.weekday + 31) % 7;
    EXPECT_EQ(cells[31].x, 111 + 15 * aug);
    EXPECT_EQ(cells[31].y, 35);
    // 1 January is block 6: column 2, row 1; 30 June the last cell.
    EXPECT_EQ(cells[184].y / 110, 1);
    EXPECT_EQ(cells[184].x / 111, 2);
    EXPECT_EQ(cells[days - 1].y / 110, 2);
    EXPECT_EQ(cells[days - 1].x / 111, 3);
    for (int32_t i = days; i < 374; ++i) EXPECT_LT(cells[i].x, 0) << "record " << i << " is no cell";

    for (int depth : {16, 15}) {
        RastPort* pic = Load_All_Image(Make_Path("kalender.tmp", 7), nullptr, depth);
        ASSERT_NE(pic, nullptr) << depth;
        EXPECT_EQ(pic->bitmap->width, 440);
        EXPECT_EQ(pic->bitmap->height, 360);
        auto ink = [&](int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
            int32_t n = 0;
            for (int32_t j = y; j < y + h; ++j)
                for (int32_t i = x; i < x + w; ++i) n += Get_Pixel(pic, i, j) == colour;
            return n;
        };
        const int32_t red = depth == 16 ? 0xD000 : ((0xD000 >> 1) & 0x7FE0), white = depth == 16 ? 0xFFFF : 0x7FFF;
        const int32_t black = depth == 16 ? 0x0821 : ((0x0821 >> 1) & 0x7FE0) | (0x0821 & 0x1F);
        // The "So" heads red, "Mo" near-black, month names white.
        EXPECT_GT(ink(90, 0, 15, 16, red), 0);
        EXPECT_EQ(ink(0, 0, 15, 16, red), 0);
        EXPECT_GT(ink(0, 18, 105, 16, white), 0);
        // A Sunday's number in red, a Monday's in near-black; the July days before the season's
        // first day carry none.
        for (int32_t c = s.offset; c < s.offset + 7; ++c) {
            const bool sunday = (s.weekday + c) % 7 == 6;
            EXPECT_GT(ink(cells[c].x, cells[c].y, 14, 14, sunday ? red : black), 0) << "cell " << c;
        }
        for (int32_t c = 0; c < s.offset; ++c) EXPECT_EQ(ink(cells[c].x, cells[c].y, 14, 14, 0), 196) << c;
        Free_RP(pic);
    }
}

INSTANTIATE_TEST_SUITE_P(Seasons, CalendarFiles,
                         ::testing::Values(Shape{5, 28, 0}, Shape{6, 28, 6}, Shape{0, 29, 5}, Shape{3, 29, 2}));

TEST_F(Dates, TheTableColoursTheSeasonDaysAndRebuildsMissingOrDamagedFiles) {
    std::vector<uint8_t> kinds(366, 0);
    for (int32_t d = 0; d < 366; ++d) kinds[size_t(d)] = uint8_t(d % 6);
    fs::remove(tmp("kalender.tmp"));
    show(kinds.data());
    EXPECT_TRUE(fs::exists(tmp("kalender.tmp"))) << "a missing base picture is built";
    ASSERT_NE(Kalender_Zellentabelle(), nullptr);
    keep("kalender");
    Termine_Aufraeumen();
    // A record outside the picture makes both files new.
    std::vector<Kalender_Zelle> cells(374, Kalender_Zelle{-1, -1});
    cells[3] = {5000, 20};
    Koord_Speichern(cells.data());
    show(kinds.data());
    ASSERT_NE(Kalender_Zellentabelle(), nullptr);
    EXPECT_LT(Kalender_Zellentabelle()[3].x, 440);
    const auto koord = datakit::readFile(tmp("koord.tmp"));
    ASSERT_EQ(koord.size(), 2992u);
    Kalender_Zelle c3;
    std::memcpy(&c3, koord.data() + 24, 8);
    EXPECT_LT(c3.x, 440);
    // The status line prints into the strip the table saved.
    Kalender_Statuszeile("@TL0004Trainingslager");
    keep("kalender_status");
}

TEST_F(Dates, ModesZeroToTwoScanOnlyTheDayAreaAndMode2WithAnAnchorOnlyChoosableDays) {
    std::vector<uint8_t> kinds(366, 0);
    for (int32_t d = 40; d < 50; ++d) kinds[size_t(d)] = 2;
    show(kinds.data());
    point(110, 70);  // the weekday heads
    EXPECT_EQ(maus(0, -1, kinds.data()), -1);
    const auto [x, y] = centre(30);
    point(x, y);
    EXPECT_EQ(maus(0, -1, kinds.data()), 30);
    EXPECT_EQ(maus(0, -1, kinds.data()), 30) << "a highlighted cell changes nothing";
    // With an anchor only kind-2 days react, and the arrow is drawn.
    EXPECT_EQ(maus(2, 41, kinds.data()), -1);
    const auto [x2, y2] = centre(47);
    point(x2, y2);
    EXPECT_EQ(maus(2, 41, kinds.data()), 47);
    keep("kalender_verlegen");
    // The highlight keeps the day's digits.
    RastPort* base = Load_All_Image(Make_Path("kalender.tmp", 7), nullptr, 16);
    ASSERT_NE(base, nullptr);
    const Kalender_Zelle z = Kalender_Zellentabelle()[30 + m_saison.versatz];
    Free_RP(base);
    point(centre(30).first, centre(30).second);
    EXPECT_EQ(maus(0, -1, kinds.data()), 30);
    int32_t digits = 0;
    for (int32_t j = 0; j < 14; ++j)
        for (int32_t i = 0; i < 14; ++i) digits += Get_Pixel(ScreenRP, z.x + 100 + i, z.y + 60 + j) == 0x0821;
    EXPECT_GT(digits, 0);
}

TEST_F(Dates, ModeThreeWalksTheRunFromTheFirstDayAndStopsAtTheFirstOtherDay) {
    std::vector<uint8_t> kinds(366, 0);
    for (int32_t d = 60; d < 66; ++d) kinds[size_t(d)] = 2;
    show(kinds.data());
    point(centre(58).first, centre(58).second);
    EXPECT_EQ(maus(3, -1, kinds.data()), -1) << "without a first day only bookable days light up";
    point(centre(61).first, centre(61).second);
    EXPECT_EQ(maus(3, -1, kinds.data()), 61);
    // With the first day 61 the range follows the pointer, but never past day 65.
    point(centre(64).first, centre(64).second);
    EXPECT_EQ(maus(3, 61, kinds.data()), 64);
    point(centre(70).first, centre(70).second);
    EXPECT_EQ(maus(3, 61, kinds.data()), 65);
    keep("kalender_lager");
    // A press gives the camp's last day once it is let go.
    host::headless::injectMouseButton(0, true);
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
    });
    int32_t click = 0;
    int32_t day = -1;
    for (int i = 0; i < 50 && !click; ++i) day = maus(3, 61, kinds.data(), &click);
    release.join();
    EXPECT_EQ(click, 1);
    EXPECT_EQ(day, 65);
}

// The manager at the mouse, on a thread of his own, waiting for what the menu polls.
class TerminePlayer {
public:
    explicit TerminePlayer(std::function<void()> script) : m_thread(std::move(script)) {}
    ~TerminePlayer() { m_thread.join(); }
    static bool polled(int32_t state) {
        for (int i = 0; i < 3; ++i) {
            Pointer.buttons = -7;
            if (!until([state] { return Pointer.buttons.load() == state; })) return false;
        }
        return true;
    }
    static bool until(const std::function<bool()>& condition, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    static bool click(int32_t x, int32_t y, int button = 0) {
        point(x, y);
        if (!polled(0)) return false;
        host::headless::injectMouseButton(button, true);
        const bool seen = polled(button == 0 ? 1 : 2);
        host::headless::injectMouseButton(button, false);
        return seen;
    }

private:
    std::thread m_thread;
};

TEST_F(Dates, ACampIsBookedThroughTheDialogAndTheCalendarsQuickCall) {
    const int m = 0;
    for (int k = 0; k < 3; ++k) Manager_U16_Setzen(m, MD::Lager_Beginn + 2 * k, 0);
    Menue_Anforderung = -1;
    Zugzeit_Abgelaufen = 0;
    Lager_Ausland = 0;
    Menue_Eintrag[Menue_Termine] = 6;
    std::atomic<int32_t> first{-1};
    std::atomic<bool> done{false}, returned{false};
    // The camp page's two pictures go to trl1.tmp and trl2.tmp while the calendar is open, the
    // page area of the second one cleaned from the first, and come back afterwards.
    auto bytes = [](const RastPort* rp) {
        return std::vector<uint8_t>(rp->bitmap->plane, rp->bitmap->plane + 640 * 480 * 2);
    };
    std::vector<uint8_t> page, page2, trl1, trl2, calendar_background;
    {
        TerminePlayer player([&] {
            auto flow = [&] {
                // The camp page, then the panel of the place under the pointer.
                if (!TerminePlayer::polled(0)) return;
                keep("trainingslager", false);
                const Lager_Ort& o = Lager_Orte[2];
                point(o.x + 15, o.y + 17);
                if (!TerminePlayer::polled(0)) return;
                keep("trainingslager_info", false);
                // A request for the entry shown keeps the menu.
                Menue_Anforderung = 66;
                if (!TerminePlayer::until([] { return Menue_Anforderung == -1; })) return;
                if (!TerminePlayer::click(o.x + 15, o.y + 17)) return;
                if (!TerminePlayer::polled(0)) return;
                keep("trainingslager_buchen", false);
                page = bytes(BackgroundRP);
                page2 = bytes(Background2RP);
                if (!TerminePlayer::click(276, 334)) return;  // "Buchen"
                // The calendar in its camp mode: the first run of three bookable days.
                if (!TerminePlayer::until([] { return Buchung_Art == 3 && Kalender_Zellentabelle() != nullptr; })) return;
                if (!TerminePlayer::polled(0)) return;
                trl1 = datakit::readFile(tmp("trl1.tmp"));
                trl2 = datakit::readFile(tmp("trl2.tmp"));
                calendar_background = bytes(BackgroundRP);
                int32_t d = Saison_Tag + 1;
                while (d < 360 && !((Kalender_Kopie[d] & Kalender_Kopie[d + 1] & Kalender_Kopie[d + 2]) & 0x8000)) ++d;
                first = d;
                auto at = [&](int32_t day) {
                    const Kalender_Zelle z = Kalender_Zellentabelle()[day + m_saison.versatz];
                    return std::pair<int32_t, int32_t>{z.x + 107, z.y + 67};
                };
                if (!TerminePlayer::click(at(d).first, at(d).second)) return;
                // The run is coloured up to the pointer's day on the next pass; the release's
                // own wait polls the buttons too, so the cell itself is watched.
                const auto [ex, ey] = at(d + 2);
                const int32_t plain = Get_Pixel(ScreenRP, ex - 6, ey - 6);
                point(ex, ey);
                if (!TerminePlayer::until([&] { return Get_Pixel(ScreenRP, ex - 6, ey - 6) != plain; })) return;
                if (!TerminePlayer::polled(0)) return;
                keep("trainingslager_kalender");
                if (!TerminePlayer::click(at(d + 2).first, at(d + 2).second)) return;
                // The booking's confirmation box goes with a click.
                if (!TerminePlayer::click(600, 200)) return;
                // Back on the camp page, with one booking fewer possible.
                if (!TerminePlayer::until([] { return Buchung_Art != 3 || Kalender_Zellentabelle() == nullptr; })) return;
                point(600, 200);
                if (!TerminePlayer::polled(0)) return;
                keep("trainingslager_gebucht", false);
                done = true;
            };
            flow();
            // The right button leaves the menu (and any box the flow stopped in).
            for (int i = 0; i < 400 && !returned; ++i) {
                point(600, 200);
                host::headless::injectMouseButton(1, (i & 1) == 0);
                if (i > 20) Zugzeit_Abgelaufen = 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            host::headless::injectMouseButton(1, false);
        });
        Termine_Menue(Background2RP, 0, Menue_Seite[Menue_Termine], 0, 0, 0);
        returned = true;
    }
    Zugzeit_Abgelaufen = 0;
    EXPECT_TRUE(done);
    ASSERT_GE(first.load(), 0);
    EXPECT_EQ(Manager_U16(m, MD::Lager_Beginn), first.load());
    EXPECT_EQ(Manager_U16(m, MD::Lager_Ende), first.load() + 2);
    EXPECT_EQ(Manager_U16(m, MD::Lager_Nummer), 2);
    EXPECT_EQ(Menue_Eintrag[Menue_Termine], 6);
    ASSERT_EQ(page.size(), 614400u);
    for (int32_t y = 60; y < 60 + 314; ++y)
        std::memcpy(&page2[size_t(y * 1280 + 200)], &page[size_t(y * 1280 + 200)], 440 * 2);
    EXPECT_TRUE(trl1 == page) << trl1.size() << " bytes";
    EXPECT_TRUE(trl2 == page2) << trl2.size() << " bytes";
    // The calendar had a background of its own; the page's came back from the file.
    EXPECT_FALSE(calendar_background == page);
    EXPECT_TRUE(bytes(BackgroundRP) == page);
}

TEST_F(Dates, AMatchMovesToAnotherDayThroughTheDatesMenu) {
    const uint16_t club = Manager_Verein(0);
    const int32_t league = Get_Liga(club);
    Verein_Stadion[club][14] = 1;
    const int32_t d = Termin_Finden(nullptr, league, 5);
    int32_t target = d + 2;
    while (target < 364 && (Kalender[target - 1] || Kalender[target] || Kalender[target + 1])) ++target;
    ASSERT_LT(target, 364);
    Menue_Anforderung = -1;
    Zugzeit_Abgelaufen = 0;
    Menue_Eintrag[Menue_Termine] = 5;
    std::atomic<bool> moved{false}, returned{false};
    // The target day's cell on the screen: free before the move, then as the moved match left it.
    auto pixels = [&](int32_t day) {
        std::vector<int32_t> out;
        const Kalender_Zelle z = Kalender_Zellentabelle()[day + m_saison.versatz];
        for (int32_t y = 0; y < 14; ++y)
            for (int32_t x = 0; x < 14; ++x) out.push_back(Get_Pixel(ScreenRP, z.x + 100 + x, z.y + 60 + y));
        return out;
    };
    std::vector<int32_t> before, after;
    {
        TerminePlayer player([&] {
            auto at = [&](int32_t day) {
                const Kalender_Zelle z = Kalender_Zellentabelle()[day + m_saison.versatz];
                return std::pair<int32_t, int32_t>{z.x + 107, z.y + 67};
            };
            auto flow = [&] {
                if (!TerminePlayer::until([] { return Buchung_Art == 2 && Kalender_Zellentabelle() != nullptr; })) return;
                if (!TerminePlayer::polled(0)) return;
                before = pixels(target);
                if (!TerminePlayer::click(at(d).first, at(d).second)) return;
                if (!TerminePlayer::until([&] { return Verlegung_Tag == d; })) return;
                point(at(target).first, at(target).second);
                if (!TerminePlayer::polled(0)) return;
                keep("verlegen_pfeil", false);
                if (!TerminePlayer::click(at(target).first, at(target).second)) return;
                moved = TerminePlayer::until([] { return Verlegung_Tag == -1; });
                point(600, 200);
                if (!TerminePlayer::polled(0)) return;
                after = pixels(target);
            };
            flow();
            for (int i = 0; i < 400 && !returned; ++i) {
                point(600, 200);
                host::headless::injectMouseButton(1, (i & 1) == 0);
                if (i > 20) Zugzeit_Abgelaufen = 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            host::headless::injectMouseButton(1, false);
        });
        Termine_Menue(Background2RP, 0, Menue_Seite[Menue_Termine], 0, 0, 0);
        returned = true;
    }
    Zugzeit_Abgelaufen = 0;
    EXPECT_TRUE(moved);
    EXPECT_GT(Verschobenes_Spiel_Suchen(target, club, league), 0);
    EXPECT_EQ(Kalender[target] & 0x4000, 0x4000);
    // The open calendar was drawn again: the day looks as in a calendar opened after the move.
    Buchung_Setzen(2, club, club);
    Kalender_Aufbauen(Background2RP, 0, 1);
    ASSERT_EQ(after.size(), 196u);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, pixels(target));
}

TEST(ArrowHead, PointsAlongTheArrow) {
    struct Case {
        int32_t x1, y1, head;
    } cases[] = {{0, -10, 0}, {10, 0, 4}, {0, 10, 8}, {-10, 0, 12}, {10, -10, 2}, {10, 10, 6}, {-10, 10, 10}, {-10, -10, 14}};
    for (const Case& c : cases) EXPECT_EQ(Pfeil_Richtung(0, 0, c.x1, c.y1), c.head) << c.x1 << "," << c.y1;
}

}  // namespace

namespace {

// The automation page's pointer routines: outside club games only the first three cards and
// no second-byte field answer, and only the manager's formations react.
TEST_F(Dates, AutomationCardsAnswerOutsideClubGamesOnlyForTheFirstThree) {
    // A left click at (x, y), answered by one poll after the button is let go.
    auto click = [](int32_t x, int32_t y, int32_t (*poll)()) {
        point(x, y);
        host::headless::injectMouseButton(0, true);
        std::thread release([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            host::headless::injectMouseButton(0, false);
        });
        const int32_t r = poll();
        release.join();
        return r;
    };
    constexpr const char* kNur = "Diese Option ist nur f\x81r Vereinsmannschaften verf\x81gbar";
    RastPort* screen = ScreenRP;
    ScreenRP = nullptr;  // the message box then notes its text
    Dialog_Antworten = Dialog_Skript{};
    const int32_t mode = Spielmodus;
    Spielmodus = 2;
    EXPECT_EQ(click(150, 100, Automatik_Schalter_Waehlen), 0);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(click(250, 190, Automatik_Schalter_Waehlen), -1) << "card 5";
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte.back(), kNur);
    // The second-byte field of card 4 lies 42 pixels below the card's top.
    EXPECT_EQ(click(153, 217, Automatik_Nachfrage_Waehlen), 0);
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 2u);
    Spielmodus = 1;
    EXPECT_EQ(click(250, 190, Automatik_Schalter_Waehlen), 5);
    EXPECT_EQ(click(153, 217, Automatik_Nachfrage_Waehlen), 5);
    EXPECT_EQ(click(153, 217, Automatik_Schalter_Waehlen), -1) << "a question field never switches its card";
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 2u);
    Spielmodus = mode;
    ScreenRP = screen;
    // A fixed formation reacts, one the manager has not stored does not.
    Manager_Daten[0][MD::Vorlagen] = 0;
    EXPECT_EQ(click(160, 410, Automatik_Formation_Waehlen), 14);
    EXPECT_EQ(click(330, 410, Automatik_Formation_Waehlen), -1);
}

// The club change's page in its four views, the change button lit under the pointer, and the
// new-manager page.
TEST_F(Dates, TheClubChangePageShowsItsFourViews) {
    Vereinswechsel_Vorbereiten();
    ASSERT_GE(Interessenten_Anzahl, 1);
    EXPECT_EQ(Interessent_Gewaehlt, Interessenten_Anzahl / 2);
    const char* names[4] = {"tabelle", "mannschaft", "finanzen", "stadion"};
    for (int32_t v = 0; v < 4; ++v) {
        Get_Tabelle_VereinsWechsel(v);
        point(320, 440);
        EXPECT_EQ(Vereinswechsel_Knopf_Pruefen(), -1) << "no click";
        keep(std::string("vereinswechsel_") + names[v]);
        point(620, 20);
        Vereinswechsel_Knopf_Pruefen();
    }
    Vereinswechsel_Freigeben();
    Get_Tabelle_NeuerSpieler();
    keep("neuer_spieler");
    NeuerSpieler_Freigeben();
}

}  // namespace
