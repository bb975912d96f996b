// The chat between the players of a network game: its history, the function keys that choose
// the recipient, sending and receiving message 28, and the dialog it is before the game runs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/controls.h"
#include "host/log.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/chat_window.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/window_manager.h"

namespace {

// This code keeps a wrapped history of chat lines and shows it either in a host dialog, before the
// game runs or while the program is minimised, or in a game window. Typed text goes from the
// dialog through the filter to SendChat, which adds it to the local history and sends it; received
// text enters at OnChatText, and both meet in AddChatMessage. OpenChat only requests the game
// window, and UpdateChat creates it later. InitChat has to run before the dialog is used, because
// the dialog procedure finds its session through a global pointer.
constexpr int32_t kChatList = 1034, kChatEdit = 1035, kChatSend = 1036;
constexpr int32_t kLabelF9 = 1037, kLabelF10 = 1038, kLabelF11 = 1039, kLabelSendTo = 1041;
constexpr int32_t kChatWindowType = 20;
constexpr int32_t kGameState = 10;
constexpr int32_t kLineWidth = 32;
// Scan codes of F9 to F12.
constexpr int kFunctionKeys[4] = {0x43, 0x44, 0x57, 0x58};

// Set with the chat state: the dialog procedure finds the session through it.
CNetSession* g_pChatSession = nullptr;
// Held while any of F9-F12 is down, so that holding a key counts once.
uint8_t g_ChatKeyLatch = 0;

const host::DialogDesc& ChatTemplate() {
    static const host::DialogDesc t = [] {
        host::DialogDesc d;
        d.width = 181;
        d.height = 178;
        // The captions of the four labels are placeholders: OpenChat calls UpdateChatRecipients
        // right after creating the dialog, and that replaces them with the F9 to F11 names and the
        // current recipient.
        d.items = {
            {kLabelF9, host::DialogItemKind::Static, "F1 -", {13, 14, 13 + 85, 14 + 8}},
            {kLabelF10, host::DialogItemKind::Static, "F2 -", {13, 27, 13 + 87, 27 + 8}},
            {kLabelF11, host::DialogItemKind::Static, "F3 -", {104, 14, 104 + 63, 14 + 8}},
            {kLabelSendTo, host::DialogItemKind::Static, "Send to", {13, 41, 13 + 126, 41 + 8}},
            {kChatEdit,
             host::DialogItemKind::Edit,
             "",
             {13, 54, 13 + 156, 54 + 14},
             host::style::kEsAutoHScroll},
            {kChatList, host::DialogItemKind::ListBox, "", {13, 78, 13 + 156, 78 + 75}},
            {kChatSend, host::DialogItemKind::DefaultPushButton, "Send", {13, 154, 13 + 156, 154 + 14}}};
        return d;
    }();
    return t;
}

bool IsChatCharacter(unsigned char c) {
    if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    // The test for 0 is needed because strchr also finds the terminator of the list.
    return std::strchr("!\"$%&?().", c) != nullptr && c != 0;
}

}  // namespace

// Filters in place and returns the new length. The write position never passes the read position,
// so no second buffer is needed: "Hi, Bob!" loses its comma and returns 7.
int32_t FilterChatText(char* text) {
    if (!text) return 0;
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (IsChatCharacter(static_cast<unsigned char>(*in))) *out++ = *in;
    *out = 0;
    return static_cast<int32_t>(out - text);
}

bool ChatDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    CNetSession* session = g_pChatSession;
    switch (message) {
        case host::msg::kClose:
            if (!session) return false;
            // With no dialog, the close message concerns the game window; an index of -1 means
            // there is none.
            if (!session->m_hChatDialog) {
                if (session->m_ChatWindowIndex >= 0) DestroyWindowAt(session->m_ChatWindowIndex);
                session->m_ChatWindowIndex = -1;
            } else {
                host::destroyDialog(session->m_hChatDialog);
                session->m_hChatDialog = nullptr;
            }
            session->m_bChatOpen = 0;
            return false;
        case host::msg::kInitDialog: {
            const host::Point screen = host::screenSize();
            const host::Rect r = host::windowRect(dialog);
            host::placeDialog(dialog, host::Point{(screen.x - r.width()) / 2, (screen.y - r.height()) / 2},
                              true);
            host::sendDialogItemMessage(&dialog, kChatEdit, host::msg::kEmLimitText, kLineWidth, 0);
            if (host::Window* edit = host::dialogItem(&dialog, kChatEdit)) host::setFocus(edit);
            // The focus is placed: true would hand it to the Send button.
            return false;
        }
        case host::msg::kCommand: {
            // The low 16 bits of wParam carry the control's number and the high bits a
            // notification code, so they are masked off before the comparison.
            if ((wParam & 0xFFFF) != kChatSend || !session) return true;
            std::string text = host::dialogItemText(&dialog, kChatEdit);
            if (text.empty()) return true;
            text.resize(std::min<size_t>(text.size(), kLineWidth));
            // The filter may end the text earlier than the string's size says. Passing c_str()
            // below makes the new terminator count.
            FilterChatText(text.data());
            session->SendChatToRecipient(text.c_str());
            host::setDialogItemText(&dialog, kChatEdit, "");
            return true;
        }
        default:
            return false;
    }
}

void CNetSession::InitChat() {
    g_pChatSession = this;
    g_ChatKeyLatch = 0;
}

void CNetSession::FreeChat() {
    // The handle may outlast its dialog, so it is checked before it is destroyed.
    if (m_hChatDialog && host::isDialog(m_hChatDialog)) host::destroyDialog(m_hChatDialog);
    m_hChatDialog = nullptr;
    for (std::string& line : m_ChatHistory) line.clear();
    m_nChatLines = 0;
    m_LastChatText.reset();
    // Another session may have called InitChat since; its pointer must survive this one's end.
    if (g_pChatSession == this) g_pChatSession = nullptr;
}

void CNetSession::EnableChat(int flag) {
    if (flag) {
        m_bChatOn = 1;
        // Lines that came in while chat was off are already in the history; the flag only
        // remembers that they have not been shown.
        if (m_bChatWaiting) {
            OpenChat();
            m_bChatWaiting = 0;
        }
        return;
    }
    if (!m_bChatOn) return;
    CloseChat();
    m_bChatOn = 0;
}

// Closes whichever form is up but keeps the history, so a dialog opened later lists the old lines
// again.
void CNetSession::CloseChat() {
    if (m_hChatDialog) {
        if (host::isDialog(m_hChatDialog)) host::destroyDialog(m_hChatDialog);
        m_hChatDialog = nullptr;
    }
    if (m_ChatWindowIndex >= 0) {
        DestroyWindowAt(m_ChatWindowIndex);
        m_ChatWindowIndex = -1;
    }
    // Without this, a request still pending would make the next UpdateChat open the window again.
    m_bChatWindowRequest = 0;
    m_bChatOpen = 0;
}

void CNetSession::OpenChat() {
    if (m_bProgramMinimised || GetAppState() < kGameState) {
        if (!m_hChatDialog) {
            m_hChatDialog = host::createDialog(g_hMainWindow, ChatTemplate(), ChatDialogProc);
            host::setDialogItemText(m_hChatDialog, kChatSend, "Send");
            // Both calls work through m_hChatDialog, so they must follow its assignment.
            FillChatDialog();
            UpdateChatRecipients();
        } else if (host::Window* edit = host::dialogItem(m_hChatDialog, kChatEdit)) {
            host::setFocus(edit);
        }
        m_bChatOpen = 1;
        return;
    }
    // m_bChatOpen stays as it is until UpdateChat makes the window; further calls before then only
    // set the same flag, so they still lead to one window.
    m_bChatWindowRequest = 1;
}

void CNetSession::FillChatDialog() {
    if (!m_hChatDialog) return;
    for (int i = 0; i < m_nChatLines; ++i)
        host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbAddString, 0,
                                    reinterpret_cast<intptr_t>(m_ChatHistory[i].c_str()));
    // Selecting the last row keeps the newest line in view. An empty history is skipped because
    // its last index would be -1.
    if (m_nChatLines > 0)
        host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbSetCurSel, m_nChatLines - 1, 0);
}

// Brings the chat up for one of the function keys and makes `recipient` the one written to.
void CNetSession::RaiseChat(uint32_t recipient, bool choose) {
    if (m_bChatOn) {
        if (m_bChatOpen && m_ChatWindowIndex >= 0) {
            BringWindowToFront(m_ChatWindowIndex);
        } else if (m_bChatOpen && m_hChatDialog) {
            if (host::Window* edit = host::dialogItem(m_hChatDialog, kChatEdit)) host::setFocus(edit);
        } else {
            OpenChat();
        }
    }
    // The recipient changes even while chat is off. Without `choose`, the earlier one is kept.
    if (choose) m_ChatRecipient = recipient;
    UpdateChatRecipients();
}

void CNetSession::UpdateChat() {
    // 1.
    if (m_bChatWindowRequest) {
        m_bChatWindowRequest = 0;
        m_bChatOpen = 1;
        // Creation can fail with a negative index; no listener is set then.
        m_ChatWindowIndex = CreateGameWindow(nullptr, kChatWindowType, 100, 100, 0, 0, -1);
        if (m_ChatWindowIndex >= 0) SetWindowListener(m_ChatWindowIndex, this);
        UpdateChatRecipients();
        m_bChatHistoryChanged = 1;
    }
    // 2.
    if (!IsNetworkGame()) return;
    // 3.
    bool held = false;
    for (int key : kFunctionKeys) held |= KeyStateTable[key] != 0;
    // The latch opens only when all four keys are up, so going from F9 to F10 without a gap does
    // not count as a second press.
    if (!held) g_ChatKeyLatch = 0;
    if (g_ChatKeyLatch) return;
    uint32_t ids[3];
    const char* names[3];
    // UpdateChatRecipients takes its labels from the same list, which is what makes F9 to F11 pick
    // the player shown beside them.
    ListOtherPlayers(ids, names);
    const int players = CountPlayers();
    // 4.-7. At most one key counts a frame, in the order F9 to F12.
    for (int k = 0; k < 4; ++k) {
        if (!KeyStateTable[kFunctionKeys[k]]) continue;
        // The count includes this player: F10 needs a second other player, so at least 3 in all,
        // and F11 needs 4. A key skipped here leaves the latch open, and a later key can still
        // count.
        if ((k == 1 && players <= 2) || (k == 2 && players <= 3)) continue;
        g_ChatKeyLatch = 1;
        // F12 chooses recipient 0, which stands for everyone. F9 with nobody listed still raises
        // the chat but leaves the recipient alone.
        if (k == 3)
            RaiseChat(0, true);
        else
            RaiseChat(ids[k], ids[k] != 0);
        return;
    }
}

void CNetSession::SendChat(uint32_t recipient, const char* text) {
    std::vector<uint8_t> m = netmsg::Chat(text ? text : "");
    // The player's own line goes straight to the history and not through OnChatText, so it neither
    // counts as a repeat nor changes the text that the next received message is compared with.
    AddChatMessage(GetOwnPlayerId(), text ? text : "");
    if (recipient)
        SendToPlayer(recipient, netmsg::kChat, m.data(), static_cast<uint32_t>(m.size()));
    else
        SendToAll(netmsg::kChat, m.data(), static_cast<uint32_t>(m.size()));
}

void CNetSession::SendChatToRecipient(const char* text) {
    SendChat(m_ChatRecipient, text);
}

// Takes a received message; `text` must not be null, as it is compared directly. The chat is
// brought up before the repeat check, so even a message that is then dropped opens it or moves the
// focus.
void CNetSession::OnChatText(uint32_t sender, const char* text) {
    // 1.
    if (!m_bChatOn)
        m_bChatWaiting = 1;
    else if (m_bChatOpen && m_hChatDialog) {
        if (host::Window* edit = host::dialogItem(m_hChatDialog, kChatEdit)) host::setFocus(edit);
    } else if (!m_bChatOpen) {
        OpenChat();
    }
    // 2. The same text twice in a row shows once, whoever sent it.
    if (m_LastChatText && *m_LastChatText == text) return;
    m_LastChatText = text;
    AddChatMessage(sender, text);
}

void CNetSession::AddChatMessage(uint32_t sender, const char* text) {
    // 1.
    const int slot = sender ? FindSlot(sender) : -1;
    // The name comes from the sender's slot, so text from sender 0 or from someone without a slot
    // is not kept.
    if (slot < 0) return;
    // 2.
    const std::string line = "<" + m_Slots[slot].m_Name + "> " + (text ? text : "");
    HOST_LOG("net", Info, "chat %s", line.c_str());
    // 3. Pieces of at most 32 characters, each ending after its last blank.
    const char* s = line.c_str();
    int32_t start = 0;
    const int32_t length = static_cast<int32_t>(line.size());
    while (start < length) {
        int32_t end = start;
        // The fallback cuts at 32 characters, and the test against `start` guarantees progress,
        // without which the loop would never end. If no break is found, 70 characters give pieces
        // of 32, 32 and 6.
        if (!FindWordBreak(s, kLineWidth, start, &end) || end <= start)
            end = std::min(length, start + kLineWidth);
        AddChatLine(line.substr(start, end - start).c_str());
        start = end;
    }
    // 4.
    m_bChatHistoryChanged = 1;
}

void CNetSession::AddChatLine(const char* line) {
    if (m_nChatLines < kChatLines) {
        m_ChatHistory[m_nChatLines] = line;
        // The increment takes effect before ShowChatLine runs, so a dialog opened inside that call
        // already counts the new line and lists it.
        ShowChatLine(m_nChatLines++, 0);
        return;
    }
    // With the history full, the rotation moves the oldest line to the last slot, where the new
    // one overwrites it.
    std::rotate(std::begin(m_ChatHistory), std::begin(m_ChatHistory) + 1, std::end(m_ChatHistory));
    m_ChatHistory[kChatLines - 1] = line;
    ShowChatLine(kChatLines - 1, 1);
}

void CNetSession::ShowChatLine(int index, int scrolled) {
    if (!m_bChatOn) {
        m_bChatWaiting = 1;
        return;
    }
    if (!m_bChatOpen) {
        // A dialog opened here lists the whole history, this line included.
        OpenChat();
        return;
    }
    // The game window has no list box to feed; for it AddChatMessage sets m_bChatHistoryChanged
    // once the whole message is stored.
    if (!m_hChatDialog) return;
    // Dropping the top row mirrors the rotation in AddChatLine, so row i of the list still matches
    // m_ChatHistory[i].
    if (scrolled) host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbDeleteString, 0, 0);
    host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbAddString, 0,
                                reinterpret_cast<intptr_t>(m_ChatHistory[index].c_str()));
    const intptr_t count =
        host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbGetCount, 0, 0);
    host::sendDialogItemMessage(m_hChatDialog, kChatList, host::msg::kLbSetCurSel,
                                static_cast<uintptr_t>(count - 1), 0);
}

// Null means either everyone or a recipient who holds no slot. The pointer refers to the slot's
// own name, so it should be used at once and not stored.
const char* CNetSession::ChatRecipientName() const {
    const int slot = m_ChatRecipient ? FindSlot(m_ChatRecipient) : -1;
    return slot >= 0 ? m_Slots[slot].m_Name.c_str() : nullptr;
}

void CNetSession::UpdateChatRecipients() {
    if (m_hChatDialog) {
        uint32_t ids[3];
        const char* names[3];
        ListOtherPlayers(ids, names);
        char text[96];
        static const char* const kForms[3] = {"F%i  - %s", "F%i - %s", "F%i - %s"};
        static const int32_t kLabels[3] = {kLabelF9, kLabelF10, kLabelF11};
        for (int i = 0; i < 3; ++i) {
            // A place without a player gets an empty label, which also wipes the name of someone
            // who has left.
            if (names[i])
                std::snprintf(text, sizeof text, kForms[i], 9 + i, names[i]);
            else
                text[0] = 0;
            host::setDialogItemText(m_hChatDialog, kLabels[i], text);
        }
        const char* to = ChatRecipientName();
        if (m_ChatRecipient == 0 || !to)
            std::snprintf(text, sizeof text, "Send to all players");
        else
            std::snprintf(text, sizeof text, "Send to %s", to);
        host::setDialogItemText(m_hChatDialog, kLabelSendTo, text);
    }
    // The game window is not written to here; it only gets a flag that its recipients have
    // changed.
    if (m_ChatWindowIndex >= 0) m_bChatRecipientsChanged = 1;
}

// Entries 0 to 2 describe the players behind F9 to F11 and entry 3 the current recipient, so both
// arrays need room for four.
void CNetSession::GetChatLabelColours(const char* names[4], int32_t colours[4]) const {
    uint32_t ids[3];
    ListOtherPlayers(ids, names);
    for (int i = 0; i < 3; ++i) {
        const int slot = ids[i] ? FindSlot(ids[i]) : -1;
        // Slot colours 1 to 4 become indices 0 to 3, so colour 3 gives 2; an empty place or a
        // colour outside that range gives -1.
        colours[i] = slot >= 0 && m_Slots[slot].m_Colour >= 1 && m_Slots[slot].m_Colour <= 4
                         ? m_Slots[slot].m_Colour - 1
                         : -1;
    }
    const int slot = m_ChatRecipient ? FindSlot(m_ChatRecipient) : -1;
    // When the message goes to everyone, the name is null and the colour below is -1.
    names[3] = slot >= 0 ? m_Slots[slot].m_Name.c_str() : nullptr;
    colours[3] = slot >= 0 && m_Slots[slot].m_Colour >= 1 && m_Slots[slot].m_Colour <= 4
                     ? m_Slots[slot].m_Colour - 1
                     : -1;
}
