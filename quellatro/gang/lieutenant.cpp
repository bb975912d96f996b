// The lieutenant's class: construction, the team's membership, promotion, dissolution and
// dismissal, and the saved form.
#include "gang/lieutenant.h"

#include <cstdlib>
#include <cstring>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "gang/followers.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "orders/order_ids.h"

using namespace mapio;

namespace {

/// Each saved member or vehicle takes far more than this; a count the bytes left cannot hold
/// is no count of a game that ran.
constexpr uint32_t kLeastRecordBytes = 16;
/// The longest team name a save may hold, with its terminator.
constexpr int32_t kMaxTeamNameBytes = 64;

// The product is taken in 64 bits so that a huge count cannot wrap into a small one. With 100
// bytes left and 16 per record, 6 records fit and 7 do not.
int CountFits(CBuffer& s, int32_t n, uint32_t perRecord) {
    const uint32_t left = s.GetSize() > s.GetPosition() ? s.GetSize() - s.GetPosition() : 0;
    return n >= 0 && static_cast<uint64_t>(n) * perRecord <= left;
}

// A reference is a presence flag, followed by the id only when the flag is 1. The braces matter:
// an initialiser list is evaluated left to right, while the order of plain function arguments is
// not fixed.
int PutIdRef(CBuffer& s, const CEntity* o) {
    if (!o) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), PutI32(s, o->m_Id)});
}

// Returns 0 only when reading fails. An id the city does not know leaves o null and still returns
// 1, so callers must accept a null object.
int GetIdRef(CBuffer& s, CMapObject*& o) {
    int32_t present = 0, id = 0;
    o = nullptr;
    if (!GetI32(s, present)) return 0;
    if (!present) return 1;
    if (!GetI32(s, id)) return 0;
    o = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
    return 1;
}

int LoadCount(CBuffer& s, int32_t& n, uint32_t perRecord) {
    return GetI32(s, n) && CountFits(s, n, perRecord) ? 1 : 0;
}

}  // namespace

// A lieutenant is his own team leader; the methods that build or load him set this link again.
CLieutenant::CLieutenant() {
    m_Kind = 31;
    m_pTeamLeader = this;
}

CLieutenant::~CLieutenant() {
    std::free(m_pszTeamName);
    m_pszTeamName = nullptr;
    // The team's people and vehicles belong to the lists of the gang and the city, which
    // delete each once; the orders are the lieutenant's own.
    m_Hoods.Clear();
    m_SubLeaders.Clear();
    m_Captured.Clear();
    m_Vehicles.Clear();
    m_Orders.DeleteAll();
    m_Scheduled.DeleteAll();
    FreeTimetable();
}

// The timetable goes before the base class does its part, so no slot is left pointing at an order
// or a member.
void CLieutenant::RemoveFromWorld() {
    m_CommittedCash = 0;
    FreeTimetable();
    CGangster::RemoveFromWorld();
}

void CLieutenant::Initialise() {
    CGangster::Initialise();
    BuildTeamName();
    m_pTeamLeader = this;
    ResetAttitudes();
}

// A first name ending in a small s takes only the apostrophe: James gives "James' team", Tony
// gives "Tony's team". If the allocation fails the old name stays.
void CLieutenant::BuildTeamName() {
    const char* first = GetFirstName();
    if (!first) first = "";
    const size_t n = std::strlen(first);
    const char* tail = n > 0 && first[n - 1] == 's' ? "' team" : "'s team";
    char* name = static_cast<char*>(std::malloc(n + std::strlen(tail) + 1));
    if (!name) return;
    std::memcpy(name, first, n);
    std::strcpy(name + n, tail);
    std::free(m_pszTeamName);
    m_pszTeamName = name;
}

// Cut to 63 characters, so that with its terminator it fits the 64 bytes LoadRecord accepts. A
// null name becomes an empty string, not a null pointer.
void CLieutenant::SetTeamName(const char* name) {
    const size_t n = name ? std::min<size_t>(std::strlen(name), 63) : 0;
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return;
    if (n) std::memcpy(copy, name, n);
    copy[n] = 0;
    std::free(m_pszTeamName);
    m_pszTeamName = copy;
}

// The links and the kind are set after the copy, so they hold whatever the copied member brought
// along.
void CLieutenant::AssignFrom(const CGangMember& m) {
    CopyHoodFields(m);
    m_pTeamLeader = this;
    m_pCrewLeader = nullptr;
    m_Kind = 31;
    ResetAttitudes();
    BuildTeamName();
    // A task whose order has type 0 and a target x of -1 is not carried into the new rank.
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1) {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

// Unlike AssignFrom, this sets neither the team leader nor the crew leader nor the team name
// itself; they are as CopyFrom leaves them.
void CLieutenant::AssignFromMember(const CGangMember& m) {
    CopyFrom(m);
    m_Kind = 31;
    ResetAttitudes();
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1) {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

// Outside the gang's territory with hostility 5 and favour 3 the goal is 20 + 5 - 3 + 10 = 32. The
// result is a byte, so a sum of -5 comes out as 251. Gangs other than 0 to 3 give 0.
int CLieutenant::GetAttitudeGoal(int g) {
    if (g < 0 || g > 3) return 0;
    // In a byte, as the hood's and the gangster's goals are.
    const int outside = m_Pos.IsInGangTerritory(g) ? 0 : 20;
    return static_cast<uint8_t>(outside + GetHostility(g) - GetFavour(g) + 10);
}

// Sets each attitude straight to its goal, with no gradual approach.
void CLieutenant::ResetAttitudes() {
    for (int g = 0; g < 4; ++g) SetAttitude(g, static_cast<uint8_t>(GetAttitudeGoal(g)));
}

void CLieutenant::Relay(int32_t a, int32_t b) {
    for (CGangster* g : m_SubLeaders)
        if (g) g->Relay(a, b);
}

void CLieutenant::ResolveReferences() {
    CGangster::ResolveReferences();
    for (CGangMember* m : FollowersNow(m_Hoods)) m->ResolveReferences();
    for (CGangMember* m : FollowersNow(m_Captured)) m->ResolveReferences();
    for (CGangster* g : m_SubLeaders)
        if (g) g->ResolveReferences();
}

// ---- the team ----

void CLieutenant::AddTeamMember(CGangMember* member) {
    // A hood added here stands directly under the lieutenant, so his crew link is cleared. He is
    // not taken off a former crew's follower list; the caller has to see to that.
    if (!member) return;
    if (CHood* h = AsHood(member)) {
        h->m_pCrewLeader = nullptr;
        h->m_pTeamLeader = this;
    }
    m_Hoods.AddUnique(member);
}

// Looks through his own followers, the hoods, the sub-leaders and their followers. The captured
// are not searched, so one of them gives 0.
int CLieutenant::IsInTeam(CPerson* person) {
    if (!person) return 0;
    if (person == this) return 1;
    auto* m = dynamic_cast<CGangMember*>(person);
    if (!m) return 0;
    for (CGangMember* f : m_Followers)
        if (f == m) return 1;
    for (CGangMember* h : m_Hoods)
        if (h == m) return 1;
    for (CGangster* g : m_SubLeaders) {
        if (!g) continue;
        if (g == m) return 1;
        for (CGangMember* f : g->m_Followers)
            if (f == m) return 1;
    }
    return 0;
}

int CLieutenant::RemovePerson(CPerson* person) {
    auto* m = dynamic_cast<CGangMember*>(person);
    if (!m) return 0;
    bool found = false;
    // The second removal is tried only when the first found nobody, so a person is taken from one
    // list and removed from the world once.
    if (m_Followers.Remove(m) || m_Hoods.Remove(m)) {
        m->RemoveFromWorld();
        found = true;
    }
    for (CGangster* g : m_SubLeaders) {
        if (found || !g) break;
        if (g == m) {
            m_SubLeaders.Remove(g);
            g->Retire();
            found = true;
        } else if (g->m_Followers.Remove(m)) {
            m->RemoveFromWorld();
            found = true;
        }
    }
    if (!found) return 0;
    const int gang = GetGang();
    // Reached only when somebody was really removed; a person who is not in the team changes no
    // hostility or favour.
    AddHostility(gang, 16);
    AddFavourToTeam(gang, 16);
    return 1;
}

// Matches by id, not by pointer, and lets the base class try first. The one found is unlinked from
// the team before LeaveGang runs, and a sub-leader is asked to search his own crew in turn.
int CLieutenant::RemoveMemberById(CPerson* person) {
    if (!person) return 0;
    if (CGangster::RemoveMemberById(person)) return 1;
    const int32_t id = person->m_Id;
    for (CList<CGangMember>* list : {&m_Hoods, &m_Captured})
        for (CGangMember* m : FollowersNow(*list))
            if (m->m_Id == id) {
                list->Remove(m);
                if (CHood* h = AsHood(m)) h->m_pTeamLeader = nullptr, h->m_pCrewLeader = nullptr;
                m->LeaveGang();
                return 1;
            }
    for (CGangster* g : m_SubLeaders) {
        if (!g) continue;
        if (g->m_Id == id) {
            m_SubLeaders.Remove(g);
            g->m_pTeamLeader = nullptr;
            g->LeaveGang();
            return 1;
        }
        if (g->RemoveMemberById(person)) return 1;
    }
    return 0;
}

int CLieutenant::DetachMember(CHood* member) { return Detach(member); }

// Only takes the person off the lists: he is neither removed from the world nor made to leave the
// gang, and his own leader links stay for the caller to settle. The two 0 results mean no person
// or nobody found.
int CLieutenant::Detach(CGangMember* person) {
    if (!person) return 0;
    if (m_Followers.Remove(person) || m_Hoods.Remove(person) || m_Captured.Remove(person)) return 1;
    for (CGangster* g : m_SubLeaders) {
        if (!g) continue;
        if (g->m_Followers.Remove(person)) return 1;
        if (g != person) continue;
        // When a sub-leader goes, his crew stays with the team as hoods without a crew leader;
        // only in gang 15 are they not taken over. The loop walks the result of FollowersNow
        // because it removes from the list itself.
        for (CGangMember* f : FollowersNow(g->m_Followers)) {
            g->m_Followers.Remove(f);
            if (g->GetGang() != 15) m_Hoods.AddUnique(f);
            if (CHood* h = AsHood(f)) h->m_pCrewLeader = nullptr;
        }
        g->m_pCar = nullptr;
        m_SubLeaders.Remove(g);
        return 1;
    }
    return 0;
}

// Each sub-leader searches with his own FindById, so his people are found through him. Vehicles
// come last, and null means the id is not in this team.
CMapObject* CLieutenant::FindById(int32_t id) {
    if (m_Id == id) return this;
    if (CMapObject* o = CGangster::FindById(id)) return o;
    for (CList<CGangMember>* list : {&m_Hoods, &m_Captured})
        for (CGangMember* m : *list)
            if (m && m->m_Id == id) return m;
    for (CGangster* g : m_SubLeaders)
        if (CMapObject* o = g ? g->FindById(id) : nullptr) return o;
    for (CVehicle* v : m_Vehicles)
        if (v && v->m_Id == id) return v;
    return nullptr;
}

// Reaches the lieutenant, his followers, the hoods, the captured, the sub-leaders and their
// followers. The amount is narrowed to 16 bits once, before it is handed out.
void CLieutenant::AddFavourToTeam(int gang, int amount) {
    const auto add = static_cast<int16_t>(amount);
    AddFavour(gang, add);
    for (CGangMember* f : m_Followers)
        if (f) f->AddFavour(gang, add);
    for (CList<CGangMember>* list : {&m_Hoods, &m_Captured})
        for (CGangMember* m : *list)
            if (m) m->AddFavour(gang, add);
    for (CGangster* g : m_SubLeaders) {
        if (!g) continue;
        g->AddFavour(gang, add);
        for (CGangMember* f : g->m_Followers)
            if (f) f->AddFavour(gang, add);
    }
}

// Moves all six stocks and zeroes his own, so a second call adds nothing. With 30 in a stock here
// and 100 at the gang, the gang has 130 after it. The result is the gang's new total of stock 5,
// not the amount moved; without a gang he keeps everything and 0 is returned.
int CLieutenant::ReturnStockToGang() {
    CGangLeader* gang = TeamGang();
    if (!gang) return 0;
    for (int i = 0; i < 6; ++i) {
        gang->m_Stock[i] += m_Stock[i];
        m_Stock[i] = 0;
    }
    return gang->m_Stock[5];
}

void CLieutenant::TickVehicles() {
    for (CVehicle* v : m_Vehicles)
        if (v) v->Tick();
}

void CLieutenant::GatherTeam() {
    const int gang = GetGang();
    // The search for a building starts from the lieutenant's position for each leader, and if it
    // fails, the position is set again so that nothing the search left in it is used. Leaders and
    // their followers are moved; the people of m_Hoods and m_Captured are not.
    auto place = [gang, this](CGangster* leader) {
        CMapPos at = m_Pos;
        if (!at.FindGangBuildingNear(12, gang)) at = m_Pos;
        leader->SetPosition(at);
        for (CGangMember* f : leader->m_Followers)
            if (f) f->SetPosition(at);
    };
    place(this);
    for (CGangster* g : m_SubLeaders)
        if (g) place(g);
}

CGangLeader* CLieutenant::TeamGang() const {
    if (m_pBoss) return m_pBoss;
    // Death takes the boss link; the team still belongs to the gang of his number.
    return g_pCity ? g_pCity->GetGangLeader(GetGang()) : nullptr;
}

// The links are cleared even when no gang is found to take him.
void CLieutenant::ToGangHoods(CGangMember* m) {
    if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr, h->m_pTeamLeader = nullptr;
    if (CGangLeader* gang = TeamGang()) gang->m_Members.AddUnique(m);
}

// The hoods go to the gang's m_Members and the captured to m_Members2, so the two stay apart. The
// stock is handed back first.
void CLieutenant::DisbandTeam() {
    ReturnStockToGang();
    CGangster::DisbandTeam();
    CGangLeader* gang = TeamGang();
    for (CGangMember* m : FollowersNow(m_Hoods)) ToGangHoods(m);
    for (CGangMember* m : FollowersNow(m_Captured)) {
        if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr, h->m_pTeamLeader = nullptr;
        if (gang) gang->m_Members2.AddUnique(m);
    }
    // The sub-leaders are copied out and their list is emptied before any of them is replaced, so
    // the list never holds a retired object.
    std::vector<CGangster*> subs;
    for (CGangster* g : m_SubLeaders)
        if (g) subs.push_back(g);
    m_SubLeaders.Clear();
    for (CGangster* g : subs) {
        // His crew must be released before he is replaced, while he is still the object their
        // links name.
        g->DisbandTeam();
        // A gangster again a hood: a new object of the same id takes his place.
        CHood* h = ReplaceMember<CHood>(g);
        Retired(g);
        ToGangHoods(h);
    }
    // The vehicles are handed to the gang before the lists are cleared, because clearing only lets
    // go of the pointers and would lose them.
    if (gang)
        for (CVehicle* v : m_Vehicles) gang->m_Vehicles.AddUnique(v);
    m_Hoods.Clear();
    m_Captured.Clear();
    m_Vehicles.Clear();
}

void CLieutenant::Retire() {
    // The favour has to be given before the team is disbanded, since afterwards the lists it walks
    // are empty.
    AddFavourToTeam(GetGang(), 16);
    DisbandTeam();
    RemoveFromWorld();
}

// A new hood takes the lieutenant's place and is the one who leaves the gang. The copy is made and
// the position saved before RemoveFromWorld, and after Retired only the new hood is used.
void CLieutenant::LeaveGang() {
    DisbandTeam();
    auto* h = new CHood;
    h->AssignFromKeepState(*this);
    h->m_pTeamLeader = nullptr;
    h->m_pCrewLeader = nullptr;
    // Both of the boss's lieutenant lists are cleared of him, since either may hold him.
    if (m_pBoss) {
        m_pBoss->m_Lieutenants.Remove(this);
        m_pBoss->m_Lieutenants2.Remove(this);
    }
    const CMapPos at = m_Pos;
    RemoveFromWorld();
    Retired(this);
    h->SetPosition(at);
    h->LeaveGang();
}

// ---- the saved form ----

int CMemberSchedule::BookedSlots() const {
    // Counts filled slots, not orders: an order that spans three slots counts three times. The
    // current order is not included.
    int n = 0;
    for (CTeamOrder* o : m_pSlots) n += o ? 1 : 0;
    return n;
}

int CTeamOrder::Save(CBuffer& s) { return AllInOrder({m_Order.Save(s), SaveValues(s)}); }

int CTeamOrder::Load(CBuffer& s) { return AllInOrder({m_Order.Load(s), LoadValues(s)}); }

// LoadValues must read the same six values in the same order. The leader and the vehicle are
// pointers and are saved with the references instead.
int CTeamOrder::SaveValues(CBuffer& s) {
    return AllInOrder({PutI32(s, m_State), PutI32(s, m_bStarted), PutI32(s, m_Slots), PutI32(s, m_TravelTerm),
                       PutI32(s, m_Distance), PutI32(s, m_Key)});
}

int CTeamOrder::LoadValues(CBuffer& s) {
    return AllInOrder({GetI32(s, m_State), GetI32(s, m_bStarted), GetI32(s, m_Slots), GetI32(s, m_TravelTerm),
                       GetI32(s, m_Distance), GetI32(s, m_Key)});
}

// The copy shares the leader and the vehicle with its source and keeps the same key, so the key
// does not tell the two apart. The caller owns the new object.
CTeamOrder* CTeamOrder::Copy() const {
    auto* c = new CTeamOrder;
    c->m_Order = m_Order;
    c->m_State = m_State;
    c->m_bStarted = m_bStarted;
    c->m_pLeader = m_pLeader;
    c->m_Slots = m_Slots;
    c->m_TravelTerm = m_TravelTerm;
    c->m_Distance = m_Distance;
    c->m_Key = m_Key;
    c->m_pVehicle = m_pVehicle;
    c->m_bPlannerCopy = m_bPlannerCopy;
    return c;
}

namespace {

// Has the form of an id reference, but with the order's key: the schedule is written before the
// orders themselves.
int SaveKeyRef(CBuffer& s, const CTeamOrder* o) { return o ? AllInOrder({PutI32(s, 1), PutI32(s, o->m_Key)}) : PutI32(s, 0); }

/// A slot read back as its order's key; the keys become orders once the schedule is read.
int LoadKeyRef(CBuffer& s, CTeamOrder*& slot, std::vector<int32_t>& keys) {
    // Places count from 1 so that null still means an empty slot: the third key read stores 3,
    // which stands for keys[2]. Until the keys are resolved such a slot must not be followed as a
    // pointer.
    int32_t present = 0;
    slot = nullptr;
    if (!GetI32(s, present)) return 0;
    if (!present) return 1;
    int32_t key = 0;
    if (!GetI32(s, key)) return 0;
    keys.push_back(key);
    // A placeholder that names the key's place in the list until the orders are read.
    slot = reinterpret_cast<CTeamOrder*>(static_cast<uintptr_t>(keys.size()));
    return 1;
}

int SaveOrders(CBuffer& s, CList<CTeamOrder>& orders, bool world) {
    // The count goes first because the reader needs it to know where the list ends. Writing goes
    // on after a failed order, and the failure is kept in ok.
    int ok = PutI32(s, orders.m_Count);
    for (CTeamOrder* o : orders) ok &= world ? o->SaveWorld(s) : o->Save(s);
    return ok;
}

int LoadOrders(CBuffer& s, CList<CTeamOrder>& orders, bool world) {
    int32_t n = 0;
    if (!LoadCount(s, n, kLeastRecordBytes)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* o = new CTeamOrder;
        ok &= world ? o->LoadWorld(s) : o->Load(s);
        // An order the list does not take has no other owner, so it is deleted here. One that
        // failed to load is still listed, and the list's owner frees it.
        if (!orders.AddUnique(o)) delete o;
    }
    return ok;
}

/// A record of either form; a world record that names another kind than the object's fails.
int LoadObject(CMapObject& o, CBuffer& s, bool world) {
    if (!world) return o.Load(s);
    const uint8_t kind = o.m_Kind;
    const int ok = o.LoadWorld(s);
    if (o.m_Kind == kind) return ok;
    // The object's own kind is put back before failing, because other code casts by kind and must
    // not find a hood marked as something else.
    o.m_Kind = kind;
    return 0;
}

/// The reader builds a hood (kind 29) or a gangster (kind 28) for every entry: in a world
/// file a person of any other class has no record the reader could take.
template <class T>
int SaveMembers(CBuffer& s, CList<T>& list, bool world, uint8_t kind) {
    int ok = PutI32(s, list.m_Count);
    for (T* m : list) {
        const bool readable = m->m_Kind == kind && (kind == 28 ? dynamic_cast<CGangster*>(m) != nullptr : AsHood(m) != nullptr);
        // An entry the world reader could not build writes no record and makes the whole save
        // fail.
        ok &= !world ? m->Save(s) : readable ? m->SaveWorld(s) : 0;
    }
    return ok;
}

// The flag must match the list: true only for a list of gangsters, as a hood cast to that type
// would be wrong. The step through CGangMember lets both branches compile for either type. At 64
// bytes an entry, 1000 bytes left allow at most 15.
template <class T>
int LoadMembers(CBuffer& s, CList<T>& list, bool gangster, bool world) {
    int32_t n = 0;
    if (!LoadCount(s, n, 64)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n && ok; ++i) {
        T* m = gangster ? static_cast<T*>(static_cast<CGangMember*>(new CGangster)) : static_cast<T*>(static_cast<CGangMember*>(new CHood));
        ok &= LoadObject(*m, s, world);
        if (!list.AddUnique(m)) delete m;
    }
    return ok;
}

}  // namespace

int CLieutenant::Save(CBuffer& s) { return SaveRecord(s, false); }
int CLieutenant::Load(CBuffer& s) { return LoadRecord(s, false); }
int CLieutenant::SaveRefs(CBuffer& s) { return SaveReferences(s, false); }
int CLieutenant::LoadRefs(CBuffer& s) { return LoadReferences(s, false); }

// The order of the fields is the format, so a change here needs the same change in LoadRecord.
// Pointers to members and vehicles are left to SaveReferences; only the schedule's links to orders
// are written here, as keys.
int CLieutenant::SaveRecord(CBuffer& s, bool world) {
    int ok = world ? CGangster::SaveWorld(s) : CGangster::Save(s);
    ok &= AllInOrder({PutI32(s, m_ScheduleCount), PutI32(s, m_CurrentSlot)});
    for (int i = 0; i < m_ScheduleCount && m_pSchedule; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        for (CTeamOrder* o : e.m_pSlots) ok &= SaveKeyRef(s, o);
        ok &= SaveKeyRef(s, e.m_pCurrent);
        ok &= PutU8(s, e.m_State);
        ok &= PutPos(s, e.m_Position);
    }
    ok &= AllInOrder({PutU8(s, m_bTicking), PutU8(s, m_bReplan), PutI32(s, m_TeamTime)});
    for (int32_t v : m_Stock) ok &= PutI32(s, v);
    ok &= AllInOrder({PutI32(s, m_BombingOrders), PutI32(s, m_CommittedCash)});
    ok &= m_TerritoryGrid.Save(&s);
    // The length includes the terminator: "Tony's team" is written as 12. A length of 0 means no
    // name, while an empty name is written as 1.
    if (m_pszTeamName) {
        const auto n = static_cast<int32_t>(std::strlen(m_pszTeamName) + 1);
        ok &= AllInOrder({PutI32(s, n), s.Write(m_pszTeamName, static_cast<uint32_t>(n))});
    } else {
        ok &= PutI32(s, 0);
    }
    ok &= SaveOrders(s, m_Orders, world);
    ok &= SaveOrders(s, m_Scheduled, world);
    ok &= SaveMembers(s, m_Hoods, world, 29);
    ok &= SaveMembers(s, m_Captured, world, 29);
    ok &= SaveMembers(s, m_SubLeaders, world, 28);
    ok &= PutI32(s, m_Vehicles.m_Count);
    // The kind goes ahead of the record because the reader must know which class to create before
    // it can load it.
    for (CVehicle* v : m_Vehicles) ok &= AllInOrder({PutU8(s, v->m_Kind), world ? v->SaveWorld(s) : v->Save(s)});
    ok &= AllInOrder({PutI32(s, m_OtherTakings), PutI32(s, m_ProtectionTakings)});
    // The counter is shared by all teams but written with each lieutenant, so on loading the last
    // one read stands.
    ok &= PutI32(s, g_TeamOrderKeyCounter);
    return ok;
}

int CLieutenant::LoadRecord(CBuffer& s, bool world) {
    int ok = world ? CGangster::LoadWorld(s) : CGangster::Load(s);
    int32_t count = 0;
    // Every entry holds at least 24 presence flags.
    if (!ok || !LoadCount(s, count, 4 * (kTeamSlots + 1)) || !GetI32(s, m_CurrentSlot)) return 0;
    // The timetable is built only after the count has been checked against the bytes left, so a
    // damaged count cannot ask for a huge array.
    NewTimetable(count);
    m_ScheduleCount = count;
    std::vector<int32_t> keys;
    for (int i = 0; i < count && ok; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        for (CTeamOrder*& o : e.m_pSlots) ok &= LoadKeyRef(s, o, keys);
        ok &= LoadKeyRef(s, e.m_pCurrent, keys);
        ok &= GetU8(s, e.m_State);
        ok &= GetPos(s, e.m_Position);
    }
    ok &= AllInOrder({GetU8(s, m_bTicking), GetU8(s, m_bReplan), GetI32(s, m_TeamTime)});
    for (int32_t& v : m_Stock) ok &= GetI32(s, v);
    ok &= AllInOrder({GetI32(s, m_BombingOrders), GetI32(s, m_CommittedCash)});
    ok &= m_TerritoryGrid.Load(&s);
    int32_t n = 0;
    ok &= GetI32(s, n);
    // The slots still hold key places, not orders: a failed load leaves no timetable.
    if (!ok || n < 0 || n > kMaxTeamNameBytes || !CountFits(s, n, 1)) {
        FreeTimetable();
        return 0;
    }
    std::free(m_pszTeamName);
    m_pszTeamName = nullptr;
    if (n > 0) {
        m_pszTeamName = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
        // A name that does not end in a zero byte is refused, because strlen runs over it later.
        if (!m_pszTeamName || !s.Read(m_pszTeamName, static_cast<uint32_t>(n)) || m_pszTeamName[n - 1] != 0) {
            std::free(m_pszTeamName);
            m_pszTeamName = nullptr;
            FreeTimetable();
            return 0;
        }
    }
    ok &= LoadOrders(s, m_Orders, world);
    ok &= LoadOrders(s, m_Scheduled, world);
    // The slots' keys become the scheduled orders of those keys; a key with none stays empty.
    auto resolve = [&](CTeamOrder*& slot) {
        // Place 2 with the keys 7 and 9 looks for the scheduled order with key 9. Only m_Scheduled
        // is searched, and the first match is taken.
        if (!slot) return;
        const int32_t key = keys[reinterpret_cast<uintptr_t>(slot) - 1];
        slot = nullptr;
        for (CTeamOrder* o : m_Scheduled)
            if (o->m_Key == key) {
                slot = o;
                break;
            }
    };
    // This runs before ok is tested, so that even when the orders failed to load no slot keeps a
    // key place that could be mistaken for a pointer.
    for (int i = 0; i < m_ScheduleCount; ++i) {
        for (CTeamOrder*& o : m_pSchedule[i].m_pSlots) resolve(o);
        resolve(m_pSchedule[i].m_pCurrent);
    }
    if (!ok) return 0;
    ok &= LoadMembers(s, m_Hoods, false, world);
    ok &= LoadMembers(s, m_Captured, false, world);
    ok &= LoadMembers(s, m_SubLeaders, true, world);
    if (!ok || !LoadCount(s, n, kLeastRecordBytes)) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind)) return 0;
        // Kind 12 builds a truck and 13 a car. Any other kind ends the load, since the length of
        // its record is unknown and nothing after it could be read.
        CVehicle* v = kind == 12 ? static_cast<CVehicle*>(new CTruck) : kind == 13 ? static_cast<CVehicle*>(new CCar) : nullptr;
        if (!v) return 0;
        ok &= LoadObject(*v, s, world);
        if (!m_Vehicles.AddUnique(v)) delete v;
    }
    ok &= AllInOrder({GetI32(s, m_OtherTakings), GetI32(s, m_ProtectionTakings)});
    ok &= GetI32(s, g_TeamOrderKeyCounter);
    m_pTeamLeader = this;
    return ok;
}

// Writes the links as ids, in a pass apart from the records. Entries carry no marks of their own,
// so the order of the lists is what ties each reference to its owner.
int CLieutenant::SaveReferences(CBuffer& s, bool world) {
    int ok = world ? CGangster::SaveWorldRefs(s) : CGangster::SaveRefs(s);
    for (CTeamOrder* o : m_Orders)
        ok &= AllInOrder({o->m_Order.SaveRefs(s), PutIdRef(s, o->m_pLeader), SaveVehicleRef(s, o->m_pVehicle)});
    // Unlike the orders above, the scheduled ones do not write the references of their m_Order;
    // the reader leaves them out as well.
    for (CTeamOrder* o : m_Scheduled) ok &= AllInOrder({PutIdRef(s, o->m_pLeader), SaveVehicleRef(s, o->m_pVehicle)});
    for (int i = 0; i < m_ScheduleCount && m_pSchedule; ++i)
        ok &= AllInOrder({PutIdRef(s, m_pSchedule[i].m_pMember), SaveVehicleRef(s, m_pSchedule[i].m_pVehicle)});
    const auto refs = [&s, world](CMapObject* o) { return world ? o->SaveWorldRefs(s) : o->SaveRefs(s); };
    for (CGangMember* m : m_Hoods) ok &= refs(m);
    for (CGangMember* m : m_Captured) ok &= refs(m);
    for (CGangster* g : m_SubLeaders) ok &= refs(g);
    for (CVehicle* v : m_Vehicles) ok &= refs(v);
    return ok;
}

// Run this only once the objects are loaded and the city can find them, because ids are turned
// into pointers on the spot.
int CLieutenant::LoadReferences(CBuffer& s, bool world) {
    int ok = world ? CGangster::LoadWorldRefs(s) : CGangster::LoadRefs(s);
    const auto refs = [&s, world](CMapObject* o) { return world ? o->LoadWorldRefs(s) : o->LoadRefs(s); };
    CMapObject* o = nullptr;
    // Casts what the last GetIdRef left in o, so it has to be called right after it. The result is
    // null when the id was not found or belongs to something other than a gang member.
    auto member = [&o]() { return dynamic_cast<CGangMember*>(o); };
    for (CTeamOrder* t : m_Orders) {
        ok &= t->m_Order.LoadRefs(s);
        ok &= GetIdRef(s, o);
        t->m_pLeader = member();
        ok &= LoadVehicleRef(s, t->m_pVehicle);
    }
    for (CTeamOrder* t : m_Scheduled) {
        ok &= GetIdRef(s, o);
        t->m_pLeader = member();
        ok &= LoadVehicleRef(s, t->m_pVehicle);
    }
    for (int i = 0; i < m_ScheduleCount && m_pSchedule; ++i) {
        ok &= GetIdRef(s, o);
        m_pSchedule[i].m_pMember = member();
        ok &= LoadVehicleRef(s, m_pSchedule[i].m_pVehicle);
    }
    for (CGangMember* m : m_Hoods) {
        ok &= refs(m);
        // The hoods and the sub-leaders get their team link back here; the captured are given
        // none.
        if (CHood* h = AsHood(m)) h->m_pTeamLeader = this;
    }
    for (CGangMember* m : m_Captured) ok &= refs(m);
    for (CGangster* g : m_SubLeaders) {
        ok &= refs(g);
        g->m_pTeamLeader = this;
    }
    for (CVehicle* v : m_Vehicles) ok &= refs(v);
    return ok;
}

// Frees the old timetable first, and a count of 0 or less leaves none. Pointer and count change
// together, so a count above 0 goes with an array.
void CLieutenant::NewTimetable(int n) {
    FreeTimetable();
    if (n > 0) m_pSchedule = new CMemberSchedule[static_cast<size_t>(n)];
    m_ScheduleCount = n > 0 ? n : 0;
}

// Frees the entries only: the orders in their slots belong to m_Scheduled. It can be called again
// without harm, as deleting a null pointer does nothing.
void CLieutenant::FreeTimetable() {
    delete[] m_pSchedule;
    m_pSchedule = nullptr;
    m_ScheduleCount = 0;
}
