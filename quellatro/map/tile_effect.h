// The animated damage on bombed and burning buildings: a tile-effect source steps through an
// effect sequence of the map graphics and spawns short-lived tile effects (map-object kind 4)
// on the building or on its two neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map/map_object.h"

class CMapTile;
class CPlot;

/// The serial number the last tile effect was given; the map views order overlapping tile
/// effects by it. A loaded source sets it to the value it saved.
extern int32_t g_TileEffectSerial;

/// One picture of damage on a tile (kind 4), from the tile-effect pool.
///
/// For drawing: the picture is image m_Frame of the map graphics' damage sprite list m_AnimSet
/// (`CMapGraphics::m_DamageSpriteLists`), drawn at the effect's position (its tile, sub-position
/// (52, 44) or (44, 52) for a second part) moved by the offsets (m_XOffset, m_YOffset) and with
/// its facing m_Facing (0 on a burning building, else 1); overlapping effects are drawn in the
/// order of m_Serial.
class CTileEffect : public CMapObject {
public:
    CTileEffect();
    /// Takes the effect off its tile; the record goes back to the pool.
    ~CTileEffect() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;

    /// Next frame; 0 when the animation has run out (the effect has then left its tile).
    int Animate();

    /// A zeroed record from the pool (32 records a block); the caller constructs it.
    static void* Allocate();
    /// Puts a record back on the pool's free list.
    static void Free(void* p);
    /// The program-wide head of the free list, for the pool registry.
    static void** FreeListHead();
    // Null when memory runs out: the caller then goes without the record.
    static void* operator new(size_t) noexcept { return Allocate(); }
    static void operator delete(void* p) { Free(p); }

    int32_t m_XOffset = 0;
    int32_t m_YOffset = 0;
    uint8_t m_SecondPart = 0;  ///< 1 for effects of a source's second sequence
    int32_t m_Serial = 0;
    uint8_t m_Facing = 1;
    /// Free-list link of the pool.
    CTileEffect* m_pPoolNext = nullptr;

private:
    int SaveFields(CBuffer& s);
    int LoadFields(CBuffer& s);
};

/// Drives the effects of one attacked building (not a map object).
class CTileEffectSource {
public:
    /// No tiles, no sequences, facing 1: what the loaders fill.
    CTileEffectSource();
    /// Set-up on an attacked building from its damage level: a burnt building shows sequence 0
    /// on itself, a destroyed one sequence 1 on its west and east neighbours; any other level
    /// sets nothing up.
    explicit CTileEffectSource(CPlot* building);
    ~CTileEffectSource() = default;

    /// Spawns the effects of the next step; 0 when both sequences have ended.
    int Update();
    /// Lowers the effect count of the building's map cell.
    void Detach();
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveWorld(CBuffer& s) { return Save(s); }
    int LoadWorld(CBuffer& s) { return Load(s); }

    int32_t m_FirstAnim = -1;
    int32_t m_SecondAnim = -1;
    int32_t m_Step = 0;
    CMapTile* m_pBuilding = nullptr;
    CMapTile* m_pFirstTile = nullptr;
    int32_t m_Active = 0;
    CMapTile* m_pSecondTile = nullptr;
    int32_t m_Spare = 0;
    uint8_t m_Facing = 1;

private:
    /// Runs one part's step; 1 when it ran.
    int RunPart(CMapTile* tile, int32_t anim, bool second);
    /// Keeps the places of the three tiles.
    void NotePlaces();
    /// Points the three tiles at what stands at their places now: a building may be replaced
    /// (ruined, redeveloped) while its effects still run.
    void Refind();

    int16_t m_Places[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};
