// The state behind controls.h: what each class of control keeps, and its painting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/controls.h"
#include "host/gdi.h"
#include "host/modeless_dialog.h"

namespace host::detail {

struct ListItem {
    std::string text;
    intptr_t data = 0;
};

/// What a dialog keeps beside its window.
struct DialogState {
    DialogHandle number = 0;
    Window* owner = nullptr;
    DialogProc proc;
    std::unique_ptr<Font> font;
    // The face brush, made again when the palette gives its grey another index.
    std::unique_ptr<Brush> face;
    int32_t faceIndex = -1;
};

struct ControlState {
    Font* font = nullptr;  // WM_SETFONT; not owned
    // Buttons
    bool tracking = false;
    bool pressed = false;
    uint32_t check = 0;
    // Edit fields
    uint32_t limit = 30000;
    size_t caret = 0;
    // List boxes and combo boxes
    std::vector<ListItem> items;
    int32_t selection = -1;
    int32_t top = 0;
    Window* dropDown = nullptr;  // a combo's open list
    Window* owner = nullptr;     // the combo of a drop-down list
    int32_t droppedHeight = 0;   // a combo's height with its list
    // Scroll bars (and the list's own bar)
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t position = 0;
    bool dragging = false;
    int32_t dragOffset = 0;
    int32_t dragPosition = 0;
    // Up-down controls
    int32_t lower = 0;
    int32_t upper = 100;
    Window* buddy = nullptr;
    // Dialogs (modeless_dialog.cpp)
    std::shared_ptr<DialogState> dialog;
};

/// The state of a control (null for the main window).
ControlState* stateOf(Window& w);

/// The layout of a scroll bar in a rectangle: the two arrow boxes, the thumb and the track.
struct ScrollLayout {
    Rect lowArrow, highArrow, thumb, track;
};
ScrollLayout scrollLayout(const Rect& r, bool vertical, int32_t minimum, int32_t maximum, int32_t position);

/// The height of one row of a list (the font's cell height).
int32_t rowHeight(Window& w);
/// Rows of a list that fit its window.
int32_t visibleRows(Window& w);
/// True when a list shows its scroll bar (more rows than fit).
bool listScrolls(Window& w);
inline constexpr int32_t kScrollBarWidth = 16;

/// The class procedure of dialogs (modeless_dialog.cpp).
intptr_t dialogClassProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// The dialog at the top of a window's parents (the window itself when it is one), or null.
/// Caller holds ui().m.
Window* dialogOfLocked(const Window& w);
/// The size of a dialog's frame and of its caption bar, in pixels.
inline constexpr int32_t kDialogFrame = 3;
inline constexpr int32_t kDialogCaption = 18;

/// The class painting, run inside WM_PAINT of the class procedure.
void paintControl(Window& w);
/// Sends the parent its colour message for the control; the brush of the answer.
Brush* askColours(Window& w, uint32_t message, DeviceContext& dc);
/// The font texts of the control use (its own, else the default face).
Font* controlFont(Window& w);

}  // namespace host::detail
