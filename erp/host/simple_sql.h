// The counter service's "SimpleSQL": a client reads an ERP setting with a
// statement of its own ("SELECT MA003 FROM KVCINTMA WHERE MA001='Portal WS' ").
// Only one read-only SELECT runs, reading only the settings tables KVCINTMA
// and CMSMA, calling only plain functions, in bounded time and rows, over a
// connection of its own that is opened read-only and refuses everything else
// at prepare time (SQLite's authorizer): no second statement, no writes, no
// PRAGMA, ATTACH or schema reads. A refused statement is never run.
#pragma once

#include "erp/host/host_database.h"
#include "runtime/exceptions.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace kvc::host {

// A statement SimpleSQL does not run; the message says why.
KVC_DECLARE_EXCEPTION(ESimpleSqlRefused, Exception);

class SimpleSql {
public:
    static constexpr std::size_t kMaxRows = 1000;

    explicit SimpleSql(std::filesystem::path databaseFile);
    ~SimpleSql();
    SimpleSql(const SimpleSql&) = delete;
    SimpleSql& operator=(const SimpleSql&) = delete;

    // The rows of the statement, each holding the columns the field list
    // names ("MA003" or "MA001, MA003", letter case ignored), in its order;
    // every column when the list is empty. Raises ESimpleSqlRefused for a
    // statement it does not run or a field the statement does not answer,
    // EInOutError when the database fails.
    std::vector<DataRow> Run(std::string_view statement, std::string_view fieldList);

private:
    struct Guard;
    sqlite3* Connection();

    std::filesystem::path file_;
    SqliteConnection connection_;
    std::unique_ptr<Guard> guard_;
};

} // namespace kvc::host
