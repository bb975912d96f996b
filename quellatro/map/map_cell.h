// One of the 40 x 32 cells of the city map: owns its 5 x 5 tiles, knows its cell type and
// keeps the per-cell numbers the game reads (district value, gang counts, averages).
#pragma once

#include <cstdint>

class CBuffer;
struct CMapPos;

class CMapTile;
class CPlot;
class CStreetTile;

class CMapCell {
public:
    CMapCell() = default;
    ~CMapCell() = default;
    CMapCell(const CMapCell&) = delete;
    CMapCell& operator=(const CMapCell&) = delete;

    void Reset();
    void Clear();
    /// The cell and its 25 tiles, each through its world record when `world` is set.
    int Save(CBuffer& s, bool world = false);
    int Load(CBuffer& s, bool world = false);
    int SaveTileRefs(CBuffer& s, bool world = false);
    int LoadTileRefs(CBuffer& s, bool world = false);

    // Cell types and street layouts.
    int SetType(int type);
    int ChangeType(int type);
    void BuildStreetRing(int mask);
    void AddEdgeStreets(int flags);
    void AddInnerCorners(int flags);
    void BuildInnerPaths(int mask);
    void BuildInnerLines(int mask);
    void AddCornerStubs(int flags);

    // Block builders.
    void BuildCityBlock();
    void BuildBusinessBlock();
    void BuildMixedBlock();
    void BuildSmallLotBlock();
    void BuildLargeBusiness(int row);
    void BuildLargeBusiness142();
    void BuildThreeTileBuilding(int ring, int step, int row);
    void BuildMunicipalBlock(int t);
    void BuildMunicipal4Block();
    void BuildMunicipal5Block();
    void BuildMunicipal8Block();
    void BuildMunicipal13Block();
    void BuildLandmarkBusiness(int row);
    void BuildCharityBlock();

    // Cell-level operations.
    int AverageInnerTiles();
    int AverageInnerDefenders();
    int AnyInnerTileOfGang(int flagGang, int g);
    int AnyInnerBuildingFlagged(int g);
    void RefreshInnerBuildings();
    void RefreshBuildingLayers(CMapTile* t);
    void RefreshBuildingRuin(CMapTile* t);
    void TickTiles();
    void RuinBuilding(CMapTile* t);
    CMapTile* ReplaceTileAt(const CMapPos& pos, int kind, int row);
    void PlaceNewspaperEditor(const CMapPos& pos);

    // Weekly redevelopment.
    int WeeklyRedevelop();
    int PickBusinessRow(int maxFootprint);
    int MeasureLot(int x, int y);
    void ClearBuildingAt(int x, int y);
    void BuildBusinessAt(int x, int y, int row);

    // Decorations.
    void ScatterGroundObjects(int percent);
    void DecorateOpenGround();
    void PlaceStreetFurniture();

    /// The tile at place (x, y) inside the cell.
    CMapTile*& At(int x, int y) { return m_pTiles[5 * x + y]; }
    CMapTile* At(int x, int y) const { return m_pTiles[5 * x + y]; }

    CMapTile* m_pTiles[25] = {};
    int32_t m_Type = 58;
    uint8_t m_District = 1;
    uint8_t m_Look = 0;
    uint8_t m_OwnedTiles[4] = {};
    uint8_t m_BuildingCount = 0;
    uint8_t m_DistrictFloor = 0;
    uint8_t m_Column = 0;
    uint8_t m_Row = 0;
    uint8_t m_HostilityAverage = 0;
    uint8_t m_DefenceAverage = 0;
    uint16_t m_MarkCount = 0;
    /// The mark count scaled to 0..255 against the map's largest, set at each week's end.
    uint8_t m_MarkLevel = 0;
    uint8_t m_EffectCount = 0;
    uint8_t m_GangLevels[4] = {2, 2, 2, 2};

    /// Places a street tile of a graphic variant at (x, y), replacing what stood there.
    CStreetTile* NewStreet(int x, int y, int variant);

private:
    void DeleteAll();
    /// Stores a tile at (x, y) with its map position, deleting the tile that stood there.
    template <class T>
    T* Place(int x, int y, T* tile) {
        CMapTile*& slot = At(x, y);
        if (slot != static_cast<CMapTile*>(tile)) DeleteReplaced(slot);
        slot = tile;
        SetPositionOf(tile, x, y);
        return tile;
    }
    void SetPositionOf(CMapTile* t, int x, int y);
    /// Unties and deletes the tile a placement replaces (here, where its class is complete).
    void DeleteReplaced(CMapTile* old);
    /// Deletes a tile whose objects a new tile has taken over.
    void TakeOver(CMapTile* old);
    /// Deletes a tile; a main business building lowers its row's count as it goes.
    void DeleteBuilding(CMapTile* t);
    /// Unties the proxies of the cell from a main tile that goes.
    void DropMain(CMapTile* gone);
    int OriginX() const { return m_Column * 5; }
    int OriginY() const { return m_Row * 5; }
};
