// The tile through which a building is entered.
#include "city/city.h"
#include "foundation/map_pos.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/street_tile.h"

namespace {

// A building tile has a door onto an open street, sides tried from the west.
bool HasEntranceOnStreet(int x, int y) {
    return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48).HasEntranceOnStreet() != 0;
}

// The tile of a charity building that it was set up on (its door), searched in the block in
// column order; the position stays when there is none.
template <class T, class IsMain>
void MainTileOf(int& x, int& y, int subType, IsMain isMain) {
    int bx = x - x % 5, by = y - y % 5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            T* t = dynamic_cast<T*>(g_pCity->GetTile(bx + i, by + j));
            if (t && t->GetSubType() == subType && isMain(t)) {
                x = bx + i;
                y = by + j;
                return;
            }
        }
}

}  // namespace

int GetEntrancePosition(int& x, int& y) {
    if (!g_pCity) return 1;
    CMapTile* t = g_pCity->GetTile(x, y);
    if (!t) return 1;
    switch (t->GetKind()) {
        case kTileBusiness:
        case kTileCivilian:
            if (CBuilding* b = BuildingOf(t))
                if (CBuilding* main = b->GetLinkedBuilding()) {
                    x = main->m_X;
                    y = main->m_Y;
                }
            break;
        case kTileWarehouse: {
            int bx = x / 5, by = y / 5;
            for (int cx = bx * 5 + 1; cx <= bx * 5 + 3; ++cx)
                for (int cy = by * 5 + 1; cy <= by * 5 + 3; ++cy) {
                    CMapTile* u = g_pCity->GetTile(cx, cy);
                    if (u && u->GetKind() == kTileWarehouse && HasEntranceOnStreet(cx, cy)) {
                        x = cx;
                        y = cy;
                        return 1;
                    }
                }
            x = bx * 5 + 5;
            y = by * 5 + 5;
            break;
        }
        case kTileCharity:
            if (auto* c = dynamic_cast<CCharityBuilding*>(t))
                MainTileOf<CCharityBuilding>(x, y, c->GetSubType(),
                                             [](CCharityBuilding* u) { return u->m_CharityValue == 999; });
            break;
        case kTileMunicipal:
            if (auto* m = dynamic_cast<CMunicipalBuilding*>(t)) g_pCity->FindMunicipalEntrance(x, y, m->GetSubType(), &x, &y);
            break;
        default:
            break;
    }
    return 1;
}
