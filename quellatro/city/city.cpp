// The world object's cell table, tile lookup, id search and ownership of its lists.
#include "city/city.h"

#include <set>

#include "city/hood_record.h"
#include "law/officials.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "movement/junction.h"
#include "movement/vehicle.h"
#include "movement/vehicle_script.h"

city* g_pCity = nullptr;

city::city() {
    LoadBusinessSuspicion("Data\\Business Suspicion.txt");
    g_CrimeEventIdCounter = 0;
    SetFixedTables();
    SetDefaultVehicleKinds(m_VehicleKinds);
    LoadHoods("data\\Hoods.txt");
}

city::~city() {
    delete m_pPoliceChief;
    m_pPoliceChief = nullptr;
    delete m_pFbiHead;
    m_pFbiHead = nullptr;
    FreeEffects();
    FreeCells();
    // Each owned object once, whichever of the lists holds it.
    std::set<CMapObject*> owned;
    for (CMapObject* o : m_DeleteQueue) owned.insert(o);
    for (CEntity* o : m_Owners) owned.insert(o);
    for (CPerson* o : m_Civilians) owned.insert(o);
    for (CNewspaperEditor* o : m_Editors) owned.insert(o);
    for (CShotImpact* o : m_ShotImpacts) owned.insert(o);
    for (CMapObject* o : owned) delete o;
    for (CJunction*& j : m_Junctions) {
        delete j;
        j = nullptr;
    }
    delete m_pVehicleScript;
    m_pVehicleScript = nullptr;
    if (g_pCity == this) g_pCity = nullptr;
}

CMapCell* city::GetCell(int cx, int cy) const {
    if (!m_ppCells || cx < 0 || cy < 0 || cx >= m_BlocksWide || cy >= m_BlocksHigh) return nullptr;
    return m_ppCells[cy * m_BlocksWide + cx];
}

CMapTile* city::GetTile(int x, int y) const {
    if (!m_ppCells || x < 0 || y < 0 || x >= m_TilesWide || y >= m_TilesHigh) return nullptr;
    CMapCell* c = m_ppCells[(y / 5) * m_BlocksWide + x / 5];
    return c ? c->m_pTiles[5 * (x % 5) + (y % 5)] : nullptr;
}

void city::CreateCells() {
    FreeCells();
    m_ppCells = new CMapCell*[static_cast<size_t>(m_BlocksWide * m_BlocksHigh)];
    for (int cy = 0; cy < m_BlocksHigh; ++cy)
        for (int cx = 0; cx < m_BlocksWide; ++cx) {
            CMapCell* c = new CMapCell;
            c->Reset();
            c->m_Column = static_cast<uint8_t>(cx);
            c->m_Row = static_cast<uint8_t>(cy);
            m_ppCells[cy * m_BlocksWide + cx] = c;
        }
}

void city::FreeCells() {
    if (!m_ppCells) return;
    CMapCell** cells = m_ppCells;
    int n = m_BlocksWide * m_BlocksHigh;
    // Tiles being deleted must not see a half-freed table.
    m_ppCells = nullptr;
    for (int i = 0; i < n; ++i) {
        if (cells[i]) cells[i]->Clear();
        delete cells[i];
    }
    delete[] cells;
}

CMapObject* city::FindObjectById(int32_t id) const {
    auto match = [id](CMapObject* o) -> bool {
        if (CVehicle* v = dynamic_cast<CVehicle*>(o)) return v->m_Id == id;
        CEntity* e = dynamic_cast<CEntity*>(o);
        return e && e->m_Id == id;
    };
    for (CMapObject* o : m_Known) if (match(o)) return o;
    for (CEntity* o : m_Owners) if (match(o)) return o;
    for (CPerson* o : m_Civilians) if (match(o)) return o;
    for (CNewspaperEditor* o : m_Editors) if (match(o)) return o;
    for (CGangLeader* g : m_Gangs) if (g && match(g)) return g;
    if (m_pPoliceChief)
        if (CMapObject* o = m_pPoliceChief->FindById(id)) return o;
    if (m_pFbiHead)
        if (CMapObject* o = m_pFbiHead->FindById(id)) return o;
    for (CMapObject* o : m_DeleteQueue) if (match(o)) return o;
    return nullptr;
}

int city::GetFrameCount(int set, int variant, int anim) const { return m_GraphicDefs.GetFrameCount(set, variant, anim); }

int city::GetAnimCount(int set) const { return m_GraphicDefs.GetVariantCount(set); }
