// The 3-D kit's files: models, actor trees, material libraries, pixel maps, shade tables and the
// palette, each reader given the same input (each refuses what is not its own kind).
// seeds: *.MOD *.ACT *.C8 *.15 *.8 *.pal
// runs: 4000
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "host/files.h"
#include "host/scene3d.h"
#include "host/scene3d_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace s3d = host::scene3d;
    static const bool ready = [] {
        host::setInstallDir(fuzz::scratch().dir().string());
        return true;
    }();
    (void)ready;
    fuzz::scratch().write("input.bin", data, size);
    s3d::startKit();
    s3d::loadModels("input.bin");
    s3d::loadActors("input.bin");
    s3d::loadMaterials("input.bin");
    s3d::loadPixelMap15("input.bin");
    s3d::loadPixelMaps8("input.bin");
    s3d::loadShadeTable("input.bin");
    s3d::Palette palette;
    s3d::loadPalette("input.bin", palette);
    s3d::stopKit();
    return 0;
}
