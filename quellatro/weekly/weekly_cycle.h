// The weekly cycle's objects the city holds, as far as it constructs, resets and frees them:
// the mayoral election, the weekly case records and the last-week report. Their weekly
// behaviour comes with the weekly cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    int32_t m_Starts = 0, m_Drops = 0, m_PollUpdates = 0;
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
};

class CWeeklyCaseList {
public:
    ~CWeeklyCaseList() { Reset(); }
    /// Frees every record.
    void Reset() {
        for (CWeeklyCase* c : m_Cases) delete c;
        m_Cases.clear();
    }
    std::vector<CWeeklyCase*> m_Cases;
};

/// The report of the last week's events shown at the week's end.
class CLastWeekReport {
public:
    virtual ~CLastWeekReport() = default;
    /// A gang member who has just died.
    void AddDeparted(const void* person) { m_Departed.push_back(person); }
    /// A person who has left his gang alive.
    void AddLeaver(const void* person) { m_Leavers.push_back(person); }
    std::vector<const void*> m_Departed;
    std::vector<const void*> m_Leavers;
};

/// The report of the running game; null while there is none.
extern CLastWeekReport* g_pLastWeekReport;
