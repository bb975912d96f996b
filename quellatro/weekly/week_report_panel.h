// The week report panel of the management screen: the eight-week history of the four gangs as a
// bar chart or a line graph, one figure at a time (power, assets, territory, manpower, loyalty,
// crimes, suspicion), for all four gangs or the player's own gang. The figures are taken from
// the last-week report when the panel opens and drawn once per change into off-screen surfaces;
// the line graph of all four gangs cycles through four surfaces so each gang in turn lies on top.
#pragma once

#include <cstdint>
#include <memory>

class CGameScreen;
class CLastWeekReport;
class CText;
class CTextLabel;
struct ScreenTextElement;
namespace host {
class Surface;
}

class CWeekReportPanel {
public:
    static constexpr int kPages = 7;
    static constexpr int kWeeks = 8;
    /// Button indexes (command - 100).
    enum { kLineGraph = 0, kBarChart = 1, kOwnGang = 2, kAllGangs = 3, kFirstPage = 4 };

    CWeekReportPanel();
    ~CWeekReportPanel();
    CWeekReportPanel(const CWeekReportPanel&) = delete;
    CWeekReportPanel& operator=(const CWeekReportPanel&) = delete;

    /// Clears everything; the bar chart and all four gangs selected.
    void Init();
    /// On opening: the title and legend items, the surfaces and font, the figures; then draws.
    void Setup(CGameScreen* screen);
    /// The current page into the surfaces (width x height of the screen's graph element).
    void Draw();
    /// Every update: in the line graph of all gangs the next surface is shown each second.
    void Cycle(uint32_t now);
    /// Redraws the five text items after the display lost its surfaces.
    void RestoreSurfaces();
    void Free();
    /// The choice of commands 100 to 110; 1 when it changed (the graph wants redrawing).
    int Choose(int32_t command);

    // The figures, for the drawing and the briefing.
    /// Fills the pages from the report's history rows; `ownGang` is the local player's slot.
    void FillPages(const CLastWeekReport& report, int ownGang);
    /// The value of a gang (0..3, 4 the own gang) in a week row of a page.
    int32_t Value(int page, int gang, int week) const { return m_anPages[page][gang * kWeeks + week]; }
    /// Power points as percentages adding up to 100.
    static void PowerPercentages(const int32_t points[4], int32_t percent[4]);
    /// The scale step for a value range and the page's smallest step.
    static int32_t ScaleStep(int64_t range, int32_t smallestStep);
    /// The label of grid line j; "" when none is drawn (above 100 on the percentage pages).
    static void ValueLabel(char* buffer, int size, int32_t step, int j, int page);
    /// The number under week column i (0..7) in the city's week `week`.
    static int32_t WeekLabel(int i, int32_t week) { return week <= 8 ? i + 1 : i + week - 7; }
    static const char* AxisTitle(int page);
    /// The palette entry of each of the four gang colours.
    static constexpr uint8_t kGangPalette[4] = {188, 8, 227, 209};
    static const char* Caption(int page);

    // The screen draws and tests these.
    CTextLabel* m_pTitle = nullptr;
    CTextLabel* m_apLegend[4] = {};
    /// Buttons 100 to 110 (0 off, 1 selected, 2 disabled).
    uint8_t m_abButtons[11] = {};
    /// The surface shown; null when none.
    host::Surface* m_pGraph = nullptr;
    std::shared_ptr<host::Surface> m_apSurfaces[4];
    int32_t m_nWeeks = 0;
    /// Per page: 8 weeks of gangs 0..3, then 8 of the own gang.
    int32_t m_anPages[kPages][40] = {};
    int32_t m_nPage = 0;
    CText* m_pTooltipFont = nullptr;  // owned
    int32_t m_nTooltipHeight = 0;
    int32_t m_nCycle = 0;
    uint32_t m_dwNextCycle = 0;
    /// The graph's size, the fonts and colours the drawing uses (taken at set-up).
    int32_t m_nWidth = 0, m_nHeight = 0;
    CText* m_pScreenFont = nullptr;
    const ScreenTextElement* m_pTitleElement = nullptr;
    uint8_t m_abGangColours[4] = {};
    uint8_t m_bOwnColour = 0;
    int32_t m_nWeekNumber = 0;
};
