// The catalogue of the game messages the machines of a session exchange: numbers, lengths,
// who may send them, and their payloads written and read field by field (little-endian), so
// that no in-memory layout ever crosses the network.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/game_setup.h"

namespace netmsg {

/// Check word, number and sequence in front of every payload.
inline constexpr uint32_t kHeader = 8;
inline constexpr int kMessageCount = 30;

enum Number : uint16_t {
    kClaimColour = 1,
    kHostAnnouncement = 3,
    kRefreshPlayers = 4,
    kRingCount = 5,
    kAcknowledgement = 6,
    kSlotTable = 7,
    kPlayerSetup = 8,
    kGameStart = 9,
    kTurnTick = 10,
    kTurnAcknowledgement = 11,
    kReady = 12,
    kPauseRequest = 13,
    kPlayerPaused = 14,
    kResumeRequest = 15,
    kPlayerResumed = 16,
    kPlayerMinimised = 17,
    kPlayerRestored = 18,
    kClientCommand = 19,
    kCommandBatch = 20,
    kInterfaceCommand = 21,
    kInterfaceCommandForAll = 22,
    kPlayerLeft = 23,
    kPendingCommandCount = 24,
    kCatchUpVerdict = 25,
    kResumedPlayer = 26,
    kSavedGamesDiffer = 27,
    kChat = 28,
    kLoaded = 29,
    kMultiplayerOptions = 30,
};

/// Who may send a message: anyone, a client to the host, the host to all; Never: nobody.
enum class Route : uint8_t { Any, ClientToHost, HostToAll, Never };

struct Entry {
    uint16_t length;  ///< whole message; the fixed part when `variable`
    bool variable;    ///< a record or a text follows the fixed part
    Route route;
};
/// The catalogue entry of a message number; null outside 1..30.
const Entry* Find(int number);
/// True when a received message is long enough for its number's handler (a chat text must
/// also end inside the message).
bool LengthOk(int number, const uint8_t* message, uint32_t length);

uint16_t Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);
void Put16(uint8_t* p, uint32_t v);
void Put32(uint8_t* p, uint32_t v);

// The payloads of messages 8, 9 and 30 are the front end's records.
using ::kGameOptionsSize;
using ::kPlayerSetupSize;
using ::ReadGameOptions;
using ::ReadPlayerSetup;
using ::WriteGameOptions;
using ::WritePlayerSetup;

/// The slot table of message 7, entries in the host's slot order.
struct SlotTable {
    uint32_t id[4] = {};
    uint8_t colour[4] = {};
    uint8_t gang[4] = {};
    uint32_t awaiting[4] = {};
    uint32_t reserved[4] = {};
    uint32_t ready[4] = {};
    uint32_t loaded[4] = {};
    uint32_t identity[4] = {};
    uint32_t checksum = 0;
};

// Whole messages with the header left for the framing to fill.
std::vector<uint8_t> HeaderOnly(uint16_t number);
std::vector<uint8_t> Word(uint16_t number, uint32_t value);  ///< 12 bytes: 1, 5, 11, 12, 14, 16-18, 23
/// Message 24: the received commands not executed yet, and the batches this machine has taken
/// (its batch counter), by which the host tells a batch executed from one never received.
std::vector<uint8_t> PendingCount(int32_t count, uint32_t batches);
std::vector<uint8_t> HostAnnouncement(uint32_t hostId, uint32_t catchUpTarget);
std::vector<uint8_t> SlotTableMessage(const SlotTable& table);
SlotTable ReadSlotTable(const uint8_t* message);
std::vector<uint8_t> PlayerSetupMessage(const PlayerSetup& setup, uint8_t colour);
std::vector<uint8_t> GameStart(uint32_t seed, const PlayerSetup setups[4]);
std::vector<uint8_t> TurnTick(uint32_t hostClock, uint32_t sampleCount, uint32_t sampleValue);
std::vector<uint8_t> Record(uint16_t number, const uint8_t* record, uint32_t size);  ///< 19, 21, 22
std::vector<uint8_t> CommandBatch(uint32_t count, const uint8_t* records, uint32_t size);
std::vector<uint8_t> CatchUpVerdict(uint32_t execute, uint32_t discard);
std::vector<uint8_t> ResumedPlayer(uint32_t identity, uint8_t gang);
std::vector<uint8_t> Chat(std::string_view text);
std::vector<uint8_t> MultiplayerOptions(const GameOptions& options);

}  // namespace netmsg
