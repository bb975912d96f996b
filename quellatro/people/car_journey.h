// The journeys of the gang members who keep a car of their own (the accountant and the lawyer):
// whether a place is worth the drive, the walk to the seat with the ride queued after it, and
// the ride tick by tick: getting in, riding, getting out and walking on.
#pragma once

class CAction;
class CGangMember;
class CVehicle;
struct CMapPos;

/// 1 when the member drives: the target is off a building or far from him, and far from the
/// car too; or it lies across the river from him.
int GoesByCar(const CMapPos& from, const CMapPos& target, const CVehicle* car);
/// Starts the current task's journey to its target position, by car or on foot.
void PlanJourney(CGangMember& member, CVehicle* car);
/// The car-seat step pushed in front of the current task's steps, the walk to the seat first.
void QueueCarRide(CGangMember& member, CVehicle* car);
/// One tick of the car-seat step at the front of the current task; `car` is the member's own.
void TickCarRide(CGangMember& member, CVehicle* car, CAction* front);
