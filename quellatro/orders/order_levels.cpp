#include "orders/order_levels.h"

#include <cstdio>

#include "city/city.h"
#include "screens/game_screen.h"
#include "screens/lawyer_pages.h"
#include "shell/input.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kLevelDown = 0, kLevelUp = 1;

}  // namespace

const char* OrderLevelText(int32_t level) {
    static const char* const kTexts[5] = {"Level: Zero", "Level: Low", "Level: Normal", "Level: High",
                                          "Level: Very high"};
    return level >= 0 && level <= 4 ? kTexts[level] : nullptr;
}

const char* OrderAmountFormat(int type) {
    switch (type) {
        case 6:
        case 9:
        case 40: return "Cost $%i";
        case 17:
        case 41: return "With $%i";
        case 8: return "$%i";
        default: return nullptr;
    }
}

void CGameScreen::ShowOrderLevel() {
    const char* text = OrderLevelText(m_OrderOverlay.m_nLevel);
    SetOrderLine(3, text ? text : "");
}

int32_t CGameScreen::GetChoiceMaxPeople() const {
    const COrderTargetOverlay& o = m_OrderOverlay;
    // Falls back to 9 for a choice outside 1 to 30, without a city, or when no crime kind maps to
    // the choice; the first matching type wins.
    if (o.m_nChoice < 1 || o.m_nChoice > 30 || !g_pCity) return 9;
    // The choice's order type: the one whose choice it is.
    for (int type = 0; type < kCrimeKindCount && type < 44; ++type)
        if (COrderTargetOverlay::OrderTypeToChoice(type) == o.m_nChoice) return g_pCity->m_CrimeKinds[type].m_nMaxTeam;
    return 9;
}

int32_t CGameScreen::GetWorkloadGauge(uint32_t time) {
    const uint32_t full = (g_pCity && g_pCity->m_WeekLength ? g_pCity->m_WeekLength : 720000u) / 60u;
    // With the default 720000 the full scale is 12000. A time of 6000 gives q 32 and g 416, so
    // gauge 6; from 12000 on g reaches 832 (13 * 64) and the gauge stays at 12.
    const uint64_t q = uint64_t{64} * time / full;
    const uint64_t g = 13 * q;
    int32_t gauge = g < 832 ? static_cast<int32_t>(g / 64) : 12;
    // Keeps a small but real workload visible: time 1 rounds down to 0 and is shown as 1.
    if (time > 0 && gauge == 0) gauge = 1;
    return gauge;
}

void CGameScreen::OrderLevelPress() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bOptionBox) return;
    uint8_t* s = o.m_abOptionStates;
    const bool down = m_nCommand == 197, up = m_nCommand == 198;
    if (!down && !up) return;
    if (down && o.m_nLevel > 0) {
        --o.m_nLevel;
        if (o.m_nLevel == 0) {
            s[kLevelDown] = 2;
            if (g_pInput) g_pInput->FlushKeys();
        }
        // Stepping off the top frees the up arrow: going from 4 to 3 turns its state from 2 to 0.
        if (s[kLevelUp] == 2) s[kLevelUp] = 0;
    } else if (up && o.m_nLevel < 4) {
        ++o.m_nLevel;
        if (o.m_nLevel == 4) {
            s[kLevelUp] = 2;
            if (g_pInput) g_pInput->FlushKeys();
        }
        if (s[kLevelDown] == 2) s[kLevelDown] = 0;
    } else {
        return;
    }
    o.m_nOptionIndicator = o.m_nLevel;
    ApplyOkRule();
    ShowOrderLevel();
}

void CGameScreen::ShowOrderAmount(int32_t amount, const char* format, bool always) {
    COrderTargetOverlay& o = m_OrderOverlay;
    // The amount is stored even when the line stays blank.
    o.m_nCost = amount;
    o.m_bCostBox = 1;
    if (!format || (amount == 0 && !always)) return SetOrderLine(3, "");
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<int>(amount));
    SetOrderLine(3, text);
}

void CGameScreen::HideOrderAmount() {
    m_OrderOverlay.m_bCostBox = 0;
}
