// Plots that are not businesses: the church, orphanage and soup kitchen, the city's own
// buildings and land outside the city limit.
#pragma once

#include <cstdint>

#include "map/plot.h"

// Declares the plots that are not businesses, each a CPlot that overrides what differs: upkeep and
// repair cost for charities, shared attacks and defenders for municipal buildings, and little more
// than a variant for city-limit land. Each class's RecordKey returns the number its SetUp was
// given.
class CCharityBuilding : public CPlot {
public:
    CCharityBuilding() { m_Kind = kTileCharity; }
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    void Tick() override;
    int OnAttacked(int type, CEntity* attacker) override;
    CEntity* GetRunner() override;
    void SetRunner(CEntity* person) override;
    int32_t GetDistrictValue() override;
    void ClearRunner() override;
    int32_t GetWeeklyYield() override;
    int RecordKey() override { return m_SubType; }

    int SetUp(int subType) override;
    int GetSubType() const { return m_SubType; }
    // Changes the number only; SetUp also assigns the graphic and, for subtype 0, creates the
    // runner.
    void SetSubType(int t) { m_SubType = t; }
    int32_t GetRepairCost() const { return m_RepairCost; }
    void SetRepairCost(int32_t c) { m_RepairCost = c; }
    CPlot* EntranceTile();

    int32_t m_SubType = 1;
    int32_t m_CharityValue = 0;
    // Passed by address to the gang's weekly step and to the attack damage calculation, so both
    // can change it.
    int32_t m_RepairCost = 0;
};

class CMunicipalBuilding : public CPlot {
public:
    CMunicipalBuilding();
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    void Tick() override;
    int OnAttacked(int type, CEntity* attacker) override;
    CEntity* GetRunner() override;
    void SetRunner(CEntity* person) override;
    void Attack(int type, CEntity* attacker) override;
    int CountDefenders() override;
    int RecordKey() override { return m_SubType; }

    using CPlot::SetUp;
    // Declaring this overload would hide the inherited SetUp, hence the using declaration above.
    int SetUp(int subType, int span, int look);
    int GetSubType() const { return m_SubType; }
    void SetSubType(int t) { m_SubType = static_cast<uint8_t>(t); }
    CPlot* EntranceTile();

    // Saved as a single byte, so larger values wrap. The default 4 is the subtype that Tick
    // redraws instead of repairing.
    uint8_t m_SubType = 4;
};

class CCityLimitTile : public CPlot {
public:
    CCityLimitTile() { m_Kind = kTileCityLimit; }
    int Load(CBuffer& s) override { return CPlot::Load(s); }
    int Save(CBuffer& s) override { return CPlot::Save(s); }
    int RecordKey() override { return m_Variant; }
    int SetUp(int variant) override;
    int32_t m_Variant = 0;
};
