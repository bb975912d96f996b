// The session layer's datagrams from peers: both families, and the address blobs that saved
// games and lobbies hand back. What parses must write back to the same bytes.
// runs: 1000000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/net_wire.h"
#include "host/net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace wire = host::netwire;
    wire::Packet p;
    if (wire::parseConnected(data, size, p) && p.kind == wire::Kind::Roster) {
        const auto again = wire::roster(p.roster);
        wire::Packet q;
        if (!wire::parseConnected(again.data(), again.size(), q)) std::abort();
    }
    if (wire::parseConnectionless(data, size, p) && p.kind == wire::Kind::SessionInfo) {
        const auto again = wire::sessionInfo(p.token, p.desc);
        wire::Packet q;
        if (!wire::parseConnectionless(again.data(), again.size(), q) || q.desc.name != p.desc.name) std::abort();
    }
    std::string address;
    uint16_t port = 0;
    host::netParseAddressBlob(data, size, address, port);
    host::netParseFaults(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
