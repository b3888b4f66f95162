// The address of a web report: the report server's page
// "/Server/ReportView.aspx" on the site the company configured, with the run's
// user, company, database, language and job as parameters.
//
// Every value is percent-encoded (its UTF-8 bytes, all but the unreserved
// characters A-Z a-z 0-9 - . _ ~), so that a user, company or database name
// with a blank, "&", "#" or Chinese characters reaches the report server as it
// is, and no value can add a parameter of its own. The parameter names, their
// order and the literal IsPageBreak='N' stay as the report server reads them.
#pragma once

#include <string>
#include <string_view>

namespace kvc::run {

// The page of the report server below the site.
inline constexpr std::string_view kWebReportPage = "/Server/ReportView.aspx";

struct WebReportQuery {
    std::string site; // "http://reports.example" (no trailing "/" needed)
    std::string userId;
    std::string companyId;
    std::string databaseId;
    std::string culture; // WebReportCulture
    std::string programCode;
    std::string extension; // the extension name
    std::string job;       // the application server's job answer
    std::string sendKey;   // the moment of the request, "YYYYMMDDHHMMSS"
};

// The report number of a job: the first 8 characters of the job answer
// (its day) followed by "0001"; "0001" alone for no job.
std::string ReportNumberOf(std::string_view job);

// The culture of an interface code page: "en" for "437", "zh-CHS" for "936",
// "zh-CHT" otherwise.
std::string WebReportCulture(std::string_view codePage);

// The text's UTF-8 bytes, every byte other than A-Z a-z 0-9 - . _ ~ written
// "%XX" (upper-case hexadecimal).
std::string PercentEncode(std::string_view text);

// site + "/Server/ReportView.aspx?" + UserID, CompanyID, DbName, Culture,
// ReportID, ExtName, MainTable (the program, the job, the report number and
// the extension name run together), IsPageBreak='N' and SendKey, joined by "&".
std::string WebReportAddress(const WebReportQuery& query);

} // namespace kvc::run
