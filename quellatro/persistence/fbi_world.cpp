// World records of the FBI: one tree under the head, with his crime events, his lieutenants
// (each with the squad of agents it leads and its car), his agents and his cars. The agent's
// record holds its territory record in three bytes, before its task list.
#include <cstdint>

#include "city/city.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "persistence/police_world.h"
#include "persistence/world_file.h"

using namespace mapio;
using namespace worldfile;

namespace {

/// The agent part both FBI classes carry: the person, the four bytes, the territory record
/// (this and last week's gangs, then the heats two to a byte, gang 0 in the low half), the
/// task list.
int SaveAgentPart(CBuffer& s, CPoliceman& a, const CFbiRecord& r) {
    // Only the low 24 bits are stored. For 0x210403 the bytes are 03, 04 and 21: gangs 3 and 4,
    // then heat 1 for gang 0 and heat 2 for gang 1.
    const uint32_t t = r.m_Territory;
    // The person part is called by its qualified name. A virtual call could land in the agent's
    // own SaveWorld, which comes straight back here.
    return AllInOrder({a.CPerson::SaveWorld(s), PutU8(s, a.m_Skill), PutU8(s, a.m_Aim), PutU8(s, a.m_Toughness),
                       PutU8(s, a.m_WeaponKind), PutU8(s, static_cast<uint8_t>(t)), PutU8(s, static_cast<uint8_t>(t >> 8)),
                       PutU8(s, static_cast<uint8_t>(t >> 16)), a.m_SuspendedTasks.SaveWorld(s)});
}

// The task list is read only when everything before it succeeded, because it would otherwise start
// at the wrong byte. The territory record is rebuilt from zero, so its top eight bits end up
// clear.
int LoadAgentPart(CBuffer& s, CPoliceman& a, CFbiRecord& r) {
    uint8_t b[3] = {};
    int ok = AllInOrder({a.CPerson::LoadWorld(s), GetU8(s, a.m_Skill), GetU8(s, a.m_Aim), GetU8(s, a.m_Toughness),
                         GetU8(s, a.m_WeaponKind), GetU8(s, b[0]), GetU8(s, b[1]), GetU8(s, b[2])});
    r.m_Territory = b[0] | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16;
    return ok && a.m_SuspendedTasks.LoadWorld(s);
}

/// The head goes by the id of his person part.
int SaveAgentRefs(CBuffer& s, CPoliceman& a, const CFbiHead* head) {
    // The cast goes through COfficial to match LoadAgentRefs, which looks the head up as an
    // official.
    return AllInOrder({a.CPerson::SaveWorldRefs(s), a.m_SuspendedTasks.SaveRefs(s), lawio::PutRef(s, a.m_pLeader),
                       lawio::PutRef(s, static_cast<const CEntity*>(static_cast<const COfficial*>(head)))});
}

// An official who is not an FBI head gives a null head without failing the record. Callers must
// therefore test the link before using it, as the lieutenant does for his crime event.
int LoadAgentRefs(CBuffer& s, CPoliceman& a, CFbiHead*& head) {
    int ok = AllInOrder({a.CPerson::LoadWorldRefs(s), a.m_SuspendedTasks.LoadRefs(s), lawio::GetRef(s, a.m_pLeader)});
    COfficial* found = nullptr;
    ok &= lawio::GetRef(s, found);
    head = dynamic_cast<CFbiHead*>(found);
    return ok;
}

template <class T>
int SaveOfficers(CBuffer& s, CList<T>& list) {
    int ok = PutI32(s, list.m_Count);
    for (T* o : list) ok &= o->SaveWorld(s);
    return ok;
}

// One walk serves both directions. No count or id is written here, so the list must stand in the
// same order as when its records were written.
template <class T>
int OfficerRefs(CBuffer& s, CList<T>& list, bool save) {
    int ok = 1;
    for (T* o : list) ok &= save ? o->SaveWorldRefs(s) : o->LoadWorldRefs(s);
    return ok;
}

template <class T>
int LoadOfficers(CBuffer& s, CList<T>& list) {
    // Every officer takes at least a person record.
    const int32_t n = GetLawCount(s, 13);
    if (n < 0) return 0;
    int ok = 1;
    // Stops at the first officer that fails. That officer is still put in the list, so the list
    // can reach each object made here.
    for (int32_t i = 0; i < n && ok; ++i) {
        T* o = new T;
        ok &= LoadKeepingKind(*static_cast<CPerson*>(o), s);
        list.AddUnique(o);
    }
    return ok;
}

}  // namespace

// ---- the agent ----

int CFbiAgent::SaveWorld(CBuffer& s) { return SaveAgentPart(s, *this, *this); }
int CFbiAgent::LoadWorld(CBuffer& s) { return LoadAgentPart(s, *this, *this); }
int CFbiAgent::SaveWorldRefs(CBuffer& s) { return SaveAgentRefs(s, *this, m_pHead); }
int CFbiAgent::LoadWorldRefs(CBuffer& s) { return LoadAgentRefs(s, *this, m_pHead); }

// ---- the lieutenant ----

int CFbiLieutenant::SaveWorld(CBuffer& s) {
    // The car comes after the whole squad, so LoadWorld can reach it only by reading each agent
    // completely.
    int ok = AllInOrder({SaveAgentPart(s, *this, *this), PutI32(s, m_Squad.m_Count)});
    for (CPoliceman* m : m_Squad) ok &= m->SaveWorld(s);
    return AllInOrder({ok, SaveLawVehicle(s, m_pCar)});
}

// A failed agent part sets the count to -1 without reading it, as the stream is then out of step.
int CFbiLieutenant::LoadWorld(CBuffer& s) {
    int ok = LoadAgentPart(s, *this, *this);
    const int32_t n = ok ? GetLawCount(s, 13) : -1;
    if (n < 0) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        // The squad list holds policemen and the file gives no kind for them, so each entry is
        // made as an FBI agent.
        CFbiAgent* m = new CFbiAgent;
        ok &= LoadKeepingKind(*m, s);
        m_Squad.AddUnique(m);
    }
    return ok && LoadLawVehicle(s, m_pCar);
}

int CFbiLieutenant::SaveWorldRefs(CBuffer& s) {
    int ok = SaveAgentRefs(s, *this, m_pHead);
    for (CPoliceman* m : m_Squad) ok &= m->SaveWorldRefs(s);
    ok &= lawio::PutRef(s, m_pPrisoner);
    // No flag tells whether car references follow. The record pass has already settled whether
    // there is a car, and both sides go by that.
    if (m_pCar) ok &= m_pCar->SaveWorldRefs(s);
    // The crime event is a flag and, only when there is one, its id.
    ok &= PutI32(s, m_pCrimeEvent ? 1 : 0);
    if (m_pCrimeEvent) ok &= PutI32(s, m_pCrimeEvent->m_Id);
    return ok;
}

// Needs the record pass to be finished: the head's crime events must exist before an id can be
// looked up among them. The agent part comes first because it sets the head.
int CFbiLieutenant::LoadWorldRefs(CBuffer& s) {
    int ok = LoadAgentRefs(s, *this, m_pHead);
    for (CPoliceman* m : m_Squad) ok &= m->LoadWorldRefs(s);
    ok &= lawio::GetRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->LoadWorldRefs(s);
    int32_t present = 0, id = 0;
    if (!GetI32(s, present)) return 0;
    m_pCrimeEvent = nullptr;
    if (present) {
        if (!GetI32(s, id)) return 0;
        // The event is the head's: his link came with the agent part.
        if (m_pHead) m_pCrimeEvent = m_pHead->FindCrimeEvent(id);
    }
    return ok;
}

// ---- the head ----

int CFbiHead::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({SaveWorldVehicles(s), CPerson::SaveWorld(s), PutPos(s, m_HeadquartersPos),
                         s.Write(m_AlertsLastWeek, 4), s.Write(m_AlertsThisWeek, 4), s.Write(m_AlertCountdown, 4)});
    for (int32_t v : m_SuspicionRise) ok &= PutI32(s, v);
    // A prosecution takes eight bytes: the crime kind, three zero bytes, then the evidence.
    // LoadWorld reads the three into a scratch array and drops them.
    for (const CProsecution& r : m_Prosecutions)
        ok &= AllInOrder({PutU8(s, r.m_CrimeKind), PutU8(s, 0), PutU16(s, 0), PutI32(s, r.m_Evidence)});
    return AllInOrder({ok, PutU32(s, m_PurgePending), SaveCrimeEvents(s, m_CrimeEvents),
                       SaveOfficers(s, m_Investigators), SaveOfficers(s, m_Agents), SaveLawVehicles(s, m_LooseVehicles)});
}

// Order matters from the crime events on: each list starts with its own count, so a list is read
// only when the one before it ended cleanly.
int CFbiHead::LoadWorld(CBuffer& s) {
    int ok = AllInOrder({LoadWorldVehicles(s), CPerson::LoadWorld(s), GetPos(s, m_HeadquartersPos),
                         s.Read(m_AlertsLastWeek, 4), s.Read(m_AlertsThisWeek, 4), s.Read(m_AlertCountdown, 4)});
    for (int32_t& v : m_SuspicionRise) ok &= GetI32(s, v);
    for (CProsecution& r : m_Prosecutions) {
        uint8_t pad[3];
        ok &= AllInOrder({GetU8(s, r.m_CrimeKind), s.Read(pad, 3), GetI32(s, r.m_Evidence)});
    }
    ok &= GetU32(s, m_PurgePending);
    if (!ok || !LoadCrimeEvents(s, m_CrimeEvents)) return 0;
    if (!LoadOfficers(s, m_Investigators) || !LoadOfficers(s, m_Agents)) return 0;
    return LoadLawVehicles(s, m_LooseVehicles);
}

// The prisoners are written as bare ids, without records of their own. They stand between the
// agents' references and those of the loose vehicles.
int CFbiHead::SaveWorldRefs(CBuffer& s) {
    int ok = CPerson::SaveWorldRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->SaveWorldRefs(s);
    ok &= AllInOrder({OfficerRefs(s, m_Investigators, true), OfficerRefs(s, m_Agents, true), SaveIds(s, m_Prisoners)});
    for (CVehicle* v : m_LooseVehicles) ok &= v->SaveWorldRefs(s);
    return ok;
}

int CFbiHead::LoadWorldRefs(CBuffer& s) {
    int ok = CPerson::LoadWorldRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->LoadWorldRefs(s);
    ok &= AllInOrder({OfficerRefs(s, m_Investigators, false), OfficerRefs(s, m_Agents, false)});
    // Four bytes an entry is the size of one id. The count is checked before the loop so that a
    // damaged one cannot drive it.
    const int32_t n = GetLawCount(s, 4);
    if (!ok || n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!GetI32(s, id)) return 0;
        // An id that names nobody adds nothing.
        if (CPerson* p = dynamic_cast<CPerson*>(lawio::FindObject(id))) m_Prisoners.AddUnique(p);
    }
    // The vehicles were made in the record pass, and here they only get their links, in the list
    // order SaveWorldRefs used.
    for (CVehicle* v : m_LooseVehicles) ok &= v->LoadWorldRefs(s);
    return ok;
}
