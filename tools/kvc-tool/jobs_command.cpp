// kvc-tool jobs [--store FILE] [--json]: the requests the application server
// accepted and stored, oldest number first. A contract for support scripts
// (README, "kvc-tool jobs"): columns, keys and exit codes stay as they are;
// new keys may only be added at the end of a JSON line.
//
// The store is FILE (--db is the older name of --store), else the file the
// registry value HKEY_LOCAL_MACHINE\Software\KVC\ReportCounterS "JobStore"
// names. It is opened for reading only, so a running server is not disturbed.
//
// Without --json, a table: a header line, then one line per job with the
// columns JOB, USER, PROGRAM, KIND, STATUS and RECEIVED (the moment the server
// accepted it, "YYYY-MM-DD hh:mm:ss"), separated by two spaces and padded; a
// store without jobs prints "no jobs". With --json, one JSON object per job
// and line, nothing for none:
//
//   {"job":"20240515000001","status":"queued","program":"WVTR57","user":"DS",
//    "company":"TqTest60","run_mode":0,"start":{"$date":"2024-05-15T12:00:00.000"},
//    "periodic":false,"received_at":{"$date":"2024-05-15T12:00:01.250"},
//    "kind":"Request","database":"TqTest60","computer":"",
//    "request":[...the whole request as Variant JSON...]}
//
// Exit 0 when listed; 1 when no store is given or configured, the file is
// missing, or it is not a job store (an empty file is not one).
#include "erp/appserver/job_store.h"
#include "erp/appserver/job_store_location.h"
#include "platform/drive_map.h"
#include "remote/wire_format.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/utf8.h"
#include "runtime/variant_json.h"
#include "tools/kvc-tool/commands.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace kvc::tool {
namespace {

struct JobsOptions {
    std::string store;
    bool json = false;
};

nlohmann::ordered_json VariantJson(const Variant& value) {
    return nlohmann::ordered_json::parse(ToJson(value));
}

std::string JsonLine(const erp::JobRecord& job) {
    nlohmann::ordered_json line;
    line["job"] = job.jobNumber;
    line["status"] = job.status;
    line["program"] = job.programCode;
    line["user"] = job.userId;
    line["company"] = job.companyId;
    line["run_mode"] = job.runMode;
    line["start"] = VariantJson(Variant::FromDate(job.startMoment));
    line["periodic"] = job.periodic;
    line["received_at"] = VariantJson(Variant::FromDate(job.receivedAt));
    line["kind"] = job.kind;
    line["database"] = job.databaseId;
    line["computer"] = job.computerName;
    try {
        line["request"] = VariantJson(remote::DecodeVariant(job.request));
    } catch (const Exception& error) {
        throw EInOutError("The stored request of job " + job.jobNumber +
                          " does not read: " + error.Message());
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintTable(const std::vector<erp::JobRecord>& jobs) {
    using Row = std::array<std::string, 6>;
    std::vector<Row> rows{{"JOB", "USER", "PROGRAM", "KIND", "STATUS", "RECEIVED"}};
    for (const erp::JobRecord& job : jobs) {
        rows.push_back({job.jobNumber, job.userId, job.programCode, job.kind, job.status,
                        FormatDateTime("yyyy-mm-dd hh:nn:ss", job.receivedAt)});
    }
    std::array<std::size_t, 6> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], Utf8Length(row[c]));
        }
    }
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                line += std::string(widths[c] - Utf8Length(row[c]) + 2, ' ');
            }
        }
        std::cout << line << "\n";
    }
}

// The store's native path; "" after saying why there is none.
std::string StoreFile(const std::string& given) {
    if (!given.empty()) {
        return given;
    }
    const std::string configured = erp::ConfiguredJobStore();
    if (configured.empty()) {
        std::cerr << "kvc-tool jobs: no job store: give --store FILE or set the registry value "
                     "HKEY_LOCAL_MACHINE\\"
                  << erp::kJobStoreKey << " \"" << erp::kJobStoreValue << "\"\n";
        return {};
    }
    const auto native = ToNativePath(configured);
    if (!native) {
        std::cerr << "kvc-tool jobs: the job store " << configured << " cannot be reached\n";
        return {};
    }
    return native->string();
}

int RunJobs(const JobsOptions& options) {
    const std::string file = StoreFile(options.store);
    if (file.empty()) {
        return 1;
    }
    if (!std::filesystem::is_regular_file(file)) {
        std::cerr << "kvc-tool jobs: no job store at " << file << "\n";
        return 1;
    }
    try {
        const erp::JobStore store(file, erp::JobStore::ForReading{});
        const std::vector<erp::JobRecord> jobs = store.Jobs();
        if (options.json) {
            for (const erp::JobRecord& job : jobs) {
                std::cout << JsonLine(job) << "\n";
            }
        } else if (jobs.empty()) {
            std::cout << "no jobs\n";
        } else {
            PrintTable(jobs);
        }
        return 0;
    } catch (const Exception& error) {
        std::cerr << "kvc-tool jobs: " << error.Message() << "\n";
        return 1;
    }
}

} // namespace

void AddJobsCommand(CLI::App& app, int& result) {
    auto options = std::make_shared<JobsOptions>();
    CLI::App* command =
        app.add_subcommand("jobs", "list the requests the application server stored");
    command->add_option("--store,--db", options->store,
                        "the job store file (default: the registry value "
                        "HKLM\\Software\\KVC\\ReportCounterS \"JobStore\")");
    command->add_flag("--json", options->json,
                      "one JSON object per job and line, with the whole request");
    command->callback([options, &result] { result = RunJobs(*options); });
}

} // namespace kvc::tool
