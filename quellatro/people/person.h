// CPerson: the base of every walker on the city map, from the plain citizen to the gang
// leader. It adds to the moving entity what a walker needs: per-gang visibility countdowns, a
// sprite variant, a word of behaviour flags, its group and the ground under its feet. Its
// virtual operations, in their slot order, are what every person kind honours and overrides.
// The tick and its steps live in person_tick.cpp and person_gesture.cpp, facing and avoidance
// in person_facing.cpp and person_avoidance.cpp, reactions and death in person_reactions.cpp,
// the tail goal in person_tail.cpp.
#pragma once

#include <cstdint>

#include "map/entity.h"

class CPersonGroup;
class CVehicle;
class CMapObject;
class CMapTile;
class CAction;
class CActionQueue;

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
enum PersonAction : uint8_t {
    ACTION_WALK = 0,
    ACTION_RUN = 1,
    ACTION_STAND = 2,
    ACTION_FLEE = 3,
    ACTION_SMOKE = 4,
    ACTION_LOOK = 5,
    ACTION_GET_OUT = 6,
    ACTION_USE = 7,
    ACTION_PUT_AWAY = 10,
    ACTION_THROW = 11,
    ACTION_DEATH = 13,
    ACTION_KNEEL = 45,
};

/// Animation rows of the base person.
enum : uint8_t { ROW_NORMAL = 0, ROW_ALT = 7, ROW_SEATED = 8, ROW_BURNING = 12 };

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
    // The world file's records (persistence/person_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Tick() override;
    void NewWeek() override;
    void Die() override;
    void React(CEntity* source, uint8_t code) override;
    void ResolveReferences() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    // The person's own slots.
    /// Death by an attack of type 0..3 (1 and 2 keep the facing with their own lying action).
    virtual void DieFromAttack(int type);
    /// Action, row, animation set and facing for the front step.
    virtual void UpdateAnimation();
    /// A new errand for a person without work.
    virtual void Replan();
    /// An event for every person on the tiles within r tiles.
    virtual void ApplyToArea(int r, int flags, int code, int immediate);
    /// An event for the objects on one tile: street tiles with flags bit 1, buildings with bit 0.
    virtual void ApplyToTile(int x, int y, int code, int flags, int immediate);
    /// An alive person catches fire and runs, or dies where there is no way out.
    virtual void SetOnFire();
    virtual void OnSpottedByGang(int) {}
    virtual int SetSeenByGang(int g);
    virtual void ResetAttitudes();
    virtual void DropEmptyGroup();
    /// 1 while the current step (or the first ride of a tail's nested steps) is a ride not yet
    /// in its last phase.
    virtual int IsInInteraction();
    /// A rival gang member confronts the person: 0 keep away, 1 a fight, 2 shooting. Alone the
    /// person runs at him for a fist fight; 1.
    virtual int MeetRival(CPerson* rival);
    virtual void Hurry();
    virtual int IsInCloseCombat();
    virtual int GetShootingTargetGang();
    /// Falls and lies for a while, by how hard the last blow was.
    virtual void Stagger();
    /// The target when the person sees it around; alone, never.
    virtual CPerson* FindTargetNear(CMapObject*) { return nullptr; }
    virtual int CanHitFrom(const CMapPos&) { return 0; }
    virtual int PartyCanHitFrom(const CMapPos&) { return 0; }
    virtual void ShareTask() {}
    /// Hands the re-planned steps of a tail's own list to the party; alone, nothing.
    virtual void ShareSubPlan() {}
    virtual int IsPartyReady() { return 1; }
    virtual int IsWithinOneTile(const CMapPos& pos);
    virtual int PartyWithinOneTile(const CMapPos&) { return 0; }
    /// How well hoods can be won for the person at the place (a hiring site): 0 not, 1, 2 strongly.
    virtual int CanRecruitAt(const CMapPos&, CPerson*) { return 0; }
    /// Where to walk to close on the person (none: anywhere worth looking); the own position.
    virtual CMapPos GetApproachPoint(CPerson*) { return m_Pos; }
    virtual CMapObject* GetCar();
    virtual void WalkTo(const CMapPos& pos);
    /// 1 when the vehicle being ridden was asked to stop, else 0.
    virtual int BreakOffInteraction();
    virtual int HasCar() { return 0; }
    /// On a walkable street quadrant or a building tile (a party leader: his whole party).
    virtual int PartyOnStreetOrInside();
    /// Runs from the object.
    virtual void FleeFrom(CMapObject* object);

    // The tick (person_tick.cpp, person_gesture.cpp).
    /// The per-tick behaviour that Tick runs.
    void StepTick();
    void WaitStart();
    void WaitEnd();
    void StartGesture();
    void StartIdleGesture();
    /// 1 when the citizen boarded a passing tram.
    int TryCatchTram();
    /// 1 when vehicles occupy the lanes a pedestrian is about to cross on side 0..3.
    int CheckTraffic(int side, const CMapPos& pos, const CMapPos& target);
    /// A person among a street tile's occupants within r tiles; null when none.
    CPerson* FindGroupMember(const CMapPos& pos, int r);
    void JoinNearbyGroup(CPersonGroup* group, CPerson* other);
    void JoinGroup(CPersonGroup* group, CMapObject* target);
    /// The per-tick check of a watched target by a front tail goal.
    void WatchTarget();
    /// Ends the current step, through the order type's own handler where it has one.
    void EndCurrentStep();
    /// Runs the first step of a tail goal's list for one tick and puts it back.
    int TickSubGoal(CAction* goal);

    // Facing and avoidance (person_facing.cpp, person_avoidance.cpp).
    void FaceTowards(const CMapPos& pos);
    /// One direction step towards pos; 1 when already facing it.
    int TurnTowards(const CMapPos& pos);
    /// Turns the back to the tile at pos.
    void FaceTile(const CMapPos& pos);
    void FaceStep(CAction* step);
    void UseEightDirections();
    void UseSixteenDirections();
    /// Rewrites the front walk leg round what is in the way; run by the map views for each
    /// person they draw, or by the tick in a network game.
    void CheckAvoidance();
    /// One tile's obstacles in the band ahead; 1 when the leg was rewritten.
    int ScanAhead(CMapTile* tile, int high, int low);
    void SideStep(CMapObject* obstacle, int side);
    int ChooseSideStep(const CMapPos& pos, CMapObject* obstacle, int axis, int side);
    void DetourVehicle(CVehicle* vehicle);

    // Reactions (person_reactions.cpp).
    /// Falls and dies without the rest of the dying's set-up.
    void Collapse();
    /// A street position to run to in a direction.
    CMapPos FindEscapeStreet(int dirx, int diry);
    CMapPos FindEscapeStreetFrom(CMapObject* object);

    // The tail goal (person_tail.cpp).
    void TailStep();
    void TailInVehicle();
    void TailMoveTo(const CMapPos& pos, int flag);

    // Animation helpers.
    /// The direction count of the current animation set (8 without one).
    int DirectionCount() const;
    /// The frame count of the current animation for the facing (1 without one).
    int FrameCount() const;
    /// The signed step length of a frame of the current animation.
    int StepLength(int frame) const;
    /// The ordinary row: 7 with m_bAltRow, else 0.
    uint8_t NormalRow() const { return m_dwPersonFlags.m_bAltRow ? ROW_ALT : ROW_NORMAL; }
    /// The task's steps, null without a task.
    CActionQueue* Steps() const;
    CAction* FrontStep() const;
    /// Takes the front step off, deletes it and updates the animation.
    void EndStep();
    /// A task is made when missing.
    void EnsureTask();
    /// Frame += tick step, wrapping at the frame count.
    void AdvanceFrame();
    /// Frame += tick step, held at the last frame; 1 when the end was reached.
    int PlayToEnd();
    /// Moves to pos, changing tile lists when the tile changes; `ground` also sets m_bGround.
    void MoveOnMap(const CMapPos& pos, bool ground);
    /// The person's own fields after the mobile part, the same in the saved game and the world
    /// but for the gesture cooldown, which only the saved game keeps.
    int SavePersonFields(CBuffer& s, bool cooldown = true);
    int LoadPersonFields(CBuffer& s);
    /// A dead person moves from the tile's objects to its occupants.
    void LieAmongOccupants();

private:
    // The step kinds the base tick runs; 0 when the step ended the tick early.
    int RunStep(CAction* front);
    int TickStop(CAction* front);
    int TickWalk(CAction* front);
    /// The pavement rules of a move inside the tile; 1 when traffic holds the walker back.
    int PavementBlocks(CAction* front, const CMapPos& next);
    void TickDie(CAction* front);
    /// The end of a fall: the body lies on its tile and leaves the city's lists.
    void LayBody(bool burnt);
    /// A crowd gathers round the body.
    void GatherCrowd();
    int TickFlee(CAction* front);
    int TickFire(CAction* front);
    void TickRide(CAction* front);
    void TickMoveTo(CAction* front);
    void TickWaitNear(CAction* front);
    void TickCloseCombat(CAction* front);
    void TickGesture(CAction* front);
    void RunTail(bool riding);
    void FollowAtDistance(CAction* front, CEntity* target, bool riding);

public:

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
    /// Adds delta to the hostility towards gang g, then raises it to at least 106.
    void AdjustGangByteMin106(int g, int delta);
    /// Sets the action and looks up its animation set.
    void SetAction(uint8_t action);

    /// The kind's name as the kind-name list gives it ("Man", "Policeman", ...).
    static const char* KindName(int kind, int female);

    uint8_t m_abSeenBy[4] = {};
    uint8_t m_bSpriteVariant = 0;
    CPersonFlags m_dwPersonFlags;
    CPersonGroup* m_pGroup = nullptr;
    uint8_t m_bGround = GROUND_OFF_MAP;
    /// Set by a walk leg that reached an idle spot this tick.
    uint8_t m_bIdleSpot = 0;
};

/// The person behind a map object, or null.
inline CPerson* AsPerson(CMapObject* o) { return (o && o->m_Kind >= 16) ? dynamic_cast<CPerson*>(o) : nullptr; }
