// What keeps a few clients from taking the server away from the others: time
// limits on requests, answers and idle sessions, the session cap and its
// refusal, the listener when descriptors run out, the memory a request may
// take decoded, and calls that wait without holding up other sessions.
// Time limits are set short for the test and waited for through the server's
// log, never by sleeping.
#include "remote/framing.h"
#include "remote/raw_socket.h"
#include "remote/rpc_connection.h"
#include "remote/rpc_message.h"
#include "remote/rpc_server.h"
#include "remote/wire_format.h"
#include "runtime/exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace kvc::remote {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test_servers::RawSocket;
using testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// The server's log lines as they come, each with the moment it came.
class LogLines {
public:
    std::function<void(const std::string&)> Sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({Clock::now(), line});
            changed_.notify_all();
        };
    }
    struct Line {
        Clock::time_point at;
        std::string text;
    };
    std::size_t Count(const std::string& part) {
        std::lock_guard lock(mutex_);
        return std::size_t(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.text.find(part) != std::string::npos;
        }));
    }
    // The first count lines holding part; fails the test when they do not
    // come within 20 s (a bound for a broken server, not a wait for a race).
    std::vector<Line> WaitFor(const std::string& part, std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        std::vector<Line> found;
        const bool came = changed_.wait_for(lock, 20s, [&] {
            found.clear();
            for (const Line& line : lines_) {
                if (line.text.find(part) != std::string::npos) {
                    found.push_back(line);
                }
            }
            return found.size() >= count;
        });
        EXPECT_TRUE(came) << "no log line with '" << part << "'";
        found.resize(std::min(found.size(), count));
        return found;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
};

// A call that waits until the test lets it go, holding its arguments.
class Gate {
public:
    void Enter() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilEntered(int count = 1) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, 20s, [&] { return entered_ >= count; }));
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // A call through the gate on a thread of its own; the gate opens and the
    // call ends when the object goes, however the test left.
    class Held {
    public:
        Held(Gate& gate, std::function<void()> call) : gate_(gate), thread_(std::move(call)) {
            gate_.WaitUntilEntered();
        }
        ~Held() {
            gate_.Open();
            thread_.join();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        Gate& gate_;
        std::thread thread_;
    };

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

class TestObject final : public DispatchObject {
public:
    explicit TestObject(Gate& gate, const char* className = "Test.Limits")
        : DispatchObject(className), serial_(++made_) {
        AddMethod("Echo", 1, [](DispatchArgs a) { return a[0].Value(); });
        AddMethod("Next", 0, [this](DispatchArgs) { return Variant(++counter_); });
        // Objects made so far in the process when this one was.
        AddMethod("Serial", 0, [this](DispatchArgs) { return Variant(serial_); });
        AddMethod("Class", 0, [this](DispatchArgs) { return Variant(ClassName()); });
        AddMethod("Hold", 1, [&gate](DispatchArgs a) {
            gate.Enter();
            return Variant(int(a[0].Value().AsString().size()));
        });
        // The nice value of the thread the call runs on; the test's classes
        // host the one as a background call, the other never.
        for (const char* name : {"Niceness", "OrdinaryNiceness"}) {
            AddMethod(name, 0, [](DispatchArgs) {
                errno = 0;
                return Variant(getpriority(PRIO_PROCESS, 0));
            });
        }
    }

private:
    static inline std::atomic<int> made_ = 0;
    int serial_;
    int counter_ = 0;
};

// The server's limits are short; each test loosens what it does not test.
class ServerLimitsTest : public testing::Test {
protected:
    ServerLimitsTest() {
        options_.readTimeout = 1h;
        options_.writeTimeout = 1h;
        options_.idleTimeout = 1h;
        options_.log = log_.Sink();
    }
    ~ServerLimitsTest() override {
        gate_.Open();
        if (server_) {
            server_->Stop();
        }
    }

    RpcServer& Serve() {
        server_ = std::make_unique<RpcServer>(options_);
        server_->Host("Test.Limits", [this] { return std::make_shared<TestObject>(gate_); });
        server_->Host("Test.Other",
                      [this] { return std::make_shared<TestObject>(gate_, "Test.Other"); });
        server_->Host("Test.Background",
                      [this] { return std::make_shared<TestObject>(gate_, "Test.Background"); },
                      {"hold", "Echo", "Niceness"});
        server_->Start();
        return *server_;
    }
    std::uint16_t Port() const { return server_->Port(); }
    std::shared_ptr<Dispatch> Open(const char* progId = "Test.Limits") {
        return RpcConnection::Connect("127.0.0.1", Port(), 20s, 20s)->Open(progId);
    }
    std::string OpenFrame(const char* progId = "Test.Limits") const {
        return MakeFrame(EncodeMessage(OpenMessage{1, progId}));
    }
    static std::string CallFrame(std::uint32_t id, const char* name, std::vector<Variant> args) {
        std::vector<bool> byRef(args.size(), false);
        return MakeFrame(
            EncodeMessage(CallMessage{id, 1, InvokeKind::Method, name, std::move(args), byRef}));
    }

    ServerOptions options_;
    LogLines log_;
    Gate gate_;
    std::unique_ptr<RpcServer> server_;
};

// --- Time limits ---

struct HalfSentCase {
    const char* name;
    std::size_t whole; // requests sent whole first
    std::size_t part;  // bytes of the next one
};

void PrintTo(const HalfSentCase& c, std::ostream* os) {
    *os << c.name;
}

class HalfSentFrame : public ServerLimitsTest, public testing::WithParamInterface<HalfSentCase> {};

TEST_P(HalfSentFrame, IsClosedAfterTheReadTimeWhileAnIdleSessionStays) {
    options_.readTimeout = 50ms;
    Serve();
    auto bystander = Open();
    EXPECT_EQ(bystander->Call("Next"), Variant(1));

    const HalfSentCase& c = GetParam();
    const std::string open = OpenFrame();
    RawSocket raw(Port());
    std::string bytes;
    for (std::size_t i = 0; i < c.whole; ++i) {
        bytes += open;
    }
    raw.Send(bytes + open.substr(0, c.part));
    for (std::size_t i = 0; i < c.whole; ++i) {
        EXPECT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(raw.ReadFrame())));
    }
    EXPECT_TRUE(raw.ClosedByPeer());
    EXPECT_THAT(log_.WaitFor("a request begun 50 ms ago is incomplete")[0].text,
                HasSubstr("(" + std::to_string(c.part) + " bytes received)"));
    EXPECT_EQ(bystander->Call("Next"), Variant(2)) << "the same session, idle all along";
}

INSTANTIATE_TEST_SUITE_P(Frames, HalfSentFrame,
                         testing::Values(HalfSentCase{"a_header_alone", 0, 4},
                                         HalfSentCase{"a_header_and_part_of_the_body", 0, 9},
                                         HalfSentCase{"a_whole_request_then_half_the_next", 1, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerLimitsTest, AnIdleSessionIsToldAndClosedAfterTheIdleTime) {
    options_.idleTimeout = 50ms;
    Serve();
    RawSocket raw(Port());
    const Message close = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<CloseMessage>(close));
    EXPECT_EQ(std::get<CloseMessage>(close).reason, CloseReason::Idle);
    EXPECT_EQ(std::get<CloseMessage>(close).message,
              "closed the session after 50 ms without a request");
    EXPECT_TRUE(raw.ClosedByPeer());
    EXPECT_THAT(log_.WaitFor("no request for 50 ms")[0].text, HasSubstr("closed the session of"));
}

// The client connects again and opens its objects afresh, in their order so
// that each keeps its id: the call (or open) was never read by the old
// session, so it is sent once, to the new one. Each step waits for a close
// after the last call; a close the test did not wait for changes nothing it
// checks (an object made again is a new one either way).
TEST_F(ServerLimitsTest, ACallOnASessionClosedForIdlenessGoesToANewSession) {
    options_.idleTimeout = 50ms;
    Serve();
    const std::string idle = "no request for 50 ms";
    auto connection = RpcConnection::Connect("127.0.0.1", Port(), 20s, 20s);
    auto first = connection->Open("Test.Limits");
    const int made = first->Call("Serial").AsInteger();
    log_.WaitFor(idle, log_.Count(idle) + 1);

    auto second = connection->Open("Test.Other");
    const int again = first->Call("Serial").AsInteger();
    EXPECT_GT(again, made) << "a new object";
    EXPECT_EQ(first->Call("Class"), Variant("Test.Limits"));
    EXPECT_EQ(second->Call("Class"), Variant("Test.Other"));
    log_.WaitFor(idle, log_.Count(idle) + 1);

    EXPECT_EQ(second->Call("Class"), Variant("Test.Other")) << "both made again";
    EXPECT_GT(first->Call("Serial").AsInteger(), again);
    EXPECT_TRUE(connection->Connected());
}

TEST_F(ServerLimitsTest, AnAnswerTheClientDoesNotTakeIsDroppedAfterTheWriteTime) {
    options_.writeTimeout = 50ms;
    Serve();
    auto bystander = Open();
    RawSocket raw(Port(), RawSocket::Deferred{});
    raw.ReceiveLittle();
    raw.Connect();
    raw.Send(OpenFrame());
    ASSERT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(raw.ReadFrame())));
    raw.Send(CallFrame(2, "Echo", {Variant(std::string(8 << 20, 'x'))}));
    EXPECT_THAT(log_.WaitFor("not taken within 50 ms")[0].text, HasSubstr("bytes"));
    EXPECT_TRUE(raw.ReadFrame().empty()) << "the answer never arrives whole";
    EXPECT_EQ(bystander->Call("Next"), Variant(1));
}

// --- The session cap ---

TEST_F(ServerLimitsTest, AClientOverTheSessionCapIsToldWhy) {
    options_.maxSessions = 2;
    Serve();
    auto first = Open();
    auto second = Open();

    RawSocket raw(Port());
    const Message refusal = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<CloseMessage>(refusal));
    EXPECT_EQ(std::get<CloseMessage>(refusal).reason, CloseReason::TooManySessions);
    EXPECT_TRUE(raw.ClosedByPeer());

    auto third = RpcConnection::Connect("127.0.0.1", Port(), 20s, 20s);
    const std::string expected = "The server at 127.0.0.1:" + std::to_string(Port()) +
                                 " refused the connection: too many sessions (at most 2 at once)";
    try {
        third->Open("Test.Limits");
        FAIL() << "no refusal";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), expected);
    }
    EXPECT_FALSE(third->Connected());
    EXPECT_THAT(log_.WaitFor("refused a connection from 127.0.0.1:")[0].text,
                HasSubstr("2 sessions are open"));
    EXPECT_EQ(first->Call("Next"), Variant(1));
    EXPECT_EQ(second->Call("Next"), Variant(1));
}

// --- Descriptors ---

// Soft descriptor limit of this process lowered to the descriptors open now,
// so that the next one cannot be had; put back when the object goes.
class DescriptorShortage {
public:
    DescriptorShortage() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(lowestFree);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        EXPECT_EQ(dup(0), -1) << "no descriptor left";
    }
    ~DescriptorShortage() { End(); }
    DescriptorShortage(const DescriptorShortage&) = delete;
    DescriptorShortage& operator=(const DescriptorShortage&) = delete;
    void End() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(ServerLimitsTest, OutOfDescriptorsTheListenerWaitsLongerEachTimeInsteadOfSpinning) {
    options_.acceptRetryDelay = 20ms;
    Serve();
    auto bystander = Open();
    RawSocket waiting(Port(), RawSocket::Deferred{});
    {
        DescriptorShortage shortage;
        waiting.Connect(); // in the listener's backlog: accepting it needs a descriptor
        const auto failures = log_.WaitFor("cannot accept a connection", 4);
        EXPECT_EQ(bystander->Call("Next"), Variant(1)) << "sessions go on meanwhile";
        shortage.End();
        ASSERT_EQ(failures.size(), 4u);
        auto delay = options_.acceptRetryDelay;
        for (std::size_t i = 0; i < failures.size(); ++i) {
            EXPECT_THAT(failures[i].text,
                        HasSubstr("attempt " + std::to_string(i + 1) + "; trying again in " +
                                  std::to_string(delay.count()) + " ms"));
            if (i > 0) {
                // The wait begins after the line is logged: timers never fire early.
                EXPECT_GE(failures[i].at - failures[i - 1].at, delay / 2);
            }
            delay *= 2;
        }
    }
    log_.WaitFor("accepting connections again after");
    ASSERT_TRUE(waiting.Connected());
    waiting.Send(OpenFrame());
    EXPECT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(waiting.ReadFrame())));
}

// --- Memory of decoded requests ---

// [0, 5, 1, 0, "Echo", [count empty arrays], []]: a call whose arguments take
// about 130 bytes each decoded for one byte on the wire.
std::string EmptyArraysCall(std::uint32_t count) {
    std::string payload = "\x97\x00\x05\x01\x00\xa4"
                          "Echo\xdd"s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        payload.push_back(char((count >> shift) & 0xff));
    }
    payload.append(count, '\x90');
    payload.push_back('\x90');
    return payload;
}

// Each case with the class hosted for ordinary calls and with the one whose
// calls (Echo and Hold among them) run on the background threads.
class EitherThreads : public ServerLimitsTest, public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Classes, EitherThreads, testing::Values("Test.Limits", "Test.Background"),
                         [](const auto& info) {
                             return std::string(info.param).substr(5) + "Calls";
                         });

TEST_P(EitherThreads, ARequestTooLargeToDecodeIsAnsweredAndTheSessionGoesOn) {
    Serve();
    RawSocket raw(Port());
    raw.Send(OpenFrame(GetParam()));
    ASSERT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(raw.ReadFrame())));
    raw.Send(MakeFrame(EmptyArraysCall(std::uint32_t(kMaxFrameSize - 16))));
    const Message refusal = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<ErrorMessage>(refusal));
    EXPECT_EQ(MessageId(refusal), 5u);
    EXPECT_THAT(std::get<ErrorMessage>(refusal).message,
                HasSubstr("too large to decode: it would take more than 129 MiB"));
    raw.Send(CallFrame(6, "Next", {}));
    EXPECT_EQ(std::get<ResultMessage>(DecodeMessage(raw.ReadFrame())).result, Variant(1));
    log_.WaitFor("refused a request of 16777216 bytes");
}

// After a call, wherever it ran, the session waits for the next request
// within the idle time.
TEST_P(EitherThreads, ASessionIdleAfterACallIsToldAndClosedAfterTheIdleTime) {
    options_.idleTimeout = 300ms;
    Serve();
    RawSocket raw(Port());
    raw.Send(OpenFrame(GetParam()));
    ASSERT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(raw.ReadFrame())));
    raw.Send(CallFrame(2, "Echo", {"x"}));
    EXPECT_EQ(std::get<ResultMessage>(DecodeMessage(raw.ReadFrame())).result, Variant("x"));
    const Message close = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<CloseMessage>(close));
    EXPECT_EQ(std::get<CloseMessage>(close).reason, CloseReason::Idle);
    EXPECT_TRUE(raw.ClosedByPeer());
    log_.WaitFor("no request for 300 ms");
}

TEST_P(EitherThreads, RequestsInFlightShareTheServersDecodingMemory) {
    options_.decodeMemory = 4 << 20;
    Serve();
    const Variant threeMiB(std::string(3 << 20, 'x'));
    auto holder = Open(GetParam());
    auto other = Open(GetParam());
    {
        Gate::Held holding(gate_,
                           [&] { EXPECT_EQ(holder->Call("Hold", {threeMiB}), Variant(3 << 20)); });
        try {
            other->Call("Echo", {threeMiB});
            ADD_FAILURE() << "no refusal";
        } catch (const EOleError& error) {
            EXPECT_THAT(error.Message(), HasSubstr("The server is short of memory for requests"));
        }
        EXPECT_EQ(other->Call("Next"), Variant(1)) << "a small request still fits";
    }
    EXPECT_EQ(other->Call("Echo", {threeMiB}), threeMiB) << "the memory came back";
}

// --- Calls that wait ---

TEST_F(ServerLimitsTest, ACallThatWaitsHoldsUpNoOtherSession) {
    options_.threads = 1;
    Serve();
    auto holder = Open();
    auto other = RpcConnection::Connect("127.0.0.1", Port(), 20s, 5s)->Open("Test.Limits");
    Gate::Held holding(gate_, [&] { holder->Call("Hold", {"a"}); });
    EXPECT_EQ(other->Call("Echo", {"served"}), Variant("served"));
    EXPECT_EQ(other->Call("Next"), Variant(1));
}

// Background calls wait without holding up anything: those of other
// sessions start threads of their own, and the ordinary calls are served
// beside them.
TEST_F(ServerLimitsTest, BackgroundCallsThatWaitHoldUpNoOtherCall) {
    options_.threads = 1;
    Serve();
    auto first = Open("Test.Background");
    auto second = Open("Test.Background");
    auto third = Open("Test.Background");
    Gate::Held holdingFirst(gate_, [&] { first->Call("Hold", {"a"}); });
    Gate::Held holdingSecond(gate_, [&] { second->Call("HOLD", {"b"}); });
    gate_.WaitUntilEntered(2);
    EXPECT_EQ(third->Call("Echo", {"in the background"}), Variant("in the background"));
    EXPECT_EQ(third->Call("Next"), Variant(1));
    EXPECT_EQ(Open()->Call("Echo", {"ordinary"}), Variant("ordinary"));
}

// The background threads give way to the others, which run as ever.
TEST_F(ServerLimitsTest, BackgroundCallsRunAtALowerPriority) {
    Serve();
    errno = 0;
    const int ordinary = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    ASSERT_LT(ordinary, 10) << "the test runs at a lower priority than the background";
    auto background = Open("Test.Background");
    EXPECT_EQ(background->Call("Niceness"), Variant(10));
    EXPECT_EQ(background->Call("Niceness"), Variant(10)) << "and the thread stays so";
    EXPECT_EQ(background->Call("OrdinaryNiceness"), Variant(ordinary))
        << "read on a background thread after a background call, served as ever";
    EXPECT_EQ(background->Call("Niceness"), Variant(10));
    EXPECT_EQ(Open()->Call("Niceness"), Variant(ordinary));
}

} // namespace
} // namespace kvc::remote
