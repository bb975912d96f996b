// Modeless dialogs from templates: their window and controls, the dialog manager's keys, and
// the record of every change.
#include "host/modeless_dialog.h"

#include <algorithm>
#include <mutex>

#include "common/gdi_internal.h"
#include "controls_internal.h"
#include "host/controls.h"
#include "host/log.h"
#include "window_state.h"

namespace host {

using detail::DialogState;
using detail::ui;
using detail::UiState;

namespace {

struct Record {
    std::mutex m;
    DialogHandle next = 1;
    std::vector<DialogEvent> events;
};

Record& record() {
    static Record r;
    return r;
}

DialogHandle newNumber() {
    std::lock_guard lk(record().m);
    return record().next++;
}

void note(DialogHandle d, const char* kind, int32_t id, const std::string& text) {
    std::lock_guard lk(record().m);
    record().events.push_back({d, kind, id, text});
    HOST_LOG("dialog", Info, "%u %s %d \"%s\"", d, kind, id, text.c_str());
}

constexpr ColorRef kFace = rgb(192, 192, 192);
constexpr ColorRef kCaptionBar = rgb(0, 0, 128);

// The template font's dialog base units: the mean width of the letters and the cell height.
Point baseUnits(Font* font) {
    auto dc = getDC(nullptr);
    selectFont(*dc, font);
    const int32_t letters = getTextExtent(*dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").x;
    const int32_t height = getTextMetrics(*dc).height;
    return Point{letters > 0 ? (letters / 26 + 1) / 2 : 6, height > 0 ? height : 13};
}

DialogState* dialogStateOf(Window& w) {
    return w.control && w.control->dialog ? w.control->dialog.get() : nullptr;
}

Brush* faceBrush(DialogState& d, uint8_t index) {
    if (!d.face || d.faceIndex != index) {
        GdiBitmap bitmap;
        bitmap.width = bitmap.height = 8;
        bitmap.bits.assign(64, index);
        d.face = createPatternBrush(bitmap);
        d.faceIndex = index;
    }
    return d.face.get();
}

void paintDialog(Window& w) {
    const PaintInfo paint = beginPaint(w);
    DeviceContext& dc = *paint.dc;
    const Rect all{0, 0, w.rect.width(), w.rect.height()};
    const uint8_t black = colourIndex(dc, rgb(0, 0, 0)), white = colourIndex(dc, rgb(255, 255, 255));
    const uint8_t face = colourIndex(dc, kFace), shadow = colourIndex(dc, rgb(128, 128, 128));
    fillIndex(dc, all, face);
    auto line = [&](const Rect& r, uint8_t index) { fillIndex(dc, r, index); };
    line(Rect{0, 0, all.right, 1}, face);
    line(Rect{0, all.bottom - 1, all.right, all.bottom}, black);
    line(Rect{all.right - 1, 0, all.right, all.bottom}, black);
    line(Rect{1, 1, all.right - 1, 2}, white);
    line(Rect{1, 1, 2, all.bottom - 1}, white);
    line(Rect{1, all.bottom - 2, all.right - 1, all.bottom - 1}, shadow);
    line(Rect{all.right - 2, 1, all.right - 1, all.bottom - 1}, shadow);
    const Rect bar{detail::kDialogFrame, detail::kDialogFrame, all.right - detail::kDialogFrame,
                   detail::kDialogFrame + detail::kDialogCaption};
    fillIndex(dc, bar, colourIndex(dc, kCaptionBar));
    if (DialogState* d = dialogStateOf(w)) selectFont(dc, d->font.get());
    setTextColor(dc, rgb(255, 255, 255));
    const BkMode kept = setBkMode(dc, BkMode::Transparent);
    Rect text{bar.left + 4, bar.top, bar.right - 2, bar.bottom};
    drawText(dc, windowTitle(w), text, dt::kLeft | dt::kVCenter | dt::kSingleLine);
    setBkMode(dc, kept);
    endPaint(w, paint);
}

ControlDesc itemControl(const DialogItemDesc& item, Point base, int32_t index) {
    Rect du = item.units;
    if (du.empty()) du = Rect{7, 7 + 12 * index, 7 + 160, 7 + 12 * index + 10};
    ControlDesc c;
    c.id = item.id;
    c.text = item.text;
    c.rect = Rect{detail::kDialogFrame + du.left * base.x / 4,
                  detail::kDialogFrame + detail::kDialogCaption + du.top * base.y / 8,
                  detail::kDialogFrame + du.right * base.x / 4,
                  detail::kDialogFrame + detail::kDialogCaption + du.bottom * base.y / 8};
    c.style = style::kChild | style::kVisible | item.style;
    switch (item.kind) {
        case DialogItemKind::PushButton:
            c.cls = ControlClass::Button;
            c.style |= style::kBsPushButton;
            break;
        case DialogItemKind::DefaultPushButton:
            c.cls = ControlClass::Button;
            c.style |= style::kBsDefPushButton;
            break;
        case DialogItemKind::ListBox:
            c.cls = ControlClass::ListBox;
            c.style |= style::kBorder | style::kVScroll | style::kLbsNotify;
            break;
        case DialogItemKind::Edit:
            c.cls = ControlClass::Edit;
            c.style |= style::kBorder;
            break;
        case DialogItemKind::ComboBox:
            // A drop-down list: the rectangle's height is the open list's.
            c.cls = ControlClass::ComboBox;
            c.style |= style::kVScroll;
            break;
        case DialogItemKind::Static:
        case DialogItemKind::Number:
        case DialogItemKind::Text:
            c.cls = ControlClass::Static;
            break;
    }
    return c;
}

Window* findNumbered(DialogHandle number) {
    if (!number) return nullptr;
    UiState& s = ui();
    std::lock_guard lk(s.m);
    for (const auto& c : s.controls)
        if (c->cls == ControlClass::Dialog && c->control->dialog->number == number) return c.get();
    return nullptr;
}

}  // namespace

namespace detail {

intptr_t dialogClassProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DialogState* d = dialogStateOf(w);
    switch (message) {
        case msg::kPaint:
            paintDialog(w);
            return 0;
        case msg::kEraseBkgnd:
            return 1;
        case msg::kCtlColorEdit:
        case msg::kCtlColorListBox:
        case msg::kCtlColorStatic:
        case msg::kCtlColorScrollBar: {
            // Black on the face; edit fields and lists on white.
            DeviceContext& dc = *reinterpret_cast<DeviceContext*>(wParam);
            const ColorRef paper = message == msg::kCtlColorStatic || message == msg::kCtlColorScrollBar
                                       ? kFace
                                       : rgb(255, 255, 255);
            setTextColor(dc, rgb(0, 0, 0));
            setBkColor(dc, paper);
            if (!d) return 0;
            if (paper == kFace) return reinterpret_cast<intptr_t>(faceBrush(*d, colourIndex(dc, kFace)));
            static thread_local std::unique_ptr<Brush> white;
            static thread_local int32_t whiteIndex = -1;
            const uint8_t index = colourIndex(dc, paper);
            if (!white || whiteIndex != index) {
                GdiBitmap bitmap;
                bitmap.width = bitmap.height = 8;
                bitmap.bits.assign(64, index);
                white = createPatternBrush(bitmap);
                whiteIndex = index;
            }
            return reinterpret_cast<intptr_t>(white.get());
        }
        case msg::kDestroy:
            if (d) {
                note(d->number, "destroy", 0, {});
                if (d->proc) d->proc(w, message, wParam, lParam);
            }
            return 0;
        default:
            if (d && d->proc) return d->proc(w, message, wParam, lParam) ? 1 : 0;
            return 0;
    }
}

}  // namespace detail

Window* createDialog(Window* owner, const DialogDesc& desc, DialogProc proc) {
    auto state = std::make_shared<DialogState>();
    state->number = newNumber();
    state->owner = owner;
    state->proc = std::move(proc);
    LogFont lf;
    lf.height = std::max(1, desc.pointSize) * 13 / 8;
    lf.faceName = desc.fontFace;
    state->font = createFont(lf);
    const Point base = baseUnits(state->font.get());

    // The client size: the template's, else the items' extent and a margin.
    int32_t width = desc.width, height = desc.height;
    if (width <= 0 || height <= 0) {
        int32_t right = 0, bottom = 0;
        for (size_t i = 0; i < desc.items.size(); ++i) {
            Rect du = desc.items[i].units;
            if (du.empty()) du = Rect{7, 7 + 12 * static_cast<int32_t>(i), 167, 17 + 12 * static_cast<int32_t>(i)};
            right = std::max(right, du.right);
            bottom = std::max(bottom, du.bottom);
        }
        if (width <= 0) width = right + 7;
        if (height <= 0) height = bottom + 7;
    }
    const int32_t w = width * base.x / 4 + 2 * detail::kDialogFrame;
    const int32_t h = height * base.y / 8 + 2 * detail::kDialogFrame + detail::kDialogCaption;

    UiState& s = ui();
    Window* dialog = nullptr;
    {
        std::lock_guard lk(s.m);
        auto owned = std::make_unique<Window>();
        dialog = owned.get();
        dialog->desc.proc = detail::dialogClassProc;
        dialog->desc.title = desc.caption;
        dialog->title = desc.caption;
        dialog->cls = ControlClass::Dialog;
        dialog->style = style::kVisible | style::kBorder;
        dialog->rect = Rect{0, 0, w, h};
        dialog->thread = std::this_thread::get_id();
        dialog->control = std::make_unique<detail::ControlState>();
        dialog->control->dialog = state;
        s.controls.push_back(std::move(owned));
    }
    note(state->number, "create", 0, desc.caption);
    Window* first = nullptr;
    Window* defaultButton = nullptr;
    for (size_t i = 0; i < desc.items.size(); ++i) {
        Window* c = createControl(*dialog, itemControl(desc.items[i], base, static_cast<int32_t>(i)));
        if (!c) continue;
        sendMessage(*c, msg::kSetFont, reinterpret_cast<uintptr_t>(state->font.get()), 0);
        const DialogItemKind kind = desc.items[i].kind;
        if (!first && (kind == DialogItemKind::PushButton || kind == DialogItemKind::DefaultPushButton ||
                       kind == DialogItemKind::ListBox || kind == DialogItemKind::ComboBox))
            first = c;
        if (kind == DialogItemKind::DefaultPushButton && !defaultButton) defaultButton = c;
    }
    invalidateRect(*dialog, nullptr, true);
    if (desc.topmost) placeDialog(*dialog, Point{0, 0}, true);
    Window* focus = defaultButton ? defaultButton : first;
    // As the dialog manager does: the focus goes to the first control unless the procedure
    // set one itself (answering false).
    if (sendMessage(*dialog, msg::kInitDialog, reinterpret_cast<uintptr_t>(focus), 0) && focus && isWindow(focus))
        setFocus(focus);
    return dialog;
}

DialogHandle createModelessDialog(Window* owner, const DialogDesc& desc) {
    return dialogNumber(createDialog(owner, desc, {}));
}

Window* dialogWindow(DialogHandle dialog) {
    return findNumbered(dialog);
}

DialogHandle dialogNumber(const Window* dialog) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (!detail::aliveLocked(s, dialog) || dialog->cls != ControlClass::Dialog) return 0;
    return dialog->control->dialog->number;
}

bool isDialog(const Window* window) {
    return dialogNumber(window) != 0;
}

Window* owningDialog(Window* window) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (!detail::aliveLocked(s, window)) return nullptr;
    return detail::dialogOfLocked(*window);
}

Window* dialogItem(Window* dialog, int32_t itemId) {
    if (!isDialog(dialog)) return nullptr;
    for (Window* c : childWindows(*dialog))
        if (controlId(*c) == itemId) return c;
    return nullptr;
}

bool setDialogItemText(Window* dialog, int32_t itemId, std::string_view text) {
    Window* item = dialogItem(dialog, itemId);
    if (!item) return false;
    const std::string copy(text);
    sendMessage(*item, msg::kSetText, 0, reinterpret_cast<intptr_t>(copy.c_str()));
    note(dialogNumber(dialog), "item", itemId, windowTitle(*item));
    return true;
}

bool setDialogItemText(DialogHandle dialog, int32_t itemId, std::string_view text) {
    return setDialogItemText(dialogWindow(dialog), itemId, text);
}

bool setDialogItemInt(DialogHandle dialog, int32_t itemId, int64_t value) {
    return setDialogItemText(dialog, itemId, std::to_string(value));
}

std::string dialogItemText(Window* dialog, int32_t itemId) {
    Window* item = dialogItem(dialog, itemId);
    return item ? windowTitle(*item) : std::string();
}

std::string dialogItemText(DialogHandle dialog, int32_t itemId) {
    return dialogItemText(dialogWindow(dialog), itemId);
}

intptr_t sendDialogItemMessage(Window* dialog, int32_t itemId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* item = dialogItem(dialog, itemId);
    return item ? sendMessage(*item, message, wParam, lParam) : 0;
}

void placeDialog(Window& dialog, Point topLeft, bool topmost) {
    UiState& s = ui();
    Rect before;
    {
        std::lock_guard lk(s.m);
        if (!detail::aliveLocked(s, &dialog) || dialog.cls != ControlClass::Dialog) return;
        before = dialog.rect;
        dialog.rect = Rect{topLeft.x, topLeft.y, topLeft.x + before.width(), topLeft.y + before.height()};
        if (topmost) {
            // The dialog and its controls after every other window, in their own order.
            std::stable_partition(s.controls.begin(), s.controls.end(),
                                  [&](const auto& c) { return detail::dialogOfLocked(*c) != &dialog; });
        }
    }
    {
        std::lock_guard lk(s.m);
        detail::uncoverLocked(s, before);
    }
    invalidateRect(dialog, nullptr, true);
}

bool destroyDialog(Window* dialog) {
    return isDialog(dialog) && destroyWindow(dialog);
}

bool destroyDialog(DialogHandle dialog) {
    return destroyDialog(dialogWindow(dialog));
}

bool dialogExists(DialogHandle dialog) {
    return dialogWindow(dialog) != nullptr;
}

bool isDialogMessage(Window*, const Message& message) {
    Window* dialog = message.window ? owningDialog(message.window) : nullptr;
    if (!dialog) return false;
    // System keys go on to the window's own procedure as before.
    if (message.message == msg::kSysKeyDown || message.message == msg::kSysKeyUp) return false;
    if (message.message == msg::kKeyDown && (message.wParam == vk::kReturn || message.wParam == vk::kEscape)) {
        int32_t id = 2;
        if (message.wParam == vk::kReturn) {
            id = 1;
            for (Window* c : childWindows(*dialog))
                if (controlClass(*c) == ControlClass::Button &&
                    (windowStyle(*c) & style::kBsTypeMask) == style::kBsDefPushButton)
                    id = controlId(*c);
        }
        sendMessage(*dialog, msg::kCommand, static_cast<uint32_t>(id & 0xFFFF) | (msg::kBnClicked << 16),
                    reinterpret_cast<intptr_t>(dialogItem(dialog, id)));
        return true;
    }
    // The characters of those two keys are the dialog manager's too.
    if (message.message == msg::kChar && (message.wParam == 13 || message.wParam == 27)) return true;
    dispatchMessage(message);
    return true;
}

std::vector<DialogEvent> dialogEvents() {
    std::lock_guard lk(record().m);
    return record().events;
}

void clearDialogEvents() {
    std::lock_guard lk(record().m);
    record().events.clear();
}

}  // namespace host
