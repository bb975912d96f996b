// The developer's status overlay (window type 19): one of ten text pages about the running game
// (general, network, police, FBI, court cases, the four gangs, sound), written afresh every
// frame under the world lock; the number keys choose the page while the pointer is over it.
#pragma once

#include <cstdint>

#include "shell/display_device.h"
#include "ui/window.h"

class CText;

class CTooltipWindow : public CWindow {
public:
    static constexpr int32_t kPageWidth = 200, kPageHeight = 300;

    CTooltipWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CTooltipWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void Update() override;
    void Draw() override;

    /// Writes the line when it fits (above y 280, narrower than 200 pixels); else drops it.
    void AddLine(const char* text);
    void ClearPage();
    /// The chosen page under the world lock, without clearing or blitting.
    void RenderPage();
    void CheckCloseBox();

    int32_t Page() const { return m_nPage; }
    int32_t LieutenantIndex() const { return m_nLieutenant; }
    int32_t LinePosition() const { return m_nLine; }
    host::Surface* PageSurface() const { return m_pPage.get(); }
    CText* Font() const { return m_pFont; }

private:
    void DrawGeneralPage();
    void DrawNetworkPage();
    void DrawPolicePage();
    void DrawFbiPage();
    void DrawCourtPage();
    void DrawGangPage(int gang);
    void DrawSoundPage();
    void AddFormatted(const char* format, ...);

    SurfacePtr m_pPage;
    int32_t m_nLine = 0;
    CText* m_pFont = nullptr;
    uint8_t m_nPage = 0;
    uint8_t m_nLieutenant = 0;
};
