// The isometric map renderer's state and geometry. The map windows hand the city their view
// origin, place, size and dirty region; the city composes each rectangle front to back in its
// screen cell buffers (the nearest picture first, later ones only fill what is still empty),
// keeps 32 x 16 pixel cell states so that covered cells are skipped, and copies the result to
// the back buffer. The city's operations are in map_renderer.cpp (region redraw, hit tests,
// cut-away, territory borders), draw_list.cpp (what is drawn, in which order) and
// map_blitters.cpp / object_sprites.cpp (the pictures).
#pragma once

#include <cstdint>
#include <vector>

/// A map point in sub-units (tile x 96 + sub-position).
struct CMapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

/// The visible part of a person's or vehicle's picture in the window's client coordinates.
struct CHitRect {
    uint32_t m_Corner = 0;  ///< x in the high 16 bits, y in the low 16 bits
    uint32_t m_Size = 0;    ///< width in the high 16 bits, height in the low 16 bits
    void* m_pObject = nullptr;

    int32_t Left() const { return static_cast<int16_t>(m_Corner >> 16); }
    int32_t Top() const { return static_cast<int16_t>(m_Corner & 0xFFFF); }
    int32_t Width() const { return static_cast<int32_t>(m_Size >> 16); }
    int32_t Height() const { return static_cast<int32_t>(m_Size & 0xFFFF); }
};

/// Cell states of the composition: untouched (stale pixels), claimed by a sprite and cleared,
/// partly covered (the count of pixels still empty), complete (0).
inline constexpr int32_t kCellUntouched = 512;
inline constexpr int32_t kCellClaimed = 511;

/// The owner of a cell that a person's or vehicle's picture covers: those are found through
/// the hit rectangles.
inline void* const kOwnerSprite = reinterpret_cast<void*>(~uintptr_t{0});

/// Records the draw list holds at most.
inline constexpr int kDrawListCapacity = 4095;

/// What the renderer keeps between its steps, inside the city.
struct CMapRenderState {
    /// Cut-away points of the current redraw: P1, P2 and the points 3/4 and 7/8 of the way.
    CMapPoint m_P1, m_P2, m_Q3, m_Q4;
    /// The offset of the cell grid (0..31, 0..15) in the current rectangle.
    int32_t m_CellPhaseX = 0, m_CellPhaseY = 0;
    /// The current rectangle's size and its offset from the window's client origin.
    int32_t m_ClipWidth = 0, m_ClipHeight = 0, m_ClipOffsetX = 0, m_ClipOffsetY = 0;
    /// The view sub-offsets the blitters subtract (set by the dispatch).
    int32_t m_SubX = 0, m_SubY = 0;
    /// The current rectangle belongs to the main map (cut-away by the main map's rules).
    int32_t m_MainMap = 0;
    /// The second building display switch: buildings in front of the view centre are cut.
    int32_t m_AutoCutAway = 1;
    /// Hit rectangles of the last main-map redraw, nearest first.
    std::vector<CHitRect> m_HitRects;
    /// Per gang, one border code per block (40 x 32, row by row).
    uint8_t m_TerritoryBorders[4][40 * 32] = {};
    /// Cells written by the blitters since the counters were cleared: whole plain copies and
    /// copies where the destination is 0 (for the benchmarks).
    uint64_t m_PlainCells = 0, m_ZeroCopyCells = 0;
};

/// The map point (sub-units) under a client pixel of a view whose top-left shows (a, b).
CMapPoint ScreenToMap(int32_t a, int32_t b, int32_t px, int32_t py, int32_t turned);
/// The client pixel of a map point in that view (the inverse of ScreenToMap).
void MapToScreen(int32_t a, int32_t b, int32_t mx, int32_t my, int32_t turned, int32_t* px, int32_t* py);

/// The start point (s, r) of the draw list of a rectangle whose corner lies (dx, dy) from the
/// window's client corner.
void MapRectStart(int32_t a, int32_t b, int32_t dx, int32_t dy, int32_t turned, int32_t* s, int32_t* r);

/// Zero-fills the whole composition buffer (the window manager's start).
void ClearCompositionBuffer();
