// Lookups into the economy tables, the start-of-game randomisation and the weekly drift.
#include "city/economy.h"

#include "foundation/random.h"

int16_t CEconomyTables::DistrictTable::At(int row, int column) const {
    if (row < 0 || row > 15 || column < 0 || column >= columns) return 0;
    size_t i = static_cast<size_t>(row * columns + column);
    return i < values.size() ? values[i] : 0;
}

CEconomicsRecord* CEconomyTables::GetRecord(int row) {
    if (row < 0 || row >= static_cast<int>(m_Records.size())) return nullptr;
    return &m_Records[static_cast<size_t>(row)];
}

// n counts from one: with five entries, n = 3 reads index 2 and n = 9 is held at index 4. Zero or
// less reads the first entry, and an empty table answers 100.
int CEconomyTables::MarketShare(int n) const {
    int m = static_cast<int>(m_MarketShare.size());
    if (m == 0) return 100;
    int i = n > 0 ? n - 1 : 0;
    if (i > m - 1) i = m - 1;
    return m_MarketShare[static_cast<size_t>(i)];
}

void CEconomyTables::Clear() {
    m_nRecordCount = 0;
    for (int c = 0; c < 8; ++c) m_nCount[c] = m_nFirst[c] = 0;
    m_nUnused = 0;
    m_Records.clear();
    m_RunningCosts = m_IncomeGroups = m_EmptyLandCost = DistrictTable{};
    m_MarketShare.clear();
    m_bEconomyLevel = 100;
    for (uint8_t& v : m_LandValueReductions) v = 0;
    for (int g = 0; g < 4; ++g) m_GangOwnedTotals[g] = m_GangRunTotals[g] = 0;
}

// The records whose demand moves: categories 0, 1, 4 and 7 in that order, each from its first
// index over its count. A range reaching past the array (a damaged save) stops at its end.
template <typename F>
void CEconomyTables::ForDemandRecords(F f) {
    // Both callers draw a random number for each record visited, so a change in this order hands
    // the same draws to different records.
    static constexpr int kCategories[] = {kCatCommercial, kCatIndustrial, kCatWarehouse, kCatCivilian};
    for (int c : kCategories)
        for (int i = 0; i < m_nCount[c]; ++i)
            if (CEconomicsRecord* r = GetRecord(m_nFirst[c] + i)) f(*r);
}

void CEconomyTables::RandomiseDemand() {
    ForDemandRecords([](CEconomicsRecord& r) {
        // The product is formed in 64 bits because demand times 110 can pass 32 bits. A demand of
        // 2000 with a remainder of 20 becomes 2000 * 110 / 100 = 2200 before the clamp.
        const int64_t scaled = int64_t(r.m_nDemand) * (90 + GameRandom() % 21) / 100;
        r.m_nDemand = static_cast<int32_t>(scaled);
        if (r.m_nDemand < r.m_nDemandMin) r.m_nDemand = r.m_nDemandMin;
        else if (r.m_nDemand > r.m_nDemandMax) r.m_nDemand = r.m_nDemandMax;
    });
}

void CEconomyTables::WeeklyDrift() {
    ForDemandRecords([](CEconomicsRecord& r) {
        // One hundredth of the middle of the range, rounded up: limits 1000 and 2100 give 1550,
        // then 1649 / 100 = 16.
        const int32_t step = static_cast<int32_t>(((int64_t(r.m_nDemandMin) + r.m_nDemandMax) >> 1) + 99) / 100;
        const int8_t roll = static_cast<int8_t>(GameRandom() % 101 - 50);
        // The trend feeds on itself: with trend -3 a roll of 1 sums to -2, so demand rises by one
        // step and the trend falls to -4, which favours another rise. A sum of zero changes
        // neither.
        r.m_cLastRoll = static_cast<int8_t>(roll + r.m_cTrend);
        if (r.m_cLastRoll < 0) {
            r.m_nDemand += step;
            r.m_cTrend = static_cast<int8_t>(r.m_cTrend - 1);
        } else if (r.m_cLastRoll > 0) {
            r.m_nDemand -= step;
            r.m_cTrend = static_cast<int8_t>(r.m_cTrend + 1);
        }
    });
}

int32_t CIllegalEconomy::GetProfit(int type) const {
    if (type < 0 || type >= 15 || m_Columns <= 0) return 0;
    const CIllegalBusinessRecord& r = m_Records[type];
    // Each premises adds 64 to the level, so 130 >> 6 = 2 picks column 2; a count past the last
    // column stays on the last.
    int col = r.m_nLevel >> 6;
    if (col >= m_Columns) col = m_Columns - 1;
    if (col < 0) col = 0;
    if (r.m_bProfitRow >= m_Rows) return 0;
    size_t i = static_cast<size_t>(r.m_bProfitRow * m_Columns + col);
    return i < m_ProfitMatrix.size() ? m_ProfitMatrix[i] : 0;
}

void CIllegalEconomy::Clear() {
    for (CIllegalBusinessRecord& r : m_Records) r = CIllegalBusinessRecord{};
    m_Columns = m_Rows = 0;
    m_ProfitMatrix.clear();
}
