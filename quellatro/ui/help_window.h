// The help window (type 11): one help topic of the indexed pair Help\Help.idx / Help\Help.dat
// as wrapped text, "~" standing for a line break. The help pointer opens it on the topic of
// the window clicked; OpenHelpTopic does the same from code.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/window.h"

class CHelpWindow : public CWindow {
public:
    CHelpWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CHelpWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void Draw() override;
    void OnClose() override;
    void ResetSurfaces(host::Window* mainWindow) override;

    /// 1 when the topic's text was read; else the sorry text (or, without Help\Help.dat,
    /// nothing) is shown and 0 returned.
    int32_t SetTopic(int32_t topic);
    void SetSorryText();
    void ClearText();
    /// The close box's step of Update without its hover and button conditions.
    void CheckCloseBox();

    const char* GetText() const { return m_pszText; }
    int32_t TextWidth() const { return m_nTextWidth; }
    int32_t TextHeight() const { return m_nTextHeight; }

    SurfacePtr m_pTextSurface;
    std::vector<uint16_t> m_Offsets, m_Lengths;
    int32_t m_nCount = 0;
    char* m_pszText = nullptr;  // owned

private:
    void LayOut();
    void CloseByBox();
    int32_t m_nTextWidth = 0;
    int32_t m_nTextHeight = 0;
};

/// Shows a help topic in the current layer's help window, opening one at (100, 100) when none.
void OpenHelpTopic(int32_t topic);
