// The gangs' store for goods and parking place for trucks and cars (tile kind 6), nine tiles
// on a block's inner area of which the entrance tile counts.
#pragma once

#include <cstdint>

#include "map/plot.h"

// Keeps three goods as 16-bit unit counts, with 100 units to a crate, beside the parked vehicles
// and an open repair cost. The crate calls convert to units and go through Add, which changes the
// stock without checking space or supply, so callers compare with the free space or the stock
// first.
class CVehicle;

class CWarehouse : public CPlot {
public:
    CWarehouse();
    ~CWarehouse() override { m_Vehicles.RemoveAll(); }
    int Reset() override;
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    // Keeps just the lowest bit of the base result, so 3 becomes 1 and 2 becomes 0.
    int LoadRefs(CBuffer& s) override { return CPlot::LoadRefs(s) & 1; }
    int SaveRefs(CBuffer& s) override { return CPlot::SaveRefs(s) & 1; }
    void Tick() override;
    int OnAttacked(int type, CEntity* attacker) override;
    CEntity* GetRunner() override;
    void SetRunner(CEntity* person) override;
    int32_t GetDistrictValue() override;
    void ClearRunner() override;
    int32_t GetWeeklyYield() override;

    int32_t GetRepairCost() const { return m_RepairCost; }
    void SetRepairCost(int32_t c) { m_RepairCost = c; }
    /// The warehouse tile that holds the block's entrance (this one when it is).
    CPlot* EntranceTile();

    int Capacity();
    // Rounds up, as a part-filled crate takes a whole place: 101 units count as 2 crates, 0 units
    // as none.
    int GetCrates1() const { return (m_Stock[0] + 99) / 100; }
    int GetCrates2() const { return (m_Stock[1] + 99) / 100; }
    int GetCrates3() const { return (m_Stock[2] + 99) / 100; }
    // Rounds down to full crates: 199 units give 1.
    int GetWholeCrates1() const { return m_Stock[0] / 100; }
    int GetWholeCrates2() const { return m_Stock[1] / 100; }
    int GetWholeCrates3() const { return m_Stock[2] / 100; }
    int GetStock1() const { return m_Stock[0]; }
    int GetStock2() const { return m_Stock[1]; }
    int GetStock3() const { return m_Stock[2]; }
    int GetValue2() const { return m_Stock[1] * 2; }
    int GetValue3() const { return m_Stock[2] * 10; }
    // The first two goods share one space of ten crates per capacity unit: capacity 20 with 3 and
    // 5 crates leaves 192. The third good has its own space below.
    int GetFreeSpace1() { return Capacity() * 10 - GetCrates1() - GetCrates2(); }
    int GetFreeSpace2() { return GetFreeSpace1(); }
    int GetFreeSpace3() { return Capacity() - GetCrates3(); }
    int AddCrates1(int n) { return Add(0, n * 100); }
    int AddCrates2(int n) { return Add(1, n * 100); }
    int AddCrates3(int n) { return Add(2, n * 100); }
    int TakeCrates1(int n) { return Add(0, -n * 100); }
    int TakeCrates2(int n) { return Add(1, -n * 100); }
    int TakeCrates3(int n) { return Add(2, -n * 100); }
    int TakeStock2(int n) { return Add(1, -n); }
    int TakeStock3(int n) { return Add(2, -n); }

    CList<CVehicle> m_Vehicles;
    uint16_t m_Stock[3] = {};
    int32_t m_RepairCost = 0;

private:
    // A negative count takes goods out: 250 units with -100 leave 150. The sum must stay within 0
    // to 65535 to fit the field.
    int Add(int goods, int units) {
        m_Stock[goods] = static_cast<uint16_t>(m_Stock[goods] + units);
        return m_Stock[goods];
    }
};
