/*
 * Exercises the socket connection end to end against real RpcServer instances on loopback ports.
 * It covers opening and closing, creating the named server object, losing and reopening the link,
 * refusals, misbehaving servers, bounded call waits, port checks, broker-driven server choice and
 * a form definition that connects when read. The fixture owns one served counter class and one
 * connection. Connection gives that connection the loopback address, the served port, the
 * counter's class name and generous bounds, and each test then overrides single properties.
 * Counter objects count their calls, so an answer of 1 shows a new server object.
 */
#include "remote/framing.h"
#include "remote/misbehaving_servers.h"
#include "remote/object_broker.h"
#include "remote/remote_components.h"
#include "remote/rpc_server.h"
#include "remote/socket_connection.h"
#include "runtime/class_registry.h"
#include "runtime/dispatch.h"
#include "toolkit/forms/dfm_parser.h"
#include "toolkit/forms/form_loader.h"

#include <condition_variable>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace kvc::remote {
namespace {

// The class name that the servers host and the connection asks for; the refusal table and broker
// lookups reuse it.
constexpr const char* kProgId = "Test.Counter";

// Counts its calls, so a test can tell one server object from the next.
class CounterObject final : public DispatchObject {
public:
    explicit CounterObject(std::string where) : DispatchObject(kProgId), where_(std::move(where)) {
        // Pre-increment makes the first call answer 1. The count lives in the object, so it starts
        // over only when a new object is made.
        AddMethod("Next", 0, [this](DispatchArgs) { return Variant(++count_); });
        // Answers the label given at construction, so a test can tell the socket-served factory
        // from an in-process registration.
        AddMethod("Where", 0, [this](DispatchArgs) { return Variant(where_); });
    }

private:
    std::string where_;
    int count_ = 0;
};

// A served counter class on a loopback port, which may be stopped and
// started again on the same port.
class ServedCounter {
public:
    // Port 0 lets Start take whatever port the server gets. maxSessions is kept so every later
    // Start, Restart included, applies the same cap.
    explicit ServedCounter(std::uint16_t port = 0, std::size_t maxSessions = 256)
        : maxSessions_(maxSessions) {
        Start(port);
    }

    void Start(std::uint16_t port) {
        ServerOptions options;
        options.port = port;
        options.maxSessions = maxSessions_;
        // emplace destroys any earlier server before building the new one, so at most one server
        // lives in this holder.
        server_.emplace(options);
        server_->Host(kProgId, [] { return std::make_shared<CounterObject>("socket"); });
        server_->Start();
        // Read after Start so the real port is kept when 0 was asked for; Restart reuses this
        // value.
        port_ = server_->Port();
    }
    // Destroying the server is how it stops; port_ is left alone so Restart can bind the same
    // port.
    void Stop() { server_.reset(); }
    void Restart() { Start(port_); }
    int Port() const { return port_; }

private:
    std::optional<RpcServer> server_;
    std::uint16_t port_ = 0;
    std::size_t maxSessions_;
};

// A port that nothing listens on: one a server had and gave up.
int DeadPort() {
    // Builds a server on a free port, notes the port and stops the server, so a connect to that
    // port then finds no listener.
    ServedCounter gone;
    const int port = gone.Port();
    gone.Stop();
    return port;
}

class SocketConnectionTest : public testing::Test {
protected:
    // Sets every property Open needs on the fixture's single connection and returns it. Each call
    // reapplies them all, undoing earlier overrides. The twenty-second bounds keep ordinary tests
    // clear of timing failures.
    TSocketConnection& Connection(int port) {
        connection_->SetName("MainMidas");
        connection_->SetAddress("127.0.0.1");
        connection_->SetPort(port);
        connection_->SetServerName(kProgId);
        connection_->SetConnectTimeout(std::chrono::seconds(20));
        connection_->SetCallTimeout(std::chrono::seconds(20));
        return *connection_;
    }

    // Calls a method with no arguments through the dispatch interface the variant holds; remote
    // failures surface here as exceptions.
    static Variant Call(const Variant& server, const char* method) {
        return server.AsDispatch()->Call(method);
    }

    // Declared before connection_, so it is destroyed after it, since members are destroyed in
    // reverse order.
    ServedCounter served_;
    TOwned<TSocketConnection> connection_ = MakeUnique<TSocketConnection>();
};

TEST_F(SocketConnectionTest, OpenConnectsAndCreatesTheNamedServerObject) {
    TSocketConnection& connection = Connection(served_.Port());
    EXPECT_FALSE(connection.GetConnected());
    connection.Open();
    EXPECT_TRUE(connection.GetConnected());
    EXPECT_EQ(connection.ConnectedTo(), "127.0.0.1:" + std::to_string(served_.Port()));
    const Variant server = connection.AppServer();
    ASSERT_TRUE(server.IsDispatch());
    EXPECT_EQ(Call(server, "Next"), Variant(1));
    // A second AppServer while open returns the same remote object, shown by the count going on to
    // 2 instead of starting again at 1.
    EXPECT_EQ(Call(connection.AppServer(), "Next"), Variant(2)) << "the same object while open";

    connection.Close();
    EXPECT_FALSE(connection.GetConnected());
    EXPECT_EQ(connection.ConnectedTo(), "");
    // The variant fetched before Close still exists locally, but its link is gone, so calling
    // through it raises instead of reconnecting.
    EXPECT_THROW(Call(server, "Next"), EOleError) << "the old object went with the link";
}

TEST_F(SocketConnectionTest, AppServerOpensAClosedConnection) {
    TSocketConnection& connection = Connection(served_.Port());
    // AppServer on a closed connection opens it first, so the very first call already reaches a
    // new object.
    EXPECT_EQ(Call(connection.AppServer(), "Next"), Variant(1));
    EXPECT_TRUE(connection.GetConnected());
}

TEST_F(SocketConnectionTest, HostServesWhenNoAddressIsGiven) {
    TSocketConnection& connection = Connection(served_.Port());
    connection.SetHost("localhost");
    EXPECT_EQ(connection.GetAddress(), "") << "a host replaces the address";
    connection.Open();
    EXPECT_EQ(Call(connection.AppServer(), "Next"), Variant(1));
    connection.SetAddress("127.0.0.1");
    EXPECT_EQ(connection.GetHost(), "");
    EXPECT_FALSE(connection.GetConnected()) << "a new target closes the link";
}

TEST_F(SocketConnectionTest, ALostLinkFailsTheNextCallClearlyAndCanBeReopened) {
    TSocketConnection& connection = Connection(served_.Port());
    const Variant before = connection.AppServer();
    EXPECT_EQ(Call(before, "Next"), Variant(1));

    // Stopping the server drops the link under a connection still marked open; only the next call
    // finds out.
    served_.Stop();
    try {
        Call(before, "Next");
        FAIL() << "a call over a lost link raises";
    } catch (const EOleError& error) {
        EXPECT_NE(error.Message().find("lost"), std::string::npos) << error.Message();
    }
    // The failed call also marks the connection closed, so a later Open starts from scratch.
    EXPECT_FALSE(connection.GetConnected());
    EXPECT_THROW(connection.Open(), EOleError) << "nothing listens now";
    EXPECT_FALSE(connection.GetConnected());

    // Restart binds the same port, so the connection needs no new settings; the count of 1 shows
    // the server made a new object.
    served_.Restart();
    connection.Open();
    EXPECT_TRUE(connection.GetConnected());
    EXPECT_EQ(Call(connection.AppServer(), "Next"), Variant(1)) << "a new server object";
}

// A parameterised test's name from its case's label, blanks as "_".
template <class Case> std::string NameFromLabel(const testing::TestParamInfo<Case>& info) {
    // For example, the label "no server name" gives the test name no_server_name, since gtest
    // names allow only letters, digits and underscores.
    std::string name = info.param.label;
    for (char& c : name) {
        c = c == ' ' ? '_' : c;
    }
    return name;
}

// One row of the refusal table: the address and server name to set, and a plain fragment the
// raised message must contain.
struct BadSetup {
    const char* label;
    const char* address;
    const char* serverName;
    const char* expected;
};

class SocketConnectionRefusal : public SocketConnectionTest,
                                public testing::WithParamInterface<BadSetup> {};

TEST_P(SocketConnectionRefusal, RaisesAndStaysClosed) {
    const BadSetup& setup = GetParam();
    TSocketConnection& connection = Connection(served_.Port());
    // Only address and server name are overridden, and the port still points at a live server, so
    // each failure comes from the setting under test.
    connection.SetAddress(setup.address);
    connection.SetServerName(setup.serverName);
    try {
        connection.Open();
        FAIL() << setup.label;
    } catch (const EOleError& error) {
        EXPECT_NE(error.Message().find(setup.expected), std::string::npos) << error.Message();
    }
    EXPECT_FALSE(connection.GetConnected());
}

// The third row is a complete setup that names a class the served counter does not host.
INSTANTIATE_TEST_SUITE_P(
    Setups, SocketConnectionRefusal,
    testing::Values(BadSetup{"no server name", "127.0.0.1", "", "must contain a valid ServerName"},
                    BadSetup{"no address", "", kProgId, "has neither an Address nor a Host"},
                    BadSetup{"class not served", "127.0.0.1", "Test.Missing",
                             "does not serve 'Test.Missing'"}),
    NameFromLabel<BadSetup>);

// A server over its session cap says so before it closes the connection, and
// the form's connection raises the server's reason, not a broken link.
TEST_F(SocketConnectionTest, AServerOverItsSessionCapRefusesAndTheConnectionSaysWhy) {
    // A cap of 1 lets the fixture's connection take the only session, so the second connection is
    // over the cap.
    ServedCounter full(0, 1);
    TSocketConnection& holder = Connection(full.Port());
    holder.Open();
    // A separate connection from the fixture's, given only the properties Open needs.
    TOwned<TSocketConnection> refused = MakeUnique<TSocketConnection>();
    refused->SetAddress("127.0.0.1");
    refused->SetPort(full.Port());
    refused->SetServerName(kProgId);
    try {
        refused->Open();
        FAIL() << "no refusal";
    } catch (const EOleError& error) {
        // The whole message is compared, port and cap included, so the wording is fixed exactly.
        EXPECT_EQ(error.Message(), "The server at 127.0.0.1:" + std::to_string(full.Port()) +
                                       " refused the connection: too many sessions (at most 1 "
                                       "at once)");
    }
    EXPECT_FALSE(refused->GetConnected());
    // The refusal leaves the holder's session alone, and its object is still fresh and answers 1.
    EXPECT_EQ(Call(holder.AppServer(), "Next"), Variant(1));
}

TEST_F(SocketConnectionTest, AnInProcessClassIsNotUsedByTheConnection) {
    // The form, not the connection, decides to create a local server object;
    // the connection still needs a server on the socket.
    OleClassRegistration local(kProgId, [] { return std::make_shared<CounterObject>("local"); });
    TSocketConnection& connection = Connection(DeadPort());
    EXPECT_THROW(connection.Open(), EOleError);
    connection.SetPort(served_.Port());
    // Where answers "socket", so the object came over the link from ServedCounter's factory and
    // not from the registration held in local.
    EXPECT_EQ(Call(connection.AppServer(), "Where"), Variant("socket"));
}

// One row of the misbehaviour table. Unlike BadSetup, expected here is a regular expression.
struct Misbehaviour {
    const char* label;
    // Starts the server, gives its port, and keeps it alive while held.
    std::function<std::shared_ptr<void>(int& port)> start;
    const char* expected;
};

class SocketConnectionMisbehaviour : public SocketConnectionTest,
                                     public testing::WithParamInterface<Misbehaviour> {};

// Builds a server of the given type from args and reports its port through the out parameter. It
// returns the server type-erased, so rows with different server types fit one std::function, and
// shared_ptr<void> still destroys it as Server.
template <class Server, class... Args> std::shared_ptr<void> Start(int& port, Args... args) {
    auto server = std::make_shared<Server>(args...);
    port = server->Port();
    return server;
}

// Whatever the server does wrong, Open gives up within its bounds with an
// error that says why, and the connection stays closed.
TEST_P(SocketConnectionMisbehaviour, OpenFailsWithinTheBounds) {
    int port = 0;
    // Held for the whole test, so the misbehaving server stays up until Open has failed.
    const std::shared_ptr<void> server = GetParam().start(port);
    TSocketConnection& connection = Connection(port);
    // Bounds of 100 ms keep each row quick and fix the figure the expected messages quote.
    connection.SetConnectTimeout(std::chrono::milliseconds(100));
    connection.SetCallTimeout(std::chrono::milliseconds(100));
    try {
        connection.Open();
        FAIL() << "Open answered";
    } catch (const EOleError& error) {
        EXPECT_THAT(error.Message(), ::testing::ContainsRegex(GetParam().expected));
    }
    EXPECT_FALSE(connection.GetConnected());
}

// The never-accepting row is anchored to the whole message and fails as a connect; the other rows
// match a fragment saying the link was lost.
INSTANTIATE_TEST_SUITE_P(
    Servers, SocketConnectionMisbehaviour,
    testing::Values(
        Misbehaviour{
            "never accepts",
            [](int& port) { return Start<test_servers::NeverAcceptingServer>(port); },
            "^Cannot connect to the server at 127\\.0\\.0\\.1:[0-9]+: no answer within 100 ms$"},
        Misbehaviour{"never answers",
                     [](int& port) { return Start<test_servers::NeverAnsweringServer>(port); },
                     "was lost: no answer within 100 ms"},
        Misbehaviour{"answers a frame of garbage",
                     [](int& port) {
                         // These bytes go through MakeFrame, unlike the next two rows, which pass
                         // their strings as given.
                         return Start<test_servers::GarbageAnsweringServer>(
                             port, MakeFrame("\xc1\xc1\xc1"));
                     },
                     "was lost"},
        Misbehaviour{"announces an oversized frame",
                     [](int& port) {
                         return Start<test_servers::GarbageAnsweringServer>(
                             port, std::string("\x7f\xff\xff\xff"));
                     },
                     "was lost"},
        Misbehaviour{"answers text",
                     [](int& port) {
                         return Start<test_servers::GarbageAnsweringServer>(
                             port, std::string("HTTP/1.0 400\r\n\r\n"));
                     },
                     "was lost"}),
    NameFromLabel<Misbehaviour>);

// A server that takes a call and never answers it: the call fails within the
// call bound and the link counts as lost.
// Answers "Wait" only once the test opens the gate.
class Gate {
public:
    // Blocks until Open has run. The predicate also covers wakeups without a notify and an Open
    // that came before Wait.
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            // The flag is set under the lock and the notify comes after the lock is released, so
            // any waiter that wakes sees open_ true.
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class GatedObject final : public DispatchObject {
public:
    // The lambda holds the gate by reference, so the gate must outlive the object and any call
    // blocked in it.
    explicit GatedObject(Gate& gate) : DispatchObject("Test.Gated") {
        AddMethod("Wait", 0, [&gate](DispatchArgs) {
            gate.Wait();
            return Variant();
        });
    }
};

// A server that takes a call and never answers it: the call fails within the
// call bound and the link counts as lost.
TEST_F(SocketConnectionTest, ACallLeftUnansweredFailsWithinTheCallBound) {
    // Declared before the server, so it is destroyed after it, while a worker may still be blocked
    // on it.
    Gate gate;
    RpcServer gated;
    gated.Host("Test.Gated", [&gate] { return std::make_shared<GatedObject>(gate); });
    gated.Start();
    TSocketConnection& connection = Connection(gated.Port());
    connection.SetServerName("Test.Gated");
    connection.SetCallTimeout(std::chrono::milliseconds(100));
    const Variant server = connection.AppServer();
    try {
        Call(server, "Wait");
        FAIL() << "the call answered";
    } catch (const EOleError& error) {
        EXPECT_NE(error.Message().find("no answer within 100 ms"), std::string::npos)
            << error.Message();
    }
    // The timed-out call also closes the connection, as a lost link does.
    EXPECT_FALSE(connection.GetConnected());
    gate.Open(); // the server's worker may finish and the server stop
}

TEST_F(SocketConnectionTest, PortsOutOfRangeAreRefused) {
    // 65536 is one past the largest TCP port and -1 is below zero; both raise and leave the port
    // Connection set.
    EXPECT_THROW(Connection(served_.Port()).SetPort(65536), EInvalidOperation);
    EXPECT_THROW(connection_->SetPort(-1), EInvalidOperation);
    EXPECT_EQ(connection_->GetPort(), served_.Port());
}

class ObjectBrokerTest : public SocketConnectionTest {
protected:
    // Adds one entry to the broker's server list; only the disabled case passes false for enabled.
    TServerItem* AddServer(const std::string& computer, int port, bool enabled = true) {
        TServerItem* item = broker_->GetServers()->Add();
        item->SetComputerName(computer);
        item->SetPort(port);
        item->SetEnabled(enabled);
        return item;
    }

    // Belongs to the derived fixture, so it is destroyed before the base's connection_.
    TOwned<TSimpleObjectBroker> broker_ = MakeUnique<TSimpleObjectBroker>();
};

TEST_F(ObjectBrokerTest, TheConnectionTriesTheServersInTurn) {
    TServerItem* dead = AddServer("127.0.0.2", DeadPort());
    TServerItem* disabled = AddServer("localhost", served_.Port(), false);
    AddServer("127.0.0.1", served_.Port());
    // Port 0 and an empty address leave nothing to connect to directly, so any link must come from
    // the broker's entries.
    TSocketConnection& connection = Connection(0);
    connection.SetAddress("");
    connection.SetObjectBroker(broker_.get());
    connection.Open();
    EXPECT_EQ(connection.ConnectedTo(), "127.0.0.1:" + std::to_string(served_.Port()))
        << "the broker's port, not the connection's";
    // The dead entry is tried first and marked failed, while the disabled localhost entry is
    // passed over.
    EXPECT_TRUE(dead->HasFailed());
    EXPECT_FALSE(disabled->HasFailed()) << "a disabled server is never offered";
    // A failed entry is skipped in lookups; ResetFailures clears the mark, and the first entry is
    // offered again.
    EXPECT_EQ(broker_->GetComputerForProgID(kProgId), "127.0.0.1") << "failed ones are skipped";
    broker_->ResetFailures();
    EXPECT_EQ(broker_->GetComputerForProgID(kProgId), "127.0.0.2");
}

TEST_F(ObjectBrokerTest, NoServerLeftRaisesBrokerError) {
    AddServer("127.0.0.1", DeadPort());
    TSocketConnection& connection = Connection(0);
    connection.SetObjectBroker(broker_.get());
    try {
        connection.Open();
        FAIL() << "no server answers";
    } catch (const EBrokerException& error) {
        EXPECT_NE(error.Message().find("No server available"), std::string::npos);
        // The broker's error carries the last connect failure, so both phrases appear in one
        // message.
        EXPECT_NE(error.Message().find("Cannot connect"), std::string::npos)
            << "the last failure is told: " << error.Message();
    }
    EXPECT_FALSE(connection.GetConnected());
    // A broker with no servers raises for a GUID lookup too.
    EXPECT_THROW(MakeUnique<TSimpleObjectBroker>()->GetComputerForGUID("{0}"), EBrokerException);
}

TEST_F(ObjectBrokerTest, AConnectionForgetsADestroyedBroker) {
    Connection(served_.Port()).SetObjectBroker(broker_.get());
    // Destroying the broker clears the connection's pointer to it, so Open falls back to the
    // connection's own address and port.
    broker_.reset();
    EXPECT_EQ(connection_->GetObjectBroker(), nullptr);
    connection_->Open(); // straight to Address and Port again
    EXPECT_TRUE(connection_->GetConnected());
}

TEST(RemoteComponentDefinition, AFormDefinitionConnectsThroughItsBrokerWhenRead) {
    // Registers the remote component classes so the definition reader can create them by name.
    RegisterRemoteComponents();
    ServedCounter served;
    // The connection names its broker by component name and sets no address or port of its own.
    // The broker's port is spliced in from the running server.
    const std::string text = "object dmRemote: TComponent\n"
                             "  object Broker: TSimpleObjectBroker\n"
                             "    LoadBalanced = True\n"
                             "    Servers = <\n"
                             "      item\n"
                             "        ComputerName = '127.0.0.1'\n"
                             "        Port = " +
                             std::to_string(served.Port()) +
                             "\n"
                             "      end>\n"
                             "  end\n"
                             "  object MainMidas: TSocketConnection\n"
                             "    ServerName = 'Test.Counter'\n"
                             "    ServerGUID = '{6B9A9E62-0C3F-4C55-9E11-2A41E0B1D001}'\n"
                             "    ObjectBroker = Broker\n"
                             "    Connected = True\n"
                             "  end\n"
                             "end\n";
    auto root = MakeUnique<TComponent>();
    ReadComponentDefinition(*root, ParseDfm(text, "dmRemote.dfm"), "dmRemote.dfm");
    auto* connection = root->Find<TSocketConnection>("MainMidas");
    auto* broker = root->Find<TSimpleObjectBroker>("Broker");
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(connection->GetObjectBroker(), broker);
    EXPECT_TRUE(broker->GetLoadBalanced());
    EXPECT_EQ(connection->GetServerGUID(), "{6B9A9E62-0C3F-4C55-9E11-2A41E0B1D001}");
    // Connected = True applies only after the whole definition is read, by which point the broker
    // reference is resolved.
    EXPECT_TRUE(connection->GetConnected()) << "Connected = True takes effect once read";
    // A count of 1 shows the connection opened during reading reached a fresh object through the
    // broker's only entry.
    EXPECT_EQ(connection->AppServer().AsDispatch()->Call("Next"), Variant(1));
}

} // namespace
} // namespace kvc::remote
