// Child controls: creation and destruction, the window tree, focus and capture, subclassing, and
// the class procedures that give each class its behaviour.
#include "host/controls.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstring>

#include "common/gdi_internal.h"
#include "controls_internal.h"
#include "host/gdi.h"
#include "window_state.h"

namespace host {

// Keeps the controls in one flat list, oldest first, while each window's parent pointer forms the
// tree, and gives each control a procedure chosen by its class. Input reaches that procedure,
// which changes the ControlState, asks for a repaint and tells the parent by message. List, focus
// and capture change under the one ui() mutex; helpers whose names end in Locked expect the caller
// to hold it. Messages go out with the mutex released, since the handlers take it themselves, so
// code that has sent one must expect the tree to have changed. Destroyed windows move to a
// separate list instead of being freed on the spot.
Window::Window() = default;
Window::~Window() = default;

using detail::ControlState;
using detail::ui;
using detail::UiState;

namespace detail {

// Compares addresses without looking into w, so it can be asked about a pointer whose window is
// already destroyed. The program's main window counts although it is not in the controls list;
// null does not.
bool aliveLocked(const UiState& s, const Window* w) {
    if (!w) return false;
    if (w == s.window) return true;
    return std::any_of(s.controls.begin(), s.controls.end(), [&](const auto& c) { return c.get() == w; });
}

// A child's rect is relative to its parent, a root's is already in screen coordinates, so the
// origins add up on the way down. A child at {10,20,60,40} in a parent at 100,50 gives
// {110,70,160,90}.
Rect screenRectLocked(const Window& w) {
    if (!w.parent) return w.rect;
    const Rect p = screenRectLocked(*w.parent);
    return Rect{w.rect.left + p.left, w.rect.top + p.top, w.rect.right + p.left, w.rect.bottom + p.top};
}

// Clips against each ancestor in turn, so the part of a child that sticks out of its parent can
// neither be hit nor count as visible. The result may be empty.
Rect visibleRectLocked(const Window& w) {
    Rect r = screenRectLocked(w);
    for (const Window* p = w.parent; p; p = p->parent) r = intersect(r, screenRectLocked(*p));
    return r;
}

namespace {

// The visible flag tells a window's own state alone; one hidden ancestor hides everything below
// it.
bool showsLocked(const Window& w) {
    for (const Window* p = &w; p; p = p->parent)
        if (!p->visible) return false;
    return true;
}

// The search starts at the parent, so a window does not descend from itself.
// invalidateControlsLocked relies on this to leave the ancestor's own update region alone.
bool descendsFrom(const Window& w, const Window& ancestor) {
    for (const Window* p = w.parent; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace

// Climbs to the root of the tree; a dialog passed in finds itself. The owner of a dialog is kept
// in its state and not as its parent, so the climb stops at the dialog. Null means that the root
// is not a dialog.
Window* dialogOfLocked(const Window& w) {
    const Window* top = &w;
    while (top->parent) top = top->parent;
    return top->cls == ControlClass::Dialog ? const_cast<Window*>(top) : nullptr;
}

Window* hitTestLocked(UiState& s, Point screen) {
    // Dialogs and their controls are above the program's window; among the others the newest
    // control is on top (a combo's open list above everything). A dialog's own frame takes the
    // click itself; its owner's state does not count.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = s.controls.rbegin(); it != s.controls.rend(); ++it) {
            Window& c = **it;
            // Pass 0 skips whatever has no dialog at its root, pass 1 whatever has one, so each
            // control is considered in exactly one pass.
            if ((dialogOfLocked(c) != nullptr) != (pass == 0)) continue;
            if (!showsLocked(c) || !visibleRectLocked(c).contains(screen)) continue;
            // A static is transparent to the mouse: what lies under a label takes the click.
            if (c.cls == ControlClass::Static) continue;
            // A disabled control, or one with a disabled ancestor, still stops the search: the
            // click goes to its dialog or the main window and does not fall through to a control
            // underneath.
            for (const Window* p = &c; p; p = p->parent)
                if (!p->enabled) return pass == 0 ? dialogOfLocked(c) : s.window;
            return &c;
        }
    // Reached when no control takes the point, even if the point lies outside the main window as
    // well.
    return s.window;
}

// Takes the area in screen coordinates and adds to each descendant the part that touches it.
// Hidden controls collect updates too; anyUpdateRegion passes over them while they do not show.
void invalidateControlsLocked(UiState& s, const Window& ancestor, const Rect& screen, bool erase) {
    for (auto& c : s.controls) {
        if (!descendsFrom(*c, ancestor)) continue;
        const Rect r = screenRectLocked(*c);
        const Rect hit = intersect(r, screen);
        if (hit.empty()) continue;
        // Update regions are in the control's own coordinates. A control at {110,70,160,90} hit by
        // {100,60,130,80} overlaps in {110,70,130,80} and so adds {0,0,20,10}.
        c->update = unite(c->update, Rect{hit.left - r.left, hit.top - r.top, hit.right - r.left, hit.bottom - r.top});
        // A request without erasing must not cancel an earlier one with it that is still
        // unpainted.
        c->erase = c->erase || erase;
    }
    // Wakes the threads that wait for work, because a pending update is something for them to
    // paint.
    s.waiters.notifyAll();
}

// Marks the part of the main window that a vanished window covered. The window's rect is in screen
// coordinates, so the clipped area is shifted by its origin before it joins the update region.
void uncoverLocked(UiState& s, const Rect& screen) {
    if (!s.window) return;
    const Rect r = intersect(screen, s.window->rect);
    if (r.empty()) return;
    Window& main = *s.window;
    main.update = unite(main.update, Rect{r.left - main.rect.left, r.top - main.rect.top, r.right - main.rect.left,
                                          r.bottom - main.rect.top});
    main.erase = true;
    // The update region is one rectangle, which may have grown past r (a dialog went and
    // another came elsewhere before a paint): every control in it paints again over what the
    // window paints there, not only those under r.
    invalidateControlsLocked(s, main,
                             Rect{main.update.left + main.rect.left, main.update.top + main.rect.top,
                                  main.update.right + main.rect.left, main.update.bottom + main.rect.top},
                             true);
}

// Lends the state, which the window goes on owning; null for a window that has none.
ControlState* stateOf(Window& w) {
    return w.control.get();
}

void destroyControl(Window* window);

// Finds one window under the lock, lets go, destroys it and searches again from the end. An
// iterator could not be kept, since destroying one window takes its children along and runs
// procedures that may change the list.
void destroyAllControls() {
    // A dialog without an owner is nobody's control: it stays until it is destroyed.
    for (;;) {
        Window* last = nullptr;
        {
            std::lock_guard lk(ui().m);
            for (auto it = ui().controls.rbegin(); it != ui().controls.rend() && !last; ++it) {
                const Window* d = dialogOfLocked(**it);
                // Takes controls outside any dialog, and owned dialogs with their contents. The
                // controls of an ownerless dialog are passed over together with it, because
                // dialogOfLocked leads them to that dialog.
                if (!d || d->control->dialog->owner) last = it->get();
            }
        }
        if (!last) return;
        destroyControl(last);
    }
}

// Works in a fixed order: dependants first, then the kDestroy message while the window is still
// listed, and last the removal under the lock. A procedure that handles kDestroy can therefore
// still use its window, but finds its children gone.
void destroyControl(Window* window) {
    UiState& s = ui();
    // Its own controls go first, newest first; a combo's open list with it.
    for (;;) {
        Window* child = nullptr;
        {
            std::lock_guard lk(s.m);
            // The procedures of the children run between the rounds and may have destroyed this
            // window already.
            if (!aliveLocked(s, window)) return;
            for (auto it = s.controls.rbegin(); it != s.controls.rend() && !child; ++it) {
                const ControlState* c = (*it)->control.get();
                // Three ties make a window a dependant: being a child, being the open list of this
                // combo, or being a dialog this window owns. The last two are not in the parent
                // chain and would otherwise be left with a dangling owner.
                if ((*it)->parent == window || (c && c->owner == window) || (c && c->dialog && c->dialog->owner == window))
                    child = it->get();
            }
        }
        if (!child) break;
        destroyControl(child);
    }
    // Calls a copy of the procedure, so replacing it from inside the handler does not pull away
    // the function that is running.
    if (WindowProc proc = window->desc.proc) proc(*window, msg::kDestroy, 0, 0);
    std::lock_guard lk(s.m);
    // Looks the window up again, because the lock was not held during kDestroy and the list may
    // have changed.
    auto it = std::find_if(s.controls.begin(), s.controls.end(), [&](const auto& c) { return c.get() == window; });
    if (it == s.controls.end()) return;
    if (window->control && window->control->owner) {
        // Without this the combo would go on pointing at a list that no longer exists and would
        // take itself for open.
        if (ControlState* combo = window->control->owner->control.get()) combo->dropDown = nullptr;
    }
    // Messages still queued for the window go with it, so that none is delivered after its
    // destruction.
    std::erase_if(s.queue, [&](const QueuedMessage& q) { return q.message.window == window; });
    // Focus and capture are simply dropped here; the window gets no kKillFocus for it.
    if (s.focus == window) s.focus = nullptr;
    if (s.capture == window) s.capture = nullptr;
    // What it covered shows its parent again; under a dialog the program's window and controls.
    if (window->cls == ControlClass::Dialog && showsLocked(*window)) uncoverLocked(s, window->rect);
    if (window->parent && showsLocked(*window)) {
        Window& parent = *window->parent;
        // The window's rect is already in the parent's coordinates, the same ones its update
        // region uses, so nothing is converted here.
        parent.update = unite(parent.update, window->rect);
        parent.erase = true;
        // The update region is one rectangle: the other controls in it paint again over what the
        // parent paints there.
        const Rect origin = screenRectLocked(parent);
        invalidateControlsLocked(s, parent,
                                 Rect{parent.update.left + origin.left, parent.update.top + origin.top,
                                      parent.update.right + origin.left, parent.update.bottom + origin.top},
                                 true);
        s.waiters.notifyAll();
    }
    // Ownership moves to the destroyed list before the empty slot is erased. The object thus stays
    // in memory for callers further up the stack, such as a procedure of this very window that has
    // not returned yet.
    s.destroyed.push_back(std::move(*it));
    s.controls.erase(it);
}

}  // namespace detail

namespace {

// Packs the id into the low word and the code into the high word, so id 5 with code 2 gives
// 0x00020005. The mask keeps a negative id from spilling into the code: -1 becomes 0xFFFF. A
// control without a parent tells nobody.
void notifyParent(Window& w, uint32_t code) {
    Window* parent = w.parent;
    if (parent) sendMessage(*parent, msg::kCommand, static_cast<uint32_t>(w.id & 0xFFFF) | (code << 16),
                            reinterpret_cast<intptr_t>(&w));
}

// Asks for no erasing, since the class painting fills the background itself.
void invalidate(Window& w) {
    invalidateRect(w, nullptr, false);
}

// Each half is read as a signed 16-bit number. While a control holds the capture the mouse may be
// left of or above it, and a low word of 0xFFFB must then come out as -5.
Point clientPoint(intptr_t lParam) {
    return Point{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

// The whole window moved to the origin; no border is taken off.
Rect clientOf(const Window& w) {
    return Rect{0, 0, w.rect.width(), w.rect.height()};
}

// Hands out a copy, which the caller may edit freely before putting it back.
std::string textOf(const Window& w) {
    return windowTitle(w);
}

// What every class does with the messages it has no own answer for.
intptr_t defaultControl(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    switch (message) {
        case msg::kSetText: {
            const char* text = reinterpret_cast<const char*>(lParam);
            {
                std::lock_guard lk(ui().m);
                // A null text empties the title.
                w.title = text ? text : "";
            }
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case msg::kSetFont:
            // The font is borrowed: the pointer is stored as it came, so the sender must keep the
            // font alive while the control uses it.
            st.font = reinterpret_cast<Font*>(wParam);
            // lParam tells whether to repaint at once; a sender that sets several things first can
            // pass 0.
            if (lParam) invalidateRect(w, nullptr, true);
            return 0;
        case msg::kGetFont:
            return reinterpret_cast<intptr_t>(st.font);
        case msg::kEraseBkgnd:
            return 1;  // the class painting fills its own background
        case msg::kPaint:
            detail::paintControl(w);
            return 0;
        case msg::kSetFocus:
        case msg::kKillFocus:
            invalidate(w);
            return 0;
        default:
            return 0;
    }
}

// ---- buttons ----

intptr_t buttonProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    switch (message) {
        case msg::kLButtonDown:
        case msg::kLButtonDblClk:
            setFocus(&w);
            setCapture(&w);
            // tracking lasts from the press to the release, while pressed follows whether the
            // mouse is inside. Moving off the button before the release therefore cancels the
            // click, and moving back on restores it.
            st.tracking = true;
            st.pressed = true;
            invalidate(w);
            return 0;
        case msg::kMouseMove:
            if (st.tracking) {
                const bool inside = clientOf(w).contains(clientPoint(lParam));
                // Repaints when the mouse crosses the edge, not at every move.
                if (inside != st.pressed) {
                    st.pressed = inside;
                    invalidate(w);
                }
            }
            return 0;
        case msg::kLButtonUp: {
            // A release whose press went elsewhere is no click.
            if (!st.tracking) return 0;
            // Kept aside because the state is reset before the parent hears of the click. Its
            // handler may disable, hide or destroy the button and should find it at rest with the
            // capture released.
            const bool click = st.pressed;
            st.tracking = false;
            st.pressed = false;
            releaseCapture();
            invalidate(w);
            if (click) {
                // The mark changes before the notification, so a parent that asks with kBmGetCheck
                // in its handler gets the new value. Other button types leave their mark to the
                // program.
                if ((w.style & style::kBsTypeMask) == style::kBsAutoCheckBox) st.check = !st.check;
                notifyParent(w, msg::kBnClicked);
            }
            return 0;
        }
        case msg::kBmGetCheck:
            return st.check;
        case msg::kBmSetCheck:
            st.check = static_cast<uint32_t>(wParam);
            invalidate(w);
            return 0;
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

// ---- edit fields ----

size_t caretFromX(Window& w, int32_t x) {
    auto dc = getDC(&w);
    // The font must be selected before measuring, or the widths would not match the text as
    // painted.
    selectFont(*dc, detail::controlFont(w));
    const std::string text = textOf(w);
    size_t best = 0;
    int32_t bestDistance = INT32_MAX;
    // Tries each gap between characters, both ends included, and keeps the nearest; on a tie the
    // earlier one stays. With characters 8 wide the gaps lie at 1, 9 and 17, so x = 12 is 11, 3
    // and 5 away and the caret goes to 1.
    for (size_t i = 0; i <= text.size(); ++i) {
        const int32_t d = std::abs(1 + getTextExtent(*dc, std::string_view(text).substr(0, i)).x - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Counts the same one-pixel start as caretFromX. A field 50 wide takes text of up to 48 pixels, as
// 1 + 48 is still less than 50.
bool fitsWidth(Window& w, const std::string& text) {
    auto dc = getDC(&w);
    selectFont(*dc, detail::controlFont(w));
    return 1 + getTextExtent(*dc, text).x < w.rect.width();
}

// The parent's handler runs inside this call, so callers that move the caret do it first. Each use
// sends kEnChange, whether the user typed or the program set the text.
void setEditText(Window& w, std::string text) {
    {
        std::lock_guard lk(ui().m);
        w.title = std::move(text);
    }
    invalidateRect(w, nullptr, true);
    notifyParent(w, msg::kEnChange);
}

intptr_t editProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    const bool readOnly = (w.style & style::kEsReadOnly) != 0;
    switch (message) {
        case msg::kLButtonDown:
        case msg::kLButtonDblClk:
            setFocus(&w);
            st.caret = caretFromX(w, clientPoint(lParam).x);
            invalidate(w);
            return 0;
        case msg::kChar: {
            if (readOnly) return 0;
            std::string text = textOf(w);
            // The text may have become shorter since the caret was last set, and inserting or
            // erasing past its end would fail.
            st.caret = std::min(st.caret, text.size());
            const uint8_t c = static_cast<uint8_t>(wParam);
            // Backspace arrives as character 8 and takes away the character before the caret; at
            // the start of the text there is none.
            if (c == 8) {
                if (st.caret == 0) return 0;
                text.erase(st.caret - 1, 1);
                --st.caret;
                setEditText(w, std::move(text));
                return 0;
            }
            // Other control characters, Tab and Enter among them, are not inserted. The cast to an
            // unsigned byte lets characters from 128 up pass as letters of the code page.
            if (c < 32 || c == 127) return 0;
            // At the limit the key is dropped without a notification.
            if (text.size() >= st.limit) return 0;
            // The insertion is tried on a copy, so a refused character leaves text and caret as
            // they were.
            std::string longer = text;
            longer.insert(st.caret, 1, static_cast<char>(c));
            // Without horizontal scrolling the text never grows past the field.
            if (!(w.style & (style::kEsAutoHScroll | style::kEsMultiLine)) && !fitsWidth(w, longer)) return 0;
            ++st.caret;
            setEditText(w, std::move(longer));
            return 0;
        }
        case msg::kKeyDown: {
            std::string text = textOf(w);
            // Brings the caret back into the text before the comparisons below use it.
            st.caret = std::min(st.caret, text.size());
            switch (wParam) {
                case vk::kLeft:
                    if (st.caret > 0) --st.caret;
                    break;
                case vk::kRight:
                    if (st.caret < text.size()) ++st.caret;
                    break;
                case vk::kHome:
                    st.caret = 0;
                    break;
                case vk::kEnd:
                    st.caret = text.size();
                    break;
                case vk::kDelete:
                    // The text behind the caret moves up to it, so the caret itself stays. At the
                    // end of the text, or in a read-only field, the key does nothing.
                    if (!readOnly && st.caret < text.size()) {
                        text.erase(st.caret, 1);
                        setEditText(w, std::move(text));
                    }
                    return 0;
                default:
                    return 0;
            }
            // Reached by the keys that move the caret. Delete returns earlier, since setEditText
            // has already asked for the repaint.
            invalidate(w);
            return 0;
        }
        case msg::kEmLimitText:
            // Zero asks for the default of 30000. Text already longer than a new limit is not cut;
            // the limit applies to later input.
            st.limit = wParam ? static_cast<uint32_t>(wParam) : 30000;
            return 0;
        case msg::kEmGetSel: {
            // The field selects nothing: the selection is the caret.
            const uint32_t at = static_cast<uint32_t>(std::min(st.caret, textOf(w).size()));
            // Either pointer may be null when the sender wants the packed result alone.
            if (auto* start = reinterpret_cast<uint32_t*>(wParam)) *start = at;
            if (auto* end = reinterpret_cast<uint32_t*>(lParam)) *end = at;
            // Start and end share one value, the end in the high word: a caret at 3 gives
            // 0x00030003.
            return static_cast<intptr_t>(at | (at << 16));
        }
        case msg::kEmSetSel: {
            const size_t length = textOf(w).size();
            const intptr_t at = static_cast<intptr_t>(lParam);
            // The caret goes to the end of the requested range and its start is ignored. In a text
            // of length 5, an end of 2 gives 2, while 9 and -1 both give 5.
            st.caret = at < 0 ? length : std::min(static_cast<size_t>(at), length);
            invalidate(w);
            return 0;
        }
        case msg::kEmSetReadOnly:
            // The style bit is the state itself: it is read afresh at each message, so the change
            // holds from the next key on.
            w.style = wParam ? (w.style | style::kEsReadOnly) : (w.style & ~style::kEsReadOnly);
            invalidate(w);
            return 1;
        case msg::kSetText: {
            const char* text = reinterpret_cast<const char*>(lParam);
            std::string t = text ? text : "";
            // Text set by the program is cut to the limit, not refused, and read-only does not
            // stop it.
            if (t.size() > st.limit) t.resize(st.limit);
            st.caret = t.size();
            setEditText(w, std::move(t));
            return 1;
        }
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

// ---- list boxes (and the items of combo boxes) ----

void setTop(Window& w, int32_t top) {
    ControlState& st = *w.control;
    // The last top row that still leaves the list full: 10 items with 4 visible rows give 6. When
    // all the items fit it is 0, so a short list cannot scroll.
    const int32_t most = std::max<int32_t>(0, static_cast<int32_t>(st.items.size()) - detail::visibleRows(w));
    top = std::clamp(top, 0, most);
    // A request that ends at the same row costs no repaint.
    if (top != st.top) {
        st.top = top;
        invalidate(w);
    }
}

// Scrolls as little as possible. With 4 visible rows from 2 on, selection 9 moves the top to 6, so
// that it becomes the lowest row shown; a selection above the top becomes the first row.
void showSelection(Window& w) {
    ControlState& st = *w.control;
    if (st.selection < 0) return;
    if (st.selection < st.top) setTop(w, st.selection);
    else if (st.selection >= st.top + detail::visibleRows(w)) setTop(w, st.selection - detail::visibleRows(w) + 1);
}

// The item messages lists and combos share; false when the message is none of them.
bool itemMessage(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam, bool combo, intptr_t& result) {
    ControlState& st = *w.control;
    const int32_t count = static_cast<int32_t>(st.items.size());
    // Cut to a signed 32-bit index, so a sender's -1 comes out negative and fails the range test
    // below.
    const int32_t i = static_cast<int32_t>(wParam);
    const bool valid = i >= 0 && i < count;
    // Lists and combos number the same requests differently; picking the number by kind lets one
    // body serve both.
    auto is = [&](uint32_t list, uint32_t comboMsg) { return message == (combo ? comboMsg : list); };
    if (is(msg::kLbAddString, msg::kCbAddString)) {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The comma form stores the answer in result and returns true for handled. An error is
        // thus an answer too and does not fall through to the class procedure.
        if (count >= 32767) return result = -1, true;  // LB_ERR: the list is full
        detail::ListItem item{text ? text : "", 0};
        size_t at = st.items.size();
        // Only a sorted list looks for a place; otherwise the item goes to the end. upper_bound
        // puts equal texts behind those already there, so another "b" added to a, b, c lands at
        // index 2, which is also the answer.
        if (!combo && (w.style & style::kLbsSort))
            at = static_cast<size_t>(std::upper_bound(st.items.begin(), st.items.end(), item,
                                                      [](const auto& a, const auto& b) { return a.text < b.text; }) -
                                     st.items.begin());
        st.items.insert(st.items.begin() + static_cast<ptrdiff_t>(at), std::move(item));
        invalidate(w);
        return result = static_cast<intptr_t>(at), true;
    }
    if (is(msg::kLbDeleteString, msg::kCbDeleteString)) {
        if (!valid) return result = -1, true;
        st.items.erase(st.items.begin() + i);
        // Keeps the selection on the same item: with 4 selected, deleting 2 makes it 3. Deleting
        // the selected item leaves none selected.
        if (st.selection == i) st.selection = -1;
        else if (st.selection > i) --st.selection;
        // Passing the current top clamps it again, as the shorter list may no longer reach that
        // far.
        setTop(w, st.top);
        invalidate(w);
        // count was taken before the removal, so one less is what remains.
        return result = count - 1, true;
    }
    if (is(msg::kLbResetContent, msg::kCbResetContent)) {
        st.items.clear();
        st.selection = -1;
        st.top = 0;
        invalidate(w);
        return result = 0, true;
    }
    if (is(msg::kLbGetCount, msg::kCbGetCount)) return result = count, true;
    if (is(msg::kLbGetCurSel, msg::kCbGetCurSel)) return result = st.selection, true;
    if (is(msg::kLbSetCurSel, msg::kCbSetCurSel)) {
        // An index out of range clears the selection and answers -1. The parent is not notified,
        // because the program made this change itself.
        st.selection = valid ? i : -1;
        showSelection(w);
        invalidate(w);
        return result = valid ? i : -1, true;
    }
    if (is(msg::kLbGetText, msg::kCbGetLbText)) {
        if (!valid) return result = -1, true;
        // Copies the closing zero as well, so the buffer needs one byte more than the length
        // answered here and by the text length message. A null buffer just gets the length.
        if (char* out = reinterpret_cast<char*>(lParam))
            std::memcpy(out, st.items[static_cast<size_t>(i)].text.c_str(), st.items[static_cast<size_t>(i)].text.size() + 1);
        return result = static_cast<intptr_t>(st.items[static_cast<size_t>(i)].text.size()), true;
    }
    if (is(msg::kLbGetTextLen, msg::kCbGetLbTextLen))
        return result = valid ? static_cast<intptr_t>(st.items[static_cast<size_t>(i)].text.size()) : -1, true;
    // The data is the sender's own value; it is handed back as it was stored and never interpreted
    // here.
    if (is(msg::kLbGetItemData, msg::kCbGetItemData)) return result = valid ? st.items[static_cast<size_t>(i)].data : -1, true;
    if (is(msg::kLbSetItemData, msg::kCbSetItemData)) {
        if (!valid) return result = -1, true;
        st.items[static_cast<size_t>(i)].data = lParam;
        return result = 0, true;
    }
    if (!combo && message == msg::kLbGetTopIndex) return result = st.top, true;
    return false;
}

// Declared ahead because the list procedure needs it, while its body belongs with the combo boxes.
void chooseFromDropDown(Window& list, int32_t index);

// A click on the list's own scroll bar: arrows step a row, the track a page, the thumb drags.
void listScrollClick(Window& w, Point p) {
    ControlState& st = *w.control;
    // The bar is not a window of its own but a strip at the right edge, in the list's own
    // coordinates.
    const Rect bar{w.rect.width() - detail::kScrollBarWidth, 0, w.rect.width(), w.rect.height()};
    const int32_t most = std::max<int32_t>(0, static_cast<int32_t>(st.items.size()) - detail::visibleRows(w));
    const detail::ScrollLayout l = detail::scrollLayout(bar, true, 0, most, st.top);
    if (l.lowArrow.contains(p)) setTop(w, st.top - 1);
    else if (l.highArrow.contains(p)) setTop(w, st.top + 1);
    else if (l.thumb.contains(p)) {
        st.dragging = true;
        // Remembers where on the thumb it was grabbed; without this its top edge would jump to the
        // mouse at the first move.
        st.dragOffset = p.y - l.thumb.top;
        setCapture(&w);
    } else if (p.y < l.thumb.top) setTop(w, st.top - detail::visibleRows(w));
    else setTop(w, st.top + detail::visibleRows(w));
}

intptr_t listProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    intptr_t result = 0;
    // Item messages come first, and the switch sees just what they leave over.
    if (itemMessage(w, message, wParam, lParam, false, result)) return result;
    const bool notify = (w.style & style::kLbsNotify) != 0;
    switch (message) {
        case msg::kLButtonDown:
        case msg::kLButtonDblClk: {
            // A combo's open list must not take the focus: the combo would receive kKillFocus and
            // close the list before the click could choose a row.
            if (!st.owner) setFocus(&w);
            const Point p = clientPoint(lParam);
            // The bar is tested before the rows, since it lies over their right ends.
            if (detail::listScrolls(w) && p.x >= w.rect.width() - detail::kScrollBarWidth) {
                listScrollClick(w, p);
                return 0;
            }
            // At least 1 as divisor guards against a row height of zero. With the top at 3 and
            // rows 10 high, y = 25 hits row 5.
            const int32_t row = st.top + p.y / std::max(1, detail::rowHeight(w));
            // A click in the blank space below the last item changes nothing.
            if (row < 0 || row >= static_cast<int32_t>(st.items.size())) return 0;
            if (st.owner) {
                // Choosing destroys this list, so the procedure must return without touching it
                // again.
                chooseFromDropDown(w, row);
                return 0;
            }
            if (row != st.selection) {
                st.selection = row;
                invalidate(w);
                // Sent on a real change and only if the style asks for it, after the new selection
                // is stored so that the parent can read it.
                if (notify) notifyParent(w, msg::kSelChange);
            }
            // A double click on an unselected row reports the change first and then the double
            // click.
            if (message == msg::kLButtonDblClk && notify) notifyParent(w, msg::kDblClk);
            return 0;
        }
        case msg::kMouseMove:
            if (st.dragging) {
                const Rect bar{w.rect.width() - detail::kScrollBarWidth, 0, w.rect.width(), w.rect.height()};
                const int32_t most =
                    std::max<int32_t>(0, static_cast<int32_t>(st.items.size()) - detail::visibleRows(w));
                const detail::ScrollLayout l = detail::scrollLayout(bar, true, 0, most, st.top);
                // The distance the thumb can travel, kept at 1 or more because it is a divisor
                // below.
                const int32_t span = std::max(1, l.track.height() - l.thumb.height());
                const int32_t y = clientPoint(lParam).y - st.dragOffset - l.track.top;
                // Maps the thumb's place to a row and rounds to the nearest, which is what the
                // added half span does. With a span of 100 and 6 as the last top, 40 gives 290 /
                // 100 = 2 and 45 gives 320 / 100 = 3.
                setTop(w, (std::clamp(y, 0, span) * most + span / 2) / span);
            }
            return 0;
        case msg::kLButtonUp:
            if (st.dragging) {
                st.dragging = false;
                releaseCapture();
            }
            return 0;
        case msg::kMouseWheel:
            // A wheel notch counts 120 and scrolls three rows, upwards when positive: 240 moves up
            // 6. The division comes first, so a turn of less than a notch does nothing.
            setTop(w, st.top - static_cast<int16_t>((wParam >> 16) & 0xFFFF) / 120 * 3);
            return 0;
        case msg::kKeyDown: {
            const int32_t count = static_cast<int32_t>(st.items.size());
            // With no items, count - 1 below would be -1 and not a row.
            if (count == 0) return 0;
            int32_t sel = st.selection;
            switch (wParam) {
                case vk::kUp:
                    // With nothing selected (-1), both Up and Down land on row 0.
                    sel = std::max(0, sel - 1);
                    break;
                case vk::kDown:
                    sel = std::min(count - 1, sel + 1);
                    break;
                case vk::kPrior:
                    sel = std::max(0, sel - detail::visibleRows(w));
                    break;
                case vk::kNext:
                    sel = std::min(count - 1, sel + detail::visibleRows(w));
                    break;
                case vk::kHome:
                    sel = 0;
                    break;
                case vk::kEnd:
                    sel = count - 1;
                    break;
                default:
                    return 0;
            }
            // A key that cannot move further, such as Up on the first row, neither repaints nor
            // notifies.
            if (sel != st.selection) {
                st.selection = sel;
                showSelection(w);
                invalidate(w);
                if (notify) notifyParent(w, msg::kSelChange);
            }
            return 0;
        }
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

// ---- statics ----

intptr_t staticProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A label has no input or state of its own, so the common answers are enough.
    return defaultControl(w, message, wParam, lParam);
}

// ---- scroll bars ----

void sendScroll(Window& w, uint32_t request, int32_t position) {
    // The bar asks its parent and does not move its own position; the parent answers with
    // kSbmSetPos. The position travels in the high word, so just its low 16 bits arrive.
    if (!w.parent) return;
    const bool vertical = (w.style & style::kSbsVert) != 0;
    sendMessage(*w.parent, vertical ? msg::kVScroll : msg::kHScroll,
                request | (static_cast<uintptr_t>(static_cast<uint16_t>(position)) << 16), reinterpret_cast<intptr_t>(&w));
}

// Turns a mouse point during a drag into a position, rounded to the nearest. With a range of 10 to
// 110 and a span of 50, a thumb at 20 gives 10 + (20 * 100 + 25) / 50 = 50.
int32_t thumbPosition(Window& w, Point p) {
    ControlState& st = *w.control;
    const bool vertical = (w.style & style::kSbsVert) != 0;
    const detail::ScrollLayout l = detail::scrollLayout(clientOf(w), vertical, st.minimum, st.maximum, st.position);
    const int32_t span = std::max(1, vertical ? l.track.height() - l.thumb.height() : l.track.width() - l.thumb.width());
    const int32_t at = (vertical ? p.y - l.track.top : p.x - l.track.left) - st.dragOffset;
    const int32_t range = st.maximum - st.minimum;
    return st.minimum + (std::clamp(at, 0, span) * range + span / 2) / span;
}

intptr_t scrollProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    const bool vertical = (w.style & style::kSbsVert) != 0;
    switch (message) {
        case msg::kSbmSetRange:
            st.minimum = static_cast<int32_t>(wParam);
            st.maximum = static_cast<int32_t>(lParam);
            // std::clamp needs ordered bounds, so a maximum below the minimum counts as equal to
            // it and the position becomes the minimum.
            st.position = std::clamp(st.position, st.minimum, std::max(st.minimum, st.maximum));
            invalidate(w);
            return 1;
        case msg::kSbmGetRange:
            if (auto* lo = reinterpret_cast<int32_t*>(wParam)) *lo = st.minimum;
            if (auto* hi = reinterpret_cast<int32_t*>(lParam)) *hi = st.maximum;
            return 1;
        case msg::kSbmSetPos: {
            const int32_t old = st.position;
            st.position = std::clamp(static_cast<int32_t>(wParam), st.minimum, std::max(st.minimum, st.maximum));
            // The position is stored either way; lParam decides only about the repaint.
            if (lParam) invalidate(w);
            return old;
        }
        case msg::kSbmGetPos:
            return st.position;
        case msg::kLButtonDown:
        case msg::kLButtonDblClk: {
            const Point p = clientPoint(lParam);
            const detail::ScrollLayout l = detail::scrollLayout(clientOf(w), vertical, st.minimum, st.maximum, st.position);
            // Taken for every press, not just for drags, so that the release comes back here and
            // kSbEndScroll can close the sequence.
            setCapture(&w);
            if (l.lowArrow.contains(p)) sendScroll(w, msg::kSbLineUp, 0);
            else if (l.highArrow.contains(p)) sendScroll(w, msg::kSbLineDown, 0);
            else if (l.thumb.contains(p)) {
                st.dragging = true;
                st.dragOffset = vertical ? p.y - l.thumb.top : p.x - l.thumb.left;
                // Holds the position last reported, apart from st.position, which the parent may
                // or may not move along during the drag.
                st.dragPosition = st.position;
            } else if (vertical ? p.y < l.thumb.top : p.x < l.thumb.left) sendScroll(w, msg::kSbPageUp, 0);
            else sendScroll(w, msg::kSbPageDown, 0);
            return 0;
        }
        case msg::kMouseMove:
            if (st.dragging) {
                const int32_t pos = thumbPosition(w, clientPoint(lParam));
                // One position may span several pixels, so moves that stay within it are not
                // reported.
                if (pos != st.dragPosition) {
                    st.dragPosition = pos;
                    sendScroll(w, msg::kSbThumbTrack, pos);
                }
            }
            return 0;
        case msg::kLButtonUp:
            // Without the capture the press did not begin here, or something took it over since,
            // so there is no sequence to end.
            if (captureWindow() != &w) return 0;
            releaseCapture();
            if (st.dragging) {
                st.dragging = false;
                // Reports where the drag ended, before the end-of-scroll message that follows
                // every press.
                sendScroll(w, msg::kSbThumbPosition, thumbPosition(w, clientPoint(lParam)));
            }
            sendScroll(w, msg::kSbEndScroll, 0);
            return 0;
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

// ---- combo boxes (drop-down lists) ----

int32_t faceHeight(Window& w) {
    // One text row plus 6 pixels: rows of 16 give a closed combo of 22.
    return detail::rowHeight(w) + 6;
}

// Clears the pointer before destroying, so a second call made while the list is going finds the
// combo closed already. Closing a closed combo does nothing.
void closeDropDown(Window& combo) {
    ControlState& st = *combo.control;
    if (!st.dropDown) return;
    Window* list = st.dropDown;
    st.dropDown = nullptr;
    destroyWindow(list);
}

void openDropDown(Window& combo) {
    ControlState& st = *combo.control;
    if (st.dropDown || !combo.parent) return;
    // droppedHeight covers the face and the list together: created 120 high with a face of 22, the
    // list gets 98. It gets at least one row and 2 pixels, however small the combo was made.
    const int32_t h = std::max(st.droppedHeight - combo.rect.height(), detail::rowHeight(combo) + 2);
    ControlDesc d;
    d.cls = ControlClass::ListBox;
    d.style = style::kChild | style::kVisible | style::kVScroll | style::kBorder;
    // The list is a sibling of the combo, because as its child it would be clipped to the face.
    // Both rects are therefore in the same parent's coordinates.
    d.rect = Rect{combo.rect.left, combo.rect.bottom, combo.rect.right, combo.rect.bottom + h};
    Window* list = createControl(*combo.parent, d);
    if (!list) return;
    ControlState& ls = *list->control;
    // The owner is what makes this an open list: a click then chooses and closes, and destroying
    // the combo takes the list along.
    ls.owner = &combo;
    ls.font = st.font;
    // The items are copied, so changes made to the combo while the list is open do not show in it.
    ls.items = st.items;
    ls.selection = st.selection;
    // Comes after items and selection, which it needs to find the row to scroll to.
    showSelection(*list);
    st.dropDown = list;
}

// Ends the open list's life: closeDropDown destroys it, so the combo is fetched from it first and
// list is not used afterwards. Choosing the row already selected just closes.
void chooseFromDropDown(Window& list, int32_t index) {
    Window* combo = list.control->owner;
    if (!combo || !combo->control) return;
    const bool changed = combo->control->selection != index;
    combo->control->selection = index;
    closeDropDown(*combo);
    invalidate(*combo);
    // The parent is told last, when the combo is closed and its new selection can be read.
    if (changed) notifyParent(*combo, msg::kSelChange);
}

intptr_t comboProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    intptr_t result = 0;
    if (itemMessage(w, message, wParam, lParam, true, result)) return result;
    switch (message) {
        case msg::kLButtonDown:
        case msg::kLButtonDblClk:
            setFocus(&w);
            // The face works as a toggle: a second click closes the open list.
            if (st.dropDown) closeDropDown(w);
            else openDropDown(w);
            return 0;
        case msg::kKillFocus:
            // An open list does not outlast the combo's focus, so a click on another control that
            // takes the focus closes it.
            closeDropDown(w);
            invalidate(w);
            return 0;
        case msg::kKeyDown: {
            const int32_t count = static_cast<int32_t>(st.items.size());
            int32_t sel = st.selection;
            if (wParam == vk::kUp) sel = std::max(0, sel - 1);
            else if (wParam == vk::kDown) sel = std::min(count - 1, sel + 1);
            // The count guards the empty combo, where Down would compute min(-1, 0).
            if (count > 0 && sel != st.selection) {
                st.selection = sel;
                invalidate(w);
                notifyParent(w, msg::kSelChange);
            }
            return 0;
        }
        case msg::kCbGetDroppedState:
            return st.dropDown != nullptr;
        case msg::kSetFont: {
            // The font has to be stored first, because faceHeight measures with it. The closed
            // height then follows the new font, while the top edge stays.
            defaultControl(w, message, wParam, lParam);
            const int32_t face = faceHeight(w);
            std::lock_guard lk(ui().m);
            w.rect.bottom = w.rect.top + face;
            return 0;
        }
        case msg::kCtlColorEdit:
        case msg::kCtlColorListBox:
        case msg::kCtlColorStatic:
        case msg::kCtlColorScrollBar:
            // Its own children's colour questions go on to its parent.
            return w.parent ? sendMessage(*w.parent, message, wParam, lParam) : 0;
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

// ---- up-down controls ----

void setUpDownPosition(Window& w, int32_t position, bool notify) {
    ControlState& st = *w.control;
    // The range may run backwards, with the lower bound above the upper, but std::clamp needs the
    // smaller one first.
    const int32_t lo = std::min(st.lower, st.upper), hi = std::max(st.lower, st.upper);
    st.position = std::clamp(position, lo, hi);
    // The buddy is a plain pointer and may have been destroyed meanwhile, so it is checked before
    // each use.
    if (st.buddy && (w.style & style::kUdsSetBuddyInt) && isWindow(st.buddy)) {
        // Enough for any 32-bit number: -2147483648 takes 11 characters and the closing zero.
        char text[16];
        std::snprintf(text, sizeof text, "%d", st.position);
        sendMessage(*st.buddy, msg::kSetText, 0, reinterpret_cast<intptr_t>(text));
    }
    // Sent after the buddy has its text, so a parent that reads the buddy sees the new number.
    // Changes made by the program's own messages pass false and stay silent.
    if (notify && w.parent)
        sendMessage(*w.parent, (w.style & style::kUdsHorz) ? msg::kHScroll : msg::kVScroll,
                    msg::kSbThumbPosition | (static_cast<uintptr_t>(static_cast<uint16_t>(st.position)) << 16),
                    reinterpret_cast<intptr_t>(&w));
}

intptr_t upDownProc(Window& w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ControlState& st = *w.control;
    switch (message) {
        case msg::kUdmSetRange:
            // The upper bound is in the low word and the lower in the high word, both signed.
            st.upper = static_cast<int16_t>(lParam & 0xFFFF);
            st.lower = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
            // Setting the same position again clamps it to the new range and rewrites the buddy's
            // text.
            setUpDownPosition(w, st.position, false);
            return 0;
        case msg::kUdmSetPos: {
            const int32_t old = st.position;
            setUpDownPosition(w, static_cast<int16_t>(lParam & 0xFFFF), false);
            return old;
        }
        case msg::kUdmGetPos:
            return st.position;
        case msg::kUdmSetBuddy: {
            Window* old = st.buddy;
            st.buddy = reinterpret_cast<Window*>(wParam);
            // Shows the current position in the new buddy at once.
            setUpDownPosition(w, st.position, false);
            return reinterpret_cast<intptr_t>(old);
        }
        case msg::kLButtonDown:
        case msg::kLButtonDblClk: {
            const Point p = clientPoint(lParam);
            const bool horizontal = (w.style & style::kUdsHorz) != 0;
            // The upper or right half steps towards the upper bound.
            const bool up = horizontal ? p.x >= w.rect.width() / 2 : p.y < w.rect.height() / 2;
            // With a lower bound of 100 and an upper of 0 the step is -1, so the up half moves
            // from 50 to 49, towards 0.
            const int32_t step = st.upper >= st.lower ? 1 : -1;
            // At a bound the clamp holds the position without wrapping round, yet the parent is
            // still notified.
            setUpDownPosition(w, st.position + (up ? step : -step), true);
            invalidate(w);
            return 0;
        }
        default:
            return defaultControl(w, message, wParam, lParam);
    }
}

}  // namespace

// ---- creation and the tree ----

WindowProc classProc(ControlClass cls) {
    switch (cls) {
        case ControlClass::Button:
            return buttonProc;
        case ControlClass::Edit:
            return editProc;
        case ControlClass::ListBox:
            return listProc;
        case ControlClass::Static:
            return staticProc;
        case ControlClass::ScrollBar:
            return scrollProc;
        case ControlClass::ComboBox:
            return comboProc;
        case ControlClass::UpDown:
            return upDownProc;
        case ControlClass::Dialog:
            return detail::dialogClassProc;
        case ControlClass::None:
            // Falls out to the empty procedure, which createControl takes as a refusal.
            break;
    }
    return {};
}

// Lists the window first, then corrects a combo's height, sends kCreate and asks for the first
// paint, so the procedure already sees a complete control. The controls list owns the window and
// the caller gets a borrowed pointer; null means no class or a parent that is gone.
Window* createControl(Window& parent, const ControlDesc& desc) {
    WindowProc proc = classProc(desc.cls);
    if (!proc) return nullptr;
    UiState& s = ui();
    Window* w = nullptr;
    {
        std::lock_guard lk(s.m);
        if (!detail::aliveLocked(s, &parent)) return nullptr;
        auto owned = std::make_unique<Window>();
        w = owned.get();
        // The class procedure is stored per window, so setWindowProc can replace it for this one
        // alone.
        w->desc.proc = proc;
        w->desc.title = desc.text;
        w->title = desc.text;
        w->parent = &parent;
        w->cls = desc.cls;
        w->style = desc.style;
        w->exStyle = desc.exStyle;
        w->id = desc.id;
        w->rect = desc.rect;
        w->visible = (desc.style & style::kVisible) != 0;
        w->enabled = (desc.style & style::kDisabled) == 0;
        w->thread = std::this_thread::get_id();
        w->control = std::make_unique<ControlState>();
        // Keeps the full height asked for, since a combo's own rect is cut to its face below and
        // openDropDown needs the rest.
        w->control->droppedHeight = desc.rect.height();
        // An edit field starts with the caret behind its initial text.
        if (desc.cls == ControlClass::Edit) w->control->caret = desc.text.size();
        s.controls.push_back(std::move(owned));
    }
    if (desc.cls == ControlClass::ComboBox) {
        const int32_t face = faceHeight(*w);
        std::lock_guard lk(s.m);
        w->rect.bottom = w->rect.top + face;
    }
    proc(*w, msg::kCreate, 0, 0);
    invalidateRect(*w, nullptr, true);
    return w;
}

// Suits pointers kept across messages, since it does not look into the window it is asked about.
bool isWindow(const Window* window) {
    std::lock_guard lk(ui().m);
    return detail::aliveLocked(ui(), window);
}

Window* parentWindow(const Window& window) {
    return window.parent;
}

ControlClass controlClass(const Window& window) {
    return window.cls;
}

uint32_t windowStyle(const Window& window) {
    // Visibility and enabling live in flags of their own, which may have changed since creation,
    // so they override the two bits in the stored style.
    std::lock_guard lk(ui().m);
    uint32_t s = window.style;
    if (window.visible) s |= style::kVisible;
    else s &= ~style::kVisible;
    if (!window.enabled) s |= style::kDisabled;
    else s &= ~style::kDisabled;
    return s;
}

uint32_t windowExStyle(const Window& window) {
    return window.exStyle;
}

int32_t controlId(const Window& window) {
    return window.id;
}

// Direct children only, oldest first. A combo's open list appears among its parent's children.
std::vector<Window*> childWindows(const Window& window) {
    std::lock_guard lk(ui().m);
    std::vector<Window*> out;
    for (const auto& c : ui().controls)
        if (c->parent == &window) out.push_back(c.get());
    return out;
}

Rect windowRect(const Window& window) {
    std::lock_guard lk(ui().m);
    return detail::screenRectLocked(window);
}

// The rect is in the parent's coordinates. A window without a parent is refused, as is one already
// destroyed.
bool moveWindow(Window& window, const Rect& rect, bool repaint) {
    Rect old;
    Window* parent = nullptr;
    {
        std::lock_guard lk(ui().m);
        if (!detail::aliveLocked(ui(), &window) || !window.parent) return false;
        parent = window.parent;
        old = window.rect;
        window.rect = rect;
    }
    if (repaint) {
        // The parent repaints the place the control left; the old rect was saved before being
        // overwritten and is already in the parent's coordinates.
        invalidateRect(*parent, &old, true);
        invalidateRect(window, nullptr, true);
    }
    return true;
}

Rect visibleRect(const Window& window) {
    std::lock_guard lk(ui().m);
    return detail::visibleRectLocked(window);
}

// Hands back the previous procedure, which a subclass keeps and passes to callWindowProc for the
// messages it does not handle itself.
WindowProc setWindowProc(Window& window, WindowProc proc) {
    std::lock_guard lk(ui().m);
    return std::exchange(window.desc.proc, std::move(proc));
}

intptr_t callWindowProc(const WindowProc& proc, Window& window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
    // An empty procedure answers 0 instead of being called.
    return proc ? proc(window, message, wParam, lParam) : 0;
}

Window* setFocus(Window* window) {
    UiState& s = ui();
    Window* old = nullptr;
    {
        std::lock_guard lk(s.m);
        // Only a live window with a parent can hold the focus. The main window, a dialog or a
        // destroyed control counts as null and so takes the focus from whichever control had it.
        if (window && (!detail::aliveLocked(s, window) || !window->parent)) window = nullptr;
        old = s.focus;
        if (old == window) return old;
        // Stored before any message goes out, so a handler that calls focusWindow() already sees
        // the new owner.
        s.focus = window;
    }
    // The loser hears of it first and is told who gains; the gainer is then told who lost. The
    // loser is checked again because the lock has been released since.
    if (old && isWindow(old)) sendMessage(*old, msg::kKillFocus, reinterpret_cast<uintptr_t>(window), 0);
    if (window) sendMessage(*window, msg::kSetFocus, reinterpret_cast<uintptr_t>(old), 0);
    return old;
}

Window* focusWindow() {
    std::lock_guard lk(ui().m);
    return ui().focus;
}

// Answers the previous holder. Null or a destroyed window clears the capture, whereas the main
// window may hold it, unlike the focus.
Window* setCapture(Window* window) {
    std::lock_guard lk(ui().m);
    return std::exchange(ui().capture, detail::aliveLocked(ui(), window) ? window : nullptr);
}

// Clears it whoever holds it, and sends no message about it.
void releaseCapture() {
    std::lock_guard lk(ui().m);
    ui().capture = nullptr;
}

Window* captureWindow() {
    std::lock_guard lk(ui().m);
    return ui().capture;
}

// True when the window or a descendant at any depth has something to paint. Hidden descendants do
// not count, or a caller that paints until this is false could wait for a paint that does not
// come.
bool anyUpdateRegion(const Window& window) {
    UiState& s = ui();
    std::lock_guard lk(s.m);
    if (!detail::aliveLocked(s, &window)) return false;
    if (!window.update.empty()) return true;
    for (const auto& c : s.controls) {
        if (c->update.empty() || !detail::showsLocked(*c)) continue;
        for (const Window* p = c->parent; p; p = p->parent)
            if (p == &window) return true;
    }
    return false;
}

}  // namespace host
