// The weekly case records: one small state machine per crime event that came to court. The
// city steps them once a week: a case waits while its suspects are held, goes on trial, gets
// its verdict (not guilty, guilty or dropped), jails or releases the suspects and closes.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CBuffer;
class CCrimeEvent;

/// One case record, following a crime event by its id.
class CWeeklyCase {
public:
    enum State : uint8_t { kWaiting = 0, kOnTrial = 1, kDelayed = 2, kClosed = 3 };
    enum Outcome : uint8_t { kNone = 0, kNotGuilty = 1, kGuilty = 2, kDropped = 3 };

    /// The followed event: in the police chief's list when the list flag is 1, else in the
    /// FBI head's; null when it is gone.
    CCrimeEvent* GetCrimeEvent() const;
    /// The verdict the case would get now: 1 not guilty, 2 guilty, 3 dropped. Assigns a judge
    /// when the event has none and draws from the game's random numbers.
    int Evaluate();
    /// The week's step; 1 when the record is done and must be removed.
    int Step();
    /// The state a stored record is read over: every byte 255, id -1, spare 0.
    void ResetForLoad();
    /// The stored record: state, countdown, list flag, outcome, the spare word's low byte and
    /// the event's id (9 bytes).
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);

    uint8_t m_State = kWaiting;
    /// Weeks left in the state.
    uint8_t m_Countdown = 4;
    /// 1: the event is the police chief's; 0: the FBI head's.
    uint8_t m_ListFlag = 0;
    uint8_t m_Outcome = kNone;
    int32_t m_CrimeEventId = 0;
    int32_t m_Spare = 0;

private:
    void Close(CCrimeEvent* e, uint8_t outcome);
    void Sentence(CCrimeEvent& e);
    void Remove(CCrimeEvent& e);
};

/// The city's case records, in the order they were made; the list owns them.
class CWeeklyCaseList {
public:
    CWeeklyCaseList() = default;
    ~CWeeklyCaseList() { Reset(); }
    CWeeklyCaseList(const CWeeklyCaseList&) = delete;
    CWeeklyCaseList& operator=(const CWeeklyCaseList&) = delete;

    /// Frees every record.
    void Reset();
    /// A new record for the event (waiting, countdown 4), appended; null for no event.
    CWeeklyCase* AddForCrimeEvent(const CCrimeEvent* event);
    /// Steps every record, then opens records for the officials' events in court and drops
    /// those of events given up.
    void WeeklyStep();
    /// The record that follows the event with that id (the cursor stays on it); null when none.
    CWeeklyCase* FindById(int32_t id);
    int32_t GetCount() const { return m_Cases.m_Count; }
    /// The event of the record under the cursor.
    CCrimeEvent* CurrentCrimeEvent() const;
    int First() { return m_Cases.First(); }
    int Next() { return m_Cases.Next(); }
    CWeeklyCase* GetCurrent() const { return m_Cases.GetCurrent(); }
    /// The record count, then each record (chunk 16 of a saved game).
    int Save(CBuffer& s) const;
    /// Replaces the records; 0 for a count the bytes left cannot hold.
    int Load(CBuffer& s);

    CList<CWeeklyCase> m_Cases;
};
