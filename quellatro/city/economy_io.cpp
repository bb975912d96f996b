// The economy tables' text files and their saved-game form.
#include <cstring>

#include "city/economy.h"
#include "city/table_text.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "host/log.h"
#include "map/stream_io.h"

using namespace mapio;
using namespace tabletext;

namespace {

// Bounds on the counts a table file or a save may claim; the default data holds far fewer.
constexpr int32_t kMaxRecords = 4096;
// Bounds each side of the matrix before it is allocated, so the largest one accepted has 4096 *
// 4096 = 16,777,216 entries.
constexpr int32_t kMaxProfitSide = 4096;

// Category slots of the saved form and of the count arrays' order in it.
constexpr int kSavedCategoryOrder[8] = {0, 1, 2, 4, 3, 5, 6, 7};

// The saved form gives a display text a length byte with its terminator.
constexpr size_t kSavedTextMax = 254;

// The length counts the terminator: "abc" is written as 4, the three letters and a zero. Cutting
// at 254 characters keeps the length within one byte, and a longer text loses its tail without an
// error.
int PutText(CBuffer& s, const std::string& t) {
    const size_t n = t.size() < kSavedTextMax ? t.size() : kSavedTextMax;
    int ok = PutU8(s, static_cast<uint8_t>(n + 1));
    ok &= s.Write(t.data(), static_cast<uint32_t>(n));
    // The braces fix the evaluation order from left to right, which the operands of & would not.
    // Stream calls that share one expression depend on this, or fields could swap places.
    return AllInOrder({ok, PutU8(s, 0)});
}

// Reads what PutText wrote. The length covers the terminator, and strnlen drops it by stopping at
// the first zero. A length of 0 gives an empty text, and a failed read leaves t unchanged.
int GetText(CBuffer& s, std::string& t) {
    uint8_t n = 0;
    if (!GetU8(s, n)) return 0;
    char bytes[256];
    if (n && !s.Read(bytes, n)) return 0;
    t.assign(bytes, strnlen(bytes, n));
    return 1;
}

// Unlike PutText, the length here is the bare character count and no terminator follows. GetName
// refuses a length above the record's own limit, so a name past that limit can be written but will
// not load.
int PutName(CBuffer& s, const std::string& name) {
    const uint8_t n = static_cast<uint8_t>(name.size() < 255 ? name.size() : 255);
    return AllInOrder({PutU8(s, n), s.Write(name.data(), n)});
}

// A saved name longer than its record's field is a damaged save.
int GetName(CBuffer& s, std::string& name, size_t maxLength) {
    // The length is tested before any character is read, and even 255 fits the buffer. A zero byte
    // inside the name ends it early.
    uint8_t n = 0;
    if (!GetU8(s, n) || n > maxLength) return 0;
    char bytes[256];
    if (n && !s.Read(bytes, n)) return 0;
    name.assign(bytes, strnlen(bytes, n));
    return 1;
}

// The list order is the byte order in the stream, so it must match the GetBytes call on the
// loading side. One failure does not stop the loop; it only turns the result to 0.
int PutBytes(CBuffer& s, std::initializer_list<uint8_t> v) {
    int ok = 1;
    for (uint8_t b : v) ok &= PutU8(s, b);
    return ok;
}

int GetBytes(CBuffer& s, std::initializer_list<uint8_t*> v) {
    int ok = 1;
    for (uint8_t* b : v) ok &= GetU8(s, *b);
    return ok;
}

// The counterpart of GetBytes for the text tables: each entry is parsed as a number by ReadU8
// instead of being taken as a raw byte.
int ReadBytes(CBuffer& b, std::initializer_list<uint8_t*> v) {
    int ok = 1;
    for (uint8_t* x : v) ok &= ReadU8(b, *x);
    return ok;
}

}  // namespace

// --- Legal records ---

int CEconomicsRecord::Read(CBuffer& b) {
    // The calls follow the column order of the text file, which is not the order of Save and Load:
    // the demand figures come third here but after the byte fields there. Moving a call shifts
    // every later column into the wrong field.
    int ok = ReadText(b, m_szName, kEconomicsNameMax, "economics");
    ok &= ReadU8(b, m_bIncomeGroup);
    // The supply column is read only to step past it.
    ok &= AllInOrder(
        {ReadI32(b, m_nDemand), ReadI32(b, m_nDemandMin), ReadI32(b, m_nDemandMax), ReadI32(b, m_nSupply)});
    m_nSupply = 0;  // the map builder counts what it builds
    ok &= ReadBytes(b, {&m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_bValueB});
    ok &= AllInOrder({ReadI32(b, m_nStartCash), ReadI16(b, m_nBaseValue)});
    ok &= ReadBytes(b, {&m_abValueC[0], &m_abValueC[1], &m_abValueC[2], &m_abValueC[3], &m_bSizeClass,
                        &m_bPortraitGroup, &m_bRunningExtra, &m_bValueD, &m_bIncomeBonus, &m_bRunningCostColumn});
    ok &= ReadI32(b, m_nLandValue);
    ok &= ReadBytes(b, {&m_bValueE, &m_bWatchBase, &m_bWatchMax, &m_bWatch2Base, &m_bWatch2Max, &m_bValueF,
                        &m_bCapacity});
    ok &= ReadBytes(b, {&m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueG1, &m_bValueG2});
    ok &= ReadBytes(b, {&m_bGuards, &m_bValueH});
    for (std::string& t : m_apszTexts) ok &= ReadText(b, t, kSavedTextMax, "economics");
    // The file has no trend column. From zero, the first roll of WeeklyDrift leans neither way.
    m_cTrend = 0;
    return ok;
}

// Load must read the same fields in the same order and widths, because the form carries no field
// marks. The category is written here although Read never sets it; LoadEconomics takes it from the
// group header.
int CEconomicsRecord::Save(CBuffer& s) const {
    int ok = PutName(s, m_szName);
    ok &= PutBytes(s, {m_bIncomeGroup, m_bValueA, m_bDistrictMin, m_bDistrictMax, m_bValueB});
    ok &= PutI16(s, m_nBaseValue);
    ok &= PutBytes(s, {m_abValueC[0], m_abValueC[1], m_abValueC[2], m_abValueC[3], m_bSizeClass, m_bPortraitGroup,
                       m_bRunningExtra, m_bValueD, m_bIncomeBonus, m_bRunningCostColumn, m_bValueE, m_bWatchBase,
                       m_bWatchMax, m_bWatch2Base, m_bWatch2Max, m_bValueF, m_bCapacity, m_bCategory});
    for (int32_t v : {m_nDemand, m_nDemandMin, m_nDemandMax, m_nSupply, m_nStartCash, m_nLandValue}) ok &= PutI32(s, v);
    for (int16_t v : m_anGangCounts) ok &= PutI16(s, v);
    // The two signed bytes travel as unsigned ones: a trend of -3 is stored as 253, and Load's
    // cast turns it back into -3.
    ok &= PutBytes(s, {m_abGoods[0], m_abGoods[1], m_abGoods[2], m_bValueG1, m_bValueG2, m_bGuards, m_bValueH,
                       static_cast<uint8_t>(m_cTrend), static_cast<uint8_t>(m_cLastRoll)});
    for (const std::string& t : m_apszTexts) ok &= PutText(s, t);
    return ok;
}

int CEconomicsRecord::Load(CBuffer& s) {
    int ok = GetName(s, m_szName, kEconomicsNameMax);
    // Only a bad name returns at once. A later failure clears ok while the remaining reads still
    // run, so a record that returns 0 may be partly filled.
    if (!ok) return 0;
    ok &= GetBytes(s, {&m_bIncomeGroup, &m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_bValueB});
    ok &= GetI16(s, m_nBaseValue);
    ok &= GetBytes(s, {&m_abValueC[0], &m_abValueC[1], &m_abValueC[2], &m_abValueC[3], &m_bSizeClass,
                       &m_bPortraitGroup, &m_bRunningExtra, &m_bValueD, &m_bIncomeBonus, &m_bRunningCostColumn,
                       &m_bValueE, &m_bWatchBase, &m_bWatchMax, &m_bWatch2Base, &m_bWatch2Max, &m_bValueF,
                       &m_bCapacity, &m_bCategory});
    for (int32_t* v : {&m_nDemand, &m_nDemandMin, &m_nDemandMax, &m_nSupply, &m_nStartCash, &m_nLandValue})
        ok &= GetI32(s, *v);
    for (int16_t& v : m_anGangCounts) ok &= GetI16(s, v);
    uint8_t trend = 0, roll = 0;
    ok &= GetBytes(s, {&m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueG1, &m_bValueG2, &m_bGuards, &m_bValueH,
                       &trend, &roll});
    m_cTrend = static_cast<int8_t>(trend);
    m_cLastRoll = static_cast<int8_t>(roll);
    for (std::string& t : m_apszTexts) ok &= GetText(s, t);
    return ok;
}

// --- Illegal records ---

int CIllegalBusinessRecord::Read(CBuffer& b) {
    // The level has no column in the file. It starts at zero, which GetProfit reads as column 0.
    m_nLevel = 0;
    int ok = ReadText(b, m_szName, kIllegalNameMax, "illegal economics");
    ok &= ReadBytes(b, {&m_bIncomeGroup, &m_bProfitRow, &m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_abValueB[0],
                        &m_abValueB[1], &m_abValueB[2], &m_bRunningBonus, &m_bValueC1, &m_bValueC2, &m_bIncomeBonus,
                        &m_bRunningCostColumn});
    ok &= ReadI32(b, m_nStartCash);
    ok &= ReadBytes(b, {&m_bValueD, &m_bCapacity, &m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueE,
                        &m_bDelivery});
    for (std::string& t : m_apszTexts) ok &= ReadText(b, t, kSavedTextMax, "illegal economics");
    m_nLevel = 0;
    return ok;
}

int CIllegalBusinessRecord::Save(CBuffer& s) const {
    int ok = PutName(s, m_szName);
    ok &= PutBytes(s, {m_bIncomeGroup, m_bProfitRow, m_bValueA, m_bDistrictMin, m_bDistrictMax, m_abValueB[0],
                       m_abValueB[1], m_abValueB[2], m_bRunningBonus, m_bValueC1, m_bValueC2, m_bIncomeBonus,
                       m_bRunningCostColumn, m_bValueD, m_bCapacity});
    for (int16_t v : m_anGangCounts) ok &= PutI16(s, v);
    // The saved form holds only the low halves of these two.
    ok &= AllInOrder(
        {PutU16(s, static_cast<uint16_t>(m_nStartCash)), PutU16(s, static_cast<uint16_t>(m_nLevel))});
    ok &= PutBytes(s, {m_abGoods[0], m_abGoods[1], m_abGoods[2], m_bValueE, m_bDelivery});
    for (const std::string& t : m_apszTexts) ok &= PutText(s, t);
    return ok;
}

int CIllegalBusinessRecord::Load(CBuffer& s) {
    int ok = GetName(s, m_szName, kIllegalNameMax);
    if (!ok) return 0;
    ok &= GetBytes(s, {&m_bIncomeGroup, &m_bProfitRow, &m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_abValueB[0],
                       &m_abValueB[1], &m_abValueB[2], &m_bRunningBonus, &m_bValueC1, &m_bValueC2, &m_bIncomeBonus,
                       &m_bRunningCostColumn, &m_bValueD, &m_bCapacity});
    for (int16_t& v : m_anGangCounts) ok &= GetI16(s, v);
    uint16_t cash = 0, level = 0;
    ok &= AllInOrder({GetU16(s, cash), GetU16(s, level)});
    // Both values come back as 0..65535, since the upper half was never stored: a starting cash of
    // 70000 returns as 70000 - 65536 = 4464.
    m_nStartCash = cash;
    m_nLevel = level;
    ok &= GetBytes(s, {&m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueE, &m_bDelivery});
    for (std::string& t : m_apszTexts) ok &= GetText(s, t);
    return ok;
}

// --- The legal tables' files ---

int CEconomyTables::LoadEconomics(const char* fileName) {
    CBuffer b;
    // Emptied before the file is opened, so a missing file leaves no records and GetRecord answers
    // null for every row.
    m_Records.clear();
    m_nRecordCount = 0;
    for (int c = 0; c < 8; ++c) m_nCount[c] = m_nFirst[c] = 0;
    if (!LoadFile(b, fileName)) return 0;
    int32_t total = 0, groups = 0;
    int ok = AllInOrder({ReadI32(b, total), ReadI32(b, groups)});
    // The total is capped because it sizes the allocation below. The group count needs no upper
    // limit, as the loop stops at the first group header it cannot read.
    if (!ok || total < 0 || total > kMaxRecords || groups < 0) {
        HOST_LOG("tables", Warning, "%s: record count %d, group count %d refused", fileName, total, groups);
        return 0;
    }
    // From here on a failure returns 0 with the array allocated and perhaps partly filled, so the
    // caller has to go by the result and not by the record count.
    m_nRecordCount = total;
    m_Records.assign(static_cast<size_t>(total), CEconomicsRecord{});
    // The first row not yet given to a group. It stays within 0..total, so the group size can be
    // compared with total - next without a sum that might overflow: with 200 records and next at
    // 190, a group of 10 fits and one of 11 is refused.
    int32_t next = 0;
    for (int32_t g = 0; g < groups; ++g) {
        int32_t n = 0, category = 0;
        // A file that ends early ends the groups: a huge group count would spin on past it.
        if (!AllInOrder({ReadI32(b, n), ReadI32(b, category)})) return 0;
        if (category < 0 || category > 7) {
            HOST_LOG("tables", Warning, "%s: group %d has category code %d", fileName, g, category);
            return 0;
        }
        // The groups fill the record array one after another and must fit in it.
        if (n < 0 || n > total - next) {
            HOST_LOG("tables", Warning, "%s: group %d of %d records overruns the %d records", fileName, g, n, total);
            return 0;
        }
        // If a category code occurs twice, the later group's range replaces the earlier one, while
        // the earlier records keep their rows and their category byte.
        m_nFirst[category] = next;
        m_nCount[category] = n;
        for (int32_t i = 0; i < n; ++i) {
            CEconomicsRecord& r = m_Records[static_cast<size_t>(next + i)];
            ok &= r.Read(b);
            r.m_bCategory = static_cast<uint8_t>(category);
        }
        next += n;
    }
    // Tested once all groups are placed, since a first row depends on the sizes of the groups
    // before it. A category without a group keeps first row 0 and passes.
    if (!StartRowsHold(m_nFirst)) {
        HOST_LOG("tables", Warning, "%s: the business or mixed-block rows start past the fixed start rows",
                 fileName);
        return 0;
    }
    return ok;
}

// Only the smallest fixed row of each three is tested, because the larger ones then hold as well.
// The industrial group may start at row 125 at the latest (124 - 125 = -1) and the commercial
// group at row 32.
bool CEconomyTables::StartRowsHold(const int32_t (&firsts)[8]) const {
    return 124 - firsts[kCatIndustrial] >= -1 && 31 - firsts[kCatCommercial] >= -1;
}

int CEconomyTables::LoadDistrictTable(const char* fileName, DistrictTable& t) {
    CBuffer b;
    // The old table is dropped first, so after a missing file At answers 0 everywhere.
    t = DistrictTable{};
    if (!LoadFile(b, fileName)) return 0;
    uint8_t columns = 0;
    int ok = ReadU8(b, columns);
    // Every lookup reads a column, so a table without one cannot be used.
    if (!ok || columns == 0) {
        HOST_LOG("tables", Warning, "%s: a table needs at least one column", fileName);
        return 0;
    }
    t.columns = columns;
    // The file gives only the column count; the sixteen rows are fixed. Five columns mean 80
    // values in the order At expects, so row 2, column 3 is entry 2 * 5 + 3 = 13.
    t.values.assign(size_t(16) * columns, 0);
    for (int16_t& v : t.values) ok &= ReadI16(b, v);
    return ok;
}

int CEconomyTables::LoadRunningCosts(const char* fileName) { return LoadDistrictTable(fileName, m_RunningCosts); }
int CEconomyTables::LoadIncomeGroups(const char* fileName) { return LoadDistrictTable(fileName, m_IncomeGroups); }
int CEconomyTables::LoadEmptyLandCost(const char* fileName) { return LoadDistrictTable(fileName, m_EmptyLandCost); }

int CEconomyTables::LoadMarketShare(const char* fileName) {
    CBuffer b;
    m_MarketShare.clear();
    if (!LoadFile(b, fileName)) return 0;
    uint8_t count = 0;
    int ok = ReadU8(b, count);
    m_MarketShare.assign(count, 0);
    // Each share follows a number that is read and thrown away. Only the position counts:
    // MarketShare finds the share for n at entry n - 1, so the file must list them in rising order
    // without gaps.
    for (uint8_t& v : m_MarketShare) {
        int32_t ignored = 0;
        ok &= AllInOrder({ReadI32(b, ignored), ReadU8(b, v)});
    }
    return ok;
}

// Nothing is cleared first, so a missing file leaves the five earlier values in place, unlike the
// other loaders here.
int CEconomyTables::LoadLandValueReductions(const char* fileName) {
    CBuffer b;
    if (!LoadFile(b, fileName)) return 0;
    int ok = 1;
    for (uint8_t& v : m_LandValueReductions) ok &= ReadU8(b, v);
    return ok;
}

// --- The legal tables' saved form ---

int CEconomyTables::Save(CBuffer& s) const {
    int ok = PutI32(s, m_nRecordCount);
    // The saved order swaps codes 3 and 4, so the fourth slot holds the warehouse group and the
    // fifth the housing group. Load walks the same array, which puts each value back under its own
    // code.
    for (int c : kSavedCategoryOrder) ok &= PutI32(s, m_nCount[c]);
    for (int c : kSavedCategoryOrder) ok &= PutI32(s, m_nFirst[c]);
    for (int32_t v : m_GangRunTotals) ok &= PutI32(s, v);
    for (int32_t v : m_GangOwnedTotals) ok &= PutI32(s, v);
    for (int32_t i = 0; i < m_nRecordCount; ++i) {
        // The record count is already in the stream, so exactly that many records must follow.
        // Blank ones fill in if the array is shorter than the count.
        static const CEconomicsRecord kBlank;
        ok &= (size_t(i) < m_Records.size() ? m_Records[size_t(i)] : kBlank).Save(s);
    }
    ok &= AllInOrder({PutI32(s, m_nUnused), PutU8(s, m_bEconomyLevel)});
    for (const DistrictTable* t : {&m_RunningCosts, &m_IncomeGroups, &m_EmptyLandCost}) {
        ok &= PutU8(s, t->columns);
        // Always sixteen full rows, padded with zeros when values is short, because Load works out
        // the number of entries from the column count alone.
        for (size_t i = 0; i < size_t(16) * t->columns; ++i) ok &= PutI16(s, i < t->values.size() ? t->values[i] : 0);
    }
    // One byte is enough for the tables LoadMarketShare and Load build, as both take their size
    // from a single byte.
    ok &= PutU8(s, static_cast<uint8_t>(m_MarketShare.size()));
    for (uint8_t v : m_MarketShare) ok &= PutU8(s, v);
    for (uint8_t v : m_LandValueReductions) ok &= PutU8(s, v);
    return ok;
}

int CEconomyTables::Load(CBuffer& s) {
    // The old tables are gone even if the load then fails.
    Clear();
    int32_t total = 0;
    if (!GetI32(s, total) || total < 0 || total > kMaxRecords) return 0;
    int ok = 1;
    for (int c : kSavedCategoryOrder) ok &= GetI32(s, m_nCount[c]);
    for (int c : kSavedCategoryOrder) ok &= GetI32(s, m_nFirst[c]);
    // Subtracting avoids an overflow in first + count and also catches a first row past the end:
    // with 200 records, first 200 and count 0 pass, but first 201 leaves -1 and is refused.
    for (int c = 0; c < 8 && ok; ++c)
        if (m_nCount[c] < 0 || m_nFirst[c] < 0 || m_nCount[c] > total - m_nFirst[c]) ok = 0;
    ok &= StartRowsHold(m_nFirst);
    for (int32_t& v : m_GangRunTotals) ok &= GetI32(s, v);
    for (int32_t& v : m_GangOwnedTotals) ok &= GetI32(s, v);
    // The ranges are settled before any record is allocated, so a refusal here leaves the cleared
    // state. Failures further down return 0 with tables partly filled.
    if (!ok) {
        Clear();
        return 0;
    }
    m_nRecordCount = total;
    m_Records.assign(static_cast<size_t>(total), CEconomicsRecord{});
    // After one bad record the position of the next is unknown, so the loop stops. The reads below
    // still run, but ok stays 0.
    for (CEconomicsRecord& r : m_Records)
        if (!(ok &= r.Load(s))) break;
    ok &= AllInOrder({GetI32(s, m_nUnused), GetU8(s, m_bEconomyLevel)});
    // Zero columns are accepted here, though LoadDistrictTable refuses them: a cleared table is
    // saved that way and comes back empty.
    for (DistrictTable* t : {&m_RunningCosts, &m_IncomeGroups, &m_EmptyLandCost}) {
        ok &= GetU8(s, t->columns);
        t->values.assign(size_t(16) * t->columns, 0);
        for (int16_t& v : t->values) ok &= GetI16(s, v);
    }
    uint8_t shares = 0;
    ok &= GetU8(s, shares);
    m_MarketShare.assign(shares, 0);
    for (uint8_t& v : m_MarketShare) ok &= GetU8(s, v);
    for (uint8_t& v : m_LandValueReductions) ok &= GetU8(s, v);
    return ok;
}

// --- The illegal tables ---

int CIllegalEconomy::LoadTable(const char* fileName) {
    CBuffer b;
    if (!LoadFile(b, fileName)) return 0;
    int ok = 1;
    // The file states no count; exactly fifteen records are expected, in the order of the kind
    // numbers.
    for (CIllegalBusinessRecord& r : m_Records) ok &= r.Read(b);
    return ok;
}

// LoadTable has to run first, because the last check compares the profit rows of the records with
// the size of this matrix.
int CIllegalEconomy::LoadProfit(const char* fileName) {
    CBuffer b;
    m_Columns = m_Rows = 0;
    m_ProfitMatrix.clear();
    if (!LoadFile(b, fileName)) return 0;
    int32_t columns = 0, rows = 0;
    int ok = AllInOrder({ReadI32(b, columns), ReadI32(b, rows)});
    if (!ok || columns < 1 || rows < 1 || columns > kMaxProfitSide || rows > kMaxProfitSide) {
        HOST_LOG("tables", Warning, "%s: a profit matrix of %d x %d refused", fileName, columns, rows);
        return 0;
    }
    m_Columns = columns;
    m_Rows = rows;
    m_ProfitMatrix.assign(size_t(columns) * size_t(rows), 0);
    // The file runs down each column, while memory holds row after row. With 3 columns and 2 rows,
    // file values 1 2 3 4 5 6 land as 1 3 5 2 4 6.
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) ok &= ReadI32(b, m_ProfitMatrix[size_t(r) * size_t(columns) + size_t(c)]);
    // The loop goes on after a bad row so that each offending kind is logged. The matrix stays
    // loaded, and GetProfit answers 0 for such a kind.
    for (int k = 0; k < 15; ++k)
        if (m_Records[k].m_bProfitRow >= rows) {
            HOST_LOG("tables", Warning, "%s: kind %d names profit row %d of %d", fileName, k, m_Records[k].m_bProfitRow,
                     rows);
            ok = 0;
        }
    return ok;
}

int CIllegalEconomy::Save(CBuffer& s) const {
    int ok = 1;
    for (const CIllegalBusinessRecord& r : m_Records) ok &= r.Save(s);
    ok &= AllInOrder({PutI32(s, m_Columns), PutI32(s, m_Rows)});
    // No entry count is written; Load multiplies the two sides to get it, so the matrix must hold
    // exactly columns * rows values.
    for (int32_t v : m_ProfitMatrix) ok &= PutI32(s, v);
    return ok;
}

int CIllegalEconomy::Load(CBuffer& s) {
    Clear();
    int ok = 1;
    for (CIllegalBusinessRecord& r : m_Records)
        if (!(ok &= r.Load(s))) return 0;
    int32_t columns = 0, rows = 0;
    ok &= AllInOrder({GetI32(s, columns), GetI32(s, rows)});
    // Sides of zero pass here, though LoadProfit refuses them, so that an economy saved without a
    // matrix loads again.
    if (!ok || columns < 0 || rows < 0 || columns > kMaxProfitSide || rows > kMaxProfitSide) return 0;
    m_Columns = columns;
    m_Rows = rows;
    m_ProfitMatrix.assign(size_t(columns) * size_t(rows), 0);
    for (int32_t& v : m_ProfitMatrix) ok &= GetI32(s, v);
    return ok;
}
