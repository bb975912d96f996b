// Shared helpers of the platform tests: a unique temporary folder that is the current
// directory for the test, and a recorder of trace lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/tests/scratch_folder.h"

namespace qv57test {

/// Creates a unique folder, makes it current, and removes it again at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

private:
    ScratchFolder m_scratch;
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

#include <cstdint>
#include <memory>

namespace host::headless {
class Session;
}
struct RastPort;

namespace qv57test {

/// A headless display opened through the game's own set-up: memory pool, window, display
/// mode, ScreenRP, Back_RP and the RastPort pool.
class Screen {
public:
    explicit Screen(int32_t width = 640, int32_t height = 480, int32_t depth = 16, bool emulate_555 = false,
                    int32_t pool_records = 100);
    ~Screen();
    bool ok() const { return m_ok; }
    /// The display's pixel at (x, y) as the host shows it.
    uint16_t shown(int32_t x, int32_t y) const;
    /// Back_RP's pixel at (x, y).
    uint16_t back(int32_t x, int32_t y) const;

private:
    std::unique_ptr<host::headless::Session> m_session;
    bool m_ok = false;
};

/// A memory picture filled by a function of (x, y).
RastPort* Make_Picture(int32_t w, int32_t h, int32_t depth, uint16_t (*fill)(int32_t x, int32_t y));
uint16_t Pixel16(RastPort* rp, int32_t x, int32_t y);

}  // namespace qv57test
