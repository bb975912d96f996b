// Modeless dialogs: their items and the record of every change.
#include "host/modeless_dialog.h"

#include <map>
#include <mutex>

#include "host/log.h"

namespace host {

namespace {

struct Dialog {
    std::string caption;
    std::vector<DialogItemDesc> items;
};

struct DialogState {
    std::mutex m;
    DialogHandle next = 1;
    std::map<DialogHandle, Dialog> dialogs;
    std::vector<DialogEvent> events;
};

DialogState& state() {
    static DialogState s;
    return s;
}

void record(DialogState& s, DialogHandle d, const char* kind, int32_t id, const std::string& text) {
    s.events.push_back({d, kind, id, text});
    HOST_LOG("dialog", Info, "%u %s %d \"%s\"", d, kind, id, text.c_str());
}

}  // namespace

DialogHandle createModelessDialog(Window*, const DialogDesc& desc) {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    const DialogHandle d = s.next++;
    s.dialogs[d] = Dialog{desc.caption, desc.items};
    record(s, d, "create", 0, desc.caption);
    return d;
}

bool setDialogItemText(DialogHandle dialog, int32_t itemId, std::string_view text) {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    auto it = s.dialogs.find(dialog);
    if (it == s.dialogs.end()) return false;
    for (DialogItemDesc& item : it->second.items)
        if (item.id == itemId) {
            item.text = std::string(text);
            record(s, dialog, "item", itemId, item.text);
            return true;
        }
    return false;
}

bool setDialogItemInt(DialogHandle dialog, int32_t itemId, int64_t value) {
    return setDialogItemText(dialog, itemId, std::to_string(value));
}

std::string dialogItemText(DialogHandle dialog, int32_t itemId) {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    auto it = s.dialogs.find(dialog);
    if (it == s.dialogs.end()) return {};
    for (const DialogItemDesc& item : it->second.items)
        if (item.id == itemId) return item.text;
    return {};
}

bool destroyDialog(DialogHandle dialog) {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    if (s.dialogs.erase(dialog) == 0) return false;
    record(s, dialog, "destroy", 0, {});
    return true;
}

bool dialogExists(DialogHandle dialog) {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    return s.dialogs.count(dialog) != 0;
}

bool isDialogMessage(Window*, const Message&) {
    // Messages always name the program's window (dialogs take no input); there is nothing to
    // route yet.
    return false;
}

std::vector<DialogEvent> dialogEvents() {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    return s.events;
}

void clearDialogEvents() {
    DialogState& s = state();
    std::lock_guard lk(s.m);
    s.events.clear();
}

}  // namespace host
