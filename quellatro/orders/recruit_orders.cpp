/*
 * Turns a press on a recruit button into the order's new target kind and redraws what depends on
 * it. The kind drives the picker, the titles and the prompt, and the tile selection starts again
 * empty.
 */
#include "orders/recruit_orders.h"

#include "orders/order_dialog.h"
#include "screens/game_screen.h"

const char* GetRecruitTitle(int32_t kind) {
    switch (kind) {
        case 26: return "Recruit an accountant";
        case 27: return "Recruit a lawyer";
        case 29: return "Recruit a hood";
        default: return nullptr;
    }
}

void CGameScreen::ShowRecruitTitle(int32_t kind) {
    if (const char* title = GetRecruitTitle(kind)) {
        SetOrderLine(1, title);
        SetOrderLine(3, "");
    } else {
        SetOrderLine(1, "Recruit");
        SetOrderLine(3, "Select type");
    }
}

void CGameScreen::RecruitKindPress() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bKindChoice) return;
    const int32_t kind = m_nCommand == 754 ? 26 : m_nCommand == 755 ? 27 : m_nCommand == 756 ? 29 : 0;
    // Command 755 gives kind 27, and an unknown command gives 0. Pressing the kind already chosen
    // stops here, so the tiles selected so far survive.
    if (kind == 0 || kind == o.m_bTargetKind) return;
    PlayClickSample();
    o.m_bTargetKind = static_cast<uint8_t>(kind);
    o.ShowRecruitKind(kind);
    OpenRecruitPicker(kind);
    ShowRecruitTitle(kind);
    SetOrderLine(2, kind == 29 ? "Select territory / hood" : "Select territory");
    o.m_SelectionGrid.ClearAll();
    ShowOrderSelection(kOrderModeArea);
}
