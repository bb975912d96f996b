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
    /// The report's other entries as they are recorded until the report pages show them: a
    /// type (the report's numbering: 9 arrest, 10 new police chief, 11 new FBI head, 15 to 18
    /// the gang events) or a tag of its own, and two values.
    enum {
        kEntryCrimeEvent = 100, kEntryDonation, kEntryTakeOver, kEntryConstruction, kEntryKidnapping, kEntryRaid,
        kEntryArrest = 9, kEntryNewPoliceChief = 10, kEntryNewFbiHead = 11,
    };
    struct Entry {
        int type;
        int32_t a;
        int32_t b;
    };
    std::vector<Entry> m_Entries;
    void AddCrimeEventId(int32_t id) { m_Entries.push_back({kEntryCrimeEvent, id, 0}); }
    void AddDonation(int gang, int32_t amount) { m_Entries.push_back({kEntryDonation, gang, amount}); }
    /// A notable building taken over: its tile (x 256 + y) and the gang.
    void AddTakeOver(int32_t tile, int gang) { m_Entries.push_back({kEntryTakeOver, tile, gang}); }
    void AddConstruction(int32_t tile) { m_Entries.push_back({kEntryConstruction, tile, 0}); }
    /// Only for the local player's gang (the caller knows it).
    void AddKidnapping(int32_t gangsterId, int32_t hostageId) { m_Entries.push_back({kEntryKidnapping, gangsterId, hostageId}); }
    /// A person taken in with his crime event, once per person.
    void AddArrest(int32_t personId, int32_t crimeEventId) {
        for (const Entry& e : m_Entries)
            if (e.type == kEntryArrest && e.a == personId) return;
        m_Entries.push_back({kEntryArrest, personId, crimeEventId});
    }
    void AddNewPoliceChief(int32_t personId) { m_Entries.push_back({kEntryNewPoliceChief, personId, 0}); }
    void AddNewFbiHead(int32_t personId) { m_Entries.push_back({kEntryNewFbiHead, personId, 0}); }
    /// Types 15 campaign launched, 16 gone straight, 17 campaign withdrawn, 18 crime resumed.
    void AddGangEvent(int type, int gang) { m_Entries.push_back({type, gang, 0}); }
    /// An FBI raid's end: the tile and whether a prisoner was taken.
    void AddRaid(int32_t tile, int prisoner) { m_Entries.push_back({kEntryRaid, tile, prisoner}); }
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
