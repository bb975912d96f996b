// Game messages from peers: the network session's dispatcher, as a host and as a client, with
// the check word made right so that every handler is reached. The first byte picks the role
// and the sender; the rest is the message.
// runs: 300000
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "host/headless.h"
#include "host/net.h"
#include "host/registry.h"
#include "net/net_session.h"

namespace {

// A session layer with three players that takes every send and has nothing to receive.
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
    host::NetResult getPlayerAddress(host::NetPlayerId, void*, uint32_t&) override {
        return host::NetResult::Unavailable;
    }
    host::NetResult send(host::NetPlayerId, host::NetPlayerId, uint32_t, const void*, uint32_t) override {
        return host::NetResult::Ok;
    }
    host::NetResult receive(host::NetPlayerId&, host::NetPlayerId&, void*, uint32_t&) override {
        return host::NetResult::NoMessages;
    }
    void setFaults(const host::NetFaults&) override {}
    host::NetStats stats() const override { return {}; }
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
    net.m_pDirectPlay = std::make_unique<QuietNet>();
    const bool asHost = data[0] & 1;
    if (asHost) {
        net.ResetForHost(300);
    } else {
        net.ResetForClient(200);
        net.m_HostId = 300;
    }
    static const uint32_t kSenders[4] = {0, 100, 200, 300};
    const uint32_t sender = kSenders[(data[0] >> 1) & 3];
    std::vector<uint8_t> message(data + 1, data + size);
    if (sender != 0 && message.size() > 2) {
        const uint16_t check = CNetSession::ComputeCheckWord(message.data(), static_cast<uint32_t>(message.size()));
        message[0] = static_cast<uint8_t>(check);
        message[1] = static_cast<uint8_t>(check >> 8);
    }
    net.DispatchMessage(sender, message.data(), static_cast<uint32_t>(message.size()));
    net.Poll();
    host::headless::clearMessageBoxes();
    return 0;
}
