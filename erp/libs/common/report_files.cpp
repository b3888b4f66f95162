/*
 * Builds the report folder and report file paths from the temporary folder and a sanitized job and
 * report number, so that a local run and the queue reach the same file independently.
 */
#include "erp/libs/common/report_files.h"

#include "platform/system_info.h"

namespace kvc::erp {
namespace {

// Works byte by byte, so each byte of a multibyte UTF-8 character becomes its own "_": "Job 7/é"
// gives "Job_7___".
std::string FilePart(std::string_view text) {
    std::string part;
    for (char c : text) {
        const bool kept =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        part += kept ? c : '_';
    }
    return part;
}

} // namespace

std::string ReportFolder() {
    return GetTempPath() + "KvcReports\\";
}

std::string ReportFilePath(std::string_view job, std::string_view reportNumber) {
    return ReportFolder() + "Report_" + FilePart(job) + "_" + FilePart(reportNumber) + ".html";
}

} // namespace kvc::erp
