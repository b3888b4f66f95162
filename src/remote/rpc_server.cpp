#include "remote/rpc_server.h"

#include "remote/framing.h"
#include "remote/rpc_message.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"

#include <array>
#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace kvc::remote {

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

std::string ErrorText(const std::exception& error) {
    return error.what();
}

std::string Seconds(std::chrono::milliseconds time) {
    const auto ms = time.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The nice value of the background threads. The others weigh about ten times
// as much: waking, they are given a core ahead of them, and a lasting crowd of
// background calls gets a core's worth only where the others leave it. Yet
// against a thread that keeps a core busy they still get about a tenth of it,
// enough to keep up with a steady flow of submissions on a machine busy with
// other work, where nice 19 (1.5%) or SCHED_IDLE would let them fall behind.
constexpr int kBackgroundNice = 10;
// A thread started beyond ServerOptions::threads ends after this long without work.
constexpr auto kSpareThreadIdle = std::chrono::seconds(5);
constexpr auto kMaxAcceptDelay = std::chrono::milliseconds(1000);
// A refused client is given this long to read its refusal and hang up; at most
// kMaxRefusing at once, beyond which the connection closes as soon as the
// refusal is written.
constexpr auto kRefusalLinger = std::chrono::seconds(2);
constexpr std::size_t kMaxRefusing = 64;
// A buffer that held a large answer is given back rather than kept.
constexpr std::size_t kKeptRoom = 64 * 1024;

// The kinds of log line, each held to kLinesPerSecond.
enum class LogKind { Refused, Idle, ReadTimeout, WriteTimeout, TooLarge, Count };
constexpr int kLinesPerSecond = 10;

} // namespace

class Session;
class Refusal;

// Threads running one event loop: the first ones for good, spares while calls
// keep every thread busy.
struct Workers {
    explicit Workers(bool background) : work(asio::make_work_guard(io)), background(background) {}

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    // Background threads run at kBackgroundNice.
    const bool background;
    // Threads that stay however idle; set before the first starts.
    int base = 1;

    mutable std::mutex mutex; // guards threads, finished and running's changes
    std::condition_variable allStopped;
    std::list<std::thread> threads;
    std::vector<std::list<std::thread>::iterator> finished;
    std::atomic<int> running = 0;
    std::atomic<int> inCalls = 0;
};

// What is hosted under one ProgID.
struct Hosted {
    OleClassFactory factory;
    std::set<std::string, NameLess> background;
};

struct ServerCore : std::enable_shared_from_this<ServerCore> {
    explicit ServerCore(ServerOptions options)
        : options(std::move(options)), io(serving.io), control(asio::make_strand(io)),
          acceptor(control), signals(control), acceptRetry(control),
          decodePool(this->options.decodeMemory) {}

    void Accept();
    void OnAcceptFailed(const asio::error_code& error);
    void Refuse(tcp::socket socket);
    void Forget(Session* session);
    void Forget(Refusal* refusal);
    void CloseEverything();
    const Hosted* FindClass(std::string_view progId) const {
        auto it = classes.find(progId);
        return it == classes.end() ? nullptr : &it->second;
    }

    // The threads of workers: the first ones run the loop for good, the
    // spares while there is work for them. With workers.mutex held.
    void StartThread(Workers& workers, bool spare);
    void Serve(Workers& workers, bool spare, std::list<std::thread>::iterator self);
    void JoinThreads();
    // Around every call: a call that leaves no thread of its workers free
    // starts one more.
    void EnterCall(Workers& workers);
    static void LeaveCall(Workers& workers) {
        workers.inCalls.fetch_sub(1, std::memory_order_relaxed);
    }

    void Log(const std::string& line);
    void Log(LogKind kind, const std::string& line);

    ServerOptions options;
    // The sessions, the listener and the calls that a person waits for.
    Workers serving{false};
    // Calls of the methods hosted as background ones.
    Workers background{true};
    asio::io_context& io;
    // The listener, the signals and stopping run on this strand, one at a time.
    asio::strand<asio::io_context::executor_type> control;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    asio::steady_timer acceptRetry;
    std::chrono::milliseconds acceptDelay{0}; // on the control strand
    int failedAccepts = 0;                    // on the control strand
    std::map<std::string, Hosted, NameLess> classes;
    std::uint16_t port = 0;
    DecodePool decodePool;

    mutable std::mutex mutex; // guards sessions, refusals and stopping
    std::map<Session*, std::weak_ptr<Session>> sessions;
    std::map<Refusal*, std::weak_ptr<Refusal>> refusals;
    bool stopping = false;

    std::mutex logMutex; // guards the log and its pace
    struct Pace {
        Clock::time_point second{}; // when the second of the lines counted began
        int lines = 0;
        int heldBack = 0;
    };
    std::array<Pace, std::size_t(LogKind::Count)> pace{};
};

// One client: reads a frame, answers it, reads the next. Only one operation
// is outstanding at a time, and the session's handlers run on its strand, so a
// session needs no lock of its own; but for one. A background call is handed
// to its thread with the session's state: that thread answers it and serves
// the session on, awaiting and reading its next request on the background
// threads too (see Answered), while the handlers the strand may run
// meanwhile take the lock that keeps them apart (TakenOver).
//
// Its deadline depends on what it waits for: the idle time while no request
// is under way, the read time from a request's first bytes, the write time
// while an answer waits for the client to take it, none during a call. The
// timer is not moved for each call: it fires at the deadline it was set for,
// and then waits on if the deadline has moved later meanwhile.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<ServerCore> server, std::string peer)
        : socket_(std::move(socket)), server_(std::move(server)), peer_(std::move(peer)),
          timer_(socket_.get_executor()) {}

    void Start() {
        asio::error_code error;
        socket_.non_blocking(true, error);
        if (error) {
            End();
            return;
        }
        SetDeadline(Phase::Idle);
        Serve();
    }
    asio::any_io_executor Executor() { return socket_.get_executor(); }
    // From any thread: the close runs on the session's strand, never beside
    // one of its own handlers.
    void Close() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            std::lock_guard lock(self->handover_);
            self->CloseNow();
        });
    }

private:
    enum class Phase { Idle, Reading, Calling, Writing };

    // A call of a method hosted as a background one, not yet decoded.
    struct BackgroundCall {
        std::shared_ptr<Dispatch> object;
        std::string body;
    };

    // Answers every whole frame received, then waits for more. An answer is
    // written straight away; only one the socket cannot take at once waits
    // for the event loop. Reading waits for the socket to be readable first:
    // a client sends its next request only after the answer, so reading at
    // once would only find nothing, one system call per request for nothing.
    void Serve() {
        for (;;) {
            std::optional<std::string_view> payload;
            try {
                payload = reader_.Next();
            } catch (const EWireError&) {
                End(); // a length nobody sane sends: drop the client
                return;
            }
            if (!payload) {
                // A request begun is timed from its first bytes, not from each read.
                if (reader_.Pending() == 0) {
                    SetDeadline(Phase::Idle);
                } else if (phase_ != Phase::Reading) {
                    SetDeadline(Phase::Reading);
                }
                WaitForInput();
                return;
            }
            SetDeadline(Phase::Calling);
            if (takenOver_ && !IsBackgroundCall(*payload)) {
                // An ordinary call read on a background thread is answered
                // on the strand, at the serving threads' priority.
                asio::post(socket_.get_executor(),
                           [self = shared_from_this(), body = std::string(*payload)] {
                               std::lock_guard lock(self->handover_);
                               if (self->AnswerFrame(body) && self->WriteAnswer()) {
                                   self->Serve();
                               }
                           });
                return;
            }
            if (!AnswerFrame(*payload) || !WriteAnswer()) {
                return;
            }
        }
    }

    // The session's state, taken over by a background thread from the
    // strand. The strand's handlers that may run beside one take handover_
    // too: the timer's, a close, and those a background thread starts (the
    // rest of an answer's write, an ordinary call it read).
    class TakenOver {
    public:
        explicit TakenOver(Session& session) : session_(session), lock_(session.handover_) {
            session_.takenOver_ = true;
        }
        ~TakenOver() { session_.takenOver_ = false; }
        TakenOver(const TakenOver&) = delete;
        TakenOver& operator=(const TakenOver&) = delete;

    private:
        Session& session_;
        std::lock_guard<std::mutex> lock_;
    };

    // Where a background call ends, on its thread: the answer goes out, and
    // the session serves on, from here; the next request, too, is awaited
    // and read on the background threads. So the answers of a batch of
    // submissions, and the requests that follow them, do not queue up before
    // the other sessions' work. A background call read there is left to the
    // thread that read it (NextCall).
    std::optional<BackgroundCall> Answered(const Message& answer) {
        TakenOver taken(*this);
        EncodeAnswer(answer);
        if (WriteAnswer()) {
            Serve();
        }
        return NextCall();
    }

    // A background call read while the session was taken over: run by the
    // thread that read it once it has let go of the session, rather than
    // handed to another background thread, which would have to be woken.
    std::optional<BackgroundCall> NextCall() { return std::exchange(nextCall_, std::nullopt); }

    void WaitForInput() {
        auto ready = [self = shared_from_this()](asio::error_code error) {
            if (error) {
                self->End();
                return;
            }
            self->Receive();
        };
        if (!takenOver_) {
            socket_.async_wait(tcp::socket::wait_read, std::move(ready));
            return;
        }
        socket_.async_wait(tcp::socket::wait_read,
                           asio::bind_executor(server_->background.io,
                                               [self = shared_from_this(),
                                                ready = std::move(ready)](asio::error_code error) {
                                                   std::optional<BackgroundCall> call;
                                                   {
                                                       TakenOver taken(*self);
                                                       ready(error);
                                                       call = self->NextCall();
                                                   }
                                                   if (call) {
                                                       self->RunInBackground(std::move(*call));
                                                   }
                                               }));
    }

    // Takes whatever has arrived (usually a whole request in one read).
    void Receive() {
        asio::error_code error;
        const std::size_t n = socket_.read_some(asio::buffer(chunk_), error);
        if (error == asio::error::would_block) {
            WaitForInput();
            return;
        }
        if (error) {
            End();
            return;
        }
        reader_.Feed({chunk_.data(), n});
        Serve();
    }

    // Puts the answer of one request into out_; false when the request is
    // not one and the client was dropped, or when its call went to the
    // background threads (which answer through Answered). A background call
    // is sent there before it is decoded: decoding is most of what a call
    // costs the thread that reads it.
    bool AnswerFrame(std::string_view body) {
        if (const std::optional<CallHead> head = PeekCall(body); head && IsBackground(*head)) {
            BackgroundCall call{objects_[head->target - 1].object, std::string(body)};
            if (takenOver_) {
                nextCall_ = std::move(call);
            } else {
                asio::post(server_->background.io,
                           [self = shared_from_this(), call = std::move(call)]() mutable {
                               self->RunInBackground(std::move(call));
                           });
            }
            return false;
        }
        DecodeBudget budget(DecodeLimitFor(body.size()), &server_->decodePool);
        Decoded decoded = Decode(body, budget);
        if (decoded.refusal) {
            EncodeAnswer(*decoded.refusal);
            return true;
        }
        if (!decoded.request) {
            End();
            return false;
        }
        EncodeAnswer(std::visit([this](auto& m) { return Answer(m); }, *decoded.request));
        return true;
    }

    // What decoding a request came to: the request, or the answer to one too
    // large to decode (the reason, by the id its first bytes carry), or
    // neither when it is not a request and the client is to be dropped.
    struct Decoded {
        std::optional<Message> request;
        std::optional<ErrorMessage> refusal;
    };
    Decoded Decode(std::string_view body, DecodeBudget& budget) const {
        try {
            return {DecodeMessage(body, {}, &budget), std::nullopt};
        } catch (const EWireError& error) {
            const std::optional<std::uint32_t> id = PeekMessageId(body);
            if (budget.Refusal().empty() || !id) {
                return {};
            }
            server_->Log(LogKind::TooLarge, "refused a request of " + std::to_string(body.size()) +
                                                " bytes from " + peer_ + ": " + error.Message());
            return {std::nullopt, ErrorMessage{*id, error.Message()}};
        }
    }

    void ClearOut() {
        if (out_.capacity() > kKeptRoom) {
            out_ = std::string();
        }
        out_.clear();
    }

    void EncodeAnswer(const Message& answer) {
        ClearOut();
        try {
            AppendFrame(EncodeMessage(answer, Exporter()), out_);
        } catch (const EWireError& error) {
            out_.clear();
            AppendFrame(EncodeMessage(ErrorMessage{MessageId(answer), error.Message()}), out_);
        }
        opened_ = {};
    }

    bool IsBackgroundCall(std::string_view body) const {
        const std::optional<CallHead> head = PeekCall(body);
        return head && IsBackground(*head);
    }

    // A call of a method its object's class is hosted to run in the background.
    bool IsBackground(const CallHead& call) const {
        if (call.target == 0 || call.target > objects_.size()) {
            return false;
        }
        const Hosted* hosted = objects_[call.target - 1].hosted;
        return hosted != nullptr && hosted->background.count(call.name) > 0;
    }

    // On a background thread, with the calls of the session it reads
    // meanwhile. A server stopping runs no call not yet begun.
    void RunInBackground(BackgroundCall call) {
        for (;;) {
            {
                std::lock_guard lock(server_->mutex);
                if (server_->stopping) {
                    return;
                }
            }
            std::optional<Message> answer = AnswerInBackground(*call.object, call.body);
            if (!answer) {
                TakenOver taken(*this);
                End();
                return;
            }
            std::optional<BackgroundCall> next = Answered(*answer);
            if (!next) {
                return;
            }
            call = std::move(*next);
        }
    }

    // The answer to a background call; nothing when it is not a request. The
    // memory of the request is given back before its answer goes out, as it
    // is for the other calls.
    std::optional<Message> AnswerInBackground(Dispatch& object, std::string_view body) {
        DecodeBudget budget(DecodeLimitFor(body.size()), &server_->decodePool);
        Decoded decoded = Decode(body, budget);
        if (decoded.refusal) {
            return std::move(*decoded.refusal);
        }
        auto* call = decoded.request ? std::get_if<CallMessage>(&*decoded.request) : nullptr;
        if (call == nullptr) {
            return std::nullopt;
        }
        return Invoke(server_->background, object, *call);
    }

    // Writes out_ as far as the socket takes it now; true when all of it
    // went. Otherwise the rest goes through the event loop, which serves on
    // afterwards (or drops the client on an error or past the write time).
    bool WriteAnswer() {
        asio::error_code error;
        const std::size_t sent = socket_.write_some(asio::buffer(out_), error);
        return Written(sent, error);
    }

    // What a first write of out_ came to, on the strand: true when all of
    // it went.
    bool Written(std::size_t sent, asio::error_code error) {
        if (error && error != asio::error::would_block) {
            End();
            return false;
        }
        if (sent == out_.size()) {
            return true;
        }
        SetDeadline(Phase::Writing);
        asio::async_write(socket_, asio::buffer(out_.data() + sent, out_.size() - sent),
                          [self = shared_from_this()](asio::error_code error, std::size_t) {
                              // A background thread may have begun the write.
                              std::lock_guard lock(self->handover_);
                              if (!error) {
                                  self->Serve();
                              } else {
                                  self->End();
                              }
                          });
        return false;
    }

    Message Answer(OpenMessage& open) {
        const Hosted* hosted = server_->FindClass(open.progId);
        if (hosted == nullptr) {
            return ErrorMessage{open.id, "Invalid class string: the server does not serve '" +
                                             open.progId + "'"};
        }
        CallScope call(server_->serving, *server_);
        try {
            std::shared_ptr<Dispatch> object = hosted->factory();
            if (!object) {
                return ErrorMessage{open.id, "The class '" + open.progId + "' made no object"};
            }
            // The object gets its id as the answer is encoded.
            opened_ = {object, hosted};
            return ResultMessage{open.id, Variant(std::move(object)), {}};
        } catch (const std::exception& error) {
            return ErrorMessage{open.id, ErrorText(error)};
        }
    }

    Message Answer(CallMessage& call) {
        if (call.target == 0 || call.target > objects_.size()) {
            return ErrorMessage{call.id,
                                "No object " + std::to_string(call.target) + " in this session"};
        }
        return Invoke(server_->serving, *objects_[call.target - 1].object, call);
    }

    Message Invoke(Workers& workers, Dispatch& object, CallMessage& call) {
        std::vector<DispatchArg> args;
        args.reserve(call.args.size());
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            args.push_back(call.byRef[i] ? DispatchArg::Ref(call.args[i])
                                         : DispatchArg(std::move(call.args[i])));
        }
        CallScope scope(workers, *server_);
        try {
            ResultMessage result{call.id, object.Invoke(call.name, call.kind, args), {}};
            for (DispatchArg& arg : args) {
                if (arg.IsByRef()) {
                    result.byRefValues.push_back(arg.Target());
                }
            }
            return result;
        } catch (const std::exception& error) {
            return ErrorMessage{call.id, ErrorText(error)};
        }
    }

    // A client only asks; answers, errors and closes from it are out of place.
    Message Answer(ResultMessage& m) { return ErrorMessage{m.id, "A client sends no results"}; }
    Message Answer(ErrorMessage& m) { return ErrorMessage{m.id, "A client sends no errors"}; }
    Message Answer(CloseMessage&) { return ErrorMessage{0, "A client sends no closes"}; }

    struct CallScope {
        CallScope(Workers& workers, ServerCore& server) : workers(workers) {
            server.EnterCall(workers);
        }
        ~CallScope() { ServerCore::LeaveCall(workers); }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        Workers& workers;
    };

    ObjectExporter Exporter() {
        return [this](const std::shared_ptr<Dispatch>& object) -> std::uint32_t {
            for (std::size_t i = 0; i < objects_.size(); ++i) {
                if (objects_[i].object == object) {
                    return std::uint32_t(i + 1);
                }
            }
            if (objects_.size() >= server_->options.maxObjectsPerSession) {
                throw EWireError("The session holds " + std::to_string(objects_.size()) +
                                 " objects, as many as it may");
            }
            objects_.push_back({object, object == opened_.object ? opened_.hosted : nullptr});
            return std::uint32_t(objects_.size());
        };
    }

    std::chrono::milliseconds Limit(Phase phase) const {
        switch (phase) {
        case Phase::Idle:
            return server_->options.idleTimeout;
        case Phase::Reading:
            return server_->options.readTimeout;
        case Phase::Writing:
            return server_->options.writeTimeout;
        case Phase::Calling:
            break;
        }
        return std::chrono::milliseconds(0);
    }

    void SetDeadline(Phase phase) {
        phase_ = phase;
        const std::chrono::milliseconds limit = Limit(phase);
        if (limit.count() <= 0) {
            deadline_ = Clock::time_point::max();
            return;
        }
        deadline_ = Clock::now() + limit;
        if (deadline_ < armedFor_) {
            Arm(deadline_);
        }
    }

    void Arm(Clock::time_point at) {
        armedFor_ = at;
        timer_.expires_at(at); // a wait pending is cancelled: its handler sees the old round
        timer_.async_wait([self = shared_from_this(), round = ++round_](asio::error_code error) {
            if (error) {
                return;
            }
            std::lock_guard lock(self->handover_);
            if (round == self->round_) {
                self->OnTimer();
            }
        });
    }

    void OnTimer() {
        armedFor_ = Clock::time_point::max();
        if (!socket_.is_open() || deadline_ == Clock::time_point::max()) {
            return;
        }
        if (Clock::now() < deadline_) {
            Arm(deadline_);
            return;
        }
        TimedOut();
    }

    void TimedOut() {
        const std::string limit = Seconds(Limit(phase_));
        switch (phase_) {
        case Phase::Idle: {
            asio::error_code error;
            if (socket_.available(error) > 0) {
                // A request has just arrived: its read will find it.
                SetDeadline(Phase::Reading);
                return;
            }
            server_->Log(LogKind::Idle,
                         "closed the session of " + peer_ + ": no request for " + limit);
            SayGoodbye(CloseMessage{CloseReason::Idle,
                                    "closed the session after " + limit + " without a request"});
            break;
        }
        case Phase::Reading:
            server_->Log(LogKind::ReadTimeout,
                         "closed the session of " + peer_ + ": a request begun " + limit +
                             " ago is incomplete (" + std::to_string(reader_.Pending()) +
                             " bytes received)");
            break;
        case Phase::Writing:
            server_->Log(LogKind::WriteTimeout,
                         "closed the session of " + peer_ + ": an answer of " +
                             std::to_string(out_.size()) + " bytes not taken within " + limit);
            break;
        case Phase::Calling:
            return;
        }
        End();
    }

    // The last words of a session that is closed while nothing is under way;
    // what the socket does not take at once is not waited for.
    void SayGoodbye(const CloseMessage& close) {
        const std::string frame = MakeFrame(EncodeMessage(close));
        asio::error_code ignored;
        socket_.write_some(asio::buffer(frame), ignored);
    }

    void CloseNow() {
        asio::error_code ignored;
        timer_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    void End() {
        CloseNow();
        server_->Forget(this);
    }

    tcp::socket socket_;
    // Held by a background thread while it has the session (TakenOver), and
    // by the handlers that may run on the strand meanwhile.
    std::mutex handover_;
    bool takenOver_ = false;
    std::optional<BackgroundCall> nextCall_; // see NextCall
    std::shared_ptr<ServerCore> server_;
    std::string peer_;
    std::array<char, 16 * 1024> chunk_{};
    FrameReader reader_;
    std::string out_;
    // The objects the client may call, each with what it was hosted as when
    // it came from an Open.
    struct Exported {
        std::shared_ptr<Dispatch> object;
        const Hosted* hosted = nullptr;
    };
    std::vector<Exported> objects_;
    Exported opened_; // the object of the Open being answered
    asio::steady_timer timer_;
    Phase phase_ = Phase::Idle;
    Clock::time_point deadline_ = Clock::time_point::max();
    Clock::time_point armedFor_ = Clock::time_point::max(); // max: not armed
    std::uint64_t round_ = 0;
};

// A connection over the session cap: told why, then given a moment to read it
// and hang up. Closing at once, with the client's request still unread,
// would reset the connection, and a reset may destroy the refusal before the
// client reads it.
class Refusal : public std::enable_shared_from_this<Refusal> {
public:
    Refusal(tcp::socket socket, std::shared_ptr<ServerCore> server)
        : socket_(std::move(socket)), server_(std::move(server)), timer_(socket_.get_executor()) {}

    void Start(const std::string& frame, bool linger) {
        asio::error_code ignored;
        socket_.non_blocking(true, ignored);
        socket_.write_some(asio::buffer(frame), ignored); // a few bytes: the socket takes them
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        if (!linger) {
            End();
            return;
        }
        timer_.expires_after(kRefusalLinger);
        timer_.async_wait([self = shared_from_this()](asio::error_code error) {
            if (!error) {
                self->End();
            }
        });
        Drain();
    }
    asio::any_io_executor Executor() { return socket_.get_executor(); }
    void Close() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->End(); });
    }

private:
    // Reads and drops what the client sends until it hangs up.
    void Drain() {
        socket_.async_wait(tcp::socket::wait_read,
                           [self = shared_from_this()](asio::error_code error) {
                               if (error) {
                                   self->End();
                                   return;
                               }
                               std::array<char, 4096> scratch;
                               self->socket_.read_some(asio::buffer(scratch), error);
                               if (error && error != asio::error::would_block) {
                                   self->End();
                                   return;
                               }
                               self->Drain();
                           });
    }

    void End() {
        asio::error_code ignored;
        timer_.cancel();
        socket_.close(ignored);
        server_->Forget(this);
    }

    tcp::socket socket_;
    std::shared_ptr<ServerCore> server_;
    asio::steady_timer timer_;
};

void ServerCore::Accept() {
    // Each session's socket gets its own strand: its handlers never run at once.
    acceptor.async_accept(asio::make_strand(io), [self = shared_from_this()](asio::error_code error,
                                                                             tcp::socket socket) {
        if (error) {
            self->OnAcceptFailed(error);
            return;
        }
        if (self->failedAccepts > 0) {
            self->Log("accepting connections again after " + std::to_string(self->failedAccepts) +
                      " failed attempts");
            self->failedAccepts = 0;
        }
        asio::error_code ignored;
        // Answers go out at once rather than waiting to fill a packet.
        socket.set_option(tcp::no_delay(true), ignored);
        const tcp::endpoint remote = socket.remote_endpoint(ignored);
        std::string peer = remote.address().to_string() + ":" + std::to_string(remote.port());
        std::shared_ptr<Session> session;
        std::size_t open = 0;
        {
            std::lock_guard lock(self->mutex);
            open = self->sessions.size();
            if (self->stopping) {
                return; // the socket closes as it goes out of scope
            }
            if (open < self->options.maxSessions) {
                session = std::make_shared<Session>(std::move(socket), self, peer);
                self->sessions.emplace(session.get(), session);
            }
        }
        if (session) {
            // The session starts on its strand, as all its handlers run.
            asio::post(session->Executor(), [session] { session->Start(); });
        } else {
            self->Log(LogKind::Refused, "refused a connection from " + peer + ": " +
                                            std::to_string(open) + " sessions are open");
            self->Refuse(std::move(socket));
        }
        self->Accept();
    });
}

// Out of descriptors or memory, the listener stays ready and each accept
// fails at once: accepting again straight away would spin for as long as the
// shortage lasts. The connections waiting meanwhile stay in the backlog.
void ServerCore::OnAcceptFailed(const asio::error_code& error) {
    if (error == asio::error::operation_aborted || !acceptor.is_open()) {
        return;
    }
    if (error == asio::error::connection_aborted) {
        Accept(); // that connection alone is gone
        return;
    }
    ++failedAccepts;
    acceptDelay =
        failedAccepts == 1
            ? options.acceptRetryDelay
            : std::min(acceptDelay * 2, std::max(kMaxAcceptDelay, options.acceptRetryDelay));
    Log("cannot accept a connection (" + error.message() + "), attempt " +
        std::to_string(failedAccepts) + "; trying again in " + std::to_string(acceptDelay.count()) +
        " ms");
    acceptRetry.expires_after(acceptDelay);
    acceptRetry.async_wait([self = shared_from_this()](asio::error_code waited) {
        if (!waited) {
            self->Accept();
        }
    });
}

void ServerCore::Refuse(tcp::socket socket) {
    auto refusal = std::make_shared<Refusal>(std::move(socket), shared_from_this());
    bool linger = false;
    {
        std::lock_guard lock(mutex);
        linger = refusals.size() < kMaxRefusing;
        refusals.emplace(refusal.get(), refusal);
    }
    const std::string frame = MakeFrame(EncodeMessage(CloseMessage{
        CloseReason::TooManySessions, "refused the connection: too many sessions (at most " +
                                          std::to_string(options.maxSessions) + " at once)"}));
    asio::post(refusal->Executor(), [refusal, frame, linger] { refusal->Start(frame, linger); });
}

void ServerCore::Forget(Session* session) {
    std::lock_guard lock(mutex);
    sessions.erase(session);
}

void ServerCore::Forget(Refusal* refusal) {
    std::lock_guard lock(mutex);
    refusals.erase(refusal);
}

void ServerCore::CloseEverything() {
    std::vector<std::shared_ptr<Session>> open;
    std::vector<std::shared_ptr<Refusal>> refusing;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        for (auto& [key, weak] : sessions) {
            if (auto session = weak.lock()) {
                open.push_back(std::move(session));
            }
        }
        for (auto& [key, weak] : refusals) {
            if (auto refusal = weak.lock()) {
                refusing.push_back(std::move(refusal));
            }
        }
    }
    asio::error_code ignored;
    acceptor.close(ignored);
    signals.cancel(ignored);
    acceptRetry.cancel();
    for (auto& session : open) {
        session->Close();
    }
    for (auto& refusal : refusing) {
        refusal->Close();
    }
    for (Workers* workers : {&serving, &background}) {
        workers->work.reset();
        workers->io.stop();
    }
}

void ServerCore::StartThread(Workers& workers, bool spare) {
    // Spares that ended are joined here, so they do not pile up.
    for (auto ended : workers.finished) {
        ended->join();
        workers.threads.erase(ended);
    }
    workers.finished.clear();
    workers.running.fetch_add(1, std::memory_order_relaxed);
    workers.threads.emplace_back();
    const auto self = std::prev(workers.threads.end());
    *self = std::thread(
        [core = shared_from_this(), &workers, spare, self] { core->Serve(workers, spare, self); });
}

void ServerCore::Serve(Workers& workers, bool spare, std::list<std::thread>::iterator self) {
    pthread_setname_np(pthread_self(), workers.background ? "rpc-background" : "rpc-serve");
    if (workers.background) {
        // Lowering one's own priority needs no privilege (on Linux it is the
        // calling thread's alone); should it fail, the calls still run, only
        // without giving way.
        setpriority(PRIO_PROCESS, 0, kBackgroundNice);
    }
    // Leaves with workers.mutex held: a spare is joined only once it is done.
    auto leave = [&workers] {
        if (workers.running.fetch_sub(1, std::memory_order_relaxed) == 1) {
            workers.allStopped.notify_all();
        }
    };
    if (!spare) {
        workers.io.run();
        std::lock_guard lock(workers.mutex);
        leave();
        return;
    }
    for (;;) {
        if (workers.io.run_one_for(kSpareThreadIdle) > 0) {
            continue;
        }
        std::lock_guard lock(workers.mutex);
        if (workers.io.stopped() ||
            workers.running.load() - workers.inCalls.load() > workers.base) {
            workers.finished.push_back(self);
            leave();
            return;
        }
    }
}

void ServerCore::EnterCall(Workers& workers) {
    const int busy = workers.inCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (busy < workers.running.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard lock(workers.mutex);
    const auto most = workers.base + int(options.maxSessions);
    if (workers.running.load() > workers.inCalls.load() || workers.running.load() >= most ||
        workers.io.stopped()) {
        return;
    }
    StartThread(workers, true);
}

void ServerCore::JoinThreads() {
    // The lists change only under their locks while threads serve, so each
    // is taken once every one of its threads has stopped serving.
    for (Workers* workers : {&serving, &background}) {
        std::list<std::thread> all;
        {
            std::unique_lock lock(workers->mutex);
            workers->allStopped.wait(lock, [workers] { return workers->running.load() == 0; });
            all.swap(workers->threads);
            workers->finished.clear();
        }
        for (std::thread& thread : all) {
            thread.join();
        }
    }
}

void ServerCore::Log(const std::string& line) {
    if (!options.log) {
        return;
    }
    std::lock_guard lock(logMutex);
    options.log(line);
}

void ServerCore::Log(LogKind kind, const std::string& line) {
    if (!options.log) {
        return;
    }
    std::lock_guard lock(logMutex);
    Pace& p = pace[std::size_t(kind)];
    const auto now = Clock::now();
    if (now - p.second >= std::chrono::seconds(1)) {
        p.second = now;
        p.lines = 0;
    }
    if (p.lines == kLinesPerSecond) {
        ++p.heldBack;
        return;
    }
    ++p.lines;
    options.log(p.heldBack == 0
                    ? line
                    : line + " (and " + std::to_string(p.heldBack) + " more like it before)");
    p.heldBack = 0;
}

RpcServer::RpcServer(ServerOptions options)
    : impl_(std::make_shared<ServerCore>(std::move(options))) {}

RpcServer::~RpcServer() {
    Stop();
}

void RpcServer::Host(std::string progId, OleClassFactory factory,
                     std::vector<std::string> background) {
    impl_->classes[std::move(progId)] = {std::move(factory),
                                         {background.begin(), background.end()}};
}

void RpcServer::StopOnSignals() {
    impl_->signals.add(SIGTERM);
    impl_->signals.add(SIGINT);
    impl_->signals.async_wait([impl = impl_.get()](asio::error_code error, int) {
        if (!error) {
            impl->CloseEverything();
        }
    });
}

void RpcServer::Start() {
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(impl_->options.address),
                                     impl_->options.port);
        impl_->acceptor.open(endpoint.protocol());
        impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
        impl_->acceptor.bind(endpoint);
        impl_->acceptor.listen();
        impl_->port = impl_->acceptor.local_endpoint().port();
    } catch (const std::system_error& error) {
        throw EInOutError("Cannot listen on " + impl_->options.address + ":" +
                          std::to_string(impl_->options.port) + ": " + error.code().message());
    }
    asio::post(impl_->control, [impl = impl_] { impl->Accept(); });
    {
        std::lock_guard lock(impl_->serving.mutex);
        impl_->serving.base = std::max(1, impl_->options.threads);
        for (int i = 0; i < impl_->serving.base; ++i) {
            impl_->StartThread(impl_->serving, false);
        }
    }
    // One background thread waits for work; more start as calls keep them busy.
    std::lock_guard lock(impl_->background.mutex);
    impl_->StartThread(impl_->background, false);
}

std::uint16_t RpcServer::Port() const {
    return impl_->port;
}

void RpcServer::Shutdown() {
    asio::post(impl_->control, [impl = impl_.get()] { impl->CloseEverything(); });
}

void RpcServer::Wait() {
    impl_->JoinThreads();
}

void RpcServer::Stop() {
    {
        std::lock_guard lock(impl_->serving.mutex);
        if (!impl_->serving.threads.empty()) {
            Shutdown();
        }
    }
    Wait();
    // CloseEverything may not have run (never started, or stopped by a signal
    // before the sessions were all closed); it is safe to run twice. Then the
    // handlers still queued run here, on this thread, so the sessions they
    // hold let go of the server: the closes, the waits they end (some of
    // which go on on the background threads), the background calls not
    // begun (which run no more). Either loop may queue work for the other.
    impl_->CloseEverything();
    std::size_t ran = 0;
    do {
        ran = 0;
        for (Workers* workers : {&impl_->serving, &impl_->background}) {
            workers->io.restart();
            ran += workers->io.poll();
        }
    } while (ran > 0);
}

std::size_t RpcServer::SessionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sessions.size();
}

} // namespace kvc::remote
