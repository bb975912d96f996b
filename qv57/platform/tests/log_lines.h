// The program's debug lines caught while a test runs: what a screen or a routine did, read
// from the channels the program writes anyway (they cost nothing while switched off).
#pragma once

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "host/log.h"

namespace qv57test {

class Log_Lines {
public:
    /// Switches the channels of `spec` on (e.g. "match:debug") and catches their lines.
    explicit Log_Lines(const char* spec) {
        clear();
        host::setLogSpec(spec);
        host::setLogSink(&take);
    }
    ~Log_Lines() {
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
    }
    Log_Lines(const Log_Lines&) = delete;
    Log_Lines& operator=(const Log_Lines&) = delete;
    /// The lines caught so far that contain `text`.
    std::vector<std::string> with(const char* text) const {
        std::lock_guard lock(mutex());
        std::vector<std::string> found;
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    void clear() {
        std::lock_guard lock(mutex());
        lines().clear();
    }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> caught;
        return caught;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static void take(const char* line) {
        std::lock_guard lock(mutex());
        lines().emplace_back(line);
    }
};

}  // namespace qv57test
