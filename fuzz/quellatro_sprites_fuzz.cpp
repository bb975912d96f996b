// The strategy game's sprite sets (.spr): read into surfaces, drawn clipped at the screen's
// edges, with hit masks built and tested.
// seeds: *.spr
// runs: 2000
#include <cstddef>
#include <cstdint>

#include "quellatro_setup.h"
#include "shell/sprite_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quellatroSetup();
    fuzz::scratch().write("input.spr", data, size);
    CSpriteSet set("input.spr");
    const host::Rect screen{0, 0, 640, 480};
    const int32_t n = set.GetCount() < 8 ? set.GetCount() : 8;
    set.BuildHitMasks();
    host::Rect all{};
    for (int32_t i = 0; i < n; ++i) {
        set.Draw(630, 475, i, screen);
        set.Draw(-3, -2, i, screen);
        set.DrawClipped(620, 10, i, host::Rect{600, 0, 640, 40});
        set.UnionBounds(i, all);
        set.HitTest(0, 0, i, set.GetOffsetX(i) + set.GetWidth(i) - 1, set.GetOffsetY(i) + set.GetHeight(i) - 1);
        set.HitTest(0, 0, i, set.GetOffsetX(i), set.GetOffsetY(i));
    }
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    set.RemapAll(table);
    set.Load();
    return 0;
}
