// Map cell: reset, clear and the cell's save-game record with its tiles.
#include "map/map_cell.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/premises.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map/warehouse.h"

using namespace mapio;

void CMapCell::Reset() {
    for (CMapTile*& t : m_pTiles) t = nullptr;
    m_Type = 58;
    m_District = 1;
    m_Look = static_cast<uint8_t>(GameRandom() % 4);
    for (int g = 0; g < 4; ++g) {
        m_OwnedTiles[g] = 0;
        m_GangLevels[g] = 2;
    }
    m_BuildingCount = m_DistrictFloor = m_Column = m_Row = 0;
    m_HostilityAverage = m_DefenceAverage = 0;
    m_MarkCount = 0;
    m_MarkLevel = 0;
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

int CMapCell::Save(CBuffer& s, bool world) {
    RecordOut<17> head;
    head.U8(m_District);
    head.U8(m_DistrictFloor);
    head.U8(m_Look);
    head.U8(m_BuildingCount);
    head.I32(m_Type);
    for (int g = 0; g < 4; ++g) head.U8(m_OwnedTiles[g]);
    head.U8(m_EffectCount);
    for (int g = 0; g < 4; ++g) head.U8(m_GangLevels[g]);
    int ok = head.Put(s);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            CMapTile* t = At(x, y);
            if (!t) {
                ok = 0;
                continue;
            }
            int32_t lx = -1, ly = -1;
            uint8_t k = t->GetKind();
            if (k == kTileStreet) {
                CStreetTile* st = StreetOf(t);
                lx = -1;
                ly = (st && st->IsShaped()) ? 1 : 0;
            } else if (k == kTileBusiness || k == kTileCivilian) {
                CBuilding* b = BuildingOf(t);
                if (CBuilding* main = b ? b->GetLinkedBuilding() : nullptr) {
                    lx = main->m_X % 5;
                    ly = main->m_Y % 5;
                }
            }
            RecordOut<9> link;
            link.U8(k);
            link.I32(lx);
            link.I32(ly);
            ok &= link.Put(s);
            ok &= world ? t->SaveWorld(s) : t->Save(s);
        }
    return ok;
}

int CMapCell::Load(CBuffer& s, bool world) {
    int ok = AllInOrder({GetU8(s, m_District), GetU8(s, m_DistrictFloor), GetU8(s, m_Look),
                         GetU8(s, m_BuildingCount), GetI32(s, m_Type)});
    for (int g = 0; g < 4; ++g) ok &= GetU8(s, m_OwnedTiles[g]);
    ok &= GetU8(s, m_EffectCount);
    for (int g = 0; g < 4; ++g) ok &= GetU8(s, m_GangLevels[g]);
    int16_t links[25][2];
    for (auto& l : links) l[0] = l[1] = -1;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t kind = 0;
            int32_t lx = -1, ly = -1;
            ok &= AllInOrder({GetU8(s, kind), GetI32(s, lx), GetI32(s, ly)});
            int16_t lx16 = static_cast<int16_t>(lx), ly16 = static_cast<int16_t>(ly);
            CMapTile* t = nullptr;
            switch (kind) {
                case 0: t = ly16 ? static_cast<CMapTile*>(new CStreetTileShaped) : new CStreetTile; break;
                case 1: t = new CPlot; break;
                case 2: t = new CBusinessPremises; break;
                case 3: t = lx16 == -1 ? static_cast<CMapTile*>(new CBuilding) : new CMapProxy; break;
                case 4: t = new CPremisesKind4; break;
                case 5: t = new CGarage; break;
                case 6: t = new CWarehouse; break;
                case 7: t = new CCharityBuilding; break;
                case 8: t = new CMunicipalBuilding; break;
                case 9: t = lx16 == -1 ? static_cast<CMapTile*>(new CCivilianBusiness) : new CMapProxy; break;
                case 10: t = new CCityLimitTile; break;
                case 12: case 13: t = new CMapTile; break;
                default: ok = 0; break;
            }
            delete At(x, y);
            At(x, y) = t;
            if (!t) continue;
            if (kind == 3 || kind == 9) {
                links[5 * x + y][0] = lx16;
                links[5 * x + y][1] = ly16;
            }
            ok &= world ? t->LoadWorld(s) : t->Load(s);
        }
    // Proxies are tied to their main tile only when the link names a main building tile of
    // this cell; any other link is a damaged record.
    for (int i = 0; i < 25; ++i) {
        if (links[i][0] == -1) continue;
        CMapProxy* p = dynamic_cast<CMapProxy*>(m_pTiles[i]);
        int lx = links[i][0], ly = links[i][1];
        CMapTile* target = (lx >= 0 && lx <= 4 && ly >= 0 && ly <= 4) ? At(lx, ly) : nullptr;
        CBuilding* main = BuildingOf(target);
        if (!p || !main || dynamic_cast<CMapProxy*>(main) || (main->GetKind() != kTileBusiness && main->GetKind() != kTileCivilian)) {
            ok = 0;
            continue;
        }
        p->SetTarget(main);
    }
    return ok;
}

int CMapCell::SaveTileRefs(CBuffer& s, bool world) {
    int ok = 1;
    for (CMapTile* t : m_pTiles) ok &= t ? (world ? t->SaveWorldRefs(s) : t->SaveRefs(s)) : 0;
    return ok;
}

int CMapCell::LoadTileRefs(CBuffer& s, bool world) {
    int ok = 1;
    for (CMapTile* t : m_pTiles) ok &= t ? (world ? t->LoadWorldRefs(s) : t->LoadRefs(s)) : 0;
    return ok;
}
