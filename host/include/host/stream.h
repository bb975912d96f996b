// Stands in for WinSock 1.1 TCP stream sockets: a listening socket, accepted and connected
// streams, non-blocking send and receive, and a poll in place of the asynchronous window
// notifications (accept, read, close).
//
// Addresses. A listener binds to the loopback address only (127.0.0.1): nothing here accepts
// connections from other machines. Port 0 asks for any free port; port() tells which one was
// given. connectStream() resolves a host name ("localhost", "127.0.0.1", or any name the
// machine's resolver knows) and connects with a blocking connect; it gives null on any failure.
//
// Data. Streams carry bytes, not messages. send() hands over what the system takes now without
// waiting (possibly less than asked, 0 when its buffer is full) and gives -1 once the stream is
// broken. receive() copies what has arrived, at most `size` bytes; it waits at most `waitMs`
// milliseconds (0: not at all) for the first byte; it gives 0 when nothing arrived and -1 once
// the peer closed the stream or it broke. setBufferSizes() sets the system's send and receive
// buffers (SO_SNDBUF/SO_RCVBUF), as far as the system allows.
//
// Poll. poll() reports without waiting what the window notifications would have: Accept on a
// listener with a connection waiting, Read on a stream with bytes waiting, Close on a stream
// whose peer closed it (Read and Close may come together: bytes first, then the end).
//
// Ownership and threads: objects are owned by their unique_ptr; closing is destruction. One
// object is used by one thread at a time; different objects may be used on different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

/// What poll() found (a bit set).
enum StreamEvent : uint32_t {
    kStreamNone = 0,
    kStreamAccept = 1,
    kStreamRead = 2,
    kStreamClose = 4,
};

/// A connected TCP stream (stands in for a connected SOCKET).
class StreamConnection {
public:
    virtual ~StreamConnection() = default;
    /// Bytes taken by the system now (0..size), or -1 when the stream is broken.
    virtual int send(const void* data, size_t size) = 0;
    /// Bytes received (1..size), 0 when none arrived within waitMs, -1 at the end of the stream.
    virtual int receive(void* buffer, size_t size, uint32_t waitMs) = 0;
    virtual void setBufferSizes(int sendBytes, int receiveBytes) = 0;
    /// kStreamRead and/or kStreamClose, without waiting.
    virtual uint32_t poll() = 0;
};

/// A socket listening on the loopback address (stands in for a listening SOCKET).
class StreamListener {
public:
    virtual ~StreamListener() = default;
    /// The port listened on.
    virtual uint16_t port() const = 0;
    /// The next waiting connection, or null when none waits.
    virtual std::unique_ptr<StreamConnection> accept() = 0;
    /// kStreamAccept when a connection waits, without waiting.
    virtual uint32_t poll() = 0;
};

/// Listens on 127.0.0.1:port with the given backlog; null when the port cannot be bound.
std::unique_ptr<StreamListener> listenLoopback(uint16_t port, int backlog);
/// Connects to hostName:port; null when the name does not resolve or the connection fails.
std::unique_ptr<StreamConnection> connectStream(std::string_view hostName, uint16_t port);
/// This machine's host name (gethostname), at most maxChars characters.
std::string localHostName(size_t maxChars);

}  // namespace host
