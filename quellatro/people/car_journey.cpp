// The journeys of the gang members with a car of their own.
#include "people/car_journey.h"

#include <cstdlib>

#include "people/gang_member.h"
#include "movement/vehicle.h"

namespace {

/// 18.75 tiles, in sub-units.
constexpr int kFar = 1800;

// One axis is enough, and exactly 1800 still counts as near: an offset of 1801 by 0 is far, 1300
// by 1300 is not.
bool Far(const CMapPos& a, const CMapPos& b) { return std::abs(a.DeltaX(b)) > kFar || std::abs(a.DeltaY(b)) > kFar; }

}  // namespace

int GoesByCar(const CMapPos& from, const CMapPos& target, const CVehicle* car) {
    if (!car) return 0;
    // A target on a building tile close to the member is walked to even when the car stands far
    // off; the river overrides the distance tests.
    return ((!target.IsOnBuildingTile() || Far(from, target)) && Far(car->m_Pos, target)) || from.IsAcrossRiver(target);
}

void PlanJourney(CGangMember& member, CVehicle* car) {
    CTask* task = member.m_pTask;
    if (!task) return;
    COrder& o = task->m_Order;
    if (GoesByCar(member.m_Pos, o.m_TargetPos, car)) {
        QueueCarRide(member, car);
        return;
    }
    task->m_bPlanned = 0;
    // The type is zero only while Plan runs and is put back afterwards, so the order itself
    // survives the replanning.
    const uint8_t type = o.m_Type;
    o.m_Type = 0;
    task->Plan(member.m_Pos);
    o.m_Type = type;
    member.UpdateAnimation();
}

void QueueCarRide(CGangMember& member, CVehicle* car) {
    CTask* task = member.m_pTask;
    if (!task || !car) return;
    CActionQueue& q = task->m_Steps;
    auto* ride = new CAction(GOAL_VEHICLE);
    const int seat = car->PickDoorTowards(member.m_Pos);
    ride->m_Data.m_Vehicle.m_pVehicle = car;
    ride->m_Data.m_Vehicle.m_Phase = 1;
    ride->m_Data.m_Vehicle.m_Destination = task->m_Order.m_TargetPos;
    ride->m_Data.m_Vehicle.m_ByteC = static_cast<uint8_t>(seat);
    // The ride goes in first because PlanWalk then lays the walk in front of it.
    q.PushFront(ride);
    q.PlanWalk(member.m_Pos, car->GetDoorPosition(seat), 0, 0);
    // The last leg ends exactly at the seat.
    CAction* before = nullptr;
    // With no walk steps the ride is already the front, `before` stays null and nothing is
    // flagged.
    for (CAction* a = q.Front(); a && a != ride; a = a->m_pNext) before = a;
    if (before) before->m_Flags |= ACTION_EXACT;
    member.UpdateAnimation();
}

void TickCarRide(CGangMember& member, CVehicle* car, CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* v = dynamic_cast<CVehicle*>(g.m_pVehicle);
    const int seat = g.m_ByteC;
    CTask* task = member.m_pTask;
    CActionQueue& q = task->m_Steps;
    switch (g.m_Phase) {
        case 1: {
            if (!v) break;
            // The door is read before it is asked to open, so one that opens during this call is
            // used on a later tick.
            const int ready = v->IsDoorOpen(seat);
            v->OpenDoor(seat);
            if (!ready) return;
            v->CloseDoor(seat);
            member.RemoveFromTile();
            g.m_Phase = 2;
            // A held member still changes to the riding phase, but he is not listed as a passenger
            // and the car gets no destination from him.
            if (!member.m_dwMemberFlags.m_bHeld) {
                v->m_Passengers.AddUnique(&member);
                v->SetDestination(g.m_Destination);
            }
            return;
        }
        case 2: {
            // True once in 16 ticks, at counts 7, 23, 39 and so on.
            const bool due = (member.m_TickPhase & 15) == 7;
            ++member.m_TickPhase;
            if (due) member.ProcessPendingEvent();
            if (car) member.m_Pos = car->m_Pos;
            return;
        }
        case 3: {
            if (!v) break;
            if (!v->IsDoorOpen(seat)) {
                v->OpenDoor(seat);
                return;
            }
            member.SetPosition(v->GetDoorPosition(seat));
            v->m_Passengers.Remove(&member);
            q.Remove(front);
            // On foot from the car to where the ride was going.
            COrder& o = task->m_Order;
            const uint8_t type = o.m_Type;
            const CMapPos target = o.m_TargetPos;
            o.m_Type = 0;
            // The order borrows the ride's destination for this one plan; its own type and target
            // return below. `g` lies inside `front`, so the step is deleted last.
            o.m_TargetPos = g.m_Destination;
            task->m_bPlanned = 0;
            task->Plan(member.m_Pos);
            o.m_Type = type;
            o.m_TargetPos = target;
            member.UpdateAnimation();
            delete front;
            return;
        }
        default: break;
    }
    // Reached when the step's vehicle is gone or the phase is unknown: the ride is dropped and the
    // remaining steps carry on.
    q.Remove(front);
    delete front;
    member.UpdateAnimation();
}
