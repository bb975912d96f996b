// The city view's top-down picture: 20 x 20 pixel roof images of the tiles, the headquarters
// icons of the civic buildings and the gangs' places, dots for the persons, small vehicle
// pictures, the followed person's outline, and the railway with its train.
#include <algorithm>

#include "city/city.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/premises.h"
#include "mapview/city_view_window.h"
#include "mapview/topdown_pieces.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/person.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

using namespace topdown;

// Sides of a tile's square in pixels. A tile is 96 position units wide, so places inside it are
// scaled by 20/96: a sub-position of 48 stands 10 pixels in.
constexpr int32_t kCell = 20;

// The headquarters icon of a tile; -1 for none.
int32_t TileIcon(CMapTile* tile, int32_t x, int32_t y) {
    const city& c = *g_pCity;
    const int kind = tile->GetKind();
    // Tiles of these two kinds are tested before the block-centre rule, so each of them can carry
    // the icon, and only when the local player's gang runs it.
    if (kind == 3 || kind == 9) {
        CEntity* runner = tile->TileRunner();
        return runner && runner == c.m_pPlayerGang ? 38 : -1;
    }
    // From here on, only the middle tile of a 5 x 5 block gets an icon, so a building spread over
    // the block shows it once. Tile (12, 7) passes, (13, 7) does not.
    if (x % 5 != 2 || y % 5 != 2) return -1;
    if (kind == 8) {
        if (auto* m = dynamic_cast<CMunicipalBuilding*>(tile)) return MunicipalIcon(m->GetSubType());
        return -1;
    }
    if (kind == 2) {
        auto* premises = dynamic_cast<CBusinessPremises*>(tile);
        // Premises without the player's gang flag show no icon, so the picture does not give away
        // a place that flag does not cover.
        if (!premises || !premises->HasGangFlag(PlayerGangNumber())) return -1;
        CEntity* runner = premises->TileRunner();
        CGangLeader* leader = LeaderOfRunner(runner);
        if (!leader) return -1;
        const int32_t code = c.GetGangCode(leader->m_GangNumber);
        // Business type 10 has its own icon row starting at 9. It is tested before the owner, so
        // the player's own place of this type also uses 9 + code and not 38.
        if (premises->m_BusinessType == 10) return 9 + code;
        return runner == c.m_pPlayerGang ? 38 : 34 + code;
    }
    return -1;
}

}  // namespace

// Paints from back to front: tiles with icons, moving objects, the followed person's frame,
// railway pieces, then the train. The view origin must already be set by FollowStep. The object
// steps take WorldLock themselves, and ox, oy is the client origin moved below the activity line.
void CCityViewWindow::DrawTopDown(int32_t ox, int32_t oy, int32_t w, int32_t h) {
    city* c = g_pCity;
    if (!c || !g_pDisplayDevice) return;
    // The top edge is oy and not the client top, which keeps the picture off the activity line.
    const host::Rect clip = host::intersect(m_rcClient, host::Rect{m_rcClient.left, oy, m_rcClient.right, m_rcClient.bottom});
    const int32_t A = m_nViewA, B = m_nViewB;
    // The first column is the one holding the left edge, also for a negative origin: A = -30 gives
    // tile -2, whose square starts 10 pixels left of ox.
    const int32_t firstX = FloorDiv(A + m_nHalfAcross * kCell, kCell) - m_nHalfAcross;
    const int32_t firstY = FloorDiv(B + m_nHalfDown * kCell, kCell) - m_nHalfDown;
    // One column and row more than the rounded-up size, because a partly hidden tile at one edge
    // leaves room for another at the far edge. A width of 200 gives 11 columns.
    const int32_t columns = (m_nWidth + kCell - 1) / kCell + 1, rows = (m_nHeight + kCell - 1) / kCell + 1;
    const auto cellX = [&](int32_t tx) { return ox + tx * kCell - A; };
    const auto cellY = [&](int32_t ty) { return oy + ty * kCell - B; };
    const CMapGraphics& g = c->m_MapGraphics;
    CSpriteSet* hq = c->m_pHeadquartersSprites;

    // 1. and 2. The tiles and their icons.
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i) {
            const int32_t tx = firstX + i, ty = firstY + j, x = cellX(tx), y = cellY(ty);
            const host::Rect cell = host::intersect(host::Rect{x, y, x + kCell, y + kCell}, clip);
            if (cell.empty()) continue;
            CMapTile* tile = c->GetTile(tx, ty);
            host::Surface* roof = SmallImageOf(g, tile, false);
            if (roof)
                g_pDisplayDevice->BltFastToBack(roof, x, y, 0, 0, kCell, kCell, clip);
            else
                g_pDisplayDevice->FillRect(cell.left, cell.top, cell.width(), cell.height(), 0);
            if (tile && hq) {
                const int32_t icon = TileIcon(tile, tx, ty);
                if (icon >= 0) hq->Draw(x, y, icon, clip);
            }
        }

    // While this is set, persons, vehicles, the frame and the train are left out; tiles, icons and
    // railway pieces are still drawn.
    const bool planning = c->m_WeekEnding != 0;
    const bool network = g_pNetSession && g_pNetSession->IsNetworkGame();
    CSpriteSet* dots = c->m_pDotSprites;
    CSpriteSet* vehicles = c->m_pMedMapVehicleSprites;
    // Pixel place of an object: its tile's corner plus its sub-position scaled from 96 units to 20
    // pixels.
    const auto at = [&](const CMapObject* o, int32_t& x, int32_t& y) {
        x = cellX(o->m_Pos.m_X) + o->m_Pos.m_SubX * kCell / 96;
        y = cellY(o->m_Pos.m_Y) + o->m_Pos.m_SubY * kCell / 96;
    };

    // 3. The objects on the tiles in view.
    if (!planning) {
        // Held over the whole walk, because the object lists and the person found by ResolvePerson
        // may only be read under it.
        host::CriticalSectionLock hold(WorldLock);
        CMapObject* followed = ResolvePerson();
        const int32_t x0 = FloorDiv(A, kCell), y0 = FloorDiv(B, kCell);
        for (int32_t ty = y0; ty <= y0 + h / kCell + 2; ++ty)
            for (int32_t tx = x0; tx <= x0 + w / kCell + 2; ++tx) {
                CMapTile* tile = c->GetTile(tx, ty);
                if (!tile) continue;
                CMapObject* o = nullptr;
                for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
                    // An object is drawn only from the tile its own position names, so one that is
                    // also listed on a neighbouring tile is not drawn twice.
                    if (o->m_Pos.m_X != tx || o->m_Pos.m_Y != ty) continue;
                    int32_t x = 0, y = 0;
                    if (o->m_Kind == 8) {
                        auto* tram = dynamic_cast<CTram*>(o);
                        if (!tram) continue;
                        at(o, x, y);
                        // The heading is compared with quarters of the tram's own heading count,
                        // and the picture is nudged one or two pixels to suit each direction.
                        const int n = tram->Headings(), d = tram->m_Heading;
                        if (d == 0) x -= 1;
                        else if (d == n / 4) y -= 1;
                        else if (d == n / 2) x += 2;
                        else y += 2;
                        DrawCentred(vehicles, (tram->m_DriveState & 1) ? 112 : 113, x, y, clip);
                    } else if (o->m_Kind == 12 || o->m_Kind == 13) {
                        int32_t base = 0;
                        if (o->m_Kind == 12)
                            base = o->m_AnimSet == 16 ? 64 : o->m_AnimSet == 17 ? 48 : o->m_AnimSet == 18 ? 32 : 80;
                        else
                            base = o->m_AnimSet == 13 ? 96 : o->m_AnimSet == 14 ? 16 : 0;
                        // Sign-extends the low four bits to -8..7. With the 8 added below, each
                        // base covers 16 pictures: an m_Anim ending in 15 gives -1, hence base +
                        // 7.
                        const int32_t facing = static_cast<int8_t>(static_cast<uint8_t>(o->m_Anim << 4)) >> 4;
                        at(o, x, y);
                        DrawCentred(vehicles, base + 8 + facing, x, y, clip);
                    } else if (o->m_Kind >= 16 && tile->GetKind() == 0) {
                        auto* e = dynamic_cast<CEntity*>(o);
                        // Kind 30 is exempt from the status test; other entities need status 0 to
                        // be shown.
                        if (!e || (o->m_Kind != 30 && e->GetStatus() != 0)) continue;
                        const int32_t dot = PersonDot(o);
                        if (dot < 0) continue;
                        if (!network)
                            if (CPerson* p = AsPerson(o)) p->CheckAvoidance();
                        at(o, x, y);
                        DrawCentred(dots, dot, x, y, clip);
                    }
                }
            }
        // Drawn after the objects so that no dot covers it. It divides by 5 as FollowStep does, so
        // the two cancel out and the frame stays at the client's centre when the view follows the
        // person's own position.
        if (followed) {
            const int32_t x = cellX(followed->m_Pos.m_X) + followed->m_Pos.m_SubX / 5;
            const int32_t y = cellY(followed->m_Pos.m_Y) + followed->m_Pos.m_SubY / 5;
            g_pDisplayDevice->DrawFrameClipped(host::Rect{x - 4, y - 4, x + 4, y + 4}, m_nCaptionColour, 2, clip);
        }
    }

    // 4. The railway: the pieces standing on its tiles.
    const int32_t rail = c->m_RailBlock * 5 + 2;
    const int32_t railX = cellX(rail);
    if (railX + kCell > clip.left && railX < clip.right) {
        for (int32_t j = 0; j < rows; ++j) {
            const int32_t ty = firstY + j;
            CMapTile* tile = c->GetTile(rail, ty);
            if (!tile) continue;
            // Read as a signed byte, so values from 128 up become negative and mean no piece. The
            // rest are checked against the piece table before use.
            const int32_t graphic = static_cast<int8_t>(tile->m_Spare);
            if (graphic < 0 || static_cast<size_t>(graphic) >= g.m_ObjectPieces.size()) continue;
            if (host::Surface* roof = RoofOfPiece(g, g.m_ObjectPieces[static_cast<size_t>(graphic)]))
                g_pDisplayDevice->BltFastToBackKeyedClipped(roof, railX, cellY(ty), 0, 0, kCell, kCell, clip);
        }
        // 5. The train and its carriages.
        if (!planning) {
            // Comes after the pieces so that the train lies on top of them. Kinds 9 and 10 are not
            // handled in the object step above, so they appear only here.
            host::CriticalSectionLock hold(WorldLock);
            for (int32_t j = 0; j < rows; ++j) {
                CMapTile* tile = c->GetTile(rail, firstY + j);
                if (!tile) continue;
                CMapObject* o = nullptr;
                for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
                    int32_t x = 0, y = 0;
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
    }
}
