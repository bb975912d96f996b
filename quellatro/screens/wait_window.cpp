#include "screens/wait_window.h"

#include "ui/window_manager.h"

void CWaitWindow::Update() {
    if (m_bCloseRequest) return;
    ResumeMapLayer();
    m_bCloseRequest = 1;
}
