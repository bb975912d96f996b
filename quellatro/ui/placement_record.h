// The record of a building placement under way that the management screen holds while an
// order is given: up to eight text labels of the cursor's lines and the placement's state.
// Its steps belong to the order placement; here are its reset and the care of its labels.
#pragma once

#include <cstdint>

class CTextLabel;
namespace host {
class Window;
}

struct PlacementRecord {
    PlacementRecord() = default;
    ~PlacementRecord() = default;
    PlacementRecord(const PlacementRecord&) = delete;
    PlacementRecord& operator=(const PlacementRecord&) = delete;

    /// Every field to its idle value: no labels, no direction (255), no targets (-1).
    void Reset();
    /// Frees and deletes every label and clears its pointer.
    void FreeLabels();
    /// Renders every label again after a display loss; the last label's result, 0 without one.
    int32_t RedrawLabels(host::Window* mainWindow);

    CTextLabel* m_apLabels[8] = {};
    uint8_t m_bOpen = 0;
    uint8_t m_bLineCount = 0;
    int32_t m_anWords[2] = {};
    uint8_t m_bDirection = 255;
    int32_t m_anCounts[3] = {};
    uint8_t m_bSpare = 0;
    int32_t m_anSlots[8] = {};
    int32_t m_anTargets[2] = {-1, -1};
    int32_t m_nTileX = 0, m_nTileY = 0;
    uint8_t m_abStates[256] = {};
};
