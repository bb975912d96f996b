// The vehicle's saved-game record and its references.
#include "city/city.h"
#include "city/linked_object.h"
#include "foundation/in_order.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "movement/junction.h"
#include "movement/street_access.h"
#include "movement/vehicle.h"

using namespace mapio;
using namespace streets;

namespace {

// Turns a vehicle into its saved-game record and back, in two passes. Save and Load handle the
// plain fields in one fixed byte order, so a field moved in one must move in the other. SaveRefs
// and LoadRefs handle passengers and neighbouring vehicles as ids, which can only be resolved once
// the objects they name can be found. The helpers rearrange the low byte of a flag word and leave
// its higher bits out of the record. Failures are ANDed into one result, and reading mostly
// carries on after one.
uint8_t PackFlags(uint32_t f) {
    return uint8_t(((f & 1) << 7) | (((f >> 1) & 1) << 6) | (((f >> 2) & 1) << 5) | (((f >> 3) & 15) << 1) | ((f >> 7) & 1));
}
// Bits 8 and up come from the old word, because the file holds only the low byte. Saved 0x82 gives
// bit 0 from bit 7 and bit 3 from bit 1, so the low byte becomes 0x09.
uint32_t UnpackFlags(uint32_t old, uint8_t b) {
    return (old & ~0xFFu) | ((b >> 7) & 1) | (uint32_t((b >> 6) & 1) << 1) | (uint32_t((b >> 5) & 1) << 2) |
           (uint32_t((b >> 1) & 15) << 3) | (uint32_t(b & 1) << 7);
}

// The low six bits move up by two, and bits 6 and 7 land in bits 1 and 0: 0x41 is stored as 0x06.
uint8_t PackFlags2(uint32_t f) { return uint8_t(((f & 0x3F) << 2) | (((f >> 6) & 1) << 1) | ((f >> 7) & 1)); }
uint32_t UnpackFlags2(uint32_t old, uint8_t b) {
    return (old & ~0xFFu) | ((b >> 2) & 0x3F) | (uint32_t((b >> 1) & 1) << 6) | (uint32_t(b & 1) << 7);
}

// Three two-bit fields are laid out from the top down, followed by two single bits. For 0x1B the
// fields are 3, 2 and 1, which gives 0xC0 + 0x20 + 0x04 = 0xE4.
uint8_t PackJunction(uint32_t f) {
    return uint8_t(((f & 3) << 6) | (((f >> 2) & 3) << 4) | (((f >> 4) & 3) << 2) | (((f >> 6) & 1) << 1) | ((f >> 7) & 1));
}
uint32_t UnpackJunction(uint32_t old, uint8_t b) {
    return (old & ~0xFFu) | ((b >> 6) & 3) | (uint32_t((b >> 4) & 3) << 2) | (uint32_t((b >> 2) & 3) << 4) |
           (uint32_t((b >> 1) & 1) << 6) | (uint32_t(b & 1) << 7);
}

// Three single bits, two two-bit fields and a last bit, again from the top down: 0x30 has 2 in
// bits 3..4 and 1 in bits 5..6 and is stored as 0x12.
uint8_t PackFlags3(uint32_t f) {
    return uint8_t(((f & 1) << 7) | (((f >> 1) & 1) << 6) | (((f >> 2) & 1) << 5) | (((f >> 3) & 3) << 3) |
                   (((f >> 5) & 3) << 1) | ((f >> 7) & 1));
}
uint32_t UnpackFlags3(uint32_t old, uint8_t b) {
    return (old & ~0xFFu) | ((b >> 7) & 1) | (uint32_t((b >> 6) & 1) << 1) | (uint32_t((b >> 5) & 1) << 2) |
           (uint32_t((b >> 3) & 3) << 3) | (uint32_t((b >> 1) & 3) << 5) | (uint32_t(b & 1) << 7);
}

}  // namespace

// A null reference is a lone 0 with no id after it, so the reader must look at the first number
// before it asks for a second.
int SaveVehicleRef(CBuffer& s, const CVehicle* v) {
    return v ? AllInOrder({PutI32(s, 1), PutI32(s, v->m_Id)}) : PutI32(s, 0);
}

int LoadVehicleRef(CBuffer& s, CVehicle*& v) {
    int32_t present = 0, id = 0;
    // Cleared before any read, so each early return leaves a null reference and not a stale one.
    v = nullptr;
    if (!GetI32(s, present)) return 0;
    if (!present) return 1;
    // The junctions and convoys take what the link names for a vehicle.
    return GetI32(s, id) && FindLinked(id, v);
}

int CVehicle::Save(CBuffer& s) {
    int ok = CMapObject::Save(s);
    // The puts stand in a braced list because the language evaluates that from left to right; as
    // ordinary function arguments their order, and so the byte order, would be open.
    ok &= AllInOrder({PutU8(s, m_TargetSpeed), PutU8(s, m_Speed), PutU8(s, m_Heading),
                      PutU8(s, uint8_t(m_HeadingOffset)), PutU8(s, m_LoadCount[0]), PutU8(s, m_LoadCount[1]),
                      PutU8(s, m_Crates), PutU8(s, m_DriveState), PutU8(s, m_AxisSpeed)});
    ok &= PutU8(s, PackFlags(m_Flags));
    ok &= AllInOrder(
        {PutI16(s, m_Manoeuvre), PutU16(s, m_ManoeuvreStep), PutU16(s, m_ManoeuvreOp), PutU8(s, m_Wait)});
    ok &= PutU8(s, PackFlags2(m_Flags2));
    ok &= AllInOrder({PutI32(s, m_StepX), PutI32(s, m_StepY), PutI32(s, m_SignX), PutI32(s, m_SignY),
                      PutI32(s, m_StepAcc), PutI32(s, m_MinorSign), PutI32(s, m_StepLeft), PutI32(s, m_Id)});
    // The turn codes (bits 9..10) ride in the two spare top bits of the second byte: without
    // them a loaded vehicle takes its next junction another way than the game that went on.
    for (const CCellReservation& r : m_Reservations)
        ok &= AllInOrder({PutU8(s, r.m_X), PutU8(s, r.m_Y), PutU8(s, uint8_t(r.m_Bits)),
                          PutU8(s, uint8_t((((r.m_Bits >> 9) & 3) << 6) | (((r.m_Bits >> 11) & 0x1F) << 1) |
                                           ((r.m_Bits >> 8) & 1)))});
    ok &= PutI32(s, m_Junction);
    ok &= PutU8(s, m_DoorQty);
    // All frames go first and then all steps, not pairs; Load reads them back in the same two
    // runs.
    for (int i = 0; i < m_DoorQty; ++i) ok &= PutU8(s, m_pDoorFrame[i]);
    for (int i = 0; i < m_DoorQty; ++i) ok &= PutU8(s, uint8_t(m_pDoorStep[i]));
    ok &= PutU8(s, m_DoorCursor);
    ok &= PutPos(s, m_Destination);
    // The byte tells Load whether an order's own record follows.
    ok &= PutU8(s, m_pOrder ? 1 : 0);
    if (m_pOrder) ok &= m_pOrder->Save(&s);
    ok &= AllInOrder({PutU8(s, PackJunction(m_JunctionFlags)), PutU8(s, m_ReservationQty)});
    ok &= m_Route.Save(&s);
    ok &= PutU8(s, PackFlags3(m_Flags3));
    return ok;
}

int CVehicle::Load(CBuffer& s) {
    int ok = CMapObject::Load(s);
    uint8_t offset = 0, packed = 0;
    ok &= AllInOrder({GetU8(s, m_TargetSpeed), GetU8(s, m_Speed), GetU8(s, m_Heading), GetU8(s, offset),
                      GetU8(s, m_LoadCount[0]), GetU8(s, m_LoadCount[1]), GetU8(s, m_Crates),
                      GetU8(s, m_DriveState), GetU8(s, m_AxisSpeed)});
    // Read as an unsigned byte and turned back into a signed one: 0xFE becomes -2.
    m_HeadingOffset = int8_t(offset);
    if (GetU8(s, packed)) m_Flags = UnpackFlags(m_Flags, packed);
    else ok = 0;
    ok &= AllInOrder(
        {GetI16(s, m_Manoeuvre), GetU16(s, m_ManoeuvreStep), GetU16(s, m_ManoeuvreOp), GetU8(s, m_Wait)});
    if (GetU8(s, packed)) m_Flags2 = UnpackFlags2(m_Flags2, packed);
    else ok = 0;
    ok &= AllInOrder({GetI32(s, m_StepX), GetI32(s, m_StepY), GetI32(s, m_SignX), GetI32(s, m_SignY),
                      GetI32(s, m_StepAcc), GetI32(s, m_MinorSign), GetI32(s, m_StepLeft), GetI32(s, m_Id.Ref())});
    CLoadedIds::Note(m_Id);
    for (CCellReservation& r : m_Reservations) {
        uint8_t low = 0, high = 0;
        ok &= AllInOrder({GetU8(s, r.m_X), GetU8(s, r.m_Y), GetU8(s, low), GetU8(s, high)});
        // Undoes the packing in Save. Bits 0x0B05 are stored as 0x05 and 0x43; from 0x43 come 1
        // for bits 11..15, 1 for bit 8 and 1 for bits 9..10, which is 0x0B00 again. Bits from 16
        // up come back as 0.
        r.m_Bits = low | (uint32_t((high >> 1) & 0x1F) << 11) | (uint32_t(high & 1) << 8) | (uint32_t(high >> 6) << 9);
        // The tile pointer is not in the file; it is found again from the saved cell.
        r.m_pTile = StreetTileAt(r.m_X, r.m_Y);
    }
    int32_t junction = -1;
    // The table has 41 * 33 = 1353 entries, so 0..1352 are valid, and -1 is let through as well.
    ok &= GetI32(s, junction);
    // An index outside the junction table is refused rather than used against it.
    if (junction < -1 || junction >= 41 * 33) {
        junction = -1;
        ok = 0;
    }
    m_Junction = junction;
    m_pTile = StreetTileAt(m_Pos.m_X, m_Pos.m_Y);

    uint8_t saved = 0;
    ok &= GetU8(s, saved);
    // Sized by the saved count and read in full even if fewer doors are kept, since otherwise the
    // fields after them would be read from the wrong place.
    std::vector<uint8_t> frames(saved), steps(saved);
    for (uint8_t& f : frames) ok &= GetU8(s, f);
    for (uint8_t& st : steps) ok &= GetU8(s, st);
    // The doors' offsets and frames come from the sprite set, so no more doors than it has.
    const int graphicDoors = g_pCity ? g_pCity->m_GraphicDefs.GetSeatCount(m_AnimSet) : 0;
    // With 4 doors saved and 2 in the sprite set, 8 bytes are read and the first 2 doors kept.
    // Without a city there are none.
    const int doors = saved < graphicDoors ? saved : graphicDoors;
    delete[] m_pDoorFrame;
    delete[] m_pDoorStep;
    m_DoorQty = uint8_t(doors);
    m_pDoorFrame = doors ? new uint8_t[size_t(doors)] : nullptr;
    m_pDoorStep = doors ? new int8_t[size_t(doors)] : nullptr;
    for (int i = 0; i < doors; ++i) {
        m_pDoorFrame[i] = frames[size_t(i)];
        m_pDoorStep[i] = int8_t(steps[size_t(i)]);
    }
    ok &= GetU8(s, m_DoorCursor);
    ok &= GetPos(s, m_Destination);
    uint8_t hasOrder = 0;
    ok &= GetU8(s, hasOrder);
    // A vehicle loaded over an earlier state gives up its old order first; without the null, a
    // record with no order would leave a dangling pointer.
    delete m_pOrder;
    m_pOrder = nullptr;
    if (hasOrder == 1) {
        m_pOrder = new CDriveOrder;
        ok &= m_pOrder->Load(&s);
    }
    if (GetU8(s, packed)) m_JunctionFlags = UnpackJunction(m_JunctionFlags, packed);
    else ok = 0;
    ok &= GetU8(s, m_ReservationQty);
    // A larger count is cut to 12 and the load reported as failed, while the reading goes on.
    if (m_ReservationQty > 12) {
        m_ReservationQty = 12;
        ok = 0;
    }
    m_Route.Clear();
    ok &= m_Route.Load(&s);
    if (GetU8(s, packed)) m_Flags3 = UnpackFlags3(m_Flags3, packed);
    else ok = 0;
    return ok;
}

int CVehicle::SaveRefs(CBuffer& s) {
    // The count goes ahead of the ids and must match the number of nodes walked below, as LoadRefs
    // reads exactly that many.
    int ok = AllInOrder({CMapObject::SaveRefs(s), PutI32(s, m_Passengers.m_Count)});
    for (CListNode<CPerson>* n = m_Passengers.m_Head; n; n = n->m_Next) ok &= PutI32(s, n->m_Element->m_Id);
    return AllInOrder(
        {ok, SaveVehicleRef(s, m_pQueueNext), SaveVehicleRef(s, m_pQueuePrev), SaveVehicleRef(s, m_pLeader)});
}

// Stops at the first unreadable count or id, since nothing after it could be placed. The
// passengers are added to whatever the list already holds.
int CVehicle::LoadRefs(CBuffer& s) {
    int32_t count = 0;
    int ok = AllInOrder({CMapObject::LoadRefs(s), GetI32(s, count)});
    if (!ok || count < 0) return 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!GetI32(s, id)) return 0;
        // An id that names nobody is left out: the list never holds a null rider.
        CPerson* p = nullptr;
        if (!FindLinked(id, p)) return 0;
        if (p) m_Passengers.AddUnique(p);
    }
    // Same order as in SaveRefs: next in queue, previous in queue, leader.
    return AllInOrder(
        {ok, LoadVehicleRef(s, m_pQueueNext), LoadVehicleRef(s, m_pQueuePrev), LoadVehicleRef(s, m_pLeader)});
}
