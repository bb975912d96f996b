// The gang's membership, lookups, hierarchy-wide changes, target trackers, weekly tax and its
// per-tick vehicle step.
#include "ai/gang_leader.h"

#include "city/city.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "people/task.h"

CGangLeader::CGangLeader() : m_GangKey(NewGangKey()) { m_Kind = 30; }

CGangLeader::~CGangLeader() {
    m_Trackers.DeleteAll();
    delete m_pAccountant;
    delete m_pLawyer;
}

void CGangLeader::Relay(int32_t a, int32_t b) {
    if (m_pAccountant) m_pAccountant->Relay(a, b);
    if (m_pLawyer) m_pLawyer->Relay(a, b);
    for (CLieutenant* l : m_Lieutenants)
        if (l) l->Relay(a, b);
}

void CGangLeader::AttachMember(CGangMember* person) {
    if (!person) return;
    person->m_pBoss = this;
    person->m_dwMemberFlags.m_nMemberGang = m_GangNumber & 15u;
    person->SetGang(m_GangNumber);
    person->ResetWageDemand();
    if (person->m_Kind == 26)
        if (auto* a = dynamic_cast<CAccountant*>(person)) a->ClearLedger();
}

int CGangLeader::RemovePerson(CGangMember* person) {
    if (!person) return 0;
    int found = 0;
    if (m_pAccountant == person) {
        m_pAccountant = nullptr;
        found = 1;
    }
    if (m_pLawyer == person) {
        m_pLawyer = nullptr;
        found = 1;
    }
    found |= m_Members.Remove(person);
    found |= m_Members2.Remove(person);
    if (person->m_Kind == 28 || person->m_Kind == 31)
        if (auto* g = dynamic_cast<CGangster*>(person)) found |= m_Gangsters.Remove(g);
    if (person->m_Kind == 31)
        if (auto* l = dynamic_cast<CLieutenant*>(person)) {
            found |= m_Lieutenants.Remove(l);
            found |= m_Lieutenants2.Remove(l);
        }
    for (CLieutenant* l : m_Lieutenants) {
        if (!l) continue;
        found |= l->m_Team.Remove(person);
        if (auto* g = dynamic_cast<CGangster*>(person)) found |= l->m_Crew.Remove(g);
    }
    return found ? 1 : 0;
}

int CGangLeader::RemoveMember(CGangMember* member) {
    if (!member) return 0;
    // Matched by id: the object in the gang may be a copy of the one asked about.
    std::vector<CGangMember*> members;
    CollectMembers(members);
    CGangMember* held = nullptr;
    for (CGangMember* m : members)
        if (m && m->m_Id == member->m_Id) held = m;
    if (!held) return 0;
    if (held->m_dwMemberFlags.m_bEstablished) AddContentmentToAll(-2);
    return RemovePerson(held);
}

CMapObject* CGangLeader::FindById(int32_t id) {
    if (m_Id == id) return this;
    std::vector<CGangMember*> members;
    CollectMembers(members);
    for (CGangMember* m : members)
        if (m && m->m_Id == id) return m;
    for (CVehicle* v : m_Vehicles)
        if (v && MapObjectId(v) == id) return v;
    return nullptr;
}

void CGangLeader::CollectMembers(std::vector<CGangMember*>& out) {
    auto add = [&out](CGangMember* m) {
        if (!m) return;
        for (CGangMember* seen : out)
            if (seen == m) return;
        out.push_back(m);
    };
    add(m_pAccountant);
    add(m_pLawyer);
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            add(l);
            if (!l) continue;
            for (CGangMember* m : l->m_Team) add(m);
            for (CGangster* g : l->m_Crew) {
                add(g);
                if (g)
                    for (CGangMember* f : g->m_Followers) add(f);
            }
        }
    for (CGangster* g : m_Gangsters) {
        add(g);
        if (g)
            for (CGangMember* f : g->m_Followers) add(f);
    }
    for (CGangMember* m : m_Members) add(m);
    for (CGangMember* m : m_Members2) add(m);
}

void CGangLeader::AddHostilityToAll(int g, int delta) {
    std::vector<CGangMember*> members;
    CollectMembers(members);
    for (CGangMember* m : members) m->AddHostility(g, static_cast<int16_t>(delta));
}

void CGangLeader::AddContentmentToAll(int delta) {
    std::vector<CGangMember*> members;
    CollectMembers(members);
    for (CGangMember* m : members) m->AddLoyalty(delta);
}

int CGangLeader::CloseTargetTracker(CGangMember* person) {
    for (CTargetTracker* t : m_Trackers) {
        if (!t || t->m_pTarget != person) continue;
        t->Close();
        m_Trackers.Remove(t);
        delete t;
        return 1;
    }
    return 0;
}

void CGangLeader::PruneTrackers() {
    for (int more = m_Trackers.First(); more; more = m_Trackers.Next()) {
        CTargetTracker* t = m_Trackers.GetCurrent();
        if (!t) continue;
        t->PruneReferences();
        if (!t->m_pTarget) {
            m_Trackers.Remove(t);
            delete t;
        }
    }
}

void CGangLeader::ReportOrderEvent(COrder* order, int result, CPerson* person, CPerson*) {
    if (!order || !(order->m_Flags & (1u << 5))) return;
    m_OrderEvents.push_back({order->m_Type, result, person});
}

int32_t CGangLeader::PayWeeklyTax(int32_t profit) {
    int32_t tax = profit >= 0 ? static_cast<int32_t>(static_cast<int64_t>(profit) * 20 / 100) : 0;
    if (m_pAccountant) {
        const bool computer = g_pNetSession && g_pNetSession->IsComputerGang(m_GangNumber);
        if (computer || m_pAccountant->m_bEvadesForAi) tax -= m_pAccountant->RecordTaxSaving(tax);
    }
    m_Cash -= tax;
    for (CTargetTracker* t : m_Trackers) {
        if (!t) continue;
        t->NewWeek();
        if (!IsJailed()) t->TryToMakeTalk();
    }
    return tax;
}

void CGangLeader::TickVehicles() {
    if (m_pAccountant) m_pAccountant->TickVehicle();
}

CPerson* CGangLeader::GiveOrderToSelection(CList<CPerson>& selection, COrder* order) {
    if (!order) return nullptr;
    CPerson* last = nullptr;
    int32_t persons = 0;
    for (CPerson* p : selection) {
        if (!p) continue;
        p->EnsureTask();
        if (!p->m_pTask) continue;
        p->m_pTask->SetOrder(*order);
        last = p;
        ++persons;
    }
    m_OrdersGiven.push_back({order->m_Type, order->m_Flags, persons});
    return last;
}
