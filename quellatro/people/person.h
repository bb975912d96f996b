// CPerson: the base of every walker on the city map, from the plain citizen to the gang
// leader. It adds to the moving entity what a walker needs: per-gang visibility countdowns, a
// sprite variant, a word of behaviour flags, its group and the ground under its feet. Its
// virtual operations, in their slot order, are what every person kind honours and overrides.
// The tick, movement and reactions (Tick, UpdateAnimation, React and the operations marked
// "reactions" below) are small stand-ins until the person tick and reactions exist.
#pragma once

#include <cstdint>

#include "map/entity.h"

class CPersonGroup;
class CVehicle;
class CMapObject;

/// The bit fields of a person's flag word.
struct CPersonFlags {
    uint32_t m_bResumeWalk : 1;
    uint32_t m_bGroundRun : 1;
    int32_t m_iLaneOffset : 5;
    uint32_t m_bGestureCooldown : 1;
    uint32_t m_nGroupCooldown : 3;
    uint32_t m_bFlag11 : 1;
    uint32_t m_bFlag12 : 1;
    uint32_t m_nGang : 3;  ///< gang + 1; 0 no gang
    uint32_t m_bWitness : 1;
    uint32_t m_bFleeing : 1;
    uint32_t m_bAltRow : 1;
    uint32_t m_bOuterTick : 1;
    uint32_t m_nKnockDown : 2;
};

/// Actions (columns of the animation table) the person base uses.
enum PersonAction : uint8_t { ACTION_WALK = 0, ACTION_RUN = 1, ACTION_STAND = 2 };

/// Ground kinds besides the street pieces.
enum : uint8_t { GROUND_OFF_STREET = 41, GROUND_OFF_MAP = 54 };

/// Ticks a gang keeps seeing a person after spotting it.
inline constexpr uint8_t kSeenByTicks = 166;

class CPerson : public CMobileEntity {
public:
    CPerson();
    ~CPerson() override = default;

    // CMapObject and CEntity slots.
    int SetPosition(const CMapPos& pos) override;
    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    void Tick() override {}
    void NewWeek() override;
    void ResolveReferences() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    // The person's own slots.
    /// Reactions: death by an attack of the type.
    virtual void DieFromAttack(int type);
    /// Movement: the animation for the current step (stand-in: none).
    virtual void UpdateAnimation() {}
    /// A new errand for a person without work.
    virtual void Replan();
    /// Reactions: an event for every person within r tiles.
    virtual void ApplyToArea(int r, int flags, int code, int immediate);
    /// Reactions: an event for every person on the tile.
    virtual void ApplyToTile(int x, int y, int code, int flags, int immediate);
    /// Reactions: the person catches fire (stand-in: an alive person burns).
    virtual void SetOnFire();
    virtual void OnSpottedByGang(int) {}
    virtual int SetSeenByGang(int g);
    virtual void ResetAttitudes();
    virtual void DropEmptyGroup();
    virtual int IsInVehicle();
    /// Reactions: a fight with the partner (stand-in: 1).
    virtual int StartCloseCombat(CPerson* partner);
    virtual void Hurry();
    virtual int IsInCloseCombat();
    virtual int GetShootTargetGang();
    /// Reactions: knocked down (stand-in: none).
    virtual void KnockDown() {}
    virtual int FindTargetAt(int, int, int) { return 0; }
    virtual int CanHit(const CMapPos&) { return 0; }
    virtual int CanTeamHit(const CMapPos&) { return 0; }
    virtual void ShareTask() {}
    virtual void ShareTailGoal() {}
    virtual int IsTeamReady() { return 1; }
    virtual int IsWithinOneTile(const CMapPos& pos);
    virtual int IsTeamWithinOneTile(const CMapPos&) { return 0; }
    virtual int RateRecruitSite(int, int, int) { return 0; }
    virtual CMapPos& GetPosition(CMapPos& out);
    virtual CMapObject* GetVehicle();
    virtual void WalkTo(const CMapPos& pos);
    /// Reactions: a pending interaction is broken off (stand-in: none).
    virtual void BreakOffInteraction() {}
    virtual int HasVehicle() { return 0; }
    virtual int IsOnValidGround();
    /// Reactions: runs from the object (stand-in: none).
    virtual void FleeFrom(CMapObject*) {}

    // Non-virtual operations.
    /// Copy-assignment when a person changes class; the kind becomes 16 for the caller to set.
    CPerson& CopyFrom(const CPerson& other);
    /// A building's citizen record becomes a walking person.
    CPerson& CopyFromEntity(const CEntity& citizen);
    int BelongsToGang(int g) const { return g >= 0 && g <= 3 && static_cast<int>(m_dwPersonFlags.m_nGang) == g + 1; }
    void SetGang(int g) {
        if (g >= 0 && g <= 3) m_dwPersonFlags.m_nGang = static_cast<uint32_t>(g + 1) & 7u;
    }
    void ClearGang() { m_dwPersonFlags.m_nGang = 0; }
    /// Gang g no longer watches the person. The plain person has nothing to undo; a gang
    /// member's leader counts the person out (the gang members' code).
    void EndGangWatch(int g);
    /// Sets the action and looks up its animation set.
    void SetAction(uint8_t action);
    /// The draw-time step the map views run before drawing the person (stand-in: nothing
    /// until the person tick moves people between ticks).
    void PrepareForDrawing() {}

    /// The kind's name as the kind-name list gives it ("Man", "Policeman", ...).
    static const char* KindName(int kind, int female);

    uint8_t m_abSeenBy[4] = {};
    uint8_t m_bSpriteVariant = 0;
    CPersonFlags m_dwPersonFlags;
    CPersonGroup* m_pGroup = nullptr;
    uint8_t m_bGround = GROUND_OFF_MAP;
    /// The current action, the animation table's column.
    uint8_t m_Action = ACTION_STAND;
};

/// The person behind a map object, or null.
inline CPerson* AsPerson(CMapObject* o) { return (o && o->m_Kind >= 16) ? dynamic_cast<CPerson*>(o) : nullptr; }
