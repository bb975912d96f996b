// Avoidance on the pavement: a walker looks ahead along its leg and, when a person, an object
// or a vehicle stands in the way, rewrites the leg into a side-step round it or a detour round
// a parked vehicle.
#include <cstdlib>

#include "city/city.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/person.h"
#include "people/task.h"

namespace {

// Flag bit on the three legs DetourVehicle inserts; it refuses a leg that carries the bit, so a
// detour is not itself detoured.
constexpr uint8_t kDetour = 0x80;

// Position in sub-units over the whole map, so distances hold across a tile edge; Sub alone
// compares only positions within one tile.
int Abs(int axis, const CMapPos& p) { return axis == 0 ? p.m_X * MAP_SUB_UNITS + p.m_SubX : p.m_Y * MAP_SUB_UNITS + p.m_SubY; }
int Tile(int axis, const CMapPos& p) { return axis == 0 ? p.m_X : p.m_Y; }
int Sub(int axis, const CMapPos& p) { return axis == 0 ? p.m_SubX : p.m_SubY; }

/// The position moved by (along, across) sub-units on a leg along `axis`, carried into tiles.
CMapPos Moved(const CMapPos& p, int axis, int along, int across) {
    const int dx = axis == 0 ? along : across, dy = axis == 0 ? across : along;
    int x = p.m_X * MAP_SUB_UNITS + p.m_SubX + dx, y = p.m_Y * MAP_SUB_UNITS + p.m_SubY + dy;
    // Rounds down, also below zero, where plain division would round towards zero: -1 gives tile
    // -1 and the last sub-unit in it, so the remainder is never negative.
    auto tileOf = [](int v) { return v >= 0 ? v / MAP_SUB_UNITS : -((-v + MAP_SUB_UNITS - 1) / MAP_SUB_UNITS); };
    const int tx = tileOf(x), ty = tileOf(y);
    return CMapPos(static_cast<int16_t>(tx), static_cast<int16_t>(ty), static_cast<int8_t>(x - tx * MAP_SUB_UNITS),
                   static_cast<int8_t>(y - ty * MAP_SUB_UNITS));
}

// The new leg belongs to the caller until it is pushed on a queue, so a caller that gives up has
// to delete it.
CAction* MakeLeg(int axis, int along, int across, const CMapPos& end, uint8_t speed, uint8_t flags) {
    CAction* a = new CAction(GOAL_WALK);
    if (!a) return nullptr;
    a->m_Flags = flags;
    a->m_Data.m_Walk.m_dx = static_cast<int8_t>(axis == 0 ? along : across);
    a->m_Data.m_Walk.m_dy = static_cast<int8_t>(axis == 0 ? across : along);
    a->m_Data.m_Walk.m_EndPos = end;
    a->m_Data.m_Walk.m_Speed = speed;
    return a;
}

/// The walk leg avoidance works on: the front step, or the first sub goal of a front tail
/// goal, with the queue that holds it.
CAction* AvoidedLeg(CPerson& p, CActionQueue*& queue) {
    // The queue must be the one that really holds the leg, because SideStep and DetourVehicle
    // remove from it and push on its front.
    CAction* front = p.FrontStep();
    queue = p.Steps();
    if (front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue) {
        queue = front->m_Data.m_Tail.m_pSubQueue;
        front = queue->Front();
    }
    return (front && front->m_Kind == GOAL_WALK) ? front : nullptr;
}

}  // namespace

void CPerson::CheckAvoidance() {
    if (!g_pCity || !g_pCity->m_AvoidanceOn) return;
    CActionQueue* queue = nullptr;
    CAction* leg = AvoidedLeg(*this, queue);
    if (!leg || (leg->m_Flags & ACTION_EXACT)) return;
    const CWalkGoal& w = leg->m_Data.m_Walk;
    // Goes on only when exactly one of dx and dy is set. The diagonal legs that SideStep makes are
    // therefore left alone until they are walked off.
    if ((w.m_dx == 0) == (w.m_dy == 0)) return;
    const int axis = w.m_dx ? 0 : 1, d = w.m_dx ? w.m_dx : w.m_dy;
    const int s = Sub(axis, m_Pos);
    CMapTile* own = g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y);
    CMapTile* next = nullptr;
    // The band reaches 32 sub-units ahead, so the neighbour tile matters only near the edge being
    // approached.
    if ((d < 0 && s < 32) || (d > 0 && s > 64))
        next = g_pCity->GetTile(m_Pos.m_X + (axis == 0 ? d : 0), m_Pos.m_Y + (axis == 1 ? d : 0));
    int rewritten = 0;
    // The band is shifted into the neighbour's own sub-units. Walking up from 80, the walker
    // stands at -16 as seen from the next tile, and the band there runs from -16 to 16.
    if (next) rewritten = d < 0 ? ScanAhead(next, s + 96, s + 64) : ScanAhead(next, s - 64, s - 96);
    // Scanned only if the first scan changed nothing. A rewrite may have deleted the leg, so from
    // here on only the copies in d and s are used, not w.
    if (!rewritten && own) rewritten = d < 0 ? ScanAhead(own, s, s - 32) : ScanAhead(own, s + 32, s);
    if (rewritten) UpdateAnimation();
}

int CPerson::ScanAhead(CMapTile* tile, int high, int low) {
    CActionQueue* queue = nullptr;
    CAction* leg = AvoidedLeg(*this, queue);
    if (!tile || !leg) return 0;
    const CWalkGoal& w = leg->m_Data.m_Walk;
    const int axis = w.m_dx ? 0 : 1, cross = 1 - axis, d = w.m_dx ? w.m_dx : w.m_dy;
    const int c = Sub(cross, m_Pos);
    const CMapPos end = w.m_EndPos;
    // The leg ends before the obstacle, or close ahead on the person's own row: nothing to avoid.
    auto passedBy = [&](const CMapObject* o) {
        if (Tile(axis, end) == Tile(axis, o->m_Pos) && (Abs(axis, end) - Abs(axis, o->m_Pos)) * d < 0) return true;
        // Less than 32 sub-units of the leg remain: going down from 40 to 20, (20 - 40) * -1 = 20,
        // so the obstacle is ignored.
        return Tile(axis, end) == Tile(axis, m_Pos) && (Abs(axis, end) - Abs(axis, m_Pos)) * d < 32;
    };
    auto inBand = [&](const CMapObject* o, int width) {
        const int v = Sub(axis, o->m_Pos), oc = Sub(cross, o->m_Pos);
        // The band is inclusive along the leg but strict across it: with width 6, an offset of 5
        // counts and 6 does not.
        return v >= low && v <= high && oc > c - width && oc < c + width;
    };
    for (CMapObject* o = tile->m_pObjects; o; o = o->m_pNext) {
        if (o == this) continue;
        const bool vehicle = o->m_Kind >= 8 && o->m_Kind <= 14;
        if (!inBand(o, vehicle ? 30 : 6) || passedBy(o)) continue;
        const int oc = Sub(cross, o->m_Pos);
        if (vehicle) {
            auto* v = dynamic_cast<CVehicle*>(o);
            // Drive state 0 gets the wide detour. In any other state the vehicle matters only when
            // it is within 6 sub-units of the walker's line.
            if (v && v->m_DriveState == 0) {
                DetourVehicle(v);
                return 1;
            }
            if (std::abs(oc - c) <= 6) {
                SideStep(o, 0);
                return 1;
            }
            continue;
        }
        CPerson* other = AsPerson(o);
        // Only the front step itself is looked at, so a person whose front step is a tail goal is
        // handled below like one who is not walking.
        CAction* theirs = other ? other->FrontStep() : nullptr;
        if (other && theirs && theirs->m_Kind == GOAL_WALK) {
            const int tdx = theirs->m_Data.m_Walk.m_dx, tdy = theirs->m_Data.m_Walk.m_dy;
            const int tAlong = axis == 0 ? tdx : tdy, tAcross = axis == 0 ? tdy : tdx;
            if (tAlong == -d && tAcross == 0 && std::abs(oc - c) <= 6) {
                SideStep(o, 0);
                return 1;
            }
            // He comes from the higher side towards the walker's line, so the preferred side is
            // the one he is leaving, which passes behind him. The next case mirrors this.
            if (tAlong == 0 && tAcross == -1 && oc > c) {
                SideStep(o, 1);
                return 1;
            }
            if (tAlong == 0 && tAcross == 1 && oc < c) {
                SideStep(o, -1);
                return 1;
            }
            // Overtaking: same direction, the walker at least as fast, and less than 10 sub-units
            // between them along the leg.
            if (tAlong == d && tAcross == 0 && w.m_Speed >= theirs->m_Data.m_Walk.m_Speed && std::abs(oc - c) <= 8 &&
                std::abs(Abs(axis, o->m_Pos) - Abs(axis, m_Pos)) < 10) {
                SideStep(o, 0);
                return 1;
            }
            continue;
        }
        if (other || o->m_Kind < 8) {
            SideStep(o, 0);
            return 1;
        }
    }
    // Dead persons lie in this list. Whoever is found here is stepped round whatever his front
    // step is.
    for (CMapObject* o = tile->m_pOccupants; o; o = o->m_pNext) {
        if (o == this || o->m_Kind <= 14 || !inBand(o, 6) || passedBy(o)) continue;
        SideStep(o, 0);
        return 1;
    }
    return 0;
}

int CPerson::ChooseSideStep(const CMapPos& pos, CMapObject* obstacle, int axis, int side) {
    // axis 2: the cross axis is y (a leg along x); 1: it is x.
    const int a = axis == 2 ? 1 : 0;
    const int lane = m_dwPersonFlags.m_iLaneOffset, p = Sub(a, pos);
    int s;
    // The tile edges outrank the requested side, which outranks the obstacle's place. With a lane
    // of 10, a walker at 8 goes up, since going down would end at -2, in the neighbour tile.
    if (p <= lane) s = 1;
    else if (p >= 96 - lane) s = -1;
    else if (side) s = side;
    else if (obstacle && p < Sub(a, obstacle->m_Pos)) s = -1;
    else s = (GameRandom() & 1) ? 1 : -1;
    const CMapPos moved = Moved(pos, 1 - a, 0, s * lane);
    // Only the end point of the step is tested, and an unwalkable one overturns even the edge
    // rule.
    return moved.IsWalkable() ? s : -s;
}

void CPerson::SideStep(CMapObject* obstacle, int side) {
    CActionQueue* queue = nullptr;
    CAction* leg = AvoidedLeg(*this, queue);
    if (!leg || !queue) return;
    CWalkGoal& w = leg->m_Data.m_Walk;
    const int axis = w.m_dx ? 0 : 1, d = w.m_dx ? w.m_dx : w.m_dy;
    const int n = m_dwPersonFlags.m_iLaneOffset;
    const int s = ChooseSideStep(m_Pos, obstacle, axis == 0 ? 2 : 1, side);
    const uint8_t speed = w.m_Speed;
    // With n = 10, a leg from 20 to 80 becomes a diagonal to 30, a parallel stretch to 70 and a
    // diagonal back to 80 on the old row.
    CAction* out = MakeLeg(axis, d, s, Moved(m_Pos, axis, n * d, n * s), speed, 0);
    CAction* parallel = MakeLeg(axis, d, 0, Moved(w.m_EndPos, axis, -n * d, n * s), speed, 0);
    if (!out || !parallel) {
        delete out;
        delete parallel;
        return;
    }
    CAction* after = leg->m_pNext;
    // The next leg already moves diagonally to the same side, so returning to the old row would be
    // wasted; the parallel leg takes over its end instead.
    const bool joins = after && after->m_Kind == GOAL_WALK &&
                       (axis == 0 ? after->m_Data.m_Walk.m_dx == d && after->m_Data.m_Walk.m_dy == s
                                  : after->m_Data.m_Walk.m_dy == d && after->m_Data.m_Walk.m_dx == s);
    if (joins) {
        parallel->m_Data.m_Walk.m_EndPos = after->m_Data.m_Walk.m_EndPos;
        queue->Remove(leg);
        queue->Remove(after);
        delete leg;
        delete after;
        queue->PushFront(parallel);
        queue->PushFront(out);
    } else if (std::abs(Abs(axis, w.m_EndPos) - Abs(axis, m_Pos)) >= 2 * n) {
        // Made before the old leg is removed, so a failure leaves the queue untouched, and while w
        // can still be read.
        CAction* back = MakeLeg(axis, d, -s, w.m_EndPos, speed, 0);
        if (!back) {
            delete out;
            delete parallel;
            return;
        }
        queue->Remove(leg);
        delete leg;
        queue->PushFront(back);
        queue->PushFront(parallel);
        queue->PushFront(out);
    } else {
        delete parallel;
        const CMapPos outEnd = out->m_Data.m_Walk.m_EndPos;
        CAction* back = MakeLeg(axis, d, -s, Moved(outEnd, axis, n * d, -n * s), speed, 0);
        if (!back) {
            delete out;
            return;
        }
        // Out and back overshoot the end, so the old leg stays and is reversed. With n = 10, going
        // from 20 to 30, the walker reaches 40 and then returns to 30.
        if (axis == 0) w.m_dx = static_cast<int8_t>(-w.m_dx);
        else w.m_dy = static_cast<int8_t>(-w.m_dy);
        queue->PushFront(back);
        queue->PushFront(out);
    }
}

void CPerson::DetourVehicle(CVehicle* vehicle) {
    CActionQueue* queue = nullptr;
    CAction* leg = AvoidedLeg(*this, queue);
    if (!leg || !queue || !vehicle) return;
    CWalkGoal& w = leg->m_Data.m_Walk;
    const int axis = w.m_dx ? 0 : 1, cross = 1 - axis, d = w.m_dx ? w.m_dx : w.m_dy;
    const int vAlong = Abs(axis, vehicle->m_Pos);
    // No detour when the leg's end is nearer to the vehicle than the walker is.
    if (std::abs(Abs(axis, w.m_EndPos) - vAlong) < std::abs(Abs(axis, m_Pos) - vAlong) || (leg->m_Flags & kDetour)) return;
    const int e = Abs(cross, vehicle->m_Pos) - Abs(cross, w.m_EndPos);
    // The shift leaves 30 sub-units between the walker and the vehicle's centre line. A vehicle 10
    // above the row gives e = 10, so the walker goes 20 down; one 10 below gives e = -10 and 20
    // up.
    const int s = e < 0 ? 1 : -1, a = e < 0 ? e + 30 : 30 - e;
    const CMapPos aside = Moved(m_Pos, axis, 0, s * a);
    // Runs to 30 sub-units beyond the vehicle's position, from where the third leg returns to the
    // old row.
    const CMapPos past = Moved(aside, axis, vAlong + 30 * d - Abs(axis, aside), 0);
    const CMapPos back = Moved(past, axis, 0, -s * a);
    CAction* first = MakeLeg(axis, 0, s, aside, w.m_Speed, kDetour);
    CAction* second = MakeLeg(axis, d, 0, past, w.m_Speed, kDetour);
    CAction* third = MakeLeg(axis, 0, -s, back, w.m_Speed, kDetour);
    if (!first || !second || !third) {
        delete first;
        delete second;
        delete third;
        return;
    }
    // Pushed in reverse so that the first leg ends up in front; the old leg stays behind them and
    // finishes the way.
    queue->PushFront(third);
    queue->PushFront(second);
    queue->PushFront(first);
    // A leg that ended at the vehicle now ends behind the walker.
    if (std::abs(Abs(axis, w.m_EndPos) - vAlong) <= 30) {
        if (axis == 0) w.m_dx = static_cast<int8_t>(-w.m_dx);
        else w.m_dy = static_cast<int8_t>(-w.m_dy);
    }
}
