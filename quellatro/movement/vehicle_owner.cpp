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

/// The least bytes a vehicle's record takes: a count the bytes left cannot hold is damage.
constexpr uint32_t kLeastVehicleBytes = 8;

template <class T>
int LoadList(CBuffer& s, CList<T>& list) {
    int32_t count = 0;
    if (!GetI32(s, count)) return 0;
    const uint32_t left = s.GetSize() > s.GetPosition() ? s.GetSize() - s.GetPosition() : 0;
    if (count <= 0) return 1;
    if (uint64_t(count) * kLeastVehicleBytes > left) return 0;
    // A record read in part is still listed, for its owner to free; the rest is not read.
    for (int32_t i = 0; i < count; ++i) {
        T* v = new T;
        const int ok = v->Load(s);
        list.AddUnique(v);
        if (!ok) return 0;
    }
    return 1;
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
