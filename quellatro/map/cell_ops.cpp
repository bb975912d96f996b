// Cell-level queries and updates: the inner-block averages, gang tests and picture refreshes.
#include <vector>

#include "city/city.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/plot.h"

namespace {
CPlot* AsPlot(CMapTile* t) { return (t && t->GetKind() >= 1 && t->GetKind() <= 10) ? t->ToPlot() : nullptr; }
bool IsProxy(CPlot* p) { return p && p->LinkedMain() != nullptr; }
}  // namespace

// Averages the net hostility towards the player's gang over inner tiles that have a runner and
// carry that gang's flag. Proxies of a business are left out, while those of a civilian building
// are counted. The division rounds up, so 7 over 3 tiles gives (7 + 2) / 3 = 3; with no tiles the
// result is 0.
int CMapCell::AverageInnerTiles() {
    int pg = PlayerGangNumber();
    int sum = 0, count = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CPlot* p = AsPlot(At(x, y));
            if (!p || p->GetKind() == kTileCityLimit) continue;
            if (p->GetKind() == kTileBusiness && IsProxy(p)) continue;
            CEntity* r = p->GetRunner();
            if (!r || !p->HasGangFlag(pg)) continue;
            ++count;
            sum += r->GetNetHostility(pg);
        }
    m_HostilityAverage = static_cast<uint8_t>(count > 0 ? (sum + count - 1) / count : 0);
    return m_HostilityAverage;
}

// Averages the defenders of inner tiles the player runs or owns, rounding up, with proxies of both
// building kinds left out. Without such a tile it returns -1, but the field, being a byte, holds
// 255.
int CMapCell::AverageInnerDefenders() {
    int sum = 0, count = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CPlot* p = AsPlot(At(x, y));
            if (!p || p->GetKind() == kTileCityLimit) continue;
            if ((p->GetKind() == kTileBusiness || p->GetKind() == kTileCivilian) && IsProxy(p)) continue;
            if (!p->IsRunByPlayer() && !p->IsOwnedByPlayer()) continue;
            ++count;
            sum += static_cast<uint8_t>(p->CountDefenders());
        }
    int r = count > 0 ? (sum + count - 1) / count : -1;
    m_DefenceAverage = static_cast<uint8_t>(r);
    return r;
}

// Both tests must hold on the same tile: run or owned by g, and flagged for f.
int CMapCell::AnyInnerTileOfGang(int f, int g) {
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CMapTile* t = At(x, y);
            if (!t) continue;
            CPlot* p = AsPlot(t);
            if ((t->IsRunByGang(g) || t->IsOwnedByGang(g)) && p && p->HasGangFlag(f)) return 1;
        }
    return 0;
}

int CMapCell::AnyInnerBuildingFlagged(int g) {
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (CPlot* p = AsPlot(At(x, y)); p && p->HasGangFlag(g)) return 1;
    return 0;
}

void CMapCell::RefreshInnerBuildings() {
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (CPlot* p = AsPlot(At(x, y))) p->ShowDamage();
}

namespace {

// The tiles of the same building as t, for the picture refreshes.
std::vector<CPlot*> SameBuilding(CMapCell& c, CMapTile* t) {
    std::vector<CPlot*> out;
    CPlot* tp = AsPlot(t);
    if (!tp) return out;
    uint8_t k = tp->GetKind();
    // Plots and premises take one tile, so the tile itself is the whole answer.
    if (k == kTilePlot || k == kTilePremises) {
        out.push_back(tp);
        return out;
    }
    for (CMapTile* u : c.m_pTiles) {
        CPlot* up = AsPlot(u);
        if (!up) continue;
        uint8_t uk = up->GetKind();
        if (k == kTileBusiness || k == kTileCivilian) {
            // The business type, not the record key: a civilian business keys its record by
            // its row, which its proxies do not carry.
            CBuilding* tb = BuildingOf(tp);
            CBuilding* ub = BuildingOf(up);
            if (uk != k || !tb || !ub || ub->GetBusinessType() != tb->GetBusinessType()) continue;
            // Both tiles are traced to their main tile, so the search works from a proxy as well
            // as from the main.
            CPlot* tm = tp->LinkedMain() ? tp->LinkedMain() : tp;
            CPlot* um = up->LinkedMain() ? up->LinkedMain() : up;
            if (um == tm) out.push_back(up);
        } else if (k == kTileWarehouse || k == kTileMunicipal) {
            // No links are followed here: tiles of the same kind in the cell are taken as one
            // building.
            if (uk == k) out.push_back(up);
        } else if (k == kTileCharity) {
            if (uk != k) continue;
            // SetType lays sub type 1 on three tiles and BuildCharityBlock lays 2 on the inner
            // block; a tile with another key is taken only if it is t itself.
            int st = up->RecordKey();
            if (st == 1 || st == 2 || up == tp) out.push_back(up);
        }
    }
    return out;
}

}  // namespace

void CMapCell::RefreshBuildingLayers(CMapTile* t) {
    for (CPlot* p : SameBuilding(*this, t)) p->GetGraphics()->SetOverlayMask(p->GetDamageLevel() == 3);
}

// Each tile is redrawn at its own damage level. For a null tile, or a kind SameBuilding does not
// handle, the list is empty and nothing changes.
void CMapCell::RefreshBuildingRuin(CMapTile* t) {
    for (CPlot* p : SameBuilding(*this, t)) p->GetGraphics()->Rebuild(p->GetDamageLevel());
}
