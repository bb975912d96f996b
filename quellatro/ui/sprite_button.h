// A plain button drawn by the window that owns it (not a window itself). Every sprite button
// shares one sheet, Graphics\Buttons.spr: frame n normal, n + 1 pressed. The sheet comes with
// the first button and goes with the last.
#pragma once

#include <cstdint>

#include "host/geometry.h"

class CSpriteSet;
namespace host {
class Window;
}

class CSpriteButton {
public:
    /// Loads the shared sheet for the first button; the rectangle takes the frame's size.
    CSpriteButton(int32_t x, int32_t y, int32_t frame);
    ~CSpriteButton();
    CSpriteButton(const CSpriteButton&) = delete;
    CSpriteButton& operator=(const CSpriteButton&) = delete;

    /// Uncounts the button (once); the last one frees the sheet.
    void Release();
    /// 1 when the mouse is inside (edges included): pressed follows the left button while
    /// nothing has captured the mouse. Outside: not pressed, 0.
    int32_t HitTest();
    void Draw(const host::Rect& clip);
    void MoveAndDraw(int32_t x, int32_t y, const host::Rect& clip);
    void SetPressed(int32_t on) { m_bPressed = on; }
    void Offset(int32_t dx, int32_t dy);
    static void ReloadSheet(host::Window* mainWindow);
    /// The shared sheet while a button lives (tests).
    static CSpriteSet* Sheet();

    int32_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    int32_t m_bPressed = 0;
    int32_t m_nFrame = 0;

private:
    bool m_bCounted = false;
};
