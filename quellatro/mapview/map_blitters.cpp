// The blitters of the map renderer: location tiles and sprite images into the composition
// buffer of the current rectangle, front to back. Each keeps the cell states and owners: a
// complete cell is never written again, an untouched one is written with a plain copy (which
// also clears its stale pixels) and only partly covered cells need the copy where the
// destination is 0. Also the placement of a location piece and the building blitter with its
// storeys, cut-away and damage pictures.
#include <algorithm>
#include <cstring>

#include "city/city.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/tile_effect.h"
#include "shell/fast_copy.h"

namespace {

using RowCopy = void* (*)(void*, const void*, uint32_t);

// The flag is read at each call and the result kept for a whole cell, so a blit chooses its copy
// routine once rather than for every row.
RowCopy PlainCopy() { return UseMmxCopies ? CopyBytesMMX : CopyBytesX86; }
RowCopy ZeroCopy() { return UseMmxCopies ? CopyWhereDestZeroMMX : CopyWhereDestZeroX86; }

// Floor division for cell indexes left of or above the rectangle.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The cut storeys of the inner tiles by view, x mod 5 and y mod 5 (1..3): added to the level.
constexpr int8_t kKeptStoreys[2][3][3] = {
    {{0, 1, 2}, {0, 0, 1}, {0, 0, 0}},  // normal: x mod 5 = 1, 2, 3; y mod 5 = 1, 2, 3
    {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}},  // turned
};

}  // namespace

namespace {

// The cell of a pixel of the rectangle in the current phase, -1 outside the grid.
struct CellGrid {
    // A state of 0 means complete and kCellUntouched means nothing drawn yet; any other value is
    // kCellUntouched less the pixel count of the first partial tile.
    int32_t* states;
    void** owners;
    int32_t stride, count, phaseX, phaseY;

    int32_t At(int32_t x, int32_t y) const {
        // The added 1 keeps column and row 0 for cells that begin left of or above the phase
        // origin. With phaseX 5, x = 5 gives column 1 and x = -27 gives column 0.
        const int32_t cx = FloorDiv(x - phaseX, 32) + 1, cy = FloorDiv(y - phaseY, 16) + 1;
        // The column needs its own upper check, since one past the stride would wrap into the next
        // row's first cell; a row that is too large is caught by the count below.
        if (cx < 0 || cy < 0 || cx >= stride) return -1;
        const int32_t i = cy * stride + cx;
        return i < count ? i : -1;
    }
};

CellGrid GridOf(const city& c) {
    return {c.CellStates(), c.CellOwners(), c.CellStride(), c.CellCount(), c.m_Render.m_CellPhaseX,
            c.m_Render.m_CellPhaseY};
}

}  // namespace

// Draws 32 x 16 pixels that fill their cell. The cell is looked up with the phase currently in
// m_Render, which this method does not set.
void city::BlitOpaqueHalfTile(int32_t x, int32_t y, const uint8_t* pixels, void* owner) {
    const int32_t w = m_Render.m_ClipWidth, h = m_Render.m_ClipHeight;
    if (x >= w || y >= h || x + 32 <= 0 || y + 16 <= 0) return;
    const CellGrid g = GridOf(*this);
    const int32_t i = g.At(x, y);
    if (i < 0 || g.states[i] == 0) return;
    const RowCopy copy = g.states[i] == kCellUntouched ? PlainCopy() : ZeroCopy();
    (g.states[i] == kCellUntouched ? m_Render.m_PlainCells : m_Render.m_ZeroCopyCells)++;
    // Clipping moves the source start too: at x = -8 the copy covers columns 0 to 23 and reads
    // each source row from byte 8.
    const int32_t x0 = std::max(0, x), x1 = std::min(w, x + 32), y0 = std::max(0, y), y1 = std::min(h, y + 16);
    uint8_t* buffer = CompositionBuffer();
    const int32_t pitch = m_ScreenBuffer.m_nWidth;
    for (int32_t row = y0; row < y1; ++row)
        copy(buffer + static_cast<ptrdiff_t>(row) * pitch + x0, pixels + (row - y) * 32 + (x0 - x),
             static_cast<uint32_t>(x1 - x0));
    // Drawing runs front to back, so the first owner recorded is the frontmost one and later tiles
    // must not replace it.
    if (!g.owners[i]) g.owners[i] = owner;
    g.states[i] = 0;
}

void city::BlitPartialTile(int32_t x, int32_t y, const uint8_t* pixels, int32_t topCount, int32_t bottomCount,
                           void* owner) {
    // The mask also works for negative positions (-27 & 31 is 5). Both halves lie 16 rows apart,
    // so one vertical phase serves them both.
    m_Render.m_CellPhaseX = x & 31;
    m_Render.m_CellPhaseY = y & 15;
    BlitPartialHalfTile(x, y, pixels, topCount, owner);
    BlitPartialHalfTile(x, y + 16, pixels + 512, bottomCount, owner);
}

void city::BlitPartialHalfTile(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, void* owner) {
    const int32_t w = m_Render.m_ClipWidth, h = m_Render.m_ClipHeight;
    if (x >= w || y >= h || x + 32 <= 0 || y + 16 <= 0) return;
    const CellGrid g = GridOf(*this);
    const int32_t i = g.At(x, y);
    if (i < 0 || g.states[i] == 0) return;
    const bool untouched = g.states[i] == kCellUntouched;
    const RowCopy copy = untouched ? PlainCopy() : ZeroCopy();
    (untouched ? m_Render.m_PlainCells : m_Render.m_ZeroCopyCells)++;
    const int32_t x0 = std::max(0, x), x1 = std::min(w, x + 32), y0 = std::max(0, y), y1 = std::min(h, y + 16);
    uint8_t* buffer = CompositionBuffer();
    const int32_t pitch = m_ScreenBuffer.m_nWidth;
    for (int32_t row = y0; row < y1; ++row)
        copy(buffer + static_cast<ptrdiff_t>(row) * pitch + x0, pixels + (row - y) * 32 + (x0 - x),
             static_cast<uint32_t>(x1 - x0));
    // Only the first partial tile lowers the state. A later one may overlap pixels already drawn,
    // so its count does not tell how many it added, and the cell stays on the zero-destination
    // copy.
    if (untouched) g.states[i] = kCellUntouched - std::clamp(count, 0, 512);
    // A half with no pixels leaves the cell untouched and unowned, so the next tile behind it
    // still gets the plain copy and can become the owner.
    if (!g.owners[i] && count != 0) g.owners[i] = owner;
}

// Zeroes the pixels only; the cell's state and owner stay as they are.
void city::ClearCell(int32_t x, int32_t y) {
    const int32_t w = m_Render.m_ClipWidth, h = m_Render.m_ClipHeight;
    const int32_t x0 = std::max(0, x), x1 = std::min(w, x + 32), y0 = std::max(0, y), y1 = std::min(h, y + 16);
    // Without this a negative width would become a huge size_t in memset. A cell above or below
    // the rectangle needs no such check, as its row loop runs zero times.
    if (x0 >= x1) return;
    uint8_t* buffer = CompositionBuffer();
    const int32_t pitch = m_ScreenBuffer.m_nWidth;
    for (int32_t row = y0; row < y1; ++row)
        std::memset(buffer + static_cast<ptrdiff_t>(row) * pitch + x0, 0, static_cast<size_t>(x1 - x0));
}

void city::DrawLocationTile(int32_t n, int32_t x, int32_t y, void* owner) {
    const int32_t w = m_Render.m_ClipWidth, h = m_Render.m_ClipHeight;
    if (x >= w || y >= h || x + 32 <= 0 || y + 32 <= 0) return;
    const CLocationTile* t = m_MapGraphics.GetLocationTile(n);
    if (!t || !t->m_pPixels) return;
    // Kind 4 takes the path that completes its cells, kind 1 the one that counts pixels; any other
    // kind draws nothing. The lower half starts at byte 512, after 16 rows of 32.
    if (t->m_Kind == 4) {
        BlitOpaqueHalfTile(x, y, t->m_pPixels, owner);
        BlitOpaqueHalfTile(x, y + 16, t->m_pPixels + 512, owner);
    } else if (t->m_Kind == 1) {
        BlitPartialTile(x, y, t->m_pPixels, t->m_TopCount, t->m_BottomCount, owner);
    }
}

// Walks one of the piece's four grids column by column. The anchor cell (column, row) is the
// bottom of the first column, and raise lifts the whole piece by that many rows.
void city::PlacePiece(int32_t piece, int32_t grid, int32_t column, int32_t row, int32_t raise, int32_t sx, int32_t sy,
                      int32_t columns, int32_t rows, void* owner) {
    const CLocationPiece* p = m_MapGraphics.GetPiece(piece);
    if (!p || grid < 0 || grid > 3) return;
    const CStaggeredGrid& g = p->m_Grids[grid];
    const int32_t t = g.m_RowLength;
    for (int32_t j = 0; j < g.m_RowCount; ++j) {
        const int32_t X = column + j;
        if (X < 0) continue;
        if (X >= columns) break;
        const int32_t x = X * 32 - sx;
        // With row 10, length 3 and raise 2 a column starts at row 6 and ends at 8. Odd map
        // columns are drawn 16 pixels higher, so from an odd anchor the odd grid columns land on
        // even map columns and lose that lift; going one row up (32 pixels) restores the same
        // 16-pixel step as from an even anchor.
        const int32_t first = row - t + 1 - raise - (((column & 1) && (j & 1)) ? 1 : 0);
        const int32_t cells = g.RowCells(j);
        const int32_t* values = g.m_Rows ? g.m_Rows[j] : nullptr;
        if (!values) continue;
        for (int32_t k = 0; k < cells; ++k) {
            const int32_t R = first + k;
            // Row -1 is let through, and DrawLocationTile drops the tile if it lies outside the
            // rectangle.
            if (R < -1) continue;
            if (R >= rows) break;
            const int32_t y = R * 32 - sy - ((X & 1) ? 16 : 0);
            DrawLocationTile(values[k], x, y, owner);
        }
    }
}

// Settles first which layers a cut-away block keeps and which damage picture applies, then draws
// from the top layer down, because whatever is drawn first stays in front.
void city::DrawBuildingTile(CMapTile* tile, int32_t column, int32_t row, int32_t sx, int32_t sy, int32_t turned,
                            int32_t mainMap, int32_t columns, int32_t rows) {
    const CTileGraphic* graphic = tile->GetGraphics();
    if (!graphic) return;
    const int32_t n = graphic->GetLayerCount();
    const uint8_t kind = tile->GetKind();
    int32_t level = 0;
    const int cut = IsBlockCutAway(tile, turned, mainMap, &level);
    const int32_t bx = tile->m_X % 5, by = tile->m_Y % 5;
    const bool inner = bx >= 1 && bx <= 3 && by >= 1 && by <= 3;

    // Layers kept, and the piece drawn in place of the top one kept.
    int32_t kept = n;
    int32_t replaced = -1, replacement = -1;
    if (cut) {
        int32_t l = 1;
        if (inner) l = m_MapDrawFlag ? level + kKeptStoreys[turned ? 1 : 0][bx - 1][by - 1] : 0;
        if (n < 2) {
            CMunicipalBuilding* municipal = kind == kTileMunicipal ? dynamic_cast<CMunicipalBuilding*>(tile) : nullptr;
            const bool whole = ((kind == kTileAlley || tile->m_Spare != 255) && l != 0) ||
                               (municipal && municipal->GetSubType() == 10);
            // A single-layer tile has no storeys to remove, so only its ground piece can be
            // exchanged, and only on inner tiles that need not stay whole.
            if (!whole && inner && graphic->m_GroundCut != -1) replaced = 0, replacement = graphic->m_GroundCut;
            l = 1;
        } else {
            // The limit n - 2 means the top layer is always dropped. With n = 5 and l = 3, layer 3
            // is drawn as the upper cut piece and layers 0 to 3 are kept; with n = 2, l becomes 0
            // and the ground cut piece is used.
            l = std::min(l, n - 2);
            const int16_t piece = l > 0 ? graphic->m_UpperCut : graphic->m_GroundCut;
            // A cut piece of -1 means there is none, so the layer keeps its own piece.
            if (piece != -1) replaced = l, replacement = piece;
            ++l;
        }
        kept = std::min(n, l);
    }
    // A block cut down to its ground layer gets neither overlays nor the extra damage pictures
    // below.
    const bool oneLayer = cut && kept == 1;

    int32_t damage = 0;
    if (kind >= kTilePlot && kind <= kTileCityLimit)
        if (auto* plot = PlotOf(tile); plot && plot->IsShowingDamage()) {
            const int32_t d = plot->GetDamageLevel();
            if (d == 1 || d == 2) damage = d;
        }
    const int32_t viewGrid = turned ? 1 : 0;
    for (int32_t i = kept - 1; i >= 0; --i) {
        const int32_t raise = static_cast<size_t>(i) < graphic->m_Raises.size() ? graphic->m_Raises[static_cast<size_t>(i)] : 0;
        // The overlay goes in before its layer so that it ends up in front of it. The choice
        // depends on the full count n, not on the kept layers: with n = 5, layer 0 takes special
        // piece 0, layers 1 and 2 take 1, layer 3 takes 2 and the top layer none.
        if (!oneLayer && (graphic->m_OverlayMask >> i) & 1) {
            int32_t special = -1;
            if (i == 0)
                special = 0;
            else if (i <= n - 3)
                special = 1;
            else if (i == n - 2)
                special = 2;
            if (special >= 0)
                PlacePiece(m_MapGraphics.m_SpecialPieces[special], 0, column, row, raise, sx, sy, columns, rows, tile);
        }
        const int32_t piece = i == replaced ? replacement : graphic->m_Pieces[static_cast<size_t>(i)];
        // Grids 0 and 1 are the two views; damage levels 1 and 2 select grids 2 and 3 for the
        // ground layer whichever way the view is turned.
        const int32_t grid = (i == 0 && damage) ? damage + 1 : viewGrid;
        PlacePiece(piece, grid, column, row, raise, sx, sy, columns, rows, tile);
    }
    if (damage && !oneLayer) {
        if (damage == 2) {
            CMapObject* o = nullptr;
            // These effects come after the layers, so they show only where the building left
            // pixels open, yet before the last special piece, which lies behind them.
            for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o))
                if (const auto* e = o->m_Kind == 4 ? dynamic_cast<CTileEffect*>(o) : nullptr; e && !e->m_Facing)
                    DrawObjectSprite(o, column, row, o->m_Pos.m_X, o->m_Pos.m_Y, sx, sy, turned);
        }
        PlacePiece(m_MapGraphics.m_SpecialPieces[3], 0, column, row, 0, sx, sy, columns, rows, tile);
    }
}
