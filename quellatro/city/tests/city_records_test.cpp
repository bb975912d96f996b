// The city's records and hand-overs: building names kept for the places that still refer to
// them, an arrested member's crime events handed on when he leaves his gang, the leaders'
// names between the game set-up and the gangs, and the free-entrance test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/tests/query_city.h"
#include "frontend/game_setup.h"
#include "gang/hood.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/building.h"
#include "shell/app_state.h"

namespace {

// Drives the city's record keeping through members, crime events and set-up records that a fixture
// builds by hand. Event files a crime event with the chief or the FBI head, Member puts a hood in
// the hire pool, and a call such as OnGangMemberLost is then judged by the events, the weekly
// cases, the member flags and the lists that hold the man. Events, pool and prison list all point
// to the same members, so TearDown must empty the events first and then delete only those members
// no list owns. The remaining tests copy names both ways between set-up records and leaders, check
// byte positions, and query entrance tiles.
class CityRecordsTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(8, 8);
    }
    void TearDown() override {
        // The events name the test's members, whom the city's last reference pass must not meet.
        if (m_City->m_pPoliceChief) m_City->m_pPoliceChief->m_CrimeEvents.DeleteAll();
        if (m_City->m_pFbiHead) m_City->m_pFbiHead->m_CrimeEvents.DeleteAll();
        // The city frees the members its hire pool or its prison list holds; the others are the test's.
        for (CHood* h : m_Hoods)
            if (!Listed(h) && !Imprisoned(h)) delete h;
        // The base tear-down comes last because the loop above still reads the hire pool and the
        // prison list through m_City.
        QueryCityTest::TearDown();
    }
    bool Listed(CGangMember* m) {
        for (CGangMember* p : m_City->m_HirePool)
            if (p == m) return true;
        return false;
    }
    // Takes a CPerson because the prison list holds persons of several kinds. A member found here
    // belongs to the city, so TearDown must not delete him.
    bool Imprisoned(CPerson* m) {
        for (CPerson* p : m_City->m_Prisoners)
            if (p == m) return true;
        return false;
    }
    /// A member of the gang, owned by the hire pool, as the leave-gang step leaves him.
    CHood* Member(int id, int gang, bool arrested) {
        auto* h = new CHood;
        h->m_Id = id;
        // Only the gang code is written; no leader's member list learns of him. Tests that need a
        // real membership use AttachMember instead.
        h->m_dwMemberFlags.m_nMemberGang = uint32_t(gang);
        h->m_dwMemberFlags.m_bHeld = arrested ? 1 : 0;
        m_City->m_HirePool.AddUnique(h);
        // A hand-over takes the member off the hire pool, so this second list is how TearDown
        // still finds him and decides who frees him.
        m_Hoods.push_back(h);
        return h;
    }
    CCrimeEvent* Event(COfficial* o, int state, std::initializer_list<CPerson*> perpetrators, int x = 1, int y = 1) {
        CCrimeEvent* e = o->CreateCrimeEvent(12);
        // The low bits carry the state and 0x80 rides along: state 3 gives 0x83, and GetStatus
        // still answers 3.
        e->m_StatusWord = uint32_t(state) | 0x80u;  // covered by a newspaper: kept
        e->m_Pos = CMapPos(int16_t(x), int16_t(y), 48, 48);
        // Naming the first perpetrator as investigator makes the pointer non-null, so the
        // hand-over test can tell that the copy's investigator was really cleared. An event
        // without perpetrators gets null.
        e->m_pInvestigator = perpetrators.size() ? *perpetrators.begin() : nullptr;
        for (CPerson* p : perpetrators) e->AddPerpetrator(AsGangMember(p));
        return e;
    }
    // Created on first use and stored in the city, so the events a test files are the ones the
    // city itself searches. Repeated calls give the same chief.
    CPoliceChief* Chief() {
        if (!m_City->m_pPoliceChief) m_City->m_pPoliceChief = new CPoliceChief;
        return m_City->m_pPoliceChief;
    }
    CFbiHead* Fbi() {
        if (!m_City->m_pFbiHead) m_City->m_pFbiHead = new CFbiHead;
        return m_City->m_pFbiHead;
    }
    static bool Names(const CCrimeEvent& e, const CPerson* p) {
        // Only the first m_PerpCount places count, so a pointer left behind in a later place would
        // not be taken for a named perpetrator.
        for (int i = 0; i < e.m_PerpCount; ++i)
            if (e.GetPerp(i) == p) return true;
        return false;
    }

    std::vector<CHood*> m_Hoods;
};

// ---- building names ----

TEST_F(CityRecordsTest, RecordingATileTwiceKeepsOneRecordAtTheEndWithTheSecondTexts) {
    Plot(3, 4, AllDoors());
    Plot(5, 6, AllDoors());
    m_City->RecordBuildingNames(3, 4);
    m_City->RecordBuildingNames(5, 6);
    EXPECT_STREQ(m_City->GetRecordedName(3, 4, 0), "Unknown") << "a plot without economics record";
    Put(3, 4, new CMapTile);  // the building has gone: no names any more
    m_City->RecordBuildingNames(3, 4);

    ASSERT_EQ(m_City->m_BuildingNames.size(), 2u);
    // The key is x * 65536 + y, so tile (5, 6) has 327686 and tile (3, 4) has 196612. Recording
    // (3, 4) again removed its old record from the front and appended a new one, which leaves (5,
    // 6) first.
    EXPECT_EQ(m_City->m_BuildingNames[0]->m_Key, 5 * 65536 + 6);
    EXPECT_EQ(m_City->m_BuildingNames[1]->m_Key, 3 * 65536 + 4);
    EXPECT_STREQ(m_City->GetRecordedName(3, 4, 0), "");
    EXPECT_STREQ(m_City->GetRecordedTypeName(3, 4), "");
}

TEST_F(CityRecordsTest, LookupsGiveNullWithoutARecordOrOutsideTheFiveNames) {
    Plot(2, 2, AllDoors());
    m_City->RecordBuildingNames(2, 2);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(m_City->GetRecordedName(2, 2, i), "Unknown") << i;
    // Valid name indices run from 0 to 4. Both 5 and -1 give null although the tile has a record,
    // so callers must be ready for null on a bad index too.
    EXPECT_EQ(m_City->GetRecordedName(2, 2, 5), nullptr);
    EXPECT_EQ(m_City->GetRecordedName(2, 2, -1), nullptr);
    // The neighbouring tile differs only in y, which shows that both coordinates take part in the
    // lookup.
    EXPECT_EQ(m_City->GetRecordedName(2, 3, 0), nullptr);
    EXPECT_EQ(m_City->GetRecordedTypeName(2, 3), nullptr);
    EXPECT_NE(m_City->GetRecordedTypeName(2, 2), nullptr);
}

TEST_F(CityRecordsTest, PruningKeepsOnlyTilesThatCrimeEventsOrCasesName) {
    for (int x = 1; x <= 4; ++x) m_City->RecordBuildingNames(x, 7);
    m_City->PruneBuildingNames();
    EXPECT_TRUE(m_City->m_BuildingNames.empty()) << "no officials and no cases: every record goes";

    for (int x = 1; x <= 4; ++x) m_City->RecordBuildingNames(x, 7);
    // The events are filed for tiles 4, 2 and 1, the reverse of the order in which the names were
    // recorded. The result can therefore show whose order survives the pruning.
    Event(Chief(), 1, {}, 4, 7);
    CCrimeEvent* fbi = Event(Fbi(), 1, {}, 2, 7);
    // A case follows an event the chief holds; an event of neither official keeps nothing.
    CCrimeEvent* followed = Event(Chief(), 1, {}, 1, 7);
    m_City->m_WeeklyCases.AddForCrimeEvent(followed);
    CCrimeEvent stray;
    stray.m_Id = 999;
    stray.m_Pos = CMapPos(3, 7, 48, 48);
    m_City->m_WeeklyCases.AddForCrimeEvent(&stray);
    (void)fbi;
    m_City->PruneBuildingNames();
    std::vector<int32_t> keys;
    for (CBuildingNameRecord* r : m_City->m_BuildingNames) keys.push_back(r->m_Key);
    // Record 3 goes because its event is held by neither official, even though a case was added
    // for it. The others stay in recording order 1, 2, 4, not in the order of the events.
    EXPECT_EQ(keys, (std::vector<int32_t>{1 * 65536 + 7, 2 * 65536 + 7, 4 * 65536 + 7})) << "old order kept";
}

// ---- the hand-over ----

TEST_F(CityRecordsTest, AMemberWhoIsNotArrestedLeavesWithoutTouchingCrimeEvents) {
    CHood* m = Member(7, 1, false);
    CCrimeEvent* e = Event(Chief(), 2, {m});
    // The member's event is open and names him, so the clear arrest flag alone stops the
    // hand-over: no copy is made and no case is opened.
    m_City->OnGangMemberLost(m);
    EXPECT_TRUE(Names(*e, m));
    EXPECT_EQ(Chief()->m_CrimeEvents.m_Count, 1);
    EXPECT_EQ(m_City->m_WeeklyCases.GetCount(), 0);
}

TEST_F(CityRecordsTest, TheFirstOpenEventIsHandedOnAndLaterOnesMakeTheMemberWanted) {
    CGangLeader* gang = Leader(1);
    CHood* m = Member(7, 1, true);
    CHood* mate = Member(8, 1, false);
    CHood* rival = Member(9, 2, false);
    // The member stands between two others, so taking him out must close the gap and keep the
    // perpetrators on both sides.
    CCrimeEvent* first = Event(Chief(), 3, {mate, m, rival});
    CCrimeEvent* second = Event(Fbi(), 4, {m});
    // Member() sets only the gang code, so the former boss has to be filled in by hand.
    m->m_pFormerBoss = gang;

    m_City->OnGangMemberLost(m);

    ASSERT_EQ(Chief()->m_CrimeEvents.m_Count, 2);
    // The copy is appended to the list of the official who held the original, so it is found at
    // the tail, behind the first event.
    CCrimeEvent* handed = Chief()->m_CrimeEvents.m_Tail->m_Element;
    EXPECT_FALSE(Names(*first, m));
    EXPECT_TRUE(Names(*first, mate) && Names(*first, rival));
    ASSERT_EQ(handed->m_PerpCount, 1);
    EXPECT_EQ(handed->GetPerp(0), m);
    EXPECT_EQ(handed->GetStatus(), 7);
    // The original's 0x83 becomes 0x87: the state changes from 3 to 7 while the 0x80 bit is
    // carried over.
    EXPECT_EQ(handed->m_StatusWord, 0x87u);
    EXPECT_EQ(handed->m_Pos, first->m_Pos);
    EXPECT_EQ(handed->m_Kind, first->m_Kind);
    EXPECT_NE(handed->m_Id, first->m_Id) << "the copy keeps an id of its own";
    EXPECT_EQ(handed->m_pJudge, nullptr);
    EXPECT_EQ(handed->m_pAttorney, nullptr);
    EXPECT_EQ(handed->m_pInvestigator, nullptr);
    EXPECT_EQ(handed->m_WitnessCount + handed->m_JurorCount, 0);

    ASSERT_EQ(m_City->m_WeeklyCases.GetCount(), 1);
    const CWeeklyCase* c = m_City->m_WeeklyCases.m_Cases.m_Head->m_Element;
    EXPECT_EQ(c->GetCrimeEvent(), handed);
    EXPECT_EQ(c->m_State, 3);
    // A countdown of 1 gives the case one more step before the one that closes it; the lawyer test
    // further down walks through both.
    EXPECT_EQ(c->m_Countdown, 1);
    EXPECT_EQ(c->m_Outcome, 2);

    // The later event keeps him, now wanted; his mate is wanted, the rival is not.
    EXPECT_TRUE(Names(*second, m));
    EXPECT_EQ(m->m_dwMemberFlags.m_bWanted, 1u);
    // The mate carries gang code 1 like the leaver and the rival carries 2. Sharing the event is
    // not enough to become wanted; the gang must match as well.
    EXPECT_EQ(mate->m_dwMemberFlags.m_bWanted, 1u);
    EXPECT_EQ(rival->m_dwMemberFlags.m_bWanted, 0u);
    // The handed-on member is free of the arrest and of the hire pool.
    EXPECT_EQ(m->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(m->m_dwMemberFlags.m_nMemberGang, 1u) << "his gang code stays";
    EXPECT_FALSE(Listed(m));
    EXPECT_TRUE(Listed(mate));
}

TEST_F(CityRecordsTest, AStateFiveEventHandsOnItsCaseOrOnlyDropsTheMember) {
    CHood* m = Member(7, 0, true);
    // No weekly case follows this event, so the member is only struck from it: the state stays 5,
    // no copy appears and he remains held.
    CCrimeEvent* lone = Event(Chief(), 5, {m});
    m_City->OnGangMemberLost(m);
    EXPECT_FALSE(Names(*lone, m));
    EXPECT_EQ(lone->GetStatus(), 5);
    EXPECT_EQ(Chief()->m_CrimeEvents.m_Count, 1);
    EXPECT_EQ(m->m_dwMemberFlags.m_bHeld, 1u) << "nothing handed on";

    CHood* n = Member(10, 0, true);
    CHood* other = Member(11, 0, true);
    CCrimeEvent* cased = Event(Chief(), 5, {n, other});
    // The case must exist before the member leaves, since it alone makes this run differ from the
    // first. Now the event itself moves to state 7 and its case to state 3, instead of a copy
    // being made.
    CWeeklyCase* c = m_City->m_WeeklyCases.AddForCrimeEvent(cased);
    m_City->OnGangMemberLost(n);
    EXPECT_EQ(cased->GetStatus(), 7);
    EXPECT_EQ(c->m_State, 3);
    EXPECT_EQ(c->m_Outcome, 2);
    EXPECT_FALSE(Names(*cased, n));
    EXPECT_EQ(other->m_dwMemberFlags.m_bHeld, 0u) << "the event's remaining perpetrators are let go";
    EXPECT_FALSE(Listed(other));
}

TEST_F(CityRecordsTest, EventsInOtherStatesHandNothingOn) {
    CHood* m = Member(7, 0, true);
    // This event is filed first and so is met first. Losing its perpetrator must not use up the
    // one hand-over, which belongs to the state 2 event behind it.
    CCrimeEvent* closed = Event(Chief(), 6, {m});
    CCrimeEvent* open = Event(Chief(), 2, {m});
    m_City->OnGangMemberLost(m);
    EXPECT_FALSE(Names(*closed, m)) << "taken out, nothing more";
    EXPECT_FALSE(Names(*open, m)) << "the next open event is the one handed on";
    // Two events were filed and one copy was added, for the state 2 event; a copy for the state 6
    // event as well would make four.
    EXPECT_EQ(Chief()->m_CrimeEvents.m_Count, 3);
}

TEST_F(CityRecordsTest, AnArrestedHoodLeavingHisGangHandsHisEventOn) {
    CGangLeader* gang = Leader(2);
    auto* h = new CHood;
    h->m_Id = 21;
    // The hood joins through the leader rather than through Member(), so he starts outside the
    // hire pool and LeaveGang has a real membership to undo.
    gang->AttachMember(h);
    h->m_dwMemberFlags.m_bHeld = 1;
    m_Hoods.push_back(h);
    Event(Chief(), 1, {h});
    h->LeaveGang();
    EXPECT_EQ(Chief()->m_CrimeEvents.m_Count, 2);
    EXPECT_EQ(h->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_FALSE(Listed(h));
    // The prison list owns him from here on, which is why TearDown leaves him alone although
    // m_Hoods still names him.
    EXPECT_TRUE(Imprisoned(h));
}

TEST_F(CityRecordsTest, AnArrestedLawyerSackedByHisGangIsHeldByHisHandedOnCaseUntilItCloses) {
    CGangLeader* gang = Leader(1);
    auto* lawyer = new CLawyer;
    lawyer->m_Id = 31;
    gang->AttachMember(lawyer);
    // The leader keeps his lawyer in a pointer of its own beside the member list, so the removal
    // has to clear both.
    gang->m_pLawyer = lawyer;
    lawyer->m_dwMemberFlags.m_bHeld = 1;
    Event(Chief(), 2, {lawyer});

    gang->RemoveMember(lawyer);

    EXPECT_EQ(gang->m_pLawyer, nullptr);
    EXPECT_FALSE(Listed(lawyer)) << "the hand-over takes him off the hire pool";
    ASSERT_TRUE(Imprisoned(lawyer)) << "someone must still hold him";
    ASSERT_EQ(m_City->m_WeeklyCases.GetCount(), 1);
    CWeeklyCase* c = m_City->m_WeeklyCases.m_Cases.m_Head->m_Element;
    // The event is fetched before the case is stepped, so that its perpetrators can still be
    // checked after the case has closed.
    CCrimeEvent* handed = c->GetCrimeEvent();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(c->Step(), 0) << "the verdict's week";
    EXPECT_TRUE(Imprisoned(lawyer));
    EXPECT_EQ(c->Step(), 1) << "the case closes";
    EXPECT_FALSE(Names(*handed, lawyer));
    EXPECT_FALSE(Imprisoned(lawyer));
    bool queued = false;
    // Only addresses are compared. The lawyer is not in m_Hoods, so the queue is the one place
    // that frees him and a delete in the test would free him twice.
    for (CMapObject* o : m_City->m_DeleteQueue) queued = queued || o == lawyer;
    EXPECT_TRUE(queued) << "the closed case sends him to the deletion queue, which frees him";
}

// ---- leaders' names ----

TEST_F(CityRecordsTest, SetUpEntriesGiveTheLeadersTheirNamesAndLooks) {
    struct Case {
        const char* first;
        const char* surname;
        const char* nickname;
        const char* shortName;
    };
    // The third first name has 13 letters, which with the ending null fills its 14 bytes. The
    // short name takes just the initial, a point, a space and the surname, so the long first name
    // does not lengthen it.
    const Case cases[] = {
        {"Al", "Capone", "Scarface", "A. Capone"},
        {"B", "Moran", "Bugs", "B. Moran"},
        {"Maximiliansen", "Schwarzenegg", "Thirteen char", "M. Schwarzenegg"},
    };
    GameSetup setup;
    for (int g = 0; g < 3; ++g) {
        Leader(g);
        PlayerSetup& p = setup.m_Players[g];
        std::strcpy(p.m_FirstName, cases[g].first);
        std::strcpy(p.m_SecondName, cases[g].surname);
        std::strcpy(p.m_NickName, cases[g].nickname);
        // The lowest flag bit is the sex, so leaders 0, 1 and 2 get 0x80, 0x81 and 0x80, and
        // GetSex must answer 0, 1 and 0.
        p.m_Details.m_Flags = uint8_t(0x80 | (g & 1));
        p.m_Details.m_EthnicGroup = uint8_t(5 + g);
        // Only the low 15 bits of the face reach the leader's status word, here 0x1234 to 0x1236;
        // the set upper half makes the value wider than the part that is copied.
        p.m_Details.m_Face = 0xFFFF0000u | uint32_t(0x1234 + g);
    }
    CGangLeader* unnamed = Leader(3);
    unnamed->m_Status = 0x5555;
    unnamed->m_FirstName = 9;
    m_City->SetGangLeaderNames(setup);

    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        CGangLeader* l = m_City->m_Gangs[g];
        EXPECT_STREQ(l->GetFirstName(), cases[g].first);
        EXPECT_STREQ(l->GetSurname(), cases[g].surname);
        EXPECT_STREQ(l->GetNickname(), cases[g].nickname);
        EXPECT_STREQ(l->m_szShortName, cases[g].shortName);
        EXPECT_EQ(l->GetSex(), g & 1);
        EXPECT_EQ(l->GetEthnicGroup(), 5 + g);
        EXPECT_EQ(l->m_Status & 0x7FFFu, uint32_t(0x1234 + g));
        // These three fields are numbers beside the texts, and a name taken from the set-up resets
        // them to 0.
        EXPECT_EQ(l->m_FirstName + l->m_Surname + l->m_bNickname, 0);
    }
    EXPECT_EQ(unnamed->m_Status, 0x5555u) << "an empty first name changes nothing";
    EXPECT_EQ(unnamed->m_FirstName, 9);
    EXPECT_EQ(m_City->CopySetupToLeader(unnamed, setup.m_Players[3]), 0);
}

TEST_F(CityRecordsTest, LongNamesAreCutToTheirFields) {
    CGangLeader* l = Leader(0);
    PlayerSetup p;
    std::strcpy(p.m_FirstName, "Thirteenchars");
    std::strcpy(p.m_SecondName, "Surname");
    EXPECT_NE(m_City->CopySetupToLeader(l, p), 0);
    std::strcpy(l->m_szSurname, "Averyverylong");  // 13 letters: the short name must stay in its 20
    // Surname and nickname are written after the first copy, so the way back must read the
    // leader's present texts and not those of the set-up record p.
    std::strcpy(l->m_szNickname, "Nick");
    PlayerSetup back;
    back.m_Details.m_Flags = 0x80;
    back.m_Details.m_Face = 0xFFFF8000u;
    l->m_Status = (l->m_Status & ~0x7FFFu) | 0x0ABC;
    // Bit 0 holds the sex and bits 1 to 4 the ethnic group: 1 | (9 << 1) is 0x13. The mask 0x1F
    // clears just these five bits and keeps the rest of the word.
    l->m_FlagWord = (l->m_FlagWord & ~0x1Fu) | 1u | (9u << 1);
    l->m_GangNumber = 2;
    // The colour is looked up in the global set-up by the leader's gang number, not in the leader.
    // The old value is put back right after the copy so that other tests see the global unchanged.
    const uint8_t colour = g_GameSetup.m_Players[2].m_Colour;
    g_GameSetup.m_Players[2].m_Colour = 3;
    m_City->CopyLeaderToSetup(l, back);
    g_GameSetup.m_Players[2].m_Colour = colour;
    EXPECT_STREQ(back.m_FirstName, "Thirteenchars");
    EXPECT_STREQ(back.m_SecondName, "Averyverylong");
    EXPECT_STREQ(back.m_NickName, "Nick");
    EXPECT_EQ(back.m_Colour, 3) << "the gang's colour";
    EXPECT_EQ(back.m_Details.m_Flags, 0x81);
    EXPECT_EQ(back.m_Details.m_EthnicGroup, 9);
    // The low 15 bits are replaced by 0x0ABC while bit 15 and everything above keep what the
    // record held. The flags behave alike: 0x80 stays and the sex bit turns it into 0x81.
    EXPECT_EQ(back.m_Details.m_Face, 0xFFFF8ABCu);
}

// The set-up record's layout as the city reads it: the front end's 84 bytes.
TEST(PlayerSetupLayoutTest, TheFieldsTheCityUsesStandWhereTheRecordPutsThem) {
    PlayerSetup p;
    p.m_Details.m_Flags = 0x81;
    p.m_Details.m_EthnicGroup = 6;
    p.m_Details.m_Face = 0x00007ABCu;
    p.m_Colour = 3;
    std::strcpy(p.m_FirstName, "First");
    std::strcpy(p.m_SecondName, "Second");
    std::strcpy(p.m_NickName, "Nick");
    uint8_t b[kPlayerSetupSize] = {};
    WritePlayerSetup(b, p);
    EXPECT_EQ(kPlayerSetupSize, 84u);
    EXPECT_EQ(b[0], 0x81);
    EXPECT_EQ(b[1], 6);
    // The face is stored low byte first, so 0x7ABC is written as 0xBC at offset 12 and 0x7A at
    // offset 13.
    EXPECT_EQ(b[12] | b[13] << 8, 0x7ABC);
    EXPECT_EQ(b[32], 3);
    // The names follow the colour byte at 32 in steps of 14 bytes: 33, 47 and 61. A change to
    // either name field's size would move everything behind it.
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 33), "First");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 47), "Second");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 61), "Nick");
    EXPECT_EQ(sizeof p.m_FirstName, 14u);
    EXPECT_EQ(sizeof p.m_SecondName, 14u);
}

// ---- the free-entrance test ----

TEST_F(CityRecordsTest, TheEntranceTestFindsOnlyUnusedBuildingTilesThatAreTheirOwnEntrance) {
    CBuilding* main = Building(10, 10, AllDoors(), 57);
    Put(11, 10, new CMapProxy(main));
    Plot(12, 10, AllDoors());
    auto* civ = WithLayout(13, 10, new CCivilianBusiness, AllDoors());
    (void)civ;
    CBitGrid used(40, 40);
    // The tile gets a building as well, so the mark in the grid is the only thing that can refuse
    // it.
    used.SetBit(13, 12);
    Building(13, 12, AllDoors());
    struct Case {
        int x, y, result;
    };
    // A result of 0 means free. The proxy at (11, 10) only points to the building next to it, (12,
    // 10) is a bare plot, and the last two tiles lie outside the map; a civilian business counts
    // as a building.
    const Case cases[] = {{10, 10, 0}, {11, 10, 1}, {12, 10, 1}, {13, 10, 0}, {13, 12, 1}, {-1, 3, 1}, {0, 500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int ox = -7, oy = -7;
        EXPECT_EQ(m_City->IsEntranceTileFree(c.x, c.y, &ox, &oy, &used), c.result);
        // The outputs are written only on success: (10, 10) gives 10010, while a refused tile
        // leaves both at -7, which gives -7007.
        EXPECT_EQ(ox * 1000 + oy, c.result == 0 ? c.x * 1000 + c.y : -7007);
    }
}

}  // namespace
