// Speed of the full-screen picture operations at 640x480 against a plain copy of the same
// bytes, so the figures say how close the kernels come to the memory's speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/headless.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/system/shell.h"

namespace {

// Times full-screen copies and blends at 640x480 and reports bytes per second beside a plain
// memcpy. The benchmarks that need pictures call setup() before their timed loop, so start-up cost
// stays out of the figures. They share one Setup: a, b and alpha are filled once as inputs, and t
// or ScreenRP takes the result.
struct Setup {
    Setup() : session(host::AppConfig{"qv57", host::CodePage::Dos437}) {
        M_Init(12000000, 12000000, 0);
        Open_Main_Window(nullptr, 1, Arg_Table);
        Screen_Open(640, 480, 16);
        Init_Screen_RP();
        Init_RP_Mem(100);
        a = Open_Lock_RP(640, 480, 16);
        b = Open_Lock_RP(640, 480, 16);
        t = Open_Lock_RP(640, 480, 16);
        alpha = Open_Lock_RP(640, 480, 8);
        auto* pa = reinterpret_cast<uint16_t*>(a->bitmap->plane);
        auto* pb = reinterpret_cast<uint16_t*>(b->bitmap->plane);
        for (int i = 0; i < 640 * 480; ++i) {
            // The cast keeps the low 16 bits, so the pattern wraps: i = 9363 gives 65541, stored
            // as 5.
            pa[i] = static_cast<uint16_t>(i * 7);
            // Every fifth pixel is 0 and the rest vary, so b mixes zero and non-zero pixels: i = 4
            // gives 52, i = 5 gives 0.
            pb[i] = static_cast<uint16_t>(i % 5 ? i * 13 : 0);
            // Runs through 0 to 16 and starts again.
            alpha->bitmap->plane[i] = static_cast<uint8_t>(i % 17);
        }
    }
    // The screen's surfaces go before the display that holds them (the statics' order at exit).
    ~Setup() { DD_Release(); }
    // As a member it is built before the constructor's body runs and destroyed after ~Setup has
    // called DD_Release.
    host::headless::Session session;
    RastPort *a, *b, *t, *alpha;
};

Setup& setup() {
    // Built on the first call and reused by later ones; BM_Memcpy does not call it.
    static Setup s;
    return s;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> src(640 * 480 * 2, 1), dst(640 * 480 * 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // Stops the compiler from dropping copies whose result is not read.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_Memcpy);

void BM_Blit_Memory(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) Blit(s.a, 0, 0, 640, 480, s.t, 0, 0);
    // One 16-bit picture per iteration, 614400 bytes, the same amount as BM_Memcpy copies, so the
    // rates compare directly.
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_Blit_Memory);

void BM_Blit_Screen(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) Blit(s.a, 0, 0, 640, 480, ScreenRP, 0, 0);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_Blit_Screen);

void BM_Blende(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) Blende(s.a, s.b, s.t, 0, 0, static_cast<int32_t>(state.range(0)), 11);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
// Registers two runs, one with range(0) as 0 and one as 2.
BENCHMARK(BM_Blende)->Arg(0)->Arg(2);

void BM_Alpha_Blend(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) Alpha_Blend(s.alpha, s.a, s.b, s.t);
    // Counts one 16-bit picture, so the other pictures passed to the call are not in the figure.
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_Alpha_Blend);

}  // namespace
