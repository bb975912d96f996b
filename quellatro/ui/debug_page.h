// The page technique of the developer windows: a text page on an off-screen surface, cleared
// to colour 251 and written line by line in colour 136 with the small tooltip font, each line
// only when it still fits, then blitted into the client area.
#pragma once

#include <cstdint>

#include "shell/display_device.h"
#include "ui/window.h"

class CText;

class CDebugPageWindow : public CWindow {
public:
    /// A page of 200 pixels by `pageHeight`; lines start only above `lastLine`.
    CDebugPageWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t pageHeight, int32_t lastLine);
    ~CDebugPageWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void ResetSurfaces(host::Window* mainWindow) override;

    /// Writes the line when it starts above the last line and is narrower than the page; else
    /// drops it without moving the next line up.
    void AddLine(const char* text);
    void ClearPage();
    int32_t LinePosition() const { return m_nLine; }
    host::Surface* PageSurface() const { return m_pPage.get(); }
    CText* Font() const { return m_pFont; }

    static constexpr int32_t kPageWidth = 200;

protected:
    void AddFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// The page into the client area from its origin, within the client rectangle.
    void BlitPage();

    CText* m_pFont = nullptr;
    SurfacePtr m_pPage;
    int32_t m_nLine = 0;
    int32_t m_nPageHeight, m_nLastLine;
};
