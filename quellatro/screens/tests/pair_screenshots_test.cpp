// The management screens as a player sees them: the mode pairs of the pages with a small world
// in them, at 640, 800 and 1024 wide, drawn by the window manager's frame, and a roster tab with
// its hover box. Every picture is checked for its pages being on the desk; with
// HOST_SCREENSHOT_DIR set they are kept for looking at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "datakit/quellatro/interface_art.h"

#include "host/display.h"
#include "people/accountant.h"
#include "map/people.h"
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
    /// FNV-1a of the shown screen.
    uint64_t Shown() {
        host::LockedRect r;
        host::Surface* s = m_device->GetPrimary();
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return 0;
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                h ^= r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x];
                h *= 1099511628211ull;
            }
        s->unlock();
        return h;
    }
};

// The looks at 640 as they were looked at, named by the art version that drew them: new art
// renames them, so its pictures are looked at again before their values go in.
const std::map<std::string, uint64_t> kGolden640 = {
    {"newspaper-art4", 0x8d86f18a6b4570f7ull},
    {"lieutenants-map-art4", 0x3082869ce42ee029ull},
    {"lieutenants-skills-art4", 0x81e423fe23d6635full},
    {"lieutenants-hire-art4", 0x1bb5ff216581b003ull},
    {"accountant-art4", 0x4d66158913424a7full},
    {"lawyer-art4", 0x40fe37bfdc83bc71ull},
    {"resources-art4", 0xb83759024be722ceull},
    {"report-art4", 0x8eaba2b11940bc8dull},
    {"options-art4", 0x6171ebb6f7062d38ull},
    {"diplomacy-art4", 0x9df82bedeeba0d64ull},
    {"map-art4", 0x160e12756dff09e4ull},
    {"small-map-art4", 0x04004744a18d2c53ull},
};

/// The golden look's name of a mode pair at 640.
std::string GoldenName(const char* pair) {
    return std::string(pair) + "-art" + std::to_string(datakit::quellatro::kInterfaceArtVersion);
}

TEST_P(PairPictures, EveryModePairLiesOnTheDesk) {
    // The maps show through their pages, and the resources' right page stays empty until a
    // list is opened. The overview map draws only the city's cells, which the mini world
    // lacks, so the desk shows through it; the probe on the right lies below the map buttons.
    const struct {
        int left, right;
        const char* name;
        bool rightPaper;
        bool leftPaper = true;
    } pairs[] = {{11, 11, "newspaper", true},  {3, 2, "lieutenants-map", true}, {3, 5, "lieutenants-skills", true},
                 {3, 6, "lieutenants-hire", true}, {7, 7, "accountant", true}, {8, 8, "lawyer", true},
                 {10, 10, "resources", false}, {12, 12, "report", true}, {13, 13, "options", true},
                 {14, 14, "diplomacy", true},   {2, 2, "map", true, false}, {4, 4, "small-map", true}};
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
        if (GetParam() == 640) {
            const auto golden = kGolden640.find(GoldenName(p.name));
            const uint64_t shown = Shown();
            char line[96];
            std::snprintf(line, sizeof line, "{\"%s\", 0x%016llxull},", GoldenName(p.name).c_str(),
                          static_cast<unsigned long long>(shown));
            EXPECT_TRUE(golden != kGolden640.end() && golden->second == shown) << "not the look looked at: " << line;
        }
    }
}

TEST_P(PairPictures, APageChangeLeavesNothingOfTheOldPage) {
    // The maps of the mini world draw nothing, so whatever the old page left in their window
    // shows unless the page is restored. Each change is looked at against the same pair shown
    // from the bare desk.
    const struct {
        int fromLeft, fromRight, left, right;
        const char* name;
    } changes[] = {{12, 12, 3, 2, "report-to-lieutenants"},
                   {14, 14, 0, 2, "diplomacy-to-map-beside"},
                   {11, 11, 2, 2, "newspaper-to-map"},
                   {11, 11, 3, 2, "newspaper-to-lieutenants"},
                   {3, 5, 0, 2, "skills-to-map-beside"},
                   {3, 6, 0, 2, "hire-to-map-beside"},
                   {7, 7, 0, 2, "accounts-to-map-beside"},
                   {10, 10, 3, 2, "resources-to-lieutenants"},
                   {13, 13, 3, 2, "options-to-lieutenants"}};
    const ScreenSpriteElement& page = m_screen->Layout(kLayoutMap).Sprite("Map spread");
    CSpriteSet* sheet = m_screen->m_apSheets[page.sheet];
    ASSERT_NE(sheet, nullptr);
    const int x0 = page.x + m_screen->m_nOriginX, y0 = page.y + m_screen->m_nOriginY;
    const int w = sheet->GetWidth(page.frame), h = sheet->GetHeight(page.frame);
    auto pages = [&] {
        std::vector<uint8_t> v;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) v.push_back(Front(x, y));
        return v;
    };
    // The pointer rests over the map: the box restored under it stays small.
    const ScreenTextElement& area = m_screen->Layout(kLayoutMap).Text("Map page map area");
    Mouse(area.x + m_screen->m_nOriginX + area.width / 2, area.y + m_screen->m_nOriginY + area.height / 2);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        m_screen->SetPanelMode(9, 9);
        Show(c.left == 0 ? c.fromLeft : c.left, c.right);
        const std::vector<uint8_t> clean = pages();
        m_screen->SetPanelMode(9, 9);
        Show(c.fromLeft, c.fromRight);
        // As the running screens switch: no full repaint of the screen.
        m_screen->SetPanelMode(c.left, c.right);
        for (int i = 0; i < 3; ++i) UpdateWindows();
        m_device->Flip();
        Keep(c.name);
        const std::vector<uint8_t> shown = pages();
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != clean[i];
        EXPECT_EQ(differ, 0u) << "pixels of the old page left on the pages";
    }
}

TEST_P(PairPictures, APageChangeRestoresTheDeskUnderThePagesItChanges) {
    // Which page rectangles a change marks for the desk to be restored under them: the left
    // page, the right page, the spread (both) and at 1024 the strip under the newspaper.
    enum Area { Left = 1, Right = 2, Spread = 4, Bottom = 8 };
    const struct {
        int fromLeft, fromRight, left, right;
        int areas;
        const char* name;
    } changes[] = {{12, 12, 3, 2, Left | Right, "report-to-lieutenants"},
                   {14, 14, 0, 2, Right, "diplomacy-to-map-beside"},
                   {3, 5, 0, 6, Right, "skills-to-hire"},
                   {2, 2, 3, 2, Spread, "map-to-lieutenants"},
                   {11, 11, 3, 2, Left | Right | Bottom, "newspaper-to-lieutenants"},
                   {3, 2, 3, 2, 0, "no-change"}};
    const ScreenLayout& map = m_screen->Layout(kLayoutMap);
    auto rect = [&](const ScreenSpriteElement& e) {
        CSpriteSet* sheet = m_screen->m_apSheets[e.sheet];
        const int x = e.x + m_screen->m_nOriginX, y = e.y + m_screen->m_nOriginY;
        return host::Rect{x, y, x + sheet->GetWidth(e.frame), y + sheet->GetHeight(e.frame)};
    };
    const host::Rect left = rect(m_screen->Layout(kLayoutLieutenantsLeft).Sprite("Lieutenants page"));
    const host::Rect right = rect(map.Sprite("Map page"));
    auto covers = [](const host::Rect& box, const host::Rect& r) {
        return box.left <= r.left && box.top <= r.top && box.right >= r.right && box.bottom >= r.bottom;
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Show(c.fromLeft, c.fromRight);
        m_screen->m_bRedraw = m_screen->m_bRestoreBack = 0;
        m_screen->SetPanelMode(c.left, c.right);
        if (c.areas == 0) {
            EXPECT_EQ(m_screen->m_bRestoreBack, 0);
            continue;
        }
        ASSERT_EQ(m_screen->m_bRestoreBack, 1);
        const host::Rect box = m_screen->m_rcDirty;
        EXPECT_EQ(covers(box, left), (c.areas & (Left | Spread)) != 0);
        EXPECT_EQ(covers(box, right), (c.areas & (Right | Spread)) != 0);
        if (GetParam() == 1024 && (c.areas & Bottom)) {
            const ScreenSpriteElement& strip = m_screen->Layout(kLayoutPageBottom).Sprite("Page bottom");
            EXPECT_TRUE(covers(box, host::intersect(rect(strip), host::Rect{0, 0, ScreenWidth, ScreenHeight})));
        }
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
