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
    int32_t GetPollPoints(int i) const {
        return i >= 0 && i < static_cast<int32_t>(m_Polls.size()) ? m_Polls[static_cast<std::size_t>(i)] : 0;
    }
    int32_t m_Resets = 0;
    int32_t m_bRunning = 0;
    int32_t m_Starts = 0, m_Drops = 0, m_PollUpdates = 0, m_WeeklySteps = 0;
    std::vector<CPerson*> m_Candidates;
    std::vector<int32_t> m_Polls;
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
    std::vector<CWeeklyCase*> m_Cases;
    int32_t m_WeeklySteps = 0;
};
