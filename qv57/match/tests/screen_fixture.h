// A headless 640 x 480 screen over a new one-manager game for the live match's screens: the
// fonts, crests, text buttons, line-up masks and the match pictures of gfx.bin; clicks and
// pointer moves as the player makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit_art.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/window.h"
#include "match/anzeige.h"
#include "match/tests/area_hash.h"
#include "match/tests/match_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

namespace matchtest {

// Cuts the value Get_Pixel returns to 16 bits, so it compares directly with the 16-bit colours the
// tests expect.
inline uint16_t pixel(RastPort* rp, int x, int y) { return uint16_t(Get_Pixel(rp, x, y)); }

// Counts the pixels of the rectangle that do not have the given colour. The right and lower edges
// are exclusive: at x = 10 and w = 4 columns 10 to 13 are read. A result of 0 means one even area,
// w * h means the colour does not occur, and an empty rectangle gives 0 too.
inline int differing(RastPort* rp, int x, int y, int w, int h, uint16_t colour) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += pixel(rp, i, j) != colour;
    return n;
}

class ScreenTest : public MatchTest {
protected:
    /// Which gfx.bin pictures are drawn as the default installation draws them.
    virtual std::vector<int> pictures() const {
        // These 13 numbers and the 23 from 945 to 967 make 36 real pictures. SetUp calls this
        // method virtually, so a derived fixture can override it to have other pictures drawn; a
        // picture not named here stays a small filler.
        std::vector<int> drawn = {68, 69, 164, 165, 166, 469, 470, 471, 472, 544, 545, 546, 927};
        for (int n = 945; n <= 967; ++n) drawn.push_back(n);
        return drawn;
    }
    // Order matters here: the window comes before the screen, the data files before the calls that
    // load them, and the globals last. A failed ASSERT leaves only SetUp; GoogleTest then skips
    // the test body but still runs TearDown, which therefore has to cope with a half-finished
    // start.
    void SetUp() override {
        MatchTest::SetUp();
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
        // The loop only peeks, with NoRemove, so it ends when Pump_Messages has taken the last
        // waiting message.
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        // The && chain stops at the first step that fails, so the raster ports are not begun
        // without an open screen.
        ASSERT_TRUE(Screen_Open(640, 480, 16) && Init_Screen_RP() && Init_RP_Mem(200));
        // Each picture number needs its entry, because position and number are the same. Pictures
        // that are not drawn become 2 x 2 fillers in 0x1234, which keeps the later numbers in
        // place.
        std::vector<datakit::qv57::Picture565> gfx(Gfx_Picture_Count, datakit::qv57::Picture565(2, 2, 0x1234));
        for (int n : pictures()) {
            const auto& e = Gfx_Build_List()[size_t(n)];
            datakit::qv57::Picture565 p(e.w, e.h);
            datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
            gfx[size_t(n)] = std::move(p);
        }
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(gfx)));
        // Holds the slow generated files in a folder of its own. The random suffix keeps test
        // programs that run side by side apart.
        struct Made {
            std::filesystem::path dir;
            bool ok = true;
            Made()
                : dir(std::filesystem::temp_directory_path() /
                      ("qv57-anzeige-" + std::to_string(std::random_device{}()))) {
                std::filesystem::create_directories(dir);
                // Only three generator steps are run. One that fails is reported and clears ok,
                // but the loop goes on, so a single run names each failing step.
                for (const auto& step : datakit::generatorSteps("qv57"))
                    if (step.name == "fonts_and_pointers" || step.name == "wappen_files" ||
                        step.name == "aufstellung_masken")
                        if (!step.run(dir)) {
                            std::fprintf(stderr, "step %s failed\n", step.name.c_str());
                            ok = false;
                        }
                ok = ok && datakit::writeFile(dir / "grafik" / "alpha1.img", datakit::qv57::alpha1Img());
            }
            // Runs at program exit, as the object is static. The error_code form keeps a failed
            // removal from throwing out of a destructor.
            ~Made() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        };
        // Made by the first test that gets here and reused by the later ones. A failed generation
        // is not tried again, so the check below fails for them as well.
        static const Made made;
        ASSERT_TRUE(made.ok);
        // Merges the shared files into this test's own root, so a test may change its copies.
        // Without overwrite_existing a file already there would be an error.
        std::filesystem::copy(made.dir, m_root,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Open_Gfx();
        Load_Fonts();
        Init_Colours();
        Screen_Depth = 16;
        Load_Wappen_Icons();
        Load_Text_Button_Pics();
        Bar(ScreenRP, 0, 0, 640, 480, 0);
        // Button and pointer state outlives a test within one process, so each test starts with
        // both buttons up and the pointer at 320, 200.
        host::headless::injectMouseButton(0, false);
        host::headless::injectMouseButton(1, false);
        Pointer.hot_x = 320;
        Pointer.hot_y = 200;
        // Zeroed before the two calls that follow, so that they start from the same contents in
        // each test and nothing they store is wiped again.
        std::memset(&Anzeige_Tafel, 0, sizeof Anzeige_Tafel);
        Anzeige_Zuruecksetzen();
        Anzeige_Flaechen_Anlegen();
        Praesentation_Laeuft = 0;
        Torszenen_Fenster = 0;
        Anzeige_Halten = 0;
        Spielfunktionen[24] = Spielfunktionen[25] = 0;
        // Tables come in without a transition (the settings' first values) unless a test asks.
        Spielfunktionen[6] = Spielfunktionen[7] = 1;
        Spielfunktionen[8] = 0;
    }
    // Releases in roughly the reverse order of SetUp: first what was loaded or drawn, then the
    // screen, its memory and the window, and the headless session after them. The base fixture
    // comes last.
    void TearDown() override {
        host::headless::injectMouseButton(0, false);
        host::headless::injectMouseButton(1, false);
        Anzeige_Freigeben();
        Free_Text_Button_Pics();
        Free_Wappen_Icons();
        // Only ports that exist are freed, and the pointer takes Free_RP's return value, so the
        // global does not keep the old address for the next test.
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (*rp) *rp = Free_RP(*rp);
        Free_Fonts();
        Close_Gfx();
        Free_Screen_RP();
        DD_Release();
        Free_RP_Mem();
        Close_Main_Window();
        m_session.reset();
        MatchTest::TearDown();
    }
    // Does nothing unless HOST_SCREENSHOT_DIR is set, so normal runs write no pictures. It waits
    // for one vertical blank before it saves the screen.
    static void keep(const std::string& name) {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir) return;
        Wait_Vbl(1);
        host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    }
    // Sets the program's own pointer position as well as the injected one, so both agree. The
    // button stays down until release() is called, which lets a test look at the pressed state.
    static void click(int x, int y, int button = 0) {
        Pointer.hot_x = x;
        Pointer.hot_y = y;
        host::headless::injectMouseMove(x, y);
        host::headless::injectMouseButton(button, true);
    }
    static void release() { host::headless::injectMouseButton(0, false), host::headless::injectMouseButton(1, false); }
    static void move(int x, int y) {
        Pointer.hot_x = x;
        Pointer.hot_y = y;
        host::headless::injectMouseMove(x, y);
    }
    std::unique_ptr<host::headless::Session> m_session;
};

}  // namespace matchtest
