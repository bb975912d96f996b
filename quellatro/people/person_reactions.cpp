// How a person answers what happens round it: events from other objects, flight, fire, being
// knocked down, the start of a fight, breaking off a ride, and dying, which lays the person
// down with a fall step. Also the events told to everyone on a tile or in an area.
#include <cstdlib>

#include "city/city.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/person.h"
#include "people/person_group.h"
#include "people/task.h"
#include "shell/system_startup.h"

namespace {

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
int Coin() { return GameRandom() & 1; }

// Neighbouring indices are neighbouring compass directions: 0 is (-1, 1), 1 is (-1, 0), 2 is (-1,
// -1), and 7 is next to 0 again. Adding or subtracting one modulo 8 therefore turns a fall by one
// eighth, and no entry is (0, 0). Die and Collapse rely on this order.
const int kDirX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
const int kDirY[8] = {1, 0, -1, -1, -1, 0, 1, 1};

constexpr uint8_t kGermanLanguage = 7;

// Accepts null and gives null for any other kind of step, so callers can pass a front step
// straight in and test only the result.
CCloseCombatGoal* CombatStep(CAction* a) { return (a && a->m_Kind == GOAL_CLOSE_COMBAT) ? &a->m_Data.m_Combat : nullptr; }

// An immediate event runs the receiver's reaction inside this call, which may change the lists
// being walked; otherwise it is posted. A null receiver is skipped, so callers pass failed casts
// and missing runners without testing them.
void Tell(CEntity* e, CPerson* source, int code, int immediate) {
    if (!e) return;
    if (immediate) e->React(source, static_cast<uint8_t>(code));
    else e->PostEvent(source, static_cast<uint8_t>(code));
}

}  // namespace

// Dispatches on the event code, mostly by setting the phase of the front step, whose own tick then
// acts on it. Events from the person itself, and events to anyone fleeing or not alive, are
// dropped before the front step is read.
void CPerson::React(CEntity* source, uint8_t code) {
    if (source == this || GetStatus() != kAlive || m_dwPersonFlags.m_bFleeing) return;
    CAction* front = FrontStep();
    CCloseCombatGoal* combat = CombatStep(front);
    CCartTable* table = g_pCity ? &g_pCity->m_CartTable : nullptr;
    switch (code) {
        case 0:
        case 4:
        case 10:
            if (!IsInCloseCombat()) FleeFrom(source);
            break;
        case 6:
            // A tram tells a rider whose stop is reached: its ride step gets out.
            if (!front) break;
            // The step kind decides which goal record in m_Data is in use, so the phase has to be
            // written through the matching member.
            if (front->m_Kind == GOAL_VEHICLE) front->m_Data.m_Vehicle.m_Phase = 3;
            else if (front->m_Kind == GOAL_SHOOT) front->m_Data.m_Shoot.m_Phase = 3;
            else if (front->m_Kind == GOAL_TAIL) front->m_Data.m_Tail.m_Phase = 3;
            else if (combat) combat->m_Phase = 3;
            break;
        case 13:
            if (!combat) break;
            combat->m_pPartner = source;
            combat->m_Phase = 3;
            // A source that is no person, or whose front step is no fight, gives null here. The
            // partner and phase set above then stand and nothing is copied.
            if (CCloseCombatGoal* attacker = CombatStep(AsPerson(source) ? AsPerson(source)->FrontStep() : nullptr)) {
                combat->m_Count = attacker->m_Count;
                combat->m_ByteC = attacker->m_ByteC;
                combat->m_ByteD = attacker->m_ByteD;
                // Only bits 0, 2, 8 and 9 (mask 0x305) come from the attacker; the person keeps
                // the rest, such as its facing and knock-down bits. Own bits 0x4008 with attacker
                // bits 0x0101 give 0x4109.
                const uint32_t copied = (1u << 0) | (1u << 2) | (1u << 8) | (1u << 9);
                combat->m_Bits = (combat->m_Bits & ~copied) | (attacker->m_Bits & copied);
            }
            break;
        case 17:
            if (!combat) break;
            combat->m_Phase = 4;
            // The reaction is chosen before m_ByteC is handed to the attacker below, so that both
            // fight steps end up with the same value.
            if (table) table->ChooseReaction(this, front);
            if (CCloseCombatGoal* attacker = CombatStep(AsPerson(source) ? AsPerson(source)->FrontStep() : nullptr))
                attacker->m_ByteC = combat->m_ByteC;
            break;
        case 18:
            if (combat) combat->m_Phase = 0;
            break;
        // Steps lying above the fight step are deleted until it is in front. The front and combat
        // pointers read at the top may be stale from here on, so the queue is asked again.
        case 19: {
            // The fight is over: back to the plan the fight interrupted, after lying down.
            CActionQueue* q = Steps();
            while (q && q->Front() && q->Front()->m_Kind != GOAL_CLOSE_COMBAT) delete q->PopFront();
            if (CCloseCombatGoal* c = q ? CombatStep(q->Front()) : nullptr) {
                c->m_pPartner = nullptr;
                c->m_Phase = 7;
                // The knock-down value sits in bits 14 and 15 of the fight step and must be read
                // before that step is deleted: 0x8000 gives 2. Stagger then uses it, or falls back
                // on the current action when it is 0.
                m_dwPersonFlags.m_nKnockDown = (c->m_Bits >> 14) & 3;
                delete q->PopFront();
                // The walk underneath was planned from where the fight began, so it is replanned
                // from the present position before Stagger puts the lying wait in front of it.
                q->ReplanFirstWalk(m_Pos);
                Stagger();
            }
            UpdateAnimation();
            break;
        }
        default: break;
    }
}

// Replaces the whole step queue with one flee step and sets the order back to stage 0. Nothing
// happens on a building tile or when the person already flees.
void CPerson::FleeFrom(CMapObject* object) {
    if (m_dwPersonFlags.m_bFleeing || m_Pos.IsOnBuildingTile()) return;
    CAction* front = FrontStep();
    if (front && front->m_Kind == GOAL_FLEE) return;
    EnsureTask();
    m_pTask->m_Steps.Clear();
    m_pTask->m_Order.SetStage(0);
    if (CAction* a = new CAction(GOAL_FLEE)) {
        CFleeGoal& f = a->m_Data.m_Flee;
        f.m_pSource = object;
        if (object) {
            // The sign runs from the source to the person, so it points away: a source at a
            // smaller x gives m_dx = 1. Without a source no direction is written here.
            f.m_dx = static_cast<int8_t>(Sign(object->m_Pos.DeltaX(m_Pos)));
            f.m_dy = static_cast<int8_t>(Sign(object->m_Pos.DeltaY(m_Pos)));
        }
        f.m_bActive = 1;
        m_pTask->m_Steps.PushFront(a);
    }
    UpdateAnimation();
}

// Tries eleven lines of tiles, offset -5 to 5 across the flight direction, each from 30 tiles away
// inwards, and takes the first open street. From (50, 50) with dirx 1 it tests (80, 45), (79, 45)
// down to (51, 45), then (80, 46). A nonzero dirx wins, so diry is ignored on a diagonal.
CMapPos CPerson::FindEscapeStreet(int dirx, int diry) {
    CMapPos found;
    bool ok = false;
    if (dirx) {
        for (int j = -5; j <= 5 && !ok; ++j)
            for (int n = 30; n >= 1 && !ok; --n) {
                const CMapPos p(static_cast<int16_t>(m_Pos.m_X + dirx * n), static_cast<int16_t>(m_Pos.m_Y + j), 48, 48);
                if (p.IsOpenStreetTile()) found = p, ok = true;
            }
    } else {
        const int d = diry ? diry : 1;
        for (int i = -5; i <= 5 && !ok; ++i)
            for (int n = 30; n >= 1 && !ok; --n) {
                const CMapPos p(static_cast<int16_t>(m_Pos.m_X + i), static_cast<int16_t>(m_Pos.m_Y + d * n), 48, 48);
                if (p.IsOpenStreetTile()) found = p, ok = true;
            }
    }
    if (ok) {
        found.MoveRandomDirection(7);
    } else {
        // With no open street among the 330 tiles, a random street is picked starting from the
        // person's own position.
        found = m_Pos;
        found.PickRandomStreet();
    }
    return found;
}

CMapPos CPerson::FindEscapeStreetFrom(CMapObject* object) {
    if (!object) return FindEscapeStreet(0, 1);
    return FindEscapeStreet(Sign(object->m_Pos.DeltaX(m_Pos)), Sign(object->m_Pos.DeltaY(m_Pos)));
}

void CPerson::SetOnFire() {
    if (GetStatus() != kAlive) return;
    // The status changes before any of the calls to Die below, which accepts a burning person as
    // well as a living one.
    SetStatus(kBurning);
    if (PrimaryLanguage == kGermanLanguage) {
        Die();
        return;
    }
    if (!m_pTask) {
        m_pTask = new CTask;
        m_pTask->m_Order.m_TargetPos = m_Pos;
    }
    CAction* front = FrontStep();
    if (front && front->m_Kind == GOAL_FIRE) return;
    int dx = 0, dy = 0;
    // Someone inside a building has to run out of it, so the direction points to the tile outside.
    // If no such tile is found, the person dies on the spot.
    if (m_Pos.IsOnBuildingTile()) {
        CMapPos out = m_Pos;
        if (!out.MoveOutsideBuilding()) {
            Die();
            return;
        }
        dx = Sign(m_Pos.DeltaX(out));
        dy = Sign(m_Pos.DeltaY(out));
        m_Pos.m_SubX = static_cast<int8_t>(GameRandom() % 96);
        m_Pos.m_SubY = static_cast<int8_t>(GameRandom() % 96);
    } else {
        dx = GameRandom() % 3 - 1;
        dy = GameRandom() % 3 - 1;
    }
    // A burning person needs a direction to run in, so a draw of (0, 0) becomes (1, 0).
    if (dx == 0 && dy == 0) dx = 1;
    if (CAction* a = new CAction(GOAL_FIRE)) {
        a->m_Data.m_Fire.m_dx = static_cast<int8_t>(dx);
        a->m_Data.m_Fire.m_dy = static_cast<int8_t>(dy);
        a->m_Data.m_Fire.m_Count = static_cast<uint8_t>(GameRandom() % 100);
        m_pTask->m_Steps.PushFront(a);
    }
    UpdateAnimation();
}

// Takes the person out of its group and vehicle, picks a fall direction, tells the surroundings
// and leaves a single die step. The status test lets a second call do nothing.
void CPerson::Die() {
    const uint32_t status = GetStatus();
    if (status != kAlive && status != kBurning) return;
    if (m_pGroup) {
        // Removal comes while m_pGroup is still set, since the pointer is cleared right after. For
        // kind 16 the group is also marked empty, whoever else is in it.
        m_pGroup->RemoveMember(this);
        if (m_Kind == 16) m_pGroup->MarkEmpty();
    }
    m_pGroup = nullptr;
    if (!m_pTask) {
        m_pTask = new CTask;
        m_pTask->m_Order.m_TargetPos = CMapPos();
    }
    CAction* front = FrontStep();
    int dx = 0, dy = 0;
    if (front && front->m_Kind == GOAL_WALK) {
        dx = front->m_Data.m_Walk.m_dx;
        dy = front->m_Data.m_Walk.m_dy;
    } else if (front && front->m_Kind == GOAL_FLEE) {
        dx = front->m_Data.m_Flee.m_dx;
        dy = front->m_Data.m_Flee.m_dy;
    } else {
        // The ride step holds the only vehicle pointer used here, so the passenger entry has to go
        // before the steps are cleared, or the vehicle would keep a dead rider.
        if (front && front->m_Kind == GOAL_VEHICLE)
            if (auto* v = dynamic_cast<CVehicle*>(front->m_Data.m_Vehicle.m_pVehicle)) v->m_Passengers.Remove(this);
        dx = GameRandom() % 3 - 1;
        dy = GameRandom() % 3 - 1;
    }
    // Maps a step of -1, 0 or 1 on each axis to a table slot from 0 to 8: (1, -1) gives 3 - 1 + 4
    // = 6, and (0, 0) gives 4.
    const int index = g_pCity ? g_pCity->m_DirByStep[3 * Sign(dx) + Sign(dy) + 4] : 0;
    // Adding 7, 8 or 9 modulo 8 turns the fall by -1, 0 or +1 eighths, so index 0 can become 7, 0
    // or 1.
    const int turned = (index + GameRandom() % 3 + 7) % 8;
    dx = kDirX[turned];
    dy = kDirY[turned];
    // A fall is turned away from the walls of the street piece.
    CMapTile* t = g_pCity ? g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr;
    if (auto* s = (t && t->GetKind() == kTileStreet) ? StreetOf(t) : nullptr) {
        auto pick = [](int& x, int& y, int ax, int ay, int bx, int by) {
            if (Coin()) x = ax, y = ay;
            else x = bx, y = by;
        };
        // Pieces 0 to 3 block one side and change only that component. Pieces 4 to 7 block one
        // diagonal and keep one of its two components: on piece 4 a fall of (-1, -1) becomes (0,
        // -1) or (-1, 0).
        switch (s->m_Piece) {
            case 0: if (dx == -1) dx = Coin() ? 0 : 1; break;
            case 1: if (dx == 1) dx = Coin() ? -1 : 0; break;
            case 2: if (dy == -1) dy = Coin() ? 0 : 1; break;
            case 3: if (dy == 1) dy = Coin() ? -1 : 0; break;
            case 4: if (dx == -1 && dy == -1) pick(dx, dy, 0, -1, -1, 0); break;
            case 5: if (dx == 1 && dy == -1) pick(dx, dy, 1, 0, 0, -1); break;
            case 6: if (dx == 1 && dy == 1) pick(dx, dy, 0, 1, 1, 0); break;
            case 7: if (dx == -1 && dy == 1) pick(dx, dy, 0, 1, -1, 0); break;
            default: break;
        }
    }
    // Posts event 21 to persons on the street tiles of the 11 by 11 square around the body. Flag 2
    // leaves building tiles out.
    ApplyToArea(5, 2, 21, 0);
    SetStatus(kDying);
    m_pTask->m_Steps.Clear();
    if (CAction* a = new CAction(GOAL_DIE)) {
        a->m_Data.m_Die.m_dx = static_cast<int8_t>(dx);
        a->m_Data.m_Die.m_dy = static_cast<int8_t>(dy);
        m_pTask->m_Steps.PushFront(a);
    }
    m_pTask->m_Order.m_pTarget = nullptr;
    UpdateAnimation();
}

// Die updates the animation, so the facing and action are saved first and put back where the
// attack type needs its own fall. Other types than 0 to 3 do nothing.
void CPerson::DieFromAttack(int type) {
    const uint8_t facing = m_Anim, back = m_Anim2, before = m_Variant;
    switch (type) {
        case 0:
        case 3: Die(); break;
        case 1:
            Die();
            SetAction(18);
            m_Anim = facing;
            m_Anim2 = back;
            break;
        case 2:
            Die();
            // The action before the blow decides: 25 lies within 23 to 27 and gives ACTION_DEATH,
            // while 18 gives 22.
            SetAction(before >= 23 && before <= 27 ? ACTION_DEATH : 22);
            m_Anim = facing;
            m_Anim2 = back;
            break;
        default: break;
    }
}

// Unlike Die, this keeps the group, the remaining steps and the silence around: the die step is
// simply put in front, falling within one eighth of the facing.
void CPerson::Collapse() {
    EnsureTask();
    const int index = (m_Anim + GameRandom() % 3 + 7) % 8;
    SetStatus(kDying);
    if (CAction* a = new CAction(GOAL_DIE)) {
        a->m_Data.m_Die.m_dx = static_cast<int8_t>(kDirX[index]);
        a->m_Data.m_Die.m_dy = static_cast<int8_t>(kDirY[index]);
        m_pTask->m_Steps.PushFront(a);
    }
    UpdateAnimation();
}

// Lays the person down for a while. Value 1 or 2 says how, 0 is first derived from the current
// action, and 3 marks that it was done, so a repeated call returns early.
void CPerson::Stagger() {
    if (m_dwPersonFlags.m_nKnockDown == 0) {
        switch (m_Variant) {
            case 17: case 20: case 21: m_dwPersonFlags.m_nKnockDown = 1; break;
            case 18: case 19: case 22: case 23: case 28: m_dwPersonFlags.m_nKnockDown = 2; break;
            default: break;
        }
    }
    const int how = m_dwPersonFlags.m_nKnockDown;
    if (how != 1 && how != 2) return;
    EnsureTask();
    const uint8_t lying = how == 1 ? 20 : 19;
    SetAction(lying);
    // The first kind lies for 32 to 63 frames and the second for 64 to 127. The current frame
    // count is added because the wait ends at an absolute frame.
    const int wait = how == 1 ? 32 + (GameRandom() & 31) : 64 + (GameRandom() & 63);
    m_pTask->m_Steps.PushFrontWait(0, wait + FrameCount());
    UpdateAnimation();
    // Set again because UpdateAnimation may have chosen another action for the new wait step.
    SetAction(lying);
    m_Frame = 0;
    m_dwPersonFlags.m_nKnockDown = 3;
}

int CPerson::MeetRival(CPerson* partner) {
    EnsureTask();
    if (CAction* a = new CAction(GOAL_CLOSE_COMBAT)) {
        CCloseCombatGoal& c = a->m_Data.m_Combat;
        c.m_pPartner = partner;
        c.m_Phase = 7;
        // Bits 10 to 13 are all set and bits 3 to 7 hold the facing: facing 5 gives 15360 + 40 =
        // 15400.
        c.m_Bits = (15u << 10) | ((static_cast<uint32_t>(m_Anim) & 31u) << 3);
        m_pTask->m_Steps.PushFront(a);
    }
    UpdateAnimation();
    return 1;
}

// Returns 1 when a ride was told to plan its arrival, and 0 when there is none or it is in phase
// 1. Callers use the 1 to wait until the person is out.
int CPerson::BreakOffInteraction() {
    CAction* front = FrontStep();
    if (!front) return 0;
    CAction* ride = nullptr;
    if (front->m_Kind == GOAL_TAIL) {
        CActionQueue* nested = front->m_Data.m_Tail.m_pSubQueue;
        for (CAction* a = nested ? nested->Front() : nullptr; a; a = a->m_pNext)
            if (a->m_Kind == GOAL_VEHICLE) {
                ride = a;
                break;
            }
        if (!ride || ride->m_Data.m_Vehicle.m_Phase == 1) return 0;
        // The ride moves from the tail's own queue to the front of the task, so that it runs as
        // the front step until it is finished. The tail step stays beneath it.
        nested->Remove(ride);
        m_pTask->m_Steps.PushFront(ride);
    } else if (front->m_Kind == GOAL_VEHICLE) {
        if (front->m_Data.m_Vehicle.m_Phase == 1) return 0;
        ride = front;
    } else {
        return 0;
    }
    if (auto* v = dynamic_cast<CVehicle*>(ride->m_Data.m_Vehicle.m_pVehicle)) v->CallPlanArrival();
    return 1;
}

void CPerson::ApplyToArea(int r, int flags, int code, int immediate) {
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) ApplyToTile(m_Pos.m_X + i, m_Pos.m_Y + j, code, flags, immediate);
}

void CPerson::ApplyToTile(int x, int y, int code, int flags, int immediate) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!t) return;
    const int kind = t->GetKind();
    if (kind == kTileStreet) {
        if (!(flags & 2)) return;
        for (CMapObject* o = t->m_pObjects; o;) {
            // The successor is read first, because an immediate reaction may take the object off
            // this tile.
            CMapObject* next = o->m_pNext;
            if (o != this) {
                if (o->m_Kind == 12 || o->m_Kind == 13) {
                    if (auto* v = dynamic_cast<CVehicle*>(o))
                        for (CPerson* p : v->m_Passengers)
                            if (p->m_Kind > 16) Tell(p, this, code, immediate);
                } else if (o->m_Kind >= 16) {
                    Tell(AsPerson(o), this, code, immediate);
                }
            }
            o = next;
        }
    } else if (kind >= 1 && kind <= 11) {
        // Flag 1 admits building tiles, as flag 2 admits streets. The plot's runner is told
        // separately from the objects on the tile.
        if (!(flags & 1)) return;
        for (CMapObject* o = t->m_pObjects; o;) {
            CMapObject* next = o->m_pNext;
            if (o != this && o->m_Kind > 15) Tell(dynamic_cast<CEntity*>(o), this, code, immediate);
            o = next;
        }
        if (auto* plot = PlotOf(t)) Tell(plot->GetRunner(), this, code, immediate);
    }
}
