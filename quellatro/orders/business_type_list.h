// The business type list of the set-up order: the business types of the city's economics
// tables in five categories, limited to those that fit the largest site the player has (and the
// illegal businesses only while a site for them exists), paged like the target picker with one
// level of choice. Also turns a chosen (type number, class) pair back into its record and size.
#pragma once

#include <cstdint>
#include <vector>

#include "map/plot.h"

class CTextLabel;
class CTextField;

/// Business type numbers are read by class: 2 illegal, 3 legal record, 6..10 the record start
/// of category 3, 5, 6, 7 or 4 plus the number.
struct BusinessTypeEntry {
    EconomicsRef record;
    int32_t type = 0;
    uint8_t klass = 0;
    uint8_t size = 0;
};

class CBusinessTypeList {
public:
    static constexpr int kCategories = 5;
    static constexpr int kRows = 11;

    ~CBusinessTypeList();

    /// Stores the limits and rebuilds the five lists.
    void SetLimits(int32_t sizeLimit, int32_t illegalAllowed);
    void Rebuild();
    /// Every category available, then the empty ones marked.
    void EnterDefaults();
    /// Resolves the category to its list; 0 when -1 finds none.
    int SelectCategory();
    int FindByName(int32_t window, const char* text);
    void GetSelection(int32_t* type, int32_t* klass) const;
    /// The record (an empty one for an unknown class) and the set-up size of a pair.
    static EconomicsRef GetRecord(int32_t type, int32_t klass);
    static int32_t GetSize(int32_t type, int32_t klass);
    /// The name of an entry's record ("" for none).
    static const char* EntryName(const BusinessTypeEntry& e);
    /// Frees the row labels.
    void FreeRows();

    std::vector<BusinessTypeEntry> m_aLists[kCategories];
    int32_t m_anCounts[kCategories] = {};
    int32_t m_anFill[kCategories] = {};
    uint8_t m_bOpen = 0;
    int32_t m_nCategory = -1;
    uint8_t m_abCategoryStates[kCategories] = {};
    /// Close (173), page up (174), page down (175).
    uint8_t m_abButtonStates[3] = {};
    CTextLabel* m_apRowLabels[kRows] = {};
    uint8_t m_abRowMarks[kRows] = {};
    int32_t m_nTopRow = 0;
    int32_t m_nSelected = 0;
    /// 1 while a button is held down, -1 none; which one is m_nHeldButton.
    int32_t m_nButtonHeld = -1;
    int32_t m_nHeldButton = -1;
    CTextField* m_pNameField = nullptr;
    uint8_t m_bSelectionValid = 0;
    const std::vector<BusinessTypeEntry>* m_pShown = nullptr;
    int32_t m_nShownCount = 0;
    int32_t m_nSizeLimit = 0;
    uint8_t m_bIllegalAllowed = 0;
};

/// The order of the lists: record names byte by byte unsigned, the shorter first.
int32_t CompareBusinessTypeNames(const void* a, const void* b, void* context);
