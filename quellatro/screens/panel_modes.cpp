// The panel switch of the management screens: what each page leaves behind and what the new
// page needs, the per-page view states, the marks on page elements and the map windows that
// lie under the pages.
#include <cstring>

#include "city/city.h"
#include "host/log.h"
#include "map/people.h"
#include "mapview/map_windows.h"
#include "mapview/open_window_list.h"
#include "net/net_session.h"
#include "orders/target_picker.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

namespace {

// These index m_aViewStates, one kept view per page. The slot also decides how much RestoreView
// brings back: everything for the first, a part for the other two.
enum ViewSlot { kLieutenantsView, kAccountantView, kLawyerView };

// Mode 2 goes with map type 0 and mode 4 with map type 1; the enter and leave steps below make
// that translation each time they meet a map mode.
bool IsMap(int32_t mode) { return mode == 2 || mode == 4; }

// The whole state of the map that served the right page (its grids, lists and selection
// mode), reported as it closes and given to the map that takes its place.
CViewFlagMessage s_CarriedView;

}  // namespace

// The operation is only queued here, so the order of the calls is the order in the list. A null
// map drops the message, which lets callers go on when a window could not be made.
void CGameScreen::SendMapView(CWindow* map, int32_t type, uint32_t operation) {
    if (map) m_MapViewMessages.emplace_back(type, operation);
}

// The named text element serves as a plain rectangle, counted from the screen's origin. A negative
// index from the window manager gives a null result and leaves both map members as they were;
// otherwise index and pointer are stored together and have to be cleared together, as
// LeaveRightPage does.
CWindow* CGameScreen::CreateMapWindow(int32_t type, const char* area) {
    const ScreenTextElement& r = Layout(kLayoutMap).Text(area);
    const int index = CreateGameWindow(GetMainWindowHandle(), type, r.x + m_nOriginX, r.y + m_nOriginY, r.width,
                                       r.height, -1);
    if (index < 0) return nullptr;
    SetWindowListener(index, this);
    SetWindowIconStrip(index, 0);
    SetWindowBorder(index, 0);
    SetWindowClickable(index, 0);
    // The map lies at the bottom, under the pages.
    SendWindowToBack(FindWindowIndex(this));
    // The map has to go to the back after the screen did. The last window sent there ends lowest,
    // so with the two calls swapped the map would lie over the pages.
    SendWindowToBack(index);
    if (type == 0) m_nOverviewMap = index, m_pOverviewMap = GetWindowAt(index);
    else m_nSmallMap = index, m_pSmallMap = GetWindowAt(index);
    return GetWindowAt(index);
}

// The window is reused when a map changes between spread and single page, so its own view
// survives; only size and place change.
void CGameScreen::MoveMapTo(CWindow* map, const char* area) {
    if (!map) return;
    const ScreenTextElement& r = Layout(kLayoutMap).Text(area);
    map->Resize(r.width, r.height);
    map->MoveTo(r.x + m_nOriginX, r.y + m_nOriginY);
}

// A new map window gets its view in one of two ways: the record carried over from a closing
// right-page map, or else messages rebuilt from m_dwMapViewFlags, the copy the painting takes of
// the last shown map's flags. The map must not be null, since the centring at the end uses it
// directly; both callers test it first.
void CGameScreen::ApplySavedMapView(CWindow* map, int32_t type, bool rightPage) {
    if (m_bCarriedView) {
        // The view record of the map that served the right page is handed over as it is.
        SendMapView(map, type, 0x800000);
        if (auto* m = dynamic_cast<CMapWindowBase*>(map)) {
            // SetViewFlags can write into the record it is given, as LeaveRightPage relies on when
            // it collects one, so the map works on a local copy.
            CViewFlagMessage record = s_CarriedView;
            m->SetViewFlags(&record);
        }
        // The record serves one map only. With the flag left set, the next map to be created would
        // take the old view again instead of the saved flags.
        m_bCarriedView = 0;
        return;
    }
    const uint32_t f = m_dwMapViewFlags;
    // On the right page bits 0x8, 0x20 and 0x100 (together 0x128) are taken out, and bit 2 is
    // added on both sides. With flags 0x12C the right page sends 0x6, while the left sends 0x12E
    // and then 0x8, 0x20 and 0x100 once more as messages of their own.
    SendMapView(map, type, (rightPage ? f & ~0x128u : f) | 2u);
    if (!rightPage)
        for (uint32_t bit : {0x8u, 0x20u, 0x100u})
            if (f & bit) SendMapView(map, type, bit);
    // Here the operation is twice the flag bit: flag 2 sends 4, flag 4 sends 8 and flag 1 sends 2,
    // in that order. Flags of 5 therefore send 8 and then 2.
    if (f & 2) SendMapView(map, type, 4);
    if (f & 4) SendMapView(map, type, 8);
    if (f & 1) SendMapView(map, type, 2);
    // The small map on the right page is judged by bit 29 of the flags, the other cases by 0x1000,
    // yet both send the same operation.
    const bool lastTarget = rightPage && type == 1 ? (f & (1u << 29)) != 0 : (f & 0x1000) != 0;
    if (lastTarget) SendMapView(map, type, 1u << 29);
    if (rightPage && (f & 8)) SendMapView(map, type, 17);
    // Without a stored centre the map stays where its creation put it. The centre is set by the
    // first SetPanelMode that finds a player gang.
    if (s_bMapCentreSet) map->CentreOn(s_nMapCentreX, s_nMapCentreY, rightPage && type == 0 ? 4 : 3);
}

// The five values are copied over the selection as one block, so the array here must keep the same
// length and element type as m_anSelection.
void CGameScreen::ResetLiveView() {
    m_nViewSelector = -1;
    const int32_t reset[5] = {0, -1, -1, 0, -1};
    std::memcpy(&m_anSelection[0], reset, sizeof reset);
}

void CGameScreen::SaveView(int32_t slot) {
    PageViewState& v = m_aViewStates[slot];
    v.tabA = m_bTabA;
    v.tabB = m_bTabB;
    v.viewSelector = m_nViewSelector;
    std::memcpy(v.selection, m_anSelection, sizeof v.selection);
    v.valid = 1;
}

// A page that was not saved yet has no valid record and keeps the live values. The lieutenants
// page gets the view selector and all five selections back; the accountant and lawyer pages get
// entries 2 to 4 only, so the selector and entries 0 and 1 stay as they are at that moment.
void CGameScreen::RestoreView(int32_t slot) {
    const PageViewState& v = m_aViewStates[slot];
    if (!v.valid) return;
    m_bTabA = v.tabA;
    m_bTabB = v.tabB;
    if (slot == kLieutenantsView) {
        m_nViewSelector = v.viewSelector;
        std::memcpy(m_anSelection, v.selection, sizeof m_anSelection);
    } else {
        for (int i = 2; i < 5; ++i) m_anSelection[i] = v.selection[i];
    }
}

void CGameScreen::SaveLieutenantsView() { SaveView(kLieutenantsView); }
void CGameScreen::RestoreLieutenantsView() { RestoreView(kLieutenantsView); }
void CGameScreen::SaveAccountantView() { SaveView(kAccountantView); }
void CGameScreen::RestoreAccountantView() { RestoreView(kAccountantView); }
void CGameScreen::SaveLawyerView() { SaveView(kLawyerView); }
void CGameScreen::RestoreLawyerView() { RestoreView(kLawyerView); }

// Closes what the old left page had open. newMode must be the real next page, with a back request
// already resolved, because the code asks whether a map follows. m_nLeftMode still holds the old
// page during this call.
void CGameScreen::LeaveLeftPage(int32_t oldMode, int32_t newMode) {
    if (IsMap(oldMode)) {
        CWindow* map = oldMode == 2 ? m_pOverviewMap : m_pSmallMap;
        const int type = oldMode == 2 ? 0 : 1;
        if (map) {
            // A map leaving the left side is not destroyed. It shrinks to the single page's
            // rectangle, because the right page may be showing the same window.
            MoveMapTo(map, "Map page map area");
            SendMapView(map, type, 0x84000);
            if (!IsMap(newMode)) SendMapView(map, type, 0x20);
            SendMapView(map, type, 0x400000);
        }
        return;
    }
    const bool keep = IsMap(newMode);
    switch (oldMode) {
        case 3:
            // The team name field lies over the page: its text is kept and it goes with it.
            CommitTeamName(1);
            HideTeamName();
            EndFollowerWageEdit(1);
            EndLieutenantWageEdit(1);
            ClearFollowerMark(1);
            ClearRosterPortraitMark(1);
            ClearRosterNameMark(1);
            ClearOrderMarks();
            EndSkillRowWageEdit();
            // The view is saved after the edits and marks are ended, so the record takes the state
            // ClearOrderMarks leaves and not an open order view. Saving must also come before
            // ResetLiveView below, which would otherwise wipe what is to be kept.
            SaveView(kLieutenantsView);
            break;
        // The open tab closes with its page: its picker, its boxes and its right page.
        case 7:
            CloseAccountantTab();
            m_nOpenTab = -1;
            EndAccountantWageEdit();
            SaveView(kAccountantView);
            break;
        case 8:
            CloseLawyerTab();
            EndLawyerWageEdit();
            SaveView(kLawyerView);
            break;
        case 12:
            m_WeekReport.Free();
            break;
        case 13:
            // The slot list and the name field go with the page, and the field its keyboard.
            m_bOptionsPanelOpen = m_SaveSlots.m_bListOpen = 0;
            m_SaveSlots.Deselect();
            break;
        case 14:
            ShowTargetPicker(0);
            break;
        default:
            return;
    }
    // Going to a map keeps the live view, as the map is looked at on behalf of the page just left.
    // Any other page starts from the reset values and then restores its own record.
    if (!keep && (oldMode == 3 || oldMode == 7 || oldMode == 8)) ResetLiveView();
}

// Unlike the left side, a map leaving the right page is destroyed. When the other map takes its
// place, the view is collected first, since the window can no longer report it once it is gone.
void CGameScreen::LeaveRightPage(int32_t oldMode, int32_t newMode) {
    if (IsMap(oldMode)) {
        CWindow* map = oldMode == 2 ? m_pOverviewMap : m_pSmallMap;
        const int type = oldMode == 2 ? 0 : 1;
        if (map) {
            if (IsMap(newMode)) {
                SendMapView(map, type, 0x400000);
                s_CarriedView = CViewFlagMessage{};
                // The operation asks for the full report, and SetViewFlags fills the record in
                // place. The same record later goes to the new map as a command, which is why its
                // operation bits are trimmed after the call.
                s_CarriedView.m_Op = kViewReportAll;
                if (auto* m = dynamic_cast<CMapWindowBase*>(map)) m->SetViewFlags(&s_CarriedView);
                // Its list windows close with it.
                s_CarriedView.m_Op &= ~0xE0u;
                m_bCarriedView = 1;
            } else {
                SendMapView(map, type, 0x10000000);
            }
            // Both index and pointer are emptied. EnterLeftPage decides by the null pointer
            // whether to create a map, so a stale one would make it move a closed window.
            int32_t& index = type == 0 ? m_nOverviewMap : m_nSmallMap;
            if (index >= 0) DestroyWindowAt(index);
            index = -1;
            (type == 0 ? m_pOverviewMap : m_pSmallMap) = nullptr;
        }
        return;
    }
    switch (oldMode) {
        case 3:
            // Side 0 is the right slot: its wage edits are closed without applying a wage.
            EndFollowerWageEdit(0);
            EndLieutenantWageEdit(0);
            ClearFollowerMark(0);
            ClearRosterPortraitMark(0);
            ClearOrderMarks();
            break;
        case 5:
            ClearSkillRowSelect();
            m_pSkillPerson = nullptr;
            m_bSkillListButton = 0;
            break;
        case 6:
            ClearHireRow();
            m_pHireCandidate = nullptr;
            m_nViewSelector = -1;
            break;
        default:
            break;
    }
}

// oldMode is the page being left, as its picture decides which areas must be redrawn. SetPanelMode
// therefore calls this before it stores the new mode.
void CGameScreen::MarkPageArea(bool left, int32_t oldMode) {
    // Every page picture of a side covers the same rectangle; a map spread covers both pages and
    // the newspaper at 1024 the strip under them.
    const ScreenLayout& map = Layout(kLayoutMap);
    if (!left) {
        InvalidateElement(map.Sprite("Map page"));
        return;
    }
    if (IsMap(oldMode)) InvalidateElement(map.Sprite("Map spread"));
    else InvalidateElement(Layout(kLayoutLieutenantsLeft).Sprite("Lieutenants page"));
    if (oldMode == 11 && ScreenWidth == 1024) InvalidateElement(Layout(kLayoutPageBottom).Sprite("Page bottom"));
}

void CGameScreen::EnterLeftPage(int32_t mode) {
    switch (mode) {
        case 2:
        case 4: {
            const int type = mode == 2 ? 0 : 1;
            CWindow* map = type == 0 ? m_pOverviewMap : m_pSmallMap;
            // The map may already exist because the right page shows it. It is then enlarged to
            // the spread and keeps its view; only a new window needs the saved view applied.
            if (!map) {
                map = CreateMapWindow(type, "Map spread map area");
                if (map) ApplySavedMapView(map, type, false);
            } else {
                MoveMapTo(map, "Map spread map area");
                if (m_dwMapViewFlags & 8) SendMapView(map, type, 49);
            }
            break;
        }
        case 3:
            EnterLieutenantsPage();
            // The restore follows the page's own entry step so that the saved tabs and selections
            // have the last word.
            RestoreView(kLieutenantsView);
            ShowTeamName(1);
            break;
        case 7:
            EnterAccountantPage();
            RestoreView(kAccountantView);
            break;
        case 8:
            EnterLawyerPage();
            RestoreView(kLawyerView);
            break;
        case 12:
            m_WeekReport.Setup(this);
            break;
        case 13:
            if (g_pCity && g_pCity->m_pOpenWindows) g_pCity->m_pOpenWindows->CloseBuildingWindows(GetWindowLayer());
            m_SaveSlots.OnOpen();
            break;
        case 11:
            OpenNewspaper();
            break;
        case 14:
            // The picker beside the page lists the selected group's known hoods.
            if (!m_TargetPicker.m_bSelectionValid) ShowTargetPicker(1);
            ApplyIntelPicker();
            // Cleared on entry; SetPanelMode sets it again at its end if the right page is not 14
            // too.
            m_bDiplomacyFlag = 0;
            break;
        default:
            break;
    }
}

void CGameScreen::EnterRightPage(int32_t mode) {
    switch (mode) {
        case 2:
        case 4: {
            const int type = mode == 2 ? 0 : 1;
            // The left page, entered before this one, already shows this map. Both sides share one
            // window for each type, so a second is not created.
            if (m_nLeftMode == mode) break;
            if (CWindow* map = CreateMapWindow(type, "Map page map area")) ApplySavedMapView(map, type, true);
            break;
        }
        case 5:
            // Pages 5 and 6 both start with these row bytes and the value cleared, then rebuild
            // their lists and only after that show them.
            std::memset(m_abHireRowBytes, 0, sizeof m_abHireRowBytes);
            m_wHireRowValue = 0;
            RebuildSkillLists();
            ShowSkillListPage();
            break;
        case 6:
            std::memset(m_abHireRowBytes, 0, sizeof m_abHireRowBytes);
            m_wHireRowValue = 0;
            RebuildHireLists();
            ShowHireListPage();
            break;
        default:
            break;
    }
}

// For either side 0 means leave it alone and 1 means go back. Both old pages are left before a new
// one is entered, so a carried map view and cleared map pointers are ready in time. Example: from
// left page 3, mode 2 stores 3 as the previous page; a later 1 resolves to 3, and map 2 is not
// stored as a page to return to.
int32_t CGameScreen::SetPanelMode(int32_t left, int32_t right) {
    // 1. The first switch of the game centres the maps on the gang's base.
    if (!s_bMapCentreSet && g_pCity && g_pCity->m_pPlayerGang) {
        const CGangLeader* leader = g_pCity->m_pPlayerGang;
        // Cells are 96 units wide and 48 leads to the middle, so a base at cell 10, 4 gives the
        // centre 1008, 432.
        s_nMapCentreX = leader->m_BasePos.m_X * 96 + 48;
        s_nMapCentreY = leader->m_BasePos.m_Y * 96 + 48;
        s_bMapCentreSet = 1;
    }
    // 2. Leaving the left page.
    if (left != 0 && left != m_nLeftMode) {
        // Without an accountant or a lawyer the right page is forced to the same mode, whatever
        // the caller asked for. This has to be settled before step 3 decides whether the right
        // page changes.
        if (left == 7 && !(g_pCity && g_pCity->m_pPlayerGang && HasAccountant())) right = 7;
        if (left == 8 && !(g_pCity && g_pCity->m_pPlayerGang && HasLawyer())) right = 8;
        LeaveLeftPage(m_nLeftMode, left == 1 ? m_nPrevLeftMode : left);
        MarkPageArea(true, m_nLeftMode);
    }
    // 3. Leaving the right page.
    if (right != 0 && right != m_nRightMode) {
        LeaveRightPage(m_nRightMode, right == 1 ? m_nPrevRightMode : right);
        MarkPageArea(false, m_nRightMode);
    }
    // 4. Back requests.
    if (left == 1) left = m_nPrevLeftMode;
    if (right == 1) right = m_nPrevRightMode;
    // 5. Entering the left page; map spreads are never returned to by a back request.
    if (left != 0 && left != m_nLeftMode) {
        // 1 after construction is no page to go back to.
        if (!IsMap(m_nLeftMode) && m_nLeftMode != 1) m_nPrevLeftMode = m_nLeftMode;
        m_nLeftMode = left;
        EnterLeftPage(left);
    }
    // 6. Entering the right page.
    if (right != 0 && right != m_nRightMode) {
        // Unlike on the left, a map on the right is stored and can be returned to.
        if (m_nRightMode != 1) m_nPrevRightMode = m_nRightMode;
        m_nRightMode = right;
        EnterRightPage(right);
    }
    // 8. The diplomacy page alone on the left.
    if (m_nLeftMode == 14 && m_nRightMode != 14) m_bDiplomacyFlag = 1;
    HOST_LOG("screens", Debug, "pages %d %d", m_nLeftMode, m_nRightMode);
    return m_nLeftMode;
}

void CGameScreen::ShowSkillLists() {
    SetPanelMode(0, 5);
    m_bSkillListButton = 1;
    ClearOrderMarks();
}

// Takes the first of the three tabs whose state is not 2: states 2, 0, 0 choose list 1. If all
// three are 2, it returns 0 and the pages stay. The list number is set before the switch because
// entering page 6 rebuilds the hire lists.
int32_t CGameScreen::ShowHireLists() {
    int list = -1;
    for (int i = 0; i < 3 && list < 0; ++i)
        if (m_abHireTabs[i] != 2) list = i;
    if (list < 0) return 0;
    m_nHireList = list;
    SetPanelMode(0, 6);
    return 1;
}

void CGameScreen::ShowMapBeside(int32_t flag) {
    if (!flag) return;
    ClearRosterMarks(1);
    if (m_nRightMode == 5) ClearSkillRowSelect();
    SetPanelMode(0, 2);
}

// Marks -----------------------------------------------------------------------------------------

namespace {
// A side other than 0 means the left slot, 0 the right. An index outside 0 to 7 gives null, so
// every caller has to test the result.
CRosterSlot* SlotOf(CGameScreen* s, int32_t side) {
    const int32_t i = side ? s->m_nLeftSlot : s->m_nRightSlot;
    return i >= 0 && i < 8 ? &s->m_Roster[i] : nullptr;
}
}  // namespace

// Only the left side has this mark to clear. The action button is released from state 1 only;
// state 2, set when a selection found no person, stays.
void CGameScreen::ClearRosterNameMark(int32_t side) {
    if (!side) return;
    if (CRosterSlot* s = SlotOf(this, side)) s->m_bNameMark = 0;
    if (m_bActionButton == 1) m_bActionButton = 0;
}

void CGameScreen::ClearRosterPortraitMark(int32_t side) {
    if (CRosterSlot* s = SlotOf(this, side)) s->m_bPortraitMark = 0;
}

void CGameScreen::ClearFollowerMark(int32_t side) {
    CRosterSlot* s = SlotOf(this, side);
    if (s && s->m_nSelectedFollower >= 0) s->m_Followers[s->m_nSelectedFollower].m_bSelected = 0;
}

// The edit flag is cleared first and guards against a second call. Only the left side applies the
// wage; on the right the edit just ends.
void CGameScreen::EndLieutenantWageEdit(int32_t side) {
    CRosterSlot* s = SlotOf(this, side);
    if (!s || !s->m_bWageEdit) return;
    s->m_bWageEdit = 0;
    if (side && s->m_pLieutenant) ApplyLieutenantWage(s->m_pLieutenant);
    if (side) m_bLeftWageEdit = 0;
}

void CGameScreen::EndFollowerWageEdit(int32_t side) {
    CRosterSlot* s = SlotOf(this, side);
    if (!s || s->m_nSelectedFollower < 0) return;
    CPersonRow& r = s->m_Followers[s->m_nSelectedFollower];
    if (!r.m_bWageEdit) return;
    r.m_bWageEdit = 0;
    if (side && r.m_pPerson) ApplyFollowerWage(r.m_pPerson);
}

void CGameScreen::ClearFollowerMarks(int32_t side) {
    EndFollowerWageEdit(side);
    ClearFollowerMark(side);
}

// Open edits are ended here too, so on the left, picking another entry also applies the wage being
// edited.
void CGameScreen::ClearRosterMarks(int32_t side) {
    EndFollowerWageEdit(side);
    EndLieutenantWageEdit(side);
    ClearFollowerMark(side);
    ClearRosterPortraitMark(side);
    ClearRosterNameMark(side);
    ClearOrderMarks();
}

void CGameScreen::EndSkillRowWageEdit() {
    if (m_nSkillRowSelected < 0) return;
    CPersonRow& r = m_SkillRows[m_nSkillRowSelected];
    if (!r.m_bWageEdit) return;
    r.m_bWageEdit = 0;
    if (r.m_pPerson) ApplyMemberWage(r.m_pPerson);
}

// The row number stays, so SelectSkillRow can mark the same row again. CloseSkillSelection is the
// one that forgets it.
void CGameScreen::ClearSkillRowSelect() {
    if (m_nSkillRowSelected >= 0) m_SkillRows[m_nSkillRowSelected].m_bSelected = 0;
}

void CGameScreen::CloseSkillSelection() {
    if (m_nRightMode != 5) return;
    ClearSkillRowSelect();
    m_nSkillRowSelected = -1;
    m_pSkillPerson = nullptr;
    m_bSkillListButton = 0;
}

void CGameScreen::ClearHireRowMark() {
    if (m_nHireRowSelected >= 0) m_HireRows[m_nHireRowSelected].m_bWageEdit = 0;
    m_bHireEditFlag = 0;
}

void CGameScreen::ClearHireRow() {
    // This must run while the row number is still valid; after it becomes -1 the edit mark of that
    // row could no longer be found.
    ClearHireRowMark();
    if (m_nHireRowSelected >= 0) m_HireRows[m_nHireRowSelected].m_bSelected = 0;
    m_nHireRowSelected = -1;
}

void CGameScreen::CloseHireSelection() {
    if (m_nRightMode != 6) return;
    ClearHireRow();
    m_pHireCandidate = nullptr;
    m_nViewSelector = -1;
}

void CGameScreen::EndAccountantWageEdit() {
    // Element 47 is the flag for an open wage edit, and the painting shows the wage box by it.
    // Clearing it before applying makes a repeated call do nothing.
    if (!m_abAccountantButtons[0][47]) return;
    m_abAccountantButtons[0][47] = 0;
    ApplyAccountantWage();
}

void CGameScreen::EndLawyerWageEdit() {
    if (!m_abLawyerButtons[47]) return;
    m_abLawyerButtons[47] = 0;
    ApplyLawyerWage();
}

void CGameScreen::ClearRivalRowSelect() {}

void CGameScreen::ClearOrderMarks() {
    m_nViewSelector = -1;
    m_anSelection[1] = -1;
    // The review page closes with its view.
    m_Review.m_nView = -1;
    m_bDetailBox = m_bCourtView = 0;
    // With the hire page on the right, the marked candidate goes as well, since the view selector
    // was just reset.
    if (m_nRightMode == 6) {
        ClearHireRow();
        m_pHireCandidate = nullptr;
    }
}

void CGameScreen::ClearOrderTargetMarks() {
    m_anSelection[2] = -1;
    m_anSelection[4] = -1;
}

// All wage edits share m_nEditedWage, which every wage box shows. Starting one does not end
// another, so the caller has to close an open edit first or its amount is overwritten. On the
// right side only the slot's flag is set.
void CGameScreen::BeginLieutenantWageEdit(int32_t side) {
    CRosterSlot* s = SlotOf(this, side);
    if (!s) return;
    s->m_bWageEdit = 1;
    if (side) {
        m_bLeftWageEdit = 1;
        if (s->m_pLieutenant) m_nEditedWage = s->m_pLieutenant->m_nWage;
    }
}

void CGameScreen::BeginFollowerWageEdit(int32_t side) {
    CRosterSlot* s = SlotOf(this, side);
    if (!s || s->m_nSelectedFollower < 0) return;
    CPersonRow& r = s->m_Followers[s->m_nSelectedFollower];
    r.m_bWageEdit = 1;
    if (side && r.m_pPerson) m_nEditedWage = r.m_pPerson->m_nWage;
}

void CGameScreen::BeginSkillRowWageEdit() {
    if (m_nSkillRowSelected < 0) return;
    CPersonRow& r = m_SkillRows[m_nSkillRowSelected];
    r.m_bWageEdit = 1;
    if (r.m_pPerson) m_nEditedWage = r.m_pPerson->m_nWage;
}

void CGameScreen::BeginAccountantWageEdit() {
    m_abAccountantButtons[0][47] = 1;
    if (CGangMember* a = CurrentAccountant()) m_nEditedWage = a->m_nWage;
}

void CGameScreen::BeginLawyerWageEdit() {
    m_abLawyerButtons[47] = 1;
    if (CGangMember* l = CurrentLawyer()) m_nEditedWage = l->m_nWage;
}

// On hire rows the edit flag is a mark only: no wage is loaded here, and ClearHireRowMark applies
// none.
void CGameScreen::MarkHireRow() {
    if (m_nHireRowSelected >= 0) m_HireRows[m_nHireRowSelected].m_bWageEdit = 1;
    m_bHireEditFlag = 1;
}

void CGameScreen::MarkRivalRow() {}

void CGameScreen::SelectSkillRow() {
    if (m_nSkillRowSelected < 0) return;
    m_SkillRows[m_nSkillRowSelected].m_bSelected = 1;
    m_pSkillPerson = m_SkillRows[m_nSkillRowSelected].m_pPerson;
}

void CGameScreen::SelectHireRow() {
    if (m_nHireRowSelected < 0) return;
    CPersonRow& r = m_HireRows[m_nHireRowSelected];
    r.m_bSelected = 1;
    m_pHireCandidate = r.m_pPerson;
    if (!r.m_bWageEdit) m_bHireEditFlag = 0;
}

int32_t CGameScreen::SelectRosterName(int32_t side) {
    // Clearing comes first, as it would otherwise remove the mark set below. The action button
    // becomes 1 with a lieutenant in the slot and 2 without, and the result tells the caller the
    // same as 1 or 0.
    ClearRosterMarks(side);
    CRosterSlot* s = SlotOf(this, side);
    const bool person = s && s->m_pLieutenant;
    if (s) s->m_bNameMark = 1;
    m_bActionButton = person ? 1 : 2;
    return person ? 1 : 0;
}

int32_t CGameScreen::SelectRosterTeam(int32_t side) {
    ClearRosterMarks(side);
    CRosterSlot* s = SlotOf(this, side);
    const bool person = s && s->m_pLieutenant;
    if (s) s->m_bTeamView = 1;
    m_bActionButton = person ? 1 : 2;
    return person ? 1 : 0;
}

int32_t CGameScreen::SelectFollowerRow(int32_t side) {
    ClearRosterMarks(side);
    CRosterSlot* s = SlotOf(this, side);
    // The pointer tests run from slot to row to person, so a true result also means the slot and
    // the row may be used on the next line.
    const bool person = s && s->m_nSelectedFollower >= 0 && s->m_Followers[s->m_nSelectedFollower].m_pPerson;
    if (person) s->m_Followers[s->m_nSelectedFollower].m_bSelected = 1;
    m_bActionButton = person ? 1 : 2;
    return person ? 1 : 0;
}
