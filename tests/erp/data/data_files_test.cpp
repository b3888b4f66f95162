/*
 * Tests the CSV reader and how the sample-database build fails on broken source files. The first
 * test feeds ReadCsv short texts and compares each record's fields and starting line with the
 * expected values. The texts cover quoting, CRLF, a missing final newline, a byte order mark and
 * multibyte text. The second test copies the sample data into a temporary folder and breaks one
 * file per Breakage case. It then runs BuildSampleDatabase and expects an ESampleDataError that
 * starts with the file's path and line and contains the reason. A previously written erp.db must
 * come through unchanged.
 */
#include "erp/data/data_files.h"
#include "erp/data/sample_database.h"
#include "platform/file_contents.h"
#include "platform/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kvc::erp {
namespace {

namespace fs = std::filesystem;

using Fields = std::vector<std::vector<std::string>>;

TEST(CsvFile, ReadsQuotedFieldsAndLineEnds) {
    const struct {
        const char* text;
        Fields records;
        std::vector<int> lines;
    } cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"a,b\r\n1,\r\n", {{"a", "b"}, {"1", ""}}, {1, 2}},
        {"a,b\n1,", {{"a", "b"}, {"1", ""}}, {1, 2}},
        {"\xEF\xBB\xBF"
         "a\nx",
         {{"a"}, {"x"}},
         {1, 2}},
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}, {1}},
        {"\"two\nlines\",x\r\nnext,\"\"\n", {{"two\nlines", "x"}, {"next", ""}}, {1, 3}},
        {"工单,缺料\n", {{"工单", "缺料"}}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto records = ReadCsv(c.text, "t.csv");
        Fields fields;
        std::vector<int> lines;
        for (const auto& record : records) {
            fields.push_back(record.fields);
            lines.push_back(record.line);
        }
        EXPECT_EQ(fields, c.records);
        EXPECT_EQ(lines, c.lines);
    }
}

// A broken source file stops the build with its name and the line to blame.
// Each case changes one file of a copy of the sample data: it replaces the
// first occurrence of a text, or appends a line when there is none to find.
// The line to blame is the changed one, or the line of another text.
struct Breakage {
    const char* file;
    const char* find;
    const char* replacement;
    const char* reason;
    // When not empty, the line to blame is the first line holding this text rather than the
    // changed spot; the ENG case comments a line out, so its message header is blamed.
    const char* blame = "";
};

const Breakage kBreakages[] = {
    {"tables/CMSMB.csv", "", "03,三厂", "2 fields where the header names 5 columns"},
    {"tables/CMSMB.csv", "", "03,\"三厂,,,", "a quoted field is not closed"},
    {"tables/CMSMB.csv", "", "03,三\"厂,,,", "a quote inside a field that does not start with one"},
    {"tables/CMSMB.csv", "", "\"03\"x,三厂,,,", "text after the closing quote of a field"},
    {"tables/CMSMB.csv", "", "01,重复的工厂,,,", "UNIQUE constraint failed: CMSMB.MB001"},
    {"tables/CMSMB.csv", "", "0000001,名字太长,,,", "CHECK constraint failed"},
    {"tables/CMSMB.csv", "", "03,\xB9\xA4\xB3\xA7,,,", "the text is not UTF-8"},
    {"tables/CMSMB.csv", "MB005", "MB099", "the table CMSMB has no column MB099"},
    {"tables/CMSMC.csv", ",Y\n", ",X\n", "CHECK constraint failed"},
    {"tables/INVMB.csv", ",10,W101,", ",ten,W101,",
     "cannot store TEXT value in REAL column INVMB.MB008"},
    {"tables/INVMB.csv", ",10,W101,", ",,W101,", "NOT NULL constraint failed: INVMB.MB008"},
    {"tables/MOCTB.csv", "", "5101,20240415001,0099,R-9999,1,0,W101,N",
     "no row of INVMB has TB004 = R-9999"},
    {"tables/MOCTA.csv", ",2201,20240422001,0001,", ",2201,20240422001,0009,",
     "no row of COPTD has TA015 = 2201, TA016 = 20240422001, TA017 = 0009"},
    {"tables/NOSUCH.csv", "", "A,B", "the schema has no table NOSUCH"},
    {"tables/GENES.sql", "FROM (", "FORM (", "syntax error"},
    {"schema.sql", "CREATE TABLE CMSMB", "CREATE TABEL CMSMB", "syntax error"},
    {"messages.txt", "CHT = 報表伺服器未接受此作業：%s",
     "CHT = ", "the CHT text of E 000013 is empty"},
    {"messages.txt", "CHT = 報表伺服器", "CHS = 報表伺服器", "a second CHS text for E 000013"},
    {"messages.txt", "ENG = The report server", "# ENG", "E 000013 has no ENG text", "[E 000013]"},
    {"messages.txt", "[E 000013]", "[E 000006]", "E 000006 is defined already on line"},
    {"messages.txt", "[E 000013]", "[X 000013]", "no message kind X"},
    {"messages.txt", "[E 000013]", "[E 13]", "a message header reads [KIND NUMBER]"},
    {"messages.txt", "[E 000013]", "E 000013", "a text line reads CHS = text"},
    {"messages.txt", "[E 000001]", "CHS = 开头", "a text before the first message header"},
};

// Lets gtest name each case by file and reason in its output instead of dumping the struct's
// bytes.
void PrintTo(const Breakage& breakage, std::ostream* out) {
    *out << breakage.file << ": " << breakage.reason;
}

class BrokenSampleData : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenSampleData, StopsTheBuildNamingFileAndLine) {
    const Breakage& breakage = GetParam();
    testing::TempFolder folder;
    const fs::path source = folder.Path() / "data";
    fs::copy(KVC_SAMPLE_DATA_SOURCE, source, fs::copy_options::recursive);
    const fs::path file = source / breakage.file;
    std::string text = testing::ReadAll(file);
    // An empty find always appends; a non-empty one that is not found fails the assertion, since
    // the case no longer matches the sample data.
    std::size_t at =
        std::string_view(breakage.find).empty() ? std::string::npos : text.find(breakage.find);
    if (at == std::string::npos) {
        ASSERT_STREQ(breakage.find, "") << "the sample data changed: " << breakage.find;
        at = text.size();
        text += breakage.replacement + std::string("\n");
    } else {
        text.replace(at, std::string_view(breakage.find).size(), breakage.replacement);
    }
    // Write takes a path relative to the folder, so only the copy is changed and
    // KVC_SAMPLE_DATA_SOURCE stays intact.
    folder.Write(fs::relative(file, folder.Path()), text);
    if (!std::string_view(breakage.blame).empty()) {
        at = text.find(breakage.blame);
    }
    const int line = 1 + int(std::count(text.begin(), text.begin() + at, '\n'));
    // Seeding erp.db with known text lets the test show that a failed build keeps the previous
    // database.
    folder.Write("erp.db", "the last good build");

    try {
        BuildSampleDatabase(source, folder.Path() / "erp.db");
        FAIL() << "the build went through";
    } catch (const ESampleDataError& error) {
        const std::string where = file.string() + ":" + std::to_string(line) + ": ";
        // rfind with position 0 returns 0 only when the message begins with the "path:line: "
        // prefix.
        EXPECT_EQ(error.Message().rfind(where, 0), 0u) << error.Message() << "\nexpected " << where;
        EXPECT_NE(error.Message().find(breakage.reason), std::string::npos) << error.Message();
    }
    EXPECT_EQ(testing::ReadAll(folder.Path() / "erp.db"), "the last good build");
    // The folder must hold exactly one file more than the data copy, the seeded erp.db, so the
    // failed build leaves no stray files behind.
    EXPECT_EQ(testing::ListFiles(folder.Path()).size(), testing::ListFiles(source).size() + 1);
}

INSTANTIATE_TEST_SUITE_P(SampleDatabase, BrokenSampleData, ::testing::ValuesIn(kBreakages));

} // namespace
} // namespace kvc::erp
