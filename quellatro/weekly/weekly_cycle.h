// The weekly cycle's objects the city holds, as far as it constructs, resets and frees them:
// the mayoral election, the weekly case records and the last-week report. Their weekly
// behaviour comes with the weekly cycle.
#pragma once

#include <cstdint>
#include <vector>

/// The mayoral election.
class CElection {
public:
    /// Back to no election running.
    void Reset() { ++m_Resets; }
    /// Opens a new election (counted until the weekly cycle runs the campaign).
    void Start() {
        m_bRunning = 1;
        ++m_Starts;
    }
    /// Drops the candidates who have left the city.
    void DropDepartedCandidates() { ++m_Drops; }
    void UpdatePoll() { ++m_PollUpdates; }
    int32_t m_Resets = 0;
    int32_t m_bRunning = 0;
    int32_t m_Starts = 0, m_Drops = 0, m_PollUpdates = 0;
};

/// One weekly case record (the city's own list of open court cases of the week).
struct CWeeklyCase {
    int32_t m_CrimeEventId = 0;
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
