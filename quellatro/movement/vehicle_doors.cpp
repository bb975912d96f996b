// The vehicle's doors (the seats of its sprite set) and the running of vehicle-script
// manoeuvres.
#include "city/city.h"
#include "movement/vehicle.h"
#include "movement/vehicle_script.h"

namespace {

// Looks up the door's drawing data for the sprite set and the current facing m_Anim, so its frame
// count and offsets can change as the vehicle turns. Null without a city.
const CSeatFacing* DoorFacing(const CVehicle& v, int n) {
    return g_pCity ? g_pCity->m_GraphicDefs.GetSeatFacing(v.m_AnimSet, n, v.m_Anim) : nullptr;
}

int DoorFrames(const CVehicle& v, int n) {
    const CSeatFacing* f = DoorFacing(v, n);
    return f ? f->m_FrameCount : 0;
}

// C++ % keeps the sign of the left operand, hence the second step: Wrap(-1, 16) gives 15.
int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }

}  // namespace

void CVehicle::OpenDoor(int n) {
    // Only sets the direction; the frame moves when AnimateDoors runs.
    if (n >= 0 && n < m_DoorQty) m_pDoorStep[n] = 1;
}

void CVehicle::CloseDoor(int n) {
    if (n >= 0 && n < m_DoorQty) m_pDoorStep[n] = -1;
}

void CVehicle::CloseAllDoors() {
    for (int n = 0; n < m_DoorQty; ++n) m_pDoorStep[n] = -1;
}

int CVehicle::IsDoorOpen(int n) const {
    if (n < 0 || n >= m_DoorQty) return 1;
    // A door with four frames is open at frame 3. Without facing data the count is 0, and no frame
    // equals -1, so the answer is 0.
    return m_pDoorFrame[n] == DoorFrames(*this, n) - 1;
}

void CVehicle::AnimateDoors() {
    for (int n = 0; n < m_DoorQty; ++n) {
        const int count = DoorFrames(*this, n);
        // 255 means closed and counts as -1, so an opening door of four frames runs 255, 0, 1, 2,
        // 3; the next step would give 4, which is held at 3 and ends the movement. Closing runs
        // back to -1, stored as 255.
        int frame = m_pDoorFrame[n] == 255 ? -1 : m_pDoorFrame[n];
        frame += m_pDoorStep[n];
        if (frame < 0) {
            m_pDoorFrame[n] = 255;
            m_pDoorStep[n] = 0;
        } else if (frame >= count) {
            m_pDoorFrame[n] = uint8_t(count > 0 ? count - 1 : 255);
            m_pDoorStep[n] = 0;
        } else {
            m_pDoorFrame[n] = uint8_t(frame);
        }
    }
}

CMapPos CVehicle::GetDoorPosition(int n) const {
    const CMapPos pos = m_Pos;
    const CSeatFacing* f = n >= 0 && n < m_DoorQty ? DoorFacing(*this, n) : nullptr;
    if (!f) return pos;
    // The offset can carry a door past the edge of the vehicle's tile, so the sum is made in the
    // wide position and normalized before it is turned back.
    CMapPosWide w(pos.m_X, pos.m_Y, int16_t(pos.m_SubX + f->m_XOffset), int16_t(pos.m_SubY + f->m_YOffset));
    w.Normalize();
    CMapPos out;
    out.SetFromWide(w);
    return out;
}

// The cursor moves past each door handed out, so repeated calls share passengers among the doors
// of one side. With four doors and the cursor at 3, a door 3 on the wrong side is skipped, door 0
// is returned if it fits, and the cursor becomes 1.
int CVehicle::PickDoorTowards(const CMapPos& pos) {
    if (m_DoorQty == 0) {
        m_DoorCursor = 0;
        return 0;
    }
    // Facing along Y, the doors lie to either side in X, so X is compared; for other headings Y is
    // used.
    const bool alongY = m_Heading == 0 || m_Heading == Headings() / 2;
    const CMapPos here = m_Pos;
    const int32_t distance = alongY ? here.DeltaX(pos) : here.DeltaY(pos);
    for (int k = 0; k < m_DoorQty; ++k) {
        const int n = (m_DoorCursor + k) % m_DoorQty;
        const CSeatFacing* f = DoorFacing(*this, n);
        const int offset = f ? (alongY ? f->m_XOffset : f->m_YOffset) : 0;
        if (distance >= 0 ? offset > 0 : offset < 0) {
            m_DoorCursor = uint8_t((n + 1) % m_DoorQty);
            return n;
        }
    }
    // No door has an offset on the wanted side: the cursor moves one on and that door is taken
    // whatever its side.
    m_DoorCursor = uint8_t((m_DoorCursor + 1) % m_DoorQty);
    return m_DoorCursor;
}

namespace {
const CScriptManoeuvre* ManoeuvreOf(int number) {
    return g_pCity && g_pCity->m_pVehicleScript ? g_pCity->m_pVehicleScript->Get(number) : nullptr;
}
}  // namespace

void CVehicle::ApplyScriptOp(uint8_t op, uint8_t arg) {
    const int n = Headings();
    switch (op) {
        case 0:
            m_Speed = arg;
            // Equal steps on both axes get two thirds of the speed, rounded up: speed 3 gives 2,
            // speed 4 gives 3.
            m_AxisSpeed = m_StepX == m_StepY ? uint8_t((2 * m_Speed + 2) / 3) : m_Speed;
            break;
        case 1: {
            const uint8_t sum = uint8_t(m_Speed + int8_t(arg));
            // The result stays within 1 to 5, so a relative change never leaves the vehicle at
            // speed 0; operation 0 has no such limits.
            m_Speed = sum == 0 ? 1 : (sum > 5 ? 5 : sum);
            m_AxisSpeed = m_StepX == m_StepY ? uint8_t((2 * m_Speed + 2) / 3) : m_Speed;
            break;
        }
        case 2: m_HeadingOffset = int8_t(arg); break;
        case 3: m_HeadingOffset = int8_t(Wrap(m_HeadingOffset + int8_t(arg), n)); break;
        case 5: m_Wait = arg; break;
        case 7:
            m_Heading = uint8_t(Wrap(m_Heading + int8_t(arg), n));
            // The steps, signs and axis speed derive from the heading and must follow each change
            // of it.
            SetDirectionSteps();
            break;
        default: break;
    }
}

int CVehicle::StartManoeuvre(int number) {
    // Too fast for a plain turn: the slowed ones.
    if ((m_Flags3 & 4) && m_Speed > TopSpeedInForce()) {
        if (number == 0) number = 6;
        else if (number == 1) number = 7;
    }
    const CScriptManoeuvre* m = ManoeuvreOf(number);
    // A manoeuvre the script does not hold ends at once.
    if (!m || m->m_Steps.empty()) {
        m_Flags &= ~2u;
        return 0;
    }
    m_Manoeuvre = int16_t(number);
    m_ManoeuvreStep = 0;
    m_Flags |= 2;
    m_HeadingOffset = 0;
    const CScriptStep& step = m->m_Steps[0];
    m_Heading = uint8_t(Wrap(m_Heading + step.m_HeadingChange, Headings()));
    SetDirectionSteps();
    m_StepLeft = step.m_Length;
    m_ManoeuvreOp = 0;
    // Distance 0 fires the operations due at the very start and runs through steps of no length,
    // so a manoeuvre can end here and return 0.
    return AdvanceManoeuvre(0);
}

int CVehicle::AdvanceManoeuvre(int distance) {
    const CScriptManoeuvre* m = ManoeuvreOf(m_Manoeuvre);
    if (!m || !(m_Flags & 2)) {
        m_Flags &= ~2u;
        return 0;
    }
    m_StepLeft -= distance;
    // Distance beyond the end of a step is dropped, not taken off the next one.
    if (m_StepLeft < 0) m_StepLeft = 0;
    for (;;) {
        if (m_ManoeuvreStep >= m->m_Steps.size()) {
            m_Flags &= ~2u;
            return 0;
        }
        // Triggers are compared with the distance left, not the distance covered: in a step of
        // length 30, trigger 10 fires once 20 are covered. At 0 left, all remaining operations
        // fire before the step is exchanged.
        const CScriptStep& step = m->m_Steps[m_ManoeuvreStep];
        // Due operations fire in file order; the first one still ahead stops the firing.
        while (m_ManoeuvreOp < step.m_Ops.size() && (step.m_Ops[m_ManoeuvreOp].m_Trigger >= m_StepLeft || m_StepLeft == 0)) {
            const CScriptOp& op = step.m_Ops[m_ManoeuvreOp++];
            ApplyScriptOp(op.m_Op, op.m_Arg);
        }
        if (m_StepLeft > 0) return 1;
        if (++m_ManoeuvreStep >= m->m_Steps.size()) {
            m_Flags &= ~2u;
            return 0;
        }
        const CScriptStep& next = m->m_Steps[m_ManoeuvreStep];
        // An offset lasts for one step only; the next starts from its own heading change.
        m_HeadingOffset = 0;
        m_Heading = uint8_t(Wrap(m_Heading + next.m_HeadingChange, Headings()));
        SetDirectionSteps();
        m_StepLeft = next.m_Length;
        m_ManoeuvreOp = 0;
    }
}
