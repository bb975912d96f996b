// Draw records: the map views draw everything on the map in one sorted list per frame, one
// record for each tile, map object, shadow or marker. The records come from a pool (10 a
// block) and go back to it when the view empties its list; the comparison here gives the
// depth order, nearest first. That order is not a strict weak ordering (some pairs compare
// equal whose neighbours do not), so lists are sorted with the program's own SortArray or
// CList::Sort, whose handling of such ties is the same on every machine.
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CMapObject;
class CMapTile;

/// Sort classes of draw records.
enum DrawKind : int32_t {
    kDrawObject = 0,       ///< a map object drawn as a sprite, persons, other tiles
    kDrawTileEffect = 1,   ///< map-object kind 4
    kDrawBuilding = 2,     ///< building tiles, street tiles of a high street piece
    kDrawVehicle = 3,      ///< map-object kinds 8 and 11 to 14
    kDrawShadow = 4,       ///< the shadow of a map object at a given position
    kDrawStreet = 5,       ///< street tiles whose street piece is at most 55
    kDrawOccupant = 6,     ///< an occupant of a tile (the marker flag)
    kDrawTileOverlay = 7,  ///< the extra piece of a tile
    kDrawTall = 8,         ///< map-object kinds 9 and 10, counted one tile further in y
    kDrawAmbient = 9       ///< ambient objects (map-object kind 6)
};

struct CDrawRecord {
    int32_t m_Kind;
    void* m_pObject;  ///< a CMapObject, or a CMapTile for tile records
    int32_t m_DepthKey;
    CMapPos m_Pos;
    int32_t m_ScreenA;
    int32_t m_ScreenB;
    int32_t m_MapX;
    int32_t m_MapY;
    int32_t m_Spare1;
    int32_t m_Spare2;
    int32_t m_RiverColumn;
    CDrawRecord* m_pLink;  ///< next record in the pool's free list

    /// A record can also be a member of another object; going, it only unlinks.
    ~CDrawRecord() { ClearLink(); }

    /// A record from the pool with every field zero; null when memory runs out.
    static CDrawRecord* Allocate();
    /// Puts the record back on the pool's free list.
    void Free();
    /// Unlinks the record (what its destructor does).
    void ClearLink() { m_pLink = nullptr; }

    /// A map object: its kind decides the sort class; the marker flag makes it an occupant.
    void InitObject(CMapObject* object, int32_t screenA, int32_t screenB, int32_t mirror, int32_t marker);
    /// A tile, at its centre.
    void InitTile(CMapTile* tile, int32_t screenA, int32_t screenB, int32_t mirror);
    /// A shadow of an object standing at a position.
    void InitAt(const CMapPos& pos, CMapObject* object, int32_t screenA, int32_t screenB, int32_t mirror);
    /// The extra piece of a tile, at its centre.
    void InitTileOverlay(CMapTile* tile, int32_t screenA, int32_t screenB, int32_t mirror);

    /// Negative when a is drawn in front of b, positive when behind, 0 when it cannot tell.
    static int32_t Compare(const CDrawRecord* a, const CDrawRecord* b);

    /// The program-wide head of the free list, for the pool registry.
    static void** FreeListHead();

private:
    void Fill(int32_t kind, void* object, const CMapPos& pos, int32_t screenA, int32_t screenB, int32_t mirror);
};

/// The river column (in blocks) the records read from the city; records of tiles to its
/// west are drawn in front of everything from it eastwards.
int32_t DrawRecordRiverColumn();

/// The order value of a tile effect (its serial number): of two overlapping effects the one
/// with the larger value is drawn in front.
int32_t DrawRecordEffectOrder(const CMapObject* effect);
