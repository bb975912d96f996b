// The join dialog (template 118): the multiplayer page's choices in one dialog box, worked by
// the same session operations. The front end's page took its place, so nothing opens it; its
// procedure stays the session's own for a dialog made from the template.
#include <string>

#include "frontend/name_value_list.h"
#include "host/controls.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_session.h"

namespace {

// The two lengths are used twice: sent to the edit fields as their typing limit when the dialog
// opens, and applied again by ItemText on reading, so the stored names keep to 19 and 20
// characters whatever the fields hold.
constexpr size_t kPlayerNameLength = 19;
constexpr size_t kSessionNameLength = 20;

// Cuts at a byte count. A shorter or empty text comes back whole, since substr from position 0
// accepts any length.
std::string ItemText(host::Window& dialog, int32_t id, size_t most) {
    return host::dialogItemText(&dialog, id).substr(0, most);
}

// Shows the session list as it stands at the moment of the call, so it has to follow the
// enumeration. A dialog without the list control is left alone.
void FillSessions(host::Window& dialog, CNetSession& session) {
    if (host::Window* list = host::dialogItem(&dialog, kJoinSessionList))
        CNameValueList::FillListBox(&session.m_SessionList, list);
}

// After the dialog is destroyed only its address is compared, nothing is read from it. The
// session's handle is cleared only when it names this dialog, so closing one dialog cannot drop
// the handle of another.
void CloseJoinDialog(host::Window& dialog, CNetSession& session) {
    host::destroyDialog(&dialog);
    if (session.m_hJoinDialog == &dialog) session.m_hJoinDialog = nullptr;
}

}  // namespace

// The description is built on the first call and kept for the rest of the program, so every caller
// gets a reference to the same object.
const host::DialogDesc& JoinDialogTemplate() {
    static const host::DialogDesc d = [] {
        using K = host::DialogItemKind;
        host::DialogDesc t;
        t.width = 397;
        t.height = 254;
        // Rectangles are left, top, right, bottom, written as position plus size: the player name
        // field at 70, 6 with size 120 by 12 ends at 190, 18. Labels that are never addressed
        // carry the id -1.
        t.items = {
            {-1, K::Static, "Player Name", {7, 8, 7 + 60, 8 + 8}},
            {kJoinPlayerName, K::Edit, "", {70, 6, 70 + 120, 6 + 12}, host::style::kEsAutoHScroll},
            {-1, K::Static, "Connection", {7, 26, 7 + 60, 26 + 8}},
            {kJoinConnectionList, K::ComboBox, "", {70, 24, 70 + 320, 24 + 60}},
            {-1, K::Static, "New Session", {7, 46, 7 + 183, 46 + 8}},
            {-1, K::Static, "New session name", {7, 60, 7 + 70, 60 + 8}},
            {kJoinSessionName, K::Edit, "", {80, 58, 80 + 110, 58 + 12}, host::style::kEsAutoHScroll},
            {kJoinCreateSession, K::PushButton, "Create New Session", {7, 76, 7 + 90, 76 + 14}},
            {kJoinFirstColour + 0, K::PushButton, "Red", {7, 98, 7 + 42, 98 + 14}},
            {kJoinFirstColour + 1, K::PushButton, "Green", {52, 98, 52 + 42, 98 + 14}},
            {kJoinFirstColour + 2, K::PushButton, "Blue", {97, 98, 97 + 42, 98 + 14}},
            {kJoinFirstColour + 3, K::PushButton, "Orange", {142, 98, 142 + 42, 98 + 14}},
            {kJoinHostMark, K::Static, "(Host)", {7, 118, 7 + 50, 118 + 8}},
            {kJoinNote, K::Static, "", {60, 118, 60 + 130, 118 + 8}},
            {-1, K::Static, "Existing Session", {205, 46, 205 + 185, 46 + 8}},
            {-1, K::Static, "Available Sessions", {205, 60, 205 + 185, 60 + 8}},
            {kJoinSessionList, K::ListBox, "", {205, 70, 205 + 185, 70 + 60}},
            {-1, K::Static, "Players", {205, 136, 205 + 185, 136 + 8}},
            {kJoinPlayerList, K::ListBox, "", {205, 146, 205 + 185, 146 + 60}},
            {kJoinSessionButton, K::PushButton, "Join Session", {205, 212, 205 + 90, 212 + 14}},
            {kJoinLoadGame, K::PushButton, "Load Multiplayer Game", {300, 212, 300 + 90, 212 + 14}},
            {kJoinStart, K::DefaultPushButton, "Start network game", {7, 232, 7 + 90, 232 + 14}},
            {kJoinCancel, K::PushButton, "Cancel", {102, 232, 102 + 60, 232 + 14}},
            {kJoinHelp, K::PushButton, "Help", {167, 232, 167 + 60, 232 + 14}}};
        return t;
    }();
    return d;
}

// True means the message was dealt with, false leaves it to the caller. Commands go through two
// switches: the first for controls whose notification code matters, the second for plain button
// presses.
bool JoinDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    CNetSession* session = g_pNetSession;
    if (message == host::msg::kInitDialog) {
        const host::Point screen = host::screenSize();
        const host::Rect r = host::windowRect(dialog);
        // Centres the dialog by halving the space left over: 400 wide on a 1024 wide screen gives
        // x = 312.
        host::placeDialog(dialog, host::Point{(screen.x - r.width()) / 2, (screen.y - r.height()) / 2}, false);
        host::sendDialogItemMessage(&dialog, kJoinPlayerName, host::msg::kEmLimitText, kPlayerNameLength, 0);
        host::sendDialogItemMessage(&dialog, kJoinSessionName, host::msg::kEmLimitText, kSessionNameLength, 0);
        // The dialog can open without a session; the connection list then stays unfilled.
        if (session)
            if (host::Window* combo = host::dialogItem(&dialog, kJoinConnectionList))
                CNameValueList::FillComboBox(&session->m_ConnectionList, combo);
        return true;
    }
    if (message != host::msg::kCommand) return false;
    // Without a session every command counts as handled and does nothing; below this line the
    // pointer is not null.
    if (!session) return true;
    // The low 16 bits hold the control's id, the high 16 its notification code: 0x03000076 splits
    // into id 0x76 and code 0x0300.
    const int32_t id = static_cast<int32_t>(wParam & 0xFFFF);
    const uint32_t code = static_cast<uint32_t>(wParam >> 16);
    switch (id) {
        case kJoinPlayerName:
            // The name is copied at every change of the field, so the session already has the
            // current text when a button is pressed.
            if (code == host::msg::kEnChange) session->m_LobbyPlayerName = ItemText(dialog, id, kPlayerNameLength);
            return true;
        case kJoinSessionName:
            if (code == host::msg::kEnChange) session->m_SessionName = ItemText(dialog, id, kSessionNameLength);
            return true;
        case kJoinConnectionList: {
            if (code != host::msg::kSelChange) return true;
            const intptr_t chosen = host::sendDialogItemMessage(&dialog, id, host::msg::kCbGetCurSel, 0, 0);
            // Cleared before the connection changes, and also when the change fails, so that a
            // session picked under the previous connection does not stay selected.
            session->m_pSelectedSession = nullptr;
            // Sessions are enumerated only on a connection that was accepted, but the list box is
            // refilled either way.
            if (session->ChooseConnection(static_cast<int>(chosen))) session->EnumerateSessions();
            FillSessions(dialog, *session);
            return true;
        }
        case kJoinSessionList: {
            if (code != host::msg::kSelChange) return true;
            const intptr_t line = host::sendDialogItemMessage(&dialog, id, host::msg::kLbGetCurSel, 0, 0);
            // A negative line means nothing is selected. The session is chosen by the number
            // stored with the line, not by the line's position in the box.
            if (line >= 0)
                session->SelectSession(static_cast<int>(
                    host::sendDialogItemMessage(&dialog, id, host::msg::kLbGetItemData, static_cast<uintptr_t>(line), 0)));
            return true;
        }
        default:
            break;
    }
    // From here on only code 0, a plain press, has an effect; other notifications are answered as
    // handled.
    if (code != 0) return true;
    switch (id) {
        case kJoinSessionButton:
            // One button serves both ways: mode 1 joins, any other value leaves.
            if (session->m_JoinButtonMode == 1)
                session->JoinSession();
            else
                session->LeaveSession();
            return true;
        case kJoinCreateSession:
            session->CreateSession();
            return true;
        case kJoinFirstColour + 0:
        case kJoinFirstColour + 1:
        case kJoinFirstColour + 2:
        case kJoinFirstColour + 3:
            // The four colour ids are consecutive, so the difference is the colour's index: the
            // third button, Blue, gives 2.
            session->ClaimColour(id - kJoinFirstColour);
            return true;
        case kJoinSaveSession:
            session->SaveSessionFile("Multiplayer.sav");
            return true;
        case kJoinLoadGame:
            session->ResumeSession("save.cty");
            return true;
        case kJoinStart:
            // Closes the dialog and keeps the session, whereas Cancel leaves it and requests its
            // release.
            CloseJoinDialog(dialog, *session);
            return true;
        case kJoinCancel:
            session->LeaveSession();
            // The session is still used by CloseJoinDialog on the next line, so this request must
            // not destroy the object on the spot.
            session->RequestRelease();
            CloseJoinDialog(dialog, *session);
            return true;
        default:
            return true;
    }
}
