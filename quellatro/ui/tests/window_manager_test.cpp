// The window manager: the table, attached groups, layers, the modal window, the frame's update
// and restore passes, the factory, the layer switches, the hidden key sequence, the palette
// and the loading pictures.
#include <filesystem>
#include <fstream>

#include "city/city.h"
#include "map/people.h"
#include "mapview/main_map_window.h"
#include "mapview/map_windows.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// The table indexes from the front window to the back one. The array has room for a full table;
// with no windows the result is empty.
std::vector<int> ZOrder() {
    int z[kMaxGameWindows];
    const int n = GetZOrder(z, kMaxGameWindows);
    return std::vector<int>(z, z + n);
}

TEST_F(UiScreen, TheFiftyFirstWindowIsRefusedAndTheTableStaysAsItWas) {
    // Entries are given out from the lowest free one, so on an empty table the index equals the
    // loop counter. The last argument, -1, leaves the window unattached.
    for (int i = 0; i < kMaxGameWindows; ++i) ASSERT_EQ(CreateGameWindow(nullptr, 14, i, i, 60, 60, -1), i);
    const auto before = ZOrder();
    EXPECT_EQ(CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1), -1);
    // A refused creation must leave the count, the order and the active window untouched, not
    // merely return -1.
    EXPECT_EQ(GetWindowCount(), kMaxGameWindows);
    EXPECT_EQ(ZOrder(), before);
    EXPECT_EQ(GetActiveIndex(), kMaxGameWindows - 1);
    // The management layer with a full table comes up without its screen set.
    EnterInterfaceLayer();
    EXPECT_EQ(GetWindowLayer(), 1);
    EXPECT_EQ(GetGameScreenIndex(), -1);
    // A frame has to run with the management layer up and the screen index at -1.
    UpdateWindows();
    // Freeing entry 7 does not shift the later windows down: indexes stay valid, and the hole is
    // filled by the next creation.
    EXPECT_EQ(DestroyWindowAt(7), kMaxGameWindows - 1);
    EXPECT_EQ(CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1), 7) << "the lowest free entry";
}

TEST_F(UiScreen, TheFactoryMakesEveryTypeAndFilesTheVariantAsAListWindow) {
    for (int type = 0; type <= 23; ++type) {
        const int index = CreateGameWindow(nullptr, type, 10, 10, 100, 100, -1);
        // Three numbers within the range make no window. The count of 0 after the loop shows that
        // they left no entry behind.
        if (type == 7 || type == 15 || type == 16) {
            EXPECT_EQ(index, -1) << type;
            continue;
        }
        ASSERT_GE(index, 0) << type;
        // Type 23 is stored as 12, so a lookup by type finds it among the list windows; here the
        // icon strip, 8, tells that it was the variant.
        EXPECT_EQ(GetWindowType(index), type == 23 ? 12 : type);
        EXPECT_EQ(GetWindowEntryLayer(index), 0);
        EXPECT_EQ(GetWindowVisible(GetWindowAt(index)), 1);
        if (type == 23) {
            EXPECT_EQ(GetWindowAt(index)->m_nIconStrip, 8);
        }
        DestroyWindowAt(index);
    }
    // 24 is the first number past the range.
    EXPECT_EQ(CreateGameWindow(nullptr, 24, 0, 0, 50, 50, -1), -1);
    EXPECT_EQ(GetWindowCount(), 0);
    const int map = CreateGameWindow(nullptr, 2, 0, 0, 300, 200, -1);
    EXPECT_NE(dynamic_cast<CMainMapWindow*>(GetWindowAt(map)), nullptr);
    EXPECT_EQ(GetWindowAt(-1), nullptr);
    EXPECT_EQ(FindWindowIndex(GetWindowAt(map)), map);
    // The second argument is the layer: the map made on layer 0 is found with 0 and not with 1.
    EXPECT_EQ(FindWindowOfType(2, 0), map);
    EXPECT_EQ(FindWindowOfType(2, 1), -1);
    EXPECT_EQ(IsWindowTypeOpen(2), 1);
}

// The group value is made of two bits: 1 for a member directly above, 2 for a member directly
// below. The base has 1, the top 2, one in the middle 3 and a free window 0. Destroying a member
// has to correct its neighbours' bits, or a later move would treat them as still attached.
TEST_F(UiScreen, AttachedGroupsMoveTogetherAndRepairTheirBitsWhenTheyLoseAMember) {
    const int a = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1);
    const int other = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1);
    const int b = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, a);
    EXPECT_EQ(ZOrder(), (std::vector<int>{other, b, a})) << "b right above a";
    // Attached to a, yet it goes above b: a newcomer joins at the top of the group. That gives b a
    // neighbour on both sides, so its value is 3.
    const int c = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, a);
    EXPECT_EQ(ZOrder(), (std::vector<int>{other, c, b, a})) << "above the window already attached";
    EXPECT_EQ(GetWindowGroup(a), 1);
    EXPECT_EQ(GetWindowGroup(b), 3);
    EXPECT_EQ(GetWindowGroup(c), 2);

    const int top = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1);
    // Moving one member moves the group with its inner order kept, whichever member is named: the
    // base here, the middle one in the next call.
    BringWindowToFront(a);
    EXPECT_EQ(ZOrder(), (std::vector<int>{c, b, a, top, other}));
    SendWindowToBack(b);
    EXPECT_EQ(ZOrder(), (std::vector<int>{top, other, c, b, a}));
    BringWindowToFront(other);
    EXPECT_EQ(ZOrder(), (std::vector<int>{other, top, c, b, a}));

    DestroyWindowAt(c);  // the group's top: b is now the top
    // b had 3; losing the window above takes bit 1 away and leaves 2.
    EXPECT_EQ(GetWindowGroup(b), 2);
    DestroyWindowAt(a);  // the base: b becomes free
    // Losing the base takes the remaining bit 2, so b no longer moves with anything.
    EXPECT_EQ(GetWindowGroup(b), 0);
    EXPECT_EQ(ZOrder(), (std::vector<int>{other, top, b}));

    const int d = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, -1);
    const int e = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, d);
    const int f = CreateGameWindow(nullptr, 14, 0, 0, 60, 60, d);
    DestroyWindowAt(e);  // the middle: its neighbours stay linked
    // f still has a member below it and d one above it, now each other, so neither value changes.
    EXPECT_EQ(GetWindowGroup(f), 2);
    EXPECT_EQ(GetWindowGroup(d), 1);
    // Naming the top sends the base along: d ends up last with f right before it.
    SendWindowToBack(f);
    EXPECT_EQ(ZOrder().back(), d);
    EXPECT_EQ(ZOrder()[ZOrder().size() - 2], f);
}

TEST_F(UiScreen, LayersShowTheirOwnWindowsAndTheSameLayerChangesNothing) {
    const int map = CreateGameWindow(nullptr, 2, 0, 0, 300, 200, -1);
    SetWindowLayer(1);
    const int box = CreateGameWindow(nullptr, 14, 50, 50, 100, 100, -1);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(map)), 0);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(box)), 1);
    // The flag is a request; the window becomes the modal one when UpdateWindows picks it up.
    GetWindowAt(box)->m_bModalRequest = 1;
    UpdateWindows();
    ASSERT_EQ(GetModalIndex(), box);
    // A full switch ends the modal state, as the change to layer 0 below shows, so a call with the
    // current layer has to return without doing anything.
    SetWindowLayer(1);
    EXPECT_EQ(GetModalIndex(), box) << "the same layer changes nothing";
    SetWindowLayer(0);
    EXPECT_EQ(GetModalIndex(), -1);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(map)), 1);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(box)), 0);
    // Showing a window files it under the current layer: the box made on layer 1 now belongs to
    // layer 0.
    EXPECT_EQ(ShowWindowAt(box), 1);
    EXPECT_EQ(GetWindowEntryLayer(box), 0);
    EXPECT_EQ(HideWindowAt(box), 1);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(box)), 0);
    // Entry 40 is empty, and the answer is 0 instead of a failure.
    EXPECT_EQ(ShowWindowAt(40), 0);
}

TEST_F(UiScreen, AModalWindowAloneIsHitTestedAndItsDestructionEndsIt) {
    const int below = CreateGameWindow(nullptr, 14, 100, 100, 200, 200, -1);
    const int modal = CreateGameWindow(nullptr, 14, 400, 50, 100, 100, -1);
    GetWindowAt(modal)->m_bModalRequest = 1;
    UpdateWindows();
    ASSERT_EQ(GetModalIndex(), modal);
    // (200, 200) lies within the lower window, which starts at 100, and left of the modal one,
    // which starts at 400. Without the modal window the lower one would get the hover.
    Mouse(200, 200);  // over the window below
    UpdateWindows();
    EXPECT_EQ(GetWindowAt(below)->m_bHover, 0);
    DestroyWindowAt(modal);
    // The modal index is cleared by the destruction itself, while the hover flag needs the next
    // frame to be worked out again.
    EXPECT_EQ(GetModalIndex(), -1);
    UpdateWindows();
    EXPECT_EQ(GetWindowAt(below)->m_bHover, 1);
}

TEST_F(UiScreen, ACloseAskedBeforeTheFrameIsDestroyedInItsUpdatePassAndNotDrawn) {
    // Message boxes: windows with the sprite frame.
    const int keep = CreateGameWindow(nullptr, 14, 300, 100, 100, 100, -1);
    const int index = CreateGameWindow(nullptr, 14, 100, 100, 100, 100, -1);
    // With the buffer at 0, a pixel that is not 0 has been drawn during the frame.
    FillBack(0);
    // Marks the window for closing; the entry is freed in the next UpdateWindows, before drawing
    // starts.
    CloseWindowAt(index);
    UpdateWindows();
    EXPECT_EQ(GetWindowAt(index), nullptr);
    EXPECT_EQ(GetWindowCount(), 1);
    EXPECT_EQ(Back(100, 100), 0) << "not drawn";
    EXPECT_EQ(Back(150, 160), 0);
    EXPECT_NE(Back(300, 100), 0) << "the other window's frame is";
    EXPECT_NE(GetWindowAt(keep), nullptr);
    CloseWindowAt(index);  // an empty entry: nothing
}

TEST_F(UiScreen, OnTheManagementLayerADirtyRectangleIsRestoredInTwoFrames) {
    // This picture is the source from which areas are restored on the management layer.
    SetBackgroundBitmap(m_window, "Graphics\\Loading640.bmp");
    SetWindowLayer(1);
    const int index = CreateGameWindow(nullptr, 14, 100, 100, 100, 100, -1);
    // Two frames, as many as a restore lasts, use up what the layer switch and the creation may
    // have left pending before the test scribbles.
    UpdateWindows();
    UpdateWindows();
    // Scribble on the back buffer where the window will ask for its background.
    const host::Rect dirty{300, 300, 340, 330};
    auto scribble = [&] { m_device->FillRect(dirty.left, dirty.top, dirty.width(), dirty.height(), 77); };
    scribble();
    CWindow* w = GetWindowAt(index);
    w->AddDirtyRect(dirty);
    // The rectangle says where and this flag asks for the restore; both have to be set.
    w->m_bRestoreBack = 1;
    UpdateWindows();
    EXPECT_NE(Back(310, 310), 77) << "restored in this frame";
    // Nothing flips in this test, so each frame works on the same back buffer. Scribbling again
    // plays the part of the other buffer.
    scribble();
    UpdateWindows();
    EXPECT_NE(Back(310, 310), 77) << "and again in the next (the other buffer)";
    scribble();
    UpdateWindows();
    EXPECT_EQ(Back(310, 310), 77) << "and then no more";
    // A destroyed window's area is restored too.
    DestroyWindowAt(index);
    // The window is gone from the table, so the restore of its area cannot depend on its own dirty
    // rectangle any more.
    UpdateWindows();
    EXPECT_NE(Back(150, 150), 240) << "the window's client colour is gone";
}

// A system dialog drawn on the screen leaves its picture in both buffers; once it is gone its
// area is restored in both, and the windows there are drawn over it again.
TEST_F(UiScreen, AnAreaASystemDialogCoveredIsRestoredInBothBuffers) {
    SetBackgroundBitmap(m_window, "Graphics\\Loading640.bmp");
    SetWindowLayer(1);
    CreateGameWindow(nullptr, 14, 100, 100, 100, 100, -1);
    RefreshScreen();
    // With the flip, two calls in a row reach both buffers.
    const auto frame = [&] {
        UpdateWindows();
        m_device->Flip();
    };
    frame();
    frame();
    // (310, 310) is bare background and (150, 150) is inside the window; both lie in the area
    // painted over below, which runs from 120 to 340 and 330.
    const uint8_t background = Front(310, 310), window = Front(150, 150);
    ASSERT_NE(background, 77);
    const host::Rect area{120, 120, 340, 330};
    // The flip brings the other buffer to the back, so two rounds paint both.
    for (int buffer = 0; buffer < 2; ++buffer) {
        m_device->FillRect(area.left, area.top, area.width(), area.height(), 77);
        m_device->Flip();
    }
    frame();
    EXPECT_EQ(Front(310, 310), 77) << "nothing restores it unasked";
    RestoreScreenArea(area);
    frame();
    frame();
    // Each round checks both buffers and then runs a frame, which swaps them: the picture must be
    // right in either place and stay right after the restore has ended.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(Front(310, 310), background);
        EXPECT_EQ(Back(310, 310), background);
        EXPECT_EQ(Front(150, 150), window) << "the window is drawn over it";
        frame();
    }
}

TEST_F(UiScreen, MapWindowsAreClippedByTheWindowsAboveThem) {
    const int map = CreateGameWindow(nullptr, 2, 0, 0, 400, 300, -1);
    const int box = CreateGameWindow(nullptr, 14, 100, 100, 100, 100, -1);
    UpdateWindows();
    const CRegion* clip = GetWindowAt(map)->GetClipRegion();
    ASSERT_NE(clip, nullptr);
    // Adding up the rectangles gives the visible area as long as the region's rectangles do not
    // overlap; an overlap would be counted twice and fail the comparison.
    int area = 0;
    for (const host::Rect& r : clip->Rects()) area += r.width() * r.height();
    const host::Rect client = GetWindowAt(map)->m_rcClient;
    // The outer rectangle is cut away, frame included, and only as far as it lies in the map's
    // client area.
    const host::Rect cut = host::intersect(GetWindowAt(box)->OuterRect(), client);
    EXPECT_EQ(area, client.width() * client.height() - cut.width() * cut.height());
}

TEST_F(UiScreen, TheHiddenSequenceGivesMoneyOnlyWhenTypedInFullOutsideATextField) {
    CInput input;
    // The globals point at objects on this function's stack, so they are cleared again at the end,
    // before those objects go.
    g_pInput = &input;
    city world;
    CGangLeader leader;
    world.m_pPlayerGang = &leader;
    g_pCity = &world;
    // One character a frame, so the progress of the match has to last from one UpdateWindows to
    // the next.
    auto type = [&](const char* text) {
        for (const char* p = text; *p; ++p) {
            input.AddTypedChar(static_cast<uint8_t>(*p));
            UpdateWindows();
        }
    };
    leader.m_Cash = 10;
    type("QUORB VEXINT");
    // Twelve of the thirteen characters are in, and nothing may happen yet.
    EXPECT_EQ(leader.m_Cash, 10);
    type("A");
    // The cash is set, not added to: 10 becomes 50000 and not 50010.
    EXPECT_EQ(leader.m_Cash, 50000);
    leader.m_Cash = 10;
    // X arrives where B is expected. The match goes back to its start, so the full sequence typed
    // next counts from its first Q.
    type("QUORX");  // a wrong character restarts the comparison
    type("QUORB VEXINTA");
    EXPECT_EQ(leader.m_Cash, 50000);
    leader.m_Cash = 10;
    // The second Q is compared with U, fails and resets the match, but is not tried as a new first
    // letter. The U after it then meets an expected Q, and the rest finds no start.
    type("QQUORB VEXINTA");
    EXPECT_EQ(leader.m_Cash, 10) << "the wrong second Q is not compared again";
    leader.m_Cash = 10;
    KeyboardTaken = 1;
    type("QUORB VEXINTA");
    EXPECT_EQ(leader.m_Cash, 10) << "ignored while a text field has the keyboard";
    // Open does not reset this flag, so it has to be put back here for the tests that follow.
    KeyboardTaken = 0;
    g_pCity = nullptr;
    g_pInput = nullptr;
}

TEST_F(UiScreen, TheLoadingPictureFollowsTheWidthAndThePrisonBit) {
    // No city is set yet: the plain picture is the answer when there is no player to ask about.
    EXPECT_STREQ(GetLoadingScreenBitmap(), "Graphics\\Loading640.bmp");
    city world;
    CGangLeader leader;
    world.m_pPlayerGang = &leader;
    g_pCity = &world;
    // Bit 0x80 alone selects the prison picture; 0x7F further down sets the seven bits below it
    // and gets the loading picture. The flags are read at each call.
    leader.m_StatusFlags = 0x80;
    EXPECT_STREQ(GetLoadingScreenBitmap(), "Graphics\\Prison640.bmp");
    // The width belongs to the display, so another size needs the fixture closed and opened again.
    // g_pCity is not touched by either call and stays set.
    Close();
    Open(800, 600);
    EXPECT_STREQ(GetLoadingScreenBitmap(), "Graphics\\Prison800.bmp");
    leader.m_StatusFlags = 0x7F;
    EXPECT_STREQ(GetLoadingScreenBitmap(), "Graphics\\Loading800.bmp");
    Close();
    Open(1024, 768);
    EXPECT_STREQ(GetLoadingScreenBitmap(), "Graphics\\Loading1024.bmp");
    g_pCity = nullptr;
}

TEST_F(UiScreen, TheGamePaletteIsReadAndAMissingFileKeepsThePaletteItHad) {
    LoadGamePalette();
    const host::PaletteEntries read = host::headless::currentFrame().palette;
    EXPECT_EQ(read[21].red, 232) << "the brass of the generated palette";
    const auto file = uitest::DataFolder() / "graphics" / "game.pal";
    const auto moved = uitest::DataFolder() / "game.pal.away";
    // The file is moved within the shared data folder and moved back right after the second load,
    // since later tests read it too.
    std::filesystem::rename(file, moved);
    // The fade changes the palette on the screen first, so the comparison below shows that
    // LoadGamePalette puts the earlier colours back even without a file.
    m_device->FadeOut(50);
    LoadGamePalette();
    std::filesystem::rename(moved, file);
    const host::PaletteEntries again = host::headless::currentFrame().palette;
    EXPECT_EQ(again[21].red, read[21].red);
    EXPECT_EQ(again[200].green, read[200].green);
}

TEST_F(UiScreen, TheWaitWindowReturnsToTheCityMapAndCloses) {
    city world;
    CGangLeader leader;
    leader.m_Pos = CMapPos(10, 20, 5, 7);
    world.m_pPlayerGang = &leader;
    // Stands for a week being closed; the return to the map has to clear it.
    world.m_WeekEnding = 1;
    g_pCity = &world;
    CreateGameWindow(nullptr, 2, 0, 0, 632, 455, -1);
    EnterInterfaceLayer();
    ASSERT_EQ(GetWindowLayer(), 1);
    const int wait = CreateGameWindow(nullptr, 22, 100, 100, 140, 100, -1);
    ASSERT_GE(wait, 0);
    // Ten planning steps, one a frame; the last returns to the city map.
    for (int i = 0; i < 9; ++i) GetWindowAt(wait)->Update();
    EXPECT_EQ(GetWindowLayer(), 1);
    // Update is called on the window itself, so one call is one step and the close request can
    // still be seen afterwards. UpdateWindows would act on the request and free the entry.
    GetWindowAt(wait)->Update();
    EXPECT_EQ(GetWindowLayer(), 0);
    EXPECT_EQ(GetWindowAt(wait)->m_bCloseRequest, 1);
    EXPECT_EQ(world.m_WeekEnding, 0) << "the week begins";
    g_pCity = nullptr;
}

TEST_F(UiScreen, TheLayerSwitchesRunTheirStepsInOrder) {
    city world;
    CGangLeader leader;
    leader.m_Pos = CMapPos(10, 20, 5, 7);
    world.m_pPlayerGang = &leader;
    world.m_WeekEnding = 1;
    g_pCity = &world;
    const int map = CreateGameWindow(nullptr, 2, 0, 0, 632, 455, -1);
    const int overview = CreateGameWindow(nullptr, 0, 10, 10, 200, 150, -1);
    // Any value but 0 will do: it shows that entering the management layer clears the view flags.
    static_cast<CMapWindowBase*>(GetWindowAt(overview))->m_ViewFlags = 0x1234;
    CreateGameWindow(nullptr, 10, 10, 10, 200, 150, -1);  // a building window
    CreateGameWindow(nullptr, 21, 10, 10, 200, 150, -1);  // the message window
    // Recording starts after the windows are made, so their creation is not in the list.
    SessionTraceRecord(true);
    EnterInterfaceLayer();
    // The order matters to this test: the map graphics are freed after the switch to layer 1, and
    // the screen window is made after that, at the display's size. Taking the trace also empties
    // it.
    EXPECT_EQ(SessionTraceTake(),
              (std::vector<std::string>{
                  "EnterInterfaceLayer", "RefreshScreen", "LoadGamePalette", "SetWindowLayer 1",
                  "city::FreeMapLayerGraphics", "CreateGameWindow 13 0 0 640 480 -1",
                  "CFaceSet::Load Graphics\\Interface\\640\\Heads.dat",
                  "CFaceSet::Load Graphics\\Interface\\640\\Hatless Heads.dat", "RefreshScreen"}));
    EXPECT_EQ(GetWindowLayer(), 1);
    EXPECT_EQ(FindWindowOfType(10, 0), -1) << "building windows closed";
    EXPECT_EQ(FindWindowOfType(21, 0), -1) << "message window closed";
    EXPECT_EQ(static_cast<CMapWindowBase*>(GetWindowAt(overview))->m_ViewFlags, 0u);
    const int screen = GetGameScreenIndex();
    ASSERT_GE(screen, 0);
    EXPECT_EQ(GetWindowType(screen), 13);
    EXPECT_EQ(MouseCaptured.load(), 0);
    // Drops what has been recorded so far, so the next check sees the second call alone.
    SessionTraceTake();
    EnterInterfaceLayer();
    EXPECT_TRUE(SessionTraceTake().empty()) << "nothing when already there";

    ResumeMapLayer();
    // The mirror image of entering: the map graphics are loaded before layer 0 is shown.
    EXPECT_EQ(SessionTraceTake(),
              (std::vector<std::string>{"ResumeMapLayer", "city::LoadMapLayerGraphics", "SetWindowLayer 0"}));
    EXPECT_EQ(GetWindowLayer(), 0);
    EXPECT_EQ(GetGameScreenIndex(), -1);
    int cx = 0, cy = 0;
    auto* mainMap = dynamic_cast<CMainMapWindow*>(GetWindowAt(map));
    ASSERT_NE(mainMap, nullptr);
    mainMap->ViewCentre(&cx, &cy);
    // The base is on block (10, 20) with an offset of (5, 7), and a block is 96 units wide: the
    // centre should be at 965 and 1927, within 4.
    EXPECT_NEAR(cx, 10 * 96 + 5, 4) << "centred on the gang's base";
    EXPECT_NEAR(cy, 20 * 96 + 7, 4);
    EXPECT_EQ(world.m_WeekEnding, 0) << "the week begins";
    // The trace is global, so recording is switched off before the next test.
    SessionTraceRecord(false);
    g_pCity = nullptr;
}

TEST_F(UiScreen, WithoutThePointerThreadTheFrameDrawsTheCursorOnTheMap) {
    const int map = CreateGameWindow(nullptr, 2, 0, 0, 400, 300, -1);
    (void)map;
    // The fixture starts the window manager without the thread, so UpdateWindows both picks the
    // pointer's image and draws it.
    Mouse(200, 150);
    UpdateWindows();
    EXPECT_EQ(GetCursorFrame(), 10) << "the client area's pointer";
    EXPECT_EQ(Back(205, 160), 255) << "drawn into the back buffer";
    // The map ends well before this point, so no window claims the pointer.
    Mouse(630, 470);
    UpdateWindows();
    EXPECT_EQ(GetCursorFrame(), 9) << "no window under the mouse";
    city world;
    // A tick step of 8 hides the pointer while the game runs; pausing brings it back although the
    // step is unchanged.
    world.m_TickStep = 8;
    g_pCity = &world;
    Mouse(200, 150);
    UpdateWindows();
    EXPECT_EQ(GetCursorFrame(), -1) << "no pointer on the running map at high speed";
    world.m_Paused = 1;
    UpdateWindows();
    EXPECT_EQ(GetCursorFrame(), 10);
    g_pCity = nullptr;
}

TEST_F(UiScreen, AClickOnAClickableWindowBringsItToTheFront) {
    const int a = CreateGameWindow(nullptr, 14, 100, 100, 200, 200, -1);
    const int b = CreateGameWindow(nullptr, 14, 150, 150, 200, 200, -1);
    // Window b is in front and starts at 150, so x = 120 reaches a alone.
    Mouse(120, 200);  // only over a
    // A frame with the button up comes first, so the next one sees a press that begins over a.
    UpdateWindows();
    g_LeftButtonState = 1;
    UpdateWindows();
    g_LeftButtonState = 0;
    EXPECT_EQ(ZOrder().front(), a);
    EXPECT_EQ(GetActiveIndex(), a);
    (void)b;
}

}  // namespace
