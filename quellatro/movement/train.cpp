// The train's run along the railway and its carriages.
#include "movement/train.h"

#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

namespace {

constexpr int kSub = 96;          // sub-units a tile
constexpr int kBlockSpan = 480;   // sub-units a block
constexpr int kFirstGap = 116;    // train to its first carriage, northbound
constexpr int kCarriageGap = 132;  // carriage to carriage (and train to first, southbound)

// Rounds down for negative a too, where plain division rounds towards zero: -1 over 96 gives -1,
// not 0. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Turns a distance along the track into a tile row and an offset of 0 to 95. Above the map, y = -1
// becomes row -1, offset 95.
CMapPos AtY(int x, int32_t y) {
    const int row = FloorDiv(y, kSub);
    return CMapPos(int16_t(x), int16_t(row), 48, int8_t(y - row * kSub));
}

// Gives 0 without a city, so callers must test the result before dividing by it.
int FramesOf(const CMapObject& o) {
    return g_pCity ? g_pCity->GetFrameCount(o.m_AnimSet, o.m_Variant, o.m_Anim) : 0;
}

}  // namespace

// Bit 0x80 never stays set for two calls running. While it is clear, it is set with a chance of
// one in two, and bit 1 is drawn anew with a chance of one in eight. Bit 1 keeps its value on the
// calls that clear 0x80.
void RattleFlags(uint32_t& flags) {
    if (!(flags & 0x80)) {
        if (GameRandom() & 1) flags |= 0x80;
        if ((GameRandom() & 7) == 0) flags |= 1;
        else flags &= ~1u;
    } else {
        flags &= ~0x80u;
    }
}

CCarriage::CCarriage() {
    m_Kind = 10;
    m_AnimSet = 6;
    m_pKind = CityVehicleKind(KIND_CARRIAGE);
}

// Each run gives the carriage a new id, so an id kept from an earlier run no longer finds it.
void CCarriage::StartRun() {
    m_TargetSpeed = m_pKind ? m_pKind->m_TopSpeed : 4;
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    m_Anim = 0;
    m_Frame = 0;
}

void CCarriage::Tick() {
    const int frames = FramesOf(*this);
    m_Frame = frames > 0 ? uint8_t((m_Frame + 1) % frames) : 0;
    RattleFlags(m_Flags);
}

int CCarriage::Load(CBuffer& s) {
    m_pKind = CityVehicleKind(KIND_CARRIAGE);
    return CVehicle::Load(s);
}

CTrain::CTrain() {
    m_Kind = 9;
    m_AnimSet = 15;
    m_pKind = CityVehicleKind(KIND_TRAIN);
    m_TargetSpeed = m_pKind->m_TopSpeed;
    m_Wait = 100;
    for (CCarriage*& c : m_pCarriages) c = new CCarriage;
    // StartRun needs the carriages to exist already. It hands out ids and a position, and the
    // lines below then set the train standing, with no carriages.
    StartRun(true);
    m_TrainSpeed = 0;
    m_Southbound = 0;
    m_HasStopped = 0;
    m_CarriageQty = 0;
    m_StopBlock = m_StopPoint = m_BrakePoint = 0;
    m_State = TRAIN_STOPPED;
}

CTrain::~CTrain() {
    for (CCarriage*& c : m_pCarriages) {
        // The carriage leaves its tile before it is freed, so the tile keeps no pointer to it.
        if (c) c->RemoveFromTile();
        delete c;
        c = nullptr;
    }
}

// Depends on the direction and the carriage count, so both must be set first. Each carriage shifts
// the stop point by 66, half the carriage spacing. For row 10, four carriages give 4800 southbound
// and 5280 northbound. Braking starts 616 to 647 sub-units before that point.
void CTrain::SetStopBlock(int row) {
    m_StopBlock = row;
    if (m_Southbound) {
        m_StopPoint = row * kBlockSpan + (m_CarriageQty - 4) * 66;
        m_BrakePoint = m_StopPoint - int32_t(GameRandom() & 31) - 616;
    } else {
        m_StopPoint = row * kBlockSpan - m_CarriageQty * 66 + 744;
        m_BrakePoint = m_StopPoint + int32_t(GameRandom() & 31) + 616;
    }
}

void CTrain::StartRun(bool southbound) {
    m_State = TRAIN_MOVING;
    m_TrainSpeed = 8;
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    m_Southbound = southbound ? 1 : 0;
    m_Acceleration = m_Deceleration = 60;
    m_Frame = 0;
    m_HasStopped = 0;
    // Two to four carriages. All four get new ids below, including those this run does not use.
    m_CarriageQty = uint8_t(GameRandom() % 3 + 2);
    m_TargetSpeed = m_pKind->m_TopSpeed;
    for (CCarriage* c : m_pCarriages) c->StartRun();
    if (g_pCity) {
        // A block is five tiles wide and the track runs in its middle column: block 3 gives column
        // 17.
        const int x = g_pCity->m_RailBlock * 5 + 2;
        if (southbound) {
            SetPosition(CMapPos(int16_t(x), 0, 48, 0));
            m_Anim = 0;
            m_Anim2 = 5;
        } else {
            SetPosition(CMapPos(int16_t(x), int16_t(g_pCity->m_BlocksHigh * 5 - 1), 48, 94));
            m_Anim = 5;
            m_Anim2 = 0;
        }
    }
    // Must come last: the stop point is worked out from the direction and carriage count just
    // chosen.
    SetStopBlock(m_StopBlock);
}

CCarriage* CTrain::FindCarriage(int32_t id) const {
    for (CCarriage* c : m_pCarriages)
        if (c && c->m_Id == id) return c;
    return nullptr;
}

void CTrain::Tick() {
    UpdateMotion();
    if (m_State != TRAIN_STOPPED && m_TrainSpeed != 0) RattleFlags(m_Flags);
}

// Takes the train's new y, as m_Pos still holds the old one. Carriages beyond either end of the
// map go to row -1. A southbound train at y = 200 has its first carriage at 68 and the second, at
// -64, off the map.
void CTrain::PlaceCarriages(int32_t y) {
    const int32_t edge = g_pCity ? g_pCity->m_BlocksHigh * kBlockSpan : 0;
    const bool moving = m_State != TRAIN_STOPPED && m_TrainSpeed != 0;
    for (int i = 0; i < m_CarriageQty && i < 4; ++i) {
        CCarriage* c = m_pCarriages[i];
        CMapPos at;
        if (m_Southbound) {
            const int32_t cy = y - kCarriageGap - i * kCarriageGap;
            at = cy < 0 ? CMapPos(m_Pos.m_X, -1, 48, 48) : AtY(m_Pos.m_X, cy);
        } else {
            const int32_t cy = y + kFirstGap + i * kCarriageGap;
            at = cy >= edge ? CMapPos(m_Pos.m_X, -1, 48, 48) : AtY(m_Pos.m_X, cy);
        }
        c->SetPosition(at);
        if (moving) c->Tick();
    }
}

// One tick: change the state and speed, move, place the carriages, then the train itself. The
// normal run goes from moving through braking and standing to accelerating and moving again.
void CTrain::UpdateMotion() {
    int32_t y = m_Pos.m_Y * kSub + m_Pos.m_SubY;
    // m_HasStopped allows one stop a run; without it the train would brake again as soon as it was
    // back at full speed past the brake point.
    if (m_State == TRAIN_MOVING && !m_HasStopped &&
        ((!m_Southbound && y < m_BrakePoint) || (m_Southbound && y > m_BrakePoint))) {
        m_State = TRAIN_DECELERATING;
        m_Deceleration = 60;
    }
    if (m_State == TRAIN_ACCELERATING) {
        // The counter falls from 60 to 1, so each change of speed by 2 takes 59 ticks.
        if (--m_Acceleration < 2) {
            m_Acceleration = 60;
            m_TrainSpeed = int16_t(m_TrainSpeed + 2);
            // The train turns to moving only on the step after 8, when 10 is cut back to 8.
            if (m_TrainSpeed > 8) {
                m_State = TRAIN_MOVING;
                m_TrainSpeed = 8;
            }
        }
    } else if (m_State == TRAIN_DECELERATING) {
        if (--m_Deceleration < 2) {
            m_Deceleration = 60;
            m_TrainSpeed = int16_t(m_TrainSpeed - 2);
            if (m_TrainSpeed < 1) {
                m_State = TRAIN_STOPPED;
                m_TrainSpeed = 0;
                m_HasStopped = 1;
                m_Wait = 100;
            }
        }
    }
    if (!m_Southbound) {
        // A train standing short of its stop point creeps on at 2 until it gets there. This comes
        // before the wait is counted, so the wait does not run down while it creeps.
        if (m_State == TRAIN_STOPPED && y > m_StopPoint) {
            m_State = TRAIN_PULLING_IN;
            m_TrainSpeed = 2;
        } else if (m_State == TRAIN_PULLING_IN && y <= m_StopPoint) {
            m_State = TRAIN_STOPPED;
            m_TrainSpeed = 0;
        }
        y -= m_TrainSpeed;
    } else {
        if (m_State == TRAIN_STOPPED && y < m_StopPoint) {
            m_State = TRAIN_PULLING_IN;
            m_TrainSpeed = 2;
        } else if (m_State == TRAIN_PULLING_IN && y >= m_StopPoint) {
            m_State = TRAIN_STOPPED;
            m_TrainSpeed = 0;
        }
        y += m_TrainSpeed;
    }
    // The carriages go first, because the end-of-run check below looks at where they are on this
    // tick.
    PlaceCarriages(y);
    if (m_State == TRAIN_STOPPED && --m_Wait <= 0) m_State = TRAIN_ACCELERATING;

    const CMapPos next = AtY(m_Pos.m_X, y);
    if (next.m_Y != m_Pos.m_Y) {
        // Once the train itself can no longer be placed, the run goes on until the last carriage
        // is off the map too. Then a new one starts in a random direction.
        if (!SetPosition(next) && m_HasStopped) {
            bool carriageOnMap = false;
            for (int i = 0; i < m_CarriageQty && i < 4; ++i)
                if (g_pCity && g_pCity->GetTile(m_pCarriages[i]->m_Pos.m_X, m_pCarriages[i]->m_Pos.m_Y))
                    carriageOnMap = true;
            if (!carriageOnMap) StartRun(GameRandom() & 1);
        }
    } else {
        m_Pos.m_SubY = next.m_SubY;
    }

    const int frames = FramesOf(*this);
    if (frames > 0) {
        const int32_t ny = m_Pos.m_Y * kSub + m_Pos.m_SubY;
        // The frame follows the distance, one for every 6 sub-units, so a standing train does not
        // animate. The second remainder keeps it from going negative above the map. Northbound it
        // is mirrored, because y falls there.
        const int frame = ((ny / 6) % frames + frames) % frames;
        m_Frame = uint8_t(m_Southbound ? frame : frames - 1 - frame);
    }
}

int CTrain::Save(CBuffer& s) {
    int ok = CVehicle::Save(s);
    // The fields must be written in the order Load reads them. All four carriages follow, whatever
    // the count, so the record's layout does not depend on it.
    ok &= AllInOrder({PutI32(s, m_BrakePoint), PutI32(s, m_StopPoint), PutI32(s, m_StopBlock),
                      PutI16(s, m_Wait), PutI16(s, m_TrainSpeed), PutU8(s, m_State), PutU8(s, m_Acceleration),
                      PutU8(s, m_Deceleration), PutI32(s, m_Southbound), PutI32(s, m_HasStopped),
                      PutU8(s, m_CarriageQty)});
    for (CCarriage* c : m_pCarriages) ok &= c->Save(s);
    return ok;
}

int CTrain::Load(CBuffer& s) {
    m_pKind = CityVehicleKind(KIND_TRAIN);
    int ok = CVehicle::Load(s);
    ok &= AllInOrder({GetI32(s, m_BrakePoint), GetI32(s, m_StopPoint), GetI32(s, m_StopBlock),
                      GetI16(s, m_Wait), GetI16(s, m_TrainSpeed), GetU8(s, m_State), GetU8(s, m_Acceleration),
                      GetU8(s, m_Deceleration), GetI32(s, m_Southbound), GetI32(s, m_HasStopped),
                      GetU8(s, m_CarriageQty)});
    // At most the four carriages the train has, in one of its five states.
    if (m_CarriageQty > 4 || m_State > TRAIN_PULLING_IN) {
        // The values are brought into range even though the load fails, because the train object
        // stays and its count indexes the carriages.
        m_CarriageQty = m_CarriageQty > 4 ? 4 : m_CarriageQty;
        if (m_State > TRAIN_PULLING_IN) m_State = TRAIN_STOPPED;
        ok = 0;
    }
    // A carriage stays a carriage, as the train stays a train: a record of another kind is
    // refused, since the city frees and dispatches its objects by their kind.
    for (CCarriage* c : m_pCarriages) ok &= savedforms::LoadKeepingKind(*c, s);
    return ok;
}

const char* CTrain::StateName(uint8_t state) {
    static const char* const kNames[5] = {"Stopped", "Accelerating", "Moving", "Decelerating", "Pulling in"};
    // The names must stay in the order of the state values, since the state is the index. An
    // unknown state gives an empty text.
    return state < 5 ? kNames[state] : "";
}
