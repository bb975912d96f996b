#include "screens/building_window.h"

void CBuildingWindow::SetBuilding(CMapTile* building, int32_t x, int32_t y) {
    m_pBuilding = building;
    m_nBuildingX = x;
    m_nBuildingY = y;
}
