// The gangster (kind 28), who leads a party of hoods, and the lieutenant (kind 31), who leads
// a team and a crew of gangsters. The gangster's class, week, death and succession, events,
// saved form and party operations (gangster.cpp), his tick and the control of his tasks
// (gangster_tick.cpp), the party's movement and the queueing of orders (gangster_party.cpp)
// and the steps of his simple orders (gangster_steps.cpp).
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "gang/hood.h"
#include "map/ref_list.h"
#include "movement/vehicle_owner.h"
#include "people/task.h"

class CBuilding;
class CCrimeEvent;
class CMapObject;
class CMapTile;
class CPlot;
class CVehicle;

/// The protection payment of a building at a block's protection level for the gang.
int ProtectionPayment(CBuilding* b, int level);
/// Premises of business type 10, the kind a gang uses as its base.
bool IsGangBase(CMapTile* t);

/// Bits of CGangster::m_GangsterFlags.
enum : uint32_t {
    GANGSTER_RUNS_BUSINESS = 1u << 0,  ///< runs the business of the building on his home tile
    GANGSTER_KEPT_BIT = 1u << 1,       ///< kept, copied and saved
    GANGSTER_SPLIT_STATE = 3u << 2,    ///< the state of a party meeting
    GANGSTER_WEEK_BIT = 1u << 4,       ///< cleared each week and by the task close
    GANGSTER_SAVED_BITS = 0x1Fu,
};

/// Bits of an order's flag word that the gangster's steps read (besides those of task.h).
inline constexpr uint32_t ORDER_DONE = 1u << 0;
inline constexpr uint32_t ORDER_UNCHECKED = 1u << 1;
inline constexpr uint32_t ORDER_SET_ASIDE = 1u << 6;
inline constexpr uint32_t ORDER_GATHERING = 1u << 7;
inline constexpr uint32_t ORDER_CALLED_OFF = 1u << 8;
inline constexpr uint32_t ORDER_WAITING_FOR_HOODS = 1u << 15;

class CGangster : public CHood, public CVehicleOwner {
public:
    CGangster();
    ~CGangster() override;

    // Life cycle and the week (gangster.cpp).
    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    // The world file's records (persistence/member_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int LoadVehicles(CBuffer& s) override { return CVehicleOwner::LoadVehicles(s); }
    int SaveVehicles(CBuffer& s) override { return CVehicleOwner::SaveVehicles(s); }
    void Die() override;
    void NewWeek() override;
    void ResolveReferences() override;
    void ProcessPendingEvent() override;
    void PostEvent(CEntity* source, uint8_t code) override;
    void LeaveGang() override;

    // Party-wide overrides.
    int IsNear(const CEntity* e) override;
    int GetAttitudeGoal(int g) override;
    void Replan() override;
    void ResetAttitudes() override;
    void Hurry() override;
    int IsInCloseCombat() override;
    int GetShootingTargetGang() override;
    void Stagger() override;
    /// The party's vote on hitting from the position.
    int PartyCanHitFrom(const CMapPos& pos) override;
    int PartyWithinOneTile(const CMapPos& pos) override;
    CMapObject* GetCar() override { return m_pCar; }
    int BreakOffInteraction() override;
    int HasCar() override { return m_pCar ? 1 : 0; }
    /// The gangster on a walkable quadrant or a building tile, every follower the same.
    int PartyOnStreetOrInside() override;
    void VisitAndReturn(CSpiralWalk* spiral, uint8_t speed, CPerson* person, uint8_t mode) override;
    int RecordOutcome(int status) override;
    int IsArmed() override;
    void Attack(CEntity* target) override;
    void Tick() override;
    void DropEmptyGroup() override;
    void ShareTask() override;
    int IsPartyReady() override;
    void WalkTo(const CMapPos& pos) override;

    // The gangster's own operations.
    virtual int RemoveMemberById(CPerson* person);
    virtual void Retire();
    virtual void DisbandTeam();
    virtual int DetachMember(CHood* member);
    virtual void SettleWeekOrders();

    /// Promotion: a fresh gangster made from another gang member.
    void AssignFrom(const CGangMember& member);
    /// A copy of a gangster or lieutenant; the followers are not carried.
    void AssignFromGangster(const CGangster& source);
    /// The gangster or the first follower with the id; null when none has it.
    CPerson* FindPartyMember(int32_t id);
    CMapObject* FindById(int32_t id) { return FindPartyMember(id); }
    void ClearAllTasks();
    /// A close-combat opponent for a member of the party whose fight step has none: the
    /// leader of the enemy's party or one of his followers not yet paired; null when none.
    CPerson* FindUnpairedOpponent();

    // Tick dispatch and task control (gangster_tick.cpp).
    void CloseTask();
    void FinishTask();
    void Halt();
    void HaltIfFree();
    void Resume();
    void ReturnToBase();
    void RegroupParty();
    void GatherParty();
    /// Pacing the party on walks, or a captive behind his captor.
    void ChooseGait() override;
    void SetPartyGait(int gait);
    void PartyWait(int mode, int duration);
    CMapPos FindTargetTileNear();
    int IsOrderTargetTile(int x, int y);
    CMapPos PickRandomAreaPoint();

    // Party movement and orders (gangster_party.cpp).
    void WalkPartyToTarget(int n);
    void TravelToTarget();
    void ShareSubPlan() override;
    int QueueOrder(const COrder& order);
    void AdjustProtection(const CBitGrid& area, int level);
    void SetTaskAside();
    /// Sets the current task aside and installs a copy of the given one (none: only aside).
    int ReplaceTask(const CTask* task);
    int ReplaceTask(const CTask& task) { return ReplaceTask(&task); }
    void CopyTasksFrom(const CGangMember& member);

    // Order steps (gangster_steps.cpp).
    void RunStepRoutine();
    void StepGoTo();
    void StepGuard();
    void StepExplore();
    void StepGoToSite();
    void StepReturnToBase();
    void StepPatrol();
    void StepTail();
    void StepWait();
    void StepExportGoods();
    // Business, collection, person and building orders (gangster_orders.cpp).
    void StepRun();
    void StepBuy();
    void StepDonate();
    void StepSetUp();
    void StepCollectProtection();
    void StepExtort();
    void StepRaid();
    void StepBribe();
    /// With a target person the attempt on him, else the tour of the area.
    void StepIntimidate();
    /// Assaulting (24) and killing (26).
    void StepAttackPerson();
    void StepKidnap();
    /// Recruiting (15): the person of the order, or the hire-able people of each site of the area.
    void StepRecruit();
    void StepRecruitArea();
    void StepRecruitPerson();
    /// One person on a site tried by the recruiting thresholds; 1 when he joins the recruits.
    int TryRecruit(CGangMember* person);
    void SettleRecruiting(COrder& order);
    /// The hostage is home at the base, held by this gangster: the week report and the
    /// trackers that watch him; nothing otherwise.
    void CompleteKidnapping(CPerson* target);
    void SettleKidnapping(COrder& order);
    /// Bombing (25), smashing up (27) and torching (28), inside or from the street.
    void StepAttackBuilding();
    void SettleRun(COrder& order);
    /// 1 when bought (or the gangster is not active), 0 when nothing was bought.
    int SettleBuying(COrder& order);
    void SettleDonation(COrder& order);
    /// 1 when set up (or the gangster is not active), 0 when no business could be built.
    int SettleSetUp(COrder& order);
    virtual void SettleCollectProtection(COrder& order);
    virtual void SettleExtorting(COrder& order);
    virtual void SettleRaiding(COrder& order);
    void SettleIntimidating(COrder& order);
    void SettleAssaulting(COrder& order);
    void SettleKilling(COrder& order);
    /// The gangster runs the site from now on.
    void TakeOverSite(CPlot* site);
    /// Takings to the team leader, or with no team straight to the gang's income and cash; and
    /// to the gang's week and its protection total (raid total for a raid's).
    void HandInTakings(bool raid = false);
    /// A bomb from the team's count, else from the gang's; neither goes below 0.
    void UseBomb();

    /// Replaces the task by a retreat unless it is one already.
    void Retreat(CPerson* other);

    // Reactions and place checks (gangster_reactions.cpp).
    void React(CEntity* source, uint8_t code) override;
    void RespondToLaw(CPerson* officer);
    void RespondToRival(CPerson* rival, int rivalTaskType, int code);
    void Engage(CPerson* rival, int code);
    void StartTailing(CPerson* rival);
    void KillIdleRival(CPerson* rival);
    void KillBusyRival(CPerson* rival);
    void KillTailedRival(CPerson* rival);
    /// A Killing task against the person replaces the current task.
    void ReplaceWithKilling(CPerson* target);
    /// The party's fighting mood towards another gang, 0..3.
    int PartyStrength(int otherGang);
    /// Fighters of the gang on the gangster's building tile, or on the street round him in sight.
    int CountGangFightersNear(int gang);
    /// Law officers that can act at the place and are not in the gang's pay.
    int CountLawNear(const CMapPos& place);
    int IsLawWatching(const CMapPos& place);
    CMapPos FindDangerCentre();
    int IsOutnumbering(const CMapPos& position);
    int ExplorePremises(const CMapPos& position);
    int ReportToRunner(const CMapPos& position);

    // Confrontations and fights (gangster_fights.cpp).
    /// Arrest or capture by the captor (police or FBI investigator, gangster, lieutenant):
    /// shoot back, flee or give up; 1 when the party gave up.
    int BeArrested(CPerson* captor) override;
    /// Meeting a rival party in the street: 0 keep away, 1 brawl, 2 shoot.
    int MeetRival(CPerson* other) override;
    /// Another party closes in: 1 the party waits beside it, 2 shooting, 3 a brawl.
    int JoinPerson(CPerson* other) override;
    /// Taken away by another gangster: 3 a brawl, 1 surrendered, 0 by anybody else.
    int BeTakenAway(CPerson* taker) override;
    /// Close-combat steps for the party against the other's party, each with the nearest free
    /// opponent.
    void StartBrawl(CPerson* other);
    /// The surrender score against the captor: below 20 shoot, to 128 flee, above give up.
    int ArrestScore(CPerson* captor);
    int IsStrongEnough(CPerson* other);
    int IsPartyInCloseFight();
    int HasNoFightTarget();
    int ResolveAssault(CEntity* victim);
    int ResolveKilling(CEntity* victim);
    int CheckBombingObservers(const CMapPos& place);
    int CheckTorchingObservers(const CMapPos& place);
    /// The strongest observer's value on the place's tile; 0 when the place has no tile.
    int StrongestObserver(const CMapPos& place, bool torching, int& strongest);
    /// The car leaves the team's list and the world; the gangster is without one.
    void HandOverCar();
    /// Every order dropped; the party runs to the gang's retreat.
    void FleeToRetreat();
    /// The gang's log hears of an arrest (captor kinds 18, 20) or a kidnapping, and so do the
    /// persons in the street around.
    void AnnounceCapture(int captorKind);
    /// The followers are held and disarmed, the orders dropped, and the party walks into the
    /// captor's group to wait beside him.
    void GoWithCaptor(CPerson* captor);

    // Crimes and their consequences (gangster_crimes.cpp).
    CCrimeEvent* ReportCrime(COrder* order, CEntity* victim) override;
    /// The report of a victim well disposed to the law (attitude above 200) after a failed
    /// attempt; the event made, or null.
    CCrimeEvent* VictimReport(CEntity* victim);
    int ResolveBribe(CEntity* person);
    int ResolveExtortion(const CMapPos& site);
    int ResolveIntimidation(CEntity* person);
    /// Hostility towards the gang after violence of the severity (per cent) on the victim.
    void SpreadHostility(int severity, CEntity* victim);
    /// No known rival who knows the party watches the place; 1 when the party may work there.
    int CanWorkUnseen(const CMapPos& place);
    /// 2 when an unattached hood on the person's tile can be won strongly, 1 weakly, else 0.
    int CanRecruitAt(const CMapPos& place, CPerson* person) override;
    /// A person near and in the open is met where he stands; otherwise the party heads his
    /// way for a while and tries the nearest hiring site the order has not seen yet.
    CMapPos GetApproachPoint(CPerson* person) override;
    /// A gangster who runs a site and is wounded hands it back to the gang's boss.
    void SetOnFire() override;

    int GetSplitState() const { return static_cast<int>((m_GangsterFlags >> 2) & 3u); }
    void SetSplitState(int s) {
        m_GangsterFlags = (m_GangsterFlags & ~GANGSTER_SPLIT_STATE) | ((s & 3u) << 2);
    }

    /// The party, not owned by any list but deleted with the gangster.
    CList<CGangMember> m_Followers;
    /// Money collected this week (the weekly profit of a business he runs goes here).
    int32_t m_WeekTakings = 0;
    int32_t m_LastTakings = 0;
    /// What he kept back of last week's takings.
    int32_t m_LastSkim = 0;
    CTaskList m_SetAsideTasks;
    uint32_t m_GangsterFlags = 0;
    CMapObject* m_pCar = nullptr;
    /// Pending events (source, code), newest first; not saved.
    CRefList m_EventQueue;
    /// Added to the weekly income of premises he runs (the premises' own bookkeeping).
    int16_t m_Bonus = 0;

protected:
    // Step protocol (gangster_steps.cpp).
    /// Hold when the hoods are not ready; 1 when they are.
    int HoodsReady();
    void HoldForHoods();
    void ApproachSite();
    /// The door move and, unless `unseen` is off, the unseen check (with `watched`, the law
    /// must not watch either); walks with `facing` hoods to the door, the order keeping the
    /// site as its target. 1 arrived, 2 halted, 0 failed.
    int Arrive(int facing, bool unseen, bool watched = false);
    void FailureSpeech();
    void FailureReport();
    void Fail();
    /// A speech line, and the answer in the voice of the person given, for the local gang.
    void Speak(int line, int answer = 0, const CEntity* voice = nullptr);
    void NotifyTarget();
    /// The pending interaction step taken out of the queue; null when there is none.
    CAction* TakeOutInteraction();
    /// The gangster's position brought onto a walkable street quadrant.
    CMapPos StreetPosition() const;
    void ReleaseCaptivity();
    // Order step pieces (gangster_orders.cpp).
    /// Inside the site: step 3 with the full working time.
    void EnterSite();
    /// One tick of timed work; 1 when the time has run out.
    int WorkOn();
    /// The work has only just begun.
    int FirstWorkCall() const;
    /// Everybody within the radius hears of the attack.
    void Alarm(int radius);
    void TourToNextSite(int endStage);
    /// How a tour arrives at a site, and what a failed arrival marks on it.
    struct TourArrival {
        int facing;
        bool unseen, watched, speech, markOwnTile;
        unsigned refusedBits;
    };
    /// The steps every tour shares (done, the next site, the arrival); 0 for the others.
    int TourStep(int endStage, const TourArrival& arrival);
    void CollectFromBlock();
    void StepIntimidateArea();
    void TakeLoot(CBuilding* b);
    void ReportVisits(COrder& order, bool protection);
    void MeetInStreet(CPerson* target);
    void StepPersuade(bool bribe);
    void StepAttackCitizen(CEntity* target, bool killing);
    void SettleViolence(COrder& order);
    void StrikeConsequences(int hostility);
    CEntity* TargetRunner();

private:
    void TickFrontStep();
    /// The car step: the party gets in together, rides as passengers and gets out near the
    /// target to walk on.
    void TickRide(CAction* front);
    /// The brawl step: a new opponent from the rival party, the end of the brawl when nobody is
    /// left, the way home when the party is worn down.
    void TickBrawl(CAction* front);
    void TickWithoutTask();
    void TickFollowers();
    void SettleTakings();
    void SucceedBy(CGangMember* successor, bool interacting);
};

/// The gangster part of a gangster or lieutenant; null for everybody else.
inline CGangster* AsGangster(CMapObject* o) {
    return (o && (o->m_Kind == 28 || o->m_Kind == 31)) ? dynamic_cast<CGangster*>(o) : nullptr;
}

// The lieutenant derives from the gangster; every user of the gangster sees him too.
#include "gang/lieutenant.h"
