// A headless main window at 640 x 480 x 8 with a grey-ramp palette (index i is i, i, i) and the
// front end's fonts, for the tests of the controls and the drawing subset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "datakit/host_fonts.h"
#include "host/controls.h"
#include "host/display.h"
#include "host/gdi.h"
#include "host/headless.h"
#include "host/window.h"
#include "temp_dir.h"

namespace hosttest {

/// The fonts, written once for the whole test program.
inline const std::filesystem::path& frontEndFontDir() {
    // Both statics are set up on the first call: the folder lasts until the program ends, and the
    // fonts are written once. The variable is set before reloadFonts() so that the reload finds
    // the new folder.
    static TempDir dir;
    static const bool written = [] {
        const bool ok = datakit::writeFrontEndFonts(dir.path());
        ::setenv("HOST_FONT_DIR", (dir.path() / "Fonts").c_str(), 1);
        host::reloadFonts();
        return ok;
    }();
    // Checked on every call, so a failed write shows up in each test that uses the fonts and not
    // just in the first.
    EXPECT_TRUE(written);
    return dir.path();
}

// One message as the main window received it. A pointer in lParam is kept as a bare number, so
// what it points to has to be read while the message is being handled, through the answer hook.
struct Sent {
    host::Window* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frontEndFontDir();
        session.emplace();
        host::WindowDesc desc;
        desc.title = "Main";
        desc.proc = [this](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            // Recorded before anything else, so messages that the hook answers are in the list
            // too.
            sent.push_back(Sent{&w, m, wp, lp});
            if (answer) {
                // The hook returns true to take the message, with its return value in result; on
                // false the message goes on to the handling below.
                intptr_t result = 0;
                if (answer(w, m, wp, lp, result)) return result;
            }
            if (m == host::msg::kPaint) {
                host::PaintInfo p = host::beginPaint(w);
                host::endPaint(w, p);
                return 0;
            }
            return host::defWindowProc(w, m, wp, lp);
        };
        main = host::createWindow(desc);
        ASSERT_NE(main, nullptr);
        display = host::createDisplay();
        ASSERT_EQ(display->setCooperativeLevel(main, host::coop::kExclusive | host::coop::kFullscreen),
                  host::DisplayResult::Ok);
        ASSERT_EQ(display->setDisplayMode(640, 480, 8), host::DisplayResult::Ok);
        ASSERT_EQ(display->createPrimarySurface(0, primary), host::DisplayResult::Ok);
        host::PaletteEntries ramp{};
        // Index and grey level are the same number, so a pixel read back as 7 is the colour 7, 7,
        // 7.
        for (int i = 0; i < 256; ++i)
            ramp[i] = host::PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
        ASSERT_EQ(display->createPalette(ramp.data(), palette), host::DisplayResult::Ok);
        primary->setPalette(palette);
        // GDI matches against the realised palette: the ramp.
        auto dc = host::getDC(main);
        auto logical = host::createPalette(0x300, ramp.data(), 256);
        host::selectPalette(*dc, logical.get(), false);
        host::realizePalette(*dc);
        // Works off the messages caused by the setup and forgets them, so a test starts with an
        // empty record.
        pump();
        sent.clear();
    }

    // Members go in reverse order of use: surface and palette before the display that made them,
    // and the session last.
    void TearDown() override {
        primary.reset();
        palette.reset();
        display.reset();
        session.reset();
    }

    // Every control gets the id 5000, so tests tell controls apart by their window pointer. The
    // rectangle is left, top, right, bottom in the parent's coordinates.
    host::Window* create(host::ControlClass cls, host::Rect rect, uint32_t style = 0, const char* text = "",
                         host::Window* parent = nullptr) {
        host::ControlDesc d;
        d.cls = cls;
        d.rect = rect;
        d.text = text;
        d.id = 5000;
        d.style = host::style::kChild | host::style::kVisible | style;
        return host::createControl(parent ? *parent : *main, d);
    }

    // Dispatches everything waiting, paints included.
    void pump() {
        host::Message m;
        // The limit ends the loop even when a window asks for a new paint each time it is painted.
        for (int guard = 0; guard < 10000 && host::peekMessage(m, host::PeekMode::Remove); ++guard)
            host::dispatchMessage(m);
    }

    // Press and release are both waiting before pump() runs. Tests that need the state in between
    // inject the steps themselves and pump after each.
    void click(int32_t x, int32_t y) {
        host::headless::injectMouseMove(x, y);
        host::headless::injectMouseButton(0, true);
        host::headless::injectMouseButton(0, false);
        pump();
    }

    uint8_t pixel(int32_t x, int32_t y) {
        host::LockedRect locked;
        if (primary->lock(nullptr, locked) != host::DisplayResult::Ok) return 0xFF;
        // Rows are pitch bytes apart, which need not be the visible width. A failed lock returns
        // 0xFF, the same value as palette index 255.
        const uint8_t v = locked.bits[static_cast<ptrdiff_t>(y) * locked.pitch + x];
        primary->unlock();
        return v;
    }

    std::vector<Sent> sentOf(uint32_t message) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.message == message) out.push_back(s);
        return out;
    }

    std::optional<host::headless::Session> session;
    host::Window* main = nullptr;
    std::unique_ptr<host::Display> display;
    std::shared_ptr<host::Surface> primary;
    std::shared_ptr<host::Palette> palette;
    std::vector<Sent> sent;
    // Set by a test to answer messages in place of the main window, such as a request to draw an
    // owner-drawn button.
    std::function<bool(host::Window&, uint32_t, uintptr_t, intptr_t, intptr_t&)> answer;
};

}  // namespace hosttest
