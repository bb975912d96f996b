// The hall of fame's default entries: the rebuild of "Data\Hall Of Fame.dat" from the table of
// the installation, which the front end and the city run when the file cannot be read.
#include "frontend/hall_of_fame.h"

#include <algorithm>
#include <cstring>

#include "foundation/buffer.h"

namespace {

void PutI32(uint8_t* at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int ResetHallOfFame() {
    uint8_t entries[kHallOfFameEntries][kHallOfFameRecordSize] = {};
    CBuffer text;
    int32_t count = 0;
    if (!LoadFileNamed(text, kHallOfFameDefaults) || !text.ReadInt(&count)) count = 0;
    count = std::clamp(count, 0, kHallOfFameEntries);
    for (int e = 0; e < count; ++e) {
        uint8_t* r = entries[e];
        // Names are cut to 13 characters.
        for (int offset : {20, 34, 48}) text.ReadField(reinterpret_cast<char*>(r + offset), 14);
        for (int offset : {0, 4, 8, 12, 16}) {
            int32_t v = 0;
            text.ReadInt(&v);
            PutI32(r + offset, v);
        }
        // Gender, ethnic group, then head, hair, eyes, nose and mouth, each cut to its bit field.
        int32_t look[7] = {};
        for (int32_t& v : look) text.ReadInt(&v);
        r[64] = static_cast<uint8_t>(look[0] & 0x7F);
        r[65] = static_cast<uint8_t>(look[1]);
        const auto bits = [&](int i, uint32_t mask, int shift) { return (static_cast<uint32_t>(look[i]) & mask) << shift; };
        const uint32_t face = bits(2, 63, 0) | bits(3, 3, 6) | bits(4, 7, 8) | bits(5, 1, 11) | bits(6, 7, 12);
        PutI32(r + 76, static_cast<int32_t>(face));
    }
    for (int e = 0; e < count; ++e) {
        uint8_t* r = entries[e];
        r[64] |= 0x80;
        r[77] |= 0x80;  // bit 15 of the face word
        std::memset(r + 66, 0, 4);
        PutI32(r + 72, 30);
        PutI32(r + 80, e);
        PutI32(r + 96, 0);
        PutI32(r + 100, 1);
    }
    CBuffer out;
    for (int e = 0; e < count; ++e) out.Write(entries[e], kHallOfFameRecordSize);
    return out.SaveFile(kHallOfFameFile);
}
