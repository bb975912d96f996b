// Drawing the management screens: one frame of CGameScreen::Draw on the busiest page pair, the
// lieutenants page with its follower card, the order card and the skill list beside it, at 1024
// wide. The time per iteration is the milliseconds of a frame's pages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "city/city.h"
#include "datakit/generator.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "map/people.h"
#include "screens/game_screen.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

namespace {

// Everything a game screen needs to draw without a real desktop: generated art, a headless
// session, a window, a display device and a small world. The people are members of the desk, and
// the city, the leader and the lieutenant point to them, so the destructor must undo those links
// before the members go.
struct Desk {
    std::filesystem::path dir;
    std::unique_ptr<host::VirtualClock> clock;
    std::unique_ptr<host::headless::Session> session;
    host::Window* window = nullptr;
    std::unique_ptr<CDisplayDevice> device;
    city world;
    CGangLeader leader;
    CLieutenant lieutenant;
    CGangster followers[3];
    CGameScreen* screen = nullptr;
    int index = -1;

    Desk() {
        // The random suffix keeps runs at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("q-draw-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        // Runs only the named steps, in the generator's own order rather than the order of the
        // names.
        for (const auto& step : datakit::generatorSteps("quellatro"))
            for (const char* name : {"gfx_control_sprites", "gfx_fonts", "gfx_palette", "gfx_pictures",
                                     "gfx_window_sprites", "help_texts", "people_tables", "faces", "interface_art"})
                if (step.name == name) step.run(dir);
        // Has to follow the generation and precede the sprite loading below, so that the art is
        // looked for in the new folder.
        host::setInstallDir(dir.string());
        host::setCurrentDirectory("C:\\");
        clock = std::make_unique<host::VirtualClock>(100000);
        session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        window = host::createWindow(desc);
        g_hMainWindow = window;
        device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = device.get();
        device->InitMode(window, 1024, 768);
        device->SetResolution(1024, 768);
        InitWindowManager(0);
        LoadWindowSprites(window);
        SetWindowLayer(1);
        world.m_pPlayerGang = &leader;
        world.m_Gangs[0] = &leader;
        // The city and its people are in place before the screen is created and its panels are
        // set.
        g_pCity = &world;
        lieutenant.m_Kind = 31;
        leader.m_Lieutenants.AddUnique(&lieutenant);
        for (CGangster& f : followers) {
            f.m_Kind = 28;
            lieutenant.m_Followers.AddUnique(&f);
        }
        index = CreateGameWindow(window, 13, 0, 0, 1024, 768, -1);
        // The cast is unchecked, so it holds only while window type 13 is a CGameScreen.
        screen = static_cast<CGameScreen*>(GetWindowAt(index));
        screen->SetPanelMode(3, 5);
        screen->m_nLeftSlot = 0;
        CRosterSlot& s = screen->m_Roster[0];
        // The selection is kept twice, as an index in the slot and as a flag on the follower; both
        // are set to agree.
        s.m_nSelectedFollower = 0;
        s.m_Followers[0].m_bSelected = 1;
        screen->m_OrderOverlay.m_bShowsCard = 1;
        screen->m_OrderOverlay.m_bFullCard = 1;
        screen->m_nFramesDrawn = 2;
    }
    // Takes things down roughly in reverse: the screen before the window manager, the device
    // before its window, and the session after both.
    ~Desk() {
        if (index >= 0) DestroyWindowAt(index);
        ShutdownWindowManager();
        // The leader is declared after the world and so is destroyed first. Clearing the gang
        // slots keeps the city's destructor from meeting a dead leader there.
        for (CGangLeader*& g : world.m_Gangs) g = nullptr;
        leader.m_Lieutenants.RemoveAll();
        lieutenant.m_Followers.RemoveAll();
        g_pCity = nullptr;
        g_pDisplayDevice = nullptr;
        device.reset();
        g_hMainWindow = nullptr;
        host::destroyWindow(window);
        session.reset();
        clock.reset();
        // The error code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The desk is built before the loop, so generating and loading the art are not in the measured
// time.
void BM_DrawBusiestPages1024(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) desk.screen->Draw();
    state.SetLabel("lieutenants with follower card and order card, skill list");
}
BENCHMARK(BM_DrawBusiestPages1024)->Unit(benchmark::kMillisecond);

}  // namespace
