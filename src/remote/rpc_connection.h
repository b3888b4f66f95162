// The client side of the remote call protocol: one TCP connection to a
// server, calls made synchronously (the caller waits for the answer, as a
// late-bound call on the user-interface thread does), and proxies that make
// the server's objects look like local Dispatch objects.
//
//   auto connection = RpcConnection::Connect("127.0.0.1", port);
//   std::shared_ptr<Dispatch> server = connection->Open("ReportCounterS.dmReportCounter");
//   Variant job = server->Call("Request", {request});
//
// A call that fails on the server raises EOleError with the server's text and
// leaves the connection usable. A lost connection (peer closed, broken frame,
// timeout) raises EOleError saying so, and every later call raises it too:
// connect again to go on. So does a server that refuses the connection (over
// its session cap): "The server at HOST:PORT refused the connection: too many
// sessions (at most 256 at once)".
//
// A server closes a session left idle too long, saying so. The next call then
// connects again and opens the same server objects afresh before it is sent:
// the call was never read by the server, so sending it again repeats nothing.
// Only objects made by Open can be made again; a connection that holds
// others reports the close as lost instead.
//
// Connecting and every exchange are bounded in time, so a server that is down,
// never accepts, accepts and never answers, or answers garbage costs the
// user-interface thread at most the bound, never a hang.
#pragma once

#include "runtime/dispatch.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvc::remote {

struct ResultMessage;
struct CloseMessage;

class RpcConnection : public std::enable_shared_from_this<RpcConnection> {
public:
    // A server on the network answers a connect in well under a second; a
    // report request may keep the server busy for a while.
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultCallTimeout{30000};

    // Connects within connectTimeout; failure raises EOleError naming the
    // address. Each exchange on the connection (an open or a call, sending
    // and answer together) must complete within callTimeout.
    static std::shared_ptr<RpcConnection>
    Connect(const std::string& host, std::uint16_t port,
            std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout,
            std::chrono::milliseconds callTimeout = kDefaultCallTimeout);

    ~RpcConnection();
    RpcConnection(const RpcConnection&) = delete;
    RpcConnection& operator=(const RpcConnection&) = delete;

    // Creates a server object of the named class for this connection.
    std::shared_ptr<Dispatch> Open(const std::string& progId);

    // One call on the server object with that id; by-reference arguments get
    // the values the server answered.
    Variant Invoke(std::uint32_t target, std::string_view name, InvokeKind kind, DispatchArgs args);

    bool Connected() const;
    void Close();
    // "host:port", as error texts show it.
    const std::string& Endpoint() const { return endpoint_; }

private:
    struct Channel;
    struct Target {
        std::string host;
        std::uint16_t port = 0;
        std::chrono::milliseconds connectTimeout;
        std::chrono::milliseconds callTimeout;
    };
    RpcConnection(std::unique_ptr<Channel> channel, Target target);
    static std::unique_ptr<Channel> OpenChannel(const Target& target, const std::string& endpoint);

    // Sends one message and waits for its answer; a Close the server sent
    // before the answer comes back in its place, and then nothing was sent.
    std::string Exchange(const std::string& payload);
    // A frame the server sent on its own, already received.
    std::optional<std::string> Unasked();
    // Sends the request with that id and reads its answer: the server's
    // error raises EOleError and leaves the connection usable; an answer that
    // does not read, answers another request or is no result (notAResult
    // says so) loses the connection. After an idle close the request goes
    // once more, to a new session, unless it is going again already.
    enum class Asking { Call, Open };
    ResultMessage Ask(std::uint32_t id, const std::string& payload, const std::string& notAResult,
                      Asking asking = Asking::Call, bool again = false);
    // Opens a server object; answers its id and sets object to its proxy.
    std::uint32_t OpenObject(const std::string& progId, bool again,
                             std::shared_ptr<Dispatch>& object);
    // Connects again and opens the objects Open made, under the same ids.
    void Reopen(const CloseMessage& close);
    [[noreturn]] void Closed(const CloseMessage& close);
    [[noreturn]] void Lose(const std::string& reason);

    mutable std::mutex mutex_; // one exchange at a time
    std::unique_ptr<Channel> channel_;
    Target target_;
    std::string endpoint_;
    std::uint32_t nextId_ = 1;
    std::string lostReason_;
    // What Open made, by id, to be made again after an idle close; and
    // whether the server sent references to other objects, which cannot be.
    std::vector<std::pair<std::uint32_t, std::string>> opened_;
    bool holdsOthers_ = false;
};

} // namespace kvc::remote
