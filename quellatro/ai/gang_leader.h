// CGangLeader: a gang, held as its leader person, as far as the city, the map and the people
// work with it: the gang's number, money and weekly figures, its territory and bases, its
// single member places and member lists, its sites and vehicles, the target trackers on its
// captives, and the membership, finance and tracker operations the people rely on. The
// organisation's own planning and succession come with the gangs and the AI.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/bit_grid.h"
#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "movement/vehicle_owner.h"
#include "people/gang_member.h"

class CAccountant;
class CGangster;
class CLieutenant;
class CMapTile;
class CPlot;
class COrder;
class CTargetTracker;
class CVehicle;

class CGangLeader : public CVehicleOwner, public CGangMember {
public:
    CGangLeader();
    ~CGangLeader() override;

    /// Passes the two values on to the accountant, the lawyer and every lieutenant.
    void Relay(int32_t a, int32_t b) override;
    void ReceiveObject(CMapTile* t) { m_Received.push_back(t); }

    /// Takes the person on: boss, gang number and colours, a fresh wage demand; an accountant's
    /// ledger starts empty.
    void AttachMember(CGangMember* person);
    /// Takes the member (matched by id) out of the place or list that holds him; when he was
    /// established every member first loses 2 loyalty. 1 when found.
    int RemoveMember(CGangMember* member);
    /// Takes the person out of the member places and lists; 1 when found.
    int RemovePerson(CGangMember* person);
    /// The leader, one of his members or their vehicles by id; null when none has it.
    CMapObject* FindById(int32_t id);
    /// Appends every member of the gang.
    void CollectMembers(std::vector<CGangMember*>& out);
    void AddHostilityToAll(int g, int delta);
    void AddContentmentToAll(int delta);
    /// Closes the tracker on the person and drops it; its result, 0 when there is none.
    int CloseTargetTracker(CGangMember* person);
    /// The reference pass over the trackers: captives gone are dropped with their trackers.
    void PruneTrackers();
    /// Gives the order to the persons of the selection (a copy each; the caller destroys its
    /// order). Until the gang forms crews from a selection, each selected person's task takes
    /// the order and the call is kept for the gang's order records; the last person handled.
    CPerson* GiveOrderToSelection(CList<CPerson>& selection, COrder* order);
    /// The order's result for the last-week report and the gang's order records (recorded).
    void ReportOrderEvent(COrder* order, int result, CPerson* person, CPerson* target);
    /// The week's tax on a profit (20 %, none on a loss) less what the accountant saves, taken
    /// from the cash, then each tracker's week with its attempt to make the captive talk; the
    /// tax paid.
    int32_t PayWeeklyTax(int32_t profit);
    /// The gang's per-tick step before the vehicles move: the accountant's vehicle.
    void TickVehicles();
    int IsJailed() const { return (m_StatusFlags & 0x80) != 0; }

    /// One order outcome as ReportOrderEvent recorded it.
    struct OrderEvent {
        int32_t type;
        int32_t result;
        const CPerson* person;
    };

    uint8_t m_GangNumber = 0;
    int32_t m_Cash = 0;
    /// Bit 7: the leader is in prison.
    uint8_t m_StatusFlags = 0;
    CBitGrid m_Territory{40, 32};
    /// Blocks of rival territory the gang knows of (the map renderer's territory borders).
    CBitGrid m_KnownTerritory{40, 32};
    /// The gang's base, where members start each week, and its second base.
    CMapPos m_BasePos;
    CMapPos m_BasePos2;
    uint8_t m_abGrudge[4] = {};
    /// Members of this gang that gangs see, and those seen in the watching gang's territory.
    int32_t m_nSeenMembers = 0;
    int32_t m_nSeenInTerritory = 0;
    CAccountant* m_pAccountant = nullptr;  // owned
    CGangMember* m_pLawyer = nullptr;      // owned
    CList<CLieutenant> m_Lieutenants;
    CList<CLieutenant> m_Lieutenants2;
    /// The gang's crew leaders, not owned.
    CList<CGangster> m_Gangsters;
    /// The gang's two member lists, not owned.
    CList<CGangMember> m_Members;
    CList<CGangMember> m_Members2;
    /// The people the gang can hire this week, not owned.
    CList<CGangMember> m_Candidates;
    CList<CPlot> m_Sites;
    CList<CPlot> m_Sites2;
    /// The gang's vehicles no member holds.
    CList<CVehicle> m_Vehicles;
    CList<CTargetTracker> m_Trackers;  // owned
    int32_t m_nHiddenFunds = 0;
    /// The week's takings from collections and building payments.
    int32_t m_nTakings = 0;
    CList<CMapTile> m_RunBuildings, m_Premises, m_OwnedBuildings, m_Warehouses, m_Charities;
    int32_t m_WeeklyBalance = 0, m_IllegalIncome = 0, m_RepairSpending = 0, m_ConstructionSpending = 0,
            m_RunningTotal = 0;
    std::vector<CMapTile*> m_Received;
    /// The count of the player's pick of members for an order on the map (m_Selection), the
    /// order's target person and target position (tile x -1: none). Not saved.
    int32_t m_nSelected = 0;
    CMapObject* m_pOrderTarget = nullptr;
    CMapPos m_TargetPos = CMapPos(-1, -1, 0, 0);
    std::vector<OrderEvent> m_OrderEvents;
    /// The persons a group order is being given to (filled and emptied by the caller).
    CList<CPerson> m_Selection;
    /// Group orders given (type, flags, how many persons took them).
    struct OrderGiven {
        int32_t type;
        uint32_t flags;
        int32_t persons;
    };
    std::vector<OrderGiven> m_OrdersGiven;

    // What the management screens show of the gang and let its player set; the gang's weekly
    // planning fills the figures and moves the stances on.
    /// Equipment in stock, 0..200 of each of the six items.
    uint8_t m_abStock[6] = {};
    /// The accounts: three income figures, four expense figures and two further charges.
    int32_t m_anIncome[3] = {};
    int32_t m_anExpense[4] = {};
    int32_t m_anCharge[2] = {};
    /// Stances toward gang index 0..3 (0 Alliance, 1 Peace, 2 Cease fire, 3 Aggression, 4 War):
    /// this week's, the one chosen for next week and last week's.
    uint8_t m_abStance[4] = {1, 1, 1, 1};
    uint8_t m_abRequestedStance[4] = {1, 1, 1, 1};
    uint8_t m_abLastStance[4] = {1, 1, 1, 1};
    char m_szGangName[32] = {};
    /// The gang's colour index 0..3.
    int GetColour() const { return m_GangNumber & 3; }
    /// Cash plus the value of the gang's sites and vehicles (the sites carry no value yet).
    int32_t GetAssets() const { return m_Cash; }
    /// The gang's presence in blocks: blocks whose territory flag for the gang is set.
    int32_t GetTerritoryBlocks() const;
    /// The people of the gang (the weekly report's "Manpower").
    int32_t GetManpower();
    /// The end of the week's steps the city runs on every gang: the site lists rebuilt,
    /// then the week closed; and the review of a gang whose leader is lost.
    void RebuildSiteLists();
    void WeeklyUpdate();
    void ResolveSuccession();
    /// Lost: not alive, in prison or in debt; the city then reviews the gang's succession.
    int IsLeaderLost() const { return GetStatus() != 0 || IsJailed() || m_Cash < 0; }

    // What the city's game-end check and the hall of fame read and write.
    /// Set once the gang's leader has become mayor.
    uint8_t m_bMayor = 0;
    /// Weeks since the gang went straight; above 2 ends the game for the gang.
    int32_t m_nStraightWeeks = 0;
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
    /// The exposure figure from the FBI's suspicion, the income and the accountant; the FBI
    /// keeps no case against a gang yet, so it is 0.
    int32_t GetExposure() const { return 0; }
    /// A sold vehicle of the code: out of the list (or the holder), the gang's vehicles and the map.
    void DiscardVehicleFromList(CList<CVehicle>& list, int code);
    void DiscardHolderVehicle(CVehicle*& holder, int code);
};

inline CGangLeader* AsGangLeader(CMapObject* o) {
    return (o && o->m_Kind == 30) ? dynamic_cast<CGangLeader*>(o) : nullptr;
}
