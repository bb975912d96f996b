// The city's establishment beside the gangs: judges and attorneys who sit on court cases, the
// religious leaders at the churches, the newspaper reporters who photograph crime scenes and
// the mayor, whose term drives the elections. Each sets up its own per-gang bytes and names
// its own bribe price and attitude goal; the city holds them in its lists (the reporters
// belong to their editors).
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"
#include "foundation/map_pos.h"
#include "movement/vehicle_owner.h"
#include "people/person.h"

class CNewspaperEditor;
class CCrimeEvent;

/// A judge (kind 21).
class CJudge : public CPerson {
public:
    CJudge();
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    int HasCasesAgainst(int g) const { return g >= 0 && g <= 3 && m_CaseCount[g] != 0; }

    int32_t m_CaseCount[4] = {};
    /// Set once the judge has stood for mayor; nothing clears it.
    uint8_t m_bCandidate = 0;
    /// How hard the judge sentences: weighs his verdicts and the FBI's record of convictions.
    uint8_t m_bSeverity = 0;
};

/// A district attorney (kind 22).
class CAttorney : public CPerson {
public:
    CAttorney();
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    int HasCasesAgainst(int g) const { return g >= 0 && g <= 3 && m_CaseCount[g] != 0; }

    uint8_t m_bDisposition = 0;
    int32_t m_CaseCount[4] = {};
};

/// A religious leader (kind 24): stands at his church and pulls the owners around it.
class CReligiousLeader : public CPerson {
public:
    CReligiousLeader();
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    /// Stands where he was put.
    void Tick() override {}
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    CMapPos m_Church;
    CBitGrid m_Parish{40, 32};
    uint8_t m_GangCounters[4] = {};
};

/// A newspaper reporter (kind 25): walks to a story, photographs it and walks back.
class CReporter : public CPerson {
public:
    CReporter();
    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    void Die() override;
    void Tick() override;
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    /// Sends the reporter to photograph the site; he dies when no walk gets him there.
    void CoverStory(const CMapPos& site);

    CNewspaperEditor* m_pEditor = nullptr;  // not owned
    CMapPos m_StorySite;
    /// Set when a photograph was completed during the current shoot.
    uint8_t m_bShotTaken = 0;
    /// Camera trigger frames the sound player has not sounded yet.
    uint8_t m_nPendingClicks = 0;

protected:
    /// The office the reporter works from (the editor's own for an editor).
    virtual CMapPos OfficePos() const;
    /// The walk back to the office in front of the steps.
    void PlanWalkToOffice();

private:
    void Shoot(CAction* front);
};

/// The mayor (kind 32); his vehicle-owner part comes first.
class CMayor : public CVehicleOwner, public CPerson {
public:
    CMayor();
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    void Die() override;
    void NewWeek() override;
    int32_t GetWitnessWeight(int g) override;
    int GetAttitudeGoal(int g) override;

    /// The police chief's weekly force scaled by the mayor's standing with the gangs.
    int32_t GetPoliceFactor(int32_t value) const;
    /// The election's winner becomes the mayor.
    void CopyFromPerson(const CPerson& person);

    int32_t m_nTermWeeks = 4;
};

/// The weekly pull of the plain owners running the buildings within 50 tiles of the centre a
/// tenth of the way towards the person's hostility (the parish pass and the editor's).
void PullOwnersTowards(const CPerson& person, const CMapPos& centre);
