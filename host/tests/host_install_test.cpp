// The installer's part: the registry key a fresh installation starts from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/registry.h"
#include "temp_dir.h"
#include "test_paths.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Pembrill\\Quellatro";

int runInstall(const std::string& registry, const std::string& program, const std::string& dir) {
    const std::string cmd = "HOST_REGISTRY_FILE='" + registry + "' '" HOST_INSTALL_EXE "' " + program + " '" +
                            dir + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostInstall, WritesTheStrategyGamesKeyAndKeepsPlayerSettings) {
    hosttest::TempDir dir;
    const std::string reg = (dir.path() / "registry.txt").string();
    std::filesystem::create_directories(dir.path() / "inst" / "CD");
    const std::string inst = (dir.path() / "inst").string();
    ASSERT_EQ(runInstall(reg, "quellatro", inst), 0);

    host::setRegistryFile(reg);
    char path[261];
    ASSERT_TRUE(host::regReadString(host::kHkeyLocalMachine, kKey, "PATH", path, sizeof path));
    EXPECT_STREQ(path, "C:\\");
    uint32_t drive = 0;
    ASSERT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kKey, "DRIVE", drive));
    EXPECT_EQ(drive, uint32_t('D'));
    char verb[8];
    ASSERT_TRUE(host::regReadString(host::kHkeyClassesRoot, "AudioCD\\shell", "", verb, sizeof verb));
    EXPECT_STREQ(verb, "play");

    // The player's choices and a blanked verb survive a second installation run.
    ASSERT_TRUE(host::regWriteDword(host::kHkeyLocalMachine, kKey, "SP_SOUND", 0));
    ASSERT_TRUE(host::regWriteString(host::kHkeyClassesRoot, "AudioCD\\shell", "", ""));
    ASSERT_EQ(runInstall(reg, "quellatro", inst), 0);
    host::setRegistryFile(reg);
    uint32_t sound = 1;
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kKey, "SP_SOUND", sound));
    EXPECT_EQ(sound, 0u);
    EXPECT_TRUE(host::regReadString(host::kHkeyClassesRoot, "AudioCD\\shell", "", verb, sizeof verb));
    EXPECT_STREQ(verb, "");

    EXPECT_EQ(runInstall(reg, "qv57", inst), 0);
    EXPECT_EQ(runInstall(reg, "quellatro", inst + "/missing"), 1);
    EXPECT_EQ(runInstall(reg, "other", inst), 2);
    host::setRegistryFile("");
}

}  // namespace
