// A headless screen with the window framework's data: the window sheets, the caption font, the
// palette and the loading pictures written once by datakit, the display at a chosen size, the
// virtual clock and an initialised window manager without the pointer thread.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/generator.h"
#include "datakit/quellatro/window_sprites.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"
#include "pointer_steps.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace uitest {

// Frame measures used to work out expected positions: in a sprite-framed window the client starts
// at x + L and y + T, and S lower still when the window has an icon strip. They come from the
// generator that writes the frame art, so the expectations follow it if the frame changes size.
inline constexpr int L = datakit::quellatro::kFrameSide;
inline constexpr int R = datakit::quellatro::kFrameSide;
inline constexpr int B = datakit::quellatro::kFrameSide;
inline constexpr int T = datakit::quellatro::kFrameTitle;
inline constexpr int S = datakit::quellatro::kIconStripHeight;

/// The installation the tests read, written once per test program and removed at its end.
struct DataSet {
    std::filesystem::path dir;
    // The random number in the folder's name keeps two test programs running at the same time out
    // of each other's files.
    DataSet() {
        dir = std::filesystem::temp_directory_path() / ("q-ui-data-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        static const char* const kSteps[] = {"gfx_control_sprites", "gfx_fonts",          "gfx_palette",
                                             "gfx_pictures",        "gfx_window_sprites", "help_texts",
                                             "people_tables",       "faces",
                                             "interface_art",       "gfx_window_art"};
        // The generator's list is the outer loop, so the chosen steps run in the generator's order
        // and not in that of kSteps. A name in kSteps that matches no step is passed over in
        // silence.
        for (const auto& step : datakit::generatorSteps("quellatro"))
            for (const char* name : kSteps)
                if (step.name == name) step.run(dir);
    }
    ~DataSet() {
        // The error code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

inline const std::filesystem::path& DataFolder() {
    // Built on the first call and removed at normal program exit. The tests share the folder, so
    // one that moves or changes a file has to put it back.
    static const DataSet set;
    return set.dir;
}

}  // namespace uitest

class UiScreen : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 480); }
    void TearDown() override { Close(); }

    // A failed ASSERT leaves Open at that point. In SetUp that skips the test body, but a test
    // that calls Open itself runs on. Call Close before opening a second time.
    void Open(int32_t width, int32_t height, int threaded = 0) {
        host::setInstallDir(uitest::DataFolder().string());
        host::setCurrentDirectory("C:\\");
        // Tests move time on with advance, so delays are exact and need no real waiting.
        m_clock = std::make_unique<host::VirtualClock>(100000);
        m_session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_window = host::createWindow(desc);
        ASSERT_NE(m_window, nullptr);
        g_hMainWindow = m_window;
        m_device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_device.get();
        ASSERT_EQ(m_device->InitMode(m_window, width, height), 1);
        ASSERT_EQ(m_device->SetResolution(width, height), 1);
        host::headless::clearMessageBoxes();
        // These are globals that outlive a test; a button or pointer position left by the last one
        // would otherwise act in the next.
        MouseX = MouseY = 0;
        g_LeftButtonState = 0;
        MouseRightButton = 0;
        MouseCaptured = 0;
        InitWindowManager(threaded);
        LoadWindowSprites(m_window);
        ASSERT_NE(GetFrameSheet(), nullptr);
        ASSERT_GT(GetFrameSheet()->GetCount(), 36) << "the frame sheet was written";
    }

    // Takes down what Open built, the window manager first, while the device and the window still
    // exist. Each global is cleared before its object goes. TearDown also runs after a SetUp that
    // failed early, hence the check on m_window.
    void Close() {
        ShutdownWindowManager();
        SetPointerStepMode(false);
        g_pDisplayDevice = nullptr;
        m_device.reset();
        g_hMainWindow = nullptr;
        if (m_window) host::destroyWindow(m_window);
        m_window = nullptr;
        m_session.reset();
        m_clock.reset();
    }

    void Mouse(int32_t x, int32_t y) {
        MouseX = x;
        MouseY = y;
    }

    static uint8_t Pixel(host::Surface* s, int32_t x, int32_t y) {
        host::LockedRect r;
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return 0xEE;
        // One byte a pixel, a palette index. Rows lie pitch bytes apart, which can be more than
        // the width.
        const uint8_t v = r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x];
        s->unlock();
        return v;
    }
    uint8_t Back(int32_t x, int32_t y) { return Pixel(m_device->GetBackBuffer(), x, y); }
    uint8_t Front(int32_t x, int32_t y) { return Pixel(m_device->GetPrimary(), x, y); }
    void FillBack(uint8_t colour) { m_device->FillRect(0, 0, ScreenWidth, ScreenHeight, colour); }

    std::unique_ptr<host::VirtualClock> m_clock;
    std::unique_ptr<host::headless::Session> m_session;
    // Not owned by a smart pointer: Close hands it to host::destroyWindow.
    host::Window* m_window = nullptr;
    std::unique_ptr<CDisplayDevice> m_device;
};

/// A window with the sprite frame and the given switches.
inline std::unique_ptr<CWindow> MakeFramed(int32_t x, int32_t y, int32_t w, int32_t h, int32_t strip = 0,
                                           int32_t style = 1) {
    auto win = std::make_unique<CWindow>(x, y, w, h);
    win->m_nBorder = -1;
    win->m_nIconStrip = strip;
    win->m_nTitleStyle = style;
    // The border, strip and title style must be set before this call, because Relayout works out
    // the frame and client rectangles from them.
    win->Relayout();
    return win;
}
