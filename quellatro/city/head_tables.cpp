// Reading the head tables of a portrait set's file.
#include "city/head_tables.h"

#include <cstring>

#include "foundation/buffer.h"
#include "host/log.h"
#include "map/stream_io.h"

namespace headfile {

namespace {
// The difference is unsigned, so it holds only while the position has not passed the size.
uint32_t Left(CBuffer& b) { return b.GetSize() - b.GetPosition(); }
constexpr uint32_t kMaxNameBytes = 1024;
}  // namespace

int ReadI32(CBuffer& b, int32_t& v) { return mapio::GetI32(b, v); }
int ReadI16(CBuffer& b, int16_t& v) { return mapio::GetI16(b, v); }

// The product is made in 64 bits: a count of 0x40000000 with items of 4 bytes would wrap to 0 in
// 32 bits and pass. On a negative or too large count n stays 0.
int ReadCount(CBuffer& b, int32_t& n, uint32_t itemBytes) {
    n = 0;
    int32_t v = 0;
    if (!ReadI32(b, v)) return 0;
    if (v < 0 || uint64_t(uint32_t(v)) * itemBytes > Left(b)) {
        HOST_LOG("tables", Warning, "Heads.dat: a count of %d runs past the data", v);
        return 0;
    }
    n = v;
    return 1;
}

// The number n may come straight from the file, as ReadParts hands its choice counts on unchecked.
// So a negative n is refused here, and the size is compared with the bytes left before the resize.
int ReadValues(CBuffer& b, std::vector<int32_t>& values, int32_t n) {
    values.clear();
    if (n < 0 || uint64_t(uint32_t(n)) * 4 > Left(b)) return 0;
    values.resize(size_t(n));
    for (int32_t& v : values)
        if (!ReadI32(b, v)) return 0;
    return 1;
}

int ReadValues(CBuffer& b, std::vector<int32_t>& values) {
    int32_t n = 0;
    return ReadCount(b, n, 4) && ReadValues(b, values, n);
}

int ReadPartName(CBuffer& b, std::string& name) {
    name.clear();
    int32_t length = 0;
    if (!ReadCount(b, length, 1)) return 0;
    // A length that fits the data can still be longer than the array below, so this test must come
    // before the read.
    if (uint32_t(length) > kMaxNameBytes) return 0;
    char bytes[kMaxNameBytes];
    if (length && !b.Read(bytes, uint32_t(length))) return 0;
    // The bytes read need not end with a zero, and those past length are not set, so strnlen must
    // stop at length. 1024 bytes without a zero make 1024 characters, which the next check
    // refuses.
    std::string text(bytes, strnlen(bytes, size_t(length)));
    if (text.size() > 1023) return 0;
    // The name is joined to the set's folder: it must stay a file of that folder.
    if (text.find('\\') != std::string::npos || text.find('/') != std::string::npos ||
        text.find(':') != std::string::npos || text.find("..") != std::string::npos) {
        HOST_LOG("tables", Warning, "Heads.dat: the part file name \"%s\" is refused", text.c_str());
        return 0;
    }
    name = std::move(text);
    return 1;
}

}  // namespace headfile

using namespace headfile;

namespace {

// Per part (or top part), its choice counts, then all frame lists, then all image lists.
int ReadParts(CBuffer& b, int32_t& count, std::vector<int32_t>& choices, std::vector<std::vector<int32_t>>& frames,
              std::vector<std::vector<int32_t>>& images) {
    if (!ReadCount(b, count, 4) || !ReadValues(b, choices, count)) return 0;
    frames.assign(size_t(count), {});
    images.assign(size_t(count), {});
    for (int32_t p = 0; p < count; ++p)
        if (!ReadValues(b, frames[size_t(p)], choices[size_t(p)])) return 0;
    for (int32_t p = 0; p < count; ++p)
        if (!ReadValues(b, images[size_t(p)], choices[size_t(p)])) return 0;
    return 1;
}

}  // namespace

int CHeadTables::Read(CBuffer& b) {
    Free();
    int32_t n = 0;
    // The item size is the least an entry can take, here the length word of an empty name. A
    // layout holds at least its two part counts, 8 bytes, and a head set its list count, 4.
    if (!ReadCount(b, n, 4)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        std::string name;
        if (!ReadPartName(b, name)) return 0;
        m_ImageNames.push_back(std::move(name));
        m_nImageCount = i + 1;
    }
    if (!ReadCount(b, n, 8)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        // The layout is read aside and added only when both halves are complete, so a failure
        // leaves whole entries in m_Layouts and m_nLayoutCount equal to its size.
        CFaceLayout l;
        if (!ReadParts(b, l.m_nPartCount, l.m_ChoiceCounts, l.m_Frames, l.m_Images)) return 0;
        if (!ReadParts(b, l.m_nTopPartCount, l.m_TopChoiceCounts, l.m_TopFrames, l.m_TopImages)) return 0;
        m_Layouts.push_back(std::move(l));
        m_nLayoutCount = i + 1;
    }
    if (!ReadCount(b, n, 4)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CHeadSet set;
        if (!ReadCount(b, set.m_nCount, 4)) return 0;
        set.m_Lists.resize(size_t(set.m_nCount));
        for (CIndexList& list : set.m_Lists) {
            if (!ReadValues(b, list.m_Values)) return 0;
            list.m_nCount = int32_t(list.m_Values.size());
        }
        m_HeadSets.push_back(std::move(set));
        m_nHeadSetCount = i + 1;
    }
    return 1;
}

void CHeadTables::Free() {
    m_ImageNames.clear();
    m_nImageCount = 0;
    m_Layouts.clear();
    m_nLayoutCount = 0;
    m_HeadSets.clear();
    m_nHeadSetCount = 0;
}
