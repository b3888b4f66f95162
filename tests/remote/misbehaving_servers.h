// Servers on a loopback port that a client must survive: one that never
// accepts, one that accepts and never answers, one that answers garbage. None
// sleeps: each misbehaves by what it leaves undone, so a client's time bounds
// are what ends the wait.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace kvc::test_servers {

// A socket listening on 127.0.0.1 at a free port, closed when it goes.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot listen on a loopback port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return port_; }
    int Fd() const { return fd_; }

private:
    int fd_;
    int port_ = 0;
};

// A socket connected to a loopback port; -1 when the connect failed.
inline int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Its accept queue is full from the start (a backlog of 0 holds one
// connection, which it holds itself), so the kernel drops every further
// connection request: a client's connect waits until it gives up.
class NeverAcceptingServer {
public:
    NeverAcceptingServer() : listener_(0), filler_(ConnectLoopback(listener_.Port())) {}
    ~NeverAcceptingServer() {
        if (filler_ >= 0) {
            ::close(filler_);
        }
    }
    NeverAcceptingServer(const NeverAcceptingServer&) = delete;
    NeverAcceptingServer& operator=(const NeverAcceptingServer&) = delete;

    int Port() const { return listener_.Port(); }

private:
    LoopbackListener listener_;
    int filler_;
};

// The kernel completes every connection and takes the client's bytes, but
// the server never reads them and never answers.
class NeverAnsweringServer {
public:
    int Port() const { return listener_.Port(); }

private:
    LoopbackListener listener_{16};
};

// Accepts one connection, waits for the client's first bytes and answers
// them with reply (raw bytes, no framing added), then holds the connection
// until the client hangs up.
class GarbageAnsweringServer {
public:
    explicit GarbageAnsweringServer(std::string reply)
        : reply_(std::move(reply)), thread_([this] { Serve(); }) {}
    ~GarbageAnsweringServer() {
        // Wakes an accept that no client came for.
        ::shutdown(listener_.Fd(), SHUT_RDWR);
        thread_.join();
    }
    GarbageAnsweringServer(const GarbageAnsweringServer&) = delete;
    GarbageAnsweringServer& operator=(const GarbageAnsweringServer&) = delete;

    int Port() const { return listener_.Port(); }

private:
    void Serve() {
        const int client = ::accept(listener_.Fd(), nullptr, nullptr);
        if (client < 0) {
            return;
        }
        // Bounded, so that a client that never sends cannot keep the test.
        timeval limit{20, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[4096];
        if (::recv(client, buffer, sizeof buffer, 0) > 0) {
            (void)::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        }
        ::close(client);
    }

    LoopbackListener listener_{4};
    std::string reply_;
    std::thread thread_;
};

} // namespace kvc::test_servers
