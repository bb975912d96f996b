// Pictures of the windows over the city map at 640 and 1024: the hood orders window in both
// views and the status overlay on two pages. With HOST_SCREENSHOT_DIR set each picture is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gang/gangster.h"
#include "host/headless.h"
#include "people/task.h"
#include "screens/orders_window.h"
#include "shell/shell_globals.h"
#include "ui/list_box.h"
#include "ui/status_overlay.h"
#include "mini_world.h"
#include "../../ui/tests/ui_fixture.h"

class WindowPictures : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const int w = GetParam();
        Open(w, w == 640 ? 480 : 768);
        SetWindowLayer(0);
        m_world.Names({"John", "Bugsy", "Al"}, {"Smith", "Malone", "Capone"}, {"Ace"});
    }
    void TearDown() override {
        for (uint8_t& k : KeyStateTable) k = 0;
        Close();
    }
    static void Give(CMobileEntity* p, int type) {
        p->m_pTask = new CTask;
        p->m_pTask->m_Order.m_Type = static_cast<uint8_t>(type);
    }
    void Paint(CWindow* w) {
        w->Draw();
        if (auto* o = dynamic_cast<COrdersWindow*>(w); o && o->List()) o->List()->Draw();
    }
    void Keep(const char* name) {
        LoadGamePalette();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(GetParam()) + ".png"));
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
    l->m_Crew.AddUnique(g);
    Give(l, 14);
    Give(f, 14);
    Give(g, 3);
    g->m_pTask->m_Order.m_pTarget = f;
    const int index = CreateGameWindow(m_window, 8, 400, 70, 96, 96, -1);
    auto* w = dynamic_cast<COrdersWindow*>(GetWindowAt(index));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->RowCount(), 3);
    FillBack(100);
    Paint(w);
    Keep("orders-names");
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

INSTANTIATE_TEST_SUITE_P(Widths, WindowPictures, ::testing::Values(640, 1024));
