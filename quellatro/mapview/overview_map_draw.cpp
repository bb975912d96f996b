// The overview map's drawing: block pictures with the overlays of the view flags and their
// eco overlays, the low borders around the map, headquarters frames, territory borders and
// marks; then the drag, the centring rectangle, the legend, the label, the frame and the
// title-bar states.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "map/plot.h"
#include "map/premises.h"
#include "mapview/main_map_window.h"
#include "mapview/overview_map_window.h"
#include "mapview/topdown_pieces.h"
#include "net/net_session.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/list_window.h"
#include "ui/window_manager.h"

using topdown::FloorDiv;

namespace {

// The low border picture of a cell outside the map; -1 for a plain black cell.
int32_t LowBorder(int32_t column, int32_t row, int32_t wide, int32_t high) {
    // The map is edged by one ring of border cells: band 0 is the row above it, 1 the rows beside
    // it, 2 the row below, and anything further out gets -1. On a map 10 wide and 8 high, cell
    // (-1, -1) gives picture 4, (10, 8) gives 7, (3, 8) gives 3 and (3, 9) gives -1.
    const int32_t band = row == -1 ? 0 : row == high ? 2 : (row >= 0 && row < high) ? 1 : -1;
    if (band < 0) return -1;
    if (column == -1) return band == 0 ? 4 : band == 1 ? 0 : 6;
    if (column == wide) return band == 0 ? 5 : band == 1 ? 1 : 7;
    if (column >= 0 && column < wide && band != 1) return band == 0 ? 2 : 3;
    return -1;
}

}  // namespace

// Returns the palette colour for the first flag that applies, so the order of the tests is the
// order of priority: grid C hides the selected area, which hides grid B, and so on. The result -1
// means no overlay, and DrawCells then uses the plain picture.
int32_t COverviewMapWindow::OverlayColour(const CMapCell* cell, int32_t column, int32_t row) const {
    const uint32_t f = m_ViewFlags;
    // The grids hold one bit a tile and a block is 5 by 5 tiles, so block (2, 3) is tested from
    // tile (10, 15). The selected area below holds one bit a block and takes column and row
    // unscaled.
    const int32_t x = column * 5, y = row * 5;
    const auto has = [&](const CBitGrid* g) { return g && g->TestBlock(x, y, 5, 5); };
    const bool inA = has(m_pGridA);
    // A restricted colour applies, while grid A is given, only where it has a tile.
    const bool open = !(f & 0x1) || inA;
    const int player = PlayerGangNumber();
    if ((f & 0x4) && has(m_pGridC)) return 188;
    if (f & 0x8)
        if (const CBitGrid* area = SelectedArea(); area && area->TestBit(column, row)) return 255;
    if ((f & 0x2) && has(m_pGridB) && open) return 183;
    if ((f & 0x1000) && has(m_pGridD)) return 214;
    // The gang number is checked before it indexes the levels, because there may be no player
    // gang.
    if ((f & 0x1) && inA && m_nSelectionMode == 7 && (f & 0x4) && player >= 0 && player < 4)
        return GangByteColour(cell->m_GangLevels[player]);
    // Slots of the block without a tile are null and are skipped before the test sees them.
    const auto anyTile = [&](auto test) {
        for (CMapTile* t : cell->m_pTiles)
            if (t && test(t)) return true;
        return false;
    };
    // With no record chosen (a negative number) any tile with a business code passes, subject to
    // the list's gang filter. The full list below differs: it colours nothing until a record is
    // chosen.
    if ((f & 0x20) && open && m_pGangList) {
        const int32_t chosen = m_pGangList->GetChosenRecord(), mode = m_pGangList->GetMode();
        if (anyTile([&](CMapTile* t) {
                const int32_t code = BusinessCode(t, false);
                return code >= 0 && (chosen < 0 || code == chosen) && PassesGangFilter(t, mode);
            }))
            return 8;
    }
    if ((f & 0x100) && open && m_pFullList) {
        const int32_t chosen = m_pFullList->GetChosenRecord();
        if (chosen >= 0 && anyTile([&](CMapTile* t) { return BusinessCode(t, true) == chosen; })) return 8;
    }
    const int32_t type = cell->m_Type;
    // Tramway blocks (34 to 37) and the tram crossing (41) take no district colour and fall
    // through to the later tests. The shift by 5 turns a value of 0 to 255 into one of eight
    // steps, so 100 gives step 3.
    if ((f & 0x10) && open && !(type >= 34 && type <= 37) && type != 41)
        return kMapValueColours[cell->m_District >> 5];
    // An average of 255 means there is nothing to show. Others are halved and capped at the last
    // step: 9 gives step 4, and 14 or more gives step 7.
    if ((f & 0x80) && open && cell->m_DefenceAverage != 255)
        return kMapValueColours[std::min(cell->m_DefenceAverage / 2, 7)];
    if ((f & 0x200) && open && const_cast<CMapCell*>(cell)->AnyInnerBuildingFlagged(player))
        return kMapValueColours[cell->m_HostilityAverage >> 5];
    if ((f & 0x400) && open && cell->m_MarkCount != 0) return kMapValueColours[cell->m_MarkLevel >> 5];
    // This comes last, so the plain tint for blocks with an allowed tile shows only where no other
    // overlay has claimed the block.
    if ((f & 0x1) && m_nSelectionMode != 7 && inA) return 227;
    return -1;
}

void COverviewMapWindow::DrawCells(const host::Rect& clip) {
    city* c = g_pCity;
    CSpriteSet* hq = c->m_pHeadquartersSprites;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    // The scroll can be negative, because the view may run past the map's edge, so the division
    // must round down. With a scroll of -40 and a view 100 wide, the columns run from -2 to 1;
    // truncating division would start at -1 and leave the left 8 pixels undrawn.
    const int32_t c0 = FloorDiv(m_nScrollX, 32), r0 = FloorDiv(m_nScrollY, 32);
    const int32_t c1 = FloorDiv(m_nScrollX + clip.right - ox - 1, 32),
                  r1 = FloorDiv(m_nScrollY + clip.bottom - oy - 1, 32);
    const int32_t phase = TerritoryPhase();
    const int player = PlayerGangNumber();
    // The cells, their plots and runners are read under the world lock (taken before the
    // display's), so that the simulation cannot change or delete them mid-read.
    host::CriticalSectionLock world(WorldLock);
    host::CriticalSectionLock display(g_pDisplayDevice->lock);
    for (int32_t row = r0; row <= r1; ++row)
        for (int32_t column = c0; column <= c1; ++column) {
            const int32_t x = ox + column * 32 - m_nScrollX, y = oy + row * 32 - m_nScrollY;
            // The fills take no clip rectangle and so use this cut-down one, while the picture
            // calls take the full position and clip for themselves.
            const host::Rect cellRect = host::intersect(host::Rect{x, y, x + 32, y + 32}, clip);
            if (cellRect.empty()) continue;
            const bool inside = column >= 0 && row >= 0 && column < m_nBlocksWide && row < m_nBlocksHigh;
            const CMapCell* cell = inside ? c->GetCell(column, row) : nullptr;
            if (!cell) {
                const int32_t border = LowBorder(column, row, m_nBlocksWide, m_nBlocksHigh);
                host::Surface* image = border >= 0 ? c->m_OverviewImages[border].get() : nullptr;
                if (image)
                    g_pDisplayDevice->BltFastToBack(image, x, y, 0, 0, 32, 32, clip);
                else
                    g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(),
                                               cellRect.height(), 0);
                continue;
            }
            // The type indexes both picture arrays, so it is held to 0..70 first.
            const int32_t type = std::clamp<int32_t>(cell->m_Type, 0, 70);
            const int32_t colour = OverlayColour(cell, column, row);
            host::Surface* plain = c->m_OverviewCellImages[type].get();
            host::Surface* eco = c->m_OverviewCellImagesAlt[type].get();
            // The colour is laid down first and the keyed picture over it, so the colour shows
            // through the picture's transparent pixels. A block with a colour but no eco picture
            // falls back to its plain picture, without the colour.
            if (colour >= 0 && eco) {
                g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(), cellRect.height(),
                                           colour);
                g_pDisplayDevice->BltFastToBackKeyedClipped(eco, x, y, 0, 0, 32, 32, clip);
            } else if (plain) {
                g_pDisplayDevice->BltFastToBack(plain, x, y, 0, 0, 32, 32, clip);
            } else {
                g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(), cellRect.height(),
                                           colour >= 0 ? colour : 0);
            }
            // Slot 12 is 2 * 5 + 2, the middle of the 5 by 5 block. A null tile or one of another
            // class fails the cast, and the frame is drawn only for premises of kind 2 that carry
            // the player's gang flag and whose runner leads to a gang leader.
            if (hq)
                if (auto* premises = dynamic_cast<CBusinessPremises*>(cell->m_pTiles[12]);
                    premises && premises->GetKind() == 2 && premises->HasGangFlag(player))
                    if (CGangLeader* leader = topdown::LeaderOfRunner(premises->TileRunner())) {
                        const int32_t code = c->GetGangCode(leader->m_GangNumber);
                        hq->Draw(x, y, code + (premises->m_BusinessType == 10 ? 13 : 17), clip);
                    }
            if (m_ViewFlags & 0x800) DrawTerritoryBlock(x, y, 32, column, row, phase, clip);
            if ((m_ViewFlags & 0x40) && hq)
                for (CMapTile* t : cell->m_pTiles) {
                    if (!t) continue;
                    const uint8_t mark = t->GetMark();
                    // A tile with several mark bits shows one frame, in the order 2, 1, 4, 0x40:
                    // mark 3 gives frame 7. The frames of a block share one position, so a later
                    // tile's mark covers an earlier one's.
                    const int32_t frame = (mark & 2)      ? 7
                                          : (mark & 1)    ? 6
                                          : (mark & 4)    ? 5
                                          : (mark & 0x40) ? 4
                                                          : -1;
                    if (frame >= 0) hq->Draw(x + 6, y + 6, frame, clip);
                }
        }
}

void COverviewMapWindow::DrawIconStates() {
    // The order ties flags to icons 108 to 116 and must match the table in LeftClickAction: 0x20
    // is entry 2, so it lights icon 110, and a click on 110 toggles 0x20.
    static const uint32_t kToggles[9] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};
    for (int i = 0; i < 9; ++i)
        if (m_ViewFlags & kToggles[i]) DrawTitleIcon(108 + i);
    const CGangLeader* g = PlayerGangLeader();
    if (g && g->m_Lieutenants.m_Count == 0) {
        DrawIconMarker(109);
        if (!g->m_pAccountant && !g->m_pLawyer) DrawIconMarker(106);
    }
}

// Later steps paint over earlier ones, so the blocks come first and the frames, legend and label
// follow.
void COverviewMapWindow::Draw() {
    CWindow::DrawFrame();
    if (GetHelpPointerMode()) DrawTitleIcon(101);
    if (!g_pDisplayDevice || !g_pCity) return;
    const host::Rect clip = m_rcClient;
    const int32_t ox = clip.left, oy = clip.top;
    if (g_pCity->m_ppCells) {
        DrawCells(clip);
        // One row of blocks a frame brings the defence and attitude averages up to date.
        host::CriticalSectionLock hold(WorldLock);
        // The row is checked again before use, and the modulus is kept at 1 or more so that an
        // empty map does not divide by zero. On a map 20 blocks high, each row is refreshed once
        // in 20 frames.
        if (m_nAverageRow >= m_nBlocksHigh) m_nAverageRow = 0;
        for (int32_t column = 0; column < m_nBlocksWide; ++column)
            if (CMapCell* cell = g_pCity->GetCell(column, m_nAverageRow)) {
                cell->AverageInnerDefenders();
                cell->AverageInnerTiles();
            }
        m_nAverageRow = (m_nAverageRow + 1) % std::max(m_nBlocksHigh, 1);
    }
    // The drag rectangle is already in screen coordinates, while the centring rectangle and the
    // label are kept in map pixels and have the scroll taken off here, so they move with the map.
    if (m_bDragActive)
        g_pDisplayDevice->DrawFrameClipped(host::Rect{m_nDragLeft, m_nDragTop, m_nDragRight, m_nDragBottom},
                                           255, 1, clip);
    if (m_bFramePlacing) DrawTitleIcon(m_nFrameKind ? 103 : 104);
    if (g_pNetSession && g_pNetSession->IsPaused()) DrawTitleIcon(100);
    if (m_bCentreShown)
        g_pDisplayDevice->DrawFrameClipped(
            host::Rect{ox + m_nCentreLeft - m_nScrollX, oy + m_nCentreTop - m_nScrollY,
                       ox + m_nCentreRight - m_nScrollX, oy + m_nCentreBottom - m_nScrollY},
            BlinkColour(), 2, clip);
    CSpriteSet* hq = g_pCity->m_pHeadquartersSprites;
    // These four flags are the ones coloured from the value scale, and frame 8 is its legend. The
    // count is checked because the set may have fewer frames.
    if ((m_ViewFlags & (0x10 | 0x80 | 0x200 | 0x400)) && hq && hq->GetCount() > 8)
        hq->Draw(clip.right - hq->GetWidth(8) - 16, clip.top, 8, clip);
    if (m_nLabelColumn >= 0 && m_pLabelSurface)
        g_pDisplayDevice->BltFastToBack(m_pLabelSurface.get(), ox + m_nLabelX - m_nScrollX,
                                        oy + m_nLabelY - m_nScrollY, 0, 0, m_nLabelWidth, m_nLabelHeight,
                                        clip);
    if (m_bFramePlacing && m_bHover && m_nFrameLeft >= 0)
        g_pDisplayDevice->DrawFrameClipped(
            host::Rect{m_nFrameLeft, m_nFrameTop, m_nFrameRight, m_nFrameBottom}, 188, 1, clip);
    // The log buttons go in the band 24 pixels above the client area, starting at m_nStripX;
    // HitTest looks for them in the same place, so both must change together.
    if (m_nIconStrip) {
        DrawIconStates();
        const CGangLeader* g = PlayerGangLeader();
        if (g && g->m_GangNumber < 4)
            if (CMessageLog* log = g_pCity->m_MessageLogs[g->m_GangNumber])
                log->DrawButtons(ox + m_nStripX, oy - 24);
    }
}
