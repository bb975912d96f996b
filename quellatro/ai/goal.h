// CGoal: one node of a gang's goal tree, with its executor, the proposals it makes and the way
// it cuts map areas into orders; CGoalOrder: one order proposal of a planning turn.
#pragma once

#include <cstdint>
#include <cstring>

#include "ai/goal_tree.h"
#include "foundation/list.h"
#include "people/task.h"

class CBitGrid;
class CBuffer;
class CGangLeader;
class CMapTile;
class CPerson;
struct CMapPos;
struct CSiteRecord;
struct CTypeCost;
class CWeeklyCase;

/// An order a goal proposes for the turn: its plan number, the order (with a new id) and the
/// priority offset of the goal at the time.
class CGoalOrder {
public:
    CGoalOrder() : m_Order(0, 1) {}
    virtual ~CGoalOrder() = default;
    CGoalOrder(const CGoalOrder&) = delete;
    CGoalOrder& operator=(const CGoalOrder&) = delete;

    int32_t m_PlanNumber = 0;
    COrder m_Order;
    int32_t m_PriorityOffset = 0;
};

/// The number of people an order needs: the byte the lieutenants staff and schedule by, and
/// the orders window shows.
inline uint8_t& OrderPeople(COrder& o) { return o.m_ParamB; }
inline uint8_t OrderPeople(const COrder& o) { return o.m_ParamB; }

/// Sites by the income group of their business type, the higher first (the list sort's order).
int32_t CompareByIncomeGroupDescending(CMapTile* const* pivot, CMapTile* const* other, void* context);

/// Writes the printed name of a goal type ("Win Game | "; "Unknown | " above 60).
void FormatGoalTypeName(char* buffer, int type);

class CGoal {
public:
    static constexpr int kChildSlots = 20;
    using Handler = uint8_t (*)(CGoal& goal, CList<CGoalOrder>& list);

    /// An empty goal of type 0 with no gang and no tree, for the loaders.
    CGoal();
    CGoal(int type, CGangLeader* gang, CGoalTree* tree, int32_t value);
    virtual ~CGoal();
    CGoal(const CGoal&) = delete;
    CGoal& operator=(const CGoal&) = delete;

    /// One pass: the children first, then (unless waiting for them) the type's handler. 0
    /// failed, 1 in progress, 2 done; the subtree's proposals go into the list.
    uint8_t Execute(CList<CGoalOrder>& list);
    /// 1 when a goal below this one (not this one) has the type.
    int HasGoalOfType(int type) const;
    /// Stores the goal in the next slot; with every slot taken it is deleted and 0 returned.
    int AddChild(CGoal* goal);
    /// A new proposal of the order type, not yet in any list.
    CGoalOrder* NewOrder(int orderType);
    /// Cuts the area (200 x 160 tiles or 40 x 32 blocks) into at most 10 proposals; the cells
    /// used are cleared from the area.
    void SplitAreaIntoOrders(CBitGrid& area, int orderType, CList<CGoalOrder>& list);
    /// Cuts a copy of the area into patrols of n cells each (at least one).
    void SplitAreaIntoBatches(const CBitGrid& area, CList<CGoalOrder>& list, int cellsPerOrder);
    /// Grows the proposal's area from the headquarters through the nearest cells of the area
    /// while the order keeps within the order-time limit.
    void GrowOrderArea(CBitGrid& area, CGoalOrder* proposal);
    /// Moves n cells (at least one) from one grid to the other: the first set cell in column
    /// order and its nearest neighbours outside column 0.
    static void TakeCells(CBitGrid& from, CBitGrid& to, int n);

    int Save(CBuffer& s) const;
    /// Reads the saved form into an empty goal of the tree; 0 at the first failed read or a
    /// type, child count or nesting the tree cannot hold.
    int Load(CBuffer& s, CGoalTree* tree, int depth = 0);
    int SaveRefs(CBuffer& s) const;
    int LoadRefs(CBuffer& s);
    void Revalidate();
    /// The world file's form (gang_world.cpp): the goal and its children depth first; 0 for a
    /// type past the table, more than 19 children or a tree nested too deep.
    int SaveWorld(CBuffer& s);
    int LoadWorld(CBuffer& s, CGoalTree* owner, int depth = 0);
    int SaveWorldRefs(CBuffer& s);
    int LoadWorldRefs(CBuffer& s);

    // What the handlers share.
    /// Creates a goal of the type for this goal's gang and tree and runs it once: an answer
    /// of 1 stores it as a child (when a slot is free), any other answer deletes it. The
    /// child's answer. `setUp` prepares the new goal before it runs; with `keepDone` an answer
    /// of 2 stores it too.
    template <class F>
    uint8_t RunChild(int type, CList<CGoalOrder>& list, F setUp, bool keepDone = false);
    uint8_t RunChild(int type, CList<CGoalOrder>& list) {
        return RunChild(type, list, [](CGoal&) {});
    }
    /// Appends the proposal unless the list already holds it.
    static void Propose(CList<CGoalOrder>& list, CGoalOrder* proposal) { list.AddUnique(proposal); }
    void Trace(const char* text) {
        if (m_pTree) m_pTree->Trace(text);
    }
    /// Sets the re-plan flag and clears the planned flag: a handler that runs in every pass.
    void BeginReplanning() {
        m_bReplan = 1;
        m_bPlanned = 0;
    }
    void DeleteChildren();

    // The type data.
    int32_t GetDataInt(int offset) const {
        int32_t v;
        std::memcpy(&v, m_TypeData + offset, 4);
        return v;
    }
    void SetDataInt(int offset, int32_t v) { std::memcpy(m_TypeData + offset, &v, 4); }
    int16_t GetDataShort(int offset) const {
        int16_t v;
        std::memcpy(&v, m_TypeData + offset, 2);
        return v;
    }
    void SetDataShort(int offset, int16_t v) { std::memcpy(m_TypeData + offset, &v, 2); }

    // Winning, strength and territory.
    uint8_t PlanWinGame(CList<CGoalOrder>& list);
    uint8_t PlanSoleGangLeader(CList<CGoalOrder>& list);
    uint8_t PlanElections(CList<CGoalOrder>& list);
    uint8_t PlanMakeMeStrong(CList<CGoalOrder>& list);
    uint8_t PlanExpandTerritory(CList<CGoalOrder>& list);
    uint8_t PlanConsolidateTerritory(CList<CGoalOrder>& list);
    uint8_t PlanBuyWeapons(CList<CGoalOrder>& list);
    uint8_t PlanBuyVehicles(CList<CGoalOrder>& list);

    // Money and property (goals_business.cpp).
    uint8_t PlanGainMoney(CList<CGoalOrder>& list);
    uint8_t PlanSetUpLegal(CList<CGoalOrder>& list);
    uint8_t PlanBuyLegal(CList<CGoalOrder>& list);
    uint8_t PlanSetUpIllegal(CList<CGoalOrder>& list);
    uint8_t PlanCollectProtection(CList<CGoalOrder>& list);
    uint8_t PlanIncreaseProtection(CList<CGoalOrder>& list);
    uint8_t PlanRobBusiness(CList<CGoalOrder>& list);
    uint8_t PlanSellBusiness(CList<CGoalOrder>& list);
    uint8_t PlanExtort(CList<CGoalOrder>& list);
    uint8_t PlanPurchaseSite(CList<CGoalOrder>& list);
    uint8_t PlanLegalBusinesses(CList<CGoalOrder>& list);
    uint8_t PlanProtection(CList<CGoalOrder>& list);
    uint8_t PlanDumpAssets(CList<CGoalOrder>& list);
    uint8_t PlanSellEmptyLand(CList<CGoalOrder>& list);
    int AnyFreeBuildingNearTerritory();
    int RunsMostTerritoryBuildings();
    void FindFreeBuildingsNearTerritory(CList<CMapTile>& out);
    int FindOwnEmptyPlot(CMapPos& street);
    void FindRobberyTargets(CList<CMapTile>& out);
    void FindOwnCentrePlots(CList<CSiteRecord>& sites);
    void FindFreeCentrePlots(CList<CSiteRecord>& sites);
    void FindOwnPremisesNearBases(CList<CSiteRecord>& sites);
    void FindFreeCentrePlotsNearBases(CList<CSiteRecord>& sites);
    void ScoreSitesForIllegalKind(CList<CSiteRecord>& sites, int kind);
    /// The front business type for the illegal kind on the tile; 150 when none can front it.
    int ChooseFrontType(int kind, CMapTile* tile);
    /// The orders of a scored site list for the illegal kind (the type data byte); 0 when
    /// nothing was proposed, else the handler's answer. Costs above the budget raise the
    /// shortfall and set `shortOfMoney`.
    uint8_t ProposeForSites(CList<CSiteRecord>& sites, bool newSites, CList<CGoalOrder>& list, bool& shortOfMoney,
                            int32_t& shortfall);
    /// Business types for the gang: type 139, healthy markets, fronts, then income group.
    static int32_t CompareBusinessTypes(CTypeCost* const* a, CTypeCost* const* b, void* goal);
    static int32_t CompareIllegalKinds(CTypeCost* const* a, CTypeCost* const* b, void* goal);
    static int32_t CompareSiteScores(CSiteRecord* const* a, CSiteRecord* const* b, void* goal);
    int32_t CompareTypes(int a, int b);

    // Recruiting and intelligence (goals_recruiting.cpp).
    uint8_t PlanRecruit(CList<CGoalOrder>& list);
    uint8_t PlanRecruitLawyer(CList<CGoalOrder>& list);
    uint8_t PlanRecruitAccountant(CList<CGoalOrder>& list);
    uint8_t PlanObtainInfo(CList<CGoalOrder>& list);
    /// The block "Obtain Info" starts watching from for gang t (0..3, or 15 for the gang's own
    /// ground): the centroid of what the gang knows of t's territory, else a building near a
    /// random offset from t's headquarters (x drawn before y); 0 for any other selector.
    int InfoStartBlock(int t, int* bx, int* by);

    // Assets and headquarters (goals_assets.cpp).
    uint8_t PlanAssets(CList<CGoalOrder>& list);
    uint8_t PlanNewHq(CList<CGoalOrder>& list);
    void PruneLawyerCases(CList<CGoalOrder>& list);
    void ReviewWages(CList<CGoalOrder>& list);
    void RunBusinesses(CList<CGoalOrder>& list);
    void CheckHeadquarters(CList<CGoalOrder>& list);
    int CountHostileOwners(CList<CGoalOrder>& list);

    // Fights with the other gangs (goals_attacks.cpp).
    uint8_t PlanMakeThemWeak(CList<CGoalOrder>& list);
    uint8_t PlanAttackEnemy(CList<CGoalOrder>& list);
    uint8_t PlanAttackBuildings(CList<CGoalOrder>& list);
    uint8_t PlanAttackPeople(CList<CGoalOrder>& list);
    uint8_t PlanRecruitKnown(CList<CGoalOrder>& list);
    uint8_t PlanTakeOverProtection(CList<CGoalOrder>& list);
    uint8_t PlanAttackRobbery(CList<CGoalOrder>& list);
    uint8_t PlanAttackIBusiness(CList<CGoalOrder>& list);
    uint8_t PlanAttackProtection(CList<CGoalOrder>& list);
    uint8_t PlanAttackLegal(CList<CGoalOrder>& list);
    uint8_t PlanRaiseSuspicion(CList<CGoalOrder>& list);
    uint8_t PlanStopThemWinning(CList<CGoalOrder>& list);
    uint8_t PlanAttackGL(CList<CGoalOrder>& list);
    /// The orders of one strike of "Attack IBusiness" or "Attack Legal" with the method; N
    /// counts the proposals over both strikes.
    void StrikeIncome(int method, CList<CMapTile>& known, CList<CGoalOrder>& list, int& n);
    /// Runs an "Obtain Info" child for the selector: 1 stored, 2 deleted, both planned.
    void AskForInfo(int selector, CList<CGoalOrder>& list);
    /// 1 (planned) with children, 2 when planned, else 0.
    uint8_t AttackAnswer() {
        if (m_ChildCount) m_bPlanned = 1;
        return m_ChildCount ? 1 : m_bPlanned ? 2 : 0;
    }

    // The authorities and public figures (goals_officials.cpp).
    uint8_t PlanOfficials(CList<CGoalOrder>& list);
    uint8_t PlanFbi(CList<CGoalOrder>& list);
    uint8_t PlanPolice(CList<CGoalOrder>& list);
    uint8_t PlanCourtCases(CList<CGoalOrder>& list);
    uint8_t PlanMayor(CList<CGoalOrder>& list);
    uint8_t PlanBribe(CList<CGoalOrder>& list);
    uint8_t PlanDonate(CList<CGoalOrder>& list);
    uint8_t PlanPoliceChief(CList<CGoalOrder>& list);
    uint8_t PlanCase(CList<CGoalOrder>& list);
    uint8_t PlanReporters(CList<CGoalOrder>& list);
    uint8_t PlanReligious(CList<CGoalOrder>& list);
    /// Asks "Gain Money" for the amount: 1 when it works on it (a child, planned), 2 when
    /// it is done at once (not planned), 0 when it fails.
    uint8_t AskForMoney(int32_t amount, CList<CGoalOrder>& list);

    int32_t m_Type = 0;
    /// The type's parameter block: plain numbers only; the person of a "Bribe" goal and the
    /// case of an "A Case" goal are held beside it.
    uint8_t m_TypeData[8] = {};
    CGangLeader* m_pGang = nullptr;
    CGoalTree* m_pTree = nullptr;
    int32_t m_Value = 0;
    int32_t m_PlanNumber = 0;
    /// The ids of the orders proposed, oldest first; owned.
    CList<int32_t> m_OrderIds;
    int32_t m_PriorityOffset = 0;
    uint8_t m_bPlanned = 0;
    uint8_t m_ChildCount = 0;
    uint8_t m_bReplan = 0;
    CGoal* m_Children[kChildSlots] = {};  // owned
    CPerson* m_pPerson = nullptr;    // type 36
    CWeeklyCase* m_pCase = nullptr;  // type 40

private:
    uint8_t RunHandler(CList<CGoalOrder>& list);
};

/// The handler of a goal type; null for a type without one (its goals fail).
CGoal::Handler GoalTypeHandler(int type);
/// The name of a goal type without the separator; null above 60.
const char* GoalTypeName(int type);

template <class F>
uint8_t CGoal::RunChild(int type, CList<CGoalOrder>& list, F setUp, bool keepDone) {
    CGoal* child = new CGoal(type, m_pGang, m_pTree, 0);
    setUp(*child);
    const uint8_t r = child->Execute(list);
    if (r == 1 || (r == 2 && keepDone)) AddChild(child);
    else delete child;
    return r;
}
