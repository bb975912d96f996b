// The root class of the 200 x 160 tiles of the city map: coordinates, kind, mark, graphics
// record and the two object chains, and the ownership questions every tile answers.
#pragma once

#include <cstdint>

#include "map/map_object.h"
#include "weekly/message_log.h"
#include "mapview/tile_graphic.h"

class CMapCell;
class CEntity;
class CGangLeader;
class CBuilding;
class CPlot;
class CStreetTile;

/// Tile kinds.
enum TileKind : uint8_t {
    kTileStreet = 0, kTilePlot = 1, kTilePremises = 2, kTileBusiness = 3, kTilePremises4 = 4,
    kTileGarage = 5, kTileWarehouse = 6, kTileCharity = 7, kTileMunicipal = 8, kTileCivilian = 9,
    kTileCityLimit = 10, kTileAlley = 12, kTileDefault = 13
};

class CMapTile {
public:
    CMapTile();
    virtual ~CMapTile();
    virtual int Reset();
    virtual int Load(CBuffer& s);
    virtual int Save(CBuffer& s);
    virtual int LoadRefs(CBuffer&) { return 1; }
    virtual int SaveRefs(CBuffer&) { return 1; }
    virtual void Tick();
    virtual CTileGraphic* GetGraphics() { return &m_Graphics; }
    virtual uint8_t GetKind() { return m_Kind; }
    virtual void SetKind(uint8_t k) { m_Kind = k; }
    virtual uint8_t GetMark() { return m_Mark; }
    virtual void SetMark(uint8_t mark);
    virtual int AddObject(CMapObject* o);
    virtual int RemoveObject(CMapObject* o);
    virtual int AddOccupant(CMapObject* o);
    virtual void ReleaseOccupants();
    virtual int GetCategory();
    virtual int GetControllingGang();
    virtual int Unnamed() { return 0; }
    virtual int GetCellByte(int g);
    virtual int IsRunByRival();
    virtual int IsOwnedByRival();
    virtual int IsRunByGang(int g);
    virtual int IsRunByPlayer();
    virtual int IsOwnedByGang(int g);
    virtual int IsOwnedByPlayer();
    virtual int GetRunnerGang();
    virtual int GetOwnerGang();
    virtual void VisitBlock(CBitGrid&, int, int) {}
    virtual int LoadWorld(CBuffer& s) { return Load(s); }
    virtual int SaveWorld(CBuffer& s) { return Save(s); }
    virtual int LoadWorldRefs(CBuffer&) { return 1; }
    virtual int SaveWorldRefs(CBuffer&) { return 1; }
    /// The tile as a plot or a street piece, null when it is none: what a dynamic_cast gives,
    /// at the price of one call, for the scans that ask it of every tile.
    virtual CPlot* ToPlot() { return nullptr; }
    virtual CBuilding* ToBuilding() { return nullptr; }
    virtual CStreetTile* ToStreet() { return nullptr; }

    int FirstObject(CMapObject** out) const;
    int NextObject(CMapObject** io) const;
    int FirstOccupant(CMapObject** out) const;
    int NextOccupant(CMapObject** io) const;
    int RemoveOccupant(CMapObject* o);
    void Assign(const CMapTile& other);
    void SetObjectList(CMapObject* head) { m_pObjects = head; }
    void PlaceShotImpact(const CMapPos& pos);
    void PurgeObjects();
    /// The map cell that holds this tile, or null.
    CMapCell* GetCell() const;

    uint8_t m_X = 0;
    uint8_t m_Y = 0;
    uint8_t m_Spare = 255;
    uint8_t m_Kind = kTileDefault;
    uint8_t m_Mark = 0;
    CTileGraphic m_Graphics;
    CMapObject* m_pObjects = nullptr;
    CMapObject* m_pOccupants = nullptr;

    // The runner and owner of a building tile (kinds 1..10); the plot classes answer.
    virtual CEntity* TileRunner() { return nullptr; }
    virtual CGangLeader* TileOwner() { return nullptr; }
    /// Ends the running of the place by a person that leaves the world (plots only).
    virtual void ReleaseRunner(CEntity*) {}

protected:
    int SaveTilePart(CBuffer& s);
    int LoadTilePart(CBuffer& s);
    // Category of a building tile; the plot classes answer (tiles of other kinds give 8).
    virtual int PlotCategory() { return 8; }

private:
    /// Walks the objects chain, restarting after each removal (weekly tick and purge).
    void CleanObjects(bool weekly);
};

/// The tile as a plot, a building or a street piece; null for none or no tile.
inline CPlot* PlotOf(CMapTile* t) { return t ? t->ToPlot() : nullptr; }
inline CBuilding* BuildingOf(CMapTile* t) { return t ? t->ToBuilding() : nullptr; }
inline CStreetTile* StreetOf(CMapTile* t) { return t ? t->ToStreet() : nullptr; }

/// The player's gang number and leader, as the ownership questions use them.
int PlayerGangNumber();
