// The newspaper editor: its quarter, the staff it hires, which crime events become stories and
// in what order, the dispatch of its reporters, its week and its saved form.
#include <gtest/gtest.h>

#include "foundation/in_order.h"
#include "map/list_walk.h"
#include "map/stream_io.h"
#include "officials_fixture.h"
#include "people/newspaper_editor.h"

namespace {

// Fixture for the editor tests. Editors join the city's list in the order they are made, and
// events come from the police chief, so both are found the way the game finds them. An event
// placed at m_Home lies in the beat of a new editor, whose beat covers the whole city.
class NewspaperEditorTest : public OfficialsTest {
protected:
    /// An editor with its office at the gangs' street spot, owned by the city.
    CNewspaperEditor* Editor() {
        auto* e = new CNewspaperEditor;
        // The office has to be set before Initialise, which places the editor and its eight new
        // reporters there.
        e->m_Office = m_Home;
        e->Initialise();
        m_City->m_Editors.AddUnique(e);
        return e;
    }
    /// A police event of the kind and state at the position.
    CCrimeEvent* Event(int kind, int state, const CMapPos& at) {
        CCrimeEvent* e = m_City->m_pPoliceChief->CreateCrimeEvent(kind);
        // This overwrites the whole status word, so a new event starts without the covered flag
        // 0x80 as long as the state is below 128.
        e->m_StatusWord = static_cast<uint32_t>(state);
        e->m_Pos = at;
        return e;
    }
    CCrimeEvent* Event(int kind, int state) { return Event(kind, state, m_Home); }
};

TEST_F(NewspaperEditorTest, AnEditorStartsWithTheWholeCityAndHiresEightReportersAtItsOffice) {
    CNewspaperEditor bare;
    EXPECT_EQ(bare.m_Kind, 35);
    // The beat has one bit for each block, 40 columns by 32 rows. It is full from construction on,
    // while the office stays unset until someone assigns it.
    EXPECT_EQ(bare.m_Beat.CountSet(), 40 * 32);
    EXPECT_EQ(bare.m_Office.m_X, -1);

    CNewspaperEditor* e = Editor();
    EXPECT_EQ(e->m_Pos, m_Home);
    EXPECT_EQ(e->m_HomeX, m_Home.m_X);
    ASSERT_EQ(e->m_Reporters.m_Count, 8);
    for (CReporter* r : e->m_Reporters) {
        EXPECT_EQ(r->m_Kind, 25);
        EXPECT_EQ(r->m_pEditor, e);
        EXPECT_EQ(r->m_Pos, m_Home);
        EXPECT_EQ(r->m_HomeY, m_Home.m_Y);
        EXPECT_EQ(r->m_AnimRow, 6);
        EXPECT_EQ(e->FindById(r->m_Id), r);
    }
    // The search by id covers the editor as well as its staff, and an unknown id gives null.
    EXPECT_EQ(e->FindById(e->m_Id), e);
    EXPECT_EQ(e->FindById(-77), nullptr);
}

TEST_F(NewspaperEditorTest, TheFourQuartersOfTheBlockGrid) {
    struct Case {
        // Each quarter is 20 by 16 blocks, given here by its lowest corner. The numbers run round
        // the grid, so 2 lies diagonally opposite 0.
        int quarter, x0, y0;
    } cases[] = {{0, 0, 0}, {1, 20, 0}, {2, 20, 16}, {3, 0, 16}};
    for (const Case& c : cases) {
        CNewspaperEditor e;
        e.CoverQuarter(c.quarter);
        EXPECT_EQ(e.m_Beat.CountSet(), 20 * 16) << c.quarter;
        EXPECT_EQ(e.m_Beat.TestBit(c.x0, c.y0), 1);
        EXPECT_EQ(e.m_Beat.TestBit(c.x0 + 19, c.y0 + 15), 1);
        // The block one quarter further on must be clear. The remainder wraps it back into the
        // grid: for quarter 1, (20 + 20) % 40 is column 0.
        EXPECT_EQ(e.m_Beat.TestBit((c.x0 + 20) % 40, c.y0), 0);
        EXPECT_EQ(e.m_Beat.TestBit(c.x0, (c.y0 + 16) % 32), 0);
    }
}

TEST_F(NewspaperEditorTest, OnlyEventsOfTheBeatWhoseKindAndStateMakeNewsBecomeStories) {
    // Some kinds make news in one state only: 17, 19 and 57 are taken in state 4 but not in the
    // other state tried, and 20 is taken in state 2 but not in 4. Kind 25 is taken in both states
    // tried. The rest probe the edges: 23 and 28 are in, 22 and 29 are out, 45 and 57 are in, 44
    // and 58 are out.
    struct Case {
        int kind, state;
        bool taken;
    } cases[] = {
        {17, 4, true},  {17, 2, false}, {18, 4, true},  {19, 4, true},  {19, 3, false}, {21, 4, true},
        {45, 4, true},  {57, 4, true},  {57, 1, false}, {20, 2, true},  {20, 4, false}, {22, 4, false},
        {23, 0, true},  {25, 0, true},  {25, 7, true},  {28, 31, true}, {29, 4, false}, {44, 4, false},
        {58, 4, false}, {3, 4, false},
    };
    CNewspaperEditor* e = Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", state " << c.state);
        CCrimeEvent* event = Event(c.kind, c.state);
        e->ConsiderCrimeEvent(event);
        EXPECT_EQ(ListContains(e->m_Stories, event), c.taken ? 1 : 0);
        EXPECT_EQ((event->m_StatusWord & 0x80) != 0, c.taken) << "the covered flag";
    }
    CCrimeEvent* outside = Event(25, 0);
    // A beat block is 5 tiles wide and high, so a tile position is divided by 5 to find its bit;
    // column 22, for example, falls in block 4.
    e->m_Beat.ClearBit(m_Home.m_X / 5, m_Home.m_Y / 5);
    e->ConsiderCrimeEvent(outside);
    EXPECT_EQ(ListContains(e->m_Stories, outside), 0) << "outside the beat";
    EXPECT_EQ(outside->m_StatusWord & 0x80, 0u);
}

TEST_F(NewspaperEditorTest, AnEventBecomesAStoryOfTheFirstEditorOnly) {
    CNewspaperEditor* first = Editor();
    CNewspaperEditor* second = Editor();
    CCrimeEvent* event = Event(25, 0);
    // The first editor sets the covered flag on the event itself, and the second one finds it set.
    // The order of the city's list therefore decides who gets the story.
    for (CNewspaperEditor* e : m_City->m_Editors) e->ConsiderCrimeEvent(event);
    EXPECT_EQ(first->m_Stories.m_Count, 1);
    EXPECT_EQ(second->m_Stories.m_Count, 0);
    first->ConsiderCrimeEvent(event);
    EXPECT_EQ(first->m_Stories.m_Count, 1) << "covered events are not taken again";
}

TEST_F(NewspaperEditorTest, StoriesGoOutMostUrgentFirstAndInArrivalOrderWithinAPriority) {
    CNewspaperEditor* e = Editor();
    CCrimeEvent* priority2 = Event(26, 0);   // 2
    CCrimeEvent* priority0 = Event(45, 4);   // 0
    CCrimeEvent* another0 = Event(50, 4);    // 0
    CCrimeEvent* priority10 = Event(17, 4);  // 10
    // The events arrive out of order on purpose. The lower number is the more urgent, and another0
    // has to land behind priority0 but ahead of the two others.
    for (CCrimeEvent* ev : {priority2, priority0, priority10, another0}) e->ConsiderCrimeEvent(ev);
    const std::vector<CCrimeEvent*> order = {priority0, another0, priority2, priority10};
    ASSERT_EQ(e->m_Stories.m_Count, 4);
    int i = 0;
    for (CCrimeEvent* s : e->m_Stories) EXPECT_EQ(s, order[i++]);

    // The first free reporter takes the first story; reporters away from the office are busy.
    CListNode<CReporter>* n = e->m_Reporters.m_Head;
    CReporter* away = n->m_Element;
    CReporter* free1 = n->m_Next->m_Element;
    CReporter* free2 = n->m_Next->m_Next->m_Element;
    // The first reporter in the list is moved off, so the dispatch has to pass over him to reach
    // the free ones.
    away->SetPosition(StreetOfPiece(2));
    for (CReporter* r : e->m_Reporters)
        if (r != away && r != free1 && r != free2) r->SetStatus(kDead);
    // Phase 0 is one on which dispatch runs whatever the tick step.
    e->m_TickPhase = 0;
    e->Tick();
    EXPECT_EQ(e->m_Stories.m_Count, 2);
    EXPECT_EQ(ListAt(e->m_Stories, 0), priority2);
    EXPECT_EQ(free1->m_StorySite, priority0->m_Pos);
    EXPECT_EQ(free1->m_pTask->m_Steps.GetCount() > 0, true);
    EXPECT_EQ(away->m_StorySite.m_X, -1) << "not free";
}

TEST_F(NewspaperEditorTest, DispatchRunsOnTicksWhoseLowSevenBitsAreBelowTheTickStep) {
    for (int step : {1, 10}) {
        SCOPED_TRACE(step);
        m_City->m_TickStep = static_cast<uint8_t>(step);
        CNewspaperEditor* e = Editor();
        int dispatches = 0;
        for (int phase = 0; phase < 128; ++phase) {
            CCrimeEvent* ev = Event(25, 0);
            e->ConsiderCrimeEvent(ev);
            // Reporters sent out by an earlier phase are put back at the office, so that a story
            // left over can only mean that no dispatch ran.
            for (CReporter* r : e->m_Reporters) r->SetPosition(m_Home);
            // The phases run from 128 to 255, so the top bit is set throughout and has to be
            // ignored.
            e->m_TickPhase = static_cast<uint8_t>(phase + 128);
            e->Tick();
            if (e->m_Stories.m_Count == 0) ++dispatches;
            e->m_Stories.Clear();
        }
        // With step 1 only phase 128 qualifies, its low seven bits being 0. With step 10 the
        // phases 128 to 137 do, which makes ten.
        EXPECT_EQ(dispatches, step);
    }
}

TEST_F(NewspaperEditorTest, AReporterWalkingBackCanBeSentStraightToANewStory) {
    CNewspaperEditor* e = Editor();
    for (CReporter* r : e->m_Reporters) {
        r->SetPosition(StreetOfPiece(2));
        // Away from the office with an order of type 4, a reporter counts as busy. All eight start
        // that way, and two are then made free in different ways.
        r->m_pTask->m_Order.m_Type = 4;
    }
    CReporter* back = ListAt(e->m_Reporters, 5);
    // An order of type 16 marks the way back, which makes him available although he is not at the
    // office.
    back->m_pTask->m_Order.m_Type = 16;
    CReporter* idle = ListAt(e->m_Reporters, 6);
    delete idle->m_pTask;
    // The pointer is cleared because the dispatch looks at it and has to build a new task when it
    // is null.
    idle->m_pTask = nullptr;
    CCrimeEvent* one = Event(25, 0);
    CCrimeEvent* two = Event(26, 0);
    e->ConsiderCrimeEvent(one);
    e->ConsiderCrimeEvent(two);
    e->m_TickPhase = 0;
    e->Tick();
    EXPECT_EQ(e->m_Stories.m_Count, 0);
    EXPECT_EQ(back->m_StorySite, two->m_Pos) << "priority 2 before 3";
    EXPECT_EQ(idle->m_StorySite, one->m_Pos) << "a reporter without a task is free";
    ASSERT_NE(idle->m_pTask, nullptr);
}

TEST_F(NewspaperEditorTest, AfterTheWeekAShotEditorStandsAtItsOfficeWithEightReportersAndNoStories) {
    CNewspaperEditor* e = Editor();
    CCrimeEvent* unserved = Event(25, 0);
    e->ConsiderCrimeEvent(unserved);
    CReporter* dead = ListAt(e->m_Reporters, 2);
    CReporter* busy = ListAt(e->m_Reporters, 3);
    // Gives him a journey under way, which the new week has to cancel along with his steps.
    busy->CoverStory(StreetOfPiece(2));
    dead->SetStatus(kDead);
    e->SetPosition(StreetOfPiece(2));
    e->SetStatus(kDead);  // the editor was shot
    // A dead editor is not queued for deletion, because the new week brings the same object back
    // to life.
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, e), 0);

    e->NewWeek();
    EXPECT_EQ(e->GetStatus(), uint32_t(kAlive));
    EXPECT_EQ(e->m_Pos, m_Home);
    EXPECT_EQ(e->m_Stories.m_Count, 0);
    EXPECT_NE(unserved->m_StatusWord & 0x80, 0u) << "the event stays covered";
    ASSERT_EQ(e->m_Reporters.m_Count, 8);
    EXPECT_EQ(ListContains(e->m_Reporters, dead), 0) << "the dead reporter was replaced";
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, dead), 1) << "queued once, by leaving the staff";
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, e), 0);
    for (CReporter* r : e->m_Reporters) {
        EXPECT_EQ(r->GetStatus(), uint32_t(kAlive));
        EXPECT_EQ(r->m_pEditor, e);
        EXPECT_EQ(r->m_Pos, m_Home);
        ASSERT_NE(r->m_pTask, nullptr);
        // Each reporter has a task but no steps, so all of them are free for the first dispatch of
        // the week.
        EXPECT_EQ(r->m_pTask->m_Steps.GetCount(), 0);
    }
}

TEST_F(NewspaperEditorTest, AReporterWithoutAWayToItsStoryDiesAndIsReplacedAtTheWeekEnd) {
    CNewspaperEditor* e = Editor();
    CReporter* r = ListAt(e->m_Reporters, 0);
    // Changing the cells where the tram columns meet the river row takes away the crossings, so no
    // route can join the two banks.
    for (int col : streetmap::kTramColumns) m_City->GetCell(col, streetmap::kRiverRow)->m_Type = 20;
    r->SetPosition(At(22, 60));
    r->CoverStory(At(22, 100));  // across a river without bridges
    EXPECT_EQ(r->GetStatus(), uint32_t(kDying));
    // He loses his editor pointer as soon as he starts dying, but he stays in the editor's list
    // until the week ends.
    EXPECT_EQ(r->m_pEditor, nullptr);
    // The limit of 200 ticks keeps the test from hanging if he does not finish dying.
    for (int i = 0; i < 200 && r->GetStatus() != kDead; ++i) r->Tick();
    ASSERT_EQ(r->GetStatus(), uint32_t(kDead));
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, r), 0) << "its editor's staff still owns it";
    e->NewWeek();
    EXPECT_EQ(ListContains(e->m_Reporters, r), 0);
    EXPECT_EQ(e->m_Reporters.m_Count, 8);
}

TEST_F(NewspaperEditorTest, TheSavedFormCarriesStaffBeatOfficeAndStoriesWhoseEventsResolve) {
    CNewspaperEditor* e = Editor();
    e->CoverQuarter(2);
    // The block of m_Home is added because it need not lie in quarter 2, and the events below are
    // taken only if it is in the beat.
    e->m_Beat.SetBit(m_Home.m_X / 5, m_Home.m_Y / 5);
    e->m_GangCounters[1] = 3;
    CCrimeEvent* police = Event(25, 0);
    CCrimeEvent* fbi = m_City->m_pFbiHead->CreateCrimeEvent(45);
    // Kind 45 makes news only in state 4, whichever office the event comes from.
    fbi->m_StatusWord = 4;
    fbi->m_Pos = m_Home;
    CCrimeEvent* gone = Event(26, 0);
    for (CCrimeEvent* ev : {police, fbi, gone}) e->ConsiderCrimeEvent(ev);

    CBuffer s, refs, base;
    ASSERT_EQ(e->Save(s), 1);
    ASSERT_EQ(e->SaveRefs(refs), 1);
    e->CPerson::Save(base);
    std::vector<uint8_t> bytes = BytesOf(s);
    size_t at = BytesOf(base).size();
    CBuffer beat;
    e->m_Beat.Save(&beat);
    const std::vector<uint8_t> beatBytes = BytesOf(beat);
    ASSERT_GT(bytes.size(), at + beatBytes.size() + 10);
    EXPECT_TRUE(std::equal(beatBytes.begin(), beatBytes.end(), bytes.begin() + static_cast<long>(at)));
    at += beatBytes.size();
    // After the beat come ten bytes: six for the office position, then the number of reporters in
    // four, lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 10)),
              (std::vector<uint8_t>{static_cast<uint8_t>(m_Home.m_X), static_cast<uint8_t>(m_Home.m_X >> 8),
                                    static_cast<uint8_t>(m_Home.m_Y), static_cast<uint8_t>(m_Home.m_Y >> 8),
                                    static_cast<uint8_t>(m_Home.m_SubX), static_cast<uint8_t>(m_Home.m_SubY), 8, 0,
                                    0, 0}));
    // The record ends with one counter byte for each gang; only that of gang 1 was set.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0, 3, 0, 0}));
    const std::vector<uint8_t> refBytes = BytesOf(refs);
    // Each story is saved as two words, the source, 1 for the FBI and 0 for the police, and the
    // event's id. They keep the order of urgency: kind 45 has priority 0, kind 26 has 2 and kind
    // 25 has 3.
    const std::vector<uint8_t> storyTail = {3, 0, 0, 0,  // three stories, FBI's first
                                            1, 0, 0, 0, static_cast<uint8_t>(fbi->m_Id), 0, 0, 0,
                                            0, 0, 0, 0, static_cast<uint8_t>(gone->m_Id), 0, 0, 0,
                                            0, 0, 0, 0, static_cast<uint8_t>(police->m_Id), 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(refBytes.end() - static_cast<long>(storyTail.size()), refBytes.end()), storyTail);

    // Once taken off the chief's list, the event can no longer be found by its id. From here on
    // the test owns it and deletes it further down.
    m_City->m_pPoliceChief->m_CrimeEvents.Remove(gone);
    auto* back = new CNewspaperEditor;
    m_City->m_Editors.AddUnique(back);
    s.Seek(0);
    refs.Seek(0);
    ASSERT_EQ(back->Load(s), 1);
    // The references come second: Load has to rebuild the reporters before their links and the
    // stories can be restored.
    ASSERT_EQ(back->LoadRefs(refs), 1);
    EXPECT_EQ(back->m_Office, m_Home);
    EXPECT_TRUE(back->m_Beat == e->m_Beat);
    EXPECT_EQ(back->m_GangCounters[1], 3);
    ASSERT_EQ(back->m_Reporters.m_Count, 8);
    for (CReporter* r : back->m_Reporters) EXPECT_EQ(r->m_pEditor, e) << "the ids name the saved editor";
    ASSERT_EQ(back->m_Stories.m_Count, 2) << "the story whose event is gone is dropped";
    EXPECT_EQ(ListAt(back->m_Stories, 0), fbi);
    EXPECT_EQ(ListAt(back->m_Stories, 1), police);
    delete gone;

    // A reporter count beyond what the stream holds fails before anything is built.
    bytes[at + 6] = 0xFF;
    bytes[at + 9] = 0x7F;
    CBuffer bad;
    bad.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CNewspaperEditor strange;
    EXPECT_EQ(strange.Load(bad), 0);
    EXPECT_EQ(strange.m_Reporters.m_Count, 0);
    strange.RemoveFromTile();
}

}  // namespace
