/*
 * Builds the query address of a web report: it derives the report number and culture for a run,
 * percent-encodes each parameter value, and joins them behind the site and report page in the
 * fixed order the report server reads.
 */
#include "run/web_report.h"

#include <initializer_list>
#include <utility>

namespace kvc::run {

std::string ReportNumberOf(std::string_view job) {
    // substr clamps to the job's length, so "ABC" gives "ABC0001" and an empty job gives "0001".
    return std::string(job.substr(0, 8)) + "0001";
}

std::string WebReportCulture(std::string_view codePage) {
    if (codePage == "437") {
        return "en";
    }
    // Any code page other than "437" and "936", including an empty one, yields "zh-CHT".
    return codePage == "936" ? "zh-CHS" : "zh-CHT";
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // The high nibble comes first, then the low one: '&' (0x26) becomes "%26" and a blank
            // becomes "%20".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string WebReportAddress(const WebReportQuery& q) {
    const std::string mainTable = q.programCode + q.job + ReportNumberOf(q.job) + q.extension;
    const std::pair<std::string_view, const std::string*> parameters[] = {
        {"UserID", &q.userId},     {"CompanyID", &q.companyId},  {"DbName", &q.databaseId},
        {"Culture", &q.culture},   {"ReportID", &q.programCode}, {"ExtName", &q.extension},
        {"MainTable", &mainTable},
    };
    // The site is not encoded. Each pair ends with "&", so the literal IsPageBreak='N' follows the
    // last pair directly.
    std::string address = q.site + std::string(kWebReportPage) + "?";
    for (const auto& [name, value] : parameters) {
        address += std::string(name) + "=" + PercentEncode(*value) + "&";
    }
    return address + "IsPageBreak='N'&SendKey=" + PercentEncode(q.sendKey);
}

} // namespace kvc::run
