#include "screens/message_window.h"

#include <string_view>

#include "city/city.h"
#include "map/list_walk.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"

void CMessageWindow::ShowCategory(int category, int32_t serial) {
    CMessageLog* log = g_pCity ? g_pCity->m_pCurrentLog : nullptr;
    if (!log || category < 0 || category >= CMessageLog::kCategories) return;
    m_Messages.clear();
    {
        host::CriticalSectionLock hold(WorldLock);
        for (CLogMessage* m : log->m_Categories[category])
            if (m) m_Messages.push_back({m->m_nSerial, m->m_pszText ? m->m_pszText : ""});
        log->m_bChanged[category] = 0;
    }
    m_nCategory = category;
    m_nShown = m_Messages.empty() ? -1 : (serial == -1 ? static_cast<int32_t>(m_Messages.size()) - 1 : 0);
    for (size_t i = 0; serial != -1 && i < m_Messages.size(); ++i)
        if (m_Messages[i].serial == serial) m_nShown = static_cast<int32_t>(i);
    SetCaption(CMessageLog::CategoryName(category), 0, 0);
    if (m_nShown >= 0) log->SetLastShown(category, m_Messages[size_t(m_nShown)].serial);
}

void CMessageWindow::Draw() {
    CFramedWindow::Draw();
    if (m_nShown < 0 || !InterfaceFont || !g_pDisplayDevice) return;
    // One text line a row; the colour switches (byte 2 and a colour) are left out here.
    std::string_view text = m_Messages[size_t(m_nShown)].text;
    int32_t y = m_rcClient.top + 2;
    while (!text.empty() && y < m_rcClient.bottom) {
        const size_t end = text.find('\n');
        std::string line;
        for (size_t i = 0; i < text.size() && i < end; ++i) {
            if (text[i] == 2) {
                ++i;
                continue;
            }
            line += text[i];
        }
        InterfaceFont->DrawString(g_pDisplayDevice->GetBackBuffer(), line.c_str(), m_rcClient.left + 3, y, 0, 134, 0);
        y += InterfaceFont->GetLineHeight();
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

void CMessageWindow::OnClose() {
    NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}
