// The management screens' painting: the draw operation by the two page modes, the tab rows and
// corner buttons every page shares, the right page's layer of pop-up rows and boxes, the order
// card, the target picker, the option list, the map pages' buttons and lights, and the money
// clip the building window borrows. Painting changes nothing but the frame counter and the copy
// of the map view flags.
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "mapview/map_windows.h"
#include "screens/game_screen.h"
#include "screens/layouts/page_source.h"
#include "screens/portrait.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"
#include "ui/placement_record.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace {

// The element comes in by value, so the shared layout entry keeps its place and only the returned
// copy is shifted. The sum is cut to 16 bits, the width of the layout's coordinates.
ScreenSpriteElement Moved(ScreenSpriteElement e, int dx, int dy) {
    e.x = static_cast<int16_t>(e.x + dx);
    e.y = static_cast<int16_t>(e.y + dy);
    return e;
}

ScreenDigitBox Moved(ScreenDigitBox d, int dx, int dy) {
    d.x = static_cast<int16_t>(d.x + dx);
    d.y = static_cast<int16_t>(d.y + dy);
    // The box carries a sprite element for its digits with a position of its own. It has to move
    // by the same distance, or the digits would stay behind at the layout's place.
    d.digits = Moved(d.digits, dx, dy);
    return d;
}

ScreenTextElement Moved(ScreenTextElement e, int dx, int dy) {
    e.x = static_cast<int16_t>(e.x + dx);
    e.y = static_cast<int16_t>(e.y + dy);
    return e;
}

// Reads as 0 while there is no city or no player gang, so the cash boxes can be painted at any
// time.
int32_t PlayerCash() {
    const CGangLeader* g = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    return g ? g->m_Cash : 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The pop-up rows of the right page, by choice and open row.
const char* const kFirstChoiceRows[3] = {"Choice 1 row 1", "Choice 1 row 2", "Choice 1 row 3"};
const char* const kSecondChoiceRows[4] = {"Choice 2 row 1", "Choice 2 row 2", "Choice 2 row 3", "Choice 2 row 4"};

// The view flags that light view-flag buttons 1 to 9.
const uint32_t kLightFlags[9] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};

}  // namespace

// Choice 0 has three rows and any other choice has four. An index outside its table, such as -1
// for no open row, gives null, and the caller then draws nothing.
const char* PopupRowName(int choice, int index) {
    if (choice == 0) return index >= 0 && index < 3 ? kFirstChoiceRows[index] : nullptr;
    return index >= 0 && index < 4 ? kSecondChoiceRows[index] : nullptr;
}

// Does nothing unless a paint log is attached. The entry gets the suffix " unlocked" when the
// calling thread does not hold the world lock, so the log shows painters that were run outside
// Draw's lock.
void CGameScreen::NotePainter(const char* name) {
    if (m_pPaintLog) m_pPaintLog->push_back(std::string(name) + (WorldLock.heldByThisThread() ? "" : " unlocked"));
}

void CGameScreen::Draw() {
    DrawFrame();
    {
        // The window manager already holds the lock around the frame; the pages read persons,
        // gangs and orders that the simulation thread changes.
        host::CriticalSectionLock world(WorldLock);
        // The left page is painted first, because a map spread also covers the right half; the
        // right page then goes over it. With a map on the left, the right page's layer is drawn
        // right after the spread.
        switch (m_nLeftMode) {
            case 2:
                PaintOverviewMapLeft();
                PaintRightPageLayer();
                PaintOrderCard();
                break;
            case 3:
                PaintLieutenantsPage();
                PaintOrderCard();
                break;
            case 4:
                PaintSmallMapLeft();
                PaintRightPageLayer();
                PaintOrderCard();
                break;
            case 7:
                PaintAccountantPage();
                PaintOrderCard();
                break;
            case 8:
                PaintLawyerPage();
                PaintOrderCard();
                break;
            case 10: PaintResourcesPage(); break;
            case 11: PaintNewspaperPage(); break;
            case 12: PaintGraphsPage(); break;
            case 13: PaintSaveLoadPage(); break;
            case 14: PaintDiplomacyPage(); break;
            default: break;
        }
        switch (m_nRightMode) {
            case 2:
                // When both sides show the same map, the spread has already been painted and
                // covers both pages, so the single page must not be drawn over it.
                if (m_nLeftMode != 2) PaintOverviewMapRight(), PaintRightPageLayer();
                break;
            case 4:
                if (m_nLeftMode != 4) PaintSmallMapRight(), PaintRightPageLayer();
                break;
            case 5: PaintSkillListPage(), PaintRightPageLayer(); break;
            case 6: PaintHirePage(), PaintRightPageLayer(); break;
            case 7: PaintAccountsPage(), PaintRightPageLayer(); break;
            case 8: PaintCasesPage(), PaintRightPageLayer(); break;
            case 10: PaintResourcesRightPage(), PaintRightPageLayer(); break;
            case 14: PaintRivalMembersPage(); break;
            default: break;
        }
        // The picker's clipboard lies on the right page and takes its clicks before the right
        // page's map buttons, pop-up rows and rival members do: it is painted over them, the
        // corner buttons (which answer first) stay on top.
        const bool clipboard =
            (m_nLeftMode == 3 || m_nLeftMode == 7 || m_nLeftMode == 8 || m_nLeftMode == 14) &&
            (m_TargetPicker.m_bOpen || (m_nLeftMode == 3 && m_BusinessTypeList.m_bOpen));
        if (clipboard) {
            PaintTargetPicker();
            // Each of these painters checks its own open flag, so only the list that is open
            // appears. If both were open, the option list would cover the picker.
            if (m_nLeftMode == 3) PaintOptionList();
            PaintCornerButtons();
        }
        // The session start faded the display out: the palette comes back once the screen is
        // on both buffers.
        if (m_nFramesDrawn < 2 && ++m_nFramesDrawn == 2) LoadGamePalette();
    }
}

// Shared pieces -------------------------------------------------------------------------------

void CGameScreen::PaintTabRow(int side, int32_t lit) {
    uint8_t states[4];
    std::memcpy(states, m_abTabStates + side * 4, 4);
    if (lit >= 0 && lit < 4) states[lit] = 1;
    DrawButtonRow(Layout(kLayoutDesk).Row(side == 0 ? "Left tabs" : "Right tabs"), states);
}

void CGameScreen::PaintCornerButtons() {
    const ScreenLayout& t = Layout(kLayoutDesk);
    DrawButton(t.Sprite("Begin the working week"), 0);
    DrawButton(t.Sprite("Help pointer"), 0);
}

// Two levels make one full pip and an odd level adds a half. Level 7 draws three full pips and a
// half one in the fourth place; levels above 10 are cut to five full pips. The distance is the
// full pip's width plus one pixel, also for the half. A missing sheet or a level of 0 or less
// draws nothing.
void CGameScreen::PaintPips(const ScreenSpriteElement& full, const ScreenSpriteElement& half, int32_t level) {
    CSpriteSet* s = m_apSheets[full.sheet];
    if (!s || level <= 0) return;
    level = level > 10 ? 10 : level;
    const int step = s->GetWidth(full.frame) + 1;
    for (int i = 0; i < level / 2; ++i) DrawElement(Moved(full, step * i, 0));
    if (level & 1) DrawElement(Moved(half, step * (level / 2), 0));
}

// The label already holds the text; the amount only chooses the state it is drawn in, 2 for a
// negative amount and 0 otherwise.
void CGameScreen::PaintAmount(const ScreenTextElement& e, CTextLabel* label, int32_t amount) {
    DrawTextItem(e, label, amount < 0 ? 2 : 0);
}

void CGameScreen::PaintCash(const ScreenDigitBox& box) {
    DrawNumberLeadGlyph(box.x, box.y, box.width, box.height, box.digits, PlayerCash());
}

void CGameScreen::PaintPortrait(const ScreenSpriteElement& frame, CPortrait* portrait) {
    if (!portrait) return;
    // The picture sits inside its frame by 2 pixels at a width of 640 and by 3 at the others. The
    // portrait draws itself with absolute positions, so the screen origin is added here by hand.
    const int inset = ScreenWidth == 640 ? 2 : 3;
    portrait->Draw(nullptr, frame.x + m_nOriginX + inset, frame.y + m_nOriginY + inset,
                   host::Rect{0, 0, ScreenWidth, ScreenHeight});
}

// The name is the first part of the layout entries: "Follower" finds "Follower wage box",
// "Follower wage down" and so on, so a new kind of box needs its full set of entries. arrows must
// point to two states, first down and then up. The box goes first because the rest is drawn on top
// of it.
void CGameScreen::PaintWageBox(const char* name, int32_t amount, const uint8_t* arrows, bool purse) {
    const ScreenLayout& t = Layout(kLayoutLieutenantsRight);
    const std::string n = name;
    DrawElement(t.Sprite(n + " wage box"));
    DrawButton(t.Sprite(n + " wage down"), arrows[0]);
    DrawButton(t.Sprite(n + " wage up"), arrows[1]);
    const ScreenDigitBox& d = t.Digits(n + " wage amount");
    DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, d.digits, amount);
    if (purse) DrawElement(t.Sprite(n + " purse"));
    PaintCash(t.Digits(n + " wage cash"));
}

// The right page's layer --------------------------------------------------------------------

void CGameScreen::PaintRightPageLayer() {
    NotePainter("PaintRightPageLayer");
    // With a map on the left, the third right tab is lit; otherwise the tabs show their stored
    // states alone.
    PaintTabRow(1, m_nLeftMode == 2 || m_nLeftMode == 4 ? 2 : -1);
    PaintCornerButtons();
    const ScreenLayout& right = Layout(kLayoutLieutenantsRight);
    // The pop-up rows belong to the lieutenants page and stay away while the mouse is captured.
    if (m_nLeftMode == 3 && !MouseCaptured) {
        for (int c = 0; c < 2; ++c) {
            const char* row = PopupRowName(c, m_anPopupRow[c]);
            if (!row) continue;
            uint8_t states[8];
            std::memcpy(states, m_abPopupStates[c], 8);
            // The lit button is set in the copied states only. The range test protects the
            // eight-entry copy from -1 and from larger values.
            if (m_anPopupLit[c] >= 0 && m_anPopupLit[c] < 8) states[m_anPopupLit[c]] = 1;
            DrawButtonRow(right.Row(row), states);
        }
        const COrderTargetOverlay& o = m_OrderOverlay;
        if (o.m_bShowsCard && o.m_bFullCard && o.m_bKindChoice) {
            uint8_t states[3] = {};
            // Kinds 26, 27 and 29 light the first, second and third button. Any other kind, 28
            // included, lights none: kind 27 gives the states 0, 1, 0.
            const int lit = o.m_bTargetKind == 26 ? 0 : o.m_bTargetKind == 27 ? 1 : o.m_bTargetKind == 29 ? 2 : -1;
            if (lit >= 0) states[lit] = 1;
            DrawButtonRow(right.Row("Target kinds"), states);
        }
    }
    if (m_nLeftMode == 8) {
        const ScreenButtonRow& row = Layout(kLayoutLawyerRight).Row("Crime categories");
        // Both choices use the same row of buttons, so if both are open the states of the first
        // choice are drawn last and are the ones seen.
        if (m_anPopupRow[1] >= 0) DrawButtonRow(row, m_LawyerPages.m_abCategoryStates);
        if (m_anPopupRow[0] >= 0) DrawButtonRow(row, m_LawyerPages.m_abCategoryStates2);
    }
    // The boxes.
    const CRosterSlot* slot = m_nLeftSlot >= 0 && m_nLeftSlot < 8 ? &m_Roster[m_nLeftSlot] : nullptr;
    // m_nEditedWage is shared by all four wage boxes; the edit flags decide which box shows it.
    // The left slot's flags are used, as only that side loads an amount when an edit begins.
    if (slot && slot->m_bWageEdit) PaintWageBox("Lieutenant", m_nEditedWage, m_abWageArrows[0], true);
    if (slot && slot->m_nSelectedFollower >= 0 && slot->m_nSelectedFollower < 9 &&
        slot->m_Followers[slot->m_nSelectedFollower].m_bWageEdit)
        PaintWageBox("Follower", m_nEditedWage, m_abWageArrows[1], true);
    const COrderTargetOverlay& o = m_OrderOverlay;
    const ScreenLayout& order = Layout(kLayoutOrder);
    const int dy = OrderCardShift();
    // With mode 10 on the right, the option box, the cost box and the placement chooser are all
    // left out.
    if (o.m_bOptionBox && m_nRightMode != 10) {
        DrawElement(Moved(order.Sprite("Order option box"), 0, dy));
        DrawButton(Moved(order.Sprite("Option less"), 0, dy), o.m_abOptionStates[0]);
        DrawButton(Moved(order.Sprite("Option more"), 0, dy), o.m_abOptionStates[1]);
        // The indicator's value picks a frame of the gauge, so it is held within 0 and the last
        // frame.
        DrawElementFrame(Moved(order.Sprite("Option indicator"), 0, dy), Clamp(o.m_nOptionIndicator, 0, kGaugeFrames - 1));
    }
    // Showing an order, the card's own buttons stand where the box would: its line gives the cost.
    if (o.m_bCostBox && o.m_bFullCard && m_nRightMode != 10) {
        DrawElement(Moved(order.Sprite("Order cost box"), 0, dy));
        const ScreenDigitBox d = Moved(order.Digits("Order cost amount"), 0, dy);
        DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, d.digits, o.m_nCost);
        PaintCash(Moved(order.Digits("Order cost cash"), 0, dy));
    }
    const PlacementRecord* p = m_pPlacement;
    if (p && p->m_bOpen && m_nRightMode != 10) {
        DrawElement(right.Sprite("Placement chooser"));
        // The placement states lie in one array: 0 and 1 for less and more, 2 to 9 for the eight
        // directions, and from 10 on one for each text line.
        DrawButton(right.Sprite("Place less"), p->m_abStates[0]);
        DrawButton(right.Sprite("Place more"), p->m_abStates[1]);
        static const char* const kDirections[8] = {"Place top",    "Place top right",   "Place right",
                                                   "Place bottom right", "Place bottom", "Place bottom left",
                                                   "Place left",   "Place top left"};
        // The names run clockwise from the top, and the same index picks the state, so the order
        // of the table must match the order of the states.
        for (int i = 0; i < 8; ++i) DrawButton(right.Sprite(kDirections[i]), p->m_abStates[2 + i]);
        DrawButton(right.Sprite("Placement centre"), 0);
        char name[24];
        // Line names count from 1 while labels and states count from 0. At most eight lines are
        // drawn even if the record's count is higher.
        for (int i = 0; i < p->m_bLineCount && i < 8; ++i) {
            std::snprintf(name, sizeof name, "Placement line %d", i + 1);
            DrawTextItem(right.Text(name), p->m_apLabels[i], p->m_abStates[10 + i]);
        }
    }
    if (m_abAccountantButtons[0][47]) PaintWageBox("Accountant", m_nEditedWage, m_abWageArrows[2], true);
    if (m_abLawyerButtons[47]) PaintWageBox("Lawyer", m_nEditedWage, m_abWageArrows[3], true);
}

// The order card ---------------------------------------------------------------------------------

int32_t CGameScreen::OrderCardShift() const {
    // On the lieutenants page the card stands above the order groups, which give the next
    // order while it shows the last one.
    if (m_nLeftMode == 3) return ScreenWidth == 640 ? -84 : ScaleTo800(-84);
    return OrderCardOnPage() ? 0 : -200;
}

// The card has two forms with common parts. Report, target, options and the risk indicator read
// the full card's states in both; only Edit, Next and Previous take theirs from the short list.
// Everything is drawn through the same shift, so the card moves as one piece.
void CGameScreen::PaintOrderCard() {
    const COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return;
    NotePainter("PaintOrderCard");
    const ScreenLayout& t = Layout(kLayoutOrder);
    const int dy = OrderCardShift();
    auto button = [&](const char* name, int state) { DrawButton(Moved(t.Sprite(name), 0, dy), state); };
    const uint8_t* s = o.m_abFullStates;
    DrawElement(Moved(t.Sprite("Order card"), 0, dy));
    auto target = [&] {
        // A state of 2 for the target button means that the area button stands in its place, and
        // that one has its own state in the next entry.
        if (s[2] == 2) button("Order area", s[3]);
        else button("Order target", s[2]);
    };
    const ScreenSpriteElement indicator = Moved(t.Sprite("Order risk"), 0, dy);
    if (o.m_bFullCard) {
        button("Cancel", s[0]);
        button("Report", s[1]);
        target();
        button("Order options", s[4]);
        button("OK", s[5]);
        DrawElementFrame(indicator, Clamp(s[6], 0, kGaugeFrames - 1));
    } else {
        button("Edit", o.m_abShortStates[0]);
        button("Report", s[1]);
        target();
        button("Order options", s[4]);
        DrawElementFrame(indicator, Clamp(s[6], 0, kGaugeFrames - 1));
        button("Next", o.m_abShortStates[1]);
        button("Previous", o.m_abShortStates[2]);
    }
    static const char* const kLines[4] = {"Order title", "Order line 1", "Order line 2", "Order line 3"};
    for (int i = 0; i < 4; ++i) DrawTextItem(Moved(t.Text(kLines[i]), 0, dy), o.m_apLines[i], 0);
    // The clip comes last so that it lies over the card, and it appears only where the card lies
    // on a page.
    if (OrderCardOnPage()) DrawElement(Moved(t.Sprite("Order card clip"), 0, dy));
}

// The target picker and the option list --------------------------------------------------------

void CGameScreen::PaintTargetPicker() {
    const CTargetPicker& p = m_TargetPicker;
    if (!p.m_bOpen) return;
    NotePainter("PaintTargetPicker");
    const ScreenLayout& t = Layout(kLayoutPicker);
    DrawElement(t.Sprite("Target clipboard"));
    // The diplomacy page borrows the clipboard, its text lines and its scroll buttons, but has its
    // own row of choices and none of the categories.
    if (m_nLeftMode == 14) {
        DrawButtonRow(t.Row("Target choice"), m_DiplomacyPages.m_abChoiceStates);
    } else {
        DrawElement(t.Sprite("Target second piece"));
        // The rows follow the mode: its categories, then the current category's sub-choices.
        const int mode = p.m_nMode;
        // Only modes 0 and 1 offer this choice, while the category rows below exist for modes 0 to
        // 3.
        if (mode == 0 || mode == 1) DrawButtonRow(t.Row("Target choice"), p.m_abModeStates);
        char name[32];
        if (mode >= 0 && mode <= 3) {
            std::snprintf(name, sizeof name, "Target categories %d", mode);
            DrawButtonRow(t.Row(name), p.m_abCategoryStates);
        }
        // Without a current category, or with one beyond the pages of this mode, there is no
        // second row. Mode 1 with category 2 looks up "Target page 1 2", so the layout must have
        // an entry for each page PickerPages counts.
        if (p.m_nCategory >= 0 && p.m_nCategory < PickerPages(mode)) {
            std::snprintf(name, sizeof name, "Target page %d %d", mode, p.m_nCategory);
            DrawButtonRow(t.Row(name), p.m_abSubChoiceStates);
        }
        DrawButton(t.Sprite("Target all"), p.m_abButtonStates[0]);
    }
    // For the scroll buttons state 2 means not shown at all, so the clipboard's own picture
    // remains visible there.
    if (p.m_abButtonStates[1] != 2) DrawButton(t.Sprite("Target scroll up"), p.m_abButtonStates[1]);
    if (p.m_abButtonStates[2] != 2) DrawButton(t.Sprite("Target scroll down"), p.m_abButtonStates[2]);
    char name[32];
    for (int i = 0; i < 11; ++i) {
        // A line without a label is skipped together with both of its marks.
        if (!p.m_apRowLabels[i]) continue;
        std::snprintf(name, sizeof name, "Target line %d", i + 1);
        DrawTextItem(t.Text(name), p.m_apRowLabels[i], p.m_abRowMarks[i], p.m_abRowColours[i]);
        std::snprintf(name, sizeof name, "Target line %d mark 1", i + 1);
        if (p.m_abRowFlagA[i]) DrawElement(t.Sprite(name));
        std::snprintf(name, sizeof name, "Target line %d mark 2", i + 1);
        if (p.m_abRowFlagB[i]) DrawElement(t.Sprite(name));
    }
}

// The list uses the clipboard pictures, text lines and scroll buttons of the target picker, but
// has a single row of categories and no line marks. It belongs to the lieutenants page and draws
// nothing elsewhere, even if its flag is still set.
void CGameScreen::PaintOptionList() {
    const CBusinessTypeList& p = m_BusinessTypeList;
    if (m_nLeftMode != 3 || !p.m_bOpen) return;
    NotePainter("PaintOptionList");
    const ScreenLayout& t = Layout(kLayoutPicker);
    DrawElement(t.Sprite("Target clipboard"));
    DrawElement(t.Sprite("Target second piece"));
    DrawButtonRow(t.Row("Option row"), p.m_abCategoryStates);
    if (p.m_abButtonStates[1] != 2) DrawButton(t.Sprite("Target scroll up"), p.m_abButtonStates[1]);
    if (p.m_abButtonStates[2] != 2) DrawButton(t.Sprite("Target scroll down"), p.m_abButtonStates[2]);
    char name[32];
    for (int i = 0; i < 11; ++i) {
        if (!p.m_apRowLabels[i]) continue;
        std::snprintf(name, sizeof name, "Target line %d", i + 1);
        DrawTextItem(t.Text(name), p.m_apRowLabels[i], p.m_abRowMarks[i]);
    }
}

// The map pages ------------------------------------------------------------------------------

void CGameScreen::PaintMapButtons(const char* view, const char* flags, const char* back, bool spread, bool overview) {
    const ScreenLayout& t = Layout(kLayoutMap);
    // The page around the map: the map window lies under the screens and shows through the
    // picture's window onto it, and whatever the last page left on the desk is covered.
    DrawElement(t.Sprite(spread ? "Map spread" : "Map page"));
    // The view buttons are drawn unlit; which of them is on is shown by the lights that go over
    // them at the end.
    const uint8_t none[kMaxRowButtons] = {};
    DrawButtonRow(t.Row(view), none);
    if (spread) PaintTabRow(0, -1);
    uint8_t states[kMaxRowButtons] = {};
    // The second flag button gets state 2 when the roster is empty or while a full order card is
    // showing.
    if (m_nRosterCount == 0 || (m_OrderOverlay.m_bShowsCard && m_OrderOverlay.m_bFullCard)) states[1] = 2;
    DrawButtonRow(t.Row(flags), states);
    DrawButton(t.Sprite(back), 0);
    // The lights have to come after the button rows, which would otherwise cover them.
    if (overview) PaintOverviewMapLights();
    else PaintSmallMapLights();
}

// Asks the map window for its state while painting, so the lights follow changes made in the map
// itself. The row names must be those of the buttons just painted, since each light is placed by
// its position in the row.
void CGameScreen::PaintMapLights(const char* view, const char* flags, bool overview) {
    // The map window's answer: its view flags, and for the overview map whether frame-placing
    // (fit) mode is on.
    CViewFlagMessage message;
    message.m_Op = overview ? kViewReportFlags | kOverviewReportFramePlacing : kViewReportFlags;
    auto* map = dynamic_cast<CMapWindowBase*>(overview ? m_pOverviewMap : m_pSmallMap);
    if (map) {
        map->SetViewFlags(&message);
        // This copy outlives the window. ApplySavedMapView builds the view of the next map from
        // it, and without a window the lights are drawn from it as well.
        m_dwMapViewFlags = message.m_Bits;
    }
    const uint32_t viewFlags = map ? message.m_Bits : m_dwMapViewFlags;
    const ScreenLayout& t = Layout(kLayoutMap);
    const ScreenSpriteElement& light = t.Sprite("Map light");
    const ScreenButtonRow& top = t.Row(view);
    // The first light is on for the overview map. The second shows frame placing there, read from
    // the operation field that the map has answered in, and is simply on for the small map. The
    // third follows the centre highlight on both.
    const bool lit[3] = {overview, overview ? (message.m_Op & kOverviewFramePlacingOn) != 0 : true, m_bCentreHighlight != 0};
    for (int i = 0; i < 3; ++i)
        if (lit[i]) DrawAtRowPosition(top, light, i);
    const ScreenButtonRow& column = t.Row(flags);
    // The position in the row picks the flag to test: view flags of 0x28 hold 0x8 and 0x20 and
    // light the second and third button. A shorter row ends the loop early, so its buttons must
    // stand in the order of the table.
    for (int i = 0; i < 9 && i < column.count; ++i)
        if (viewFlags & kLightFlags[i]) DrawAtRowPosition(column, light, i);
}

// The lights go over the buttons of the page the map is on: the left page's when the left page
// shows that map.
void CGameScreen::PaintOverviewMapLights() {
    if (m_nLeftMode == 2) PaintMapLights("Map view", "Map flags", true);
    else PaintMapLights("Map page view", "Map page flags", true);
}

void CGameScreen::PaintSmallMapLights() {
    // The small map has flag rows of its own, so the names differ from the overview's; the view
    // rows are the same.
    if (m_nLeftMode == 4) PaintMapLights("Map view", "Small map flags", false);
    else PaintMapLights("Map page view", "Map page small flags", false);
}

void CGameScreen::PaintOverviewMapLeft() {
    NotePainter("PaintOverviewMapLeft");
    PaintMapButtons("Map view", "Map flags", "Map back", true, true);
}

void CGameScreen::PaintOverviewMapRight() {
    NotePainter("PaintOverviewMapRight");
    PaintMapButtons("Map page view", "Map page flags", "Map page back", false, true);
}

void CGameScreen::PaintSmallMapLeft() {
    NotePainter("PaintSmallMapLeft");
    PaintMapButtons("Map view", "Small map flags", "Map back", true, false);
}

// The names passed here must match those PaintSmallMapLights picks when the left page is not 4, or
// the lights would land beside their buttons.
void CGameScreen::PaintSmallMapRight() {
    NotePainter("PaintSmallMapRight");
    PaintMapButtons("Map page view", "Map page small flags", "Map page back", false, false);
}

// The money clip -------------------------------------------------------------------------------

void CGameScreen::PaintMoneyClip(int32_t x, int32_t y, int32_t amount, int32_t leftState, int32_t rightState) {
    const ScreenLayout& t = Layout(kLayoutSharedGroup);
    // Layout positions count from the screen's origin, so the origin is taken off the given place:
    // x of 200 with an origin of 80 shifts the pieces by 120. Each piece gets the same shift and
    // keeps its place within the clip.
    const int dx = x - m_nOriginX, dy = y - m_nOriginY;
    DrawElement(Moved(t.Sprite("Money clip"), dx, dy));
    DrawButton(Moved(t.Sprite("Clip less"), dx, dy), leftState);
    DrawButton(Moved(t.Sprite("Clip more"), dx, dy), rightState);
    const ScreenDigitBox d = Moved(t.Digits("Clip amount"), dx, dy);
    DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, d.digits, amount);
    DrawElement(Moved(t.Sprite("Clip purse"), dx, dy));
    // The cash shown is the player gang's current money and does not depend on the amount passed
    // in.
    PaintCash(Moved(t.Digits("Clip cash"), dx, dy));
}
