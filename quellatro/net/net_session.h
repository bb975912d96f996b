// The network session: the one object through which the game plays over the network. It owns
// the session layer's object, the table of up to four players, the reliable delivery of game
// messages on top of unguaranteed datagrams, the dispatcher of received messages, and the
// state that the turn cycle, the commands, the chat and the session dialogs work on.
//
// Pumps, all on the thread that calls them: Poll (the front end's idle step), Tick (each
// simulation step under WorldLock, or the main thread every 30 ms without the simulation
// thread) and WaitTick (while the program is minimised).
//
// Locks: the session lock (m_Lock) serialises the in-game windows with interface commands. The
// outstanding list, the sequence counter, the duplicate window and their counters are guarded
// by a lock of their own (m_SendLock), taken by every sender, the resend pass and the removal
// by acknowledgement, so that main-thread senders cannot race the simulation thread; nothing
// else is taken while it is held.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/game_setup.h"
#include "frontend/name_value_list.h"
#include "host/net.h"
#include "host/sync.h"
#include "map/map_object.h"

namespace host {
class Window;
struct DialogDesc;
}
class CChunkFile;
class CGangLeader;
class CMessageBox;

/// One player of the session; an empty slot has player id 0.
struct PlayerSlot {
    uint32_t m_Id = 0;
    uint8_t m_Colour = 0;  // 1 red, 2 green, 3 blue, 4 orange; 0 none yet
    uint8_t m_Gang = 0;    // 1..4; 0 none yet
    uint32_t m_Awaiting = 1;
    uint32_t m_Reserved = 0;
    uint32_t m_Ready = 0;
    uint32_t m_Loaded = 0;
    std::string m_Name;
    uint32_t m_Identity = 0;
};

/// A sent message waiting for its acknowledgement.
struct OutstandingMessage {
    uint32_t m_From = 0;
    uint32_t m_To = 0;
    std::vector<uint8_t> m_Message;  // the whole framed message
    uint32_t m_Sequence = 0;
    uint32_t m_Length = 0;
    uint32_t m_ResendTime = 0;
    uint32_t m_SendTime = 0;
    uint8_t m_Tries = 2;
};

class CNetSession : public CListener {
public:
    explicit CNetSession(void* instance);
    ~CNetSession() override;
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    // Pumps.
    /// 2 while a session dialog exists, 1 once the game start has arrived, 4 in a session, else 0.
    int Poll();
    int Tick();
    void WaitTick();
    /// Ticks until nothing is outstanding or `limitMs` have passed; the last Outstanding.
    uint32_t WaitForAcknowledgements(uint32_t limitMs);

    // Queries.
    int IsNetworkGame() const;
    uint32_t GetOwnPlayerId() const;
    const std::string& GetSessionName() const;
    /// The first slot holding the id (0 finds the first empty slot); -1 when none.
    int FindSlot(uint32_t playerId) const;
    int CountPlayers() const;
    int GetOwnPlayerNumber() const;
    int IsAnyPaused() const;
    int IsComputerGang(int gang) const;
    /// 1 for a gang 0..3 that a person plays.
    int IsHumanGang(int gang) const { return gang >= 0 && gang < 4 && !IsComputerGang(gang); }
    void SetComputerGang(int gang, int flag);
    void ListOtherPlayers(uint32_t ids[3], const char* names[3]) const;

    // Connections, the lobby and resuming (net_connections.cpp, net_resume.cpp).
    /// The connection list: "None", "Lobby", the online service, then the layer's connections.
    int BuildConnectionList();
    /// Initialises the connection of list entry `index`; 1 when it is ready.
    int ChooseConnection(int index);
    /// 1 for success; otherwise the result's text in a "Direct play error" box (nothing for
    /// the results kept silent) and 0.
    int CheckDirectPlayResult(host::NetResult result);
    /// 1 when a lobby started the program and the session has been set up from its settings.
    int LaunchFromLobby();
    /// Keeps a copy of the connection in use for the saved games of this session.
    void KeepConnectionData();
    /// A chunk file holding only the session's description; 0 without a session.
    int SaveSessionFile(const char* fileName);
    /// Creates or joins again the session a saved multiplayer game was played in; 1 on success.
    int ResumeSession(const char* fileName);

    // Sessions (net_sessions.cpp).
    /// Rebuilds the session list; 1 on success.
    int EnumerateSessions();
    /// Joins the selected session as a client; 1 on success.
    int JoinSession();
    /// Creates a session named after the session name, as its host; 1 on success.
    int CreateSession();
    /// Entry i of the session list (the item data of its line in a list box) becomes the
    /// selected session, its name the joined name; an index outside the list selects none.
    void SelectSession(int i);
    /// The entry of the selected session in the session list; -1 when none.
    int SelectedSessionIndex();
    /// One session reported by the layer's enumeration; false ends the enumeration.
    bool EnumSessionsCallback(const host::NetSessionDesc* session, uint32_t timeoutMs, uint32_t flags);

    // The session description in saved games (net_resume.cpp).
    /// Chunk 17 into the chunk file; 0 without a session.
    int WriteSessionChunk(CChunkFile* file);
    void SetPlayerIdentity(uint32_t playerId, uint32_t identity);
    /// 1 when every player resumes the host's saved game with all of its players.
    int SameSavedGame() const;
    /// Tells everyone that the saved games differ and leaves the session (status 8).
    void RejectSavedGame();
    /// Closes the session's status box and status dialog and clears the close request.
    void CloseStatusDialogs();
    /// The status message in the form that fits the program's state: a dialog before the game
    /// state or while minimised, else an in-game box with the button set (0, 9001, 9002).
    void ShowStatusMessage(const char* text, int32_t buttons);
    /// The message of status code 4: the status slot's player has left.
    void ShowPlayerLeft();
    /// The status box's events: a closed window (1) and an answer (7). Always 1.
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    /// The start handshake's waiting box rebuilt and the end of the wait detected; 1 when
    /// nobody is waited for.
    int RefreshReadyWait();
    int RefreshLoadedWait();
    /// Builds the multiplayer page's session side: its connections, sessions and players.
    void OpenMultiplayerPage();
    /// The front end's multiplayer page kept in step with the session: what is enabled, what
    /// the join button says, the colour swatches, the start.
    void RefreshMultiplayerPage();
    /// Selects the session's connection in the multiplayer page's connection list.
    void SelectConnectionInList();
    /// Refills the multiplayer page's player list; 1.
    int FillPlayerList();
    /// The host's dialog of the connections still awaited while it resumes a saved game; the
    /// main window is disabled while it is open.
    void ShowConnectionsDialog(host::Window* owner);
    /// The number of the saved game's players not connected yet, into the front end's count.
    void UpdateConnectionsCount();
    void CloseWaitingDialog();
    /// Host only: the front end's multiplayer options to every other player (message 30); the
    /// send result, 0 on a client.
    int SendMultiplayerOptions();

    // Pause and minimise.
    int TogglePause();
    /// Whether the game stands paused (by any player in a network game).
    int IsPaused() const { return m_bAnyPaused; }
    void OnMinimise();
    void OnRestore();

    // Leaving and releasing the session layer.
    void LeaveSession();
    void RequestRelease();
    void ReleaseIfRequested();

    // Framing and reliable delivery.
    int SendMessage(uint32_t from, uint32_t to, int number, uint8_t* message, uint32_t length);
    int SendToHost(int number, uint8_t* message, uint32_t length);
    int SendToPlayer(uint32_t to, int number, uint8_t* message, uint32_t length);
    int SendToAll(int number, uint8_t* message, uint32_t length);
    void SendAck(uint32_t sender, const uint8_t* received);
    void ResendOutstanding();
    /// The record of the sequence sent to `to`, acknowledged by that player.
    void RemoveOutstanding(uint32_t sequence, uint32_t to);
    void FreeOutstanding();
    static uint16_t ComputeCheckWord(const uint8_t* message, uint32_t length);

    // Receiving and the handlers.
    int ReceiveAll();
    int DispatchMessage(uint32_t sender, const uint8_t* message, uint32_t length);
    void OnConnectReply(const uint8_t* message);
    void OnPlayerLeft(uint32_t playerId);
    void BecomeHost();
    void AnnounceHost();
    void OnRingCount(const uint8_t* message);

    // Reset of the session object after the session layer has created or joined a session
    // and created the own player (CreateSession, JoinSession).
    void ResetForHost(uint32_t hostId);
    void ResetForClient(uint32_t clientId);

    // The player table (kept in step with the session layer's players).
    int RefreshPlayers();
    void BroadcastSlotTable();
    void ClaimFirstFreeColour();
    void ClaimColour(int index);
    /// A client's claim that the host could not grant (another took the colour first): a slot
    /// table that shows this machine without a colour once its claim is through claims again.
    void ClaimAgainIfRefused();
    void AssignColour(uint32_t playerId, int index);
    int GetHostAddress(uint32_t hostId);
    /// Shows the players' "Waiting for" dialog while the start gathers the set-ups.
    void ShowWaitingDialog(host::Window* owner);
    /// The start handshake's waits for every player's loaded and ready messages; 1 when
    /// nobody has to be waited for.
    int WaitForLoaded();
    int WaitForReady();

    // Game commands (net_commands.cpp): every machine applies the same commands at the same
    // simulation step.
    /// 1 when no network command of this machine is waiting for its batch (the clock asks).
    int NoCommandPending() const;
    /// 1 once the last command ran: at once for a local command, after its batch in a network game.
    int CommandsApplied() const;
    /// Takes a command record (its number written into its first 16 bits): queued on the host,
    /// sent to the host from a client, executed at once under WorldLock without a session.
    /// 0 for a number outside 1..18 or a record whose length does not fit its number.
    int IssueCommand(int number, uint8_t* record, int length);
    /// The gang (0..3) a player of the session plays; -1 for an id without a slot.
    int GangOfPlayer(uint32_t playerId) const;
    /// Message 19 on the host: the record joins the command queue when it acts only on the
    /// sender's own gang, people and premises (else it is dropped and logged).
    void QueueClientCommand(uint32_t sender, const uint8_t* message, uint32_t length);
    /// Host, turn step 8: one batch of every queued record, sent as message 20 and taken here.
    void FlushCommandQueue();
    /// Message 20 (and the host's own batch): the records join the received list unless a
    /// batch is still unexecuted.
    void TakeCommandBatch(const uint8_t* message, uint32_t length);
    /// Runs every received record in order and empties the list; the caller holds WorldLock.
    void ExecuteCommandBatch();
    int CountReceivedCommands() const;
    void DiscardReceivedCommands();
    /// The catch-up's discard: the received batch thrown away and not counted as taken.
    void DropUnexecutedBatch();
    void DiscardCommandQueue();

    // Game commands of the immediate path (orders/game_commands.cpp): the management screens'
    // actions, applied on every machine in the host's order.
    /// Writes the id and the originator into the record (its length counts the 8 header bytes)
    /// and queues it (host) or sends it to the host as message 21 (client). 0 when a client
    /// does not know its host yet: nothing is sent.
    int PostCommand(int id, uint8_t* record, uint32_t length);
    /// Message 21 on the host: a record of the shape its id asks joins the queue, its
    /// originator the sender.
    void OnClientCommand(uint32_t sender, const uint8_t* message, uint32_t length);
    /// Host, each network step: the oldest command to every other player as message 22 once
    /// all earlier messages are acknowledged, and applied here.
    void ForwardNextCommand();
    /// Message 22 on a client: the host's next command, applied here.
    void OnHostCommand(const uint8_t* message, uint32_t length);
    void FreeCommandQueue();
    /// Applies a forwarded command now or holds it for the turn batch (where the host marks
    /// its place), as the host decided when it forwarded it: at once while its world stood
    /// still for the management screens, held while its simulation ran.
    void TakeForwardedCommand(const uint8_t* record, uint32_t length);
    /// The turn batch's mark: every held command is applied, in order.
    void ApplyHeldCommands();
    /// The week's end: the held commands are dropped, their marks having gone with the
    /// week's batches; a screen waiting for its own stops waiting.
    void DropHeldCommands();

    // The lock-step turn cycle (net_turn.cpp).
    /// Once per simulation step under WorldLock: 1 when the step may run, 0 to skip it.
    int TurnStep();
    /// Message 24 on the host: a machine's count of received, unexecuted commands and its
    /// batch counter.
    void OnPendingCount(uint32_t sender, int32_t count, uint32_t batches);

    // The game start (net_start.cpp).
    /// The player starts the network game: the own set-up to the host, or the host's own
    /// taken; 1 without a session, else 0.
    int SubmitPlayerSetup();
    /// Host, once nobody is awaited: the seed and the four set-ups to everyone (message 9).
    void StartNetworkGame();
    void SeedGame();
    /// The agreed set-up to the city's gangs: the local gang, each gang's colour, the computer's
    /// gangs; the set-up's four records are put in gang order.
    void ApplyPlayerSetup(GameSetup& setup);
    void FormatPlayerNames();
    /// The gangs nobody leads become the computer's, their leaders named by initial and surname.
    void NameComputerGangs();
    /// The leader's name field: `name`, or the initial of the first name, ". " and the surname.
    static void FormatLeaderName(CGangLeader* leader, const char* name);
    void ClearBarrierFlags();
    void MarkAllAwaited();
    void EnableChat(int flag);
    void PollStatus();
    void UpdateChat();
    void CloseChat();
    void RequestStatusRefresh();
    /// The end of each week: the waiting game commands are dropped and, in a network game, the
    /// start handshake begins again (phase 1).
    void BeginWeekHandshake();
    /// Run when the game screen comes up; 1 when the game may go on. Phase 0 starts the
    /// working week on every machine (it clears the city's week-ending flag); phases 1 and 2
    /// wait for every player's loaded and ready messages (at once in this small version).
    int StepStartPhase();

    // Fields (see the top of the file for who guards what).
    uint32_t Outstanding = 0;
    uint32_t CheckSum = 0;
    uint32_t Resent = 0;
    uint32_t dwGameClock = 0;
    uint32_t dwHostClock = 0;
    uint32_t OverRun = 0;
    uint32_t SkipCount = 0;
    uint32_t DuplicateCount = 0;
    /// Messages dropped because their sender may not send them as they are: not its role, not
    /// its slot, gang or premises, not in this phase of the game, or a value out of range.
    uint32_t Refused = 0;
    std::atomic<int32_t> m_bSaving{0};
    /// Set while the weekly save is not to be written.
    std::atomic<int32_t> m_bSuppressWeeklySave{0};
    int32_t m_bLobbyInterface = 0;
    /// The session lock: the window framework's frame update holds it inside the world lock.
    /// Unranked: the frame draws (display lock) while holding it.
    host::CriticalSection m_Lock{host::LockRank::None, "net session"};
    /// 1 after a lobby launch: the program then exits after the game instead of returning to
    /// the front end, and the front end, the saving and the clock behave as for a lobby.
    int32_t m_bLobby = 0;
    int32_t m_bHost = 0;
    std::string m_LobbyPlayerName;
    std::string m_SessionName;
    std::string m_JoinedSessionName;
    host::Window* m_hJoinDialog = nullptr;
    host::Window* m_hWaitingDialog = nullptr;
    host::Window* m_hStatusDialog = nullptr;
    CMessageBox* m_pStatusBox = nullptr;
    /// 0 joining disabled, 1 the join button joins, 2 it disconnects.
    int32_t m_JoinButtonMode = 0;
    PlayerSlot m_Slots[4];
    int32_t m_ColourFree[4] = {};
    /// Session open: created or joined, with the own player.
    int32_t m_bNetworkGame = 0;
    /// The connection in use: data owned by the connection list or by the lobby launch.
    const uint8_t* m_pConnection = nullptr;
    uint32_t m_ConnectionLength = 0;
    /// The session chosen to join: the own copy below, or null for none.
    const host::NetGuid* m_pSelectedSession = nullptr;
    host::NetGuid m_SelectedGuid;
    std::unique_ptr<host::NetSession> m_pDirectPlay;
    /// Makes the session layer's object (CoCreateInstance); tests put a fake in.
    std::function<std::unique_ptr<host::NetSession>()> m_CreateDirectPlay = host::createNetSession;
    /// The connections offered (values: a 32-bit length and the connection's data) and the
    /// sessions found (values: the 16-byte instance GUID).
    CNameValueList m_ConnectionList;
    CNameValueList m_SessionList;
    /// The lobby's address made for its service provider (the connection in use after a lobby
    /// launch).
    std::vector<uint8_t> m_LobbyAddress;
    /// The periodic session-list refresh: next due time.
    uint32_t m_NextRefreshTime = 0;
    std::shared_ptr<host::Event> m_PlayerEvent;
    void* m_hInstance = nullptr;
    host::NetCaps m_Caps;
    int32_t m_ConnectionIndex = 0;
    uint32_t m_HostId = 0;
    uint32_t m_ClientId = 0;
    int32_t m_bRefreshArmed = 1;
    int32_t m_RingOwnPosition = 0;
    int32_t m_RingNextPosition = 0;
    uint32_t m_RingCounter = 0;
    int32_t m_bRingBegun = 0;
    std::list<OutstandingMessage> m_OutstandingList;
    int32_t m_bGameStartReceived = 0;
    uint32_t m_Seed = 0;
    int32_t m_TurnStep = 0;
    int32_t m_StatusBoxIndex = -1;
    int32_t m_StartPhase = 0;
    int32_t m_bAnyPaused = 0;
    int32_t m_bAnyMinimised = 0;
    int32_t m_Paused[4] = {};
    int32_t m_Minimised[4] = {};
    int32_t m_bCloseStatusBox = 0;
    int32_t m_StatusCode = 0;
    int32_t m_StatusSlot = -1;
    int32_t m_bProgramMinimised = 0;
    std::vector<std::vector<uint8_t>> m_ReceivedCommands;
    std::vector<std::vector<uint8_t>> m_CommandQueue;
    /// The host's queue of game commands of the immediate path, oldest first: each a whole
    /// record (id, originator, payload).
    std::vector<std::vector<uint8_t>> m_GameCommands;
    /// Game commands forwarded (host) or received (client) while the simulation runs, held for
    /// the turn step at which every machine applies them.
    std::vector<std::vector<uint8_t>> m_HeldGameCommands;
    /// This machine's own command came back while no game screen was on the current layer:
    /// the screen runs its pending completion when it is next stepped.
    int32_t m_bOwnCommandBack = 0;
    int32_t m_bSessionListUsable = 1;
    std::atomic<int32_t> m_bReleaseRequested{0};
    uint32_t m_CatchUpTarget = 0;
    int32_t m_bCatchUpMode = 0;
    uint32_t m_StepCounter = 0;
    /// -1 until the slot's machine reports; kRefusedCount for a report given no say.
    int32_t m_PendingCounts[4] = {-1, -1, -1, -1};
    static constexpr int32_t kRefusedCount = -2;
    /// The batches each slot's machine had taken when it reported its count (message 24).
    uint32_t m_ReportedBatches[4] = {};
    /// The command batches this machine has taken in this session (a batch ignored because
    /// the previous one waits is not counted); every machine counts the same batches.
    uint32_t m_BatchCounter = 0;
    int32_t m_bVerdictReceived = 0;
    int32_t m_bDiscardVerdict = 0;
    int32_t m_bExecuteVerdict = 0;
    int32_t m_bClaimPending = 0;
    /// The colour (1..4) of the last claim a client sent in this session; 0 before it claims.
    uint8_t m_ClaimedColour = 0;
    std::vector<uint8_t> m_HostAddress;
    int32_t m_bResumedGame = 0;
    std::vector<uint8_t> m_OwnedConnection;
    int32_t m_bChatOn = 0;
    uint32_t m_OwnSampleCount = 0;
    uint32_t m_OwnSampleValue = 0;
    uint32_t m_HostSampleCount = 0;
    uint32_t m_HostSampleValue = 0;
    int32_t m_bSlotTableReceived = 0;
    /// Host: a slot table waits until the forwarded game commands are through.
    int32_t m_bSlotTableDeferred = 0;
    /// This machine has marked itself ready (loaded) since the flags were last cleared; a
    /// table's word for its own slot does not count as its saying so.
    int32_t m_bReadySaid = 0;
    int32_t m_bLoadedSaid = 0;
    /// The table as the last broadcast made it, until it is sent.
    std::vector<uint8_t> m_DeferredSlotTable;
    int32_t m_DuplicateNext = 0;
    int32_t m_DuplicateHeld = 0;
    uint32_t m_DuplicateSequence[100] = {};
    uint32_t m_DuplicateSender[100] = {};
    /// Every message a peer sends through the reliable layer is applied once, whichever its
    /// number: a copy sent again after a lost acknowledgement can arrive after newer messages
    /// (a "paused" after the "resumed" that followed it). Per sender: the highest sequence
    /// seen and one bit for each of the kSeenSpan sequences below it. A sender's sequences
    /// only grow, and nobody sends that many messages while one of its own stays unacknowledged.
    static constexpr uint32_t kSeenSpan = 2048;
    /// Messages that each replace what the one before them said (the slot table, the turn
    /// tick, paused or resumed, ...): a first copy lost on the way comes again after a newer
    /// one of its kind, and applied then it would undo that one.
    static constexpr int kStateKinds = 8;
    struct SeenWindow {
        uint32_t sender = 0;
        uint32_t highest = 0;
        uint32_t lastUse = 0;
        uint64_t bits[kSeenSpan / 64] = {};
        /// Per kind of state message: the newest sequence handled, while its bit is set.
        uint32_t newestState[kStateKinds] = {};
        uint8_t stateSeen = 0;
    };
    SeenWindow m_Seen[8];
    uint32_t m_SeenUses = 0;
    int32_t m_bSampleArmed = 0;
    /// 1 for a gang the computer plays. Without a network gang 0 is the local player's and
    /// gangs 1 to 3 are the computer's.
    uint8_t m_ComputerGangs[4] = {0, 1, 1, 1};
    uint32_t m_DataChecksum = 0;
    uint8_t m_CommandState = 2;
    uint8_t m_ResumedColour = 0;
    uint8_t m_ResumedGang = 0;
    uint32_t m_ResumedIdentity = 0;
    uint8_t m_bCommandPending = 0;

    // The chat (net_chat.cpp): the last kChatLines lines, oldest first.
    static constexpr int kChatLines = 20;
    std::string m_ChatHistory[kChatLines];
    int32_t m_nChatLines = 0;
    /// Set when a line was added; the chat window clears it after copying the history.
    int32_t m_bChatHistoryChanged = 0;
    /// Set when the window's labels are to be written again; the window clears it.
    int32_t m_bChatRecipientsChanged = 0;
    /// A line arrived while the chat was off: the next enabling opens it.
    int32_t m_bChatWaiting = 0;
    int32_t m_bChatOpen = 0;
    /// The in-game window is wanted: the next chat step makes it.
    int32_t m_bChatWindowRequest = 0;
    int32_t m_ChatWindowIndex = -1;
    host::Window* m_hChatDialog = nullptr;
    /// The player written to; 0 for everybody.
    uint32_t m_ChatRecipient = 0;
    /// The text of the last message 28 shown.
    std::optional<std::string> m_LastChatText;

    void InitChat();
    void FreeChat();
    void OpenChat();
    void SendChat(uint32_t recipient, const char* text);
    void SendChatToRecipient(const char* text);
    void AddChatMessage(uint32_t sender, const char* text);
    void AddChatLine(const char* line);
    void ShowChatLine(int index, int scrolled);
    void FillChatDialog();
    /// The three other players' names and colour numbers 0..3 (-1 for none), then the
    /// recipient's (null and -1 for everybody).
    void GetChatLabelColours(const char* names[4], int32_t colours[4]) const;

private:
    /// A function key's step: the chat brought up, the recipient chosen.
    void RaiseChat(uint32_t recipient, bool choose);
    const char* ChatRecipientName() const;
    void Pump();

    /// The last entry of the session list that names a session `name`; -1 when none.
    int FindSessionNamed(const std::string& name);
    /// Empties the session list; the selected session was one of its entries.
    void ClearSessionList();
    /// The local player in the session just opened (1); on failure the session is closed again.
    int CreateOwnPlayer(uint32_t& id);
    /// The local player's name in the session: the leader's first name from the front end.
    std::string OwnPlayerName() const;
    /// What creating and joining both reset first: pause and minimise flags, duplicate window.
    void ResetForPlay();
    /// ... and then: the command lists, catch-up, timing samples and the saving flag.
    void ResetCommandsAndTiming();
    void SetStatus(int code, int slot = -1);
    /// Host: game commands still to forward, or forwarded and not acknowledged by everyone.
    bool ForwardedCommandsPending();
    /// Host: the next game command forwarded, and a deferred slot table sent once they are through.
    void ForwardAndReleaseTable();
    void SendDeferredSlotTable();
    void RecountPausedAndMinimised();
    void ClearDuplicateWindow();
    /// True when (sender, sequence) was seen; otherwise it is remembered.
    bool IsDuplicate(uint32_t sender, uint32_t sequence);
    /// True when the message (sender, sequence) was handled before; otherwise it is marked.
    bool AlreadyHandled(uint32_t sender, uint32_t sequence);
    /// True when a message of this number's kind newer than `sequence` came from the sender
    /// already; otherwise `sequence` becomes the kind's newest. Messages that are not state
    /// are never superseded.
    bool Superseded(uint32_t sender, int number, uint32_t sequence);
    /// The role check: host-to-all messages only from the current host, client-to-host
    /// messages only on the host.
    bool SenderMayAsk(uint32_t sender, int number, const uint8_t* message) const;
    /// Drops a peer's message that it may not send as it is: logged (with the number of the
    /// command it carries, when it carries one) and counted.
    void Refuse(uint32_t sender, int number, const char* why, int command = 0);
    void HandleSystemMessage(const uint8_t* message, uint32_t length);
    void HandleGameMessage(uint32_t sender, int number, const uint8_t* message, uint32_t length);
    int SendGuaranteedToAll(uint8_t* message, uint32_t length);
    /// Catch-up after a host change: free running to the target, then the verdict; a batch
    /// held here is settled by the verdict at its turn's step 19.
    int CatchUpStep();
    void SettleCatchUpBatch();
    /// The end of a turn: the next turn's pacing from this turn's over-runs.
    void EndOfTurn();
    /// Any occupied slot other than the own still owes its turn acknowledgement.
    bool AnyOtherAwaited() const;
    /// Host: every occupied slot has reported its count; the verdict goes to all.
    void DecideCatchUp();
    /// The outstanding list emptied but for the records of one message number.
    void FreeOutstandingBut(int number);

    /// Message 28: a chat line from a player.
    void OnChatText(uint32_t sender, const char* text);
    /// The dialog's labels; the window's are marked for writing again.
    void UpdateChatRecipients();
    void OnMultiplayerOptions(const GameOptions& options);
    void RefreshWaitingDialog();
    /// The host resumes a saved game from the front end's page of multiplayer saved games,
    /// where its waiting dialog counts the connections (not the players' set-ups).
    bool CountingConnections() const;
    /// The ready wait's refresh in phase 3, the loaded wait's in phase 1.
    void RefreshStartWaits();
    /// The in-game status box closed (when it is still the window at its index) and forgotten;
    /// the status box and dialog both.
    void CloseStatusBox();
    void CloseStatusForms();
    /// A new "Waiting for " box of the start handshake.
    void OpenWaitingBox();
    int WaitFor(bool ready);
    /// `announce` logs the awaited names (once a wait begins, not every frame).
    int RefreshWait(bool ready, bool announce = false);
    friend bool StatusDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void RefreshSessionList();

    host::CriticalSection m_SendLock{host::LockRank::NetSession, "net send"};
};

extern CNetSession* g_pNetSession;
/// The game's identity in the session layer: sessions and connections are listed for it.
extern const host::NetGuid g_ApplicationGuid;

class CMapObject;
/// The kind code 1..19 that names an object in network commands (0 for none), from its kind
/// and, for gang members and leaders, their gang.
int GetNetObjectKind(const CMapObject* object);
/// The object a network reference names in this machine's world; null when none.
CMapObject* FindNetObject(int32_t id, int kind);
/// True when the premises on tile (x, y) of this machine's city belong to the gang (0..3).
bool GangOwnsPlotAt(uint32_t x, uint32_t y, int gang);

/// The four player set-ups of the front end's game set-up, by colour 1..4 at index 0..3, as
/// messages 8 and 9 fill them.
PlayerSetup* FrontEndPlayerSetups();

/// Removes every character a chat line may not carry (all but blank, digits, letters and
/// !"$%&?().) in place; the new length.
int32_t FilterChatText(char* text);
/// The procedure of the chat dialog shown before the game runs.
bool ChatDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// The join dialog's controls (template 118).
enum JoinDialogItem : int32_t {
    kJoinPlayerName = 1009,
    kJoinConnectionList = 1011,
    kJoinSessionList = 1012,
    kJoinSessionName = 1013,
    kJoinCreateSession = 1014,
    kJoinCancel = 1016,
    kJoinPlayerList = 1017,
    kJoinSessionButton = 1018,
    kJoinHelp = 1019,
    kJoinStart = 1020,
    kJoinFirstColour = 1021,  ///< 1021-1024: red, green, blue, orange
    kJoinHostMark = 1025,
    kJoinSaveSession = 1032,
    kJoinLoadGame = 1033,
    kJoinNote = 1043,
};
/// Template 118: the player's name, the connection, a new session or an existing one, the
/// colours and the start, in one dialog.
const host::DialogDesc& JoinDialogTemplate();
/// Its procedure: each control calls the session operation the multiplayer page's control
/// calls (g_pNetSession); "Start network game" and "Cancel" close it, "Cancel" leaving the
/// session and releasing the session layer.
bool JoinDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
