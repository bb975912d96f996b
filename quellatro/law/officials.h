// The police chief and the FBI head with their officers, as far as the city holds and asks
// them: their people, their crime events in order of creation, and the steps the city runs
// on them each tick and each week (counted, for the city's own checks).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/list.h"
#include "law/crime_event.h"
#include "map/people.h"
#include "movement/vehicle_owner.h"

class CMapObject;

/// A policeman (kind 17) or an FBI agent (kind 19): a combat byte and his lieutenant.
class CPoliceman : public CPerson {
public:
    CPoliceman() { m_Kind = 17; }
    /// 1 while he investigates gang g (bit g of m_InvestigatedGangs).
    int IsInvestigatingGang(int g) const { return g >= 0 && g <= 3 ? (m_InvestigatedGangs >> g) & 1 : 0; }
    uint8_t m_Combat = 0;
    /// The animation row he fights in.
    uint8_t m_CombatRow = 0;
    CPerson* m_pLieutenant = nullptr;
    /// The gangs he investigates, one bit per gang number; the police's own code sets them.
    uint8_t m_InvestigatedGangs = 0;
};

class CFbiAgent : public CPoliceman {
public:
    CFbiAgent() { m_Kind = 19; }
};

/// A police lieutenant (kind 18) or an FBI lieutenant (kind 20): a combat byte and his squad.
class CPoliceLieutenant : public CPerson {
public:
    CPoliceLieutenant() { m_Kind = 18; }
    /// Replaces the current task by a copy (the reaction to an attack on the tile).
    void ReplaceTask(const CTask& task) {
        if (!m_pTask) m_pTask = new CTask;
        *m_pTask = task;
    }
    uint8_t m_Combat = 0;
    uint8_t m_CombatRow = 0;
    CList<CPerson> m_Squad;
};

class CFbiLieutenant : public CPoliceLieutenant {
public:
    CFbiLieutenant() { m_Kind = 20; }
};

/// What the police chief and the FBI head share: their officers and their crime events.
class COfficial : public CPerson {
public:
    ~COfficial() override;

    /// A new event of the crime kind with the next id, appended to this official's list.
    CCrimeEvent* CreateCrimeEvent(int crimeKind);
    /// The event with that id; null when none.
    CCrimeEvent* FindCrimeEvent(int32_t id) const;
    /// The event that names the person as a witness; null when none. The events here record
    /// no witnesses yet, so none is found.
    CCrimeEvent* FindCrimeEventByPerson(const CPerson*) const { return nullptr; }
    /// The event whose judge is the person; null when none.
    CCrimeEvent* FindCaseOfJudge(const CPerson* person) const;
    /// The event whose attorney is the person; null when none.
    CCrimeEvent* FindCaseOfAttorney(const CPerson* person) const;
    /// The official himself or one of his officers by id; null when none.
    CMapObject* FindById(int32_t id);
    /// The per-tick step before the vehicles move.
    void PreTick() { ++m_PreTicks; }

    /// Officers, owned.
    CList<CPerson> m_Officers;
    /// Crime events, owned, in order of creation.
    CList<CCrimeEvent> m_CrimeEvents;
    int32_t m_PreTicks = 0;
    /// The agency its new events name (0 police, 1 FBI).
    int32_t m_Agency = 0;
};

class CPoliceChief : public CVehicleOwner, public COfficial {
public:
    CPoliceChief() { m_Kind = 33; }
    /// The week's start: the staff's steps begin again (counted until the police's own code).
    void ClearStaffSteps() { ++m_nWeekStarts; }
    int32_t m_nWeekStarts = 0;
};

class CFbiHead : public CVehicleOwner, public COfficial {
public:
    CFbiHead() {
        m_Kind = 34;
        m_Agency = 1;
    }
    /// The weekly step against one gang.
    void WeeklyStep(int gang) { m_WeeklyGangs.push_back(gang); }
    /// The week's start: the alerts looked at again (counted until the FBI's own code).
    void UpdateAlerts() { ++m_nWeekStarts; }
    int32_t m_nWeekStarts = 0;
    std::vector<int> m_WeeklyGangs;
    /// The suspicion of each gang index.
    int32_t m_anSuspicion[4] = {};
    /// The gravest conviction of each gang: its crime kind and its evidence.
    struct CSuspicionRecord {
        uint8_t m_CrimeKind = 0;
        int32_t m_Evidence = 0;
    };
    CSuspicionRecord m_SuspicionRecords[4];
};
