// The weekly cycle's objects the city holds: the mayoral election, the weekly case records and
// the last-week report, as far as the city constructs, resets and steps them each week. The
// report keeps its 13 texts, its casualties (one each) and the eight-week history of the
// gangs; the paging, the other entries and the campaign come with the weekly cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

/// The report of the last week's events shown at the week's end.
class CLastWeekReport {
public:
    static constexpr int kTextCount = 13;
    static constexpr int kHistoryRows = 8;
    /// Causes of a casualty.
    enum { kCauseExplosion = 0, kCauseFire = 1, kCauseGunfire = 2 };

    /// One gang's figures of one week.
    struct Column {
        int32_t assets = 0, territory = 0, manpower = 0, loyalty = 0, crimes = 0, suspicion = 0;
    };
    /// A casualty: the person's id, kind, tile and the cause of death.
    struct Casualty {
        const void* person;
        int32_t id;
        int32_t kind;
        uint8_t x, y;
        uint8_t cause;
    };

    CLastWeekReport() = default;
    virtual ~CLastWeekReport();
    CLastWeekReport(const CLastWeekReport&) = delete;
    CLastWeekReport& operator=(const CLastWeekReport&) = delete;

    /// Reads the 13 texts, one a line (at most 200 characters each); 1 when all were read.
    int LoadTexts(const char* path);
    /// Text i, "" when it was not read or i is outside 0..12.
    const char* GetText(int i) const;
    /// Records the city's current week as the newest history row (the ninth drops the oldest).
    void RecordWeek();
    /// The newest row's column of a gang; a zero column before the first recording.
    const Column& Latest(int gang) const;
    /// A person's death, once per person.
    void AddCasualty(const CEntity* person, int cause);
    /// A gang member who has just died.
    void AddDeparted(const void* person) { m_Departed.push_back(person); }
    /// A person who has left his gang alive.
    void AddLeaver(const void* person) { m_Leavers.push_back(person); }
    /// An order's outcome reported by its carrier (the order type and the event code).
    void AddOrderEvent(int orderType, int code, const void* carrier) { m_OrderEvents.push_back({orderType, code, carrier}); }
    /// An encounter of a gang member with a member of another gang, by order (-1 none).
    struct Sighting {
        int32_t memberId;
        int32_t otherId;
        int32_t orderType;
    };
    /// Records the encounter once; skipped for a member of no gang.
    void AddSighting(const CGangMember* member, const CEntity* other, const COrder* order);
    std::vector<Sighting> m_Sightings;
    struct OrderEvent {
        int type;
        int code;
        const void* carrier;
    };
    std::vector<OrderEvent> m_OrderEvents;
    /// The report's part of the city's reference pass (counted until the entries it checks).
    void ResolveReferences() { ++m_ReferencePasses; }

    std::vector<const void*> m_Departed;
    std::vector<const void*> m_Leavers;
    std::vector<Casualty> m_Casualties;
    Column m_History[kHistoryRows][4] = {};
    int32_t m_nRows = 0;
    /// City blocks of kind 1..18, counted at the first recording.
    int32_t m_nBlockCount = 0;
    char* m_apszTexts[kTextCount] = {};  // owned
    int32_t m_ReferencePasses = 0;
};

/// The report of the running game; null while there is none.
extern CLastWeekReport* g_pLastWeekReport;
