// The two report records the repeat tests repeat: a Bomb at tile (12, 12) and an Explore of
// block (2, 2), each for one man, done by the member.
#pragma once

#include "city/city.h"
#include "weekly/last_week_report.h"

inline void AddBombAndExploreRecords(city& world, CLastWeekReport& report, CGangMember* member) {
    COrder bomb(0, 1);
    bomb.m_Type = 25;
    bomb.m_TargetPos.m_X = bomb.m_TargetPos.m_Y = 12;
    bomb.m_ParamB = 1;
    bomb.m_Flags = 1u;
    COrder explore(0, 1);
    explore.m_Type = 12;
    explore.m_ParamB = 1;
    explore.m_Flags = 1u;
    explore.m_Area = CBitGrid(40, 32);
    explore.m_Area.SetBit(2, 2);
    // A record's people byte is its kind's report code: one man each.
    for (int type : {12, 25}) world.m_CrimeKinds[type].m_bReportCode = 1;
    report.AddOrderEvent(&bomb, 3, member, nullptr);
    report.AddOrderEvent(&explore, 3, member, nullptr);
}
