// The display device on the headless screen: modes, surfaces, copies, blits, fills, fades,
// flips and the restore-once rule for lost surfaces.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "datakit/host_fonts.h"
#include "host/gdi.h"
#include "shell_fixture.h"

namespace {

using DisplayDevice = ShellScreen;

TEST_F(DisplayDevice, SetResolutionAtEachSizeAndTheCurrentSizeStillStoresIt) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{640, 480}}) {
        ASSERT_EQ(m_device->SetResolution(w, h), 1);
        EXPECT_EQ(ScreenWidth, w);
        EXPECT_EQ(ScreenHeight, h);
        ASSERT_NE(m_device->GetBackBuffer(), nullptr);
        EXPECT_EQ(m_device->GetBackBuffer()->width(), static_cast<uint32_t>(w));
    }
    host::Surface* primary = m_device->GetPrimary();
    // The display already has 640 x 480: nothing is remade, but the sizes are overwritten.
    ScreenWidth = 1;
    ScreenHeight = 2;
    EXPECT_EQ(m_device->SetResolution(640, 480), 1);
    EXPECT_EQ(m_device->GetPrimary(), primary);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenHeight, 480);
}

TEST_F(DisplayDevice, SurfacesAreReleasedWithTheirReferenceCountsAndRestoredInPlace) {
    SurfacePtr slot;
    ASSERT_EQ(m_device->CreateSurface(32, 16, slot), 1);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->width(), 32u);
    SurfacePtr extra = slot;
    EXPECT_EQ(m_device->ReleaseSurface(slot), 0) << "another reference is left";
    EXPECT_FALSE(slot);
    EXPECT_EQ(m_device->ReleaseSurface(extra), 1);

    ASSERT_EQ(m_device->CreateSurface(8, 8, slot), 1);
    host::Surface* old = slot.get();
    host::headless::loseSurfaces();
    ASSERT_EQ(slot->isLost(), host::DisplayResult::SurfaceLost);
    EXPECT_EQ(m_device->CreateSurface(8, 8, slot), 1);
    EXPECT_EQ(slot.get(), old) << "a lost surface whose restore succeeds is kept";
    EXPECT_EQ(slot->isLost(), host::DisplayResult::Ok);

    SurfacePtr none;
    EXPECT_EQ(m_device->CreateSurface(0, 10, none), 0);
    EXPECT_FALSE(none);
}

TEST_F(DisplayDevice, RowCopiesGoTopDownOrBottomUp) {
    SurfacePtr s;
    ASSERT_EQ(m_device->CreateSurface(4, 4, s), 1);
    paint(s.get(), [](int, int) { return 0; });
    const uint8_t rows[3][4] = {{1, 1, 1, 1}, {2, 2, 0, 2}, {3, 3, 3, 3}};
    ASSERT_EQ(m_device->CopyToSurface(s.get(), &rows[0][0], 0, 1, 4, -3), 1);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0);
    EXPECT_EQ(pixel(s.get(), 0, 1), 3) << "the last source row comes first";
    EXPECT_EQ(pixel(s.get(), 0, 2), 2);
    EXPECT_EQ(pixel(s.get(), 0, 3), 1);
    ASSERT_EQ(m_device->CopyToSurface(s.get(), &rows[0][0], 0, 0, 4, 0), 1);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0) << "a row count of 0 copies nothing";

    paint(s.get(), [](int, int) { return 9; });
    ASSERT_EQ(m_device->CopyToSurfaceTransparent(s.get(), &rows[0][0], 0, 0, 4, 3), 1);
    EXPECT_EQ(pixel(s.get(), 2, 1), 9) << "zero bytes are transparent";
    EXPECT_EQ(pixel(s.get(), 3, 1), 2);

    const uint8_t image[3][5] = {{0, 0, 0, 0, 0}, {0, 7, 8, 0, 0}, {0, 5, 6, 0, 0}};
    ASSERT_EQ(m_device->CopyRectToSurface(s.get(), &image[0][0], 1, 1, 2, 2, 5), 1);
    EXPECT_EQ(pixel(s.get(), 0, 0), 7);
    EXPECT_EQ(pixel(s.get(), 1, 1), 6);
}

TEST_F(DisplayDevice, ClippedBlitsLoseWhatLiesOutsideTheClip) {
    SurfacePtr src;
    ASSERT_EQ(m_device->CreateSurface(20, 10, src), 1);
    paint(src.get(), [](int x, int) { return x + 1; });
    m_device->FillRect(0, 0, 640, 480, 200);
    const host::Rect clip{100, 50, 300, 200};
    ASSERT_EQ(m_device->BltFastToBack(src.get(), 90, 60, 0, 0, 20, 10, clip), 1);
    EXPECT_EQ(backPixel(99, 60), 200);
    EXPECT_EQ(backPixel(100, 60), 11) << "the first 10 columns are cut off";
    EXPECT_EQ(backPixel(109, 69), 20);
    EXPECT_EQ(backPixel(110, 60), 200);
    // At the right and bottom edges.
    ASSERT_EQ(m_device->BltFastToBack(src.get(), 295, 195, 0, 0, 20, 10, clip), 1);
    EXPECT_EQ(backPixel(299, 199), 5);
    EXPECT_EQ(backPixel(300, 199), 200);
    EXPECT_EQ(backPixel(299, 200), 200);
    // Wholly outside: 0 and nothing drawn.
    EXPECT_EQ(m_device->BltFastToBack(src.get(), 10, 10, 0, 0, 20, 10, clip), 0);
    EXPECT_EQ(m_device->BltFastToBack(src.get(), 400, 60, 0, 0, 20, 10, clip), 0);
    EXPECT_EQ(backPixel(10, 10), 200);

    // Keyed: index 0 of the source leaves the back buffer as it was.
    paint(src.get(), [](int x, int) { return x % 2 ? 0 : 33; });
    ASSERT_EQ(m_device->SetColourKey(src.get(), 0), 1);
    ASSERT_EQ(m_device->BltFastToBackKeyedClipped(src.get(), 0, 0, 0, 0, 20, 10, host::Rect{0, 0, 640, 480}), 1);
    EXPECT_EQ(backPixel(0, 0), 33);
    EXPECT_EQ(backPixel(1, 0), 200);
}

TEST_F(DisplayDevice, ABlitFailingOnceIsRetriedAfterRestoringTheScreen) {
    SurfacePtr src;
    ASSERT_EQ(m_device->CreateSurface(4, 4, src), 1);
    paint(src.get(), [](int, int) { return 42; });
    host::headless::failNextDisplayCall("bltFast", host::DisplayResult::SurfaceLost);
    EXPECT_EQ(m_device->BltFastToBackUnclipped(src.get(), 10, 10, 0, 0, 4, 4), 1);
    EXPECT_EQ(backPixel(10, 10), 42);

    // A lost source stays lost (its owner reloads it): the one retry fails too.
    host::headless::loseSurfaces();
    EXPECT_EQ(m_device->BltFastToBackUnclipped(src.get(), 10, 10, 0, 0, 4, 4), 0);
    EXPECT_EQ(m_device->GetPrimary()->isLost(), host::DisplayResult::Ok) << "the screen was restored for the retry";
    EXPECT_EQ(src->isLost(), host::DisplayResult::SurfaceLost);
}

TEST_F(DisplayDevice, FillsAndFramesAreClippedToTheScreen) {
    m_device->FillRect(0, 0, 640, 480, 0);
    ASSERT_EQ(m_device->FillRect(630, 470, 50, 50, 7), 1);
    EXPECT_EQ(backPixel(639, 479), 7);
    EXPECT_EQ(backPixel(629, 479), 0);
    ASSERT_EQ(m_device->FillRect(-5, -5, 10, 10, 8), 1);
    EXPECT_EQ(backPixel(0, 0), 8);
    EXPECT_EQ(backPixel(5, 5), 0);

    host::Rect raw{-4, -4, 3, 3};
    ASSERT_EQ(m_device->FillRectRaw(raw), 1);
    EXPECT_EQ(raw.left, 0);
    EXPECT_EQ(raw.top, 0);
    EXPECT_EQ(backPixel(0, 0), 0);

    ASSERT_EQ(m_device->DrawFrame(host::Rect{100, 100, 120, 110}, 9, 2), 1);
    EXPECT_EQ(backPixel(100, 100), 9);
    EXPECT_EQ(backPixel(119, 109), 9);
    EXPECT_EQ(backPixel(101, 105), 9);
    EXPECT_EQ(backPixel(102, 105), 0) << "the inside stays";
    EXPECT_EQ(backPixel(118, 105), 9);

    ASSERT_EQ(m_device->DrawFrameClipped(host::Rect{200, 200, 220, 210}, 5, 1, host::Rect{210, 0, 640, 480}), 1);
    EXPECT_EQ(backPixel(200, 200), 0) << "outside the clip";
    EXPECT_EQ(backPixel(215, 200), 5);
    EXPECT_EQ(backPixel(219, 205), 5);
}

TEST_F(DisplayDevice, RemapAndRotationFollowTheirTables) {
    SurfacePtr s;
    ASSERT_EQ(m_device->CreateSurface(16, 16, s), 1);
    paint(s.get(), [](int x, int y) { return y * 16 + x; });
    ASSERT_EQ(m_device->RemapSurface(s.get()), 1);
    for (int i : {0, 4, 100, 255}) EXPECT_EQ(pixel(s.get(), i % 16, i / 16), DisplayRemapTable[i]);

    SurfacePtr src;
    ASSERT_EQ(m_device->CreateSurface(3, 2, src), 1);
    paint(src.get(), [](int x, int y) { return y == 0 ? x + 1 : (x == 1 ? 0 : 10 + x); });  // 1 2 3 / 10 0 12
    m_device->FillRect(0, 0, 640, 480, 99);
    ASSERT_EQ(m_device->BlitRotated(nullptr, src.get(), 5, 5), 1);
    // A quarter turn anticlockwise: 2 wide and 3 high.
    EXPECT_EQ(backPixel(5, 5), 3);
    EXPECT_EQ(backPixel(6, 5), 12);
    EXPECT_EQ(backPixel(5, 6), 2);
    EXPECT_EQ(backPixel(6, 6), 99) << "a zero source byte is skipped";
    EXPECT_EQ(backPixel(5, 7), 1);
    EXPECT_EQ(backPixel(6, 7), 10);
    EXPECT_EQ(m_device->BlitRotated(nullptr, src.get(), -1, 5), 0);
    EXPECT_EQ(m_device->BlitRotated(nullptr, src.get(), 639, 5), 0) << "does not fit";
}

TEST_F(DisplayDevice, FadesSetThePaletteOncePerPass) {
    host::PaletteEntries bright{};
    bright[3] = {255, 10, 0, 0};
    bright[9] = {20, 20, 20, 0};
    ASSERT_EQ(m_device->SetPaletteEntries(bright.data()), 1);
    uint32_t before = host::headless::paletteUpdates();
    m_device->FadeOut(10);
    EXPECT_EQ(host::headless::paletteUpdates() - before, 27u) << "26 passes and a final black one";
    EXPECT_EQ(host::headless::currentFrame().palette[3], (host::PaletteEntry{0, 0, 0, 0}));

    const host::PaletteEntries black{};
    before = host::headless::paletteUpdates();
    EXPECT_EQ(m_device->FadeToPalette(black.data(), 5), 0);
    EXPECT_EQ(host::headless::paletteUpdates() - before, 1u) << "an all-black target is set once";

    before = host::headless::paletteUpdates();
    EXPECT_EQ(m_device->FadeToPalette(bright.data(), 5), 0);
    EXPECT_EQ(host::headless::paletteUpdates() - before, 52u) << "51 steps up to 255, then one unchanged pass";
    EXPECT_EQ(host::headless::currentFrame().palette[3], bright[3]);

    before = host::headless::paletteUpdates();
    EXPECT_EQ(m_device->BlackOut(), 0);
    EXPECT_EQ(host::headless::paletteUpdates() - before, 1u);
    EXPECT_EQ(host::headless::currentFrame().palette[9], (host::PaletteEntry{0, 0, 0, 0}));
}

TEST_F(DisplayDevice, TheBackBufferHoldsThePictureOfTwoFramesAgo) {
    ASSERT_EQ(m_device->FillRect(0, 0, 640, 480, 5), 1);
    ASSERT_EQ(m_device->Flip(), 1);
    ASSERT_EQ(m_device->FillRect(0, 0, 640, 480, 9), 1);
    ASSERT_EQ(m_device->Flip(), 1);
    EXPECT_EQ(host::headless::currentFrame().indices[0], 9);
    EXPECT_EQ(backPixel(0, 0), 5);
    ASSERT_EQ(m_device->ClearScreen(), 1);
    EXPECT_EQ(host::headless::currentFrame().indices[1000], 0);
    EXPECT_EQ(backPixel(10, 10), 0) << "both buffers are black";
}

std::atomic<int> lockOrderFaults{0};
void countFault(const char*, const char*) { ++lockOrderFaults; }

TEST_F(DisplayDevice, FlipTakesTheWorldLockBeforeTheDeviceLock) {
    // While another thread holds the world, the flip waits for it.
    std::atomic<bool> held{false}, release{false};
    std::thread sim([&] {
        host::CriticalSectionLock world(WorldLock);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    std::atomic<bool> flipped{false};
    std::thread flipper([&] {
        m_device->Flip();
        flipped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(flipped);
    release = true;
    sim.join();
    flipper.join();
    EXPECT_TRUE(flipped);

    if (host::lockOrderCheckEnabled()) {
        auto previous = host::setLockOrderHandler(countFault);
        lockOrderFaults = 0;
        m_device->Flip();
        EXPECT_EQ(lockOrderFaults, 0);
        {
            host::CriticalSectionLock device(m_device->lock);
            m_device->Flip();  // the world after the device: the order the program forbids
        }
        EXPECT_GE(lockOrderFaults, 1);
        host::setLockOrderHandler(previous);
    }
}

/// The fonts folder of the game's own fonts, written once for the test program and removed
/// when it ends.
void UseGameFonts() {
    struct Folder {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "quellatro-display-device-fonts";
        bool written = datakit::writeFrontEndFonts(dir);
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Folder fonts;
    static const bool used = [] {
        ::setenv("HOST_FONT_DIR", (fonts.dir / "Fonts").c_str(), 1);
        host::reloadFonts();
        return true;
    }();
    ASSERT_TRUE(fonts.written && used);
}

/// Width and height of a text in the system font of the fonts folder.
host::Point SystemFontExtent(const std::string& text) {
    host::DeviceContextPtr dc = host::getDC(nullptr);
    const std::unique_ptr<host::Font> font = host::createFont(host::LogFont{});
    host::selectFont(*dc, font.get());
    const host::Point extent = host::getTextExtent(*dc, text);
    host::selectFont(*dc, nullptr);
    return extent;
}

TEST_F(DisplayDevice, AFrameOfFillsABlitAndAnErrorLineIsCapturedExactly) {
    UseGameFonts();
    host::PaletteEntries pal{};
    for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    pal[0] = {0, 0, 0, 0};
    pal[200] = {255, 0, 0, 0};  // the nearest to GDI's red background
    ASSERT_EQ(m_device->SetPaletteEntries(pal.data()), 1);
    SurfacePtr sprite;
    ASSERT_EQ(m_device->CreateSurface(8, 8, sprite), 1);
    paint(sprite.get(), [](int x, int y) { return (x + y) % 3 == 0 ? 0 : 60 + x; });
    ASSERT_EQ(m_device->SetColourKey(sprite.get(), 0), 1);

    ASSERT_EQ(m_device->FillRect(0, 0, 640, 480, 17), 1);
    ASSERT_EQ(m_device->FillRect(40, 30, 100, 50, 120), 1);
    ASSERT_EQ(m_device->BltFastToBackKeyed(sprite.get(), 60, 40, 0, 0, 8, 8), 1);
    ASSERT_EQ(m_device->DrawText(0, 0, "Error 12"), 1);
    ASSERT_EQ(m_device->Flip(), 1);

    std::vector<uint8_t> expect(640 * 480, 17);
    for (int y = 30; y < 80; ++y)
        for (int x = 40; x < 140; ++x) expect[y * 640 + x] = 120;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 3) expect[(40 + y) * 640 + 60 + x] = static_cast<uint8_t>(60 + x);
    // The error line: black text on red cells as tall and wide as the system font sets it.
    const host::Point line = SystemFontExtent("Error 12");
    ASSERT_GT(line.x, 0);
    ASSERT_GT(line.y, 9) << "the font of the fonts folder, not a 5 x 7 one";
    const host::headless::Frame frame = host::headless::currentFrame();
    ASSERT_EQ(frame.width, 640u);
    ASSERT_EQ(frame.height, 480u);
    int ink = 0;
    for (int y = 0; y < line.y; ++y)
        for (int x = 0; x < line.x; ++x) {
            const uint8_t v = frame.indices[y * 640 + x];
            EXPECT_TRUE(v == 200 || v == 0) << x << " " << y;
            ink += v == 0;
            expect[y * 640 + x] = v;
        }
    EXPECT_GT(ink, 40);
    EXPECT_TRUE(frame.indices == expect) << "the rest of the frame as drawn";
    EXPECT_EQ(frame.palette, pal);
}

// A Windows-1252 text keeps its accented letters on the error line: the font's glyph of the
// byte, not a box.
TEST_F(DisplayDevice, AnErrorLineShowsTheAccentedLettersOfItsCodePage) {
    UseGameFonts();
    host::PaletteEntries pal{};
    pal[200] = {255, 0, 0, 0};
    ASSERT_EQ(m_device->SetPaletteEntries(pal.data()), 1);
    const auto cell = [&](const char* text) {
        EXPECT_EQ(m_device->FillRect(0, 0, 640, 480, 17), 1);
        EXPECT_EQ(m_device->DrawText(0, 0, text), 1);
        EXPECT_EQ(m_device->Flip(), 1);
        const host::Point size = SystemFontExtent(text);
        const host::headless::Frame frame = host::headless::currentFrame();
        std::vector<uint8_t> pixels;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) pixels.push_back(frame.indices[y * 640 + x]);
        return pixels;
    };
    const std::vector<uint8_t> plain = cell("e"), acute = cell("\xE9"), grave = cell("\xE8");
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(acute, plain) << "the accent";
    EXPECT_NE(acute, grave) << "each accent its own glyph";
}

}  // namespace
