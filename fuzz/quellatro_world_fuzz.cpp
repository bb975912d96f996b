// World files: the world records of map objects, vehicles, vehicle owners, tiles, persons,
// gang members, lieutenants with their teams, whole gangs with their goal trees, the police and the FBI with their crime
// events read from the input into a city with its cell grid, written again when they were
// read whole; and the input as a whole world file (which without the installation's tables
// ends at them). The first byte picks the record; the rest is its bytes.
// seeds: *.wld *.sce
// runs: 50000
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "city/city.h"
#include "fuzz_input.h"
#include "host/files.h"
#include "map/ambient_object.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "map/warehouse.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_owner.h"
#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"

namespace {

city& World() {
    static city* world = [] {
        host::setInstallDir(fuzz::scratch().dir().string());
        city* c = new city;
        g_pCity = c;
        c->CreateCells();
        return c;
    }();
    return *world;
}

/// Reads an object's world record and references, writes it again, and lets it go.
template <class T>
void Object(CBuffer& in) {
    auto o = std::make_unique<T>();
    if (o->LoadWorld(in) && o->LoadWorldRefs(in)) {
        CBuffer out;
        o->SaveWorld(out);
        o->SaveWorldRefs(out);
    }
    o->RemoveFromTile();
}

template <class T>
void Tile(CBuffer& in) {
    auto t = std::make_unique<T>();
    if (t->LoadWorld(in) && t->LoadWorldRefs(in)) {
        CBuffer out;
        t->SaveWorld(out);
        t->SaveWorldRefs(out);
    }
    // The tile owns its plain objects; the stored vehicles belong to nobody here.
    while (CMapObject* o = t->m_pObjects) {
        t->RemoveObject(o);
        delete o;
    }
    if constexpr (std::is_base_of_v<CGarage, T> || std::is_base_of_v<CWarehouse, T>) {
        for (CVehicle* v : t->m_Vehicles) {
            v->RemoveFromTile();
            delete v;
        }
        t->m_Vehicles.RemoveAll();
    }
}

void Owner(CBuffer& in) {
    CVehicleOwner owner;
    if (owner.LoadWorldVehicles(in)) {
        CBuffer out;
        owner.SaveWorldVehicles(out);
    }
    for (CCar* c : owner.m_Cars) {
        c->RemoveFromTile();
        delete c;
    }
    for (CTruck* t : owner.m_Trucks) {
        t->RemoveFromTile();
        delete t;
    }
}

/// What a composite record put on the map leaves it before its owner frees it: the persons
/// by the tiles' object lists, the vehicles one by one.
void ClearTiles() {
    city& c = World();
    for (int y = 0; y < c.m_TilesHigh; ++y)
        for (int x = 0; x < c.m_TilesWide; ++x)
            if (CMapTile* t = c.GetTile(x, y))
                while (CMapObject* o = t->m_pObjects) t->RemoveObject(o);
}

void Unplace(CMapObject* v) {
    if (v) v->RemoveFromTile();
}

template <class L>
void UnplaceAll(L& list) {
    for (auto* v : list) Unplace(v);
}

void Unplace(CVehicleOwner& owner) {
    UnplaceAll(owner.m_Cars);
    UnplaceAll(owner.m_Trucks);
}

void Unplace(CPoliceLieutenant& l) { Unplace(l.m_pCar); }

void Unplace(CGangLeader& g) {
    Unplace(static_cast<CVehicleOwner&>(g));
    UnplaceAll(g.m_Vehicles);
    for (CGangster* m : g.m_Gangsters) Unplace(m->m_pCar);
    for (CLieutenant* m : g.m_Lieutenants) Unplace(m->m_pCar);
    for (CLieutenant* m : g.m_Lieutenants2) Unplace(m->m_pCar);
    if (g.m_pAccountant) Unplace(g.m_pAccountant->m_pVehicle);
}

// The lieutenant's people and vehicles belong to his gang's lists, which free them; here
// they go with him.
void Unplace(CLieutenant& l) {
    Unplace(l.m_pCar);
    UnplaceAll(l.m_Vehicles);
    for (CGangster* g : l.m_SubLeaders) Unplace(g->m_pCar);
    ClearTiles();
    l.m_Hoods.DeleteAll();
    l.m_Captured.DeleteAll();
    l.m_SubLeaders.DeleteAll();
    l.m_Vehicles.DeleteAll();
}

void Unplace(CPoliceChief& chief) {
    Unplace(static_cast<CVehicleOwner&>(chief));
    UnplaceAll(chief.m_LooseCars);
    for (int d = 0; d < CPoliceChief::kDutyLists; ++d)
        for (CPoliceLieutenant* l : chief.DutyList(d)) Unplace(*l);
}

void Unplace(CFbiHead& head) {
    Unplace(static_cast<CVehicleOwner&>(head));
    UnplaceAll(head.m_LooseVehicles);
    for (CFbiLieutenant* l : head.m_Investigators) Unplace(*l);
}

void Unplace(CPoliceman&) {}

/// A record that holds other objects: read with its references, written again, then taken
/// off the map whole.
template <class T>
void Whole(CBuffer& in) {
    auto o = std::make_unique<T>();
    CMapObject& base = *static_cast<CPerson*>(o.get());
    if (base.LoadWorld(in) && base.LoadWorldRefs(in)) {
        CBuffer out;
        base.SaveWorld(out);
        base.SaveWorldRefs(out);
    }
    Unplace(*o);
    ClearTiles();
}

void Event(CBuffer& in) {
    CCrimeEvent e;
    if (e.LoadWorld(in) && e.LoadWorldRefs(in)) {
        CBuffer out;
        e.SaveWorldRefs(out);
    }
    e.Destroy();
}

void Goals(CBuffer& in) {
    CGoalTree tree;
    if (tree.LoadWorld(in) && tree.LoadWorldRefs(in)) {
        CBuffer out;
        tree.SaveWorld(out);
        tree.SaveWorldRefs(out);
    }
}

void Source(CBuffer& in) {
    CTileEffectSource s;
    if (s.LoadWorld(in)) {
        CBuffer out;
        s.SaveWorld(out);
    }
}

void WholeFile(CBuffer& in) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    in.GetData(&data, &size);
    const uint32_t at = in.GetPosition();
    fuzz::scratch().write("input.wld", data + at, size - at);
    World().LoadWorld("input.wld");
}

const std::vector<std::function<void(CBuffer&)>>& Readers() {
    static const std::vector<std::function<void(CBuffer&)>> readers = {
        Object<CMapObject>,      Object<CShotImpact>,        Object<CTileEffect>,      Object<CSpreadingEffect>,
        Object<CAmbientObject>,  Object<CAmbientMover>,      Source,                   Object<CTruck>,
        Object<CCar>,            Object<CTram>,              Object<CTrain>,           Object<CCarriage>,
        Object<CVehicleKind11>,  Owner,                      Tile<CMapTile>,           Tile<CStreetTile>,
        Tile<CStreetTileShaped>, Tile<CPlot>,                Tile<CBusinessPremises>,  Tile<CPremisesKind4>,
        Tile<CBuilding>,         Tile<CGarage>,              Tile<CCivilianBusiness>,  Tile<CMapProxy>,
        Tile<CWarehouse>,        Tile<CCharityBuilding>,     Tile<CMunicipalBuilding>, Tile<CCityLimitTile>,
        WholeFile,
        // Persons and gang members, each with its task in the world's own form.
        Object<CPerson>,         Object<CInformant>,         Object<CJudge>,           Object<CAttorney>,
        Object<CReligiousLeader>, Object<CReporter>,         Object<CNewspaperEditor>, Object<CAccountant>,
        Object<CHood>,           Object<CGangster>,
        // Whole gangs, the police and the FBI.
        Whole<CGangLeader>,      Goals,                      Event,                    Whole<CPoliceman>,
        Whole<CPoliceLieutenant>, Whole<CFbiAgent>,          Whole<CFbiLieutenant>,    Whole<CPoliceChief>,
        Whole<CFbiHead>,         Whole<CLieutenant>,
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    World();
    CBuffer in;
    in.SetData(data, static_cast<uint32_t>(size));
    in.Seek(1);
    Readers()[data[0] % Readers().size()](in);
    return 0;
}
