// The window manager's frame on the management layer: 40 framed windows, each with a dirty
// rectangle to restore every frame, over the loading picture. Reports frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "datakit/generator.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

// Only the body of the state loop is timed. Each pass dirties one 52 by 40 rectangle in every
// window, moves the pointer, runs UpdateWindows and flips; the set-up and teardown around it stay
// out of the figure.
static void UpdateWindowsLayer1(benchmark::State& state) {
    // The random suffix keeps two runs at the same time from sharing, and then deleting, one
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("q-ui-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    for (const auto& step : datakit::generatorSteps("quellatro"))
        if (step.name == "gfx_fonts" || step.name == "gfx_pictures" || step.name == "gfx_window_sprites") step.run(dir);
    host::setInstallDir(dir.string());
    host::setCurrentDirectory("C:\\");
    auto session = std::make_unique<host::headless::Session>();
    host::WindowDesc desc;
    desc.title = "Quellatro";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
    host::Window* window = host::createWindow(desc);
    g_hMainWindow = window;
    auto device = std::make_unique<CDisplayDevice>();
    g_pDisplayDevice = device.get();
    device->InitMode(window, 800, 600);
    device->SetResolution(800, 600);
    device->SetOptions(0, 0);
    InitWindowManager(0);
    LoadWindowSprites(window);
    SetBackgroundBitmap(window, GetLoadingScreenBitmap());
    SetWindowLayer(1);
    for (int i = 0; i < 40; ++i) {
        // Eight columns 96 pixels apart hold windows 120 wide, so neighbours in a row overlap by
        // 24 pixels, while rows 110 apart leave 20 free. The last window, i = 39, starts at (672,
        // 440) and ends at (792, 530), still inside 800 by 600.
        const int index = CreateGameWindow(nullptr, 14, (i % 8) * 96, (i / 8) * 110, 120, 90, -1);
        GetWindowAt(index)->SetCaption("Window", 255, 1);
    }
    int frame = 0;
    for (auto _ : state) {
        // The windows are addressed by index 0 to 39, which relies on the fresh window manager
        // having handed out those indexes.
        for (int i = 0; i < 40; ++i) {
            CWindow* w = GetWindowAt(i);
            w->AddDirtyRect(host::Rect{w->m_nX + 8, w->m_nY + 20, w->m_nX + 60, w->m_nY + 60});
            w->m_bRestoreBack = 1;
        }
        // MouseX runs from 100 to 599 and starts again, so successive frames never see the pointer
        // in the same place.
        MouseX = 100 + (frame++ % 500);
        UpdateWindows();
        device->Flip();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Teardown runs against the order of creation: the windows go while the device still exists,
    // and the host window goes before its session.
    ShutdownWindowManager();
    g_pDisplayDevice = nullptr;
    device.reset();
    g_hMainWindow = nullptr;
    host::destroyWindow(window);
    session.reset();
    // With an error code, a failed removal is ignored instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(UpdateWindowsLayer1)->Unit(benchmark::kMillisecond);
