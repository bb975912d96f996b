// Writers of the city's fixed world tables: Data\crime.txt, Data\Hit Table.txt,
// Data\Damage Table.txt, data\Character Generation.txt and Data\CART.txt, from descriptions
// that the tests also read directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit::quellatro {

/// One row of the crime-kind table.
struct CrimeRow {
    int32_t baseEffort = 0, minTeam = 1, maxTeam = 8;
    uint8_t eventWeight = 0, seriousness = 0, eventStage = 0, reportCode = 0, reportCodeLong = 0, sortRank = 0;
    std::string name, description;
};

/// The 61 rows: the order types 0..43 under the order panel's names ("NOTHING" first), then
/// the crimes of the illegal trades 44..57 and three deeds of violence.
std::vector<CrimeRow> defaultCrimeKinds();
std::string crimeText(const std::vector<CrimeRow>& rows);

/// A combat file: per row its entries (hit values per distance, or eight damage codes per
/// distance).
using CombatRows = std::vector<std::vector<int32_t>>;
/// Seven weapon rows of sixteen distances; the damage rows are eight times as long and hold
/// codes 0..4 (3 and 4 strike).
CombatRows defaultHitRows();
CombatRows defaultDamageRows();
std::string combatText(const CombatRows& rows);

/// One character-generation profile: weight, Intelligence base and range, then per skill (in
/// skill order) its base and range.
struct CharGenRow {
    int32_t weight = 1, intelligenceBase = 0, intelligenceRange = 1;
    int32_t skillBase[10] = {}, skillRange[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};
std::vector<CharGenRow> defaultCharGen();
std::string charGenText(const std::vector<CharGenRow>& rows);

/// One close-combat variant and move (lists 0..3 by their meaning, not their file order).
struct CartVariantRow {
    uint8_t reaction = 0, length = 0, ignored = 0, pushFlags = 0, maxLoss = 0;
};
struct CartMoveRow {
    std::vector<CartVariantRow> lists[4];
};
/// Sixteen moves (codes 0..15), every list non-empty.
std::vector<CartMoveRow> defaultCartMoves();
std::string cartText(const std::vector<CartMoveRow>& moves);

/// Writes the five files under DIR.
bool writeWorldTables(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
