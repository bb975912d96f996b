#include "gang/gangster.h"

#include "ai/gang_leader.h"
#include "map/entity.h"
#include "map/list_walk.h"
#include "movement/vehicle.h"
#include "people/action.h"

void CGangster::AssignFrom(const CGangMember& m) {
    CopyHoodFields(m);
    if (const auto* g = dynamic_cast<const CGangster*>(&m)) {
        m_WeekTakings = g->m_WeekTakings;
        m_LastTakings = g->m_LastTakings;
        m_LastSkim = g->m_LastSkim;
        m_Bonus = g->m_Bonus;
        m_GangsterFlags = g->m_GangsterFlags;
        m_pCar = g->m_pCar;
    }
    // A gangster is nobody's crew member.
    m_pCrewLeader = nullptr;
    m_Kind = 28;
    ResetAttitudes();
}

void CGangster::ReplaceTask(const CTask& task) {
    if (!m_pTask) m_pTask = new CTask;
    *m_pTask = task;
}

void CGangster::DropTask() {
    delete m_pTask;
    m_pTask = m_Tasks.PopFront();
    UpdateAnimation();
}

void CGangster::BreakOffTask() {
    if (!m_pTask) return;
    m_pTask->m_Steps.Clear();
    m_pTask->m_bPlanned = 0;
    UpdateAnimation();
}

void CGangster::EndResumeTask() {
    if (m_pTask && m_pTask->m_Order.m_Type == 30) DropTask();
}

void CGangster::BreakOffIfActing() {
    if (IsAlive()) BreakOffTask();
}

void CLieutenant::Relay(int32_t a, int32_t b) {
    for (CGangster* g : m_Crew)
        if (g) g->Relay(a, b);
}

void CLieutenant::AssignFrom(const CGangMember& m) {
    CGangster::AssignFrom(m);
    m_pTeamLeader = this;
    m_Kind = 31;
}

CMapObject* CGangster::FindById(int32_t id) {
    if (m_Id == id) return this;
    for (CGangMember* m : m_Followers)
        if (m && m->m_Id == id) return m;
    return nullptr;
}

namespace {

/// The front step when it is a close-combat step.
CCloseCombatGoal* FightOf(CPerson* p) {
    CAction* a = p ? p->FrontStep() : nullptr;
    return a && a->m_Kind == GOAL_CLOSE_COMBAT ? &a->m_Data.m_Combat : nullptr;
}

/// The active opponent of a close-combat step.
CPerson* ActiveOpponent(CPerson* p) {
    CCloseCombatGoal* c = FightOf(p);
    CPerson* o = c ? AsPerson(c->m_pPartner) : nullptr;
    return o && o->IsAlive() ? o : nullptr;
}

}  // namespace

CPerson* CGangster::FindUnpairedOpponent() {
    CPerson* enemy = IsInCloseCombat() ? ActiveOpponent(this) : nullptr;
    for (CGangMember* f : m_Followers) {
        if (enemy) break;
        enemy = ActiveOpponent(f);
    }
    if (!enemy) return nullptr;
    CGangster* leader = nullptr;
    if (enemy->m_Kind == 28) {
        leader = AsGangster(enemy);
    } else if (enemy->m_Kind == 29) {
        leader = AsHood(enemy)->m_pCrewLeader;
    } else if (enemy->m_Kind == 31) {
        auto* l = static_cast<CLieutenant*>(AsGangster(enemy));
        leader = l && l->m_pTeamLeader == l ? l : (l ? l->m_pCrewLeader : nullptr);
    }
    if (!leader || !leader->IsInCloseCombat() || !leader->m_pTask) return nullptr;
    CCloseCombatGoal* own = FightOf(leader);
    if (!own) return nullptr;
    if (!own->m_pPartner) return leader;
    for (CGangMember* f : leader->m_Followers)
        if (CCloseCombatGoal* c = FightOf(f); c && !c->m_pPartner) return f;
    return nullptr;
}

void CGangster::SetOut() {
    if (!m_pTask) return;
    const CMapPos target = m_pTask->m_Order.m_TargetPos;
    WalkTo(target);
    for (CGangMember* m : m_Followers)
        if (m) m->WalkTo(target);
}

CMapObject* CLieutenant::FindById(int32_t id) {
    if (CMapObject* o = CGangster::FindById(id)) return o;
    for (CGangster* g : m_Crew)
        if (CMapObject* o = g ? g->FindById(id) : nullptr) return o;
    for (CList<CGangMember>* list : {&m_Team, &m_Posted})
        for (CGangMember* m : *list)
            if (m && m->m_Id == id) return m;
    for (CVehicle* v : m_Vehicles)
        if (v && v->m_Id == id) return v;
    return nullptr;
}

int CLieutenant::RemoveTeamMember(CGangMember* person) {
    if (!person) return 0;
    return (m_Team.Remove(person) | m_Posted.Remove(person) | m_Followers.Remove(person)) ? 1 : 0;
}

int CLieutenant::RemoveMemberById(CGangMember* person) {
    if (!person) return 0;
    const int32_t id = person->m_Id;
    auto leave = [](CGangMember* m) {
        if (CHood* h = AsHood(m)) h->m_pTeamLeader = nullptr, h->m_pCrewLeader = nullptr;
        m->LeaveGang();
        return 1;
    };
    for (CList<CGangMember>* list : {&m_Followers, &m_Team, &m_Posted})
        for (CGangMember* m : *list)
            if (m && m->m_Id == id) {
                list->Remove(m);
                return leave(m);
            }
    for (CGangster* g : m_Crew) {
        if (!g) continue;
        if (g->m_Id == id) {
            m_Crew.Remove(g);
            return leave(g);
        }
        for (CGangMember* m : g->m_Followers)
            if (m && m->m_Id == id) {
                g->m_Followers.Remove(m);
                return leave(m);
            }
    }
    return 0;
}

int CLieutenant::RemoveDeadPerson(CGangMember* person) {
    if (!person) return 0;
    if (m_Followers.Remove(person) || m_Team.Remove(person) || m_Posted.Remove(person)) return 1;
    if (CGangster* g = AsGangster(person); g && m_Crew.Remove(g)) return 1;
    for (CGangster* g : m_Crew)
        if (g && g->m_Followers.Remove(person)) return 1;
    return 0;
}

void CLieutenant::Disband() {
    CGangLeader* gang = m_pBoss;
    auto toHoods = [gang](CGangMember* m, CList<CGangMember>* into) {
        if (CHood* h = AsHood(m)) h->m_pTeamLeader = nullptr, h->m_pCrewLeader = nullptr;
        if (gang) into->AddUnique(m);
    };
    for (CGangMember* m : m_Followers)
        if (m) toHoods(m, gang ? &gang->m_Members : nullptr);
    for (CGangMember* m : m_Team)
        if (m) toHoods(m, gang ? &gang->m_Members : nullptr);
    for (CGangMember* m : m_Posted)
        if (m) toHoods(m, gang ? &gang->m_Members2 : nullptr);
    for (CGangster* g : m_Crew) {
        if (!g) continue;
        for (CGangMember* m : g->m_Followers)
            if (m) toHoods(m, gang ? &gang->m_Members : nullptr);
        g->m_Followers.Clear();
        // The crew leader is a hood again: a new object of the same id takes his place.
        auto* h = new CHood;
        h->AssignFrom(*g);
        h->m_pTeamLeader = nullptr;
        h->m_pCrewLeader = nullptr;
        toHoods(h, gang ? &gang->m_Members : nullptr);
        const CMapPos at = g->m_Pos;
        g->RemoveFromWorld();
        g->SetStatus(kDeleted);
        h->SetPosition(at);
    }
    if (gang)
        for (CVehicle* v : m_Vehicles) gang->m_Vehicles.AddUnique(v);
    m_Followers.Clear();
    m_Team.Clear();
    m_Posted.Clear();
    m_Crew.Clear();
    m_Vehicles.Clear();
}

void CLieutenant::Leave() {
    Disband();
    RemoveFromWorld();
}
