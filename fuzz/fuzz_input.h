// The fuzz input as a file, for the readers that take a path: one scratch folder per process,
// removed at exit, with the input written under the name the reader expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fuzz {

class Scratch {
public:
    Scratch() {
        m_dir = std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }

    /// Writes the input as dir/name and returns its path.
    std::filesystem::path write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::filesystem::path p = m_dir / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
        return p;
    }

private:
    std::filesystem::path m_dir;
};

/// The process's scratch folder (made on first use).
inline const Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace fuzz
