// The building window (window type 10), as far as the map views open it: a framed window that
// keeps the building it shows and the position its opener passed. Its pages, portrait and
// buttons come with the management screens.
#pragma once

#include <cstdint>

#include "ui/framed_window.h"

class CMapTile;

class CBuildingWindow : public CFramedWindow {
public:
    using CFramedWindow::CFramedWindow;
    /// Shows the building whose entrance tile this is; x and y are kept with it.
    void SetBuilding(CMapTile* building, int32_t x, int32_t y);

    CMapTile* m_pBuilding = nullptr;
    int32_t m_nBuildingX = 0, m_nBuildingY = 0;
};
