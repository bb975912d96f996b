// A started program on the headless backend: its entry runs on its own thread while the main
// thread keeps the virtual clock (HOST_VIRTUAL_CLOCK=1) and plays the input script
// (HOST_INPUT_SCRIPT).
//
// On the virtual clock, time moves only while every thread of the program sleeps: the main
// thread then moves it on to the earliest deadline of a host wait, a timer or the script's next
// timed event. A thread sleeps when the kernel says so (Linux: state S in /proc/self/task), so
// a program busy drawing or loading keeps the clock still however long it takes, and a run is
// the same on a fast and on a slow machine.
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/clock_internal.h"
#include "common/log_internal.h"
#include "common/ui_internal.h"
#include "host/app.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/log.h"
#include "input_script.h"
#include "program_run.h"

namespace host::detail {

namespace {

// Where the virtual clock starts: far from 0, so that a program's "no time yet" is never now.
constexpr uint32_t kVirtualStart = 1000;

// The kernel's state letter of one thread from its stat file: 'R' running or runnable, 'S'
// asleep, 'D' in I/O; 'X' when it cannot be read (the thread is gone).
char stateOf(int fd) {
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return 'X';
    buffer[n] = 0;
    // "tid (name) S ...": the name may hold spaces and parentheses; the state follows the last ')'.
    const char* close = std::strrchr(buffer, ')');
    return close && close[1] == ' ' ? close[2] : 'X';
}

int openStat(const char* tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", tid);
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

// The threads' list and stat files, kept open by each thread that looks at them (the clock's
// keeper and the pollers): every look reads them again from their start, which costs a fraction
// of opening them anew, and a look comes every millisecond of a run.
class ThreadStates {
public:
    ~ThreadStates() { reset(); }

    // The state of thread `tid` (its name in /proc/self/task).
    char state(long id, const char* tid) {
        if (m_pid != ::getpid()) reset();  // a forked copy sees other threads
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i].id != id) continue;
            const char st = stateOf(m_files[i].fd);
            if (st != 'X') return st;
            // Gone, or its number now names a newer thread: the name is opened again below.
            ::close(m_files[i].fd);
            m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        const int fd = openStat(tid);
        if (fd < 0) return 'X';  // gone meanwhile
        const char st = stateOf(fd);
        if (st == 'X') {
            ::close(fd);
            return st;
        }
        m_files.push_back(File{id, fd});
        return st;
    }

    // The list from its start; nullptr when /proc cannot be read.
    DIR* list() {
        if (m_pid != ::getpid()) reset();
        if (!m_dir) {
            m_dir = ::opendir("/proc/self/task");
            m_pid = ::getpid();
        } else {
            ::rewinddir(m_dir);
        }
        return m_dir;
    }

private:
    struct File {
        long id;
        int fd;
    };

    void reset() {
        for (const File& f : m_files) ::close(f.fd);
        m_files.clear();
        if (m_dir) ::closedir(m_dir);
        m_dir = nullptr;
        m_pid = ::getpid();
    }

    std::vector<File> m_files;
    DIR* m_dir = nullptr;
    pid_t m_pid = ::getpid();
};

// The thread that keeps the clock, which never counts as the program's.
std::atomic<long> g_keeper{0};

// True when every thread of the process but the caller and the clock's keeper sleeps.
bool othersAsleep() {
    static thread_local ThreadStates threads;
    const long self = ::syscall(SYS_gettid);
    const long keeper = g_keeper.load();
    DIR* d = threads.list();
    if (!d) return true;
    while (dirent* e = ::readdir(d)) {
        const long tid = std::atol(e->d_name);
        if (e->d_name[0] == '.' || tid == self || tid == keeper) continue;
        const char state = threads.state(tid, e->d_name);
        if (state != 'S' && state != 'X' && state != 'Z' && state != 'T' && state != 't') return false;
    }
    return true;
}

// How many of the program's threads are inside a poll's step. Such a thread moves the clock
// itself, and while it waits there for the others it looks asleep too.
std::atomic<int> g_polling{0};

// Asleep twice in a row, so that a thread caught between two waits is not taken for idle.
bool programIdle() {
    if (g_polling.load() > 0 || !othersAsleep()) return false;
    std::this_thread::yield();
    return othersAsleep() && g_polling.load() == 0;  // a poller counts once it is in its step
}

bool readScript(const char* path, std::vector<ScriptEvent>& events) {
    std::ifstream in(path, std::ios::binary);
    const char* name = appConfig().name.c_str();
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the input script %s\n", name, path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseInputScript(text.str(), events, error)) {
        std::fprintf(stderr, "%s: input script %s, %s\n", name, path, error.c_str());
        return false;
    }
    return true;
}

bool envOn(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

// The script being played and the clock it plays on, shared by the main thread and the
// program's polls.
struct Player {
    std::mutex m;
    std::vector<ScriptEvent> script;
    size_t next = 0;
    uint64_t start = 0;
    uint64_t lastPlayed = 0;  ///< when the previous event was played
    bool virtualTime = false;
    // The log line the next event waits for; its own lock, since playing an event logs.
    std::mutex seenM;
    std::string seenWanted;
    bool seenMatched = false;

    // When a timed event falls due (UINT64_MAX for one waiting for a frame).
    uint64_t dueTime(const ScriptEvent& e) const {
        switch (e.when) {
            case ScriptEvent::When::Time:
                return start + e.at;
            case ScriptEvent::When::After:
                return lastPlayed + e.at;
            case ScriptEvent::When::Frame:
            case ScriptEvent::When::Seen:
                break;
        }
        return UINT64_MAX;
    }

    // Makes the lines written from now on count for script[i] when it waits for one.
    void watchFor(size_t i) {
        std::lock_guard lk(seenM);
        seenWanted = i < script.size() && script[i].when == ScriptEvent::When::Seen ? script[i].seen : "";
        seenMatched = false;
    }

    bool seenDue() {
        std::lock_guard lk(seenM);
        return seenMatched;
    }

    // Every log line written passes here (on any thread, under the log's lock).
    void noteLine(const char* line) {
        std::lock_guard lk(seenM);
        if (!seenWanted.empty() && !seenMatched && std::strstr(line, seenWanted.c_str())) seenMatched = true;
    }

    bool finished() {
        std::lock_guard lk(m);
        return next == script.size();
    }

    // Plays every event that is due, in order; true when one was.
    bool playDue() {
        std::lock_guard lk(m);
        bool played = false;
        while (next < script.size()) {
            const ScriptEvent& e = script[next];
            const bool due = e.when == ScriptEvent::When::Frame ? headless::presentedFrames() >= e.at
                             : e.when == ScriptEvent::When::Seen ? seenDue()
                                                                 : tickCount64() >= dueTime(e);
            if (!due) break;
            // What playing this event makes the program write already counts for the next.
            watchFor(next + 1);
            // Tests find the picture a player saw before each action by the frame count.
            HOST_LOG("input", Debug, "line %d played after frame %u", e.line, headless::presentedFrames());
            playScriptEvent(e);
            lastPlayed = tickCount64();
            ++next;
            played = true;
        }
        return played;
    }

    // The time the next timed event falls due, or UINT64_MAX.
    uint64_t nextEventTime() {
        std::lock_guard lk(m);
        return next < script.size() ? dueTime(script[next]) : UINT64_MAX;
    }
};

Player g_player;

// Waits until every other thread of the program sleeps. A thread that never sleeps (one that
// spins) is given up on after a few seconds of real time, so that the run still goes on.
void awaitOthersAsleep() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; !othersAsleep(); ++i) {
        if (i < 200) {
            std::this_thread::yield();
            continue;
        }
        if (std::chrono::steady_clock::now() > until) return;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// A poll that found nothing to do: a millisecond passes, and what falls due then is played.
// What the other threads were doing is finished before the screen is taken and before time
// moves, and the threads the step wakes run before the poller goes on, as they would have run
// during the millisecond: on a loaded machine as on an idle one, every thread's work falls at
// the same point of the poller's.
void pollWithoutWork() {
    struct Polling {
        Polling() { ++g_polling; }
        ~Polling() { --g_polling; }
    } polling;
    awaitOthersAsleep();
    presentChangedScreen();
    if (stepVirtualClockTo(tickCount64() + 1) > 0) awaitOthersAsleep();
    g_player.playDue();
}

}  // namespace

bool inputScriptEnded() { return g_player.virtualTime && g_player.finished(); }

int runProgramThread(std::function<int()> programMain) {
    Player& p = g_player;
    {
        std::lock_guard lk(p.m);
        p.script.clear();
        p.next = 0;
    }
    if (const char* path = std::getenv("HOST_INPUT_SCRIPT"); path && *path) {
        std::vector<ScriptEvent> script;
        if (!readScript(path, script)) return 2;
        std::lock_guard lk(p.m);
        p.script = std::move(script);
    }
    p.watchFor(0);
    setLogObserver([](const char* line) { g_player.noteLine(line); });
    p.virtualTime = envOn("HOST_VIRTUAL_CLOCK");
    std::unique_ptr<VirtualClock> clock;
    if (p.virtualTime) {
        g_keeper = ::syscall(SYS_gettid);
        clock = std::make_unique<VirtualClock>(kVirtualStart);
        setPollWithoutWorkHook(&pollWithoutWork);
    }
    p.start = p.lastPlayed = tickCount64();

    std::atomic<bool> done{false};
    int code = 0;
    std::thread program([&] {
        code = programMain();
        done = true;
    });
    // On the real clock the screen is shown as a display shows it, a few times a second, so
    // that what the program drew between its own flips (controls, dialogs) reaches the frames.
    constexpr auto kRealFramePeriod = std::chrono::milliseconds(40);
    auto nextRealFrame = std::chrono::steady_clock::now() + kRealFramePeriod;
    // Each look at the threads reads /proc, so a program busy for long is looked at less often;
    // time is virtual, so the wait only costs real time, never changes the run.
    auto busyWait = std::chrono::microseconds(50);
    while (!done.load()) {
        if (!p.virtualTime) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() >= nextRealFrame) {
                presentChangedScreen();
                nextRealFrame = std::chrono::steady_clock::now() + kRealFramePeriod;
            }
            p.playDue();
            continue;
        }
        if (!programIdle()) {
            std::this_thread::sleep_for(busyWait);
            busyWait = std::min(busyWait * 2, std::chrono::microseconds(400));
            continue;
        }
        busyWait = std::chrono::microseconds(50);
        // Every thread sleeps: what is due now is played and the program reacts first; only
        // then does time move on to the next thing due.
        presentChangedScreen();
        if (p.playDue()) continue;
        const uint64_t to = std::min(nextVirtualDeadline(), p.nextEventTime());
        if (to == UINT64_MAX) {
            // Nothing waits for a time: the program waits for input that may come from a
            // frame-numbered event or from no one.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        stepVirtualClockTo(to);
    }
    program.join();
    p.virtualTime = false;
    setPollWithoutWorkHook(nullptr);
    setLogObserver(nullptr);
    return code;
}

}  // namespace host::detail
