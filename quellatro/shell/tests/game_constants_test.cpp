// Data\Constants.txt: all 138 numbers, a short file, the scrambled form, the default data set.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "datakit/bytes.h"
#include "datakit/quellatro/constants.h"
#include "datakit/quellatro/text_tables.h"
#include "host/files.h"
#include "shell/game_constants.h"

namespace fs = std::filesystem;
using namespace datakit::quellatro;

namespace {

class GameConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("const_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir / "Data");
        host::setInstallDir(m_dir.string());
        host::setCurrentDirectory(m_dir.string());
        for (int n = 1; n <= kGameConstantCount; ++n) SetGameConstant(n, -1);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

std::vector<int32_t> Numbered() {
    std::vector<int32_t> v;
    for (int i = 1; i <= 138; ++i) v.push_back(i * 3 - 200);
    return v;
}

TEST_F(GameConstantsTest, ReadsAllNumbersInOrder) {
    datakit::writeFile(m_dir / "Data" / "Constants.txt", constantsText(Numbered()));
    ASSERT_EQ(LoadConstants(), 1);
    for (int n = 1; n <= 138; ++n) EXPECT_EQ(GameConstant(n), n * 3 - 200) << n;
    EXPECT_EQ(GameConstant(0), 0);
    EXPECT_EQ(GameConstant(139), 0);
}

TEST_F(GameConstantsTest, AShortFileFailsButKeepsWhatWasRead) {
    datakit::writeFile(m_dir / "Data" / "Constants.txt", constantsText(Numbered(), 100));
    EXPECT_EQ(LoadConstants(), 0);
    EXPECT_EQ(GameConstant(100), 100 * 3 - 200);
    EXPECT_EQ(GameConstant(101), -1) << "unread numbers keep their value";
}

TEST_F(GameConstantsTest, ABadTokenCostsOnlyItsOwnConstant) {
    std::string text = constantsText(Numbered());
    const std::string fifty = std::to_string(50 * 3 - 200) + "\t# 50\r\n";
    const size_t at = text.find(fifty);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, fifty.size(), "x\t# 50\r\n");
    datakit::writeFile(m_dir / "Data" / "Constants.txt", text);
    EXPECT_EQ(LoadConstants(), 0);
    EXPECT_EQ(GameConstant(49), 49 * 3 - 200);
    EXPECT_EQ(GameConstant(50), -1) << "the bad number keeps its value";
    for (int n = 51; n <= 138; ++n) EXPECT_EQ(GameConstant(n), n * 3 - 200) << n;
}

TEST_F(GameConstantsTest, MissingFileFailsAndTheScrambledFormIsRead) {
    EXPECT_EQ(LoadConstants(), 0);
    EXPECT_EQ(GameConstant(1), -1);
    ASSERT_TRUE(writeXtx(m_dir / "Data" / "Constants.xtx", constantsText(Numbered())));
    EXPECT_EQ(LoadConstants(), 1);
    EXPECT_EQ(GameConstant(138), 138 * 3 - 200);
}

TEST(DefaultConstants, EveryRangeAndDivisorIsPositive) {
    auto v = defaultConstants();
    ASSERT_EQ(v.size(), 138u);
    for (int n : constantsThatDivide()) EXPECT_GT(v[static_cast<size_t>(n - 1)], 0) << "constant " << n;
}

}  // namespace
