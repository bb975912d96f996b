// World files of games made from fixed seeds: the saved games' fixture game written with
// city::SaveWorld, chunk files rewritten chunk by chunk, and the world lock looked at from
// another thread.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "city/tests/saved_game_fixture.h"
#include "host/files.h"
#include "shell/shell_globals.h"

class WorldFileTest : public SavedGameTest {
protected:
    /// Writes the world and returns the file's bytes (empty when the writer failed).
    std::vector<uint8_t> SaveWorldBytes(const char* name) {
        std::vector<uint8_t> bytes;
        if (!C().SaveWorld(name)) return bytes;
        host::readWholeFile(name, bytes);
        return bytes;
    }

public:
    // The file helpers serve the tests of other fixtures too.

    /// Every chunk of a chunk file by id.
    static std::map<uint8_t, std::vector<uint8_t>> Chunks(const char* file) {
        std::map<uint8_t, std::vector<uint8_t>> chunks;
        CChunkFile f;
        std::string name(file);
        if (!f.Load(name.data(), 0)) return chunks;
        for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next)
            chunks[c->m_Id] = std::vector<uint8_t>(c->m_Data, c->m_Data + c->m_Size);
        return chunks;
    }

    /// Writes a chunk file of the given chunks.
    static bool WriteChunks(const char* file, const std::map<uint8_t, std::vector<uint8_t>>& chunks) {
        CChunkFile f;
        for (const auto& [id, bytes] : chunks) {
            f.AddChunk(id);
            f.SelectChunk(id);
            if (!bytes.empty() && !f.Write(bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
        }
        return f.Save(file, 0) == 1;
    }

    /// bad.wld: linked.wld with the first id `id` of the reference record `record` (in the
    /// reference pass, chunk 12) put as `by`.
    static void RelinkWorld(const std::vector<uint8_t>& record, int32_t id, int32_t by) {
        std::map<uint8_t, std::vector<uint8_t>> chunks = Chunks("linked.wld");
        std::vector<uint8_t>& pass = chunks[12];
        const auto at = std::search(pass.begin(), pass.end(), record.begin(), record.end());
        ASSERT_NE(at, pass.end()) << "the record";
        const uint8_t from[4] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16),
                                 uint8_t(uint32_t(id) >> 24)};
        const auto found = std::search(at, at + static_cast<long>(record.size()), from, from + 4);
        ASSERT_NE(found, at + static_cast<long>(record.size())) << "the id in the record";
        for (int i = 0; i < 4; ++i) found[i] = static_cast<uint8_t>(uint32_t(by) >> (8 * i));
        ASSERT_TRUE(WriteChunks("bad.wld", chunks));
    }

    /// Whether another thread can take the world lock (it is free).
    static bool WorldLockFree() {
        bool free = false;
        std::thread t([&free] {
            free = WorldLock.tryEnter();
            if (free) WorldLock.leave();
        });
        t.join();
        return free;
    }
};
