// Orders given to several members at once: the selection is regrouped so that every person
// belongs to at most one crew leader, one crew is formed under one leader and handed the order.
// Also the carriers' order outcomes and the lasting marks the gang records from them.
#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "map/plot.h"
#include "people/person_group.h"
#include "people/task.h"
#include "shell/sound_manager.h"
#include "weekly/weekly_cycle.h"

namespace {

// Bits 12 to 16 of the member's flag word: the week-order selection.
void ClearSelectionBits(CPerson* p) {
    if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
}

// Kinds 28 and 31 both count, as either can have followers and lead the new crew.
int IsCrewLeader(const CPerson* p) {
    return p && (p->m_Kind == 28 || p->m_Kind == 31);
}

/// A person's leader: himself, or for a hood his crew leader.
CGangster* LeaderOf(CPerson* p) {
    if (!p) return nullptr;
    // A hood outside any crew gives null here, so callers have to test the result.
    if (p->m_Kind == 29) return static_cast<CHood*>(AsHood(p))->m_pCrewLeader;
    return AsGangster(p);
}

void Speak(CPerson* p, int line) {
    if (!g_pSoundManager || !p) return;
    // A tile measures 96 units, so tile 5 with an offset of 10 is heard at 490.
    g_pSoundManager->QueueSpeech(p->m_Pos.m_X * 96 + p->m_Pos.m_SubX, p->m_Pos.m_Y * 96 + p->m_Pos.m_SubY,
                                 line, p->GetSex(), -1, 0, -1, 0);
}

/// The crew-state bits of a crew under way.
void MarkUnderWay(CGangster* g) {
    // Sets bit 2 and clears bit 3, leaving the rest: 9 becomes 5.
    g->m_GangsterFlags = (g->m_GangsterFlags | 4u) & ~8u;
}

// Leaves the leader without a running task; his queued tasks are not touched.
void ReplaceByNone(CGangster* g) {
    delete g->m_pTask;
    g->m_pTask = nullptr;
}

}  // namespace

// Takes a dead person out of every list of the gang that could hold him, then queues him for
// deletion once. Leaving him in one list would have him ticked after he is freed.
static void DropDeadPerson(CGangLeader* gang, CGangMember* p) {
    if (CHood* h = AsHood(p)) {
        if (h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(p);
        // The test against p keeps a lieutenant who is his own team leader from being asked to
        // remove himself.
        if (h->m_pTeamLeader && h->m_pTeamLeader != p) h->m_pTeamLeader->RemoveDeadPerson(p);
    }
    if (gang) {
        gang->m_Members.Remove(p);
        gang->m_Members2.Remove(p);
        if (CGangster* g = AsGangster(p)) gang->m_Gangsters.Remove(g);
        for (CList<CLieutenant>* list : {&gang->m_Lieutenants, &gang->m_Lieutenants2})
            for (CLieutenant* l : *list)
                if (l) l->RemoveDeadPerson(p);
        gang->m_Selection.Remove(p);
        gang->m_Selection2.Remove(p);
    }
    if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(p);
}

// Finds the leaders behind the selection, then collects from each crew only those who were
// selected. With two hoods of crew A and the leader of crew B selected, both leaders are visited,
// but the working list holds the two hoods and B's leader.
CGangster* CGangLeader::GiveOrderToSelection(CList<CPerson>& selection, COrder* order) {
    if (!order) return nullptr;
    CList<CGangster> leaders;
    for (CPerson* p : selection) {
        if (!p) continue;
        ClearSelectionBits(p);
        if (CGangster* g = LeaderOf(p)) leaders.AddUnique(g);
    }
    // One working list for the whole selection, so that the selected of several crews end up
    // in one crew.
    CList<CPerson> w;
    for (CGangster* g : leaders) {
        if (!g) continue;
        if (order->m_Type == 26) {
            // For order type 26 the crew leader's weapon decides for his whole crew, even if he is
            // not selected himself. Without one of these five weapons his people are left out, and
            // other crews may still go.
            const int weapon = g->m_WeaponKind;
            if (weapon != 1 && weapon != 2 && weapon != 3 && weapon != 9 && weapon != 10) {
                if (IsPlayerGang()) Speak(g, 9);
                continue;
            }
        }
        // Followers are added ahead of their leader. The order counts, because FormCrew looks at
        // the head of the list when it needs someone to lead.
        for (CGangMember* m : g->m_Followers)
            if (m && ListContains(selection, m)) w.AddUnique(m);
        if (ListContains(selection, g)) w.AddUnique(g);
    }
    return FormCrew(w, order);
}

// Clears out the dead, makes sure there is a leader, takes the selected out of their old crews,
// then picks one leader, files the others under him and hands him the order. The list w is used up
// on the way. Returns null when nobody can carry the order or the week is ending.
CGangster* CGangLeader::FormCrew(CList<CPerson>& w, COrder* order) {
    if (!order || (g_pCity && g_pCity->m_WeekEnding)) return nullptr;
    // The dead: crew members left behind, then the selected.
    for (CPerson* p : w) {
        CGangster* g = IsCrewLeader(p) ? AsGangster(p) : nullptr;
        if (!g) continue;
        for (int more = g->m_Followers.First(); more; more = g->m_Followers.Next()) {
            CGangMember* m = g->m_Followers.GetCurrent();
            // A dead follower who was also selected is passed over here, since the loop below
            // takes him out of w as well.
            if (!m || m->IsAlive() || ListContains(w, m)) continue;
            g->m_Followers.Remove(m);
            DropDeadPerson(this, m);
        }
    }
    for (int more = w.First(); more; more = w.Next()) {
        CPerson* p = w.GetCurrent();
        if (!p || p->IsAlive()) continue;
        w.Remove(p);
        if (CGangMember* m = AsGangMember(p)) DropDeadPerson(this, m);
    }

    int leaders = 0;
    CGangster* candidate = nullptr;
    // The candidate ends up as the last leader found, so he is the sole one only when the count is
    // 1, which is the case tested below.
    for (CPerson* p : w)
        if (IsCrewLeader(p)) ++leaders, candidate = AsGangster(p);
    if (leaders == 0) {
        if (w.m_Count == 0) return nullptr;
        // A crew of hoods only: the first is made its crew leader.
        CHood* h = AsHood(w.m_Head->m_Element);
        if (!h) return nullptr;
        w.Remove(h);
        // The lieutenant is noted before the hood is replaced, and the hood is taken off his lists
        // first, so that no list keeps a pointer to the old object.
        CLieutenant* lieutenant = h->m_pTeamLeader;
        if (h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(h);
        if (lieutenant) lieutenant->m_Hoods.Remove(h);
        m_Members.Remove(h);
        m_Members2.Remove(h);
        auto* g = ReplaceMember<CGangster>(h);
        g->m_pCrewLeader = nullptr;
        g->m_pTeamLeader = lieutenant;
        // A crew leader of no lieutenant belongs to the gang's own list, or nobody would hold him.
        if (lieutenant)
            lieutenant->m_SubLeaders.AddUnique(g);
        else
            m_Gangsters.AddUnique(g);
        // The count stays 0 after this promotion, so the branch for a busy leader below does not
        // apply to him.
        w.AddUnique(g);
        candidate = g;
    }
    // A single leader caught in an interaction gets the order as he stands. Nothing is regrouped,
    // and the other selected people keep the crews they have.
    if (leaders == 1 && candidate && candidate->IsInInteraction()) {
        CTask task;
        task.SetOrder(*order);
        task.m_Order.m_Flags |= 0x80;
        candidate->ReplaceTask(task);
        return candidate;
    }

    CList<CGangster> grouped, ungrouped;
    CMapObject* vehicle = nullptr;
    for (CPerson* p : w) {
        ClearSelectionBits(p);
        CGangster* l = LeaderOf(p);
        if (!l) continue;
        // The last leader met who has a car decides which car the new crew gets. Leaders who were
        // not selected count too, through their selected hoods.
        if (l->m_pCar) vehicle = l->m_pCar;
        if (l->m_pGroup)
            grouped.AddUnique(l);
        else
            ungrouped.AddUnique(l);
    }

    // The rest of a leader's crew that was not selected keeps a crew of its own.
    auto splitRest = [this, &w](CGangster* l, CPersonGroup* group, CList<CGangster>& from) {
        CLieutenant* lieutenant = l->m_pTeamLeader;
        if (l->m_Followers.m_Count > 0) {
            CGangMember* first = l->m_Followers.m_Head->m_Element;
            l->m_Followers.Remove(first);
            auto* k = ReplaceMember<CGangster>(first);
            k->m_pCrewLeader = nullptr;
            // A lieutenant may be his own team leader; k then gets none and goes into the gang's
            // own list.
            k->m_pTeamLeader = lieutenant && lieutenant != l ? lieutenant : nullptr;
            if (k->m_pTeamLeader)
                k->m_pTeamLeader->m_SubLeaders.AddUnique(k);
            else
                m_Gangsters.AddUnique(k);
            if (group && k->m_pGroup != group) group->AddMember(k), k->m_pGroup = group;
            MarkUnderWay(k);
            // The new leader starts without tasks of his own. For a crew that had no group, the
            // fresh group has already taken a copy of the old leader's tasks.
            k->m_Tasks.DeleteAll();
            ReplaceByNone(k);
            while (l->m_Followers.m_Count > 0) {
                CGangMember* m = l->m_Followers.m_Head->m_Element;
                l->m_Followers.Remove(m);
                k->m_Followers.AddUnique(m);
                // The list and the hood's back pointer change together, so that both name the same
                // leader.
                if (CHood* h = AsHood(m)) h->m_pCrewLeader = k;
            }
        }
        // A lieutenant stays the same object and remains in w; only his leftover crew is split
        // off.
        if (l->m_Kind == 31) {
            if (group && l->m_pGroup != group) group->AddMember(l), l->m_pGroup = group;
            return;
        }
        // A crew leader with no crew left is a hood again.
        auto* h = ReplaceMember<CHood>(l);
        h->m_pCrewLeader = nullptr;
        h->m_pTeamLeader = lieutenant;
        if (group && h->m_pGroup != group) group->AddMember(h), h->m_pGroup = group;
        // The hood is a new object, so it takes the old one's place in w, and the old pointer goes
        // from each list below as well. The list called from is the one the caller is walking with
        // its cursor.
        if (w.Remove(l)) w.AddUnique(h);
        from.Remove(l);
        m_Members.Remove(l);
        m_Members2.Remove(l);
        if (lieutenant) {
            lieutenant->m_SubLeaders.Remove(l);
            lieutenant->m_Hoods.AddUnique(h);
        } else {
            m_Gangsters.Remove(l);
            m_Members.AddUnique(h);
        }
    };

    for (int more = ungrouped.First(); more; more = ungrouped.Next()) {
        CGangster* l = ungrouped.GetCurrent();
        if (!l) continue;
        auto* group = new CTeamGroup;
        group->SetPosition(l->m_Pos);
        if (g_pCity) g_pCity->m_Groups.AddUnique(group);
        ReplaceByNone(l);
        // The copies have to be made before the leader's lists are emptied, or the group would
        // start with nothing. The running task was dropped just before and is not carried over.
        group->m_Tasks = l->m_Tasks;
        group->m_Tasks2 = l->m_SetAsideTasks;
        group->EstimateTime();
        l->m_Tasks.DeleteAll();
        l->m_SetAsideTasks.DeleteAll();
        for (int c = l->m_Followers.First(); c; c = l->m_Followers.Next()) {
            CGangMember* x = l->m_Followers.GetCurrent();
            if (!x) continue;
            // Every follower joins the group, but only the selected ones leave the crew.
            group->AddMember(x);
            x->m_pGroup = group;
            if (ListContains(w, x)) {
                l->m_Followers.Remove(x);
                if (CHood* h = AsHood(x)) h->m_pCrewLeader = nullptr;
            }
        }
        if (ListContains(w, l)) {
            splitRest(l, group, ungrouped);
        } else {
            // A leader who was not selected keeps his remaining crew and goes on with it as part
            // of the group.
            group->AddMember(l);
            l->m_pGroup = group;
            MarkUnderWay(l);
        }
    }
    for (int more = grouped.First(); more; more = grouped.Next()) {
        CGangster* l = grouped.GetCurrent();
        if (!l) continue;
        ReplaceByNone(l);
        // These leaders already have a group, so their tasks are simply deleted and no new group
        // is made.
        l->m_Tasks.DeleteAll();
        l->m_SetAsideTasks.DeleteAll();
        for (int c = l->m_Followers.First(); c; c = l->m_Followers.Next()) {
            CGangMember* x = l->m_Followers.GetCurrent();
            if (!x || !ListContains(w, x)) continue;
            l->m_Followers.Remove(x);
            if (CHood* h = AsHood(x)) h->m_pCrewLeader = nullptr;
        }
        if (ListContains(w, l))
            splitRest(l, l->m_pGroup, grouped);
        else
            MarkUnderWay(l);
    }

    // The new crew's leader: the first lieutenant of the list, else its first person.
    if (w.m_Count == 0) return nullptr;
    CPerson* first = w.m_Head->m_Element;
    CLieutenant* firstLieutenant = nullptr;
    for (CPerson* p : w)
        if (p && p->m_Kind == 31) {
            firstLieutenant = static_cast<CLieutenant*>(AsGangster(p));
            break;
        }
    // Applies only when the list begins with a lieutenant; the other lieutenants in it are then
    // put under him.
    if (first && first->m_Kind == 31)
        for (CPerson* p : w)
            if (p && p != first && p->m_Kind == 31)
                static_cast<CLieutenant*>(AsGangster(p))->m_pTeamLeader = firstLieutenant;
    CPerson* chosen = firstLieutenant ? static_cast<CPerson*>(firstLieutenant) : first;
    CGangster* leader = nullptr;
    if (chosen->m_Kind == 31) {
        // A selected crew leader arrives here as a hood, because splitRest has turned him back
        // into one. Whoever is chosen is therefore taken off all these lists and promoted afresh.
        leader = AsGangster(chosen);
    } else if (CGangMember* m = AsGangMember(chosen)) {
        CHood* h = AsHood(m);
        CLieutenant* lieutenant = h ? h->m_pTeamLeader : nullptr;
        CGangster* oldLeader = h ? h->m_pCrewLeader : nullptr;
        if (oldLeader) oldLeader->m_Followers.Remove(m);
        if (lieutenant) {
            lieutenant->m_Hoods.Remove(m);
            if (CGangster* g = AsGangster(m)) lieutenant->m_SubLeaders.Remove(g);
        }
        if (CGangster* g = AsGangster(m)) m_Gangsters.Remove(g);
        m_Members.Remove(m);
        m_Members2.Remove(m);
        // He has to leave w before being replaced, as the list would otherwise keep the old object
        // and file it as a follower below.
        w.Remove(chosen);
        auto* g = ReplaceMember<CGangster>(m);
        g->m_Tasks.DeleteAll();
        g->m_pCrewLeader = nullptr;
        g->m_pTeamLeader = lieutenant;
        if (lieutenant)
            lieutenant->m_SubLeaders.AddUnique(g);
        else
            m_Gangsters.AddUnique(g);
        leader = g;
        chosen = g;
    }
    if (!leader) return nullptr;
    // This overwrites any car the leader had, with null if none was found among the crews.
    leader->m_pCar = vehicle;
    w.Remove(chosen);
    while (w.m_Count > 0) {
        CPerson* p = w.m_Head->m_Element;
        // Taken out before the checks, so that a person who is skipped cannot keep the loop going.
        w.Remove(p);
        CGangMember* m = AsGangMember(p);
        if (!m || m == leader) continue;
        if (CHood* h = AsHood(m)) {
            if (h->m_pCrewLeader && h->m_pCrewLeader != leader) h->m_pCrewLeader->m_Followers.Remove(m);
            h->m_pCrewLeader = leader;
        }
        m_Members.Remove(m);
        m_Members2.Remove(m);
        leader->m_Followers.AddUnique(m);
    }

    CTask task;
    task.SetOrder(*order);
    // The target is moved to a street in the task's order, and the caller's order stays as it was
    // given.
    if (task.m_Order.m_Type == 0) task.m_Order.m_TargetPos.FindNearestStreet();
    task.m_Order.m_Flags |= 0x80;
    leader->ReplaceTask(task);
    MarkUnderWay(leader);
    // The party is gathered only now, when the followers are filed and the leader has his task.
    leader->GatherParty();
    // The acknowledgement is heard only: it draws from the machine's own generator.
    if (IsPlayerGang()) Speak(leader, (SystemRandom() & 3) ? 49 + SystemRandom() % 3 : 8);
    return leader;
}

// Only orders with flag 0x20 are reported. The lasting marks are recorded even when there is no
// weekly report to write to.
void CGangLeader::ReportOrderEvent(COrder* order, int code, CPerson* carrier, CList<CPerson>* affected) {
    if (!order || !(order->m_Flags & 0x20)) return;
    if (g_pLastWeekReport) g_pLastWeekReport->AddOrderEvent(order, code, carrier, affected);
    RecordOrderEffect(order, code, carrier, affected);
}

void CGangLeader::RecordOrderEffect(COrder* order, int code, CPerson*, CList<CPerson>* affected) {
    if (!order || !g_pCity) return;
    const int own = m_GangNumber & 3;
    // Gives a plot only for tile kinds 1 to 10, the same range Dissolve sweeps; the city was
    // checked above.
    auto plotAt = [](int x, int y) -> CPlot* {
        CMapTile* t = g_pCity->GetTile(x, y);
        if (!t || t->GetKind() < 1 || t->GetKind() > 10) return nullptr;
        return PlotOf(t);
    };
    switch (order->m_Type) {
        case 18:
            if (!affected) return;
            for (CPerson* p : *affected) {
                if (!p) continue;
                if (p->m_Kind == 28) {
                    const CGangMember* m = AsGangMember(p);
                    // An affected crew leader counts only if he belongs to this gang; people of
                    // other kinds are not asked about their boss.
                    if (m && m->m_pBoss != this) continue;
                }
                // The level on the home plot rises by one and stops at 4: a 3 becomes 4, and a 4
                // stays. Two people with the same home raise it twice.
                if (CPlot* plot = plotAt(p->m_HomeX, p->m_HomeY); plot && plot->GetGangLevel(own) <= 3)
                    plot->SetGangLevel(own, plot->GetGangLevel(own) + 1);
            }
            return;
        case 21:
        case 25:
        case 27:
        case 28: {
            CPlot* plot = plotAt(order->m_TargetPos.m_X, order->m_TargetPos.m_Y);
            if (!plot) return;
            // Codes 0, 3 and 4 add to the attack count, code 1 puts the gang's level on the plot
            // back to 0, and other codes leave no mark.
            if (code == 0 || code == 3 || code == 4)
                plot->RaiseAttackCount(own);
            else if (code == 1)
                plot->SetGangLevel(own, 0);
            return;
        }
        case 24:
        case 26: {
            if (code != 0 && code != 3 && code != 4) return;
            CGangMember* target = AsGangMember(order->m_pTarget);
            if (!target || !target->IsAlive()) return;
            const int k = target->m_Kind;
            // Kind 30 is left out of the accepted range, so such a target gains no contact level.
            if ((k >= 26 && k <= 29) || k == 31) target->RaiseContactLevel(own);
            return;
        }
        default:
            return;
    }
}
