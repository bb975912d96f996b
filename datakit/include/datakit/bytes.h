// Byte-exact output: little-endian fields appended to a growing buffer, and files written
// whole. Formats are written field by field, never by copying structs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

class ByteWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    void bytes(const void* data, size_t size);
    void bytes(const std::vector<uint8_t>& data) { bytes(data.data(), data.size()); }
    /// The characters without a terminator.
    void text(std::string_view s) { bytes(s.data(), s.size()); }
    /// The characters, then zero bytes up to exactly `width` (truncating if longer).
    void fixedText(std::string_view s, size_t width);
    /// The characters and one zero byte.
    void cstring(std::string_view s);
    void zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    /// Overwrites a 32-bit field written earlier (sizes and offsets known only later).
    void patchU32(size_t offset, uint32_t v);
    void patchU16(size_t offset, uint16_t v);

    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& data() const { return m_bytes; }
    std::vector<uint8_t>& data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

/// Writes the bytes to path, creating parent folders. False on any failure.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::filesystem::path& path, std::string_view text);

/// Reads a whole file; empty on failure.
std::vector<uint8_t> readFile(const std::filesystem::path& path);

/// Deterministic pseudo-random numbers for generated content (never the clock).
class DetRandom {
public:
    explicit DetRandom(uint32_t seed) : m_state(seed ? seed : 1) {}
    uint32_t next();
    /// Uniform in [lo, hi] inclusive.
    int range(int lo, int hi);

private:
    uint32_t m_state;
};

}  // namespace datakit
