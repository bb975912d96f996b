// Fills the world's economics tables from the generated description, as the city's loader
// would from the files the same writer produces.
#pragma once

#include "city/city.h"
#include "datakit/quellatro/economy.h"

inline void FillEconomy(city& c, const datakit::quellatro::EconomyData& d) {
    CEconomyTables& e = c.m_Economy;
    e.m_Records.clear();
    for (const auto& g : d.groups) {
        e.m_nFirst[g.category] = static_cast<int32_t>(e.m_Records.size());
        e.m_nCount[g.category] = static_cast<int32_t>(g.rows.size());
        for (const auto& r : g.rows) {
            CEconomicsRecord x;
            x.m_szName = r.name;
            for (int t = 0; t < 5; ++t) x.m_apszTexts[t] = r.texts[t];
            x.m_bIncomeGroup = r.incomeGroup;
            x.m_bValueA = r.valueA;
            x.m_bDistrictMin = r.districtMin;
            x.m_bDistrictMax = r.districtMax;
            x.m_bValueB = r.valueB;
            x.m_nBaseValue = r.baseValue;
            x.m_bSizeClass = r.sizeClass;
            x.m_bRunningExtra = r.runningExtra;
            x.m_bIncomeBonus = r.incomeBonus;
            x.m_bRunningCostColumn = r.runningColumn;
            x.m_bCapacity = r.capacity;
            x.m_bCategory = static_cast<uint8_t>(g.category);
            for (int i = 0; i < 3; ++i) x.m_abGoods[i] = r.goods[i];
            x.m_nDemand = r.demand;
            x.m_nDemandMin = r.demandMin;
            x.m_nDemandMax = r.demandMax;
            x.m_nSupply = 0;
            x.m_nStartCash = r.startCash;
            x.m_nLandValue = r.landValue;
            e.m_Records.push_back(x);
        }
    }
    auto table = [](CEconomyTables::DistrictTable& t, const datakit::quellatro::DistrictTable& s) {
        t.columns = static_cast<uint8_t>(s.columns);
        t.values = s.values;
    };
    table(e.m_RunningCosts, d.runningCosts);
    table(e.m_IncomeGroups, d.incomeGroups);
    table(e.m_EmptyLandCost, d.emptyLandCost);
    e.m_MarketShare = d.marketShare;
    e.m_bEconomyLevel = 100;
    CIllegalEconomy& il = c.m_IllegalEconomy;
    for (int k = 0; k < 15; ++k) {
        const auto& s = d.illegal[k];
        CIllegalBusinessRecord& r = il.m_Records[k];
        r = CIllegalBusinessRecord{};
        r.m_szName = s.name;
        for (int t = 0; t < 5; ++t) r.m_apszTexts[t] = s.texts[t];
        r.m_bIncomeGroup = s.incomeGroup;
        r.m_bProfitRow = s.profitRow;
        r.m_bValueA = s.valueA;
        r.m_bDistrictMin = s.districtMin;
        r.m_bDistrictMax = s.districtMax;
        r.m_bRunningBonus = s.runningBonus;
        r.m_bValueC2 = s.c2;
        r.m_bIncomeBonus = s.incomeBonus;
        r.m_bRunningCostColumn = s.runningColumn;
        r.m_bCapacity = s.capacity;
        for (int i = 0; i < 3; ++i) r.m_abGoods[i] = s.goods[i];
        r.m_bDelivery = s.delivery;
        r.m_nStartCash = s.startCash;
    }
    il.m_Columns = d.profitColumns;
    il.m_Rows = d.profitRows;
    il.m_ProfitMatrix = d.profit;
    for (int code = 0; code < 61; ++code) c.m_CrimeKinds[code][0] = d.crimeHeat[code];
    for (int t = 0; t < 150; ++t)
        for (int k = 0; k < 15; ++k) c.m_BusinessSuspicion[t][k] = d.frontSuitability[t][k];
}
