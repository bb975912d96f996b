// CGangLeader: a gang, held as its leader person. The object carries the whole organisation:
// money and the week's accounts, the accountant and the lawyer, the lieutenants with their
// teams, the hoods, the crew leaders of no lieutenant, the recruits on offer, vehicles, sites,
// the stock of weapons, territory and the other grids, the character, diplomacy towards the
// other gangs and the computer player's goal tree and counters. The city owns four, one per
// gang number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/goal_tree.h"
#include "ai/rival_intel.h"
#include "foundation/bit_grid.h"
#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "movement/vehicle_owner.h"
#include "people/gang_member.h"

class CAccountant;
class CBuilding;
class CGangster;
class CHood;
class CLieutenant;
class CMapTile;
class CPlot;
class COrder;
class COrderGroup;
class CTargetTracker;
class CVehicle;
struct PlayerSetup;

/// A gang's character, copied from one of the city's 24 records: four traits the planner
/// reads, the aggression, the volatility and the level (0..2, the group of the record).
struct CGangCharacter {
    uint8_t m_Traits[4] = {};
    uint8_t m_Aggression = 0;
    uint8_t m_Volatility = 0;
    uint8_t m_Level = 0;
};

/// Diplomacy statuses, each gang's own view of each other gang.
enum DiplomacyStatus : uint8_t { kAlliance = 0, kPeace = 1, kCeaseFire = 2, kAggression = 3, kWar = 4 };

/// Indexes of the week's money figures.
enum : int { kLegalIncome = 0, kIllegalIncome = 1, kSales = 2 };
enum : int { kWagesPaid = 0, kBribes = 1, kOtherCosts = 2, kPurchases = 3 };
enum : int { kTaxDue = 0, kTaxPaid = 1 };

class CGangLeader : public CVehicleOwner, public CGangMember {
public:
    CGangLeader();
    ~CGangLeader() override;

    // The operations the gang overrides on its person bases.
    /// Clears the goal tree, dies and leaves the world; a replacement found by id stays.
    void RemoveFromWorld() override;
    void Die() override;
    void Tick() override;
    void ResolveReferences() override;
    /// As the base, but never below 106.
    void SetHostility(int g, int value) override;
    const char* GetFirstName() override { return m_szFirstName; }
    const char* GetSurname() override { return m_szSurname; }
    const char* GetNickname() override { return m_szNickname; }
    int GetAttitudeGoal(int) override { return 0; }
    /// The leader dies at once.
    void SetOnFire() override { Die(); }
    /// Passes the two values to the accountant, the lawyer and every lieutenant of both lists.
    void Relay(int32_t a, int32_t b) override;
    /// The saved game's record of the whole gang, every person and vehicle it owns inline, and
    /// its references as ids and tile positions (gang_save.cpp).
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    /// The world file's record of the whole gang and its references (gang_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int SaveWorldBody(CBuffer& s);
    /// Reached through the vehicle-owner part, each of these saves or loads the whole gang, not
    /// just its car and truck lists: that part is the gang's first base.
    int LoadVehicles(CBuffer& s) override { return Load(s); }
    int SaveVehicles(CBuffer& s) override { return Save(s); }
    int LoadWorldVehicles(CBuffer& s) override { return LoadWorld(s); }
    int SaveWorldVehicles(CBuffer& s) override { return SaveWorld(s); }

    // The gang object.
    /// First set-up of a new leader from the gang's set-up record (null: generated names).
    void SetUpLeader(const PlayerSetup* record);
    /// The new city's starting organisation at the headquarters: the cars, one lieutenant with
    /// one team hood and n - 1 free hoods (n = the starting gang size less one).
    void SetUpStartingGang(int n);
    /// The leader takes the gang's number: in his status word, hostility towards his own gang at
    /// its floor, the short name and a fresh goal tree that plays to win.
    void StartLeading();
    /// The leader, a member or a vehicle of the gang by id; null when none has it.
    CMapObject* FindById(int32_t id);
    /// Takes the person (by pointer) out of the member slots, hood lists and lieutenants; 1 when found.
    int RemovePerson(CGangMember* person);
    /// The per-tick step of the gang's vehicles.
    void TickVehicles();
    int32_t GetWageBill();
    /// Pays the week's wages (divisor 1, or 2 for half); the sum paid.
    int32_t PayWages(int divisor);
    void AddHostilityToAll(int g, int delta);
    void AddContentmentToAll(int delta);

    // Membership.
    /// Makes the person a member; the caller puts him into a list.
    void AttachMember(CGangMember* person);
    /// Takes the member (matched by id) out of the gang and lets him leave; 1 when found.
    int RemoveMember(CGangMember* member);
    /// The gang's side of a member's violent death (matched by pointer); 1 when found.
    int KillMember(CGangMember* person);
    /// The number of people in the gang.
    int32_t GetManpower();
    /// Appends every member: the slots, the hood lists, the crew leaders, then each lieutenant
    /// with his people.
    void CollectMembers(CList<CGangMember>* list);
    /// The weekly repair pass: bosses set again, the dead dropped.
    void TidyHierarchy();
    /// Empties the gang whose leader is gone.
    void Dissolve();
    void SetHeadquarters(const CMapTile* tile);
    void SetHideaway(const CMapTile* tile);
    /// The gang's colour index 0..3 from the game set-up.
    int GetColour() const;
    /// Closes the tracker on the person and drops it; 1 when found.
    int CloseTargetTracker(CGangMember* person);

    // Property and figures.
    /// The five site lists from the map, entrance tiles only.
    void RebuildSiteLists();
    /// The sale of a site the gang runs; 1 when sold.
    int ReceiveObject(CMapTile* tile);
    /// Cash plus half the value of stock and vehicles, plus the sites: the "Assets ($)".
    int32_t GetAssets();
    /// Takes up to the amount of one goods kind from the headquarters and the warehouses.
    int32_t TakeStock(int goodsKind, int32_t amount);
    /// Loads up to `crates` crates of one goods kind into the car while its load stays within
    /// `capacity`, taking them from the building when one is given; the crates loaded.
    int TransferGoods(CVehicle* car, CBuilding* from, int goodsKind, int crates, int capacity);
    CMapPos GetNearestBase(const CMapPos& position);
    int32_t GetTerritoryBlocks() const;
    int32_t GetTerritoryValue();
    /// The illegal income the legal business cannot explain.
    int32_t GetUnexplainedIncome();
    void RaiseHostilityAroundFlaggedSites();

    // Rivals and hostility.
    /// Weighs the other gangs' power into the power values and picks the rival to target:
    /// one far ahead in the game's goal or in assets draws 200 more hostility.
    void ChooseRivalTarget();
    /// The week's drift of the hostility towards each other gang and the statuses it gives.
    void UpdateHostilityToGangs();
    /// The requested statuses become current; each status gives its diplomacy level.
    void UpdateDiplomacyLevels();

    // Orders to a selection.
    /// Forms crews from the selection and hands each the order; the last crew leader.
    CGangster* GiveOrderToSelection(CList<CPerson>& selection, COrder* order);
    /// Forms one crew from the working list and hands it the order; null when nothing was done.
    CGangster* FormCrew(CList<CPerson>& w, COrder* order);
    /// A carrier's order outcome: reported and recorded when the order asks for it.
    void ReportOrderEvent(COrder* order, int code, CPerson* carrier, CList<CPerson>* affected);
    void RecordOrderEffect(COrder* order, int code, CPerson* carrier, CList<CPerson>* affected);

    /// Each member that the wage bill, the hostility and the contentment changes walk.
    void ForEachPaidMember(const std::function<void(CGangMember*)>& visit);
    int IsPlayerGang() const;

    // Fields, in the gang's order.
    uint8_t* m_pOptionRecords = nullptr;  // owned: three 10-byte flag records
    uint8_t m_GangNumber = 0;
    CList<CLieutenant> m_Lieutenants;   // owned
    CList<CLieutenant> m_Lieutenants2;  // owned: the promoted lieutenants
    /// The hoods in no team and at no post, and the hoods at a post; owned.
    CList<CGangMember> m_Members;
    CList<CGangMember> m_Members2;
    CList<CTargetTracker> m_Trackers;  // owned
    CList<CVehicle> m_Vehicles;        // owned
    /// Crew leaders that belong to no lieutenant; owned.
    CList<CGangster> m_Gangsters;
    CList<CMapTile> m_RunBuildings, m_Premises, m_OwnedBuildings, m_Warehouses, m_Charities;
    /// The recruits on offer this week; owned.
    CList<CGangMember> m_Candidates;
    std::vector<int32_t> m_NotedIds;
    char m_szShortName[20] = {};
    /// The headquarters tile (the leader is put here every week) and the hideaway.
    CMapPos m_BasePos;
    CMapPos m_BasePos2;
    /// Persons picked for an order (emptied every week, not saved) and the second selection.
    CList<CPerson> m_Selection;
    CList<CPerson> m_Selection2;
    int32_t m_SpareWord = 0;
    CMapPos m_SparePos;
    int32_t m_SpareWord2 = 0;
    /// Weapons and bombs in store: kinds 10, 9, 2, 1, 3, then bombs.
    int32_t m_Stock[6] = {};
    CGoalTree m_GoalTree;
    int32_t m_GoalCounts[61] = {};
    CAccountant* m_pAccountant = nullptr;  // owned
    CGangMember* m_pLawyer = nullptr;      // owned
    uint8_t m_AttitudeSeeds[4] = {};
    /// Raw 8-byte records from the world file, the first byte a gang number.
    std::vector<uint64_t> m_RelationRecords;
    CGangCharacter m_Character;
    /// Diplomacy towards each gang number: current, requested by the player, last week's, level.
    uint8_t m_abStance[4] = {};
    uint8_t m_abRequestedStance[4] = {};
    uint8_t m_abLastStance[4] = {};
    uint8_t m_abDiplomacyLevel[4] = {};
    uint8_t m_bElectionCandidate = 0;
    uint8_t m_bFlagByte = 0;
    uint8_t m_bEliminated = 0;
    int32_t m_SpareInt = 0;
    int32_t m_BestBlocks = 0, m_BestManpower = 0, m_BestAssets = 0, m_BestIncome = 0;
    int32_t m_GameEndKind = 0;
    /// Weeks since the gang went straight; above 2 ends the game for the gang.
    int32_t m_nStraightWeeks = 0;
    int32_t m_HeadlineMilestones = 0;
    /// The week's money: legal and illegal income and sales; wages paid, bribes, other costs
    /// and purchases; tax due and tax paid.
    int32_t m_anIncome[3] = {};
    int32_t m_anExpense[4] = {};
    int32_t m_anCharge[2] = {};
    int32_t m_Cash = 0;
    int32_t m_Budget = 0;
    /// 2 wages paid in full, 1 half, 0 none.
    uint8_t m_WageState = 0;
    int32_t m_Counters[2] = {};
    int32_t m_Manpower = 0;
    uint8_t m_PerGangBytes[16] = {};
    /// Blocks of rival sites that carry this gang's flag (the map view's known territory),
    /// territory, the week's taken tiles, tile grid B and the week's watched blocks.
    CBitGrid m_KnownTerritory;
    CBitGrid m_Territory;
    CBitGrid m_TileGridA;
    CBitGrid m_TileGridB;
    CBitGrid m_WatchedBlocks;
    int32_t m_PlanningWords[2] = {};
    int32_t m_Power[4] = {};
    CRivalIntel m_RivalIntel[4];
    char m_szFirstName[14] = {};
    char m_szSurname[14] = {};
    char m_szNickname[14] = {};
    uint8_t m_LastHostility[4] = {};
    uint32_t m_CreationTick = 0;
    uint32_t m_PlanningFlags = 0;
    int32_t m_WeekMarker = 0;
    /// The tax hidden so far by the gang's accountant.
    int32_t m_nHiddenFunds = 0;
    /// The week's crimes, then the protection total (collections and extortion handed in) and
    /// the raid total, cleared at each weekly turn step.
    enum { kCrimeCount = 0, kProtectionTotal = 1, kRaidTotal = 2 };
    int32_t m_GroupWords[3] = {};
    int32_t m_LastSpareWord = 0;

    // What the map, the people and the screens keep in the gang besides.
    /// Bit 7: the leader is in prison.
    uint8_t m_StatusFlags = 0;
    int IsJailed() const { return (m_StatusFlags & 0x80) != 0; }
    uint8_t m_abGrudge[4] = {};
    /// Members of this gang that gangs see, and those seen in the watching gang's territory.
    int32_t m_nSeenMembers = 0;
    int32_t m_nSeenInTerritory = 0;
    /// The sites the members can betray.
    CList<CPlot> m_Sites;
    CList<CPlot> m_Sites2;
    /// The week's takings from collections and building payments.
    int32_t m_nTakings = 0;
    int32_t m_WeeklyBalance = 0, m_RepairSpending = 0, m_ConstructionSpending = 0, m_RunningTotal = 0;
    /// The main map's pick: how many members are selected, the order's target person and
    /// target position (tile x -1: none).
    int32_t m_nSelected = 0;
    CMapObject* m_pOrderTarget = nullptr;
    CMapPos m_TargetPos = CMapPos(-1, -1, 0, 0);
    char m_szGangName[32] = {};
    /// A sold vehicle of the code: out of the list (or the holder), the gang's vehicles and the map.
    void DiscardVehicleFromList(CList<CVehicle>& list, int code);
    void DiscardHolderVehicle(CVehicle*& holder, int code);
    /// The week's tax on a profit (a fifth; none on a loss) less what the accountant hides: tax
    /// due and tax paid recorded, the tax paid taken from the cash even into debt.
    int32_t PayWeeklyTax(int32_t profit);
    /// The reference pass over the trackers: captives gone are dropped with their trackers.
    void PruneTrackers();
    /// Closes the gang's week: a dissolving gang's people stepped on, or the headquarters checked,
    /// every member's week, wages, campaign, tax and budget, the records and the presence grid.
    void WeeklyUpdate();
    /// The weekly turn step of a gang played by a person and of one played by the computer.
    void RunPlayerWeek();
    void RunComputerWeek();

    // The computer gang's week: its teams, order groups, weapons and recruits.
    /// Every lieutenant of both lists becomes a hood again, his people back among the hoods.
    void DisbandTeams();
    /// Gathers the proposals into order groups by plan number (the proposals move into them).
    void GroupOrderRequests(CList<CGoalOrder>& proposals, CList<COrderGroup>& groups);
    /// The free hood that scores best on Intelligence and the masked skills; unlinked, or null.
    CHood* TakeBestHood(int mask);
    /// The same with the Organization skill added, made a lieutenant of the lieutenants list.
    CLieutenant* MakeGroupLeader(int mask);
    /// The week's plan: proposals grouped, leaders and hoods given, orders scheduled.
    void AllocateGroups();
    /// Hands out the gang's weapons afresh by the danger of each person's orders.
    void DistributeWeapons();
    /// Crews leaving one base start 16 apart.
    void StaggerDepartures();
    /// The pending hostility rows, oldest last, added to the hostility and moved on one row.
    void ApplyPendingHostility();
    /// The week's recruits trimmed and hired, and the recruiting lieutenants made.
    void Recruit();
    /// Every recruit of no boss back to the city's pool; the recruits list emptied.
    void ReleaseRecruits();
    /// Proposals by base priority, then nearer the headquarters (the gang is the context).
    static int32_t CompareOrderRequests(CGoalOrder* const* a, CGoalOrder* const* b, void* gang);
    static int32_t CompareGroupsByTime(COrderGroup* const* a, COrderGroup* const* b, void*);
    /// The fate of a failed gang: dissolved when too weak, else its ablest loyal hood leads it on
    /// under its number and hoods turned against it may break away under a free number, the
    /// property shared by the hoods that follow each.
    void ResolveSuccession();
    /// Lost: not alive, in prison or in debt; the city then reviews the gang's succession.
    int IsLeaderLost() const { return GetStatus() != 0 || IsJailed() || m_Cash < 0; }
    // What the city's game-end check and the hall of fame read and write.
    /// Set once the gang's leader has become mayor.
    uint8_t m_bMayor = 0;
    /// The bonus of the game's end (20, 10 or 1), written by the game-end check.
    int32_t m_nEndBonus = 0;
    /// Figures carried over into the hall-of-fame score: territory, manpower, assets, then the
    /// three activity figures.
    int32_t m_anScoreCarry[6] = {};
    /// A number no other gang carries, that finds the gang's hall-of-fame record.
    int32_t m_GangKey = 0;
    /// A key unlike any before it in this run (the tick count mixed with a serial number).
    static int32_t NewGangKey();
    /// Site-list rebuilds, weekly updates and succession reviews run so far.
    int32_t m_WeekSteps[3] = {};
    /// The weekly turn steps run so far: player-run, computer-run.
    int32_t m_TurnSteps[2] = {};
};

inline CGangLeader* AsGangLeader(CMapObject* o) {
    return (o && o->m_Kind == 30) ? dynamic_cast<CGangLeader*>(o) : nullptr;
}

/// The printed name of a diplomacy status ("unknown status" for any other value).
void FormatDiplomacyStatus(char* buffer, int status);
/// Successors first by intelligence + 4 x organisation.
int CompareSuccessors(CGangMember* a, CGangMember* b);
/// Sites nearer the gang's headquarters first.
int CompareByDistanceFromHeadquarters(CGangLeader* gang, CMapTile* a, CMapTile* b);
