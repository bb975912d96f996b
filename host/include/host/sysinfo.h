// Stands in for the Windows system queries: GetVersionEx, GlobalMemoryStatus,
// GetSystemDefaultLangID, the tool-help thread snapshot, CPUID, the named file mapping used
// as a single-instance guard, SetPriorityClass/SetThreadPriority, GetLocalTime,
// FileTimeToSystemTime and GetDateFormat.
//
// Every fact that a program checks at start-up can be set by a test, either in process
// (the set* calls) or through the environment:
//   HOST_WINVER      "platform.major.minor.build", platform 0 Win32s, 1 Windows 95/98,
//                    2 NT; default "2.5.1.2600" (an NT 5 system, which the programs accept)
//   HOST_LANGID      the system default language id, decimal or 0x hex; default 0x0409
//                    (English, United States); 0x0407 is German
//   HOST_MEM_TOTAL_PHYS, HOST_MEM_AVAIL_PHYS, HOST_MEM_AVAIL_VIRTUAL   bytes
//   HOST_CPU_MMX     0 or 1: what the processor test reports for MMX
//   HOST_LOCAL_TIME  "YYYY-MM-DD HH:MM:SS": a fixed local time (otherwise the real one)
// Memory figures are those a 32-bit program sees: each field saturates at 0xFFFFFFFF, and the
// virtual address space is 2 GB less what the process holds resident.
//
// Threads: any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace host {

// ---- operating system ----

/// OSVERSIONINFO's fields. platformId: 0 Win32s, 1 Windows 95/98/Me, 2 NT.
struct OsVersion {
    uint32_t platformId = 2;
    uint32_t major = 5;
    uint32_t minor = 1;
    uint32_t build = 2600;
};
OsVersion osVersion();
void setOsVersion(const OsVersion& v);

/// GetSystemDefaultLangID. The primary language is the low 10 bits (7 = German, 9 = English).
uint16_t systemDefaultLangId();
void setSystemDefaultLangId(uint16_t langId);

// ---- memory ----

/// MEMORYSTATUS (GlobalMemoryStatus), in bytes.
struct MemoryStatus {
    uint32_t memoryLoad = 0;  ///< percent in use
    uint32_t totalPhys = 0;
    uint32_t availPhys = 0;
    uint32_t totalPageFile = 0;
    uint32_t availPageFile = 0;
    uint32_t totalVirtual = 0;
    uint32_t availVirtual = 0;
};
MemoryStatus memoryStatus();
/// Fixes figures for tests (0 = use the machine's or the environment's figure).
void setMemoryOverride(uint64_t totalPhys, uint64_t availPhys, uint64_t availVirtual);

// ---- process ----

/// Threads of this process right now (the tool-help thread snapshot's count).
int processThreadCount();

/// What the processor reports; `family` as CPUID function 1 gives it (6 on modern machines).
struct ProcessorInfo {
    uint32_t family = 6;
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
};
ProcessorInfo processorInfo();

/// Process and thread priorities: accepted and remembered, with no effect on the host.
enum class PriorityClass { Idle, Normal, High, Realtime };
enum class ThreadPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
bool setPriorityClass(PriorityClass c);
PriorityClass priorityClass();
bool setThreadPriority(ThreadPriority p);

/// Holds the single-instance lock of one name (in place of a named file mapping): a lock file
/// in $XDG_RUNTIME_DIR (or /tmp), held while the object lives. `alreadyExisted()` is the
/// ERROR_ALREADY_EXISTS the programs test: another holder, in this or another process, has it.
class InstanceGuard {
public:
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    bool alreadyExisted() const { return m_existed; }

    InstanceGuard(int fd, bool existed, std::string path = {})
        : m_fd(fd), m_existed(existed), m_path(std::move(path)) {}

private:
    int m_fd;
    bool m_existed;
    std::string m_path;  ///< the lock file, removed by its holder at the end
};
/// Takes the lock `name` ("QuellatroMap"); never null.
std::unique_ptr<InstanceGuard> acquireInstance(const std::string& name);

// ---- calendar time ----

/// SYSTEMTIME.
struct SystemTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};
/// GetLocalTime (or the fixed time).
SystemTime localTime();
void setFixedLocalTime(const SystemTime* t);  ///< nullptr returns to the real time
/// time(): seconds since 1970, consistent with the fixed local time when one is set.
int64_t wallSeconds();
/// A FILETIME (100 ns since 1601 UTC) as local calendar time (FileTimeToLocalFileTime +
/// FileTimeToSystemTime), using the TZ of the process.
SystemTime fileTimeToLocal(uint64_t fileTime);
/// GetDateFormat(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE) for the system language:
/// "12/5/1999" (English, US), "05.12.1999" (German), "05/12/1999" (English UK, French).
std::string shortDate(const SystemTime& t);

}  // namespace host
