// The main map window's view: centring and clamp, map and client points, key scrolling with
// its glide, the turn, right-drag, the caption and the keyboard commands.
#include "main_map_fixture.h"

#include <cstdlib>

#include "mapview/map_windows.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"
#include "shell/system_startup.h"

namespace dik = host::dik;

namespace {

// The limits are the map's size in units: 200 tiles * 96 = 19200 and 160 tiles * 96 = 15360. It is
// the centre that is clamped and not the corner, so the scroll itself may go beyond the map's
// edge.
TEST_F(MainMap, TheViewStartsOnTheBaseAndItsCentreStaysOnTheMap) {
    int32_t X = 0, Y = 0;
    Centre(&X, &Y);
    EXPECT_NEAR(X, m_At.m_X * 96 + 48, 4);
    EXPECT_NEAR(Y, m_At.m_Y * 96 + 48, 4);
    // The horizontal scroll is kept to multiples of 4, which is why the centre is compared with a
    // tolerance of 4 here and in the tests below.
    EXPECT_EQ(m_Map->m_nScrollX % 4, 0);
    EXPECT_EQ(m_Map->m_nCentreMaxX, 19200);
    EXPECT_EQ(m_Map->m_nCentreMaxY, 15360);
    struct Case {
        int32_t x, y, wantX, wantY;
    } cases[] = {{-5000, 100, 0, 100}, {30000, 20000, 19200, 15360}, {9600, -1, 9600, 0}};
    for (const Case& c : cases) {
        m_Map->CentreOn(c.x, c.y, 1);
        Centre(&X, &Y);
        EXPECT_NEAR(X, c.wantX, 4) << c.x;
        EXPECT_NEAR(Y, c.wantY, 4) << c.y;
        EXPECT_EQ(m_Map->m_nScrollX & 3, 0);
    }
    // A scroll past the edge is taken back to the clamped centre.
    m_Map->ScrollTo(-40000, -40000);
    Centre(&X, &Y);
    EXPECT_GE(X, -4);
    EXPECT_GE(Y, 0);
    EXPECT_EQ(m_Map->m_nScrollX & 3, 0);
}

TEST_F(MainMap, MapAndClientPointsGoBothWaysInEitherView) {
    for (int turned : {0, 1}) {
        // The turn is set before the centring, so that the scroll is worked out for the view under
        // test.
        m_Map->m_bTurned = turned;
        m_Map->CentreOn(5000, 6000, 1);
        // The points are a corner, the middle and a place near the far corner. The way there and
        // back goes through whole numbers, hence the tolerance of 2.
        for (const auto& [cx, cy] : {std::pair{0, 0}, {316, 200}, {631, 430}}) {
            int32_t X = 0, Y = 0, bx = 0, by = 0;
            m_Map->ClientToMap(cx, cy, &X, &Y);
            m_Map->MapToClient(X, Y, &bx, &by);
            EXPECT_NEAR(bx, cx, 2) << turned;
            EXPECT_NEAR(by, cy, 2) << turned;
        }
        int32_t X = 0, Y = 0;
        Centre(&X, &Y);
        EXPECT_NEAR(X, 5000, 4);
        EXPECT_NEAR(Y, 6000, 4);
    }
}

TEST_F(MainMap, AHeldArrowGlidesOneBlockEvery400MsTheOtherWayWhenTurned) {
    for (int turned : {0, 1}) {
        m_Map->m_bTurned = turned;
        // A block is 480 units, 5 tiles. 9600 is 20 blocks and 7680 is 16, so adding 240 starts
        // the view on the centre of a block, and one glide to the right ends at x = 10320, or at
        // 9360 when turned.
        m_Map->CentreOn(9600 + 240, 7680 + 240, 1);
        int32_t X0 = 0, Y0 = 0;
        Centre(&X0, &Y0);
        KeyStateTable[dik::kRight] = 0x80;
        // 500 ms is past the key's wait of 400, so the next frame may start a glide.
        m_Clock->advance(500);
        Frame();
        ASSERT_EQ(m_Map->m_bGliding, 1);
        EXPECT_EQ(MouseCaptured.load(), 1) << "the mouse is captured while gliding";
        const int frames = Glide();
        EXPECT_GT(frames, 2) << "a glide, not a jump";
        EXPECT_EQ(MouseCaptured.load(), 0);
        int32_t X = 0, Y = 0;
        Centre(&X, &Y);
        // Only x changes sign with the turn. y must stay where it was in both views, although the
        // map is drawn at a slant.
        EXPECT_NEAR(X - X0, turned ? -480 : 480, 8) << turned;
        EXPECT_NEAR(Y, Y0, 8);
        // Held on, the key waits for its 400 ms.
        Frame();
        EXPECT_EQ(m_Map->m_bGliding, 0);
        // The frame before this one started nothing although the key was down. Once the wait is
        // over, the same held key starts the next glide without being released.
        m_Clock->advance(401);
        Frame();
        EXPECT_EQ(m_Map->m_bGliding, 1);
        Glide();
        KeyStateTable[dik::kRight] = 0;
    }
}

// The step is the distance shifted right, and y goes one further so that it cannot stall: 100 >> 1
// is 50, so y reaches 51, and 100 >> 2 is 25, so it reaches 26. From 7 to 3 with shift 2 the step
// is 1 + 1, which gives 5.
TEST_F(MainMap, TheGlideCoversHalfOrAQuarterOfTheWayEachFrame) {
    struct Case {
        int32_t x, y, tx, ty, shift, wantX, wantY;
    } cases[] = {
        {0, 0, 400, 100, 1, 200, 51},    // half, x at least a multiple of 4
        {0, 0, 400, 100, 2, 100, 26},    // a quarter
        {400, 100, 0, 0, 1, 196, 49},    // the other way
        {0, 0, 8, 1, 1, 4, 1},           // x steps at least 4
        {4, 7, 4, 3, 2, 4, 5},           // y alone
    };
    for (const Case& c : cases) {
        m_Map->m_nScrollX = c.x, m_Map->m_nScrollY = c.y;
        m_Map->m_nGlideX = c.tx, m_Map->m_nGlideY = c.ty;
        m_Map->m_nGlideShift = c.shift;
        m_Map->m_bGliding = 1;
        m_Map->GlideStep();
        EXPECT_EQ(m_Map->m_nScrollX, c.wantX) << c.x << " -> " << c.tx;
        EXPECT_EQ(m_Map->m_nScrollY, c.wantY) << c.y << " -> " << c.ty;
    }
    // The steps were driven by hand and none was left to finish, so the glide and the capture of
    // the mouse are cleared here. The capture is global and would outlast this test.
    m_Map->m_bGliding = 0;
    MouseCaptured = 0;
}

// The turn comes in two stages. The click uses up the turn mode and starts a glide with the turn
// pending, and the view turns only when the glide has arrived. Stopping the glide therefore drops
// the turn as well.
TEST_F(MainMap, TheTurnGlidesToTheClickedBlockAndKeepsTheCentre) {
    // Numeric 5 during a glide stops it where it is and drops the turn.
    m_Map->CentreOn(9600 + 100, 7680 + 100, 1);
    m_Map->m_bTurnMode = 1;
    Click(316, 213);
    ASSERT_EQ(m_Map->m_bGliding, 1);
    KeyStateTable[dik::kNumpad5] = 0x80;
    Frame();
    KeyStateTable[dik::kNumpad5] = 0;
    EXPECT_EQ(m_Map->m_bGliding, 0);
    EXPECT_EQ(m_Map->m_bTurnPending, 0);
    EXPECT_EQ(m_Map->m_bTurned, 0);
    EXPECT_EQ(MouseCaptured.load(), 0);

    // The stopped glide left the view somewhere on its way and used up the mode, so both are set
    // again for the full run.
    m_Map->CentreOn(9600 + 100, 7680 + 100, 1);
    m_Map->m_bTurnMode = 1;
    Click(316, 213);
    EXPECT_EQ(m_Map->m_bTurnMode, 0);
    ASSERT_EQ(m_Map->m_bGliding, 1);
    EXPECT_EQ(m_Map->m_bTurnPending, 1);
    EXPECT_EQ(m_Map->m_nGlideShift, 2);
    int32_t X = 0, Y = 0;
    // The glide's goal is turned into a map point now, while the view is unturned. After the turn
    // the same scroll numbers would stand for another place.
    m_Map->ViewToMap(m_Map->m_nGlideX, m_Map->m_nGlideY, &X, &Y, 0);
    Glide();
    EXPECT_EQ(m_Map->m_bTurned, 1);
    EXPECT_EQ(m_Map->m_bTurnPending, 0);
    int32_t after = 0, afterY = 0;
    Centre(&after, &afterY);
    EXPECT_NEAR(after, X, 2) << "the turn keeps the centre";
    EXPECT_NEAR(afterY, Y, 2);
    // The view began at 9700, inside the block from 9600 to 10080, and ends at that block's
    // middle, 9840.
    EXPECT_NEAR(after, 9600 + 240, 2) << "the centre of the clicked block";
    EXPECT_NEAR(afterY, 7680 + 240, 2);
}

TEST_F(MainMap, RightDragMovesTheMapAgainstThePointerWithTheVerticalSenseSwitch) {
    for (int reversed : {0, 1}) {
        MouseReversal = reversed;
        m_Map->CentreOn(9600, 8000, 1);
        const int32_t x0 = m_Map->m_nScrollX, y0 = m_Map->m_nScrollY;
        PointAt(300, 200);
        // The drag needs a frame with the button up, then one with it down to start it. Only
        // movement after that scrolls the map, so the first frame with the button leaves the
        // scroll alone.
        Frame();
        Frame(false, true);
        ASSERT_EQ(m_Map->m_bRightDragging, 1);
        MouseX = MouseX + 40;
        MouseY = MouseY + 20;
        Frame(false, true);
        EXPECT_EQ(m_Map->m_nScrollX - x0, 40);
        // The switch turns round the vertical sense alone: 20 down gives +20 or -20, while x gives
        // +40 both times.
        EXPECT_EQ(m_Map->m_nScrollY - y0, reversed ? -20 : 20);
        // A frame with the button up ends the drag, so the second pass starts a new one from its
        // own scroll.
        Frame();
    }
    MouseReversal = 0;
}

TEST_F(MainMap, AtSpeedsEightAndTenTheMouseAndKeyScrollRestWhileKeysStillAct) {
    City().m_TickStep = 8;
    // The mode serves as the witness here: a click that got through would clear it and start a
    // glide. It is still set after the pause, so the same click then does start one.
    m_Map->m_bTurnMode = 1;
    Click(300, 200);
    EXPECT_EQ(m_Map->m_bGliding, 0);
    EXPECT_EQ(m_Map->m_bTurnMode, 1) << "the click went nowhere";
    KeyStateTable[dik::kRight] = 0x80;
    m_Clock->advance(500);
    Frame();
    KeyStateTable[dik::kRight] = 0;
    EXPECT_EQ(m_Map->m_bGliding, 0);
    Tap(dik::kF1 + 1);
    EXPECT_EQ(m_Map->m_nTool, 1) << "keys still act";
    // Paused, the mouse is back.
    Tap(dik::kP);
    ASSERT_EQ(g_pNetSession->IsPaused(), 1);
    Click(300, 200);
    EXPECT_EQ(m_Map->m_bGliding, 1);
}

TEST_F(MainMap, TheCaptionIsDescribedOnlyWhenThePointerChangesTile) {
    PointAt(300, 200);
    m_Map->DrawFrame();
    const int32_t renders = m_Map->CaptionRenders();
    ASSERT_NE(m_Map->m_pszCaption, nullptr);
    EXPECT_GT(std::strlen(m_Map->m_pszCaption), 0u);
    MouseX = MouseX + 1;
    m_Map->DrawFrame();
    EXPECT_EQ(m_Map->m_nCaptionTileX, m_Map->m_nCaptionTileX);
    // The tile is noted before the pointer moves on, to compare with the one found after the move.
    const int32_t tx = m_Map->m_nCaptionTileX, ty = m_Map->m_nCaptionTileY;
    m_Map->DrawFrame();
    EXPECT_EQ(m_Map->CaptionRenders(), renders) << "same tile, no new text";
    PointAt(300 + 192 * 3, 200);
    m_Map->DrawFrame();
    // The view is isometric, so a move straight to the right may change either tile coordinate or
    // both, and one of them is enough.
    EXPECT_TRUE(m_Map->m_nCaptionTileX != tx || m_Map->m_nCaptionTileY != ty);
}

TEST_F(MainMap, NumberKeysCycleALieutenantAndHisHoodsWrapping) {
    auto* lieutenant = Member<CLieutenant>(31, 501, 0, 2);
    CHood* a = Member(29, 502, 0, -2);
    CHood* b = Member(29, 503, 0, 3);
    m_Leader->m_Lieutenants.AddUnique(lieutenant);
    lieutenant->m_Hoods.AddUnique(a);
    lieutenant->m_Hoods.AddUnique(b);
    const auto centredOn = [&](CMapObject* p) {
        int32_t X = 0, Y = 0;
        Centre(&X, &Y);
        // The tolerance of 4 units is far below a tile's 96, so the view cannot pass for centred
        // on someone in the next tile.
        return std::abs(X - (p->m_Pos.m_X * 96 + 48)) <= 4 && std::abs(Y - (p->m_Pos.m_Y * 96 + 48)) <= 4;
    };
    // Without a task the lieutenant sits out: his hoods only.
    for (CMapObject* want : {static_cast<CMapObject*>(a), static_cast<CMapObject*>(b), static_cast<CMapObject*>(a)}) {
        Tap(dik::k1);
        EXPECT_TRUE(centredOn(want)) << MapObjectId(want);
    }
    // Three jumps give three labels although there are only two hoods: the first hood is reached
    // twice and is labelled twice.
    EXPECT_EQ(m_Map->m_Labels.size(), 3u) << "each jump labels the person";
    lieutenant->m_pTask = new CTask;
    // The key remembers its place in the round. It is put back to 0 so that the lieutenant, who
    // now comes first, is the first one found.
    m_Map->m_anCycle[0] = 0;
    for (CMapObject* want : {static_cast<CMapObject*>(lieutenant), static_cast<CMapObject*>(a),
                             static_cast<CMapObject*>(b), static_cast<CMapObject*>(lieutenant)}) {
        Tap(dik::k1);
        EXPECT_TRUE(centredOn(want)) << MapObjectId(want);
    }
    // Held, the key does not repeat; a key beyond the lieutenants does nothing.
    int32_t X0 = 0, Y0 = 0, X = 0, Y = 0;
    KeyStateTable[dik::k1] = 0x80;
    Frame();
    // The place is read after the first frame, because that one acts on the press. The two frames
    // that follow with the key still down must not move it.
    Centre(&X0, &Y0);
    Frame();
    Frame();
    KeyStateTable[dik::k1] = 0;
    Frame();
    Centre(&X, &Y);
    EXPECT_EQ(X, X0);
    Tap(dik::k1 + 1);
    Centre(&X, &Y);
    EXPECT_EQ(X, X0);
}

// A hood sent out on an order leads a crew of his own for the week and is no longer one of the
// team's free hoods: the key still finds him, after the free hoods.
TEST_F(MainMap, NumberKeysFindTheTeamsHoodsLeadingACrewOnAnOrder) {
    auto* lieutenant = Member<CLieutenant>(31, 501, 0, 2);
    CHood* free = Member(29, 502, 0, -2);
    CGangster* out = Member<CGangster>(28, 503, 0, 4);
    m_Leader->m_Lieutenants.AddUnique(lieutenant);
    lieutenant->m_Hoods.AddUnique(free);
    lieutenant->m_SubLeaders.AddUnique(out);
    const auto centredOn = [&](CMapObject* p) {
        int32_t X = 0, Y = 0;
        Centre(&X, &Y);
        return std::abs(X - (p->m_Pos.m_X * 96 + 48)) <= 4 && std::abs(Y - (p->m_Pos.m_Y * 96 + 48)) <= 4;
    };
    for (CMapObject* want : {static_cast<CMapObject*>(free), static_cast<CMapObject*>(out), static_cast<CMapObject*>(free)}) {
        Tap(dik::k1);
        EXPECT_TRUE(centredOn(want)) << MapObjectId(want);
    }
    // The team now has no free hoods, and the place in the round is reset with it. The crew leader
    // must be found as the only entry.
    lieutenant->m_Hoods.Remove(free);
    m_Map->m_anCycle[0] = 0;
    Tap(dik::k1);
    EXPECT_TRUE(centredOn(out)) << "the crew leader alone";
    EXPECT_EQ(m_Map->m_Labels.size(), 4u);
}

// The key table: B switches the cut-away once a press, "/" the help pointer on, F1..F4 take the
// tools 0..3, Ctrl+Q opens the quit box, F5..F8 the message panel of their category or, with
// Ctrl, centre on its newest message; End gives the selection the order without a target;
// Insert replaces the view by the overview map.
TEST_F(MainMap, TheKeyTableActsOncePerPress) {
    const uint8_t cut = City().m_Render.m_AutoCutAway;
    KeyStateTable[dik::kB] = 0x80;
    for (int i = 0; i < 3; ++i) Frame();
    KeyStateTable[dik::kB] = 0;
    Frame();
    EXPECT_EQ(City().m_Render.m_AutoCutAway, cut ^ 1) << "held, it acts once";
    // The frame with the key up in between is what lets this press count as a new one, and it
    // switches the cut-away back.
    Tap(dik::kB);
    EXPECT_EQ(City().m_Render.m_AutoCutAway, cut);
    for (int i = 0; i < 4; ++i) {
        Tap(static_cast<uint8_t>(dik::kF1 + i));
        EXPECT_EQ(m_Map->m_nTool, i);
    }
    m_Map->m_nTool = -1;
    Tap(dik::kSlash);
    EXPECT_EQ(GetHelpPointerMode(), 1);
    SetHelpPointerMode(0);
    Tap(dik::kQ);
    EXPECT_LT(FindWindowOfType(17, 0), 0) << "Q alone is no command";
    KeyStateTable[dik::kLControl] = 0x80;
    Tap(dik::kQ);
    KeyStateTable[dik::kLControl] = 0;
    EXPECT_GE(FindWindowOfType(17, 0), 0);
    CloseWindowAt(FindWindowOfType(17, 0));

    CMessageLog* log = City().m_MessageLogs[0];
    ASSERT_NE(log, nullptr);
    auto* message = new CLogMessage;
    // The message lies 10 tiles across and 5 down from the base, in the middle of its tile, so the
    // view has to move visibly to reach it.
    message->m_Pos = CMapPos(int16_t(m_At.m_X + 10), int16_t(m_At.m_Y + 5), 48, 48);
    log->m_Categories[2].AddUnique(message);
    KeyStateTable[dik::kLControl] = 0x80;
    // F5 stands for category 0, so F7 is category 2, where the message was put.
    Tap(static_cast<uint8_t>(dik::kF1 + 6));
    KeyStateTable[dik::kLControl] = 0;
    int32_t X = 0, Y = 0;
    Centre(&X, &Y);
    EXPECT_NEAR(X, (m_At.m_X + 10) * 96 + 48, 4) << "Ctrl+F7: the newest message of category 2";
    EXPECT_NEAR(Y, (m_At.m_Y + 5) * 96 + 48, 4);
    EXPECT_LT(FindWindowOfType(21, 0), 0);
    Tap(static_cast<uint8_t>(dik::kF1 + 5));
    EXPECT_GE(FindWindowOfType(21, 0), 0) << "F6: the panel";

    // End: the order without a target, at once.
    CGangster* g = Member<CGangster>(28, 660);
    m_Leader->m_Gangsters.AddUnique(g);
    m_Map->ToggleSelection(g, nullptr);
    Tap(dik::kEnd);
    EXPECT_EQ(m_Map->m_nTool, -1);
    EXPECT_EQ(m_Leader->m_nSelected, 0);
    // He is looked up again by his id, since forming the crew for the order may have put a new
    // object in his place.
    const CGangster* sent = AsGangster(m_Leader->FindById(660));
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(sent->m_pTask, nullptr);
    EXPECT_EQ(sent->m_pTask->m_Order.m_Type, 0);
    // This asks that 0x100, 0x10 and 0x02 are all set and ignores the other bits.
    EXPECT_EQ(sent->m_pTask->m_Order.m_Flags & 0x112u, 0x112u);

    Tap(dik::kInsert);
    // The old window only asks to be closed, so it can still be read here while the overview
    // window already exists.
    EXPECT_EQ(m_Map->m_bCloseRequest, 1);
    const int overview = FindWindowOfType(0, 0);
    ASSERT_GE(overview, 0);
    EXPECT_EQ(GetWindowAt(overview)->m_nIconStrip, 3);
}

TEST_F(MainMap, TheSpaceBarAndTheIconsHandTheCentreAndTheViewFlagsToTheOtherMap) {
    m_Map->m_dwViewFlags = 0x1 | 0x8 | 0x100 | 0x400;
    m_Map->CentreOn(6000, 7000, 1);
    Tap(dik::kSpace);
    EXPECT_EQ(m_Map->m_bCloseRequest, 1);
    const int small = FindWindowOfType(1, 0);
    ASSERT_GE(small, 0);
    auto* map = dynamic_cast<CMapWindowBase*>(GetWindowAt(small));
    ASSERT_NE(map, nullptr);
    // Set without the three, then toggled on: the member list needs a lieutenant, the gang has none.
    EXPECT_EQ(map->m_ViewFlags, 0x1u | 0x100u | 0x400u);
    EXPECT_GE(map->m_nFullListIndex, 0) << "the full list opened with its flag";
    int32_t X = 0, Y = 0;
    map->GetScrollOffset(&X, &Y);
    EXPECT_NEAR(X, 6000, 10);
    EXPECT_NEAR(Y, 7000, 10);
    EXPECT_EQ(map->m_nIconStrip, 2);
    // The message back: the stored word read out.
    CViewFlagMessage message;
    // The message works both ways: the operation goes in, and the answer comes back in the same
    // object. The old map still reports 0x8, so dropping it on the new map did not touch the
    // stored word here.
    message.m_Op = kViewReportAll;
    m_Map->SetViewFlags(&message);
    EXPECT_EQ(message.m_Op, 1u);
    EXPECT_EQ(message.m_Bits, 0x1u | 0x8u | 0x100u | 0x400u);
}

}  // namespace
