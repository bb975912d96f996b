// The new city of the headless games as people walk and vehicles drive in it: the people's and
// the vehicles' sprites (their frames carry the steps) and the vehicles' script of turns and
// parking are installed with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "../../net/tests/net_process.h"
#include "city/tests/new_city_fixture.h"
#include "shell/session.h"
#include "weekly/last_week_report.h"

struct WalkingCityRun : NewCityFixture {
    using NewCityFixture::Build;
    using NewCityFixture::C;
    using NewCityFixture::m_Install;
    // The computer gangs' logs StartWalkingCity switched on stop with the run: a later test's
    // gangs would write theirs.
    ~WalkingCityRun() override { DiagnosticSwitch = 0; }
    void TestBody() override {}
    void Start() {
        SetUp();
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (s.name == "people_sprites" || s.name == "vehicle_sprites" || s.name == "vehicle_script") s.run(m_Install.path());
    }
};

/// Builds the city from `seed` with its street names, sprite definitions and vehicle script;
/// the player's gang (gang 0 unless `prepare` gives the city another player slot before the
/// build) has money for his wages (a bankruptcy would end the game, and the city's clock with it,
/// early). 0, or the code of the step that failed (4 to 8).
inline int StartWalkingCity(WalkingCityRun& run, uint32_t seed, const std::function<void(city&)>& prepare = {}) {
    run.Start();
    if (testing::Test::HasFatalFailure()) return 4;
    DiagnosticSwitch = 1;
    if (run.Build(seed, prepare) != 1) return 5;
    city& c = run.C();
    if (c.LoadStreetNames("Data\\street.ver", "Data\\street.hor") != 1) return 6;
    if (c.LoadSpriteDefinitions(0) != 1) return 7;
    if (c.LoadVehicleScript() != 1) return 8;
    c.m_pPlayerGang = c.m_Gangs[c.m_PlayerSlot & 3];
    c.m_pPlayerGang->m_Cash = 1000000;
    return 0;
}

/// The last week's report by entry type, orders carried out counted as 100.
inline std::map<int, int> ReportEntriesByType() {
    std::map<int, int> entries;
    if (g_pLastWeekReport)
        for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext)
            ++entries[e->m_Type == 7 && e->m_Outcome == 1 ? 100 : e->m_Type];
    return entries;
}

/// Copies the AI logs of gangs `first` to 3 from the run's installation into `out`.
inline void CopyAiLogs(WalkingCityRun& run, const std::filesystem::path& out, int first) {
    for (int g = first; g < 4; ++g) {
        const std::string name = "AILog" + std::to_string(g) + ".txt";
        std::error_code ec;
        std::filesystem::copy_file(run.m_Install.path() / name, out / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

/// A game of the child entry `entry` (writing into its GAME_OUT the digest.txt and the AI logs of
/// gangs 1 to 3) played in two processes at once: both ran to their end and wrote the same files.
struct GameInTwoProcesses {
    std::filesystem::path base;  ///< the processes' folders, base/a and base/b
    std::string digest;          ///< the first's digest
    std::string logs;            ///< its AI logs of gangs 1 to 3, one after the other
};

/// Plays `entry` into a folder `name` plus this process's id in the temporary folder.
inline void PlayInTwoProcesses(const char* entry, const std::string& name, GameInTwoProcesses& game) {
    namespace fs = std::filesystem;
    game.base = fs::temp_directory_path() / (name + "-" + fs::read_symlink("/proc/self").filename().string());
    for (const char* side : {"a", "b"}) fs::create_directories(game.base / side);
    {
        nettest::ChildRun a(entry, "GAME_OUT=" + (game.base / "a").string());
        nettest::ChildRun b(entry, "GAME_OUT=" + (game.base / "b").string());
        ASSERT_EQ(a.exitCode(), 0);
        ASSERT_EQ(b.exitCode(), 0);
    }
    game.digest = ReadAll(game.base / "a" / "digest.txt");
    EXPECT_EQ(game.digest, ReadAll(game.base / "b" / "digest.txt"));
    for (int g = 1; g < 4; ++g) {
        const std::string file = "AILog" + std::to_string(g) + ".txt", log = ReadAll(game.base / "a" / file);
        EXPECT_EQ(log, ReadAll(game.base / "b" / file)) << file;
        game.logs += log;
    }
}
