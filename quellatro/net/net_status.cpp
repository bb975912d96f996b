// The session's status messages: a code any part of the session sets, the poll that turns it
// into a message, and the two forms a message takes: a modeless dialog (templates 120 and 121)
// before the game runs or while the program is minimised, an in-game message box otherwise.
// Also the "Waiting for" box of the start handshake and the answers of both forms.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/random.h"
#include "host/controls.h"
#include "host/log.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/window_manager.h"

namespace {

// Takes a status code through one poll to a notice and back to an answer: PollStatus closes the
// old form, picks the text, and ShowStatusMessage opens a host dialog or an in-game box. Answers
// come back through StatusDialogProc or Notify, which may leave the session. The start handshake
// shares the one box record, m_StatusBoxIndex with m_pStatusBox, so a notice displaces the waiting
// box and a later poll with code 1 opens it again. m_StartPhase says which wait is running: 1 for
// loaded, 3 for ready, moving on to 2 and 4 when nobody is missing.
constexpr int32_t kStatusText = 1031;
constexpr int32_t kGameScreenType = 13;
constexpr int32_t kMessageBoxType = 14;
// The button sets of the in-game box: OK (answer 4), OK and Disconnect (4, 6), Disconnect (6).
constexpr int32_t kOkOnly = 0;
constexpr int32_t kOkDisconnect = 9001;
constexpr int32_t kDisconnectOnly = 9002;
constexpr int32_t kAnswerOk = 4;
constexpr int32_t kAnswerDisconnect = 6;
// The application state from which the full-screen game is shown.
constexpr int32_t kGameState = 10;

// Item ids are what StatusDialogProc answers to: 1 is OK, 2 is Disconnect. Item 2 exists only in
// the two-button template, so its text may be set only when that one was chosen.
const host::DialogDesc& StatusTemplate(bool twoButtons) {
    static const host::DialogDesc both = [] {
        host::DialogDesc t;
        t.width = 144;
        t.height = 76;
        t.items = {{1, host::DialogItemKind::DefaultPushButton, "OK", {15, 55, 15 + 50, 55 + 14}},
                   {2, host::DialogItemKind::PushButton, "Disconnect", {79, 55, 79 + 50, 55 + 14}},
                   {kStatusText, host::DialogItemKind::Static, "", {7, 7, 7 + 130, 7 + 36}}};
        return t;
    }();
    static const host::DialogDesc one = [] {
        host::DialogDesc t;
        t.width = 151;
        t.height = 79;
        t.items = {{1, host::DialogItemKind::DefaultPushButton, "OK", {50, 58, 50 + 50, 58 + 14}},
                   {kStatusText, host::DialogItemKind::Static, "", {7, 7, 7 + 130, 7 + 36}}};
        return t;
    }();
    return twoButtons ? both : one;
}

// The one session the status dialogs' procedure works for.
CNetSession* g_pStatusSession = nullptr;

struct StatusText {
    int32_t code;
    const char* text;
    int32_t buttons;
};
// PollStatus finds codes 5 to 8 by searching, but takes code 9 by position as entry 4. Keep that
// entry fifth when adding or reordering rows.
constexpr StatusText kStatusTexts[] = {
    {5, "All players have disconnected.", kOkOnly},
    {6, "You are the new network host.", kOkDisconnect},
    {7, "Session lost. Modem line may have dropped.", kOkOnly},
    {8, "Saved games are not the same.", kOkOnly},
    {9, "Irrecoverable synchronization error. You have been disconnected.", kOkOnly},
};

bool GameScreenOpen() { return IsWindowTypeOpen(kGameScreenType) != 0; }

}  // namespace

bool StatusDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case host::msg::kInitDialog: {
            const host::Point screen = host::screenSize();
            const host::Rect r = host::windowRect(dialog);
            // Centres the dialog: 240 wide on a screen of 640 gives x = (640 - 240) / 2 = 200.
            host::placeDialog(dialog, host::Point{(screen.x - r.width()) / 2, (screen.y - r.height()) / 2}, true);
            return true;
        }
        case host::msg::kCommand: {
            // The control's id is in the low 16 bits of wParam; the rest is masked off before
            // comparing.
            const uint32_t id = wParam & 0xFFFF;
            CNetSession* session = g_pStatusSession;
            if ((id != 1 && id != 2) || !session) return true;
            if (id == 2) session->LeaveSession();
            session->CloseStatusBox();
            host::destroyDialog(&dialog);
            // Only the address is compared, as the dialog is already destroyed. The handle is
            // cleared only if it still names this dialog, so a different one recorded there is
            // kept.
            if (session->m_hStatusDialog == &dialog) session->m_hStatusDialog = nullptr;
            // Drops a pending close request, which would make the next poll replace its status
            // code with 1.
            session->m_bCloseStatusBox = 0;
            return true;
        }
        default:
            return false;
    }
}

void CNetSession::CloseStatusBox() {
    // An index alone does not prove the window is still ours: it is destroyed only if the window
    // now there is the recorded box. The record is reset either way, so calling this with no box
    // open does nothing more.
    if (m_StatusBoxIndex >= 0 && GetWindowAt(m_StatusBoxIndex) == m_pStatusBox && m_pStatusBox)
        DestroyWindowAt(m_StatusBoxIndex);
    m_StatusBoxIndex = -1;
    m_pStatusBox = nullptr;
}

// Leaves m_bCloseStatusBox as it is; CloseStatusDialogs also withdraws the pending request.
void CNetSession::CloseStatusForms() {
    CloseStatusBox();
    if (m_hStatusDialog) {
        if (host::isDialog(m_hStatusDialog)) host::destroyDialog(m_hStatusDialog);
        m_hStatusDialog = nullptr;
    }
}

void CNetSession::CloseStatusDialogs() {
    CloseStatusForms();
    m_bCloseStatusBox = 0;
}

// Closes nothing itself. The next PollStatus turns the flag into code 1, closes both forms and
// reopens the waiting box if a wait still runs.
void CNetSession::RequestStatusRefresh() { m_bCloseStatusBox = 1; }

// The text is a placeholder until RefreshWait fills in the names. If no box can be made, the
// record stays empty and RefreshWait still checks the players without showing them.
void CNetSession::OpenWaitingBox() {
    CloseStatusBox();
    const int index = CreateGameWindow(nullptr, kMessageBoxType, 0, 0, 120, 0, -1);
    auto* box = index >= 0 ? dynamic_cast<CMessageBox*>(GetWindowAt(index)) : nullptr;
    if (!box) return;
    m_StatusBoxIndex = index;
    m_pStatusBox = box;
    box->SetModalMessage("Waiting for ", nullptr, kDisconnectOnly, this);
}

void CNetSession::PollStatus() {
    // 1. Once the full-screen game shows again, the dialogs give way to in-game boxes.
    // The dialog was drawn on the game's screen, which redraws only what changes: its area is
    // given back to the screens.
    if (!m_bProgramMinimised && GetAppState() >= kGameState && m_hStatusDialog) {
        if (host::isDialog(m_hStatusDialog)) {
            // The rectangle must be read before the dialog is destroyed, since RestoreScreenArea
            // needs it afterwards.
            const host::Rect under = host::windowRect(*m_hStatusDialog);
            host::destroyDialog(m_hStatusDialog);
            RestoreScreenArea(under);
        }
        m_hStatusDialog = nullptr;
    }
    // 2, 3.
    if (m_bCloseStatusBox) m_StatusCode = 1;
    ReleaseIfRequested();
    // 4.
    const int32_t code = m_StatusCode;
    switch (code) {
        case 1:
            CloseStatusForms();
            // Cleared before the refresh below, which sets it again if nobody is missing any more.
            // The next poll then sees phase 2 or 4, closes the box and does not reopen it.
            m_bCloseStatusBox = 0;
            m_StatusCode = 0;
            // A wait of the start handshake that still goes on shows its box again.
            if (!m_bProgramMinimised && GameScreenOpen()) {
                if (m_StartPhase == 3) {
                    OpenWaitingBox();
                    RefreshReadyWait();
                } else if (m_StartPhase == 1) {
                    OpenWaitingBox();
                    RefreshLoadedWait();
                }
            }
            return;
        case 2:
        case 3: {
            CloseStatusForms();
            m_bCloseStatusBox = 0;
            const std::string name = m_StatusSlot >= 0 && m_StatusSlot < 4 ? m_Slots[m_StatusSlot].m_Name : "";
            // Peers choose their names: the text is bounded whatever they sent.
            char text[100];
            // At most 13 characters of name and 24 of text, 38 bytes with the terminator. A slot
            // out of range gives an empty name.
            std::snprintf(text, sizeof text, code == 2 ? "%.13s has paused the game." : "%.13s has minimized the game.",
                          name.c_str());
            ShowStatusMessage(text, kOkDisconnect);
            break;
        }
        case 4:
            CloseStatusForms();
            m_bCloseStatusBox = 0;
            ShowPlayerLeft();
            break;
        case 9:
            CloseStatusDialogs();
            ShowStatusMessage(kStatusTexts[4].text, kOkOnly);
            break;
        default:
            // A code without an entry, 0 among them, leaves the open form alone.
            for (const StatusText& t : kStatusTexts)
                if (t.code == code) {
                    CloseStatusForms();
                    m_bCloseStatusBox = 0;
                    ShowStatusMessage(t.text, t.buttons);
                }
            break;
    }
    // Message codes are shown once: with the code cleared, the next poll leaves the notice
    // standing until it is answered or replaced.
    if (code >= 2 && code <= 9) m_StatusCode = 0;
}

// Does not close an earlier form; PollStatus does that first, or its handle or index would be
// overwritten here.
void CNetSession::ShowStatusMessage(const char* text, int32_t buttons) {
    const bool dialog = m_bProgramMinimised || GetAppState() < kGameState;
    HOST_LOG("net", Info, "status %s (%s): %s", dialog ? "dialog" : "box",
             buttons == kOkOnly ? "OK" : buttons == kOkDisconnect ? "OK, Disconnect" : "Disconnect", text);
    if (dialog) {
        g_pStatusSession = this;
        host::Window* owner = g_hMainWindow ? g_hMainWindow : host::mainWindow();
        // Any button set other than OK alone gets the two-button template, as the dialogs have no
        // form with Disconnect only.
        m_hStatusDialog = host::createDialog(owner, StatusTemplate(buttons != 0), StatusDialogProc);
        host::setDialogItemText(m_hStatusDialog, 1, "OK");
        if (buttons != 0) host::setDialogItemText(m_hStatusDialog, 2, "Disconnect");
        host::setDialogItemText(m_hStatusDialog, kStatusText, text);
        host::setWindowTitle(*m_hStatusDialog, "Quellatro Multiplayer Message");
        host::invalidateRect(*m_hStatusDialog, nullptr, true);
        return;
    }
    const int index = CreateGameWindow(nullptr, kMessageBoxType, 0, 0, 240, 0, -1);
    auto* box = index >= 0 ? dynamic_cast<CMessageBox*>(GetWindowAt(index)) : nullptr;
    if (!box) return;
    m_StatusBoxIndex = index;
    m_pStatusBox = box;
    // Phases 1 and 3 are the handshake's waits, whose own box is modal too.
    if (m_StartPhase == 1 || m_StartPhase == 3)
        box->SetModalMessage(text, nullptr, buttons, this);
    else
        box->SetMessage(text, nullptr, buttons, this);
    box->CentreOnScreen();
}

void CNetSession::ShowPlayerLeft() {
    if (m_StatusSlot < 0 || m_StatusSlot > 3) return;
    PlayerSlot& slot = m_Slots[m_StatusSlot];
    if (slot.m_Name.empty()) return;
    char text[100];
    std::snprintf(text, sizeof text, "%.13s has disconnected.", slot.m_Name.c_str());
    // The empty name marks the departure as announced: a second code 4 for the same slot returns
    // above without a message. The text must be built first.
    slot.m_Name.clear();
    int32_t buttons = kOkDisconnect;
    // Alone in a game the session is over. A lobby that waits for its players stays open: a
    // peer that joins and leaves again would otherwise close the host's session.
    if (CountPlayers() <= 1 && m_bGameStartReceived) {
        // strncat's bound excludes the terminator, hence the - 1. With a 13-character name the
        // text is 31 long, leaving room for 68; the addition takes 24.
        std::strncat(text, " You're on your own now.", sizeof text - std::strlen(text) - 1);
        {
            // The inner block releases the world lock before the message is opened.
            host::CriticalSectionLock world(WorldLock);
            LeaveSession();
        }
        // The session has been left, so there is nothing to disconnect from.
        buttons = kOkOnly;
    }
    ShowStatusMessage(text, buttons);
}

int32_t CNetSession::Notify(int32_t event, void* object, int32_t value) {
    // The sender passes its window index in the pointer argument; it is never dereferenced.
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(object));
    if (event == 1 && m_StatusBoxIndex >= 0 && index == m_StatusBoxIndex) {
        m_StatusBoxIndex = -1;
        m_pStatusBox = nullptr;
    }
    // The chat window reports its closing or an answer: either way it is gone.
    if ((event == 1 || event == 7) && m_ChatWindowIndex >= 0 && index == m_ChatWindowIndex) {
        m_ChatWindowIndex = -1;
        m_bChatOpen = 0;
    }
    if (event == 7 && m_StatusBoxIndex >= 0 && index == m_StatusBoxIndex) {
        if (g_pInput) g_pInput->ClearTypedChars();
        if (value == kAnswerOk) {
            // During a wait, OK only dismisses the notice: the next poll runs code 1 and brings
            // the waiting box back.
            m_bCloseStatusBox = 1;
            // With no pointer recorded, CloseStatusBox only resets the index and destroys no
            // window.
            m_pStatusBox = nullptr;
        } else if (value == kAnswerDisconnect || value == 1) {
            m_bCloseStatusBox = 1;
            // Id 0 marks an empty slot, so an unknown own id is not looked up.
            const int own = GetOwnPlayerId() ? FindSlot(GetOwnPlayerId()) : -1;
            // A player who has already said ready gets the same dispatch 8 and phase 4 that
            // RefreshWait gives when everyone is ready, so leaving here does not hold up the game
            // screen.
            if (own >= 0 && m_Slots[own].m_Ready) {
                const int screen = FindWindowOfType(kGameScreenType, GetWindowLayer());
                if (CWindow* w = screen >= 0 ? GetWindowAt(screen) : nullptr) w->Dispatch(8, nullptr, 0);
                m_StartPhase = 4;
            }
            LeaveSession();
        }
    }
    return 1;
}

// The start handshake's waits ------------------------------------------------------------

int CNetSession::WaitFor(bool ready) {
    CloseStatusDialogs();
    OpenWaitingBox();
    const int own = GetOwnPlayerId() ? FindSlot(GetOwnPlayerId()) : -1;
    if (own >= 0) {
        uint32_t& flag = ready ? m_Slots[own].m_Ready : m_Slots[own].m_Loaded;
        const bool was = flag != 0;
        flag = 1;
        (ready ? m_bReadySaid : m_bLoadedSaid) = 1;
        // Announced only when the flag goes from 0 to 1, so repeated calls send nothing more. The
        // host's slot table carries both flags; the other players tell the host by message.
        if (!was) {
            if (m_bHost) {
                BroadcastSlotTable();
            } else if (ready) {
                auto m = netmsg::Word(netmsg::kReady, static_cast<uint32_t>(GameRandomPeek()));
                SendToHost(netmsg::kReady, m.data(), static_cast<uint32_t>(m.size()));
            } else {
                SendToHost(netmsg::kLoaded, nullptr, netmsg::kHeader);
            }
        }
    }
    // Returns 1 if nobody is missing, else 0, and later refreshes finish the wait.
    return RefreshWait(ready, true);
}

int CNetSession::WaitForReady() { return WaitFor(true); }
int CNetSession::WaitForLoaded() { return WaitFor(false); }

int CNetSession::RefreshWait(bool ready, bool announce) {
    // Without the game screen the wait cannot complete, even if every flag is set, because its end
    // is dispatched to that screen.
    if (!GameScreenOpen()) return 0;
    // Names are bounded by the field they came from: four always fit.
    std::string text = "Waiting for\n";
    int listed = 0;
    for (const PlayerSlot& s : m_Slots) {
        // Empty slots are skipped, so only connected players can hold up the start.
        if (!s.m_Id || (ready ? s.m_Ready : s.m_Loaded)) continue;
        text += "\n" + s.m_Name.substr(0, 13);
        ++listed;
    }
    if (m_pStatusBox && m_StatusBoxIndex >= 0 && listed > 0) {
        m_pStatusBox->SetMessage(text.c_str(), nullptr, kDisconnectOnly, this);
        m_pStatusBox->CentreOnScreen();
    }
    if (announce && listed > 0) {
        // Cuts the 13-character heading, so "Waiting for\n\nAnn\nBob" is logged as "Ann,Bob".
        // Since someone is listed, the text is at least that long.
        std::string names = text.substr(std::strlen("Waiting for\n\n"));
        std::replace(names.begin(), names.end(), '\n', ',');
        HOST_LOG("net", Info, "%s wait box: Waiting for %s", ready ? "ready" : "loaded", names.c_str());
    }
    if (listed > 0) return 0;
    m_bCloseStatusBox = 1;
    const int screen = FindWindowOfType(kGameScreenType, GetWindowLayer());
    if (CWindow* w = screen >= 0 ? GetWindowAt(screen) : nullptr) w->Dispatch(ready ? 8 : 21, nullptr, 0);
    // Set after the dispatch, so the screen's handler still sees phase 1 or 3. Phase 2 makes
    // StepStartPhase begin the ready wait; 4 ends the waiting.
    m_StartPhase = ready ? 4 : 2;
    return 1;
}

int CNetSession::RefreshReadyWait() { return RefreshWait(true); }
int CNetSession::RefreshLoadedWait() { return RefreshWait(false); }

// Does nothing outside phases 1 and 3, so it may be called at any point of the handshake.
void CNetSession::RefreshStartWaits() {
    if (m_StartPhase == 3) RefreshReadyWait();
    if (m_StartPhase == 1) RefreshLoadedWait();
}
