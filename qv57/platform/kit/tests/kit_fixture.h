// Shared set-up of the interface kit's tests: a temporary installation written by the data
// generators (fonts, pointers, sounds, the kit's layered files, a gfx.bin of the kit's pictures,
// manager pictures), a headless screen at a chosen depth, and a player who moves the pointer,
// presses buttons and keys from a thread of his own while the kit waits.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/system/tests/platform_test_util.h"

struct RastPort;

namespace kittest {

struct Install {
    int32_t depth = 16;
    bool with_panel = true;  ///< gfx.bin holds the dialog panel 514
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override { Start(Install{}); }
    void TearDown() override;
    void Start(const Install& setup);
    /// The data folder n of the installation.
    std::filesystem::path folder(int n) const;
    /// A 640 x 480 picture at the screen depth filled with a pattern, or with one colour.
    RastPort* Pattern(uint16_t seed);
    /// FNV-1a of a picture's pixels (the golden value of a look).
    static uint64_t Hash(RastPort* rp, int32_t x = 0, int32_t y = 0, int32_t w = -1, int32_t h = -1);
    /// Writes the picture as a PNG when HOST_SCREENSHOT_DIR is set (for looking at the looks).
    static void Keep(RastPort* rp, const std::string& name);
    /// Writes the screen as shown as a PNG when HOST_SCREENSHOT_DIR is set.
    static void KeepScreen(const std::string& name);
    std::unique_ptr<qv57test::ScratchFolder> m_scratch;
    std::filesystem::path m_root;
    std::filesystem::path m_old;
    std::unique_ptr<qv57test::Screen> m_screen;
};

/// The player: runs a script on its own thread; the script waits for what the screen shows.
class Player {
public:
    explicit Player(std::function<void(Player&)> script);
    ~Player();
    void Move(int32_t x, int32_t y);
    void Button(int button, bool down);
    void Key(int32_t code, bool shift = false);
    /// Waits until the condition holds (at most 20 s); false when it never did.
    bool Until(const std::function<bool()>& condition);
    /// Back_RP's pixel (the screen as drawn).
    static uint16_t Shown(int32_t x, int32_t y);
    /// Waits until the game has polled the buttons three times and seen this state.
    bool Polled(int32_t state);

private:
    std::thread m_thread;
};

/// Moves the pointer there, both as the host sees it and as the game last read it.
void MoveTo(int32_t x, int32_t y);

}  // namespace kittest
