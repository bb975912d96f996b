// What the top-down pictures of the city share.
#include "mapview/topdown_pieces.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "mapview/map_graphics.h"
#include "mapview/tile_graphic.h"
#include "people/gang_member.h"
#include "people/person.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace topdown {

// The roof image of a location piece (its byte picks the roof record).
host::Surface* RoofOfPiece(const CMapGraphics& g, int32_t piece, bool keyed) {
    const CLocationPiece* p = g.GetPiece(piece);
    const auto& surfaces = keyed ? g.m_RoofSurfacesB : g.m_RoofSurfacesA;
    if (!p || p->m_Extra >= surfaces.size()) return nullptr;
    return surfaces[p->m_Extra].get();
}

host::Surface* SmallImageOf(const CMapGraphics& g, CMapTile* tile, bool keyed) {
    const CTileGraphic* stack = tile ? tile->GetGraphics() : nullptr;
    if (!stack || stack->m_Pieces.empty()) return nullptr;
    return RoofOfPiece(g, stack->m_Pieces.back(), keyed);
}

// Draws a frame centred on (x, y).
void DrawCentred(CSpriteSet* set, int32_t frame, int32_t x, int32_t y, const host::Rect& clip) {
    if (!set || frame < 0 || frame >= set->GetCount()) return;
    set->Draw(x - set->GetOffsetX(frame) - (set->GetWidth(frame) + 1) / 2,
              y - set->GetOffsetY(frame) - (set->GetHeight(frame) + 1) / 2, frame, clip);
}

// The icon of a municipal building by its sub-type; -1 for none.
int32_t MunicipalIcon(int32_t subType) {
    static const int32_t kIcons[13] = {21, 28, 24, 31, 25, 22, 27, 23, 33, 29, -1, 32, 26};
    return subType >= 0 && subType < 13 ? kIcons[subType] : -1;
}

// The gang leader behind a runner: the leader himself, or a gangster's leader.
CGangLeader* LeaderOfRunner(CEntity* runner) {
    if (CGangLeader* l = AsGangLeader(runner)) return l;
    if (runner && runner->m_Kind == 28)
        if (auto* g = dynamic_cast<CGangster*>(runner)) return g->m_pBoss;
    return nullptr;
}

// The dot of a person; -1 when he is not drawn.
int32_t PersonDot(CMapObject* o) {
    auto* e = dynamic_cast<CEntity*>(o);
    if (!e) return -1;
    const int32_t plain = (e->m_Id & 15) + 7;
    const int player = PlayerGangNumber();
    switch (e->m_Kind) {
        case 16:
        case 25:
        case 35:
        case 36:
            return plain;
        case 17:
        case 18:
        case 33:
            return 4;
        case 19:
        case 20:
        case 34:
            return 6;
        case 26:
        case 27:
        case 28:
        case 29:
        case 31:
        case 30: {
            auto* m = dynamic_cast<CGangMember*>(e);
            auto* p = dynamic_cast<CPerson*>(e);
            if (!m || !p) return plain;
            const bool seen = player >= 0 && player < 4 && p->m_abSeenBy[player] != 0;
            const int gang = e->m_Kind == 30 ? static_cast<CGangLeader*>(m)->m_GangNumber : m->GetGang();
            if (gang < 0 || gang > 3) return seen ? 5 : plain;
            if (gang == player || seen) return g_pCity->GetGangCode(gang);
            return plain;
        }
        default:
            return -1;
    }
}

}  // namespace topdown
