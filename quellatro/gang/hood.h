// The hood (kind 29), the lowest rank of a gang's fighters, and the base of the gangster and
// the lieutenant: the ten skills, the weapon taken from the team's or the gang's stock, the
// boss and the team it belongs to, its set-up, saved form, death, arrest and leaving
// (hood.cpp), its tick (hood_tick.cpp) and its eyes and trigger finger: scans, targets, the
// gunfight and its shots, pacing with the boss and its reactions (hood_combat.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "people/gang_member.h"

class CAction;
class CCrimeEvent;
class CGangster;
class CLieutenant;
class COrder;

enum GangSkill { kArson, kFists, kDriving, kBusiness, kStealth, kExplosives, kIntimidation, kFirearms, kKnives, kOrganization };

/// Bits of CHood::m_HoodFlags.
enum : uint32_t {
    HOOD_TEAM_DUTY = 1u << 0,  ///< put into a slot of a team order this week
    HOOD_CLOSED = 1u << 1,     ///< set at construction and by the party's task close
};

/// The phases of a Shoot Goal.
enum ShootPhase : uint8_t {
    SHOOT_SPLIT_UP = 0,
    SHOOT_GET_OUT_GUN = 1,
    SHOOT_FACING = 2,
    SHOOT_SHOOTING = 3,
    SHOOT_MOVING = 4,
    SHOOT_PUT_AWAY = 5,
};

class CHood : public CGangMember {
public:
    CHood();
    ~CHood() override = default;

    // Map object, entity and person slots.
    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Die() override;
    /// 0 while the asker's sighting countdown for the hood's gang runs; else 1 for a target.
    int IsTarget(const CEntity* e) override;
    /// Active, under 10 tiles away on both axes, on a clear street line.
    int IsNear(const CEntity* e) override;
    void Tick() override;
    void NewWeek() override;
    void ResolveReferences() override;
    void ProcessPendingEvent() override;
    void React(CEntity* source, uint8_t code) override;
    /// Hostility - favour + constant 70, plus 20 outside the gang's territory, modulo 256.
    int GetAttitudeGoal(int g) override;
    void UpdateAnimation() override;
    void ResetAttitudes() override;
    void DropEmptyGroup() override {}
    /// A hood with a boss lets the boss's party start the fight.
    int MeetRival(CPerson* partner) override;

    // Gang member slots.
    /// Arrest (slot 65): a hood hands it to its boss or is promoted first.
    int BeArrested(CPerson* custodian) override;
    void LeaveGang() override;
    int32_t GetAverageSkill() override;
    int32_t GetBestSkill() override;
    int JoinPerson(CPerson* person) override;
    /// Taken away (slot 77): as the arrest, a hood without a boss promoted first.
    int BeTakenAway(CPerson* taker) override;
    /// Keeps pace: behind a custodian while held, else with the boss while walking.
    void ChooseGait() override;
    int32_t CountGoodSkills() override;

    // The hood's own slots.
    /// Counts the outcome: status non-zero a success, else a failure; returns the status.
    virtual int RecordOutcome(int status);
    /// The boss reports the crime; null without a boss.
    virtual CCrimeEvent* ReportCrime(COrder* order, CEntity* victim);
    /// Carries a weapon of kind 1, 2, 3, 9 or 10.
    virtual int IsArmed();
    /// Starts a gunfight against the target when free, active, armed and not already shooting.
    virtual void Attack(CEntity* target);

    /// The set-up with the character-generation row given (-1: one drawn by weight).
    void InitialiseFromRow(int row);
    /// Takes a weapon of the kind; kinds 1 to 3 draw a look variant 1..3.
    void SetWeapon(int kind);
    /// Takes the carried weapon off the team leader's books, else the gang's.
    void DropWeapon();
    /// The position is within the carried weapon's range.
    int IsInWeaponRange(const CMapPos& pos) const;
    /// 1 when the hood can do one of the task types of the mask.
    int CanDoTaskTypes(uint32_t mask) const;
    void RemoveSelf() { RemoveFromWorld(); }
    /// The slot of a weapon kind in the six stock counts (kinds 10, 9, 2, 1, 3, bombs); -1
    /// for the kinds that are never stocked.
    static int StockSlot(int kind) {
        switch (kind) {
            case 10: return 0;
            case 9: return 1;
            case 2: return 2;
            case 1: return 3;
            case 3: return 4;
            default: return -1;
        }
    }
    /// A hood made from another gang member (demotion); its attitudes set afresh.
    CHood& AssignFrom(const CGangMember& member);
    /// The same, keeping the other's targets.
    CHood& AssignFromKeepState(const CGangMember& member);
    /// The hood fields of another member and its gang-member part, for the ranks above.
    CHood& CopyHoodFields(const CGangMember& member);

    // Perception and combat (hood_combat.cpp).
    /// Prunes the targets, then scans by the front step.
    void LookAround();
    /// The 19 x 19 tiles around, ring by ring from the own tile.
    void ScanSquare();
    /// The band ahead in the walk direction (37 tiles straight, 52 diagonal).
    void ScanAhead(int dx, int dy);
    void ScanTile(int x, int y);
    /// The tiles ScanSquare and ScanAhead visit round (x, y), in their order.
    static void VisitSquareTiles(int x, int y, const std::function<void(int, int)>& visit);
    static void VisitAheadTiles(int x, int y, int dx, int dy, const std::function<void(int, int)>& visit);
    void ConsiderPerson(CPerson* other);
    /// The opponent to fight, or null; a previous opponent gathers its party as targets.
    CPerson* ChooseTarget(CPerson* previous);
    /// The person when a target or seen on the square around; null when not.
    CPerson* FindTargetNear(CMapObject* target) override;
    /// The line to the position is clear and the weapon can hit from here.
    int CanHitFrom(const CMapPos& pos) override;
    /// Sets the front Shoot Goal's phase and animation.
    void CombatState(int phase);
    /// One shot; 1 when the opponent is hit fatally.
    int Shoot(CPerson* opponent);

    uint8_t m_Skills[10] = {};
    uint32_t m_HoodFlags = HOOD_CLOSED;
    /// The gangster whom the hood follows (its boss, who keeps it in his followers); null in
    /// gangster and lieutenant objects.
    CGangster* m_pCrewLeader = nullptr;
    /// The lieutenant whose team the member belongs to; a lieutenant points at himself.
    CLieutenant* m_pTeamLeader = nullptr;
    /// 0 none; 1, 2, 3, 9, 10 stocked weapons.
    uint8_t m_WeaponKind = 0;
    /// Trigger frames of the firing animation seen in the current fighting state; not saved.
    uint8_t m_ShotsFired = 0;
    uint16_t m_Failures = 0;
    uint16_t m_Successes = 0;

protected:
    /// Tells every target to forget the hood and empties the list.
    void ForgetTargets();
    /// Writes the person into the target list and starts its sighting countdown; nothing when
    /// the list is full or already holds it.
    void TakeTarget(CPerson* person);

private:
    // The step kinds of the tick (hood_tick.cpp).
    void TickWait(CAction* front);
    void TickWalkLeg(CAction* front);
    void TickFall(CAction* front);
    /// The end of the fall: the body lies and every link goes.
    void LieDead(bool special);
    void TickTail();
    void TickScan();
    void TickThrow(CAction* front);
    void TickVehicleGoal(CAction* front);
    void TickWaitBeside(CAction* front);
    void TickCloseCombatStep(CAction* front);
    void TickHoldStep(CAction* front);
    /// Ends the front step: pops, deletes and updates the animation.
    void EndFront();
    /// The sighting report to the boss (or the member's own reaction).
    void ReportSighting();
    void CountDownSightings();
    // The gunfight (hood_combat.cpp).
    void TickShoot(CAction* front);
    /// The opponent changed: the phase follows; 0 when the step was dropped.
    int NewOpponent(CAction* front, CPerson* opponent);
    /// Drops the front step, re-planning the first walk leg.
    void DropFront();
    /// The person is seen as FindTargetNear seeks it.
    int SeesSought(CPerson* person);
    /// The sighting message and encounter record; the speech cue only when `speech`.
    void RecordSighting(CPerson* other, bool speech);
    /// Promotes the hood to a gangster on the lieutenant's crew or to a lieutenant of its gang.
    CGangster* Promote(CLieutenant* lieutenant, bool toLieutenant);
};

/// The hood part of a gangster, hood or lieutenant; null for everybody else.
inline CHood* AsHood(CMapObject* o) {
    return (o && (o->m_Kind == 28 || o->m_Kind == 29 || o->m_Kind == 31)) ? dynamic_cast<CHood*>(o) : nullptr;
}
