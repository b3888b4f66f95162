/*
 * Carries calls to server objects over one TCP socket, one framed request and one framed answer at
 * a time. Connect opens a Channel. Open asks the server to make an object and returns a
 * RemoteDispatch proxy, and each access on a proxy goes through Invoke. Both take the mutex, so
 * calls from several threads are serialised, and both end in Ask, which sends through Exchange and
 * checks the answer. An idle close from the server is met by reconnecting, replaying the opens in
 * opened_ and resending once. Other failures go through Lose, which closes the socket, keeps the
 * reason and throws EOleError.
 */
#include "remote/rpc_connection.h"

#include "remote/framing.h"
#include "remote/rpc_message.h"
#include "runtime/exceptions.h"

#include <algorithm>
#include <asio.hpp>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <vector>

namespace kvc::remote {

namespace {

using asio::ip::tcp;

// The proxy of one server object: every access becomes a call message.
class RemoteDispatch final : public Dispatch {
public:
    // Holds the connection by shared_ptr, so the connection lives as long as any proxy it handed
    // out. id_ is the number the server gave the object, not a message id.
    RemoteDispatch(std::shared_ptr<RpcConnection> connection, std::uint32_t id,
                   std::string className)
        : connection_(std::move(connection)), id_(id), className_(std::move(className)) {}

    std::string ClassName() const override { return className_; }
    std::uint32_t Id() const { return id_; }
    // Forwards to RpcConnection::Invoke, which locks the connection, sends a call message for this
    // object and writes any by-reference results back into args.
    Variant Invoke(std::string_view name, InvokeKind kind, DispatchArgs args) override {
        return connection_->Invoke(id_, name, kind, args);
    }

private:
    std::shared_ptr<RpcConnection> connection_;
    std::uint32_t id_;
    std::string className_;
};

} // namespace

// Calls use the socket directly, without the event loop: a call is one send
// and, usually, one receive, which is all a waiting caller needs. The socket
// is non-blocking and the waits are bounded by the call's deadline.
struct RpcConnection::Channel {
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kReceiveChunk = 64 * 1024;

    asio::io_context io;
    tcp::socket socket{io};
    // Bytes received and not yet handed out: [start, end) of inbox.
    std::vector<char> inbox = std::vector<char>(kReceiveChunk);
    std::size_t start = 0;
    std::size_t end = 0;

    // Waits until the socket is ready for events (POLLIN, POLLOUT); false
    // when the deadline passes first.
    bool WaitReady(short events, Clock::time_point deadline, asio::error_code& error) {
        for (;;) {
            // Rounds up, so a remainder below one millisecond still waits 1 ms instead of ending
            // the wait early. It is recomputed on each pass, so a poll interrupted by EINTR only
            // waits out the time that is left.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd target{socket.native_handle(), events, 0};
            // The timeout is capped at 2^30 ms so it fits poll's int argument; a longer deadline
            // just takes more passes of the loop.
            const int ready = ::poll(&target, 1, int(std::min<long long>(left.count(), 1 << 30)));
            if (ready > 0) {
                return true;
            }
            // A poll failure other than EINTR reports ready with error set, so the caller treats
            // it as a socket error rather than a timeout. A result of 0 means poll timed out, and
            // the loop checks the deadline again.
            if (ready < 0 && errno != EINTR) {
                error = asio::error_code(errno, asio::system_category());
                return true;
            }
        }
    }

    // Room for at least size more bytes after end.
    void Reserve(std::size_t size) {
        // Moves the unread bytes to the front only when the free tail is too small, and grows
        // inbox if that is still not enough. Example: size 65536, start 1000, end 65000 and 65536
        // wanted: 64000 bytes move down and end becomes 64000. The tail of 1536 is still short, so
        // inbox grows to 129536.
        if (start > 0 && inbox.size() - end < size) {
            std::copy(inbox.begin() + std::ptrdiff_t(start), inbox.begin() + std::ptrdiff_t(end),
                      inbox.begin());
            end -= start;
            start = 0;
        }
        if (inbox.size() - end < size) {
            inbox.resize(end + size);
        }
    }

    // Runs the queued operations until done is set; false when the time is
    // up first (the aborted operation's handler then sets done as well).
    bool RunUntil(const bool& done, std::chrono::milliseconds timeout) {
        // restart is needed because the context stays stopped after it runs out of work.
        // run_one_until returns 0 when the deadline passes or nothing is queued.
        io.restart();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done && io.run_one_until(deadline) > 0) {
        }
        if (done) {
            return true;
        }
        asio::error_code ignored;
        socket.close(ignored); // aborts what is pending
        io.restart();
        io.run(); // let the aborted handlers finish before their buffers go
        return false;
    }
};

// Resolves the host, connects within connectTimeout, turns off Nagle's delay and switches the
// socket to non-blocking. Exchange and Unasked rely on non-blocking reads and writes that report
// would_block. Every failure raises EOleError naming endpoint.
std::unique_ptr<RpcConnection::Channel> RpcConnection::OpenChannel(const Target& target,
                                                                   const std::string& endpoint) {
    auto channel = std::make_unique<Channel>();
    asio::error_code error;
    tcp::resolver resolver(channel->io);
    const auto endpoints = resolver.resolve(target.host, std::to_string(target.port), error);
    if (error) {
        throw EOleError("Cannot connect to the server at " + endpoint + ": " + error.message());
    }
    bool done = false;
    // The handler writes into error and done on this stack frame, which is why RunUntil drains
    // aborted handlers before it returns.
    asio::async_connect(channel->socket, endpoints, [&](asio::error_code result, const auto&) {
        error = result;
        done = true;
    });
    if (!channel->RunUntil(done, target.connectTimeout)) {
        throw EOleError("Cannot connect to the server at " + endpoint + ": no answer within " +
                        std::to_string(target.connectTimeout.count()) + " ms");
    }
    if (error) {
        throw EOleError("Cannot connect to the server at " + endpoint + ": " + error.message());
    }
    channel->socket.set_option(tcp::no_delay(true), error);
    channel->socket.non_blocking(true, error);
    if (error) {
        throw EOleError("Cannot connect to the server at " + endpoint + ": " + error.message());
    }
    return channel;
}

std::shared_ptr<RpcConnection> RpcConnection::Connect(const std::string& host, std::uint16_t port,
                                                      std::chrono::milliseconds connectTimeout,
                                                      std::chrono::milliseconds callTimeout) {
    Target target{host, port, connectTimeout, callTimeout};
    auto channel = OpenChannel(target, host + ":" + std::to_string(port));
    // Built with new and handed to a shared_ptr at once, since proxies are made with
    // shared_from_this, which needs the connection owned by a shared_ptr.
    return std::shared_ptr<RpcConnection>(new RpcConnection(std::move(channel), std::move(target)));
}

RpcConnection::RpcConnection(std::unique_ptr<Channel> channel, Target target)
    : channel_(std::move(channel)), target_(std::move(target)),
      endpoint_(target_.host + ":" + std::to_string(target_.port)) {}

RpcConnection::~RpcConnection() = default;

bool RpcConnection::Connected() const {
    std::lock_guard lock(mutex_);
    // False once a loss or a close has recorded a reason.
    return lostReason_.empty() && channel_->socket.is_open();
}

void RpcConnection::Close() {
    std::lock_guard lock(mutex_);
    asio::error_code ignored;
    channel_->socket.shutdown(tcp::socket::shutdown_both, ignored);
    channel_->socket.close(ignored);
    // Keeps an earlier loss reason; in either case later calls fail in Exchange with "Not
    // connected".
    if (lostReason_.empty()) {
        lostReason_ = "the connection was closed";
    }
}

// Always throws, so no code after a Lose call runs. It is called with the mutex already held by
// Open or Invoke.
void RpcConnection::Lose(const std::string& reason) {
    asio::error_code ignored;
    channel_->socket.close(ignored);
    lostReason_ = reason;
    throw EOleError("The connection to the server at " + endpoint_ + " was lost: " + reason);
}

// Ends the connection with the server's own message; used when an announced close cannot be met by
// reopening.
void RpcConnection::Closed(const CloseMessage& close) {
    asio::error_code ignored;
    channel_->socket.close(ignored);
    lostReason_ = close.message;
    throw EOleError("The server at " + endpoint_ + " " + close.message);
}

// Reads what the server sent without being asked and returns one whole frame if there is one. With
// nothing buffered, a zero-timeout poll decides whether to read at all. A partial frame stays
// buffered for Exchange to complete.
std::optional<std::string> RpcConnection::Unasked() {
    Channel& channel = *channel_;
    pollfd target{channel.socket.native_handle(), POLLIN, 0};
    if (channel.end == channel.start && ::poll(&target, 1, 0) <= 0) {
        return std::nullopt;
    }
    asio::error_code error;
    channel.Reserve(Channel::kReceiveChunk);
    channel.end += channel.socket.read_some(
        asio::buffer(channel.inbox.data() + channel.end, channel.inbox.size() - channel.end),
        error);
    // would_block only means nothing was read, and read_some then adds 0 to end.
    if (error && error != asio::error::would_block) {
        Lose(error == asio::error::eof ? "the server closed it" : error.message());
    }
    const std::size_t held = channel.end - channel.start;
    if (held < kFrameHeaderSize) {
        return std::nullopt;
    }
    std::size_t length = 0;
    try {
        length = ReadFrameLength(channel.inbox.data() + channel.start);
    } catch (const EWireError& bad) {
        Lose(bad.Message());
    }
    if (held < kFrameHeaderSize + length) {
        return std::nullopt;
    }
    // The frame is copied out because a later Reserve may move or grow inbox.
    std::string frame(channel.inbox.data() + channel.start + kFrameHeaderSize, length);
    channel.start += kFrameHeaderSize + length;
    return frame;
}

std::string RpcConnection::Exchange(const std::string& payload) {
    if (!lostReason_.empty()) {
        throw EOleError("Not connected to the server at " + endpoint_ + " (" + lostReason_ + ")");
    }
    std::string out;
    AppendFrame(payload, out); // too large raises EWireError; the connection stays
    // Between calls the server sends nothing but the reason it closes the
    // session; a request sent after that would be lost unread.
    if (auto unasked = Unasked()) {
        return *unasked;
    }
    Channel& channel = *channel_;
    // One deadline covers both sending and receiving, so a slow send leaves less time for the
    // answer.
    const auto deadline = Channel::Clock::now() + target_.callTimeout;
    const std::string late =
        "no answer within " + std::to_string(target_.callTimeout.count()) + " ms";
    asio::error_code error;

    // write_some may send only part of the frame, and sent advances by what went out. On
    // would_block the loop waits for POLLOUT and then tries again.
    for (std::size_t sent = 0; sent < out.size();) {
        sent +=
            channel.socket.write_some(asio::buffer(out.data() + sent, out.size() - sent), error);
        if (error == asio::error::would_block) {
            error.clear();
            if (!channel.WaitReady(POLLOUT, deadline, error)) {
                Lose(late);
            }
        }
        if (error) {
            // A server that closed the connection may have said why first.
            const std::string reason = error.message();
            if (auto unasked = Unasked()) {
                return *unasked;
            }
            Lose(reason);
        }
    }

    // Each pass first looks for a whole frame already in inbox, since one read can bring more than
    // a frame or only part of one.
    for (;;) {
        const std::size_t held = channel.end - channel.start;
        std::size_t want = Channel::kReceiveChunk;
        if (held >= kFrameHeaderSize) {
            std::size_t length = 0;
            try {
                length = ReadFrameLength(channel.inbox.data() + channel.start);
            } catch (const EWireError& bad) {
                Lose(bad.Message());
            }
            if (held >= kFrameHeaderSize + length) {
                const char* body = channel.inbox.data() + channel.start + kFrameHeaderSize;
                std::string answer(body, length);
                channel.start += kFrameHeaderSize + length;
                // Rewinds an emptied inbox, so the next answer is read from the front without any
                // copying.
                if (channel.start == channel.end) {
                    channel.start = channel.end = 0;
                }
                return answer;
            }
            // Asks Reserve for the rest of a frame known to be large. Example: a header announcing
            // 200000 bytes with 4 bytes held gives want 200000 rather than 65536.
            want = std::max(want, kFrameHeaderSize + length - held);
        }
        channel.Reserve(want);
        // Waits before reading: right after the request the answer cannot
        // be there yet, and a read first would only find nothing.
        if (!channel.WaitReady(POLLIN, deadline, error)) {
            Lose(late);
        }
        // WaitReady may return true with error set by a failed poll; the read is then skipped and
        // the error loses the connection below.
        if (!error) {
            channel.end +=
                channel.socket.read_some(asio::buffer(channel.inbox.data() + channel.end,
                                                      channel.inbox.size() - channel.end),
                                         error);
        }
        if (error == asio::error::would_block) {
            error.clear(); // readable, yet taken meanwhile: wait again
        }
        if (error) {
            Lose(error == asio::error::eof ? "the server closed it" : error.message());
        }
    }
}

// Sends payload and decodes the answer. It returns the answer only when it is the result for
// message id. An error message becomes EOleError with the connection kept, and any other answer
// calls Lose. again marks the single resend after a reopen.
ResultMessage RpcConnection::Ask(std::uint32_t id, const std::string& payload,
                                 const std::string& notAResult, Asking asking, bool again) {
    Message message;
    try {
        message = DecodeMessage(
            Exchange(payload), [&](std::uint32_t objectId, const std::string& className) {
                // An object reference received outside an open, and not among the opened objects,
                // cannot be made again by replaying opens. holdsOthers_ therefore stops any later
                // idle close from being recovered.
                if (asking != Asking::Open &&
                    std::none_of(opened_.begin(), opened_.end(),
                                 [&](const auto& made) { return made.first == objectId; })) {
                    holdsOthers_ = true;
                }
                return std::shared_ptr<Dispatch>(
                    std::make_shared<RemoteDispatch>(shared_from_this(), objectId, className));
            });
    } catch (const EWireError& bad) {
        Lose(bad.Message());
    }
    if (auto* close = std::get_if<CloseMessage>(&message)) {
        // A reopen is tried only for an idle close, at most once per call, and only when every
        // held object came from Open; Closed throws in every other case.
        if (again || close->reason != CloseReason::Idle || holdsOthers_) {
            Closed(*close);
        }
        Reopen(*close);
        // Resends the same payload, with its original id, on the new channel.
        return Ask(id, payload, notAResult, asking, true);
    }
    if (MessageId(message) != id) {
        Lose("an answer to another request");
    }
    if (auto* failure = std::get_if<ErrorMessage>(&message)) {
        throw EOleError(failure->message);
    }
    auto* result = std::get_if<ResultMessage>(&message);
    if (result == nullptr) {
        Lose(notAResult);
    }
    return std::move(*result);
}

// Sends an open under a fresh message id and returns the id the server gave the new object, which
// is what opened_ records. The answer must decode to a proxy made by Ask's callback, or the
// connection is lost.
std::uint32_t RpcConnection::OpenObject(const std::string& progId, bool again,
                                        std::shared_ptr<Dispatch>& object) {
    const std::uint32_t id = nextId_++;
    const std::string notAnObject = "the answer to an open is not an object";
    const Variant answer =
        Ask(id, EncodeMessage(OpenMessage{id, progId}), notAnObject, Asking::Open, again).result;
    // Every object reference of an answer reads as a proxy (see Ask).
    const auto* remote = answer.IsDispatch()
                             ? dynamic_cast<const RemoteDispatch*>(answer.AsDispatch().get())
                             : nullptr;
    if (remote == nullptr) {
        Lose(notAnObject);
    }
    object = answer.AsDispatch();
    return remote->Id();
}

// The reason is set before the old socket closes, so a failure in OpenChannel leaves the
// connection marked as lost. It is cleared once the new channel is up, which Exchange needs before
// the replayed opens can be sent.
void RpcConnection::Reopen(const CloseMessage& close) {
    lostReason_ = close.message;
    asio::error_code ignored;
    channel_->socket.close(ignored);
    channel_ = OpenChannel(target_, endpoint_);
    lostReason_.clear();
    // The server numbers a session's objects as it makes them, so the same
    // opens in the same order give the same ids.
    for (const auto& [objectId, progId] : opened_) {
        std::shared_ptr<Dispatch> again;
        // Replays with again set, so an idle close during the replay ends the connection instead
        // of reopening inside a reopen. Example: if opened_ holds (1, A) and (2, B), the new
        // session must answer 1 for A and 2 for B.
        if (OpenObject(progId, true, again) != objectId) {
            Lose("the objects of the session could not be made again");
        }
    }
}

std::shared_ptr<Dispatch> RpcConnection::Open(const std::string& progId) {
    std::lock_guard lock(mutex_);
    std::shared_ptr<Dispatch> object;
    // The object id and progId are kept for replay after a reopen; an open that throws adds
    // nothing.
    opened_.emplace_back(OpenObject(progId, false, object), progId);
    return object;
}

Variant RpcConnection::Invoke(std::uint32_t target, std::string_view name, InvokeKind kind,
                              DispatchArgs args) {
    std::lock_guard lock(mutex_);
    // Message ids come from the same counter as opens, so no two requests on a connection share
    // one.
    CallMessage call{nextId_++, target, kind, std::string(name), {}, {}};
    call.args.reserve(args.size());
    for (const DispatchArg& arg : args) {
        call.args.push_back(arg.Value());
        call.byRef.push_back(arg.IsByRef());
    }
    std::string payload;
    try {
        // An argument that cannot be encoded fails only this call; nothing has been sent, so the
        // connection stays.
        payload = EncodeMessage(call);
    } catch (const EWireError& error) {
        throw EOleError(error.Message());
    }
    ResultMessage result =
        Ask(call.id, payload, "the answer to a call is neither a result nor an error");
    // The server must answer one value per by-reference argument, in argument order. Example: args
    // (a, ref b, c, ref d) need two values, which are written back to b and d.
    const auto byRefCount = std::size_t(std::count(call.byRef.begin(), call.byRef.end(), true));
    if (result.byRefValues.size() != byRefCount) {
        Lose(std::to_string(result.byRefValues.size()) + " values answered for " +
             std::to_string(byRefCount) + " by-reference arguments");
    }
    std::size_t next = 0;
    for (DispatchArg& arg : args) {
        if (arg.IsByRef()) {
            arg.Target() = std::move(result.byRefValues[next++]);
        }
    }
    return std::move(result.result);
}

} // namespace kvc::remote
