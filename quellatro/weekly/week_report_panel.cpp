/*
 * Draws the weekly history of the four gangs as a bar chart or line graph, one page for each kind
 * of figure. Setup makes the labels and surfaces, copies the report into m_anPages and calls Draw,
 * which works from that copy alone. Draw renders into surface 0; for a line graph of all gangs it
 * also fills three more surfaces that differ in which line lies on top. Cycle then moves m_pGraph
 * from one to the next each second. Choose only changes the button and page state, so a Draw must
 * follow it.
 */
#include "weekly/week_report_panel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/clock.h"
#include "host/display.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "weekly/last_week_report.h"

namespace {

// A capped page gets no axis labels above 100. smallestStep is the finest scale step the page may
// use, so a small range of suspicion is still marked in fives.
struct PageText {
    const char* axis;
    const char* caption;
    bool capped;
    int32_t smallestStep;
};
const PageText kPageTexts[CWeekReportPanel::kPages] = {
    {"Power (%)", "Overall Power Rating", true, 1}, {"Assets ($)", "Assets", false, 1},
    {"Territory (Blocks)", "Territory Controlled", false, 1}, {"Manpower", "Manpower", false, 1},
    {"Loyalty (%)", "Gang Loyalty", true, 1}, {"Crimes", "Crimes", false, 1},
    {"Suspicion", "Suspicion", false, 5},
};

// The last entry is 2,146,483,647 as the game has it, not the int32 maximum.
const int32_t kSteps[] = {1,     2,     5,      10,     20,     25,      50,      100,     200,
                          500,   1000,  2000,   5000,   10000,  20000,   25000,   50000,   100000,
                          200000, 500000, 1000000, 2000000, 5000000, 10000000, 2146483647};

// Who lies on top last: each surface draws the four lines in its own order.
const int kLineOrders[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {3, 0, 1, 2}, {2, 3, 0, 1}};

bool Live(const CGangLeader* g) { return g && g->GetStatus() != 2; }

// Pixel writes on one locked surface, clipped to it.
struct Canvas {
    // The bits are valid only between a successful Lock and its Unlock, so Fill and Line must stay
    // between the two.
    CDisplayDevice::LockedBits bits;
    host::Surface* surface = nullptr;
    bool Lock(host::Surface* s) {
        surface = s;
        return s && g_pDisplayDevice && g_pDisplayDevice->LockSurface(s, bits, true);
    }
    void Unlock() {
        if (surface) g_pDisplayDevice->UnlockSurface(surface);
        surface = nullptr;
    }
    void Fill(int x, int y, int w, int h, uint8_t colour) {
        // The rectangle is cut to the surface before any write, so callers may pass parts outside
        // it. From x = -2 with w = 5, columns 0 to 2 are written.
        const int x0 = std::max(x, 0), x1 = std::min(x + w, bits.width);
        const int y0 = std::max(y, 0), y1 = std::min(y + h, bits.height);
        for (int r = y0; r < y1; ++r)
            if (x1 > x0) std::memset(bits.bits + static_cast<ptrdiff_t>(r) * bits.pitch + x0, colour, x1 - x0);
    }
    // A segment 3 pixels thick: a vertical run of 3 at every step of the line.
    void Line(int xa, int ya, int xb, int yb, uint8_t colour) {
        // Whole-number line stepping: dy is kept negative and err tells which axis is due, and
        // both may move in one step. From (0,0) to (4,2) it visits (1,1), (2,1), (3,2) and (4,2).
        // Both ends are drawn, and equal ends give a single run.
        const int dx = std::abs(xb - xa), dy = -std::abs(yb - ya);
        const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Fill(xa, ya - 1, 1, 3, colour);
            if (xa == xb && ya == yb) break;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, xa += sx;
            if (e2 <= dx) err += dx, ya += sy;
        }
    }
};

void SetLabel(CTextLabel* label, const ScreenTextElement& e, const char* text, bool centred) {
    if (!label) return;
    const host::Rect box{0, 0, e.width, e.height};
    if (centred) label->SetTextCentred(text, e.colour2, e.colour, box);
    else label->SetText(text, e.colour2, e.colour, box);
}

void LeaderName(const CGangLeader* g, char* buffer, int size) {
    if (!Live(g)) {
        buffer[0] = '\0';
        return;
    }
    CGangLeader* l = const_cast<CGangLeader*>(g);
    std::snprintf(buffer, static_cast<size_t>(size), "%s %s", l->GetFirstName(), l->GetSurname());
}

}  // namespace

// The management screen's names for the drawing and the cycle.
void CGameScreen::DrawReportGraph() { m_WeekReport.Draw(); }
void CGameScreen::UpdateReportGraphs() { m_WeekReport.Cycle(host::tickCount()); }

CWeekReportPanel::CWeekReportPanel() { Init(); }
CWeekReportPanel::~CWeekReportPanel() { Free(); }

void CWeekReportPanel::Init() {
    std::memset(m_abButtons, 0, sizeof m_abButtons);
    std::memset(m_anPages, 0, sizeof m_anPages);
    // A button holds 0 when it can be chosen, 1 when it is chosen and 2 when it is disabled. The
    // panel starts on bars for all gangs.
    m_abButtons[kBarChart] = 1;
    m_abButtons[kAllGangs] = 1;
    m_nWeeks = m_nPage = m_nCycle = 0;
    m_dwNextCycle = 0;
    m_pGraph = nullptr;
}

const char* CWeekReportPanel::AxisTitle(int page) { return page >= 0 && page < kPages ? kPageTexts[page].axis : ""; }
const char* CWeekReportPanel::Caption(int page) { return page >= 0 && page < kPages ? kPageTexts[page].caption : ""; }

void CWeekReportPanel::PowerPercentages(const int32_t points[4], int32_t percent[4]) {
    int64_t total = 0;
    for (int g = 0; g < 4; ++g) total += points[g];
    // Avoids a division by zero when no gang has points. All shares are then 0, and the loop below
    // hands out 100 points one by one, which ends at 25 each.
    if (total <= 0) total = 1;
    int32_t sum = 0;
    // Division rounds down, so the sum can miss 100: points 1, 1, 1, 0 give 33, 33, 33, 0, and the
    // loop below lifts the first gang to 34.
    for (int g = 0; g < 4; ++g) sum += percent[g] = static_cast<int32_t>(points[g] * 100LL / total);
    // The rounding loss goes back one point a gang, in gang order.
    while (sum != 100) {
        int32_t d = 100 - sum;
        for (int g = 0; g < 4 && d != 0; ++g) {
            percent[g] += d > 0 ? 1 : -1;
            d += d > 0 ? -1 : 1;
        }
        sum = 0;
        for (int g = 0; g < 4; ++g) sum += percent[g];
    }
}

void CWeekReportPanel::FillPages(const CLastWeekReport& report, int ownGang) {
    // Weeks not yet recorded stay at zero; m_nWeeks tells how many columns hold real figures.
    std::memset(m_anPages, 0, sizeof m_anPages);
    m_nWeeks = std::clamp(report.m_nRows, 0, kWeeks);
    for (int w = 0; w < m_nWeeks; ++w) {
        const CLastWeekReport::Column* row = report.m_History[w];
        int32_t points[4], percent[4];
        for (int g = 0; g < 4; ++g) {
            // Assets of 20,000,000 or more count the same.
            points[g] = std::min(row[g].assets / 1000, 20000) + row[g].manpower + row[g].territory / 3;
        }
        PowerPercentages(points, percent);
        // The fifth series repeats the player's gang, so the own-gang view can read series 4
        // without knowing the gang's number.
        for (int g = 0; g < 5; ++g) {
            const int source = g < 4 ? g : (ownGang & 3);
            const CLastWeekReport::Column& c = row[source];
            // The order must match kPageTexts, as the page number indexes both. Loyalty is turned
            // from parts of 256 into percent: 128 gives 50.
            const int32_t values[kPages] = {percent[source], c.assets,  c.territory,          c.manpower,
                                            c.loyalty * 100 / 256, c.crimes, c.suspicion};
            for (int p = 0; p < kPages; ++p) m_anPages[p][g * kWeeks + w] = values[p];
        }
    }
}

int32_t CWeekReportPanel::ScaleStep(int64_t range, int32_t smallestStep) {
    // Rounds range / 21 up, so that the range fits into 21 steps: 900 gives 920 / 21 = 43, and the
    // first listed step that covers it is 50. This relies on kSteps being in rising order.
    const int64_t least = (range + 20) / 21;
    for (int32_t step : kSteps)
        if (step >= smallestStep && step >= least) return step;
    return kSteps[sizeof kSteps / sizeof kSteps[0] - 1];
}

void CWeekReportPanel::ValueLabel(char* buffer, int size, int32_t step, int j, int page) {
    const int64_t value = static_cast<int64_t>(step) * j;
    const size_t n = static_cast<size_t>(size);
    // The step and not the value picks the unit, so one axis never mixes them: step 500 gives
    // "10000" at j = 20, step 2000 gives "14K" at j = 7, and step 500000 gives "1.5M" at j = 3. An
    // empty label also tells Draw to leave out the tick.
    if (step <= 999) {
        if (page >= 0 && page < kPages && kPageTexts[page].capped && value > 100) {
            buffer[0] = '\0';
            return;
        }
        std::snprintf(buffer, n, "%i", static_cast<int>(value));
    } else if (step <= 99999) {
        std::snprintf(buffer, n, "%iK", static_cast<int>((step / 1000) * j));
    } else {
        std::snprintf(buffer, n, "%i.%iM", static_cast<int>(value / 1000000), static_cast<int>(value / 100000 % 10));
    }
}

// May run again on the same panel: labels and the tooltip font are made once and reused, while
// surfaces, colours and figures are renewed. The figures must be in place before the final Draw.
void CWeekReportPanel::Setup(CGameScreen* screen) {
    const ScreenLayout& t = screen->Layout(kLayoutGraph);
    m_pScreenFont = screen->m_pSmallFont;
    // 1. The title and the legend: each legend element belongs to one colour.
    m_pTitleElement = &t.Text("Report title");
    if (!m_pTitle) m_pTitle = screen->CreateTextItem(*m_pTitleElement, "", 0);
    std::memset(m_abGangColours, 0, sizeof m_abGangColours);
    for (int g = 0; g < 4; ++g) {
        const CGangLeader* leader = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
        if (leader) m_abGangColours[g] = CWeekReportPanel::kGangPalette[leader->GetColour() & 3];
    }
    for (int colour = 0; colour < 4; ++colour) {
        static const char* const kLegends[4] = {"Legend 1", "Legend 2", "Legend 3", "Legend 4"};
        const ScreenTextElement& e = t.Text(kLegends[colour]);
        // The name stays empty for a colour no gang has, which also wipes the text of an earlier
        // setup.
        char name[64] = "";
        for (int g = 0; g < 4; ++g) {
            const CGangLeader* leader = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
            if (leader && (leader->GetColour() & 3) == colour) LeaderName(leader, name, sizeof name);
        }
        if (!m_apLegend[colour]) m_apLegend[colour] = screen->CreateTextItem(e, name, 0);
        else SetLabel(m_apLegend[colour], e, name, false);
    }
    // 2. The surfaces and the tooltip font.
    const ScreenTextElement& area = t.Text("Report graph");
    m_nWidth = area.width;
    m_nHeight = area.height;
    for (auto& s : m_apSurfaces) {
        // Colour 0 is the one Draw clears the frame with, so the background becomes the key
        // colour.
        if (g_pDisplayDevice && g_pDisplayDevice->CreateSystemSurface(m_nWidth, m_nHeight, s))
            g_pDisplayDevice->SetColourKey(s.get(), 0);
    }
    if (!m_pTooltipFont) m_pTooltipFont = new CText("Graphics\\TooltipFont.spr");
    m_nTooltipHeight = m_pTooltipFont->GetLineHeight();
    // 3. The figures.
    const CGangLeader* own = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    m_bOwnColour = own ? CWeekReportPanel::kGangPalette[own->GetColour() & 3] : 0;
    m_nWeekNumber = g_pCity ? g_pCity->m_WeekNumber : 0;
    if (g_pLastWeekReport) FillPages(*g_pLastWeekReport, own ? own->m_GangNumber : 0);
    else std::memset(m_anPages, 0, sizeof m_anPages), m_nWeeks = 0;
    // A line needs two weeks. With fewer, the line button is disabled and bars are forced; once
    // there are enough, it becomes free to choose but is not switched on.
    if (m_nWeeks < 2) {
        m_abButtons[kLineGraph] = 2;
        m_abButtons[kBarChart] = 1;
    } else if (m_abButtons[kLineGraph] == 2) {
        m_abButtons[kLineGraph] = 0;
    }
    Draw();
}

void CWeekReportPanel::Draw() {
    host::Surface* s0 = m_apSurfaces[0].get();
    const int page = std::clamp(m_nPage, 0, kPages - 1);
    for (int i = 0; i < kPages; ++i) m_abButtons[kFirstPage + i] = i == page ? 1 : 0;
    // Each redraw starts again at surface 0 and gives it a full second before Cycle may move on.
    m_pGraph = s0;
    m_nCycle = 0;
    m_dwNextCycle = host::tickCount() + 1000;
    if (m_pTitleElement) SetLabel(m_pTitle, *m_pTitleElement, Caption(page), true);
    if (!s0 || !g_pDisplayDevice) return;

    // 2. Layout.
    CText* font = m_pScreenFont ? m_pScreenFont : m_pTooltipFont;
    const int W0 = m_nWidth, H0 = m_nHeight;
    const int F = font ? font->GetLineHeight() : 0, f = m_nTooltipHeight;
    // The left margin holds the turned axis title, the width of four digits and a gap of 4 pixels.
    const int L = (font ? font->GetStringWidth("9999") : 0) + f + 4;
    const int H = H0 - F - 2 * f - 5;
    // Pixels for one scale step, matching the 21 steps that ScaleStep allows for.
    const int g = std::max(H / 21, 0);
    const int Wg = W0 - L - 1;
    const int c = Wg / 8;
    // Four bars share a week's column and leave a gap before the next: with Wg = 330, c is 41 and
    // b is 9, so the bars take 36 pixels.
    const int b = Wg / 32 - 1;
    const bool line = m_abButtons[kLineGraph] == 1;
    const bool own = m_abButtons[kOwnGang] == 1;

    // 4. Scale over the values drawn.
    int32_t least = 0, most = INT32_MIN;
    for (int k = own ? 4 : 0; k < (own ? 5 : 4); ++k)
        for (int w = 0; w < m_nWeeks; ++w) {
            least = std::min(least, Value(page, k, w));
            most = std::max(most, Value(page, k, w));
        }
    if (most == INT32_MIN) most = 0;
    // Worked out in 64 bits, as the distance between two int32 values may not fit in 32. A flat
    // zero page gets a range of 1.
    int64_t range = static_cast<int64_t>(most) - least;
    if (range == 0) range = 1;
    const int32_t step = ScaleStep(range, kPageTexts[page].smallestStep);
    // Scales in 128ths to keep the fraction of a step: v = 75, step = 50 and g = 10 give 192 * 10
    // / 128 = 15 pixels.
    auto height = [&](int32_t v) { return static_cast<int>(static_cast<int64_t>(v) * 128 / step * g / 128); };

    // 1, 8, 9: background, axes and bars.
    Canvas canvas;
    if (!canvas.Lock(s0)) return;
    canvas.Fill(0, 0, W0, H0, 0);
    canvas.Fill(L, 0, 1, H + 2, 1);
    canvas.Fill(L, H + 1, W0 - L, 1, 1);
    for (int j = 0; j <= 20; ++j) {
        char label[32];
        ValueLabel(label, sizeof label, step, j, page);
        if (*label) canvas.Fill(L - 2, H - j * g, 2, 1, 1);
    }
    if (!line) {
        for (int i = 1; i < 8; ++i) canvas.Fill(L + i * c, H + 1, 1, 4, 1);
        for (int w = 0; w < m_nWeeks; ++w) {
            for (int k = 0; k < (own ? 1 : 4); ++k) {
                const int gang = own ? 4 : k;
                const int h = height(Value(page, gang, w));
                // Zero and negative values get no bar.
                if (h <= 0) continue;
                canvas.Fill(L + 1 + w * c + k * b, H + 1 - h, b, h, own ? m_bOwnColour : m_abGangColours[k]);
            }
        }
    } else {
        for (int i = 0; i < 8; ++i) canvas.Fill(L + i * c, H + 1, 1, 3, 1);
    }
    // The lock ends here because the text and copies below work on the surface itself, not through
    // the locked pixels.
    canvas.Unlock();

    // 5, 6: axis texts.
    if (font) {
        font->DrawString(s0, "Week", L + (Wg - font->GetStringWidth("Week")) / 2, H0 - F, 0, 1, 0);
        for (int j = 0; j <= 20; ++j) {
            char label[32];
            ValueLabel(label, sizeof label, step, j, page);
            // Right-aligned, ending 2 pixels left of the axis, and centred on its tick by half a
            // line.
            if (*label) font->DrawString(s0, label, L - 2 - font->GetStringWidth(label), H - j * g - F / 2, 0, 1, 0);
        }
    }
    if (m_pTooltipFont) {
        for (int i = 0; i < 8; ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%i", static_cast<int>(WeekLabel(i, m_nWeekNumber)));
            const int w = m_pTooltipFont->GetStringWidth(number);
            // In a line graph the number is centred under the week's tick, where the point lies;
            // in a bar chart it is centred in the week's column.
            const int x = line ? L + i * c - w / 2 : L + i * c + (c - w) / 2;
            m_pTooltipFont->DrawString(s0, number, x, H + 3, 0, 1, 0);
        }
        // 7. The axis title, turned to read upwards along the left edge.
        const char* title = AxisTitle(page);
        const int tw = m_pTooltipFont->GetStringWidth(title);
        std::shared_ptr<host::Surface> turned;
        if (tw > 0 && f > 0 && g_pDisplayDevice->CreateSystemSurface(tw, f, turned)) {
            Canvas clear;
            if (clear.Lock(turned.get())) {
                clear.Fill(0, 0, tw, f, 0);
                clear.Unlock();
            }
            m_pTooltipFont->DrawString(turned.get(), title, 0, 0, 0, 1, 0);
            // The title is centred along the plot's height; one longer than the plot starts at the
            // top.
            g_pDisplayDevice->BlitRotated(s0, turned.get(), 0, std::max((H - tw) / 2, 0));
            g_pDisplayDevice->ReleaseSurface(turned);
        }
    }

    // 10. Line graph: the finished frame to the other three surfaces, then the lines.
    if (!line || m_nWeeks < 2) return;
    auto lines = [&](Canvas& cv, const int* order, int count) {
        for (int n = 0; n < count; ++n) {
            const int gang = own ? 4 : order[n];
            const uint8_t colour = own ? m_bOwnColour : m_abGangColours[gang];
            for (int w = 1; w < m_nWeeks; ++w)
                cv.Line(L + (w - 1) * c, H + 1 - height(Value(page, gang, w - 1)), L + w * c,
                        H + 1 - height(Value(page, gang, w)), colour);
        }
    };
    // One line has nothing to overlap, and Cycle stands still in this view, so surface 0 is
    // enough.
    if (own) {
        Canvas cv;
        if (cv.Lock(s0)) lines(cv, kLineOrders[0], 1), cv.Unlock();
        return;
    }
    // The copies must be taken before surface 0 gets its lines; otherwise its drawing order would
    // show through on the other three.
    for (int k = 1; k < 4; ++k)
        if (host::Surface* s = m_apSurfaces[k].get()) s->bltFast(0, 0, *s0, nullptr, 0);
    // The last gang in each order lies on top: 3, 0, 2 and 1 for surfaces 0 to 3. Lines that
    // coincide thus each come into view once in a round.
    for (int k = 0; k < 4; ++k) {
        Canvas cv;
        if (m_apSurfaces[k] && cv.Lock(m_apSurfaces[k].get())) lines(cv, kLineOrders[k], 4), cv.Unlock();
    }
}

void CWeekReportPanel::Cycle(uint32_t now) {
    if (m_abButtons[kLineGraph] != 1 || m_abButtons[kAllGangs] != 1) return;
    // The signed difference stays right when the tick counter wraps: with the deadline at
    // 0xFFFFFFF0 and now at 5 it is 21, so the change is due.
    if (static_cast<int32_t>(now - m_dwNextCycle) < 0) return;
    m_dwNextCycle = now + 1000;
    m_nCycle = (m_nCycle + 1) & 3;
    if (m_apSurfaces[m_nCycle]) m_pGraph = m_apSurfaces[m_nCycle].get();
}

// Takes commands 100 to 110 and returns 1 only if something changed; a button already chosen or
// disabled is refused. Page buttons are not lit here, since Draw sets them from m_nPage.
int CWeekReportPanel::Choose(int32_t command) {
    const int i = command - 100;
    if (i < 0 || i > 10 || m_abButtons[i] != 0) return 0;
    if (i < kFirstPage) {
        m_abButtons[i] = 1;
        // The two choices of a pair differ only in the lowest bit of their index, so i ^ 1 finds
        // the other one. A disabled partner stays disabled.
        uint8_t& partner = m_abButtons[i ^ 1];
        if (partner != 2) partner = 0;
    } else {
        m_nPage = i - kFirstPage;
    }
    return 1;
}

void CWeekReportPanel::RestoreSurfaces() {
    if (m_pTitle) m_pTitle->Redraw();
    for (CTextLabel* l : m_apLegend)
        if (l) l->Redraw();
}

// Pointers are cleared as their objects go, so a second call does no harm and Setup can build
// everything anew. m_pScreenFont is left alone because it was taken from the screen, not made
// here.
void CWeekReportPanel::Free() {
    delete m_pTitle;
    m_pTitle = nullptr;
    for (CTextLabel*& l : m_apLegend) delete l, l = nullptr;
    for (auto& s : m_apSurfaces)
        if (s && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s);
        else s.reset();
    // m_pGraph only points at one of the surfaces just released and owns nothing.
    m_pGraph = nullptr;
    delete m_pTooltipFont;
    m_pTooltipFont = nullptr;
}
