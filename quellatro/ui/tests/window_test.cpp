// The window base: construction, layout, hit codes, cursors, moving, resizing, right-dragging,
// the blink, the projection helpers and the frame's drawing.
#include <cstring>

#include "ui_fixture.h"

using namespace uitest;

namespace {

// Pins down the limits that the constructor puts on a window and the state it leaves. A size below
// 32 is raised to 32 and a negative position becomes 0. One larger than the screen is cut to the
// screen less 32, so 700 x 500 becomes 608 x 448, while exactly 640 x 480 is kept.
TEST_F(UiScreen, TheConstructorClampsPositionAndSize) {
    struct Case {
        int x, y, w, h;
        int wantX, wantY, wantW, wantH;
    };
    const Case cases[] = {
        {10, 20, 20, 20, 10, 20, 32, 32},      // too small: 32
        {-5, -7, 100, 100, 0, 0, 100, 100},    // negative position: 0
        {0, 0, 700, 500, 0, 0, 640 - 32, 480 - 32},  // wider than the screen: screen - 32
        {0, 0, 640, 480, 0, 0, 640, 480},      // the screen's own size stays
    };
    for (const Case& c : cases) {
        CWindow w(c.x, c.y, c.w, c.h);
        EXPECT_EQ(w.m_nX, c.wantX);
        EXPECT_EQ(w.m_nY, c.wantY);
        EXPECT_EQ(w.m_nWidth, c.wantW);
        EXPECT_EQ(w.m_nHeight, c.wantH);
        // The drag limits follow from the corrected size, not the requested one: for the first
        // case they are -32 and 672 across.
        EXPECT_EQ(w.m_nMinX, -c.wantW);
        EXPECT_EQ(w.m_nMaxX, 640 + c.wantW);
        EXPECT_EQ(w.m_nMaxY, 480 + c.wantH);
        // No hit code exists until the first test of the pointer.
        EXPECT_EQ(w.m_nHit, -1);
        EXPECT_EQ(w.BlinkColour(), 177);
    }
}

TEST_F(UiScreen, RelayoutRoundsSpriteFramesToFourPixelsAndClipsTheClient) {
    auto w = MakeFramed(103, 50, 201, 150, 1);
    // Position and width are rounded down to multiples of 4, 103 to 100 and 201 to 200. The
    // vertical values are kept: a height of 150 is no multiple of 4.
    EXPECT_EQ(w->m_nX, 100);
    EXPECT_EQ(w->m_nWidth, 200);
    // The strip takes its height from the client area: the top moves down by S while the bottom
    // stays at 50 + T + 150.
    EXPECT_EQ(w->m_rcClient, (host::Rect{100 + L, 50 + T + S, 100 + L + 200, 50 + T + 150}));
    // The region covers the whole window with its frame, not just the client.
    EXPECT_EQ(w->m_hRegion.Bounds(), (host::Rect{100, 50, 100 + L + 200 + R, 50 + T + 150 + B}));

    CWindow plain(103, 50, 201, 150);
    plain.m_nBorder = 3;
    plain.Relayout();
    EXPECT_EQ(plain.m_nX, 103) << "a plain border keeps its pixel position";
    EXPECT_EQ(plain.m_nWidth, 201);
    EXPECT_EQ(plain.FrameTop(), 3);

    // The client would reach 600 + L + 200, past the right edge, so its rectangle ends at 640.
    auto edge = MakeFramed(600, 400, 200, 200);
    EXPECT_EQ(edge->m_rcClient.right, 640) << "clipped to the screen";
    EXPECT_EQ(edge->m_rcClient.bottom, 480);
}

TEST_F(UiScreen, HitTestGivesEveryCode) {
    // Window at (100, 100), client 256 x 200 with strip 1 (ten icons, 256 pixels).
    auto w = MakeFramed(100, 100, 256, 200, 1, 0);
    // cx is the client's left edge and top the lower edge of the title bar, where the icon strip
    // begins.
    const int cx = 100 + L, top = 100 + T;
    struct Case {
        int x, y, hit;
    };
    // Codes 1 to 4 are corners, 5 to 8 edges and 9 the client. Corners win over edges, and edges
    // over the title bar's 402. An icon gives 100 plus its slot, the distance from cx divided by
    // 24: 47 / 24 is 1, hence 101, and 239 / 24 is 9, hence 109.
    const Case cases[] = {
        {99, 150, 0},                       // outside
        {101, 101, 1},                      // left-top
        {101, 100 + T + 199, 2},            // left-bottom
        {cx + 255, 101, 3},                 // right-top (4 pixels into the client count)
        {101, 100 + 10, 5},                 // the title bar's height on the left frame
        {cx + 253, top + 198, 4},           // right-bottom
        {101, 200, 5},                      // left
        {cx + 253, 200, 6},                 // right
        {cx + 100, 101, 7},                 // top: the title bar's outer 4 pixels
        {cx + 100, 104, 402},               // below them the title bar
        {cx + 100, top + 197, 8},           // bottom
        {cx + 100, top + S + 10, 9},        // client
        {cx + 10, top + 5, 100},            // first icon
        {cx + 24, top + 5, 101},            // 24..47: second icon
        {cx + 47, top + S, 101},            // the band's last row
        {cx + 239, top + 5, 109},           // last slot of the strip
    };
    for (const Case& c : cases) {
        Mouse(c.x, c.y);
        EXPECT_EQ(w->HitTest(), c.hit) << c.x << "," << c.y;
    }
    Mouse(cx + 24, top + 5);
    w->HitTest();
    // The hit test also stores a point for the icon under the mouse: the left edge of its slot and
    // 15 pixels below the strip, whatever pixel of the icon was hit.
    EXPECT_EQ(w->m_nIconX, cx + 24);
    EXPECT_EQ(w->m_nIconY, top + S + 15);
}

TEST_F(UiScreen, TheStripBandBeyondTheIconsAndPast768PixelsIsInert) {
    auto w = MakeFramed(0, 100, 600, 200, 8);  // strip 8: three icons on 96 pixels
    // Three icons take 72 pixels, and 100 is past the strip's 96 as well: the band answers 11 and
    // not an icon code.
    Mouse(L + 100, 100 + T + 5);
    EXPECT_EQ(w->HitTest(), 11);
    auto wide = MakeFramed(0, 100, 600, 200, 2);  // a long strip, clipped by the width
    // The distance is 411, and 411 / 24 is 17, hence code 117.
    Mouse(L + 24 * 17 + 3, 100 + T + 5);
    EXPECT_EQ(wide->HitTest(), 117);
    // D of 768 or more is inert even on a strip that long.
    auto huge = MakeFramed(0, 0, 600, 200, 2);
    // Written straight into the field without a Relayout, which leaves the other rectangles as
    // they were.
    huge->m_nWidth = 900;  // beyond any screen, to reach 768
    Mouse(L + 768, T + 5);
    EXPECT_EQ(huge->HitTest(), 11);
}

TEST_F(UiScreen, TheTitleBarCodesFollowTheTitleStyle) {
    struct Case {
        int style, d, hit;
    };
    // Style 0 and style 1 have two buttons, 400 and 401, at different distances; style 2 has the
    // first alone and style 3 none. What is left of the bar is 402.
    const Case cases[] = {
        {0, 5, 400}, {0, 30, 401}, {0, 60, 402}, {1, 24, 400}, {1, 49, 401}, {2, 5, 400},
        {2, 30, 402}, {3, 5, 402}, {3, 30, 402}, {3, 50, 402},
    };
    for (const Case& c : cases) {
        auto w = MakeFramed(100, 100, 256, 200, 0, c.style);
        // Five pixels down is just below the outer 4 that belong to the top edge, which would
        // answer 7.
        Mouse(100 + L + c.d, 100 + 5);
        EXPECT_EQ(w->HitTest(), c.hit) << "style " << c.style << " d " << c.d;
    }
    // Without a strip the client starts at the title bar's lower edge.
    auto w = MakeFramed(100, 100, 256, 200);
    Mouse(200, 100 + T);
    EXPECT_EQ(w->HitTest(), 9);
}

TEST_F(UiScreen, CursorFramesFollowTheHitCodeAndTheSwitches) {
    CWindow w(0, 0, 100, 100);
    const int fixed[][2] = {{0, 9}, {11, 9}, {9, 10}, {10, 8}, {100, 8}, {131, 8}, {400, 8}, {401, 8}, {403, 8}};
    for (const auto& c : fixed) EXPECT_EQ(w.GetCursorForHit(c[0]), c[1]) << c[0];
    // Each row holds the hit code, the cursor of a resizable window and that of a fixed one.
    // Opposite corners share a cursor, 1 with 4 and 2 with 3, and so do opposite edges.
    const int resizing[][3] = {{1, 14, 9}, {4, 14, 9}, {2, 15, 9}, {3, 15, 9}, {5, 12, 9},
                               {6, 12, 9}, {7, 13, 9}, {8, 13, 9}};
    for (const auto& c : resizing) {
        w.m_bResizable = 1;
        EXPECT_EQ(w.GetCursorForHit(c[0]), c[1]);
        w.m_bResizable = 0;
        EXPECT_EQ(w.GetCursorForHit(c[0]), c[2]);
    }
    EXPECT_EQ(w.GetCursorForHit(402), 9);
    w.m_bMovable = 1;
    EXPECT_EQ(w.GetCursorForHit(402), 11);
    // Help mode replaces the client's cursor, 10, with 20. It is a global switch and has to be
    // turned off again.
    SetHelpPointerMode(1);
    EXPECT_EQ(w.GetCursorForHit(9), 20);
    SetHelpPointerMode(0);
}

// One frame of input for a lone window: hover on, Update.
void Step(CWindow& w) {
    // UpdateWindows sets this flag for windows in the table. These windows are made outside it, so
    // the flag is set by hand.
    w.m_bHover = 1;
    w.Update();
}

// The pointer goes to (x, y) for a frame.
void MoveTo(CWindow& w, int x, int y) {
    MouseX = x;
    MouseY = y;
    Step(w);
}

// The pointer rests at (x, y) for a frame, then the left button goes down there.
void PressLeftAt(CWindow& w, int x, int y) {
    // The frame at rest comes first, so the window knows its hit code and has seen the button up
    // before the press.
    MoveTo(w, x, y);
    g_LeftButtonState = 1;
    Step(w);
}

// The Update that sees the button up is the one that ends a move or a resize and gives up the
// mouse capture.
void ReleaseLeft(CWindow& w) {
    g_LeftButtonState = 0;
    Step(w);
}

TEST_F(UiScreen, DraggingTheTitleBarMovesInStepsOfFourWithinTheBounds) {
    auto w = MakeFramed(100, 100, 200, 150);
    w->m_bMovable = 1;
    // 80 pixels into the bar is past the buttons, and y = 105 is below the top edge's zone, so
    // this press moves the window.
    PressLeftAt(*w, 100 + L + 80, 105);
    ASSERT_EQ(w->m_bMoving, 1);
    EXPECT_EQ(MouseCaptured.load(), 1);
    for (int x : {191, 195, 203, 210}) {
        MoveTo(*w, x, 120);
        EXPECT_EQ(w->m_nX % 4, 0);
    }
    // The pointer went from 105 to 120, so the window moves 15 down. Only the horizontal position
    // is held to steps of 4.
    EXPECT_EQ(w->m_nY, 115);
    EXPECT_GE(w->m_nX, 120);
    EXPECT_LE(w->m_nX, 124);
    // The left edge stops at -width and at the screen width.
    MoveTo(*w, -5000, 120);
    EXPECT_EQ(w->m_nX, -200);
    MoveTo(*w, 5000, 120);
    EXPECT_EQ(w->m_nX, 640);
    ReleaseLeft(*w);
    EXPECT_EQ(w->m_bMoving, 0);
    EXPECT_EQ(MouseCaptured.load(), 0);
}

TEST_F(UiScreen, ResizingBelow96IsRefusedAndThePointerHeldBack) {
    auto w = MakeFramed(100, 100, 120, 150);
    w->m_bResizable = 1;
    const int right = 232;  // in the right zone, on a multiple of 4
    PressLeftAt(*w, right, 200);
    ASSERT_EQ(w->m_bResizing, 1);
    ASSERT_EQ(w->m_bEdgeRight, 1);
    // 24 pixels to the left take the width from 120 to 96, the smallest one accepted.
    MoveTo(*w, right - 24, 200);  // 96 wide: accepted
    EXPECT_EQ(w->m_nWidth, 96);
    MoveTo(*w, right - 28, 200);  // 92: refused, the pointer goes back
    EXPECT_EQ(w->m_nWidth, 96);
    // A refused step puts the pointer back on the last accepted position, so the edge and the
    // pointer do not drift apart.
    EXPECT_EQ(MouseX.load(), w->m_nLastX);
    MoveTo(*w, right + 1000, 200);  // past the screen limit: refused
    EXPECT_EQ(w->m_nWidth, 96);
    ReleaseLeft(*w);
    EXPECT_EQ(w->m_bResizing, 0);
    EXPECT_EQ(MouseCaptured.load(), 0);
}

TEST_F(UiScreen, TheLeftEdgeDraggedBelowTheFrameBecomesTheLeftBottomCorner) {
    auto w = MakeFramed(100, 100, 200, 150);
    w->m_bResizable = 1;
    PressLeftAt(*w, 104, 180);
    ASSERT_EQ(w->m_bResizing, 1);
    // The outer bottom edge: title bar, client height and lower frame below y = 100.
    const int bottom = 100 + T + 150 + B;
    // The pointer leaves the left edge past its lower end. The drag then takes the bottom edge
    // too, and the pointer is set on the corner at x = 100, so the following moves are measured
    // from there.
    MoveTo(*w, 104, bottom + 30);
    EXPECT_EQ(w->m_bEdgeBottom, 1);
    EXPECT_EQ(MouseX.load(), 100);
    EXPECT_EQ(MouseY.load(), bottom) << "the pointer sits on the corner";
    // The saved hit code changes with the drag, because the cursor is chosen from it: 2 gives 15,
    // the diagonal one, in place of the left edge's 12.
    EXPECT_EQ(w->m_nSavedHit, 2);
    EXPECT_EQ(w->GetCursorForHit(w->m_nSavedHit), 15);
    // Measured from the corner, this is 4 to the left and 20 down: x goes from 100 to 96 and the
    // height from 150 to 170.
    MoveTo(*w, 96, bottom + 20);  // both edges now follow
    EXPECT_EQ(w->m_nX, 96);
    EXPECT_EQ(w->m_nHeight, 170);
    ReleaseLeft(*w);
}

TEST_F(UiScreen, RightDraggingWrapsThePointerAwayFromTheEdges) {
    auto w = MakeFramed(0, 0, 600, 440);
    // The switch has to be on for the right button to start a drag.
    w->m_bRightDragEnabled = 1;
    Mouse(300, 200);
    MouseRightButton = 1;
    Step(*w);
    ASSERT_EQ(w->m_bRightDragging, 1);
    EXPECT_EQ(IsSoftwareCursorOn(), 0);
    struct Case {
        int x, y, wantX, wantY;
    };
    // Near the left or top edge 100 is added: 5 becomes 105 and 3 becomes 103. Near the right or
    // bottom edge the pointer is sent across to 105. The other coordinate is left alone.
    const Case cases[] = {{635, 200, 105, 200}, {5, 200, 105, 200}, {300, 475, 300, 105}, {300, 3, 300, 103}};
    for (const Case& c : cases) {
        Mouse(c.x, c.y);
        w->RightDrag(c.x, c.y);
        EXPECT_EQ(MouseX.load(), c.wantX);
        EXPECT_EQ(MouseY.load(), c.wantY);
        // The last position moves with the pointer; otherwise the jump would count as a drag step
        // of its own.
        EXPECT_EQ(w->m_nLastX, c.wantX);
    }
    MouseRightButton = 0;
    Step(*w);
    EXPECT_EQ(w->m_bRightDragging, 0);
    // The pointer returns to where the button went down, whatever the drag and its jumps did in
    // between.
    EXPECT_EQ(MouseX.load(), 300) << "back on the drag start";
    EXPECT_EQ(IsSoftwareCursorOn(), 1);
}

TEST_F(UiScreen, TheBlinkAlternatesEvery400ms) {
    CWindow w(0, 0, 100, 100);
    Mouse(500, 400);
    // The first Update fixes the phase from which the 400 ms are counted.
    w.Update();
    const int first = w.BlinkColour();
    m_clock->advance(399);
    w.Update();
    EXPECT_EQ(w.BlinkColour(), first);
    // 399 + 2 gives 401 ms, just past the change.
    m_clock->advance(2);
    w.Update();
    EXPECT_NE(w.BlinkColour(), first);
    m_clock->advance(401);
    w.Update();
    EXPECT_EQ(w.BlinkColour(), first);
    EXPECT_TRUE(first == 177 || first == 182);
}

TEST_F(UiScreen, ProjectionHelpersRoundTrip) {
    CWindow w(0, 0, 200, 100);  // client 200 x 100
    int vx, vy, a, b;
    w.MapToView(1000, 3000, &vx, &vy, 0);
    // The sum 4000 less half the client width gives 3900. Half the difference, 1000, less half the
    // height and 48 gives 902.
    EXPECT_EQ(vx, 4000 - 100);
    EXPECT_EQ(vy, 1000 - 50 - 48);
    w.ViewToMap(vx, vy, &a, &b, 0);
    // The way back: 3900 + 100 is the sum 4000 and twice 902 + 98 is the difference 2000, which
    // gives 1000 and 3000 again.
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 3000);
    w.MapToView(1000, 3000, &vx, &vy, 1);
    // With the last argument 1 the half sizes are added instead, with 144 in place of 48.
    EXPECT_EQ(vx, 4000 + 100);
    EXPECT_EQ(vy, 1000 + 50 + 144);
    // The sized form takes half the width and half the height, needs no window, and with 1 gives
    // the offsets from the map point to the view.
    CWindow::MapToViewSized(100, 50, 1000, 3000, &vx, &vy, 1);
    EXPECT_EQ(vx, 100 - 4000);
    EXPECT_EQ(vy, -1000 + 50 - 144);
    CWindow::ViewToMapSized(100, 300, 100, 50, &a, &b, 0);
    // The sum is 100 + 100, half of it 100; half the difference is 300 + 50 + 48 = 398. The
    // results are -298 and 498.
    EXPECT_EQ(a, 100 - 398);
    EXPECT_EQ(b, 100 + 398);
    int p = 10, q = 20;
    w.AddViewExtent(&p, &q, 0);
    EXPECT_EQ(p, 210);
    // The height grows by 192, which is 48 + 144, the two margins of the projections above. The
    // call with 1 takes the same amounts off again.
    EXPECT_EQ(q, 20 + 100 + 192);
    w.AddViewExtent(&p, &q, 1);
    EXPECT_EQ(p, 10);
    EXPECT_EQ(q, 20);
    Mouse(50, 40);  // client (50 - L... plain border 0): (50, 40)
    w.MouseToMap(100, 200, &a, &b, 0);
    // The pointer is added to the given origin, 100 + 50 and 200 + 40, without the half sizes:
    // half the sum is 75, half the difference 240 + 48 = 288.
    EXPECT_EQ(a, 75 - 288);
    EXPECT_EQ(b, 75 + 288);
}

TEST_F(UiScreen, IconTablesGiveThePressedAndOnImages) {
    // Takes a strip and a slot. -1 means that the slot has no pressed image, or that the strip
    // ends before it, so callers must test for it.
    EXPECT_EQ(PressedIconFrame(1, 0), 9);
    EXPECT_EQ(PressedIconFrame(1, 4), -1);
    EXPECT_EQ(PressedIconFrame(1, 10), -1);
    EXPECT_EQ(PressedIconFrame(2, 3), -1);
    EXPECT_EQ(PressedIconFrame(2, 8), 20);
    EXPECT_EQ(PressedIconFrame(3, 2), -1);
    EXPECT_EQ(PressedIconFrame(4, 3), 33);
    EXPECT_EQ(PressedIconFrame(4, 4), -1);
    EXPECT_EQ(PressedIconFrame(5, 7), 45);
    EXPECT_EQ(PressedIconFrame(7, 0), -1);
    EXPECT_EQ(PressedIconFrame(8, 2), 74);
    EXPECT_EQ(PressedIconFrame(82, 3), 52);
    struct Case {
        int strip, n, frame, slot;
    };
    // The second number is not always the slot: on strip 4, number 6 belongs to slot 1 with frame
    // 34. The image therefore carries its own slot.
    const Case on[] = {{1, 4, -1, 4},   {1, 10, 9, 10},  {4, 6, 34, 1},   {4, 12, 11, 12}, {7, 5, 69, 1},
                       {8, 4, 76, 1},   {82, 1, 49, 0},  {82, 10, 58, 1}, {82, 17, 82, 4}, {82, 23, 22, 22},
                       {2, 18, 17, 18}, {3, 2, -1, 2},   {5, 3, 41, 3},   {9, 0, -1, 0}};
    for (const Case& c : on) {
        const TitleIconImage image = TitleIconFrame(c.strip, c.n);
        EXPECT_EQ(image.frame, c.frame) << c.strip << "/" << c.n;
        // With frame -1 there is nothing to draw, so the slot is not compared.
        if (image.frame >= 0) {
            EXPECT_EQ(image.slot, c.slot) << c.strip << "/" << c.n;
        }
    }
    EXPECT_EQ(TopLeftFrameForStyle(0), 16);
    EXPECT_EQ(TopLeftFrameForStyle(1), 0);
    EXPECT_EQ(TopLeftFrameForStyle(2), 17);
    EXPECT_EQ(TopLeftFrameForStyle(3), 18);
    // A style beyond 3 falls back to the image of style 3.
    EXPECT_EQ(TopLeftFrameForStyle(7), 18);
}

TEST_F(UiScreen, DrawFrameClosesTheFrameAndLeavesTheClient) {
    // The sizes leave different remainders for the repeated frame pieces, so a gap between two of
    // them would show. 130 is rounded to 128.
    for (int w : {200, 224, 130}) {
        for (int h : {128, 150}) {
            FillBack(0);
            auto win = MakeFramed(40, 30, w, h, 0, 0);
            win->DrawFrame();
            // The width is read back because of that rounding; the height is kept as given, so h
            // can be used directly.
            const int x = win->m_nX, ow = L + win->m_nWidth + R, oh = T + h + B;
            // Every pixel of the frame band is drawn; the client stays untouched.
            for (int i = 0; i < ow; ++i) {
                ASSERT_NE(Back(x + i, 30), 0) << "top row " << i << " w " << w;
                ASSERT_NE(Back(x + i, 30 + oh - 1), 0) << "bottom row " << i;
                ASSERT_NE(Back(x + i, 30 + T - 2), 0) << "title bar's brass line " << i;
            }
            for (int j = 0; j < oh; ++j) {
                ASSERT_NE(Back(x, 30 + j), 0) << "left column " << j << " h " << h;
                ASSERT_NE(Back(x + ow - 1, 30 + j), 0) << "right column " << j;
            }
            // The first and last client pixels would catch a frame piece that reaches too far in.
            EXPECT_EQ(Back(x + L + 10, 30 + T + 10), 0);
            EXPECT_EQ(Back(x + ow - R - 1, 30 + oh - B - 1), 0);
        }
    }
}

TEST_F(UiScreen, APlainBorderIsDrawnInItsColour) {
    FillBack(0);
    CWindow w(50, 60, 100, 80);
    w.m_nBorder = 3;
    w.m_nBorderColour = 68;
    w.Relayout();
    w.DrawFrame();
    EXPECT_EQ(Back(50, 60), 68);
    EXPECT_EQ(Back(52, 100), 68);
    // With 3 pixels on each side the window is 106 x 86, so its last pixel is at (155, 145).
    EXPECT_EQ(Back(50 + 100 + 5, 60 + 80 + 5), 68);
    // The client's first pixel: DrawFrame leaves the inside to others.
    EXPECT_EQ(Back(53, 63), 0);
    EXPECT_EQ(w.m_nClientX, 53);
    EXPECT_EQ(w.m_nClientY, 63);
}

TEST_F(UiScreen, TheCaptionIsRenderedOnceAndPlacedInTheBand) {
    auto w = MakeFramed(40, 40, 300, 100, 0, 3);
    // Without a text there is nothing to render, and the answer is 0.
    EXPECT_EQ(w->SetCaption(nullptr, 255, 1), 0);
    EXPECT_EQ(w->SetCaption("Caption", 255, 1), 1);
    EXPECT_EQ(w->SetCaption("Caption", 255, 1), 1);
    EXPECT_EQ(w->CaptionRenders(), 1) << "the same text twice renders once";
    ASSERT_GT(w->m_nCaptionWidth, 20);
    // Frame 18 is the top-left image of title style 3, so the band for the caption begins relative
    // to that image's right end.
    const int bandLeft = 40 + GetFrameSheet()->GetWidth(18) - 41;
    for (int align : {1, 2, 0}) {
        w->m_nCaptionAlign = align;
        FillBack(0);
        w->DrawFrame();
        // 1 aligns left, 2 right and 0 centres the caption between the band's start and the
        // client's right edge.
        const int left = align == 1 ? bandLeft
                         : align == 2 ? 40 + L + 300 - w->m_nCaptionWidth
                                      : bandLeft + (40 + L + 300 - bandLeft - w->m_nCaptionWidth) / 2;
        // Counts pixels of the caption's colour, 255, within the rectangle where it should stand;
        // text drawn elsewhere would leave too few.
        int found = 0;
        for (int y = 40; y < 40 + T; ++y)
            for (int x = left; x < left + w->m_nCaptionWidth; ++x) found += Back(x, y) == 255;
        EXPECT_GT(found, 20) << "align " << align;
    }
    EXPECT_EQ(w->SetCaption("Other", 21, 2), 1);
    EXPECT_EQ(w->CaptionRenders(), 2);
    // A caption wider than the band, centred or right-aligned, starts at the band's left as a
    // left-aligned one does: its first words stay in sight.
    std::string wide = "First";
    while (GetCaptionFont()->GetStringWidth(wide.c_str()) < 400) wide += " words and more";
    const auto band = [&](int align) {
        w->SetCaption(wide.c_str(), 255, align);
        w->m_nCaptionAlign = align;
        FillBack(0);
        w->DrawFrame();
        std::vector<uint8_t> pixels;
        // A mask of the text pixels in the band's first 60 columns. Equal masks mean that the text
        // starts at the same pixel.
        for (int y = 40; y < 40 + T; ++y)
            for (int x = bandLeft; x < bandLeft + 60; ++x) pixels.push_back(Back(x, y) == 255);
        return pixels;
    };
    const std::vector<uint8_t> left = band(1);
    EXPECT_EQ(band(0), left);
    EXPECT_EQ(band(2), left);
}

TEST_F(UiScreen, APressedIconShowsWhileTheButtonIsHeldOverIt) {
    auto w = MakeFramed(40, 40, 256, 100, 1);
    Mouse(40 + L + 24 + 5, 40 + T + 5);
    // Used here for one frame with the button up, so the icon under the pointer is known before
    // the press.
    ReleaseLeft(*w);
    ASSERT_EQ(w->m_nHit, 101);
    FillBack(0);
    w->DrawFrame();
    std::vector<uint8_t> up;
    // One row of pixels across slot 1, 24 wide, is enough to tell the two images apart.
    for (int x = 0; x < 24; ++x) up.push_back(Back(40 + L + 24 + x, 40 + T + 8));
    g_LeftButtonState = 1;
    Step(*w);
    FillBack(0);
    w->DrawFrame();
    std::vector<uint8_t> down;
    for (int x = 0; x < 24; ++x) down.push_back(Back(40 + L + 24 + x, 40 + T + 8));
    EXPECT_NE(up, down) << "frame 10 over slot 1";
    // The button is a global and is let go before the test ends.
    g_LeftButtonState = 0;
}

TEST_F(UiScreen, DirtyRectanglesUniteAndInvalidateAllAsksForTheBackground) {
    CWindow w(100, 100, 50, 50);
    w.AddDirtyRect({10, 10, 20, 20});
    w.AddDirtyRect({15, 5, 30, 18});
    // The union takes the smallest left and top and the largest right and bottom: 10, 5, 30 and
    // 20.
    EXPECT_EQ(w.m_rcDirty, (host::Rect{10, 5, 30, 20}));
    w.InvalidateAll(0);
    EXPECT_EQ(w.m_bRestoreBack, 0);
    w.InvalidateAll(1);
    EXPECT_EQ(w.m_bRestoreBack, 1);
    // The window's own area, up to (150, 150), joins what was dirty already; InvalidateAll does
    // not start afresh.
    EXPECT_EQ(w.m_rcDirty, (host::Rect{10, 5, 150, 150}));
    CWindow s(0, 0, 50, 50);
    // The sprite would pass the right edge, so its rectangle is cut at 640. Unlike AddDirtyRect,
    // the call also sets the restore flag.
    EXPECT_EQ(s.InvalidateSprite(GetFrameSheet(), 630, 470, 9), 1);
    EXPECT_EQ(s.m_rcDirty.right, 640) << "clipped to the screen";
    EXPECT_EQ(s.m_bRestoreBack, 1);
}

TEST_F(UiScreen, SurfaceFillsWriteTheBorderRows) {
    SurfacePtr surface;
    ASSERT_EQ(m_device->CreateSurface(10, 8, surface), 1);
    // The inside is filled first, so the border's reach shows against it.
    CWindow::FillSurfaceColour(surface.get(), 10, 8, 5);
    EXPECT_EQ(CWindow::FillSurfaceBorder(surface.get(), 10, 8, 2, 9), 1);
    EXPECT_EQ(Pixel(surface.get(), 0, 0), 9);
    EXPECT_EQ(Pixel(surface.get(), 9, 7), 9);
    EXPECT_EQ(Pixel(surface.get(), 1, 4), 9);
    EXPECT_EQ(Pixel(surface.get(), 8, 4), 9);
    // A border of 2 covers columns 0, 1, 8 and 9; column 2 is the first one left alone.
    EXPECT_EQ(Pixel(surface.get(), 2, 4), 5);
    EXPECT_EQ(CWindow::FillSurfaceBorder(nullptr, 10, 8, 2, 9), 0);
    // Given back while the device that made it still exists, before TearDown.
    m_device->ReleaseSurface(surface);
}

}  // namespace
