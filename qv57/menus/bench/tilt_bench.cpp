// One tilted draw of the start screen's portrait pose onto a 640 x 480 picture, set-up and
// freeing of the buffers included as the screen does them.
#include <benchmark/benchmark.h>

#include "menus/tilt.h"
#include "platform/display/rastport.h"
#include "platform/system/memory.h"

namespace {

struct Setup {
    Setup() {
        M_Init(12000000, 12000000, 0);
        Init_RP_Mem(10);
        target = Open_Lock_RP(640, 480, 16);
        picture = Open_Lock_RP(256, 256, 16);
        auto* p = reinterpret_cast<uint16_t*>(picture->bitmap->plane);
        for (int i = 0; i < 256 * 256; ++i) p[i] = uint16_t(i % 7 ? i * 31 : 0);
    }
    RastPort *target, *picture;
};

void BM_TiltedDraw(benchmark::State& state) {
    static Setup s;
    for (auto _ : state) {
        Init_Tilt(&Tilt_Square);
        Set_Tilt_Offset(188, 232, 202);
        Set_Tilt_Angles(7, -8, -6);
        Draw_Tilted_Picture(s.target, s.picture);
        Free_Tilt();
        benchmark::DoNotOptimize(s.target->bitmap->plane[0]);
    }
}
BENCHMARK(BM_TiltedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
