#include "platform/archives/tests/arch_test_util.h"

#include <atomic>
#include <cstdio>
#include <chrono>
#include <random>
#include <string>

#include "host/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"


namespace archtest {

void ArchiveTest::SetUp() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_root = std::filesystem::temp_directory_path() /
             ("qv57-arch-" + std::to_string(std::random_device{}()) + "-" + std::to_string(stamp) + "-" +
              std::to_string(counter++));
    std::filesystem::create_directories(m_root);
    host::setInstallDir(m_root.string());
    for (int n = 0; n < 21; ++n) {
        std::filesystem::create_directories(folder(n));
        std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "C:\\d%d", n);
    }
    ASSERT_EQ(M_Init(12000000, 12000000, 0), 1);
    Screen_Depth = 16;
}

void ArchiveTest::TearDown() {
    M_Exit();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

std::filesystem::path ArchiveTest::folder(int n) const { return m_root / ("d" + std::to_string(n)); }

std::string ArchiveTest::dosPath(int n, const std::string& name) const { return std::string(Dir_Table[n]) + "\\" + name; }

}  // namespace archtest
