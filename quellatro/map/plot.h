// Built-up land: the empty plot and the base of every building kind. Keeps the runner and
// the owner of a place in step with the cell's gang counters, the gang's territory grid and
// its site lists; carries the damage state, plot flags, gang flags and levels, and the lookups
// into the city's economics records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "map/map_tile.h"

struct CEconomicsRecord;
struct CIllegalBusinessRecord;
class CEntity;
class CGangLeader;

/// The economics record of a place: a legal row, an illegal row, or none.
struct EconomicsRef {
    CEconomicsRecord* legal = nullptr;
    CIllegalBusinessRecord* illegal = nullptr;
    bool operator==(const EconomicsRef&) const = default;
    bool IsNone() const { return !legal && !illegal; }
};

/// Plot flags.
enum PlotFlag : uint16_t {
    kPlotFlag1 = 0x0001, kPlotFlag8 = 0x0008, kPlotAssessed = 0x0020, kPlotClosed = 0x0040,
    kPlotAbandoned = 0x0080, kPlotOpen = 0x0100, kPlotHandOver = 0x0200, kPlotWeekMarker = 0x0400
};

/// Attack types (any other value is a smash-up).
enum AttackType { kAttackBomb = 1, kAttackArson = 2, kAttackSmash = 3 };

class CPlot : public CMapTile {
public:
    CPlot();
    ~CPlot() override;
    // Copies would slip past the count of flagged plots.
    CPlot(const CPlot&) = delete;
    CPlot& operator=(const CPlot&) = delete;
    CPlot* ToPlot() override { return this; }
    int Reset() override;
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    /// Runner, then owner, each a single reference (the world file's reference pass).
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Tick() override;
    int AddObject(CMapObject* o) override { return CMapTile::AddObject(o); }
    int RemoveObject(CMapObject* o) override { return CMapTile::RemoveObject(o); }
    void VisitBlock(CBitGrid& grid, int x, int y) override;

    virtual int OnAttacked(int type, CEntity* attacker);
    virtual uint16_t GetPlotFlags() { return static_cast<uint16_t>((m_WordB >> 3) & 0x7FF); }
    virtual void SetPlotFlags(uint16_t f) { SetWordB((m_WordB & ~(0x7FFu << 3)) | ((f & 0x7FFu) << 3)); }
    virtual int HasGangFlag(int g) { return (g >= 0 && g <= 3) ? ((m_WordA >> g) & 1) : 0; }
    virtual void SetGangFlag(int g) { if (g >= 0 && g <= 3) m_WordA |= 1u << g; }
    virtual void ClearGangFlag(int g) { if (g >= 0 && g <= 3) m_WordA &= ~(1u << g); }
    virtual void ClearGangFlags() { m_WordA &= ~15u; }
    virtual int GetGangLevel(int g) { return (g >= 0 && g <= 3) ? ((m_WordC >> (8 + 4 * g)) & 15) : 0; }
    virtual void SetGangLevel(int g, int level);
    virtual CEntity* GetRunner() { return m_pRunner; }
    virtual void SetRunner(CEntity* person);
    virtual CGangLeader* GetOwner() { return m_pOwner; }
    virtual void SetOwner(CGangLeader* leader);
    virtual uint8_t GetIdleWeeks() { return m_IdleWeeks; }
    virtual void SetIdleWeeks(uint8_t n) { m_IdleWeeks = n; }
    virtual uint8_t GetRepairTime() { return m_RepairTime; }
    virtual void SetRepairTime(uint8_t n) { m_RepairTime = n; }
    virtual int GetDamageLevel() { return static_cast<int>(m_WordB & 7); }
    virtual void SetDamageLevel(int n) { SetWordB((m_WordB & ~7u) | (static_cast<uint32_t>(n) & 7u)); }
    virtual void Attack(int type, CEntity* attacker);
    virtual int32_t EstimateValue(int kind, int row);
    virtual void SetVacant(int on);
    virtual int IsVacant() { return (m_WordA >> 4) & 1; }
    virtual int32_t GetDistrictValue();
    virtual int CountDefenders();
    virtual int32_t Vacate();
    virtual int CountPolice();
    virtual void ClearRunner() { SetRunner(nullptr); }
    virtual int SetUp(int type);
    virtual EconomicsRef GetEconomicsRecord();
    virtual const char* GetName(int n);
    virtual int CountLawAndGang();
    virtual void Clear();
    virtual int32_t GetWeeklyYield();

    // Hooks the map tile asks.
    CEntity* TileRunner() override { return GetRunner(); }
    CGangLeader* TileOwner() override { return GetOwner(); }
    void ReleaseRunner(CEntity* e) override {
        if (GetRunner() == e) SetRunner(nullptr);
    }
    int PlotCategory() override;
    /// The number that picks the place's economics row within its kind: the business type,
    /// the premises type, the sub-type, the civilian row offset or the city-limit variant.
    virtual int RecordKey() { return 0; }
    /// The main tile of a many-tile building that this tile stands for (null: itself).
    virtual CPlot* LinkedMain() { return nullptr; }

    void AssignFrom(CMapTile& tile);
    int GetSizeClass();
    /// The set-up size byte of the economics record: the tiles the building covers.
    int GetEconomicsValue64() { return GetSizeClass(); }
    /// Sets (clears) in a tile grid the tiles of this tile's block that belong to its building;
    /// (x, y) is the tile's position.
    void MarkBuildingTiles(CBitGrid* grid, int x, int y);
    void ClearBuildingTiles(CBitGrid* grid, int x, int y);
    int GetAttackCount(int g) const { return (g >= 0 && g <= 3) ? (m_AttackCounts & (3 << (2 * g))) : 0; }
    void RaiseAttackCount(int g);
    int IsShowingDamage() const { return (m_WordB >> 14) & 1; }
    void SetShowingDamage(int on) { SetWordB(on ? (m_WordB | (1u << 14)) : (m_WordB & ~(1u << 14))); }
    /// The plot's level 0..7 (a headquarters stands on premises of level 0).
    int GetLevel() const { return static_cast<int>((m_WordA >> 5) & 7); }
    void SetLevel(int level) { m_WordA = (m_WordA & ~0xE0u) | ((static_cast<uint32_t>(level) & 7u) << 5); }
    int GetFlagBit1() const { return (m_WordC >> 1) & 1; }
    void SetFlagBit1(int on) { m_WordC = on ? (m_WordC | 2u) : (m_WordC & ~2u); }
    int IsInCellList() const { return m_WordC & 1; }
    void SetInCellList(int on) { m_WordC = on ? (m_WordC | 1u) : (m_WordC & ~1u); }
    int GetDistrict() const { return (m_WordC >> 2) & 15; }
    void SetDistrict(int d) { m_WordC = (m_WordC & ~(15u << 2)) | ((static_cast<uint32_t>(d) & 15u) << 2); }
    int32_t EstimateIncome(int kind, int row, int district);
    int32_t EstimateCosts(int kind, int row, int district);
    void UnmarkBlock(CBitGrid& grid, int x, int y);
    void FillBlock(int32_t* table, int x, int y, int32_t value);
    void ShowDamage();
    void PlaceDebris();
    int32_t GetLandValue();
    /// The block's district byte (the district value of the tile's cell).
    int BlockDistrict() const;
    void SetPlotFlag(uint16_t f, bool on) {
        uint16_t v = GetPlotFlags();
        SetPlotFlags(on ? static_cast<uint16_t>(v | f) : static_cast<uint16_t>(v & ~f));
    }
    int HasPlotFlag(uint16_t f) { return (GetPlotFlags() & f) != 0; }
    /// The plots in being whose own flags hold kPlotFlag8, in no particular order: only they
    /// and the proxies of their buildings (a proxy answers its main tile's flags) answer it.
    static const std::vector<CPlot*>& FlaggedPlots() { return Flagged(); }

    uint32_t m_WordA = 0;
    CEntity* m_pRunner = nullptr;
    CGangLeader* m_pOwner = nullptr;
    uint8_t m_IdleWeeks = 0;
    uint8_t m_RepairTime = 0;
    /// Damage level, plot flags and the shown damage; written through SetWordB only.
    uint32_t m_WordB = 0;
    uint8_t m_AttackCounts = 0;
    uint32_t m_WordC = 0;

protected:
    /// The skill an attacker brings to an attack of a type (32 without a gang attacker).
    static int AttackSkill(int type, CEntity* attacker);
    /// Damage, repair time and repair cost of an attack on a business of a size class: the
    /// repair cost only grows, from a base the caller gives (read after the damage is set).
    int32_t AttackDamage(int type, CEntity* attacker, int sizeClass, const std::function<int64_t()>& costBase,
                         int32_t* repairCost);
    /// The same for charities and warehouses, whose repair time follows chance when a boss
    /// runs them.
    int32_t BossRunAttackDamage(int type, CEntity* attacker, int sizeClass, const std::function<int64_t()>& costBase,
                                int32_t* repairCost);
    /// The gang branch of the weekly step shared by the business classes: damage and repair
    /// installments with the place's stocks and repair cost, then the flag update and the
    /// hand-over. Returns 1 when the place was handed over.
    int GangWeek(CGangLeader* leader, uint16_t* stocks, int32_t* repairCost, bool repairOnly);
    void UpdateWeeklyFlags();
    /// Enters or removes the place in the gang's list of sites for its kind.
    void SiteList(CGangLeader* gang, bool add);
    void VisitTiles(int x, int y, const std::function<void(CMapTile*)>& fn);
    /// Writes the damage and flags word, keeping the list of flagged plots.
    void SetWordB(uint32_t word);

private:
    // Never destroyed: plots may outlive every static at the program's end.
    static std::vector<CPlot*>& Flagged() {
        static auto* flagged = new std::vector<CPlot*>;
        return *flagged;
    }
    int32_t m_FlaggedSlot = -1;  // the place in Flagged(), -1 when not flagged
};

/// 1 when the tile's category equals the category and the record matches (-1: any record).
int TileMatchesCategory(CMapTile* tile, int category, const EconomicsRef* record);
/// The gang leader behind a runner: the leader itself or a gang member's boss.
CGangLeader* LeaderOf(CEntity* runner);
