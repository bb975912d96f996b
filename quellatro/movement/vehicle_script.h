// The vehicle script: the manoeuvres (turns, parking, pulling out) that vehicles run as short
// scripts of steps that change heading and speed over set distances, read at the game start
// from graphics\VehicleScript.vs. Read-only while the game runs.
#pragma once

#include <cstdint>
#include <vector>

class CBuffer;

/// One operation of a step: fires once the distance left in the step falls to the trigger.
struct CScriptOp {
    uint8_t m_Op = 0;
    uint8_t m_Arg = 0;  ///< signed where the operation adds
    uint16_t m_Trigger = 0;
};

/// One step: a heading change at its start, a distance to travel and its operations.
struct CScriptStep {
    int8_t m_HeadingChange = 0;
    uint16_t m_Length = 0;
    uint16_t m_OpCount = 0;
    std::vector<CScriptOp> m_Ops;

    int Read(CBuffer& stream);
};

/// One manoeuvre: its steps, run in order.
struct CScriptManoeuvre {
    uint16_t m_StepCount = 0;
    std::vector<CScriptStep> m_Steps;

    int Read(CBuffer& stream);
};

/// Manoeuvre numbers with a fixed use.
enum ScriptManoeuvreNumber : uint16_t {
    MANOEUVRE_RIGHT_TURN = 0,
    MANOEUVRE_LEFT_TURN = 1,
    MANOEUVRE_PARK = 2,
    MANOEUVRE_PULL_OUT = 3,
    MANOEUVRE_PARK_APPROACH = 4,
    MANOEUVRE_FAST_RIGHT_TURN = 6,
    MANOEUVRE_FAST_LEFT_TURN = 7,
    MANOEUVRE_PULL_OUT_FREE_LANE = 9,
};

class CVehicleScript {
public:
    CVehicleScript() = default;
    ~CVehicleScript() { Clear(); }
    CVehicleScript(const CVehicleScript&) = delete;
    CVehicleScript& operator=(const CVehicleScript&) = delete;

    /// Replaces the manoeuvres with the file's; 0 when the file is missing or short.
    int Load(const char* fileName);
    /// Reads the manoeuvres from a stream at its start; AND of every read.
    int Read(CBuffer& stream);
    /// Frees every manoeuvre; count 0.
    void Clear();
    /// Manoeuvre n, null when the script does not hold it.
    const CScriptManoeuvre* Get(int n) const;

    uint16_t m_Count = 0;
    std::vector<CScriptManoeuvre> m_Manoeuvres;
};
