// The tram: its line lists, riders, the wait and turn-about at the map edge, and its saved form.
#include "movement/tram.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "movement/route.h"
#include "movement/street_access.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

namespace {

// Sub-positions of the two lanes of a line: east and north run on the high half, west and
// south on the low half.
constexpr int8_t kHighLane = 72, kLowLane = 24;

int TilesWide() { return g_pCity ? g_pCity->m_BlocksWide * 5 : 200; }
int TilesHigh() { return g_pCity ? g_pCity->m_BlocksHigh * 5 : 160; }

CRouteStep* NewStep(uint8_t kind, const CMapPos& pos, int dx, int dy) {
    CRouteStep* s = CRouteStep::Alloc();
    if (s) {
        s->m_Kind = kind;
        s->m_Pos = pos;
        s->m_Dx = int8_t(dx);
        s->m_Dy = int8_t(dy);
    }
    return s;
}

/// Riders in running order: ascending stops east and south, descending north and west with
/// the stops not yet named last.
int32_t ByStop(CTramRider* const* pivot, CTramRider* const* other, void* context) {
    const bool ascending = context != nullptr;
    auto key = [ascending](const CTramRider* r) { return !ascending && r->m_Stop == 255 ? -1 : int(r->m_Stop); };
    const int p = key(*pivot), o = key(*other);
    return ascending ? p - o : o - p;
}

}  // namespace

CTram::CTram() {
    m_Kind = 8;
    m_AnimSet = 7;
    m_pKind = CityVehicleKind(KIND_TRAM);
    m_TargetSpeed = 6;
}

CTram::~CTram() { m_Riders.DeleteAll(); }

bool CTram::OnRowLine() const {
    const int n = Headings();
    return m_Heading == n / 4 || m_Heading == 3 * n / 4;
}

int CTram::DirectionList() const {
    const int n = Headings();
    return m_Heading == n / 4 || m_Heading == 0 ? 0 : 1;
}

CTramLine* CTram::Line() const {
    if (!g_pCity || m_LineIndex > 3) return nullptr;
    return OnRowLine() ? &g_pCity->m_TramLinesY[m_LineIndex] : &g_pCity->m_TramLinesX[m_LineIndex];
}

bool CTram::IsOffMap() const { return m_Pos.m_X < 0 || m_Pos.m_Y < 0 || m_Pos.m_X >= TilesWide() || m_Pos.m_Y >= TilesHigh(); }

void CTram::StartOnLine(int line, int dx, int dy, int along) {
    if (!g_pCity || line < 0 || line > 3) return;
    const bool row = dx != 0;
    const int coord = (row ? g_pCity->m_TramLinesY[line] : g_pCity->m_TramLinesX[line]).m_Coord * 5 + 2;
    m_LineIndex = uint8_t(line);
    g_pCity->m_Trams.AddUnique(this);
    // Lanes: east (48, 72), west (48, 24), south (24, 48), north (72, 48).
    const int8_t subX = row ? 48 : (dy > 0 ? kLowLane : kHighLane);
    const int8_t subY = row ? (dx > 0 ? kHighLane : kLowLane) : 48;
    const int edge = row ? (dx > 0 ? TilesWide() : -1) : (dy > 0 ? TilesHigh() : -1);
    const CMapPos target(int16_t(row ? edge : coord), int16_t(row ? coord : edge), subX, subY);
    m_Route.Clear();
    if (CRouteStep* hold = NewStep(ROUTE_HOLD, target, dx, dy)) m_Route.PushFront(hold);
    if (CRouteStep* drive = NewStep(ROUTE_DRIVE, target, dx, dy)) m_Route.PushFront(drive);
    const int n = Headings();
    m_Heading = uint8_t(row ? (dx > 0 ? n / 4 : 3 * n / 4) : (dy > 0 ? n / 2 : 0));
    if (CTramLine* l = Line()) l->m_Trams[DirectionList()].AddUnique(this);
    PlaceParked(CMapPos(int16_t(row ? along : coord), int16_t(row ? coord : along), subX, subY));
    if (row) {
        m_StepX = 0x10000;
        m_SignX = dx;
    } else {
        m_StepY = 0x10000;
        m_SignY = dy;
    }
}

void CTram::PlaceParked(const CMapPos& pos) {
    m_pTile = streets::StreetTileAt(pos.m_X, pos.m_Y);
    const uint8_t speed = m_pKind ? m_pKind->m_TopSpeed : 3;
    m_TargetSpeed = speed;
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    SetPosition(pos);
    m_AxisSpeed = m_Speed = speed;
    m_pQueueNext = m_pQueuePrev = nullptr;
    m_JunctionFlags &= ~0xFFu;
}

void CTram::ResetAtDestination() {
    LeaveTraffic();
    // The counters count the riders aboard: those deleted here leave them, or a tram that has
    // been reset often enough would refuse everyone.
    const int riders = m_Riders.m_Count;
    for (uint8_t& n : m_LoadCount) n = static_cast<uint8_t>(n > riders ? n - riders : 0);
    m_Riders.DeleteAll();
    m_pLeader = nullptr;
    DropStopSteps();
    m_TargetSpeed = m_AxisSpeed = m_Speed = uint8_t(TopSpeed());
    m_pQueueNext = m_pQueuePrev = nullptr;
    m_Junction = -1;
    m_JunctionFlags &= ~0xFFu;
    // The tram keeps its place and its line: its reservations are made again for the route it
    // keeps, and the count stays as they were made, so that no tile is given back more than it got.
    ClearOccupancy();
    ReserveCellsAhead();
}

void CTram::DropStopSteps() {
    while (m_Route.m_pHead && m_Route.m_pHead->m_Kind == ROUTE_TRAM_STOP) CRouteStep::Free(m_Route.PopFront());
}

void CTram::SortRiders() {
    const int n = Headings();
    const bool ascending = m_Heading == n / 4 || m_Heading == n / 2;
    static int ascendingOrder = 1;
    m_Riders.Sort(ByStop, ascending ? &ascendingOrder : nullptr);
}

void CTram::DropRider(CTramRider* r) {
    m_Riders.Remove(r);
    delete r;
    for (uint8_t& c : m_LoadCount)
        if (c > 0) --c;
}

int CTram::AddRider(CPerson* person) {
    if (IsOffMap() || !m_pKind) return 0;
    if (m_LoadCount[0] >= m_pKind->m_LoadLimit[0] || m_LoadCount[1] >= m_pKind->m_LoadLimit[1]) return 0;
    CTramRider* r = new CTramRider;
    r->m_pRider = person;
    m_Riders.AddUnique(r);
    SortRiders();
    ++m_LoadCount[0];
    ++m_LoadCount[1];
    if (const CRouteStep* first = m_Route.m_pHead)
        if (CRouteStep* stop = CRouteStep::Alloc()) {
            stop->CopyFrom(*first);
            stop->m_Kind = ROUTE_TRAM_STOP;
            m_Route.PushFront(stop);
        }
    return 1;
}

int CTram::SetRiderStop(CPerson* person, const CMapPos& destination) {
    CTramRider* record = nullptr;
    for (CListNode<CTramRider>* n = m_Riders.m_Head; n && !record; n = n->m_Next)
        if (n->m_Element->m_pRider == person) record = n->m_Element;
    if (!record) return 0;
    const int n = Headings();
    bool ahead = false;
    if (m_Heading == 0) ahead = destination.m_Y < m_Pos.m_Y;
    else if (m_Heading == n / 4) ahead = m_Pos.m_X < destination.m_X;
    else if (m_Heading == n / 2) ahead = m_Pos.m_Y < destination.m_Y;
    else if (m_Heading == 3 * n / 4) ahead = destination.m_X < m_Pos.m_X;
    int result = 0;
    if (ahead) {
        record->m_Stop = uint8_t(OnRowLine() ? destination.m_X : destination.m_Y);
        SortRiders();
        result = 1;
    } else {
        DropRider(record);
    }
    if (m_Route.m_pHead && m_Route.m_pHead->m_Kind == ROUTE_TRAM_STOP) CRouteStep::Free(m_Route.PopFront());
    return result;
}

bool CTram::MustWaitAtEdge() const {
    const CRouteStep* first = m_Route.m_pHead;
    if (!first || !IsOffMap()) return false;
    const int x = m_Pos.m_X, y = m_Pos.m_Y;
    int inX = 0, inY = 0;
    if (x == TilesWide()) inX = -1;
    else if (x == -1) inX = 1;
    else if (y == TilesHigh()) inY = -1;
    else if (y == -1) inY = 1;
    if ((inX == 0 && inY == 0) || first->m_Dx != inX || first->m_Dy != inY) return false;
    CTramLine* line = Line();
    if (!line) return false;
    const CList<CTram>& list = line->m_Trams[DirectionList()];
    for (CListNode<CTram>* n = list.m_Head; n; n = n->m_Next) {
        if (n->m_Element != this) continue;
        const CTram* before = n->m_Prev ? n->m_Prev->m_Element : nullptr;
        if (!before) return false;
        const int ahead = inX ? (before->m_Pos.m_X - x) * inX : (before->m_Pos.m_Y - y) * inY;
        return ahead < (inX ? 40 : 32);
    }
    return false;
}

void CTram::ServeRiders() {
    for (CListNode<CTramRider>* n = m_Riders.m_Head; n;) {
        CListNode<CTramRider>* next = n->m_Next;
        CTramRider* r = n->m_Element;
        // The dead never name their stop: their place and the stop step that waits for them
        // go with them, or the tram would stand at its next stop for ever.
        if (r->m_Stop == 255 && r->m_pRider && r->m_pRider->GetStatus() == kDead) {
            DropRider(r);
            if (m_Route.m_pHead && m_Route.m_pHead->m_Kind == ROUTE_TRAM_STOP) CRouteStep::Free(m_Route.PopFront());
        }
        n = next;
    }
    // One rider at a time from the head: a rider told to get out may change the list.
    const int here = OnRowLine() ? m_Pos.m_X : m_Pos.m_Y;
    for (;;) {
        CTramRider* r = nullptr;
        for (CListNode<CTramRider>* n = m_Riders.m_Head; n && !r; n = n->m_Next)
            if (n->m_Element->m_Stop == here) r = n->m_Element;
        if (!r) break;
        m_Riders.Remove(r);
        if (r->m_pRider) r->m_pRider->React(nullptr, 6);
        for (uint8_t& c : m_LoadCount)
            if (c > 0) --c;
        delete r;
    }
}

void CTram::TurnAbout() {
    const int n = Headings();
    CTramLine* line = Line();
    const int from = DirectionList();
    int dx = 0, dy = 0;
    if (m_Heading == n / 4) {
        m_Pos.m_SubY = kLowLane;
        m_Heading = uint8_t(3 * n / 4);
        dx = -1;
    } else if (m_Heading == n / 2) {
        m_Pos.m_SubX = kHighLane;
        m_Heading = 0;
        dy = -1;
    } else if (m_Heading == 3 * n / 4) {
        m_Pos.m_SubY = kHighLane;
        m_Heading = uint8_t(n / 4);
        dx = 1;
    } else {
        m_Pos.m_SubX = kLowLane;
        m_Heading = uint8_t(n / 2);
        dy = 1;
    }
    if (line) {
        line->m_Trams[from].Remove(this);
        line->m_Trams[1 - from].AddUnique(this);
    }
    CMapPos target = m_Pos;
    if (dx) target.m_X = int16_t(dx > 0 ? TilesWide() : -1);
    else target.m_Y = int16_t(dy > 0 ? TilesHigh() : -1);
    if (CRouteStep* drive = NewStep(ROUTE_DRIVE, target, dx, dy)) m_Route.PushFront(drive);
    SetDirectionSteps();
    if (dx) m_SignX = dx;
    else m_SignY = dy;
    ReserveCellsAhead();
}

void CTram::Tick() {
    if (MustWaitAtEdge()) return;
    CVehicle::Tick();
    const int n = Headings();
    m_Anim = uint8_t((m_Heading + 1) % n);
    m_Anim2 = uint8_t((m_Anim + n / 2) % n);
    m_Frame = 0;
    ServeRiders();
    if (m_Route.m_pHead && m_Route.m_pHead->m_Kind == ROUTE_HOLD) TurnAbout();
}

int CTram::Save(CBuffer& s) { return AllInOrder({CVehicle::Save(s), PutU8(s, m_LineIndex)}); }

int CTram::Load(CBuffer& s) {
    m_pKind = CityVehicleKind(KIND_TRAM);
    int ok = CVehicle::Load(s);
    uint8_t line = 4;
    ok &= GetU8(s, line);
    // The index picks one of four lines; anything else names none.
    if (line > 4) {
        line = 4;
        ok = 0;
    }
    m_LineIndex = line;
    // Riders are not saved: nobody is aboard, so the counters and the stop steps that waited
    // for them go too (else the tram would fill up, or stand at its next stop, for ever).
    m_Riders.DeleteAll();
    m_LoadCount[0] = m_LoadCount[1] = 0;
    DropStopSteps();
    return ok;
}
