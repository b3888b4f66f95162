/*
 * Runs one read-only query against a SQLite file that is opened read-only on first use and then
 * reused. At prepare time an authorizer lets a statement read only the listed tables and call only
 * the listed functions; while it runs, a progress handler bounds its work. Run refuses anything
 * that fails to prepare, is empty, holds more than one statement or writes, then maps the
 * requested field names to columns and steps at most kMaxRows rows. Guard carries the refusal text
 * from the authorizer callback to Run's error message.
 */
#include "erp/host/simple_sql.h"

#include "runtime/strings.h"

#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace kvc::host {

namespace {

// A read passes the authorizer only when its table is one of these, letter case ignored.
constexpr std::array<std::string_view, 2> kTables{"KVCINTMA", "CMSMA"};

// Functions that only compute from their arguments.
constexpr std::array<std::string_view, 23> kFunctions{
    "abs",    "avg",   "coalesce", "count", "group_concat", "ifnull",  "instr",    "length",
    "lower",  "ltrim", "max",      "min",   "nullif",       "replace", "round",    "rtrim",
    "substr", "sum",   "total",    "trim",  "typeof",       "upper",   "substring"};

// A statement runs at most this many thousand virtual-machine steps.
constexpr int kStepsPerCheck = 1000;
// 1000 steps per check × 10000 checks: on the 10001st check Progress returns nonzero and the
// statement is interrupted.
constexpr int kMaxChecks = 10000;

template <std::size_t N>
bool Listed(const std::array<std::string_view, N>& names, const char* name) {
    // A null name is never listed, so it is refused.
    return name != nullptr && std::any_of(names.begin(), names.end(),
                                          [name](std::string_view n) { return SameText(n, name); });
}

// Example: " a, ,B " gives {"a","B"}; the <= lets the last segment after a comma count, and an
// empty list gives no names.
std::vector<std::string> FieldNames(std::string_view fieldList) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= fieldList.size()) {
        std::size_t end = fieldList.find(',', start);
        if (end == std::string_view::npos) {
            end = fieldList.size();
        }
        std::string name = Trim(fieldList.substr(start, end - start));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        start = end + 1;
    }
    return names;
}

} // namespace

struct SimpleSql::Guard {
    std::string refusal; // why the authorizer refused, for the message
    int checks = 0;      // progress checks of the running statement

    // For SQLITE_READ a is the table name; for SQLITE_FUNCTION b is the function name. Any other
    // action is denied with its code recorded.
    static int Authorize(void* self, int action, const char* a, const char* b, const char*,
                         const char*) {
        auto& guard = *static_cast<Guard*>(self);
        switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            if (Listed(kTables, a)) {
                return SQLITE_OK;
            }
            guard.refusal = "it reads table " + std::string(a != nullptr ? a : "?");
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            if (Listed(kFunctions, b)) {
                return SQLITE_OK;
            }
            guard.refusal = "it calls " + std::string(b != nullptr ? b : "?");
            return SQLITE_DENY;
        default:
            guard.refusal = "it does more than read (action " + std::to_string(action) + ")";
            return SQLITE_DENY;
        }
    }

    // checks is reset in Run just before stepping rows.
    static int Progress(void* self) { return ++static_cast<Guard*>(self)->checks > kMaxChecks; }
};

SimpleSql::SimpleSql(std::filesystem::path databaseFile)
    : file_(std::move(databaseFile)), guard_(std::make_unique<Guard>()) {}

SimpleSql::~SimpleSql() = default;

// Besides the authorizer, the settings below turn off trusted schema and extension loading, cap
// statement text at 4000 bytes and allow no attached databases.
sqlite3* SimpleSql::Connection() {
    if (connection_ == nullptr) {
        SqliteConnection db = OpenReadOnly(file_);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(db.get(), SQLITE_LIMIT_SQL_LENGTH, 4000);
        sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_set_authorizer(db.get(), &Guard::Authorize, guard_.get());
        sqlite3_progress_handler(db.get(), kStepsPerCheck, &Guard::Progress, guard_.get());
        connection_ = std::move(db);
    }
    return connection_.get();
}

std::vector<DataRow> SimpleSql::Run(std::string_view statement, std::string_view fieldList) {
    sqlite3* db = Connection();
    // Cleared so that a refusal left by an earlier statement does not appear in this one's error.
    guard_->refusal.clear();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, statement.data(), int(statement.size()), &raw, &tail);
    // Wrapping the statement at once frees it on every throw below.
    SqliteStatement prepared(raw);
    if (rc != SQLITE_OK) {
        throw ESimpleSqlRefused(
            "SimpleSQL refuses the statement: " +
            (guard_->refusal.empty() ? std::string(sqlite3_errmsg(db)) : guard_->refusal));
    }
    // Text that is only whitespace or comments prepares without error but yields no statement.
    if (raw == nullptr) {
        throw ESimpleSqlRefused("SimpleSQL refuses the statement: it is empty");
    }
    // Example: "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused; "SELECT 1;  " leaves only
    // spaces and passes.
    const std::string_view rest(tail, std::size_t(statement.data() + statement.size() - tail));
    if (!Trim(rest).empty()) {
        throw ESimpleSqlRefused("SimpleSQL refuses the statement: it holds more than one");
    }
    if (!sqlite3_stmt_readonly(raw)) {
        throw ESimpleSqlRefused("SimpleSQL refuses the statement: it writes");
    }

    std::vector<int> columns;
    const int count = sqlite3_column_count(raw);
    // Each name takes the first column with that name, ignoring case. Example: fields "b,a" over
    // columns a,b give indexes {1,0}, so each row is reordered to b,a.
    for (const std::string& name : FieldNames(fieldList)) {
        int found = -1;
        for (int c = 0; c < count && found < 0; ++c) {
            if (SameText(sqlite3_column_name(raw, c), name)) {
                found = c;
            }
        }
        if (found < 0) {
            throw ESimpleSqlRefused("SimpleSQL: the statement answers no field " + name);
        }
        columns.push_back(found);
    }

    // Resets the count so the step limit applies to this statement's rows alone.
    guard_->checks = 0;
    std::vector<DataRow> rows = StepRows(db, raw, kMaxRows);
    // With no field names, every column stays, in statement order.
    if (columns.empty()) {
        return rows;
    }
    for (DataRow& row : rows) {
        DataRow picked;
        for (int c : columns) {
            picked.push_back(row[std::size_t(c)]);
        }
        row = std::move(picked);
    }
    return rows;
}

} // namespace kvc::host
