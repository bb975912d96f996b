// Writer of graphics\VehicleScript.vs: the manoeuvres (turns, parking, pulling out, lane
// changes) that vehicles run, in the file's raw little-endian records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit::quellatro {

struct ScriptOpData {
    uint8_t op = 0;
    int8_t arg = 0;
    uint16_t trigger = 0;
};

struct ScriptStepData {
    int8_t headingChange = 0;
    uint16_t length = 0;
    std::vector<ScriptOpData> ops;
};

struct ScriptManoeuvreData {
    std::vector<ScriptStepData> steps;
};

struct VehicleScriptData {
    std::vector<ScriptManoeuvreData> manoeuvres;
};

/// The twelve manoeuvres of the default set: 0 right and 1 left turn, 2 park, 3 pull out,
/// 4 parking approach, 5 pass a parked vehicle, 6 and 7 the slowed turns, 8 the first step of
/// parking, 9 pull out into a free lane, 10 and 11 lane changes. Lengths are in sub-units,
/// heading changes in sixteenths of a turn; turns start half a tile before the corner and end
/// in the crossing lane.
VehicleScriptData defaultVehicleScript();
std::vector<uint8_t> vehicleScriptBytes(const VehicleScriptData& data);
/// Writes DIR/graphics/VehicleScript.vs.
bool writeVehicleScript(const std::filesystem::path& installDir, const VehicleScriptData& data);

}  // namespace datakit::quellatro
