// Person groups and teams: members and their followers, the weekly and per-tick upkeep, how
// gang members are put under one team leader, and the saved forms.
#include "people/person_group.h"

#include <algorithm>
#include <vector>

#include "city/city.h"
#include "city/linked_object.h"
#include "foundation/in_order.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "people/person.h"

using namespace mapio;

// The next group id to hand out. SetPosition raises it, and a successful Load overwrites it with
// the saved value.
int32_t g_PersonGroupIdCounter = 0;

namespace {

/// A copy of a list's elements, for walks that change the list.
template <class T>
std::vector<T*> Snapshot(const CList<T>& list) {
    std::vector<T*> out;
    for (T* e : list) out.push_back(e);
    return out;
}

/// The persons who follow a lieutenant or a crew leader; null for everybody else.
template <class F>
void ForFollowers(CPerson* p, F f) {
    if (!p) return;
    // The kind picks the class and the cast confirms it. The follower list is copied first because
    // f may take persons off that very list.
    if (p->m_Kind == 18 || p->m_Kind == 20) {
        if (auto* l = dynamic_cast<CPoliceLieutenant*>(p))
            for (CPerson* m : Snapshot(l->m_Squad)) f(m);
    } else if (p->m_Kind == 28 || p->m_Kind == 31) {
        if (auto* g = dynamic_cast<CGangster*>(p))
            for (CGangMember* m : Snapshot(g->m_Followers)) f(m);
    }
}

int MinTeam(int type) {
    // No city or a type outside the table gives 0, a demand that any team meets, so Update doesn't
    // drop such a task for size.
    return g_pCity && type >= 0 && type < kCrimeKindCount ? g_pCity->m_CrimeKinds[type].m_nMinTeam : 0;
}

CPerson* FindPerson(int32_t id) { return g_pCity ? AsPerson(g_pCity->FindObjectById(id)) : nullptr; }

int PutIds(CBuffer& s, const CList<CPerson>& list) {
    int ok = PutI32(s, list.m_Count);
    // An empty entry is written as id 0, so the number of ids agrees with the count in front of
    // them.
    for (CPerson* p : list) ok &= PutI32(s, p ? p->m_Id : 0);
    return ok;
}

/// A group's members and hangers-on are persons: an id of anything else is damage.
int GetIds(CBuffer& s, CList<CPerson>& list) {
    int32_t n = 0;
    if (!GetI32(s, n)) return 0;
    const bool wasEmpty = list.m_Count == 0;
    int ok = 1;
    for (int32_t i = 0; i < n && ok; ++i) {
        int32_t id = 0;
        CPerson* p = nullptr;
        // The first id that can't be read or is of the wrong type ends the loop, as the rest of
        // the stream can't be relied on. Persons found before it remain in the list.
        ok &= GetI32(s, id) && FindLinked(id, p, &AsPerson);
        if (p) list.AddUnique(p);
    }
    if (wasEmpty) list.First();
    return ok;
}

int PutRef(CBuffer& s, const CMapObject* o) {
    // A null link takes one number and a present one two. The braces matter: the elements of a
    // braced list are evaluated from left to right, which fixes the order of the bytes.
    return o ? AllInOrder({PutI32(s, 1), PutI32(s, MapObjectId(o))}) : PutI32(s, 0);
}

int GetRef(CBuffer& s, CMapObject*& o) {
    int32_t present = 0, id = 0;
    int ok = GetI32(s, present);
    // With a marker of 0 the pointer keeps the value it came in with. An id that isn't found gives
    // null, yet counts as a successful read.
    if (ok && present == 1) {
        ok &= GetI32(s, id);
        if (ok) o = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
    }
    return ok;
}

/// The gang that keeps a gangster on its list of gangsters.
CGangLeader* GangOf(CGangMember* m) { return m ? m->m_pBoss : nullptr; }

/// A new hood made from a demoted gangster, taken into a crew.
CHood* Demote(CGangster* g, CGangster* into) {
    // The gangster's own followers must have been moved before this call, as both uses in JoinTeam
    // do. His gang is looked up before he leaves the world.
    CHood* h = new CHood;
    h->AssignFrom(*g);
    h->m_pCrewLeader = into;
    into->m_Followers.AddUnique(h);
    if (CGangLeader* gang = GangOf(g)) gang->m_Gangsters.Remove(g);
    g->RemoveFromWorld();
    return h;
}

}  // namespace

// ---- plain groups ----

CPersonGroup::CPersonGroup() = default;

void CPersonGroup::SetPosition(const CMapPos& position) {
    CMapPos centre = position;
    // The spiral starts from a street tile, so the given position is moved to the nearest one.
    // Each call also takes a fresh id, so a second call renames the group.
    centre.FindNearestStreet();
    m_Spiral.m_Position = centre;
    m_Id = g_PersonGroupIdCounter++;
}

// A lieutenant or crew leader takes his followers out with him, just as AddMember brings them in.
void CPersonGroup::RemoveMember(CPerson* person) {
    if (!person) return;
    m_Members.Remove(person);
    ForFollowers(person, [this](CPerson* f) { m_Members.Remove(f); });
}

void CPersonGroup::AddMember(CPerson* person) {
    if (!person) return;
    m_Members.AddUnique(person);
    ForFollowers(person, [this](CPerson* f) { m_Members.AddUnique(f); });
}

int CPersonGroup::Contains(CPerson* person) {
    for (CPerson* p : m_Members)
        if (p == person) return 1;
    for (CPerson* p : m_Attached)
        if (p == person) return 1;
    return 0;
}

int CPersonGroup::Update() {
    if (m_Members.m_Count == 0) {
        // An empty group is marked at its next Update, not at the moment the last member leaves.
        m_bEmpty = 1;
        return 0;
    }
    // Walks a copy, since members are removed and added on the way.
    for (CPerson* p : Snapshot(m_Members)) {
        const uint32_t st = p->GetStatus();
        if (st == kDead) {
            if (m_nKind == 3) {
                const int32_t r = m_Spiral.GetRunLength();
                // A group of kind 3 keeps its dead and may start a new spiral around them. With a
                // run length of 5 the left side is 10, so up to 10 members bring the restart and
                // 11 do not.
                if ((r - 1) * r / 2 >= m_Members.m_Count) m_Spiral.InitScattered(p->m_Pos, 2);
            } else {
                m_Members.Remove(p);
            }
        } else if (st == kDeleted) {
            m_Members.Remove(p);
            // An object can be replaced by another with the same id. If that id now leads to a
            // different person, he takes the place of the deleted one in the group.
            CPerson* heir = FindPerson(p->m_Id);
            if (heir && heir != p) m_Members.AddUnique(heir);
        }
    }
    return m_Members.m_Count;
}

int CPersonGroup::Save(CBuffer& s) {
    return AllInOrder(
        {m_Spiral.Write(&s), PutI32(s, m_bEmpty), PutI32(s, m_Id), PutI32(s, g_PersonGroupIdCounter)});
}

int CPersonGroup::Load(CBuffer& s) {
    int32_t counter = 0;
    const int ok = AllInOrder({m_Spiral.Read(&s), GetI32(s, m_bEmpty), GetI32(s, m_Id), GetI32(s, counter)});
    // The counter is taken over only after a complete read. When several groups are loaded, the
    // last one decides its value.
    if (ok) g_PersonGroupIdCounter = counter;
    return ok;
}

int CPersonGroup::SaveRefs(CBuffer& s) {
    return AllInOrder({PutIds(s, m_Members), PutIds(s, m_Attached)});
}

// A separate pass from Load, because ids can be turned into pointers only once the persons exist.
// The second list isn't tried if the first fails, as its place in the stream is then unknown.
int CPersonGroup::LoadRefs(CBuffer& s) {
    const int members = GetIds(s, m_Members);
    return members && GetIds(s, m_Attached);
}

// ---- teams ----

CTeamGroup::CTeamGroup() { m_nKind = 1; }

int CTeamGroup::TeamSize() const {
    // m_Members holds those who have not yet been merged into the leader's crew. Two of them plus
    // a leader with three followers make 2 + 3 + 1 = 6.
    return m_Members.m_Count + (m_pLeader ? m_pLeader->m_Followers.m_Count + 1 : 0);
}

void CTeamGroup::AddMember(CPerson* person) {
    if (!person) return;
    // Someone already attached, leading or following is not added again; otherwise TeamSize would
    // count him twice.
    for (CPerson* a : m_Attached)
        if (a == person) return;
    if (m_pLeader) {
        if (person == m_pLeader) return;
        for (CGangMember* m : m_pLeader->m_Followers)
            if (m == person) return;
    }
    m_Members.AddUnique(person);
}

void CTeamGroup::RemoveMember(CPerson* person) {
    if (!person) return;
    // A person not yet merged is found here. Failing that, a hood may already be among the
    // leader's followers.
    if (m_Members.Remove(person)) return;
    if (m_pLeader && person->m_Kind == 29)
        if (auto* h = dynamic_cast<CGangMember*>(person)) m_pLeader->m_Followers.Remove(h);
}

// The most demanding task sets the size, and no tasks give 0.
void CTeamGroup::UpdateNeededSize() {
    m_nNeededSize = 0;
    for (CTask* t = m_Tasks.m_pHead; t; t = t->m_pNext) m_nNeededSize = std::max(m_nNeededSize, MinTeam(t->m_Order.m_Type));
}

void CTeamGroup::EstimateTime() {
    m_nTime = 0;
    const CMapPos from = m_Spiral.m_Position;
    for (CTask* t = m_Tasks.m_pHead; t; t = t->m_pNext) {
        // Each task is measured from the group's centre, not from the end of the one before.
        // Efforts of 0 or less are left out of the sum.
        const int32_t effort = t->m_Order.GetEffort(from, 0);
        if (effort > 0) m_nTime += effort;
    }
}

int CTeamGroup::Update() {
    for (CPerson* p : Snapshot(m_Members))
        if (p->GetStatus() != kAlive) m_Members.Remove(p);
    // A team already handed over or dissolved must not go through the handover below a second
    // time.
    if (m_bEmpty) return 1;
    const int size = TeamSize();
    // The team has shrunk below its need, so the tasks it can no longer fill are dropped. The walk
    // restarts at the head after a removal, because the deleted task can't give its successor.
    if (size < m_nNeededSize) {
        for (CTask* t = m_Tasks.m_pHead; t;) {
            if (MinTeam(t->m_Order.m_Type) > size) {
                m_Tasks.Remove(t);
                delete t;
                t = m_Tasks.m_pHead;
            } else {
                t = t->m_pNext;
            }
        }
        // With no task left the need is -1, which is below any size, so this branch isn't entered
        // again. A team of 3 with needs of 2 and 5 keeps the first task and ends with a need of 2.
        m_nNeededSize = -1;
        for (CTask* t = m_Tasks.m_pHead; t; t = t->m_pNext)
            m_nNeededSize = std::max(m_nNeededSize, MinTeam(t->m_Order.m_Type));
    }
    // While someone is still waiting to be merged by JoinTeam, the team holds together and the
    // leader gets nothing.
    if (m_Members.m_Count > 0) return m_Members.m_Count;
    if (CGangster* leader = m_pLeader) {
        // With m_Members empty the team is handed to its leader: his old task goes, and he takes
        // both task lists and the vehicle. This must happen before the lists are emptied below.
        delete leader->m_pTask;
        leader->m_pTask = nullptr;
        leader->m_Tasks = m_Tasks;
        leader->m_SetAsideTasks = m_Tasks2;
        leader->m_pGroup = nullptr;
        leader->m_pCar = m_pVehicle;
        // The group is about to be marked empty, so neither the leader nor his followers may keep
        // a pointer to it.
        for (CGangMember* m : leader->m_Followers) m->m_pGroup = nullptr;
        m_pLeader = nullptr;
        leader->m_GangsterFlags &= ~GANGSTER_SPLIT_STATE;
    }
    m_Tasks.DeleteAll();
    m_Tasks2.DeleteAll();
    m_bEmpty = 1;
    return 0;
}

void CTeamGroup::TakeLeader(CGangster* leader) {
    m_pLeader = leader;
    if (leader->m_pCar) m_pVehicle = leader->m_pCar;
    // His followers now count through the leader. Left in m_Members they would be counted twice
    // and would hold up the handover in Update.
    for (CGangMember* m : leader->m_Followers) m_Members.Remove(m);
}

// Moves one person from m_Members into the leader's crew, or makes him the leader if there is none
// alive. When m_Members has been emptied this way, Update hands over the tasks.
void CTeamGroup::JoinTeam(CPerson* person) {
    if (!person) return;
    m_Members.Remove(person);
    if (m_pLeader && m_pLeader->GetStatus() != kAlive) m_pLeader = nullptr;
    if (!m_pLeader) {
        if (person->m_Kind == 28 || person->m_Kind == 31) {
            if (auto* g = dynamic_cast<CGangster*>(person)) TakeLeader(g);
        } else if (person->m_Kind == 29) {
            auto* hood = dynamic_cast<CHood*>(person);
            if (!hood) return;
            // A hood can't lead, so a new gangster is made from him. He starts without tasks,
            // since Update will give him the team's.
            CGangster* leader = new CGangster;
            leader->AssignFrom(*hood);
            leader->m_Tasks.DeleteAll();
            delete leader->m_pTask;
            leader->m_pTask = nullptr;
            // The gang and the old crew are dealt with while the hood's links are still at hand;
            // only then does he leave the world.
            if (CGangLeader* gang = GangOf(hood)) gang->m_Gangsters.AddUnique(leader);
            m_pLeader = leader;
            if (hood->m_pCrewLeader) hood->m_pCrewLeader->m_Followers.Remove(hood);
            hood->RemoveFromWorld();
        }
        return;
    }
    if (person == m_pLeader) return;
    CGangster* leader = m_pLeader;
    // A gangster joining a living leader is demoted and his crew moves over. If the leader has 2
    // followers and the newcomer brings 3, he ends with 2 + 3 + 1 = 6.
    if (person->m_Kind == 28) {
        auto* g = dynamic_cast<CGangster*>(person);
        if (!g) return;
        if (g->m_pCar) m_pVehicle = g->m_pCar;
        for (CGangMember* m : Snapshot(g->m_Followers)) {
            leader->m_Followers.AddUnique(m);
            if (auto* h = dynamic_cast<CHood*>(m)) h->m_pCrewLeader = leader;
            m_Members.Remove(m);
        }
        // Must come before Demote, or the followers would stand in two crews at once.
        g->m_Followers.Clear();
        Demote(g, leader);
    } else if (person->m_Kind == 29) {
        if (auto* h = dynamic_cast<CHood*>(person)) {
            leader->m_Followers.AddUnique(h);
            h->m_pCrewLeader = leader;
        }
    } else if (person->m_Kind == 31) {
        auto* lieutenant = dynamic_cast<CGangster*>(person);
        if (!lieutenant) return;
        if (lieutenant->m_pCar) m_pVehicle = lieutenant->m_pCar;
        for (CGangMember* m : Snapshot(leader->m_Followers)) {
            lieutenant->m_Followers.AddUnique(m);
            if (auto* h = dynamic_cast<CHood*>(m)) h->m_pCrewLeader = lieutenant;
        }
        leader->m_Followers.Clear();
        // The old leader's car is set here, but TakeLeader comes later and prefers the
        // lieutenant's own. The old leader's car therefore counts only when the lieutenant has
        // none.
        if (leader->m_pCar) m_pVehicle = leader->m_pCar;
        Demote(leader, lieutenant);
        TakeLeader(lieutenant);
    }
}

int CTeamGroup::Save(CBuffer& s) {
    return AllInOrder({CPersonGroup::Save(s), m_Tasks.Save(s), m_Tasks2.Save(s), PutI32(s, m_nNeededSize)});
}

int CTeamGroup::Load(CBuffer& s) {
    // Unlike Save, this stops at the first failure. The estimate in m_nTime isn't stored;
    // EstimateTime works it out again.
    return CPersonGroup::Load(s) && m_Tasks.Load(s) && m_Tasks2.Load(s) && GetI32(s, m_nNeededSize);
}

int CTeamGroup::SaveRefs(CBuffer& s) {
    return AllInOrder({CPersonGroup::SaveRefs(s), PutRef(s, m_pLeader), PutRef(s, m_pVehicle),
                       m_Tasks.SaveRefs(s), m_Tasks2.SaveRefs(s)});
}

int CTeamGroup::LoadRefs(CBuffer& s) {
    // GetRef needs plain object pointers, so the links are read into locals and their types
    // checked afterwards. Starting from the current values keeps them when the stream marks a link
    // as absent.
    CMapObject* leader = m_pLeader;
    CMapObject* vehicle = m_pVehicle;
    // The leader is a gangster and the ride a vehicle; a link to anything else is damage.
    CVehicle* ride = nullptr;
    int ok = CPersonGroup::LoadRefs(s) && GetRef(s, leader) && GetRef(s, vehicle) &&
             AsLinked(leader, m_pLeader) && AsLinked(vehicle, ride);
    m_pVehicle = vehicle;
    return ok && m_Tasks.LoadRefs(s) && m_Tasks2.LoadRefs(s);
}

// ---- the kinds in saved games ----

CPersonGroup* MakePersonGroup(int kind) {
    switch (kind) {
        // Kinds 0 and 3 share one class and differ through m_nKind, which CPersonGroup::Update
        // tests for its dead.
        case 0: case 3: {
            CPersonGroup* g = new CPersonGroup;
            g->m_nKind = kind;
            return g;
        }
        case 1: return new CTeamGroup;
        case 2: return new CGroupKind2;
        default: return nullptr;
    }
}

int SavePersonGroup(CBuffer& s, CPersonGroup& group) {
    // The kind goes first, because LoadPersonGroup must know the class before it can read the
    // rest.
    return AllInOrder({PutU8(s, static_cast<uint8_t>(group.m_nKind)), group.Save(s)});
}

// The caller owns the result. Null means an unknown kind or a failed read, and a half-read group
// is deleted here. The members are still missing until LoadRefs has run.
CPersonGroup* LoadPersonGroup(CBuffer& s) {
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return nullptr;
    CPersonGroup* g = MakePersonGroup(kind);
    if (g && !g->Load(s)) {
        delete g;
        return nullptr;
    }
    return g;
}
