// The police chief's end of week: back to the station, attitudes, loose cars, every policeman's
// week, the prisoners, the force topped up, the watch records tidied, crime events merged,
// evaluated and deleted, and then every duty planned afresh for the coming week.
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/officials.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "shell/game_constants.h"

namespace {

// Settles the police week in a fixed order. Leaders, reserve and prisoners are dealt with before
// new men are recruited, and crime events are merged and deleted before duties are planned, so
// each step works on what the earlier ones left. Lists that may lose elements on the way are
// walked through Snapshot, which copies the pointers first. MakeLeader and DemoteToReserve change
// a man's class by building a new object and removing the old one, so pointers to the old object
// must not be kept.
template <class T>
std::vector<T*> Snapshot(CList<T>& list) {
    std::vector<T*> out;
    out.reserve(static_cast<size_t>(list.m_Count));
    for (T* e : list) out.push_back(e);
    return out;
}

bool IsLawKind(const CEntity* e) { return e && e->m_Kind >= 17 && e->m_Kind <= 20; }

// The events compared in the merging of duplicates.
bool IsDuplicate(const CCrimeEvent& e, const CCrimeEvent& k) {
    if (k.m_Id == e.m_Id || k.m_Kind != e.m_Kind || k.GetTarget() != e.GetTarget() || k.m_PerpCount != e.m_PerpCount)
        return false;
    // Perpetrators are compared place by place, so the same people in another order are no
    // duplicate. The equal counts tested above make every index good for both events.
    for (int i = 0; i < e.m_PerpCount; ++i)
        if (e.GetPerp(i) != k.GetPerp(i)) return false;
    return true;
}

}  // namespace

CVehicle* CPoliceChief::NewPoliceCar() {
    auto* car = new CCar;
    car->SetModel(2);
    car->ParkNear(m_StationPos);
    car->m_Flags |= 4;
    return car;
}

CPoliceman* CPoliceChief::Recruit() {
    auto* officer = new CPoliceman;
    officer->Initialise();
    officer->SetPosition(m_StationPos);
    officer->m_HomeX = static_cast<uint8_t>(m_StationPos.m_X);
    officer->m_HomeY = static_cast<uint8_t>(m_StationPos.m_Y);
    m_Reserve.AddUnique(officer);
    // Without this link LeaveAgency could not take him off the reserve when he dies.
    officer->m_pChief = this;
    return officer;
}

CPoliceLieutenant* CPoliceChief::MakeLeader(CPoliceman* p, CList<CPoliceLieutenant>& duty) {
    m_Reserve.Remove(p);
    auto* l = new CPoliceLieutenant;
    l->Assign(*p, 4);
    delete l->m_pTask;
    // Neither the policeman's task nor his suspended ones survive the promotion; the leader waits
    // for an order of his own.
    l->m_pTask = nullptr;
    l->m_SuspendedTasks.DeleteAll();
    l->m_pChief = this;
    const CMapPos at = p->m_Pos;
    p->RemoveFromWorld();
    // The copy takes the policeman's place on the map.
    l->CPerson::SetPosition(at);
    duty.AddUnique(l);
    return l;
}

void CPoliceChief::TakeOffDuty(CPoliceLieutenant* leader) {
    for (CList<CPoliceLieutenant>* list : {&m_Investigators, &m_GuardSquads, &m_PatrolUnits, &m_BackupSquads, &m_PostedSquads})
        list->Remove(leader);
}

CPoliceman* CPoliceChief::DemoteToReserve(CPoliceLieutenant* leader) {
    auto* p = new CPoliceman;
    p->Assign(*leader, 5);
    p->m_pLeader = nullptr;
    p->m_pChief = this;
    const CMapPos at = leader->m_Pos;
    TakeOffDuty(leader);
    leader->RemoveFromWorld();
    p->SetPosition(at);
    m_Reserve.AddUnique(p);
    return p;
}

void CPoliceChief::NewWeek() {
    // 1.
    SetPosition(m_StationPos);
    // 2.
    ForEachStaff([this](CPerson* p) {
        // A quarter of the chief's view is mixed in: own 100 and chief's 20 give (300 + 20) / 4 =
        // 80.
        for (int g = 0; g < 4; ++g) p->SetHostility(g, (3 * p->GetHostility(g) + GetHostility(g)) / 4);
    });
    // 3.
    for (CVehicle* car : Snapshot(m_LooseCars)) {
        car->ParkNear(m_StationPos);
        car->ResetAtDestination();
        car->m_Passengers.RemoveAll();
        m_LooseCars.Remove(car);
        car->RemoveFromWorld();
    }
    // 4. A leader may leave its list in its own week: the lists are walked as they began.
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : Snapshot(DutyList(i))) l->NewWeek();
    // 5.
    for (CPoliceman* p : Snapshot(m_Reserve)) {
        p->NewWeek();
        p->m_pLeader = nullptr;
        // Tested after his own week, which may have changed his state.
        if (p->GetStatus() != kAlive) {
            m_Reserve.Remove(p);
            if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(p);
        }
    }
    // 6.
    for (CPerson* p : Snapshot(m_Prisoners)) {
        delete p->m_pTask;
        p->m_pTask = nullptr;
        auto* accountant = dynamic_cast<CAccountant*>(p);
        if (accountant) accountant->m_pVehicle = nullptr;
        CGangMember* member = AsGangMember(p);
        const bool wanted = member && member->m_dwMemberFlags.m_bWanted;
        if (wanted && accountant) {
            // One case at a time: a new one only while no case names him already.
            if (accountant->HasLedgerEntries() && !FindCaseOfPerson(p->m_Id)) {
                CCrimeEvent* e = CreateCrimeEvent(37);
                e->AddPerpetrator(accountant);
                const int weight = g_pCity ? g_pCity->m_CrimeKinds[37].m_bEventWeight : 0;
                // Evidence grows with the weeks in the ledger: three weeks at a weight of 20 make
                // 60. Without a city the weight, and so the evidence, is 0.
                e->m_Evidence = accountant->CountLedgerWeeks() * weight;
                // The case is placed at his boss's base or, with no boss, at his home tile.
                if (accountant->m_pBoss) {
                    e->m_Pos = accountant->m_pBoss->m_BasePos;
                } else {
                    e->m_Pos = CMapPos();
                    e->m_Pos.m_X = accountant->m_HomeX;
                    e->m_Pos.m_Y = accountant->m_HomeY;
                }
                e->SetStatus(Solved);
            }
            p->SetPosition(m_StationPos);
            // Skipping the removal below is what keeps him a prisoner.
            continue;
        }
        if (wanted && FindCaseOfPerson(p->m_Id)) {
            p->SetPosition(m_StationPos);
            continue;
        }
        if (member) {
            member->m_dwMemberFlags.m_bWanted = 0;
            // The held flag keeps the police from taking him as a target, so it has to go with his
            // release.
            member->m_dwMemberFlags.m_bHeld = 0;
        }
        if (member && member->m_pBoss)
            p->SetPosition(member->m_pBoss->m_BasePos);
        else if (auto* leader = dynamic_cast<CGangLeader*>(p))
            p->SetPosition(leader->m_BasePos);
        m_Prisoners.Remove(p);
    }
    // 7.
    for (int n = GameConstant(9) - CountStaff(); n > 0; --n) Recruit();
    // 8.
    auto tidy = [](CList<CWatchRecord>* list) {
        if (!list) return;
        // A record stays even when its last living member is gone; only those no longer alive
        // leave it.
        for (CWatchRecord* r : *list)
            for (CPoliceLieutenant* m : Snapshot(r->m_Members))
                if (m->GetStatus() != kAlive) r->m_Members.Remove(m);
    };
    for (int t = 0; t < 150; ++t) tidy(GetWatchList(3, t));
    for (int t = 0; t < 14; ++t) tidy(GetWatchList(8, t));
    // 9.
    auto remove = [this](CCrimeEvent* e, const char* line) {
        // Unlinked and traced while the event still exists, since the line prints its id.
        m_CrimeEvents.Remove(e);
        CrimeTrace(line, e->m_Id);
    };
    for (CCrimeEvent* e : Snapshot(m_CrimeEvents)) {
        switch (e->GetStatus()) {
            case Pending: {
                CCrimeEvent* twin = nullptr;
                // The live list is searched, not the snapshot, so events already deleted in this
                // pass are no longer matched. Of three equal pending events the first two go and
                // the third is evaluated.
                for (CCrimeEvent* k : m_CrimeEvents)
                    if (IsDuplicate(*e, *k)) {
                        twin = k;
                        break;
                    }
                if (!twin) {
                    e->EvaluateWeek();
                    break;
                }
                remove(e, "%6d Duplicate crime deleted\r\n");
                // Release is left out here: the remaining twin still names the same perpetrators.
                e->Destroy();
                delete e;
                break;
            }
            case Dropped:
                // With 2 weeks left it survives two more calls, going to 1 and 0, and is deleted
                // on the third.
                if (e->m_WeeksLeft > 0) {
                    --e->m_WeeksLeft;
                    break;
                }
                [[fallthrough]];
            case WaitingDeletion: {
                remove(e, "%6d Crime deleted\r\n");
                // A finished case of a killed officer takes one off each killer's count; the
                // release that follows lets go of the perpetrators.
                if (e->m_Kind == 26 && IsLawKind(e->GetTarget()))
                    for (int i = 0; i < e->m_PerpCount; ++i)
                        if (CGangMember* m = e->GetPerp(i); m && m->GetOffences() > 0) m->SetOffences(m->GetOffences() - 1);
                e->Release();
                e->Destroy();
                delete e;
                break;
            }
            default:
                e->EvaluateWeek();
                break;
        }
    }
    // 10.
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) l->ResumeOldestTask();
    // 11.
    PlanWatchedBuildings();
    // Planning comes last, so it meets the events that survived step 9 and the tasks kept in step
    // 10.
    AssignInvestigators();
    FormBackupSquads();
    PlanDistrictPatrols();
}
