// One frame of the window manager: the hidden key sequence, the hover hit test, the update
// pass, the background restore of the management layer, the map clipping, the draw pass and
// the cursor frame.
#include <algorithm>
#include <memory>
#include <optional>

#include "city/city.h"
#include "host/clock.h"
#include "map/people.h"
#include "net/net_session.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_manager_state.h"

namespace {

constexpr uint8_t kMoneySequence[13] = {'Q', 'U', 'O', 'R', 'B', ' ', 'V', 'E', 'X', 'I', 'N', 'T', 'A'};

bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

// Takes at most one typed character a frame and keeps the progress in keyPosition between frames.
// A wrong character sets the progress back to 0 and is not tried as a new first one; a frame
// without input leaves it as it was.
void HiddenKeySequence() {
    WindowManagerState& s = WM();
    if (KeyboardTaken || NetworkGame() || !g_pInput) return;
    uint8_t c = 0;
    if (!g_pInput->GetTypedChar(&c)) return;
    if (c != kMoneySequence[s.keyPosition]) {
        s.keyPosition = 0;
        return;
    }
    // The reset at 13 keeps keyPosition within 0..12, the valid indices of the table.
    if (++s.keyPosition < 13) return;
    s.keyPosition = 0;
    if (g_pCity && g_pCity->m_pPlayerGang) g_pCity->m_pPlayerGang->m_Cash = 50000;
}

// The area of the background (or black) copied back into the back buffer.
void RestoreBackground(host::Rect r) {
    if (!g_pDisplayDevice) return;
    // Right and bottom are not clamped here, so the caller must pass a box already cut to the
    // screen, as UpdateWindows does with host::intersect.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    if (r.right <= r.left || r.bottom <= r.top) return;
    const WindowManagerState& s = WM();
    if (s.background)
        g_pDisplayDevice->BltFastToBack(s.background.get(), r.left, r.top, r.left, r.top, r.right, r.bottom,
                                        host::Rect{0, 0, ScreenWidth, ScreenHeight});
    else
        g_pDisplayDevice->FillRect(r.left, r.top, r.width(), r.height(), 0);
}

// A window asked to close after its own turn in the update pass stays in the table until a later
// frame; this test keeps it from being drawn and from cutting the map windows below it.
bool Live(const GameWindowSlot& e) { return e.window && e.visible && !e.window->m_bCloseRequest; }

}  // namespace

// The hit test comes before the update pass, which hands its result to the windows as m_bHover.
// Clipping and drawing wait until closings and the change of the front window are done, so they
// work on the final z-order.
void UpdateWindows() {
    WindowManagerState& s = WM();
    SetFrameTick(host::tickCount());

    // Both locks are held to the end of the frame, the world taken before the session. The type 13
    // test is made once, so a screen that closes during the update pass does not release the world
    // lock early.
    std::optional<host::CriticalSectionLock> world;
    if (IsWindowTypeOpen(13)) world.emplace(WorldLock);
    std::optional<host::CriticalSectionLock> session;
    if (g_pNetSession) session.emplace(g_pNetSession->m_Lock);

    HiddenKeySequence();

    host::Rect box{9999, 9999, -9999, -9999};
    bool restore = false;
    if (s.drawnCursor != -1) {
        int32_t l, t, r, b;
        PointerBoundsAt(s.drawnCursor, s.lastMouseX, s.lastMouseY, l, t, r, b);
        box = host::Rect{l, t, r, b};
    }

    if (g_pNetSession) {
        g_pNetSession->PollStatus();
        g_pNetSession->UpdateChat();
    }

    CTooltips* tips = s.tooltips;
    if (tips) tips->SetTextId(0, host::Point{MouseX, MouseY});

    // Hover: the first window from the top that answers, only the modal one while it exists.
    int hovered = -1, hoverHit = 0;
    // The loop runs over a copy, so a change of the z-order during a HitTest cannot invalidate it.
    for (int index : std::vector<int>(s.zorder)) {
        const GameWindowSlot& e = s.table[index];
        if (!e.window || !e.visible || (s.modal >= 0 && index != s.modal)) continue;
        const int hit = e.window->HitTest();
        if (hit) {
            hovered = index;
            hoverHit = hit;
            break;
        }
    }
    int clockHit = 0;
    // While the mouse is captured the clock is not tested, unless the capture goes with its own
    // drag. A hit on the clock takes the hover away from the windows.
    if (s.layer == 0 && g_pClock && (!MouseCaptured || g_pClock->m_bDragging)) {
        clockHit = g_pClock->HitTest();
        if (clockHit) hovered = -1;
    }

    if (tips) tips->Update();

    // The code of the press holds while the left button is down.
    if (!g_LeftButtonState) s.frozenHit = hoverHit;

    // Update pass, bottom to top over a copy: windows may close during it.
    int activate = -1;
    const std::vector<int> order(s.zorder.rbegin(), s.zorder.rend());
    for (int index : order) {
        GameWindowSlot& e = s.table[index];
        if (!e.window || !e.visible) continue;
        CWindow* w = e.window;
        w->m_bHover = index == hovered ? 1 : 0;
        w->Update();
        // Update may have closed or hidden this window, so the slot is looked at again before w is
        // touched.
        if (!e.window || !e.visible) continue;
        // The request is just noted here and carried out after the pass. When several windows ask
        // in one frame, the last one visited wins, which is the topmost.
        if (w->m_bActivate && !w->m_bCloseRequest) {
            w->m_bActivate = 0;
            activate = index;
        }
        // While another window is modal the request stays set, to be taken up in a later frame.
        if (w->m_bModalRequest && s.modal < 0) {
            w->m_bModalRequest = 0;
            s.modal = index;
        }
        if (w->m_bCloseRequest) {
            DestroyWindowAt(index);
            if (g_pInput) g_pInput->FlushMouse();
        } else if (s.layer == 1 && w->m_bRedraw) {
            w->m_bRedraw = 0;
            if (w->m_bRestoreBack) {
                w->m_bRestoreBack = 0;
                restore = true;
            }
            UniteBox(box, w->m_rcDirty);
        }
    }

    // The box shown last is erased on the management screens, which redraw only what changed.
    if (s.layer == 1 && tips && tips->m_rcBox.left != -1) {
        UniteBox(box, tips->m_rcBox);
        restore = true;
        tips->m_rcBox.left = -1;
    }

    if (!g_LeftButtonState) DropCursorSprite();
    if (!g_LeftButtonState && !MouseRightButton) ArmClick();

    if (activate >= 0 && activate != s.active) {
        BringWindowToFront(activate);
        s.active = activate;
    }

    if (s.layer == 1) {
        // The previous frame's box is copied back whether or not restore is set now, so an area
        // restored once is wiped in two frames running.
        if (s.restorePrev.right != 0) RestoreBackground(s.restorePrev);
        if (!EmptyBox(s.destroyedBox)) {
            UniteBox(box, s.destroyedBox);
            restore = true;
        }
        if (!EmptyBox(box)) {
            box = host::intersect(box, host::Rect{0, 0, ScreenWidth, ScreenHeight});
            if (restore) RestoreBackground(box);
            s.restorePrev = box.empty() ? host::Rect{} : box;
        } else {
            s.restorePrev = host::Rect{};
        }
    }
    s.lastMouseX = MouseX;
    s.lastMouseY = MouseY;

    // Map windows are cut by every window above them.
    for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
        const GameWindowSlot& e = s.table[*it];
        if (!Live(e) || (e.type != 2 && e.type != 6)) continue;
        e.window->ResetClip();
        // With the z-order {5, 2, 7}, top first, and 7 a map window, the regions of 2 and then 5
        // are cut out of 7. The clip is rebuilt from ResetClip each frame, so moved windows leave
        // no old holes.
        for (auto above = std::next(it); above != s.zorder.rend(); ++above) {
            const GameWindowSlot& a = s.table[*above];
            if (Live(a)) e.window->ExcludeRegion(a.window->GetRegion());
        }
    }

    for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it)
        if (Live(s.table[*it])) s.table[*it].window->Draw();
    if (tips) tips->Draw();

    if (g_pClock && g_LeftButtonState && MouseRightButton && g_pCity && g_pCity->m_TickStep >= 5)
        g_pClock->DropToNormalSpeed();

    // The cursor frame.
    int frame = -1;
    if (IsSoftwareCursorOn()) {
        // The hovered window may have been destroyed in the update pass, hence the second look at
        // its slot.
        if (hovered >= 0 && s.table[hovered].window) {
            CWindow* w = s.table[hovered].window;
            frame = w->GetCursorForHit(s.frozenHit);
            s.helpTopic = w->GetHelpTopic(s.frozenHit);
            s.lastCursor = frame;
        } else {
            frame = MouseCaptured ? s.lastCursor : 9;
        }
        if (g_pClock) {
            if (s.layer == 0)
                g_pClock->Drag();
            else
                g_pClock->EndDrag();
        }
        if (clockHit) frame = clockHit == 9 ? 11 : 8;
        // No pointer over the running map at the top speeds.
        if (s.layer == 0 && g_pCity && g_pCity->m_TickStep >= 5 && !g_pCity->m_Paused) frame = -1;
        if (frame != -1 && !PointerThreadRunning() && !ThreadedDrawingOn()) DrawPointerAt(frame, MouseX, MouseY);
        PublishCursorFrame(frame);
    }
    // Records just a pointer drawn by this routine; with -1 the next frame adds no pointer bounds
    // to its box.
    s.drawnCursor = (frame != -1 && !PointerThreadRunning() && !ThreadedDrawingOn()) ? frame : -1;

    s.destroyedBox = host::Rect{9999, 9999, -9999, -9999};
}
