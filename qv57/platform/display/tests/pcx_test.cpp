// The PCX reader on files from the datakit writer.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/pcx.h"
#include "platform/display/pcx.h"
#include "platform/display/rastport.h"
#include "platform/system/trace.h"

using datakit::qv57::PcxOptions;

namespace {

class PcxTest : public archtest::ArchiveTest {
protected:
    // Returns the DOS path that Load_PCX takes, for a file in folder 16. Using a name again
    // replaces the file, which the loops below depend on.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(datakit::writeFile(folder(16) / name, bytes));
        return dosPath(16, name);
    }
};

// Mixes flat patches, 7 wide and 5 high, with changing bytes, so both runs and single bytes occur.
// The patch value 0xC5 has its two top bits set, the run mark in PCX coding, so a literal 0xC5 has
// to be stored as a run.
std::vector<uint8_t> picture(int w, int h, int seed) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = uint8_t((x / 7 + y / 5 + seed) % 3 == 0 ? 0xC5 : (x * y + seed) & 0xFF);
    return px;
}

// Multiples of 4 divide without loss into the 0 to 63 scale. Entry 0 would be 0, the same as a
// cleared palette, so it is set to 252, which must arrive as 63.
std::vector<uint8_t> palette() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 768; ++i) p[size_t(i)] = uint8_t(i & 0xFC);
    p[0] = 252;
    return p;
}

std::vector<std::string> traces;
void record(const char* text, int, int) { traces.emplace_back(text); }

}  // namespace

TEST_F(PcxTest, ReadsEightBitPicturesRowByRowWithTheirPalette) {
    struct Case {
        int w, h;
        PcxOptions o;
    };
    // In the raw case the 0xC5 bytes must be taken as they are, not as run marks, and 35 bytes per
    // line leave 2 to skip after the 33 pixels.
    const Case cases[] = {
        {640, 480, {true, 641, 0xEE}},  // odd bytes per line: the extra byte must not shift rows
        {33, 7, {true, 0, 0}},
        {33, 7, {false, 35, 0xC1}},     // raw
    };
    for (const auto& c : cases) {
        auto px = picture(c.w, c.h, c.w);
        RastPort* rp = Load_PCX(write("a.pcx", datakit::qv57::pcx8(c.w, c.h, px, palette(), c.o)).c_str(), nullptr);
        ASSERT_NE(rp, nullptr) << c.w;
        const BitMap& bm = *rp->bitmap;
        EXPECT_EQ(bm.width, c.w);
        EXPECT_EQ(bm.height, c.h);
        EXPECT_EQ(bm.BitPlanes, 8);
        // One comparison over w * h bytes works because 8-bit rows lie in the plane without gaps.
        EXPECT_EQ(0, std::memcmp(bm.plane, px.data(), px.size())) << c.w;
        EXPECT_EQ(bm.palette_colours, 256);
        EXPECT_EQ(bm.palette[0], 63);  // 252 on the 0-63 scale
        EXPECT_EQ(bm.palette[767], 0xFC / 4);
        Free_RP(rp);
    }
}

// A PCX line holds its red, green and blue bytes as three separate stretches, here 23 bytes long
// for 21 pixels; the reader must drop the padding of each and weave the rest into triples.
TEST_F(PcxTest, ReadsThreePlanesAsRgbTriples) {
    const int w = 21, h = 9;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 % 251);
    for (bool rle : {true, false}) {
        RastPort* rp = Load_PCX(write("c.pcx", datakit::qv57::pcx24(w, h, rgb, {rle, 23, 0xFF})).c_str(), nullptr);
        ASSERT_NE(rp, nullptr);
        EXPECT_EQ(rp->bitmap->BitPlanes, 24);
        EXPECT_EQ(0, std::memcmp(rp->bitmap->plane, rgb.data(), rgb.size())) << rle;
        Free_RP(rp);
    }
}

TEST_F(PcxTest, RefusesWhatIsNoPcx) {
    auto bytes = datakit::qv57::pcx8(4, 4, picture(4, 4, 1), palette());
    // A PCX file starts with byte 10, so 11 is enough to have it refused, with the reason copied
    // into the caller's buffer.
    bytes[0] = 11;
    char message[64] = "";
    EXPECT_EQ(Load_PCX(write("x.pcx", bytes).c_str(), message), nullptr);
    EXPECT_STREQ(message, "Kein PCX-File");
    traces.clear();
    Debug_Observer = record;
    EXPECT_EQ(Load_PCX(dosPath(16, "missing.pcx").c_str(), message), nullptr);
    // These 100 bytes start with a proper 10 but end before the 128-byte header does. The missing
    // file leaves the same trace, which makes two. The message buffer may be null.
    EXPECT_EQ(Load_PCX(write("short.pcx", std::vector<uint8_t>(100, 10)).c_str(), nullptr), nullptr);
    Debug_Observer = nullptr;
    int headerFailures = 0;
    for (auto& t : traces) headerFailures += t == "Kann pcx-Header nicht lesen";
    EXPECT_EQ(headerFailures, 2);
}

TEST_F(PcxTest, CutsARunAtTheEndOfThePictureAndKeepsShortFiles) {
    // The last row decodes 63 equal bytes into a 7-pixel row: the run stops at the end.
    const int w = 7, h = 3;
    std::vector<uint8_t> px(size_t(w) * h, 9);
    traces.clear();
    Debug_Observer = record;
    RastPort* rp = Load_PCX(write("run.pcx", datakit::qv57::pcx8(w, h, px, palette(), {true, 63, 9})).c_str(), nullptr);
    // Unhooked before the ASSERT, which would otherwise leave the observer set for later tests
    // when it fails.
    Debug_Observer = nullptr;
    ASSERT_NE(rp, nullptr);
    EXPECT_EQ(0, std::memcmp(rp->bitmap->plane, px.data(), px.size()));
    EXPECT_EQ(rp->bitmap->palette[0], 63) << "the palette follows the cut data";
    bool cut = false;
    // The literal is split after \x9A, the DOS code for a capital U umlaut, because the compiler
    // would take the following "be" as more hex digits.
    for (auto& t : traces) cut |= t == "PCX \x9A" "berlauf 1";
    EXPECT_TRUE(cut);
    Free_RP(rp);

    // A file cut inside the image data still gives the picture with what was read.
    auto full = datakit::qv57::pcx8(40, 40, picture(40, 40, 3), palette(), {false, 40, 0});
    // Keeps the 128-byte header, ten whole rows of 40 and 5 bytes of the next. Rows 0 to 9 must
    // match, and row 11, which was never read, must be 0.
    full.resize(128 + 40 * 10 + 5);
    rp = Load_PCX(write("cut.pcx", full).c_str(), nullptr);
    ASSERT_NE(rp, nullptr);
    auto px2 = picture(40, 40, 3);
    EXPECT_EQ(0, std::memcmp(rp->bitmap->plane, px2.data(), 40 * 10));
    EXPECT_EQ(rp->bitmap->plane[40 * 11], 0);
    Free_RP(rp);
}
