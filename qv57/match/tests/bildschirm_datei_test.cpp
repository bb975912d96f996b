// The screenshot file and the release of the file picker's pictures.
#include "match/bildschirm_datei.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "full_disk.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/display/rastport.h"
#include "platform/kit/scroll_ball.h"
#include "platform/system/memory.h"

namespace {

namespace fs = std::filesystem;

class TgaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("tga_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        // The file names are the program's own, resolved in the installation folder: an earlier
        // test's installation would take them otherwise.
        m_oldInstall = host::installDir();
        host::setInstallDir(m_dir.string());
    }
    void TearDown() override {
        host::setInstallDir(m_oldInstall);
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    static std::vector<uint8_t> read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path m_old, m_dir;
    std::string m_oldInstall;
};

TEST_F(TgaTest, HeaderAndBottomRowFirstInBlueGreenRed) {
    std::vector<uint16_t> px(640 * 480, 0);
    px[479 * 640] = 0xFFFF;      // lower left: white
    px[479 * 640 + 1] = 0xF800;  // then pure red
    px[0] = 0x07E0;              // upper left: pure green, the first pixel of the last row
    px[640 * 480 - 1] = 0x001F;  // lower right: pure blue
    ASSERT_EQ(Write_Tga(px.data(), "0.tga"), 1);
    const std::vector<uint8_t> f = read("0.tga");
    ASSERT_EQ(f.size(), 18u + 921600u);
    const uint8_t head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 24, 0};
    EXPECT_TRUE(std::equal(head, head + 18, f.begin()));
    const uint8_t* p = f.data() + 18;
    EXPECT_EQ(p[0], 248);
    EXPECT_EQ(p[1], 252);
    EXPECT_EQ(p[2], 248);
    EXPECT_EQ(p[3], 0);  // red: blue, green, red
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[5], 248);
    EXPECT_EQ(p[639 * 3], 248);  // lower right blue
    const uint8_t* top = p + 479 * 640 * 3;
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[1], 252);
    EXPECT_EQ(top[2], 0);
}

TEST_F(TgaTest, FailuresReturnZeroAndLeaveNoFile) {
    std::vector<uint16_t> px(640 * 480, 0x1234);
    EXPECT_EQ(Write_Tga(px.data(), "nofolder\\1.tga"), 0);
    EXPECT_EQ(Write_Tga(nullptr, "2.tga"), 0);
    EXPECT_FALSE(fs::exists("2.tga"));
    // A full disk fails the writes.
    fulldisk::Fill("3.tga");
    EXPECT_EQ(Write_Tga(px.data(), "3.tga"), 0);
    fulldisk::Clear();
}

TEST(PickerRelease, FreesOnlyThePickersFiveSlotsAndItsList) {
    for (int s = 20; s < 25; ++s) Picker_Bilder[s] = Open_Lock_RP(4, 4, 16);
    Picker_Bilder[24] = Free_RP(Picker_Bilder[24]);  // an empty slot is passed over
    RastPort* other = Picker_Bilder[19] = Open_Lock_RP(4, 4, 16);
    Picker_Pictures_Release();
    for (int s = 20; s < 25; ++s) EXPECT_EQ(Picker_Bilder[s], nullptr) << s;
    EXPECT_EQ(Picker_Bilder[19], other);  // only the picker's five
    Picker_Bilder[19] = Free_RP(other);
    Picker_Pictures_Release();  // twice is harmless
}

}  // namespace
