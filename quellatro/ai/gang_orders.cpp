// The gang's side of an order given to a selection of its members, as far as the map needs it:
// each selected person's order mark goes, and every crew leader among them (a hood's own crew
// leader) takes the order as his task. Forming crews from the selection comes with the gang's
// organisation.
#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "people/task.h"

CGangster* CGangLeader::GiveOrderToSelection(CList<CGangMember>& selection, const COrder& order) {
    std::vector<CGangster*> leaders;
    for (CGangMember* p : selection) {
        if (!p) continue;
        p->m_dwMemberFlags.m_nInWeekOrder = 0;
        CGangster* leader = AsGangster(p);
        if (!leader && p->m_Kind == 29)
            if (auto* hood = dynamic_cast<CHood*>(p)) leader = hood->m_pCrewLeader;
        if (leader && std::find(leaders.begin(), leaders.end(), leader) == leaders.end()) leaders.push_back(leader);
    }
    CGangster* last = nullptr;
    for (CGangster* g : leaders) {
        CTask task;
        task.SetOrder(order);
        g->ReplaceTask(task);
        last = g;
    }
    return last;
}
