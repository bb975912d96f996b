// The last-week report: its texts, the gangs' history, the adders with their merge and
// once-only rules, the pages and the cursor, the readers and descriptions, and the saved
// record with its references (round trips and damaged records).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/week_tables.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "foundation/tests/query_city.h"
#include "foundation/tests/temp_folder.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/civic.h"
#include "people/accountant.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"
#include "weekly/tests/named_gangs.h"
#include "weekly/weekly_cycle.h"

namespace dq = datakit::quellatro;

namespace {

// Gives a copy of all the bytes written so far, whatever the buffer's read position, for comparing
// whole records.
std::vector<uint8_t> ReportBytes(CBuffer& b) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return std::vector<uint8_t>(d, d + n);
}

class ReportTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(4, 4);
        for (int g = 0; g < 4; ++g) NameLeader(Leader(g), g);
        // Gang 1 is the local player's. The type of an entry depends on it: an order event of gang
        // 1 becomes type 0 and a sighting type 2, while those of other gangs become 7 and 21.
        m_City->m_pPlayerGang = m_City->m_Gangs[1];
        const std::vector<std::string> texts = dq::defaultLastWeekReportTexts();
        for (int i = 0; i < 13; ++i) {
            // The report holds its texts as separate char arrays. They have to come from new[]
            // with room for the closing zero, since a test below releases one with delete[] and
            // puts another in its place.
            m_Report.m_apszTexts[i] = new char[texts[size_t(i)].size() + 1];
            std::strcpy(m_Report.m_apszTexts[i], texts[size_t(i)].c_str());
        }
    }
    CGangLeader* Gang(int g) { return m_City->m_Gangs[g]; }
    void Write(const std::string& text) {
        // A failed ASSERT leaves just this helper and not the test that called it, so the test
        // goes on with the file unwritten.
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_Install.path(), "Data\\LastWeekReport.txt"), text));
    }
    /// A person of the city (found by id), owned by the city.
    CPerson* Citizen(int32_t id, int x = 1, int y = 2) {
        auto* p = new CPerson;
        p->m_Id = id;
        p->m_HomeX = uint8_t(x);
        p->m_HomeY = uint8_t(y);
        m_City->m_Civilians.AddUnique(p);
        return p;
    }
    // The order's type 7 selects the entry of m_CrimeKinds whose report codes are used. Two orders
    // with one id can be merged only if their areas have the same width and height.
    COrder AreaOrder(uint16_t id, int width = 40, int height = 32) {
        COrder o;
        o.m_nId = id;
        o.m_Type = 7;
        o.m_Area.Resize(width, height);
        return o;
    }
    // Walks the whole list from its head, whatever page is selected, so the result shows the order
    // in which the entries were added.
    std::vector<int> Types() const {
        std::vector<int> t;
        for (CReportEntry* e = m_Report.GetHead(); e; e = e->m_pNext) t.push_back(e->m_Type);
        return t;
    }

    CLastWeekReport m_Report;
    TempInstallFolder m_Install;
};

TEST_F(ReportTest, TheThirteenTextsAreReadOneALine) {
    const std::vector<std::string> texts = dq::defaultLastWeekReportTexts();
    ASSERT_EQ(texts.size(), 13u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_LE(texts[i].size(), 200u) << i;
        const size_t at = texts[i].find("%s");
        // These five texts name somebody. The others must not contain "%s", as nothing would be
        // put in for it.
        const bool named = i == 2 || i == 5 || i == 6 || i == 7 || i == 11;
        EXPECT_EQ(at != std::string::npos, named) << "a name in text " << i;
        if (named) {
            EXPECT_EQ(texts[i].find('%', at + 2), std::string::npos) << "one argument in " << i;
        }
    }
    EXPECT_EQ(texts[12].find('%'), std::string::npos);
    Write(dq::lastWeekReportText(texts));
    CLastWeekReport report;
    EXPECT_EQ(report.LoadTexts("Data\\LastWeekReport.txt"), 1);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(report.GetText(i), texts[size_t(i)]) << i;
    // An index past the last text gives an empty string, not a null pointer, so a caller can use
    // the result unchecked.
    EXPECT_STREQ(report.GetText(13), "");

    // A long line is cut to 200 characters; a missing line fails the read.
    std::vector<std::string> shortSet(texts.begin(), texts.end() - 1);
    shortSet[0] = std::string(250, 'x');
    Write(dq::lastWeekReportText(shortSet));
    CLastWeekReport again;
    EXPECT_EQ(again.LoadTexts("Data\\LastWeekReport.txt"), 0);
    // The read fails for want of the thirteenth line, yet the lines read before it stay in the
    // report.
    EXPECT_EQ(std::string(again.GetText(0)), std::string(200, 'x'));
    EXPECT_EQ(again.LoadTexts("Data\\Missing.txt"), 0);
}

TEST_F(ReportTest, TheHistoryKeepsEightWeeksAndForgetsAGangOutOfTheGame) {
    CGangLeader* a = Gang(0);
    CGangLeader* b = Gang(1);
    m_City->m_Gangs[2] = m_City->m_Gangs[3] = nullptr;
    a->m_Territory.SetBit(0, 0);
    a->m_Territory.SetBit(3, 1);
    a->m_nSuspicion = -7;
    auto* accountant = new CAccountant;
    a->m_pAccountant = accountant;
    // Kind 5 fills three columns of the first two rows, 3 x 2 = 6 blocks. The other ten are of
    // kind 40 and stay out of the block count.
    for (int g = 0; g < 4; ++g)
        for (int x = 0; x < 4; ++x) m_City->GetCell(x, g)->m_Type = (x == 3 || g >= 2) ? 40 : 5;
    for (int week = 1; week <= 9; ++week) {
        a->m_Cash = week * 100;
        m_Report.RecordWeek();
    }
    EXPECT_EQ(m_Report.m_nRows, 8);
    // Nine recordings go into eight rows, so week 1 has dropped out and row r holds week r + 2;
    // row 0 reads 200.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(m_Report.m_History[r][0].assets, (r + 2) * 100) << "weeks 2 to 9";
    const CLastWeekReport::Column& newest = m_Report.Latest(0);
    // The block at (3, 1) is of kind 40, so it counts as territory although the city's block count
    // leaves it out.
    EXPECT_EQ(newest.territory, 2);
    EXPECT_EQ(newest.manpower, 1) << "the leader; the accountant's single place is not counted";
    EXPECT_EQ(newest.suspicion, -7);
    EXPECT_EQ(newest.loyalty, 0) << "nobody in the lists";
    EXPECT_EQ(m_Report.m_nBlockCount, 6) << "blocks of kind 1..18";
    EXPECT_EQ(m_Report.Latest(2).assets, 0) << "no gang in the slot";

    b->m_Cash = 500;
    m_Report.RecordWeek();
    EXPECT_EQ(m_Report.Latest(1).assets, 500);
    b->SetStatus(kDead);
    m_Report.RecordWeek();
    // The recording after his death clears the column in all eight rows, so the 500 noted a week
    // earlier goes too, while the other gang keeps its figures.
    for (const auto& row : m_Report.m_History) EXPECT_EQ(row[1].assets, 0) << "gone from every row";
    EXPECT_EQ(m_Report.Latest(0).assets, 900);
    // The accountant belongs to the test, so the leader must let go of him before he is deleted.
    a->m_pAccountant = nullptr;
    delete accountant;
}

TEST_F(ReportTest, AnOrderEventIsMergedIntoTheEntryOfItsOrder) {
    // The entry's order gets one of these two codes in m_ParamB: 4 for an ordinary order, 9 for
    // one with the four-stage flag.
    m_City->m_CrimeKinds[7].m_bReportCode = 4;
    m_City->m_CrimeKinds[7].m_bReportCodeLong = 9;
    CPerson* a = Citizen(1, 5, 6);
    CPerson* b = Citizen(2, 7, 8);
    CList<CPerson> first, second;
    first.AddUnique(a);
    second.AddUnique(a);
    second.AddUnique(b);
    COrder o = AreaOrder(40);
    o.m_Area.SetBit(1, 1);
    o.m_Priority = 3;
    m_Report.AddOrderEvent(&o, 1, Gang(1), &first);
    COrder again = AreaOrder(40);
    again.m_Area.SetBit(2, 2);
    again.m_Priority = 255;
    // The second event has the same order id, so it changes the first entry instead of adding one:
    // the areas are united, and of its two people just b is new.
    m_Report.AddOrderEvent(&again, 3, Gang(1), &second);
    ASSERT_EQ(m_Report.GetEntryCount(), 1);
    CReportEntry* e = m_Report.GetHead();
    EXPECT_EQ(e->m_Type, 0) << "the local player's gang";
    EXPECT_EQ(e->m_Id, Gang(1)->m_Id);
    EXPECT_EQ(e->m_Outcome, 3) << "a stored 1 gives way";
    ASSERT_EQ(e->m_Participants.size(), 2u);
    EXPECT_EQ(e->m_Participants[1].m_Id, 2);
    // What is noted for a participant is his home, (7, 8) for b.
    EXPECT_EQ(e->m_Participants[1].m_X, 7);
    EXPECT_TRUE(e->m_pOrder->m_Area.TestBit(1, 1) && e->m_pOrder->m_Area.TestBit(2, 2));
    // 3 + 255 = 258, which wraps round to 2 in eight bits.
    EXPECT_EQ(e->m_pOrder->m_Priority, 2) << "8-bit sum of the counts";
    EXPECT_EQ(e->m_pOrder->m_Flags & 1u, 1u);
    EXPECT_EQ(e->m_pOrder->m_ParamB, 4);

    struct Case {
        int stored, next, kept;
    } outcomes[] = {{1, 3, 3}, {3, 1, 3}, {3, 5, 3}, {0, 1, 0}, {0, 5, 5}};
    // The stored outcome is set by hand each time, because the call before may have changed it. A
    // 1 gives way to 3, a 3 stays against both 1 and 5, and a 0 gives way to 5 but not to 1. The
    // null list adds no participants.
    for (const Case& c : outcomes) {
        e->m_Outcome = c.stored;
        m_Report.AddOrderEvent(&again, c.next, Gang(1), nullptr);
        EXPECT_EQ(e->m_Outcome, c.kept) << c.stored << " then " << c.next;
    }

    // Another gang's order with the four-stage flag; then events that cannot be merged.
    COrder other = AreaOrder(41);
    other.m_Flags |= ORDER_FOUR_STAGES;
    m_Report.AddOrderEvent(&other, 0, Gang(2), nullptr);
    EXPECT_EQ(m_Report.GetHead()->m_pNext->m_Type, 7);
    EXPECT_EQ(m_Report.GetHead()->m_pNext->m_pOrder->m_ParamB, 9);
    const COrder taller = AreaOrder(41, 40, 33);
    // The id matches the entry of order 41, but 40 x 33 does not fit its 40 x 32 area. The event
    // is dropped whole: its people are not taken over, and it gets no entry of its own.
    m_Report.AddOrderEvent(const_cast<COrder*>(&taller), 2, Gang(2), &second);
    EXPECT_TRUE(m_Report.GetHead()->m_pNext->m_Participants.empty()) << "another shape: dropped";
    COrder plain;
    plain.m_nId = 42;
    m_Report.AddOrderEvent(&plain, 1, Gang(1), nullptr);
    m_Report.AddOrderEvent(&plain, 5, Gang(1), &second);
    EXPECT_EQ(m_Report.GetEntryCount(), 3);
    // Without an area there is nothing to merge, so the first event's outcome 1 stands even
    // against a 5, which would have replaced a 0.
    EXPECT_EQ(m_Report.GetHead()->m_pNext->m_pNext->m_Outcome, 1) << "no area: the later event is dropped";
    CEntity outsider;
    m_Report.AddOrderEvent(&plain, 1, &outsider, nullptr);
    EXPECT_EQ(m_Report.GetEntryCount(), 3) << "only for people of a gang";
}

TEST_F(ReportTest, DeathsLeaversCasualtiesAndArrestsAreRecordedOnce) {
    CPerson* p = Citizen(41);
    p->m_Pos = CMapPos(7, 3, 0, 0);
    m_Report.AddDeparted(p);
    EXPECT_EQ(m_Report.GetEntryCount(), 0) << "a person of no gang";
    // The first cause stays: a second casualty report for the same person changes nothing, neither
    // the number of entries nor the stored cause.
    m_Report.AddCasualty(p, CLastWeekReport::kCauseFire);
    m_Report.AddCasualty(p, CLastWeekReport::kCauseGunfire);
    ASSERT_EQ(m_Report.GetEntryCount(), 1);
    const CPersonDetails& d = *m_Report.GetHead()->m_pDetails;
    EXPECT_EQ(d.m_Spare[2], CLastWeekReport::kCauseFire);
    // A casualty is noted where he stood, at x = 7, and not at his home as a participant of an
    // order is.
    EXPECT_EQ(m_Report.GetHead()->m_X, 7);

    Gang(2)->m_Status |= 0x1234;
    m_Report.AddCasualty(Gang(2), CLastWeekReport::kCauseGunfire);
    const CReportEntry* leader = m_Report.GetHead()->m_pNext;
    // The details keep the leader's status word with the top bit set in addition, so 0x1234 is
    // stored as 0x9234.
    EXPECT_EQ(leader->m_pDetails->m_Face, 0x1234u | 0x8000u);
    EXPECT_EQ(leader->m_pDetails->m_Flags & 0x80, 0x80);
    EXPECT_STREQ(leader->m_pDetails->m_pNames[1], "Nick2");

    // A leaver inside a building the player's gang has not seen stands nowhere.
    Gang(3)->m_Pos = CMapPos(12, 12, 0, 0);
    CPlot* plot = Plot(12, 12, AllDoors());
    plot->m_Kind = kTilePlot;
    m_Report.AddLeaver(Gang(3));
    EXPECT_EQ(m_Report.m_pTail->m_X, 255);
    // Gang 1 is the player's, and with its flag on the plot the building counts as seen. Until
    // then the entry has 255 in place of a map position.
    plot->SetGangFlag(1);
    m_Report.AddLeaver(Gang(3));
    EXPECT_EQ(m_Report.m_pTail->m_X, 12);

    m_City->m_pPoliceChief = new CPoliceChief;
    CCrimeEvent* ev = m_City->m_pPoliceChief->CreateCrimeEvent(3);
    m_Report.AddArrest(41, ev);
    m_Report.AddArrest(41, nullptr);
    m_Report.AddArrest(42, ev);
    // Two casualties, two leavers and two arrests in the order of the calls. A leaver may stand
    // twice, unlike a casualty, and the three arrest calls above leave two entries.
    EXPECT_EQ(Types(), (std::vector<int>{6, 6, 1, 1, 9, 9}));
}

TEST_F(ReportTest, OnlyNotableBuildingsAreTakenOverOrBuilt) {
    struct Case {
        int type;
        bool notable;
    } cases[] = {{31, true}, {67, true}, {142, true}, {30, false}, {100, false}};
    for (const Case& c : cases) {
        CBuilding* b = Building(2, 2, AllDoors(), c.type);
        b->m_Kind = kTileBusiness;
        // The report is not emptied between the cases, so each is judged by how much the count
        // grows: one entry for the take-over and one for the construction, or none at all.
        const int before = m_Report.GetEntryCount();
        m_Report.AddTakeOver(CMapPos(2, 2, 0, 0), 3);
        m_Report.AddConstruction(CMapPos(2, 2, 0, 0));
        EXPECT_EQ(m_Report.GetEntryCount() - before, c.notable ? 2 : 0) << c.type;
    }
    auto* charity = Put(3, 3, new CCharityBuilding);
    charity->m_Kind = kTileCharity;
    charity->SetSubType(0);
    m_Report.AddConstruction(CMapPos(3, 3, 0, 0));
    charity->SetSubType(1);
    m_Report.AddConstruction(CMapPos(3, 3, 0, 0));
    // The three notable kinds gave two entries each, which makes six, so just one of the two
    // charity calls has added an entry.
    EXPECT_EQ(m_Report.GetEntryCount(), 7);
    EXPECT_EQ(m_Report.m_pTail->m_Type, 14);
}

TEST_F(ReportTest, SightingsOfTheLocalGangAndOfOthers) {
    CGangLeader* seen = Gang(3);
    seen->m_Pos = CMapPos(9, 8, 0, 0);
    COrder o, other;
    o.m_nId = 5;
    other.m_nId = 6;
    // The player's own gang is recorded with or without an order, but a given order just once.
    // Another gang's sighting needs an order that the report has not copied yet. Of the six calls
    // the first, the third and the last therefore leave an entry.
    m_Report.AddSighting(Gang(1), seen, &o);
    m_Report.AddSighting(Gang(1), seen, &o);  // the same order again
    m_Report.AddSighting(Gang(1), seen, nullptr);
    m_Report.AddSighting(Gang(2), seen, nullptr);
    m_Report.AddSighting(Gang(2), seen, &o);  // an order already copied: nothing, whoever saw
    m_Report.AddSighting(Gang(2), seen, &other);
    EXPECT_EQ(Types(), (std::vector<int>{2, 2, 21}));
    EXPECT_EQ(m_Report.GetHead()->m_X, 9) << "where the spotted person was";
    EXPECT_EQ(m_Report.GetHead()->m_OtherId, seen->m_Id);
    EXPECT_EQ(m_Report.GetHead()->m_pNext->m_pOrder, nullptr);
}

TEST_F(ReportTest, ReportedCrimeEventsStandTwiceAndAgeOutAfterSevenIssues) {
    m_Report.AddCrimeEventId(8);
    m_Report.AddCrimeEventId(8);
    ASSERT_EQ(m_Report.m_CrimeEventIds.size(), 2u);
    for (int issue = 1; issue <= 7; ++issue) {
        m_Report.AgeCrimeEventIds();
        EXPECT_TRUE(m_Report.ContainsCrimeEventId(8)) << issue;
        // Number 9 comes in after the third ageing, so it has been through five at the end, while
        // number 8 has been through eight.
        if (issue == 3) m_Report.AddCrimeEventId(9);
    }
    m_Report.AgeCrimeEventIds();
    EXPECT_FALSE(m_Report.ContainsCrimeEventId(8)) << "gone from the eighth issue on";
    EXPECT_TRUE(m_Report.ContainsCrimeEventId(9));
}

TEST_F(ReportTest, PagesAndTheCursor) {
    // The list becomes 15, 15, 15, 12, 15: the donation lies between the entries of page 15, so
    // moving along that page has to pass over it.
    for (int i = 0; i < 3; ++i) m_Report.AddGangEvent(15, i);
    m_Report.AddDonation(1, 500);
    m_Report.AddGangEvent(15, 3);
    m_Report.AddGangEvent(19, 3);  // not a gang event: nothing
    ASSERT_EQ(m_Report.GetEntryCount(), 5);
    EXPECT_EQ(m_Report.GetCursor(), m_Report.GetHead()) << "the first entry is the cursor";
    EXPECT_EQ(m_Report.GetPageCount(), 0);

    m_Report.SelectPage(15);
    EXPECT_EQ(m_Report.GetPageCount(), 4);
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 0);
    ASSERT_EQ(m_Report.Next(), 1);
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 1);
    m_Report.Next();
    m_Report.Next();  // over the donation, which is not on the page
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 3);
    EXPECT_EQ(m_Report.Next(), 0) << "the end of the whole list";
    EXPECT_EQ(m_Report.GetCursor()->m_bSeen, 0) << "a failed move marks nothing";
    m_Report.SelectPage(15);
    // A successful move marks the entry it leaves as seen. Three moves have marked gangs 0, 1 and
    // 2, so the page opens at gang 3.
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 3) << "the first entry not seen";
    m_Report.GetCursor()->m_bSeen = 1;
    m_Report.SelectPage(15);
    EXPECT_EQ(m_Report.GetCursor(), m_Report.m_pTail) << "all seen: the last";
    ASSERT_EQ(m_Report.First(), 1);
    // Previous goes by the whole list as well, and gang 0 is its head, so there is nothing to go
    // back to.
    EXPECT_EQ(m_Report.Previous(), 0) << "the head of the list";

    // At the page's end the cursor stays put while the list goes on.
    m_Report.SelectPage(12);
    ASSERT_EQ(m_Report.GetPageCount(), 1);
    EXPECT_EQ(m_Report.Next(), 1);
    EXPECT_EQ(m_Report.GetCurrentType(), 12);
    EXPECT_EQ(m_Report.GetCursor()->m_Value, 500);

    // Removing: on the page the cursor goes to its page successor, else its predecessor.
    m_Report.SelectPage(15);
    m_Report.First();
    m_Report.Next();
    CReportEntry* second = m_Report.GetCursor();
    // The cursor stands on gang 1 here, so it passes to gang 2 and the page keeps gangs 0, 2 and
    // 3.
    m_Report.RemoveEntry(second);
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 2);
    EXPECT_EQ(m_Report.GetPageCount(), 3);
    // Removing gang 3, which the cursor is not on, leaves gang 2 as the last of the page. Its own
    // removal then has no successor to go to and falls back to gang 0.
    m_Report.RemoveEntry(m_Report.m_pPageTail);
    m_Report.RemoveEntry(m_Report.GetCursor());
    EXPECT_EQ(m_Report.GetCursor()->m_Gang, 0) << "the page's predecessor";
    m_Report.RemoveEntry(m_Report.GetCursor());
    EXPECT_EQ(m_Report.GetPageCount(), 0);
    // With its page empty the cursor is null, although the donation is still in the list: it does
    // not move to another page by itself.
    EXPECT_EQ(m_Report.GetCursor(), nullptr);
    EXPECT_EQ(m_Report.GetEntryCount(), 1);
    m_Report.ClearEntries();
    EXPECT_EQ(m_Report.First(), 0);
    EXPECT_EQ(m_Report.DescribeCurrent(), nullptr);
}

TEST_F(ReportTest, OrderDepartedAndTargetPages) {
    COrder kill, raid;
    kill.m_nId = 1, kill.m_Type = 3;
    raid.m_nId = 2, raid.m_Type = 21;
    m_Report.AddOrderEvent(&kill, 1, Gang(1), nullptr);
    m_Report.AddOrderEvent(&raid, 1, Gang(1), nullptr);
    m_Report.AddOrderEvent(&kill, 1, Gang(2), nullptr);  // merged into the first, no area: dropped
    // This page goes by the type of the order inside an entry, not by the type of the entry
    // itself; both orders here stand in entries of type 0.
    m_Report.SelectOrderPage(21);
    EXPECT_EQ(m_Report.GetPageCount(), 1);
    EXPECT_EQ(m_Report.GetCurrentRecord()->m_nId, 2);

    CGangster* leaver = new CGangster;
    // The leaver's gang number is outside 0 to 3, so the gang he left can be told just from his
    // former boss. That link puts him on the page of gang 2.
    leaver->m_dwMemberFlags.m_nMemberGang = 15;
    leaver->m_pFormerBoss = Gang(2);
    m_Report.AddLeaver(leaver);
    m_Report.AddDeparted(Gang(2));
    m_Report.SelectDepartedOfGang(2);
    EXPECT_EQ(m_Report.GetPageCount(), 2) << "the gang's dead and its living leavers";
    leaver->SetStatus(kDead);
    m_Report.SelectDepartedOfGang(2);
    // Once dead he no longer counts as a living leaver. No departure was recorded for him, so the
    // entry of Gang(2) is alone on the page.
    EXPECT_EQ(m_Report.GetPageCount(), 1);

    m_City->m_Civilians.AddUnique(leaver);  // found by id from now on
    leaver->m_Id = 77;
    leaver->m_dwMemberFlags.m_nMemberGang = 3;
    leaver->m_Kind = 28;
    m_Report.AddSighting(Gang(1), leaver, nullptr);
    CGangster stranger;  // in none of the city's lists
    stranger.m_Id = 88;
    stranger.m_dwMemberFlags.m_nMemberGang = 0;
    m_Report.AddSighting(Gang(1), &stranger, nullptr);
    m_Report.SelectTargetsOfGang(3);
    ASSERT_EQ(m_Report.GetPageCount(), 1);
    EXPECT_EQ(m_Report.GetTargetPerson(), leaver);
    m_Report.SelectTargetsOfGang(0);
    // The entry keeps the spotted person's id, and his gang is learnt from the person found by it.
    // The stranger cannot be found, so his entry is on no gang's page although his own gang number
    // is 0.
    EXPECT_EQ(m_Report.GetPageCount(), 0) << "a spotted person not to be found";
}

TEST_F(ReportTest, ReadersAndDescriptions) {
    CPerson* marked = Citizen(1);
    marked->m_FlagWord |= 0x80;
    Citizen(2);
    COrder o;
    o.m_nId = 9;
    CList<CPerson> people;
    people.AddUnique(marked);
    m_Report.AddOrderEvent(&o, 5, Gang(1), &people);
    CReportEntry* e = m_Report.GetHead();
    // Added straight to the entry, so that one participant lacks the mark and another has an id
    // that leads to nobody.
    e->m_Participants.push_back({2, 9, 9, {}});
    e->m_Participants.push_back({3, 4, 5, {}});  // nobody has id 3
    const std::string dead = "A DEAD MAN";
    const auto text = [&](int k) { return std::string(m_Report.GetText(k)); };
    const auto with = [&](int k, const std::string& name) {
        std::string t = text(k);
        // Builds the expected sentence from the report's own text, so the test does not depend on
        // the wording. The text must contain "%s", or the replacement throws.
        return t.replace(t.find("%s"), 2, name);
    };
    // The cursor's person names come from the name table: a citizen's are empty here.
    struct Case {
        int outcome, participant;
        std::string expected;
        int outcomeClass;
    } cases[] = {
        {5, 0, with(2, " "), 2},     // the person mark takes text 2
        {5, 1, with(5, " "), 2},
        {11, 2, with(11, dead), 2},  // nobody found
        {11, 9, with(11, dead), 2},  // beyond the list: the last one
        {4, 0, text(12), 2},
        {6, 0, with(6, "First1 Last1"), 2},
        {2, 0, with(2, "First1 Last1"), 2},  // the arrest names him too
        {1, 0, text(1), 1},
        {0, 0, text(0), 0},
        {12, 0, "", 2},              // no text for the code: empty, not the last one
        {13, 0, "", 0},
    };
    for (const Case& c : cases) {
        e->m_Outcome = c.outcome;
        m_Report.SetParticipantIndex(c.participant);
        ASSERT_NE(m_Report.DescribeCurrent(), nullptr);
        EXPECT_EQ(m_Report.DescribeCurrent(), c.expected) << c.outcome << "/" << c.participant;
        EXPECT_EQ(m_Report.GetOutcomeClass(), c.outcomeClass) << c.outcome;
    }
    // Codes that name the entry's own person use the same dead man's name when his id leads to
    // nobody.
    e->m_Id = 555;  // his own person gone
    e->m_Outcome = 7;
    EXPECT_EQ(m_Report.DescribeCurrent(), with(7, dead));

    CMapPos at;
    m_Report.SetParticipantIndex(7);
    ASSERT_EQ(m_Report.GetParticipantPosition(&at), 1);
    EXPECT_EQ(at, CMapPos(4, 5, 48, 48)) << "clamped to the last participant";
    EXPECT_EQ(m_Report.GetParticipantCount(), 3);

    // A departed person is found through his entry once the city has let him go.
    CGangster ganger;
    ganger.m_Id = 601;
    ganger.m_dwMemberFlags.m_nMemberGang = 2;
    m_Report.AddDeparted(&ganger);
    EXPECT_EQ(m_Report.FindPerson(601), &ganger);
    EXPECT_EQ(m_Report.FindPerson(2), m_City->m_Civilians.m_Tail->m_Element);
    EXPECT_EQ(m_Report.FindPerson(600), nullptr);
    // The entry still points at ganger, a local that is gone before the fixture's report is, so
    // the entries are cleared while he exists.
    m_Report.ClearEntries();
}

TEST_F(ReportTest, AFormatInATextIsNeverObeyed) {
    delete[] m_Report.m_apszTexts[6];
    m_Report.m_apszTexts[6] = new char[32];
    std::strcpy(m_Report.m_apszTexts[6], "%n%x %s %s 100%% %d");
    COrder o;
    m_Report.AddOrderEvent(&o, 6, Gang(1), nullptr);
    // The name goes into the first "%s" alone and "%%" becomes one "%"; the rest is copied as it
    // stands. A text file can thus never make the program read arguments that were not passed.
    EXPECT_STREQ(m_Report.DescribeCurrent(), "%n%x First1 Last1 %s 100% %d");
    delete[] m_Report.m_apszTexts[6];
    m_Report.m_apszTexts[6] = new char[400];
    std::memset(m_Report.m_apszTexts[6], 'y', 399);
    m_Report.m_apszTexts[6][399] = 0;
    EXPECT_EQ(std::strlen(m_Report.DescribeCurrent()), 199u) << "bounded by the description buffer";
}

// A report holding an entry of every kind the record knows.
class ReportSaveTest : public ReportTest {
protected:
    void Fill() {
        CPerson* a = Citizen(11, 3, 4);
        CList<CPerson> people;
        people.AddUnique(a);
        // The four orders have the ids 70 to 73. A repeated id would be merged or left out as
        // already known, and a kind would be missing from the list.
        COrder area = AreaOrder(70);
        area.m_Area.SetBit(3, 3);
        area.m_pTarget = a;
        m_Report.AddOrderEvent(&area, 2, Gang(1), &people);
        COrder others = AreaOrder(72);
        m_Report.AddOrderEvent(&others, 2, Gang(2), nullptr);
        COrder seen, seenByOthers;
        seen.m_nId = 71;
        seenByOthers.m_nId = 73;
        m_Report.AddSighting(Gang(1), Gang(3), &seen);
        m_Report.AddSighting(Gang(1), Gang(3), nullptr);
        m_Report.AddSighting(Gang(2), Gang(3), &seenByOthers);
        m_Report.AddKidnapping(Gang(1), a);
        m_Report.AddDeparted(Gang(0));
        m_Report.AddCasualty(a, 0);
        m_Report.AddCasualty(Gang(2), 2);
        // Kind 31 is one of the notable ones, so the take-over and the construction further down
        // each leave an entry for this building.
        Building(6, 6, AllDoors(), 31)->m_Kind = kTileBusiness;
        m_Report.AddRaid(m_City->GetTile(6, 6), 1);
        m_City->m_pPoliceChief = new CPoliceChief;
        m_Report.AddArrest(11, m_City->m_pPoliceChief->CreateCrimeEvent(2));
        m_Report.AddNewPoliceChief(m_City->m_pPoliceChief);
        m_Report.AddNewFbiHead(nullptr);
        m_Report.AddDonation(2, -300);
        m_Report.AddTakeOver(CMapPos(6, 6, 0, 0), 1);
        m_Report.AddConstruction(CMapPos(6, 6, 0, 0));
        for (int type = 15; type <= 18; ++type) m_Report.AddGangEvent(type, type - 15);
        m_Report.AddSeizure(Gang(0), Gang(1));
        m_Report.AddBankruptcy(Gang(3));
        m_Report.AddCrimeEventId(5);
        // With three rows in use, row 2 is the newest, which is where Latest looks for the 1234
        // after loading.
        m_Report.m_nRows = 3;
        m_Report.m_History[2][1].assets = 1234;
        m_Report.SelectPage(15);  // a page of one entry
    }
    std::vector<uint8_t> Saved(const CLastWeekReport& r) {
        CBuffer b;
        EXPECT_EQ(r.Save(b), 1);
        return ReportBytes(b);
    }
    // The position goes back to 0 because writing has moved it to the end. An empty vector is not
    // written at all, which gives the load a record of no bytes.
    int LoadFrom(CLastWeekReport& r, const std::vector<uint8_t>& bytes) {
        CBuffer b;
        if (!bytes.empty()) b.Write(bytes.data(), uint32_t(bytes.size()));
        b.Seek(0);
        return r.Load(b);
    }
};

TEST_F(ReportSaveTest, SaveLoadSaveGivesTheSameBytes) {
    Fill();
    std::vector<int> kinds = Types();
    // 22 entries in the order in which Fill adds them; a change there has to be followed here.
    EXPECT_EQ(kinds, (std::vector<int>{0, 7, 2, 2, 21, 3, 1, 6, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    const std::vector<uint8_t> first = Saved(m_Report);
    CLastWeekReport loaded;
    ASSERT_EQ(LoadFrom(loaded, first), 1);
    EXPECT_EQ(Saved(loaded), first);
    EXPECT_EQ(loaded.GetEntryCount(), m_Report.GetEntryCount());
    // The bytes matched above although the loaded report has no page, so a page of one entry is
    // written just as if none were selected.
    EXPECT_EQ(loaded.GetPageCount(), 0) << "a page of one entry is not restored";
    EXPECT_STREQ(loaded.GetText(5), m_Report.GetText(5));
    EXPECT_EQ(loaded.Latest(1).assets, 1234);
    EXPECT_TRUE(loaded.ContainsCrimeEventId(5));
    // The loop has no end test of its own: it stops because Fill is known to add a casualty for
    // Gang(2). The id is needed as well, since the citizen's casualty before it is also of type 6.
    for (loaded.First(); loaded.GetCurrentType() != 6 || loaded.GetCursor()->m_Id != Gang(2)->m_Id;)
        loaded.Next();
    ASSERT_TRUE(loaded.GetCursor()->m_pDetails);
    EXPECT_STREQ(loaded.GetCursor()->m_pDetails->m_pNames[2], "Last2");

    // References: written, read back into the loaded report, written again alike.
    CBuffer refs;
    ASSERT_EQ(m_Report.SaveRefs(refs), 1);
    refs.Seek(0);
    ASSERT_EQ(loaded.LoadRefs(refs), 1);
    // The order's target is the city's own person again, found when the references are read, which
    // is why they come after the record.
    EXPECT_EQ(loaded.GetHead()->m_pOrder->m_pTarget, m_City->m_Civilians.m_Head->m_Element);
    CBuffer again;
    ASSERT_EQ(loaded.SaveRefs(again), 1);
    EXPECT_EQ(ReportBytes(again), ReportBytes(refs));

    // A page with two entries comes back with its cursor on the first.
    m_Report.SelectPage(2);
    CLastWeekReport paged;
    ASSERT_EQ(LoadFrom(paged, Saved(m_Report)), 1);
    EXPECT_EQ(paged.GetPageCount(), 2);
    EXPECT_EQ(paged.GetCurrentType(), 2);
}

TEST_F(ReportSaveTest, ResolvingDropsArrestsWhoseEventIsGone) {
    Fill();
    CCrimeEvent* other = m_City->m_pPoliceChief->CreateCrimeEvent(4);
    m_Report.AddArrest(12, other);
    // The event is taken out of the chief's list before it is deleted, so that the look-up by
    // ResolveReferences finds it gone.
    m_City->m_pPoliceChief->m_CrimeEvents.Remove(other);
    delete other;
    m_Report.ResolveReferences();
    int arrests = 0;
    for (int t : Types()) arrests += t == 9;
    // The arrest left is the one from Fill, whose event the chief still has.
    EXPECT_EQ(arrests, 1);
    EXPECT_EQ(m_Report.GetHead()->m_bSeen, 1) << "walked along page 0";
}

TEST_F(ReportSaveTest, BadTypesAndDamagedRecordsFailSafely) {
    Fill();
    // 5 is a gap among the known types, and 22 and -1 lie just beyond their ends. One such entry
    // makes the whole save fail.
    for (int bad : {5, 22, -1}) {
        m_Report.m_pTail->m_Type = bad;
        CBuffer b;
        EXPECT_EQ(m_Report.Save(b), 0) << bad;
    }
    // Puts back the type of the bankruptcy entry at the tail, so that the record cut and damaged
    // below is a good one to begin with.
    m_Report.m_pTail->m_Type = 20;
    const std::vector<uint8_t> good = Saved(m_Report);
    // Every cut fails; seeded flips of single bytes never read past the record.
    for (size_t n = 0; n < good.size(); n += 3) {
        CLastWeekReport r;
        EXPECT_EQ(LoadFrom(r, std::vector<uint8_t>(good.begin(), good.begin() + long(n))), 0) << n;
    }
    uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            // The place comes from the bits above the lowest eight and the value from the top
            // eight. The fixed seed repeats the same damage in each run, so a failure can be found
            // again.
            bad[(state >> 8) % bad.size()] = uint8_t(state >> 24);
        }
        CLastWeekReport r;
        // The result is left unchecked, since a changed byte may still make a valid record. What
        // counts is that a report loaded in part can afterwards be saved, resolved, paged and
        // described.
        LoadFrom(r, bad);
        CBuffer refs;
        r.SaveRefs(refs);
        refs.Seek(0);
        r.LoadRefs(refs);
        r.SelectPage(0);
        r.DescribeCurrent();
    }
    // The message log's word: any four bytes load, fewer fail.
    CMessageLog log;
    for (int round = 0; round < 50; ++round) {
        state = state * 1103515245u + 12345u;
        CBuffer w;
        // Writes 0 to 4 bytes of the generator's state in turn, so each fifth round alone has the
        // full word.
        w.Write(&state, uint32_t(round % 5));
        w.Seek(0);
        EXPECT_EQ(log.Load(w), round % 5 == 4 ? 1 : 0);
    }
}

}  // namespace

