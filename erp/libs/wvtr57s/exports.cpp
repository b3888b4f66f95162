// WVTR57S.DLL, the server library of the report WVTR57: the controller a
// report window runs in its own process for a direct query, a design run or
// a web report. It reads the local-run array, writes the report file where
// the report queue will look for it (erp/libs/common/report_files.h) and
// keeps what the user is to be told for slot 2.
#include "erp/libs/common/report_files.h"
#include "erp/libs/wvtr57s/condition_page.h"
#include "erp/libs/wvtr57s/local_run.h"
#include "kvc_libs/svr_controller.h"
#include "platform/drive_map.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/utf8.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace kvc::erp {
namespace {

namespace fs = std::filesystem;

// Written beside its place and then renamed over it, so that the report
// queue never opens half a page.
void WriteReport(const std::string& file, const std::string& html) {
    const auto native = ToNativePath(file);
    if (!native) {
        throw EInOutError("Cannot write the report " + file + ": the folder cannot be reached");
    }
    std::error_code error;
    fs::create_directories(native->parent_path(), error);
    if (error) {
        throw EInOutError("Cannot write the report " + file + ": " + error.message());
    }
    const fs::path partial = native->string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << html;
        out.close();
        if (!out) {
            fs::remove(partial, error);
            throw EInOutError("Cannot write the report " + file);
        }
    }
    fs::rename(partial, *native, error);
    if (error) {
        fs::remove(partial, error);
        throw EInOutError("Cannot write the report " + file + ": " + error.message());
    }
}

class Wvtr57Controller final : public libs::TSvrController {
public:
    libs::WideString GetProgramCode() override { return u"WVTR57"; }
    libs::WideString GetReportFile() override { return ToUtf16(reportFile_); }
    libs::WideString GetMessages() override { return ToUtf16(messages_); }

    void Run(const Variant& localRun) override {
        reportFile_.clear();
        messages_.clear();
        const LocalRun run = ReadLocalRun(localRun);
        const std::string file = ReportFilePath(run.job, run.reportNumber);
        WriteReport(file, ConditionPage(run, Now()));
        reportFile_ = file;
        if (run.directQuery) {
            messages_ = ReportWrittenMessage(run.language, file);
        }
    }

private:
    std::string reportFile_;
    std::string messages_;
};

} // namespace
} // namespace kvc::erp

extern "C" __attribute__((visibility("default"))) kvc::libs::TSvrController* GetSvrController() {
    return std::make_unique<kvc::erp::Wvtr57Controller>().release();
}
