// Pictures of the windows over the city map at 640 and 1024: the hood orders window in both
// views, the status overlay on two pages, the object inspector on a lieutenant, the message
// window and the building window on its pages for a business the player runs, one he knows and
// one he does not. With HOST_SCREENSHOT_DIR set each picture is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "../../ui/tests/ui_fixture.h"
#include "gang/gangster.h"
#include "host/headless.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "mini_world.h"
#include "people/task.h"
#include "screens/building_window.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "screens/message_window.h"
#include "screens/orders_window.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/inspector_window.h"
#include "ui/list_box.h"
#include "ui/status_overlay.h"
#include "weekly/message_log.h"

// Builds a little world for each window, opens the window over a plain background, draws it and
// checks a few facts such as its page or row count. The usual path is fill, paint, keep: the back
// buffer is filled with colour 100, the window draws itself on it, and the result is flipped and,
// if a directory is set, saved. The tests close their own windows, since the teardown only clears
// the keys and closes the display. Input is simulated by writing the global mouse and key state
// and calling the window's update.
class WindowPictures : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const int w = GetParam();
        // Only 640 gets its own height; another width added to the list at the end would open 768
        // high.
        Open(w, w == 640 ? 480 : 768);
        SetWindowLayer(0);
        m_world.Names({"John", "Bugsy", "Al"}, {"Smith", "Malone", "Capone"}, {"Ace"});
    }
    void TearDown() override {
        for (uint8_t& k : KeyStateTable) k = 0;
        Close();
    }
    // Meant for a person who has no task yet: the pointer is replaced without freeing an earlier
    // one. Only the order's type is set, so a target has to be added afterwards.
    static void Give(CMobileEntity* p, int type) {
        p->m_pTask = new CTask;
        p->m_pTask->m_Order.m_Type = static_cast<uint8_t>(type);
    }
    // The orders window's list is drawn by a separate call, after the window, so that its rows lie
    // on top. For other windows the cast gives null and the window is drawn alone.
    void Paint(CWindow* w) {
        w->Draw();
        if (auto* o = dynamic_cast<COrdersWindow*>(w); o && o->List()) o->List()->Draw();
    }
    // The palette is loaded before the flip, and the flip happens even when nothing is saved. The
    // width goes into the name, so "message" at 640 becomes "message-640.png" and the two runs
    // don't overwrite each other. A failed save leaves this function, not the test.
    void Keep(const char* name) {
        LoadGamePalette();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + "-" +
                                             std::to_string(GetParam()) + ".png"));
        }
    }
    MiniWorld m_world;
};

TEST_P(WindowPictures, OrdersWindowBothViews) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 2, 2, 0);
    l->m_WeaponKind = 1;
    CHood* f = m_world.Name(m_world.Make<CHood>(29, 12), 0, 0, 0);
    f->m_WeaponKind = 10;
    l->m_Followers.AddUnique(f);
    CGangster* g = m_world.Name(m_world.Make<CGangster>(28, 11), 1, 1, 0);
    g->m_dwMemberFlags.m_bWanted = 1;
    l->m_SubLeaders.AddUnique(g);
    Give(l, 14);
    Give(f, 14);
    Give(g, 3);
    // The target is set after the task exists, as the order lives inside it.
    g->m_pTask->m_Order.m_pTarget = f;
    const int index = CreateGameWindow(m_window, 8, 400, 70, 96, 96, -1);
    auto* w = dynamic_cast<COrdersWindow*>(GetWindowAt(index));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowCount(), 3);
    FillBack(100);
    Paint(w);
    Keep("orders-names");
    // The rows are rebuilt first and the window is fitted to them after. The background is then
    // filled again so nothing of the first view remains in the second picture.
    w->BuildOrderList();
    w->FitToList();
    FillBack(100);
    Paint(w);
    Keep("orders-orders");
    EXPECT_EQ(w->RowCount(), 3);
    DestroyWindowAt(index);
}

TEST_P(WindowPictures, StatusOverlayTwoPages) {
    m_world.Lieutenant(10);
    const int index = CreateGameWindow(m_window, 19, 60, 60, 210, 320, -1);
    auto* w = dynamic_cast<CTooltipWindow*>(GetWindowAt(index));
    ASSERT_NE(w, nullptr);
    FillBack(100);
    Paint(w);
    Keep("overlay-general");
    // The key is held for a single update with the mouse marked as over the window, which brings
    // up page 5, and is released before the painting.
    KeyStateTable[7] = 1;
    w->m_bHover = 1;
    w->Update();
    KeyStateTable[7] = 0;
    FillBack(100);
    Paint(w);
    Keep("overlay-gang");
    EXPECT_EQ(w->Page(), 5);
    DestroyWindowAt(index);
}

TEST_P(WindowPictures, InspectorOnALieutenant) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(10), 2, 2, 0);
    l->m_dwMemberFlags.m_nMemberGang = 0;
    l->m_dwMemberFlags.m_bWanted = 1;
    l->m_Pos = CMapPos(20, 30, 10, 20);
    Give(l, 24);
    // This window is a local object outside the window table, so its create and close calls are
    // made by hand and there is no index to destroy.
    CInspectorWindow inspector(60, 60, 220, 420);
    inspector.OnCreate(m_window);
    inspector.SetObject(l);
    FillBack(100);
    inspector.Draw();
    Keep("inspector");
    EXPECT_GT(inspector.LinePosition(), 12 * 10) << "the person's, gang's and order's lines";
    inspector.OnClose();
}

TEST_P(WindowPictures, MessageWindow) {
    CMessageLog* log = m_world.world.m_MessageLogs[0];
    m_world.world.m_pCurrentLog = log;
    for (int32_t serial = 1; serial <= 3; ++serial) {
        auto* m = new CLogMessage;
        const std::string from = "From: Bugsy Malone",
                          text =
                              "From: Bugsy Malone\nLocation: 5th Street\nMessage: We're under attack, boss! "
                              "Send some help.";
        // Every message gets arrays of its own, one byte longer than the text so that the copy
        // takes the closing zero along.
        m->m_pszCategory = new char[from.size() + 1];
        std::memcpy(m->m_pszCategory, from.c_str(), from.size() + 1);
        m->m_pszText = new char[text.size() + 1];
        std::memcpy(m->m_pszText, text.c_str(), text.size() + 1);
        m->m_Pos = CMapPos(10, 10, 48, 48);
        m->m_nSerial = serial;
        log->m_Categories[0].AddUnique(m);
    }
    log->m_Filters[1] = 1;
    log->m_nPanelX = 300;
    // Opening the panel stores the window's index in the log, which is where the test finds it.
    log->ShowPanel(0);
    auto* w = dynamic_cast<CMessageWindow*>(GetWindowAt(log->m_nPanelIndex));
    ASSERT_NE(w, nullptr);
    // Three messages are in the category and the second is asked for, hence "2 / 3".
    w->ShowCategory(0, 2);
    FillBack(100);
    Paint(w);
    Keep("message");
    EXPECT_EQ(w->CounterText(), "2 / 3");
    DestroyWindowAt(log->m_nPanelIndex);
}

TEST_P(WindowPictures, BuildingWindowPages) {
    // The building window's faces are the game's own set, 64 pixels at every width.
    CFaceSet faces(m_window);
    ASSERT_EQ(faces.Load("graphics\\Interface\\640\\Heads.dat", "graphics\\Interface\\640\\", 64, 64), 1);
    g_pFaceSet = &faces;
    city& c = m_world.world;
    // The cells must exist before a building can be put into one.
    c.CreateCells();
    c.m_WeekLength = 720000;
    c.StartWeekClock();
    // Splits a tile coordinate into cell and place within it: x 22 is cell 4, place 2. The slot is
    // a reference, so the old tile is deleted and the new building takes its place in the map
    // itself.
    auto put = [&](int x, int y) {
        CMapTile*& slot = c.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        auto* b = new CBuilding;
        slot = b;
        b->m_X = static_cast<uint8_t>(x);
        b->m_Y = static_cast<uint8_t>(y);
        b->m_Kind = 3;
        return b;
    };
    auto& records = c.m_Economy.m_Records;
    records.resize(1);
    records[0].m_szName = "Bar & Grill";
    records[0].m_abGoods[0] = records[0].m_abGoods[2] = 1;
    records[0].m_bCapacity = 4;
    records[0].m_nDemand = records[0].m_nSupply = 100;
    CGangster* g = m_world.Name(m_world.Make<CGangster>(28, 40), 1, 1, 0);
    g->m_pBoss = &m_world.leader;
    g->m_dwMemberFlags.m_nMemberGang = 0;
    g->m_Skills[kOrganization] = 40;
    g->m_Skills[kBusiness] = 30;
    g->m_nWage = g->m_nWageDemand = 75;
    m_world.leader.m_Members.AddUnique(g);
    CBuilding* run = put(12, 12);
    // Runner and gang flag together make the window open on page 1; the flag alone, or neither,
    // leads to page 6 below.
    run->m_pRunner = g;
    run->SetGangFlag(0);
    run->m_Yield = 240;
    run->m_BusinessType = 0;
    run->m_Stock[0] = 1200;
    run->m_Stock[2] = 300;
    CBuilding* known = put(22, 12);
    known->SetGangFlag(0);
    known->m_Yield = -35;
    known->m_BusinessType = 0;
    CBuilding* unknown = put(32, 12);
    unknown->m_Prosperity = 13;

    // The step runs before the painting, so the picture shows the page it switched to. Each call
    // opens a new window, so no page carries over from the one before.
    auto shoot = [&](CMapTile* tile, const char* name, const std::function<void(CBuildingWindow*)>& step) {
        const int index = CreateGameWindow(m_window, 10, 80, 60, 220, 180, -1);
        auto* w = dynamic_cast<CBuildingWindow*>(GetWindowAt(index));
        ASSERT_NE(w, nullptr);
        w->SetBuilding(tile, 0, 0);
        if (step) step(w);
        FillBack(100);
        Paint(w);
        Keep(name);
        DestroyWindowAt(index);
    };
    // Takes screen coordinates. The button needs two updates, one pressed and one released, for a
    // full click.
    auto click = [&](CBuildingWindow* w, int32_t x, int32_t y) {
        MouseX = x;
        MouseY = y;
        w->m_bHover = 1;
        g_LeftButtonState = 1;
        w->Update();
        g_LeftButtonState = 0;
        w->Update();
    };
    shoot(run, "building-run-page1", [](CBuildingWindow* w) {
        EXPECT_EQ(w->Page(), 1);
        // The stars begin at x 70: the portrait ends before them.
        ASSERT_NE(w->Portrait(), nullptr);
        ASSERT_NE(w->Portrait()->GetSprite(), nullptr);
        EXPECT_EQ(w->Portrait()->GetSprite()->GetWidth(0), 64);
    });
    shoot(run, "building-run-page2", [&](CBuildingWindow* w) {
        // 53 pixels right of the frame's left edge, 5 past two steps of 24.
        click(w, w->m_nX + w->FrameLeft() + 24 * 2 + 5, w->m_nY + w->FrameTop() + 3);
        EXPECT_EQ(w->Page(), 2);
    });
    shoot(known, "building-known-page6", [](CBuildingWindow* w) { EXPECT_EQ(w->Page(), 6); });
    shoot(unknown, "building-unknown-page6", [](CBuildingWindow* w) { EXPECT_EQ(w->Page(), 6); });
    // The wage page on the management screens, with the screen set's money clip.
    SetWindowLayer(1);
    const int screen = CreateGameWindow(m_window, 13, 0, 0, ScreenWidth, ScreenHeight, -1);
    ASSERT_GE(screen, 0);
    shoot(run, "building-run-page4", [&](CBuildingWindow* w) {
        int32_t x, y;
        // The point (134, 61) is inside the window, while the click wants screen coordinates.
        w->ClientToScreen(122 + 12, 49 + 12, &x, &y);
        click(w, x, y);
        EXPECT_EQ(w->Page(), 4);
    });
    // Undone in reverse: the building window has already gone at the end of its shot, then the
    // screen set closes, then the layer goes back.
    DestroyWindowAt(screen);
    SetWindowLayer(0);
    // The face set is local to this test, so the global pointer must not outlive it.
    g_pFaceSet = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Widths, WindowPictures, ::testing::Values(640, 1024));
