// A web site on this machine for tests: it serves HTTP on a loopback port
// from a thread of its own, answers every request with the status and body
// it was given, and records the target of each request (the path and query
// as the client sent them). Each request is read up to the end of its header,
// at most 64 KiB; the server stops when it goes.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvc::testing {

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(int status = 200, std::string body = "ok")
        : status_(status), body_(std::move(body)) {
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::address_v4::loopback(), 0});
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        // Wakes the blocking accept; the thread sees stop_ and ends.
        asio::error_code ignored;
        asio::ip::tcp::socket wake(context_);
        wake.connect({asio::ip::address_v4::loopback(), port_}, ignored);
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void Serve() {
        while (!stop_) {
            asio::ip::tcp::socket socket(context_);
            asio::error_code error;
            acceptor_.accept(socket, error);
            if (error || stop_) {
                continue;
            }
            asio::streambuf request(64 * 1024);
            asio::read_until(socket, request, "\r\n\r\n", error);
            if (error) {
                continue;
            }
            std::string line;
            std::istream in(&request);
            std::getline(in, line);
            const auto first = line.find(' ');
            const auto second = line.find(' ', first + 1);
            if (first != std::string::npos && second != std::string::npos) {
                std::lock_guard lock(mutex_);
                targets_.push_back(line.substr(first + 1, second - first - 1));
            }
            const std::string answer = "HTTP/1.1 " + std::to_string(status_) +
                                       " Answer\r\nContent-Type: text/plain\r\nContent-Length: " +
                                       std::to_string(body_.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body_;
            asio::write(socket, asio::buffer(answer), error);
        }
    }

    const int status_;
    const std::string body_;
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_{context_};
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

} // namespace kvc::testing
