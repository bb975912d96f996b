// Stand-ins for foundation types used by the map classes.
#include "map/map_seams.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace mapseam {

namespace {
uint32_t g_Seed = 0;
}

int Random() {
    g_Seed = g_Seed * 214013u + 2531011u;
    return static_cast<int>((g_Seed >> 16) & 0x7FFF);
}

int RandomPeek() {
    uint32_t s = g_Seed * 214013u + 2531011u;
    return static_cast<int>((s >> 16) & 0x7FFF);
}

void RandomSeed(uint32_t value) { g_Seed = value; }

bool LoadFile(const char* name, std::vector<uint8_t>& out) {
    std::string path(name ? name : "");
    for (char& c : path)
        if (c == '\\') c = '/';
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

int TextReader::ReadInt(int32_t& out) {
    out = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (;;) {
        while (m_Pos < m_Size && blank(m_Text[m_Pos])) ++m_Pos;
        if (m_Pos < m_Size && m_Text[m_Pos] == '#') {
            while (m_Pos < m_Size && m_Text[m_Pos] != '\n' && m_Text[m_Pos] != '\r') ++m_Pos;
            continue;
        }
        break;
    }
    if (m_Pos >= m_Size) return 0;
    bool neg = false;
    if (m_Text[m_Pos] == '-') {
        neg = true;
        ++m_Pos;
    }
    int digits = 0;
    uint32_t v = 0;
    while (m_Pos < m_Size && m_Text[m_Pos] >= '0' && m_Text[m_Pos] <= '9') {
        v = v * 10u + static_cast<uint32_t>(m_Text[m_Pos] - '0');
        ++m_Pos;
        ++digits;
    }
    if (digits == 0) {
        if (neg && (m_Pos >= m_Size || blank(m_Text[m_Pos]))) return 1;
        if (m_Pos < m_Size) ++m_Pos;
        return 0;
    }
    out = static_cast<int32_t>(neg ? 0u - v : v);
    return 1;
}

int Stream::Read(void* dest, uint32_t n) {
    if (static_cast<uint64_t>(m_Pos) + n > m_Data.size()) return 0;
    if (n) std::memcpy(dest, m_Data.data() + m_Pos, n);
    m_Pos += n;
    return 1;
}

int Stream::Write(const void* src, uint32_t n) {
    if (m_WriteFails) return 0;
    if (m_Pos + n > m_Data.size()) m_Data.resize(m_Pos + n);
    if (n) std::memcpy(m_Data.data() + m_Pos, src, n);
    m_Pos += n;
    return 1;
}

}  // namespace mapseam
