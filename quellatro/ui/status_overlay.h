// The developer's status overlay (window type 19): one of ten text pages about the running game
// (general, network, police, FBI, court cases, the four gangs, sound), written afresh every
// frame under the world lock; the number keys choose the page while the pointer is over it.
#pragma once

#include <cstdint>

#include "ui/debug_page.h"

class CTooltipWindow : public CDebugPageWindow {
public:
    static constexpr int32_t kPageHeight = 300;

    CTooltipWindow(int32_t x, int32_t y, int32_t width, int32_t height);

    void Update() override;
    void Draw() override;

    /// The chosen page under the world lock, without clearing or blitting.
    void RenderPage();
    void CheckCloseBox();

    int32_t Page() const { return m_nPage; }
    int32_t LieutenantIndex() const { return m_nLieutenant; }

private:
    void DrawGeneralPage();
    void DrawNetworkPage();
    void DrawPolicePage();
    void DrawFbiPage();
    void DrawCourtPage();
    void DrawGangPage(int gang);
    void DrawSoundPage();

    uint8_t m_nPage = 0;
    uint8_t m_nLieutenant = 0;
};
