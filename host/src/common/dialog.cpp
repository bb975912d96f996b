// Message boxes (through the backend) and the system cursor's display count and shape.
#include "host/dialog.h"

#include <atomic>
#include <mutex>

#include "host/window.h"
#include "ui_internal.h"

namespace host {

namespace {

struct CursorState {
    std::mutex m;
    int showCount = 0;
    CursorShape shape = CursorShape::Arrow;
};

CursorState& cursor() {
    static CursorState s;
    return s;
}

}  // namespace

MessageBoxAnswer messageBox(Window*, std::string_view text, const char* caption, MessageBoxButtons buttons,
                            MessageBoxIcon icon) {
    const CodePage page = appConfig().codePage;
    const std::string cap = caption ? detail::codePageToUtf8(page, caption) : std::string("Error");
    return detail::uiBackend().showMessageBox(cap, detail::codePageToUtf8(page, text), buttons, icon);
}

MessageBoxAnswer messageBox(Window* owner, std::string_view text, const char* caption, uint32_t flags) {
    const uint32_t b = flags & 0x0F;
    const auto buttons = b <= 5 ? static_cast<MessageBoxButtons>(b) : MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    switch (flags & 0xF0) {
        case 0x10:
            icon = MessageBoxIcon::Stop;
            break;
        case 0x20:
            icon = MessageBoxIcon::Question;
            break;
        case 0x30:
            icon = MessageBoxIcon::Exclamation;
            break;
        case 0x40:
            icon = MessageBoxIcon::Information;
            break;
        default:
            break;
    }
    return messageBox(owner, text, caption, buttons, icon);
}

int showCursor(bool show) {
    int count;
    {
        std::lock_guard lk(cursor().m);
        count = cursor().showCount += show ? 1 : -1;
    }
    detail::uiBackend().cursorChanged();
    return count;
}

CursorShape setCursor(CursorShape shape) {
    CursorShape previous;
    {
        std::lock_guard lk(cursor().m);
        previous = cursor().shape;
        cursor().shape = shape;
    }
    if (previous != shape) detail::uiBackend().cursorChanged();
    return previous;
}

CursorShape currentCursor() {
    std::lock_guard lk(cursor().m);
    return cursor().shape;
}

bool cursorVisible() {
    std::lock_guard lk(cursor().m);
    return cursor().showCount >= 0 && cursor().shape != CursorShape::None;
}

namespace detail {

void resetDialogState() {
    std::lock_guard lk(cursor().m);
    cursor().showCount = 0;
    cursor().shape = CursorShape::Arrow;
}

}  // namespace detail

}  // namespace host
