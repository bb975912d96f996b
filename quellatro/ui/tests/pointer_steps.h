// Step mode for the pointer's tests: the ui and screens tests link with --wrap for the pointer
// thread's start, so that in step mode no thread starts and each RunPointerPass runs one pass
// of its loop on the test's thread.
#pragma once

#include <thread>

#include "ui/mouse_pointer.h"

inline bool g_PointerStepMode = false;
inline void SetPointerStepMode(bool on) { g_PointerStepMode = on; }
inline void RunPointerPass() {
    if (PointerThreadRunning()) PointerPass();
}

// The wrapper, written once in each binary that links with the wrap.
#define POINTER_STEP_SEAM                                                                      \
    extern "C" void __real__Z16StartPointerLoopRSt6threadPFvvE(std::thread&, void (*)());      \
    extern "C" void __wrap__Z16StartPointerLoopRSt6threadPFvvE(std::thread& t, void (*loop)()) { \
        if (!g_PointerStepMode) __real__Z16StartPointerLoopRSt6threadPFvvE(t, loop);           \
    }
