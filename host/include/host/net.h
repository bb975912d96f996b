// Stands in for DirectPlay 3 (IDirectPlay3A): connections, sessions of up to four players,
// players, messages and DirectPlay's system messages, over ENet on UDP.
//
// Connections. netConnections() lists the service providers: one, "Local network", whose data
// names the address and port of the HOST_NET_ADDRESS and HOST_NET_PORT settings (default
// 127.0.0.1 and 47624). Connection data and player addresses are the same opaque blob
// (netAddressBlob): initializeConnection() takes either, so an address stored with a saved game
// re-opens a connection to the same machine. A second initializeConnection() on one object
// answers AlreadyInitialised, as DirectPlay does.
//
// Sessions. The machine that creates a session listens on the connection's port; every other
// machine of the session listens on a port of its own, so that any of them can take over as
// host. enumSessions() asks the connection's address for its sessions of an application GUID;
// a session may be reported more than once in one enumeration. open() creates a session (at
// most kNetMaxPlayers players; keep-alive, host migration and "no new players" as flags) or
// joins one by its instance GUID. close() leaves it; on the host that hands the session to
// another machine when host migration is on.
//
// Players. createPlayer() gives a non-zero 32-bit id, unique within the session and never
// given again in it (also after a host migration); ids order players the same way on every
// machine. A machine holds one player at a time (CantAddPlayer for a second). On the host, a
// connection that has not joined within 10 seconds is closed, and a machine that has joined
// but created no player within 10 seconds loses the session (kNetSysSessionLost), so that
// idle connections cannot keep others out. enumPlayers() lists the joined session's players, or those of a session not joined,
// by its instance GUID, at the connection's address.
//
// Messages. send() goes to one player or to all (kNetAllPlayers, every player but the sender),
// unguaranteed (may be lost, repeated or damaged on the way, like DirectPlay's UDP messages) or
// guaranteed (kNetSendGuaranteed: arrives once, whole, in order). Messages between two clients
// travel through the host, which keeps the sender's id. receive() takes the next message for
// any of this machine's players: a buffer that is missing or too small gives BufferTooSmall
// with the size needed (the message stays); NoMessages when none waits. The receive event of
// each player that gets a message (createPlayer) is set when it arrives.
//
// System messages come from sender id 0. Their first 32-bit field is the type:
// - kNetSysCreatePlayer (16 bytes): 4 player type (1), 8 id of the new player, 12 players now;
// - kNetSysDestroyPlayer (16 bytes): the same fields for a player who left or was lost;
// - kNetSysSessionLost (4 bytes): the session ended for this machine;
// - kNetSysHost (4 bytes): this machine is now the host (host migration).
// When the host drops, its players are reported destroyed everywhere, exactly one remaining
// machine (the one that joined first) becomes host and the others stay in the session with
// their ids. Without host migration the others get kNetSysSessionLost.
//
// Peers are not trusted: every datagram is length-checked before use, and messages whose sender
// is not a player of the machine they come from, or that the sender's role may not send, are
// dropped. setFaults() (or HOST_NET_FAULTS, e.g. "drop=3,repeat=5,damage=7,offset=0,reorder=4")
// makes the layer drop, repeat, damage or hold back behind the next one every n-th unguaranteed
// message it receives, for tests.
//
// Time: waits (enumeration, open, player creation) run on the host clock (clock.h); detecting a
// silent machine uses the transport's own real-time keep-alive.
//
// Threads: every call may come from any thread; one object serialises them. Messages are taken
// from the network by a thread of the object's own, so the object stays connected while the
// program does not call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Event;

/// DirectPlay's results: the codes the programs tell apart.
enum class NetResult : uint8_t {
    Ok,
    NotImplemented,
    NoInterface,
    OutOfMemory,
    InvalidParams,
    AlreadyInitialised,
    AccessDenied,
    ActivePlayers,
    BufferTooSmall,
    CantAddPlayer,
    CantCreateGroup,
    CantCreatePlayer,
    CantCreateSession,
    CapsNotAvailable,
    Exception,
    InvalidFlags,
    InvalidObject,
    NoCaps,
    NoConnection,
    NoMessages,
    NoNameServer,
    NoPlayers,
    NoSessions,
    SendTooBig,
    Timeout,
    Unavailable,
    Busy,
    PlayerLost,
    BufferTooLarge,
    CantCreateProcess,
    AppNotStarted,
    InvalidInterface,
    AppNotRegistered,
    NotLobbied,
    Generic,
    InvalidPlayer,
    UserCancel,
    SessionLost,
    NoNewPlayers,
};
/// The result's name, for logs ("Ok", "BufferTooSmall", ...).
const char* netResultName(NetResult result);

using NetPlayerId = uint32_t;
/// As a recipient: every player but the sender. As a sender: the system.
inline constexpr NetPlayerId kNetAllPlayers = 0;
inline constexpr uint32_t kNetMaxPlayers = 4;
/// Longest message send() takes.
inline constexpr uint32_t kNetMaxMessage = 65536;
/// Longest session or player name kept; longer names are cut.
inline constexpr size_t kNetMaxName = 63;

/// System message types (first field of a message from kNetAllPlayers).
inline constexpr uint32_t kNetSysCreatePlayer = 3;
inline constexpr uint32_t kNetSysDestroyPlayer = 5;
inline constexpr uint32_t kNetSysSessionLost = 49;
inline constexpr uint32_t kNetSysHost = 257;

/// Session flags (DPSESSION_*).
inline constexpr uint32_t kNetSessionNewPlayersDisabled = 0x1;
inline constexpr uint32_t kNetSessionMigrateHost = 0x4;
inline constexpr uint32_t kNetSessionKeepAlive = 0x40;
/// send() flag (DPSEND_GUARANTEED).
inline constexpr uint32_t kNetSendGuaranteed = 0x1;
/// enumSessions() flag: only sessions that take new players (DPENUMSESSIONS_AVAILABLE).
inline constexpr uint32_t kNetEnumAvailable = 0x1;

struct NetGuid {
    uint8_t bytes[16] = {};
    bool operator==(const NetGuid&) const = default;
};
/// A new random GUID.
NetGuid netNewGuid();

/// One service provider: its name and its connection data.
struct NetConnection {
    std::string name;
    std::vector<uint8_t> data;
};
/// The service providers of this machine (see the top).
std::vector<NetConnection> netConnections();
/// The connection data (and player address) for `address` and `port`.
std::vector<uint8_t> netAddressBlob(std::string_view address, uint16_t port);
/// CreateAddress for a service provider (by its name in netConnections()) with no address data:
/// the provider's own connection data. Copies it when `buffer` holds `size` bytes (Ok), else
/// BufferTooSmall with the size needed; InvalidParams for an unknown provider.
NetResult netCreateAddress(std::string_view provider, void* buffer, uint32_t& size);
/// Reads a blob back; false when it is not one.
bool netParseAddressBlob(const uint8_t* data, size_t size, std::string& address, uint16_t& port);

/// A session's description (DPSESSIONDESC2, the fields the programs use).
struct NetSessionDesc {
    NetGuid instance;
    NetGuid application;
    uint32_t flags = 0;
    uint32_t maxPlayers = kNetMaxPlayers;
    uint32_t currentPlayers = 0;
    std::string name;
};

struct NetPlayerInfo {
    NetPlayerId id = 0;
    std::string name;
};

/// The connection's abilities (DPCAPS, the guaranteed-delivery figures).
struct NetCaps {
    uint32_t maxBufferSize = kNetMaxMessage;
    uint32_t maxPlayers = kNetMaxPlayers;
    uint32_t hundredBaud = 0;
    uint32_t latencyMs = 1;
    uint32_t maxLocalPlayers = kNetMaxPlayers;
    uint32_t headerLength = 0;
    uint32_t timeoutMs = 5000;
    bool guaranteed = true;
};

/// Faults the layer puts into unguaranteed messages it receives (0 = never).
struct NetFaults {
    uint32_t dropEvery = 0;    ///< every n-th message is lost
    uint32_t repeatEvery = 0;  ///< every n-th message arrives twice
    uint32_t damageEvery = 0;  ///< every n-th message has one byte inverted
    uint32_t damageOffset = 0; ///< which byte (wraps inside the message)
    uint32_t reorderEvery = 0; ///< every n-th message arrives after the message that follows it
};
/// Reads "drop=3,repeat=5,damage=7,offset=0,reorder=4"; unknown words are ignored.
NetFaults netParseFaults(std::string_view text);

/// What the layer counted (tests).
struct NetStats {
    uint32_t rejectedDatagrams = 0;  ///< malformed or not allowed from their sender
    uint32_t droppedByFault = 0;
    uint32_t repeatedByFault = 0;
    uint32_t damagedByFault = 0;
    uint32_t reorderedByFault = 0;
};

enum class NetOpen { Create, Join };

/// Stands in for one IDirectPlay3A object.
class NetSession {
public:
    virtual ~NetSession() = default;

    /// InitializeConnection: the connection data of netConnections() or a player address.
    virtual NetResult initializeConnection(const void* data, size_t size) = 0;
    virtual NetResult getCaps(NetCaps& caps) = 0;
    /// Calls `found` for each session of `application` at the connection's address until it
    /// answers false; `timeoutMs` 0 takes the provider's default. Ok also when none was found.
    virtual NetResult enumSessions(const NetGuid& application, uint32_t timeoutMs, uint32_t flags,
                                   const std::function<bool(const NetSessionDesc&)>& found) = 0;
    /// Create: desc's application, flags, maxPlayers and name (the instance is made here).
    /// Join: desc.instance names the session.
    virtual NetResult open(NetOpen how, const NetSessionDesc& desc) = 0;
    virtual NetResult close() = 0;
    virtual NetResult getSessionDesc(NetSessionDesc& desc) = 0;
    /// Host only: takes the flags and the name of `desc`.
    virtual NetResult setSessionDesc(const NetSessionDesc& desc) = 0;
    /// The event (may be null) is set whenever a message for this player arrives.
    virtual NetResult createPlayer(std::string_view shortName, std::shared_ptr<Event> receiveEvent,
                                   NetPlayerId& id) = 0;
    virtual NetResult destroyPlayer(NetPlayerId id) = 0;
    /// remoteInstance null: the joined session's players; else a session at the connection's
    /// address that this machine has not joined. Listed by increasing id.
    virtual NetResult enumPlayers(const NetGuid* remoteInstance, std::vector<NetPlayerInfo>& players) = 0;
    /// The player of the machine this layer knows as the session's host (the new one once a
    /// host migration has chosen it); 0 when there is none yet. A message claiming to come from
    /// the host is believed only from this player.
    virtual NetPlayerId hostPlayer() = 0;
    /// GetPlayerAddress: the address blob of the machine of `id`, with the size query.
    virtual NetResult getPlayerAddress(NetPlayerId id, void* buffer, uint32_t& size) = 0;
    virtual NetResult send(NetPlayerId from, NetPlayerId to, uint32_t flags, const void* data, uint32_t size) = 0;
    /// Receive for any local player: `from` 0 for system messages; `to` the local recipient.
    virtual NetResult receive(NetPlayerId& from, NetPlayerId& to, void* buffer, uint32_t& size) = 0;

    virtual void setFaults(const NetFaults& faults) = 0;
    virtual NetStats stats() const = 0;
};

/// CoCreateInstance of DirectPlay: a new object over ENet (faults from HOST_NET_FAULTS).
std::unique_ptr<NetSession> createNetSession();

}  // namespace host
