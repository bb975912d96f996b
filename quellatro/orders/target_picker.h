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
};
