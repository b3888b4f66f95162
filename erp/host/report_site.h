// The web report's site as a run sees it. The report server's page is asked
// for over a real socket: either a small site the host serves on a free
// loopback port (every page is there, each request written down), or an
// address on this machine where nothing listens, to show a site that cannot
// be reached.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvc::host {

// A request the site answered: "GET /path?query HTTP/1.1" in its parts.
struct SiteRequest {
    std::string method;
    std::string path;
    std::string query;
};

class ReportSite {
public:
    // "serve": the host's own site; "refuse": a loopback port that refuses.
    // Raises EConvertError for another choice.
    explicit ReportSite(const std::string& choice);
    ~ReportSite();
    ReportSite(const ReportSite&) = delete;
    ReportSite& operator=(const ReportSite&) = delete;

    // The site address, "http://127.0.0.1:PORT/KvcWebReport".
    const std::string& Url() const { return url_; }
    // The requests the site has answered so far, oldest first; none for a
    // refusing site.
    std::vector<SiteRequest> Requests() const;

private:
    class Server;
    std::unique_ptr<Server> server_;
    std::string url_;
};

// Makes url the web report site of the ERP database (a file the run owns):
// the setting WebReportSiteUrl of the group WebReportConfig in CMSMA. Raises
// EInOutError when it cannot.
void WriteReportSite(const std::filesystem::path& database, const std::string& url);

} // namespace kvc::host
