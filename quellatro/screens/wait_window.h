// The wait window (window type 22): a message box that stands on the screen while the gangs
// plan their week, one planning step a frame, listing the computer gangs still to plan. When
// the last step is done it returns the display to the city map and closes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/message_box.h"

class CWaitWindow : public CMessageBox {
public:
    CWaitWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CWaitWindow() override = default;

    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    /// The box, only until the planning is done.
    void Draw() override;
    int32_t GetHelpTopic(int32_t) override { return 0; }
    /// The palette was loaded already (the screens closed from their network wait).
    void ClearPaletteFlag() { m_bPalette = 0; }
    /// The heading and the names of the computer gangs still waiting at this step.
    std::string Text() const;

    int32_t m_nStep = 0;
    uint8_t m_bPalette = 1;
    uint8_t m_bDone = 0;

private:
    void ShowText();
};
