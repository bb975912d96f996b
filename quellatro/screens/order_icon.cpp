/*
 * Maps a hood's weapon kind to a glyph code; a null person, a non-hood or an unlisted kind gives
 * 32.
 */
#include "screens/order_icon.h"

#include "gang/hood.h"

int COrdersWindow::GetOrderIcon(CMapObject* person) {
    const auto* hood = dynamic_cast<const CHood*>(person);
    switch (hood ? hood->m_WeaponKind : 0) {
        case 1: return 25;
        case 2: return 26;
        case 3: return 24;
        case 4: return 28;
        case 9: return 27;
        case 10: return 23;
        case 11: return 29;
        default: return 32;
    }
}
