// The league tests' installation: a temporary folder with the default base data written by the
// data kit, the game's data folders pointing into it, a memory pool, and the base data loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datakit/qv57/platform_session.h"
#include "host/clock.h"

struct Editor_Daten_Block;


namespace leaguetest {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Writes the default data set; a change may edit the world before K7D.MAN is written.
    void writeData(void (*change)(Editor_Daten_Block&) = nullptr);
    /// Writes and loads the default data set.
    void load(void (*change)(Editor_Daten_Block&) = nullptr);
    std::filesystem::path file(const std::string& folder, const std::string& name) const;
    /// The game's DOS path of a file in a data folder.
    std::string dos(int folder, const std::string& name) const;

    // The game runs on the test's thread, and its waits (the delays, the speech) pass on this
    // clock in no real time; made first and ended last. Fixtures whose tests move a clock of
    // their own or run the game on another thread switch it off in their constructor.
    bool m_self_driven_clock = true;
    std::unique_ptr<host::SelfDrivenClock> m_clock;
    std::filesystem::path m_root;
    std::unique_ptr<datakit::qv57::PlatformSession> m_session;
};

}  // namespace leaguetest
