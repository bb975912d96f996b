// The legal business of the city (tile kind 3) with its cash, weekly trading, protection,
// goods and repairs; the garage and the civilian business built on it; and the proxy that
// stands for the other tiles of a larger building.
#pragma once

#include <cstdint>
#include <functional>

#include "map/plot.h"

class CVehicle;

// A building trades once a week through TradeWeek, which fills m_Income and m_Costs and books the
// difference to the runner's gang or to m_Cash. Gangs draw on that cash through CollectPayment.
// The virtual accessors let a CMapProxy answer for its main tile; reading a member directly on a
// proxy gives the proxy's own copy, so code that may meet one should use the accessors.
class CBuilding : public CPlot {
public:
    CBuilding();
    ~CBuilding() override;
    CBuilding* ToBuilding() override { return this; }
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    void Tick() override;
    int OnAttacked(int type, CEntity* attacker) override;
    void SetRunner(CEntity* person) override { CPlot::SetRunner(person); }
    void Attack(int type, CEntity* attacker) override;
    int32_t GetDistrictValue() override;
    int32_t Vacate() override;
    void ClearRunner() override;
    void Clear() override;
    // Stays at the last traded week's profit, even if SetProfit or EstimateWorth has since
    // rewritten m_Profit.
    int32_t GetWeeklyYield() override { return m_Yield; }
    int RecordKey() override { return GetBusinessType(); }
    CPlot* LinkedMain() override { return GetLinkedBuilding(); }

    virtual int TradeWeek(int districtByte);
    virtual int32_t AssessTakings(int skill);
    virtual int32_t CollectPayment(CEntity* collector, int what);
    virtual int IsBusinessBuilding() { return 1; }
    // Null means that the building stands for itself; a proxy returns its main tile here.
    virtual CBuilding* GetLinkedBuilding() { return nullptr; }
    virtual void ShutDown();
    // Raises the open flag and nothing more. A gangster replaced by ShutDown is not put back, and
    // idle weeks keep running.
    virtual void Reopen() { SetPlotFlag(kPlotOpen, true); }
    virtual void SetHealth(uint8_t h) { m_Health = h; }
    virtual int GetBusinessType() { return m_BusinessType; }
    virtual void SetBusinessType(int t) { m_BusinessType = static_cast<uint8_t>(t); }
    virtual int16_t GetProtection() { return m_Protection; }
    virtual void SetProtection(int16_t p) { m_Protection = p; }
    virtual int16_t GetArrears() { return m_Arrears; }
    virtual void SetArrears(int16_t a) { m_Arrears = a; }
    virtual uint8_t GetProsperity() { return m_Prosperity; }
    virtual void SetProsperity(uint8_t p) { m_Prosperity = p; }
    virtual uint8_t GetTradedFlag() { return m_Traded; }
    virtual void SetTradedFlag(uint8_t f) { m_Traded = f; }
    virtual int16_t GetProfit() { return m_Profit; }
    virtual void SetProfit(int16_t p) { m_Profit = p; }
    virtual int16_t GetWeekProfit() { return m_Profit; }
    virtual int32_t GetCash() { return m_Cash; }
    virtual void SetCash(int32_t v) { m_Cash = v; }

    int SetUpBusiness(int type, int span, int look);
    // Only the high four bits of districtByte matter, here and in WeeklyCosts. Both overwrite
    // their member as well as returning the figure, so a trial call must save and restore it as
    // EstimateWorth does.
    int32_t WeeklyIncome(int districtByte, int force);
    int32_t WeeklyCosts(int districtByte);
    // Not const: it runs the weekly formulas on the live members, restores income and costs, and
    // sets m_Profit to their difference.
    int32_t EstimateWorth();
    int32_t GetRepairCost() const { return m_RepairCost; }
    void SetRepairCost(int32_t c) { m_RepairCost = c; }
    // Gives 80 to 120, which WeeklyIncome uses as a percentage.
    void RandomiseHealth() { m_Health = static_cast<uint8_t>(80 + GameRandom() % 41); }
    // Gives 10 to 90.
    void RandomiseCashFactor() { m_CashFactor = static_cast<uint8_t>(10 + GameRandom() % 81); }
    void RandomiseCash();
    void AssignFrom(CMapTile& tile);
    /// Opens a new citizen and makes it the runner.
    void MakeCitizenRunner();

    // Goods, in hundredths of a crate.
    int GetCrates1() { return Has(0) ? (m_Stock[0] + 99) / 100 : 0; }
    // Rounds up, so a started crate takes a whole crate's room: 100 units make 1 crate and 101
    // make 2.
    int GetCrates2() { return Has(1) ? (m_Stock[1] + 99) / 100 : 0; }
    int GetCrates3() { return Has(2) ? (m_Stock[2] + 99) / 100 : 0; }
    int GetStock1() { return Has(0) ? m_Stock[0] : 0; }
    int GetStock2() { return Has(1) ? m_Stock[1] : 0; }
    int GetStock3() { return Has(2) ? m_Stock[2] : 0; }
    int GetValue1() { return GetStock1(); }
    // The unit values of 1, 2 and 10 agree with the prices at which WeeklyIncome sells goods 1 and
    // 2: 250 units of goods 2 are worth 2500.
    int GetValue2() { return GetStock2() * 2; }
    int GetValue3() { return GetStock3() * 10; }
    // Crates free in the room shared by goods 0 and 1.
    int GetFreeSpace1();
    int GetFreeSpace2();
    int GetFreeSpace3Crates();
    // The same shared room in hundredths of a crate, where goods 0 counts by whole crates.
    int GetFreeRoom1();
    // The shared room as seen by goods 1, whose own stock counts by exact units.
    int GetSharedFreeSpace();
    int GetFreeSpace3();
    // Crates become hundredths before they are added: 3 crates are 300 units. The result is the
    // new stock in units, not in crates.
    int AddCrates1(int n) { return Add(0, n * 100); }
    int AddCrates2(int n) { return Add(1, n * 100); }
    int AddCrates3(int n) { return Add(2, n * 100); }
    int AddStock1(int n) { return Add(0, n); }
    int AddStock2(int n) { return Add(1, n); }
    int AddStock3(int n) { return Add(2, n); }
    // Taking is adding a negative amount, so the result is again the stock that remains.
    int TakeCrates1(int n) { return Add(0, -n * 100); }
    int TakeCrates2(int n) { return Add(1, -n * 100); }
    int TakeCrates3(int n) { return Add(2, -n * 100); }
    int TakeStock1(int n) { return Add(0, -n); }
    int TakeStock2(int n) { return Add(1, -n); }
    int TakeStock3(int n) { return Add(2, -n); }

    CEconomicsRecord* Record();

    // Holds 128 until SetUpBusiness or SetBusinessType gives a type. It selects the economics
    // record, on which capacity, goods, income and costs all depend.
    uint8_t m_BusinessType = 128;
    // The business's own money. Weekly profit reaches it only when neither a gangster nor a gang
    // leader runs the place, and TradeWeek resets it to 0 rather than leave it negative.
    int32_t m_Cash = 0;
    // A percentage applied to income: 100 is neutral, and a new business starts between 80 and
    // 120.
    uint8_t m_Health = 100;
    // The sum asked by CollectPayment's demand 1. Set-up takes it from the record's base value.
    int16_t m_Protection = 0;
    // Weekly trading keeps it within 0 to 15, but the setter does not limit it.
    uint8_t m_Prosperity = 8;
    uint8_t m_Traded = 1;
    // The percentage of the record's starting cash that SetUpBusiness puts into m_Cash.
    uint8_t m_CashFactor = 0;
    // Protection money still unpaid. It grows by the full sum at each failed collection and is
    // cleared by one payment of the whole.
    int16_t m_Arrears = 0;
    // Income less costs of the last week; it also enters EstimateWorth three times over.
    int16_t m_Profit = 0;
    int16_t m_Yield = 0;
    // Starts at 1 and grows with each traded week, but not with idle weeks or the week of a
    // bankruptcy.
    int16_t m_WeeksTrading = 1;
    // Income and costs are held in 16 bits, and the weekly formulas return the stored value, so
    // the caller sees the figure after narrowing.
    int16_t m_Income = 0;
    int16_t m_Costs = 0;
    // Handed by address to the attack and gang-week helpers, which can therefore change it in
    // place.
    int32_t m_RepairCost = 0;
    // Indexed by goods 0 to 2, while the accessors count from 1: GetStock1 reads m_Stock[0]. The
    // record's goods flags decide whether a stock is visible at all.
    uint16_t m_Stock[3] = {};

protected:
    // Gives 0 when there is no record, and so no room.
    int Capacity();
    // The goods index must be 0 to 2, the range of m_Stock.
    int Has(int goods);
    int Add(int goods, int units);
};

/// A tile of a larger building: its own tile, mark, graphics and objects; every question about
/// the business goes to the main tile.
class CMapProxy : public CBuilding {
public:
    // Without a target the getters give neutral answers and most setters do nothing, until
    // SetTarget is called.
    CMapProxy() = default;
    explicit CMapProxy(CBuilding* target) : m_pTarget(target) {}
    // The target is not owned: it is let go here, not deleted.
    ~CMapProxy() override { m_pTarget = nullptr; }

    // The target must not be this proxy, or a chain of proxies leading back to it, because the
    // forwarded calls would then recurse without end.
    void SetTarget(CBuilding* t) { m_pTarget = t; }
    CBuilding* GetTarget() const { return m_pTarget; }
    // Applies the attack to this tile alone. The main building calls it for each of its proxies,
    // while Attack goes the other way, to the main tile.
    void AttackSelf(int type, CEntity* attacker) { CPlot::Attack(type, attacker); }

    // Acting on the proxy itself.
    int Reset() override { return CPlot::Reset(); }
    // Reads the proxy's own fields. The target is not part of this record and has to be set
    // separately.
    int Load(CBuffer& s) override { return CBuilding::Load(s); }
    int Save(CBuffer& s) override { return CBuilding::Save(s); }
    int LoadRefs(CBuffer& s) override { return CPlot::LoadRefs(s); }
    int SaveRefs(CBuffer& s) override { return CPlot::SaveRefs(s); }
    // Skips CBuilding::Tick on purpose: GetRunner answers for the main tile, so the runner's
    // hostility and the gang's week would be applied again for each tile of the building.
    void Tick() override { CPlot::Tick(); }
    int Unnamed() override { return 0; }
    int OnAttacked(int type, CEntity* attacker) override { return CPlot::OnAttacked(type, attacker); }
    int SetUp(int type) override { return CPlot::SetUp(type); }
    void Clear() override { CBuilding::Clear(); }
    CBuilding* GetLinkedBuilding() override { return m_pTarget; }
    void SetCash(int32_t v) override { CBuilding::SetCash(v); }

    // Forwarded to the main tile.
    uint8_t GetKind() override { return m_pTarget ? m_pTarget->GetKind() : m_Kind; }
    void SetKind(uint8_t k) override { if (m_pTarget) m_pTarget->SetKind(k); else m_Kind = k; }
    void SetMark(uint8_t m) override { if (m_pTarget) m_pTarget->SetMark(m); }
    int GetCategory() override { return m_pTarget ? m_pTarget->GetCategory() : 8; }
    int GetControllingGang() override { return m_pTarget ? m_pTarget->GetControllingGang() : -1; }
    int GetCellByte(int g) override { return m_pTarget ? m_pTarget->GetCellByte(g) : 0; }
    int IsRunByRival() override { return m_pTarget ? m_pTarget->IsRunByRival() : 0; }
    int IsRunByGang(int g) override { return m_pTarget ? m_pTarget->IsRunByGang(g) : 0; }
    int IsRunByPlayer() override { return m_pTarget ? m_pTarget->IsRunByPlayer() : 0; }
    int IsOwnedByGang(int g) override { return m_pTarget ? m_pTarget->IsOwnedByGang(g) : 0; }
    int IsOwnedByPlayer() override { return m_pTarget ? m_pTarget->IsOwnedByPlayer() : 0; }
    // 15 lies outside the gang numbers 0 to 3 that WeeklyCosts accepts, so it reads as no gang.
    int GetRunnerGang() override { return m_pTarget ? m_pTarget->GetRunnerGang() : 15; }
    int GetOwnerGang() override { return m_pTarget ? m_pTarget->GetOwnerGang() : 15; }

    uint16_t GetPlotFlags() override { return m_pTarget ? m_pTarget->GetPlotFlags() : 0; }
    void SetPlotFlags(uint16_t f) override { if (m_pTarget) m_pTarget->SetPlotFlags(f); }
    int HasGangFlag(int g) override { return m_pTarget ? m_pTarget->HasGangFlag(g) : 0; }
    void SetGangFlag(int g) override { if (m_pTarget) m_pTarget->SetGangFlag(g); }
    void ClearGangFlag(int g) override { if (m_pTarget) m_pTarget->ClearGangFlag(g); }
    void ClearGangFlags() override { if (m_pTarget) m_pTarget->ClearGangFlags(); }
    int GetGangLevel(int g) override { return m_pTarget ? m_pTarget->GetGangLevel(g) : 0; }
    void SetGangLevel(int g, int l) override { if (m_pTarget) m_pTarget->SetGangLevel(g, l); }
    CEntity* GetRunner() override { return m_pTarget ? m_pTarget->GetRunner() : nullptr; }
    void SetRunner(CEntity* p) override { if (m_pTarget) m_pTarget->SetRunner(p); }
    CGangLeader* GetOwner() override { return m_pTarget ? m_pTarget->GetOwner() : nullptr; }
    void SetOwner(CGangLeader* l) override { if (m_pTarget) m_pTarget->SetOwner(l); }
    uint8_t GetIdleWeeks() override { return m_pTarget ? m_pTarget->GetIdleWeeks() : 0; }
    void SetIdleWeeks(uint8_t n) override { if (m_pTarget) m_pTarget->SetIdleWeeks(n); }
    uint8_t GetRepairTime() override { return m_pTarget ? m_pTarget->GetRepairTime() : 0; }
    void SetRepairTime(uint8_t n) override { if (m_pTarget) m_pTarget->SetRepairTime(n); }
    int GetDamageLevel() override { return m_pTarget ? m_pTarget->GetDamageLevel() : 0; }
    void SetDamageLevel(int n) override { if (m_pTarget) m_pTarget->SetDamageLevel(n); }
    // A hit on one tile goes to the main building, which then marks its proxies through
    // AttackSelf, so the whole building is struck whichever tile was chosen.
    void Attack(int type, CEntity* a) override { if (m_pTarget) m_pTarget->Attack(type, a); }
    int32_t EstimateValue(int kind, int row) override { return m_pTarget ? m_pTarget->EstimateValue(kind, row) : -1; }
    void SetVacant(int on) override { if (m_pTarget) m_pTarget->SetVacant(on); }
    int IsVacant() override { return m_pTarget ? m_pTarget->IsVacant() : 1; }
    int32_t GetDistrictValue() override { return m_pTarget ? m_pTarget->GetDistrictValue() : 0; }
    int CountDefenders() override { return m_pTarget ? m_pTarget->CountDefenders() : 0; }
    int32_t Vacate() override { return m_pTarget ? m_pTarget->Vacate() : 0; }
    int CountPolice() override { return m_pTarget ? m_pTarget->CountPolice() : 0; }
    void ClearRunner() override { if (m_pTarget) m_pTarget->ClearRunner(); }
    EconomicsRef GetEconomicsRecord() override { return m_pTarget ? m_pTarget->GetEconomicsRecord() : EconomicsRef{}; }
    const char* GetName(int n) override { return m_pTarget ? m_pTarget->GetName(n) : "Unknown"; }
    int CountLawAndGang() override { return m_pTarget ? m_pTarget->CountLawAndGang() : 0; }
    int32_t GetWeeklyYield() override { return m_pTarget ? m_pTarget->GetWeeklyYield() : 0; }

    // Each call trades a full week for the main building. A weekly pass must therefore reach a
    // building through one of its tiles only, or the profit is booked several times.
    int TradeWeek(int d) override { return m_pTarget ? m_pTarget->TradeWeek(d) : 0; }
    int32_t AssessTakings(int s) override { return m_pTarget ? m_pTarget->AssessTakings(s) : 0; }
    // Without a target the answer is -1, the same as a refused payment.
    int32_t CollectPayment(CEntity* c, int w) override { return m_pTarget ? m_pTarget->CollectPayment(c, w) : -1; }
    int IsBusinessBuilding() override { return m_pTarget ? m_pTarget->IsBusinessBuilding() : 1; }
    void ShutDown() override { if (m_pTarget) m_pTarget->ShutDown(); }
    void Reopen() override { if (m_pTarget) m_pTarget->Reopen(); }
    void SetHealth(uint8_t h) override { if (m_pTarget) m_pTarget->SetHealth(h); }
    // The proxy's own type is the fallback here, whereas SetBusinessType is dropped when there is
    // no target.
    int GetBusinessType() override { return m_pTarget ? m_pTarget->GetBusinessType() : m_BusinessType; }
    void SetBusinessType(int t) override { if (m_pTarget) m_pTarget->SetBusinessType(t); }
    int16_t GetProtection() override { return m_pTarget ? m_pTarget->GetProtection() : 0; }
    void SetProtection(int16_t p) override { if (m_pTarget) m_pTarget->SetProtection(p); }
    int16_t GetArrears() override { return m_pTarget ? m_pTarget->GetArrears() : 0; }
    void SetArrears(int16_t a) override { if (m_pTarget) m_pTarget->SetArrears(a); }
    uint8_t GetProsperity() override { return m_pTarget ? m_pTarget->GetProsperity() : 0; }
    void SetProsperity(uint8_t p) override { if (m_pTarget) m_pTarget->SetProsperity(p); }
    uint8_t GetTradedFlag() override { return m_pTarget ? m_pTarget->GetTradedFlag() : 0; }
    void SetTradedFlag(uint8_t f) override { if (m_pTarget) m_pTarget->SetTradedFlag(f); }
    int16_t GetProfit() override { return m_pTarget ? m_pTarget->GetProfit() : 0; }
    void SetProfit(int16_t p) override { if (m_pTarget) m_pTarget->SetProfit(p); }
    int16_t GetWeekProfit() override { return m_pTarget ? m_pTarget->GetWeekProfit() : 0; }
    int32_t GetCash() override { return m_pTarget ? m_pTarget->GetCash() : 0; }

private:
    // A proxy never stands for itself; a null target (a damaged cell record) is refused by
    // the loader and answers with the neutral values above.
    CBuilding* m_pTarget = nullptr;
};

/// A legal business that also keeps parked vehicles (kind 5).
class CGarage : public CBuilding {
public:
    CGarage();
    ~CGarage() override { m_Vehicles.RemoveAll(); }
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    // Saved after the building's own record, so the loader must read the two in that order.
    CList<CVehicle> m_Vehicles;
};

/// The ordinary business of a residential block (kind 9), always opened with a citizen runner.
class CCivilianBusiness : public CBuilding {
public:
    CCivilianBusiness();
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    void Attack(int type, CEntity* attacker) override;
    // SetStyle gives these businesses one common type, which could not tell them apart, so the row
    // offset is the key instead.
    int RecordKey() override { return m_RowOffset; }
    // Opens the business afresh with no owner, no damage, a citizen runner if none is there, and
    // random cash and health. m_RowOffset is left as it was.
    int SetStyle(int variant, int span, int look);
    int32_t m_RowOffset = 0;
};

/// Shuts down or reopens the business of a plot through its own class, a building's or premises'
/// (a gangster who ran it hands it to his boss); any other plot is left alone.
void ShutDownBusiness(CPlot* plot);
// Only the open flag comes back for a building; who runs it stays as ShutDownBusiness left it.
void ReopenBusiness(CPlot* plot);

/// Saves and loads a building's vehicle list: a count, then kind byte and record each.
int SaveVehicles(CBuffer& s, CList<CVehicle>& list);
// Gives 0 when a read fails or the count exceeds the bytes left. Vehicles read before the failure
// stay in the list.
int LoadVehicles(CBuffer& s, CList<CVehicle>& list);
/// The same list in a world file: the vehicles' world records; a kind other than 12 or 13
/// fails the record.
int SaveWorldVehicles(CBuffer& s, CList<CVehicle>& list);
int LoadWorldVehicles(CBuffer& s, CList<CVehicle>& list);
