// World records of vehicles and vehicle owners. A vehicle's world record is its kind's
// saved-game record (the car's model byte first, the train with its four carriages); the
// references are the passengers and the junction-queue and vehicle-ahead links. Counts come
// from the file and are checked against the bytes left before anything is made for them.
#include "city/city.h"
#include "city/linked_object.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_owner.h"

using namespace mapio;

int CVehicle::SaveWorld(CBuffer& s) { return Save(s); }
int CVehicle::LoadWorld(CBuffer& s) { return Load(s); }

int CVehicle::SaveWorldRefs(CBuffer& s) {
    int ok = PutI32(s, m_Passengers.m_Count);
    for (CPerson* p : m_Passengers) ok &= PutI32(s, p->m_Id);
    return AllInOrder(
        {ok, SaveVehicleRef(s, m_pQueueNext), SaveVehicleRef(s, m_pQueuePrev), SaveVehicleRef(s, m_pLeader)});
}

namespace {

// A single reference whose flag 0 leaves the link as it is. An id that names anything but a
// vehicle is damage: the junctions would take it for one.
int LoadLink(CBuffer& s, CVehicle*& link) {
    int32_t present = 0, id = 0;
    if (!GetI32(s, present)) return 0;
    if (!present) return 1;
    return GetI32(s, id) && FindLinked(id, link);
}

}  // namespace

int CVehicle::LoadWorldRefs(CBuffer& s) {
    int32_t count = 0;
    if (!GetI32(s, count)) return 0;
    if (count > 0 && uint64_t(count) * 4 > savedforms::BytesLeft(s)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        // An id that names nobody is left out: the list never holds a null passenger.
        CPerson* p = nullptr;
        if (!FindLinked(id, p)) return 0;
        if (p) m_Passengers.AddUnique(p);
    }
    return AllInOrder({ok, LoadLink(s, m_pQueueNext), LoadLink(s, m_pQueuePrev), LoadLink(s, m_pLeader)});
}

int CTrain::LoadWorld(CBuffer& s) {
    const int ok = Load(s);
    if (!g_pCity) return ok;
    // The train runs down the railway column whatever the file says; it moves to that tile's
    // chain with it, so that no tile keeps a train that stands elsewhere.
    RemoveFromTile();
    m_Pos.m_X = static_cast<int16_t>(g_pCity->m_RailBlock * 5 + 2);
    EnterLoadedTile();
    return ok;
}

namespace {

template <class T>
int SaveOwned(CBuffer& s, CList<T>& list) {
    int ok = PutI32(s, list.m_Count);
    for (T* v : list) ok &= v->SaveWorld(s);
    return ok;
}

template <class T>
int LoadOwned(CBuffer& s, CList<T>& list) {
    int32_t n = 0;
    if (!GetI32(s, n)) return 0;
    if (n <= 0) return 1;
    // Every vehicle record is longer than its map-object record.
    if (uint64_t(n) * 13 > savedforms::BytesLeft(s)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        T* v = new T;
        const uint8_t kind = v->m_Kind;
        const int r = v->LoadWorld(s) && v->m_Kind == kind;
        v->m_Kind = kind;
        ok &= r;
        if (!list.AddUnique(v)) {
            v->RemoveFromTile();
            delete v;
        }
        // Past a failed record the rest of the chunk is out of step.
        if (!r) return 0;
    }
    return ok;
}

}  // namespace

int CVehicleOwner::SaveWorldVehicles(CBuffer& s) {
    return AllInOrder({PutU8(s, m_OwnerFlag), SaveOwned(s, m_Cars), SaveOwned(s, m_Trucks)});
}

int CVehicleOwner::LoadWorldVehicles(CBuffer& s) {
    if (!GetU8(s, m_OwnerFlag)) return 0;
    if (!LoadOwned(s, m_Cars)) return 0;
    return LoadOwned(s, m_Trucks);
}
