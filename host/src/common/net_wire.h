// The datagrams the session layer (net.cpp) exchanges, and their checked reading.
//
// Two families: connectionless datagrams (enumeration) start with kMagic and travel as plain
// UDP next to the transport's own; everything else travels over a transport connection and
// starts with its kind byte. All fields little-endian. parse() accepts a datagram only when
// every field lies inside it, every count is within its bound and nothing is left over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/net.h"

namespace host::netwire {

inline constexpr uint8_t kMagic[4] = {'Q', 'N', 'T', '1'};
/// Most machines one roster lists (a session has at most four players, one machine each,
/// plus room for machines that joined without a player yet).
inline constexpr size_t kMaxMachines = 8;

enum class Kind : uint8_t {
    // Connectionless.
    EnumSessions = 1,  ///< token, application
    SessionInfo = 2,   ///< token, description
    EnumPlayers = 3,   ///< token, instance
    PlayerList = 4,    ///< token, instance, players
    // Over a connection.
    Join = 10,           ///< instance
    Rejoin = 11,         ///< instance, machine id (after a host migration)
    Accepted = 12,       ///< machine id given to the joining machine
    Refused = 13,        ///< result
    Roster = 14,         ///< the whole session as the host sees it
    CreatePlayer = 15,   ///< token, name
    PlayerCreated = 16,  ///< token, result, id
    DestroyPlayer = 17,  ///< id
    Data = 20,           ///< flags, from, to, payload
};

struct Machine {
    uint32_t id = 0;
    uint32_t ip = 0;  ///< IPv4 as the transport keeps it
    uint16_t port = 0;
};

struct Player {
    NetPlayerId id = 0;
    uint32_t machine = 0;
    std::string name;
};

struct Roster {
    NetSessionDesc desc;
    uint32_t hostMachine = 0;
    uint32_t nextPlayerId = 0;
    uint32_t nextMachineId = 0;
    std::vector<Machine> machines;
    std::vector<Player> players;
};

/// One parsed datagram; the fields its kind uses are set.
struct Packet {
    Kind kind = Kind::Data;
    uint32_t token = 0;
    uint32_t value = 0;  ///< machine id, result, player id or data flags
    NetGuid guid;        ///< application or instance
    NetPlayerId from = 0;
    NetPlayerId to = 0;
    std::string name;
    NetSessionDesc desc;
    std::vector<NetPlayerInfo> players;
    Roster roster;
    const uint8_t* payload = nullptr;  ///< Data: points into the parsed datagram
    size_t payloadSize = 0;
};

/// Reads a connectionless datagram (starting with kMagic). False when malformed.
bool parseConnectionless(const uint8_t* data, size_t size, Packet& out);
/// Reads a connection datagram. False when malformed.
bool parseConnected(const uint8_t* data, size_t size, Packet& out);

std::vector<uint8_t> enumSessions(uint32_t token, const NetGuid& application);
std::vector<uint8_t> sessionInfo(uint32_t token, const NetSessionDesc& desc);
std::vector<uint8_t> enumPlayers(uint32_t token, const NetGuid& instance);
std::vector<uint8_t> playerList(uint32_t token, const NetGuid& instance, const std::vector<NetPlayerInfo>& players);
std::vector<uint8_t> join(const NetGuid& instance);
std::vector<uint8_t> rejoin(const NetGuid& instance, uint32_t machine);
std::vector<uint8_t> accepted(uint32_t machine);
std::vector<uint8_t> refused(NetResult result);
std::vector<uint8_t> roster(const Roster& roster);
std::vector<uint8_t> createPlayer(uint32_t token, std::string_view name);
std::vector<uint8_t> playerCreated(uint32_t token, NetResult result, NetPlayerId id);
std::vector<uint8_t> destroyPlayer(NetPlayerId id);
std::vector<uint8_t> data(uint32_t flags, NetPlayerId from, NetPlayerId to, const void* payload, size_t size);

/// A name cut to kNetMaxName bytes and to its first zero byte.
std::string boundName(std::string_view name);

}  // namespace host::netwire
