// A session layer of one machine for the session object's tests: it keeps what is sent and
// hands over what a test puts in, so that a test plays every other machine itself.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/net.h"
#include "net/net_session.h"

namespace nettest {

// Stands in for the network under a CNetSession. A test sets the results and lists the layer
// should answer with, lets the session call in, and then reads back the recorded calls. The same
// message struct serves both directions: sending appends to one list, receiving takes from the
// front of a queue the test fills. Messages carry a little-endian header with the check word in
// bytes 0-1, the number in 2-3 and the sequence in 4-7. Framed writes the check word and sequence,
// so a test can queue bytes as a peer would send them.
struct Sent {
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t flags = 0;
    std::vector<uint8_t> bytes;
    // Low byte first: bytes 2 and 3 holding 0x12 and 0x01 give 0x0112, which is 274. A message too
    // short for the field reads as 0.
    int number() const { return bytes.size() >= 4 ? bytes[2] | (bytes[3] << 8) : 0; }
    uint32_t sequence() const {
        // The top byte is widened before its shift, because a promoted int would overflow for
        // values of 128 and up.
        return bytes.size() >= 8 ? bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (uint32_t(bytes[7]) << 24) : 0;
    }
};

class FakeNet : public host::NetSession {
public:
    host::NetResult initializeConnection(const void* data, size_t size) override {
        const auto* b = static_cast<const uint8_t*>(data);
        // Copied and recorded before the result is returned, so an attempt that is told to fail
        // still shows up in the list.
        connections.emplace_back(b, b + size);
        return initResult;
    }
    host::NetResult getCaps(host::NetCaps& caps) override {
        caps = {};
        return capsResult;
    }
    host::NetResult enumSessions(const host::NetGuid& application, uint32_t, uint32_t flags,
                                 const std::function<bool(const host::NetSessionDesc&)>& found) override {
        ++enumerations;
        enumApplication = application;
        enumFlags = flags;
        for (const host::NetSessionDesc& d : sessions)
            if (!found(d)) break;
        return enumResult;
    }
    host::NetResult open(host::NetOpen how, const host::NetSessionDesc& desc) override {
        // Opening leaves `desc` alone; getSessionDesc returns what the test or setSessionDesc last
        // stored there.
        opens.emplace_back(how, desc);
        return openResult;
    }
    host::NetResult close() override {
        ++closes;
        return host::NetResult::Ok;
    }
    host::NetResult getSessionDesc(host::NetSessionDesc& d) override {
        d = desc;
        return host::NetResult::Ok;
    }
    host::NetResult setSessionDesc(const host::NetSessionDesc& d) override {
        desc = d;
        return host::NetResult::Ok;
    }
    host::NetResult createPlayer(std::string_view name, std::shared_ptr<host::Event>, host::NetPlayerId& id) override {
        createdNames.emplace_back(name);
        // A failed creation yields id 0. A test that wants a player must set both createResult and
        // createId, since the defaults refuse and give 0.
        id = createResult == host::NetResult::Ok ? createId : 0;
        return createResult;
    }
    host::NetResult destroyPlayer(host::NetPlayerId id) override {
        // Only noted: the id stays in `players`, so a later enumeration still lists it unless the
        // test removes it.
        destroyed.push_back(id);
        return host::NetResult::Ok;
    }
    host::NetResult enumPlayers(const host::NetGuid*, std::vector<host::NetPlayerInfo>& out) override {
        out = players;
        return host::NetResult::Ok;
    }
    host::NetPlayerId hostPlayer() override { return hostPlayerId; }
    host::NetResult getPlayerAddress(host::NetPlayerId, void* buffer, uint32_t& size) override {
        if (addressResult != host::NetResult::Ok) return addressResult;
        const auto blob = host::netAddressBlob("127.0.0.1", 4000);
        // The usual two-step query: a null or short buffer gets the needed size back with
        // BufferTooSmall, and a second call with enough room gets the address. The answer is the
        // same for whichever player is asked about.
        if (!buffer || size < blob.size()) {
            size = static_cast<uint32_t>(blob.size());
            return host::NetResult::BufferTooSmall;
        }
        std::copy(blob.begin(), blob.end(), static_cast<uint8_t*>(buffer));
        size = static_cast<uint32_t>(blob.size());
        return host::NetResult::Ok;
    }
    host::NetResult send(host::NetPlayerId from, host::NetPlayerId to, uint32_t flags, const void* data,
                         uint32_t size) override {
        const auto* b = static_cast<const uint8_t*>(data);
        // Recorded even when failSends makes the call report an error, so attempts can be counted
        // as well as successes.
        sent.push_back({from, to, flags, std::vector<uint8_t>(b, b + size)});
        return failSends ? host::NetResult::Generic : host::NetResult::Ok;
    }
    host::NetResult receive(host::NetPlayerId& from, host::NetPlayerId& to, void* buffer, uint32_t& size) override {
        // A caller asking for ever without taking the message is stopped with an error.
        if (++receives > kReceiveLimit) return host::NetResult::Generic;
        if (incoming.empty()) return host::NetResult::NoMessages;
        const Sent& m = incoming.front();
        from = m.from;
        to = m.to;
        // The message stays at the front of the queue, with from, to and the needed size already
        // filled in, so the caller can retry with a larger buffer. Only a successful copy removes
        // it.
        if (!buffer || size < m.bytes.size()) {
            size = static_cast<uint32_t>(m.bytes.size());
            return host::NetResult::BufferTooSmall;
        }
        std::copy(m.bytes.begin(), m.bytes.end(), static_cast<uint8_t*>(buffer));
        size = static_cast<uint32_t>(m.bytes.size());
        incoming.pop_front();
        return host::NetResult::Ok;
    }
    void setFaults(const host::NetFaults&) override {}
    host::NetStats stats() const override { return {}; }

    /// The sent messages of one number.
    std::vector<Sent> of(int number) const {
        // Copies in sending order; later sends do not change a list already taken.
        std::vector<Sent> r;
        for (const Sent& s : sent)
            if (s.number() == number) r.push_back(s);
        return r;
    }

    // What the layer answers, and what it was asked.
    host::NetResult initResult = host::NetResult::Ok;
    host::NetResult capsResult = host::NetResult::Ok;
    host::NetResult enumResult = host::NetResult::Ok;
    host::NetResult openResult = host::NetResult::Ok;
    host::NetResult createResult = host::NetResult::CantCreatePlayer;
    host::NetResult addressResult = host::NetResult::Ok;  // Ok: the size query, then the address
    host::NetPlayerId createId = 0;
    host::NetPlayerId hostPlayerId = 0;  ///< the host the layer knows
    std::vector<host::NetSessionDesc> sessions;
    host::NetSessionDesc desc;  ///< the open session's description
    std::vector<std::vector<uint8_t>> connections;
    std::vector<std::pair<host::NetOpen, host::NetSessionDesc>> opens;
    std::vector<std::string> createdNames;
    host::NetGuid enumApplication;
    uint32_t enumFlags = 0;
    int enumerations = 0;

    std::vector<host::NetPlayerInfo> players;
    std::vector<Sent> sent;
    std::deque<Sent> incoming;
    std::vector<host::NetPlayerId> destroyed;
    bool failSends = false;
    int closes = 0;
    static constexpr int kReceiveLimit = 100000;
    // Counts calls to receive, including size queries and those that find the queue empty, and is
    // not reset here. Call 100001 is the first to get the error.
    int receives = 0;
};

/// A framed message from `from`, as another machine's session object would send it.
inline std::vector<uint8_t> Framed(std::vector<uint8_t> m, uint32_t sequence = 77) {
    // The sequence goes in before the check word is computed, so that the word is taken over the
    // message with its final sequence. The default 77 becomes 4D 00 00 00; a message shorter than
    // eight bytes takes as many of these as fit.
    for (size_t i = 4; i < 8 && i < m.size(); ++i) m[i] = uint8_t(sequence >> (8 * (i - 4)));
    if (m.size() < 2) return m;
    const uint16_t check = CNetSession::ComputeCheckWord(m.data(), static_cast<uint32_t>(m.size()));
    m[0] = uint8_t(check);
    m[1] = uint8_t(check >> 8);
    return m;
}

}  // namespace nettest
