// The generated data sets are the same bytes on every run, and they are written from exactly the
// font files of the packages scripts/setup installs (what a fresh machine has).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "datakit/bytes.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = datakit::readFile(e.path());
    return files;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The font packages scripts/setup installs.
std::set<std::string> setupFontPackages() {
    const std::string setup = readText(fs::path(PROJECT_SOURCE_PATH) / "scripts" / "setup");
    std::set<std::string> out;
    for (size_t at = setup.find("fonts-"); at != std::string::npos; at = setup.find("fonts-", at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(setup[at - 1])) || setup[at - 1] == '-')) continue;
        size_t end = at;
        while (end < setup.size() && (std::isalnum(static_cast<unsigned char>(setup[end])) || setup[end] == '-'))
            ++end;
        out.insert(setup.substr(at, end - at));
    }
    return out;
}

/// Links the font files the given packages ship into one folder, as DATAKIT_FONT_DIR.
void linkPackageFonts(const std::set<std::string>& packages, const fs::path& folder) {
    fs::create_directories(folder);
    for (const std::string& package : packages) {
        const std::string cmd = "dpkg -L " + package;
        FILE* list = ::popen(cmd.c_str(), "r");
        ASSERT_NE(list, nullptr) << cmd;
        char line[4096];
        int fonts = 0;
        while (std::fgets(line, sizeof line, list)) {
            std::string path(line);
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
            if (fs::path(path).extension() != ".ttf" || !fs::is_regular_file(path)) continue;
            fs::create_symlink(path, folder / fs::path(path).filename());
            ++fonts;
        }
        EXPECT_EQ(::pclose(list), 0) << package << " is not installed: scripts/setup installs it";
        EXPECT_GT(fonts, 0) << package << " ships no font file";
    }
}

class Generators : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = fs::temp_directory_path() / ("datakit_det_" + std::to_string(std::random_device{}()));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_base, ec);
    }

    /// Runs a generator into base/<run>; the exit status, with its error output in `errors`.
    int generate(const char* exe, const std::string& run, const fs::path& fontDir, std::string* errors = nullptr) {
        const fs::path log = m_base / (run + ".err");
        std::string cmd;
        if (!fontDir.empty()) cmd = "DATAKIT_FONT_DIR='" + fontDir.string() + "' ";
        cmd += std::string(exe) + " '" + (m_base / run).string() + "' > /dev/null 2> '" + log.string() + "'";
        const int status = std::system(cmd.c_str());
        if (errors) *errors = readText(log);
        return status;
    }

    void expectIdenticalFromSetupFonts(const char* exe) {
        const fs::path fonts = m_base / "fonts";
        linkPackageFonts(setupFontPackages(), fonts);
        std::string errors;
        ASSERT_EQ(generate(exe, "a", {}, &errors), 0) << errors;
        ASSERT_EQ(generate(exe, "b", fonts, &errors), 0) << "with only the fonts of scripts/setup's packages:\n"
                                                         << errors;
        auto a = snapshot(m_base / "a");
        auto b = snapshot(m_base / "b");
        EXPECT_EQ(a.size(), b.size());
        for (const auto& [name, bytes] : a) {
            auto it = b.find(name);
            ASSERT_NE(it, b.end()) << name;
            EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
        }
    }

    fs::path m_base;
};

TEST_F(Generators, QuellatroDataSetIsIdenticalAcrossRunsAndNeedsOnlyTheSetupFonts) {
    expectIdenticalFromSetupFonts(DATAKIT_QUELLATRO_EXE);
}

TEST_F(Generators, Qv57DataSetIsIdenticalAcrossRunsAndNeedsOnlyTheSetupFonts) {
    expectIdenticalFromSetupFonts(DATAKIT_QV57_EXE);
}

TEST_F(Generators, AMissingFaceFailsTheSetAndNamesItsPackage) {
    // The core package alone lacks the condensed face the strategy game's tooltips use.
    const fs::path fonts = m_base / "core";
    linkPackageFonts({"fonts-dejavu-core"}, fonts);
    std::string errors;
    EXPECT_NE(generate(DATAKIT_QUELLATRO_EXE, "q", fonts, &errors), 0);
    EXPECT_NE(errors.find("DejaVuSansCondensed.ttf not found"), std::string::npos) << errors;
    EXPECT_NE(errors.find("fonts-dejavu-extra"), std::string::npos) << errors;

    // No fonts at all: the football game's set fails too, naming the core package.
    fs::create_directories(m_base / "none");
    EXPECT_NE(generate(DATAKIT_QV57_EXE, "v", m_base / "none", &errors), 0);
    EXPECT_NE(errors.find("fonts-dejavu-core"), std::string::npos) << errors;
}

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

}  // namespace
