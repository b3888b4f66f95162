// The application server as reportcounterd serves it on loopback, over a
// fresh job database of its own, for one benchmark run.
#pragma once

#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter.h"
#include "remote/rpc_connection.h"
#include "remote/rpc_server.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace kvc::bench {

class ServedReportCounter {
public:
    // threads: the serving threads (the daemon's default is 4).
    explicit ServedReportCounter(int threads = 2, std::size_t maxSessions = 256)
        : dir_(std::filesystem::temp_directory_path() /
               ("kvc_bench_jobs_" + std::to_string(getpid()))),
          server_(Options(threads, maxSessions)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        kvc::erp::HostReportCounter(
            server_, std::make_shared<kvc::erp::JobStore>((dir_ / "jobs.db").string()));
        server_.Start();
    }
    ~ServedReportCounter() {
        server_.Stop();
        std::filesystem::remove_all(dir_);
    }

    std::uint16_t Port() const { return server_.Port(); }
    // A client's server object, over a connection of its own.
    std::shared_ptr<kvc::Dispatch> Open() {
        return kvc::remote::RpcConnection::Connect("127.0.0.1", server_.Port())
            ->Open(kvc::erp::kReportCounterProgId);
    }

private:
    static kvc::remote::ServerOptions Options(int threads, std::size_t maxSessions) {
        kvc::remote::ServerOptions options;
        options.threads = threads;
        options.maxSessions = maxSessions;
        return options;
    }

    std::filesystem::path dir_;
    kvc::remote::RpcServer server_;
};

} // namespace kvc::bench
