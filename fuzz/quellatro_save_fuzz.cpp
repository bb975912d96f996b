// Whole saved games: a new game of the generated data set is saved and decoded at start; an
// input's chunks take the place of that save's and the whole is loaded by city::Load into the
// running city, which is ticked when it loaded. The next load frees what the last one made. The
// chunks go to the loader as read, without packing them into a file first.
// runs: 35
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quellatro_game.h"

namespace {

std::vector<uint8_t>& Base() {
    static std::vector<uint8_t> base = [] {
        city& c = fuzz::game();
        return c.m_ppCells && c.Save("F:\\built.sav") ? fuzz::decodedStream("F:\\built.sav") : std::vector<uint8_t>{};
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::addChunkSeeds(fuzz::corpusFolder(*argc, *argv), "built-game", Base());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    city& c = fuzz::game();
    CChunkFile file;
    if (Base().empty() || !fuzz::mergeInput(Base(), data, size, file)) return 0;
    if (c.LoadChunks(file) == 1)
        for (int i = 0; i < 2; ++i) c.Tick();
    host::headless::clearMessageBoxes();
    return 0;
}
