// The lieutenant (kind 31): the team leader. He leads the gang's hoods of his team and the
// gangsters under him, keeps the team's cars, weapons and orders, books the orders into a
// week's timetable of 24 hour slots and hands them to the members as the hours come.
// Class, team and saved form (lieutenant.cpp), team orders and the week's results
// (lieutenant_orders.cpp), scheduling (lieutenant_schedule.cpp), the planner and the hourly
// dispatch (lieutenant_planner.cpp), the tick, week, death and arrest (lieutenant_week.cpp).
#pragma once

#include <cstdint>

#include "gang/gangster.h"
#include "people/task.h"

class CVehicle;

/// A week's effort budget, the effort of one hour slot and the hour slots of a week.
inline constexpr int32_t kTeamWeekEffort = 12000;
inline constexpr int32_t kTeamSlotEffort = 500;
inline constexpr int kTeamSlots = 24;
/// Game-clock units of one hour slot.
inline constexpr uint32_t kTeamSlotClock = 30000;

/// An order given to a whole team, with what the scheduling keeps of it.
class CTeamOrder {
public:
    CTeamOrder() : m_Order(0, 1) {}
    virtual ~CTeamOrder() = default;

    COrder m_Order;
    int32_t m_State = 0;     ///< 1 once a result came in
    int32_t m_bStarted = 0;  ///< 1 once handed to members
    CGangMember* m_pLeader = nullptr;
    int32_t m_Slots = 0;
    int32_t m_TravelTerm = 0;
    int32_t m_Distance = 0;
    int32_t m_Key = 0;
    CVehicle* m_pVehicle = nullptr;
    uint8_t m_bPlannerCopy = 0;

    /// A copy for a schedule: the order and the record's fields (a new record, no list).
    CTeamOrder* Copy() const;
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    /// The world file's record: the order's world record, then the same six values.
    int SaveWorld(CBuffer& s);
    int LoadWorld(CBuffer& s);
    /// The six values after the order: state, started, slots, travel, distance, key.
    int SaveValues(CBuffer& s);
    int LoadValues(CBuffer& s);
};

/// One line of the team's timetable: a free member and the order of each hour slot.
struct CMemberSchedule {
    CMemberSchedule() = default;
    CMemberSchedule(const CMemberSchedule&) = default;
    CMemberSchedule& operator=(const CMemberSchedule&) = default;

    CGangMember* m_pMember = nullptr;
    CTeamOrder* m_pSlots[kTeamSlots] = {};
    CTeamOrder* m_pCurrent = nullptr;
    uint8_t m_State = 0;  ///< 0 free, 1 gathering, 2 gathered, 3 working
    CMapPos m_Position;
    CVehicle* m_pVehicle = nullptr;

    int BookedSlots() const;
};

class CLieutenant : public CGangster {
public:
    CLieutenant();
    ~CLieutenant() override;

    // Class, team and saved form (lieutenant.cpp).
    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    // The world file's record (persistence/lieutenant_world.cpp): the saved game's fields with
    // the world records of the gangster part, orders, members and vehicles.
    int SaveWorld(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    /// The bodies both forms share; `world` picks the records of the parts.
    int SaveRecord(CBuffer& s, bool world);
    int LoadRecord(CBuffer& s, bool world);
    int SaveReferences(CBuffer& s, bool world);
    int LoadReferences(CBuffer& s, bool world);
    void ResolveReferences() override;
    void ResetAttitudes() override;
    int GetAttitudeGoal(int g) override;
    /// Passes the two values on to each gangster under him.
    void Relay(int32_t a, int32_t b) override;
    void LeaveGang() override;
    int RemoveMemberById(CPerson* person) override;
    int RemoveMemberById(CGangMember* person) { return RemoveMemberById(static_cast<CPerson*>(person)); }
    void Retire() override;
    void DisbandTeam() override;
    int DetachMember(CHood* member) override;
    /// Promotion of a hood: its hood fields, a team name.
    void AssignFrom(const CGangMember& member);
    /// Promotion of any other gang member: the member fields only, no team name.
    void AssignFromMember(const CGangMember& member);
    void AddTeamMember(CGangMember* member);
    int IsInTeam(CPerson* person);
    /// The gang removes a member: 1 when he was in the team.
    int RemovePerson(CPerson* person);
    /// The lieutenant, his party, team, captured members, sub-teams or vehicles by id.
    CMapObject* FindById(int32_t id);
    void AddFavourToTeam(int gang, int amount);
    /// The team's stock back to the gang's; the gang's bombs after.
    int ReturnStockToGang();
    void TickVehicles();
    void GatherTeam();
    /// The team name from the first name: "Charles' team", "Tom's team".
    void BuildTeamName();
    const char* GetTeamName() const { return m_pszTeamName; }
    /// The name the player typed for the team, cut to what the saved form holds (63 characters).
    void SetTeamName(const char* name);
    /// Unlinks the member from the team without other effect (a gang member of any kind).
    int Detach(CGangMember* member);
    // Earlier names of the same operations.
    int RemoveTeamMember(CGangMember* person) { return Detach(person); }
    int RemoveDeadPerson(CGangMember* person) { return RemovePerson(person); }
    void Disband() { DisbandTeam(); }
    void Leave() { Retire(); }

    // Team orders (lieutenant_orders.cpp).
    int32_t AddOrder(const COrder& order, CGangMember* leader, int* pAlreadyQueued = nullptr);
    COrder* FindOrder(int32_t key);
    CTeamOrder* FindTeamOrder(int32_t key);
    int RemoveOrder(int32_t key);
    void OnOrderReport(const COrder& order, CGangMember* member);
    void SettleWeekOrders() override;

    // Scheduling (lieutenant_schedule.cpp).
    int32_t ScheduleOrders();
    int32_t FitOrderArea(COrder& order);
    int FillTimetable(CList<CTeamOrder>& orders);
    void ChooseTeamBase(CList<CTeamOrder>& orders);
    void SplitAreaOrders(CList<CTeamOrder>& orders, CList<CTeamOrder>* pieces = nullptr);
    int32_t GetOrderEffort(CTeamOrder* order);
    /// A fresh timetable of n empty entries (none for n below 1).
    void NewTimetable(int n);
    void FreeTimetable();

    // Planner and dispatch (lieutenant_planner.cpp).
    int PlanTeam();
    /// The warehouse's whole crates of each good leave by lorry as exports of the gang's economy.
    void StartExports(const CMapPos& warehouse) const;
    int PickMember(int profile, CHood** out);
    void ArmTeam();
    void AssignVehicles();
    void DispatchOrders();
    CGangster* FormSubTeam(CList<CMemberSchedule>& entries);
    void RepairTimetable();
    void StartTeam(int32_t* delay);

    // Tick, week, death and arrest (lieutenant_week.cpp; the arrest in gangster_fights.cpp).
    void Tick() override;
    void NewWeek() override;
    void Die() override;
    /// Arrest or capture with the lieutenant's own weighing; the week's orders are settled
    /// once, at the week's end, whatever becomes of him.
    int BeArrested(CPerson* captor) override;
    /// The raid's takings reached the team with the member's report.
    void SettleRaiding(COrder&) override {}

    char* m_pszTeamName = nullptr;
    /// The team's blocks, as the city's block grid; edited on the map windows.
    CBitGrid m_TerritoryGrid{40, 32};
    int32_t m_TeamTime = 0;
    uint8_t m_bTicking = 0;
    /// A member reported: the next tick runs the dispatch again.
    uint8_t m_bReplan = 0;
    /// A scheduled member was lost this week.
    uint8_t m_bTeamChanged = 0;
    int32_t m_OtherTakings = 0;
    int32_t m_ProtectionTakings = 0;
    /// Weapons of kinds 10, 9, 2, 1, 3, then bombs, as the gang's stock.
    int32_t m_Stock[6] = {};
    int32_t m_BombingOrders = 0;
    /// The free hoods of the team, the gangsters under him, members captured while in the team.
    CList<CGangMember> m_Hoods;
    CList<CGangster> m_SubLeaders;
    CList<CGangMember> m_Captured;
    CList<CTeamOrder> m_Orders;  // owned
    /// The team's cars and trucks.
    CList<CVehicle> m_Vehicles;
    int32_t m_ScheduleCount = 0;
    int32_t m_CurrentSlot = 0;
    CMemberSchedule* m_pSchedule = nullptr;  // owned, m_ScheduleCount entries
    int32_t m_MembersLeft = 0;
    CMapPos m_Base;
    CList<CTeamOrder> m_Scheduled;  // owned
    int32_t m_bHasVehicle = 0;
    int32_t m_CommittedCash = 0;
    uint8_t m_bMemberCaptured = 0;

    /// The gang the team goes back to: his boss's, or his number's once death took the link.
    CGangLeader* TeamGang() const;

private:
    /// The gang's lists that a member goes back to.
    void ToGangHoods(CGangMember* m);
    int32_t OrderEffortFrom(CTeamOrder* order, const CMapPos& from);
};

/// The lieutenant part of a gang member; null for everybody else.
inline CLieutenant* AsLieutenant(CMapObject* o) {
    return o && o->m_Kind == 31 ? dynamic_cast<CLieutenant*>(o) : nullptr;
}
inline const CLieutenant* AsLieutenant(const CMapObject* o) {
    return o && o->m_Kind == 31 ? dynamic_cast<const CLieutenant*>(o) : nullptr;
}
/// The share of the week the lieutenant's orders book (0 for a refusal or anybody else).
inline uint32_t TeamTimeOf(const CMapObject* o) {
    const CLieutenant* l = AsLieutenant(o);
    return l && l->m_TeamTime > 0 ? static_cast<uint32_t>(l->m_TeamTime) : 0;
}
/// The gangsters under a lieutenant; an empty list for anybody else.
inline CList<CGangster>& SubLeadersOf(CMapObject* o) {
    static CList<CGangster> none;
    CLieutenant* l = AsLieutenant(o);
    return l ? l->m_SubLeaders : none;
}
