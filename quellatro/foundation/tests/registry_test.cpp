// Registry access over the host registry: the failure rules the settings code relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "foundation/registry.h"
#include "host/registry.h"

namespace {

class RegistryAccess : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("q-gfx-reg-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        host::setRegistryDenied(host::RegDenyMode::None);
    }
    void TearDown() override {
        host::setRegistryDenied(host::RegDenyMode::None);
        host::setRegistryFile("");
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(RegistryAccess, WritesToAMissingKeyFailAndCreateNothing) {
    EXPECT_EQ(RegistryKeyExists(kRegistryKeyPath), 0);
    EXPECT_EQ(RegistryWriteDword(kRegistryKeyPath, "SP_SOUND", 1), 0);
    EXPECT_EQ(RegistryWriteString(kRegistryKeyPath, "PATH", "C:\\Quellatro"), 0);
    EXPECT_EQ(RegistryKeyExists(kRegistryKeyPath), 0);
    uint32_t v = 77;
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "SP_SOUND", &v), 0);
    EXPECT_EQ(v, 77u);

    EXPECT_EQ(RegistryCreateKey(kRegistryKeyPath), 1);
    EXPECT_EQ(RegistryCreateKey(kRegistryKeyPath), 1) << "an existing key counts as created";
    EXPECT_EQ(RegistryKeyExists(kRegistryKeyPath), 1);
}

TEST_F(RegistryAccess, NumbersAndTextsRoundTripWithTheirTypes) {
    ASSERT_EQ(RegistryCreateKey(kRegistryKeyPath), 1);
    EXPECT_EQ(RegistryWriteDword(kRegistryKeyPath, "MIXER_SFX_VOLUME", 200), 1);
    EXPECT_EQ(RegistryWriteDword(kRegistryKeyPath, "DRIVE", 0xFFFFFFFFu), 1);
    EXPECT_EQ(RegistryWriteString(kRegistryKeyPath, "DEFAULT_NICKNAME", "Scarface"), 1);
    EXPECT_EQ(RegistryWriteString(kRegistryKeyPath, "DEFAULT_FIRSTNAME", ""), 1);

    uint32_t v = 0;
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "MIXER_SFX_VOLUME", &v), 1);
    EXPECT_EQ(v, 200u);
    int32_t s = 0;
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "DRIVE", &s), 1);
    EXPECT_EQ(s, -1);

    char text[14];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "DEFAULT_NICKNAME", text, sizeof text), 1);
    EXPECT_STREQ(text, "Scarface");
    // The empty text is stored as its terminating zero alone and read back empty.
    host::RegKey key = 0;
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kRegistryKeyPath, host::kKeyRead, &key), host::RegStatus::Success);
    uint32_t size = 16;
    char raw[16];
    host::RegType type{};
    EXPECT_EQ(host::regQueryValue(key, "DEFAULT_FIRSTNAME", &type, raw, &size), host::RegStatus::Success);
    host::regCloseKey(key);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(type, host::RegType::Sz);
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "DEFAULT_FIRSTNAME", text, sizeof text), 1);
    EXPECT_STREQ(text, "");
}

TEST_F(RegistryAccess, FailedReadsKeepTheCallersDefault) {
    ASSERT_EQ(RegistryCreateKey(kRegistryKeyPath), 1);
    ASSERT_EQ(RegistryWriteString(kRegistryKeyPath, "SP_VSYNC", "1"), 1);
    ASSERT_EQ(RegistryWriteDword(kRegistryKeyPath, "PATH", 5), 1);
    ASSERT_EQ(RegistryWriteString(kRegistryKeyPath, "DEFAULT_SECONDNAME", "Capone-Brown-Smith"), 1);

    uint32_t v = 1234;
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "SP_VSYNC", &v), 0) << "a text is not a number";
    EXPECT_EQ(v, 1234u);
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "MISSING", &v), 0);
    EXPECT_EQ(v, 1234u);

    char text[14] = "default";
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "PATH", text, sizeof text), 0) << "a number is not a text";
    EXPECT_STREQ(text, "default");
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "DEFAULT_SECONDNAME", text, sizeof text), 0)
        << "a text longer than the buffer";
    EXPECT_STREQ(text, "default");
    // Exactly filling the buffer with its terminator fits.
    char exact[19];
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "DEFAULT_SECONDNAME", exact, sizeof exact), 1);
    EXPECT_STREQ(exact, "Capone-Brown-Smith");
}

TEST_F(RegistryAccess, AStoredTextWithoutTerminatorIsCutToTheBuffer) {
    ASSERT_EQ(RegistryCreateKey(kRegistryKeyPath), 1);
    host::RegKey key = 0;
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kRegistryKeyPath, host::kKeyAllAccess, &key),
              host::RegStatus::Success);
    ASSERT_EQ(host::regSetValue(key, "ONLINESVC", host::RegType::Sz, "abcd", 4), host::RegStatus::Success);
    host::regCloseKey(key);
    char text[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "ONLINESVC", text, sizeof text), 1);
    EXPECT_STREQ(text, "abc");
}

TEST_F(RegistryAccess, ADeniedAccountGetsZeroFromEveryFunction) {
    ASSERT_EQ(RegistryCreateKey(kRegistryKeyPath), 1);
    ASSERT_EQ(RegistryWriteDword(kRegistryKeyPath, "SP_CD", 1), 1);
    for (host::RegDenyMode mode : {host::RegDenyMode::ReadOnly, host::RegDenyMode::All}) {
        host::setRegistryDenied(mode);
        uint32_t v = 9;
        char text[8] = "keep";
        EXPECT_EQ(RegistryCreateKey(kRegistryKeyPath), 0);
        EXPECT_EQ(RegistryKeyExists(kRegistryKeyPath), 0);
        EXPECT_EQ(RegistryWriteDword(kRegistryKeyPath, "SP_CD", 0), 0);
        EXPECT_EQ(RegistryWriteString(kRegistryKeyPath, "PATH", "x"), 0);
        EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "SP_CD", &v), 0);
        EXPECT_EQ(RegistryReadString(kRegistryKeyPath, "PATH", text, sizeof text), 0);
        EXPECT_EQ(v, 9u);
        EXPECT_STREQ(text, "keep");
    }
    host::setRegistryDenied(host::RegDenyMode::None);
    uint32_t v = 0;
    EXPECT_EQ(RegistryReadDword(kRegistryKeyPath, "SP_CD", &v), 1);
    EXPECT_EQ(v, 1u) << "nothing was written while denied";
}

}  // namespace
