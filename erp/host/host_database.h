// The sample ERP database as the host's services read it: one read-only
// connection, opened on first use, answering rows of texts. The services
// share one HostDatabase, which lives as long as the longest of them.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kvc::host {

// One row of an answer: every column as text, NULL as "".
using DataRow = std::vector<std::string>;

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Opens the file read-only, never creating it; a file that does not open
// raises EInOutError naming it and SQLite's reason.
SqliteConnection OpenReadOnly(const std::filesystem::path& file);

// Steps the statement to its end and answers its rows; at most maxRows of
// them (more raises EInOutError). A failing step raises EInOutError with
// SQLite's message.
std::vector<DataRow> StepRows(sqlite3* db, sqlite3_stmt* statement,
                              std::size_t maxRows = std::size_t(-1));

class HostDatabase {
public:
    explicit HostDatabase(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    // Every row of the statement, the parameters bound as texts to ?1, ?2, ...
    // Raises EInOutError when the database does not open or the statement fails.
    std::vector<DataRow> Query(std::string_view sql, std::span<const std::string> parameters = {});

private:
    sqlite3* Connection();

    std::filesystem::path file_;
    SqliteConnection connection_;
};

} // namespace kvc::host
