// The in-game chat (window type 20): the last 20 lines in a scroll list, the three other
// players and the recipient as labels in their gang colours, and an input line sent with Enter.
// The list and the field are attached to the window, so they come to the front with it.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/window.h"

class CScrollList;
class CTextField;
class CTextLabel;

class CChatWindow : public CWindow {
public:
    CChatWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CChatWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    void DragMove(int32_t mx, int32_t my) override;
    void DragResize(int32_t mx, int32_t my) override { CWindow::DragResize(mx, my); }
    void ResetSurfaces(host::Window* mainWindow) override { CWindow::ResetSurfaces(mainWindow); }
    int32_t GetHelpTopic(int32_t) override { return 0; }
    void OnShow() override;

    void UpdateRecipientLabels();

    /// The gang colours behind a player's label: red, green, blue, orange.
    static constexpr int32_t kGangColours[4] = {188, 8, 227, 209};

    int32_t m_nListIndex = -1;
    CScrollList* m_pList = nullptr;
    int32_t m_nFieldIndex = -1;
    CTextField* m_pField = nullptr;
    std::unique_ptr<CTextLabel> m_pLabels[4];
    int32_t m_anLabelX[4] = {};
    int32_t m_anLabelY[4] = {};
    /// Colour numbers 0..3 of the three other players and of the recipient; -1 for none.
    int32_t m_anColours[4] = {-1, -1, -1, -1};
    int32_t m_nLabelWidth = 0;
    int32_t m_nLabelHeight = 0;
    char* m_pSendBuffer = nullptr;
};
