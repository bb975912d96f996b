// The base of everything that drives on the city map (trams, trains, rail carriages, trucks,
// cars): its kind record, heading and speed, route and drive order, reserved street cells,
// junction queue place, passengers and animated doors, placement on a parking place, the
// destination entry points other subsystems use, and its saved-game record.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "foundation/object_id.h"
#include "map/map_object.h"
#include "movement/route.h"
#include "movement/vehicle_kind_record.h"

class CBuffer;
class CPerson;
class CStreetTile;

/// A street cell on the way ahead.
struct CCellReservation {
    uint8_t m_X = 255;  ///< 255 ends the list
    uint8_t m_Y = 255;
    uint32_t m_Bits = 0;  ///< bits 0..3 quadrants covered, bits 9..10 turn code
    CStreetTile* m_pTile = nullptr;
};

class CVehicle;

/// A saved reference to a vehicle: a 32-bit 1 and its id, or a 32-bit 0.
int SaveVehicleRef(CBuffer& s, const CVehicle* v);
/// Reads one back, finding the vehicle through the city (null when it names none).
int LoadVehicleRef(CBuffer& s, CVehicle*& v);

/// Parking sub-positions and headings of the four one-way lanes.
struct LanePlace {
    int8_t signX, signY;
    int8_t placeX, placeY;  ///< where a vehicle stands
    int8_t parkX, parkY;    ///< the kerb place a spot takes
    int quarter;            ///< heading as quarters of a turn: 0 north, 1 east, 2 south, 3 west
};
/// The lane of a street piece 0..3 or 8..11; null for any other piece.
const LanePlace* LaneOfPiece(int piece);

class CVehicle : public CMapObject {
public:
    CVehicle();
    ~CVehicle() override;
    CVehicle(const CVehicle&) = delete;
    CVehicle& operator=(const CVehicle&) = delete;

    int SetPosition(const CMapPos& pos) override;
    /// Leaves the map, frees its street cells and the destination's marks, joins the deletion queue.
    void RemoveFromWorld() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    /// The world record is the saved game's record of the kind; the references are the
    /// passengers and the three links.
    int SaveWorld(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;

    /// First placement of a new vehicle on a free kerb place near pos.
    virtual void PlaceParked(const CMapPos& pos);
    /// Jumps to the destination and parks there.
    virtual void ResetAtDestination();
    /// One tick: passengers, doors, speed control against the cells ahead, then the route.
    virtual void Tick();
    /// Moves an existing vehicle to a free kerb place near pos.
    virtual void ParkNear(const CMapPos& pos);
    /// Chooses where an owned vehicle stops near the end of its route.
    virtual void PlanArrival();
    /// The same for vehicles that are not owned (trams excepted).
    virtual void PlanStopover();
    void CallPlanArrival() { PlanArrival(); }

    /// Sends the vehicle to pos; a delivery trip only lets go of its first step and reports its
    /// destination in pos.
    void SetDestination(CMapPos& pos);
    /// A delivery trip from one tile to another, optionally held at the start until released.
    void SendTo(uint8_t fromX, uint8_t fromY, uint8_t toX, uint8_t toY, bool hold);
    void NotifyPassengersArrived();
    void DropFirstStep();
    /// Turns m_NewDestination into a route.
    virtual void PlanToDestination();
    /// Keeps the manoeuvres being driven and finds a new route to `to`; the route finder's
    /// result (1 when both lie on one tile).
    int Reroute(const CMapPos& from, const CMapPos& to);

    // Traffic-word bookkeeping (driving.cpp).
    /// Releases, remakes and adds the reservations of the cells ahead, finds the leader.
    void ReserveCellsAhead();
    /// Gives back one count per reserved quadrant and forgets the records.
    void ReleaseReservations();
    void AddReservations();
    /// The quadrants of reservation 0 (and of the lane being changed into) on their tiles.
    void SetOccupancy();
    void ClearOccupancy();
    /// Reservation `record` meets the occupied quadrants of its tile.
    bool IsInConflict(int record) const;

    // Driving steps (driving.cpp); budgets are sub-units, positions the wide working position.
    /// The rest of the budget after a leg's end (-1 when exactly used), 0 while on the leg.
    int DriveStraight(int budget, CMapPosWide& pos);
    /// The same along the heading within the running manoeuvre sub-step.
    int MoveAlongDirection(int budget, CMapPosWide& pos);
    /// Runs the manoeuvre of the first step on; the budget left once it has ended.
    int RunManoeuvre(int budget, CMapPosWide& pos);
    /// 1 (and the budget taken) when the budget reaches the cell edge ahead.
    int AdvanceToCellEdge(int& budget);
    /// Against the edge ahead, `gap` sub-units short of it: 0 stopped at it, -1 brake, 1 go on.
    int ApproachCellEdge(int budget, int stopDistance, int gap);
    void DriveAlongRoute(int budget);
    /// Kind byte 5 on tramway blocks, byte 4 elsewhere.
    int TopSpeedInForce() const;

    /// A free kerb place along the route or in a spiral around `from`; 1 when found.
    int FindParkingSpot(const CMapPos& from, CMapPos& spot, int& onRoute, bool endAtPiece54);

    // Doors: indexes at or above the door count are ignored or answered as stated.
    int GetDoorQty() const { return m_DoorQty; }
    int GetDoorFrame(int n) const { return n >= 0 && n < m_DoorQty ? m_pDoorFrame[n] : 255; }
    void OpenDoor(int n);
    void CloseDoor(int n);
    void CloseAllDoors();
    /// 1 when the door shows its last frame for the current facing, or n is out of range.
    int IsDoorOpen(int n) const;
    CMapPos GetDoorPosition(int n) const;
    /// The next door on the side of pos, from a rotating cursor.
    int PickDoorTowards(const CMapPos& pos);
    /// One step of every door's animation.
    void AnimateDoors();

    // Vehicle-script manoeuvres: start one, and take distance off the running step.
    /// 0 when the script does not hold the manoeuvre or it has no steps (it ends at once).
    int StartManoeuvre(int number);
    /// 1 while the manoeuvre runs on, 0 when it has ended.
    int AdvanceManoeuvre(int distance);
    /// One script operation.
    void ApplyScriptOp(uint8_t op, uint8_t arg);

    /// m_StepX/Y, the signs and the axis speed from the heading.
    void SetDirectionSteps();
    int Headings() const { return m_pKind && m_pKind->m_Headings ? m_pKind->m_Headings : 16; }

    uint8_t m_DoorQty = 0;
    uint8_t* m_pDoorFrame = nullptr;
    int8_t* m_pDoorStep = nullptr;
    uint8_t m_DoorCursor = 0;
    CList<CPerson> m_Passengers;
    uint8_t m_TargetSpeed = 0;
    uint8_t m_Speed = 0;
    uint8_t m_Heading = 0;
    int8_t m_HeadingOffset = 0;
    uint8_t m_LoadCount[2] = {};
    uint8_t m_Crates = 0;
    uint8_t m_DriveState = 0;
    uint8_t m_AxisSpeed = 0;
    uint32_t m_Flags = 0;  ///< bit 0 tramway, 1 manoeuvring, 2 owned, 3..6 gap, 7 re-enter the cell
    int16_t m_Manoeuvre = 0;
    uint16_t m_ManoeuvreStep = 0;
    uint16_t m_ManoeuvreOp = 0;
    uint8_t m_Wait = 0;
    uint32_t m_Flags2 = 0;  ///< bits 0..5 reserved, 6 destination change pending, 7 parked for good
    int32_t m_StepX = 0, m_StepY = 0;
    int32_t m_SignX = 0, m_SignY = 0;
    int32_t m_StepAcc = 0;
    int32_t m_MinorSign = 0;
    int32_t m_StepLeft = 0;
    CObjectId m_Id{0};
    CCellReservation m_Reservations[12];
    CRoute m_Route;
    const CVehicleKindRecord* m_pKind = nullptr;
    CStreetTile* m_pTile = nullptr;
    int32_t m_Junction = -1;
    CMapPos m_Destination;
    CVehicle* m_pQueueNext = nullptr;
    CVehicle* m_pQueuePrev = nullptr;
    CDriveOrder* m_pOrder = nullptr;
    uint32_t m_JunctionFlags = 0;  ///< bits 0..1 turn, 2..3 side, 4..5 lane, 6 queued, 7 admitted
    uint8_t m_ReservationQty = 12;
    CVehicle* m_pLeader = nullptr;
    uint32_t m_Flags3 = 0;  ///< bits 0 arrival pending, 1 planned, 2 speed bonus, 3..4 / 5..6 step signs
    CMapPos m_NewDestination;

    bool IsOwned() const { return (m_Flags & 4) != 0; }
    /// Off its tile, its junction's queue and its street cells, for an owner that frees it
    /// while the map stands; unlike RemoveFromWorld it is not queued for deletion.
    void LeaveMap();
    /// Out of its junction's queue, and no vehicle drives behind it any more: what every path
    /// that takes it off the streets does first, so that no queue or follower keeps it.
    void LeaveTraffic();
    int TopSpeed() const { return (m_pKind ? m_pKind->m_TopSpeed : 4) + ((m_Flags3 >> 2) & 1); }

protected:
    /// Takes the door count from the sprite set and (re)makes both door arrays, all closed.
    void MakeDoors(bool reuse);
    /// Puts the vehicle on a spot's tile at its lane's place, with the lane's heading.
    void StandOnSpot(const CMapPos& spot, bool setSigns);
    /// Clears the vehicle's quadrant bits on its cell and the reservations ahead.
    void ReleaseStreetCells();

private:
    /// One count more (+1) or less (-1) on every quadrant the records reserve.
    void CountReservations(int delta);
    CStreetTile* LaneChangeTile() const;
    int CellEdgeDistance(int gap) const;
    void MoveToCellEdge(int distance);
    void CapSpeed();
    /// A manoeuvre round the parked vehicle in the next cell, at the cell edge.
    void PassParkedAhead(int& budget);
    void ParkAtPosition(CMapPosWide& pos, CRouteStep* step, int& budget);
    /// 1 when the lane tile straight ahead of the heading is free to pull out into.
    int StreetAheadFree(bool withDestination) const;
    bool PickRoamTarget(CMapPos& target);
    /// Drive-order modes 0 (roam) and 4 (trip) once the route has run out.
    void RunRoamOrTrip(CMapPosWide& pos, int& budget, bool trip);
    void FollowTarget();
    void TakeOverRoute(int& budget);
    /// The working position becomes the vehicle's, with the cell change's bookkeeping.
    void CommitPosition(const CMapPosWide& pos, bool reserve);

    CStreetTile* m_pLaneTile = nullptr;  ///< where SetOccupancy last marked a lane change
    uint32_t m_LaneBits = 0;
    // Every vehicle that exists, so that one leaving traffic learns at once whether any other
    // drives behind it before the map is searched for its followers.
    static CVehicle* s_pFirstLive;
    CVehicle* m_pNextLive = nullptr;
    CVehicle* m_pPrevLive = nullptr;
};
