// World records of tiles and buildings. The tile, street, plot, building and premises parts
// are the saved game's (the same fields in the same order); what differs is here: the plots'
// references and the vehicles that garages and warehouses keep.
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "map/building.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "map/warehouse.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

// The runner and owner are stored as they resolve: the per-gang counts that SetRunner and
// SetOwner keep are the city's own and are not run for a tile that is being read.
int CPlot::LoadWorldRefs(CBuffer& s) { return LoadRefs(s); }
int CPlot::SaveWorldRefs(CBuffer& s) { return SaveRefs(s); }

int SaveWorldVehicles(CBuffer& s, CList<CVehicle>& list) {
    int ok = PutI32(s, list.m_Count);
    for (CVehicle* v : list) {
        // Only the two kinds a reader can make again go into the list's record.
        if (v->m_Kind != 12 && v->m_Kind != 13) return 0;
        ok &= AllInOrder({PutU8(s, v->m_Kind), v->SaveWorld(s)});
    }
    return ok;
}

int LoadWorldVehicles(CBuffer& s, CList<CVehicle>& list) {
    int32_t n = 0;
    if (!GetI32(s, n)) return 0;
    if (n <= 0) return 1;
    // An entry holds at least its kind byte and a map-object record.
    if (uint64_t(n) * 14 > savedforms::BytesLeft(s)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind)) return 0;
        CVehicle* v = nullptr;
        if (kind == 12) v = new CTruck;
        else if (kind == 13) v = new CCar;
        // Any other kind leaves the rest of the chunk out of step: the record fails.
        else return 0;
        const int r = v->LoadWorld(s) && v->m_Kind == kind;
        v->m_Kind = kind;
        if (!r || !list.AddUnique(v)) {
            v->RemoveFromTile();
            delete v;
            if (!r) return 0;
        }
    }
    return 1;
}

int CGarage::SaveWorld(CBuffer& s) { return AllInOrder({CBuilding::Save(s), SaveWorldVehicles(s, m_Vehicles)}); }
int CGarage::LoadWorld(CBuffer& s) { return AllInOrder({CBuilding::Load(s), LoadWorldVehicles(s, m_Vehicles)}); }

int CWarehouse::SaveWorld(CBuffer& s) {
    return AllInOrder({CPlot::Save(s), PutU16(s, m_Stock[0]), PutU16(s, m_Stock[1]), PutU16(s, m_Stock[2]),
                       PutI32(s, m_RepairCost), SaveWorldVehicles(s, m_Vehicles)});
}

int CWarehouse::LoadWorld(CBuffer& s) {
    return AllInOrder({CPlot::Load(s), GetU16(s, m_Stock[0]), GetU16(s, m_Stock[1]), GetU16(s, m_Stock[2]),
                       GetI32(s, m_RepairCost), LoadWorldVehicles(s, m_Vehicles)});
}
