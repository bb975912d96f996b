// CAiEconomy: a gang's goods manager. At each turn change it spreads the goods of the gang's
// producing premises and warehouses over the sites that sell them (by lorry or at once) and
// stores the surplus in warehouses; it drives the lorries of its transport jobs, sends a
// warehouse's crates to the nearer export point and, at the end of the week, settles the jobs
// and pays for the exports. The city holds four, one per gang number.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CAiDelivery;
class CBuffer;
class CGangLeader;
class CMapObject;
class CMapTile;
class CVehicle;

class CAiEconomy {
public:
    static constexpr int kTallyCount = 26;
    /// The counters, in their saved order.
    enum Counter : int {
        kProducerCrates0,
        kWarehouseCrates0,
        kOutletSpace0,
        kWarehouseStock1,
        kOutletSpace1,
        kProducerStock2,
        kWarehouseStock2,
        kOutletRoom2,
        kReturned = 8,         // goods 0..2
        kUnplaced = 11,        // goods 0..2
        kDelivered = 14,       // goods 0..2, crates x 100
        kExportReturned = 17,  // goods 0..2
        kExportUnplaced = 20,  // goods 0..2
        kExported = 23,        // goods 0..2, crates x 100
    };
    /// DeliverJob's answers.
    enum : int { kNotYet = 0, kDone = 1 };
    /// Bits of a job's flag word besides the good.
    enum : uint32_t { kJobExport = 1u << 2, kJobBack = 1u << 4 };

    CAiEconomy() = default;
    /// Deletes every job (and so discards its lorry).
    ~CAiEconomy();
    CAiEconomy(const CAiEconomy&) = delete;
    CAiEconomy& operator=(const CAiEconomy&) = delete;

    /// Clears the counters and sets the gang (null: none); the jobs stay.
    void Reset(CGangLeader* gang);
    /// Deletes every job, removing its lorry from the world, and clears the gang.
    void FreeJobs();
    void Clear() { FreeJobs(); }
    /// The lorry of one of its jobs; null when none has the id.
    CMapObject* FindById(int32_t id) const;
    CMapObject* FindJobByLorryId(int32_t id) const { return FindById(id); }
    /// The per-tick step of every job's lorry.
    void Tick();
    /// The same for the one job of the lorry (its driver's step).
    void TickLorry(CVehicle* lorry);
    /// The first job starting at the tile: its lorry, and its destination tile in `dx`, `dy`;
    /// the lorries of further jobs from there have their routes ended. Null when none.
    CVehicle* FindJobAt(const CMapTile* tile, int& dx, int& dy);
    /// The week's close: jobs settled, returns placed, jobs deleted, exports paid.
    void EndOfWeek();
    /// The turn's distribution of the goods.
    void PlanTurn();
    /// Export jobs of the good from the warehouse to the nearer export point (amount 0: all
    /// its whole crates of the good).
    void ExportCrates(CMapTile* warehouse, int good, int amount);
    /// Transport jobs of at most 32 crates each for the amount.
    void StartJobs(const CMapTile* source, const CMapTile* destination, int good, int amount, bool exportJob);
    /// Every job's lorry put on its trip.
    void RouteLorries();
    /// One job's far end: kDone or kNotYet (the lorry turns back).
    int DeliverJob(CAiDelivery& job);
    /// The far end delivered and the job's lorry given back to the city's pools, once: 1; 0
    /// when the job has no lorry or is not done there.
    int CompleteJob(CAiDelivery& job);
    /// A site takes part: active business mark, level 0, and a runner other than the leader.
    static int IsActiveSite(CMapTile* tile);
    /// The export income of an exported total (crates x 100) of the good.
    static int32_t ExportIncome(int good, int32_t total);

    /// The 26 counters, the job count and each job from the head; the gang is not saved.
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    /// Each job's lorry references, in list order.
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);

    CList<CAiDelivery> m_Deliveries;  // owned: the transport jobs
    int32_t m_Tallies[kTallyCount] = {};
    CGangLeader* m_pGang = nullptr;
    /// Ticks, weeks and turns run so far.
    int32_t m_Ticks = 0;
    int32_t m_Weeks = 0;
    int32_t m_Turns = 0;
};
