// The generated data sets are the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <random>

#include "datakit/bytes.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = datakit::readFile(e.path());
    return files;
}

void expectDeterministic(const char* exe, const char* tag) {
    fs::path base = fs::temp_directory_path() / ("datakit_det_" + std::to_string(std::random_device{}()) + tag);
    fs::remove_all(base);
    for (const char* run : {"a", "b"}) {
        std::string cmd = std::string(exe) + " " + (base / run).string() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    auto a = snapshot(base / "a");
    auto b = snapshot(base / "b");
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
    fs::remove_all(base);
}

}  // namespace

TEST(Determinism, QuellatroDataSetIsIdenticalAcrossRuns) { expectDeterministic(DATAKIT_QUELLATRO_EXE, "q"); }
TEST(Determinism, Qv57DataSetIsIdenticalAcrossRuns) { expectDeterministic(DATAKIT_QV57_EXE, "v"); }

TEST(ByteWriter, WritesLittleEndianFieldsAndFixedTexts) {
    datakit::ByteWriter w;
    w.u16(0x1234);
    w.u32(0xA1B2C3D4);
    w.fixedText("abc", 5);
    w.fixedText("toolong", 3);
    const std::vector<uint8_t> expected = {0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 'a', 'b', 'c', 0, 0, 't', 'o', 'o'};
    EXPECT_EQ(w.data(), expected);
    w.patchU32(2, 7);
    EXPECT_EQ(w.data()[2], 7);
    EXPECT_EQ(w.data()[5], 0);
}
