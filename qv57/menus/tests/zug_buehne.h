// The turn screen's headless stage, shared by its tests and its benchmark: the default
// installation's pictures and files that a turn shows, written once, and a 640 x 480 headless
// screen with the interface kit loaded as the program loads it.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit2_art.h"
#include "datakit/scratch_dirs.h"
#include "host/headless.h"
#include "host/window.h"
#include "menus/fenster.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"

namespace zugtest {

namespace fs = std::filesystem;

// The pictures of gfx.bin the turn screen, its menus' pages, the kit and the desk show, drawn
// as the default installation draws them; every other number is a small plate.
inline std::vector<datakit::qv57::Picture565> turnPictures() {
    using datakit::qv57::Picture565;
    std::vector<Picture565> pictures(Gfx_Picture_Count, Picture565(2, 2, 0x1234));
    const auto& list = Gfx_Build_List();
    std::vector<int> numbers = {1,   164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 437, 887, 899,
                                913, 914, 915, 916, 511, 512, 513, 514, 444, 445, 819, 820};
    for (int n = 904; n <= 910; ++n) numbers.push_back(n);
    for (int n = 929; n <= 944; ++n) numbers.push_back(n);
    for (int n = 439; n <= 446; ++n) numbers.push_back(n);
    for (int n = 185; n <= 195; ++n) numbers.push_back(n);
    for (int n = 469; n <= 479; ++n) numbers.push_back(n);
    for (int n = 686; n <= 691; ++n) numbers.push_back(n);
    for (int n = 815; n <= 818; ++n) numbers.push_back(n);
    for (int n = 821; n <= 883; ++n) numbers.push_back(n);
    // The bar pieces of the desk's curves, the training marks and the weather symbols.
    for (int n = 82; n <= 153; ++n) numbers.push_back(n);
    numbers.push_back(791);
    // The statistics pages' trophies and headers.
    for (int n : {215, 460, 461}) numbers.push_back(n);
    // The further statistics' strips, symbols and step, and the world maps with their twins.
    for (int n = 458; n <= 468; ++n) numbers.push_back(n);
    for (int n = 802; n <= 813; ++n) numbers.push_back(n);
    numbers.push_back(23);
    // The set-up menu's tactics, pool and training pictures.
    for (int n = 692; n <= 760; ++n) numbers.push_back(n);
    for (int n = 786; n <= 790; ++n) numbers.push_back(n);
    // The newspaper's page, buttons, separator and advertisements.
    for (int n = 480; n <= 491; ++n) numbers.push_back(n);
    // The automation page's table and its ask-button face.
    for (int n : {80, 81}) numbers.push_back(n);
    // The line-up page's pitches, symbols and panel.
    for (int n = 70; n <= 79; ++n) numbers.push_back(n);
    // The 3-D page's option pictures and the settings' display icons.
    for (int n = 24; n <= 36; ++n) numbers.push_back(n);
    for (int n = 158; n <= 161; ++n) numbers.push_back(n);
    // The start menus' boards, dials and buttons.
    for (int n : {155, 156, 157, 902, 903}) numbers.push_back(n);
    for (int n = 447; n <= 456; ++n) numbers.push_back(n);
    for (int n = 675; n <= 685; ++n) numbers.push_back(n);
    for (int n : numbers) {
        const auto& e = list[size_t(n)];
        Picture565 p(e.w, e.h);
        datakit::qv57::drawSheetBackground(p, e.name);
        datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
        pictures[size_t(n)] = std::move(p);
    }
    return pictures;
}

// What the turn screen shows and reads of the default installation, written once.
struct Installation {
    fs::path dir = datakit::scratchDir("qv57-zug", std::to_string(std::random_device{}()));
    bool ok = true;
    Installation() {
        fs::create_directories(dir);
        for (const auto& step : datakit::generatorSteps("qv57"))
            for (const char* name :
                 {"config_and_sounds", "fonts_and_pointers", "grafik_kit_shapes", "turn_screen_files", "statistics_files",
                  "aufstellung_masken"})
                if (step.name == name && !step.run(dir)) {
                    std::fprintf(stderr, "step %s failed\n", name);
                    ok = false;
                }
        // The first crests are enough for the clubs played here.
        ok = ok && datakit::qv57::writeCrestFiles(dir, 12, false);
        ok = ok && datakit::writeFile(dir / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(turnPictures()));
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

/// The headless screen of a turn over the installation copied into the game's folder.
class Stage {
public:
    Stage() {
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        if (!Open_Main_Window(nullptr, 1, Arg_Table)) return;
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        if (!Screen_Open(640, 480, 16) || !Init_Screen_RP() || !Init_RP_Mem(400)) return;
        Screen_Depth = 16;
        Low_Memory_Mode = 0;
        Cache_Off = 1;
        Load_Fonts();
        Load_Pointers();
        Open_Gfx();
        Init_Colours();
        Load_Button_Pics();
        Load_FTasten_Pics();
        Load_Text_Button_Pics();
        Load_Frame_Corners();
        Get_Frame_Pics();
        Load_Wappen_Icons();
        Init_FTasten(FTasten);
        Design_Laden(Make_Path("alle1.hpt", 6));
        Init_Button_States();
        BackgroundRP = Load_Gfx(1);
        Background2RP = Open_Lock_RP(640, 480, 16);
        m_ok = BackgroundRP && Background2RP;
    }
    ~Stage() {
        Free_Wappen_Icons();
        Free_Button_Pics();
        Free_Text_Button_Pics();
        Free_FTasten_Pics();
        Free_Frame_Corners();
        Free_Frame_Pics();
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (*rp) *rp = Free_RP(*rp);
        Free_Pointers();
        Free_Fonts();
        Close_Gfx();
        Free_Screen_RP();
        DD_Release();
        Free_RP_Mem();
        Close_Main_Window();
        m_session.reset();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    bool ok() const { return m_ok; }

private:
    std::unique_ptr<host::headless::Session> m_session;
    bool m_ok = false;
};

}  // namespace zugtest
