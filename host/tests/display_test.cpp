// The display: modes, the flipping pair, keyed and clipped blits, lost surfaces, PNG capture.
#include "host/display.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/window.h"

namespace {

using namespace host;

// Draws known colours into surfaces on the headless host and reads them back through locks, from
// the presented frame or from PNG files. DisplayTest prepares a palettised 8-bit screen with a
// flipping pair, highColourDisplay a 16-bit screen, and ShadowScreen a 16-bit primary that shows
// memory owned by the test. Setup keeps one order: session, window, display, cooperative level,
// mode, then surfaces. Tests that write files work in a temporary folder named by tag and process
// id, emptied before use and removed at the end.
std::filesystem::path tempDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("host_display_" + std::string(tag) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Leaves every message to the default procedure, for tests that want a window just to hand it to
// setCooperativeLevel.
Window* plainWindow() {
    WindowDesc desc;
    desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return defWindowProc(w, m, wp, lp); };
    return createWindow(desc);
}

/// The display of a window in the exclusive 640x480 mode of 16 bits a pixel.
void highColourDisplay(std::unique_ptr<Display>& display) {
    Window* window = plainWindow();
    display = createDisplay();
    // A failed ASSERT returns from this function alone and needs a void result. That is why the
    // display is an out parameter and why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen), DisplayResult::Ok);
    ASSERT_EQ(display->setDisplayMode(640, 480, 16), DisplayResult::Ok);
}

// The headless host with a window and a 640x480x8 exclusive mode, a primary with a back buffer
// and a palette where index i is (i, 255 - i, i / 2).
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDesc desc;
        desc.title = "Test";
        desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return defWindowProc(w, m, wp, lp);
        };
        window = createWindow(desc);
        ASSERT_NE(window, nullptr);
        display = createDisplay();
        ASSERT_NE(display, nullptr);
        // Exclusive access has to come before the mode: without it setDisplayMode answers
        // NoExclusiveMode.
        ASSERT_EQ(display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen),
                  DisplayResult::Ok);
        ASSERT_EQ(display->setDisplayMode(640, 480, 8), DisplayResult::Ok);
        ASSERT_EQ(display->createPrimarySurface(1, primary), DisplayResult::Ok);
        back = primary->backBuffer();
        ASSERT_NE(back, nullptr);
        // The three channels follow different ramps, so a wrong index or swapped channels change
        // the colour: index 200 is (200, 55, 100).
        for (int i = 0; i < 256; ++i)
            entries[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                      static_cast<uint8_t>(i / 2), 0};
        ASSERT_EQ(display->createPalette(entries.data(), palette), DisplayResult::Ok);
        ASSERT_EQ(primary->setPalette(palette), DisplayResult::Ok);
    }

    // Reads one pixel of an 8-bit surface by locking a 1x1 rectangle, whose first byte is the
    // pixel itself. The surface must not be locked already, or the lock is refused as busy; a
    // refused lock is reported as a failure, and without bits the result is 0.
    uint8_t at(Surface& s, int x, int y) {
        LockedRect lr;
        const Rect r{x, y, x + 1, y + 1};
        EXPECT_EQ(s.lock(&r, lr), DisplayResult::Ok);
        const uint8_t v = lr.bits ? lr.bits[0] : 0;
        s.unlock();
        return v;
    }

    // An off-screen surface filled with one palette index. It checks with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::shared_ptr<Surface> sprite(uint32_t w, uint32_t h, uint8_t colour) {
        std::shared_ptr<Surface> s;
        EXPECT_EQ(display->createSurface(w, h, false, s), DisplayResult::Ok);
        EXPECT_EQ(s->colourFill(nullptr, colour), DisplayResult::Ok);
        return s;
    }

    // Members are destroyed in reverse order, so the session, declared first, outlives the
    // display, and the display outlives the surfaces and the palette.
    headless::Session session;
    Window* window = nullptr;
    std::unique_ptr<Display> display;
    std::shared_ptr<Surface> primary;
    // Borrowed from the primary, so it is to be used only while the primary is held.
    Surface* back = nullptr;
    std::shared_ptr<Palette> palette;
    PaletteEntries entries{};
};

TEST_F(DisplayTest, FlipLeavesTheFrameOfTwoFlipsAgoInTheBackBuffer) {
    ASSERT_EQ(back->colourFill(nullptr, 10), DisplayResult::Ok);  // frame A
    ASSERT_EQ(primary->flip(), DisplayResult::Ok);
    EXPECT_EQ(headless::currentFrame().indices[0], 10);
    ASSERT_EQ(back->colourFill(nullptr, 20), DisplayResult::Ok);  // frame B
    ASSERT_EQ(primary->flip(), DisplayResult::Ok);
    // Index 640 * 479 + 639 is the bottom right pixel; with index 0 checked above, both ends of
    // the frame are covered.
    EXPECT_EQ(headless::currentFrame().indices[640 * 479 + 639], 20);
    EXPECT_EQ(at(*back, 5, 5), 10) << "frame A, drawn two flips ago";
    EXPECT_EQ(headless::presentedFrames(), 2u);

    // FlipToGDISurface shows the primary's own buffer again: here it already is.
    ASSERT_EQ(display->flipToGdiSurface(), DisplayResult::Ok);
    EXPECT_EQ(headless::presentedFrames(), 2u);
    // This third flip puts the other buffer on the screen, so the call after it has something to
    // do: 2 frames so far, 1 for the flip and 1 for the return make 4.
    ASSERT_EQ(primary->flip(), DisplayResult::Ok);
    ASSERT_EQ(display->flipToGdiSurface(), DisplayResult::Ok);
    EXPECT_EQ(headless::presentedFrames(), 4u);
}

TEST_F(DisplayTest, KeyedBlitThroughTheClipperSkipsIndexZeroAndStaysInsideTheClip) {
    // A 4x4 sprite of colour 7 with a transparent middle column (index 0).
    auto s = sprite(4, 4, 7);
    // Right and bottom are exclusive, so this covers the single column x = 1 over all four rows.
    const Rect hole{1, 0, 2, 4};
    ASSERT_EQ(s->colourFill(&hole, 0), DisplayResult::Ok);
    ASSERT_EQ(s->setColourKey(0, 0), DisplayResult::Ok);

    ASSERT_EQ(back->colourFill(nullptr, 3), DisplayResult::Ok);
    std::shared_ptr<Clipper> clipper;
    ASSERT_EQ(display->createClipper(clipper), DisplayResult::Ok);
    // The clip ends before x = 102. Of the sprite's columns at 100 to 103, the first is drawn, the
    // second is transparent, and the last two fall outside.
    ASSERT_EQ(clipper->setClipList({Rect{0, 0, 102, 480}}), DisplayResult::Ok);
    ASSERT_EQ(back->setClipper(clipper), DisplayResult::Ok);

    const Rect dest{100, 50, 104, 54};
    ASSERT_EQ(back->blt(&dest, s.get(), nullptr, blt::kKeySrc | blt::kWait), DisplayResult::Ok);
    EXPECT_EQ(at(*back, 100, 50), 7);
    EXPECT_EQ(at(*back, 101, 50), 3) << "keyed out";
    EXPECT_EQ(at(*back, 102, 50), 3) << "clipped away";
    EXPECT_EQ(at(*back, 103, 53), 3) << "clipped away";

    // bltFast never clips: a surface with a clipper refuses it, one without refuses edges.
    EXPECT_EQ(back->bltFast(0, 0, *s, nullptr, bltfast::kSrcColourKey), DisplayResult::BltFastCantClip);
    ASSERT_EQ(back->setClipper(nullptr), DisplayResult::Ok);
    // Without a clipper the rectangle still has to fit: 638 + 4 = 642 is past the width of 640,
    // and the blit is refused instead of cut.
    EXPECT_EQ(back->bltFast(638, 0, *s, nullptr, bltfast::kWait), DisplayResult::InvalidRect);
    // Columns 2 and 3 of the sprite land on x = 638 and 639, the last two of the surface, so this
    // one fits.
    const Rect part{2, 0, 4, 4};
    EXPECT_EQ(back->bltFast(638, 0, *s, &part, bltfast::kWait), DisplayResult::Ok);
    EXPECT_EQ(at(*back, 639, 3), 7);
    // Keyed blits need a key on the source.
    auto plain = sprite(2, 2, 9);
    // This sprite never had setColourKey called on it, and the keyed blit reports that instead of
    // copying everything.
    EXPECT_EQ(back->bltFast(0, 0, *plain, nullptr, bltfast::kSrcColourKey), DisplayResult::NoColourKey);
}

TEST_F(DisplayTest, KeyedCopyLeavesTheWholeKeyRangeOut) {
    // A row of indices 0..7 keyed 2..4, over a destination of 200.
    auto s = sprite(8, 1, 0);
    // Gives each pixel its own position as its index, so the result shows exactly which values
    // were keyed.
    for (uint8_t i = 0; i < 8; ++i) {
        const Rect px{i, 0, i + 1, 1};
        ASSERT_EQ(s->colourFill(&px, i), DisplayResult::Ok);
    }
    ASSERT_EQ(s->setColourKey(2, 4), DisplayResult::Ok);
    ASSERT_EQ(back->colourFill(nullptr, 200), DisplayResult::Ok);
    ASSERT_EQ(back->bltFast(10, 10, *s, nullptr, bltfast::kSrcColourKey), DisplayResult::Ok);
    // Both ends of the key range count: 2, 3 and 4 leave the 200 in place, while the neighbours 1
    // and 5 are copied.
    const uint8_t want[8] = {0, 1, 200, 200, 200, 5, 6, 7};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(*back, 10 + x, 10), want[x]) << x;
}

TEST_F(DisplayTest, StretchedBlitRepeatsSourcePixels) {
    auto s = sprite(2, 1, 5);
    const Rect right{1, 0, 2, 1};
    ASSERT_EQ(s->colourFill(&right, 6), DisplayResult::Ok);
    // Four destination columns share two source pixels: x = 10 and 11 take the left one (5), x =
    // 12 and 13 the right one (6). Both rows repeat the single source row.
    const Rect dest{10, 10, 14, 12};  // twice as wide, twice as high
    ASSERT_EQ(back->blt(&dest, s.get(), nullptr, blt::kWait), DisplayResult::Ok);
    EXPECT_EQ(at(*back, 10, 10), 5);
    EXPECT_EQ(at(*back, 11, 11), 5);
    EXPECT_EQ(at(*back, 12, 10), 6);
    EXPECT_EQ(at(*back, 13, 11), 6);
    // x = 14 is the exclusive right edge, so the pixel keeps the 0 the back buffer held before the
    // blit.
    EXPECT_EQ(at(*back, 14, 10), 0);
}

TEST_F(DisplayTest, LockGivesTheRectanglesFirstPixelAndThePitch) {
    auto s = sprite(10, 5, 1);
    LockedRect whole;
    ASSERT_EQ(s->lock(nullptr, whole), DisplayResult::Ok);
    // The pitch may exceed the width, so rows have to be stepped by the pitch and not by 10.
    EXPECT_GE(whole.pitch, 10);
    LockedRect again;
    // A surface holds one lock at a time; a second lock and a blit are both refused until unlock.
    EXPECT_EQ(s->lock(nullptr, again), DisplayResult::SurfaceBusy);
    EXPECT_EQ(s->bltFast(0, 0, *s, nullptr, 0), DisplayResult::SurfaceBusy);
    // Row 2, column 3, written while the lock is held. The lock below starts its rectangle at that
    // same point and must find 42 in its first byte.
    whole.bits[2 * whole.pitch + 3] = 42;
    ASSERT_EQ(s->unlock(), DisplayResult::Ok);
    EXPECT_EQ(s->unlock(), DisplayResult::NotLocked);

    const Rect r{3, 2, 5, 4};
    LockedRect part;
    ASSERT_EQ(s->lock(&r, part), DisplayResult::Ok);
    EXPECT_EQ(part.bits[0], 42);
    // A partial lock keeps the pitch of the whole surface, since its rows lie the same distance
    // apart in memory.
    EXPECT_EQ(part.pitch, whole.pitch);
    s->unlock();
    // The right edge 11 passes the width of 10; such a rectangle is refused, not trimmed.
    const Rect outside{8, 0, 11, 1};
    EXPECT_EQ(s->lock(&outside, part), DisplayResult::InvalidRect);
}

TEST_F(DisplayTest, LostSurfaceFailsOnceAndWorksAfterRestore) {
    auto s = sprite(8, 8, 4);
    // Takes the off-screen surface and the flipping pair alike, so a blit and a flip both fail
    // until their surfaces are restored.
    headless::loseSurfaces();
    EXPECT_EQ(s->isLost(), DisplayResult::SurfaceLost);
    EXPECT_EQ(back->bltFast(0, 0, *s, nullptr, bltfast::kWait), DisplayResult::SurfaceLost);
    EXPECT_EQ(primary->flip(), DisplayResult::SurfaceLost);

    // The programs' pattern: restore the primary (the back buffer with it) and the source, retry.
    ASSERT_EQ(primary->restore(), DisplayResult::Ok);
    EXPECT_EQ(back->isLost(), DisplayResult::Ok);
    ASSERT_EQ(s->restore(), DisplayResult::Ok);
    EXPECT_EQ(at(*s, 0, 0), 0) << "restored memory is empty until redrawn";
    // Restoring brings back the memory but not the picture, so the sprite has to be drawn again
    // before the blit is retried.
    ASSERT_EQ(s->colourFill(nullptr, 4), DisplayResult::Ok);
    EXPECT_EQ(back->bltFast(0, 0, *s, nullptr, bltfast::kWait), DisplayResult::Ok);
    EXPECT_EQ(at(*back, 7, 7), 4);

    // A mode change loses everything; a primary made for the old size cannot come back.
    ASSERT_EQ(display->setDisplayMode(800, 600, 8), DisplayResult::Ok);
    EXPECT_EQ(primary->isLost(), DisplayResult::SurfaceLost);
    EXPECT_EQ(primary->restore(), DisplayResult::WrongMode);
    EXPECT_EQ(s->restore(), DisplayResult::Ok) << "same pixel size";
}

TEST_F(DisplayTest, CapturedPngHasThePixelsAndThePalette) {
    // Index 0 is (0, 255, 0) in the test palette, so the background reads back as pure green and
    // not as black.
    ASSERT_EQ(back->colourFill(nullptr, 0), DisplayResult::Ok);
    const Rect box{10, 20, 30, 40};
    ASSERT_EQ(back->colourFill(&box, 200), DisplayResult::Ok);
    ASSERT_EQ(primary->flip(), DisplayResult::Ok);

    const auto dir = tempDir("png");
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(saveScreenshot(path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // After the header is read, the format describes the file itself, so this shows that the PNG
    // was stored with a palette.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    // Setting the format selects what libpng delivers. It has to come before the two size macros
    // below, which compute their buffers from it.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    // A row stride of 0 means tightly packed rows, so a pixel lies at y * 640 + x in the index
    // buffer.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colours.data()));
    EXPECT_EQ(image.colormap_entries, 256u);
    // Looks a pixel up in two steps, first its index and then the three bytes of that entry in the
    // colour map.
    auto rgbAt = [&](int x, int y) {
        const uint8_t i = indices[static_cast<size_t>(y) * 640 + x];
        return std::array<uint8_t, 3>{colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]};
    };
    EXPECT_EQ(rgbAt(15, 25), (std::array<uint8_t, 3>{200, 55, 100}));
    EXPECT_EQ(rgbAt(5, 5), (std::array<uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(rgbAt(30, 40), (std::array<uint8_t, 3>{0, 255, 0})) << "right and bottom are exclusive";

    // The same colour as in the file, packed as red, green, blue: 0xC8 = 200, 0x37 = 55, 0x64 =
    // 100.
    EXPECT_EQ(headless::currentFrame().rgb(15, 25), 0xC83764u);
    std::filesystem::remove_all(dir);
}

TEST_F(DisplayTest, ScreenshotFolderReceivesEveryPresentedFrame) {
    // A folder that does not exist yet is made with the first frame.
    const auto top = tempDir("frames");
    // Two levels are missing below the temporary folder, so making just the last one would not be
    // enough.
    const auto dir = top / "not" / "there";
    ::setenv("HOST_SCREENSHOT_DIR", dir.c_str(), 1);
    back->colourFill(nullptr, 1);
    primary->flip();
    // Drawing straight on the primary is presented at the next vertical-blank wait.
    const Rect r{0, 0, 5, 5};
    // This fill presents nothing by itself; the first wait below turns it into frame 2, and the
    // second finds no change.
    primary->colourFill(&r, 2);
    display->waitForVerticalBlank();
    display->waitForVerticalBlank();  // nothing changed: no frame
    ::unsetenv("HOST_SCREENSHOT_DIR");
    // Files are numbered from 1 in the order of presenting: the flip gives 1 and the
    // vertical-blank wait gives 2.
    EXPECT_TRUE(std::filesystem::exists(dir / "frame-000001.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "frame-000002.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame-000003.png"));
    std::filesystem::remove_all(top);
}

TEST_F(DisplayTest, AScreenshotFolderThatCannotBeWrittenIsSaidOnce) {
    const auto top = tempDir("frames_blocked");
    const auto blocker = top / "file";
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the test runs with.
    std::ofstream(blocker) << "not a folder";
    ::setenv("HOST_SCREENSHOT_DIR", (blocker / "frames").c_str(), 1);
    testing::internal::CaptureStderr();
    back->colourFill(nullptr, 1);
    primary->flip();
    back->colourFill(nullptr, 2);
    // A second presented frame meets the same obstacle; the message from the first must not be
    // repeated.
    primary->flip();
    const std::string said = testing::internal::GetCapturedStderr();
    ::unsetenv("HOST_SCREENSHOT_DIR");
    const std::string line = "cannot write frames to " + (blocker / "frames").string();
    const size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    // The search resumes one character after the first hit, so it finds a second copy of the
    // message if there is one.
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
    std::filesystem::remove_all(top);
}

TEST_F(DisplayTest, PaletteUpdatesReachTheScreen) {
    // SetUp has already given the primary a palette, so the test compares with a starting count
    // and not with zero.
    const uint32_t before = headless::paletteUpdates();
    PaletteEntry red{255, 0, 0, 0};
    ASSERT_EQ(palette->setEntries(9, 1, &red), DisplayResult::Ok);
    EXPECT_EQ(headless::paletteUpdates(), before + 1);
    PaletteEntry out[2];
    // Reads the changed entry and its neighbour, to show that setEntries touched entry 9 and left
    // entry 10 as it was.
    ASSERT_EQ(palette->getEntries(9, 2, out), DisplayResult::Ok);
    EXPECT_EQ(out[0], red);
    EXPECT_EQ(out[1], entries[10]);
    // 250 + 7 = 257 runs past the 256 entries, and the whole call is refused.
    EXPECT_EQ(palette->setEntries(250, 7, out), DisplayResult::InvalidParams);
    EXPECT_EQ(systemPaletteEntries()[9], red);
}

TEST(DisplayModes, HighColourKeyedCopyComparesWholePixels) {
    headless::Session session;
    std::unique_ptr<Display> display;
    ASSERT_NO_FATAL_FAILURE(highColourDisplay(display));
    std::shared_ptr<Surface> src, dst;
    ASSERT_EQ(display->createSurface(4, 1, false, src), DisplayResult::Ok);
    ASSERT_EQ(display->createSurface(4, 1, false, dst), DisplayResult::Ok);
    // Keyed 0x0100..0x01FF: a low byte inside the range alone does not key a pixel out.
    const uint16_t pixels[4] = {0x0100, 0x0180, 0x0080, 0x0200};
    LockedRect lr;
    ASSERT_EQ(src->lock(nullptr, lr), DisplayResult::Ok);
    for (int x = 0; x < 4; ++x) {
        // Locked memory is addressed in bytes, so pixel x starts at 2 * x with its low byte first.
        lr.bits[2 * x] = static_cast<uint8_t>(pixels[x]);
        lr.bits[2 * x + 1] = static_cast<uint8_t>(pixels[x] >> 8);
    }
    src->unlock();
    ASSERT_EQ(dst->colourFill(nullptr, 0x1234), DisplayResult::Ok);
    ASSERT_EQ(src->setColourKey(0x0100, 0x01FF), DisplayResult::Ok);
    ASSERT_EQ(dst->bltFast(0, 0, *src, nullptr, bltfast::kSrcColourKey), DisplayResult::Ok);
    ASSERT_EQ(dst->lock(nullptr, lr), DisplayResult::Ok);
    // 0x0100 and 0x0180 lie in the key range and leave the 0x1234 of the destination. 0x0080 lies
    // below it and 0x0200 just above its end, so both are copied.
    const uint16_t want[4] = {0x1234, 0x1234, 0x0080, 0x0200};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(static_cast<uint16_t>(lr.bits[2 * x] | (lr.bits[2 * x + 1] << 8)), want[x]) << x;
    dst->unlock();
}

// A run's frames of a high-colour screen hold the screen's pixels, read back as RGB; a frame
// that shows the picture before it again is the same file.
TEST(DisplayModes, HighColourFramesHoldTheScreenAndARepeatIsTheSameFile) {
    headless::Session session;
    std::unique_ptr<Display> display;
    ASSERT_NO_FATAL_FAILURE(highColourDisplay(display));
    std::shared_ptr<Surface> primary;
    ASSERT_EQ(display->createPrimarySurface(1, primary), DisplayResult::Ok);
    Surface* back = primary->backBuffer();
    ASSERT_NE(back, nullptr);
    const auto dir = tempDir("high_colour_frames");
    ::setenv("HOST_SCREENSHOT_DIR", dir.c_str(), 1);
    // Each picture: a background and a box of other colours, so that runs of a colour end.
    const uint32_t pictures[][2] = {{0xF800, 0x07E0}, {0xF800, 0x07E0}, {0x001F, 0xFFFF}};
    std::vector<ScreenImage> shown;
    for (const auto& colours : pictures) {
        ASSERT_EQ(back->colourFill(nullptr, colours[0]), DisplayResult::Ok);
        const Rect box{3, 5, 203, 17};
        ASSERT_EQ(back->colourFill(&box, colours[1]), DisplayResult::Ok);
        ASSERT_EQ(primary->flip(), DisplayResult::Ok);
        // Captured after each flip, so shown[n - 1] is the picture that belongs in frame file n.
        shown.push_back(captureScreen());
    }
    ::unsetenv("HOST_SCREENSHOT_DIR");
    std::vector<std::vector<uint8_t>> files;
    for (size_t n = 1; n <= shown.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06zu.png", n);
        const std::string path = (dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        // The file is kept as raw bytes, which serve both the decoding below and the comparison of
        // whole files at the end.
        std::vector<uint8_t> bytes(std::filesystem::file_size(path));
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        files.push_back(bytes);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << name;
        ASSERT_EQ(image.width, 640u);
        ASSERT_EQ(image.height, 480u);
        // Asks libpng for plain RGB whatever the file stores, and so must precede the size
        // computed on the next line.
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << name;
        const std::vector<uint32_t>& want = shown[n - 1].pixels;
        ASSERT_EQ(want.size(), rgb.size() / 3);
        // Mismatches are counted, which gives one failure per file instead of up to 307200. The
        // comparison covers the low 24 bits, red, green and blue.
        size_t wrong = 0;
        for (size_t i = 0; i < want.size(); ++i)
            wrong += (uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2]) != (want[i] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0u) << name;
    }
    // Index 640 * 10 + 10 is the point (10, 10), inside the box; pixel 0 is background. Without
    // this check a blank screen could pass.
    EXPECT_NE(shown[0].pixels[0], shown[0].pixels[640 * 10 + 10]) << "the box is on the background";
    // The first two pictures use the same colours, so their files must match byte for byte;
    // anything that varied from frame to frame in the file would break this.
    EXPECT_EQ(files[1], files[0]);
    EXPECT_NE(files[2], files[1]);
    std::filesystem::remove_all(dir);
}

TEST(DisplayModes, ListAndHighColourFormats) {
    headless::Session session;
    Window* window = plainWindow();
    auto display = createDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(createDisplay(), nullptr) << "one display at a time";
    // Asked before setCooperativeLevel on purpose, to see the refusal.
    EXPECT_EQ(display->setDisplayMode(640, 480, 8), DisplayResult::NoExclusiveMode);
    ASSERT_EQ(display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen), DisplayResult::Ok);

    const auto modes = display->displayModes();
    ASSERT_EQ(modes.size(), 6u);
    EXPECT_EQ(modes[0].width, 640u);
    EXPECT_EQ(modes[0].bitsPerPixel, 8u);
    EXPECT_EQ(modes[5].width, 1024u);
    EXPECT_EQ(modes[5].bitsPerPixel, 16u);
    EXPECT_EQ(display->setDisplayMode(1280, 1024, 8), DisplayResult::UnsupportedMode);

    // One high-colour setup: the card's 5-5-5 switch, the depth asked for, and the channel masks
    // the primary must then report.
    struct Case {
        bool card555;
        uint32_t bpp;
        uint32_t red, green, blue;
    };
    // 16 bits give 5-6-5 masks unless the card is switched to 5-5-5; 15 bits give 5-5-5 even with
    // the switch off.
    for (const Case& c : {Case{false, 16, 0xF800, 0x07E0, 0x001F}, Case{true, 16, 0x7C00, 0x03E0, 0x001F},
                          Case{false, 15, 0x7C00, 0x03E0, 0x001F}}) {
        // Set before the mode, so that the mode and the primary made under it use this layout.
        headless::setHighColour555(c.card555);
        ASSERT_EQ(display->setDisplayMode(640, 480, c.bpp), DisplayResult::Ok);
        std::shared_ptr<Surface> primary;
        ASSERT_EQ(display->createPrimarySurface(0, primary), DisplayResult::Ok);
        const PixelFormat f = primary->pixelFormat();
        EXPECT_EQ(f.redMask, c.red) << c.bpp << " " << c.card555;
        EXPECT_EQ(f.greenMask, c.green);
        EXPECT_EQ(f.blueMask, c.blue);
        // This primary was created with 0 back buffers, so there is nothing to flip to.
        EXPECT_EQ(primary->flip(), DisplayResult::NotFlippable);
        // A high-colour pixel written through a lock reaches the screen as its colour.
        LockedRect lr;
        ASSERT_EQ(primary->lock(nullptr, lr), DisplayResult::Ok);
        // All mask bits together are full intensity in each channel, 0xFFFF or 0x7FFF. Five or six
        // set bits must widen to 255, hence the exact 0xFFFFFF below.
        const uint16_t white = static_cast<uint16_t>(c.red | c.green | c.blue);
        lr.bits[0] = static_cast<uint8_t>(white);
        lr.bits[1] = static_cast<uint8_t>(white >> 8);
        primary->unlock();
        EXPECT_EQ(headless::currentFrame().rgb(0, 0), 0xFFFFFFu);
    }

    // Tests may take modes away; the next call can be made to fail once.
    headless::setAvailableModes({DisplayMode{640, 480, 8, {}}});
    EXPECT_EQ(display->displayModes().size(), 1u);
    EXPECT_EQ(display->setDisplayMode(800, 600, 8), DisplayResult::UnsupportedMode);
    // The planned failure is used up by one call: the first attempt returns Generic, and the same
    // call then succeeds.
    headless::failNextDisplayCall("setDisplayMode", DisplayResult::Generic);
    EXPECT_EQ(display->setDisplayMode(640, 480, 8), DisplayResult::Generic);
    EXPECT_EQ(display->setDisplayMode(640, 480, 8), DisplayResult::Ok);
    EXPECT_EQ(screenSize(), (Point{640, 480}));
    ASSERT_EQ(display->restoreDisplayMode(), DisplayResult::Ok);
    EXPECT_STREQ(displayResultName(DisplayResult::SurfaceLost), "DDERR_SURFACELOST");
}

}  // namespace

namespace shadow {

// A high-colour primary without a back buffer that shows a shadow of the test's own.
struct ShadowScreen {
    headless::Session session;
    std::unique_ptr<Display> display;
    std::shared_ptr<Surface> primary;
    // The primary keeps reading this buffer after setShadow, so it must not be resized while
    // attached. Braces in place of the parentheses would make a vector of two elements.
    std::vector<uint16_t> memory = std::vector<uint16_t>(640 * 480, 0);
    void open() {
        ASSERT_NO_FATAL_FAILURE(highColourDisplay(display));
        ASSERT_EQ(display->createPrimarySurface(0, primary), DisplayResult::Ok);
        // The pitch is in bytes: 640 pixels of 2 bytes are 1280.
        ASSERT_EQ(primary->setShadow(reinterpret_cast<const uint8_t*>(memory.data()), 1280), DisplayResult::Ok);
    }
    /// The rectangle written into the shadow, shown from then on.
    DisplayResult drawShadow(const Rect& r, uint16_t colour) {
        // The lock comes before the writes and names the area to be shown. A refusal is returned
        // with the memory untouched, and since rectangles outside the screen are refused, the
        // loops stay inside the buffer.
        const DisplayResult result = primary->lockShadow(r);
        if (result != DisplayResult::Ok) return result;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) memory[size_t(y) * 640 + size_t(x)] = colour;
        return primary->unlock();
    }
    /// One pixel written into the surface itself, as the pointer is drawn.
    void drawOwn(int32_t x, int32_t y, uint16_t colour) {
        LockedRect lr;
        const Rect r{x, y, x + 1, y + 1};
        ASSERT_EQ(primary->lock(&r, lr), DisplayResult::Ok);
        // The locked memory is a byte pointer, so the 16-bit pixel is copied in as bytes instead
        // of through a cast.
        std::memcpy(lr.bits, &colour, 2);
        primary->unlock();
    }
    // Returns the raw 16-bit value the screen shows, not a converted RGB colour, so tests can
    // compare it with what they wrote.
    static uint16_t shown(int32_t x, int32_t y) { return headless::currentFrame().pixels[size_t(y) * 640 + size_t(x)]; }
};

TEST(ScreenShadow, OnlyAHighColourPrimaryWithoutABackBufferTakesOne) {
    headless::Session session;
    std::unique_ptr<Display> display;
    ASSERT_NO_FATAL_FAILURE(highColourDisplay(display));
    std::vector<uint8_t> memory(640 * 480 * 2);
    std::shared_ptr<Surface> flipping, plain;
    ASSERT_EQ(display->createPrimarySurface(1, flipping), DisplayResult::Ok);
    EXPECT_EQ(flipping->setShadow(memory.data(), 1280), DisplayResult::Unsupported);
    // Lets go of the flipping primary before the plain one is created further down.
    flipping.reset();
    ASSERT_EQ(display->createSurface(640, 480, false, plain), DisplayResult::Ok);
    EXPECT_EQ(plain->setShadow(memory.data(), 1280), DisplayResult::Unsupported);
    EXPECT_EQ(plain->lockShadow(Rect{0, 0, 1, 1}), DisplayResult::Unsupported);
    std::shared_ptr<Surface> primary;
    ASSERT_EQ(display->createPrimarySurface(0, primary), DisplayResult::Ok);
    // 1278 bytes hold 639 pixels, one short of a screen row.
    EXPECT_EQ(primary->setShadow(memory.data(), 1278), DisplayResult::InvalidParams) << "rows too short";
    EXPECT_EQ(primary->setShadow(memory.data(), 1280), DisplayResult::Ok);
}

// What the screen shows is what writing the surface itself in the same order would show.
TEST(ScreenShadow, TheScreenShowsTheShadowWhereItWasDrawnAndTheSurfacesOwnPixelsOnTop) {
    ShadowScreen s;
    ASSERT_NO_FATAL_FAILURE(s.open());
    // Gives the surface its own colour, which must show wherever the shadow has not been drawn
    // through a lock.
    ASSERT_EQ(s.primary->colourFill(nullptr, 0x1111), DisplayResult::Ok);
    std::fill(s.memory.begin(), s.memory.end(), uint16_t(0x7777));  // never drawn: not shown
    ASSERT_EQ(s.drawShadow(Rect{10, 10, 50, 30}, 0xF800), DisplayResult::Ok);
    EXPECT_EQ(s.shown(10, 10), 0xF800);
    EXPECT_EQ(s.shown(49, 29), 0xF800);
    // Right and bottom are exclusive: (49, 29) is the last pixel drawn and (50, 30) still has the
    // surface's own colour.
    EXPECT_EQ(s.shown(50, 30), 0x1111);
    EXPECT_EQ(s.shown(9, 10), 0x1111);
    // The pointer over it: its lock finds the shadow's pixels around the one it writes.
    ASSERT_NO_FATAL_FAILURE(s.drawOwn(20, 20, 0x07E0));
    // Draws a single pixel elsewhere in the same row. It must not bring back the shadow over the
    // pointer's pixel at (20, 20).
    ASSERT_EQ(s.drawShadow(Rect{30, 20, 31, 21}, 0x001F), DisplayResult::Ok);
    EXPECT_EQ(s.shown(20, 20), 0x07E0) << "written on the surface after the shadow";
    EXPECT_EQ(s.shown(21, 20), 0xF800);
    EXPECT_EQ(s.shown(30, 20), 0x001F);
    // Drawn over again in the shadow, the pointer's pixel gives way.
    ASSERT_EQ(s.drawShadow(Rect{15, 15, 25, 25}, 0xAAAA), DisplayResult::Ok);
    EXPECT_EQ(s.shown(20, 20), 0xAAAA);
    // A blit from the screen reads what it shows.
    std::shared_ptr<Surface> copy;
    ASSERT_EQ(s.display->createSurface(4, 4, false, copy), DisplayResult::Ok);
    // Lies wholly inside the area last drawn with 0xAAAA, a colour found in the shadow memory and
    // never written to the surface directly.
    const Rect from{18, 18, 22, 22};
    ASSERT_EQ(copy->bltFast(0, 0, *s.primary, &from, bltfast::kNoColourKey), DisplayResult::Ok);
    LockedRect lr;
    ASSERT_EQ(copy->lock(nullptr, lr), DisplayResult::Ok);
    EXPECT_EQ(lr.bits[0] | lr.bits[1] << 8, 0xAAAA);
    copy->unlock();
    // Detached, the screen keeps the picture.
    ASSERT_EQ(s.primary->setShadow(nullptr, 0), DisplayResult::Ok);
    // Clearing the memory after detaching shows that the screen no longer depends on it: both
    // drawn areas keep their colours.
    std::fill(s.memory.begin(), s.memory.end(), uint16_t(0));
    EXPECT_EQ(s.shown(20, 20), 0xAAAA);
    EXPECT_EQ(s.shown(40, 12), 0xF800);
    EXPECT_EQ(s.primary->lockShadow(Rect{0, 0, 1, 1}), DisplayResult::Unsupported);
}

TEST(ScreenShadow, ItsLockFailsAsALockAndALostScreenComesBackBlack) {
    ShadowScreen s;
    ASSERT_NO_FATAL_FAILURE(s.open());
    struct Case {
        const char* what;
        Rect rect;
        DisplayResult want;
    };
    LockedRect lr;
    // An ordinary lock and a shadow lock exclude each other; this one has to be released before
    // the cases below.
    ASSERT_EQ(s.primary->lock(nullptr, lr), DisplayResult::Ok);
    EXPECT_EQ(s.primary->lockShadow(Rect{0, 0, 4, 4}), DisplayResult::SurfaceBusy);
    s.primary->unlock();
    for (const Case& c : {Case{"past the right", Rect{630, 0, 641, 4}, DisplayResult::InvalidRect},
                          Case{"above the top", Rect{0, -1, 4, 4}, DisplayResult::InvalidRect},
                          Case{"the whole screen", Rect{0, 0, 640, 480}, DisplayResult::Ok}}) {
        EXPECT_EQ(s.primary->lockShadow(c.rect), c.want) << c.what;
        if (c.want == DisplayResult::Ok) {
            // A granted shadow lock counts as the surface's lock, so a second is busy until
            // unlock. The refused rectangles took none and need no release.
            EXPECT_EQ(s.primary->lockShadow(c.rect), DisplayResult::SurfaceBusy);
            s.primary->unlock();
        }
    }
    // The failure planned under the name "lock" strikes lockShadow too, and drawShadow passes it
    // on without writing.
    headless::failNextDisplayCall("lock", DisplayResult::Generic);
    EXPECT_EQ(s.drawShadow(Rect{0, 0, 4, 4}, 0x1234), DisplayResult::Generic);
    ASSERT_EQ(s.drawShadow(Rect{0, 0, 8, 8}, 0xF800), DisplayResult::Ok);
    headless::loseSurfaces();
    EXPECT_EQ(s.primary->lockShadow(Rect{0, 0, 4, 4}), DisplayResult::SurfaceLost);
    ASSERT_EQ(s.primary->restore(), DisplayResult::Ok);
    // The shadow still holds 0xF800 at (2, 2), yet the screen is black: what had been drawn before
    // the loss no longer counts as shown.
    EXPECT_EQ(s.shown(2, 2), 0) << "the restored memory is empty until drawn again";
    ASSERT_EQ(s.drawShadow(Rect{4, 4, 6, 6}, 0x07E0), DisplayResult::Ok);
    EXPECT_EQ(s.shown(4, 4), 0x07E0);
    // Drawing 4..5 in both directions brings back just that area; (2, 2) stays black although its
    // old colour is still in the memory.
    EXPECT_EQ(s.shown(2, 2), 0);
}

}  // namespace shadow
