// A uniquely named temporary folder that is also the current folder while it lives, the way
// the game runs inside its installation folder.
#pragma once

#include <atomic>
#include <chrono>
#include <random>
#include <filesystem>
#include <string>
#include <system_error>

class TempInstallFolder {
public:
    TempInstallFolder() {
        static std::atomic<int> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Path = std::filesystem::temp_directory_path() /
                 ("q-found-" + std::to_string(std::random_device{}()) + "-" + std::to_string(stamp) + "-" +
                  std::to_string(serial++));
        std::filesystem::create_directories(m_Path);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Path);
    }
    ~TempInstallFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_Previous, ec);
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Previous;
};
