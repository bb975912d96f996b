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

// A municipal building is entered through the first inner tile of its sub-type with a door
// onto the street (smallest x, then smallest y), else through its first tile in column
// order. Found from the tiles alone, the entrance is the same after a save and a load.
void MunicipalEntrance(int& x, int& y, int subType) {
    const int bx = x - x % 5, by = y - y % 5;
    auto ofSubType = [&](int tx, int ty) {
        auto* m = dynamic_cast<CMunicipalBuilding*>(g_pCity->GetTile(tx, ty));
        return m && m->GetKind() == kTileMunicipal && m->GetSubType() == subType;
    };
    for (int tx = bx + 1; tx <= bx + 3; ++tx)
        for (int ty = by + 1; ty <= by + 3; ++ty)
            if (ofSubType(tx, ty) && HasEntranceOnStreet(tx, ty)) {
                x = tx;
                y = ty;
                return;
            }
    for (int tx = bx; tx < bx + 5; ++tx)
        for (int ty = by; ty < by + 5; ++ty)
            if (ofSubType(tx, ty)) {
                x = tx;
                y = ty;
                return;
            }
    x = bx + 5;
    y = by + 5;
}

}  // namespace

int GetEntrancePosition(int& x, int& y) {
    if (!g_pCity) return 1;
    CMapTile* t = g_pCity->GetTile(x, y);
    if (!t) return 1;
    switch (t->GetKind()) {
        case kTileBusiness:
        case kTileCivilian:
            if (CBuilding* b = dynamic_cast<CBuilding*>(t))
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
            if (auto* m = dynamic_cast<CMunicipalBuilding*>(t)) MunicipalEntrance(x, y, m->GetSubType());
            break;
        default:
            break;
    }
    return 1;
}
