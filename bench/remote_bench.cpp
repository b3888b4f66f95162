// The application server over loopback: a full 17-condition request per call,
// stored in the job database (WAL, one transaction each).
//   BM_RequestRoundTrip        one client, one request at a time
//   BM_RequestThroughput/4     four clients at once; target 20,000 requests/s
//   BM_RequestInProcess        the same call without the socket
//   BM_CallBesideSubmissions/N/MS
//                              one client's GetPower calls alone, then while
//                              N others submit, each every MS milliseconds
//                              (0: as fast as it can): the call's p50 and p99
//                              in microseconds each way, and p99_ratio, the
//                              loaded p99 over the unloaded one; target
//                              p99_ratio within 5 with 50 submitting
#include "erp/appserver/sample_request.h"
#include "runtime/variant_array.h"
#include "served_report_counter.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kvc::bench::ServedReportCounter;

// CPU time of the whole process (every thread, user and system), in
// microseconds: per request it tells the cost apart from the machine's load,
// which the wall-clock rate does not.
double ProcessCpuMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto micros = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

void BM_RequestRoundTrip(benchmark::State& state) {
    ServedReportCounter served;
    auto server = served.Open();
    const kvc::Variant request = kvc::erp::MakeSampleRequest();
    const double cpuBefore = ProcessCpuMicros();
    for (auto _ : state) {
        benchmark::DoNotOptimize(server->Call("Request", {request}));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cpu_us_per_request"] =
        (ProcessCpuMicros() - cpuBefore) / double(state.iterations());
}
BENCHMARK(BM_RequestRoundTrip)->UseRealTime();

// The same call without the socket, to tell the wire's share from the storage's.
void BM_RequestInProcess(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("kvc_remote_bench_local_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        kvc::erp::ReportCounter server(
            std::make_shared<kvc::erp::JobStore>((dir / "jobs.db").string()));
        const kvc::Variant request = kvc::erp::MakeSampleRequest();
        for (auto _ : state) {
            benchmark::DoNotOptimize(server.Call("Request", {request}));
        }
        state.SetItemsProcessed(state.iterations());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RequestInProcess)->UseRealTime();

void BM_RequestThroughput(benchmark::State& state) {
    constexpr int kPerClient = 100;
    const auto clients = int(state.range(0));
    // A worker per client: a worker waiting for its batch to commit holds
    // no core, and the waiting ones are what a batch is made of.
    ServedReportCounter served(clients);
    std::vector<std::shared_ptr<kvc::Dispatch>> servers;
    for (int c = 0; c < clients; ++c) {
        servers.push_back(served.Open());
    }
    const kvc::Variant request = kvc::erp::MakeSampleRequest();
    const double cpuBefore = ProcessCpuMicros();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (auto& server : servers) {
            threads.emplace_back([&server, &request] {
                for (int i = 0; i < kPerClient; ++i) {
                    benchmark::DoNotOptimize(server->Call("Request", {request}));
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    state.SetItemsProcessed(state.iterations() * clients * kPerClient);
    state.counters["cpu_us_per_request"] =
        (ProcessCpuMicros() - cpuBefore) / double(state.iterations() * clients * kPerClient);
}
BENCHMARK(BM_RequestThroughput)->Arg(4)->UseRealTime();

// The p50 and p99 of the times taken, in microseconds.
struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Percentiles Summarise(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&micros](double p) {
        return micros[std::min(micros.size() - 1, std::size_t(p * double(micros.size())))];
    };
    return {at(0.50), at(0.99), micros.back()};
}

// Times one call.
template <typename Call> double MicrosOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// Another client's calls beside a crowd of submissions, as the daemon runs
// by default (four threads): what one user waits for a call that writes
// nothing while others' jobs are being written. Each call is timed alone,
// as many first with no crowd as then beside it, in the same run, so that
// the ratio of the two p99s compares like with like on a machine whose other
// load comes and goes.
//
// The crowd stands for clients on other machines. Here its threads share the
// server's two cores, so they run at nice 19: building, sending and reading
// their requests then takes the cores mostly when the server does not want
// them. All the server's work for them is still done on its own threads at
// its own priorities, and on loopback the kernel's delivery of each answer
// to its client is even charged to the server's thread that writes it. A
// crowd that submits without pause keeps the cores busy; a paced one leaves
// the server room, as real users do, and starts spread over one interval.
void BM_CallBesideSubmissions(benchmark::State& state) {
    const auto submitters = int(state.range(0));
    const auto interval = std::chrono::milliseconds(state.range(1));
    ServedReportCounter served(4);
    auto probe = served.Open();
    const kvc::Variant query = kvc::VarArrayOf({"DEMO", "001", "WVTR57", ""});
    const auto calls = std::size_t(state.max_iterations);
    std::vector<double> micros;
    micros.reserve(calls);
    for (std::size_t i = 0; i < calls; ++i) {
        micros.push_back(
            MicrosOf([&] { benchmark::DoNotOptimize(probe->Call("GetPower", {query})); }));
    }
    const Percentiles alone = Summarise(std::move(micros));

    const kvc::Variant request = kvc::erp::MakeSampleRequest();
    std::atomic<bool> stop = false;
    std::atomic<long> submitted = 0;
    std::vector<std::thread> crowd;
    for (int c = 0; c < submitters; ++c) {
        crowd.emplace_back([&, c] {
            // On Linux the nice value is the calling thread's own.
            setpriority(PRIO_PROCESS, 0, 19);
            auto server = served.Open();
            auto next = std::chrono::steady_clock::now() + interval * c / submitters;
            while (!stop.load(std::memory_order_relaxed)) {
                if (interval.count() > 0) {
                    std::this_thread::sleep_until(next);
                    next += interval;
                }
                benchmark::DoNotOptimize(server->Call("Request", {request}));
                submitted.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    // The crowd is at work before the first timed call.
    while (submitted.load() < 2L * submitters) {
        std::this_thread::yield();
    }
    micros.clear();
    micros.reserve(calls);
    const long submittedBefore = submitted.load();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        micros.push_back(
            MicrosOf([&] { benchmark::DoNotOptimize(probe->Call("GetPower", {query})); }));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const long submittedDuring = submitted.load() - submittedBefore;
    stop = true;
    for (auto& thread : crowd) {
        thread.join();
    }
    const Percentiles loaded = Summarise(std::move(micros));
    state.counters["alone_p50_us"] = alone.p50;
    state.counters["alone_p99_us"] = alone.p99;
    state.counters["p50_us"] = loaded.p50;
    state.counters["p99_us"] = loaded.p99;
    state.counters["max_us"] = loaded.max;
    state.counters["p99_ratio"] = loaded.p99 / alone.p99;
    state.counters["submissions_per_s"] = double(submittedDuring) / seconds;
}
BENCHMARK(BM_CallBesideSubmissions)
    ->Args({50, 0})
    ->Args({50, 20})
    ->Iterations(10000)
    ->UseRealTime();

} // namespace
