/*
 * Checks SimpleSql, which runs one read against the sample database and returns its rows. It
 * refuses with ESimpleSqlRefused any second statement, any write, any read of a table outside its
 * list and any unlisted function. Allowed statements that run too long, return too many rows, or
 * meet a missing database fail with EInOutError instead. One SimpleSql serves many calls, so the
 * tests also check that a refusal or a stopped statement leaves it answering and the database
 * unchanged.
 */
#include "erp/data/sample_db.h"
#include "erp/host/simple_sql.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::host {
namespace {

using ::testing::HasSubstr;

// The reasons show each check. A second statement is found even behind a line comment or an
// embedded NUL, since that string is built with length 31 and so keeps the NUL and the DELETE
// after it.
TEST(SimpleSql, RefusesEveryStatementButOneReadOfTheSettingsTables) {
    testing::TempFolder folder;
    const std::string outside = (folder.Path() / "outside.db").string();
    struct Case {
        const char* name;
        std::string statement;
        const char* why;
    };
    const Case cases[] = {
        {"two statements", "SELECT MA003 FROM KVCINTMA; DELETE FROM KVCINTMA", "more than one"},
        {"a second read", "SELECT MA003 FROM KVCINTMA; SELECT MA003 FROM KVCINTMA",
         "more than one"},
        {"a comment hiding the end of the line",
         "SELECT MA003 FROM KVCINTMA WHERE MA001='x' --\n; DELETE FROM KVCINTMA", "more than one"},
        {"a NUL before a second statement", std::string("SELECT 1\0; DELETE FROM KVCINTMA", 31),
         "more than one"},
        {"insert", "INSERT INTO KVCINTMA VALUES ('a', 'b', 'c')", "more than read"},
        {"update", "UPDATE KVCINTMA SET MA003 = 'Y'", "more than read"},
        {"delete", "DELETE FROM KVCINTMA", "more than read"},
        {"create", "CREATE TABLE T (X)", "more than read"},
        {"drop", "DROP TABLE KVCINTMA", "more than read"},
        {"attach", "ATTACH DATABASE '" + outside + "' AS X", "more than read"},
        {"pragma", "PRAGMA table_info(KVCINTMA)", "more than read"},
        {"pragma writing", "PRAGMA journal_mode = DELETE", "more than read"},
        {"vacuum into a file", "VACUUM INTO '" + outside + "'", "writes"},
        {"table not on the list", "SELECT MA001, MA004 FROM KVCMA", "reads table KVCMA"},
        {"schema", "SELECT sql FROM sqlite_master", "reads table sqlite_master"},
        {"pragma as a table", "SELECT name FROM pragma_table_info('KVCINTMA')", "more than read"},
        {"a listed table joined with another",
         "SELECT a.MA003 FROM KVCINTMA a JOIN KVCMA b ON a.MA001 = b.MA001", "reads table KVCMA"},
        {"a comment in the middle",
         "SELECT MA003 FROM KVCINTMA /* settings */ UNION SELECT MA004 FROM KVCMA",
         "reads table KVCMA"},
        {"a subquery", "SELECT MA003 FROM KVCINTMA WHERE MA001 IN (SELECT MA001 FROM KVCMA)",
         "reads table KVCMA"},
        {"loading an extension", "SELECT load_extension('/tmp/x.so')", "calls load_extension"},
        {"a function outside the list", "SELECT randomblob(1000000000)", "calls randomblob"},
        {"recursion",
         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c",
         "more than read"},
        {"empty", "", "empty"},
        {"only a comment", "-- nothing", "empty"},
        {"not SQL", "Portal WS", "syntax error"},
    };
    // One object serves every case, so any state a refused statement left behind would show in the
    // later ones.
    SimpleSql sql(KVC_SAMPLE_DATABASE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sql.Run(c.statement, "");
            ADD_FAILURE() << "ran: " << c.statement;
        } catch (const ESimpleSqlRefused& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.why));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "ran and failed: " << e.what();
        }
    }
    // Neither ATTACH nor VACUUM INTO may create the file they name.
    EXPECT_FALSE(std::filesystem::exists(outside));
    // A separate connection still counts 3 rows, so none of the refused writes took effect.
    EXPECT_EQ(testing::SampleDb(KVC_SAMPLE_DATABASE).Query("SELECT count(*) FROM KVCINTMA"),
              (testing::Rows{{"3"}}));
    // A refusal leaves the service able to answer.
    EXPECT_EQ(sql.Run("SELECT MA003 FROM KVCINTMA WHERE MA001 = 'StartupPortal'", "MA003"),
              (std::vector<DataRow>{{"N"}}));
}

TEST(SimpleSql, ReadsWhatTheListedTablesHoldWithPlainFunctions) {
    SimpleSql sql(KVC_SAMPLE_DATABASE);
    // A plain function such as upper is allowed on a listed table, and the result comes back
    // upper-cased.
    EXPECT_EQ(sql.Run("SELECT upper(MA003) AS V FROM CMSMA WHERE MA002 = 'WebReportSiteUrl';", "v"),
              (std::vector<DataRow>{{"HTTP://127.0.0.1:8092/KVCWEBREPORT"}}));
    EXPECT_EQ(sql.Run("SELECT count(*) FROM KVCINTMA k JOIN CMSMA c ON c.MA001 <> k.MA001", ""),
              (std::vector<DataRow>{{"9"}}));
}

TEST(SimpleSql, StopsStatementsThatRunTooLongOrAnswerTooMuch) {
    SimpleSql sql(KVC_SAMPLE_DATABASE);
    // Aliases a through q make 17 copies of the 3-row table, so the count would walk 3^17 rows;
    // the statement must be stopped for time instead.
    std::string cross = "SELECT count(*) FROM KVCINTMA a";
    for (char alias = 'b'; alias <= 'q'; ++alias) {
        cross += std::string(", KVCINTMA ") + alias;
    }
    EXPECT_THROW(sql.Run(cross, ""), EInOutError);
    // 3^7 rows: more than SimpleSQL answers.
    EXPECT_THROW(sql.Run("SELECT a.MA001 FROM KVCINTMA a, KVCINTMA b, KVCINTMA c, KVCINTMA d, "
                         "KVCINTMA e, KVCINTMA f, KVCINTMA g",
                         ""),
                 EInOutError);
    // After both stops the same object still answers a plain count.
    EXPECT_EQ(sql.Run("SELECT count(*) FROM KVCINTMA", "").front().front(), "3");
}

TEST(SimpleSql, AMissingDatabaseFailsTheCall) {
    // Construction does not touch the file; the missing database fails the first Run.
    SimpleSql sql("/nonexistent/SampleERP.db");
    EXPECT_THROW(sql.Run("SELECT MA003 FROM KVCINTMA", ""), EInOutError);
}

} // namespace
} // namespace kvc::host
