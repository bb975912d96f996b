// The world object's fixed tables, its start files and the lookups over gangs, officials
// and blocks.
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "city/hood_record.h"
#include "foundation/buffer.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/people.h"

namespace {

// The 24 computer-gang profiles; byte 6 is the Opponents value that selects the record.
constexpr uint8_t kAiProfiles[24][7] = {
    {10, 2, 0, 191, 63, 63, 0},   {10, 4, 2, 191, 126, 127, 0}, {10, 0, 1, 127, 80, 63, 0},
    {10, 12, 3, 191, 50, 127, 0}, {5, 2, 1, 63, 80, 191, 0},    {5, 4, 3, 63, 126, 127, 0},
    {5, 0, 0, 63, 126, 63, 0},    {0, 12, 1, 63, 100, 255, 0},  {10, 0, 2, 191, 63, 127, 1},
    {10, 12, 1, 191, 192, 63, 1}, {5, 4, 0, 191, 126, 191, 1},  {5, 8, 2, 63, 191, 63, 1},
    {5, 0, 3, 127, 126, 63, 1},   {5, 4, 2, 63, 63, 191, 1},    {0, 0, 0, 127, 192, 127, 1},
    {0, 8, 3, 63, 191, 127, 1},   {5, 2, 1, 127, 126, 127, 2},  {5, 0, 1, 63, 192, 127, 2},
    {0, 4, 1, 63, 192, 191, 2},   {0, 8, 1, 0, 255, 0, 2},      {0, 12, 1, 127, 192, 127, 2},
    {0, 8, 1, 63, 192, 63, 2},    {0, 4, 1, 0, 255, 191, 2},    {0, 0, 1, 63, 192, 127, 2},
};

// Folds 32 sectors onto 16 directions. The direction falls as the sector rises and wraps from 0 at
// sector 19 to 15 at sector 20; the shares are uneven, with one sector for direction 8 and three
// for direction 6.
constexpr uint8_t kDir16BySector[32] = {10, 9, 9, 8, 7, 7, 6, 6, 6, 5, 5, 4, 3, 3, 2, 2,
                                        2,  1, 1, 0, 15, 15, 14, 14, 14, 13, 13, 12, 11, 11, 10, 10};

// Record byte of each value of a hood line, in the file's order.
constexpr uint8_t kHoodFileOrder[21] = {21, 1, 11, 5, 9, 3, 10, 2, 7, 8, 4, 6, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Cell types of blocks a gang may take over.
bool IsTakeableBlockType(int type) {
    return (type >= 1 && type <= 5) || type == 7 || (type >= 9 && type <= 18) || type == 45 || type == 49 ||
           type == 50 || (type >= 53 && type <= 55);
}

}  // namespace

// Scatters the values through kHoodFileOrder: the first lands in byte 21, the second in byte 1.
// Byte 0 does not come from the file; MakeHood writes it. A failed read clears the result but does
// not stop the loop.
int CHoodRecord::Read(CBuffer& buffer) {
    int ok = 1;
    for (uint8_t index : kHoodFileOrder) {
        int8_t value = 0;
        ok &= buffer.ReadByte(&value);
        m_Bytes[index] = static_cast<uint8_t>(value);
    }
    return ok;
}

// Turns the record into a hood once; a used record gives nullptr. Initialise must run before the
// fields are filled, because the masked writes below keep some of the bits it left. The new hood
// is not stored here, so the caller has to take it.
CHood* CHoodRecord::MakeHood() {
    if (IsUsed()) return nullptr;
    CHood* hood = new CHood;
    hood->Initialise();
    const uint8_t* b = m_Bytes;
    hood->m_bIntelligence = b[1];
    for (int s = 0; s < 10; ++s) hood->m_Skills[s] = b[2 + s];
    // Bit 0 comes from byte 21 and bits 1 to 4 from the low half of byte 12, the rest being kept:
    // byte 21 = 1 and byte 12 = 5 give 1 + 10 = 11.
    hood->m_FlagWord = (hood->m_FlagWord & ~0x1Fu) | (b[21] & 1u) | ((b[12] & 15u) << 1);
    hood->m_FirstName = b[13];
    hood->m_Surname = b[14];
    hood->m_bNickname = b[15];
    // The looks of the record; the sprite index Initialise chose stays.
    const uint32_t looks = (b[16] & 63u) | ((b[17] & 3u) << 6) | ((b[18] & 7u) << 8) | ((b[19] & 1u) << 11) |
                           ((b[20] & 7u) << 12);
    // The five looks take 6, 2, 3, 1 and 3 bits, 15 together, exactly the bits that 0x7FFF clears.
    // A wider field needs both the shifts and this mask changed.
    hood->m_Status = (hood->m_Status & ~0x7FFFu) | looks;
    for (int g = 0; g < 4; ++g) {
        hood->SetHostility(g, 128);
        hood->SetFavour(g, 128);
    }
    hood->m_bLoyalty = 128;
    hood->m_dwMemberFlags.m_bPresetCharacter = 1;
    m_Bytes[0] = 1;
    return hood;
}

void city::SetFixedTables() {
    // The copy length is the member's size, so the constant table must be at least as large as the
    // member it fills.
    std::memcpy(m_AiProfiles, kAiProfiles, sizeof m_AiProfiles);
    std::memcpy(m_Dir16BySector, kDir16BySector, sizeof m_Dir16BySector);
    static const uint8_t dirByStep[9] = {2, 1, 0, 3, 0, 7, 4, 5, 6};
    // Each entry is the one in dirByStep plus 4, modulo 8: 2 becomes 6 and 7 becomes 3. Change the
    // two tables together.
    static const uint8_t backDirByStep[9] = {6, 5, 4, 7, 4, 3, 0, 1, 2};
    std::memcpy(m_DirByStep, dirByStep, sizeof m_DirByStep);
    std::memcpy(m_BackDirByStep, backDirByStep, sizeof m_BackDirByStep);
}

void city::SetVehicleKinds() {
    SetDefaultVehicleKinds(m_VehicleKinds);
}

int city::LoadBusinessSuspicion(const char* path) {
    char name[128];
    std::snprintf(name, sizeof name, "%s", path);
    CBuffer buffer;
    int ok = buffer.LoadFile(name);
    std::memset(m_BusinessSuspicion, 0, sizeof m_BusinessSuspicion);
    // Number i goes to row i / 15, column i % 15, so number 16 is row 1, column 1. After the first
    // failure nothing more is read and the remaining entries become 0, while those already read
    // stay.
    for (int i = 0; i < 150 * 15; ++i) {
        int32_t value = 0;
        if (ok && !buffer.ReadInt(&value)) ok = 0;
        m_BusinessSuspicion[i / 15][i % 15] = static_cast<uint8_t>(ok ? value : 0);
    }
    return ok;
}

// Clears m_Hoods first and fills it only after every record was read, so a failure leaves the list
// empty, not half loaded. A count of zero is a failure too.
int city::LoadHoods(const char* path) {
    char name[128];
    std::snprintf(name, sizeof name, "%s", path);
    CBuffer buffer;
    m_Hoods.clear();
    int32_t count = 0;
    if (!buffer.LoadFile(name) || !buffer.ReadInt(&count) || count <= 0) return 0;
    // The count comes from the file: every record takes at least 21 numbers of two bytes,
    // so a count the file cannot hold is refused rather than allocated.
    if (static_cast<uint32_t>(count) > buffer.GetSize() / 42 + 1) return 0;
    // With a buffer size of 420 the check above lets through counts up to 11; a count slightly too
    // high is left for Read to turn down.
    std::vector<CHoodRecord> hoods(static_cast<size_t>(count));
    for (CHoodRecord& h : hoods)
        if (!h.Read(buffer)) return 0;
    m_Hoods = std::move(hoods);
    return 1;
}

// The ranges depend on kAiProfiles being sorted by byte 6 in groups of eight: rows 0 to 7, 8 to 15
// and 16 to 23. Another value of m_Opponents draws from all 24.
int city::PickAiProfile() const {
    switch (m_Opponents) {
        case 0: return GameRandom() % 8;
        case 1: return 8 + GameRandom() % 8;
        case 2: return 16 + GameRandom() % 8;
        default: return GameRandom() % 24;
    }
}

uint8_t city::GetGangCode(int slot) const { return (slot >= 0 && slot < 4) ? m_GangCodes[slot] : 0; }

CGangLeader* city::GetGangLeader(int slot) const { return (slot >= 0 && slot < 4) ? m_Gangs[slot] : nullptr; }

// The lowest slot with the code wins, and its leader pointer may itself be null.
CGangLeader* city::FindGangLeaderByCode(uint8_t code) const {
    for (int slot = 0; slot < 4; ++slot)
        if (m_GangCodes[slot] == code) return m_Gangs[slot];
    return nullptr;
}

// The police chief's events are searched first; the FBI head is asked only when that finds
// nothing.
CCrimeEvent* city::FindCrimeEvent(int32_t id) const {
    CCrimeEvent* event = m_pPoliceChief ? m_pPoliceChief->FindCrimeEvent(id) : nullptr;
    if (!event && m_pFbiHead) event = m_pFbiHead->FindCrimeEvent(id);
    return event;
}

int city::CountFreeBlocks() const {
    int count = 0;
    for (int cy = 0; cy < m_BlocksHigh; ++cy)
        for (int cx = 0; cx < m_BlocksWide; ++cx) {
            const CMapCell* cell = GetCell(cx, cy);
            if (!cell || !IsTakeableBlockType(cell->m_Type)) continue;
            // A block is free only when none of the four counts holds a tile; one owned tile rules
            // it out.
            if (cell->m_OwnedTiles[0] == 0 && cell->m_OwnedTiles[1] == 0 && cell->m_OwnedTiles[2] == 0 &&
                cell->m_OwnedTiles[3] == 0)
                ++count;
        }
    return count;
}

// Converts tiles to blocks of five and scans 9 by 9 blocks around the result: x = 23 is block 4,
// so columns 0 to 8 are looked at. Positions for which GetCell gives null are passed over.
int city::IsNearMarkedBlock(int x, int y) const {
    const int bx = x / 5, by = y / 5;
    for (int cy = by - 4; cy <= by + 4; ++cy)
        for (int cx = bx - 4; cx <= bx + 4; ++cx) {
            const CMapCell* cell = GetCell(cx, cy);
            if (cell && cell->m_MarkCount != 0) return 1;
        }
    return 0;
}
