// 256-colour BMP pictures from the datakit writer, good and bad.
#include <gtest/gtest.h>

#include "datakit/bytes.h"
#include "datakit/quellatro/bmp_file.h"
#include "shell/bmp.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

using BitmapFile = ShellScreen;

dq::BmpPicture picture(int w, int h) {
    dq::BmpPicture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y) = static_cast<uint8_t>(y * 16 + x);
    for (int i = 0; i < 256; ++i) p.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(255 - i)};
    p.palette[0] = {30, 20, 10};
    return p;
}

TEST_F(BitmapFile, PixelsAndPaletteComeOutInTheirOrder) {
    ASSERT_TRUE(dq::writeBmpFile(m_folder.path() / "pic.bmp", picture(8, 4)));
    CBMP bmp("PIC.BMP");
    ASSERT_NE(bmp.GetPixels(), nullptr);
    EXPECT_EQ(bmp.GetWidth(), 8);
    EXPECT_EQ(bmp.GetHeight(), 4);
    EXPECT_EQ(bmp.GetPixels()[0], 3 * 16) << "the bottom row comes first";
    host::PaletteEntries pal{};
    bmp.GetPalette(pal.data());
    EXPECT_EQ(pal[0], (host::PaletteEntry{30, 20, 10, 0})) << "blue 10, green 20, red 30 gives 30, 20, 10, 0";
    EXPECT_EQ(pal[200], (host::PaletteEntry{200, 100, 55, 0}));

    SurfacePtr s;
    ASSERT_EQ(m_device->CreateSurfaceFromBMP(bmp, s), 1);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0) << "upright on the surface";
    EXPECT_EQ(pixel(s.get(), 7, 3), 3 * 16 + 7);

    host::DeviceContextPtr dc = host::getDC(m_window);
    EXPECT_EQ(bmp.RealizePalette(*dc), 256);
    EXPECT_EQ(host::systemPaletteEntries()[0], (host::PaletteEntry{30, 20, 10, 0})) << "realised";
    bmp.RestorePalette(*dc);
    EXPECT_EQ(host::selectPalette(*dc, nullptr, false), nullptr) << "the previous palette is back";
    EXPECT_TRUE(host::headless::messageBoxes().empty());
    EXPECT_EQ(bmp.Free(), 1);
    EXPECT_EQ(bmp.GetPixels(), nullptr);
}

TEST_F(BitmapFile, RemappingPixels) {
    ASSERT_TRUE(dq::writeBmpFile(m_folder.path() / "pic.bmp", picture(4, 4)));
    CBMP bmp("pic.bmp");
    uint8_t identity[256], shift[256];
    for (int i = 0; i < 256; ++i) {
        identity[i] = static_cast<uint8_t>(i);
        shift[i] = static_cast<uint8_t>(i + 1);
    }
    std::vector<uint8_t> block(bmp.GetPixels(), bmp.GetPixels() + 16);
    const auto before = block;
    RemapBytes(block.data(), 4, 4, identity);
    EXPECT_EQ(block, before);
    bmp.RemapPixels(shift);
    EXPECT_EQ(bmp.GetPixels()[0], before[0] + 1);
}

TEST_F(BitmapFile, BadFilesShowTheirBoxAndStayEmpty) {
    dq::BmpPicture deep = picture(4, 4);
    deep.bitCount = 24;
    ASSERT_TRUE(dq::writeBmpFile(m_folder.path() / "deep.bmp", deep));
    dq::BmpPicture swapped = picture(4, 4);
    swapped.signature = 0x424D;  // "MB"
    ASSERT_TRUE(dq::writeBmpFile(m_folder.path() / "mb.bmp", swapped));
    auto truncated = dq::buildBmpFile(picture(16, 16));
    truncated.resize(truncated.size() - 1);
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "short.bmp", truncated));
    auto huge = dq::buildBmpFile(picture(4, 4));
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;
    huge[21] = 0x7F;  // width 2^31 - 1
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "huge.bmp", huge));
    auto topDown = dq::buildBmpFile(picture(4, 4));
    topDown[25] = 0xFF;  // height -4 + ... negative
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "topdown.bmp", topDown));

    struct Case {
        const char* file;
        const char* caption;
    } cases[] = {
        {"deep.bmp", "CBMP - Not 256 Colours"}, {"mb.bmp", "CBMP - Not a BMP file"},
        {"missing.bmp", "CBMP - File not found"}, {"short.bmp", "CBMP - Not a BMP file"},
        {"huge.bmp", "CBMP - Not a BMP file"},  {"topdown.bmp", "CBMP - Not a BMP file"},
    };
    for (const Case& c : cases) {
        host::headless::clearMessageBoxes();
        CBMP bmp(c.file);
        EXPECT_EQ(bmp.GetPixels(), nullptr) << c.file;
        EXPECT_EQ(bmp.GetWidth(), 0) << c.file;
        const auto boxes = host::headless::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.file;
        EXPECT_EQ(boxes[0].caption, c.caption) << c.file;
        EXPECT_EQ(boxes[0].text, c.file);
        EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Stop);
        SurfacePtr s;
        EXPECT_EQ(m_device->CreateSurfaceFromBMP(bmp, s), 0);
        EXPECT_EQ(bmp.Free(), 0);
    }
    // The rejected file was closed: it can be replaced at once.
    EXPECT_TRUE(std::filesystem::remove(m_folder.path() / "deep.bmp"));
}

}  // namespace
