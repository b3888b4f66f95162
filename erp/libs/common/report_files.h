// Where a local run leaves its report, so that the report queue finds it
// again from the job and report number it is given.
//
// The local-run array names no folder, and the queue is told only the job
// and the report number, so both sides derive the file from those two alone:
// the user's temporary folder (GetTempPath, TMPDIR), "KvcReports\", and
// "Report_<job>_<report number>.html". The temporary folder is the one place
// the client always has and may write to, and it is per user, as the runs are.
#pragma once

#include <string>
#include <string_view>

namespace kvc::erp {

// The folder, a Windows path ending in "\".
std::string ReportFolder();

// The file of a job's report, a Windows path. A character of job or report
// number other than an ASCII letter, a digit or "-" is written "_", so that
// no answer of a server can name a file outside the folder.
std::string ReportFilePath(std::string_view job, std::string_view reportNumber);

} // namespace kvc::erp
