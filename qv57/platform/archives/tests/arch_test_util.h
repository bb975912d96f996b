// Shared set-up of the archive tests: a memory pool, a unique temporary folder standing for
// the installation with its data folders, and the screen depth.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace archtest {

/// A pool and an installation folder for one test; the data folders are subfolders.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder(int n) const;
    /// The DOS-style path of a file in data folder n, as the game builds it.
    std::string dosPath(int n, const std::string& name) const;
    std::filesystem::path m_root;
};

}  // namespace archtest
