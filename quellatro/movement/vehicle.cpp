// The vehicle base: construction, position, leaving the world, the destination entry points
// and the placement on a kerb place.
#include "movement/vehicle.h"

#include "city/city.h"
#include "foundation/angles.h"
#include "foundation/random.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "movement/junction.h"
#include "movement/street_access.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"

using namespace streets;

namespace {

// Traffic-word bits of a street tile that the vehicle base sets and clears.
constexpr uint32_t kJunctionTile = 1u << 4;
constexpr uint32_t kOwnedDestination = 1u << 5;
constexpr uint32_t kDestination = 1u << 6;
constexpr uint32_t kParked = 1u << 7;
// Any one of these claims makes a tile unavailable to the parking search; giving up a destination
// clears all three at once.
constexpr uint32_t kTakenBits = kOwnedDestination | kDestination | kParked;

// Indexed by the piece's low two bits, so pieces 8 to 11 share the rows of 0 to 3. The last number
// is the heading in quarter turns from north: southbound 2 becomes heading 8 when there are 16.
constexpr LanePlace kLanes[4] = {
    {0, 1, 52, 48, 72, 24, 2},   // 0, 8 southbound
    {0, -1, 44, 48, 24, 72, 0},  // 1, 9 northbound
    {-1, 0, 48, 52, 72, 72, 3},  // 2, 10 westbound
    {1, 0, 48, 44, 24, 24, 1},   // 3, 11 eastbound
};

CMapPos At(int x, int y, int sx = 48, int sy = 48) { return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy)); }

int TilesWide() { return g_pCity ? g_pCity->m_BlocksWide * 5 : 0; }
int TilesHigh() { return g_pCity ? g_pCity->m_BlocksHigh * 5 : 0; }

// Keeps out the outermost block, five tiles on every side: a city 40 blocks wide allows x from 5
// to 194. Without a city both sizes are 0 and no tile qualifies.
bool Inside(int x, int y) { return x >= 5 && x < TilesWide() - 5 && y >= 5 && y < TilesHigh() - 5; }

bool IsLanePiece(int piece) { return (piece >= 0 && piece <= 3) || (piece >= 8 && piece <= 11); }

/// The kerb-side neighbour of a lane tile.
void KerbOf(int x, int y, int piece, int& kx, int& ky) {
    kx = x;
    ky = y;
    // Callers must have checked IsLanePiece, because the mask maps other pieces too: 54 would land
    // in case 2.
    switch (piece & 3) {
        case 0: ++kx; break;
        case 1: --kx; break;
        case 2: ++ky; break;
        default: --ky; break;
    }
}

/// A free kerb place as the walk along the route accepts it.
bool RouteCellQualifies(int x, int y) {
    CStreetTile* t = StreetTileAt(x, y);
    if (!t || !IsLanePiece(t->m_Piece) || (t->m_Word & kTakenBits) || !Inside(x, y)) return false;
    int kx, ky;
    KerbOf(x, y, t->m_Piece, kx, ky);
    // Inside has already failed when there is no city, so g_pCity can be used here.
    CMapTile* k = g_pCity->GetTile(kx, ky);
    // A neighbour that is not street is no obstacle on the route walk; a street neighbour must
    // itself be unclaimed and inside the margin.
    if (!k || k->GetKind() != kTileStreet) return true;
    return !(static_cast<CStreetTile*>(k)->m_Word & kTakenBits) && Inside(kx, ky);
}

/// A free kerb place as the spiral accepts it.
bool SpiralCellQualifies(int x, int y) {
    if (!Inside(x, y)) return false;
    CStreetTile* t = StreetTileAt(x, y);
    // Stricter than the route walk: junction tiles are refused here, and the neighbour below must
    // be a street tile.
    if (!t || (t->m_Word & kTakenBits) || !IsLanePiece(t->m_Piece) || (t->m_Word & kJunctionTile)) return false;
    int kx, ky;
    KerbOf(x, y, t->m_Piece, kx, ky);
    CStreetTile* k = StreetTileAt(kx, ky);
    return k && !(k->m_Word & kTakenBits);
}

CMapPos ParkingPlace(int x, int y) {
    CStreetTile* t = StreetTileAt(x, y);
    const LanePlace* lane = t ? LaneOfPiece(t->m_Piece) : nullptr;
    return lane ? At(x, y, lane->parkX, lane->parkY) : At(x, y);
}

void ClearTakenBits(const CMapPos& p, uint32_t bits) {
    if (CStreetTile* t = StreetTileAt(p.m_X, p.m_Y)) t->m_Word &= ~bits;
}

}  // namespace

const LanePlace* LaneOfPiece(int piece) { return IsLanePiece(piece) ? &kLanes[piece & 3] : nullptr; }

CVehicle* CVehicle::s_pFirstLive = nullptr;

// The vehicle enters the live list at its head. LeaveTraffic walks that list to learn whether
// anyone follows a departing vehicle, so each vehicle must stay linked until its destructor.
CVehicle::CVehicle() {
    m_Flags = uint32_t(GameRandom() & 15) << 3;
    m_pNextLive = s_pFirstLive;
    if (s_pFirstLive) s_pFirstLive->m_pPrevLive = this;
    s_pFirstLive = this;
}

// Unlinks the vehicle and frees what it owns. Street marks, junction queues and followers' leader
// pointers are not touched here; LeaveMap or RemoveFromWorld deals with those beforehand.
CVehicle::~CVehicle() {
    if (m_pPrevLive) m_pPrevLive->m_pNextLive = m_pNextLive;
    else s_pFirstLive = m_pNextLive;
    if (m_pNextLive) m_pNextLive->m_pPrevLive = m_pPrevLive;
    m_Route.Clear();
    delete[] m_pDoorFrame;
    delete[] m_pDoorStep;
    delete m_pOrder;
    m_Passengers.RemoveAll();
}

int CVehicle::SetPosition(const CMapPos& pos) {
    // The train and its carriages do not run on streets, so the junction, tile and planning work
    // below is skipped for them.
    if (m_Kind == 9 || m_Kind == 10) return CMapObject::SetPosition(pos);
    city* c = g_pCity;
    CStreetTile* tile = StreetTileAt(pos.m_X, pos.m_Y);
    // A vehicle flagged 0x80 gives up its junction as soon as its new tile is no longer a junction
    // tile.
    if (c && m_Junction >= 0 && (m_JunctionFlags & 0x80) && (!tile || !(tile->m_Word & kJunctionTile))) {
        if (m_Junction < 41 * 33 && c->m_Junctions[m_Junction]) c->m_Junctions[m_Junction]->Leave(this);
        m_Junction = -1;
    }
    m_pTile = tile;
    if (m_Kind != 8) {
        // The signs are tested before dividing because -1 / 5 is 0 in C++, which would place a
        // vehicle just off the map in the first block.
        CMapCell* cell = c && pos.m_X >= 0 && pos.m_Y >= 0 ? c->GetCell(pos.m_X / 5, pos.m_Y / 5) : nullptr;
        if (cell && cell->m_Type >= 34 && cell->m_Type <= 37) m_Flags |= 1;
        else m_Flags &= ~1u;
    }
    const int placed = CMapObject::SetPosition(pos);
    // Trams keep to their line, so the destination, arrival and stopover planning below is not for
    // them.
    if (m_Kind == 8) return placed;
    if (m_Flags2 & 0x40) PlanToDestination();
    if (m_Flags3 & 1) {
        if (IsOwned()) PlanArrival();
        else PlanStopover();
    }
    return placed;
}

void CVehicle::ReleaseStreetCells() {
    // Only this vehicle's own quadrants and counts: others may stand on the same tiles.
    ClearOccupancy();
    ReleaseReservations();
    m_Reservations[0] = CCellReservation();
}

void CVehicle::LeaveTraffic() {
    city* c = g_pCity;
    if (!c) return;
    if (m_JunctionFlags & 0x40) {
        // The queue that holds the vehicle lets it go; its index may be stale (a loaded or
        // reset vehicle), so the other junctions are asked when that one does not hold it.
        if (m_Junction >= 0 && m_Junction < 41 * 33 && c->m_Junctions[m_Junction]) c->m_Junctions[m_Junction]->Leave(this);
        // The flag is read again for each junction, so once a Leave call has cleared it the
        // remaining ones are not asked.
        for (CJunction* j : c->m_Junctions)
            if (j && (m_JunctionFlags & 0x40)) j->Leave(this);
        m_JunctionFlags &= ~0x40u;
    }
    m_Junction = -1;
    bool followed = false;
    // The short walk over live vehicles decides whether the search of the whole map is needed at
    // all.
    for (const CVehicle* v = s_pFirstLive; v && !followed; v = v->m_pNextLive) followed = v->m_pLeader == this;
    if (!followed) return;
    // A follower may be anywhere (this one may have been moved by a reset): every vehicle on
    // the map and in the city's own lists is asked.
    const auto unfollow = [this](CMapObject* o) {
        // The kind is compared first, so the costlier cast is tried only on objects of the vehicle
        // kinds 8 to 13.
        if (o->m_Kind < 8 || o->m_Kind > 13) return;
        if (auto* v = dynamic_cast<CVehicle*>(o); v && v->m_pLeader == this) v->m_pLeader = nullptr;
    };
    if (c->m_ppCells)
        for (int y = 0; y < c->m_TilesHigh; ++y)
            for (int x = 0; x < c->m_TilesWide; ++x)
                if (CMapTile* t = c->GetTile(x, y))
                    for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) unfollow(o);
    for (CCar* v : c->m_Cars) unfollow(v);
    for (CTruck* v : c->m_Trucks) unfollow(v);
    for (CTram* v : c->m_Trams) unfollow(v);
}

// Takes the vehicle off its tile, out of traffic and off its street claims, but leaves out the
// base class's RemoveFromWorld, which is the one further step of the method below.
void CVehicle::LeaveMap() {
    city* c = g_pCity;
    if (!c || !c->m_ppCells) return;
    RemoveFromTile();
    LeaveTraffic();
    ReleaseStreetCells();
    ClearTakenBits(m_Destination, kTakenBits);
}

void CVehicle::RemoveFromWorld() {
    city* c = g_pCity;
    if (!c || !c->m_ppCells) return;
    RemoveFromTile();
    LeaveTraffic();
    ReleaseStreetCells();
    ClearTakenBits(m_Destination, kTakenBits);
    CMapObject::RemoveFromWorld();
}

void CVehicle::SetDirectionSteps() {
    // The trigonometry tables are filled at start-up: read here, never built again.
    const int shift = m_pKind ? m_pKind->m_AngleShift : 4;
    // Turns the heading into an angle of 256 units per circle: 0 north, 64 east, 128 south, 192
    // west. With shift 4, heading 2 gives 32, which is north-east.
    const int a = (m_Heading << shift) & 255;
    m_SignX = a >= 1 && a <= 127 ? 1 : (a == 0 || a == 128 ? 0 : -1);
    m_SignY = a >= 65 && a <= 191 ? 1 : (a == 64 || a == 192 ? 0 : -1);
    const bool xDominates = (a >= 32 && a <= 95) || (a >= 160 && a <= 223);
    if (xDominates) {
        m_StepX = 65536;
        const bool up = (a >= 32 && a <= 63) || (a >= 160 && a <= 191);
        // The index is the angular distance from the dominant axis, 0 to 32. Angle 48 lies 16
        // units short of east, so it reads entry 16, and so does angle 80 on the other side.
        m_StepY = TangentTable[up ? 32 - a % 32 : a % 32];
        m_MinorSign = m_SignY;
    } else {
        m_StepY = 65536;
        const bool down = (a <= 31) || (a >= 128 && a <= 159);
        m_StepX = TangentTable[down ? a % 32 : 32 - a % 32];
        m_MinorSign = m_SignX;
    }
    m_StepAcc = 0;
    // On an exact diagonal both axes advance equally, so the speed per axis drops to about two
    // thirds to keep the travelled distance similar: speed 6 gives (12 + 2) / 3 = 4.
    m_AxisSpeed = m_StepX == m_StepY ? uint8_t((2 * m_Speed + 2) / 3) : m_Speed;
}

// Turns the vehicle to the lane's direction and marks the tile as parked on. On a tile without a
// lane piece nothing changes.
void CVehicle::StandOnSpot(const CMapPos& spot, bool setSigns) {
    CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y);
    const LanePlace* lane = t ? LaneOfPiece(t->m_Piece) : nullptr;
    if (!lane) return;
    m_Heading = uint8_t(lane->quarter * Headings() / 4);
    if (setSigns) {
        m_Flags3 &= ~0x78u;
        // Each sign is kept in two bits, x in bits 3 and 4, y in bits 5 and 6. A sign of -1 is
        // stored as 3, and FindParkingSpot turns it back.
        m_Flags3 |= (uint32_t(lane->signX) & 3) << 3;
        m_Flags3 |= (uint32_t(lane->signY) & 3) << 5;
    }
    t->m_Word |= kParked;
    m_pTile = t;
}

// Every door ends up at frame 255 and step 0 in either mode; reuse only avoids a new allocation
// when the seat count still matches the arrays.
void CVehicle::MakeDoors(bool reuse) {
    const int count = g_pCity ? g_pCity->m_GraphicDefs.GetSeatCount(m_AnimSet) : 0;
    if (!reuse || count != m_DoorQty || (count && !m_pDoorFrame)) {
        delete[] m_pDoorFrame;
        delete[] m_pDoorStep;
        m_DoorQty = uint8_t(count);
        m_pDoorFrame = count ? new uint8_t[size_t(count)] : nullptr;
        m_pDoorStep = count ? new int8_t[size_t(count)] : nullptr;
    }
    for (int i = 0; i < m_DoorQty; ++i) {
        m_pDoorFrame[i] = 255;
        m_pDoorStep[i] = 0;
    }
    m_DoorCursor = 0;
}

void CVehicle::PlaceParked(const CMapPos& pos) {
    CMapPos spot;
    int onRoute = 0;
    // Without a free place within its probes the vehicle stays where it is (off the map for a
    // new one) rather than standing on whatever tile the search looked at last.
    const bool found = FindParkingSpot(pos, spot, onRoute, true) != 0;
    CMapPos place = m_Pos;
    if (found) {
        CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y);
        // Both stages of the search accept lane pieces on street tiles only, so neither the tile
        // nor the lane is null for a found spot.
        const LanePlace* lane = LaneOfPiece(t->m_Piece);
        place = At(spot.m_X, spot.m_Y, lane->placeX, lane->placeY);
        StandOnSpot(spot, true);
    }
    m_TargetSpeed = uint8_t(TopSpeed());
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    if (found) SetPosition(place);
    MakeDoors(false);
    m_AxisSpeed = m_Speed = 4;
    delete m_pOrder;
    m_pOrder = new CDriveOrder;
    m_pQueueNext = m_pQueuePrev = nullptr;
    m_JunctionFlags = 0;
    // Must follow the heading from StandOnSpot and the speed set above, since the steps and the
    // axis speed are computed from both.
    SetDirectionSteps();
    m_Junction = -1;
    m_pLeader = nullptr;
    // The vehicle's own place becomes its destination, so that leaving later clears the parked
    // mark from this tile.
    m_Destination = m_Pos;
    m_DriveState = 0;
    m_ReservationQty = 12;
    m_Flags3 &= ~5u;
    // Bit 7 of m_Flags2 is set for about one unowned vehicle in seven. The random number is drawn
    // for owned ones too.
    const bool forGood = GameRandom() % 7 == 0 && !IsOwned();
    if (forGood) m_Flags2 |= 0x80;
    else m_Flags2 &= ~0x80u;
}

void CVehicle::ParkNear(const CMapPos& pos) {
    CMapPos spot;
    int onRoute = 0;
    // No free place: the vehicle keeps its position, destination and their marks.
    if (!FindParkingSpot(pos, spot, onRoute, true)) return;
    // The old marks go before m_Destination is overwritten, or their tile would stay claimed. They
    // were still set during the search, so the old place could not be chosen again.
    ClearTakenBits(m_Destination, kTakenBits);
    m_Destination = spot;
    CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y);
    const LanePlace* lane = LaneOfPiece(t->m_Piece);
    const CMapPos place = At(spot.m_X, spot.m_Y, lane->placeX, lane->placeY);
    StandOnSpot(spot, false);
    m_TargetSpeed = uint8_t(TopSpeed());
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    SetPosition(place);
    MakeDoors(true);
    m_AxisSpeed = m_Speed = 4;
    m_DoorCursor = 0;
    m_pQueueNext = m_pQueuePrev = nullptr;
    m_JunctionFlags = 0;
    SetDirectionSteps();
    m_Junction = -1;
    m_ReservationQty = 12;
    m_pLeader = nullptr;
    m_DriveState = 0;
    m_Flags3 &= ~7u;
    m_Flags2 &= ~0x40u;
    // Here the chance is one in two and ownership is not considered, unlike in PlaceParked.
    if (GameRandom() & 1) m_Flags2 |= 0x80;
    else m_Flags2 &= ~0x80u;
}

// Puts a street vehicle straight onto its destination, parked, with its route dropped and its
// driving state reset. CTram has its own version, which keeps its line and place.
void CVehicle::ResetAtDestination() {
    LeaveTraffic();
    m_pLeader = nullptr;
    if (m_Kind != 8 && m_Kind != 9 && m_Kind != 10) {
        // Only this vehicle's own quadrants come off: others may stand on the same tile.
        ClearOccupancy();
        m_Route.Clear();
        // An x of -1 means no destination: the vehicle stays where it is and keeps its doors,
        // while the rest of the reset still runs.
        if (m_Destination.m_X != -1) {
            m_Destination.SnapToStreetCorner();
            CStreetTile* t = StreetTileAt(m_Destination.m_X, m_Destination.m_Y);
            if (const LanePlace* lane = t ? LaneOfPiece(t->m_Piece) : nullptr) {
                m_Heading = uint8_t(lane->quarter * Headings() / 4);
                // The claim changes from a destination to a parked vehicle in one assignment, so
                // the tile is never seen as free in between.
                t->m_Word = (t->m_Word & ~(kOwnedDestination | kDestination)) | kParked;
                m_pTile = t;
                SetPosition(At(m_Destination.m_X, m_Destination.m_Y, lane->placeX, lane->placeY));
            }
            MakeDoors(false);
        }
        // The old reservations go back to the tiles; the count stays as the new ones were made,
        // so that the next release gives back no more than was added.
        ReserveCellsAhead();
        m_DriveState = 0;
        const bool forGood = GameRandom() % 7 == 0 && !IsOwned();
        if (forGood) m_Flags2 |= 0x80;
        else m_Flags2 &= ~0x80u;
    } else {
        m_ReservationQty = 12;
    }
    m_pQueueNext = m_pQueuePrev = nullptr;
    m_TargetSpeed = m_Speed = m_AxisSpeed = uint8_t(TopSpeed());
    m_JunctionFlags = 0;
    m_Junction = -1;
    m_Flags3 &= ~7u;
    m_Flags &= ~2u;
    m_Flags2 &= ~0x40u;
    m_HeadingOffset = 0;
    m_Crates = 0;
    m_NewDestination = CMapPos();
}

void CVehicle::SetDestination(CMapPos& pos) {
    // Mode 4 is the order given by SendTo and cannot be redirected: the request is dropped along
    // with the first route step, and the caller receives the existing destination through pos.
    if (m_pOrder && m_pOrder->m_Mode == 4) {
        DropFirstStep();
        pos = m_Destination;
        return;
    }
    m_NewDestination = pos;
    PlanToDestination();
}

// Starts the vehicle near the first tile and sends it to a free place near the second. A vehicle
// at (-1, -1) is newly placed; any other is moved through ResetAtDestination, which is why
// m_Destination briefly holds the starting spot.
void CVehicle::SendTo(uint8_t fromX, uint8_t fromY, uint8_t toX, uint8_t toY, bool hold) {
    CMapPos spot;
    int onRoute = 0;
    if (m_Pos.m_X == -1 && m_Pos.m_Y == -1) {
        PlaceParked(At(fromX, fromY));
    } else if (FindParkingSpot(At(fromX, fromY), spot, onRoute, true)) {
        m_Destination = spot;
        ResetAtDestination();
    }
    if (!m_pOrder) m_pOrder = new CDriveOrder;
    m_pOrder->m_Mode = 4;
    if (FindParkingSpot(At(toX, toY), spot, onRoute, true)) {
        m_Destination = spot;
        if (CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y)) t->m_Word |= kDestination | (IsOwned() ? kOwnedDestination : 0);
    }
    // The park step goes to the front of the route and names the requested tile, not the free
    // place found near it.
    if (hold)
        if (CRouteStep* park = CRouteStep::Alloc()) {
            park->m_Kind = ROUTE_PARK;
            park->m_Pos = At(toX, toY);
            m_Route.PushFront(park);
        }
    // Clears the bit that PlaceParked or ResetAtDestination may just have set at random.
    m_Flags2 &= ~0x80u;
}

void CVehicle::NotifyPassengersArrived() {
    for (CListNode<CPerson>* n = m_Passengers.m_Head; n; n = n->m_Next) {
        CPerson* p = n->m_Element;
        // Only these kinds of person are told; they get the same reaction 6 as a tram's riders at
        // their stop. An empty entry counts as kind 0 and is passed over.
        switch (p ? p->m_Kind : 0) {
            case 18: case 20: case 26: case 27: case 28: case 30: case 31: p->React(nullptr, 6); break;
            default: break;
        }
    }
}

void CVehicle::DropFirstStep() { CRouteStep::Free(m_Route.PopFront()); }

// Looks for a free place first along the planned route, then in a spiral around `from`. A hit on
// the route also shortens the route to end there, so calling this is not a mere query. It returns
// 0 with `spot` equal to `from` when both stages fail.
int CVehicle::FindParkingSpot(const CMapPos& from, CMapPos& spot, int& onRoute, bool endAtPiece54) {
    spot = from;
    onRoute = 0;
    // Stage 1: along the route's drive steps.
    CRouteStep* first = m_Route.m_pHead;
    CMapPos start = m_Pos;
    if (first && first->m_Kind == ROUTE_MANOEUVRE && (first->GetManoeuvre() == 10 || first->GetManoeuvre() == 11))
        start = first->m_Pos;
    bool skipped = false;
    CRouteStep* d = first;
    while (d && d->m_Kind != ROUTE_DRIVE) {
        d = d->m_pNext;
        skipped = true;
    }
    bool toSpiral = d == nullptr;
    if (d) {
        int wx = start.m_X, wy = start.m_Y;
        // After skipped steps the vehicle may not be in line with the first drive step. One tile
        // along the signs stored by StandOnSpot is added before the walk.
        if (skipped && wx != d->m_Pos.m_X && wy != d->m_Pos.m_Y) {
            auto sign2 = [](uint32_t bits) { return (bits & 2) ? int(bits) - 4 : int(bits); };
            wx += sign2((m_Flags3 >> 3) & 3);
            wy += sign2((m_Flags3 >> 5) & 3);
        }
        int cell = 0;
        // Counts tiles over all drive steps together, so the whole walk is limited to 1000.
        int guard = 0;
        while (!toSpiral) {
            while (!(wx == d->m_Pos.m_X && wy == d->m_Pos.m_Y)) {
                // A step that never reaches its end along its heading ends the walk.
                if (++guard > 1000 || (d->m_Dx == 0 && d->m_Dy == 0)) {
                    toSpiral = true;
                    break;
                }
                CStreetTile* t = StreetTileAt(wx, wy);
                if (endAtPiece54 && t && t->m_Piece == 54) {
                    toSpiral = true;
                    break;
                }
                // The first tile of the walk is where the vehicle starts, so it is not offered as
                // a place.
                if (cell >= 1 && RouteCellQualifies(wx, wy)) {
                    // A drive step that ends on the vehicle's own tile is not shortened; the
                    // search goes on with the spiral instead.
                    if (d->m_Pos.m_X == m_Pos.m_X && d->m_Pos.m_Y == m_Pos.m_Y) {
                        toSpiral = true;
                        break;
                    }
                    spot = ParkingPlace(wx, wy);
                    onRoute = 1;
                    // Everything after this step led to the old end, so it is cut off before the
                    // step is made to end at the new place.
                    m_Route.CutAfter(d);
                    d->m_Pos = spot;
                    d->m_ValueB &= ~3u;
                    return 1;
                }
                ++cell;
                wx += d->m_Dx;
                wy += d->m_Dy;
            }
            if (toSpiral) break;
            CRouteStep* next = d->m_pNext;
            while (next && next->m_Kind != ROUTE_DRIVE) next = next->m_pNext;
            if (!next) break;
            // At a bend the next drive step may lie one tile further on. From (10, 20) going east,
            // with the next end at (11, 40), the walk moves to (11, 20) and can then follow the
            // column.
            if (wx != next->m_Pos.m_X && wy != next->m_Pos.m_Y) {
                wx += d->m_Dx;
                wy += d->m_Dy;
            }
            d = next;
        }
    }
    // Stage 2: a square spiral around `from`.
    static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};  // north, east, south, west
    const int n = Headings();
    int dir;
    // The first test also keeps n / 4 from being 0 in the remainder. A heading along an axis gives
    // the direction directly: 8 of 16 is 2, south.
    if (n >= 4 && m_Heading % (n / 4) == 0) {
        dir = (m_Heading / (n / 4)) & 3;
    } else {
        CStreetTile* t = StreetTileAt(m_Pos.m_X, m_Pos.m_Y);
        const int piece = t ? t->m_Piece : -1;
        if (piece == 0 || piece == 8) dir = 2;
        else if (piece == 1 || piece == 9) dir = 0;
        else if (piece == 2 || piece == 10) dir = 1;
        else if (piece == 3 || piece == 11) dir = 3;
        else dir = GameRandom() & 3;
    }
    int x = from.m_X, y = from.m_Y;
    int probes = 0;
    // Run lengths go 1, 1, 2, 2, 3, 3, with a quarter turn after each. From (50, 50) facing north
    // it probes (50, 49), (51, 49), (51, 50), (51, 51), (50, 51); the centre itself is not probed.
    for (int run = 1;; ++run)
        for (int twice = 0; twice < 2; ++twice) {
            for (int i = 0; i < run; ++i) {
                x += kDx[dir];
                y += kDy[dir];
                if (SpiralCellQualifies(x, y)) {
                    spot = ParkingPlace(x, y);
                    return 1;
                }
                // Tiles off the map count as probes too, so the search ends even with no city or
                // no free place. 10000 probes cover a square of about 100 by 100 tiles.
                if (++probes >= 10000) return 0;
            }
            dir = (dir + 1) & 3;
        }
}
