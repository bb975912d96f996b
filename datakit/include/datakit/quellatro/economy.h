// Writers of the city's economics tables: Data\economics.txt, Data\RunningCosts.txt,
// Data\Income Groups.txt, Data\Empty Land Cost.txt, Data\Market Share.txt,
// Data\Land Value Reductions.txt, Data\illegal economics.txt and Data\illegal profit.txt,
// from one description that the tests also read directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit::quellatro {

struct LegalRow {
    std::string name;
    uint8_t incomeGroup = 0;
    int32_t demand = 0, demandMin = 0, demandMax = 0;
    int32_t supply = 0;  // written to the file; the program counts its own
    uint8_t valueA = 0, districtMin = 0, districtMax = 255, valueB = 2;
    int32_t startCash = 0;
    int16_t baseValue = 0;
    uint8_t c[4] = {};
    uint8_t sizeClass = 1, portraitGroup = 0, runningExtra = 0, valueD = 0, incomeBonus = 0, runningColumn = 0;
    int32_t landValue = 0;
    uint8_t valueE = 0, watch[4] = {}, valueF = 0, capacity = 0;
    uint8_t goods[3] = {}, g1 = 0, g2 = 0;
    uint8_t guards = 0, valueH = 0;
    std::string texts[5];
};

struct LegalGroup {
    int category;
    std::vector<LegalRow> rows;
};

struct IllegalRow {
    std::string name;
    uint8_t incomeGroup = 0, profitRow = 0, valueA = 2, districtMin = 0, districtMax = 255;
    uint8_t b[3] = {};
    uint8_t runningBonus = 0, c1 = 0, c2 = 1, incomeBonus = 0, runningColumn = 0;
    int32_t startCash = 0;
    uint8_t valueD = 0, capacity = 0, goods[3] = {}, valueE = 0, delivery = 0;
    std::string texts[5];
};

/// A table of 16 district rows of `columns` numbers.
struct DistrictTable {
    int columns = 0;
    std::vector<int16_t> values;  // 16 x columns
};

struct EconomyData {
    std::vector<LegalGroup> groups;
    DistrictTable runningCosts, incomeGroups, emptyLandCost;
    std::vector<uint8_t> marketShare;
    uint8_t landValueReductions[5] = {};
    IllegalRow illegal[15];
    int profitColumns = 0, profitRows = 0;
    std::vector<int32_t> profit;  // row by row
    uint8_t frontSuitability[150][15] = {};
};

/// The default economy: 116 commercial rows (the mixed blocks, with the three-place rows and
/// the landmarks), 34 industrial rows (117..149 among them), then empty land, the warehouse,
/// housing and outskirts, three charity rows, 14 municipal rows and four civilian rows.
EconomyData defaultEconomy();

std::string economicsText(const EconomyData& e);
std::string districtTableText(const DistrictTable& t);
std::string marketShareText(const EconomyData& e);
std::string illegalText(const EconomyData& e);
std::string illegalProfitText(const EconomyData& e);

/// Writes the eight files under DIR/Data.
bool writeEconomy(const std::filesystem::path& installDir, const EconomyData& e);

}  // namespace datakit::quellatro
