// The rules every page handler shares (push buttons acting on release, questions, the
// navigation row, the begin-week button and its question) and the two map pages' handlers.
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "map/people.h"
#include "mapview/map_windows.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "ui/placement_record.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/message_box.h"
#include "ui/window_manager.h"

namespace {

// Index of the space bar in KeyStateTable, which is read by scan code.
constexpr uint8_t kScanSpace = 0x39;

// Resets the caller's index through the reference, so a second call on the same variable does
// nothing.
void DestroyAt(int32_t& index) {
    if (index >= 0) DestroyWindowAt(index);
    index = -1;
}

// A name as the questions show it: at most `limit` characters.
std::string Cut(const char* text, size_t limit) {
    // strnlen stops at the limit, so the text needs no terminator within its first `limit` bytes.
    if (!text) return std::string();
    return std::string(text, strnlen(text, limit));
}

}  // namespace

// Push buttons and questions ------------------------------------------------------------------

void CGameScreen::PressButton(uint8_t& state, int group) {
    // Marks the button and keeps the address of its state for ReleasedCommand with the same group,
    // so that byte must stay in place until then. A button in state 2 still clicks but is not
    // remembered.
    PlayClickSample();
    if (state == 2) return;
    state = 1;
    m_apPressed[group] = &state;
}

// Gives the command once, when the mouse button is let go over the same element. It gives 0 with
// nothing pressed in the group, while the button is held, or after the pointer moved off.
// `pressed` refers to the entry in m_apPressed, so clearing it frees the group.
int32_t CGameScreen::ReleasedCommand(int group) {
    uint8_t*& pressed = m_apPressed[group];
    if (!pressed) return 0;
    if (m_nCommand != m_nPrevCommand) {
        // The pointer left the button before the release: no action.
        if (*pressed == 1) *pressed = 0;
        pressed = nullptr;
        return 0;
    }
    if (g_LeftButtonState) return 0;
    *pressed = 0;
    pressed = nullptr;
    return m_nCommand;
}

// Opens a message box over the element `at`. `asked` blocks a second box while it is 1 and is set
// only once the window exists, so a failed creation leaves the question free to be asked again.
void CGameScreen::AskQuestion(uint8_t& asked, const ScreenSpriteElement& at, const std::string& text,
                              void (CGameScreen::*routine)()) {
    if (asked == 1) return;
    PlayClickSample();
    int32_t w = 200, h = 100;
    // The box takes the size of the element's sprite frame; 200 by 100 stands when there is no
    // sheet.
    if (CSpriteSet* s = m_apSheets[at.sheet]) {
        w = s->GetWidth(at.frame);
        h = s->GetHeight(at.frame);
    }
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, at.x + m_nOriginX, at.y + m_nOriginY, w, h, -1);
    if (index < 0) return;
    BringWindowToFront(index);
    m_nQuestionBox = index;
    // The box's own buffer bounds nothing here: the text is formatted whole, names cut.
    static_cast<CMessageBox*>(GetWindowAt(index))->SetModalMessage(text.c_str(), nullptr, 4, this);
    // AskBeginWeek uses the same single entry, so a later question replaces the routine of an
    // earlier one.
    m_pPendingQuestion = routine;
    asked = 1;
}

// `format` must take exactly two strings, nickname then surname. With at most 20 and 15 characters
// for them, 164 of the 199 usable characters remain for the wording; a null person gives two empty
// names.
std::string CGameScreen::PersonQuestion(const char* format, CGangMember* person) {
    const std::string nickname = Cut(person ? person->GetNickname() : nullptr, 20);
    const std::string surname = Cut(person ? person->GetSurname() : nullptr, 15);
    char text[200];
    std::snprintf(text, sizeof text, format, nickname.c_str(), surname.c_str());
    return text;
}

// Navigation and the week ---------------------------------------------------------------------

bool CGameScreen::Navigate(int32_t command, NavPage from) {
    // False means the command was not taken and the caller may go on with it; true means the page
    // was changed.
    if (command < 700 || command > 707) return false;
    static const NavPage kOwn[8] = {NavPage::Lieutenants, NavPage::Accountant, NavPage::Lawyer, NavPage::Diplomacy,
                                    NavPage::Newspaper,   NavPage::Graphs,     NavPage::OverviewSpread,
                                    NavPage::Options};
    // The table lists the overview spread alone for 706, so the small map spread needs this extra
    // test to count as already being there.
    const bool map = from == NavPage::OverviewSpread || from == NavPage::SmallSpread;
    if (kOwn[command - 700] == from || (map && command == 706)) return false;
    if (from == NavPage::RivalList && command < 704) return false;
    PlayClickSample();
    SetOrderDialogOpen(0);
    // Detours through the lieutenants page, so that a back request returns there.
    const bool report = from == NavPage::Newspaper || from == NavPage::Graphs || from == NavPage::Options;
    // For example, 702 from the newspaper first sets panels 3 and 2, then 8 and 2.
    const bool detour = (report && (command == 701 || command == 702 || command == 706)) ||
                        (from == NavPage::Diplomacy && (command == 701 || command == 702)) ||
                        (from == NavPage::RivalList && command == 706);
    if (detour) {
        SetPanelMode(3, 2);
        SetOrderDialogOpen(0);
    }
    switch (command) {
        case 700:
            // Coming from the small map spread, the small map (4) stays on the right instead of
            // giving way to the overview (2).
            SetPanelMode(3, from == NavPage::SmallSpread ? 4 : 2);
            break;
        case 701:
            RefreshAccountantCard();
            SetPanelMode(7, 2);
            break;
        case 702:
            RefreshLawyerCard();
            SetPanelMode(8, 2);
            break;
        case 703:
            SetPanelMode(14, 14);
            break;
        case 704: {
            const bool full = from == NavPage::Graphs || from == NavPage::Options || from == NavPage::RivalList;
            SetPanelMode(11, full ? 11 : 9);
            break;
        }
        case 705:
            SetPanelMode(12, 12);
            break;
        case 706:
            SetPanelMode(2, 2);
            break;
        case 707:
            SetPanelMode(13, 13);
            break;
        default:
            break;
    }
    return true;
}

// Only records the request as leave state 4; AskBeginWeek sets 3 while its question is open.
void CGameScreen::BeginWeek(bool endOrder) {
    PlayClickSample();
    if (endOrder) SetOrderDialogOpen(0);
    m_nLeaveState = 4;
}

void CGameScreen::AskBeginWeek() {
    // An earlier question is closed first, since m_nQuestionBox holds one window. If the new one
    // cannot be created, the index stays -1 and the leave state is unchanged.
    DestroyAt(m_nQuestionBox);
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, 0, 0, 200, 100, -1);
    if (index < 0) return;
    CMessageBox* box = static_cast<CMessageBox*>(GetWindowAt(index));
    m_nQuestionBox = index;
    box->SetModalMessage("Begin the Working Week?", nullptr, 4, this);
    box->CentreOnScreen();
    m_pPendingQuestion = &CGameScreen::OnBeginWeekConfirmed;
    char caption[40];
    // The stored number counts from 0: 4 is shown as "Week 5", or "Week 5 of 20" for goal type 3
    // with 20 goal weeks.
    const int week = g_pCity ? g_pCity->m_WeekNumber + 1 : 1;
    if (g_pCity && g_pCity->m_GoalType == 3)
        std::snprintf(caption, sizeof caption, "Week %i of %i", week, g_pCity->m_GoalWeeks);
    else
        std::snprintf(caption, sizeof caption, "Week %i", week);
    box->SetCaption(caption, 1, 0);
    m_nLeaveState = 3;
}

// The map pages ------------------------------------------------------------------------------

CMapWindowBase* CGameScreen::MapOfPage(int32_t mode) const {
    // Gives null for modes other than 2 and 4, and when the map is missing or is not a
    // CMapWindowBase.
    return dynamic_cast<CMapWindowBase*>(mode == 2 ? m_pOverviewMap : mode == 4 ? m_pSmallMap : nullptr);
}

// Null or another kind of window is dropped by the cast, so callers may pass a map without
// checking it.
void CGameScreen::MapViewMessage(CWindow* map, uint32_t operation, uint32_t bits, CGangster* member) {
    auto* m = dynamic_cast<CMapWindowBase*>(map);
    if (!m) return;
    CViewFlagMessage message;
    message.m_Op = operation;
    message.m_Bits = bits;
    message.m_pMember = member;
    m->SetViewFlags(&message);
}

namespace {

// The overlay bit of commands 782..790 (791: all off).
uint32_t OverlayBit(int32_t command) {
    // Indexed by command - 782: 782 gives 0x800 and 790 gives 0x40. 0 stands for no overlay
    // command, so no entry may be 0.
    static const uint32_t kBits[9] = {0x800, 8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};
    return command >= 782 && command <= 790 ? kBits[command - 782] : 0;
}

}  // namespace

namespace {

// The handler of one of the four map pages: `mode` is the page's map (2 or 4), `right` whether
// it is the right page's.
struct MapPage {
    int32_t mode;
    bool right;
};

}  // namespace

// Serves all four map handlers. Begin week comes first and works from either side; navigation is
// tried for the left page only, and what it refuses falls through to the switch.
static void MapPageCommand(CGameScreen& s, MapPage page) {
    const int32_t c = s.m_nCommand;
    CMapWindowBase* map = s.MapOfPage(page.mode);
    const bool overview = page.mode == 2;
    if (c == 400) return s.BeginWeek(false);
    if (!page.right && s.Navigate(c, overview ? CGameScreen::NavPage::OverviewSpread
                                               : CGameScreen::NavPage::SmallSpread))
        return;
    switch (c) {
        case 172:
            CGameScreen::PlayClickSample();
            // From the right page the map takes both panels, (2, 2) for the overview; from the
            // left page it stays on the right and the left goes to mode 1.
            s.SetPanelMode(page.right ? page.mode : 1, page.mode);
            return;
        case 779:
            CGameScreen::PlayClickSample();
            if (overview) s.MapViewMessage(map, kOverviewFramePlacingOff, 0);
            else s.SetPanelMode(page.right ? 0 : 2, 2);
            return;
        case 780:
            if (!overview) return;
            CGameScreen::PlayClickSample();
            if (auto* m = map) {
                CViewFlagMessage query;
                // The answer comes back in the m_Op of the same message, so the query needs its
                // own local instead of MapViewMessage, which returns nothing.
                query.m_Op = kOverviewReportFramePlacing;
                m->SetViewFlags(&query);
                s.MapViewMessage(m, (query.m_Op & kOverviewFramePlacingOn) ? kOverviewFramePlacingOff
                                                                            : kOverviewFramePlacingOn,
                                 0);
            }
            return;
        case 781:
            // Just the press; UpdateMapPage centres the map when it sees 781 released.
            s.PressButton(s.m_bCentreHighlight, CGameScreen::kPressLists);
            return;
        case 783:
            CGameScreen::PlayClickSample();
            if (!page.right) {
                if (map) map->ToggleViewFlag(8);
            } else if (s.m_dwMapViewFlags & 8) {
                s.MapViewMessage(map, kViewClear, 8);
            } else {
                // The right page sends the lieutenant of the left slot along with the bit; a slot
                // outside 0..7 sends null.
                CGangster* l = s.m_nLeftSlot >= 0 && s.m_nLeftSlot < 8 ? s.m_Roster[s.m_nLeftSlot].m_pLieutenant
                                                                       : nullptr;
                s.MapViewMessage(map, kViewSet | kViewMember, 8, l);
            }
            return;
        case 791:
            CGameScreen::PlayClickSample();
            if (map) map->ToggleViewFlag(0);
            return;
        default:
            // Commands without a bit end here silently, without a click.
            if (const uint32_t bit = OverlayBit(c)) {
                CGameScreen::PlayClickSample();
                if (map) map->ToggleViewFlag(bit);
            }
            return;
    }
}

void CGameScreen::OnOverviewMapCommand() { MapPageCommand(*this, {2, false}); }
void CGameScreen::OnSmallMapCommand() { MapPageCommand(*this, {4, false}); }
void CGameScreen::OnOverviewPanelCommand() { MapPageCommand(*this, {2, true}); }
void CGameScreen::OnSmallMapPanelCommand() { MapPageCommand(*this, {4, true}); }

// RunPageSteps can call this twice in one frame when both panels show a map. The second call
// repeats nothing because the release, the notify flag and the space latch are each used up by the
// first.
void CGameScreen::UpdateMapPage() {
    // 1. Centre on the base, on the release over the button.
    if (ReleasedCommand(kPressLists) == 781 && g_pCity && g_pCity->m_pPlayerGang) {
        const CGangLeader* g = g_pCity->m_pPlayerGang;
        // A map cell is 96 units wide and 48 reaches its middle: base cell (10, 4) centres on
        // (1008, 432).
        if (CWindow* map = m_nRightMode == 2 ? m_pOverviewMap : m_pSmallMap)
            map->CentreOn(g->m_BasePos.m_X * 96 + 48, g->m_BasePos.m_Y * 96 + 48, 1);
    }
    // 2. A map window asked to show a place close up.
    if (m_bMapNotify) {
        SetPanelMode(m_nLeftMode == 2 ? 4 : 0, 4);
        if (m_pSmallMap) m_pSmallMap->CentreOn(m_nMapNotifyIndex, m_nMapNotifyValue, 4);
        m_bMapNotify = 0;
    }
    // 3. Space swaps the maps keeping the view centre, once per press.
    if (KeyboardTaken) return;
    // Letting go of space re-arms the latch; without it a held key would swap the maps every
    // frame.
    if (!KeyStateTable[kScanSpace]) {
        m_bSpaceLatch = 0;
        return;
    }
    if (m_bSpaceLatch) return;
    m_bSpaceLatch = 1;
    const int32_t shown = m_nLeftMode == 2 || m_nLeftMode == 4 ? m_nLeftMode : m_nRightMode;
    CWindow* from = shown == 2 ? m_pOverviewMap : shown == 4 ? m_pSmallMap : nullptr;
    if (!from) return;
    int32_t x = 0, y = 0;
    // The centre is read from the old map before the panels change, then handed to the new one
    // below.
    from->GetScrollOffset(&x, &y);
    const bool left = m_nLeftMode == 2 || m_nLeftMode == 4;
    if (shown == 4) SetPanelMode(left ? 2 : 0, 2);
    else SetPanelMode(left ? 4 : 0, 4);
    if (CWindow* to = shown == 4 ? m_pOverviewMap : m_pSmallMap) to->CentreOn(x, y, shown == 4 ? 3 : 4);
}

// The per-frame dispatch by panel mode ----------------------------------------------------------

void CGameScreen::RunPageSteps() {
    UpdateTargetPicker();
    UpdateBusinessTypeList();
    OrderDialogRelease();
    FrontChooserRelease();
    switch (m_nLeftMode) {
        case 2:
        case 4: UpdateMapPage(); break;
        case 3: UpdateLieutenantsPage(); break;
        case 7: UpdateAccountantPage(); break;
        case 8: UpdateLawyerPage(); break;
        case 10: UpdateEquipmentPage(); break;
        case 11: UpdateNewspaperPage(); break;
        case 12: UpdateReportPage(); break;
        case 13: UpdateOptionsPage(); break;
        case 14: UpdateDiplomacyPage(); break;
        default: break;
    }
    // Read after the left page's step, so a panel change made there already decides which right
    // step runs.
    switch (m_nRightMode) {
        case 2:
        case 4: UpdateMapPage(); break;
        case 5: UpdateSkillListPage(); break;
        case 6: UpdateHirePage(); break;
        case 10: UpdateEquipmentPanel(); break;
        case 14: UpdateRivalList(); break;
        default: break;
    }
}

void CGameScreen::DispatchCommand(int32_t command) {
    m_nLastDispatched = command;
    ++m_nDispatchCount;
    // The target picker's and the business type list's own elements.
    const bool pickerElement = (command >= 173 && command <= 186) || (command >= 792 && command <= 810);
    // The open business type list comes before the target picker, as both answer to the same
    // command numbers.
    if (m_BusinessTypeList.m_bOpen && pickerElement) return OnBusinessTypeListClick();
    if ((m_TargetPicker.m_bOpen && pickerElement) || ((command == 736 || command == 737) && m_nLeftMode != 14))
        return OnTargetPickerClick();
    // The order dialog's and the front chooser's own buttons.
    if (m_pPlacement && m_pPlacement->m_bOpen && command >= 199 && command <= 217) return FrontChooserPress();
    if (m_OrderOverlay.m_bShowsCard && ((command >= 187 && command <= 198) || (command >= 754 && command <= 756)))
        return OrderDialogPress();
    // Kept because the handler may change m_nLeftMode; the test after the switch must use the mode
    // at the press.
    const int32_t left = m_nLeftMode;
    switch (left) {
        case 2: OnOverviewMapCommand(); break;
        case 3: OnLieutenantsCommand(); break;
        case 4: OnSmallMapCommand(); break;
        case 7: OnAccountantCommand(); break;
        case 8: OnLawyerCommand(); break;
        case 10: OnEquipmentCommand(); break;
        case 11: OnNewspaperCommand(); break;
        case 12: OnReportCommand(); break;
        case 13: OnOptionsCommand(); break;
        case 14: OnDiplomacyCommand(); break;
        default: break;
    }
    // A map spread takes the whole press; otherwise the page now on the right has its turn.
    if (left == 2 || left == 4) return;
    // Uses the right mode as the left handler left it, so a page just opened there receives the
    // same command.
    switch (m_nRightMode) {
        case 2: OnOverviewPanelCommand(); break;
        case 4: OnSmallMapPanelCommand(); break;
        case 5: OnSkillListCommand(); break;
        case 6: OnHireCommand(); break;
        case 7: OnPlanningCommand(); break;
        case 8: OnCourtPanelCommand(); break;
        case 10: OnEquipmentPanelCommand(); break;
        case 14: OnRivalListCommand(); break;
        default: break;
    }
}
