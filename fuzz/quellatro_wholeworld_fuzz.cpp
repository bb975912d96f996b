// Whole world files past the economy tables: the data set's first scenario is decoded at start;
// an input's chunks take the place of its chunks and the whole is loaded by the world loader
// into a city built from the generated installation, whose tables it reads. The chunks go to the
// loader as read, without packing them into a file first.
// runs: 50
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "quellatro_game.h"

namespace {

std::vector<uint8_t>& Base() {
    static std::vector<uint8_t> base = [] {
        fuzz::game();
        host::FileFinder finder;
        host::FindData found;
        if (!finder.findFirst("Scenarios\\*.*", found)) return std::vector<uint8_t>{};
        do {
            std::vector<uint8_t> bytes = fuzz::decodedStream(std::string("Scenarios\\") + found.name);
            if (!bytes.empty()) return bytes;
        } while (finder.findNext(found));
        return std::vector<uint8_t>{};
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::addChunkSeeds(fuzz::corpusFolder(*argc, *argv), "scenario", Base());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    city& c = fuzz::game();
    CChunkFile file;
    if (Base().empty() || !fuzz::mergeInput(Base(), data, size, file)) return 0;
    c.LoadWorldChunks(file);
    host::headless::clearMessageBoxes();
    return 0;
}
