// The whole-save and whole-world targets' game: the generated installation scripts/fuzz names
// in FUZZ_DATA (without it the loads stop at the first table they miss), the headless display,
// and a new city built from a fixed seed. An input is a decoded chunk stream (the chunk list of
// a saved game or world file before packing), so that mutations reach the records rather than
// the packing. Its chunks replace those of a base file, a real one whose other chunks stay (the
// map's cells alone are larger than an input may be); the result goes to the loader as a read
// file's chunks. The seeds are the base's chunks, one by one and all
// the small ones together.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "city/city.h"
#include "foundation/chunk_file.h"
#include "foundation/random.h"
#include "fuzz_input.h"
#include "host/files.h"
#include "host/headless.h"
#include "quellatro_setup.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

namespace fuzz {

/// The city the inputs are loaded into, built once as a new game.
inline city& game() {
    static city* world = [] {
        const char* data = std::getenv("FUZZ_DATA");
        const std::string install = data ? std::string(data) + "/quellatro" : scratch().dir().string();
        host::setInstallDir(install);
        host::mapDrive('F', scratch().dir().string(), host::DriveType::Fixed);
        host::Window* window = quellatroWindow();
        LoadConstants();
        PreparePools();
        city* c = new city(window);
        g_pCity = c;
        c->m_Names.Load();
        GameRandomSeed(19290214);
        if (c->LoadMapGraphics() && c->NewCity("Data\\economics.txt"))
            c->LoadStreetNames("Data\\street.ver", "Data\\street.hor");
        return c;
    }();
    return *world;
}

/// The decoded chunk stream of a packed chunk file; empty when it is none.
inline std::vector<uint8_t> decodedStream(const std::string& dosPath) {
    CChunkFile file;
    std::string name = dosPath;
    CBuffer out;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!file.Load(name.data(), 0) || !file.ExportTo(&out) || !out.GetData(&bytes, &size)) return {};
    return std::vector<uint8_t>(bytes, bytes + size);
}

/// Reads a decoded chunk stream into a chunk file; false when its list does not hold.
inline bool importStream(const uint8_t* data, size_t size, CChunkFile& file) {
    CBuffer in;
    in.SetData(data, static_cast<uint32_t>(size));
    return file.ImportFrom(&in) == 1;
}

/// A chunk's bytes in place of what the file's chunk of that id held.
inline void replaceChunk(CChunkFile& file, const CChunk& with) {
    if (!file.SelectChunk(with.m_Id)) {
        file.AddChunk(with.m_Id);
        file.SelectChunk(with.m_Id);
    }
    CChunk* c = file.GetCurrentChunk();
    c->m_Size = c->m_Position = 0;
    c->m_Tag = with.m_Tag;
    if (with.m_Size) file.Write(with.m_Data, with.m_Size);
}

/// The base's chunks with the input's in their place, in `file` as a load reads them from disk:
/// the packing, which the packed-file target covers, is left out. False when the input's chunk
/// list cannot be read.
inline bool mergeInput(const std::vector<uint8_t>& base, const uint8_t* data, size_t size, CChunkFile& file) {
    CChunkFile input;
    if (!importStream(data, size, input) || !importStream(base.data(), base.size(), file)) return false;
    for (const CChunk* c = input.GetFirstChunk(); c; c = c->m_Next) replaceChunk(file, *c);
    return true;
}

/// The decoded stream of the given chunks of a file.
inline std::vector<uint8_t> streamOf(const std::vector<const CChunk*>& chunks) {
    CChunkFile file;
    for (const CChunk* c : chunks) replaceChunk(file, *c);
    CBuffer out;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!file.ExportTo(&out) || !out.GetData(&bytes, &size)) return {};
    return std::vector<uint8_t>(bytes, bytes + size);
}

/// The first folder among the fuzzer's arguments (its corpus), where seeds made at start go.
inline std::filesystem::path corpusFolder(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i])) return argv[i];
    return {};
}

/// Writes bytes as a seed of the corpus.
inline void addSeed(const std::filesystem::path& corpus, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (corpus.empty() || bytes.empty()) return;
    std::ofstream(corpus / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The base's chunks as seeds: each one that fits an input alone, then all of those together.
inline void addChunkSeeds(const std::filesystem::path& corpus, const std::string& prefix, const std::vector<uint8_t>& base) {
    CChunkFile file;
    if (!importStream(base.data(), base.size(), file)) return;
    constexpr uint32_t kLargest = 256u << 10;
    std::vector<const CChunk*> small;
    for (const CChunk* c = file.GetFirstChunk(); c; c = c->m_Next) {
        if (c->m_Size > kLargest) continue;
        small.push_back(c);
        addSeed(corpus, prefix + "-chunk" + std::to_string(c->m_Id), streamOf({c}));
    }
    addSeed(corpus, prefix + "-small-chunks", streamOf(small));
}

}  // namespace fuzz
