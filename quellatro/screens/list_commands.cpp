// The skill list and hire pages beside the lieutenants page: their commands, per-frame steps
// and the three hire questions.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "map/people.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Runs the two list pages, where a gang member or a candidate for hire is picked and then made a
// lieutenant, a follower or, for a candidate, a plain member. The command handlers select rows,
// change lists and mark buttons; the update methods carry out the marked buttons on release and
// start portrait drags. Both pages keep their button states in m_abHireRowBytes and show four rows
// at a time. Hiring goes through AskHireAs, which decides whether a question comes first.
const char kSackQuestion[] = "Do you really want to sack \"%s\" %s?";
const char kKillQuestion[] = "Do you really want to kill \"%s\" %s?";
const char kReplaceAccountant[] = "Do you really want to replace your current accountant?";
const char kReplaceLawyer[] = "Do you really want to replace your current lawyer?";
const char kHoodQuestion[] = "This is gonna cost you an extra $50. You sure you want to do this?";

}  // namespace

// The state byte of commands 155..159 and 231..233 on the two pages.
static uint8_t& RowButton(CGameScreen& s, int32_t command) {
    switch (command) {
        case 231: return s.m_abHireRowBytes[0];
        case 232: return s.m_abHireRowBytes[1];
        case 233: return s.m_abHireRowBytes[13];
        default: return s.m_abHireRowBytes[command - 153];
    }
}

// Asks before a hire that replaces the accountant or lawyer, or before a hood's hire when hoodAsks
// is set, and otherwise hires at once. Kinds other than 26, 27 and 29 are ignored.
void CGameScreen::AskHireAs(void (CGameScreen::*hire)(), bool hoodAsks) {
    // Without a candidate the kind falls back to 29, so the call takes the hood's path instead of
    // stopping here.
    const int kind = m_pHireCandidate ? m_pHireCandidate->m_Kind : 29;
    const ScreenSpriteElement& at = Layout(kLayoutSkillList).Sprite("Skill back");
    uint8_t asked = 0;
    switch (kind) {
        case 26:
            if (HasAccountant()) AskQuestion(asked, at, kReplaceAccountant, hire);
            else (this->*hire)();
            return;
        case 27:
            if (HasLawyer()) AskQuestion(asked, at, kReplaceLawyer, hire);
            else (this->*hire)();
            return;
        case 29:
            if (hoodAsks) AskQuestion(asked, at, kHoodQuestion, hire);
            else (this->*hire)();
            return;
        default:
            return;
    }
}

// Hiring straight into a lieutenant's slot is the one way that puts the $50 question to a hood;
// the next two pass false.
void CGameScreen::AskHire() { AskHireAs(&CGameScreen::HireCandidate, true); }
void CGameScreen::AskHireForLieutenant() { AskHireAs(&CGameScreen::HireCandidateForLieutenant, false); }
void CGameScreen::AskHireAsMember() { AskHireAs(&CGameScreen::HireCandidateAsMember, false); }

// The skill list page -------------------------------------------------------------------------

void CGameScreen::ClearSkillPerson() {
    EndLieutenantWageEdit(1);
    EndFollowerWageEdit(1);
    ClearSkillRowSelect();
    EndSkillRowWageEdit();
}

void CGameScreen::OnSkillListCommand() {
    const int32_t c = m_nCommand;
    uint8_t* h = m_abHireRowBytes;
    switch (c) {
        case 155:
        case 156:
            // Bytes 2 and 3 belong to sack and kill. They act on the press through a question,
            // unlike the buttons below, which wait for their release.
            if (!m_pSkillPerson || h[c - 153] == 2) return;
            AskQuestion(h[c - 153], Layout(kLayoutSkillList).Sprite("Skill back"),
                        PersonQuestion(c == 155 ? kSackQuestion : kKillQuestion, m_pSkillPerson),
                        c == 155 ? &CGameScreen::SackMember : &CGameScreen::KillMember);
            return;
        case 157:
        case 159:
        case 231:
        case 232:
            return PressButton(RowButton(*this, c), kPressLists);
        case 158:
            PlayClickSample();
            // The selected row is checked against the four visible ones before it is used as an
            // index. If its editor is open it is closed; otherwise the lieutenant's and follower's
            // edits end first, because they share m_nEditedWage.
            if (m_nSkillRowSelected >= 0 && m_nSkillRowSelected < 4 && m_SkillRows[m_nSkillRowSelected].m_bWageEdit) {
                EndSkillRowWageEdit();
            } else {
                EndBothWageEdits();
                BeginSkillRowWageEdit();
            }
            return;
        case 165:
            PlayClickSample();
            SetPanelMode(0, 1);
            return;
        case 400:
            return BeginWeek(false);
        default:
            break;
    }
    if (c >= 743 && c <= 753 && !MouseCaptured) {
        PlayClickSample();
        // Choosing the skill already shown keeps the scroll position and the selected row. A new
        // one starts at the top, since the old offset belongs to another list.
        if (c - 743 != m_nSelectedSkill) {
            m_nSkillScroll = 0;
            ClearSkillRowSelect();
            EndSkillRowWageEdit();
            m_nSelectedSkill = c - 743;
            ShowSkillListPage();
        }
    } else if (c >= 166 && c <= 169 && !IsCursorCarrying()) {
        PlayClickSample();
        ClearSkillRowSelect();
        // Commands 166 to 169 are rows 0 to 3. The old selection is cleared before the index
        // changes, while it still names the old row.
        m_nSkillRowSelected = c - 166;
        SelectSkillRow();
    }
}

void CGameScreen::UpdateSkillListPage() {
    uint8_t* h = m_abHireRowBytes;
    // 1. States.
    const bool full = !SelectedLieutenant() || FollowerCount() >= 9;
    // Byte 6 is the assign button, which needs a lieutenant with fewer than nine followers; byte 4
    // below is promotion, which needs fewer than eight lieutenants.
    if (full) h[6] = 2;
    else if (h[6] == 2) h[6] = 0;
    if (m_nRosterCount >= 8) h[4] = 2;
    else if (h[4] == 2) h[4] = 0;
    if (m_nQuestionBox < 0)
        for (int i : {2, 3})
            if (h[i] == 1) h[i] = 0;
    const CPersonRow* row = m_nSkillRowSelected >= 0 && m_nSkillRowSelected < 4 ? &m_SkillRows[m_nSkillRowSelected]
                                                                               : nullptr;
    // Either status disables promoting, assigning and killing the person. This must follow the
    // tests above, which would turn the 2 in bytes 4 and 6 back into 0.
    if (row && (row->m_bStatus1 || row->m_bStatus2)) h[4] = h[6] = h[3] = 2;
    // 2. Drops of the lieutenants page's portraits.
    if (!PointerOnLeftPage()) {
        // The right half is handled here and the left half's targets in DropOnLieutenantsPage. A
        // follower dropped on this list is released and a lieutenant demoted, as on the 739
        // button.
        const int32_t item = GetDroppedItem();
        if (item == 3) DropCursorSprite(), ReleaseFollower();
        else if (item == 2) DropCursorSprite(), DemoteLieutenant();
    }
    // 3. Releases.
    switch (ReleasedCommand(kPressLists)) {
        case 157:
            ClearSkillPerson();
            AskPromoteCarried();
            break;
        case 159:
            ClearSkillPerson();
            AssignMember();
            break;
        case 231:
        case 232: {
            ClearSkillRowSelect();
            EndSkillRowWageEdit();
            // Past the end the page shows empty rows.
            const int32_t scroll = m_nCommand == 231 ? std::max(0, m_nSkillScroll - 4) : m_nSkillScroll + 4;
            m_nSkillScroll = scroll;
            m_nSkillRowSelected = 0;
            ShowSkillListPage();
            break;
        }
        default:
            break;
    }
    // 4. The money clip.
    if (m_bHover && m_bPressRepeat && row && row->m_bWageEdit) {
        // The wage moves by one per repeat and stays within 0 to 999, the same limits as on the
        // lieutenants page.
        if (m_nCommand == 162) m_abWageArrows[1][0] = 1, m_nEditedWage = std::min(999, m_nEditedWage + 1);
        else if (m_nCommand == 163) m_abWageArrows[1][1] = 1, m_nEditedWage = std::max(0, m_nEditedWage - 1);
    }
    // 5. Row drags: the portrait carried to the lieutenants page.
    if (!g_LeftButtonState || IsCursorCarrying() || !m_bHover || KeyboardTaken) return;
    const ScreenLayout& rows = Layout(kLayoutSkillRows);
    for (int i = 0; i < 4; ++i) {
        CPersonRow& r = m_SkillRows[i];
        if (!r.m_pPerson || r.m_bStatus1 || r.m_bStatus2) continue;
        if (!RowPortraitUnderPointer(rows, "Skill row ", i)) continue;
        // The drag carries item number 1 and no row, so the row under the pointer has to be the
        // selected one before the portrait is lifted.
        ClearSkillRowSelect();
        EndSkillRowWageEdit();
        m_nSkillRowSelected = i;
        SelectSkillRow();
        BeginPortraitDrag(1, r.m_pPortrait);
        return;
    }
}

bool CGameScreen::RowPortraitUnderPointer(const ScreenLayout& rows, const char* prefix, int row) {
    // Layout names count from 1, so row 0 with the prefix "Skill row " looks up "Skill row 1
    // portrait".
    const ScreenSpriteElement& e = rows.Sprite(std::string(prefix) + std::to_string(row + 1) + " portrait");
    const int32_t size = ScreenWidth == 640 ? 64 : 80;
    return IsPointInElementRect(e.x, e.y, size, size, 222) != 0;
}

// The hire page --------------------------------------------------------------------------------

void CGameScreen::OnHireCommand() {
    const int32_t c = m_nCommand;
    switch (c) {
        case 155:
        case 157:
        case 159:
        case 231:
        case 232:
        case 233:
            // All these buttons wait for their release in UpdateHirePage. Command 155, which asks
            // at once on the skill list, here means hiring as a plain member.
            return PressButton(RowButton(*this, c), kPressLists);
        case 158:
            PlayClickSample();
            // The flag makes this a toggle. The lieutenant's and follower's wage edits are closed
            // before the row is marked.
            if (m_bHireEditFlag) {
                ClearHireRowMark();
            } else {
                EndBothWageEdits();
                MarkHireRow();
            }
            return;
        case 165:
            PlayClickSample();
            SetPanelMode(0, 1);
            return;
        case 400:
            return BeginWeek(false);
        default:
            break;
    }
    if (c >= 166 && c <= 169 && !IsCursorCarrying()) {
        PlayClickSample();
        ClearHireRow();
        m_nHireRowSelected = c - 166;
        SelectHireRow();
    } else if (c >= 743 && c <= 745) {
        PlayClickSample();
        // As with the skills, just a change of list resets the scroll position and selection; the
        // commands cover lists 0 to 2.
        if (c - 743 != m_nHireList) {
            m_nHireScroll = 0;
            ClearHireRow();
            ClearHireRowMark();
            m_nHireList = c - 743;
            ShowHireListPage();
        }
    }
}

void CGameScreen::UpdateHirePage() {
    uint8_t* h = m_abHireRowBytes;
    // The same two limits as on the skill list: nine followers for byte 6 and eight lieutenants
    // for byte 4.
    if (!SelectedLieutenant() || FollowerCount() >= 9) h[6] = 2;
    else if (h[6] == 2) h[6] = 0;
    if (m_nRosterCount >= 8) h[4] = 2;
    else if (h[4] == 2) h[4] = 0;
    switch (ReleasedCommand(kPressLists)) {
        case 155:
            EndBothWageEdits();
            ClearHireRow();
            // The three hire routines take the person from m_pHireCandidate, not from the row.
            // ClearHireRow runs before this call, so it must leave the candidate set.
            AskHireAsMember();
            break;
        case 157:
            EndBothWageEdits();
            AskHire();
            ClearHireRow();
            break;
        case 159:
            ClearHireRow();
            AskHireForLieutenant();
            break;
        case 231:
            ClearHireRow();
            m_nHireScroll = std::max(0, m_nHireScroll - 4);
            ShowHireListPage();
            break;
        case 232: {
            ClearHireRow();
            // With 10 candidates, the step from 0 gives 4, and from 4 the test 10 < 12 gives 6, so
            // rows 6 to 9 fill the page. With 3 candidates the result is max(0, -1), which is 0.
            const int32_t old = m_nHireScroll, count = m_anHireCount[m_nHireList];
            m_nHireScroll = old + 4;
            // The last page stays full; a list shorter than a page stays at its top.
            if (count < old + 8) m_nHireScroll = std::max(0, count - 4);
            ShowHireListPage();
            break;
        }
        case 233:
            EndBothWageEdits();
            ClearHireRow();
            HireAllCandidates();
            break;
        default:
            break;
    }
    if (!g_LeftButtonState || IsCursorCarrying() || !m_bHover || KeyboardTaken) return;
    const ScreenLayout& rows = Layout(kLayoutHireRows);
    for (int i = 0; i < 4; ++i) {
        CPersonRow& r = m_HireRows[i];
        if (!r.m_pPerson || !RowPortraitUnderPointer(rows, "Hire row ", i)) continue;
        // Selecting comes before the drag for the same reason as on the skill list: item 6 does
        // not say which row was lifted.
        ClearHireRow();
        m_nHireRowSelected = i;
        SelectHireRow();
        BeginPortraitDrag(6, r.m_pPortrait);
        return;
    }
}
