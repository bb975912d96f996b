#include "mapview/map_windows.h"

#include "shell/display_device.h"
#include "shell/shell_globals.h"



CMapWindowBase::CMapWindowBase(int32_t x, int32_t y, int32_t width, int32_t height)
    : CFramedWindow(x, y, width, height) {
    m_nClientColour = 1;
    m_ClipRegion.Set(m_rcClient);
}

void CMapWindowBase::Draw() {
    DrawFrame();
    if (!g_pDisplayDevice) return;
    for (const host::Rect& r : m_ClipRegion.Rects())
        g_pDisplayDevice->FillRect(r.left, r.top, r.width(), r.height(), m_nClientColour);
}

void CMapWindowBase::CentreOn(int32_t x, int32_t y, int32_t) {
    m_CentreX = x;
    m_CentreY = y;
}

void CMapWindowBase::GetScrollOffset(int32_t* x, int32_t* y) {
    *x = m_CentreX;
    *y = m_CentreY;
}

void CMapWindowBase::ResetClip() { m_ClipRegion.Set(m_rcClient); }

void CMapWindowBase::ExcludeRegion(const CRegion* region) {
    if (region) m_ClipRegion.Subtract(*region);
}

void CMapWindowBase::SetViewFlags(uint32_t* message) {
    if (!message) return;
    if (message[0] & 0x800000u)
        m_ViewFlags = message[1] == 0xFFFFFFFFu ? 0 : (m_ViewFlags & ~message[1]);
    else if (message[0] & 1u)
        m_ViewFlags |= message[1];
    if (message[0] & (1u << 14)) message[1] = m_ViewFlags;
    if ((message[0] & (1u << 27)) && m_bFitMode) message[0] |= 1u << 25;
}
