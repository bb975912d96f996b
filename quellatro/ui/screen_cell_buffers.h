// The map views' screen-sized work buffers, one set inside the city: a grid of 32 x 16 cells
// over the screen (one 32-bit entry each, twice) and a byte per screen pixel, each block
// aligned to 16 bytes. The map renderer composes in the pixel block, keeps its cell states in
// block A and its cell owners in block B, and fills the cell grid with the objects under the
// main map's cells. Owners are objects, so block B and the cell grid hold one pointer a cell.
#pragma once

#include <cstdint>

class CScreenCellBuffers {
public:
    CScreenCellBuffers() = default;
    ~CScreenCellBuffers() { Free(); }
    CScreenCellBuffers(const CScreenCellBuffers&) = delete;
    CScreenCellBuffers& operator=(const CScreenCellBuffers&) = delete;

    /// Sizes the blocks for the display's screen, allocates and clears them.
    void Init();
    void Free();

    uint8_t m_nRows = 0;
    uint8_t m_nColumns = 0;
    uint8_t m_nSpare = 0;
    void** m_pCells = nullptr;  // owned
    uint8_t* m_pPixels = nullptr;  // owned
    uint8_t* m_pBlockA = nullptr;  // owned
    uint8_t* m_pBlockB = nullptr;  // owned
    uint8_t* m_pAlignedPixels = nullptr;
    uint8_t* m_pAlignedA = nullptr;
    uint8_t* m_pAlignedB = nullptr;
    /// The blocks' sizes in bytes, as allocated (block B: m_nOwnerBytes).
    uint32_t m_nPixelBytes = 0, m_nCellBytes = 0, m_nOwnerBytes = 0;
    /// The screen size the blocks were made for.
    uint16_t m_nWidth = 0, m_nHeight = 0;
};
