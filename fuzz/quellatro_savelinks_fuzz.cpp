// The links of a whole saved game: a new game of the generated data set is saved and decoded at
// start, and the references of its reference chunk that name an object of the game are found.
// An input is a list of edits, each five bytes: which of those references, and what it names
// instead (any object of the game, the one the reference before names, none, an id nobody has or
// a raw value);
// the edited game is loaded into the running city, which is ticked when it loaded.
// runs: 400
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quellatro_game.h"

namespace {

struct Links {
    std::vector<uint8_t> base;
    std::vector<uint32_t> at;  // offsets in chunk 12 of the ids that name an object
    std::vector<int32_t> ids;  // the ids named there, in their order
};

uint32_t Word(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Links& Base() {
    static Links links = [] {
        Links l;
        city& c = fuzz::game();
        if (!c.m_ppCells || !c.Save("F:\\built.sav")) return l;
        l.base = fuzz::decodedStream("F:\\built.sav");
        CChunkFile file;
        if (!fuzz::importStream(l.base.data(), l.base.size(), file) || !file.SelectChunk(12)) return l;
        const CChunk* refs = file.GetCurrentChunk();
        // A reference is a present flag 1 and the id; the ids the game knows are its links.
        for (uint32_t i = 0; i + 8 <= refs->m_Size; i += 4) {
            if (Word(refs->m_Data + i) != 1) continue;
            const int32_t id = static_cast<int32_t>(Word(refs->m_Data + i + 4));
            if (id > 0 && c.FindObjectById(id)) {
                l.at.push_back(i + 4);
                l.ids.push_back(id);
            }
        }
        return l;
    }();
    return links;
}

}  // namespace

// Seeds of one to eight edits, so that the inputs are long enough for edits from the start.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::filesystem::path corpus = fuzz::corpusFolder(*argc, *argv);
    for (int n = 1; n <= 8; ++n) {
        std::vector<uint8_t> edits;
        for (int e = 0; e < n; ++e)
            for (int b = 0; b < 5; ++b) edits.push_back(static_cast<uint8_t>(37 * n + 11 * e + 5 * b));
        fuzz::addSeed(corpus, "edits-" + std::to_string(n), edits);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    city& c = fuzz::game();
    Links& l = Base();
    if (l.base.empty() || l.at.empty()) return 0;
    CChunkFile file;
    if (!fuzz::importStream(l.base.data(), l.base.size(), file) || !file.SelectChunk(12)) return 0;
    CChunk* refs = file.GetCurrentChunk();
    for (size_t e = 0; e + 5 <= size && e < 5 * 64; e += 5) {
        const size_t which = (size_t(data[e]) | size_t(data[e + 1]) << 8) % l.at.size();
        const uint32_t pick = uint32_t(data[e + 3]) | uint32_t(data[e + 4]) << 8;
        // Any object of the game, the one the reference before names (often its owner), none, an
        // id nobody has, or a raw value.
        const uint8_t kind = data[e + 2] % 5;
        const uint32_t value = kind == 0   ? static_cast<uint32_t>(l.ids[pick % l.ids.size()])
                               : kind == 1 ? static_cast<uint32_t>(l.ids[which > 0 ? which - 1 : 0])
                               : kind == 2 ? 0u
                               : kind == 3 ? 0x7FFFFFF0u + (pick & 15)
                                           : pick | uint32_t(data[e + 2]) << 16;
        for (int i = 0; i < 4; ++i) refs->m_Data[l.at[which] + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    if (c.LoadChunks(file) == 1)
        for (int i = 0; i < 3; ++i) c.Tick();
    host::headless::clearMessageBoxes();
    return 0;
}
