// The lieutenants page's commands and per-frame step, the drops of portraits on it, and the
// routines it shares with the skill list and hire pages.
#include <algorithm>
#include <cstdio>

#include "city/city.h"
#include "host/log.h"
#include "gang/gangster.h"
#include "map/people.h"
#include "mapview/map_windows.h"
#include "screens/game_screen.h"
#include "screens/portrait.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Turns command numbers into actions on the selected lieutenant and follower. OnLieutenantsCommand
// handles a press, either acting at once or just marking a button as pressed;
// UpdateLieutenantsPage then recomputes the button states each frame, takes drops and carries out
// marked buttons on release. Both find their person through m_nLeftSlot and m_nRightSlot, which
// index the eight entries of m_Roster. In the button bytes 0 is ready, 1 is pressed or active and
// 2 is disabled. A carried portrait is known by an item number, given when the drag begins and
// decoded when it is dropped.
const char kSackQuestion[] = "Do you really want to sack \"%s\" %s?";
const char kKillQuestion[] = "Do you really want to kill \"%s\" %s?";

}  // namespace

// A nonzero side reads the left page's slot, zero the right page's. The result is null for a slot
// outside 0 to 7 and also for a slot that holds no lieutenant, so callers test the pointer rather
// than the slot.
CGangster* CGameScreen::SelectedLieutenant(int32_t side) const {
    const int32_t slot = side ? m_nLeftSlot : m_nRightSlot;
    return slot >= 0 && slot < 8 ? m_Roster[slot].m_pLieutenant : nullptr;
}

// The pointer goes into m_Roster itself, so a write through it changes the roster. A returned row
// may still hold no person, which is why callers that need one test m_pPerson too.
CPersonRow* CGameScreen::SelectedFollowerRow(int32_t side) {
    const int32_t slot = side ? m_nLeftSlot : m_nRightSlot;
    if (slot < 0 || slot >= 8) return nullptr;
    CRosterSlot& s = m_Roster[slot];
    return s.m_nSelectedFollower >= 0 && s.m_nSelectedFollower < 9 ? &s.m_Followers[s.m_nSelectedFollower] : nullptr;
}

// Counts for the left slot and gives 0 when no lieutenant stands there. A result below 9 therefore
// does not prove that somebody can take a follower; callers test SelectedLieutenant as well.
int32_t CGameScreen::FollowerCount() const {
    return m_nLeftSlot >= 0 && m_nLeftSlot < 8 && m_Roster[m_nLeftSlot].m_pLieutenant ? m_Roster[m_nLeftSlot].m_nFollowers
                                                                                        : 0;
}

// The page is 640 or 800 wide and starts at m_nOriginX, so on a wider screen the pointer is first
// made relative to it. With width 1024 and origin 112, MouseX 500 gives 388, which is below 400
// and so on the left half. Height is not looked at.
bool CGameScreen::PointerOnLeftPage() const {
    const int32_t page = ScreenWidth == 640 ? 640 : 800;
    const int32_t x = MouseX - m_nOriginX;
    return x >= 0 && x < page / 2;
}

// The result tells whether the drag conditions held, not whether something was picked up: a
// portrait without a sprite still gives 1.
int32_t CGameScreen::BeginPortraitDrag(int32_t item, CPortrait* portrait) {
    if (!IsMouseDragging() || IsCursorCarrying() || !m_bHover) return 0;
    if (item >= 1 && item <= 6 && portrait && portrait->GetSprite()) {
        // The item number travels with the sprite, and DropOnLieutenantsPage switches on it: 1 is
        // a skill row, 2 and 3 the left lieutenant and follower, 4 and 5 the right page's, 6 a
        // hire row.
        AttachCursorSprite(portrait->GetSprite(), 0, item);
        HOST_LOG("screens", Debug, "portrait carried: item %d", item);
    }
    return 1;
}

void CGameScreen::EndBothWageEdits() {
    EndLieutenantWageEdit(1);
    EndFollowerWageEdit(1);
}

// The promote routine runs at once when the promotion costs nothing extra; otherwise it is handed
// to the question as the action to confirm.
void CGameScreen::AskPromote(CGangMember* person, void (CGameScreen::*promote)()) {
    if (!person) return;
    // The extra cost is the demanded wage less the present one. A demand of 300 against a wage of
    // 250 asks about $50, while a demand of 250 against 300 gives -50 and promotes without asking.
    const int32_t cost = person->GetWageDemand(31) - static_cast<uint16_t>(person->m_nWage);
    if (cost <= 0) return (this->*promote)();
    uint8_t asked = 0;
    char text[200];
    std::string surname = person->GetSurname() ? person->GetSurname() : "";
    // At most 15 characters of the surname are kept, so the whole sentence fits the 200-byte
    // buffer and the cost at its end is not cut off.
    surname.resize(std::min<size_t>(surname.size(), 15));
    std::snprintf(text, sizeof text, "Promoting %s will cost an extra $%i each week. Sure you want to do this?",
                  surname.c_str(), cost);
    AskQuestion(asked, Layout(kLayoutSkillList).Sprite("Skill back"), text, promote);
}

void CGameScreen::AskPromoteCarried() { AskPromote(m_pSkillPerson, &CGameScreen::PromoteMember); }

void CGameScreen::AskPromoteFollower() {
    CPersonRow* f = SelectedFollowerRow();
    AskPromote(f ? f->m_pPerson : nullptr, &CGameScreen::PromoteFollower);
}

// The slot must lie within 0 to 7, because it indexes m_Roster here without a check.
// OnLieutenantsCommand ensures that it is below m_nRosterCount.
void CGameScreen::SelectLieutenant(int32_t slot) {
    // The name edit is committed while m_nLeftSlot still names the old slot; after the change it
    // would meet the new lieutenant's slot.
    CommitTeamName(1);
    // With the hire category open on tab A, the slot changes without going through
    // SelectRosterName or SelectRosterTeam. The old slot's wage edits and marks are therefore
    // ended one by one before m_nLeftSlot moves.
    if (m_bTabA == 1 && m_nViewSelector == 5) {
        EndFollowerWageEdit(1);
        EndLieutenantWageEdit(1);
        ClearFollowerMark(1);
        ClearRosterPortraitMark(1);
        ClearRosterNameMark(1);
        m_nLeftSlot = slot;
        ShowTeamName(1);
        m_abLieutenantButtons[3] = 0;
        m_Roster[slot].m_bNameMark = 1;
        RefreshOrderDialog();
        return;
    }
    ClearRosterMarks(1);
    m_nLeftSlot = slot;
    ShowTeamName(1);
    if (m_bRosterView) SelectRosterName(1);
    else SelectRosterTeam(1);
    if (m_bTabB == 1) m_OrderOverlay.m_bGivingOrder = 1;
    RefreshOrderDialog();
    if (m_dwMapViewFlags & 8) MapViewMessage(m_pOverviewMap ? m_pOverviewMap : m_pSmallMap, kViewMember, 0,
                                             SelectedLieutenant());
}

// Opens the first target mode whose state is not 2, in the order 0 to 3. States 2, 0, 0, 2 open
// the premises. An entered mode with an empty list closes the panel; the search does not go on to
// the next mode.
void CGameScreen::PickNextOrderTarget() {
    CTargetPicker& p = m_TargetPicker;
    for (int m = 0; m < 2; ++m)
        if (p.m_abModeStates[m] == 1) p.m_abModeStates[m] = 0;
    m_anSelection[1] = -1;
    p.m_nCategory = -1;
    // The persons first, then the premises, the own people and the bribed.
    if (p.m_abModeStates[0] != 2) {
        // The person mode returns early because OpenPickerList does the rest; the other modes
        // share the ending below, where the panel is shown or closed.
        p.m_abModeStates[0] = 1;
        ShowTargetPicker(1);
        p.EnterPersonMode();
        OpenPickerList();
        return;
    }
    bool choice = false;
    if (p.m_abModeStates[1] != 2) {
        p.m_abModeStates[1] = 1;
        p.EnterPremisesMode();
        choice = p.SelectPremisesList() != 0;
        if (choice) RefreshPremisesRows();
    } else {
        // Modes 2 and 3 are entered without a 1 in their state byte, which is why the loop at the
        // top clears just the first two. If all four are ruled out, the panel closes.
        if (p.m_abModeStates[2] != 2) p.EnterOwnMode();
        else if (p.m_abModeStates[3] != 2) p.EnterBribedMode();
        else return ShowTargetPicker(0);
        choice = p.SelectCurrentMode() != 0;
        if (choice) RefreshPickerRows();
    }
    // Whichever list it is, the panel shows it, or closes when it offers nobody.
    if (choice) SelectPickerEntry(-1);
    ShowTargetPicker(choice ? 1 : 0);
}

// Works in two stages: the switch, then the range tests below it. A break therefore still reaches
// the ranges, while the two returns, for command 400 and for a successful Navigate, skip them.
void CGameScreen::OnLieutenantsCommand() {
    const int32_t c = m_nCommand;
    uint8_t* b = m_abLieutenantButtons;
    CGangster* L = SelectedLieutenant();
    CPersonRow* F = SelectedFollowerRow();
    const ScreenLayout& t = Layout(kLayoutLieutenantsLeft);
    const bool lieutenant = L != nullptr;
    switch (c) {
        case 101:
        case 102:
            // The state byte sits at the command less 100, so 101 uses b[1] and 102 uses b[2]. The
            // byte is passed to the question by reference, and UpdateLieutenantsPage puts a 1 back
            // to 0 once no question box is open.
            if (!lieutenant || b[c - 100] == 2) break;
            if (b[c - 100] != 1) EndLieutenantWageEdit(1);
            AskQuestion(b[c - 100], t.Sprite("Sack"), PersonQuestion(c == 101 ? kSackQuestion : kKillQuestion, L),
                        c == 101 ? &CGameScreen::SackLieutenant : &CGameScreen::KillLieutenant);
            break;
        case 103:
            if (b[3] == 2) break;
            PlayClickSample();
            if (b[3] == 1) {
                m_bRosterView = 0;
                SelectRosterTeam(1);
            } else {
                m_bRosterView = 1;
                SelectRosterName(1);
            }
            break;
        case 104:
        case 108:
        case 111:
        case 113:
            // These four are just marked as pressed here. Their work is done in
            // UpdateLieutenantsPage when ReleasedCommand reports the same number.
            PressButton(b[c - 100], kPressStaff);
            break;
        case 105:
            if (b[5] == 2) break;
            PlayClickSample();
            if (b[5] == 1) {
                b[5] = 0;
                if (m_nRightMode == 3) SetPanelMode(3, 2);
            } else {
                b[5] = 1;
            }
            break;
        case 106:
            if (!lieutenant || b[6] == 2) break;
            PlayClickSample();
            if (b[6] == 1) {
                EndLieutenantWageEdit(1);
            } else {
                // The other wage editors are closed before this one opens, because they share the
                // single value m_nEditedWage and the arrows would otherwise change it for two of
                // them.
                EndLieutenantWageEdit(0);
                EndFollowerWageEdit(0);
                EndFollowerWageEdit(1);
                EndSkillRowWageEdit();
                BeginLieutenantWageEdit(1);
            }
            break;
        case 107:
            PlayClickSample();
            if (F && F->m_bSelected) SelectRosterTeam(1);
            else if (lieutenant && m_Roster[m_nLeftSlot].m_bNameMark) SelectRosterName(1);
            break;
        case 109:
        case 110:
            if (!F || !F->m_pPerson || b[c - 100] == 2) break;
            AskQuestion(b[c - 100], Layout(kLayoutRoster).Sprite("Follower portrait frame"),
                        PersonQuestion(c == 109 ? kSackQuestion : kKillQuestion, F->m_pPerson),
                        c == 109 ? &CGameScreen::SackFollower : &CGameScreen::KillFollower);
            break;
        // The same toggle for the selected follower, with the same need to close the other editors
        // first. The row's own m_bWageEdit tells whether it is open.
        case 112:
            if (!F || !F->m_pPerson) break;
            PlayClickSample();
            if (F->m_bWageEdit) {
                EndFollowerWageEdit(1);
            } else {
                EndLieutenantWageEdit(0);
                EndLieutenantWageEdit(1);
                EndFollowerWageEdit(0);
                EndSkillRowWageEdit();
                BeginFollowerWageEdit(1);
            }
            break;
        case 118:
            PlayClickSample();
            if (m_bTabA == 1) break;
            SetOrderDialogOpen(0);
            m_bTabB = 0;
            m_bTabA = 1;
            // With m_anSelection[2] at -1 the order choices of commands 743 to 753 are out of
            // reach on this tab.
            m_anSelection[2] = m_nViewSelector = m_anSelection[1] = -1;
            break;
        case 119:
            PlayClickSample();
            // A value of 2 marks an empty roster, set in UpdateLieutenantsPage, so the orders tab
            // cannot be opened without a lieutenant.
            if (m_bTabB == 1 || m_bTabB == 2) break;
            m_bTabA = 0;
            if (m_nRightMode == 5 || m_nRightMode == 6) SetPanelMode(0, 2);
            ClearOrderMarks();
            // Clearing m_anSelection[1] keeps commands 743 to 746 from being taken for a gang or
            // popup choice on this tab; there they pick an order.
            m_anSelection[1] = m_nViewSelector = -1;
            SelectRosterTeam(1);
            m_anSelection[2] = -1;
            b[3] = 0;
            m_bTabB = 1;
            ShowQueuedOrder(-1, nullptr);
            break;
        case 120:
            PlayClickSample();
            SelectRosterName(1);
            break;
        case 223:
        case 224:
        case 226:
        case 227:
            // Detail buttons start at 223, so 226 uses m_abDetailStates[3]. The release is handled
            // by StepInformation, or for 229 directly, in UpdateLieutenantsPage.
            if (m_abDetailStates[c - 223] != 2) PressButton(m_abDetailStates[c - 223], kPressStaff);
            break;
        case 225:
        case 228:
        case 229:
            PressButton(m_abDetailStates[c - 223], kPressStaff);
            break;
        case 230:
            PlayClickSample();
            if (!m_bPickerShown && m_bTargetButton == 0) PickNextOrderTarget();
            break;
        case 400:
            return BeginWeek(true);
        case 739: {
            // A toggle: 0 opens the skill lists and 1 closes the panel again. The byte is 2 while
            // an order group is chosen.
            uint8_t& s = m_OrderPage.m_abOrderButtons[0];
            if (s == 2) break;
            PlayClickSample();
            if (s == 0) {
                if (g_pInput) g_pInput->FlushMouse();
                ShowSkillLists();
                s = 1;
            } else {
                SetPanelMode(0, 1);
                if (m_nRightMode == 6) m_nViewSelector = 5;
            }
            break;
        }
        case 740:
        case 741: {
            // Command 740 uses byte 1 and 741 byte 2. The holder kind and slot are stored before
            // the page opens, so that it starts with the left lieutenant.
            uint8_t& s = m_OrderPage.m_abOrderButtons[c - 739];
            if (s == 2) break;
            PlayClickSample();
            if (s == 0) {
                m_OrderPage.m_bHolderKind = 0;
                m_OrderPage.m_nHolderSlot = m_nLeftSlot;
                if (c == 740) OpenVehiclePage();
                else OpenEquipmentPage();
            } else {
                SetPanelMode(c == 740 ? 0 : 1, 1);
            }
            break;
        }
        default:
            if (c >= 121 && c <= 129) {
                PlayClickSample();
                // Commands 121 to 129 are the nine follower rows, 0 to 8. The choice is stored
                // first because SelectedFollowerRow reads it; while an order is being given the
                // row is not selected in the usual way.
                if (m_nLeftSlot >= 0 && m_nLeftSlot < 8) m_Roster[m_nLeftSlot].m_nSelectedFollower = c - 121;
                if (m_OrderOverlay.m_bGivingOrder) {
                    if (m_OrderOverlay.m_bPickingPerson) SetOrderRecipientLine(1);
                } else {
                    SelectFollowerRow(1);
                }
            } else if (c >= 709 && c <= 717) {
                PlayClickSample();
                // The slot must be filled: with three lieutenants, 709 to 711 pass and 712 needs a
                // count of 4.
                if (m_nRosterCount >= c - 708) SelectLieutenant(c - 709);
            } else if (Navigate(c, NavPage::Lieutenants)) {
                return;
            }
            break;
    }
    // The ranges after the table; one press can match several.
    if (c >= 719 && c <= 724 && m_bTabA == 1) {
        PlayClickSample();
        const int32_t category = c - 719;
        // Pressing the open category again closes it. Category 5 has the panel mode reset, the
        // others just their marks.
        if (m_nViewSelector == category) {
            if (category == 5) SetPanelMode(0, 1);
            else ClearOrderMarks();
            m_nViewSelector = -1;
        } else {
            if (m_nRightMode == 5) CloseSkillSelection();
            ClearOrderMarks();
            // The map beside clears the page's marks, so the category is stored after it.
            if (category != 5) ShowMapBeside(1);
            m_nViewSelector = category;
            // The starting choice decides whether commands 743 to 746 work below, as they need
            // m_anSelection[1] at 0 or more. Categories 2, 3 and 4 meet that; the others are left
            // at -1.
            if (category == 2 || category == 3) m_anSelection[0] = m_anSelection[1] = 0;
            else if (category == 4) m_anSelection[0] = -1, m_anSelection[1] = 2;
            else m_anSelection[1] = -1;
            if (category == 5) ShowHireLists();
            else OpenInformation(category);
        }
    }
    if (c >= 729 && c <= 732 && m_bTabB == 1) {
        // Picks the order group, 0 to 3, and drops the choice made in an earlier group, since its
        // index would mean another order here.
        m_anSelection[2] = m_nOrderMenuHighlight = c - 729;
        m_anSelection[4] = -1;
    }
    if (c >= 743 && c <= 746 && m_anSelection[1] >= 0 && !MouseCaptured) {
        if (m_nViewSelector == 2 || m_nViewSelector == 3) {
            PlayClickSample();
            // The four commands are reused: in categories 2 and 3 they choose a gang, in category
            // 4 they press a popup button that acts on release.
            m_anSelection[0] = c - 743;
            if (m_nViewSelector == 2) SelectDepartureGang(c - 743);
            else SelectGangEventGang(c - 743);
        } else if (m_nViewSelector == 4) {
            PressButton(m_abPopupStates[0][c - 743], kPressStaff);
        }
    }
    if (c >= 743 && c <= 753 && m_anSelection[2] >= 0) {
        // The order number counts from 743 within the chosen group, so 745 is choice 2. It is
        // stored before OpenOrderChoice is called.
        m_anSelection[4] = c - 743;
        SetOrderDialogOpen(1);
        if (m_nRightMode == 5) SetPanelMode(0, 2);
        OpenOrderChoice();
        SelectRosterTeam(1);
        if (g_pInput) g_pInput->FlushMouse();
    }
}

// Takes a dropped portrait by item number and target. DropCursorSprite is called just when a
// target matches, and before the action.
void CGameScreen::DropOnLieutenantsPage() {
    const int32_t item = GetDroppedItem();
    if (item <= 0) return;
    const bool left = PointerOnLeftPage();
    // The button of command 739 is the target for giving a person back to the gang: lieutenants
    // are demoted there, followers released and candidates hired as plain members.
    const bool on739 = HitButtonRow(Layout(kLayoutLieutenantsLeft).Row("Order buttons")) == 739;
    const int32_t hit = HitTestPages();
    const bool onSlot = hit >= 709 && hit <= 716;
    const bool none = m_nRosterCount == 0;
    CGangster* L = SelectedLieutenant();
    auto accept = [] { DropCursorSprite(); };
    switch (item) {
        case 1:
            if (!left) return;
            // With an empty roster any place on the left half makes a lieutenant. With all eight
            // slots taken, a drop on a slot falls through to the next test and assigns the person
            // as a follower, if there is room.
            if ((onSlot && m_nRosterCount < 8) || none) {
                accept();
                EndBothWageEdits();
                AskPromoteCarried();
            } else if (L && FollowerCount() < 9) {
                accept();
                EndBothWageEdits();
                AssignMember();
                ClearSkillRowSelect();
            }
            return;
        case 6: {
            if (!left) return;
            const int kind = m_pHireCandidate ? m_pHireCandidate->m_Kind : 0;
            // Kinds 26 and 27 are the accountant and the lawyer. They do not take a lieutenant's
            // slot or need follower room, so any spot on the left half accepts them.
            const bool staff = kind == 26 || kind == 27;
            const bool asNew = (onSlot && m_nRosterCount < 8 && !staff) || none;
            const bool forLieutenant = staff || (L && FollowerCount() < 9);
            // Matching no target, the drop is the window manager's to let go.
            if (!on739 && !asNew && !forLieutenant) return;
            accept();
            // The 739 button is tested first because an empty roster makes asNew true everywhere
            // on the left half and would otherwise win over it.
            if (on739) {
                EndBothWageEdits();
                AskHireAsMember();
            } else if (asNew) {
                AskHire();
            } else {
                AskHireForLieutenant();
            }
            ClearHireRow();
            return;
        }
        case 2:
            if (!on739) return;
            accept();
            EndBothWageEdits();
            DemoteLieutenant();
            return;
        case 3:
            if (on739) {
                accept();
                EndBothWageEdits();
                ReleaseFollower();
            } else if (onSlot) {
                accept();
                EndBothWageEdits();
                AskPromoteFollower();
            }
            return;
        // The right page's lieutenant and follower.
        case 5:
            // The zero passed here and in case 4 means the right page's person. Elsewhere on the
            // left half the follower moves over instead.
            if (on739)
                accept(), ReleaseFollower(0);
            else if (left) accept(), MoveFollower();
            return;
        case 4:
            if (on739) accept(), DemoteLieutenant(0);
            return;
        default:
            return;
    }
}

void CGameScreen::UpdateLieutenantsPage() {
    uint8_t* b = m_abLieutenantButtons;
    CGangster* L = SelectedLieutenant();
    // 1. The buttons that need a lieutenant.
    if (!L) {
        // b[1] doubles as the marker that this was already done, so the tabs and selections are
        // reset once when the lieutenant goes and not on each frame.
        if (b[1] != 2) {
            for (int i = 1; i <= 6; ++i) b[i] = 2;
            SetOrderDialogOpen(0);
            m_OrderPage.m_abOrderButtons[1] = m_OrderPage.m_abOrderButtons[2] = 2;
            m_nViewSelector = m_anSelection[1] = m_anSelection[2] = -1;
            m_bTabB = 0;
            m_bTabA = 1;
        }
    } else if (m_OrderOverlay.m_bPickingPerson) {
        b[1] = b[2] = b[4] = 2;
    } else if (b[1] == 2) {
        // Button 5 is missing on purpose: it depends on the number of lieutenants and is set in
        // step 3.
        for (int i : {1, 2, 3, 4, 6}) b[i] = 0;
    }
    // 2. The skill lists and the resources while no order group is chosen.
    uint8_t* o = m_OrderPage.m_abOrderButtons;
    // The skill lists and an order group exclude each other, so the button is disabled and an open
    // skill list closed while a group is chosen.
    if (m_bTabB == 1 && m_anSelection[2] >= 0) {
        o[0] = 2;
        if (m_nRightMode == 5) SetPanelMode(0, 2);
    } else if (o[0] == 2 && m_nGangMembers != 0) {
        o[0] = 0;
    }
    // The resources page's two tabs are these buttons there: they come back with them.
    if (!m_OrderOverlay.m_bGivingOrder && m_nRosterCount > 0) {
        for (int i : {1, 2})
            if (o[i] == 2) o[i] = 0;
        for (uint8_t* tab : {&m_OrderPage.m_bVehicleTab, &m_OrderPage.m_bEquipmentTab})
            if (*tab == 2) *tab = 0;
    }
    // The chosen order group's choices stand open on the right page in the states the order
    // targets give them, the chosen one lit.
    const int32_t group = m_anSelection[2];
    // The row shown so far is remembered before it is overwritten, as the repaint below compares
    // the two.
    const int32_t shownGroup = m_anPopupRow[1];
    if (m_bTabB == 1 && group >= 0 && group <= 3) {
        m_anPopupRow[1] = group;
        m_anPopupLit[1] = m_anSelection[4];
        // Each group owns eight state bytes in one flat array, so group 2 copies bytes 16 to 23.
        std::copy_n(m_OrderOverlay.m_abButtonStates + 8 * group, 8, m_abPopupStates[1]);
    } else {
        m_anPopupRow[1] = m_anPopupLit[1] = -1;
    }
    // The screens repaint only what is marked: a closed or changed row gives its place back.
    if (shownGroup != m_anPopupRow[1])
        if (const char* row = PopupRowName(1, shownGroup)) InvalidateRowPicture(Layout(kLayoutLieutenantsRight).Row(row));
    // 3. Tabs, the team switch, the slot switch and the move button.
    if (m_nRosterCount == 0) m_bTabB = 2;
    else if (m_bTabB == 2) m_bTabB = 0;
    if (b[3] == 2 && L && FollowerCount() > 0) b[3] = 1;
    // Switching needs a second lieutenant, so the button is disabled below two. Just a 2 is put
    // back to 0, which leaves an open switch at 1.
    if (m_nRosterCount < 2) b[5] = 2;
    else if (b[5] == 2) b[5] = 0;
    // Moving a follower needs mode 3 and a lieutenant in the right slot with fewer than nine
    // followers.
    const bool roomRight = m_nRightMode == 3 && m_nRightSlot >= 0 && m_nRightSlot < 8 &&
                           m_Roster[m_nRightSlot].m_pLieutenant && m_Roster[m_nRightSlot].m_nFollowers < 9;
    // A pressed button keeps its 1 while there is room; resetting it to 0 each frame would lose
    // the press before its release.
    b[13] = roomRight ? (b[13] == 2 ? 0 : b[13]) : 2;
    // 4. The asked bytes once no question is open.
    if (m_nQuestionBox < 0 && L && !m_OrderOverlay.m_bPickingPerson)
        for (int i : {1, 2, 9, 10})
            if (b[i] == 1) b[i] = 0;
    // 5. Drops.
    DropOnLieutenantsPage();
    // 6. Releases.
    switch (const int32_t r = ReleasedCommand(kPressStaff)) {
        case 104:
            EndBothWageEdits();
            DemoteLieutenant();
            break;
        case 108: ReleaseFollower(); break;
        case 111:
            EndBothWageEdits();
            AskPromoteFollower();
            break;
        case 113: MoveFollower(); break;
        case 229:
            ClearOrderMarks();
            m_nViewSelector = m_anSelection[1] = -1;
            break;
        case 744: AssaultTarget(); break;
        case 745: DisposeOfTarget(); break;
        case 746: ReleaseTarget(); break;
        default:
            if ((r >= 223 && r <= 228) || r == 743) StepInformation(r);
            break;
    }
    // 7. The follower row under the pointer.
    if (m_nLeftSlot >= 0 && m_nLeftSlot < 8) {
        CRosterSlot& s = m_Roster[m_nLeftSlot];
        // The hover marks of all rows are cleared first, so the row the pointer has left goes dark
        // and at most one stays lit.
        for (CPersonRow& row : s.m_Followers) row.m_bHover = 0;
        if (m_bHover && m_nCommand >= 121 && m_nCommand <= 129) s.m_Followers[m_nCommand - 121].m_bHover = 1;
    }
    // 8. Portrait drags.
    if (L && !m_OrderOverlay.m_bPickingPerson) {
        // BeginPortraitDrag checks for itself that the mouse is dragging over the page with an
        // empty cursor, so these calls may repeat each frame.
        if (m_nCommand == 218) BeginPortraitDrag(2, m_Roster[m_nLeftSlot].m_pPortrait);
        else if (m_nCommand == 219)
            if (CPersonRow* f = SelectedFollowerRow()) BeginPortraitDrag(3, f->m_pPortrait);
    }
    // 9. The wage arrows, press and repeat.
    if (!m_bPressRepeat) return;
    // Commands 162 and 163 also serve the skill rows' wage arrows, so here they count just while
    // the follower's own editor is open.
    const bool follower = SelectedFollowerRow() && SelectedFollowerRow()->m_bWageEdit;
    auto step = [&](uint8_t& arrow, int delta) {
        arrow = 1;
        // The wage stays within 0 to 999: a step up from 999 or down from 0 changes nothing.
        m_nEditedWage = std::clamp(m_nEditedWage + delta, 0, 999);
    };
    if (m_nCommand == 160) step(m_abWageArrows[0][0], 1);
    else if (m_nCommand == 161) step(m_abWageArrows[0][1], -1);
    else if (m_nCommand == 162 && follower) step(m_abWageArrows[1][0], 1);
    else if (m_nCommand == 163 && follower) step(m_abWageArrows[1][1], -1);
}
