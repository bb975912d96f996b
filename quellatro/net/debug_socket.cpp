// The debug monitor's link: framed packets over one TCP stream, and its two record layouts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "host/clock.h"
#include "host/stream.h"
#include "net/debug_monitor.h"

// Carries length-prefixed packets over a single TCP stream and converts the two record layouts to
// and from little-endian bytes at fixed offsets. A link takes its role from ConnectTo or ListenOn,
// and a listening one turns into a stream once Accept succeeds. Poll then turns stream readiness
// into OnSocketMessage calls, ReadPacket queues the payloads and the owner is told to fetch them
// with TakePacket. Send blocks until the frame is out or the time-out passes, and a time-out sets
// the flag below, which is shared by all links.
std::atomic<bool> g_bDebugSendTimedOut{false};

namespace {

constexpr int kSocketBufferBytes = 128000;
constexpr int kListenBacklog = 4;
// Each piece handed to the stream stays within what the send loop counts as sent.
constexpr size_t kSendPiece = 1000;
// How long a packet's later bytes may take once its first bytes arrived.
constexpr uint32_t kReceiveWaitMs = 1000;

// Low byte first: 1000 (0x03E8) is stored as E8 03. The caller must have sized the vector, as
// nothing here grows it.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// The upper half is widened to 32 unsigned bits before the shift, so a set top bit never lands in
// the sign of an int.
uint32_t Get32(const uint8_t* p) {
    return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16;
}

// The text from `at` up to its zero, 0 when no zero ends it inside the payload.
int GetText(const uint8_t* data, size_t size, size_t at, std::string& out) {
    const auto* begin = data + at;
    const auto* end = data + size;
    const auto* zero = std::find(begin, end, uint8_t{0});
    if (zero == end) {
        return 0;
    }
    out.assign(reinterpret_cast<const char*>(begin), static_cast<size_t>(zero - begin));
    return 1;
}

}  // namespace

std::vector<uint8_t> EncodeControlRecord(const DebugControlRecord& r) {
    // The whole record, text and terminator included, in one allocation.
    const size_t text = r.flags & kDebugHasText ? r.text.size() + 1 : 0;
    // The zero fill supplies the text's terminator and the bytes no field uses, such as 18-19 and
    // 32-39. A flagged text "OK" gives 60 + 3 = 63 bytes.
    std::vector<uint8_t> out(kDebugControlSize + text, 0);
    Put16(out, 0, r.kind);
    Put16(out, 2, static_cast<uint16_t>(r.x));
    Put16(out, 4, static_cast<uint16_t>(r.y));
    Put16(out, 6, r.textLimit);
    Put16(out, 8, r.width);
    Put16(out, 10, r.height);
    Put32(out, 12, r.style);
    Put16(out, 16, r.id);
    Put32(out, 20, r.font);
    Put32(out, 24, r.textColour);
    Put32(out, 28, r.backColour);
    Put32(out, 40, r.userValue);
    Put16(out, 52, r.flags);
    if (text) std::memcpy(out.data() + kDebugControlSize, r.text.data(), r.text.size());
    return out;
}

int DecodeControlRecord(const uint8_t* p, size_t size, DebugControlRecord& r) {
    // This one check covers all the fixed offsets read below, and it ensures GetText starts no
    // further than the payload's end.
    if (size < kDebugControlSize) {
        return 0;
    }
    r = {};
    r.kind = Get16(p);
    // The cast back restores the sign: -5 travels as 0xFFFB and would otherwise read as 65531.
    r.x = static_cast<int16_t>(Get16(p + 2));
    r.y = static_cast<int16_t>(Get16(p + 4));
    r.textLimit = Get16(p + 6);
    r.width = Get16(p + 8);
    r.height = Get16(p + 10);
    r.style = Get32(p + 12);
    r.id = Get16(p + 16);
    r.font = Get32(p + 20);
    r.textColour = Get32(p + 24);
    r.backColour = Get32(p + 28);
    r.userValue = Get32(p + 40);
    r.flags = Get16(p + 52);
    if (r.flags & kDebugHasText) {
        return GetText(p, size, kDebugControlSize, r.text);
    }
    return 1;
}

std::vector<uint8_t> EncodeEventRecord(const DebugEventRecord& e) {
    std::vector<uint8_t> out(kDebugEventSize, 0);
    Put16(out, 0, e.kind);
    Put16(out, 2, e.id);
    Put16(out, 4, e.textLimit);
    Put32(out, 8, e.userValue);
    if (e.kind == kDebugTextEntered) {
        // The text field's length depends on the limit, not on the text. With limit 4, "hello" is
        // cut to "hell" plus a zero, making a 25-byte event; a shorter text is padded with zeros.
        std::vector<uint8_t> text(static_cast<size_t>(e.textLimit) + 1, 0);
        std::copy_n(e.text.begin(), std::min(e.text.size(), static_cast<size_t>(e.textLimit)), text.begin());
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

int DecodeEventRecord(const uint8_t* p, size_t size, DebugEventRecord& e) {
    if (size < kDebugEventSize) {
        return 0;
    }
    e = {};
    e.kind = Get16(p);
    e.id = Get16(p + 2);
    e.textLimit = Get16(p + 4);
    e.userValue = Get32(p + 8);
    if (e.kind == kDebugTextEntered) {
        return GetText(p, size, kDebugEventSize, e.text);
    }
    return 1;
}

bool DebugMonitorEnabled() {
    const char* value = std::getenv("QUELLATRO_DEBUG_MONITOR");
    return value && std::strcmp(value, "1") == 0;
}

uint16_t DebugMonitorPort() {
    const char* value = std::getenv("QUELLATRO_DEBUG_MONITOR_PORT");
    const long port = value ? std::strtol(value, nullptr, 10) : 0;
    // Unset, non-numeric and out-of-range values all fall back to the default: "abc" parses as 0
    // and "70000" exceeds 65535.
    return port > 0 && port < 65536 ? static_cast<uint16_t>(port) : kDebugPort;
}

CDebugSocket::CDebugSocket(Notify owner, int start) : m_Clock(host::tickCount), m_Owner(std::move(owner)) {
    // With start 0 the link stays inert: ConnectTo and ListenOn both return 0.
    if (start) {
        m_bStarted = true;
        m_ReceiveBuffer.assign(kDebugReceiveSize, 0);
    }
}

CDebugSocket::~CDebugSocket() = default;

int CDebugSocket::ConnectTo(const char* hostName) {
    m_Role = 1;
    if (!m_bStarted || !hostName) {
        return 0;
    }
    std::strncpy(m_szHostName, hostName, kDebugHostNameSize - 1);
    // strncpy writes no zero when the name fills the space, so the last byte is set here; names
    // are cut to 19 characters.
    m_szHostName[kDebugHostNameSize - 1] = 0;
    m_pStream = host::connectStream(m_szHostName, m_Port);
    if (!m_pStream) {
        return 0;
    }
    m_pStream->setBufferSizes(kSocketBufferBytes, kSocketBufferBytes);
    m_bConnected = true;
    return 1;
}

int CDebugSocket::ListenOn() {
    m_Role = 0;
    if (!m_bStarted) {
        return 0;
    }
    const std::string name = host::localHostName(kDebugHostNameSize - 1);
    std::strncpy(m_szHostName, name.c_str(), kDebugHostNameSize - 1);
    m_szHostName[kDebugHostNameSize - 1] = 0;
    // Loopback only: the monitor is a local debugging aid, never open to other machines.
    m_pListener = host::listenLoopback(m_Port, kListenBacklog);
    return m_pListener ? 1 : 0;
}

void CDebugSocket::Accept(uint32_t event) {
    std::unique_ptr<host::StreamConnection> accepted;
    if ((event & kDebugEventAccept) && m_pListener) {
        accepted = m_pListener->accept();
    }
    if (!accepted) {
        m_bConnected = false;
        return;
    }
    // The accepted stream replaces the listening socket.
    m_pListener.reset();
    // With the listener gone, this link serves one peer only; taking another needs a new ListenOn.
    m_pStream = std::move(accepted);
    m_pStream->setBufferSizes(kSocketBufferBytes, kSocketBufferBytes);
    m_bConnected = true;
}

// Loops because a stream may deliver a packet in several pieces. The wait applies to each receive
// call, so a slow packet can take longer in total. On 0, bytes already read are lost, which is why
// ReadPacket then marks the link as disconnected.
int CDebugSocket::ReceiveExactly(uint8_t* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const int piece = m_pStream->receive(buffer + got, size - got, kReceiveWaitMs);
        if (piece <= 0) {
            return 0;
        }
        got += static_cast<size_t>(piece);
    }
    return 1;
}

void CDebugSocket::ReadPacket(uint32_t event) {
    if (!(event & kDebugEventRead) || !m_pStream) {
        m_bConnected = false;
        if (m_Owner) {
            m_Owner(WM_DEBUG_LOST);
        }
        return;
    }
    ++m_nPackets;
    uint8_t head[2];
    if (!ReceiveExactly(head, 2)) {
        m_bConnected = false;
        return;
    }
    if (Get16(head) != kDebugMarker) {
        return;  // dropped; the next notification reads on
    }
    // The whole payload is read, also past the first receive, so that the stream stays in step.
    if (!ReceiveExactly(head, 2)) {
        m_bConnected = false;
        return;
    }
    std::vector<uint8_t> payload(Get16(head));
    // A zero length ends the link just as a short read does.
    if (payload.empty() || !ReceiveExactly(payload.data(), payload.size())) {
        m_bConnected = false;
        return;
    }
    m_Queue.push_back(std::move(payload));
}

int CDebugSocket::Send(const void* payload, size_t length) {
    // A link whose peer has gone sends nothing, rather than spinning out the time-out that
    // would silence every later link too.
    if (g_bDebugSendTimedOut || !m_pStream || !m_bConnected || length > 0xFFFF) {
        return 0;
    }
    // The frame is the marker, the payload length in 16 bits, then the payload; hence the 0xFFFF
    // limit above.
    std::vector<uint8_t> frame(4 + length);
    Put16(frame, 0, kDebugMarker);
    Put16(frame, 2, static_cast<uint32_t>(length));
    std::memcpy(frame.data() + 4, payload, length);
    const uint32_t start = m_Clock();
    size_t sent = 0;
    while (sent < frame.size()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
        // 0x200, or 512 ms.
        if (m_Clock() - start >= kDebugSendTimeOutMs) {
            g_bDebugSendTimedOut = true;
            return 0;
        }
        // A 2500-byte payload makes a 2504-byte frame, offered as 1000, 1000 and 504 bytes if each
        // piece is taken whole. A partial send simply moves the start of the next piece.
        const int piece = m_pStream->send(frame.data() + sent, std::min(kSendPiece, frame.size() - sent));
        if (piece > 0 && static_cast<size_t>(piece) <= kSendPiece) {
            sent += static_cast<size_t>(piece);
        } else {
            std::this_thread::yield();
        }
    }
    return 1;
}

// The returned pointer refers to the shared receive buffer, so its content lasts only until the
// next call. Packets over 1000 bytes are skipped, and the search goes on with the next one.
const uint8_t* CDebugSocket::TakePacket(size_t* length) {
    while (!m_Queue.empty()) {
        std::vector<uint8_t> packet = std::move(m_Queue.front());
        m_Queue.pop_front();
        if (packet.size() > m_ReceiveBuffer.size()) {
            continue;  // does not fit the receive buffer
        }
        std::copy(packet.begin(), packet.end(), m_ReceiveBuffer.begin());
        if (length) {
            *length = packet.size();
        }
        return m_ReceiveBuffer.data();
    }
    return nullptr;
}

void CDebugSocket::OnSocketMessage(uint32_t message, uint32_t event) {
    if (message == WM_DEBUG_ACCEPT) {
        if (m_Role == 0) {
            Accept(event);
        }
        return;
    }
    if ((message == WM_DEBUG_CLIENT && m_Role == 1) || (message == WM_DEBUG_ACCEPTED && m_Role == 0)) {
        ReadPacket(event);
        // Sent even when ReadPacket queued nothing, so the owner must expect TakePacket to return
        // null. After a close it follows WM_DEBUG_LOST.
        if (m_Owner) {
            m_Owner(WM_DEBUG_PACKETS);
        }
    }
}

void CDebugSocket::Poll() {
    if (m_pListener && (m_pListener->poll() & host::kStreamAccept)) {
        OnSocketMessage(WM_DEBUG_ACCEPT, kDebugEventAccept);
    }
    // Must match the role test in OnSocketMessage; a mismatched message would be ignored, leaving
    // the bytes unread and the loop below spinning.
    const uint32_t socketMessage = m_Role == 1 ? WM_DEBUG_CLIENT : WM_DEBUG_ACCEPTED;
    // One notification per packet waiting; the end comes after the bytes before it.
    while (m_pStream && m_bConnected) {
        const uint32_t events = m_pStream->poll();
        if (events & host::kStreamRead) {
            OnSocketMessage(socketMessage, kDebugEventRead);
        } else if (events & host::kStreamClose) {
            OnSocketMessage(socketMessage, kDebugEventClose);
        } else {
            break;
        }
    }
}
