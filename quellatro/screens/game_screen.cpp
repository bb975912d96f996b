#include "screens/game_screen.h"

#include "city/city.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

CGameScreen::CGameScreen(int32_t x, int32_t y, int32_t width, int32_t height) : CFramedWindow(x, y, width, height) {
    // The whole screen is the client: no frame, nothing to move it by.
    m_nBorder = 0;
    m_nTitleStyle = 3;
    m_bMovable = 0;
    Relayout();
}

void CGameScreen::OnCreate(host::Window*) {
    SetClientSize(ScreenWidth, ScreenHeight);
    m_nFramesDrawn = 0;
    if (g_pCity && g_pCity->m_WeekNumber != 0 && g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
}

void CGameScreen::Draw() {
    CFramedWindow::Draw();
    // The session start faded the display out: the palette comes back once the screen is on
    // both buffers.
    if (m_nFramesDrawn < 2 && ++m_nFramesDrawn == 2) LoadGamePalette();
}
