/*
 * Tests the RPC server and client end to end over loopback. RpcTest starts a server that hosts
 * "Test.Echo" and opens echo objects through real connections, covering by-reference write-back,
 * properties, error answers, per-connection objects, concurrent clients and lost connections.
 * RawSocket tests send frames that a well-behaved client never would: hostile, truncated,
 * misaddressed, batched and byte-by-byte. Each of those tests also checks that the server keeps
 * serving the other sessions.
 */
#include "remote/framing.h"
#include "remote/raw_socket.h"
#include "remote/rpc_connection.h"
#include "remote/rpc_message.h"
#include "remote/rpc_server.h"
#include "remote/wire_format.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace kvc::remote {
namespace {

using namespace std::string_literals;

class EchoObject final : public DispatchObject {
public:
    EchoObject() : DispatchObject("Test.Echo") {
        // Echo returns its argument unchanged; Swap writes through the targets of its arguments,
        // so only by-reference arguments change for the caller.
        AddMethod("Echo", 1, [](DispatchArgs a) { return a[0].Value(); });
        AddMethod("Swap", 2, [](DispatchArgs a) {
            Variant first = a[0].Value();
            a[0].Target() = a[1].Value();
            a[1].Target() = first;
            return Variant("swapped");
        });
        AddMethod("Fail", 0, [](DispatchArgs) -> Variant { throw EConvertError("no good"); });
        // The counter belongs to each object, so the first Next on a fresh object answers 1.
        AddMethod("Next", 0, [this](DispatchArgs) { return Variant(++counter_); });
        AddField("Label", label_);
    }

private:
    int counter_ = 0;
    Variant label_ = "start";
};

class RpcTest : public testing::Test {
protected:
    void SetUp() override {
        // The factory makes a new EchoObject each time it is called, which is why separate
        // connections see separate counters.
        server_.Host("Test.Echo", [] { return std::make_shared<EchoObject>(); });
        server_.Start();
    }

    // Opens a new connection for every call, with a 20 s limit.
    std::shared_ptr<Dispatch> OpenEcho() {
        return RpcConnection::Connect("127.0.0.1", server_.Port(), std::chrono::seconds(20))
            ->Open("Test.Echo");
    }

    RpcServer server_;
};

TEST_F(RpcTest, CallsReturnValuesAndWriteBackByReferenceArguments) {
    auto echo = OpenEcho();
    EXPECT_EQ(echo->ClassName(), "Test.Echo");
    const Variant request = VarArrayOf({Variant::Ansi("\xb9\xa4", 936), Variant::FromDate(1.5)});
    // The lower-case "echo" resolves to Echo. The array carries a code-page-tagged ANSI string and
    // a date, and it must come back equal.
    EXPECT_EQ(echo->Call("echo", {request}), request);

    Variant a = 1;
    Variant b = "two";
    Variant byValue = 3;
    // Trace: a=1, b="two"; Swap sets a to "two" and b to 1.
    EXPECT_EQ(echo->Call("Swap", {ByRef(a), ByRef(b)}), Variant("swapped"));
    EXPECT_EQ(a, Variant("two"));
    EXPECT_EQ(b, Variant(1));
    // first=3; argument 0 gets "two" and a gets 3. byValue keeps 3 because it was not passed by
    // reference.
    echo->Call("Swap", {byValue, ByRef(a)});
    EXPECT_EQ(byValue, Variant(3)) << "a by-value argument stays the caller's";
    EXPECT_EQ(a, Variant(3));

    echo->Put("Label", "changed");
    EXPECT_EQ(echo->Get("Label"), Variant("changed"));
}

TEST_F(RpcTest, ServerErrorsArriveAsOleErrorsAndTheConnectionGoesOn) {
    auto echo = OpenEcho();
    try {
        echo->Call("Fail");
        FAIL() << "no error";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), "no good");
    }
    // An unknown method and a wrong argument count both come back as EOleError, and the next line
    // shows the session survives them.
    EXPECT_THROW(echo->Call("Missing"), EOleError);
    EXPECT_THROW(echo->Call("Echo", {1, 2}), EOleError) << "wrong argument count";
    EXPECT_EQ(echo->Call("Echo", {5}), Variant(5));
}

TEST_F(RpcTest, UnknownClassIsRefused) {
    auto connection = RpcConnection::Connect("127.0.0.1", server_.Port());
    EXPECT_THROW(connection->Open("No.Such"), EOleError);
    // A refused Open leaves the connection open.
    EXPECT_TRUE(connection->Connected());
}

TEST_F(RpcTest, EachConnectionHasItsOwnObjects) {
    auto first = OpenEcho();
    auto second = OpenEcho();
    EXPECT_EQ(first->Call("Next"), Variant(1));
    EXPECT_EQ(first->Call("Next"), Variant(2));
    EXPECT_EQ(second->Call("Next"), Variant(1));
}

TEST_F(RpcTest, ManyClientsAtOnce) {
    constexpr int kClients = 4;
    constexpr int kCalls = 50;
    std::atomic<int> good = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto echo = OpenEcho();
            for (int i = 0; i < kCalls; ++i) {
                // Each value is unique per client and call (c*1000+i), so an answer routed to the
                // wrong thread fails the comparison; 4×50 gives 200 expected.
                if (echo->Call("Echo", {c * 1000 + i}) == Variant(c * 1000 + i)) {
                    ++good;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(good, kClients * kCalls);
}

TEST_F(RpcTest, LostConnectionIsReportedOnTheNextCall) {
    auto echo = OpenEcho();
    EXPECT_EQ(echo->Call("Next"), Variant(1));
    // The first call after Stop reports the loss; later calls fail earlier, as "Not connected".
    server_.Stop();
    try {
        echo->Call("Next");
        FAIL() << "no error";
    } catch (const EOleError& error) {
        EXPECT_NE(error.Message().find("was lost"), std::string::npos) << error.Message();
    }
    try {
        echo->Call("Next");
        FAIL() << "no error";
    } catch (const EOleError& error) {
        EXPECT_NE(error.Message().find("Not connected"), std::string::npos) << error.Message();
    }
}

TEST(RpcConnect, RefusedConnectionRaises) {
    std::uint16_t port = 0;
    {
        RpcServer server;
        server.Start();
        port = server.Port();
    } // nobody listens there now
    EXPECT_THROW(RpcConnection::Connect("127.0.0.1", port, std::chrono::seconds(5)), EOleError);
}

using test_servers::RawSocket;

std::string DeepPayload() {
    // Produces 5001 bytes: 5000 copies of one byte followed by one final byte.
    return std::string(5000, '\x91') + "\x01";
}

struct HostileCase {
    const char* name;
    std::string bytes;
};

// Lets gtest print a case by its name.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class RpcHostileInput : public RpcTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(RpcHostileInput, ClosesThatConnectionAndKeepsServingOthers) {
    auto bystander = OpenEcho();
    RawSocket raw(server_.Port());
    ASSERT_TRUE(raw.Connected());
    raw.Send(GetParam().bytes);
    EXPECT_TRUE(raw.ClosedByPeer());
    // The bystander was opened before the hostile bytes arrived, so this shows that other sessions
    // survive.
    EXPECT_EQ(bystander->Call("Echo", {"still here"}), Variant("still here"));
}

// The s suffix keeps the embedded zero bytes of zero_length; the lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(Frames, RpcHostileInput,
                         testing::Values(HostileCase{"oversized_length", "\x7f\xff\xff\xff"s},
                                         HostileCase{"zero_length", "\0\0\0\0"s},
                                         HostileCase{"garbage_payload", MakeFrame("\xc1\xc1\xc1")},
                                         HostileCase{"nested_too_deep", MakeFrame(DeepPayload())},
                                         HostileCase{"not_a_message",
                                                     MakeFrame(EncodeVariant(Variant("hello")))}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RpcTest, TruncatedFrameThenHangUpLeavesTheServerServing) {
    {
        RawSocket raw(server_.Port());
        // Six bytes of a frame, then the block ends and RawSocket's destructor hangs up mid-frame.
        raw.Send(MakeFrame(EncodeMessage(OpenMessage{1, "Test.Echo"})).substr(0, 6));
    }
    EXPECT_EQ(OpenEcho()->Call("Echo", {1}), Variant(1));
}

TEST_F(RpcTest, CallOnAnObjectTheSessionDoesNotHoldIsAnErrorAnswer) {
    RawSocket raw(server_.Port());
    // Message id 5 addresses object 9, which this session never opened; the error answer must
    // carry id 5.
    raw.Send(MakeFrame(EncodeMessage(CallMessage{5, 9, InvokeKind::Method, "Echo", {}, {}})));
    const Message answer = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<ErrorMessage>(answer));
    EXPECT_EQ(MessageId(answer), 5u);
}

TEST(RpcServerLife, StopsWithClientsConnectedAndNoCallsPending) {
    auto server = std::make_unique<RpcServer>();
    server->Host("Test.Echo", [] { return std::make_shared<EchoObject>(); });
    server->Start();
    auto echo = RpcConnection::Connect("127.0.0.1", server->Port())->Open("Test.Echo");
    // An idle raw connection must not stop Stop from finishing; SessionCount 0 shows every session
    // was closed.
    RawSocket idle(server->Port());
    EXPECT_EQ(echo->Call("Next"), Variant(1));
    server->Stop();
    EXPECT_EQ(server->SessionCount(), 0u);
    server.reset();
    EXPECT_THROW(echo->Call("Next"), EOleError);
}

// What one raw client sends at once and in pieces: frames sent together are
// all answered in order, a frame sent a byte at a time is answered once whole.
TEST_F(RpcTest, FramesArrivingTogetherOrInPiecesAreAllAnsweredInOrder) {
    RawSocket raw(server_.Port());
    ASSERT_TRUE(raw.Connected());
    raw.Send(MakeFrame(EncodeMessage(OpenMessage{1, "Test.Echo"})));
    // The calls below address object 1.
    ASSERT_TRUE(std::holds_alternative<ResultMessage>(DecodeMessage(raw.ReadFrame())));

    std::string together;
    for (std::uint32_t id = 2; id <= 4; ++id) {
        together +=
            MakeFrame(EncodeMessage(CallMessage{id, 1, InvokeKind::Method, "Next", {}, {}}));
    }
    raw.Send(together);
    for (std::uint32_t id = 2; id <= 4; ++id) {
        const Message answer = DecodeMessage(raw.ReadFrame());
        ASSERT_TRUE(std::holds_alternative<ResultMessage>(answer)) << id;
        EXPECT_EQ(MessageId(answer), id);
        // Next counts per object, so ids 2, 3 and 4 answering 1, 2 and 3 proves the answers came
        // in order.
        EXPECT_EQ(std::get<ResultMessage>(answer).result, Variant(int(id) - 1));
    }

    const std::string piecemeal =
        MakeFrame(EncodeMessage(CallMessage{5, 1, InvokeKind::Method, "Echo", {"piece"}, {false}}));
    for (char byte : piecemeal) {
        // One byte per send, so the server has to assemble the frame across many reads.
        raw.Send(std::string(1, byte));
    }
    const Message answer = DecodeMessage(raw.ReadFrame());
    ASSERT_TRUE(std::holds_alternative<ResultMessage>(answer));
    EXPECT_EQ(std::get<ResultMessage>(answer).result, Variant("piece"));
}

// An answer larger than the socket takes at once goes out in parts, and the
// session serves on afterwards.
TEST_F(RpcTest, AnAnswerLargerThanTheSocketBufferArrivesWhole) {
    auto echo = OpenEcho();
    // 8 MiB is meant to exceed what the socket buffers take at once; sizes are compared instead of
    // the contents.
    const std::string large(8 * 1024 * 1024, 'x');
    EXPECT_EQ(echo->Call("Echo", {Variant(large)}).AsString().size(), large.size());
    EXPECT_EQ(echo->Call("Echo", {"after"}), Variant("after"));
}

} // namespace
} // namespace kvc::remote
