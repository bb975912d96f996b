// How a vehicle drives: the tick with its speed control against the cells ahead, the
// reservations on the street tiles' traffic word, the straight legs, the script manoeuvres, the
// park and hold steps, the drive-order modes when the route runs out, and the planning of
// arrival, stopover, destination change and re-routing.
#include <cstdlib>

#include "city/city.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "movement/junction.h"
#include "movement/route_search.h"
#include "movement/street_access.h"
#include "movement/vehicle.h"
#include "movement/vehicle_script.h"

using namespace streets;

namespace {

// Traffic-word bits.
constexpr uint32_t kOccupied = 0xF;
// The traffic word holds the occupied quadrants in bits 0..3, these four marks in bits 4..7 and
// four reservation counters of four bits each in bits 8..23.
constexpr uint32_t kJunctionTile = 1u << 4;
constexpr uint32_t kOwnedDestination = 1u << 5;
constexpr uint32_t kDestination = 1u << 6;
constexpr uint32_t kParked = 1u << 7;

// Quadrant bits: 1 north-west, 4 north-east, 2 south-east, 8 south-west.
constexpr uint32_t NW = 1, SE = 2, NE = 4, SW = 8;

/// Bit position of a quadrant's reservation counter.
int CounterShift(int quadrantBit) {
    // The counters lie in the order north-east, north-west, south-east, south-west. A word with
    // 0x3000 set therefore has three reservations on its north-west quadrant.
    switch (quadrantBit) {
        case 4: return 8;
        case 1: return 12;
        case 2: return 16;
        default: return 20;
    }
}

// Falls back to 1 without a city or with a zero step, so that budgets and waits still make
// progress.
int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool IsLanePiece(int piece) { return (piece >= 0 && piece <= 3) || (piece >= 8 && piece <= 11); }

bool IsJunctionTile(const CStreetTile* t) { return t && (t->m_Word & kJunctionTile); }

/// Sign stored in two bits (3 is -1).
int SignOf2(uint32_t bits) { return (bits & 2) ? int(bits) - 4 : int(bits); }

// The search starts with s itself, so a drive step passed in comes straight back; null means that
// no driving is left.
CRouteStep* NextDrive(CRouteStep* s) {
    while (s && s->m_Kind != ROUTE_DRIVE && s->m_Kind != ROUTE_TRAM_STOP) s = s->m_pNext;
    return s;
}

bool IsDriveKind(const CRouteStep* s) { return s && (s->m_Kind == ROUTE_DRIVE || s->m_Kind == ROUTE_TRAM_STOP); }

/// Quadrants a vehicle at the own half covers driving leg (dx, dy) towards the next leg.
uint32_t LaneQuadrants(int ownSub, int dx, int dy, const CRouteStep* next) {
    // ownSub is the coordinate across the direction of travel: the y part when driving along x,
    // the x part when driving along y. Below 48 means the north or west half of the tile.
    const bool alongX = dx != 0;
    const bool ownLow = ownSub < 48;
    if (!next) return alongX ? (ownLow ? NW | NE : SE | SW) : (ownLow ? NW | SW : SE | NE);
    const bool nextAlongX = next->m_Dx != 0;
    const bool nextLow = (nextAlongX ? next->m_Pos.m_SubY : next->m_Pos.m_SubX) < 48;
    // On an unchanged axis the next leg's lane decides, not the vehicle's own half, so a leg that
    // shifts sideways claims the half it is heading for.
    if (alongX == nextAlongX) return alongX ? (nextLow ? NW | NE : SE | SW) : (nextLow ? NW | SW : SE | NE);
    // A turn: {own low: next low, next high}, {own high: next low, next high}.
    struct TurnRow {
        uint32_t q[2][2];
    };
    static const TurnRow kEastSouth{{{NW | SW, NW | NE | SE}, {SW, SE | SW}}};
    static const TurnRow kEastNorth{{{NW, NW | NE}, {NW | SW, NE | SE | SW}}};
    static const TurnRow kWestSouth{{{NW | NE | SW, NE | SE}, {SE | SW, SE}}};
    static const TurnRow kWestNorth{{{NW | NE, NE}, {NW | SE | SW, NE | SE}}};
    static const TurnRow kSouthEast{{{NW | NE, NW | SE | SW}, {NE, NE | SE}}};
    static const TurnRow kSouthWest{{{NW, NW | SW}, {NW | NE, NE | SE | SW}}};
    static const TurnRow kNorthEast{{{NW | NE | SW, SE | SW}, {NE | SE, SE}}};
    static const TurnRow kNorthWest{{{NW | SW, SW}, {NW | NE | SE, SE | SW}}};
    const TurnRow* row;
    if (alongX) row = dx > 0 ? (next->m_Dy > 0 ? &kEastSouth : &kEastNorth) : (next->m_Dy > 0 ? &kWestSouth : &kWestNorth);
    else row = dy > 0 ? (next->m_Dx > 0 ? &kSouthEast : &kSouthWest) : (next->m_Dx > 0 ? &kNorthEast : &kNorthWest);
    // Driving east at y part 72 and turning south onto x part 24 reads kEastSouth.q[1][0], which
    // is SW alone: a tight right turn that stays in one quadrant. With x part 72 the turn covers
    // SE and SW.
    return row->q[ownLow ? 0 : 1][nextLow ? 0 : 1];
}

/// 2 for a right turn from leg s onto leg n, 1 for a left turn, 0 when the axis stays.
uint32_t TurnCode(const CRouteStep* s, const CRouteStep* n) {
    if (!n || (s->m_Dx != 0) == (n->m_Dx != 0)) return 0;
    // The y coordinate grows southwards, so a negative m_Dy is north, and north followed by east
    // is a right turn.
    const bool right = (s->m_Dy < 0 && n->m_Dx > 0) || (s->m_Dy > 0 && n->m_Dx < 0) ||
                       (s->m_Dx > 0 && n->m_Dy > 0) || (s->m_Dx < 0 && n->m_Dy < 0);
    return right ? 2 : 1;
}

// An index of -1, which a vehicle holds while it has no junction, gives null, so callers can pass
// m_Junction as it is and test only the result.
CJunction* JunctionAt(int index) {
    if (!g_pCity || index < 0 || index >= 41 * 33) return nullptr;
    return g_pCity->m_Junctions[index];
}

/// The junction word of a junction tile (a shaped tile); 0 for any other.
uint32_t JunctionWord(const CStreetTile* t) {
    // Tick reads the side from bits 2..3 of this word and the junction's index from bits 5..15. A
    // word of 0xAC means side 3 of junction 5.
    const CStreetTileShaped* s = IsJunctionTile(t) ? dynamic_cast<const CStreetTileShaped*>(t) : nullptr;
    return s ? s->m_Shape : 0;
}

/// Approach lane by junction type, side and one coordinate of the vehicle (table of the tick).
int ApproachLane(int type, int side, int coordMod5, int sub, int current) {
    // Sides 0 and 1 count the lanes from the start of a block of five tiles, sides 2 and 3 mirror
    // that. Side 0 at tile 1 with sub-position 24 gives lane 1, as does side 2 at tile 3 with 72.
    // A tile outside the table keeps the lane the vehicle had.
    auto typeZero = [&]() {
        if (side == 0 || side == 1) {
            if (coordMod5 == 0) return 0;
            if (coordMod5 == 1) return sub < 48 ? 1 : 2;
            if (coordMod5 == 2) return 3;
        } else {
            if (coordMod5 == 2) return 3;
            if (coordMod5 == 3) return sub < 48 ? 2 : 1;
            if (coordMod5 == 4) return 0;
        }
        return current;
    };
    if (type == 0) return typeZero();
    // Types 1..3 have the full set of lanes on sides 0 and 2 only, types 4..6 on sides 1 and 3
    // only; their other sides use lane 0, and so does a type above 6.
    if (type >= 1 && type <= 3) return (side == 0 || side == 2) ? typeZero() : 0;
    if (type >= 4 && type <= 6) return (side == 1 || side == 3) ? typeZero() : 0;
    return 0;
}

/// The lane a street piece drives in: signs and the cross sub-position; false for other pieces.
bool PieceLane(int piece, int& dx, int& dy, CMapPos& p) {
    // Only the coordinate across the lane is moved to the lane's middle. For any other piece the
    // arguments stay as they were, so a caller's defaults survive.
    switch (piece) {
        case 0: case 8: dx = 0; dy = 1; p.m_SubX = 72; return true;
        case 1: case 9: dx = 0; dy = -1; p.m_SubX = 24; return true;
        case 2: case 10: dx = -1; dy = 0; p.m_SubY = 72; return true;
        case 3: case 11: dx = 1; dy = 0; p.m_SubY = 24; return true;
        default: return false;
    }
}

// Gives null when no step can be allocated; callers then go on without the step.
CRouteStep* MakeStep(uint8_t kind, const CMapPos& pos) {
    CRouteStep* s = CRouteStep::Alloc();
    if (s) {
        s->m_Kind = kind;
        s->m_Pos = pos;
    }
    return s;
}

// The sub-position may have run over the tile's edge, so it is carried into the tile coordinate
// before the value is narrowed.
CMapPos ToPos(const CMapPosWide& w) {
    CMapPosWide n = w;
    n.Normalize();
    CMapPos p;
    p.SetFromWide(n);
    return p;
}

void MarkDestination(const CMapPos& p, bool owned) {
    if (CStreetTile* t = StreetTileAt(p.m_X, p.m_Y)) t->m_Word |= kDestination | (owned ? kOwnedDestination : 0);
}

void UnmarkDestination(const CMapPos& p, uint32_t bits) {
    if (CStreetTile* t = StreetTileAt(p.m_X, p.m_Y)) t->m_Word &= ~bits;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reservations on the traffic word.

void CVehicle::CountReservations(int delta) {
    // Only the first m_ReservationQty records are counted, and a record with x 255 ends the list.
    // A record without a street tile is skipped. The turn code in bits 9..10 lies beyond the four
    // quadrant bits and has no counter.
    for (int i = 0; i < m_ReservationQty && i < 12; ++i) {
        CCellReservation& r = m_Reservations[i];
        if (r.m_X == 255) break;
        if (!r.m_pTile) continue;
        for (int q = 1; q <= 8; q <<= 1) {
            if (!(r.m_Bits & uint32_t(q))) continue;
            // Each counter stays within its four bits.
            const int shift = CounterShift(q);
            // A count of 15 stays at 15 and a count of 0 stays at 0; otherwise the addition or
            // subtraction would carry into the neighbouring counter or the marks below.
            const uint32_t count = (r.m_pTile->m_Word >> shift) & 15;
            if ((delta < 0 && count > 0) || (delta > 0 && count < 15))
                r.m_pTile->m_Word = delta < 0 ? r.m_pTile->m_Word - (1u << shift) : r.m_pTile->m_Word + (1u << shift);
        }
    }
}

void CVehicle::ReleaseReservations() {
    CountReservations(-1);
    // The records are given back with their counts, so that no count is given back twice.
    for (int i = 1; i < 12; ++i) m_Reservations[i] = CCellReservation();
    // With x at 255 a second release stops at the first record and changes nothing.
    m_Reservations[0].m_pTile = nullptr;
    m_Reservations[0].m_X = m_Reservations[0].m_Y = 255;
}

void CVehicle::AddReservations() { CountReservations(+1); }

// Only manoeuvre 10 or 11 at the head of the route, ending on another row or column, gives a tile.
// It is the tile beside the vehicle: its own coordinate along the axis and the step's across it.
CStreetTile* CVehicle::LaneChangeTile() const {
    const CRouteStep* first = m_Route.m_pHead;
    if (!first || first->m_Kind != ROUTE_MANOEUVRE) return nullptr;
    const int m = first->GetManoeuvre();
    if (m != 10 && m != 11) return nullptr;
    // The manoeuvre keeps its axis: the lane being changed into is on its cross coordinate.
    if (first->m_Dx != 0) return first->m_Pos.m_Y == m_Pos.m_Y ? nullptr : StreetTileAt(m_Pos.m_X, first->m_Pos.m_Y);
    return first->m_Pos.m_X == m_Pos.m_X ? nullptr : StreetTileAt(first->m_Pos.m_X, m_Pos.m_Y);
}

// Works from record 0, so that record must already describe the vehicle's own tile.
void CVehicle::SetOccupancy() {
    const CCellReservation& r = m_Reservations[0];
    if (r.m_pTile) r.m_pTile->m_Word |= r.m_Bits & kOccupied;
    // The lane being changed into is remembered, so that the bits come off the tile they went on.
    m_pLaneTile = LaneChangeTile();
    m_LaneBits = r.m_Bits & kOccupied;
    if (m_pLaneTile) m_pLaneTile->m_Word |= m_LaneBits;
}

// Must run before ReleaseReservations, which takes the tile out of record 0; after that the
// quadrant bits could no longer be found and would block the tile.
void CVehicle::ClearOccupancy() {
    const CCellReservation& r = m_Reservations[0];
    if (r.m_pTile) r.m_pTile->m_Word &= ~(r.m_Bits & kOccupied);
    if (m_pLaneTile) m_pLaneTile->m_Word &= ~m_LaneBits;
    m_pLaneTile = nullptr;
}

// Walks the route tile by tile from the vehicle's position and writes up to twelve records, with
// record 0 its own tile. It then counts them on the traffic words, marks the occupied quadrants,
// picks the vehicle to follow and leaves a junction that now lies behind.
void CVehicle::ReserveCellsAhead() {
    const CStreetTile* r0 = m_Reservations[0].m_pTile;
    // Read before the release empties record 0, because the end of the method compares the old
    // tile with the new one.
    const bool wasInJunction = IsJunctionTile(r0) && (m_JunctionFlags & 0x40);
    ReleaseReservations();
    // Set only after the release, which must give back as many records as were counted. Tick looks
    // at all the records, but only the first five are counted on the tiles, or nine when a
    // junction of type 0..6 lies on the way.
    m_ReservationQty = 5;

    CRouteStep* first = m_Route.m_pHead;
    int wx = m_Pos.m_X, wy = m_Pos.m_Y;
    int wsx = m_Pos.m_SubX, wsy = m_Pos.m_SubY;
    // During a lane change the walk starts in the lane being changed into; SetOccupancy covers
    // both tiles meanwhile.
    if (first && first->m_Kind == ROUTE_MANOEUVRE && (first->GetManoeuvre() == 10 || first->GetManoeuvre() == 11)) {
        if (first->m_Dx != 0) {
            wy = first->m_Pos.m_Y;
            wsy = first->m_Pos.m_SubY;
        } else {
            wx = first->m_Pos.m_X;
            wsx = first->m_Pos.m_SubX;
        }
    }
    CRouteStep* leg = NextDrive(first);
    // Where the walk takes the current leg to end. A turn that starts in the tile before the
    // next leg's row or column (a left turn, whose start the turn pass carried back a tile)
    // sweeps into that row or column: the walk moves its own end on to it, while the leg
    // itself still ends where the turn starts.
    int endX = leg ? leg->m_Pos.m_X : 0, endY = leg ? leg->m_Pos.m_Y : 0;
    int made = 0;
    while (leg && made < 12) {
        CRouteStep* next = nullptr;
        bool last = false;
        uint32_t quads, turn = 0;
        if (wx == endX && wy == endY) {
            wsx = leg->m_Pos.m_SubX;
            wsy = leg->m_Pos.m_SubY;
            next = NextDrive(leg->m_pNext);
            const bool turns = next && next->m_Dx != leg->m_Dx && next->m_Dy != leg->m_Dy;
            // For an eastward leg ending in column 6 with the next leg in column 7 this is false,
            // so the end moves to 7. Tile 6 is then recorded as straight and tile 7 as the turn.
            const bool onLine = next && (leg->m_Dx != 0 ? next->m_Pos.m_X == endX : next->m_Pos.m_Y == endY);
            if (turns && !onLine) {
                endX += leg->m_Dx;
                endY += leg->m_Dy;
                quads = LaneQuadrants(leg->m_Dx ? wsy : wsx, leg->m_Dx, leg->m_Dy, leg);
            } else {
                quads = LaneQuadrants(leg->m_Dx ? wsy : wsx, leg->m_Dx, leg->m_Dy, next);
                turn = TurnCode(leg, next);
                last = next == nullptr;
                if (next) {
                    leg = next;
                    endX = leg->m_Pos.m_X;
                    endY = leg->m_Pos.m_Y;
                }
            }
        } else {
            // Passing the leg as its own successor picks the half of the tile that the leg runs
            // in.
            quads = LaneQuadrants(leg->m_Dx ? wsy : wsx, leg->m_Dx, leg->m_Dy, leg);
        }
        CCellReservation& r = m_Reservations[made++];
        // A tile at 255 would look like the end mark, so it counts as off the map. The record is
        // written with 255 and the walk ends there.
        const bool onMap = wx >= 0 && wy >= 0 && wx < 255 && wy < 255;
        r.m_X = onMap ? uint8_t(wx) : 255;
        r.m_Y = onMap ? uint8_t(wy) : 255;
        // Bits 9..10 carry the turn code, which Tick reads to learn which way the vehicle will
        // leave a junction.
        r.m_Bits = quads | (turn << 9);
        r.m_pTile = onMap ? StreetTileAt(wx, wy) : nullptr;
        if (IsJunctionTile(r.m_pTile)) {
            const CJunction* j = JunctionAt(int(JunctionWord(r.m_pTile) >> 5) & 0x7FF);
            if (j && j->m_Type <= 6) m_ReservationQty = 9;
        }
        if (last || !onMap) break;
        wx += leg->m_Dx;
        wy += leg->m_Dy;
    }
    for (int i = made; i < 12; ++i) m_Reservations[i] = CCellReservation();

    AddReservations();
    SetOccupancy();

    // The leader is looked for in the three tiles ahead at most, nearest first, and only where an
    // occupied quadrant is one this vehicle needs. A vehicle in drive state 0 is passed over,
    // since its speed is no guide.
    m_pLeader = nullptr;
    for (int i = 1; i < m_ReservationQty && i < 4; ++i) {
        const CCellReservation& r = m_Reservations[i];
        if (r.m_X == 255) break;
        if (!r.m_pTile || !(r.m_Bits & r.m_pTile->m_Word & kOccupied)) continue;
        for (CMapObject* o = r.m_pTile->m_pObjects; o && !m_pLeader; o = o->m_pNext) {
            if (o == this || (o->m_Kind != 8 && o->m_Kind != 12 && o->m_Kind != 13)) continue;
            CVehicle* v = static_cast<CVehicle*>(o);
            if (v->m_DriveState != 0) m_pLeader = v;
        }
        if (m_pLeader) break;
    }
    // Without a leader, bits 3..6 get a new gap of 0..15 sub-units, which Tick keeps to the tile's
    // edge when it has to stop behind traffic.
    if (!m_pLeader) m_Flags = (m_Flags & ~0x78u) | (uint32_t(GameRandom() & 15) << 3);

    // Leaving is reported once, on the move from a junction tile to one that is not; the index
    // then goes to -1.
    if (wasInJunction && m_Junction >= 0 && !IsJunctionTile(m_Reservations[0].m_pTile)) {
        if (CJunction* j = JunctionAt(m_Junction)) j->Leave(this);
        m_Junction = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Moving along a leg or a manoeuvre.

int CVehicle::MoveAlongDirection(int budget, CMapPosWide& pos) {
    const int n = budget < m_StepLeft ? budget : m_StepLeft;
    // The longer axis moves one sub-unit per unit of budget, which is a step of 65536; the other
    // axis has a fraction of that in 16 bits.
    const bool xMajor = m_StepX == 65536;
    const int32_t minorStep = xMajor ? m_StepY : m_StepX;
    const int64_t product = int64_t(n) * minorStep;
    int minor = int(product >> 16);
    // The fraction is kept for the next call. With a minor step of 32768 and n = 5 the minor axis
    // moves 2 and a half is left over; the next 5 move it 2 again and the two halves add 1, so 10
    // units give 5.
    m_StepAcc += int32_t(product & 0xFFFF);
    int extra = 0;
    while (m_StepAcc >= 65536) {
        extra += m_MinorSign;
        m_StepAcc -= 65536;
    }
    if (xMajor) {
        pos.m_SubX = int16_t(pos.m_SubX + n * m_SignX);
        pos.m_SubY = int16_t(pos.m_SubY + minor * m_SignY + extra);
    } else {
        pos.m_SubY = int16_t(pos.m_SubY + n * m_SignY);
        pos.m_SubX = int16_t(pos.m_SubX + minor * m_SignX + extra);
    }
    // The result tells three cases apart. With 3 units left in the sub-step, a budget of 2 returns
    // 0 (not finished), 3 returns -1 (finished with nothing over) and 5 returns the remaining 2.
    const bool finished = budget >= m_StepLeft;
    AdvanceManoeuvre(n);
    pos.Normalize();
    if (!finished) return 0;
    const int rest = budget - n;
    return rest ? rest : -1;
}

// Returns the budget left after the manoeuvre, or 0 while it still runs. Bit 1 of m_Flags means
// running; DriveAlongRoute starts the script before the first call, and the step leaves the route
// only when the script has ended.
int CVehicle::RunManoeuvre(int budget, CMapPosWide& pos) {
    if (!m_Route.m_pHead) {
        m_Flags &= ~2u;
        return 0;
    }
    const int step = TickStep();
    if (m_Wait > step) {
        m_Wait = uint8_t(m_Wait - step);
        return 0;
    }
    m_Wait = 0;
    // Sub-steps of no length take no budget; the script's step count bounds the loop.
    for (int guard = 0; (m_Flags & 2) && budget >= 1 && guard < 256; ++guard) {
        const int r = MoveAlongDirection(budget, pos);
        budget = r < 0 ? 0 : r;
    }
    if (m_Flags & 2) return 0;

    // Tick may have lowered the axis speed for a diagonal, so the plain speed is put back for the
    // straight leg.
    m_AxisSpeed = m_Speed;
    m_HeadingOffset = 0;
    m_Flags &= ~2u;
    CRouteStep::Free(m_Route.PopFront());
    // Onto a lane across the axis of what comes next.
    const int n = Headings();
    const CRouteStep* next = m_Route.m_pHead;
    const bool wide = (m_Flags3 & 0x80) != 0;
    // A wide vehicle drives 12 sub-units further from the tile's middle: lane 72 becomes 84 and
    // lane 24 becomes 12.
    auto outward = [wide](int sub) { return !wide ? sub : (sub >= 48 ? sub + 12 : sub - 12); };
    if (IsDriveKind(next)) {
        if (next->m_Dx == 0) pos.m_SubX = int16_t(outward(next->m_Pos.m_SubX));
        else pos.m_SubY = int16_t(outward(next->m_Pos.m_SubY));
    } else if (!next) {
        // With no step to give the lane, the heading gives the axis and the vehicle's own half
        // gives the side: sub-position 50 goes to 72, or 84 when wide.
        const bool northSouth = m_Heading == 0 || m_Heading == n / 2;
        int16_t& sub = northSouth ? pos.m_SubX : pos.m_SubY;
        sub = int16_t(sub > 47 ? (wide ? 84 : 72) : (wide ? 12 : 24));
    }
    return budget;
}

// Needs a drive step at the head. Returns 0 while the leg goes on, -1 when it ended with the
// budget used up, else the budget left over.
int CVehicle::DriveStraight(int budget, CMapPosWide& pos) {
    CRouteStep* s = m_Route.m_pHead;
    const CMapPos here = ToPos(pos);
    const bool alongY = s->m_Dx == 0;
    const int d = alongY ? here.DeltaY(s->m_Pos) : here.DeltaX(s->m_Pos);
    const int sign = alongY ? s->m_Dy : s->m_Dx;
    const int n = Headings();
    // Headings run clockwise from north: with 8 of them east is 2, south 4 and west 6.
    if (s->m_Dy < 0) m_Heading = 0;
    else if (s->m_Dy > 0) m_Heading = uint8_t(n / 2);
    else if (s->m_Dx > 0) m_Heading = uint8_t(n / 4);
    else m_Heading = uint8_t(3 * n / 4);
    int size = std::abs(d);
    if (budget < size && Sign(d) == sign) {
        if (alongY) pos.m_SubY = int16_t(pos.m_SubY + budget * sign);
        else pos.m_SubX = int16_t(pos.m_SubX + budget * sign);
        pos.Normalize();
        return 0;
    }
    // The leg's end is already reached or passed, so ending the leg costs no budget.
    if (Sign(d) != sign) size = 0;
    // The exact end point is taken over, across the axis too, so that no offset from the lane is
    // carried into the next leg.
    pos.SetFromPos(s->m_Pos);
    CRouteStep::Free(m_Route.PopFront());
    m_Flags &= ~2u;
    CRouteStep* next = m_Route.m_pHead;
    CStreetTile* ahead = m_Reservations[1].m_pTile;
    // Bit 0 of m_ValueB marks the last tile's own leg, which Reroute splits off. Bit 1 is settled
    // here: clear only when the tile ahead is marked parked and has no occupied quadrant. With
    // both bits set DriveAlongRoute may park one tile early.
    if (next && next->m_Kind == ROUTE_DRIVE && (next->m_ValueB & 1) && ahead) {
        if (!(ahead->m_Word & kParked) || (ahead->m_Word & kOccupied)) next->m_ValueB |= 2;
        else next->m_ValueB &= ~2u;
    }
    const int rest = budget - size;
    return rest ? rest : -1;
}

// Uses the driving direction that DriveAlongRoute keeps in m_Flags3 as two-bit signs. At x part 60
// with a gap of 5 an eastward vehicle has 30 left and a westward one 55. The result is negative
// once the stopping point is passed, and 0 when no direction is set.
int CVehicle::CellEdgeDistance(int gap) const {
    const int sx = SignOf2((m_Flags3 >> 3) & 3), sy = SignOf2((m_Flags3 >> 5) & 3);
    if (sx > 0) return 95 - gap - m_Pos.m_SubX;
    if (sx < 0) return m_Pos.m_SubX - gap;
    if (sy > 0) return 95 - gap - m_Pos.m_SubY;
    if (sy < 0) return m_Pos.m_SubY - gap;
    return 0;
}

void CVehicle::MoveToCellEdge(int distance) {
    const int sx = SignOf2((m_Flags3 >> 3) & 3), sy = SignOf2((m_Flags3 >> 5) & 3);
    if (sx) m_Pos.m_SubX = int8_t(m_Pos.m_SubX + sx * distance);
    else if (sy) m_Pos.m_SubY = int8_t(m_Pos.m_SubY + sy * distance);
}

// Goes to the edge only if the budget reaches it; otherwise neither position nor budget changes
// and the result is 0.
int CVehicle::AdvanceToCellEdge(int& budget) {
    const int d = CellEdgeDistance(0);
    if (d < 0 || budget < d) return 0;
    MoveToCellEdge(d);
    budget -= d;
    return 1;
}

int CVehicle::ApproachCellEdge(int budget, int stopDistance, int gap) {
    const int d = CellEdgeDistance(gap);
    if (budget > d) {
        // Never backwards: a vehicle already past its stopping point stands where it is.
        if (d > 0) MoveToCellEdge(d);
        return 0;
    }
    // The answer 0 means stop now, -1 brake, 1 carry on. With a stopping distance of 14 and a
    // budget of 4, a distance of 30 leaves 26 and carries on, while 18 leaves 14 and brakes.
    return d - budget <= stopDistance ? -1 : 1;
}

// ---------------------------------------------------------------------------------------------
// The tick.

bool CVehicle::IsInConflict(int record) const {
    const CCellReservation& r = m_Reservations[record];
    // Only occupied quadrants that this vehicle also needs conflict. The parked mark alone does
    // not; PassParkedAhead deals with that.
    return r.m_X != 255 && r.m_pTile && (r.m_Bits & r.m_pTile->m_Word & kOccupied);
}

// A leader can only lower the target speed, so the vehicle returns to its own top speed only once
// it has no leader.
void CVehicle::CapSpeed() {
    if (m_pLeader) {
        if (m_TargetSpeed > m_pLeader->m_TargetSpeed) m_TargetSpeed = m_pLeader->m_TargetSpeed;
    } else {
        m_TargetSpeed = uint8_t(TopSpeedInForce() + ((m_Flags3 >> 2) & 1));
    }
}

int CVehicle::TopSpeedInForce() const {
    if (!m_pKind) return 4;
    return (m_Flags & 1) ? m_pKind->m_TramwayTopSpeed : m_pKind->m_TopSpeed;
}

void CVehicle::PassParkedAhead(int& budget) {
    const CCellReservation& r1 = m_Reservations[1];
    if (!r1.m_pTile || !(r1.m_pTile->m_Word & kParked)) return;
    // The manoeuvre must begin at the tile's edge, so nothing is added until the budget reaches
    // it.
    if (!AdvanceToCellEdge(budget)) return;
    CRouteStep* first = m_Route.m_pHead;
    if (!first || first->m_Kind != ROUTE_DRIVE) return;
    // A leg that ends on the parked tile itself is not led around it.
    if (first->m_Pos.m_X == r1.m_X && first->m_Pos.m_Y == r1.m_Y) return;
    if (CRouteStep* m = MakeStep(ROUTE_MANOEUVRE, m_Pos)) {
        m->SetManoeuvre(5);
        m->m_Dx = first->m_Dx;
        m->m_Dy = first->m_Dy;
        m_Route.PushFront(m);
    }
}

// The order matters: passengers and doors come first and can end the tick, then the speed is
// settled against the tiles recorded by ReserveCellsAhead, and the move comes last. The budget is
// therefore taken from the speed of the previous tick.
void CVehicle::Tick() {
    // Passengers who are dying, dead, deleted or burning get out.
    for (CListNode<CPerson>* n = m_Passengers.m_Head; n;) {
        // The successor is taken first, because removing the passenger takes its node out of the
        // list.
        CListNode<CPerson>* next = n->m_Next;
        CPerson* e = n->m_Element;
        if (e && e->m_Kind > 15 && e->GetStatus() != 0) m_Passengers.Remove(e);
        n = next;
    }
    if (m_Flags & 0x80) {
        SetPosition(m_Pos);
        m_Flags &= ~0x80u;
    }
    if (!IsOwned()) m_Flags3 &= ~4u;
    if (m_Kind == 9 || m_Kind == 10) return;
    if (!IsOwned() && (m_Flags2 & 0x80)) return;
    if (m_Kind != 8) AnimateDoors();
    // Kind 8 drives without an order or doors. It is put into state 4 each tick and back to 0 by a
    // stop, so a standing one is not picked as a leader.
    if (m_Kind == 8) {
        m_DriveState = 4;
    } else {
        // A single door whose frame is not 255 keeps the vehicle where it is.
        for (int i = 0; i < m_DoorQty; ++i)
            if (m_pDoorFrame[i] != 255) return;
        if (!m_pOrder) return;
    }

    int budget = TickStep() * m_AxisSpeed + ((GameRandom() & 31) == 0 ? 1 : 0);
    const int s = m_AxisSpeed;
    // The way needed to brake by one per tick, plus one more tick at the present speed: at speed 4
    // that is 4 + 3 + 2 + 1 and another 4, so 14.
    const int stopDistance = s * (s + 1) / 2 + s;
    bool accelerate = true;
    const auto stop = [this]() {
        m_Speed = m_AxisSpeed = 0;
        if (m_Kind == 8) m_DriveState = 0;
    };

    const CCellReservation& r0 = m_Reservations[0];
    const CCellReservation& r1 = m_Reservations[1];
    const int gap = int((m_Flags >> 3) & 15);
    // This branch covers everything except being about to enter a junction: no tile of its own,
    // already on a junction tile, or no junction on the next tile.
    if (!r0.m_pTile || IsJunctionTile(r0.m_pTile) || !IsJunctionTile(r1.m_pTile)) {
        if (!r1.m_pTile) {
            CapSpeed();
        } else if (!IsInConflict(1)) {
            PassParkedAhead(budget);
            CapSpeed();
        } else {
            const int r = ApproachCellEdge(budget, stopDistance, gap);
            if (r == 0) return stop();
            if (r < 0) accelerate = false;
            else {
                CapSpeed();
                if (m_Kind == 8) accelerate = false;
            }
        }
    } else {
        if (IsInConflict(1)) {
            const int r = ApproachCellEdge(budget, stopDistance, gap);
            if (r == 0) return stop();
            if (r < 0) accelerate = false;
            else CapSpeed();
        }
        // The junction's exit: its cells, then the cells after it up to the next junction.
        int conflicts = 0, exitCells = 0, i = 1;
        uint32_t turn = 0;
        for (; i < 12 && m_Reservations[i].m_pTile && IsJunctionTile(m_Reservations[i].m_pTile); ++i) {
            if (IsInConflict(i)) ++conflicts;
            // The first turn found on the way through is the one that counts; later ones belong to
            // the street beyond.
            if (!turn) turn = (m_Reservations[i].m_Bits >> 9) & 3;
        }
        for (; i < 12 && m_Reservations[i].m_pTile && !IsJunctionTile(m_Reservations[i].m_pTile); ++i) {
            ++exitCells;
            if (IsInConflict(i)) ++conflicts;
            if (!turn) turn = (m_Reservations[i].m_Bits >> 9) & 3;
        }
        // The exit counts as full when at least as many tiles conflict as there are street tiles
        // behind the junction. Two conflicts with two exit tiles hold the vehicle back, one with
        // three lets it go on.
        if (conflicts > 0 && conflicts >= exitCells) {
            if ((m_JunctionFlags & 0xC0) == 0xC0) {
                // Bit 7 is cleared before the requeue, so further blocked ticks do not queue the
                // vehicle again while the bit stays clear.
                m_JunctionFlags &= ~0x80u;
                if (CJunction* j = JunctionAt(m_Junction)) j->Requeue(this);
            }
            const int r = ApproachCellEdge(budget, stopDistance, 0);
            if (r == 0) return stop();
            if (r < 0) accelerate = false;
            else CapSpeed();
        }
        // While bit 6 is clear the approach is worked out anew each tick, so that lane and turn
        // follow a changed route. The gap is set to 0 because the vehicle is to stop right at the
        // junction's edge.
        if (!(m_JunctionFlags & 0x40)) {
            m_Flags &= ~0x78u;
            const uint32_t word = JunctionWord(r1.m_pTile);
            const int side = int((word >> 2) & 3);
            const uint32_t turnBits = turn == 0 ? 1 : (turn == 1 ? 2 : 0);
            const int index = int((word >> 5) & 0x7FF);
            const CJunction* j = JunctionAt(index);
            const int coord = (side == 0 || side == 2) ? m_Pos.m_X : m_Pos.m_Y;
            const int sub = (side == 0 || side == 2) ? m_Pos.m_SubX : m_Pos.m_SubY;
            // Type 15 stands for no junction and gives lane 0. Adding 5 before the second
            // remainder keeps a negative coordinate within 0..4.
            const int lane = ApproachLane(j ? j->m_Type : 15, side, ((coord % 5) + 5) % 5, sub, int((m_JunctionFlags >> 4) & 3));
            // The low six bits describe the approach: turn in bits 0..1 (1 straight, 2 left, 0
            // right), side in 2..3, lane in 4..5. Straight on from side 2 in lane 3 is 1 + 8 + 48
            // = 57.
            m_JunctionFlags = (m_JunctionFlags & ~0x3Fu) | turnBits | (uint32_t(side) << 2) | (uint32_t(lane) << 4);
            m_Junction = j ? index : -1;
        }
        if (CJunction* j = JunctionAt(m_Junction)) {
            // Entry is asked for each tick until it is granted; a refusal lets the vehicle roll up
            // to the edge and stand there.
            if (!j->Enter(this)) {
                const int r = ApproachCellEdge(budget, stopDistance, 0);
                if (r == 0) return stop();
                if (r < 0) accelerate = false;
                else CapSpeed();
            }
        }
    }

    // Braking brings other kinds down to 1 at the lowest, so they still creep up to the stopping
    // point; only the stop itself sets 0.
    const int floor = m_Kind == 8 ? 0 : 1;
    CRouteStep* first = m_Route.m_pHead;
    if (accelerate && first && first->m_Kind == ROUTE_TRAM_STOP) {
        if (!IsJunctionTile(m_pTile)) accelerate = false;
        else first->m_ValueA = 255;
    }
    if (!accelerate) m_Speed = uint8_t(m_Speed - 1 < floor ? floor : m_Speed - 1);
    else if (m_Speed < m_TargetSpeed) ++m_Speed;
    else if (m_Speed > m_TargetSpeed) --m_Speed;
    // On a diagonal both axes move by this amount, so it is cut to about two thirds: speed 6 gives
    // 4 on each axis, roughly 5.7 along the path.
    m_AxisSpeed = m_StepX == m_StepY ? uint8_t((2 * m_Speed + 2) / 3) : m_Speed;

    DriveAlongRoute(budget);
}

// ---------------------------------------------------------------------------------------------
// Driving the route.

void CVehicle::ParkAtPosition(CMapPosWide& pos, CRouteStep* step, int& budget) {
    const int tickStep = TickStep();
    // This part runs once on arrival, because it sets the parked mark that it tests for. Later
    // ticks go straight to the waiting below.
    if (!m_pTile || !(m_pTile->m_Word & kParked)) {
        // Occupancy comes off first, since the release takes away the tile it is stored for. A
        // parked vehicle is then known by the parked mark alone.
        ClearOccupancy();
        ReleaseReservations();
        const CMapPos at = ToPos(pos);
        if (at.m_X != m_Pos.m_X || at.m_Y != m_Pos.m_Y) SetPosition(at);
        else m_Pos = at;
        if (CStreetTile* t = StreetTileAt(m_Pos.m_X, m_Pos.m_Y)) {
            m_pTile = t;
            // The tile is no longer a goal but taken. The owned mark is cleared only by an owned
            // vehicle, as it may belong to another one's destination.
            t->m_Word = (t->m_Word | kParked) & ~(kDestination | (IsOwned() ? kOwnedDestination : 0));
        }
        pos.SetFromPos(m_Pos);
        m_DriveState = 0;
        if (IsOwned() && !(m_Flags2 & 0x40)) NotifyPassengersArrived();
        // The hold step stays at the end of the route, so that a finished trip does not run out of
        // steps and start again.
        if (m_pOrder && m_pOrder->m_Mode == 4)
            if (CRouteStep* hold = MakeStep(ROUTE_HOLD, m_Pos)) m_Route.PushBack(hold);
    }
    if (step->m_ValueA == 1) {
        // A timed stay counts down by the tick step: 30 with a step of 8 goes to 22, 14 and 6, and
        // then the vehicle tries to leave.
        if (step->m_ValueB < tickStep) {
            CCellReservation& r0 = m_Reservations[0];
            // Parking emptied record 0, so it is rebuilt from the half of the tile that the lane
            // piece drives in.
            if (!r0.m_pTile && m_pTile) {
                uint32_t quads = 0;
                switch (m_pTile->m_Piece) {
                    case 0: case 8: quads = SE | NE; break;
                    case 1: case 9: quads = NW | SW; break;
                    case 2: case 10: quads = SE | SW; break;
                    case 3: case 11: quads = NW | NE; break;
                    default: break;
                }
                r0.m_X = uint8_t(m_Pos.m_X);
                r0.m_Y = uint8_t(m_Pos.m_Y);
                r0.m_Bits = quads;
                r0.m_pTile = m_pTile;
            }
            // The vehicle's own counts were given back on parking, so what remains belongs to
            // others. Any count on its quadrants means someone is about to pass, and it tries
            // again next tick.
            uint32_t counts = 0;
            if (r0.m_pTile)
                for (int q = 1; q <= 8; q <<= 1)
                    if (r0.m_Bits & uint32_t(q)) counts += (r0.m_pTile->m_Word >> CounterShift(q)) & 15;
            if (counts == 0) {
                CRouteStep::Free(m_Route.PopFront());
                if (m_pTile) m_pTile->m_Word &= ~kParked;
                SetOccupancy();
                AddReservations();
                m_Wait = 32;
                m_Flags3 &= ~2u;
            } else {
                budget = 0;
            }
        } else {
            step->m_ValueB = uint8_t(step->m_ValueB - tickStep);
            budget = 0;
        }
        m_Flags &= ~2u;
    } else {
        // A stay without a time has no end here; PlanToDestination ends it by turning it into a
        // timed one. Clearing bit 1 of m_Flags3 allows a new plan.
        budget = 0;
        m_Flags3 &= ~2u;
    }
}

int CVehicle::StreetAheadFree(bool withDestination) const {
    const int n = Headings();
    int dx = 0, dy = 0;
    if (m_Heading == 0) dy = -1;
    else if (m_Heading == n / 4) dx = 1;
    else if (m_Heading == n / 2) dy = 1;
    else if (m_Heading == 3 * n / 4) dx = -1;
    else return 0;
    // Only the four straight headings reach this point; a slanted one has already returned 0.
    const CStreetTile* t = StreetTileAt(m_Pos.m_X + dx, m_Pos.m_Y + dy);
    if (!t || !IsLanePiece(t->m_Piece)) return 0;
    uint32_t blocked = kOccupied | kParked | (withDestination ? kDestination : 0);
    return (t->m_Word & blocked) == 0;
}

bool CVehicle::PickRoamTarget(CMapPos& target) {
    // A bounded number of draws: a city without a fitting place leaves the vehicle standing.
    for (int tries = 0; tries < 64; ++tries) {
        CMapPos pos = m_Pos;
        if (!pos.PickRandomBuildingAway(&m_Pos)) return false;
        pos.MoveOutsideBuildingForVehicle();
        pos.SnapToStreetCorner();
        CMapPos spot;
        int onRoute = 0;
        if (!FindParkingSpot(pos, spot, onRoute, true)) continue;
        const CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y);
        // The place must differ in both row and column and carry no destination or parked mark, so
        // the trip has at least one turn and nobody else is bound for the tile.
        if (spot.m_X != m_Pos.m_X && spot.m_Y != m_Pos.m_Y && t && !(t->m_Word & (kOwnedDestination | kDestination | kParked))) {
            target = spot;
            return true;
        }
    }
    return false;
}

// Runs only when the route is empty, and each state supplies the next stretch: 0 pulls out and
// goes on to 1, 1 plans the way, 4 adds the parking, 6 returns to 0. Setting the budget to 0
// leaves the rest to the next tick.
void CVehicle::RunRoamOrTrip(CMapPosWide& pos, int& budget, bool trip) {
    CMapPos here = ToPos(pos);
    const bool owned = IsOwned();
    auto arrived = [&]() {
        CMapPos d = m_Destination;
        return m_Destination.m_X != -1 && IsRouteGoalReached(d, here);
    };
    switch (m_DriveState) {
        case 0:
            if (!trip && owned && arrived()) {
                m_Destination = here;
                NotifyPassengersArrived();
                budget = 0;
                return;
            }
            m_Route.AppendPullOut(m_Destination);
            if (m_Route.m_pTail && StreetAheadFree(trip)) m_Route.m_pTail->SetManoeuvre(9);
            m_DriveState = 1;
            // The mark comes off before falling through, because state 1 takes a marked tile as a
            // sign to go to state 4.
            if (m_pTile) m_pTile->m_Word &= ~kParked;
            [[fallthrough]];
        case 1: {
            CMapPos target;
            if (trip) {
                target = m_Destination;
            } else if (!owned) {
                if (!PickRoamTarget(target)) {
                    budget = 0;
                    return;
                }
            } else {
                // An x of -1 means that no destination is set, so an owned vehicle waits.
                if (m_Destination.m_X == -1) {
                    budget = 0;
                    return;
                }
                if (arrived()) {
                    UnmarkDestination(m_Destination, kOwnedDestination | kDestination);
                    m_Destination = here;
                    NotifyPassengersArrived();
                    budget = 0;
                    return;
                }
                target = m_Destination;
            }
            Reroute(here, target);
            if (m_pTile && (m_pTile->m_Word & kParked)) m_DriveState = 4;
            if (!m_Route.m_pHead) {
                // Already on the target's tile (a trip whose last leg found no place to stop):
                // no way is left to drive, so it parks here rather than stand for ever.
                if (here.m_X == target.m_X && here.m_Y == target.m_Y) m_DriveState = 4;
                budget = 0;
            }
            return;
        }
        case 4:
            if (m_pTile && !(m_pTile->m_Word & kParked) && (!(m_pTile->m_Word & kOwnedDestination) || owned)) {
                if (trip || arrived()) {
                    // An unowned vehicle stays for 64 to 191 ticks, an owned one without a time
                    // limit.
                    const uint8_t ticks = owned ? 0 : uint8_t((GameRandom() & 127) + 64);
                    m_Route.AppendParking(m_Destination, owned ? 0 : 1, ticks, m_Pos);
                    m_DriveState = 6;
                    return;
                }
            }
            m_DriveState = 1;
            budget = 0;
            return;
        case 6:
            m_DriveState = 0;
            budget = 0;
            return;
        default:
            budget = 0;
            return;
    }
}

void CVehicle::FollowTarget() {
    CMapObject* t = m_pOrder ? m_pOrder->m_pTarget : nullptr;
    CVehicle* target = t && t->m_Kind >= 8 && t->m_Kind <= 14 ? dynamic_cast<CVehicle*>(t) : nullptr;
    if (!target || !m_Pos.IsStreetLineClear(target->m_Pos, 0)) return;
    const CRouteStep* theirs = target->m_Route.m_pHead;
    const CRouteStep* mine = m_Route.m_pHead;
    if (!theirs || theirs->m_Kind != ROUTE_DRIVE || !mine || mine->m_Kind != ROUTE_DRIVE) return;
    // A target in column 10 driving east comes towards a vehicle in column 14, but not towards one
    // in column 8. Only then is an arrival planned.
    const bool towards = theirs->m_Dx != 0
                             ? ((theirs->m_Dx > 0 && target->m_Pos.m_X < m_Pos.m_X) || (theirs->m_Dx < 0 && target->m_Pos.m_X > m_Pos.m_X))
                             : ((theirs->m_Dy > 0 && target->m_Pos.m_Y < m_Pos.m_Y) || (theirs->m_Dy < 0 && target->m_Pos.m_Y > m_Pos.m_Y));
    if (towards) PlanArrival();
}

void CVehicle::TakeOverRoute(int& budget) {
    CVehicle* target = m_pOrder ? dynamic_cast<CVehicle*>(m_pOrder->m_pTarget) : nullptr;
    const CRouteStep* theirs = target ? target->m_Route.m_pHead : nullptr;
    if (!theirs || theirs->m_Kind != ROUTE_DRIVE) {
        budget = 0;
        return;
    }
    CMapPos from = m_Pos, to = target->m_Pos;
    int dx = 0, dy = 0, tdx = 0, tdy = 0;
    if (const CStreetTile* t = StreetTileAt(from.m_X, from.m_Y)) PieceLane(t->m_Piece, dx, dy, from);
    if (const CStreetTile* t = StreetTileAt(to.m_X, to.m_Y)) PieceLane(t->m_Piece, tdx, tdy, to);
    // FindRoute may change the goal it is given, so the wanted tile is kept for comparison. If the
    // route ends elsewhere, manoeuvre 4 links it to the copy of the target's steps.
    const CMapPos targetTile = to;
    FindRoute(m_Route, from, to, ROUTE_DRIVE, dx, dy);
    if (to.m_X != targetTile.m_X || to.m_Y != targetTile.m_Y)
        if (CRouteStep* m = MakeStep(ROUTE_MANOEUVRE, to)) {
            m->SetManoeuvre(4);
            m_Route.PushBack(m);
        }
    m_Route.AppendCopyOf(target->m_Route);
    if (!m_Route.m_pHead) budget = 0;
}

void CVehicle::DriveAlongRoute(int budget) {
    CMapPosWide pos;
    pos.SetFromPos(m_Pos);
    if (m_Kind == 8 && m_DriveState == 1) m_DriveState = 4;
    const int tickStep = TickStep();
    // Each pass takes distance or ends the tick; the bound only guards against a route that
    // neither (a target that cannot be reached, say).
    for (int pass = 0; budget >= 1 && pass < 32; ++pass) {
        PassParkedAhead(budget);
        // Read again because PassParkedAhead may have moved the vehicle to its tile's edge.
        pos.SetFromPos(m_Pos);
        if (budget < 1) break;
        // A new destination is planned before an arrival or stopover. Both can replace the route,
        // so its head is read only afterwards.
        if (m_Flags2 & 0x40) PlanToDestination();
        if (m_Flags3 & 1) {
            if (IsOwned()) PlanArrival();
            else PlanStopover();
        }
        CRouteStep* s = m_Route.m_pHead;
        // What the cell change below does depends on the first step as this pass found it.
        const bool reserve = s && s->m_Kind != ROUTE_PARK;
        if (s) {
            if (m_pOrder && m_pOrder->m_Mode == 2 && (m_pOrder->m_Packed & 0x100)) {
                // The bit is set when a manoeuvre ends and used up here, so the line to the target
                // is checked once per manoeuvre.
                m_pOrder->m_Packed &= ~0x100u;
                if (m_pOrder->m_pTarget && !m_Pos.IsStreetLineClear(m_pOrder->m_pTarget->m_Pos, 0))
                    m_pOrder->m_Packed &= ~0x80u;
            }
            // A wait of 32 with a tick step of 8 falls to 24, 16 and 8, and the fourth check lets
            // the vehicle drive.
            if (m_Wait > tickStep) {
                m_Wait = uint8_t(m_Wait - tickStep);
                return;
            }
            m_Wait = 0;
            switch (s->m_Kind) {
                case ROUTE_DRIVE:
                case ROUTE_TRAM_STOP: {
                    // The direction is stored as two-bit signs, with -1 as 3, for CellEdgeDistance
                    // and MoveToCellEdge. It must be set before the leg is driven, which may free
                    // the step.
                    m_Flags3 = (m_Flags3 & ~0x78u) | ((uint32_t(s->m_Dx) & 3) << 3) | ((uint32_t(s->m_Dy) & 3) << 5);
                    const int r = DriveStraight(budget, pos);
                    budget = r < 0 ? 0 : r;
                    CRouteStep* next = m_Route.m_pHead;
                    // A stopover never parks on a tile where another vehicle already stands: it
                    // would keep the reservations it drove in with and wait for them for ever.
                    const CStreetTile* stop = StreetTileAt(m_Pos.m_X, m_Pos.m_Y);
                    if (budget > 0 && next && next->m_Kind == ROUTE_DRIVE && (next->m_ValueB & 3) == 3 &&
                        !(stop && (stop->m_Word & kParked))) {
                        CRouteStep::Free(m_Route.PopFront());
                        pos.SetFromPos(m_Pos);
                        const bool owned = IsOwned();
                        const uint8_t ticks = owned ? 0 : uint8_t((GameRandom() & 127) + 64);
                        m_Route.AppendParking(m_Pos, owned ? 0 : 1, ticks, m_Pos);
                        m_DriveState = 6;
                        if (m_Route.m_pHead && m_Route.m_pHead->m_Kind == ROUTE_MANOEUVRE) m_Route.m_pHead->SetManoeuvre(8);
                    }
                    break;
                }
                case ROUTE_MANOEUVRE:
                    // A script already running is carried on; starting it again on each tick would
                    // keep the manoeuvre from ending.
                    if (!(m_Flags & 2)) StartManoeuvre(s->GetManoeuvre());
                    budget = RunManoeuvre(budget, pos);
                    if (!(m_Flags & 2) && m_pOrder && m_pOrder->m_Mode == 2) m_pOrder->m_Packed |= 0x100;
                    break;
                case ROUTE_PARK:
                    ParkAtPosition(pos, s, budget);
                    break;
                default:
                    budget = 0;
                    break;
            }
        } else if (m_pOrder) {
            switch (m_pOrder->m_Mode) {
                case 0: RunRoamOrTrip(pos, budget, false); break;
                case 4: RunRoamOrTrip(pos, budget, true); break;
                case 2:
                    FollowTarget();
                    budget = 0;
                    break;
                case 3: TakeOverRoute(budget); break;
                default: budget = 0; break;
            }
        } else {
            budget = 0;
        }
        // Committed on each pass, because the next one starts from m_Pos and from the reservations
        // of the tile just entered.
        CommitPosition(pos, reserve);
    }
}

void CVehicle::CommitPosition(const CMapPosWide& pos, bool reserve) {
    const CMapPos at = ToPos(pos);
    if (at.m_X == m_Pos.m_X && at.m_Y == m_Pos.m_Y) {
        m_Pos.m_SubX = at.m_SubX;
        m_Pos.m_SubY = at.m_SubY;
        return;
    }
    // The old tile is cleared while record 0 still names it, then the vehicle moves, then the
    // tiles ahead are recorded from the new place. While parking this is left out, as
    // ParkAtPosition manages the marks itself.
    if (reserve) ClearOccupancy();
    SetPosition(at);
    if (reserve) ReserveCellsAhead();
    m_pTile = StreetTileAt(m_Pos.m_X, m_Pos.m_Y);
}

// ---------------------------------------------------------------------------------------------
// Planning.

void CVehicle::PlanArrival() {
    m_Flags2 &= ~0x40u;
    CRouteStep* h = m_Route.m_pHead;
    if (!h || h->m_Kind == ROUTE_PARK) return;
    if (m_pTile) {
        const int p = m_pTile->m_Piece;
        // Planning starts only on a lane piece or piece 54. Elsewhere bit 0 of m_Flags3 stays set,
        // and DriveAlongRoute tries again on a later pass.
        if (IsLanePiece(p) || p == 54) m_Flags3 &= ~1u;
        else m_Flags3 |= 1;
    }
    // Bit 1 of m_Flags3 means that a plan already stands. If that is not the reason for stopping
    // here, the request is kept for later.
    if ((m_Flags3 & 3) || (m_Flags & 2) || h->m_Kind != ROUTE_DRIVE) {
        if (!(m_Flags3 & 2)) m_Flags3 |= 1;
        return;
    }
    CMapPos spot;
    int onRoute = 0;
    if (!FindParkingSpot(m_Pos, spot, onRoute, true)) return;
    bool takeSpot = true;
    if (!onRoute) {
        Reroute(m_Pos, spot);
        FindParkingSpot(m_Pos, spot, onRoute, false);
        if (!onRoute) {
            Reroute(m_Pos, spot);
            // Reroute has already moved the destination and its marks to this place, so they are
            // not set a second time.
            takeSpot = false;
        }
    }
    if (takeSpot) {
        UnmarkDestination(m_Destination, kOwnedDestination | kDestination | kParked);
        m_Destination = spot;
        if (CStreetTile* t = StreetTileAt(spot.m_X, spot.m_Y))
            t->m_Word = (t->m_Word & ~kParked) | kDestination | (IsOwned() ? kOwnedDestination : 0);
    }
    // With no way left to drive, the vehicle is already there and parks at once.
    if (!m_Route.m_pHead) {
        m_Route.AppendParking(m_Destination, 0, 0, m_Pos);
        m_DriveState = 6;
    }
    m_Flags3 |= 2;
}

void CVehicle::PlanStopover() {
    CRouteStep* h = m_Route.m_pHead;
    // Owned vehicles never make stopovers; their arrival is handled by PlanArrival.
    if (!h || h->m_Kind == ROUTE_PARK || IsOwned()) return;
    if (m_pTile) {
        const int p = m_pTile->m_Piece;
        if (IsLanePiece(p) || p == 37 || p == 38 || p == 54) m_Flags3 &= ~1u;
        else m_Flags3 |= 1;
    }
    if ((m_Flags3 & 3) || (m_Flags & 2) || h->m_Kind != ROUTE_DRIVE) return;
    CMapPos spot;
    int onRoute = 0;
    if (!FindParkingSpot(m_Pos, spot, onRoute, true)) return;
    if (!onRoute) {
        Reroute(m_Pos, spot);
        FindParkingSpot(m_Pos, spot, onRoute, false);
        if (!onRoute) {
            UnmarkDestination(m_Destination, kOwnedDestination | kDestination | kParked);
            m_Destination = spot;
            MarkDestination(spot, IsOwned());
        }
    }
    if (!m_Route.m_pHead) {
        // A stopover that needs no driving lasts 30 ticks; the vehicle then pulls out again.
        m_Route.AppendParking(m_Destination, 1, 30, m_Pos);
        m_DriveState = 6;
    }
    m_Flags3 |= 2;
}

void CVehicle::PlanToDestination() {
    // Nothing asked for (a pending flag without a new destination) changes nothing.
    if (m_NewDestination.m_X == -1 || (m_Flags3 & 2) || (m_Flags & 2)) return;
    CRouteStep* h = m_Route.m_pHead;
    // A manoeuvre or any other step at the head is finished first; the request stays pending
    // because m_NewDestination is kept.
    if (h && h->m_Kind != ROUTE_DRIVE && h->m_Kind != ROUTE_PARK) return;
    m_Flags3 &= ~1u;
    if (m_pTile) {
        const int p = m_pTile->m_Piece;
        if (IsLanePiece(p) || p == 54) m_Flags2 &= ~0x40u;
        else m_Flags2 |= 0x40;
    }
    if (m_Flags2 & 0x40) return;
    CMapPos spot;
    int onRoute = 0;
    // Without a free place near the new destination the old one stays, marks and all.
    if (!FindParkingSpot(m_NewDestination, spot, onRoute, true)) {
        m_NewDestination = CMapPos();
        return;
    }
    // The old marks come off only now that a new place is certain.
    UnmarkDestination(m_Destination, kOwnedDestination | kDestination);
    m_Destination = spot;
    if (m_Destination.IsOnBuildingTile()) m_Destination.MoveOutsideBuildingForVehicle();
    m_Destination.SnapToStreetCorner();
    MarkDestination(m_Destination, IsOwned());
    h = m_Route.m_pHead;
    if (!h) {
        // A standing vehicle without steps gets a very short timed stay, so that it leaves through
        // ParkAtPosition, which checks the traffic around it.
        if (CRouteStep* park = MakeStep(ROUTE_PARK, m_Pos)) {
            park->m_ValueA = 1;
            park->m_ValueB = 1;
            m_Route.PushBack(park);
        }
    } else if (h->m_Kind == ROUTE_PARK) {
        h->m_ValueA = 1;
        h->m_ValueB = 1;
    } else if (!onRoute) {
        // The place is not on the present route, so the route is dropped and state 1 plans a new
        // one to m_Destination.
        m_Route.Clear();
        m_DriveState = 1;
    }
    // Tick returns early for a vehicle without an order, so it would not set off.
    if (!m_pOrder) m_pOrder = new CDriveOrder;
    m_NewDestination = CMapPos();
}

int CVehicle::Reroute(const CMapPos& from, const CMapPos& to) {
    if (from.m_X == to.m_X && from.m_Y == to.m_Y) return 1;
    CMapPos f = from;
    int dx = 0, dy = 0;
    CRouteStep* h = m_Route.m_pHead;
    // The search needs a starting direction. It comes from the leg being driven, else from the
    // next drive step, else from the lane piece underneath, and last from the heading, with the
    // position moved to the middle of its half.
    if (h && h->m_Kind == ROUTE_DRIVE) {
        dx = h->m_Dx;
        dy = h->m_Dy;
    } else {
        CRouteStep* d = h;
        while (d && d->m_Kind != ROUTE_DRIVE && d->m_Kind != ROUTE_PARK) d = d->m_pNext;
        const CStreetTile* t = StreetTileAt(f.m_X, f.m_Y);
        if (d && d->m_Kind == ROUTE_DRIVE) {
            dx = d->m_Dx;
            dy = d->m_Dy;
            if (dx != 0) f.m_SubY = d->m_Pos.m_SubY;
            else f.m_SubX = d->m_Pos.m_SubX;
        } else if (!(t && PieceLane(t->m_Piece, dx, dy, f))) {
            const int n = Headings();
            const auto half = [](int sub) { return int8_t(sub < 48 ? 24 : 72); };
            if (m_Heading == 0 || m_Heading == n / 2) {
                dy = m_Heading == 0 ? -1 : 1;
                f.m_SubX = half(f.m_SubX);
            } else if (m_Heading == n / 4 || m_Heading == 3 * n / 4) {
                dx = m_Heading == n / 4 ? 1 : -1;
                f.m_SubY = half(f.m_SubY);
            } else {
                f.m_SubX = half(f.m_SubX);
                f.m_SubY = half(f.m_SubY);
            }
        }
    }
    CMapPos t = to;
    if (t.IsOnBuildingTile()) t.MoveOutsideBuildingForVehicle();
    t.SnapToStreetCorner();

    // Manoeuvres being driven stay; what follows them goes.
    CRouteStep* lastManoeuvre = nullptr;
    for (CRouteStep* s = m_Route.m_pHead; s && s->m_Kind == ROUTE_MANOEUVRE; s = s->m_pNext) lastManoeuvre = s;
    if (!lastManoeuvre) {
        m_Route.Clear();
    } else if (CRouteStep* dropped = lastManoeuvre->m_pNext) {
        // The new route must join on where the kept manoeuvres end, so along the present direction
        // the start is taken from the step that is about to be dropped.
        if ((m_Flags3 >> 3) & 3) {
            f.m_X = dropped->m_Pos.m_X;
            f.m_SubX = dropped->m_Pos.m_SubX;
        } else {
            f.m_Y = dropped->m_Pos.m_Y;
            f.m_SubY = dropped->m_Pos.m_SubY;
        }
        m_Route.CutAfter(lastManoeuvre);
    }
    // Cleared before the new reservations, because ReserveCellsAhead only adds quadrant bits and
    // would leave the old ones standing.
    ClearOccupancy();
    const int found = FindRoute(m_Route, f, t, ROUTE_DRIVE, dx, dy);

    // The last cell gets a leg of its own, on which the vehicle may look for a place to stop.
    CRouteStep* last = m_Route.m_pTail;
    CRouteStep* earlier = last ? last->m_pPrev : nullptr;
    while (earlier && earlier->m_Kind != ROUTE_DRIVE) earlier = earlier->m_pPrev;
    if (last && last->m_Kind == ROUTE_DRIVE && earlier) {
        const int bx = last->m_Pos.m_X - last->m_Dx, by = last->m_Pos.m_Y - last->m_Dy;
        if (const CStreetTile* back = StreetTileAt(bx, by)) {
            const int p = back->m_Piece;
            const bool ns = p == 0 || p == 1 || p == 8 || p == 9;
            const bool ew = p == 2 || p == 3 || p == 10 || p == 11;
            const bool alongY = last->m_Dx == 0;
            const bool otherRow = earlier->m_Pos.m_Y != by, otherColumn = earlier->m_Pos.m_X != bx;
            // An eastward last leg ending in column 12 after a leg that ended in column 5 is cut
            // in two: one leg to 11 and one of its own for 12. If the earlier leg ended in column
            // 11, it is a single tile already and stays whole.
            const bool split = ns ? (alongY && otherRow) : ew ? (!alongY && otherColumn) : (alongY ? otherRow : otherColumn);
            if (split)
                if (CRouteStep* tail = CRouteStep::Alloc()) {
                    tail->CopyFrom(*last);
                    tail->m_ValueB |= 1;
                    last->m_Pos.m_X = int16_t(bx);
                    last->m_Pos.m_Y = int16_t(by);
                    m_Route.PushBack(tail);
                }
        }
    }
    // The old marks go before the new ones are set, so that a destination on the same tile keeps
    // its mark.
    UnmarkDestination(m_Destination, kDestination | (IsOwned() ? kOwnedDestination : 0));
    m_Destination = t;
    MarkDestination(m_Destination, IsOwned());
    ReserveCellsAhead();
    return found;
}
