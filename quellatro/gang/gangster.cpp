// The gangster: construction and destruction, set-up, the week with the takings of a business
// he runs, death and the succession of his party, the event queue, the saved form, promotion
// and copies, leaving, retiring and the party-wide small operations.
#include "gang/gangster.h"

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "gang/followers.h"
#include "map/entity.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/person_group.h"

using namespace mapio;

namespace {

// Gangs 0 to 3 have attitudes and stances; other numbers, such as the 15 that LeaveGang sets, must
// not be used to look these up.
bool ValidGang(int g) {
    return g >= 0 && g <= 3;
}

/// The plot on the tile when it is a building tile of a kind from 1 to `last`; null otherwise.
CPlot* BuildingAt(int x, int y, int last) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!t || t->GetKind() < 1 || t->GetKind() > last) return nullptr;
    return PlotOf(t);
}

}  // namespace

void Retired(CGangMember* replaced) {
    replaced->SetStatus(kDeleted);
    // AddUnique keeps a member retired twice from standing in the queue twice.
    if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(replaced);
}

CGangster::CGangster() {
    m_Kind = 28;
    m_GangsterFlags &= ~0xFFu;
}

CGangster::~CGangster() {
    // The followers belong to the lists that hold them (the gang's, the city's), which delete
    // each once; the party only lets go of them.
    m_Followers.Clear();
    m_EventQueue.RemoveAll();
    ClearAllTasks();
}

// Empties all three places a task can be: the waiting list, the current one and those set aside.
// The null pointer makes a second call harmless.
void CGangster::ClearAllTasks() {
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_SetAsideTasks.DeleteAll();
}

CPerson* CGangster::FindPartyMember(int32_t id) {
    // The gangster himself counts as a member of his party, and an unknown id gives null.
    if (m_Id == id) return this;
    for (CGangMember* f : m_Followers)
        if (f && f->m_Id == id) return f;
    return nullptr;
}

// ---- set-up and the week ----

void CGangster::Initialise() {
    CHood::Initialise();
    // A task left in place by the base set-up is dropped, so that he starts without one.
    delete m_pTask;
    m_pTask = nullptr;
    ResetAttitudes();
}

// Clears what is left of the old week, then takes one of two ways: a gangster on the street starts
// the week with his followers, while one who runs a business only settles its takings.
void CGangster::NewWeek() {
    m_GangsterFlags &= ~GANGSTER_WEEK_BIT;
    m_Tasks.DeleteAll();
    delete m_pTask;
    m_pTask = nullptr;
    m_SetAsideTasks.DeleteAll();
    m_EventQueue.RemoveAll();
    SetSplitState(0);
    m_pCar = nullptr;
    if (!(m_GangsterFlags & GANGSTER_RUNS_BUSINESS)) {
        CHood::NewWeek();
        for (CGangMember* f : FollowersNow(m_Followers)) f->NewWeek();
        return;
    }
    SettleTakings();
}

// Sends the gangster home and divides the week's takings between him and his boss. The early
// returns leave before the division, so m_WeekTakings keeps its sum then.
void CGangster::SettleTakings() {
    SetStatus(kAlive);
    RemoveFromTile();
    m_Pos.m_X = m_HomeX;
    m_Pos.m_Y = m_HomeY;
    CMapTile* home = g_pCity ? g_pCity->GetTile(m_HomeX, m_HomeY) : nullptr;
    if (!home) {
        m_pTeamLeader = nullptr;
        return;
    }
    const int kind = home->GetKind();
    // On these kinds of building the plot must still name him as its runner; if it names somebody
    // else he loses the business.
    if (kind == 2 || kind == 3 || kind == 9) {
        auto* plot = PlotOf(home);
        if (plot && plot->GetRunner() != this) {
            m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
            return;
        }
    }
    m_LastTakings = m_WeekTakings;
    const int g = GetGang();
    const int d = ValidGang(g) ? GetHostility(g) - GetFavour(g) : 0;
    // Net hostility up to 64 means he skims nothing. Above that he skims only if his wage is below
    // his demand; otherwise the earlier m_LastSkim stands, subject to the cap below.
    if (d <= 64) {
        m_LastSkim = 0;
    } else if (m_nWage < m_nWageDemand) {
        // Hostility sets the share in 256ths. With d = 100 the share is 178, so takings of 1000
        // give 178000 / 256 = 695 skimmed and 305 handed over. The product is taken in 64 bits
        // because it can exceed 32.
        const int net = (d + 256) / 2;
        const int64_t skim = (static_cast<int64_t>(m_LastTakings) * net) >> 8;
        m_LastSkim = skim < 0 ? 0 : static_cast<int32_t>(skim);
    }
    // A skim carried over from a richer week never takes more than this week brought in.
    if (m_LastSkim > m_LastTakings) m_LastSkim = m_LastTakings > 0 ? m_LastTakings : 0;
    if (m_pBoss) {
        // The boss gets the rest in cash whatever the building; kind 2 also books it as illegal
        // income, and kinds 3 and 9 as legal.
        const int32_t handed = m_LastTakings - m_LastSkim;
        if (kind == 2)
            m_pBoss->m_anIncome[kIllegalIncome] += handed;
        else if (kind == 3 || kind == 9)
            m_pBoss->m_anIncome[kLegalIncome] += handed;
        m_pBoss->m_Cash += handed;
    }
    // Zeroed once divided, so that the same money is not paid out again next week.
    m_WeekTakings = 0;
    m_pTeamLeader = nullptr;
}

// ---- death and succession ----

void CGangster::Die() {
    // A member who is neither alive nor burning has died already, so a second call changes
    // nothing.
    const uint32_t status = GetStatus();
    if (status != kAlive && status != kBurning) return;
    // Read before the group, car and party are changed, as both ways below still need the answer.
    const bool interacting = IsInInteraction() != 0;
    CPersonGroup* group = m_pGroup;
    if (group) group->RemoveMember(this);
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) {
        // The business falls back to the boss, but only if the plot still names this gangster as
        // its runner.
        if (CPlot* b = BuildingAt(m_HomeX, m_HomeY, 11); b && b->GetRunner() == this)
            b->SetRunner(static_cast<CGangMember*>(m_pBoss));
        m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
    }
    auto* car = dynamic_cast<CVehicle*>(m_pCar);
    if (car) car->m_Passengers.Remove(this);
    CGangMember* successor = nullptr;
    // The first living follower in list order takes over the party.
    for (CGangMember* f : m_Followers)
        if (f && f->GetStatus() == kAlive) {
            successor = f;
            break;
        }
    if (successor) {
        SucceedBy(successor, interacting);
    } else {
        if (interacting && car) car->PlanToDestination();
        // With no successor, the followers go to the team leader as plain hoods without a crew
        // leader; those already in gang 15 join the city's leaving persons instead.
        if (m_pTeamLeader) {
            for (CGangMember* f : FollowersNow(m_Followers)) {
                m_Followers.Remove(f);
                if (f->GetGang() == 15) {
                    if (g_pCity) g_pCity->m_LeavingPersons.AddUnique(f);
                } else {
                    if (CHood* h = AsHood(f)) h->m_pCrewLeader = nullptr;
                    m_pTeamLeader->m_Hoods.AddUnique(f);
                }
            }
        }
        // He counts as dead only while the week's orders are settled; CHood::Die below then starts
        // from a living member.
        SetStatus(kDead);
        SettleWeekOrders();
        SetStatus(kAlive);
        if (group && GetSplitState() == 0) group->MarkEmpty();
    }
    m_pCar = nullptr;
    CHood::Die();
}

void CGangster::SucceedBy(CGangMember* f, bool interacting) {
    // The successor leaves the follower list first, or he would be moved into his own party below.
    m_Followers.Remove(f);
    CGangster* next = AsGangster(f);
    // A plain hood cannot lead, so a new gangster takes over his fields and the hood is retired. A
    // follower who is already a gangster takes over as he is.
    if (f->m_Kind == 29) {
        next = new CGangster;
        next->CopyHoodFields(*f);
        next->m_Kind = 28;
        next->m_pCrewLeader = nullptr;
        next->ResetAttitudes();
        if (next->m_pTask && next->m_pTask->m_Order.m_Type == 0 &&
            next->m_pTask->m_Order.m_TargetPos.m_X == -1) {
            delete next->m_pTask;
            next->m_pTask = nullptr;
        }
        // The place is kept before the hood leaves the world, so that his replacement can stand on
        // the same spot.
        const CMapPos at = f->m_Pos;
        f->RemoveFromWorld();
        Retired(f);
        delete next->m_pTask;
        next->m_pTask = nullptr;
        if (interacting) {
            // During an interaction neither object may stand on a tile, so the replacement gets no
            // position here.
            next->RemoveFromTile();
            f->RemoveFromTile();
        } else {
            next->SetPosition(at);
        }
        if (m_pBoss) {
            m_pBoss->m_Members.Remove(f);
            // A lieutenant's sub-leader is kept on his team's list alone (below): on both lists
            // he would be ticked twice.
            if (!m_pTeamLeader) m_pBoss->m_Gangsters.AddUnique(next);
        }
    }
    // A follower who is neither kind 29 nor a gangster can take nothing over.
    if (!next) return;
    next->m_pCar = m_pCar;
    if (auto* car = dynamic_cast<CVehicle*>(m_pCar)) car->m_Passengers.AddUnique(next);
    // A successor with a task of his own keeps it and gets only the order and its planned flag;
    // one without, such as a newly made gangster, gets a copy of the whole task.
    if (next->m_pTask && m_pTask) {
        next->m_pTask->m_Order = m_pTask->m_Order;
        next->m_pTask->m_bPlanned = m_pTask->m_bPlanned;
    } else if (m_pTask) {
        next->m_pTask = new CTask;
        *next->m_pTask = *m_pTask;
    }
    next->m_Tasks = m_Tasks;
    next->m_EventQueue = m_EventQueue;
    // The rest of the party changes over one by one, each with his crew leader pointer set to the
    // new man.
    for (CGangMember* rest : FollowersNow(m_Followers)) {
        m_Followers.Remove(rest);
        if (CHood* h = AsHood(rest)) h->m_pCrewLeader = next;
        next->m_Followers.AddUnique(rest);
    }
    if (CPersonGroup* group = m_pGroup) {
        next->m_pGroup = group;
        // The successor enters the group in the same split state. The dying man counts as dead
        // while the group takes him in, and is set back to alive for CHood::Die, which Die calls
        // afterwards.
        next->SetSplitState(GetSplitState());
        SetStatus(kDead);
        group->AddMember(next);
        if (GetSplitState() == 3) group->JoinTeam(next);
        SetStatus(kAlive);
        // He lets go of the group, which now belongs to the successor.
        SetSplitState(0);
        m_pGroup = nullptr;
    }
    // The dying gangster stays on his lists: the tick that walks them carries his death to its
    // end, which takes him off and hands him to the city's dead.
    if (m_pTeamLeader) m_pTeamLeader->m_SubLeaders.AddUnique(next);
}

// ---- events ----

void CGangster::PostEvent(CEntity* source, uint8_t code) {
    // His own events and those for a dead man are dropped.
    if (source == this || !IsAlive()) return;
    auto* cell = new CRefCell;
    cell->m_pObject = source;
    cell->m_Code = code;
    // Events go in at the front and ProcessPendingEvent takes them from the front, so the newest
    // is handled first: A then B are handled as B, A.
    m_EventQueue.PushFront(cell);
}

void CGangster::ProcessPendingEvent() {
    // Life is tested again before every event, because a reaction may kill him. Events posted by a
    // reaction are handled in this same call.
    while (IsAlive()) {
        CRefCell* cell = m_EventQueue.PopFront();
        if (!cell) break;
        CEntity* source = cell->m_pObject;
        const uint8_t code = cell->m_Code;
        // The cell's contents are copied and the cell freed before React, which may itself change
        // the queue.
        delete cell;
        React(source, code);
    }
}

// ---- saved form ----

int CGangster::Save(CBuffer& s) {
    // The order of the fields is the file format and must match Load. A failed write is remembered
    // in the result and does not stop the rest.
    int ok = CVehicleOwner::SaveVehicles(s);
    ok &= CHood::Save(s);
    // Pending events refer to the moment; the saved form holds none, and the running game
    // keeps its own.
    ok &= AllInOrder({PutI32(s, m_WeekTakings), PutI32(s, m_LastTakings), PutI32(s, m_LastSkim),
                      PutI32(s, m_Followers.m_Count)});
    for (CGangMember* f : m_Followers) ok &= f->Save(s);
    ok &= m_SetAsideTasks.Save(s);
    ok &= PutU8(s, static_cast<uint8_t>(m_GangsterFlags & GANGSTER_SAVED_BITS));
    return ok;
}

int CGangster::Load(CBuffer& s) {
    // Reads in the order in which Save writes. References to other objects are left to LoadRefs,
    // once the objects exist.
    int ok = CVehicleOwner::LoadVehicles(s);
    ok &= CHood::Load(s);
    ok &= GetI32(s, m_WeekTakings);
    ok &= GetI32(s, m_LastTakings);
    ok &= GetI32(s, m_LastSkim);
    int32_t n = 0;
    ok &= GetI32(s, n);
    // Every follower's record takes far more than this; a count the bytes cannot hold is no
    // count of a game that ran.
    constexpr uint32_t kLeastFollowerBytes = 64;
    // A position at or past the end counts as nothing left; the plain subtraction would wrap to a
    // huge number.
    const uint32_t left = s.GetSize() > s.GetPosition() ? s.GetSize() - s.GetPosition() : 0;
    // 100 followers need at least 6400 bytes. The product is taken in 64 bits so that a large
    // count cannot wrap past the test.
    if (n > 0 && static_cast<uint64_t>(n) * kLeastFollowerBytes > left) return 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* h = new CHood;
        ok &= h->Load(s);
        // A hood the list does not take has no other owner, so he is deleted here.
        if (!m_Followers.AddUnique(h)) delete h;
    }
    ok &= m_SetAsideTasks.Load(s);
    uint8_t flags = 0;
    ok &= GetU8(s, flags);
    // Only the saved bits come from the file; the other flags keep their present values.
    m_GangsterFlags = (m_GangsterFlags & ~GANGSTER_SAVED_BITS) | (flags & GANGSTER_SAVED_BITS);
    return ok;
}

int CGangster::SaveRefs(CBuffer& s) {
    int ok = CHood::SaveRefs(s);
    // The followers go in list order, which LoadRefs relies on to give each his own references
    // back.
    for (CGangMember* f : m_Followers) ok &= f->SaveRefs(s);
    // The car is a vehicle, not an entity: its own id is what the load finds it by.
    if (auto* car = dynamic_cast<CVehicle*>(m_pCar))
        ok &= AllInOrder({PutI32(s, 1), PutI32(s, car->m_Id)});
    else
        ok &= PutRef(s, dynamic_cast<CEntity*>(m_pCar));
    ok &= m_SetAsideTasks.SaveRefs(s);
    return ok;
}

int CGangster::LoadRefs(CBuffer& s) {
    // Needs Load to have run: it walks the followers made there and points each hood back at this
    // gangster.
    int ok = CHood::LoadRefs(s);
    for (CGangMember* f : m_Followers) {
        ok &= f->LoadRefs(s);
        if (CHood* h = AsHood(f)) h->m_pCrewLeader = this;
    }
    int32_t present = 0;
    ok &= GetI32(s, present);
    if (present) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        // The city must already hold the vehicles, as the car is found by its id; without a city
        // the pointer is null.
        m_pCar = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
    }
    ok &= m_SetAsideTasks.LoadRefs(s);
    return ok;
}

// ---- copies ----

void CGangster::AssignFrom(const CGangMember& m) {
    CopyHoodFields(m);
    // Set after the copy, which takes over the fields of a member who may be of another kind.
    m_Kind = 28;
    m_pCrewLeader = nullptr;
    ResetAttitudes();
    // An order of type 0 without a target position asks for nothing, so its task is dropped.
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1) {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

void CGangster::AssignFromGangster(const CGangster& g) {
    AssignFromKeepState(g);
    m_Kind = 28;
    // The copy must not share its followers with the original, so it starts without a party.
    m_Followers.Clear();
    m_WeekTakings = g.m_WeekTakings;
    m_LastTakings = g.m_LastTakings;
    m_LastSkim = g.m_LastSkim;
    m_Bonus = g.m_Bonus;
    SetSplitState(g.GetSplitState());
    m_SetAsideTasks = g.m_SetAsideTasks;
    m_GangsterFlags =
        (m_GangsterFlags & ~GANGSTER_RUNS_BUSINESS) | (g.m_GangsterFlags & GANGSTER_RUNS_BUSINESS);
    // The plot has to name this object as its runner, no longer the one copied from.
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS)
        if (CPlot* b = BuildingAt(m_Pos.m_X, m_Pos.m_Y, 11)) b->SetRunner(this);
    m_EventQueue = g.m_EventQueue;
    m_pCrewLeader = nullptr;
    // With a walk as the next step, a running or standing figure is switched to the walking
    // action.
    if (CAction* front = m_pTask ? m_pTask->m_Steps.Front() : nullptr;
        front && front->m_Kind == GOAL_WALK && (m_Variant == ACTION_RUN || m_Variant == ACTION_STAND))
        SetAction(ACTION_WALK);
    ResetAttitudes();
}

// ---- leaving ----

void CGangster::LeaveGang() {
    // The gangster object cannot leave as he is: his business goes back and his party is
    // disbanded, then a plain hood copies him, takes his place on the map and leaves the gang in
    // his stead.
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS)
        if (CPlot* b = BuildingAt(m_HomeX, m_HomeY, 10); b && b->GetRunner() == this)
            b->SetRunner(static_cast<CGangMember*>(m_pBoss));
    DisbandTeam();
    auto* h = new CHood;
    // Copied while he still has his gang and tasks; RemoveFromWorld and the lines after it clear
    // them.
    h->AssignFrom(*this);
    if (m_pBoss) {
        m_pBoss->m_Members.Remove(this);
        m_pBoss->m_Gangsters.Remove(this);
    }
    // Kept for the hood, who is placed there once this object has left the world.
    const CMapPos at = m_Pos;
    RemoveFromWorld();
    m_pBoss = nullptr;
    m_dwMemberFlags.m_nMemberGang = 15;
    Retired(this);
    h->SetPosition(at);
    h->LeaveGang();
}

// Finds the follower by id, so another object with the same id will do. He is unlinked before he
// leaves, and the walk ends with him. Returns 1 if he was found.
int CGangster::RemoveMemberById(CPerson* person) {
    if (!person) return 0;
    for (CGangMember* f : FollowersNow(m_Followers))
        if (f->m_Id == person->m_Id) {
            m_Followers.Remove(f);
            if (CHood* h = AsHood(f)) h->m_pCrewLeader = nullptr;
            f->LeaveGang();
            return 1;
        }
    return 0;
}

int CGangster::DetachMember(CHood* member) {
    // Only unlinks the member; his crew leader pointer is left to the caller.
    return member && m_Followers.Remove(member) ? 1 : 0;
}

void CGangster::DisbandTeam() {
    // Every follower becomes an ordinary hood of the boss, with no crew or team leader.
    for (CGangMember* f : FollowersNow(m_Followers)) {
        m_Followers.Remove(f);
        if (CHood* h = AsHood(f)) {
            h->m_pCrewLeader = nullptr;
            h->m_pTeamLeader = nullptr;
        }
        if (m_pBoss) m_pBoss->m_Members.AddUnique(f);
    }
    m_pCar = nullptr;
}

void CGangster::Retire() {
    for (CGangMember* f : FollowersNow(m_Followers)) {
        m_Followers.Remove(f);
        // Followers return to the lieutenant's team; one in gang 15, or any without a team leader,
        // is only let go here.
        if (f->GetGang() != 15 && m_pTeamLeader) {
            if (CHood* h = AsHood(f)) h->m_pCrewLeader = nullptr;
            m_pTeamLeader->m_Hoods.AddUnique(f);
        }
    }
    RemoveFromWorld();
}

// Tasks and events are deleted here, so a caller who wants to pass them on must copy them first.
void CGangster::RemoveFromWorld() {
    ClearAllTasks();
    m_EventQueue.RemoveAll();
    CHood::RemoveFromWorld();
    m_pCar = nullptr;
}

void CGangster::ResolveReferences() {
    CHood::ResolveReferences();
    m_EventQueue.Revalidate();
    for (CGangMember* f : FollowersNow(m_Followers)) f->ResolveReferences();
    // A custodian with status kDeleted was replaced by an object of another rank, which is looked
    // up again by his id. One lost in some other way is forgotten.
    if (m_pCustodian && m_pCustodian->GetStatus() != kAlive) {
        const bool replaced = m_pCustodian->GetStatus() == kDeleted;
        m_pCustodian = replaced && g_pCity ? AsPerson(g_pCity->FindObjectById(m_pCustodian->m_Id)) : nullptr;
    }
    if (GetStatus() != kAlive) m_pCar = nullptr;
}

// ---- party-wide overrides ----

int CGangster::IsNear(const CEntity* e) {
    // A gangster who runs a business uses the plain entity test instead of the hood's.
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) return CEntity::IsNear(e);
    return CHood::IsNear(e);
}

int CGangster::GetAttitudeGoal(int g) {
    if (!ValidGang(g)) return 0;
    // Being outside the gang's territory adds 20: hostility 30 and favour 10 give 50 + 20 + 30 -
    // 10 = 90 there, and 70 inside. A number that is no gang gives 0.
    const int outside = m_Pos.IsInGangTerritory(g) ? 0 : 20;
    return static_cast<uint8_t>(50 + outside + GetHostility(g) - GetFavour(g));
}

void CGangster::ResetAttitudes() {
    for (int g = 0; g < 4; ++g) SetAttitude(g, GetAttitudeGoal(g));
}

// Replaces the current order with one of type 0 at his own position, without running. A task is
// made if he has none, since SetOrder needs one.
void CGangster::Replan() {
    COrder order(0, 1);
    order.m_Type = 0;
    order.m_TargetPos = m_Pos;
    order.m_Flags &= ~ORDER_RUN;
    if (!m_pTask) m_pTask = new CTask;
    m_pTask->SetOrder(order);
    UpdateAnimation();
}

void CGangster::Hurry() {
    CPerson::Hurry();
    for (CGangMember* f : FollowersNow(m_Followers)) f->Hurry();
}

int CGangster::IsInCloseCombat() {
    if (CPerson::IsInCloseCombat()) return 1;
    for (CGangMember* f : m_Followers)
        if (f && f->IsInCloseCombat()) return 1;
    return 0;
}

int CGangster::GetShootingTargetGang() {
    // The gangster's own target goes first, then the first follower who has one; -1 means nobody
    // is shooting.
    if (const int g = CPerson::GetShootingTargetGang(); g != -1) return g;
    for (CGangMember* f : m_Followers)
        if (const int g = f ? f->GetShootingTargetGang() : -1; g != -1) return g;
    return -1;
}

void CGangster::Stagger() {
    CPerson::Stagger();
    for (CGangMember* f : FollowersNow(m_Followers)) f->Stagger();
}

int CGangster::PartyCanHitFrom(const CMapPos& pos) {
    // The leader must be able to hit himself, and his vote opens the count. Followers without a
    // stocked weapon do not vote, and a tie fails: one follower for and two against make 2 to 2,
    // so the answer is 0.
    if (!CanHitFrom(pos)) return 0;
    int yes = 1, no = 0;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        CHood* h = AsHood(f);
        if (!h || StockSlot(h->m_WeaponKind) < 0) continue;
        (h->CanHitFrom(pos) ? yes : no) += 1;
    }
    return no < yes ? 1 : 0;
}

int CGangster::PartyWithinOneTile(const CMapPos& pos) {
    // Here the leader has one vote like the rest and no veto; a tie gives 0 again.
    int yes = 0, no = 0;
    (IsWithinOneTile(pos) ? yes : no) += 1;
    for (CGangMember* f : FollowersNow(m_Followers)) (f->IsWithinOneTile(pos) ? yes : no) += 1;
    return no < yes ? 1 : 0;
}

int CGangster::BreakOffInteraction() {
    const int r = CPerson::BreakOffInteraction();
    // If the gangster himself did not break off, the followers are left as they are.
    if (!r) return r;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        // A tailing follower may have a vehicle step inside the tail's own queue. It is taken out:
        // in phase 1 it is deleted, otherwise it moves to the front of his main steps and is
        // carried out first.
        CAction* front = f->m_pTask ? f->m_pTask->m_Steps.Front() : nullptr;
        if (!front || front->m_Kind != GOAL_TAIL || !front->m_Data.m_Tail.m_pSubQueue) continue;
        CActionQueue* inner = front->m_Data.m_Tail.m_pSubQueue;
        CAction* a = nullptr;
        for (int more = inner->GetFirst(a); more; more = inner->GetNext(a))
            if (a->m_Kind == GOAL_VEHICLE) break;
        // The walk may also end on a last step of another kind, so the kind is tested once more.
        if (!a || a->m_Kind != GOAL_VEHICLE) continue;
        inner->Remove(a);
        if (a->m_Data.m_Vehicle.m_Phase == 1)
            delete a;
        else
            f->m_pTask->m_Steps.PushFront(a);
    }
    return r;
}

int CGangster::PartyOnStreetOrInside() {
    // One member standing neither on a walkable tile nor on a building tile is enough for 0.
    if (!m_Pos.IsWalkable() && !m_Pos.IsOnBuildingTile()) return 0;
    for (CGangMember* f : m_Followers)
        if (f && !f->m_Pos.IsWalkable() && !f->m_Pos.IsOnBuildingTile()) return 0;
    return 1;
}

void CGangster::VisitAndReturn(CSpiralWalk* spiral, uint8_t speed, CPerson* person, uint8_t mode) {
    CGangMember::VisitAndReturn(spiral, speed, person, mode);
    for (CGangMember* f : FollowersNow(m_Followers)) f->VisitAndReturn(spiral, speed, person, mode);
}

int CGangster::RecordOutcome(int status) {
    CHood::RecordOutcome(status);
    for (CGangMember* f : FollowersNow(m_Followers))
        if (CHood* h = AsHood(f)) h->RecordOutcome(status);
    // The status is handed back unchanged; the results of the single calls are not used.
    return status;
}

void CGangster::SetOnFire() {
    CHood::SetOnFire();
    if (!(m_GangsterFlags & GANGSTER_RUNS_BUSINESS) || !g_pCity) return;
    auto* site = PlotOf(g_pCity->GetTile(m_HomeX, m_HomeY));
    // The business returns to the boss at once. The flag for running it stays set here and is
    // cleared in Die, or in SettleTakings when the plot names another runner.
    if (site && site->GetKind() >= kTilePlot && site->GetKind() <= 11 && site->GetRunner() == this)
        site->SetRunner(static_cast<CEntity*>(m_pBoss));
}

int CGangster::IsArmed() {
    if (CHood::IsArmed()) return 1;
    int armed = 0;
    for (CGangMember* f : m_Followers)
        if (CHood* h = AsHood(f); h && h->IsArmed()) ++armed;
    // An unarmed leader still counts as armed if more than half the party is: with four followers
    // (1 + 4) / 2 = 2, so three must carry weapons.
    return armed > (1 + m_Followers.m_Count) / 2 ? 1 : 0;
}

// Spreads the party over the target's party instead of sending everybody at one person. Does
// nothing while he is held or without a target.
void CGangster::Attack(CEntity* target) {
    if (m_dwMemberFlags.m_bHeld || !target) return;
    std::vector<CEntity*> candidates;
    auto consider = [this, &candidates](CEntity* e) {
        // At most ten opponents are gathered, and only those near this gangster.
        if (e && candidates.size() < 10 && IsNear(e)) candidates.push_back(e);
    };
    auto party = [&consider](CGangster* g) {
        consider(g);
        for (CGangMember* f : g->m_Followers) consider(f);
    };
    auto* person = dynamic_cast<CPerson*>(target);
    // A hood in a crew stands for the whole crew, so his leader's party is gathered. A gangster
    // brings his own party, or that of his crew leader if he is neither kind 28 nor his own team
    // leader.
    if (person && person->m_Kind == 29 && AsHood(person)->m_pCrewLeader) {
        party(AsHood(person)->m_pCrewLeader);
    } else if (CGangster* g = person ? AsGangster(person) : nullptr;
               g && (g->m_Kind == 28 || g->m_pTeamLeader == g)) {
        party(g);
    } else if (g && g->m_pCrewLeader) {
        party(g->m_pCrewLeader);
    } else {
        // A target without a party is attacked directly, without the test for nearness.
        candidates.push_back(target);
    }
    if (candidates.empty()) return;
    CHood::Attack(candidates.front());
    // The gangster takes the first opponent, and the followers go round from the second. With
    // three opponents, four followers get 1, 2, 0, 1; a single opponent gets everybody.
    size_t next = candidates.size() > 1 ? 1 : 0;
    for (CGangMember* f : FollowersNow(m_Followers)) {
        if (CHood* h = AsHood(f)) h->Attack(candidates[next]);
        next = (next + 1) % candidates.size();
    }
}
