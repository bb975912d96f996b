// A small stand-in for the wait window (window type 22) that the management screens open when
// the player begins the working week: it returns to the city map at once and closes. The
// gangs' weekly planning that it shows comes with the screens.
#pragma once

#include "ui/framed_window.h"

class CWaitWindow : public CFramedWindow {
public:
    using CFramedWindow::CFramedWindow;
    void Update() override;
};
