// One 32 x 32 location tile image: its pixels live in the tile reader's block, so the entry
// never frees them.
#pragma once

#include <cstdint>

class CLocationTile {
public:
    CLocationTile() = default;
    ~CLocationTile() {
        m_pPixels = nullptr;
        m_Kind = 0;
    }

    /// Splits the stored header word: kind in the high 3 bits, top count in the low 13.
    void SetHeader(uint16_t word) {
        m_Kind = static_cast<uint16_t>(word >> 13);
        m_TopCount = static_cast<uint16_t>(word & 0x1FFF);
    }

    const uint8_t* m_pPixels = nullptr;
    uint16_t m_Kind = 0;
    uint16_t m_TopCount = 0;
    uint16_t m_BottomCount = 0;
};
