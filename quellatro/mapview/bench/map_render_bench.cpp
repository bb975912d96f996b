// The map renderer on a whole city laid by the map builder, with its people, vehicles, a tile
// effect and a damaged building: a full-screen frame at each screen size, normal and turned,
// and a frame of small dirty rectangles (a few people's pictures), in milliseconds per frame
// and frames per second, with the share of cells the blitters wrote by copy-where-zero.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "mapview/tests/render_world.h"

namespace {

void Report(benchmark::State& state, const city& c, double seconds) {
    const double frames = double(state.iterations());
    state.counters["ms per frame"] = benchmark::Counter(seconds * 1000.0 / frames);
    state.counters["frames per s"] = benchmark::Counter(frames / seconds);
    const double all = double(c.m_Render.m_PlainCells + c.m_Render.m_ZeroCopyCells);
    state.counters["copy-where-zero share"] = benchmark::Counter(all ? double(c.m_Render.m_ZeroCopyCells) / all : 0.0);
}

void BM_FullScreenFrame(benchmark::State& state) {
    const int width = int(state.range(0)), turned = int(state.range(1));
    const int height = width == 640 ? 480 : width == 800 ? 600 : 768;
    RenderWorld w(width, height, 11);
    if (!w.ok()) {
        state.SkipWithError("the city could not be built");
        return;
    }
    w.Populate();
    const CMapPos centre = w.Centre();
    w.DrawScreen(centre, turned);
    w.world().m_Render.m_PlainCells = w.world().m_Render.m_ZeroCopyCells = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) w.DrawScreen(centre, turned);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, w.world(), seconds);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + (turned ? " turned" : " normal"));
}
BENCHMARK(BM_FullScreenFrame)
    ->Args({640, 0})->Args({640, 1})->Args({800, 0})->Args({800, 1})->Args({1024, 0})->Args({1024, 1})
    ->Unit(benchmark::kMillisecond);

// The rectangles a frame of walking people dirties: one 48 x 80 box around each hit rectangle
// of the first redraw.
void BM_DirtyRectanglesFrame(benchmark::State& state) {
    RenderWorld w(640, 480, 11);
    if (!w.ok()) {
        state.SkipWithError("the city could not be built");
        return;
    }
    w.Populate();
    const CMapPos centre = w.Centre();
    w.DrawScreen(centre, 0);
    std::vector<host::Rect> boxes;
    for (const CHitRect& h : w.world().m_Render.m_HitRects) {
        const host::Rect r{h.Left() - 8, h.Top() - 8, h.Left() + 40, h.Top() + 72};
        boxes.push_back(r);
    }
    int32_t a = 0, b = 0;
    RenderWorld::OriginFor(centre, 640, 480, 0, &a, &b);
    w.world().m_Render.m_PlainCells = w.world().m_Render.m_ZeroCopyCells = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const host::Rect& r : boxes) {
            CRegion one;
            one.Set(r);
            w.world().RedrawMapRegion(a, b, 0, 0, 640, 480, &one, 1, 0);
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, w.world(), seconds);
    state.counters["rectangles"] = benchmark::Counter(double(boxes.size()));
}
BENCHMARK(BM_DirtyRectanglesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
