/*
 * Builds the sorted lists of business types the player may set up and runs the panel that shows
 * them. SetLimits rebuilds the lists, EnterDefaults marks the empty ones and SelectCategory points
 * m_pShown at one; they must run in that order, because a rebuild drops the list on show. Clicks,
 * keys and the name search move m_nSelected and m_nTopRow, from which the row labels and marks are
 * redrawn. A row click goes on to ApplyBusinessType, which fits the order's targets to the type.
 * m_bSelectionValid tells a real choice from a mere starting row.
 */
#include "orders/business_type_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "city/economy.h"
#include "foundation/sort_array.h"
#include "mapview/map_windows.h"
#include "orders/target_picker.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// The three buttons index m_abButtonStates by their distance from kClose, and the row ids span 11
// values to match kRows, so the ids must stay consecutive.
enum : int32_t { kClose = 173, kPageUp = 174, kPageDown = 175, kFirstRow = 176, kLastRow = 186 };

// The first record of a category plus a number, or null.
CEconomicsRecord* CategoryRecord(int category, int number) {
    if (!g_pCity || category < 0 || category > 7) return nullptr;
    CEconomyTables& e = g_pCity->m_Economy;
    return e.GetRecord(e.m_nFirst[category] + number);
}

const ScreenTextElement& RowElement(const CGameScreen* s, int r) {
    char name[24];
    std::snprintf(name, sizeof name, "Target line %d", r + 1);
    return s->Layout(kLayoutPicker).Text(name);
}

// One byte per key, in the order down, page down, up, page up; the index given to KeyPressed must
// keep to it.
uint8_t g_abKeyWasDown[4] = {};

bool KeyPressed(int i, uint8_t code) {
    return TakeKeyPress(g_abKeyWasDown[i], code) != 0;
}

}  // namespace

// FindByName's binary search depends on this order, so the two have to change together.
int32_t CompareBusinessTypeNames(const void* a, const void* b, void*) {
    return CompareNameBytes(CBusinessTypeList::EntryName(*static_cast<const BusinessTypeEntry*>(a)),
                            CBusinessTypeList::EntryName(*static_cast<const BusinessTypeEntry*>(b)));
}

CBusinessTypeList::~CBusinessTypeList() {
    FreeRows();
}

// Setting each pointer to null lets this run again, as happens when FreeOrderPickers is followed
// by the destructor.
void CBusinessTypeList::FreeRows() {
    for (CTextLabel*& l : m_apRowLabels) {
        if (l) l->Free();
        delete l;
        l = nullptr;
    }
}

const char* CBusinessTypeList::EntryName(const BusinessTypeEntry& e) {
    if (e.record.legal) return e.record.legal->m_szName.c_str();
    if (e.record.illegal) return e.record.illegal->m_szName.c_str();
    return "";
}

// The class decides where the number counts from. Classes 2 and 3 use it as the record number
// itself, the others add it to the start of a category: type 2 of class 9 is record
// m_nFirst[kCatCivilian] + 2.
EconomicsRef CBusinessTypeList::GetRecord(int32_t type, int32_t klass) {
    EconomicsRef r;
    if (!g_pCity) return r;
    switch (klass) {
        case 2:
            r.illegal = g_pCity->m_IllegalEconomy.GetRecord(type);
            break;
        case 3:
            r.legal = g_pCity->m_Economy.GetRecord(type);
            break;
        case 6:
            r.legal = CategoryRecord(kCatHousing, type);
            break;
        case 7:
            r.legal = CategoryRecord(kCatCharity, type);
            break;
        case 8:
            r.legal = CategoryRecord(kCatMunicipal, type);
            break;
        case 9:
            r.legal = CategoryRecord(kCatCivilian, type);
            break;
        case 10:
            r.legal = CategoryRecord(kCatWarehouse, type);
            break;
        default:
            break;
    }
    return r;
}

// Class 2 answers 1, the same size Rebuild gives its illegal entries. A pair without a record
// answers 0.
int32_t CBusinessTypeList::GetSize(int32_t type, int32_t klass) {
    if (klass == 2) return 1;
    // Class 10 has a record but no size of its own.
    if (klass == 10) return 0;
    const EconomicsRef r = GetRecord(type, klass);
    return r.legal ? r.legal->m_bSizeClass : 0;
}

void CBusinessTypeList::SetLimits(int32_t sizeLimit, int32_t illegalAllowed) {
    m_nSizeLimit = sizeLimit;
    m_bIllegalAllowed = illegalAllowed ? 1 : 0;
    Rebuild();
}

// Runs the same walk twice, first to count each category and then to fill lists of exactly that
// length. Both passes must offer the same entries, so a new condition belongs inside walk, not in
// one of the visitors.
void CBusinessTypeList::Rebuild() {
    for (int c = 0; c < kCategories; ++c) {
        m_aLists[c] = {};
        m_anCounts[c] = m_anFill[c] = 0;
    }
    // Cleared together with its count so that nobody reads a rebuilt list with the old length.
    // SelectCategory has to be called before rows can be shown again.
    m_pShown = nullptr;
    m_nShownCount = 0;
    // Both passes: visit(category, entry) for every type offered.
    auto walk = [&](auto&& visit) {
        if (!g_pCity) return;
        CEconomyTables& e = g_pCity->m_Economy;
        // The limit itself still fits: with a limit of 3, size class 3 is kept and 8 is left out.
        auto fits = [&](const CEconomicsRecord* r) { return r && r->m_bSizeClass <= m_nSizeLimit; };
        // Here i serves directly as the record number, so this relies on the commercial records
        // starting at 0. The industrial loop below starts from m_nFirst for the same class 3
        // numbering.
        for (int i = 0; i < e.m_nCount[kCatCommercial]; ++i)
            if (CEconomicsRecord* r = e.GetRecord(i); fits(r))
                visit(0, BusinessTypeEntry{{r, nullptr}, i, 3, r->m_bSizeClass});
        for (int i = e.m_nFirst[kCatIndustrial]; i < e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial];
             ++i) {
            // The docks and record 139 are never set up by the player.
            if (i == 124 || i == 139) continue;
            if (CEconomicsRecord* r = e.GetRecord(i); fits(r))
                visit(1, BusinessTypeEntry{{r, nullptr}, i, 3, r->m_bSizeClass});
        }
        // Only the first housing record is offered, and it shares list 1 with the industrial
        // types. Its class 6 tells GetRecord to count from the housing start.
        if (e.m_nCount[kCatHousing] > 0)
            if (CEconomicsRecord* r = CategoryRecord(kCatHousing, 0); fits(r))
                visit(1, BusinessTypeEntry{{r, nullptr}, 0, 6, r->m_bSizeClass});
        for (int i = 0; i < e.m_nCount[kCatCivilian]; ++i)
            if (CEconomicsRecord* r = CategoryRecord(kCatCivilian, i); fits(r))
                visit(2, BusinessTypeEntry{{r, nullptr}, i, 9, r->m_bSizeClass});
        if (e.m_nCount[kCatCharity] > 0)
            if (CEconomicsRecord* r = CategoryRecord(kCatCharity, 0); fits(r))
                visit(3, BusinessTypeEntry{{r, nullptr}, 0, 7, r->m_bSizeClass});
        // Illegal types skip the size test; m_bIllegalAllowed alone lets them in, and each carries
        // size 1.
        if (m_bIllegalAllowed)
            for (int i = 0; i < 15; ++i)
                visit(4, BusinessTypeEntry{{nullptr, g_pCity->m_IllegalEconomy.GetRecord(i)}, i, 2, 1});
    };
    walk([&](int c, const BusinessTypeEntry&) { ++m_anCounts[c]; });
    for (int c = 0; c < kCategories; ++c)
        m_aLists[c].assign(static_cast<size_t>(m_anCounts[c]), BusinessTypeEntry{});
    walk([&](int c, const BusinessTypeEntry& entry) {
        // The bound keeps the second pass inside the length counted by the first.
        if (m_anFill[c] < m_anCounts[c]) m_aLists[c][static_cast<size_t>(m_anFill[c])] = entry;
        ++m_anFill[c];
    });
    for (auto& list : m_aLists)
        if (list.size() > 1)
            SortArray(list.data(), list.size(), sizeof(BusinessTypeEntry), CompareBusinessTypeNames, this);
}

// Needs the counts from Rebuild. State 2 makes SelectCategory pass over an empty category when it
// looks for a default.
void CBusinessTypeList::EnterDefaults() {
    for (int c = 0; c < kCategories; ++c) m_abCategoryStates[c] = m_anCounts[c] == 0 ? 2 : 0;
}

// With category -1 the first turn of the loop finds the first category in state 0 and the second
// turn shows it: states 2, 2, 0 lead to category 2. It returns 0 when no category is left to find.
int CBusinessTypeList::SelectCategory() {
    for (;;) {
        if (m_pNameField) {
            m_pNameField->SetText("");
            m_bSelectionValid = 0;
        }
        m_nTopRow = m_nSelected = 0;
        if (m_nCategory >= 0 && m_nCategory < kCategories) {
            m_pShown = &m_aLists[m_nCategory];
            m_nShownCount = m_anCounts[m_nCategory];
            m_abCategoryStates[m_nCategory] = 1;
            return 1;
        }
        if (m_nCategory != -1) return 1;
        int found = -1;
        for (int c = 0; c < kCategories && found < 0; ++c)
            if (m_abCategoryStates[c] == 0) found = c;
        if (found < 0) return 0;
        m_nCategory = found;
    }
}

// Selects the first name that begins with the typed text, compared byte for byte, and scrolls it
// into view. Text from another window is ignored without touching the selection; empty text or no
// match makes it invalid.
int CBusinessTypeList::FindByName(int32_t window, const char* text) {
    if (!m_pNameField || window != FindWindowIndex(m_pNameField)) return 0;
    char typed[64];
    std::snprintf(typed, sizeof typed, "%s", text ? text : "");
    size_t n = std::strlen(typed);
    while (n > 1 && typed[n - 1] == ' ') typed[--n] = 0;
    if (n == 0 || !m_pShown || m_nShownCount == 0) {
        m_bSelectionValid = 0;
        return 0;
    }
    auto compare = [&](int i) {
        return std::strncmp(EntryName((*m_pShown)[static_cast<size_t>(i)]), typed, n);
    };
    // The search may land on any of several names sharing the prefix, so the loop after it steps
    // back to the first of them.
    int lo = 0, hi = m_nShownCount - 1, m = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compare(mid);
        if (c == 0) {
            m = mid;
            break;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (m < 0) {
        m_bSelectionValid = 0;
        return 0;
    }
    while (m > 0 && compare(m - 1) == 0) --m;
    m_nTopRow = m_nSelected = m;
    // Keeps the last page full. With 20 names and a match at 15, the top row becomes 9 and the
    // match is marked in row 6; with 5 names the result is negative and the next line makes it 0.
    if (m_nShownCount < m + kRows) m_nTopRow = m_nShownCount - kRows;
    if (m_nTopRow < 0) m_nTopRow = 0;
    m_bSelectionValid = 1;
    m_abRowMarks[m - m_nTopRow] = 2;
    return 1;
}

void CBusinessTypeList::GetSelection(int32_t* type, int32_t* klass) const {
    // The bounds are checked on each call because m_nSelected is 0 even for an empty list. Without
    // a choice the caller gets type -1 and class 0.
    const bool ok = m_pShown && m_nSelected >= 0 && m_nSelected < m_nShownCount;
    const BusinessTypeEntry e = ok ? (*m_pShown)[static_cast<size_t>(m_nSelected)] : BusinessTypeEntry{};
    if (type) *type = ok ? e.type : -1;
    if (klass) *klass = ok ? e.klass : 0;
}

// The panel on the game screen -------------------------------------------------------------

void CGameScreen::ShowBusinessTypeList(int32_t open) {
    CBusinessTypeList& b = m_BusinessTypeList;
    if (open) {
        if (b.m_bOpen) return;
        b.m_bOpen = 1;
        InvalidateElement(Layout(kLayoutPicker).Sprite("Target clipboard"));
        b.m_pNameField = CreateTextField(Layout(kLayoutPicker).Field("Target name"));
        if (b.m_pNameField) {
            b.m_pNameField->TakeFocus();
            b.m_pNameField->SetInputFilter(1);
        }
        return;
    }
    if (!b.m_bOpen) return;
    b.m_bOpen = 0;
    InvalidateElement(Layout(kLayoutPicker).Sprite("Target clipboard"));
    if (b.m_pNameField) {
        // The window index is looked up while the pointer is still held, and the pointer is
        // dropped before the window is destroyed, so the panel never keeps a dead field.
        const int index = FindWindowIndex(b.m_pNameField);
        b.m_pNameField = nullptr;
        if (index >= 0) DestroyWindowAt(index);
    }
}

void CGameScreen::RefreshBusinessTypeRows() {
    CBusinessTypeList& b = m_BusinessTypeList;
    std::fill(std::begin(b.m_abRowMarks), std::end(b.m_abRowMarks), 0);
    // The 10 is kRows - 1. A selection scrolled out of view gets no mark, which also keeps the
    // index inside m_abRowMarks.
    if (b.m_bSelectionValid && b.m_nSelected >= b.m_nTopRow && b.m_nSelected <= b.m_nTopRow + 10)
        b.m_abRowMarks[b.m_nSelected - b.m_nTopRow] = 2;
    for (int r = 0; r < CBusinessTypeList::kRows; ++r) {
        CTextLabel*& label = b.m_apRowLabels[r];
        if (label) label->Free();
        delete label;
        label = nullptr;
        const int i = b.m_nTopRow + r;
        // The old label is already gone at this point, so rows past the end of the list stay
        // blank.
        if (!b.m_pShown || i >= b.m_nShownCount) continue;
        const BusinessTypeEntry& e = (*b.m_pShown)[static_cast<size_t>(i)];
        if (!e.record.IsNone())
            label = CreateTextItem(RowElement(this, r), CBusinessTypeList::EntryName(e), 0);
    }
    b.m_abButtonStates[1] = b.m_nTopRow < 1 ? 2 : 0;
    // Page down is open only if a row lies beyond this page: with 22 names and top row 11, 11 + 11
    // is not below 22, so it is unavailable.
    b.m_abButtonStates[2] = b.m_nTopRow + CBusinessTypeList::kRows < b.m_nShownCount ? 0 : 2;
}

void CGameScreen::OnBusinessTypeListClick() {
    CBusinessTypeList& b = m_BusinessTypeList;
    if (!b.m_bOpen) return;
    const int32_t c = m_nCommand;
    if (c >= kClose && c <= kPageDown) {
        uint8_t& state = b.m_abButtonStates[c - kClose];
        if (state == 2) return;
        // The button is only armed here; UpdateBusinessTypeList acts when the mouse button is let
        // go over it. Rows, in contrast, apply at once.
        state = 1;
        b.m_nButtonHeld = 1;
        b.m_nHeldButton = c - kClose;
        return;
    }
    if (c >= 792 && c <= 799) {
        const int cat = c - 792;
        if (cat == b.m_nCategory) return;
        if (b.m_nCategory >= 0 && b.m_nCategory < CBusinessTypeList::kCategories)
            b.m_abCategoryStates[b.m_nCategory] = 0;
        b.m_nCategory = cat;
        b.SelectCategory();
        RefreshBusinessTypeRows();
        return;
    }
    if (c >= kFirstRow && c <= kLastRow) {
        const int i = b.m_nTopRow + (c - kFirstRow);
        if (!b.m_pShown || i >= b.m_nShownCount) return;
        b.m_bSelectionValid = 1;
        b.m_nSelected = i;
        ApplyBusinessType();
    }
}

void CGameScreen::UpdateBusinessTypeList() {
    CBusinessTypeList& b = m_BusinessTypeList;
    if (!b.m_bOpen) return;
    const int32_t under = m_nCommand;
    const int rows = CBusinessTypeList::kRows;
    // Marks are worked out afresh on each call: 1 for the row under the cursor, then 2 for the
    // selected row, which wins if they are the same.
    for (int r = 0; r < rows; ++r)
        b.m_abRowMarks[r] = b.m_apRowLabels[r] && under == kFirstRow + r && m_bHover ? 1 : 0;
    if (b.m_bSelectionValid && b.m_nSelected >= b.m_nTopRow && b.m_nSelected <= b.m_nTopRow + 10)
        b.m_abRowMarks[b.m_nSelected - b.m_nTopRow] = 2;
    // Tested before the release below, so a button the cursor has left is disarmed and letting go
    // does nothing.
    if (b.m_nButtonHeld == 1 && under != kClose + b.m_nHeldButton) {
        for (uint8_t& s : b.m_abButtonStates)
            if (s == 1) s = 0;
        b.m_nButtonHeld = b.m_nHeldButton = -1;
    }
    const int count = b.m_nShownCount;
    if (!g_LeftButtonState && b.m_nButtonHeld == 1) {
        b.m_nButtonHeld = b.m_nHeldButton = -1;
        for (uint8_t& s : b.m_abButtonStates)
            if (s == 1) s = 0;
        if (under == kClose) return ShowBusinessTypeList(0);
        if (under == kPageUp) {
            b.m_nTopRow = std::max(0, b.m_nTopRow - rows);
            b.m_abButtonStates[1] = 0;
            RefreshBusinessTypeRows();
        } else if (under == kPageDown) {
            const int old = b.m_nTopRow;
            b.m_nTopRow = old + rows;
            // With 30 names and top row 11, 30 is below 33, so the top becomes 19 and the last
            // page is full. The result can't go negative, as page down is unavailable when no row
            // lies beyond the page.
            if (count < old + 2 * rows) b.m_nTopRow = count - rows;
            b.m_abButtonStates[2] = 0;
            RefreshBusinessTypeRows();
        }
    }
    const bool input = !KeyboardTaken || (b.m_pNameField && b.m_pNameField->HasKeyboard());
    // All four keys are polled before the input check, so a press made while another field has the
    // keyboard is taken and then ignored.
    const bool down = KeyPressed(0, 208), pageDown = KeyPressed(1, 209), up = KeyPressed(2, 200),
               pageUp = KeyPressed(3, 201);
    if (!input) return;
    if (down) {
        b.m_bSelectionValid = 1;
        if (b.m_nSelected < count - 1) ++b.m_nSelected;
        if (b.m_nSelected >= b.m_nTopRow + rows) {
            if (count < b.m_nTopRow + rows + 1)
                b.m_nTopRow = count - rows;
            else
                ++b.m_nTopRow;
            RefreshBusinessTypeRows();
        }
    }
    if (pageDown) {
        b.m_bSelectionValid = 1;
        const int old = b.m_nTopRow;
        // Unlike the page buttons, the paging keys move the selection too, onto the new top row.
        b.m_nTopRow = b.m_nSelected = old + rows;
        if (count < old + 2 * rows) {
            b.m_nTopRow = b.m_nSelected = count - rows;
            // A list shorter than a page can't scroll: with 5 names, 5 - 11 gives -6, so the top
            // returns to 0 and the selection goes to the last name, 4.
            if (b.m_nTopRow < 0) {
                b.m_nTopRow = 0;
                b.m_nSelected = count - 1;
            }
        }
        RefreshBusinessTypeRows();
    }
    if (up) {
        b.m_bSelectionValid = 1;
        if (b.m_nSelected > 0) --b.m_nSelected;
        // The page scrolls one row only when the selection leaves it at the top; otherwise just
        // the mark moves, on the next call.
        if (b.m_nSelected < b.m_nTopRow && b.m_nTopRow > 0) {
            --b.m_nTopRow;
            RefreshBusinessTypeRows();
        }
    }
    if (pageUp) {
        b.m_bSelectionValid = 1;
        // Near the start the step is cut short: from top row 4 both values become 0, not -7.
        b.m_nTopRow = b.m_nSelected = std::max(0, b.m_nTopRow - rows);
        RefreshBusinessTypeRows();
    }
}

// Limits the map targets to those the selected type can use, then checks a site already placed
// against them.
void CGameScreen::ApplyBusinessType() {
    CBusinessTypeList& b = m_BusinessTypeList;
    if (!b.m_pShown || b.m_nSelected < 0 || b.m_nSelected >= b.m_nShownCount) return;
    const BusinessTypeEntry& e = (*b.m_pShown)[static_cast<size_t>(b.m_nSelected)];
    COrderTargetOverlay& o = m_OrderOverlay;
    if (e.size == 1 || e.size == 3 || e.size == 8 || e.size == 9)
        o.ShowBusinessKind(e.size);
    else
        o.AllowAllTargets();
    // Illegal entries have size 1 and so pass through the branch above as well; the call for kind
    // 0 has to come after it.
    if (e.klass == 2) o.ShowBusinessKind(0);
    ShowChoiceTargets();
    if (!o.m_bBusinessSiteMissing) {
        // Tiles the new type can't use drop out of the site. If none remain, OnBusinessSiteChanged
        // asks for a location again; otherwise it updates the title and cost.
        o.m_SelectionGrid &= o.m_CandidateMask;
        OnBusinessSiteChanged();
    }
    SendPickerView(8192, 0, nullptr, e.size);
    ShowFrontChooser(0);
}
