// The session's side of the front end's multiplayer page: the page's controls kept in step
// with the session, the player list, the multiplayer options carried from the host to the
// players (message 30), and the two waiting dialogs of the start: the players' set-ups
// (template 119) and, while the host resumes a saved game, the connections still missing (132).
#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/option_values.h"
#include "host/controls.h"
#include "host/log.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_session.h"
#include "shell/app_main.h"

namespace {

// A name in the player list and the dialogs is the leader's first name as its field holds it.
constexpr size_t kShownName = 13;

// This id and the ones below tie the templates to the code that fills the dialogs, so an item and
// its messages must use the same constant.
constexpr int32_t kWaitingText = 1049;
constexpr int32_t kWaitingList = 1029;
// Both templates give their button this id, which lets WaitingDialogProc serve either dialog
// without knowing which one is open.
constexpr int32_t kDisconnect = 1030;
constexpr int32_t kConnectionsText = 1035;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Each rectangle is written as left, top, left plus width, top plus height: the list box
// starts at (38, 39) and ends at (147, 76).
const host::DialogDesc& WaitingTemplate() {
    static const host::DialogDesc d = [] {
        host::DialogDesc t;
        t.width = 186;
        t.height = 115;
        t.items = {{kWaitingText, host::DialogItemKind::Static, "Waiting for", {48, 17, 48 + 90, 17 + 10}, host::style::kSsCenter},
                   {kWaitingList, host::DialogItemKind::ListBox, "", {38, 39, 38 + 109, 39 + 37}, 0},
                   {kDisconnect, host::DialogItemKind::PushButton, "Disconnect", {67, 89, 67 + 50, 89 + 14}, 0}};
        return t;
    }();
    return d;
}

// The edit control starts empty and is read-only; UpdateConnectionsCount writes the number of
// missing connections into it.
const host::DialogDesc& ConnectionsTemplate() {
    static const host::DialogDesc d = [] {
        host::DialogDesc t;
        t.width = 186;
        t.height = 95;
        t.items = {{kConnectionsText, host::DialogItemKind::Edit, "", {13, 14, 13 + 160, 14 + 37},
                    host::style::kEsMultiLine | host::style::kEsReadOnly},
                   {kDisconnect, host::DialogItemKind::DefaultPushButton, "Disconnect", {67, 68, 67 + 50, 68 + 14}, 0}};
        return t;
    }();
    return d;
}

// The one session the waiting dialogs' procedure works for.
CNetSession* g_pWaitingSession = nullptr;

// Accepts a null control and acts only when the state really changes, so the page can be refreshed
// over and over without touching controls that are already right.
void SetEnabled(host::Window* control, bool enable) {
    if (control && host::isWindowEnabled(*control) != enable) host::enableWindow(*control, enable);
}

// Sends the text only when the control shows something else, for the same reason as SetEnabled. A
// null control is skipped.
void SetText(host::Window* control, const char* text) {
    if (control && host::windowTitle(*control) != text)
        host::sendMessage(*control, host::msg::kSetText, 0, reinterpret_cast<intptr_t>(text));
}

std::string ShownName(const std::string& name) { return name.substr(0, kShownName); }

}  // namespace

// Serves both waiting dialogs. It finds its session through g_pWaitingSession, which the two Show
// functions set before they create the dialog.
bool WaitingDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case host::msg::kInitDialog: {
            const host::Point screen = host::screenSize();
            const host::Rect r = host::windowRect(dialog);
            // Centres the dialog: on a screen 800 wide, a dialog 300 wide gets x = (800 - 300) / 2
            // = 250.
            host::placeDialog(dialog, host::Point{(screen.x - r.width()) / 2, (screen.y - r.height()) / 2}, true);
            return true;
        }
        case host::msg::kCommand:
            // The control's id is in the low 16 bits of wParam; the upper bits are masked off
            // before the comparison.
            if ((wParam & 0xFFFF) == kDisconnect && g_pWaitingSession) {
                CNetSession& session = *g_pWaitingSession;
                session.LeaveSession();
                // The Show functions disable the owner they are given. If that left the main
                // window disabled, it must take input again, since no other step here would enable
                // it.
                if (host::Window* main = host::mainWindow(); main && !host::isWindowEnabled(*main)) host::enableWindow(*main, true);
                host::destroyDialog(&dialog);
                // Poll returns 2 for as long as this pointer is set, so it has to be cleared
                // together with the dialog.
                session.m_hWaitingDialog = nullptr;
            }
            return true;
        default:
            return false;
    }
}

// The page is refreshed twice: first to show the state as it stands, and again at the end because
// the steps between can change the connection, the selected session and the players, on which the
// buttons depend.
void CNetSession::OpenMultiplayerPage() {
    RefreshMultiplayerPage();
    BuildConnectionList();
    // Outside a session the remembered connection is initialised again. In a session, or for entry
    // 1 (the lobby), only the line in the list is selected and the connection is left as it is.
    if (!m_bNetworkGame && m_ConnectionIndex != 1)
        ChooseConnection(m_ConnectionIndex);
    else
        SelectConnectionInList();
    EnumerateSessions();
    RefreshPlayers();
    FillPlayerList();
    RefreshMultiplayerPage();
}

// Does nothing unless page 12 is showing, so session code can call it after a change without
// asking which page is up. It derives every control's state anew from the session's fields.
void CNetSession::RefreshMultiplayerPage() {
    CFrontEnd* fe = g_pFrontEnd;
    if (!fe || fe->Page() != 12) return;
    auto control = [&](int index) { return fe->MultiplayerControlWindow(index); };
    // 1. The session name, when it is not what the field holds.
    if (host::Window* field = control(CFrontEnd::kSessionNameField);
        field && !m_SessionName.empty() && host::windowTitle(*field) != m_SessionName) {
        // The selection is read before the text is replaced, because setting the text loses the
        // caret's place.
        uint32_t start = 0, end = 0;
        host::sendMessage(*field, host::msg::kEmGetSel, reinterpret_cast<uintptr_t>(&start),
                          reinterpret_cast<intptr_t>(&end));
        const std::string shown = m_SessionName.substr(0, 20);
        host::sendMessage(*field, host::msg::kSetText, 0, reinterpret_cast<intptr_t>(shown.c_str()));
        // The caret goes one place before the old selection start: 5 becomes 4, and 0 stays 0.
        // Passing the same position twice selects nothing.
        const intptr_t caret = start > 0 ? static_cast<intptr_t>(start) - 1 : 0;
        host::sendMessage(*field, host::msg::kEmSetSel, static_cast<uintptr_t>(caret), caret);
    }
    static constexpr int kLocked[] = {CFrontEnd::kMultiplayerFirstName, CFrontEnd::kMultiplayerLastName,
                                      CFrontEnd::kMultiplayerNickName,  CFrontEnd::kSessionNameField,
                                      CFrontEnd::kSessionList,          CFrontEnd::kConnectionList,
                                      CFrontEnd::kMultiplayerLoadGame};
    host::Window* join = control(CFrontEnd::kJoinGame);
    // The id is tested first because FindSlot(0) would return the first empty slot instead of -1.
    const int own = GetOwnPlayerId() ? FindSlot(GetOwnPlayerId()) : -1;
    const uint8_t colour = own >= 0 ? m_Slots[own].m_Colour : 0;
    if (m_bNetworkGame) {
        // 2. In a session: the leader and the choice of a session stay as they are.
        for (int c : kLocked) SetEnabled(control(c), false);
        SetEnabled(join, true);
        SetText(join, "Disconnect");
        m_JoinButtonMode = 2;
        SetEnabled(control(CFrontEnd::kCreateGame), false);
        fe->ShowSessionColourButtons();
        // The registry counts colours from 0 and the slots from 1, so blue (3) is stored as 2.
        // Colour 0 means none yet and must not get here, where it would wrap below zero.
        if (colour >= 1 && colour <= 4) RegistryWriteDword(kQuellatroKey, "DEFAULT_COLOUR", colour - 1u);
        fe->DrawGangFlags(240, 40, 1);
    } else {
        // 3. Out of one: joining needs a chosen session and a name, creating a connection and
        // both names.
        for (int c : kLocked) SetEnabled(control(c), true);
        const bool named = fe->Leader().m_FirstName[0] != 0;
        // Joining needs an empty session name and creating needs a filled one, so the two buttons
        // are never enabled together. Typing a name for a new session therefore turns joining off
        // even while a session is selected.
        const bool canJoin = m_pSelectedSession && named && m_SessionName.empty();
        SetEnabled(join, canJoin);
        SetText(join, "Join Session");
        m_JoinButtonMode = canJoin ? 1 : 0;
        SetEnabled(control(CFrontEnd::kCreateGame), m_pConnection && named && !m_SessionName.empty());
        fe->ShowSessionColourButtons();
    }
    // 4. Starting takes a colour and another player.
    SetEnabled(control(CFrontEnd::kMultiplayerStartGame), m_bNetworkGame && colour != 0 && CountPlayers() > 1);
}

void CNetSession::SelectConnectionInList() {
    host::Window* combo = g_pFrontEnd ? g_pFrontEnd->MultiplayerControlWindow(CFrontEnd::kConnectionList) : nullptr;
    if (combo) host::sendMessage(*combo, host::msg::kCbSetCurSel, static_cast<uintptr_t>(m_ConnectionIndex), 0);
}

// Rebuilds the list from the slots in slot order, passing over those without an id or a name. It
// returns 1 even when there is no list to fill.
int CNetSession::FillPlayerList() {
    host::Window* list = g_pFrontEnd ? g_pFrontEnd->MultiplayerControlWindow(CFrontEnd::kPlayerList) : nullptr;
    if (!list) return 1;
    host::sendMessage(*list, host::msg::kLbResetContent, 0, 0);
    static constexpr const char* kColourNames[5] = {"", " (RED)", " (GREEN)", " (BLUE)", " (ORANGE)"};
    std::string shown;
    for (const PlayerSlot& s : m_Slots) {
        if (s.m_Name.empty() || !s.m_Id) continue;
        // A colour above 4 falls back to entry 0, which keeps the index inside the five names. A
        // player "Anna" with colour 2 is shown as "Anna (GREEN)", one with colour 0 as plain
        // "Anna".
        const std::string line = ShownName(s.m_Name) + kColourNames[s.m_Colour <= 4 ? s.m_Colour : 0];
        host::sendMessage(*list, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>(line.c_str()));
        shown += (shown.empty() ? "" : ", ") + line;
    }
    // The list is filled on every refresh; only a change is worth a line.
    static std::string s_Logged;
    if (shown != s_Logged) HOST_LOG("net", Debug, "player list: %s", shown.c_str());
    s_Logged = shown;
    return 1;
}

// The options pass through in a fixed order: limited, copied to the front end, written to the
// option values, and only then shown, because the summary is built from what was written.
void CNetSession::OnMultiplayerOptions(const GameOptions& received) {
    CFrontEnd* fe = g_pFrontEnd;
    if (!fe) return;
    // The host's options come from outside: each value stays inside its range.
    GameOptions options = received;
    ClampGameOptions(options);
    // The index is held to the scenarios this machine has: with 3 of them, a received 9 becomes 2.
    // An empty list gives 0, which also avoids subtracting 1 from a size of 0.
    options.m_ScenarioIndex = static_cast<uint8_t>(
        std::min<size_t>(options.m_ScenarioIndex, fe->MultiplayerScenarios().empty() ? 0 : fe->MultiplayerScenarios().size() - 1));
    fe->MultiplayerOptions() = options;
    // The loop below casts each position to OptionValue, so the order here must be that of the
    // enumeration.
    const uint32_t values[kOptionValueCount] = {
        options.m_GameType, static_cast<uint32_t>(options.m_PowerGoal), static_cast<uint32_t>(options.m_WealthGoal),
        static_cast<uint32_t>(options.m_TerritoryGoal), 0, options.m_Economy, options.m_Opponents,
        static_cast<uint32_t>(options.m_StartingMoney), static_cast<uint32_t>(options.m_StartingHoods),
        static_cast<uint32_t>(options.m_StartingBusinesses)};
    // Every value but the screen resolution, which stays the player's own.
    for (int i = 0; i < kOptionValueCount; ++i)
        if (i != kOptionScreenRes) WriteOptionValue(1, static_cast<OptionValue>(i), values[i]);
    // The scenario index counts only for game type 4; for the others -1 is passed instead.
    fe->SelectMultiplayerScenario(options.m_GameType == 4 ? options.m_ScenarioIndex : -1);
    HOST_LOG("net", Debug, "options from the host: economy %u, opponents %u", static_cast<unsigned>(options.m_Economy),
             static_cast<unsigned>(options.m_Opponents));
    // The summary reads the options back from the registry where a page shows it.
    if (fe->Page() == 12)
        fe->ShowMultiplayerOptionsSummary(64, 366);
    else if (fe->Page() == 13)
        fe->ShowMultiplayerOptionsSummary(64, 78);
}

// Opens the dialog with an empty list; RefreshWaitingDialog puts the names in.
void CNetSession::ShowWaitingDialog(host::Window* owner) {
    g_pWaitingSession = this;
    // One pointer serves both waiting dialogs, so one that is still open is closed before its
    // handle is overwritten.
    if (m_hWaitingDialog) CloseWaitingDialog();
    m_hWaitingDialog = host::createDialog(owner, WaitingTemplate(), WaitingDialogProc);
    // This must follow the closing above, since CloseWaitingDialog enables the main window again.
    if (owner) host::enableWindow(*owner, false);
    host::setDialogItemText(m_hWaitingDialog, kWaitingText, "Waiting for");
    host::setDialogItemText(m_hWaitingDialog, kDisconnect, "Disconnect");
}

// Lists the players whose set-ups are still awaited and, on the host, starts the game once there
// are none. Any call on a host with nobody awaited starts it, so call this only while the set-ups
// are being gathered.
void CNetSession::RefreshWaitingDialog() {
    int listed = 0;
    if (host::isDialog(m_hWaitingDialog)) {
        host::sendDialogItemMessage(m_hWaitingDialog, kWaitingList, host::msg::kLbResetContent, 0, 0);
        for (const PlayerSlot& s : m_Slots) {
            // An empty slot can carry m_Awaiting = 1 as well, so the id has to be tested too or
            // the wait would never end.
            if (!s.m_Id || !s.m_Awaiting) continue;
            const std::string name = ShownName(s.m_Name);
            host::sendDialogItemMessage(m_hWaitingDialog, kWaitingList, host::msg::kLbAddString, 0,
                                        reinterpret_cast<intptr_t>(name.c_str()));
            ++listed;
        }
    } else {
        // Without a dialog the same condition is only counted, so the start does not depend on the
        // dialog being open.
        listed = static_cast<int>(
            std::count_if(std::begin(m_Slots), std::end(m_Slots), [](const PlayerSlot& s) { return s.m_Id && s.m_Awaiting; }));
    }
    if (listed > 0 || !m_bHost) return;
    StartNetworkGame();
}

// Uses the same pointer, procedure and owner handling as ShowWaitingDialog, so only one of the two
// dialogs can be open at a time.
void CNetSession::ShowConnectionsDialog(host::Window* owner) {
    g_pWaitingSession = this;
    if (m_hWaitingDialog) CloseWaitingDialog();
    m_hWaitingDialog = host::createDialog(owner, ConnectionsTemplate(), WaitingDialogProc);
    if (owner) host::enableWindow(*owner, false);
    host::setDialogItemText(m_hWaitingDialog, kDisconnect, "Disconnect");
}

// The saved game's player count (the low half of the host's identity) less the players here.
void CNetSession::UpdateConnectionsCount() {
    const int host = m_HostId ? FindSlot(m_HostId) : -1;
    if (host < 0 || !g_pFrontEnd) return;
    // An identity of 0x00050003 stands for a game of 3 players; with 2 of them here, 1 is missing.
    const int32_t players = static_cast<int32_t>(m_Slots[host].m_Identity & 0xFFFF);
    const int32_t missing = players - CountPlayers();
    // The front end gets the number even when no dialog is open to show it.
    g_pFrontEnd->SetConnectionsAwaited(missing);
    char text[64];
    std::snprintf(text, sizeof text, "Waiting for (%i) connection(s).", missing);
    if (host::isDialog(m_hWaitingDialog)) host::setDialogItemText(m_hWaitingDialog, kConnectionsText, text);
}

// Also copes with a dialog that is already gone: the pointer is cleared either way, which lets
// Poll stop returning 2.
void CNetSession::CloseWaitingDialog() {
    if (host::Window* main = host::mainWindow(); main && !host::isWindowEnabled(*main)) host::enableWindow(*main, true);
    if (host::isDialog(m_hWaitingDialog)) host::destroyDialog(m_hWaitingDialog);
    m_hWaitingDialog = nullptr;
}
