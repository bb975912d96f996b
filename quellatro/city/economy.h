// The city's legal and illegal economics records and the small tables beside them, as far
// as the map structure reads and counts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One legal business or land type.
struct CEconomicsRecord {
    std::string m_szName;
    std::string m_apszTexts[5];
    uint8_t m_bIncomeGroup = 0;
    uint8_t m_bValueA = 0;
    uint8_t m_bDistrictMin = 0;
    uint8_t m_bDistrictMax = 0;
    uint8_t m_bValueB = 0;          // the repair time of a new building of the type
    int16_t m_nBaseValue = 0;       // the weekly protection of a new building
    uint8_t m_bSizeClass = 0;       // footprint: 1, 3, 8 or 9
    uint8_t m_bRunningExtra = 0;    // weekly upkeep while undamaged
    uint8_t m_bIncomeBonus = 0;
    uint8_t m_bRunningCostColumn = 0;
    uint8_t m_bCapacity = 0;
    uint8_t m_bCategory = 0;
    uint8_t m_abGoods[3] = {};
    int32_t m_nDemand = 0;          // the income multiplier and the target count (x 64)
    int32_t m_nDemandMin = 0;
    int32_t m_nDemandMax = 0;       // the reserve target
    int32_t m_nSupply = 0;          // built count: 64 for each building of the type
    int32_t m_nStartCash = 0;
    int32_t m_nLandValue = 0;       // price figure of the charity buildings
    int16_t m_anGangCounts[8] = {}; // run counts per gang, then owned counts
};

/// One illegal business kind of the premises.
struct CIllegalBusinessRecord {
    std::string m_szName;
    std::string m_apszTexts[5];
    uint8_t m_bIncomeGroup = 0;
    uint8_t m_bProfitRow = 0;
    uint8_t m_bValueA = 0;          // the repair time of new premises of the kind
    uint8_t m_bDistrictMin = 0;
    uint8_t m_bDistrictMax = 0;
    uint8_t m_bRunningBonus = 0;    // weekly upkeep while undamaged
    uint8_t m_bValueC2 = 0;         // size class for damage
    uint8_t m_bIncomeBonus = 0;
    uint8_t m_bRunningCostColumn = 0;
    uint8_t m_bCapacity = 0;
    uint8_t m_abGoods[3] = {};
    uint8_t m_bDelivery = 0;        // goods may be stored here
    int16_t m_anGangCounts[8] = {};
    int32_t m_nStartCash = 0;
    int32_t m_nLevel = 0;           // built count: 64 for each premises set up
};

/// Category codes of the legal records.
enum EconomyCategory { kCatCommercial, kCatIndustrial, kCatEmptyLand, kCatHousing, kCatWarehouse, kCatCharity,
                       kCatMunicipal, kCatCivilian };

class CEconomyTables {
public:
    /// Number of columns in a 16-row district table, and the value at (district / 16, column).
    struct DistrictTable {
        uint8_t columns = 0;
        std::vector<int16_t> values;  // 16 rows of `columns` entries
        int16_t At(int row, int column) const;
    };

    CEconomicsRecord* GetRecord(int row);
    int GetRecordCount() const { return static_cast<int>(m_Records.size()); }

    int FirstMixedRow() const { return m_nFirst[kCatCommercial]; }
    int MixedRowCount() const { return m_nCount[kCatCommercial]; }
    int FirstBusinessRow() const { return m_nFirst[kCatIndustrial]; }
    int BusinessRowCount() const { return m_nCount[kCatIndustrial]; }
    int BusinessRowEnd() const { return m_nFirst[kCatIndustrial] + m_nCount[kCatIndustrial]; }
    int EmptyPlotRow() const { return m_nFirst[kCatEmptyLand]; }
    int WarehouseRow() const { return m_nFirst[kCatWarehouse]; }
    int OutskirtsRow() const { return m_nFirst[kCatHousing]; }
    int CityLimitRow() const { return m_nFirst[kCatHousing]; }
    int CivilianRow() const { return m_nFirst[kCatCivilian]; }
    int FirstCharityRow() const { return m_nFirst[kCatCharity]; }
    int FirstMunicipalRow() const { return m_nFirst[kCatMunicipal]; }
    int NoRow() const { return MixedRowCount() + BusinessRowCount(); }
    /// The Market Share entry for a gang's count n of businesses of a type.
    int MarketShare(int n) const;

    std::vector<CEconomicsRecord> m_Records;
    int32_t m_nCount[8] = {};
    int32_t m_nFirst[8] = {};
    DistrictTable m_RunningCosts, m_IncomeGroups, m_EmptyLandCost;
    std::vector<uint8_t> m_MarketShare;
    uint8_t m_bEconomyLevel = 100;
};

class CIllegalEconomy {
public:
    CIllegalBusinessRecord* GetRecord(int type) { return (type >= 0 && type < 15) ? &m_Records[type] : nullptr; }
    /// Profit of a kind from the profit matrix, by its level column.
    int32_t GetProfit(int type) const;

    CIllegalBusinessRecord m_Records[15];
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    std::vector<int32_t> m_ProfitMatrix;
};
