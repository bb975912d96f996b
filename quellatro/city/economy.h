// The city's economy: the legal economics records grouped into eight categories with the
// small district tables beside them, and the fifteen illegal business kinds with their
// profit matrix. Both are read from text files at a new city, carried in every saved game,
// randomised at the start and drifted every week.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuffer;

/// Longest names the records hold (their fixed name fields less the terminator).
inline constexpr size_t kEconomicsNameMax = 31;
inline constexpr size_t kIllegalNameMax = 64;

/// One legal business or land type.
struct CEconomicsRecord {
    std::string m_szName;
    std::string m_apszTexts[5];
    uint8_t m_bIncomeGroup = 0;
    uint8_t m_bValueA = 0;
    uint8_t m_bDistrictMin = 0;
    uint8_t m_bDistrictMax = 0;
    uint8_t m_bValueB = 0;  // the repair time of a new building of the type
    int16_t m_nBaseValue = 0;
    uint8_t m_abValueC[4] = {};
    uint8_t m_bSizeClass = 0;  // 1 a single tile, 3 a row of three, 8 or 9 a whole block
    uint8_t m_bPortraitGroup = 0;
    uint8_t m_bRunningExtra = 0;
    uint8_t m_bValueD = 0;
    uint8_t m_bIncomeBonus = 0;
    uint8_t m_bRunningCostColumn = 0;
    uint8_t m_bValueE = 0;
    uint8_t m_bWatchBase = 0;
    uint8_t m_bWatchMax = 0;
    uint8_t m_bWatch2Base = 0;
    uint8_t m_bWatch2Max = 0;
    uint8_t m_bValueF = 0;
    uint8_t m_bCapacity = 0;
    uint8_t m_bCategory = 0;
    uint8_t m_abGoods[3] = {};
    uint8_t m_bValueG1 = 0;
    uint8_t m_bValueG2 = 0;
    int8_t m_cTrend = 0;
    int8_t m_cLastRoll = 0;
    int32_t m_nDemand = 0;
    int32_t m_nDemandMin = 0;
    int32_t m_nDemandMax = 0;
    int32_t m_nSupply = 0;  // 64 for each building of the type on the map
    int32_t m_nStartCash = 0;
    int32_t m_nLandValue = 0;
    int16_t m_anGangCounts[8] = {};  // per gang: run counts, then owned counts
    uint8_t m_bGuards = 0;
    uint8_t m_bValueH = 0;

    /// The record's fields from the economics file (category not included); 1 when all read.
    int Read(CBuffer& b);
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    /// The world file's record: the row's figures without its name and texts (city_blocks.cpp).
    int SaveWorldRecord(CBuffer& s) const;
    int LoadWorldRecord(CBuffer& s);
};

/// One illegal business kind of the premises.
struct CIllegalBusinessRecord {
    std::string m_szName;
    uint8_t m_bIncomeGroup = 0;
    uint8_t m_bProfitRow = 0;
    uint8_t m_bValueA = 0;  // the repair time of new premises of the kind
    uint8_t m_bDistrictMin = 0;
    uint8_t m_bDistrictMax = 0;
    uint8_t m_abValueB[3] = {};
    uint8_t m_bRunningBonus = 0;
    uint8_t m_bValueC1 = 0;
    uint8_t m_bValueC2 = 0;  // the size class the premises' damage uses
    uint8_t m_bIncomeBonus = 0;
    uint8_t m_bRunningCostColumn = 0;
    uint8_t m_bValueD = 0;
    uint8_t m_bCapacity = 0;
    uint8_t m_abGoods[3] = {};
    uint8_t m_bValueE = 0;
    uint8_t m_bDelivery = 0;  // goods 1 are accepted only when set
    int16_t m_anGangCounts[8] = {};  // per gang: run counts, then owned counts
    int32_t m_nStartCash = 0;
    int32_t m_nLevel = 0;  // 64 for each premises of the kind set up
    std::string m_apszTexts[5];

    int Read(CBuffer& b);
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    /// The world file's row: the figures over the text table's row, of the starting cash only
    /// its low half (city_blocks.cpp).
    int SaveWorldRow(CBuffer& s) const;
    int LoadWorldRow(CBuffer& s);
};

/// Category codes of the legal records.
enum EconomyCategory {
    kCatCommercial,
    kCatIndustrial,
    kCatEmptyLand,
    kCatHousing,
    kCatWarehouse,
    kCatCharity,
    kCatMunicipal,
    kCatCivilian
};

class CEconomyTables {
public:
    /// A table of sixteen district rows (district / 16) of `columns` signed 16-bit values.
    struct DistrictTable {
        uint8_t columns = 0;
        std::vector<int16_t> values;  // 16 rows of `columns` entries
        /// The value at (row, column); 0 outside the table.
        int16_t At(int row, int column) const;
    };

    /// Reads the economics file into a fresh record array; 0 when the file is missing, a
    /// number does not parse, a category code lies outside 0..7, the groups overrun the
    /// record count or the fixed start rows do not hold.
    int LoadEconomics(const char* fileName);
    /// The weekly redevelopment starts its row search at fixed rows (142, 139 and 124 of the
    /// business rows, 31, 67 and 68 of the mixed-block rows) less the group's first row; -1
    /// stands for a drawn start, so a group that starts further on leaves no row to start at.
    bool StartRowsHold(const int32_t (&firsts)[8]) const;
    int LoadRunningCosts(const char* fileName);
    int LoadIncomeGroups(const char* fileName);
    int LoadEmptyLandCost(const char* fileName);
    int LoadMarketShare(const char* fileName);
    int LoadLandValueReductions(const char* fileName);

    /// The saved-game form; the AND of every stream result.
    int Save(CBuffer& s) const;
    /// Reads the saved-game form in place of what the tables held; 0 for a short or damaged
    /// form.
    int Load(CBuffer& s);
    /// The world file's figures over the tables the text files made: a record count or a
    /// table wider than the text tables' fails (city_blocks.cpp).
    int SaveWorld(CBuffer& s) const;
    int LoadWorld(CBuffer& s);
    /// Frees the records and tables and returns to the constructed state (level 100).
    void Clear();

    /// One draw per record of categories 0, 1, 4 and 7: demand x (90..110) %, clamped.
    void RandomiseDemand();
    /// The week's drift of the same records' demand by their trend; no clamp.
    void WeeklyDrift();

    /// The record at an absolute index, or null.
    CEconomicsRecord* GetRecord(int row);
    int GetRecordCount() const { return m_nRecordCount; }
    /// The Market Share entry for a gang's count n of businesses of a type.
    int MarketShare(int n) const;

    int32_t m_nRecordCount = 0;
    int32_t m_nCount[8] = {};  // by category code
    int32_t m_nFirst[8] = {};
    int32_t m_nUnused = 0;
    std::vector<CEconomicsRecord> m_Records;
    DistrictTable m_RunningCosts, m_IncomeGroups, m_EmptyLandCost;
    std::vector<uint8_t> m_MarketShare;
    uint8_t m_bEconomyLevel = 100;
    uint8_t m_LandValueReductions[5] = {};
    int32_t m_GangOwnedTotals[4] = {};
    int32_t m_GangRunTotals[4] = {};

private:
    int LoadDistrictTable(const char* fileName, DistrictTable& t);
    template <typename F>
    void ForDemandRecords(F f);
};

class CIllegalEconomy {
public:
    /// The fifteen records of the illegal economics file; 0 on any failure.
    int LoadTable(const char* fileName);
    /// The profit matrix (the file holds its transpose); 0 on failure or when a record's
    /// profit row lies outside it.
    int LoadProfit(const char* fileName);
    /// Profit of a kind 0..14 by its level column; 0 for a kind or row outside the matrix.
    int32_t GetProfit(int type) const;

    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    void Clear();
    /// The world file's rows and profit matrix over the text tables; a matrix larger than the
    /// table's fails.
    int SaveWorld(CBuffer& s) const;
    int LoadWorld(CBuffer& s);

    CIllegalBusinessRecord* GetRecord(int type) { return (type >= 0 && type < 15) ? &m_Records[type] : nullptr; }

    CIllegalBusinessRecord m_Records[15];
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    std::vector<int32_t> m_ProfitMatrix;  // row by row
};
