// The hit tests of the single pages, each in the order its elements lie over one another: the
// lieutenants, skill list and hire pages, the accountant's and the lawyer's pages, the resources
// pages, the newspaper, the week report, the save and load page, and the diplomacy and rival
// members pages.
#include <cstdio>
#include <string>

#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

// Builds the numbered element names the layouts are looked up by: prefix "Skill row ", k 1 and
// suffix " portrait" give "Skill row 1 portrait". The callers count from 0 and pass k + 1.
// snprintf cuts a name at 63 characters, and a cut name would no longer match its element.
std::string Numbered(const char* prefix, int k, const char* suffix = "") {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%s", prefix, k, suffix);
    return name;
}

}  // namespace

namespace {

// The rectangle of a portrait's frame element at the test point.
int32_t PortraitRect(CGameScreen& s, const ScreenSpriteElement& e, int32_t value) {
    // The size of the rectangle comes from the sheet's frame, so without a loaded sheet there is
    // nothing to test and the portrait counts as not hit.
    CSpriteSet* sheet = s.m_apSheets[e.sheet];
    if (!sheet) return 0;
    return s.IsPointInElementRect(e.x, e.y, sheet->GetWidth(e.frame), sheet->GetHeight(e.frame), value);
}

}  // namespace

// Lieutenants, skill list and hire pages --------------------------------------------------------

int32_t CGameScreen::HitLieutenantsPage() {
    // The page tests follow one pattern: the first nonzero answer is returned at once, so where
    // two elements overlap the one tested earlier wins. Moving a test up or down changes which
    // element gets the click.
    const ScreenLayout& t = Layout(kLayoutLieutenantsLeft);
    const ScreenLayout& roster = Layout(kLayoutRoster);
    const uint8_t* b = m_abLieutenantButtons;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    // An index outside 0 to 7, such as -1, gives a null slot, which keeps m_Roster from being read
    // out of range and skips the lieutenant's whole block below.
    CRosterSlot* slot = m_nLeftSlot >= 0 && m_nLeftSlot < 8 ? &m_Roster[m_nLeftSlot] : nullptr;
    if (slot && slot->m_pLieutenant) {
        // At state 2 the button is left out of the test, so the point falls through to the
        // elements after it. The other buttons hand their state to HitElement and leave the
        // decision there.
        if (b[1] != 2)
            if (int32_t c = HitElement(t.Sprite("Sack"), b[1])) return c;
        // The portrait comes after the sack button, so the button wins where the two overlap. 218
        // is the value for the lieutenant's portrait, 219 below the one for the follower's.
        if (int32_t c = PortraitRect(*this, t.Sprite("Lieutenant portrait frame"), 218)) return c;
        if (int32_t c = HitElement(t.Sprite("Kill"), b[2])) return c;
        if (int32_t c = HitElement(t.Sprite("Team"), b[3])) return c;
        if (int32_t c = HitElement(t.Sprite("Demote"), b[4])) return c;
        if (int32_t c = HitElement(t.Sprite("Wage"), b[6])) return c;
        // A follower's card counts as open when the index is within 0 to 8 and that follower is
        // still marked selected. The range checks stand first because they guard the array access.
        const bool open = slot->m_nSelectedFollower >= 0 && slot->m_nSelectedFollower < 9 &&
                          slot->m_Followers[slot->m_nSelectedFollower].m_bSelected;
        // One close button serves both the team view and an open follower card, so it is tested if
        // either is showing.
        if (slot->m_bTeamView || open) {
            if (int32_t c = HitElement(t.Sprite("Close"), 0)) return c;
            if (open)
                if (int32_t c = PortraitRect(*this, roster.Sprite("Follower portrait frame"), 219)) return c;
        }
        // The follower names can be hit in the team view until one follower's card is open. The
        // second limit of 9 keeps i within the names "Follower 1" to "Follower 9", whatever
        // m_nFollowers holds.
        if (slot->m_bTeamView && !open)
            for (int i = 0; i < slot->m_nFollowers && i < 9; ++i)
                if (int32_t c = HitTextElement(roster.Text(Numbered("Follower ", i + 1)))) return c;
        // While the order overlay shows its card, the follower's own buttons are not tested,
        // although the close button and portrait above still are.
        if (open && !m_OrderOverlay.m_bShowsCard) {
            if (int32_t c = HitElement(t.Sprite("Release"), b[8])) return c;
            if (int32_t c = HitElement(t.Sprite("Follower sack"), b[9])) return c;
            if (int32_t c = HitElement(t.Sprite("Follower kill"), b[10])) return c;
            if (int32_t c = HitElement(t.Sprite("Promote"), b[11])) return c;
            if (int32_t c = HitElement(t.Sprite("Follower wage"), 0)) return c;
        }
    }
    // The detail box has its own state bytes. Place, map and the two court arrows drop out at
    // state 2, while back, on and person are tested whatever their state.
    if (m_bDetailBox) {
        const uint8_t* d = m_abDetailStates;
        if (int32_t c = HitElement(t.Sprite("Detail back"), d[0])) return c;
        if (int32_t c = HitElement(t.Sprite("Detail on"), d[1])) return c;
        if (d[2] != 2)
            if (int32_t c = HitElement(t.Sprite("Detail place"), d[2])) return c;
        if (d[5] != 2)
            if (int32_t c = HitElement(t.Sprite("Detail map"), d[5])) return c;
        if (int32_t c = HitElement(t.Sprite("Detail person"), d[6])) return c;
        // The court arrows need the court view and also view selector 1 or 4; with any other
        // selector they cannot be hit.
        if (m_bCourtView && (m_nViewSelector == 1 || m_nViewSelector == 4)) {
            if (d[3] != 2)
                if (int32_t c = HitElement(t.Sprite("Court earlier"), d[3])) return c;
            if (d[4] != 2)
                if (int32_t c = HitElement(t.Sprite("Court later"), d[4])) return c;
        }
    }
    const ScreenLayout& right = Layout(kLayoutLieutenantsRight);
    // The mode and the slot's range are checked before m_Roster is indexed, so a right slot of -1
    // is harmless here.
    if (m_nRightMode == 3 && m_nRightSlot >= 0 && m_nRightSlot < 8 && m_Roster[m_nRightSlot].m_bWageEdit) {
        if (int32_t c = HitElement(right.Sprite("Roster wage down"), 0)) return c;
        if (int32_t c = HitElement(right.Sprite("Roster wage up"), 0)) return c;
        // The arrows are tested before the box they belong to. The rest of the box answers 10, a
        // nonzero value, so the search ends there and nothing beneath the box is found.
        if (IsMouseOnElement(right.Sprite("Roster wage box"))) return 10;
    }
    // The skill list's wage box works like the roster's, with one more condition: a first arrow
    // state of 2 takes the whole box out of the test, not just the arrow.
    if (m_nRightMode == 5 && m_nSkillRowSelected >= 0 && m_nSkillRowSelected < 4 &&
        m_SkillRows[m_nSkillRowSelected].m_bWageEdit && m_abWageArrows[1][0] != 2) {
        const ScreenLayout& sl = Layout(kLayoutSkillList);
        if (int32_t c = HitElement(sl.Sprite("Skill wage down"), 0)) return c;
        if (int32_t c = HitElement(sl.Sprite("Skill wage up"), 0)) return c;
        if (IsMouseOnElement(sl.Sprite("Skill wage box"))) return 10;
    }
    // An open detail box takes the order buttons out of the test, so a click on the box cannot
    // reach them.
    if (!m_bDetailBox)
        if (int32_t c = HitButtonRowEnabled(t.Row("Order buttons"), m_OrderPage.m_abOrderButtons)) return c;
    if (int32_t c = HitElement(t.Sprite("Target"), m_bTargetButton)) return c;
    // m_bTabA and m_bTabB do two jobs: they are the state of the tab's button here, and at exactly
    // 1 they bring in the list or the groups tested below.
    if (int32_t c = HitElement(t.Sprite("Equipment"), m_bTabA)) return c;
    if (int32_t c = HitElement(t.Sprite("Orders"), m_bTabB)) return c;
    if (m_bTabA == 1)
        if (int32_t c = HitButtonRowEnabled(t.Row("Equipment list"), m_abPopupTabStates)) return c;
    if (m_bTabB == 1)
        if (int32_t c = HitButtonRow(t.Row("Order groups"))) return c;
    // The result is kept instead of returned at once, because the help topic has to be adjusted
    // after the row has been tested. A topic of 135, for example, becomes 132. The early returns
    // above do not pass through this step.
    const int32_t c = HitButtonRow(t.Row("Roster tabs"));
    // Every roster tab's help is the first tab's.
    if (m_nHelpTopic >= 133 && m_nHelpTopic <= 139) m_nHelpTopic = 132;
    return c;
}

// Tests the skill buttons, the open row's buttons, the scroll arrows and last the four portraits,
// so a portrait never takes a click from a button lying over it.
int32_t CGameScreen::HitSkillListPage() {
    const ScreenLayout& t = Layout(kLayoutSkillList);
    const ScreenLayout& rows = Layout(kLayoutSkillRows);
    const uint8_t* h = m_abHireRowBytes;
    // The skill buttons can be hit only while m_anPopupRow[0] is negative; a value of 0 or more
    // takes the row out of the test.
    if (m_anPopupRow[0] < 0)
        if (int32_t c = HitButtonRow(t.Row("Skills"))) return c;
    if (int32_t c = HitElement(t.Sprite("Skill back"), 0)) return c;
    for (int i = 0; i < 4; ++i) {
        // The buttons are the same sprites with the same states for whichever row is selected. The
        // answer therefore does not tell the row; a handler has to find it from m_bSelected.
        if (!m_SkillRows[i].m_bSelected) continue;
        if (int32_t c = HitElement(t.Sprite("Skill row close"), 0)) return c;
        if (int32_t c = HitElement(t.Sprite("Skill row sack"), h[2])) return c;
        if (int32_t c = HitElement(t.Sprite("Skill row kill"), h[3])) return c;
        if (int32_t c = HitElement(t.Sprite("Skill row promote"), h[4])) return c;
        if (int32_t c = HitElement(t.Sprite("Skill row wage"), 0)) return c;
        if (int32_t c = HitElement(t.Sprite("Skill row assign"), h[6])) return c;
    }
    if (int32_t c = HitElement(t.Sprite("Skill scroll up"), h[0])) return c;
    if (int32_t c = HitElement(t.Sprite("Skill scroll down"), h[1])) return c;
    // A row without a person has no portrait to hit. The value carries the row: 166 for the first
    // row up to 169 for the fourth.
    for (int i = 0; i < 4; ++i)
        if (m_SkillRows[i].m_pPerson)
            if (int32_t c = PortraitRect(*this, rows.Sprite(Numbered("Skill row ", i + 1, " portrait")), 166 + i))
                return c;
    return 0;
}

// Works like the skill list page, with the buttons of a selected row depending on which hire list
// is showing. A change to the order of tests in one of the two pages usually needs a look at the
// other.
int32_t CGameScreen::HitHirePage() {
    const ScreenLayout& t = Layout(kLayoutHire);
    const ScreenLayout& rows = Layout(kLayoutHireRows);
    const uint8_t* h = m_abHireRowBytes;
    if (m_anPopupRow[0] < 0) {
        // The hire all button exists for list 2 alone, and it is tested before the list tabs, so
        // it wins over them.
        if (m_nHireList == 2)
            if (int32_t c = HitElement(t.Sprite("Hire all"), h[13])) return c;
        if (int32_t c = HitButtonRowEnabled(t.Row("Hire lists"), m_abHireTabs)) return c;
    }
    if (int32_t c = HitElement(t.Sprite("Hire back"), 0)) return c;
    for (int i = 0; i < 4; ++i) {
        if (!m_HireRows[i].m_bSelected) continue;
        // List 2 offers three ways to hire, the other lists one. Both kinds take the state of
        // their hire now button from h[2], though the sprites differ.
        if (m_nHireList == 2) {
            if (int32_t c = HitElement(t.Sprite("Hire as follower"), h[4])) return c;
            if (int32_t c = HitElement(t.Sprite("Hire close"), 0)) return c;
            if (int32_t c = HitElement(t.Sprite("Hire as member"), h[6])) return c;
            if (int32_t c = HitElement(t.Sprite("Hire now"), h[2])) return c;
        } else {
            if (int32_t c = HitElement(t.Sprite("Hire close"), 0)) return c;
            if (int32_t c = HitElement(t.Sprite("Hire now other"), h[2])) return c;
        }
    }
    if (int32_t c = HitElement(t.Sprite("Hire scroll up"), h[0])) return c;
    if (int32_t c = HitElement(t.Sprite("Hire scroll down"), h[1])) return c;
    // The portraits use the same values, 166 to 169, as the skill list page, so the value alone
    // does not tell which page it came from.
    for (int i = 0; i < 4; ++i)
        if (m_HireRows[i].m_pPerson)
            if (int32_t c = PortraitRect(*this, rows.Sprite(Numbered("Hire row ", i + 1, " portrait")), 166 + i))
                return c;
    return 0;
}

// Accountant and lawyer ------------------------------------------------------------------------

int32_t CGameScreen::HitAccountantPage() {
    const ScreenLayout& t = Layout(kLayoutAccountantLeft);
    const CAccountantPages& a = m_AccountantPages;
    // Points at the first row of the button states; the indexes used below (1, 2, 6 and 9) count
    // within that row.
    const uint8_t* b = m_abAccountantButtons[0];
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitElement(t.Sprite("Sack"), b[1])) return c;
    if (int32_t c = HitElement(t.Sprite("Kill"), b[2])) return c;
    if (int32_t c = HitElement(t.Sprite("Wage"), b[6])) return c;
    if (int32_t c = HitElement(t.Sprite("Target"), m_bTargetButton)) return c;
    if (int32_t c = HitElement(t.Sprite("Equipment"), m_bTabA)) return c;
    if (int32_t c = HitElement(t.Sprite("Orders"), m_bTabB)) return c;
    if (int32_t c = HitButtonRowEnabled(t.Row("Order buttons"), m_OrderPage.m_abOrderButtons)) return c;
    // Both pop-up lists read one state array: the equipment list starts at entry 0 and the order
    // groups at entry 5. Adding an equipment entry beyond the fifth would run into the groups'
    // states.
    if (m_bTabA == 1)
        if (int32_t c = HitButtonRowEnabled(t.Row("Equipment list"), a.m_abCardButtons)) return c;
    if (m_bTabB == 1)
        if (int32_t c = HitButtonRowEnabled(t.Row("Order groups"), a.m_abCardButtons + 5)) return c;
    // The client button belongs to the person card and is left out of the test when the card is
    // not showing.
    if (a.m_bPersonCard)
        if (int32_t c = HitElement(t.Sprite("Client"), b[9])) return c;
    if (int32_t c = HitElement(t.Sprite("Hire"), a.m_abButtons[0])) return c;
    if (a.m_bPage4Open)
        if (int32_t c = HitElement(t.Sprite("Close"), 0)) return c;
    return 0;
}

// The desk tabs and the lawyer's own buttons come first, then either the detail box or the order
// buttons, and the two pop-up rows last.
int32_t CGameScreen::HitLawyerPage() {
    const ScreenLayout& t = Layout(kLayoutLawyerLeft);
    const CLawyerPages& l = m_LawyerPages;
    const uint8_t* b = m_abLawyerButtons;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitElement(t.Sprite("Sack"), b[1])) return c;
    if (int32_t c = HitElement(t.Sprite("Kill"), b[2])) return c;
    if (int32_t c = HitElement(t.Sprite("Wage"), b[6])) return c;
    if (int32_t c = HitElement(t.Sprite("Target"), m_bTargetButton)) return c;
    if (int32_t c = HitElement(t.Sprite("Equipment"), m_bTabA)) return c;
    if (int32_t c = HitElement(t.Sprite("Orders"), m_bTabB)) return c;
    // The detail box and the order buttons exclude each other: while the box is up, the order
    // buttons are not tested even where the point misses the box's own buttons.
    if (l.m_bDetailBox) {
        if (int32_t c = HitElement(t.Sprite("Detail"), l.m_bBack)) return c;
        if (int32_t c = HitElement(t.Sprite("Close"), l.m_bForward)) return c;
        if (l.m_bCourtView) {
            if (int32_t c = HitElement(t.Sprite("Earlier"), l.m_bPrevDefendant)) return c;
            if (int32_t c = HitElement(t.Sprite("Later"), l.m_bNextDefendant)) return c;
        }
    } else if (int32_t c = HitButtonRowEnabled(t.Row("Order buttons"), m_OrderPage.m_abOrderButtons)) {
        return c;
    }
    // This button is shared with the accountant's page, so its place and its state come from the
    // accountant's layout and button array.
    if (m_AccountantPages.m_bPersonCard)
        if (int32_t c = HitElement(Layout(kLayoutAccountantLeft).Sprite("Client"), m_abAccountantButtons[0][9]))
            return c;
    // The two rows answer what they find, a disabled button included; only their pictures let
    // the tests go on.
    if (m_bTabA == 1) {
        // Any answer other than 10 leaves the function here, 0 included. With m_bTabA at 1 the
        // order groups below are therefore reached only after a 10.
        const int32_t c = HitButtonRowEnabled(t.Row("Lawyer tabs"), l.m_abTabStates);
        if (c != 10) return c;
    }
    if (m_bTabB == 1) {
        const int32_t c = HitButtonRowEnabled(t.Row("Order groups"), l.m_abVehicleStates);
        if (c != 10) return c;
    }
    return 0;
}

// The back button is the page's single hot spot, tested with a fixed state of 0; anywhere else the
// page answers what HitElement gives for a miss.
int32_t CGameScreen::HitAccountsPage() { return HitElement(Layout(kLayoutAccountantRight).Sprite("Accounts back"), 0); }

int32_t CGameScreen::HitCasesPage() { return HitElement(Layout(kLayoutLawyerRight).Sprite("Court back"), 0); }

// Resources --------------------------------------------------------------------------------------

int32_t CGameScreen::HitResourcesPage() {
    const ScreenLayout& t = Layout(kLayoutResources);
    const COrderPage& p = m_OrderPage;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    // The roster tabs are borrowed from the lieutenants page's layout, but with the order page's
    // own states, and they count only for holder kind 0.
    if (p.m_bHolderKind == 0)
        if (int32_t c = HitButtonRowEnabled(Layout(kLayoutLieutenantsLeft).Row("Roster tabs"), p.m_abHolderButtons))
            return c;
    uint8_t row[3];
    // Fills the three button states once; the lambda below captures the array by reference, so
    // this has to run before it is called.
    p.ResourcesRowStates(row);
    // Shared by equipment (6) and vehicles (3). The button row goes first, then the pictures, then
    // the take buttons. Since the row is tested inside, it cannot be hit when no transfer or shop
    // is open.
    auto rows = [&](int count, const uint8_t* pictures, const uint8_t* buttons) -> int32_t {
        if (int32_t c = HitButtonRowEnabled(t.Row("Resources buttons"), row)) return c;
        for (int k = 0; k < count; ++k)
            if (int32_t c = HitElementTipAtCursor(t.Sprite(Numbered("Item ", k + 1)), pictures[k] != 0)) return c;
        // The count also picks the button names: 6 gives "Take item 1" to "Take item 6", 3 gives
        // "Take vehicle 1" to "Take vehicle 3". A new kind of list with another count would get
        // the vehicle names.
        for (int k = 0; k < count; ++k)
            if (int32_t c = HitElement(t.Sprite(Numbered(count == 6 ? "Take item " : "Take vehicle ", k + 1)),
                                       buttons[k]))
                return c;
        return 0;
    };
    if (p.m_bEquipmentTransfer || p.m_bEquipmentShop)
        if (int32_t c = rows(6, p.m_abEquipmentMarks, p.m_abTakeEquipment)) return c;
    if (p.m_bVehicleTransfer || p.m_bVehicleShop)
        if (int32_t c = rows(3, p.m_abVehicleMarks, p.m_abTakeVehicle)) return c;
    return 0;
}

int32_t CGameScreen::HitResourcesRightPage() {
    const ScreenLayout& t = Layout(kLayoutResources);
    const COrderPage& p = m_OrderPage;
    // The left and right tabs share one state array, and the right tabs' states start at entry 4.
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    if (p.m_bEquipmentTransfer) {
        for (int k = 0; k < 6; ++k)
            if (int32_t c = HitElementTipAtCursor(t.Sprite(Numbered("Stock ", k + 1)), p.m_abStockHas[k] != 0)) return c;
        for (int k = 0; k < 6; ++k)
            if (int32_t c = HitElement(t.Sprite(Numbered("Give stock ", k + 1)), p.m_abGiveEquipment[k])) return c;
        if (int32_t c = HitElement(t.Sprite("Done"), p.m_bEquipmentTab)) return c;
    }
    if (p.m_bVehicleTransfer) {
        // Vehicles reuse the first three "Stock" pictures of the equipment transfer, so the flag
        // tested around them decides what a hit on "Stock 1" stands for.
        for (int k = 0; k < 3; ++k)
            if (int32_t c = HitElementTipAtCursor(t.Sprite(Numbered("Stock ", k + 1)), p.m_abGangHasVehicle[k] != 0))
                return c;
        for (int k = 0; k < 3; ++k)
            if (int32_t c = HitElement(t.Sprite(Numbered("Give vehicle ", k + 1)), p.m_abGiveVehicle[k])) return c;
        if (int32_t c = HitElement(t.Sprite("Vehicles done"), p.m_bVehicleTab)) return c;
    }
    // The price box covers what lies under it: on it nothing is found.
    auto shop = [&](int32_t* result) {
        // The lambda returns whether the search is over and puts the answer in *result; the comma
        // expression stores the command and then yields true. A plain command could not tell
        // "covered, so 0" from "nothing here, go on".
        if (int32_t c = HitElement(t.Sprite("Buy"), p.m_bBuy)) return *result = c, true;
        if (int32_t c = HitElement(t.Sprite("Sell"), p.m_bSell)) return *result = c, true;
        if (IsMouseOnElement(t.Sprite("Price box"))) return *result = 0, true;
        return false;
    };
    int32_t result = 0;
    if (p.m_bEquipmentShop) {
        // The numbers are indexes from 0, while the names count from 1: the first entry, 3, tests
        // "Choice 4", whose value is 260. Where choices overlap, this order decides which one is
        // found.
        static const int kOrder[6] = {3, 0, 2, 1, 5, 4};  // 260, 257, 259, 258, 262, 261
        for (int k : kOrder)
            if (int32_t c = HitElementTipAtCursorUnless2(t.Sprite(Numbered("Choice ", k + 1)), p.m_abEquipmentMarks[k]))
                return c;
        // Without a price the box is not tested at all. Here it comes after the choices, so a
        // choice wins over the box where they overlap.
        if (p.m_nPrice && shop(&result)) return result;
        if (int32_t c = HitElement(t.Sprite("Close"), p.m_bEquipmentTab)) return c;
    }
    if (p.m_bVehicleShop) {
        // In the vehicle shop the price box comes before the choices, the reverse of the equipment
        // shop, so it hides the vehicles beneath it.
        if (p.m_nPrice && shop(&result)) return result;
        for (int k = 0; k < 3; ++k)
            if (int32_t c = HitElementTipAtCursor(t.Sprite(Numbered("Choice ", k + 1)), 1)) return c;
        if (int32_t c = HitElement(t.Sprite("Vehicle shop close"), p.m_bVehicleTab)) return c;
    }
    return 0;
}

// Newspaper, week report, save and load -----------------------------------------------------------

int32_t CGameScreen::HitNewspaperPage() {
    const ScreenLayout& t = Layout(kLayoutNews);
    const CNewspaper& n = m_Newspaper;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    uint8_t row[7];
    // Fills the seven section states, which serve whichever of the two section rows is tested
    // below.
    n.ButtonRowStates(row);
    // The front page has its own section row and ends the test with it; the page arrows belong to
    // the inner pages and cannot be hit here.
    if (n.m_bFrontPage == 1) return HitButtonRowEnabled(t.Row("News sections"), row);
    if (int32_t c = HitButtonRowEnabled(t.Row("News sections 2"), row)) return c;
    if (int32_t c = HitElement(t.Sprite("Page back"), n.m_bPrevious)) return c;
    return HitElement(t.Sprite("Page on"), n.m_bNext);
}

int32_t CGameScreen::HitGraphsPage() {
    const ScreenLayout& t = Layout(kLayoutGraph);
    // One array holds both groups of states: entries 0 to 3 for the kinds of graph and 4 to 10 for
    // the seven pages. The order of the two name tables has to match it.
    const uint8_t* s = m_WeekReport.m_abButtons;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    static const char* const kPages[7] = {"Power graph",   "Assets graph", "Territory graph", "Manpower graph",
                                          "Loyalty graph", "Crimes graph", "Suspicion graph"};
    // The page at i = 0, "Power graph", reads s[4], and the one at i = 6, "Suspicion graph", reads
    // s[10].
    for (int i = 0; i < 7; ++i)
        if (int32_t c = HitElement(t.Sprite(kPages[i]), s[4 + i])) return c;
    static const char* const kKinds[4] = {"Line graph", "Bar chart", "Own gang", "All gangs"};
    for (int i = 0; i < 4; ++i)
        if (int32_t c = HitElement(t.Sprite(kKinds[i]), s[i])) return c;
    return 0;
}

int32_t CGameScreen::HitSaveLoadPage() {
    const ScreenLayout& t = Layout(kLayoutSaveLoad);
    const CSaveSlotPanel& s = m_SaveSlots;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    // The command number serves to find the state: 126 reads entry 26, and 140, the highest used
    // here, reads entry 40. The answer itself comes from the named element, so name and number
    // must belong together.
    auto hit = [&](const char* name, int command) { return HitElement(t.Sprite(name), s.m_abButtons[command - 100]); };
    // The buttons shared by the panels. The flag decides whether the objectives button is among
    // them; without it the answer after the music button is 0.
    auto tabs = [&](bool quit) -> int32_t {
        if (int32_t c = hit("Save", 100)) return c;
        if (int32_t c = hit("Load", 101)) return c;
        if (int32_t c = hit("Game", 105)) return c;
        if (int32_t c = hit("Sound", 124)) return c;
        if (int32_t c = hit("Music", 127)) return c;
        return quit ? hit("Objectives", 140) : 0;
    };
    // Once a slot is selected, the search is limited to confirm and clear: the shared buttons and
    // the other slots cannot be hit until the selection is gone.
    if (s.m_bListOpen && s.m_nSelected != 0) {
        if (int32_t c = hit("Confirm slot", 103)) return c;
        return hit("Clear slot", 104);
    }
    if (s.m_bListOpen) {
        if (int32_t c = tabs(true)) return c;
        // List kind 4 has 10 lines and the others 12. Name and date are separate text elements,
        // and a click on either counts.
        const int lines = s.m_nListKind == 4 ? 10 : 12;
        for (int k = 0; k < lines; ++k) {
            if (int32_t c = HitTextElement(t.Text(Numbered("Slot ", k + 1, " name")))) return c;
            if (int32_t c = HitTextElement(t.Text(Numbered("Slot ", k + 1, " date")))) return c;
        }
        return 0;
    }
    // The panels are checked in the order 2, 1, 0 and the first one set answers for the page, so
    // if two flags were set the higher panel would win.
    if (s.m_abPanels[2]) {
        if (int32_t c = hit("Quit game", 106)) return c;
        if (int32_t c = hit("New city", 107)) return c;
        if (int32_t c = hit("Restart", 108)) return c;
        return tabs(true);
    }
    if (s.m_abPanels[1]) {
        if (int32_t c = hit("Sound on", 125)) return c;
        if (int32_t c = hit("Music on", 126)) return c;
        // The knob moves with its setting, so the test runs on a copy whose y is shifted by the
        // slider's value: a layout y of 200 and a slider of 30 are tested at 230. The layout's own
        // element stays as it was, or the shift would add up with each test.
        ScreenSpriteElement knob = t.Sprite("Slider sound");
        knob.y = static_cast<int16_t>(knob.y + s.m_anSliders[0]);
        if (int32_t c = HitElement(knob, 0)) return c;
        knob = t.Sprite("Slider music");
        knob.y = static_cast<int16_t>(knob.y + s.m_anSliders[1]);
        if (int32_t c = HitElement(knob, 0)) return c;
        if (int32_t c = hit("Test sound", 139)) return c;
        // The sound panel is the one that leaves the objectives button out of the shared tests.
        return tabs(false);
    }
    if (s.m_abPanels[0]) {
        // The five options go with commands 128 to 132, so "Option 1" reads state entry 28. The
        // temporary name lives until the call has finished, which is long enough for the pointer
        // passed to it.
        for (int k = 0; k < 5; ++k)
            if (int32_t c = hit(Numbered("Option ", k + 1).c_str(), 128 + k)) return c;
        for (int k = 0; k < 4; ++k)
            if (int32_t c = HitTextElement(t.Text(Numbered("Option line ", k + 1)))) return c;
        return tabs(true);
    }
    return tabs(true);
}

// Diplomacy and rival members --------------------------------------------------------------------

int32_t CGameScreen::HitDiplomacyPage() {
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    const CDiplomacyPages& d = m_DiplomacyPages;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates)) return c;
    if (int32_t c = HitButtonRowEnabled(t.Row("Rival gangs"), d.m_abGroupStates)) return c;
    // This row has a single button, so the address of its one state serves as the state array.
    if (int32_t c = HitButtonRowEnabled(t.Row("Intelligence"), &d.m_bIntelButton)) return c;
    static const char* const kStances[5] = {"Alliance", "Peace", "Cease fire", "Aggression", "War"};
    const int group = d.m_nGroup;
    // A stance can be chosen with no informant selected and a group of 0 to 3 whose colour slot is
    // not 255. The range test has to come before the array is read. With no informant and no such
    // group, neither set of buttons is tested.
    if (d.m_nInformant < 0 && group >= 0 && group < 4 && d.m_abColourSlot[group] != 255) {
        for (const char* s : kStances)
            if (int32_t c = HitElement(t.Sprite(s), 0)) return c;
    } else if (d.m_nInformant >= 0) {
        // The same buttons choose what to buy; a gang gone, or the player's own, is not for sale.
        static const char* const kChoices[5] = {"Buy on gang 1", "Buy on gang 2", "Buy on gang 3", "Buy on gang 4",
                                                "Buy on hoods"};
        // The check i < 4 keeps m_abGone from being read for the fifth choice, the hoods, which
        // has no gang behind it and gets state 0. A gang marked as gone gets state 2.
        for (int i = 0; i < 5; ++i)
            if (int32_t c = HitElement(t.Sprite(kChoices[i]), i < 4 && d.m_abGone[i] ? 2 : 0)) return c;
    }
    if (!d.m_bIntelDisabled) {
        uint8_t tabs[3];
        // The row test wants the states side by side, while they are stored inside the informants'
        // records, so they are gathered first.
        for (int i = 0; i < 3; ++i) tabs[i] = d.m_Informants[i].state;
        if (int32_t c = HitButtonRowEnabled(t.Row("Informant tabs"), tabs)) return c;
        // The purchase box needs both a shown price and a selected informant. Its buttons come
        // first, and the rest of the box answers 10 to end the search.
        if (d.m_bPriceShown && d.m_nInformant >= 0) {
            if (int32_t c = HitElement(t.Sprite("Buy"), d.m_bBuy)) return c;
            if (int32_t c = HitElement(t.Sprite("Purchase close"), d.m_bSecondButton)) return c;
            if (IsMouseOnElement(t.Sprite("Purchase box"))) return 10;
        }
    }
    return 0;
}

int32_t CGameScreen::HitRivalMembersPage() {
    // The page borrows the skill list's layouts, so moving an element there moves it here too; the
    // states and rows come from the diplomacy data.
    const ScreenLayout& t = Layout(kLayoutSkillList);
    const ScreenLayout& rows = Layout(kLayoutSkillRows);
    const CDiplomacyPages& d = m_DiplomacyPages;
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    if (m_anPopupRow[0] < 0)
        if (int32_t c = HitButtonRow(t.Row("Skills"))) return c;
    if (int32_t c = HitElement(t.Sprite("Skill back"), 0)) return c;
    // The close button is one sprite for whichever row shows its details, so a hit does not say
    // which row is open.
    for (int i = 0; i < 4; ++i)
        if (d.m_IntelRows[i].detail)
            if (int32_t c = HitElement(t.Sprite("Skill row close"), 0)) return c;
    if (int32_t c = HitElement(t.Sprite("Skill scroll up"), d.m_abScroll[0])) return c;
    if (int32_t c = HitElement(t.Sprite("Skill scroll down"), d.m_abScroll[1])) return c;
    // As on the skill list, empty rows are skipped and the value gives the row, 166 to 169; the
    // portraits come last, below the buttons and arrows.
    for (int i = 0; i < 4; ++i)
        if (d.m_IntelRows[i].person)
            if (int32_t c = PortraitRect(*this, rows.Sprite(Numbered("Skill row ", i + 1, " portrait")), 166 + i))
                return c;
    return 0;
}
