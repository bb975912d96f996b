// The lawyer's witnesses and last week's crimes pages, and the order detail box that they and
// the lieutenants' review pages share: who did an order, what it was and where, marked on the
// open map.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/step_tools.h"
#include "map/plot.h"
#include "mapview/location_description.h"
#include "orders/business_type_list.h"
#include "orders/order_choices.h"
#include "orders/order_levels.h"
#include "orders/recruit_orders.h"
#include "orders/target_picker.h"
#include "people/person.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "screens/lawyer_pages.h"
#include "shell/text_label.h"
#include "weekly/last_week_report.h"

namespace {

// The picker's lists of the runners and of the other people who reported the player's gang.
constexpr int kReportingRunners = 26;
constexpr int kReportingPeople = 29;
// BuildWeekLists copies this into the pages' own m_abWitnessFilter when there is at least one
// witness; ShowWitnesses hands that copy to the picker.
const uint8_t kWitnessFilter[16] = {3, 0, 0, 0, 0, 0, 0, 8, 4, 255, 255, 255, 0, 255, 0, 0};

// The mask keeps the result in 0 to 3. Without a city or a player gang the answer is 0, which is
// also a real gang's index.
int LocalIndex() { return g_pCity && g_pCity->m_pPlayerGang ? g_pCity->m_pPlayerGang->m_GangNumber & 3 : 0; }

CMapTile* TileAt(int x, int y) { return g_pCity && x >= 0 && y >= 0 ? g_pCity->GetTile(x, y) : nullptr; }

// The footprint of the building on the tile joins the grid.
void AddFootprint(CBitGrid& grid, int x, int y) {
    CMapTile* t = TileAt(x, y);
    // One tile is enough to mark a whole building; on other kinds of tile the grid stays as it is.
    if (t && gangsteps::IsBuildingKind(t->GetKind())) t->VisitBlock(grid, x, y);
}

std::string Names(CEntity* p) {
    if (!p) return std::string();
    char text[40];
    // Two names cut to 15 characters, the space and the terminator take at most 32 bytes, so the
    // 40 always hold them.
    std::snprintf(text, sizeof text, "%.15s %.15s", p->GetFirstName(), p->GetSurname());
    return text;
}

// A risk of 3 reads Poor, 4 and 7 read Fair and 8 reads High.
const char* RiskText(int risk) { return risk <= 3 ? "Risk: Poor" : risk <= 7 ? "Risk: Fair" : "Risk: High"; }

}  // namespace

// The highlight -----------------------------------------------------------------------------------

void CGameScreen::HighlightTile(int x, int y, bool premisesTest) {
    // Cleared before any test, so a hidden tile or one off the grid ends as an empty highlight,
    // not as the previous one.
    ClearMapHighlight();
    CMapTile* t = TileAt(x, y);
    bool hidden = false;
    // With the test on, a tile of kind 2 is marked only if its plot carries the local gang's flag;
    // one without a plot counts as hidden. Orders' tiles pass false, people's positions true.
    if (premisesTest && t && t->GetKind() == 2) {
        auto* plot = PlotOf(t);
        hidden = !plot || !plot->HasGangFlag(LocalIndex());
    }
    // The bounds are the grid's own, since that is what SetBit writes to. The tile's bit is set
    // even where no building stands.
    if (!hidden && x >= 0 && y >= 0 && x < m_HighlightGrid.GetWidth() && y < m_HighlightGrid.GetHeight()) {
        m_HighlightGrid.SetBit(x, y);
        AddFootprint(m_HighlightGrid, x, y);
    }
    // Sent even when nothing was marked, so that the map drops its old marks.
    SendHighlight();
}

void CGameScreen::CentreOnHighlight() {
    // Counts every request, including those where the grid is empty and the maps stay where they
    // are.
    ++m_nCentredOnHighlight;
    int x = 0, y = 0;
    if (!m_HighlightGrid.Centroid(&x, &y)) return;
    // A tile is 96 map units wide and 48 reaches its middle: tile (10, 5) gives (1008, 528).
    if (m_pOverviewMap) m_pOverviewMap->CentreOn(x * 96 + 48, y * 96 + 48, 4);
    if (m_pSmallMap) m_pSmallMap->CentreOn(x * 96 + 48, y * 96 + 48, 3);
}

void CGameScreen::HighlightOrderTile(const COrder* order) {
    // A null order leaves the present highlight alone, while HighlightTargetPerson and
    // ShowOrderArea empty it.
    if (order) HighlightTile(order->m_TargetPos.m_X, order->m_TargetPos.m_Y, false);
}

void CGameScreen::HighlightTargetPerson(const COrder* order) {
    // The cast gives null when the target is not a person, and the highlight is then emptied.
    const auto* person = order ? dynamic_cast<const CEntity*>(order->m_pTarget) : nullptr;
    if (person) HighlightTile(person->m_Pos.m_X, person->m_Pos.m_Y, true);
    else {
        ClearMapHighlight();
        SendHighlight();
    }
}

void CGameScreen::ShowOrderArea(const COrder* order) {
    ClearMapHighlight();
    if (order && g_pCity) {
        const CBitGrid& area = order->m_Area;
        const CBitGrid* tiles = &area;
        // An order's area may be kept in city blocks instead of tiles, and only its size tells
        // which. If it matches the city's block width and both sides of the overlay's block grid,
        // it is turned into tiles first.
        if (area.GetWidth() == g_pCity->m_BlocksWide && area.GetWidth() == m_OrderOverlay.m_BlockGrid.GetWidth() &&
            area.GetHeight() == m_OrderOverlay.m_BlockGrid.GetHeight())
            tiles = &m_OrderOverlay.BlocksToInteriors(area);
        // The copy below is made only when the sizes agree, so a grid of another size leaves the
        // highlight empty.
        if (tiles->GetWidth() == m_HighlightGrid.GetWidth() && tiles->GetHeight() == m_HighlightGrid.GetHeight()) {
            m_HighlightGrid = *tiles;
            // The scan reads the source while footprints go into the highlight, so tiles added by
            // one building are not themselves visited.
            for (int y = 0; y < tiles->GetHeight(); ++y)
                for (int x = 0; x < tiles->GetWidth(); ++x)
                    if (tiles->TestBit(x, y)) AddFootprint(m_HighlightGrid, x, y);
        }
    }
    SendHighlight();
}

// The order detail box ----------------------------------------------------------------------------

void CGameScreen::ShowOrderDetail(CEntity* person, const COrder* order) {
    CLawyerPages& p = m_LawyerPages;
    static const char* const kLines[5] = {"Detail line 1", "Detail line 2", "Detail line 3", "Detail line 4",
                                          "Detail line 5"};
    // All five start empty and all five are written at the end, so a line that no case fills is
    // blanked, and a null order clears the box's text.
    std::string lines[5];
    if (order) {
        // The cases below go by the picker's order choice, not by the order's raw type.
        const int command = COrderTargetOverlay::OrderTypeToChoice(order->m_Type);
        lines[0] = Names(person);
        lines[1] = std::string("Order: ") + GetOrderChoiceName(command);
        char text[160];
        // One field with several readings: a cost for choices 1 and 2, money carried for 7, 13 and
        // 25, and a level for 5.
        const int32_t amount = order->m_nSeenBy;
        const int tx = order->m_TargetPos.m_X, ty = order->m_TargetPos.m_Y;
        // Null when the target is no person; Names then gives an empty line.
        auto* target = dynamic_cast<CEntity*>(order->m_pTarget);
        switch (command) {
            case 1:
                HighlightOrderTile(order);
                CentreOnHighlight();
                std::snprintf(text, sizeof text, "Cost $%i", amount);
                lines[2] = text;
                break;
            case 2: {
                ClearMapHighlight();
                // The whole shape of the chosen business size is marked from the target tile, so
                // this case fills the grid itself instead of using HighlightOrderTile.
                m_OrderOverlay.MarkShape(tx, ty, CBusinessTypeList::GetSize(order->m_ParamE, order->m_ParamD),
                                         &m_HighlightGrid);
                SendHighlight();
                CentreOnHighlight();
                BusinessTypeEntry e;
                e.record = CBusinessTypeList::GetRecord(order->m_ParamE, order->m_ParamD);
                lines[2] = CBusinessTypeList::EntryName(e);
                std::snprintf(text, sizeof text, "Cost $%i", amount);
                lines[3] = text;
                break;
            }
            case 3:
            case 12:
                HighlightOrderTile(order);
                CentreOnHighlight();
                if (command == 12) lines[2] = GoToPlace(tx, ty);
                break;
            case 4:
            case 9:
            case 10:
            case 15:
            case 23:
            case 26:
                ShowOrderArea(order);
                CentreOnHighlight();
                break;
            case 5:
                ShowOrderArea(order);
                CentreOnHighlight();
                // The level text can be null, which a std::string must not be assigned from, hence
                // the test.
                if (const char* level = OrderLevelText(amount)) lines[2] = level;
                break;
            case 6:
            case 27: ClearMapHighlight(); break;
            case 7:
            case 13:
            case 25:
                HighlightTargetPerson(order);
                CentreOnHighlight();
                lines[2] = Names(target);
                std::snprintf(text, sizeof text, "With $%i", amount);
                lines[3] = text;
                break;
            case 11:
                ClearMapHighlight();
                if (const char* title = GetRecruitTitle(order->m_ParamC)) lines[2] = title;
                break;
            case 14:
                // This choice can aim at a person or at an area; the person wins when there is
                // one.
                if (target) {
                    HighlightTargetPerson(order);
                    lines[2] = Names(target);
                } else {
                    ShowOrderArea(order);
                }
                CentreOnHighlight();
                break;
            case 16:
            case 18:
            case 20:
            case 21: {
                HighlightOrderTile(order);
                auto* plot = PlotOf(TileAt(tx, ty));
                // Without a plot the name line stays blank, but the tile is still marked and
                // centred.
                if (plot) lines[2] = plot->GetName(0);
                CentreOnHighlight();
                break;
            }
            case 17:
            case 19:
            case 22:
            case 24:
                HighlightTargetPerson(order);
                lines[2] = Names(target);
                CentreOnHighlight();
                break;
            default: break;
        }
    }
    // ShowCrime puts the risk on the fifth line after this, so it has to call this method first.
    for (int i = 0; i < 5; ++i) SetDetailLine(p.m_apDetail[i], kLines[i], lines[i].c_str());
}

// The lawyer's card ---------------------------------------------------------------------------------

void CGameScreen::RefreshLawyerCard() {
    CLawyerPages& l = m_LawyerPages;
    FillStaffCard(kLayoutLawyerLeft, "Lawyer", l.m_apCard, l.m_pCardPortrait, l.m_bCardFlags, CurrentLawyer());
    BuildMostWanted();
    // The tabs that have something to show; the most wanted always have.
    bool crimes = false;
    // One category with a crime is enough to open the crimes tab.
    for (int32_t n : l.m_anCategoryCounts) crimes = crimes || n > 0;
    l.m_abTabStates[0] = 0;
    // State 0 marks a tab with something to show and 2 one without.
    l.m_abTabStates[1] = l.m_nWitnesses > 0 ? 0 : 2;
    l.m_abTabStates[2] = crimes ? 0 : 2;
    l.m_abTabStates[3] = g_pCity && g_pCity->m_Election.IsRunning() ? 0 : 2;
    l.m_abTabStates[4] = l.m_nCourtCount > 0 ? 0 : 2;
    // Cases in the picker's list are not enough here: a lawyer must be hired too.
    l.m_abTabStates[5] = HasLawyer() && m_TargetPicker.Count(CTargetPicker::kLawyerCases) > 0 ? 0 : 2;
}

// The week's lists ----------------------------------------------------------------------------------

void CGameScreen::BuildWeekLists() {
    CLawyerPages& p = m_LawyerPages;
    // The pages own this array but not the people in it. It is freed and its count zeroed before
    // the rebuild, so with no witnesses the page holds null and 0.
    delete[] p.m_ppWitnesses;
    p.m_ppWitnesses = nullptr;
    p.m_nWitnesses = 0;
    p.ClearCourtList();
    // The runners first, then the others.
    std::vector<CPerson*> witnesses;
    for (int list : {kReportingRunners, kReportingPeople})
        for (int32_t i = 0; i < m_TargetPicker.Count(list); ++i)
            if (auto* w = dynamic_cast<CPerson*>(m_TargetPicker.ListedPerson(list, i))) witnesses.push_back(w);
    if (!witnesses.empty()) {
        p.m_nWitnesses = static_cast<int32_t>(witnesses.size());
        // Entries that are not a CPerson were passed over above, so the count is that of the
        // witnesses kept, not the sum of the two lists' counts.
        p.m_ppWitnesses = new CPerson*[witnesses.size()];
        std::copy(witnesses.begin(), witnesses.end(), p.m_ppWitnesses);
        std::copy(std::begin(kWitnessFilter), std::end(kWitnessFilter), p.m_abWitnessFilter);
        p.m_WitnessGrid.ClearAll();
        for (CPerson* w : witnesses) {
            const int x = w->m_Pos.m_X, y = w->m_Pos.m_Y;
            p.m_WitnessGrid.SetBit(x, y);
            CMapTile* t = TileAt(x, y);
            // On a tile of kind 1 to 10 the block around the witness is marked too; elsewhere only
            // the witness's own tile.
            if (t && t->GetKind() >= 1 && t->GetKind() <= 10) t->VisitBlock(p.m_WitnessGrid, x, y);
        }
    }
    // Built even when there are no witnesses; ClearCourtList above has emptied the old list, so
    // entries do not pile up.
    p.BuildCourtList();
}

void CGameScreen::ShowWitnesses() {
    CLawyerPages& p = m_LawyerPages;
    CTargetPicker& t = m_TargetPicker;
    // Nobody reported the gang: an allowed list of none would let the picker show everybody.
    if (p.m_nWitnesses <= 0) return HidePickerPanel();
    // The filter takes CEntity pointers, so the witnesses are copied into an array of that type.
    std::vector<CEntity*> allowed(p.m_ppWitnesses, p.m_ppWitnesses + p.m_nWitnesses);
    ShowTargetPicker(1);
    t.SetFilter(p.m_abWitnessFilter, allowed.data(), p.m_nWitnesses);
    t.EnterPersonMode();
    t.m_nSubChoice = -1;
    // If the picker finds no list to show, the panel opened above is switched back.
    if (t.SelectPersonList()) {
        RefreshPickerRows();
        SelectPickerEntry(-1);
        SetPanelMode(0, 4);
    } else {
        ShowTargetPicker(0);
    }
}

// Last week's crimes ----------------------------------------------------------------------------------

int32_t LastWeekCrimeCount(int orderType) {
    if (!g_pLastWeekReport) return 0;
    // Counting moves the report to another page. Whoever needs a certain page afterwards has to
    // select it again, as OpenCrimesPage does.
    g_pLastWeekReport->SelectOrderPage(orderType);
    return g_pLastWeekReport->GetPageCount();
}

void CGameScreen::OpenCrimesPage() {
    CLawyerPages& p = m_LawyerPages;
    // The eleven categories are 0 to 10; outside them the report's page and the index stay as they
    // were.
    if (!g_pLastWeekReport || p.m_nCategory < 0 || p.m_nCategory > 10) return;
    g_pLastWeekReport->SelectOrderPage(p.m_abCategoryTypes[p.m_nCategory]);
    // The report's own cursor and m_nCrimeIndex must point at the same crime, so both go to the
    // start together.
    g_pLastWeekReport->First();
    p.m_nCrimeIndex = 0;
}

void CGameScreen::ShowCrime() {
    CLawyerPages& p = m_LawyerPages;
    CLastWeekReport* r = g_pLastWeekReport;
    const int32_t count = r ? r->GetPageCount() : 0;
    const COrder* order = count > 0 ? r->GetCurrentRecord() : nullptr;
    ShowOrderDetail(count > 0 ? r->GetCurrentPerson() : nullptr, order);
    SetDetailLine(p.m_apDetail[4], "Detail line 5", order ? RiskText(order->m_Priority) : "");
    // With three crimes, index 0 blocks the step back and index 2 the step forward, as 2 + 1
    // reaches the count. With none, both are blocked.
    p.m_bBack = p.m_nCrimeIndex <= 0 ? 2 : 0;
    p.m_bForward = p.m_nCrimeIndex + 1 >= count ? 2 : 0;
}

void CGameScreen::PreviousCrime() {
    CLawyerPages& p = m_LawyerPages;
    // The index moves only when the report's cursor did, which keeps the two in step. The crime is
    // shown again either way.
    if (g_pLastWeekReport && p.m_nCrimeIndex > 0 && g_pLastWeekReport->Previous()) --p.m_nCrimeIndex;
    ShowCrime();
}

void CGameScreen::NextCrime() {
    CLawyerPages& p = m_LawyerPages;
    CLastWeekReport* r = g_pLastWeekReport;
    // The bound is tested before Next, so at the last crime the report's cursor is not touched.
    if (r && p.m_nCrimeIndex + 1 < r->GetPageCount() && r->Next()) ++p.m_nCrimeIndex;
    ShowCrime();
}
