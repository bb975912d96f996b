// Page 12, the multiplayer page: the leader, the connection, the session to join or the name of
// one to create, the gang colour, the options and the start. The page is shared with the
// network session: the session enables, relabels and fills its controls from its own state
// (net_page.cpp), and the page's commands call the session's operations.
#include <cstring>
#include <string>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "net/net_session.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"

namespace {

// The index into this table is the session's colour number, and the same number indexes kSwatchX,
// m_ColourButtons, m_SwatchShowsColour and the session's m_ColourFree. Reordering one of them
// alone would let a swatch claim a colour it does not show.
constexpr host::ColorRef kSwatches[4] = {host::rgb(255, 0, 0), host::rgb(0, 255, 0), host::rgb(0, 0, 255),
                                         host::rgb(215, 150, 1)};
constexpr host::ColorRef kTakenSwatch = host::rgb(200, 200, 200);
// The swatches are 32 wide and 32 apart, so they touch: the first covers 256 to 288, where the
// second begins.
constexpr int32_t kSwatchX[4] = {256, 288, 320, 352};
constexpr int32_t kSwatchY = 120;
constexpr int32_t kPortraitY = 40;
// The connection list's third entry is the online game service.
constexpr int32_t kOnlineServiceEntry = 2;

// Builds the character set that is handed to CreateEdit for a text field. Codes 192 to 255 are the
// accented letters of the Western single-byte character set; they are appended as single bytes, so
// the text is not UTF-8.
std::string Letters(bool space, bool digits) {
    std::string s = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int c = 192; c <= 255; ++c) s.push_back(static_cast<char>(c));
    if (space) s.push_back(' ');
    if (digits) s += "0123456789";
    return s;
}

// Without a session no colour counts as free, so the swatches are drawn as taken. The index is not
// checked here; the callers in this file keep it within 0 to 3.
bool ColourFree(int colour) { return g_pNetSession && g_pNetSession->m_ColourFree[colour]; }

}  // namespace

// The order matters: the names are loaded before the backup, so that Cancel can bring them back;
// the session is opened before the page is built, because the fields and lists are filled from it;
// and the session's refresh comes last, because it works on controls that must exist by then.
void CFrontEnd::OpenMultiplayerPage(bool lobbyLaunch) {
    if (!lobbyLaunch) ClearElements();
    // Zero means that nothing is drawn yet. With old item numbers left here, DrawLeaderPortrait
    // and DrawGangFlags would first try to remove those items.
    m_PortraitItem = 0;
    m_FlagItems = {0, 0};
    LoadLeaderNames();
    BackupLeader();
    if (g_pNetSession) g_pNetSession->OpenMultiplayerPage();
    ShowMultiplayer();
    if (g_pNetSession) {
        g_pNetSession->RefreshMultiplayerPage();
        g_pNetSession->SelectConnectionInList();
        if (lobbyLaunch) g_pNetSession->FillPlayerList();
    }
    // A normal opening leaves player 0's first name in the setup and blanks players 1 to 3; a
    // lobby launch blanks all four.
    for (int i = lobbyLaunch ? 0 : 1; i < 4; ++i) m_GameSetup.m_Players[i].m_FirstName[0] = 0;
}

// Builds the controls and stores their windows in the page arrays, by which OnMultiplayerCommand
// later recognises them. The colour swatches are not made here: their slots stay null until
// ShowSessionColourButtons fills them. It can be called again to rebuild the page, as
// ShowRefreshedMultiplayer does.
void CFrontEnd::ShowMultiplayer() {
    BeginPage("Graphics\\Menu\\Multiplayer.bmp");
    // The windows of an earlier page must not stay in the arrays. A stale swatch pointer, for
    // example, would make ShowSessionColourButtons destroy an element that is already gone.
    m_DetailsPage.fill(nullptr);
    m_MultiplayerPage.fill(nullptr);
    m_ColourButtons.fill(nullptr);
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Gang Leader", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    const struct {
        const char* text;
        int32_t y;
    } labels[] = {{"First Name", 50}, {"Nickname", 88}, {"Last Name", 130}};
    for (const auto& l : labels) CreateCentredLabel(l.text, 416, l.y, 96, 16, kMenuWhite, kNoColour, font);

    auto frame = [&](int32_t x, int32_t y, int32_t w, int32_t sprite) {
        return CreateFrameButton("", x, y, w, 32, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                                 kMenuButtonFrame, font, sprite);
    };
    // Bit 0 of the flags marks a female leader; DrawLeaderPortrait tests the same bit when it
    // remembers the head.
    const bool female = m_Leader.m_Details.m_Flags & 1;
    m_DetailsPage[kGenderButton] = frame(128, 56, 96, female ? 4 : 3);
    m_DetailsPage[kHeadBack] = frame(128, 88, 32, 5);
    m_DetailsPage[kHeadForward] = frame(192, 88, 32, 6);
    m_DetailsPage[kFaceBack] = frame(128, 120, 32, 5);
    m_DetailsPage[kFaceForward] = frame(192, 120, 32, 6);
    // The two pictures fill the gap between the arrow buttons: the back button ends at 128 + 32 =
    // 160 and the forward button starts at 192.
    AddSprite(m_pMenuButtons.get(), 8, 160, 88);
    AddSprite(m_pMenuButtons.get(), 7, 160, 120);

    auto button = [&](const char* text, int32_t x, int32_t y) {
        return CreateButton(text, x, y, 128, 24, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                            kMenuButtonFrame, font, 9, 12);
    };
    m_MultiplayerPage[kJoinGame] = button("Join Game", 48, 229);
    // In a lobby session this slot stays null. Code that walks the array has to allow for that, as
    // the search in OnMultiplayerCommand does.
    if (!(g_pNetSession && g_pNetSession->m_bLobby)) m_MultiplayerPage[kMultiplayerLoadGame] = button("Load Game", 191, 229);
    m_MultiplayerPage[kMultiplayerGameOptions] = button("Game Options", 191, 295);
    m_MultiplayerPage[kCreateGame] = button("Create Game", 334, 295);
    m_MultiplayerPage[kMultiplayerStartGame] = button("Start Game", 64, 440);
    m_MultiplayerPage[kMultiplayerCancel] = button("Cancel", 448, 440);

    // The first name gets letters alone, the nickname and last name also the space, and the
    // session name below the space and the digits.
    const std::string first = Letters(false, false), others = Letters(true, false);
    m_DetailsPage[kFirstNameField] =
        CreateEdit(416, 68, 96, 16, 13, m_Leader.m_FirstName, kMenuWhite, kMenuBlack, font, first.c_str());
    m_DetailsPage[kNickNameField] =
        CreateEdit(416, 108, 96, 16, 13, m_Leader.m_NickName, kMenuWhite, kMenuBlack, font, others.c_str());
    m_DetailsPage[kLastNameField] =
        CreateEdit(416, 148, 96, 16, 13, m_Leader.m_SecondName, kMenuWhite, kMenuBlack, font, others.c_str());
    const std::string session = Letters(true, true);
    // Cut to 20 characters to agree with the limit given to the field; the handler of the field's
    // changes makes the same cut.
    const std::string sessionName = g_pNetSession ? g_pNetSession->m_SessionName.substr(0, 20) : std::string();
    m_MultiplayerPage[kSessionNameField] =
        CreateEdit(48, 295, 128, 16, 20, sessionName.c_str(), kMenuWhite, kMenuBlack, font, session.c_str());

    m_MultiplayerPage[kConnectionList] = CreateComboBox(48, 192, 280, 80, kMenuWhite, kMenuBlack, font);
    m_MultiplayerPage[kSessionList] = CreateListBox(480, 192, 140, 65, kMenuWhite, kMenuBlack, font);
    m_MultiplayerPage[kPlayerList] = CreateListBox(480, 285, 140, 65, kMenuWhite, kMenuBlack, font);
    // The player list is for display: it is disabled, and OnMultiplayerCommand has no case for it.
    EnableControl(m_MultiplayerPage[kPlayerList], false);

    DrawLeaderPortrait(288, kPortraitY);
    // DrawGangFlags puts its second flag 112 to the right of the first, so the flags stand at 240
    // and 352, on either side of the portrait at 288.
    DrawGangFlags(240, kPortraitY, 1);
    ShowMultiplayerOptionsSummary(64, 366);
    // Both fills look up their control in m_MultiplayerPage and do nothing when the slot is null,
    // so they must follow the creation of the lists.
    FillConnectionList();
    FillSessionList();
    EndPage(12);
}

// Brings the swatches into line with the session and rebuilds just those that are missing or out
// of date. If colour 2 has been taken since the last call, m_SwatchShowsColour[2] is still true
// while ColourFree(2) is false, so that button is replaced by a grey one and the others stay.
void CFrontEnd::ShowSessionColourButtons() {
    auto make = [&](int c) {
        // A reference to the slot, so that the new window replaces the destroyed one in the array.
        host::Window*& button = m_ColourButtons[static_cast<size_t>(c)];
        if (button) DestroyElement(reinterpret_cast<uintptr_t>(button));
        const host::ColorRef fill = ColourFree(c) ? kSwatches[c] : kTakenSwatch;
        button = CreateSwatchButton("", kSwatchX[c], kSwatchY, 32, 32, kMenuButtonText, fill, kMenuButtonHighlight,
                                    kMenuButtonShadow, kMenuButtonFrame, m_pLargeFont.get());
        // Remembers which state was drawn, for the comparison in the next call. The flag is read
        // only where a button exists, so values left from an earlier page do no harm.
        m_SwatchShowsColour[static_cast<size_t>(c)] = ColourFree(c);
    };
    for (int c = 0; c < 4; ++c)
        if (!m_ColourButtons[static_cast<size_t>(c)] || m_SwatchShowsColour[static_cast<size_t>(c)] != ColourFree(c))
            make(c);
}

void CFrontEnd::FillConnectionList() {
    host::Window* combo = m_MultiplayerPage[kConnectionList];
    if (combo && g_pNetSession) CNameValueList::FillComboBox(&g_pNetSession->m_ConnectionList, combo);
}

void CFrontEnd::FillSessionList() {
    host::Window* list = m_MultiplayerPage[kSessionList];
    if (!list || !g_pNetSession) return;
    CNameValueList::FillListBox(&g_pNetSession->m_SessionList, list);
    // The player's choice stays marked across the refreshes.
    const int chosen = g_pNetSession->SelectedSessionIndex();
    // Refilling deleted the old lines and their mark with them, so it is set again here. A
    // negative index means that there is nothing to mark.
    if (chosen >= 0) host::sendMessage(*list, host::msg::kLbSetCurSel, static_cast<uintptr_t>(chosen), 0);
}

// Lets other code reach a control by its number without knowing the arrays. The three name fields
// are handled first because their windows lie in m_DetailsPage. The result is null on another
// page, for a number out of range and for a control that was not created.
host::Window* CFrontEnd::MultiplayerControlWindow(int index) const {
    if (m_Page != 12) return nullptr;
    switch (index) {
        case kMultiplayerFirstName:
            return m_DetailsPage[kFirstNameField];
        case kMultiplayerNickName:
            return m_DetailsPage[kNickNameField];
        case kMultiplayerLastName:
            return m_DetailsPage[kLastNameField];
        default:
            break;
    }
    if (index < 0 || index >= kMultiplayerControlCount) return nullptr;
    return m_MultiplayerPage[static_cast<size_t>(index)];
}

host::Window* CFrontEnd::SessionColourButton(int colour) const {
    if (m_Page != 12 || colour < 0 || colour > 3) return nullptr;
    return m_ColourButtons[static_cast<size_t>(colour)];
}

// Has to run before another page is shown from here. It removes the elements and then forgets each
// pointer and item number that referred to them; otherwise the next summary or portrait would try
// to remove them a second time.
void CFrontEnd::LeaveMultiplayerPage() {
    ClearElements();
    m_DetailsPage.fill(nullptr);
    m_MultiplayerPage.fill(nullptr);
    m_ColourButtons.fill(nullptr);
    m_PortraitItem = 0;
    m_FlagItems = {0, 0};
    m_SummaryLabel = nullptr;
}

// Finds the control in stages: colour swatches, name fields, the leader's other controls, then the
// page's own controls. Of the latter, the edit field and lists are handled first, by their own
// notifications, and the buttons after them, where a notification of 0 is a click.
void CFrontEnd::OnMultiplayerCommand(host::Window* control, int notification) {
    CNetSession* session = g_pNetSession;
    auto refresh = [&] {
        if (!session) return;
        session->RefreshMultiplayerPage();
        // The player is busy with the page: the periodic session-list refresh waits.
        session->m_bRefreshArmed = 0;
    };
    // The colour swatches claim the session's colours; page 5's own swatches are not here.
    for (int c = 0; c < 4; ++c)
        if (control == m_ColourButtons[static_cast<size_t>(c)]) {
            // A click on a taken colour is swallowed: nothing is claimed, but the command still
            // ends here.
            if (notification == 0 && session && ColourFree(c)) session->ClaimColour(c);
            return;
        }
    if (control == m_DetailsPage[kFirstNameField] || control == m_DetailsPage[kNickNameField] ||
        control == m_DetailsPage[kLastNameField]) {
        // The leader's handler deals with the text of all three fields. Only a change of the first
        // name also makes the session refresh its controls.
        OnLeaderCommand(control, notification, kPortraitY);
        if (control == m_DetailsPage[kFirstNameField] && notification == static_cast<int>(host::msg::kEnChange))
            refresh();
        return;
    }
    if (OnLeaderCommand(control, notification, kPortraitY)) return;

    // Null slots are skipped, so a command without a control cannot match a button that was left
    // out, such as Load Game in a lobby session.
    int which = -1;
    for (int i = 0; i < kMultiplayerControlCount; ++i)
        if (m_MultiplayerPage[static_cast<size_t>(i)] && control == m_MultiplayerPage[static_cast<size_t>(i)]) which = i;
    if (which < 0) return;
    switch (which) {
        case kSessionNameField: {
            if (notification != static_cast<int>(host::msg::kEnChange) || !session) return;
            session->m_SessionName = host::windowTitle(*control).substr(0, 20);
            refresh();
            return;
        }
        case kConnectionList: {
            if (!session) return;
            // This stands before the test of the notification, so any message from the connection
            // list clears the flag, not just a new selection.
            session->m_bSessionListUsable = 0;
            if (notification != static_cast<int>(host::msg::kSelChange)) return;
            // The selected session was found through the previous connection and is dropped before
            // the new one is chosen.
            session->m_pSelectedSession = nullptr;
            const int32_t chosen = static_cast<int32_t>(host::sendMessage(*control, host::msg::kCbGetCurSel, 0, 0));
            // The online service leaves this page altogether: the session is left and its release
            // requested, the page is cleared and the kind of game is set. The return is needed
            // because the controls used below no longer exist.
            if (chosen == kOnlineServiceEntry) {
                session->LeaveSession();
                session->RequestRelease();
                LeaveMultiplayerPage();
                m_GameSetup.m_Kind = kGameOnlineService;
                if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
                return;
            }
            session->ChooseConnection(chosen);
            // Sessions are looked up at once only while no session name has been entered;
            // otherwise the connection is chosen and the page merely refreshed.
            if (session->m_SessionName.empty()) {
                session->EnumerateSessions();
                session->RefreshPlayers();
                session->FillPlayerList();
                FillSessionList();
            }
            refresh();
            return;
        }
        case kSessionList: {
            if (notification != static_cast<int>(host::msg::kSelChange) || !session) return;
            const int32_t line = ListSelection(control);
            if (line < 0) return;
            // The line's item data name its entry of the session list.
            session->SelectSession(static_cast<int>(
                host::sendMessage(*control, host::msg::kLbGetItemData, static_cast<uintptr_t>(line), 0)));
            session->RefreshPlayers();
            session->FillPlayerList();
            refresh();
            return;
        }
        default:
            break;
    }
    // What remains are buttons, and they act on a click alone.
    if (notification != 0) return;
    switch (which) {
        case kJoinGame:
            if (!session) return;
            // The one button both joins and leaves: mode 1 joins the selected session, any other
            // mode leaves the present one.
            if (session->m_JoinButtonMode == 1) {
                session->JoinSession();
                FillSessionList();
            } else {
                session->LeaveSession();
                session->RefreshMultiplayerPage();
                // Filling the connection list deletes its items and so its selection, which is why
                // SelectConnectionInList comes after it.
                FillConnectionList();
                FillSessionList();
                session->SelectConnectionInList();
            }
            return;
        case kCreateGame:
            if (!session) return;
            session->CreateSession();
            FillSessionList();
            return;
        case kMultiplayerStartGame:
            if (session) session->SubmitPlayerSetup();
            return;
        case kMultiplayerLoadGame:
            LeaveMultiplayerPage();
            m_ConnectionsAwaited = 0;
            ShowMultiplayerLoadGame();
            return;
        case kMultiplayerGameOptions:
            LeaveMultiplayerPage();
            // The options in memory were read from the registry when this page drew its summary.
            // This copy is what Cancel on the options page goes back to.
            BackupMultiplayerOptions();
            ShowMultiplayerOptions();
            return;
        case kMultiplayerCancel:
            if (session) {
                session->LeaveSession();
                session->RequestRelease();
                session->CloseStatusDialogs();
            }
            LeaveMultiplayerPage();
            // Undoes the changes to the leader made on this page, using the copy that
            // OpenMultiplayerPage took.
            RestoreLeader();
            ShowMainMenu();
            return;
        default:
            return;
    }
}
