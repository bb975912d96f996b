// A small stand-in for the end-of-week popup (window type 18): a framed window. The weekly
// cycle replaces it with the message box that calls EnterInterfaceLayer.
#pragma once

#include "ui/framed_window.h"

class CWeekEndPopup : public CFramedWindow {
public:
    using CFramedWindow::CFramedWindow;
};
