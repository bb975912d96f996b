// The turn screen played as a manager plays it: a headless screen over a new one-manager game
// with the default installation's pictures and files, a player on a thread of his own who moves
// the pointer, presses the buttons and keys while the turn waits for him, and a watchdog that
// ends a turn that would not end by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "datakit/bytes.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/portraits.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/headless.h"
#include "league/neues_spiel.h"
#include "league/news.h"
#include "league/saison.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/text_eingabe.h"
#include "league/toto.h"
#include "league/welt.h"
#include "management/aufstellung_seite.h"
#include "management/automatik.h"
#include "management/spieler_menue.h"
#include "management/team_info.h"
#include "management/transfer_seite.h"
#include "match/desk.h"
#include "match/hooks.h"
#include "match/spiele_anlegen.h"
#include "match/szene.h"
#include "match/tests/area_hash.h"
#include "match/torszenen.h"
#include "menus/fenster.h"
#include "menus/highscore.h"
#include "menus/optionen.h"
#include "menus/setup_menue.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/warnlampen.h"
#include "menus/zeitung.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/media/video.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/tests/log_lines.h"
#include "zug_buehne.h"

namespace {

namespace fs = std::filesystem;

// Set once the turn has returned: the player then waits no longer.
std::atomic<bool> turn_over{false};

// The player: his script runs on its own thread and waits for what the turn polls.
class ZugPlayer {
public:
    explicit ZugPlayer(std::function<void(ZugPlayer&)> script) : m_thread([this, script] { script(*this); }) {}
    ~ZugPlayer() { m_thread.join(); }
    static void move(int32_t x, int32_t y) {
        host::headless::injectMouseMove(x, y);
        Pointer.hot_x = x;
        Pointer.hot_y = y;
    }
    /// True once the turn has polled the buttons three times and seen the state.
    static bool polled(int32_t state) {
        for (int i = 0; i < 3; ++i) {
            Pointer.buttons = -7;
            if (!until([state] { return Pointer.buttons.load() == state; })) return false;
        }
        return true;
    }
    static bool until(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            if (turn_over) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    /// A press of the button at (x, y) that the turn saw, then its release.
    static bool click(int32_t x, int32_t y, int button = 0) {
        move(x, y);
        if (!polled(0)) return false;
        host::headless::injectMouseButton(button, true);
        const bool seen = polled(button == 0 ? 1 : 2);
        host::headless::injectMouseButton(button, false);
        return seen;
    }
    /// The window bar slid in from the strip at the bottom, then its icon chosen.
    static bool bar_icon(int32_t icon) {
        // The icons' white frames tell when the bar has gone and when it is there.
        auto bar_shown = [] { return Get_Pixel(ScreenRP, 32, 428) == 0xFFFF; };
        move(300, 100);
        if (!until([&] { return !bar_shown(); })) return false;
        move(300, 478);
        if (!until(bar_shown)) return false;
        return click(32 + 36 * icon + 18, 446);
    }

private:
    std::thread m_thread;
};

// Ends a turn that runs too long: first as the turn time would, then with the right button
// for a box or a dialog that waits, and at last the whole run, so that a test fails, not hangs.
class Watchdog {
public:
    explicit Watchdog(int seconds) : m_thread([this, seconds] { run(seconds); }) {}
    ~Watchdog() {
        finish();
        m_thread.join();
    }
    /// The turn has returned.
    void finish() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
    }
    bool fired() const { return m_fired; }

private:
    void run(int seconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) return;
        m_fired = true;
        for (int i = 0; i < 40 && !m_done; ++i) {
            Zugzeit_Abgelaufen = 1;
            ZugPlayer::move(320, 100);
            host::headless::injectMouseButton(1, (i & 1) == 0);
            m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_done; });
        }
        if (!m_done) {
            std::fprintf(stderr, "the turn did not end\n");
            std::abort();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// The bar's centres and the kick-off's.
constexpr int32_t kWeiter[2] = {600, 440};
constexpr int32_t kVerein[2] = {65, 63};
constexpr int32_t kSetup[2] = {97, 455};
constexpr int32_t kSpieler[2] = {24, 153};

// The screen kept as a PNG when HOST_SCREENSHOT_DIR is set.
void keep_screen(const std::string& name) {
    const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
    if (dir) host::saveScreenshot((fs::path(dir) / (name + ".png")).string());
}

class TurnScreen : public menustest::GameTest {
protected:
    void SetUp() override {
        // Written before the game's own session opens: the writers open one of their own.
        static const zugtest::Installation installation;
        ASSERT_TRUE(installation.ok);
        m_clock = std::make_unique<host::SelfDrivenClock>();
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        newGame(5);
        if (HasFatalFailure()) return;
        fs::copy(installation.dir, m_root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        ZugPlayer::move(320, 100);
        Optionen_Sound[0] = 1;  // no music
        Menue_Anforderung = -1, Abgang_Manager = 0xFF, Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
        Zugzeit_Abgelaufen = 0;
        Button_Highlight = FTasten_Highlight = Quickbar_Highlight = -1;
        Aktueller_Manager = 0;
        // The new game's greeting news would open the newspaper first: its own test opens it.
        News_Ungelesen = 0;
        m_club = Manager_Verein(0);
        Get_Kader_Bereich(m_club, &m_first, &m_count);
        // A video's background step, which the platform's timer runs in the program.
        m_pump = std::thread([this] {
            while (m_pumping.load()) {
                if (Video_Playing.load())
                    if (auto step = Video_Pump.load()) step(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void TearDown() override {
        m_pumping = false;
        if (m_pump.joinable()) m_pump.join();
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        Pending_Key = 0;
        Zugzeit_Abgelaufen = 0;
        // A quick call keeps the players' work picture; it lives in the stage's pool.
        if (Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
        m_stage.reset();
        Fenster_Grundlayout();
        GameTest::TearDown();
        m_clock.reset();
    }
    /// Plays one turn of manager 0 against club 7 while the player's script runs.
    uint16_t turn(std::function<void(ZugPlayer&)> script) {
        int16_t opponents[4] = {7, -1, -1, -1};
        int8_t kinds[4] = {3, 0, 0, 0};
        m_returned = false;
        turn_over = false;
        Watchdog dog(60);
        uint16_t result;
        {
            ZugPlayer player([this, script](ZugPlayer& p) {
                script(p);
                // Whatever the script left pressed is let go.
                for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
            });
            result = Manager_Zug(0, opponents, kinds);
            m_returned = true;
            turn_over = true;
            dog.finish();
        }
        EXPECT_FALSE(dog.fired()) << "the turn ended only by the watchdog";
        return result;
    }
    /// "Haupt@Menu" leaves the menu (gone once left() holds), then the turn's time runs out.
    void leave_and_end_turn(ZugPlayer& p, const std::function<bool()>& left) {
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]) && p.polled(0)) << "Haupt@Menu";
        EXPECT_TRUE(p.until(left)) << "left";
        p.move(320, 100);
        ASSERT_TRUE(p.polled(0));
        Zugzeit_Abgelaufen = 1;
        p.until([this] { return m_returned.load(); });
    }
    /// The set-up of a game as the program starts it (the start menus, then loading or the new
    /// game's questions) while the player's script runs; true when a game was loaded. The start
    /// menus answer from the script unless `menus` runs their screens.
    bool start_game(std::function<void(ZugPlayer&)> script, bool menus) {
        Spielstand_Kennungen_Anzahl = 0;
        Abschied_Gewaehlt = 0, Spiel_Gesichert = 0, Aktueller_Slot = 0;
        turn_over = false;
        Watchdog dog(90);
        bool loaded = false;
        {
            ZugPlayer player(std::move(script));
            Zug_Skript_Aktiv = !menus;
            loaded = Neues_Spiel_Fragen();
            Zug_Skript_Aktiv = false;
            turn_over = true;
            dog.finish();
        }
        EXPECT_FALSE(dog.fired()) << "the set-up ended only by the watchdog";
        return loaded;
    }
    /// Days run by the season's loop with scripted turns and no screen until `stop` holds at a
    /// turn, which ends the game there: the season's questions answer no, the match days'
    /// presentations are skipped as fast-forward skips them, the cup draws are not presented.
    void play_days(uint8_t resume, std::function<bool()> stop) {
        RastPort* const screen = ScreenRP;
        ScreenRP = nullptr;
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Bei_Zug = [stop] {
            if (stop()) Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        };
        uint8_t settings[180];
        std::memcpy(settings, Einstellungen, sizeof settings);
        for (int kind = 0; kind < 9; ++kind) Einstellungen[9 * (5 + kind)] = 1;
        Einstellungen[24] = 1;  // and the results report opens without its video
        Fast_Forward_Count = 1;
        Zug_Skript_Aktiv = true;
        {
            Watchdog dog(240);
            Saison_Schleife(resume);
            dog.finish();
        }
        Zug_Skript_Aktiv = false;
        Fast_Forward_Count = 0;
        std::memcpy(Einstellungen, settings, sizeof settings);
        Menue_Antworten = Menue_Skript{};
        ScreenRP = screen;
    }
    /// A turn without news, its screen kept, ended by the kick-off.
    uint16_t kick_off(const std::string& shot) {
        News_Ungelesen = 0;
        return turn([shot](ZugPlayer& p) {
            EXPECT_TRUE(p.polled(0));
            keep(shot);
            EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
        });
    }
    void foreigners(int n) {
        for (int s = 0; s < n; ++s) Spieler_Flags[Kader_Slots[m_first + s] & 0xFFF] |= 0x80;
    }
    static void keep(const std::string& name) { keep_screen(name); }

    // The turns run on the test's thread; their waits pass on this clock in no real time.
    std::unique_ptr<host::SelfDrivenClock> m_clock;
    std::unique_ptr<zugtest::Stage> m_stage;
    std::atomic<bool> m_pumping{true};
    std::thread m_pump;
    std::atomic<bool> m_returned{false};
    uint16_t m_club = 0;
    uint16_t m_first = 0;
    uint8_t m_count = 0;
};

TEST_F(TurnScreen, TheKickOffEndsTheTurnWithThreeForeignersAndKeepsTheDayAndLayout) {
    foreigners(3);
    const uint16_t result = turn([](ZugPlayer& p) {
        ASSERT_TRUE(p.polled(0));
        keep("turn_screen");
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Gegner_Heute, 7);
    EXPECT_EQ(Spielart_Heute, 3);
    EXPECT_EQ(Zugzeit_Abgelaufen, 0);
    EXPECT_EQ(Zugphase_Aktiv, 0) << "the lamps are computed only during a turn";
    EXPECT_EQ(Fenster_Maske, nullptr) << "the mask lives for the turn";
    EXPECT_EQ(Uhr.active, 0);
    EXPECT_EQ(std::memcmp(Button_State_Block + 616, Fenster_Tabelle, 400), 0) << "the manager keeps his layout";
}

TEST_F(TurnScreen, OnlyThePixelAtTheTopRightCornerEndsTheProgram) {
    const uint16_t result = turn([this](ZugPlayer& p) {
        for (const auto& at : {std::pair{639, 1}, std::pair{638, 0}}) {
            EXPECT_TRUE(p.click(at.first, at.second) && p.polled(0));
            EXPECT_FALSE(m_returned) << at.first << ", " << at.second << " is no quit corner";
        }
        p.move(639, 0);
        ASSERT_TRUE(p.polled(0));
        host::headless::injectMouseButton(0, true);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(result, 1) << "the program is to end";
    EXPECT_EQ(Get_Pixel(ScreenRP, 320, 240), 0) << "black after the credits";
}

TEST_F(TurnScreen, FourForeignersRefuseTheKickOffAndTheTimeUpLinesTheTeamUpAnew) {
    foreigners(4);
    const uint8_t choice = Manager_Optionen[0][0] = 3;
    // No one in the line-up: what the time-up's automatic line-up puts there shows it ran.
    for (int s = 0; s < m_count; ++s) Kader_Slots[m_first + s] &= 0x3FFF;
    const uint16_t result = turn([this](ZugPlayer& p) {
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]) && p.polled(0));
        keep("turn_foreigners");
        // The message waits for a click; the turn then goes on.
        EXPECT_TRUE(p.click(320, 100));
        EXPECT_TRUE(p.polled(0));
        EXPECT_FALSE(m_returned) << "the kick-off was refused";
        Zugzeit_Abgelaufen = 1;
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Manager_Optionen[0][0], choice) << "the option byte is held at 0 only for the line-up";
    int lined_up = 0;
    for (int s = 0; s < m_count; ++s) lined_up += (Kader_Slots[m_first + s] & 0x8000) != 0;
    EXPECT_EQ(lined_up, 11) << "the automatic line-up";
    EXPECT_EQ(Zugzeit_Abgelaufen, 0) << "cleared when the turn returns";
}

TEST_F(TurnScreen, MenusReturnOnTheirMainMenuButtonAndWhenTheTimeIsUp) {
    const uint16_t result = turn([this](ZugPlayer& p) {
        EXPECT_TRUE(p.click(kVerein[0], kVerein[1]) && p.polled(0));
        keep("turn_verein");
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]) && p.polled(0)) << "Haupt@Menu";
        EXPECT_FALSE(m_returned) << "back on the main screen";
        EXPECT_TRUE(p.click(kSetup[0], kSetup[1]) && p.polled(0));
        // A button waits while the pointer rests on it; off the buttons the page sees the time.
        p.move(320, 100);
        ASSERT_TRUE(p.polled(0));
        Zugzeit_Abgelaufen = 1;
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(result, 0);
}

TEST_F(TurnScreen, ThePlayersEntryOpensThePlayerMenu) {
    const uint16_t result = turn([this](ZugPlayer& p) {
        EXPECT_TRUE(p.click(kSpieler[0], kSpieler[1]) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Spieler_Arbeitsbild != nullptr; })) << "the menu's work picture";
        EXPECT_EQ(Spieler_Seite, 5) << "the transfer page first";
        keep("turn_spieler");
        leave_and_end_turn(p, [] { return Spieler_Arbeitsbild == nullptr; });
    });
    EXPECT_EQ(result, 0);
}

// The turn starts with the waiting news; the set-up menu then shows its four tabs.
TEST_F(TurnScreen, TheSetupMenuShowsItsFourTabsAndLeavesOnTheMainMenuButton) {
    // A league day with its pool matches, so that the pool tab opens.
    Spiel_Status_Anzahl = 0;
    uint8_t codes[4] = {};
    int16_t day[8] = {};
    for (int group = 0; group < 3; ++group) Liga_Spiele_Anlegen(group, codes, day, 0);
    const bool pool = Toto_Verfuegbar() != 0;
    Setup_Reiter = 5;
    News_Ungelesen = 1;
    std::vector<int32_t> tabs;
    int32_t items = -1;
    const uint16_t result = turn([&](ZugPlayer& p) {
        ASSERT_TRUE(p.polled(0));
        items = Zeitung_Feld_Anzahl;
        EXPECT_TRUE(p.click(320, 200, 1)) << "a right click closes the paper";
        EXPECT_TRUE(p.polled(0));
        EXPECT_TRUE(p.click(kSetup[0], kSetup[1]) && p.polled(0));
        tabs.push_back(Setup_Reiter);
        keep("setup_training");
        // Taktik, Aufstellung, TOTO: the page's buttons at the upper arc's positions.
        // A press the tactics page's own input loop polls can end there unseen by the tab
        // buttons: the scripted click is tried again, up to three times, until the tab changes.
        for (const auto& [x, y, name, want] :
             {std::tuple{65, 417, "setup_taktik", 6}, std::tuple{97, 455, "setup_aufstellung", 7},
              std::tuple{24, 327, "setup_toto", pool ? 4 : 7}}) {
            const int tab = want;
            for (int attempt = 0; attempt == 0 || (attempt < 3 && Setup_Reiter != tab); ++attempt) {
                EXPECT_TRUE(p.click(x, y));
                p.move(320, 30);
                EXPECT_TRUE(p.polled(0));
            }
            tabs.push_back(Setup_Reiter);
            keep(name);
        }
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]) && p.polled(0)) << "Haupt@Menu";
        EXPECT_FALSE(m_returned) << "back on the main screen";
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
    });
    EXPECT_EQ(result, 0);
    EXPECT_GE(items, 3) << "the paper at the turn's start";
    EXPECT_EQ(tabs, (std::vector<int32_t>{5, 6, 7, pool ? 4 : 7}));
    EXPECT_EQ(Setup_Reiter, pool ? 4 : 7) << "the tab is kept for the next visit";
}

TEST_F(TurnScreen, APoolTabPickedAfterThePoolWentShowsTheNoticeAndOpensTraining) {
    Spiel_Status_Anzahl = 0;
    uint8_t codes[4] = {};
    int16_t day[8] = {};
    for (int group = 0; group < 3; ++group) Liga_Spiele_Anlegen(group, codes, day, 0);
    if (!Toto_Verfuegbar()) GTEST_SKIP() << "no pool on this day";
    Setup_Reiter = 6;
    std::vector<int32_t> tabs;
    const uint16_t result = turn([&](ZugPlayer& p) {
        EXPECT_TRUE(p.click(kSetup[0], kSetup[1]) && p.polled(0));
        tabs.push_back(Setup_Reiter);
        // The day's matches go while the menu is open: the pool is asked for again on the pick.
        Spiel_Status_Anzahl = 0;
        EXPECT_TRUE(p.click(24, 327));
        EXPECT_TRUE(p.polled(0));
        keep("setup_toto_weg");
        EXPECT_TRUE(p.click(320, 100)) << "the notice waits for a click";
        p.move(320, 30);
        EXPECT_TRUE(p.polled(0));
        tabs.push_back(Setup_Reiter);
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]) && p.polled(0));
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tabs, (std::vector<int32_t>{6, 5}));
}

TEST_F(TurnScreen, TheTurnStartsWithTheNewspaperWhileNewsWaitAndOpensItOnce) {
    News_Ungelesen = 1;
    const int32_t before = Manager_I32(0, MD::Kontostand);
    int32_t items = -1;
    uint64_t money_shown = 0;
    const Fenster_Eintrag money = Fenster_Lesen(11);
    ASSERT_TRUE(money.shown);
    const uint16_t result = turn([&](ZugPlayer& p) {
        ASSERT_TRUE(p.polled(0));
        items = Zeitung_Feld_Anzahl;
        keep("turn_zeitung");
        EXPECT_TRUE(p.click(320, 200, 1)) << "a right click closes the paper";
        EXPECT_TRUE(p.polled(0));
        EXPECT_EQ(News_Ungelesen & 1, 0u);
        money_shown = matchtest::area_hash(ScreenRP, money.x, money.y, money.w, 100);
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
    });
    EXPECT_EQ(result, 0);
    EXPECT_GE(items, 3) << "the new game's news, the greeting items among them";
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), before - 3) << "one opening, one charge";
    // The money window showed the charged balance as soon as the paper closed.
    Desk_Zeichnen();
    EXPECT_EQ(money_shown, matchtest::area_hash(Background2RP, money.x, money.y, money.w, 100));
}

TEST_F(TurnScreen, TheWindowBarSwitchesWindowsAndSavesAndLoadsDesigns) {
    const fs::path saved = file("tmp", "design.hpt");
    std::error_code ec;
    fs::remove(saved, ec);
    int folders = 1;  // the parent folder is listed first
    for (const auto& e : fs::directory_iterator(m_root / "tmp"))
        if (e.is_directory()) ++folders;
    const uint16_t result = turn([&](ZugPlayer& p) {
        // Icon 8 switches the portrait, and the name with it.
        EXPECT_TRUE(p.bar_icon(8));
        EXPECT_TRUE(p.until([] { return Fenster_Lesen(0).shown == 0; }));
        EXPECT_EQ(Fenster_Lesen(1).shown, 0);
        ASSERT_TRUE(p.polled(0));
        keep("turn_bar");
        // Icon 15 saves; the name field left with the right button keeps the preset name.
        EXPECT_TRUE(p.bar_icon(15));
        EXPECT_TRUE(p.until([] { return Get_Pixel(ScreenRP, 270, 410) == 0xFFFF; })) << "the name field";
        EXPECT_TRUE(p.click(300, 100, 1));
        EXPECT_TRUE(p.until([&] { return fs::exists(saved) && fs::file_size(saved) == 400; }));
        EXPECT_TRUE(p.bar_icon(8));
        EXPECT_TRUE(p.until([] { return Fenster_Lesen(0).shown == 1; }));
        // Icon 14 loads: the file dialog lists the folders, then design.hpt; "Laden" takes it.
        const int32_t under = Get_Pixel(ScreenRP, 348, 340);
        EXPECT_TRUE(p.bar_icon(14));
        EXPECT_TRUE(p.until([under] { return Get_Pixel(ScreenRP, 348, 340) != under; })) << "the file dialog";
        ASSERT_TRUE(p.polled(0));
        keep("turn_dialog");
        EXPECT_TRUE(p.click(148 + 150, 240 + 64 + 10 * folders + 4));
        EXPECT_TRUE(p.click(148 + 12 + 30, 240 + 20 + 8));
        EXPECT_TRUE(p.until([] { return Fenster_Lesen(0).shown == 0; })) << "the saved design";
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(fs::exists(saved));
    const auto bytes = datakit::readFile(saved);
    ASSERT_EQ(bytes.size(), 400u);
    EXPECT_EQ(bytes[16], 0) << "window 0 hidden in the file";
    EXPECT_EQ(bytes[20 + 16], 0) << "and window 1";
    EXPECT_EQ(Fenster_Lesen(0).shown, 0);
    EXPECT_EQ(Fenster_Lesen(13).w, 72);
    EXPECT_EQ(Fenster_Lesen(13).h, 25);
    EXPECT_EQ(std::memcmp(Button_State_Block + 616, Fenster_Tabelle, 400), 0);
}

TEST_F(TurnScreen, TheClubHeaderNamesTheClubRightAlignedAndTheVersion) {
    Bar(Background2RP, 0, 0, 640, 480, 0);
    Aktueller_Manager = uint8_t(Anzahl_Manager);
    Verein_Kopfzeile();
    int drawn = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) drawn += Get_Pixel(Background2RP, x, y) != 0;
    EXPECT_EQ(drawn, 0) << "no manager, no header";
    Aktueller_Manager = 0;
    Verein_Kopfzeile();
    int white = 0, version = 0, rightmost = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 300; x < 640; ++x)
            if (Get_Pixel(Background2RP, x, y) == 0xFFFF) ++white, rightmost = std::max(rightmost, x);
    for (int y = 450; y < 475; ++y)
        for (int x = 530; x < 640; ++x) version += Get_Pixel(Background2RP, x, y) == 0x1E0F;
    EXPECT_GT(white, 20) << "the club's name at the top";
    EXPECT_GT(rightmost, 620) << "right-aligned";
    EXPECT_LT(rightmost, 636) << "ending 4 pixels before the edge";
    EXPECT_GT(version, 20) << "the version text";
    keep("turn_header");
}

TEST_F(TurnScreen, EventVideosPlayOnlyWithTheirFileAndWithoutNOVIDEO) {
    // What a video leaves: a black screen and no pending key.
    auto played = [](int32_t n) {
        Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
        Pending_Key = 5;
        Video_Abspielen(n);
        return Get_Pixel(ScreenRP, 320, 240) == 0 && Pending_Key == 0;
    };
    Param_NoVideo = 1;
    EXPECT_FALSE(played(9)) << "NOVIDEO skips every video";
    Param_NoVideo = 0;
    EXPECT_FALSE(played(19));
    EXPECT_FALSE(played(-1));
    fs::remove(file("CD/QV57/movie", "MEISTER.MOV"));
    EXPECT_FALSE(played(9)) << "no file, no video, no message";
    Param_NoVideoSound = 1;
    EXPECT_TRUE(played(10)) << "without its sound";
    Param_NoVideoSound = 0;
    EXPECT_TRUE(played(10));
}

// A saved game's file with its key taken off: the header as written, then every block's bytes
// as they were before the key, without the file's identity, key and check byte.
std::vector<uint8_t> save_contents(const fs::path& file) {
    const std::vector<uint8_t> bytes = datakit::readFile(file);
    constexpr size_t kHeader = 172, kPlain = kHeader + 10 + 4 + 6 + 4 + 2;
    if (bytes.size() <= kPlain) return {};
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + kHeader);
    uint8_t key = bytes[kPlain - 1];
    for (size_t i = kPlain; i + 1 < bytes.size(); ++i) {
        out.push_back(uint8_t(uint8_t(bytes[i] - key) ^ key));
        key = uint8_t(key + 0x4D);
    }
    return out;
}

// A row of the slot list chosen once the list's loop runs: the list fades in first, and a press
// during the fade only shows it whole and is let go unseen. The loop alone lights the row under
// the pointer.
bool slot_row(int32_t row) {
    const int32_t y = 60 + 20 + 60 * row;
    ZugPlayer::move(320, y + 29);
    if (!ZugPlayer::until([y] { return Get_Pixel(ScreenRP, 400, y + 20) == int32_t(Colour_Table[26] & 0xFFFF); }))
        return false;
    return ZugPlayer::click(320, y + 29);
}

// A key as the keyboard hands it over, once the text field waits for it.
void type_key(int32_t code) {
    ZugPlayer::until([] { return std::atomic_ref<uint8_t>(Eingabe.aktiv).load() != 0; });
    Pending_Key = code;
    ZugPlayer::until([code] { return Pending_Key.load() != code; });
}

// A dialog box takes a left click anywhere above its buttons as yes.
constexpr int32_t kJa[2] = {320, 120};

// The pointer left at (x, y) until a start menu waits there: a screen that draws shows the wait
// pointer.
bool menu_wait(int32_t x, int32_t y) {
    ZugPlayer::move(x, y);
    if (!ZugPlayer::until([] { return std::atomic_ref<Pointer_Shape*>(Current_Pointer).load() != UhrPointer; }))
        return false;
    for (int i = 0; i < 10; ++i)
        if (!ZugPlayer::polled(0)) return false;
    return true;
}

bool menu_click(int32_t x, int32_t y) { return menu_wait(x, y) && ZugPlayer::click(x, y); }

// An unsaved game quit from its turn: yes to quitting, yes to saving first, the first slot
// with the comment typed over the old one, and the notice of the save.
void quit_and_save(ZugPlayer& p, const std::string& comment, const std::string& shots) {
    EXPECT_TRUE(p.click(639, 0)) << "the quit corner";
    EXPECT_TRUE(p.click(kJa[0], kJa[1])) << "Wollen Sie ... wirklich schon beenden?";
    EXPECT_TRUE(p.click(kJa[0], kJa[1])) << "Wollen Sie nun speichern?";
    EXPECT_TRUE(p.until([] { return Menue_Eintrag[Menue_Optionen] == 1; })) << "the slot list";
    keep_screen(shots + "quit_slots");
    EXPECT_TRUE(slot_row(0)) << "the first slot";
    for (int i = 0; i < 24; ++i) type_key(8);
    for (char c : comment) type_key(c);
    keep_screen(shots + "quit_comment");
    type_key(13);
    EXPECT_TRUE(p.until([] { return Spiel_Gesichert == 1; }));
    EXPECT_TRUE(p.click(kJa[0], kJa[1])) << "Ihr Spiel wurde korrekt gespeichert.";
}

// The start menu's loading call takes the first slot; its notice is clicked away.
void load_first_slot(ZugPlayer& p, const std::string& shots) {
    EXPECT_TRUE(p.until([] { return Laden_Sichern_Zeile[1].selected == 1; })) << "the loading call";
    keep_screen(shots + "load_slots");
    EXPECT_TRUE(slot_row(0)) << "the first slot";
    // The notice comes before the game counts as saved; it speaks for no manager.
    EXPECT_TRUE(p.until([] { return std::atomic_ref<uint8_t>(Aktueller_Manager).load() == 4; }));
    keep_screen(shots + "load_notice");
    EXPECT_TRUE(p.click(kJa[0], kJa[1])) << "Ihr Spiel wurde korrekt geladen.";
    EXPECT_TRUE(p.until([] { return Spiel_Gesichert == 1; }));
}

// Saved again as the first save was, in manager 0's turn (the set-up leaves no manager
// current), the loaded game gives the same contents.
void expect_same_game(const std::vector<uint8_t>& saved, const fs::path& root) {
    Aktueller_Manager = 0;
    ASSERT_TRUE(Spielstand_Sichern(1, 0));
    const std::vector<uint8_t> again = save_contents(root / "save" / "spiel1" / "game.97");
    ASSERT_EQ(again.size(), saved.size());
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin());
    EXPECT_TRUE(differs.first == saved.end()) << "the same game; first difference at " << differs.first - saved.begin();
}

// The main road of a game: an unsaved game is quit from its turn (yes to quitting, yes to saving
// first), saved into a slot with a typed comment, and the program ends at once. Started anew,
// the start menu's load takes the slot, and the game goes on from the saved day as it was: saved
// again, it gives the same contents, and its turn plays on to the kick-off.
TEST_F(TurnScreen, AGameSavedForQuittingLoadsFromTheStartAsItWas) {
    Spiel_Gesichert = 0;
    Aktueller_Slot = 0, Erster_Slot_Sichtbar = 0;
    Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
    const int32_t category = Menue_Eintrag[Menue_Optionen];
    const int32_t day = Spieltag_Zaehler;
    const uint16_t club = Manager_Verein(0);
    ASSERT_FALSE(Spielstand_Belegt(0));
    const uint16_t quit = turn([&](ZugPlayer& p) { quit_and_save(p, "Herbstmeister", ""); });
    EXPECT_EQ(quit, 1) << "the program ends right after the save";
    EXPECT_EQ(Abschied_Gewaehlt, 1);
    ASSERT_TRUE(Spielstand_Belegt(0));
    char lines[4][96];
    Slot_Zeilen(0, lines);
    EXPECT_STREQ(lines[0], "@TZ0137Herbstmeister");
    EXPECT_NE(std::string(lines[2]).find(Team_Name_Text(club)), std::string::npos) << lines[2];
    const std::vector<uint8_t> saved = save_contents(m_root / "save" / "spiel0" / "game.97");
    ASSERT_FALSE(saved.empty());

    // The program started again: a new game's set-up, whose start menu chooses to load.
    Menue_Antworten.Verein[0] = 9;
    Menue_Antworten.Laden = 1;
    const bool loaded = start_game([](ZugPlayer& p) { load_first_slot(p, ""); }, false);
    Menue_Antworten.Laden = 0;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Spieltag_Zaehler, day);
    EXPECT_EQ(Manager_Verein(0), club);
    expect_same_game(saved, m_root);
    News_Ungelesen = 0;
    const uint16_t on = turn([](ZugPlayer& p) { EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1])); });
    EXPECT_EQ(on, 0) << "the turn ends by the kick-off";
    Menue_Eintrag[Menue_Optionen] = category;
    Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
}

// Every day the season's loop runs changes the game: a game saved (or loaded) on one day asks
// to be saved again at the next day's turns, and a new game asks from its first turn on.
TEST_F(TurnScreen, TheNextDayAsksAgainToSaveTheGame) {
    for (const uint8_t resume : {1, 0}) {
        SCOPED_TRACE(int(resume));
        const uint32_t day = Spieltag_Zaehler;
        Spiel_Gesichert = 1;
        std::vector<int> saved_at_turns;
        play_days(resume, [&] {
            saved_at_turns.push_back(Spiel_Gesichert);
            return Spieltag_Zaehler > day;
        });
        ASSERT_GE(saved_at_turns.size(), 2u);
        EXPECT_EQ(saved_at_turns.front(), resume) << "the loaded game's first turn is on the day it was saved";
        EXPECT_EQ(saved_at_turns.back(), 0) << "a later day is not saved";
    }
    Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
}

// A save that cannot be written is reported and the screen stays on the slot list; leaving it
// then cancels the quit.
TEST_F(TurnScreen, AFailedSaveIsReportedAndTheQuitCancelledByLeaving) {
    Spiel_Gesichert = 0;
    Aktueller_Slot = 0, Erster_Slot_Sichtbar = 0;
    Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
    const int32_t category = Menue_Eintrag[Menue_Optionen];
    // Slot 2's folder is gone: its game file cannot be written.
    fs::remove_all(m_root / "save" / "spiel2");
    // What the box covers of the slot list.
    auto covered = [] {
        std::vector<uint32_t> pixels;
        for (int y = 110; y < 250; y += 7)
            for (int x = 140; x < 500; x += 7) pixels.push_back(uint32_t(Get_Pixel(ScreenRP, x, y)));
        return pixels;
    };
    int boxes = 0;
    const uint16_t result = turn([&](ZugPlayer& p) {
        EXPECT_TRUE(p.click(639, 0));
        EXPECT_TRUE(p.click(kJa[0], kJa[1]));
        EXPECT_TRUE(p.click(kJa[0], kJa[1]));
        EXPECT_TRUE(p.until([] { return Menue_Eintrag[Menue_Optionen] == 1; }));
        EXPECT_TRUE(slot_row(2)) << "the third slot";
        type_key(13);
        // The disk's notice, then the failed save's.
        for (int i = 0; i < 2; ++i) {
            const std::vector<uint32_t> list = covered();
            if (p.until([&] { return covered() != list; })) ++boxes;
            keep("failed_save_" + std::to_string(i));
            EXPECT_TRUE(p.click(kJa[0], kJa[1]));
        }
        EXPECT_TRUE(p.polled(0));
        EXPECT_FALSE(m_returned) << "the screen stays";
        EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1);
        EXPECT_TRUE(p.click(320, 100, 1)) << "the right button leaves the screen";
        EXPECT_TRUE(p.polled(0));
        EXPECT_FALSE(m_returned) << "the turn goes on";
        Zugzeit_Abgelaufen = 1;
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(boxes, 2) << "the disk's notice and the failed save's";
    EXPECT_EQ(result, 0) << "the quit was cancelled";
    EXPECT_EQ(Abschied_Gewaehlt, 0);
    EXPECT_EQ(Spiel_Gesichert, 0);
    EXPECT_EQ(Aktueller_Slot, 0) << "the game stays with its slot";
    EXPECT_FALSE(Spielstand_Belegt(2));
    Menue_Eintrag[Menue_Optionen] = category;
    Spiel_Gesichert = 1;
}

}  // namespace

TEST_F(TurnScreen, TheStatisticsEntryOpensFairPlayFirstAndTheHighScoresListTheManager) {
    const Button& entry = Hauptmenue_Buttons[Menue_Statistik];
    Button* page = Menue_Seite[Menue_Statistik];
    bool text_layer = false;
    std::vector<int32_t> pages;
    const uint16_t result = turn([&](ZugPlayer& p) {
        EXPECT_TRUE(p.click(entry.x + 24, entry.y + 24) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Statistik_Cache_Marken[Marke_Fairplay] != 0; })) << "the fair-play bars";
        text_layer = Statistik_TextRP != nullptr && Statistik_HintergrundRP != nullptr;
        pages.push_back(Statistik_Seite());
        keep("statistik_fairplay");
        EXPECT_TRUE(p.click(page[3].x + 24, page[3].y + 24));
        EXPECT_TRUE(p.until([] { return Statistik_Cache_Marken[Marke_Highscore] != 0; })) << "the high-score bars";
        EXPECT_EQ(Statistik_Cache_Marken[Marke_Fairplay], 0) << "one screen's bars at a time";
        EXPECT_EQ(Highscore_Regler.callback, &Highscore_Rollen) << "the list's ball scrolls its rows";
        pages.push_back(Statistik_Seite());
        p.move(320, 30);
        EXPECT_TRUE(p.polled(0));
        keep("statistik_highscore");
        leave_and_end_turn(p, [] { return Statistik_TextRP == nullptr; });
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(text_layer);
    EXPECT_EQ(pages, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(Statistik_Seite(), 3) << "the page is kept";
    for (uint8_t mark : Statistik_Cache_Marken) EXPECT_EQ(mark, 0);
    EXPECT_TRUE(fs::exists(file("daten", "high." + std::to_string(Einstellungs_Kennung))));
    EXPECT_STREQ(Highscore_Liste[0].manager, Manager_Name(0));
}

TEST_F(TurnScreen, TheSuccessesPageAndEveryFurtherStatisticsScreenOpenWithTheirControls) {
    // A season of history: places and cup rounds, World-Cup results, winners and transfers.
    const uint8_t history[3][3] = {{4, 3, 0}, {2, 6, 32 + 3}, {1, 2, 64 + 2}};
    std::memcpy(Manager_Daten[0] + MD::Historie, history, sizeof history);
    Saison_Nummer = 2;
    for (int t = 0; t < 6; ++t)
        for (int j = 0; j < 4; ++j) WM_Daten[4 * t + j] = uint8_t(0x80 | (3 * t + 5 * j) % 62);
    for (int s = 0; s < 2; ++s) Liga_Sieger[0][s] = int16_t(s + 3);
    for (int c = 0; c < 18 && Verein_Rekorde; ++c) {
        const uint16_t v[6] = {uint16_t(60 - 2 * c), uint16_t(70 - c), uint16_t(30 + c), 18, 6, 10};
        std::memcpy(Verein_Rekorde + c * Rekord_Groesse + 30, v, sizeof v);
    }
    Button* page = Menue_Seite[Menue_Statistik];
    std::vector<int> shown;
    const uint16_t result = turn([&](ZugPlayer& p) {
        const Button& entry = Hauptmenue_Buttons[Menue_Statistik];
        EXPECT_TRUE(p.click(entry.x + 24, entry.y + 24) && p.polled(0));
        EXPECT_TRUE(p.click(page[6].x + 24, page[6].y + 24));
        EXPECT_TRUE(p.until([] { return Erfolge_Zeilen[0] != nullptr; })) << "the successes page";
        p.move(108 + 9 + 4, 150);
        EXPECT_TRUE(p.until([] { return Erfolge_Gezeigt == 1; })) << "season 1's lines";
        EXPECT_TRUE(p.polled(0));
        keep("statistik_erfolge_zeilen");
        p.move(320, 190);
        EXPECT_TRUE(p.until([] { return Erfolge_Gezeigt == -1; })) << "lines emptied between the charts";
        EXPECT_TRUE(p.click(page[7].x + 24, page[7].y + 24) && p.polled(0));
        for (int h = 0; h < 9; ++h) {
            const Button& b = Statistik_Unterseiten[h];
            EXPECT_TRUE(p.click(b.x + 36, b.y + 8) && p.polled(0)) << h;
            p.move(320, 30);
            EXPECT_TRUE(p.polled(0));
            if (Statistik_Unterseiten[h].selected) shown.push_back(h);
            keep("statistik_unterseite_" + std::to_string(h));
            switch (h) {
            case 0:
                EXPECT_TRUE(p.click(Moeglichkeiten_Knoepfe[1].x + 36, Moeglichkeiten_Knoepfe[1].y + 8) && p.polled(0));
                EXPECT_TRUE(p.until([] { return Moeglichkeiten_Modus[0] == 2; })) << "\"Alle Spiele\"";
                break;
            case 2:
                EXPECT_TRUE(p.click(Kurven_Knoepfe[7].x + 36, Kurven_Knoepfe[7].y + 8) && p.polled(0));
                EXPECT_TRUE(p.until([] { return Kurven_Knoepfe[7].selected && !Kurven_Knoepfe[6].selected; }));
                break;
            case 3:
                EXPECT_TRUE(p.click(Ewige_Knoepfe[1].x + 14, Ewige_Knoepfe[1].y + 10) && p.polled(0));
                EXPECT_TRUE(p.until([] { return Ewige_Knopf_Aktiv() == 1; })) << "the second kind";
                break;
            case 4:
                p.move(100 + 24 * 0 + 8 + 4, 60 + 60 + 4);
                EXPECT_TRUE(p.until([] { return WM_Letztes_Land >= 357; })) << "the panel of the flag";
                EXPECT_TRUE(p.polled(0));
                keep("statistik_wm_panel");
                break;
            case 7:
                EXPECT_TRUE(p.click(Sieger_Knoepfe[1].x + 10, Sieger_Knoepfe[1].y + 20) && p.polled(0));
                EXPECT_TRUE(p.until([] { return Sieger_Klasse == 1; })) << "the second competition";
                break;
            default: break;
            }
        }
        leave_and_end_turn(p, [] { return Statistik_TextRP == nullptr; });
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Moeglichkeiten_Modus[0], 1 << 8) << "the last sub-screen chosen, as the mode word";
    EXPECT_EQ(Erfolge_Zeilen[0], nullptr) << "freed with the menu";
    Ewige_Knopf_Aktiv_Flags[0] = 1, Ewige_Knopf_Aktiv_Flags[1] = 0;
    Sieger_Knopf_Aktiv_Flags[0] = 1, Sieger_Knopf_Aktiv_Flags[1] = 0;
    Kurven_Knoepfe[6].selected = 1, Kurven_Knoepfe[7].selected = 0;
    Moeglichkeiten_Modus[0] = 1;
}

namespace {

// A menu of the turn run on its own (as the turn opens it) while the player's script runs;
// true when it returned before the script ended.
class MenuLoop : public TurnScreen {
protected:
    void TearDown() override {
        // The dial's pictures live in the game's memory, which the fixture frees.
        Uhr.active = 0;
        Uhr_Freigeben();
        TurnScreen::TearDown();
    }
    bool run(std::function<void(ZugPlayer&)> script) {
        return run([] { Statistik_Menue(Background2RP, 0, Menue_Seite[Menue_Statistik]); }, script);
    }
    bool run(const std::function<void()>& menu, std::function<void(ZugPlayer&)> script) {
        m_returned = false;
        turn_over = false;
        Watchdog dog(60);
        {
            ZugPlayer player([script](ZugPlayer& p) {
                script(p);
                for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
            });
            menu();
            m_returned = true;
            turn_over = true;
            dog.finish();
        }
        EXPECT_FALSE(dog.fired()) << "the menu ended only by the watchdog";
        return m_returned;
    }
    static void key(int32_t code, int32_t shift = 0) {
        Pending_Shift = shift;
        Pending_Key = code;
        ZugPlayer::until([code] { return Pending_Key.load() != code; });
    }
    // A recorded goal of the player kept in the save slot's goal folder.
    void keep_goal(uint16_t scorer, uint16_t other) {
        ASSERT_TRUE(Szenenpuffer_Anlegen());
        Szenenpuffer_Pos += Szenen_Bildgroesse;  // one still frame
        Szenenpuffer_Ende();
        EXPECT_GT(Torszene_Speichern("torsch", m_club, other, scorer, Kein_Spieler, 1, 0, 9, Kein_Spieler), 0);
        Szenenpuffer_Freigeben();
    }
};

// The goal-scorer page through the menu's loop: the "Vorlagen" choice ranks by assists, "mehr"
// steps a scorer's goals in boxes, "anschauen" replays the row's goal with the turn clock
// stopped; a call of the page shown (40 + page) keeps the menu, of another page leaves it.
TEST_F(MenuLoop, TheGoalScorerPageStepsAndReplaysGoalsAndACallOfItsOwnPageKeepsIt) {
    const uint16_t a = Kader_Slots[m_first + 9] & 0xFFF, b = Kader_Slots[m_first + 10] & 0xFFF;
    Spieler_Status[a] = (Spieler_Status[a] & ~(63u << 2)) | 3u << 2;
    Spieler_Status[b] = (Spieler_Status[b] & ~(63u << 2)) | 1u << 2;
    Spieler_Daten[b] = (Spieler_Daten[b] & ~(63u << 18)) | 5u << 18;
    const uint16_t other = m_club == 7 ? 8 : 7;
    for (int i = 0; i < 3; ++i) keep_goal(a, other);
    Menue_Anforderung = 44;
    for (FTaste& r : FTasten) r.assigned = 0, r.code = 255;
    Uhr.active = 1;
    const qv57test::Log_Lines log("match:debug");
    Button* page = Menue_Seite[Menue_Statistik];
    int32_t first_vorlagen = -1, first_tore = -1, after_more = -1, after_call = -1;
    int32_t request_kept = 0, clock_after = 0;
    bool stayed = false;
    const bool returned = run([&](ZugPlayer& p) {
        EXPECT_TRUE(p.until([] { return Statistik_Cache_Marken[Marke_Torschuetzen] != 0; })) << "the scorers' bars";
        EXPECT_TRUE(p.polled(0));
        keep("statistik_torschuetzen_menue");
        const Button& vorlagen = Torschuetzen_Optionen[1];
        EXPECT_TRUE(p.click(vorlagen.x + 20, vorlagen.y + 8) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Torschuetzen_Modus() == 4; }));
        EXPECT_TRUE(p.polled(0));
        first_vorlagen = Torschuetzen_Liste[0].spieler;
        const Button& tore = Torschuetzen_Optionen[0];
        EXPECT_TRUE(p.click(tore.x + 20, tore.y + 8) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Torschuetzen_Modus() == 2; }));
        EXPECT_TRUE(p.polled(0));
        first_tore = Torschuetzen_Liste[0].spieler;
        // "mehr" of the first row: its second goal in a box, the left button the third, the
        // right button ends.
        const Button& mehr = Torschuetzen_Zeilen_Knoepfe[0];
        EXPECT_TRUE(p.click(mehr.x + 8, mehr.y + 6));
        EXPECT_TRUE(p.until([] { return Torschuetzen_Liste[0].position == 1; }));
        EXPECT_TRUE(p.polled(0));
        keep("statistik_torschuetzen_mehr");
        EXPECT_TRUE(p.click(320, 240));
        EXPECT_TRUE(p.until([] { return Torschuetzen_Liste[0].position == 2; }));
        EXPECT_TRUE(p.click(320, 240, 1) && p.polled(0));
        after_more = Torschuetzen_Liste[0].position;
        // The row's goal now is his third: "anschauen" replays it.
        const Button& anschauen = Torschuetzen_Zeilen_Knoepfe[4];
        EXPECT_TRUE(p.click(anschauen.x + 8, anschauen.y + 6) && p.polled(0));
        clock_after = Uhr.active.load();
        // Slot 2 takes this page (shift), then calls it: the menu stays, the list as it was.
        key('2', 1);
        key('2');
        EXPECT_TRUE(p.polled(0));
        EXPECT_TRUE(p.polled(0));
        request_kept = Menue_Anforderung;
        after_call = Torschuetzen_Liste[0].position;
        stayed = !m_returned;
        EXPECT_TRUE(p.click(page[3].x + 24, page[3].y + 24) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Statistik_Seite() == 3; }));
        key('2');
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(returned) << "a call of another page leaves the menu";
    EXPECT_EQ(Menue_Anforderung, 44) << "for the turn to open it";
    EXPECT_EQ(first_vorlagen, b) << "five assists";
    EXPECT_EQ(first_tore, a) << "three goals";
    EXPECT_EQ(after_more, 2);
    EXPECT_EQ(clock_after, 1) << "the clock runs again after the replay";
    EXPECT_FALSE(log.with("3-D scene of ").empty()) << "replayed";
    EXPECT_EQ(FTasten[1].code, 44) << "slot 2 calls the goal-scorer page";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(request_kept, -1);
    EXPECT_EQ(after_call, 2) << "the page was not rebuilt";
    Menue_Anforderung = -1;
    for (FTaste& r : FTasten) r.assigned = 0, r.code = 255;
}

// In the national-team phase the successes page is not there: a call of it and its button
// open fair play.
TEST_F(MenuLoop, TheNationalTeamGetsFairPlayForTheSuccessesPage) {
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Menue_Anforderung = 46;
    std::vector<int32_t> pages;
    Button* page = Menue_Seite[Menue_Statistik];
    run([&](ZugPlayer& p) {
        EXPECT_TRUE(p.until([] { return Statistik_Cache_Marken[Marke_Fairplay] != 0; }));
        pages.push_back(Statistik_Seite());
        EXPECT_TRUE(p.click(page[3].x + 24, page[3].y + 24) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Statistik_Seite() == 3; }));
        EXPECT_TRUE(p.click(page[6].x + 24, page[6].y + 24) && p.polled(0));
        EXPECT_TRUE(p.until([] { return Statistik_Seite() != 3; }));
        EXPECT_TRUE(p.polled(0));
        pages.push_back(Statistik_Seite());
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(pages, (std::vector<int32_t>{5, 5}));
    Manager_U16_Setzen(0, MD::Verein, m_club);
}

// The set-up menu: a call of the tab shown (70 + tab) keeps it, the right button leaves.
TEST_F(MenuLoop, TheSetUpMenuKeepsACallOfItsTabAndLeavesOnTheRightButton) {
    for (FTaste& r : FTasten) r.assigned = 0, r.code = 255;
    Menue_Anforderung = 75;
    int32_t kept = 0, tab = -1;
    bool stayed = false;
    const bool returned = run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); }, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        key('3', 1);
        key('3');
        EXPECT_TRUE(p.polled(0));
        EXPECT_TRUE(p.polled(0));
        kept = Menue_Anforderung;
        tab = Setup_Reiter;
        stayed = !m_returned;
        keep("setup_training_gerufen");
        EXPECT_TRUE(p.click(320, 240, 1));
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(FTasten[2].code, 75) << "slot 3 calls the training tab";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, -1);
    EXPECT_EQ(tab, 5);
    EXPECT_TRUE(returned) << "the right button leaves";
    EXPECT_EQ(Menue_Anforderung, -1);
    for (FTaste& r : FTasten) r.assigned = 0, r.code = 255;
}

// The set-up menu's line-up tab: "Daten A" leaves the tab for the team information, which
// comes back to the tab when closed; "Gegner" shows the opponent.
TEST_F(MenuLoop, TheLineUpTabOpensTheTeamInformationAndShowsTheOpponent) {
    Menue_Anforderung = 77;
    Setup_Aufstellung_Zeile[2].selected = 0;
    const size_t windows = Fenster_Protokoll.size();
    bool opened = false, back = false;
    int32_t tab = -1;
    const bool returned = run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); }, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        p.click(178 + 30, 428);
        opened = p.until([] { return std::atomic_ref<uint8_t>(Team_Info_Offen).load() != 0; }) && p.polled(0);
        keep("setup_aufstellung_team_info");
        p.click(320, 240, 1);
        back = p.until([] { return std::atomic_ref<uint8_t>(Team_Info_Offen).load() == 0; }) && p.polled(0);
        tab = Setup_Reiter;
        p.click(374 + 30, 428);
        p.until([] { return std::atomic_ref<uint8_t>(Setup_Aufstellung_Zeile[2].selected).load() != 0; });
        EXPECT_TRUE(p.polled(0));
        keep("setup_aufstellung_gegner");
        p.click(320, 240, 1);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(opened) << "Daten A opens the team information";
    EXPECT_GT(Fenster_Protokoll.size(), windows);
    EXPECT_TRUE(back);
    EXPECT_EQ(tab, 7) << "the line-up tab again";
    EXPECT_EQ(Setup_Aufstellung_Zeile[2].selected, 1) << "the opponent shown";
    EXPECT_EQ(Gegner_Zeigen, 1);
    EXPECT_TRUE(returned);
    Setup_Aufstellung_Zeile[2].selected = 0, Gegner_Zeigen = 0;
}

// A change on the line-up tab recomputes the warning lamps within the turn: a pitch one player
// short lights the lamp of the line-up; the tab, whose page sets the team up again as it opens,
// fills it, and the lamp goes out before the menu is left.
TEST_F(MenuLoop, TheLineUpTabsChangesRecomputeTheLampsAtOnce) {
    Menue_Anforderung = 77;
    for (int32_t p = 0; p < m_count; ++p)
        if (Kader_Slots[m_first + p] & 0x8000) {
            Kader_Slots[m_first + p] &= uint16_t(~0x8000);
            break;
        }
    Zugphase_Aktiv = 1;
    Warnlampen_Berechnen(0);
    ASSERT_EQ(Warnlampen[5], 1) << "fewer than 11 on the pitch";
    uint8_t lit_in_the_menu = 1;
    const bool returned = run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); },
                              [&](ZugPlayer& p) {
                                  EXPECT_TRUE(p.polled(0));
                                  p.until([] { return std::atomic_ref<uint8_t>(Warnlampen[5]).load() == 0; });
                                  lit_in_the_menu = std::atomic_ref<uint8_t>(Warnlampen[5]).load();
                                  p.click(320, 240, 1);
                                  p.until([this] { return m_returned.load(); });
                              });
    EXPECT_TRUE(returned);
    EXPECT_EQ(lit_in_the_menu, 0) << "eleven on the pitch again, and the lamp out at once";
    int32_t on_the_pitch = 0;
    for (int32_t p = 0; p < m_count; ++p) on_the_pitch += (Kader_Slots[m_first + p] & 0x8000) != 0;
    EXPECT_EQ(on_the_pitch, 11);
    Zugphase_Aktiv = 0;
}

// The first match day of every home league: eleven close pairings, so the pool is open.
void first_league_day() {
    Spiel_Status_Anzahl = 0;
    uint8_t codes[4] = {};
    int16_t opponents[8] = {};
    for (int group = 0; group < 4; ++group) Liga_Spiele_Anlegen(group, codes, opponents, 0);
}

// On a league match day the pool is offered: a request for it opens its tab, a click sets a tip
// in the row under the pointer, and the empty stake becomes 20.000 DM.
TEST_F(MenuLoop, OnALeagueMatchDayThePoolTabOpensAndTakesATip) {
    first_league_day();
    uint8_t* tips = Toto_Schein(0) + TS::Tipps;
    std::memset(tips, 1, Toto_Spiele);
    Toto_Einsatz_Setzen(0, 0);
    Menue_Anforderung = 74;
    int32_t tab = -1;
    const bool returned = run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); }, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        tab = Setup_Reiter;
        p.click(320, 75 + 20 * 3 + 5);  // row 3, the draw column: hovered, so selected
        p.until([&] { return std::atomic_ref<uint8_t>(tips[3]).load() != 1; });
        EXPECT_TRUE(p.polled(0));
        keep("setup_toto_liga");
        p.click(320, 240, 1);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(tab, 4);
    EXPECT_EQ(Menue_Seite[Menue_Setup][4].enabled, 1);
    EXPECT_EQ(Toto_Anzahl, Toto_Spiele);
    EXPECT_EQ(tips[3], 1 | 2) << "the draw added to the home win";
    EXPECT_EQ(Toto_Einsatz(0), 20000u);
    Toto_Bilder_Freigeben();
}

// The pool offered when the menu opened may be gone when its tab is picked (its matches
// played meanwhile): the pick shows the notice and opens the training tab.
TEST_F(MenuLoop, APoolPickThatFindsThePoolGoneShowsTheNoticeAndOpensTraining) {
    first_league_day();
    Menue_Anforderung = 75;
    bool offered = false, noticed = false;
    int32_t tab = -1;
    run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); }, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        offered = Menue_Seite[Menue_Setup][4].enabled == 1;
        for (int s = 0; s < Spiel_Status_Anzahl; ++s)
            if (uint8_t* results = Spiel_Status_Bezuege[s].Liga_Ergebnisse)
                std::memset(results, 0x20, Spiel_Status[s][SS::Anzahl]);
        const uint16_t under = uint16_t(Get_Pixel(ScreenRP, 320, 240));
        p.click(24, 329);
        noticed = p.until([under] { return uint16_t(Get_Pixel(ScreenRP, 320, 240)) != under; });
        keep("setup_toto_vorbei");
        p.click(320, 240);  // the notice goes
        EXPECT_TRUE(p.polled(0));
        tab = Setup_Reiter;
        p.click(320, 240, 1);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(offered) << "the pool was open when the menu opened";
    EXPECT_TRUE(noticed);
    EXPECT_EQ(tab, 5);
    EXPECT_EQ(Toto_Offen, 0);
}

// The national team has no opponent's line-up to show: "Gegner" answers with a notice and stays
// off.
TEST_F(MenuLoop, TheNationalTeamsLineUpTabShowsNoOpponent) {
    Manager_U16_Setzen(0, MD::Verein, 357);
    Menue_Anforderung = 77;
    Setup_Aufstellung_Zeile[2].selected = 1;
    bool noticed = false;
    int32_t shown = -1;
    run([] { Setup_Menue(Background2RP, 0, Menue_Seite[Menue_Setup], 0); }, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        shown = Setup_Aufstellung_Zeile[2].selected;
        const uint16_t under = uint16_t(Get_Pixel(ScreenRP, 320, 150));
        p.click(374 + 30, 428);
        noticed = p.until([under] { return uint16_t(Get_Pixel(ScreenRP, 320, 150)) != under; });
        keep("setup_aufstellung_national");
        p.click(320, 150);  // the notice goes
        EXPECT_TRUE(p.polled(0));
        p.click(320, 240, 1);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_EQ(shown, 0) << "switched off when the menu opens";
    EXPECT_TRUE(noticed) << "the notice over the tab";
    EXPECT_EQ(Setup_Aufstellung_Zeile[2].selected, 0);
    EXPECT_EQ(Gegner_Zeigen, 0);
    Manager_U16_Setzen(0, MD::Verein, m_club);
}

// The options screen as the turn shows it: an automation card switched by a click, then the
// club change button and "Ja" to its three questions; each screen kept to be looked at.
// The club-change page's accept button held, then each of its questions answered "Ja" (a
// dialog box takes a left click anywhere above its buttons as yes); true once the club changed.
bool change_club(ZugPlayer& p, uint16_t club, int* questions) {
    bool changed = false;
    // The button is asked only after the crest's fade: the press is held until then.
    for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
        p.move(320, 448);
        EXPECT_TRUE(p.polled(0));
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        host::headless::injectMouseButton(0, false);
        // Three questions, each answered "Ja".
        for (int q = 0; q < 6 && Manager_Verein(0) == club; ++q) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (q == 0 && questions) keep_screen("optionen_vereinswechsel_frage");
            p.click(kJa[0], kJa[1]);
            if (questions) ++*questions;
        }
        changed = p.until([club] { return Manager_Verein(0) != club; });
    }
    return changed;
}

// The old club fields four foreigners; after a club change in the options the turn's kick-off
// checks the new club, and the turn ends.
TEST_F(TurnScreen, AfterAClubChangeTheKickOffChecksTheNewClub) {
    foreigners(4);
    const int32_t category = Menue_Eintrag[Menue_Optionen];
    Menue_Eintrag[Menue_Optionen] = 7;
    const uint16_t club = Manager_Verein(0);
    bool changed = false, ended = false;
    const uint16_t result = turn([&](ZugPlayer& p) {
        EXPECT_TRUE(p.click(97, 25) && p.polled(0)) << "Optionen";
        changed = change_club(p, club, nullptr);
        p.move(320, 100);
        EXPECT_TRUE(p.polled(0)) << "back on the main screen";
        EXPECT_LT(Auslaender_Anzahl(Manager_Verein(0)), 4) << "the new club plays with few foreigners";
        EXPECT_TRUE(p.click(kWeiter[0], kWeiter[1]));
        ended = p.until([this] { return m_returned.load(); });
        if (!ended) {
            // The old club's foreigners refused it: the message is clicked away, the time ends it.
            p.click(320, 100);
            Zugzeit_Abgelaufen = 1;
            p.until([this] { return m_returned.load(); });
        }
    });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(ended) << "the kick-off ends the turn of the new club";
    EXPECT_EQ(result, 0);
    Menue_Eintrag[Menue_Optionen] = category;
}

TEST_F(MenuLoop, TheOptionsScreenSwitchesAnAutomationCardAndChangesTheClub) {
    auto options = [] {
        int16_t opponents[8] = {7, -1, -1, -1, -1, -1, -1, -1};
        int8_t kinds[4] = {3, 0, 0, 0};
        Optionen_Menue(0, Menue_Seite[Menue_Optionen], opponents, kinds);
    };
    const int32_t category = Menue_Eintrag[Menue_Optionen];
    Menue_Eintrag[Menue_Optionen] = 5;
    Umfeld_Holen();
    const uint8_t card = Automatik_Karte(1)[0];
    bool switched = false;
    run(options, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        for (int attempt = 0; attempt < 3 && !switched; ++attempt) {
            p.click(265, 90);
            switched = p.until([card] { return Automatik_Karte(1)[0] != card; });
        }
        p.move(320, 30);
        EXPECT_TRUE(p.polled(0));
        keep("optionen_automatik_karte");
        EXPECT_TRUE(p.click(600, 20, 1));
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(switched);
    Umfeld_Holen();
    EXPECT_EQ(Automatik_Karte(1)[0], card ^ 1) << "stored with the manager on leaving";

    const uint16_t club = Manager_Verein(0);
    Menue_Eintrag[Menue_Optionen] = 7;
    bool changed = false;
    int questions = 0;
    // A dialog box takes a left click anywhere above its buttons as yes.
    run(options, [&](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        keep("optionen_vereinswechsel");
        changed = change_club(p, club, &questions);
        p.until([this] { return m_returned.load(); });
    });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(m_returned) << "the screen leaves after the change, for the turn to show the new club";
    EXPECT_GE(questions, 3) << "a \"Ja\" to each of the three questions";
    Menue_Eintrag[Menue_Optionen] = category;
}

}  // namespace

namespace {

// A season played to its turn with scripted turns and no screen, then a real turn: the
// high-score page lists the manager, scored at the season turn and read from high.<class>, with
// his portrait and his club's crest.
TEST_F(TurnScreen, AfterTheSeasonTurnTheHighScorePageListsTheManagerWithPortraitAndCrest) {
    const fs::path high = file("daten", "high." + std::to_string(Einstellungs_Kennung));
    std::error_code ec;
    fs::remove(high, ec);
    play_days(0, [] { return Saison_Nummer >= 1; });
    ASSERT_EQ(Saison_Nummer, 1) << "stopped at the first turn of the second season";
    ASSERT_TRUE(fs::exists(high)) << "written at the season turn";
    EXPECT_EQ(fs::file_size(high), 1260u);
    Highscore_Liste_Laden();
    EXPECT_STREQ(Highscore_Liste[0].manager, Manager_Name(0));
    EXPECT_GT(Highscore_Liste[0].punkte, 0);
    const uint16_t club = Manager_Verein(0);
    // The manager's own picture, as the installation keeps the managers' portraits.
    const int bild = Highscore_Liste[0].bild;
    char name[16];
    std::snprintf(name, sizeof name, "m%02d.pcx", bild + 1);
    fs::create_directories(m_root / "manager");
    ASSERT_TRUE(datakit::writeFile(m_root / "manager" / name, datakit::qv57::managerPcx(bild)));
    News_Ungelesen = 0, Zugzeit_Abgelaufen = 0;
    const Button& entry = Hauptmenue_Buttons[Menue_Statistik];
    Button* page = Menue_Seite[Menue_Statistik];
    uint16_t portrait = 0, crest = 0;
    const uint16_t result = turn([&](ZugPlayer& p) {
        EXPECT_TRUE(p.click(entry.x + 24, entry.y + 24) && p.polled(0));
        if (Statistik_Seite() != 3) {
            EXPECT_TRUE(p.click(page[3].x + 24, page[3].y + 24));
        }
        EXPECT_TRUE(p.until([] { return Statistik_Cache_Marken[Marke_Highscore] != 0; })) << "the high-score bars";
        p.move(320, 30);
        EXPECT_TRUE(p.polled(0));
        keep("statistik_highscore_saison");
        // The first row at y 60 + 66: the portrait at x 18 and the crest at x 72 are pictures,
        // not the plain bar under them.
        auto colours = [](int x0, int y0, int w, int h) {
            std::vector<int32_t> seen;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    if (std::find(seen.begin(), seen.end(), Get_Pixel(ScreenRP, x, y)) == seen.end())
                        seen.push_back(Get_Pixel(ScreenRP, x, y));
            return uint16_t(seen.size());
        };
        portrait = colours(100 + 18, 60 + 66, 54, 58);
        crest = colours(100 + 72, 60 + 66, 40, 46);
        leave_and_end_turn(p, [] { return Statistik_TextRP == nullptr; });
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Manager_Verein(0), club);
    EXPECT_GT(portrait, 4) << "the manager's portrait";
    EXPECT_GT(crest, 4) << "the club's crest";
}

// The start menus' "Weiter" and "Start" (one place) and "Laden".
constexpr int32_t kOn[2] = {570, 400}, kLaden[2] = {70, 400};

// The main road of a game as a player goes it. A new game through the start menus' screens (on,
// start, yes to both questions), its first turn played to the kick-off and its days into the
// next season, whose first turn is quit with a save under a comment. The program started again
// loads the game through the start menu's "Laden", and the game goes on from the saved day as it
// was: the same contents saved again, its turn played to the kick-off and its next days run.

TEST_F(TurnScreen, ANewGameFromTheStartMenusIsPlayedIntoTheNextSeasonQuitAndLoaded) {
    const int32_t category = Menue_Eintrag[Menue_Optionen];
    Lokalderby_An = 0;
    const bool fresh = start_game(
        [](ZugPlayer& p) {
            EXPECT_TRUE(menu_wait(320, 30)) << "the first start screen";
            keep_screen("road_start");
            EXPECT_TRUE(menu_click(kOn[0], kOn[1])) << "Weiter";
            EXPECT_TRUE(menu_wait(320, 30)) << "the manager's start screen";
            keep_screen("road_start_manager");
            EXPECT_TRUE(menu_click(kOn[0], kOn[1])) << "Start";
            // The cup draws' screens are left with the right button; the new game's questions,
            // boxes of no manager, are answered yes by a left click; until the set-up returns.
            for (int step = 0; step < 16; ++step) {
                p.move(320, 200);
                bool waits = true;
                for (int i = 0; i < 10 && waits; ++i) waits = p.polled(0);
                if (!waits) break;
                const bool box = std::atomic_ref<uint8_t>(Aktueller_Manager).load() == 4;
                keep_screen("road_setup_" + std::to_string(step));
                if (!p.click(320, 200, box ? 0 : 1)) break;
            }
        },
        true);
    ASSERT_FALSE(fresh);
    EXPECT_EQ(Lokalderby_An, 1) << "yes to the local derbies";
    ASSERT_EQ(Anzahl_Manager, 1);
    ASSERT_EQ(Saison_Nummer, 0);
    const int32_t first_day = Spieltag_Zaehler;
    EXPECT_EQ(kick_off("road_first_turn"), 0) << "the first turn ends by the kick-off";

    play_days(0, [] { return Saison_Nummer >= 1; });
    ASSERT_EQ(Saison_Nummer, 1) << "stopped at the first turn of the second season";
    EXPECT_GT(Spieltag_Zaehler, first_day + 300);
    const uint16_t club = Manager_Verein(0);
    const int32_t day = Spieltag_Zaehler;

    Spiel_Gesichert = 0;
    Aktueller_Slot = 0, Erster_Slot_Sichtbar = 0;
    Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
    // The season's autosaves went to the game's own slot: saving there asks nothing.
    News_Ungelesen = 0;
    const uint16_t quit = turn([](ZugPlayer& p) {
        EXPECT_TRUE(p.polled(0));
        keep_screen("road_season_turn");
        quit_and_save(p, "Zweite Saison", "road_");
    });
    EXPECT_EQ(quit, 1) << "the program ends right after the save";
    ASSERT_TRUE(Spielstand_Belegt(0));
    char lines[4][96];
    Slot_Zeilen(0, lines);
    EXPECT_STREQ(lines[0], "@TZ0137Zweite Saison");
    const std::vector<uint8_t> saved = save_contents(m_root / "save" / "spiel0" / "game.97");
    ASSERT_FALSE(saved.empty());

    // The program started again: its start menu loads the slot.
    const bool loaded = start_game(
        [](ZugPlayer& p) {
            EXPECT_TRUE(menu_wait(320, 30)) << "the first start screen";
            keep_screen("road_restart");
            EXPECT_TRUE(menu_click(kLaden[0], kLaden[1])) << "Laden";
            load_first_slot(p, "road_");
        },
        true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Spieltag_Zaehler, day);
    EXPECT_EQ(Saison_Nummer, 1);
    EXPECT_EQ(Manager_Verein(0), club);
    expect_same_game(saved, m_root);
    EXPECT_EQ(kick_off("road_loaded_turn"), 0) << "the loaded turn ends by the kick-off";
    // The season's loop goes on from the saved day as the program's does after a load.
    play_days(1, [] { return Menue_Antworten.Zuege >= 4; });
    EXPECT_GT(Spieltag_Zaehler, day) << "the days go on";
    EXPECT_EQ(Saison_Nummer, 1);
    Menue_Eintrag[Menue_Optionen] = category;
    Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
}

}  // namespace
