// TCP streams over POSIX sockets (see stream.h).
#include "host/stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

void makeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

short pollFd(int fd, short events, int waitMs) {
    pollfd p{fd, events, 0};
    if (::poll(&p, 1, waitMs) <= 0) {
        return 0;
    }
    return p.revents;
}

class PosixConnection final : public StreamConnection {
public:
    explicit PosixConnection(int fd) : m_fd(fd) { makeNonBlocking(fd); }
    ~PosixConnection() override { ::close(m_fd); }

    int send(const void* data, size_t size) override {
        if (m_broken) {
            return -1;
        }
        const ssize_t sent = ::send(m_fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            return static_cast<int>(sent);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return 0;
        }
        m_broken = true;
        return -1;
    }

    int receive(void* buffer, size_t size, uint32_t waitMs) override {
        if (m_ended) {
            return -1;
        }
        if (size == 0) {
            return 0;
        }
        if (waitMs > 0 && pollFd(m_fd, POLLIN, static_cast<int>(waitMs)) == 0) {
            return 0;
        }
        const ssize_t got = ::recv(m_fd, buffer, size, MSG_DONTWAIT);
        if (got > 0) {
            return static_cast<int>(got);
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return 0;
        }
        m_ended = true;
        return -1;
    }

    void setBufferSizes(int sendBytes, int receiveBytes) override {
        setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes);
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    }

    uint32_t poll() override {
        if (m_ended) {
            return kStreamClose;
        }
        const short revents = pollFd(m_fd, POLLIN, 0);
        if (revents == 0) {
            return kStreamNone;
        }
        char probe = 0;
        const ssize_t peeked = ::recv(m_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked > 0) {
            return kStreamRead;
        }
        if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return kStreamNone;
        }
        return kStreamClose;
    }

private:
    int m_fd;
    bool m_broken = false;
    bool m_ended = false;
};

class PosixListener final : public StreamListener {
public:
    PosixListener(int fd, uint16_t port) : m_fd(fd), m_port(port) { makeNonBlocking(fd); }
    ~PosixListener() override { ::close(m_fd); }

    uint16_t port() const override { return m_port; }

    std::unique_ptr<StreamConnection> accept() override {
        const int fd = ::accept(m_fd, nullptr, nullptr);
        if (fd < 0) {
            return nullptr;
        }
        return std::make_unique<PosixConnection>(fd);
    }

    uint32_t poll() override { return (pollFd(m_fd, POLLIN, 0) & POLLIN) ? kStreamAccept : kStreamNone; }

private:
    int m_fd;
    uint16_t m_port;
};

}  // namespace

std::unique_ptr<StreamListener> listenLoopback(uint16_t port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return nullptr;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return std::make_unique<PosixListener>(fd, ntohs(address.sin_port));
}

std::unique_ptr<StreamConnection> connectStream(std::string_view hostName, uint16_t port) {
    const std::string name(hostName);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) {
        return nullptr;
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixConnection>(fd);
}

std::string localHostName(size_t maxChars) {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    std::string result(name);
    if (result.size() > maxChars) {
        result.resize(maxChars);
    }
    return result;
}

}  // namespace host
