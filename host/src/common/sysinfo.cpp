// System facts: configured Windows version and language, memory, threads, processor, the
// single-instance lock, priorities and calendar time.
#include "host/sysinfo.h"

#include "ui_internal.h"

#include <dirent.h>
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
#include <csignal>
#include <ctime>
#include <mutex>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace host {

namespace {

struct SysState {
    std::mutex m;
    std::optional<OsVersion> version;
    std::optional<uint16_t> langId;
    uint64_t totalPhys = 0, availPhys = 0, availVirtual = 0;
    std::optional<SystemTime> fixedTime;
    bool timeFromEnvRead = false;
    PriorityClass priority = PriorityClass::Normal;
};

SysState& sys() {
    static SysState* s = new SysState;
    return *s;
}

uint64_t envBytes(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] ? std::strtoull(v, nullptr, 0) : 0;
}

uint32_t clamp32(uint64_t v) {
    return static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFFull));
}

// A "Key: N kB" line of a /proc file, in bytes.
uint64_t procKb(const char* file, const char* key) {
    FILE* f = std::fopen(file, "r");
    if (!f) return 0;
    char line[256];
    uint64_t result = 0;
    const size_t klen = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, klen) == 0 && line[klen] == ':') {
            result = std::strtoull(line + klen + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return result;
}

uint16_t dayOfWeek(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    timegm(&t);
    return static_cast<uint16_t>(t.tm_wday);
}

SystemTime fromTm(const std::tm& t, int ms) {
    SystemTime st;
    st.year = static_cast<uint16_t>(t.tm_year + 1900);
    st.month = static_cast<uint16_t>(t.tm_mon + 1);
    st.dayOfWeek = static_cast<uint16_t>(t.tm_wday);
    st.day = static_cast<uint16_t>(t.tm_mday);
    st.hour = static_cast<uint16_t>(t.tm_hour);
    st.minute = static_cast<uint16_t>(t.tm_min);
    st.second = static_cast<uint16_t>(t.tm_sec);
    st.milliseconds = static_cast<uint16_t>(ms);
    return st;
}

void readTimeFromEnvLocked(SysState& s) {
    if (s.timeFromEnvRead) return;
    s.timeFromEnvRead = true;
    const char* v = std::getenv("HOST_LOCAL_TIME");
    int y, mo, d, h, mi, se;
    if (v && std::sscanf(v, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se) == 6 && y >= 1601 && y <= 30827 &&
        mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && se >= 0 &&
        se < 60) {
        SystemTime t;
        t.year = static_cast<uint16_t>(y);
        t.month = static_cast<uint16_t>(mo);
        t.day = static_cast<uint16_t>(d);
        t.hour = static_cast<uint16_t>(h);
        t.minute = static_cast<uint16_t>(mi);
        t.second = static_cast<uint16_t>(se);
        t.dayOfWeek = dayOfWeek(y, mo, d);
        s.fixedTime = t;
    }
}

}  // namespace

// ---- operating system ----

OsVersion osVersion() {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    if (!s.version) {
        OsVersion v;
        unsigned p, a, b, c;
        if (const char* e = std::getenv("HOST_WINVER");
            e && std::sscanf(e, "%u.%u.%u.%u", &p, &a, &b, &c) == 4) {
            v.platformId = p;
            v.major = a;
            v.minor = b;
            v.build = c;
        }
        s.version = v;
    }
    return *s.version;
}

void setOsVersion(const OsVersion& v) {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    s.version = v;
}

uint16_t systemDefaultLangId() {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    if (!s.langId) {
        uint16_t id = 0x0409;
        if (const char* e = std::getenv("HOST_LANGID"); e && e[0]) {
            unsigned long v = std::strtoul(e, nullptr, 0);
            if (v > 0 && v <= 0xFFFF) id = static_cast<uint16_t>(v);
        }
        s.langId = id;
    }
    return *s.langId;
}

void setSystemDefaultLangId(uint16_t langId) {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    s.langId = langId;
}

// ---- memory ----

MemoryStatus memoryStatus() {
    uint64_t totalPhys = procKb("/proc/meminfo", "MemTotal");
    uint64_t availPhys = procKb("/proc/meminfo", "MemAvailable");
    const uint64_t totalSwap = procKb("/proc/meminfo", "SwapTotal");
    const uint64_t freeSwap = procKb("/proc/meminfo", "SwapFree");
    // A 64-bit process (and a sanitizer build above all) reserves far more address space than
    // it uses; what it holds resident is the fair stand-in for a 32-bit program's usage.
    const uint64_t used = procKb("/proc/self/status", "VmRSS");
    constexpr uint64_t kUserSpace = 0x7FFE0000ull;  // a 32-bit program's 2 GB less the guard pages
    uint64_t availVirtual = used < kUserSpace ? kUserSpace - used : 0;

    if (uint64_t v = envBytes("HOST_MEM_TOTAL_PHYS")) totalPhys = v;
    if (uint64_t v = envBytes("HOST_MEM_AVAIL_PHYS")) availPhys = v;
    if (uint64_t v = envBytes("HOST_MEM_AVAIL_VIRTUAL")) availVirtual = v;
    {
        SysState& s = sys();
        std::lock_guard<std::mutex> lk(s.m);
        if (s.totalPhys) totalPhys = s.totalPhys;
        if (s.availPhys) availPhys = s.availPhys;
        if (s.availVirtual) availVirtual = s.availVirtual;
    }
    availPhys = std::min(availPhys, totalPhys);

    MemoryStatus m;
    m.totalPhys = clamp32(totalPhys);
    m.availPhys = clamp32(availPhys);
    m.memoryLoad = totalPhys ? static_cast<uint32_t>(100 - availPhys * 100 / totalPhys) : 0;
    m.totalPageFile = clamp32(totalPhys + totalSwap);
    m.availPageFile = clamp32(availPhys + freeSwap);
    m.totalVirtual = static_cast<uint32_t>(kUserSpace);
    m.availVirtual = clamp32(availVirtual);
    return m;
}

void setMemoryOverride(uint64_t totalPhys, uint64_t availPhys, uint64_t availVirtual) {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    s.totalPhys = totalPhys;
    s.availPhys = availPhys;
    s.availVirtual = availVirtual;
}

// ---- process ----

int processThreadCount() {
    int count = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++count;
        ::closedir(d);
    }
    return count > 0 ? count : 1;
}

ProcessorInfo processorInfo() {
    ProcessorInfo info;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        info.family = (eax >> 8) & 0xF;
        info.mmx = (edx >> 23) & 1;
        info.sse = (edx >> 25) & 1;
        info.sse2 = (edx >> 26) & 1;
    }
#endif
    if (const char* e = std::getenv("HOST_CPU_MMX"); e && (e[0] == '0' || e[0] == '1'))
        info.mmx = e[0] == '1';
    return info;
}

bool setPriorityClass(PriorityClass c) {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    s.priority = c;
    return true;
}

PriorityClass priorityClass() {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    return s.priority;
}

bool setThreadPriority(ThreadPriority) {
    return true;
}

namespace {

// The held lock's name for the signal handler and the hard quit, which run no destructors:
// a run ended with Ctrl+C or a kill leaves no lock file behind.
char g_heldLock[4096];
std::atomic<bool> g_lockHeld{false};

void endOnSignal(int sig) {
    detail::removeHeldInstanceLock();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void holdLock(const std::string& path) {
    if (path.size() >= sizeof g_heldLock) return;
    std::memcpy(g_heldLock, path.c_str(), path.size() + 1);
    g_lockHeld = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A handler the program or a test put there stays.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
            struct sigaction act {};
            act.sa_handler = endOnSignal;
            sigemptyset(&act.sa_mask);
            ::sigaction(sig, &act, nullptr);
        }
    }
}

}  // namespace

void detail::removeHeldInstanceLock() {
    if (g_lockHeld.exchange(false)) ::unlink(g_heldLock);
}

InstanceGuard::~InstanceGuard() {
    if (m_fd < 0) return;
    if (g_lockHeld && m_path == g_heldLock) g_lockHeld = false;
    // Removed while still locked; a process that opened it meanwhile sees it gone and retries.
    if (!m_path.empty()) ::unlink(m_path.c_str());
    ::close(m_fd);
}

std::unique_ptr<InstanceGuard> acquireInstance(const std::string& name) {
    std::string dir;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0])
        dir = r;
    else
        dir = "/tmp";
    std::string safe;
    for (char c : name) safe += (c == '/' || c == '\0') ? '_' : c;
    const std::string path = dir + "/" + safe + "." + std::to_string(::getuid()) + ".lock";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return std::make_unique<InstanceGuard>(-1, false);  // cannot tell: let the program run
        int r;
        while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (r != 0) {
            ::close(fd);
            return std::make_unique<InstanceGuard>(-1, true);
        }
        // The lock counts only on the file the name still gives: the last holder may have
        // removed it between our open and our lock.
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            holdLock(path);
            return std::make_unique<InstanceGuard>(fd, false, path);
        }
        ::close(fd);
    }
    return std::make_unique<InstanceGuard>(-1, false);
}

// ---- calendar time ----

SystemTime localTime() {
    {
        SysState& s = sys();
        std::lock_guard<std::mutex> lk(s.m);
        readTimeFromEnvLocked(s);
        if (s.fixedTime) return *s.fixedTime;
    }
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    const time_t secs = ts.tv_sec;
    ::localtime_r(&secs, &t);
    return fromTm(t, static_cast<int>(ts.tv_nsec / 1000000));
}

void setFixedLocalTime(const SystemTime* t) {
    SysState& s = sys();
    std::lock_guard<std::mutex> lk(s.m);
    s.timeFromEnvRead = true;
    if (t) {
        SystemTime f = *t;
        f.dayOfWeek = dayOfWeek(f.year, f.month, f.day);
        s.fixedTime = f;
    } else {
        s.fixedTime.reset();
    }
}

int64_t wallSeconds() {
    {
        SysState& s = sys();
        std::lock_guard<std::mutex> lk(s.m);
        readTimeFromEnvLocked(s);
        if (s.fixedTime) {
            std::tm t{};
            t.tm_year = s.fixedTime->year - 1900;
            t.tm_mon = s.fixedTime->month - 1;
            t.tm_mday = s.fixedTime->day;
            t.tm_hour = s.fixedTime->hour;
            t.tm_min = s.fixedTime->minute;
            t.tm_sec = s.fixedTime->second;
            t.tm_isdst = -1;
            return static_cast<int64_t>(std::mktime(&t));
        }
    }
    return static_cast<int64_t>(std::time(nullptr));
}

SystemTime fileTimeToLocal(uint64_t fileTime) {
    const uint64_t units = fileTime % 10000000ull;
    const int64_t secs = static_cast<int64_t>(fileTime / 10000000ull) - 11644473600ll;
    const time_t t = static_cast<time_t>(secs);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return fromTm(tm, static_cast<int>(units / 10000));
}

std::string shortDate(const SystemTime& t) {
    char buf[32];
    switch (systemDefaultLangId()) {
        case 0x0407:  // German (Germany)
        case 0x0807:
        case 0x0c07:
            std::snprintf(buf, sizeof buf, "%02u.%02u.%04u", t.day, t.month, t.year);
            break;
        case 0x0809:  // English (United Kingdom)
        case 0x040c:  // French (France)
            std::snprintf(buf, sizeof buf, "%02u/%02u/%04u", t.day, t.month, t.year);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%u/%u/%04u", t.month, t.day, t.year);
            break;
    }
    return buf;
}

}  // namespace host
