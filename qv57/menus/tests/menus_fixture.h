// Shared set-up of the manager menus' tests: an installation of the default data set's world
// and a new club game of one manager, with the turns run by the real turn screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "datakit/qv57/platform_session.h"

namespace menustest {

/// The season menu's switches and page as the program starts with them (a season screen leaves
/// its choices behind for the next test of the process).
void Start_Season_Switches();

/// The data folders and the memory pool of an installation, without a world.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path file(const std::string& folder, const std::string& name) const;
    std::string dos(int folder, const std::string& name) const;

    std::filesystem::path m_root;
    std::unique_ptr<datakit::qv57::PlatformSession> m_session;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// A new game of one manager at the club (mode: 1-3, the game-mode byte).
    void newGame(int club = 5, int seasons = 2);
    std::filesystem::path file(const std::string& folder, const std::string& name) const;

    std::filesystem::path m_root;
    std::unique_ptr<datakit::qv57::PlatformSession> m_session;
};

}  // namespace menustest
