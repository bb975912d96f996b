// The network session as the application shell and the city reach it. This small version has
// no network: it is never a network game, seeds the game with the tick count, lets every
// simulation step run, keeps the computer-gang flags and the start handshake's phase, and does
// nothing else; the multiplayer code replaces it.
#pragma once

#include <cstdint>

#include "host/sync.h"

struct GameSetup;

class CNetSession {
public:
    explicit CNetSession(void* instance);
    virtual ~CNetSession();
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    int IsNetworkGame() const;
    /// 1 when no game command is waiting.
    int CanIssueCommand() const;
    /// Runs a game command: the record's first 16-bit field becomes the kind. Without a
    /// network the speed command (17) sets the city's speed at once, under the world lock.
    void IssueCommand(int kind, uint8_t* record, int length);
    int Tick();
    void WaitTick();
    void WaitForAcknowledgements(uint32_t limitMs);
    /// Seeds the game's generator (the agreed seed in a network game, else the tick count) and
    /// keeps the seed in the world's m_InitialSeed.
    void SeedGame();
    /// 1 when the world may take this simulation step (always outside a network game).
    int TurnStep();
    void ApplyPlayerSetup(const GameSetup& setup);
    void FormatPlayerNames();
    void EnableChat(int flag);
    void LeaveSession();
    void RequestRelease();
    void OnMinimise();
    void OnRestore();
    /// The window framework's per-frame steps: the status message and the chat.
    void PollStatus();
    void UpdateChat();
    void CloseChat();
    /// Asked when the management screens come up: the next poll rebuilds the status message.
    void RequestStatusRefresh();
    /// 1 for a gang the computer plays. Without a network gang 0 is the local player's and
    /// gangs 1 to 3 are the computer's.
    int IsComputerGang(int gang) const;
    void SetComputerGang(int gang, int flag);
    /// The end of each week: in a network game the start handshake begins again (phase 1) and
    /// the waiting game commands are dropped.
    void BeginWeekHandshake();
    /// Run when the game screen comes up; 1 when the game may go on. Phase 0 starts the
    /// working week on every machine (it clears the city's week-ending flag); phases 1 and 2
    /// wait for every player's loaded and ready messages (at once in this small version).
    int StepStartPhase();

    /// Set when a lobby launched the session, and on the session's host.
    int32_t m_bLobby = 0;
    int32_t m_bHost = 0;
    /// Stand-in knobs: a network game for the callers' tests, and the commands issued in it.
    int32_t m_bNetworkGame = 0;
    /// What TurnStep answers in a network game.
    int32_t m_nTurnStep = 1;
    struct IssuedCommand {
        int kind;
        uint8_t bytes[32];
        int length;
    };
    IssuedCommand m_Issued[16] = {};
    int32_t m_nIssued = 0;

    /// 0 none, 1 wait for loaded, 2 loaded, 3 wait for ready, 4 ready.
    int32_t m_StartPhase = 0;
    uint8_t m_ComputerGangs[4] = {0, 1, 1, 1};

    /// Non-zero: the program exits after the end of a game instead of returning to the front end.
    int32_t m_ExitAfterGame = 0;
    /// The session lock: the window framework's frame update holds it inside the world lock.
    /// Unranked: the frame draws (display lock) while holding it.
    host::CriticalSection m_Lock{host::LockRank::None, "net session"};
};

extern CNetSession* g_pNetSession;

/// On the first run sums the data files into the registry value "Checksum" and writes
/// "FirstTime".
void CheckDataFiles(void* instance);
