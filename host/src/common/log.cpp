// Diagnostic lines, filtered by channel and level from HOST_LOG.
#include "host/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "common/log_internal.h"

namespace host {

namespace {

struct LogState {
    std::mutex m;
    bool parsed = false;
    int everyChannel = -1;  // -1: off
    std::map<std::string, int> channels;
    std::atomic<bool> anyEnabled{false};
    LogSink sink = nullptr;
    LogSink observer = nullptr;
};

LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

int levelFrom(const std::string& t) {
    static const char* names[] = {"error", "warning", "info", "debug", "trace"};
    for (int i = 0; i < 5; ++i)
        if (t == names[i]) return i;
    if (!t.empty() && t.size() < 3 && t.find_first_not_of("0123456789") == std::string::npos)
        return std::atoi(t.c_str());
    return -1;
}

void parseLocked(LogState& s, const char* spec) {
    s.channels.clear();
    s.everyChannel = -1;
    s.parsed = true;
    std::string text = spec ? spec : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        start = end + 1;
        const size_t colon = item.find(':');
        const std::string channel = item.substr(0, colon);
        const int level =
            colon == std::string::npos ? static_cast<int>(LogLevel::Info) : levelFrom(item.substr(colon + 1));
        if (channel.empty() || level < 0) continue;
        if (channel == "*")
            s.everyChannel = level;
        else
            s.channels[channel] = level;
    }
    s.anyEnabled = s.everyChannel >= 0 || !s.channels.empty();
}

void ensureParsed(LogState& s) {
    if (!s.parsed) parseLocked(s, std::getenv("HOST_LOG"));
}

}  // namespace

bool logEnabled(const char* channel, LogLevel level) {
    LogState& s = state();
    static std::once_flag once;
    std::call_once(once, [&] {
        std::lock_guard<std::mutex> lk(s.m);
        ensureParsed(s);
    });
    if (!s.anyEnabled.load(std::memory_order_relaxed)) return false;
    std::lock_guard<std::mutex> lk(s.m);
    auto it = s.channels.find(channel ? channel : "");
    const int threshold = it != s.channels.end() ? it->second : s.everyChannel;
    return static_cast<int>(level) <= threshold;
}

void logWrite(const char* channel, LogLevel, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = std::string("[") + (channel ? channel : "") + "] " + text;
    if (line.empty() || line.back() != '\n') line += '\n';
    LogState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    if (s.sink)
        s.sink(line.c_str());
    else
        std::fputs(line.c_str(), stderr);
    if (s.observer) s.observer(line.c_str());
}

void setLogSpec(const char* spec) {
    LogState& s = state();
    logEnabled("", LogLevel::Error);  // settle the first parse before replacing it
    std::lock_guard<std::mutex> lk(s.m);
    parseLocked(s, spec ? spec : std::getenv("HOST_LOG"));
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    s.sink = sink;
}

namespace detail {

void setLogObserver(LogSink observer) {
    LogState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    s.observer = observer;
}

}  // namespace detail

void debugOutput(const char* text) {
    if (logEnabled("debug", LogLevel::Info)) logWrite("debug", LogLevel::Info, "%s", text ? text : "");
}

}  // namespace host
