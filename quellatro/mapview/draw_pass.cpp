// The draw pass's avoidance for the persons of the drawn tiles.
#include "mapview/draw_pass.h"

#include <algorithm>

#include "city/city.h"
#include "map/map_tile.h"
#include "people/person.h"

// Clips the range to the map, so it may reach past the edges; a reversed range checks nobody.
int RunDrawPassAvoidance(int x0, int y0, int x1, int y1) {
    city* c = g_pCity;
    if (!c || c->m_NetworkTicks) return 0;
    int checked = 0;
    for (int y = std::max(0, y0); y <= std::min(y1, c->m_TilesHigh - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, c->m_TilesWide - 1); ++x) {
            CMapTile* t = c->GetTile(x, y);
            for (CMapObject* o = t ? t->m_pObjects : nullptr; o; o = o->m_pNext) {
                CPerson* p = AsPerson(o);
                if (!p || p->GetStatus() != kAlive) continue;
                // The walk reads o->m_pNext after this call, so the call must leave the person
                // linked in this tile's chain.
                p->CheckAvoidance();
                ++checked;
            }
        }
    return checked;
}
