// Map cell: reset, clear and the cell's save-game record.
#include "map/map_cell.h"

#include "city/city.h"
#include "map/map_tile.h"

void CMapCell::Reset() {
    for (CMapTile*& t : m_pTiles) t = nullptr;
    m_Type = 58;
    m_District = 1;
    m_Look = static_cast<uint8_t>(GameRand() % 4);
    for (int g = 0; g < 4; ++g) {
        m_OwnedTiles[g] = 0;
        m_GangLevels[g] = 2;
    }
    m_BuildingCount = m_DistrictFloor = m_Column = m_Row = 0;
    m_HostilityAverage = m_DefenceAverage = 0;
    m_MarkCount = 0;
    m_EffectCount = 0;
}

void CMapCell::DeleteAll() {
    for (CMapTile*& t : m_pTiles) {
        delete t;
        t = nullptr;
    }
}

void CMapCell::Clear() {
    DeleteAll();
    m_Type = 58;
}
