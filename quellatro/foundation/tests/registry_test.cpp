// The settings functions over the file-backed registry: each failure rule, and defaults kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "foundation/registry.h"
#include "host/registry.h"

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = fs::temp_directory_path() / ("reg_test_" + std::to_string(std::random_device{}()) + ".txt");
        host::setRegistryFile(m_file.string());
        host::setRegistryDenied(host::RegDenyMode::None);
    }
    void TearDown() override {
        host::setRegistryDenied(host::RegDenyMode::None);
        fs::remove(m_file);
        fs::remove(m_file.string() + ".lock");  // the registry's companion lock file
    }
    fs::path m_file;
};

TEST_F(RegistryTest, WritesToAMissingKeyFailAndCreateNothing) {
    EXPECT_EQ(RegistryWriteDword(kQuellatroKey, "SP_SOUND", 1), 0);
    EXPECT_EQ(RegistryWriteString(kQuellatroKey, "PATH", "C:\\Game"), 0);
    EXPECT_EQ(RegistryKeyExists(kQuellatroKey), 0);
    ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
    EXPECT_EQ(RegistryCreateKey(kQuellatroKey), 1) << "an existing key is fine";
    EXPECT_EQ(RegistryKeyExists(kQuellatroKey), 1);
}

TEST_F(RegistryTest, ValuesRoundTripAndEmptyTextIsOneZero) {
    ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
    ASSERT_EQ(RegistryWriteDword(kQuellatroKey, "SP_CD", 0xDEADBEEF), 1);
    uint32_t v = 0;
    ASSERT_EQ(RegistryReadDword(kQuellatroKey, "SP_CD", &v), 1);
    EXPECT_EQ(v, 0xDEADBEEFu);

    ASSERT_EQ(RegistryWriteString(kQuellatroKey, "DEFAULT_NICKNAME", ""), 1);
    char buf[14] = "default";
    ASSERT_EQ(RegistryReadString(kQuellatroKey, "DEFAULT_NICKNAME", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    host::RegKey key;
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kQuellatroKey, host::kKeyRead, &key), host::RegStatus::Success);
    host::RegType type;
    uint32_t size = 0;
    host::regQueryValue(key, "DEFAULT_NICKNAME", &type, nullptr, &size);
    host::regCloseKey(key);
    EXPECT_EQ(size, 1u);
}

TEST_F(RegistryTest, FailedReadsKeepTheCallersDefault) {
    ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
    ASSERT_EQ(RegistryWriteString(kQuellatroKey, "TEXT", "1234"), 1);
    ASSERT_EQ(RegistryWriteDword(kQuellatroKey, "NUMBER", 7), 1);
    ASSERT_EQ(RegistryWriteString(kQuellatroKey, "LONG", "fourteen chars!"), 1);

    uint32_t v = 42;
    EXPECT_EQ(RegistryReadDword(kQuellatroKey, "TEXT", &v), 0) << "wrong type";
    EXPECT_EQ(v, 42u);
    EXPECT_EQ(RegistryReadDword(kQuellatroKey, "MISSING", &v), 0);
    EXPECT_EQ(v, 42u);

    char buf[8] = "dflt";
    EXPECT_EQ(RegistryReadString(kQuellatroKey, "NUMBER", buf, sizeof buf), 0) << "wrong type";
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(RegistryReadString(kQuellatroKey, "LONG", buf, sizeof buf), 0) << "does not fit";
    EXPECT_STREQ(buf, "dflt");
}

TEST_F(RegistryTest, TextThatFillsTheBufferExactlyFits) {
    ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
    ASSERT_EQ(RegistryWriteString(kQuellatroKey, "NAME", "abcdefg"), 1);  // 8 bytes with its zero
    char buf[8];
    ASSERT_EQ(RegistryReadString(kQuellatroKey, "NAME", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "abcdefg");
}

TEST_F(RegistryTest, ADeniedAccountGetsZeroEverywhere) {
    ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
    ASSERT_EQ(RegistryWriteDword(kQuellatroKey, "SP_SOUND", 1), 1);
    for (auto mode : {host::RegDenyMode::ReadOnly, host::RegDenyMode::All}) {
        host::setRegistryDenied(mode);
        uint32_t v = 9;
        char buf[8] = "x";
        EXPECT_EQ(RegistryCreateKey(kQuellatroKey), 0);
        EXPECT_EQ(RegistryKeyExists(kQuellatroKey), 0);
        EXPECT_EQ(RegistryWriteDword(kQuellatroKey, "SP_SOUND", 0), 0);
        EXPECT_EQ(RegistryReadDword(kQuellatroKey, "SP_SOUND", &v), 0);
        EXPECT_EQ(v, 9u);
        EXPECT_EQ(RegistryReadString(kQuellatroKey, "SP_SOUND", buf, sizeof buf), 0);
    }
}

}  // namespace
