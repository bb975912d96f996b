// The lieutenant's own turn: his tick, which ticks the whole team and re-runs the dispatch when
// members report; his end of week (the orders settled, the takings handed in, the sub-teams
// broken up, the orders checked again); and his death.
#include <unordered_set>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/followers.h"
#include "gang/team_pass.h"
#include "movement/vehicle.h"

void CLieutenant::Tick() {
    if (g_pCity) {
        const uint32_t elapsed = g_pCity->m_GameClock - g_pCity->m_WeekStartClock;
        const uint32_t slot = elapsed / kTeamSlotClock;
        m_CurrentSlot = static_cast<int32_t>(slot < kTeamSlots ? slot : kTeamSlots - 1);
    }
    if (m_bReplan) {
        DispatchOrders();
        m_bReplan = 0;
    }
    m_bTicking = 1;
    if (GetStatus() != kDead) {
        if (!m_pTeamLeader || m_pTeamLeader == this) CGangster::Tick();
        else if (m_pTeamLeader->m_bTicking) CHood::Tick();
    }
    // A hood that is both a free team member and a timetable member ticks once.
    std::unordered_set<const CGangMember*> ticked;
    for (CGangMember* m : FollowersNow(m_Hoods))
        if (ticked.insert(m).second) m->Tick();
    for (CGangster* g : SnapshotOf(m_SubLeaders)) {
        if (g->m_pTeamLeader != this) g->m_pTeamLeader = this;
        if (ticked.insert(g).second) g->Tick();
    }
    for (int i = 0; i < m_ScheduleCount && m_pSchedule; ++i) {
        CHood* h = AsHood(m_pSchedule[i].m_pMember);
        if (h && h != this && h->m_Kind == 29 && !h->m_pCrewLeader && ticked.insert(h).second) h->Tick();
    }
    m_bTicking = 0;
}

namespace {

/// Takings of the week into the gang's income, less what a hostile, underpaid lieutenant keeps.
void HandInWeek(CLieutenant& l) {
    CGangLeader* gang = l.m_pBoss;
    const int g = l.GetGang();
    l.m_LastTakings += l.m_OtherTakings + l.m_ProtectionTakings + l.m_WeekTakings;
    int32_t k1 = 0, k2 = 0;
    if (l.GetHostility(g) - l.GetFavour(g) > 64 && l.m_nWage < l.m_nWageDemand) {
        const int64_t net = l.GetNetHostility(g);
        k1 = static_cast<int32_t>((net * l.m_OtherTakings) >> 8);
        k2 = static_cast<int32_t>((net * l.m_ProtectionTakings) >> 8);
        if (k1 < 0) k1 = 0;
        if (k2 < 0) k2 = 0;
        l.m_LastSkim += k1 + k2;
    }
    if (gang) {
        gang->m_anIncome[kLegalIncome] += l.m_OtherTakings - k1;
        gang->m_anIncome[kIllegalIncome] += l.m_ProtectionTakings - k2;
    }
    l.m_OtherTakings = l.m_ProtectionTakings = l.m_WeekTakings = 0;
}

void CashIn(CLieutenant& l) {
    HandInWeek(l);
    if (l.m_pBoss) l.m_pBoss->m_Cash += l.m_LastTakings - l.m_LastSkim;
}

// Through the team's gang: a lieutenant killed in the week has lost his boss link, and a list
// that kept him would hold him past the deletion queue's free.
void LeaveLieutenantLists(CLieutenant& l) {
    CGangLeader* gang = l.TeamGang();
    if (!gang) return;
    gang->m_Lieutenants.Remove(&l);
    gang->m_Lieutenants2.Remove(&l);
}

}  // namespace

void CLieutenant::NewWeek() {
    m_EventQueue.RemoveAll();
    SettleWeekOrders();
    m_bTeamChanged = 0;
    m_bMemberCaptured = 0;
    m_CommittedCash = 0;
    m_Scheduled.DeleteAll();
    m_Base = CMapPos();
    FreeTimetable();
    m_CurrentSlot = 0;
    m_LastTakings = 0;
    m_LastSkim = 0;
    if (IsAlive() && !IsHeld()) HandInWeek(*this);
    CGangLeader* gang = m_pBoss;
    // The team's people back to the team, the sub-teams broken up.
    auto back = [this](CGangMember* m) {
        if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr;
        if (m->IsHeld()) m_Captured.AddUnique(m);
        else if (m->GetGang() != 15) m_Hoods.AddUnique(m);
    };
    for (CGangMember* m : FollowersNow(m_Hoods)) m->NewWeek();
    for (CGangMember* m : FollowersNow(m_Captured)) {
        delete m->m_pTask;
        m->m_pTask = nullptr;
        if (!m->IsHeld()) {
            m_Captured.Remove(m);
            if (m->GetGang() != 15) m_Hoods.AddUnique(m);
            if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr;
            m->NewWeek();
        }
    }
    for (CGangMember* m : FollowersNow(m_Captured)) {
        m_Captured.Remove(m);
        if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr, h->m_pTeamLeader = nullptr;
        if (CGangLeader* owner = TeamGang()) owner->m_Members2.AddUnique(m);
    }
    for (CGangMember* f : FollowersNow(m_Followers)) {
        f->NewWeek();
        m_Followers.Remove(f);
        back(f);
    }
    for (CVehicle* v : m_Vehicles) {
        if (!v) continue;
        if (gang) v->ParkNear(gang->m_BasePos);
        v->ResetAtDestination();
        v->m_Passengers.Clear();
    }
    for (CGangster* s : SnapshotOf(m_SubLeaders)) {
        m_SubLeaders.Remove(s);
        s->NewWeek();
        for (CGangMember* f : FollowersNow(s->m_Followers)) {
            s->m_Followers.Remove(f);
            back(f);
        }
        if (!s->IsHeld() && (s->m_GangsterFlags & GANGSTER_RUNS_BUSINESS)) {
            s->m_pTeamLeader = nullptr;
            s->m_pCrewLeader = nullptr;
            if (gang) gang->m_Gangsters.AddUnique(s);
            continue;
        }
        const bool active = s->IsAlive();
        const bool held = s->IsHeld() != 0;
        CHood* h = ReplaceMember<CHood>(s);
        Retired(s);
        h->m_pTeamLeader = this;
        h->m_pCrewLeader = nullptr;
        if (!active) h->RemoveFromWorld();
        else if (held) m_Captured.AddUnique(h);
        else if (h->GetGang() != 15) m_Hoods.AddUnique(h);
        // A crew leader who has left the gang went on as a free hood of his own: this copy
        // is nobody's and goes with the world's deleted objects.
        else h->RemoveFromWorld();
    }
    for (CTeamOrder* o : SnapshotOf(m_Orders)) {
        bool drop = false;
        if (o->m_pLeader) {
            auto* leader = g_pCity ? dynamic_cast<CGangMember*>(g_pCity->FindObjectById(o->m_pLeader->m_Id)) : nullptr;
            o->m_pLeader = leader;
            drop = !leader || !leader->IsAlive();
        }
        const int t = o->m_Order.m_Type;
        const bool area = t == 7 || t == 14 || t == 18 || ((t == 15 || t == 19) && !o->m_Order.m_pTarget);
        if (area && (o->m_Order.m_Area.IsEmpty() || m_Hoods.m_Count + 1 < o->m_Order.m_ParamB)) drop = true;
        if (drop) {
            m_Orders.Remove(o);
            delete o;
        }
    }
    if (!IsAlive()) {
        DisbandTeam();
        LeaveLieutenantLists(*this);
        RemoveFromWorld();
        m_WeekTakings = 0;
        return;
    }
    if (IsHeld()) {
        DisbandTeam();
        auto* h = new CHood;
        if (gang) gang->m_Members2.AddUnique(h);
        LeaveLieutenantLists(*this);
        CGangster::NewWeek();
        h->AssignFromKeepState(*this);
        h->m_pTeamLeader = nullptr;
        h->m_pCrewLeader = nullptr;
        RemoveFromWorld();
        Retired(this);
        m_WeekTakings = 0;
        return;
    }
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) {
        // Settled into running a building: a gangster of the gang from now on.
        CashIn(*this);
        DisbandTeam();
        CGangster::NewWeek();
        auto* g = new CGangster;
        g->AssignFromGangster(*this);
        g->m_pTeamLeader = nullptr;
        const CMapPos at = m_Pos;
        LeaveLieutenantLists(*this);
        RemoveFromWorld();
        Retired(this);
        g->SetPosition(at);
        if (gang) gang->m_Gangsters.AddUnique(g);
        return;
    }
    CGangster::NewWeek();
    m_pTeamLeader = this;
    m_TeamTime = ScheduleOrders();
    while (m_TeamTime < 0 && m_Orders.m_Count > 0) {
        CTeamOrder* last = m_Orders.m_Tail->m_Element;
        m_Orders.Remove(last);
        delete last;
        m_TeamTime = ScheduleOrders();
    }
    CashIn(*this);
}

void CLieutenant::Die() {
    const uint32_t status = GetStatus();
    if (status != kAlive && status != kBurning) return;
    m_bTeamChanged = 1;
    // The weapon he carried comes off the team's books first, then the gang's.
    if (m_WeaponKind) {
        const int slot = StockSlot(m_WeaponKind);
        if (slot >= 0 && slot < 5 && m_Stock[slot] > 0) {
            --m_Stock[slot];
            m_WeaponKind = 0;
        }
    }
    CGangster::Die();
    // A follower who took over leads a sub-team, not a party of the gang's own.
    if (m_pBoss)
        for (CGangster* g : m_SubLeaders) m_pBoss->m_Gangsters.Remove(g);
}
