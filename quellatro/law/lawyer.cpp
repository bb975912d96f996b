// The lawyer: construction and destruction, his car passed on when he dies, leaves, is taken
// or led away, the week's end with its reports, his references checked again, and his saved
// forms in the saved game and the world file.
#include "law/lawyer.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "law/lawyer_forget.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "persistence/world_file.h"

using namespace mapio;

namespace {

bool Active(const CEntity* e) {
    const uint32_t st = e->GetStatus();
    return st == kAlive || st == kBurning;
}

/// A count that the bytes left can hold at `least` bytes an entry; -1 when they cannot.
int32_t GetCount(CBuffer& s, uint32_t least) {
    int32_t n = 0;
    if (!GetI32(s, n)) return -1;
    if (n <= 0) return 0;
    return uint64_t(n) * least <= savedforms::BytesLeft(s) ? n : -1;
}

/// The vehicle of a saved record: kind 12 a truck, 13 a car; null for any other kind.
CVehicle* MakeVehicle(uint8_t kind) {
    if (kind == 12) return new CTruck;
    if (kind == 13) return new CCar;
    return nullptr;
}

/// The object that now holds the id of a replaced one, when it is alive; null otherwise.
template <class T>
T* Successor(const CEntity* old) {
    T* now = g_pCity ? dynamic_cast<T*>(g_pCity->FindObjectById(old->m_Id)) : nullptr;
    return now && now->IsAlive() ? now : nullptr;
}

}  // namespace

CLawyer::CLawyer() { m_Kind = 27; }

CLawyer::~CLawyer() {
    m_Tasks.DeleteAll();
    m_DoneTasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_Payroll.DeleteAll();
    FreeOrders();
    m_Contacts.Clear();
    // Every way out of the gang passes the car on first; one still held goes with him.
    delete m_pCar;
    m_pCar = nullptr;
}

void CLawyer::FreeOrders() { m_Orders.DeleteAll(); }

void CLawyer::Initialise() {
    CGangMember::Initialise();
    delete m_pTask;
    m_pTask = nullptr;
}

void CLawyer::GiveCarToGang() {
    if (m_pCar && m_pBoss) m_pBoss->m_Vehicles.AddUnique(m_pCar);
    else delete m_pCar;
    m_pCar = nullptr;
}

void CLawyer::GiveUpCar() {
    if (m_pCar && g_pCity) g_pCity->m_DeleteQueue.AddUnique(m_pCar);
    else delete m_pCar;
    m_pCar = nullptr;
}

void CLawyer::TickCar() {
    if (m_pCar) m_pCar->Tick();
}

void CLawyer::RemoveFromWorld() {
    GiveCarToGang();
    CGangMember::RemoveFromWorld();
    FreeOrders();
}

void CLawyer::Die() {
    FreeOrders();
    if (!Active(this)) return;
    if (m_pCar) m_pCar->m_Passengers.Remove(this);
    GiveCarToGang();
    CGangMember::Die();
}

int CLawyer::BeArrested(CPerson* custodian) {
    const int taken = CGangMember::BeArrested(custodian);
    if (taken) GiveUpCar();
    return taken;
}

int CLawyer::JoinPerson(CPerson* person) {
    const int r = CGangMember::JoinPerson(person);
    if (r == 1) GiveUpCar();
    return r;
}

void CLawyer::LeaveGang() {
    GiveCarToGang();
    AddHostility(GetGang(), 64);
    m_pFormerBoss = m_pBoss;
    m_pBoss = nullptr;
    // Without a gang he counts as free for hire again; the former boss records the gang he left.
    m_dwMemberFlags.m_nMemberGang = 15;
    if (g_pCity) g_pCity->m_HirePool.AddUnique(this);
    RemoveFromTile();
    if (m_dwMemberFlags.m_bHeld && g_pCity) g_pCity->OnGangMemberLost(this);
}

void CLawyer::React(CEntity* source, uint8_t code) {
    if (source == this) return;
    if (code == 6) {
        // The car has arrived: out he gets.
        if (CAction* front = FrontStep(); front && front->m_Kind == GOAL_VEHICLE) front->m_Data.m_Vehicle.m_Phase = 3;
        return;
    }
    CPerson::React(source, code);
}

// ---- the week ----

void CLawyer::ReportTask(CTask* task, bool current) {
    if (!task || !m_pBoss) return;
    COrder& o = task->m_Order;
    const bool bribed = o.m_Type == 41 && o.GetStage() == 2;
    if (current) {
        m_pBoss->ReportOrderEvent(&o, o.m_Type == 38 || bribed ? 1 : 2, this, nullptr);
        return;
    }
    if (o.m_Type == 0 || o.m_Type == 13 || o.m_Type == 38) m_pBoss->ReportOrderEvent(&o, 1, this, nullptr);
    else if (o.m_Type == 41) m_pBoss->ReportOrderEvent(&o, bribed ? 1 : 0, this, nullptr);
}

void CLawyer::NewWeek() {
    // The member's week deletes the current task, which is reported after the finished ones.
    CTask* current = m_pTask;
    m_pTask = nullptr;
    CGangMember::NewWeek();
    FreeOrders();
    m_CommittedEffort = 0;
    if (m_pCar && m_pBoss) {
        m_pCar->ParkNear(m_pBoss->m_BasePos);
        m_pCar->ResetAtDestination();
        m_pCar->m_Passengers.Clear();
    }
    if (m_pBoss) {
        for (CTask* t = m_DoneTasks.m_pHead; t; t = t->m_pNext) ReportTask(t, false);
        ReportTask(current, true);
    }
    delete current;
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_DoneTasks.DeleteAll();
}

void CLawyer::ResolveReferences() {
    CGangMember::ResolveReferences();
    for (int more = m_Contacts.First(); more; more = m_Contacts.Next()) {
        CPerson* p = m_Contacts.GetCurrent();
        if (!p || p->IsAlive()) continue;
        const bool replaced = p->GetStatus() == kDeleted;
        m_Contacts.Remove(p);
        if (replaced)
            if (CPerson* now = Successor<CPerson>(p)) m_Contacts.AddUnique(now);
    }
    // Records are walked from a copy: one put back goes to the list's end.
    std::vector<CPayrollRecord*> records;
    for (CPayrollRecord* r : m_Payroll) records.push_back(r);
    for (CPayrollRecord* r : records) {
        CPerson* p = r->m_pPerson;
        if (p && p->IsAlive()) continue;
        m_Payroll.Remove(r);
        CPerson* now = p && p->GetStatus() == kDeleted ? Successor<CPerson>(p) : nullptr;
        if (now) {
            r->m_pPerson = now;
            m_Payroll.AddUnique(r);
        } else {
            delete r;
        }
    }
}

// ---- the saved forms ----

// The saved game and the world file keep the same fields: the member part, the orders and the
// tasks in their own form for each.

int CLawyer::SaveFields(CBuffer& s, bool world) {
    int ok = AllInOrder({world ? CGangMember::SaveWorld(s) : CGangMember::Save(s), PutI32(s, m_CommittedEffort),
                         PutI32(s, m_NextOrderKey), PutI32(s, m_Orders.m_Count)});
    for (CLawyerOrder* o : m_Orders)
        ok &= AllInOrder({PutI32(s, o->m_Key), world ? o->m_Order.SaveWorld(s) : o->m_Order.Save(s)});
    ok &= PutI32(s, m_Payroll.m_Count);
    for (CPayrollRecord* r : m_Payroll) ok &= AllInOrder({PutI32(s, r->m_Fee), PutI32(s, r->m_Underpaid)});
    ok &= AllInOrder({world ? m_DoneTasks.SaveWorld(s) : m_DoneTasks.Save(s), PutI32(s, m_pCar ? 1 : 0)});
    if (m_pCar) ok &= AllInOrder({PutU8(s, m_pCar->m_Kind), world ? m_pCar->SaveWorld(s) : m_pCar->Save(s)});
    return ok;
}

int CLawyer::LoadFields(CBuffer& s, bool world) {
    int ok = AllInOrder({world ? CGangMember::LoadWorld(s) : CGangMember::Load(s), GetI32(s, m_CommittedEffort),
                         GetI32(s, m_NextOrderKey)});
    // Each order and each record takes at least 8 bytes: a count the file cannot hold fails.
    const int32_t orders = ok ? GetCount(s, 8) : -1;
    if (orders < 0) return 0;
    for (int32_t i = 0; i < orders && ok; ++i) {
        auto* o = new CLawyerOrder;
        m_Orders.AddUnique(o);
        ok &= AllInOrder({GetI32(s, o->m_Key), world ? o->m_Order.LoadWorld(s) : o->m_Order.Load(s)});
    }
    const int32_t records = ok ? GetCount(s, 8) : -1;
    if (records < 0) return 0;
    for (int32_t i = 0; i < records && ok; ++i) {
        auto* r = new CPayrollRecord;
        m_Payroll.AddUnique(r);
        ok &= AllInOrder({GetI32(s, r->m_Fee), GetI32(s, r->m_Underpaid)});
    }
    int32_t hasCar = 0;
    ok &= AllInOrder({world ? m_DoneTasks.LoadWorld(s) : m_DoneTasks.Load(s), GetI32(s, hasCar)});
    if (!ok || !hasCar) return ok;
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return 0;
    CVehicle* v = MakeVehicle(kind);
    if (!v) return 0;
    delete m_pCar;
    m_pCar = v;
    return world ? worldfile::LoadKeepingKind(*v, s) : v->Load(s);
}

int CLawyer::SaveRefFields(CBuffer& s, bool world) {
    int ok = AllInOrder({world ? CGangMember::SaveWorldRefs(s) : CGangMember::SaveRefs(s), PutI32(s, m_Contacts.m_Count)});
    for (CPerson* p : m_Contacts) ok &= PutI32(s, p->m_Id);
    for (CLawyerOrder* o : m_Orders) ok &= o->m_Order.SaveRefs(s);
    for (CPayrollRecord* r : m_Payroll) ok &= PutI32(s, r->m_pPerson ? r->m_pPerson->m_Id : -1);
    return AllInOrder({ok, m_DoneTasks.SaveRefs(s)});
}

namespace {

/// The contact ids: only persons (kind 15 and above) are taken.
int LoadContacts(CBuffer& s, CList<CPerson>& contacts) {
    const int32_t n = GetCount(s, 4);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!GetI32(s, id)) return 0;
        CMapObject* o = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
        if (o && o->m_Kind > 14)
            if (CPerson* p = dynamic_cast<CPerson*>(o)) contacts.AddUnique(p);
    }
    return 1;
}

/// Each record's person as a bare id; an id nobody has leaves the record without one.
int LoadPayrollPersons(CBuffer& s, CList<CPayrollRecord>& payroll) {
    int ok = 1;
    for (CPayrollRecord* r : payroll) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        r->m_pPerson = ok && g_pCity ? AsPerson(g_pCity->FindObjectById(id)) : nullptr;
    }
    return ok;
}

}  // namespace

int CLawyer::LoadRefFields(CBuffer& s, bool world) {
    int ok = AllInOrder({world ? CGangMember::LoadWorldRefs(s) : CGangMember::LoadRefs(s), LoadContacts(s, m_Contacts)});
    for (CLawyerOrder* o : m_Orders) ok &= o->m_Order.LoadRefs(s);
    ok &= LoadPayrollPersons(s, m_Payroll);
    return AllInOrder({ok, m_DoneTasks.LoadRefs(s)});
}

int CLawyer::Save(CBuffer& s) { return SaveFields(s, false); }
int CLawyer::Load(CBuffer& s) { return LoadFields(s, false); }
int CLawyer::SaveRefs(CBuffer& s) { return SaveRefFields(s, false); }
int CLawyer::LoadRefs(CBuffer& s) { return LoadRefFields(s, false); }
int CLawyer::SaveWorld(CBuffer& s) { return SaveFields(s, true); }
int CLawyer::LoadWorld(CBuffer& s) { return LoadFields(s, true); }
int CLawyer::SaveWorldRefs(CBuffer& s) { return SaveRefFields(s, true); }
int CLawyer::LoadWorldRefs(CBuffer& s) { return LoadRefFields(s, true); }

// ---- the persons the FBI purges ----

void LawyerForgetPerson(CPerson* person) {
    if (!person || !g_pCity) return;
    for (CGangLeader* g : g_pCity->m_Gangs)
        if (CLawyer* l = g ? AsLawyer(g->m_pLawyer) : nullptr) l->ForgetPerson(person);
}

void LawyerForgetPerson(CGangMember* lawyer, CMapObject* person) {
    CLawyer* l = AsLawyer(lawyer);
    if (auto* p = dynamic_cast<CPerson*>(person); l && p) l->ForgetPerson(p);
}
