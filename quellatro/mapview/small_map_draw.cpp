// The small map's drawing: the tiles with the overlays of the view flags, block and mark
// icons, dots for vehicles and persons, the railway and its train, the gangs' territory, and
// over it the flash, the legend, the drag, the info box, the frame and the title-bar states.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/premises.h"
#include "mapview/main_map_window.h"
#include "mapview/map_graphics.h"
#include "mapview/small_map_window.h"
#include "mapview/topdown_pieces.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/person.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/list_window.h"
#include "ui/window_manager.h"

using namespace topdown;

namespace {

// Side of a tile in screen pixels, so a block of 5 x 5 tiles covers 100 x 100 pixels here.
constexpr int32_t kCell = 20;

// The block icon of a block's centre tile; -1 for none.
int32_t BlockIcon(CMapTile* tile) {
    const city& c = *g_pCity;
    const int kind = tile->GetKind();
    const CGangLeader* player = c.m_pPlayerGang;
    // Kind 8 takes its icon from the municipal subtype; a tile that fails the cast gets none.
    if (kind == 8) {
        auto* m = dynamic_cast<CMunicipalBuilding*>(tile);
        return m ? MunicipalIcon(m->GetSubType()) : -1;
    }
    if (kind == 2) {
        auto* premises = dynamic_cast<CBusinessPremises*>(tile);
        // Premises without the player gang's flag get no icon, so the map does not give away what
        // that gang has not been flagged for.
        if (!premises || !premises->HasGangFlag(PlayerGangNumber())) return -1;
        CGangLeader* leader = LeaderOfRunner(premises->TileRunner());
        if (!leader) return -1;
        // Premises run by the player in person share icon 38 with kinds 3 and 9 below. Others are
        // told apart by the runner's gang code.
        if (leader == player && premises->TileRunner() == player) return 38;
        const int32_t code = c.GetGangCode(leader->m_GangNumber);
        // Business type 10 has its own icon range, from 9 instead of 34: gang code 2 gives icon 11
        // for type 10 and icon 36 for the others.
        return premises->m_BusinessType == 10 ? 9 + code : 34 + code;
    }
    if (kind == 3 || kind == 9) return player && tile->TileRunner() == player ? 38 : -1;
    return -1;
}

// The icon of a tile's mark; -1 for none.
int32_t MarkIcon(uint8_t mark) {
    // A tile shows one mark icon at most and the order of the tests is the priority: a mark of 0x5
    // has bits 0x1 and 0x4 set and gives icon 6, not 5.
    if (mark & 0x2) return 7;
    if (mark & 0x1) return 6;
    if (mark & 0x4) return 5;
    if (mark & 0x40) return 4;
    return -1;
}

}  // namespace

// Returns the colour index DrawTiles lays under the tile's picture, or -1 for the plain picture.
// The first overlay that applies wins, so the order of the tests is the priority among view flags:
// selected area, then grids C, B and D, then the value overlays. Moving a test changes what the
// user sees when several flags are on.
int32_t CSmallMapWindow::OverlayColour(CMapTile* tile, int32_t tx, int32_t ty) const {
    const uint32_t f = m_ViewFlags;
    const int kind = tile->GetKind();
    const bool street = kind == 0;
    const CMapCell* cell = tile->GetCell();
    // A grid that was not given counts as empty, so the tests below need no null check of their
    // own.
    const auto holds = [&](const CBitGrid* g) { return g && g->TestBit(tx, ty); };
    const bool inA = holds(m_pGridA);
    const int player = PlayerGangNumber();
    // The selected area is kept by block, not by tile, hence the division: tile 17, 8 tests bit 3,
    // 1. Street tiles keep their look even inside the area.
    if ((f & 0x8) && !street)
        if (const CBitGrid* area = SelectedArea(); area && area->TestBit(tx / 5, ty / 5)) return 255;
    if ((f & 0x4) && holds(m_pGridC)) return 188;
    // While flag 0x1 is on, grid B shows only where it overlaps grid A; grids C and D are not cut
    // down this way.
    if ((f & 0x2) && holds(m_pGridB) && (!(f & 0x1) || inA)) return 183;
    if ((f & 0x1000) && holds(m_pGridD)) return 214;
    // Selection mode 7 shades grid A by the player gang's level in the cell. The range test on the
    // gang number must come before the array access, which has a place per gang 0 to 3 here.
    if ((f & 0x1) && inA && m_nSelectionMode == 7 && (f & 0x4) && cell && player >= 0 && player < 4)
        return GangByteColour(cell->m_GangLevels[player]);
    // From here on an overlay shows only inside grid A while it is given.
    if ((f & 0x1) && !inA) return -1;
    const bool building = kind >= 1 && kind <= 10;
    // A negative record means no business is chosen in the gang list, and then each building that
    // passes the list's filter is painted.
    if ((f & 0x20) && building && m_pGangList && PassesGangFilter(tile, m_pGangList->GetMode())) {
        const int32_t chosen = m_pGangList->GetChosenRecord();
        if (chosen < 0 || BusinessCode(tile, false) == chosen) return 8;
    }
    // Unlike the gang list above, this list paints nothing until a record is chosen.
    if ((f & 0x100) && building && m_pFullList) {
        const int32_t chosen = m_pFullList->GetChosenRecord();
        if (chosen >= 0 && BusinessCode(tile, true) == chosen) return 8;
    }
    // The shift by 5 puts 32 neighbouring values on one colour: a value of 70 gives entry 2. The
    // hostility and mark level overlays below scale the same way.
    if ((f & 0x10) && !street && cell) return kMapValueColours[cell->m_District >> 5];
    auto* plot = PlotOf(tile);
    const bool known = plot && building && plot->HasGangFlag(player);
    // Two defenders make one colour step, capped at entry 7: 5 defenders give entry 2, and 14 or
    // more give entry 7.
    if ((f & 0x80) && known) return kMapValueColours[std::min(plot->CountDefenders() >> 1, 7)];
    if ((f & 0x200) && known)
        if (CEntity* runner = plot->GetRunner())
            return kMapValueColours[runner->GetNetHostility(player) >> 5];
    if ((f & 0x400) && !street && cell && cell->m_MarkCount != 0)
        return kMapValueColours[cell->m_MarkLevel >> 5];
    // The fallback tint for tiles of grid A that no overlay above has coloured. Mode 7 is left out
    // because it shades grid A by gang level instead.
    if ((f & 0x1) && inA && m_nSelectionMode != 7) return 227;
    return -1;
}

// Paints each cell in turn, either a map tile with its overlay and icons or the border round the
// map. Objects, territory and frames are drawn over this afterwards, so it must run first in Draw.
void CSmallMapWindow::DrawTiles(const host::Rect& clip) {
    city* c = g_pCity;
    const CMapGraphics& g = c->m_MapGraphics;
    CSpriteSet* icons = c->m_pHeadquartersSprites;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    // FloorDiv is needed because the scroll can be negative when the border is in view: -5 must
    // give tile -1, where plain division would give 0.
    const int32_t firstX = FloorDiv(m_nScrollX, kCell), firstY = FloorDiv(m_nScrollY, kCell);
    // The right edge is exclusive, hence the -1. With scroll 30 and a client 100 wide the columns
    // run from 1 to 129 / 20 = 6.
    const int32_t lastX = FloorDiv(m_nScrollX + clip.right - ox - 1, kCell);
    const int32_t lastY = FloorDiv(m_nScrollY + clip.bottom - oy - 1, kCell);
    // The map first, then the display: the simulation must not change tiles under the pass.
    host::CriticalSectionLock world(WorldLock);
    host::CriticalSectionLock display(g_pDisplayDevice->lock);
    for (int32_t ty = firstY; ty <= lastY; ++ty)
        for (int32_t tx = firstX; tx <= lastX; ++tx) {
            const int32_t x = ox + tx * kCell - m_nScrollX, y = oy + ty * kCell - m_nScrollY;
            // FillRect takes no clip, so fills use this cut rectangle; the blits get the full cell
            // position and clip themselves.
            const host::Rect cellRect = host::intersect(host::Rect{x, y, x + kCell, y + kCell}, clip);
            if (cellRect.empty()) continue;
            const bool inX = tx >= 0 && tx < m_nMapWidth, inY = ty >= 0 && ty < m_nMapHeight;
            CMapTile* tile = inX && inY ? c->GetTile(tx, ty) : nullptr;
            if (!tile) {
                int border = -1;
                const bool left = tx == -1, right = tx == m_nMapWidth, top = ty == -1,
                           bottom = ty == m_nMapHeight;
                // Exactly one ring of tiles round the map has border pictures: 0 left, 1 right, 2
                // top, 3 bottom, then the corners 4 top left, 5 top right, 6 bottom left and 7
                // bottom right. Cells further out keep -1 and are filled with colour 0.
                if ((left || right) && inY)
                    border = left ? 0 : 1;
                else if ((top || bottom) && inX)
                    border = top ? 2 : 3;
                else if ((left || right) && (top || bottom))
                    border = 4 + (right ? 1 : 0) + (bottom ? 2 : 0);
                host::Surface* image = border >= 0 ? c->m_SmallMapImages[border].get() : nullptr;
                if (image)
                    g_pDisplayDevice->BltFastToBack(image, x, y, 0, 0, kCell, kCell, clip);
                else
                    g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(),
                                               cellRect.height(), 0);
                continue;
            }
            const int32_t colour = OverlayColour(tile, tx, ty);
            if (colour < 0) {
                if (host::Surface* image = SmallImageOf(g, tile, false))
                    g_pDisplayDevice->BltFastToBack(image, x, y, 0, 0, kCell, kCell, clip);
                else
                    g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(),
                                               cellRect.height(), 0);
            } else {
                // The colour goes down first and the picture is then blitted with its colour key,
                // so the overlay shows through the keyed pixels. Without an overlay the plain
                // opaque picture is enough.
                g_pDisplayDevice->FillRect(cellRect.left, cellRect.top, cellRect.width(), cellRect.height(),
                                           colour);
                if (host::Surface* image = SmallImageOf(g, tile, true))
                    g_pDisplayDevice->BltFastToBackKeyedClipped(image, x, y, 0, 0, kCell, kCell, clip);
            }
            // Remainder 2 both ways is the centre of a 5 x 5 block, so a block gets its icon once.
            // The mark icon follows and lies on top where both fall on one tile.
            if (icons && tx % 5 == 2 && ty % 5 == 2)
                if (const int32_t icon = BlockIcon(tile); icon >= 0) icons->Draw(x, y, icon, clip);
            if (icons && (m_ViewFlags & 0x40))
                if (const int32_t icon = MarkIcon(tile->GetMark()); icon >= 0) icons->Draw(x, y, icon, clip);
        }
}

void CSmallMapWindow::DrawObjects(const host::Rect& clip) {
    city* c = g_pCity;
    CSpriteSet* dots = c->m_pDotSprites;
    CSpriteSet* vehicles = c->m_pMedMapVehicleSprites;
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    // While the week is ending no moving objects are drawn; the railway roofs still are.
    const bool planning = c->m_WeekEnding != 0;
    const bool network = g_pNetSession && g_pNetSession->IsNetworkGame();
    // Turns a map position into screen pixels. The sub-position counts 96ths of a tile, so a SubX
    // of 48 adds 48 * 20 / 96 = 10 pixels.
    const auto at = [&](const CMapObject* o, int32_t& x, int32_t& y) {
        x = ox + o->m_Pos.m_X * kCell - m_nScrollX + o->m_Pos.m_SubX * kCell / 96;
        y = oy + o->m_Pos.m_Y * kCell - m_nScrollY + o->m_Pos.m_SubY * kCell / 96;
    };
    const int32_t x0 = FloorDiv(m_nScrollX, kCell), y0 = FloorDiv(m_nScrollY, kCell);
    const int32_t x1 = FloorDiv(m_nScrollX + m_rcClient.width() - 1, kCell);
    const int32_t y1 = FloorDiv(m_nScrollY + m_rcClient.height() - 1, kCell);
    if (!planning) {
        host::CriticalSectionLock hold(WorldLock);
        for (int32_t ty = y0; ty <= y1; ++ty)
            for (int32_t tx = x0; tx <= x1; ++tx) {
                CMapTile* tile = c->GetTile(tx, ty);
                if (!tile) continue;
                CMapObject* o = nullptr;
                for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
                    // An object is drawn only from the tile that holds its own position, so one
                    // that is also listed by a neighbouring tile does not appear twice.
                    if (o->m_Pos.m_X != tx || o->m_Pos.m_Y != ty) continue;
                    int32_t x = 0, y = 0;
                    if (o->m_Kind == 8) {
                        auto* tram = dynamic_cast<CTram*>(o);
                        if (!tram) continue;
                        at(o, x, y);
                        const int n = tram->Headings(), d = tram->m_Heading;
                        // Shifts the tram a pixel or two according to which quarter of its
                        // headings it has. With 4 headings, 0 moves it left by 1, 1 up by 1, 2
                        // right by 2 and 3 down by 2.
                        if (d == 0)
                            x -= 1;
                        else if (d == n / 4)
                            y -= 1;
                        else if (d == n / 2)
                            x += 2;
                        else
                            y += 2;
                        // Two sprites serve all headings: an even heading gives 113 and an odd one
                        // 112.
                        DrawCentred(vehicles, 0x70 + ((tram->m_Heading + 1) & 1), x, y, clip);
                    } else if (o->m_Kind == 12 || o->m_Kind == 13) {
                        int32_t base = 0;
                        // Each vehicle look owns 16 consecutive sprites, one per facing, so the
                        // bases are multiples of 16 and must stay in step with the sprite set.
                        if (o->m_Kind == 12)
                            base = o->m_AnimSet == 16   ? 64
                                   : o->m_AnimSet == 17 ? 48
                                   : o->m_AnimSet == 18 ? 32
                                                        : 80;
                        else
                            base = o->m_AnimSet == 13 ? 96 : o->m_AnimSet == 14 ? 16 : 0;
                        // Sign-extends the low four bits of m_Anim to -8..7. Adding 8 and masking
                        // turns that into a sprite offset 0..15: a nibble of 0xF is -1 and gives
                        // offset 7.
                        const int32_t facing = static_cast<int8_t>(static_cast<uint8_t>(o->m_Anim << 4)) >> 4;
                        at(o, x, y);
                        DrawCentred(vehicles, base + ((facing + 8) & 15), x, y, clip);
                    } else if (o->m_Kind >= 16 && tile->GetKind() == 0) {
                        auto* e = dynamic_cast<CEntity*>(o);
                        // Persons show only on street tiles and with status 0; kind 30 is exempt
                        // from the status test.
                        if (!e || (o->m_Kind != 30 && e->GetStatus() != 0)) continue;
                        const int32_t dot = PersonDot(o);
                        if (dot < 0) continue;
                        // This call is made on persons from within the drawing pass, and only
                        // outside network games, so drawing there leaves it out.
                        if (!network)
                            if (CPerson* p = AsPerson(o)) p->CheckAvoidance();
                        at(o, x, y);
                        DrawCentred(dots, dot, x, y, clip);
                    }
                }
            }
    }
    // The railway once more over the objects, then the train.
    const CMapGraphics& g = c->m_MapGraphics;
    // The railway runs down the centre tile column of its block: rail block 3 gives column 17.
    const int32_t rail = c->m_RailBlock * 5 + 2;
    const int32_t railX = ox + rail * kCell - m_nScrollX;
    // With the column outside the clip neither roofs nor train can be seen, so the rest is
    // skipped.
    if (railX + kCell <= clip.left || railX >= clip.right) return;
    for (int32_t ty = y0; ty <= y1; ++ty) {
        CMapTile* tile = c->GetTile(rail, ty);
        if (!tile || (tile->m_Spare & 0x80)) continue;
        // m_Spare serves as an index into the object pieces, so it is checked against their number
        // before use.
        if (static_cast<size_t>(tile->m_Spare) >= g.m_ObjectPieces.size()) continue;
        if (host::Surface* roof = RoofOfPiece(g, g.m_ObjectPieces[tile->m_Spare], true))
            g_pDisplayDevice->BltFastToBackKeyedClipped(roof, railX, oy + ty * kCell - m_nScrollY, 0, 0,
                                                        kCell, kCell, clip);
    }
    if (planning) return;
    host::CriticalSectionLock hold(WorldLock);
    for (int32_t ty = y0; ty <= y1; ++ty) {
        CMapTile* tile = c->GetTile(rail, ty);
        if (!tile) continue;
        CMapObject* o = nullptr;
        for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
            int32_t x = 0, y = 0;
            // The first pass has no branch for kinds 9 and 10, so the train is drawn only here,
            // after the roofs and therefore over them.
            if (o->m_Kind == 9) {
                auto* train = dynamic_cast<CTrain*>(o);
                if (!train) continue;
                at(o, x, y);
                DrawCentred(vehicles, train->m_State != 0 ? 116 : 114, x, y, clip);
            } else if (o->m_Kind == 10) {
                at(o, x, y);
                DrawCentred(vehicles, 118, x, y, clip);
            }
        }
    }
}

// Works in whole blocks of 100 pixels. The phase is read once so that all blocks of a frame are
// drawn at the same step.
void CSmallMapWindow::DrawTerritory(const host::Rect& clip) {
    const int32_t phase = TerritoryPhase();
    const int32_t ox = m_rcClient.left, oy = m_rcClient.top;
    const int32_t bx0 = FloorDiv(m_nScrollX, 100), by0 = FloorDiv(m_nScrollY, 100);
    const int32_t bx1 = FloorDiv(m_nScrollX + m_rcClient.width() - 1, 100);
    const int32_t by1 = FloorDiv(m_nScrollY + m_rcClient.height() - 1, 100);
    for (int32_t by = by0; by <= by1; ++by)
        for (int32_t bx = bx0; bx <= bx1; ++bx)
            DrawTerritoryBlock(ox + bx * 100 - m_nScrollX, oy + by * 100 - m_nScrollY, 100, bx, by, phase,
                               clip);
}

void CSmallMapWindow::DrawIconStates() {
    if (g_pNetSession && g_pNetSession->IsPaused()) DrawTitleIcon(100);
    if (GetHelpPointerMode()) DrawTitleIcon(101);
    if (m_bFramePlacing) DrawTitleIcon(104);
    // Entry i belongs to title icon 108 + i, so 0x8 lights icon 109. LeftClickAction holds the
    // same table for the clicks, and the two must keep the same order.
    static const uint32_t kToggles[9] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40};
    for (int i = 0; i < 9; ++i)
        if (m_ViewFlags & kToggles[i]) DrawTitleIcon(108 + i);
    const CGangLeader* g = PlayerGangLeader();
    // A gang without lieutenants gets a marker on icon 109, and one on 106 as well when it has
    // neither accountant nor lawyer.
    if (g && g->m_Lieutenants.m_Count == 0) {
        DrawIconMarker(109);
        if (!g->m_pAccountant && !g->m_pLawyer) DrawIconMarker(106);
    }
}

// Paints from back to front: tiles, objects, territory, then the frames and the info box. Without
// a display device or city only the window frame and the help icon appear.
void CSmallMapWindow::Draw() {
    CWindow::DrawFrame();
    if (GetHelpPointerMode()) DrawTitleIcon(101);
    if (!g_pDisplayDevice || !g_pCity) return;
    const host::Rect clip = m_rcClient;
    const int32_t ox = clip.left, oy = clip.top;
    DrawTiles(clip);
    DrawObjects(clip);
    if (m_ViewFlags & 0x800) DrawTerritory(clip);
    if (m_bFlash) {
        // The flash rectangle is kept in map pixels, so it stays on its tiles while the map
        // scrolls.
        const host::Rect flash{ox + m_nFlashLeft - m_nScrollX, oy + m_nFlashTop - m_nScrollY,
                               ox + m_nFlashRight - m_nScrollX, oy + m_nFlashBottom - m_nScrollY};
        g_pDisplayDevice->DrawFrameClipped(flash, BlinkColour(), 2, clip);
        // Subtype 8 places a ring of tiles; the inner frame marks the middle tile, which
        // ClickModeSix leaves unset.
        if (m_nSelectionMode == 6 && m_nSubType == 8)
            g_pDisplayDevice->DrawFrameClipped(
                host::Rect{flash.left + 20, flash.top + 20, flash.left + 40, flash.top + 40}, BlinkColour(),
                2, clip);
    }
    if (m_bFramePlacing) DrawTitleIcon(104);
    if (g_pNetSession && g_pNetSession->IsPaused()) DrawTitleIcon(100);
    CSpriteSet* icons = g_pCity->m_pHeadquartersSprites;
    // Sprite 8 appears in the top right corner while one of the graded overlays is on. The count
    // is checked first because the sprite's width is read as well.
    if ((m_ViewFlags & (0x10 | 0x80 | 0x200 | 0x400)) && icons && icons->GetCount() > 8)
        icons->Draw(clip.right - icons->GetWidth(8) - 16, clip.top, 8, clip);
    // DragBlocks already stores the drag rectangle in screen pixels, so no scroll is taken off
    // here.
    if (m_bDragActive)
        g_pDisplayDevice->DrawFrameClipped(host::Rect{m_nDragLeft, m_nDragTop, m_nDragRight, m_nDragBottom},
                                           255, 1, clip);
    if (m_nInfoTileX >= 0 && m_pInfoSurface) {
        const int32_t cx = m_nInfoX - m_nScrollX, cy = m_nInfoY - m_nScrollY;
        // The box is recorded in client pixels, without the window origin, because MapClick
        // compares it with the client mouse position. A click is thus matched against the box as
        // last drawn.
        m_nInfoLeft = cx;
        m_nInfoTop = cy;
        m_nInfoRight = cx + m_nInfoWidth;
        m_nInfoBottom = cy + m_nInfoHeight;
        g_pDisplayDevice->BltFastToBack(m_pInfoSurface.get(), ox + cx, oy + cy, 0, 0, m_nInfoWidth,
                                        m_nInfoHeight, clip);
    }
    // A left edge of -1 is how Update says that there is no frame to show.
    if (m_bFramePlacing && m_bHover && m_nFrameLeft >= 0)
        g_pDisplayDevice->DrawFrameClipped(
            host::Rect{m_nFrameLeft, m_nFrameTop, m_nFrameRight, m_nFrameBottom}, 188, 1, clip);
    if (m_nIconStrip) {
        DrawIconStates();
        const CGangLeader* g = PlayerGangLeader();
        if (g && g->m_GangNumber < 4)
            if (CMessageLog* log = g_pCity->m_MessageLogs[g->m_GangNumber])
                log->DrawButtons(ox + m_nStripOffset, oy - 24);
    }
}
