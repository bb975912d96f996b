// The message panel (window type 21), as far as the message log opens and feeds it: it shows
// one message of a category of the local player's log with the category as its caption and
// tells the log which message it showed and when it closes. The filter, delete and paging
// buttons come with the panel's own controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framed_window.h"

class CMessageWindow : public CFramedWindow {
public:
    using CFramedWindow::CFramedWindow;
    void Draw() override;
    void OnClose() override;
    /// Copies the category's messages of the local player's log under WorldLock and shows the
    /// one with that serial number (the first when none has it, the newest for -1).
    void ShowCategory(int category, int32_t serial);

    struct Copy {
        int32_t serial;
        std::string text;
    };
    std::vector<Copy> m_Messages;
    int32_t m_nCategory = -1;
    int32_t m_nShown = -1;  // index into m_Messages
};
