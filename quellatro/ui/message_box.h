// The in-game text box with up to four sprite buttons (window type 14), and the quit dialog
// built on it (type 17). A box sizes itself to its text and buttons and reports the chosen
// button to its listener (event 7, its window index, the answer); it never closes itself on an
// answer: the listener does. The text may be replaced while the box is open, also from outside
// the frame loop: the box's lock keeps a draw from meeting a half-made text surface.
#pragma once

#include <cstdint>

#include "host/sync.h"
#include "ui/window.h"

class CSpriteSet;

/// Sizes, margins and colours of a message box.
struct MessageBoxLayout {
    int32_t borderWidth = -1;  ///< -1: the frame sprites
    int32_t borderColour = 68;
    int32_t textBackground = 245;
    int32_t textColour = 76;
    int32_t textTop = 4;
    int32_t buttonGap = 32;  ///< from the text to the buttons
    int32_t leftMargin = 4;
    int32_t rightMargin = 4;
    int32_t bottomMargin = 4;
    int32_t buttonSpacing = 8;
    int32_t captionColour = 76;
};

class CMessageBox : public CWindow {
public:
    CMessageBox(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CMessageBox() override;

    /// Lays the box out for the text, the caption (may be null) and the button set.
    void SetMessage(const char* text, const char* caption, int32_t buttonSet, CListener* listener);
    /// As SetMessage, and the box asks to be the modal window.
    void SetModalMessage(const char* text, const char* caption, int32_t buttonSet, CListener* listener);
    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void Update() override;
    void Draw() override;
    int32_t HitTest() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t GetHelpTopic(int32_t) override { return 0; }
    void RenderText(host::Window* mainWindow);
    void CheckCloseBox();
    const MessageBoxLayout& GetLayout() const { return m_Layout; }
    void SetLayout(const MessageBoxLayout& layout);
    /// The answer of a button frame: 4 -> 1, 6 -> 2, 8 -> 3, 10 -> 4, 12 -> 5, 14 -> 6, else 0.
    static int32_t AnswerForFrame(int32_t frame);

    CSpriteSet* m_pButtonSprites = nullptr;  // owned
    SurfacePtr m_pTextSurface;
    int32_t m_anButtonFrames[4] = {};  ///< 0 none; bits 0-6 the frame, bit 7 drawn pressed
    int32_t m_anButtonX[4] = {};
    int32_t m_nButtonY = 0;
    char* m_pszText = nullptr;  // owned
    MessageBoxLayout m_Layout;
    uint8_t m_bEnterHeld = 0;
    uint8_t m_bMouseHeld = 0;
    host::CriticalSection m_Lock{host::LockRank::None, "message box"};

protected:
    void ClearPressed();
    void SendAnswer(int32_t slot);
    /// The close box's click: close request and "closed" to the listener.
    void CloseByBox();
    int32_t ButtonHeight() const;
};

class CQuitDialog : public CMessageBox {
public:
    CQuitDialog(int32_t x, int32_t y, int32_t width, int32_t height) : CMessageBox(x, y, width, height) {}
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    int32_t GetHelpTopic(int32_t) override { return 0; }

    int32_t m_bQuitMouseHeld = 0;

private:
    void Quit();
};
