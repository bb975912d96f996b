// The review pages of the lieutenants screen and the lawyer's crimes and witnesses pages: the
// cursors stepping across empty order groups, departures, order events with their spots and
// takings, repeating an event's order, the captives' sub-lists, the order detail box by
// command, empty views, and last week's crimes by category.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gang/lieutenant.h"
#include "law/lawyer.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "mapview/location_description.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "screen_fixture.h"
#include "screens/lawyer_pages.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"

namespace {

// Builds a small world by hand, opens a review view or a lawyer's page on the screen and reads
// back what it left: text lines, button bytes and marked map squares. The fixture's own report is
// lent through g_pLastWeekReport, so events and departures go into it before a view is opened and
// counts them. The step calls then move the cursors in m_Review and rewrite the same detail lines,
// so each check holds for the latest step. The enumerators index the button bytes, where 0 is a
// button that can be pressed and 2 a disabled one.
enum { kPrevItem, kNextItem, kGoTo, kPrevSpot, kNextSpot, kRepeat };

class ReviewPages : public ScreenPages {
protected:
    // The three name lists run in parallel and Name() takes one index into each, so index 1 gives
    // Bugs Moran, "Bugsy". The base goes first, since the world is filled after it.
    void SetUp() override {
        ScreenPages::SetUp();
        m_world.Names({"Al", "Bugs", "Dutch", "Lucky"}, {"Capone", "Moran", "Schultz", "Luciano"},
                      {"Scarface", "Bugsy", "Dutchman", "Charlie"});
        g_pLastWeekReport = &m_report;
    }
    // The report is a member of the fixture and dies with it, while the global pointer lives on
    // into the next test, so it has to be cleared here.
    void TearDown() override {
        m_world.leader.m_pLawyer = nullptr;
        g_pLastWeekReport = nullptr;
        ScreenPages::TearDown();
    }
    // Makes a member of gang 0 whose first name, surname and nickname share one index. The gang is
    // written twice, into the flags and through SetGang, and both must agree for him to count as
    // one of the player's own.
    CGangMember* Member(int id, int name) {
        CGangMember* m = m_world.Name(m_world.Member(id), name, name, name);
        m->m_dwMemberFlags.m_nMemberGang = 0;
        m->SetGang(0);
        return m;
    }
    // Replaces one of the report's texts. The slot owns a string made with new[], so the old one
    // is released the same way and the copy gets one byte more for its terminating zero. This name
    // hides the base's Text, which is why the two readers below call it with its class name.
    void Text(int i, const char* text) {
        delete[] m_report.m_apszTexts[i];
        m_report.m_apszTexts[i] = new char[std::strlen(text) + 1];
        std::strcpy(m_report.m_apszTexts[i], text);
    }
    // The review views write into the lawyer pages' detail labels, so one reader serves both kinds
    // of page, and opening one overwrites what the other had shown.
    std::string Line(int i) { return ScreenPages::Text(m_screen->m_LawyerPages.m_apDetail[i]); }
    /// Member 1's smashing event with two spots, the homes of members 2 (20, 21) and 3 (40, 41),
    /// then one more event of his with that order and no spots; member 2 is returned.
    CGangMember* SmashWithTwoSpotsThen(COrder* next) {
        CGangMember* m = Member(1, 1);
        CGangMember* a = Member(2, 2);
        CGangMember* b = Member(3, 3);
        a->m_HomeX = 20, a->m_HomeY = 21;
        b->m_HomeX = 40, b->m_HomeY = 41;
        CList<CPerson> party;
        party.AddUnique(a);
        party.AddUnique(b);
        COrder smash(0, 1);
        smash.m_Type = 27;
        m_report.AddOrderEvent(&smash, 3, m, &party);
        // A type 21 order is entered with result 1, which its page shows as a success with
        // takings, and other types with 3. The null party is what leaves this event without spots.
        m_report.AddOrderEvent(next, next->m_Type == 21 ? 1 : 3, m, nullptr);
        party.RemoveAll();
        return a;
    }
    // Spots and a captive's sub-list have no labels of their own: they appear in the defendant,
    // judge and attorney labels, read here from top to bottom as 0 to 2.
    std::string Column2(int i) {
        const CLawyerPages& l = m_screen->m_LawyerPages;
        const CTextLabel* lines[3] = {l.m_pDefendant, l.m_pJudge, l.m_pAttorney};
        return ScreenPages::Text(lines[i]);
    }
    const uint8_t* Buttons() const { return m_screen->m_abDetailStates; }

    CLastWeekReport m_report;
};

// The lieutenant stands in roster slot 2 and the lawyer's orders come last, so the cursor as
// (group, index) goes (2,0), (2,1), (9,0) and back the same way. A step that finds nothing further
// returns 0 and leaves the cursor where it was.
TEST_F(ReviewPages, OrdersStepAcrossEmptyGroupsAndStopAtBothEnds) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 0, 0, 0);
    COrder buy;
    buy.m_Type = 6;  // buy premises
    // Despite its name this field carries the order's amount: for a purchase the page prints it as
    // the price, so 500 becomes "Cost $500".
    buy.m_nSeenBy = 500;
    COrder assault;
    assault.m_Type = 24;
    l->AddOrder(buy, nullptr);
    l->AddOrder(assault, nullptr);
    m_screen->m_Roster[2].m_pLieutenant = l;
    auto* lawyer = m_world.Make<CLawyer>(27, 20);
    m_world.leader.m_pLawyer = lawyer;
    COrder police;
    police.m_Type = 38;
    lawyer->AddOrder(police);

    // Opening the view counts the orders, two of the lieutenant's and one of the lawyer's, and
    // puts the cursor on the first group that has some. Orders have to be in place before this
    // call.
    m_screen->OpenInformation(0);
    const CReviewPages& v = m_screen->m_Review;
    EXPECT_EQ(v.m_nOrderTotal, 3);
    EXPECT_EQ(v.m_nOrderGroup, 2);
    EXPECT_EQ(Buttons()[kPrevItem], 2);
    EXPECT_EQ(Buttons()[kNextItem], 0);
    EXPECT_EQ(Buttons()[kGoTo], 0);
    EXPECT_EQ(Buttons()[kRepeat], 2);
    EXPECT_EQ(Line(0), "Al Capone") << "the lieutenant does a team order given to nobody";
    EXPECT_EQ(Line(1), "Order: Buy premises");
    EXPECT_EQ(Line(2), "Cost $500");

    EXPECT_EQ(m_screen->ReviewNext(), 1);
    EXPECT_EQ(v.m_nOrderIndex, 1);
    EXPECT_EQ(Line(1), "Order: Assault");
    EXPECT_EQ(m_screen->ReviewNext(), 1) << "over the empty groups 3 to 8";
    EXPECT_EQ(v.m_nOrderGroup, 9);
    EXPECT_EQ(v.m_nOrderIndex, 0);
    EXPECT_EQ(Line(1), "Order: Employ police");
    EXPECT_EQ(Buttons()[kNextItem], 2);
    EXPECT_EQ(Buttons()[kPrevItem], 0);
    EXPECT_EQ(m_screen->ReviewNext(), 0);
    EXPECT_EQ(v.m_nOrderGroup, 9);

    EXPECT_EQ(m_screen->ReviewPrev(), 1);
    EXPECT_EQ(v.m_nOrderGroup, 2);
    EXPECT_EQ(v.m_nOrderIndex, 1) << "back to the last order of group 2";
    EXPECT_EQ(m_screen->ReviewPrev(), 1);
    EXPECT_EQ(m_screen->ReviewPrev(), 0);
    EXPECT_EQ(Buttons()[kPrevItem], 2);

    // An order removed since the count reads as an empty record.
    m_screen->m_Review.m_nOrderIndex = 5;
    // Group 2 holds two orders, so index 5 lies past its end. The answer is a blank record and not
    // null, and its type 0 is also the type of a real Go to order, so the type alone does not tell
    // a caller that the order is gone.
    const COrder* empty = m_screen->GetCurrentOrder();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_Type, 0);
    m_screen->m_Review.m_nOrderGroup = 10;
    EXPECT_EQ(m_screen->GetCurrentOrder(), nullptr) << "past the last group";
    m_screen->m_Roster[2].m_pLieutenant = nullptr;
}

// The cursors are set by hand here, with no view opened. The rows of the table form one walk: each
// starts where the row before left the cursor, so a row cannot be moved or dropped without
// changing the ones after it.
TEST_F(ReviewPages, EachCursorStepsOnlyWhileAnItemLiesBeyondIt) {
    CGameScreen* s = m_screen;
    CReviewPages& v = s->m_Review;
    std::fill(std::begin(v.m_anOrderCounts), std::end(v.m_anOrderCounts), 0);
    v.m_anOrderCounts[2] = 2;
    v.m_anOrderCounts[9] = 1;
    v.m_nOrderGroup = 2;
    v.m_nOrderIndex = 0;
    v.m_nTargetCount = 2;
    v.m_nTargetCursor = 0;
    // Two targets, of which the first has two entries and the second none. The entry cursors form
    // a parallel list with one place for each target, so both lists must keep the same length.
    v.m_TargetEntries.assign(2, {});
    v.m_TargetEntries[0].resize(2);
    v.m_TargetEntryCursors.assign(2, 0);
    using Member = int (CGameScreen::*)();
    // One row names a step, the two tests that go with its cursor, what the step returns, and the
    // position and answers expected after it.
    struct Step {
        const char* name;
        Member move, hasNext, hasPrev;
        int moved;
        std::pair<int32_t, int32_t> cursor;  // where the cursor stands after the step
        int next, prev;                      // what the tests answer there
        std::function<std::pair<int32_t, int32_t>()> at;
    };
    // Both lambdas read the cursors again at each call, so the same function serves before and
    // after the tests run. The second reads the entry cursor of target 0 even while the target
    // cursor stands on 1.
    auto order = [&] { return std::pair{v.m_nOrderGroup, v.m_nOrderIndex}; };
    auto target = [&] { return std::pair{v.m_nTargetCursor, v.m_TargetEntryCursors[0]}; };
    using S = CGameScreen;
    const Step steps[] = {
        {"no order before the first", &S::PrevOrderItem, &S::HasNextOrderItem, &S::HasPrevOrderItem, 0, {2, 0}, 1, 0, order},
        {"within group 2", &S::NextOrderItem, &S::HasNextOrderItem, &S::HasPrevOrderItem, 1, {2, 1}, 1, 1, order},
        {"over groups 3 to 8", &S::NextOrderItem, &S::HasNextOrderItem, &S::HasPrevOrderItem, 1, {9, 0}, 0, 1, order},
        {"none after the last", &S::NextOrderItem, &S::HasNextOrderItem, &S::HasPrevOrderItem, 0, {9, 0}, 0, 1, order},
        {"back to group 2's last", &S::PrevOrderItem, &S::HasNextOrderItem, &S::HasPrevOrderItem, 1, {2, 1}, 1, 1, order},
        {"the second target", &S::NextTargetItem, &S::HasNextTargetItem, &S::HasPrevTargetItem, 1, {1, 0}, 0, 1, target},
        {"no third", &S::NextTargetItem, &S::HasNextTargetItem, &S::HasPrevTargetItem, 0, {1, 0}, 0, 1, target},
        {"the first again", &S::PrevTargetItem, &S::HasNextTargetItem, &S::HasPrevTargetItem, 1, {0, 0}, 1, 0, target},
        {"its second entry", &S::NextTargetEntry, &S::HasNextTargetEntry, &S::HasPrevTargetEntry, 1, {0, 1}, 0, 1, target},
        {"no third entry", &S::NextTargetEntry, &S::HasNextTargetEntry, &S::HasPrevTargetEntry, 0, {0, 1}, 0, 1, target},
        {"its first entry", &S::PrevTargetEntry, &S::HasNextTargetEntry, &S::HasPrevTargetEntry, 1, {0, 0}, 1, 0, target},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ((s->*step.move)(), step.moved);
        EXPECT_EQ(step.at(), step.cursor);
        // The tests answer whether the same step would move, and move nothing.
        EXPECT_EQ((s->*step.hasNext)(), step.next);
        EXPECT_EQ((s->*step.hasPrev)(), step.prev);
        EXPECT_EQ(step.at(), step.cursor);
    }
    // Without a report the report's lists never step.
    v.m_nEventCount = 3;
    // The count of three would allow a step from 0, so the refusals below can come only from the
    // absent report.
    v.m_nEventCursor = 0;
    g_pLastWeekReport = nullptr;
    EXPECT_EQ(s->HasNextEventItem(), 0);
    EXPECT_EQ(s->NextEventItem(), 0);
    EXPECT_EQ(v.m_nEventCursor, 0);
}

// An empty report and no report at all must look the same in the five views. The two spot buttons
// are left out of the button check; that nothing steps is checked through the return values.
TEST_F(ReviewPages, EveryEmptyViewShowsBlankLinesAndDisabledButtons) {
    for (bool report : {true, false}) {
        g_pLastWeekReport = report ? &m_report : nullptr;
        for (int view = 0; view < 5; ++view) {
            m_screen->OpenInformation(view);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(Line(i), "") << view << " line " << i;
            for (int b : {kPrevItem, kNextItem, kGoTo, kRepeat}) EXPECT_EQ(Buttons()[b], 2) << view << " button " << b;
            EXPECT_EQ(m_screen->ReviewNext(), 0) << view;
            EXPECT_EQ(m_screen->ReviewPrev(), 0) << view;
            EXPECT_EQ(m_screen->ReviewNextSpot(), 0) << view;
        }
    }
}

// The person's status decides the wording: kDead reads as dead, while the second man, whose status
// the test leaves alone, reads as deserted. The entries come in the order they were added.
TEST_F(ReviewPages, DeparturesReadDeadOrDeserted) {
    CGangMember* dead = Member(1, 1);
    dead->SetStatus(kDead);
    dead->m_Pos.m_X = 12;
    dead->m_Pos.m_Y = 7;
    CGangMember* deserter = Member(2, 2);
    m_report.AddDeparted(dead);
    m_report.AddDeparted(deserter);

    m_screen->OpenInformation(2);
    EXPECT_EQ(m_screen->m_Review.m_anDepartureCounts[0], 2);
    EXPECT_EQ(Line(0), "Bugs");
    EXPECT_EQ(Line(1), "\"Bugsy\"");
    EXPECT_EQ(Line(2), "Moran");
    EXPECT_EQ(Line(3), "(DEAD)");
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(12, 7), 1) << "where he was last seen";
    // These bytes choose the gang whose departures are shown. Both men belong to gang 0, so its
    // button is enabled and the other three are disabled.
    EXPECT_EQ(m_screen->m_abPopupStates[0][0], 0);
    for (int g = 1; g < 4; ++g) EXPECT_EQ(m_screen->m_abPopupStates[0][g], 2) << "gang " << g << " has none";

    EXPECT_EQ(m_screen->ReviewNext(), 1);
    EXPECT_EQ(Line(0), "Dutch");
    EXPECT_EQ(Line(3), "(DESERTED)");
    EXPECT_EQ(Buttons()[kNextItem], 2);
    EXPECT_EQ(m_screen->ReviewNext(), 0);
}

// The text is far longer than the 117 characters that three lines of 39 can hold, so it has to be
// both wrapped and cut short. The smashing event comes first, with two spots, and the raid second,
// with none.
TEST_F(ReviewPages, AnEventsSpotsStepOnTheMapWithADescriptionOfThreeLinesAtMost) {
    Text(3, "The boys were seen by half the street and the cops came running from every corner of the "
            "block before anybody could get away with the takings, and the rest is better left unsaid");
    COrder raid(0, 1);
    raid.m_Type = 21;
    // For a raid the same amount field holds the takings, printed with a thousands separator: 1234
    // becomes "$1,234 taken".
    raid.m_nSeenBy = 1234;
    SmashWithTwoSpotsThen(&raid);

    m_screen->OpenInformation(1);
    EXPECT_EQ(m_screen->m_Review.m_nEventCount, 2);
    EXPECT_EQ(m_screen->m_Review.m_nSpotCount, 2);
    EXPECT_EQ(m_screen->m_bCourtView, 1) << "the spots' column";
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(20, 21), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Column2(i).empty()) << i;
        EXPECT_LE(Column2(i).size(), 39u) << i;
    }
    EXPECT_EQ(Buttons()[kPrevSpot], 2);
    EXPECT_EQ(Buttons()[kNextSpot], 0);
    EXPECT_EQ(m_screen->ReviewNextSpot(), 1);
    // The grid holds the current spot alone: a step marks the new one at (40, 41) and must clear
    // the old one at (20, 21).
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(40, 41), 1);
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(20, 21), 0);
    EXPECT_EQ(Buttons()[kNextSpot], 2);
    EXPECT_EQ(m_screen->ReviewNextSpot(), 0);

    // A successful raid shows what it took.
    EXPECT_EQ(m_screen->ReviewNext(), 1);
    EXPECT_EQ(Line(3), "$1,234 taken");
    EXPECT_EQ(m_screen->m_bCourtView, 0);
    EXPECT_EQ(Buttons()[kRepeat], 2) << "a success is not repeated";
    EXPECT_EQ(Buttons()[kGoTo], 2);
}

TEST_F(ReviewPages, ADepartedPersonOutsideTheGangsHasHisSurnameMovedUp) {
    CGangMember* deserter = Member(1, 1);
    m_report.AddDeparted(deserter);
    m_screen->OpenInformation(2);
    ASSERT_EQ(m_screen->m_Review.m_anDepartureCounts[0], 1);
    EXPECT_EQ(Line(1), "\"Bugsy\"");
    EXPECT_EQ(Line(2), "Moran");

    // The same entry naming someone who is not a gang member.
    CEntity* civilian = m_world.Name(m_world.Make<CGangMember>(20, 9), 2, 2, 2);
    m_report.GetHead()->m_pObject = civilian;
    m_screen->ShowDeparturePage();
    EXPECT_EQ(Line(0), "Dutch");
    EXPECT_EQ(Line(1), "Schultz") << "the surname in the nickname's line";
    EXPECT_EQ(Line(2), "");
    EXPECT_EQ(Line(3), "(DESERTED)");
    m_report.GetHead()->m_pObject = deserter;
}

TEST_F(ReviewPages, AnEventsSpotsMarkTheirBlocksAndTilesAndKeepTheSpotIndex) {
    m_world.world.CreateCells();
    // Puts a municipal tile in place of whatever the cell holds. A block is five tiles on a side,
    // so (43, 44) falls in block (8, 8) at place (3, 4), and (40, 41) in the same block at (0, 1).
    // The slot is taken by reference, so the new tile lands in the cell itself.
    auto put = [&](int x, int y) {
        CMapTile*& slot = m_world.world.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = new CMunicipalBuilding;
        slot->m_X = static_cast<uint8_t>(x);
        slot->m_Y = static_cast<uint8_t>(y);
        slot->m_Kind = kTileMunicipal;
    };
    // A municipal building over two tiles of block (8, 8).
    put(40, 41);
    put(43, 44);
    COrder lone(0, 1);
    lone.m_Type = 24;
    CGangMember* a = SmashWithTwoSpotsThen(&lone);
    m_report.AddDeparted(a);

    // The event functions read the entry the report itself stands on, so the page has to be
    // selected and its first entry taken before they are called.
    m_report.SelectPage(0);
    m_report.First();
    EXPECT_EQ(m_screen->GetEventRecord(), m_report.GetHead()->m_pOrder.get());
    ASSERT_NE(m_screen->GetEventPerson(), nullptr);
    EXPECT_EQ(m_screen->GetEventPerson()->m_Id, 1);
    // A spot index left from an event with more spots must not survive the change: selecting the
    // event's spots sets it back to 0.
    m_screen->m_Review.m_nSpotIndex = 5;
    EXPECT_EQ(m_screen->SelectEventSpots(), 1);
    EXPECT_EQ(m_screen->m_Review.m_nSpotCount, 2);
    EXPECT_EQ(m_screen->m_Review.m_nSpotIndex, 0);

    // The marking walks through the event's spots with this same index, so it is set to 1
    // beforehand to prove that it is put back afterwards.
    m_report.SetParticipantIndex(1);
    CBitGrid blocks(40, 32);
    // A bit set in advance shows that the grid is emptied before it is marked: the count below is
    // 2, the blocks of the two spots, and not 3.
    blocks.SetBit(0, 0);
    m_screen->MarkEventBlocks(blocks);
    EXPECT_EQ(blocks.CountSet(), 2);
    EXPECT_EQ(blocks.TestBit(4, 4), 1);
    EXPECT_EQ(blocks.TestBit(8, 8), 1);
    EXPECT_EQ(m_report.m_nParticipant, 1) << "the report's spot index kept";

    CBitGrid tiles(200, 160);
    tiles.SetBit(0, 0);
    m_screen->MarkEventTiles(tiles);
    // Two spots give three tiles: the first stands on a plain tile and marks itself, while the
    // second lies on the building and marks both of its tiles.
    EXPECT_EQ(tiles.CountSet(), 3);
    EXPECT_EQ(tiles.TestBit(20, 21), 1) << "a spot on a plain tile";
    EXPECT_EQ(tiles.TestBit(40, 41), 1);
    EXPECT_EQ(tiles.TestBit(43, 44), 1) << "the rest of the building";
    EXPECT_EQ(m_report.m_nParticipant, 1);

    // Neither an event without spots nor a departure selects any.
    struct Case {
        const char* what;
        int page;
        int steps;
    };
    for (const Case& c : {Case{"no spots", 0, 1}, Case{"a departure", 1, 0}}) {
        m_report.SelectPage(c.page);
        m_report.First();
        for (int i = 0; i < c.steps; ++i) m_report.Next();
        // The 7 is a marker to show that a refusal leaves the count alone. A caller must therefore
        // go by the returned 0, since the count may still belong to an earlier event.
        m_screen->m_Review.m_nSpotCount = 7;
        EXPECT_EQ(m_screen->SelectEventSpots(), 0) << c.what;
        EXPECT_EQ(m_screen->m_Review.m_nSpotCount, 7) << c.what;
        m_screen->MarkEventBlocks(blocks);
        EXPECT_EQ(blocks.IsEmpty(), 1) << c.what;
    }
}

TEST_F(ReviewPages, RepeatingAnEventsOrderSendsAFreshCopy) {
    CGangMember* m = Member(1, 1);
    CGangMember* victim = Member(2, 2);
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 0, 0, 0);
    COrder assault(0, 1);
    assault.m_Type = 24;
    assault.m_pTarget = victim;
    // Bit 0 says that the order may be repeated and the shifted bits hold its stage. Both are set,
    // along with a bit of the area, so that finding them cleared in the copy proves something.
    assault.m_Flags = 1u | (7u << ORDER_STAGE_SHIFT);
    assault.m_AreaB = CBitGrid(8, 8);
    assault.m_AreaB.SetBit(1, 1);
    // A record's people byte is its kind's report code: one man, whom the lieutenant's week has.
    m_world.world.m_CrimeKinds[24].m_bReportCode = 1;
    m_report.AddOrderEvent(&assault, 3, m, nullptr);
    // A reference to the record inside the report, so changes to its flags below are seen by the
    // screen, and the screen's own change to them is seen here.
    COrder& kept = *m_report.GetHead()->m_pOrder;

    struct Case {
        const char* what;
        uint32_t flags;
        bool dead, lieutenant;
        int expected;
    };
    // The first row meets the conditions and each later row breaks just one of them, so a refusal
    // can be traced to its cause.
    const Case cases[] = {
        {"repeatable", 1, false, true, 1},
        {"flag bit 0 clear", 0, false, true, 0},
        {"the target is dead", 1, true, true, 0},
        {"no lieutenant selected", 1, false, false, 0},
    };
    for (const Case& c : cases) {
        kept.m_Flags = c.flags | (7u << ORDER_STAGE_SHIFT);
        victim->SetStatus(c.dead ? kDead : kAlive);
        m_screen->m_Roster[0].m_pLieutenant = c.lieutenant ? l : nullptr;
        m_screen->m_nLeftSlot = 0;
        // The button byte is worked out when the view is drawn, so the view is opened again for
        // each case after its flags, target and roster slot are set.
        m_screen->OpenInformation(1);
        EXPECT_EQ(m_screen->CanRepeatEventOrder(), c.expected) << c.what;
        EXPECT_EQ(Buttons()[kRepeat], c.expected ? 0 : 2) << c.what;
    }
    m_screen->m_Roster[0].m_pLieutenant = l;
    kept.m_Flags = 1u | (7u << ORDER_STAGE_SHIFT);
    victim->SetStatus(kAlive);
    m_screen->OpenInformation(1);
    EXPECT_EQ(m_screen->RepeatEventOrder(), 1);
    const COrder* pending = m_screen->m_pPendingOrder;
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->m_Type, 24);
    EXPECT_EQ(pending->GetStage(), 0) << "the progress bits cleared";
    EXPECT_EQ(pending->m_Flags & 1u, 0u);
    EXPECT_EQ(pending->m_AreaB.IsEmpty(), 1);
    EXPECT_EQ(pending->m_pTarget, victim) << "the target found again by its id";
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nCarrierClass, 1) << "a lieutenant's order";
    // The issued order spends the report line: it cannot order a second time.
    EXPECT_EQ(kept.m_Flags & 1u, 0u);
    EXPECT_EQ(Buttons()[kRepeat], 2);
    EXPECT_EQ(m_screen->CanRepeatEventOrder(), 0);
    m_screen->m_Roster[0].m_pLieutenant = nullptr;
}

// The trackers are shown in the order they were added, the killed captive first. His four actions
// are disabled, while the living one who has talked loses only the second. Command 743 then opens
// his sub-list, one associate and one place, two entries in all.
TEST_F(ReviewPages, ACaptivesFateDisablesTheActionsAndHisSubListIsBuiltOnce) {
    CGangMember* held = Member(1, 1);
    CGangMember* friendOf = Member(2, 2);
    auto* killed = new CTargetTracker;
    killed->m_pTarget = Member(3, 3);
    killed->m_bState = 2;
    auto* talked = new CTargetTracker;
    talked->m_pTarget = held;
    talked->m_bTalked = 1;
    talked->m_Associates.AddUnique(friendOf);
    talked->m_Places.AddUnique(new CMapPos(30, 31, 0, 0));
    m_world.leader.m_Trackers.AddUnique(killed);
    m_world.leader.m_Trackers.AddUnique(talked);

    m_screen->OpenInformation(4);
    EXPECT_EQ(Line(3), "(Killed)");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_screen->m_abPopupStates[0][i], 2) << i;
    EXPECT_EQ(m_screen->ReviewNext(), 1);
    EXPECT_EQ(Line(0), "Bugs");
    EXPECT_EQ(Line(3), "");
    EXPECT_EQ(m_screen->m_abPopupStates[0][0], 0);
    EXPECT_EQ(m_screen->m_abPopupStates[0][1], 2) << "he talked already";

    m_screen->StepInformation(743);
    const CReviewPages& v = m_screen->m_Review;
    ASSERT_EQ(v.m_TargetEntries[1].size(), 2u);
    EXPECT_EQ(Column2(0), "Dutch") << "his associate first";
    EXPECT_EQ(m_screen->m_abPopupStates[0][0], 2);
    EXPECT_EQ(m_screen->ReviewNextSpot(), 1);
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(30, 31), 1) << "then his places";
    // A second build must not append the same associate and place again, which would make four
    // entries of two.
    m_screen->BuildTargetEntries();
    EXPECT_EQ(v.m_TargetEntries[1].size(), 2u) << "built once";
    // Stepping away and back keeps the sub-list.
    EXPECT_EQ(m_screen->ReviewPrev(), 1);
    EXPECT_EQ(m_screen->ReviewNext(), 1);
    EXPECT_EQ(m_screen->m_bCourtView, 1);
    EXPECT_EQ(v.m_TargetEntries[1].size(), 2u);
    // The trackers were made with new and handed to the leader's list, so they are deleted along
    // with it.
    m_world.leader.m_Trackers.DeleteAll();
}

TEST_F(ReviewPages, TheOrderDetailBoxWritesEachCommandsLines) {
    CGangMember* worker = Member(1, 0);
    CGangMember* target = Member(2, 1);
    // The amount means something different for each command: a price for buying, the sum offered
    // for a bribe, a level for protection, where 3 reads as High. Lines that have nothing to say
    // must come out empty and not keep the text of the case before.
    struct Case {
        int type;
        int32_t amount;
        bool person;
        const char* line2;
        const char* line3;
        const char* line4;
    };
    const Case cases[] = {
        {6, 700, false, "Order: Buy premises", "Cost $700", ""},
        {17, 90, true, "Order: Bribe", "Bugs Moran", "With $90"},
        {24, 0, true, "Order: Assault", "Bugs Moran", ""},
        {5, 3, false, "Order: Adjust protection", "Level: High", ""},
        {31, 0, false, "Order: Export", "", ""},
    };
    for (const Case& c : cases) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(c.type);
        o.m_nSeenBy = c.amount;
        o.m_pTarget = c.person ? target : nullptr;
        m_screen->ShowOrderDetail(worker, &o);
        EXPECT_EQ(Line(0), "Al Capone") << c.type;
        EXPECT_EQ(Line(1), c.line2) << c.type;
        EXPECT_EQ(Line(2), c.line3) << c.type;
        EXPECT_EQ(Line(3), c.line4) << c.type;
        EXPECT_EQ(Line(4), "") << c.type;
    }
    // A Go to's line names its place.
    city& c = *g_pCity;
    if (!c.m_ppCells) c.CreateCells();
    const auto named = [](const std::string& n) {
        char* p = new char[n.size() + 1];
        std::memcpy(p, n.c_str(), n.size() + 1);
        return p;
    };
    if (!c.m_HorzStreetNames[0]) {
        for (char*& n : c.m_HorzStreetNames) n = named("Elm Street");
        for (char*& n : c.m_VertStreetNames) n = named("Fifth Avenue");
    }
    COrder go;
    go.m_Type = 0;
    go.m_TargetPos.m_X = 12;
    go.m_TargetPos.m_Y = 5;
    char place[200] = {};
    // The expected text is taken from the describing function itself, so the test does not depend
    // on the street names. The check for a leading "On " has to pass first, because the comparison
    // skips exactly those three characters.
    ASSERT_NE(DescribeLocation(12, 5, place, sizeof place), nullptr);
    ASSERT_EQ(std::string(place).rfind("On ", 0), 0u) << place;
    m_screen->ShowOrderDetail(worker, &go);
    EXPECT_EQ(Line(1), "Order: Go to");
    EXPECT_EQ(Line(2), std::string("Go to ") + (place + 3)) << "its leading \"On\" dropped";
    m_screen->ShowOrderDetail(worker, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Line(i), "") << "no order, no lines";
}

// The risk printed comes from the order's priority: 2 reads as Poor, 5 as Fair and 9 as High. The
// fourth event, of another type, must stay out of category 1, whose count is 3.
TEST_F(ReviewPages, LastWeeksCrimesComeByCategoryWithTheirRisk) {
    CGangMember* m = Member(1, 1);
    for (int risk : {2, 5, 9}) {
        COrder extort(0, 1);
        extort.m_Type = 18;
        extort.m_Priority = static_cast<uint8_t>(risk);
        m_report.AddOrderEvent(&extort, 3, m, nullptr);
    }
    COrder torch(0, 1);
    torch.m_Type = 28;
    m_report.AddOrderEvent(&torch, 3, m, nullptr);
    CLawyerPages& p = m_screen->m_LawyerPages;
    // The category counts are taken from the report at this point, so the events have to be added
    // first.
    p.FreeAll();
    p.Reset();
    EXPECT_EQ(p.m_anCategoryCounts[1], 3);
    EXPECT_EQ(p.m_abCategoryStates[10], 0);

    p.m_nCategory = 1;
    m_screen->OpenCrimesPage();
    m_screen->ShowCrime();
    EXPECT_EQ(Line(0), "Bugs Moran");
    EXPECT_EQ(Line(1), "Order: Extort");
    EXPECT_EQ(Line(4), "Risk: Poor");
    EXPECT_EQ(p.m_bBack, 2);
    EXPECT_EQ(p.m_bForward, 0);
    m_screen->NextCrime();
    EXPECT_EQ(Line(4), "Risk: Fair");
    m_screen->NextCrime();
    EXPECT_EQ(Line(4), "Risk: High");
    EXPECT_EQ(p.m_bForward, 2);
    m_screen->NextCrime();
    EXPECT_EQ(p.m_nCrimeIndex, 2) << "the last stays";
    m_screen->PreviousCrime();
    EXPECT_EQ(Line(4), "Risk: Fair");
    EXPECT_EQ(p.m_bBack, 0);
}

TEST_F(ReviewPages, WitnessesAreThosePeopleWhoReportedTheGang) {
    auto* citizen = m_world.Name(m_world.Make<CGangMember>(15, 40), 1, 1, 1);
    // He has reported nobody, so he must be left out although he is in the same list of civilians.
    auto* quiet = m_world.Make<CGangMember>(15, 41);
    citizen->SetReportedGang(0);
    citizen->m_Pos.m_X = 14;
    citizen->m_Pos.m_Y = 9;
    m_world.world.m_Civilians.AddUnique(citizen);
    m_world.world.m_Civilians.AddUnique(quiet);
    m_screen->PrepareOrderPickers();
    m_screen->BuildWeekLists();
    CLawyerPages& p = m_screen->m_LawyerPages;
    ASSERT_EQ(p.m_nWitnesses, 1);
    EXPECT_EQ(p.m_ppWitnesses[0], citizen);
    const uint8_t filter[16] = {3, 0, 0, 0, 0, 0, 0, 8, 4, 255, 255, 255, 0, 255, 0, 0};
    EXPECT_EQ(std::memcmp(p.m_abWitnessFilter, filter, 16), 0);
    EXPECT_EQ(p.m_WitnessGrid.TestBit(14, 9), 1);
    // Built afresh each week: nobody twice.
    m_screen->BuildWeekLists();
    EXPECT_EQ(p.m_nWitnesses, 1);
    // The lawyer's card opens the tabs that have something to show.
    p.FreeAll();
    p.Reset();
    m_screen->BuildWeekLists();
    m_screen->RefreshLawyerCard();
    const uint8_t tabs[5] = {0, 0, 2, 2, 2};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(p.m_abTabStates[t], tabs[t]) << "tab " << t;
    m_world.world.m_Civilians.RemoveAll();
}

TEST_F(ReviewPages, TheLieutenantsPageOpensAViewAndItsButtonsStepOnRelease) {
    m_world.Lieutenant(9);
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->UpdateLieutenantsPage();
    m_screen->m_bTabA = 1;
    m_screen->m_bTabB = 0;
    for (int id : {1, 2}) m_report.AddDeparted(Member(id, id));
    // A press is a command that differs from the previous one, so the previous command is noted
    // only after the handler has run.
    auto press = [&](int32_t command) {
        m_screen->m_nCommand = command;
        m_screen->OnLieutenantsCommand();
        m_screen->m_nPrevCommand = command;
    };
    auto frame = [&](int32_t command, int down) {
        g_LeftButtonState = down;
        m_screen->m_nCommand = command;
        m_screen->UpdateLieutenantsPage();
    };
    press(721);
    EXPECT_EQ(m_screen->m_nViewSelector, 2);
    EXPECT_EQ(m_screen->m_bDetailBox, 1);
    EXPECT_EQ(Line(0), "Bugs");
    press(224);
    frame(224, 1);
    EXPECT_EQ(Line(0), "Bugs") << "nothing while held";
    frame(224, 0);
    EXPECT_EQ(Line(0), "Dutch") << "the release steps";
    // Pressing 223 and letting go with the pointer on nothing must leave the second departure
    // showing; had it counted, the page would have gone back to Bugs.
    press(223);
    frame(0, 0);
    EXPECT_EQ(Line(0), "Dutch") << "released off the button";
    // The close button shuts the box.
    press(229);
    frame(229, 0);
    EXPECT_EQ(m_screen->m_nViewSelector, -1);
    EXPECT_EQ(m_screen->m_bDetailBox, 0);
    g_LeftButtonState = 0;
}

}  // namespace
