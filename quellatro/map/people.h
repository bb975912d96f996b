// Small stand-ins for the person, gang-member, gang and newspaper-editor kinds the map
// structure works with: the fields it reads and writes and the calls it makes,
// recorded, with nothing of their own behaviour.
#pragma once

#include <cstdint>
#include <vector>

#include "map/entity.h"
#include "movement/vehicle_owner.h"
#include "people/task.h"

class CMapTile;
class CGangLeader;

/// A walking person (kinds 16 to 36).
class CPerson : public CMobileEntity {
public:
    CPerson() { m_Kind = 16; }
    void Tick() override {}
    virtual void BeginGangWatch(int g) { m_Watch.push_back(g); }
    virtual void EndGangWatch(int g) { m_Unwatch.push_back(g); }
    virtual void CatchFire() {
        if (GetStatus() == kAlive) SetStatus(kBurning);
        ++m_FireCount;
    }
    void AssignFrom(const CEntity& citizen) {
        CEntity::Assign(citizen);
        m_Kind = 16;
    }
    /// Replaces the current task by a copy (the investigators' and gangsters' reactions).
    virtual void ReplaceTask(const CTask& t) {
        if (!m_pTask) m_pTask = new CTask;
        *m_pTask = t;
        ++m_TasksReplaced;
    }

    uint8_t m_Evasion = 0;  // police and FBI persons only
    std::vector<int> m_Watch, m_Unwatch;
    int m_FireCount = 0;
    int m_TasksReplaced = 0;
};

enum GangSkill { kArson, kFists, kDriving, kBusiness, kStealth, kExplosives, kIntimidation, kFirearms, kKnives, kOrganization };

/// The gang-member base (kinds 26 to 31).
class CGangMember : public CPerson {
public:
    CGangMember() { m_Kind = 28; }
    int GetGang() const { return static_cast<int>(m_GangWord & 31); }
    void SetKnownToGang(int g) {
        if (g >= 0 && g <= 3) m_Status |= 1u << (8 + g);
    }

    uint8_t m_bNickname = 0;
    uint8_t m_bIntelligence = 0;
    uint8_t m_Skills[10] = {};
    uint32_t m_GangWord = 15;  // the member flags: bits 0..4 the gang
    uint8_t m_bLoyalty = 0;
    CGangLeader* m_pBoss = nullptr;
    uint32_t m_Flags = 0;  // bit 0: runs a place
    int32_t m_Takings = 0;
    int32_t m_Skim = 0;
    int16_t m_Bonus = 0;
};

class CGangster : public CGangMember {
public:
    CGangster() { m_Kind = 28; }
};

/// The gang: its leader with the territory grid, base, site lists and money totals.
class CGangLeader : public CVehicleOwner, public CGangMember {
public:
    CGangLeader() { m_Kind = 30; }
    void ReceiveObject(CMapTile* t) { m_Received.push_back(t); }
    /// The leader, one of his members or one of their vehicles by id; null when none has it.
    CMapObject* FindById(int32_t id) { return m_Id == id ? this : nullptr; }

    uint8_t m_GangNumber = 0;
    int32_t m_Cash = 0;
    /// Bit 7: the leader is in prison.
    uint8_t m_StatusFlags = 0;
    CBitGrid m_Territory{40, 32};
    CMapPos m_HeadquartersPos;
    CList<CMapTile> m_RunBuildings, m_Premises, m_OwnedBuildings, m_Warehouses, m_Charities;
    int32_t m_WeeklyBalance = 0, m_IllegalIncome = 0, m_RepairSpending = 0, m_ConstructionSpending = 0,
            m_RunningTotal = 0;
    std::vector<CMapTile*> m_Received;
};

/// A newspaper editor (kind 35) with the quarter of the city it covers.
class CNewspaperEditor : public CPerson {
public:
    CNewspaperEditor() { m_Kind = 35; }
    /// The editor or one of his reporters by id; null when none has it.
    CMapObject* FindById(int32_t id) { return m_Id == id ? this : nullptr; }
    CBitGrid m_Area{40, 32};
};

/// The gang member behind an object, or null.
inline CGangMember* AsGangMember(CMapObject* o) {
    return (o && o->IsGangMember()) ? dynamic_cast<CGangMember*>(o) : nullptr;
}
inline CPerson* AsPerson(CMapObject* o) { return (o && o->m_Kind >= 16) ? dynamic_cast<CPerson*>(o) : nullptr; }
inline CGangLeader* AsGangLeader(CMapObject* o) {
    return (o && o->m_Kind == 30) ? dynamic_cast<CGangLeader*>(o) : nullptr;
}
