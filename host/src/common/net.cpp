// The session layer over ENet (see net.h). The host of a session keeps the roster (session
// description, machines with their addresses, players) and sends it to every machine after each
// change; the other machines derive DirectPlay's create and destroy messages from the changes.
// Each machine listens on a port of its own, so that after the host is lost the remaining
// machines can gather at the one that joined first.
#include "host/net.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "common/net_wire.h"
#include "host/clock.h"
#include "host/log.h"
#include "host/sync.h"

namespace host {

namespace {

namespace wire = netwire;

constexpr uint16_t kDefaultPort = 47624;
constexpr uint8_t kBlobMagic[4] = {'Q', 'N', 'A', '1'};
constexpr uint32_t kDefaultEnumMs = 1000;
constexpr uint32_t kRequestMs = 10000;    // join, player creation, remote player lists
constexpr uint32_t kRejoinMs = 15000;     // how long a new host keeps a seat for a machine
constexpr size_t kMaxQueued = 4096;       // received messages kept before new ones are dropped
constexpr size_t kMaxPeers = 8;
constexpr uint8_t kReliable = 0;
constexpr uint8_t kUnreliable = 1;
// Keep-alive: a machine silent this long (real milliseconds) is gone.
constexpr uint32_t kTimeoutMinMs = 3000;
constexpr uint32_t kTimeoutMaxMs = 6000;

void initialiseEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) HOST_LOG("net", Error, "ENet did not start");
    });
}

bool isLoopback(uint32_t ip) { return reinterpret_cast<const uint8_t*>(&ip)[0] == 127; }

std::string ipText(uint32_t ip) {
    ENetAddress a{};
    a.host = ip;
    char text[64] = {};
    if (enet_address_get_host_ip(&a, text, sizeof text) != 0) return "0.0.0.0";
    return text;
}

void putU32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

std::vector<uint8_t> systemMessage(uint32_t type, NetPlayerId id = 0, uint32_t players = 0) {
    std::vector<uint8_t> m;
    putU32(m, type);
    if (type == kNetSysCreatePlayer || type == kNetSysDestroyPlayer) {
        putU32(m, 1);
        putU32(m, id);
        putU32(m, players);
    }
    return m;
}

struct Message {
    NetPlayerId from = 0;
    NetPlayerId to = 0;
    std::vector<uint8_t> bytes;
};

struct Outgoing {
    uint8_t channel = kReliable;
    std::vector<uint8_t> bytes;
};

// What the host keeps per other machine.
struct Link {
    ENetPeer* peer = nullptr;
    bool awaitingRejoin = false;
    uint64_t deadline = 0;
    /// A machine that has joined but created no player yet is dropped at this time (0: none).
    uint64_t seatDeadline = 0;
    std::vector<Outgoing> pending;  // guaranteed messages held while the machine rejoins
};

class EnetSession;
thread_local EnetSession* t_servicing = nullptr;

class EnetSession final : public NetSession {
public:
    EnetSession() {
        initialiseEnet();
        if (const char* f = std::getenv("HOST_NET_FAULTS")) m_faults = netParseFaults(f);
    }
    ~EnetSession() override {
        close();
        destroyTransport();
    }

    NetResult initializeConnection(const void* data, size_t size) override {
        std::string address;
        uint16_t port = 0;
        if (!netParseAddressBlob(static_cast<const uint8_t*>(data), size, address, port))
            return NetResult::InvalidParams;
        CriticalSectionLock hold(m_lock);
        if (m_initialised) return NetResult::AlreadyInitialised;
        ENetAddress target{};
        if (enet_address_set_host(&target, address.c_str()) != 0) return NetResult::NoConnection;
        target.port = port;
        m_target = target;
        m_initialised = true;
        HOST_LOG("net", Info, "connection %s:%u", address.c_str(), port);
        return NetResult::Ok;
    }

    NetResult getCaps(NetCaps& caps) override {
        CriticalSectionLock hold(m_lock);
        if (!m_initialised) return NetResult::NoConnection;
        caps = NetCaps{};
        caps.timeoutMs = kTimeoutMaxMs;
        return NetResult::Ok;
    }

    NetResult enumSessions(const NetGuid& application, uint32_t timeoutMs, uint32_t flags,
                           const std::function<bool(const NetSessionDesc&)>& found) override {
        std::vector<NetSessionDesc> sessions;
        {
            CriticalSectionLock hold(m_lock);
            if (!m_initialised) return NetResult::NoConnection;
        }
        if (!ensureTransport(false)) return NetResult::NoConnection;
        {
            CriticalSectionLock hold(m_lock);
            const uint32_t token = ++m_token;
            m_enumToken = token;
            m_enumFound.clear();
            // Twice, so that one lost datagram loses no session; both answers are reported.
            const auto request = wire::enumSessions(token, application);
            sendRaw(m_target, request);
            sendRaw(m_target, request);
            waitLocked(timeoutMs ? timeoutMs : kDefaultEnumMs, [&] { return !m_enumFound.empty(); });
            sessions = std::move(m_enumFound);
            m_enumFound.clear();
            m_enumToken = 0;
        }
        for (const NetSessionDesc& d : sessions) {
            if (!(d.application == application)) continue;
            if ((flags & kNetEnumAvailable) &&
                ((d.flags & kNetSessionNewPlayersDisabled) || d.currentPlayers >= d.maxPlayers))
                continue;
            if (found && !found(d)) break;
        }
        return NetResult::Ok;
    }

    NetResult open(NetOpen how, const NetSessionDesc& desc) override {
        {
            CriticalSectionLock hold(m_lock);
            if (!m_initialised) return NetResult::NoConnection;
            if (m_state != State::None) return NetResult::AlreadyInitialised;
        }
        return how == NetOpen::Create ? create(desc) : joinSession(desc.instance);
    }

    NetResult close() override {
        CriticalSectionLock hold(m_lock);
        if (m_state == State::None) return NetResult::Ok;
        if (m_enet) {
            if (m_hostPeer) enet_peer_disconnect_now(m_hostPeer, 0);
            for (auto& [id, link] : m_links)
                if (link.peer) enet_peer_disconnect_now(link.peer, 0);
            for (size_t i = 0; i < m_enet->peerCount; ++i) {
                ENetPeer* p = &m_enet->peers[i];
                if (p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(p);
            }
        }
        resetSessionLocked();
        HOST_LOG("net", Info, "session closed");
        return NetResult::Ok;
    }

    NetResult getSessionDesc(NetSessionDesc& desc) override {
        CriticalSectionLock hold(m_lock);
        if (m_state == State::None || m_state == State::Joining) return NetResult::NoConnection;
        desc = m_roster.desc;
        desc.currentPlayers = static_cast<uint32_t>(m_roster.players.size());
        return NetResult::Ok;
    }

    NetResult setSessionDesc(const NetSessionDesc& desc) override {
        CriticalSectionLock hold(m_lock);
        if (m_state == State::None) return NetResult::NoConnection;
        if (!m_isHost) return NetResult::AccessDenied;
        m_roster.desc.flags = desc.flags;
        m_roster.desc.name = wire::boundName(desc.name);
        broadcastRosterLocked();
        return NetResult::Ok;
    }

    NetResult createPlayer(std::string_view shortName, std::shared_ptr<Event> receiveEvent, NetPlayerId& id) override {
        CriticalSectionLock hold(m_lock);
        id = 0;
        if (m_state != State::Open && m_state != State::Migrating) return NetResult::NoConnection;
        if (m_isHost) {
            const NetResult r = addPlayerLocked(m_ownMachine, shortName, id);
            if (r == NetResult::Ok) {
                m_events[id] = std::move(receiveEvent);
                broadcastRosterLocked();
            }
            return r;
        }
        if (!m_hostPeer || m_state != State::Open) return NetResult::CantCreatePlayer;
        const uint32_t token = ++m_token;
        m_created.erase(token);
        sendPeer(m_hostPeer, kReliable, wire::createPlayer(token, shortName));
        if (!waitLocked(kRequestMs, [&] { return m_created.count(token) != 0; })) return NetResult::Timeout;
        const auto [result, newId] = m_created[token];
        m_created.erase(token);
        if (result == NetResult::Ok) {
            id = newId;
            m_events[id] = std::move(receiveEvent);
            // The roster that follows may have come first; keep the player known either way.
            if (!findPlayer(id)) m_roster.players.push_back({id, m_ownMachine, wire::boundName(shortName)});
        }
        return result;
    }

    NetResult destroyPlayer(NetPlayerId id) override {
        CriticalSectionLock hold(m_lock);
        const wire::Player* p = findPlayer(id);
        if (m_state == State::None || !p || p->machine != m_ownMachine) return NetResult::InvalidPlayer;
        m_events.erase(id);
        if (m_isHost) {
            removePlayerLocked(id, false);
            broadcastRosterLocked();
        } else if (m_hostPeer) {
            sendPeer(m_hostPeer, kReliable, wire::destroyPlayer(id));
        }
        return NetResult::Ok;
    }

    NetResult enumPlayers(const NetGuid* remoteInstance, std::vector<NetPlayerInfo>& players) override {
        players.clear();
        if (!remoteInstance) {
            CriticalSectionLock hold(m_lock);
            if (m_state == State::None || m_state == State::Joining) return NetResult::NoConnection;
            for (const wire::Player& p : m_roster.players) players.push_back({p.id, p.name});
            std::sort(players.begin(), players.end(), [](auto& a, auto& b) { return a.id < b.id; });
            return NetResult::Ok;
        }
        {
            CriticalSectionLock hold(m_lock);
            if (!m_initialised) return NetResult::NoConnection;
        }
        if (!ensureTransport(false)) return NetResult::NoConnection;
        CriticalSectionLock hold(m_lock);
        const uint32_t token = ++m_token;
        m_playersToken = token;
        m_playersFound.reset();
        const auto request = wire::enumPlayers(token, *remoteInstance);
        sendRaw(m_target, request);
        sendRaw(m_target, request);
        const bool answered = waitLocked(kRequestMs, [&] { return m_playersFound.has_value(); });
        m_playersToken = 0;
        if (!answered) return NetResult::NoSessions;
        players = std::move(*m_playersFound);
        m_playersFound.reset();
        std::sort(players.begin(), players.end(), [](auto& a, auto& b) { return a.id < b.id; });
        return NetResult::Ok;
    }

    NetPlayerId hostPlayer() override {
        CriticalSectionLock hold(m_lock);
        if (m_state != State::Open && m_state != State::Migrating) return 0;
        for (const wire::Player& p : m_roster.players)
            if (p.machine == m_roster.hostMachine) return p.id;
        return 0;
    }

    NetResult getPlayerAddress(NetPlayerId id, void* buffer, uint32_t& size) override {
        CriticalSectionLock hold(m_lock);
        const wire::Player* p = findPlayer(id);
        if (m_state == State::None || !p) return NetResult::InvalidPlayer;
        const wire::Machine* m = findMachine(p->machine);
        if (!m) return NetResult::Unavailable;
        const auto blob = netAddressBlob(ipText(m->ip), m->port);
        if (!buffer || size < blob.size()) {
            size = static_cast<uint32_t>(blob.size());
            return NetResult::BufferTooSmall;
        }
        std::memcpy(buffer, blob.data(), blob.size());
        size = static_cast<uint32_t>(blob.size());
        return NetResult::Ok;
    }

    NetResult send(NetPlayerId from, NetPlayerId to, uint32_t flags, const void* data, uint32_t size) override {
        if (size > kNetMaxMessage) return NetResult::SendTooBig;
        if (size && !data) return NetResult::InvalidParams;
        CriticalSectionLock hold(m_lock);
        if (m_state != State::Open && m_state != State::Migrating) return NetResult::NoConnection;
        const wire::Player* sender = findPlayer(from);
        if (!sender || sender->machine != m_ownMachine) return NetResult::InvalidPlayer;
        const wire::Player* recipient = to ? findPlayer(to) : nullptr;
        if (to && !recipient) return NetResult::InvalidPlayer;
        const bool guaranteed = flags & kNetSendGuaranteed;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Players of this machine get their copy here.
        for (const wire::Player& p : m_roster.players)
            if (p.machine == m_ownMachine && p.id != from && (to == 0 || to == p.id))
                enqueueLocked({from, p.id, std::vector<uint8_t>(bytes, bytes + size)});
        if (recipient && recipient->machine == m_ownMachine) return NetResult::Ok;
        Outgoing out{guaranteed ? kReliable : kUnreliable, wire::data(guaranteed, from, to, data, size)};
        if (m_isHost) {
            for (auto& [machine, link] : m_links)
                if (!recipient || recipient->machine == machine) sendLink(link, out);
        } else if (m_state == State::Open && m_hostPeer) {
            sendPeer(m_hostPeer, out.channel, out.bytes);
        } else if (guaranteed) {
            m_clientPending.push_back(std::move(out));
        }
        return NetResult::Ok;
    }

    NetResult receive(NetPlayerId& from, NetPlayerId& to, void* buffer, uint32_t& size) override {
        CriticalSectionLock hold(m_lock);
        if (m_queue.empty()) return NetResult::NoMessages;
        const Message& m = m_queue.front();
        from = m.from;
        to = m.to;
        if (!buffer || size < m.bytes.size()) {
            size = static_cast<uint32_t>(m.bytes.size());
            return NetResult::BufferTooSmall;
        }
        if (!m.bytes.empty()) std::memcpy(buffer, m.bytes.data(), m.bytes.size());
        size = static_cast<uint32_t>(m.bytes.size());
        m_queue.pop_front();
        return NetResult::Ok;
    }

    void setFaults(const NetFaults& faults) override {
        CriticalSectionLock hold(m_lock);
        m_faults = faults;
        m_faultCount = 0;
    }

    NetStats stats() const override {
        CriticalSectionLock hold(m_lock);
        return m_stats;
    }

    // Called by ENet for every datagram; takes the connectionless ones.
    static int ENET_CALLBACK intercept(ENetHost* enet, ENetEvent*) {
        EnetSession* self = t_servicing;
        if (!self || enet->receivedDataLength < sizeof wire::kMagic ||
            std::memcmp(enet->receivedData, wire::kMagic, sizeof wire::kMagic) != 0)
            return 0;
        self->onConnectionless(enet->receivedAddress, enet->receivedData, enet->receivedDataLength);
        return 1;
    }

private:
    enum class State { None, Joining, Open, Migrating };

    // --- transport ---------------------------------------------------------------------------

    // Makes sure an ENet host exists: bound to the connection's port for a session's host
    // (`listen`), on a port of its own otherwise. False when the port cannot be had.
    bool ensureTransport(bool listen) {
        std::lock_guard<std::mutex> change(m_transportChange);
        {
            CriticalSectionLock hold(m_lock);
            if (m_enet && m_listening == listen) return true;
            if (m_enet && !listen) return true;  // a listening host also serves enumeration
        }
        destroyTransport();
        CriticalSectionLock hold(m_lock);
        ENetAddress bind{};
        const bool loopback = isLoopback(m_target.host);
        bind.host = loopback ? m_target.host : ENET_HOST_ANY;
        bind.port = listen ? m_target.port : 0;
        ENetHost* enet = enet_host_create(&bind, kMaxPeers, 2, 0, 0);
        if (!enet) {
            HOST_LOG("net", Warning, "cannot listen on port %u", bind.port);
            return false;
        }
        enet->intercept = &EnetSession::intercept;
        ENetAddress actual{};
        enet_socket_get_address(enet->socket, &actual);
        m_ownAddress.host = m_target.host;
        m_ownAddress.port = actual.port;
        m_enet = enet;
        m_listening = listen;
        m_stop = false;
        m_service = std::thread([this] { serviceLoop(); });
        return true;
    }

    void destroyTransport() {
        ENetHost* enet = nullptr;
        {
            CriticalSectionLock hold(m_lock);
            m_stop = true;
        }
        if (m_service.joinable()) m_service.join();
        CriticalSectionLock hold(m_lock);
        enet = m_enet;
        m_enet = nullptr;
        m_hostPeer = nullptr;
        m_unjoined.clear();
        for (auto& [id, link] : m_links) link.peer = nullptr;
        if (enet) enet_host_destroy(enet);
    }

    void serviceLoop() {
        while (!m_stop) {
            ENetSocket socket;
            {
                CriticalSectionLock hold(m_lock);
                if (!m_enet) return;
                socket = m_enet->socket;
            }
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(socket, &condition, 4);
            CriticalSectionLock hold(m_lock);
            if (m_stop || !m_enet) return;
            t_servicing = this;
            ENetEvent ev;
            while (m_enet && enet_host_service(m_enet, &ev, 0) > 0) onEvent(ev);
            t_servicing = nullptr;
            checkDeadlinesLocked();
            if (m_enet) enet_host_flush(m_enet);
        }
    }

    void sendRaw(const ENetAddress& to, const std::vector<uint8_t>& bytes) {
        if (!m_enet) return;
        ENetBuffer b;
        b.data = const_cast<uint8_t*>(bytes.data());
        b.dataLength = bytes.size();
        enet_socket_send(m_enet->socket, &to, &b, 1);
    }

    void sendPeer(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes) {
        if (!peer) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                channel == kReliable ? ENET_PACKET_FLAG_RELIABLE
                                                                     : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!packet) return;
        if (enet_peer_send(peer, channel, packet) < 0) enet_packet_destroy(packet);
        if (m_enet) enet_host_flush(m_enet);
    }

    void sendLink(Link& link, const Outgoing& out) {
        if (link.peer && !link.awaitingRejoin)
            sendPeer(link.peer, out.channel, out.bytes);
        else if (out.channel == kReliable)
            link.pending.push_back(out);
    }

    ENetPeer* connectTo(uint32_t ip, uint16_t port) {
        ENetAddress a{};
        a.host = ip;
        a.port = port;
        ENetPeer* peer = m_enet ? enet_host_connect(m_enet, &a, 2, 0) : nullptr;
        if (peer) {
            enet_peer_timeout(peer, 0, kTimeoutMinMs, kTimeoutMaxMs);
            peer->data = nullptr;
        }
        return peer;
    }

    // Waits (host clock) with the lock released until `done` or the time-out; true when done.
    template <class Done>
    bool waitLocked(uint32_t timeoutMs, Done done) {
        Waiter waiter;
        m_waiters.push_back(&waiter);
        const uint64_t deadline = tickCount64() + timeoutMs;
        bool ok = done();
        while (!ok) {
            const int depth = leaveAll();
            const bool notified = waiter.waitUntil(deadline);
            enterAgain(depth);
            ok = done();
            if (!notified) break;
        }
        m_waiters.erase(std::find(m_waiters.begin(), m_waiters.end(), &waiter));
        return ok;
    }
    int leaveAll() {
        int depth = 0;
        while (m_lock.heldByThisThread()) {
            m_lock.leave();
            ++depth;
        }
        return depth;
    }
    void enterAgain(int depth) {
        for (int i = 0; i < depth; ++i) m_lock.enter();
    }
    void wakeCallers() {
        for (Waiter* w : m_waiters) w->notify();
    }

    // --- sessions ----------------------------------------------------------------------------

    NetResult create(const NetSessionDesc& desc) {
        if (!ensureTransport(true)) return NetResult::CantCreateSession;
        CriticalSectionLock hold(m_lock);
        resetSessionLocked();
        m_roster.desc = desc;
        m_roster.desc.instance = netNewGuid();
        m_roster.desc.name = wire::boundName(desc.name);
        m_roster.desc.maxPlayers = std::clamp<uint32_t>(desc.maxPlayers ? desc.maxPlayers : kNetMaxPlayers, 1,
                                                        kNetMaxPlayers);
        m_roster.desc.currentPlayers = 0;
        m_roster.nextPlayerId = 1;
        m_roster.nextMachineId = 2;
        m_ownMachine = 1;
        m_roster.hostMachine = 1;
        m_roster.machines.push_back({1, m_ownAddress.host, m_ownAddress.port});
        m_isHost = true;
        m_state = State::Open;
        HOST_LOG("net", Info, "created session \"%s\" on port %u", m_roster.desc.name.c_str(), m_ownAddress.port);
        return NetResult::Ok;
    }

    NetResult joinSession(const NetGuid& instance) {
        if (!ensureTransport(false)) return NetResult::NoConnection;
        CriticalSectionLock hold(m_lock);
        resetSessionLocked();
        m_state = State::Joining;
        m_joinInstance = instance;
        m_joinResult.reset();
        m_hostPeer = connectTo(m_target.host, m_target.port);
        if (!m_hostPeer) {
            resetSessionLocked();
            return NetResult::NoConnection;
        }
        if (!waitLocked(kRequestMs, [&] { return m_joinResult.has_value(); })) {
            if (m_hostPeer) enet_peer_reset(m_hostPeer);
            resetSessionLocked();
            return NetResult::Timeout;
        }
        const NetResult r = *m_joinResult;
        if (r != NetResult::Ok) {
            if (m_hostPeer) enet_peer_reset(m_hostPeer);
            resetSessionLocked();
        }
        return r;
    }

    void resetSessionLocked() {
        m_state = State::None;
        m_isHost = false;
        m_haveRoster = false;
        m_roster = {};
        m_ownMachine = 0;
        m_hostPeer = nullptr;
        m_links.clear();
        m_clientPending.clear();
        m_excluded.clear();
        m_queue.clear();
        m_heldBack.clear();
        m_events.clear();
        m_created.clear();
    }

    const wire::Player* findPlayer(NetPlayerId id) const {
        for (const wire::Player& p : m_roster.players)
            if (p.id == id) return &p;
        return nullptr;
    }
    const wire::Machine* findMachine(uint32_t id) const {
        for (const wire::Machine& m : m_roster.machines)
            if (m.id == id) return &m;
        return nullptr;
    }

    NetResult addPlayerLocked(uint32_t machine, std::string_view name, NetPlayerId& id) {
        // One machine, one player: a machine taking more seats would lock others out.
        const bool seated = std::any_of(m_roster.players.begin(), m_roster.players.end(),
                                        [&](const wire::Player& p) { return p.machine == machine; });
        if ((m_roster.desc.flags & kNetSessionNewPlayersDisabled) ||
            m_roster.players.size() >= m_roster.desc.maxPlayers || seated)
            return NetResult::CantAddPlayer;
        if (auto link = m_links.find(machine); link != m_links.end()) link->second.seatDeadline = 0;
        id = m_roster.nextPlayerId++;
        if (m_roster.nextPlayerId == 0) m_roster.nextPlayerId = 1;
        m_roster.players.push_back({id, machine, wire::boundName(name)});
        if (machine != m_ownMachine)
            systemLocked(systemMessage(kNetSysCreatePlayer, id, static_cast<uint32_t>(m_roster.players.size())));
        return NetResult::Ok;
    }

    // Takes a player out of the roster; `report` puts the destroy message into the own queue.
    void removePlayerLocked(NetPlayerId id, bool report) {
        auto it = std::find_if(m_roster.players.begin(), m_roster.players.end(), [&](auto& p) { return p.id == id; });
        if (it == m_roster.players.end()) return;
        m_roster.players.erase(it);
        m_events.erase(id);
        if (report)
            systemLocked(systemMessage(kNetSysDestroyPlayer, id, static_cast<uint32_t>(m_roster.players.size())));
    }

    // Takes a machine and its players out of the roster, reporting each player destroyed.
    void removeMachineLocked(uint32_t machine) {
        std::vector<NetPlayerId> gone;
        for (const wire::Player& p : m_roster.players)
            if (p.machine == machine) gone.push_back(p.id);
        for (NetPlayerId id : gone) removePlayerLocked(id, true);
        std::erase_if(m_roster.machines, [&](auto& m) { return m.id == machine; });
        m_links.erase(machine);
    }

    void broadcastRosterLocked() {
        if (!m_isHost) return;
        const auto bytes = wire::roster(m_roster);
        for (auto& [machine, link] : m_links)
            if (link.peer && !link.awaitingRejoin) sendPeer(link.peer, kReliable, bytes);
    }

    void enqueueLocked(Message m) {
        if (m_queue.size() >= kMaxQueued) {
            ++m_stats.rejectedDatagrams;
            return;
        }
        const NetPlayerId to = m.to;
        m_queue.push_back(std::move(m));
        if (to) {
            auto it = m_events.find(to);
            if (it != m_events.end() && it->second) it->second->set();
        } else {
            for (auto& [id, ev] : m_events)
                if (ev) ev->set();
        }
        wakeCallers();
    }

    void systemLocked(std::vector<uint8_t> bytes) { enqueueLocked({kNetAllPlayers, 0, std::move(bytes)}); }

    // A data message from the network for this machine's players; unguaranteed ones meet the
    // faults set for tests.
    void deliverLocked(NetPlayerId from, NetPlayerId to, bool guaranteed, const uint8_t* data, size_t size) {
        std::vector<NetPlayerId> recipients;
        for (const wire::Player& p : m_roster.players)
            if (p.machine == m_ownMachine && p.id != from && (to == 0 || to == p.id)) recipients.push_back(p.id);
        if (recipients.empty()) return;
        int copies = 1;
        std::vector<uint8_t> bytes(data, data + size);
        if (!guaranteed) {
            const uint32_t n = ++m_faultCount;
            if (m_faults.dropEvery && n % m_faults.dropEvery == 0) {
                ++m_stats.droppedByFault;
                return;
            }
            if (m_faults.damageEvery && n % m_faults.damageEvery == 0 && !bytes.empty()) {
                bytes[m_faults.damageOffset % bytes.size()] ^= 0xFF;
                ++m_stats.damagedByFault;
            }
            if (m_faults.repeatEvery && n % m_faults.repeatEvery == 0) {
                copies = 2;
                ++m_stats.repeatedByFault;
            }
            if (m_faults.reorderEvery && n % m_faults.reorderEvery == 0 && m_heldBack.empty()) {
                // Arrives after the next message.
                for (NetPlayerId r : recipients) m_heldBack.push_back({from, r, bytes});
                ++m_stats.reorderedByFault;
                return;
            }
        }
        for (int c = 0; c < copies; ++c)
            for (NetPlayerId r : recipients) enqueueLocked({from, r, bytes});
        for (Message& m : m_heldBack) enqueueLocked(std::move(m));
        m_heldBack.clear();
    }

    // --- the network's side ------------------------------------------------------------------

    void reject(const char* why) {
        ++m_stats.rejectedDatagrams;
        HOST_LOG("net", Debug, "datagram dropped: %s", why);
    }

    void onConnectionless(const ENetAddress& from, const uint8_t* data, size_t size) {
        wire::Packet p;
        if (!wire::parseConnectionless(data, size, p)) return reject("malformed connectionless datagram");
        switch (p.kind) {
        case wire::Kind::EnumSessions:
            if (m_isHost && m_state == State::Open && p.guid == m_roster.desc.application) {
                NetSessionDesc d = m_roster.desc;
                d.currentPlayers = static_cast<uint32_t>(m_roster.players.size());
                sendRaw(from, wire::sessionInfo(p.token, d));
            }
            break;
        case wire::Kind::EnumPlayers:
            if (m_isHost && m_state == State::Open && p.guid == m_roster.desc.instance) {
                std::vector<NetPlayerInfo> list;
                for (const wire::Player& pl : m_roster.players) list.push_back({pl.id, pl.name});
                sendRaw(from, wire::playerList(p.token, p.guid, list));
            }
            break;
        case wire::Kind::SessionInfo:
            if (m_enumToken && p.token == m_enumToken && m_enumFound.size() < 16) {
                m_enumFound.push_back(p.desc);
                wakeCallers();
            }
            break;
        case wire::Kind::PlayerList:
            if (m_playersToken && p.token == m_playersToken) {
                m_playersFound = p.players;
                wakeCallers();
            }
            break;
        default:
            break;
        }
    }

    static uint32_t machineOf(const ENetPeer* peer) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
    }

    void onEvent(ENetEvent& ev) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            enet_peer_timeout(ev.peer, 0, kTimeoutMinMs, kTimeoutMaxMs);
            // A machine connecting here has a while to join; idle, it would hold a peer.
            if (m_isHost && ev.peer != m_hostPeer) m_unjoined[ev.peer] = tickCount64() + kRequestMs;
            if (ev.peer == m_hostPeer) {
                if (m_state == State::Joining)
                    sendPeer(ev.peer, kReliable, wire::join(m_joinInstance));
                else if (m_state == State::Migrating)
                    sendPeer(ev.peer, kReliable, wire::rejoin(m_roster.desc.instance, m_ownMachine));
            } else if (!m_isHost && m_state == State::Open) {
                // Only a host is joined; a machine gathering after the host was lost is told
                // by its Rejoin.
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            onReceive(ev.peer, ev.packet->data, ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            onDisconnect(ev.peer);
            break;
        default:
            break;
        }
    }

    void onReceive(ENetPeer* peer, const uint8_t* data, size_t size) {
        wire::Packet p;
        if (!wire::parseConnected(data, size, p)) return reject("malformed datagram");
        if (peer == m_hostPeer) return fromHost(p);
        if (m_isHost) return fromClient(peer, p);
        // A machine that has lost the host and gathers here: this machine is the new host.
        if (p.kind == wire::Kind::Rejoin && m_state == State::Open && electedHost() == m_ownMachine &&
            p.guid == m_roster.desc.instance) {
            hostLostLocked();
            if (m_isHost) fromClient(peer, p);
            return;
        }
        reject("datagram from a machine that is not the host");
    }

    // On the host: what a client machine sends.
    void fromClient(ENetPeer* peer, const wire::Packet& p) {
        const uint32_t machine = machineOf(peer);
        if (!machine) {
            if (p.kind == wire::Kind::Join) return acceptJoin(peer, p.guid);
            if (p.kind == wire::Kind::Rejoin) return acceptRejoin(peer, p.guid, p.value);
            return reject("datagram before joining");
        }
        switch (p.kind) {
        case wire::Kind::CreatePlayer: {
            NetPlayerId id = 0;
            const NetResult r = addPlayerLocked(machine, p.name, id);
            sendPeer(peer, kReliable, wire::playerCreated(p.token, r, id));
            if (r == NetResult::Ok) broadcastRosterLocked();
            break;
        }
        case wire::Kind::DestroyPlayer: {
            const wire::Player* pl = findPlayer(p.value);
            if (!pl || pl->machine != machine) return reject("destroy of another machine's player");
            removePlayerLocked(p.value, true);
            broadcastRosterLocked();
            break;
        }
        case wire::Kind::Data: {
            const wire::Player* sender = findPlayer(p.from);
            if (!sender || sender->machine != machine) return reject("data with another machine's sender");
            const wire::Player* recipient = p.to ? findPlayer(p.to) : nullptr;
            if (p.to && (!recipient || recipient->machine == machine)) return reject("data for no one");
            const bool guaranteed = p.value & kNetSendGuaranteed;
            deliverLocked(p.from, p.to, guaranteed, p.payload, p.payloadSize);
            if (recipient && recipient->machine == m_ownMachine) break;
            // Relayed with the sender's id kept.
            Outgoing out{guaranteed ? kReliable : kUnreliable,
                         wire::data(guaranteed, p.from, p.to, p.payload, p.payloadSize)};
            for (auto& [m, link] : m_links)
                if (m != machine && (!recipient || recipient->machine == m)) sendLink(link, out);
            break;
        }
        default:
            reject("datagram a client may not send");
        }
    }

    void acceptJoin(ENetPeer* peer, const NetGuid& instance) {
        NetResult refusal = NetResult::Ok;
        if (m_state != State::Open || !(instance == m_roster.desc.instance))
            refusal = NetResult::NoSessions;
        else if (m_roster.desc.flags & kNetSessionNewPlayersDisabled)
            refusal = NetResult::NoNewPlayers;
        else if (m_roster.machines.size() >= std::min<size_t>(m_roster.desc.maxPlayers, wire::kMaxMachines))
            refusal = NetResult::CantAddPlayer;
        if (refusal != NetResult::Ok) {
            sendPeer(peer, kReliable, wire::refused(refusal));
            enet_peer_disconnect_later(peer, 0);
            return;
        }
        const uint32_t machine = m_roster.nextMachineId++;
        m_roster.machines.push_back({machine, peer->address.host, peer->address.port});
        peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(machine));
        m_unjoined.erase(peer);
        m_links[machine].peer = peer;
        m_links[machine].seatDeadline = tickCount64() + kRequestMs;
        sendPeer(peer, kReliable, wire::accepted(machine));
        broadcastRosterLocked();
        HOST_LOG("net", Info, "machine %u joined", machine);
    }

    void acceptRejoin(ENetPeer* peer, const NetGuid& instance, uint32_t machine) {
        auto it = m_links.find(machine);
        const wire::Machine* m = findMachine(machine);
        if (!(instance == m_roster.desc.instance) || it == m_links.end() || !it->second.awaitingRejoin || !m ||
            m->ip != peer->address.host) {
            sendPeer(peer, kReliable, wire::refused(NetResult::AccessDenied));
            enet_peer_disconnect_later(peer, 0);
            return reject("rejoin of a machine not awaited");
        }
        Link& link = it->second;
        link.peer = peer;
        link.awaitingRejoin = false;
        m_unjoined.erase(peer);
        peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(machine));
        sendPeer(peer, kReliable, wire::accepted(machine));
        sendPeer(peer, kReliable, wire::roster(m_roster));
        for (const Outgoing& out : link.pending) sendPeer(peer, out.channel, out.bytes);
        link.pending.clear();
        broadcastRosterLocked();
        HOST_LOG("net", Info, "machine %u rejoined", machine);
    }

    // On a client: what the host sends.
    void fromHost(const wire::Packet& p) {
        switch (p.kind) {
        case wire::Kind::Accepted:
            if (m_state == State::Joining) m_ownMachine = p.value;
            else if (m_state == State::Migrating && p.value != m_ownMachine) return reject("wrong machine id");
            break;
        case wire::Kind::Refused:
            if (m_state == State::Joining) {
                m_joinResult = static_cast<NetResult>(p.value);
                wakeCallers();
            } else if (m_state == State::Migrating || m_state == State::Open) {
                // The host has closed this machine's seat.
                sessionLostLocked();
            }
            break;
        case wire::Kind::Roster:
            if (!m_ownMachine) return reject("roster before acceptance");
            takeRoster(p.roster);
            break;
        case wire::Kind::PlayerCreated:
            m_created[p.token] = {static_cast<NetResult>(p.value), p.from};
            wakeCallers();
            break;
        case wire::Kind::Data: {
            const wire::Player* sender = findPlayer(p.from);
            if (!sender || sender->machine == m_ownMachine) return reject("data from an unknown sender");
            if (p.to) {
                const wire::Player* r = findPlayer(p.to);
                if (!r || r->machine != m_ownMachine) return reject("data for another machine");
            }
            deliverLocked(p.from, p.to, p.value & kNetSendGuaranteed, p.payload, p.payloadSize);
            break;
        }
        default:
            reject("datagram a host does not send");
        }
    }

    void takeRoster(const wire::Roster& next) {
        if (!findMachineIn(next, m_ownMachine)) return reject("roster without this machine");
        const wire::Roster old = std::move(m_roster);
        m_roster = next;
        // Own players the host has not listed yet (created a moment ago) stay.
        for (const wire::Player& p : old.players)
            if (p.machine == m_ownMachine && !findPlayer(p.id) && m_events.count(p.id) &&
                m_roster.players.size() < kNetMaxPlayers)
                m_roster.players.push_back(p);
        if (m_haveRoster) {
            const auto count = static_cast<uint32_t>(m_roster.players.size());
            for (const wire::Player& p : old.players)
                if (p.machine != m_ownMachine && !findPlayer(p.id))
                    systemLocked(systemMessage(kNetSysDestroyPlayer, p.id, count));
            for (const wire::Player& p : m_roster.players)
                if (p.machine != m_ownMachine && !findPlayerIn(old, p.id))
                    systemLocked(systemMessage(kNetSysCreatePlayer, p.id, count));
        }
        m_haveRoster = true;
        if (m_state == State::Joining) {
            m_state = State::Open;
            m_joinResult = NetResult::Ok;
            wakeCallers();
        } else if (m_state == State::Migrating) {
            m_state = State::Open;
            for (const Outgoing& out : m_clientPending) sendPeer(m_hostPeer, out.channel, out.bytes);
            m_clientPending.clear();
        }
    }

    static const wire::Machine* findMachineIn(const wire::Roster& r, uint32_t id) {
        for (const wire::Machine& m : r.machines)
            if (m.id == id) return &m;
        return nullptr;
    }
    static const wire::Player* findPlayerIn(const wire::Roster& r, NetPlayerId id) {
        for (const wire::Player& p : r.players)
            if (p.id == id) return &p;
        return nullptr;
    }

    void onDisconnect(ENetPeer* peer) {
        m_unjoined.erase(peer);
        if (m_isHost) {
            const uint32_t machine = machineOf(peer);
            peer->data = nullptr;
            auto it = m_links.find(machine);
            if (!machine || it == m_links.end() || it->second.peer != peer) return;
            HOST_LOG("net", Info, "machine %u left", machine);
            removeMachineLocked(machine);
            broadcastRosterLocked();
            return;
        }
        if (peer != m_hostPeer) return;
        m_hostPeer = nullptr;
        if (m_state == State::Joining) {
            if (!m_joinResult) m_joinResult = NetResult::NoSessions;
            wakeCallers();
        } else if (m_state == State::Open) {
            hostLostLocked();
        } else if (m_state == State::Migrating) {
            // The machine we gathered at is gone as well: it leaves the roster, try the next.
            HOST_LOG("net", Info, "new host %u unreachable", m_roster.hostMachine);
            m_excluded.insert(m_roster.hostMachine);
            removeMachineLocked(m_roster.hostMachine);
            gatherLocked();
        }
    }

    // The machine that takes over: the one of the roster that joined first.
    uint32_t electedHost() const {
        uint32_t best = 0;
        for (const wire::Machine& m : m_roster.machines)
            if (m.id != m_roster.hostMachine && !m_excluded.count(m.id) && (!best || m.id < best)) best = m.id;
        return best;
    }

    void hostLostLocked() {
        if (m_hostPeer) {
            enet_peer_reset(m_hostPeer);
            m_hostPeer = nullptr;
        }
        const uint32_t old = m_roster.hostMachine;
        HOST_LOG("net", Info, "host machine %u lost", old);
        if (!(m_roster.desc.flags & kNetSessionMigrateHost)) {
            removeMachineLocked(old);
            return sessionLostLocked();
        }
        m_excluded.insert(old);
        removeMachineLocked(old);
        gatherLocked();
    }

    // Goes to the elected host, or becomes it.
    void gatherLocked() {
        const uint32_t elected = electedHost();
        if (!elected || elected == m_ownMachine) return becomeHostLocked();
        const wire::Machine* m = findMachine(elected);
        m_roster.hostMachine = elected;
        m_state = State::Migrating;
        m_hostPeer = m ? connectTo(m->ip, m->port) : nullptr;
        if (!m_hostPeer) {
            m_excluded.insert(elected);
            removeMachineLocked(elected);
            gatherLocked();
        }
    }

    void becomeHostLocked() {
        m_isHost = true;
        m_state = State::Open;
        m_roster.hostMachine = m_ownMachine;
        m_links.clear();
        const uint64_t deadline = tickCount64() + kRejoinMs;
        for (const wire::Machine& m : m_roster.machines)
            if (m.id != m_ownMachine) {
                Link& link = m_links[m.id];
                link.awaitingRejoin = true;
                link.deadline = deadline;
            }
        // What this machine's players sent while there was no host goes out from here now.
        for (const Outgoing& out : m_clientPending) {
            wire::Packet p;
            if (!wire::parseConnected(out.bytes.data(), out.bytes.size(), p) || p.kind != wire::Kind::Data) continue;
            const wire::Player* recipient = p.to ? findPlayer(p.to) : nullptr;
            for (auto& [machine, link] : m_links)
                if (!recipient || recipient->machine == machine) sendLink(link, out);
        }
        m_clientPending.clear();
        HOST_LOG("net", Info, "this machine is the new host");
        systemLocked(systemMessage(kNetSysHost));
    }

    // The session ended for this machine; what was received before stays to be read.
    void sessionLostLocked() {
        auto events = std::move(m_events);
        auto queue = std::move(m_queue);
        resetSessionLocked();
        m_queue = std::move(queue);
        m_events = std::move(events);
        systemLocked(systemMessage(kNetSysSessionLost));
        m_events.clear();
    }

    void checkDeadlinesLocked() {
        if (!m_isHost) return;
        const uint64_t now = tickCount64();
        std::vector<uint32_t> late;
        for (auto& [machine, link] : m_links)
            if ((link.awaitingRejoin && now >= link.deadline) || (link.seatDeadline && now >= link.seatDeadline)) {
                if (link.seatDeadline && link.peer) {
                    // Told first, so that it does not take the parting for a lost host.
                    HOST_LOG("net", Info, "machine %u took no seat in time", machine);
                    ENetPeer* peer = link.peer;
                    sendPeer(peer, kReliable, wire::refused(NetResult::CantAddPlayer));
                    peer->data = nullptr;
                    enet_peer_disconnect_later(peer, 0);
                }
                late.push_back(machine);
            }
        for (uint32_t machine : late) removeMachineLocked(machine);
        if (!late.empty()) broadcastRosterLocked();
        // Connections that never asked to join give their peer back.
        for (auto it = m_unjoined.begin(); it != m_unjoined.end();) {
            if (now < it->second) {
                ++it;
                continue;
            }
            ENetPeer* peer = it->first;
            it = m_unjoined.erase(it);
            if (peer->data == nullptr && peer != m_hostPeer) {
                HOST_LOG("net", Info, "a connection that did not join is closed");
                enet_peer_disconnect_now(peer, 0);
            }
        }
    }

    /// Peers connected to this host that have not joined yet, with the time they are dropped.
    std::map<ENetPeer*, uint64_t> m_unjoined;
    mutable CriticalSection m_lock{LockRank::None, "net layer"};
    std::mutex m_transportChange;
    ENetHost* m_enet = nullptr;
    bool m_listening = false;
    std::thread m_service;
    std::atomic<bool> m_stop{false};
    std::vector<Waiter*> m_waiters;

    bool m_initialised = false;
    ENetAddress m_target{};
    ENetAddress m_ownAddress{};

    State m_state = State::None;
    bool m_isHost = false;
    bool m_haveRoster = false;
    wire::Roster m_roster;
    uint32_t m_ownMachine = 0;
    ENetPeer* m_hostPeer = nullptr;
    std::map<uint32_t, Link> m_links;
    std::vector<Outgoing> m_clientPending;
    std::set<uint32_t> m_excluded;
    NetGuid m_joinInstance;
    std::optional<NetResult> m_joinResult;

    std::deque<Message> m_queue;
    std::map<NetPlayerId, std::shared_ptr<Event>> m_events;
    std::map<uint32_t, std::pair<NetResult, NetPlayerId>> m_created;

    uint32_t m_token = 0;
    uint32_t m_enumToken = 0;
    std::vector<NetSessionDesc> m_enumFound;
    uint32_t m_playersToken = 0;
    std::optional<std::vector<NetPlayerInfo>> m_playersFound;

    NetFaults m_faults;
    uint32_t m_faultCount = 0;
    std::vector<Message> m_heldBack;  // a message the reordering fault delivers late
    NetStats m_stats;
};

}  // namespace

const char* netResultName(NetResult result) {
    static const char* const kNames[] = {
        "Ok", "NotImplemented", "NoInterface", "OutOfMemory", "InvalidParams", "AlreadyInitialised",
        "AccessDenied", "ActivePlayers", "BufferTooSmall", "CantAddPlayer", "CantCreateGroup", "CantCreatePlayer",
        "CantCreateSession", "CapsNotAvailable", "Exception", "InvalidFlags", "InvalidObject", "NoCaps",
        "NoConnection", "NoMessages", "NoNameServer", "NoPlayers", "NoSessions", "SendTooBig", "Timeout",
        "Unavailable", "Busy", "PlayerLost", "BufferTooLarge", "CantCreateProcess", "AppNotStarted",
        "InvalidInterface", "AppNotRegistered", "NotLobbied", "Generic", "InvalidPlayer", "UserCancel",
        "SessionLost", "NoNewPlayers"};
    const auto i = static_cast<size_t>(result);
    return i < std::size(kNames) ? kNames[i] : "?";
}

NetGuid netNewGuid() {
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}()};
    std::lock_guard<std::mutex> hold(m);
    NetGuid g;
    for (int i = 0; i < 2; ++i) {
        const uint64_t v = gen();
        std::memcpy(g.bytes + 8 * i, &v, 8);
    }
    return g;
}

std::vector<uint8_t> netAddressBlob(std::string_view address, uint16_t port) {
    const std::string a(address.substr(0, 255));
    std::vector<uint8_t> blob(kBlobMagic, kBlobMagic + sizeof kBlobMagic);
    blob.push_back(static_cast<uint8_t>(port));
    blob.push_back(static_cast<uint8_t>(port >> 8));
    blob.push_back(static_cast<uint8_t>(a.size()));
    blob.insert(blob.end(), a.begin(), a.end());
    return blob;
}

bool netParseAddressBlob(const uint8_t* data, size_t size, std::string& address, uint16_t& port) {
    if (!data || size < sizeof kBlobMagic + 3 || std::memcmp(data, kBlobMagic, sizeof kBlobMagic) != 0)
        return false;
    const size_t n = data[6];
    if (size != sizeof kBlobMagic + 3 + n || n == 0) return false;
    address.assign(reinterpret_cast<const char*>(data + 7), n);
    if (address.find('\0') != std::string::npos) return false;
    port = static_cast<uint16_t>(data[4] | (data[5] << 8));
    return true;
}

std::vector<NetConnection> netConnections() {
    const char* address = std::getenv("HOST_NET_ADDRESS");
    const char* portText = std::getenv("HOST_NET_PORT");
    uint16_t port = kDefaultPort;
    if (portText && *portText) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(portText, &end, 10);
        if (end && *end == 0 && v <= 65535) port = static_cast<uint16_t>(v);
    }
    return {{"Local network", netAddressBlob(address && *address ? address : "127.0.0.1", port)}};
}

NetResult netCreateAddress(std::string_view provider, void* buffer, uint32_t& size) {
    for (const NetConnection& c : netConnections()) {
        if (c.name != provider) continue;
        if (!buffer || size < c.data.size()) {
            size = static_cast<uint32_t>(c.data.size());
            return NetResult::BufferTooSmall;
        }
        std::memcpy(buffer, c.data.data(), c.data.size());
        size = static_cast<uint32_t>(c.data.size());
        return NetResult::Ok;
    }
    return NetResult::InvalidParams;
}

NetFaults netParseFaults(std::string_view text) {
    NetFaults f;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(item.substr(0, eq));
        const uint32_t value = static_cast<uint32_t>(std::strtoul(std::string(item.substr(eq + 1)).c_str(), nullptr, 10));
        if (key == "drop") f.dropEvery = value;
        else if (key == "repeat") f.repeatEvery = value;
        else if (key == "damage") f.damageEvery = value;
        else if (key == "offset") f.damageOffset = value;
        else if (key == "reorder") f.reorderEvery = value;
    }
    return f;
}

std::unique_ptr<NetSession> createNetSession() { return std::make_unique<EnetSession>(); }

}  // namespace host
