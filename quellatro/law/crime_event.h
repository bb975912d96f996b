// A crime event: what the police and the FBI investigate, with the persons who committed it.
// The officials keep their events in order of creation (officials.h).
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CPerson;

class CCrimeEvent {
public:
    /// Most perpetrators an event records; further ones are ignored.
    static constexpr int kMaxPerpetrators = 10;
    /// Most witnesses an event records.
    static constexpr int kMaxWitnesses = 6;

    /// Appends the person (ignored when full or null) and takes the person's gang code.
    void AddPerpetrator(CPerson* person);
    /// Takes the person out, closing the gap; 0 when the person was not recorded.
    int RemovePerpetrator(CPerson* person);
    /// 1 when a recorded perpetrator belongs to gang g.
    int HasPerpetratorOfGang(int g) const;
    /// Copies every field but the perpetrators, which this event keeps.
    void CopyFrom(const CCrimeEvent& other);
    /// Appends a witness (ignored when full or null); the evidence grows by a quarter.
    void AddWitness(CPerson* person);
    /// 1 when an arrested perpetrator talks while some perpetrator is still free; the free
    /// ones are then wanted.
    int CheckSquealed();
    /// The low five bits of the status word.
    int GetState() const { return static_cast<int>(m_Status & 0x1F); }
    void SetState(int state) { m_Status = (m_Status & ~0x1Fu) | (static_cast<uint32_t>(state) & 0x1Fu); }

    CMapPos m_Pos;
    uint8_t m_CrimeKind = 0;
    int32_t m_Id = 0;
    CPerson* m_Perpetrators[kMaxPerpetrators] = {};
    int32_t m_PerpetratorCount = 0;
    /// Low five bits: the state; 0x80: covered by a newspaper.
    uint32_t m_Status = 0;
    uint8_t m_GangCode = 15;
    /// Who handles the case: 0 the police chief, 1 the FBI head.
    int32_t m_Agency = 0;
    CPerson* m_pJudge = nullptr;
    CPerson* m_pAttorney = nullptr;
    /// The investigator working the case (his skill byte rates the squeal test).
    CPerson* m_pThird = nullptr;
    /// Added to a witness's net hostility.
    int32_t m_Weight = 0;
    uint8_t m_Counts[2] = {};
    /// Strength of the evidence.
    int32_t m_Evidence = 0;
    CPerson* m_Witnesses[kMaxWitnesses] = {};
    int32_t m_WitnessCount = 0;
};

/// The gang code of a person: its gang for a gang member, else 15 (none).
uint8_t GangCodeOf(const CPerson* person);

/// The id counter of crime events, reset when a city is constructed.
extern int32_t g_CrimeEventIdCounter;
