// Writer of graphics\actions.txt: the 13 x 51 table of person animation numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace datakit::quellatro {

struct ActionTable {
    int16_t entries[13][51];
};

/// The default table: most entries set (column 50, the arrest pose, too), columns 40..44 set in
/// one later row only (so the row fall-back is exercised); walking and running (columns 0
/// and 1) name walk animations in every row, whose frames carry step lengths.
ActionTable defaultActions();
/// The file's text: one commented line per row, numbers separated by blanks.
std::string actionsText(const ActionTable& table);
/// Writes DIR/graphics/actions.txt.
bool writeActions(const std::filesystem::path& installDir, const ActionTable& table);

}  // namespace datakit::quellatro
