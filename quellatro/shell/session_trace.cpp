/*
 * Formats and logs each step and, while recording, appends it to a list; one mutex guards the list
 * and the recording flag against concurrent callers.
 */
#include "shell/session_trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host/log.h"

namespace {
std::mutex g_TraceLock;
bool g_Recording = false;
std::vector<std::string> g_Steps;
}  // namespace

void SessionTrace(const char* format, ...) {
    // A longer step is cut to 255 characters.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    HOST_LOG("session", Debug, "%s", line);
    std::lock_guard<std::mutex> hold(g_TraceLock);
    if (g_Recording) g_Steps.emplace_back(line);
}

void SessionTraceRecord(bool on) {
    std::lock_guard<std::mutex> hold(g_TraceLock);
    g_Recording = on;
    g_Steps.clear();
}

// Recording stays on, so later steps begin a new list.
std::vector<std::string> SessionTraceTake() {
    std::lock_guard<std::mutex> hold(g_TraceLock);
    std::vector<std::string> steps;
    steps.swap(g_Steps);
    return steps;
}
