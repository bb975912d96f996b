// A headless 640 x 480 screen over the default world for the start menus, the file dialog and
// the editor's pop-ups: fonts, pointers, sounds, manager pictures and the pictures of
// gfx.bin these screens show; a player who moves the pointer and presses the buttons from a
// thread of his own while a screen waits, and a watchdog that ends a screen that never returns.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/headless.h"


namespace starttest {

class StartScreen : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override;
    /// Sets up with these gfx.bin pictures left out.
    void Start(const std::set<int>& missing);
    std::filesystem::path folder(int n) const;
    /// Writes the screen as a PNG when HOST_SCREENSHOT_DIR is set.
    static void Keep(const std::string& name);

    std::filesystem::path m_root, m_old;
    std::unique_ptr<host::headless::Session> m_session;
};

/// The player's clicks, made one at a time while the screen waits for them.
class Player {
public:
    explicit Player(std::function<void(Player&)> script);
    ~Player();
    void Move(int32_t x, int32_t y);
    /// A press at (x, y) (0 left, 1 right), held until the screen has taken it, then released
    /// until the screen waits again.
    void Click(int32_t x, int32_t y, int button = 0);
    /// The pointer moved there and left there until the screen has polled it a while.
    void Hover(int32_t x, int32_t y);
    /// A key as the keyboard layer hands it over, held until the screen has taken and handled it.
    void Key(int32_t code);
    /// Waits until the game has polled the buttons n times and seen this state.
    bool Polled(int32_t state, int n);
    /// Waits for the script to end (it ends soon once the screen has: its waits give up).
    void Join();
    /// Whether a step began after the screen had ended: the screen left before the script ended.
    /// Read after Join.
    bool Late() const { return m_late; }

private:
    std::thread m_thread;
    bool m_late = false;
};

/// Runs a screen on this thread; when it has not returned after a minute the test process ends
/// with a message, rather than hang.
void With_Watchdog(const char* what, const std::function<void()>& screen);

}  // namespace starttest
