// The target picker of the order dialogs as far as the management screens draw and test it:
// whether it is open, its category and page, its button states and its eleven lines. The order
// dialogs' selection fills it.
#pragma once

#include <cstdint>

class CTextLabel;

class CTargetPicker {
public:
    struct Line {
        CTextLabel* label = nullptr;
        uint8_t state = 0;
        /// 0 the element's own colour.
        uint8_t colour = 0;
        uint8_t marks[2] = {};
    };

    uint8_t m_bOpen = 0;
    /// 0..3.
    int32_t m_nCategory = 0;
    /// Category 0: 0..7; categories 1 and 3: 0..6; category 2 has no pages.
    int32_t m_nPage = 0;
    uint8_t m_abChoiceStates[2] = {};
    uint8_t m_abCategoryStates[8] = {};
    uint8_t m_abPageStates[8] = {};
    /// Button 173.
    uint8_t m_bAllState = 0;
    uint8_t m_abScrollStates[2] = {};
    Line m_aLines[11];
    /// The categories that have candidates (bits 0..3), the list last built and whether it
    /// holds an entry, as the orders' own picker will keep them.
    uint32_t m_dwAvailable = 0;
    int32_t m_nBuiltList = -1;
    uint8_t m_bHasChoice = 0;
    int32_t m_nButtonRefreshes = 0;
    void RefreshButtons() { ++m_nButtonRefreshes; }
    int HasChoice() const { return m_bHasChoice; }
    void BuildList(int category) { m_nBuiltList = category; }
};
