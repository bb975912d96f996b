#include "datakit/bytes.h"

#include <cstring>
#include <fstream>

namespace datakit {

void ByteWriter::u16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void ByteWriter::fixedText(std::string_view s, size_t width) {
    size_t n = s.size() < width ? s.size() : width;
    bytes(s.data(), n);
    zeros(width - n);
}

void ByteWriter::cstring(std::string_view s) {
    text(s);
    u8(0);
}

void ByteWriter::patchU32(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

void ByteWriter::patchU16(size_t offset, uint16_t v) {
    m_bytes.at(offset) = static_cast<uint8_t>(v);
    m_bytes.at(offset + 1) = static_cast<uint8_t>(v >> 8);
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeFile(const std::filesystem::path& path, std::string_view text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // One read of the whole file: frame and data files run to megabytes.
    const std::streamoff size = in.tellg();
    if (size <= 0) {  // empty, or a file that does not tell its size: read as it comes
        in.clear();
        in.seekg(0);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), size);
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

uint32_t DetRandom::next() {
    // xorshift32: small, fast and the same on every machine.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

int DetRandom::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
}

}  // namespace datakit
