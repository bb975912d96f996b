// A front end on the headless screen: a temporary installation with the menu art and the
// controls' fonts, the display device at 640 x 480, a main window that hands the control
// messages to the front end as the program's does, and the page palette of the main menu's
// background on the display.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datakit/host_fonts.h"
#include "datakit/quellatro/menu_art.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "host/gdi.h"
#include "host/headless.h"
#include "shell/bmp.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/tests/shell_fixture.h"

// SetUp builds the screen from the bottom up: fonts and art on disk, session, window, display
// device, front end, palette. Messages for the window then run from Pump through Proc, which finds
// the front end by the global g_pFrontEnd. With m_routeToFrontEnd set, paints and commands go to
// the front end; otherwise m_paintPage lets Proc draw background, portraits and sprites itself.
// Pixel and FillScreen work on the primary surface directly, past the message path. A derived
// fixture has to run this SetUp before it uses any of these members.
class MenuScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(datakit::writeFrontEndFonts(m_folder.path()));
        ASSERT_TRUE(datakit::quellatro::writeMenuArt(m_folder.path()));
        host::reloadFonts();
        m_session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [this](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return Proc(w, m, wp, lp); };
        m_window = host::createWindow(desc);
        ASSERT_NE(m_window, nullptr);
        m_device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_device.get();
        ASSERT_EQ(m_device->InitMode(m_window, 640, 480), 1);
        ASSERT_EQ(m_device->SetResolution(640, 480), 1);
        m_device->AttachClipper();
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        CBMP background("Graphics\\Menu\\Main Menu.bmp");
        ASSERT_NE(background.GetPixels(), nullptr);
        ASSERT_NE(m_frontEnd->BuildPalette(m_window, &background), nullptr);
        m_device->SetPaletteEntries(m_frontEnd->PagePalette().data());
        m_frontEnd->LoadMenuArt();
        m_frontEnd->CreateFonts();
        Pump();
        // Commands that arrived during set-up are dropped, so a test counts its own.
        m_commands.clear();
    }

    void TearDown() override {
        // The front end goes while the device and the window still exist, and the global is
        // cleared before the device it names is destroyed.
        m_frontEnd.reset();
        g_pDisplayDevice = nullptr;
        m_device.reset();
        // A fatal assertion ends SetUp early and gtest still runs TearDown, so there may be no
        // window.
        if (m_window) host::destroyWindow(m_window);
        m_session.reset();
        host::reloadFonts();
    }

    // The program's main window procedure, as far as the controls go.
    intptr_t Proc(host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
        // Messages can arrive before the front end exists, while the window is being created, so
        // each case that uses this pointer tests it first.
        CFrontEnd* fe = g_pFrontEnd;
        switch (m) {
            case host::msg::kSize:
                if (wp == host::msg::kSizeMinimized && fe) fe->OnMinimise();
                return 0;
            case host::msg::kPaint: {
                // Restoring comes before any drawing, because surfaces lost to a minimise have to
                // be back first.
                if (fe && !host::isMinimized(w)) fe->RestoreSurfaces();
                host::PaintInfo paint = host::beginPaint(w);
                if (fe && m_routeToFrontEnd) {
                    fe->Paint(paint.rect);
                } else if (fe && m_paintPage) {
                    // As the page machine's paint: the clipper is the main window's again.
                    m_device->clipper->setWindow(&w);
                    // The background covers the whole rectangle, so it has to be drawn before the
                    // portraits and sprites.
                    if (!paint.rect.empty()) PaintBackground(paint.rect);
                    fe->DrawPortraits(paint.rect);
                    fe->DrawSprites(paint.rect);
                }
                host::endPaint(w, paint);
                return 0;
            }
            case host::msg::kDrawItem:
                return fe ? fe->DrawButton(&w, reinterpret_cast<const host::DrawItem*>(lp)) : 1;
            case host::msg::kCommand:
                // The low half of wp is the control's id and the high half its notification:
                // 0x00010007 is id 7, notification 1. The command is recorded whether or not it is
                // routed on.
                m_commands.push_back({reinterpret_cast<host::Window*>(lp), static_cast<int>(wp >> 16)});
                if (fe && m_routeToFrontEnd) fe->OnCommand(static_cast<int>(wp & 0xFFFF), reinterpret_cast<host::Window*>(lp),
                                                         static_cast<int>(wp >> 16));
                return 0;
            case host::msg::kHScroll:
            case host::msg::kVScroll:
                // The high half is read as signed, so 0xFFFF arrives as -1 and not as 65535.
                return fe ? fe->OnScroll(static_cast<int>(wp & 0xFFFF), static_cast<int16_t>(wp >> 16),
                                         reinterpret_cast<host::Window*>(lp))
                          : 1;
            case host::msg::kCtlColorEdit:
                return fe ? fe->OnCtlColorEdit(wp, reinterpret_cast<host::Window*>(lp)) : 1;
            case host::msg::kCtlColorListBox:
                return fe ? fe->OnCtlColorListBox(wp, reinterpret_cast<host::Window*>(lp)) : 1;
            case host::msg::kCtlColorStatic:
                return fe ? fe->OnCtlColorStatic(wp, reinterpret_cast<host::Window*>(lp)) : 1;
            case host::msg::kCtlColorScrollBar:
                return fe ? fe->OnCtlColorScrollBar(wp, reinterpret_cast<host::Window*>(lp)) : 1;
            case host::msg::kSysKeyDown:
            case host::msg::kSysKeyUp:
                m_altKeys.push_back(m);
                return 0;
            default:
                return host::defWindowProc(w, m, wp, lp);
        }
    }

    // The page behind the controls: one plain index, or the main menu's picture.
    void PaintBackground(const host::Rect& rect) {
        host::Surface* primary = m_device->GetPrimary();
        // One rectangle serves as source and target, so the picture has to be screen-sized. It is
        // cut to the screen here because the clipper is taken off below.
        host::Rect r = host::intersect(rect, host::Rect{0, 0, 640, 480});
        primary->setClipper(nullptr);
        if (m_pageIndex >= 0) {
            primary->colourFill(&r, static_cast<uint32_t>(m_pageIndex));
        } else if (m_backgroundSurface) {
            primary->bltFast(r.left, r.top, *m_backgroundSurface, &r, 0);
        }
        m_device->AttachClipper();
    }

    void Pump() {
        host::Message m;
        // The limit keeps a control that goes on posting messages from hanging the test.
        for (int guard = 0; guard < 20000 && host::peekMessage(m, host::PeekMode::Remove); ++guard)
            host::dispatchMessage(m);
    }

    uint8_t Pixel(int32_t x, int32_t y) {
        host::Surface* s = m_device->GetPrimary();
        host::LockedRect r;
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return 0xEE;
        // Rows are a pitch apart, which may exceed 640: with a pitch of 640, the pixel at (3, 2)
        // is byte 1283.
        const uint8_t v = r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x];
        s->unlock();
        return v;
    }

    void FillScreen(uint8_t index) {
        host::Rect all{0, 0, 640, 480};
        m_device->GetPrimary()->setClipper(nullptr);
        m_device->GetPrimary()->colourFill(&all, index);
        m_device->AttachClipper();
    }

    struct Command {
        host::Window* control;
        int notification;
    };

    // Declared first and so destroyed last, after the objects that work with its files.
    ShellTempFolder m_folder;
    std::unique_ptr<host::headless::Session> m_session;
    host::Window* m_window = nullptr;
    std::unique_ptr<CDisplayDevice> m_device;
    std::unique_ptr<CFrontEnd> m_frontEnd;
    std::vector<Command> m_commands;
    std::vector<uint32_t> m_altKeys;
    bool m_paintPage = true;
    /// Paint and commands go to the front end, as the program's main window gives them.
    bool m_routeToFrontEnd = false;
    // Palette index that fills the page; a negative value selects m_backgroundSurface, or no
    // background if that is null.
    int m_pageIndex = 0;
    std::shared_ptr<host::Surface> m_backgroundSurface;
};
