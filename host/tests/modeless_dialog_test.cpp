// Modeless dialogs from templates over the headless main window: their controls in dialog
// units, the procedure's messages, input while the owner is disabled, the dialog manager's
// keys, painting above the owner's controls, and their end with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "host/modeless_dialog.h"

namespace {

using hosttest::ControlsTest;

struct Seen {
    uint32_t message;
    uintptr_t wParam;
};

class ModelessDialogTest : public ControlsTest {
protected:
    host::DialogDesc Template() {
        host::DialogDesc d;
        d.caption = "Quellatro Multiplayer Message";
        d.width = 144;
        d.height = 76;
        d.items = {{1, host::DialogItemKind::DefaultPushButton, "OK", {15, 55, 65, 69}},
                   {2, host::DialogItemKind::PushButton, "Disconnect", {79, 55, 129, 69}},
                   {1031, host::DialogItemKind::Static, "Text", {7, 7, 137, 43}}};
        return d;
    }
    host::Window* Make(host::Window* owner) {
        return host::createDialog(owner, Template(), [this](host::Window&, uint32_t m, uintptr_t wp, intptr_t) {
            seen.push_back({m, wp});
            return m == host::msg::kInitDialog || m == host::msg::kCommand;
        });
    }
    std::vector<uintptr_t> Commands() const {
        std::vector<uintptr_t> ids;
        for (const Seen& s : seen)
            if (s.message == host::msg::kCommand) ids.push_back(s.wParam & 0xFFFF);
        return ids;
    }
    static host::Point Centre(host::Window* w) {
        const host::Rect r = host::windowRect(*w);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<Seen> seen;
};

TEST_F(ModelessDialogTest, ControlsStandInDialogUnitsAndInitComesOnceTheyExist) {
    host::Window* d = Make(main);
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().message, host::msg::kInitDialog);
    host::Window* ok = host::dialogItem(d, 1);
    host::Window* text = host::dialogItem(d, 1031);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(reinterpret_cast<host::Window*>(seen.front().wParam), ok) << "the default button";
    EXPECT_EQ(host::focusWindow(), ok);
    // Button and text in proportion to their units: the same height unit, widths 50 and 130.
    const host::Rect a = host::windowRect(*ok), b = host::windowRect(*text);
    EXPECT_NEAR(b.width() * 50.0 / a.width(), 130.0, 3.0);
    EXPECT_GT(a.top, b.bottom);
    EXPECT_EQ(host::dialogItem(d, 999), nullptr);
    EXPECT_TRUE(host::setDialogItemText(d, 1031, "Carl has paused the game."));
    EXPECT_EQ(host::dialogItemText(d, 1031), "Carl has paused the game.");
    EXPECT_TRUE(host::destroyDialog(d));
    EXPECT_FALSE(host::isDialog(d));
    EXPECT_EQ(host::dialogItemText(d, 1031), "");
}

TEST_F(ModelessDialogTest, TheDialogTakesTheMouseWhileItsOwnerIsDisabled) {
    std::vector<host::Window*> clicked;
    host::Window* under = create(host::ControlClass::Button, {0, 0, 640, 480});
    answer = [&](host::Window&, uint32_t m, uintptr_t, intptr_t lp, intptr_t&) {
        if (m == host::msg::kCommand) clicked.push_back(reinterpret_cast<host::Window*>(lp));
        return false;
    };
    host::Window* d = Make(main);
    host::placeDialog(*d, {200, 150}, true);
    host::enableWindow(*main, false);
    const host::Point disconnect = Centre(host::dialogItem(d, 2));
    click(disconnect.x, disconnect.y);
    EXPECT_EQ(Commands(), std::vector<uintptr_t>{2});
    // Beside the dialog the disabled owner's button takes nothing; enabled again, it does.
    click(20, 20);
    EXPECT_TRUE(clicked.empty());
    host::enableWindow(*main, true);
    click(20, 20);
    EXPECT_EQ(clicked, std::vector<host::Window*>{under});
    host::destroyDialog(d);
}

TEST_F(ModelessDialogTest, EnterAndEscapeReachTheProcedureThroughTheDialogManager) {
    host::Window* d = Make(main);
    struct Case {
        uint8_t key;
        uintptr_t id;
    } cases[] = {{host::vk::kReturn, 1}, {host::vk::kEscape, 2}};
    for (const Case& c : cases) {
        seen.clear();
        host::Message m;
        m.window = host::dialogItem(d, 2);
        m.message = host::msg::kKeyDown;
        m.wParam = c.key;
        EXPECT_TRUE(host::isDialogMessage(main, m));
        EXPECT_EQ(Commands(), std::vector<uintptr_t>{c.id});
    }
    // The owner's own messages are not the dialog's.
    host::Message own;
    own.window = main;
    own.message = host::msg::kKeyDown;
    own.wParam = host::vk::kReturn;
    EXPECT_FALSE(host::isDialogMessage(main, own));
    host::destroyDialog(d);
}

TEST_F(ModelessDialogTest, TheDialogPaintsAboveTheControlsUnderIt) {
    host::Window* under = create(host::ControlClass::Static, {0, 0, 640, 480}, 0, "");
    answer = [&](host::Window&, uint32_t m, uintptr_t wp, intptr_t, intptr_t& result) {
        if (m != host::msg::kCtlColorStatic) return false;
        host::setBkColor(*reinterpret_cast<host::DeviceContext*>(wp), host::rgb(0, 0, 0));
        result = 0;  // no brush: the static paints no background
        return true;
    };
    host::Window* d = Make(main);
    host::placeDialog(*d, {100, 100}, true);
    pump();
    const host::Rect r = host::windowRect(*d);
    const uint8_t face = pixel(r.left + 6, r.bottom - 6);
    EXPECT_EQ(face, 192) << "the grey face of the ramp";
    // The control under the dialog paints again; the dialog comes back over it.
    host::invalidateRect(*under, nullptr, true);
    pump();
    EXPECT_EQ(pixel(r.left + 6, r.bottom - 6), 192);
    host::destroyDialog(d);
    pump();
}

// One dialog goes and another comes elsewhere before the window paints: the window's one update
// rectangle spans both places, and a control inside it that neither dialog covered paints again
// over what the window paints there.
TEST_F(ModelessDialogTest, ControlsBetweenADialogThatWentAndOneThatCamePaintAgain) {
    constexpr uint8_t kWindowFill = 60;
    host::Window* label = create(host::ControlClass::Static, {400, 20, 560, 40}, 0, "Load Game");
    answer = [&](host::Window& w, uint32_t m, uintptr_t wp, intptr_t, intptr_t& result) {
        if (m == host::msg::kPaint) {
            host::PaintInfo p = host::beginPaint(w);
            primary->colourFill(&p.rect, kWindowFill);
            host::endPaint(w, p);
            result = 0;
            return true;
        }
        if (m != host::msg::kCtlColorStatic) return false;
        host::setTextColor(*reinterpret_cast<host::DeviceContext*>(wp), host::rgb(0, 0, 0));
        result = 0;  // no brush: the label writes its text over the window's fill
        return true;
    };
    host::invalidateRect(*main, nullptr, true);
    pump();
    const auto text = [&] {
        int n = 0;
        const host::Rect r = host::windowRect(*label);
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) n += pixel(x, y) == 0;
        return n;
    };
    ASSERT_GT(text(), 0);
    host::Window* first = Make(main);
    host::placeDialog(*first, {300, 150}, true);
    pump();
    ASSERT_TRUE(host::intersect(host::windowRect(*first), host::windowRect(*label)).empty());
    host::destroyDialog(first);
    host::Window* second = Make(main);  // made at the top-left corner, then moved
    host::placeDialog(*second, {20, 300}, true);
    pump();
    EXPECT_GT(text(), 0) << "the label is written again";
    host::destroyDialog(second);
    pump();
}

TEST_F(ModelessDialogTest, AnOwnedDialogGoesWithItsOwnerAndAnOwnerlessOneStays) {
    host::Window* owned = Make(main);
    const host::DialogHandle ownerless = host::createModelessDialog(nullptr, Template());
    host::destroyWindow(main);
    main = nullptr;
    EXPECT_FALSE(host::isDialog(owned));
    EXPECT_TRUE(host::dialogExists(ownerless));
    EXPECT_TRUE(host::setDialogItemText(ownerless, 1031, "Waiting to exit"));
    EXPECT_TRUE(host::destroyDialog(ownerless));
}

}  // namespace

namespace {

// Before a program sets a display mode there is no primary surface: a dialog shown then paints
// into the desktop's picture, presented at once by an explicit update and shown by the
// screenshots until the first primary replaces it.
TEST(DialogBeforeAMode, PaintsOnTheDesktopPictureUntilAPrimaryExists) {
    hosttest::frontEndFontDir();
    host::headless::Session session;
    EXPECT_TRUE(host::captureScreen().pixels.empty()) << "nothing painted yet";
    host::WindowDesc desc;
    desc.title = "Main";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
    host::Window* main = host::createWindow(desc);
    ASSERT_NE(main, nullptr);
    host::DialogDesc t;
    t.caption = "Quellatro";
    t.width = 160;
    t.height = 60;
    t.items = {{1000, host::DialogItemKind::Static, "Please wait....", {7, 7, 150, 50}}};
    host::Window* d = host::createDialog(main, t, [](host::Window&, uint32_t m, uintptr_t, intptr_t) {
        return m == host::msg::kInitDialog;
    });
    ASSERT_NE(d, nullptr);
    host::placeDialog(*d, {100, 100}, true);
    const uint32_t frames = host::headless::presentedFrames();
    host::updateWindow(*d);
    if (host::Window* text = host::dialogItem(d, 1000)) host::updateWindow(*text);
    EXPECT_GT(host::headless::presentedFrames(), frames) << "painted on the desktop, it is on the screen at once";

    const host::ScreenImage shot = host::captureScreen();
    const host::Point desktop = host::screenSize();
    ASSERT_EQ(shot.width, static_cast<uint32_t>(desktop.x));
    ASSERT_EQ(shot.height, static_cast<uint32_t>(desktop.y));
    const host::Rect r = host::windowRect(*d);
    const auto at = [&](int32_t x, int32_t y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF; };
    EXPECT_NE(at(r.left + 6, r.bottom - 6), at(2, 2)) << "the dialog's face over the desktop";
    const hosttest::TempDir dir;
    EXPECT_TRUE(host::saveScreenshot((dir.path() / "dialog.png").string()));
    host::destroyDialog(d);

    // The program's own screen takes over.
    auto display = host::createDisplay();
    ASSERT_EQ(display->setCooperativeLevel(main, host::coop::kExclusive | host::coop::kFullscreen),
              host::DisplayResult::Ok);
    ASSERT_EQ(display->setDisplayMode(640, 480, 8), host::DisplayResult::Ok);
    std::shared_ptr<host::Surface> primary;
    ASSERT_EQ(display->createPrimarySurface(0, primary), host::DisplayResult::Ok);
    const host::ScreenImage after = host::captureScreen();
    ASSERT_EQ(after.width, 640u);
    EXPECT_EQ(after.pixels[static_cast<size_t>(r.bottom - 6) * 640 + r.left + 6] & 0xFFFFFF, after.pixels[0] & 0xFFFFFF)
        << "the desktop's picture is gone";
    primary.reset();
    display.reset();
}

}  // namespace
