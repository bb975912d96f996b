// Hover help: a small box of text near the pointer once it has rested on something with a
// text. The numbered texts come from an indexed pair of files (NAME.idx, NAME.dat); a window
// may also ask for a free text of its own. Windows ask from their HitTest each frame; the
// window manager clears the request before the hit tests, runs Update after them and draws
// the box after the windows. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "shell/display_device.h"

class CText;
namespace host {
class Window;
}

class CTooltips {
public:
    /// Loads the font and NAME.idx; NAME.dat is read when a text is shown.
    explicit CTooltips(const char* baseName);
    ~CTooltips();
    CTooltips(const CTooltips&) = delete;
    CTooltips& operator=(const CTooltips&) = delete;

    /// Asks for text `id` at the point for this frame; drops a requested free text.
    void SetTextId(int32_t id, host::Point point);
    /// Asks for a free text (copied) at the point; the requested id becomes 0.
    void SetText(const char* text, host::Point point);
    /// Once a frame: 1 when a new box was built.
    int Update();
    void Draw();
    /// Marks the box's screen area to be erased in the next frame.
    void Hide();
    void Enable(int32_t on);
    void RestoreIfLost(host::Window* mainWindow);
    void FreeText();
    void ClearBox();
    /// Asks for every text number from 0 to 999 in turn, updating after each.
    void ShowAll();

    host::Rect m_rcBox{-1, 0, 0, 0};  ///< left -1: nothing to erase
    CText* m_pFont = nullptr;         // owned
    SurfacePtr m_pBox;
    std::vector<uint16_t> m_Offsets, m_Lengths;
    int32_t m_nCount = 0;
    char* m_pCurrentText = nullptr;  // owned
    char* m_pDataFile = nullptr;     // owned
    int32_t m_nBoxWidth = 0, m_nBoxHeight = 0;
    int32_t m_nBoxX = 0, m_nBoxY = 0;
    int32_t m_nShownId = 0;
    uint32_t m_nShowTime = 0;
    uint32_t m_nQuietTime = 0;
    int32_t m_bPending = 0;
    int32_t m_nRequestedId = 0;
    int32_t m_nRequestedX = 0, m_nRequestedY = 0;
    int32_t m_bEnabled = 1;
    char* m_pRequestedText = nullptr;  // owned
    char* m_pShownText = nullptr;      // owned

private:
    void BuildBox();
    void ReleaseBox();
};
