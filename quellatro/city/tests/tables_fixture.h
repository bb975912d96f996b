// A scratch installation for the world tables' tests: files written there by the datakit
// writers (or damaged copies of their output), a fixed game seed, and the table loaders' log
// lines captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/log.h"

inline std::vector<std::string>& CapturedTableLog() {
    static std::vector<std::string> lines;
    return lines;
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameRandomSeed(11);
        CapturedTableLog().clear();
        host::setLogSpec("tables:warning");
        host::setLogSink([](const char* line) { CapturedTableLog().push_back(line); });
    }
    void TearDown() override {
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
    }
    /// Writes a file of the installation under its DOS name.
    void Write(const char* dosName, const std::string& text) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), dosName), text));
    }
    void Write(const char* dosName, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), dosName), bytes));
    }
    /// The first n values of the game generator after a seed, worked out apart from it.
    static std::vector<int32_t> Draws(uint32_t seed, int n) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i) {
            seed = seed * 214013u + 2531011u;
            v.push_back(static_cast<int32_t>((seed >> 16) & 0x7FFF));
        }
        return v;
    }
    /// A seed below 1,000,000 whose first draw satisfies the test.
    template <typename F>
    static uint32_t SeedWhere(F wanted) {
        for (uint32_t seed = 1; seed < 1000000; ++seed)
            if (wanted(Draws(seed, 1)[0])) return seed;
        ADD_FAILURE() << "no seed found";
        return 0;
    }

    TempInstallFolder m_Install;
};
