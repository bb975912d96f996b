// The world file's blocks of the city itself where they differ from the saved game's: the
// economy's figures written over the tables the text files made (names and texts stay the
// text tables'), and the election without its hold flag. A world file comes from outside: no
// count may reach past what the text tables made.
#include <cstdint>

#include "city/economy.h"
#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "weekly/election.h"

using namespace mapio;

namespace {

/// The category order of the counts and first indexes.
constexpr int kWorldCategoryOrder[8] = {0, 1, 2, 4, 3, 5, 6, 7};

// Keeps writing after a failed byte and remembers the failure in ok, so one lost byte makes the
// whole group report 0. The order of the list is the order in the file.
int PutBytes(CBuffer& s, std::initializer_list<uint8_t> v) {
    int ok = 1;
    for (uint8_t b : v) ok &= PutU8(s, b);
    return ok;
}

// Takes pointers because an initializer list cannot hold references. The addresses must stand in
// the order PutBytes was given the values, since no byte in the file says which field it belongs
// to.
int GetBytes(CBuffer& s, std::initializer_list<uint8_t*> v) {
    int ok = 1;
    for (uint8_t* b : v) ok &= GetU8(s, *b);
    return ok;
}

}  // namespace

// ---- the legal economy ----

int CEconomicsRecord::SaveWorldRecord(CBuffer& s) const {
    // The record has no tag or length of its own, so this sequence is the format: a field added,
    // dropped or widened here has to change in LoadWorldRecord too, or every later field and
    // record is read out of step.
    int ok = PutBytes(s, {m_bIncomeGroup, m_bValueA, m_bDistrictMin, m_bDistrictMax, m_bValueB});
    ok &= PutI16(s, m_nBaseValue);
    ok &= PutBytes(s, {m_abValueC[0], m_abValueC[1], m_abValueC[2], m_abValueC[3], m_bSizeClass, m_bPortraitGroup,
                       m_bRunningExtra, m_bValueD, m_bIncomeBonus, m_bRunningCostColumn, m_bValueE, m_bWatchBase,
                       m_bWatchMax, m_bWatch2Base, m_bWatch2Max, m_bValueF, m_bCapacity, m_bCategory});
    for (int32_t v : {m_nDemand, m_nDemandMin, m_nDemandMax, m_nSupply, m_nStartCash, m_nLandValue}) ok &= PutI32(s, v);
    for (int16_t v : m_anGangCounts) ok &= PutI16(s, v);
    // The two signed fields go out as raw bytes: a trend of -1 is written as 255 and the cast in
    // LoadWorldRecord turns it back into -1.
    return AllInOrder({ok, PutBytes(s, {m_abGoods[0], m_abGoods[1], m_abGoods[2], m_bValueG1, m_bValueG2, m_bGuards,
                                        m_bValueH, static_cast<uint8_t>(m_cTrend), static_cast<uint8_t>(m_cLastRoll)})});
}

// Mirrors SaveWorldRecord field by field. The values go straight into the members, so a read that
// fails halfway leaves a record that is partly the file's and partly the text table's.
int CEconomicsRecord::LoadWorldRecord(CBuffer& s) {
    int ok = GetBytes(s, {&m_bIncomeGroup, &m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_bValueB});
    ok &= GetI16(s, m_nBaseValue);
    ok &= GetBytes(s, {&m_abValueC[0], &m_abValueC[1], &m_abValueC[2], &m_abValueC[3], &m_bSizeClass,
                       &m_bPortraitGroup, &m_bRunningExtra, &m_bValueD, &m_bIncomeBonus, &m_bRunningCostColumn,
                       &m_bValueE, &m_bWatchBase, &m_bWatchMax, &m_bWatch2Base, &m_bWatch2Max, &m_bValueF,
                       &m_bCapacity, &m_bCategory});
    for (int32_t* v : {&m_nDemand, &m_nDemandMin, &m_nDemandMax, &m_nSupply, &m_nStartCash, &m_nLandValue})
        ok &= GetI32(s, *v);
    for (int16_t& v : m_anGangCounts) ok &= GetI16(s, v);
    // GetU8 fills an unsigned byte, so the two signed fields are read into locals first and
    // converted afterwards.
    uint8_t trend = 0, roll = 0;
    ok &= GetBytes(s, {&m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueG1, &m_bValueG2, &m_bGuards, &m_bValueH,
                       &trend, &roll});
    m_cTrend = static_cast<int8_t>(trend);
    m_cLastRoll = static_cast<int8_t>(roll);
    return ok;
}

// The record count leads because LoadWorld measures all the counts and first indexes against it
// before it accepts any of them.
int CEconomyTables::SaveWorld(CBuffer& s) const {
    int ok = PutI32(s, m_nRecordCount);
    // The file swaps categories 3 and 4: the fourth number written is the count of category 4 and
    // the fifth that of category 3. The first indexes below follow the same order.
    for (int c : kWorldCategoryOrder) ok &= PutI32(s, m_nCount[c]);
    for (int c : kWorldCategoryOrder) ok &= PutI32(s, m_nFirst[c]);
    for (int32_t v : m_GangRunTotals) ok &= PutI32(s, v);
    for (int32_t v : m_GangOwnedTotals) ok &= PutI32(s, v);
    for (int32_t i = 0; i < m_nRecordCount && size_t(i) < m_Records.size(); ++i) ok &= m_Records[size_t(i)].SaveWorldRecord(s);
    ok &= AllInOrder({PutI32(s, m_nUnused), PutU8(s, m_bEconomyLevel)});
    // Each table is its column count in one byte, then 16 values per column: 3 columns make 48
    // values. A store shorter than that is filled up with zeros, because the reader works out the
    // number of values from the columns alone.
    for (const DistrictTable* t : {&m_RunningCosts, &m_IncomeGroups, &m_EmptyLandCost}) {
        ok &= PutU8(s, t->columns);
        for (size_t i = 0; i < size_t(16) * t->columns; ++i) ok &= PutI16(s, i < t->values.size() ? t->values[i] : 0);
    }
    // The market shares carry their own length. The land value reductions after them have none, so
    // both sides must hold the same number of those.
    ok &= PutU8(s, static_cast<uint8_t>(m_MarketShare.size()));
    for (uint8_t v : m_MarketShare) ok &= PutU8(s, v);
    for (uint8_t v : m_LandValueReductions) ok &= PutU8(s, v);
    return ok;
}

// The counts and first indexes are read into locals and checked before any member changes. After
// that the tables are overwritten as the reading goes, so a later 0 means a half-replaced economy.
int CEconomyTables::LoadWorld(CBuffer& s) {
    int32_t total = 0, counts[8] = {}, firsts[8] = {};
    // The records are the text table's rows: no more of them than it has.
    if (!GetI32(s, total) || total < 0 || size_t(total) > m_Records.size() || total > m_nRecordCount) return 0;
    int ok = 1;
    for (int c : kWorldCategoryOrder) ok &= GetI32(s, counts[c]);
    for (int c : kWorldCategoryOrder) ok &= GetI32(s, firsts[c]);
    // Subtracting keeps the test free of overflow, which first plus count would not be. With 40
    // records and a first index of 35, a count of 5 passes and 6 fails; a first index of 45 leaves
    // -5, so even a count of 0 fails.
    for (int c = 0; c < 8 && ok; ++c)
        if (counts[c] < 0 || firsts[c] < 0 || counts[c] > total - firsts[c]) ok = 0;
    if (!ok || !StartRowsHold(firsts)) return 0;
    for (int c = 0; c < 8; ++c) m_nCount[c] = counts[c], m_nFirst[c] = firsts[c];
    for (int32_t& v : m_GangRunTotals) ok &= GetI32(s, v);
    for (int32_t& v : m_GangOwnedTotals) ok &= GetI32(s, v);
    // The count can only shrink or stay here. Rows past the new total remain in m_Records with the
    // text table's figures.
    m_nRecordCount = total;
    for (int32_t i = 0; i < total && ok; ++i) ok &= m_Records[size_t(i)].LoadWorldRecord(s);
    ok &= AllInOrder({GetI32(s, m_nUnused), GetU8(s, m_bEconomyLevel)});
    for (DistrictTable* t : {&m_RunningCosts, &m_IncomeGroups, &m_EmptyLandCost}) {
        uint8_t columns = 0;
        // A table wider than the text file's would be read past its store.
        if (!ok || !GetU8(s, columns) || columns > t->columns) return 0;
        // The store is rebuilt to exactly 16 values per column, so the column count and the number
        // of values agree again after a narrower table is loaded.
        t->columns = columns;
        t->values.assign(size_t(16) * columns, 0);
        for (int16_t& v : t->values) ok &= GetI16(s, v);
    }
    uint8_t shares = 0;
    if (!ok || !GetU8(s, shares) || shares > m_MarketShare.size()) return 0;
    // The length was checked against the present size, so this resize never adds entries.
    m_MarketShare.resize(shares);
    for (uint8_t& v : m_MarketShare) ok &= GetU8(s, v);
    for (uint8_t& v : m_LandValueReductions) ok &= GetU8(s, v);
    return ok;
}

// ---- the illegal economy ----

int CIllegalBusinessRecord::SaveWorldRow(CBuffer& s) const {
    int ok = PutBytes(s, {m_bIncomeGroup, m_bProfitRow, m_bValueA, m_bDistrictMin, m_bDistrictMax, m_abValueB[0],
                          m_abValueB[1], m_abValueB[2], m_bRunningBonus, m_bValueC1, m_bValueC2, m_bIncomeBonus,
                          m_bRunningCostColumn, m_bValueD, m_bCapacity});
    for (int16_t v : m_anGangCounts) ok &= PutI16(s, v);
    // Both numbers are narrowed to 16 bits. A starting cash of 70000 goes out as 4464, and
    // LoadWorldRow gets 70000 back by adding it to the 65536 still held in the text table's high
    // half.
    return AllInOrder({ok, PutU16(s, static_cast<uint16_t>(m_nStartCash)), PutI16(s, static_cast<int16_t>(m_nLevel)),
                       PutBytes(s, {m_abGoods[0], m_abGoods[1], m_abGoods[2], m_bValueE, m_bDelivery})});
}

int CIllegalBusinessRecord::LoadWorldRow(CBuffer& s) {
    int ok = GetBytes(s, {&m_bIncomeGroup, &m_bProfitRow, &m_bValueA, &m_bDistrictMin, &m_bDistrictMax, &m_abValueB[0],
                          &m_abValueB[1], &m_abValueB[2], &m_bRunningBonus, &m_bValueC1, &m_bValueC2, &m_bIncomeBonus,
                          &m_bRunningCostColumn, &m_bValueD, &m_bCapacity});
    for (int16_t& v : m_anGangCounts) ok &= GetI16(s, v);
    uint16_t cash = 0;
    int16_t level = 0;
    ok &= AllInOrder({GetU16(s, cash), GetI16(s, level)});
    // Only the low half of the starting cash is stored: the high half stays the text table's.
    m_nStartCash = static_cast<int32_t>((static_cast<uint32_t>(m_nStartCash) & 0xFFFF0000u) | cash);
    m_nLevel = level;
    return AllInOrder({ok, GetBytes(s, {&m_abGoods[0], &m_abGoods[1], &m_abGoods[2], &m_bValueE, &m_bDelivery})});
}

// No record count is written: LoadWorld reads as many rows as its own table has, so both sides
// must have the same number of businesses.
int CIllegalEconomy::SaveWorld(CBuffer& s) const {
    int ok = 1;
    for (const CIllegalBusinessRecord& r : m_Records) ok &= r.SaveWorldRow(s);
    ok &= AllInOrder({PutI32(s, m_Columns), PutI32(s, m_Rows)});
    for (int32_t v : m_ProfitMatrix) ok &= PutI32(s, v);
    return ok;
}

int CIllegalEconomy::LoadWorld(CBuffer& s) {
    int ok = 1;
    // Rows have no marks between them, so the first failed one ends the load.
    for (CIllegalBusinessRecord& r : m_Records)
        if (!(ok &= r.LoadWorldRow(s))) return 0;
    int32_t columns = 0, rows = 0;
    ok &= AllInOrder({GetI32(s, columns), GetI32(s, rows)});
    // The matrix is the text table's: a larger one would be written past it.
    if (!ok || columns < 0 || rows < 0 || columns > m_Columns || rows > m_Rows) return 0;
    // The file's rows are packed by its own column count, but the store keeps the text table's
    // width. With 3 columns in the file and 5 in the store, row 1, column 2 lands in cell 1 * 5 +
    // 2 = 7. Cells outside the file's matrix keep their values.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) ok &= GetI32(s, m_ProfitMatrix[size_t(r) * size_t(m_Columns) + size_t(c)]);
    return ok;
}

// ---- the election ----

int CElection::SaveWorld(CBuffer& s) const {
    // The top bit of the candidate count is dropped, so 0x83 is written as 3.
    int ok = AllInOrder({PutU8(s, m_State), PutU8(s, m_Week), PutU8(s, m_CandidateCount & 0x7F)});
    for (int32_t v : m_anPoll) ok &= PutI32(s, v);
    return ok;
}

// The count is masked again, since a file may carry the top bit whatever SaveWorld does. The hold
// flag is not in the file and starts cleared.
int CElection::LoadWorld(CBuffer& s) {
    uint8_t count = 0;
    int ok = AllInOrder({GetU8(s, m_State), GetU8(s, m_Week), GetU8(s, count)});
    m_CandidateCount = count & 0x7F;
    m_bHold = 0;
    for (int32_t& v : m_anPoll) ok &= GetI32(s, v);
    return ok;
}
