// The hall of fame's default entries: the rebuild of "Data\Hall Of Fame.dat" from the table of
// the installation, which the front end and the city run when the file cannot be read.
#include "frontend/hall_of_fame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/buffer.h"
#include "screens/accountant_pages.h"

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
    // Every slot is completed and written, also past a short table's entries, so that the file
    // always holds the 11 records a game enters its leaders into.
    for (int e = 0; e < kHallOfFameEntries; ++e) {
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
    for (const auto& r : entries) out.Write(r, kHallOfFameRecordSize);
    return out.SaveFile(kHallOfFameFile);
}

namespace {

int32_t GetI32(const uint8_t* at) {
    return static_cast<int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24));
}

void GetName(const uint8_t* at, char (&name)[14]) {
    std::memcpy(name, at, sizeof name);
    name[sizeof name - 1] = 0;
}

}  // namespace

void ReadHallOfFameEntry(const uint8_t* r, HallOfFameEntry& e) {
    e.m_Score = GetI32(r);
    e.m_Territory = GetI32(r + 4);
    e.m_Hoods = GetI32(r + 8);
    e.m_Wealth = GetI32(r + 12);
    e.m_Fifth = GetI32(r + 16);
    GetName(r + 20, e.m_FirstName);
    GetName(r + 34, e.m_SecondName);
    GetName(r + 48, e.m_NickName);
    CPersonDetails& d = e.m_Details;
    d.FreeStrings();
    d.m_Flags = r[64];
    d.m_EthnicGroup = r[65];
    std::memcpy(d.m_Spare, r + 66, sizeof d.m_Spare);
    d.m_Kind = GetI32(r + 72);
    d.m_Face = static_cast<uint32_t>(GetI32(r + 76));
    d.m_Id = GetI32(r + 80);
    for (char*& name : d.m_pNames) name = nullptr;
    e.m_LeaderId = GetI32(r + 96);
    e.m_Default = static_cast<uint32_t>(GetI32(r + 100));
}

void FormatHallOfFameStats(char* buffer, size_t size, const HallOfFameEntry& e) {
    char money[32];
    FormatMoneyText(money, e.m_Wealth);
    std::snprintf(buffer, size, "Score:\t\t\t%i\nTerritory:\t\t%i\nWealth:\t\t\t%s\nHoods:\t\t\t%i\n", e.m_Score,
                  e.m_Territory, money, e.m_Hoods);
}
