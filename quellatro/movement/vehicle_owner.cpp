// Saving and loading an owner's cars and trucks.
#include "movement/vehicle_owner.h"

#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

namespace {

template <class T>
int SaveList(CBuffer& s, CList<T>& list) {
    int ok = PutU32(s, uint32_t(list.m_Count));
    for (CListNode<T>* n = list.m_Head; n; n = n->m_Next) ok &= n->m_Element->Save(s);
    return ok;
}

template <class T>
int LoadList(CBuffer& s, CList<T>& list) {
    int32_t count = 0;
    if (!GetI32(s, count)) return 0;
    int ok = 1;
    // Every counted record is read, even after a failed one, as the stream lays them out.
    for (int32_t i = 0; i < count; ++i) {
        T* v = new T;
        ok &= v->Load(s);
        list.AddUnique(v);
    }
    return ok;
}

}  // namespace

CVehicleOwner::~CVehicleOwner() {
    m_Cars.RemoveAll();
    m_Trucks.RemoveAll();
}

int CVehicleOwner::SaveVehicles(CBuffer& s) {
    int ok = PutU8(s, m_OwnerFlag);
    ok &= SaveList(s, m_Cars);
    return AllInOrder({ok, SaveList(s, m_Trucks)});
}

int CVehicleOwner::LoadVehicles(CBuffer& s) {
    int ok = GetU8(s, m_OwnerFlag);
    ok &= LoadList(s, m_Cars);
    return AllInOrder({ok, LoadList(s, m_Trucks)});
}
