// A small stand-in for the week's newspaper as far as the management screens draw and test it:
// the states of its section tabs and page buttons, its pictures and portraits. The newspaper's
// composition replaces it.
#pragma once

#include <cstdint>

class CPortrait;

class CNewspaper {
public:
    /// The two sets of seven section tabs (the seventh of the first set: the front page).
    uint8_t m_abSectionTabs[2][7] = {};
    /// Buttons 108 (page back) and 109 (page on).
    uint8_t m_bPageBack = 2, m_bPageOn = 2;
    /// The state of the page's button picture.
    uint8_t m_bButtonPicture = 0;
    int32_t m_anFrames[2] = {};
    /// 1 or 2: which pair of pictures the front page shows.
    uint8_t m_bMarker = 0;
    CPortrait* m_pPortrait = nullptr;
    uint8_t m_bHasPictures = 0;
    CPortrait* m_apPictures[8] = {};
};
