// The daemon as a child process: killed with SIGKILL in the middle of
// submissions, it keeps every job it acknowledged and no half-written one;
// a new daemon on the same file goes on numbering after them.
#include "erp/appserver/condition_request.h"
#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter_daemon.h"
#include "erp/appserver/sample_request.h"
#include "remote/rpc_connection.h"
#include "remote/wire_format.h"
#include "runtime/exceptions.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvc::erp {
namespace {

namespace fs = std::filesystem;

using Daemon = test_servers::ReportCounterDaemon;

class DaemonTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kvc_daemon_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Database() const { return (dir_ / "jobs.db").string(); }

    fs::path dir_;
};

TEST_F(DaemonTest, SigkillMidSubmissionsKeepsEveryAcknowledgedJobAndNoHalfJob) {
    constexpr int kAcknowledged = 25;
    std::vector<std::string> numbers;
    {
        Daemon daemon(KVC_REPORTCOUNTERD, Database());
        auto server = remote::RpcConnection::Connect("127.0.0.1", daemon.Port())
                          ->Open("ReportCounterS.dmReportCounter");
        for (int i = 0; i < kAcknowledged; ++i) {
            numbers.push_back(server->Call("Request", {MakeSampleRequest()}).AsString());
        }
        // Two clients keep submitting while the server dies under them; none
        // of their answers can be relied on, and none of them may hang.
        std::vector<std::thread> inFlight;
        for (int c = 0; c < 2; ++c) {
            inFlight.emplace_back([port = daemon.Port()] {
                try {
                    auto more = remote::RpcConnection::Connect("127.0.0.1", port)
                                    ->Open("ReportCounterS.dmReportCounter");
                    for (int i = 0; i < 1000; ++i) {
                        more->Call("Request", {MakeSampleRequest()});
                    }
                } catch (const EOleError&) {
                    // the connection was lost: expected
                }
            });
        }
        const int status = daemon.Kill(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        for (auto& thread : inFlight) {
            thread.join();
        }
    }

    JobStore store(Database());
    const auto jobs = store.Jobs();
    ASSERT_GE(jobs.size(), std::size_t(kAcknowledged));
    for (const std::string& number : numbers) {
        EXPECT_TRUE(store.FindJob(number).has_value()) << number;
    }
    for (const JobRecord& job : jobs) {
        // Every stored job is whole: its request reads back and checks out.
        const auto summary = ReadConditionRequest(remote::DecodeVariant(job.request));
        EXPECT_EQ(summary.programCode, job.programCode);
        EXPECT_EQ(job.status, "queued");
    }

    Daemon restarted(KVC_REPORTCOUNTERD, Database());
    auto server = remote::RpcConnection::Connect("127.0.0.1", restarted.Port())
                      ->Open("ReportCounterS.dmReportCounter");
    const std::string next = server->Call("Request", {MakeSampleRequest()}).AsString();
    EXPECT_GT(next, jobs.back().jobNumber) << "numbering goes on after the stored jobs";
}

TEST_F(DaemonTest, SigtermStopsCleanly) {
    Daemon daemon(KVC_REPORTCOUNTERD, Database());
    auto connection = remote::RpcConnection::Connect("127.0.0.1", daemon.Port());
    auto server = connection->Open("ReportCounterS.dmReportCounter");
    EXPECT_EQ(server->Call("SQLType"), Variant(3));
    const int status = daemon.Kill(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THROW(server->Call("SQLType"), EOleError);
}

} // namespace
} // namespace kvc::erp
