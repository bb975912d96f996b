// Lookups into the city's economics tables.
#include "city/economy.h"

int16_t CEconomyTables::DistrictTable::At(int row, int column) const {
    if (row < 0 || row > 15 || column < 0 || column >= columns) return 0;
    size_t i = static_cast<size_t>(row * columns + column);
    return i < values.size() ? values[i] : 0;
}

CEconomicsRecord* CEconomyTables::GetRecord(int row) {
    if (row < 0 || row >= GetRecordCount()) return nullptr;
    return &m_Records[static_cast<size_t>(row)];
}

int CEconomyTables::MarketShare(int n) const {
    int m = static_cast<int>(m_MarketShare.size());
    if (m == 0) return 100;
    int i = n > 0 ? n - 1 : 0;
    if (i > m - 1) i = m - 1;
    return m_MarketShare[static_cast<size_t>(i)];
}

int32_t CIllegalEconomy::GetProfit(int type) const {
    if (type < 0 || type >= 15 || m_Columns <= 0) return 0;
    const CIllegalBusinessRecord& r = m_Records[type];
    int col = r.m_nLevel >> 6;
    if (col >= m_Columns) col = m_Columns - 1;
    if (col < 0) col = 0;
    size_t i = static_cast<size_t>(r.m_bProfitRow * m_Columns + col);
    return i < m_ProfitMatrix.size() ? m_ProfitMatrix[i] : 0;
}
