#include "platform_test_util.h"

#include <atomic>
#include <chrono>
#include <random>

#include "platform/trace.h"

namespace qv57test {

namespace {
std::vector<std::string> recorded;
void record(const char* text, int, int) { recorded.emplace_back(text); }
}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("qv57-platform-" + std::to_string(std::random_device{}()) + "-" + std::to_string(stamp) + "-" +
              std::to_string(counter++));
    std::filesystem::create_directories(m_path);
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
    std::filesystem::remove_all(m_path, ec);
}

TraceRecorder::TraceRecorder() {
    recorded.clear();
    Debug_Observer = record;
}
TraceRecorder::~TraceRecorder() { Debug_Observer = nullptr; }
const std::vector<std::string>& TraceRecorder::lines() const { return recorded; }
int TraceRecorder::count(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : recorded)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}
void TraceRecorder::clear() { recorded.clear(); }

}  // namespace qv57test
