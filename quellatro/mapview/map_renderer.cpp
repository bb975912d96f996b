// The region redraw of the map windows: each rectangle of the region is composed from fresh
// cell grids and copied to the back buffer under the world lock and the display lock; the hit
// rectangles and the cell owners tell the main map what lies under the mouse. Also the
// cut-away of the blocks in front of the view centre and the territory border codes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "city/city.h"
#include "host/display.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "mapview/map_renderer.h"
#include "shell/display_device.h"
#include "shell/fast_copy.h"
#include "shell/shell_globals.h"
#include "ui/window.h"

CMapPoint ScreenToMap(int32_t a, int32_t b, int32_t px, int32_t py, int32_t turned) {
    CMapPoint p;
    if (!turned) {
        p.x = (a + px) / 2 - (b + py) - 48;
        p.y = (a + px) / 2 + (b + py) + 48;
    } else {
        p.x = (a - px) / 2 - (b - py) + 144;
        p.y = (a - px) / 2 + (b - py) - 144;
    }
    return p;
}

void MapToScreen(int32_t a, int32_t b, int32_t mx, int32_t my, int32_t turned, int32_t* px, int32_t* py) {
    if (!turned) {
        *px = mx + my - a;
        *py = (my - mx) / 2 - 48 - b;
    } else {
        // The turned view shows every map coordinate negated.
        *px = a - (mx + my);
        *py = b - (my - mx) / 2 - 144;
    }
}

void MapRectStart(int32_t a, int32_t b, int32_t dx, int32_t dy, int32_t turned, int32_t* s, int32_t* r) {
    *s = turned ? a - dx : a + dx;
    *r = turned ? b - dy - 1 : b + dy - 1;
}

void ClearCompositionBuffer() {
    if (g_pCity && g_pCity->m_ScreenBuffer.m_pPixels)
        std::memset(g_pCity->m_ScreenBuffer.m_pPixels, 0, g_pCity->m_ScreenBuffer.m_nPixelBytes);
}

void city::FitCellBuffers() {
    if (!m_ScreenBuffer.m_pPixels || m_ScreenBuffer.m_nWidth != ScreenWidth || m_ScreenBuffer.m_nHeight != ScreenHeight)
        m_ScreenBuffer.Init();
}

namespace {

// Holds the world lock for the whole region; leaves it on every way out.
struct WorldHold {
    WorldHold() { WorldLock.enter(); }
    ~WorldHold() { WorldLock.leave(); }
    WorldHold(const WorldHold&) = delete;
    WorldHold& operator=(const WorldHold&) = delete;
};

// Copies h rows of w bytes of the composition buffer to the locked back buffer at (x, y).
void CopyRows(const uint8_t* from, int32_t stride, uint8_t* to, int32_t pitch, int32_t w, int32_t h) {
    auto copy = UseMmxCopies ? CopyBytesMMX : CopyBytesX86;
    for (int32_t row = 0; row < h; ++row)
        copy(to + static_cast<ptrdiff_t>(row) * pitch, from + static_cast<ptrdiff_t>(row) * stride,
             static_cast<uint32_t>(w));
}

}  // namespace

void city::RedrawMapRegion(int32_t a, int32_t b, int32_t windowX, int32_t windowY, int32_t viewWidth,
                           int32_t viewHeight, const CRegion* region, int32_t mainMap, int32_t turned) {
    FitCellBuffers();
    CMapRenderState& rs = m_Render;
    if (mainMap) {
        const size_t cells = static_cast<size_t>(m_ScreenBuffer.m_nRows) * m_ScreenBuffer.m_nColumns;
        std::fill(m_ScreenBuffer.m_pCells, m_ScreenBuffer.m_pCells + cells, nullptr);
        rs.m_HitRects.clear();
    }
    // The cut-away points: the view centre's column at the top margin (the middle in a city
    // view) and below the bottom edge.
    const int32_t half = viewWidth / 2;
    const int32_t m1 = mainMap ? viewHeight * m_MapInsets[0] / 100 : viewHeight / 2;
    const int32_t m2 = viewHeight + viewHeight * m_MapInsets[1] / 100;
    CMapPoint cut[4];
    cut[0] = ScreenToMap(a, b, half, m1, turned);
    cut[1] = ScreenToMap(a, b, half, m2, turned);
    if (mainMap) {
        cut[2] = {(cut[0].x + 3 * cut[1].x) >> 2, (cut[0].y + 3 * cut[1].y) >> 2};
        cut[3] = {(cut[1].x + cut[2].x) >> 1, (cut[1].y + cut[2].y) >> 1};
    }
    rs.m_P1 = cut[0], rs.m_P2 = cut[1], rs.m_Q3 = cut[2], rs.m_Q4 = cut[3];
    // The region's rectangles are a copy of our own, released on every way out.
    const std::vector<host::Rect> rects = region ? region->Rects() : std::vector<host::Rect>{};
    WorldHold world;
    const int32_t screenW = m_ScreenBuffer.m_nWidth, screenH = m_ScreenBuffer.m_nHeight;
    for (const host::Rect& given : rects) {
        const int32_t left = std::clamp(given.left, 0, screenW), right = std::clamp(given.right, 0, screenW);
        const int32_t top = std::clamp(given.top, 0, screenH), bottom = std::clamp(given.bottom, 0, screenH);
        const int32_t w = std::max(0, right - left), h = std::max(0, bottom - top);
        rs.m_ClipWidth = w;
        rs.m_ClipHeight = h;
        rs.m_ClipOffsetX = left - windowX;
        rs.m_ClipOffsetY = top - windowY;
        const int32_t cells = CellCount();
        std::fill(CellOwners(), CellOwners() + cells, nullptr);
        std::fill(CellStates(), CellStates() + cells, kCellUntouched);
        rs.m_CellPhaseX = rs.m_CellPhaseY = 0;
        int32_t s = 0, r = 0;
        MapRectStart(a, b, left - windowX, top - windowY, turned, &s, &r);
        DrawMapRect(s, r, w / 32 + 7, h / 32 + 5, turned, cut, mainMap);
        ClearUndrawnCells(w, h);

        CDisplayDevice* device = g_pDisplayDevice;
        host::Surface* back = device ? device->GetBackBuffer() : nullptr;
        if (!device || !back) return;
        device->lock.enter();
        host::LockedRect locked;
        if (back->lock(nullptr, locked) != host::DisplayResult::Ok) {
            device->lock.leave();
            return;
        }
        if (w > 0 && h > 0 && left + w <= static_cast<int32_t>(back->width()) &&
            top + h <= static_cast<int32_t>(back->height()))
            CopyRows(CompositionBuffer(), screenW, locked.bits + static_cast<ptrdiff_t>(top) * locked.pitch + left,
                     locked.pitch, w, h);
        back->unlock();
        if (mainMap) {
            // The rectangle's cells go into the window's grid where it is still empty. The
            // window grid lies in the phase of the view origin.
            const int32_t phaseX = turned ? ((-1 - a) & 31) : (a & 31);
            const int32_t phaseY = turned ? ((1 - b) & 15) : ((b - 1) & 15);
            const int32_t px = left - windowX + phaseX, py = top - windowY + phaseY;
            int32_t firstX = px / 32 + 1, firstY = py / 16 + 1;
            if (px % 32 == 0) --firstX;
            if (py % 16 == 0) --firstY;
            const int32_t columns = (w + 64) / 32, rows = (h + 32) / 16;
            const int32_t gridW = m_ScreenBuffer.m_nColumns, gridH = m_ScreenBuffer.m_nRows, stride = CellStride();
            void* const* owners = CellOwners();
            for (int32_t j = 0; j < rows; ++j) {
                const int32_t gy = firstY + j;
                if (gy < 0 || gy >= gridH || (j + 1) * stride > cells) continue;
                for (int32_t i = 0; i < columns && i < stride; ++i) {
                    const int32_t gx = firstX + i;
                    if (gx < 0 || gx >= gridW) continue;
                    void*& cell = m_ScreenBuffer.m_pCells[static_cast<size_t>(gy) * gridW + gx];
                    if (!cell) cell = owners[static_cast<size_t>(j) * stride + i];
                }
            }
        }
        device->lock.leave();
    }
}

void city::ClearUndrawnCells(int32_t width, int32_t height) {
    int32_t* states = CellStates();
    if (!states) return;
    const int32_t stride = CellStride(), cells = CellCount();
    const int32_t x0 = m_Render.m_CellPhaseX - 32, y0 = m_Render.m_CellPhaseY - 16;
    uint8_t* buffer = CompositionBuffer();
    const int32_t pitch = m_ScreenBuffer.m_nWidth;
    for (int32_t cy = 0; y0 + cy * 16 < height; ++cy)
        for (int32_t cx = 0; cx < stride && x0 + cx * 32 < width; ++cx) {
            const int32_t i = cy * stride + cx;
            if (i >= cells) return;
            if (states[i] != kCellUntouched) continue;
            states[i] = 0;
            const int32_t l = std::max(0, x0 + cx * 32), r = std::min(width, x0 + cx * 32 + 32);
            const int32_t t = std::max(0, y0 + cy * 16), bt = std::min(height, y0 + cy * 16 + 16);
            for (int32_t y = t; y < bt; ++y)
                if (l < r) std::memset(buffer + static_cast<ptrdiff_t>(y) * pitch + l, 0, static_cast<size_t>(r - l));
        }
}

void* city::FindHitObject(int32_t x, int32_t y) const {
    for (const CHitRect& h : m_Render.m_HitRects)
        if (x >= h.Left() && x < h.Left() + h.Width() && y >= h.Top() && y < h.Top() + h.Height()) return h.m_pObject;
    return nullptr;
}

void city::CollectHitObjects(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<void*>& list) const {
    list.clear();
    for (const CHitRect& h : m_Render.m_HitRects) {
        if (h.Left() < left || h.Top() <= top || h.Left() + h.Width() >= right || h.Top() + h.Height() >= bottom)
            continue;
        if (!list.empty() && list.back() == h.m_pObject) continue;
        list.push_back(h.m_pObject);
    }
}

int city::IsBlockCutAway(CMapTile* tile, int32_t turned, int32_t mainMap, int32_t* level) const {
    *level = 0;
    const int32_t cx = (tile->m_X - tile->m_X % 5) * 96 + 240, cy = (tile->m_Y - tile->m_Y % 5) * 96 + 240;
    const CMapRenderState& rs = m_Render;
    // The wedge above a point: normal view x at most and y at least the centre's.
    auto above = [&](const CMapPoint& p) { return turned ? (p.x >= cx && p.y <= cy) : (p.x <= cx && p.y >= cy); };
    int cut = 0;
    if (!m_MapDrawFlag) {
        cut = 1;
    } else if (mainMap) {
        const bool belowP2 = turned ? (rs.m_P2.x > cx && rs.m_P2.y < cy) : (rs.m_P2.x < cx && rs.m_P2.y > cy);
        cut = !above(rs.m_P1) && belowP2;
        if (cut) *level = above(rs.m_Q3) ? 0 : (above(rs.m_Q4) ? 1 : 2);
    } else {
        cut = turned ? (rs.m_P1.x < cx && rs.m_P1.y > cy) : (rs.m_P1.x > cx && rs.m_P1.y < cy);
    }
    const CMapCell* cell = tile->GetCell();
    if (!rs.m_AutoCutAway || (cell && cell->m_EffectCount) || tile->GetKind() == kTileStreet) cut = 0;
    return cut;
}

void city::UpdateTerritoryBorders() {
    CGangLeader* player = m_pPlayerGang;
    if (player) player->m_KnownTerritory.ClearAll();
    const int playerGang = PlayerGangNumber();
    const int bw = m_BlocksWide, bh = m_BlocksHigh;
    if (bw != 40 || bh != 32 || !m_ppCells) return;
    for (int g = 0; g < 4; ++g) {
        // A block counts for g with the block's territory byte of g and an inner tile of g
        // flagged by the player.
        auto territory = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= bw || y >= bh) return false;
            const CMapCell* cell = GetCell(x, y);
            return cell && cell->m_OwnedTiles[g] != 0;
        };
        auto counts = [&](int x, int y) {
            if (!territory(x, y)) return false;
            CMapCell* cell = GetCell(x, y);
            return cell && cell->AnyInnerTileOfGang(playerGang, g);
        };
        // The diagonal of an inner corner: neither g's territory nor such an inner tile.
        auto open = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= bw || y >= bh) return true;
            CMapCell* cell = GetCell(x, y);
            return !territory(x, y) && !(cell && cell->AnyInnerTileOfGang(playerGang, g));
        };
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                uint8_t code = 0;
                if (counts(x, y)) {
                    if (g != playerGang && player) player->m_KnownTerritory.SetBit(x, y);
                    code = 15;
                    const bool left = counts(x - 1, y), right = counts(x + 1, y);
                    const bool up = counts(x, y - 1), down = counts(x, y + 1);
                    if (left) code &= ~4;
                    if (right) code &= ~8;
                    if (up) code &= ~1;
                    if (down) code &= ~2;
                    if (up && left && open(x - 1, y - 1)) code |= 0x10;
                    if (down && left && open(x - 1, y + 1)) code |= 0x20;
                    if (up && right && open(x + 1, y - 1)) code |= 0x40;
                    if (down && right && open(x + 1, y + 1)) code |= 0x80;
                }
                m_Render.m_TerritoryBorders[g][y * bw + x] = code;
            }
    }
}
