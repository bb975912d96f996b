// The city's map graphics set: the location types (what a tile's location index stands for),
// the building styles they choose their storeys, upper pieces and roofs from, the location
// pieces (staggered grids of 32 x 32 location tiles), the location tiles, the roof tiles of the
// city view's top-down mode, the special and cut pieces, the neighbour tables of ruins and the
// damage animations. Read from graphics\Map Graphics\mediumroofs.tyl, locations.dat and
// graphics\Damage.dat at the game start; the location tiles (locations.tyl) only while the
// map layer is shown. Also builds a tile's graphics stack by random choice.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "map/staggered_grid.h"
#include "mapview/damage_graphics.h"
#include "mapview/location_tile.h"
#include "mapview/tile_graphic.h"

class CBuffer;
namespace host {
class Surface;
}

/// A count and that many piece numbers.
struct CPieceList {
    uint8_t m_Count = 0;
    std::vector<int16_t> m_Pieces;

    int Load(CBuffer& s);
};

/// Storey, upper and roof pieces of one building style.
struct CBuildingStyle {
    CPieceList m_Storeys, m_Uppers, m_Roofs;
};

/// What a location index stands for.
struct CLocationType {
    uint8_t m_StyleCount = 0;
    std::vector<uint8_t> m_Styles;  ///< style numbers
    int16_t m_GroundPiece = 0;
    /// Door sub-position along each side (towards y - 1, x + 1, y + 1, x - 1); 255 no door.
    uint8_t m_Doors[4] = {255, 255, 255, 255};
    int16_t m_ValueA = 0, m_ValueB = 0;  ///< read and kept
    uint8_t m_ValueC = 0;                ///< read and kept
};

/// Four staggered grids of location tile numbers: the normal view, the view turned by 180
/// degrees, and the ground floor of a building at damage level 1 and 2.
struct CLocationPiece {
    CStaggeredGrid m_Grids[4];
    uint8_t m_Extra = 0;  ///< read and kept
};

/// 16 piece numbers by the 4-bit mask of the neighbouring tiles (8 at y - 1, 4 at x + 1,
/// 2 at x - 1, 1 at y + 1).
struct CNeighbourPieces {
    int16_t m_Pieces[16] = {};
};

using MapSurfacePtr = std::shared_ptr<host::Surface>;

class CMapGraphics {
public:
    CMapGraphics() = default;
    ~CMapGraphics();
    CMapGraphics(const CMapGraphics&) = delete;
    CMapGraphics& operator=(const CMapGraphics&) = delete;

    /// Reads the roof tiles, shows a loading video frame, reads locations.dat and Damage.dat;
    /// the AND of every read.
    int Load();
    /// Reads graphics\Map Graphics\locations.dat; a bad file changes nothing.
    int LoadLocations(const char* fileName);
    int ReadLocations(CBuffer& s);
    /// Reads a damage file anew; a missing or bad file changes nothing.
    int LoadDamage(const char* fileName);
    int ReadDamage(CBuffer& s);
    /// Reads mediumroofs.tyl into two 20 x 20 surfaces per record.
    int LoadRoofTiles();
    /// Reads the location tiles once: 1 at once while they are loaded.
    int LoadLocationTiles(const char* fileName);
    void FreeLocationTiles();
    /// Builds a tile's stack from the kind's location type (see the .cpp for the order of
    /// the random draws).
    void AssignTileGraphic(CTileGraphic& record, int kind, int variant, int storeys, int upper,
                           const CTileGraphic* source);
    /// Frees every array and record and releases the roof surfaces.
    void Free();

    /// The kind's type base plus the variant, -1 when outside the location types.
    int GetLocationIndex(int kind, int variant) const;
    const CLocationType* GetLocationType(int index) const;
    const CBuildingStyle* GetStyle(int n) const;
    const CLocationPiece* GetPiece(int n) const;
    const CLocationTile* GetLocationTile(int n) const;
    /// Effect sequence i, null when there is none.
    const CDamageAnimation* GetDamageAnimation(int i) const;
    /// Frame count of a damage animation set: the count of its sprite list, 0 when none.
    int GetEffectFrameCount(int set) const;
    /// 1 + (random mod (count - 1)) of a cut-piece list: entry 0 is never chosen; -1 when the
    /// list has fewer than two entries.
    static int16_t PickCutPiece(const std::vector<int16_t>& list);

    int16_t m_LocationTypeCount = 0;
    std::vector<CLocationType> m_LocationTypes;
    uint8_t m_StyleCount = 0;
    std::vector<CBuildingStyle> m_Styles;
    std::unique_ptr<CLocationTile[]> m_pLocationTiles;  ///< null while not loaded
    int32_t m_LocationTileCount = 0;
    std::vector<MapSurfacePtr> m_RoofSurfacesA, m_RoofSurfacesB;
    uint8_t m_RoofCount = 0;
    std::unique_ptr<CLocationPiece[]> m_pPieces;
    int16_t m_PieceCount = 0;
    int32_t m_DamageAnimCount = 0;
    std::vector<CDamageAnimation> m_DamageAnims;
    uint8_t m_DamageSpriteListCount = 0;
    std::vector<CSpriteImageList> m_DamageSpriteLists;
    std::vector<CNeighbourPieces> m_GroundNeighbours, m_MiddleNeighbours, m_TopNeighbours;
    /// 0 overlay on a ground floor, 1 on a middle storey, 2 on the storey below the roof,
    /// 3 drawn over the ground floor of a building at damage level 2.
    int16_t m_SpecialPieces[4] = {};
    std::vector<int16_t> m_UpperCutPieces, m_GroundCutPieces, m_ObjectPieces;
    /// The pixels of every location tile, 16-byte aligned inside m_LocationTileStore.
    uint8_t* m_pLocationTileBlock = nullptr;
    int32_t m_TypeBaseCount = 0;
    std::vector<int32_t> m_TypeBases;

private:
    std::unique_ptr<uint8_t[]> m_LocationTileStore;
};
