// The stored form of the condition trees (a world file's and a saved game's chunk 21): the tree
// count, then each tree's id, record count and 8-byte records.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datakit::quellatro {

struct ConditionTreeSpec {
    uint8_t id = 0;
    /// Bytes: record id, attribute kind (or sub-tree position), flags, above, inside, below,
    /// range maximum, range minimum.
    std::vector<std::array<uint8_t, 8>> records;
};

std::vector<uint8_t> conditionTreeChunk(const std::vector<ConditionTreeSpec>& trees);

/// Three small trees: a strength test, a hostility test that leads on to an aggression test, and
/// a tree whose first record walks the first tree as its sub-tree.
std::vector<ConditionTreeSpec> sampleConditionTrees();

}  // namespace datakit::quellatro
