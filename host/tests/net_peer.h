// One machine of a test session: a session object with one player and its receive event, and
// waits that end on the event (bounded in real time), never on a guessed sleep.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/net.h"
#include "host/sync.h"

namespace nettest {

/// The test program's application GUID.
inline host::NetGuid testApplication() {
    host::NetGuid g;
    for (int i = 0; i < 16; ++i) g.bytes[i] = static_cast<uint8_t>(0xA0 + i);
    return g;
}

/// Generous real-time bound of every wait (the machine may be heavily loaded).
inline constexpr uint32_t kWaitMs = 30000;

struct Received {
    host::NetPlayerId from = 0;
    host::NetPlayerId to = 0;
    std::vector<uint8_t> bytes;
    /// The system message type, 0 for a player's message.
    uint32_t systemType() const {
        return from == 0 && bytes.size() >= 4 ? bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24) : 0;
    }
    /// The id at offset 8 of a create or destroy message.
    uint32_t systemId() const {
        return bytes.size() >= 12 ? bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (bytes[11] << 24) : 0;
    }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

class Peer {
public:
    Peer() : net(host::createNetSession()), event(std::make_shared<host::Event>()) {}

    /// Creates a session on `port` of 127.0.0.1 (0: any free port) with a player.
    bool host(uint16_t port, uint32_t flags = host::kNetSessionKeepAlive | host::kNetSessionMigrateHost,
              const std::string& player = "Host") {
        const auto blob = host::netAddressBlob("127.0.0.1", port);
        if (net->initializeConnection(blob.data(), blob.size()) != host::NetResult::Ok) return false;
        host::NetSessionDesc d;
        d.application = testApplication();
        d.flags = flags;
        d.name = "Test session";
        if (net->open(host::NetOpen::Create, d) != host::NetResult::Ok) return false;
        return net->createPlayer(player, event, id) == host::NetResult::Ok;
    }

    /// The port the host listens on (its player's address).
    uint16_t port() {
        uint8_t blob[300];
        uint32_t size = sizeof blob;
        std::string address;
        uint16_t p = 0;
        if (net->getPlayerAddress(id, blob, size) != host::NetResult::Ok ||
            !host::netParseAddressBlob(blob, size, address, p))
            return 0;
        return p;
    }

    bool connect(uint16_t port) {
        const auto blob = host::netAddressBlob("127.0.0.1", port);
        return net->initializeConnection(blob.data(), blob.size()) == host::NetResult::Ok;
    }

    /// The sessions found in one enumeration.
    std::vector<host::NetSessionDesc> sessions(uint32_t flags = 0) {
        std::vector<host::NetSessionDesc> found;
        net->enumSessions(testApplication(), 0, flags, [&](const host::NetSessionDesc& d) {
            found.push_back(d);
            return true;
        });
        return found;
    }

    /// Joins the session at the connection's address and creates a player.
    bool join(const std::string& player) {
        std::vector<host::NetSessionDesc> found;
        for (int i = 0; i < 10 && found.empty(); ++i) found = sessions();
        if (found.empty()) return false;
        if (net->open(host::NetOpen::Join, found.front()) != host::NetResult::Ok) return false;
        return net->createPlayer(player, event, id) == host::NetResult::Ok;
    }

    bool send(host::NetPlayerId to, const std::string& text, bool guaranteed = true) {
        return net->send(id, to, guaranteed ? host::kNetSendGuaranteed : 0, text.data(),
                         static_cast<uint32_t>(text.size())) == host::NetResult::Ok;
    }

    /// The next message, waiting for the receive event; false after kWaitMs.
    bool next(Received& out, uint32_t waitMs = kWaitMs) {
        const uint64_t end = host::tickCount64() + waitMs;
        for (;;) {
            uint32_t size = 0;
            host::NetResult r = net->receive(out.from, out.to, nullptr, size);
            if (r == host::NetResult::BufferTooSmall) {
                out.bytes.assign(size, 0);
                r = net->receive(out.from, out.to, out.bytes.data(), size);
                if (r == host::NetResult::Ok) return true;
            }
            const uint64_t now = host::tickCount64();
            if (now >= end) return false;
            event->wait(static_cast<uint32_t>(end - now));
        }
    }

    /// Skips messages until one matches; false after kWaitMs.
    bool until(const std::function<bool(const Received&)>& wanted, Received* got = nullptr) {
        Received r;
        while (next(r))
            if (wanted(r)) {
                if (got) *got = r;
                return true;
            }
        return false;
    }

    std::unique_ptr<host::NetSession> net;
    std::shared_ptr<host::Event> event;
    host::NetPlayerId id = 0;
};

}  // namespace nettest
