/*
 * Wraps SQLite for the host's read-only queries. HostDatabase opens its connection with
 * OpenReadOnly on the first Query; Query prepares the statement, binds the parameters and hands it
 * to StepRows, which turns each result row into texts. The connection and each statement are held
 * by unique_ptrs with the closer and finaliser, so a raised error still releases them. Every
 * SQLite failure goes through Fail, which raises EInOutError with SQLite's message.
 */
#include "erp/host/host_database.h"

#include "runtime/exceptions.h"

#include <sqlite3.h>

namespace kvc::host {

namespace {

// SQLite leaves the handle null only when it could not allocate one, hence "out of memory" then.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw EInOutError(std::string(what) + ": " +
                      (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteConnection OpenReadOnly(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Wrapped before rc is checked so that the handle SQLite returns even on failure is closed
    // once Fail, having read its message, throws.
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) {
        Fail(raw, "Cannot open the ERP database " + file.string());
    }
    return db;
}

std::vector<DataRow> StepRows(sqlite3* db, sqlite3_stmt* statement, std::size_t maxRows) {
    std::vector<DataRow> rows;
    const int columns = sqlite3_column_count(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Checked before appending, so exactly maxRows rows pass: with maxRows 1 the first row is
        // kept and a second raises.
        if (rows.size() == maxRows) {
            throw EInOutError("The query answers more than " + std::to_string(maxRows) + " rows");
        }
        DataRow row;
        row.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // The loop stops on SQLITE_DONE or on any error code, which raises here.
    if (rc != SQLITE_DONE) {
        Fail(db, "The query failed");
    }
    return rows;
}

HostDatabase::HostDatabase(std::filesystem::path file) : file_(std::move(file)) {}

sqlite3* HostDatabase::Connection() {
    // A failed open throws before connection_ is assigned, so the next query tries to open again.
    if (connection_ == nullptr) {
        connection_ = OpenReadOnly(file_);
    }
    return connection_.get();
}

std::vector<DataRow> HostDatabase::Query(std::string_view sql,
                                         std::span<const std::string> parameters) {
    sqlite3* db = Connection();
    sqlite3_stmt* raw = nullptr;
    // The length is passed, so sql need not end in a null; only its first statement is prepared.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        Fail(db, "The query does not prepare");
    }
    SqliteStatement statement(raw);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Placeholders are 1-based: parameters[0] binds to ?1. SQLITE_TRANSIENT has SQLite copy
        // each text.
        sqlite3_bind_text(raw, int(i) + 1, parameters[i].data(), int(parameters[i].size()),
                          SQLITE_TRANSIENT);
    }
    return StepRows(db, raw);
}

} // namespace kvc::host
