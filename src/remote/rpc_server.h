// The server core: hosts named automation classes and serves them to many
// clients over TCP. Each connection is a session with its own objects (an
// Open creates a fresh instance of the named class for that session only), so
// one client's state, such as its last error text, is never another's.
//
// Every input is bounded: frame length, the memory a request takes decoded
// (wire_format.h; each request and all of them together), message shape,
// objects per session, sessions at once, and the time a client may take. A
// client that sends anything malformed is disconnected; one whose request is
// too large to decode gets an error answer; the others go on being served.
// A connection over the session cap is told so (a Close message) before it is
// closed, as is a session closed for idleness. When the process runs out of
// descriptors, the listener waits before accepting again instead of trying
// at once and failing at once for as long as the shortage lasts.
//
// A call runs to its end on the thread that read it, which needs no hand-over
// between threads; while calls keep every thread busy, another thread is
// started for the other sessions, so that no call waits for another
// session's call to end. The methods a class is hosted with as background
// ones (the bulk work, such as submissions that wait for their batch to be
// written) run instead on background threads of a lower scheduling
// priority, so that on a busy machine the calls a person waits for get the
// cores first; they too get another thread while all theirs are busy.
//
// Stop (or SIGTERM with StopOnSignals) closes the listener and every session
// and lets the threads finish.
#pragma once

#include "runtime/class_registry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvc::remote {

struct ServerCore;

struct ServerOptions {
    // Loopback unless the operator asks for more.
    std::string address = "127.0.0.1";
    std::uint16_t port = 0; // 0: an ephemeral port, see RpcServer::Port
    // Threads serving the sessions and the listener. While calls keep them
    // all busy another is started, up to one per session, since a session has
    // one call at a time; those started so end once idle.
    int threads = 2;
    std::size_t maxSessions = 256;
    std::size_t maxObjectsPerSession = 64;
    // A request must arrive whole within readTimeout of its first bytes; an
    // answer must be taken by the client within writeTimeout; a session with
    // no request under way is closed after idleTimeout. Zero: no limit.
    std::chrono::milliseconds readTimeout{30'000};
    std::chrono::milliseconds writeTimeout{30'000};
    std::chrono::milliseconds idleTimeout{600'000};
    // What the decoded requests in flight may take together.
    std::size_t decodeMemory = std::size_t(256) << 20;
    // The first wait after an accept failed for want of descriptors or
    // memory; each failure in a row doubles it, up to a second.
    std::chrono::milliseconds acceptRetryDelay{50};
    // Told, one line each, what the server did about its clients: sessions
    // closed for time, connections refused, requests too large, failed
    // accepts. Called from the server's threads, never two at once. Lines
    // about clients come at most ten a second for each kind, the next one
    // saying how many were held back; failed accepts are paced by their waits.
    std::function<void(const std::string& line)> log;
};

class RpcServer {
public:
    explicit RpcServer(ServerOptions options = {});
    ~RpcServer();
    RpcServer(const RpcServer&) = delete;
    RpcServer& operator=(const RpcServer&) = delete;

    // Serves the class under its ProgID (letter case ignored); calls of the
    // methods named in background (letter case ignored) on its objects run
    // on the background threads. Before Start.
    void Host(std::string progId, OleClassFactory factory,
              std::vector<std::string> background = {});
    // Stops the server on SIGTERM or SIGINT. Before Start.
    void StopOnSignals();

    // Binds and listens, then serves on the threads. A bad address or a
    // port in use raises EInOutError.
    void Start();
    // The port listened on (the ephemeral one when 0 was asked for).
    std::uint16_t Port() const;

    // Asks the server to stop; returns at once, also from inside a call.
    void Shutdown();
    // Blocks until the server has stopped and its threads have ended.
    void Wait();
    // Shutdown and Wait.
    void Stop();

    // Sessions open now.
    std::size_t SessionCount() const;

private:
    std::shared_ptr<ServerCore> impl_;
};

} // namespace kvc::remote
