// The goal scene's playback: milliseconds per picture (render, shadow pass, darkening and the
// copy of the buffer) at full, half-width and half-size resolution, and per AniLoad of a
// recorded play.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datakit/qv57/scene3d_data.h"
#include "host/files.h"
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_spur.h"
#include "match/szene_standard.h"
#include "match/szene_wiedergabe.h"
#include "menus/einstellungen.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"

namespace {

// Measures the playback of a goal scene on generated 3D data in a temporary directory. World is
// the shared ground of both benchmarks: it points the install directory and the path table at the
// data, opens the memory manager and turns digital sound off, and it ends the scene before closing
// the memory manager. BM_Picture renders one standing frame again and again at a chosen
// resolution, while BM_AniLoad loads a hand-made recording each time.
struct World {
    std::filesystem::path root;
    World() {
        root = std::filesystem::temp_directory_path() / ("qv57_playback_bench_" + std::to_string(std::random_device{}()));
        datakit::qv57::writeScene3dData(root);
        host::setInstallDir(root.string());
        std::snprintf(Dir_Table[15], sizeof Dir_Table[15], "C:");
        M_Init(16000000, 16000000, 0);
        NoDigiSound = 1;
    }
    ~World() {
        End_Scene();
        M_Exit();
        std::filesystem::remove_all(root);
    }
};
// Built at the first call and kept until the program ends, so both benchmarks share one memory
// manager.
World& world() {
    static World w;
    return w;
}

/// A recorded play of twelve snapshots, the ball passed along the home team and shot at goal.
std::vector<uint8_t> recording() {
    // A head of 708 bytes whose bytes 2 and 3 hold that length, low byte first. Twelve snapshots
    // of 245 bytes and four closing bytes follow, 3652 bytes in all.
    std::vector<uint8_t> b(708, 0);
    b[2] = 708 & 255, b[3] = 708 >> 8;
    for (int n = 0; n < 12; ++n) {
        uint8_t r[245] = {};
        // The first coordinates lie at 0 to 22 and the second ones 23 places further on: home
        // team, away team, then the ball at 22 and 45.
        for (int i = 0; i < 11; ++i) {
            r[i] = uint8_t(6 + 2 * i + n), r[23 + i] = uint8_t(2 + 2 * i);
            r[11 + i] = uint8_t(7 + 2 * i + n), r[34 + i] = uint8_t(3 + 2 * i);
        }
        r[0] = 3, r[23] = 12, r[11] = 40, r[34] = 12;
        // The ball takes the place of player 1 to 10 in turn; snapshots 10 and 11 are back at
        // players 1 and 2.
        const int carrier = 1 + n % 10;
        r[22] = r[carrier], r[45] = r[23 + carrier];
        // Names the carrier of the snapshot before, counted from one: snapshot 1 stores 2 for
        // player 1.
        if (n > 0) r[46] = uint8_t(1 + 1 + (n - 1) % 10), r[47] = 1;
        b.insert(b.end(), r, r + 245);
    }
    for (uint8_t v : {uint8_t(255), uint8_t(254), uint8_t(255), uint8_t(3)}) b.push_back(v);
    return b;
}

void BM_Picture(benchmark::State& state) {
    world();
    // All options are cleared first, so that exactly one of the three resolution switches is on.
    std::fill(std::begin(Szenen_Optionen), std::end(Szenen_Optionen), 0);
    Szenen_Optionen[state.range(0)] = 1;  // the resolution
    Szenen_Optionen[3] = Szenen_Optionen[6] = Szenen_Optionen[12] = 1;
    Init_Scene(Dir_Table[15]);
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    Show_Stadium_Parts();
    Load_Scene_Textures();
    Szene_Elfmeter(1, 1, 4095, 4095);
    // The frame stays at 40 for all iterations, so the time is that of drawing and not of moving
    // the play on.
    Scene_State.current_frame = 40;
    Ani_Place(40);
    for (auto _ : state) {
        Render_Frame();
        Darken_Shadowed(reinterpret_cast<uint16_t*>(Scene.colour->pixels),
                        reinterpret_cast<const uint16_t*>(Scene.shadow_buffer->pixels), Scene.width * Scene.height, 60);
        benchmark::DoNotOptimize(Scene.colour->pixels[0]);
    }
    state.SetLabel(std::to_string(Scene.width) + " x " + std::to_string(Scene.height));
    AniUnload();
    End_Scene();
}
BENCHMARK(BM_Picture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_AniLoad(benchmark::State& state) {
    world();
    const std::vector<uint8_t> rec = recording();
    for (auto _ : state) {
        // The same seed before each load keeps any random choices in it equal from one iteration
        // to the next.
        Lcg_State = 99;
        benchmark::DoNotOptimize(AniLoad(rec.data(), int32_t(rec.size())));
    }
    AniUnload();
}
BENCHMARK(BM_AniLoad)->Unit(benchmark::kMillisecond);

}  // namespace
