// The last-week report: what happened while the week was played, as the player reads it on
// the management screens and the newspaper reports it. Entries are appended as events come
// (orders' outcomes, deaths and leavers, sightings, kidnappings, casualties, raids, arrests,
// new officials, donations, take-overs, the mayoral race, seizures, bankruptcies); the screens
// page through them by type and clear them when they close. The report also keeps the crime
// events a witness has reported (each for seven newspaper issues) and the gangs' eight-week
// history. One report per game, through g_pLastWeekReport; it takes no lock of its own (the
// adders run inside the city's step under WorldLock).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/map_pos.h"
#include "people/task.h"

class CBuffer;
class CCrimeEvent;
class CEntity;
class CMapObject;
class CMapTile;
class CPerson;
struct CPersonDetails;
template <class T>
class CList;

/// One person of an order entry: his id and home tile.
struct CReportParticipant {
    int32_t m_Id = 0;
    uint8_t m_X = 0, m_Y = 0;
    uint8_t m_Spare[2] = {};  // kept as read, so a saved game writes back alike
};

/// One entry of the report.
struct CReportEntry {
    CReportEntry();
    ~CReportEntry();
    CReportEntry(const CReportEntry&) = delete;
    CReportEntry& operator=(const CReportEntry&) = delete;

    int32_t m_Id = 0;
    int32_t m_Type = 0;
    // The payload, by type.
    std::unique_ptr<COrder> m_pOrder;                 // 0, 4, 7; 2 when a copy was given
    int32_t m_Outcome = 0;                            // 0, 7
    std::vector<CReportParticipant> m_Participants;   // 0, 7
    int32_t m_OtherId = 0;                            // 2 spotted, 3 kidnapped, 9 arrested person
    CMapObject* m_pObject = nullptr;                  // 1, 10, 11, 20; 19 the old boss
    CMapObject* m_pObject2 = nullptr;                 // 19 the new boss
    CCrimeEvent* m_pCrimeEvent = nullptr;             // 9
    int32_t m_CrimeEventId = -1;                      // 9
    std::unique_ptr<CPersonDetails> m_pDetails;       // 6
    int32_t m_Value = 0;  // 8 the led-away flag, 12 the amount
    uint8_t m_Gang = 0;   // 12, 13, 15-18

    uint8_t m_bSeen = 0;
    uint8_t m_X = 0, m_Y = 0;
    int32_t m_PageIndex = 0;
    uint8_t m_bOnPage = 0;
    CReportEntry* m_pNext = nullptr;
    CReportEntry* m_pPrev = nullptr;
    CReportEntry* m_pPageNext = nullptr;
    CReportEntry* m_pPagePrev = nullptr;
};

class CLastWeekReport {
public:
    static constexpr int kTextCount = 13;
    static constexpr int kTextLength = 200;
    static constexpr int kHistoryRows = 8;
    static constexpr int kLastType = 21;
    /// Weeks (newspaper issues) a reported crime event stays in the list.
    static constexpr int kCrimeEventWeeks = 7;
    /// Causes of a casualty.
    enum { kCauseExplosion = 0, kCauseFire = 1, kCauseGunfire = 2 };

    /// One gang's figures of one week.
    struct Column {
        int32_t assets = 0, territory = 0, manpower = 0, loyalty = 0, crimes = 0, suspicion = 0;
    };
    struct CrimeEventIdRecord {
        int32_t m_Id = 0;
        uint8_t m_Age = 0;
        uint8_t m_Spare[3] = {};
    };

    CLastWeekReport() = default;
    ~CLastWeekReport();
    CLastWeekReport(const CLastWeekReport&) = delete;
    CLastWeekReport& operator=(const CLastWeekReport&) = delete;

    /// Reads the 13 texts, one a line (at most 200 characters each); 1 when all were read.
    int LoadTexts(const char* path);
    /// Text i, "" when it was not read or i is outside 0..12.
    const char* GetText(int i) const;

    // The weekly history (recorded at every end of week).
    /// Records the city's current week as the newest history row (the ninth drops the oldest).
    void RecordWeek();
    /// The newest row's column of a gang; a zero column before the first recording.
    const Column& Latest(int gang) const;

    // Adding: each appends one entry at the tail; the first entry also becomes the cursor.
    void AddOrderEvent(COrder* order, int outcome, CEntity* person, CList<CPerson>* participants);
    void AddDeparted(CEntity* person);
    void AddLeaver(CEntity* person);
    void AddSighting(CEntity* person, CEntity* spotted, const COrder* order);
    void AddKidnapping(CEntity* person, CEntity* kidnapped);
    void AddCasualty(CEntity* person, int cause);
    void AddRaid(CMapTile* building, int value);
    void AddArrest(int32_t personId, CCrimeEvent* event);
    void AddNewPoliceChief(CMapObject* person);
    void AddNewFbiHead(CMapObject* person);
    void AddBankruptcy(CMapObject* leader);
    void AddDonation(int gang, int32_t amount);
    void AddSeizure(CMapObject* oldBoss, CMapObject* newBoss);
    void AddTakeOver(const CMapPos& position, int gang);
    void AddConstruction(const CMapPos& position);
    /// Types 15 (entered the mayoral race) to 18 (returned to the war); other types add nothing.
    void AddGangEvent(int type, int gang);
    void AddCrimeEventId(int32_t id);

    // Paging: all on the current page when one is selected, else on the whole list.
    void SelectPage(int type);
    void SelectOrderPage(int orderType);
    void SelectDepartedOfGang(int gang);
    void SelectTargetsOfGang(int gang);
    int Next();
    int Previous();
    int First();
    int32_t GetPageCount() const { return m_pPageHead ? m_nPageCount : 0; }
    void SetParticipantIndex(int32_t n) { m_nParticipant = n; }
    int32_t GetParticipantCount() const;
    int GetCurrentPosition(int32_t* x, int32_t* y) const;
    COrder* GetCurrentRecord() const;
    CReportEntry* GetCursor() const { return m_pCursor; }

    // Readers of the cursor entry: 0 (or null) without a cursor.
    int32_t GetCurrentType() const;
    CMapObject* GetCurrentObject(int32_t* x, int32_t* y) const;
    CEntity* GetCurrentPerson();
    CEntity* GetTargetPerson();
    CEntity* GetOtherPerson();
    /// The object with that id in the city, else the person of a departed entry with it.
    CMapObject* FindPerson(int32_t id);
    int GetOutcomeClass() const;
    int GetParticipantPosition(CMapPos* position) const;
    /// The cursor entry's description; null without a cursor.
    const char* DescribeCurrent();

    int ContainsCrimeEventId(int32_t id) const;
    void AgeCrimeEventIds();

    /// Re-finds the order targets and drops arrests whose crime event is gone.
    void ResolveReferences();
    void RemoveEntry(CReportEntry* entry);
    void ClearEntries();

    /// The saved-game record (chunk 18) and its reference record.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s) const;
    int LoadRefs(CBuffer& s);
    /// The world file's record: no texts, the order copies in their world form, no entry of
    /// type 5 or above 20. Its references are the saved game's.
    int SaveWorld(CBuffer& s) const;
    int LoadWorld(CBuffer& s);
    static int SaveWorldEntry(CBuffer& s, const CReportEntry& e) { return SaveEntry(s, e, true); }
    int LoadWorldEntry(CBuffer& s, CReportEntry& e) { return LoadEntry(s, e, true); }
    int SaveWorldRefs(CBuffer& s) const { return SaveRefs(s); }
    int LoadWorldRefs(CBuffer& s) { return LoadRefs(s); }

    int32_t GetEntryCount() const { return m_nEntries; }
    CReportEntry* GetHead() const { return m_pHead; }

    std::vector<CrimeEventIdRecord> m_CrimeEventIds;
    Column m_History[kHistoryRows][4] = {};
    int32_t m_nRows = 0;
    /// City blocks of kind 1..18, counted at the first recording.
    int32_t m_nBlockCount = 0;
    int32_t m_nParticipant = 0;
    char m_szDescription[kTextLength] = {};
    char* m_apszTexts[kTextCount] = {};  // owned
    int32_t m_nEntries = 0;
    int32_t m_nPageCount = 0;
    CReportEntry* m_pCursor = nullptr;
    CReportEntry* m_pHead = nullptr;
    CReportEntry* m_pTail = nullptr;
    CReportEntry* m_pPageHead = nullptr;
    CReportEntry* m_pPageTail = nullptr;

private:
    CReportEntry* Append(int type, int32_t id, uint8_t x, uint8_t y);
    void ClearPage();
    // Puts every entry that passes the test on the page, in list order; the page count.
    template <class Test>
    int32_t BuildPage(Test test);
    void CursorOnFirstUnseen();
    CReportEntry* FindEntry(int type, int32_t id) const;
    static int SaveEntry(CBuffer& s, const CReportEntry& e, bool world = false);
    int LoadEntry(CBuffer& s, CReportEntry& e, bool world = false);
    /// Everything after the texts, in the saved game's or the world file's form.
    int SaveBody(CBuffer& s, bool world) const;
    int LoadBody(CBuffer& s, bool world);
};

/// The report of the running game; null while there is none.
extern CLastWeekReport* g_pLastWeekReport;
