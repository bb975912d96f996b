// Reading the vehicle script file and the city's loader of it.
#include "movement/vehicle_script.h"

#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"

namespace {

// Fixed part of a manoeuvre record before its steps, and the least bytes of a step and of an
// operation; a count is never allowed to promise more records than the bytes left could hold,
// so a damaged file cannot make the reader allocate without bound.
constexpr uint32_t kManoeuvreHeader = 111;
constexpr uint32_t kStepHeader = 5;
constexpr uint32_t kOpSize = 4;

uint32_t Left(CBuffer& s) { return s.GetSize() - s.GetPosition(); }

template <class T>
int ReadLE(CBuffer& s, T& v) {
    uint8_t b[sizeof(T)];
    if (!s.Read(b, sizeof(T))) return 0;
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= uint64_t(b[i]) << (8 * i);
    v = static_cast<T>(u);
    return 1;
}

int Skip(CBuffer& s, uint32_t n) {
    uint8_t scratch[64];
    int ok = 1;
    while (n > 0) {
        const uint32_t k = n < sizeof(scratch) ? n : uint32_t(sizeof(scratch));
        ok &= s.Read(scratch, k);
        n -= k;
    }
    return ok;
}

/// The entries a count asks for, cut to what the stream can still hold; `ok` drops to 0
/// when it had to be cut.
uint32_t Bounded(CBuffer& s, uint32_t count, uint32_t recordSize, int& ok) {
    const uint32_t room = Left(s) / recordSize;
    if (count <= room) return count;
    ok = 0;
    return room;
}

}  // namespace

int CScriptStep::Read(CBuffer& s) {
    uint8_t change = 0;
    const int head = AllInOrder({ReadLE(s, m_OpCount), ReadLE(s, change), ReadLE(s, m_Length)});
    m_HeadingChange = int8_t(change);
    if (!head) return 0;
    int ok = 1;
    m_Ops.assign(Bounded(s, m_OpCount, kOpSize, ok), CScriptOp{});
    for (CScriptOp& op : m_Ops)
        ok &= AllInOrder({ReadLE(s, op.m_Op), ReadLE(s, op.m_Arg), ReadLE(s, op.m_Trigger)});
    m_OpCount = uint16_t(m_Ops.size());
    return ok;
}

int CScriptManoeuvre::Read(CBuffer& s) {
    // Headers A..F (4, 4, 1, 1, 44 and 5 bytes) are not used by the game.
    int head = Skip(s, 4 + 4 + 1 + 1 + 44 + 5);
    head &= ReadLE(s, m_StepCount);
    head &= Skip(s, 50);
    if (!head) {
        m_StepCount = 0;
        m_Steps.clear();
        return 0;
    }
    int ok = 1;
    m_Steps.assign(Bounded(s, m_StepCount, kStepHeader, ok), CScriptStep{});
    for (CScriptStep& step : m_Steps) ok &= step.Read(s);
    m_StepCount = uint16_t(m_Steps.size());
    return ok;
}

int CVehicleScript::Read(CBuffer& s) {
    Clear();
    uint16_t count = 0;
    if (!ReadLE(s, count)) return 0;
    int ok = 1;
    m_Manoeuvres.assign(Bounded(s, count, kManoeuvreHeader, ok), CScriptManoeuvre{});
    m_Count = uint16_t(m_Manoeuvres.size());
    for (CScriptManoeuvre& m : m_Manoeuvres) ok &= m.Read(s);
    return ok;
}

int CVehicleScript::Load(const char* fileName) {
    // The count goes with the array, so that a failed load leaves an empty script rather than
    // a count without manoeuvres behind it.
    Clear();
    CBuffer file;
    if (!LoadFileNamed(file, fileName)) return 0;
    return Read(file);
}

void CVehicleScript::Clear() {
    m_Manoeuvres.clear();
    m_Manoeuvres.shrink_to_fit();
    m_Count = 0;
}

const CScriptManoeuvre* CVehicleScript::Get(int n) const {
    if (n < 0 || n >= m_Count || n >= int(m_Manoeuvres.size())) return nullptr;
    return &m_Manoeuvres[size_t(n)];
}

int city::LoadVehicleScript() {
    if (!m_pVehicleScript) m_pVehicleScript = new CVehicleScript;
    return m_pVehicleScript->Load("graphics\\VehicleScript.vs");
}
