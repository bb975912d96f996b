// The vehicles of a new city: eight trams on each tram line, spaced along it both ways, and
// cars and trucks parked before random buildings.
#include "city/city.h"
#include "map/map_cell.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"

namespace {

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
            for (int k = 0; k < 4; ++k) (new CTram)->StartOnLine(i, dx, 0, W / 2 + k * W);
    for (int i = 0; i < 4; ++i)
        for (int dy : {1, -1})
            for (int k = 0; k < 4; ++k) (new CTram)->StartOnLine(i, 0, dy, H / 2 + k * H);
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
