// A uniquely named temporary folder that is the installation folder while it lives; the
// installation folder before it comes back when it goes.
#pragma once

#include <atomic>
#include <chrono>
#include <random>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/files.h"

class TempInstallFolder {
public:
    TempInstallFolder() : m_Previous(host::installDir()) {
        static std::atomic<int> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Path = std::filesystem::temp_directory_path() /
                 ("q-found-" + std::to_string(std::random_device{}()) + "-" + std::to_string(stamp) + "-" +
                  std::to_string(serial++));
        std::filesystem::create_directories(m_Path);
        host::setInstallDir(m_Path.string());
    }
    ~TempInstallFolder() {
        if (!m_Previous.empty()) host::setInstallDir(m_Previous);
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::string m_Previous;
    std::filesystem::path m_Path;
};
