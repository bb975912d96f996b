// gfx.bin: the builder's numbering and sizes over the generated sources, and the reader's
// checks on small archives from the datakit writer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "platform/display/gfxbin.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

using datakit::qv57::Picture565;

namespace {

// Works on the open archive, Cache_Off and Screen_Depth, which are globals, so TearDown sets them
// back for later tests. The base class sets up the folders first and takes them down last, and
// Close_Gfx runs before that so the archive is not left open.
class GfxTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Close_Gfx();
        Cache_Off = 1;
    }
    void TearDown() override {
        Close_Gfx();
        Cache_Off = 0;
        Screen_Depth = 16;
        ArchiveTest::TearDown();
    }
    // The ASSERT leaves just this helper, not the test that called it; a failed write is reported
    // and then shows again when loading.
    void writeGfx(const std::vector<Picture565>& pictures) {
        ASSERT_TRUE(datakit::writeFile(folder(2) / "gfx.bin", datakit::qv57::gfxBinFile(pictures)));
    }
};

// Reads the two bytes low first and steps rows by row_bytes. There is no bounds check, so x and y
// must lie inside a 15 or 16 bit picture.
uint16_t gfxbin_pixel(RastPort* rp, int x, int y) {
    const uint8_t* p = rp->bitmap->plane + y * rp->bitmap->row_bytes + x * 2;
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

// The numbers are positions in the list, so one entry added or lost would shift those behind it.
// From 281 on, ten letters share a number: C14 is 281 + 130 + 2 = 413. X15 at 436 does not follow
// that formula. The size is asserted first because the indexing is unchecked.
TEST(GfxList, HoldsEveryNumberOnce) {
    const auto& list = Gfx_Build_List();
    ASSERT_EQ(list.size(), size_t(Gfx_Picture_Count));
    EXPECT_EQ(list[0].name, "start.all");
    EXPECT_EQ(list[1].name, "hghauptm.all");
    EXPECT_EQ(list[281 + 10 * (14 - 1) + ('C' - 'A')].name, "bandeC14.all");
    EXPECT_EQ(list[281].name, "bandeA01.all");
    EXPECT_EQ(list[436].name, "bandeX15.all");
    EXPECT_EQ(list[821 + 62].name, "flag62.all");
    EXPECT_EQ(list[888].name, "sp_endpi.all");
    EXPECT_EQ(list[912].name, "tkabine.all");
    EXPECT_EQ(list[926].name, "hgtkabin.all");
    EXPECT_EQ(list[968].take, Gfx_Part_Screen);
}

// Goes the whole way: the drawn sources are written to folder 2, Build_Gfx packs them into
// gfx.bin, and Load_Gfx reads the pictures back by number.
TEST_F(GfxTest, BuiltArchiveHasThePicturesAtTheSizesTheGameExpects) {
    for (const auto& [name, sheet] : datakit::qv57::drawGfxSources())
        ASSERT_TRUE(datakit::qv57::writeAllSource(folder(2) / name, sheet));
    Build_Gfx();
    ASSERT_TRUE(std::filesystem::exists(folder(2) / "gfx.bin"));
    // The range includes both ends, so {2, 3, 64, 80} checks pictures 2 and 3.
    struct Size {
        int first, last, w, h;
    };
    const Size sizes[] = {
        {0, 1, 640, 480},     {2, 3, 64, 80},       {4, 5, 80, 80},     {11, 11, 40, 56},  {13, 13, 40, 56},
        {16, 17, 16, 16},     {18, 18, 180, 18},    {19, 19, 12, 36},
        {164, 165, 32, 16},   {166, 166, 32, 1},  {167, 169, 48, 48}, {171, 172, 94, 118},
        {173, 174, 98, 320},  {216, 216, 624, 31},  {444, 444, 72, 72}, {469, 479, 72, 16}, {492, 492, 204, 184},
        {496, 510, 32, 20},   {511, 513, 32, 48},   {514, 514, 384, 160}, {686, 686, 320, 32}, {688, 688, 48, 12},
        {689, 690, 84, 12},   {691, 691, 32, 108},  {802, 813, 192, 164}, {815, 818, 8, 8},   {821, 821, 1116, 12},
        {822, 883, 60, 48},   {884, 912, 640, 480}, {913, 913, 94, 118}, {914, 914, 20, 20}, {915, 915, 320, 32},
        {916, 926, 94, 118},  {968, 968, 124, 24},
        // The transfer decision, the newspaper, the tactics panel, the pool and the training pages.
        {162, 162, 375, 70},  {163, 163, 640, 80},  {480, 486, 199, 81}, {487, 488, 199, 165}, {489, 489, 421, 364},
        {490, 490, 44, 144},  {491, 491, 194, 2},   {692, 692, 410, 350}, {693, 693, 201, 16}, {757, 757, 58, 18},
        {758, 758, 118, 18},  {759, 759, 58, 18},   {760, 760, 58, 19},  {786, 786, 24, 144}, {787, 787, 24, 12},
        {788, 788, 16, 16},   {789, 789, 476, 140}, {790, 790, 96, 64},
    };
    for (const auto& s : sizes)
        for (int n = s.first; n <= s.last; ++n) {
            RastPort* rp = Load_Gfx(n);
            ASSERT_NE(rp, nullptr) << n;
            EXPECT_EQ(rp->bitmap->width, s.w) << n;
            EXPECT_EQ(rp->bitmap->height, s.h) << n;
            Free_RP(rp);
        }
    // The size table has gaps, so this pass asks for the full range of numbers. EXPECT lets it go
    // on after a miss and name the others too, which is why the free is guarded.
    for (int n = 0; n < Gfx_Picture_Count; ++n) {
        RastPort* rp = Load_Gfx(n);
        EXPECT_NE(rp, nullptr) << "picture " << n << " is missing";
        if (rp) Free_RP(rp);
    }
    // The first number past the end, the last slot of the 4000-entry offset table and a negative
    // number must all give null.
    EXPECT_EQ(Load_Gfx(Gfx_Picture_Count), nullptr);
    EXPECT_EQ(Load_Gfx(3999), nullptr);
    EXPECT_EQ(Load_Gfx(-1), nullptr);
    // The colour tables carry the text colours in column 31.
    RastPort* t = Load_Gfx(164);
    // Picture 164 is 32 x 16, so column 31 is its last column and the 16 rows are its full height.
    for (int row = 0; row < 16; ++row) EXPECT_EQ(gfxbin_pixel(t, 31, row), datakit::qv57::kTextColours[row]) << row;
    Free_RP(t);
}

// Green loses its lowest bit on the way down to 15 bits: 0xFFFF becomes 0x7FFF and pure red 0xF800
// becomes 0x7C00.
TEST_F(GfxTest, FifteenBitScreensGetConvertedPictures) {
    Picture565 white(3, 2, 0xFFFF), red(2, 2, 0xF800);
    writeGfx({white, red});
    Screen_Depth = 15;
    RastPort* rp = Load_Gfx(0);
    ASSERT_NE(rp, nullptr);
    EXPECT_EQ(rp->bitmap->BitPlanes, 15);
    EXPECT_EQ(gfxbin_pixel(rp, 2, 1), 0x7FFF);
    // The target is opened with 16 bits on purpose: loading into it must also change its BitPlanes
    // to 15, or the pixels would later be read in the wrong format.
    RastPort* into = Open_Lock_RP(2, 2, 16);
    Load_Gfx_Into(into, 1);
    EXPECT_EQ(into->bitmap->BitPlanes, 15);
    EXPECT_EQ(gfxbin_pixel(into, 0, 0), 0x7C00);
    Free_RP(rp);
    Free_RP(into);
}

TEST_F(GfxTest, LoadIntoNeedsTheExactSize) {
    Picture565 p(5, 4, 0x1234);
    writeGfx({p});
    RastPort* narrow = Open_Lock_RP(4, 4, 16);
    // Marks the whole 4 x 4 picture, 4 * 4 * 2 = 32 bytes, so that a partial copy of the 5-wide
    // picture would be seen. A size mismatch must leave the target as it was, and a null target is
    // simply ignored.
    std::memset(narrow->bitmap->plane, 0x55, 32);
    Load_Gfx_Into(narrow, 0);
    EXPECT_EQ(gfxbin_pixel(narrow, 0, 0), 0x5555);
    RastPort* exact = Open_Lock_RP(5, 4, 16);
    Load_Gfx_Into(exact, 0);
    EXPECT_EQ(gfxbin_pixel(exact, 4, 3), 0x1234);
    Load_Gfx_Into(nullptr, 0);
    Free_RP(narrow);
    Free_RP(exact);
}

TEST_F(GfxTest, AMissingOrDamagedArchiveGivesNoPictures) {
    EXPECT_EQ(Load_Gfx(0), nullptr);  // no gfx.bin at all
    // Closing between the cases makes the next load look at the file just written and not at what
    // it found before.
    Close_Gfx();
    auto bytes = datakit::qv57::gfxBinFile({Picture565(4, 4, 7), Picture565(2, 2, 9)});
    // Overwrites four bytes, low byte first. Table entry n lies at n * 4, and the first record,
    // starting with its width, follows the 4000 entries at 16000.
    auto put32 = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[off + i] = uint8_t(v >> (8 * i));
    };
    put32(4, uint32_t(bytes.size() + 100));      // picture 1 beyond the end
    put32(16000 + 0, 5000);                      // picture 0 claims 5000 x 4 pixels
    ASSERT_TRUE(datakit::writeFile(folder(2) / "gfx.bin", bytes));
    EXPECT_EQ(Load_Gfx(0), nullptr);
    EXPECT_EQ(Load_Gfx(1), nullptr);
    Close_Gfx();
    // A file of 1000 bytes ends inside the 16000-byte offset table, so not even the entry lookup
    // can be relied on.
    ASSERT_TRUE(datakit::writeFile(folder(2) / "gfx.bin", std::vector<uint8_t>(1000, 0)));
    EXPECT_EQ(Load_Gfx(0), nullptr) << "a table cut short";
}

// A record is 8 bytes of header plus the pixels: 8 + 3 * 2 * 2 = 20. A null picture still writes
// its 8 header bytes, so the file comes to 28.
TEST_F(GfxTest, WriteGfxPictureWritesOneRecord) {
    RastPort* rp = Open_Lock_RP(3, 2, 16);
    File_Handle f = File_Open(dosPath(7, "one.bin").c_str(), 1);
    EXPECT_EQ(Write_Gfx_Picture(rp, f), 3 * 2 * 2 + 8);
    EXPECT_EQ(Write_Gfx_Picture(nullptr, f), 8) << "a picture that was not loaded keeps its number";
    File_Close(f);
    EXPECT_EQ(std::filesystem::file_size(folder(7) / "one.bin"), 28u);
    Free_RP(rp);
}
