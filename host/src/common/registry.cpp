// The file-backed registry: a key tree in memory, kept in step with a text file.
#include "host/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/durable.h"

namespace host {

namespace {

// Upper limit in bytes for a single value's data, 1048576. regSetValue refuses anything larger,
// and the parser uses the same bound so that a damaged file cannot make one value grow without
// end.
constexpr uint32_t kMaxValueBytes = 1u << 20;
constexpr size_t kMaxNameLength = 16383;
constexpr size_t kMaxKeyComponent = 255;
// Rights that change something: set value, create sub-key, create link, delete, DAC, owner.
constexpr uint32_t kWriteRights = 0x0002 | 0x0004 | 0x0020 | 0x10000 | 0x40000 | 0x80000;

// Indexed by handle minus kHkeyClassesRoot, in handlePath, joinPath and keyFor, so the order here
// must match the consecutive numbers of the root handles.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                  "HKEY_USERS"};

// A named item of a key. The data is kept as raw bytes whatever the type; a text holds its
// terminating zero only if the caller passed one.
struct Value {
    std::string name;
    RegType type = RegType::None;
    std::vector<uint8_t> data;
};

// Values stay in the order they were first stored, which is the order regEnumValue counts in. The
// map is sorted by the folded path, so the spelling to show and to save has to be kept here.
struct Key {
    std::string path;  // as created, "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    std::vector<Value> values;
};

using KeyMap = std::map<std::string, Key>;  // by folded path

// Handles refer to a key by its folded path and not by pointer, because loadLocked rebuilds the
// whole tree and would leave pointers dangling. The access is what was asked for at opening.
struct Handle {
    std::string folded;
    uint32_t access;
};

// Identifies one state of the registry file. saveLocked puts a new file in place by rename, so the
// inode usually changes even when the size and time do not.
struct FileStamp {
    bool exists = false;
    uint64_t ino = 0, size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The one state shared by all calls, guarded by m. The public functions take m and then call the
// helpers, which expect it to be held; m is not recursive, so a helper must not call back into a
// public function. A call usually refreshes the tree with loadLocked, turns its handle into a
// path, and then reads the tree or changes it through modifyLocked.
struct RegState {
    std::mutex m;
    KeyMap keys;
    std::map<RegKey, Handle> handles;
    RegKey nextHandle = 0x100;
    std::string file;
    bool fileChosen = false;
    FileStamp loaded;
    std::string program;
    RegDenyMode deny = RegDenyMode::None;
    bool denyFromEnv = false;
};

// Allocated once and never destroyed, so a registry call made during static destruction at exit
// still finds its mutex and maps.
RegState& reg() {
    static RegState* s = new RegState;
    return *s;
}

std::atomic<uint32_t> g_tempCounter{0};

// Folds ASCII letters only and ignores the locale, so the map keys come out the same in every
// process that shares the file. Bytes from 0x80 up are compared exactly.
char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = foldChar(c);
    return out;
}

// Same rule as comparing two fold() results, but without building the strings.
bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i])) return false;
    return true;
}

// Tells which paths the deny mode applies to: the machine-wide roots and everything below them.
// Expects a path that is already folded.
bool isMachineRoot(std::string_view foldedPath) {
    return foldedPath.rfind("hkey_local_machine", 0) == 0 || foldedPath.rfind("hkey_classes_root", 0) == 0;
}

// The last path component of the running program, or "host" when the link cannot be read. It names
// the settings folder when setRegistryProgram gave no name.
std::string exeName() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "host";
    // readlink does not terminate its result; the size passed above leaves one byte free for this
    // zero.
    buf[n] = 0;
    const char* slash = std::strrchr(buf, '/');
    return slash ? slash + 1 : buf;
}

// Settles the file path once, until fileChosen is reset. The order is HOST_REGISTRY_FILE, then
// XDG_CONFIG_HOME, then HOME with /.config, then /tmp; variables that are set but empty count as
// unset. With HOME=/home/u and the program "demo" the result is /home/u/.config/demo/registry.txt.
void chooseFileLocked(RegState& s) {
    if (s.fileChosen) return;
    s.fileChosen = true;
    // The deny variable is read a single time, even when the file is chosen again later; otherwise
    // a new choice of file would overwrite a mode set through setRegistryDenied.
    if (!s.denyFromEnv) {
        s.denyFromEnv = true;
        if (const char* d = std::getenv("HOST_REGISTRY_DENY")) {
            if (std::strcmp(d, "readonly") == 0)
                s.deny = RegDenyMode::ReadOnly;
            else if (std::strcmp(d, "all") == 0)
                s.deny = RegDenyMode::All;
        }
    }
    if (const char* f = std::getenv("HOST_REGISTRY_FILE"); f && f[0]) {
        s.file = f;
        return;
    }
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0])
        base = x;
    else if (const char* h = std::getenv("HOME"); h && h[0])
        base = std::string(h) + "/.config";
    else
        base = "/tmp";
    s.file = base + "/" + (s.program.empty() ? exeName() : s.program) + "/registry.txt";
}

// A file that cannot be examined gives the default stamp, with exists false and zeros, which is
// also the state before the first load.
FileStamp stampOf(const std::string& path) {
    FileStamp st;
    struct stat sb;
    if (::stat(path.c_str(), &sb) == 0) {
        st.exists = true;
        st.ino = sb.st_ino;
        st.size = static_cast<uint64_t>(sb.st_size);
        st.mtimeNs = static_cast<int64_t>(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    }
    return st;
}

// ---- text form ----

void appendQuoted(std::string& out, const uint8_t* p, size_t n) {
    // Backslash and quote get a backslash in front, and bytes outside printable ASCII become \x
    // and two digits: a line feed, 0x0a, is written as \x0a. A line break inside a name or text
    // therefore cannot split the value's line, which parse depends on.
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = p[i];
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Builds the whole file text. Keys come in map order and values in stored order, so the same tree
// gives the same text. Each value takes the most readable form that parseValue can turn back into
// the same bytes, with hex as the form that fits everything.
std::string serialise(const KeyMap& keys) {
    std::string out = "; host registry: one [key] line, then its values (\"name\"=type:data)\n";
    for (const auto& [folded, key] : keys) {
        out += "\n[" + key.path + "]\n";
        for (const Value& v : key.values) {
            appendQuoted(out, reinterpret_cast<const uint8_t*>(v.name.data()), v.name.size());
            out += '=';
            const auto& d = v.data;
            // True when the only zero byte is the last one. The bytes 'a','b',0 can be written as
            // sz:"ab", since parseValue adds the zero again; 'a','b' without a zero, or with a
            // zero in the middle, must go out as hex to keep the exact bytes.
            const bool cleanText =
                !d.empty() && d.back() == 0 && std::find(d.begin(), d.end() - 1, 0) == d.end() - 1;
            char buf[32];
            // A Dword of another length falls through to the hex form, which keeps its size. The
            // bytes are little-endian: 01 02 00 00 is written as dword:00000201.
            if (v.type == RegType::Dword && d.size() == 4) {
                const uint32_t x = d[0] | (d[1] << 8) | (d[2] << 16) | (uint32_t(d[3]) << 24);
                std::snprintf(buf, sizeof buf, "dword:%08x", x);
                out += buf;
            } else if (v.type == RegType::Sz && cleanText) {
                out += "sz:";
                appendQuoted(out, d.data(), d.size() - 1);
            } else {
                // Keeps the type as a decimal number, so types without a text form of their own
                // survive saving and loading.
                std::snprintf(buf, sizeof buf, "hex(%u):", static_cast<unsigned>(v.type));
                out += buf;
                for (size_t i = 0; i < d.size(); ++i) {
                    std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", d[i]);
                    out += buf;
                }
            }
            out += '\n';
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = foldChar(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a quoted text at s[i]; false when malformed.
bool readQuoted(std::string_view s, size_t& i, std::string& out) {
    // On success i ends just past the closing quote, so the caller can check what follows. On
    // failure both i and out may already have changed. A backslash before any character other than
    // x stands for that character itself.
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
        char c = s[i++];
        if (c == '\\') {
            if (i >= s.size()) return false;
            char e = s[i++];
            if (e == 'x') {
                if (i + 2 > s.size()) return false;
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else {
                out += e;
            }
        } else {
            out += c;
        }
        if (out.size() > kMaxValueBytes) return false;
    }
    if (i >= s.size()) return false;
    ++i;
    return true;
}

// Reverses one value line of serialise. A false result may leave v partly filled, so callers must
// drop it.
bool parseValue(std::string_view line, Value& v) {
    size_t i = 0;
    if (!readQuoted(line, i, v.name) || v.name.size() > kMaxNameLength || i >= line.size() || line[i] != '=')
        return false;
    std::string_view rest = line.substr(i + 1);
    if (rest.rfind("dword:", 0) == 0) {
        std::string_view h = rest.substr(6);
        // Exactly eight digits are needed, so x cannot overflow 32 bits.
        if (h.size() != 8) return false;
        uint32_t x = 0;
        for (char c : h) {
            int d = hexDigit(c);
            if (d < 0) return false;
            x = x * 16 + static_cast<uint32_t>(d);
        }
        v.type = RegType::Dword;
        v.data = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)};
        return true;
    }
    if (rest.rfind("sz:", 0) == 0) {
        std::string text;
        size_t j = 3;
        // Text left over after the closing quote makes the line malformed.
        if (!readQuoted(rest, j, text) || j != rest.size()) return false;
        v.type = RegType::Sz;
        v.data.assign(text.begin(), text.end());
        // Puts back the terminating zero that serialise leaves out of the sz form.
        v.data.push_back(0);
        return true;
    }
    if (rest.rfind("hex(", 0) == 0) {
        size_t close = rest.find("):");
        // "hex(" takes four characters, so a closing bracket at index 4 means there is no type
        // number.
        if (close == std::string_view::npos || close <= 4) return false;
        uint32_t type = 0;
        for (char c : rest.substr(4, close - 4)) {
            // The check comes before the multiplication: type is at most 100000 here, so the
            // result is at most 1000009 and cannot wrap.
            if (c < '0' || c > '9' || type > 100000) return false;
            type = type * 10 + static_cast<uint32_t>(c - '0');
        }
        std::string_view h = rest.substr(close + 2);
        v.type = static_cast<RegType>(type);
        v.data.clear();
        size_t k = 0;
        // Reads pairs of digits separated by commas: "0a,ff" gives the bytes 10 and 255. An empty
        // list is allowed and gives a value with no data.
        while (k < h.size()) {
            if (k + 2 > h.size()) return false;
            int hi = hexDigit(h[k]), lo = hexDigit(h[k + 1]);
            if (hi < 0 || lo < 0) return false;
            v.data.push_back(static_cast<uint8_t>(hi * 16 + lo));
            k += 2;
            if (k < h.size()) {
                if (h[k] != ',') return false;
                ++k;
            }
            if (v.data.size() > kMaxValueBytes) return false;
        }
        return true;
    }
    return false;
}

// Accepts a folded path that is one of the four roots or lies below one. The backslash in the
// comparison keeps a name that merely begins like a root from passing.
bool validKeyPath(std::string_view folded) {
    bool rootOk = false;
    for (const char* r : kRootNames) {
        const std::string fr = fold(r);
        if (folded == fr || folded.rfind(fr + "\\", 0) == 0) rootOk = true;
    }
    if (!rootOk) return false;
    // Components must be non-empty and short.
    size_t start = 0;
    // The comparison is <= so that a path ending in a backslash gets one more round, finds an
    // empty component there and is refused.
    while (start <= folded.size()) {
        size_t end = folded.find('\\', start);
        if (end == std::string_view::npos) end = folded.size();
        if (end == start || end - start > kMaxKeyComponent) return false;
        start = end + 1;
    }
    return true;
}

// Adds every missing level, so a key in the tree has its parents too: HKEY_CURRENT_USER\A\B adds
// the root, then A, then B. Levels already present keep their first spelling and their values.
void addKeyWithParents(KeyMap& keys, const std::string& path) {
    size_t pos = path.find('\\');
    while (true) {
        const std::string prefix = pos == std::string::npos ? path : path.substr(0, pos);
        const std::string f = fold(prefix);
        if (!keys.count(f)) keys[f].path = prefix;
        if (pos == std::string::npos) break;
        pos = path.find('\\', pos + 1);
    }
}

// Skips lines it cannot read instead of giving up, so one damaged line does not lose the rest of
// the file.
KeyMap parse(const std::string& text) {
    KeyMap keys;
    Key* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Cleared before the new key line is checked: the values below a malformed key line
            // are then skipped and do not land in the key before it.
            current = nullptr;
            if (line.size() < 3 || line.back() != ']') continue;
            std::string path(line.substr(1, line.size() - 2));
            if (!validKeyPath(fold(path))) continue;
            addKeyWithParents(keys, path);
            current = &keys[fold(path)];
            continue;
        }
        if (!current) continue;
        Value v;
        if (!parseValue(line, v)) continue;
        // When a name appears twice in a key, the later line wins but keeps the place of the
        // first. Names stay unique without regard to case, which findValue relies on.
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const Value& o) { return equalFolded(o.name, v.name); });
        if (it != current->values.end())
            *it = std::move(v);
        else
            current->values.push_back(std::move(v));
    }
    return keys;
}

// ---- file I/O ----

void loadLocked(RegState& s) {
    // Brings the tree up to date with the file and costs only a stat when nothing changed. A
    // reload replaces the tree, so pointers to keys or values taken earlier are no longer valid.
    chooseFileLocked(s);
    const FileStamp st = stampOf(s.file);
    if (st == s.loaded) return;
    // The stamp was taken before reading. If the file is replaced in between, the stored stamp is
    // the old one and the next call reads again.
    s.loaded = st;
    s.keys.clear();
    if (!st.exists) return;
    std::string text;
    if (FILE* f = std::fopen(s.file.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (64u << 20)) text.append(buf, n);
        std::fclose(f);
    }
    s.keys = parse(text);
}

// Creates each folder above the file, but not the last component: /a/b/registry.txt makes /a and
// then /a/b. The search starts at 1 to pass over a leading slash, and folders that exist already
// are fine.
bool makeParents(const std::string& file) {
    for (size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        const std::string dir = file.substr(0, pos);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes a complete temporary file beside the real one and renames it into place, so a reader sees
// either the old text or the new, never half of one. Being in the same folder keeps the rename
// within one file system.
bool saveLocked(RegState& s) {
    if (!makeParents(s.file)) return false;
    const std::string text = serialise(s.keys);
    // The process id keeps processes apart and the counter keeps saves within one process apart.
    const std::string temp =
        s.file + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_tempCounter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from done; an interrupted call
        // is simply tried again.
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), s.file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    detail::syncFolderOf(s.file);
    // Takes the stamp of the file just written, so the next loadLocked does not read back this
    // process's own change.
    s.loaded = stampOf(s.file);
    return true;
}

// Holds the cross-process lock of the registry file for one change.
class FileLock {
public:
    explicit FileLock(const std::string& file) {
        makeParents(file);
        // The lock sits on a separate file because saving replaces the registry file itself: a
        // lock on the old inode would not hold back a process that opens the new one.
        // Close-on-exec keeps a started program from holding the lock on.
        m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        // Closing the descriptor releases the lock. The lock file stays in place for the next
        // user.
        if (m_fd >= 0) ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

// Applies `change` to a fresh copy of the tree and stores it; the change is undone when the
// file cannot be written.
template <typename F>
RegStatus modifyLocked(RegState& s, F&& change) {
    chooseFileLocked(s);
    FileLock lock(s.file);
    // Under the lock, always read the file again: a stamp can repeat across quick renames.
    s.loaded = FileStamp{};
    // No real stamp matches this one: a missing file has inode 0, and an existing one has exists
    // set. loadLocked is thus forced to read, even when the file does not exist.
    s.loaded.ino = UINT64_MAX;
    loadLocked(s);
    // Copied after the reload, so undoing a failed save still keeps what other processes have
    // stored.
    KeyMap before = s.keys;
    RegStatus st = change();
    // A change that reports an error is not saved, and the tree is not restored either. A callback
    // must therefore make its checks before it alters anything.
    if (st != RegStatus::Success) return st;
    if (!saveLocked(s)) {
        s.keys = std::move(before);
        return RegStatus::WriteFault;
    }
    return RegStatus::Success;
}

// ---- handles ----

// Folded full path of a handle; false for an unknown handle.
bool handlePath(RegState& s, RegKey key, std::string& folded, uint32_t& access) {
    // Root handles are not in the handle map; their rights follow the current deny mode on each
    // call. In mode All a machine root has no rights, so keyFor refuses any request for one.
    if (key >= kHkeyClassesRoot && key <= kHkeyUsers) {
        folded = fold(kRootNames[key - kHkeyClassesRoot]);
        access = kKeyAllAccess;
        if (isMachineRoot(folded) && s.deny == RegDenyMode::ReadOnly) access = kKeyRead;
        if (isMachineRoot(folded) && s.deny == RegDenyMode::All) access = 0;
        return true;
    }
    auto it = s.handles.find(key);
    if (it == s.handles.end()) return false;
    folded = it->second.folded;
    access = it->second.access;
    return true;
}

bool rootKey(RegKey key) {
    return key >= kHkeyClassesRoot && key <= kHkeyUsers;
}

// Joins a parent path and a sub-key text into a folded full path and its display form.
bool joinPath(RegState& s, RegKey parent, std::string_view sub, std::string& folded, std::string& display) {
    uint32_t access;
    if (!handlePath(s, parent, folded, access)) return false;
    // The count check comes first because operator[] would add an empty key for a path that is
    // gone; the folded path then serves as the spelling.
    display = rootKey(parent)        ? std::string(kRootNames[parent - kHkeyClassesRoot])
              : s.keys.count(folded) ? s.keys[folded].path
                                     : folded;
    while (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
    if (!sub.empty()) {
        folded += "\\" + fold(sub);
        display += "\\" + std::string(sub);
    }
    return true;
}

// Checks the path against the deny mode only; the rights stored in a handle are checked by keyFor.
// In read-only mode a request with any bit of kWriteRights is refused, and the user roots are not
// restricted.
RegStatus checkAccess(RegState& s, const std::string& folded, uint32_t access) {
    if (!isMachineRoot(folded)) return RegStatus::Success;
    if (s.deny == RegDenyMode::All) return RegStatus::AccessDenied;
    if (s.deny == RegDenyMode::ReadOnly && (access & kWriteRights)) return RegStatus::AccessDenied;
    return RegStatus::Success;
}

RegKey newHandle(RegState& s, const std::string& folded, uint32_t access) {
    RegKey h = s.nextHandle++;
    // Starts over before reaching the root handles, since rootKey tells the two kinds apart by
    // number alone.
    if (s.nextHandle >= kHkeyClassesRoot) s.nextHandle = 0x100;
    s.handles[h] = Handle{folded, access};
    return h;
}

// The pointer is valid only until the key's values change or the tree is loaded again.
Value* findValue(Key& k, std::string_view name) {
    for (Value& v : k.values)
        if (equalFolded(v.name, name)) return &v;
    return nullptr;
}

// The key of a handle with the access needed, or an error.
RegStatus keyFor(RegState& s, RegKey key, uint32_t needed, Key*& out) {
    std::string folded;
    uint32_t access;
    if (!handlePath(s, key, folded, access)) return RegStatus::InvalidHandle;
    // Every needed bit must be present, not just one of them.
    if ((access & needed) != needed) return RegStatus::AccessDenied;
    // A root may have no entry yet when nothing is stored below it. Adding one in memory lets a
    // query on the root report a missing value and not a deleted key.
    if (rootKey(key) && !s.keys.count(folded)) s.keys[folded].path = kRootNames[key - kHkeyClassesRoot];
    auto it = s.keys.find(folded);
    // The handle is known but its key is gone, for example deleted by another process since it was
    // opened.
    if (it == s.keys.end()) return RegStatus::KeyDeleted;
    out = &it->second;
    return RegStatus::Success;
}

// Without a buffer it reports the size needed and succeeds. A buffer that is too small gets no
// data, only MoreData and the size: 4 offered for 10 bytes returns 10 in size. A buffer without a
// size is refused, as its length is unknown.
RegStatus copyOut(const Value& v, RegType* type, void* data, uint32_t* size) {
    if (type) *type = v.type;
    const uint32_t need = static_cast<uint32_t>(v.data.size());
    if (data) {
        if (!size) return RegStatus::InvalidParameter;
        if (*size < need) {
            *size = need;
            return RegStatus::MoreData;
        }
        if (need) std::memcpy(data, v.data.data(), need);
    }
    if (size) *size = need;
    return RegStatus::Success;
}

}  // namespace

// Opens the key or makes it with its missing parents. Only a key that is not in the tree goes
// through modifyLocked, so opening an existing one writes nothing.
RegStatus regCreateKey(RegKey parent, std::string_view subKey, uint32_t access, RegKey* out, bool* created) {
    if (!out || (!subKey.empty() && subKey[0] == '\\')) return RegStatus::InvalidParameter;
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    std::string folded, display;
    if (!joinPath(s, parent, subKey, folded, display)) return RegStatus::InvalidHandle;
    if (!validKeyPath(folded)) return RegStatus::InvalidParameter;
    if (RegStatus st = checkAccess(s, folded, access | kKeyCreateSubKey); st != RegStatus::Success) {
        // An existing key may still be opened for reading in read-only mode.
        if (!(s.deny == RegDenyMode::ReadOnly && s.keys.count(folded) && !(access & kWriteRights))) return st;
    }
    bool made = false;
    if (!s.keys.count(folded)) {
        RegStatus st = modifyLocked(s, [&] {
            // Looked up again after the reload: if another process made the key in the meantime,
            // created reports false.
            made = !s.keys.count(folded);
            addKeyWithParents(s.keys, display);
            return RegStatus::Success;
        });
        if (st != RegStatus::Success) return st;
    }
    if (created) *created = made;
    *out = newHandle(s, folded, access);
    return RegStatus::Success;
}

RegStatus regOpenKey(RegKey parent, std::string_view subKey, uint32_t access, RegKey* out) {
    if (!out || (!subKey.empty() && subKey[0] == '\\')) return RegStatus::InvalidParameter;
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    std::string folded, display;
    if (!joinPath(s, parent, subKey, folded, display)) return RegStatus::InvalidHandle;
    if (!validKeyPath(folded)) return RegStatus::FileNotFound;
    if (RegStatus st = checkAccess(s, folded, access); st != RegStatus::Success) return st;
    // Roots can be opened even when the tree has no entry for them.
    const bool isRoot = folded.find('\\') == std::string::npos;
    if (!isRoot && !s.keys.count(folded)) return RegStatus::FileNotFound;
    *out = newHandle(s, folded, access);
    return RegStatus::Success;
}

RegStatus regCloseKey(RegKey key) {
    if (rootKey(key)) return RegStatus::Success;
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    // Only the handle goes away; the key and its values are untouched.
    return s.handles.erase(key) ? RegStatus::Success : RegStatus::InvalidHandle;
}

RegStatus regSetValue(RegKey key, std::string_view name, RegType type, const void* data, uint32_t size) {
    if (size > kMaxValueBytes || name.size() > kMaxNameLength || (size && !data))
        return RegStatus::InvalidParameter;
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    chooseFileLocked(s);
    {
        // Checks the handle and its rights before the file lock is taken. The pointer is not used
        // further, because modifyLocked loads the tree again; the path is looked up afresh inside
        // the change.
        Key* k = nullptr;
        loadLocked(s);
        if (RegStatus st = keyFor(s, key, kKeySetValue, k); st != RegStatus::Success) return st;
    }
    std::string folded;
    uint32_t access;
    handlePath(s, key, folded, access);
    return modifyLocked(s, [&] {
        auto it = s.keys.find(folded);
        if (it == s.keys.end()) return RegStatus::KeyDeleted;  // removed by another process meanwhile
        Value v;
        v.name = std::string(name);
        v.type = type;
        v.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        if (Value* old = findValue(it->second, name)) {
            // Overwriting keeps the spelling under which the value was first stored, and its place
            // in the order.
            v.name = old->name;
            *old = std::move(v);
        } else {
            it->second.values.push_back(std::move(v));
        }
        return RegStatus::Success;
    });
}

RegStatus regQueryValue(RegKey key, std::string_view name, RegType* type, void* data, uint32_t* size) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    Key* k = nullptr;
    if (RegStatus st = keyFor(s, key, kKeyQueryValue, k); st != RegStatus::Success) return st;
    const Value* v = findValue(*k, name);
    if (!v) return RegStatus::FileNotFound;
    return copyOut(*v, type, data, size);
}

RegStatus regEnumValue(RegKey key, uint32_t index, std::string* name, RegType* type, void* data,
                       uint32_t* size) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    Key* k = nullptr;
    if (RegStatus st = keyFor(s, key, kKeyQueryValue, k); st != RegStatus::Success) return st;
    // Callers count up from 0 until this result. Deleting a value moves the later ones down by
    // one, so an index does not stay with its value.
    if (index >= k->values.size()) return RegStatus::NoMoreItems;
    const Value& v = k->values[index];
    if (name) *name = v.name;
    return copyOut(v, type, data, size);
}

RegStatus regDeleteValue(RegKey key, std::string_view name) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    Key* k = nullptr;
    if (RegStatus st = keyFor(s, key, kKeySetValue, k); st != RegStatus::Success) return st;
    // A missing name is answered here, without taking the file lock or writing the file. The
    // search is repeated inside the change because another process may have removed it by then.
    if (!findValue(*k, name)) return RegStatus::FileNotFound;
    std::string folded;
    uint32_t access;
    handlePath(s, key, folded, access);
    return modifyLocked(s, [&] {
        auto it = s.keys.find(folded);
        if (it == s.keys.end()) return RegStatus::KeyDeleted;
        auto& vals = it->second.values;
        auto v =
            std::find_if(vals.begin(), vals.end(), [&](const Value& o) { return equalFolded(o.name, name); });
        if (v == vals.end()) return RegStatus::FileNotFound;
        vals.erase(v);
        return RegStatus::Success;
    });
}

RegStatus regDeleteKey(RegKey parent, std::string_view subKey) {
    if (subKey.empty() || subKey[0] == '\\') return RegStatus::InvalidParameter;
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    loadLocked(s);
    std::string folded, display;
    if (!joinPath(s, parent, subKey, folded, display)) return RegStatus::InvalidHandle;
    if (RegStatus st = checkAccess(s, folded, 0x10000); st != RegStatus::Success) return st;
    return modifyLocked(s, [&] {
        auto it = s.keys.find(folded);
        if (it == s.keys.end()) return RegStatus::FileNotFound;
        auto next = std::next(it);
        if (next != s.keys.end() && next->first.rfind(folded + "\\", 0) == 0)
            return RegStatus::AccessDenied;  // it has sub-keys
        s.keys.erase(it);
        return RegStatus::Success;
    });
}

// Writes into an existing key only and fails when the key is absent; regCreateKey has to come
// first. Opening, setting and closing each take the mutex on their own, so other threads may run
// in between.
bool regWriteDword(RegKey root, std::string_view subKey, std::string_view name, uint32_t value) {
    RegKey k;
    if (regOpenKey(root, subKey, kKeyAllAccess, &k) != RegStatus::Success) return false;
    // Bytes are laid out lowest first by shifting, whatever the machine's byte order, to match
    // serialise and regReadDword.
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    const bool ok = regSetValue(k, name, RegType::Dword, b, 4) == RegStatus::Success;
    regCloseKey(k);
    return ok;
}

bool regWriteString(RegKey root, std::string_view subKey, std::string_view name, std::string_view text) {
    RegKey k;
    if (regOpenKey(root, subKey, kKeyAllAccess, &k) != RegStatus::Success) return false;
    // The view need not end in a zero, so a copy supplies one; the size passed below counts it.
    std::string z(text);
    const bool ok = regSetValue(k, name, RegType::Sz, z.c_str(), static_cast<uint32_t>(z.size() + 1)) ==
                    RegStatus::Success;
    regCloseKey(k);
    return ok;
}

bool regReadDword(RegKey root, std::string_view subKey, std::string_view name, uint32_t& value) {
    RegKey k;
    if (regOpenKey(root, subKey, kKeyRead, &k) != RegStatus::Success) return false;
    RegType type = RegType::None;
    uint8_t b[4] = {};
    uint32_t size = 4;
    const RegStatus st = regQueryValue(k, name, &type, b, &size);
    regCloseKey(k);
    // The size check matters because a value marked Dword may hold fewer than four bytes. A longer
    // one has already failed with MoreData.
    if (st != RegStatus::Success || type != RegType::Dword || size != 4) return false;
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
    return true;
}

// Succeeds only if the stored bytes fit the buffer; a longer text is refused and not cut.
bool regReadString(RegKey root, std::string_view subKey, std::string_view name, char* buffer,
                   uint32_t bufferSize) {
    if (!buffer || bufferSize == 0) return false;
    RegKey k;
    if (regOpenKey(root, subKey, kKeyRead, &k) != RegStatus::Success) return false;
    RegType type = RegType::None;
    uint32_t size = bufferSize;
    const RegStatus st = regQueryValue(k, name, &type, buffer, &size);
    regCloseKey(k);
    if (st != RegStatus::Success || type != RegType::Sz) return false;
    // Stored text may lack its terminating zero. Three bytes in a buffer of 8 get a zero at index
    // 3; if the data fills the buffer, its last byte is replaced by the zero.
    if (size == 0 || buffer[size - 1] != 0) buffer[size < bufferSize ? size : bufferSize - 1] = 0;
    return true;
}

void setRegistryDenied(RegDenyMode mode) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    // Makes sure the environment has been read first, so that the mode given here is not
    // overwritten by it later.
    chooseFileLocked(s);
    s.deny = mode;
}

void setRegistryProgram(std::string_view program) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    s.program = std::string(program);
    // The program name is part of the default path, so a path already chosen must be worked out
    // again and the tree dropped. A file named by the environment does not depend on the program
    // and stays.
    if (s.fileChosen && !std::getenv("HOST_REGISTRY_FILE")) {
        s.fileChosen = false;
        s.loaded = FileStamp{};
        s.keys.clear();
    }
}

void setRegistryFile(const std::string& path) {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    s.fileChosen = false;
    chooseFileLocked(s);
    // An empty path goes back to the choice from the environment or the default, which the call
    // above has just worked out.
    if (!path.empty()) s.file = path;
    // The stamp and tree belong to the former file and must go together: a kept stamp could make
    // loadLocked skip reading, and kept keys would be saved into the new file.
    s.loaded = FileStamp{};
    s.keys.clear();
    loadLocked(s);
}

std::string registryFile() {
    RegState& s = reg();
    std::lock_guard<std::mutex> lk(s.m);
    chooseFileLocked(s);
    return s.file;
}

}  // namespace host
