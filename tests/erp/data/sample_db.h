// Reading the sample ERP database in tests: rows of a query as texts.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace kvc::testing {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

class SampleDb {
public:
    explicit SampleDb(const std::string& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file;
        }
        db_.reset(db);
    }

    // The rows a query answers, each column as text ("" for NULL); a query
    // that does not run is a test failure.
    Rows Query(const std::string& sql, const std::vector<std::string>& parameters = {}) const {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_.get()) << " in " << sql;
            return {};
        }
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, sqlite3_finalize);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            sqlite3_bind_text(raw, int(i) + 1, parameters[i].c_str(), -1, SQLITE_TRANSIENT);
        }
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(raw); ++c) {
                const auto* text = sqlite3_column_text(raw, c);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            ADD_FAILURE() << sqlite3_errmsg(db_.get()) << " in " << sql;
        }
        return rows;
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, sqlite3_close};
};

} // namespace kvc::testing
