// The daemon's limits as its command line sets them: a client over
// --max-sessions is told why, a session idle past --idle-timeout is closed,
// and both are logged on standard error.
#include "erp/appserver/report_counter_daemon.h"
#include "platform/temp_folder.h"
#include "remote/framing.h"
#include "remote/rpc_connection.h"
#include "remote/rpc_message.h"
#include "runtime/exceptions.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvc::erp {
namespace {

using Daemon = test_servers::ReportCounterDaemon;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Every session in both tests opens this class name.
constexpr const char* kProgId = "ReportCounterS.dmReportCounter";

class DaemonLimitsTest : public ::testing::Test {
protected:
    std::string Database() const { return (folder_.Path() / "jobs.db").string(); }

    kvc::testing::TempFolder folder_;
};

TEST_F(DaemonLimitsTest, AClientOverMaxSessionsIsToldWhy) {
    // With one session allowed, the first Open takes the only slot. The second TCP connect still
    // succeeds, and the refusal arrives only when the second connection opens the class.
    Daemon daemon(KVC_REPORTCOUNTERD, Database(), {"--max-sessions", "1"});
    auto first = remote::RpcConnection::Connect("127.0.0.1", daemon.Port())->Open(kProgId);
    auto second = remote::RpcConnection::Connect("127.0.0.1", daemon.Port());
    try {
        second->Open(kProgId);
        FAIL() << "no refusal";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), "The server at 127.0.0.1:" + std::to_string(daemon.Port()) +
                                       " refused the connection: too many sessions (at most 1 "
                                       "at once)");
    }
    // MatchesRegex must match the whole line: a date and time, the refused peer with its port, and
    // the count of sessions open at the moment of refusal.
    EXPECT_THAT(daemon.WaitForLogLine("refused a connection"),
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} refused a connection from "
                             "127\\.0\\.0\\.1:[0-9]+: 1 sessions are open"));
    // The refusal leaves the session already open working.
    EXPECT_EQ(first->Call("SQLType"), Variant(3));
}

TEST_F(DaemonLimitsTest, ASessionIdlePastIdleTimeoutIsClosedAndLogged) {
    // An idle limit of 0.05 seconds, which the log line reports as 50 ms.
    Daemon daemon(KVC_REPORTCOUNTERD, Database(), {"--idle-timeout", "0.05"});
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A 20 s receive bound makes the recv calls below fail instead of hanging if the daemon never
    // closes the session.
    timeval bound{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(daemon.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The client sends nothing, so the only frame it can receive is the server's close message.
    // MSG_WAITALL makes each recv return the full header and then the full body, whose length the
    // header gives.
    char header[remote::kFrameHeaderSize];
    ASSERT_EQ(recv(fd, header, sizeof header, MSG_WAITALL), ssize_t(sizeof header));
    std::string body(remote::ReadFrameLength(header), '\0');
    ASSERT_EQ(recv(fd, body.data(), body.size(), MSG_WAITALL), ssize_t(body.size()));
    close(fd);
    const remote::Message close = remote::DecodeMessage(body);
    ASSERT_TRUE(std::holds_alternative<remote::CloseMessage>(close));
    EXPECT_EQ(std::get<remote::CloseMessage>(close).reason, remote::CloseReason::Idle);
    EXPECT_THAT(daemon.WaitForLogLine("closed the session"), HasSubstr("no request for 50 ms"));
}

} // namespace
} // namespace kvc::erp
