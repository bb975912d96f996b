// The hall of fame's rebuild from its default table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/week_tables.h"
#include "foundation/tests/temp_folder.h"
#include "frontend/hall_of_fame.h"
#include "host/files.h"

namespace dq = datakit::quellatro;

namespace {

// Reads four bytes as a little-endian number: 1, 2, 0, 0 give 1 + 2 * 256 = 513. There is no
// bounds check, so the file's size has to be known before indexing. The top byte is widened first
// because a value of 0x80 or more shifted by 24 does not fit an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

class HallOfFameDefaults : public ::testing::Test {
protected:
    void Defaults(const std::string& text) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), kHallOfFameDefaults), text));
    }
    // Reads the file anew at each call, so it shows the result of the latest reset.
    std::vector<uint8_t> File() {
        std::vector<uint8_t> b;
        host::readWholeFile(kHallOfFameFile, b);
        return b;
    }
    TempInstallFolder m_Install;
};

TEST_F(HallOfFameDefaults, TheDefaultTableBecomesElevenRecordsBestFirst) {
    const std::vector<dq::HallOfFameLine> lines = dq::defaultHallOfFame();
    ASSERT_EQ(lines.size(), 11u);
    // Strictly greater: two lines with equal first numbers would fail too.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i - 1].numbers[0], lines[i].numbers[0]);
    Defaults(dq::hallOfFameText(lines));
    EXPECT_EQ(ResetHallOfFame(), 1);
    const std::vector<uint8_t> b = File();
    // 11 records of 104 bytes.
    ASSERT_EQ(b.size(), 1144u);
    for (int e = 0; e < 11; ++e) {
        SCOPED_TRACE(e);
        const dq::HallOfFameLine& l = lines[size_t(e)];
        const size_t r = size_t(e) * 104;
        // The first five numbers lie at offsets 0 to 16 and are compared as signed.
        for (int f = 0; f < 5; ++f) EXPECT_EQ(int32_t(U32(b, r + 4 * size_t(f))), l.numbers[size_t(f)]);
        // The string ends at the first zero byte, so this also proves that the name is terminated
        // within its field.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[r + 20])), l.first);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[r + 34])), l.second);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[r + 48])), l.nick);
        EXPECT_EQ(b[r + 64], 0x80 | l.numbers[5]);
        EXPECT_EQ(b[r + 65], l.numbers[6]);
        // Five numbers share this word, in bits 0-5, 6-7, 8-10, 11 and 12-14, with bit 15 set on
        // top. Numbers 5, 2, 3, 1, 4 give 5 + 128 + 768 + 2048 + 16384 + 32768 = 52101.
        const uint32_t face = U32(b, r + 76);
        EXPECT_EQ(face & 63, uint32_t(l.numbers[7]));
        EXPECT_EQ((face >> 6) & 3, uint32_t(l.numbers[8]));
        EXPECT_EQ((face >> 8) & 7, uint32_t(l.numbers[9]));
        EXPECT_EQ((face >> 11) & 1, uint32_t(l.numbers[10]));
        EXPECT_EQ((face >> 12) & 7, uint32_t(l.numbers[11]));
        EXPECT_EQ(face & 0x8000u, 0x8000u);
        EXPECT_EQ(U32(b, r + 72), 30u);
        EXPECT_EQ(U32(b, r + 80), uint32_t(e));
        EXPECT_EQ(U32(b, r + 96), 0u);
        EXPECT_EQ(U32(b, r + 100), 1u);
    }
}

TEST_F(HallOfFameDefaults, LongNamesAreCutAndAShortTableStillGivesElevenCompletedRecords) {
    std::vector<dq::HallOfFameLine> lines = dq::defaultHallOfFame();
    lines[0].first = "Bartholomew-Maximilian";
    Defaults(dq::hallOfFameText(lines, 3));
    EXPECT_EQ(ResetHallOfFame(), 1);
    std::vector<uint8_t> b = File();
    ASSERT_EQ(b.size(), 1144u) << "a game can still enter its leaders";
    // The name fields start 14 bytes apart (20, 34, 48), which leaves 13 characters and the
    // closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[20])), "Bartholomew-M");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[3 * 104 + 20])), "") << "past the table";
    for (int e = 3; e < 11; ++e) {
        SCOPED_TRACE(e);
        const size_t r = size_t(e) * 104;
        // A record without a table line is zero here but still carries the fixed values and its
        // own index.
        EXPECT_EQ(U32(b, r), 0u);
        EXPECT_EQ(b[r + 64], 0x80);
        EXPECT_EQ(U32(b, r + 72), 30u);
        EXPECT_EQ(U32(b, r + 76), 0x8000u);
        EXPECT_EQ(U32(b, r + 80), uint32_t(e));
        EXPECT_EQ(U32(b, r + 100), 1u);
    }

    // The count now exceeds the eleven lines; the last record must still hold the last line.
    Defaults(dq::hallOfFameText(lines, 40));
    ResetHallOfFame();
    EXPECT_EQ(File().size(), 1144u) << "at most 11";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&File()[10 * 104 + 20])), lines[10].first);

    Defaults("none\r\n");
    ResetHallOfFame();
    b = File();
    ASSERT_EQ(b.size(), 1144u) << "a count that cannot be read counts as 0";
    // Offset 100 of record 0: even with no lines the records are completed.
    EXPECT_EQ(U32(b, 100), 1u);
}

}  // namespace
