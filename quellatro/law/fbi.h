// The FBI: the agent who walks the city, the investigator who leads a team of agents on a
// case, and the head who owns them all with the FBI's crime events, custody and cars. The
// agents walk and fight as policemen do, and the investigator works as the police one does:
// both are built on the police classes and differ where the FBI's rules do.
#pragma once

#include <cstdint>

#include "law/officials.h"

class CFbiHead;
class CFbiLieutenant;
class CGangLeader;
class CBusinessPremises;

/// The FBI's own part of an agent and an investigator: its head and the record of the gangs in
/// whose territory it has been.
struct CFbiRecord {
    /// Bits 0-3 this week's gangs, bits 4-7 last week's, bits 8 + 4g .. 11 + 4g gang g's heat.
    uint32_t m_Territory = 0;
    /// Not owned.
    CFbiHead* m_pHead = nullptr;

    int TerritoryWeek() const { return static_cast<int>(m_Territory & 15u); }
    int TerritoryLastWeek() const { return static_cast<int>((m_Territory >> 4) & 15u); }
    int Heat(int g) const { return g >= 0 && g < 4 ? static_cast<int>((m_Territory >> (8 + 4 * g)) & 15u) : 0; }
    void SetHeat(int g, int heat);
    /// Sets the bit of every gang whose territory holds the block of the position.
    void NoteTerritory(const CMapPos& pos);
    /// Heat 10 for a gang seen two weeks running, else one less; the week moves on.
    void EndTerritoryWeek();
};

/// A federal agent (kind 19), in the head's pool or in an investigator's team.
class CFbiAgent : public CPoliceman, public CFbiRecord {
public:
    CFbiAgent() { m_Kind = 19; }

    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    /// The world file's records (fbi_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void NewWeek() override { CPerson::NewWeek(); }
    int GetAttitudeGoal(int g) override;
    void Tick() override { StreetTick(); }
    void StreetTick() override;
    void React(CEntity* source, uint8_t code) override;
    /// Every gang member in sight qualifies: no payroll plays a part.
    void ConsiderTarget(CPerson* member) override;
    int ReportSighting(CPerson* person) override;
    virtual void EndTerritoryWeekAll() { EndTerritoryWeek(); }

    /// The weapon kind that an agent's skill gives.
    static uint8_t WeaponForSkill(int skill) { return skill < 170 ? 9 : skill < 210 ? 2 : 3; }

    /// Copies another agent or investigator: person, skill, weapon, tasks, leader, head and
    /// territory record; `reset` then resets the attitudes.
    void AssignFrom(const CPoliceman& other, const CFbiRecord& record, bool reset);

protected:
    void LeaveAgency() override;
};

/// An FBI investigator (kind 20): an agent promoted for a case or a raid, with a team, a car
/// and at most one prisoner.
class CFbiLieutenant : public CPoliceLieutenant, public CFbiRecord {
public:
    CFbiLieutenant() { m_Kind = 20; }

    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int GetAttitudeGoal(int g) override;
    void StreetTick() override;
    /// The first living agent of the team takes over team, car, tasks and prisoner; the case
    /// is left without investigator.
    void Die() override;
    /// The week's end: the prisoner handed over, the team disbanded, the case worked or the
    /// investigator back in the pool.
    void NewWeek() override;
    /// An agent's sighting: the member is arrested or hunted; 1 when taken on.
    int ReportSighting(CPerson* person) override;
    /// The investigator's own events, and above them an agent's answers.
    void React(CEntity* source, uint8_t code) override;
    /// Everybody of a gang on the site is taken; once a prisoner is held, only gang leaders,
    /// each recorded with his case.
    void RaidTile(const CMapPos& pos) override;
    void StartPursuit(CPerson* target) override;
    /// The investigator, then every agent of the team.
    void EndTerritoryWeekAll();
    /// After the head's weekly pass: the oldest task back, an investigation kept, others dropped.
    void ResumeAfterWeek();
    /// Makes the investigator out of a pool agent: a bare go-to copied with it is dropped.
    void AssignFrom(const CFbiAgent& agent);
    /// Queues the order; 16 aims at the headquarters, 21 gets the raid's duration.
    int AddOrder(const COrder* order);

    CMapPos HomeBase() const override;
    CVehicle* RequestCar(CMapPos& at) override;
    void Jail(CPerson* person) override;
    CCrimeEvent* CaseOf(int32_t id) override;
    COfficial* Office() const override;

protected:
    void RunInvestigation() override;
    void LeaveAgency() override;
    /// The raid goes into the week's report, and the site is shut down unless it is a gang's base.
    void RecordRaid(const CMapPos& site) override;

private:
    /// The "Freeze" of an investigator who takes somebody.
    void SayFreeze();
    /// Back to the pool as an agent, with the team; the car leaves the streets.
    void Retire();
    /// To custody with the case when there is one (the FBI's, else the police's); 0 when none.
    int HandOver(CGangMember* member, CCrimeEvent* fbiCase);
};

/// The head of the FBI (kind 34): owns the agents, investigators, loose vehicles and the FBI's
/// crime events, and holds the persons in FBI custody.
class CFbiHead : public CVehicleOwner, public COfficial {
public:
    struct CProsecution {
        uint8_t m_CrimeKind = 0;
        int32_t m_Evidence = 0;
    };

    CFbiHead() {
        m_Kind = 34;
        m_Agency = 1;
    }
    ~CFbiHead() override;

    void Initialise() override;
    /// The set-up of a head taking over from a dead one: no agents of his own.
    void InitialiseReplacement();
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    /// The world file's record of the head with his events, officers and cars (fbi_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Die() override;
    void DieFromAttack(int) override { Die(); }
    void Tick() override;
    void NewWeek() override;
    void ResolveReferences() override;
    int GetAttitudeGoal(int g) override;

    /// Before the people move: the loose vehicles, then the investigators' cars.
    void TickVehicles();
    /// The head, an investigator, a team agent, a car, an agent or a loose vehicle by id.
    CMapObject* FindById(int32_t id);
    int CountStaff();
    int FirstStaff();
    CPerson* GetStaff();
    int NextStaff();
    /// f(person) for every investigator, team agent and pool agent, in walk order, without
    /// touching the lists' cursors.
    template <class F>
    void ForEachStaff(F f) {
        for (CFbiLieutenant* l : m_Investigators) {
            f(static_cast<CPerson*>(l));
            for (CPoliceman* m : l->m_Squad) f(static_cast<CPerson*>(m));
        }
        for (CFbiAgent* a : m_Agents) f(static_cast<CPerson*>(a));
    }

    // The weekly pass and suspicion (fbi_week.cpp).
    /// The weekly suspicion step of one gang.
    void UpdateSuspicion(CGangLeader* leader);
    /// The weekly alert step: the territory records and the alert countdowns.
    void UpdateAlerts();
    /// A new FBI event for the premises' illegal business; null for a duplicate or no kind.
    CCrimeEvent* ReportBusinessCrime(CBusinessPremises* premises);

    // Raids and investigations (fbi_raids.cpp).
    void PlanRaids();
    void OpenInvestigation(CCrimeEvent* event);
    void OrganiseArrest(CCrimeEvent* event);
    void RaidStockpiles();
    void CheckPayroll();
    /// A new FBI car from the headquarters for the destination; the caller keeps it.
    CVehicle* MakeCar(CMapPos& destination);
    /// A random pool agent made an investigator of the head; null with an empty pool.
    CFbiLieutenant* PromoteRandomAgent();

    uint8_t Zeal() const { return m_OwnerFlag; }

    CList<CFbiLieutenant> m_Investigators;
    CList<CFbiAgent> m_Agents;
    /// Not owned.
    CList<CPerson> m_Prisoners;
    CList<CVehicle> m_LooseVehicles;
    CMapPos m_HeadquartersPos;
    uint8_t m_AlertsLastWeek[4] = {};
    uint8_t m_AlertsThisWeek[4] = {};
    uint8_t m_AlertCountdown[4] = {};
    uint32_t m_PurgePending = 0;
    CProsecution m_Prosecutions[4];
    int32_t m_SuspicionRise[4] = {};
    CFbiLieutenant* m_pWalkInvestigator = nullptr;
    int32_t m_WalkList = 0;

private:
    void SetUpPerson();
    /// The prisoners' week: kept with a case, released without.
    void SettlePrisoners();
    /// The events' week: duplicates, dropped and spent events deleted, the others evaluated.
    void SettleCrimeEvents();
};

/// The suspicion rise of a week's income: ((illegal / h) - (a x 0.12 + 9.88)) x 2, truncated.
int32_t FbiSuspicionRise(int32_t illegal, int32_t h, int32_t a);
