/*
 * Sets up a movable, clickable window with frame and title, lays it out again with those settings,
 * and draws the frame before filling a non-empty client area with one palette colour.
 */
#include "ui/framed_window.h"

#include <algorithm>

#include "shell/display_device.h"
#include "shell/shell_globals.h"

CFramedWindow::CFramedWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_nBorder = -1;
    m_nTitleStyle = 1;
    m_bMovable = 1;
    m_bClickable = 1;
    Relayout();
}

void CFramedWindow::Draw() {
    DrawFrame();
    if (!g_pDisplayDevice || m_rcClient.empty()) return;
    g_pDisplayDevice->FillRect(m_rcClient.left, m_rcClient.top, m_rcClient.width(), m_rcClient.height(),
                               m_nClientColour);
}
