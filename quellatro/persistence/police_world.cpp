// World records of the police: the whole force as one tree under the chief, with his crime
// events, the four duty lists he keeps across a world file, the reserve, the cars and the 24
// watch lists; then the references, the person links of every event among them. Events are
// pruned of the people gone before they are written.
#include <cstdint>

#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/gang_member.h"
#include "persistence/police_world.h"
#include "persistence/world_file.h"

using namespace mapio;
using savedforms::BytesLeft;
using worldfile::LoadKeepingKind;

namespace worldfile {

int32_t GetLawCount(CBuffer& s, uint32_t least) {
    int32_t n = 0;
    if (!GetI32(s, n)) return -1;
    if (n <= 0) return 0;
    return uint64_t(n) * least <= BytesLeft(s) ? n : -1;
}

CVehicle* MakeLawVehicle(uint8_t kind) {
    if (kind == 12) return new CTruck;
    if (kind == 13) return new CCar;
    return nullptr;
}

int LoadLawVehicle(CBuffer& s, CVehicle*& slot) {
    int32_t present = 0;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return 0;
    CVehicle* v = MakeLawVehicle(kind);
    if (!v) return 0;
    delete slot;
    slot = v;
    return LoadKeepingKind(*v, s);
}

int SaveLawVehicle(CBuffer& s, CVehicle* v) {
    if (!v) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), PutU8(s, v->m_Kind), v->SaveWorld(s)});
}

int SaveLawVehicles(CBuffer& s, CList<CVehicle>& list) {
    int ok = PutI32(s, list.m_Count);
    for (CVehicle* v : list) ok &= AllInOrder({PutU8(s, v->m_Kind), v->SaveWorld(s)});
    return ok;
}

int LoadLawVehicles(CBuffer& s, CList<CVehicle>& list) {
    const int32_t n = GetLawCount(s, 14);
    if (n < 0) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind)) return 0;
        // The writer stores no other kind: a file with one is damaged.
        CVehicle* v = MakeLawVehicle(kind);
        if (!v) return 0;
        ok &= LoadKeepingKind(*v, s);
        list.AddUnique(v);
    }
    return ok;
}

int SaveCrimeEvents(CBuffer& s, CList<CCrimeEvent>& list) {
    int ok = PutI32(s, list.m_Count);
    for (CCrimeEvent* e : list) ok &= e->SaveWorld(s);
    return ok;
}

int LoadCrimeEvents(CBuffer& s, CList<CCrimeEvent>& list) {
    // An event record is 24 bytes.
    const int32_t n = GetLawCount(s, 24);
    if (n < 0) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        CCrimeEvent* e = new CCrimeEvent;
        ok &= e->LoadWorld(s);
        list.AddUnique(e);
    }
    return ok;
}

int SaveIds(CBuffer& s, CList<CPerson>& list) {
    int ok = PutI32(s, list.m_Count);
    for (CPerson* p : list) ok &= PutI32(s, p->m_Id);
    return ok;
}

}  // namespace worldfile

using namespace worldfile;

namespace {

/// Ids of persons appended once; an id that names nobody adds nothing.
template <class T>
int LoadIds(CBuffer& s, CList<T>& list) {
    const int32_t n = GetLawCount(s, 4);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!GetI32(s, id)) return 0;
        if (T* p = dynamic_cast<T*>(lawio::FindObject(id))) list.AddUnique(p);
    }
    return 1;
}

template <class T>
int SaveIdList(CBuffer& s, CList<T>& list) {
    int ok = PutI32(s, list.m_Count);
    for (T* p : list) ok &= PutI32(s, p->m_Id);
    return ok;
}

/// A witness or participant array: count, then per entry its byte and its person.
int SaveEntries(CBuffer& s, const CCrimeParticipant* a, uint8_t n) {
    int ok = PutU8(s, n);
    for (int i = 0; i < n; ++i) ok &= AllInOrder({PutU8(s, a[i].m_Spare), lawio::PutRef(s, a[i].m_pEntity)});
    return ok;
}

/// A fresh cleared array of `size`; a count above it fails the file.
int LoadEntries(CBuffer& s, CCrimeParticipant*& a, uint8_t& count, int size) {
    uint8_t n = 0;
    if (!GetU8(s, n) || n > size) return 0;
    delete[] a;
    a = new CCrimeParticipant[size]();
    count = 0;
    int ok = 1;
    for (int i = 0; i < n; ++i) {
        uint8_t spare = 0;
        CEntity* e = nullptr;
        ok &= AllInOrder({GetU8(s, spare), lawio::GetRef(s, e)});
        if (!e) continue;
        a[count].m_Spare = spare;
        a[count++].m_pEntity = e;
    }
    return ok;
}

uint8_t PackPoliceFlags(const CPoliceman& p) {
    return static_cast<uint8_t>((p.m_PayrollGangs & 15) | (p.m_InvestigatedGangs & 15) << 4);
}

}  // namespace

// ---- crime events ----

int CCrimeEvent::SaveWorld(CBuffer& s) {
    // The people gone leave the event before it is written.
    Revalidate();
    return AllInOrder({PutPos(s, m_Pos), PutU8(s, m_Kind), PutI32(s, m_Id), PutU8(s, static_cast<uint8_t>(GetStatus())),
                       PutU8(s, static_cast<uint8_t>(GetNewsAge())), PutU8(s, static_cast<uint8_t>(IsInNewspaper())),
                       PutI32(s, m_Evidence), PutU8(s, m_WeeksLeft), PutI32(s, m_Agency), PutU8(s, m_Spare),
                       PutU8(s, m_Gang)});
}

int CCrimeEvent::LoadWorld(CBuffer& s) {
    uint8_t status = 0, age = 0, inPaper = 0;
    const int ok = AllInOrder({GetPos(s, m_Pos), GetU8(s, m_Kind), GetI32(s, m_Id), GetU8(s, status), GetU8(s, age),
                               GetU8(s, inPaper), GetI32(s, m_Evidence), GetU8(s, m_WeeksLeft), GetI32(s, m_Agency),
                               GetU8(s, m_Spare), GetU8(s, m_Gang)});
    m_StatusWord = 0;
    SetStatus(status);
    SetNewsAge(age);
    SetInNewspaper(inPaper & 1);
    return ok && KeepCrimeEventIdsAbove(m_Id);
}

int CCrimeEvent::SaveWorldRefs(CBuffer& s) {
    int ok = AllInOrder({lawio::PutRef(s, m_pInvestigator), lawio::PutRef(s, m_pJudge), lawio::PutRef(s, m_pAttorney),
                         SaveEntries(s, m_pJurors, m_JurorCount), lawio::PutRef(s, m_pTarget), PutU8(s, m_PerpCount)});
    for (int i = 0; i < m_PerpCount; ++i) ok &= PutI32(s, m_pPerps[i] ? m_pPerps[i]->m_Id : -1);
    return AllInOrder({ok, SaveEntries(s, m_pWitnesses, m_WitnessCount)});
}

int CCrimeEvent::LoadWorldRefs(CBuffer& s) {
    int32_t present = 0, id = 0;
    if (!GetI32(s, present)) return 0;
    if (present) {
        if (!GetI32(s, id)) return 0;
        // Only the police and the FBI investigate.
        if (m_Agency == 0 || m_Agency == 1) m_pInvestigator = dynamic_cast<CPerson*>(lawio::FindObject(id));
    }
    int ok = AllInOrder({lawio::GetRef(s, m_pJudge), lawio::GetRef(s, m_pAttorney)});
    if (!ok || !LoadEntries(s, m_pJurors, m_JurorCount, kMaxJurors)) return 0;
    CEntity* target = nullptr;
    ok &= lawio::GetRef(s, target);
    SetTarget(target);
    uint8_t n = 0;
    if (!GetU8(s, n) || n > kMaxPerps) return 0;
    delete[] m_pPerps;
    m_pPerps = new CGangMember*[kMaxPerps]();
    m_PerpCount = 0;
    for (int i = 0; i < n; ++i) {
        ok &= GetI32(s, id);
        if (CGangMember* m = AsGangMember(lawio::FindObject(id))) m_pPerps[m_PerpCount++] = m;
    }
    return ok && LoadEntries(s, m_pWitnesses, m_WitnessCount, kMaxWitnesses);
}

// ---- the policeman ----

int CPoliceman::SaveWorld(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorld(s), PutU8(s, m_Skill), PutU8(s, m_Aim), PutU8(s, m_Toughness),
                       PutU8(s, m_WeaponKind), m_SuspendedTasks.SaveWorld(s), PutU8(s, PackPoliceFlags(*this))});
}

int CPoliceman::LoadWorld(CBuffer& s) {
    uint8_t flags = 0;
    int ok = AllInOrder({CPerson::LoadWorld(s), GetU8(s, m_Skill), GetU8(s, m_Aim), GetU8(s, m_Toughness),
                         GetU8(s, m_WeaponKind)});
    // A task list after a short record would be read from the wrong place.
    if (!ok || !m_SuspendedTasks.LoadWorld(s)) return 0;
    ok &= GetU8(s, flags);
    m_PayrollGangs = flags & 15;
    m_InvestigatedGangs = static_cast<uint8_t>(flags >> 4);
    return ok;
}

int CPoliceman::SaveWorldRefs(CBuffer& s) {
    // The chief goes by the id of his person part.
    return AllInOrder({CPerson::SaveWorldRefs(s), m_SuspendedTasks.SaveRefs(s), lawio::PutRef(s, m_pLeader),
                       lawio::PutRef(s, static_cast<const CEntity*>(static_cast<const COfficial*>(m_pChief)))});
}

int CPoliceman::LoadWorldRefs(CBuffer& s) {
    int ok = AllInOrder({CPerson::LoadWorldRefs(s), m_SuspendedTasks.LoadRefs(s), lawio::GetRef(s, m_pLeader)});
    COfficial* chief = nullptr;
    ok &= lawio::GetRef(s, chief);
    m_pChief = dynamic_cast<CPoliceChief*>(chief);
    return ok;
}

// ---- the police lieutenant ----

int CPoliceLieutenant::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({CPoliceman::SaveWorld(s), PutI32(s, m_Squad.m_Count)});
    for (CPoliceman* m : m_Squad) ok &= m->SaveWorld(s);
    return AllInOrder({ok, SaveLawVehicle(s, m_pCar)});
}

int CPoliceLieutenant::LoadWorld(CBuffer& s) {
    int ok = CPoliceman::LoadWorld(s);
    // Every squad member takes at least a person record.
    const int32_t n = ok ? GetLawCount(s, 13) : -1;
    if (n < 0) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        CPoliceman* m = new CPoliceman;
        ok &= LoadKeepingKind(*m, s);
        m_Squad.AddUnique(m);
    }
    return ok && LoadLawVehicle(s, m_pCar);
}

int CPoliceLieutenant::SaveWorldRefs(CBuffer& s) {
    int ok = CPoliceman::SaveWorldRefs(s);
    for (CPoliceman* m : m_Squad) ok &= m->SaveWorldRefs(s);
    ok &= lawio::PutRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->SaveWorldRefs(s);
    ok &= PutI32(s, m_pCrimeEvent ? 1 : 0);
    if (m_pCrimeEvent) ok &= PutI32(s, m_pCrimeEvent->m_Id);
    return ok;
}

int CPoliceLieutenant::LoadWorldRefs(CBuffer& s) {
    int ok = CPoliceman::LoadWorldRefs(s);
    for (CPoliceman* m : m_Squad) ok &= m->LoadWorldRefs(s);
    ok &= lawio::GetRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->LoadWorldRefs(s);
    int32_t present = 0, id = 0;
    if (!GetI32(s, present)) return 0;
    m_pCrimeEvent = nullptr;
    if (present) {
        if (!GetI32(s, id)) return 0;
        // The event is the chief's: his link came with the policeman part.
        if (m_pChief) m_pCrimeEvent = m_pChief->FindCrimeEvent(id);
    }
    return ok;
}

// ---- the police chief ----

int CPoliceChief::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({SaveWorldVehicles(s), CPerson::SaveWorld(s), PutPos(s, m_StationPos)});
    for (int32_t v : m_GangAreaPatrols) ok &= PutI32(s, v);
    ok &= SaveCrimeEvents(s, m_CrimeEvents);
    for (int d = 0; d < kWorldDutyLists; ++d) {
        ok &= PutI32(s, DutyList(d).m_Count);
        for (CPoliceLieutenant* l : DutyList(d)) ok &= l->SaveWorld(s);
    }
    ok &= PutI32(s, m_Reserve.m_Count);
    for (CPoliceman* p : m_Reserve) ok &= p->SaveWorld(s);
    ok &= SaveLawVehicles(s, m_LooseCars);
    for (auto& list : m_WatchLists) {
        ok &= PutI32(s, list.m_Count);
        for (CWatchRecord* r : list) ok &= r->Save(s);
    }
    return ok;
}

int CPoliceChief::LoadWorld(CBuffer& s) {
    int ok = AllInOrder({LoadWorldVehicles(s), CPerson::LoadWorld(s), GetPos(s, m_StationPos)});
    for (int32_t& v : m_GangAreaPatrols) ok &= GetI32(s, v);
    if (!ok || !LoadCrimeEvents(s, m_CrimeEvents)) return 0;
    for (int d = 0; d < kWorldDutyLists; ++d) {
        const int32_t n = GetLawCount(s, 13);
        if (n < 0) return 0;
        for (int32_t i = 0; i < n && ok; ++i) {
            CPoliceLieutenant* l = new CPoliceLieutenant;
            ok &= LoadKeepingKind(*l, s);
            DutyList(d).AddUnique(l);
        }
        if (!ok) return 0;
    }
    const int32_t n = GetLawCount(s, 13);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        CPoliceman* p = new CPoliceman;
        ok &= LoadKeepingKind(*p, s);
        m_Reserve.AddUnique(p);
    }
    if (!ok || !LoadLawVehicles(s, m_LooseCars)) return 0;
    for (auto& list : m_WatchLists) {
        // A watch record is 15 bytes.
        const int32_t k = GetLawCount(s, 15);
        if (k < 0) return 0;
        for (int32_t i = 0; i < k; ++i) {
            CWatchRecord* r = new CWatchRecord;
            ok &= r->Load(s);
            list.AddUnique(r);
        }
    }
    return ok;
}

int CPoliceChief::SaveWorldRefs(CBuffer& s) {
    int ok = CPerson::SaveWorldRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->SaveWorldRefs(s);
    for (int d = 0; d < kWorldDutyLists; ++d)
        for (CPoliceLieutenant* l : DutyList(d)) ok &= l->SaveWorldRefs(s);
    for (CPoliceman* p : m_Reserve) ok &= p->SaveWorldRefs(s);
    ok &= SaveIds(s, m_Prisoners);
    for (CVehicle* v : m_LooseCars) ok &= v->SaveWorldRefs(s);
    // The areas column by column: the eight of the first column first.
    for (auto& column : m_DistrictPatrols)
        for (CList<CPoliceLieutenant>& list : column) ok &= SaveIdList(s, list);
    for (auto& list : m_WatchLists)
        for (CWatchRecord* r : list) ok &= SaveIdList(s, r->m_Members);
    return ok;
}

int CPoliceChief::LoadWorldRefs(CBuffer& s) {
    int ok = CPerson::LoadWorldRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->LoadWorldRefs(s);
    for (int d = 0; d < kWorldDutyLists; ++d)
        for (CPoliceLieutenant* l : DutyList(d)) ok &= l->LoadWorldRefs(s);
    for (CPoliceman* p : m_Reserve) ok &= p->LoadWorldRefs(s);
    if (!ok || !LoadIds(s, m_Prisoners)) return 0;
    for (CVehicle* v : m_LooseCars) ok &= v->LoadWorldRefs(s);
    for (auto& column : m_DistrictPatrols)
        for (CList<CPoliceLieutenant>& list : column)
            if (!LoadIds(s, list)) return 0;
    for (auto& list : m_WatchLists)
        for (CWatchRecord* r : list)
            if (!LoadIds(s, r->m_Members)) return 0;
    return ok;
}
