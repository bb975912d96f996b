// The program's window and its message queue: creation, painting, messages, window timers and
// the wait on an event or messages.
#include <algorithm>
#include <utility>

#include "host/controls.h"
#include "host/dialog.h"
#include "host/gdi.h"
#include "common/gdi_internal.h"
#include "clock_internal.h"
#include "controls_internal.h"
#include "ui_internal.h"
#include "window_state.h"

namespace host {

namespace detail {

// One state for the whole program, built on first use. Its fields are shared between threads, so
// they are read and written under its lock.
UiState& ui() {
    static UiState s;
    return s;
}

// Stamps the message with the current tick count and the cursor position. The position is shared
// state, so the callers hold the lock.
Message makeMessage(UiState& s, Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = tickCount();
    m.pt = s.cursor;
    return m;
}

// systemSent decides the route: runOneSent hands such entries straight to the window procedure,
// while peekLocked skips them and returns only the others. Waiting threads are woken to look at
// the queue again.
void postLocked(UiState& s, const Message& m, bool systemSent) {
    s.queue.push_back(QueuedMessage{m, systemSent});
    s.waiters.notifyAll();
}

void invalidateAllLocked(UiState& s, bool erase) {
    if (!s.window) return;
    Window& w = *s.window;
    w.update = Rect{0, 0, w.rect.width(), w.rect.height()};
    // An erase already asked for is kept, even when this call does not want one.
    w.erase = w.erase || erase;
    invalidateControlsLocked(s, w, w.rect, erase);
    s.waiters.notifyAll();
}

}  // namespace detail

using detail::ui;
using detail::UiState;

namespace {

// 0, 0 lets every message through; otherwise both bounds are included.
bool inFilter(uint32_t message, uint32_t lo, uint32_t hi) {
    return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

// Callers release the lock first, because the procedure may call back into functions here that
// take it. A window without a procedure answers 0.
intptr_t callProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!w.desc.proc) return 0;
    return w.desc.proc(w, message, wParam, lParam);
}

// A control shows while it and every parent are visible.
bool showsLocked(const Window& w) {
    for (const Window* p = &w; p; p = p->parent)
        if (!p->visible || p->minimized) return false;
    return true;
}

// The window whose paint request is next: the main window, then its controls in creation
// order, then the dialogs with theirs (they are above everything). Caller holds the lock.
Window* paintTarget(const UiState& s) {
    if (!s.window || !s.window->visible || s.window->minimized) return nullptr;
    if (!s.window->update.empty()) return s.window;
    // The first pass takes the controls outside any dialog, the second those that are dialogs or
    // belong to one.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : s.controls)
            if ((detail::dialogOfLocked(*c) != nullptr) == (pass == 1) && !c->update.empty() && showsLocked(*c))
                return c.get();
    return nullptr;
}

// What a window below the dialogs paints over them is theirs to paint again afterwards. Caller
// holds the lock.
void repaintDialogsOverLocked(UiState& s, const Window& painted, const Rect& local) {
    if (detail::dialogOfLocked(painted)) return;
    // `local` is in the painted window's coordinates and is moved to screen coordinates, where it
    // can be compared with the dialogs.
    const Rect origin = detail::screenRectLocked(painted);
    const Rect screen{local.left + origin.left, local.top + origin.top, local.right + origin.left,
                      local.bottom + origin.top};
    for (const auto& c : s.controls) {
        if (c->cls != ControlClass::Dialog || !showsLocked(*c)) continue;
        const Rect hit = intersect(screen, c->rect);
        if (hit.empty()) continue;
        // The overlap goes back to the dialog's own coordinates. A dialog at 100,100 to 300,200
        // and painting at 50,50 to 150,150 overlap at 100,100 to 150,150, which is 0,0 to 50,50
        // inside the dialog.
        c->update = unite(c->update, Rect{hit.left - c->rect.left, hit.top - c->rect.top, hit.right - c->rect.left,
                                          hit.bottom - c->rect.top});
        c->erase = true;
        detail::invalidateControlsLocked(s, *c, hit, true);
    }
}

bool paintPending(const UiState& s) {
    return paintTarget(s) != nullptr;
}

// The earliest window-timer due time, or UINT64_MAX.
uint64_t nextTimerDue(const UiState& s) {
    // With no timers the result stays at UINT64_MAX, which callers can pass through min or compare
    // with the clock without a special case.
    uint64_t due = UINT64_MAX;
    for (const auto& t : s.timers) due = std::min(due, t.due);
    return due;
}

// Something peekMessage would return now (without filter).
bool queueReady(const UiState& s) {
    if (!s.queue.empty() || s.quitPending || paintPending(s)) return true;
    return nextTimerDue(s) <= tickCount64();
}

// Runs one cross-thread send or one system-sent message if there is one. Takes and releases
// the lock; returns true when something ran.
bool runOneSent(uint32_t lo, uint32_t hi) {
    UiState& s = ui();
    std::unique_lock lk(s.m);
    // Sends from other threads come first and ignore the filter, since the sender is blocked until
    // its call is answered.
    if (!s.sent.empty()) {
        detail::SentCall* call = s.sent.front();
        s.sent.pop_front();
        Window* w = call->window;
        const bool alive = detail::aliveLocked(s, w);
        lk.unlock();
        // A window that died in the meantime answers 0. The call is still marked done, or its
        // sender would wait forever.
        const intptr_t result = alive ? callProc(*w, call->message, call->wParam, call->lParam) : 0;
        // The call and its waiter live on the sender's stack. Notifying under the lock keeps them
        // valid, as the sender must take the same lock to see `done` before it can return.
        lk.lock();
        call->result = result;
        call->done = true;
        call->waiter->notify();
        return true;
    }
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!it->systemSent || !inFilter(it->message.message, lo, hi)) continue;
        // Copied before the erase, which invalidates the iterator. The function then returns at
        // once, because the procedure may change the queue while the lock is released.
        const Message m = it->message;
        s.queue.erase(it);
        Window* w = m.window;
        const bool alive = detail::aliveLocked(s, w);
        lk.unlock();
        if (alive) callProc(*w, m.message, m.wParam, m.lParam);
        return true;
    }
    return false;
}

// The order is posted messages, then quit, then paint, then timers. Paint and timer messages are
// made up here on demand and are not stored in the queue, so they appear only when nothing earlier
// passes the filter.
bool peekLocked(UiState& s, Message& out, PeekMode mode, uint32_t lo, uint32_t hi) {
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->systemSent || !inFilter(it->message.message, lo, hi)) continue;
        out = it->message;
        if (mode == PeekMode::Remove) s.queue.erase(it);
        return true;
    }
    if (s.quitPending && inFilter(msg::kQuit, lo, hi)) {
        out = detail::makeMessage(s, nullptr, msg::kQuit, static_cast<uintptr_t>(s.quitCode), 0);
        if (mode == PeekMode::Remove) s.quitPending = false;
        return true;
    }
    if (Window* target = paintTarget(s); target && inFilter(msg::kPaint, lo, hi)) {
        // Stays until the window is validated (beginPaint, validateRect, defWindowProc).
        out = detail::makeMessage(s, target, msg::kPaint, 0, 0);
        return true;
    }
    if (inFilter(msg::kTimer, lo, hi)) {
        const uint64_t now = tickCount64();
        detail::WindowTimer* best = nullptr;
        for (auto& t : s.timers)
            if (t.due <= now && (!best || t.due < best->due)) best = &t;
        if (best) {
            out = detail::makeMessage(s, best->window, msg::kTimer, best->id, 0);
            // The time is when the timer was due, not when it was fetched.
            out.time = static_cast<uint32_t>(best->due);
            // The next period counts from now, so missed periods are not made up. A 100 ms timer
            // due at 1000 and taken at 1350 fires next at 1450, with one message instead of four.
            // Without Remove it stays due.
            if (mode == PeekMode::Remove) best->due = now + best->elapse;
            return true;
        }
    }
    return false;
}

// Waits until the queue may have something (or the deadline); handles sends meanwhile.
template <typename Ready>
bool waitFor(uint64_t deadline, Ready ready) {
    UiState& s = ui();
    Waiter waiter;
    // Attached before the first check, so that a change between the check and the wait still wakes
    // this thread.
    s.waiters.attach(waiter);
    bool result = false;
    for (;;) {
        // Runs outside the lock, as the procedures it calls may take it.
        while (runOneSent(0, 0)) {
        }
        uint64_t wake = deadline;
        {
            std::lock_guard lk(s.m);
            if (ready(s)) {
                result = true;
                break;
            }
            // A window timer falling due sends no notification, so the sleep must end by itself at
            // the earliest due time.
            wake = std::min(deadline, nextTimerDue(s));
        }
        if (deadline != UINT64_MAX && tickCount64() >= deadline) break;
        waiter.waitUntil(wake);
    }
    s.waiters.detach(waiter);
    return result;
}

}  // namespace

// ---- Window lifetime ----

Window* createWindow(const WindowDesc& desc) {
    UiState& s = ui();
    auto* w = new Window;
    const Point screen = detail::currentScreenSize();
    {
        std::lock_guard lk(s.m);
        // There is one main window at a time, and it needs a procedure; otherwise nothing is
        // changed and the result is null.
        if (s.window || !desc.proc) {
            delete w;
            return nullptr;
        }
        w->desc = desc;
        w->title = desc.title;
        w->rect = desc.rect.empty() ? Rect{0, 0, screen.x, screen.y} : desc.rect;
        w->visible = desc.visible;
        // sendMessage compares this with the calling thread to choose between a direct call and a
        // queued one.
        w->thread = std::this_thread::get_id();
        s.window = w;
    }
    detail::uiBackend().windowCreated(detail::codePageToUtf8(appConfig().codePage, desc.title), desc.visible);
    // A procedure refuses its creation by returning -1. The window is already registered by then,
    // so it goes through the full destroyWindow and also receives kDestroy.
    if (callProc(*w, msg::kCreate, 0, 0) == -1) {
        destroyWindow(w);
        return nullptr;
    }
    if (desc.visible) {
        std::lock_guard lk(s.m);
        // The size message carries the width in the low 16 bits and the height above: 640 by 480
        // gives 0x01E00280.
        detail::postLocked(s, detail::makeMessage(s, w, msg::kSize, msg::kSizeRestored,
                                                  (w->rect.width() & 0xFFFF) | (w->rect.height() << 16)));
        detail::invalidateAllLocked(s, true);
    }
    // Showing a window activates it, whatever the screen's window manager does later.
    if (desc.visible) detail::onActivate(true);
    return w;
}

bool destroyWindow(Window* window) {
    UiState& s = ui();
    bool control = false;
    {
        std::lock_guard lk(s.m);
        if (!window || !detail::aliveLocked(s, window)) return false;
        control = window != s.window;
    }
    if (control) {
        detail::destroyControl(window);
        return true;
    }
    // The controls go first, so they are gone when the procedure sees kDestroy. The window itself
    // is still registered during that call and can be used by it.
    detail::destroyAllControls();
    callProc(*window, msg::kDestroy, 0, 0);
    {
        std::lock_guard lk(s.m);
        // Queued messages and timers hold the raw window pointer, so they are removed along with
        // the window.
        std::erase_if(s.queue, [&](const detail::QueuedMessage& q) { return q.message.window == window; });
        std::erase_if(s.timers, [&](const detail::WindowTimer& t) { return t.window == window; });
        s.window = nullptr;
        s.closeRequests = 0;
        // Kept instead of deleted, because callers further up the stack may still use the window,
        // as when defWindowProc destroys it from inside its own procedure. resetUiState frees it.
        s.destroyed.emplace_back(window);
    }
    detail::uiBackend().windowDestroyed();
    return true;
}

Window* mainWindow() {
    std::lock_guard lk(ui().m);
    return ui().window;
}

Window* activeWindow() {
    std::lock_guard lk(ui().m);
    Window* w = ui().window;
    return w && w->active ? w : nullptr;
}

void showWindow(Window& window, ShowCommand command) {
    UiState& s = ui();
    switch (command) {
        case ShowCommand::Hide: {
            std::lock_guard lk(s.m);
            window.visible = false;
            break;
        }
        case ShowCommand::Show: {
            bool wasHidden = false;
            {
                std::lock_guard lk(s.m);
                wasHidden = !window.visible;
                window.visible = true;
                if (wasHidden) detail::invalidateAllLocked(s, true);
            }
            // Only a change from hidden to shown activates and repaints; showing a visible window
            // again does neither. The call is made after the lock is released.
            if (wasHidden) detail::onActivate(true);
            break;
        }
        case ShowCommand::Minimize:
            detail::onMinimize();
            break;
        case ShowCommand::Restore:
            detail::onRestore();
            break;
    }
    detail::uiBackend().windowShown(command);
}

bool isMinimized(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.minimized;
}

bool isActive(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.active && !window.minimized;
}

void enableWindow(Window& window, bool enable) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (window.enabled == enable) return;
    window.enabled = enable;
    // For the main window only the flag changes.
    if (window.parent) {
        // A control shows its new state; a disabled one gives up the focus and the mouse.
        window.update = Rect{0, 0, window.rect.width(), window.rect.height()};
        if (!enable && s.focus == &window) s.focus = nullptr;
        if (!enable && s.capture == &window) s.capture = nullptr;
        s.waiters.notifyAll();
    }
}

bool isWindowEnabled(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.enabled;
}

void setClassCursor(Window& window, CursorShape shape) {
    std::lock_guard lk(ui().m);
    window.desc.classCursor = shape;
}

CursorShape classCursor(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.desc.classCursor;
}

void setClassBackground(Window& window, ClassBrush brush) {
    std::lock_guard lk(ui().m);
    window.background = brush;
}

ClassBrush classBackground(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.background;
}

void setWindowTitle(Window& window, std::string_view title) {
    if (window.parent) {
        // SetWindowText of a control: WM_SETTEXT through its procedure.
        const std::string text(title);
        // The pointer refers to the local copy. That holds across threads too, because sendMessage
        // returns only after the call has been answered.
        sendMessage(window, msg::kSetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
        return;
    }
    {
        std::lock_guard lk(ui().m);
        window.title = std::string(title);
    }
    detail::uiBackend().windowTitleChanged(detail::codePageToUtf8(appConfig().codePage, title));
}

std::string windowTitle(const Window& window) {
    std::lock_guard lk(ui().m);
    return window.title;
}

Rect clientRect(const Window& window) {
    std::lock_guard lk(ui().m);
    return Rect{0, 0, window.rect.width(), window.rect.height()};
}

Point screenSize() {
    return detail::currentScreenSize();
}

// ---- Painting ----

void invalidateRect(Window& window, const Rect* rect, bool erase) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (!detail::aliveLocked(s, &window)) return;
    const Rect client{0, 0, window.rect.width(), window.rect.height()};
    // No rectangle means the whole client area. Parts outside it are cut off, and a rectangle
    // entirely outside changes nothing.
    const Rect r = rect ? intersect(*rect, client) : client;
    if (r.empty()) return;
    window.update = unite(window.update, r);
    window.erase = window.erase || erase;
    // A window that does not clip its children repaints the ones under its update region too
    // (one rectangle, which may have grown past r).
    if (!(window.style & style::kClipChildren)) {
        const Rect origin = detail::screenRectLocked(window);
        const Rect u = window.update;
        detail::invalidateControlsLocked(
            s, window, Rect{u.left + origin.left, u.top + origin.top, u.right + origin.left, u.bottom + origin.top},
            erase);
    }
    s.waiters.notifyAll();
}

void validateRect(Window& window, const Rect* rect) {
    std::lock_guard lk(ui().m);
    // The update region is a single rectangle and cannot have a piece cut out, so it is cleared
    // only when `rect` covers it completely. With 0,0 to 100,100 pending, validating 0,0 to 50,100
    // changes nothing.
    if (!rect || (rect->left <= window.update.left && rect->top <= window.update.top &&
                  rect->right >= window.update.right && rect->bottom >= window.update.bottom)) {
        window.update = Rect{};
        window.erase = false;
    }
}

bool getUpdateRect(const Window& window, Rect& out) {
    std::lock_guard lk(ui().m);
    out = window.update;
    return !window.update.empty();
}

// Takes the update region and clears it before anything is drawn. An invalidation made during the
// painting therefore remains and brings another kPaint.
PaintInfo beginPaint(Window& window) {
    PaintInfo info;
    bool erase = false;
    {
        std::lock_guard lk(ui().m);
        info.rect = window.update;
        erase = window.erase;
        window.update = Rect{};
        window.erase = false;
        if (!info.rect.empty()) repaintDialogsOverLocked(ui(), window, info.rect);
    }
    DeviceContextPtr dc = getDC(&window);
    // With nothing to update, the device context is left without this clip.
    if (!info.rect.empty()) intersectClip(*dc, info.rect);
    info.dc = std::shared_ptr<DeviceContext>(std::move(dc));
    // As BeginPaint does: the background is erased first; erase stays set when nobody did.
    if (erase)
        info.erase = callProc(window, msg::kEraseBkgnd, reinterpret_cast<uintptr_t>(info.dc.get()), 0) == 0;
    return info;
}

void endPaint(Window&, const PaintInfo&) {}

namespace {

void paintPending(Window& window) {
    bool pending = false;
    std::vector<Window*> children;
    {
        std::lock_guard lk(ui().m);
        if (!detail::aliveLocked(ui(), &window)) return;
        pending = !window.update.empty() && showsLocked(window);
        // The children are collected under the lock and painted without it. Each recursive call
        // checks again that its window is alive, since painting the parent may have destroyed it.
        for (const auto& c : ui().controls)
            if (c->parent == &window) children.push_back(c.get());
    }
    if (pending) callProc(window, msg::kPaint, 0, 0);
    // The controls paint at once too, each after its parent.
    for (Window* c : children) paintPending(*c);
}

}  // namespace

void updateWindow(Window& window) {
    paintPending(window);
    // Painted on the desktop (no mode set yet), it is on the screen at once.
    detail::presentChangedDesktop();
}

// ---- Messages ----

namespace {

// Pending sends are run to the end before the queue is looked at, so even a peek that finds
// nothing lets other threads' sendMessage calls finish.
bool peekOnce(Message& out, PeekMode mode, uint32_t filterMin, uint32_t filterMax) {
    while (runOneSent(filterMin, filterMax)) {
    }
    UiState& s = ui();
    std::lock_guard lk(s.m);
    return peekLocked(s, out, mode, filterMin, filterMax);
}

}  // namespace

bool peekMessage(Message& out, PeekMode mode, uint32_t filterMin, uint32_t filterMax) {
    if (peekOnce(out, mode, filterMin, filterMax)) return true;
    detail::notePollWithoutWork();
    return false;
}

// Returns false for kQuit, with `out` still filled in, which ends the usual message loop. The wait
// may end without a message for this caller, so the queue is tried again each time.
bool getMessage(Message& out) {
    for (;;) {
        if (peekOnce(out, PeekMode::Remove, 0, 0)) return out.message != msg::kQuit;
        waitFor(UINT64_MAX, [](const UiState& s) { return queueReady(s); });
    }
}

void waitMessage() {
    waitFor(UINT64_MAX, [](const UiState& s) { return queueReady(s); });
}

// Only tells whether this is a key message; it posts nothing itself.
bool translateMessage(const Message& message) {
    return message.message == msg::kKeyDown || message.message == msg::kSysKeyDown ||
           message.message == msg::kKeyUp || message.message == msg::kSysKeyUp;
}

intptr_t dispatchMessage(const Message& message) {
    UiState& s = ui();
    Window* w = nullptr;
    WindowTimerProc proc;
    {
        std::lock_guard lk(s.m);
        if (!message.window || !detail::aliveLocked(s, message.window)) return 0;
        w = message.window;
        if (message.message == msg::kTimer) {
            // The timer's procedure is copied under the lock and called after it, so it can set or
            // kill its own timer. Without one, kTimer goes to the window procedure like other
            // messages.
            for (const auto& t : s.timers)
                if (t.window == w && t.id == message.wParam) proc = t.proc;
        }
    }
    if (proc) {
        proc(*w, static_cast<uint32_t>(message.wParam), message.time);
        return 0;
    }
    return callProc(*w, message.message, message.wParam, message.lParam);
}

intptr_t sendMessage(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    UiState& s = ui();
    bool sameThread = false;
    {
        std::lock_guard lk(s.m);
        if (!detail::aliveLocked(s, &window)) return 0;
        sameThread = window.thread == std::this_thread::get_id();
    }
    if (sameThread) return callProc(window, message, wParam, lParam);

    // Another thread: the window's thread runs the call inside its next peek, get or wait.
    Waiter waiter;
    // Stays on this stack while the other thread works on it, so this function must not return
    // before `done` is set. If the window's thread stops fetching or waiting for messages, the
    // sender stays blocked.
    detail::SentCall call;
    call.window = &window;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.waiter = &waiter;
    {
        std::lock_guard lk(s.m);
        s.sent.push_back(&call);
        s.waiters.notifyAll();
    }
    for (;;) {
        {
            std::lock_guard lk(s.m);
            // Being woken is not proof of an answer; only `done`, read under the lock, is.
            if (call.done) return call.result;
        }
        waiter.wait(kInfinite);
    }
}

bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    // A null window is allowed: the message is queued and can be fetched, but dispatchMessage
    // answers it with 0.
    if (window && !detail::aliveLocked(s, window)) return false;
    detail::postLocked(s, detail::makeMessage(s, window, message, wParam, lParam));
    return true;
}

void postQuitMessage(int exitCode) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    // A flag, not a queue entry, so posted messages that pass the filter are delivered before
    // kQuit. A second call before it is fetched just replaces the exit code.
    s.quitPending = true;
    s.quitCode = exitCode;
    s.waiters.notifyAll();
}

intptr_t defWindowProc(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case msg::kClose:
            destroyWindow(&window);
            return 0;
        case msg::kSysKeyDown:
            // Bit 29 of lParam is set while Alt is held and F1 + 3 is F4, so this is Alt+F4. It
            // goes on as kSysCommand and then kClose, and the window's procedure can stop it at
            // either step.
            if (wParam == vk::kF1 + 3 && (lParam & (1 << 29)))
                sendMessage(window, msg::kSysCommand, msg::kScClose, 0);
            return 0;
        case msg::kSysCommand:
            // The low four bits are not part of the command and are masked off: 0xF063 compares as
            // 0xF060.
            if ((wParam & 0xFFF0) == msg::kScClose)
                sendMessage(window, msg::kClose, 0, 0);
            else if ((wParam & 0xFFF0) == msg::kScMinimize)
                showWindow(window, ShowCommand::Minimize);
            else if ((wParam & 0xFFF0) == msg::kScRestore)
                showWindow(window, ShowCommand::Restore);
            return 0;
        case msg::kSetCursor: {
            CursorShape shape;
            {
                std::lock_guard lk(ui().m);
                shape = window.desc.classCursor;
            }
            if (shape != CursorShape::None) setCursor(shape);
            return 0;
        }
        case msg::kPaint:
            // Without this, an unhandled kPaint would be returned again by every peek, as the
            // update region would never empty.
            validateRect(window, nullptr);
            return 0;
        case msg::kEraseBkgnd:
            // 0 means nothing was erased, so beginPaint leaves `erase` set for the painter.
            return 0;
        default:
            return 0;
    }
}

WaitResult waitForEventOrMessage(Event* event, uint32_t timeoutMs) {
    UiState& s = ui();
    const uint64_t deadline = timeoutMs == kInfinite ? UINT64_MAX : tickCount64() + timeoutMs;
    Waiter waiter;
    s.waiters.attach(waiter);
    if (event) event->attach(waiter);
    WaitResult result = WaitResult::Timeout;
    for (;;) {
        // The event is looked at before the queue, so it wins when both are ready.
        if (event && event->poll()) {
            result = WaitResult::Event;
            break;
        }
        while (runOneSent(0, 0)) {
        }
        uint64_t wake = deadline;
        {
            std::lock_guard lk(s.m);
            if (queueReady(s)) {
                result = WaitResult::Message;
                break;
            }
            wake = std::min(deadline, nextTimerDue(s));
        }
        // Checked last, so a timeout of 0 still looks once at the event, the sends and the queue.
        if (tickCount64() >= deadline) break;
        waiter.waitUntil(wake);
    }
    if (event) event->detach(waiter);
    s.waiters.detach(waiter);
    if (result == WaitResult::Timeout && timeoutMs == 0) detail::notePollWithoutWork();
    return result;
}

// ---- Window timers ----

bool setWindowTimer(Window& window, uint32_t timerId, uint32_t elapseMs, WindowTimerProc proc) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    // Only the main window can have timers; controls are refused.
    if (&window != s.window) return false;
    // Windows raises zero and tiny elapses to its minimum of 10 ms.
    const uint32_t elapse = std::max<uint32_t>(elapseMs, 10);
    const uint64_t due = tickCount64() + elapse;
    for (auto& t : s.timers) {
        // Setting an existing id restarts that timer with the new period and procedure instead of
        // adding a second one.
        if (t.window == &window && t.id == timerId) {
            t.elapse = elapse;
            t.due = due;
            t.proc = std::move(proc);
            s.waiters.notifyAll();
            return true;
        }
    }
    s.timers.push_back(detail::WindowTimer{&window, timerId, elapse, due, std::move(proc)});
    // A thread already asleep chose its wake time without this timer and has to work it out again.
    s.waiters.notifyAll();
    return true;
}

bool killWindowTimer(Window& window, uint32_t timerId) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    // Timer messages are made only when fetched, so removing the entry leaves none of them behind
    // in the queue.
    const auto n = std::erase_if(
        s.timers, [&](const detail::WindowTimer& t) { return t.window == &window && t.id == timerId; });
    return n > 0;
}

namespace detail {

void resetUiState() {
    UiState& s = ui();
    // Declared outside the locked block, so the windows are freed after the lock is released. No
    // kDestroy is sent to them.
    std::vector<std::unique_ptr<Window>> gone;
    {
        std::lock_guard lk(s.m);
        gone.swap(s.destroyed);
        for (auto& c : s.controls) gone.push_back(std::move(c));
        s.controls.clear();
        s.focus = nullptr;
        s.capture = nullptr;
        // The main window is held by a raw pointer, so ownership is taken here before the pointer
        // is cleared.
        if (s.window) gone.emplace_back(s.window);
        s.window = nullptr;
        s.queue.clear();
        s.timers.clear();
        s.quitPending = false;
        s.quitCode = 0;
        s.keyDown = {};
        s.capsLock = false;
        s.numLock = true;
        s.scrollLock = false;
        s.cursor = Point{};
        s.lastButton = -1;
        s.doubleClickTime = 500;
        s.closeRequests = 0;
    }
}

}  // namespace detail

}  // namespace host
