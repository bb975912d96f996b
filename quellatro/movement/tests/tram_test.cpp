// Trams on the street map's tram lines: their set-up on a line, the turn-about and the wait at
// the map edge, riders boarding, naming their stop and getting out, and the saved form.
#include "movement/tram.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/buffer.h"
#include "map/people.h"
#include "traffic_fixture.h"

namespace {

/// A person that counts the times it is told something.
struct Rider : CPerson {
    // The codes in the order they came, so a test can check both how often and with what the rider
    // was told.
    std::vector<uint8_t> m_Told;
    // Records the code and does nothing else, so being told something doesn't change the rider.
    void React(CEntity*, uint8_t code) override { m_Told.push_back(code); }
};

class TramTest : public TrafficTest {
protected:
    void TearDown() override {
        // The city owns its trams: take them off the street before it deletes them.
        for (CListNode<CTram>* n = m_City->m_Trams.m_Head; n; n = n->m_Next) {
            n->m_Element->ClearOccupancy();
            n->m_Element->ReleaseReservations();
            n->m_Element->RemoveFromTile();
        }
        TrafficTest::TearDown();
    }
    // Starts a tram at tile `along` of a line: a row line if dx is set, a column line if dy is.
    // StartOnLine enters it in the city's list, which owns it from then on, so tests don't delete
    // it.
    CTram* Start(int line, int dx, int dy, int along) {
        CTram* t = new CTram;
        t->StartOnLine(line, dx, dy, along);
        return t;
    }
    // The coordinate that changes as the tram runs: x on a row line, y on a column line.
    static int Along(const CTram* t) { return t->OnRowLine() ? t->m_Pos.m_X : t->m_Pos.m_Y; }
    /// Ticks until the tram stands on tile `along` of its line (false after `limit` ticks).
    static bool RunTo(CTram* t, int along, int limit = 20000) {
        for (int i = 0; i < limit && Along(t) != along; ++i) t->Tick();
        // Compared once more after the loop, because the loop also ends when the limit is reached.
        return Along(t) == along;
    }
};

TEST_F(TramTest, ANewTramHasItsKindAndNoLine) {
    CTram t;
    EXPECT_EQ(t.m_Kind, 8);
    EXPECT_EQ(t.m_AnimSet, 7);
    EXPECT_EQ(t.m_pKind, &m_City->m_VehicleKinds[KIND_TRAM]);
    EXPECT_EQ(t.m_TargetSpeed, 6);
    // Lines are numbered 0 to 3, so 4 stands for no line, and Line() then gives null.
    EXPECT_EQ(t.m_LineIndex, 4);
    EXPECT_EQ(t.m_Riders.m_Count, 0);
    EXPECT_EQ(t.Line(), nullptr);
}

TEST_F(TramTest, StartingOnALineSetsLaneRouteListAndSteps) {
    struct Case {
        // The first row of fields is what the tram is started with; the others are what
        // StartOnLine must make of it.
        int line, dx, dy, along;
        int x, y, subX, subY;
        int edgeX, edgeY;
        int list, heading;
    };
    // Row line 1 is block row 11 (tile row 57), column line 2 block column 27 (tile column 137).
    const Case cases[] = {
        {1, 1, 0, 20, 20, 57, 48, 72, 200, 57, 0, 1},
        {1, -1, 0, 60, 60, 57, 48, 24, -1, 57, 1, 3},
        {2, 0, 1, 16, 137, 16, 24, 48, 137, 160, 1, 2},
        {2, 0, -1, 48, 137, 48, 72, 48, 137, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        // Read before the start, which must give the tram this very id.
        const int id = m_City->m_NextObjectId;
        CTram* t = Start(c.line, c.dx, c.dy, c.along);
        EXPECT_EQ(m_City->m_Trams.m_Tail->m_Element, t);
        EXPECT_EQ(t->m_LineIndex, c.line);
        EXPECT_EQ(t->m_Id, id);
        EXPECT_EQ(t->m_Pos, P(c.x, c.y, c.subX, c.subY));
        EXPECT_EQ(t->m_Heading, c.heading);
        EXPECT_EQ(t->m_Speed, 3);
        EXPECT_EQ(t->m_TargetSpeed, 3);
        ASSERT_EQ(t->m_Route.m_Count, 2);
        const CRouteStep* drive = t->m_Route.m_pHead;
        EXPECT_EQ(drive->m_Kind, ROUTE_DRIVE);
        // The drive step aims one tile beyond the map, at 200 or 160 on the far side and -1 on the
        // near one, and keeps the sub-position of the tram's lane.
        EXPECT_EQ(drive->m_Pos, P(c.edgeX, c.edgeY, c.subX, c.subY));
        EXPECT_EQ(drive->m_Dx, c.dx);
        EXPECT_EQ(drive->m_Dy, c.dy);
        EXPECT_EQ(drive->m_pNext->m_Kind, ROUTE_HOLD);
        // Row lines are held in m_TramLinesY and column lines in m_TramLinesX, so a tram with dx
        // set is looked up in the Y array.
        CTramLine& line = c.dx ? m_City->m_TramLinesY[c.line] : m_City->m_TramLinesX[c.line];
        EXPECT_EQ(t->Line(), &line);
        // List 0 takes trams with dx 1 or dy -1, list 1 those with dx -1 or dy 1.
        EXPECT_EQ(line.m_Trams[c.list].m_Tail->m_Element, t);
        // The step along the line is 0x10000 in either direction; only the sign field tells which
        // way the tram runs.
        EXPECT_EQ(c.dx ? t->m_StepX : t->m_StepY, 0x10000);
        EXPECT_EQ(c.dx ? t->m_SignX : t->m_SignY, c.dx ? c.dx : c.dy);
    }
}

TEST_F(TramTest, AtTheEdgeATramTurnsAboutOntoTheOtherLaneAndList) {
    struct Case {
        int line, dx, dy, along;
        int subX, subY;
        int newDx, newDy, newEdge;
    };
    // Each tram starts a few tiles short of its edge and on a line of its own. After the turn its
    // lane offset is mirrored, for dx 1 from sub-y 72 to 24, and its drive step aims at the
    // opposite edge.
    const Case cases[] = {
        {0, 1, 0, 195, 48, 24, -1, 0, -1},
        {1, -1, 0, 4, 48, 72, 1, 0, 200},
        {2, 0, 1, 155, 72, 48, 0, -1, -1},
        {3, 0, -1, 4, 24, 48, 0, 1, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        CTram* t = Start(c.line, c.dx, c.dy, c.along);
        CTramLine* line = t->Line();
        // Kept from before the turn, which moves the tram to the other list.
        const int list = t->DirectionList();
        int ticks = 0;
        // The first step's direction changes on the tick of the turn, so the loop stops right
        // there. The limit makes a tram that never turns fail the test instead of hanging it.
        while (t->m_Route.m_pHead->m_Dx == c.dx && t->m_Route.m_pHead->m_Dy == c.dy && ticks < 1000) {
            t->Tick();
            ++ticks;
        }
        ASSERT_LT(ticks, 1000);
        // It turned on the tick it arrived: off the map, on the edge tile, with [drive; hold].
        EXPECT_TRUE(t->IsOffMap());
        EXPECT_EQ(t->m_Pos.m_SubX, c.subX);
        EXPECT_EQ(t->m_Pos.m_SubY, c.subY);
        ASSERT_EQ(t->m_Route.m_Count, 2);
        const CRouteStep* drive = t->m_Route.m_pHead;
        EXPECT_EQ(drive->m_Kind, ROUTE_DRIVE);
        EXPECT_EQ(drive->m_Dx, c.newDx);
        EXPECT_EQ(drive->m_Dy, c.newDy);
        EXPECT_EQ(c.newDx ? drive->m_Pos.m_X : drive->m_Pos.m_Y, c.newEdge);
        // The coordinate across the line stays as it was, because the tram goes back on the same
        // line.
        EXPECT_EQ(c.newDx ? drive->m_Pos.m_Y : drive->m_Pos.m_X, c.newDx ? t->m_Pos.m_Y : t->m_Pos.m_X);
        EXPECT_EQ(drive->m_pNext->m_Kind, ROUTE_HOLD);
        EXPECT_EQ(t->Line(), line);
        EXPECT_EQ(t->DirectionList(), 1 - list);
        // It was the only tram of this line, so the list it left must be empty.
        EXPECT_EQ(line->m_Trams[list].m_Count, 0);
        EXPECT_EQ(line->m_Trams[1 - list].m_Tail->m_Element, t);
        EXPECT_EQ(c.newDx ? t->m_SignX : t->m_SignY, c.newDx ? c.newDx : c.newDy);
        // Alone in its list it leaves the edge at once and runs back onto the map.
        for (int i = 0; i < 100 && t->IsOffMap(); ++i) t->Tick();
        EXPECT_FALSE(t->IsOffMap());
    }
}

TEST_F(TramTest, AtTheEdgeATramWaitsForTheTramBeforeItToBeFarEnoughAway) {
    struct Case {
        int line, dx, dy;  // the waiting tram's direction before it turns
        int gap;           // tiles the tram before it is ahead of the edge
        bool waits;
    };
    // The distance needed is 40 tiles on a row line and 32 on a column line, a fifth of the map's
    // 200 and 160. Each direction is tried one tile short of it and exactly at it.
    const Case cases[] = {
        {1, 1, 0, 39, true}, {1, 1, 0, 40, false}, {1, -1, 0, 39, true}, {1, -1, 0, 40, false},
        {0, 0, 1, 31, true}, {0, 0, 1, 32, false}, {0, 0, -1, 31, true}, {0, 0, -1, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " gap " << c.gap);
        const bool row = c.dx != 0;
        const int far = row ? 200 : 160;
        // The tram before it already runs back from this edge, `gap` tiles in; the waiting
        // tram arrives at the edge and turns behind it.
        const int edge = (c.dx > 0 || c.dy > 0) ? far : -1;
        const int back = (c.dx > 0 || c.dy > 0) ? -1 : 1;
        // This one starts first so that it stands before the other in the list. With dx 1 and gap
        // 39 it is put at 200 - 39 = 161, with dx -1 at -1 + 39 = 38. The waiting tram starts two
        // tiles from the edge, at 198 or 1.
        CTram* before = Start(c.line, -c.dx, -c.dy, edge + back * c.gap);
        CTram* t = Start(c.line, c.dx, c.dy, edge - (c.dx + c.dy) * 2);
        int ticks = 0;
        while (t->m_Route.m_pHead->m_Dx == c.dx && t->m_Route.m_pHead->m_Dy == c.dy && ticks < 1000) {
            t->Tick();
            ++ticks;
        }
        ASSERT_TRUE(t->IsOffMap());
        ASSERT_EQ(t->m_Route.m_pHead->m_Dx, -c.dx);
        const CTramLine* line = t->Line();
        const CList<CTram>& list = line->m_Trams[t->DirectionList()];
        // Turning puts the tram at the tail of its new list. Looking from the tail also works with
        // trams of earlier cases still in the list.
        ASSERT_EQ(list.m_Tail->m_Element, t);
        ASSERT_EQ(list.m_Tail->m_Prev->m_Element, before);
        const CMapPos at = t->m_Pos;
        // Only the waiting tram is ticked. The one before it stands still, so the gap keeps its
        // value for all 50 ticks.
        for (int i = 0; i < 50; ++i) t->Tick();
        if (c.waits) {
            EXPECT_EQ(t->m_Pos, at);
        } else {
            EXPECT_NE(t->m_Pos, at);
        }
        // The next case may use the same line, so both trams give up what they hold on the street,
        // or they would stand in its way.
        t->ClearOccupancy();
        t->ReleaseReservations();
        before->ClearOccupancy();
        before->ReleaseReservations();
    }
}

TEST_F(TramTest, EightTramsOnOneLineRunBackAndForthKeepingTheirSpacing) {
    // The new city's layout on row line 2: four each way at tile x 20, 60, 100, 140.
    for (int dx : {1, -1})
        for (int k = 0; k < 4; ++k) Start(2, dx, 0, 20 + 40 * k);
    CTramLine& line = m_City->m_TramLinesY[2];
    // The pointers are collected once, in starting order. The checks below need a fixed index for
    // each tram while the line's lists change with every turn.
    std::vector<CTram*> trams;
    for (CListNode<CTram>* n = m_City->m_Trams.m_Head; n; n = n->m_Next) trams.push_back(n->m_Element);
    std::vector<int> turns(trams.size(), 0), lastX(trams.size());
    for (size_t i = 0; i < trams.size(); ++i) lastX[i] = trams[i]->m_Pos.m_X;
    for (int tick = 0; tick < 30000; ++tick) {
        for (size_t i = 0; i < trams.size(); ++i) {
            CTram* t = trams[i];
            // Read before the tick, so that a change of list during it counts as one turn.
            const int list = t->DirectionList();
            t->Tick();
            if (t->DirectionList() != list) ++turns[i];
            // Leaving an edge: the tram before it in its list is at least 40 tiles ahead.
            const int x = t->m_Pos.m_X;
            if ((lastX[i] == 200 && x < 200) || (lastX[i] == -1 && x > -1)) {
                const CList<CTram>& l = line.m_Trams[t->DirectionList()];
                CListNode<CTram>* n = l.m_Head;
                while (n && n->m_Element != t) n = n->m_Next;
                ASSERT_NE(n, nullptr);
                // A tram with none before it in its list may leave at once, so there is nothing to
                // measure.
                if (n->m_Prev) {
                    // Measured from the edge tile itself: from 200 a tram at x 160 is 40 ahead,
                    // from -1 a tram at x 39 is.
                    const int ahead = lastX[i] == 200 ? 200 - n->m_Prev->m_Element->m_Pos.m_X : n->m_Prev->m_Element->m_Pos.m_X + 1;
                    EXPECT_GE(ahead, 40) << "tram " << i << " tick " << tick;
                }
            }
            lastX[i] = x;
        }
        // Every tram is in exactly one list, the one of its direction.
        ASSERT_EQ(line.m_Trams[0].m_Count + line.m_Trams[1].m_Count, 8) << "tick " << tick;
        for (CTram* t : trams) {
            // The right list adds 1 and the wrong one 10, so the sum is 1 only for a tram that is
            // once in its own list and not in the other.
            int in = 0;
            for (int d = 0; d < 2; ++d)
                for (CListNode<CTram>* n = line.m_Trams[d].m_Head; n; n = n->m_Next)
                    if (n->m_Element == t) in += d == t->DirectionList() ? 1 : 10;
            ASSERT_EQ(in, 1) << "tick " << tick;
        }
    }
    for (size_t i = 0; i < trams.size(); ++i) EXPECT_GE(turns[i], 3) << "tram " << i;
}

TEST_F(TramTest, BoardingIsRefusedOffTheMapOrWithAFullCounter) {
    CTram* t = Start(0, 1, 0, 60);
    Rider a;
    ASSERT_EQ(t->AddRider(&a), 1);
    EXPECT_EQ(t->m_Riders.m_Count, 1);
    // A rider counts in both load counters, and either of them can refuse the next one.
    EXPECT_EQ(t->m_LoadCount[0], 1);
    EXPECT_EQ(t->m_LoadCount[1], 1);
    // The stop step copies the first step.
    ASSERT_EQ(t->m_Route.m_Count, 3);
    EXPECT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_TRAM_STOP);
    EXPECT_EQ(t->m_Route.m_pHead->m_Pos, t->m_Route.m_pHead->m_pNext->m_Pos);
    EXPECT_EQ(t->m_Route.m_pHead->m_Dx, 1);

    // One counter at a time is set to 40 while the other stays at 1, which shows that one full
    // counter is enough to refuse. Both are put back before the next round.
    for (int counter = 0; counter < 2; ++counter) {
        const uint8_t before[2] = {t->m_LoadCount[0], t->m_LoadCount[1]};
        t->m_LoadCount[counter] = 40;
        Rider b;
        EXPECT_EQ(t->AddRider(&b), 0) << "counter " << counter;
        EXPECT_EQ(t->m_Riders.m_Count, 1);
        t->m_LoadCount[0] = before[0];
        t->m_LoadCount[1] = before[1];
    }
    for (int x : {-1, 200}) {
        CTram* off = Start(1, 1, 0, 60);
        // Only the position is changed, to the tile beyond either end of the row. The tram keeps
        // its line and its empty counters, so the position alone must cause the refusal.
        off->SetPosition(P(x, off->m_Pos.m_Y));
        Rider c;
        EXPECT_EQ(off->AddRider(&c), 0) << x;
        EXPECT_EQ(off->m_LoadCount[0], 0);
    }
}

TEST_F(TramTest, ARiderNamesAStopOnlyAheadOfTheTram) {
    struct Case {
        int dx, dy, along;
        int delta;  // destination minus the tram's coordinate along the line
        int result;
    };
    // A stop is accepted only if delta has the sign of the running direction. Delta 0, the tile
    // the tram is on, is refused like one behind it.
    const Case cases[] = {
        {1, 0, 60, 5, 1},  {1, 0, 60, 0, 0},  {1, 0, 60, -3, 0},  {-1, 0, 60, -5, 1}, {-1, 0, 60, 0, 0},  {-1, 0, 60, 3, 0},
        {0, 1, 48, 5, 1},  {0, 1, 48, 0, 0},  {0, 1, 48, -3, 0},  {0, -1, 48, -5, 1}, {0, -1, 48, 0, 0}, {0, -1, 48, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " delta " << c.delta);
        CTram* t = Start(1, c.dx, c.dy, c.along);
        // The stranger never boards, so its call must fail and leave the stop step waiting for the
        // real rider.
        Rider r, stranger;
        ASSERT_EQ(t->AddRider(&r), 1);
        CMapPos dest = t->m_Pos;
        if (c.dx) dest.m_X = int16_t(dest.m_X + c.delta);
        else dest.m_Y = int16_t(dest.m_Y + c.delta);
        EXPECT_EQ(t->SetRiderStop(&stranger, dest), 0);
        EXPECT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_TRAM_STOP);
        EXPECT_EQ(t->SetRiderStop(&r, dest), c.result);
        // The stop step goes whether the stop is accepted or not. A refused rider is put off as
        // well, which takes the list and both counters back to 0.
        EXPECT_EQ(t->m_Route.m_Count, 2);
        EXPECT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_DRIVE);
        EXPECT_EQ(t->m_Riders.m_Count, c.result);
        EXPECT_EQ(t->m_LoadCount[0], c.result);
        EXPECT_EQ(t->m_LoadCount[1], c.result);
        if (c.result) {
            // Only the coordinate along the line is kept as the stop.
            EXPECT_EQ(t->m_Riders.m_Head->m_Element->m_Stop, c.dx ? dest.m_X : dest.m_Y);
        }
        // Neither answer reaches the rider through React; the caller learns it from the return
        // value.
        EXPECT_TRUE(r.m_Told.empty());
    }
}

TEST_F(TramTest, RidersAreKeptInRunningOrder) {
    struct Case {
        int dx, dy;
        std::vector<int> expected;
    };
    // The stops in the order the tram reaches them, rising or falling with its direction. The
    // fourth rider names none, and its 255 stays last even where the stops fall.
    const Case cases[] = {
        {1, 0, {70, 75, 90, 255}},
        {-1, 0, {50, 40, 30, 255}},
        {0, 1, {60, 70, 80, 255}},
        {0, -1, {40, 30, 20, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        CTram* t = Start(1, c.dx, c.dy, c.dx ? 60 : 48);
        Rider riders[4];
        for (Rider& r : riders) ASSERT_EQ(t->AddRider(&r), 1);
        const std::vector<int> named(c.expected.begin(), c.expected.end() - 1);
        // The stops are named one place rotated, for dx 1 as 75, 90, 70, so the order must come
        // from sorting and not from the order of the calls.
        for (size_t i = 0; i < named.size(); ++i) {
            CMapPos dest = t->m_Pos;
            (c.dx ? dest.m_X : dest.m_Y) = int16_t(named[(i + 1) % named.size()]);
            ASSERT_EQ(t->SetRiderStop(&riders[i], dest), 1);
        }
        std::vector<int> stops;
        for (CListNode<CTramRider>* n = t->m_Riders.m_Head; n; n = n->m_Next) stops.push_back(n->m_Element->m_Stop);
        EXPECT_EQ(stops, c.expected);
    }
}

TEST_F(TramTest, RidersWithOneStopGetOutOnTheSameTick) {
    CTram* t = Start(0, 1, 0, 100);
    Rider a, b, c;
    for (Rider* r : {&a, &b, &c}) ASSERT_EQ(t->AddRider(r), 1);
    for (Rider* r : {&a, &b}) ASSERT_EQ(t->SetRiderStop(r, P(106, t->m_Pos.m_Y)), 1);
    ASSERT_EQ(t->SetRiderStop(&c, P(110, t->m_Pos.m_Y)), 1);
    int ticks = 0;
    while (a.m_Told.empty() && ticks < 5000) {
        t->Tick();
        ++ticks;
        // Checked after every tick, so a being told even one tick before b would show.
        EXPECT_EQ(a.m_Told.size(), b.m_Told.size()) << "tick " << ticks;
    }
    EXPECT_EQ(t->m_Pos.m_X, 106);
    EXPECT_EQ(a.m_Told, std::vector<uint8_t>{6});
    EXPECT_EQ(b.m_Told, std::vector<uint8_t>{6});
    EXPECT_TRUE(c.m_Told.empty());
    // Only c, bound for tile 110, is still aboard, and the counters have dropped by the two who
    // got out.
    EXPECT_EQ(t->m_Riders.m_Count, 1);
    EXPECT_EQ(t->m_LoadCount[0], 1);
    EXPECT_EQ(t->m_LoadCount[1], 1);
}

TEST_F(TramTest, ADeadRiderWithoutAStopLeavesUntold) {
    CTram* t = Start(0, 1, 0, 60);
    Rider a, dead;
    for (Rider* r : {&a, &dead}) ASSERT_EQ(t->AddRider(r), 1);
    ASSERT_EQ(t->SetRiderStop(&a, P(70, t->m_Pos.m_Y)), 1);
    ASSERT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_TRAM_STOP);  // waiting for dead's stop
    // The rider dies aboard before naming a stop; the next tick must remove it without a call to
    // React.
    dead.SetStatus(kDead);
    t->Tick();
    EXPECT_TRUE(dead.m_Told.empty());
    ASSERT_EQ(t->m_Riders.m_Count, 1);
    EXPECT_EQ(t->m_Riders.m_Head->m_Element->m_pRider, &a);
    // Its place and the stop it would have named go with it, so the tram does not stand for it.
    EXPECT_EQ(t->m_LoadCount[0], 1);
    EXPECT_EQ(t->m_LoadCount[1], 1);
    EXPECT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_DRIVE);
    ASSERT_TRUE(RunTo(t, 70));
    EXPECT_EQ(a.m_Told, std::vector<uint8_t>{6});
}

TEST_F(TramTest, ResettingDropsRidersAndStopSteps) {
    CTram* t = Start(0, -1, 0, 60);
    Rider a, b;
    for (Rider* r : {&a, &b}) ASSERT_EQ(t->AddRider(r), 1);
    // Set to 0 so that the speeds of 3 checked below can only come from the reset.
    t->m_Speed = t->m_AxisSpeed = 0;
    t->ReserveCellsAhead();
    t->m_Junction = 7;
    // Of these bits only 0x100 must outlast the reset.
    t->m_JunctionFlags = 0x1C3;
    // What the tram has reserved on the line ahead.
    auto counters = [&] {
        // Gathers the quadrant bits and the four counters of each street tile, in a fixed order,
        // so two snapshots compare tile by tile. The mask leaves the word's other bits out.
        std::vector<uint32_t> words;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (CStreetTile* s = Street(x, y)) words.push_back(s->m_Word & 0xFFFF0Fu);
        return words;
    };
    const std::vector<uint32_t> held = counters();
    const uint8_t quantity = t->m_ReservationQty;
    // Counters the record brought that are not riders stay.
    t->m_LoadCount[1] = 5;
    t->ResetAtDestination();
    EXPECT_EQ(t->m_Riders.m_Count, 0);
    EXPECT_EQ(t->m_LoadCount[0], 0) << "the riders deleted leave the counters";
    // Two riders go, so the counter falls by two, from 5 to 3, and is not simply cleared.
    EXPECT_EQ(t->m_LoadCount[1], 3);
    ASSERT_EQ(t->m_Route.m_Count, 2);
    EXPECT_EQ(t->m_Route.m_pHead->m_Kind, ROUTE_DRIVE);
    EXPECT_EQ(t->m_Speed, 3);
    EXPECT_EQ(t->m_AxisSpeed, 3);
    EXPECT_EQ(t->m_TargetSpeed, 3);
    EXPECT_EQ(t->m_Junction, -1);
    EXPECT_EQ(t->m_JunctionFlags, 0x100u);
    // Reserved again for the line it keeps, with the count it reserved with: the next release
    // gives back what it took, no more.
    EXPECT_EQ(t->m_ReservationQty, quantity);
    EXPECT_EQ(counters(), held);
    t->ClearOccupancy();
    t->ReleaseReservations();
    // No other tram is on the map, so anything left here would be a reservation taken twice or not
    // given back.
    for (uint32_t w : counters()) EXPECT_EQ(w, 0u);
    EXPECT_TRUE(a.m_Told.empty());
}

TEST_F(TramTest, ATramStandsForARiderWhoHasNotNamedAStop) {
    CTram* t = Start(0, 1, 0, 60);
    for (int i = 0; i < 20; ++i) t->Tick();
    Rider r;
    ASSERT_EQ(t->AddRider(&r), 1);
    // Gives the tram time to come to a stand before its position is noted.
    for (int i = 0; i < 200; ++i) t->Tick();
    const CMapPos at = t->m_Pos;
    for (int i = 0; i < 50; ++i) {
        t->Tick();
        EXPECT_EQ(t->m_Speed, 0);
        EXPECT_EQ(t->m_Pos.m_X, at.m_X);
    }
    // Ten tiles ahead in the running direction, so the stop is accepted and the tram may drive on.
    ASSERT_EQ(t->SetRiderStop(&r, P(at.m_X + 10, at.m_Y)), 1);
    ASSERT_TRUE(RunTo(t, at.m_X + 10));
    EXPECT_EQ(r.m_Told, std::vector<uint8_t>{6});
}

TEST_F(TramTest, TheSavedFormIsTheVehicleRecordAndTheLineIndex) {
    CTram* t = Start(2, -1, 0, 100);
    for (int i = 0; i < 30; ++i) t->Tick();
    Rider r;
    // Boarding gives the record a stop step and counters of 1, so the load below has something to
    // drop.
    ASSERT_EQ(t->AddRider(&r), 1);
    CBuffer saved;
    ASSERT_EQ(t->Save(saved), 1);
    CBuffer vehicleOnly;
    // The qualified call skips the tram's own Save and gives the plain vehicle record, so the
    // sizes show what the tram adds: one byte at the end, the line index.
    ASSERT_EQ(t->CVehicle::Save(vehicleOnly), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0, vehicleSize = 0;
    saved.GetData(&data, &size);
    uint8_t* vdata = nullptr;
    vehicleOnly.GetData(&vdata, &vehicleSize);
    ASSERT_EQ(size, vehicleSize + 1);
    EXPECT_EQ(data[size - 1], 2);

    // A loaded tram has nobody aboard: counters 0 and no stop step left to wait at.
    CTram loaded;
    // Cleared so that the kind checked below must have been set by Load and not by the
    // constructor.
    loaded.m_pKind = nullptr;
    CBuffer in;
    in.SetData(data, size);
    ASSERT_EQ(loaded.Load(in), 1);
    EXPECT_EQ(loaded.m_pKind, &m_City->m_VehicleKinds[KIND_TRAM]);
    EXPECT_EQ(loaded.m_LineIndex, 2);
    EXPECT_EQ(loaded.m_Id, t->m_Id);
    EXPECT_EQ(loaded.m_Pos, t->m_Pos);
    EXPECT_EQ(loaded.m_LoadCount[0], 0);
    EXPECT_EQ(loaded.m_LoadCount[1], 0);
    EXPECT_EQ(loaded.m_Riders.m_Count, 0);
    ASSERT_EQ(loaded.m_Route.m_Count, 2);
    EXPECT_EQ(loaded.m_Route.m_pHead->m_Kind, ROUTE_DRIVE);
    // The tram is a local and is gone before TearDown runs, so it has to leave its tile here.
    loaded.RemoveFromTile();

    // A line index that names no line fails the load; a cut record too.
    for (uint8_t bad : {uint8_t(5), uint8_t(255)}) {
        // Works on a copy, because `data` points into the saved buffer and is used again for the
        // cut record.
        std::vector<uint8_t> bytes(data, data + size);
        bytes.back() = bad;
        CBuffer b;
        b.SetData(bytes.data(), uint32_t(bytes.size()));
        CTram other;
        EXPECT_EQ(other.Load(b), 0) << int(bad);
        // The bad index is not taken over; the tram keeps 4, no line.
        EXPECT_EQ(other.m_LineIndex, 4);
        // A failed load needs this too, since the vehicle record before the index has been read by
        // then.
        other.RemoveFromTile();
    }
    CBuffer cut;
    // One byte short leaves the vehicle record whole and only the line index missing.
    cut.SetData(data, size - 1);
    CTram other;
    EXPECT_EQ(other.Load(cut), 0);
    other.RemoveFromTile();
}

}  // namespace
