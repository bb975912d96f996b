// .all archives: variants, packing and checksums, rectangles, the writer and the cut cache.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "platform/archives/all_archive.h"
#include "platform/text/font.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

using datakit::qv57::AllVariant;
using datakit::qv57::allFile;

namespace {

// Repeatable 5-6-5 test pixels, low byte first: red steps every 8 columns, green with each row,
// blue with x ^ y, so a shifted row or column shows up. With seed 1 the first pixel is 0x0820,
// stored as 20 08.
std::vector<uint8_t> pixels16(int w, int h, int seed) {
    std::vector<uint8_t> px(size_t(w) * h * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t c = uint16_t(((x / 8 + seed) & 31) << 11 | ((y + seed) & 63) << 5 | ((x ^ y) & 31));
            px[(size_t(y) * w + x) * 2] = uint8_t(c);
            px[(size_t(y) * w + x) * 2 + 1] = uint8_t(c >> 8);
        }
    return px;
}

// Repeats the values 0, 30 .. 180 every 7 pixels, a short period that gives the packer matches to
// find.
std::vector<uint8_t> pixels8(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i % 7 * 30);
    return px;
}

// Counts 0 to 63 twelve times over, so the values stay within a 6-bit palette's range.
std::vector<uint8_t> palette63() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 768; ++i) p[size_t(i)] = uint8_t(i % 64);
    return p;
}

// Compares the size before the bytes, which keeps memcmp inside both buffers. Rows with padding
// would fail here, since row_bytes counts towards the size.
bool samePixels(RastPort* rp, const std::vector<uint8_t>& px) {
    return rp && size_t(rp->bitmap->row_bytes) * rp->bitmap->height == px.size() &&
           std::memcmp(rp->bitmap->plane, px.data(), px.size()) == 0;
}

// The cache, Cut_Index and Cache_Off are global, so each test starts with them emptied and
// Cache_Off set, and leaves the cache freed and Cache_Off at 0 again for tests that follow in the
// same program.
class AllArchiveTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Cache_Reset();
        std::memset(Cut_Index, 0, sizeof Cut_Index);
        Cache_Off = 1;  // the reader on its own; the cache has tests of its own
    }
    void TearDown() override {
        Cache_Free_All(0);
        Cache_Off = 0;
        ArchiveTest::TearDown();
    }
    // Writes an archive into folder 2 and returns the path in the form the loaders take. A second
    // call with the same name replaces the file, which the loops below rely on.
    std::string put(const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(datakit::writeFile(folder(2) / name, bytes));
        return dosPath(2, name);
    }
};

}  // namespace

TEST_F(AllArchiveTest, LoadsEachVariantRawOrPackedWithAndWithoutChecksum) {
    // An odd width makes 8-bit rows of 37 bytes, so any rounding up of the row length would be
    // noticed.
    const int w = 37, h = 23;
    auto p16 = pixels16(w, h, 1);
    auto p15 = datakit::qv57::to555(p16);
    auto p8 = pixels8(w, h);
    struct Case {
        bool packed, checksum;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        std::string path = put("mix.all", allFile(w, h,
                                                  {{16, p16, c.packed, c.checksum},
                                                   {15, p15, c.packed, c.checksum},
                                                   {8, p8, c.packed, c.checksum}},
                                                  palette63()));
        RastPort* a = Load_All_Image(path.c_str(), All_Palette, 16);
        RastPort* b = Load_All_Image(path.c_str(), All_Palette, 15);
        // 0xEE lies outside the 0-63 range of the test palette, so the comparison below can only
        // succeed if the 8-bit load really fills All_Palette.
        std::memset(All_Palette, 0xEE, sizeof All_Palette);
        RastPort* d = Load_All_Image(path.c_str(), All_Palette, 8);
        EXPECT_TRUE(samePixels(a, p16)) << c.packed << c.checksum;
        EXPECT_TRUE(samePixels(b, p15)) << c.packed << c.checksum;
        EXPECT_TRUE(samePixels(d, p8)) << c.packed << c.checksum;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(0, std::memcmp(All_Palette, palette63().data(), 768));
        // The palette must arrive twice: in the caller's buffer and in the picture itself.
        EXPECT_EQ(0, std::memcmp(d->bitmap->palette, palette63().data(), 768));
        // 15 and 16 bits both take two bytes per pixel, so the pixel comparison alone would not
        // notice a wrong depth.
        EXPECT_EQ(b->bitmap->BitPlanes, 15);
        for (RastPort* rp : {a, b, d}) Free_RP(rp);
    }
}

TEST_F(AllArchiveTest, AWrongChecksumIsAProgramErrorAndNoPicture) {
    const int w = 40, h = 7;
    auto bytes = allFile(w, h, {{16, pixels16(w, h, 2), true, true}});
    // Only the stored sum changes while the packed data stays intact, so the refusal must come
    // from comparing checksums and not from unpacking.
    bytes[bytes.size() - 1] ^= 0x55;  // the stored checksum
    std::string path = put("bad.all", bytes);
    // The program error is printed to stdout, where its number is looked for; Line_Buffer gets the
    // file's name without its folder.
    testing::internal::CaptureStdout();
    RastPort* rp = Load_All_Image(path.c_str(), nullptr, 16);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rp, nullptr);
    EXPECT_NE(out.find("PROGFEHLERNR: 9507"), std::string::npos) << out;
    EXPECT_STREQ(Line_Buffer, "pack:bad.all");
}

TEST_F(AllArchiveTest, AMissingDepthGivesNullAndItsText) {
    std::string path = put("only16.all", allFile(10, 10, {{16, pixels16(10, 10, 0)}}));
    // A marker text: if it is still there after the load, the loader wrote nothing. The other
    // depths replace it with texts of their own.
    std::strcpy(Line_Buffer, "before");
    EXPECT_EQ(Load_All_Image(path.c_str(), All_Palette, 8), nullptr);
    EXPECT_STREQ(Line_Buffer, "before") << "depth 8 leaves no text";
    EXPECT_EQ(Load_All_Image(path.c_str(), All_Palette, 15), nullptr);
    EXPECT_STREQ(Line_Buffer, "no15:only16.all");
    EXPECT_EQ(Load_All_Image(path.c_str(), All_Palette, 24), nullptr);
    EXPECT_STREQ(Line_Buffer, "nix:only16.all");
    // Load_All_Into takes the depth from the target picture; the file has no 15-bit variant, so it
    // returns 0.
    RastPort* into = Open_Lock_RP(10, 10, 15);
    EXPECT_EQ(Load_All_Into(into, path.c_str()), 0);
    Free_RP(into);
}

TEST_F(AllArchiveTest, DamagedFilesAreRefusedNeverOverrun) {
    const int w = 16, h = 16;
    auto good = allFile(w, h, {{16, pixels16(w, h, 3)}, {15, pixels16(w, h, 4), true, true}});
    // Takes the bytes by value and returns the copy with a little-endian 32-bit word replaced at
    // `off`, so `good` stays whole and calls can be nested to change two fields.
    auto at = [](std::vector<uint8_t> b, size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* text16;
    };
    auto truncated = good;
    // The raw 16-bit variant runs from 64 to 584 (8 bytes of header and 512 of pixels), so 200
    // bytes end in the middle of its pixels.
    truncated.resize(200);
    // The offsets follow the file's layout: magic at 0, width at 4, height at 8, the table of
    // variant offsets from 12, and the first variant at 64 with its kind and then its data size.
    // Each case damages one part and expects the text that belongs to it.
    const std::vector<Case> cases = {
        {"magic", at(good, 0, 0x46464C42), "KN:c.all"},
        {"width and height 0", at(at(good, 4, 0), 8, 0), "XY:c.all"},
        {"huge width", at(good, 4, 0x7FFFFFFF), "??:c.all"},
        {"raw size claims more", at(good, 64 + 4, 0x7FFFFFF0), "??:c.all"},
        {"entry beyond the file", at(good, 12 + 4, 0x00FFFFFF), "??:c.all"},
        {"unknown kind", at(good, 64, 7), "??:c.all"},
        {"cut short", truncated, "??:c.all"},
    };
    for (const auto& c : cases) {
        std::string path = put("c.all", c.bytes);
        // Emptied each round, so that a text left by the previous case cannot pass for this one's.
        Line_Buffer[0] = 0;
        EXPECT_EQ(Load_All_Image(path.c_str(), nullptr, 16), nullptr) << c.name;
        EXPECT_STREQ(Line_Buffer, c.text16) << c.name;
    }
    // The packed 15-bit variant: its unpacked size must be the picture's, its packed size
    // inside the variant.
    size_t v15 = 64 + 8 + size_t(w) * h * 2;
    // The variant's own 8 bytes come first, then the pack header with tail, unpacked and packed
    // size. The cases claim 100 unpacked bytes instead of 512, more packed bytes than the file
    // has, and a variant of 10 bytes, too small even for the 24-byte pack header.
    for (auto bytes : {at(good, v15 + 8 + 4, 100), at(good, v15 + 8 + 8, 0x7FFFFFF0), at(good, v15 + 4, 10)}) {
        std::string path = put("c.all", bytes);
        EXPECT_EQ(Load_All_Image(path.c_str(), nullptr, 15), nullptr);
    }
    // A short fuzz run over single damaged bytes.
    datakit::DetRandom r(7);
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated. Nothing
    // is expected of the results, since a changed raw pixel still loads; the loaders only have to
    // get through without overrunning memory.
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        for (int k = 0; k < 3; ++k) bytes[size_t(r.range(0, int(bytes.size()) - 1))] = uint8_t(r.next());
        std::string path = put("f.all", bytes);
        // Damaged packed data can raise the checksum error, whose output would otherwise flood the
        // test log.
        testing::internal::CaptureStdout();
        for (int depth : {16, 15, 8}) {
            if (RastPort* rp = Load_All_Image(path.c_str(), All_Palette, depth)) Free_RP(rp);
            // The rectangle reaches down to row 32 of a picture 16 high, so the clipping is
            // exercised on damaged files as well.
            if (RastPort* rp = Load_All_Part_Direct(path.c_str(), All_Palette, depth, 3, 2, 9, 30)) Free_RP(rp);
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(AllArchiveTest, RectanglesAreCutAtThePicturesEdge) {
    const int w = 640, h = 60;
    auto p16 = pixels16(w, h, 5);
    for (bool packed : {false, true}) {
        std::string path = put("wide.all", allFile(w, h, {{16, p16, packed, true}}));
        // Columns 600 to 699 are asked for, but the picture ends at 640, so 40 remain, or 80 bytes
        // a row; the 50 rows fit into its 60 and stay uncut.
        RastPort* rp = Load_All_Part_Direct(path.c_str(), nullptr, 16, 600, 0, 100, 50);
        ASSERT_NE(rp, nullptr);
        EXPECT_EQ(rp->bitmap->width, 40);
        EXPECT_EQ(rp->bitmap->height, 50);
        for (int y = 0; y < 50; ++y)
            EXPECT_EQ(0, std::memcmp(rp->bitmap->plane + y * 80, p16.data() + (size_t(y) * w + 600) * 2, 80)) << y;
        Free_RP(rp);
        // A rectangle wholly beyond the edge, an empty one and a missing depth each give null; the
        // last leaves a text of its own.
        EXPECT_EQ(Load_All_Part_Direct(path.c_str(), nullptr, 16, 700, 0, 10, 10), nullptr);
        EXPECT_EQ(Load_All_Part_Direct(path.c_str(), nullptr, 16, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(Load_All_Part_Direct(path.c_str(), nullptr, 15, 0, 0, 8, 8), nullptr);
        EXPECT_STREQ(Line_Buffer, "Cn15:wide.all");
    }
}

TEST_F(AllArchiveTest, TheWriterLaysOutRawVariantsAndReadsBack) {
    RastPort* a = Open_Lock_RP(10, 10, 16);
    RastPort* b = Open_Lock_RP(10, 10, 15);
    for (int i = 0; i < 200; ++i) {
        a->bitmap->plane[i] = uint8_t(i);
        b->bitmap->plane[i] = uint8_t(255 - i);
    }
    std::string path = dosPath(2, "w.all");
    Save_All_Image(path.c_str(), a, b, nullptr);
    auto bytes = datakit::readFile(folder(2) / "w.all");
    // 64 bytes of header and two variants of 8 + 200 bytes make 480; the second therefore starts
    // at 64 + 208 = 272.
    ASSERT_EQ(bytes.size(), 480u);
    auto word = [&](size_t off) { return uint32_t(bytes[off] | bytes[off + 1] << 8 | bytes[off + 2] << 16 | bytes[off + 3] << 24); };
    EXPECT_EQ(word(12 + 4), 64u);
    EXPECT_EQ(word(12 + 8), 272u);
    // Table entries without a variant hold 0xFFFFFFFF, checked at the first and at the twelfth
    // word.
    EXPECT_EQ(word(12), 0xFFFFFFFFu);
    EXPECT_EQ(word(12 + 44), 0xFFFFFFFFu);
    std::vector<uint8_t> pa(a->bitmap->plane, a->bitmap->plane + 200), pb(b->bitmap->plane, b->bitmap->plane + 200);
    // The datakit writer agrees byte for byte.
    EXPECT_EQ(bytes, allFile(10, 10, {{16, pa}, {15, pb}}));
    RastPort* back = Load_All_Image(path.c_str(), nullptr, 15);
    EXPECT_TRUE(samePixels(back, pb));
    RastPort* into = Open_Lock_RP(10, 10, 16);
    EXPECT_EQ(Load_All_Into(into, path.c_str()), 1);
    EXPECT_TRUE(samePixels(into, pa));
    // One column narrower than the file: the target must match the stored size, since nothing is
    // cut or scaled to fit.
    RastPort* narrow = Open_Lock_RP(9, 10, 16);
    EXPECT_EQ(Load_All_Into(narrow, path.c_str()), 0);
    EXPECT_STREQ(Line_Buffer, "dxdy:w.all");
    // An 8-bit picture brings its palette.
    RastPort* c = Open_Lock_RP(4, 3, 8);
    c->bitmap->palette[5] = 33;
    Save_All_Image(dosPath(2, "p.all").c_str(), nullptr, nullptr, c);
    RastPort* pc = Load_All_Image(dosPath(2, "p.all").c_str(), All_Palette, 8);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->bitmap->palette[5], 33);
    // Header 64, variant header 8, 4 x 3 pixels of one byte, then the 768-byte palette.
    EXPECT_EQ(datakit::readFile(folder(2) / "p.all").size(), 64u + 8 + 12 + 768);
    for (RastPort* rp : {a, b, back, into, narrow, c, pc}) Free_RP(rp);
}

TEST_F(AllArchiveTest, TheCutCacheWritesItsFileFirstAndServesItSecond) {
    const int w = 200, h = 100;
    auto p16 = pixels16(w, h, 9);
    std::string path = put("buttons.all", allFile(w, h, {{16, p16, true, true}, {15, datakit::qv57::to555(p16), true, true}}));
    // The fixture's Cache_Off = 1 still holds here, so the cut files are expected to work
    // independently of that switch.
    RastPort* first = Load_All_Part(path.c_str(), All_Palette, 16, 20, 30, 48, 48);
    ASSERT_NE(first, nullptr);
    // An index entry starts with the source's name without its extension; the name of the cut file
    // follows at byte 8.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Cut_Index)), "buttons");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Cut_Index + 8)), "bu0");
    ASSERT_TRUE(std::filesystem::exists(folder(13) / "bu0.all"));
    std::filesystem::remove(folder(2) / "buttons.all");  // the second answer must come from the cut file
    RastPort* second = Load_All_Part(path.c_str(), All_Palette, 16, 20, 30, 48, 48);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(0, std::memcmp(first->bitmap->plane, second->bitmap->plane, 48 * 48 * 2));
    // The first request was for 16 bits only. With the source gone, an answer at 15 bits shows
    // that the cut file was given both depths.
    RastPort* second15 = Load_All_Part(path.c_str(), All_Palette, 15, 20, 30, 48, 48);
    EXPECT_NE(second15, nullptr);
    // The index survives a save and a load; a short index file is not taken.
    ASSERT_EQ(Save_Cut_Index(), 1);
    EXPECT_EQ(std::filesystem::file_size(folder(13) / "allfcut.lst"), 40000u);
    // Cleared so that the entry checked below can only come from the file.
    std::memset(Cut_Index, 0, sizeof Cut_Index);
    ASSERT_EQ(Load_Cut_Index(), 1);
    EXPECT_EQ(Cut_Index[0], 'b');
    // One byte short of the full 40000: the load must fail and leave the cleared index empty, not
    // partly filled.
    std::filesystem::resize_file(folder(13) / "allfcut.lst", 39999);
    std::memset(Cut_Index, 0, sizeof Cut_Index);
    EXPECT_EQ(Load_Cut_Index(), 0);
    EXPECT_EQ(Cut_Index[0], 0);
    for (RastPort* rp : {first, second, second15}) Free_RP(rp);
}

TEST_F(AllArchiveTest, RawPicturesAndTheUnusedRoutines) {
    RastPort* a = Open_Lock_RP(5, 4, 24);
    for (int i = 0; i < 60; ++i) a->bitmap->plane[i] = uint8_t(i * 3);
    ASSERT_EQ(Save_RP_Raw(a, dosPath(7, "raw.bin").c_str()), 1);
    // 5 x 4 pixels of 3 bytes: the raw file is the bare pixel memory, without size or depth. The
    // reader can only go by the target's size, which is why the 72-byte picture below is refused.
    EXPECT_EQ(std::filesystem::file_size(folder(7) / "raw.bin"), 60u);
    RastPort* b = Open_Lock_RP(5, 4, 24);
    EXPECT_EQ(Load_RP_Raw(b, dosPath(7, "raw.bin").c_str()), 1);
    EXPECT_EQ(0, std::memcmp(a->bitmap->plane, b->bitmap->plane, 60));
    RastPort* big = Open_Lock_RP(6, 4, 24);
    EXPECT_EQ(Load_RP_Raw(big, dosPath(7, "raw.bin").c_str()), 0);
    EXPECT_EQ(All_Unused_Zero(), 0);
    int32_t* pair = All_Unused_Pair(3, 4);
    EXPECT_EQ(pair[0] + pair[1], 7);
    EXPECT_STREQ(File_Name_Part("C:\\QV57\\grafik\\rasen.all"), "rasen.all");
    // A drive's colon ends the folder part just as a backslash does.
    EXPECT_STREQ(File_Name_Part("E:rasen.all"), "rasen.all");
    for (RastPort* rp : {a, b, big}) Free_RP(rp);
}
