// The city police: the policeman who walks the streets, the police investigator at the head of
// a squad, and the police chief who owns them all with his crime events, prisoners and cars;
// beside them the FBI head and his officers, as far as the city holds and asks them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/list.h"
#include "law/crime_event.h"
#include "map/list_walk.h"
#include "map/people.h"
#include "map/ref_list.h"
#include "movement/vehicle_owner.h"
#include "people/task.h"

class CMapObject;
class COfficial;
class CPoliceLieutenant;
class CSpiralWalk;
class CPoliceChief;
class CVehicle;

/// A uniformed policeman (kind 17), owned by the police chief.
class CPoliceman : public CPerson {
public:
    CPoliceman();
    ~CPoliceman() override;

    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    /// The world file's records (police_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void NewWeek() override;
    void ResolveReferences() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;
    void ResetAttitudes() override;
    void DropEmptyGroup() override {}

    // The policeman on the street (policeman_behaviour.cpp).
    /// Active, not held, under 10 tiles away on both axes and on a clear street line.
    int IsNear(const CEntity* e) override;
    /// Drops the targets gone or out of sight without telling any gang: the police keep no
    /// gang's count of the members it sees.
    void PruneTargets() override;
    void Tick() override;
    void Die() override;
    void React(CEntity* source, uint8_t code) override;
    void ProcessPendingEvent() override;
    void UpdateAnimation() override;
    /// A new pursuit task on the target; the current task is set aside.
    virtual void StartPursuit(CPerson* target);
    /// Tells the leader of a sighting while on patrol; 0, so the walk goes on.
    virtual int ReportSighting(CPerson* person);
    /// A rival gang member met: the leader's answer; 0 without a leader.
    int MeetRival(CPerson* member) override;

    /// The gang member when it stands on the own tile or a ring round it in sight; null when not.
    CPerson* FindTargetNear(CMapObject* object) override;
    /// The line is clear and the weapon hits at that distance.
    int CanHitFrom(const CMapPos& pos) override;
    /// The closest target in sight; a member given brings his party in as targets first.
    CPerson* FindNearestTarget(CPerson* member);
    virtual void ConsiderTarget(CPerson* member);
    /// The tick on the street (walking, waiting, fighting, falling, riding); the investigator's
    /// tick hands its steps to it.
    virtual void StreetTick() { CPoliceman::Tick(); }
    void ScanAround();
    void ScanAhead(int dx, int dy);
    void ScanTile(int x, int y);
    void ScanByStep();
    void SetPursuitPhase(int phase);
    /// One shot: 1 when the target is to die.
    int TryHit(CPerson* target);
    /// A squad member's pace behind its walking leader.
    void KeepPace();
    int InWeaponRange(CPerson* target);
    CPerson* FindOnTile(int x, int y, CMapObject* object);

    int IsOnPayroll(int g) const { return g >= 0 && g <= 3 ? (m_PayrollGangs >> g) & 1 : 0; }
    void SetOnPayroll(int g) {
        if (g >= 0 && g <= 3) m_PayrollGangs = static_cast<uint8_t>(m_PayrollGangs | (1u << g));
    }
    void ClearOnPayroll(int g) {
        if (g >= 0 && g <= 3) m_PayrollGangs = static_cast<uint8_t>(m_PayrollGangs & ~(1u << g));
    }
    void SetInvestigating(int g) {
        if (g >= 0 && g <= 3) m_InvestigatedGangs = static_cast<uint8_t>(m_InvestigatedGangs | (1u << g));
    }
    int IsInvestigating(int g) const { return g >= 0 && g <= 3 ? (m_InvestigatedGangs >> g) & 1 : 0; }
    void ClearInvestigating() { m_InvestigatedGangs = 0; }
    int WasApproachedBy(int g) const { return g >= 0 && g < 4 ? (m_ApproachedGangs >> g) & 1 : 0; }
    /// Notes the approach of a member of gang g and passes it, with the meeting place, to the
    /// leader; 0 without one.
    virtual int Approach(CGangMember* member, CSpiralWalk* meeting = nullptr);

    /// The copies when a policeman changes class: `variant` 1..5 copies the map object, the
    /// mobile entity, the person, the person with the policeman's fields, and the same with
    /// the attitudes reset (3 and 5 reset them).
    CPoliceman& Assign(const CPoliceman& other, int variant);

    /// The weapon kind that a skill gives.
    static uint8_t WeaponForSkill(int skill) { return skill < 63 ? 9 : skill < 159 ? 2 : 1; }

    uint8_t m_Skill = 0;
    uint8_t m_Aim = 0;
    uint8_t m_Toughness = 0;
    uint8_t m_WeaponKind = 0;
    uint8_t m_ShotsFired = 0;
    CTaskList m_SuspendedTasks;
    CPoliceLieutenant* m_pLeader = nullptr;
    CPoliceChief* m_pChief = nullptr;
    /// Bits 0-3 of the saved flag byte.
    uint8_t m_PayrollGangs = 0;
    /// Bits 4-7 of the saved flag byte.
    uint8_t m_InvestigatedGangs = 0;
    uint8_t m_ApproachedGangs = 0;

protected:
    /// The dead officer leaves his agency's lists.
    virtual void LeaveAgency();

private:
    void TickShootGoal(CAction* front);
    void TickFall(CAction* front);
    void TickRide(CAction* front);
    /// The end of the fall: the body lies on its tile and leaves every police list.
    void LieDead();
    /// Pops the shoot goal, re-plans the first walk leg and updates the animation.
    void EndShootGoal();
    /// Appends a target: at most three, never one already held.
    void AddTarget(CPerson* person);
};

/// A police investigator (kind 18): a policeman at the head of a squad, with a car and a case.
class CPoliceLieutenant : public CPoliceman {
public:
    CPoliceLieutenant() { m_Kind = 18; }
    ~CPoliceLieutenant() override;
    /// Replaces the current task by a copy (the reaction to an attack on the tile).
    void ReplaceTask(const CTask& task) {
        if (!m_pTask) m_pTask = new CTask;
        *m_pTask = task;
    }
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
    /// The succession: the first active member takes over the squad, the car and the task.
    void Die() override;
    void ResolveReferences() override;
    void ProcessPendingEvent() override;
    /// The last event posted is handled first.
    void PostEvent(CEntity* source, uint8_t code) override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;
    /// 1 when every member of the squad is ready; an empty squad is.
    int IsPartyReady() override;
    /// The squad's vote on the person test, the investigator's own answer counted as a member's.
    int PartyWithinOneTile(const CMapPos& pos) override;
    int HasCar() override { return m_pCar ? 1 : 0; }
    /// The investigator himself, a member of his squad or his car by id; null when none.
    CMapObject* FindInTeam(int32_t id);
    CMapObject* GetCar() override;

    // The squad at work (police_squad.cpp).
    /// Places the investigator and then his squad: together on a building, scattered elsewhere.
    int SetPosition(const CMapPos& pos) override;
    /// A walk to a random building.
    void Replan() override;
    /// The squad's vote on hitting the position; 0 when the investigator cannot.
    int PartyCanHitFrom(const CMapPos& pos) override;
    void ShareTask() override;
    /// Every member's nested steps become a copy of the investigator's.
    void ShareSubPlan() override;
    /// The investigator and every member on a walkable quadrant or a building tile.
    int PartyOnStreetOrInside() override;
    int BreakOffInteraction() override;
    /// Itself first, then every member in list order.
    void StartPursuit(CPerson* target) override;
    /// Queues the order as a suspended task; 0 for a type the police do not take.
    int AddOrder(const COrder* order);
    void SuspendCurrentTask();
    int StartTask(const CTask& model);
    void ResumeOldestTask();
    /// Drives or walks the squad to the order's target.
    void GoToTarget();
    /// Puts the squad at the centre tile of a random set block of the grid.
    void MoveToRandomBlock(const CBitGrid& grid);

    // The investigator's week (investigation_week.cpp).
    /// Delivers the prisoner, gives up the car, takes back the oldest task and stays on duty
    /// or goes back to the ranks; an investigation is worked one step.
    void NewWeek() override;
    /// An offer from a member of a gang: 1 accepted (a case of the gang is dropped and the
    /// squad goes to the meeting), 0 refused (the investigator's hostility rises by 16).
    int Approach(CGangMember* member, CSpiralWalk* meeting = nullptr) override;

    // The investigator at work (investigator_tick.cpp).
    void Tick() override;
    void React(CEntity* source, uint8_t code) override;
    /// A patrolling investigator confronts the gang member seen; 1 when it arrests or chases.
    int ReportSighting(CPerson* person) override;
    /// A chase of the member (or the squad's pursuit while fighting); 2.
    int MeetRival(CPerson* member) override;
    /// The squad boards the car for the position, or the car is sent there.
    void WalkTo(const CMapPos& pos) override;
    /// Confronts the gang members on the tile.
    virtual void RaidTile(const CMapPos& pos);
    /// The prisoner walks with the investigator's task.
    void TakePrisonerAlong();
    /// An open street spot of a random set block of the area; 0 when none could be found.
    int PickPatrolPoint(const CBitGrid& area, CMapPos& out);
    /// The current task ends: the first suspended one becomes current and is shared.
    void NextTask();
    /// Leaves a person group marked empty, and the arrests made in it.
    void DropEmptyGroup() override;

    // What the agency gives its investigator: the base, a car, custody and the case of a person.
    virtual CMapPos HomeBase() const;
    virtual CVehicle* RequestCar(CMapPos& at);
    virtual void Jail(CPerson* person);
    virtual CCrimeEvent* CaseOf(int32_t id);

    /// The agency whose events the investigator's case is one of.
    virtual COfficial* Office() const;

protected:
    /// The investigate order, for a task without a front step.
    virtual void RunInvestigation();
    /// What the agency keeps of a raid as it ends, before the people on the site are taken;
    /// the police keep nothing.
    virtual void RecordRaid(const CMapPos&) {}
    void LeaveAgency() override;
    /// The member confronted: arrested when he gives in, chased when not. `goOn` tells a raid
    /// to look at the next person on the tile; 1 when an arrest or chase began.
    int ConfrontMember(CGangMember* member, bool raid, bool& goOn);
    /// The gang members on the position's tile who are not held, in the tile's order.
    std::vector<CGangMember*> FreeMembersOn(const CMapPos& pos);

private:
    void TickBoarding(CAction* front);
    /// The handler of the order type, for a task without a front step.
    void RunOrder();
    void RunRaid();
    void RunChase();
    void RunArrest();
    /// A chase of the source, unless one runs already.
    void StartChaseOf(CEntity* source);
    /// A new chase task on the person at his position.
    void Chase(CPerson* person);

public:
    /// Copies a policeman into the investigator: `variant` as the policeman's copies; 4 and 5
    /// take his own fields, 4 (the promotion) clears the leader and resets the attitudes.
    CPoliceLieutenant& Assign(const CPoliceman& other, int variant);
    /// Ticks the car; 0 without one.
    int TickCar();

    /// The squad, owned.
    CList<CPoliceman> m_Squad;
    /// Owned.
    CVehicle* m_pCar = nullptr;
    /// The person being arrested or held for the station; not owned.
    CPerson* m_pPrisoner = nullptr;
    /// The crime event the investigator works; not owned.
    CCrimeEvent* m_pCrimeEvent = nullptr;
    /// Events posted and not yet handled, the newest first.
    CRefList m_PendingEvents;
};

/// Plans a walk from `from` to `to` and puts its legs in front of the queue's steps.
void PushFrontWalk(CActionQueue& q, const CMapPos& from, const CMapPos& to);

/// The crime events of an agency and the finders into them.
class COfficial : public CPerson {
public:
    ~COfficial() override;

    /// A new event of the crime kind, appended to this official's list.
    CCrimeEvent* CreateCrimeEvent(int crimeKind);
    /// The event with that id; null when none.
    CCrimeEvent* FindCrimeEvent(int32_t id) const;
    /// Among the events naming a perpetrator of that id, the one of the lowest status (the
    /// first of equals); null when none.
    CCrimeEvent* FindCaseOfPerson(int32_t id) const;
    /// The first event with the person among its witnesses, jurors, or as its judge, attorney
    /// or investigator; null when none.
    CCrimeEvent* FindCrimeEventByWitness(const CPerson* person) const;
    CCrimeEvent* FindCrimeEventByJuror(const CEntity* entity) const;
    CCrimeEvent* FindCrimeEventByJudge(const CPerson* judge) const;
    CCrimeEvent* FindCrimeEventByAttorney(const CPerson* attorney) const;
    CCrimeEvent* FindCrimeEventByInvestigator(const CPerson* investigator) const;

    /// Crime events, owned, in order of creation.
    CList<CCrimeEvent> m_CrimeEvents;
    /// The agency its new events name (0 police, 1 FBI).
    int32_t m_Agency = 0;
};

/// Sets the crime-event id counter, which no saved game carries, one above the highest id in
/// the lists of the officials given (null ones skipped), 0 when they hold no event: the ids of
/// events made after a load then follow from the file alone, and never repeat a loaded one.
void RestartCrimeEventIds(const COfficial* first, const COfficial* second);

/// Keeps the prisoners still alive; one deleted gives way to the living person now holding his id.
void KeepLivingPrisoners(CList<CPerson>& prisoners);

/// The police duty at one watched building tile.
struct CWatchRecord {
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);

    uint8_t m_Duty = 1;
    int32_t m_Wanted = 0;
    CList<CPoliceLieutenant> m_Members;
    int32_t m_Quiet = 0;
    CMapPos m_Pos;
};

/// The head of the city police (kind 33): stands at the station and owns the police.
class CPoliceChief : public CVehicleOwner, public COfficial {
public:
    static constexpr int kDutyLists = 5;
    static constexpr int kWatchLists = 24;
    static constexpr int kDistrictsX = 10, kDistrictsY = 8;

    CPoliceChief();
    ~CPoliceChief() override;

    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    /// The whole force as the world file keeps it, vehicle-owner part first.
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Die() override;
    void Tick() override;
    void ResolveReferences() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    /// The set-up of a chief taking over from a dead one.
    void InitialiseReplacement();
    /// The chief, one of his people or one of their cars by id; null when none.
    CMapObject* FindById(int32_t id);
    int CountStaff();
    int FirstStaff();
    CPerson* GetStaff();
    int NextStaff();
    /// 1 when the person was found among the staff and taken off its duty.
    int ReleaseFromDuty(CPerson* person);
    /// A new police car heading from the station to the destination; the caller keeps it.
    CVehicle* MakePoliceCar(CMapPos& destination);
    CList<CWatchRecord>* GetWatchList(int tileKind, int type);
    void TickVehicles();
    void NoteDeath(const CMapPos&) {}
    void NoteEvent() {}
    /// Clears the steps of every suspended task of the staff before play resumes.
    void ClearStaffSteps();
    /// f(person) for every squad leader, squad member and reserve policeman, in walk order,
    /// without touching the lists' cursors.
    template <class F>
    void ForEachStaff(F f) {
        for (int i = 0; i < kDutyLists; ++i)
            for (CPoliceLieutenant* l : DutyList(i)) {
                f(static_cast<CPerson*>(l));
                for (CPoliceman* m : l->m_Squad) f(static_cast<CPerson*>(m));
            }
        for (CPoliceman* p : m_Reserve) f(static_cast<CPerson*>(p));
    }
    /// The unit's place in its district's patrol list goes to the successor (none: it is taken out).
    void ReplaceDistrictPatrol(CPoliceLieutenant* unit, CPoliceLieutenant* successor);
    /// The duty list 0..4.
    CList<CPoliceLieutenant>& DutyList(int i);

    // The weekly pass (police_week.cpp) and the duties it plans (police_duties.cpp).
    void NewWeek() override;
    /// The building guards, the posts and the building patrols in turn, over one survey of
    /// the watched entrances.
    void PlanWatchedBuildings();
    void PlanBuildingGuards();
    void PostGuards();
    void PlanBuildingPatrols();
    void AssignInvestigators();
    void FormBackupSquads();
    void PlanDistrictPatrols();
    /// A reserve policeman promoted to lead a squad in the duty list; he leaves the reserve.
    CPoliceLieutenant* MakeLeader(CPoliceman* p, CList<CPoliceLieutenant>& duty);
    /// A plain policeman copy of the leader in the reserve; the leader leaves the world.
    CPoliceman* DemoteToReserve(CPoliceLieutenant* leader);
    /// A squad member back from his squad to the reserve at the station.
    void SendBack(CPoliceLieutenant* leader, CPoliceman* member);
    /// Takes the person out of every duty list.
    void TakeOffDuty(CPoliceLieutenant* leader);
    /// A new police car at the station, heading for it; owned by the leader who takes it.
    CVehicle* NewPoliceCar();
    /// A new policeman at the station in the reserve.
    CPoliceman* Recruit();

    CList<CPerson> m_Prisoners;
    CList<CVehicle> m_LooseCars;
    CList<CPoliceLieutenant> m_GuardSquads;
    CList<CPoliceLieutenant> m_PatrolUnits;
    CList<CPoliceLieutenant> m_Investigators;
    CList<CPoliceLieutenant> m_BackupSquads;
    CList<CPoliceLieutenant> m_PostedSquads;
    CList<CPoliceman> m_Reserve;
    CList<CPoliceLieutenant> m_DistrictPatrols[kDistrictsX][kDistrictsY];
    CList<CWatchRecord> m_WatchLists[kWatchLists];
    int32_t m_GangAreaPatrols[4] = {};
    CMapPos m_StationPos;
    CPoliceLieutenant* m_pWalkLeader = nullptr;
    int32_t m_WalkList = 0;
    uint8_t m_FocusGang = 0;

private:
    int NextStaffList();
    /// Steps 1 to 4 of the set-up, shared with the replacement.
    void SetUpPerson();
};

// The FBI's classes, built on the police ones.
#include "law/fbi.h"
