// The gangs' weekly history: one row of six figures per gang at the end of every week, the
// last eight weeks kept, the oldest first.
#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/map_cell.h"
#include "weekly/last_week_report.h"

namespace {

// Mean loyalty over the gang's lists, not over its single places or its leader.
int32_t MeanLoyalty(CGangLeader& leader) {
    int64_t sum = 0;
    int32_t count = 0;
    const auto add = [&](CGangMember* m) {
        if (!m) return;
        sum += m->m_bLoyalty;
        ++count;
    };
    const auto addList = [&](auto& list) {
        for (auto* m : list) add(m);
    };
    addList(leader.m_Members);
    addList(leader.m_Members2);
    for (CList<CLieutenant>* lieutenants : {&leader.m_Lieutenants, &leader.m_Lieutenants2})
        for (CLieutenant* l : *lieutenants) {
            if (!l) continue;
            add(l);
            addList(l->m_Hoods);
            for (CGangster* g : l->m_SubLeaders) {
                add(g);
                if (g) addList(g->m_Followers);
            }
        }
    addList(leader.m_Gangsters);
    return count ? static_cast<int32_t>(sum / count) : 0;
}

}  // namespace

void CLastWeekReport::RecordWeek() {
    city* c = g_pCity;
    if (!c) return;
    int row = m_nRows;
    if (m_nRows >= kHistoryRows) {
        for (int r = 1; r < kHistoryRows; ++r)
            for (int g = 0; g < 4; ++g) m_History[r - 1][g] = m_History[r][g];
        row = kHistoryRows - 1;
    }
    Column* columns = m_History[row];
    for (int g = 0; g < 4; ++g) {
        columns[g] = Column{};
        if (CGangLeader* l = c->m_Gangs[g]) columns[g].assets = l->GetAssets();
    }
    int blocks = 0;
    for (int by = 0; by < c->m_BlocksHigh; ++by)
        for (int bx = 0; bx < c->m_BlocksWide; ++bx) {
            for (int g = 0; g < 4; ++g)
                if (CGangLeader* l = c->m_Gangs[g]; l && l->m_Territory.TestBit(bx, by))
                    ++columns[g].territory;
            const CMapCell* cell = c->GetCell(bx, by);
            if (cell && cell->m_Type >= 1 && cell->m_Type <= 18) ++blocks;
        }
    if (m_nBlockCount == 0) m_nBlockCount = blocks;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = c->m_Gangs[g];
        if (!l) continue;
        columns[g].manpower = l->GetManpower() - (l->m_pAccountant ? 1 : 0) - (l->m_pLawyer ? 1 : 0);
        columns[g].loyalty = MeanLoyalty(*l);
        columns[g].crimes = l->m_GroupWords[0];
        columns[g].suspicion = l->m_nSuspicion;
    }
    if (m_nRows < kHistoryRows) ++m_nRows;
    // A gang out of the game leaves the whole history.
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = c->m_Gangs[g];
        if (!l || l->GetStatus() != 2) continue;
        for (auto& r : m_History) r[l->m_GangNumber & 3] = Column{};
    }
}
