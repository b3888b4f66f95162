// A raw client socket on a loopback port, for what a well-behaved client
// never sends and for watching what the server sends on its own. Every
// receive is bounded (20 s), so a server that fails a test cannot hang it.
#pragma once

#include "remote/framing.h"

#include <arpa/inet.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace kvc::test_servers {

class RawSocket {
public:
    // Connects at once; a socket made with Deferred connects on Connect.
    explicit RawSocket(std::uint16_t port) : RawSocket(port, Deferred{}) { Connect(); }
    struct Deferred {};
    RawSocket(std::uint16_t port, Deferred) : fd_(socket(AF_INET, SOCK_STREAM, 0)), port_(port) {
        timeval timeout{20, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawSocket() { close(fd_); }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    void Connect() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // A small receive buffer, so that a large answer stays with the server;
    // before Connect, which offers the peer a window of its size.
    void ReceiveLittle() {
        int size = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }

    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) {
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // True when the server closed the connection (end of stream), false on
    // data or timeout.
    bool ClosedByPeer() {
        char byte = 0;
        return recv(fd_, &byte, 1, 0) == 0;
    }
    // One frame's payload; empty when the stream ended or failed first.
    std::string ReadFrame() {
        std::string header(4, '\0');
        if (recv(fd_, header.data(), 4, MSG_WAITALL) != 4) {
            return {};
        }
        std::string body(remote::ReadFrameLength(header.data()), '\0');
        if (recv(fd_, body.data(), body.size(), MSG_WAITALL) != ssize_t(body.size())) {
            return {};
        }
        return body;
    }

private:
    int fd_;
    std::uint16_t port_;
    bool connected_ = false;
};

} // namespace kvc::test_servers
