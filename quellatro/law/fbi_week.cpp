// The FBI's week: the head's weekly pass (vehicles home, investigators' weeks, custody, the
// crime events), the suspicion each gang's money draws, the alert countdowns and the crime
// events that the premises of an illegal business report.
#include <cmath>
#include <cstdio>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/files.h"
#include "law/fbi.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "shell/session.h"

namespace {

// Settles the FBI head's affairs from week to week. NewWeek takes his vehicles, staff, prisoners
// and crime events in a fixed order, and walks copies of the lists where the work may take entries
// out of them. UpdateSuspicion turns a gang's illegal and legal income into suspicion, which past
// a threshold raises the gang's prosecution. UpdateAlerts rolls two weeks of alert counts into a
// countdown for each gang, and ReportBusinessCrime files events that SettleCrimeEvents later
// weighs, merges or deletes.
template <class T>
std::vector<T*> Snapshot(CList<T>& list) {
    std::vector<T*> all;
    for (T* o : list) all.push_back(o);
    return all;
}

// The suspicion lines carry two numbers; the crime lines' writer takes one.
void TraceTwo(const char* format, int32_t a, int32_t b) {
    if (!DiagnosticSwitch) return;
    char line[160];
    const int n = std::snprintf(line, sizeof line, format, a, b);
    if (n <= 0) return;
    // snprintf returns the length it wanted, so a longer line is cut here to the 159 characters
    // that fit.
    if (auto f = host::openFile("EventLog.txt", host::OpenMode::AppendRead))
        f->write(line, static_cast<size_t>(n < static_cast<int>(sizeof line) ? n : static_cast<int>(sizeof line) - 1));
}

int InitialEvidence(int kind) {
    return g_pCity && kind >= 0 && kind < kCrimeKindCount ? g_pCity->m_CrimeKinds[kind].m_bEventWeight : 0;
}

bool SameEvent(const CCrimeEvent& e, const CCrimeEvent& k) {
    // Perpetrators are compared slot by slot, so the same people entered in another order make a
    // different event. The id test keeps an event from matching itself.
    if (k.m_Id == e.m_Id || k.m_Kind != e.m_Kind || k.GetTarget() != e.GetTarget() || k.m_PerpCount != e.m_PerpCount ||
        !(k.m_Pos == e.m_Pos))
        return false;
    for (int i = 0; i < e.m_PerpCount; ++i)
        if (k.GetPerp(i) != e.GetPerp(i)) return false;
    return true;
}

bool IsWanted(const CPerson* p) {
    const CGangMember* m = AsGangMember(const_cast<CPerson*>(p));
    return m && m->m_dwMemberFlags.m_bWanted;
}

}  // namespace

int32_t FbiSuspicionRise(int32_t illegal, int32_t h, int32_t a) {
    // The caller must pass h above zero. With illegal 4000, h 100 and a 50, q is 40, the offset
    // 15.88 and the rise 48.24, cut to 48.
    const int32_t q = illegal / h;
    // Plain double arithmetic with no fused operations (the build forbids contraction): the
    // same bits on every machine.
    const double offset = static_cast<double>(a) * 0.12 + 9.88;
    const double rise = std::trunc((static_cast<double>(q) - offset) * 2.0);
    return rise < 0 ? 0 : rise > 255 ? 255 : static_cast<int32_t>(rise);
}

void CFbiHead::NewWeek() {
    // 1.
    SetPosition(m_HeadquartersPos);
    // 2.
    for (CVehicle* v : Snapshot(m_LooseVehicles)) {
        v->ParkNear(m_HeadquartersPos);
        v->ResetAtDestination();
        v->m_Passengers.RemoveAll();
        m_LooseVehicles.Remove(v);
        v->RemoveFromWorld();
    }
    // 3. An investigator's week can end him and add an agent to the pool.
    for (CFbiLieutenant* l : Snapshot(m_Investigators)) l->NewWeek();
    // This copy is taken after the investigators' week, so an agent added during it is included.
    for (CFbiAgent* a : Snapshot(m_Agents)) a->NewWeek();
    // 4.
    SettlePrisoners();
    // 5.
    SettleCrimeEvents();
    // 6.
    for (CFbiLieutenant* l : m_Investigators) l->ResumeAfterWeek();
    // 7.
    PlanRaids();
}

// A wanted accountant stays in custody with or without a case, another wanted member only while a
// case names him. The rest leave the list and go to their gang's base if they have one.
void CFbiHead::SettlePrisoners() {
    for (CPerson* p : Snapshot(m_Prisoners)) {
        delete p->m_pTask;
        p->m_pTask = nullptr;
        CGangMember* m = AsGangMember(p);
        auto* accountant = dynamic_cast<CAccountant*>(p);
        if (accountant) accountant->m_pVehicle = nullptr;
        // A lawyer's vehicle link belongs to the lawyer's class.
        bool keep = false;
        if (accountant && IsWanted(p)) {
            keep = true;
            // One case per accountant held: a second week in custody makes no second trial.
            if (accountant->HasLedgerEntries() && !FindCaseOfPerson(p->m_Id)) {
                CCrimeEvent* e = CreateCrimeEvent(37);
                e->AddPerpetrator(accountant);
                // Evidence grows with the books: 4 ledger weeks at a weight of 5 give 20.
                e->m_Evidence = accountant->CountLedgerWeeks() * InitialEvidence(37);
                if (accountant->m_pBoss) {
                    e->m_Pos = accountant->m_pBoss->m_BasePos;
                } else {
                    e->m_Pos = CMapPos();
                    e->m_Pos.m_X = accountant->m_HomeX;
                    e->m_Pos.m_Y = accountant->m_HomeY;
                }
                e->SetStatus(Solved);
                p->SetPosition(m_HeadquartersPos);
            }
        } else if (IsWanted(p)) {
            if (FindCaseOfPerson(p->m_Id)) {
                keep = true;
                p->SetPosition(m_HeadquartersPos);
            } else {
                m->m_dwMemberFlags.m_bWanted = 0;
            }
        }
        if (keep) continue;
        if (m) m->m_dwMemberFlags.m_bHeld = 0;
        if (m && m->m_pBoss) p->SetPosition(m->m_pBoss->m_BasePos);
        else if (auto* leader = dynamic_cast<CGangLeader*>(p)) p->SetPosition(leader->m_BasePos);
        m_Prisoners.Remove(p);
    }
}

void CFbiHead::SettleCrimeEvents() {
    for (CCrimeEvent* e : Snapshot(m_CrimeEvents)) {
        switch (e->GetStatus()) {
            case Pending: {
                const CCrimeEvent* twin = nullptr;
                for (CCrimeEvent* k : m_CrimeEvents)
                    if (SameEvent(*e, *k)) {
                        twin = k;
                        break;
                    }
                if (twin) {
                    // The event in hand goes and its twin stays. Because it leaves the live list
                    // at once, the twin cannot match it in turn, so of three equal pending events
                    // the last remains.
                    m_CrimeEvents.Remove(e);
                    e->Destroy();
                    delete e;
                } else {
                    e->EvaluateWeek();
                }
                break;
            }
            case Dropped:
                // With 2 weeks left, two passes count down to 0 and the third deletes the event.
                if (e->m_WeeksLeft > 0) {
                    --e->m_WeeksLeft;
                    break;
                }
                [[fallthrough]];
            case WaitingDeletion:
                m_CrimeEvents.Remove(e);
                CrimeTrace("%6d Crime deleted\r\n", e->m_Id);
                e->Release();
                e->Destroy();
                delete e;
                break;
            default: e->EvaluateWeek(); break;
        }
    }
    if (!m_CrimeEvents.m_Cursor) m_CrimeEvents.m_Cursor = m_CrimeEvents.m_Head;
}

void CFbiHead::UpdateSuspicion(CGangLeader* leader) {
    if (!leader || !leader->IsAlive()) return;
    const int g = leader->m_GangNumber & 3;
    const int strictness = g_pCity ? g_pCity->m_PoliceStrictness : 1;
    const bool human = g_pNetSession ? g_pNetSession->IsHumanGang(g) != 0 : g == 0;
    // m is in tenths of the legal income: at 14, an income of 1000 gives h 1400, and a higher h
    // makes the rise smaller.
    const int m = human ? (strictness == 2 ? 14 : 10) : (strictness == 0 ? 16 : strictness == 2 ? 8 : 10);
    int32_t h = static_cast<int32_t>(static_cast<int64_t>(leader->m_anIncome[kLegalIncome]) * m / 10);
    const int32_t illegal = leader->m_anIncome[kIllegalIncome];
    if (illegal < 0) {
        m_SuspicionRise[g] = 0;
        return;
    }
    // The floor keeps the divisor in FbiSuspicionRise above zero, also when the legal income is
    // nothing or negative.
    if (h < 100) h = 100;
    int32_t a = 0;
    // A computer gang's accountant counts for two thirds, 90 as 60. Each point lifts the offset by
    // 0.12, so a cleverer accountant hides more money.
    if (const CAccountant* acc = leader->m_pAccountant) a = human ? acc->m_bIntelligence : acc->m_bIntelligence * 2 / 3;
    if (a == 0) a = 1;
    const int32_t rise = FbiSuspicionRise(illegal, h, a);
    const int32_t sum = leader->m_nSuspicion + rise;
    leader->m_nSuspicion = static_cast<int16_t>(sum > 255 ? 255 : sum);
    const int kind18 = InitialEvidence(18);
    // A prosecution that already has this much evidence is left alone, so lasting suspicion does
    // not file it anew each week.
    if (leader->m_nSuspicion > 200 && m_Prosecutions[g].m_Evidence < kind18) {
        TraceTwo("FBI suspicion high enough for prosecution of gang %d = %d\r\n", g + 1, leader->m_nSuspicion);
        m_Prosecutions[g].m_CrimeKind = 18;
        m_Prosecutions[g].m_Evidence = kind18;
    }
    TraceTwo("FBI suspicion increase for gang %d = %d\r\n", g + 1, rise);
    m_SuspicionRise[g] = rise;
}

void CFbiHead::UpdateAlerts() {
    for (CFbiLieutenant* l : m_Investigators) l->EndTerritoryWeekAll();
    for (CFbiAgent* a : m_Agents) a->EndTerritoryWeekAll();
    for (int g = 0; g < 4; ++g) {
        // Setting and counting down exclude each other: counts of 2 and then 3 set 5, and a quiet
        // third week makes it 4.
        if (m_AlertsLastWeek[g] >= 2 && m_AlertsThisWeek[g] >= 2) m_AlertCountdown[g] = 5;
        else if (m_AlertCountdown[g] > 0) --m_AlertCountdown[g];
        m_AlertsLastWeek[g] = m_AlertsThisWeek[g];
        m_AlertsThisWeek[g] = 0;
    }
}

CCrimeEvent* CFbiHead::ReportBusinessCrime(CBusinessPremises* premises) {
    if (!premises || !g_pCity) return nullptr;
    CEntity* runner = premises->GetRunner();
    for (CCrimeEvent* e : m_CrimeEvents) {
        if (e->GetStatus() == Dropped) continue;
        // The event is compared with what stands on its tile now, not when it was filed, so a new
        // runner or business type allows a new event.
        auto* site = dynamic_cast<CBusinessPremises*>(g_pCity->GetTile(e->m_Pos.m_X, e->m_Pos.m_Y));
        if (site && site->GetKind() == kTilePremises && site->m_X == premises->m_X && site->m_Y == premises->m_Y &&
            site->m_BusinessType == premises->m_BusinessType && site->GetRunner() == runner)
            return nullptr;
    }
    // Indexed by business type: type 8 gives 49, while type 10 and types from 15 up have no crime
    // and end in a null return.
    static constexpr int kKinds[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, -1, 56, 57, 58, 55};
    const int type = premises->m_BusinessType;
    const int kind = type < 15 ? kKinds[type] : -1;
    if (kind < 0) return nullptr;
    auto* e = new CCrimeEvent(kind);
    e->m_Agency = 1;
    m_CrimeEvents.AddUnique(e);
    e->m_Pos = CMapPos();
    e->m_Pos.m_X = premises->m_X;
    e->m_Pos.m_Y = premises->m_Y;
    if (CGangMember* m = AsGangMember(runner)) e->AddPerpetrator(m);
    e->m_Evidence = premises->m_Heat;
    return e;
}
