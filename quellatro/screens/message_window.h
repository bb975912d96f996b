// The message window (window type 21): the local player's message log one message at a time,
// the sender as caption, the text in the client area, a "%d / %d" counter and a bar of buttons
// that page through the category's messages, centre the city map on the message's place and
// delete it. The title-bar icons switch the log's four alerts and six filters. The window
// keeps its own copy of the category's messages and reloads it whenever the log flags news.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "shell/display_device.h"
#include "ui/window.h"

class CMessageLog;
class CSpriteSet;

class CMessageWindow : public CWindow {
public:
    /// Buttons 408..413 and their slots in the state bytes (410, 409, 408, 411, 412, 413).
    enum { kFirst = 408, kPrevious = 409, kNext = 410, kLast = 411, kCentre = 412, kDelete = 413 };

    CMessageWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CMessageWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t HitTest() override;
    void EndMove(int32_t mx, int32_t my) override;
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t GetHelpTopic(int32_t hit) override;

    /// Makes the category current and reloads the copy; serial -1 shows the last message, any
    /// other the message with that serial (the first when none has it).
    void ShowCategory(int category, int32_t serial);
    void MakeSurfaces(int32_t width, int32_t height);
    void LayoutButtons();

    void ShowFirst();
    void ShowLast();
    void ShowNext();
    void ShowPrevious();
    /// The news check of the shown category: reloads and returns to the shown message. 1 on news.
    int CheckNews();
    void CentreOnMessage();
    /// Deletes the shown message from the log; the copy takes the serial the reload lands on.
    void DeleteMessage();
    void FreeMessages();
    int32_t CheckCloseBox();

    struct Copy {
        uint8_t shown = 0;
        uint8_t kind = 0;
        std::string sender;
        std::string text;
        int16_t tileX = -1, tileY = -1;
        int8_t subX = 0, subY = 0;
        int32_t serial = 0;
    };

    /// The state byte of a button 408..413: 0 normal, 1 pressed, 2 disabled.
    uint8_t& State(int32_t button);
    uint8_t State(int32_t button) const { return const_cast<CMessageWindow*>(this)->State(button); }
    const host::Rect& ButtonRect(int32_t button) const { return m_rcButtons[button - kFirst]; }
    int32_t Count() const { return m_nCount; }
    int32_t Position() const { return m_nPosition; }
    int32_t Category() const { return m_nCategory; }
    const Copy* Shown() const { return m_nPosition > 0 ? &m_Messages[size_t(m_nPosition - 1)] : nullptr; }
    int32_t TextHeight() const { return m_nTextHeight; }
    int32_t MinimumHeight() const { return m_nMinHeight; }
    int32_t BarTop() const;
    /// The counter's text ("3 / 5").
    std::string CounterText() const;

private:
    CMessageLog* Log() const;
    /// Copies the category's messages under WorldLock.
    void Reload();
    /// Shows the message with that serial (-1 the last; the first when none has it).
    void ShowSerial(int32_t serial);
    void SetButtonStates();
    void RenderText();
    void RenderCounter();
    void RunButton(int32_t button);

    SurfacePtr m_pTextSurface;
    SurfacePtr m_pCounterSurface;
    CSpriteSet* m_pButtons = nullptr;
    host::Rect m_rcButtons[6]{};
    int32_t m_nCount = 0;
    int32_t m_nPosition = 0;
    uint8_t m_abStates[6] = {2, 2, 2, 2, 2, 2};
    uint8_t* m_pPressed = nullptr;
    std::vector<Copy> m_Messages;
    int32_t m_nCategory = 0;
    int32_t m_nTextWidth = 0, m_nTextHeight = 0;
    int32_t m_nCounterWidth = 0, m_nCounterHeight = 0;
    int32_t m_nMinHeight = 0;
    int32_t m_nLatch = -1;
    host::Window* m_pMainWindow = nullptr;
};
