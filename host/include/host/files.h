// Stands in for the Win32 and C run-time file functions: CreateFile/ReadFile/WriteFile,
// fopen/fread/fseek, FindFirstFile/FindNextFile, GetDriveType, GetDiskFreeSpace,
// SetCurrentDirectory/_chdir/_chdrive, CreateDirectory, DeleteFile.
//
// Paths are the programs' own DOS-style texts: `Data\Constants.txt`, `D:\Video\Intro.smk`,
// `\Saved Games\x.011`. Backslash and slash both separate; repeated separators collapse.
// Each drive letter maps to a host folder (its root). The installation folder is drive C:
// and the CD folder `<install>/CD` is the CD-ROM drive (D: unless configured). Relative
// paths resolve against the current directory (initially `C:\`), `\x` against the root of
// the current drive, `X:y` against drive X's own current directory.
//
// Every component is matched without regard to ASCII case, one at a time, against the real
// folder contents (an exact match wins over a case-folded one); results are cached and
// re-checked on use. A missing last component is kept as written, so files can be created.
// `.` is skipped and `..` goes up one level, but never above a drive root: such a path is
// refused (FileError::Refused) and nothing outside the drive's folder is ever touched.
//
// Byte counts and offsets are 64-bit. Times are Windows FILETIME values (100 ns since
// 1601-01-01 UTC); sysinfo.h converts them to local calendar time.
//
// Configuration comes from the environment on first use: HOST_INSTALL_DIR (default: the
// process's working directory), HOST_CD_DRIVE (letter, default D), HOST_CD_DIR (default
// `<install>/CD`), HOST_DISK_FREE (bytes the system reports free, for tests). Tests may call
// setInstallDir() and mapDrive() instead.
//
// Threads: all functions may be called from any thread; the current directory is one per
// process, as on Windows. A File object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Why the last file call of this thread failed (GetLastError for files).
enum class FileError {
    None,
    NotFound,      ///< ERROR_FILE_NOT_FOUND
    PathNotFound,  ///< ERROR_PATH_NOT_FOUND: a folder on the way is missing, or no such drive
    Refused,       ///< the path leaves its drive's folder, or is malformed
    Exists,        ///< ERROR_ALREADY_EXISTS
    AccessDenied,  ///< ERROR_ACCESS_DENIED (also: a folder where a file was expected)
    DiskFull,
    Other,
};
FileError lastFileError();

/// GetDriveType values.
enum class DriveType : uint32_t {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

/// File attribute bits as Windows and DOS report them.
inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
inline constexpr uint32_t kAttrNormal = 0x80;
inline constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// ---- configuration ----

/// Makes `nativeDir` drive C: and `<nativeDir>/CD` the CD drive; resets the current directory
/// to `C:\` and forgets other mappings and the name cache.
void setInstallDir(const std::string& nativeDir);
/// The native installation folder.
std::string installDir();
/// Maps (or with an empty folder unmaps) a drive letter.
void mapDrive(char letter, const std::string& nativeDir, DriveType type);
/// Drive type of "X", "X:" or "X:\"; NoRootDir for an unmapped letter.
DriveType driveType(std::string_view root);
/// The CD-ROM drive's letter.
char cdDriveLetter();

// ---- paths ----

/// The native path a DOS path names, or "" when refused or a folder on the way is missing.
/// The last component need not exist.
std::string resolvePath(std::string_view dosPath);
/// SetCurrentDirectory / _chdir: the folder must exist. Also makes its drive current.
bool setCurrentDirectory(std::string_view dosPath);
/// GetCurrentDirectory / _getcwd: "C:\" or "C:\Data\Names", with the folders' real names.
std::string currentDirectory();
/// _chdrive: makes drive `number` (1 = A) current; returns the number of drive letters (26).
/// An unmapped drive leaves the current drive unchanged.
int setCurrentDrive(int number);
/// The current drive, 1 = A.
int currentDrive();

// ---- whole files and folders ----

bool fileExists(std::string_view dosPath);  ///< a file or folder of that name exists
bool isDirectory(std::string_view dosPath);
/// GetFileAttributes: kInvalidAttributes when missing.
uint32_t fileAttributes(std::string_view dosPath);
/// Size in bytes, or -1.
int64_t fileSize(std::string_view dosPath);
/// Reads a whole file. Fails (leaving `out` empty) when missing or larger than maxBytes.
bool readWholeFile(std::string_view dosPath, std::vector<uint8_t>& out, uint64_t maxBytes = 1ull << 30);
/// Replaces a file with `size` bytes through a temporary file and a rename, so a crash leaves
/// either the old file or the new one whole.
bool writeFileAtomic(std::string_view dosPath, const void* data, size_t size);
/// Deletes the temporary files that replacing writes of a folder's files left behind when their
/// process was killed mid-write (those of processes no longer running); how many went.
int removeStaleTemporaries(std::string_view dosFolder);
/// CreateDirectory: fails when it exists or its parent is missing.
bool createDirectory(std::string_view dosPath);
/// RemoveDirectory: only empty folders.
bool removeDirectory(std::string_view dosPath);
/// DeleteFile / remove: files only.
bool deleteFile(std::string_view dosPath);
/// MoveFile: fails when the target exists.
bool moveFile(std::string_view fromDosPath, std::string_view toDosPath);
/// MoveFileEx with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: one rename puts the file
/// in the target's place, so the target is at every moment either the old file or the new one.
/// Fails when the source is missing or either is a folder.
bool replaceFile(std::string_view fromDosPath, std::string_view toDosPath);

/// GetDiskFreeSpace of a drive root, as a system with 32 KB clusters reports it. The byte
/// count (sectorsPerCluster x bytesPerSector x freeClusters) never exceeds 2,146,435,072,
/// the figure the programs' 32-bit arithmetic was made for.
struct DiskFreeSpace {
    uint32_t sectorsPerCluster = 0;
    uint32_t bytesPerSector = 0;
    uint32_t freeClusters = 0;
    uint32_t totalClusters = 0;
};
bool diskFreeSpace(std::string_view root, DiskFreeSpace& out);
inline constexpr uint32_t kDiskFreeCap = 2146435072u;

// ---- open files ----

/// How a file is opened: CreateFile's disposition and access, or an fopen mode.
enum class OpenMode {
    Read,             ///< OPEN_EXISTING, GENERIC_READ / "rb"
    ReadWrite,        ///< OPEN_EXISTING, read and write / "r+b"
    CreateWrite,      ///< CREATE_ALWAYS, GENERIC_WRITE / "wb": created or emptied
    CreateReadWrite,  ///< CREATE_ALWAYS, read and write / "w+b"
    Append,           ///< "ab": created if missing, every write at the end
    AppendRead,       ///< "a+b"
    Replace,          ///< like CreateWrite, but the data goes to a temporary file that
                      ///< replaces the target only when close() succeeds (saving a game)
};

/// fopen's mode text ("rb", "r+b", "rb+", "wb+", "a", text modes alike) as an OpenMode.
/// False for anything else.
bool parseOpenMode(std::string_view fopenMode, OpenMode& out);

enum class SeekOrigin { Begin, Current, End };

/// An open file (stands in for a Win32 file HANDLE or a C FILE*).
class File {
public:
    ~File();  ///< closes; a Replace file not closed successfully leaves the target unchanged
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Reads up to `n` bytes; the count read (0 at the end or on error).
    size_t read(void* buffer, size_t n);
    /// Writes `n` bytes; the count written (short on a full disk).
    size_t write(const void* data, size_t n);
    /// Moves the position; false when it would become negative.
    bool seek(int64_t offset, SeekOrigin origin);
    int64_t tell() const;
    int64_t size() const;
    /// True once a read hit the end of the file (feof).
    bool atEnd() const { return m_eof; }
    /// Closes; for Replace this is the commit. False when the data could not be stored.
    bool close();

    struct Impl;
    explicit File(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
    bool m_eof = false;
};

/// Opens a file; nullptr with lastFileError() set on failure. Opening a folder fails.
std::unique_ptr<File> openFile(std::string_view dosPath, OpenMode mode);

// ---- listings ----

/// One entry of a listing (WIN32_FIND_DATA / DOS find_t).
struct FindData {
    std::string name;  ///< the real name
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t lastWriteTime = 0;  ///< FILETIME
};

/// Matches a name against a wildcard pattern by the Windows rules, ignoring case: `*` any run,
/// `?` one character (or none at the end of the name or before its last dot); "*.*" matches
/// every name, a pattern ending in "." matches names without an extension.
bool wildcardMatch(std::string_view pattern, std::string_view name);

/// Passing this as the attribute filter returns every entry (FindFirstFile).
inline constexpr uint32_t kFindAll = 0xFFFFFFFFu;

/// A FindFirstFile/FindNextFile search. The folder is read when the search starts; entries
/// come sorted by name, with "." and ".." first in every folder but a drive root.
/// `attributeFilter` other than kFindAll follows DOS: entries that are hidden, system or
/// folders are returned only when the filter holds those bits (0 = plain files only,
/// 16 = folders and plain files).
class FileFinder {
public:
    FileFinder();
    ~FileFinder();
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    /// Starts a search for a pattern such as `Saved Games\*.011`; false when nothing matches.
    bool findFirst(std::string_view dosPattern, FindData& out, uint32_t attributeFilter = kFindAll);
    /// The next match; false at the end.
    bool findNext(FindData& out);

private:
    std::vector<FindData> m_entries;
    size_t m_next = 0;
};

}  // namespace host
