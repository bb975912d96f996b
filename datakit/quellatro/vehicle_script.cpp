// Writer of graphics\VehicleScript.vs.
#include "datakit/quellatro/vehicle_script.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {

namespace {

enum Op : uint8_t { kSetSpeed = 0, kAddSpeed = 1, kSetBody = 2, kAddBody = 3, kSetWait = 5, kAddHeading = 7 };

ScriptStepData step(int change, int length, std::vector<ScriptOpData> ops = {}) {
    return ScriptStepData{int8_t(change), uint16_t(length), std::move(ops)};
}

ScriptOpData op(uint8_t code, int arg, int trigger) { return ScriptOpData{code, int8_t(arg), uint16_t(trigger)}; }

/// A quarter turn of radius 48: four steps of 22.5 degrees; the last has no length and puts the
/// vehicle on the new axis. A length counts along the step's major axis, so three steps of 20
/// (at 22.5, 45 and 67.5 degrees) take the vehicle 48 on and 48 across. The body leans into the
/// turn and straightens at the end.
ScriptManoeuvreData turn(int dir, int entrySpeed) {
    ScriptManoeuvreData m;
    m.steps.push_back(step(dir, 20, {op(kSetSpeed, entrySpeed, 20), op(kSetBody, dir > 0 ? 1 : 15, 20)}));
    m.steps.push_back(step(dir, 20));
    m.steps.push_back(step(dir, 20, {op(kSetBody, 0, 0)}));
    m.steps.push_back(step(dir, 0, {op(kAddSpeed, 1, 0)}));
    return m;
}

/// A sideways shift of about a quarter tile: out by one heading, back by one.
ScriptManoeuvreData shift(int dir, int length, std::vector<ScriptOpData> first = {}, std::vector<ScriptOpData> last = {}) {
    ScriptManoeuvreData m;
    m.steps.push_back(step(dir, length, std::move(first)));
    m.steps.push_back(step(-dir, length, std::move(last)));
    return m;
}

}  // namespace

VehicleScriptData defaultVehicleScript() {
    VehicleScriptData d;
    auto& m = d.manoeuvres;
    m.push_back(turn(+1, 3));                                                                  // 0 right turn
    m.push_back(turn(-1, 3));                                                                  // 1 left turn
    m.push_back(shift(+1, 16, {op(kSetSpeed, 1, 16)}, {op(kSetWait, 10, 0)}));                 // 2 park at the kerb
    m.push_back(shift(-1, 16, {op(kSetSpeed, 2, 16)}, {op(kAddSpeed, 1, 0)}));                 // 3 pull out
    m.push_back(ScriptManoeuvreData{{step(0, 48, {op(kSetSpeed, 2, 48)})}});                   // 4 approach
    ScriptManoeuvreData pass;                                                                   // 5 pass
    pass.steps = {step(-1, 16), step(+1, 32), step(+1, 16), step(-1, 0)};
    m.push_back(pass);
    m.push_back(turn(+1, 2));                                                                  // 6 slowed right
    m.push_back(turn(-1, 2));                                                                  // 7 slowed left
    m.push_back(ScriptManoeuvreData{{step(0, 24, {op(kSetSpeed, 2, 24), op(kAddSpeed, -1, 0)})}});  // 8
    m.push_back(shift(-2, 16, {op(kSetSpeed, 2, 16)}, {op(kSetSpeed, 3, 0)}));                 // 9 free lane
    m.push_back(shift(+1, 24));                                                                // 10 lane right
    m.push_back(shift(-1, 24));                                                                // 11 lane left
    return d;
}

std::vector<uint8_t> vehicleScriptBytes(const VehicleScriptData& d) {
    ByteWriter w;
    w.u16(uint16_t(d.manoeuvres.size()));
    for (const ScriptManoeuvreData& m : d.manoeuvres) {
        // Headers A..F, which the game reads past.
        w.zeros(4 + 4 + 1 + 1 + 44 + 5);
        w.u16(uint16_t(m.steps.size()));
        w.zeros(50);
        for (const ScriptStepData& s : m.steps) {
            w.u16(uint16_t(s.ops.size()));
            w.u8(uint8_t(s.headingChange));
            w.u16(s.length);
            for (const ScriptOpData& o : s.ops) {
                w.u8(o.op);
                w.u8(uint8_t(o.arg));
                w.u16(o.trigger);
            }
        }
    }
    return w.data();
}

bool writeVehicleScript(const std::filesystem::path& installDir, const VehicleScriptData& data) {
    return writeFile(installPath(installDir, "graphics\\VehicleScript.vs"), vehicleScriptBytes(data));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, vehicle_script) {
    return datakit::quellatro::writeVehicleScript(dir, datakit::quellatro::defaultVehicleScript());
}
