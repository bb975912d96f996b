// Stands in for OutputDebugString: the host's and the programs' diagnostic lines.
//
// One macro family with a channel (a short lower-case word: "files", "registry", "display",
// "net", ...) and a level. Quiet by default: a line is written only when the environment
// variable HOST_LOG enables its channel at its level or above, for example
//   HOST_LOG=registry:debug,files:2,*:warning
// ("*" is every channel; levels by name or number: error 0, warning 1, info 2, debug 3,
// trace 4). Lines go to standard error as "[channel] text". The arguments are evaluated only
// when the line is enabled, so HOST_LOG lines cost one check when off.
//
// Threads: any thread; lines from several threads never interleave within a line.
#pragma once

namespace host {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3, Trace = 4 };

/// True when lines of this channel and level are written.
bool logEnabled(const char* channel, LogLevel level);
/// Writes one line (printf format; a trailing line feed is added when missing).
void logWrite(const char* channel, LogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// Replaces the HOST_LOG setting (tests); nullptr reads the environment again.
void setLogSpec(const char* spec);
/// Sends lines to `sink` instead of standard error (tests); nullptr restores standard error.
using LogSink = void (*)(const char* line);
void setLogSink(LogSink sink);
/// OutputDebugString: the text as a line of channel "debug" at level info.
void debugOutput(const char* text);

}  // namespace host

/// HOST_LOG(channel, Level, format, ...): e.g. HOST_LOG("files", Debug, "opened %s", name).
#define HOST_LOG(channel, level, ...)                                        \
    do {                                                                     \
        if (::host::logEnabled(channel, ::host::LogLevel::level))            \
            ::host::logWrite(channel, ::host::LogLevel::level, __VA_ARGS__); \
    } while (0)
