/*
 * Gives a run a loopback web-report address and records what is asked of it. ReportSite either
 * starts a Server, which accepts on a port the system picks and answers every request with the
 * same small page, or binds a port and releases it so connections there are refused. The Server
 * runs its asio loop on its own thread and shares the request list with callers under a mutex.
 * WriteReportSite stores the chosen URL in the database's CMSMA table.
 */
#include "erp/host/report_site.h"

#include "runtime/exceptions.h"

#include <asio.hpp>
#include <mutex>
#include <sqlite3.h>
#include <string_view>
#include <thread>

namespace kvc::host {

namespace {

using asio::ip::tcp;

constexpr const char* kSitePath = "/KvcWebReport";
// The most the read buffer holds: a request head longer than this with no blank line in it ends
// the read with an error, and the connection gets no answer.
constexpr std::size_t kMaxRequestHead = 64 * 1024;

constexpr const char* kPage = "<html><body><p>Web report</p></body></html>";

// "GET /path?query HTTP/1.1"
SiteRequest ParseRequestLine(std::string_view line) {
    // For "GET /KvcWebReport?a=1 HTTP/1.1" the target lies between the first and last spaces,
    // giving method GET, path /KvcWebReport and query a=1; a line with no space becomes the method
    // alone, with empty path and query.
    const std::size_t blank = line.find(' ');
    const std::string_view target = blank == std::string_view::npos
                                        ? std::string_view()
                                        : line.substr(blank + 1, line.rfind(' ') - blank - 1);
    const std::size_t question = target.find('?');
    return SiteRequest{std::string(line.substr(0, blank)), std::string(target.substr(0, question)),
                       question == std::string_view::npos
                           ? std::string()
                           : std::string(target.substr(question + 1))};
}

} // namespace

// Serves each connection in turn on its own thread: a run asks for one page
// at a time, synchronously, from its user-interface thread.
class ReportSite::Server {
public:
    // Port 0 lets the system choose a free port; the accept is queued before the thread starts so
    // that io_.run() has work and does not return at once.
    Server() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    // Stopping first makes io_.run() return, so the join does not wait on pending connections.
    ~Server() {
        io_.stop();
        thread_.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }
    std::vector<SiteRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        asio::streambuf head{kMaxRequestHead};
        std::string answer;
    };

    void Accept() {
        auto connection = std::make_shared<Connection>(io_);
        // The shared pointer in each handler keeps the socket and buffers alive until the last
        // handler of that connection ends.
        acceptor_.async_accept(connection->socket, [this, connection](asio::error_code error) {
            if (error) {
                return; // the site is closing
            }
            Serve(connection);
            // Re-armed at once: the connection's read is only queued, so the next accept waits
            // beside it on the same thread.
            Accept();
        });
    }

    void Serve(const std::shared_ptr<Connection>& c) {
        asio::async_read_until(
            c->socket, c->head, "\r\n\r\n", [this, c](asio::error_code error, std::size_t) {
                if (error) {
                    return; // a client that sent no whole request gets nothing
                }
                std::istream in(&c->head);
                std::string requestLine;
                // getline stops at the newline, leaving the carriage return; the remaining header
                // lines are never read.
                std::getline(in, requestLine);
                if (!requestLine.empty() && requestLine.back() == '\r') {
                    requestLine.pop_back();
                }
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(ParseRequestLine(requestLine));
                }
                const std::string body = kPage;
                c->answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                asio::async_write(c->socket, asio::buffer(c->answer),
                                  [c](asio::error_code, std::size_t) {
                                      asio::error_code ignored;
                                      // The answer ends the exchange; write errors are ignored,
                                      // and the socket closes when its last handler lets go of the
                                      // connection.
                                      c->socket.shutdown(tcp::socket::shutdown_both, ignored);
                                  });
            });
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<SiteRequest> requests_;
};

ReportSite::ReportSite(const std::string& choice) {
    int port = 0;
    if (choice == "serve") {
        server_ = std::make_unique<Server>();
        port = server_->Port();
    } else if (choice == "refuse") {
        // A port the system just gave out and took back: nothing listens there.
        asio::io_context io;
        tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        port = probe.local_endpoint().port();
    } else {
        throw EConvertError("the web report site is serve or refuse, not " + choice);
    }
    url_ = "http://127.0.0.1:" + std::to_string(port) + kSitePath;
}

ReportSite::~ReportSite() = default;

std::vector<SiteRequest> ReportSite::Requests() const {
    return server_ ? server_->Requests() : std::vector<SiteRequest>();
}

void WriteReportSite(const std::filesystem::path& database, const std::string& url) {
    sqlite3* db = nullptr;
    // Closes the handle, a null one included, before throwing, so each failure path releases the
    // database.
    const auto fail = [&](const std::string& why) {
        sqlite3_close(db);
        throw EInOutError("Cannot set the web report site in " + database.string() + ": " + why);
    };
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fail(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    }
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE CMSMA SET MA003 = ?1 WHERE MA001 = 'WebReportConfig' AND "
                           "MA002 = 'WebReportSiteUrl'",
                           -1, &update, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(db));
    }
    sqlite3_bind_text(update, 1, url.c_str(), int(url.size()), SQLITE_TRANSIENT);
    const int stepped = sqlite3_step(update);
    sqlite3_finalize(update);
    if (stepped != SQLITE_DONE) {
        fail(sqlite3_errmsg(db));
    }
    // Exactly one row must change: zero means the setting is missing from the database.
    if (sqlite3_changes(db) != 1) {
        fail("it has no setting WebReportSiteUrl of WebReportConfig");
    }
    sqlite3_close(db);
}

} // namespace kvc::host
