// The management screens as a player sees them: the mode pairs of the pages with a small world
// in them, at 640, 800 and 1024 wide, drawn by the window manager's frame, and a roster tab with
// its hover box. Every picture is checked for its pages being on the desk; with
// HOST_SCREENSHOT_DIR set they are kept for looking at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "datakit/quellatro/interface_art.h"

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
    {"newspaper-art3", 0x8d86f18a6b4570f7ull},      {"lieutenants-map-art3", 0xd807df2158d915c8ull},
    {"lieutenants-skills-art3", 0x81e423fe23d6635full}, {"lieutenants-hire-art3", 0x1bb5ff216581b003ull},
    {"accountant-art3", 0x6cdd7021a88422b4ull},     {"lawyer-art3", 0xc4ed9a448ddcd32bull},
    {"resources-art3", 0xba3c7031caeeae8eull},      {"report-art3", 0x8150b00b02cd4cf8ull},
    {"options-art3", 0x230fdcc96f59ea70ull},        {"diplomacy-art3", 0x47652bbb486ec5d4ull},
    {"map-art3", 0x18ccab5d9c45b73eull},            {"small-map-art3", 0x638815dc148987ecull},
};

/// The golden look's name of a mode pair at 640.
std::string GoldenName(const char* pair) {
    return std::string(pair) + "-art" + std::to_string(datakit::quellatro::kInterfaceArtVersion);
}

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
