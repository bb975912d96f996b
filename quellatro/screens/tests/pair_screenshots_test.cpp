// The management screens as a player sees them: the mode pairs of the pages with a small world
// in them, at 640, 800 and 1024 wide, drawn by the window manager's frame, and a roster tab with
// its hover box. Every picture is checked for its pages being on the desk; with
// HOST_SCREENSHOT_DIR set they are kept for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/display.h"
#include "people/accountant.h"
#include "screens/gang_links.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "screen_fixture.h"

namespace {

class PairPictures : public ScreenPages, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        m_screen = Create(GetParam());
        m_world.Names({"Al", "Bugs", "Dutch", "Lucky", "Frank"}, {"Capone", "Moran", "Schultz", "Luciano", "Nitti"},
                      {"Scarface", "Bugsy", "Dutchman", "Lucky", "Enforcer"});
        m_world.Name(&m_world.leader, 0, 0, 0);
        m_world.leader.m_Cash = 48250;
        for (int i = 0; i < 3; ++i) {
            CLieutenant* l = m_world.Name(m_world.Lieutenant(10 + i), i + 1, (i + 2) % 5, i + 1);
            l->m_nWage = 120;
            l->m_nWageDemand = static_cast<int16_t>(i == 1 ? 160 : 120);
            l->BuildTeamName();
            for (int k = 0; k < 3; ++k) {
                CGangMember* m = m_world.Name(m_world.Member(100 + 10 * i + k, 20 + 10 * k), k, (k + i) % 5, k + 2);
                l->m_Followers.AddUnique(m);
            }
        }
        for (int k = 0; k < 3; ++k) m_world.Name(m_world.Candidate(k == 0 ? 26 : 29, 200 + k), k + 1, k, k);
        auto* a = m_world.Name(m_world.Make<CAccountant>(26, 5), 4, 4, 4);
        m_world.leader.m_pAccountant = a;
    }
    void TearDown() override {
        m_world.leader.m_pAccountant = nullptr;
        ScreenPages::TearDown();
    }
    void Show(int left, int right) {
        m_screen->EnterScreens();
        // The staff pages come with their cards, as their tabs open them.
        if (left == 7) m_screen->RefreshAccountantCard();
        if (left == 8) m_screen->RefreshLawyerCard();
        m_screen->SetPanelMode(left, right);
        RefreshScreen();
        for (int i = 0; i < 3; ++i) UpdateWindows();
        m_device->Flip();
    }
    void Keep(const std::string& name) {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/pages-" + name + "-" + std::to_string(GetParam()) + ".png"));
    }
};

TEST_P(PairPictures, EveryModePairLiesOnTheDesk) {
    // The maps show through the spread, and the resources' right page stays empty until a
    // list is opened. The overview map draws only the city's cells, which the mini world
    // lacks, so the desk shows through it.
    const struct {
        int left, right;
        const char* name;
        bool rightPaper;
        bool leftPaper = true;
    } pairs[] = {{11, 11, "newspaper", true},  {3, 2, "lieutenants-map", false}, {3, 5, "lieutenants-skills", true},
                 {3, 6, "lieutenants-hire", true}, {7, 7, "accountant", true}, {8, 8, "lawyer", true},
                 {10, 10, "resources", false}, {12, 12, "report", true}, {13, 13, "options", true},
                 {14, 14, "diplomacy", true},   {2, 2, "map", false, false}, {4, 4, "small-map", false}};
    // The desk alone, to tell the pages from it.
    m_screen->SetPanelMode(9, 9);
    RefreshScreen();
    const int ox = m_screen->m_nOriginX, oy = m_screen->m_nOriginY;
    const int scale = GetParam() == 640 ? 4 : 5;
    const int lx = ox + 120 * scale / 4, rx = ox + 560 * scale / 4, y = oy + 330 * scale / 4;
    const uint8_t deskLeft = Front(lx, y), deskRight = Front(rx, y);
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        Show(p.left, p.right);
        if (p.leftPaper) {
            EXPECT_NE(Front(lx, y), deskLeft) << "the left page is on the desk";
        }
        if (p.rightPaper) {
            EXPECT_NE(Front(rx, y), deskRight) << "the right page is on the desk";
        }
        Keep(p.name);
    }
}

TEST_P(PairPictures, ARosterTabShowsItsHoverBox) {
    Show(3, 5);
    const ScreenButtonRow& tabs = m_screen->Layout(kLayoutLieutenantsLeft).Row("Roster tabs");
    const RowOffsets& o = GetRowOffsets(tabs.kind, GetParam());
    Mouse(tabs.x + m_screen->m_nOriginX + o.x[1] + 4, tabs.y + m_screen->m_nOriginY + o.y[1] + 4);
    m_screen->m_bHover = 1;
    CTooltips* tips = GetTooltips();
    ASSERT_NE(tips, nullptr);
    // The box comes after the pointer has rested a while.
    for (int i = 0; i < 20; ++i) {
        m_clock->advance(100);
        UpdateWindows();
    }
    ASSERT_NE(tips->m_pShownText, nullptr) << (tips->m_pRequestedText ? tips->m_pRequestedText : "none") << " "
                                           << tips->m_nRequestedId << " " << tips->m_bEnabled;
    EXPECT_STREQ(tips->m_pShownText, "Dutch \"Dutchman\" Luciano\nDutch's team");
    m_device->Flip();
    Keep("roster-tab-hover");
}

INSTANTIATE_TEST_SUITE_P(Widths, PairPictures, ::testing::Values(640, 800, 1024));

}  // namespace
