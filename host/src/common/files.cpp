// DOS paths over the host's folders: drive letters, case-insensitive lookup, listings, files.
#include "host/files.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "common/durable.h"

namespace host {

namespace {

// Kept per thread, so a failure in one thread does not show in another. Among the functions here
// only setCurrentDirectory and openFile reset it to None on success, so it has a meaning only
// right after a call that failed.
thread_local FileError t_lastError = FileError::None;

void setError(FileError e) {
    t_lastError = e;
}

// ENOENT becomes NotFound whichever part of the path is missing; resolveLocked has by then told
// missing parent folders apart. ENOTEMPTY, from removing a folder that still has entries, is
// reported as Exists.
FileError errorFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return FileError::NotFound;
        case ENOTDIR:
            return FileError::PathNotFound;
        case EEXIST:
        case ENOTEMPTY:
            return FileError::Exists;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return FileError::AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return FileError::DiskFull;
        default:
            return FileError::Other;
    }
}

// Folds the ASCII letters only, whatever the locale; bytes above 127 have to match exactly.
char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = foldChar(c);
    return out;
}

bool isSep(char c) {
    return c == '\\' || c == '/';
}

// Our own temporary files never show in listings.
bool isHostTemp(std::string_view name) {
    // The prefix takes 2 characters and the suffix 4, so more than 6 means that something stands
    // between them.
    return name.size() > 6 && name.substr(0, 2) == ".~" && name.substr(name.size() - 4) == ".tmp";
}

struct Drive {
    std::string root;  // native folder; empty = unmapped
    DriveType type = DriveType::NoRootDir;
    // Each drive has its own current directory, so "D:X" starts from where D: was left even while
    // C: is current.
    std::vector<std::string> cwd;  // real names below the root
};

struct DirCache {
    std::map<std::string, std::string> byFolded;  // folded name -> real name (sorted: first wins)
};

// The mutex guards all the fields. Functions ending in "Locked", and ensureInit, expect it to be
// held already; it is not recursive, so they must not call anything that takes it, such as
// forgetFolder or resolvePath.
struct FsState {
    std::mutex m;
    bool initialised = false;
    std::string install;
    char cdLetter = 'D';
    Drive drives[26];
    int current = 2;  // C
    // Keyed by the native folder path exactly as resolveLocked builds it, which is also what
    // forgetFolder cuts out of a file's path.
    std::unordered_map<std::string, DirCache> cache;
};

FsState& fs() {
    // Allocated once and not destroyed, so that calls made from static destructors at exit still
    // find a valid state.
    static FsState* s = new FsState;
    return *s;
}

std::string nativeCwd() {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) return buf;
    return ".";
}

// A lone "/" is kept, since stripping it would leave an empty root, which means an unmapped drive.
std::string stripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Puts all drives back to two mappings: C: on the install folder and the CD letter on its own
// folder, by default "CD" inside the install folder. cdLetter has to be chosen before the call.
// Cached listings and all current directories are dropped with the old roots.
void resetLocked(FsState& s, const std::string& install, const std::string& cdDir) {
    s.install = stripTrailingSlash(install);
    for (Drive& d : s.drives) d = Drive{};
    s.drives[2] = Drive{s.install, DriveType::Fixed, {}};
    s.drives[s.cdLetter - 'A'] =
        Drive{stripTrailingSlash(cdDir.empty() ? s.install + "/CD" : cdDir), DriveType::CdRom, {}};
    s.current = 2;
    s.cache.clear();
    s.initialised = true;
}

// Runs on first use, with the lock held. If setInstallDir came first, the state is already
// initialised and neither HOST_INSTALL_DIR nor HOST_CD_DIR is read.
void ensureInit(FsState& s) {
    if (s.initialised) return;
    const char* inst = std::getenv("HOST_INSTALL_DIR");
    const char* letter = std::getenv("HOST_CD_DRIVE");
    const char* cd = std::getenv("HOST_CD_DIR");
    if (letter && letter[0]) {
        // Clearing bit 0x20 makes an ASCII letter upper case ('e', 0x65, becomes 'E', 0x45), and
        // the range check drops what is no letter. C is excluded because it holds the install
        // folder. Only the first character counts, so "E:" works as well as "E".
        char l = static_cast<char>(letter[0] & ~0x20);
        if (l >= 'D' && l <= 'Z') s.cdLetter = l;
    }
    resetLocked(s, inst && inst[0] ? inst : nativeCwd(), cd ? cd : "");
}

// stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
// missing.
bool statPath(const std::string& p, struct stat& st) {
    return ::stat(p.c_str(), &st) == 0;
}

// The real name of `name` inside native folder `dir`, or "" when there is none.
std::string lookupLocked(FsState& s, const std::string& dir, const std::string& name) {
    struct stat st;
    // The spelling as given is tried first, which spares reading the folder when the case already
    // matches.
    if (statPath(dir + "/" + name, st)) return name;
    const std::string key = fold(name);
    auto it = s.cache.find(dir);
    if (it != s.cache.end()) {
        auto hit = it->second.byFolded.find(key);
        // A cached name counts only while the entry still exists on disk. A name missing from the
        // cache is no proof either, so both cases fall through to a new reading, which also finds
        // files that other programs made.
        if (hit != it->second.byFolded.end() && statPath(dir + "/" + hit->second, st)) return hit->second;
    }
    // Unknown or stale: read the folder again.
    DirCache fresh;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string real = e->d_name;
            if (real == "." || real == "..") continue;
            auto [pos, inserted] = fresh.byFolded.emplace(fold(real), real);
            // For "README" and "Readme" the first is kept, because 'E' sorts before 'e'; the order
            // in which readdir gives them does not matter.
            if (!inserted && real < pos->second)
                pos->second = real;  // the same name in several cases: the lowest wins, every time
        }
        ::closedir(d);
    }
    std::string found;
    auto hit = fresh.byFolded.find(key);
    if (hit != fresh.byFolded.end()) found = hit->second;
    // Stored even when the folder could not be opened; the empty listing does no harm, as a miss
    // reads the folder again.
    s.cache[dir] = std::move(fresh);
    return found;
}

bool validComponent(std::string_view c, bool allowWildcards) {
    for (char ch : c) {
        // Taken as unsigned so that bytes above 127, as in UTF-8 names, do not look like negative
        // numbers and fail the test for control characters.
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u < 32 || ch == '<' || ch == '>' || ch == ':' || ch == '"' || ch == '|') return false;
        if (!allowWildcards && (ch == '*' || ch == '?')) return false;
    }
    return true;
}

struct Parsed {
    int drive = -1;
    std::vector<std::string> parts;  // below the root; all but the last are real names once resolved
};

// Splits a DOS path into its drive and the components below the root, applying the current
// directory, "." and "..". False (error set) for a path that leaves the root or is malformed.
bool parseLocked(FsState& s, std::string_view path, Parsed& out, bool wildcardLast) {
    // With C: current in GAME, "..\DATA\a.txt" starts as [GAME]; ".." removes GAME, and DATA and
    // a.txt are added, giving [DATA, a.txt]. This is work on text only: beyond the drive being
    // mapped, nothing is checked on disk until resolveLocked.
    ensureInit(s);
    int drive = s.current;
    bool absolute = false;
    bool hadLetter = false;
    if (path.size() >= 2 && path[1] == ':') {
        hadLetter = true;
        char l = static_cast<char>(path[0] & ~0x20);
        if (l < 'A' || l > 'Z') {
            setError(FileError::Refused);
            return false;
        }
        drive = l - 'A';
        path.remove_prefix(2);
    }
    if (!hadLetter && path.size() >= 2 && isSep(path[0]) && isSep(path[1])) {
        // Network names (\\server\share) have no place here.
        setError(FileError::Refused);
        return false;
    }
    // A letter alone does not make a path absolute: "C:X" is relative to the current directory of
    // C:, while "\X" starts at the root of the current drive.
    if (!path.empty() && isSep(path[0])) absolute = true;
    const Drive& d = s.drives[drive];
    if (d.root.empty()) {
        setError(FileError::PathNotFound);
        return false;
    }
    std::vector<std::string> parts;
    if (!absolute) parts = d.cwd;
    std::vector<std::string_view> raw;
    size_t i = 0;
    // The loop also runs with i at the end of the path, where it finds an empty piece and stops.
    // Empty pieces are skipped, so doubled or trailing separators change nothing.
    while (i <= path.size()) {
        size_t j = i;
        while (j < path.size() && !isSep(path[j])) ++j;
        if (j > i) raw.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    for (size_t k = 0; k < raw.size(); ++k) {
        std::string_view c = raw[k];
        if (c == ".") continue;
        if (c == "..") {
            // Checked at each ".." and not only at the end, so "A\..\..\B" is refused even though
            // it comes back below the root.
            if (parts.empty()) {
                setError(FileError::Refused);
                return false;
            }
            parts.pop_back();
            continue;
        }
        // Windows drops trailing dots and blanks of a name; a name of only dots is not a name.
        while (!c.empty() && (c.back() == '.' || c.back() == ' ') && !(wildcardLast && k + 1 == raw.size()))
            c.remove_suffix(1);
        // A piece such as "..." has lost all its dots by now and is refused as empty. A last piece
        // that may hold wildcards kept its trailing dot, because wildcardMatch gives it a meaning.
        // Wildcards in a folder name, as in "*\a", are refused.
        if (c.empty() || !validComponent(c, wildcardLast && k + 1 == raw.size())) {
            setError(FileError::Refused);
            return false;
        }
        parts.emplace_back(c);
    }
    out.drive = drive;
    out.parts = std::move(parts);
    return true;
}

// Native path of the parsed components. `upTo` components are resolved (must exist); the rest
// are appended as written (at most the last one).
bool resolveLocked(FsState& s, Parsed& p, std::string& native, size_t mustExist) {
    const Drive& d = s.drives[p.drive];
    native = d.root;
    struct stat st;
    // The root is checked at each use, so a drive whose folder is absent reports PathNotFound
    // rather than a missing file.
    if (!statPath(native, st) || !S_ISDIR(st.st_mode)) {
        setError(FileError::PathNotFound);
        return false;
    }
    for (size_t k = 0; k < p.parts.size(); ++k) {
        // Each name is looked up inside the parent resolved just before, so the real spelling of
        // the parents is settled first.
        std::string real = lookupLocked(s, native, p.parts[k]);
        if (real.empty()) {
            if (k < mustExist) {
                // With A\B\C and mustExist 3, a missing B gives PathNotFound and a missing C gives
                // NotFound.
                setError(k + 1 == p.parts.size() ? FileError::NotFound : FileError::PathNotFound);
                return false;
            }
            real = p.parts[k];
        } else {
            // The real spelling is written back into the parts, since setCurrentDirectory stores
            // them as the drive's current directory.
            p.parts[k] = real;
        }
        native += "/" + real;
    }
    return true;
}

// Native path of a DOS path whose parent folders exist; the last component may not.
bool resolveForUse(std::string_view dosPath, std::string& native) {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    Parsed p;
    if (!parseLocked(s, dosPath, p, false)) return false;
    // The root has no last component; without this case the size() - 1 below would wrap around to
    // a huge number.
    if (p.parts.empty()) {
        native = s.drives[p.drive].root;
        return true;
    }
    return resolveLocked(s, p, native, p.parts.size() - 1);
}

// Takes the lock itself, so it must be called without it. It drops the listing of the folder that
// holds `native`, not one of `native` itself, after an entry was added, removed or renamed.
void forgetFolder(const std::string& native) {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    const size_t slash = native.rfind('/');
    if (slash != std::string::npos) s.cache.erase(native.substr(0, slash));
}

uint64_t fileTimeOf(const struct stat& st) {
    // The result counts units of 100 nanoseconds, like a Windows FILETIME: a change time of 0
    // seconds (the start of 1970) gives 116444736000000000.
    const uint64_t secs = static_cast<uint64_t>(st.st_mtim.tv_sec) + 11644473600ull;
    return secs * 10000000ull + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u;
}

uint32_t attributesOf(const std::string& name, const struct stat& st) {
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= kAttrDirectory;
    else
        a |= kAttrArchive;
    // Looks at the owner's write bit alone, not at whether this process may in fact write the
    // file.
    if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
    // A leading dot hides a name, but "." (by its length) and ".." (by name) stay visible.
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= kAttrHidden;
    return a;
}

// Together with the process id this keeps temporary names apart, both between threads and between
// two writers of the same target.
std::atomic<uint32_t> g_tempCounter{0};

}  // namespace

FileError lastFileError() {
    return t_lastError;
}

// ---- configuration ----

void setInstallDir(const std::string& nativeDir) {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    // The CD letter from the environment still applies when this is the first call; afterwards the
    // letter already in use is kept.
    if (!s.initialised) {
        const char* letter = std::getenv("HOST_CD_DRIVE");
        if (letter && letter[0]) {
            char l = static_cast<char>(letter[0] & ~0x20);
            if (l >= 'D' && l <= 'Z') s.cdLetter = l;
        }
    }
    // This resets all drives, so mapDrive calls have to come after it to last.
    resetLocked(s, nativeDir, "");
}

std::string installDir() {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    return s.install;
}

void mapDrive(char letter, const std::string& nativeDir, DriveType type) {
    const char l = static_cast<char>(letter & ~0x20);
    if (l < 'A' || l > 'Z') return;
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    Drive& d = s.drives[l - 'A'];
    // An empty folder unmaps the drive. Mapping a letter again also puts its current directory
    // back to the root.
    d = nativeDir.empty() ? Drive{} : Drive{stripTrailingSlash(nativeDir), type, {}};
    if (type == DriveType::CdRom && !nativeDir.empty()) s.cdLetter = l;
}

DriveType driveType(std::string_view root) {
    if (root.empty()) return DriveType::NoRootDir;
    const char l = static_cast<char>(root[0] & ~0x20);
    // Accepts "D", "D:" and longer paths such as "D:\X". Only the mapping is looked at, not
    // whether the folder exists.
    if (l < 'A' || l > 'Z' || (root.size() > 1 && root[1] != ':')) return DriveType::NoRootDir;
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    const Drive& d = s.drives[l - 'A'];
    return d.root.empty() ? DriveType::NoRootDir : d.type;
}

char cdDriveLetter() {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    return s.cdLetter;
}

// ---- paths ----

std::string resolvePath(std::string_view dosPath) {
    std::string native;
    if (!resolveForUse(dosPath, native)) return {};
    return native;
}

bool setCurrentDirectory(std::string_view dosPath) {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    Parsed p;
    if (!parseLocked(s, dosPath, p, false)) return false;
    std::string native;
    // Here the last component must exist too, unlike in resolveForUse.
    if (!resolveLocked(s, p, native, p.parts.size())) return false;
    struct stat st;
    // resolveLocked takes a plain file as the last component, so the folder test has to be made
    // here.
    if (!statPath(native, st) || !S_ISDIR(st.st_mode)) {
        setError(FileError::PathNotFound);
        return false;
    }
    // The state changes only after all checks have passed, so a failed call leaves both the
    // directory and the drive as they were. A path with a letter also makes that drive the current
    // one.
    s.drives[p.drive].cwd = p.parts;
    s.current = p.drive;
    setError(FileError::None);
    return true;
}

std::string currentDirectory() {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    std::string out(1, static_cast<char>('A' + s.current));
    out += ":\\";
    const auto& cwd = s.drives[s.current].cwd;
    for (size_t i = 0; i < cwd.size(); ++i) {
        // Separators go only between names: the root gives "C:\" and deeper folders
        // "C:\GAME\DATA", without one at the end.
        if (i) out += '\\';
        out += cwd[i];
    }
    return out;
}

int setCurrentDrive(int number) {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    // Numbers start at 1 for A:, so 3 is C:. An unmapped or impossible number changes nothing, and
    // the return value is the same either way; currentDrive() tells whether the switch happened.
    if (number >= 1 && number <= 26 && !s.drives[number - 1].root.empty()) s.current = number - 1;
    return 26;
}

int currentDrive() {
    FsState& s = fs();
    std::lock_guard<std::mutex> lk(s.m);
    ensureInit(s);
    return s.current + 1;
}

// ---- whole files and folders ----

uint32_t fileAttributes(std::string_view dosPath) {
    std::string native;
    struct stat st;
    if (!resolveForUse(dosPath, native)) return kInvalidAttributes;
    // resolveForUse lets the last component be missing, so a name that does not exist is noticed
    // only here.
    if (!statPath(native, st)) {
        setError(FileError::NotFound);
        return kInvalidAttributes;
    }
    const size_t slash = native.rfind('/');
    // Should there be no slash, npos + 1 wraps to 0 and the whole string is the name.
    return attributesOf(native.substr(slash + 1), st);
}

bool fileExists(std::string_view dosPath) {
    return fileAttributes(dosPath) != kInvalidAttributes;
}

bool isDirectory(std::string_view dosPath) {
    const uint32_t a = fileAttributes(dosPath);
    return a != kInvalidAttributes && (a & kAttrDirectory);
}

int64_t fileSize(std::string_view dosPath) {
    std::string native;
    struct stat st;
    if (!resolveForUse(dosPath, native)) return -1;
    // A folder has no size here and is reported like a missing file.
    if (!statPath(native, st) || S_ISDIR(st.st_mode)) {
        setError(FileError::NotFound);
        return -1;
    }
    return st.st_size;
}

bool readWholeFile(std::string_view dosPath, std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    auto f = openFile(dosPath, OpenMode::Read);
    if (!f) return false;
    const int64_t size = f->size();
    // The limit is tested before the buffer grows, so an oversized file costs no memory.
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) {
        setError(FileError::Other);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // A file that shrank since its size was taken gives a short read. That counts as failure, and
    // `out` is emptied so that no partial data is left in it.
    if (f->read(out.data(), out.size()) != out.size()) {
        out.clear();
        setError(FileError::Other);
        return false;
    }
    return true;
}

namespace detail {

bool syncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // A folder can be opened only for reading, and fsync works on such a descriptor.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace detail

bool writeFileAtomic(std::string_view dosPath, const void* data, size_t size) {
    // The data goes to a temporary file beside the target, and only close() renames it. Until then
    // the old contents stay in place, so a reader sees either the old file or the whole new one.
    auto f = openFile(dosPath, OpenMode::Replace);
    if (!f) return false;
    if (f->write(data, size) != size) return false;  // the destructor drops the temporary file
    return f->close();
}

bool createDirectory(std::string_view dosPath) {
    std::string native;
    if (!resolveForUse(dosPath, native)) return false;
    if (::mkdir(native.c_str(), 0777) != 0) {
        setError(errorFromErrno(errno));
        return false;
    }
    forgetFolder(native);
    return true;
}

bool removeDirectory(std::string_view dosPath) {
    std::string native;
    struct stat st;
    if (!resolveForUse(dosPath, native)) return false;
    // A plain file of that name is reported as NotFound, the same as nothing at all.
    if (!statPath(native, st) || !S_ISDIR(st.st_mode)) {
        setError(FileError::NotFound);
        return false;
    }
    if (::rmdir(native.c_str()) != 0) {
        setError(errorFromErrno(errno));
        return false;
    }
    forgetFolder(native);
    return true;
}

int removeStaleTemporaries(std::string_view dosFolder) {
    const std::string folder = resolvePath(dosFolder);
    // resolvePath gives an empty string on failure; without this test the unlink path below would
    // begin at "/".
    if (folder.empty()) return 0;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (!isHostTemp(n)) continue;
        // ".~<name>.<pid>.<counter>.tmp": the writer's process id is the second number from the end.
        const std::string stem = n.substr(0, n.size() - 4);
        // For ".~SAVE.DAT.1234.7.tmp" the stem is ".~SAVE.DAT.1234.7": counterDot is the dot
        // before 7, pidDot the one before 1234, and the digits are "1234". Searching from the end
        // leaves dots within the file's own name alone.
        const size_t counterDot = stem.rfind('.');
        // A counterDot of 0 is the name's leading dot; going on from there would make counterDot -
        // 1 wrap around.
        const size_t pidDot = counterDot == std::string::npos || counterDot == 0 ? std::string::npos
                                                                                : stem.rfind('.', counterDot - 1);
        if (pidDot == std::string::npos) continue;
        const std::string digits = stem.substr(pidDot + 1, counterDot - pidDot - 1);
        // Nine digits at most keep the number within a 32-bit process id.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        // Zero must not reach kill, where it means the whole process group. Signal 0 sends nothing
        // and only tests whether the process exists; EPERM means that it does, under another user.
        const pid_t pid = static_cast<pid_t>(std::atol(digits.c_str()));
        // Our own are open files of this process; a running writer's are still being written.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
        if (::unlink((folder + "/" + n).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

bool deleteFile(std::string_view dosPath) {
    std::string native;
    struct stat st;
    if (!resolveForUse(dosPath, native)) return false;
    if (!statPath(native, st)) {
        setError(FileError::NotFound);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // Folders are left to removeDirectory.
        setError(FileError::AccessDenied);
        return false;
    }
    if (::unlink(native.c_str()) != 0) {
        setError(errorFromErrno(errno));
        return false;
    }
    forgetFolder(native);
    return true;
}

namespace {

// Both names of a move resolved and its source found (`st` its status); false with the error set.
bool resolveMove(std::string_view fromDosPath, std::string_view toDosPath, std::string& from, std::string& to,
                 struct stat& st) {
    // The target's last component may be missing, but its parent folder must exist, as for a file
    // about to be created.
    if (!resolveForUse(fromDosPath, from) || !resolveForUse(toDosPath, to)) return false;
    if (!statPath(from, st)) {
        setError(FileError::NotFound);
        return false;
    }
    return true;
}

bool renameResolved(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        setError(errorFromErrno(errno));
        return false;
    }
    // Both folders changed: one lost an entry and the other gained one. The two may be the same
    // folder, in which case the second call finds nothing to drop.
    forgetFolder(from);
    forgetFolder(to);
    return true;
}

}  // namespace

bool moveFile(std::string_view fromDosPath, std::string_view toDosPath) {
    std::string from, to;
    struct stat st;
    if (!resolveMove(fromDosPath, toDosPath, from, to, st)) return false;
    // rename() would silently replace an existing file, so the target is looked for first. `st` is
    // reused here, as the source's status is no longer needed.
    if (statPath(to, st)) {
        setError(FileError::Exists);
        return false;
    }
    return renameResolved(from, to);
}

bool replaceFile(std::string_view fromDosPath, std::string_view toDosPath) {
    std::string from, to;
    struct stat st;
    if (!resolveMove(fromDosPath, toDosPath, from, to, st)) return false;
    // `st` still describes the source in the first test and is then overwritten with the target's
    // status, so the order of the tests matters. A missing target is fine.
    if (S_ISDIR(st.st_mode) || (statPath(to, st) && S_ISDIR(st.st_mode))) {
        setError(FileError::AccessDenied);
        return false;
    }
    if (!renameResolved(from, to)) return false;
    // The rename has already taken effect, so a folder that cannot be synced does not turn the
    // result into a failure.
    detail::syncFolderOf(to);
    return true;
}

bool diskFreeSpace(std::string_view root, DiskFreeSpace& out) {
    // This also refuses an empty `root`, which makes root[0] below valid.
    if (driveType(root) == DriveType::NoRootDir) {
        setError(FileError::PathNotFound);
        return false;
    }
    // Only the letter is used, so "D", "D:" and "D:\X" all ask about the root of D:.
    std::string r(1, root[0]);
    r += ":\\";
    std::string native;
    if (!resolveForUse(r, native)) return false;
    uint64_t freeBytes = 0, totalBytes = 0;
    struct statvfs sv;
    if (::statvfs(native.c_str(), &sv) != 0) {
        setError(errorFromErrno(errno));
        return false;
    }
    // f_bavail leaves out the blocks kept back for the superuser, so this is what an ordinary
    // process can still fill.
    freeBytes = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
    totalBytes = static_cast<uint64_t>(sv.f_blocks) * sv.f_frsize;
    if (const char* env = std::getenv("HOST_DISK_FREE"); env && env[0])
        freeBytes = std::strtoull(env, nullptr, 10);
    constexpr uint64_t kCluster = 32768;
    // Limiting the cluster counts holds the reported size at kDiskFreeCap at most and makes the
    // casts to 32 bits fit. Before that limit, 1 GiB free is 32768 clusters of 32768 bytes.
    constexpr uint64_t kMaxClusters = kDiskFreeCap / kCluster;
    out.bytesPerSector = 512;
    out.sectorsPerCluster = kCluster / 512;
    out.freeClusters = static_cast<uint32_t>(std::min(freeBytes / kCluster, kMaxClusters));
    // Taking the larger value keeps the total from falling below the free space when
    // HOST_DISK_FREE names more than the disk holds.
    out.totalClusters =
        static_cast<uint32_t>(std::min(std::max(totalBytes, freeBytes) / kCluster, kMaxClusters));
    return true;
}

// ---- open files ----

struct File::Impl {
    // -1 once closed; read, write, seek, tell, size and close all test for it first.
    int fd = -1;
    OpenMode mode;
    std::string target;  // Replace: the file the temporary one becomes
    // Not empty only while a Replace is uncommitted; the destructor and close() go by this rather
    // than by `mode`.
    std::string temp;
    bool failed = false;  // Replace: a write failed, so close() must not commit
};

File::File(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

File::~File() {
    if (m_impl && m_impl->fd >= 0) {
        ::close(m_impl->fd);
        // A Replace file destroyed without close() is abandoned: its temporary file goes and the
        // target keeps its old contents.
        if (!m_impl->temp.empty()) ::unlink(m_impl->temp.c_str());
    }
}

size_t File::read(void* buffer, size_t n) {
    if (m_impl->fd < 0) return 0;
    size_t done = 0;
    auto* p = static_cast<uint8_t*>(buffer);
    // One system call may return less than asked, so the loop runs until the buffer is full, the
    // file ends or an error comes.
    while (done < n) {
        ssize_t r = ::read(m_impl->fd, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // The end is noted only when a read finds nothing more. After reading exactly 10 bytes
            // of a 10-byte file m_eof is still unset; the next read sets it.
            if (r == 0)
                m_eof = true;
            else
                setError(errorFromErrno(errno));
            break;
        }
        done += static_cast<size_t>(r);
    }
    return done;
}

size_t File::write(const void* data, size_t n) {
    if (m_impl->fd < 0) return 0;
    size_t done = 0;
    const auto* p = static_cast<const uint8_t*>(data);
    while (done < n) {
        ssize_t w = ::write(m_impl->fd, p + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        // A write that takes nothing is treated as a full disk, which also keeps the loop from
        // running forever.
        if (w <= 0) {
            setError(w < 0 ? errorFromErrno(errno) : FileError::DiskFull);
            // Stays set even if later writes succeed, since the file then has a gap or a cut that
            // must not replace the target.
            m_impl->failed = true;
            break;
        }
        done += static_cast<size_t>(w);
    }
    return done;
}

bool File::seek(int64_t offset, SeekOrigin origin) {
    if (m_impl->fd < 0) return false;
    const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    if (::lseek(m_impl->fd, offset, whence) < 0) {
        setError(FileError::Other);
        return false;
    }
    // After a successful seek there may be data to read again, so the end mark is cleared.
    m_eof = false;
    return true;
}

int64_t File::tell() const {
    return m_impl->fd < 0 ? -1 : ::lseek(m_impl->fd, 0, SEEK_CUR);
}

int64_t File::size() const {
    struct stat st;
    if (m_impl->fd < 0 || ::fstat(m_impl->fd, &st) != 0) return -1;
    return st.st_size;
}

bool File::close() {
    // A second close() returns false and touches nothing.
    if (m_impl->fd < 0) return false;
    bool ok = true;
    if (!m_impl->temp.empty()) {
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on a file without its contents. After a failed write the sync is skipped.
        ok = !m_impl->failed && ::fsync(m_impl->fd) == 0;
        // The call to close stands first in the expression so that the descriptor is released even
        // when `ok` is already false.
        ok = (::close(m_impl->fd) == 0) && ok;
        m_impl->fd = -1;
        if (ok && ::rename(m_impl->temp.c_str(), m_impl->target.c_str()) != 0) {
            setError(errorFromErrno(errno));
            ok = false;
        }
        if (ok) detail::syncFolderOf(m_impl->target);  // the data is safe already; this keeps the name
        // The target was not replaced in this case and keeps its old contents.
        if (!ok) ::unlink(m_impl->temp.c_str());
        forgetFolder(m_impl->target);
        m_impl->temp.clear();
        return ok;
    }
    ok = ::close(m_impl->fd) == 0;
    m_impl->fd = -1;
    return ok;
}

bool parseOpenMode(std::string_view m, OpenMode& out) {
    if (m.empty()) return false;
    const char kind = m[0];
    bool plus = false;
    // The order after the first letter is free: "rb+" and "r+b" both give ReadWrite. 'b' and 't'
    // are accepted without effect, and `out` is left alone when the mode is refused.
    for (size_t i = 1; i < m.size(); ++i) {
        if (m[i] == '+')
            plus = true;
        else if (m[i] != 'b' && m[i] != 't')
            return false;
    }
    switch (kind) {
        case 'r':
            out = plus ? OpenMode::ReadWrite : OpenMode::Read;
            return true;
        case 'w':
            out = plus ? OpenMode::CreateReadWrite : OpenMode::CreateWrite;
            return true;
        case 'a':
            out = plus ? OpenMode::AppendRead : OpenMode::Append;
            return true;
        default:
            return false;
    }
}

std::unique_ptr<File> openFile(std::string_view dosPath, OpenMode mode) {
    std::string native;
    if (!resolveForUse(dosPath, native)) return nullptr;
    struct stat st;
    // Remembered for the end of the function, where it tells whether this call added a new name to
    // the folder.
    const bool exists = statPath(native, st);
    // Only a regular file is a file: a folder, a device, a pipe or a socket is refused before
    // it is opened (opening a device may already act on it), also as the target of a replace.
    if (exists && !S_ISREG(st.st_mode)) {
        setError(FileError::AccessDenied);
        return nullptr;
    }
    int flags = 0;
    switch (mode) {
        case OpenMode::Read:
            flags = O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags = O_RDWR;
            break;
        case OpenMode::CreateWrite:
            flags = O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case OpenMode::CreateReadWrite:
            flags = O_RDWR | O_CREAT | O_TRUNC;
            break;
        case OpenMode::Append:
            flags = O_WRONLY | O_CREAT | O_APPEND;
            break;
        case OpenMode::AppendRead:
            flags = O_RDWR | O_CREAT | O_APPEND;
            break;
        case OpenMode::Replace:
            // With O_EXCL the temporary file must be a new one; an existing file or link of that
            // name makes the open fail.
            flags = O_WRONLY | O_CREAT | O_EXCL;
            break;
    }
    auto impl = std::make_unique<File::Impl>();
    impl->mode = mode;
    std::string path = native;
    if (mode == OpenMode::Replace) {
        // The temporary file lies in the target's folder because rename works only within one file
        // system. In process 1234, "/g/SAVE.DAT" gets a name like "/g/.~SAVE.DAT.1234.0.tmp", the
        // form that isHostTemp and removeStaleTemporaries recognise.
        const size_t slash = native.rfind('/');
        impl->target = native;
        impl->temp = native.substr(0, slash + 1) + ".~" + native.substr(slash + 1) + "." +
                     std::to_string(::getpid()) + "." + std::to_string(g_tempCounter++) + ".tmp";
        path = impl->temp;
    }
    // Opened without waiting, so that a named pipe put in place since the look above cannot hold
    // the caller until a writer comes; what was opened is looked at again.
    impl->fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (impl->fd < 0) {
        // ENXIO is what a pipe without a reader gives when opened for writing without waiting; it
        // is reported like the other things that are not regular files.
        setError(errno == ENXIO ? FileError::AccessDenied : errorFromErrno(errno));
        impl->temp.clear();
        return nullptr;
    }
    struct stat opened;
    // This asks about the descriptor and not the path, so it describes what was really opened,
    // even if the name has changed hands since the first look.
    if (::fstat(impl->fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(impl->fd);
        if (mode == OpenMode::Replace) ::unlink(impl->temp.c_str());
        impl->fd = -1;
        impl->temp.clear();
        setError(FileError::AccessDenied);
        return nullptr;
    }
    ::fcntl(impl->fd, F_SETFL, ::fcntl(impl->fd, F_GETFL) & ~O_NONBLOCK);
    // A new file may be missing from the cached listing. For Replace the target's name appears
    // only in close(), which drops the listing itself.
    if (!exists && mode != OpenMode::Replace) forgetFolder(native);
    setError(FileError::None);
    return std::make_unique<File>(std::move(impl));
}

// ---- listings ----

namespace {

bool matchFrom(std::string_view p, std::string_view n) {
    while (!p.empty()) {
        const char c = p[0];
        if (c == '*') {
            p.remove_prefix(1);
            if (p.empty()) return true;
            // The star tries every length, the empty one included. For "*.TXT" and "a.b.txt" the
            // rest fails at the first dot, where T meets b, and matches at the second.
            for (size_t i = 0; i <= n.size(); ++i)
                if (matchFrom(p, n.substr(i))) return true;
            return false;
        }
        if (c == '?') {
            // DOS: a '?' may also match nothing at the end of the name or before a dot.
            if (!n.empty() && matchFrom(p.substr(1), n.substr(1))) return true;
            return (n.empty() || n[0] == '.') && matchFrom(p.substr(1), n);
        }
        if (n.empty()) return p == ".";  // "name." matches "name"
        if (foldChar(c) != foldChar(n[0])) return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // "*.*" stands for all names, even those without a dot, which matchFrom would refuse.
    if (pattern == "*" || pattern == "*.*") return true;
    // A final dot asks for names without an extension: "*." accepts "README" and refuses "a.txt".
    // The dot is then removed and the rest matched as usual.
    if (pattern.size() > 1 && pattern.back() == '.') {
        if (name.find('.') != std::string_view::npos && name != "." && name != "..") return false;
        pattern.remove_suffix(1);
    }
    return matchFrom(pattern, name);
}

FileFinder::FileFinder() = default;
FileFinder::~FileFinder() = default;

bool FileFinder::findFirst(std::string_view dosPattern, FindData& out, uint32_t attributeFilter) {
    // Emptied before anything can fail, so findNext after a failed findFirst does not return
    // entries of an earlier search.
    m_entries.clear();
    m_next = 0;
    std::string folder;
    std::string pattern;
    bool atRoot = false;
    {
        FsState& s = fs();
        // The lock covers only parsing and resolving; the folder is read after it is released, so
        // a long listing does not hold up other threads.
        std::lock_guard<std::mutex> lk(s.m);
        Parsed p;
        if (!parseLocked(s, dosPattern, p, true)) return false;
        // A bare root such as "C:\" names no entry to look for.
        if (p.parts.empty()) {
            setError(FileError::NotFound);
            return false;
        }
        pattern = p.parts.back();
        // The pattern is taken off before resolving, so that it is not looked up as a real name;
        // what remains are folders that must all exist.
        p.parts.pop_back();
        if (!resolveLocked(s, p, folder, p.parts.size())) {
            setError(FileError::PathNotFound);
            return false;
        }
        // As on DOS, the root of a drive lists no "." and "..", even though the native folder has
        // them.
        atRoot = p.parts.empty();
    }
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (((n == "." || n == "..") && atRoot) || isHostTemp(n)) continue;
            names.push_back(std::move(n));
        }
        ::closedir(d);
    } else {
        setError(FileError::PathNotFound);
        return false;
    }
    // readdir gives no fixed order, so the names are sorted: "." and ".." first, then without
    // regard to case. Names that differ only in case are ordered by their bytes, which makes the
    // result the same every time.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool da = a == "." || a == "..", db = b == "." || b == "..";
        if (da != db) return da;
        const std::string fa = fold(a), fb = fold(b);
        return fa != fb ? fa < fb : a < b;
    });
    for (const std::string& n : names) {
        if (!wildcardMatch(pattern, n)) continue;
        struct stat st;
        // An entry that vanished since the folder was read, or a dangling link, is left out.
        if (!statPath(folder + "/" + n, st)) continue;
        FindData fd;
        fd.name = n;
        fd.attributes = attributesOf(n, st);
        // Hidden, system and folder entries appear only if the filter has their bit; read-only and
        // archive do not exclude anything. A filter of kAttrDirectory alone gives plain files and
        // folders, but no hidden ones.
        if (attributeFilter != kFindAll &&
            (fd.attributes & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~attributeFilter))
            continue;
        fd.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        fd.lastWriteTime = fileTimeOf(st);
        m_entries.push_back(std::move(fd));
    }
    if (m_entries.empty()) {
        setError(FileError::NotFound);
        return false;
    }
    // The matches are now a fixed snapshot that findNext walks through; later changes in the
    // folder do not show in it.
    return findNext(out);
}

bool FileFinder::findNext(FindData& out) {
    // The end of the list is reported as NotFound, and `out` keeps its former contents.
    if (m_next >= m_entries.size()) {
        setError(FileError::NotFound);
        return false;
    }
    out = m_entries[m_next++];
    return true;
}

}  // namespace host
