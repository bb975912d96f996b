// The illegal business of a gang (tile kinds 2 and 4): income by its type and front, goods
// production, the heat that its front business hides, skim and its record.
#pragma once

#include <cstdint>

#include "map/plot.h"

// Keeps the state of one premises tile and turns its three stocks into crates, values and free
// room. Stocks are counted in hundredths of a crate, so crate calls scale by 100 while stock calls
// pass raw units. The inline changes all go through Add: a delivery passes a positive amount, a
// removal a negative one with the dispatch flag set. The weekly pass over a cell calls TradeWeek
// with the cell's district value, and GetWeeklyYield hands out m_LastProfit.
class CBusinessPremises : public CPlot {
public:
    CBusinessPremises();
    ~CBusinessPremises() override;
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    void Tick() override;
    int OnAttacked(int type, CEntity* attacker) override;
    void SetRunner(CEntity* person) override { CPlot::SetRunner(person); }
    int32_t GetDistrictValue() override { return CPlot::GetDistrictValue(); }
    void ClearRunner() override;
    int SetUp(int type) override;
    int32_t GetWeeklyYield() override { return m_LastProfit; }
    int RecordKey() override { return m_BusinessType; }

    int TradeWeek(int districtByte);
    int32_t WeeklyIncome(int districtByte, int force);
    int32_t WeeklyCosts(int districtByte);
    void ProduceGoods1();
    void ProduceGoods3();
    void UpdateHeat(const CMapPos& pos);
    int32_t PaySkim();
    void ShutDown();
    void Reopen() { SetPlotFlag(kPlotOpen, true); }
    int GetCrimeKind() const;
    int32_t GetRepairCost() const { return m_RepairCost; }

    // Rounds up, so a part-filled crate counts as one: 250 units give 3 here but 2 in
    // GetWholeCrates1.
    int GetCrates1() { return Has(0) ? (m_Stock[0] + 99) / 100 : 0; }
    int GetCrates2() { return Has(1) ? (m_Stock[1] + 99) / 100 : 0; }
    int GetCrates3() { return Has(2) ? (m_Stock[2] + 99) / 100 : 0; }
    int GetWholeCrates1() { return Has(0) ? m_Stock[0] / 100 : 0; }
    int GetWholeCrates3() { return Has(2) ? m_Stock[2] / 100 : 0; }
    int GetStock3() { return Has(2) ? m_Stock[2] : 0; }
    // A unit of the three goods weighs 1, 2 and 10, so a full crate is worth 100, 200 or 1000.
    int GetValue1() { return Has(0) ? m_Stock[0] : 0; }
    int GetValue2() { return Has(1) ? m_Stock[1] * 2 : 0; }
    int GetValue3() { return Has(2) ? m_Stock[2] * 10 : 0; }
    int GetFreeSpace1();
    int GetFreeSpace2();
    int GetFreeSpace3();
    int GetFreeSpace1Checked() { return Stores() ? GetFreeSpace1() : 0; }
    int GetFreeSpace2Checked() { return Stores() ? GetFreeSpace2() : 0; }
    int GetFreeSpace3Checked() { return Stores() ? GetFreeSpace3() : 0; }
    int GetSharedFreeRoom();
    int GetFreeUnits3();
    int AddCrates1(int n) { return Add(0, n * 100, false); }
    int AddCrates2(int n) { return Add(1, n * 100, false); }
    int AddCrates3(int n) { return Add(2, n * 100, false); }
    // Takes raw units: AddStock3(50) asks for half a crate, AddCrates3(50) for 5000 units.
    int AddStock3(int n) { return Add(2, n, false); }
    int TakeCrates1(int n) { return Add(0, -n * 100, true); }
    int TakeCrates3(int n) { return Add(2, -n * 100, true); }
    int TakeStock3(int n) { return Add(2, -n, true); }

    CIllegalBusinessRecord* Record();

    uint8_t m_Heat = 0;
    int16_t m_Profit = 100;
    int32_t m_Word = 1;
    int32_t m_ProducedWeek = 0;
    int32_t m_ProducedTotal = 0;
    uint8_t m_BusinessType = 15;
    CMapPos m_FrontPos;
    uint8_t m_Health = 100;
    uint8_t m_Prosperity = 8;
    int16_t m_LastProfit = 0;
    uint8_t m_Byte = 0;
    int16_t m_Short = 0;
    int16_t m_Income = 0;
    int16_t m_Costs = 0;
    // Indexed by goods 0 to 2. At most 65535 units fit, which is 655 full crates.
    uint16_t m_Stock[3] = {};
    int32_t m_RepairCost = 0;
    uint16_t m_Dispatched = 0;

protected:
    int Capacity();
    int Has(int goods);
    int Stores();
    int Add(int goods, int units, bool dispatch);
};

/// Premises of kind 4: three more bytes, only kept and saved.
class CPremisesKind4 : public CBusinessPremises {
public:
    CPremisesKind4() { m_Kind = kTilePremises4; }
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    uint8_t m_Extra[3] = {10, 0, 0};
};
