// Player portraits from sppic.bin or single PCX files, and manager pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/pcx.h"
#include "datakit/qv57/portraits.h"
#include "platform/game_calls.h"
#include "platform/archives/portraits.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

using datakit::qv57::Picture565;

namespace {

// Entry k of the test archive is one flat colour: k + 1.
std::vector<Picture565> flatEntries(int count) {
    std::vector<Picture565> e;
    for (int k = 0; k < count; ++k) e.emplace_back(40, 46, uint16_t(k + 1));
    return e;
}

uint16_t pixel(RastPort* rp, int x, int y) {
    const uint8_t* p = rp->bitmap->plane + y * rp->bitmap->row_bytes + x * 2;
    return uint16_t(p[0] | p[1] << 8);
}

class PortraitTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Close_SpieKo_File();
        Spielfunktionen[12] = 0;
    }
    void TearDown() override {
        Close_SpieKo_File();
        Spielfunktionen[12] = 0;
        Screen_Depth = 16;
        ArchiveTest::TearDown();
    }
};

}  // namespace

TEST_F(PortraitTest, NumbersBeyondTheArchiveWrapAround) {
    ASSERT_TRUE(datakit::writeFile(folder(16) / "sppic.bin", datakit::qv57::sppicFile(flatEntries(2600))));
    struct Case {
        int n;
        uint16_t colour;
    };
    for (Case c : {Case{5, 6}, Case{0, 1}, Case{2599, 2600}, Case{2605, 7}, Case{-3, 1}}) {
        RastPort* rp = SpieKo(c.n);
        ASSERT_NE(rp, nullptr) << c.n;
        EXPECT_EQ(rp->bitmap->width, 40);
        EXPECT_EQ(rp->bitmap->height, 46);
        EXPECT_EQ(pixel(rp, 39, 45), c.colour) << c.n;
        Free_RP(rp);
    }
    Screen_Depth = 15;
    RastPort* rp = SpieKo(0xFFFF - 1);  // entry 65534 mod 2599
    ASSERT_NE(rp, nullptr);
    EXPECT_EQ(rp->bitmap->BitPlanes, 15);
    Free_RP(rp);
}

TEST_F(PortraitTest, SwitchedOffPortraitsAreGrey) {
    ASSERT_TRUE(datakit::writeFile(folder(16) / "sppic.bin", datakit::qv57::sppicFile(flatEntries(3))));
    RastPort* screen = Open_Lock_RP(100, 100, 16);
    Draw_SpieKo(2, screen, 10, 10, 20, 23);
    EXPECT_EQ(pixel(screen, 10, 10), 3);
    EXPECT_EQ(pixel(screen, 29, 32), 3);
    EXPECT_EQ(pixel(screen, 30, 33), 0);
    Spielfunktionen[12] = 1;
    EXPECT_EQ(SpieKo(2), nullptr);
    Draw_SpieKo(2, screen, 50, 50, 20, 23);
    EXPECT_EQ(pixel(screen, 50, 50), 31503);
    EXPECT_EQ(pixel(screen, 69, 72), 31503);
    Free_RP(screen);
}

TEST_F(PortraitTest, SavingPastTheEndAppendsBlankEntries) {
    ASSERT_TRUE(datakit::writeFile(folder(16) / "sppic.bin", datakit::qv57::sppicFile(flatEntries(2600))));
    Picture565 cd(40, 46, 0x4321);
    ASSERT_TRUE(datakit::writeFile(folder(20) / "sppic.bin", datakit::qv57::sppicFile({cd, cd, cd})));
    RastPort* face = Open_Lock_RP(40, 46, 16);
    std::memset(face->bitmap->plane, 0x77, SpieKo_Entry_Bytes);
    face->bitmap->plane[100] = 0x11;  // not flat: a flat entry beyond 2599 would count as blank
    EXPECT_EQ(Save_SpieKo(face, 3000), 1);
    EXPECT_EQ(std::filesystem::file_size(folder(16) / "sppic.bin"), 3001u * SpieKo_Entry_Bytes);
    auto bytes = datakit::readFile(folder(16) / "sppic.bin");
    EXPECT_EQ(bytes[size_t(2700) * SpieKo_Entry_Bytes], 0) << "appended entries are blank";
    EXPECT_EQ(bytes[size_t(3000) * SpieKo_Entry_Bytes], 0x77);
    EXPECT_EQ(bytes[size_t(2599) * SpieKo_Entry_Bytes], uint8_t(2600 & 0xFF)) << "earlier entries stay";
    RastPort* back = SpieKo(3000);
    EXPECT_EQ(pixel(back, 0, 0), 0x7777);
    Restore_SpieKo(2);
    RastPort* restored = SpieKo(2);
    EXPECT_EQ(pixel(restored, 5, 5), 0x4321);
    RastPort* wrong = Open_Lock_RP(40, 45, 16);
    EXPECT_EQ(Save_SpieKo(wrong, 1), 0);
    std::filesystem::remove(folder(16) / "sppic.bin");
    Close_SpieKo_File();
    EXPECT_EQ(Save_SpieKo(face, 1), 0) << "no local archive to write into";
    for (RastPort* rp : {face, back, restored, wrong}) Free_RP(rp);
}

TEST_F(PortraitTest, WithoutTheArchiveSinglePcxFilesServe) {
    std::vector<uint8_t> px(40 * 46, 0), pal(768, 0);
    px[1] = 7;
    pal[7 * 3] = 255;  // index 7 is red; index 0 black becomes 1
    ASSERT_TRUE(datakit::writeFile(folder(16) / "0042.pcx", datakit::qv57::pcx8(40, 46, px, pal)));
    RastPort* rp = SpieKo(42);
    ASSERT_NE(rp, nullptr);
    EXPECT_EQ(pixel(rp, 0, 0), 1);
    EXPECT_EQ(pixel(rp, 1, 0), 0xF800);
    Free_RP(rp);
    RastPort* blank = SpieKo(43);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->bitmap->width, 40);
    EXPECT_EQ(pixel(blank, 20, 20), 0);
    Free_RP(blank);
}

TEST_F(PortraitTest, ManagerPicturesByNumber) {
    for (int n : {5, 13}) {
        char name[32];
        std::snprintf(name, sizeof name, "m%02d.pcx", n);
        ASSERT_TRUE(datakit::writeFile(folder(19) / name, datakit::qv57::managerPcx(n, n == 5 ? 104 : 52, n == 5 ? 112 : 56)));
    }
    RastPort* four = Load_Manager_Bild(4);
    ASSERT_NE(four, nullptr);
    RastPort* neg = Load_Manager_Bild(-1);  // m13.pcx, half size: scaled up
    ASSERT_NE(neg, nullptr);
    for (RastPort* rp : {four, neg}) {
        EXPECT_EQ(rp->bitmap->width, 104);
        EXPECT_EQ(rp->bitmap->height, 112);
        bool zero = false;
        for (int i = 0; i < 104 * 112; ++i) zero |= pixel(rp, i % 104, i / 104) == 0;
        EXPECT_FALSE(zero) << "manager pictures copy opaquely";
    }
    EXPECT_EQ(Load_Manager_Bild(0), nullptr);  // m01.pcx is not there
    RastPort* target = Open_Lock_RP(200, 200, 16);
    Draw_Manager_Bild(4, target, 10, 10, 52, 56);
    EXPECT_NE(pixel(target, 10, 10), 0);
    EXPECT_EQ(pixel(target, 62, 66), 0);
    for (RastPort* rp : {four, neg, target}) Free_RP(rp);
}
