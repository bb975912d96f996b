// The strategy game's pictures read from files: 256-colour BMP files and the people's sprite
// banks (looks, animations and part images).
// seeds: *.bmp PeopleSprites*.dat
// runs: 2000
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "host/files.h"
#include "shell/bmp.h"
#include "shell/sprite_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        host::setInstallDir(fuzz::scratch().dir().string());
        return true;
    }();
    (void)installed;
    fuzz::scratch().write("input.bmp", data, size);
    fuzz::scratch().write("input.dat", data, size);

    CBMP picture("input.bmp");
    host::PaletteEntry palette[256];
    if (picture.GetPixels()) picture.GetPalette(palette);
    CSpriteBank bank;
    if (bank.Load("input.dat")) {
        for (int32_t n = 0; n < 16; ++n) bank.GetSprite(n);
        bank.GetLook(0);
    }
    return 0;
}
