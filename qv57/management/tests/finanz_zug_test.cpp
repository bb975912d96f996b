// A manager's turn on the headless turn screen that opens the finance menu from the bar, walks
// every page on his clicks and goes back to the main screen.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "host/headless.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "management/finanz_menue.h"
#include "management/immobilien.h"
#include "management/kredit.h"
#include "management/ueberblick.h"
#include "management_fixture.h"
#include "menus/tests/zug_buehne.h"
#include "menus/zugschirm.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/system/pointer.h"

namespace {

using managementtest::ManagementTest;

// The bar's button centres, entries 0-8 (the turn screen's and the menu's bars share them).
constexpr int32_t kZugKnopf[9][2] = {{97, 25},  {65, 63},  {40, 106}, {24, 153}, {24, 327},
                                  {40, 374}, {65, 417}, {97, 455}, {600, 440}};

class FinanceTurn : public ManagementTest {
protected:
    void SetUp() override {
        static const zugtest::Installation installation;
        ASSERT_TRUE(installation.ok);
        ManagementTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy(
            installation.dir, m_root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        m_stage = std::make_unique<zugtest::Stage>();
        ASSERT_TRUE(m_stage->ok());
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        move(320, 100);
        Optionen_Sound[0] = 1;  // no music
        Menue_Anforderung = -1, Abgang_Manager = 0xFF, Abschied_Gewaehlt = 0, Spiel_Gesichert = 1;
        Zugzeit_Abgelaufen = 0;
        Button_Highlight = FTasten_Highlight = Quickbar_Highlight = -1;
        Aktueller_Manager = 0;
        News_Ungelesen = 0;            // the greeting news would open the newspaper first
        Finanz_Seite = 5;              // as at the start of a run
        Einstellungen[9 * 7 + 7] = 0;  // no turn clock: the walk takes its time under the sanitizers
        Zug_Skript_Aktiv = false;      // the real turn screen
    }
    void TearDown() override {
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        Zugzeit_Abgelaufen = 0;
        Zug_Skript_Aktiv = true;
        m_stage.reset();
        ManagementTest::TearDown();
    }
    static void move(int32_t x, int32_t y) {
        host::headless::injectMouseMove(x, y);
        Pointer.hot_x = x;
        Pointer.hot_y = y;
    }
    static bool until(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    /// True once the turn has polled the buttons three times and seen the state.
    static bool polled(int32_t state) {
        for (int i = 0; i < 3; ++i) {
            Pointer.buttons = -7;
            if (!until([state] { return Pointer.buttons.load() == state; })) return false;
        }
        return true;
    }
    // A press and release on a bar button that the menu saw, then the wait for what it brings.
    static bool press(int entry, const std::function<bool()>& done) {
        move(kZugKnopf[entry][0], kZugKnopf[entry][1]);
        if (!polled(0)) return false;
        host::headless::injectMouseButton(0, true);
        const bool seen = polled(1);
        host::headless::injectMouseButton(0, false);
        const bool brought = seen && until(done);
        move(320, 200);
        return brought && polled(0);
    }
    std::unique_ptr<zugtest::Stage> m_stage;
};

TEST_F(FinanceTurn, TheTurnOpensTheMenuWalksEveryPageAndLeaves) {
    std::atomic<bool> over{false};
    std::vector<int> shown;
    std::thread manager([&] {
        EXPECT_TRUE(press(2, [] { return Kredit_Bilder_Geladen(); })) << "Finanzen opens on the credit page";
        EXPECT_EQ(Finanz_Seite, 5);
        for (int page : {2, 3, 4, 6, 7, 5}) {
            if (!Menue_Seite[Menue_Finanzen][page].enabled) continue;
            EXPECT_TRUE(press(page, [page] { return Finanz_Seite == page; })) << "page " << page;
            shown.push_back(page);
        }
        EXPECT_TRUE(until([] { return Kredit_Bilder_Geladen(); }));
        EXPECT_TRUE(press(8, [] { return !Finanz_Seiten_Geladen(); })) << "Haupt@Menu";
        // Back on the main screen the turn time ends the turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Zugzeit_Abgelaufen = 1;
        for (int i = 0; i < 400 && !over; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (i >= 200) {
                if (i == 200) ADD_FAILURE() << "the turn did not end";
                host::headless::injectMouseButton(1, (i & 1) == 0);
            }
        }
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    });
    int16_t opponents[4] = {7, -1, -1, -1};
    int8_t kinds[4] = {3, 0, 0, 0};
    Manager_Zug(0, opponents, kinds);
    over = true;
    manager.join();
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 6, 7, 5})) << "every page of the full club game";
    EXPECT_FALSE(Finanz_Seiten_Geladen());
}

}  // namespace
