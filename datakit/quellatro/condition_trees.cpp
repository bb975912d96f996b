// The condition trees' stored form and a sample of three trees for a scenario's world file.
#include "datakit/quellatro/condition_trees.h"

#include "datakit/bytes.h"

namespace datakit::quellatro {

std::vector<uint8_t> conditionTreeChunk(const std::vector<ConditionTreeSpec>& trees) {
    ByteWriter w;
    w.u8(static_cast<uint8_t>(trees.size()));
    for (const ConditionTreeSpec& t : trees) {
        w.u8(t.id);
        w.u8(static_cast<uint8_t>(t.records.size()));
        for (const auto& r : t.records) w.bytes(r.data(), r.size());
    }
    return w.data();
}

std::vector<ConditionTreeSpec> sampleConditionTrees() {
    // Flags: bits 0..2 say bytes 5, 4, 3 hold letters ("Y" 0, "C" 1, "X" 2, "U" 3); bits 3..5
    // star them; bit 7 makes byte 1 a sub-tree position.
    return {
        // Strength of B against A: weak "Y", even "C", strong "X" starred.
        {7, {{1, 4, 0x07 | 0x20, 2, 1, 0, 170, 85}}},
        // B's hostility towards A: low ends with "Y"; otherwise on to his aggression.
        {8, {{1, 1, 0x01, 2, 2, 0, 160, 120}, {2, 2, 0x07, 2, 1, 0, 200, 100}}},
        // The first tree's outcome decides: weak "U", else "C".
        {9, {{1, 1, 0x80 | 0x07, 1, 1, 3, 0, 0}}},
    };
}

}  // namespace datakit::quellatro
