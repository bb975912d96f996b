// The screen cell buffers.
#include "ui/screen_cell_buffers.h"

#include <cstring>

#include "shell/shell_globals.h"

namespace {

// Allocates the zeroed work blocks for the current screen and sets a 16-byte aligned pointer into
// each. Init frees the old set first, so it can run again. Aligning moves a pointer on by 1 to 16
// bytes (0x1000 and 0x1008 both give 0x1010), which the spare bytes in each block's size allow
// for.
uint8_t* Align16(uint8_t* p) {
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 16) & ~static_cast<uintptr_t>(15));
}

}  // namespace

void CScreenCellBuffers::Init() {
    Free();
    const uint32_t w = ScreenWidth, h = ScreenHeight;
    m_nRows = static_cast<uint8_t>((h + 32) / 16);
    m_nColumns = static_cast<uint8_t>((w + 32) / 32);
    m_nSpare = 0;
    m_nWidth = static_cast<uint16_t>(w);
    m_nHeight = static_cast<uint16_t>(h);
    m_pCells = new void*[static_cast<size_t>(m_nRows) * m_nColumns]();
    m_nPixelBytes = w * h + 16;
    // A cell covers 32 x 16 = 512 pixels, so 640 x 480 gives 512 * 672 / 512 = 672 entries.
    m_nCellBytes = (h + 32) * (w + 32) / 512 * 4 + 64;
    m_nOwnerBytes = (h + 32) * (w + 32) / 512 * static_cast<uint32_t>(sizeof(void*)) + 64;
    m_pPixels = new uint8_t[m_nPixelBytes]();
    m_pBlockA = new uint8_t[m_nCellBytes]();
    m_pBlockB = new uint8_t[m_nOwnerBytes]();
    m_pAlignedPixels = Align16(m_pPixels);
    m_pAlignedA = Align16(m_pBlockA);
    m_pAlignedB = Align16(m_pBlockB);
}

void CScreenCellBuffers::Free() {
    delete[] m_pCells;
    delete[] m_pPixels;
    delete[] m_pBlockA;
    delete[] m_pBlockB;
    m_pCells = nullptr;
    m_pPixels = m_pBlockA = m_pBlockB = nullptr;
    m_nWidth = m_nHeight = 0;
    m_pAlignedPixels = m_pAlignedA = m_pAlignedB = nullptr;
}
