/*
 * Checks the sample ERP database the tests share. `BuildSampleDatabase` must be able to rebuild
 * the file from its sources over anything already there. The built file must answer the host's and
 * report window's queries with enough rows and well-shaped columns. It must also hold the system
 * variables and schemes the host reads, and keep its texts within the GBK code page. Every check
 * reads the database through `SampleDb::Query`, which returns each column as text.
 */
#include "erp/data/data_files.h"
#include "erp/data/sample_database.h"
#include "erp/data/sample_db.h"
#include "platform/codepage.h"
#include "platform/file_contents.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

namespace kvc::erp {
namespace {

namespace fs = std::filesystem;
using testing::Rows;
using testing::SampleDb;

// The source path both `BuildSampleDatabase` calls read. Later tests instead open the already
// built `KVC_SAMPLE_DATABASE`.
const fs::path kSource = KVC_SAMPLE_DATA_SOURCE;

// Names of every table in the file, sorted by name, read from `sqlite_schema`. Both the row-count
// test and the code-page test walk this list.
std::vector<std::string> Tables(const SampleDb& db) {
    std::vector<std::string> names;
    for (const auto& row : db.Query("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                    "ORDER BY name")) {
        names.push_back(row[0]);
    }
    return names;
}

// The first build must replace a file that is not a database at all. The second must replace its
// own earlier output. Both builds must leave nothing else in the folder.
TEST(SampleDatabase, BuildsFromItsFilesWithRowsInEveryTable) {
    testing::TempFolder folder;
    const fs::path file = folder.Path() / "erp.db";
    folder.Write("erp.db", "an older file in the way");
    BuildSampleDatabase(kSource, file);
    BuildSampleDatabase(kSource, file); // and again over its own result

    // Opens the result read-only through `SampleDb`, so a failed open shows up as a test failure,
    // not a crash.
    SampleDb db(file.string());
    const auto tables = Tables(db);
    EXPECT_THAT(tables, ::testing::IsSupersetOf({"ADMMB", "CMSMB", "CMSMC", "CMSMS", "CMSMT",
                                                 "GENES", "KVCINTMA", "KVCMA", "KVCMB", "KVCMC",
                                                 "MOCTA", "MOCTB", "CMSMA"}));
    // Every table, not only the listed ones, must hold at least one row. `LIMIT 1` keeps each
    // probe to one row, and the quotes let any table name through.
    for (const auto& table : tables) {
        EXPECT_FALSE(db.Query("SELECT 1 FROM \"" + table + "\" LIMIT 1").empty()) << table;
    }
    // Only `erp.db` may remain, so the build must not leave temporary or journal files beside it.
    EXPECT_EQ(testing::ListFiles(folder.Path()), std::vector<std::string>{"erp.db"});
}

// What the host's services and the application server ask of the database,
// as the report window asks it: each question must have rows, and the
// columns the window reads must hold what it expects there.
struct Lookup {
    // Label shown by `PrintTo` and in the scoped trace when this lookup fails.
    const char* what;
    // Query with numbered placeholders `?1`, `?2` and so on, bound in order from `parameters` as
    // text.
    const char* sql;
    std::vector<std::string> parameters;
    // The least number of rows the query must answer; more rows are fine.
    std::size_t minimumRows;
    // `std::regex_match` must match the whole column text, not a part of it. A pattern such as
    // `.{1,6}` counts bytes, so a Chinese character in UTF-8 takes three of the six.
    std::vector<std::pair<int, const char*>> columns; // index, pattern every row matches
};

// One parameterised test per entry. Empty-string parameters widen a query: with `?1` as `""`,
// `MB001 LIKE ?1 || '%'` becomes `LIKE '%'` and matches every factory. In the same way, `?1 = ''
// OR MC003 = ?1` returns every warehouse, at least 12, while `"01"` keeps only that factory's, at
// least 5, each with `"01"` in column 2.
const Lookup kLookups[] = {
    {"ADMMB 01: the program's name, log flag and English name",
     "SELECT MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009 FROM ADMMB WHERE MB001 = ?1",
     {"WVTR57"},
     1,
     {{0, ".+"}, {4, "[YN]"}, {7, "[ -~]+"}}},
    {"ADMMB 11: whether direct query is forbidden, by the upper-case code",
     "SELECT MB001, MB002, MB005, MB007 FROM ADMMB WHERE MB001 = upper(?1)",
     {"wvtr57"},
     1,
     {{3, "[YN]"}}},
    {"ADMMB 11: a program whose direct query is forbidden",
     "SELECT MB001, MB002, MB005, MB007 FROM ADMMB WHERE MB007 = 'Y'",
     {},
     1,
     {}},
    {"CMSMB 01: a factory code checked",
     "SELECT MB001, MB002, MB003 FROM CMSMB WHERE MB001 = ?1",
     {"02"},
     1,
     {{1, ".+"}}},
    {"CMSMB 01: the factories listed for a typed start",
     "SELECT MB001, MB002, MB003 FROM CMSMB WHERE MB001 LIKE ?1 || '%'",
     {""},
     2,
     {{0, ".{1,6}"}}},
    {"CMSMC 01: the warehouses of a factory",
     "SELECT MC001, MC002, MC003, MC004 FROM CMSMC WHERE ?1 = '' OR MC003 = ?1",
     {"01"},
     5,
     {{2, "01"}}},
    {"CMSMC 01: every warehouse without a factory",
     "SELECT MC001, MC002, MC003, MC004 FROM CMSMC WHERE ?1 = '' OR MC003 = ?1",
     {""},
     12,
     {}},
    {"CMSMT 01: the program's footer and sign-off with their lines",
     "SELECT t.MT002, t.MT003, t.MT004, n.MS004, n.MS005, n.MS006, "
     "t.MT005, t.MT006, t.MT007, s.MS004, s.MS005, s.MS006 FROM CMSMT t "
     "JOIN CMSMS n ON n.MS001 = '1' AND n.MS002 = t.MT002 "
     "JOIN CMSMS s ON s.MS001 = '2' AND s.MS002 = t.MT005 WHERE t.MT001 = ?1",
     {"WVTR57"},
     1,
     {{0, ".{1,6}"}, {1, "[YN]"}, {3, ".+"}, {6, ".{1,6}"}, {7, "[YN]"}, {9, ".+"}}},
    {"CMSMS 01: a footer by kind and code",
     "SELECT MS002, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ?1 AND MS002 = "
     "(SELECT MT002 FROM CMSMT WHERE MT001 = 'WVTR57')",
     {"1"},
     1,
     {{1, ".+"}}},
    {"CMSMS 01: the footers listed",
     "SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS "
     "WHERE MS001 = ?1",
     {"1"},
     2,
     {{0, ".{1,6}"}}},
    {"CMSMS 01: the sign-offs listed",
     "SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS "
     "WHERE MS001 = ?1",
     {"2"},
     2,
     {{0, ".{1,6}"}}},
    // The view numbers are composed as type "-" number under the mask
    // "!aaaa\-aaaaaaaaaaa": at most 4 and 11 characters.
    {"MOCTA 32: source work orders of a factory",
     "SELECT DISTINCT TA013, TA014 FROM MOCTA WHERE TA013 LIKE ?1 || '%' "
     "AND TA014 LIKE ?2 || '%' AND (?3 = '' OR TA004 = ?3)",
     {"", "", "01"},
     5,
     {{0, ".{1,4}"}, {1, ".{1,11}"}}},
    {"MOCTA 32: source work orders from a typed type and number start",
     "SELECT DISTINCT TA013, TA014 FROM MOCTA WHERE TA013 LIKE ?1 || '%' "
     "AND TA014 LIKE ?2 || '%' AND (?3 = '' OR TA004 = ?3)",
     {"5101", "202405", "02"},
     2,
     {}},
    {"MOCTA 32: work orders made for another work order",
     "SELECT TA001, TA002 FROM MOCTA WHERE TA013 <> TA001 OR TA014 <> TA002",
     {},
     5,
     {}},
    {"MOCTA 33: customer orders served by a factory's work orders",
     "SELECT DISTINCT TA015, TA016 FROM MOCTA WHERE TA015 IS NOT NULL "
     "AND TA015 LIKE ?1 || '%' AND TA016 LIKE ?2 || '%' AND (?3 = '' OR TA004 = ?3)",
     {"", "", "02"},
     2,
     {{0, ".{1,4}"}, {1, ".{1,11}"}}},
    {"MOCTA 34: work orders of a factory",
     "SELECT TA001, TA002, TA005 FROM MOCTA WHERE ?1 = '' OR TA004 = ?1",
     {"02"},
     5,
     {{0, ".{1,4}"}, {1, ".{1,11}"}}},
    {"MOCTA: every approval status to choose", "SELECT DISTINCT TA012 FROM MOCTA", {}, 3, {}},
    {"MOCTA: engineering and formal items made",
     "SELECT DISTINCT i.MB006 FROM MOCTA a JOIN INVMB i ON i.MB001 = a.TA005",
     {},
     2,
     {}},
    {"the shortage report: materials short of stock in their warehouse",
     "SELECT b.TB004, b.TB007 FROM MOCTB b JOIN MOCTA a ON a.TA001 = b.TB001 "
     "AND a.TA002 = b.TB002 LEFT JOIN INVMC s ON s.MC001 = b.TB004 AND s.MC002 = b.TB007 "
     "WHERE a.TA012 = 'Y' AND a.TA011 IN ('1', '2', '3') GROUP BY b.TB004, b.TB007 "
     "HAVING sum(b.TB005 - b.TB006) > coalesce(max(s.MC003), 0)",
     {},
     3,
     {}},
    {"the shortage report: materials with enough stock",
     "SELECT b.TB004, b.TB007 FROM MOCTB b JOIN MOCTA a ON a.TA001 = b.TB001 "
     "AND a.TA002 = b.TB002 JOIN INVMC s ON s.MC001 = b.TB004 AND s.MC002 = b.TB007 "
     "WHERE a.TA012 = 'Y' AND a.TA011 IN ('1', '2', '3') GROUP BY b.TB004, b.TB007 "
     "HAVING sum(b.TB005 - b.TB006) <= max(s.MC003)",
     {},
     3,
     {}},
    {"the shortage report: short in stock but not in available quantity",
     "SELECT b.TB004 FROM MOCTB b JOIN MOCTA a ON a.TA001 = b.TB001 AND a.TA002 = b.TB002 "
     "JOIN INVMC s ON s.MC001 = b.TB004 AND s.MC002 = b.TB007 "
     "WHERE a.TA012 = 'Y' AND a.TA011 IN ('1', '2', '3') GROUP BY b.TB004, b.TB007 "
     "HAVING sum(b.TB005 - b.TB006) > max(s.MC003) "
     "AND sum(b.TB005 - b.TB006) <= max(s.MC003 + s.MC006 - s.MC005)",
     {},
     1,
     {}},
    {"the shortage report: substitutes in stock for short materials",
     "SELECT DISTINCT m.MB002 FROM BOMMB m JOIN MOCTB b ON b.TB004 = m.MB001 AND b.TB008 = 'Y' "
     "JOIN INVMC s ON s.MC001 = m.MB002 AND s.MC003 > 0",
     {},
     1,
     {}},
    {"the shortage report: items counted in packages",
     "SELECT MB001 FROM INVMB WHERE MB008 > 1 AND MB007 <> MB004",
     {},
     5,
     {}},
    {"GENES 01: schemes of known users and programs",
     "SELECT g.NCONDITION, g.CREATOR, g.PROGRAMME FROM GENES g "
     "JOIN KVCMA u ON u.MA001 = g.CREATOR JOIN ADMMB p ON p.MB001 = g.PROGRAMME "
     "WHERE g.PROGRAMME = ?1",
     {"WVTR57"},
     1,
     {}},
    {"CMSMA 02: the web report's site",
     "SELECT MA003 FROM CMSMA WHERE MA001 = "
     "'WebReportConfig' AND MA002 = 'WebReportSiteUrl'",
     {},
     1,
     {{0, "https?://[^ ]+"}}},
    {"KVCMA 04: users to notify",
     "SELECT MA001, MA002, MA003, MA004 FROM KVCMA WHERE MA007 = 'Y'",
     {},
     3,
     {{0, ".+"}}},
    {"SimpleSQL: whether the portal is used",
     "SELECT MA003 FROM KVCINTMA WHERE MA001='StartupPortal' ",
     {},
     1,
     {{0, "[YN]"}}},
    {"SimpleSQL: the portal's web service",
     "SELECT MA003 FROM KVCINTMA WHERE MA001='Portal WS' ",
     {},
     1,
     {{0, "https?://[^ ]+"}}},
};

// GoogleTest finds this through argument-dependent lookup and prints the lookup's label instead of
// a byte dump of the struct when a parameter is reported.
void PrintTo(const Lookup& lookup, std::ostream* out) {
    *out << lookup.what;
}

// Holds no state; it exists only so `TEST_P` can draw a `Lookup` from `GetParam`.
class SampleLookups : public ::testing::TestWithParam<Lookup> {};

TEST_P(SampleLookups, HaveRows) {
    const Lookup& lookup = GetParam();
    SCOPED_TRACE(lookup.what);
    // Each instance opens the database anew. Nothing here writes, since `SampleDb` opens the file
    // read-only.
    SampleDb db(KVC_SAMPLE_DATABASE);
    const Rows rows = db.Query(lookup.sql, lookup.parameters);
    EXPECT_GE(rows.size(), lookup.minimumRows);
    for (const auto& row : rows) {
        for (const auto& [index, pattern] : lookup.columns) {
            // `ASSERT` returns from the test before `row[index]` is read past the row's end when
            // an entry names a column the query does not answer.
            ASSERT_LT(std::size_t(index), row.size());
            EXPECT_TRUE(std::regex_match(row[index], std::regex(pattern)))
                << "column " << index << " holds \"" << row[index] << "\"";
        }
    }
}

// Instances are numbered by their position in `kLookups`, and `PrintTo` gives each one its label
// in failure output.
INSTANTIATE_TEST_SUITE_P(SampleDatabase, SampleLookups, ::testing::ValuesIn(kLookups));

// GetSysInfo answers the company's variables; each named one is there with a
// value of its kind.
TEST(SampleDatabase, HoldsTheCompanysSystemVariables) {
    // Each name, with its exact letter case as bound into the query, paired with the pattern its
    // value must match in full.
    const std::pair<const char*, const char*> variables[] = {
        {"Sys001", "[1-5]"}, {"Sys002", "[-/.]"}, {"SYS007", ".+"},
        {"SYS008", ".+"},    {"SYS009", ".+"},    {"SYS010", ".+"},
        {"SYS026", "[12]"},  {"SYS181", "[YN]"},  {"KVC002", ".+"},
    };
    SampleDb db(KVC_SAMPLE_DATABASE);
    for (const auto& [name, pattern] : variables) {
        SCOPED_TRACE(name);
        const Rows rows =
            db.Query("SELECT MB003 FROM KVCMB WHERE MB001 = 'DEMO' AND MB002 = ?1", {name});
        // Exactly one row per variable of company `DEMO`. A missing or duplicated variable fails
        // here before `rows[0]` is read.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(std::regex_match(rows[0][0], std::regex(pattern))) << rows[0][0];
    }
}

// A scheme's value text has one line, ended by CR LF, per item of its
// property list; panel values carry their separator characters.
TEST(SampleDatabase, SchemesHoldOneValueLinePerProperty) {
    SampleDb db(KVC_SAMPLE_DATABASE);
    // `NCONDITION` is the scheme's name, `SCONDITION` its property list, and `VCONDITION` its
    // value text. An empty table fails rather than passing vacuously.
    const Rows schemes = db.Query("SELECT NCONDITION, SCONDITION, VCONDITION FROM GENES");
    ASSERT_FALSE(schemes.empty());
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme[0]);
        // Each item of the property list ends with `;`, so `"a;b;"` counts 2 items and must have 2
        // value lines.
        const auto items = std::count(scheme[1].begin(), scheme[1].end(), ';');
        // The limit applies to bytes in code page 936, not to characters. Ten Chinese characters
        // take 30 bytes in UTF-8 but 20 here, which just fits.
        EXPECT_LE(Utf8ToCodePage(scheme[0], 936).size(), 20u); // the name's limit, in bytes
        const std::string& values = scheme[2];
        std::size_t lines = 0;
        // Counts CR LF pairs, stepping past each found pair so that no pair is counted twice.
        for (std::size_t at = 0; (at = values.find("\r\n", at)) != std::string::npos; at += 2) {
            ++lines;
        }
        EXPECT_EQ(lines, std::size_t(items));
        // As many LFs as CR LF pairs means every LF follows a CR.
        EXPECT_EQ(std::count(values.begin(), values.end(), '\n'), items); // no bare LF
        // The last value line must end with CR LF as well.
        EXPECT_TRUE(values.ends_with("\r\n"));
        // At least one value in each scheme carries its separator character after `sp_Discrete`.
        EXPECT_NE(values.find("sp_Discrete\x03"), std::string::npos);
    }
}

// The ERP sends its data to clients in the database's code page (GBK): every
// text of the sample data must survive the trip.
TEST(SampleDatabase, DataTextsFitTheDatabaseCodePage) {
    SampleDb db(KVC_SAMPLE_DATABASE);
    // A converter for code page 936, the database's GBK.
    CodePageConverter gbk(936);
    for (const auto& table : Tables(db)) {
        // `KVCMC` is left out because it holds texts in every language.
        if (table == "KVCMC") {
            continue; // the catalogue holds every language; its own test checks it
        }
        for (const auto& column : db.Query("SELECT name FROM pragma_table_info(?1) "
                                           "WHERE type = 'TEXT'",
                                           {table})) {
            // `DISTINCT` checks each text once per column, and a `NULL` arrives from `Query` as
            // `""`.
            for (const auto& row :
                 db.Query("SELECT DISTINCT \"" + column[0] + "\" FROM \"" + table + "\"")) {
                // Encoding and decoding again gives back the same text only if every character has
                // a code in 936. Any character without one would come back altered.
                EXPECT_EQ(gbk.Decode(gbk.Encode(row[0])), row[0]) << table << "." << column[0];
            }
        }
    }
}

} // namespace
} // namespace kvc::erp
