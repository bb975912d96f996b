#include "common/net_wire.h"

#include <algorithm>
#include <cstring>

namespace host::netwire {

namespace {

class Writer {
public:
    void u8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void guid(const NetGuid& g) { raw(g.bytes, sizeof g.bytes); }
    void name(std::string_view s) {
        const std::string n = boundName(s);
        u8(static_cast<uint32_t>(n.size()));
        raw(n.data(), n.size());
    }
    void magic(Kind kind) {
        raw(kMagic, sizeof kMagic);
        u8(static_cast<uint8_t>(kind));
    }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads with a sticky failure: after the first short read every later one fails too.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_pos == m_size; }
    size_t left() const { return m_ok ? m_size - m_pos : 0; }
    const uint8_t* here() const { return m_data + m_pos; }

    uint32_t u8() { return take(1) ? m_data[m_pos - 1] : 0; }
    uint32_t u16() {
        const uint32_t lo = u8();
        return lo | (u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (u16() << 16);
    }
    void guid(NetGuid& g) {
        if (take(sizeof g.bytes)) std::memcpy(g.bytes, m_data + m_pos - sizeof g.bytes, sizeof g.bytes);
    }
    std::string name() {
        const uint32_t n = u8();
        if (n > kNetMaxName || !take(n)) {
            m_ok = false;
            return {};
        }
        return boundName(std::string_view(reinterpret_cast<const char*>(m_data + m_pos - n), n));
    }
    void skipRest() { m_pos = m_size; }

private:
    bool take(size_t n) {
        if (!m_ok || m_size - m_pos < n) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

void writeDesc(Writer& w, const NetSessionDesc& d) {
    w.guid(d.instance);
    w.guid(d.application);
    w.u32(d.flags);
    w.u32(d.maxPlayers);
    w.u32(d.currentPlayers);
    w.name(d.name);
}

void readDesc(Reader& r, NetSessionDesc& d) {
    r.guid(d.instance);
    r.guid(d.application);
    d.flags = r.u32();
    d.maxPlayers = r.u32();
    d.currentPlayers = r.u32();
    d.name = r.name();
}

bool validResult(uint32_t v) { return v <= static_cast<uint32_t>(NetResult::NoNewPlayers); }

}  // namespace

std::string boundName(std::string_view name) {
    const size_t zero = name.find('\0');
    if (zero != std::string_view::npos) name = name.substr(0, zero);
    return std::string(name.substr(0, kNetMaxName));
}

bool parseConnectionless(const uint8_t* data, size_t size, Packet& out) {
    if (!data || size < sizeof kMagic + 1 || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
    Reader r(data + sizeof kMagic, size - sizeof kMagic);
    out.kind = static_cast<Kind>(r.u8());
    out.token = r.u32();
    switch (out.kind) {
    case Kind::EnumSessions:
    case Kind::EnumPlayers:
        r.guid(out.guid);
        break;
    case Kind::SessionInfo:
        readDesc(r, out.desc);
        break;
    case Kind::PlayerList: {
        r.guid(out.guid);
        const uint32_t count = r.u8();
        if (count > kNetMaxPlayers) return false;
        out.players.clear();
        for (uint32_t i = 0; i < count && r.ok(); ++i) {
            NetPlayerInfo p;
            p.id = r.u32();
            p.name = r.name();
            if (p.id == 0) return false;
            out.players.push_back(std::move(p));
        }
        break;
    }
    default:
        return false;
    }
    return r.atEnd();
}

bool parseConnected(const uint8_t* data, size_t size, Packet& out) {
    if (!data || size < 1) return false;
    Reader r(data, size);
    out.kind = static_cast<Kind>(r.u8());
    switch (out.kind) {
    case Kind::Join:
        r.guid(out.guid);
        break;
    case Kind::Rejoin:
        r.guid(out.guid);
        out.value = r.u32();
        break;
    case Kind::Accepted:
    case Kind::DestroyPlayer:
        out.value = r.u32();
        if (out.value == 0) return false;
        break;
    case Kind::Refused:
        out.value = r.u8();
        if (!validResult(out.value)) return false;
        break;
    case Kind::Roster: {
        Roster& ro = out.roster;
        readDesc(r, ro.desc);
        ro.hostMachine = r.u32();
        ro.nextPlayerId = r.u32();
        ro.nextMachineId = r.u32();
        const uint32_t machines = r.u8();
        if (machines > kMaxMachines) return false;
        ro.machines.clear();
        for (uint32_t i = 0; i < machines && r.ok(); ++i) {
            Machine m;
            m.id = r.u32();
            m.ip = r.u32();
            m.port = static_cast<uint16_t>(r.u16());
            if (m.id == 0) return false;
            ro.machines.push_back(m);
        }
        const uint32_t players = r.u8();
        if (players > kNetMaxPlayers) return false;
        ro.players.clear();
        for (uint32_t i = 0; i < players && r.ok(); ++i) {
            Player p;
            p.id = r.u32();
            p.machine = r.u32();
            p.name = r.name();
            if (p.id == 0) return false;
            ro.players.push_back(std::move(p));
        }
        break;
    }
    case Kind::CreatePlayer:
        out.token = r.u32();
        out.name = r.name();
        break;
    case Kind::PlayerCreated:
        out.token = r.u32();
        out.value = r.u8();
        out.from = r.u32();
        if (!validResult(out.value)) return false;
        break;
    case Kind::Data:
        out.value = r.u8();
        out.from = r.u32();
        out.to = r.u32();
        if (!r.ok() || out.from == 0 || r.left() > kNetMaxMessage) return false;
        out.payload = r.here();
        out.payloadSize = r.left();
        r.skipRest();
        break;
    default:
        return false;
    }
    return r.atEnd();
}

std::vector<uint8_t> enumSessions(uint32_t token, const NetGuid& application) {
    Writer w;
    w.magic(Kind::EnumSessions);
    w.u32(token);
    w.guid(application);
    return w.take();
}

std::vector<uint8_t> sessionInfo(uint32_t token, const NetSessionDesc& desc) {
    Writer w;
    w.magic(Kind::SessionInfo);
    w.u32(token);
    writeDesc(w, desc);
    return w.take();
}

std::vector<uint8_t> enumPlayers(uint32_t token, const NetGuid& instance) {
    Writer w;
    w.magic(Kind::EnumPlayers);
    w.u32(token);
    w.guid(instance);
    return w.take();
}

std::vector<uint8_t> playerList(uint32_t token, const NetGuid& instance, const std::vector<NetPlayerInfo>& players) {
    Writer w;
    w.magic(Kind::PlayerList);
    w.u32(token);
    w.guid(instance);
    const size_t n = std::min<size_t>(players.size(), kNetMaxPlayers);
    w.u8(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        w.u32(players[i].id);
        w.name(players[i].name);
    }
    return w.take();
}

std::vector<uint8_t> join(const NetGuid& instance) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Join));
    w.guid(instance);
    return w.take();
}

std::vector<uint8_t> rejoin(const NetGuid& instance, uint32_t machine) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Rejoin));
    w.guid(instance);
    w.u32(machine);
    return w.take();
}

std::vector<uint8_t> accepted(uint32_t machine) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Accepted));
    w.u32(machine);
    return w.take();
}

std::vector<uint8_t> refused(NetResult result) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Refused));
    w.u8(static_cast<uint8_t>(result));
    return w.take();
}

std::vector<uint8_t> roster(const Roster& ro) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Roster));
    writeDesc(w, ro.desc);
    w.u32(ro.hostMachine);
    w.u32(ro.nextPlayerId);
    w.u32(ro.nextMachineId);
    const size_t machines = std::min(ro.machines.size(), kMaxMachines);
    w.u8(static_cast<uint32_t>(machines));
    for (size_t i = 0; i < machines; ++i) {
        w.u32(ro.machines[i].id);
        w.u32(ro.machines[i].ip);
        w.u16(ro.machines[i].port);
    }
    const size_t players = std::min<size_t>(ro.players.size(), kNetMaxPlayers);
    w.u8(static_cast<uint32_t>(players));
    for (size_t i = 0; i < players; ++i) {
        w.u32(ro.players[i].id);
        w.u32(ro.players[i].machine);
        w.name(ro.players[i].name);
    }
    return w.take();
}

std::vector<uint8_t> createPlayer(uint32_t token, std::string_view name) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::CreatePlayer));
    w.u32(token);
    w.name(name);
    return w.take();
}

std::vector<uint8_t> playerCreated(uint32_t token, NetResult result, NetPlayerId id) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::PlayerCreated));
    w.u32(token);
    w.u8(static_cast<uint8_t>(result));
    w.u32(id);
    return w.take();
}

std::vector<uint8_t> destroyPlayer(NetPlayerId id) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::DestroyPlayer));
    w.u32(id);
    return w.take();
}

std::vector<uint8_t> data(uint32_t flags, NetPlayerId from, NetPlayerId to, const void* payload, size_t size) {
    Writer w;
    w.u8(static_cast<uint8_t>(Kind::Data));
    w.u8(flags);
    w.u32(from);
    w.u32(to);
    w.raw(payload, size);
    return w.take();
}

}  // namespace host::netwire
