// The target picker on the game screen: opening and closing its panel with the name entry
// field, its eleven rows, the press handler and per-frame step (hover, page buttons, cursor and
// page keys), the highlight of the chosen target on the maps, and the drop of a person who
// leaves the game or the gang.
#include <cstdio>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/log.h"
#include "map/plot.h"
#include "mapview/map_windows.h"
#include "orders/target_picker.h"
#include "people/person.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// The ids run without gaps, so subtracting kClose gives the index into m_abButtonStates and
// subtracting kFirstRow gives the row. 176 to 186 are eleven ids and must stay in step with kRows.
enum : int32_t { kClose = 173, kPageUp = 174, kPageDown = 175, kFirstRow = 176, kLastRow = 186 };
enum : uint8_t { kCursorDown = 208, kPageDownKey = 209, kCursorUp = 200, kPageUpKey = 201 };

bool IsBuildingKind(int kind) {
    return kind >= 1 && kind <= 10;
}

const ScreenTextElement& RowElement(const CGameScreen* s, int r) {
    char name[24];
    std::snprintf(name, sizeof name, "Target line %d", r + 1);
    return s->Layout(kLayoutPicker).Text(name);
}

// The picker's keys act once per press.
uint8_t g_abKeyWasDown[4] = {};

// Each key needs its own slot i, since the slot remembers whether that key was down at the
// previous call.
bool KeyPressed(int i, uint8_t code) {
    return TakeKeyPress(g_abKeyWasDown[i], code) != 0;
}

}  // namespace

// The map that shows the picker: the overview map when it is open, else the small map.
void CGameScreen::SendPickerView(uint32_t operation, uint32_t bits, CBitGrid* highlight, int32_t value) {
    CWindow* map = m_pOverviewMap ? m_pOverviewMap : m_pSmallMap;
    if (!map) return;
    // The operation goes out twice: here with 0 for the overview map or 1 for the small one, then
    // again in the flag message if the window is a CMapWindowBase.
    SendMapView(map, m_pOverviewMap ? 0 : 1, operation);
    auto* m = dynamic_cast<CMapWindowBase*>(map);
    if (!m) return;
    CViewFlagMessage message;
    message.m_Op = operation;
    message.m_Bits = bits;
    message.m_pGridB = highlight;
    message.m_nSubType = value;
    m->SetViewFlags(&message);
}

// Opening or closing twice does nothing the second time. Opening chooses no list and draws no
// rows: the caller runs a selection afterwards and closes the panel again if that finds nothing.
void CGameScreen::ShowTargetPicker(int32_t open) {
    CTargetPicker& p = m_TargetPicker;
    p.m_pScreen = this;
    if (open) {
        if (p.m_bOpen) return;
        p.m_bOpen = 1;
        m_bPickerShown = 1;
        InvalidateElement(Layout(kLayoutPicker).Sprite("Target clipboard"));
        p.m_pNameField = CreateTextField(Layout(kLayoutPicker).Field("Target name"));
        if (p.m_pNameField) {
            p.m_pNameField->TakeFocus();
            p.m_pNameField->SetInputFilter(1);
        }
        SendPickerView(5, 2, &p.m_Highlight);
        return;
    }
    if (!p.m_bOpen) return;
    p.m_bOpen = 0;
    m_bPickerShown = 0;
    // The screens repaint only what is marked: the page under the clipboard comes back.
    InvalidateElement(Layout(kLayoutPicker).Sprite("Target clipboard"));
    if (p.m_pNameField) {
        // The index has to be looked up while the pointer is still set. The pointer is then
        // cleared before the window is destroyed, so later tests of m_pNameField see that there is
        // no field.
        const int index = FindWindowIndex(p.m_pNameField);
        p.m_pNameField = nullptr;
        if (index >= 0) DestroyWindowAt(index);
    }
    p.m_nShownIndex = -1;
    // A value of 2 survives closing; other values go back to 0.
    if (p.m_bNothingToChoose != 2) p.m_bNothingToChoose = 0;
    if (m_nLeftMode == 8) p.ClearFilter();
    SendPickerView(1u << 23, 2, nullptr);
}

// Rows -------------------------------------------------------------------------------------

void CGameScreen::RefreshTargetRows(bool persons) {
    CTargetPicker& p = m_TargetPicker;
    for (uint8_t* row : {p.m_abRowMarks, p.m_abRowColours, p.m_abRowFlagA, p.m_abRowFlagB})
        std::fill(row, row + CTargetPicker::kRows, 0);
    // Selection is an index into the whole list, so it is marked only when it falls on this page:
    // with top row 11, entries 11 to 21 map to marks 0 to 10.
    if (p.m_bSelectionValid && p.m_nSelected >= p.m_nTopRow && p.m_nSelected <= p.m_nTopRow + 10)
        p.m_abRowMarks[p.m_nSelected - p.m_nTopRow] = 2;
    const int count = p.ShownCount();
    const int player = p.m_nPlayerGang;
    for (int r = 0; r < CTargetPicker::kRows; ++r) {
        CTextLabel*& label = p.m_apRowLabels[r];
        // The old label goes even when no new one follows, and the pointer is nulled. A null label
        // is how the hover, the click handler and the count below recognise an empty row.
        if (label) label->Free();
        delete label;
        label = nullptr;
        const int i = p.m_nTopRow + r;
        // The loop goes on past the end of the list instead of stopping, so that labels left from
        // a longer page are removed too.
        if (i >= count) continue;
        if (!persons) {
            if (CMapTile* t = p.ShownPremises(i))
                label = CreateTextItem(RowElement(this, r), PremisesName(t), 0);
            continue;
        }
        // A person the simulation has removed since the lists were built shows no row.
        CEntity* e = p.ShownPerson(i);
        if (!e) continue;
        uint8_t colour = 0;
        // The text lies in a shared buffer that the next call overwrites, so the label and the log
        // line take it before the loop reaches another person.
        const char* text = p.DescribePersonRow(e, &colour);
        p.m_abRowColours[r] = colour;
        label = CreateTextItem(RowElement(this, r), text, colour);
        HOST_LOG("orders", Debug, "picker row %d: %s", i, text);
        auto* person = dynamic_cast<CPerson*>(e);
        // Flag A is set only among bribed persons (mode 3), for a kind 16 person belonging to the
        // player's gang or a kind 23 witness against it. In the other person modes flag B shows
        // the gang mark instead.
        if (p.m_nMode == 3) {
            if ((e->m_Kind == 16 && person && person->BelongsToGang(player)) ||
                (e->m_Kind == 23 && e->IsWitnessAgainst(player)))
                p.m_abRowFlagA[r] = 1;
        } else if (e->HasGangMark(player)) {
            p.m_abRowFlagB[r] = 1;
        }
    }
    // State 2 makes the click handler refuse a page button. With 25 entries, top row 11 leaves
    // page down usable (22 < 25), while top row 14 disables it (25 < 25 fails).
    p.m_abButtonStates[1] = p.m_nTopRow < 1 ? 2 : 0;
    p.m_abButtonStates[2] = p.m_nTopRow + CTargetPicker::kRows < count ? 0 : 2;
    int shown = 0;
    for (const CTextLabel* label : p.m_apRowLabels) shown += label != nullptr;
    HOST_LOG("orders", Debug, "picker rows: %d of %d from row %d", shown, count, p.m_nTopRow);
}

void CGameScreen::RefreshPickerRows() {
    RefreshTargetRows(true);
}
void CGameScreen::RefreshPremisesRows() {
    RefreshTargetRows(false);
}

void CGameScreen::RefreshShownRows() {
    RefreshTargetRows(m_TargetPicker.m_nMode != 1);
}

// The current mode's selection after a category or sub-choice button.
void CGameScreen::RunPickerSelection() {
    CTargetPicker& p = m_TargetPicker;
    // The result is ignored here, so rows and highlight are redrawn even when nothing was found.
    // OpenPickerList, by contrast, keeps the old rows in that case.
    p.SelectCurrentMode();
    RefreshShownRows();
    if (p.m_nMode == 1)
        ShowPremisesOnMap(-1);
    else
        ShowPersonOnMap(-1);
}

void CGameScreen::OpenPickerList() {
    CTargetPicker& p = m_TargetPicker;
    if (p.SelectCurrentMode()) RefreshShownRows();
}

void CGameScreen::SelectPickerEntry(int32_t entry) {
    CTargetPicker& p = m_TargetPicker;
    // An entry outside the list drops the selection. Index -1 then empties the highlight for
    // persons, but for premises it lights up the whole shown list.
    if (entry < 0 || entry >= p.ShownCount()) {
        p.m_bSelectionValid = 0;
        if (p.m_nMode == 1)
            ShowPremisesOnMap(-1);
        else
            ShowPersonOnMap(-1);
        return;
    }
    p.m_nSelected = entry;
    p.m_bSelectionValid = 1;
    if (p.m_nMode == 1)
        ShowPremisesOnMap(entry);
    else
        ShowPersonOnMap(entry);
}

// The state is updated on every call, so a held key reports once: readings of up, down, down, up
// return 0, 1, 0, 0. Call it each frame, or a short press between calls is missed.
int TakeKeyPress(uint8_t& wasDown, uint8_t code) {
    const bool down = KeyStateTable[code] != 0;
    const bool pressed = down && !wasDown;
    wasDown = down ? 1 : 0;
    return pressed ? 1 : 0;
}

// Presses and the frame --------------------------------------------------------------------

void CGameScreen::OnTargetPickerClick() {
    CTargetPicker& p = m_TargetPicker;
    const int32_t c = m_nCommand;
    // These two commands open the panel, so they are handled before the test that it is open.
    // Everything after that test needs an open picker.
    if (c == 736 || c == 737) {
        if (m_nLeftMode == 14) return;
        PlayClickSample();
        for (int m = 0; m < 2; ++m)
            if (p.m_abModeStates[m] == 1) p.m_abModeStates[m] = 0;
        ShowTargetPicker(1);
        // The category buttons set 0 to 7, so -1 stands for no category and the earlier choice is
        // not carried into the new mode.
        p.m_nCategory = -1;
        if (c == 736) {
            p.m_abModeStates[0] = 1;
            p.EnterPersonMode();
            if (p.SelectPersonList())
                RefreshPickerRows();
            else
                ShowTargetPicker(0);
        } else {
            p.m_abModeStates[1] = 1;
            p.EnterPremisesMode();
            if (p.SelectPremisesList()) {
                RefreshPremisesRows();
                ShowPremisesOnMap(-1);
            } else {
                ShowTargetPicker(0);
            }
        }
        return;
    }
    if (!p.m_bOpen) return;
    if (c >= kClose && c <= kPageDown) {
        uint8_t& state = p.m_abButtonStates[c - kClose];
        // Close is exempt from the disabled state; a page button in state 2 ignores the press
        // without a sound.
        if (c != kClose && state == 2) return;
        PlayClickSample();
        state = 1;
        // The press is only remembered here. UpdateTargetPicker acts when the mouse button is
        // released over the same element.
        p.m_pPressed = &state;
        return;
    }
    if (c >= 792 && c <= 799) {
        PlayClickSample();
        const int cat = c - 792;
        if (cat == p.m_nCategory) return;
        // The bounds test is needed because the category can be -1, which would index before the
        // array.
        if (p.m_nCategory >= 0 && p.m_nCategory < 10) p.m_abCategoryStates[p.m_nCategory] = 0;
        // A sub-choice belongs to its category, so the old one is dropped before the selection
        // runs.
        p.m_nSubChoice = -1;
        p.m_nCategory = cat;
        RunPickerSelection();
        return;
    }
    if (c >= 802 && c <= 810) {
        PlayClickSample();
        if (p.m_nSubChoice >= 0 && p.m_nSubChoice < 10) p.m_abSubChoiceStates[p.m_nSubChoice] = 0;
        // Commands 802 to 810 give sub-choices 0 to 8. Unlike a category, a repeated click on the
        // current sub-choice runs the selection again.
        p.m_nSubChoice = c - 802;
        RunPickerSelection();
        return;
    }
    if (c >= kFirstRow && c <= kLastRow) {
        const int i = p.m_nTopRow + (c - kFirstRow);
        // A row inside the count can still have no label, when its person is gone, and then takes
        // no click. With top row 11, command 178 means entry 13.
        if (i >= p.ShownCount() || !p.m_apRowLabels[c - kFirstRow]) return;
        PlayClickSample();
        p.m_nSelected = i;
        p.m_bSelectionValid = 1;
        if (p.m_nMode == 1) {
            ShowPremisesOnMap(i);
        } else {
            if (CEntity* e = p.ShownPerson(i)) SetOrderTargetPerson(e);
            ShowPersonOnMap(i);
        }
    }
}

void CGameScreen::ShowPickerSelection() {
    CTargetPicker& p = m_TargetPicker;
    // The key handling can leave an index outside the list: page down on an empty one sets -1.
    // Such an index touches neither the maps nor the order's target.
    if (p.m_nSelected < 0 || p.m_nSelected >= p.ShownCount()) return;
    if (p.m_nMode == 1) {
        ShowPremisesOnMap(p.m_nSelected);
        return;
    }
    ShowPersonOnMap(p.m_nSelected);
    if (CEntity* e = p.ShownPerson(p.m_nSelected)) SetOrderTargetPerson(e);
}

void CGameScreen::UpdateTargetPicker() {
    CTargetPicker& p = m_TargetPicker;
    if (!p.m_bOpen) return;
    const int32_t under = m_nCommand;
    // Marks are rebuilt each frame: 1 for the row under the pointer, then 2 for the selection,
    // written last so that it wins over the hover.
    for (int r = 0; r < CTargetPicker::kRows; ++r)
        p.m_abRowMarks[r] = p.m_apRowLabels[r] && under == kFirstRow + r && m_bHover ? 1 : 0;
    if (p.m_bSelectionValid && p.m_nSelected >= p.m_nTopRow && p.m_nSelected <= p.m_nTopRow + 10)
        p.m_abRowMarks[p.m_nSelected - p.m_nTopRow] = 2;
    // The pointer's offset within m_abButtonStates gives back the element id: the second state is
    // 1 past the first, hence 174.
    const int32_t pressedId =
        p.m_pPressed ? kClose + static_cast<int32_t>(p.m_pPressed - p.m_abButtonStates) : 0;
    if (p.m_pPressed && under != pressedId) {
        // Moving off the button cancels the press. Only state 1 is undone, because a row refresh
        // may meanwhile have set the button to 2.
        if (*p.m_pPressed == 1) *p.m_pPressed = 0;
        p.m_pPressed = nullptr;
    }
    const int count = p.ShownCount();
    if (!g_LeftButtonState && p.m_pPressed) {
        *p.m_pPressed = 0;
        // Cleared before acting, so that one release triggers one action.
        p.m_pPressed = nullptr;
        if (under == kClose) {
            ShowTargetPicker(0);
            return;
        }
        if (under == kPageUp) {
            p.m_nTopRow = std::max(0, p.m_nTopRow - CTargetPicker::kRows);
            // Only takes back the pressed look; the refresh that follows works out whether the
            // button is disabled.
            p.m_abButtonStates[1] = 0;
            RefreshShownRows();
        } else if (under == kPageDown) {
            const int old = p.m_nTopRow;
            p.m_nTopRow = old + CTargetPicker::kRows;
            // The last page is kept full. With 25 entries and top row 11, the step would give 22,
            // but 25 < 33 pulls it back to 14, showing entries 14 to 24.
            if (count < old + 2 * CTargetPicker::kRows) p.m_nTopRow = count - CTargetPicker::kRows;
            p.m_abButtonStates[2] = 0;
            RefreshShownRows();
        }
    }
    // The keys work while the screen, or the picker's own name field, has the keyboard.
    const bool input = !KeyboardTaken || (p.m_pNameField && p.m_pNameField->HasKeyboard());
    // All four keys are read before the input test, so their remembered states stay current while
    // something else has the keyboard. A key already held when input returns does not count as a
    // new press.
    const bool down = KeyPressed(0, kCursorDown), pageDown = KeyPressed(1, kPageDownKey);
    const bool up = KeyPressed(2, kCursorUp), pageUp = KeyPressed(3, kPageUpKey);
    if (!input) return;
    const int rows = CTargetPicker::kRows;
    if (down) {
        p.m_bSelectionValid = 1;
        if (p.m_nSelected < count - 1) ++p.m_nSelected;
        // Stepping from entry 10 to 11 with top row 0 leaves the page, so the top becomes 1 and
        // the labels are rebuilt. Within the page no rebuild is needed, as the marks are redone
        // each frame.
        if (p.m_nSelected >= p.m_nTopRow + rows) {
            if (count < p.m_nTopRow + rows + 1) {
                p.m_nTopRow = count - rows;
            } else {
                ++p.m_nTopRow;
                RefreshShownRows();
            }
        }
        ShowPickerSelection();
    }
    if (pageDown) {
        p.m_bSelectionValid = 1;
        const int old = p.m_nTopRow;
        p.m_nTopRow = p.m_nSelected = old + rows;
        if (count < old + 2 * rows) {
            p.m_nTopRow = p.m_nSelected = count - rows;
            // A list shorter than a page ends here: 5 entries give 5 - 11 = -6, so the top returns
            // to 0 and the selection goes to the last entry, 4.
            if (p.m_nTopRow < 0) {
                p.m_nTopRow = 0;
                p.m_nSelected = count - 1;
            }
        }
        RefreshShownRows();
        ShowPickerSelection();
    }
    if (up) {
        p.m_bSelectionValid = 1;
        if (p.m_nSelected > 0) --p.m_nSelected;
        if (p.m_nSelected < p.m_nTopRow && p.m_nTopRow > 0) {
            --p.m_nTopRow;
            RefreshShownRows();
        }
        ShowPickerSelection();
    }
    if (pageUp) {
        p.m_bSelectionValid = 1;
        // The selection moves along to the first row of the new page, whichever row it was on
        // before.
        p.m_nTopRow = p.m_nSelected = std::max(0, p.m_nTopRow - rows);
        RefreshShownRows();
        ShowPickerSelection();
    }
}

// The maps ---------------------------------------------------------------------------------

void CGameScreen::CentrePickerMaps(int x, int y) {
    // Tiles are 96 units wide on the small map. The overview divides first, snapping to blocks of
    // five tiles: x = 13 gives 2 * 480 = 960, not 1248. Reordering the arithmetic would lose the
    // snapping.
    if (m_pOverviewMap)
        m_pOverviewMap->CentreOn(x / 5 * 480, y / 5 * 480, 4);
    else if (m_pSmallMap)
        m_pSmallMap->CentreOn(x * 96, y * 96, 3);
}

void CGameScreen::ShowPersonOnMap(int32_t index) {
    CTargetPicker& p = m_TargetPicker;
    p.m_Highlight.ClearAll();
    if (index < 0) {
        p.m_nShownIndex = index;
        return;
    }
    CEntity* e = p.ShownPerson(index);
    if (e && g_pCity) {
        const int x = e->m_Pos.m_X, y = e->m_Pos.m_Y;
        CMapTile* t = g_pCity->GetTile(x, y);
        auto* plot = PlotOf(t);
        // A gang member's building is lit only if its plot carries the player's gang flag; for
        // other persons, standing in a building is enough. Otherwise the highlight stays empty.
        if (t && IsBuildingKind(t->GetKind()) &&
            (!e->IsGangMember() || (plot && plot->HasGangFlag(p.m_nPlayerGang)))) {
            p.m_Highlight.SetBit(x, y);
            t->VisitBlock(p.m_Highlight, x, y);
            if (p.m_bOpen) CentrePickerMaps(x, y);
        }
    }
    p.m_nShownIndex = index;
}

void CGameScreen::ShowPremisesOnMap(int32_t index) {
    CTargetPicker& p = m_TargetPicker;
    p.m_Highlight.ClearAll();
    const CBitGrid* grid = p.m_pShownGrid;
    CMapTile* shown = index >= 0 ? p.ShownPremises(index) : nullptr;
    // A negative index lights the whole list, a valid one just the matching buildings. An index
    // whose tile cannot be found leaves the highlight empty.
    if (grid && g_pCity && (index < 0 || shown)) {
        const COrderTargetOverlay& o = m_OrderOverlay;
        const CBitGrid* area = nullptr;
        // The highlight is cut down to the area in play: the dialog's grid in left mode 8 with
        // sub-page 1, otherwise the candidate mask while an order is being given, otherwise no
        // limit.
        if (m_nLeftMode == 8 && m_nOpenSubPage == 1)
            area = &o.m_DialogGrid;
        else if (o.m_bGivingOrder)
            area = &o.m_CandidateMask;
        int n = 0, sx = 0, sy = 0, size = 0;
        bool sized = false;
        for (int y = 0; y < grid->GetHeight(); ++y)
            for (int x = 0; x < grid->GetWidth(); ++x) {
                if (!grid->TestBit(x, y) || (area && !area->TestBit(x, y))) continue;
                CMapTile* t = g_pCity->GetTile(x, y);
                if (shown) {
                    // Premises match by category and record name, not by tile, so several
                    // buildings sharing both light up together. The comparison takes the addresses
                    // of the tile pointers, as a sort would pass them.
                    if (!t || !IsBuildingKind(t->GetKind()) || t->GetCategory() != shown->GetCategory() ||
                        ComparePremisesNames(&t, &shown, &p) != 0)
                        continue;
                }
                p.m_Highlight.SetBit(x, y);
                // Count and sums give the centre. Tiles (10,20), (11,20), (10,21) and (11,21) sum
                // to 42 and 82, so the maps go to 10, 20 if the first plot's size is also 4. A
                // second such building makes n 8 and the maps stay put.
                ++n, sx += x, sy += y;
                if (!sized && t && IsBuildingKind(t->GetKind()))
                    if (auto* plot = PlotOf(t))
                        size = plot->GetEconomicsValue64(), sized = true;
            }
        // Exactly one whole building: the maps move to it.
        if (p.m_bOpen && n > 0 && n == size) CentrePickerMaps(sx / n, sy / n);
    }
    p.m_nShownIndex = index;
}

// A person who leaves --------------------------------------------------------------------

void CGameScreen::DropTargetPerson(int32_t id) {
    CTargetPicker& p = m_TargetPicker;
    // The gang code's low two bits pick one of lists 13 to 16: code 2 gives list 15, which the
    // picker shows as sub-choice 15 - 11 = 4.
    const int own = 13 + ((g_pCity ? g_pCity->GetGangCode(p.m_nPlayerGang) : 0) & 3);
    bool found = false;
    for (int list : {12, own, 23, 30, 31}) {
        auto& l = p.m_aPersonLists[list];
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].id == id) {
                // Erasing in place keeps the sort order, and both counters must follow the
                // vector's size. The loop stops at once, since the erase has shifted the later
                // indices.
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                --p.m_anCounts[list];
                --p.m_anFill[list];
                found = true;
                break;
            }
    }
    // A person in none of the lists leaves the picker as it was.
    if (!found || !p.m_bOpen || p.m_nMode != 0) return;
    // The panel shows its own m_ShownPersons, so the shortened list has to be selected again to
    // become visible. An empty list, or a selection that finds nothing, closes the panel.
    auto reselect = [&](int list) {
        if (p.Count(list) == 0 || !p.SelectPersonList()) {
            ShowTargetPicker(0);
            return;
        }
        RefreshPickerRows();
    };
    // Each test pairs what is on show with the list just shortened. Lists 30 and 31 are trimmed
    // above but trigger no new selection here.
    if (p.m_nCategory == 3 && p.m_nSubChoice == 1)
        reselect(12);
    else if (p.m_nCategory == 3 && p.m_nSubChoice == own - 11)
        reselect(own);
    else if (p.m_nCategory == 6 && p.m_nSubChoice == 0)
        reselect(23);
}

// Name entry ---------------------------------------------------------------------------------

int32_t CGameScreen::TakeNameEntry(int32_t index) {
    // The field reports every change of its text: the list follows the typing.
    char text[64];
    CTargetPicker& p = m_TargetPicker;
    // The test for a negative index matters because FindWindowIndex can return one for a window it
    // does not find, and two such values would compare equal.
    if (p.m_bOpen && p.m_pNameField && index >= 0 && index == FindWindowIndex(p.m_pNameField)) {
        p.m_pNameField->GetText(text, sizeof text);
        const int found = p.FindByName(index, text);
        HOST_LOG("orders", Debug, "picker search: \"%s\" %s", text, found ? "found" : "not found");
        // A miss also drops the old selection's mark.
        RefreshShownRows();
        // Returns 1 because the entry belonged to this field, whether or not a name matched.
        return 1;
    }
    CBusinessTypeList& b = m_BusinessTypeList;
    if (b.m_bOpen && b.m_pNameField && index >= 0 && index == FindWindowIndex(b.m_pNameField)) {
        b.m_pNameField->GetText(text, sizeof text);
        b.FindByName(index, text);
        RefreshBusinessTypeRows();
        return 1;
    }
    return 0;
}
