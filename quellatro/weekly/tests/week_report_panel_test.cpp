// The week report panel: the figures of its seven pages from the weekly history, the scale and
// its labels, the buttons and commands, the cycle of the line graph, and the four surfaces drawn
// on the headless display (HOST_SCREENSHOT_DIR keeps the pictures to be looked at).
#include "weekly/week_report_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../screens/tests/screen_fixture.h"
#include "host/display.h"
#include "named_gangs.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"

namespace {

using P = CWeekReportPanel;

// Shares are rounded down, and the points still missing to 100 go out one at a time from gang 0
// on. With 2, 2, 2, 1 the total is 7, the rounded shares are 28, 28, 28, 14 = 98, and the two left
// over make 29, 29, 28, 14. The same rule gives gang 0 a percent at 1 against 1000. A total of
// zero has its own answer, 25 for each gang, so no division by zero is expected.
TEST(WeekReportFigures, PercentagesAddUpTo100InGangOrder) {
    struct Case {
        int32_t points[4];
        int32_t percent[4];
    };
    const Case cases[] = {
        {{1, 1, 1, 0}, {34, 33, 33, 0}},
        {{0, 0, 0, 0}, {25, 25, 25, 25}},
        {{50, 25, 25, 0}, {50, 25, 25, 0}},
        {{1, 1, 1, 1000}, {1, 0, 0, 99}},
        {{2, 2, 2, 1}, {29, 29, 28, 14}},
    };
    for (const Case& c : cases) {
        int32_t got[4];
        P::PowerPercentages(c.points, got);
        EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(c.percent, c.percent + 4))
            << c.points[0] << " " << c.points[1] << " " << c.points[2] << " " << c.points[3];
    }
}

// A history row holds six figures for a gang. Pages 1 to 6 show them in that order, and page 0 is
// worked out from them. Value takes page, series and week; series 0 to 3 are the gangs and series
// 4 repeats the gang handed to FillPages, here gang 2.
TEST(WeekReportFigures, PagesComeFromTheHistoryRows) {
    CLastWeekReport report;
    report.m_nRows = 2;
    report.m_History[0][0] = {20000000, 30, 10, 256, 4, 12};
    report.m_History[0][1] = {90000000, 30, 10, 128, 0, 0};
    report.m_History[1][2] = {5000, 3, 7, 100, 9, 40};
    P panel;
    panel.FillPages(report, 2);
    EXPECT_EQ(panel.m_nWeeks, 2);
    // Assets of 20,000,000 or more count 20000 points, whatever they are.
    EXPECT_EQ(panel.Value(0, 0, 0), 50);
    EXPECT_EQ(panel.Value(0, 1, 0), 50);
    EXPECT_EQ(panel.Value(1, 1, 0), 90000000);
    EXPECT_EQ(panel.Value(2, 0, 0), 30);
    EXPECT_EQ(panel.Value(3, 0, 0), 10);
    // The fourth figure is stored in 256ths and shown as a percentage rounded down: 256 gives 100,
    // 128 gives 50, and 100 gives 100 x 100 / 256 = 39.
    EXPECT_EQ(panel.Value(4, 0, 0), 100);
    EXPECT_EQ(panel.Value(4, 1, 0), 50);
    EXPECT_EQ(panel.Value(4, 2, 1), 39);
    EXPECT_EQ(panel.Value(5, 2, 1), 9);
    EXPECT_EQ(panel.Value(6, 0, 0), 12);
    // The own series is the local player's gang.
    EXPECT_EQ(panel.Value(6, 4, 1), 40);
    // In the second week gang 2 alone has figures, so its share of the power is the whole 100.
    EXPECT_EQ(panel.Value(0, 4, 1), 100);
}

TEST(WeekReportFigures, TheScaleStepAndItsLabels) {
    struct Step {
        int64_t range;
        int32_t smallest;
        int32_t step;
    };
    // A step serves ranges up to 21 times its size: 21 still takes 1 but 22 needs 2, and 2100
    // takes 100 but 2101 needs 200. The second argument is a lower bound, so a range of 1 with
    // smallest 5 gives 5.
    const Step steps[] = {
        {1, 1, 1},          {1, 5, 5},           {21, 1, 1},           {22, 1, 2},          {100, 1, 5},
        {2100, 1, 100},     {2101, 1, 200},      {500000, 1, 25000},   {2000000000, 1, 2146483647},
        {210000000, 1, 10000000},
    };
    for (const Step& s : steps) EXPECT_EQ(P::ScaleStep(s.range, s.smallest), s.step) << s.range;
    struct Label {
        int32_t step;
        int j;
        int page;
        const char* text;
    };
    // The label is step times j. Pages 0 and 4 show percentages, so 10 x 11 = 110 is left blank
    // there but printed on page 1. Millions are cut to one decimal, not rounded: 2146483647 x 20 =
    // 42929672940 reads 42929.6M, a product that needs 64 bits.
    const Label labels[] = {
        {5, 20, 0, "100"},    {10, 11, 0, ""},        {10, 11, 4, ""},          {10, 11, 1, "110"},
        {2000, 3, 1, "6K"},   {25000, 4, 1, "100K"},  {200000, 3, 1, "0.6M"},   {5000000, 7, 1, "35.0M"},
        {2146483647, 20, 1, "42929.6M"},
    };
    for (const Label& l : labels) {
        char text[32];
        P::ValueLabel(text, sizeof text, l.step, l.j, l.page);
        EXPECT_STREQ(text, l.text) << l.step << " x " << l.j;
    }
    // The graph has eight columns. Up to eight weeks the first column is week 1; with 12 weeks the
    // oldest four drop out, so column 0 is week 5 and column 7 is week 12.
    EXPECT_EQ(P::WeekLabel(0, 5), 1);
    EXPECT_EQ(P::WeekLabel(7, 8), 8);
    EXPECT_EQ(P::WeekLabel(0, 12), 5);
    EXPECT_EQ(P::WeekLabel(7, 12), 12);
}

class WeekReport : public ScreenPages {
protected:
    void SetUp() override {
        // The base goes first because the leaders named below live in the world it prepares.
        ScreenPages::SetUp();
        NameLeader(&m_world.leader, 0);
        for (int g = 1; g < 4; ++g) NameLeader(m_world.Rival(g, 100 + g), g);
        m_world.world.m_WeekNumber = 5;
        g_pLastWeekReport = &m_report;
        // Five weeks of four gangs that grow apart.
        m_report.m_nRows = 5;
        // The golden hashes further down depend on these formulas. The fifth figure, g * w, is 0
        // for all gangs in week 0, which makes the crime lines start at one point.
        for (int w = 0; w < 5; ++w)
            for (int g = 0; g < 4; ++g)
                m_report.m_History[w][g] = {(g + 1) * 40000 * (w + 1), 3 * g + w, 10 + 5 * g - w, 60 * g + 20 * w,
                                            g * w, 10 * (4 - g) + 3 * w};
    }
    void TearDown() override {
        // The global points into this fixture, so it is cleared before the fixture goes away.
        g_pLastWeekReport = nullptr;
        ScreenPages::TearDown();
    }
    P& Panel() { return m_screen->m_WeekReport; }
    /// A press of a graph command on the page, as the screen takes it; 1 when the choice changed.
    int Press(int32_t command) {
        const P& p = Panel();
        // The button states are copied because p refers to the live panel, which the command
        // changes.
        const std::vector<uint8_t> buttons(std::begin(p.m_abButtons), std::end(p.m_abButtons));
        const int page = p.m_nPage;
        m_screen->m_nCommand = command;
        m_screen->OnReportCommand();
        return buttons != std::vector<uint8_t>(std::begin(p.m_abButtons), std::end(p.m_abButtons)) ||
               page != p.m_nPage;
    }
    static std::vector<uint8_t> Pixels(host::Surface* s) {
        std::vector<uint8_t> out;
        CDisplayDevice::LockedBits bits;
        if (!s || !g_pDisplayDevice->LockSurface(s, bits, true)) return out;
        // Rows are copied by width and stepped by pitch, so padding at the end of a row never
        // reaches a hash or a count.
        for (int y = 0; y < bits.height; ++y) out.insert(out.end(), bits.bits + y * bits.pitch, bits.bits + y * bits.pitch + bits.width);
        g_pDisplayDevice->UnlockSurface(s);
        return out;
    }
    static uint64_t Hash(host::Surface* s) {
        // Xor and multiply for each byte make the result depend on the order of the pixels. The
        // golden values hold for these two constants only.
        uint64_t h = 1469598103934665603ull;
        for (uint8_t v : Pixels(s)) h = (h ^ v) * 1099511628211ull;
        return h;
    }
    static int Count(host::Surface* s, uint8_t colour) {
        const std::vector<uint8_t> p = Pixels(s);
        return static_cast<int>(std::count(p.begin(), p.end(), colour));
    }
    void Keep(const char* name) {
        // The page is painted and flipped even when no directory is set, so the drawing runs in
        // every test that calls this; the variable only decides whether a picture is written.
        m_screen->PaintGraphsPage();
        LoadGamePalette();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/week-report-" + name + ".png"));
        }
    }
    CLastWeekReport m_report;
};

TEST_F(WeekReport, OneWeekDisablesTheLineGraph) {
    // Set before the panel is opened, since the button states are checked right after
    // SetPanelMode. A button is 0 when up, 1 when pressed and 2 when disabled.
    m_report.m_nRows = 1;
    m_screen->SetPanelMode(12, 12);
    EXPECT_EQ(Panel().m_abButtons[P::kLineGraph], 2);
    EXPECT_EQ(Panel().m_abButtons[P::kBarChart], 1);
    EXPECT_EQ(Press(100), 0) << "a disabled button does nothing";
    EXPECT_EQ(Panel().m_abButtons[P::kBarChart], 1);
    EXPECT_EQ(ScreenPages::Text(Panel().m_pTitle), "Overall Power Rating");
    EXPECT_EQ(ScreenPages::Text(Panel().m_apLegend[2]), "First2 Last2");
    // One column of four bars in the four gang colours.
    for (uint8_t colour : {188, 8, 227, 209}) EXPECT_GT(Count(Panel().m_pGraph, colour), 0) << int(colour);
    Keep("one-week");
}

TEST_F(WeekReport, CommandsSwitchPairsAndPagesAndTheLineGraphCycles) {
    m_screen->SetPanelMode(12, 12);
    P& p = Panel();
    EXPECT_EQ(p.m_abButtons[P::kLineGraph], 0);
    EXPECT_EQ(Press(101), 0) << "the bar chart is shown already";
    const uint64_t bars = Hash(p.m_pGraph);
    Keep("bars-power");
    EXPECT_EQ(Press(100), 1);
    EXPECT_EQ(p.m_abButtons[P::kLineGraph], 1);
    EXPECT_EQ(p.m_abButtons[P::kBarChart], 0);
    EXPECT_NE(Hash(p.m_pGraph), bars);
    host::Surface* first = p.m_pGraph;
    EXPECT_EQ(first, p.m_apSurfaces[0].get());
    Keep("lines-power");
    // Every second the next gang lies on top.
    m_clock->advance(999);
    // Cycle compares the clock with the last change: at 999 ms the first surface stays, and one
    // more millisecond brings the second.
    p.Cycle(host::tickCount());
    EXPECT_EQ(p.m_pGraph, first);
    m_clock->advance(1);
    p.Cycle(host::tickCount());
    EXPECT_EQ(p.m_pGraph, p.m_apSurfaces[1].get());
    // The index wraps with k & 3, so the turns show surfaces 2, 3 and then 0 again. Here the
    // change comes through the screen's own update instead of a direct call to Cycle.
    for (int k = 2; k <= 4; ++k) {
        m_clock->advance(1000);
        m_screen->UpdateReportPage();
        EXPECT_EQ(p.m_pGraph, p.m_apSurfaces[k & 3].get());
    }
    // Suspicion, own gang only: one line, no cycle.
    EXPECT_EQ(Press(110), 1);
    EXPECT_EQ(p.m_nPage, 6);
    EXPECT_EQ(p.m_abButtons[P::kFirstPage + 6], 1);
    EXPECT_EQ(p.m_abButtons[P::kFirstPage], 0);
    EXPECT_EQ(Press(102), 1);
    EXPECT_EQ(p.m_abButtons[P::kAllGangs], 0);
    EXPECT_EQ(ScreenPages::Text(p.m_pTitle), "Suspicion");
    m_clock->advance(5000);
    p.Cycle(host::tickCount());
    EXPECT_EQ(p.m_pGraph, first);
    // Finding colour 188 first proves that the surface could be read; a surface that cannot be
    // locked also counts 0 for any colour.
    EXPECT_GT(Count(first, 188), 0);
    EXPECT_EQ(Count(first, 8), 0) << "only the own gang's line";
    Keep("own-suspicion");
}

TEST_F(WeekReport, TheFourSurfacesMatchTheirGoldenHashes) {
    m_screen->SetPanelMode(12, 12);
    P& p = Panel();
    // Crimes: the four lines start together at 0, so each order leaves another gang on top.
    Press(109);
    Press(100);
    uint64_t got[4];
    // All four surfaces are hashed straight after the switch to lines, without waiting for the
    // cycle, so they must all be drawn by then.
    for (int k = 0; k < 4; ++k) got[k] = Hash(p.m_apSurfaces[k].get());
    // The same figures draw the same pixels; the four orders each differ.
    const uint64_t kGolden[4] = {12290562040635344032ull, 3141316381460066263ull, 16860762438585354984ull,
                                 6176234276075593174ull};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k], kGolden[k]) << std::hex << got[k];
        // Comparing with the earlier surfaces only covers all six pairs.
        for (int j = 0; j < k; ++j) EXPECT_NE(got[k], got[j]);
    }
    Keep("lines-crimes");
}

}  // namespace
