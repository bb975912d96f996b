// World records of gang members: the member part after the person, the accountant with his
// ledger and vehicle, the hood and the gangster with his crew of hoods as whole records. The
// writers leave the live member as the file has him: no week selection, no new-member mark,
// and a gangster with no pending events.
#include <cstdint>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "persistence/world_file.h"

using namespace mapio;
using savedforms::BytesLeft;

namespace {

/// The smallest hood record: a person, the member part with an empty list, the hood fields.
constexpr unsigned kMinHoodBytes = 13 + 35 + 6 + 18 + 17 + 4 + 17;

/// A vehicle behind a presence flag: kind 12 a truck, 13 a car; any other kind fails at once.
int LoadVehicle(CBuffer& s, CVehicle*& slot) {
    int32_t present = 0;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    uint8_t kind = 0;
    if (present != 1 || !GetU8(s, kind)) return 0;
    CVehicle* v = kind == 12 ? static_cast<CVehicle*>(new CTruck) : kind == 13 ? static_cast<CVehicle*>(new CCar) : nullptr;
    if (!v) return 0;
    delete slot;
    slot = v;
    return worldfile::LoadKeepingKind(*v, s);
}

int SaveVehicle(CBuffer& s, CVehicle* v) {
    if (!v) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), PutU8(s, v->m_Kind), v->SaveWorld(s)});
}

}  // namespace

// ---- the member part ----

int CGangMember::SaveWorld(CBuffer& s) {
    int ok = CPerson::SaveWorld(s);
    // The week's selection and the new-member mark do not outlive a world file.
    m_dwMemberFlags.m_nInWeekOrder = 0;
    m_dwMemberFlags.m_bNew = 0;
    return AllInOrder({ok, PutU8(s, static_cast<uint8_t>(m_Record)), PutU8(s, m_bNickname), PutI16(s, m_nSuspicion),
                       PutI16(s, m_nWage), PutU32(s, m_dwMemberFlags.Pack()), PutU8(s, m_bIntelligence),
                       PutU8(s, m_bTerritoryGang), PutI16(s, m_nWageDemand), PutU8(s, m_bLoyalty),
                       PutU8(s, m_bWeeksServed), PutU8(s, m_bContactLevels), m_Tasks.SaveWorld(s)});
}

int CGangMember::LoadWorld(CBuffer& s) {
    uint8_t record = 0;
    uint32_t flags = 0;
    const int ok = AllInOrder({CPerson::LoadWorld(s), GetU8(s, record), GetU8(s, m_bNickname), GetI16(s, m_nSuspicion),
                               GetI16(s, m_nWage), GetU32(s, flags), GetU8(s, m_bIntelligence),
                               GetU8(s, m_bTerritoryGang), GetI16(s, m_nWageDemand), GetU8(s, m_bLoyalty),
                               GetU8(s, m_bWeeksServed), GetU8(s, m_bContactLevels)});
    m_Record = record;
    m_dwMemberFlags.Unpack(flags);
    // A list after a short record would be read from the wrong place.
    return ok && m_Tasks.LoadWorld(s);
}

int CGangMember::SaveWorldRefs(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorldRefs(s), m_Tasks.SaveRefs(s), PutRef(s, m_pBoss), PutRef(s, m_pFormerBoss),
                       PutRef(s, m_pCustodian)});
}

int CGangMember::LoadWorldRefs(CBuffer& s) {
    return AllInOrder({CPerson::LoadWorldRefs(s), m_Tasks.LoadRefs(s), GetRef(s, m_pBoss), GetRef(s, m_pFormerBoss),
                       GetRef(s, m_pCustodian)});
}

// ---- accountant ----

int CAccountant::SaveWorld(CBuffer& s) {
    int ok = CGangMember::SaveWorld(s);
    for (int32_t e : m_Ledger) ok &= PutI32(s, e);
    return AllInOrder({ok, PutU8(s, m_nLedgerWeek), PutU32(s, m_dwLastOrderClock),
                       PutU8(s, static_cast<uint8_t>(m_bEvadesForAi)), m_DoneTasks.SaveWorld(s),
                       SaveVehicle(s, m_pVehicle)});
}

int CAccountant::LoadWorld(CBuffer& s) {
    int ok = CGangMember::LoadWorld(s);
    for (int32_t& e : m_Ledger) ok &= GetI32(s, e);
    uint8_t evades = 0;
    ok &= AllInOrder({GetU8(s, m_nLedgerWeek), GetU32(s, m_dwLastOrderClock), GetU8(s, evades)});
    m_bEvadesForAi = evades;
    if (!ok || !m_DoneTasks.LoadWorld(s)) return 0;
    return LoadVehicle(s, m_pVehicle);
}

int CAccountant::SaveWorldRefs(CBuffer& s) {
    return AllInOrder({CGangMember::SaveWorldRefs(s), m_DoneTasks.SaveRefs(s), PutRef(s, m_pAudited)});
}

int CAccountant::LoadWorldRefs(CBuffer& s) {
    CMapObject* audited = nullptr;
    const int ok = AllInOrder({CGangMember::LoadWorldRefs(s), m_DoneTasks.LoadRefs(s), GetRefObject(s, audited)});
    m_pAudited = AsGangMember(audited);
    return ok;
}

// ---- hood ----

int CHood::SaveWorld(CBuffer& s) {
    return AllInOrder({CGangMember::SaveWorld(s), s.Write(m_Skills, 10), PutU8(s, m_HoodFlags & HOOD_TEAM_DUTY ? 1 : 0),
                       PutU8(s, m_HoodFlags & HOOD_CLOSED ? 1 : 0), PutU8(s, m_WeaponKind), PutU16(s, m_Failures),
                       PutU16(s, m_Successes)});
}

int CHood::LoadWorld(CBuffer& s) {
    uint8_t duty = 0, closed = 0;
    const int ok = AllInOrder({CGangMember::LoadWorld(s), s.Read(m_Skills, 10), GetU8(s, duty), GetU8(s, closed),
                               GetU8(s, m_WeaponKind), GetU16(s, m_Failures), GetU16(s, m_Successes)});
    m_HoodFlags = (m_HoodFlags & ~(HOOD_TEAM_DUTY | HOOD_CLOSED)) | (duty & 1u ? HOOD_TEAM_DUTY : 0u) |
                  (closed & 1u ? HOOD_CLOSED : 0u);
    return ok;
}

int CHood::SaveWorldRefs(CBuffer& s) {
    return AllInOrder({CGangMember::SaveWorldRefs(s), PutRef(s, m_pCrewLeader), PutRef(s, m_pTeamLeader)});
}

int CHood::LoadWorldRefs(CBuffer& s) {
    return AllInOrder({CGangMember::LoadWorldRefs(s), GetRef(s, m_pCrewLeader), GetRef(s, m_pTeamLeader)});
}

// ---- gangster ----

int CGangster::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({SaveWorldVehicles(s), CHood::SaveWorld(s)});
    // Pending events belong to the moment.
    m_EventQueue.RemoveAll();
    ok &= AllInOrder({PutI32(s, m_WeekTakings), PutI32(s, m_LastTakings), PutI32(s, m_LastSkim),
                      PutI32(s, m_Followers.m_Count)});
    // The reader makes a hood of every entry: a follower of another class has no record here.
    for (CGangMember* f : m_Followers) ok &= f->m_Kind == 29 && AsHood(f) ? f->SaveWorld(s) : 0;
    return AllInOrder({ok, m_SetAsideTasks.SaveWorld(s), PutU8(s, static_cast<uint8_t>(m_GangsterFlags & GANGSTER_SAVED_BITS))});
}

int CGangster::LoadWorld(CBuffer& s) {
    int32_t n = 0;
    const int ok = AllInOrder({LoadWorldVehicles(s), CHood::LoadWorld(s), GetI32(s, m_WeekTakings),
                               GetI32(s, m_LastTakings), GetI32(s, m_LastSkim), GetI32(s, n)});
    if (!ok || n < 0 || uint64_t(n) * kMinHoodBytes > BytesLeft(s)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CHood* h = new CHood;
        const int read = worldfile::LoadKeepingKind(*h, s);
        if (!m_Followers.AddUnique(h)) delete h;
        if (!read) return 0;
    }
    uint8_t flags = 0;
    if (!AllInOrder({m_SetAsideTasks.LoadWorld(s), GetU8(s, flags)})) return 0;
    m_GangsterFlags = (m_GangsterFlags & ~GANGSTER_SAVED_BITS) | (flags & GANGSTER_SAVED_BITS);
    return 1;
}

int CGangster::SaveWorldRefs(CBuffer& s) {
    int ok = CHood::SaveWorldRefs(s);
    for (CGangMember* f : m_Followers) ok &= f->SaveWorldRefs(s);
    return AllInOrder({ok, worldfile::PutRef(s, m_pCar), m_SetAsideTasks.SaveRefs(s)});
}

int CGangster::LoadWorldRefs(CBuffer& s) {
    int ok = CHood::LoadWorldRefs(s);
    for (CGangMember* f : m_Followers) ok &= f->LoadWorldRefs(s);
    return AllInOrder({ok, worldfile::GetRef(s, m_pCar), m_SetAsideTasks.LoadRefs(s)});
}
