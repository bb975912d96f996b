// DOS paths over host folders: lookup, drives, the current directory, listings and files.
#include "host/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "full_disk.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary tree with names in mixed case, and that tree becomes the host's
// install folder. Tests then hand DOS spellings to the host functions and compare the answers with
// the real spelling on disk. GoogleTest builds a fresh fixture object per test, so files made or
// renamed in one test do not show up in the next.
class Files : public ::testing::Test {
protected:
    // The tree is chosen so that wrong rules show. Sub.011 is a folder with a save file's
    // extension, so "*.011" has to deal with both kinds. The capitals in Alpha and Sub against the
    // small b in beta make a plain byte sort visible. The file beta.011 is the one save of two
    // bytes, which lets a size tell it apart.
    void SetUp() override {
        datakit::writeFile(dir.path() / "Data" / "Constants.txt", std::string("x=1\n"));
        datakit::writeFile(dir.path() / "Graphics" / "Headquarters.spr", std::string("spr"));
        datakit::writeFile(dir.path() / "CD" / "Video" / "Intro.smk", std::string("smk"));
        datakit::writeFile(dir.path() / "Saved Games" / "Alpha.011", std::string("a"));
        datakit::writeFile(dir.path() / "Saved Games" / "beta.011", std::string("bb"));
        datakit::writeFile(dir.path() / "Saved Games" / "gamma.012", std::string("c"));
        datakit::writeFile(dir.path() / "Saved Games" / "noext", std::string("d"));
        fs::create_directories(dir.path() / "Saved Games" / "Sub.011");
        host::setInstallDir(dir.str());
    }
    // Builds the expected answer from the exact spelling on disk. It does no lookup of its own, so
    // a wrong capital in the argument makes the comparison fail.
    std::string native(const char* rel) { return (dir.path() / rel).string(); }

    hosttest::TempDir dir;
};

TEST_F(Files, ResolvesEveryComponentWithoutCase) {
    EXPECT_EQ(host::resolvePath("DATA\\constants.TXT"), native("Data/Constants.txt"));
    EXPECT_EQ(host::resolvePath("graphics\\headquarters.spr"), native("Graphics/Headquarters.spr"));
    EXPECT_EQ(host::resolvePath("Graphics/Headquarters.spr"), native("Graphics/Headquarters.spr"));
    // Doubled separators and a "." component add nothing to the path, so this comes down to Data,
    // then Constants.txt.
    EXPECT_EQ(host::resolvePath("c:\\\\data\\\\.\\constants.txt"), native("Data/Constants.txt"));
    // A missing last name is kept as written, so it can be created; a missing folder is not.
    EXPECT_EQ(host::resolvePath("data\\New File.dat"), native("Data/New File.dat"));
    // The error separates the two kinds of miss: PathNotFound for a folder on the way, NotFound
    // for the last name.
    EXPECT_EQ(host::resolvePath("nofolder\\x.dat"), "");
    EXPECT_EQ(host::lastFileError(), host::FileError::PathNotFound);
    EXPECT_EQ(host::fileSize("data\\CONSTANTS.txt"), 4);
}

TEST_F(Files, DriveLettersReachTheCdAndRefuseEscapes) {
    // The letter is asked for and the paths are built from it, so the test holds whichever letter
    // the host gives the CD.
    const char cd = host::cdDriveLetter();
    std::string video(1, cd);
    video += ":\\VIDEO\\intro.SMK";
    // The root of the CD drive is the CD folder inside the install folder, and names below it are
    // matched without case as on C:.
    EXPECT_EQ(host::resolvePath(video), native("CD/Video/Intro.smk"));
    EXPECT_EQ(host::driveType(std::string(1, cd) + ":\\"), host::DriveType::CdRom);
    EXPECT_EQ(host::driveType("C:\\"), host::DriveType::Fixed);
    EXPECT_EQ(host::driveType("Q:\\"), host::DriveType::NoRootDir);
    EXPECT_EQ(host::resolvePath("Q:\\x"), "");

    // Three of these climb above the drive root: at once, after going down one folder and up two,
    // and from an absolute path. The others are a network path, a colon inside a name and
    // characters that DOS names may not hold. Each has to report Refused, not a plain miss.
    const char* refused[] = {"..\\outside.txt",      "Data\\..\\..\\x", "C:\\..\\etc\\passwd",
                             "\\\\server\\share\\x", "Data\\a:b",       "Data\\<x>"};
    for (const char* p : refused) {
        EXPECT_EQ(host::resolvePath(p), "") << p;
        EXPECT_EQ(host::lastFileError(), host::FileError::Refused) << p;
    }
    // The first ".." leads from Video to the CD root and the second would lead into the install
    // folder, where Data\Constants.txt does exist. The empty answer therefore comes from the limit
    // at the drive root and not from a missing file.
    std::string cdEscape(1, cd);
    cdEscape += ":\\Video\\..\\..\\Data\\Constants.txt";
    EXPECT_EQ(host::resolvePath(cdEscape), "") << "the CD root is a root too";
    // Inside the folder, ".." is fine.
    EXPECT_EQ(host::resolvePath("Data\\..\\graphics\\HEADQUARTERS.SPR"), native("Graphics/Headquarters.spr"));
}

TEST_F(Files, CurrentDirectoryAndDrives) {
    EXPECT_EQ(host::currentDirectory(), "C:\\");
    EXPECT_TRUE(host::setCurrentDirectory("saved games"));
    // The folder is reported with its spelling on disk, not as the caller typed it.
    EXPECT_EQ(host::currentDirectory(), "C:\\Saved Games");
    EXPECT_EQ(host::fileSize("BETA.011"), 2);
    // A leading backslash starts at the root of the current drive, while ".." starts from the
    // current folder. Both reach the same file from Saved Games.
    EXPECT_EQ(host::resolvePath("\\Data\\Constants.txt"), native("Data/Constants.txt"));
    EXPECT_EQ(host::resolvePath("..\\Data\\Constants.txt"), native("Data/Constants.txt"));
    // A failed change must leave the current folder as it was, which the check after these two
    // proves.
    EXPECT_FALSE(host::setCurrentDirectory("nowhere"));
    EXPECT_FALSE(host::setCurrentDirectory("alpha.011")) << "a file is not a folder";
    EXPECT_EQ(host::currentDirectory(), "C:\\Saved Games");

    const char cd = host::cdDriveLetter();
    // Drives are numbered from 1 for A, so C is 3. The return value is the count of 26 drives
    // whether or not the change worked, so a caller has to ask currentDrive() to learn the
    // outcome.
    EXPECT_EQ(host::setCurrentDrive(cd - 'A' + 1), 26);
    EXPECT_EQ(host::currentDrive(), cd - 'A' + 1);
    EXPECT_EQ(host::currentDirectory(), std::string(1, cd) + ":\\");
    EXPECT_EQ(host::resolvePath("video\\intro.smk"), native("CD/Video/Intro.smk"));
    // Number 17 is Q, the letter that has no root folder here.
    EXPECT_EQ(host::setCurrentDrive(17), 26);  // unmapped: stays
    EXPECT_EQ(host::currentDrive(), cd - 'A' + 1);
    EXPECT_TRUE(host::setCurrentDrive(3));
    EXPECT_EQ(host::currentDirectory(), "C:\\Saved Games") << "each drive keeps its own folder";
}

TEST_F(Files, WildcardRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.011", "Alpha.011", true},
        {"*.011", "x.012", false},
        {"*.0?1", "x.011", true},
        {"*.*", "noext", true},
        {"*", ".", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"a?c", "ABC", true},
        {"a?c", "ac", false},
        {"ab?", "ab", true},
        {"ab??.txt", "ab.txt", true},
        {"*.0%i", "x.01", false},
        {"Save*.DAT", "savegame.dat", true},
        {"*a*b", "xaxb", true},
        {"x", "y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(Files, FindFirstNextListsSortedWithAttributes) {
    host::FileFinder finder;
    host::FindData fd;
    std::vector<std::string> names;
    // Both calls fill the same record, so an entry has to be used before the next step overwrites
    // it. The slash marks folders, which are listed here without asking for them by a filter.
    for (bool ok = finder.findFirst("saved games\\*.011", fd); ok; ok = finder.findNext(fd))
        names.push_back(fd.name + ((fd.attributes & host::kAttrDirectory) ? "/" : ""));
    // The order ignores case. By byte values Sub.011 would come before beta.011, since "S" is
    // smaller than "b".
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.011", "beta.011", "Sub.011/"}));

    // DOS attribute filters: 0 = plain files, 16 = folders as well; "." and ".." in sub-folders.
    auto list = [&](const char* pattern, uint32_t filter) {
        std::vector<std::string> out;
        host::FileFinder f;
        for (bool ok = f.findFirst(pattern, fd, filter); ok; ok = f.findNext(fd)) out.push_back(fd.name);
        return out;
    };
    // With filter 0 the folder Sub.011 and the dot entries drop out, though the pattern matches
    // them.
    EXPECT_EQ(list("Saved Games\\*.*", 0),
              (std::vector<std::string>{"Alpha.011", "beta.011", "gamma.012", "noext"}));
    // The directory bit adds folders to the plain files; it does not limit the listing to folders.
    EXPECT_EQ(
        list("Saved Games\\*.*", host::kAttrDirectory),
        (std::vector<std::string>{".", "..", "Alpha.011", "beta.011", "gamma.012", "noext", "Sub.011"}));
    EXPECT_EQ(list("*", host::kAttrDirectory),
              (std::vector<std::string>{"CD", "Data", "Graphics", "Saved Games"}))
        << "a drive root has no dot entries";
    // An empty listing has two causes that the error keeps apart: the folder is there but nothing
    // in it matches, or the folder itself is missing.
    EXPECT_TRUE(list("Saved Games\\*.099", host::kFindAll).empty());
    EXPECT_EQ(host::lastFileError(), host::FileError::NotFound);
    EXPECT_TRUE(list("Missing\\*.*", host::kFindAll).empty());
    EXPECT_EQ(host::lastFileError(), host::FileError::PathNotFound);

    // A pattern without wildcards works as a lookup of one name, again without case.
    ASSERT_TRUE(finder.findFirst("Saved Games\\BETA.011", fd));
    EXPECT_EQ(fd.size, 2u);
    EXPECT_TRUE(fd.attributes & host::kAttrArchive);
    // Last-write time as a FILETIME: within a day of the file's real time.
    const auto t = fs::last_write_time(dir.path() / "Saved Games" / "beta.011");
    // The clock behind file times need not count from 1970, so the time is converted to system
    // time before its seconds are taken.
    const auto unixSecs = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::file_clock::to_sys(t).time_since_epoch())
                              .count();
    // A FILETIME counts steps of 100 nanoseconds from 1601. Dividing by 10,000,000 gives whole
    // seconds, and 11,644,473,600 is the number of seconds from 1601 to 1970. The fraction is cut
    // off on both sides, so they can be compared for equality.
    EXPECT_EQ(fd.lastWriteTime / 10000000ull - 11644473600ull, static_cast<uint64_t>(unixSecs));
}

TEST_F(Files, OpenReadWriteSeekAndModes) {
    host::OpenMode m;
    // The "+" is accepted after the "b" as well. An unknown letter makes the whole string fail, as
    // "rq" shows, even when the first letter is good.
    EXPECT_TRUE(host::parseOpenMode("rb+", m));
    EXPECT_EQ(m, host::OpenMode::ReadWrite);
    EXPECT_TRUE(host::parseOpenMode("wb+", m));
    EXPECT_EQ(m, host::OpenMode::CreateReadWrite);
    EXPECT_FALSE(host::parseOpenMode("x", m));
    EXPECT_FALSE(host::parseOpenMode("rq", m));

    EXPECT_EQ(host::openFile("data\\missing.dat", host::OpenMode::Read), nullptr);
    EXPECT_EQ(host::lastFileError(), host::FileError::NotFound);
    EXPECT_EQ(host::openFile("data", host::OpenMode::Read), nullptr) << "a folder is not a file";

    auto f = host::openFile("TMP.BIN", host::OpenMode::CreateReadWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->write("abcdef", 6), 6u);
    EXPECT_TRUE(f->seek(2, host::SeekOrigin::Begin));
    char buf[8] = {};
    // Eight bytes are asked for, but from offset 2 of a six-byte file there are four left. A short
    // count at the end is a normal result, not an error.
    EXPECT_EQ(f->read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    EXPECT_TRUE(f->atEnd());
    // One back from the end of six bytes is offset 5. From there a step of -10 would land at -5,
    // before the start, and is refused.
    EXPECT_TRUE(f->seek(-1, host::SeekOrigin::End));
    EXPECT_EQ(f->tell(), 5);
    EXPECT_FALSE(f->seek(-10, host::SeekOrigin::Current));
    EXPECT_EQ(f->size(), 6);
    EXPECT_TRUE(f->close());

    // "r+b" keeps the contents, "w" empties them.
    f = host::openFile("tmp.bin", host::OpenMode::ReadWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size(), 6);
    // The old handle is released first. In a plain assignment the new open would run while the old
    // handle was still alive.
    f.reset();
    f = host::openFile("tmp.bin", host::OpenMode::CreateWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size(), 0);
    f.reset();
    EXPECT_EQ(host::fileSize("Tmp.Bin"), 0) << "found again whatever the case";
}

TEST_F(Files, ReplaceCommitsOnlyOnClose) {
    ASSERT_TRUE(host::writeFileAtomic("data\\save.dat", "old", 3));
    {
        // What is written in Replace mode stays apart from save.dat until close() succeeds.
        // Dropping the handle throws the new bytes away, so a reader finds either the whole old
        // save or the whole new one.
        auto f = host::openFile("data\\save.dat", host::OpenMode::Replace);
        ASSERT_NE(f, nullptr);
        f->write("new data", 8);
        // Dropped without close: as if the program died during the save.
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::readWholeFile("data\\save.dat", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
    host::FileFinder finder;
    host::FindData fd;
    int count = 0;
    // The listing goes through the host, so a leftover temporary file that it lists would raise
    // the count.
    for (bool ok = finder.findFirst("data\\*", fd); ok; ok = finder.findNext(fd)) ++count;
    EXPECT_EQ(count, 4) << "., .., Constants.txt, save.dat: no temporary file left over";

    ASSERT_TRUE(host::writeFileAtomic("data\\save.dat", "newer", 5));
    ASSERT_TRUE(host::readWholeFile("DATA\\SAVE.DAT", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer");
    // The file holds five bytes and the limit is four. A refused read also empties the vector, so
    // the "newer" from the read before cannot be taken for its result.
    EXPECT_FALSE(host::readWholeFile("DATA\\SAVE.DAT", bytes, 4)) << "over the size limit";
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Files, StaleTemporariesOfKilledWritersGoAndOthersStay) {
    // A writer killed mid-save leaves its temporary file; no process has that id any more.
    const fs::path saves = dir.path() / "Saved Games";
    // The first number after the target's name is the writer's process id. This one is larger than
    // any id Linux hands out, so its writer counts as dead, while process 1 in the next name is
    // running as long as the system is.
    datakit::writeFile(saves / ".~Alpha.011.999999999.3.tmp", std::string("half"));
    datakit::writeFile(saves / ".~beta.011.1.0.tmp", std::string("being written by process 1"));
    // Without a readable process id nobody can tell whether the writer is still alive, so this
    // file and the next have to stay.
    datakit::writeFile(saves / ".~odd.tmp", std::string("no writer named"));
    datakit::writeFile(saves / ".~odd.x1.2.tmp", std::string("no number"));
    // An open Replace handle has a temporary file of its own in the folder, which makes five with
    // the four planted above.
    auto mine = host::openFile("saved games\\gamma.012", host::OpenMode::Replace);
    ASSERT_NE(mine, nullptr);
    mine->write("new", 3);
    const auto count = [&] {
        int n = 0;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test, and its true or false is added as 1 or 0.
        for (const auto& e : fs::directory_iterator(saves)) n += e.path().filename().string().rfind(".~", 0) == 0;
        return n;
    };
    ASSERT_EQ(count(), 5);
    EXPECT_EQ(host::removeStaleTemporaries("SAVED GAMES"), 1);
    EXPECT_FALSE(fs::exists(saves / ".~Alpha.011.999999999.3.tmp"));
    EXPECT_EQ(count(), 4) << "a running writer's, our own open one and the unnamed stay";
    // That close() still succeeds and the new contents arrive shows that the cleanup left this
    // writer's temporary file in place.
    EXPECT_TRUE(mine->close());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::readWholeFile("saved games\\gamma.012", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_TRUE(fs::exists(saves / "Alpha.011"));
    // A folder that is not there counts as nothing to remove.
    EXPECT_EQ(host::removeStaleTemporaries("No Such Folder"), 0);
}

// A named pipe or a device where a file is looked for is refused at once: opening or reading a
// pipe would wait for a writer that never comes, and a device is no file of the game's.
TEST_F(Files, ANamedPipeOrADeviceIsNoFile) {
    ASSERT_EQ(::mkfifo(native("Saved Games/Pipe.01").c_str(), 0666), 0);
    // The name in the folder is a link, so the check has to judge what the link leads to and not
    // the link itself.
    fs::create_symlink("/dev/null", dir.path() / "Saved Games" / "Null.02");
    for (const char* name : {"Saved Games\\pipe.01", "Saved Games\\null.02"})
        for (host::OpenMode mode :
             {host::OpenMode::Read, host::OpenMode::ReadWrite, host::OpenMode::CreateWrite,
              host::OpenMode::CreateReadWrite, host::OpenMode::Append, host::OpenMode::AppendRead}) {
            // Names the file and the mode in a failure message, as the same two checks run twelve
            // times.
            SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(mode)));
            EXPECT_EQ(host::openFile(name, mode), nullptr);
            EXPECT_EQ(host::lastFileError(), host::FileError::AccessDenied);
        }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(host::readWholeFile("Saved Games\\Pipe.01", bytes));
    EXPECT_FALSE(host::readWholeFile("Saved Games\\Null.02", bytes));
    // Replacing by name could put a plain file where the link was, so the atomic write needs the
    // same refusal as the open modes.
    EXPECT_FALSE(host::writeFileAtomic("Saved Games\\Null.02", "x", 1));
    // A write that finds the disk full fails and says so.
    fulldisk::Fill(native("Saved Games/Full.02"));
    // Opening still works on the full disk; the failure shows at the write, which reports no bytes
    // taken. A caller that checks the open alone would miss it.
    auto full = host::openFile("Saved Games\\Full.02", host::OpenMode::CreateWrite);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->write("x", 1), 0u);
    EXPECT_EQ(host::lastFileError(), host::FileError::DiskFull);
    EXPECT_FALSE(host::writeFileAtomic("Saved Games\\Full.02", "x", 1));
    fulldisk::Clear();
    // An ordinary file still opens and reads after the refusals and the full disk.
    auto plain = host::openFile("Saved Games\\Alpha.011", host::OpenMode::Read);
    ASSERT_NE(plain, nullptr);
    char c = 0;
    EXPECT_EQ(plain->read(&c, 1), 1u);
    EXPECT_EQ(c, 'a');
}

TEST_F(Files, FoldersDeleteMoveAndDiskFree) {
    EXPECT_TRUE(host::createDirectory("Saved Games\\Multiplayer"));
    // The second spelling differs in case, so on a case-sensitive disk the system would make a
    // second folder. The host has to find the first one and report Exists.
    EXPECT_FALSE(host::createDirectory("saved games\\multiplayer"));
    EXPECT_EQ(host::lastFileError(), host::FileError::Exists);
    // One level is made at a time; a missing parent is not created along the way.
    EXPECT_FALSE(host::createDirectory("nothere\\x"));
    EXPECT_TRUE(host::isDirectory("SAVED GAMES\\MULTIPLAYER"));
    EXPECT_FALSE(host::deleteFile("saved games\\multiplayer")) << "DeleteFile does not remove folders";
    EXPECT_TRUE(host::removeDirectory("saved games\\multiplayer"));
    EXPECT_FALSE(host::fileExists("saved games\\multiplayer"));

    EXPECT_TRUE(host::moveFile("saved games\\alpha.011", "saved games\\Delta.011"));
    // Unlike replaceFile below, moveFile refuses a taken target, and it does so across a
    // difference in case.
    EXPECT_FALSE(host::moveFile("saved games\\beta.011", "saved games\\delta.011")) << "target exists";
    // Replacing takes the target's place in one step, its real name kept.
    EXPECT_TRUE(host::replaceFile("saved games\\delta.011", "saved games\\beta.011"));
    std::vector<uint8_t> moved;
    ASSERT_TRUE(host::readWholeFile("Saved Games\\Beta.011", moved));
    // The "a" began in Alpha.011 and came here by way of Delta.011; the "bb" that beta.011 held is
    // gone.
    EXPECT_EQ(std::string(moved.begin(), moved.end()), "a");
    EXPECT_FALSE(host::fileExists("saved games\\delta.011"));
    EXPECT_TRUE(host::replaceFile("saved games\\beta.011", "saved games\\Delta.011")) << "no target is fine";
    // The step before moved beta.011 away, so here the source is what is missing.
    EXPECT_FALSE(host::replaceFile("saved games\\beta.011", "saved games\\delta.011"));
    EXPECT_EQ(host::lastFileError(), host::FileError::NotFound);
    ASSERT_TRUE(host::createDirectory("Saved Games\\Folder"));
    // A folder is not replaced by a file, and the removal below shows that it is still there.
    EXPECT_FALSE(host::replaceFile("saved games\\delta.011", "saved games\\folder"));
    EXPECT_EQ(host::lastFileError(), host::FileError::AccessDenied);
    EXPECT_TRUE(host::removeDirectory("Saved Games\\Folder"));
    EXPECT_TRUE(host::deleteFile("SAVED GAMES\\DELTA.011"));
    EXPECT_FALSE(host::deleteFile("SAVED GAMES\\DELTA.011"));
    EXPECT_EQ(host::lastFileError(), host::FileError::NotFound);

    host::DiskFreeSpace df;
    ASSERT_TRUE(host::diskFreeSpace("C:\\", df));
    // The first factor is widened so that the product is worked out in 64 bits.
    const uint64_t bytes = uint64_t(df.sectorsPerCluster) * df.bytesPerSector * df.freeClusters;
    EXPECT_LE(bytes, host::kDiskFreeCap);
    EXPECT_FALSE(host::diskFreeSpace("Q:\\", df));

    setenv("HOST_DISK_FREE", "3221225472", 1);  // 3 GB
    ASSERT_TRUE(host::diskFreeSpace("c", df));
    // The 3 GB are cut to the cap of 2,146,435,072 bytes, which is 2 GB less 1 MB.
    EXPECT_EQ(uint64_t(df.sectorsPerCluster) * df.bytesPerSector * df.freeClusters, 2146435072u);
    setenv("HOST_DISK_FREE", "100000", 1);
    ASSERT_TRUE(host::diskFreeSpace("c", df));
    // Free space is told in whole clusters, so 100,000 is rounded down to 98,304. The 1,696 bytes
    // left over do not fill another one.
    EXPECT_EQ(uint64_t(df.sectorsPerCluster) * df.bytesPerSector * df.freeClusters, 98304u);
    // The variable belongs to the whole process and would carry over into later tests.
    unsetenv("HOST_DISK_FREE");
}

TEST_F(Files, CacheFollowsChangesMadeBehindItsBack) {
    // This lookup gives the cache a chance to hold the old spelling before the rename goes around
    // the host.
    EXPECT_EQ(host::fileSize("data\\constants.txt"), 4);
    fs::rename(dir.path() / "Data" / "Constants.txt", dir.path() / "Data" / "CONSTANTS.TXT");
    EXPECT_EQ(host::resolvePath("data\\constants.txt"), native("Data/CONSTANTS.TXT"));
    // Two spellings of one name on a case-sensitive disk: the same one wins every time.
    datakit::writeFile(dir.path() / "Data" / "constants.txt", std::string("lower"));
    // Neither file has exactly this spelling, so both match equally well without case and a fixed
    // choice between them is needed.
    EXPECT_EQ(host::resolvePath("DATA\\Constants.Txt"), native("Data/CONSTANTS.TXT"));
    EXPECT_EQ(host::resolvePath("DATA\\constants.txt"), native("Data/constants.txt")) << "exact wins";
}

}  // namespace
