// Stands in for the USER controls the strategy game's front end is built of: child windows of
// the main window of the classes "button", "edit", "listbox", "static", "scrollbar" and
// "combobox", and the common controls' up-down, with subclassing and owner drawing.
//
// Model. A control is a Window (window.h) with a parent, a class, styles, an id and a
// rectangle in its parent's client coordinates; the handle (the Window pointer) is opaque,
// non-zero and unique while it lives. Its procedure starts as the class procedure
// (classProc) and can be replaced (setWindowProc, returning the one replaced); the class
// procedure gives the default behaviour and painting. Messages reach a control through
// sendMessage and postMessage as for the main window; mouse messages go to the enabled, visible
// control under the pointer (or the one that captured the mouse), key and character messages to
// the control with the focus, in the control's client coordinates. A disabled main window
// takes no input, nor do its controls.
//
// Notifications, sent to the parent: WM_COMMAND(id | code << 16, control) with code 0 for a
// button click, 1 for a list or combo selection change, 2 for a list double click and 768 for a
// change of an edit field's text; WM_HSCROLL / WM_VSCROLL(request | thumb << 16, bar) from scroll
// bars with requests 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb position, 5 thumb
// track (thumb a signed 16-bit position) and 8 at the end; a scroll bar never moves its own
// thumb. The up-down control moves its own position and sends request 4 with it.
//
// Painting. Each window keeps an update region (a bounding rectangle) and an erase flag.
// Invalidating the main window also invalidates the controls it covers (it does not clip its
// children). Paint messages come after posted messages, the main window's first; updateWindow
// paints a window and then its controls at once. beginPaint sends WM_ERASEBKGND(device context)
// first when erasing was asked. Owner-drawn buttons paint by sending WM_DRAWITEM(id, DrawItem*)
// to the parent; the other controls paint themselves with the text colour, background colour,
// mode and brush that their parent's WM_CTLCOLOR* answer (edit and combo face:
// WM_CTLCOLOREDIT; list and drop-down list: WM_CTLCOLORLISTBOX; statics, check boxes, read-only
// and disabled edits: WM_CTLCOLORSTATIC; scroll bars: WM_CTLCOLORSCROLLBAR; wParam the device
// context, lParam the control), all as palette indices on the primary surface (gdi.h). Texts use
// the font set with WM_SETFONT (none: the first font file's face at 13 pixels).
//
// Threads: the program's thread (the one that reads the message queue).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry.h"
#include "host/window.h"

namespace host {

class DeviceContext;

/// The classes of controls.
enum class ControlClass { None, Button, Edit, ListBox, Static, ScrollBar, ComboBox, UpDown, Dialog };

/// Window and class styles (WS_*, BS_*, ES_*, LBS_*, SS_*, SBS_*, CBS_*, UDS_*, WS_EX_*).
namespace style {
inline constexpr uint32_t kChild = 0x40000000;
inline constexpr uint32_t kVisible = 0x10000000;
inline constexpr uint32_t kDisabled = 0x08000000;
inline constexpr uint32_t kClipSiblings = 0x04000000;
inline constexpr uint32_t kClipChildren = 0x02000000;
inline constexpr uint32_t kBorder = 0x00800000;
inline constexpr uint32_t kVScroll = 0x00200000;
inline constexpr uint32_t kHScroll = 0x00100000;
inline constexpr uint32_t kBsPushButton = 0x0;
inline constexpr uint32_t kBsDefPushButton = 0x1;
inline constexpr uint32_t kBsCheckBox = 0x2;
inline constexpr uint32_t kBsAutoCheckBox = 0x3;
inline constexpr uint32_t kBsOwnerDraw = 0xB;
inline constexpr uint32_t kBsTypeMask = 0xF;
inline constexpr uint32_t kEsMultiLine = 0x0004;
inline constexpr uint32_t kEsAutoHScroll = 0x0080;
inline constexpr uint32_t kEsReadOnly = 0x0800;
inline constexpr uint32_t kLbsNotify = 0x0001;
inline constexpr uint32_t kLbsSort = 0x0002;
inline constexpr uint32_t kSsLeft = 0x0;
inline constexpr uint32_t kSsCenter = 0x1;
inline constexpr uint32_t kSbsHorz = 0x0;
inline constexpr uint32_t kSbsVert = 0x1;
inline constexpr uint32_t kCbsDropDownList = 0x3;
inline constexpr uint32_t kUdsSetBuddyInt = 0x0002;
inline constexpr uint32_t kUdsHorz = 0x0040;
inline constexpr uint32_t kExTransparent = 0x00000020;
}  // namespace style

/// Control messages and notifications.
namespace msg {
inline constexpr uint32_t kSetText = 0x000C;
inline constexpr uint32_t kGetFont = 0x0031;
inline constexpr uint32_t kEmGetSel = 0x00B0;  ///< wParam, lParam: uint32_t* start, end; start | end << 16
inline constexpr uint32_t kEmSetSel = 0x00B1;  ///< wParam start, lParam end (-1: the end)
inline constexpr uint32_t kEmLimitText = 0x00C5;
inline constexpr uint32_t kEmSetReadOnly = 0x00CF;
inline constexpr uint32_t kSbmSetPos = 0x00E0;  ///< wParam position, lParam redraw
inline constexpr uint32_t kSbmGetPos = 0x00E1;
inline constexpr uint32_t kSbmSetRange = 0x00E2;  ///< wParam minimum, lParam maximum
inline constexpr uint32_t kSbmGetRange = 0x00E3;  ///< wParam, lParam: int32_t* minimum, maximum
inline constexpr uint32_t kBmGetCheck = 0x00F0;
inline constexpr uint32_t kBmSetCheck = 0x00F1;
inline constexpr uint32_t kCbAddString = 0x0143;  ///< lParam const char*; the index or -1
inline constexpr uint32_t kCbDeleteString = 0x0144;
inline constexpr uint32_t kCbGetCount = 0x0146;
inline constexpr uint32_t kCbGetCurSel = 0x0147;
inline constexpr uint32_t kCbGetLbText = 0x0148;  ///< lParam char* of at least the length + 1
inline constexpr uint32_t kCbGetLbTextLen = 0x0149;
inline constexpr uint32_t kCbResetContent = 0x014B;
inline constexpr uint32_t kCbSetCurSel = 0x014E;
inline constexpr uint32_t kCbGetItemData = 0x0150;
inline constexpr uint32_t kCbSetItemData = 0x0151;
inline constexpr uint32_t kCbGetDroppedState = 0x0157;
inline constexpr uint32_t kLbAddString = 0x0180;
inline constexpr uint32_t kLbDeleteString = 0x0182;
inline constexpr uint32_t kLbResetContent = 0x0184;
inline constexpr uint32_t kLbSetCurSel = 0x0186;
inline constexpr uint32_t kLbGetCurSel = 0x0188;
inline constexpr uint32_t kLbGetText = 0x0189;
inline constexpr uint32_t kLbGetTextLen = 0x018A;
inline constexpr uint32_t kLbGetCount = 0x018B;
inline constexpr uint32_t kLbGetTopIndex = 0x018E;
inline constexpr uint32_t kLbGetItemData = 0x0199;
inline constexpr uint32_t kLbSetItemData = 0x019A;
inline constexpr uint32_t kUdmSetRange = 0x0465;  ///< lParam upper | lower << 16
inline constexpr uint32_t kUdmSetPos = 0x0467;
inline constexpr uint32_t kUdmGetPos = 0x0468;
inline constexpr uint32_t kUdmSetBuddy = 0x0469;  ///< wParam the buddy window

/// WM_COMMAND notification codes.
inline constexpr uint32_t kBnClicked = 0;
inline constexpr uint32_t kSelChange = 1;  ///< LBN_SELCHANGE, CBN_SELCHANGE
inline constexpr uint32_t kDblClk = 2;     ///< LBN_DBLCLK
inline constexpr uint32_t kEnChange = 0x0300;

/// Scroll requests (low word of WM_HSCROLL / WM_VSCROLL).
inline constexpr uint32_t kSbLineUp = 0;
inline constexpr uint32_t kSbLineDown = 1;
inline constexpr uint32_t kSbPageUp = 2;
inline constexpr uint32_t kSbPageDown = 3;
inline constexpr uint32_t kSbThumbPosition = 4;
inline constexpr uint32_t kSbThumbTrack = 5;
inline constexpr uint32_t kSbEndScroll = 8;

/// Item state bits of WM_DRAWITEM.
inline constexpr uint32_t kOdsSelected = 0x0001;
inline constexpr uint32_t kOdsDisabled = 0x0004;
inline constexpr uint32_t kOdsFocus = 0x0010;
}  // namespace msg

/// The record WM_DRAWITEM points to (DRAWITEMSTRUCT).
struct DrawItem {
    uint32_t controlType = 4;  ///< ODT_BUTTON
    uint32_t controlId = 0;
    uint32_t itemId = 0;
    uint32_t itemAction = 1;  ///< ODA_DRAWENTIRE
    uint32_t itemState = 0;   ///< msg::kOds* bits
    Window* item = nullptr;
    DeviceContext* dc = nullptr;
    Rect rect;  ///< the button's client rectangle
    uintptr_t itemData = 0;
};

/// What createControl needs (CreateWindowEx of a child).
struct ControlDesc {
    ControlClass cls = ControlClass::None;
    std::string text;  ///< title, in the program's code page
    uint32_t style = style::kChild | style::kVisible;
    uint32_t exStyle = 0;
    Rect rect;  ///< in the parent's client coordinates
    int32_t id = 0;
};

/// Creates a child of parent (the main window or another control); null for a parent that is not
/// a window or an unknown class. kCreate is sent to the new control; it is then painted on the
/// next paint pass when visible.
Window* createControl(Window& parent, const ControlDesc& desc);
/// True while the window (main window or control) exists (IsWindow).
bool isWindow(const Window* window);
/// The parent of a control; null for the main window.
Window* parentWindow(const Window& window);
/// The control's class (None for the main window), styles and id.
ControlClass controlClass(const Window& window);
uint32_t windowStyle(const Window& window);
uint32_t windowExStyle(const Window& window);
int32_t controlId(const Window& window);
/// The controls of a window in creation order.
std::vector<Window*> childWindows(const Window& window);
/// GetWindowRect: the window's rectangle in screen coordinates.
Rect windowRect(const Window& window);
/// MoveWindow of a control: the new rectangle in its parent's client coordinates; with repaint
/// the parent shows where it was and the control paints anew. False for no live control.
bool moveWindow(Window& window, const Rect& rect, bool repaint);
/// The window's visible part on the screen (its rectangle inside every parent's), which the
/// display's clipper bound to the window clips to.
Rect visibleRect(const Window& window);

/// SetWindowLong(GWL_WNDPROC): returns the procedure replaced.
WindowProc setWindowProc(Window& window, WindowProc proc);
/// The class procedure of a window's class (the default behaviour).
WindowProc classProc(ControlClass cls);
/// CallWindowProc.
intptr_t callWindowProc(const WindowProc& proc, Window& window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

/// SetFocus (null: the main window takes it back): kKillFocus and kSetFocus are sent; the
/// previous focus is returned. GetFocus.
Window* setFocus(Window* window);
Window* focusWindow();
/// SetCapture / ReleaseCapture / GetCapture: mouse messages go to the capturing window.
Window* setCapture(Window* window);
void releaseCapture();
Window* captureWindow();

/// True while the window or any of its controls has a non-empty update region (GetUpdateRect
/// of each; a hidden control counts for nothing).
bool anyUpdateRegion(const Window& window);

}  // namespace host
