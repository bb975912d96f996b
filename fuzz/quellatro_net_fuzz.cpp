// Game messages from peers through the network session's receive loop, as a host and as a
// client. The first byte picks the role; then messages follow, each a byte (its sender in the
// low two bits; bit 2 leaves the check word as it came) and a 16-bit length in front of its
// bytes, so that empty and cut messages reach the loop and every handler is reached.
// runs: 300000
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "fuzz_input.h"
#include "host/headless.h"
#include "host/net.h"
#include "host/registry.h"
#include "net/net_session.h"

namespace {

// A session layer with three players that takes every send and hands over the input's messages.
class QuietNet : public host::NetSession {
public:
    host::NetResult initializeConnection(const void*, size_t) override { return host::NetResult::Ok; }
    host::NetResult getCaps(host::NetCaps&) override { return host::NetResult::Ok; }
    host::NetResult enumSessions(const host::NetGuid&, uint32_t, uint32_t,
                                 const std::function<bool(const host::NetSessionDesc&)>&) override {
        return host::NetResult::Ok;
    }
    host::NetResult open(host::NetOpen, const host::NetSessionDesc&) override { return host::NetResult::Ok; }
    host::NetResult close() override { return host::NetResult::Ok; }
    host::NetResult getSessionDesc(host::NetSessionDesc&) override { return host::NetResult::Ok; }
    host::NetResult setSessionDesc(const host::NetSessionDesc&) override { return host::NetResult::Ok; }
    host::NetResult createPlayer(std::string_view, std::shared_ptr<host::Event>, host::NetPlayerId&) override {
        return host::NetResult::CantCreatePlayer;
    }
    host::NetResult destroyPlayer(host::NetPlayerId) override { return host::NetResult::Ok; }
    host::NetResult enumPlayers(const host::NetGuid*, std::vector<host::NetPlayerInfo>& out) override {
        out = {{100, "Dora"}, {200, "Carl"}, {300, "Hanna"}};
        return host::NetResult::Ok;
    }
    host::NetPlayerId hostPlayer() override { return 300; }
    host::NetResult getPlayerAddress(host::NetPlayerId, void*, uint32_t&) override {
        return host::NetResult::Unavailable;
    }
    host::NetResult send(host::NetPlayerId, host::NetPlayerId, uint32_t, const void*, uint32_t) override {
        return host::NetResult::Ok;
    }
    host::NetResult receive(host::NetPlayerId& from, host::NetPlayerId& to, void* buffer,
                            uint32_t& size) override {
        // A loop that asks without ever taking the message is a hang: stop it here.
        if (++receives > 10000) __builtin_trap();
        if (incoming.empty()) return host::NetResult::NoMessages;
        const Message& m = incoming.front();
        from = m.from;
        to = 0;
        if (!buffer || size < m.bytes.size()) {
            size = static_cast<uint32_t>(m.bytes.size());
            return host::NetResult::BufferTooSmall;
        }
        if (!m.bytes.empty()) std::memcpy(buffer, m.bytes.data(), m.bytes.size());
        size = static_cast<uint32_t>(m.bytes.size());
        incoming.pop_front();
        return host::NetResult::Ok;
    }
    void setFaults(const host::NetFaults&) override {}
    host::NetStats stats() const override { return {}; }

    struct Message {
        uint32_t from;
        std::vector<uint8_t> bytes;
    };
    std::deque<Message> incoming;
    int receives = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        static host::headless::Session session;
        host::setRegistryFile((fuzz::scratch().dir() / "registry.txt").string());
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    CNetSession net(nullptr);
    auto layer = std::make_unique<QuietNet>();
    QuietNet& quiet = *layer;
    net.m_pDirectPlay = std::move(layer);
    const bool asHost = data[0] & 1;
    if (asHost) {
        net.ResetForHost(300);
    } else {
        net.ResetForClient(200);
        net.m_HostId = 300;
    }
    static const uint32_t kSenders[4] = {0, 100, 200, 300};
    for (size_t at = 1; at + 3 <= size;) {
        const uint8_t head = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        std::vector<uint8_t> message(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        const uint32_t sender = kSenders[head & 3];
        if (sender != 0 && !(head & 4) && message.size() > 2) {
            const uint16_t check =
                CNetSession::ComputeCheckWord(message.data(), static_cast<uint32_t>(message.size()));
            message[0] = static_cast<uint8_t>(check);
            message[1] = static_cast<uint8_t>(check >> 8);
        }
        quiet.incoming.push_back({sender, std::move(message)});
    }
    net.ReceiveAll();
    net.Poll();
    host::headless::clearMessageBoxes();
    return 0;
}
