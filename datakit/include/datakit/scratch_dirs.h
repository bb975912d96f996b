// Scratch folders of a test process: registered when made, and whatever is left of them is
// removed when the process ends by returning from main or by exit(), as a death test's child or
// a fatal error path ends before the fixture's tear-down.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace datakit {

inline void removeAtExit(const std::filesystem::path& dir) {
    struct Registry {
        // The process that made each folder: a forked child leaves its parent's alone.
        std::vector<std::pair<pid_t, std::filesystem::path>> dirs;
        ~Registry() {
            std::error_code ec;
            for (const auto& [pid, d] : dirs)
                if (pid == ::getpid()) std::filesystem::remove_all(d, ec);
        }
    };
    static Registry registry;
    registry.dirs.emplace_back(::getpid(), dir);
}

}  // namespace datakit
