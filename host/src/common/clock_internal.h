// Hooks between the host clock and the other host waits (critical sections).
#pragma once

namespace host::detail {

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
