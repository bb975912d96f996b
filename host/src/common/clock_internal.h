// Hooks between the host clock and the other host waits (critical sections), and the steps
// of the headless backend's self-driven virtual clock.
#pragma once

#include <cstdint>

namespace host::detail {

/// The earliest deadline after now of any host wait or timer on the virtual clock; UINT64_MAX
/// when nothing waits for a time.
uint64_t nextVirtualDeadline();
/// Moves the installed virtual clock on to `t` (not back) and wakes every wait due by then,
/// without waiting for the woken threads: the caller watches for them to settle itself. The
/// count of waits woken.
int stepVirtualClockTo(uint64_t t);

/// Called when the program polls and finds nothing to do (an empty message queue, a wait that
/// may not wait). A program
/// that waits by polling never sleeps, so on the self-driven virtual clock each such poll lets
/// one millisecond pass (through the hook the headless run installs; nothing otherwise).
void notePollWithoutWork();
void setPollWithoutWorkHook(void (*hook)());

/// Tells a running virtual clock that the calling thread is about to block outside a Waiter
/// (a contended critical section), so advance() need not wait for it to settle.
void parkCurrentThread();

/// Marks the scope in which the calling thread is blocked (in a Waiter or on a contended
/// critical section), so that advance() does not wait for a timer callback that is itself
/// waiting.
class BlockNote {
public:
    BlockNote();
    ~BlockNote();
    BlockNote(const BlockNote&) = delete;
    BlockNote& operator=(const BlockNote&) = delete;
};

}  // namespace host::detail
