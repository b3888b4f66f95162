/*
 * Builds the sample SQLite database in a ".part" file beside the target and renames it over the
 * target only when every step succeeded. BuildSampleDatabase lists the tables/ files, then in one
 * transaction with foreign keys off runs schema.sql, loads each CSV or SQL file in file-name
 * order, fills KVCMC from messages.txt and checks foreign keys before COMMIT. Database owns the
 * connection and turns SQLite failures into ESampleDataError; RunScript, StatementStart and LineAt
 * map a failing statement to its line. LoadCsvTable records in RowOrigins the file line of each
 * inserted row, which CheckForeignKeys reports for a dangling key.
 */
#include "erp/data/sample_database.h"

#include "erp/data/data_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <utility>
#include <vector>

namespace kvc::erp {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps CR LF bytes for the readers to handle.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ESampleDataError(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// The offset of the first character of the next statement: past blanks and
// comments.
std::size_t StatementStart(std::string_view sql, std::size_t from) {
    // Skipping them makes the offset, and so the reported line, that of the statement and not of a
    // comment before it.
    while (from < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[from]))) {
            ++from;
        } else if (sql.substr(from, 2) == "--") {
            // The newline ending a "--" comment is then skipped as a blank; without one the text
            // ends.
            from = std::min(sql.find('\n', from), sql.size());
        } else if (sql.substr(from, 2) == "/*") {
            const std::size_t end = sql.find("*/", from + 2);
            from = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    return from;
}

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

class Database {
public:
    explicit Database(const fs::path& file) {
        sqlite3* db = nullptr;
        const int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Kept before rc is checked: SQLite can hand back a handle even on failure, its message is
        // read from it, and db_ closes it as the throw leaves the constructor.
        db_.reset(db);
        if (rc != SQLITE_OK) {
            throw ESampleDataError(file.string() + ": " +
                                   (db != nullptr ? sqlite3_errmsg(db) : "cannot be created"));
        }
    }

    sqlite3* get() const { return db_.get(); }
    std::string Error() const { return sqlite3_errmsg(db_.get()); }

    // A statement the builder itself writes; its failure is the builder's.
    StatementPtr Prepare(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw ESampleDataError("sample database: " + Error() + " in " + sql);
        }
        return StatementPtr(stmt, sqlite3_finalize);
    }

    void Execute(const std::string& sql) const {
        StatementPtr stmt = Prepare(sql);
        // Only SQLITE_DONE passes, so a statement yielding a row fails too.
        if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
            throw ESampleDataError("sample database: " + Error() + " in " + sql);
        }
    }

    // Runs every statement of a file, naming the line of the one that fails.
    void RunScript(std::string_view sql, std::string_view file) const {
        std::size_t offset = 0;
        while ((offset = StatementStart(sql, offset)) < sql.size()) {
            const char* start = sql.data() + offset;
            const char* tail = nullptr;
            sqlite3_stmt* raw = nullptr;
            // The byte count bounds preparation to the view, which need not end in NUL; tail comes
            // back just past the one statement compiled.
            const int rc = sqlite3_prepare_v2(db_.get(), start,
                                              static_cast<int>(sql.size() - offset), &raw, &tail);
            StatementPtr stmt(raw, sqlite3_finalize);
            if (rc != SQLITE_OK) {
                // The error offset counts within this statement's text, or is negative when SQLite
                // has none, so it is added to offset.
                const int at = sqlite3_error_offset(db_.get());
                ThrowAt(file, LineAt(sql, offset + (at >= 0 ? at : 0)), Error());
            }
            // A lone ";" compiles to no statement and is skipped.
            if (stmt) {
                int step;
                // Rows of a SELECT in a script are stepped through and dropped.
                while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
                }
                if (step != SQLITE_DONE) {
                    ThrowAt(file, LineAt(sql, offset), Error());
                }
            }
            offset = static_cast<std::size_t>(tail - sql.data());
        }
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

std::string Column(sqlite3_stmt* stmt, int index) {
    const auto* text = sqlite3_column_text(stmt, index);
    // A NULL column reads as an empty string.
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

struct ColumnInfo {
    std::string name;
    std::string type;
    bool notNull = false;
};

std::vector<ColumnInfo> TableColumns(const Database& db, const std::string& table) {
    // An unknown table gives no rows, so an empty result means the schema lacks it; the type comes
    // upper-cased for the loader's "TEXT" test.
    StatementPtr stmt =
        db.Prepare("SELECT name, upper(type), \"notnull\" FROM pragma_table_info(?1)");
    sqlite3_bind_text(stmt.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<ColumnInfo> columns;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        columns.push_back(
            {Column(stmt.get(), 0), Column(stmt.get(), 1), sqlite3_column_int(stmt.get(), 2) != 0});
    }
    return columns;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Where each loaded row came from, by table and row id, so that a foreign key
// that points nowhere is reported at the line of its row.
using RowOrigins = std::map<std::pair<std::string, sqlite3_int64>, std::string>;

void LoadCsvTable(const Database& db, const fs::path& file, const std::string& table,
                  RowOrigins& origins) {
    const std::string name = file.string();
    const std::vector<CsvRecord> records = ReadCsv(ReadFile(file), name);
    if (records.empty()) {
        ThrowAt(name, 1, "the file has no header of column names");
    }
    const std::vector<ColumnInfo> columns = TableColumns(db, table);
    if (columns.empty()) {
        ThrowAt(name, 1, "the schema has no table " + table);
    }
    std::vector<const ColumnInfo*> targets;
    std::string names;
    std::string values;
    // Header names must equal schema column names exactly; a column named twice is caught by
    // comparing ColumnInfo pointers. Headers MA001,MA002 build the lists "MA001", "MA002" (quoted)
    // and "?, ?".
    for (const std::string& header : records.front().fields) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const ColumnInfo& c) { return c.name == header; });
        if (it == columns.end()) {
            ThrowAt(name, records.front().line, "the table " + table + " has no column " + header);
        }
        if (std::find(targets.begin(), targets.end(), &*it) != targets.end()) {
            ThrowAt(name, records.front().line, "the column " + header + " is named twice");
        }
        targets.push_back(&*it);
        names += (names.empty() ? "" : ", ") + Quoted(header);
        values += values.empty() ? "?" : ", ?";
    }
    // Prepared once and reused for every row after a reset.
    StatementPtr insert =
        db.Prepare("INSERT INTO " + Quoted(table) + " (" + names + ") VALUES (" + values + ")");
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        if (record->fields.size() != targets.size()) {
            ThrowAt(name, record->line,
                    std::to_string(record->fields.size()) + " fields where the header names " +
                        std::to_string(targets.size()) + " columns");
        }
        sqlite3_reset(insert.get());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::string& field = record->fields[i];
            const int slot = static_cast<int>(i) + 1;
            // An empty field is NULL where NULL is allowed or the column is no
            // text (so that a missing number reads "NOT NULL constraint failed").
            if (field.empty() && (!targets[i]->notNull || targets[i]->type != "TEXT")) {
                // An empty field in a NOT NULL TEXT column is the one empty field bound as ''
                // instead.
                sqlite3_bind_null(insert.get(), slot);
            } else {
                // Values go in as text and SQLite's column affinity converts them, as "12" to 12
                // in an INTEGER column.
                sqlite3_bind_text(insert.get(), slot, field.c_str(), static_cast<int>(field.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            ThrowAt(name, record->line, db.Error());
        }
        // The row id of this insert keys the "file:line" that CheckForeignKeys reports.
        origins[{table, sqlite3_last_insert_rowid(db.get())}] =
            name + ":" + std::to_string(record->line);
    }
}

void LoadCatalogue(const Database& db, const fs::path& file) {
    const std::string name = file.string();
    StatementPtr insert = db.Prepare("INSERT INTO KVCMC (MC001, MC002, MC003, MC004, MC005) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    // The whole catalogue is parsed and checked before its first insert.
    for (const CatalogueMessage& message : ReadMessageCatalogue(ReadFile(file), name)) {
        sqlite3_reset(insert.get());
        int slot = 0;
        // slot is incremented before each bind, so kind, number, CHS, CHT and ENG fill ?1 to ?5,
        // that is MC001 to MC005.
        for (const std::string* text :
             {&message.kind, &message.number, &message.chs, &message.cht, &message.eng}) {
            sqlite3_bind_text(insert.get(), ++slot, text->c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            ThrowAt(name, message.line, db.Error());
        }
    }
}

// Refuses the first row whose foreign key finds no row it refers to.
void CheckForeignKeys(const Database& db, const RowOrigins& origins) {
    StatementPtr check =
        db.Prepare("SELECT \"table\", rowid, parent, fkid FROM pragma_foreign_key_check");
    if (sqlite3_step(check.get()) != SQLITE_ROW) {
        return;
    }
    const std::string table = Column(check.get(), 0);
    const sqlite3_int64 rowid = sqlite3_column_int64(check.get(), 1);
    const std::string parent = Column(check.get(), 2);
    const int key = sqlite3_column_int(check.get(), 3);

    // The columns of the failing key in key order, so a composite key lists each.
    StatementPtr columns = db.Prepare("SELECT \"from\" FROM pragma_foreign_key_list(?1) "
                                      "WHERE id = ?2 ORDER BY seq");
    sqlite3_bind_text(columns.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(columns.get(), 2, key);
    std::string what;
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
        const std::string column = Column(columns.get(), 0);
        // Each column's value is read back from the failing row to build "column = value, ...".
        StatementPtr value =
            db.Prepare("SELECT " + Quoted(column) + " FROM " + Quoted(table) + " WHERE rowid = ?1");
        sqlite3_bind_int64(value.get(), 1, rowid);
        sqlite3_step(value.get());
        what += (what.empty() ? "" : ", ") + column + " = " + Column(value.get(), 0);
    }
    // Rows from .sql scripts have no recorded origin and are named by table and row id.
    auto origin = origins.find({table, rowid});
    const std::string where =
        origin != origins.end() ? origin->second : table + " row " + std::to_string(rowid);
    throw ESampleDataError(where + ": no row of " + parent + " has " + what);
}

// Removes the file it guards unless it was kept.
class PartialFile {
public:
    // A leftover from an earlier run is removed before the build starts.
    explicit PartialFile(fs::path file) : file_(std::move(file)) { Remove(); }
    ~PartialFile() { Remove(); }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const fs::path& path() const { return file_; }
    void MoveTo(const fs::path& target) {
        // If rename throws, file_ is still set and the destructor removes the partial file; after
        // success the cleared path makes it do nothing.
        fs::rename(file_, target);
        file_.clear();
    }

private:
    void Remove() {
        if (!file_.empty()) {
            std::error_code ec;
            // The error_code overload keeps a missing file or failed removal from throwing, also
            // inside the destructor.
            fs::remove(file_, ec);
        }
    }
    fs::path file_;
};

} // namespace

void BuildSampleDatabase(const fs::path& sourceFolder, const fs::path& databaseFile) {
    std::vector<fs::path> tableFiles;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, reported after the loop.
    for (const auto& entry : fs::directory_iterator(sourceFolder / "tables", ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".csv" || extension == ".sql")) {
            tableFiles.push_back(entry.path());
        }
    }
    if (ec) {
        throw ESampleDataError((sourceFolder / "tables").string() + ": " + ec.message());
    }
    // Sorted so files load in the same name order on every run.
    std::sort(tableFiles.begin(), tableFiles.end());

    PartialFile partial(databaseFile.string() + ".part");
    {
        // The block closes the connection before the rename; an exception inside leaves without
        // COMMIT, and PartialFile then removes the file.
        Database db(partial.path());
        // Rows go in table by table in any order; their keys are checked at the end.
        db.Execute("PRAGMA foreign_keys = OFF");
        db.Execute("BEGIN");
        const fs::path schema = sourceFolder / "schema.sql";
        const std::string schemaText = ReadFile(schema);
        // Checked first, so a non-UTF-8 line is named rather than an SQLite error.
        RequireUtf8(schemaText, schema.string());
        db.RunScript(schemaText, schema.string());
        RowOrigins origins;
        for (const fs::path& file : tableFiles) {
            if (file.extension() == ".csv") {
                // tables/MOCTA.csv loads the table MOCTA.
                LoadCsvTable(db, file, file.stem().string(), origins);
            } else {
                const std::string script = ReadFile(file);
                RequireUtf8(script, file.string());
                db.RunScript(script, file.string());
            }
        }
        LoadCatalogue(db, sourceFolder / "messages.txt");
        // Checked before COMMIT, so a dangling key leaves no database behind.
        CheckForeignKeys(db, origins);
        db.Execute("COMMIT");
    }
    partial.MoveTo(databaseFile);
}

} // namespace kvc::erp
