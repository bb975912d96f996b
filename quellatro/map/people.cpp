// Stand-ins of the task and road-vehicle records.
#include "map/people.h"

#include "map/stream_io.h"

using namespace mapio;

int CTask::Save(CBuffer& s) { return PutI32(s, m_OrderType); }
int CTask::Load(CBuffer& s) { return GetI32(s, m_OrderType); }

int CRoadVehicle::Save(CBuffer& s) { return CMapObject::Save(s) & PutI32(s, m_OwnerId); }

int CRoadVehicle::Load(CBuffer& s) {
    // Parked vehicles are kept by their building, not by a tile.
    int ok = LoadBase(s);
    return ok & GetI32(s, m_OwnerId);
}
