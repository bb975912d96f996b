/*
 * Fetches a text in two steps: the index file becomes parallel offset and length tables, and one
 * entry then selects a slice of the data file, which is read whole on each call.
 */
#include "ui/indexed_text.h"

#include <algorithm>

#include "foundation/file_access.h"

namespace {

// Low byte first: 0x34 0x12 gives 0x1234. The caller ensures that at + 1 is inside the buffer.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

int32_t ReadTextIndex(const char* indexFile, std::vector<uint16_t>& offsets, std::vector<uint16_t>& lengths) {
    offsets.clear();
    lengths.clear();
    std::vector<uint8_t> index;
    if (FoundationReadWholeFile(indexFile, index) != 1 || index.size() < 2) return -1;
    // A short index ends the table early.
    const size_t count = U16(index, 0);
    // A count of 3 promises 4 entries; a file of 12 bytes holds only (12 - 2) / 4 = 2, and 1 is
    // returned.
    const size_t whole = std::min(count + 1, (index.size() - 2) / 4);
    if (whole == 0) return -1;
    offsets.resize(whole);
    lengths.resize(whole);
    for (size_t i = 0; i < whole; ++i) {
        offsets[i] = U16(index, 2 + 4 * i);
        lengths[i] = U16(index, 4 + 4 * i);
    }
    return static_cast<int32_t>(whole - 1);
}

int ReadIndexedText(const char* dataFile, uint16_t offset, uint16_t length, std::string& text) {
    std::vector<uint8_t> data;
    if (FoundationReadWholeFile(dataFile, data) != 1) return 0;
    // Clamping the start first keeps the subtraction below from wrapping.
    const size_t from = std::min<size_t>(offset, data.size());
    const size_t n = std::min<size_t>(length, data.size() - from);
    text.assign(reinterpret_cast<const char*>(data.data()) + from, n);
    return 1;
}
