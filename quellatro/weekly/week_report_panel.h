// A small stand-in for the week report panel as far as the management screens draw and test
// it: its title and legend labels, its button states and the graph surface it shows. The week
// report replaces it.
#pragma once

#include <cstdint>

class CTextLabel;
namespace host {
class Surface;
}

class CWeekReportPanel {
public:
    CTextLabel* m_pTitle = nullptr;
    CTextLabel* m_apLegend[4] = {};
    /// Buttons 100 to 110.
    uint8_t m_abButtons[11] = {};
    /// The surface shown; null when none.
    host::Surface* m_pGraph = nullptr;
};
