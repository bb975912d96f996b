// A crime event: one crime the law knows of, with the people it lists (perpetrators,
// witnesses, jurors, the victim and the court's officers) and the marks it keeps on them.
// Events are plain records owned by the police chief's or the FBI head's list; the owner
// creates, merges and deletes them, and saves them through its own saved form.
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CBuffer;
class CEntity;
class CPerson;
class CGangMember;
class CJudge;
class CAttorney;

/// Where a case stands: the low five bits of the status word.
enum CrimeEventStatus : uint8_t {
    Pending = 1,
    BeingInvestigated = 2,
    Dropped = 3,
    Solved = 4,
    InCourt = 5,
    WaitingDeletion = 6,
    Verdict = 7,
};

/// The juror mark: bit 15 of an entity's status word while a crime event lists it as a juror.
inline constexpr uint32_t kJurorMark = 1u << 15;

/// An entry of the witness and juror arrays.
struct CCrimeParticipant {
    /// For a citizen (kind 15) whether it witnesses against gang g, else whether it belongs to g.
    int IsAgainstGang(int g) const;

    CEntity* m_pEntity = nullptr;
    /// Always 0; saved and loaded with the entry.
    uint8_t m_Spare = 0;
};

class CCrimeEvent {
public:
    static constexpr int kMaxPerps = 10;
    static constexpr int kMaxWitnesses = 6;
    static constexpr int kMaxJurors = 12;

    /// An empty event (the loaders' constructor); takes the next id.
    CCrimeEvent();
    /// An event of the crime kind with its initial evidence and weeks; takes the next id.
    explicit CCrimeEvent(int kind);
    ~CCrimeEvent();
    CCrimeEvent(const CCrimeEvent&) = delete;
    CCrimeEvent& operator=(const CCrimeEvent&) = delete;

    /// Copies the record's own fields and the target; the copy's lists stay empty and its
    /// gang keeps its value.
    void CopyFrom(const CCrimeEvent& other);
    /// The owner's clean-up before freeing: target dropped, arrays freed, the investigator's
    /// case cleared.
    void Destroy();

    void AddPerpetrator(CGangMember* member);
    void RemovePerpetrator(CGangMember* member);
    void AddWitness(CPerson* person);
    void RemoveWitness(CPerson* person);
    void AddJuror(CEntity* entity);
    void RemoveJuror(CEntity* entity);
    int HasPerpetratorOfGang(int g) const;
    void SetTarget(CEntity* entity);
    CEntity* GetTarget() const { return m_pTarget; }
    void ResetWeeksLeft();
    /// The perpetrator at i, null outside the list.
    CGangMember* GetPerp(int i) const { return i >= 0 && i < m_PerpCount && m_pPerps ? m_pPerps[i] : nullptr; }
    CPerson* GetWitness(int i) const;

    /// The judge, or attorney, of the city's list with the fewest cases (first of equals).
    static CJudge* FindLeastBusyJudge();
    static CAttorney* FindLeastBusyAttorney();

    /// Drops or replaces the people who are no longer alive.
    void Revalidate();
    /// Lets the people go: court counts, perpetrators' bits or custody, witnesses, jurors.
    void Release();

    /// 1 when an arrested perpetrator talks while some perpetrator is still free; the free
    /// ones are then wanted.
    int CheckSquealed();

    /// The owner's weekly step for an event neither Dropped nor WaitingDeletion: the news
    /// ages, the people are re-validated and the outcome rules of its kind run.
    void EvaluateWeek();
    /// A crime against a business: dropped when the premises no longer hold its business;
    /// outside investigation its time counts down.
    void CheckBusinessSite();
    /// Drop, wanted, jury and court; returns the new weeks left.
    int ApplyOutcomeRules();
    /// Dropped, with one week left.
    void Drop();
    /// Dropped, and every perpetrator of a gang is suspected by half the evidence.
    void DropWithSuspicion();

    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record and references (police_world.cpp); the writer first prunes the
    /// people gone.
    int SaveWorld(CBuffer& s);
    int LoadWorld(CBuffer& s);
    int SaveWorldRefs(CBuffer& s);
    int LoadWorldRefs(CBuffer& s);

    int GetStatus() const { return static_cast<int>(m_StatusWord & 0x1Fu); }
    void SetStatus(int status) { m_StatusWord = (m_StatusWord & ~0x1Fu) | (static_cast<uint32_t>(status) & 0x1Fu); }
    int GetNewsAge() const { return static_cast<int>((m_StatusWord >> 5) & 3u); }
    void SetNewsAge(int age) { m_StatusWord = (m_StatusWord & ~0x60u) | ((static_cast<uint32_t>(age) & 3u) << 5); }
    int IsInNewspaper() const { return static_cast<int>((m_StatusWord >> 7) & 1u); }
    void SetInNewspaper(int on) { m_StatusWord = (m_StatusWord & ~0x80u) | (on ? 0x80u : 0u); }

    CMapPos m_Pos;
    uint8_t m_Kind = 0;
    uint8_t m_Spare = 0;
    int32_t m_Id = 0;
    uint8_t m_PerpCount = 0;
    CGangMember** m_pPerps = nullptr;
    uint32_t m_StatusWord = 0;
    uint8_t m_WitnessCount = 0;
    CCrimeParticipant* m_pWitnesses = nullptr;
    /// Who handles the case: 0 the police chief, 1 the FBI head.
    int32_t m_Agency = 0;
    int32_t m_Evidence = 0;
    uint8_t m_WeeksLeft = 0;
    CPerson* m_pInvestigator = nullptr;
    CJudge* m_pJudge = nullptr;
    CAttorney* m_pAttorney = nullptr;
    uint8_t m_JurorCount = 0;
    CCrimeParticipant* m_pJurors = nullptr;
    /// The perpetrators' gang 0..3; 15 until one is added.
    uint8_t m_Gang = 15;
    CEntity* m_pTarget = nullptr;

private:
    void FreeArrays();
    void EnsurePerps();
    /// Adds delta to the judge's and the attorney's counts of m_Gang (gangs 0..3 only).
    static void CountCase(int32_t (&counts)[4], int gang, int delta);
};

/// Appends one line to EventLog.txt, its bytes as they are, while the diagnostic switch is set;
/// the format takes the event's id and, when given, one text.
void CrimeTrace(const char* format, int32_t id, const char* text = nullptr);

/// The gang of a person: its gang for a gang member, else 15 (none).
uint8_t GangCodeOf(const CPerson* person);

/// The id counter of crime events: set to 0 when a city is constructed, not saved.
extern int32_t g_CrimeEventIdCounter;
/// A stored event's id: 0 when the counter never gives it (negative, -1 marking no event, or the
/// largest, which leaves no id above it); else the counter moves above it and 1. The counter is
/// not saved, so new events take ids above every loaded one and a lookup never finds the wrong one.
int KeepCrimeEventIdsAbove(int32_t id);
