// System facts, the single-instance lock, calendar time and the log filter.
#include "host/sysinfo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/log.h"

namespace {

TEST(SysInfo, ConfiguredVersionLanguageAndMemory) {
    const host::OsVersion v = host::osVersion();
    EXPECT_EQ(v.platformId, 2u);
    EXPECT_GE(v.major, 5u) << "the default must pass the start-up check";
    host::setOsVersion({1, 4, 10, 1998});
    EXPECT_EQ(host::osVersion().platformId, 1u);
    host::setOsVersion(v);

    EXPECT_EQ(host::systemDefaultLangId(), 0x0409);
    host::setSystemDefaultLangId(0x0407);
    EXPECT_EQ(host::systemDefaultLangId() & 0x3FF, 7);
    host::setSystemDefaultLangId(0x0409);

    const host::MemoryStatus real = host::memoryStatus();
    EXPECT_GT(real.totalPhys, 0u);
    EXPECT_LE(real.availPhys, real.totalPhys);
    EXPECT_GT(real.availVirtual, 52428799u);
    EXPECT_LE(real.availVirtual, real.totalVirtual);

    host::setMemoryOverride(25165823, 1000, 52428799);
    const host::MemoryStatus m = host::memoryStatus();
    EXPECT_EQ(m.totalPhys, 25165823u);
    EXPECT_EQ(m.availPhys, 1000u);
    EXPECT_EQ(m.availVirtual, 52428799u);
    host::setMemoryOverride(8ull << 30, 6ull << 30, 0);
    EXPECT_EQ(host::memoryStatus().totalPhys, 0xFFFFFFFFu) << "32-bit fields saturate";
    host::setMemoryOverride(0, 0, 0);
}

TEST(SysInfo, ThreadCountFollowsTheProcess) {
    const int before = host::processThreadCount();
    EXPECT_GE(before, 1);
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            ++started;
            std::unique_lock<std::mutex> lk(m);
            cv.wait(lk, [&] { return release; });
        });
    while (started < 3) std::this_thread::yield();
    EXPECT_EQ(host::processThreadCount(), before + 3);
    {
        std::lock_guard<std::mutex> lk(m);
        release = true;
    }
    cv.notify_all();
    for (auto& t : threads) t.join();
    EXPECT_EQ(host::processThreadCount(), before);
}

TEST(SysInfo, ProcessorAndPriorities) {
    const host::ProcessorInfo p = host::processorInfo();
    EXPECT_GT(p.family, 0u);
    setenv("HOST_CPU_MMX", "0", 1);
    EXPECT_FALSE(host::processorInfo().mmx);
    setenv("HOST_CPU_MMX", "1", 1);
    EXPECT_TRUE(host::processorInfo().mmx);
    unsetenv("HOST_CPU_MMX");

    EXPECT_TRUE(host::setPriorityClass(host::PriorityClass::Idle));
    EXPECT_EQ(host::priorityClass(), host::PriorityClass::Idle);
    EXPECT_TRUE(host::setPriorityClass(host::PriorityClass::Normal));
    EXPECT_TRUE(host::setThreadPriority(host::ThreadPriority::Highest));
}

TEST(SysInfo, SingleInstanceGuard) {
    const std::string name = "HostTestMap" + std::to_string(::getpid());
    auto first = host::acquireInstance(name);
    EXPECT_FALSE(first->alreadyExisted());
    auto second = host::acquireInstance(name);
    EXPECT_TRUE(second->alreadyExisted());
    auto other = host::acquireInstance(name + "x");
    EXPECT_FALSE(other->alreadyExisted());
    first.reset();
    second.reset();
    auto third = host::acquireInstance(name);
    EXPECT_FALSE(third->alreadyExisted()) << "released with its holder";
}

TEST(SysInfo, ALockHolderEndedByASignalLeavesNoLockFile) {
    const std::string dir = ::testing::TempDir();
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const std::string name = "HostSignalMap" + std::to_string(::getpid()) + "_" + std::to_string(sig);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
            auto guard = host::acquireInstance(name);
            const char held = guard->alreadyExisted() ? 'n' : 'y';
            if (::write(ready[1], &held, 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(held, 'y');
        std::string file = dir;
        if (!file.empty() && file.back() != '/') file += '/';
        file += name + "." + std::to_string(::getuid()) + ".lock";
        EXPECT_EQ(::access(file.c_str(), F_OK), 0) << file;
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "the signal still ends the process";
        EXPECT_NE(::access(file.c_str(), F_OK), 0) << file;
    }
}

TEST(SysInfo, CalendarTimeAndShortDates) {
    setenv("TZ", "UTC", 1);
    tzset();
    host::SystemTime t;
    t.year = 1999;
    t.month = 12;
    t.day = 5;
    t.hour = 13;
    t.minute = 4;
    t.second = 5;
    host::setFixedLocalTime(&t);
    const host::SystemTime now = host::localTime();
    EXPECT_EQ(now.year, 1999);
    EXPECT_EQ(now.dayOfWeek, 0) << "5 December 1999 was a Sunday";
    EXPECT_EQ(host::wallSeconds(), 944399045);
    host::setFixedLocalTime(nullptr);
    EXPECT_GE(host::localTime().year, 2024);

    // 1999-12-05 13:04:05.250 UTC as a FILETIME.
    const uint64_t ft = (944399045ull + 11644473600ull) * 10000000ull + 2500000ull;
    const host::SystemTime f = host::fileTimeToLocal(ft);
    EXPECT_EQ(f.year, 1999);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 5);
    EXPECT_EQ(f.hour, 13);
    EXPECT_EQ(f.milliseconds, 250);

    struct Case {
        uint16_t lang;
        const char* text;
    } cases[] = {
        {0x0409, "12/5/1999"}, {0x0407, "05.12.1999"}, {0x0809, "05/12/1999"}, {0x0411, "12/5/1999"}};
    for (const Case& c : cases) {
        host::setSystemDefaultLangId(c.lang);
        EXPECT_EQ(host::shortDate(f), c.text) << std::hex << c.lang;
    }
    host::setSystemDefaultLangId(0x0409);
}

std::vector<std::string> g_lines;
void collect(const char* line) {
    g_lines.push_back(line);
}

TEST(Log, QuietUnlessEnabledByChannelAndLevel) {
    host::setLogSink(collect);
    host::setLogSpec("");
    g_lines.clear();
    HOST_LOG("files", Error, "hidden %d", 1);
    EXPECT_TRUE(g_lines.empty());

    host::setLogSpec("files:debug,registry:1,*:error,bad:nonsense");
    int evaluated = 0;
    HOST_LOG("files", Debug, "opened %s", "a.txt");
    HOST_LOG("files", Trace, "too fine %d", ++evaluated);
    HOST_LOG("registry", Warning, "written");
    HOST_LOG("registry", Info, "not shown");
    HOST_LOG("display", Error, "any channel at error");
    HOST_LOG("display", Warning, "but not warnings");
    host::debugOutput("Unable to resolve string height.\n");
    EXPECT_EQ(evaluated, 0) << "arguments of disabled lines are not evaluated";
    EXPECT_EQ(g_lines, (std::vector<std::string>{"[files] opened a.txt\n", "[registry] written\n",
                                                 "[display] any channel at error\n"}));
    host::setLogSpec("debug:info");
    host::debugOutput("Unable to resolve string height.\n");
    EXPECT_EQ(g_lines.back(), "[debug] Unable to resolve string height.\n");
    host::setLogSpec(nullptr);
    host::setLogSink(nullptr);
}

}  // namespace
