// Shared helpers of the platform tests: a unique temporary folder that is the current
// directory for the test, and a recorder of trace lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv57test {

/// Creates a unique folder, makes it current, and removes it again at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_old;
};

/// Collects the trace lines of the platform while it lives.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    const std::vector<std::string>& lines() const;
    int count(const std::string& prefix) const;
    void clear();
};

}  // namespace qv57test
