// What the gang members' attacks put on the map (map-object kind 5): a fire bomb, a thrown
// object or a bomb flying to its target, or a patch of fire. On arrival it attacks the building
// there or burns or kills the persons around it.
#pragma once

#include <cstdint>

#include "map/map_object.h"

class CEntity;

/// Effect types.
enum SpreadingEffectType : uint8_t { kEffectFireBomb = 0, kEffectThrown = 1, kEffectFire = 2, kEffectBomb = 3 };

/// A flying or burning attack effect (kind 5).
///
/// For drawing: the object's frame in the city's sprite animation sets (m_AnimSet 10 fire
/// bomb, 11 thrown object or bomb, 12 fire; m_Variant, m_Anim, m_Frame), lifted m_Height above
/// the ground while it flies.
class CSpreadingEffect : public CMapObject {
public:
    CSpreadingEffect();
    /// Takes the effect off its tile.
    ~CSpreadingEffect() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override { return SaveRefs(s); }
    int LoadWorldRefs(CBuffer& s) override { return LoadRefs(s); }

    /// Starts the effect at a position, flying towards the target when there is one.
    void Init(uint8_t type, const CMapPos& pos, const CMapPos* target, CEntity* attacker, int32_t damagesBuildings);
    /// One tick; 0 when the effect has ended (it has then left its tile).
    int Update();
    /// Sets fire to every person within 39 sub-units in x and in y.
    void BurnAround();
    /// Kills every person within 39 sub-units in x and in y.
    void BlastAround();

    uint8_t m_EffectType = 0;
    int16_t m_StepX = 0;  ///< sub-units moved in x per unit of progress; 0 when not flying
    int16_t m_StepY = 0;
    uint8_t m_Height = 0;
    int32_t m_Total = 0;  ///< progress at arrival, or the lifetime of a fire
    int32_t m_Progress = 0;
    CEntity* m_pAttacker = nullptr;
    int32_t m_DamagesBuildings = 0;

private:
    /// The six fields after the map-object record (saved game and world file alike).
    int SaveFields(CBuffer& s);
    int LoadFields(CBuffer& s);
    int FrameCount() const;
    /// Frame, arc height and position of one tick of flight.
    void Fly(int speed);
    /// Moves by sub-units and changes tiles when the move leaves the tile.
    void MoveBy(int dx, int dy);
    void Around(bool blast);
    int UpdateFireBomb(int speed);
    int UpdateThrown(int speed);
    int UpdateFire(int speed);
    int UpdateBomb(int speed);
};

/// The height of a flying effect by progress (index progress x 34 / total, at most 34).
extern const uint8_t kSpreadingArc[35];
