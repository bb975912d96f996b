// A headless screen for the shell's drawing tests: a temporary installation folder (the
// current drive C:), the headless backend with the game's window, and a display device set
// up at 640 x 480 like the state machine does before the logo video.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"

class ShellTempFolder {
public:
    ShellTempFolder() {
        static std::atomic<int> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_path = std::filesystem::temp_directory_path() /
                 ("q-gfx-" + std::to_string(std::random_device{}()) + "-" + std::to_string(stamp) + "-" +
                  std::to_string(serial++));
        std::filesystem::create_directories(m_path);
        host::setInstallDir(m_path.string());
    }
    ~ShellTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class ShellScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_window = host::createWindow(desc);
        ASSERT_NE(m_window, nullptr);
        m_device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_device.get();
        ASSERT_EQ(m_device->InitMode(m_window, 640, 480), 1);
        ASSERT_EQ(m_device->SetResolution(640, 480), 1);
        host::headless::clearMessageBoxes();
    }
    void TearDown() override {
        g_pDisplayDevice = nullptr;
        m_device.reset();
        if (m_window) host::destroyWindow(m_window);
        m_session.reset();
    }

    /// A pixel of the back buffer (locks it).
    uint8_t backPixel(int32_t x, int32_t y) { return pixel(m_device->GetBackBuffer(), x, y); }
    static uint8_t pixel(host::Surface* s, int32_t x, int32_t y) {
        host::LockedRect r;
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return 0xEE;
        const uint8_t v = r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x];
        s->unlock();
        return v;
    }
    /// Fills a surface from a function of (x, y).
    template <typename F>
    static void paint(host::Surface* s, F f) {
        host::LockedRect r;
        ASSERT_EQ(s->lock(nullptr, r), host::DisplayResult::Ok);
        for (uint32_t y = 0; y < s->height(); ++y)
            for (uint32_t x = 0; x < s->width(); ++x)
                r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x] = static_cast<uint8_t>(f(int(x), int(y)));
        s->unlock();
    }

    ShellTempFolder m_folder;
    std::unique_ptr<host::headless::Session> m_session;
    host::Window* m_window = nullptr;
    std::unique_ptr<CDisplayDevice> m_device;
};
