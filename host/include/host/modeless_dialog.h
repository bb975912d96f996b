// Stands in for a modeless dialog made from a resource template (CreateDialog), with the few
// item calls a status window needs (SetDlgItemText, SetDlgItemInt, GetDlgItemText,
// DestroyWindow) and the IsDialogMessage routing of the main loop.
//
// A dialog here is a small window of its own over the program's screen: a caption and a list
// of items, each a static text, a number or a text field, addressed by its control id. It
// takes no input. The host keeps its state and records every change of a dialog (creation,
// each item's new text, destruction) in order, so that tests on the headless backend can read
// what the user saw; HOST_LOG=dialog:info writes the same lines to standard error on either
// backend.
//
// isDialogMessage: the main loop offers each message to it first. The messages of the
// program's window are never a dialog's, and the dialogs here have no controls to move
// between, so it answers false for them; a message addressed to a dialog is taken and
// dropped (true).
//
// Threads: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Window;
struct Message;

/// A dialog's handle; 0 is none.
using DialogHandle = uint32_t;

enum class DialogItemKind { Static, Number, Text };

struct DialogItemDesc {
    int32_t id = 0;  ///< control id (-1 for a static text nobody addresses)
    DialogItemKind kind = DialogItemKind::Static;
    std::string text;  ///< initial text, in the program's code page
};

struct DialogDesc {
    std::string caption;
    std::vector<DialogItemDesc> items;
    bool topmost = false;  ///< centred on the screen above every other window
};

/// Creates and shows the dialog (owner may be null); never 0.
DialogHandle createModelessDialog(Window* owner, const DialogDesc& desc);
/// False for an unknown dialog or item.
bool setDialogItemText(DialogHandle dialog, int32_t itemId, std::string_view text);
/// SetDlgItemInt: the number as decimal text (signed or unsigned).
bool setDialogItemInt(DialogHandle dialog, int32_t itemId, int64_t value);
/// The item's current text ("" for an unknown one).
std::string dialogItemText(DialogHandle dialog, int32_t itemId);
bool destroyDialog(DialogHandle dialog);
/// True while the dialog exists.
bool dialogExists(DialogHandle dialog);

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
