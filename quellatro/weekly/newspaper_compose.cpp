// One issue of the newspaper, composed from what the week left behind. The order of the steps
// is the order of precedence of the headlines: the first generator that finds the front page
// free takes it.
#include <functional>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "people/city_officials.h"
#include "people/gang_member.h"
#include "screens/game_screen.h"
#include "weekly/last_week_report.h"
#include "weekly/newspaper.h"
#include "weekly/weekly_cases.h"

namespace {

// Every entry of a report page in order; the cursor walks the page.
void ForEachEntry(CLastWeekReport& r, int type, const std::function<void(CReportEntry&)>& f) {
    r.SelectPage(type);
    const int32_t n = r.GetPageCount();
    if (!n) return;
    r.First();
    for (int32_t i = 0; i < n; ++i) {
        if (CReportEntry* e = r.GetCursor()) f(*e);
        r.Next();
    }
}

CEntity* AsEntity(CMapObject* o) { return dynamic_cast<CEntity*>(o); }

}  // namespace

CGangLeader* CGameScreen::NewspaperRunnerGang(int32_t blockX, int32_t blockY) {
    if (!g_pCity) return nullptr;
    auto* plot = PlotOf(g_pCity->GetTile(blockX * 5 + 2, blockY * 5 + 2));
    CEntity* runner = plot ? plot->GetRunner() : nullptr;
    if (!runner || runner->m_Kind < 28 || runner->m_Kind > 31) return nullptr;
    if (runner->m_Kind == 30) return dynamic_cast<CGangLeader*>(runner);
    CGangMember* m = AsGangMember(runner);
    return m ? m->m_pBoss : nullptr;
}

void CGameScreen::ComposeNewspaper() {
    CNewspaper& n = m_Newspaper;
    // A paper shown before this one (a load in the planning phase) leaves nothing behind.
    for (int i = 0; i < CNewspaper::kSections; ++i) n.m_anPageIndex[i] = 0, n.m_abSectionButtons[i] = 2;
    n.m_nSection = 0;
    CLastWeekReport* report = g_pLastWeekReport;
    if (g_pCity && report) {
        CLastWeekReport& r = *report;
        const int w = g_pCity->GetBlocksWide(), h = g_pCity->GetBlocksHigh();
        CBitGrid grid(40, 32);
        // 1. The tip-offs age by one issue.
        r.AgeCrimeEventIds();
        // 2. The election.
        AddElectionStory();
        // 3., 4. Bankruptcies, then seizures.
        ForEachEntry(r, 20, [&](CReportEntry& e) { AddBankruptcyHeadline(AsEntity(e.m_pObject)); });
        ForEachEntry(r, 19, [&](CReportEntry& e) { AddSeizureHeadline(AsEntity(e.m_pObject), AsEntity(e.m_pObject2)); });
        // 5. Dead gang leaders come first in the Deaths section.
        r.SelectPage(6);
        if (r.GetPageCount()) AddDeathsHeader();
        ForEachEntry(r, 6, [&](CReportEntry& e) {
            if (e.m_pDetails && (e.m_pDetails->m_Flags & 0x80)) AddDeathStory(*e.m_pDetails, e.m_X, e.m_Y);
        });
        // 6. The milestones.
        CheckTopHitmanHeadline();
        CheckTerritoryHeadline();
        CheckAssetsHeadline();
        CheckIncomeHeadline();
        CheckManpowerHeadline();
        // 7. Arrests, with the tip-offs that led to them.
        ForEachEntry(r, 9, [&](CReportEntry& e) {
            const int32_t id = e.m_pCrimeEvent ? e.m_pCrimeEvent->m_Id : e.m_CrimeEventId;
            AddArrestStory(e.m_OtherId, e.m_pCrimeEvent, r.ContainsCrimeEventId(id) ? 1 : 0);
        });
        // 8. The closed cases.
        for (CWeeklyCase* c : g_pCity->m_WeeklyCases.m_Cases)
            if (c && c->m_State == CWeeklyCase::kClosed) AddTrialStory(c->GetCrimeEvent(), c->m_Outcome);
        // 9., 10. The gangs in the mayoral race, the election called, the crackdown.
        for (int type = 15; type <= 18; ++type)
            ForEachEntry(r, type, [&](CReportEntry& e) { AddGangElectionStory(type, e.m_Gang); });
        AddElectionCalledStory();
        AddCrackdownStory();
        // 11. The other dead.
        r.SelectPage(6);
        if (r.GetPageCount() && n.m_anStoryCounts[CNewspaper::DisplayIndex(6)] == 0) AddDeathsHeader();
        ForEachEntry(r, 6, [&](CReportEntry& e) {
            if (e.m_pDetails && !(e.m_pDetails->m_Flags & 0x80)) AddDeathStory(*e.m_pDetails, e.m_X, e.m_Y);
        });
        // 12. The mayor's warning after a violent week.
        if (CPoliceChief* chief = g_pCity->m_pPoliceChief) {
            int bombings = 0, murders = 0;
            for (CCrimeEvent* e : chief->m_CrimeEvents)
                if (e && (e->GetNewsAge() != 0)) {
                    if (e->m_Kind == 25) ++bombings;
                    else if (e->m_Kind == 26) ++murders;
                }
            if (bombings > 8 || murders > 8) AddMayorWarningStory();
        }
        // 13. The last new police chief, then the last new FBI head.
        for (int type = 10; type <= 11; ++type) {
            CEntity* last = nullptr;
            bool any = false;
            ForEachEntry(r, type, [&](CReportEntry& e) { last = AsEntity(e.m_pObject), any = true; });
            if (any) AddNewOfficialStory(type == 11, last);
        }
        // 14. The crimes the police and the FBI hold.
        if (g_pCity->m_pPoliceChief)
            for (CCrimeEvent* e : g_pCity->m_pPoliceChief->m_CrimeEvents) AddCrimeEventStory(e);
        if (g_pCity->m_pFbiHead)
            for (CCrimeEvent* e : g_pCity->m_pFbiHead->m_CrimeEvents) AddCrimeEventStory(e);
        // 15. Raids.
        ForEachEntry(r, 8, [&](CReportEntry& e) { AddRaidStory(e.m_X, e.m_Y, e.m_Value); });
        // 16. A week of many deaths.
        r.SelectPage(6);
        if (r.GetPageCount() >= 8 && !n.m_pszHeadline) {
            r.First();
            AddVictimsHeadline();
        }
        // 17. Religious leaders of poor districts appeal for funds.
        for (CPerson* p : g_pCity->m_Civilians) {
            if (!p || p->m_Kind != 24) continue;
            const int column = p->m_HomeX / 5, row = p->m_HomeY / 5;
            int32_t sum = 0, count = 0;
            for (int y = row - 5; y <= row + 5; ++y)
                for (int x = column - 5; x <= column + 5; ++x)
                    if (x >= 0 && y >= 0 && x < w && y < h)
                        if (CMapCell* cell = g_pCity->GetCell(x, y)) sum += cell->m_District, ++count;
            if (count && sum / count < 40) AddAppealStory(p);
        }
        // 18. Donations, summed per gang.
        int32_t donated[4] = {};
        ForEachEntry(r, 12, [&](CReportEntry& e) {
            if (e.m_Gang <= 3) donated[e.m_Gang] += e.m_Value;
        });
        for (int g = 0; g < 4; ++g)
            if (donated[g])
                if (CGangLeader* leader = g_pCity->GetGangLeader(g)) AddDonationStory(leader, donated[g]);
        // The blocks around newspapers that a gang's rivals run keep their news from it.
        auto hideAround = [&](const std::function<bool(CGangLeader*)>& hides) {
            grid.ClearAll();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    CMapCell* cell = g_pCity->GetCell(x, y);
                    if (!cell || cell->m_Type != 7) continue;
                    CGangLeader* gang = NewspaperRunnerGang(x, y);
                    if (!gang || !hides(gang)) continue;
                    for (int by = y - 5; by <= y + 5; ++by)
                        for (int bx = x - 5; bx <= x + 5; ++bx)
                            if (bx >= 0 && by >= 0 && bx < w && by < h) grid.SetBit(bx, by);
                }
        };
        auto hidden = [&](const CReportEntry& e) { return grid.TestBit(e.m_X / 5, e.m_Y / 5) != 0; };
        // 19.-21. Each gang learns of the take-overs and new buildings it may hear of.
        for (int g = 0; g < 4; ++g) {
            hideAround([&](CGangLeader* gang) { return gang->m_GangNumber != g; });
            for (int type = 13; type <= 14; ++type)
                ForEachEntry(r, type, [&](CReportEntry& e) {
                    if (hidden(e)) return;
                    CMapTile* t = g_pCity->GetTile(e.m_X, e.m_Y);
                    if (!t || t->GetKind() < 1 || t->GetKind() > 10) return;
                    if (auto* plot = PlotOf(t)) plot->SetGangFlag(g);
                });
        }
        // 22. The player reads of those his rivals' papers do not hide.
        CGangLeader* player = g_pCity->m_pPlayerGang;
        hideAround([&](CGangLeader* gang) { return gang != player; });
        ForEachEntry(r, 13, [&](CReportEntry& e) {
            if (!hidden(e)) AddTakeOverStory(e.m_X, e.m_Y, e.m_Gang);
        });
        ForEachEntry(r, 14, [&](CReportEntry& e) {
            if (hidden(e)) return;
            auto* plot = PlotOf(g_pCity->GetTile(e.m_X, e.m_Y));
            if (plot && plot->GetRunner()) AddConstructionStory(e.m_X, e.m_Y);
        });
    }
    // 23., 24. The default headline, the title, the front page and the pages.
    ChooseDefaultHeadline();
    ChooseNewspaperTitle();
    LayOutFrontPage();
}
