/*
 * Checks path building, file reads and writes, listings and disk space against real files in a
 * scratch folder. The fixture names that folder as the host's installation directory, so names
 * such as C:\\spiel1 resolve inside it, while a recorder catches the trace lines. A test can
 * therefore compare return values, files on disk and messages. Dir_Table is global, so tests that
 * need it fill it first. The last test runs in a child process because the call it checks ends the
 * program.
 */
#include "platform/system/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "full_disk.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/system/shell.h"
#include "platform/system/tests/platform_test_util.h"

namespace {

using qv57test::TempDir;
using qv57test::TraceRecorder;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { host::setInstallDir(dir.path().string()); }
    // Byte i is i * 13 cut to 8 bits, so content can be checked from its offset alone: byte 20 is
    // 260 - 256 = 4. The stream closes on return, before the code under test opens the file.
    void write(const std::string& name, size_t size) {
        std::ofstream out(dir.path() / name, std::ios::binary);
        for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 13));
    }
    TempDir dir;
    TraceRecorder trace;
};

TEST_F(FilesTest, MakePathJoinsEveryFolderInOneBuffer) {
    // A different folder for each index lets the result show which entry was used.
    for (int n = 0; n < Dir_Table_Count; ++n) std::snprintf(Dir_Table[n], 256, "C:\\QV57\\f%d", n);
    char* first = Make_Path("wappen.img", 11);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "C:\\QV57\\f11\\wappen.img");
    for (int n = 0; n < Dir_Table_Count; ++n) {
        char* p = Make_Path("x.dat", n);
        EXPECT_EQ(p, first);  // the same buffer, overwritten
        EXPECT_EQ(std::string(p), "C:\\QV57\\f" + std::to_string(n) + "\\x.dat");
    }
    EXPECT_EQ(Make_Path(nullptr, 3), nullptr);
    EXPECT_EQ(Make_Path("x", 21), nullptr);
    EXPECT_EQ(Make_Path("x", -1), nullptr);
}

TEST_F(FilesTest, PictureReadsComeInPiecesWithAPumpBetween) {
    write("big.bin", 25000);
    File_Handle f = fi_fopen("big.bin", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> buffer(30000);
    // The pump counter runs on across calls, so only its growth from here is meaningful.
    const uint32_t before = Pump_Messages_Calls.load();
    // The result is a byte count, 5000 * 5 = 25000, not the item count of 5 that the C library's
    // fread would give.
    EXPECT_EQ(fi_fread(buffer.data(), 5000, 5, f), 25000);
    EXPECT_EQ(Pump_Messages_Calls.load() - before, 3u);  // 10,000 + 10,000 + 5,000
    // The last byte proves the third piece landed behind the other two: 24999 * 13 = 324987, which
    // leaves 123 in 8 bits.
    EXPECT_EQ(buffer[24999], static_cast<uint8_t>(24999 * 13));
    EXPECT_EQ(trace.count("Fehler beim Laden"), 0);
    EXPECT_EQ(fi_fclose(f), 0);
    f = fi_fopen("big.bin", "rb");
    // The short third piece is reported, and so is the empty fourth, which ends the read.
    EXPECT_EQ(fi_fread(buffer.data(), 1, 30000, f), 25000);
    EXPECT_EQ(trace.count("Fehler beim Laden"), 2);
    fi_fclose(f);
    EXPECT_EQ(fi_fopen("DATEN\\missing.pcx", "rb"), nullptr);
    EXPECT_STREQ(File_Trace_Buffer, "DATEN\\missing.pcx rb !F!");
    EXPECT_EQ(trace.count("\\missing.pcx rb !F!"), 1);
    EXPECT_EQ(File_Exists("big.bin"), 1);
    // The capitals still find big.bin, so names are matched without regard to case.
    EXPECT_EQ(File_Exists_Traced("BIG.BIN"), 1);
    EXPECT_EQ(File_Exists("nothing"), 0);
}

TEST_F(FilesTest, DataFileOpenModes) {
    write("save.dat", 100);
    EXPECT_EQ(File_Open("gone.dat", 0), nullptr);
    File_Handle f = File_Open("save.dat", 0);
    ASSERT_NE(f, nullptr);
    uint8_t buf[10];
    EXPECT_EQ(File_Read(f, buf, 10), 10);
    EXPECT_EQ(File_Seek(f, 50, 0), 10);  // the position before the move
    // Returns 50, the place set by the seek before it, not the new position.
    EXPECT_EQ(File_Seek(f, 0, 2), 50);
    File_Close(f);
    f = File_Open("save.dat", 1);  // mode 1 empties an existing file
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(File_Read(f, buf, 10), 0);
    EXPECT_EQ(File_Write(f, "abc", 3), 3);
    File_Close(f);
    // Three bytes remain, so the 100 old ones went at the open, not just the part written over.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "save.dat"), 3u);
    // Each entry now names the drive's root, so index 6 leads to the scratch folder and the bare
    // name below reaches the same file.
    for (int n = 0; n < Dir_Table_Count; ++n) std::snprintf(Dir_Table[n], 256, "C:\\");
    f = File_Open_In("new.dat", 1, 6);
    ASSERT_NE(f, nullptr);
    File_Close(f);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new.dat"));
    EXPECT_EQ(Delete_File("new.dat"), 0);
    EXPECT_NE(Delete_File("new.dat"), 0);
}

TEST_F(FilesTest, ListingsAndFolders) {
    write("a.011", 1);
    write("b.011", 1);
    write("c.012", 1);
    Make_Dir("spiel1");
    Make_Dir("spiel2");
    EXPECT_EQ(Make_Dir("spiel1"), 1);  // whatever happened
    EXPECT_EQ(Count_Files("*.011"), 2);
    char slots[4][16] = {};
    // The callee sees only the address of the first slot and the number of slots, so the 16-byte
    // rows here must match the step it uses between names.
    List_Files("*.011", &slots[0][0], 4);
    EXPECT_STREQ(slots[0], "a.011");
    EXPECT_STREQ(slots[1], "b.011");
    EXPECT_EQ(Count_Dirs("spiel*"), 2);
    List_Dirs("spiel*", &slots[0][0], 4);
    // Folder names come back in square brackets, file names without them.
    EXPECT_STREQ(slots[0], "[spiel1]");
    EXPECT_STREQ(slots[1], "[spiel2]");
    char one[1][16] = {};
    List_Files("*.*", &one[0][0], 1);  // more matches than slots: the slots are not overrun
    EXPECT_STREQ(one[0], "a.011");
    EXPECT_EQ(Change_Dir("spiel1"), 0);
    char cwd[256];
    Get_Cur_Dir(cwd);
    EXPECT_STREQ(cwd, "C:\\spiel1");
    EXPECT_NE(Change_Dir("nowhere"), 0);
    EXPECT_EQ(Set_Drive(3), 26);
}

TEST_F(FilesTest, DiskFreeIsCapped) {
    // The host reports at most the capped figure; the product stays within 32 bits.
    EXPECT_LE(Disk_Free('C'), 2146435072u);
    ::setenv("HOST_DISK_FREE", "3221225472", 1);  // 3 GB
    // 3221225472 lies above the cap and is cut to 2146435072; the 1048576 set next lies below it
    // and comes back unchanged.
    EXPECT_EQ(Disk_Free('C'), 2146435072u);
    ::setenv("HOST_DISK_FREE", "1048576", 1);
    EXPECT_EQ(Disk_Free('C'), 1048576u);
    ::unsetenv("HOST_DISK_FREE");
    EXPECT_EQ(Disk_Free('Q'), 0u);
}

using FilesDeathTest = FilesTest;

TEST_F(FilesDeathTest, ShortDataWriteEndsTheProgramWithAFailureCode) {
    // In this style the child starts the test program afresh and runs this test up to the
    // statement, so SetUp has run there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 2 can only come from File_Write here: 99 marks a failed open and 0 a write that
    // returned.
    EXPECT_EXIT(
        {
            host::headless::Session session({"qv57", host::CodePage::Dos437});
            host::mapDrive('F', dir.path().string(), host::DriveType::Fixed);
            fulldisk::Fill((dir.path() / "full.dat").string());
            File_Handle f = File_Open("F:\\full.dat", 1);
            if (!f) std::exit(99);
            std::vector<char> data(100000, 'x');
            File_Write(f, data.data(), static_cast<int32_t>(data.size()));
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "");
}

}  // namespace
