// A record of the steps the session start, the suspend and the resume run, and of the calls
// they make into the world, the window framework, the clock and the portraits. Headless tests
// read it to check the order; it also goes to the "session" log channel at debug level.
#pragma once

#include <string>
#include <vector>

/// Records one step (printf format) while recording is on; always logs it.
void SessionTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Starts (or stops) keeping the steps; starting empties the record.
void SessionTraceRecord(bool on);
/// The steps kept since recording started; the record is emptied.
std::vector<std::string> SessionTraceTake();
