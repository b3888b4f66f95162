/*
 * Tests the host's database lookups against the sample database, each built as a LookupRequest and
 * answered by HostApplication::Lookups(). Column captions are checked in each interface language,
 * and conditions and extra text are checked for how they narrow the rows. The tests also check the
 * values a row carries, how a data-restriction string limits factories and warehouses, and that
 * unknown table and query pairs raise ELookupError. The fixture's Lookup helper fills in the DEMO
 * company and database, so each test gives only the table, the query number and the texts it
 * varies.
 */
#include "erp/host/database_lookups.h"
#include "erp/host/host_application.h"
#include "host_test_settings.h"
#include "runtime/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::host {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Appends the separator after every field and then drops the final character, so {"5102", "", ""}
// gives "5102", a separator, another separator, with nothing after the last field. Empty fields
// still count as positions.
std::string Joined(std::initializer_list<std::string> fields) {
    std::string text;
    for (const std::string& field : fields) {
        text += field + kConditionSeparator;
    }
    text.pop_back();
    return text;
}

// Gathers one column down every row. row.at throws when a row is too short, so a short row fails
// the test instead of reading past the end.
std::vector<std::string> Column(const LookupTable& table, std::size_t column) {
    std::vector<std::string> values;
    for (const auto& row : table.rows) {
        values.push_back(row.at(column));
    }
    return values;
}

// The captions in column order, which is what the language test compares whole.
std::vector<std::string> Captions(const LookupTable& table) {
    std::vector<std::string> captions;
    for (const LookupColumn& column : table.columns) {
        captions.push_back(column.caption);
    }
    return captions;
}

class DatabaseLookupsTest : public ::testing::Test {
protected:
    // Each test gets a fresh host over the sample database in simplified Chinese.
    HostApplication host_{SampleSettings()};

    // Condition, extra text and restriction default to empty, meaning no narrowing. The user ID is
    // left unset.
    LookupTable Lookup(const char* table, const char* number, std::string condition = "",
                       std::string extra = "", std::string restriction = "") {
        LookupRequest request;
        request.table = table;
        request.queryNumber = number;
        request.condition = std::move(condition);
        request.extra = std::move(extra);
        request.dataRestriction = std::move(restriction);
        request.companyID = "DEMO";
        request.databaseID = "DEMO";
        return host_.Lookups().Lookup(request);
    }
};

TEST_F(DatabaseLookupsTest, CaptionsFollowTheInterfaceLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> factories;
        std::vector<std::string> users;
    };
    const Case cases[] = {
        {"CHS", {"工厂编号", "工厂名称", "简称"}, {"用户编号", "姓名", "手机号码", "邮箱地址"}},
        {"CHT", {"工廠編號", "工廠名稱", "簡稱"}, {"用戶編號", "姓名", "手機號碼", "郵箱地址"}},
        {"ENG", {"Factory", "Name", "Short name"}, {"User", "Name", "Mobile", "Mail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A separate host per language, because the language is fixed by the settings the host is
        // built with. The request sets no company or database and is still answered.
        HostApplication host(SampleSettings(c.language));
        LookupRequest request;
        request.table = "CMSMB";
        request.queryNumber = "01";
        EXPECT_EQ(Captions(host.Lookups().Lookup(request)), c.factories);
        request.table = "KVCMA";
        request.queryNumber = "04";
        EXPECT_EQ(Captions(host.Lookups().Lookup(request)), c.users);
    }
    // The work-order lookup reports the field behind its first column and a positive width, not
    // only a caption.
    const LookupTable sources = Lookup("MOCTA", "32");
    EXPECT_EQ(sources.columns.front().field, "TA001");
    EXPECT_GT(sources.columns.front().width, 0);
}

TEST_F(DatabaseLookupsTest, ConditionsAndExtraTextNarrowTheRows) {
    struct Case {
        const char* name;
        const char* table;
        const char* number;
        std::string condition;
        std::string extra;
        std::vector<std::string> codes; // column 0, or columns 0 and 1 joined by "-"
    };
    // The extra text matches either the start of a code ("0" keeps both factories, "02" keeps one)
    // or part of a name. The MOCTA conditions hold three separator-joined fields, and an empty
    // field leaves its position unfiltered. A field may be a leading part of a value, as with
    // "2024042". The last case shows that blanks padding a field do not change the match, since it
    // gives the same row as the case before it.
    const Case cases[] = {
        {"every factory", "CMSMB", "01", "", "", {"01", "02"}},
        {"factory code begun", "CMSMB", "01", "", "0", {"01", "02"}},
        {"factory code typed", "CMSMB", "01", "", "02", {"02"}},
        {"factory name part", "CMSMB", "01", "", "二厂", {"02"}},
        {"warehouses of a factory",
         "CMSMC",
         "01",
         "02",
         "",
         {"W201", "W202", "W203", "W204", "W205", "W206"}},
        {"footers", "CMSMS", "01", "1", "", {"F001", "F002", "F003"}},
        {"sign-offs", "CMSMS", "01", "2", "", {"S001", "S002", "S003"}},
        {"active users",
         "KVCMA",
         "04",
         "",
         "",
         {"001", "002", "003", "004", "005", "006", "007", "796", "DS"}},
        {"source work orders begun",
         "MOCTA",
         "32",
         Joined({"5101", "2024042", "01"}),
         "",
         {"5101-20240423001", "5101-20240423003", "5101-20240426001"}},
        {"source work orders of a type",
         "MOCTA",
         "32",
         Joined({"5102", "", ""}),
         "",
         {"5102-20240509001"}},
        {"customer orders of a factory",
         "MOCTA",
         "33",
         Joined({"", "", "02"}),
         "",
         {"2201-20240425001", "2201-20240506001", "2201-20240515001", "2202-20240429001",
          "2202-20240513001"}},
        {"customer orders begun",
         "MOCTA",
         "33",
         Joined({"2202", "202405", ""}),
         "",
         {"2202-20240513001"}},
        {"blanks of a partly typed view number",
         "MOCTA",
         "33",
         Joined({"2202 ", " 2024051", ""}),
         "",
         {"2202-20240513001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LookupTable table = Lookup(c.table, c.number, c.condition, c.extra);
        std::vector<std::string> codes;
        for (const auto& row : table.rows) {
            // Work-order rows are told apart by their first two columns together, so those are
            // joined as "type-number". The other tables use only column 0.
            codes.push_back(c.table == std::string("MOCTA") ? row.at(0) + "-" + row.at(1)
                                                            : row.at(0));
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(DatabaseLookupsTest, RowsHoldTheColumnsTheFormsRead) {
    // The footer lookup: code, description, then the three lines the form takes from [2..4].
    const LookupTable footers = Lookup("CMSMS", "01", "1");
    // Row index 2 of the footer lookup is F003, the third footer code.
    EXPECT_THAT(footers.rows.at(2),
                ElementsAre("F003", "外发报表页脚", "本资料仅供合作厂商备料参考。",
                            "请于收到后三日内回复交期。", "传真：0757-2990 0009"));
    // The recipients' lookup: number, name, mobile, mail.
    EXPECT_THAT(Lookup("KVCMA", "04").rows.at(6),
                ElementsAre("007", "Tom Becker", "+49 151 2345 6789", "tom.becker@example.com"));
    // Every work order of a factory, void ones too.
    const LookupTable orders = Lookup("MOCTA", "34", "02");
    // Query 34 for factory 02 gives 17 rows. Query 33 for the same factory gave five, so 34 is the
    // wider listing.
    EXPECT_EQ(orders.rows.size(), 17u);
    EXPECT_THAT(Column(orders, 5), ::testing::Contains("N"));
    for (const auto& row : orders.rows) {
        // No row is ragged: each has exactly one value per declared column.
        EXPECT_EQ(row.size(), orders.columns.size());
    }
}

TEST_F(DatabaseLookupsTest, TheDataRestrictionHidesOtherFactoriesAndWarehouses) {
    // Adjacent literals form the restriction text, with each part ended by \x03. The second part
    // is read as a number (the "x" case below raises EConvertError), and in every case here it
    // equals the count of codes that follow.
    const std::string factory01 = "CMSMB\x03"
                                  "1\x03"
                                  "01\x03";
    EXPECT_THAT(Column(Lookup("CMSMB", "01", "", "", factory01), 0), ElementsAre("01"));
    EXPECT_THAT(Column(Lookup("CMSMC", "01", "", "", factory01), 0),
                ElementsAreArray({"W101", "W102", "W103", "W104", "W105", "W106"}));
    // Factory 02's work orders all disappear under a restriction to factory 01.
    EXPECT_TRUE(Lookup("MOCTA", "34", "02", "", factory01).rows.empty());
    // Codes listed in any order still come back in the table's own order: W206 and W101 give W101,
    // then W206.
    EXPECT_THAT(Column(Lookup("CMSMC", "01", "", "",
                              "CMSMC\x03"
                              "2\x03"
                              "W206\x03"
                              "W101\x03"),
                       0),
                ElementsAre("W101", "W206"));
    // A count of zero with no codes hides every warehouse rather than lifting the restriction.
    EXPECT_TRUE(Lookup("CMSMC", "01", "", "",
                       "CMSMC\x03"
                       "0\x03")
                    .rows.empty());
    // The users' lookup is not narrowed by a factory restriction.
    EXPECT_THAT(Column(Lookup("KVCMA", "04", "", "", factory01), 0), ::testing::Contains("DS"));
    EXPECT_THROW(Lookup("CMSMB", "01", "", "", "CMSMB\x03x\x03"), EConvertError);
}

TEST_F(DatabaseLookupsTest, UnknownLookupsRaise) {
    // INVMB has no database lookup here, and MOCTA is known only for certain query numbers, so 35
    // raises.
    EXPECT_THROW(Lookup("INVMB", "01"), ELookupError);
    EXPECT_THROW(Lookup("MOCTA", "35"), ELookupError);
}

} // namespace
} // namespace kvc::host
