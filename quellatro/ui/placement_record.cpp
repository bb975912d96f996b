/*
 * Returns a placement record to idle and frees or redraws its labels. Reset merely nulls the label
 * pointers and the destructor deletes nothing, so FreeLabels must run first or the labels leak.
 */
#include "ui/placement_record.h"

#include <algorithm>
#include <iterator>

#include "shell/text_label.h"

void PlacementRecord::Reset() {
    std::fill(std::begin(m_apLabels), std::end(m_apLabels), nullptr);
    m_bOpen = m_bLineCount = 0;
    m_anWords[0] = m_anWords[1] = 0;
    m_bDirection = 255;
    std::fill(std::begin(m_anCounts), std::end(m_anCounts), 0);
    m_bSpare = 0;
    std::fill(std::begin(m_anSlots), std::end(m_anSlots), 0);
    m_anTargets[0] = m_anTargets[1] = -1;
    m_nTileX = m_nTileY = 0;
    std::fill(std::begin(m_abStates), std::end(m_abStates), 0);
}

void PlacementRecord::FreeLabels() {
    for (CTextLabel*& label : m_apLabels) {
        if (!label) continue;
        label->Free();
        delete label;
        // Cleared so that a second call skips it.
        label = nullptr;
    }
}

int32_t PlacementRecord::RedrawLabels(host::Window*) {
    int32_t result = 0;
    for (CTextLabel* label : m_apLabels)
        if (label) result = label->Redraw();
    return result;
}
