// Delivery records and their list in the economy manager: creation, saved form, references
// and clean-up.
#include "movement/ai_delivery.h"

#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

// The member is cleared before the vehicle is handed over, so this delivery no longer points at it
// while it is being removed.
CAiDelivery::~CAiDelivery() {
    CVehicle* v = m_pVehicle;
    m_pVehicle = nullptr;
    if (!v) return;
    // Without a map there is no deletion queue to take the vehicle.
    if (g_pCity && g_pCity->m_ppCells)
        v->RemoveFromWorld();
    else
        delete v;
}

// Bits above 7 are lost. For flags 0x2E the goods kind 2 gives 0x80, bit 2 gives 0x20, bit 3 gives
// 0x10 and bits 5..7 give 1, so the byte is 0xB1; UnpackFlags turns 0xB1 back into 0x2E.
uint8_t CAiDelivery::PackFlags(uint32_t f) {
    return static_cast<uint8_t>(((f & 3u) << 6) | (((f >> 2) & 1u) << 5) | (((f >> 3) & 1u) << 4) |
                                (((f >> 4) & 1u) << 3) | ((f >> 5) & 7u));
}

uint32_t CAiDelivery::UnpackFlags(uint8_t p) {
    return ((p >> 6) & 3u) | (((p >> 5) & 1u) << 2) | (((p >> 4) & 1u) << 3) | (((p >> 3) & 1u) << 4) |
           ((p & 7u) << 5);
}

int CAiDelivery::Save(CBuffer& s) {
    if (!m_pVehicle) return 0;
    // The kind goes ahead of the record because Load must choose a class before there is an object
    // to read into.
    return AllInOrder({PutU8(s, m_pVehicle->m_Kind), m_pVehicle->Save(s), PutU8(s, PackFlags(m_Flags)),
                       PutU8(s, m_Load), PutU8(s, m_FromX), PutU8(s, m_FromY), PutU8(s, m_ToX),
                       PutU8(s, m_ToY)});
}

int CAiDelivery::Load(CBuffer& s) {
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return 0;
    if (kind == 12)
        m_pVehicle = new CTruck;
    else if (kind == 13)
        m_pVehicle = new CCar;
    else
        return 0;
    uint8_t packed = 0;
    // The kind inside the record must match the leading byte. On a failed read the vehicle stays
    // with this delivery, whose destructor discards it.
    const int ok =
        AllInOrder({m_pVehicle->Load(s) && m_pVehicle->m_Kind == kind, GetU8(s, packed), GetU8(s, m_Load),
                    GetU8(s, m_FromX), GetU8(s, m_FromY), GetU8(s, m_ToX), GetU8(s, m_ToY)});
    m_Flags = UnpackFlags(packed);
    // The kind byte decides how the city treats the vehicle: it stays its class's.
    m_pVehicle->m_Kind = kind;
    return ok;
}

int CAiDelivery::SaveRefs(CBuffer& s) {
    return m_pVehicle ? m_pVehicle->SaveRefs(s) : 0;
}
int CAiDelivery::LoadRefs(CBuffer& s) {
    return m_pVehicle ? m_pVehicle->LoadRefs(s) : 0;
}

CAiEconomy::~CAiEconomy() {
    m_Deliveries.DeleteAll();
}

// Only the tallies and the gang change here; the deliveries stay. FreeJobs is the counterpart that
// drops the deliveries and leaves the tallies.
void CAiEconomy::Reset(CGangLeader* gang) {
    for (int32_t& t : m_Tallies) t = 0;
    m_pGang = gang;
}

void CAiEconomy::FreeJobs() {
    m_Deliveries.DeleteAll();
    m_pGang = nullptr;
}

// The id is the vehicle's, and the vehicle is what comes back; a delivery without one is skipped.
CMapObject* CAiEconomy::FindById(int32_t id) const {
    for (CListNode<CAiDelivery>* n = m_Deliveries.m_Head; n; n = n->m_Next)
        if (CVehicle* v = n->m_Element->m_pVehicle; v && v->m_Id == id) return v;
    return nullptr;
}

int CAiEconomy::Save(CBuffer& s) {
    int ok = 1;
    for (int32_t t : m_Tallies) ok &= PutI32(s, t);
    ok &= PutI32(s, m_Deliveries.m_Count);
    for (CAiDelivery* d : m_Deliveries) ok &= d->Save(s);
    return ok;
}

int CAiEconomy::Load(CBuffer& s) {
    // The saved jobs replace any the manager held.
    m_Deliveries.DeleteAll();
    int ok = 1;
    for (int32_t& t : m_Tallies) ok &= GetI32(s, t);
    int32_t n = 0;
    if (!GetI32(s, n) || n < 0) return 0;
    // The count is checked before anything is allocated: 10 deliveries need more than 70 bytes, so
    // with 60 left the load fails. The product is taken in 64 bits so that a huge count cannot
    // wrap.
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    // A delivery takes more than its kind byte and six trip bytes.
    if (uint64_t(n) * 7 > (at < size ? size - at : 0)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CAiDelivery* d = new CAiDelivery;
        // A record that fails ends the load, but the deliveries read before it stay in the list.
        if (!d->Load(s)) {
            delete d;
            return 0;
        }
        // The list owns the delivery only once it has accepted it.
        if (!m_Deliveries.AddUnique(d)) delete d;
    }
    if (!m_Deliveries.m_Cursor) m_Deliveries.m_Cursor = m_Deliveries.m_Head;
    return ok;
}

int CAiEconomy::SaveRefs(CBuffer& s) {
    int ok = 1;
    for (CAiDelivery* d : m_Deliveries) ok &= d->SaveRefs(s);
    // Both numbers are written even without a gang, so that LoadRefs can read the same two fields
    // each time.
    return AllInOrder({ok, PutI32(s, m_pGang ? 1 : 0), PutI32(s, m_pGang ? m_pGang->m_Id : 0)});
}

int CAiEconomy::LoadRefs(CBuffer& s) {
    int ok = 1;
    for (CAiDelivery* d : m_Deliveries) ok &= d->LoadRefs(s);
    int32_t present = 0, id = 0;
    ok &= AllInOrder({GetI32(s, present), GetI32(s, id)});
    // A gang that cannot be found again keeps the manager's gang of the slot.
    if (ok && !present)
        m_pGang = nullptr;
    else if (ok && g_pCity)
        if (CGangLeader* g = AsGangLeader(g_pCity->FindObjectById(id))) m_pGang = g;
    return ok;
}
