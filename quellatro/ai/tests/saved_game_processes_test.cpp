// A played city saved in two processes from one seed: the files are the same byte for byte,
// wherever the processes' heaps and temporary folders lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../net/tests/net_process.h"
#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "foundation/chunk_file.h"
#include "host/clock.h"
#include "host/files.h"

namespace savealike {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 23;

// A week's play, then a save copied into GAME_OUT/game.sav. The second process is given a
// longer installation folder and shifts its heap, so any address or folder name that reached
// the file would differ between the two.
HOST_CHILD_ENTRY(SavedGameInTwoProcesses, Play) {
    const char* out = std::getenv("GAME_OUT");
    const char* shift = std::getenv("HEAP_SHIFT");
    CHILD_CHECK(out != nullptr && shift != nullptr, 3);
    std::vector<std::unique_ptr<char[]>> held;
    for (int i = 0; i < std::atoi(shift); ++i) held.emplace_back(new char[size_t(16 + 8 * (i % 64))]);
    // The gangs stamp their records with the tick count of their making: both processes run
    // on the same clock.
    host::SelfDrivenClock clock;
    WalkingCityRun run;
    const int started = StartWalkingCity(run, kSeed);
    CHILD_CHECK(started == 0, started);
    city& c = run.C();
    headlessgame::PlayWeek(c);
    c.m_TickStep = 10;
    c.m_WeekEnding = 0;
    for (int i = 0; i < 200; ++i) c.Tick();
    CHILD_CHECK(c.Save("Midweek.sav") == 1, 10);
    std::vector<uint8_t> bytes;
    CHILD_CHECK(host::readWholeFile("Midweek.sav", bytes), 11);
    std::ofstream(fs::path(out) / "game.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      static_cast<std::streamsize>(bytes.size()));
    // The chunks unpacked, for the comparison to say where the files part.
    CChunkFile file;
    char name[] = "Midweek.sav";
    CHILD_CHECK(file.Load(name, 0) == 1, 12);
    for (CChunk* k = file.GetFirstChunk(); k; k = k->m_Next)
        std::ofstream(fs::path(out) / ("chunk" + std::to_string(k->m_Id)), std::ios::binary)
            .write(reinterpret_cast<const char*>(k->m_Data), k->m_Size);
    std::_Exit(0);
}

TEST(SavedGameInTwoProcesses, PlayedCitySavesAlikeByteForByte) {
    const fs::path base = fs::temp_directory_path() /
                          ("quellatro-save-alike-" + fs::read_symlink("/proc/self").filename().string());
    const fs::path a = base / "a", b = base / std::string(37, 'b');
    for (const fs::path& p : {a, b}) fs::create_directories(p);
    {
        // Each builds its installation in its own folder.
        nettest::ChildRun first("SavedGameInTwoProcesses.Play",
                                "GAME_OUT=" + a.string() + " TMPDIR=" + a.string() + " HEAP_SHIFT=0");
        nettest::ChildRun second("SavedGameInTwoProcesses.Play",
                                 "GAME_OUT=" + b.string() + " TMPDIR=" + b.string() + " HEAP_SHIFT=3001");
        ASSERT_EQ(first.exitCode(), 0);
        ASSERT_EQ(second.exitCode(), 0);
    }
    // Where the unpacked chunks part, then the files themselves.
    for (const fs::directory_entry& e : fs::directory_iterator(a)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("chunk", 0) != 0) continue;
        const std::string x = ReadAll(e.path()), y = ReadAll(b / name);
        const auto at = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
        EXPECT_TRUE(at.first == x.end() && at.second == y.end())
            << name << " of " << x.size() << " and " << y.size() << " bytes differs at " << (at.first - x.begin());
    }
    const std::string x = ReadAll(a / "game.sav"), y = ReadAll(b / "game.sav");
    EXPECT_TRUE(x == y) << "saves of " << x.size() << " and " << y.size() << " bytes differ";
    fs::remove_all(base);
}

}  // namespace savealike
