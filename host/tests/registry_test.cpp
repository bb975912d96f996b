// The file-backed registry: Windows failure rules, the text file, threads and crashes.
#include "host/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "datakit/bytes.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The tests also spell this path out in other ways: in other letter case, cut to its parent, and
// as section headings in the file text of the last test. A change here has to be made in those
// places too.
constexpr const char* kGameKey = "SOFTWARE\\Pembrill\\Quellatro";

// Gives each test a registry file of its own in a temporary folder. The file and the deny mode are
// set through free functions of the registry, not held by an object, so the fixture sets both
// before each test. The tests then work through handles or through the typed helpers, which take a
// root and a path, and call reload() where a result must come from the file.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        file = (dir.path() / "cfg" / "registry.txt").string();
        host::setRegistryDenied(host::RegDenyMode::None);
        host::setRegistryFile(file);
    }
    // One test ends with the mode at All. The mode is not part of the fixture, so it would
    // otherwise stay in force for tests outside this class.
    void TearDown() override { host::setRegistryDenied(host::RegDenyMode::None); }
    // Makes the key that the typed writes need, since they fail on a missing key instead of
    // creating it. The handle is closed at once because those helpers open the key by root and
    // path. A failed ASSERT leaves only this helper; the calling test carries on.
    void createKey() {
        host::RegKey k;
        ASSERT_EQ(host::regCreateKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k),
                  host::RegStatus::Success);
        host::regCloseKey(k);
    }
    // Reads the file again as a new process would.
    void reload() { host::setRegistryFile(file); }

    hosttest::TempDir dir;
    std::string file;
};

TEST_F(Registry, WriteToMissingKeyFailsAndCreatesNothing) {
    EXPECT_FALSE(host::regWriteDword(host::kHkeyLocalMachine, kGameKey, "SP_SOUND", 1));
    EXPECT_FALSE(host::regWriteString(host::kHkeyLocalMachine, kGameKey, "PATH", "C:\\"));
    host::RegKey k;
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k),
              host::RegStatus::FileNotFound);
    // A write that created the path step by step and then gave up would leave SOFTWARE behind, so
    // the topmost part is checked as well as the full path.
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, "SOFTWARE", host::kKeyRead, &k),
              host::RegStatus::FileNotFound)
        << "not even a parent was made";
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Registry, CreateKeyOpensWhatExistsAndMakesParents) {
    host::RegKey k;
    bool created = false;
    ASSERT_EQ(host::regCreateKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k, &created),
              host::RegStatus::Success);
    EXPECT_TRUE(created);
    host::regCloseKey(k);
    // `created` is still true from the first call, so the false expected below shows that opening
    // an existing key writes the flag too.
    ASSERT_EQ(host::regCreateKey(host::kHkeyLocalMachine, "software\\PEMBRILL\\quellatro",
                                 host::kKeyAllAccess, &k, &created),
              host::RegStatus::Success);
    EXPECT_FALSE(created) << "names ignore case";
    EXPECT_EQ(host::regCloseKey(k), host::RegStatus::Success);
    EXPECT_EQ(host::regCloseKey(k), host::RegStatus::InvalidHandle);
    // Nobody created this middle key by name; it exists only because the key below it was made.
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill", host::kKeyRead, &k),
              host::RegStatus::Success);
    host::regCloseKey(k);
    // A leading backslash and a doubled one both leave an empty name in the path, which is refused
    // as a bad parameter.
    EXPECT_EQ(host::regCreateKey(host::kHkeyLocalMachine, "\\bad", host::kKeyAllAccess, &k),
              host::RegStatus::InvalidParameter);
    EXPECT_EQ(host::regCreateKey(host::kHkeyLocalMachine, "a\\\\b", host::kKeyAllAccess, &k),
              host::RegStatus::InvalidParameter);
    // Deletion does not descend: the parent is refused while Quellatro is under it, and the leaf
    // itself can then be deleted.
    EXPECT_EQ(host::regDeleteKey(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill"),
              host::RegStatus::AccessDenied)
        << "a key with sub-keys stays";
    EXPECT_EQ(host::regDeleteKey(host::kHkeyLocalMachine, kGameKey), host::RegStatus::Success);
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyRead, &k),
              host::RegStatus::FileNotFound);
}

TEST_F(Registry, TypedReadsFailOnWrongTypeAndShortBuffers) {
    createKey();
    ASSERT_TRUE(host::regWriteString(host::kHkeyLocalMachine, kGameKey, "PATH", "C:\\Games"));
    ASSERT_TRUE(host::regWriteDword(host::kHkeyLocalMachine, kGameKey, "DRIVE", 'D'));
    ASSERT_TRUE(host::regWriteString(host::kHkeyLocalMachine, kGameKey, "DEFAULT_NICKNAME", ""));

    uint32_t v = 77;
    EXPECT_FALSE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "PATH", v)) << "a text is not a number";
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "drive", v));
    EXPECT_EQ(v, uint32_t('D'));
    EXPECT_FALSE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "Missing", v));

    char buf[9];
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, 9))
        << "8 characters and the zero fit";
    EXPECT_STREQ(buf, "C:\\Games");
    EXPECT_FALSE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, 8)) << "one byte short";
    EXPECT_FALSE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "DRIVE", buf, 9));
    // Filling the buffer first proves that the call wrote the terminating zero for the empty text,
    // not that one was left over.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "DEFAULT_NICKNAME", buf, 9));
    EXPECT_STREQ(buf, "");

    // The raw query: sizes, MoreData and type reporting.
    host::RegKey k;
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k),
              host::RegStatus::Success);
    host::RegType type;
    uint32_t size = 0;
    // With no buffer the query succeeds and reports only the type and the size: 9, the 8
    // characters of C:\Games and the zero.
    EXPECT_EQ(host::regQueryValue(k, "PATH", &type, nullptr, &size), host::RegStatus::Success);
    EXPECT_EQ(type, host::RegType::Sz);
    EXPECT_EQ(size, 9u);
    // The size goes both ways: on entry it is the room in the buffer, on return the bytes the
    // value needs. Here 3 goes in and 9 comes back with MoreData, so a caller can retry with
    // enough room.
    size = 3;
    EXPECT_EQ(host::regQueryValue(k, "PATH", &type, buf, &size), host::RegStatus::MoreData);
    EXPECT_EQ(size, 9u);
    size = 4;
    EXPECT_EQ(host::regQueryValue(k, "DEFAULT_NICKNAME", &type, buf, &size), host::RegStatus::Success);
    EXPECT_EQ(size, 1u) << "an empty text is its terminating zero";
    // A text stored without its zero is read back terminated, as the programs expect.
    ASSERT_EQ(host::regSetValue(k, "RAW", host::RegType::Sz, "abcd", 4), host::RegStatus::Success);
    // The four stored bytes fill this buffer exactly and leave no room for a zero. The read still
    // succeeds, and the terminator takes the place of the last character: "abcd" arrives as "abc".
    char four[4];
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "RAW", four, 4));
    EXPECT_STREQ(four, "abc");
    std::string name;
    ASSERT_EQ(host::regEnumValue(k, 0, &name, &type, nullptr, nullptr), host::RegStatus::Success);
    EXPECT_EQ(name, "PATH") << "values come in creation order";
    // Four values were stored: PATH, DRIVE, DEFAULT_NICKNAME and RAW. They have indexes 0 to 3, so
    // 4 is the first one past the end.
    EXPECT_EQ(host::regEnumValue(k, 4, &name, &type, nullptr, nullptr), host::RegStatus::NoMoreItems);
    EXPECT_EQ(host::regDeleteValue(k, "raw"), host::RegStatus::Success);
    EXPECT_EQ(host::regDeleteValue(k, "raw"), host::RegStatus::FileNotFound);
    host::regCloseKey(k);
}

TEST_F(Registry, AccessModesAndDeniedAccounts) {
    createKey();
    host::RegKey k;
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyRead, &k), host::RegStatus::Success);
    uint32_t one = 1;
    // No deny mode is set yet; the refusal comes from the handle, which was opened for reading
    // only.
    EXPECT_EQ(host::regSetValue(k, "X", host::RegType::Dword, &one, 4), host::RegStatus::AccessDenied);
    host::regCloseKey(k);

    host::setRegistryDenied(host::RegDenyMode::ReadOnly);
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k),
              host::RegStatus::AccessDenied)
        << "asking for all access is refused outright";
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyRead, &k), host::RegStatus::Success);
    host::regCloseKey(k);
    // The key already exists, so this would only open it, but the request for all access is
    // refused just as in regOpenKey.
    EXPECT_EQ(host::regCreateKey(host::kHkeyLocalMachine, kGameKey, host::kKeyAllAccess, &k),
              host::RegStatus::AccessDenied);
    EXPECT_FALSE(host::regWriteDword(host::kHkeyLocalMachine, kGameKey, "SP_SOUND", 1));
    EXPECT_EQ(host::regCreateKey(host::kHkeyCurrentUser, "Software\\Other", host::kKeyAllAccess, &k),
              host::RegStatus::Success)
        << "only the machine roots are denied";
    host::regCloseKey(k);

    // Unlike ReadOnly, this mode refuses even an open for reading.
    host::setRegistryDenied(host::RegDenyMode::All);
    EXPECT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kGameKey, host::kKeyRead, &k),
              host::RegStatus::AccessDenied);
    uint32_t v;
    EXPECT_FALSE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "SP_SOUND", v));
}

// Stores values that are awkward to keep in a line of text, such as quotes, backslashes, line
// breaks, zero bytes, a byte above 0x7F and no bytes at all, then reloads and compares them byte
// for byte.
TEST_F(Registry, FileKeepsEveryKindOfValue) {
    createKey();
    host::RegKey k;
    ASSERT_EQ(host::regCreateKey(host::kHkeyClassesRoot, "AudioCD\\shell", host::kKeyAllAccess, &k),
              host::RegStatus::Success);
    // The empty name is a valid value name. The size 5 counts the zero after "play".
    ASSERT_EQ(host::regSetValue(k, "", host::RegType::Sz, "play", 5), host::RegStatus::Success);
    const uint8_t bin[] = {0, 1, 0xFF, '"', '\\', '\n'};
    ASSERT_EQ(host::regSetValue(k, "bin \"=\\ name", host::RegType::Binary, bin, sizeof bin),
              host::RegStatus::Success);
    const char odd[] = "Quote\" back\\slash\nnew\xE4line";
    ASSERT_EQ(host::regSetValue(k, "odd", host::RegType::Sz, odd, sizeof odd), host::RegStatus::Success);
    // Size 4 covers a, 0, b and the literal's own zero. A store that stopped at the first zero
    // would lose the b.
    ASSERT_EQ(host::regSetValue(k, "inner", host::RegType::Sz, "a\0b", 4), host::RegStatus::Success);
    ASSERT_EQ(host::regSetValue(k, "empty", host::RegType::Binary, nullptr, 0), host::RegStatus::Success);
    host::regCloseKey(k);
    ASSERT_TRUE(host::regWriteDword(host::kHkeyLocalMachine, kGameKey, "Checksum", 0xDEADBEEF));

    reload();
    // Opens the key in a different letter case, offers 64 bytes of room and shrinks the result to
    // the size reported, so that the comparisons cover length as well as content.
    auto read = [&](const char* name, host::RegType& type) {
        host::RegKey h;
        std::vector<uint8_t> out(64);
        uint32_t size = 64;
        EXPECT_EQ(host::regOpenKey(host::kHkeyClassesRoot, "audiocd\\SHELL", host::kKeyRead, &h),
                  host::RegStatus::Success);
        EXPECT_EQ(host::regQueryValue(h, name, &type, out.data(), &size), host::RegStatus::Success) << name;
        host::regCloseKey(h);
        out.resize(size);
        return out;
    };
    host::RegType t;
    EXPECT_EQ(read("", t), (std::vector<uint8_t>{'p', 'l', 'a', 'y', 0}));
    EXPECT_EQ(read("BIN \"=\\ NAME", t), std::vector<uint8_t>(bin, bin + sizeof bin));
    EXPECT_EQ(t, host::RegType::Binary);
    EXPECT_EQ(read("odd", t), std::vector<uint8_t>(odd, odd + sizeof odd));
    EXPECT_EQ(t, host::RegType::Sz);
    EXPECT_EQ(read("inner", t), (std::vector<uint8_t>{'a', 0, 'b', 0}));
    EXPECT_TRUE(read("empty", t).empty());
    uint32_t v;
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "CHECKSUM", v));
    // The top bit of this number is set, so it also shows that the full unsigned 32-bit range
    // survives the file.
    EXPECT_EQ(v, 0xDEADBEEFu);
}

// The two threads write different names under one key, so a write that overwrote the other
// thread's change would show up as a missing value.
TEST_F(Registry, TwoThreadsWritingLoseNothing) {
    createKey();
    auto writer = [](const char* prefix) {
        for (int i = 0; i < 100; ++i)
            host::regWriteDword(host::kHkeyLocalMachine, kGameKey, prefix + std::to_string(i),
                                static_cast<uint32_t>(i));
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    // After this the count rests on what reached the file, not on what the process still held in
    // memory.
    reload();
    int found = 0;
    for (const char* p : {"A", "B"})
        for (int i = 0; i < 100; ++i) {
            // 9999 is outside the written range of 0 to 99, so it cannot pass for a stored value.
            uint32_t v = 9999;
            found += host::regReadDword(host::kHkeyLocalMachine, kGameKey, p + std::to_string(i), v) &&
                     v == uint32_t(i);
        }
    EXPECT_EQ(found, 200);
}

TEST_F(Registry, TwoProcessesSharingTheFileLoseNothing) {
    createKey();
    auto writeSome = [](const char* prefix) {
        for (int i = 0; i < 40; ++i)
            host::regWriteDword(host::kHkeyLocalMachine, kGameKey, prefix + std::to_string(i),
                                static_cast<uint32_t>(i));
    };
    // Both processes start from the same file and the same state in memory. If either rewrote the
    // file from its own old copy, without taking in the other's changes, values would vanish.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeSome("Child");
        ::_exit(0);
    }
    writeSome("Parent");
    int status = 0;
    // The child must have finished before the reload, or values it had yet to write would be
    // counted as lost.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reload();
    int found = 0;
    for (const char* p : {"Child", "Parent"})
        for (int i = 0; i < 40; ++i) {
            uint32_t v = 9999;
            found += host::regReadDword(host::kHkeyLocalMachine, kGameKey, p + std::to_string(i), v) &&
                     v == uint32_t(i);
        }
    EXPECT_EQ(found, 80);
}

TEST_F(Registry, CrashBeforeRenameLeavesTheOldFileWhole) {
    createKey();
    ASSERT_TRUE(host::regWriteString(host::kHkeyLocalMachine, kGameKey, "PATH", "C:\\"));
    // Keeps the exact bytes, so that the later comparison shows that loading beside a leftover
    // temporary file changes nothing in the real one.
    const std::string before = [&] {
        auto b = datakit::readFile(file);
        return std::string(b.begin(), b.end());
    }();
    // What a process killed mid-write leaves: a half temporary file next to the real one.
    datakit::writeFile(file + ".tmp.4242.0", std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pem"));
    reload();
    char buf[16];
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, sizeof buf));
    EXPECT_STREQ(buf, "C:\\");
    auto now = datakit::readFile(file);
    EXPECT_EQ(std::string(now.begin(), now.end()), before);
    // The leftover must not block later saves either: a new value is written and, after a reload,
    // found together with the old one.
    ASSERT_TRUE(host::regWriteDword(host::kHkeyLocalMachine, kGameKey, "DRIVE", 'D'));
    reload();
    uint32_t v;
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "DRIVE", v));
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, sizeof buf));
}

TEST_F(Registry, DamagedLinesAreSkippedAndOtherWritersAreSeen) {
    datakit::writeFile(file, std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pembrill\\Quellatro]\n"
                                         "\"SP_SOUND\"=dword:00000000\n"
                                         "\"BAD1\"=dword:12\n"
                                         "\"BAD2\"=hex(3):0g\n"
                                         "garbage line\n"
                                         "\"PATH\"=sz:\"C:\\\\\"\n"
                                         "[NOT_A_ROOT\\x]\n"
                                         "\"lost\"=dword:00000001\n"));
    reload();
    // Starts at 5 so that the 0 expected below must have come from the file.
    uint32_t v = 5;
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "SP_SOUND", v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "BAD1", v));
    char buf[8];
    EXPECT_TRUE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, sizeof buf));
    EXPECT_STREQ(buf, "C:\\");

    // Another process replaces the file: the next call sees its contents.
    datakit::writeFile(file + ".other", std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pembrill\\Quellatro]\n"
                                                    "\"SP_SOUND\"=dword:00000001\n"));
    // The rename puts the complete new file in place in one step. There is no reload() after it,
    // so the registry has to notice the change by itself.
    fs::rename(file + ".other", file);
    EXPECT_TRUE(host::regReadDword(host::kHkeyLocalMachine, kGameKey, "SP_SOUND", v));
    EXPECT_EQ(v, 1u);
    // PATH is not in the new file, so it must be gone: the new contents replace the old ones and
    // are not merged with them.
    EXPECT_FALSE(host::regReadString(host::kHkeyLocalMachine, kGameKey, "PATH", buf, sizeof buf));
}

}  // namespace
