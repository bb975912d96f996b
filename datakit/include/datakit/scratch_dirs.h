// Scratch folders of a test process and of the death-test children it starts. A child ends
// without tear-down or destructors (the game's fatal end leaves at once), so every folder is
// named after the process that owns the run, inherited by its children through the
// environment, and the owner removes them all, its children's too, when it exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace datakit {

namespace scratch_detail {

/// This process's id as the system's process folder names it.
inline std::string processId() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self", ec);
    return ec ? std::string("0") : self.string();
}

inline const std::string& owner() {
    static const std::string id = [] {
        if (const char* inherited = std::getenv("DATAKIT_SCRATCH_OWNER")) return std::string(inherited);
        std::string mine = processId();
        ::setenv("DATAKIT_SCRATCH_OWNER", mine.c_str(), 1);
        return mine;
    }();
    return id;
}

struct Registry {
    std::set<std::string> prefixes;
    ~Registry() {
        if (owner() != processId()) return;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
            const std::string name = entry.path().filename().string();
            for (const std::string& p : prefixes)
                if (name.rfind(p, 0) == 0) std::filesystem::remove_all(entry.path(), ec);
        }
    }
};

inline Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace scratch_detail

/// A fresh folder path in the temporary folder, "<prefix>-<owner>-<tag>": removed with every other
/// folder of the prefix and owner when the owning process exits.
inline std::filesystem::path scratchDir(const std::string& prefix, const std::string& tag) {
    const std::string head = prefix + "-" + scratch_detail::owner() + "-";
    scratch_detail::registry().prefixes.insert(head);
    return std::filesystem::temp_directory_path() / (head + tag);
}

}  // namespace datakit
