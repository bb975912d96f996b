// Stands in for the modeless dialogs the programs make from their resource templates
// (CreateDialog), the item calls (GetDlgItem, SetDlgItemText, SetDlgItemInt, GetDlgItemText,
// SendDlgItemMessage), DestroyWindow and the IsDialogMessage routing of the main loop.
//
// Model. A dialog is a window of its own over the program's screen: a pop-up with a frame and
// a caption bar, no parent, an owner (may be null), its rectangle in screen coordinates. Its
// items are real controls (controls.h) with the dialog as their parent: push buttons (one of
// them may be the default button), list boxes, drop-down lists (the item's height is the open
// list's), statics and edit fields, placed in dialog units of the template's font (a
// horizontal unit is a quarter of the font's average character width, a vertical one an eighth
// of its height). A dialog and its controls are above every
// other window: they paint after the program's window and its controls, and take the mouse
// first. They take input while the owner is disabled (the owner's own controls then take
// none). A dialog goes when it is destroyed or with its owner; one without an owner lives
// until it is destroyed.
//
// The procedure (DialogProc) gets kInitDialog once the controls exist (wParam the first
// control, lParam 0), kCommand from its controls (id | code << 16, the control), kCommand with
// id 2 (IDCANCEL) for Escape and kDestroy; it answers true for what it handled. Controls ask
// the dialog for their colours; it answers black on the grey face itself.
//
// isDialogMessage: the main loop offers each message to it first. Messages of the program's
// window and its controls are not a dialog's (false). A message for a dialog or one of its
// controls is taken (true) and handled: Enter becomes kCommand from the default button (id 1
// when there is none), Escape kCommand 2, everything else is dispatched to its window.
//
// Record. Every dialog has a number (DialogHandle, never 0). The host records every change of
// a dialog in order (creation with its caption, each item's new text, destruction), so that
// tests on the headless backend can read what the user saw; HOST_LOG=dialog:info writes the
// same lines to standard error on either backend.
//
// Threads: the program's thread; the record functions from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

class Window;
struct Message;

/// A dialog's number; 0 is none.
using DialogHandle = uint32_t;

/// The controls of a template. Static, Number and Text are statics (a number or a text the
/// program sets later); the others are the controls of their names.
enum class DialogItemKind { Static, Number, Text, PushButton, DefaultPushButton, ListBox, Edit, ComboBox };

struct DialogItemDesc {
    DialogItemDesc() = default;
    DialogItemDesc(int32_t itemId, DialogItemKind itemKind, std::string itemText, Rect itemUnits = {},
                   uint32_t itemStyle = 0)
        : id(itemId), kind(itemKind), text(std::move(itemText)), units(itemUnits), style(itemStyle) {}
    int32_t id = 0;  ///< control id (-1 for a static text nobody addresses)
    DialogItemKind kind = DialogItemKind::Static;
    std::string text;  ///< initial text, in the program's code page
    /// Position and size in dialog units (x, y, x + width, y + height); empty: one line below
    /// the previous item.
    Rect units;
    /// Class styles added to the kind's own (style::kSsCenter, kEsMultiLine | kEsReadOnly ...).
    uint32_t style = 0;
};

struct DialogDesc {
    std::string caption;
    std::vector<DialogItemDesc> items;
    bool topmost = false;
    /// Client size in dialog units; 0 takes the items' extent.
    int32_t width = 0;
    int32_t height = 0;
    /// The template's font.
    std::string fontFace = "MS Sans Serif";
    int32_t pointSize = 8;
};

/// The dialog's procedure (DLGPROC): true for a message it handled.
using DialogProc = std::function<bool(Window& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

/// CreateDialogParam: creates and shows the dialog at the screen's top-left corner and sends
/// kInitDialog; null never (a template always makes a dialog).
Window* createDialog(Window* owner, const DialogDesc& desc, DialogProc proc);
/// A dialog without a procedure; its number.
DialogHandle createModelessDialog(Window* owner, const DialogDesc& desc);
/// The dialog of a number and the number of a dialog (null and 0 when none).
Window* dialogWindow(DialogHandle dialog);
DialogHandle dialogNumber(const Window* dialog);
/// GetDlgItem: null for an unknown dialog or id.
Window* dialogItem(Window* dialog, int32_t itemId);
/// SetDlgItemText; false for an unknown dialog or item.
bool setDialogItemText(Window* dialog, int32_t itemId, std::string_view text);
bool setDialogItemText(DialogHandle dialog, int32_t itemId, std::string_view text);
/// SetDlgItemInt: the number as decimal text (signed or unsigned).
bool setDialogItemInt(DialogHandle dialog, int32_t itemId, int64_t value);
/// GetDlgItemText: the item's current text ("" for an unknown one).
std::string dialogItemText(Window* dialog, int32_t itemId);
std::string dialogItemText(DialogHandle dialog, int32_t itemId);
/// SendDlgItemMessage: 0 for an unknown item.
intptr_t sendDialogItemMessage(Window* dialog, int32_t itemId, uint32_t message, uintptr_t wParam, intptr_t lParam);
/// SetWindowPos of a dialog: its top-left corner on the screen (its size kept); topmost puts it
/// above the other dialogs.
void placeDialog(Window& dialog, Point topLeft, bool topmost);
/// DestroyWindow of a dialog (its controls go with it, kDestroy is sent).
bool destroyDialog(Window* dialog);
bool destroyDialog(DialogHandle dialog);
/// True while the dialog exists.
bool dialogExists(DialogHandle dialog);
bool isDialog(const Window* window);
/// The dialog a window belongs to (itself or its parents), or null.
Window* owningDialog(Window* window);

/// IsDialogMessage (see the top).
bool isDialogMessage(Window* active, const Message& message);

/// One recorded change: kind "create" (text = caption), "item" (id, new text) or "destroy".
struct DialogEvent {
    DialogHandle dialog = 0;
    std::string kind;
    int32_t itemId = 0;
    std::string text;
};
/// Every change since the process started or the last clear.
std::vector<DialogEvent> dialogEvents();
void clearDialogEvents();

}  // namespace host
