// Packed and chunk files (the saved games, world files and packed tables), the byte-run blocks
// of network messages and the bit grids inside them.
// seeds: *.dat *.sav *.wld
// runs: 5000
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/chunk_file.h"
#include "foundation/packed_file.h"
#include "fuzz_input.h"
#include "host/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        host::setInstallDir(fuzz::scratch().dir().string());
        return true;
    }();
    (void)installed;
    fuzz::scratch().write("input.dat", data, size);

    char name[] = "input.dat";
    CPackedFile packed;
    packed.Load(name, 0);
    CChunkFile chunks;
    if (chunks.Load(name, 0))
        for (int id = 0; id < CHUNK_ID_COUNT; ++id)
            if (chunks.SelectChunk(static_cast<uint8_t>(id))) {
                CBitGrid grid;
                grid.Load(&chunks);
            }

    CBuffer raw;
    raw.SetData(data, static_cast<uint32_t>(size));
    CBitGrid grid;
    grid.Load(&raw);
    std::vector<uint8_t> out(1 << 16);
    RunLengthUnpack(data, static_cast<uint32_t>(size), out.data(), static_cast<uint32_t>(out.size()));
    return 0;
}
