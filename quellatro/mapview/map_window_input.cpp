/*
 * Carries out the icon-strip commands the map windows share and follows the right mouse button
 * over the message-log buttons. Both paths start from a hit number; for 408 to 411, the number
 * minus 408 is the panel index handed to the player's log. The command path reports whether it
 * consumed the hit, while the right-button path keeps its memory in the caller's latch, so it must
 * also be called while the button is up, or the latch is not released.
 */
#include "mapview/map_window_input.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/input.h"
#include "mapview/main_map_window.h"
#include "mapview/open_window_list.h"
#include "net/net_session.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"

CMessageLog* PlayerMessageLog() {
    const CGangLeader* g = PlayerGangLeader();
    return g && g->m_GangNumber < 4 && g_pCity ? g_pCity->m_MessageLogs[g->m_GangNumber] : nullptr;
}

bool MapWindowCommonCommand(CWindow& window, int32_t hit) {
    CGangLeader* g = PlayerGangLeader();
    switch (hit) {
        case 100:
            if (g_pNetSession) g_pNetSession->TogglePause();
            return true;
        case 101:
            SetHelpPointerMode(GetHelpPointerMode() ? 0 : 1);
            if (g_pInput) g_pInput->FlushKeys();
            return true;
        case 105:
            if (g) window.CentreOn(g->m_BasePos.m_X * 96 + 48, g->m_BasePos.m_Y * 96 + 48, 1);
            return true;
        case 106: {
            // An orders window that is already open is brought to the front, so the icon does not
            // create a second one. A new one needs at least one lieutenant; without one the hit is
            // still consumed.
            const int orders = FindWindowOfType(8, GetWindowLayer());
            if (orders >= 0)
                BringWindowToFront(orders);
            else if (g && g->m_Lieutenants.m_Count > 0)
                CreateGameWindow(GetMainWindowHandle(), 8, 400, 70, 96, 96, -1);
            return true;
        }
        case 107:
            if (g_pCity && g_pCity->m_pOpenWindows) g_pCity->m_pOpenWindows->CloseViewsOf(GetWindowLayer());
            return true;
        case kHitCloseBox:
            OpenQuitDialog();
            return true;
        case 412:
            if (CMessageLog* log = PlayerMessageLog()) log->ToggleSound();
            return true;
        default:
            break;
    }
    if (hit >= 408 && hit <= 411) {
        if (CMessageLog* log = PlayerMessageLog()) log->ShowPanel(hit - 408);
        return true;
    }
    return false;
}

void MapWindowLogRightButton(CWindow& window, int32_t hit, int32_t& latch, uint8_t (&states)[5]) {
    if (!MouseRightButton || MouseCaptured) {
        latch = 0;
        return;
    }
    // While the button is held, the first nonzero hit stands in for the current one. Pressing on
    // 409 and sliding to 411 keeps the hit at 409, so the window is centred once and states[1]
    // stays pressed.
    if (latch != 0) hit = latch;
    if (hit != latch) {
        if (hit >= 408 && hit <= 411)
            if (CMessageLog* log = PlayerMessageLog()) {
                int32_t X = 0, Y = 0;
                host::CriticalSectionLock hold(WorldLock);
                if (log->GetLatestPosition(hit - 408, &X, &Y)) window.CentreOn(X, Y, 1);
            }
        latch = hit;
    }
    if (hit >= 408 && hit <= 411) states[hit - 408] = 3;
}
