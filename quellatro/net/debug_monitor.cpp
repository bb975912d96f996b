// The two ends of the debug monitor: the game side's controls and entered texts, and the monitor
// side's canvas of labels, edit fields and buttons.
#include "net/debug_monitor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/controls.h"
#include "host/files.h"
#include "host/gdi.h"
#include "host/window.h"
#include "map/map_object.h"

namespace {

// The monitor measures texts in its own fixed font.
constexpr int kCharWidth = 8;
// Also the height asked for when CreateWindowOf makes the font, which keeps estimated sizes in
// line with the drawn text.
constexpr int kCharHeight = 13;
// Added to both the width and the height of a measured text: five characters at 8 by 13 give a
// control of 48 by 21.
constexpr int kTextMargin = 8;
// A colour value and not a handle: OnCtlColor returns it as its default, and OnCtlColorMessage
// makes the shared white brush from it.
constexpr uint32_t kWhiteBrush = 0xFFFFFF;

// An 8 by 8 pattern whose 64 pixels all hold the same colour index paints as a solid area. The
// index is looked up through the given device context.
std::shared_ptr<host::Brush> SolidBrush(host::DeviceContext& dc, uint32_t colour) {
    host::GdiBitmap pattern;
    pattern.width = 8;
    pattern.height = 8;
    pattern.bits.assign(64, host::colourIndex(dc, colour));
    return host::createPatternBrush(pattern);
}

}  // namespace

// Returns 0 and leaves the name untouched if the file cannot be opened. An empty file counts as
// success and gives an empty name.
int ReadHostNameFile(const char* path, char (&name)[kDebugHostNameSize]) {
    host::OpenMode mode;
    host::parseOpenMode("r", mode);
    const std::unique_ptr<host::File> file = host::openFile(path, mode);
    if (!file) {
        return 0;
    }
    // At most 19 characters, whatever the file holds.
    const size_t got = file->read(name, kDebugHostNameSize - 1);
    // One byte was held back from the read, so the closing zero fits even when the buffer is full.
    name[got] = 0;
    return 1;
}

CDebugMonitor::~CDebugMonitor() {
    Disconnect();
}

// Makes a fresh link and drops any earlier one. The callback holds this object's address, which
// works because the monitor owns the link.
void CDebugMonitor::CreateLink() {
    m_pLink = std::make_unique<CDebugSocket>(
        [this](uint32_t message) {
            // Posted rather than handled at once: a lost connection replaces the link that reports it.
            if (m_pOwner) {
                // With an owner window the message is expected back through OnMessage from the
                // window's own message handling.
                host::postMessage(m_pOwner, message, 0, 0);
            } else {
                // Without a window the message waits here until Poll takes it out.
                m_Posted.push_back(message);
            }
        },
        1);
    // Port 0 means that none was set, and the general setting is used.
    m_pLink->m_Port = m_Port ? m_Port : DebugMonitorPort();
    if (m_Clock) {
        m_pLink->m_Clock = m_Clock;
    }
}

// Starts the game's end. Role 1 makes OnMessage read incoming packets as events and ignore a lost
// connection. On failure the link is dropped, so the other methods see that there is none.
int CDebugMonitor::Connect(host::Window* owner, const char* hostName) {
    if (!DebugMonitorEnabled()) {
        return 0;
    }
    m_Role = 1;
    m_pOwner = owner;
    CreateLink();
    char name[kDebugHostNameSize] = {};
    if (hostName) {
        // The buffer starts zeroed and its last byte is never written, so a longer name is cut to
        // 19 characters and still ends in a zero.
        std::strncpy(name, hostName, sizeof name - 1);
    } else {
        if (!ReadHostNameFile("HOST.NAM", name)) {
            m_pLink.reset();
            return 0;
        }
    }
    if (!m_pLink->ConnectTo(name)) {
        m_pLink.reset();
        return 0;
    }
    return 1;
}

// Starts the monitor's end. Role 0 makes incoming packets control records, and a lost connection
// leads back to listening.
int CDebugMonitor::Listen(host::Window* owner, void* instance) {
    if (!DebugMonitorEnabled()) {
        return 0;
    }
    m_Role = 0;
    m_pOwner = owner;
    m_pInstance = instance;
    // The scroll limits are worked out from this view size; without an owner it keeps its earlier
    // value.
    if (owner) {
        const host::Rect client = host::clientRect(*owner);
        m_ViewWidth = client.width();
        m_ViewHeight = client.height();
    }
    CreateLink();
    if (!m_pLink->ListenOn()) {
        m_pLink.reset();
        return 0;
    }
    // Active from the moment it listens, not only once a game has connected.
    m_bActive = 1;
    return 1;
}

// The link is polled first because that may queue messages, which are then handled in the same
// call.
void CDebugMonitor::Poll() {
    if (m_pLink) {
        m_pLink->Poll();
    }
    while (!m_Posted.empty()) {
        const uint32_t message = m_Posted.front();
        // Taken off the queue before it is handled, since the handling may add messages or replace
        // the link.
        m_Posted.pop_front();
        OnMessage(message, 0, 0);
    }
}

// Both the owner window's messages and those queued for Poll end up here. A message that arrives
// after the link is gone is ignored.
void CDebugMonitor::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_pLink) {
        return;
    }
    switch (message) {
        case WM_DEBUG_ACCEPT:
        case WM_DEBUG_CLIENT:
        case WM_DEBUG_ACCEPTED:
            m_pLink->OnSocketMessage(message, static_cast<uint32_t>(lParam));
            break;
        case WM_DEBUG_PACKETS:
            if (m_Role == 1) {
                HandlePacketsGame();
            } else {
                HandlePacketsMonitor();
            }
            break;
        case WM_DEBUG_LOST:
            // Only the listening end starts again after a loss.
            if (m_Role == 0) {
                OnLost();
            }
            break;
        default:
            break;
    }
    (void)wParam;
}

// The number returned is what a control must carry as its user value for its events to reach this
// listener. The table keeps a plain pointer and does not own it, so a listener has to be removed
// before it is destroyed.
uint32_t CDebugMonitor::AddListener(CListener* listener) {
    const uint32_t id = m_NextListener++;
    m_Listeners[id] = listener;
    return id;
}

void CDebugMonitor::RemoveListener(uint32_t id) {
    m_Listeners.erase(id);
}

// Returns 0 without a link, and otherwise whatever the link reports for the send.
int CDebugMonitor::SendControl(const DebugControlRecord& record) {
    if (!m_pLink) {
        return 0;
    }
    const std::vector<uint8_t> bytes = EncodeControlRecord(record);
    return m_pLink->Send(bytes.data(), bytes.size());
}

// Empties the link's packets in one go. A packet that cannot be decoded is skipped and the ones
// after it are still handled.
void CDebugMonitor::HandlePacketsGame() {
    size_t length = 0;
    while (const uint8_t* packet = m_pLink->TakePacket(&length)) {
        DebugEventRecord event;
        if (!DecodeEventRecord(packet, length, event)) {
            continue;
        }
        // The user value only names a listener of our own table; an unknown one reaches nobody.
        const auto found = m_Listeners.find(event.userValue);
        CListener* listener = found != m_Listeners.end() ? found->second : nullptr;
        // The control's id travels in the pointer argument as a number, so id 7 arrives as pointer
        // value 7 and must not be dereferenced.
        void* const idObject = reinterpret_cast<void*>(static_cast<intptr_t>(event.id));
        // A text is kept even if no listener is found for it, as long as its user value is not 0.
        if (event.kind == kDebugTextEntered && event.userValue != 0) {
            const uint16_t id = event.id;
            // Copied out because the event is moved into the queue before the listener is called.
            const int32_t limit = event.textLimit;
            // Queued before the notification, so the listener can fetch the text with
            // GetEnteredText from inside Notify.
            m_Pending.push_back(std::move(event));
            if (listener) {
                listener->Notify(kDebugTextEntered, idObject, limit);
            }
            (void)id;
        } else if (event.kind == kDebugButtonPressed && listener) {
            listener->Notify(kDebugButtonPressed, idObject, 0);
        }
    }
}

// Hands out the oldest waiting text of this control and removes it, so repeated calls go through
// several entries in order of arrival. With nothing waiting, or no room, it returns 0 and leaves
// the buffer alone.
int CDebugMonitor::GetEnteredText(uint16_t id, char* buffer, size_t size) {
    const auto it =
        std::find_if(m_Pending.begin(), m_Pending.end(), [id](const auto& e) { return e.id == id; });
    if (it == m_Pending.end() || !buffer || size == 0) {
        return 0;
    }
    // One place is kept for the closing zero: ten characters into a buffer of 8 give 7, and the
    // rest is lost with the entry.
    const size_t n = std::min(it->text.size(), size - 1);
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    m_Pending.erase(it);
    return 1;
}

// The windows are destroyed while their controls still exist. The focus is reset because it would
// otherwise name a control that is gone.
void CDebugMonitor::DestroyControls() {
    for (auto& control : m_Controls) {
        if (control->window) {
            host::destroyWindow(control->window);
        }
    }
    m_Controls.clear();
    m_nFocusId = -1;
}

// Besides the controls and the link, this drops unread texts and queued messages, so that nothing
// from the old connection is handled on the next. Listeners, role and port setting remain.
void CDebugMonitor::Disconnect() {
    DestroyControls();
    m_Pending.clear();
    m_Posted.clear();
    m_pLink.reset();
    m_bActive = 0;
}

// The controls are held through unique_ptr, so the pointer stays good when others are added, until
// this control is removed.
DebugControl* CDebugMonitor::FindControl(uint16_t id) {
    for (auto& control : m_Controls) {
        if (control->record.id == id) {
            return control.get();
        }
    }
    return nullptr;
}

// The caption is remembered even if there is no window to show it.
void CDebugMonitor::SetCaption(const std::string& caption) {
    m_Caption = caption;
    if (m_pOwner) {
        host::setWindowTitle(*m_pOwner, caption);
    }
}

void CDebugMonitor::HandlePacketsMonitor() {
    if (m_pLink->IsConnected()) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "Messages %i", m_pLink->GetPacketCount());
        SetCaption(caption);
        // Remembers that a count is on show, so the disconnected title is set once and not for
        // each later message.
        m_bCaptionShown = true;
    } else if (m_bCaptionShown) {
        SetCaption("Debug Monitor [Disconnected]");
        m_bCaptionShown = false;
    }
    size_t length = 0;
    while (const uint8_t* packet = m_pLink->TakePacket(&length)) {
        // Made anew for each packet, so no field carries over from the one before.
        DebugControlRecord record;
        if (DecodeControlRecord(packet, length, record)) {
            HandleControl(record);
        }
    }
}

// A record either removes a control, updates the one with its id or creates it. The game therefore
// sends the same kind of record for the first and for later changes.
void CDebugMonitor::HandleControl(const DebugControlRecord& record) {
    if (record.kind == kDebugRemove) {
        std::erase_if(m_Controls, [&](const auto& c) {
            if (c->record.id != record.id) {
                return false;
            }
            // The window goes first, as the control that points to it is freed when the predicate
            // returns true.
            if (c->window) {
                host::destroyWindow(c->window);
            }
            return true;
        });
        if (m_nFocusId == record.id) {
            m_nFocusId = -1;
        }
        return;
    }
    if (record.kind != kDebugLabel && record.kind != kDebugEdit && record.kind != kDebugButton) {
        return;
    }
    DebugControl* control = FindControl(record.id);
    if (control) {
        // Only a different text counts as a change. A repeated one leaves windowText alone, which
        // may by then hold what was typed at the monitor.
        if ((record.flags & kDebugHasText) && record.text != control->record.text) {
            control->record.text = record.text;
            control->record.flags |= kDebugHasText;
            control->changed = true;
        }
        ApplyRecord(*control, record);
        // A label takes its text directly; edits and buttons get theirs in ApplyToWindow through
        // the changed mark.
        if (record.kind == kDebugLabel) {
            control->windowText = control->record.text;
        }
        ApplyToWindow(*control);
        return;
    }
    auto created = std::make_unique<DebugControl>();
    created->record.kind = record.kind;
    created->record.id = record.id;
    created->record.x = record.x;
    created->record.y = record.y;
    // Stored before ApplyRecord runs, which measures this text if the record brings no size.
    if (record.flags & kDebugHasText) {
        created->record.text = record.text;
        created->record.flags |= kDebugHasText;
    }
    // Records hold canvas positions; the window position is what remains after the scroll offset,
    // so 300 scrolled by 120 is placed at 180.
    created->windowX = record.x - m_nScrollX;
    created->windowY = record.y - m_nScrollY;
    created->windowStyle = kDebugStyleVisible | kDebugStyleChild;
    if (record.kind == kDebugEdit) {
        created->windowStyle |= kDebugStyleBorder;
    }
    // Edits and buttons start as changed with an empty window text, so that ApplyToWindow gives
    // them their first text.
    created->changed = record.kind != kDebugLabel;
    created->windowText = record.kind == kDebugLabel ? created->record.text : std::string();
    // The window has to exist before ApplyRecord, which uses its device context to measure the
    // text.
    CreateWindowOf(*created);
    ApplyRecord(*created, record);
    ApplyToWindow(*created);
    m_Controls.push_back(std::move(created));
}

// Merges a record into the stored one: only fields whose flag is set are taken, and the others
// keep their earlier values. The text is not handled here but in HandleControl.
void CDebugMonitor::ApplyRecord(DebugControl& stored, const DebugControlRecord& in) {
    DebugControlRecord& r = stored.record;
    if (in.flags & kDebugHasPosition) {
        r.x = in.x;
        r.y = in.y;
        r.flags |= kDebugHasPosition;
    }
    // A font handle from the wire is never used: the monitor draws in its own font.
    if (in.flags & kDebugHasTextColour) {
        r.textColour = in.textColour;
        r.flags |= kDebugHasTextColour;
    }
    if (in.flags & kDebugHasBackColour) {
        r.backColour = in.backColour;
        stored.brush = in.backColour;
        // The cached brush belongs to the old colour; OnCtlColorMessage makes a new one when it
        // next needs it.
        stored.solid.reset();
        r.flags |= kDebugHasBackColour;
    }
    if (in.flags & kDebugHasTextLimit) {
        r.textLimit = in.textLimit;
        r.flags |= kDebugHasTextLimit;
    }
    if (in.flags & kDebugHasSize) {
        r.width = in.width;
        r.height = in.height;
        r.flags |= kDebugHasSize;
    } else if (!r.text.empty()) {
        host::Point extent{static_cast<int32_t>(r.text.size()) * kCharWidth, kCharHeight};
        if (stored.window) {
            const auto dc = host::getDC(stored.window);
            if (dc) {
                // The font must be selected before measuring, or the extent would be that of
                // another font.
                host::selectFont(*dc, m_Font.get());
            }
            const host::Point measured = dc ? host::getTextExtent(*dc, r.text) : host::Point{};
            // A failed or empty measurement leaves the estimate of 8 by 13 per character in place.
            if (measured.x > 0) {
                extent = measured;
            }
        }
        r.width = static_cast<uint16_t>(extent.x + kTextMargin);
        r.height = static_cast<uint16_t>(extent.y + kTextMargin);
        r.flags |= kDebugHasSize;
    }
    if (in.flags & kDebugHasStyle) {
        // Only the visible, child and border bits of a peer's style are taken.
        r.style = in.style & kDebugAllowedStyles;
        r.flags |= kDebugHasStyle;
    }
    // The monitor sends this value back with the control's events, where the game's end uses it to
    // find the listener.
    if (in.flags & kDebugHasUserValue) {
        r.userValue = in.userValue;
        r.flags |= kDebugHasUserValue;
    }
}

// Carries the merged record over into the window fields and then to the window itself. Fields
// never received keep the values they were created with.
void CDebugMonitor::ApplyToWindow(DebugControl& stored) {
    const DebugControlRecord& r = stored.record;
    if (r.flags & kDebugHasPosition) {
        stored.windowX = r.x - m_nScrollX;
        stored.windowY = r.y - m_nScrollY;
    }
    if (r.flags & kDebugHasSize) {
        stored.windowWidth = r.width;
        stored.windowHeight = r.height;
    }
    if (r.flags & kDebugHasStyle) {
        // The child bit is always added, so a style without it cannot detach the control from the
        // monitor's window.
        stored.windowStyle = r.style | kDebugStyleChild;
    }
    const bool focused = m_nFocusId == r.id;
    // An edit field that has the focus does not take the sent text into windowText; a button
    // always does.
    if (stored.changed && ((r.kind == kDebugEdit && !focused) || r.kind == kDebugButton)) {
        stored.windowText = r.text;
    }
    // With a limit of 5, "abcdefg" becomes "abcde".
    if (r.kind == kDebugEdit && (r.flags & kDebugHasTextLimit) && stored.windowText.size() > r.textLimit) {
        stored.windowText.resize(r.textLimit);
    }
    // Cleared whether or not the text was taken, so a text passed over because of the focus is not
    // tried again later.
    stored.changed = false;
    SyncWindow(stored);
}

// Without an owner no window is made, and the control lives on in its fields alone; the other
// methods therefore test the window pointer.
void CDebugMonitor::CreateWindowOf(DebugControl& control) {
    if (!m_pOwner) {
        return;
    }
    host::ControlDesc desc;
    desc.style = host::style::kChild | host::style::kVisible;
    // A provisional 100 by 20, as the real size is not known until ApplyRecord; SyncWindow moves
    // the window to its final place.
    desc.rect = {control.windowX, control.windowY, control.windowX + 100, control.windowY + 20};
    desc.text = control.windowText;
    switch (control.record.kind) {
        case kDebugLabel:
            desc.cls = host::ControlClass::Static;
            break;
        case kDebugEdit:
            desc.cls = host::ControlClass::Edit;
            desc.style |= host::style::kBorder | host::style::kEsAutoHScroll;
            // Edits and buttons get their record id as control id, by which their events are
            // traced back. Labels get none.
            desc.id = control.record.id;
            break;
        default:
            desc.cls = host::ControlClass::Button;
            desc.style |= host::style::kBsDefPushButton;
            desc.id = control.record.id;
            break;
    }
    control.window = host::createControl(*m_pOwner, desc);
    // Made once, with the first control, and shared by all of them.
    if (!m_Font) {
        host::LogFont font;
        font.height = kCharHeight;
        m_Font = host::createFont(font);
    }
    if (control.window) {
        host::sendMessage(*control.window, host::msg::kSetFont, reinterpret_cast<uintptr_t>(m_Font.get()), 0);
    }
    if (control.window && control.record.kind == kDebugEdit) {
        // The replaced procedure is kept because RemoteEditProc passes each message on to it.
        m_EditProc = host::setWindowProc(*control.window,
                                         [this](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
                                             return RemoteEditProc(w, m, wp, lp);
                                         });
    }
}

// Brings the real window into line with the window fields and does nothing for a control without
// one.
void CDebugMonitor::SyncWindow(DebugControl& control) {
    if (!control.window) {
        return;
    }
    host::Window& w = *control.window;
    // The rectangle is given by its edges, not its size: x 10 with width 48 ends at 58.
    host::moveWindow(w,
                     {control.windowX, control.windowY, control.windowX + control.windowWidth,
                      control.windowY + control.windowHeight},
                     true);
    host::showWindow(
        w, (control.windowStyle & kDebugStyleVisible) ? host::ShowCommand::Show : host::ShowCommand::Hide);
    if (control.record.kind == kDebugEdit && (control.record.flags & kDebugHasTextLimit)) {
        host::sendMessage(w, host::msg::kEmLimitText, control.record.textLimit, 0);
    }
    // Set only if it differs, which spares the window needless updates while scrolling.
    if (host::windowTitle(w) != control.windowText) {
        host::setWindowTitle(w, control.windowText);
    }
}

// Listens in on Enter, clicks and focus changes, then hands every message to the original
// procedure, so the field goes on working as usual.
intptr_t CDebugMonitor::RemoteEditProc(host::Window& window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
    const auto id = static_cast<uint16_t>(host::controlId(window));
    if (message == host::msg::kKeyDown && wParam == host::vk::kReturn) {
        OnEditEnter(id);
    } else if (message == host::msg::kLButtonDown) {
        OnEditClick(id);
    } else if (message == host::msg::kSetFocus) {
        // The codes 0x100 and 0x200 are what OnCommand takes as focus gained and focus lost.
        OnCommand(id, 0x100);
    } else if (message == host::msg::kKillFocus) {
        OnCommand(id, 0x200);
    }
    return host::callWindowProc(m_EditProc, window, message, wParam, lParam);
}

// Sends the field's content to the game together with the control's user value. The caller must
// have checked that there is a link.
void CDebugMonitor::SendEditText(DebugControl& control) {
    DebugEventRecord event;
    event.kind = kDebugTextEntered;
    event.id = control.record.id;
    event.textLimit = control.record.textLimit;
    event.userValue = control.record.userValue;
    if (control.window) {
        // Read from the window, since what was typed is not in windowText yet.
        control.windowText = host::windowTitle(*control.window);
    }
    // Only the sent copy is cut: with a limit of 4, "abcdef" goes out as "abcd" while windowText
    // keeps all six characters.
    event.text = control.windowText.substr(0, control.record.textLimit);
    const std::vector<uint8_t> bytes = EncodeEventRecord(event);
    m_pLink->Send(bytes.data(), bytes.size());
}

// Turns the window's notifications into events for the game. A button reports code 0, an edit
// field notes the focus when it gains it and sends its text when it loses it.
void CDebugMonitor::OnCommand(uint16_t id, uint16_t code) {
    if (!m_bActive || !m_pLink) {
        return;
    }
    DebugControl* control = FindControl(id);
    if (!control) {
        return;
    }
    if (control->record.kind == kDebugButton && code == 0) {
        DebugEventRecord event;
        event.kind = kDebugButtonPressed;
        event.id = id;
        event.userValue = control->record.userValue;
        const std::vector<uint8_t> bytes = EncodeEventRecord(event);
        m_pLink->Send(bytes.data(), bytes.size());
    } else if (control->record.kind == kDebugEdit && code == 0x100) {
        m_nFocusId = id;
    } else if (control->record.kind == kDebugEdit && code == 0x200) {
        SendEditText(*control);
    }
}

// Returns a colour, not a brush, and 0 while inactive. A black background is 0 as well, so the
// transparent flag is what tells a caller that the control has a colour of its own.
uint32_t CDebugMonitor::OnCtlColor(uint16_t id, uint32_t* textColour, bool* transparent) {
    if (!m_bActive) {
        return 0;
    }
    if (const DebugControl* control = FindControl(id)) {
        if ((control->record.flags & kDebugHasTextColour) && textColour) {
            *textColour = control->record.textColour;
        }
        if (control->record.flags & kDebugHasBackColour) {
            if (transparent) {
                *transparent = true;
            }
            return control->brush;
        }
    }
    return kWhiteBrush;
}

intptr_t CDebugMonitor::OnCtlColorMessage(host::DeviceContext& dc, const host::Window& window) {
    if (!m_bActive) {
        return 0;
    }
    // Searched by window and not by id, because labels are created without a control id.
    const auto found = std::find_if(m_Controls.begin(), m_Controls.end(),
                                    [&](const auto& c) { return c->window == &window; });
    uint32_t textColour = 0;
    bool transparent = false;
    const uint32_t colour =
        found != m_Controls.end() ? OnCtlColor((*found)->record.id, &textColour, &transparent) : kWhiteBrush;
    if (found != m_Controls.end() && ((*found)->record.flags & kDebugHasTextColour)) {
        host::setTextColor(dc, textColour);
    }
    // The flag is only set for a control that was found, so the iterator can be dereferenced here.
    if (transparent) {
        DebugControl& control = **found;
        host::setBkMode(dc, host::BkMode::Transparent);
        if (!control.solid) {
            control.solid = SolidBrush(dc, colour);
        }
        // The brush stays owned by the control; the caller gets a plain pointer and must not free
        // it.
        return reinterpret_cast<intptr_t>(control.solid.get());
    }
    if (!m_WhiteBrush) {
        m_WhiteBrush = SolidBrush(dc, kWhiteBrush);
    }
    return reinterpret_cast<intptr_t>(m_WhiteBrush.get());
}

void CDebugMonitor::OnEditEnter(uint16_t id) {
    // With Enter the field counts as finished, so texts from the game are taken again even if the
    // caret is still in it.
    m_nFocusId = -1;
    if (DebugControl* control = FindControl(id); control && m_pLink) {
        SendEditText(*control);
    }
}

void CDebugMonitor::OnEditClick(uint16_t id) {
    m_nFocusId = id;
}

// Changes only the window's text, cut to the limit. The record keeps the text last sent by the
// game, against which the next one is compared.
void CDebugMonitor::SetWindowText(uint16_t id, const std::string& text) {
    if (DebugControl* control = FindControl(id)) {
        control->windowText = text.substr(0, control->record.textLimit);
        if (control->window) {
            host::setWindowTitle(*control->window, control->windowText);
        }
    }
}

// Works from the canvas positions in the records each time and not from the previous window
// positions, so repeated scrolling adds up no error.
void CDebugMonitor::Reposition() {
    for (auto& control : m_Controls) {
        control->windowX = control->record.x - m_nScrollX;
        control->windowY = control->record.y - m_nScrollY;
        SyncWindow(*control);
    }
}

void CDebugMonitor::ScrollLineUp() {
    m_nScrollY = std::max(0, m_nScrollY - 1);
    Reposition();
}

void CDebugMonitor::ScrollLineLeft() {
    m_nScrollX = std::max(0, m_nScrollX - 1);
    Reposition();
}

void CDebugMonitor::ScrollLineDown() {
    // The last position is the one at which the lower edge of the view meets that of the canvas.
    if (m_nScrollY < kDebugCanvasHeight - m_ViewHeight) {
        ++m_nScrollY;
    }
    Reposition();
}

void CDebugMonitor::ScrollLineRight() {
    if (m_nScrollX < kDebugCanvasWidth - m_ViewWidth) {
        ++m_nScrollX;
    }
    Reposition();
}

void CDebugMonitor::ScrollPageUp() {
    m_nScrollY = std::max(0, m_nScrollY - m_ViewHeight);
    Reposition();
}

void CDebugMonitor::ScrollPageLeft() {
    m_nScrollX = std::max(0, m_nScrollX - m_ViewWidth);
    Reposition();
}

void CDebugMonitor::ScrollPageDown() {
    // The lower bound is applied last: if the view is taller than the canvas, the inner result is
    // negative and becomes 0. On a canvas of 1000 with a view of 400, a page down from 500 stops
    // at 600.
    m_nScrollY = std::max(0, std::min(m_nScrollY + m_ViewHeight, kDebugCanvasHeight - m_ViewHeight));
    Reposition();
}

void CDebugMonitor::ScrollPageRight() {
    m_nScrollX = std::max(0, std::min(m_nScrollX + m_ViewWidth, kDebugCanvasWidth - m_ViewWidth));
    Reposition();
}

// Takes the position as given, without the limits that the line and page steps apply.
void CDebugMonitor::ScrollToY(int y) {
    m_nScrollY = y;
    Reposition();
}

void CDebugMonitor::ScrollToX(int x) {
    m_nScrollX = x;
    Reposition();
}

void CDebugMonitor::OnLost() {
    // Inactive while the controls are destroyed, so a focus message sent by a vanishing edit field
    // is ignored in OnCommand.
    m_bActive = 0;
    SetCaption("Debug Monitor [Disconnected]");
    DestroyControls();
    // The lost link is replaced by a new one with the same settings, ready for the next game to
    // connect.
    CreateLink();
    if (!m_pLink->ListenOn()) {
        m_pLink.reset();
    }
    m_bActive = 1;
}
