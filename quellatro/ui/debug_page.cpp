// The developer windows' text page.
#include "ui/debug_page.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "shell/shell_globals.h"
#include "shell/text.h"

namespace {
constexpr int32_t kInk = 136, kPaper = 251, kLineStep = 12;
}

CDebugPageWindow::CDebugPageWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t pageHeight,
                                   int32_t lastLine)
    : CWindow(x, y, width, height), m_nPageHeight(pageHeight), m_nLastLine(lastLine) {
    m_bMovable = 1;
    m_bResizable = 1;
    m_bRightDragEnabled = 0;
    m_bClickable = 1;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    m_pFont = new CText("Graphics\\TooltipFont.spr");
    // The base constructor ran before these frame settings were made, so the layout is worked out
    // again with them.
    Relayout();
}

// The font belongs to the window for its whole life; the page surface is given up earlier, in
// OnClose.
CDebugPageWindow::~CDebugPageWindow() { delete m_pFont; }

void CDebugPageWindow::OnCreate(host::Window*) {
    // Without a display device m_pPage stays null, which ClearPage, AddLine and BlitPage each
    // check for.
    if (g_pDisplayDevice) g_pDisplayDevice->CreateSurface(kPageWidth, m_nPageHeight, m_pPage);
    ClearPage();
}

void CDebugPageWindow::OnClose() {
    if (g_pDisplayDevice && m_pPage) g_pDisplayDevice->ReleaseSurface(m_pPage);
    m_pPage.reset();
}

void CDebugPageWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    // A lost page is created anew rather than restored. It then holds only the paper colour until
    // lines are written again.
    if (!m_pPage || m_pPage->isLost() != host::DisplayResult::Ok) {
        if (g_pDisplayDevice) g_pDisplayDevice->CreateSurface(kPageWidth, m_nPageHeight, m_pPage);
        ClearPage();
    }
}

void CDebugPageWindow::ClearPage() {
    // Only the pixels are reset. A caller that starts a new page must also set m_nLine back to 0,
    // or writing goes on below the old lines.
    if (m_pPage) FillSurfaceColour(m_pPage.get(), kPageWidth, m_nPageHeight, kPaper);
}

void CDebugPageWindow::AddLine(const char* text) {
    // The test is on a line's start: with a last line of 30, lines go at 0, 12 and 24, and the
    // next one, at 36, is dropped.
    if (!text || !m_pFont || m_nLine >= m_nLastLine || m_pFont->GetStringWidth(text) >= kPageWidth) return;
    if (m_pPage) m_pFont->DrawString(m_pPage.get(), text, 0, m_nLine, kPaper, kInk, 0);
    m_nLine += kLineStep;
}

void CDebugPageWindow::AddFormatted(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // A text of more than 255 characters is cut, and still ends in a zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    AddLine(text);
}

void CDebugPageWindow::BlitPage() {
    if (!g_pDisplayDevice || !m_pPage || m_rcClient.empty()) return;
    // A client area that starts left of or above the screen blits that much into the page.
    const int32_t sl = std::max(0, -m_rcClient.left), st = std::max(0, -m_rcClient.top);
    // The right and bottom limits are page coordinates, capped by both page and client size. With
    // a client left of -30 and a width of 150, page columns 30 to 149 land at screen columns 0 to
    // 119.
    const int32_t sr = std::min(kPageWidth, m_rcClient.width());
    const int32_t sb = std::min(m_nPageHeight, m_rcClient.height());
    if (sr <= sl || sb <= st) return;
    g_pDisplayDevice->BltFastToBack(m_pPage.get(), m_rcClient.left + sl, m_rcClient.top + st, sl, st, sr, sb,
                                    m_rcClient);
}
