// Runs the football game's own file writers inside a datakit step: a memory pool and the
// data folders of an installation of level 1 (everything under the installation folder).
#pragma once

#include <filesystem>
#include <string>

namespace datakit::qv57 {

/// The installation's data folders by the game's folder numbers (the level-1 layout).
extern const char* const kFolderNames[21];

class PlatformSession {
public:
    explicit PlatformSession(const std::filesystem::path& installDir);
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
    bool ok() const { return m_ok; }
    /// The DOS path of a file in a data folder, as the game names it.
    std::string dos(int folder, const std::string& name) const;
    std::filesystem::path native(int folder, const std::string& name) const;

private:
    std::filesystem::path m_dir;
    bool m_ok = false;
};

}  // namespace datakit::qv57
