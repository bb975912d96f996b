// Hooks between the host clock and the other host waits (critical sections).
#pragma once

namespace host::detail {

/// Tells a running virtual clock that the calling thread is about to block outside a Waiter
/// (a contended critical section), so advance() need not wait for it to settle.
void parkCurrentThread();

}  // namespace host::detail
