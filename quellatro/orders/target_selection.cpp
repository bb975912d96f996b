// The target picker's selection: which modes, categories and sub-choices are offered under a
// filter, the automatic choice of a missing one, the shown (filtered) list and the name search.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "map/entity.h"
#include "orders/target_picker.h"
#include "screens/game_screen.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// The number of sub-choices of each category, by mode (mode 1 category 7: the crew bases).
constexpr int8_t kSubChoices[4][8] = {
    {7, 3, 1, 7, 4, 1, 4, 3}, {8, 8, 8, 6, 7, 7, 7, 4}, {1, 1, 0, 0, 0, 0, 0, 0}, {6, 3, 7, 4, 1, 4, 3, 0}};
// Running sums of the mode 0 row above: 0, then 7, then 7 + 3 = 10, and so on. The last category
// starts at 27 and holds three lists, so persons by category take lists 0 to 29. A changed
// sub-choice count shifts each later entry.
constexpr int8_t kPersonFirst[8] = {0, 7, 10, 11, 18, 22, 23, 27};
// Lists 30 and 31 belong to mode 2, so these start at 32. The last one ends at 59, just below the
// premises lists that start at 60.
constexpr int8_t kBribedFirst[7] = {32, 38, 41, 48, 52, 53, 57};
// A -1 marks a category whose row in kSubChoices is too short to offer this sub-choice, so ListOf
// rejects the index before it reads the entry.
constexpr int kRunByPlayer[7] = {102, 104, 106, -1, 108, 109, 110};
constexpr int kOwnedByPlayer[7] = {103, 105, 107, -1, -1, -1, -1};
// The premises filter bit of each sub-choice: all, gang 0..3, nobody's, run, owned.
constexpr uint8_t kPremisesBit[8] = {0x01, 0x08, 0x10, 0x20, 0x40, 0x80, 0x02, 0x04};

// Out-of-range arguments give 0, so loops over the sub-choices simply don't run and ListOf answers
// -1.
int SubCount(int mode, int category) {
    return mode >= 0 && mode <= 3 && category >= 0 && category <= 7 ? kSubChoices[mode][category] : 0;
}

bool IdBefore(const TargetPerson& a, const TargetPerson& b) {
    return a.id < b.id;
}

// Compares at most n characters as unsigned bytes, case-sensitively. A name that ends before the
// text does sorts first, because its terminating 0 is the smaller byte.
int ComparePrefix(const char* name, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(name[i]), b = static_cast<unsigned char>(text[i]);
        if (a != b) return a < b ? -1 : 1;
        if (!a) return 0;
    }
    return 0;
}

}  // namespace

// Maps a choice to one list number shared by all modes, or -1 when there is no such choice. Mode
// 1, category 2, sub-choice 3 gives 60 + 12 + 3 = 75, while sub-choice 6 of that category comes
// from the table and gives 106.
int CTargetPicker::ListOf(int mode, int category, int subChoice) {
    if (subChoice < 0 || subChoice >= SubCount(mode, category)) return -1;
    switch (mode) {
        case 0:
            return kPersonFirst[category] + subChoice;
        case 1:
            if (category == 7) return 111 + subChoice;
            if (subChoice <= 5) return 60 + 6 * category + subChoice;
            return subChoice == 6 ? kRunByPlayer[category] : kOwnedByPlayer[category];
        case 2:
            return 30 + category;
        case 3:
            return kBribedFirst[category] + subChoice;
        default:
            return -1;
    }
}

// Filters ----------------------------------------------------------------------------------

void CTargetPicker::SetFilter(const uint8_t filter[16], CEntity* const* allowed, int32_t count) {
    // Byte 0 holds the mode bits, bytes 1 to 8 the person categories and bytes 9 to 15 the
    // premises categories 0 to 6.
    std::memcpy(m_abFilter, filter, 16);
    m_Allowed.clear();
    // A null pointer means no restriction, while a given but empty list hides everybody once
    // ShowPersons applies it. The flag keeps the two apart, since m_Allowed is empty in both
    // cases.
    m_bAllowedGiven = allowed ? 1 : 0;
    for (int32_t i = 0; allowed && i < count; ++i)
        if (allowed[i]) m_Allowed.push_back({allowed[i], allowed[i]->m_Id});
    // AllowedHas does a binary search with the same comparison, so the list must stay sorted by
    // id.
    std::sort(m_Allowed.begin(), m_Allowed.end(), IdBefore);
    m_abModeStates[0] = (filter[0] & 1) ? 0 : 2;
    m_abModeStates[1] = (filter[0] & 2) ? 0 : 2;
}

void CTargetPicker::ClearFilter() {
    std::fill(std::begin(m_abFilter), std::end(m_abFilter), 255);
    m_abFilter[0] = 31;
    m_Allowed.clear();
    m_bAllowedGiven = 0;
    m_abModeStates[0] = m_abModeStates[1] = 0;
}

void CTargetPicker::NarrowFilter(CEntity* const* persons, int32_t count, const CBitGrid* area,
                                 uint8_t filter[16]) {
    // Works on the caller's filter, not on m_abFilter. Bits of bytes 1 to 15 are only ever cleared
    // here: a person bit survives if its list contains one of the given persons, a premises bit if
    // its grid overlaps the area.
    std::vector<int32_t> ids;
    for (int32_t i = 0; persons && i < count; ++i)
        if (persons[i]) ids.push_back(persons[i]->m_Id);
    std::sort(ids.begin(), ids.end());
    auto anyInSet = [&](int list) {
        for (const TargetPerson& p : m_aPersonLists[list])
            if (std::binary_search(ids.begin(), ids.end(), p.id)) return true;
        return false;
    };
    for (int c = 0; c < 8; ++c) {
        uint8_t& b = filter[1 + c];
        if (ids.empty()) {
            b = 0;
            continue;
        }
        // Goes through all eight bits rather than the category's own count, so bits without a
        // sub-choice are cleared too. Category 1 has three, so 0xFF can leave at most 0x07.
        for (int k = 0; k < 8; ++k) {
            const int list = ListOf(0, c, k);
            if ((b >> k) & 1)
                if (list < 0 || !anyInSet(list)) b = static_cast<uint8_t>(b & ~(1u << k));
        }
    }
    // The crew bases, category 7, have no filter byte: 9 + 7 would be index 16, past the end of
    // the array.
    for (int c = 0; c < 7; ++c) {
        uint8_t& b = filter[9 + c];
        for (int k = 0; k < 8; ++k) {
            // Premises bits don't follow the sub-choice order, hence the table: sub-choice 1 is
            // bit 0x08 and sub-choice 6 is bit 0x02.
            const uint8_t bit = kPremisesBit[k];
            if (!(b & bit)) continue;
            const CBitGrid* grid = TileGrid(ListOf(1, c, k));
            if (!grid || !area || !grid->Overlaps(*area)) b = static_cast<uint8_t>(b & ~bit);
        }
    }
    // Byte 0 is rebuilt from what is left, so a mode whose bytes are all zero loses its bit, and
    // bits above the lowest two are dropped.
    bool persons0 = false, premises = false;
    for (int i = 1; i <= 8; ++i) persons0 = persons0 || filter[i];
    for (int i = 9; i <= 15; ++i) premises = premises || filter[i];
    filter[0] = static_cast<uint8_t>((persons0 ? 1 : 0) | (premises ? 2 : 0));
}

// Modes ------------------------------------------------------------------------------------

void CTargetPicker::EnterPersonMode() {
    m_nMode = 0;
    // In the state arrays 0 is open to choice, 1 is chosen and 2 is unavailable. Categories start
    // unavailable, and one sub-choice that passes the filter and has a non-empty list opens its
    // category.
    std::fill(std::begin(m_abCategoryStates), std::end(m_abCategoryStates), 2);
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < SubCount(0, c); ++k) {
            const bool bit = c == 2 ? m_abFilter[3] != 0 : ((m_abFilter[1 + c] >> k) & 1) != 0;
            if (bit && Count(ListOf(0, c, k)) > 0) m_abCategoryStates[c] = 0;
        }
}

void CTargetPicker::EnterPremisesMode() {
    m_nMode = 1;
    std::fill(std::begin(m_abCategoryStates), std::end(m_abCategoryStates), 2);
    // Category 7 is left at 2, so the crew bases are never opened here.
    for (int c = 0; c < 7; ++c)
        for (int k = 0; k < SubCount(1, c); ++k)
            if ((m_abFilter[9 + c] & kPremisesBit[k]) && Count(ListOf(1, c, k)) > 0)
                m_abCategoryStates[c] = 0;
}

void CTargetPicker::EnterOwnMode() {
    // The filter plays no part in this mode: a category is open whenever its list has entries.
    m_nMode = 2;
    std::fill(std::begin(m_abCategoryStates), std::end(m_abCategoryStates), 0);
    if (Count(30) == 0) m_abCategoryStates[0] = 2;
    if (Count(31) == 0) m_abCategoryStates[1] = 2;
}

void CTargetPicker::EnterBribedMode() {
    m_nMode = 3;
    std::fill(std::begin(m_abCategoryStates), std::end(m_abCategoryStates), 0);
    for (int c = 0; c < 7; ++c) {
        bool any = false;
        for (int k = 0; k < SubCount(3, c); ++k) any = any || Count(ListOf(3, c, k)) > 0;
        if (!any) m_abCategoryStates[c] = 2;
    }
}

void CTargetPicker::ChooseModes() {
    // Each Enter method called below overwrites m_nMode and the category states, so the mode is
    // kept here and entered again at the end.
    const int mode = m_nMode;
    std::fill(std::begin(m_abModeStates), std::end(m_abModeStates), 0);
    static const int kCategories[4] = {8, 7, 2, 7};
    for (int m = 0; m < 4; ++m) {
        if (m == 0)
            EnterPersonMode();
        else if (m == 1)
            EnterPremisesMode();
        else if (m == 2)
            EnterOwnMode();
        else
            EnterBribedMode();
        bool all = true;
        for (int c = 0; c < kCategories[m]; ++c) all = all && m_abCategoryStates[c] == 2;
        if (all) m_abModeStates[m] = 2;
    }
    // Only the two modes the filter governs count here. Entries in modes 2 or 3 don't change the
    // answer.
    m_bNothingToChoose = m_abModeStates[0] == 2 && m_abModeStates[1] == 2 ? 2 : 0;
    if (mode == 0)
        EnterPersonMode();
    else if (mode == 1)
        EnterPremisesMode();
    else if (mode == 2)
        EnterOwnMode();
    else
        EnterBribedMode();
}

// Selecting --------------------------------------------------------------------------------

int CTargetPicker::SelectInMode(int mode) {
    // Premises mode has an eighth category, the crew bases, but it is left out of the automatic
    // choice.
    const int autoCategories = mode == 0 ? 8 : mode == 2 ? 2 : 7;
    // Runs at most twice: a category of -1 is replaced by the first open one, and the second pass
    // then works with it. The category states must already be those of this mode, filled by its
    // Enter method.
    for (;;) {
        if (mode != 1) m_Highlight.ClearAll();
        if (m_pNameField) {
            m_pNameField->SetText("");
            m_bSelectionValid = 0;
        }
        m_nTopRow = m_nSelected = 0;
        std::fill(std::begin(m_abSubChoiceStates), std::end(m_abSubChoiceStates), 2);
        if (m_nCategory == -1) {
            m_nSubChoice = -1;
            int found = -1;
            for (int c = 0; c < autoCategories && found < 0; ++c)
                if (m_abCategoryStates[c] == 0) found = c;
            // Returning 0 means nothing could be chosen. The shown list keeps its former content,
            // though the top row and selection are already back at 0.
            if (found < 0) return 0;
            m_nCategory = found;
            continue;
        }
        const int c = m_nCategory;
        // An index out of range still counts as a selection and returns 1, with an empty list on
        // show.
        auto showEmpty = [&] {
            if (mode == 1) {
                ShowPremises(nullptr, 0);
                m_pShownGrid = nullptr;
            } else {
                ShowPersons(nullptr, 0);
            }
            return 1;
        };
        auto show = [&](int list) {
            // List numbers from kPersonLists on are premises lists, whose own array starts again
            // at 0.
            if (list >= kPersonLists) {
                const auto& l = m_aPremisesLists[list - kPersonLists];
                m_pShownGrid = TileGrid(list);
                ShowPremises(l.data(), static_cast<int32_t>(l.size()));
            } else {
                const auto& l = m_aPersonLists[list];
                ShowPersons(l.data(), static_cast<int32_t>(l.size()));
            }
            return 1;
        };
        if (c < 0 || c >= (mode == 3 ? 7 : mode == 2 ? 2 : 8)) return showEmpty();
        if (mode == 2) {
            m_abCategoryStates[c] = 1;
            return show(30 + c);
        }
        // Crew bases are handled before the filter is read, as they have no byte in it. They get
        // no automatic sub-choice either, so -1 shows an empty list.
        if (mode == 1 && c == 7) {
            const int list = ListOf(1, 7, m_nSubChoice);
            return list < 0 ? showEmpty() : show(list);
        }
        m_abCategoryStates[c] = 1;
        const int n = SubCount(mode, c);
        for (int k = 0; k < n; ++k) {
            const int list = ListOf(mode, c, k);
            bool bit = true;
            if (mode == 0) bit = ((m_abFilter[1 + c] >> k) & 1) != 0;
            if (mode == 1) bit = (m_abFilter[9 + c] & kPremisesBit[k]) != 0;
            m_abSubChoiceStates[k] = Count(list) > 0 && bit ? 0 : 2;
        }
        // A sub-choice of -1 asks for the first open one. One set beforehand is kept even if the
        // loop above marked it unavailable.
        if (m_nSubChoice == -1) {
            for (int k = 0; k < n && m_nSubChoice < 0; ++k)
                if (m_abSubChoiceStates[k] == 0) m_nSubChoice = k;
            if (m_nSubChoice < 0) return 0;
        } else if (m_nSubChoice < 0 || m_nSubChoice >= n) {
            return showEmpty();
        }
        m_abSubChoiceStates[m_nSubChoice] = 1;
        return show(ListOf(mode, c, m_nSubChoice));
    }
}

// These wrappers leave m_nMode alone, so the matching Enter method has to run first.
int CTargetPicker::SelectPersonList() {
    return SelectInMode(0);
}
int CTargetPicker::SelectPremisesList() {
    return SelectInMode(1);
}
int CTargetPicker::SelectOwnList() {
    return SelectInMode(2);
}
int CTargetPicker::SelectBribedList() {
    return SelectInMode(3);
}
int CTargetPicker::SelectCurrentMode() {
    return SelectInMode(m_nMode);
}

// Shown lists ------------------------------------------------------------------------------

bool CTargetPicker::AllowedHas(const TargetPerson& p) const {
    return std::binary_search(m_Allowed.begin(), m_Allowed.end(), p, IdBefore);
}

void CTargetPicker::ShowPersons(const TargetPerson* list, int32_t count) {
    m_ShownPersons.clear();
    // The allowed list applies only while an order is being given. At other times the whole list
    // is shown.
    const bool restrict = m_pScreen && m_pScreen->m_OrderOverlay.m_bGivingOrder && m_bAllowedGiven;
    for (int32_t i = 0; list && i < count; ++i)
        if (!restrict || AllowedHas(list[i])) m_ShownPersons.push_back(list[i]);
    m_nShownCount = static_cast<int32_t>(m_ShownPersons.size());
}

// Null means premises are not limited by area. The dialog's grid goes before the candidate mask
// when both conditions hold.
const CBitGrid* CTargetPicker::ShowArea() const {
    if (!m_pScreen) return nullptr;
    const COrderTargetOverlay& o = m_pScreen->m_OrderOverlay;
    if (m_pScreen->m_nLeftMode == 8 && m_pScreen->m_nOpenSubPage == 1) return &o.m_DialogGrid;
    return o.m_bGivingOrder ? &o.m_CandidateMask : nullptr;
}

void CTargetPicker::ShowPremises(CMapTile* const* list, int32_t count) {
    m_ShownPremises.clear();
    const CBitGrid* area = ShowArea();
    for (int32_t i = 0; list && i < count; ++i) {
        CMapTile* t = list[i];
        if (!t || (area && !area->TestBit(t->m_X, t->m_Y))) continue;
        // One row per name, however many tiles carry it.
        if (!m_ShownPremises.empty() && ComparePremisesNames(&m_ShownPremises.back(), &t, this) == 0)
            continue;
        // The name is compared with the last row kept only, so tiles of one name must be
        // neighbours in the list. The first of them inside the area stands for the rest.
        m_ShownPremises.push_back(t);
    }
    m_nShownPremisesCount = static_cast<int32_t>(m_ShownPremises.size());
}

// Rows hold ids, not pointers, and the city is asked on each call. Callers must expect null for a
// bad index, a missing city or an object that is not a CEntity.
CEntity* CTargetPicker::ShownPerson(int index) const {
    if (index < 0 || index >= static_cast<int>(m_ShownPersons.size()) || !g_pCity) return nullptr;
    return dynamic_cast<CEntity*>(g_pCity->FindObjectById(m_ShownPersons[static_cast<size_t>(index)].id));
}

CMapTile* CTargetPicker::ShownPremises(int index) const {
    if (index < 0 || index >= static_cast<int>(m_ShownPremises.size())) return nullptr;
    return m_ShownPremises[static_cast<size_t>(index)];
}

// Name entry and the picked premises -------------------------------------------------------

int CTargetPicker::FindByName(int32_t window, const char* text) {
    if (!m_pNameField || window != FindWindowIndex(m_pNameField)) return 0;
    char typed[64];
    std::snprintf(typed, sizeof typed, "%s", text ? text : "");
    // Trailing spaces are dropped so that "Ann " still finds "Ann", but the first character stays
    // even if it is a space.
    size_t n = std::strlen(typed);
    while (n > 1 && typed[n - 1] == ' ') typed[--n] = 0;
    const int32_t count = ShownCount();
    if (n == 0 || count == 0) {
        m_bSelectionValid = 0;
        return 0;
    }
    // One buffer serves each person's name, so a result of nameAt holds only until the next call.
    char name[200];
    auto nameAt = [&](int i) -> const char* {
        if (m_nMode == 1) return PremisesName(ShownPremises(i));
        CEntity* p = ShownPerson(i);
        const char* s = p ? p->GetSurname() : nullptr;
        const char* f = p ? p->GetFirstName() : nullptr;
        std::snprintf(name, sizeof name, "%s %s", s ? s : "", f ? f : "");
        return name;
    };
    // The binary search relies on the shown list being in the byte order of these names, surname
    // first for persons. It may hit any of several matches, so the loop after it steps back to the
    // first.
    int lo = 0, hi = count - 1, m = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = ComparePrefix(nameAt(mid), typed, n);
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
    while (m > 0 && ComparePrefix(nameAt(m - 1), typed, n) == 0) --m;
    m_nTopRow = m_nSelected = m;
    // Near the end the list is scrolled so that the last page stays full, and a list shorter than
    // a page starts at 0. Either way m - m_nTopRow stays below kRows, which the row mark needs.
    if (count < m + kRows) m_nTopRow = count - kRows;
    if (m_nTopRow < 0) m_nTopRow = 0;
    m_bSelectionValid = 1;
    m_abRowMarks[m - m_nTopRow] = 2;
    return 1;
}

void CTargetPicker::GetSelectedPremises(int* category, EconomicsRef* record) {
    CMapTile* t = ShownPremises(m_nSelected < 1 ? 0 : m_nSelected);
    if (category) *category = t ? t->GetCategory() : -1;
    if (!record) return;
    *record = {};
    auto* plot = PlotOf(t);
    // The category is reported even without a valid selection, but the record then stays empty.
    if (m_bSelectionValid && plot) *record = plot->GetEconomicsRecord();
}
