// Where a test's scratch folder goes. A death test of the "threadsafe" style runs its test
// again in a child process, which makes its own folder and then ends without any clean-up: the
// child's folder goes inside the parent's, which the parent removes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace qv57test {

/// Makes a new folder named after `tag`; while `owner` keeps it, the death tests' children of
/// this process put their folders inside it.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* tag) {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        std::filesystem::path parent = std::filesystem::temp_directory_path();
        const char* inherited = std::getenv(kVariable);
        // The child's test sets its death test style only after its fixture is made: the flag
        // that names the death test to run tells a child from the start.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty() && inherited && *inherited) parent = inherited;
        m_path = parent / (std::string(tag) + "-" + std::to_string(std::random_device{}()) + "-" +
                           std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
        if (inherited) m_previous = inherited, m_hadPrevious = true;
        ::setenv(kVariable, m_path.c_str(), 1);
    }
    ~ScratchFolder() {
        if (m_hadPrevious)
            ::setenv(kVariable, m_previous.c_str(), 1);
        else
            ::unsetenv(kVariable);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    static constexpr const char* kVariable = "QV57_TEST_SCRATCH";
    std::filesystem::path m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

}  // namespace qv57test
