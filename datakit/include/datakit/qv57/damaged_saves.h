// Damaged copies of a football save file (game.97) for the tests: cut files, changed bytes with
// and without a check byte made right again, huge lengths and fields outside their ranges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::qv57 {

struct DamagedSave {
    enum class Expect { Refused, Loaded, Either };
    std::string name;
    std::vector<uint8_t> bytes;
    Expect expect;
};

/// The damaged copies of a save the running game wrote (its world loaded: the fields are found
/// by the game's own block layout).
std::vector<DamagedSave> damagedSaves(const std::vector<uint8_t>& good);

/// The save with its plain stream changed by edit (offsets into the plain stream after the
/// 198-byte head) and its check byte made right.
std::vector<uint8_t> editSave(const std::vector<uint8_t>& good,
                              void (*edit)(std::vector<uint8_t>& plain, void* context), void* context);

}  // namespace datakit::qv57
