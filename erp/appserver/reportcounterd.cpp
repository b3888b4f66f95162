// reportcounterd: the report-counter application server as a daemon.
//
//   reportcounterd --listen 127.0.0.1:PORT --db FILE [--threads N] [--durability process|power]
//                  [--max-sessions N] [--read-timeout S] [--write-timeout S] [--idle-timeout S]
//
// Serves "ReportCounterS.dmReportCounter" over the remote call protocol,
// every client its own object over one job database. Port 0 takes a free
// port; the first line on standard output says which ("listening on
// 127.0.0.1:PORT"), so scripts and tests can connect. What the server does
// about its clients (sessions closed for time, connections refused, requests
// too large, failed accepts) goes to standard error, one line each after the
// local time. SIGTERM or SIGINT stops it cleanly; exit 0 then, 1 when it
// cannot start. The command line is relied on by scripts: options are added,
// never changed.
#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter.h"
#include "remote/rpc_server.h"
#include "runtime/exceptions.h"
#include "services/logs/file_alert_log.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>

namespace {

// "HOST:PORT" -> host and port; a bad text raises CLI::ValidationError.
std::pair<std::string, std::uint16_t> SplitListen(const std::string& listen) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw CLI::ValidationError("--listen", "expected HOST:PORT, got " + listen);
    }
    const std::string portText = listen.substr(colon + 1);
    std::size_t used = 0;
    unsigned long port = 0;
    try {
        port = std::stoul(portText, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != portText.size() || portText.empty() || port > 65535) {
        throw CLI::ValidationError("--listen", "bad port in " + listen);
    }
    return {listen.substr(0, colon), std::uint16_t(port)};
}

std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// One line on standard error, after the local time.
void LogLine(const std::string& line) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::cerr << stamp << " " << line << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    kvc::services::InstallFileAlertLog();
    CLI::App app{"reportcounterd: the report-counter application server"};
    std::string listen = "127.0.0.1:0";
    std::string database;
    // Workers mostly wait for their submissions' batch to commit, so more of
    // them than cores makes larger batches rather than contention.
    int threads = 4;
    std::string durability = "process";
    const kvc::remote::ServerOptions defaults;
    std::size_t maxSessions = defaults.maxSessions;
    double readTimeout = double(defaults.readTimeout.count()) / 1000;
    double writeTimeout = double(defaults.writeTimeout.count()) / 1000;
    double idleTimeout = double(defaults.idleTimeout.count()) / 1000;
    app.add_option("--listen", listen, "HOST:PORT to listen on (loopback by default)");
    app.add_option("--db", database, "the job database file")->required();
    app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 64));
    app.add_option("--durability", durability,
                   "process: commits survive a killed server; power: also a power loss")
        ->check(CLI::IsMember({"process", "power"}));
    app.add_option("--max-sessions", maxSessions,
                   "sessions served at once; a client over them is refused (default 256)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--read-timeout", readTimeout,
                   "seconds a request may take to arrive from its first bytes (default 30; 0: "
                   "no limit)")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--write-timeout", writeTimeout,
                   "seconds a client may take to read an answer (default 30; 0: no limit)")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--idle-timeout", idleTimeout,
                   "seconds a session may stay without a request (default 600; 0: no limit)")
        ->check(CLI::Range(0.0, 86400.0 * 365));
    CLI11_PARSE(app, argc, argv);

    try {
        const auto [host, port] = SplitListen(listen);
        auto store = std::make_shared<kvc::erp::JobStore>(
            database,
            durability == "power" ? kvc::erp::Durability::Power : kvc::erp::Durability::Process);
        kvc::remote::ServerOptions options;
        options.address = host;
        options.port = port;
        options.threads = threads;
        options.maxSessions = maxSessions;
        options.readTimeout = Milliseconds(readTimeout);
        options.writeTimeout = Milliseconds(writeTimeout);
        options.idleTimeout = Milliseconds(idleTimeout);
        options.log = LogLine;
        kvc::remote::RpcServer server(options);
        kvc::erp::HostReportCounter(server, store);
        server.StopOnSignals();
        server.Start();
        std::cout << "listening on " << host << ":" << server.Port() << std::endl;
        server.Wait();
        server.Stop();
        std::cout << "stopped" << std::endl;
        return 0;
    } catch (const CLI::ValidationError& error) {
        std::cerr << "reportcounterd: " << error.what() << "\n";
        return 1;
    } catch (const kvc::Exception& error) {
        std::cerr << "reportcounterd: " << error.Message() << "\n";
        return 1;
    }
}
