// The weekly cycle's objects the city holds: the mayoral election and the weekly case records,
// as far as the city constructs, resets and steps them each week (the campaign and the court
// cases come with the weekly cycle), and the last-week report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "weekly/last_week_report.h"

class CCrimeEvent;
class CEntity;
class CGangMember;
class COrder;
class CPerson;

/// The mayoral election.
class CElection {
public:
    /// Back to no election running.
    void Reset() {
        ++m_Resets;
        m_Candidates.clear();
        m_Polls.clear();
    }
    /// Opens a new election (counted until the weekly cycle runs the campaign).
    void Start() {
        m_bRunning = 1;
        ++m_Starts;
    }
    /// Drops the candidates who have left the city.
    void DropDepartedCandidates() { ++m_Drops; }
    void UpdatePoll() { ++m_PollUpdates; }
    /// The election's step at the end of the week (counted until the campaign runs).
    void WeeklyStep() { ++m_WeeklySteps; }
    int32_t GetCandidateCount() const { return static_cast<int32_t>(m_Candidates.size()); }
    /// Candidate i (0 first); null past the last.
    CPerson* GetCandidate(int i) const {
        return i >= 0 && i < GetCandidateCount() ? m_Candidates[static_cast<std::size_t>(i)] : nullptr;
    }
    /// The candidate slot (3 to 6) of gang g; 0 when it is not standing.
    int FindGangSlot(int g) const {
        for (size_t i = 0; i < m_GangSlots.size(); ++i)
            if (m_GangSlots[i] == g) return static_cast<int>(i) + 3;
        return 0;
    }
    /// Gang g stands for mayor: its slot, the one it has when it stands already.
    int AddGangCandidate(int g) {
        if (const int slot = FindGangSlot(g)) return slot;
        m_GangSlots.push_back(g);
        return static_cast<int>(m_GangSlots.size()) + 2;
    }
    /// Gang g withdraws; the gangs after it move up a slot.
    void RemoveGangCandidate(int g) {
        for (size_t i = 0; i < m_GangSlots.size(); ++i)
            if (m_GangSlots[i] == g) {
                m_GangSlots.erase(m_GangSlots.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    int32_t GetPollPoints(int i) const {
        return i >= 0 && i < static_cast<int32_t>(m_Polls.size()) ? m_Polls[static_cast<std::size_t>(i)] : 0;
    }
    int32_t m_Resets = 0;
    int32_t m_bRunning = 0;
    int32_t m_Starts = 0, m_Drops = 0, m_PollUpdates = 0, m_WeeklySteps = 0;
    std::vector<CPerson*> m_Candidates;
    std::vector<int32_t> m_Polls;
    /// The campaign's week (0 while no election runs).
    int32_t m_CampaignWeek = 0;
    /// The standing gangs in slot order (slot 3 first).
    std::vector<int> m_GangSlots;
};

/// One weekly case record (the city's own list of open court cases of the week).
struct CWeeklyCase {
    int32_t m_CrimeEventId = 0;
    /// 0 interrogating, 1 part read, 2 adjourned, 3 verdict.
    uint8_t m_State = 0;
    /// With a verdict: 0 none, 1 not guilty, 2 guilty, 3 case dropped.
    uint8_t m_Outcome = 0;
    /// Weeks until the case's next step.
    uint8_t m_Countdown = 0;
    /// The crime event the case follows (found by its id among the officials' events).
    CCrimeEvent* GetCrimeEvent() const;
};

class CWeeklyCaseList {
public:
    ~CWeeklyCaseList() { Reset(); }
    /// Frees every record.
    void Reset() {
        for (CWeeklyCase* c : m_Cases) delete c;
        m_Cases.clear();
    }
    /// The records' step at the end of the week (counted until the court cases run).
    void WeeklyStep() { ++m_WeeklySteps; }
    /// Appends a new case for the crime event and returns it.
    CWeeklyCase* AddCase(const CCrimeEvent* event);
    /// The first case that follows the event; null when none.
    CWeeklyCase* FindCase(const CCrimeEvent* event) const;
    /// The first case that follows the crime event with that id; null when none.
    CWeeklyCase* FindById(int32_t id) const {
        for (CWeeklyCase* c : m_Cases)
            if (c && c->m_CrimeEventId == id) return c;
        return nullptr;
    }
    std::vector<CWeeklyCase*> m_Cases;
    int32_t m_WeeklySteps = 0;
};
