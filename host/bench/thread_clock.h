// The processor time of the calling thread, for benchmarks that time single steps: a loaded
// machine stretches wall time with other processes' work, not with this thread's own.
#pragma once

#include <ctime>

/// Milliseconds of processor time this thread has used.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
