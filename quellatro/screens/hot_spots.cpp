// The hit test of the management screens: the command under the pointer, tested page by page
// in the order the pages are drawn over one another, the keyboard shortcuts that force a
// command, the hover text of the element found (a roster tab names its lieutenant and his team),
// and the tests of the pieces several pages share: the right page's layer, the order card, the
// target picker, the option list, the placement chooser, the map panels and the money clip.
#include <cstdio>
#include <string>

#include "city/city.h"
#include "map/people.h"
#include "screens/game_screen.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/placement_record.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

// Shared by all instances of the screen. HitShortcutKeys sets it when a key is still held and the
// previous forced command was not taken, and clears it once no shortcut applies any more. While it
// is set, no shortcut gives a command.
int32_t CGameScreen::s_nShortcutLatch = 0;

namespace {

// Takes the element by value, so the layout's own entry keeps its place and the same sprite can be
// tested at another offset on the next call. The casts bring the int sums back to the element's
// 16-bit fields.
ScreenSpriteElement Moved(ScreenSpriteElement e, int dx, int dy) {
    e.x = static_cast<int16_t>(e.x + dx);
    e.y = static_cast<int16_t>(e.y + dy);
    return e;
}

// DirectInput scan codes of the shortcut keys.
enum : uint8_t {
    // HitShortcutKeys adds an index to kKey1, kKeyF1 and kKeyF5, which works because these scan
    // codes run on without gaps: 1 to 8 are 0x02 to 0x09 and F1 to F8 are 0x3B to 0x42. Keys
    // outside those runs would need codes of their own.
    kKey1 = 0x02, kKeyQ = 0x10, kKeyW = 0x11, kKeyS = 0x1F, kKeyH = 0x23, kKeyL = 0x26, kKeyC = 0x2E, kKeyV = 0x2F,
    kKeySlash = 0x35, kKeyF1 = 0x3B, kKeyF5 = 0x3F, kLeftCtrl = 0x1D, kRightCtrl = 0x9D,
};

bool Down(uint8_t key) { return KeyStateTable[key] != 0; }

}  // namespace

// Fixes the point to test, clears what the last frame found, walks the pages, and then shows the
// hover text of whatever the walk left in m_nHoverText. The answer is the command under the point,
// or 0 for none.
int32_t CGameScreen::HitTest() {
    const bool dragging = IsMouseDragging() != 0;
    // During a drag the test uses the place where the button went down, not where the pointer is
    // now, so the element pressed stays the one found while the mouse moves. Without an input
    // object the current position serves instead.
    if (dragging && g_pInput) {
        host::Point p;
        g_pInput->GetPressPosition(&p);
        m_nTestX = p.x, m_nTestY = p.y;
    } else {
        m_nTestX = MouseX, m_nTestY = MouseY;
    }
    // Must be cleared before the pages are tested: SetHoverText reads m_nHoverText afterwards, and
    // a value left from the last frame would name an element the pointer has left.
    m_nHoverText = 0;
    m_nHelpTopic = 0;
    const int32_t command = HitTestPages();
    // No tip is changed here while the mouse is captured or dragging. In a drag the tested point
    // is the old press position, so its text would not fit the pointer.
    if (!MouseCaptured && !dragging) SetHoverText();
    return command;
}

void CGameScreen::SetHoverText() {
    CTooltips* tips = GetTooltips();
    if (!tips) return;
    const host::Point at{m_nPickX, m_nPickY};
    // The eight roster tabs have consecutive hover ids, so the distance from the first id is the
    // roster slot: with a first id of 500, hover id 503 is slot 3. Ids outside that run, and tabs
    // with no lieutenant, fall through to the plain text id below.
    const int first = Layout(kLayoutLieutenantsLeft).Row("Roster tabs").firstHover;
    const int slot = m_nHoverText - first;
    if (m_nHoverText != 0 && slot >= 0 && slot < 8 && m_Roster[slot].m_pLieutenant) {
        CGangster* l = m_Roster[slot].m_pLieutenant;
        const char* nickname = l->GetNickname();
        // A lieutenant whose team has no name reads as the name field shows it.
        const CLieutenant* lt = AsLieutenant(l);
        const char* team = lt ? lt->GetTeamName() : nullptr;
        char text[160];
        // First name and surname are cut to 15 characters each. Nickname and team name are not, so
        // the buffer size given to snprintf is what bounds them: a longer text is cut at 159
        // characters.
        std::snprintf(text, sizeof text, "%.15s \"%s\" %.15s\n%s", l->GetFirstName(), nickname ? nickname : "",
                      l->GetSurname(), team ? team : "No name");
        tips->SetText(text, at);
        return;
    }
    tips->SetTextId(m_nHoverText, at);
}

// Order is the rule here: the first test to answer nonzero wins, and nothing beneath it is tested.
// The desk's own two buttons come first, then the left mode's layers from the top down, and then
// the right page if the left side found nothing. The shortcut keys are read inside the left modes,
// so they wait while the pointer is on one of the two desk buttons.
int32_t CGameScreen::HitTestPages() {
    const ScreenLayout& desk = Layout(kLayoutDesk);
    if (HitElement(desk.Sprite("Begin the working week"), 0)) return 400;
    if (HitElement(desk.Sprite("Help pointer"), 0)) return 438;
    int32_t c = 0;
    // Keeps the first nonzero command and reports whether there is one. Joined with ||, this stops
    // the chain at the first hit, so later tests do not run and cannot touch the hover state.
    auto first = [&c](int32_t v) {
        if (!c) c = v;
        return c != 0;
    };
    // Modes 2 and 4 return their map's answer directly, even 0, so the right page is not tested
    // beside a left map. The other modes break to the right-hand switch when nothing was hit.
    switch (m_nLeftMode) {
        case 2:
            if (first(HitShortcutKeys()) || first(HitOrderCard()) || first(HitRightPageLayer())) return c;
            return HitOverviewMapLeft();
        case 3:
            if (first(HitShortcutKeys()) || first(HitOrderCard()) || first(HitTargetPicker()) || first(HitOptionList()) ||
                first(HitLieutenantsPage()) || first(HitRightPageLayer()) || first(HitPlacementChooser()))
                return c;
            break;
        case 4:
            if (first(HitShortcutKeys()) || first(HitOrderCard()) || first(HitRightPageLayer())) return c;
            return HitSmallMapLeft();
        case 7:
            if (first(HitShortcutKeys()) || first(HitOrderCard()) || first(HitTargetPicker()) ||
                first(HitRightPageLayer()) || first(HitAccountantPage()))
                return c;
            break;
        case 8:
            if (first(HitShortcutKeys()) || first(HitOrderCard()) || first(HitTargetPicker()) ||
                first(HitRightPageLayer()) || first(HitLawyerPage()))
                return c;
            break;
        case 10:
            if (first(HitShortcutKeys()) || first(HitResourcesPage())) return c;
            break;
        case 11:
            if (first(HitShortcutKeys()) || first(HitNewspaperPage())) return c;
            break;
        case 12:
            if (first(HitShortcutKeys()) || first(HitGraphsPage())) return c;
            break;
        case 13:
            if (first(HitShortcutKeys()) || first(HitSaveLoadPage())) return c;
            break;
        case 14:
            if (first(HitShortcutKeys()) || first(HitTargetPicker()) || first(HitRightPageLayer()) ||
                first(HitDiplomacyPage()))
                return c;
            break;
        default: break;
    }
    switch (m_nRightMode) {
        case 2: return HitOverviewMapRight();
        case 4: return HitSmallMapRight();
        case 5: return HitSkillListPage();
        case 6: return HitHirePage();
        case 7: return HitAccountsPage();
        case 8: return HitCasesPage();
        case 10: return HitResourcesRightPage();
        case 14: return HitRivalMembersPage();
        default: return 0;
    }
}

// Each key that applies overwrites the answer, so with several held the last one tested wins: F1
// with F5 gives 704, not 700. The end of the method then decides whether the answer may be given
// on this frame.
int32_t CGameScreen::HitShortcutKeys() {
    // Leaves before the forced flag and the latch are touched, so both keep their values while the
    // keyboard is taken.
    if (KeyboardTaken) return 0;
    int32_t answer = 0;
    if (Down(kKeySlash)) answer = 438;
    for (int i = 0; i < 4; ++i) {
        // The first four tab states belong to F1 to F4 and the next four to F5 to F8. A key counts
        // only when its tab's state is 0: F7 is i = 2, reads state 6 and gives 706.
        if (Down(static_cast<uint8_t>(kKeyF1 + i)) && m_abTabStates[i] == 0) answer = 700 + i;
        if (Down(static_cast<uint8_t>(kKeyF5 + i)) && m_abTabStates[4 + i] == 0) answer = 704 + i;
    }
    const bool ctrl = Down(kLeftCtrl) || Down(kRightCtrl);
    if (ctrl && Down(kKeyL)) answer = 418;
    if (ctrl && Down(kKeyS)) answer = 419;
    if (ctrl && Down(kKeyQ)) answer = 420;
    const bool roster = m_nLeftMode == 3 || m_nLeftMode == 10;
    const bool staff = roster || m_nLeftMode == 7 || m_nLeftMode == 8;
    if (roster) {
        // The slot already chosen is left out, as are slots past the roster's end. With three
        // lieutenants and slot 0 chosen, key 3 gives 711, while keys 1 and 4 give nothing.
        const int selected = m_nLeftMode == 3 ? m_nLeftSlot : m_OrderPage.m_nHolderSlot;
        for (int i = 0; i < 8; ++i)
            if (Down(static_cast<uint8_t>(kKey1 + i)) && i != selected && i < m_nRosterCount) answer = 709 + i;
    }
    // The resources page, mode 10, has its own three order states, worked out here, while the
    // other modes use the order page's buttons. In both arrays entry 0 goes with H, 1 with V and 2
    // with W, and a state of 2 blocks the key.
    uint8_t row[3];
    m_OrderPage.ResourcesRowStates(row);
    const uint8_t* orders = m_nLeftMode == 10 ? row : m_OrderPage.m_abOrderButtons;
    if (staff && Down(kKeyC) && m_bTargetButton != 2) answer = 230;
    if (roster && Down(kKeyH) && orders[0] != 2) answer = 739;
    if (staff && Down(kKeyV) && orders[1] != 2) answer = 740;
    if (roster && Down(kKeyW) && orders[2] != 2) answer = 741;
    // A held key gives its command again on every frame in which the step reached its commands
    // (which clears the forced flag); a flag still set means it did not, and the latch stops it.
    if (answer == 0) {
        m_bForcedCommand = 0;
        s_nShortcutLatch = 0;
        return 0;
    }
    if (s_nShortcutLatch) {
        m_bForcedCommand = 0;
        return 0;
    }
    m_nPrevCommand = 0;
    // If the flag is not cleared elsewhere, a held key gives its command on the first frame and
    // again on the second, which finds the flag set and sets the latch. From the third frame on
    // the answer is 0 until no shortcut applies.
    if (m_bForcedCommand) s_nShortcutLatch = 1;
    m_bForcedCommand = 1;
    return answer;
}

// The right page's layer --------------------------------------------------------------------

int32_t CGameScreen::HitWageArrows(const char* box, const char* down, const char* up, bool test) {
    // The caller passes whether the box is open for editing. The arrows are tested before the box,
    // so a point on both gives the arrow's command; the rest of the box answers 10, which keeps
    // the click from what lies under it.
    if (!test) return 0;
    const ScreenLayout& t = Layout(kLayoutLieutenantsRight);
    if (int32_t c = HitElement(t.Sprite(down), 0)) return c;
    if (int32_t c = HitElement(t.Sprite(up), 0)) return c;
    return IsMouseOnElement(t.Sprite(box)) ? 10 : 0;
}

int32_t CGameScreen::HitRightPageLayer() {
    const ScreenLayout& t = Layout(kLayoutLieutenantsRight);
    if (int32_t c = HitButtonRowEnabled(Layout(kLayoutDesk).Row("Right tabs"), m_abTabStates + 4)) return c;
    // m_nLeftSlot may lie outside the roster. The null pointer then switches off both wage boxes
    // below without indexing the array.
    const CRosterSlot* slot = m_nLeftSlot >= 0 && m_nLeftSlot < 8 ? &m_Roster[m_nLeftSlot] : nullptr;
    if (int32_t c = HitWageArrows("Lieutenant wage box", "Lieutenant wage down", "Lieutenant wage up",
                                  slot && slot->m_bWageEdit && m_abWageArrows[0][0] != 2))
        return c;
    const bool follower = slot && slot->m_nSelectedFollower >= 0 && slot->m_nSelectedFollower < 9 &&
                          slot->m_Followers[slot->m_nSelectedFollower].m_bWageEdit;
    if (int32_t c = HitWageArrows("Follower wage box", "Follower wage down", "Follower wage up",
                                  follower && m_abWageArrows[1][0] != 2))
        return c;
    // HitTestPages tests this layer before HitPlacementChooser, so the popup rows have to stand
    // aside here while the chooser is open, or they would take the clicks meant for it.
    const bool chooser = m_pPlacement && m_pPlacement->m_bOpen;
    if (m_nLeftMode == 3) {
        if (const char* row = PopupRowName(0, m_anPopupRow[0]); row && !chooser)
            if (int32_t c = HitButtonRowEnabled(t.Row(row), m_abPopupStates[0])) return c;
        const COrderTargetOverlay& o = m_OrderOverlay;
        if (o.m_bShowsCard && o.m_bFullCard && o.m_bKindChoice)
            if (int32_t c = HitButtonRow(t.Row("Target kinds"))) return c;
        if (const char* row = PopupRowName(1, m_anPopupRow[1]); row && !chooser)
            if (int32_t c = HitButtonRowEnabled(t.Row(row), m_abPopupStates[1])) return c;
    }
    if (m_nLeftMode == 8) {
        // Both popups use the same button row, each with its own states. Popup 1 is tested first
        // and wins where both are open; a negative row number means that popup is closed.
        const ScreenButtonRow& row = Layout(kLayoutLawyerRight).Row("Crime categories");
        if (m_anPopupRow[1] >= 0)
            if (int32_t c = HitButtonRowEnabled(row, m_LawyerPages.m_abCategoryStates)) return c;
        if (m_anPopupRow[0] >= 0)
            if (int32_t c = HitButtonRowEnabled(row, m_LawyerPages.m_abCategoryStates2)) return c;
    }
    // Builds the three sprite names from one prefix, so "Lawyer" reads "Lawyer wage down", "Lawyer
    // wage up" and "Lawyer wage box". Renaming these sprites in the layout means changing the
    // suffixes here.
    auto box = [&](const char* name, const uint8_t* arrows) -> int32_t {
        const std::string n = name;
        if (int32_t c = HitElement(t.Sprite(n + " wage down"), arrows[0])) return c;
        if (int32_t c = HitElement(t.Sprite(n + " wage up"), arrows[1])) return c;
        return IsMouseOnElement(t.Sprite(n + " wage box")) ? 10 : 0;
    };
    if (m_abAccountantButtons[0][47])
        if (int32_t c = box("Accountant", m_abWageArrows[2])) return c;
    if (m_abLawyerButtons[47])
        if (int32_t c = box("Lawyer", m_abWageArrows[3])) return c;
    return 0;
}

// The order card, the target picker, the option list and the placement chooser -----------------

int32_t CGameScreen::HitOrderCard() {
    const COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return 0;
    const ScreenLayout& t = Layout(kLayoutOrder);
    // The whole card can stand shifted down the page, so each sprite is moved by the same amount
    // before its test. A piece tested without the shift would answer at the wrong height.
    const int dy = OrderCardShift();
    auto hit = [&](const char* name, int state) { return HitElement(Moved(t.Sprite(name), 0, dy), state); };
    auto on = [&](const char* name) { return IsMouseOnElement(Moved(t.Sprite(name), 0, dy)) != 0; };
    const uint8_t* s = o.m_abFullStates;
    if (o.m_bFullCard) {
        if (o.m_bOptionBox) {
            if (int32_t c = hit("Option less", o.m_abOptionStates[0])) return c;
            if (int32_t c = hit("Option more", o.m_abOptionStates[1])) return c;
            if (on("Order option box")) return 10;
        }
        if (o.m_bCostBox && on("Order cost box")) return 10;
        if (int32_t c = hit("Cancel", s[0])) return c;
        if (int32_t c = hit("Report", s[1])) return c;
        // The target and area buttons stand in for each other: a target state of 2 means the area
        // button is tested with its own state, and any other value means the target button is.
        if (s[2] == 2) {
            if (int32_t c = hit("Order area", s[3])) return c;
        } else if (int32_t c = hit("Order target", s[2])) {
            return c;
        }
        if (int32_t c = hit("Order options", s[4])) return c;
        if (int32_t c = hit("OK", s[5])) return c;
        if (int32_t c = HitElementTipBelow(Moved(t.Sprite("Order risk"), 0, dy))) return c;
        return OrderCardOnPage() && on("Order card") ? 10 : 0;
    }
    const uint8_t* r = o.m_abShortStates;
    if (int32_t c = hit("Previous", r[2])) return c;
    if (int32_t c = hit("Next", r[1])) return c;
    if (int32_t c = hit("Edit", r[0])) return c;
    // On the pages the card stands on, what it covers takes no clicks.
    return OrderCardOnPage() && on("Order card") ? 10 : 0;
}

int32_t CGameScreen::HitTargetPicker() {
    const CTargetPicker& p = m_TargetPicker;
    if (!p.m_bOpen) return 0;
    const ScreenLayout& t = Layout(kLayoutPicker);
    char name[32];
    // The diplomacy page uses just the choice row, with states of its own. The other pages go
    // through the sub-choices, the categories, the choice row and the button for all, each only
    // for the modes that have it.
    if (m_nLeftMode == 14) {
        if (int32_t c = HitButtonRowEnabled(t.Row("Target choice"), m_DiplomacyPages.m_abChoiceStates)) return c;
    } else {
        const int mode = p.m_nMode;
        if (p.m_nCategory >= 0 && p.m_nCategory < PickerPages(mode)) {
            // The row's name is put together from mode and category: mode 1 with category 2 looks
            // up "Target page 1 2". The range check above keeps out names for pages the mode does
            // not have.
            std::snprintf(name, sizeof name, "Target page %d %d", mode, p.m_nCategory);
            if (int32_t c = HitButtonRowEnabled(t.Row(name), p.m_abSubChoiceStates)) return c;
        }
        if (mode >= 0 && mode <= 3) {
            std::snprintf(name, sizeof name, "Target categories %d", mode);
            if (int32_t c = HitButtonRowEnabled(t.Row(name), p.m_abCategoryStates)) return c;
        }
        if (mode == 0 || mode == 1)
            if (int32_t c = HitButtonRowEnabled(t.Row("Target choice"), p.m_abModeStates)) return c;
        if (int32_t c = HitElement(t.Sprite("Target all"), 0)) return c;
    }
    if (int32_t c = HitListScrollButtons(t, p.m_abButtonStates)) return c;
    for (int i = 0; i < 11; ++i) {
        if (!p.m_apRowLabels[i]) continue;
        std::snprintf(name, sizeof name, "Target line %d", i + 1);
        if (int32_t c = HitTextElement(t.Text(name))) return c;
    }
    return IsMouseOnElement(t.Sprite("Target clipboard")) ? 9 : 0;
}

// A list's scroll button with nowhere to go is not drawn: it is not tested either, or the
// hover help would name a button the player cannot see.
int32_t CGameScreen::HitListScrollButtons(const ScreenLayout& t, const uint8_t* states) {
    if (states[1] != 2)
        if (int32_t c = HitElement(t.Sprite("Target scroll up"), states[1])) return c;
    if (states[2] != 2)
        if (int32_t c = HitElement(t.Sprite("Target scroll down"), states[2])) return c;
    return 0;
}

// Shares the picker's layout, scroll buttons, lines and clipboard, so both lists occupy the same
// places. In mode 3 the picker is tested first and wins if both are open.
int32_t CGameScreen::HitOptionList() {
    const CBusinessTypeList& p = m_BusinessTypeList;
    if (!p.m_bOpen) return 0;
    const ScreenLayout& t = Layout(kLayoutPicker);
    if (int32_t c = HitButtonRowEnabled(t.Row("Option row"), p.m_abCategoryStates)) return c;
    if (int32_t c = HitListScrollButtons(t, p.m_abButtonStates)) return c;
    char name[32];
    for (int i = 0; i < 11; ++i) {
        if (!p.m_apRowLabels[i]) continue;
        std::snprintf(name, sizeof name, "Target line %d", i + 1);
        if (int32_t c = HitTextElement(t.Text(name))) return c;
    }
    return IsMouseOnElement(t.Sprite("Target clipboard")) ? 9 : 0;
}

int32_t CGameScreen::HitPlacementChooser() {
    const PlacementRecord* p = m_pPlacement;
    if (!p || !p->m_bOpen) return 0;
    const ScreenLayout& t = Layout(kLayoutLieutenantsRight);
    // The order must match m_abStates, since one index reads both: less and more first, then the
    // eight directions clockwise from the top.
    static const char* const kButtons[10] = {"Place less",   "Place more",         "Place top",   "Place top right",
                                             "Place right",  "Place bottom right", "Place bottom", "Place bottom left",
                                             "Place left",   "Place top left"};
    for (int i = 0; i < 10; ++i)
        if (int32_t c = HitElement(t.Sprite(kButtons[i]), p->m_abStates[i])) return c;
    char name[24];
    for (int i = 0; i < p->m_bLineCount && i < 8; ++i) {
        std::snprintf(name, sizeof name, "Placement line %d", i + 1);
        if (int32_t c = HitTextElement(t.Text(name))) return c;
    }
    return IsMouseOnElement(t.Sprite("Placement chooser")) ? 9 : 0;
}

// The map panels ------------------------------------------------------------------------------

int32_t CGameScreen::HitMapPanel(const char* view, const char* flags, const char* back) {
    const ScreenLayout& t = Layout(kLayoutMap);
    if (int32_t c = HitElement(t.Sprite(back), 0)) return c;
    if (int32_t c = HitButtonRow(t.Row(view))) return c;
    // Every button starts at state 0. The second flag button is switched off when there are no
    // lieutenants, or while the full order card is up.
    uint8_t states[kMaxRowButtons] = {};
    if (m_nRosterCount == 0 || (m_OrderOverlay.m_bShowsCard && m_OrderOverlay.m_bFullCard)) states[1] = 2;
    return HitButtonRowEnabled(t.Row(flags), states);
}

// The left tabs are tested here because HitTestPages returns this answer directly for mode 2, and
// no later test would reach them.
int32_t CGameScreen::HitOverviewMapLeft() {
    if (int32_t c = HitMapPanel("Map view", "Map flags", "Map back")) return c;
    return HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates);
}

int32_t CGameScreen::HitSmallMapLeft() {
    if (int32_t c = HitMapPanel("Map view", "Small map flags", "Map back")) return c;
    return HitButtonRowEnabled(Layout(kLayoutDesk).Row("Left tabs"), m_abTabStates);
}

int32_t CGameScreen::HitOverviewMapRight() { return HitMapPanel("Map page view", "Map page flags", "Map page back"); }

int32_t CGameScreen::HitSmallMapRight() {
    return HitMapPanel("Map page view", "Map page small flags", "Map page back");
}

// The money clip ----------------------------------------------------------------------------------

int32_t CGameScreen::HitMoneyClip(int32_t x, int32_t y, int32_t leftState, int32_t rightState) {
    const ScreenLayout& t = Layout(kLayoutSharedGroup);
    // Layout places count from the screen's origin while x and y include it, so the origin is
    // taken off for the hit test and added back for the tip. With origin 100, x 340 and a sprite
    // at 12, the arrow is tested at 252 and its tip stands at 352.
    const int dx = x - m_nOriginX, dy = y - m_nOriginY;
    CTooltips* tips = GetTooltips();
    const struct {
        const char* name;
        int32_t state;
        int32_t hover;
    } arrows[2] = {{"Clip less", leftState, 143}, {"Clip more", rightState, 144}};
    for (const auto& a : arrows) {
        const ScreenSpriteElement e = Moved(t.Sprite(a.name), dx, dy);
        if (!IsMouseOnElement(e)) continue;
        // An arrow in state 2 still takes the click, answering 11 instead of its command, and
        // shows no tip.
        if (a.state == 2) return 11;
        if (tips) tips->SetTextId(a.hover, host::Point{e.x + m_nOriginX, e.y + m_nOriginY});
        return e.command;
    }
    return 0;
}
