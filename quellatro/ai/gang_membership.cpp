// The gang's organisation: members joining, leaving and dying, the manpower count, the weekly
// tidying, the dissolution of a gang whose leader is gone, its bases and colour, and the
// person operations the leader overrides.
#include "ai/gang_leader.h"

#include "city/city.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "weekly/message_log.h"
#include "map/plot.h"
#include "movement/vehicle.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "frontend/game_setup.h"
#include "shell/app_state.h"
#include "weekly/weekly_cycle.h"

namespace {

/// Drops from the list every member whose status is not Alive, removing him from the world;
/// the others get the boss.
template <class T>
void DropDead(CList<T>& list, CGangLeader* boss) {
    // The walk uses the list's own cursor because members are taken out while it runs; the range
    // loops in RemoveMember return right after a removal instead.
    for (int more = list.First(); more; more = list.Next()) {
        T* m = list.GetCurrent();
        if (!m) continue;
        // The boss is written before the status test, so a dead member carries it too when
        // RemoveFromWorld runs on him.
        m->m_pBoss = boss;
        if (m->IsAlive()) continue;
        list.Remove(m);
        m->RemoveFromWorld();
    }
}

}  // namespace

// Turns a person into a member of this gang but files him in no member list himself; the caller
// has to do that. Whatever he brought along, such as a weapon or a running task, is handed over or
// dropped.
void CGangLeader::AttachMember(CGangMember* person) {
    if (!person) return;
    if (person->m_Kind == 26)
        if (auto* a = dynamic_cast<CAccountant*>(person)) {
            a->ClearLedger();
            a->m_pAudited = nullptr;
        }
    // He comes off his tile while his position is still the old one; SetPosition below then puts
    // him at the base.
    person->RemoveFromTile();
    person->m_pBoss = this;
    person->m_dwMemberFlags.m_nMemberGang = m_GangNumber & 15u;
    person->SetGang(m_GangNumber);
    person->SetPosition(m_BasePos);
    // The home tile is kept in one byte per axis, so only coordinates from 0 to 255 survive the
    // cast.
    person->m_HomeX = static_cast<uint8_t>(m_BasePos.m_X);
    person->m_HomeY = static_cast<uint8_t>(m_BasePos.m_Y);
    person->SetKnownToGang(m_GangNumber);
    // The demand has to be reset before SetWage reads it, so that his first wage is exactly the
    // fresh demand.
    person->ResetWageDemand();
    person->m_bLoyalty = 100;
    person->SetWage(person->m_nWageDemand);
    person->ResetAttitudes();
    if (CHood* h = AsHood(person)) {
        // The weapon goes into the gang's stock: a slot of 2 adds one to m_Stock[2]. A negative
        // slot adds nothing, yet the hood is disarmed all the same.
        const int k = CHood::StockSlot(h->m_WeaponKind);
        if (k >= 0) ++m_Stock[k];
        h->m_WeaponKind = 0;
    }
    delete person->m_pTask;
    person->m_pTask = nullptr;
}

// Searches the staff, the loose hoods, the lieutenants with their people and then the crew
// leaders, and lets the first match leave. Returns 1 when someone was released and 0 otherwise.
int CGangLeader::RemoveMember(CGangMember* member) {
    if (!member) return 0;
    // This is charged before the search, so an established member costs two points of contentment
    // even when no list holds him. A null argument has already returned.
    if (member->m_dwMemberFlags.m_bEstablished) AddContentmentToAll(-2);
    // The match goes by id and not by pointer, so the object released is the one the gang holds,
    // which may differ from the argument.
    const int32_t id = member->m_Id;
    auto leave = [](CGangMember* m) {
        m->LeaveGang();
        return 1;
    };
    if (m_pAccountant && m_pAccountant->m_Id == id) {
        CGangMember* m = m_pAccountant;
        // The gang lets go of its pointer before LeaveGang runs; the lists below keep the same
        // order, removal first and leaving second.
        m_pAccountant = nullptr;
        return leave(m);
    }
    if (m_pLawyer && m_pLawyer->m_Id == id) {
        CGangMember* m = m_pLawyer;
        m_pLawyer = nullptr;
        return leave(m);
    }
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list)
            if (m && m->m_Id == id) {
                list->Remove(m);
                return leave(m);
            }
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            if (l->m_Id == id) {
                list->Remove(l);
                return leave(l);
            }
            // A lieutenant searches his own people. On this path the leave helper is not called,
            // only his method.
            if (l->RemoveMemberById(member)) return 1;
        }
    for (CGangster* g : m_Gangsters)
        if (g && g->m_Id == id) {
            m_Gangsters.Remove(g);
            return leave(g);
        }
    return 0;
}

// Unlike RemoveMember this matches by pointer. The survivors closest to the dead person, meaning
// the other staff member or the rest of the same list, have their attitude to this gang changed by
// 16.
int CGangLeader::KillMember(CGangMember* person) {
    // The loss is felt before the search, found or not.
    AddContentmentToAll(-10);
    if (!person) return 0;
    const int own = m_GangNumber & 3;
    auto die = [](CGangMember* m) {
        m->RemoveFromWorld();
        m->SetStatus(kDead);
    };
    // Only people in the hire pool of the same kind as the dead one react: accountants (26) for an
    // accountant, lawyers (27) for a lawyer.
    auto angerPool = [own](int kind) {
        if (!g_pCity) return;
        for (CGangMember* m : g_pCity->m_HirePool)
            if (m && m->m_Kind == kind) m->AddHostility(own, 16);
    };
    if (person == m_pAccountant) {
        m_pAccountant = nullptr;
        die(person);
        if (m_pLawyer) m_pLawyer->AddFavour(own, 16);
        angerPool(26);
        return 1;
    }
    if (person == m_pLawyer) {
        m_pLawyer = nullptr;
        die(person);
        if (m_pAccountant) m_pAccountant->AddFavour(own, 16);
        angerPool(27);
        return 1;
    }
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        if (list->Remove(person)) {
            die(person);
            for (CGangMember* m : *list)
                if (m) m->AddFavour(own, 16);
            return 1;
        }
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2}) {
        // A death in m_Lieutenants2 brings the others of that list no favour.
        const bool promoted = list == &m_Lieutenants2;
        for (CLieutenant* l : *list) {
            if (!l) continue;
            if (l == person) {
                list->Remove(l);
                // A lieutenant goes through Leave instead of the die helper, and the dead status
                // is set only afterwards, so Leave still sees him with his former status.
                l->Leave();
                l->SetStatus(kDead);
                if (!promoted)
                    for (CLieutenant* other : *list)
                        if (other) other->AddFavour(own, 16);
                return 1;
            }
            if (l->RemoveDeadPerson(person)) return 1;
        }
    }
    // A crew leader of no lieutenant dies where he is too: left in his list he would be
    // ticked and paid after his death. His crew goes back among the hoods.
    if (CGangster* g = AsGangster(person); g && m_Gangsters.Remove(g)) {
        // Each follower loses his pointer to the dead leader and gets a new holder before the crew
        // list is cleared. With three followers m_Members grows by three, and the manpower falls
        // by one only.
        for (CGangMember* m : g->m_Followers) {
            if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr;
            m_Members.AddUnique(m);
        }
        g->m_Followers.Clear();
        die(g);
        return 1;
    }
    return 0;
}

// Adds up list sizes, starting at 1 for the leader himself. With an accountant, four people in
// m_Members and one lieutenant who has two hoods and one crew leader with three followers, the
// result is 1+1+4+1+2+1+3 = 13. The dead count until they are taken off their lists, and
// candidates are not counted.
int32_t CGangLeader::GetManpower() {
    int32_t n = 1 + (m_pAccountant ? 1 : 0) + (m_pLawyer ? 1 : 0);
    n += m_Members.m_Count + m_Members2.m_Count + m_Lieutenants.m_Count + m_Lieutenants2.m_Count + m_Gangsters.m_Count;
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            n += l->m_Hoods.m_Count + l->m_Captured.m_Count + l->m_SubLeaders.m_Count + l->m_Followers.m_Count;
            for (CGangster* g : l->m_SubLeaders)
                if (g) n += g->m_Followers.m_Count;
        }
    for (CGangster* g : m_Gangsters)
        if (g) n += g->m_Followers.m_Count;
    return n;
}

// Appends to the caller's list without clearing it. AddUnique keeps a person held in two places to
// one entry, and the leader himself is not added.
void CGangLeader::CollectMembers(CList<CGangMember>* list) {
    if (!list) return;
    if (m_pAccountant) list->AddUnique(m_pAccountant);
    if (m_pLawyer) list->AddUnique(m_pLawyer);
    for (CList<CGangMember>* hoods : {&m_Members, &m_Members2})
        for (CGangMember* m : *hoods)
            if (m) list->AddUnique(m);
    for (CGangster* g : m_Gangsters)
        if (g) list->AddUnique(g);
    for (CList<CLieutenant>* lieutenants : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *lieutenants) {
            if (!l) continue;
            list->AddUnique(l);
            for (CGangMember* m : l->m_Followers)
                if (m) list->AddUnique(m);
            for (CGangMember* m : l->m_Hoods)
                if (m) list->AddUnique(m);
            for (CGangMember* m : l->m_Captured)
                if (m) list->AddUnique(m);
            for (CGangster* g : l->m_SubLeaders) {
                if (!g) continue;
                list->AddUnique(g);
                for (CGangMember* m : g->m_Followers)
                    if (m) list->AddUnique(m);
            }
        }
}

// Works from the bottom up: the followers of a crew, then the lieutenant's own lists, then the
// lieutenant, and the gang's lists last. A crew is thus tidied while its leader is still in
// m_SubLeaders.
void CGangLeader::TidyHierarchy() {
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (int more = list->First(); more; more = list->Next()) {
            CLieutenant* l = list->GetCurrent();
            if (!l) continue;
            for (int c = l->m_SubLeaders.First(); c; c = l->m_SubLeaders.Next()) {
                CGangster* g = l->m_SubLeaders.GetCurrent();
                if (!g) continue;
                g->m_pTeamLeader = l;
                DropDead(g->m_Followers, this);
            }
            DropDead(l->m_Followers, this);
            DropDead(l->m_Hoods, this);
            DropDead(l->m_SubLeaders, this);
            if (!l->IsAlive()) {
                // Disband comes while he is still in the list, so that his people have gone back
                // to the gang before he is removed from the world.
                l->Disband();
                list->Remove(l);
                l->RemoveFromWorld();
            }
        }
    // The gang's own lists come after the lieutenants, because a disbanded lieutenant's people may
    // just have been put into them and need the same check.
    DropDead(m_Members2, this);
    DropDead(m_Gangsters, this);
    // Candidates have a loop of their own, since DropDead would make this leader the boss of
    // people who have not joined.
    for (int more = m_Candidates.First(); more; more = m_Candidates.Next()) {
        CGangMember* m = m_Candidates.GetCurrent();
        if (!m || m->IsAlive()) continue;
        m_Candidates.Remove(m);
        m->RemoveFromWorld();
    }
    DropDead(m_Members, this);
}

// Empties the gang completely: staff, lieutenants, crew leaders, vehicles, sites, hoods, recruits,
// map marks and trackers. The order matters, because disbanding lieutenants fills lists that are
// emptied further down.
void CGangLeader::Dissolve() {
    if (CGangMember* a = m_pAccountant) {
        m_pAccountant = nullptr;
        a->LeaveGang();
    }
    if (CGangMember* l = m_pLawyer) {
        m_pLawyer = nullptr;
        l->LeaveGang();
    }
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        while (CLieutenant* l = list->m_Count ? list->m_Head->m_Element : nullptr) {
            list->Remove(l);
            // His people go back to the gang's lists first, so that they leave with the others.
            l->Disband();
            l->LeaveGang();
        }
    // This has to follow the lieutenants, whose crew leaders may have come back to this list
    // through Disband.
    while (CGangster* g = m_Gangsters.m_Count ? m_Gangsters.m_Head->m_Element : nullptr) {
        m_Gangsters.Remove(g);
        g->LeaveGang();
    }
    for (CVehicle* v : m_Vehicles)
        if (v) v->RemoveFromWorld();
    m_Vehicles.Clear();
    // The runner is cleared only where it is still this leader; a site that has passed to somebody
    // else keeps its runner.
    auto release = [this](CList<CMapTile>& sites) {
        for (CMapTile* t : sites)
            if (CPlot* p = PlotOf(t); p && p->GetRunner() == this) p->SetRunner(nullptr);
        sites.Clear();
    };
    release(m_RunBuildings);
    release(m_Warehouses);
    release(m_Charities);
    release(m_Premises);
    // The list is just dropped here; the plots themselves lose their owner in the sweep over the
    // map below.
    m_OwnedBuildings.Clear();
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        while (CGangMember* m = list->m_Count ? list->m_Head->m_Element : nullptr) {
            list->Remove(m);
            m->LeaveGang();
        }
    // The recruits on offer go back to the city's pool rather than nowhere.
    ReleaseRecruits();
    const int own = m_GangNumber & 3;
    if (g_pCity)
        for (int x = 0; x < g_pCity->m_TilesWide; ++x)
            for (int y = 0; y < g_pCity->m_TilesHigh; ++y) {
                CMapTile* t = g_pCity->GetTile(x, y);
                if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
                CPlot* p = PlotOf(t);
                if (!p) continue;
                // Ownership is tested on the tile, so plots missing from the gang's lists are
                // freed too. The gang's flag is cleared on every plot visited, whether owned or
                // not.
                if (t->IsOwnedByGang(own)) p->SetOwner(nullptr);
                p->ClearGangFlag(own);
            }
    while (CTargetTracker* t = m_Trackers.m_Count ? m_Trackers.m_Head->m_Element : nullptr) {
        // The gang owns its trackers, so each is unlinked, closed and then freed.
        m_Trackers.Remove(t);
        t->Close();
        delete t;
    }
}

// Moves the base and at once places the leader and the people below on it, with position and home
// alike. AttachMember gives later arrivals the same values.
void CGangLeader::SetHeadquarters(const CMapTile* tile) {
    if (!tile) return;
    m_BasePos.m_X = tile->m_X;
    m_BasePos.m_Y = tile->m_Y;
    SetPosition(m_BasePos);
    // Accepts null, which lets the staff pointers and list entries be passed in unchecked.
    auto place = [this](CGangMember* m) {
        if (!m) return;
        m->SetPosition(m_BasePos);
        m->m_HomeX = static_cast<uint8_t>(m_BasePos.m_X);
        m->m_HomeY = static_cast<uint8_t>(m_BasePos.m_Y);
    };
    place(m_pAccountant);
    place(m_pLawyer);
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list) place(m);
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            place(l);
            for (CGangMember* m : l->m_Followers) place(m);
            for (CGangMember* m : l->m_Hoods) place(m);
            for (CGangMember* m : l->m_Captured) place(m);
            for (CGangster* g : l->m_SubLeaders) {
                place(g);
                if (g)
                    for (CGangMember* m : g->m_Followers) place(m);
            }
        }
}

// Only records the second base; unlike SetHeadquarters it moves nobody.
void CGangLeader::SetHideaway(const CMapTile* tile) {
    if (!tile) return;
    m_BasePos2.m_X = tile->m_X;
    m_BasePos2.m_Y = tile->m_Y;
}

// Both masks keep to four values: the gang number picks one of four player entries, and a stored
// colour of 6 would come back as 2.
int CGangLeader::GetColour() const { return g_GameSetup.m_Players[m_GangNumber & 3].m_Colour & 3; }

// Closes and frees the first tracker that follows this person, and returns at once because the
// list being walked has changed. Returns 0 when nobody tracks him.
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

void CGangLeader::RemoveFromWorld() {
    m_GoalTree.Clear();
    SetStatus(kDead);
    RemoveFromTile();
    // A successor of the same id keeps the place; only a gang left without one goes.
    if (g_pCity) {
        // If the lookup gives nothing or this very object, the base class removes him; the same
        // happens when there is no city.
        CMapObject* found = g_pCity->FindObjectById(m_Id);
        if (found && found != this) return;
    }
    CGangMember::RemoveFromWorld();
}

// Reports the death only when he was alive or burning, so a second call finds him dead and merely
// takes him off his tile. The reports are made before the status changes.
void CGangLeader::Die() {
    const uint32_t status = GetStatus();
    if (status == kAlive || status == kBurning) {
        if (g_pLastWeekReport) g_pLastWeekReport->AddDeparted(this);
        // A burning leader is listed as departed but not as a casualty of gunfire.
        if (status != kBurning && g_pLastWeekReport) g_pLastWeekReport->AddCasualty(this, CLastWeekReport::kCauseGunfire);
        if (g_pCity && g_pCity->m_MessageLogs[m_GangNumber & 3]) g_pCity->m_MessageLogs[m_GangNumber & 3]->AddDeadMessage(this);
        SetStatus(kDead);
    }
    RemoveFromTile();
}

// Passes the call down to everyone the gang holds directly, and drops staff who are dying as well
// as candidates who are no longer alive.
void CGangLeader::ResolveReferences() {
    CGangMember::ResolveReferences();
    PruneTrackers();
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list)
            if (l) l->ResolveReferences();
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list)
            if (m) m->ResolveReferences();
    for (CGangster* g : m_Gangsters)
        if (g) g->ResolveReferences();
    if (m_pLawyer) {
        // A dying lawyer is only let go of here, without being removed from the world; the
        // accountant below is treated alike.
        if (m_pLawyer->GetStatus() == kDying) m_pLawyer = nullptr;
        else m_pLawyer->ResolveReferences();
    }
    if (m_pAccountant) {
        if (m_pAccountant->GetStatus() == kDying) m_pAccountant = nullptr;
        else m_pAccountant->ResolveReferences();
    }
    m_GoalTree.Revalidate();
    for (int more = m_Candidates.First(); more; more = m_Candidates.Next()) {
        CGangMember* m = m_Candidates.GetCurrent();
        if (!m || m->IsAlive()) continue;
        m_Candidates.Remove(m);
        if (m->GetStatus() != kDeleted) {
            // A fallen recruit has no other owner: off the list, only the deletion queue frees him.
            m->RemoveFromWorld();
        } else if (g_pCity) {
            // The listed object is a deleted one, so its id is used to look for a living
            // successor. If there is one, he takes the place on the list; the test against m keeps
            // the deleted object from returning.
            CGangMember* now = AsGangMember(g_pCity->FindObjectById(m->m_Id));
            if (now && now != m && now->IsAlive()) m_Candidates.AddUnique(now);
        }
    }
}
