// The police investigator's end of week: the prisoner delivered, the car given up, the oldest
// task taken back, and by the duty either another week on it or back to the ranks; a case under
// investigation is worked one step. Also the gang's offer to an investigator.
#include <algorithm>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "law/officials.h"
#include "movement/vehicle.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "weekly/last_week_report.h"

namespace {

bool IsLawKind(const CEntity* e) { return e && e->m_Kind >= 17 && e->m_Kind <= 20; }

// A person with a case goes to the station's prisoners; one without is let go.
void Deliver(CPoliceChief* chief, CPerson* p) {
    if (!chief || !p) return;
    CCrimeEvent* e = chief->FindCaseOfPerson(p->m_Id);
    if (!e) return;
    chief->m_Prisoners.AddUnique(p);
    // A prisoner is held, a follower who walked in beside his party's leader too.
    if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_bHeld = 1;
    if (g_pLastWeekReport) g_pLastWeekReport->AddArrest(p->m_Id, e);
    p->SetPosition(chief->m_StationPos);
}

}  // namespace

void PushFrontWalk(CActionQueue& q, const CMapPos& from, const CMapPos& to) {
    CActionQueue walk;
    walk.PlanWalk(from, to, 0, 0);
    std::vector<CAction*> legs;
    while (CAction* a = walk.PopFront()) legs.push_back(a);
    for (auto it = legs.rbegin(); it != legs.rend(); ++it) q.PushFront(*it);
}

void CPoliceLieutenant::NewWeek() {
    CPoliceChief* chief = m_pChief;
    // 1.
    m_PendingEvents.RemoveAll();
    // 2.
    if (CPerson* p = m_pPrisoner) {
        delete p->m_pTask;
        p->m_pTask = nullptr;
        if (auto* accountant = dynamic_cast<CAccountant*>(p)) accountant->m_pVehicle = nullptr;
        if (auto* g = dynamic_cast<CGangster*>(p)) {
            std::vector<CGangMember*> followers;
            for (CGangMember* f : g->m_Followers) followers.push_back(f);
            for (CGangMember* f : followers) Deliver(chief, f);
        }
        Deliver(chief, p);
        m_pPrisoner = nullptr;
    }
    // 3.
    if (m_pCar) {
        m_pCar->m_Passengers.RemoveAll();
        m_pCar->RemoveFromWorld();
        m_pCar = nullptr;
    }
    // 4.
    if (CTask* oldest = m_SuspendedTasks.m_pTail) {
        delete m_pTask;
        m_SuspendedTasks.Remove(oldest);
        m_SuspendedTasks.DeleteAll();
        oldest->m_Order.SetStage(0);
        m_pTask = oldest;
    }
    auto breakUpSquad = [this, chief] {
        while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
            m->NewWeek();
            m_Squad.Remove(m);
            if (chief) chief->m_Reserve.AddUnique(m);
            m->m_pLeader = nullptr;
        }
    };
    // 8. and 9.: back to the ranks, the squad (if any is left) with him.
    auto demote = [this, chief, &breakUpSquad](bool policemansWeek) {
        if (policemansWeek) CPoliceman::NewWeek();
        m_pCrimeEvent = nullptr;
        delete m_pTask;
        m_pTask = nullptr;
        breakUpSquad();
        if (chief) {
            chief->DemoteToReserve(this);
        } else {
            RemoveFromWorld();
        }
    };
    // 5.
    if (!m_pTask || !IsAlive()) {
        demote(true);
        return;
    }
    // 6.
    COrder& order = m_pTask->m_Order;
    order.SetStage(0);
    m_pTask->m_Steps.Clear();
    switch (order.m_Type) {
        case 1:
            CPoliceman::NewWeek();
            order.SetStage(0);
            order.m_Flags &= ~ORDER_DONE;
            for (CPoliceman* m : m_Squad) m->NewWeek();
            SetPosition(order.m_TargetPos);
            return;
        case 14:
            CPoliceman::NewWeek();
            if (chief && ListContains(chief->m_PatrolUnits, this)) {
                for (CPoliceman* m : m_Squad) m->NewWeek();
                MoveToRandomBlock(order.m_Area);
                return;
            }
            // A backup squad lasts one week.
            if (chief) chief->m_BackupSquads.Remove(this);
            demote(false);
            return;
        case 33:
            CPoliceman::NewWeek();
            breakUpSquad();
            break;
        default:
            demote(true);
            return;
    }
    // 7.
    CCrimeEvent* e = m_pCrimeEvent;
    if (!e) {
        demote(false);
        return;
    }
    if (e->m_pInvestigator != this) e->Drop();
    if (e->GetStatus() != Dropped) {
        const CGangMember* first = e->GetPerp(0);
        const int g = first ? first->GetGang() : 15;
        if (IsOnPayroll(g)) {
            CrimeTrace("%6d Dropped a crime event. investigator on payroll\r\n", e->m_Id);
            e->Drop();
        } else {
            const int s = m_Skill / 4;
            for (int i = 0; i < e->m_WitnessCount; ++i) {
                CPerson* w = e->GetWitness(i);
                if (!w) continue;
                const int v = w->GetHostility(g) - w->GetFavour(g) + s;
                if (v > 0) {
                    e->RemoveWitness(w);
                    e->m_Evidence = e->m_Evidence * 20 / 100;
                }
            }
            bool solved = false;
            if (e->m_WitnessCount >= 1 && static_cast<int>(GameRandom() % 50) + m_Skill + e->m_Evidence > 300) {
                solved = true;
                CrimeTrace("%6d Crime solved\r\n", e->m_Id);
                HOST_LOG("law", Debug, "police investigator %d solves crime %d", static_cast<int>(m_Id),
                         static_cast<int>(e->m_Id));
                e->SetStatus(Solved);
                // A solved killing of an officer counts four more against each killer; the
                // count stops at its top rather than wrapping round to a clean record.
                if (e->m_Kind == 26 && IsLawKind(e->GetTarget()))
                    for (int i = 0; i < e->m_PerpCount; ++i)
                        if (CGangMember* m = e->GetPerp(i)) m->SetOffences(std::min(31, m->GetOffences() + 4));
                e->ResetWeeksLeft();
                m_pCrimeEvent = nullptr;
            }
            if (!solved && e->m_WeeksLeft == 0) {
                CrimeTrace("%6d Dropped a crime event, no more time for investigation\r\n", e->m_Id);
                e->Drop();
            }
        }
    }
    if (m_pCrimeEvent && e->GetStatus() != Dropped) return;
    demote(false);
}

int CPoliceLieutenant::Approach(CGangMember* member, CSpiralWalk* meeting) {
    if (!member) return 0;
    const int g = member->GetGang();
    const int d = GetHostility(g) - GetFavour(g);
    if (d > member->m_bIntelligence) {
        AddHostility(g, 16);
        return 0;
    }
    if (m_pCrimeEvent && m_pCrimeEvent->HasPerpetratorOfGang(g)) {
        CrimeTrace("%6d Dropped a crime event, investigator bribed/employed\r\n", m_pCrimeEvent->m_Id);
        m_pCrimeEvent->Drop();
    }
    // Each of the squad walks to its own point of the meeting place, waits beside the person
    // and walks back.
    auto meet = [meeting, member](CPerson* p) {
        CActionQueue& q = p->m_pTask->m_Steps;
        if (meeting) {
            CMapPos point;
            meeting->Next(point);
            const CMapPos home = p->m_Pos;
            PushFrontWalk(q, point, home);
            q.PushFrontWaitFor(0, 12000, member);
            PushFrontWalk(q, home, point);
        } else {
            q.PushFrontWait(0, 12000);
        }
    };
    EnsureTask();
    meet(this);
    for (CPoliceman* m : m_Squad)
        if (m->m_pTask) {
            meet(m);
            m->UpdateAnimation();
        }
    UpdateAnimation();
    return 1;
}
