// The window table, the z-order with its attached groups, the factory and the look-ups.
#include "ui/window_manager.h"

#include <algorithm>

#include "mapview/city_view_window.h"
#include "mapview/map_renderer.h"
#include "mapview/main_map_window.h"
#include "mapview/overview_map_window.h"
#include "mapview/small_map_window.h"
#include "net/chat_window.h"
#include "screens/building_window.h"
#include "screens/game_screen.h"
#include "screens/message_window.h"
#include "screens/orders_window.h"
#include "screens/wait_window.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/framed_window.h"
#include "ui/message_box.h"
#include "ui/status_overlay.h"
#include "ui/help_window.h"
#include "ui/list_box.h"
#include "ui/list_window.h"
#include "ui/member_list.h"
#include "ui/mouse_pointer.h"
#include "ui/text_field.h"
#include "ui/tooltips.h"
#include "ui/window.h"
#include "ui/window_manager_state.h"
#include "weekly/week_end_notice.h"

// Owns the windows: it creates them by type number, keeps them in a fixed table and orders them
// from front to back. A window is known by its slot index, which stays the same while it lives,
// and the z-order is a list of those indices, so reordering never moves a slot. Group bits in the
// slots tie neighbours in the z-order together so that they move as one. InitWindowManager sets up
// the shared state, LoadWindowSprites then supplies the sheets and font, and ShutdownWindowManager
// stops the pointer thread before it frees them.
std::atomic<int32_t> WindowManagerBusy{0};
std::atomic<int32_t> KeyboardTaken{0};

// The single state object is built on first use and handed out by reference, so changes made
// through it are seen by the other files that call WM().
WindowManagerState& WM() {
    static WindowManagerState s;
    return s;
}

// The tests are strict, so a box with equal edges does not count as empty, while the inverted
// start box of 9999 and -9999 does.
bool EmptyBox(const host::Rect& r) { return r.right < r.left || r.bottom < r.top; }

// Joining to the inverted start box yields the other box: with 10, 20, 110, 70 the result is
// exactly 10, 20, 110, 70. No separate test for the first box is needed.
void UniteBox(host::Rect& box, const host::Rect& r) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
}

namespace {

// The range is tested before the table is read, so callers can pass -1 or a stale index of an
// emptied slot. A slot that has been filled again passes.
bool Valid(int index) { return index >= 0 && index < kMaxGameWindows && WM().table[index].window; }

// Turns a slot index into its place in the z-order, where 0 is the front, or -1 if it is not
// listed.
int NodeOf(int index) {
    const auto& z = WM().zorder;
    const auto it = std::find(z.begin(), z.end(), index);
    return it == z.end() ? -1 : static_cast<int>(it - z.begin());
}

// Bit 2 means the window is attached to the one just behind it, bit 1 that one is attached just in
// front. A group of three therefore reads 2, 3, 1 from front to back. The node must be a valid
// place in the z-order.
uint8_t GroupAt(int node) { return WM().table[WM().zorder[node]].group; }

// The factory: the class of a window type and the type the table records; null for a type
// without a class (nothing asks for one).
CWindow* MakeWindow(int type, int x, int y, int width, int height, uint8_t& tableType) {
    tableType = static_cast<uint8_t>(type);
    switch (type) {
        case 0:
            return new COverviewMapWindow(x, y, width, height);
        case 1:
            return new CSmallMapWindow(x, y, width, height);
        case 2:
            return new CMainMapWindow(x, y, width, height);
        case 6:
            return new CCityViewWindow(x, y, width, height);
        case 3:
            return new CMemberListWindow(x, y, width, height);
        case 4:
            return new CListBox(x, y, width, height);
        case 5:
            return new CTextField(x, y, width, height);
        case 9:
            return new CScrollList(x, y, width, height);
        case 12:
            return new CListWindow(x, y, width, height);
        case 11:
            return new CHelpWindow(x, y, width, height);
        case 13:
            return new CGameScreen(x, y, width, height);
        case 14:
            return new CMessageBox(x, y, width, height);
        case 17:
            return new CQuitDialog(x, y, width, height);
        case 18:
            return new CWeekEndNotice(x, y, width, height);
        case 23: {
            // The business list's variant: a list window with icon strip 8, filed as type 12.
            tableType = 12;
            auto* w = new CListWindow(x, y, width, height);
            w->m_nIconStrip = 8;
            // The strip was set after construction, so the layout has to be worked out again.
            w->Relayout();
            return w;
        }
        case 10:
            return new CBuildingWindow(x, y, width, height);
        case 8:
            return new COrdersWindow(x, y, width, height);
        case 19:
            return new CTooltipWindow(x, y, width, height);
        case 20:
            return new CChatWindow(x, y, width, height);
        case 21:
            return new CMessageWindow(x, y, width, height);
        case 22:
            return new CWaitWindow(x, y, width, height);
        default:
            return nullptr;
    }
}

}  // namespace

// Life cycle --------------------------------------------------------------------------------

void InitWindowManager(int threadedDrawing) {
    WindowManagerState& s = WM();
    // Slots are blanked without deleting their windows, so the table should hold none when this
    // runs.
    for (GameWindowSlot& e : s.table) e = GameWindowSlot{};
    s.zorder.clear();
    s.count = 0;
    s.backgroundName.clear();
    s.hasBackgroundName = false;
    s.layer = 0;
    // A null frame sheet tells LoadWindowSprites to create the sheets and the font instead of
    // reloading them.
    s.frames = nullptr;
    s.mainWindow = nullptr;
    // Inverted edges stand for no area; UniteBox grows the box from here.
    s.destroyedBox = host::Rect{9999, 9999, -9999, -9999};
    s.modal = s.active = s.lastCreated = -1;
    s.gameScreen = -1;
    s.keyPosition = 0;
    s.helpMode = 0;
    s.drawnCursor = -1;
    s.restorePrev = host::Rect{};
    InitPointerState(threadedDrawing);
    delete s.tooltips;
    s.tooltips = new CTooltips("Help\\Tooltips");
    ClearCompositionBuffer();
    SessionTrace("InitWindowManager %d", threadedDrawing);
}

int LoadWindowSprites(host::Window* mainWindow) {
    WindowManagerState& s = WM();
    if (!s.frames) {
        delete s.icons;
        delete s.font;
        s.frames = new CSpriteSet("graphics\\Sprites.spr");
        s.icons = new CSpriteSet("graphics\\WindowIcons.spr");
        s.font = new CText("graphics\\TextFont.spr");
        InterfaceFont = s.font;
    } else {
        // The existing objects are loaded again in place, so pointers to them stay valid.
        s.frames->Load();
        s.icons->Load();
        if (s.tooltips) s.tooltips->RestoreIfLost(mainWindow);
    }
    s.mainWindow = mainWindow;
    // Walks a copy of the z-order and checks each index again, so the loop holds even if a window
    // changes the list while it resets its surfaces.
    for (int index : std::vector<int>(s.zorder))
        if (Valid(index)) s.table[index].window->ResetSurfaces(mainWindow);
    PublishCursorFrame(-1);
    // The first load starts the pointer thread; later loads find it running and only renew its
    // surfaces.
    if (ThreadedDrawingOn()) {
        if (PointerThreadRunning())
            RefreshPointerSurfaces();
        else
            StartPointerThread();
    }
    SessionTrace("LoadWindowSprites");
    return 1;
}

CTooltips* GetTooltips() { return WM().tooltips; }

void ShutdownWindowManager() {
    WindowManagerState& s = WM();
    // The thread is stopped before the windows, sheets and surfaces go, as it could otherwise
    // still be drawing with them.
    StopPointerThread();
    s.layer = 0;
    // Windows are destroyed while the sheets, font and tooltips still exist, so their closing code
    // can use them.
    for (int i = 0; i < kMaxGameWindows; ++i)
        if (s.table[i].window) DestroyWindowAt(i);
    if (s.background && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s.background);
    s.background.reset();
    s.backgroundName.clear();
    s.hasBackgroundName = false;
    if (s.frames) s.frames->Free();
    if (s.icons) s.icons->Free();
    delete s.frames;
    delete s.icons;
    // Cleared only if it still points to this font, and before the font is deleted, so a font set
    // from elsewhere is kept.
    if (InterfaceFont == s.font) InterfaceFont = nullptr;
    delete s.font;
    s.frames = s.icons = nullptr;
    s.font = nullptr;
    delete s.tooltips;
    s.tooltips = nullptr;
    // The thread has been joined: nothing draws with the save-unders any more.
    ReleasePointerSurfaces();
    s.zorder.clear();
    s.gameScreen = -1;
    s.modal = s.active = -1;
    s.destroyedBox = host::Rect{9999, 9999, -9999, -9999};
    s.restorePrev = host::Rect{};
    SessionTrace("ShutdownWindowManager");
}

host::Window* GetMainWindowHandle() { return WM().mainWindow; }

// Creating and destroying -------------------------------------------------------------------

int CreateGameWindow(host::Window* parent, int type, int x, int y, int width, int height, int attach) {
    WindowManagerState& s = WM();
    SessionTrace("CreateGameWindow %d %d %d %d %d %d", type, x, y, width, height, attach);
    if (!parent) parent = s.mainWindow;
    if (s.count >= kMaxGameWindows) return -1;
    int index = 0;
    while (index < kMaxGameWindows && s.table[index].window) ++index;
    if (index >= kMaxGameWindows) return -1;
    uint8_t tableType = 0;
    CWindow* window = MakeWindow(type, x, y, width, height, tableType);
    if (!window) return -1;
    // Counted only once the window exists, so the failed returns above leave the count unchanged.
    ++s.count;

    GameWindowSlot& e = s.table[index];
    // An attach index that names no window gives a loose window at the front.
    const int attachNode = Valid(attach) ? NodeOf(attach) : -1;
    if (attachNode < 0) {
        s.zorder.insert(s.zorder.begin(), index);
        e.group = 0;
    } else {
        e.group = 2;
        // Walks forward to the front of the group, so the new window goes ahead of those already
        // attached. With A (2) before B (1), attaching to B inserts the new window ahead of A, and
        // the bits become 2, 3, 1.
        int node = attachNode;
        while ((GroupAt(node) & 1) && node != 0) --node;
        s.zorder.insert(s.zorder.begin() + node, index);
        s.table[s.zorder[node + 1]].group |= 1;
    }
    e.visible = 1;
    e.layer = static_cast<uint8_t>(s.layer);
    e.type = tableType;
    e.window = window;
    s.active = s.lastCreated = index;
    if (tableType == 13) s.gameScreen = index;
    // Called last, when the slot and z-order are complete, so the window can already look itself
    // up or create windows attached to it.
    window->OnCreate(parent);
    return index;
}

// Returns the number of windows left in the z-order, also when the index names no window.
int DestroyWindowAt(int index) {
    WindowManagerState& s = WM();
    if (!Valid(index)) return static_cast<int>(s.zorder.size());
    GameWindowSlot& e = s.table[index];
    CWindow* w = e.window;
    if (s.modal == index) s.modal = -1;
    // A window that goes in the middle of a drag would otherwise leave the mouse captured with
    // nothing to release it.
    if (w->m_bMoving || w->m_bResizing || w->m_bRightDragging) {
        MouseCaptured = 0;
        SetSoftwareCursor(1);
    }
    w->OnClose();
    w->InvalidateAll(1);
    // The dirty area has to be taken before the delete; it joins the box of screen areas to
    // restore.
    UniteBox(s.destroyedBox, w->m_rcDirty);
    delete w;
    e.window = nullptr;
    e.visible = 0;
    --s.count;

    // The place is looked up only now, since OnClose may have changed the order.
    const int node = NodeOf(index);
    if (node >= 0) {
        const uint8_t g = e.group;
        const int last = static_cast<int>(s.zorder.size()) - 1;
        // An end of a group unties its one neighbour. A middle window has both bits (3) and
        // changes nothing: taking B out of A (2), B (3), C (1) leaves A and C as a correct pair.
        if (g == 2 && node < last) s.table[s.zorder[node + 1]].group &= ~1;
        if (g == 1 && node > 0) s.table[s.zorder[node - 1]].group &= ~2;
        s.zorder.erase(s.zorder.begin() + node);
    }
    e.group = 0;
    return static_cast<int>(s.zorder.size());
}

// Only raises a request. The window stays in the table, so a window can ask for its own closing
// while its code is still running.
void CloseWindowAt(int index) {
    if (Valid(index)) WM().table[index].window->m_bCloseRequest = 1;
}

// Adds to the same box that destroyed windows use, so both kinds of area are restored together.
void RestoreScreenArea(const host::Rect& area) { UniteBox(WM().destroyedBox, area); }

void OpenQuitDialog() {
    // Allows one quit dialog per layer, counting a hidden one too.
    if (IsWindowTypeOnLayer(17)) return;
    const int index = CreateGameWindow(nullptr, 17, 0, 0, 0, 0, -1);
    if (index >= 0) WM().table[index].window->CentreOnScreen();
}

// Z-order -----------------------------------------------------------------------------------

namespace {

void MoveGroup(int index, bool toFront) {
    WindowManagerState& s = WM();
    const int node = NodeOf(index);
    if (node < 0) return;
    auto& z = s.zorder;
    int top = node, base = node;
    // Bit 1 leads forward to the front of the group and bit 2 back to its base. In X, A (2), B
    // (3), C (1), Y, moving B finds A to C, and bringing it to the front gives A, B, C, X, Y.
    if (s.table[index].group != 0) {
        while ((GroupAt(top) & 1) && top != 0) --top;
        const int last = static_cast<int>(z.size()) - 1;
        while (base <= last && (GroupAt(base) & 2)) ++base;
        if (base > last) base = last;
    }
    // The indices are copied before the erase, which would otherwise remove them, and keep their
    // order so the group bits stay true.
    std::vector<int> group(z.begin() + top, z.begin() + base + 1);
    z.erase(z.begin() + top, z.begin() + base + 1);
    if (toFront)
        z.insert(z.begin(), group.begin(), group.end());
    else
        z.insert(z.end(), group.begin(), group.end());
}

}  // namespace

void BringWindowToFront(int index) {
    if (Valid(index)) MoveGroup(index, true);
}

void SendWindowToBack(int index) {
    if (Valid(index)) MoveGroup(index, false);
}

// Differs from BringWindowToFront in that it also records the window as active. An attached window
// brings its group along.
void ActivateWindow(int index) {
    if (!Valid(index)) return;
    BringWindowToFront(index);
    WM().active = index;
}

CWindow* GetBottomWindow() {
    const auto& z = WM().zorder;
    return z.empty() ? nullptr : WM().table[z.back()].window;
}

CWindow* GetTopWindow() {
    const auto& z = WM().zorder;
    return z.empty() ? nullptr : WM().table[z.front()].window;
}

// Writes at most capacity indices but returns the full number, so with room for 2 and 5 windows it
// fills 2 and returns 5.
int GetZOrder(int* indices, int capacity) {
    const auto& z = WM().zorder;
    const int n = std::min(capacity, static_cast<int>(z.size()));
    for (int i = 0; i < n; ++i) indices[i] = z[i];
    return static_cast<int>(z.size());
}

// Layers and visibility ---------------------------------------------------------------------

void SetWindowLayer(int layer) {
    WindowManagerState& s = WM();
    SessionTrace("SetWindowLayer %d", layer);
    // Asking for the current layer changes nothing, so hidden windows stay hidden.
    if (layer == s.layer) return;
    // Visibility is worked out afresh from the layer, so a window hidden with HideWindowAt shows
    // again when its layer is next entered.
    for (GameWindowSlot& e : s.table)
        if (e.window) e.visible = e.layer == layer ? 1 : 0;
    // The modal window belonged to the layer being left and must not block the new one.
    s.modal = -1;
    s.layer = layer;
}

int GetWindowLayer() { return WM().layer; }

// Also moves the window to the current layer, which is how ResumeMapLayer carries the chat window
// over.
int ShowWindowAt(int index) {
    if (!Valid(index)) return 0;
    GameWindowSlot& e = WM().table[index];
    e.visible = 1;
    e.layer = static_cast<uint8_t>(WM().layer);
    return 1;
}

// Hiding files the window under the current layer as well, even if it came from another.
int HideWindowAt(int index) {
    if (!Valid(index)) return 0;
    GameWindowSlot& e = WM().table[index];
    e.visible = 0;
    e.layer = static_cast<uint8_t>(WM().layer);
    return 1;
}

// Slots do not move when a window goes, so destroying inside the loop skips none. The type is the
// recorded one: windows made as 23 are found as 12.
void DestroyWindowsOfType(int type, int layer) {
    for (int i = 0; i < kMaxGameWindows; ++i) {
        const GameWindowSlot& e = WM().table[i];
        if (e.window && e.type == type && e.layer == layer) DestroyWindowAt(i);
    }
}

// Look-ups ----------------------------------------------------------------------------------

CWindow* GetWindowAt(int index) { return Valid(index) ? WM().table[index].window : nullptr; }

// Compares addresses only and never reads through the pointer, so one to a window already gone
// gives -1 unless its address is in use again.
int FindWindowIndex(const CWindow* window) {
    if (!window) return -1;
    for (int i = 0; i < kMaxGameWindows; ++i)
        if (WM().table[i].window == window) return i;
    return -1;
}

// Finds the lowest slot, not the frontmost window, and hidden windows count too.
int FindWindowOfType(int type, int layer) {
    for (int i = 0; i < kMaxGameWindows; ++i) {
        const GameWindowSlot& e = WM().table[i];
        if (e.window && e.type == type && e.layer == layer) return i;
    }
    return -1;
}

// Looks across the layers, whereas IsWindowTypeOnLayer asks about the current one.
int IsWindowTypeOpen(int type) {
    for (const GameWindowSlot& e : WM().table)
        if (e.window && e.type == type) return 1;
    return 0;
}

int IsWindowTypeOnLayer(int type) { return FindWindowOfType(type, WM().layer) >= 0 ? 1 : 0; }

int GetWindowVisible(const CWindow* window) {
    const int i = FindWindowIndex(window);
    return i < 0 ? 0 : WM().table[i].visible;
}

int GetCurrentHelpTopic() { return WM().helpTopic; }
// Gives 255 for no window, since 0 is a real type. The layer and group look-ups return 0, which is
// also a valid answer, so test the index first where that matters.
int GetWindowType(int index) { return Valid(index) ? WM().table[index].type : 255; }
int GetWindowEntryLayer(int index) { return Valid(index) ? WM().table[index].layer : 0; }
int GetWindowGroup(int index) { return Valid(index) ? WM().table[index].group : 0; }
int GetWindowCount() { return WM().count; }
int GetModalIndex() { return WM().modal; }
int GetActiveIndex() { return WM().active; }
int GetGameScreenIndex() { return WM().gameScreen; }

// Per-window settings -----------------------------------------------------------------------

void SetWindowClickable(int index, int on) {
    SessionTrace("SetWindowClickable %d %d", index, on);
    if (Valid(index)) WM().table[index].window->m_bClickable = on;
}

void SetWindowMovable(int index, int on) {
    if (Valid(index)) WM().table[index].window->m_bMovable = on;
}

void SetWindowResizable(int index, int on) {
    if (Valid(index)) WM().table[index].window->m_bResizable = on;
}

void SetWindowRightDrag(int index, int on) {
    if (Valid(index)) WM().table[index].window->m_bRightDragEnabled = on;
}

void SetWindowTitleStyle(int index, int style) {
    if (Valid(index)) WM().table[index].window->m_nTitleStyle = style;
}

void SetWindowIconStrip(int index, int strip) {
    SessionTrace("SetWindowIconStrip %d %d", index, strip);
    if (!Valid(index)) return;
    CWindow* w = WM().table[index].window;
    w->m_nIconStrip = strip;
    // A strip changes the height left for the client area, so the layout is worked out again.
    w->Relayout();
}

void SetWindowBorder(int index, int width) {
    if (!Valid(index)) return;
    CWindow* w = WM().table[index].window;
    // The width follows DrawFrame's rule, where a negative value brings back the sprite frame, and
    // the layout depends on it.
    w->m_nBorder = width;
    w->Relayout();
}

// Returns the window so the caller can go on using it, or null if the index names none; the
// listener is then not set.
CWindow* SetWindowListener(int index, CListener* listener) {
    if (!Valid(index)) return nullptr;
    CWindow* w = WM().table[index].window;
    w->SetListener(listener);
    return w;
}

void ScrollWindowTo(int index, int x, int y) {
    if (Valid(index)) WM().table[index].window->ScrollTo(x, y);
}

void ReleaseAllTextFocus() {
    // Covers text fields on both layers, hidden ones included.
    for (const GameWindowSlot& e : WM().table)
        if (e.window && e.type == 5)
            if (auto* field = dynamic_cast<CTextField*>(e.window)) field->ReleaseFocus();
}

// Shared objects ----------------------------------------------------------------------------

CSpriteSet* GetFrameSheet() { return WM().frames; }
CSpriteSet* GetIconSheet() { return WM().icons; }
CText* GetCaptionFont() { return WM().font; }
int GetHelpPointerMode() { return WM().helpMode; }
void SetHelpPointerMode(int on) { WM().helpMode = on; }
