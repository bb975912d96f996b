// The vehicles of a new city: eight trams on each tram line, spaced along it both ways, and
// cars and trucks parked before random buildings.
#include "city/city.h"
#include "map/map_cell.h"
#include "movement/route.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"

namespace {

/// Starts a new tram on line `line` of its family, running (dx, dy) from tile `along`. The
/// tram class starts itself on its line where it can (StartOnLine); the class that stands in
/// for it until then is started here, step by step, the same way.
template <class Tram>
void StartTram(city& c, Tram* tram, int line, int dx, int dy, int along) {
    if constexpr (requires { tram->StartOnLine(line, dx, dy, along); }) {
        tram->StartOnLine(line, dx, dy, along);
    } else {
        const int W = c.m_BlocksWide, H = c.m_BlocksHigh;
        const bool row = dx != 0;
        CTramLine& tl = row ? c.m_TramLinesY[line] : c.m_TramLinesX[line];
        const int lane = tl.m_Coord * 5 + 2;
        const int8_t subX = row ? 48 : (dy > 0 ? 24 : 72), subY = row ? (dx > 0 ? 72 : 24) : 48;
        const int edge = row ? (dx > 0 ? W * 5 : -1) : (dy > 0 ? H * 5 : -1);
        c.m_Trams.AddUnique(tram);
        CRouteStep* hold = CRouteStep::Alloc();
        hold->m_Kind = ROUTE_HOLD;
        tram->m_Route.PushFront(hold);
        CRouteStep* drive = CRouteStep::Alloc();
        drive->m_Kind = ROUTE_DRIVE;
        drive->m_Pos = CMapPos(static_cast<int16_t>(row ? edge : lane), static_cast<int16_t>(row ? lane : edge), subX, subY);
        drive->m_Dx = static_cast<int8_t>(dx);
        drive->m_Dy = static_cast<int8_t>(dy);
        tram->m_Route.PushFront(drive);
        tl.m_Trams[(dx > 0 || dy < 0) ? 0 : 1].AddUnique(tram);
        tram->PlaceParked(CMapPos(static_cast<int16_t>(row ? along : lane), static_cast<int16_t>(row ? lane : along), subX, subY));
        if (row) {
            tram->m_StepX = 0x10000;
            tram->m_SignX = dx;
        } else {
            tram->m_StepY = 0x10000;
            tram->m_SignY = dy;
        }
    }
}

bool CountsForTraffic(int type) {
    return (type >= 1 && type <= 4) || (type >= 6 && type <= 18) || type == 39 || (type >= 42 && type <= 57);
}

}  // namespace

void city::PlaceTrams() {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    // Row lines: four trams east, then four west, at tile x 20, 60, 100, 140; column lines:
    // four south, then four north, at tile y 16, 48, 80, 112.
    for (int i = 0; i < 4; ++i)
        for (int dx : {1, -1})
            for (int k = 0; k < 4; ++k) StartTram(*this, new CTram, i, dx, 0, W / 2 + k * W);
    for (int i = 0; i < 4; ++i)
        for (int dy : {1, -1})
            for (int k = 0; k < 4; ++k) StartTram(*this, new CTram, i, 0, dy, H / 2 + k * H);
}

void city::PlaceTraffic(int) {
    int count = 0;
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x)
            if (CountsForTraffic(GetCell(x, y)->m_Type)) ++count;
    int n = count / 5;
    if (n > 150) n = 150;
    int i = 0;
    do {
        const int r = GameRandom();
        CMapPos pos;
        if (!pos.PickRandomBuildingAway(nullptr)) continue;  // a city without a building to stand by
        pos.MoveOutsideBuilding();
        pos.SnapToStreetCorner();
        if ((r & 1) == 0) {
            auto* truck = new CTruck;
            m_Trucks.AddUnique(truck);
            truck->PlaceParked(pos);
        } else {
            auto* car = new CCar;
            m_Cars.AddUnique(car);
            const uint8_t model = GameRandom() % 10 == 0 ? 1 : 0;
            car->PlaceParked(model, pos);
        }
    } while (++i < n);
}
