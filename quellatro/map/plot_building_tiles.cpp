// The tiles of one building within its block, for the map windows' choices: a choice of one
// building tile takes or drops the whole building.
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "map/map_cell.h"
#include "map/plot.h"

namespace {

// Calls f(x, y) for every tile of the block of (x, y) that belongs to the same building.
template <class F>
void ForBuildingTiles(CPlot* plot, int x, int y, F f) {
    if (!g_pCity || x < 0 || y < 0) return;
    const int kind = plot->GetKind();
    const int bx = x - x % 5, by = y - y % 5;
    CPlot* main = plot->LinkedMain() ? plot->LinkedMain() : plot;
    const bool wholeCharity = kind == 7 && plot->GetEconomicsValue64() == 9;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            CMapTile* t = g_pCity->GetTile(bx + i, by + j);
            if (!t || t->GetKind() != kind) continue;
            switch (kind) {
                case 3:
                case 5:
                case 9: {
                    auto* p = PlotOf(t);
                    if (!p || (p->LinkedMain() ? p->LinkedMain() : p) != main) continue;
                    break;
                }
                case 6:
                case 8:
                case 10:
                    break;
                case 7:
                    if (!wholeCharity) continue;
                    break;
                default:
                    continue;
            }
            f(bx + i, by + j);
        }
}

}  // namespace

void CPlot::MarkBuildingTiles(CBitGrid* grid, int x, int y) {
    if (grid) ForBuildingTiles(this, x, y, [&](int tx, int ty) { grid->SetBit(tx, ty); });
}

void CPlot::ClearBuildingTiles(CBitGrid* grid, int x, int y) {
    if (grid) ForBuildingTiles(this, x, y, [&](int tx, int ty) { grid->ClearBit(tx, ty); });
}
