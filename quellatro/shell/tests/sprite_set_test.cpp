// Sprite sets read from generated .spr files onto the headless screen.
#include <gtest/gtest.h>

#include "datakit/bytes.h"
#include "datakit/quellatro/sprite_file.h"
#include "shell/sprite_set.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

class SpriteSet : public ShellScreen {
protected:
    // Three sprites whose pixels are stored in reverse order, so the pixel offsets say
    // nothing about where the entries are.
    std::vector<dq::SprSprite> threeSprites(uint8_t base) {
        std::vector<dq::SprSprite> s;
        for (int i = 0; i < 3; ++i) {
            dq::SprSprite sp = dq::SprSprite::filled(9 + i, 4, static_cast<uint8_t>(base + i));
            sp.xOffset = static_cast<int16_t>(i - 1);
            sp.yOffset = static_cast<int16_t>(2 * i);
            sp.spare1 = 77;
            s.push_back(sp);
        }
        s[0].at(0, 0) = 0;
        s[0].at(8, 1) = 0;
        const uint32_t table = 4 + 16 * 3;
        s[2].pixelOffset = table;
        s[1].pixelOffset = table + 11 * 4;
        s[0].pixelOffset = table + 11 * 4 + 10 * 4;
        return s;
    }
    std::vector<uint8_t> fileOf(const std::vector<dq::SprSprite>& s) {
        // Pixels in the order the offsets above say.
        datakit::ByteWriter w;
        auto bytes = dq::buildSpriteFile(s);
        bytes.resize(4 + 16 * 3);
        w.bytes(bytes);
        w.bytes(s[2].pixels);
        w.bytes(s[1].pixels);
        w.bytes(s[0].pixels);
        return w.data();
    }
};

TEST_F(SpriteSet, EntriesAreReadAtTheirPlacesWhateverThePixelOffsetsSay) {
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "three.spr", fileOf(threeSprites(10))));
    CSpriteSet set("three.spr");
    ASSERT_EQ(set.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set.GetWidth(i), 9 + i);
        EXPECT_EQ(set.GetHeight(i), 4);
        EXPECT_EQ(set.GetOffsetX(i), i - 1);
        EXPECT_EQ(set.GetOffsetY(i), 2 * i);
        ASSERT_NE(set.GetSurface(i), nullptr);
        EXPECT_EQ(pixel(set.GetSurface(i), 3, 3), 10 + i);
    }
    host::Rect r;
    EXPECT_EQ(set.GetBounds(2, r), 8);
    EXPECT_EQ(r, (host::Rect{1, 4, 12, 8}));
    host::Rect u{5, 5, 6, 6};
    set.UnionBounds(0, u);
    EXPECT_EQ(u, (host::Rect{-1, 0, 8, 6}));
}

TEST_F(SpriteSet, HitMasksHoldOneBitPerPixelWithOddWidths) {
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "three.spr", fileOf(threeSprites(10))));
    CSpriteSet set("three.spr");
    ASSERT_EQ(set.BuildHitMasks(), 1);
    // Sprite 0 is 9 wide (2 mask bytes a row), drawn at (100, 50) with offsets (-1, 0).
    EXPECT_EQ(set.HitTest(100, 50, 0, 99, 50), 0) << "its first pixel is empty";
    EXPECT_NE(set.HitTest(100, 50, 0, 100, 50), 0);
    EXPECT_NE(set.HitTest(100, 50, 0, 107, 50), 0) << "the ninth pixel: top bit of the second byte";
    EXPECT_EQ(set.HitTest(100, 50, 0, 107, 51), 0) << "the ninth pixel of row 1 is empty";
    EXPECT_EQ(set.HitTest(100, 50, 0, 108, 50), 0) << "the right edge is outside";
    EXPECT_EQ(set.HitTest(100, 50, 0, 100, 54), 0) << "the bottom edge is outside";
    EXPECT_EQ(set.HitTest(100, 50, 7, 100, 50), 0) << "no such sprite";
}

TEST_F(SpriteSet, DrawingUsesTheOffsetsTheKeyAndTheClip) {
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "three.spr", fileOf(threeSprites(10))));
    CSpriteSet set("three.spr");
    m_device->FillRect(0, 0, 640, 480, 3);
    const host::Rect screen{0, 0, 640, 480};
    ASSERT_EQ(set.Draw(20, 20, 0, screen), 1);
    EXPECT_EQ(backPixel(19, 20), 3) << "transparent pixel";
    EXPECT_EQ(backPixel(20, 20), 10);
    EXPECT_EQ(set.Draw(20, 20, 0, host::Rect{100, 100, 200, 200}), 0) << "outside the clip";

    SurfacePtr target;
    ASSERT_EQ(m_device->CreateSurface(40, 40, target), 1);
    paint(target.get(), [](int, int) { return 1; });
    ASSERT_EQ(set.DrawTo(target.get(), 0, 0, 2, host::Rect{0, 0, 40, 40}), 1);
    EXPECT_EQ(pixel(target.get(), 1, 4), 12);
    EXPECT_EQ(pixel(target.get(), 0, 4), 1);

    // Clipped straight to the screen: a sprite 5 pixels left of the clip shows columns 5..
    dq::SprSprite wide = dq::SprSprite::filled(10, 2, 0);
    for (int x = 0; x < 10; ++x) wide.at(x, 0) = wide.at(x, 1) = static_cast<uint8_t>(50 + x);
    ASSERT_TRUE(dq::writeSpriteFile(m_folder.path() / "wide.spr", {wide}));
    CSpriteSet ws("wide.spr");
    m_device->Flip();
    ASSERT_EQ(ws.DrawClipped(95, 10, 0, host::Rect{100, 0, 640, 480}), 1);
    const auto frame = host::headless::currentFrame();
    EXPECT_EQ(frame.indices[10 * 640 + 100], 55);
    EXPECT_EQ(frame.indices[10 * 640 + 104], 59);
    EXPECT_EQ(ws.DrawClipped(0, 10, 0, host::Rect{100, 0, 640, 480}), 0);
}

TEST_F(SpriteSet, ASecondLoadReadsNoPixelsUntilASurfaceIsLost) {
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "three.spr", fileOf(threeSprites(10))));
    CSpriteSet set("three.spr");
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "three.spr", fileOf(threeSprites(20))));
    set.Load();
    EXPECT_EQ(pixel(set.GetSurface(1), 3, 3), 11) << "nothing was reloaded";
    host::headless::loseSurfaces();
    set.Load();
    EXPECT_EQ(pixel(set.GetSurface(1), 3, 3), 21) << "lost surfaces come back from the file";
    EXPECT_EQ(set.GetWidth(1), 10) << "the table is never read again";

    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    host::headless::loseSurfaces();
    set.LoadRemapped(table);
    EXPECT_EQ(pixel(set.GetSurface(1), 3, 3), 255 - 21);
    set.RemapAll(table);
    EXPECT_EQ(pixel(set.GetSurface(1), 3, 3), 21);
}

TEST_F(SpriteSet, FreeingASingleSpriteSetKeepsTheCallersSurface) {
    SurfacePtr mine;
    ASSERT_EQ(m_device->CreateSurface(16, 16, mine), 1);
    paint(mine.get(), [](int, int) { return 8; });
    {
        CSpriteSet single;
        single.InitSingle(mine.get(), 16, 16);
        EXPECT_EQ(single.GetWidth(0), 16);
        m_device->SetColourKey(mine.get(), 0);
        EXPECT_EQ(single.Draw(0, 0, 0, host::Rect{0, 0, 640, 480}), 1);
        single.Free();
    }
    EXPECT_EQ(mine.use_count(), 1);
    EXPECT_EQ(pixel(mine.get(), 0, 0), 8);
    EXPECT_EQ(m_device->ReleaseSurface(mine), 1);
}

TEST_F(SpriteSet, MissingAndDamagedFiles) {
    CSpriteSet missing("graphics\\nothing.spr");
    const auto boxes = host::headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to open sprite file");
    EXPECT_EQ(boxes[0].caption, "Sprites");
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_EQ(missing.Draw(0, 0, 0, host::Rect{0, 0, 640, 480}), 0);

    auto sprites = threeSprites(10);
    auto bytes = fileOf(sprites);
    bytes.resize(bytes.size() - 10);  // sprite 0's pixels are cut short
    bytes[0] = 200;                   // and the count claims 200 entries
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "short.spr", bytes));
    CSpriteSet damaged("short.spr");
    EXPECT_EQ(damaged.GetCount(), static_cast<int32_t>((bytes.size() - 4) / 16));
    EXPECT_EQ(damaged.GetSurface(0), nullptr) << "pixels past the end are not read";
    EXPECT_NE(damaged.GetSurface(2), nullptr);
}

TEST_F(SpriteSet, ASpriteWithoutPixelsEndsTheHitMasksAtOnce) {
    auto sprites = threeSprites(10);
    auto bytes = fileOf(sprites);
    // Sprite 1 claims 32767 x 32767 pixels at an offset past the end of the file.
    const size_t entry = 4 + 16;
    bytes[entry] = bytes[entry + 2] = 0xFF;
    bytes[entry + 1] = bytes[entry + 3] = 0x7F;
    bytes[entry + 12] = bytes[entry + 13] = bytes[entry + 14] = 0xFF;
    bytes[entry + 15] = 0x7F;
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "huge.spr", bytes));
    CSpriteSet set("huge.spr");
    ASSERT_EQ(set.GetWidth(1), 32767);
    ASSERT_EQ(set.GetSurface(1), nullptr);
    EXPECT_EQ(set.BuildHitMasks(), 0);
    EXPECT_NE(set.HitTest(100, 50, 0, 100, 50), 0) << "the sprite before it has its mask";
    EXPECT_EQ(set.HitTest(0, 0, 1, 100, 100), 0);
    EXPECT_EQ(set.HitTest(100, 50, 2, 101, 54), 0) << "the sprites after it have none";
}

}  // namespace
