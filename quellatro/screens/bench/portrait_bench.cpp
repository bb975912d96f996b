// Portraits: composing one against acquiring one from the cache, per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "datakit/generator.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "map/entity.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"

namespace {

// The smaller setting portraits need: face data, a session, a window, a device and the face set,
// with no city or window manager. The constructor builds them in order of dependence.
struct Screen {
    std::filesystem::path dir;
    std::unique_ptr<host::headless::Session> session;
    host::Window* window = nullptr;
    std::unique_ptr<CDisplayDevice> device;
    std::unique_ptr<CFaceSet> set;
    Screen() {
        dir = std::filesystem::temp_directory_path() / ("q-faces-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "people_tables" || step.name == "faces") step.run(dir);
        // Set before the face set loads, because the paths given to Load are relative.
        host::setInstallDir(dir.string());
        host::setCurrentDirectory("C:\\");
        session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        window = host::createWindow(desc);
        g_hMainWindow = window;
        device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = device.get();
        device->InitMode(window, 800, 600);
        device->SetResolution(800, 600);
        set = std::make_unique<CFaceSet>(window);
        set->Load("graphics\\Interface\\800\\Heads.dat", "graphics\\Interface\\800\\", 80, 80);
    }
    ~Screen() {
        // The face set goes first, while the device and the window it was made with still exist.
        set.reset();
        g_pDisplayDevice = nullptr;
        device.reset();
        g_hMainWindow = nullptr;
        host::destroyWindow(window);
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Packs the id into separate bit fields of the status, so an id gives the same person in each run.
// The remainder by 36 is at most 35 and fits below bit 6. For id 7 the parts are 7, 192, 768, 2048
// and 4096, together 7111.
CEntity Person(int32_t id) {
    CEntity p;
    p.m_Kind = 28;
    p.m_Id = id;
    p.m_Status = static_cast<uint32_t>(id % 36 | (id % 4) << 6 | (id % 4) << 8 | (id % 2) << 11 | (id % 3) << 12);
    return p;
}

}  // namespace

// A new portrait is made in each pass, so its construction and destruction are timed along with
// the composing.
static void ComposePortrait(benchmark::State& state) {
    Screen screen;
    CEntity p = Person(7);
    for (auto _ : state) {
        CPortrait portrait;
        portrait.Compose(screen.window, &p, screen.set.get());
        // Keeps the compiler from dropping work whose result is not used.
        benchmark::DoNotOptimize(portrait.GetSprite());
    }
    // kIsRate divides the count by the elapsed time: 5000 passes in half a second show as 10000
    // portraits per second.
    state.counters["portraits"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ComposePortrait);

static void AcquireCachedPortrait(benchmark::State& state) {
    Screen screen;
    CEntity p = Person(7);
    // One acquire and release before the loop gets the first composing out of the timing, so the
    // loop measures a portrait the set already has.
    screen.set->ReleasePortrait(screen.set->AcquirePortrait(&p));
    for (auto _ : state) {
        CPortrait* portrait = screen.set->AcquirePortrait(&p);
        // The release in each pass pairs with its acquire, so no holds pile up over the run.
        screen.set->ReleasePortrait(portrait);
        benchmark::DoNotOptimize(portrait);
    }
    state.counters["portraits"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(AcquireCachedPortrait);
